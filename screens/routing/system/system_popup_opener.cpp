/*
 * Constructs each system popup for its owner window and starts it through one shared helper, so an
 * opener returns either a running popup or null. Ownership passes to the caller.
 */
#include "screens/routing/system/system_popup_opener.h"

#include "screens/routing/system/card_select_popup.h"
#include "screens/routing/system/operation_mode_popup.h"
#include "screens/routing/system/unique_number_popup.h"
#include "screens/routing/system/word_clock_model.h"
#include "screens/routing/units/unit_select_popup.h"

namespace {

// A popup that could not be created (three are open) is not handed back.
std::unique_ptr<CPBase> Running(std::unique_ptr<CPBase> popup) {
  // The constructor has already tried to create the window, so the outcome can be tested before
  // Run. Returning null destroys the popup object here.
  if (!popup->IsCreated()) return nullptr;
  popup->Run();
  return popup;
}

}  // namespace

std::unique_ptr<CPBase> SystemPopupOpener::OpenOperationMode(ui::Window* owner, const char* title) {
  // The word clock model is looked up from the owner at the moment of opening.
  return Running(std::make_unique<CPOperationMode>(title, owner, FindWordClockModel(owner)));
}

std::unique_ptr<CPBase> SystemPopupOpener::OpenUniqueNumber(ui::Window* owner, int engine) {
  return Running(std::make_unique<CPUniqueNumber>(owner, engine));
}

std::unique_ptr<CPBase> SystemPopupOpener::OpenCardSelect(ui::Window* owner, int side, int unit, int slot) {
  return Running(std::make_unique<CPCardSelect>(owner, side, unit, slot));
}

std::unique_ptr<CPBase> SystemPopupOpener::OpenUnitSelect(ui::Window* owner, int side, int unit) {
  return Running(std::make_unique<CPUnitSelect>(owner, side, unit));
}
