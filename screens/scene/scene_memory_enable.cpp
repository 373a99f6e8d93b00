/*
 * Turns one snapshot of the MEMORY page's inputs into enabled states without changing anything
 * itself. Each table row pairs a button id with a captureless lambda, so a caller can walk the
 * rows and ask each rule with the same snapshot. Memory UNDO stands apart because its rule has a
 * third answer, leave the button as it is, which a plain bool cannot carry.
 */
#include "screens/scene/scene_memory_enable.h"

#include "data/records/library_layout.h"
#include "screens/scene/scene_memory.h"

namespace {

constexpr int kFirstUserSlot = static_cast<int>(kBuiltInSceneCount);

bool HasSlot(const SceneEnableInputs& in) { return in.slot >= 0; }
// RECALL needs something to load; protected and built-in scenes pass, as only the two empty
// attributes are turned away.
bool Data(int a) { return a != kStatusEmpty && a != kStatusProtectedEmpty; }
bool Editable(const SceneEnableInputs& in) { return in.sim && !in.tcBusy && HasSlot(in); }
bool UserSlot(const SceneEnableInputs& in) { return in.slot >= kFirstUserSlot; }

// Rows: a button and the rule that enables it.
constexpr SceneEnableRule kRules[] = {
    {SCENE_RECALL_ID, [](const SceneEnableInputs& in) { return HasSlot(in) && Data(in.attribute); }},
    {SCENE_RECALL_UNDO_ID, [](const SceneEnableInputs& in) { return !in.previewOn && in.recallUndoReady; }},
    {SCENE_PREVIEW_ID, [](const SceneEnableInputs& in) { return !in.offline; }},
    {SCENE_STORE_ID,
     [](const SceneEnableInputs& in) {
       return Editable(in) && (in.attribute == kStatusEmpty || in.attribute == kStatusStored);
     }},
    {SCENE_STORE_UNDO_ID, [](const SceneEnableInputs& in) { return in.storeUndoReady && !in.tcBusy; }},
    {SCENE_TITLE_EDIT_ID, [](const SceneEnableInputs& in) { return in.sim && HasSlot(in) && in.attribute == kStatusStored; }},
    {SCENE_CUT_ID,
     [](const SceneEnableInputs& in) {
       // Unlike CLEAR, a cut also accepts an empty slot, but not one below the first user slot.
       return Editable(in) && UserSlot(in) && (in.attribute == kStatusEmpty || in.attribute == kStatusStored);
     }},
    {SCENE_COPY_ID,
     [](const SceneEnableInputs& in) {
       // A preset copies the built-in scene; any other needs a data file to copy from.
       return Editable(in) && (in.attribute == kStatusBuiltIn ||
                               (in.fileNumberValid && (in.attribute == kStatusStored || in.attribute == kStatusProtected)));
     }},
    {SCENE_CLEAR_ID, [](const SceneEnableInputs& in) { return Editable(in) && UserSlot(in) && in.attribute == kStatusStored; }},
    {SCENE_INSERT_ID, [](const SceneEnableInputs& in) { return Editable(in) && in.clip.HasClip() && UserSlot(in) && in.tailFree; }},
    {SCENE_PASTE_ID,
     [](const SceneEnableInputs& in) {
       // The target must be empty, while the clipboard's first record must hold a scene.
       return Editable(in) && in.clip.HasClip() && UserSlot(in) && in.attribute == kStatusEmpty &&
              (in.clipAttribute == kStatusStored || in.clipAttribute == kStatusBuiltIn ||
               in.clipAttribute == kStatusProtected);
     }},
};

}  // namespace

std::span<const SceneEnableRule> SceneEnableRules() { return kRules; }

std::optional<bool> SceneMemoryUndoRule(const SceneEnableInputs& in) {
  const bool undoable = in.clip.HasChangedRange() && in.sim && !in.tcBusy && HasSlot(in);
  // With slots 5 to 7 changed by a paste, selecting slot 6 gives the plain test. Slot 5 goes on to
  // its attribute: stored gives the plain test, protected gives false, and empty gives nullopt.
  if (in.clip.lastOperation == SCENE_OP_CUT || in.slot != in.clip.changedFirst) return undoable;
  // The slot the last edit changed: a protected scene there cannot be put back.
  if (in.attribute == kStatusStored) return undoable;
  if (in.attribute == kStatusProtected) return false;
  return std::nullopt;
}
