#include "app/marovin_view.h"

#include "app/frame_size_rule.h"
#include "app/main_frame.h"
#include "app/main_menu.h"
#include "app/program_messages.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "platform/ui/dc.h"
#include "platform/ui/shell_state.h"

namespace {
constexpr ui::UINT kViewPaneId = 0xE900;   // the frame's first pane
constexpr ui::COLORREF kEmptyViewColour = ui::RGB(16, 18, 22);
constexpr uint32_t kReceiveStopWaitMs = 2000;   // how long shut-down waits for the receive thread
}  // namespace

bool CMarovinView::Create(CMainFrame* frame) {
  m_pFrame = frame;
  if (!Window::Create(frame, ui::Rect::FromSize(0, 0, kViewWidth, kViewHeight), kViewPaneId,
                      ui::WS_CHILD | ui::WS_VISIBLE))
    return false;
  // Only from now on can the link tell the screen about changes.
  if (CSystemData* sd = CSystemData::Instance()) sd->SetView(nullptr, this);
  return true;
}

ui::LRESULT CMarovinView::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_PAINT:
      OnDraw();
      return 0;
    case ui::WM_COMMAND:
      if (ui::LOWORD(wParam) != ID_APP_EXIT) return 0;
      OnAppExit();
      return 1;
    case WMU_EXIT_REQUEST:
      OnExitRequest();
      return 0;
    case WMU_FRAME_ACTIVATED:
      return 0;
    default:
      return Window::WindowProc(msg, wParam, lParam);
  }
}

void CMarovinView::OnDraw() {
  ui::PaintDC dc(this);
  dc.FillSolidRect(GetClientRect(), kEmptyViewColour);
}

void CMarovinView::OnAppExit() { SendMessage(WMU_EXIT_REQUEST); }

void CMarovinView::OnExitRequest() {
  // The exit confirmation popup belongs here once the popups exist; until then an exit
  // request is confirmed at once.
  ShutdownCommunication();
}

void CMarovinView::ShutdownCommunication() {
  // The windows' flag and the data store's: each side polls its own.
  ui::gbProgramClosing = 1;
  gbProgramStop = 1;
  // Loop-back on, the data-receive thread stopped (serving its sends while it ends), the
  // line closed, before the windows go.
  if (CSystemData* sd = CSystemData::Instance()) {
    sd->CloseInterfacePort(kReceiveStopWaitMs);
    sd->SetView(nullptr, nullptr);
  }
  // Posted: the close runs after the handler that asked for it has returned.
  if (m_pFrame) m_pFrame->PostMessage(ui::WM_CLOSE);
}
