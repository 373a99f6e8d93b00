#include "app/frame/marovin_app.h"

#include "app/frame/main_frame.h"
#include "app/frame/marovin_doc.h"
#include "app/view/marovin_view.h"
#include "controls/base/popup_stack.h"
#include "data/store/program_flags.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"

CMarovinApp::CMarovinApp() {
  m_bAnotherInstance = CheckAlreadyRunning();
  // The data store reads this before it starts anything.
  gbAnotherCopyRunning = m_bAnotherInstance ? 1 : 0;
}

CMarovinApp::~CMarovinApp() = default;

bool CMarovinApp::CheckAlreadyRunning() {
  m_pLock = std::make_unique<plat::InstanceLock>(kInstanceLockName);
  return !m_pLock->Acquired();
}

bool CMarovinApp::InitInstance(ui::Size screen) {
  if (m_bAnotherInstance) {
    ui::MessageBox(nullptr, kAlreadyRunningText, {}, ui::MessageIcon::Stop);
    return false;
  }
  // The data store has told the user why it cannot start (a missing interface library).
  if (!gbStartAllowed || m_bTerminationRequested) return false;

  ui::InitShellState();
  ResetPopupStack();

  m_pDoc = std::make_unique<CMarovinDoc>();
  m_pFrame = std::make_unique<CMainFrame>(m_pDoc.get());
  m_pView = std::make_unique<CMarovinView>();
  if (!m_pFrame->CreateForScreen(screen) || !m_pView->Create(m_pFrame.get())) return false;
  m_pDoc->SetView(m_pView.get());
  m_pFrame->SetActiveView(m_pView.get());

  m_pFrame->ShowWindow(ui::Show::Normal);
  m_pFrame->UpdateWindow();
  // A request that came while the windows were built.
  if (m_bTerminationRequested) m_pView->ShutdownCommunication(false);
  return true;
}

void CMarovinApp::OnTerminationSignal() {
  // Already on its way out: only a box the exit shows (the backups it could not save) can hold
  // it up now, and that box must not wait for a user the signal says is gone.
  if (ui::gbProgramClosing) {
    ui::EndMessageBoxes();
    return;
  }
  if (m_pView && m_pView->IsCreated()) {
    m_pView->ShutdownCommunication(false);
    return;
  }
  m_bTerminationRequested = true;
  ui::EndMessageBoxes();
}

void CMarovinApp::OnDisplayLost() {
  if (m_pView && m_pView->IsCreated()) m_pView->StopCommunication();
}

int CMarovinApp::ExitInstance() {
  // The view goes before the frame it sits in.
  m_pView.reset();
  m_pFrame.reset();
  m_pDoc.reset();
  m_pLock.reset();
  return 0;
}
