#pragma once
// The system popups the program has built; the rest keep their defaults.
#include "screens/page/system_popups.h"

class ProgramSystemPopups : public SystemPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenUnitSelect(ui::Window* owner, int side, int unit) override;
};
