/*
 * Keeps the preview of a GEQ entry in step with one byte buffer of band gains, a flag byte and
 * notch pairs. WindowProc sorts control messages into OnControlClicked, OnFaderChanged and
 * OnKnobChanged, which change the buffer and refresh what depends on it. In the other direction
 * ShowPreview repaints from the buffer through ShowRange, ShowNotch and ApplyLimit. The shown band
 * range, notch and LIMIT range live in m_nRange, m_nNotch and m_nLimit, and they decide which byte
 * an edit reaches and how far it may go. ReadCurrentData fills the buffer from the selected GEQ,
 * and RecallEditBuffer sends the entry there.
 */
#include "screens/library/windows/geq_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/records/library_layout.h"
#include "data/accessors/geq_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "screens/library/windows/library_focus_table.h"

namespace {

constexpr LibraryWindowLayout kGeqLibraryLayout{"GEQ LIBRARY", "GEQ LIBRARY", GEQ_LIBRARY_BASE_ID, LIBRARY_KIND_GEQ,
                                                {642, 438}, {399, 29}};

// Where the preview stands (left, top, right, bottom; the group children relative to their group).
constexpr ui::Point kGeqLibGraphAt{28, 38};
constexpr ui::Rect kGeqLibFaderGroup{30, 158, 295, 299};
constexpr ui::Rect kGeqLibFreqScale{20, 0, 611, 25};
constexpr ui::Rect kGeqLibDbScale{5, 24, 21, 119};
constexpr ui::Point kGeqLibFaderAt{23, 24};
// Fader i stands at x = 23 + 19 * i inside its group, so the last of the twelve, i = 11, is at 232
// in a group 265 wide.
constexpr int kGeqLibFaderPitch = 19;
constexpr ui::Rect kGeqLibRangeGroup{304, 183, 392, 244};
constexpr ui::Rect kGeqLibRangeButton{3, 5, 85, 21};
constexpr ui::Rect kGeqLibLimitGroup{313, 308, 382, 403};
constexpr ui::Point kGeqLibLimitAt{13, 0};
constexpr ui::Rect kGeqLibNotchGroup{30, 308, 105, 401};
constexpr ui::Rect kGeqLibNotchButton{5, 18, 70, 35};
constexpr int kGeqLibButtonPitch = 18;
constexpr ui::Point kGeqLibNotchAt{140, 316};
constexpr int kGeqLibGroupFill = 2;

// Band ranges: the button text, the first band shown and the frequency scale picture.
struct GeqBandRange {
  const char* text;
  int firstBand;
  int scaleBitmap;
};
// Twelve faders from each first band show bands 19 to 30, 10 to 21 and 0 to 11, so neighbouring
// ranges overlap. The highest index reached is 19 + 11 = 30, the last gain; a larger first band
// would make a fader show and edit the flag byte at 31.
constexpr GeqBandRange kGeqBandRanges[GEQ_LIBRARY_BAND_RANGES] = {
    {"1.60k-20.0k", 19, 259}, {"200-2.50k", 10, 257}, {"20.0-250", 0, 258}};
// The decibel scale picture of each LIMIT range.
constexpr int kGeqLibDbScales[GEQ_RANGES] = {235, 471, 472, 473};

// Flag byte: bit 0 GEQ on, bits 1-4 notch on, bits 5-6 the LIMIT range, bit 7 kept.
constexpr uint8_t kGeqOnBit = 0x01;
constexpr int kGeqNotchBitFirst = 1;
constexpr int kGeqLimitShift = 5;
// The two LIMIT bits from shift 5: 3 << 5 = 0x60. Shift and mask must change together.
constexpr uint8_t kGeqLimitMask = 0x60;
// An empty entry: notches at 50, 100, 200 and 400 Hz, Q 10.0, all off.
constexpr uint8_t kGeqEmptyNotchFreqs[GEQ_NOTCHES] = {40, 64, 88, 112};
constexpr uint8_t kGeqEmptyNotchQ = 2;
constexpr int kGeqNotchQMax = 42;

constexpr int kGeqRecordCopyCode = 12;   // the second console's copy of a recalled record

constexpr ui::UINT kGeqLibQ = GEQ_LIBRARY_NOTCH_ID + 1, kGeqLibF = GEQ_LIBRARY_NOTCH_ID + 2, kGeqLibOn = GEQ_LIBRARY_NOTCH_ID + 3;
constexpr ui::UINT kGeqLibLimit0 = GEQ_LIBRARY_LIMIT_ID + 1;
constexpr ui::UINT kGeqLibList = GEQ_LIBRARY_BASE_ID + LIBRARY_PANEL_LIST;
constexpr ui::UINT kGeqLibStore = GEQ_LIBRARY_BASE_ID + LIBRARY_PANEL_STORE;
constexpr ui::UINT GeqLibFader(int i) { return GEQ_LIBRARY_FADER_FIRST_ID + static_cast<ui::UINT>(i); }
constexpr ui::UINT GeqLibRange(int r) { return GEQ_LIBRARY_RANGE_FIRST_ID + static_cast<ui::UINT>(r); }
constexpr ui::UINT GeqLibNotch(int k) { return GEQ_LIBRARY_NOTCH_FIRST_ID + static_cast<ui::UINT>(k); }

// Cursor moves between the preview's buttons and knobs; the faders are computed.
constexpr LibraryFocusRow kGeqLibFocusTable[] = {
    {GeqLibRange(0), {0, GeqLibRange(1), kGeqLibList, GeqLibFader(11)}},
    {GeqLibRange(1), {GeqLibRange(0), GeqLibRange(2), kGeqLibList, GeqLibFader(11)}},
    {GeqLibRange(2), {GeqLibRange(1), kGeqLibLimit0, kGeqLibList, GeqLibFader(11)}},
    {kGeqLibLimit0, {GeqLibRange(2), kGeqLibLimit0 + 1, kGeqLibStore, kGeqLibF}},
    {kGeqLibLimit0 + 1, {kGeqLibLimit0, kGeqLibLimit0 + 2, kGeqLibStore, kGeqLibF}},
    {kGeqLibLimit0 + 2, {kGeqLibLimit0 + 1, kGeqLibLimit0 + 3, kGeqLibStore, kGeqLibF}},
    {kGeqLibLimit0 + 3, {kGeqLibLimit0 + 2, 0, kGeqLibStore, kGeqLibOn}},
    {GeqLibNotch(0), {GeqLibFader(0), GeqLibNotch(1), kGeqLibQ, 0}},
    {GeqLibNotch(1), {GeqLibNotch(0), GeqLibNotch(2), kGeqLibQ, 0}},
    {GeqLibNotch(2), {GeqLibNotch(1), GeqLibNotch(3), kGeqLibQ, 0}},
    {GeqLibNotch(3), {GeqLibNotch(2), 0, kGeqLibOn, 0}},
    {kGeqLibQ, {GeqLibFader(6), kGeqLibOn, kGeqLibF, GeqLibNotch(0)}},
    {kGeqLibF, {GeqLibFader(9), kGeqLibOn, kGeqLibLimit0, kGeqLibQ}},
    {kGeqLibOn, {kGeqLibQ, 0, kGeqLibLimit0 + 3, GeqLibNotch(3)}},
};

// The ids accepted by these four tests do not overlap: limits 2050 to 2053, band ranges 2054 to
// 2056, faders 2060 to 2071, notches 2073 to 2076. Callers may therefore test them in any order.
bool IsGeqLibFader(ui::UINT id) { return id >= GeqLibFader(0) && id <= GeqLibFader(GEQ_LIBRARY_FADERS - 1); }
bool IsGeqLibRange(ui::UINT id) { return id >= GeqLibRange(0) && id <= GeqLibRange(GEQ_LIBRARY_BAND_RANGES - 1); }
bool IsGeqLibNotch(ui::UINT id) { return id >= GeqLibNotch(0) && id <= GeqLibNotch(GEQ_NOTCHES - 1); }
bool IsGeqLibLimit(ui::UINT id) { return id >= kGeqLibLimit0 && id < kGeqLibLimit0 + GEQ_RANGES; }

// Gains are stored as signed bytes: 0xFF is -1 and 0xF4 is -12. Without this cast a small cut
// would read as a value near 255 and be clamped to the top of the range.
int GeqLibBand(uint8_t byte) { return static_cast<int8_t>(byte); }

}  // namespace

// Open and Run are called from this body because virtual calls reach the overrides below, such as
// CreatePreview, only once the base constructor has finished. When Open fails, Run is skipped.
CPGeqLibrary::CPGeqLibrary(ui::Window* owner) : CPLibraryWindow(kGeqLibraryLayout) {
  if (Open(owner)) Run();
}

// Destroy runs here while the controls are still alive and virtual calls still reach this class;
// in the base destructor neither would hold.
CPGeqLibrary::~CPGeqLibrary() { Destroy(); }

// An index outside the table is pulled to its nearest end: -1 gives band 19 and 7 gives band 0.
int CPGeqLibrary::FirstBandOf(int r) { return kGeqBandRanges[std::clamp(r, 0, GEQ_LIBRARY_BAND_RANGES - 1)].firstBand; }

void CPGeqLibrary::CreatePreview() {
  const auto sized = [](const ui::Rect& r) { return ui::Rect::FromSize(r.left, r.top, r.Width(), r.Height()); };
  // The graph gets two addresses inside the edit buffer, the gains and the notch pairs, and later
  // edits merely ask it to Redraw. Resizing the vector so that its storage moves would invalidate
  // both addresses.
  uint8_t* buffer = EditBuffer().data();
  m_Graph.CreateSized(kGeqLibGraphAt, this, buffer, buffer + GEQ_LIBRARY_NOTCHES_AT, EQG_GEQ_MEDIUM, GEQ_LIBRARY_GRAPH_ID);
  m_grpFaders.Create(nullptr, sized(kGeqLibFaderGroup), this, GEQ_LIBRARY_GROUP_ID, kGeqLibGroupFill);
  // Both scale pictures start at index 0 to match the initial m_nRange and m_nLimit; ShowRange and
  // ApplyLimit swap them later.
  m_lblFreqScale.Create("", kGeqLibFreqScale, &m_grpFaders, CONTROL_ID_NONE)->SetBitmap(kGeqBandRanges[0].scaleBitmap);
  m_lblDbScale.Create("", kGeqLibDbScale, &m_grpFaders, CONTROL_ID_NONE)->SetBitmap(kGeqLibDbScales[0]);
  // The ids run with the array index, which lets OnFaderChanged and OnPreviewJog find a fader by
  // subtracting GEQ_LIBRARY_FADER_FIRST_ID.
  for (int i = 0; i < GEQ_LIBRARY_FADERS; ++i)
    m_aFaders[static_cast<size_t>(i)].Create({kGeqLibFaderAt.x + kGeqLibFaderPitch * i, kGeqLibFaderAt.y}, &m_grpFaders,
                                             GeqLibFader(i), i % 2 == 1, 0);
  m_grpRange.Create(nullptr, sized(kGeqLibRangeGroup), this, GEQ_LIBRARY_GROUP_ID, kGeqLibGroupFill);
  // The first button alone carries WS_GROUP, which starts a new radio group. The tops fall at 5,
  // 23 and 41.
  for (int r = 0; r < GEQ_LIBRARY_BAND_RANGES; ++r) {
    ui::Rect at = kGeqLibRangeButton;
    at.top += kGeqLibButtonPitch * r;
    at.bottom += kGeqLibButtonPitch * r;
    m_aRangeButtons[static_cast<size_t>(r)].Create(kGeqBandRanges[r].text, ui::WS_VISIBLE | (r == 0 ? WS_GROUP : 0u), at,
                                                   &m_grpRange, GeqLibRange(r), BUTTON_RADIO, true, 0, 0);
  }
  m_grpLimit.Create(nullptr, sized(kGeqLibLimitGroup), this, GEQ_LIBRARY_GROUP_ID, kGeqLibGroupFill);
  m_Limit.Create(kGeqLibLimitAt, &m_grpLimit, GEQ_LIBRARY_LIMIT_ID);
  m_grpNotch.Create("NOTCH", sized(kGeqLibNotchGroup), this, GEQ_LIBRARY_NOTCH_GROUP_ID, kGeqLibGroupFill);
  for (int k = 0; k < GEQ_NOTCHES; ++k) {
    char text[12];
    std::snprintf(text, sizeof text, "NOTCH %d", k + 1);
    ui::Rect at = kGeqLibNotchButton;
    at.top += kGeqLibButtonPitch * k;
    at.bottom += kGeqLibButtonPitch * k;
    m_aNotchButtons[static_cast<size_t>(k)].Create(text, ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), at, &m_grpNotch,
                                                   GeqLibNotch(k), BUTTON_RADIO, true, 0, 0);
  }
  m_Notch.Create(kGeqLibNotchAt, this, GEQ_LIBRARY_NOTCH_ID);
  m_Notch.QKnob().SetMax(kGeqNotchQMax, false);
}

// An empty entry previews a flat GEQ with its notches spread over the low octaves.
void CPGeqLibrary::LoadDefault() {
  std::vector<uint8_t>& buffer = EditBuffer();
  // Zero suits the first 32 bytes: gains at 0, GEQ and notches off, LIMIT range 0. Just the notch
  // pairs need other values.
  std::fill(buffer.begin(), buffer.end(), 0);
  for (int k = 0; k < GEQ_NOTCHES; ++k) {
    NotchByte(k, 0) = kGeqEmptyNotchFreqs[k];
    NotchByte(k, 1) = kGeqEmptyNotchQ;
  }
}

// The band range and notch on show are kept when another entry is loaded. ShowRange must come
// before ApplyLimit, which refills the faders from m_nRange after clamping. ApplyLimit also ends
// in a graph redraw, so the path that skips it has to ask for its own.
void CPGeqLibrary::ShowPreview() {
  ShowRange(m_nRange);
  ShowNotch(m_nNotch);
  // A flag byte from a file whose range bits read 4 or more leaves the range as it was.
  const int l = Flags() >> kGeqLimitShift;
  // The shift leaves bits 5 to 7: a flag byte of 0x41 gives range 2, while 0x80 gives 4 and would
  // index past the tables.
  if (l < GEQ_RANGES) ApplyLimit(l);
  else m_Graph.Redraw();
}

// Changes the view and no buffer byte, which is why a click on a range button restarts the idle
// time instead of marking an edit. The index is not checked here and must be 0 to 2.
void CPGeqLibrary::ShowRange(int r) {
  m_nRange = r;
  m_aRangeButtons[static_cast<size_t>(r)].SetState(1, false);
  m_lblFreqScale.SetBitmap(kGeqBandRanges[r].scaleBitmap);
  m_lblFreqScale.Invalidate();
  const int first = kGeqBandRanges[r].firstBand;
  for (int i = 0; i < GEQ_LIBRARY_FADERS; ++i)
    m_aFaders[static_cast<size_t>(i)].SetValue(GeqLibBand(EditBuffer()[static_cast<size_t>(first + i)]));
}

void CPGeqLibrary::ShowNotch(int k) {
  m_nNotch = k;
  m_aNotchButtons[static_cast<size_t>(k)].SetState(1, false);
  // Bytes from a file may lie outside the knobs: a frequency below the first shows it, a Q past
  // the last shows the last.
  m_Notch.ShowFreq(std::max(NotchByte(k, 0) - GEQ_NOTCH_FREQ_OFFSET, 0));
  // The limit applies to the display; the stored byte keeps its value until the knob is moved.
  m_Notch.ShowQ(std::min<int>(NotchByte(k, 1), kGeqNotchQMax));
  // Notch k has flag bit 1 + k, so notch 2 is tested with bit 3, mask 0x08.
  m_Notch.SetOn(k, (Flags() >> (kGeqNotchBitFirst + k)) & 1);
}

// Clamps all 31 gains in the buffer, not just the twelve on show, and the loss is permanent: if a
// range ended at -6, a gain of -9 would become -6 and stay there after a return to a wider range.
// The flag byte is left to the caller, and l must be below GEQ_RANGES.
void CPGeqLibrary::ApplyLimit(int l) {
  m_nLimit = l;
  m_Limit.Choice(l).SetState(1, false);
  m_lblDbScale.SetBitmap(kGeqLibDbScales[l]);
  m_lblDbScale.Invalidate();
  const GeqFaderType& range = GeqFaderTypeTable[static_cast<size_t>(l)];
  for (int b = 0; b < GEQ_BANDS; ++b) {
    uint8_t& band = EditBuffer()[static_cast<size_t>(b)];
    band = static_cast<uint8_t>(std::clamp(GeqLibBand(band), range.min, range.max));
  }
  const int first = kGeqBandRanges[m_nRange].firstBand;
  // SetType goes first in the chain so that the value meets the new range and not the old one.
  for (int i = 0; i < GEQ_LIBRARY_FADERS; ++i)
    m_aFaders[static_cast<size_t>(i)].SetType(l)->SetValue(GeqLibBand(EditBuffer()[static_cast<size_t>(first + i)]));
  m_Graph.Redraw();
}

void CPGeqLibrary::ReadCurrentData() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int geq = sd->GetConsoleSetupByte(CS_SELECTED_GEQ, 0);
  // Two reads fill the buffer: 32 bytes of gains and flags, then 8 notch bytes placed behind them
  // at offset 32.
  sd->GetSceneStr(GeqBandAddress(geq, 0), EditBuffer().data(), GEQ_LIBRARY_NOTCHES_AT);
  sd->GetSceneStr(GeqParamAddress(geq, 0, 0), EditBuffer().data() + GEQ_LIBRARY_NOTCHES_AT, 2 * GEQ_NOTCHES);
}

void CPGeqLibrary::RecallEditBuffer() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const bool preview = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) != 0;
  const int geq = sd->GetConsoleSetupByte(CS_SELECTED_GEQ, 0);
  // The GEQ keeps its on state: a recall changes its settings, never whether it runs.
  Flags() = static_cast<uint8_t>((Flags() & ~kGeqOnBit) | (IsGeqOn(geq) ? kGeqOnBit : 0));
  // Taken after the on bit has been patched into the flag byte, since this record is what goes out
  // below.
  const std::vector<uint8_t> record = RecallRecord();
  SendRecordCopy(kGeqRecordCopyCode, geq, record, preview);
  sd->SendGeqLibraryEvent(geq, record.data());
  // Left out in preview; the record copy, which is told of the preview, and the library event are
  // sent either way.
  if (!preview) sd->SendGeqLibraryOp(0, geq);
}

// ---- Preview edits ------------------------------------------------------------------------------

void CPGeqLibrary::OnFaderChanged(ui::UINT id, int value) {
  const int i = static_cast<int>(id - GEQ_LIBRARY_FADER_FIRST_ID);
  const GeqFaderType& range = GeqFaderTypeTable[static_cast<size_t>(m_nLimit)];
  value = std::clamp(value, range.min, range.max);
  // The fader index counts from the first band of the shown range: fader 3 in range 1 edits band
  // 10 + 3 = 13.
  uint8_t& band = EditBuffer()[static_cast<size_t>(kGeqBandRanges[m_nRange].firstBand + i)];
  if (GeqLibBand(band) != value) {
    band = static_cast<uint8_t>(value);
    m_aFaders[static_cast<size_t>(i)].SetValue(value);
    m_Graph.Redraw();
  }
  MarkEdited();
}

void CPGeqLibrary::OnKnobChanged(ui::UINT id, int value) {
  const bool q = id == kGeqLibQ;
  uint8_t& byte = NotchByte(m_nNotch, q ? 1 : 0);
  // The frequency byte is stored above the knob position by GEQ_NOTCH_FREQ_OFFSET, the reverse of
  // the subtraction in ShowNotch; Q is stored as it is.
  const int stored = q ? value : value + GEQ_NOTCH_FREQ_OFFSET;
  if (byte != stored) {
    byte = static_cast<uint8_t>(stored);
    if (q) m_Notch.ShowQ(value);
    else m_Notch.ShowFreq(value);
    // A notch that is off skips the redraw. Its new value is already in the buffer when the ON
    // button later redraws the graph.
    if ((Flags() >> (kGeqNotchBitFirst + m_nNotch)) & 1) m_Graph.Redraw();
  }
  MarkEdited();
}

void CPGeqLibrary::OnControlClicked(ui::UINT id, int state) {
  if (IsGeqLibLimit(id)) {
    const int l = static_cast<int>(id - kGeqLibLimit0);
    // Replaces the two range bits and keeps the rest: 0x23 with choice 3 becomes 0x03 | 0x60 =
    // 0x63.
    Flags() = static_cast<uint8_t>((Flags() & ~kGeqLimitMask) | (l << kGeqLimitShift));
    ApplyLimit(l);
    MarkEdited();
  } else if (id == kGeqLibOn) {
    const uint8_t bit = static_cast<uint8_t>(1u << (kGeqNotchBitFirst + m_nNotch));
    Flags() = static_cast<uint8_t>(state ? Flags() | bit : Flags() & ~bit);
    m_Notch.SetOn(m_nNotch, state != 0);
    m_Graph.Redraw();
    MarkEdited();
  } else if (IsGeqLibRange(id)) {
    ShowRange(static_cast<int>(id - GEQ_LIBRARY_RANGE_FIRST_ID));
    RestartIdle();
  } else if (IsGeqLibNotch(id)) {
    ShowNotch(static_cast<int>(id - GEQ_LIBRARY_NOTCH_FIRST_ID));
    RestartIdle();
  }
}

// ---- Keys and the data wheel --------------------------------------------------------------------

ui::UINT CPGeqLibrary::PreviewFocusTarget(ui::UINT focus, int key) {
  // A focus row holds four moves, so key codes outside the four cursor keys are turned away before
  // the lookup.
  if (key < 0 || key > static_cast<int>(KEY_LEFT)) return 0;
  if (IsGeqLibFader(focus)) {
    const int i = static_cast<int>(focus - GEQ_LIBRARY_FADER_FIRST_ID);
    switch (key) {
      // Faders 0 to 3 lead down to the notch buttons, 4 to 7 to the Q knob and 8 to 11 to the
      // frequency knob.
      case static_cast<int>(KEY_DOWN): return i < 4 ? GeqLibNotch(0) : i < 8 ? kGeqLibQ : kGeqLibF;
      case static_cast<int>(KEY_RIGHT): return i < GEQ_LIBRARY_FADERS - 1 ? GeqLibFader(i + 1) : GeqLibRange(0);
      case static_cast<int>(KEY_LEFT): return i > 0 ? GeqLibFader(i - 1) : 0;
      default: return 0;
    }
  }
  return LibraryFocusMove(kGeqLibFocusTable, focus, key);
}

// Answers with the control that takes the focus, or -1 when the panel was not left to the left or
// the focus is on none of the three panel controls tested here.
int CPGeqLibrary::FocusFromPanel(int leaveCode) {
  if (leaveCode != LIBRARY_LEAVE_LEFT) return -1;
  const ui::UINT focus = GetSkinHost().GetFocusId();
  if (focus == Panel().ChildId(LIBRARY_PANEL_LIST)) return static_cast<int>(GeqLibRange(0));
  if (focus == Panel().ChildId(LIBRARY_PANEL_RECALL) || focus == Panel().ChildId(LIBRARY_PANEL_STORE))
    return static_cast<int>(kGeqLibLimit0);
  return -1;
}

void CPGeqLibrary::OnPreviewKey(ui::UINT focus, int key, bool) {
  if (key == static_cast<int>(KEY_ENTER)) {
    // ENTER changes no data itself: the new button state must come back as WMU_CONTROL_CLICKED to
    // reach OnControlClicked. ON toggles, while the radio buttons are just set, so a second press
    // does not clear them.
    if (focus == kGeqLibOn) m_Notch.OnButton().SetState(!m_Notch.OnButton().GetState(), true);
    else if (IsGeqLibRange(focus)) m_aRangeButtons[focus - GEQ_LIBRARY_RANGE_FIRST_ID].SetState(1, true);
    else if (IsGeqLibNotch(focus)) m_aNotchButtons[focus - GEQ_LIBRARY_NOTCH_FIRST_ID].SetState(1, true);
    else if (IsGeqLibLimit(focus)) m_Limit.Choice(static_cast<int>(focus - kGeqLibLimit0)).SetState(1, true);
    return;
  }
  if (const ui::UINT next = PreviewFocusTarget(focus, key)) FocusTo(next);
}

void CPGeqLibrary::OnPreviewJog(ui::UINT focus, int steps, bool) {
  if (focus == kGeqLibQ) m_Notch.QKnob().StepNow(steps, false);
  else if (focus == kGeqLibF) m_Notch.FreqKnob().StepNow(steps, false);
  else if (IsGeqLibFader(focus)) m_aFaders[focus - GEQ_LIBRARY_FADER_FIRST_ID].SetValueChanged(steps);
}

ui::LRESULT CPGeqLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const auto id = static_cast<ui::UINT>(wParam);
  switch (msg) {
    case WMU_CONTROL_CLICKED:
      // Clicks on the library panel belong to the base class. The other messages handled here end
      // with 0 even when no id matches.
      if (IsPanelControl(id)) break;
      OnControlClicked(id, static_cast<int>(lParam));
      return 0;
    case WMU_FADER_CHANGED:
      if (IsGeqLibFader(id)) OnFaderChanged(id, static_cast<int>(lParam));
      return 0;
    case WMU_VALUE_CHANGED:
      if (id == kGeqLibQ || id == kGeqLibF) OnKnobChanged(id, static_cast<int>(lParam));
      return 0;
    default: break;
  }
  return CPLibraryWindow::WindowProc(msg, wParam, lParam);
}
