#pragma once
// The application: the single-instance probe, the start-up of the shell and the document, frame
// and view it builds.
#include <memory>

#include "platform/sys/instance_lock.h"
#include "platform/ui/geometry.h"

class CMainFrame;
class CMarovinDoc;
class CMarovinView;

constexpr const char* kAlreadyRunningText = "VX4E Manager is already running on this computer!!";
constexpr const char* kInstanceLockName = "Check [VX4E Manager] already running.";

class CMarovinApp {
 public:
  // Probes the single-instance lock; the lock stays taken for the life of the object.
  CMarovinApp();
  ~CMarovinApp();
  CMarovinApp(const CMarovinApp&) = delete;
  CMarovinApp& operator=(const CMarovinApp&) = delete;

  // True when another copy holds the lock, or the lock cannot be taken at all.
  bool AnotherInstance() const { return m_bAnotherInstance; }

  // Builds the shell and shows the main window on a screen of this size; false to end.
  bool InitInstance(ui::Size screen);
  // Frees what InitInstance built; returns the exit code.
  int ExitInstance();
  // A termination signal: the program ends as its Exit command does, without asking. One
  // that comes before the window (a start-up message box is up) is kept: the box closes, and
  // the program ends once the data store stands, its backups saved. One that comes while the
  // exit is under way ends a box the exit shows, and the exit goes on.
  void OnTerminationSignal();
  bool TerminationRequested() const { return m_bTerminationRequested; }
  // The display went away under the windows: they can neither be shown nor closed, but the
  // threads stop as on Exit before the data store's shut-down saves everything.
  void OnDisplayLost();

  CMainFrame* MainFrame() const { return m_pFrame.get(); }
  CMarovinView* MainView() const { return m_pView.get(); }

 private:
  bool CheckAlreadyRunning();

  std::unique_ptr<plat::InstanceLock> m_pLock;
  bool m_bAnotherInstance = false;
  bool m_bTerminationRequested = false;
  std::unique_ptr<CMarovinDoc> m_pDoc;
  std::unique_ptr<CMainFrame> m_pFrame;
  std::unique_ptr<CMarovinView> m_pView;
};
