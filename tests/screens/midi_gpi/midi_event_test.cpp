// The MIDI events of a scene comment: parsing, the element at the cursor, the edits, and the
// popup through the composition's opener with a test owner standing in for the store popup.
#include <cstring>

#include "screens/library/library_popup_hooks.h"
#include "screens/monitor/midi_gpi/midi_event_popup.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

std::array<uint8_t, 64> Comment(const char* text, std::initializer_list<uint8_t> events, uint8_t fill) {
  std::array<uint8_t, 64> bytes;
  bytes.fill(fill);
  const size_t n = std::strlen(text);
  std::memcpy(bytes.data(), text, n);
  std::copy(events.begin(), events.end(), bytes.begin() + long(n));
  return bytes;
}

MidiEventRecord Parsed(std::initializer_list<uint8_t> events, int caret = 0, const char* text = "") {
  MidiEventRecord record;
  const auto bytes = Comment(text, events, 0xFE);
  record.Parse(bytes.data(), caret);
  return record;
}

std::vector<int> Words(const MidiEventRecord& record) {
  std::vector<int> out;
  for (uint16_t w : record.words)
    if (w != MIDI_EVENT_NONE) out.push_back(w);
  return out;
}

TEST(MidiEventRecordTest, ParsingFindsTextWordsAndCursor) {
  MidiEventRecord a = Parsed({0xFE, 0xAC, 0xC0, 0x05}, 0, "SHOW1");
  EXPECT_EQ(a.textLength, 5);
  EXPECT_EQ(Words(a), (std::vector<int>{0xFE, 0xAC, 0xC0, 0x05}));
  EXPECT_EQ(a.cursor, 2);
  const MidiEventSelection s = a.Selection();
  EXPECT_EQ(s.type, 5);
  EXPECT_EQ(s.channel, 0);
  EXPECT_TRUE(s.channelActive);
  EXPECT_EQ(s.data1, 5);
  EXPECT_FALSE(s.data2Active);
  EXPECT_EQ(s.port, 1);
  EXPECT_EQ(s.delay, -1);
  const MidiEventResult result = a.Result();
  uint8_t stored[32];
  BuildEventComment(result, stored);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored), 9), std::string("SHOW1\xFE\xAC\xC0\x05"));
  EXPECT_TRUE(std::all_of(stored + 9, stored + 32, [](uint8_t b) { return b == 0xFE; }));

  MidiEventRecord b = Parsed({0xFE, 0xA9, 15, 0xAE, 0x90, 60, 100});
  EXPECT_EQ(b.cursor, 4);
  const MidiEventSelection t = b.Selection();
  EXPECT_EQ(t.delay, 15);
  EXPECT_EQ(t.port, 3);
  EXPECT_EQ(t.type, 2);
  EXPECT_EQ(t.data1, 60);
  EXPECT_EQ(t.data2, 100);

  // Without events the text runs to its last non-blank, but not short of the caret.
  MidiEventRecord c;
  const auto plain = Comment("AB", {}, ' ');
  c.Parse(plain.data(), 10);
  EXPECT_EQ(c.textLength, 10);
  EXPECT_FALSE(c.AnyWord());

  MidiEventRecord over = Parsed({0xFE, 0xAC, 0x90, 1, 2}, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ12");
  EXPECT_TRUE(over.LengthOver());
}

TEST(MidiEventRecordTest, RunningStatusAndEnter) {
  MidiEventRecord r = Parsed({0xFE, 0xAC, 0xB0, 7, 100, 10, 64});
  r.SetCursor(5);
  EXPECT_TRUE(r.at.message);
  EXPECT_EQ(r.at.r, 1);
  EXPECT_EQ(r.at.d, 5);
  MidiEventSelection chosen = r.Selection();
  EXPECT_EQ(chosen.data1, 10);
  EXPECT_EQ(chosen.data2, 64);
  chosen.type = 5;   // PROGRAM CHANGE
  chosen.data1 = 3;
  r.Enter(chosen);
  EXPECT_EQ(Words(r), (std::vector<int>{0xFE, 0xAC, 0xB0, 7, 100, 0xC0, 3}));
  // A new port at the end of a group starts a new group.
  r.SetCursor(r.EndPosition());
  chosen.port = 3;
  chosen.delay = 5;
  r.Enter(chosen);
  EXPECT_EQ(Words(r), (std::vector<int>{0xFE, 0xAC, 0xB0, 7, 100, 0xC0, 3, 0xFE, 0xA9, 5, 0xAE, 0xC0, 3}));
  EXPECT_EQ(r.cursor, 11);
  // Enter on an empty record makes the first group.
  MidiEventRecord e;
  const auto blank = Comment("", {}, ' ');
  e.Parse(blank.data(), 0);
  MidiEventSelection note;
  note.type = 2;
  note.data1 = 60;
  note.data2 = 1;
  note.port = 2;
  e.Enter(note);
  EXPECT_EQ(Words(e), (std::vector<int>{0xFE, 0xAD, 0x90, 60, 1}));
  EXPECT_EQ(e.cursor, 2);
}

TEST(MidiEventRecordTest, DeleteInsertAndJog) {
  // Deleting the first group's port marker takes the whole group; a later group only its header.
  MidiEventRecord r = Parsed({0xFE, 0xAC, 0xC0, 1, 0xFE, 0xAD, 0xC0, 2});
  r.SetCursor(5);
  r.Delete(false);
  EXPECT_EQ(Words(r), (std::vector<int>{0xFE, 0xAC, 0xC0, 1, 0xC0, 2}));
  r.SetCursor(1);
  r.Delete(false);
  EXPECT_EQ(Words(r), std::vector<int>{});
  // A delay goes with its value.
  MidiEventRecord d = Parsed({0xFE, 0xA9, 20, 0xAC, 0xC0, 1});
  d.SetCursor(2);
  d.Delete(false);
  EXPECT_EQ(Words(d), (std::vector<int>{0xFE, 0xAC, 0xC0, 1}));
  d.SetCursor(2);
  d.Insert();
  EXPECT_EQ(d.words[2], MIDI_EVENT_NONE);
  // Byte steps skip the group mark; the port cycles one place per event.
  d.words[2] = 0xFD;
  d.SetCursor(2);
  d.Jog(1, false);
  EXPECT_EQ(d.words[2], 0xFF);
  d.SetCursor(1);
  d.Jog(5, false);
  EXPECT_EQ(d.words[1], 0xAD);
  // Cells show the mark, the port glyph and hex bytes; a delay in decimal.
  MidiEventRecord c = Parsed({0xFE, 0xA9, 7, 0xAE, 0x9F});
  EXPECT_EQ(c.CellText(0), "\xA9");
  EXPECT_EQ(c.CellText(1), "\xB0");
  EXPECT_EQ(c.CellText(2), "07");
  EXPECT_EQ(c.CellText(3), "\xAE");
  EXPECT_EQ(c.CellText(4), "9F");
  EXPECT_EQ(c.CellText(5), "-");
  // An empty word between bytes leaves the reading as it was: a delay value after it is still
  // decimal, a marker byte inside a message still hexadecimal.
  MidiEventRecord g = Parsed({0xFE, 0xA9, 0xFD, 15, 0xAC, 0x90, 0xFD, 0xAC});
  g.words[2] = MIDI_EVENT_NONE;
  g.words[6] = MIDI_EVENT_NONE;
  EXPECT_EQ(g.CellText(3), "15");
  EXPECT_EQ(g.CellText(7), "AC");
}

// The store popup's part: opens the editor through the composition and takes its result.
class EventOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_POPUP_RESULT && editor) {
      result = int(lParam);
      if (result == 1) LibraryPopupSlot::Get().ReadMidiEvents(*editor, events);
      editor.reset();
      return 0;
    }
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::unique_ptr<CPBase> editor;
  MidiEventResult events;
  int result = 0;
};

class MidiEventPopupTest : public MidiGpiPageTest {
 protected:
  CPMidiEventSetup* OpenEvents(EventOwner& owner, const std::array<uint8_t, 64>& comment) {
    if (!owner.IsCreated() && !owner.Create(&view, {0, 0, 10, 10}, 1, ui::WS_CHILD)) return nullptr;
    owner.editor = LibraryPopupSlot::Get().OpenMidiEventSetup(&owner, 12, 0, comment.data());
    return dynamic_cast<CPMidiEventSetup*>(owner.editor.get());
  }
  static bool Key(CPMidiEventSetup& popup, ui::WPARAM key) { return popup.PreTranslateMessage(ui::WM_KEYDOWN, key, 0); }
  static void Modifier(CPMidiEventSetup& popup, ui::WPARAM key, bool down) {
    popup.PreTranslateMessage(down ? ui::WM_KEYDOWN : ui::WM_KEYUP, key, 0);
  }
};

TEST_F(MidiEventPopupTest, OkHandsTheEventsBackAndLengthOverStopsIt) {
  EventOwner owner;
  ASSERT_TRUE(owner.Create(&view, {0, 0, 10, 10}, 1, ui::WS_CHILD));
  auto comment = Comment("SHOW1", {0xFE, 0xAC, 0xC0, 0x05}, 0xFE);
  owner.editor = LibraryPopupSlot::Get().OpenMidiEventSetup(&owner, 12, 0, comment.data());
  auto* popup = dynamic_cast<CPMidiEventSetup*>(owner.editor.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "MIDI EVENT SETUP");
  EXPECT_EQ(popup->Record().cursor, 2);
  EXPECT_EQ(popup->Chosen().type, 5);
  EXPECT_FALSE(popup->LengthOver().IsWindowVisible());
  SaveImage(*popup, "midi_event_setup.png");
  popup->Button(MIDI_EVENT_OK_ID).SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return owner.editor == nullptr; }));
  EXPECT_EQ(owner.result, 1);
  uint8_t stored[32];
  BuildEventComment(owner.events, stored);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(stored), 9), std::string("SHOW1\xFE\xAC\xC0\x05"));

  comment = Comment("ABCDEFGHIJKLMNOPQRSTUVWXYZ12", {0xFE, 0xAC, 0x90, 1, 2}, 0xFE);
  owner.editor = LibraryPopupSlot::Get().OpenMidiEventSetup(&owner, 12, 0, comment.data());
  popup = dynamic_cast<CPMidiEventSetup*>(owner.editor.get());
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->LengthOver().IsWindowVisible());
  EXPECT_FALSE(popup->Button(MIDI_EVENT_OK_ID).IsEnabled());
  popup->Button(MIDI_EVENT_CANCEL_ID).SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return owner.editor == nullptr; }));
  EXPECT_EQ(owner.result, -1);
  owner.Destroy();
}

TEST_F(MidiEventPopupTest, EditingKeysActLikeTheirButtons) {
  MidiEventClipboard().fill(MIDI_EVENT_NONE);
  EventOwner owner;
  CPMidiEventSetup* popup = OpenEvents(owner, Comment("AB", {0xFE, 0xAC, 0xC0, 0x05, 0x90, 60, 100}, 0xFE));
  ASSERT_NE(popup, nullptr);
  const std::vector<int> all = Words(popup->Record());
  ASSERT_EQ(all.size(), 7u);
  EXPECT_TRUE(Key(*popup, ui::VK_END));
  EXPECT_EQ(popup->Record().cursor, 7);
  Key(*popup, ui::VK_HOME);
  EXPECT_EQ(popup->Record().cursor, 0);
  // Without Ctrl, C and PageUp are left to the others.
  EXPECT_FALSE(Key(*popup, 'C'));
  EXPECT_FALSE(Key(*popup, ui::VK_PRIOR));
  Modifier(*popup, ui::VK_CONTROL, true);
  Key(*popup, 'C');
  Modifier(*popup, ui::VK_CONTROL, false);
  EXPECT_TRUE(popup->Button(MIDI_EVENT_PASTE_ID).IsEnabled());
  // Delete on the first group's 0xFE takes the whole group; Ctrl+V brings it back.
  Key(*popup, ui::VK_DELETE);
  EXPECT_TRUE(Words(popup->Record()).empty());
  EXPECT_TRUE(Key(*popup, ui::VK_BACK));   // nothing left to delete, and still swallowed
  Modifier(*popup, ui::VK_CONTROL, true);
  Key(*popup, 'V');
  Modifier(*popup, ui::VK_CONTROL, false);
  EXPECT_EQ(Words(popup->Record()), all);
  EXPECT_EQ(popup->Record().cursor, 7);
  // Backspace after the last word takes that word.
  Key(*popup, ui::VK_BACK);
  EXPECT_EQ(Words(popup->Record()), std::vector<int>(all.begin(), all.end() - 1));
  Key(*popup, ui::VK_HOME);
  Key(*popup, ui::VK_INSERT);
  EXPECT_EQ(popup->Record().words[0], MIDI_EVENT_NONE);
  EXPECT_EQ(popup->Record().words[1], 0xFE);
  // Ctrl+PageUp steps the byte at the cursor, by 16 with Shift; Ctrl+PageDown back.
  popup->SendMessage(WMU_LABEL_CLICKED, MIDI_EVENT_CELL_ID + 4, 0);   // the program number 5
  Modifier(*popup, ui::VK_CONTROL, true);
  Key(*popup, ui::VK_PRIOR);
  EXPECT_EQ(popup->Record().words[4], 6);
  Modifier(*popup, ui::VK_SHIFT, true);
  Key(*popup, ui::VK_PRIOR);
  EXPECT_EQ(popup->Record().words[4], 22);
  Modifier(*popup, ui::VK_SHIFT, false);
  Key(*popup, ui::VK_NEXT);
  EXPECT_EQ(popup->Record().words[4], 21);
  Modifier(*popup, ui::VK_CONTROL, false);
  popup->Button(MIDI_EVENT_CANCEL_ID).SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return owner.editor == nullptr; }));
  owner.Destroy();
}

TEST_F(MidiEventPopupTest, ArrowsWalkTheCellGridAndPassDisabledButtons) {
  MidiEventClipboard().fill(MIDI_EVENT_NONE);
  EventOwner owner;
  CPMidiEventSetup* popup = OpenEvents(owner, Comment("AB", {0xFE, 0xAC, 0xC0, 0x05}, 0xFE));
  ASSERT_NE(popup, nullptr);
  // On the group's 0xFE at cursor 0 cursor left and ENTER (no message there) are disabled.
  popup->SendMessage(WMU_LABEL_CLICKED, MIDI_EVENT_CELL_ID, 0);
  ASSERT_FALSE(popup->Button(MIDI_EVENT_LEFT_ID).IsEnabled());
  ASSERT_FALSE(popup->Button(MIDI_EVENT_ENTER_ID).IsEnabled());
  // Cells 1552-1591 in rows of ten.
  ExpectFocusMoves(*popup, {
                               {1552, KEY_RIGHT, 0, 1553},  {1561, KEY_RIGHT, 0, 1561},   // no wrap
                               {1553, KEY_RIGHT, 1, 1561},  {1568, KEY_LEFT, 1, 1562},    // Shift: the row's ends
                               {1555, KEY_UP, 0, 1536},     {1559, KEY_UP, 0, 1538},      {1562, KEY_UP, 0, 1552},
                               {1537, KEY_DOWN, 0, 1558},   {1538, KEY_RIGHT, 0, 1540},   // past the disabled cursor left
                               {1562, KEY_LEFT, 0, 1562},   // PASTE is disabled with an empty clipboard
                               {1572, KEY_LEFT, 0, 1541},   {1582, KEY_DOWN, 0, 1546},    {1585, KEY_DOWN, 0, 1547},
                               {1586, KEY_DOWN, 0, 1544},   // past the disabled ENTER to OK
                               {1548, KEY_LEFT, 0, 1547},   {1589, KEY_DOWN, 0, 1548},    {1591, KEY_DOWN, 0, 1549},
                               {1546, KEY_UP, 0, 1582},     {1546, KEY_DOWN, 0, 1550},    {1547, KEY_DOWN, 0, 1551},
                               {1550, KEY_DOWN, 0, 1545},   {1545, KEY_RIGHT, 0, 1544},   {1544, KEY_LEFT, 0, 1545},
                           });
  // On the program change ENTER takes its place between TYPE and DATA 1.
  popup->SendMessage(WMU_LABEL_CLICKED, MIDI_EVENT_CELL_ID + 2, 0);
  ASSERT_TRUE(popup->Button(MIDI_EVENT_ENTER_ID).IsEnabled());
  ExpectFocusMoves(*popup, {{1586, KEY_DOWN, 0, 1543}, {1548, KEY_LEFT, 0, 1543}, {1543, KEY_DOWN, 0, 1544}});
  popup->SendMessage(WMU_LABEL_CLICKED, MIDI_EVENT_CELL_ID, 0);
  // PageUp moves the cursor right and a focused cell follows; PageDown moves it back.
  GetSkinHost().SetFocusId(MIDI_EVENT_CELL_ID);
  popup->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
  EXPECT_EQ(popup->Record().cursor, 1);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MIDI_EVENT_CELL_ID + 1);
  GetSkinHost().SetFocusId(MIDI_EVENT_CANCEL_ID);
  popup->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
  EXPECT_EQ(popup->Record().cursor, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MIDI_EVENT_CANCEL_ID);
  popup->Button(MIDI_EVENT_CANCEL_ID).SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return owner.editor == nullptr; }));
  owner.Destroy();
}

// A comment without events: TYPE, MIDI PORT and DELAY TIME start dimmed at 0 / -1 and must still
// take a choice, else no first message could ever be composed.
TEST_F(MidiEventPopupTest, DimmedSelectorsStillTakeTheFirstMessage) {
  EventOwner owner;
  CPMidiEventSetup* popup = OpenEvents(owner, Comment("AB", {}, ' '));
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->Chosen().type, 0);
  ASSERT_EQ(popup->Chosen().port, 0);
  ASSERT_EQ(popup->Chosen().delay, -1);
  popup->Selector(SEL_TYPE).Step(2, false);   // NOTE ON
  popup->Selector(SEL_PORT).Step(1, false);   // CONSOLE 1
  popup->Selector(SEL_DELAY).Step(1, false);  // 0.0 sec
  EXPECT_EQ(popup->Chosen().type, 2);
  EXPECT_EQ(popup->Chosen().port, 1);
  EXPECT_EQ(popup->Chosen().delay, 0);
  popup->Selector(SEL_DATA1).Step(60, false);
  ASSERT_TRUE(popup->Button(MIDI_EVENT_ENTER_ID).IsEnabled());
  popup->Button(MIDI_EVENT_ENTER_ID).SetState(0, true);
  EXPECT_EQ(Words(popup->Record()), (std::vector<int>{0xFE, 0xA9, 0, 0xAC, 0x90, 60, 0}));
  popup->Button(MIDI_EVENT_CANCEL_ID).SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return owner.editor == nullptr; }));
  owner.Destroy();
}

}  // namespace
