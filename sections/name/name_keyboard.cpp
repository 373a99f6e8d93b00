/*
 * Builds an on-screen keyboard whose keys edit one text field, the target. Clicks on its buttons
 * arrive as WMU_CONTROL_CLICKED and go to OnKeyClicked; keys typed on the PC arrive as
 * WMU_NAME_KEY and go to OnTypedKey, which lets a character through only while its on-screen key
 * is enabled. UpdateKeys works out that enabling from the mode's table row, the cursor and the
 * text. Mode, active flag and shift lock sit in one static state shared by all keyboards, and
 * creating a keyboard resets it, so SetMode has to come after Create.
 */
#include "sections/name/name_keyboard.h"

#include <algorithm>
#include <cctype>

#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "sections/name/name_edit.h"

namespace {

constexpr int kWidth = 332;
constexpr int kHeight = 136;
constexpr ui::COLORREF kBack = ui::RGB(70, 116, 84);
constexpr ui::COLORREF kFrame = ui::RGB(0, 0, 0);
constexpr int kKeySize = 18;
constexpr int kKeysPerRow = 14;
constexpr int kMaxCells = NAME_EDIT_MAX_CELLS;

// The cursor keys show our font's left and right arrows (codes 3 and 4); codes 2 and 3 draw
// a down and a left arrow elsewhere on the screen.
constexpr const char* kLeftArrowText = "\x03";
constexpr const char* kRightArrowText = "\x04";

struct KeySpot {
  ui::UINT id;
  ui::Rect rect;   // exclusive
  const char* caption;
};
// Rows: the editing keys in the order of their slots (INS .. COPY, then the mode key).
constexpr std::array<KeySpot, NAME_FUNCTION_KEYS> kFunctionKeys = {{
    {NAME_KEY_INS_ID, {99, 3, 141, 21}, "INS"},
    {NAME_KEY_DEL_ID, {141, 3, 183, 21}, "DEL"},
    {NAME_KEY_CLEAR_ID, {198, 3, 240, 21}, "CLEAR"},
    {NAME_KEY_LEFT_ID, {255, 3, 281, 21}, kLeftArrowText},
    {NAME_KEY_RIGHT_ID, {281, 3, 307, 21}, kRightArrowText},
    {NAME_KEY_PASTE_ID, {4, 23, 60, 41}, "PASTE"},
    {NAME_KEY_COPY_ID, {4, 41, 60, 59}, "COPY"},
    {NAME_KEY_MODE_ID, {5, 73, 75, 105}, ""},
}};
// These numbers index kFunctionKeys, m_aFunctionKeys and the enables of a mode record alike, so a
// key must keep the same place in all three.
enum FunctionSlot { SLOT_INS, SLOT_DEL, SLOT_CLEAR, SLOT_LEFT, SLOT_RIGHT, SLOT_PASTE, SLOT_COPY, SLOT_MODE };
constexpr ui::Rect kShiftRect{61, 114, 143, 132};
constexpr ui::Rect kSpaceRect{143, 114, 268, 132};
// Slots 68 and 69 follow the character keys just as ids 5964 and 5965 follow the last character
// id, 5963; KeyById relies on this to turn an id into a slot by subtraction.
constexpr int kShiftSlot = NAME_CHAR_KEYS;
constexpr int kSpaceSlot = NAME_CHAR_KEYS + 1;

// The characters a file name may not hold.
constexpr std::array<uint8_t, 16> kFileNameRefused = {0x2A, 0x2B, 0x7C, 0x3D, 0x5C, 0x5B, 0x5D, 0x3B,
                                                     0x3A, 0x22, 0x2C, 0x2E, 0x2F, 0x3C, 0x3E, 0x3F};
constexpr uint8_t kEventMarker = NAME_MARK_EVENT;
constexpr uint8_t kDecimalMark = NAME_MARK_DECIMAL;
constexpr std::array<uint8_t, 3> kEventTypeMarks = {NAME_MARK_EVENT_1, NAME_MARK_EVENT_2, NAME_MARK_EVENT_E};
// A name starting with one of these can only be cleared.
constexpr std::array<uint8_t, 6> kClearOnlyMarks = {NAME_MARK_DCA_AUTO, NAME_MARK_SWITCHER, NAME_MARK_UNIT_NAME,
                                                    NAME_MARK_EVENT_1,  NAME_MARK_EVENT_2,  NAME_MARK_EVENT_E};
// The event-code keys of modes 5 and 6 and the marks they enter.
constexpr int kMarkPair1 = 107, kMarkPair2 = 108, kMarkEvent = 109, kMarkDecimal = 110;
// The Digits filter lets this key through by its position, not by its character.
constexpr int kDotKey = 63;

// The top-left corner of character key n: each row is shifted 6 pixels further right.
ui::Point CharKeyOrigin(int n) {
  // The first two rows share the left edge 71: key 14 is column 0 of the second one and lands at
  // (71, 42).
  if (n < 28) return {(n % kKeysPerRow) * kKeySize + 71, (n / kKeysPerRow) * kKeySize + 24};
  if (n < 42) return {(n % kKeysPerRow) * kKeySize + 77, 60};
  if (n < 55) return {(n % kKeysPerRow) * kKeySize + 83, 78};
  // The row above has only 13 keys (42-54), so one is added to bring key 55 back to column 0: 56 %
  // 14 = 0, which gives x = 89.
  return {((n + 1) % kKeysPerRow) * kKeySize + 89, 96};
}

// The key tables give the pixel after the edge, while the buttons are created with the last pixel:
// INS, {99, 3, 141, 21}, becomes {99, 3, 140, 20}.
ui::Rect Inclusive(const ui::Rect& r) { return {r.left, r.top, r.right - 1, r.bottom - 1}; }

bool Contains(const auto& set, uint8_t c) { return std::find(set.begin(), set.end(), c) != set.end(); }

bool Allowed(NameKeyFilter filter, uint8_t c, int index) {
  switch (filter) {
    case NameKeyFilter::All: return true;
    case NameKeyFilter::EventNext: return c == '1' || c == '2' || c == 'E';
    case NameKeyFilter::EventStart: return c == '1' || c == '2' || c == 'E' || c == 'T';
    case NameKeyFilter::Hex: return std::isdigit(c) || (c >= 'A' && c <= 'F');
    case NameKeyFilter::FileName: return !Contains(kFileNameRefused, c);
    // Slots 68 and 69 are SHIFT LOCK and SPACE, so a digit at those positions of the character
    // table must not enable them.
    case NameKeyFilter::Digits: return (std::isdigit(c) && index < NAME_CHAR_KEYS) || index == kDotKey;
  }
  return false;
}

struct SharedState {
  int mode = NAME_MODE_PLAIN;
  int active = 1;
  int shiftLock = 1;
};
SharedState& Shared() {
  static SharedState state;
  return state;
}

// The clamp is needed because NameKeyboardMode hands out a writable reference, through which a
// number outside the table could be stored.
const NameKeyboardModeRecord& Record() {
  return NameKeyboardModeTable[static_cast<size_t>(std::clamp(Shared().mode, 0, NAME_KEYBOARD_MODES - 1))];
}

}  // namespace

// Assigning through these references changes the stored value alone; the keys follow at the next
// UpdateKeys.
int& NameKeyboardMode() { return Shared().mode; }
int& NameKeyboardActive() { return Shared().active; }
int& NameKeyboardShiftLock() { return Shared().shiftLock; }
void ResetNameKeyboardState() { Shared() = SharedState{}; }

// The window is destroyed here, while the key buttons still exist and messages still reach this
// class's WindowProc; by the time the base destructor runs, neither is true.
CCNameKeyboard::~CCNameKeyboard() { Destroy(); }

bool CCNameKeyboard::Create(ui::Point origin, ui::Window* parent, CCNameEdit* target) {
  // Set ahead of the window, because OnCreate ends in UpdateKeys, which does nothing without a
  // target.
  m_pTarget = target;
  // Remembered for OnTypedKey, which ignores typed keys while the top popup index differs from
  // this one.
  m_nPopupLevel = GetTopPopupIndex();
  return ui::Window::Create(parent, {origin.x, origin.y, origin.x + kWidth, origin.y + kHeight}, NAME_KEYBOARD_ID,
                            ui::WS_CHILD | ui::WS_VISIBLE);
}

int CCNameKeyboard::OnCreate() {
  ResetNameKeyboardState();
  for (size_t k = 0; k < kFunctionKeys.size(); ++k) {
    const KeySpot& spot = kFunctionKeys[k];
    m_aFunctionKeys[k].Create(spot.caption, ui::WS_VISIBLE, Inclusive(spot.rect), this, spot.id, BUTTON_AUTO_KEY,
                              true, ui::kWhite, ui::kWhite);
  }
  // The reset has just chosen the plain mode, whose record has no mode key; SetMode shows the key
  // for the modes that have one.
  m_aFunctionKeys[SLOT_MODE].Show(false);
  for (int n = 0; n < NAME_CHAR_KEYS; ++n) {
    const ui::Point at = CharKeyOrigin(n);
    // Slot, id offset and character table index are the same number n for these keys, so
    // OnKeyClicked can pass the id offset straight to TypeKey.
    m_aAreaKeys[static_cast<size_t>(n)].Create(NameCharacterTable[static_cast<size_t>(n)].data(), ui::WS_VISIBLE,
                                               {at.x, at.y, at.x + kKeySize - 1, at.y + kKeySize - 1}, this,
                                               NAME_KEY_CHAR_FIRST_ID + static_cast<ui::UINT>(n), BUTTON_AUTO_KEY,
                                               true, ui::kWhite, ui::kWhite);
  }
  m_aAreaKeys[kShiftSlot].Create("SHIFT LOCK", ui::WS_VISIBLE, Inclusive(kShiftRect), this, NAME_KEY_SHIFT_ID,
                                 BUTTON_TOGGLE, true, ui::kWhite, ui::kWhite);
  m_aAreaKeys[kSpaceSlot].Create("SPACE", ui::WS_VISIBLE, Inclusive(kSpaceRect), this, NAME_KEY_SPACE_ID,
                                 BUTTON_AUTO_KEY, true, ui::kWhite, ui::kWhite);
  ShowShiftLock();
  UpdateKeys();
  return 0;
}

void CCNameKeyboard::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect client = GetClientRect();
  dc.FillSolidRect(client, kBack);
  dc.FrameRect(client, kFrame);
}

// ---- Keys ---------------------------------------------------------------------------------

CCButton* CCNameKeyboard::KeyById(ui::UINT id) {
  // The editing keys are searched by id, since the mode key's id (5966) comes after SPACE and not
  // next to COPY (5895).
  for (size_t k = 0; k < kFunctionKeys.size(); ++k)
    if (kFunctionKeys[k].id == id) return &m_aFunctionKeys[k];
  if (id >= NAME_KEY_CHAR_FIRST_ID && id <= NAME_KEY_SPACE_ID)
    return &m_aAreaKeys[static_cast<size_t>(id - NAME_KEY_CHAR_FIRST_ID)];
  return nullptr;
}

const CCButton* CCNameKeyboard::Key(ui::UINT id) const { return const_cast<CCNameKeyboard*>(this)->KeyById(id); }

bool CCNameKeyboard::KeyEnabled(ui::UINT id) const {
  const CCButton* key = Key(id);
  return key && key->IsEnabled();
}

void CCNameKeyboard::SetKeyEnable(ui::UINT id, bool on) {
  if (CCButton* key = KeyById(id)) key->SetEnable(on);
}

void CCNameKeyboard::FocusKey(ui::UINT id) {
  if (CCButton* key = KeyById(id)) key->TakeFocus();
}

void CCNameKeyboard::NotifyOwner(ui::UINT msg, ui::WPARAM wParam) {
  if (GetParent()) GetParent()->SendMessage(msg, wParam, 0);
}

// ---- Owner's operations -------------------------------------------------------------------

void CCNameKeyboard::SetTarget(CCNameEdit* field) {
  m_pTarget = field;
  // Choosing a field also switches the keyboard on and shows the cursor in that field; the keys
  // are then enabled to suit its text.
  SetActive(true);
}

// Switching off also runs the target's Clear, the same call as the CLEAR key, so text that is
// still wanted has to be read first. The flag is stored before UpdateKeys, which reads it.
void CCNameKeyboard::SetActive(bool on) {
  NameKeyboardActive() = on ? 1 : 0;
  if (m_pTarget) {
    if (!on) m_pTarget->Clear();
    m_pTarget->ShowCursor(on);
  }
  UpdateKeys();
}

bool CCNameKeyboard::SetMode(int mode) {
  if (mode < 0 || mode >= NAME_KEYBOARD_MODES) return false;
  NameKeyboardMode() = mode;
  const NameKeyboardModeRecord& record = Record();
  CCButton& modeKey = m_aFunctionKeys[SLOT_MODE];
  const bool shown = record.enables[SLOT_MODE] != 0;
  if (shown) {
    // Modes 5-7 have no caption of their own, so coming from mode 4 the key goes on showing that
    // mode's caption.
    if (record.caption) modeKey.SetText(record.caption);
    modeKey.Show(true);
  } else {
    modeKey.Show(false);
    SkinHost& host = GetSkinHost();
    // A hidden key must not keep the focus, so it moves to the first character key, both in the
    // host's record and on the button.
    if (host.GetFocusId() == NAME_KEY_MODE_ID) {
      host.SetFocusId(NAME_KEY_CHAR_FIRST_ID);
      FocusKey(NAME_KEY_CHAR_FIRST_ID);
    }
  }
  // For the comment and event modes this may replace the mode just set: NAME_MODE_EVENT_HEX on a
  // text without an event marker ends up as NAME_MODE_COMMENT.
  UpdateKeys();
  return true;
}

void CCNameKeyboard::ShowShiftLock() { m_aAreaKeys[kShiftSlot].SetState(NameKeyboardShiftLock() ? 1 : 0, false); }

void CCNameKeyboard::UpdateCopyKey() { SetKeyEnable(NAME_KEY_COPY_ID, m_pTarget && !m_pTarget->IsBlank()); }

// ---- Enabling -----------------------------------------------------------------------------

// The event-code mode from the cells before the cursor (cells before 0 hold no mark).
int CCNameKeyboard::RecomputeEventMode(const uint8_t* text, int cursor, bool& refuseE) const {
  refuseE = false;
  // Looking back up to four cells from a cursor near the start gives negative indexes; these read
  // as 0, which keeps the tests below free of range checks.
  auto at = [&](int i) -> uint8_t { return i >= 0 && i < kMaxCells ? text[i] : 0; };
  bool marker = false;
  for (int i = 0; i < cursor; ++i) marker = marker || at(i) == kEventMarker;
  if (!marker) return NAME_MODE_COMMENT;
  if (at(cursor - 1) == kEventMarker) return NAME_MODE_EVENT_START;
  // A decimal event is complete after two cells: with the marker in cell 0, the decimal mark in 1
  // and digits in 2 and 3, cursor 4 is ready for the next event.
  if (at(cursor - 4) == kEventMarker && at(cursor - 3) == kDecimalMark) return NAME_MODE_EVENT_NEXT;
  if (at(cursor - 1) == kDecimalMark || at(cursor - 2) == kDecimalMark) return NAME_MODE_EVENT_DECIMAL;
  // F and E must not form the byte 0xFE, which the stored comment keeps for itself.
  for (int k = cursor; k >= 1; --k) {
    if (!Contains(kEventTypeMarks, at(k))) continue;
    // The cells after the type mark pair up into bytes. With the mark in cell 1 and F in cell 2,
    // cursor 3 is at the second half of a pair (3 - 1 = 2, even), so E is refused; with F in cell
    // 3 and cursor 4 the difference is odd, F ended a pair, and E may start a new one.
    refuseE = (cursor - k) % 2 == 0 && at(cursor - 1) == 'F';
    break;
  }
  return NAME_MODE_EVENT_HEX;
}

// Starts from what the mode allows and only takes keys away: first by cursor and text, then for
// names that can only be cleared, and last for an inactive keyboard. The later rules must stay
// last, since they override the others. Without a target the keys stay as they are.
void CCNameKeyboard::UpdateKeys() {
  if (!m_pTarget) return;
  const int cursor = m_pTarget->GetCursor();
  const int capacity = m_pTarget->GetLength();
  // Room for NAME_EDIT_MAX_CELLS cells and one byte more, so the target's length must not exceed
  // that number.
  char raw[kMaxCells + 1];
  m_pTarget->GetText(raw, capacity);
  const auto* text = reinterpret_cast<const uint8_t*>(raw);

  bool refuseE = false;
  const int mode = NameKeyboardMode();
  if (mode == NAME_MODE_COMMENT || mode == NAME_MODE_EVENT_NEXT || mode == NAME_MODE_EVENT_START ||
      mode == NAME_MODE_EVENT_HEX || mode == NAME_MODE_EVENT_DECIMAL) {
    // The mode changes here without SetMode, so the mode key stays shown or hidden as it was and
    // is only enabled or disabled. The record has to be fetched after this line.
    NameKeyboardMode() = RecomputeEventMode(text, cursor, refuseE);
  }
  const NameKeyboardModeRecord& record = Record();

  std::array<bool, NAME_FUNCTION_KEYS> on{};
  for (size_t k = 0; k < on.size(); ++k) on[k] = record.enables[k] != 0;
  if (cursor == 0) on[SLOT_LEFT] = false;
  if (m_pTarget->IsBlankFrom(cursor)) on[SLOT_INS] = on[SLOT_RIGHT] = false;
  if (NameCopyBuffer().Empty()) on[SLOT_PASTE] = false;
  if (m_pTarget->IsBlank()) on[SLOT_CLEAR] = on[SLOT_COPY] = false;
  if (m_pTarget->HasGlyph()) on[SLOT_COPY] = false;
  const int current = NameKeyboardMode();
  // The mode key overwrites the cell at the cursor and clears everything behind it. Outside the
  // comment and hex modes it is therefore offered only at the start of the name.
  if (!(current == NAME_MODE_COMMENT || current == NAME_MODE_EVENT_HEX || cursor <= 0)) on[SLOT_MODE] = false;

  std::array<bool, NAME_AREA_KEYS> area{};
  // The loop also covers the SHIFT LOCK and SPACE slots, but its answer for them stands only in
  // modes 0-4, which allow every character; the other records force shift and refuse space.
  for (int k = 0; k < NAME_AREA_KEYS; ++k) {
    const uint8_t c = NameCharCode(k);
    area[static_cast<size_t>(k)] = Allowed(record.filter, c, k) && !(refuseE && c == 'E');
  }
  if (record.shiftForced) {
    // Only the button is shown as on. The shared shift lock keeps its value and comes back through
    // ShowShiftLock once a mode no longer forces it.
    m_aAreaKeys[kShiftSlot].SetState(1, false);
    area[kShiftSlot] = false;
  } else {
    ShowShiftLock();
  }
  if (!record.spaceAllowed) area[kSpaceSlot] = false;

  // With a length of 0 the buffer holds no cell to look at, hence the first test.
  if (capacity > 0 && Contains(kClearOnlyMarks, text[0])) {
    for (size_t k = 0; k < on.size(); ++k) on[k] = k == SLOT_CLEAR && on[k];
    area.fill(false);
  }
  if (!NameKeyboardActive()) {
    on.fill(false);
    area.fill(false);
  }
  for (size_t k = 0; k < on.size(); ++k) m_aFunctionKeys[k].SetEnable(on[k]);
  for (size_t k = 0; k < area.size(); ++k) m_aAreaKeys[k].SetEnable(area[k]);
}

// ---- Acting -------------------------------------------------------------------------------

void CCNameKeyboard::TypeKey(int index, bool shift) {
  if (!m_pTarget || index < 0 || index >= NAME_CHARACTER_COUNT) return;
  const uint8_t c = NameCharCode(index);
  const int cursor = m_pTarget->GetCursor();
  // CharAt gives a character table index, which NameCharCode turns into the byte that the mark
  // constants are compared with.
  const uint8_t under = cursor >= 0 ? NameCharCode(m_pTarget->CharAt(cursor)) : 0;
  const int mode = NameKeyboardMode();
  if (mode == NAME_MODE_EVENT_NEXT || mode == NAME_MODE_EVENT_START) {
    const uint8_t upper = static_cast<uint8_t>(std::toupper(c));
    if (upper == 'T') {
      index = kMarkDecimal;
      // Cells behind a type mark are hex digits and mean nothing after a decimal mark, so they go,
      // unless a decimal mark is merely being typed over itself.
      if (under != kDecimalMark) m_pTarget->ClearFrom(cursor + 1);
    } else if (upper == '1' || upper == '2' || upper == 'E') {
      index = upper == '1' ? kMarkPair1 : upper == '2' ? kMarkPair2 : kMarkEvent;
      // The reverse case: decimal digits go when their mark gives way to a type mark. Changing one
      // type mark for another keeps the hex cells behind it.
      if (under == kDecimalMark) m_pTarget->ClearFrom(cursor + 1);
    }
  } else {
    // Typing over an event marker ends that event.
    if (under == kEventMarker) m_pTarget->ClearFrom(cursor + 1);
    // Lower-case letters stand NAME_CHAR_CASE_STEP after their capitals in the character table.
    // Both tests look at the original character, so at most one of them moves the index.
    if (shift && std::islower(c)) index -= NAME_CHAR_CASE_STEP;
    if (!shift && std::isupper(c)) index += NAME_CHAR_CASE_STEP;
  }
  m_pTarget->TypeChar(index);
}

void CCNameKeyboard::PressKey(ui::UINT id) {
  // These keys act through this window's own handler with state 0, which does not refresh the
  // enabling; OnTypedKey calls UpdateKeys itself afterwards.
  if (id >= NAME_KEY_INS_ID && id <= NAME_KEY_COPY_ID) {
    SendMessage(WMU_CONTROL_CLICKED, id, 0);
    return;
  }
  // The character area's keys act through their own Enter handling; the button ignores this.
  if (CCButton* key = KeyById(id)) key->SendMessage(WMU_CONTROL_CLICKED, id, id == NAME_KEY_SHIFT_ID ? key->GetState() : 0);
}

// State 255 asks for a refresh alone, with no edit and no notice to the owner; state 2 edits,
// notifies and then refreshes.
void CCNameKeyboard::OnKeyClicked(ui::UINT id, int state) {
  if (!m_pTarget) return;
  if (state == 255) {
    UpdateKeys();
    return;
  }
  switch (id) {
    case NAME_KEY_INS_ID: m_pTarget->InsertBlank(); break;
    case NAME_KEY_DEL_ID: m_pTarget->DeleteChar(); break;
    case NAME_KEY_CLEAR_ID: m_pTarget->Clear(); break;
    case NAME_KEY_LEFT_ID: m_pTarget->CursorLeft(); break;
    case NAME_KEY_RIGHT_ID: m_pTarget->CursorRight(); break;
    // The owner does the pasting; the keyboard only passes the click on.
    case NAME_KEY_PASTE_ID: NotifyOwner(WMU_CONTROL_CLICKED, NAME_KEY_PASTE_ID); break;
    case NAME_KEY_COPY_ID: m_pTarget->Copy(); break;
    case NAME_KEY_SHIFT_ID:
      NameKeyboardShiftLock() = state ? 1 : 0;
      ShowShiftLock();
      UpdateKeys();
      break;
    case NAME_KEY_SPACE_ID: m_pTarget->TypeChar(NAME_CHAR_BLANK); break;
    case NAME_KEY_MODE_ID: {
      // Taken before typing, so that the clearing starts right behind the new mark wherever
      // TypeChar leaves the cursor.
      const int cursor = m_pTarget->GetCursor();
      if (cursor < 0) break;
      m_pTarget->TypeChar(Record().modeKeyIndex);
      m_pTarget->ClearFrom(cursor + 1);
      break;
    }
    default:
      if (id >= NAME_KEY_CHAR_FIRST_ID && id < NAME_KEY_CHAR_FIRST_ID + NAME_CHAR_KEYS)
        TypeKey(static_cast<int>(id - NAME_KEY_CHAR_FIRST_ID), NameKeyboardShiftLock() != 0);
      break;
  }
  // Sent before the refresh for state 2, so that UpdateKeys works on whatever the owner has
  // changed in reply.
  NotifyOwner(WMU_NAMEKEY_CHANGED, NAME_KEYBOARD_ID);
  if (state == 2) UpdateKeys();
}

// Tries the editing commands, then backspace, then the mode key's shortcut, and last the
// characters. Characters and backspace edit the target directly and send no WMU_NAMEKEY_CHANGED,
// unlike keys that pass through OnKeyClicked.
void CCNameKeyboard::OnTypedKey(ui::WPARAM code, bool ctrl) {
  // A keyboard under an open popup leaves typed keys to the popup's own.
  if (m_nPopupLevel != GetTopPopupIndex() || !m_pTarget) return;
  struct Command {
    ui::WPARAM code;
    ui::UINT key;
  };
  static constexpr std::array<Command, 6> kCommands = {{{NAME_KEY_INSERT, NAME_KEY_INS_ID},
                                                        {NAME_KEY_DELETE, NAME_KEY_DEL_ID},
                                                        {NAME_KEY_PASTE, NAME_KEY_PASTE_ID},
                                                        {NAME_KEY_COPY, NAME_KEY_COPY_ID},
                                                        {NAME_KEY_CURSOR_LEFT, NAME_KEY_LEFT_ID},
                                                        {NAME_KEY_CURSOR_RIGHT, NAME_KEY_RIGHT_ID}}};
  for (const Command& command : kCommands) {
    if (command.code != code) continue;
    // A command whose key is disabled is still used up here, so its code can't go on to be typed
    // as a character.
    if (KeyEnabled(command.key)) PressKey(command.key);
    UpdateKeys();
    return;
  }
  if (code == '\b') {
    // Ctrl+H gives the same code as backspace; with Ctrl held it deletes nothing.
    if (!ctrl) m_pTarget->Backspace();
    UpdateKeys();
    return;
  }
  // Control codes count from A = 1, so the 4 in the record of mode 1 is Ctrl+D.
  const uint32_t shortcut = Record().ctrlShortcut;
  if (ctrl && shortcut != 0 && code == shortcut) {
    if (KeyEnabled(NAME_KEY_MODE_ID)) {
      SendMessage(WMU_CONTROL_CLICKED, NAME_KEY_MODE_ID, 0);
      UpdateKeys();
    }
    return;
  }
  if (code > 0xFF) return;
  // The character's index among the keys' characters and the lower-case letters.
  int index = -1;
  // The search stops before the marks, so a typed byte can't enter one directly.
  for (int i = 0; i < NAME_CHAR_FIRST_MARK; ++i) {
    if (NameCharCode(i) == code) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    UpdateKeys();
    return;
  }
  // Finds the on-screen key that stands for the character: a lower-case letter shares its
  // capital's key, so typed input obeys the same enabling as clicks.
  const int key = index == NAME_CHAR_BLANK ? kSpaceSlot : index < NAME_CHAR_BLANK ? index : index - NAME_CHAR_CASE_STEP;
  if (!m_aAreaKeys[static_cast<size_t>(key)].IsEnabled()) return;
  // SHIFT LOCK plays no part for typed letters. In the hex mode a typed f is passed with shift on
  // and so becomes F, the only case the Hex filter knows.
  const int mode = NameKeyboardMode();
  const bool eventCode = mode == NAME_MODE_EVENT_NEXT || mode == NAME_MODE_EVENT_START || mode == NAME_MODE_EVENT_HEX;
  // Typed letters keep the case they were typed in, except in an event code.
  TypeKey(index, eventCode || index <= NAME_CHAR_BLANK);
  UpdateKeys();
}

void CCNameKeyboard::OnCursorKey(ui::UINT focusedId, int key) {
  if (key == KEY_ENTER) {
    PressKey(focusedId);
    return;
  }
  // The step function gives 0 for an id that is no key and the same id where there is nowhere to
  // go; both leave the focus alone.
  const ui::UINT target = NameKeyboardFocusStep(focusedId, key, m_aFunctionKeys[SLOT_MODE].IsWindowVisible());
  if (target == 0 || target == focusedId) return;
  GetSkinHost().SetFocusId(target);
  FocusKey(target);
}

ui::LRESULT CCNameKeyboard::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // OnPaint fills the whole client area, so erasing it first would only add flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_CONTROL_CLICKED: OnKeyClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_NAME_KEY: OnTypedKey(wParam, lParam == NAME_KEY_CTRL_HELD); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
