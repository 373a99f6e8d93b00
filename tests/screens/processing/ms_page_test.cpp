// The M/S page through the real store and simulation: the ST IN page, the S-GAIN texts and a
// byte beyond the last step, the decode switch and its echo, the console's selection, a Patch
// change of one channel and the key moves over the page edge.
#include "screens/processing/ch_to_mix/ms_page.h"

#include <gtest/gtest.h>

#include <string>

#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

constexpr int kMsTab = 3;

// Each test opens the page afresh through OpenMs and works on the pointer it returns. Strips are
// numbered 0 to 11 in two rows of six, and a strip carries two neighbouring channels, side 0 and
// side 1.
class MsPageTest : public ProcessingPageTest {
 protected:
  // The callers check the result for null before using it, as the view may show another page.
  CFMs* OpenMs() {
    Open(FUNCTION_CH_TO_MIX, kMsTab);
    return CurrentPage<CFMs>();
  }
  std::string SGainName(CFMs* page, int strip) {
    return page->Section().SGainKnob(strip).NameLabel().GetText();
  }
};

TEST_F(MsPageTest, StereoPageFillsFourStripsOfEachRow) {
  CFMs* page = OpenMs();
  ASSERT_NE(page, nullptr);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_BOTTOM, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 4);
  CCMsDecode& section = page->Section();
  for (int s = 0; s < 4; ++s) {
    // The upper row starts at channel 96, so strip 1 holds 98 on side 0. The lower row carries on
    // after the four filled strips: strip 7 holds 107 on side 1.
    EXPECT_EQ(section.GetStripChannel(s, 0), 96 + 2 * s) << s;
    EXPECT_EQ(section.GetStripChannel(s + 6, 1), 105 + 2 * s) << s;
    EXPECT_TRUE(section.SGainKnob(s + 6).IsWindowVisible());
  }
  for (const int s : {4, 5, 10, 11}) {
    EXPECT_EQ(section.GetStripChannel(s, 0), -1) << s;
    EXPECT_FALSE(section.DecodeButton(s).IsWindowVisible()) << s;
    EXPECT_FALSE(section.PairButton(s).IsWindowVisible()) << s;
  }
  SaveImage(view, "ms_page_stin.png");

  page->SendMessage(ui::WM_HSCROLL, ui::SB_TOP, 0);
  int strip = -1;
  // A page covers 12 strips of two channels, 24 in all. Channel 29 lies 5 past the 24 of page 0,
  // which gives page 1 and strip 5 / 2 = 2.
  EXPECT_EQ(section.FindChannelPage(29, &strip), 1);
  EXPECT_EQ(strip, 2);
}

// The ST IN page shows the same strips whether it was scrolled to or the page reopened on it:
// the strips past ST IN 8 stay empty.
TEST_F(MsPageTest, ReopenedAtTheStereoEndItShowsWhatScrollingThereShowed) {
  CFMs* page = OpenMs();
  ASSERT_NE(page, nullptr);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_BOTTOM, 0);
  const ui::Bitmap scrolled = page->Section().Grab();
  Open(FUNCTION_INPUT_INSERT, 0);
  page = OpenMs();
  ASSERT_NE(page, nullptr);
  // The scroll position has to survive the reopening, or the two pictures would come from
  // different pages.
  ASSERT_EQ(page->ScrollBar().GetPos(), 4);
  EXPECT_EQ(PixelsApart(scrolled, page->Section().Grab()), 0);
}

TEST_F(MsPageTest, SGainTextsAndTheDecodeBit) {
  // The literal is split because a hex escape takes in every hex digit after it: "\x080" would be
  // read as one character.
  EXPECT_EQ(std::string(SGainTextTable[37]), " \x08" "0");
  EXPECT_EQ(std::string(SGainTextTable[47]), "+10");
  EXPECT_EQ(std::string(SGainTextTable[0]), "-\x10\x11");
  // Near index 37 one step is 1, so 28 reads -9 and 47 reads +10. Further down the steps are
  // wider: 20 reads -24, not -17.
  EXPECT_EQ(std::string(SGainTextTable[28]), " -9");
  EXPECT_EQ(CCMsDecode::GetDecodeBit(100), 6);
  // Both channels of a pair give the same bit.
  EXPECT_EQ(CCMsDecode::GetDecodeBit(101), 6);
  EXPECT_EQ(CCMsDecode::GetDecodeBit(16), 0);
  EXPECT_EQ(CCMsDecode::GetDecodeAddress(100), InputPairFlagAddress(453, 100));

  CFMs* page = OpenMs();
  ASSERT_NE(page, nullptr);
  SceneByte(NormalInputHalfAddress(2), 37);
  EXPECT_EQ(SGainName(page, 1), " \x08" "0");
  // A byte from a file beyond the last step shows the last step.
  SceneByte(NormalInputHalfAddress(2), 60);
  EXPECT_EQ(SGainName(page, 1), "+10");
  // The limit applies to the display: SceneByte has already checked that the store reads back 60.
  EXPECT_EQ(page->Section().SGainKnob(1).GetValue(), 47);

  // Control ids advance by three for each strip, so + 3 * 7 is the knob of strip 7. Its first
  // channel is 2 * 7 = 14, the address checked next.
  page->SendMessage(WMU_VALUE_CHANGED, MS_SGAIN_FIRST_ID + 3 * 7, 20);
  EXPECT_TRUE(
      ServeUntil([&] { return store->GetSceneByte(NormalInputHalfAddress(14)) == 20 && SGainName(page, 7) == "-24"; }));

  CCButton& decode = page->Section().DecodeButton(0);
  page->SendMessage(WMU_CONTROL_CLICKED, MS_DECODE_FIRST_ID, 1);
  EXPECT_EQ(std::string(decode.GetText()), "M/S DECODE OFF") << "not before the echo";
  ASSERT_TRUE(ServeUntil([&] { return std::string(decode.GetText()) == "M/S DECODE ON"; }));
  EXPECT_EQ(decode.GetState(), 1);
}

TEST_F(MsPageTest, SelectionAndPatchChangesFindTheirStrip) {
  CFMs* page = OpenMs();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(page->Section(), MS_DECODE_FIRST_ID + 3 * 4));
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 50, 0);
  Serve(20);
  EXPECT_EQ(page->ScrollBar().GetPos(), 2);
  // Channel 50 is 2 past the 48 channels of pages 0 and 1, hence position 2 and strip 1. The focus
  // moves from strip 4 but stays on the same kind of control.
  EXPECT_EQ(Focused(), MS_DECODE_FIRST_ID + 3 * 1) << "strip 1, the decode button kept";

  page->SendMessage(ui::WM_HSCROLL, ui::SB_LINEUP, 0);
  ASSERT_EQ(page->ScrollBar().GetPos(), 1);
  CCLabel& source = page->Section().SourceLabel(3, 0);
  CCLabel& partner = page->Section().SourceLabel(3, 1);
  ASSERT_EQ(std::string(source.GetText()), "NO ASSIGN");
  // At position 1 strip 3 holds channels 24 + 6 = 30 and 31. Patch words take two bytes each, so
  // this write touches channel 30 alone.
  store->SetPatchWord(PATCH_INPUT_SOURCES + 2 * 30, 320);
  ASSERT_TRUE(ServeUntil([&] { return std::string(source.GetText()) != "NO ASSIGN"; }));
  EXPECT_EQ(std::string(partner.GetText()), "NO ASSIGN");
}

TEST_F(MsPageTest, KeysCrossThePageEdgeAndStopAtTheEnds) {
  CFMs* page = OpenMs();
  ASSERT_NE(page, nullptr);
  // The low word is the scroll code and the high word the position, here 3, one page before the
  // last.
  page->SendMessage(ui::WM_HSCROLL, ui::SB_THUMBPOSITION | (3 << 16), 0);
  ASSERT_TRUE(FocusControl(page->Section(), MS_SGAIN_FIRST_ID + 3 * 5));
  Key(KEY_RIGHT);
  EXPECT_EQ(page->ScrollBar().GetPos(), 4);
  EXPECT_EQ(Focused(), MS_SGAIN_FIRST_ID);
  ASSERT_TRUE(FocusControl(page->Section(), MS_SGAIN_FIRST_ID + 3 * 3));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), MS_SGAIN_FIRST_ID + 3 * 3) << "strip 4 of the ST IN page is empty";
  EXPECT_EQ(page->ScrollBar().GetPos(), 4);

  Key(KEY_UP);
  // Up from strip 3 lands in the other row, at 3 + 6 = 9.
  EXPECT_EQ(Focused(), MS_PAIR_FIRST_ID + 3 * 9) << "the pair button of the strip above";
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), MS_SGAIN_FIRST_ID + 3 * 3);
  Key(KEY_DOWN, true);
  EXPECT_EQ(Focused(), MS_SCROLL_ID);
  Key(KEY_UP);
  // Going up from the scroll bar enters strip 3 at its pair button, not at the S-GAIN knob the
  // focus left.
  EXPECT_EQ(Focused(), MS_PAIR_FIRST_ID + 3 * 3) << "back to the strip last focused";
}

}  // namespace
