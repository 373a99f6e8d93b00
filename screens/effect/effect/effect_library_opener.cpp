/*
 * With no opener registered, it reports the composition as owner and opens no window.
 */
#include "screens/effect/effect/effect_library_opener.h"

#include "controls/base/popup_base.h"
#include "data/store/unbuilt_owner.h"

std::unique_ptr<CPBase> EffectLibraryHooks::OpenEffectLibrary(ui::Window*, int) {
  ReportUnbuiltOwner("OpenEffectLibrary", OWNER_COMPOSITION);
  return nullptr;
}
