#include "app/wiring/section_popup_openers.h"

#include "screens/effect/geq/geq_link_popups.h"

namespace {

// A running popup, or null when it got no window (three popups open).
std::unique_ptr<CPBase> RunningOrNone(std::unique_ptr<CPBase> popup) { return popup->IsCreated() ? std::move(popup) : nullptr; }

}  // namespace

std::unique_ptr<CPBase> ProgramSectionPopups::OpenGeqLink(ui::Window* owner, int g) {
  return RunningOrNone(std::make_unique<CPGeqLink>(owner, g));
}

std::unique_ptr<CPBase> ProgramSectionPopups::OpenGeqLinkRelease(ui::Window* owner, int g) {
  return RunningOrNone(std::make_unique<CPGeqLinkRelease>(owner, g));
}
