/*
 * By default, opening the UNIT LIBRARY reports an unbuilt owner and returns null.
 */
#include "screens/page/system_popups.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<CPBase> SystemPopupHooks::OpenUnitLibrary(ui::Window*, ui::UINT, bool) {
  ReportUnbuiltOwner("OpenUnitLibrary", OWNER_COMPOSITION);
  return nullptr;
}
