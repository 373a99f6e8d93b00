#pragma once
// The EFFECT LIBRARY window the rack page opens belongs to the libraries; the program's
// composition registers its opener (unregistered, it reports the composition and opens nothing). The page owns the running window it gets back and deletes
// it when the window's result arrives.
#include <memory>

#include "data/store/hook_slot.h"

class CPBase;
namespace ui {
class Window;
}

constexpr unsigned EFFECT_LIBRARY_ID = 4700;

class EffectLibraryHooks {
 public:
  virtual ~EffectLibraryHooks() = default;
  // The running library window of `rack` owned by `owner` (control id EFFECT_LIBRARY_ID), or
  // null when none opens.
  virtual std::unique_ptr<CPBase> OpenEffectLibrary(ui::Window* owner, int rack);
};
using EffectLibrarySlot = HookSlot<EffectLibraryHooks>;
