#include "app/wiring/section_popup_openers.h"

#include "screens/effect/geq/geq_link_popups.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"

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

// The popup keeps its own control ids, so the page's identifier names nothing inside it.
std::unique_ptr<CPBase> ProgramSectionPopups::OpenGateParameter(ui::Window* owner, const char* title, const ui::Rect& rect,
                                                                ui::UINT) {
  auto popup = std::make_unique<CPDynamicsParameter>(title, rect, owner, DYNA_POPUP_COMM_IN, 0);
  if (!popup->IsCreated()) return nullptr;
  popup->RefreshKeyInPage();
  popup->Run();
  return popup;
}
