#pragma once
// The NAME LIBRARY window the NAME page opens. Its owner lives in the libraries; the program's
// composition registers it. The page owns what it gets back and deletes it when it ends.
#include <memory>

#include "data/store/hook_slot.h"
#include "platform/ui/window.h"

class NamePagePopupHooks {
 public:
  virtual ~NamePagePopupHooks() = default;
  // A running name library window owned by `owner`, or null when none could be opened.
  virtual std::unique_ptr<ui::Window> OpenNameLibrary(ui::Window* owner);
};
using NamePagePopupSlot = HookSlot<NamePagePopupHooks>;
