/*
 * Reports that the opener has no owner and returns null, opening nothing.
 */
#include "screens/routing/patch/patch_library_opener.h"

#include "data/store/unbuilt_owner.h"

std::unique_ptr<ui::Window> PatchPagePopupHooks::OpenPatchLibrary(ui::Window*) {
  ReportUnbuiltOwner("OpenPatchLibrary", OWNER_COMPOSITION);
  return nullptr;
}
