#pragma once
// The popups the store popup and the view's store chain open that other parts of the program
// own: the MIDI event editor of a scene comment, and the UNIT, PATCH and NAME LIBRARY windows
// that store the linked libraries with a scene. The program's composition registers them;
// until their owners are built the defaults say so once and open nothing.
#include <memory>

#include "controls/base/popup_base.h"
#include "data/store/hook_slot.h"
#include "screens/library/store_popup.h"

class LibraryPopupHooks {
 public:
  virtual ~LibraryPopupHooks() = default;
  // The MIDI event editor for scene `scene`, its cursor at `cursor`, on the 64 comment bytes; a
  // running popup or null.
  virtual std::unique_ptr<CPBase> OpenMidiEventSetup(ui::Window* owner, int scene, int cursor, const uint8_t* comment);
  // What an editor that ended with 1 hands back.
  virtual void ReadMidiEvents(CPBase& editor, MidiEventResult& result);
  // The library window of the store chain for `kind` (0 unit, 1 patch, 2 name), owned by
  // `owner`, which it answers with WMU_POPUP_RESULT; null when none opens.
  virtual std::unique_ptr<CPBase> OpenStoreChainWindow(ui::Window* owner, int kind);
};
using LibraryPopupSlot = HookSlot<LibraryPopupHooks>;
