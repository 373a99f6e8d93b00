/*
 * Default library hook: reports the missing owner and opens no window.
 */
#include "screens/channel/name_page_popups.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<ui::Window> NamePagePopupHooks::OpenNameLibrary(ui::Window*) {
  ReportUnbuiltOwner("OpenNameLibrary", OWNER_COMPOSITION);
  return nullptr;
}
