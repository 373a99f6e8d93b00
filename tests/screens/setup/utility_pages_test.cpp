// The UTILITY function's pages: preference switches and battery gauges, the pair mode change
// and its sequence, the USER DEFINE key list and the RS422 keys a unit loses.
#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/assign/assignment_rules.h"
#include "data/link/link_message.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_support.h"
#include "data/maps/status_addresses.h"
#include "screens/page/not_available_pane.h"
#include "screens/setup/file/utility_file_page.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "tests/screens/setup/utility_fixture.h"

namespace {

using UtilityTest = UtilityPageTest;

// The samples lie inside the ranges and don't fix their limits. A word too low (500) and one too
// high (800, 0xFFFF) give the same bitmap, 529, and no text.
TEST(BatteryGauge, StatesByWord) {
  struct Case {
    int word;
    const char* text;
    int bitmap;
  };
  const Case cases[] = {{700, "FULL", 526}, {613, "FULL", 526}, {600, "", 528}, {540, "", 527},
                        {500, "", 529},     {800, "", 529},     {0xFFFF, "", 529}};
  for (const Case& c : cases) {
    EXPECT_STREQ(BatteryStateOf(c.word).text, c.text) << c.word;
    EXPECT_EQ(BatteryStateOf(c.word).bitmap, c.bitmap) << c.word;
  }
}

// The year has room for four digits, so 10000 and -1 both turn to dashes. The other texts don't
// depend on it: the hour 9 is still written as 09.
TEST(PreferenceClock, YearOutsideItsRangeShowsDashes) {
  EXPECT_STREQ(ClockTexts(2026, 12, 7, 9, 5, 3)[0].data(), "2026");
  EXPECT_STREQ(ClockTexts(10000, 12, 7, 9, 5, 3)[0].data(), "----");
  EXPECT_STREQ(ClockTexts(-1, 12, 7, 9, 5, 3)[0].data(), "----");
  EXPECT_STREQ(ClockTexts(-1, 12, 7, 9, 5, 3)[3].data(), "09");
}

TEST_F(UtilityTest, RecallingSwitchFollowsItsEcho) {
  CFPreference* page = OpenUtility<CFPreference>(UTILITY_PAGE_PREFERENCE);
  ASSERT_NE(page, nullptr);
  // STORING is bit 0 of the byte that holds RECALLING in bit 1. It is kept here to show at the end
  // that switching one leaves the other alone.
  const int storing = store->GetConsoleSetupBit(CS_RECALL_CONFIRM, 0, 0);
  // OFF comes first and ON last, so at least one press changes the bit whatever it was, and the
  // bit checked below has to be 1.
  for (int on : {0, 1}) {
    Press(page, PREF_RECALLING_ID, on);
    // The press only asks for the change; the text follows once the echo is in, so it has to be
    // waited for.
    ASSERT_TRUE(ServeUntil([&] { return std::string(page->Switch(PREF_RECALLING_ID)->GetText()) == (on ? "ON" : "OFF"); }));
  }
  EXPECT_EQ(store->GetConsoleSetupBit(CS_RECALL_CONFIRM, 1, 0), 1);
  EXPECT_EQ(store->GetConsoleSetupBit(CS_RECALL_CONFIRM, 0, 0), storing);
  for (int row = 0; row < BATTERY_ROWS; ++row) EXPECT_FALSE(page->BatteryRowShown(row)) << "offline";
}

// One bit message over STORING, RECALLING and PATCH (bits 0-2 of one byte) turns all three.
TEST_F(UtilityTest, ABitMessageOverSeveralSwitchBitsShowsEachSwitch) {
  CFPreference* page = OpenUtility<CFPreference>(UTILITY_PAGE_PREFERENCE);
  ASSERT_NE(page, nullptr);
  const ui::UINT switches[] = {PREF_STORING_ID, PREF_RECALLING_ID, PREF_PATCH_ID};   // bits 0, 1, 2
  uint8_t& byte = store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM];
  const uint8_t was = byte;
  // Flipping the three bits makes each switch change whatever it showed: 101 becomes 010. The byte
  // is changed behind the store's back, so the message sent below is the page's only news of it.
  byte = static_cast<uint8_t>(byte ^ 0x07);
  // The first bit and the number of bits. The message carries the address of this local, and the
  // texts are read right after it without serving the event loop.
  BitChangeInfo bits{0, 3};
  page->SendMessage(WMU_AREA_CONSOLE_SETUP_A_BIT, CS_RECALL_CONFIRM, reinterpret_cast<ui::LPARAM>(&bits));
  for (int b = 0; b < 3; ++b)
    EXPECT_STREQ(page->Switch(switches[b])->GetText(), (byte >> b & 1) ? "ON" : "OFF") << b;
  // The checks above don't end the test on a failure, so the store gets its byte back either way.
  byte = was;
}

TEST_F(UtilityTest, UnusedTabsStandOnTheNotAvailablePage) {
  for (int tab : {UTILITY_PAGE_PANEL_ASSIGN, UTILITY_PAGE_SECURITY}) {
    Open(FUNCTION_UTILITY, tab);
    EXPECT_NE(CurrentPage<CNotAvailablePane>(), nullptr) << tab;
  }
  // The counterpart: a tab in use brings its own page, so the checks above don't hold for just any
  // tab.
  Open(FUNCTION_UTILITY, UTILITY_PAGE_LOAD_SAVE);
  EXPECT_NE(CurrentPage<FUtilityFile>(), nullptr);
}

TEST_F(UtilityTest, PairModeOkSendsTheChangeInOrder) {
  CFPairMode* page = OpenUtility<CFPairMode>(UTILITY_PAGE_PAIR_MODE);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(store->GetCommonSetupByte(CM_PAIR_MODE), 0);
  // The console's own line: what the store sends goes to the interface as it stands.
  const uint8_t ownId = store->m_byOwnId;
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_CONSOLE;
  // Sent() keeps growing, so each part of the test notes its length first and looks only at what
  // was added after it.
  size_t before = library->Sent().size();
  Press(page, PAIR_HORIZONTAL_ID);
  EXPECT_EQ(page->Confirmation(), nullptr) << "the mode set already";
  EXPECT_EQ(library->Sent().size(), before);

  Press(page, PAIR_VERTICAL_ID);
  ASSERT_NE(page->Confirmation(), nullptr);
  page->Confirmation()->Button2().SetState(0, true);   // OK
  Serve(50);
  const auto sent = library->Sent();
  // Copied out before the replay below adds its own messages to the same list.
  const std::vector<std::vector<uint8_t>> clicked(sent.begin() + static_cast<long>(before), sent.end());

  // The same change made by hand through the store: the mode, the scene update event, then the
  // head of the common setup read and written back as it is. What these calls send is the
  // yardstick for what the click sent, so no bytes are spelled out here.
  before = library->Sent().size();
  store->SetCommonSetupByte(CM_PAIR_MODE, 1);
  store->SendEventWord(EVT_SCENE_UPDATE, PAIR_MODE_UPDATE_WORD);
  uint8_t head[PAIR_MODE_RESEND_BYTES];
  store->GetCommonSetupStr(0, head, PAIR_MODE_RESEND_BYTES);
  store->SetCommonSetupStr(0, head, PAIR_MODE_RESEND_BYTES);
  const auto again = library->Sent();
  const std::vector<std::vector<uint8_t>> expected(again.begin() + static_cast<long>(before), again.end());
  // The store goes back offline under its own id before the checks, as a failed ASSERT leaves the
  // test at once.
  store->m_bOffline = 1;
  store->m_byOwnId = ownId;
  ASSERT_EQ(expected.size(), 3u);
  // The click may send more than the change itself; only its first three messages are compared,
  // and this keeps begin() + 3 inside the list.
  ASSERT_GE(clicked.size(), 3u);
  EXPECT_EQ(std::vector<std::vector<uint8_t>>(clicked.begin(), clicked.begin() + 3), expected);
}

TEST_F(UtilityTest, PairModeCancelShowsTheStoredModeAndConsoleTwoCannotChange) {
  CFPairMode* page = OpenUtility<CFPairMode>(UTILITY_PAGE_PAIR_MODE);
  ASSERT_NE(page, nullptr);
  page->ModeButton(1).SetState(1, true);
  ASSERT_NE(page->Confirmation(), nullptr);
  page->Confirmation()->Button1().SetState(0, true);   // CANCEL
  // The button clicked has already gone down when CANCEL is pressed, so both buttons have to be
  // set again from the stored mode, which the click never changed.
  ASSERT_TRUE(ServeUntil([&] { return page->Confirmation() == nullptr; }));
  EXPECT_EQ(page->ModeButton(0).GetState(), 1);
  EXPECT_EQ(page->ModeButton(1).GetState(), 0);
  EXPECT_EQ(store->GetCommonSetupByte(CM_PAIR_MODE), 0);

  // The console number counts from 0, so 1 is console two. The refresh makes the page look at it
  // again.
  ConsoleByte(CS_CONSOLE_NUMBER, 1);
  page->SendMessage(WMU_PAGE_REFRESH, UTILITY_PAGE_PAIR_MODE, 0);
  EXPECT_FALSE(page->ModeButton(0).IsEnabled());
  EXPECT_FALSE(page->ModeButton(1).IsEnabled());
}

TEST_F(UtilityTest, AssignmentTexts) {
  struct Case {
    std::vector<uint8_t> record;
    const char* function;
    const char* parameter;
  };
  // Most numbers count from 0: ID 4 is shown as 5, port 2 as 3. In MMC LOCATE 0x61 is rate 3 in
  // the top three bits and hour 1 below. Transport modes are single bits, 4 for FF and 0x20 for
  // REW. A source of 255 is an empty place; of the two left one is named and the dots stand for
  // the other. An event number takes two bytes, high first: 0x01, 0x2C is 300. Values without a
  // meaning give an empty or blank text.
  const Case cases[] = {
      {{UKF_MMC_TRANSPORT, 0, 1, 127, 4}, " MMC TRANSPORT", "[ENGINE] MMC ID = ALL, MODE = FF"},
      {{UKF_MMC_LOCATE, 0, 0, 4, 0x61, 2, 3, 4}, " MMC LOCATE", "[CONSOLE 1] MMC ID =  5, TC = 01:02:03.04"},
      {{UKF_GPI_TRANSPORT, 0, 0, 2, 0x20}, " GPI TRANSPORT", "[CONSOLE 1] OUT PORT = 3, MODE = REW"},
      {{UKF_GPI_OUT_CONTROL, 0, 1, 9}, " GPI OUT CONTROL", ""},   // no port 10
      {{UKF_MONITOR_SOURCE, 0, 0, 1, 255, 30, 2, 255}, " MONITOR SOURCE SELECT", "MONITOR B SOURCE = 2TR IN 5 ..."},
      {{UKF_MONITOR_SOURCE, 0, 0, 0, 255, 255, 255, 255}, " MONITOR SOURCE SELECT", "MONITOR A SOURCE = "},
      {{UKF_SWITCH, 0, 1, 0, 1}, " MUTE MASTER/DIRECT RECALL", "TRIGGER TYPE = UNLATCH"},
      {{UKF_BOOKMARK, 0, 0, 4, 4}, " BOOKMARK", "[UTILITY] PAIR MODE"},
      {{UKF_BOOKMARK, 0, 0, 30, 1}, " BOOKMARK", " "},
      {{UKF_TAP_TEMPO, 0, 0, 0, 0}, " TAP TEMPO", "CURRENT EFFECT"},
      {{UKF_TC_EVENT, 0, 0, 0, 0, 0, 0x01, 0x2C}, " TC EVENT", "DIRECT EVENT RECALL, EVENT No.300"},
      {{UKF_TALKBACK_DIRECT, 0, 0, 0, 77, 255, 255, 255}, " TALKBACK DIRECT ASSIGN", "STEREO"},
      {{UKF_USER_LED, 0, 0, 3}, " USER DEFINE LED [TALLY IN]", ""},
      {{19, 0, 0, 0}, " ", ""},
  };
  for (const Case& c : cases) {
    UserDefineKeyRecord r;
    // The copy has no bound of its own, so a case may not be longer than a record; a shorter one
    // leaves the remaining bytes as the new record has them.
    std::copy(c.record.begin(), c.record.end(), r.b.begin());
    const AssignmentTexts t = FormatAssignment(*store, r, AssignTextStyle::UserDefinePage);
    EXPECT_EQ(t.function, c.function) << int(c.record[0]);
    EXPECT_EQ(t.parameter, c.parameter) << int(c.record[0]);
  }
}

// Keys 2 and 7 on the console's RS422 transport, key 4 on the engine's RS422 locate.
class Rs422KeysTest : public UtilityPageTest {
 protected:
  // The base comes first, as the writes need its store and view. The port gets a usable format
  // before the keys are put on it, so that IN USE is a real change later, and the messages are
  // cleared last.
  void SetUp() override {
    UtilityPageTest::SetUp();
    ConsoleByte(CS_REMOTE_TYPE, RS422_FORMAT_P2);
    PutRecord(ASSIGN_TABLE_USER_KEYS, 1, {UKF_REMOTE_TRANSPORT, 5, ASSIGN_UNIT_CONSOLE, 0, 1});
    PutRecord(ASSIGN_TABLE_USER_KEYS, 6, {UKF_REMOTE_TRANSPORT, 6, ASSIGN_UNIT_CONSOLE, 0, 0x10});
    PutRecord(ASSIGN_TABLE_USER_KEYS, 3, {UKF_REMOTE_LOCATE, 0, ASSIGN_UNIT_ENGINE, 0, 1, 2, 3, 4});
    view.messages.clear();
  }
  void ExpectConsoleKeysCleared() {
    // Only the function and its parameters go. The second byte, 5 and 6 here, belongs to the key
    // itself and stays.
    const std::array<uint8_t, 8> key1 = {0, 5, 0, 0, 0, 0, 0, 0}, key6 = {0, 6, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(ServeUntil([&] {
      return Record(ASSIGN_TABLE_USER_KEYS, 1).b == key1 && Record(ASSIGN_TABLE_USER_KEYS, 6).b == key6 &&
             MessagesOf(MESSAGE_RS422_STOLEN) == 1;
    }));
    // Key 4 uses the engine's port, which the console's setting doesn't touch.
    EXPECT_EQ(Record(ASSIGN_TABLE_USER_KEYS, 3).code(), UKF_REMOTE_LOCATE);
  }
};

TEST_F(Rs422KeysTest, ConsolePortInUseClearsItsKeysWithThePageClosed) {
  // Without the page there is nothing on the screen to do the clearing, so it has to come from
  // elsewhere in the program.
  ASSERT_EQ(CurrentPage<CFUserDefine>(), nullptr);
  ConsoleByte(CS_REMOTE_TYPE, RS422_FORMAT_IN_USE);
  ExpectConsoleKeysCleared();
}

TEST_F(Rs422KeysTest, ConsolePortInUseClearsItsKeysOnceWithThePageShown) {
  CFUserDefine* page = OpenUtility<CFUserDefine>(UTILITY_PAGE_USER_DEFINE);
  ASSERT_NE(page, nullptr);
  // Checked before the change, so that the blank text at the end is known to come from the
  // clearing. Text 1 belongs to key 2.
  EXPECT_EQ(std::string(page->FunctionText(1).GetText()), " REMOTE [RS422] TRANSPORT");
  ConsoleByte(CS_REMOTE_TYPE, RS422_FORMAT_IN_USE);
  ExpectConsoleKeysCleared();
  EXPECT_EQ(std::string(page->FunctionText(1).GetText()), " ");
}

TEST_F(UtilityTest, UserDefineRecordsWrittenRebuildTheTextsOnce) {
  CFUserDefine* page = OpenUtility<CFUserDefine>(UTILITY_PAGE_USER_DEFINE);
  ASSERT_NE(page, nullptr);
  const int builds = page->TextBuilds();
  uint8_t bytes[21];
  // Byte 4 of key 1's record, as the record starts at bytes[2]. GEQs count from 0, so 4 is shown
  // as GEQ 5.
  store->GetConsoleSetupStr(270, bytes, sizeof bytes, 0);
  bytes[2] = UKF_GEQ_SELECT;   // key 1's code
  bytes[6] = 4;
  // One write that reaches past key 1's record. The bytes were read first, so all but the two set
  // here go back as they were.
  store->SetConsoleSetupStr(270, bytes, sizeof bytes, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->TextBuilds() > builds; }));
  // The wait above ends with the first rebuild; this gives a second one the time to show up in the
  // count.
  Serve(100);
  EXPECT_EQ(page->TextBuilds(), builds + 1);
  EXPECT_EQ(std::string(page->ParameterText(0).GetText()).substr(0, 6), "GEQ 5 ");
  EXPECT_EQ(std::string(page->ParameterText(0).GetText()).size(), 41u);
}

TEST_F(UtilityTest, EditButtonOpensTheWindowAndOkShowsTheNewFunction) {
  CFUserDefine* page = OpenUtility<CFUserDefine>(UTILITY_PAGE_USER_DEFINE);
  ASSERT_NE(page, nullptr);
  // The way by keys: ENTER acts on the control in focus, here the fourth edit button, hence No.4.
  GetSkinHost().SetFocusId(USER_DEFINE_EDIT_FIRST_ID + 3);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  CPUserDefineKey* window = page->SetupWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_STREQ(window->HeaderLabel(1).GetText(), "No.4");
  page->SendMessage(WMU_KEY, KEY_ESC, 0);   // keys reaching the page go to the window
  ASSERT_TRUE(ServeUntil([&] { return page->SetupWindow() == nullptr; }));

  Press(page, USER_DEFINE_EDIT_FIRST_ID);
  window = page->SetupWindow();
  ASSERT_NE(window, nullptr);
  Pick(window, ITEM_BOOKMARK);
  // OK closes the window, so the pointer isn't used after this; the page is asked instead.
  Press(window, UDK_OK_ID);
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->FunctionText(0).GetText()) == " BOOKMARK"; }));
  EXPECT_EQ(page->SetupWindow(), nullptr);
  // No place was chosen for the bookmark, and 255 is what the record then holds.
  EXPECT_EQ(Record(ASSIGN_TABLE_USER_KEYS, 0).b[3], 255);
}

}  // namespace
