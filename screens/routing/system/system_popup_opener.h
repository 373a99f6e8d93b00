#pragma once
// The system popups the SYSTEM CONNECTION pages open: the operation mode popup, which sets up
// the word clock of the window that holds it again when the engine mode changes, the unique
// number popup and the unit pages' UNIT SELECT and card popups. The UNIT LIBRARY window is added
// by the library windows' opener, which the program's composition registers.
#include "screens/page/system_popups.h"

class SystemPopupOpener : public SystemPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenOperationMode(ui::Window* owner, const char* title) override;
  std::unique_ptr<CPBase> OpenUniqueNumber(ui::Window* owner, int engine) override;
  std::unique_ptr<CPBase> OpenUnitSelect(ui::Window* owner, int side, int unit) override;
  std::unique_ptr<CPBase> OpenCardSelect(ui::Window* owner, int side, int unit, int slot) override;
};
