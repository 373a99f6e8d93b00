#pragma once
// The library windows the processing parameter pages and the GEQ PARAMETER page open from
// their library button. They
// belong to the libraries; the program's composition registers their opener. The page owns
// what it gets back and deletes it when the window's result arrives.
#include <memory>

#include "data/store/hook_slot.h"
#include "platform/ui/window.h"

enum ProcessingLibraryKind : int {
  LIBRARY_INPUT_EQ = 0,
  LIBRARY_OUTPUT_EQ = 1,
  LIBRARY_INPUT_GATE = 2,
  LIBRARY_INPUT_COMP = 3,
  LIBRARY_OUTPUT_COMP = 4,
  LIBRARY_GEQ = 5,
};

class ProcessingLibraryHooks {
 public:
  virtual ~ProcessingLibraryHooks() = default;
  // A running library window of `kind` owned by `owner`, or null when none could be opened.
  virtual std::unique_ptr<ui::Window> OpenLibrary(ui::Window* owner, ProcessingLibraryKind kind);
};
using ProcessingLibrarySlot = HookSlot<ProcessingLibraryHooks>;
