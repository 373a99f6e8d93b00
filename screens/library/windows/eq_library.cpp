/*
 * Drives the input and output EQ library windows from one shared class, whose side record supplies
 * the control ids, the band count and the place of the bands in the edit buffer. The edit buffer
 * is the shared state: LoadDefault or ReadCurrentData fills it, ShowPreview puts it on the
 * controls and the graph, and OnControl writes a changed control back into its byte and marks the
 * entry edited. RecallEditBuffer sends a checked copy of the record to the selected channel. The
 * input subclass adds the HPF controls through the side hooks; both subclasses supply the
 * channel's current data and a cursor table. CreatePreview has to run before the others touch the
 * controls.
 */
#include "screens/library/windows/eq_library.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/accessors/eq_accessors.h"
#include "data/checks/record_checks.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/library/windows/library_focus_table.h"

namespace {

constexpr ui::Size kEqLibSize{642, 438};
constexpr int kEqLibGroupFill = 2;
constexpr ui::Rect kEqLibBandButton{5, 18, 74, 35};
constexpr int kEqLibBandPitch = 20;
constexpr ui::Point kEqLibCrossoverAt{36, 176};
constexpr ui::Point kEqLibEditorAt{250, 176};
constexpr ui::Point kEqLibHpfAt{101, 258};
// The output window uses 2054 for its band group, so shared code tests for the input side before
// it compares an id with this one.
constexpr ui::UINT kInEqLibHpfId = 2054;

// The input's bands start at byte 3, after the three HPF bytes; the output has no such head and
// starts at 0. Button ids begin one past their group's id: group 2066 gives the four input bands
// 2067-2070.
constexpr EqLibrarySide kInputEqSide{true,  4,    3,   2091, {71, 52, 354, 164}, EQG_INPUT_MEDIUM, 2061, 2066,
                                     {166, 176, 245, 278}, 2071, EQB_IN_SINGLE};
constexpr EqLibrarySide kOutputEqSide{false, 6,    0,   2081, {81, 52, 364, 164}, EQG_OUTPUT_MEDIUM, 2049, 2054,
                                      {166, 176, 245, 318}, 2061, EQB_OUT_SINGLE};
constexpr LibraryWindowLayout kInputEqLayout{"INPUT EQ LIBRARY", "INPUT EQ LIBRARY", 2081, LIBRARY_KIND_INPUT_EQ,
                                             kEqLibSize, {387, 29}};
constexpr LibraryWindowLayout kOutputEqLayout{"OUTPUT EQ LIBRARY", "OUTPUT EQ LIBRARY", 2071, LIBRARY_KIND_OUTPUT_EQ,
                                              kEqLibSize, {399, 29}};

// Band 0 is the highest band. These names and the empty frequencies below share that index, so
// their order and length have to follow the side's band count.
constexpr const char* kInputBandNames[] = {"HIGH", "HIGH MID", "LOW MID", "LOW"};
constexpr const char* kOutputBandNames[] = {"HIGH", "HIGH MID", "MID", "LOW MID", "LOW", "SUB LOW"};
// An empty entry: flat bands at these frequency indices, Q 23; the input's HPF off at 28.
constexpr uint8_t kInputEmptyFreqs[] = {108, 88, 68, 36};
constexpr uint8_t kOutputEmptyFreqs[] = {112, 92, 72, 48, 28, 16};
constexpr uint8_t kEqEmptyQ = 23;
constexpr uint8_t kInputHpfEmptyFreq = 28;

// Band bytes and flag bits.
constexpr int kEqBandQ = 0, kEqBandFreq = 1, kEqBandGain = 2, kEqBandFlags = 3;
// Layout of the flags byte: bits 0-2 type, 3-4 filter slope, 5 bypass, 6-7 crossover gain. For
// example 0x4B holds type 3, slope 1, no bypass and crossover choice 1. The crossover bits are
// read and written in band 0 alone.
constexpr uint8_t kEqTypeMask = 0x07;
constexpr int kEqSlopeShift = 3;
constexpr uint8_t kEqSlopeMask = 0x18;
constexpr uint8_t kEqBypassBit = 0x20;
constexpr int kEqCrossoverShift = 6;
constexpr uint8_t kEqCrossoverMask = 0xC0;
constexpr int kEqTypePeaking = 0, kEqTypeShelving = 1, kEqTypeLastShelving = 2, kEqTypeLowFilter = 3, kEqTypeHighFilter = 4;
// The frequency byte is the knob position plus 4, so knob 0 stores 4. Gain is a signed byte
// centred on knob position 36: knob 30 stores -6, which is byte 250.
constexpr int kEqFreqOffset = 4, kEqFreqMin = 4, kEqFreqMax = 124, kEqQMax = 40, kEqGainZero = 36;
// Input edit buffer head: HPF on, frequency, slope.
constexpr int kInEqHpfOn = 0, kInEqHpfFreq = 1, kInEqHpfSlope = 2;

// RECALL: the second-console copy code, the library event base, event 292's kind and flags.
struct EqRecallRule {
  uint8_t copyCode;
  int eventBase;
  int opKind;
  int opFlags;
};
constexpr EqRecallRule kInputEqRecall{4, 1536, 6, 0};
constexpr EqRecallRule kOutputEqRecall{5, 1792, 7, 2};

// Cursor moves (Up, Down, Right, Left; 0 none), panel controls included for their leave codes.
constexpr LibraryFocusRow kInputEqFocus[] = {
    {2062, {0, 2064, 2063, 0}},       {2063, {0, 2065, 2067, 2062}},    {2064, {2062, 2055, 2065, 0}},
    {2065, {2063, 2055, 2069, 2064}}, {2055, {2065, 2056, 2070, 0}},    {2056, {2055, 2059, 2070, 0}},
    {2057, {2058, 0, 2070, 0}},       {2058, {2059, 2057, 2070, 0}},    {2059, {2056, 2058, 2070, 0}},
    {2067, {0, 2068, 2072, 2063}},    {2068, {2067, 2069, 2072, 2063}}, {2069, {2068, 2070, 2072, 2065}},
    {2070, {2069, 2055, 2072, 2055}}, {2072, {2075, 2073, 2074, 2067}}, {2073, {2072, 0, 2085, 2070}},
    {2074, {2075, 2073, 2083, 2072}}, {2076, {0, 2074, 2083, 2075}},    {2075, {0, 2074, 2076, 2072}},
    {2083, {0, 2085, 2084, 2074}},    {2084, {0, 2085, 0, 2083}},       {2085, {2083, 2087, 2086, 2073}},
    {2087, {2085, 2090, 2089, 2073}}, {2086, {2083, 2088, 0, 2085}},    {2088, {2086, 2089, 0, 2087}},
    {2089, {2088, 2090, 0, 2087}},    {2090, {2087, 0, 0, 2087}},
};
constexpr LibraryFocusRow kOutputEqFocus[] = {
    {2050, {0, 2052, 2051, 0}},       {2051, {0, 2053, 2055, 2050}},    {2052, {2050, 0, 2053, 0}},
    {2053, {2051, 0, 2057, 2052}},    {2055, {0, 2056, 2062, 2051}},    {2056, {2055, 2057, 2062, 2051}},
    {2057, {2056, 2058, 2062, 2053}}, {2058, {2057, 2059, 2062, 2053}}, {2059, {2058, 2060, 2062, 2053}},
    {2060, {2059, 2067, 2063, 2053}}, {2062, {2065, 2063, 2064, 2055}}, {2063, {2062, 2067, 2075, 2060}},
    {2067, {2063, 0, 2077, 2060}},    {2064, {2065, 2063, 2073, 2062}}, {2065, {0, 2064, 2066, 2062}},
    {2066, {0, 2064, 2073, 2065}},    {2073, {0, 2075, 2074, 2064}},    {2074, {0, 2075, 0, 2073}},
    {2075, {2073, 2077, 2076, 2063}}, {2077, {2075, 2080, 2079, 2063}}, {2076, {2073, 2078, 0, 2075}},
    {2078, {2076, 2079, 0, 2077}},    {2079, {2078, 2080, 0, 2077}},    {2080, {2077, 0, 0, 2077}},
};

CSystemData* EqLibData() { return CSystemData::Instance(); }

}  // namespace

// ---- The shared window ---------------------------------------------------------------------------

CPEqLibrary::CPEqLibrary(const LibraryWindowLayout& layout, const EqLibrarySide& side)
    : CPLibraryWindow(layout), m_Side(side) {}

CPEqLibrary::~CPEqLibrary() { Destroy(); }

// The selected channel of this window's side, taken as it stands with no range check. Without
// system data it gives 0, which looks like the first channel, so callers test the data pointer and
// the upper limit themselves.
int CPEqLibrary::Channel() const {
  CSystemData* sd = EqLibData();
  return sd ? sd->GetConsoleSetupByte(m_Side.input ? CS_SELECTED_INPUT : CS_SELECTED_OUTPUT, 0) : 0;
}

// Builds the preview's controls over the edit buffer. The graph receives addresses inside the
// buffer and is later redrawn with no data passed, so the buffer has to have its full size before
// this runs and its storage must not move afterwards.
void CPEqLibrary::CreatePreview() {
  uint8_t* buffer = EditBuffer().data();
  if (m_Side.input) {
    EqHpfRefs hpf{buffer + kInEqHpfOn, 0, buffer + kInEqHpfSlope, 0, buffer + kInEqHpfFreq};
    m_Graph.Create(m_Side.graphRect, this, buffer + m_Side.bandsAt, hpf, m_Side.graphKind, m_Side.graphId);
  } else {
    m_Graph.CreateKind5(m_Side.graphRect, this, buffer + m_Side.bandsAt, m_Side.graphKind, m_Side.graphId);
  }
  m_Crossover.Create(kEqLibCrossoverAt, this, m_Side.crossoverId);
  const ui::Rect& g = m_Side.bandGroupRect;
  m_grpBands.Create("PARAMETER", ui::Rect::FromSize(g.left, g.top, g.Width(), g.Height()), this, m_Side.bandGroupId,
                    kEqLibGroupFill);
  // Each button sits 20 below the one before: band 3 spans 78 to 95 inside the group.
  for (int b = 0; b < m_Side.bands; ++b) {
    ui::Rect at = kEqLibBandButton;
    at.top += kEqLibBandPitch * b;
    at.bottom += kEqLibBandPitch * b;
    // The id is the group id plus 1 plus the band, which OnControl reverses to find the band.
    // WS_GROUP on the first button alone makes the bands one radio group.
    m_aBandButtons[static_cast<size_t>(b)].Create(m_Side.input ? kInputBandNames[b] : kOutputBandNames[b],
                                                  ui::WS_VISIBLE | (b == 0 ? WS_GROUP : 0u), at, &m_grpBands,
                                                  m_Side.bandGroupId + 1 + static_cast<ui::UINT>(b), BUTTON_RADIO, true, 0, 0);
  }
  m_Editor.Create(kEqLibEditorAt, this, m_Side.editorId, m_Side.editorForm);
  CreateSidePreview();
  // The band number and its radio button are set together because ShowBand does not touch the band
  // buttons.
  m_nBand = 0;
  m_aBandButtons[0].SetState(1, false);
}

// Clears the buffer in place, keeping the storage the graph points into. Zero already means
// peaking, no bypass, crossover choice 0, gain 0 and HPF off, so just Q and the frequencies need
// values of their own.
void CPEqLibrary::LoadDefault() {
  std::vector<uint8_t>& buffer = EditBuffer();
  std::fill(buffer.begin(), buffer.end(), 0);
  for (int b = 0; b < m_Side.bands; ++b) {
    Band(b)[kEqBandQ] = kEqEmptyQ;
    Band(b)[kEqBandFreq] = m_Side.input ? kInputEmptyFreqs[b] : kOutputEmptyFreqs[b];
  }
  if (m_Side.input) buffer[kInEqHpfFreq] = kInputHpfEmptyFreq;
}

// Type 3 counts as a filter on both sides, type 4 on the output side alone. An input band that
// carries type 4 is therefore neither filter nor shelving and shows as peaking.
bool CPEqLibrary::IsFilter(int b) {
  const int type = Band(b)[kEqBandFlags] & kEqTypeMask;
  return CanBeFilter(b) && (type == kEqTypeLowFilter || (!m_Side.input && type == kEqTypeHighFilter));
}

// The selected band in the editor. Bytes from a file that lie outside their ranges, and band
// types 5-7, show clamped (as peaking).
void CPEqLibrary::ShowBand() {
  // Clamping applies to the displayed values; the buffer keeps its bytes until a control writes
  // them. A stored Q of 55 shows as 40 and stays 55.
  const int b = m_nBand;
  uint8_t* band = Band(b);
  const int type = band[kEqBandFlags] & kEqTypeMask;
  const bool filter = IsFilter(b);
  const bool shelving = type == kEqTypeShelving || type == kEqTypeLastShelving;
  const bool outer = b == 0 || b == m_Side.bands - 1;
  // The two sides use separate number ranges, both counted down from the highest band: input bands
  // 0-3 become 3-0, output bands 0-5 become 10-5.
  m_Editor.ShowBandType(m_Side.input ? 3 - b : 10 - b);
  // A shelving type found on a middle band is not shown as shelving, since just the first and last
  // bands offer it.
  m_Editor.SetShelving(outer && shelving && !filter);
  m_Editor.SetFilterType(filter);
  // The Q knob has two meanings: a filter band shows the slope from its flags, other bands show
  // the Q byte. Flags 0x13 are type 3 with slope 2, so such a filter shows 2.
  const int q = filter ? (band[kEqBandFlags] & kEqSlopeMask) >> kEqSlopeShift : std::min<int>(band[kEqBandQ], kEqQMax);
  // The one editor shows every band: a band that is no filter is shown as band 0 without its
  // filter, which gives the Q knob its Q face back after a filter band's slope face.
  const int shownAs = filter ? b : 0;
  if (m_Side.input) m_Editor.ShowQ(shownAs, q, filter);
  else m_Editor.ShowQOut(shownAs, q, filter);
  if (!m_Side.input) m_Editor.SetBypass((band[kEqBandFlags] & kEqBypassBit) != 0);
  m_Editor.ShowFreq(std::clamp<int>(band[kEqBandFreq], kEqFreqMin, kEqFreqMax));
  // The cast restores the sign before clamping. Byte 250 has to be read as -6; unsigned, it would
  // clamp to +36.
  m_Editor.ShowGain(std::clamp<int>(static_cast<int8_t>(band[kEqBandGain]), -kEqGainZero, kEqGainZero));
  m_Graph.SetActiveBand(b);
  m_Graph.Redraw();
}

// The crossover choice comes from band 0 whichever band is selected. ShowBand goes last because it
// also redraws the graph.
void CPEqLibrary::ShowPreview() {
  ShowSidePreview();
  m_Crossover.ShowChoice((Band(0)[kEqBandFlags] & kEqCrossoverMask) >> kEqCrossoverShift);
  ShowBand();
}

void CPEqLibrary::RecallEditBuffer() {
  CSystemData* sd = EqLibData();
  const int channel = Channel();
  // A channel byte out of range names no channel: nothing is sent.
  if (!sd || channel < 0 || channel >= (m_Side.input ? INPUT_CHANNELS : OUTPUT_CHANNELS)) return;
  const EqRecallRule& rule = m_Side.input ? kInputEqRecall : kOutputEqRecall;
  const bool preview = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) != 0;
  // The record is a vector of its own, so anything the check changes in it leaves the edit buffer
  // and the preview alone. The check has to precede both sends below, which use the same bytes.
  std::vector<uint8_t> record = RecallRecord();
  // An entry from a file goes out only within the ranges the console takes.
  if (m_Side.input) CheckInputEqData(record.data(), Panel().GetCurrentNumber(), nullptr);
  else CheckOutputEqData(record.data(), Panel().GetCurrentNumber(), nullptr);
  SendRecordCopy(rule.copyCode, channel, record, preview);
  if (m_Side.input) sd->SendInputLibraryEvent(rule.eventBase, channel, record.data(), static_cast<int>(record.size()));
  else sd->SendOutputLibraryEvent(rule.eventBase, channel, record.data(), static_cast<int>(record.size()));
  // In preview mode the record has gone out by now, but the closing channel event is left out.
  if (preview) return;
  // Bit 4 of the first gate byte is the gate type, so 0x10 gives 1; the output side passes 0. The
  // compressor type is the two bits 4-5 of its first byte: 0x25 gives 2.
  const int gateType = m_Side.input ? (sd->GetSceneByte(InputGateParamAddress(channel, 0)) >> 4) & 1 : 0;
  const int compType = (sd->GetSceneByte(m_Side.input ? InputCompParamAddress(channel, 0) : OutputCompParamAddress(channel, 0)) >> 4) & 3;
  sd->SendChannelLibraryEvent(rule.opKind, rule.opFlags, channel, gateType, compType);
}

// The HPF and the crossover gain show their own change and leave the band editor and the
// graph's highlight alone: the graph marks the HPF while its controls are edited.
void CPEqLibrary::MarkOutsideBandEdited() {
  MarkEdited(false);
  m_Graph.Redraw();
}

// Ids are tried in order: the side's own controls, the band buttons, the crossover choices, then
// the editor's controls for the selected band. An id that matches none of them returns without
// marking the entry edited.
void CPEqLibrary::OnControl(ui::UINT id, int value) {
  if (OnSideControl(id, value)) {
    MarkOutsideBandEdited();
    return;
  }
  if (id > m_Side.bandGroupId && id <= m_Side.bandGroupId + static_cast<ui::UINT>(m_Side.bands)) {
    // Choosing a band changes what the editor shows and not the entry, so nothing is marked
    // edited. In the input window id 2068 gives 2068 - 2066 - 1 = 1, HIGH MID.
    m_nBand = static_cast<int>(id - m_Side.bandGroupId - 1);
    ShowBand();
    RestartIdle();
    return;
  }
  uint8_t* band = Band(m_nBand);
  uint8_t& flags = band[kEqBandFlags];
  // Replaces the type bits and keeps slope, bypass and crossover, which share the byte.
  const auto setType = [&](int type) { flags = static_cast<uint8_t>((flags & ~kEqTypeMask) | type); };
  if (id > m_Side.crossoverId && id <= m_Side.crossoverId + CROSSOVER_CHOICES) {
    // The choice goes into band 0 even while another band is in the editor. Input id 2064 is
    // choice 2: flags 0x03 become 0x83, and the band's type survives.
    uint8_t& first = Band(0)[kEqBandFlags];
    first = static_cast<uint8_t>((first & ~kEqCrossoverMask) | ((id - m_Side.crossoverId - 1) << kEqCrossoverShift));
    m_Crossover.ShowChoice((first & kEqCrossoverMask) >> kEqCrossoverShift);
    MarkOutsideBandEdited();
    return;
  } else if (id == m_Side.editorId + EQB_SHELF_BUTTON) {
    // The last band has a shelving type of its own, 2, where the other end uses 1. As the type is
    // a single field, turning shelving on replaces a filter, and turning it off leaves peaking.
    setType(value ? (m_nBand == m_Side.bands - 1 ? kEqTypeLastShelving : kEqTypeShelving) : kEqTypePeaking);
  } else if (id == m_Side.editorId + EQB_FILTER_BUTTON) {
    setType(value ? (m_nBand == 0 ? kEqTypeLowFilter : kEqTypeHighFilter) : kEqTypePeaking);
  } else if (id == m_Side.editorId + EQB_BYPASS_BUTTON) {
    flags = static_cast<uint8_t>(value ? flags | kEqBypassBit : flags & ~kEqBypassBit);
  } else if (id == m_Side.editorId + EQB_Q_KNOB) {
    // While the band is a filter the knob writes the slope bits, so position 2 stores 0x10, and
    // the mask keeps a larger value out of the bypass bit. The Q byte is not touched, so the
    // former Q returns when the filter is switched off.
    if (IsFilter(m_nBand)) flags = static_cast<uint8_t>((flags & ~kEqSlopeMask) | ((value << kEqSlopeShift) & kEqSlopeMask));
    else band[kEqBandQ] = static_cast<uint8_t>(value);
  } else if (id == m_Side.editorId + EQB_F_KNOB) {
    band[kEqBandFreq] = static_cast<uint8_t>(value + kEqFreqOffset);
  } else if (id == m_Side.editorId + EQB_G_KNOB) {
    band[kEqBandGain] = static_cast<uint8_t>(value - kEqGainZero);
  } else {
    return;
  }
  MarkEdited();
}

// ---- Keys and the data wheel --------------------------------------------------------------------

bool CPEqLibrary::Usable(ui::UINT id) {
  // A control has to exist, be visible and be enabled as a window. The three editor buttons also
  // carry an enabled state of their own, which the window state does not cover, so they are asked
  // separately.
  ui::Window* w = FindDescendant(id);
  if (!w || !w->IsWindowVisible() || !w->IsWindowEnabled()) return false;
  if (id == m_Side.editorId + EQB_SHELF_BUTTON) return m_Editor.ShelvingButton().IsEnabled();
  if (id == m_Side.editorId + EQB_FILTER_BUTTON) return m_Editor.FilterButton().IsEnabled();
  if (id == m_Side.editorId + EQB_BYPASS_BUTTON) return m_Editor.BypassButton().IsEnabled();
  return true;
}

// The table's candidate, a stand-in when it cannot take the focus, or the walk on from it.
int CPEqLibrary::FocusFromPanel(int leaveCode) {
  // The subtraction turns a leave code into a key number, which works while the leave codes follow
  // the keys' order Up, Down, Right, Left. WalkFocus answers 0 for no move, the panel expects -1.
  const ui::UINT next = WalkFocus(GetSkinHost().GetFocusId(), leaveCode - LIBRARY_LEAVE_UP);
  return next ? static_cast<int>(next) : -1;
}

// From `from` along the table in the key's direction to the first control that can take the
// focus, or a stand-in for one that cannot; 0: the focus stays.
ui::UINT CPEqLibrary::WalkFocus(ui::UINT from, int key) {
  const ui::UINT q = m_Side.editorId + EQB_Q_KNOB, g = m_Side.editorId + EQB_G_KNOB;
  const ui::UINT shelf = m_Side.editorId + EQB_SHELF_BUTTON, filter = m_Side.editorId + EQB_FILTER_BUTTON;
  const bool vertical = key == static_cast<int>(KEY_UP) || key == static_cast<int>(KEY_DOWN);
  ui::UINT at = from;
  // The limit of eight steps ends the walk even if a table should lead round in a circle.
  for (int step = 0; step < 8; ++step) {
    const ui::UINT candidate = FocusMove(at, key);
    if (!candidate) return 0;
    if (Usable(candidate)) return candidate;
    ui::UINT stand = 0;
    if (vertical && candidate == q) stand = g;
    else if (vertical && candidate == g) stand = q;
    else if (key == static_cast<int>(KEY_UP) && candidate == filter) stand = Usable(shelf) ? shelf : 0;
    else if (key == static_cast<int>(KEY_UP) && candidate == shelf) return 0;
    else if (key == static_cast<int>(KEY_LEFT) && candidate == g) stand = Usable(filter) ? filter : shelf;
    else if (key == static_cast<int>(KEY_RIGHT) && candidate == g) stand = Usable(shelf) ? shelf : filter;
    if (stand && Usable(stand)) return stand;
    // With neither type button usable, Up stops here; otherwise the walk would go on from the
    // filter button's own row in the table.
    if (key == static_cast<int>(KEY_UP) && candidate == filter) return 0;
    at = candidate;
  }
  return 0;
}

void CPEqLibrary::OnPreviewKey(ui::UINT focus, int key, bool) {
  if (key == static_cast<int>(KEY_ENTER)) {
    const ui::UINT shelf = m_Side.editorId + EQB_SHELF_BUTTON, filter = m_Side.editorId + EQB_FILTER_BUTTON;
    if (ui::Window* w = FindDescendant(focus)) {
      if (auto* button = dynamic_cast<CCButton*>(w)) {
        // Enter flips these on/off buttons. Other buttons are choices within a group and are set
        // to 1, so a second Enter keeps the choice. A focused knob is no button, and Enter leaves
        // it as it is.
        const bool toggle = focus == shelf || focus == filter || focus == m_Side.editorId + EQB_BYPASS_BUTTON ||
                            (m_Side.input && focus == kInEqLibHpfId + HPF_ON_OFFSET);
        button->SetState(toggle ? !button->GetState() : 1, true);
      }
    }
    return;
  }
  if (const ui::UINT next = WalkFocus(focus, key)) FocusTo(next);
}

void CPEqLibrary::OnPreviewJog(ui::UINT focus, int steps, bool) {
  // The wheel turns knobs only; with the focus on a button it does nothing.
  const bool knob = focus == m_Side.editorId + EQB_Q_KNOB || focus == m_Side.editorId + EQB_F_KNOB ||
                    focus == m_Side.editorId + EQB_G_KNOB || (m_Side.input && focus == kInEqLibHpfId + HPF_KNOB_OFFSET);
  if (!knob) return;
  if (auto* k = dynamic_cast<CCKnob*>(FindDescendant(focus))) k->StepNow(steps, false);
}

ui::LRESULT CPEqLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const auto id = static_cast<ui::UINT>(wParam);
  switch (msg) {
    case WMU_CONTROL_CLICKED:
      // The list panel's own buttons are left to the base class; other clicks are taken as preview
      // controls and end here, matched or not.
      if (IsPanelControl(id)) break;
      OnControl(id, static_cast<int>(lParam));
      return 0;
    case WMU_VALUE_CHANGED: OnControl(id, static_cast<int>(lParam)); return 0;
    default: break;
  }
  return CPLibraryWindow::WindowProc(msg, wParam, lParam);
}

// ---- Input ----------------------------------------------------------------------------------------

CPInputEqLibrary::CPInputEqLibrary(ui::Window* owner) : CPEqLibrary(kInputEqLayout, kInputEqSide) {
  // Open is called here and not in CPEqLibrary's constructor, because during base construction
  // virtual calls would not reach this class's overrides. Run is entered only when Open succeeds.
  if (Open(owner)) Run();
}
// Destroy runs here while this class's overrides are still in force; in a base destructor virtual
// calls no longer reach them. ~CPEqLibrary calls it once more, so it has to bear repeated calls.
CPInputEqLibrary::~CPInputEqLibrary() { Destroy(); }

void CPInputEqLibrary::CreateSidePreview() { m_Hpf.Create(kEqLibHpfAt, this, kInEqLibHpfId); }

void CPInputEqLibrary::ShowSidePreview() {
  const std::vector<uint8_t>& buffer = EditBuffer();
  m_Hpf.SetOn(buffer[kInEqHpfOn] != 0);
  // A slope byte past the last choice shows as the last one; the byte itself stays unchanged.
  m_Hpf.ShowSlope(std::min<int>(buffer[kInEqHpfSlope], HPF_SLOPES - 1));
  m_Hpf.ShowFreq(buffer[kInEqHpfFreq]);
}

// Writes an HPF control into the buffer head and shows it at once. True claims the id, which makes
// OnControl mark the entry edited and stop; false passes the id on to the band controls.
bool CPInputEqLibrary::OnSideControl(ui::UINT id, int value) {
  std::vector<uint8_t>& buffer = EditBuffer();
  if (id == kInEqLibHpfId + HPF_ON_OFFSET) {
    buffer[kInEqHpfOn] = value ? 1 : 0;
    m_Hpf.SetOn(value != 0);
  } else if (id >= kInEqLibHpfId + HPF_SLOPE_OFFSET && id < kInEqLibHpfId + HPF_SLOPE_OFFSET + HPF_SLOPES) {
    buffer[kInEqHpfSlope] = static_cast<uint8_t>(id - kInEqLibHpfId - HPF_SLOPE_OFFSET);
    m_Hpf.ShowSlope(buffer[kInEqHpfSlope]);
  } else if (id == kInEqLibHpfId + HPF_KNOB_OFFSET) {
    buffer[kInEqHpfFreq] = static_cast<uint8_t>(value + kEqFreqOffset);
    m_Hpf.ShowFreq(buffer[kInEqHpfFreq]);
  } else {
    return false;
  }
  return true;
}

// The bands and the HPF, never the EQ switch or the attenuator.
void CPInputEqLibrary::ReadCurrentData() {
  CSystemData* sd = EqLibData();
  const int channel = Channel();
  if (!sd || channel >= INPUT_CHANNELS) return;
  std::vector<uint8_t>& buffer = EditBuffer();
  // Four bands of four bytes land in bytes 3-18. The three HPF values come from separate accessors
  // and fill the head. Without system data, or with a channel past the last, the buffer keeps what
  // it held.
  sd->GetSceneStr(InputEqParamAddress(channel, 0, 0), buffer.data() + m_Side.bandsAt, 4 * m_Side.bands);
  buffer[kInEqHpfOn] = static_cast<uint8_t>(GetInputHpfOn(channel) ? 1 : 0);
  buffer[kInEqHpfFreq] = static_cast<uint8_t>(GetInputHpfFreq(channel));
  buffer[kInEqHpfSlope] = static_cast<uint8_t>(GetInputChannelHpfSlope(channel));
}

ui::UINT CPInputEqLibrary::FocusMove(ui::UINT focus, int key) const { return LibraryFocusMove(kInputEqFocus, focus, key); }

ui::LRESULT CPInputEqLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == WMU_CONTROL_FOCUS) {
    // The graph marks what the focused control edits: the HPF or the band in the editor.
    const auto id = static_cast<ui::UINT>(wParam);
    // The graph takes the number after the last band, 4 here, as the HPF's. Focus on a control
    // outside the HPF and the editor leaves the current highlight standing.
    if (id >= kInEqLibHpfId && id < kInEqLibHpfId + HPF_SLOPE_OFFSET + HPF_SLOPES) Graph().SetActiveBand(m_Side.bands);
    else if (id >= m_Side.editorId && id <= m_Side.editorId + EQB_BYPASS_BUTTON) Graph().SetActiveBand(SelectedBand());
    else return 0;
    Graph().Redraw();
    return 0;
  }
  return CPEqLibrary::WindowProc(msg, wParam, lParam);
}

// ---- Output ---------------------------------------------------------------------------------------

CPOutputEqLibrary::CPOutputEqLibrary(ui::Window* owner) : CPEqLibrary(kOutputEqLayout, kOutputEqSide) {
  if (Open(owner)) Run();
}
CPOutputEqLibrary::~CPOutputEqLibrary() { Destroy(); }

void CPOutputEqLibrary::ReadCurrentData() {
  CSystemData* sd = EqLibData();
  const int channel = Channel();
  // The output entry has no head, so its six bands, 24 bytes, go to the very start of the buffer.
  if (sd && channel < OUTPUT_CHANNELS)
    sd->GetSceneStr(OutputEqParamAddress(channel, 0, 0), EditBuffer().data(), 4 * m_Side.bands);
}

ui::UINT CPOutputEqLibrary::FocusMove(ui::UINT focus, int key) const { return LibraryFocusMove(kOutputEqFocus, focus, key); }
