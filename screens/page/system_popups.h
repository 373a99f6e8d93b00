#pragma once
// The system function's popups that pages of other functions open too: the UNIT LIBRARY
// window now; the unit and system pages add theirs here. Their owners live in the system and
// library screens; the program's composition registers them. A page owns what it gets back
// and deletes it when the popup's result arrives.
#include <memory>

#include "controls/base/popup_base.h"
#include "data/store/hook_slot.h"

class SystemPopupHooks {
 public:
  virtual ~SystemPopupHooks() = default;
  // A running UNIT LIBRARY window (`output`: of the output units) owned by `owner`, or null
  // when none could be opened.
  virtual std::unique_ptr<CPBase> OpenUnitLibrary(ui::Window* owner, ui::UINT id, bool output);
};
using SystemPopupSlot = HookSlot<SystemPopupHooks>;
