#pragma once
// When the MEMORY page's buttons are enabled: one rule per button over what the page reads
// of the store, the data files and the clipboard state.
#include <optional>
#include <span>

#include "platform/ui/window.h"
#include "screens/scene/scene_memory_edits.h"

struct SceneEnableInputs {
  bool sim = false;            // the simulation answers in the console's place
  bool offline = true;
  bool tcBusy = false;         // TC Event byte 0 bit 7 or 5
  bool previewOn = false;      // the selected engine is in preview
  bool recallUndoReady = false;   // Common Setup byte 25
  int slot = -1;               // the selected slot, -1 none
  int attribute = 3;           // its attribute, above 4 counted as 3
  bool storeUndoReady = false; // a store can be undone and its slot is not protected
  bool tailFree = false;       // the clipboard's count of slots at the list's end lie above the slot, empty
  int clipAttribute = 0;       // the clipboard's first record's attribute
  bool fileNumberValid = true; // the slot names a data file 0-999
  SceneClipboard clip{};
};

struct SceneEnableRule {
  ui::UINT id;
  bool (*enabled)(const SceneEnableInputs&);
};
// Every button but memory UNDO, whose rule keeps its state in some cases.
std::span<const SceneEnableRule> SceneEnableRules();
// Memory UNDO after a change; nullopt leaves it as it is.
std::optional<bool> SceneMemoryUndoRule(const SceneEnableInputs& in);
