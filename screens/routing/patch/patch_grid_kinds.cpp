// The two grid kinds: their modes, port lists, marks and edits.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "data/accessors/display_name_tables.h"
#include "data/accessors/patch_accessors.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "data/store/system_data.h"
#include "screens/routing/patch/patch_grid.h"

namespace {

constexpr int kInputRows = 112;
constexpr int kOutputRows = 76;
constexpr int kModesPerUse = 3;       // input grid: modes 3-5 repeat 0-2 for the library window
constexpr int kOutputModesPerUse = 4;  // output grid: modes 4-7 repeat 0-3

// Input grid modes 0-2: the row word and whether GEQ returns are offered.
constexpr PatchModeRule kInputModes[kModesPerUse] = {
    {kInputRows, PatchRows::Inputs, PATCH_INPUT_SOURCES, 0, false},
    {kInputRows, PatchRows::Inputs, PATCH_INPUT_INSERTS, 0, true},
    {kOutputRows, PatchRows::Outputs, PATCH_OUTPUT_INSERTS, 0, true},
};
// Output grid modes 0-3: the first source id and the ports left off the end of the list
// (DIRECT OUT no effect or GEQ sends, the output channels no GEQ sends).
constexpr PatchModeRule kOutputModes[kOutputModesPerUse] = {
    {kInputRows, PatchRows::Inputs, 0, 0, true},
    {kInputRows, PatchRows::Inputs, 112, 40, false},
    {kOutputRows, PatchRows::Outputs, 224, 0, true},
    {kOutputRows, PatchRows::Outputs, 300, 24, false},
};

// The Patch words the steal rules look through.
constexpr int kInsertReturnsEnd = PATCH_OUTPUT_INSERTS + 2 * kOutputRows;   // 748
// Patch words are two bytes wide and the ends are exclusive. The GEQ inputs follow the 16 effect
// inputs, so their 24 words run from 1180 to 1226 and 1228 is the first address past them.
constexpr int kGeqInputWordFirst = PATCH_OUTPUT_PORTS + 2 * (PORT_EFFECT_INPUT_FIRST + 16);   // 1180
constexpr int kGeqInputWordEnd = kGeqInputWordFirst + 2 * 24;                                  // 1228
// Must agree with the 24 in kGeqInputWordEnd, as ApplyPatch walks this many words from
// kGeqInputWordFirst.
constexpr int kGeqInputs = 24;

// The talkback ports follow the GEQ returns directly, so their first port is the exclusive end of
// this range.
bool IsGeqReturn(int port) { return port >= PORT_GEQ_RETURN_FIRST && port < PORT_TALKBACK_FIRST; }

constexpr int kUnitPorts = 32;
constexpr int kOutputGeqSendFirst = PORT_EFFECT_INPUT_FIRST + 16;

// Unit-line text: the unit's name, or its number and type when it has none.
void UnitRunText(bool output, int u, int type, char* text, int size) {
  const CSystemData* sd = CSystemData::Instance();
  char name[UNIT_NAME_SIZE + 1] = {};
  // Output unit names are stored after those of the input units, hence the offset. Without system
  // data the buffer stays zeroed, and the unit is treated as unnamed.
  if (sd) sd->GetUnitStr(UnitNameOffset(output ? u + INPUT_UNIT_SLOTS : u), name, UNIT_NAME_SIZE);
  // Zero bytes become blanks so that an empty name matches the all-blank test below. The two
  // literals are eight characters long, so they match only while UNIT_NAME_SIZE is 8.
  for (int i = 0; i < UNIT_NAME_SIZE; ++i)
    if (name[i] == '\0') name[i] = ' ';
  name[UNIT_NAME_SIZE] = '\0';
  const char* format = output ? "OUT %d(%s)" : "IN %d(%s)";
  if (std::strcmp(name, "--------") == 0 || std::strcmp(name, "        ") == 0) {
    // The type is checked before it indexes the name table. An unknown type leaves the brackets
    // empty, so unit index 2 reads "IN 3()".
    std::snprintf(text, static_cast<size_t>(size), format, u + 1, IsUnitType(type) ? kUnitModelNames[type] : "");
    return;
  }
  char trimmed[UNIT_NAME_SIZE + 1];
  TrimName(name, trimmed, UNIT_NAME_SIZE);
  std::snprintf(text, static_cast<size_t>(size), format, u + 1, trimmed);
}

// A unit port's card slot and channel by its unit's type; key -1 for a type that holds no
// such port.
PatchPortPlace UnitPortPlace(int port, int type, int fourChannelLow, int fourChannelHigh, int halfLow, int halfHigh) {
  // A four-channel type splits its 32 ports into eight slots, the half types into four slots of
  // eight channels, numbered 0-3 for the low half and 4-7 for the high one. Port 45 is in unit 1:
  // slot 3 channel 1 by fours, slot 1 channel 5 in a low half, slot 5 channel 5 in a high half.
  const int u = port / kUnitPorts;
  if (type >= fourChannelLow && type <= fourChannelHigh) return {u, (port / 4) % 8, port % 4};
  if (type == halfLow) return {u, (port / 8) % 4, port % 8};
  if (type == halfHigh) return {u, (port / 8) % 4 + 4, port % 8};
  return {};
}

}  // namespace

// ---- Input grid ----------------------------------------------------------------------------

CCInputPatchGrid::CCInputPatchGrid()
    : CCPatchGrid(INPUT_GRID_CELL_ID, INPUT_GRID_HEADER_ID, INPUT_GRID_SCROLL_ID, PATCH_LEAVE_TOP, 0) {}

PatchModeRule CCInputPatchGrid::RuleOf(int mode) const {
  // Clamping keeps a stray mode inside the table. Mode 4 gives 4 % 3 = 1, the input insert rule,
  // with the library flag set.
  const int m = std::clamp(mode, 0, 2 * kModesPerUse - 1);
  PatchModeRule rule = kInputModes[static_cast<size_t>(m % kModesPerUse)];
  rule.library = m >= kModesPerUse;
  return rule;
}

// Keeps the order of the shared port list, which becomes the column order, and drops the GEQ
// returns unless the mode offers them.
std::vector<int> CCInputPatchGrid::BuildPorts(const ModeRule& rule) const {
  const auto list = InputPortList();
  std::vector<int> ports;
  for (int i = 0; i < list->count; ++i) {
    const int port = list->ports[static_cast<size_t>(i)];
    if (port < INPUT_PORT_COUNT && (rule.geqReturns || !IsGeqReturn(port))) ports.push_back(port);
  }
  return ports;
}

int CCInputPatchGrid::WordAddress(int channel) const { return Rule().wordBase + 2 * channel; }

// A word holds one port, so a row has at most one mark, while a column may have several because
// many channels can take the same port.
bool CCInputPatchGrid::IsMarked(int channel, int port) const { return ReadWord(WordAddress(channel)) == port; }

void CCInputPatchGrid::EditOf(int channel, int port, bool set, int& address, int& value) const {
  address = WordAddress(channel);
  value = set ? port : PORT_NONE;
}

// The channel target of an insert-return word: an input channel, or 224 + an output channel.
static int InsertTarget(int address) {
  // The address must be an insert-return word, as anything outside the output inserts is counted
  // from the input inserts. The third output insert word is 4 bytes in and gives 224 + 2 = 226,
  // the same number that channel has as a source id in the output patch.
  if (address >= PATCH_OUTPUT_INSERTS && address < kInsertReturnsEnd)
    return (address - PATCH_OUTPUT_INSERTS) / 2 + OUTPUT_TARGET_FIRST;
  return (address - PATCH_INPUT_INSERTS) / 2;
}

// An ordinary port may feed many channels, so only an occupied target word counts as a steal. A
// GEQ return can serve one insert, so it goes through the further tests, and for a paired channel
// the partner's word and GEQ are tested too.
bool CCInputPatchGrid::WouldSteal(int address, int value, bool partner) const {
  if (IsPatchWordSet(address)) return true;
  if (!IsGeqReturn(value)) return false;
  const int k = InsertTarget(address);
  const bool paired = k >= OUTPUT_TARGET_FIRST ? IsOutputChannelPaired(k - OUTPUT_TARGET_FIRST) : IsInputPairLinked(k);
  // The channel's own output is patched, or the GEQ already serves an insert.
  if (IsValueInPatchRange(k, PATCH_OUTPUT_PORTS, kGeqInputWordFirst)) return true;
  // One search covers the input and output inserts together, from the first input insert word up
  // to 748.
  if (IsValueInPatchRange(value, PATCH_INPUT_INSERTS, kInsertReturnsEnd)) return true;
  if (!paired || !partner) return false;
  // The partner is the other half of the even-odd pair, for the channel and the GEQ separately:
  // channel 5 goes with 4, GEQ index 6 with 7. This needs both insert runs to start an even number
  // of words after the input sources.
  const int partnerAddress = ((address - PATCH_INPUT_SOURCES) / 2) % 2 == 0 ? address + 2 : address - 2;
  const int partnerValue = (value - PORT_GEQ_RETURN_FIRST) % 2 == 0 ? value + 1 : value - 1;
  // Passing false stops the recursion after one step; otherwise the two partners would go on
  // asking for each other.
  return WouldSteal(partnerAddress, partnerValue, false);
}

void CCInputPatchGrid::ApplyPatch(int address, int value) {
  // A library edit goes to the parent window and leaves the current patch alone. With no parent
  // the edit is dropped.
  if (IsLibraryMode()) {
    if (GetParent()) GetParent()->SendMessage(WMU_INPATCH_EDIT, static_cast<ui::WPARAM>(address), value);
    return;
  }
  // A GEQ goes in and out of a channel with its pair partner kept in step.
  if (IsGeqReturn(value)) {
    AssignGeqInsert(value - PORT_GEQ_RETURN_FIRST, InsertTarget(address));
    return;
  }
  // The new value is no GEQ here, but the word may still hold one. That GEQ has to be taken out
  // through AssignGeqInsert first, and if this is refused the word keeps its old value.
  const int now = ReadWord(address);
  if (IsGeqReturn(now) && AssignGeqInsert(now - PORT_GEQ_RETURN_FIRST, PORT_NONE) == GEQ_INSERT_REFUSED) return;
  SetPatchWordChecked(address, value);
}

// Keys tell neighbouring runs apart but repeat from unit to unit: ports 0 and 32 both give 0. Unit
// ports are grouped by four whatever the unit type, unlike in PlaceOf. Talkback ports go on
// counting from the GEQ returns, so each port there is a run of its own.
int CCInputPatchGrid::GroupKey(int port) const {
  if (port < PORT_TWO_TRACK_FIRST) return (port / 4) % 8;
  if (port < PORT_EFFECT_RETURN_FIRST) return (port - PORT_TWO_TRACK_FIRST) / 2;
  if (port < PORT_GEQ_RETURN_FIRST) return (port - PORT_EFFECT_RETURN_FIRST) / 2;
  return port - PORT_GEQ_RETURN_FIRST;
}

// The group numbers are the PORT_KEY values PlaceOf gives for the same ports, and unit numbers
// must stay below 10 to keep clear of them.
int CCInputPatchGrid::UnitKey(int port) const {
  if (port < PORT_TWO_TRACK_FIRST) return port / kUnitPorts;
  if (port < PORT_EFFECT_RETURN_FIRST) return 10;
  if (port < PORT_GEQ_RETURN_FIRST) return 11;
  if (port < PORT_TALKBACK_FIRST) return 12;
  return 13;
}

// Returns a reference so that the caller can both read and store the column. The clamp matches
// RuleOf, and library modes have entries of their own.
int& CCInputPatchGrid::RememberedFirstColumn() {
  return PatchGridMemory().inputFirstColumn[static_cast<size_t>(std::clamp(Mode(), 0, 2 * kModesPerUse - 1))];
}

// The ranges are tested in ascending order, so each test needs only its upper bound. Paired ports
// split by two: offset 5 is pair 2, channel 1. A GEQ return or talkback port has its own slot, so
// slot and channel are both the offset.
PatchPortPlace CCInputPatchGrid::PlaceOf(int port) const {
  if (port < PORT_TWO_TRACK_FIRST)
    return UnitPortPlace(port, GetInputUnitType(port / kUnitPorts), UNIT_RQ3, UNIT_RQ3 + 2, UNIT_RXZ3_IN_LOW, UNIT_RXZ3_IN_HIGH);
  if (port < PORT_EFFECT_RETURN_FIRST)
    return {PORT_KEY_TWO_TRACK, (port - PORT_TWO_TRACK_FIRST) / 2, (port - PORT_TWO_TRACK_FIRST) % 2};
  if (port < PORT_GEQ_RETURN_FIRST)
    return {PORT_KEY_EFFECT_RETURN, (port - PORT_EFFECT_RETURN_FIRST) / 2, (port - PORT_EFFECT_RETURN_FIRST) % 2};
  if (port < PORT_TALKBACK_FIRST) return {PORT_KEY_GEQ_RETURN, port - PORT_GEQ_RETURN_FIRST, port - PORT_GEQ_RETURN_FIRST};
  return {PORT_KEY_TALKBACK, port - PORT_TALKBACK_FIRST, port - PORT_TALKBACK_FIRST};
}

const char* CCInputPatchGrid::GroupCaption(int key) const {
  if (key == PORT_KEY_TALKBACK) return "TB";
  if (key == PORT_KEY_GEQ_RETURN) return "GEQ RTN";
  return nullptr;
}

void CCInputPatchGrid::RunText(int key, char* text, int size) const {
  if (key < PORT_KEY_TWO_TRACK) {
    UnitRunText(false, key, GetInputUnitType(key), text, size);
    return;
  }
  // The group names sit one row further on than their keys, so key 10 reads row 11. Key -1 of a
  // blank column would take the unit branch above and must not be passed in.
  std::snprintf(text, static_cast<size_t>(size), "%s", kUnitModelNames[key + 1]);
}

bool CCInputPatchGrid::IsPairKey(int key) const { return key == PORT_KEY_TWO_TRACK || key == PORT_KEY_EFFECT_RETURN; }

int CCInputPatchGrid::NameAddress(int port) const { return port < PORT_TWO_TRACK_FIRST ? PortToUnitAddress(port, -1) : 0; }

bool CCInputPatchGrid::ClearsNameBit7() const { return true; }

// The range test also covers the -1 that PortAt gives for a column past the ports, which counts as
// 0.
int CCInputPatchGrid::UseCount(int port) const {
  const PatchUseCounts& counts = IsLibraryMode() ? LibraryInputPatchUseCounts() : *InputPatchUseCounts();
  return port >= 0 && port < PATCH_USE_PORTS ? counts.counts[static_cast<size_t>(port)] : 0;
}

void CCInputPatchGrid::UpdateRowLabel(int column) {
  if (column < 0 || column >= Columns()) return;
  const int port = PortAt(column);
  ShowUseCount(m_aUseCounts[static_cast<size_t>(column)], UseCount(port), port >= 0);
}

void CCInputPatchGrid::UpdateChannelRow(int channel) {
  // The labels and cells can be refreshed only once the window exists.
  if (!IsCreated()) return;
  // A changed word moves a port's use from one column to another: every count may change.
  for (int c = 0; c < Columns(); ++c) UpdateRowLabel(c);
  for (int r = 0; r < Rows(); ++r) {
    if (ChannelAt(r) != channel) continue;
    for (int c = 0; c < Columns(); ++c) RefreshCell(c, r);
  }
}

// ---- Output grid ---------------------------------------------------------------------------

CCOutputPatchGrid::CCOutputPatchGrid()
    : CCPatchGrid(OUTPUT_GRID_CELL_ID, OUTPUT_GRID_HEADER_ID, OUTPUT_GRID_SCROLL_ID, PATCH_OUTPUT_LEAVE_BASE, 1) {}

PatchModeRule CCOutputPatchGrid::RuleOf(int mode) const {
  // Mode 6 gives 6 % 4 = 2, so it shows output channels from source id 224 and works on the
  // library.
  const int m = std::clamp(mode, 0, 2 * kOutputModesPerUse - 1);
  PatchModeRule rule = kOutputModes[static_cast<size_t>(m % kOutputModesPerUse)];
  rule.library = m >= kOutputModesPerUse;
  return rule;
}

std::vector<int> CCOutputPatchGrid::BuildPorts(const ModeRule& rule) const {
  const auto list = OutputPortList();
  std::vector<int> ports;
  // Trimming works because the port list ends with the 16 effect inputs and then the 24 GEQ
  // inputs: 24 less drops the GEQ inputs, 40 less drops both. The floor of 0 covers a list shorter
  // than the cut.
  const int count = std::max(0, list->count - rule.portsLess);
  for (int i = 0; i < count; ++i) {
    const int port = list->ports[static_cast<size_t>(i)];
    if (port < OUTPUT_PORT_COUNT) ports.push_back(port);
  }
  return ports;
}

bool CCOutputPatchGrid::IsMarked(int channel, int port) const {
  const int word = ReadWord(PATCH_OUTPUT_PORTS + 2 * port);
  // An empty word is ruled out before the subtraction, which would turn it into a channel number.
  // Word 230 marks channel 6 when the first source id is 224; with first id 0 it gives 230, beyond
  // the 112 rows, and no row is marked.
  return word != PORT_NONE && word - FirstSourceId() == channel;
}

void CCOutputPatchGrid::EditOf(int channel, int port, bool set, int& address, int& value) const {
  address = PATCH_OUTPUT_PORTS + 2 * port;
  // Setting a cell overwrites the port's single word, so the mark moves within the column. Channel
  // 10 with first id 300 writes 310.
  value = set ? FirstSourceId() + channel : PORT_NONE;
}

static bool IsGeqInputWord(int address) { return address >= kGeqInputWordFirst && address < kGeqInputWordEnd; }

bool CCOutputPatchGrid::WouldSteal(int address, int value, bool partner) const {
  if (IsPatchWordSet(address)) return true;
  // A source may feed many ordinary ports, so besides an occupied port only its use in a GEQ
  // insert counts as a steal.
  if (!IsGeqInputWord(address)) return IsValueInPatchRange(value, kGeqInputWordFirst, kGeqInputWordEnd) != 0;
  // A source that feeds a GEQ insert may feed nothing else, and its channel's insert return
  // must be free.
  if (IsValueInPatchRange(value, PATCH_OUTPUT_PORTS, kGeqInputWordEnd)) return true;
  const bool paired = value < OUTPUT_TARGET_FIRST ? IsInputPairLinked(value) : IsOutputChannelPaired(value - OUTPUT_TARGET_FIRST);
  // Output sources start at 224, so their word is counted from the input sources with the full id.
  // This relies on the output inserts starting 224 words after the input sources.
  if (IsPatchWordSet(value < OUTPUT_TARGET_FIRST ? PATCH_INPUT_INSERTS + 2 * value : PATCH_INPUT_SOURCES + 2 * value))
    return true;
  if (!paired || !partner) return false;
  // GEQ words pair by fours of bytes: 1184 is 4 past the first and goes with 1186, and back. The
  // source's partner follows the parity of its id, which is also the channel's parity because 224
  // is even.
  const int partnerAddress = (address - kGeqInputWordFirst) % 4 == 0 ? address + 2 : address - 2;
  return WouldSteal(partnerAddress, value % 2 == 0 ? value + 1 : value - 1, false);
}

void CCOutputPatchGrid::ApplyPatch(int address, int value) {
  if (IsLibraryMode()) {
    if (GetParent()) GetParent()->SendMessage(WMU_OUTPATCH_EDIT, static_cast<ui::WPARAM>(address), value);
    return;
  }
  // A source leaves every GEQ insert it feeds before it goes anywhere else.
  if (value != PORT_NONE) {
    // Skipped when clearing, since PORT_NONE would match every empty GEQ input. A refusal ends the
    // edit before the target word is written, but GEQs released earlier in the loop stay released.
    for (int n = 0; n < kGeqInputs; ++n) {
      if (ReadWord(kGeqInputWordFirst + 2 * n) == value && AssignGeqInsert(n, PORT_NONE) == GEQ_INSERT_REFUSED) return;
    }
  }
  if (IsGeqInputWord(address)) {
    // The word's position gives the GEQ index, so 1186 is index 3. Clearing comes this way too,
    // with PORT_NONE taking the GEQ out of its channel.
    AssignGeqInsert((address - kGeqInputWordFirst) / 2, value);
    return;
  }
  SetPatchWordChecked(address, value);
}

int CCOutputPatchGrid::GroupKey(int port) const {
  if (port < PORT_EFFECT_INPUT_FIRST) return (port / 4) % 8;
  if (port < kOutputGeqSendFirst) return (port - PORT_EFFECT_INPUT_FIRST) / 2;
  return port - kOutputGeqSendFirst;
}

// The same values as PORT_KEY_EFFECT_INPUT and PORT_KEY_GEQ_INPUT, so output unit numbers must
// stay below 6.
int CCOutputPatchGrid::UnitKey(int port) const {
  if (port < PORT_EFFECT_INPUT_FIRST) return port / kUnitPorts;
  return port < kOutputGeqSendFirst ? 6 : 7;
}

int& CCOutputPatchGrid::RememberedFirstColumn() {
  return PatchGridMemory().outputFirstColumn[static_cast<size_t>(std::clamp(Mode(), 0, 2 * kOutputModesPerUse - 1))];
}

PatchPortPlace CCOutputPatchGrid::PlaceOf(int port) const {
  if (port < PORT_EFFECT_INPUT_FIRST)
    return UnitPortPlace(port, GetOutputUnitType(port / kUnitPorts), UNIT_RW3, UNIT_RW3 + 1, UNIT_RXZ3_OUT_LOW, UNIT_RXZ3_OUT_HIGH);
  if (port < kOutputGeqSendFirst)
    return {PORT_KEY_EFFECT_INPUT, (port - PORT_EFFECT_INPUT_FIRST) / 2, (port - PORT_EFFECT_INPUT_FIRST) % 2};
  return {PORT_KEY_GEQ_INPUT, port - kOutputGeqSendFirst, port - kOutputGeqSendFirst};
}

const char* CCOutputPatchGrid::GroupCaption(int key) const { return key == PORT_KEY_GEQ_INPUT ? "GEQ" : nullptr; }

// The rows of the unit-type name table that name the output port groups.
constexpr int kEffectInputName = 15;
// Fixed rows are needed because the output keys 6 and 7 do not lead to these names by the key + 1
// step the input grid uses.
constexpr int kGeqInputName = 16;

void CCOutputPatchGrid::RunText(int key, char* text, int size) const {
  if (key < PORT_KEY_EFFECT_INPUT) {
    UnitRunText(true, key, GetOutputUnitType(key), text, size);
    return;
  }
  std::snprintf(text, static_cast<size_t>(size), "%s",
                kUnitModelNames[key == PORT_KEY_EFFECT_INPUT ? kEffectInputName : kGeqInputName]);
}

bool CCOutputPatchGrid::IsPairKey(int key) const { return key == PORT_KEY_EFFECT_INPUT; }

int CCOutputPatchGrid::NameAddress(int port) const { return port < PORT_EFFECT_INPUT_FIRST ? OutputPortToUnitAddress(port) : 0; }

bool CCOutputPatchGrid::ClearsNameBit7() const { return false; }

int CCOutputPatchGrid::UseCount(int source) const {
  const PatchUseCounts& counts = IsLibraryMode() ? LibraryOutputPatchUseCounts() : *OutputPatchUseCounts();
  return source >= 0 && source < PATCH_USE_PORTS ? counts.counts[static_cast<size_t>(source)] : 0;
}

void CCOutputPatchGrid::UpdateRowLabel(int row) {
  if (row < 0 || row >= Rows()) return;
  // Rows past the last channel still compute a source id, which may belong to another mode's
  // sources, so this flag decides whether the count appears. First id 224, first row 16 and row 3
  // give source 243.
  const bool shown = FirstRow() + row < RowCount();
  ShowUseCount(m_aRowLabels[static_cast<size_t>(row)], UseCount(FirstSourceId() + FirstRow() + row), shown);
}

void CCOutputPatchGrid::UpdatePortColumn(int port) {
  if (!IsCreated()) return;
  // A changed word moves a source's use from one row to another: every count may change.
  for (int r = 0; r < Rows(); ++r) UpdateRowLabel(r);
  // Looked up only after the counts are refreshed, because a port scrolled out of view still
  // changes how often its old and new sources are used.
  const int c = ColumnOfPort(port);
  if (c < 0) return;
  for (int r = 0; r < Rows(); ++r) RefreshCell(c, r);
}
