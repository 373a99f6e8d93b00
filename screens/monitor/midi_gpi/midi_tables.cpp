/*
 * Turns the 16-bit words of the program change and control change tables into the fixed-width text
 * of the two lists, and maps programs and controllers to and from table positions. A control
 * change word carries a code in bits 8-14 and, in its low byte, a row's base plus a target number,
 * so decoding searches the same parameter rows that callers receive. The event text of a
 * controller is settled in order: reserved text first, then the decoded word, then target and
 * parameter name side by side. Scene and effect titles are read from the library memory and
 * channel names from the CSystemData passed in; where either is absent the field is blank.
 */
#include "screens/monitor/midi_gpi/midi_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "data/maps/setup_maps.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"

namespace {

// The mark shares its byte with the code, so a row's code must be masked with 0x7F before it is
// compared with the code of a word.
constexpr uint8_t k14 = MIDI_CTRL_LSB;

// Input channel parameters in list order: {name, code (| 0x80 when 14-bit), base 0}.
constexpr MidiParameterRow kMidiInputRows[] = {
    {"ON/OFF", 0, 0}, {"LEVEL", 1, 0}, {"PAN/BALANCE", 2, 0}, {"RECALL SAFE ON/OFF", 3, 0}, {"[ATT]", 27, 0},
    {"[HPF] ON/OFF", 26, 0}, {"[HPF] FREQ", 40, 0}, {"[HPF] SLOPE", 41, 0}, {"[EQ] ON/OFF", 25, 0},
    {"[EQ] LOW TYPE", 23, 0}, {"[EQ] LOW FREQ", 28, 0}, {"[EQ] LOW GAIN", 29, 0}, {"[EQ] LOW Q", 30, 0},
    {"[EQ] LOW MID FREQ", 31, 0}, {"[EQ] LOW MID GAIN", 32, 0}, {"[EQ] LOW MID Q", 33, 0},
    {"[EQ] HIGH MID FREQ", 34, 0}, {"[EQ] HIGH MID GAIN", 35, 0}, {"[EQ] HIGH MID Q", 36, 0},
    {"[EQ] HIGH TYPE", 24, 0}, {"[EQ] HIGH FREQ", 37, 0}, {"[EQ] HIGH GAIN", 38, 0}, {"[EQ] HIGH Q", 39, 0},
    {"[GATE] ON/OFF", 4, 0}, {"[GATE] RANGE", 5, 0}, {"[GATE] LPF ON/OFF", 6, 0}, {"[GATE] LPF FREQ", 7, 0},
    {"[GATE] HPF ON/OFF", 8, 0}, {"[GATE] HPF FREQ", 9, 0}, {"[GATE] THRESHOLD", 10, 0}, {"[GATE] ATTACK", 11, 0},
    {"[GATE] DECAY", 12 | k14, 0}, {"[GATE] HOLD", 13 | k14, 0}, {"[COMP] ON/OFF", 14, 0}, {"[COMP] RATIO", 15, 0},
    {"[COMP] FILTER ON/OFF", 16, 0}, {"[COMP] FILTER FREQ", 17, 0}, {"[COMP] KNEE/WIDTH", 18, 0},
    {"[COMP] OUT GAIN", 19, 0}, {"[COMP] THRESHOLD", 20, 0}, {"[COMP] ATTACK", 21, 0},
    {"[COMP] RELEASE", 22 | k14, 0}, {"[SURR] L-R PAN", 42, 0}, {"[SURR] F-R PAN", 43, 0},
    {"[SURR] F-R INV.PAN", 44, 0},
};

// Output parameters in list order: {name, output parameter index k}. MIX, MATRIX and STEREO
// derive their codes and bases from k.
struct OutputParameter {
  const char* name;
  // Runs from 0 to 39 with no gap or repeat. Reordering the entries changes the row numbers
  // callers see; changing k changes the words that select the parameter.
  uint8_t k;
};
constexpr OutputParameter kMidiOutputParameters[] = {
    {"ON/OFF", 0}, {"LEVEL", 1}, {"BALANCE", 2}, {"RECALL SAFE ON/OFF", 3}, {"[EQ] ON/OFF", 13},
    {"[EQ] SUB LOW TYPE", 14}, {"[EQ] SUB LOW FREQ", 17}, {"[EQ] SUB LOW GAIN", 18}, {"[EQ] SUB LOW Q", 16},
    {"[EQ] SUB LOW BYPASS", 19}, {"[EQ] LOW FREQ", 21}, {"[EQ] LOW GAIN", 22}, {"[EQ] LOW Q", 20},
    {"[EQ] LOW BYPASS", 23}, {"[EQ] LOW MID FREQ", 25}, {"[EQ] LOW MID GAIN", 26}, {"[EQ] LOW MID Q", 24},
    {"[EQ] LOW MID BYPASS", 27}, {"[EQ] MID FREQ", 29}, {"[EQ] MID GAIN", 30}, {"[EQ] MID Q", 28},
    {"[EQ] MID BYPASS", 31}, {"[EQ] HIGH MID FREQ", 33}, {"[EQ] HIGH MID GAIN", 34}, {"[EQ] HIGH MID Q", 32},
    {"[EQ] HIGH MID BYPASS", 35}, {"[EQ] HIGH TYPE", 15}, {"[EQ] HIGH FREQ", 37}, {"[EQ] HIGH GAIN", 38},
    {"[EQ] HIGH Q", 36}, {"[EQ] HIGH BYPASS", 39}, {"[COMP] ON/OFF", 4}, {"[COMP] RATIO", 5},
    {"[COMP] FILTER ON/OFF", 6}, {"[COMP] FILTER FREQ", 7}, {"[COMP] KNEE/WIDTH", 8}, {"[COMP] GAIN", 9},
    {"[COMP] THRESHOLD", 10}, {"[COMP] ATTACK", 11}, {"[COMP] RELEASE", 12},
};
constexpr int kOutputParameterCount = sizeof kMidiOutputParameters / sizeof kMidiOutputParameters[0];
// [COMP] RELEASE, the one output parameter that carries the 14-bit mark.
constexpr uint8_t kOutput14BitK = 12;
// The first and last codes of a kind must enclose what the formulas in OutputTables yield: with 39
// as the largest k, MIX ends at 68 + 39 / 2 = 87 and MATRIX at 90 + 39 / 4 = 99. A row outside its
// range would decode as another kind or as none.
constexpr uint8_t kMixCode = 68;
constexpr uint8_t kMatrixCode = 90;
constexpr uint8_t kStereoCode = 101;
constexpr uint8_t kDcaCode = 102;
constexpr uint8_t kEffectCode = 103;
constexpr uint8_t kGeqCode = 105;
constexpr uint8_t kGeqLastCode = 113;
constexpr int kInputLastCode = 44;
constexpr int kMixLastCode = 87;
constexpr int kMatrixLastCode = 99;
constexpr int kEffectLastCode = 104;
// Serves both as the number of targets and as the distance between the bases of rows sharing a
// code, so the target ranges of such rows meet without overlapping. The same holds for kMatrices.
constexpr int kMixes = 48;
constexpr int kMatrices = 24;
constexpr int kDcas = 12;
constexpr int kGeqs = 24;
constexpr int kEffects = 8;
// Equal to MIDI_SEL_CH: input numbers from here up stand for the selected channel.
constexpr int kInputTargets = 112;

// Effect rows: {name, code, j}; the target is 8j + effect.
constexpr MidiParameterRow kMidiEffectRows[] = {
    {"BYPASS", 103, 0}, {"ATT L", 103, 8}, {"ATT R", 103, 16}, {"WET BALANCE", 103, 24},
    {"PARAMETER 1", 103 | k14, 32}, {"PARAMETER 2", 103 | k14, 40}, {"PARAMETER 3", 103 | k14, 48},
    {"PARAMETER 4", 103 | k14, 56}, {"PARAMETER 5", 103 | k14, 64}, {"PARAMETER 6", 103 | k14, 72},
    {"PARAMETER 7", 103 | k14, 80}, {"PARAMETER 8", 103 | k14, 88}, {"PARAMETER 9", 103 | k14, 96},
    {"PARAMETER 10", 103 | k14, 104}, {"PARAMETER 11", 104 | k14, 0}, {"PARAMETER 12", 104 | k14, 8},
    {"PARAMETER 13", 104 | k14, 16}, {"PARAMETER 14", 104 | k14, 24}, {"PARAMETER 15", 104 | k14, 32},
    {"PARAMETER 16", 104 | k14, 40}, {"PARAMETER 17", 104 | k14, 48}, {"PARAMETER 18", 104 | k14, 56},
    {"PARAMETER 19", 104 | k14, 64}, {"PARAMETER 20", 104 | k14, 72}, {"PARAMETER 21", 104 | k14, 80},
};

// GEQ rows: the target is GEQ + 24 x column. Band b (1-31) is code 106 + (b - 1) / 5, column (b - 1) % 5.
constexpr MidiParameterRow kMidiGeqRows[] = {
    {"ON/OFF", 105, 0},
    {"20.0Hz", 106, 0}, {"25.0Hz", 106, 24}, {"31.5Hz", 106, 48}, {"40.0Hz", 106, 72}, {"50.0Hz", 106, 96},
    {"63.0Hz", 107, 0}, {"80.0Hz", 107, 24}, {"100Hz", 107, 48}, {"125Hz", 107, 72}, {"160Hz", 107, 96},
    {"200Hz", 108, 0}, {"250Hz", 108, 24}, {"315Hz", 108, 48}, {"400Hz", 108, 72}, {"500Hz", 108, 96},
    {"630Hz", 109, 0}, {"800Hz", 109, 24}, {"1.00kHz", 109, 48}, {"1.25kHz", 109, 72}, {"1.60kHz", 109, 96},
    {"2.00kHz", 110, 0}, {"2.50kHz", 110, 24}, {"3.15kHz", 110, 48}, {"4.00kHz", 110, 72}, {"5.00kHz", 110, 96},
    {"6.30kHz", 111, 0}, {"8.00kHz", 111, 24}, {"10.0kHz", 111, 48}, {"12.5kHz", 111, 72}, {"16.0kHz", 111, 96},
    {"20.0kHz", 112, 0},
    {"NOTCH 1 ON/OFF", 105, 24}, {"NOTCH 2 ON/OFF", 105, 48}, {"NOTCH 3 ON/OFF", 105, 72}, {"NOTCH 4 ON/OFF", 105, 96},
    {"NOTCH 1 FREQ", 113 | k14, 24}, {"NOTCH 2 FREQ", 113 | k14, 48}, {"NOTCH 3 FREQ", 113 | k14, 72},
    {"NOTCH 4 FREQ", 113 | k14, 96},
    {"NOTCH 1 Q", 112, 24}, {"NOTCH 2 Q", 112, 48}, {"NOTCH 3 Q", 112, 72}, {"NOTCH 4 Q", 112, 96},
};

// Both rows share one code and are told apart by the base: low byte 14 is MUTE (base 12) with
// number 2, shown as "DCA 3".
constexpr MidiParameterRow kMidiDcaRows[] = {{"LEVEL", kDcaCode, 0}, {"MUTE", kDcaCode, 12}};

// The output tables are built once from the parameter list: MIX code 68 + k / 2, base
// 48 x (k % 2); MATRIX code 90 + k / 4, base 24 x (k % 4); STEREO code 101, base 2k.
struct OutputTables {
  std::array<MidiParameterRow, kOutputParameterCount> mix{}, matrix{}, stereo{};
  OutputTables() {
    for (int i = 0; i < kOutputParameterCount; ++i) {
      const OutputParameter& p = kMidiOutputParameters[i];
      const uint8_t mark = p.k == kOutput14BitK ? k14 : 0;
      // For k = 17 the MIX row gets code 76 and base 48, the MATRIX row code 94 and base 24, the
      // STEREO row code 101 and base 34. The largest base is 2 x 39 = 78, so the casts to a byte
      // lose nothing.
      mix[i] = {p.name, uint8_t((kMixCode + p.k / 2) | mark), uint8_t(kMixes * (p.k % 2))};
      matrix[i] = {p.name, uint8_t((kMatrixCode + p.k / 4) | mark), uint8_t(kMatrices * (p.k % 4))};
      stereo[i] = {p.name, uint8_t(kStereoCode | mark), uint8_t(2 * p.k)};
    }
  }
};
const OutputTables& Outputs() {
  // Built at the first call and kept until the program ends, so the spans handed out by
  // MidiParameterRows stay valid.
  static const OutputTables tables;
  return tables;
}

// The number of targets of a kind (the knob's count).
int TargetCount(int kind) {
  switch (kind) {
    case MIDI_TARGET_INPUT: return kInputTargets;
    case MIDI_TARGET_DCA: return kDcas;
    case MIDI_TARGET_MIX: return kMixes;
    case MIDI_TARGET_MATRIX: return kMatrices;
    case MIDI_TARGET_STEREO: return 2;
    case MIDI_TARGET_EFFECT: return kEffects;
    case MIDI_TARGET_GEQ: return kGeqs;
    default: return 0;
  }
}

// Expects a code without bit 7. Codes 45-67, 88-89, 100 and 114-127 lie between or above the
// ranges and give MIDI_TARGET_NONE, whose empty row span then ends the decoding.
int KindOfCode(int code) {
  if (code <= kInputLastCode) return MIDI_TARGET_INPUT;
  if (code >= kMixCode && code <= kMixLastCode) return MIDI_TARGET_MIX;
  if (code >= kMatrixCode && code <= kMatrixLastCode) return MIDI_TARGET_MATRIX;
  if (code == kStereoCode) return MIDI_TARGET_STEREO;
  if (code == kDcaCode) return MIDI_TARGET_DCA;
  if (code >= kEffectCode && code <= kEffectLastCode) return MIDI_TARGET_EFFECT;
  if (code >= kGeqCode && code <= kGeqLastCode) return MIDI_TARGET_GEQ;
  return MIDI_TARGET_NONE;
}

// Pads with spaces to 20 characters and cuts longer names there; out must have room for 21 bytes.
void PadName(const char* name, char* out) { std::snprintf(out, MIDI_PARAM_NAME_SIZE + 1, "%-20s", name); }

}  // namespace

// The row member of MidiCtrlTarget is an index into the span of the same kind, so the two must be
// used together. An unknown kind gives an empty span.
std::span<const MidiParameterRow> MidiParameterRows(int kind) {
  switch (kind) {
    case MIDI_TARGET_INPUT: return kMidiInputRows;
    case MIDI_TARGET_DCA: return kMidiDcaRows;
    case MIDI_TARGET_MIX: return Outputs().mix;
    case MIDI_TARGET_MATRIX: return Outputs().matrix;
    case MIDI_TARGET_STEREO: return Outputs().stereo;
    case MIDI_TARGET_EFFECT: return kMidiEffectRows;
    case MIDI_TARGET_GEQ: return kMidiGeqRows;
    default: return {};
  }
}

// Both arguments count from 0. Channel 1, program 3 gives 14 + 2 x (128 + 3) = 276; the last entry
// (15, 127) lies at 4108, just below MIDI_PGM_TABLE_END.
int MidiProgramAddress(int channel, int program) {
  if (channel < 0 || channel >= MIDI_CHANNELS || program < 0 || program >= MIDI_PROGRAMS) return -1;
  return MIDI_PGM_TABLE_AT + 2 * (MIDI_PROGRAMS * channel + program);
}

const char* MidiReservedControllerText(int controller) {
  static const auto padded = [] {
    // Filled once, at the first call. The loop relies on kReservedControllers ending with a row
    // whose number is MIDI_CONTROLLERS or more.
    std::array<std::array<char, MIDI_PARAM_NAME_SIZE + 1>, MIDI_CONTROLLERS> texts{};
    for (const ReservedController* row = kReservedControllers; row->number < MIDI_CONTROLLERS; ++row)
      PadName(row->name, texts[row->number].data());
    return texts;
  }();
  // Entries start out zeroed and PadName writes at least spaces, so a zero first character marks
  // an assignable controller.
  if (controller < 0 || controller >= MIDI_CONTROLLERS || padded[size_t(controller)][0] == '\0') return nullptr;
  return padded[size_t(controller)].data();
}

// The inverse of MidiCtrlNumberToAddress, found by trying the controllers in turn. The table has
// 220 / 2 = 110 words for 120 controllers, so index 109 is the last one accepted; reserved
// controllers are skipped before their address is looked at.
int MidiCtrlWordController(int index) {
  if (index < 0 || index >= MIDI_CTRL_TABLE_BYTES / 2) return -1;
  for (int n = 0; n < MIDI_CONTROLLERS; ++n)
    if (!MidiReservedControllerText(n) && MidiCtrlNumberToAddress(n) == MIDI_CTRL_TABLE_AT + 2 * index) return n;
  return -1;
}

// The top two bits choose the format and the rest is read according to it. snprintf keeps the
// result within size, terminator included.
void BuildPgmChangeEventText(uint16_t word, char* out, int size) {
  // Without open data files the block is null and the number is still shown, with a blank title.
  const uint8_t* block = CurrentDataFiles() ? CurrentDataFiles()->LibraryMemory() : nullptr;
  char title[kTitleSize + 1];
  // Starting from spaces keeps the title at its full width when there is no record to copy.
  std::memset(title, ' ', kTitleSize);
  title[kTitleSize] = '\0';
  switch (word >> 14) {
    case MIDI_PGM_KIND_SCENE: {
      // A scene number past the memories shows the last one.
      const int scene = std::min(word & 0x3FFF, int(kSceneSlotCount) - 1);
      const uint8_t* record = block ? kSceneDirectoryRegion.Record(block, size_t(scene)) : nullptr;
      // A zero byte inside a title becomes a space; copied as it is, it would end the string
      // early.
      if (record && record[kSceneDirStatusAt] != kStatusEmpty)
        for (size_t c = 0; c < kTitleSize; ++c) title[c] = record[c] ? char(record[c]) : ' ';
      // The number is shown in tenths: word 0x400C is scene 12 and reads "01.2".
      std::snprintf(out, size_t(size), "   [SCENE]  %02d.%d %s", scene / 10, scene % 10, title);
      return;
    }
    case MIDI_PGM_KIND_EFFECT: {
      // The low byte is the library number, counted from 1, so 0 is raised to 1.
      const int number = std::max(word & 0xFF, 1);
      // Numbers past the directory's 199 records have no title to show.
      const uint8_t* record =
          block && number <= MIDI_EFFECT_LIBRARIES ? kEffectRegion.Record(block, size_t(number)) : nullptr;
      if (record)
        for (size_t c = 0; c < kTitleSize; ++c) title[c] = record[c] ? char(record[c]) : ' ';
      // Bits 8-10 hold the effect from 0: word 0x8305 reads "[EFF 4]  LIB 005".
      std::snprintf(out, size_t(size), "   [EFF %d]  LIB %03d %s", ((word >> 8) & 7) + 1, number, title);
      return;
    }
    case MIDI_PGM_KIND_NONE: std::snprintf(out, size_t(size), "%29s", ""); return;
    default: std::snprintf(out, size_t(size), "%4s", ""); return;
  }
}

// Any failure returns the untouched default target, with kind MIDI_TARGET_NONE and row -1.
// Example: 0x6B4D has code 107 and low byte 77; of the GEQ rows with that code, 125Hz at base 72
// is the nearest below, so the result is row 9, number 5.
MidiCtrlTarget DecodeCtrlChangeWord(uint16_t word) {
  MidiCtrlTarget target;
  if (word == MIDI_CTRL_NO_ASSIGN) return target;
  const int code = (word >> 8) & 0x7F;
  const int low = word & 0xFF;
  const int kind = KindOfCode(code);
  const std::span<const MidiParameterRow> rows = MidiParameterRows(kind);
  const int count = TargetCount(kind);
  // The row of this code with the largest base not above the low byte.
  int best = -1;
  for (size_t i = 0; i < rows.size(); ++i) {
    if ((rows[i].code & 0x7F) != code || rows[i].base > low) continue;
    if (best < 0 || rows[i].base > rows[size_t(best)].base) best = int(i);
  }
  // Also reached when the low byte lies below every base of the code: code 113 begins at base 24,
  // so low bytes 0-23 match nothing.
  if (best < 0) return target;
  const int number = low - rows[size_t(best)].base;
  const bool selCh = kind == MIDI_TARGET_INPUT && number >= MIDI_SEL_CH;
  // The chosen row does not prove the number fits. Code 104 with low byte 90 picks base 80 and
  // leaves 10, past the 8 effects, and counts as unassigned.
  if (!selCh && number >= count) return target;
  target.kind = kind;
  target.row = best;
  // Input numbers from 112 to 255 all collapse to MIDI_SEL_CH, so callers can compare with that
  // one value.
  target.number = selCh ? MIDI_SEL_CH : number;
  target.lsb = (word & 0x8000) != 0;
  return target;
}

void MidiTargetText(int kind, int number, const CSystemData* sd, char (&out)[8]) {
  // Starts empty, so a null sd or an unknown kind yields six spaces.
  char name[32] = "";
  switch (kind) {
    case MIDI_TARGET_INPUT:
      if (number >= MIDI_SEL_CH) std::snprintf(name, sizeof name, "SEL CH");
      else if (sd) sd->GetInputChannelName(number, name, nullptr, 1);
      break;
    case MIDI_TARGET_MIX:
      if (sd) sd->GetOutputChannelName(number, name, 1);
      break;
    case MIDI_TARGET_MATRIX:
      // Matrices follow the 48 mixes in the output channel numbering.
      if (sd) sd->GetOutputChannelName(kMixes + number, name, 1);
      break;
    case MIDI_TARGET_STEREO: std::snprintf(name, sizeof name, "ST %c", number ? 'B' : 'A'); break;
    case MIDI_TARGET_DCA: std::snprintf(name, sizeof name, "DCA%2d", number + 1); break;
    case MIDI_TARGET_EFFECT: std::snprintf(name, sizeof name, "EFF %d", number + 1); break;
    case MIDI_TARGET_GEQ: std::snprintf(name, sizeof name, "GEQ%2d", number + 1); break;
    default: break;
  }
  // Pads short names and cuts long ones, which keeps the parameter column aligned.
  std::snprintf(out, sizeof out, "%-6.6s", name);
}

void BuildCtrlChangeEventText(int controller, uint16_t word, const CSystemData* sd,
                              char (&out)[MIDI_CTRL_TEXT_SIZE + 1]) {
  // Tested before the word, so a reserved controller shows its fixed text whatever word is passed.
  // Ten spaces stand where the target field and its gap would be.
  if (const char* reserved = MidiReservedControllerText(controller)) {
    std::snprintf(out, sizeof out, "%10s%s", "", reserved);
    return;
  }
  const MidiCtrlTarget target = DecodeCtrlChangeWord(word);
  if (target.kind == MIDI_TARGET_NONE) {
    std::snprintf(out, sizeof out, "%10s%-20s", "", "NO ASSIGN");
    return;
  }
  const MidiParameterRow& row = MidiParameterRows(target.kind)[size_t(target.row)];
  char field[8];
  MidiTargetText(target.kind, target.number, sd, field);
  char name[MIDI_PARAM_NAME_SIZE + 1];
  PadName(row.name, name);
  // Overwrites the last five of the 20 padded characters and leaves the terminator alone. Word
  // 0x8C05 has code 12 and the LSB bit, giving "[GATE] DECAY   (LSB)"; with the bit clear the same
  // row ends in "(MSB)".
  if (target.lsb || (row.code & MIDI_CTRL_LSB)) std::memcpy(name + 15, target.lsb ? "(LSB)" : "(MSB)", 5);
  std::snprintf(out, sizeof out, "%.6s    %.20s", field, name);
}
