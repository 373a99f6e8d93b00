/*
 * Asks for the direction of a transfer and ends with one of three results: upload, download or
 * cancel. The constructor stores the mode and the answer flag and then creates the window;
 * OnCreate builds the controls from them. A control's click arrives in WindowProc, which turns its
 * id into the result passed to EndPopup. The arrow keys move the focus between the buttons, using
 * the focus id that the skin host keeps.
 */
#include "app/dialogs/connection_popup.h"

#include "controls/base/control_messages.h"
#include "controls/base/popup_base.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"

namespace {

constexpr ui::Rect kPopupRect{0, 0, 269, 208};
constexpr const char* kTitle = "CONNECTION";

constexpr ui::Rect kCancelRect{206, 183, 269, 206};   // inclusive
constexpr ui::Rect kPromptRect{74, 54, 254, 68};
constexpr ui::Rect kFrameRect{17, 88, 271, 172};
// These and the label and arrow rectangles below are relative to m_Frame, their parent, so moving
// kFrameRect moves them together.
constexpr ui::Rect kUploadRect{32, 30, 102, 53};      // inclusive, in the frame
constexpr ui::Rect kDownloadRect{151, 30, 221, 53};
constexpr ui::Rect kSourceRect{32, 6, 222, 24};
constexpr ui::Rect kPcRect{32, 60, 222, 78};
constexpr ui::Rect kArrowRect{108, 26, 146, 58};
constexpr ui::Rect kBandRect{17, 41, 271, 79};
constexpr ui::Point kIconAt{25, 44};

constexpr ui::COLORREF kBandColour = ui::RGB(107, 165, 123);
constexpr ui::COLORREF kLabelBack = ui::RGB(57, 57, 57);
constexpr int kPcFont = 14;
constexpr int kArrowBitmap = 766;
constexpr int kIconBitmap = 217;

}  // namespace

// Mode and flag are set in the initialiser list because OnCreate, run for the window's WM_CREATE,
// already reads them.
CPConnection::CPConnection(ui::Window* owner, int mode, int answerFlag) : m_nMode(mode), m_nAnswerFlag(answerFlag) {
  Create(kTitle, kPopupRect, owner, POPUP_DEFAULT_IDLE_SECONDS);
  SetDlgCtrlID(CONNECTION_POPUP_ID);
}

// The window goes while the controls and this class's WindowProc still exist; the base destructor
// would run after both are gone.
CPConnection::~CPConnection() { Destroy(); }

int CPConnection::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Icon = ui::Bitmap::FromResource(kIconBitmap);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, CONNECTION_CANCEL_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                  ui::kBlack);
  m_Prompt.Create("Choose a Connection Mode.", kPromptRect, this, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  // The frame has to exist before the buttons and labels that are created as its children.
  m_Frame.Create(nullptr, kFrameRect, this, CONTROL_ID_NONE, GROUP_FILL_COLOUR);
  m_Frame.SetFrameColour(kBandColour);
  m_Upload.Create("UPLOAD", ui::WS_VISIBLE, kUploadRect, &m_Frame, CONNECTION_UPLOAD_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                  ui::kBlack);
  m_Download.Create("DOWNLOAD", ui::WS_VISIBLE, kDownloadRect, &m_Frame, CONNECTION_DOWNLOAD_ID, BUTTON_MOMENTARY, true,
                    ui::kWhite, ui::kBlack);
  // Both engine modes show "ENGINE", with or without a console.
  m_Source.Create(m_nMode == CONNECTION_MODE_CONSOLE ? "CONSOLE" : "ENGINE", kSourceRect, &m_Frame, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetBackColour(kLabelBack)
      ->SetFrame(true);
  m_Pc.Create("PC", kPcRect, &m_Frame, CONTROL_ID_NONE)->SetFont(kPcFont)->SetBackColour(kLabelBack)->SetFrame(true);
  m_Arrow.Create("", kArrowRect, &m_Frame, CONTROL_ID_NONE)->SetBitmap(kArrowBitmap);
  // A console (alone or holding the engine) takes data from the PC only when it said so.
  if (m_nMode != CONNECTION_MODE_ENGINE && m_nAnswerFlag == 0) m_Upload.SetEnable(false);
  // CANCEL starts with the focus, so no transfer is preselected.
  m_Cancel.TakeFocus();
  return 0;
}

void CPConnection::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  // The band is filled before the icon is drawn, as the icon lies on top of it.
  dc.FillSolidRect(kBandRect, kBandColour);
  if (!m_Icon.IsNull()) dc.DrawBitmap(m_Icon, kIconAt.x, kIconAt.y);
}

// OnKey decides by the skin host's focus id, so that id and the real focus must change together.
void CPConnection::MoveFocusTo(CCButton& button) {
  GetSkinHost().SetFocusId(button.GetDlgCtrlID());
  button.TakeFocus();
}

// Returns 1 for a key the popup handles, even when the focus has nowhere to go, and 0 for others.
// The buttons run UPLOAD, DOWNLOAD, CANCEL from left to right without wrapping round; Up from
// CANCEL goes to DOWNLOAD. Esc acts on CANCEL wherever the focus is, while Page Down needs the
// focus on it.
ui::LRESULT CPConnection::OnKey(ui::WPARAM key) {
  if (key > KEY_ESC) return 0;
  const ui::UINT focus = GetSkinHost().GetFocusId();
  switch (key) {
    case KEY_UP:
      if (focus == CONNECTION_CANCEL_ID) MoveFocusTo(m_Download);
      return 1;
    case KEY_DOWN:
      if (focus == CONNECTION_UPLOAD_ID || focus == CONNECTION_DOWNLOAD_ID) MoveFocusTo(m_Cancel);
      return 1;
    case KEY_RIGHT:
      if (focus == CONNECTION_UPLOAD_ID) MoveFocusTo(m_Download);
      else if (focus == CONNECTION_DOWNLOAD_ID) MoveFocusTo(m_Cancel);
      return 1;
    case KEY_LEFT:
      if (focus == CONNECTION_CANCEL_ID) MoveFocusTo(m_Download);
      else if (focus == CONNECTION_DOWNLOAD_ID) MoveFocusTo(m_Upload);
      return 1;
    case KEY_PAGE_DOWN:
      if (focus == CONNECTION_CANCEL_ID) m_Cancel.SetState(0, true);
      return 1;
    case KEY_ESC: m_Cancel.SetState(0, true); return 1;
    default: return 0;
  }
}

ui::LRESULT CPConnection::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      // An id other than the two transfer buttons counts as cancel.
      EndPopup(wParam == CONNECTION_UPLOAD_ID     ? CONNECTION_RESULT_UPLOAD
               : wParam == CONNECTION_DOWNLOAD_ID ? CONNECTION_RESULT_DOWNLOAD
                                                  : CONNECTION_RESULT_CANCEL);
      return 0;
    case WMU_KEY: return OnKey(wParam);
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
