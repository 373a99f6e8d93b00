/*
 * Runs a page of GEQ strips in a grid of four columns and three rows, one tab's GEQs at a time.
 * WindowProc routes the messages: clicks write a setting or open a popup, and data change messages
 * redraw the strips they touch. m_nFirstGeq and m_bGeqReverseOrder decide which GEQ a slot shows,
 * so both must be current before GeqOfSlot, SlotOf or a refresh is used. The page owns at most one
 * popup in m_pPopup, and m_nPendingKind tells how its messages and its answer are treated.
 */
#include "screens/effect/geq/geq_assign.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/accessors/geq_accessors.h"
#include "data/accessors/patch_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/select_tables.h"
#include "screens/effect/geq/geq_link_popups.h"
#include "screens/effect/geq/geq_parameter.h"
#include "sections/geq/geq_texts.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kGeqAssignColumns = 4;
constexpr int kGeqAssignRows = 3;
constexpr int kGeqAssignLeft = 16;
constexpr int kGeqAssignColumnPitch = 189;
constexpr int kGeqAssignRightHalfShift = 13;   // columns 2 and 3
constexpr int kGeqAssignBottomRowY = 322;      // row 0 is the bottom row
constexpr int kGeqAssignRowPitch = 145;
constexpr int kGeqAssignSecondTab = 2;
constexpr int kGeqTabGeqs = 12;
// The LINK button inside the first strip of its pair.
constexpr ui::Rect kGeqLinkButton{158, 88, 202, 105};
constexpr ui::Rect kGeqOrderPanel{588, 4, 768, 28};
constexpr ui::Rect kGeqOrderLabel{6, 4, 100, 20};
constexpr ui::Rect kGeqReverseButton{104, 3, 174, 20};
constexpr int kGeqOrderPanelFill = 3;
constexpr int kGeqNamePair = PAIR_FONT1_WHITE;
constexpr int kGeqInputNamePair = PAIR_FONT1_LIGHT_CYAN;
constexpr int kGeqOutputNamePair = PAIR_FONT1_ORANGE;
// Slot s shows GEQ B + s + this with the rows reversed: the top and bottom rows swap.
constexpr std::array<int, GEQ_ASSIGN_SLOTS> GeqDisplayOrderOffsets = {8, 8, 8, 8, 0, 0, 0, 0, -8, -8, -8, -8};


// The range is half-open: address 10 with length 2 holds 10 and 11 but not 12, and a length of 0
// holds nothing.
bool GeqRangeHolds(int address, int length, int at) { return address <= at && at < address + length; }

}  // namespace

CFGeqAssign::CFGeqAssign() = default;

// The popup was created with this page as its parent, so it goes first, while the page's window
// still exists.
CFGeqAssign::~CFGeqAssign() {
  DeleteGeqAssignPopup();
  Destroy();
}

// Slots count from the bottom left, so a higher row has a smaller y. Slot 6 is column 2, row 1: x
// = 16 + 378 + 13 = 407 and y = 322 - 145 = 177.
ui::Point CFGeqAssign::StripOrigin(int s) {
  const int column = s % kGeqAssignColumns;
  const int x = kGeqAssignLeft + kGeqAssignColumnPitch * column + (column >= 2 ? kGeqAssignRightHalfShift : 0);
  return {x, kGeqAssignBottomRowY - kGeqAssignRowPitch * (s / kGeqAssignColumns)};
}

// On the second tab m_nFirstGeq is 12, so slot 0 shows GEQ 12, or GEQ 20 with the rows reversed. A
// slot outside the grid gives -1.
int CFGeqAssign::GeqOfSlot(int s) const {
  if (s < 0 || s >= GEQ_ASSIGN_SLOTS) return -1;
  return m_nFirstGeq + s + (m_bGeqReverseOrder ? GeqDisplayOrderOffsets[static_cast<size_t>(s)] : 0);
}

// Inverse of GeqOfSlot: with the second tab reversed, GEQ 20 gives k = 8 and then slot 0. A GEQ of
// the other tab gives -1, which the Show and Refresh methods take as nothing to draw.
int CFGeqAssign::SlotOf(int g) const {
  const int k = g - m_nFirstGeq;
  if (k < 0 || k >= GEQ_ASSIGN_SLOTS) return -1;
  // The offsets are their own inverse.
  return k + (m_bGeqReverseOrder ? GeqDisplayOrderOffsets[static_cast<size_t>(k)] : 0);
}

// Splits a control ID into strip and control, undoing the numbering StripId gives. IDs from
// GEQ_ASSIGN_LINK_FIRST_ID on belong to the LINK buttons and are refused.
bool CFGeqAssign::StripControlOf(ui::UINT id, int* slot, int* offset) {
  if (id < GEQ_ASSIGN_STRIP_FIRST_ID || id >= GEQ_ASSIGN_LINK_FIRST_ID) return false;
  const int k = static_cast<int>(id - GEQ_ASSIGN_STRIP_FIRST_ID);
  *slot = k / GEQ_ASSIGN_STRIP_ID_STEP;
  *offset = k % GEQ_ASSIGN_STRIP_ID_STEP;
  // IDs between the last strip and the first LINK button fail here, after both outputs were
  // written, so callers must go by the return value.
  return *slot < GEQ_ASSIGN_SLOTS;
}

int CFGeqAssign::OnCreate() {
  m_grpOrder.Create(nullptr, kGeqOrderPanel, this, CONTROL_ID_NONE, kGeqOrderPanelFill);
  m_btnReverse.Create("REVERSE", ui::WS_VISIBLE, kGeqReverseButton, &m_grpOrder, GEQ_ASSIGN_REVERSE_ID, BUTTON_TOGGLE,
                      true, 0, 0);
  m_lblOrder.Create("DISPLAY ORDER", kGeqOrderLabel, &m_grpOrder, CONTROL_ID_NONE)->SetFont(kGeqNamePair);
  for (int s = 0; s < GEQ_ASSIGN_SLOTS; ++s)
    m_aStrip[static_cast<size_t>(s)].Create(StripOrigin(s), this, StripId(s, 0), (s & 1) != 0);
  // A LINK button is a child of the page, not of the strip, so the strip's origin is added to its
  // place. Pair 3 starts at slot 6, which puts its left edge at 407 + 158 = 565.
  for (int k = 0; k < GEQ_ASSIGN_PAIRS; ++k) {
    const ui::Point o = StripOrigin(2 * k);
    m_aLink[static_cast<size_t>(k)].Create("LINK", ui::WS_VISIBLE, kGeqLinkButton.Offset(o.x, o.y), this,
                                           GEQ_ASSIGN_LINK_FIRST_ID + static_cast<ui::UINT>(k), BUTTON_TOGGLE, true, 0, 0);
  }
  // The drag window works with the page's own band and parameter buffers and stays hidden after
  // creation.
  m_Drag.CreateGeq(this, FLOAT_GEQ, m_abyDragBands.data(), m_abyDragParams.data(), GEQ_ASSIGN_DRAG_ID);
  m_Drag.Show(0);
  return 0;
}

// ---- What a strip shows -----------------------------------------------------------------

void CFGeqAssign::ShowGeqOnOff(int g) {
  const int s = SlotOf(g);
  if (s < 0) return;
  const int on = IsGeqOn(g);
  CCButton& button = Strip(s).OnButton();
  button.SetText(on ? "GEQ ON" : "GEQ OFF");
  button.SetState(on ? 1 : 0, false);
}

// The insert channel is one number for both directions: below OUTPUT_TARGET_FIRST it is an input,
// from there on an output counted from zero. The unpatched value is tested first so that it can't
// be taken for a channel.
void CFGeqAssign::ShowGeqInsertPoint(int g) {
  const int s = SlotOf(g);
  const CSystemData* sd = CSystemData::Instance();
  if (s < 0 || !sd) return;
  CCGeqStrip& strip = Strip(s);
  const int channel = GetGeqInsertChannel(g);
  char name[DISPLAY_NAME_SIZE] = "";
  int pair = kGeqNamePair;
  uint16_t source = TEXTSRC_NONE;
  int sourceIndex = 0;
  if (channel == GEQ_INSERT_UNPATCHED) {
    std::snprintf(name, sizeof name, "%s", "NO ASSIGN");
  } else if (channel >= 0 && channel < OUTPUT_TARGET_FIRST) {
    sd->GetInputChannelName(channel, name, nullptr, 0);
    pair = kGeqInputNamePair;
    source = TEXTSRC_IN_SHORT;
    sourceIndex = channel;
  } else if (channel >= OUTPUT_TARGET_FIRST) {
    sd->GetOutputChannelName(channel - OUTPUT_TARGET_FIRST, name, 0);
    pair = kGeqOutputNamePair;
    source = TEXTSRC_OUT_SHORT;
    sourceIndex = channel - OUTPUT_TARGET_FIRST;
  }
  strip.InsertPoint().SetFont(pair)->SetText(name);
  strip.UserName().SetTextSource(source, static_cast<uint8_t>(sourceIndex));
  // Without a text source nothing supplies the user name, so it is emptied explicitly.
  if (source == TEXTSRC_NONE) strip.UserName().SetText("");
}

void CFGeqAssign::ShowGeqLink(int g) {
  const int s = SlotOf(g);
  if (s < 0) return;
  // Halving the slot finds the button from either GEQ of a pair. Reversing moves slots by 8, an
  // even number, so the two stay side by side: slots 0 and 1 become 8 and 9.
  LinkButton(s / 2).SetState(IsGeqLinked(g) ? 1 : 0, false);
}

// The short form redraws what scene data changes: the ON button, the graph and the availability.
// The full form is needed when the slot shows another GEQ, as name, insert point, link and meter
// sources then change too.
void CFGeqAssign::RefreshGeqStrip(int g, bool full) {
  const int s = SlotOf(g);
  const CSystemData* sd = CSystemData::Instance();
  if (s < 0 || !sd) return;
  CCGeqStrip& strip = Strip(s);
  ShowGeqOnOff(g);
  if (full) {
    strip.GeqName().SetText(GeqName(g));
    ShowGeqInsertPoint(g);
    // The two strips of a pair share one LINK button, so the even slot alone sets it.
    if ((s & 1) == 0) ShowGeqLink(g);
    strip.Meter(0).SetSource(GEQ_IN_METER_FIRST + static_cast<uint32_t>(g), METER_NO_SOURCE);
    strip.Meter(1).SetSource(GEQ_OUT_METER_FIRST + static_cast<uint32_t>(g), METER_NO_SOURCE);
  }
  const uint8_t* scene = sd->AreaImage(AREA_SCENE);
  // The graph is given addresses inside the scene image, at this GEQ's first band and first
  // parameter, so they must be set again when the slot's GEQ changes.
  strip.Graph().SetMode(scene + GeqBandAddress(g, 0), scene + GeqParamAddress(g, 0, 0));
  strip.SetNotAvailable(!IsGeqAvailableOnEngine(g));
  strip.Graph().Invalidate(true);
}

void CFGeqAssign::RefreshGeqStrips(bool skipMiddleRow) {
  for (int s = 0; s < GEQ_ASSIGN_SLOTS; ++s) {
    if (skipMiddleRow && s / kGeqAssignColumns == 1) continue;
    RefreshGeqStrip(GeqOfSlot(s), true);
  }
}

// ---- Tabs, clicks and popups ------------------------------------------------------------

void CFGeqAssign::OnPageRefresh(int tab) {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  const CSystemData* sd = CSystemData::Instance();
  // Both mapping members are set before RefreshGeqStrips, which finds its GEQs through them. A tab
  // number other than 2 shows the first twelve.
  m_nFirstGeq = tab == kGeqAssignSecondTab ? kGeqTabGeqs : 0;
  m_bGeqReverseOrder = sd && (sd->GetConsoleSetupByte(CS_GEQ_DISPLAY_ORDER, 0) & 1) != 0;
  m_btnReverse.SetState(m_bGeqReverseOrder ? 1 : 0, false);
  RefreshGeqStrips(false);
  GetSkinHost().RegisterPageFocus(&Strip(0).SelButton(), 0);
  Invalidate(true);
}

void CFGeqAssign::OnCtrlClick(ui::UINT id, int state) {
  if (id == GEQ_ASSIGN_REVERSE_ID) {
    // Only the setup byte is written here. The strips change places in OnConsoleSetup, once the
    // change message for that byte arrives.
    if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupByte(CS_GEQ_DISPLAY_ORDER, state & 1, 0);
    return;
  }
  if (id >= GEQ_ASSIGN_LINK_FIRST_ID && id < GEQ_ASSIGN_LINK_FIRST_ID + GEQ_ASSIGN_PAIRS) {
    OnLinkClick(static_cast<int>(id - GEQ_ASSIGN_LINK_FIRST_ID), state);
    return;
  }
  int s = 0, offset = 0;
  if (!StripControlOf(id, &s, &offset)) return;
  if (offset == GEQ_STRIP_SEL) OpenPatchSelect(s);
  if (offset == GEQ_STRIP_ON) SetGeqOn(GeqOfSlot(s), state != 0);
}

void CFGeqAssign::OnLinkClick(int k, int state) {
  // Slot 2 * k is the left strip of the pair in both display orders, so g is the pair's even GEQ.
  const int g = GeqOfSlot(2 * k);
  std::unique_ptr<CPBase> popup;
  if (!m_pPopup) {
    if (state != 0) {
      popup = std::make_unique<CPGeqLink>(this, g);
    } else {
      popup = std::make_unique<CPGeqLinkRelease>(this, g);
    }
  }
  // Refused (a popup open already, or three popups up): the button goes back to the data.
  if (!popup || !popup->IsCreated()) {
    ShowGeqLink(g);
    return;
  }
  m_pPopup = std::move(popup);
  // The link itself is not changed here. When the popup answers, OnPopupResult refreshes the
  // strips in full, which sets the LINK button from the data again.
  m_nPendingKind = state != 0 ? GEQ_POPUP_LINK : GEQ_POPUP_LINK_RELEASE;
}

void CFGeqAssign::OpenPatchSelect(int s) {
  ui::Window* view = GetSkinHost().MainView();
  if (!view) return;
  // The arguments live on this stack frame, so the receiver may use the pointer only until
  // SendMessage returns.
  SelectPopupArgs args{static_cast<uint32_t>(GeqOfSlot(s)), 0};
  view->SendMessage(WMU_OPEN_SELECT_POPUP, SELECT_GEQ_PATCH, reinterpret_cast<ui::LPARAM>(&args));
}

void CFGeqAssign::OpenParameterPopup(ui::UINT graphId) {
  int s = 0, offset = 0;
  CSystemData* sd = CSystemData::Instance();
  if (m_pPopup || !sd || !StripControlOf(graphId, &s, &offset) || offset != GEQ_STRIP_GRAPH) return;
  const int g = GeqOfSlot(s);
  // The selection is written before the popup is built, so it stays on this GEQ even if creation
  // fails.
  sd->SetConsoleSetupByte(CS_SELECTED_GEQ, g, 0);
  auto popup = std::make_unique<CPGeqParameter>("GEQ PARAMETER", GEQ_PARAMETER_POPUP_RECT, this, g);
  if (!popup->IsCreated()) return;
  // Owner and kind are stored before Run, so that messages coming in from then on are already
  // routed to this popup.
  m_pPopup = std::move(popup);
  m_nPendingKind = GEQ_POPUP_PARAMETER;
  m_pPopup->Run();
}

void CFGeqAssign::DeleteGeqAssignPopup() {
  m_pPopup.reset();
  m_nPendingKind = GEQ_POPUP_NONE;
}

void CFGeqAssign::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam != 0) return;
  // Only the data copy popup confirms anything; whatever another popup answers copies nothing.
  const bool copyConfirmed = m_nPendingKind == GEQ_POPUP_DATA_COPY && result == 1;
  DeleteGeqAssignPopup();
  RefreshGeqStrips(false);
  if (copyConfirmed) ApplyGeqCopy();
}

// ---- Data changes -----------------------------------------------------------------------

void CFGeqAssign::ForwardToParameterPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (m_pPopup && m_nPendingKind == GEQ_POPUP_PARAMETER) m_pPopup->SendMessage(msg, wParam, lParam);
}

void CFGeqAssign::OnScene(int address, int length) {
  for (int g = m_nFirstGeq; g < m_nFirstGeq + kGeqTabGeqs; ++g) {
    const int first = GeqBandAddress(g, 0);
    // Two half-open ranges overlap when each starts before the other ends, so one long change can
    // redraw several strips.
    if (address < first + GEQ_BAND_BLOCK_BYTES && first < address + length) RefreshGeqStrip(g, false);
  }
}

void CFGeqAssign::OnSceneBit(int address, int bit) {
  if (address == SC_GEQ_LINK || address == SC_GEQ_LINK + 1) {
    // The link flags fill two bytes, one bit per pair: bit 3 of the second byte is pair 11, whose
    // first GEQ is 22.
    const int pair = 8 * (address - SC_GEQ_LINK) + bit;
    ShowGeqLink(2 * pair);
    return;
  }
  int g = -1;
  if (address >= GeqBandAddress(0, 0) && address < GeqBandAddress(GEQ_COUNT, 0)) {
    // Blocks of equal size lie one after another, so the division gives the GEQ from an address in
    // the middle of its block. The parameter area below works the same way.
    g = (address - GeqBandAddress(0, 0)) / GEQ_BAND_BLOCK_BYTES;
  } else if (address >= GeqParamAddress(0, 0, 0) && address < SC_GEQ_LINK) {
    g = (address - GeqParamAddress(0, 0, 0)) / GEQ_PARAM_BYTES;
  }
  if (g < 0) return;
  // Bit 0 of the flag byte needs only the ON button redrawn; other bits refresh the strip.
  if (address == GeqFlagAddress(g) && bit == 0) {
    ShowGeqOnOff(g);
  } else {
    RefreshGeqStrip(g, false);
  }
}

void CFGeqAssign::OnPatch(int address, int length) {
  for (int g = m_nFirstGeq; g < m_nFirstGeq + kGeqTabGeqs; ++g)
    if (GeqRangeHolds(address, length, PATCH_GEQ_INPUTS + 2 * g)) ShowGeqInsertPoint(g);
}

void CFGeqAssign::OnConsoleSetup(int address, int length) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd || !GeqRangeHolds(address, length, CS_GEQ_DISPLAY_ORDER)) return;
  // The new order must be stored before the refresh, as GeqOfSlot reads it.
  m_bGeqReverseOrder = (sd->GetConsoleSetupByte(CS_GEQ_DISPLAY_ORDER, 0) & 1) != 0;
  // The middle row shows the same GEQs either way.
  RefreshGeqStrips(true);
  m_btnReverse.SetState(m_bGeqReverseOrder ? 1 : 0, false);
}

void CFGeqAssign::OnEngineSetup(int address, int length) {
  // The refresh asks IsGeqAvailableOnEngine again for each strip.
  if (GeqRangeHolds(address, length, ES_HMX_EFFECT_RACKS)) RefreshGeqStrips(false);
}

ui::LRESULT CFGeqAssign::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  const auto point = [lParam] { return lParam ? *reinterpret_cast<const ui::Point*>(lParam) : ui::Point{}; };
  // A case that returns ends the message here; one that breaks goes on to the parameter popup
  // after the switch.
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_GRAPH_CLICKED: OpenParameterPopup(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_DRAG_BEGIN: OnDragBegin(static_cast<ui::UINT>(wParam), point()); return 0;
    case WMU_DRAG_MOVE: OnDragMove(point()); return 0;
    case WMU_DRAG_DROP: OnDragDrop(point()); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(a, lParam != 0); return 0;
    case WMU_JOG:
      // The jog reaches whichever popup is open, except the data copy one.
      if (m_pPopup && m_nPendingKind != GEQ_POPUP_DATA_COPY) m_pPopup->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_AREA_SCENE: OnScene(a, n); break;
    case WMU_AREA_SCENE_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { OnSceneBit(a, b); });
      break;
    case WMU_AREA_PATCH: OnPatch(a, n); break;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetup(a, n); break;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetup(a, n); break;
    // The page shows nothing from these two, but they break rather than return so that the
    // parameter popup still gets them.
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
    case WMU_AREA_COMMON_SETUP: break;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
  // Every data change of the page reaches the GEQ PARAMETER popup as well.
  ForwardToParameterPopup(msg, wParam, lParam);
  return 0;
}
