// CSystemData's display names: fixed texts of channels, buses and ports, built from the I/O
// units and cards fitted, and the preset channel-name samples.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "data/accessors/display_name_tables.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {

// Turns channel, bus and port numbers into the short texts shown to the user. Port names split
// each number into a unit, slot and channel and combine these with the fitted unit and card, while
// ports past the unit range come from fixed tables. Channel names follow the current PAIR MODE
// numbering, and a patch name is found by reading the patched port and naming it. Apart from the
// sample names, a destination buffer must hold DISPLAY_NAME_SIZE bytes.
constexpr int kInputUnitPorts = 320;
constexpr int kOutputUnitPorts = 192;
// The fixed ports follow the unit ports in the same numbering: inputs 320 to 373 and outputs 192
// to 231.
constexpr int kInputPorts = 374;
constexpr int kOutputPorts = 232;
constexpr int kNameMax = DISPLAY_NAME_SIZE;

const char kNoAssign[] = "NO ASSIGN";
const char kUnknown[] = "Unknown";

// Cuts a text that is too long and always terminates it, so the buffer must have the full kNameMax
// bytes.
char* Put(char* destination, const char* text) {
  std::snprintf(destination, kNameMax, "%s", text);
  return destination;
}

const char* ModelName(int unitType) {
  // An entered type without a row (the unknown type) shows as "Unknown".
  return unitType >= 0 && unitType < UNIT_MODEL_NAMES ? kUnitModelNames[unitType] : kUnknown;
}

char* FixedPortName(const FixedPortRange* ranges, int port, char* destination) {
  // The table ends with a row whose count is 0; without that row the search would run past its
  // end.
  for (const FixedPortRange* r = ranges; r->count; ++r) {
    if (port < r->first || port >= r->first + r->count) continue;
    int i = port - r->first;
    // A row without a format takes its texts from consecutive model names, starting at the first
    // talkback entry.
    if (!r->format) return Put(destination, kUnitModelNames[UNIT_MODEL_TALKBACK_1 + i]);
    // Two ports per unit are left and right: i = 3 gives number 3 / 2 + 1 = 2 and 'R'.
    if (r->perUnit == 2) {
      std::snprintf(destination, kNameMax, r->format, i / 2 + 1, i % 2 ? 'R' : 'L');
    } else {
      std::snprintf(destination, kNameMax, r->format, i + 1);
    }
    return destination;
  }
  return Put(destination, kUnknown);
}

char* UnitPortName(char* destination, int* unassigned, char side, int u, int type, int card,
                   int slot, int channel) {
  // A missing unit and a missing card look the same to the user. The flag lets callers tell this
  // case without comparing texts.
  if (type == UNIT_TYPE_NONE || card == CARD_NONE) {
    *unassigned = 1;
    return Put(destination, kNoAssign);
  }
  *unassigned = 0;
  // Units, slots and channels are single digits; the model names at most 9 characters.
  std::snprintf(destination, kNameMax, "%c%hhu%.9s:%hhu-%hhu", side, static_cast<unsigned char>(u + 1),
                ModelName(type), static_cast<unsigned char>(slot + 1), static_cast<unsigned char>(channel + 1));
  return destination;
}

}  // namespace

// PAIR MODE numbering: in blocks of 96, 24 or 48 channels the even channels come first, then
// the odd ones, so that a pair shows as two neighbouring numbers d and d + block/2.
namespace {
constexpr int kBlockOfMode[] = {0, 96, 24, 48};
// Mode 0 and any mode outside the table give 0, which both conversions take as "leave the number
// unchanged". This also keeps them from dividing by zero.
int PairModeBlock(int mode) { return mode <= 0 || mode >= static_cast<int>(std::size(kBlockOfMode)) ? 0 : kBlockOfMode[mode]; }
}  // namespace

// With mode 2 the block is 24: channel 4 becomes 4 / 2 = 2, and its partner 5 becomes 2 + 12 = 14.
int PairModeNumbering(int ch, int mode) {
  const int d = PairModeBlock(mode);
  if (d == 0) return ch;
  return (ch / d) * d + (ch % d) / 2 + (ch % 2 ? d / 2 : 0);
}

// The inverse of PairModeNumbering: in mode 2, shown number 14 lies in the upper half, so it gives
// 2 * (14 - 12) + 1 = 5. Change both together.
int PairModeChannel(int shown, int mode) {
  const int d = PairModeBlock(mode);
  if (d == 0) return shown;
  const int within = shown % d;
  return (shown / d) * d + (within < d / 2 ? 2 * within : 2 * (within - d / 2) + 1);
}

char* CSystemData::GetInputChannelName(int ch, char* destination, int* displayIndex, int shortForm) const {
  // An invalid channel leaves both the buffer and displayIndex untouched, so callers must have set
  // them beforehand.
  if (ch < 0 || ch >= INPUT_CHANNELS) return destination;
  if (ch >= INPUT_MONO_CHANNELS) {
    // Stereo inputs come in L and R neighbours and ignore PAIR MODE: half = 3 gives "STIN2[R]", or
    // "STIN2R" in the short form.
    int half = ch - INPUT_MONO_CHANNELS;
    std::snprintf(destination, kNameMax, shortForm ? "STIN%d%c" : "STIN%d[%c]", half / 2 + 1,
                  half % 2 ? 'R' : 'L');
    if (displayIndex) *displayIndex = ch;
    return destination;
  }
  int index = PairModeNumbering(ch, GetCommonSetupByte(CM_PAIR_MODE));
  std::snprintf(destination, kNameMax, "CH%2d", index + 1);
  if (displayIndex) *displayIndex = index;
  return destination;
}

char* CSystemData::GetOutputChannelName(int ch, char* destination, int shortForm) const {
  if (ch < 0 || ch >= OUTPUT_CHANNELS) return destination;
  // The tests rely on the output order MIX, matrix, stereo; each one needs only an upper limit
  // because the earlier ones have taken the lower channels.
  if (ch < OUTPUT_MATRIX_FIRST) {
    std::snprintf(destination, kNameMax, "MIX%2d", ch + 1);
  } else if (ch < OUTPUT_STEREO_FIRST) {
    std::snprintf(destination, kNameMax, "MTRX%2d", ch - OUTPUT_MATRIX_FIRST + 1);
  } else {
    Put(destination, (shortForm ? kStereoShortNames : kStereoLongNames)[ch - OUTPUT_STEREO_FIRST]);
  }
  return destination;
}

char* CSystemData::GetInputPortName(int port, char* destination, int* unassigned) const {
  *unassigned = 0;
  if (port < 0 || port >= kInputUnitPorts) {
    return port >= 0 && port < kInputPorts ? FixedPortName(kFixedInputPorts, port, destination)
                                           : Put(destination, kUnknown);
  }
  int u = port / PORTS_PER_UNIT;
  int engine = GetSelectedEngine();
  int type = GetInputUnitType(u);
  // When no unit type is entered, the state reported for the selected engine is used instead; the
  // card below falls back in the same way.
  if (type == UNIT_TYPE_NONE) type = GetUnitSlotState(u, engine);
  int slot = 0;
  int channel = 0;
  UnitPortCardSlot(type, port % PORTS_PER_UNIT, &slot, &channel);
  int card = GetInputUnitCardType(u, slot);
  if (card == CARD_NONE) card = GetUnitSlotInfo(u, slot, engine);
  constexpr int kFourInDigitalUnit = CARD_FLAG_FOUR_CHANNELS | CARD_FLAG_DIGITAL_UNIT;
  int flags = CardFlags(card);
  // A port beyond the card's channel count is shown as unassigned: on a two-channel card, channels
  // 0 and 1 keep their names and 2 onward do not.
  if (((flags & CARD_FLAG_TWO_CHANNELS) && channel >= 2) ||
      ((flags & kFourInDigitalUnit) == kFourInDigitalUnit && channel >= 4)) {
    card = CARD_NONE;
  }
  return UnitPortName(destination, unassigned, 'I', u, type, card, slot, channel);
}

char* CSystemData::GetOutputPortName(int port, char* destination, int* unassigned) const {
  *unassigned = 0;
  if (port < 0 || port >= kOutputUnitPorts) {
    return port >= 0 && port < kOutputPorts ? FixedPortName(kFixedOutputPorts, port, destination)
                                            : Put(destination, kUnknown);
  }
  int u = port / PORTS_PER_UNIT;
  // Outputs use only the entered type and card, without the fallback that inputs have.
  int type = GetOutputUnitType(u);
  int slot = 0;
  int channel = 0;
  UnitPortCardSlot(type, port % PORTS_PER_UNIT, &slot, &channel);
  return UnitPortName(destination, unassigned, 'O', u, type, GetOutputUnitCardType(u, slot), slot, channel);
}

char* CSystemData::GetInputPatchName(int ch, char* destination) const {
  if (ch < 0 || ch >= INPUT_CHANNELS) return Put(destination, kNoAssign);
  // Each patch entry is a two-byte word, so channel 10 is read at offset 20. The value 0xFFFF
  // marks no source.
  int port = GetPatchWord(PATCH_INPUT_SOURCES + 2 * ch);
  if (port == 0xFFFF) return Put(destination, kNoAssign);
  int unassigned = 0;
  return GetInputPortName(port, destination, &unassigned);
}

// Returns the lowest output port fed by the source, even when several are, and 0xFFFF when none
// is.
int CSystemData::FindOutputPatchIndex(int source) const {
  for (int i = 0; i < kOutputPorts; ++i) {
    if (GetPatchWord(PATCH_OUTPUT_PORTS + 2 * i) == source) return i;
  }
  return 0xFFFF;
}

bool CSystemData::SetSampleName(int n, const char* text, int shortForm) {
  if (n < 0 || n >= SAMPLE_NAME_COUNT || !text) return false;
  size_t size = shortForm ? SAMPLE_SHORT_NAME_SIZE : SAMPLE_LONG_NAME_SIZE;
  uint8_t* sample = (shortForm ? m_abySampleShortNames : m_abySampleLongNames) + size * n;
  // Copies up to the text's end; the rest of the field is blanked.
  std::memset(sample, 0, size);
  // A text that fills the whole field is stored without a terminator, and a longer one is cut.
  std::memcpy(sample, text, strnlen(text, size));
  return true;
}

// The destination needs one byte more than the chosen field size. An invalid number gives an empty
// text.
char* CSystemData::GetSampleName(int n, char* destination, int shortForm) const {
  size_t size = shortForm ? SAMPLE_SHORT_NAME_SIZE : SAMPLE_LONG_NAME_SIZE;
  if (n < 0 || n >= SAMPLE_NAME_COUNT) {
    destination[0] = '\0';
    return destination;
  }
  std::memcpy(destination, (shortForm ? m_abySampleShortNames : m_abySampleLongNames) + size * n, size);
  destination[size] = '\0';
  return destination;
}

bool CSystemData::NoPairPartner(int /*outputSide*/, int* /*channel*/) const { return false; }
