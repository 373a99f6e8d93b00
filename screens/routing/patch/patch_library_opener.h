#pragma once
// The PATCH LIBRARY window the patch pages open. Its owner lives in the libraries; the
// program's composition registers it. A page owns what it gets back, passes it the keys and
// the wheel while it is open and deletes it when its result arrives.
#include <memory>

#include "data/store/hook_slot.h"
#include "platform/ui/window.h"

class PatchPagePopupHooks {
 public:
  virtual ~PatchPagePopupHooks() = default;
  // A running patch library window owned by `owner`, or null when none could be opened.
  virtual std::unique_ptr<ui::Window> OpenPatchLibrary(ui::Window* owner);
};
using PatchPagePopupSlot = HookSlot<PatchPagePopupHooks>;
