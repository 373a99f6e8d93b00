/*
 * Maps cursor keys to focus moves: a row lists one control's neighbours, FindDirectRecallFocusRow
 * finds the row of the focused id, and DirectRecallStep picks the neighbour for the key.
 * DirectRecallFocusTarget repeats the two until it meets a control that exists.
 */
#include "screens/scene/direct_recall_keys.h"

#include "platform/sys/program_messages.h"
#include "screens/scene/direct_recall.h"

namespace {

constexpr ui::UINT DR = DR_DIRECT_RECALL_ID, MUTE = DR_MUTE_MASTER_ID, KEYS = DR_KEY_LIST_ID,
                   NOASSIGN = DR_NO_ASSIGN_ID, ASSIGN = DR_ASSIGN_ID, SCENES = DR_SCENE_LIST_ID,
                   BAR = DR_SCENE_BAR_ID, NONE = DR_NO_MOVE;

// Rows: a control, then its Up, Down, Left and Right targets.
constexpr DirectRecallFocusRow kTable[] = {
    {DR, NONE, MUTE, NONE, ASSIGN},
    {MUTE, DR, KEYS, NONE, ASSIGN},
    {KEYS, MUTE, NOASSIGN, NONE, ASSIGN},
    {NOASSIGN, KEYS, NONE, NONE, ASSIGN},
    {ASSIGN, MUTE, NOASSIGN, KEYS, SCENES},
    {SCENES, NONE, NONE, ASSIGN, BAR},
    {BAR, NONE, NONE, SCENES, NONE},
};

}  // namespace

std::span<const DirectRecallFocusRow> DirectRecallFocusTable() { return kTable; }

// An id without a row gives null, which ends the walk with DR_NO_MOVE, so a control that may be
// passed over needs a row of its own.
const DirectRecallFocusRow* FindDirectRecallFocusRow(ui::UINT from) {
  for (const DirectRecallFocusRow& row : kTable)
    if (row.from == from) return &row;
  return nullptr;
}

ui::UINT DirectRecallStep(const DirectRecallFocusRow& row, int key) {
  switch (key) {
    case KEY_UP: return row.up;
    case KEY_DOWN: return row.down;
    case KEY_LEFT: return row.left;
    case KEY_RIGHT: return row.right;
    default: return DR_NO_MOVE;
  }
}
