#include "sections/name/name_keyboard.h"

// Rows: the keyboard modes 0-11. Enables INS DEL CLEAR left right PASTE COPY mode key; shift
// forced, space allowed; the mode key's mark (a NameCharacterTable index), its Ctrl shortcut
// and caption; the character keys allowed.
const std::array<NameKeyboardModeRecord, NAME_KEYBOARD_MODES> NameKeyboardModeTable = {{
    {{1, 1, 1, 1, 1, 1, 1, 0}, false, true, 0, 0, nullptr, NameKeyFilter::All},
    {{1, 1, 1, 1, 1, 1, 1, 1}, false, true, 103, 4, "DCA AUTO\nNAMING", NameKeyFilter::All},
    {{1, 1, 1, 1, 1, 1, 1, 1}, false, true, 106, 21, "UNIT NAME\nASSIGN", NameKeyFilter::All},
    {{1, 1, 1, 1, 1, 1, 1, 1}, false, true, 105, 19, "SWITCHER\nASSIGN", NameKeyFilter::All},
    {{1, 1, 1, 1, 1, 1, 1, 1}, false, true, 104, 5, "EVENT\nCODE SET", NameKeyFilter::All},
    {{0, 1, 1, 1, 1, 1, 1, 1}, true, false, 104, 0, nullptr, NameKeyFilter::EventNext},
    {{0, 1, 1, 1, 1, 1, 1, 1}, true, false, 104, 0, nullptr, NameKeyFilter::EventStart},
    {{0, 1, 1, 1, 1, 1, 1, 1}, true, false, 104, 5, nullptr, NameKeyFilter::Hex},
    {{1, 1, 1, 1, 1, 0, 1, 0}, true, false, 0, 0, nullptr, NameKeyFilter::FileName},
    {{0, 1, 1, 0, 0, 0, 0, 0}, true, false, 0, 0, nullptr, NameKeyFilter::All},
    {{0, 1, 1, 1, 1, 0, 1, 0}, true, false, 0, 0, nullptr, NameKeyFilter::Digits},
    {{0, 1, 1, 1, 1, 0, 1, 0}, true, false, 0, 0, nullptr, NameKeyFilter::Digits},
}};

namespace {

constexpr int CharKey(int n) { return static_cast<int>(NAME_KEY_CHAR_FIRST_ID) + n; }
constexpr int kNoKey = -3;         // the id is no key of the keyboard
constexpr int kStay = 0;           // no move
constexpr int kModeOrCopy = -1;    // the mode key while shown, else COPY
constexpr int kModeOrShift = -2;   // the mode key while shown, else SHIFT LOCK

struct FocusRow {
  ui::UINT id;
  int up, down, right, left;
};

// Rows: the editing keys, SHIFT LOCK and SPACE: the key each cursor key goes to.
constexpr std::array<FocusRow, 10> kKeyRows = {{
    {NAME_KEY_INS_ID, kStay, CharKey(2), NAME_KEY_DEL_ID, NAME_KEY_PASTE_ID},
    {NAME_KEY_DEL_ID, kStay, CharKey(5), NAME_KEY_CLEAR_ID, NAME_KEY_INS_ID},
    {NAME_KEY_CLEAR_ID, kStay, CharKey(8), NAME_KEY_LEFT_ID, NAME_KEY_DEL_ID},
    {NAME_KEY_LEFT_ID, kStay, CharKey(10), NAME_KEY_RIGHT_ID, NAME_KEY_CLEAR_ID},
    {NAME_KEY_RIGHT_ID, kStay, CharKey(12), kStay, NAME_KEY_LEFT_ID},
    {NAME_KEY_PASTE_ID, NAME_KEY_INS_ID, NAME_KEY_COPY_ID, CharKey(0), kStay},
    {NAME_KEY_COPY_ID, NAME_KEY_PASTE_ID, kModeOrShift, CharKey(14), kModeOrCopy},
    {NAME_KEY_MODE_ID, NAME_KEY_COPY_ID, NAME_KEY_SHIFT_ID, CharKey(42), kModeOrCopy},
    {NAME_KEY_SHIFT_ID, CharKey(55), kStay, NAME_KEY_SPACE_ID, kModeOrCopy},
    {NAME_KEY_SPACE_ID, CharKey(60), kStay, kStay, NAME_KEY_SHIFT_ID},
}};

// Rows of the character keys: first and last key, how far Up and Down go, and the key Left
// of the first one leads to.
struct CharRow {
  int first, last;
  int upDelta, downDelta;
  int leftOfFirst;
};
constexpr std::array<CharRow, 5> kCharRows = {{
    {0, 13, 0, 14, NAME_KEY_PASTE_ID},
    {14, 27, -14, 14, NAME_KEY_COPY_ID},
    {28, 41, -14, 14, kModeOrCopy},
    {42, 54, -14, 13, kModeOrCopy},
    {55, 67, -13, 0, kModeOrCopy},
}};

// Up from the top row by column: 0-3 INS, 4-6 DEL, 7-9 CLEAR, 10-11 left, 12-13 right.
constexpr std::array<ui::UINT, 14> kTopRowUp = {
    NAME_KEY_INS_ID, NAME_KEY_INS_ID, NAME_KEY_INS_ID, NAME_KEY_INS_ID, NAME_KEY_DEL_ID,
    NAME_KEY_DEL_ID, NAME_KEY_DEL_ID, NAME_KEY_CLEAR_ID, NAME_KEY_CLEAR_ID, NAME_KEY_CLEAR_ID,
    NAME_KEY_LEFT_ID, NAME_KEY_LEFT_ID, NAME_KEY_RIGHT_ID, NAME_KEY_RIGHT_ID};
constexpr int kBottomRowShiftLast = 57;   // keys 55-57 go down to SHIFT LOCK, the rest to SPACE
constexpr int kRowTwoLast = 41;           // its Down goes 13 on, to the row below's last key

int CharTarget(int n, int key) {
  for (const CharRow& row : kCharRows) {
    if (n < row.first || n > row.last) continue;
    switch (key) {
      case 0:
        return row.upDelta == 0 ? static_cast<int>(kTopRowUp[static_cast<size_t>(n)]) : CharKey(n + row.upDelta);
      case 1:
        if (row.downDelta == 0)
          return static_cast<int>(n <= kBottomRowShiftLast ? NAME_KEY_SHIFT_ID : NAME_KEY_SPACE_ID);
        return CharKey(n + (n == kRowTwoLast ? 13 : row.downDelta));
      case 2: return n == row.last ? kStay : CharKey(n + 1);
      default: return n == row.first ? row.leftOfFirst : CharKey(n - 1);
    }
  }
  return kStay;
}

}  // namespace

ui::UINT NameKeyboardFocusStep(ui::UINT id, int key, bool modeKeyShown) {
  if (key < 0 || key > 3) return id;
  int target = kNoKey;
  if (id >= NAME_KEY_CHAR_FIRST_ID && id < NAME_KEY_CHAR_FIRST_ID + NAME_CHAR_KEYS) {
    target = CharTarget(static_cast<int>(id - NAME_KEY_CHAR_FIRST_ID), key);
  } else {
    for (const FocusRow& row : kKeyRows) {
      if (row.id != id) continue;
      const std::array<int, 4> targets = {row.up, row.down, row.right, row.left};
      target = targets[static_cast<size_t>(key)];
    }
  }
  switch (target) {
    case kNoKey: return 0;
    case kStay: return id;
    case kModeOrCopy: return modeKeyShown ? NAME_KEY_MODE_ID : NAME_KEY_COPY_ID;
    case kModeOrShift: return modeKeyShown ? NAME_KEY_MODE_ID : NAME_KEY_SHIFT_ID;
    default: return static_cast<ui::UINT>(target);
  }
}
