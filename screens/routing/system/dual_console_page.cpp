/*
 * Shows the system configuration panel beside two switches that mirror two bits of the setup byte
 * CM_CUE_LINK. A click only writes its bit to CSystemData; the bit-change message for that address
 * then leads to RefreshSwitches, which reads both bits back into the buttons. The page-refresh
 * message fills the panel and switches, and has to come after creation, which leaves the switches
 * without captions.
 */
#include "screens/routing/system/dual_console_page.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/system_paint.h"

namespace {

constexpr int kFont = 9;
constexpr ui::Rect kGroupRect{10, 39, 193, 426};
constexpr int kGroupFillValue = 2;
constexpr ui::Rect kHeadingRect{9, 18, 177, 28};
constexpr ui::Rect kLinkRect{32, 39, 152, 49};
constexpr ui::Rect kCueLabelRect{12, 77, 118, 87};
constexpr ui::Rect kCueRect{121, 73, 173, 91};
constexpr ui::Rect kTalkbackLabelRect{12, 105, 116, 128};
constexpr ui::Rect kTalkbackRect{121, 109, 173, 127};
constexpr ui::Rect kRuleUnderPanel{10, 30, 790, 32};
constexpr ui::Rect kRuleRightOfGroup{201, 30, 203, 426};
constexpr const char* kLink = "LINK";
constexpr int kCueBit = 0;
constexpr int kTalkbackBit = 1;

void SideLabel(CCLabel& label, const char* text, const ui::Rect& rect, ui::Window* parent) {
  label.Create(text, rect, parent, CONTROL_ID_NONE)->SetFont(kFont)->SetStaticEdge(false)->SetAlign(1, 3);
}

}  // namespace

// Destroys the window while the child controls still exist and virtual calls still reach this
// class; in the base destructor neither would hold.
CFDualConsole::~CFDualConsole() { Destroy(); }

// The group has to be created before the controls that name it as their parent.
int CFDualConsole::OnCreate() {
  m_Panel.Create({0, 0}, this, DUAL_CONSOLE_PANEL_ID);
  m_Group.Create(nullptr, kGroupRect, this, CONTROL_ID_NONE, kGroupFillValue);
  m_lblHeading.Create("DUAL CONSOLE PARAMETERS", kHeadingRect, &m_Group, CONTROL_ID_NONE)->SetFont(kFont)->SetStaticEdge(false);
  m_lblLink.Create("DUAL CONSOLE LINK", kLinkRect, &m_Group, CONTROL_ID_NONE)->SetFont(kFont)->SetStaticEdge(false);
  SideLabel(m_lblCue, "CUE ON/OFF", kCueLabelRect, &m_Group);
  m_btnCue.Create("", ui::WS_VISIBLE, kCueRect, &m_Group, DUAL_CONSOLE_CUE_ID, BUTTON_TOGGLE, true, 0xFFFFFF, 0);
  SideLabel(m_lblTalkback, "TALKBACK DIMMER\nON/OFF", kTalkbackLabelRect, &m_Group);
  m_btnTalkback.Create("", ui::WS_VISIBLE, kTalkbackRect, &m_Group, DUAL_CONSOLE_TALKBACK_ID, BUTTON_TOGGLE, true, 0xFFFFFF, 0);
  return 0;
}

// Without system data the switches keep their last state and caption.
void CFDualConsole::RefreshSwitches() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  m_btnCue.SetState(sd->GetCommonSetupBit(CM_CUE_LINK, kCueBit), false);
  m_btnCue.SetText(kLink);
  m_btnTalkback.SetState(sd->GetCommonSetupBit(CM_CUE_LINK, kTalkbackBit), false);
  m_btnTalkback.SetText(kLink);
}

void CFDualConsole::OnPageRefresh() {
  GetSkinHost().RegisterPageFocus(&m_Panel.SetupButton(), 0);
  m_Panel.Refresh();
  RefreshSwitches();
}

void CFDualConsole::OnKey(ui::WPARAM key) {
  const ui::UINT focused = FocusedControlId();
  ui::UINT target = 0;
  // The setup button and both switches have consecutive ids, 1537 to 1539, so a move is one id up
  // or down: Down from 1538 gives 1539. At either end target stays 0 and the focus doesn't move.
  if (key == KEY_UP && focused > DUAL_CONSOLE_SETUP_ID && focused <= DUAL_CONSOLE_TALKBACK_ID) target = focused - 1;
  if (key == KEY_DOWN && focused >= DUAL_CONSOLE_SETUP_ID && focused < DUAL_CONSOLE_TALKBACK_ID) target = focused + 1;
  if (target) FocusControl(*this, target);
}

void CFDualConsole::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  Draw3dRect(dc, kRuleUnderPanel, ui::kBlack, ui::kWhite);
  Draw3dRect(dc, kRuleRightOfGroup, ui::kBlack, ui::kWhite);
}

ui::LRESULT CFDualConsole::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as handled, since OnPaint draws it through PaintBehind; erasing here
    // as well would paint it twice.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: {
      CSystemData* sd = CSystemData::Instance();
      const int state = lParam != 0 ? 1 : 0;
      // wParam is the id of the clicked control. Other ids write nothing, and without system data
      // the click is dropped.
      if (sd && wParam == DUAL_CONSOLE_CUE_ID) sd->SetCommonSetupBit(CM_CUE_LINK, kCueBit, state);
      if (sd && wParam == DUAL_CONSOLE_TALKBACK_ID) sd->SetCommonSetupBit(CM_CUE_LINK, kTalkbackBit, state);
      return 0;
    }
    case WMU_AREA_COMMON_SETUP_BIT:
      // wParam is the changed address. Both switches live in this one byte, so a change to either
      // bit refreshes the pair.
      if (static_cast<int>(wParam) == CM_CUE_LINK) RefreshSwitches();
      return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
