/*
 * Builds the library popups that the pages ask for and hands each to its caller as a unique_ptr,
 * or null when no window came up. Most requests go through one helper that constructs the window
 * and checks it; the dynamics and effect windows are also run here, after that check and before
 * they are returned. A store chain kind without a window here is passed on to the base class.
 */
#include "screens/library/windows/library_window_openers.h"

#include "screens/library/windows/dynamics_library.h"
#include "screens/library/windows/effect_library.h"
#include "screens/library/windows/eq_library.h"
#include "screens/library/windows/geq_library.h"
#include "screens/library/windows/name_library.h"
#include "screens/library/windows/patch_library.h"
#include "screens/library/windows/unit_library.h"

namespace {
// A window that could not be created (three popups open) is no window.
template <class Window, class... Args>
std::unique_ptr<Window> OpenWindow(ui::Window* owner, Args... args) {
  // Run is not called here: CPNameLibrary, for one, already runs itself in its constructor.
  auto window = std::make_unique<Window>(owner, args...);
  if (!window->IsCreated()) return nullptr;
  return window;
}
}  // namespace

std::unique_ptr<ui::Window> NameLibraryOpener::OpenNameLibrary(ui::Window* owner) { return OpenWindow<CPNameLibrary>(owner); }

std::unique_ptr<ui::Window> PatchLibraryOpener::OpenPatchLibrary(ui::Window* owner) { return OpenWindow<CPPatchLibrary>(owner); }

std::unique_ptr<CPBase> StoreChainLibraryOpener::OpenStoreChainWindow(ui::Window* owner, int kind) {
  if (kind == LIBRARY_KIND_UNIT) return OpenWindow<CPUnitLibrary>(owner, SIDE_INPUT, UNIT_LIBRARY_STORE_CHAIN_ID);
  if (kind == LIBRARY_KIND_PATCH) return OpenWindow<CPPatchLibrary>(owner);
  if (kind == LIBRARY_KIND_NAME) return OpenWindow<CPNameLibrary>(owner);
  return LibraryPopupHooks::OpenStoreChainWindow(owner, kind);
}

std::unique_ptr<CPBase> UnitLibraryPopupOpener::OpenUnitLibrary(ui::Window* owner, ui::UINT id, bool output) {
  return OpenWindow<CPUnitLibrary>(owner, output ? SIDE_OUTPUT : SIDE_INPUT, id);
}

std::unique_ptr<ui::Window> ProcessingLibraryOpener::OpenLibrary(ui::Window* owner, ProcessingLibraryKind kind) {
  switch (kind) {
    case LIBRARY_GEQ: return OpenWindow<CPGeqLibrary>(owner);
    case LIBRARY_INPUT_EQ: return OpenWindow<CPInputEqLibrary>(owner);
    case LIBRARY_OUTPUT_EQ: return OpenWindow<CPOutputEqLibrary>(owner);
    // One window class serves these three kinds. LIBRARY_OUTPUT_COMP, for example, gets
    // DYNAMICS_LIBRARY_COMP like LIBRARY_INPUT_COMP, and only the title tells the two apart.
    case LIBRARY_INPUT_GATE:
    case LIBRARY_INPUT_COMP:
    case LIBRARY_OUTPUT_COMP: {
      const char* title = kind == LIBRARY_INPUT_GATE  ? "INPUT GATE LIBRARY"
                          : kind == LIBRARY_INPUT_COMP ? "INPUT COMP LIBRARY"
                                                       : "OUTPUT COMP LIBRARY";
      auto window = std::make_unique<CPDynamicsLibrary>(title, owner,
                                                        kind == LIBRARY_INPUT_GATE ? DYNAMICS_LIBRARY_GATE : DYNAMICS_LIBRARY_COMP);
      if (!window->IsCreated()) return nullptr;
      window->Run();   // this window is shown by its opener
      return window;
    }
  }
  // A kind outside the switch gives null, which the caller cannot tell from a window that failed
  // to open.
  return nullptr;
}

std::unique_ptr<CPBase> EffectLibraryOpener::OpenEffectLibrary(ui::Window* owner, int rack) {
  auto window = std::make_unique<CPEffectLibrary>(owner, EFFECT_LIBRARY_ID, rack);
  if (!window->IsCreated()) return nullptr;
  window->Run();   // this window is shown by its opener
  return window;
}
