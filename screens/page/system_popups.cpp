#include "screens/page/system_popups.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<CPBase> SystemPopupHooks::OpenUnitLibrary(ui::Window*, ui::UINT, bool) {
  ReportUnbuiltOwner("OpenUnitLibrary", "the UNIT LIBRARY window");
  return nullptr;
}

std::unique_ptr<CPBase> SystemPopupHooks::OpenUnitSelect(ui::Window*, int, int) {
  ReportUnbuiltOwner("OpenUnitSelect", "the UNIT SELECT popup");
  return nullptr;
}

std::unique_ptr<CPBase> SystemPopupHooks::OpenOperationMode(ui::Window*, const char*) {
  ReportUnbuiltOwner("OpenOperationMode", OWNER_SYSTEM_POPUPS);
  return nullptr;
}

std::unique_ptr<CPBase> SystemPopupHooks::OpenUniqueNumber(ui::Window*, int) {
  ReportUnbuiltOwner("OpenUniqueNumber", OWNER_SYSTEM_POPUPS);
  return nullptr;
}
