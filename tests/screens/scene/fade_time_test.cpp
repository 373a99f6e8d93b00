// The FADE TIME page: its text tables, SET ALL's writes, the display-only progress and the
// cursor moves off the channel grids.
#include <cstring>

#include "screens/scene/fade_time_texts.h"
#include "tests/screens/scene/recall_pages_fixture.h"

namespace {

// Checks the fade time page from its text tables up to the writes it sends. The page tests preset
// bytes in the store, act on a control and compare either the recorded writes or the texts shown;
// the table and cursor key tests need no page.
TEST(FadeTimeTexts, TablesReadTheTimeAndProgressAndClampPastTheEnd) {
  // Steps are 0.1 up to value 100, then 0.2 up to 150: 149 gives 10.0 + 49 * 0.2 = 19.8. Values
  // past 230 repeat its text.
  const std::pair<int, const char*> times[] = {{0, " 0.0"}, {99, " 9.9"}, {100, "10.0"}, {149, "19.8"},
                                               {150, "20.0"}, {230, "60.0"}, {231, "60.0"}, {255, "60.0"}};
  for (const auto& [v, text] : times) EXPECT_STREQ(FadeTimeTextOf(v), text) << v;
  // String order matches number order because the texts are padded with a space, which sorts
  // before digits: " 9.9" is below "10.0".
  for (int v = 1; v < FADE_TIME_TEXTS; ++v)
    EXPECT_GT(std::strcmp(kFadeTimeTexts[v].text, kFadeTimeTexts[v - 1].text), 0) << "rising at " << v;
  EXPECT_STREQ(FadeProgressTextOf(5), "   5");
  EXPECT_STREQ(FadeProgressTextOf(100), " 100");
  EXPECT_STREQ(FadeProgressTextOf(127), " 100");
}

class FadeTimeTest : public RecallPagesTest {
 protected:
  void SetUp() override {
    RecallPagesTest::SetUp();
    page = OpenScenePage<CFFadeTime>(SCENE_PAGE_FADE_TIME);
    ASSERT_NE(page, nullptr);
  }
  CFFadeTime* page = nullptr;
};

TEST_F(FadeTimeTest, SetAllWritesEveryFadingBitAndKeepsTheBitsBesideThem) {
  // These bytes also hold bits that SET ALL must keep: 0xA0 has to go out as 0xAF and 0x84 as
  // 0x87.
  store->m_abyScene[10009] = 0xA0;
  store->m_abyScene[9951] = 0x84;
  const size_t before = SentCount();
  Press(page, FT_SET_ALL_ID);
  const std::vector<SentWrite> w = WritesSince(before);
  ASSERT_EQ(w.size(), 4u + 8u + 4u);
  const int inputs[] = {4284, 5772, 7756, 9244};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w[i], Data(AREA_SCENE, inputs[i], Filled(3, 0xFF)));
  for (int i = 0; i < 8; ++i) {
    EXPECT_TRUE(w[4 + i].bit) << "stereo input " << i;
    // Positions are two apart, four to a byte: inputs 0 to 3 use 0, 2, 4 and 6, and input 4 starts
    // at 0 again.
    EXPECT_EQ(w[4 + i].data[0], MakeBitWriteCode(1, 0, 2 * (i % 4)));
  }
  EXPECT_EQ(w[12], Data(AREA_SCENE, 9944, Filled(6, 0xFF)));
  EXPECT_EQ(w[13], Data(AREA_SCENE, 9961, Filled(3, 0xFF)));
  EXPECT_EQ(w[14], Data(AREA_SCENE, 10008, {0xFF, 0xAF}));
  EXPECT_EQ(w[15], Data(AREA_SCENE, 9951, {0x87}));
}

TEST_F(FadeTimeTest, ProgressAndDialShowTheirTexts) {
  // 0x85 is 0x80 plus 5; the top bit is left out of the progress.
  store->m_abyCommonSetup[39] = 0x85;
  Announce(page, WMU_AREA_COMMON_SETUP, 39);
  EXPECT_EQ(page->Progress().GetValue(), 5);
  EXPECT_STREQ(page->Progress().NameLabel().GetText(), "   5");

  page->SendMessage(WMU_VALUE_CHANGED, FT_FADE_TIME_ID, 149);
  ASSERT_TRUE(ServeUntil([&] { return page->FadeTime().GetValue() == 149; }));
  EXPECT_STREQ(page->FadeTime().NameLabel().GetText(), "19.8");
}

TEST_F(FadeTimeTest, AllChannelsChoiceWritesItsOwnValueWhateverItReports) {
  const size_t before = SentCount();
  // The button reports state 0, yet the write has to carry 1.
  Press(page, FT_ALL_CH_ID, 0);
  EXPECT_EQ(WritesSince(before), (std::vector<SentWrite>{Bit(AREA_SCENE, 10030, 2, 1)}));
}

TEST(FadeTimeKeys, MovesOffTheGridsFollowTheLayout) {
  // Rows: from, key, to.
  const struct {
    ui::UINT from;
    int key;
    ui::UINT to;
  } moves[] = {
      {FT_INPUT_FIRST_ID + 1, KEY_UP, FT_CLEAR_ALL_ID},        {FT_INPUT_FIRST_ID + 49, KEY_UP, FT_PROGRESS_ID},
      {FT_INPUT_FIRST_ID + 73, KEY_UP, FT_MANUAL_FADING_ID},   {FT_DCA_FIRST_ID + 11, KEY_RIGHT, FT_STEREO_FIRST_ID + 1},
      {FT_INPUT_FIRST_ID + 95, KEY_RIGHT, FT_MIX_FIRST_ID + 22}, {FT_INPUT_FIRST_ID + 0, KEY_LEFT, 0},
      {FT_MIX_FIRST_ID + 0, KEY_LEFT, FT_STEREO_INPUT_FIRST_ID}, {FT_MATRIX_FIRST_ID + 1, KEY_RIGHT, FT_DCA_FIRST_ID},
  };
  for (const auto& m : moves) EXPECT_EQ(CFFadeTime::KeyTarget(m.from, m.key), m.to) << m.from << " key " << m.key;
}

}  // namespace
