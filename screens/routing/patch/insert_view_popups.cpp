/*
 * Turns a request from the INSERT VIEW page into a running parameter popup and hands its ownership
 * to the caller. The kind picks the popup class; the matching branch constructs it, gives up with
 * null if its window was not created, then runs it and returns it. The base hook opens nothing: it
 * reports the unbuilt owner and returns null.
 */
#include "screens/routing/patch/insert_view_popups.h"

#include "data/store/unbuilt_owner.h"
#include "screens/processing/delay/delay_parameter_popup.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/eq/eq_parameter_hosts.h"

std::unique_ptr<ui::Window> InsertViewPopupHooks::OpenPopup(ui::Window*, const InsertViewPopupRequest&) {
  ReportUnbuiltOwner("OpenPopup (INSERT VIEW popups)", OWNER_COMPOSITION);
  return nullptr;
}

// A popup that could not be created (three open already) opens nothing.
std::unique_ptr<ui::Window> InsertViewPopups::OpenPopup(ui::Window* owner, const InsertViewPopupRequest& request) {
  switch (request.kind) {
    case INSERT_POPUP_INPUT_EQ: {
      auto popup = std::make_unique<CPInputEqParameter>(owner, request.channel);
      if (!popup->IsCreated()) return nullptr;
      popup->Run();
      return popup;
    }
    case INSERT_POPUP_OUTPUT_EQ: {
      auto popup = std::make_unique<CPOutputEqParameter>(owner, request.channel);
      if (!popup->IsCreated()) return nullptr;
      popup->Run();
      return popup;
    }
    case INSERT_POPUP_DYNAMICS: {
      auto popup = std::make_unique<CPDynamicsParameter>(request.title, request.rect, owner, request.mode, 0);
      if (!popup->IsCreated()) return nullptr;
      // This popup takes no channel at construction, so Refresh supplies it before the popup runs.
      popup->Refresh(request.channel);
      popup->Run();
      return popup;
    }
    case INSERT_POPUP_DELAY: {
      auto popup = std::make_unique<CPDelayParameter>(request.title, owner, request.channel);
      if (!popup->IsCreated()) return nullptr;
      popup->RunAndLoad();
      return popup;
    }
    default: return nullptr;
  }
}
