/*
 * Turns configuration bits from the data store into the panel's texts and runs a single popup.
 * Create makes the window, whose creation message builds the child controls and calls Refresh, the
 * one place that fills the state labels and enables the button. A click on that button opens the
 * popup, and the popup's result message releases it. m_bPopupOpen ties these two steps together,
 * so a second click while the popup is open, or a result without one, is ignored.
 */
#include "screens/routing/system/system_configuration.h"

#include "controls/base/control_messages.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/system_popups.h"

namespace {

constexpr int kTitleFont = 9;
constexpr int kStateFont = 14;
constexpr ui::Rect kTitleRect{5, 5, 150, 20};
constexpr ui::Rect kSetupRect{151, 4, 166, 19};
constexpr ui::Rect kConsoleRect{168, 4, 364, 20};
constexpr ui::Rect kModeRect{364, 4, 476, 20};
constexpr ui::Rect kCascadeRect{476, 4, 636, 20};
constexpr char kSetupGlyph[] = "\x06";
constexpr const char* kTitle = "SYSTEM CONFIGURATION";

// Common Setup byte 47 and Console Setup byte 90 bits the panel reads.
constexpr int kMirrorBit = 0;
constexpr int kCascadeOnBit = 2;
constexpr int kCascadeSlaveBit = 3;
constexpr int kSecondConsoleBit = 0;

void StateLabel(CCLabel& label, const ui::Rect& rect, ui::Window* parent) {
  label.Create("", rect, parent, 1)->SetFont(kStateFont)->SetAlign(0, 0)->SetBackColour(0)->SetBevel(true);
}

}  // namespace

CCSystemConfiguration::~CCSystemConfiguration() {
  // The popup was opened for this window, so it is released first, while the window still exists.
  m_pPopup.reset();
  Destroy();
}

CCSystemConfiguration* CCSystemConfiguration::Create(ui::Point origin, ui::Window* parent, ui::UINT id) {
  // The id must be stored before the window is created, because creation sends WM_CREATE and
  // OnCreate derives the button's id from it. Stored later, the button would get id 1 and OnClick
  // would not match it.
  m_nBaseId = id;
  ui::Window::Create(parent, SYSTEM_CONFIGURATION_RECT.Offset(origin.x, origin.y), id, ui::WS_CHILD | ui::WS_VISIBLE);
  return this;
}

int CCSystemConfiguration::OnCreate() {
  m_lblTitle.Create(kTitle, kTitleRect, this, CONTROL_ID_NONE)->SetFont(kTitleFont)->SetStaticEdge(false);
  m_lblTitle.BringToTop();
  m_btnSetup.Create(kSetupGlyph, ui::WS_VISIBLE, kSetupRect, this, m_nBaseId + 1, BUTTON_MOMENTARY, true, 0xFFFFFF, 0);
  StateLabel(m_lblConsole, kConsoleRect, this);
  StateLabel(m_lblMode, kModeRect, this);
  StateLabel(m_lblCascade, kCascadeRect, this);
  Refresh();
  return 0;
}

void CCSystemConfiguration::Refresh() {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  m_btnSetup.SetEnable(sd->m_bOffline || IsEngineOnly(*sd));
  const bool dual = sd->GetCommonSetupBit(CM_SYSTEM, CM_SYSTEM_DUAL_CONSOLE_BIT) != 0;
  const bool second = sd->GetConsoleSetupBit(CS_CONSOLE_NUMBER, kSecondConsoleBit, 0) != 0;
  // The console number counts only when the dual bit is set: dual 0 with second 1 still reads
  // SINGLE CONSOLE. The slave bit below depends on the cascade bit in the same way.
  m_lblConsole.SetText(!dual ? "SINGLE CONSOLE" : second ? "DUAL CONSOLE [CONSOLE 2]" : "DUAL CONSOLE [CONSOLE 1]");
  m_lblMode.SetText(sd->GetCommonSetupBit(CM_SYSTEM, kMirrorBit) ? "MIRROR MODE" : "STANDARD MODE");
  const bool cascade = sd->GetCommonSetupBit(CM_SYSTEM, kCascadeOnBit) != 0;
  const bool slave = sd->GetCommonSetupBit(CM_SYSTEM, kCascadeSlaveBit) != 0;
  m_lblCascade.SetText(!cascade ? "CASCADE OFF" : slave ? "CASCADE ON [SLAVE]" : "CASCADE ON [MASTER]");
}

void CCSystemConfiguration::OnClick(ui::UINT id) {
  if (id != m_nBaseId + 1 || m_bPopupOpen) return;
  m_pPopup = SystemPopupSlot::Get().OpenOperationMode(this, kTitle);
  // If no popup was opened the flag stays false, so the next click tries again.
  m_bPopupOpen = m_pPopup != nullptr;
}

void CCSystemConfiguration::OnPopupResult() {
  if (!m_bPopupOpen) return;
  m_bPopupOpen = false;
  m_pPopup.reset();
}

ui::LRESULT CCSystemConfiguration::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<ui::DC*>(wParam);
      if (!dc) return 0;
      dc->FillSolidRect(GetClientRect(), SYSTEM_CONFIGURATION_BACK);
      return 1;
    }
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);   // the erase painted everything
      return 0;
    }
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
