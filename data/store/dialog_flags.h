#pragma once
// DialogFlag: which popup, or which long operation without one, holds the screen (0 nothing),
// and the priority of each value. A new popup with flag F may open when the priority of the
// current flag is not above that of F.
#include <array>
#include <cstddef>
#include <cstdint>

enum DialogFlagValue : int32_t {
  DLG_NONE = 0,
  DLG_SELECT = 1,               // channel select popup
  DLG_PAIRING = 2,
  DLG_PAIRING_RELEASE = 3,
  DLG_LRMONO_SELECT = 4,
  DLG_SEND_OPERATION = 5,
  DLG_UNUSED_6 = 6,
  DLG_SCENE_RECALL = 7,
  DLG_SCENE_STORE = 8,
  DLG_SCENE_TITLE = 9,
  DLG_CASCADE_LINE_LOST = 10,
  DLG_STORE_PATCH_LIBRARY = 11,
  DLG_STORE_UNIT_LIBRARY = 12,
  DLG_STORE_NAME_LIBRARY = 13,
  DLG_SCENE_WRITING = 14,       // no popup
  DLG_CLOSE_CONNECTION = 15,    // "Will close the connection."
  DLG_CONNECTION_REFUSED = 16,
  DLG_CONNECTION = 17,          // CONNECTION popup
  DLG_SETUP_PROGRESS = 18,
  DLG_UNIT_CONFLICT = 19,
  DLG_UNIT_DISCONNECTED = 20,
  DLG_UNIT_CONFLICT_2 = 21,
  DLG_ENGINE_SWITCHING = 22,
  DLG_VERSION_CHECK = 23,
  DLG_UNUSED_24 = 24,
  DLG_UNUSED_25 = 25,
  DLG_UNUSED_26 = 26,
  DLG_FILE_OPERATION = 27,      // no popup: LOAD / SAVE worker running
  DLG_SCENE_MIDI_BUSY = 28,     // no popup
  DLG_LINK_ERROR = 29,
  DLG_DISCONNECT = 30,
  DLG_FILE_TRANSFER_MODE = 31,
  DLG_CONSOLE_DISCONNECTED = 32,
  DLG_PERMISSION_LOST = 33,
  DLG_SCENE_PAGE_CONFIRM = 34,
  DLG_EXIT_CONFIRMATION = 35,
  DLG_UNUSED_36 = 36,
  DLG_UNUSED_37 = 37,
  DLG_UNUSED_38 = 38,
};

constexpr int DIALOG_FLAG_COUNT = 39;

struct FlagPriority {
  uint8_t flag;
  uint8_t priority;
};

inline constexpr std::array<FlagPriority, DIALOG_FLAG_COUNT> FlagPriorityTable = {{
    {0, 0},  {1, 0},  {2, 1},  {3, 1},  {4, 1},  {5, 0},  {6, 3},  {7, 2},  {8, 3},  {9, 2},
    {10, 6}, {11, 3}, {12, 3}, {13, 3}, {14, 5}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 6},
    {20, 6}, {21, 6}, {22, 5}, {23, 6}, {24, 5}, {25, 1}, {26, 0}, {27, 7}, {28, 7}, {29, 0},
    {30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 2}, {35, 0}, {36, 0}, {37, 1}, {38, 2},
}};

// The priority of a flag value; a value outside the table counts as the highest priority, so
// nothing opens over an unknown state.
constexpr int FlagPriority(int flag) {
  return flag >= 0 && flag < DIALOG_FLAG_COUNT ? FlagPriorityTable[static_cast<size_t>(flag)].priority : 7;
}
// True when a popup with `wanted` may open while `current` holds the screen.
constexpr bool MayOpenOver(int current, int wanted) { return FlagPriority(current) <= FlagPriority(wanted); }
