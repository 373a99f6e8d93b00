#pragma once
// The popups the SYSTEM CONNECTION function's pages open but do not own: the operation mode
// popup behind the SYSTEM CONFIGURATION panel's SETUP button and the unique number popup of an
// engine. Their owners live elsewhere; the program's composition registers them. The opener
// owns what it gets back and deletes it when the popup's result arrives.
#include <memory>

#include "controls/base/popup_base.h"
#include "data/store/hook_slot.h"

class SystemPopupHooks {
 public:
  virtual ~SystemPopupHooks() = default;
  // A running popup, or null when none could be opened. The operation mode popup applies its
  // own choice; its result only says it ended.
  virtual std::unique_ptr<CPBase> OpenOperationMode(ui::Window* owner, const char* title);
  // Ends with 0 (cancelled) or the chosen number 1-15 plus 2; it writes nothing itself.
  virtual std::unique_ptr<CPBase> OpenUniqueNumber(ui::Window* owner, int engine);
};
using SystemPopupSlot = HookSlot<SystemPopupHooks>;
