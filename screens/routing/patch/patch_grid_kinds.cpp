// The two grid kinds: their modes, port lists, marks and edits.
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "data/accessors/patch_accessors.h"
#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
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

int Word(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetPatchWord(address) : PORT_NONE;
}

bool IsGeqReturn(int port) { return port >= PORT_GEQ_RETURN_FIRST && port < PORT_TALKBACK_FIRST; }

constexpr int kUnitPorts = 32;
constexpr int kOutputGeqSendFirst = PORT_EFFECT_INPUT_FIRST + 16;

// The number of a port inside the first group (from the end) that holds it.
int NumberInGroup(int port, std::initializer_list<int> groupStarts, int unitPortsEnd) {
  if (port < unitPortsEnd) return port % kUnitPorts + 1;
  for (int start : groupStarts) {
    if (port >= start) return port - start + 1;
  }
  return port + 1;
}

}  // namespace

// ---- Input grid ----------------------------------------------------------------------------

CCInputPatchGrid::CCInputPatchGrid()
    : CCPatchGrid(INPUT_GRID_CELL_ID, INPUT_GRID_HEADER_ID, INPUT_GRID_SCROLL_ID, PATCH_LEAVE_TOP, 0) {}

PatchModeRule CCInputPatchGrid::RuleOf(int mode) const {
  return kInputModes[static_cast<size_t>(std::clamp(mode, 0, 2 * kModesPerUse - 1) % kModesPerUse)];
}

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

bool CCInputPatchGrid::IsMarked(int channel, int port) const { return Word(WordAddress(channel)) == port; }

void CCInputPatchGrid::WriteEdit(int channel, int port, bool set) const {
  if (Rule().geqReturns && IsGeqReturn(port)) {
    // A GEQ goes in and out of a channel with its pair partner kept in step.
    const int target = RowKind() == PatchRows::Outputs ? OUTPUT_TARGET_FIRST + channel : channel;
    AssignGeqInsert(port - PORT_GEQ_RETURN_FIRST, set ? target : PORT_NONE);
    return;
  }
  SetPatchWordChecked(WordAddress(channel), set ? port : PORT_NONE);
}

void CCInputPatchGrid::PortName(int port, char* text) const {
  int unassigned = 0;
  if (const CSystemData* sd = CSystemData::Instance()) sd->GetInputPortName(port, text, &unassigned);
}

int CCInputPatchGrid::PortNumber(int port) const {
  return NumberInGroup(port, {PORT_TALKBACK_FIRST, PORT_GEQ_RETURN_FIRST, PORT_EFFECT_RETURN_FIRST, PORT_TWO_TRACK_FIRST},
                       INPUT_UNIT_PORTS);
}

bool CCInputPatchGrid::WouldSteal(int, int port) const {
  // A GEQ serves one insert at a time; any other input port feeds as many channels as asked.
  return IsGeqReturn(port) && InputPatchUseCounts()->counts[static_cast<size_t>(port)] > 0;
}

void CCInputPatchGrid::UpdateRowLabel(int column) {
  if (column >= 0 && column < Columns()) ShowHeader(column);
}

void CCInputPatchGrid::UpdateChannelRow(int channel) {
  if (!IsCreated()) return;
  for (int r = 0; r < Rows(); ++r) {
    if (ChannelAt(r) != channel) continue;
    for (int c = 0; c < Columns(); ++c) RefreshCell(c, r);
  }
}

// ---- Output grid ---------------------------------------------------------------------------

CCOutputPatchGrid::CCOutputPatchGrid()
    : CCPatchGrid(OUTPUT_GRID_CELL_ID, OUTPUT_GRID_HEADER_ID, OUTPUT_GRID_SCROLL_ID, PATCH_OUTPUT_LEAVE_BASE, 1) {}

PatchModeRule CCOutputPatchGrid::RuleOf(int mode) const {
  return kOutputModes[static_cast<size_t>(std::clamp(mode, 0, 2 * kOutputModesPerUse - 1) % kOutputModesPerUse)];
}

std::vector<int> CCOutputPatchGrid::BuildPorts(const ModeRule& rule) const {
  const auto list = OutputPortList();
  std::vector<int> ports;
  const int count = std::max(0, list->count - rule.portsLess);
  for (int i = 0; i < count; ++i) {
    const int port = list->ports[static_cast<size_t>(i)];
    if (port < OUTPUT_PORT_COUNT) ports.push_back(port);
  }
  return ports;
}

bool CCOutputPatchGrid::IsMarked(int channel, int port) const {
  const int word = Word(PATCH_OUTPUT_PORTS + 2 * port);
  return word != PORT_NONE && word - FirstSourceId() == channel;
}

void CCOutputPatchGrid::WriteEdit(int channel, int port, bool set) const {
  SetPatchWordChecked(PATCH_OUTPUT_PORTS + 2 * port, set ? FirstSourceId() + channel : PORT_NONE);
}

void CCOutputPatchGrid::PortName(int port, char* text) const {
  int unassigned = 0;
  if (const CSystemData* sd = CSystemData::Instance()) sd->GetOutputPortName(port, text, &unassigned);
}

int CCOutputPatchGrid::PortNumber(int port) const {
  return NumberInGroup(port, {kOutputGeqSendFirst, PORT_EFFECT_INPUT_FIRST}, OUTPUT_UNIT_PORTS);
}

bool CCOutputPatchGrid::WouldSteal(int channel, int port) const {
  // A port has one source: patching it takes it from whatever feeds it now.
  const int word = Word(PATCH_OUTPUT_PORTS + 2 * port);
  return word != PORT_NONE && word != FirstSourceId() + channel;
}

void CCOutputPatchGrid::UpdateRowLabel(int row) {
  if (row < 0 || row >= Rows()) return;
  char text[12] = "";
  if (FirstRow() + row < RowCount()) std::snprintf(text, sizeof text, "%d", FirstRow() + row + 1);
  m_aRowLabels[static_cast<size_t>(row)].SetText(text);
}

void CCOutputPatchGrid::UpdatePortColumn(int port) {
  const int c = ColumnOfPort(port);
  if (c < 0) return;
  for (int r = 0; r < Rows(); ++r) RefreshCell(c, r);
}
