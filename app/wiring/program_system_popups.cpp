#include "app/wiring/program_system_popups.h"

#include "screens/routing/units/unit_select_popup.h"

namespace {

// A popup that could be created, shown; else none.
std::unique_ptr<CPBase> Running(std::unique_ptr<CPBase> popup) {
  if (!popup->IsCreated()) return nullptr;
  popup->Run();
  return popup;
}

}  // namespace

std::unique_ptr<CPBase> ProgramSystemPopups::OpenUnitSelect(ui::Window* owner, int side, int unit) {
  return Running(std::make_unique<CPUnitSelect>(owner, side, unit));
}
