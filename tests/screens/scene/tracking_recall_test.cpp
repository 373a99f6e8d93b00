// The TRACKING RECALL page: which channel each strip shows, the writes of its buttons and
// faders, OFFSET LOCK, and the cursor through hidden strips.
#include "tests/screens/scene/recall_pages_fixture.h"

namespace {

// Ids of the first main strip's ON button and offset fader. Adding a strip index gives that
// strip's id, so 1546 + 2 is the ON button of strip 2.
constexpr ui::UINT kMainOnFirst = 1546;
constexpr ui::UINT kMainFaderFirst = 1616;

// The tests drive the page by control messages and key presses, then compare either what its
// strips show or the tracking writes sent since a count taken just before the action.
class TrackingRecallTest : public RecallPagesTest {
 protected:
  CFTrackingRecall* OpenPage() { return OpenScenePage<CFTrackingRecall>(SCENE_PAGE_TRACKING_RECALL); }
  // The display buttons' ids must follow the order of the TRACKING_ choice values, because the
  // choice is added to the first id.
  void Choose(CFTrackingRecall* page, int choice) { Press(page, TR_DISPLAY_FIRST_ID + static_cast<ui::UINT>(choice)); }
};

TEST_F(TrackingRecallTest, BlocksShowTheChannelsOfTheChoice) {
  ASSERT_EQ(store->GetConsoleSetupBit(259, 4, 0), 0);
  CFTrackingRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(TrackingDisplaySelect().choice, TRACKING_INPUT_1_48);
  // Rows: block 0 bottom-left, 1 bottom-right, 2 top-left, 3 top-right.
  const int inputFirsts[] = {0, 24, 12, 36};
  // Strips are counted through the blocks, twelve to each, so strip 24 is the first of block 2.
  // That block starts at channel index 12, hence the label "13" below.
  for (int b = 0; b < 4; ++b) EXPECT_EQ(page->BlockFirst(b), inputFirsts[b]) << b;
  EXPECT_STREQ(page->Main(12 * 2).name.GetText(), "13");

  Choose(page, TRACKING_MIX);
  EXPECT_STREQ(page->Caption(0).GetText(), "MIX 1-24");
  EXPECT_STREQ(page->Caption(1).GetText(), "MIX 25-48");
  EXPECT_EQ(page->BlockFirst(2), 0) << "MIX 1-12 top-left";

  Choose(page, TRACKING_MATRIX);
  EXPECT_STREQ(page->Caption(0).GetText(), "MATRIX 1-12");
  EXPECT_STREQ(page->Caption(1).GetText(), "MATRIX 13-24");
  EXPECT_FALSE(page->Main(24).on.IsWindowVisible());
  EXPECT_TRUE(page->Main(0).on.IsWindowVisible());

  // Down from TRACKING RECALL passes the hidden top row.
  Focus(TR_TRACKING_ID);
  Key(page, KEY_DOWN);
  // MATRIX fills only the bottom blocks, so strip 24 in the top row is hidden and the cursor lands
  // on the ON button of strip 2.
  EXPECT_EQ(Focused(), kMainOnFirst + 2);
}

TEST_F(TrackingRecallTest, SetAllWritesOneBlockAndKeepsTheSharedBits) {
  CFTrackingRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Seeds for bytes that SET ALL may not fill whole: 45 must come back unchanged, 52 gains only
  // its low two bits (0x40 becomes 0x43) and 57 its low four (0xA0 becomes 0xAF).
  store->m_abyTracking[45] = 0x12;
  store->m_abyTracking[52] = 0x40;
  store->m_abyTracking[57] = 0xA0;
  const size_t before = SentCount();
  Press(page, TR_SET_ALL_ID);
  const std::vector<SentWrite> w = TrackingWritesSince(before);
  ASSERT_GE(w.size(), 1u) << "the block first; the simulated console answers with its offsets";
  EXPECT_EQ(w[0].area, AREA_TRACKING);
  EXPECT_EQ(w[0].address, 32);
  // Addresses 32 to 57 go out as one write, so the kept bits have to be merged in before sending.
  ASSERT_EQ(w[0].data.size(), 26u);
  for (int a = 32; a < 58; ++a) {
    const uint8_t v = w[0].data[static_cast<size_t>(a - 32)];
    const uint8_t want = a == 45 ? 0x12 : a == 52 ? 0x43 : a == 57 ? 0xAF : 0xFF;
    EXPECT_EQ(v, want) << a;
  }
}

TEST_F(TrackingRecallTest, OffsetsAreSignedStepsAndFollowTheNumbering) {
  CFTrackingRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  const size_t before = SentCount();
  page->SendMessage(WMU_FADER_CHANGED, kMainFaderFirst, -48);
  // The offset travels as a two's complement byte: -48 is 256 - 48 = 208, or 0xD0. Strip 0 shows
  // channel index 0 here, so it goes to address 64.
  EXPECT_EQ(TrackingWritesSince(before), (std::vector<SentWrite>{Data(AREA_TRACKING, 64, {0xD0})}));
  ASSERT_TRUE(ServeUntil([&] { return page->Main(0).fader.GetValue() == -48; }));
  char text[8];
  GeqFineText(page->Main(0).fader.GetValue(), text, sizeof text);
  EXPECT_STREQ(text, "-15.0");

  // PAIR MODE numbering 1: the strip labelled "49" shows input index 1.
  // A new numbering builds the function again.
  ASSERT_TRUE(WriteEchoed(
      CM_PAIR_MODE, [&] { store->SetCommonSetupByte(CM_PAIR_MODE, 1); },
      [&] { return store->GetCommonSetupByte(CM_PAIR_MODE) == 1; }));
  // The rebuild replaces the page, so the earlier pointer must not be used after the numbering
  // changes.
  page = CurrentPage<CFTrackingRecall>();
  ASSERT_NE(page, nullptr);
  Choose(page, TRACKING_INPUT_49_96);
  EXPECT_STREQ(page->Main(0).name.GetText(), "49");
  EXPECT_EQ(page->Main(0).index, 1);
  // Offsets are addressed by channel index, not by strip: index 1 lives at 64 + 1 = 65, and strip
  // 0 must follow it.
  store->SetTrackingByte(65, 7);
  ASSERT_TRUE(ServeUntil([&] { return page->Main(0).fader.GetValue() == 7; }));
  EXPECT_EQ(page->FindStripOfChannel(TRACKING_INPUT_49_96, 1), 0);
}

TEST_F(TrackingRecallTest, PairNumberingsOfBlocks24And48FindEveryStripsOwnChannel) {
  CFTrackingRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (int numbering : {2, 3}) {
    ASSERT_TRUE(WriteEchoed(
        CM_PAIR_MODE, [&] { store->SetCommonSetupByte(CM_PAIR_MODE, numbering); },
        [&] { return store->GetCommonSetupByte(CM_PAIR_MODE) == numbering; }));
    page = CurrentPage<CFTrackingRecall>();
    ASSERT_NE(page, nullptr);
    for (int choice : {TRACKING_INPUT_1_48, TRACKING_INPUT_49_96}) {
      Choose(page, choice);
      // Looking up a strip's own channel must lead back to that strip. If two strips of one choice
      // shared an index, the lookup would fail for one of them.
      for (int i = 0; i < TR_MAIN_STRIPS; ++i)
        EXPECT_EQ(page->FindStripOfChannel(choice, page->Main(i).index), i) << numbering << " strip " << i;
    }
  }
}

// Shift+Up from a DCA offset fader moves as Shift+Up from its ON button.
TEST_F(TrackingRecallTest, ShiftUpFromADcaFaderFollowsItsButton) {
  CFTrackingRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  struct Row {
    int choice, dca;
    ui::Window* to;
  };
  // The targets point into this page, which stays open through the loop. The same DCA 3 fader
  // leads to different controls under the input and MIX choices.
  const Row rows[] = {
      {TRACKING_INPUT_1_48, 9, &page->Stereo(0).fader},      // DCA 10: STEREO A fader
      {TRACKING_INPUT_1_48, 2, &page->Pair(1).faders[0]},    // DCA 3: stereo-input fader 3
      {TRACKING_MIX, 2, page->FindDescendant(TR_OFFSET_LOCK_ID)},
  };
  for (const Row& r : rows) {
    Choose(page, r.choice);
    Focus(page->Dca(r.dca).fader.GetDlgCtrlID());
    Key(page, KEY_UP, true);
    ASSERT_NE(r.to, nullptr);
    EXPECT_EQ(Focused(), r.to->GetDlgCtrlID()) << "DCA " << r.dca + 1 << " choice " << r.choice;
  }
  Focus(page->Dca(2).fader.GetDlgCtrlID());
  Key(page, KEY_UP);
  EXPECT_EQ(Focused(), page->Dca(2).on.GetDlgCtrlID()) << "without Shift its own button";
}

TEST_F(TrackingRecallTest, OffsetLockStopsEveryOffsetFader) {
  CFTrackingRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(WriteEchoed(
      2, [&] { store->SetTrackingBit(2, 0, 1); }, [&] { return store->GetTrackingBit(2, 0) == 1; }));
  // Counted after the lock's echo, so the write that sets the lock is not taken for a fader's.
  const size_t before = SentCount();
  // The first and last main strips and one fader each of the pair, DCA and stereo strips.
  for (CCGeqFader* f : {&page->Main(0).fader, &page->Main(47).fader, &page->Pair(0).faders[1], &page->Dca(11).fader,
                        &page->Stereo(0).fader})
    f->Step(1);
  EXPECT_TRUE(TrackingWritesSince(before).empty());
  Press(page, kMainOnFirst, 1);
  // The count still dates from before the fader steps, so this single write also shows that they
  // sent nothing late.
  EXPECT_EQ(TrackingWritesSince(before), (std::vector<SentWrite>{Bit(AREA_TRACKING, 32, 0, 1)})) << "ON buttons still work";
}

}  // namespace
