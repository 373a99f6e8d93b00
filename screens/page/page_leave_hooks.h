#pragma once
// What two pages keep while they are shown and lose when the user leaves them: the SCENE
// memory page its last operation, clipboard and changed range, the LOAD / SAVE page its
// finished operation. The page tab strip calls these when it switches away; the pages'
// owners register them in the program's composition.
#include "data/store/hook_slot.h"

class PageLeaveHooks {
 public:
  virtual ~PageLeaveHooks() = default;
  virtual void ClearScenePageState();
  virtual void ClearFileUtilityBusy();
};
using PageLeaveSlot = HookSlot<PageLeaveHooks>;
