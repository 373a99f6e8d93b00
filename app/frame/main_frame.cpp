/*
 * Places the main window and routes its messages. The layout follows from the screen size,
 * commands and activations are passed on to the view once it is created, and a close is first put
 * to the document, which may refuse it.
 */
#include "app/frame/main_frame.h"

#include "app/frame/main_menu.h"
#include "app/frame/marovin_doc.h"
#include "app/view/marovin_view.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"

namespace {
constexpr const char* kWindowTitle = "VX4E Manager";
}

bool CMainFrame::CreateForScreen(ui::Size screen) {
  // The style and the menu follow from the screen alone; the place also from the menu's height.
  m_layout = ComputeFrameLayout(screen, 0);
  return CreateFrame(
      kWindowTitle,
      [this, screen](int menuBarHeight) {
        // Computed again now that the menu's height is known: a 1024 x 768 screen with a menu 20
        // high gives a frame 620 high at y 74.
        m_layout = ComputeFrameLayout(screen, menuBarHeight);
        return m_layout.rect;
      },
      m_layout.style, m_layout.hasMenu ? &MainMenu() : nullptr);
}

ui::LRESULT CMainFrame::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CLOSE:
      OnClose();
      return 0;
    case ui::WM_ACTIVATE:
      OnActivate(wParam);
      return 0;
    case ui::WM_COMMAND:
      // Commands are the view's to handle.
      return m_pView && m_pView->IsCreated() ? m_pView->SendMessage(msg, wParam, lParam) : 0;
    case ui::WM_DESTROY:
      ui::Application::Quit(0);
      return 0;
    default:
      return FrameWindow::WindowProc(msg, wParam, lParam);
  }
}

void CMainFrame::OnClose() {
  // A refusal leaves the frame up; the document has by then sent the view an exit request.
  if (m_pDoc && !m_pDoc->CanCloseFrame(this)) return;
  Destroy();
}

void CMainFrame::OnActivate(ui::WPARAM state) {
  if (state != ui::WA_INACTIVE && m_pView && m_pView->IsCreated()) m_pView->SendMessage(WMU_FRAME_ACTIVATED, 0, 0);
}
