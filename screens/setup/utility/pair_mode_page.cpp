/*
 * Lets the user switch between horizontal and vertical pairing with two radio buttons, and stores
 * the choice only after a confirmation. A click records the wanted mode and opens the popup; the
 * popup's result either writes the mode to the system data or sets the buttons back. The stored
 * byte decides what is shown, so ShowMode runs on page refresh, on a cancelled change and when the
 * common setup area reports a change to that byte.
 */
#include "screens/setup/utility/pair_mode_page.h"

#include <algorithm>

#include "controls/base/control_styles.h"
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr ui::Rect kPairPanel{176, 75, 608, 320};
// Button and picture positions are relative to the panel. Both are centred on x = 104, and the
// right-hand pair is the same rectangles moved by 226, to x = 330.
constexpr ui::Rect kPairButton{48, 50, 160, 90};
constexpr ui::Rect kPairPicture{40, 100, 168, 228};
constexpr int kPairRightShift = 226;
constexpr ui::Rect kPairConfirmRect{0, 0, 300, 150};
constexpr int kPairConfirmIdleSeconds = 30;
constexpr int kPairTitleFont = PAIR_FONT2_WHITE;

}  // namespace

CFPairMode::CFPairMode() = default;

CFPairMode::~CFPairMode() {
  // The popup has this page as its parent, so it is deleted before the page's window.
  m_pConfirm.reset();
  Destroy();
}

int CFPairMode::OnCreate() {
  m_Panel.Create("PAIR MODE", kPairPanel, this, 0, GROUP_FILL_DEFAULT_FRAMED)->SetTitleFont(kPairTitleFont);
  // WS_GROUP on the first button only, so that both belong to one radio group.
  m_Horizontal.Create("HORIZONTAL\nPAIR", ui::WS_VISIBLE | WS_GROUP, kPairButton, &m_Panel, PAIR_HORIZONTAL_ID,
                      BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_Vertical.Create("VERTICAL\nPAIR", ui::WS_VISIBLE, kPairButton.Offset(kPairRightShift, 0), &m_Panel, PAIR_VERTICAL_ID,
                    BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_HorizontalPicture.Create("", kPairPicture, &m_Panel, 0)->SetBitmap(PAIR_PICTURE_HORIZONTAL);
  m_VerticalPicture.Create("", kPairPicture.Offset(kPairRightShift, 0), &m_Panel, 0)->SetBitmap(PAIR_PICTURE_VERTICAL);
  return 0;
}

// Any non-zero byte counts as vertical, and missing data as horizontal. Only the chosen button is
// set; the radio group takes care of the other.
void CFPairMode::ShowMode() {
  const CSystemData* sd = CSystemData::Instance();
  const bool vertical = sd && sd->GetCommonSetupByte(CM_PAIR_MODE) != 0;
  ModeButton(vertical ? 1 : 0).SetState(1, false);
}

void CFPairMode::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  ShowMode();
  const CSystemData* sd = CSystemData::Instance();
  // The mode can be changed only on the console whose number byte is 0; without system data the
  // buttons stay enabled.
  const bool enabled = !sd || sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) == 0;
  m_Horizontal.SetEnable(enabled);
  m_Vertical.SetEnable(enabled);
  const ui::UINT focus = host.GetFocusId();
  // A focus id left over from elsewhere is moved to the first button, because OnKey ignores keys
  // unless one of the two has the focus.
  if (focus != PAIR_HORIZONTAL_ID && focus != PAIR_VERTICAL_ID) host.SetFocusId(PAIR_HORIZONTAL_ID);
  ModeButton(host.GetFocusId() == PAIR_VERTICAL_ID ? 1 : 0).TakeFocus();
}

void CFPairMode::OnClicked(ui::UINT id) {
  const CSystemData* sd = CSystemData::Instance();
  // An open popup blocks further clicks, which keeps m_byChosenMode unchanged until OnPopupResult
  // uses it.
  if (!sd || (id != PAIR_HORIZONTAL_ID && id != PAIR_VERTICAL_ID) || m_pConfirm) return;
  // The horizontal id gives 0, matching the stored value that ShowMode reads as horizontal.
  m_byChosenMode = static_cast<uint8_t>(id - PAIR_HORIZONTAL_ID);
  if (m_byChosenMode == sd->GetCommonSetupByte(CM_PAIR_MODE)) return;
  auto popup = std::make_unique<CPMessage>(kPairConfirmRect, this, "PAIR MODE", MESSAGE_CANCEL_OK, kPairConfirmIdleSeconds);
  if (!popup->IsCreated()) {
    // The click has already moved the radio button, so without a popup to confirm it the display
    // goes back to the stored mode.
    ShowMode();
    return;
  }
  popup->SetText("Will change pair mode.", "Are you sure ?");
  popup->Run();
  m_pConfirm = std::move(popup);
}

// Only result 1 stores the mode. Either way the popup is released at the end, which lets OnClicked
// accept a new choice.
void CFPairMode::OnPopupResult(int result) {
  CSystemData* sd = CSystemData::Instance();
  if (result == 1 && sd) {
    sd->SetCommonSetupByte(CM_PAIR_MODE, m_byChosenMode);
    sd->SendEventWord(EVT_SCENE_UPDATE, PAIR_MODE_UPDATE_WORD);
    uint8_t head[PAIR_MODE_RESEND_BYTES];
    // The block is read after the mode byte has been stored, so writing it back can't bring the
    // old mode back. The values stay the same; the write serves to send them again.
    sd->GetCommonSetupStr(0, head, PAIR_MODE_RESEND_BYTES);
    sd->SetCommonSetupStr(0, head, PAIR_MODE_RESEND_BYTES);
  } else {
    // The clicked button does not stay on when nothing was changed.
    ShowMode();
  }
  m_pConfirm.reset();
}

void CFPairMode::OnKey(int key) {
  SkinHost& host = GetSkinHost();
  const ui::UINT focus = host.GetFocusId();
  if (focus != PAIR_HORIZONTAL_ID && focus != PAIR_VERTICAL_ID) return;
  ui::UINT to = 0;
  // Right works only from the horizontal button and Left only from the vertical one; other moves
  // leave the target at 0 and do nothing.
  if (key == KEY_RIGHT && focus == PAIR_HORIZONTAL_ID) to = PAIR_VERTICAL_ID;
  if (key == KEY_LEFT && focus == PAIR_VERTICAL_ID) to = PAIR_HORIZONTAL_ID;
  if (key == KEY_ENTER) {
    ModeButton(focus == PAIR_VERTICAL_ID ? 1 : 0).SetState(1, true);
    return;
  }
  if (to == 0) return;
  host.SetFocusId(to);
  ModeButton(to == PAIR_VERTICAL_ID ? 1 : 0).TakeFocus();
}

ui::LRESULT CFPairMode::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(static_cast<int>(lParam)); return 0;
    case WMU_AREA_COMMON_SETUP:
      // True only if the changed range covers the mode byte, with a length of 0 taken as one byte.
      if (a <= CM_PAIR_MODE && a + std::max(static_cast<int>(lParam), 1) > CM_PAIR_MODE) ShowMode();
      return 0;
    case WMU_KEY: OnKey(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
