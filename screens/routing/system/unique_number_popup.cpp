/*
 * Shows fifteen number buttons for one engine and reports the choice as the popup's result.
 * Creation reads the engine's stored number and lights its button; a click on a number then
 * changes just the member and the lit button. The cursor keys move the focus without choosing. The
 * focus id kept in the skin host is what the key handling steers by, so it is updated together
 * with the real focus.
 */
#include "screens/routing/system/unique_number_popup.h"

#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

// The base adds its frame around this and rounds the window up to 512 x 248.
constexpr ui::Rect kClient{0, 0, 490, 229};
constexpr ui::Rect kCancelRect{152, 200, 232, 225};   // inclusive
constexpr ui::Rect kOkRect{269, 200, 349, 225};
constexpr int kIdleSeconds = 30;
constexpr int kFont = 9;
constexpr int kIconId = 325;
constexpr ui::Point kIconAt{68, 47};
constexpr ui::Rect kNumberPanel{54, 90, 444, 175};
constexpr ui::COLORREF kNumberPanelColour = 0x7BA56B;
constexpr int kPerRow = 8;

ui::UINT NumberId(int number) { return UNIQUE_NUMBER_ID + static_cast<ui::UINT>(number - 1); }

}  // namespace

CPUniqueNumber::CPUniqueNumber(ui::Window* owner, int index) : m_nIndex(index) {
  // m_nIndex is set before this call because creating the window brings WM_CREATE, and OnCreate
  // reads the index.
  Create("UNIQUE NUMBER SELECT", kClient, owner, kIdleSeconds);
}

// Destroying the window here lets it go while the buttons and labels still exist.
CPUniqueNumber::~CPUniqueNumber() { Destroy(); }

int CPUniqueNumber::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_btnCancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, UNIQUE_CANCEL_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                     ui::kBlack);
  m_btnOk.Create("OK", ui::WS_VISIBLE, kOkRect, this, UNIQUE_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_Icon = ui::Bitmap::FromResource(kIconId);
  m_lblPrompt.Create("Choose a unique number.", {118, 40, 510, 62}, this, CONTROL_ID_NONE)
      ->SetFont(kFont)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  m_lblRestart.Create("(Re-starting of all components is required.)", {118, 62, 510, 84}, this, CONTROL_ID_NONE)
      ->SetFont(kFont)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  const CSystemData* sd = CSystemData::Instance();
  // With 0, as without system data, no number button is lit.
  m_nNumber = sd ? sd->GetCommonSetupByte(CM_ENGINE_IDS + m_nIndex) : 0;
  for (int i = 0; i < UNIQUE_NUMBERS; ++i) {
    const std::string text = std::to_string(i + 1);
    // Eight buttons fill the first row and seven the second: number 9 has i = 8 and lands at x 97,
    // y 137. The button takes inclusive corners, hence the minus 1 below.
    const ui::Rect r = ui::Rect::FromSize(97 + 39 * (i % kPerRow), 103 + 34 * (i / kPerRow), 31, 24);
    m_aNumber[static_cast<size_t>(i)].Create(text.c_str(), ui::WS_VISIBLE, {r.left, r.top, r.right - 1, r.bottom - 1}, this,
                                             NumberId(i + 1), BUTTON_TOGGLE, true, ui::kWhite, 0);
    m_aNumber[static_cast<size_t>(i)].SetState(i + 1 == m_nNumber ? 1 : 0, false);
  }
  m_btnCancel.TakeFocus();
  // The focus starts on CANCEL, and OnKey needs the id to find its first move.
  GetSkinHost().SetFocusId(UNIQUE_CANCEL_ID);
  return 0;
}

void CPUniqueNumber::OnClick(ui::UINT id) {
  if (id >= NumberId(1) && id <= NumberId(UNIQUE_NUMBERS)) {
    m_nNumber = static_cast<int>(id - UNIQUE_NUMBER_ID) + 1;
    // Setting all the toggles again makes them act as one group: clicking the lit number leaves it
    // lit.
    for (int i = 0; i < UNIQUE_NUMBERS; ++i) m_aNumber[static_cast<size_t>(i)].SetState(i + 1 == m_nNumber ? 1 : 0, false);
    return;
  }
  if (id == UNIQUE_OK_ID) {
    // Number 1 ends as 3 and 15 as 17, which keeps a choice apart from CANCEL's 0.
    EndPopup(m_nNumber + 2);
    return;
  }
  // For CANCEL the difference is 0.
  EndPopup(static_cast<int>(id) - static_cast<int>(UNIQUE_CANCEL_ID));
}

void CPUniqueNumber::OnKey(ui::WPARAM key) {
  if (key == KEY_PAGE_UP) {
    // The keys work through the buttons, which leaves the result to be worked out in OnClick
    // alone.
    m_btnOk.SetState(0, true);
    return;
  }
  if (key == KEY_PAGE_DOWN || key == KEY_ESC) {
    m_btnCancel.SetState(0, true);
    return;
  }
  const ui::UINT f = GetSkinHost().GetFocusId();
  const bool onNumber = f >= NumberId(1) && f <= NumberId(UNIQUE_NUMBERS);
  const int n = onNumber ? static_cast<int>(f - UNIQUE_NUMBER_ID) + 1 : 0;
  ui::UINT target = 0;
  switch (key) {
    case KEY_UP:
      // CANCEL and OK go up to the numbers that stand above them, 11 and 14.
      if (n >= 9) target = NumberId(n - 8);
      else if (f == UNIQUE_CANCEL_ID) target = NumberId(11);
      else if (f == UNIQUE_OK_ID) target = NumberId(14);
      break;
    case KEY_DOWN:
      // Number 8 has nothing below it, so 8 + 8 = 16 is cut to 15.
      if (n >= 1 && n <= 8) target = NumberId(std::min(n + 8, UNIQUE_NUMBERS));
      else if (n >= 9 && n <= 12) target = UNIQUE_CANCEL_ID;
      else if (n >= 13) target = UNIQUE_OK_ID;
      break;
    case KEY_RIGHT:
      if (!onNumber) target = UNIQUE_OK_ID;
      else if (n != 8 && n != 15) target = NumberId(n + 1);
      break;
    case KEY_LEFT:
      if (!onNumber) target = UNIQUE_CANCEL_ID;
      else if (n != 1 && n != 9) target = NumberId(n - 1);
      break;
    default: break;
  }
  // The id is stored only when the control could be focused, so the two stay in step.
  if (target && FocusControl(*this, target)) GetSkinHost().SetFocusId(target);
}

void CPUniqueNumber::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  dc.FillSolidRect(kNumberPanel, kNumberPanelColour);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kIconAt.x, kIconAt.y);
}

ui::LRESULT CPUniqueNumber::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
