/*
 * Shows the EQ of 24 channels per tab in one fixed set of panels that is refilled and moved for
 * each tab, serving inputs or outputs depending on the function it is created under. OnPageRefresh
 * sets m_nFirst and RefreshTab sets m_Layout; the conversions between control ids, panels and
 * channels rest on these two, so a refresh has to come before any other use. Clicks pass new
 * values to the EQ accessors, while Scene messages bring changes back to the curves and buttons.
 * At most one popup is held at a time, and m_nPopupKind decides what its result means and whether
 * data changes are forwarded to it.
 */
#include "screens/processing/eq/eq_list_page.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/accessors/eq_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/eq/eq_parameter_hosts.h"
#include "screens/processing/processing_page.h"

namespace {

// Twelve panels of two channels make a full tab; the layouts with fewer panels show fewer channels
// but keep this step between tabs.
constexpr int kTabChannels = 24;
constexpr int kInputFirstTab = 2;    // function 18: ATT, EQ PARAMETER, then the channel tabs
constexpr int kOutputFirstTab = 1;   // function 10: EQ PARAMETER, then the channel tabs
constexpr int kTwoColumnPanels = 8;
constexpr int kOneRowPanels = 2;
constexpr int kTwoColumnLeft = 70;
constexpr int kTwoColumnPitch = 395;
constexpr int kBottomRowY = 331;
constexpr int kRowPitch = 108;
constexpr std::array<ui::Point, kOneRowPanels> kOneRowOrigin = {{{70, 235}, {465, 235}}};
constexpr int kBytesPerBit = 8;

}  // namespace

CFEqList::CFEqList(CCPageTab* strip) : m_pStrip(strip) {}

// The popup was given this page as its parent, so it goes first, while the page's window still
// exists.
CFEqList::~CFEqList() {
  m_pPopup.reset();
  Destroy();
}

// Rows are counted upwards from the bottom: in the two-column layout panel 5 is at x = 70 + 395 =
// 465 and y = 331 - 2 * 108 = 115.
ui::Point CFEqList::PanelOrigin(EqListLayout layout, int p) {
  switch (layout) {
    case EqListLayout::TwoColumn: return {kTwoColumnLeft + kTwoColumnPitch * (p % 2), kBottomRowY - kRowPitch * (p / 2)};
    case EqListLayout::OneRow: return kOneRowOrigin[static_cast<size_t>(p & 1)];
    case EqListLayout::Normal: break;
  }
  return CurvePairOrigin(p);
}

// Input or output is settled here for the life of the page. All panels are created once, at the
// normal layout's places; RefreshTab later hides or moves them.
int CFEqList::OnCreate() {
  m_nFunction = ShownFunction();
  m_bInput = m_nFunction == FUNCTION_INPUT_EQ;
  for (int p = 0; p < EQ_LIST_PANELS; ++p)
    Panel(p).Create(CurvePairOrigin(p), this, CurvePairIdBase(p), !m_bInput);
  m_Drag.Create(this, FLOAT_EQ, 0, !m_bInput, EQ_LIST_DRAG_ID);
  m_Drag.Show(0);
  return 0;
}

// Depends on m_Layout, so during a refresh it is valid only after the new layout has been stored.
int CFEqList::ShownPanels() const {
  switch (m_Layout) {
    case EqListLayout::TwoColumn: return kTwoColumnPanels;
    case EqListLayout::OneRow: return kOneRowPanels;
    case EqListLayout::Normal: break;
  }
  return EQ_LIST_PANELS;
}

// ---- Tabs -------------------------------------------------------------------------------

void CFEqList::OnPageRefresh(int tab) {
  // Some hundred controls change: they paint together once the tab is loaded.
  SetRedraw(false);
  m_nTab = tab;
  m_nSide = 0;
  // Input tab 4 starts at channel (4 - 2) * 24 = 48. RefreshTab reads this value, so it must be
  // set before the call.
  m_nFirst = (tab - (m_bInput ? kInputFirstTab : kOutputFirstTab)) * kTabChannels;
  RefreshTab();
  if (ui::Window* home = FindDescendant(EQ_LIST_HOME_ID)) GetSkinHost().RegisterPageFocus(home, 0);
  // Redrawing has to be on again before the invalidation, which then paints all the changes in one
  // go.
  SetRedraw(true);
  Invalidate(true);
}

// Fills the panels for the channels from m_nFirst on. It also runs after a pairing change, so it
// must not touch the tab or the remembered side.
void CFEqList::RefreshTab() {
  EqListLayout layout = EqListLayout::Normal;
  // The layout follows from the first channel alone, which is why m_nFirst has to be current.
  if (m_bInput && m_nFirst >= STEREO_HALF_FIRST) layout = EqListLayout::TwoColumn;
  if (!m_bInput && m_nFirst >= OUTPUT_STEREO_FIRST) layout = EqListLayout::OneRow;
  m_Layout = layout;
  const int shown = ShownPanels();
  for (int p = 0; p < EQ_LIST_PANELS; ++p) {
    CCEqCurvePair& panel = Panel(p);
    if (p >= shown) {
      // Surplus panels are only hidden, never destroyed, so a later tab can use them again.
      if (panel.m_bShown) panel.Show(false);
      continue;
    }
    if (m_bInput) {
      panel.ShowInputPair(m_nFirst + 2 * p);
    } else {
      panel.ShowOutputPair(m_nFirst + 2 * p);
    }
    if (!panel.m_bShown) panel.Show(true);
    panel.Move(PanelOrigin(layout, p));
  }
  InvalidateControlArea(this);
}

// Finds where a channel is shown; outside the tab or on a hidden panel it returns false and leaves
// the outputs alone. With m_nFirst 24, channel 29 gives k = 5, so panel 2 and side 1, or side 0 if
// that panel is paired.
bool CFEqList::PanelOf(int channel, int* panel, int* side) const {
  const int k = channel - m_nFirst;
  if (k < 0 || k >= kTabChannels || !IsPanelShown(k / 2)) return false;
  *panel = k / 2;
  *side = m_aPanel[static_cast<size_t>(k / 2)].IsPairedLayout() ? 0 : k % 2;
  return true;
}

// Callers may pass any channel, even -1: those not on this tab are dropped by PanelOf.
void CFEqList::RedrawCurve(int channel) {
  int p = 0, side = 0;
  if (!PanelOf(channel, &p, &side)) return;
  CCEqGraph& graph = Panel(p).Graph(side);
  if (graph.IsWindowVisible()) graph.Redraw();
}

void CFEqList::RedrawAllCurves() {
  for (int p = 0; p < ShownPanels(); ++p)
    for (int side = 0; side < 2; ++side)
      if (Panel(p).Graph(side).IsWindowVisible()) Panel(p).Graph(side).Redraw();
}

// Both channels of a paired panel lead to side 0, so a change to either one reaches the single
// button and curve.
void CFEqList::ShowEqOn(int channel, bool on) {
  int p = 0, side = 0;
  if (!PanelOf(channel, &p, &side)) return;
  if (Panel(p).OnButton(side).IsWindowVisible()) Panel(p).SetOn(side, on);
  RedrawCurve(channel);
}

// Reverse of ControlId plus PanelOf. offsetBase must be the first-side offset of the control's own
// kind: with m_nFirst 24, the second curve of panel 2 gives 24 + 4 + 1 = 29.
int CFEqList::ChannelOfId(ui::UINT id, int offsetBase) const {
  const int r = static_cast<int>(id - EQ_LIST_FIRST_ID);
  return m_nFirst + 2 * (r / EQ_LIST_ID_STRIDE) + (r % EQ_LIST_ID_STRIDE - offsetBase);
}

// ---- Edits ------------------------------------------------------------------------------

void CFEqList::OnCtrlClick(ui::UINT id, int state) {
  if (id < EQ_LIST_FIRST_ID) return;
  const int r = static_cast<int>(id - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
  // Only the two EQ ON buttons of a panel act here; clicks from its other controls are ignored.
  if (r != CURVE_PAIR_ON_OFFSET && r != CURVE_PAIR_ON_OFFSET + 1) return;
  const int ch = ChannelOfId(id, CURVE_PAIR_ON_OFFSET);
  if (m_bInput) {
    SetInputEqOn(ch, state != 0);
  } else {
    SetOutputEqOn(ch, state != 0);
  }
}

void CFEqList::OpenParameterPopup(ui::UINT graphId) {
  // The floating drag copy carries a graph too, but its id belongs to no channel.
  if (graphId == EQ_LIST_DRAG_ID || graphId < EQ_LIST_FIRST_ID || m_pPopup) return;
  const int ch = ChannelOfId(graphId, CURVE_PAIR_GRAPH_OFFSET);
  std::unique_ptr<CPBase> popup;
  if (m_bInput) {
    popup = std::make_unique<CPInputEqParameter>(this, ch);
  } else {
    popup = std::make_unique<CPOutputEqParameter>(this, ch);
  }
  // A popup that could not be created leaves the page as it was.
  if (!popup->IsCreated()) return;
  // Owned and typed before Run, so messages that arrive once it runs are already routed to it.
  m_pPopup = std::move(popup);
  m_nPopupKind = m_bInput ? EQ_POPUP_INPUT : EQ_POPUP_OUTPUT;
  m_pPopup->Run();
}

// Only asks the main view for the pairing popup, passing 0 for inputs or 1 for outputs and the
// panel's first channel. The panels change when WMU_PAIRING_CHANGED arrives.
void CFEqList::OnPairCommand(ui::UINT id) {
  if (id < EQ_LIST_FIRST_ID) return;
  const int p = static_cast<int>(id - EQ_LIST_FIRST_ID) / EQ_LIST_ID_STRIDE;
  if (ui::Window* view = GetSkinHost().MainView()) view->SendMessage(WMU_OPEN_PAIR_POPUP, m_bInput ? 0 : 1, m_nFirst + 2 * p);
}

void CFEqList::ClosePopup() {
  m_pPopup.reset();
  m_nPopupKind = EQ_POPUP_NONE;
}

void CFEqList::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam != 0) return;
  // Has to be worked out before ClosePopup, which resets the kind to none.
  const bool copyConfirmed = m_nPopupKind == EQ_POPUP_COPY && result == 1;
  ClosePopup();
  RedrawAllCurves();
  // The copy comes last, when the popup is gone; its data is still in m_DragRecord.
  if (copyConfirmed) ApplyCopy();
}

// ---- Data changes -----------------------------------------------------------------------

void CFEqList::ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The copy confirmation matches neither kind, so it receives no data changes.
  const int eqKind = m_bInput ? EQ_POPUP_INPUT : EQ_POPUP_OUTPUT;
  if (m_pPopup && m_nPopupKind == eqKind) m_pPopup->SendMessage(msg, wParam, lParam);
}

// Handles a change to a range of Scene bytes, where one byte may concern several channels. The
// popup is told even if no shown channel is affected.
void CFEqList::OnScene(int address, int length) {
  const int onId = m_bInput ? SC_INPUT_EQ_ON : SC_OUTPUT_EQ_ON;
  ForEachSceneParam(address, length, [&](int id, int ch, int a) {
    if (id == onId) {
      // One byte holds the EQ ON bits of several channels, so each bit is resolved to its own
      // channel; c starts at -1 and so fails the range test if no channel is found.
      for (int bit = 0; bit < kBytesPerBit; ++bit) {
        int c = -1;
        SceneParamOf(a, &c, bit);
        if (c >= m_nFirst && c < m_nFirst + kTabChannels) ShowEqOn(c, m_bInput ? GetInputEqOn(c) != 0 : GetOutputEqOn(c) != 0);
      }
    } else if (m_bInput && id == SC_INPUT_HPF_SLOPE) {
      // Four channels share the byte.
      for (int k = 0; k < kTabChannels; ++k)
        if (NormalInputQuarterAddress(m_nFirst + k) == a) RedrawCurve(m_nFirst + k);
    } else if (m_bInput ? (id >= SC_INPUT_EQ_BANDS && id <= SC_INPUT_EQ_BANDS + EQ_BAND_FLAGS) || id == SC_INPUT_ATT ||
                              id == SC_INPUT_HPF_FREQ
                        : id >= SC_OUTPUT_EQ_BANDS && id <= SC_OUTPUT_EQ_BANDS + EQ_BAND_FLAGS) {
      // Reached for a change to the bands, and for inputs also to the attenuator or HPF frequency.
      RedrawCurve(ch);
    }
    return 1;
  });
  ForwardToPopup(WMU_AREA_SCENE, static_cast<ui::WPARAM>(address), length);
}

// Here info carries a pointer to a BitChangeInfo, not a number, and must reach the popup
// unchanged.
void CFEqList::OnSceneBit(int address, const ui::LPARAM info) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, reinterpret_cast<const BitChangeInfo*>(info)->bit);
  if (m_bInput) {
    if (id == SC_INPUT_HPF_ON) RedrawCurve(ch);
    if (id == SC_INPUT_EQ_ON) ShowEqOn(ch, GetInputEqOn(ch) != 0);
  } else {
    if (id == SC_OUTPUT_EQ_BANDS + EQ_BAND_FLAGS) RedrawCurve(ch);
    if (id == SC_OUTPUT_EQ_ON) ShowEqOn(ch, GetOutputEqOn(ch) != 0);
  }
  ForwardToPopup(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(address), info);
}

void CFEqList::OnPairingChanged(int side, int channel) {
  // Side 0 means inputs, so a change on the other side is left out before any panel is refilled.
  if ((side == 0) != m_bInput) return;
  RefreshTab();
  ForwardToPopup(WMU_PAIRING_CHANGED, static_cast<ui::WPARAM>(side), channel);
}

// ---- The console's selection ------------------------------------------------------------

void CFEqList::OnSelect(int ch) {
  if (ch < 0 || ch >= (m_bInput ? INPUT_CHANNELS : OUTPUT_CHANNELS)) return;
  // Input channel 53 gives tab 53 / 24 + 2 = 4 and panel (53 % 24) / 2 = 2.
  const int tab = ch / kTabChannels + (m_bInput ? kInputFirstTab : kOutputFirstTab);
  const int panel = (ch % kTabChannels) / 2;
  // The same kind of control as the focused one, the first side's; the second side for an odd
  // channel of a pair that is not paired. Off the panels the curve takes it.
  const ui::UINT focused = FocusedControlId();
  int offset = CURVE_PAIR_GRAPH_OFFSET;
  if (focused >= EQ_LIST_FIRST_ID && focused < ControlId(EQ_LIST_PANELS, 0)) {
    const int r = static_cast<int>(focused - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
    if (r == CURVE_PAIR_PAIR_OFFSET) offset = r;
    if (r == CURVE_PAIR_ON_OFFSET || r == CURVE_PAIR_ON_OFFSET + 1) offset = CURVE_PAIR_ON_OFFSET;
  }
  const bool paired = m_bInput ? IsInputPairLinked(ch) : IsOutputChannelPaired(ch);
  // The pair button exists once per panel and a paired panel shows only its first side, so neither
  // moves on to the second.
  if (offset != CURVE_PAIR_PAIR_OFFSET && (ch & 1) && !paired) ++offset;
  const ui::UINT target = ControlId(panel, offset);
  if (tab == m_nTab) {
    FocusControl(*this, target);
    return;
  }
  // Set before the tab is written, so the wanted control is already known when the new tab loads.
  GetSkinHost().SetNextFocusId(static_cast<int>(target));
  if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunction, tab, 0);
}

void CFEqList::OnCtrlFocus(ui::UINT id) {
  if (id < EQ_LIST_FIRST_ID || id >= ControlId(EQ_LIST_PANELS, 0)) return;
  const int p = static_cast<int>(id - EQ_LIST_FIRST_ID) / EQ_LIST_ID_STRIDE;
  const int r = static_cast<int>(id - EQ_LIST_FIRST_ID) % EQ_LIST_ID_STRIDE;
  // Pair buttons and paired panels leave m_nSide alone, so the side survives a move through them
  // and is used again at the next unpaired panel.
  if (r < CURVE_PAIR_GRAPH_OFFSET || r > CURVE_PAIR_ON_OFFSET + 1 || IsPaired(p)) return;
  m_nSide = (r - CURVE_PAIR_GRAPH_OFFSET) % 2;
}

bool CFEqList::IsPaired(int panel) const { return m_aPanel[static_cast<size_t>(panel)].IsPairedLayout(); }

// ---- Drawing ----------------------------------------------------------------------------

void CFEqList::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
}

ui::LRESULT CFEqList::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // Reads lParam as a pointer only when called, because for messages other than the drag ones it
  // is a plain number.
  const auto point = [lParam] { return *reinterpret_cast<const ui::Point*>(lParam); };
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased; OnPaint draws it instead, which avoids painting it twice.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_GRAPH_CLICKED: OpenParameterPopup(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_BUTTON_COMMAND: OnPairCommand(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_DRAG_BEGIN: OnDragBegin(static_cast<ui::UINT>(wParam), point()); return 0;
    case WMU_DRAG_MOVE: m_Drag.ShowAt(point()); return 0;
    case WMU_DRAG_DROP: OnDragDrop(point()); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    // The page has no use for the jog itself, so without a popup the message is swallowed.
    case WMU_JOG:
      if (m_pPopup) m_pPopup->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBit(a, lParam); return 0;
    case WMU_AREA_NAME: ForwardToPopup(msg, wParam, lParam); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_SEL_INPUT_CHANNEL:
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (!m_bInput) OnSelect(a);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
