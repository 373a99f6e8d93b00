#include "screens/routing/patch/insert_view_popups.h"

#include "data/store/unbuilt_owner.h"
#include "screens/processing/delay/delay_parameter_popup.h"

std::unique_ptr<ui::Window> InsertViewPopupHooks::OpenPopup(ui::Window*, const InsertViewPopupRequest& request) {
  ReportUnbuiltOwner(request.kind == INSERT_POPUP_DELAY ? "OpenPopup (INSERT VIEW delay popup)"
                                                        : "OpenPopup (INSERT VIEW EQ and dynamics popups)",
                     request.kind == INSERT_POPUP_DELAY ? OWNER_COMPOSITION : "the EQ and dynamics parameter popups");
  return nullptr;
}

std::unique_ptr<ui::Window> InsertViewPopups::OpenPopup(ui::Window* owner, const InsertViewPopupRequest& request) {
  if (request.kind != INSERT_POPUP_DELAY) return InsertViewPopupHooks::OpenPopup(owner, request);
  auto popup = std::make_unique<CPDelayParameter>(request.title, owner, request.channel);
  // Three popups open already: nothing to run.
  if (!popup->IsCreated()) return nullptr;
  popup->RunAndLoad();
  return popup;
}
