// The TC EVENT page and popup through the real store and the simulation offline: the settings,
// the list edits with what they write, the recall buttons and the popup's placing of an event.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "controls/base/message_popup.h"
#include "data/link/link_message.h"
#include "screens/monitor/midi_gpi/tc_event_list.h"
#include "screens/monitor/midi_gpi/tc_event_page.h"
#include "screens/monitor/midi_gpi/tc_event_popup.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

// Runs the page against a store whose writes come back as echoes from a simulation. A typical test
// loads the trigger and action tables, opens the page, presses controls or sends value messages,
// and then serves the line until the store holds the expected bytes. Setup writes wait for their
// own echo, so that the page acts on settled data. The selection word needs more care because the
// page's list writes it too, so the fixture compares the writes in the library's sent log with the
// notices the view has recorded. Tests expecting no write serve the line a little longer before
// they look.
constexpr int kWord40 = EVENT_HIGHLIGHT_WORD;
constexpr int kWord120 = EVENT_SELECTION_WORD;

TcRecord Tc(int h, int m, int s, int f) { return TcTimeCodeRecord(h, m, s, f); }

class TcEventPageTest : public MidiGpiPageTest {
 protected:
  void SetUp() override {
    MidiGpiPageTest::SetUp();
    // These values are reached through a global accessor and outlive a page. Without the reset,
    // the kind and scene applied in one test would still be there in the next, and the check that
    // a refused OK leaves lastKind at 0 would depend on test order.
    TcEventValues() = {};
  }
  // Each test asserts the returned pointer before using it, and stores it in page because Select
  // reads the list through that member.
  CFTcEvent* OpenTcEvent() {
    Open(FUNCTION_MIDI_GPI, 3);
    return CurrentPage<CFTcEvent>();
  }
  // The address handed to WriteEchoed is that of the run's last byte: ten bytes at 0 give 9. The
  // second lambda then compares the whole run. The vector must not be empty, or the address would
  // fall before the run. A failing ASSERT in this void helper leaves only the helper, and the
  // calling test goes on.
  void TcBytes(int address, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteEchoed(
        address + int(bytes.size()) - 1, [&] { store->SetTcEventStr(address, bytes.data(), int(bytes.size())); },
        [&] {
          std::vector<uint8_t> now(bytes.size());
          store->GetTcEventStr(address, now.data(), int(now.size()));
          return now == bytes;
        }));
  }
  // Events from index 0, action words 0x4000 + index (DIRECT scene index), the rest empty.
  void LoadList(const std::vector<TcRecord>& events) {
    // Both tables are written at full length, so events left by an earlier load disappear. An
    // empty slot has TC_NO_EVENT in each trigger byte and zeros in its action. The list must not
    // exceed TC_EVENT_COUNT entries, because the copies below go straight into these buffers.
    std::vector<uint8_t> trigger(TC_EVENT_STRIDE * TC_EVENT_COUNT, TC_NO_EVENT), action(trigger.size(), 0);
    for (size_t i = 0; i < events.size(); ++i) {
      std::memcpy(&trigger[TC_EVENT_STRIDE * i], events[i].data(), TC_EVENT_STRIDE);
      action[TC_EVENT_STRIDE * i] = 0x40;
      // Marks each action with its original index, so a test can tell whether an action moved
      // along with its trigger. Only the low byte is kept: index 256 is marked 0 again.
      action[TC_EVENT_STRIDE * i + 1] = uint8_t(i);
    }
    TcBytes(TC_TRIGGER_BASE, trigger);
    TcBytes(TC_ACTION_BASE, action);
  }
  TcRecord Trigger(int i) const {
    TcRecord r;
    store->GetTcEventStr(TcTriggerAddress(i), r.data(), TC_EVENT_STRIDE);
    return r;
  }
  // Returns once the store reads the value back, so callers can go on to the page's reaction
  // without waiting for the write itself.
  void CommonWord(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetCommonSetupWord(address, value); },
        [&] { return store->GetCommonSetupWord(address) == value; }));
  }
  // The selection words sent on the line so far.
  size_t SelectionWrites() const {
    size_t written = 0;
    for (const auto& m : library->Sent()) {
      // The length test comes first and short-circuits, which keeps the header reads inside the
      // message. Each match adds 1. Only a write that starts exactly at the selection word counts.
      written += m.size() >= LINK_HEADER_SIZE && LinkArea(m.data()) == AREA_COMMON_SETUP &&
                 LinkOperation(m.data()) == LINK_OP_DATA && LinkAddress(m.data()) == kWord120;
    }
    return written;
  }
  // Whether every selection word written so far has come back: a test writes the word only
  // once the line is quiet, so the echo it waits for is its own.
  bool SelectionSettled() const {
    const auto echoes = std::count_if(view.areaNotices.begin(), view.areaNotices.end(), [](const auto& a) {
      return a.msg == WMU_AREA_COMMON_SETUP && a.address == kWord120 && a.length == 2;
    });
    // Both totals run from the start of their logs. The comparison is >= because surplus notices
    // must not keep the line from counting as quiet.
    return size_t(echoes) >= SelectionWrites();
  }
  // The console's selection, written on a quiet line, once the open page follows it (a word past
  // the list selects nothing) and its list's own write of the word is back.
  void Select(int event) {
    // An echo still under way from an earlier write could otherwise be taken for this one, or move
    // the list after the new selection.
    ASSERT_TRUE(ServeUntil([&] { return SelectionSettled(); }));
    CommonWord(kWord120, event);
    // An index inside the list must also show up in the list control, which needs page to be set.
    // For a word such as 1200 the first condition is already true, so only the echoes are waited
    // for.
    ASSERT_TRUE(
        ServeUntil([&] { return (event >= TC_EVENT_COUNT || page->List().GetSel() == event) && SelectionSettled(); }));
  }
  // This also holds if the word already was TC_NO_CURRENT_EVENT, so a test that has to see it
  // change sets another value first, as the delete test does with 2.
  bool Word40Cleared() {
    return ServeUntil([&] { return store->GetCommonSetupWord(kWord40) == TC_NO_CURRENT_EVENT; });
  }
  // The TC Event data writes sent since `before`: address and length of each, in order.
  std::vector<std::pair<int, int>> TcWritesSince(size_t before) const {
    std::vector<std::pair<int, int>> writes;
    // Works on one local copy of the log, so the message pointers below stay valid through the
    // loop.
    const auto sent = library->Sent();
    for (size_t i = before; i < sent.size(); ++i) {
      const uint8_t* message = sent[i].data();
      if (sent[i].size() < LINK_HEADER_SIZE || LinkArea(message) != AREA_TC_EVENT) continue;
      if (LinkOperation(message) == LINK_OP_DATA) writes.emplace_back(LinkAddress(message), LinkDataLength(message));
    }
    return writes;
  }
  int MessagesOf(int code) const {
    int n = 0;
    for (const auto& m : view.messages) n += m.first == code;
    return n;
  }
  // Must be set before Select is called with an index inside the list.
  CFTcEvent* page = nullptr;
};

// The page follows the selection the console reports without writing it back: with two
// selections on the line at once, each late echo written back would start the exchange again.
TEST_F(TcEventPageTest, FollowingTheConsolesSelectionWritesNothingBack) {
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  // Lets any selection write made while opening finish, so that the baseline taken next does not
  // change on its own.
  ASSERT_TRUE(ServeUntil([&] { return SelectionSettled(); }));
  const size_t before = SelectionWrites();
  CommonWord(kWord120, 5);
  ASSERT_TRUE(ServeUntil([&] { return page->List().GetSel() == 5; }));
  // CommonWord accounts for one write. A page that wrote 5 back would bring the total to before +
  // 2.
  EXPECT_EQ(SelectionWrites(), before + 1) << "only the test's own write";
}

TEST_F(TcEventPageTest, OfflineTheReceivedTimeShowsDashesAndTheConsoleButtonsAreDisabled) {
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->ReceivedTime().GetText(), "--:--:--.--");
  EXPECT_FALSE(page->SourceButton(0).IsEnabled());
  EXPECT_FALSE(page->RecallingButton(2).IsEnabled());
  EXPECT_FALSE(page->Capture().IsEnabled());
  // DELETE ALL needs an event to delete, whereas ADD only needs a free slot, so the two differ on
  // an empty list. The full-list test checks ADD the other way round.
  EXPECT_FALSE(page->EditButton(TC_DELETE_ALL_ID).IsEnabled()) << "an empty list";
  EXPECT_TRUE(page->EditButton(TC_ADD_ID).IsEnabled());
}

TEST_F(TcEventPageTest, OffsetAndFrameRateWriteTheirBytesAndLeaveTheCurrentEvent) {
  TcBytes(0, {7, 4, 0, 0, 0, 27, 0, 0, 0, 29});   // OFF, 30ND, start frames 27, offset frames 29
  CommonWord(kWord40, 5);
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->RateButton(0).IsEnabled()) << "the generator controls follow TIME CODE IN = OFF";
  EXPECT_EQ(page->Offset().Knob(TIME_CODE_HOURS).GetValue(), 24) << "+00";
  // Knob position 24 corresponds to the stored hour byte 0. Position 23 is stored as 0x97, which
  // is 0x80 with 23 in the low bits.
  page->SendMessage(WMU_VALUE_CHANGED, TC_OFFSET_ID + 1, 23);
  ASSERT_TRUE(ServeUntil([&] { return store->GetTcEventByte(6) == 0x97; }));
  EXPECT_EQ(store->GetTcEventByte(9), 29) << "lower fields as they were";
  Press(page, TC_RATE_FIRST_ID + 0);
  // Rate 0 leaves 23 as the highest frame, so the start frames drop from 27 and the offset frames
  // from 29, both to 23. The rate change therefore has to write these two bytes besides the rate
  // byte.
  ASSERT_TRUE(ServeUntil([&] { return store->GetTcEventByte(9) == 23 && store->GetTcEventByte(5) == 23; }));
  EXPECT_EQ(store->GetTcEventByte(1), 0);
  // Gives a stray clearing of word 40 time to arrive. Without the wait the next check could pass
  // too early.
  Serve(50);
  EXPECT_EQ(store->GetCommonSetupWord(kWord40), 5);
}

// A console reporting the retired source 3 is answered by writing byte 0 = 2 whole.
TEST_F(TcEventPageTest, TheRetiredSourceIsAnsweredWithEngine) {
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  // Bit 0x80 is set together with source 3. Expecting exactly 2 shows that the answer replaces the
  // whole byte and does not keep that bit.
  store->SetTcEventByte(0, 0x80 | 3);
  ASSERT_TRUE(ServeUntil([&] { return store->GetTcEventByte(0) == 2; }));
}

TEST_F(TcEventPageTest, DeleteShiftsTheListAndClearsTheCurrentEvent) {
  const TcRecord m = TcManualRecord();
  LoadList({m, m, m, TcIntervalRecord(30), TcIntervalRecord(40)});
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  Select(3);
  // Event 2 lies before the deleted event 3 and does not move itself, yet the word must be cleared
  // all the same.
  CommonWord(kWord40, 2);
  Press(page, TC_DELETE_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  page->OpenConfirmation()->EndPopup(1);
  // The interval of 40 moves from index 4 to 3 and brings its action mark 4 along. Slot 4 becomes
  // empty, and the last slot of the table must read as four 0xFF bytes.
  ASSERT_TRUE(ServeUntil([&] {
    return Trigger(3) == TcIntervalRecord(40) && Trigger(4)[0] == TC_NO_EVENT &&
           store->GetTcEventByte(TcActionAddress(3) + 1) == 4 &&
           Trigger(TC_EVENT_COUNT - 1) == (TcRecord{0xFF, 0xFF, 0xFF, 0xFF});
  }));
  EXPECT_EQ(store->GetTcEventByte(TcActionAddress(3) + 1), 4) << "the action moved with it";
  EXPECT_TRUE(Word40Cleared());
  EXPECT_EQ(page->OpenConfirmation(), nullptr);
}

TEST_F(TcEventPageTest, AllDeleteOfAFullListEmptiesBothTables) {
  std::vector<TcRecord> full(TC_EVENT_COUNT, TcManualRecord());
  LoadList(full);
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->EditButton(TC_ADD_ID).IsEnabled()) << "a full list";
  Press(page, TC_DELETE_ALL_ID);
  ASSERT_NE(page->OpenConfirmation(), nullptr);
  page->OpenConfirmation()->EndPopup(1);
  ASSERT_TRUE(ServeUntil([&] { return Trigger(TC_EVENT_COUNT - 1)[0] == TC_NO_EVENT; }));
  // One buffer spans both tables, so the loop below can check triggers and actions from a single
  // read.
  std::vector<uint8_t> tables(TC_LIST_END - TC_TRIGGER_BASE);
  ASSERT_TRUE(ServeUntil([&] {
    store->GetTcEventStr(TC_TRIGGER_BASE, tables.data(), int(tables.size()));
    // With four-byte records this is the second byte of the last action, where LoadList put the
    // low byte of the last index. Its turning 0 shows that the clearing has reached the end of the
    // action table.
    return tables[tables.size() - 3] == 0;
  }));
  for (int i = 0; i < TC_EVENT_COUNT; ++i) {
    ASSERT_EQ(tables[size_t(TC_EVENT_STRIDE * i)], TC_NO_EVENT) << i;
    ASSERT_EQ(tables[size_t(TC_ACTION_BASE - TC_TRIGGER_BASE + TC_EVENT_STRIDE * i + 1)], 0) << i;
  }
}

TEST_F(TcEventPageTest, MoveIsBarredOnTimeCodeEventsAndSwapsTheOthers) {
  LoadList({TcManualRecord(), Tc(0, 0, 10, 0), TcIntervalRecord(5), TcManualRecord()});
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  struct Case {
    int selection;
    bool up, down;
  };
  // What counts is the kind of the selected event, not of its neighbour: event 0 may move down and
  // event 2 may move up although event 1 is a TIME CODE event. Event 0 cannot go up, and event 3
  // has no event behind it.
  for (const Case& c : {Case{0, false, true}, Case{1, false, false}, Case{2, true, true}, Case{3, true, false}}) {
    Select(c.selection);
    EXPECT_EQ(page->EditButton(TC_MOVE_UP_ID).IsEnabled(), c.up) << c.selection;
    EXPECT_EQ(page->EditButton(TC_MOVE_DOWN_ID).IsEnabled(), c.down) << c.selection;
  }
  Select(2);
  Press(page, TC_MOVE_DOWN_ID);
  // The interval and the manual event trade places between 2 and 3, and the selection word follows
  // the moved event to 3.
  ASSERT_TRUE(ServeUntil([&] {
    return Trigger(3) == TcIntervalRecord(5) && Trigger(2) == TcManualRecord() &&
           store->GetCommonSetupWord(kWord120) == 3;
  }));
  EXPECT_TRUE(Word40Cleared());
  // A selection word past the list moves nothing.
  Select(1200);
  // Called directly and not through a button, so the range check of the method itself is exercised
  // whatever state the buttons are in.
  page->MoveEvent(true);
  Serve(50);
  EXPECT_EQ(Trigger(3), TcIntervalRecord(5));
}

TEST_F(TcEventPageTest, CaptureTakesOnlyAValidTimeAndPlacesItByTime) {
  LoadList({TcManualRecord(), Tc(0, 0, 10, 0), TcIntervalRecord(5), TcManualRecord(), Tc(0, 1, 0, 0)});
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  const uint8_t invalid[] = {0xFF, 0xFF, 0xFF, 0xFF};
  store->SetCommonSetupStr(34, invalid, 4);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(34) == 0xFF; }));
  // The page keeps CAPTURE disabled offline, so the test enables it by hand before each press.
  page->Capture().SetEnable(true);
  Press(page, TC_CAPTURE_ID);
  Serve(50);
  EXPECT_EQ(TcEventList::Count(store->AreaImage(AREA_TC_EVENT)).n, 5) << "an invalid time code makes no event";

  const uint8_t thirty[] = {0, 0, 30, 0};
  store->SetCommonSetupStr(34, thirty, 4);
  // Waits for the hour and the seconds byte, because a press before the new time is stored would
  // still read the invalid one.
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(34) == 0 && store->GetCommonSetupByte(36) == 30; }));
  page->Capture().SetEnable(true);
  Press(page, TC_CAPTURE_ID);
  // 0:30 belongs after the 0:10 event at index 1 and the interval and manual events that follow
  // it, and before 1:00 at index 4. It goes in at 4, pushes 1:00 to 5 and becomes the selection.
  EXPECT_TRUE(ServeUntil(
      [&] { return Trigger(4) == Tc(0, 0, 30, 0) && Trigger(5) == Tc(0, 1, 0, 0) && page->List().GetSel() == 4; }));
  EXPECT_EQ(store->GetTcEventByte(TcActionAddress(4)), 0) << "DISABLE, scene 0";
  EXPECT_TRUE(Word40Cleared());

  // The received time is still 0:30, which the list now holds, so this press must give the message
  // and leave the count at 6.
  page->Capture().SetEnable(true);
  Press(page, TC_CAPTURE_ID);
  ASSERT_TRUE(ServeUntil([&] { return MessagesOf(35) == 1; })) << "DUPLICATE TC EVENT! CANCELED.";
  EXPECT_EQ(TcEventList::Count(store->AreaImage(AREA_TC_EVENT)).n, 6);
}

TEST_F(TcEventPageTest, RecallButtonsFollowTheCurrentEventWhileRecallingIsEnabled) {
  LoadList({TcManualRecord(), TcManualRecord()});
  TcBytes(0, {0x80});
  CommonWord(kWord40, TC_NO_CURRENT_EVENT);
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->RecallButton(0).IsEnabled());
  EXPECT_TRUE(page->RecallButton(1).IsEnabled());
  EXPECT_TRUE(page->RecallButton(2).IsEnabled());
  // Only two events are loaded, so it is the recalling bit 0x80 in byte 0 that disables ADD here,
  // not a full list.
  EXPECT_FALSE(page->EditButton(TC_ADD_ID).IsEnabled());
  // Event 1 is the last of two, so button 0 comes on and button 2 goes off. The buttons are read
  // without a further wait, so the page must have handled the word by the time this returns.
  CommonWord(kWord40, 1);
  EXPECT_TRUE(page->RecallButton(0).IsEnabled());
  EXPECT_FALSE(page->RecallButton(2).IsEnabled()) << "no event behind 1";
}

TEST_F(TcEventPageTest, EditingATimeCodeEventMovesItsGroupOrWritesInPlace) {
  const TcRecord i1 = TcIntervalRecord(1), i2 = TcIntervalRecord(2), m = TcManualRecord();
  const std::vector<TcRecord> list = {Tc(0, 1, 0, 0), i1, i2, Tc(0, 2, 0, 0), m};
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  struct Case {
    std::vector<TcRecord> before;
    int minutes, seconds;   // the new time of event 0
    // The index at which the edited event ends up. Apply returns it, and the selection word must
    // take the same value.
    int result;
    std::vector<TcRecord> after;
    int sentRecords;   // records of both tables sent from index 0
  };
  // A group is a TIME CODE event with the events behind it, up to the next TIME CODE event. At
  // 3:00 the group of three passes the two records of the 2:00 group and lands at index 2, so 3 +
  // 2 = 5 records are sent. An earlier time at index 0 sends one record. A later time sends the
  // whole group even when it stays in place, which gives 3 at 1:30 and 1 for the single event.
  const Case cases[] = {
      {list, 3, 0, 2, {Tc(0, 2, 0, 0), m, Tc(0, 3, 0, 0), i1, i2}, 5},
      {list, 0, 30, 0, {Tc(0, 0, 30, 0), i1, i2, Tc(0, 2, 0, 0), m}, 1},
      // Later, but still before the next TIME CODE event: the group keeps its place.
      {list, 1, 30, 0, {Tc(0, 1, 30, 0), i1, i2, Tc(0, 2, 0, 0), m}, 3},
      // The only event set later.
      {{Tc(0, 1, 0, 0)}, 1, 30, 0, {Tc(0, 1, 30, 0)}, 1},
  };
  for (const Case& c : cases) {
    // The label joins minutes and seconds: 3:00 shows as 300 and 0:30 as 30.
    SCOPED_TRACE(c.minutes * 100 + c.seconds);
    LoadList(c.before);
    Press(page, TC_ROW_FIRST_ID + 0);
    CPTcEvent* popup = page->OpenEventPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Kind(), TC_TRIGGER_TIME_CODE);
    popup->SendMessage(WMU_VALUE_CHANGED, TCP_TIME_ID + 2, c.minutes + 1);   // knob positions: value + 1
    popup->SendMessage(WMU_VALUE_CHANGED, TCP_TIME_ID + 3, c.seconds + 1);
    // Taken after the knob messages, so the comparison covers what is sent from Apply on.
    const size_t before = library->Sent().size();
    // Apply is called without OK, so its return value can be checked while the popup stays open;
    // EndPopup(-1) closes it further down.
    EXPECT_EQ(popup->Apply(), c.result);
    // The order matters as well: the triggers from index 0, then the actions over the same span,
    // and finally the table's last trigger record.
    const std::vector<std::pair<int, int>> sent = {{TcTriggerAddress(0), TC_EVENT_STRIDE * c.sentRecords},
                                                   {TcActionAddress(0), TC_EVENT_STRIDE * c.sentRecords},
                                                   {TC_LAST_TRIGGER, TC_EVENT_STRIDE}};
    EXPECT_TRUE(ServeUntil([&] {
      if (TcWritesSince(before) != sent) return false;
      for (size_t i = 0; i < c.after.size(); ++i)
        if (Trigger(int(i)) != c.after[i]) return false;
      return true;
    }));
    // Repeats the comparison so that, if the wait above fails, the differing index is named.
    for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(Trigger(int(i)), c.after[i]) << i;
    EXPECT_TRUE(ServeUntil([&] { return store->GetCommonSetupWord(kWord120) == c.result && SelectionSettled(); }));
    popup->EndPopup(-1);
    ASSERT_TRUE(ServeUntil([&] { return page->OpenEventPopup() == nullptr; }));
  }
}

TEST_F(TcEventPageTest, AddingAManualEventGoesInAtTheSelectionOrAtTheEnd) {
  const TcRecord m = TcManualRecord();
  const std::vector<TcRecord> list = {m, m, m, m, m};
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  // Five events fill indexes 0 to 4. Selection 2 inserts at 2, while selection 10 lies on an empty
  // row, so the event goes to 5, the first free slot.
  for (const auto& [selection, index] : {std::pair{2, 2}, std::pair{10, 5}}) {
    // Loaded again for each pass, since the pass before leaves six events.
    LoadList(list);
    Select(selection);
    Press(page, TC_ADD_ID);
    CPTcEvent* popup = page->OpenEventPopup();
    ASSERT_NE(popup, nullptr);
    Press(popup, TCP_KIND_FIRST_ID + 0);   // MANUAL
    Press(popup, TCP_RECALL_FIRST_ID + 0);   // DIRECT
    popup->SendMessage(WMU_VALUE_CHANGED, TCP_SCENE_ID, 77);
    Press(popup, TCP_OK_ID);
    ASSERT_TRUE(ServeUntil([&] { return page->OpenEventPopup() == nullptr; }));
    // The action and the trigger are separate writes: both echoes are waited for.
    ASSERT_TRUE(ServeUntil([&] {
      return store->GetTcEventByte(TcActionAddress(index) + 1) == 77 && Trigger(index) == m &&
             TcEventList::Count(store->AreaImage(AREA_TC_EVENT)).n == 6;
    })) << selection;
    EXPECT_EQ(store->GetTcEventByte(TcActionAddress(index)), 0x40) << "DIRECT";
    EXPECT_TRUE(ServeUntil([&] { return page->List().GetSel() == index; }));
  }
  EXPECT_EQ(TcEventValues().lastKind, TC_TRIGGER_MANUAL);
  EXPECT_EQ(TcEventValues().lastScene, 77);
}

TEST_F(TcEventPageTest, AStoredFramesValuePastTheRateShowsUntilATimeFieldMoves) {
  TcBytes(TC_FRAME_RATE_BYTE, {1});   // 25 frames per second
  LoadList({Tc(0, 0, 0, 29), {0x60, 0, 0, 0}});
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  Press(page, TC_ROW_FIRST_ID + 0);
  CPTcEvent* popup = page->OpenEventPopup();
  ASSERT_NE(popup, nullptr);
  // Frame 29 does not exist at 25 frames per second, yet opening the popup shows the stored value
  // unchanged.
  EXPECT_EQ(popup->Time().GetField(TIME_CODE_FRAMES), 29);
  popup->SendMessage(WMU_VALUE_CHANGED, TCP_TIME_ID + 3, 5 + 1);   // seconds
  // Moving the seconds brings the frames down to 24, the highest at this rate, although the frames
  // knob was not touched.
  EXPECT_EQ(popup->Time().GetField(TIME_CODE_FRAMES), 24);
  popup->EndPopup(-1);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenEventPopup() == nullptr; }));
  // A kind this system never writes opens as MANUAL.
  Press(page, TC_ROW_FIRST_ID + 1);
  ASSERT_NE(page->OpenEventPopup(), nullptr);
  EXPECT_EQ(page->OpenEventPopup()->Kind(), TC_TRIGGER_MANUAL);
}

TEST_F(TcEventPageTest, OkWhileRecallingIsEnabledWritesNothing) {
  LoadList({TcManualRecord()});
  TcBytes(0, {0x20});   // ENABLE [ALL MANUAL]
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  Press(page, TC_ROW_FIRST_ID + 0);
  CPTcEvent* popup = page->OpenEventPopup();
  ASSERT_NE(popup, nullptr);
  // Changes the kind in the popup first, so that an OK that did write would turn the manual record
  // into an interval and be noticed.
  Press(popup, TCP_KIND_FIRST_ID + 1);   // INTERVAL
  Press(popup, TCP_OK_ID);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenEventPopup() == nullptr; }));
  Serve(50);
  EXPECT_EQ(Trigger(0), TcManualRecord());
  // SetUp left lastKind at 0, so a refused OK must not store the chosen kind here either.
  EXPECT_EQ(TcEventValues().lastKind, 0) << "nothing applied";
}

TEST_F(TcEventPageTest, ArrowKeysWalkPastWhatIsUnavailable) {
  LoadList({TcManualRecord(), TcManualRecord()});
  TcBytes(0, {7});   // TIME CODE IN OFF: the generator controls are enabled
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  // The upward move from 1574 below depends on CAPTURE being out of reach.
  ASSERT_FALSE(page->Capture().IsEnabled());
  ExpectFocusMoves(*page, {
                              {1548, KEY_RIGHT, 0, 1574},   // onto the selected row
                              {1574, KEY_UP, 0, 1574},      // CAPTURE is disabled offline and nothing lies past it
                              {1559, KEY_DOWN, 0, 1558},
                              {1545, KEY_DOWN, 0, 1550},
                              {1553, KEY_RIGHT, 0, 1564},
                              {1564, KEY_UP, 0, 1574},
                          });
  Press(page, TC_ADD_ID);
  CPTcEvent* popup = page->OpenEventPopup();
  ASSERT_NE(popup, nullptr);
  // The landings below hold for this kind only, because the choice of kind decides which controls
  // are hidden and have to be passed over.
  ASSERT_EQ(popup->Kind(), TC_TRIGGER_TIME_CODE);
  ExpectFocusMoves(*popup, {
                               {1550, KEY_RIGHT, 0, 1546},   // INTERVAL hidden: its fixed landing
                               {1539, KEY_RIGHT, 0, 1555},   // SCENE SELECT hidden under DISABLE
                               {1555, KEY_UP, 0, 1539},
                               {1546, KEY_RIGHT, 0, 1547},
                           });
}

}  // namespace

namespace {

// The radio buttons of the page and the popup are their sizes, not a pixel more.
TEST_F(TcEventPageTest, RadioButtonsHaveTheirSizes) {
  LoadList({TcManualRecord()});
  page = OpenTcEvent();
  ASSERT_NE(page, nullptr);
  Press(page, TC_ROW_FIRST_ID + 0);
  CPTcEvent* popup = page->OpenEventPopup();
  ASSERT_NE(popup, nullptr);
  // Rows: the window, the control id, its size.
  const struct {
    ui::Window* root;
    ui::UINT id;
    int width, height;
  } rows[] = {{page, TC_RECALLING_FIRST_ID, 95, 32}, {popup, TCP_KIND_FIRST_ID, 87, 32},
              {popup, TCP_RECALL_FIRST_ID, 87, 24}};
  for (const auto& row : rows) {
    // Searches the whole subtree of the row's window, so one loop serves both the page and the
    // popup.
    const ui::Window* button = row.root->FindDescendant(row.id);
    ASSERT_NE(button, nullptr) << row.id;
    EXPECT_EQ(button->GetWindowRect().Width(), row.width) << row.id;
    EXPECT_EQ(button->GetWindowRect().Height(), row.height) << row.id;
  }
  popup->EndPopup(-1);
  ASSERT_TRUE(ServeUntil([&] { return page->OpenEventPopup() == nullptr; }));
}

}  // namespace
