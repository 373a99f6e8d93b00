#pragma once
// The openers of the PATCH and NAME LIBRARY windows that the composition registers: for the
// patch pages, the NAME page and the view's store chain. Each window belongs to its opener,
// which deletes it when the window's result arrives.
#include <memory>

#include "screens/channel/name_page_popups.h"
#include "screens/effect/effect/effect_library_opener.h"
#include "screens/library/library_popup_hooks.h"
#include "screens/processing/processing_library.h"
#include "screens/routing/patch/patch_library_opener.h"
#include "screens/routing/system/system_popup_opener.h"

class NameLibraryOpener : public NamePagePopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenNameLibrary(ui::Window* owner) override;
};

class PatchLibraryOpener : public PatchPagePopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenPatchLibrary(ui::Window* owner) override;
};

// The store chain's unit, patch and name steps (the unit library opens on the input side);
// the MIDI event editor keeps its default until its owner comes.
class StoreChainLibraryOpener : public LibraryPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenStoreChainWindow(ui::Window* owner, int kind) override;
};

// The system popups with the UNIT LIBRARY window of the unit, unit name and INSERT pages.
class UnitLibraryPopupOpener : public SystemPopupOpener {
 public:
  std::unique_ptr<CPBase> OpenUnitLibrary(ui::Window* owner, ui::UINT id, bool output) override;
};

// The EQ, dynamics and GEQ LIBRARY windows of the processing pages and the GEQ PARAMETER page.
class ProcessingLibraryOpener : public ProcessingLibraryHooks {
 public:
  std::unique_ptr<ui::Window> OpenLibrary(ui::Window* owner, ProcessingLibraryKind kind) override;
};

// The rack page's EFFECT LIBRARY window for one rack; a rack outside 0-7 opens none.
class EffectLibraryOpener : public EffectLibraryHooks {
 public:
  std::unique_ptr<CPBase> OpenEffectLibrary(ui::Window* owner, int rack) override;
};
