#pragma once
// The system popups the SYSTEM CONNECTION pages open: the operation mode popup, which sets up
// the word clock of the window that holds it again when the engine mode changes, and the
// unique number popup. The program's composition registers it; the UNIT LIBRARY window is
// still to come.
#include "screens/page/system_popups.h"

class SystemPopupOpener : public SystemPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenOperationMode(ui::Window* owner, const char* title) override;
  std::unique_ptr<CPBase> OpenUniqueNumber(ui::Window* owner, int engine) override;
};
