/*
 * Runs the controls of an output channel's six-band EQ: builds them under an owner window, turns
 * clicks and knob values into EQ data writes, and copies the data back into the controls. Create
 * has to run first, because control ids are offsets from the base it stores. The section keeps no
 * current channel, so the owner passes it with the calls that need one. For a real channel an edit
 * only writes, and the scene change handlers refresh the controls later; for the edit record the
 * edit handlers refresh at once and set m_bEdited. Cursor keys walk OutEqFocusTable, starting from
 * the focus id held by the skin host.
 */
#include "sections/eq/output_eq_section.h"

#include "controls/base/control_messages.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "platform/sys/program_messages.h"
#include "sections/support/screen_side.h"

// The bands sit right to left: band 0 (HIGH) at the right, band 5 (SUB LOW) at the left.
const std::array<OutEqFocusRow, OUTEQ_FOCUS_ROWS> OutEqFocusTable = {{
    {2, -1, 7, -1, 3},    {3, -1, 46, 2, 12},   {12, -1, 37, 3, 11},  {11, -1, 14, 12, -1}, {7, 2, 9, -1, 8},
    {8, 2, 10, 7, 3},     {9, 7, 54, -1, 10},   {10, 8, 54, 9, 3},    {14, 11, 25, 23, 19}, {54, 10, 53, 51, 55},
    {19, 14, 18, 16, 20}, {55, 10, 53, 54, 44}, {20, 14, 18, 19, -1}, {56, 52, -1, -1, 49}, {49, 45, -1, 56, 42},
    {42, 38, -1, 49, 35}, {35, 31, -1, 42, 28}, {28, 24, -1, 35, 21}, {21, 17, -1, 28, -1}, {51, 54, 52, -1, 53},
    {44, 3, 45, 53, 46},  {37, 12, 38, 46, 39}, {30, 12, 31, 39, 32}, {23, 14, 24, 32, 25}, {16, 19, 17, 25, 18},
    {52, 51, 56, -1, 45}, {45, 44, 49, 52, 38}, {38, 37, 42, 45, 31}, {31, 30, 35, 38, 24}, {24, 23, 28, 31, 17},
    {17, 16, 21, 24, -1}, {53, 54, 52, 51, 44}, {46, 3, 45, 44, 37},  {39, 12, 38, 37, 30}, {32, 14, 31, 30, 23},
    {25, 14, 24, 23, 16}, {18, 19, 17, 16, -1},
}};

namespace {

constexpr int kNoMove = -1;
// Added to the page coordinates when the section sits in a popup: the title bar goes from (6, 5)
// to (14, 33).
constexpr ui::Point kPopupShift{8, 28};
constexpr ui::Point kPageLibraryOrigin{621, 8};
// Already a popup position, so Create uses it as it stands and does not add kPopupShift.
constexpr ui::Point kPopupLibraryOrigin{622, 36};
constexpr int kLibraryChars = 20;
constexpr char kLibraryText[] = "OUTPUT EQ LIBRARY \x1A\x1B";
constexpr char kOkText[] = "OK";
constexpr char kEditRecordTitle[] = "DUMMY";
constexpr int kGraphKind = EQG_OUTPUT_LARGE;
constexpr int kMeterScale = 1;
constexpr int kMeterLabelFont = 9;
constexpr int kPreMeterBlock = 1388;
constexpr int kPostMeterBase = 1072;
constexpr int kBandPitch = 129;
constexpr ui::Point kFirstBandOrigin{652, 245};
// The GetTopPopupIndex() value taken as no popup open; with any other value, ESC releases the
// library (OK) button.
constexpr int kNoPopup = 4;
// The band panels' types, band 0 first.
constexpr std::array<int, OUTEQ_BANDS> kBandPanelTypes = {EQB_OUT_HIGH, EQB_OUT_HIGH_MID, EQB_OUT_MID,
                                                          EQB_OUT_LOW_MID, EQB_OUT_LOW, EQB_OUT_SUB_LOW};
// The outermost bands, 0 and 5, are the ones handled as shelf or filter; for the others the shelf
// and filter ids are ignored.
constexpr int kFilterBands[] = {0, OUTEQ_BANDS - 1};
// Band parameters as the reverse map names them: Q, frequency, gain, flags.
constexpr int kParamBandQ = 16080;
// The four band parameters are consecutive, so OnSceneChange tests them as one range and switches
// on the distance from kParamBandQ.
constexpr int kParamBandFlags = 16083;
constexpr int kParamEqOn = 14818;
// The F knob starts at 0 but the stored frequency index starts at 4: knob 10 is stored as 14.
constexpr int kFreqKnobOffset = 4;
// The G knob counts from 0 while the stored gain is signed: knob 0 is stored as -36 and knob 36 as
// 0, the value EQ FLAT writes.
constexpr int kGainKnobOffset = 36;

// Gives the band of a relative id, or -1 for an id outside the bands. Id 25 gives (25 - 15) / 7 =
// 1, and its part is 10 % 7 = 3, the G knob. Id 56 is the last one in range; 57 would give band 6
// and is refused. Band 0's own panel, id 15, also gives -1, unlike the panels of the other bands.
int BandOf(int r) {
  const int k = (r - OUTEQ_BAND_FIRST) / OUTEQ_BAND_STRIDE;
  return r > OUTEQ_BAND_FIRST && k < OUTEQ_BANDS ? k : -1;
}
// The control within its band: EQB_Q_KNOB .. EQB_BYPASS_BUTTON, 0 the panel.
int PartOf(int r) { return BandOf(r) >= 0 ? (r - OUTEQ_BAND_FIRST) % OUTEQ_BAND_STRIDE : -1; }
int BandId(int k, int part) { return OUTEQ_BAND_FIRST + OUTEQ_BAND_STRIDE * k + part; }
bool IsFilterBand(int k) { return k == kFilterBands[0] || k == kFilterBands[1]; }
ui::Point Add(ui::Point p, ui::Point d) { return {p.x + d.x, p.y + d.y}; }
ui::Rect Shift(ui::Rect r, ui::Point d) { return r.Offset(d.x, d.y); }
// Gain is read back as a byte and has to regain its sign before it is shown: 220 becomes -36.
int SignedByte(int v) { return static_cast<int8_t>(v); }
// The STEREO buses compare by their pair's even member.
int Compared(int ch) { return ch >= OUTPUT_STEREO_FIRST ? ch & ~1 : ch; }

}  // namespace

CCOutEqParm::CCOutEqParm() = default;
CCOutEqParm::~CCOutEqParm() = default;

void CCOutEqParm::Create(ui::Window* owner, int baseId, bool isPage) {
  // Owner and base id are stored before any control is made, because Id() adds the base to each
  // relative id below.
  m_pOwner = owner;
  m_nBaseId = static_cast<uint32_t>(baseId);
  m_bPage = isPage ? 1 : 0;
  m_bEdited = 0;
  const ui::Point d = isPage ? ui::Point{0, 0} : kPopupShift;
  m_TitleBar.Create(Add({6, 5}, d), owner, Id(OUTEQ_TITLE), isPage, false, TITLE_WIDE, 0, 0);
  m_Crossover.Create(Add({7, 53}, d), owner, Id(OUTEQ_CROSSOVER));
  m_btnLibrary.CreateFitText(isPage ? kLibraryText : kOkText, ui::WS_VISIBLE, isPage ? kPageLibraryOrigin : kPopupLibraryOrigin,
                             kLibraryChars, owner, Id(OUTEQ_LIBRARY), BUTTON_MOMENTARY);
  // The graph starts on the selected output; a selection from outside the outputs starts on MIX 1.
  int selected = SelectedOutputChannel();
  if (selected < 0 || selected >= OUTPUT_CHANNELS) selected = 0;
  // Stands in when there is no band data for the channel: 24 zero bytes, four per band, so the
  // graph is never created from a null pointer.
  static const uint8_t kNoData[OUTEQ_BANDS * 4] = {};
  const uint8_t* bands = GetOutputEqBands(selected);
  m_Graph.CreateKind5(Shift(ui::Rect{140, 53, 658, 215}, d), owner, bands ? bands : kNoData, kGraphKind, Id(OUTEQ_GRAPH));
  m_btnFlat.Create("EQ FLAT", ui::WS_VISIBLE, Shift(ui::Rect{591, 216, 653, 233}, d), owner, Id(OUTEQ_FLAT),
                   BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_btnOn.Create("EQ OFF", ui::WS_VISIBLE, Shift(ui::Rect{256, 9, 351, 27}, d), owner, Id(OUTEQ_EQ_ON), BUTTON_TOGGLE, true,
                 ui::kWhite, ui::kBlack);
  m_MeterGroup.Create(nullptr, Shift(ui::Rect{683, 55, 761, 225}, d), owner, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  m_Meter[0].Create({7, 10}, &m_MeterGroup, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 0);
  m_Meter[1].Create({55, 10}, &m_MeterGroup, METER_NO_SOURCE, METER_NO_SOURCE, kMeterScale, 0);
  m_lblMeter[0].Create("PRE", {4, 142, 31, 162}, &m_MeterGroup, CONTROL_ID_NONE);
  m_lblMeter[1].Create("POST", {48, 142, 75, 162}, &m_MeterGroup, CONTROL_ID_NONE);
  for (CCLabel& l : m_lblMeter) l.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)->SetFont(kMeterLabelFont);
  m_Strip.Create({20, 10}, &m_MeterGroup, 0, kMeterScale, false, false);
  for (int k = 0; k < OUTEQ_BANDS; ++k) {
    // Band numbers grow to the left: band 0 is at x = 652 and band 5 at 652 - 5 * 129 = 7.
    const ui::Point at{kFirstBandOrigin.x - kBandPitch * k, kFirstBandOrigin.y};
    m_Band[static_cast<size_t>(k)].Create(Add(at, d), owner, Id(BandId(k, 0)), kBandPanelTypes[static_cast<size_t>(k)]);
  }
  if (!isPage) m_MeterGroup.Show(false);
}

// Kept apart from ShowChannel, which does not touch the title bar: an owner that changes channel
// has to call both.
void CCOutEqParm::ShowTitle(int channel) {
  if (channel == OUTEQ_EDIT_RECORD) {
    m_TitleBar.SetChannelText(kEditRecordTitle);
  } else {
    m_TitleBar.ShowChannel(true, channel, false);
  }
}

// Refreshes everything but the title from the stored data. It also serves as the full refresh
// after EQ FLAT or a library load on the edit record.
void CCOutEqParm::ShowChannel(int channel) {
  BindMeters(channel);
  ShowEqOn(channel);
  // Without band data the graph keeps the data it was last given, and is still redrawn.
  if (const uint8_t* bands = GetOutputEqBands(channel)) m_Graph.SetMode(bands, nullptr);
  RedrawGraph();
  for (int k = 0; k < OUTEQ_BANDS; ++k) ShowBand(channel, k);
}

// ---- Show operations ---------------------------------------------------------------------

void CCOutEqParm::BindMeters(int channel) {
  // The meters are bound only while the shown channel is also the selected output; otherwise they
  // keep their earlier sources. The test for >= 0 stops the edit record, -1, from matching a
  // selection that is itself negative.
  if (channel >= 0 && channel == SelectedOutputChannel()) {
    m_Meter[0].SetSource(static_cast<uint32_t>(SlowOutputBlockAddress(kPreMeterBlock, channel, channel & 1)), METER_NO_SOURCE);
    m_Meter[1].SetSource(static_cast<uint32_t>(SlowOutputAddress(kPostMeterBase, channel)), METER_NO_SOURCE);
  }
  if (!m_bPage) m_MeterGroup.Show(false);
}

void CCOutEqParm::ShowEqOn(int channel) {
  const bool on = GetOutputEqOn(channel) != 0;
  // The state is set without notification, so showing the stored value does not come back as a
  // click and write it again.
  m_btnOn.SetState(on ? 1 : 0, false);
  m_btnOn.SetText(on ? "EQ ON" : "EQ OFF");
}

void CCOutEqParm::ShowBand(int channel, int k) {
  ShowBandType(channel, k);
  ShowBandQ(channel, k);
  ShowBandFreq(channel, k);
  ShowBandGain(channel, k);
}

void CCOutEqParm::ShowBandQ(int channel, int k) {
  const bool filter = IsFilterBand(k) && IsOutputEqHpfLpf(channel, k);
  // A filter band has a slope in place of a Q, and both share one knob. ShowQOut is told which of
  // the two it is given.
  const int q = filter ? GetOutputEqFilterSlope(channel, k) : GetOutputEqBandParam(channel, k, 0);
  m_Band[static_cast<size_t>(k)].ShowQOut(k, q, filter);
}

void CCOutEqParm::ShowBandFreq(int channel, int k) { m_Band[static_cast<size_t>(k)].ShowFreq(GetOutputEqBandParam(channel, k, 1)); }
void CCOutEqParm::ShowBandGain(int channel, int k) {
  m_Band[static_cast<size_t>(k)].ShowGain(SignedByte(GetOutputEqBandParam(channel, k, 2)));
}

// A type change hides knobs: the focus moves off a knob that goes.
void CCOutEqParm::ShowBandType(int channel, int k) {
  CCEqBand& band = m_Band[static_cast<size_t>(k)];
  // The crossover choice has no refresh of its own: it is shown again whenever band 0's type is,
  // so a changed crossover gain must lead to this call for band 0.
  if (k == 0) m_Crossover.ShowChoice(GetOutputEqCrossoverGain(channel));
  if (IsFilterBand(k)) {
    // The focus as it was before a knob goes: hiding one hands the focus on by itself.
    const ui::UINT focused = GetSkinHost().GetFocusId();
    // Both moves compare with the focus id captured above, so at most one of them happens in a
    // call, even when the first has already changed the skin host's focus.
    auto moveFocus = [&](int from, int to) {
      if (focused != Id(BandId(k, from))) return;
      GetSkinHost().SetFocusId(Id(BandId(k, to)));
      FocusCurrent();
    };
    const bool filter = IsOutputEqHpfLpf(channel, k) != 0;
    band.SetFilterType(filter);
    if (filter) moveFocus(EQB_G_KNOB, EQB_Q_KNOB);
    // The type may have just changed, which turns the shared knob from Q to slope or back, so its
    // value has to be shown again.
    ShowBandQ(channel, k);
    const bool shelf = IsOutputEqShelving(channel, k) != 0;
    band.SetShelving(shelf);
    if (shelf) moveFocus(EQB_Q_KNOB, EQB_G_KNOB);
  }
  band.SetBypass(IsOutputEqBandBypass(channel, k) != 0);
}

void CCOutEqParm::RedrawGraph() { m_Graph.Redraw(); }

// ---- Edits -------------------------------------------------------------------------------

void CCOutEqParm::OnCtrlClick(int channel, ui::UINT id, int state) {
  // An id below the base becomes negative here, matches no case and is ignored.
  const int r = static_cast<int>(id - m_nBaseId);
  const int on = state != 0 ? 1 : 0;
  const int k = BandOf(r);
  const int part = PartOf(r);
  if (r >= OUTEQ_CROSSOVER_FIRST && r <= OUTEQ_CROSSOVER_LAST) {
    SetOutputEqCrossoverGain(channel, r - OUTEQ_CROSSOVER_FIRST);
  } else if (r == OUTEQ_EQ_ON) {
    SetOutputEqOn(channel, on);
  } else if (r == OUTEQ_FLAT) {
    // Only the gains are cleared; Q, frequency, type and bypass of each band stay as they were.
    for (int b = 0; b < OUTEQ_BANDS; ++b) SetOutputEqBandParam(channel, b, 2, 0);
  } else if (IsFilterBand(k) && part == EQB_SHELF_BUTTON) {
    SetOutputEqShelving(channel, k, on);
  } else if (IsFilterBand(k) && part == EQB_FILTER_BUTTON) {
    // While this flag is set, Q knob edits go to the filter slope, so the order of a type change
    // and a knob edit matters.
    SetOutputEqHpfLpf(channel, k, on);
  } else if (part == EQB_BYPASS_BUTTON) {
    SetOutputEqBandBypass(channel, k, on);
  } else {
    return;
  }
  // For a real channel the work ends with the write. The controls follow when the change is
  // reported to OnSceneChange or OnSceneBitChange.
  if (channel != OUTEQ_EDIT_RECORD) return;
  m_bEdited = 1;
  if (r == OUTEQ_EQ_ON) return ShowEqOn(channel);
  if (r == OUTEQ_FLAT) return ShowChannel(channel);
  // A crossover click belongs to no band, so k is -1 here; band 0 is refreshed instead, because
  // that is where the crossover choice is shown.
  ShowBandType(channel, k >= 0 ? k : 0);
  RedrawGraph();
}

void CCOutEqParm::OnCtrlValue(int channel, ui::UINT id, int value) {
  const int r = static_cast<int>(id - m_nBaseId);
  const int k = BandOf(r);
  // PartOf gives -1 outside the bands and falls to the default, so k is a valid band in each of
  // the knob cases.
  switch (PartOf(r)) {
    case EQB_Q_KNOB:
      // Must choose between slope and Q by the same test as ShowBandQ, or the knob would write one
      // value and show the other.
      if (IsFilterBand(k) && IsOutputEqHpfLpf(channel, k)) {
        SetOutputEqFilterSlope(channel, k, value);
      } else {
        SetOutputEqBandParam(channel, k, 0, value);
      }
      break;
    case EQB_F_KNOB: SetOutputEqBandParam(channel, k, 1, value + kFreqKnobOffset); break;
    case EQB_G_KNOB: SetOutputEqBandParam(channel, k, 2, value - kGainKnobOffset); break;
    default: return;
  }
  if (channel != OUTEQ_EDIT_RECORD) return;
  m_bEdited = 1;
  ShowBandQ(channel, k);
  ShowBandFreq(channel, k);
  ShowBandGain(channel, k);
  RedrawGraph();
}

void CCOutEqParm::OnCtrlFocus(ui::UINT id) {
  const int r = static_cast<int>(id - m_nBaseId);
  const int k = BandOf(r);
  // A focused knob or button makes its band the active one in the graph. The panels and the
  // controls outside the bands leave the active band alone.
  if (k < 0 || PartOf(r) < EQB_Q_KNOB) return;
  m_Graph.SetActiveBand(k);
  RedrawGraph();
}

// ---- Data changes ------------------------------------------------------------------------

void CCOutEqParm::OnSceneChange(int channel, int address, int count) {
  bool shown = false;
  // One write can cover several parameters and bands, so each address is mapped by itself; the
  // graph is redrawn once at the end, and only if something matched.
  for (int a = address; a < address + count; ++a) {
    int ch = -1;
    int k = -1;
    const int param = SceneAddressToParam(a, &ch, &k, SCENE_NO_BIT);
    // A write to either member of a stereo bus passes this test. The values are then read through
    // the shown channel, not through the one written.
    if (param < kParamBandQ || param > kParamBandFlags || ch < 0 || Compared(ch) != Compared(channel)) continue;
    if (k < 0 || k >= OUTEQ_BANDS) continue;
    switch (param - kParamBandQ) {
      case 0: ShowBandQ(channel, k); break;
      case 1: ShowBandFreq(channel, k); break;
      case 2: ShowBandGain(channel, k); break;
      default: ShowBandType(channel, k); break;
    }
    shown = true;
  }
  if (shown) RedrawGraph();
}

// A paired channel's partner shares the EQ: its bits count as the channel's own.
void CCOutEqParm::OnSceneBitChange(int channel, int address, int bit) {
  int ch = -1;
  int k = -1;
  const int param = SceneAddressToParam(address, &ch, &k, bit);
  if (ch < 0 || channel < 0) return;
  // Here ch may be the shown channel's partner: channel ^ 1 pairs 4 with 5 and 5 with 4. The
  // refresh below reads from ch, the channel whose bit changed.
  if (Compared(ch) != Compared(channel) && !(IsOutputChannelPaired(channel) && ch == (channel ^ 1))) return;
  if (param == kParamEqOn) {
    ShowEqOn(ch);
  } else if (param == kParamBandFlags && k >= 0 && k < OUTEQ_BANDS) {
    ShowBandType(ch, k);
    m_Graph.SetActiveBand(k);
    RedrawGraph();
  }
}

void CCOutEqParm::OnNameChange(int channel, int address, int count) {
  if (NameWriteReaches(address, count, OutputNameOffset(channel, 0), NAME_SHORT_SIZE))
    m_TitleBar.ShowChannelNumbers(true, channel, false);
}

// ---- Focus -------------------------------------------------------------------------------

bool CCOutEqParm::Accepted(int relative) const {
  ui::Window* w = m_pOwner ? m_pOwner->FindDescendant(Id(relative)) : nullptr;
  // A control that was not created or is hidden can't take the focus. This is how the walk skips a
  // knob that the band's type has removed.
  if (!w || !w->IsWindowVisible()) return false;
  // The view control is judged by the title bar's pair button. The cast is needed because that
  // button is reached through a non-const accessor; nothing is changed.
  if (relative == OUTEQ_VIEW) return const_cast<CCChannelTitleBar&>(m_TitleBar).PairButton().IsEnabled();
  return w->IsWindowEnabled();
}

// Offers another target when the table's one, n, was not accepted. kNoMove means there is none,
// and the caller then walks on from n.
int CCOutEqParm::Fallback(ui::WPARAM key, int n) const {
  // The Q and G knobs of bands 0 and 5, the two that a type change can hide. Up and down replace
  // one by the other: up from band 0's F knob, 17, aims at 16, and with that hidden lands on 18.
  const int q1 = 16, g1 = 18, q5 = 51, g5 = 53;
  const bool viewUsable = Accepted(OUTEQ_VIEW);
  auto partner = [&](int id) {
    if (id == q1) return g1;
    if (id == g1) return q1;
    if (id == q5) return g5;
    if (id == g5) return q5;
    return kNoMove;
  };
  switch (key) {
    case KEY_UP:
      if (n == OUTEQ_SEL) return viewUsable ? OUTEQ_VIEW : OUTEQ_EQ_ON;
      if (n == OUTEQ_VIEW) return OUTEQ_EQ_ON;
      return partner(n);
    case KEY_DOWN: return partner(n);
    case KEY_LEFT:
      if (n == OUTEQ_VIEW) return viewUsable && Accepted(OUTEQ_SEL) ? OUTEQ_SEL : OUTEQ_CROSSOVER_FIRST + 1;
      if (n == OUTEQ_SEL) return OUTEQ_CROSSOVER_FIRST + 1;
      if (n == q1) return 25;
      return kNoMove;
    case KEY_RIGHT:
      if (n == OUTEQ_SEL) return viewUsable ? OUTEQ_VIEW : OUTEQ_EQ_ON;
      if (n == OUTEQ_VIEW) return OUTEQ_EQ_ON;
      if (n == g1) return 19;
      return kNoMove;
    default: return kNoMove;
  }
}

int CCOutEqParm::FocusedRelative() const { return static_cast<int>(GetSkinHost().GetFocusId() - m_nBaseId); }

void CCOutEqParm::FocusCurrent() {
  if (!m_pOwner) return;
  // The skin host only holds the focus id; this makes the window focus follow it. If the owner has
  // no such control, the window focus stays where it is.
  if (ui::Window* w = m_pOwner->FindDescendant(GetSkinHost().GetFocusId())) w->SetFocus();
}

CCKnob* CCOutEqParm::KnobOf(int r) {
  const int k = BandOf(r);
  if (k < 0) return nullptr;
  CCEqBand& band = m_Band[static_cast<size_t>(k)];
  switch (PartOf(r)) {
    case EQB_Q_KNOB: return &band.QKnob();
    case EQB_F_KNOB: return &band.FKnob();
    case EQB_G_KNOB: return &band.GKnob();
    default: return nullptr;
  }
}

void CCOutEqParm::OnCursorKey(ui::Window* /*owner*/, int channel, ui::WPARAM key, bool shift) {
  const int r = FocusedRelative();
  const bool inPopup = GetTopPopupIndex() != kNoPopup;
  switch (key) {
    case KEY_PAGE_UP:
      if (inPopup && r == OUTEQ_LIBRARY) {
        m_btnLibrary.SetState(0, true);
      } else if (CCKnob* knob = KnobOf(r)) {
        // The step goes through the knob itself, as with the data wheel, so this code writes no EQ
        // data here.
        knob->StepNow(shift ? 10 : 1, false);
      }
      return;
    case KEY_PAGE_DOWN:
      if (CCKnob* knob = KnobOf(r)) knob->StepNow(shift ? -10 : -1, false);
      return;
    case KEY_ENTER: PressFocused(channel, r); return;
    case KEY_ESC:
      if (inPopup) m_btnLibrary.SetState(0, true);
      return;
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT: break;
    default: return;
  }
  // Walk the table in the key's direction past hidden or disabled controls; each row is
  // visited at most once, so a cycle of unusable controls ends without a move.
  std::array<bool, OUTEQ_FOCUS_ROWS> visited{};
  // Example: right from band 1's G knob, 25, leads to 16. If 16 is hidden, Fallback has nothing
  // for that key, so the walk goes on from row 16, whose right neighbour is 18, band 0's G knob.
  int cur = r;
  for (;;) {
    const OutEqFocusRow* row = nullptr;
    for (size_t i = 0; i < OutEqFocusTable.size(); ++i) {
      if (OutEqFocusTable[i].id != cur) continue;
      if (visited[i]) return;
      visited[i] = true;
      row = &OutEqFocusTable[i];
    }
    // A focused id without a row, such as the graph's, makes the cursor keys do nothing.
    if (!row) return;
    const int next = key == KEY_UP ? row->up : key == KEY_DOWN ? row->down : key == KEY_LEFT ? row->left : row->right;
    if (next == kNoMove) return;
    const int target = Accepted(next) ? next : Fallback(key, next);
    if (target != kNoMove) {
      GetSkinHost().SetFocusId(Id(target));
      FocusCurrent();
      return;
    }
    cur = next;
  }
}

void CCOutEqParm::OnDataWheel(int steps) {
  // The wheel acts only while a band knob has the focus; elsewhere KnobOf gives null and the steps
  // are dropped.
  if (CCKnob* knob = KnobOf(FocusedRelative())) knob->StepNow(steps, false);
}

// Enter presses the focused control with notification: the owner's click handling does the work.
void CCOutEqParm::PressFocused(int channel, int r) {
  // The new state is the opposite of the stored value, not of what the button shows, so the caller
  // passes in the data's current flag.
  auto toggle = [](CCButton& b, bool current) { b.SetState(current ? 0 : 1, true); };
  const int k = BandOf(r);
  const int part = PartOf(r);
  if (r == OUTEQ_SEL) {
    m_TitleBar.ShowSelPressed();
  } else if (r == OUTEQ_VIEW) {
    m_TitleBar.PairButton().SetState(1, true);
  } else if (r >= OUTEQ_CROSSOVER_FIRST && r <= OUTEQ_CROSSOVER_LAST) {
    m_Crossover.Choice(r - OUTEQ_CROSSOVER_FIRST).SetState(1, true);
  } else if (r == OUTEQ_LIBRARY) {
    m_btnLibrary.SetState(1, true);
  } else if (r == OUTEQ_EQ_ON) {
    toggle(m_btnOn, GetOutputEqOn(channel) != 0);
  } else if (r == OUTEQ_FLAT) {
    m_btnFlat.SetState(1, true);
  } else if (IsFilterBand(k) && part == EQB_SHELF_BUTTON) {
    toggle(m_Band[static_cast<size_t>(k)].ShelvingButton(), IsOutputEqShelving(channel, k) != 0);
  } else if (IsFilterBand(k) && part == EQB_FILTER_BUTTON) {
    toggle(m_Band[static_cast<size_t>(k)].FilterButton(), IsOutputEqHpfLpf(channel, k) != 0);
  } else if (part == EQB_BYPASS_BUTTON) {
    toggle(m_Band[static_cast<size_t>(k)].BypassButton(), IsOutputEqBandBypass(channel, k) != 0);
  }
}

void CCOutEqParm::OnPageActivate(ui::Window* /*owner*/) {
  if (m_bPage) {
    // A page hands its first focus, the SEL button, to the skin host to register; a popup sets the
    // focus at once, on its OK button.
    GetSkinHost().RegisterPageFocus(&m_TitleBar.SelButton(), 0);
  } else {
    GetSkinHost().SetFocusId(Id(OUTEQ_LIBRARY));
    FocusCurrent();
  }
}

// ---- Library record ----------------------------------------------------------------------

void CCOutEqParm::LoadLibraryRecord(uint8_t eqOn, const uint8_t* bands) {
  // The record is stored first because ShowChannel reads its values back from there. m_bEdited is
  // left as it was, so a load does not count as an edit.
  StoreOutputEqEditRecord(eqOn, bands);
  ShowChannel(OUTEQ_EDIT_RECORD);
}

// Copies the edit record out to the caller's buffers, so it includes the edits made on channel -1
// since the last load.
void CCOutEqParm::StoreLibraryRecord(uint8_t* eqOn, uint8_t* bands) const { LoadOutputEqEditRecord(eqOn, bands); }
