#pragma once
// The openers of the PATCH and NAME LIBRARY windows that the composition registers: for the
// patch pages, the NAME page and the view's store chain. Each window belongs to its opener,
// which deletes it when the window's result arrives.
#include <memory>

#include "screens/channel/name_page_popups.h"
#include "screens/library/library_popup_hooks.h"
#include "screens/routing/patch/patch_library_opener.h"

class NameLibraryOpener : public NamePagePopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenNameLibrary(ui::Window* owner) override;
};

class PatchLibraryOpener : public PatchPagePopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenPatchLibrary(ui::Window* owner) override;
};

// The store chain's patch and name steps; the unit step and the MIDI event editor keep their
// defaults until their owners come.
class StoreChainLibraryOpener : public LibraryPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenStoreChainWindow(ui::Window* owner, int kind) override;
};
