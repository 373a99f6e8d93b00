/*
 * Builds a grid of function buttons with a row of service buttons below it, and acts on clicks,
 * keys and a timeout, which WindowProc hands to their handlers. Choosing a function, cancelling
 * and timing out end in the same write to CS_FUNCTION, the last two only when PreviousFunction has
 * one to return to. The handlers share the idle countdown: function choice, EXIT, CANCEL, OPTION
 * and VERSION stop it first, so that it cannot fire in the middle of their work. Code that follows
 * a modal dialog must not use this object, which may be gone by then.
 */
#include "app/view/function_menu.h"

#include <string>

#include "app/dialogs/remote_setup_dialog.h"
#include "app/view/marovin_view.h"
#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/store/system_data.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"
#include "screens/page/function_captions.h"
#include "sections/support/fitted_path.h"
#include "remote/remote_link.h"

namespace {

constexpr int kMenuBackgroundId = 387;
constexpr int kButtonsPerRow = 8;
constexpr int kButtonLeft = 30, kButtonTop = 30, kButtonStepX = 96, kButtonStepY = 130, kButtonSize = 65;
// Indexed by function number; the ids of the third row do not follow on from each other, so a face
// cannot be computed from its number.
constexpr std::array<int, 24> kFaceIds = {140, 141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151,
                                          152, 153, 154, 155, 397, 405, 400, 403, 399, 406, 402, 404};
struct RowColours {
  ui::COLORREF first;
  ui::COLORREF second;
};
// One pair for each row of eight, picked by n / 8: function 17 takes the third pair.
constexpr std::array<RowColours, 3> kRowColours = {{
    {ui::RGB(255, 255, 128), ui::RGB(96, 96, 0)},
    {ui::RGB(255, 128, 128), ui::RGB(96, 0, 0)},
    {ui::RGB(0, 128, 255), ui::RGB(0, 64, 128)},
}};

constexpr int kExitFace = 767, kOptionFace = 768, kLinkOffFace = 769, kLinkOnFace = 770, kVersionFace = 771;
constexpr ui::Rect kExitRect{29, 400, 99, 444};
constexpr ui::Rect kOptionRect{154, 400, 210, 444};
constexpr ui::Rect kConnectionRect{232, 400, 288, 444};
constexpr ui::Rect kVersionRect{310, 400, 366, 444};
constexpr ui::Rect kRemoteRect{484, 400, 540, 444};
constexpr ui::Rect kCancelRect{686, 420, 768, 443};
// Centred over CONNECTION and wide enough for "/dev/ttyUSB0" in the small font.
constexpr ui::Rect kPortLabelRect{217, 390, 303, 400};
constexpr const char* kNoPortName = "----";
constexpr int kPortFontSerial = 0;
constexpr int kPortFontUsb = 6;

constexpr ui::UINT FunctionId(int n) { return FUNCTION_BUTTON_FIRST_ID + static_cast<ui::UINT>(n); }

// Where an arrow key moves the focus from `id`; 0 when it moves nowhere.
ui::UINT MoveFocus(ui::WPARAM key, ui::UINT id) {
  const bool isFunction = id >= FUNCTION_BUTTON_FIRST_ID && id < FunctionId(FUNCTION_COUNT);
  // Means something only while isFunction is true; the service buttons are handled by id instead.
  const int f = static_cast<int>(id - FUNCTION_BUTTON_FIRST_ID);
  switch (key) {
    case KEY_UP:
      if (isFunction) return f >= kButtonsPerRow ? FunctionId(f - kButtonsPerRow) : 0;
      // Not an exact mirror of KEY_DOWN: functions 20 and 21 both lead down to REMOTE, but Up from
      // REMOTE lands on 21. In the same way 22 and 23 lead to CANCEL, which returns to 23.
      switch (id) {
        case MENU_EXIT_ID: return FunctionId(16);
        case MENU_CANCEL_ID: return FunctionId(23);
        case MENU_OPTION_ID: return FunctionId(17);
        case MENU_CONNECTION_ID: return FunctionId(18);
        case MENU_VERSION_ID: return FunctionId(19);
        case MENU_REMOTE_ID: return FunctionId(21);
        default: return 0;
      }
    case KEY_DOWN:
      if (!isFunction) return 0;
      if (f < 16) return FunctionId(f + kButtonsPerRow);
      switch (f) {
        case 16: return MENU_EXIT_ID;
        case 17: return MENU_OPTION_ID;
        case 18: return MENU_CONNECTION_ID;
        case 19: return MENU_VERSION_ID;
        case 20:
        case 21: return MENU_REMOTE_ID;
        default: return MENU_CANCEL_ID;
      }
    case KEY_RIGHT:
      // The column test keeps the focus within its row: from function 7 Right gives 0 rather than
      // moving on to 8, the start of the next row.
      if (isFunction) return f % kButtonsPerRow < kButtonsPerRow - 1 ? FunctionId(f + 1) : 0;
      switch (id) {
        case MENU_EXIT_ID: return MENU_OPTION_ID;
        case MENU_OPTION_ID: return MENU_CONNECTION_ID;
        case MENU_CONNECTION_ID: return MENU_VERSION_ID;
        case MENU_VERSION_ID: return MENU_REMOTE_ID;
        case MENU_REMOTE_ID: return MENU_CANCEL_ID;
        default: return 0;
      }
    case KEY_LEFT:
      if (isFunction) return f % kButtonsPerRow > 0 ? FunctionId(f - 1) : 0;
      switch (id) {
        case MENU_CANCEL_ID: return MENU_REMOTE_ID;
        case MENU_REMOTE_ID: return MENU_VERSION_ID;
        case MENU_VERSION_ID: return MENU_CONNECTION_ID;
        case MENU_CONNECTION_ID: return MENU_OPTION_ID;
        case MENU_OPTION_ID: return MENU_EXIT_ID;
        default: return 0;
      }
    default: return 0;
  }
}

}  // namespace

// Function 10 is column 2 of row 1, so its corner is x = 30 + 2 * 96 = 222, y = 30 + 130 = 160.
ui::Rect FunctionButtonRect(int n) {
  const int x = kButtonLeft + kButtonStepX * (n % kButtonsPerRow);
  const int y = kButtonTop + kButtonStepY * (n / kButtonsPerRow);
  return {x, y, x + kButtonSize, y + kButtonSize};
}

CFFunctionMenu::CFFunctionMenu(CMarovinView& view) : m_View(view) {
  m_Background = ui::Bitmap::FromResource(kMenuBackgroundId);
  if (Create(&view, FUNCTION_MENU_RECT, 0, ui::WS_CHILD | ui::WS_VISIBLE)) SetIdleTimer(true);
}

CFFunctionMenu::~CFFunctionMenu() {
  if (IsCreated()) KillTimer(FUNCTION_MENU_IDLE_TIMER);
  Destroy();
}

// Everything outside the range of the function buttons becomes -1, so callers need one test before
// they index m_aButtons or write the number to CS_FUNCTION.
int CFFunctionMenu::PreviousFunction() const {
  const int previous = m_View.PrevFunction();
  return previous >= 0 && previous < FUNCTION_COUNT ? previous : -1;
}

// The focus list is emptied before the buttons are created and the focus restored after them, so
// the list starts without entries from the page shown before.
int CFFunctionMenu::OnCreate() {
  SkinHost& focus = GetSkinHost();
  focus.ClearFocusList(0);
  m_View.RequestViewRedraw();
  for (int n = 0; n < FUNCTION_COUNT; ++n) {
    const RowColours& colours = kRowColours[static_cast<size_t>(n / kButtonsPerRow)];
    m_aButtons[static_cast<size_t>(n)]
        .Create("", ui::WS_VISIBLE, FunctionButtonRect(n), this, FunctionId(n), BUTTON_INDICATOR, true, colours.first,
                colours.second)
        ->SetBitmap(kFaceIds[static_cast<size_t>(n)]);
  }
  // The function shown before is lit and takes the focus. Without one, button 0 takes the focus
  // but stays unlit.
  const int previous = PreviousFunction();
  if (previous >= 0) m_aButtons[static_cast<size_t>(previous)].SetState(1, false);
  focus.RegisterPageFocus(&m_aButtons[static_cast<size_t>(previous >= 0 ? previous : 0)], 0);

  m_Exit.Create("", ui::WS_VISIBLE, kExitRect, this, MENU_EXIT_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack)
      ->SetBitmap(kExitFace);
  m_Option.Create("", ui::WS_VISIBLE, kOptionRect, this, MENU_OPTION_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack)
      ->SetBitmap(kOptionFace);
  m_Connection.Create("", ui::WS_VISIBLE, kConnectionRect, this, MENU_CONNECTION_ID, BUTTON_TOGGLE, true, ui::kWhite,
                      ui::kBlack);
  m_Version.Create("", ui::WS_VISIBLE, kVersionRect, this, MENU_VERSION_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack)
      ->SetBitmap(kVersionFace);
  m_Remote.Create("", ui::WS_VISIBLE, kRemoteRect, this, MENU_REMOTE_ID, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  CSystemData* sd = CSystemData::Instance();
  // Without system data both states count as 0, which leaves CONNECTION and REMOTE disabled.
  SetConnectionState(sd ? sd->m_bLineAlive.load() : 0);
  SetRemoteState(sd ? sd->m_nRemoteMode.load() : 0);
  m_PortLabel.Create("", kPortLabelRect, this, CONTROL_ID_NONE);
  RefreshPortLabel();
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, MENU_CANCEL_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack)
      ->SetFont(PAIR_FONT1_BLACK)
      ->SetEnable(previous >= 0);
  ui::gbScreenChanging = 0;
  focus.RestoreFocus();
  return 0;
}

// Two separate sources meet here: linkState decides only whether the button can be pressed, while
// m_bOffline decides its face. A non-zero linkState while offline therefore gives an enabled
// button with the off face.
void CFFunctionMenu::SetConnectionState(int linkState) {
  if (!m_Connection.IsCreated()) return;
  CSystemData* sd = CSystemData::Instance();
  const bool online = sd && sd->m_bOffline == 0;
  m_Connection.SetEnable(linkState != 0);
  m_Connection.SetState(online ? 1 : 0, false);
  m_Connection.SetBitmap(online ? kLinkOnFace : kLinkOffFace);
}

// The key works while the link is up; it shows the link online unless it was taken offline.
void CFFunctionMenu::SetRemoteState(int state) {
  if (!m_Remote.IsCreated()) return;
  const RemoteLink* link = CurrentRemoteLink();
  // Lit needs state 1 exactly, an existing link and that link not offline; any other non-zero
  // state leaves the key enabled but unlit.
  const bool online = state == 1 && link && !link->Offline();
  m_Remote.SetEnable(state != 0);
  m_Remote.SetState(online ? 1 : 0, false);
  m_Remote.SetBitmap(online ? kLinkOnFace : kLinkOffFace);
}

void CFFunctionMenu::RefreshPortLabel() {
  CSystemData* sd = CSystemData::Instance();
  if (!m_PortLabel.IsCreated() || !sd) return;
  std::string text;
  if (sd->m_nInterfaceType != INTERFACE_SERIAL) {
    CSystemData::IsKnownUsbOutName(sd->m_szDevice, &text);
    m_PortLabel.SetFont(kPortFontUsb)->SetBackColour(ui::kWhite);
  } else {
    // A serial port without a device name shows dashes, so the label is not blank.
    text = sd->m_szDevice.empty() ? kNoPortName : sd->m_szDevice;
    m_PortLabel.SetFont(kPortFontSerial)->SetBackColour(ui::kBlack);
  }
  SetFittedPath(m_PortLabel, text)->SetStaticEdge(true);
}

void CFFunctionMenu::SetIdleTimer(bool on) {
  if (!IsCreated()) return;
  if (on) {
    SetTimer(FUNCTION_MENU_IDLE_TIMER, kFunctionMenuIdleMs);
  } else {
    KillTimer(FUNCTION_MENU_IDLE_TIMER);
  }
}

void CFFunctionMenu::OnPaint() {
  ui::PaintDC dc(this);
  dc.BitBlt(0, 0, FUNCTION_MENU_RECT.Width(), FUNCTION_MENU_RECT.Width(), m_Background, 0, 0, ui::SRCCOPY);
}

void CFFunctionMenu::OnClicked(ui::UINT id) {
  CSystemData* sd = CSystemData::Instance();
  if (id >= FUNCTION_BUTTON_FIRST_ID && id < FunctionId(FUNCTION_COUNT)) {
    // Stopped before the write, or a timeout before the switch arrives could overwrite the choice
    // with the previous function.
    SetIdleTimer(false);
    if (sd) sd->SetConsoleSetupByte(CS_FUNCTION, static_cast<int>(id - FUNCTION_BUTTON_FIRST_ID), 0);
    return;
  }
  switch (id) {
    case MENU_EXIT_ID:
      SetIdleTimer(false);
      m_View.SendMessage(WMU_EXIT_REQUEST);
      return;
    case MENU_CANCEL_ID:
      SetIdleTimer(false);
      if (PreviousFunction() >= 0 && sd) sd->SetConsoleSetupByte(CS_FUNCTION, PreviousFunction(), 0);
      return;
    case MENU_CONNECTION_ID:
      // Closing the connection asks first; going online is the connection's own sequence,
      // started once however often the button is pressed meanwhile.
      if (sd && sd->m_bOffline == 0) {
        // Posted, not sent, so this handler has returned before the view acts on it.
        m_View.PostMessage(WMU_LINK_CONNECT, 1, LINK_CONNECT_FROM_MENU);
      } else {
        m_View.StartConnection();
      }
      return;
    case MENU_OPTION_ID: {
      // A modal dialog serves the console's messages while it runs: a function the console
      // switches to meanwhile deletes this menu, so what follows goes to the menu shown, if any.
      SetIdleTimer(false);
      // Taken while the menu surely exists: m_View is a member and could not be read after the
      // dialog if the menu had been deleted. FunctionMenu() is then asked for the current menu,
      // and null means there is none to refresh.
      CMarovinView& view = m_View;
      if (sd) sd->RunOptionDialog();
      if (CFFunctionMenu* shown = view.FunctionMenu()) {
        shown->RefreshPortLabel();
        shown->SetIdleTimer(true);
      }
      return;
    }
    case MENU_REMOTE_ID:
      if (RemoteLink* link = CurrentRemoteLink()) link->PressRemoteKey();
      // Read again after the key press, so the button shows the link's resulting state and not
      // merely the toggle of the click.
      SetRemoteState(sd ? sd->m_nRemoteMode.load() : 0);
      RefreshRemoteSetupDialog();
      return;
    case MENU_VERSION_ID: {
      SetIdleTimer(false);
      // Online, the request is posted and the countdown stays stopped; offline, the dialog runs
      // here and the countdown restarts once it closes.
      if (sd && sd->m_bOffline == 0) {
        m_View.PostMessage(WMU_SHOW_VERSION_CHECK, VERSION_CHECK_LENIENT, 0);
        return;
      }
      CMarovinView& view = m_View;   // the About dialog is modal as the option dialog is
      if (sd) sd->ShowAboutDialog();
      if (CFFunctionMenu* shown = view.FunctionMenu()) shown->SetIdleTimer(true);
      return;
    }
    default: return;
  }
}

// Stopping the timer first makes the timeout a single event. While setup progress is shown it is
// armed again for another full period instead of switching away. With no previous function nothing
// is written, the menu stays, and the countdown remains off until something such as an arrow key
// starts it again.
void CFFunctionMenu::OnIdle() {
  SetIdleTimer(false);
  CSystemData* sd = CSystemData::Instance();
  if (m_View.SetupProgressShown()) {
    SetIdleTimer(true);
    return;
  }
  if (PreviousFunction() >= 0 && sd) sd->SetConsoleSetupByte(CS_FUNCTION, PreviousFunction(), 0);
}

ui::LRESULT CFFunctionMenu::OnKey(ui::WPARAM key) {
  SetIdleTimer(false);
  // Both keys are passed to the CANCEL button rather than writing CS_FUNCTION here.
  if (key == KEY_PAGE_DOWN || key == KEY_ESC) {
    m_Cancel.SetState(0, true);
    return 1;
  }
  // Only codes up to KEY_LEFT go on to MoveFocus; higher ones are reported as not handled.
  if (key > KEY_LEFT) return 0;
  // Together with the stop at the top, this gives each arrow key a fresh thirty seconds, even when
  // the focus cannot move.
  SetIdleTimer(true);
  const ui::UINT to = MoveFocus(key, GetSkinHost().GetFocusId());
  // An arrow at the edge of the menu still counts as handled, so the result is 1 although nothing
  // moved.
  if (to == 0) return 1;
  // The focus is kept in two places, the skin host's id and the window itself, and both must move
  // together: the next arrow key starts from the host's id.
  GetSkinHost().SetFocusId(to);
  if (ui::Window* control = GetDlgItem(to)) control->SetFocus();
  return 1;
}

ui::LRESULT CFFunctionMenu::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as already erased, which avoids a flash before OnPaint copies the
    // bitmap.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_TIMER:
      if (wParam == FUNCTION_MENU_IDLE_TIMER) OnIdle();
      return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: return OnKey(wParam);
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
