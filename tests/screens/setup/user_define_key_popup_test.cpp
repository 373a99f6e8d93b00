// The USER DEFINE KEY SETUP window: what a row starts with, the limits its fields keep and the
// record OK writes.
#include "tests/screens/setup/utility_fixture.h"

namespace {

using SetupWindowTest = UtilityPageTest;

// The rows are places in the window's list, not codes of a record: row 11 ends up as
// UKF_MMC_LOCATE in the record OK writes. A change to the order of the list has to be followed
// here.
constexpr int kRowMmcLocate = 11;
constexpr int kRowRemoteLocate = 13;
// A row of the list the window shows for the GPI kind; the two rows above are picked with the KEY
// kind.
constexpr int kGpiRowInputDca = 19;
// The frames field takes values one above the frames it stands for: 28 sets 27. Its id is the base
// plus 4, while the frames are Time()[3], so the two indices differ by one.
constexpr ui::UINT kFramesField = UDK_TIME_CODE_ID + 4;

TEST_F(SetupWindowTest, ArgumentsOutOfRangeCreateNothing) {
  EngineByte(ES_FADER_START_UNIT, 0);
  struct Case {
    int kind, index, place;
  };
  // Kind, index and place, all refused while the unit byte written above is 0. The byte has to be
  // in the store before a window is built, as the last case depends on it.
  const Case cases[] = {{3, 0, 0}, {0, 8, 0}, {0, 0, 1}, {1, 0, 2}, {1, 8, 1}, {2, 112, 0}, {2, 320, 1},
                        // Counted from a unit before the first, port 100 lands past the entries.
                        {2, 100, 1}};
  for (const Case& c : cases) {
    CPUserDefineKey window(&view, c.kind, c.index, c.place);
    // A refused window is still an object that can be asked and destroyed; IsCreated() is how the
    // constructor reports the refusal.
    EXPECT_FALSE(window.IsCreated()) << c.kind << " " << c.index << " " << c.place;
  }
  EngineByte(ES_FADER_START_UNIT, 2);
  CPUserDefineKey window(&view, USER_DEFINE_KEY_KIND_FADER, 40, 1);   // unit 2's port 8
  ASSERT_TRUE(window.IsCreated());
  EXPECT_EQ(window.RecordAddress(), ES_FADER_START_RECORDS + 8);
}

TEST_F(SetupWindowTest, InputDcaOnStoresTheDcaAbove112) {
  auto window = std::make_unique<CPUserDefineKey>(&view, USER_DEFINE_KEY_KIND_GPI, 3, 0);
  ASSERT_EQ(window->Row(), 0);
  SaveImage(*window, "user_define_key_setup.png");
  // The casts give the braced list one element type, which the loop needs since the getters return
  // different controls.
  for (ui::Window* unused : {static_cast<ui::Window*>(&window->Source(4)), static_cast<ui::Window*>(&window->Transport(0)),
                             static_cast<ui::Window*>(&window->Event(0)), static_cast<ui::Window*>(&window->Knob(0))})
    EXPECT_FALSE(unused->IsWindowVisible()) << "NO ASSIGN shows no parameter";
  // The row comes first, then the DCA button, then the knob: the knob's range depends on both
  // choices, and with DCA it ends at 11, shown as 12.
  Pick(window.get(), kGpiRowInputDca);
  Press(window.get(), UDK_RADIO_FIRST_ID + 1);   // DCA
  EXPECT_EQ(window->Knob(0).GetMax(), 11);
  Turn(window.get(), UDK_VALUE0_ID, 11);          // DCA 12
  EXPECT_STREQ(window->Knob(0).NameLabel().GetText(), "12");
  PressOk(window.get());
  window.reset();
  ASSERT_TRUE(ServeUntil([&] { return Record(ASSIGN_TABLE_CONSOLE_GPI, 3).code() == UKF_INPUT_DCA_ON; }));
  // 112 plus the knob's 11: the DCAs follow the channels in one numbering, so DCA 1 would be 112.
  EXPECT_EQ(Record(ASSIGN_TABLE_CONSOLE_GPI, 3).b[3], 123);
  EXPECT_EQ(Record(ASSIGN_TABLE_CONSOLE_GPI, 3).b[2], 1);
}

TEST_F(SetupWindowTest, MmcLocateKeepsTheFramesBelowItsFrameRate) {
  auto window = std::make_unique<CPUserDefineKey>(&view, USER_DEFINE_KEY_KIND_KEY, 2, 0);
  Pick(window.get(), kRowMmcLocate);
  EXPECT_EQ(window->Value1(), 3) << "a new row starts at 30 frames";
  EXPECT_STREQ(window->Knob(1).NameLabel().GetText(), "30");
  Turn(window.get(), kFramesField, 28);   // frames 27
  EXPECT_EQ(window->Time()[3], 27);
  // Rate 0 is 24 frames, so the 27 set before no longer fits and is pulled down to the last valid
  // frame, 23.
  Turn(window.get(), UDK_VALUE1_ID, 0);
  EXPECT_STREQ(window->Knob(1).NameLabel().GetText(), "24");
  EXPECT_EQ(window->Time()[3], 23);
  PressOk(window.get());
  window.reset();
  ASSERT_TRUE(ServeUntil([&] { return Record(ASSIGN_TABLE_USER_KEYS, 2).code() == UKF_MMC_LOCATE; }));
  EXPECT_EQ(Record(ASSIGN_TABLE_USER_KEYS, 2).b[7], 23);
  // The rate shares b[4] with the hours: the top three bits hold it, the low five the hours. At 30
  // frames the shift would give 3.
  EXPECT_EQ(Record(ASSIGN_TABLE_USER_KEYS, 2).b[4] >> 5, 0) << "FRAME 24";
}

TEST_F(SetupWindowTest, RemoteLocateFollowsItsFormat) {
  // Written before the window is built, so that the picked row starts in P2 without its format
  // knob being turned.
  ConsoleByte(CS_REMOTE_TYPE, RS422_FORMAT_P2);
  auto window = std::make_unique<CPUserDefineKey>(&view, USER_DEFINE_KEY_KIND_KEY, 0, 0);
  Pick(window.get(), kRowRemoteLocate);
  EXPECT_FALSE(window->Knob(1).IsWindowVisible()) << "P2 has no track";
  Turn(window.get(), UDK_VALUE0_ID, RS422_FORMAT_DENON);
  EXPECT_STREQ(window->Knob(0).NameLabel().GetText(), "DENON");
  EXPECT_TRUE(window->Knob(1).IsWindowVisible());
  EXPECT_EQ(window->TimeCodeField().FieldMax(TIME_CODE_FRAMES), 75);
  // The field's end, 75, stands for frame 74, which P2 doesn't have: the change of format below
  // brings it down to 29.
  Turn(window.get(), kFramesField, 75);
  EXPECT_EQ(window->Time()[3], 74);
  // A track is set on purpose before going back to P2. The knob is only hidden there, so the
  // record has to show that 12 isn't written.
  Turn(window.get(), UDK_VALUE1_ID, 12);
  Turn(window.get(), UDK_VALUE0_ID, RS422_FORMAT_P2);
  EXPECT_FALSE(window->Knob(1).IsWindowVisible());
  EXPECT_EQ(window->Time()[3], 29);
  PressOk(window.get());
  window.reset();
  ASSERT_TRUE(ServeUntil([&] { return Record(ASSIGN_TABLE_USER_KEYS, 0).code() == UKF_REMOTE_LOCATE; }));
  EXPECT_EQ(Record(ASSIGN_TABLE_USER_KEYS, 0).b[3], 0) << "no track in P2";
}

TEST_F(SetupWindowTest, FaderStartOfTheOtherConsoleClaimsNoPort) {
  // Console 1's GPI OUT port 2 is controlled by a GPI IN port and tallied.
  PutRecord(ASSIGN_TABLE_CONSOLE_GPI, 0, {UKF_GPI_OUT_CONTROL, 0, ASSIGN_UNIT_CONSOLE, 2});
  PutRecord(ASSIGN_TABLE_CONSOLE_GPI, 2, {0, 3});
  // The records put above may have raised messages of their own; the count at the end is for the
  // window alone.
  view.messages.clear();
  auto window = std::make_unique<CPUserDefineKey>(&view, USER_DEFINE_KEY_KIND_FADER, 5, 0);
  Pick(window.get(), FADER_START_GPI);
  Press(window.get(), UDK_RADIO_FIRST_ID + FADER_UNIT_CONSOLE_2);
  Turn(window.get(), UDK_VALUE0_ID, 2);
  Turn(window.get(), UDK_VALUE1_ID, 2);
  PressOk(window.get());
  window.reset();
  // Two bytes make up the entry. The first has the function in its low bits and the unit from bit
  // 3 up, the second both ports: 2 and 2 give 2 + 16 = 18.
  const int entry = ES_FADER_START_RECORDS + 4;
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetEngineSetupByte(entry, -1) == (FADER_START_GPI | 1 << 3) &&
           store->GetEngineSetupByte(entry + 1, -1) == (2 | 2 << 3);
  }));
  // The ports chosen have the same number as the one in use on console 1. Its control record and
  // its tally stay and no message 50 comes, since the unit differs.
  EXPECT_EQ(Record(ASSIGN_TABLE_CONSOLE_GPI, 0).code(), UKF_GPI_OUT_CONTROL);
  EXPECT_EQ(Record(ASSIGN_TABLE_CONSOLE_GPI, 2).b[REC_TALLY], 3);
  EXPECT_EQ(MessagesOf(50), 0);
}

TEST_F(SetupWindowTest, ReloadingTheStoredRowDropsWhatNoButtonShows) {
  // Monitor sources past the buttons and a repeated one are dropped; the first two stay.
  PutRecord(ASSIGN_TABLE_USER_KEYS, 1, {UKF_MONITOR_SOURCE, 0, 0, 1, 7, 200, 7, 76});
  auto window = std::make_unique<CPUserDefineKey>(&view, USER_DEFINE_KEY_KIND_KEY, 1, 0);
  // The row is found from the stored code, with nothing picked in the list.
  EXPECT_EQ(window->Row(), 2);
  EXPECT_EQ(window->Source(7).GetState(), 1);
  EXPECT_EQ(window->Source(76).GetState(), 1);
  EXPECT_TRUE(window->Ok().IsEnabled());
  // State 0 releases a button. Two releases empty the choice, which shows that neither 200 nor the
  // second 7 is still counted behind the buttons.
  Press(window.get(), UDK_SOURCE_FIRST_ID + 7, 0);
  Press(window.get(), UDK_SOURCE_FIRST_ID + 76, 0);
  EXPECT_FALSE(window->Ok().IsEnabled()) << "no source chosen";
}

}  // namespace
