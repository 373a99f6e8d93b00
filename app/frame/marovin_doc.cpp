/*
 * Lets the frame close at once during shut-down or without a created view, and otherwise asks the
 * view to exit.
 */
#include "app/frame/marovin_doc.h"

#include "app/view/marovin_view.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/shell_state.h"

bool CMarovinDoc::CanCloseFrame(CMainFrame*) {
  if (ui::gbProgramClosing || m_pView == nullptr || !m_pView->IsCreated()) return true;
  m_pView->SendMessage(WMU_EXIT_REQUEST);
  return false;
}
