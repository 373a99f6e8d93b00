/*
 * Holds the cursor-key moves between the MEMORY page's controls as two tables with a lookup for
 * each. SceneMemoryFocusTarget first finds the row of the focused control and reads the target for
 * the key's direction. Only when that target is disabled can it turn to the second table, which is
 * matched by direction and disabled target, not by the control the focus came from. The tables are
 * constant, so the lookups keep no state between keys.
 */
#include "screens/scene/scene_memory_keys.h"

#include "screens/scene/scene_memory.h"

namespace {

// NONE is 0, the value that also fills the unused places of a shorter candidate list, so the walk
// can skip those.
constexpr ui::UINT LIST = SCENE_LIST_ID, BAR = SCENE_COLUMN_BAR_ID, RECALL = SCENE_RECALL_ID,
                   RUNDO = SCENE_RECALL_UNDO_ID, PREVIEW = SCENE_PREVIEW_ID, TITLE = SCENE_TITLE_EDIT_ID,
                   STORE = SCENE_STORE_ID, SUNDO = SCENE_STORE_UNDO_ID, CUT = SCENE_CUT_ID, COPY = SCENE_COPY_ID,
                   CLEAR = SCENE_CLEAR_ID, INSERT = SCENE_INSERT_ID, PASTE = SCENE_PASTE_ID,
                   MUNDO = SCENE_MEMORY_UNDO_ID, BLANK = SCENE_BLANK_SKIP_ID, BYPASS = SCENE_BYPASS_ID,
                   NONE = SCENE_NO_MOVE;

// Rows: a control, then its Up, Down, Left and Right targets.
constexpr SceneFocusRow kFocusTable[] = {
    {LIST, {NONE, BAR, NONE, NONE}},
    {BAR, {LIST, RECALL, NONE, SCENE_LIST_BAR_ID}},
    {RECALL, {BAR, STORE, NONE, RUNDO}},
    {STORE, {RECALL, NONE, NONE, SUNDO}},
    {RUNDO, {BAR, SUNDO, RECALL, PREVIEW}},
    {SUNDO, {RUNDO, NONE, STORE, TITLE}},
    {PREVIEW, {BAR, TITLE, RUNDO, CUT}},
    {TITLE, {PREVIEW, NONE, SUNDO, CLEAR}},
    {CUT, {BAR, COPY, PREVIEW, INSERT}},
    {COPY, {CUT, CLEAR, PREVIEW, PASTE}},
    {CLEAR, {COPY, NONE, TITLE, MUNDO}},
    {INSERT, {BAR, PASTE, CUT, BLANK}},
    {PASTE, {INSERT, MUNDO, COPY, BLANK}},
    {MUNDO, {PASTE, NONE, CLEAR, BYPASS}},
    {BLANK, {BAR, BYPASS, INSERT, NONE}},
    {BYPASS, {BLANK, NONE, MUNDO, NONE}},
};

// Rows: the direction and the disabled target, the candidates taken when enabled, then the
// control the focus goes to when none is.
constexpr SceneFocusDetour kDetours[] = {
    {SCENE_KEY_UP, RECALL, {}, PREVIEW},
    {SCENE_KEY_UP, RUNDO, {}, PREVIEW},
    {SCENE_KEY_UP, PREVIEW, {}, PREVIEW},
    {SCENE_KEY_UP, CUT, {}, BAR},
    {SCENE_KEY_UP, COPY, {CUT}, BAR},
    {SCENE_KEY_UP, INSERT, {}, BAR},
    {SCENE_KEY_UP, PASTE, {INSERT}, BAR},
    {SCENE_KEY_DOWN, RECALL, {}, PREVIEW},
    {SCENE_KEY_DOWN, STORE, {SUNDO}, NONE},
    {SCENE_KEY_DOWN, SUNDO, {STORE}, NONE},
    {SCENE_KEY_DOWN, TITLE, {STORE}, NONE},
    {SCENE_KEY_DOWN, COPY, {CLEAR}, NONE},
    {SCENE_KEY_DOWN, CLEAR, {}, NONE},
    {SCENE_KEY_DOWN, PASTE, {MUNDO}, NONE},
    {SCENE_KEY_DOWN, MUNDO, {}, NONE},
    {SCENE_KEY_LEFT, RECALL, {}, NONE},
    {SCENE_KEY_LEFT, STORE, {}, NONE},
    {SCENE_KEY_LEFT, RUNDO, {RECALL, STORE}, NONE},
    {SCENE_KEY_LEFT, SUNDO, {STORE, RECALL}, NONE},
    {SCENE_KEY_LEFT, PREVIEW, {}, PREVIEW},
    {SCENE_KEY_LEFT, TITLE, {}, PREVIEW},
    {SCENE_KEY_LEFT, CUT, {TITLE}, PREVIEW},
    {SCENE_KEY_LEFT, COPY, {TITLE}, PREVIEW},
    {SCENE_KEY_LEFT, CLEAR, {TITLE}, PREVIEW},
    {SCENE_KEY_LEFT, INSERT, {PASTE, MUNDO, CUT, COPY, CLEAR}, PREVIEW},
    {SCENE_KEY_LEFT, MUNDO, {PASTE, INSERT, CUT, COPY, CLEAR}, PREVIEW},
    {SCENE_KEY_RIGHT, RUNDO, {}, PREVIEW},
    {SCENE_KEY_RIGHT, SUNDO, {TITLE}, PREVIEW},
    {SCENE_KEY_RIGHT, PREVIEW, {}, PREVIEW},
    {SCENE_KEY_RIGHT, TITLE, {CUT}, NONE},
    {SCENE_KEY_RIGHT, CUT, {COPY, CLEAR, INSERT, PASTE, MUNDO}, BLANK},
    {SCENE_KEY_RIGHT, CLEAR, {CUT, COPY, INSERT, PASTE, MUNDO}, BLANK},
    {SCENE_KEY_RIGHT, INSERT, {}, BLANK},
    {SCENE_KEY_RIGHT, PASTE, {}, BLANK},
    {SCENE_KEY_RIGHT, MUNDO, {}, BLANK},
};

}  // namespace

std::span<const SceneFocusRow> SceneMemoryFocusTable() { return kFocusTable; }
std::span<const SceneFocusDetour> SceneMemoryFocusDetours() { return kDetours; }

// A disabled target in this id range needs no detour: the walk goes on from the target's own row.
// Up from BAR to a disabled LIST finds NONE there, so the focus stays.
bool InSceneList(ui::UINT id) { return id >= SCENE_LIST_ID && id <= SCENE_LIST_LAST_ID; }

const SceneFocusRow* FindSceneFocusRow(ui::UINT from) {
  for (const SceneFocusRow& row : kFocusTable)
    if (row.from == from) return &row;
  // A control without a row ends the walk, and the focus stays where it is.
  return nullptr;
}

// Right from PREVIEW aims at CUT. With CUT disabled, the row found here offers COPY, CLEAR,
// INSERT, PASTE and MUNDO in that order, then BLANK even if BLANK is disabled.
const SceneFocusDetour* FindSceneFocusDetour(int direction, ui::UINT disabled) {
  for (const SceneFocusDetour& detour : kDetours)
    if (detour.direction == direction && detour.disabled == disabled) return &detour;
  // No row means no way round: Right from INSERT to a disabled BLANK leaves the focus on INSERT.
  return nullptr;
}
