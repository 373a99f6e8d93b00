/*
 * The default hooks clear nothing and just report their own name with OWNER_COMPOSITION.
 */
#include "screens/page/page_leave_hooks.h"

#include "data/store/unbuilt_owner.h"

void PageLeaveHooks::ClearScenePageState() { ReportUnbuiltOwner("ClearScenePageState", OWNER_COMPOSITION); }

void PageLeaveHooks::ClearFileUtilityBusy() { ReportUnbuiltOwner("ClearFileUtilityBusy", OWNER_COMPOSITION); }
