/*
 * Drives the name keyboard against a sixteen-cell field. On-screen keys arrive as click messages
 * carrying a control id, typed keys as key messages carrying a code, and the outcome is read from
 * the field's text and cursor, the enabled keys and the notices the owner window recorded. The
 * mode, the shift lock and the copy buffer live outside the keyboard object, so the base fixture
 * resets them before a test starts. Which keys are enabled depends on the mode, the text and the
 * cursor, and a change made directly on a field needs UpdateKeys before it is checked. The last
 * test walks the focus table without creating a window.
 */
#include <memory>

#include "controls/base/popup_base.h"
#include "tests/sections/name/name_fixture.h"

namespace {

class NameKeyboardTest : public NameFieldTest {
 protected:
  // The base set-up clears the shared state first, and the field is created before the keyboard,
  // which is given its address.
  void SetUp() override {
    NameFieldTest::SetUp();
    field.Create({10, 10}, &owner, 1, 16, 77);
    keyboard.Create({10, 60}, &owner, &field);
  }
  // The text goes in before the keyboard is activated, because the tests read the key states
  // straight afterwards without UpdateKeys. n is also the active length, which may be less than
  // the sixteen cells.
  void Load(const char* text, int n) {
    field.SetText(text, n);
    keyboard.SetActive(true);
  }
  bool On(ui::UINT id) const { return keyboard.KeyEnabled(id); }
  // Character keys have consecutive ids in the order of the character table. The cast to uint8_t
  // keeps codes from 0x80 up from turning negative where char is signed.
  ui::UINT CharKey(char c) const {
    return NAME_KEY_CHAR_FIRST_ID + static_cast<ui::UINT>(CCNameEdit::CharToIndex(static_cast<uint8_t>(c)));
  }
  // A press of an on-screen key, then its release.
  void Press(ui::UINT id) {
    keyboard.SendMessage(WMU_CONTROL_CLICKED, id, 1);
    keyboard.SendMessage(WMU_CONTROL_CLICKED, id, 255);
  }
  void Type(ui::WPARAM code, bool ctrl = false) { keyboard.SendMessage(WMU_NAME_KEY, code, ctrl ? NAME_KEY_CTRL_HELD : 0); }

  CCNameKeyboard keyboard;
};

TEST_F(NameKeyboardTest, EmptyFieldDisablesWhatHasNothingToActOn) {
  Load("        ", 8);
  EXPECT_FALSE(On(NAME_KEY_CLEAR_ID));
  EXPECT_FALSE(On(NAME_KEY_COPY_ID));
  EXPECT_FALSE(On(NAME_KEY_INS_ID));
  EXPECT_FALSE(On(NAME_KEY_RIGHT_ID));
  EXPECT_FALSE(On(NAME_KEY_PASTE_ID));
  EXPECT_TRUE(On(NAME_KEY_DEL_ID));
  EXPECT_TRUE(On(CharKey('A')));

  CCNameEdit other;   // a copy anywhere in the program enables PASTE
  other.Create({10, 200}, &owner, 1, 4, 79);
  other.SetText("ABCD", 4);
  other.Copy();
  // The copy was made on another field, not through this keyboard, so its key states have to be
  // refreshed by hand.
  keyboard.UpdateKeys();
  EXPECT_TRUE(On(NAME_KEY_PASTE_ID));
  // An inactive keyboard disables PASTE even though the copy buffer is still filled.
  keyboard.SetActive(false);
  EXPECT_FALSE(On(NAME_KEY_PASTE_ID));
  EXPECT_FALSE(On(CharKey('A')));
}

TEST_F(NameKeyboardTest, AutomaticDcaNameCanOnlyBeCleared) {
  ASSERT_TRUE(keyboard.SetMode(NAME_MODE_DCA));
  // The 0xA8 mark in the first cell makes the name an automatic one; with it CLEAR stays on while
  // the editing, character and mode keys tested below go off.
  Load("\xA8       ", 8);
  EXPECT_TRUE(On(NAME_KEY_CLEAR_ID));
  for (ui::UINT id : {NAME_KEY_INS_ID, NAME_KEY_DEL_ID, NAME_KEY_LEFT_ID, NAME_KEY_RIGHT_ID, NAME_KEY_COPY_ID,
                      NAME_KEY_MODE_ID, NAME_KEY_SPACE_ID, NAME_KEY_SHIFT_ID, CharKey('A'), CharKey('1')})
    EXPECT_FALSE(On(id)) << id;
}

TEST_F(NameKeyboardTest, ModesOutsideTheTableAreRefused) {
  ASSERT_TRUE(keyboard.SetMode(NAME_MODE_INPUT_CHANNEL));
  // A refused mode must leave the current one in force, which the mode, the visible key and its
  // caption confirm.
  EXPECT_FALSE(keyboard.SetMode(12));
  EXPECT_FALSE(keyboard.SetMode(-1));
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_INPUT_CHANNEL);
  EXPECT_TRUE(keyboard.Key(NAME_KEY_MODE_ID)->IsWindowVisible());
  EXPECT_STREQ(keyboard.Key(NAME_KEY_MODE_ID)->GetText(), "UNIT NAME\nASSIGN");
  keyboard.SetMode(NAME_MODE_PLAIN);
  EXPECT_FALSE(keyboard.Key(NAME_KEY_MODE_ID)->IsWindowVisible());
}

TEST_F(NameKeyboardTest, EventCodesInAComment) {
  keyboard.SetMode(NAME_MODE_COMMENT);
  Load("ABCDEFGHIJKLMNOP", 16);
  // The shortcut replaces the whole comment: sixteen letters become the event mark and fifteen
  // blanks, and the mode changes with it.
  Type(5, true);   // Ctrl+E
  EXPECT_EQ(Text(16), "\xA9               ");
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_EVENT_START);
  for (char c : {'1', '2', 'E', 'T'}) EXPECT_TRUE(On(CharKey(c))) << c;
  for (char c : {'3', 'A', 'F'}) EXPECT_FALSE(On(CharKey(c))) << c;

  Press(CharKey('T'));   // a decimal value follows
  EXPECT_EQ(field.CharAt(1), CCNameEdit::CharToIndex(NAME_MARK_DECIMAL));
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_EVENT_DECIMAL);
  EXPECT_TRUE(On(CharKey('7')));
  EXPECT_TRUE(On(CharKey('.')));
  EXPECT_FALSE(On(CharKey('A')));

  // Moving the cursor on the field does not pass through the keyboard, hence UpdateKeys before the
  // next press.
  field.SetCursor(1);
  keyboard.UpdateKeys();
  Press(CharKey('1'));   // over the decimal mark: a hexadecimal event instead
  EXPECT_EQ(field.CharAt(1), CCNameEdit::CharToIndex(NAME_MARK_EVENT_1));
  EXPECT_EQ(NameKeyboardMode(), NAME_MODE_EVENT_HEX);
  EXPECT_TRUE(On(CharKey('F')));
  // The mark is in cell 1 and this F goes into cell 2, an offset of 1, so E is refused next while
  // D is still allowed.
  Press(CharKey('F'));   // F at an odd offset from the mark: no E after it
  EXPECT_FALSE(On(CharKey('E')));
  EXPECT_TRUE(On(CharKey('D')));
}

TEST_F(NameKeyboardTest, FileNamesRefuseSeparators) {
  keyboard.SetMode(NAME_MODE_FILE);
  Load("        ", 8);
  for (char c : {'*', '/', '?', ':', '.'}) EXPECT_FALSE(On(CharKey(c))) << c;
  EXPECT_TRUE(On(CharKey('-')));
  // The refusal holds for typed keys too, and it does not move the cursor: the following a lands
  // in the first cell.
  Type('/');
  Type('a');
  EXPECT_EQ(Text(8), "a       ");
}

TEST_F(NameKeyboardTest, ShiftLockDecidesTheOnScreenKeysOnly) {
  Load("    ", 4);
  keyboard.SendMessage(WMU_CONTROL_CLICKED, NAME_KEY_SHIFT_ID, 0);   // the toggle turned off
  EXPECT_EQ(NameKeyboardShiftLock(), 0);
  // With the lock off the on-screen Q writes q, while the typed Q is taken as it comes.
  Press(CharKey('Q'));
  Type('Q');
  Type('%');   // typeable: no owner sends it as a cursor move
  Type('\'');
  EXPECT_EQ(Text(4), "qQ%'");
}

TEST_F(NameKeyboardTest, PcKeyboardCommands) {
  Load("ABCD", 4);
  Type(NAME_KEY_CURSOR_RIGHT);
  Type(NAME_KEY_CURSOR_RIGHT);
  EXPECT_EQ(field.GetCursor(), 2);
  // The cursor goes from 2 back to 1, where delete removes the B and leaves ACD. Backspace then
  // steps to 0 and removes the A, leaving CD.
  Type(NAME_KEY_CURSOR_LEFT);
  Type(NAME_KEY_DELETE);
  EXPECT_EQ(Text(4), "ACD ");
  Type('\b');
  EXPECT_EQ(Text(4), "CD  ");
  Type(NAME_KEY_COPY);
  EXPECT_TRUE(On(NAME_KEY_PASTE_ID));
}

TEST_F(NameKeyboardTest, PasteIsTheOwnersJob) {
  Load("AB  ", 4);
  Press(NAME_KEY_COPY_ID);
  // Drops the notices of the COPY press, so the counts below belong to PASTE alone.
  owner.notices.clear();
  Press(NAME_KEY_PASTE_ID);
  const auto clicks = owner.Of(WMU_CONTROL_CLICKED);
  // Press and release together give the owner one click, with 0 as its last argument instead of
  // the 1 or 255 the keyboard received.
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].wParam, NAME_KEY_PASTE_ID);
  EXPECT_EQ(clicks[0].lParam, 0);
  EXPECT_EQ(owner.Of(WMU_NAMEKEY_CHANGED).size(), 1u);
}

TEST_F(NameKeyboardTest, TypedKeysWaitWhileAPopupIsAbove) {
  Load("    ", 4);
  CPBase popup;
  ASSERT_NE(popup.Create("POPUP", {0, 0, 200, 100}, &owner), 0);
  Type('X');
  EXPECT_EQ(Text(4), "    ");
  // The X typed under the popup is lost, not queued; otherwise the second one would make the text
  // XX.
  popup.EndPopup(0);
  Type('X');
  EXPECT_EQ(Text(4), "X   ");
}

TEST_F(NameKeyboardTest, KeysAndIdsAsLaidOut) {
  for (ui::UINT id = NAME_KEY_INS_ID; id <= NAME_KEY_COPY_ID; ++id) EXPECT_NE(keyboard.Key(id), nullptr) << id;
  for (int n = 0; n < NAME_CHAR_KEYS; ++n) {
    const CCButton* key = keyboard.Key(NAME_KEY_CHAR_FIRST_ID + static_cast<ui::UINT>(n));
    ASSERT_NE(key, nullptr);
    EXPECT_STREQ(key->GetText(), NameCharacterTable[static_cast<size_t>(n)].data());
  }
  EXPECT_STREQ(keyboard.Key(NAME_KEY_SHIFT_ID)->GetText(), "SHIFT LOCK");
  EXPECT_STREQ(keyboard.Key(NAME_KEY_SPACE_ID)->GetText(), "SPACE");
  EXPECT_NE(keyboard.Key(NAME_KEY_MODE_ID), nullptr);
  EXPECT_EQ(keyboard.GetDlgCtrlID(), NAME_KEYBOARD_ID);
}

// Walks the keyboard's focus table: every move from every key lands on a key.
TEST(NameKeyboardFocus, EveryMoveLandsOnAKey) {
  std::vector<ui::UINT> keys;
  for (ui::UINT id = NAME_KEY_INS_ID; id <= NAME_KEY_MODE_ID; ++id) keys.push_back(id);
  for (bool modeShown : {false, true}) {
    for (ui::UINT id : keys) {
      // A hidden MODE key cannot hold the focus, so it is skipped as a start and must not turn up
      // as a target either.
      if (id == NAME_KEY_MODE_ID && !modeShown) continue;
      for (int key = 0; key < 4; ++key) {
        const ui::UINT to = NameKeyboardFocusStep(id, key, modeShown);
        EXPECT_TRUE(to >= NAME_KEY_INS_ID && to <= NAME_KEY_MODE_ID) << id << " key " << key;
        if (!modeShown) {
          EXPECT_NE(to, NAME_KEY_MODE_ID) << id << " key " << key;
        }
      }
    }
  }
  struct Move {
    ui::UINT from;
    int key;
    ui::UINT to;
  };
  // Spot checks of single moves with the MODE key hidden. At an edge the focus stays put:
  // direction 2 from character key 67 answers 67 again.
  const Move moves[] = {
      {NAME_KEY_CHAR_FIRST_ID + 5, 0, NAME_KEY_DEL_ID},     {NAME_KEY_CHAR_FIRST_ID + 41, 1, NAME_KEY_CHAR_FIRST_ID + 54},
      {NAME_KEY_CHAR_FIRST_ID + 28, 3, NAME_KEY_COPY_ID},   {NAME_KEY_CHAR_FIRST_ID + 57, 1, NAME_KEY_SHIFT_ID},
      {NAME_KEY_CHAR_FIRST_ID + 58, 1, NAME_KEY_SPACE_ID},  {NAME_KEY_PASTE_ID, 0, NAME_KEY_INS_ID},
      {NAME_KEY_CHAR_FIRST_ID + 67, 2, NAME_KEY_CHAR_FIRST_ID + 67}, {NAME_KEY_SPACE_ID, 0, NAME_KEY_CHAR_FIRST_ID + 60},
  };
  for (const Move& m : moves) EXPECT_EQ(NameKeyboardFocusStep(m.from, m.key, false), m.to) << m.from << " key " << m.key;
  EXPECT_EQ(NameKeyboardFocusStep(NAME_KEY_COPY_ID, 1, true), NAME_KEY_MODE_ID);
  // An id outside the keyboard answers 0, which the caller can tell from a key.
  EXPECT_EQ(NameKeyboardFocusStep(1234, 0, true), 0u);
}

}  // namespace
