// The LCR page through the real store and simulation: the grid at both ends of the input
// side, the CSR texts and pictures (and bytes beyond the range), a linked pair's one column,
// the console's selection, and the output side as any function but CH to MIX opens it.
#include "screens/processing/ch_to_mix/lcr_page.h"

#include <gtest/gtest.h>

#include <string>

#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

constexpr int kLcrTab = 1;

class LcrPageTest : public ProcessingPageTest {
 protected:
  CFLcr* OpenLcr() {
    Open(FUNCTION_CH_TO_MIX, kLcrTab);
    return CurrentPage<CFLcr>();
  }
  void Scroll(CFLcr* page, int position) {
    page->SendMessage(ui::WM_VSCROLL, ui::SB_THUMBPOSITION | (static_cast<unsigned>(position) << 16), 0);
  }
  void PairInputs(int ch) { SceneByte(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, ch), 1 << param::PairBit(ch)); }
};

TEST_F(LcrPageTest, InputGridAtBothEnds) {
  CFLcr* page = OpenLcr();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->IsInputSide());
  EXPECT_EQ(page->Position(), 0) << "the first refresh brings the remembered position";
  const int expected[9] = {100, 102, -1, 104, 106, -1, 108, 110, -1};
  for (int b = 0; b < LCR_BLOCKS; ++b) {
    EXPECT_EQ(page->BlockChannel(b), expected[b]) << b;
    EXPECT_EQ(page->Block(b).LcrButton(0).IsWindowVisible(), expected[b] >= 0) << b;
    if (expected[b] >= 0) {
      EXPECT_EQ(page->Block(b).LcrButton(0).GetWindowRect().left, 138 + 245 * (b % 3) + 2) << b;
    }
  }
  SaveImage(view, "lcr_page_stin.png");

  Scroll(page, 17);
  for (int b = 0; b < 3; ++b) {
    EXPECT_EQ(page->BlockChannel(b), 2 * b) << "CH 1-6 in the bottom row";
    EXPECT_EQ(page->Block(b).LcrButton(0).GetWindowRect().left, 17 + 245 * b + 2);
  }
  EXPECT_EQ(page->BlockChannel(8), 16);
  Scroll(page, 2);
  EXPECT_EQ(page->BlockChannel(2), 94);
  EXPECT_EQ(page->BlockChannel(3), 96);
  EXPECT_EQ(page->BlockChannel(5), -1);
  EXPECT_EQ(page->BlockChannel(7), 102);
}

// Up from a top-row knob at position 4 scrolls into the ST IN rows: the pair button it lands
// on is that of the nearest shown block of the new top row.
TEST_F(LcrPageTest, UpFromATopRowKnobLandsOnTheNearestShownPairButton) {
  CFLcr* page = OpenLcr();
  ASSERT_NE(page, nullptr);
  const auto id = [](int block, int kind) { return LCR_BLOCK_FIRST_ID + static_cast<ui::UINT>(5 * block + kind); };
  struct Case {
    int block;
    int kind;
    ui::UINT expected;
  };
  for (const Case& c : {Case{8, LCR_KNOB_LEFT, id(7, LCR_PAIR)}, Case{7, LCR_KNOB_LEFT, id(6, LCR_PAIR)}}) {
    Scroll(page, 4);
    ASSERT_TRUE(FocusControl(*page, id(c.block, c.kind))) << c.block;
    Key(KEY_UP);
    EXPECT_EQ(page->Position(), 3) << c.block;
    EXPECT_EQ(Focused(), c.expected) << c.block;
  }
}

TEST_F(LcrPageTest, CsrTextsAndPictures) {
  EXPECT_EQ(std::string(CsrText(10)), "1.0");
  EXPECT_EQ(std::string(CsrText(3)), "0.3");
  EXPECT_EQ(std::string(CsrText(0)), "0.0");
  CFLcr* page = OpenLcr();
  ASSERT_NE(page, nullptr);
  Scroll(page, 17);
  SceneByte(InputPanParamAddress(2, 2), 5);
  CCLcrBlock& block = page->Block(1);
  EXPECT_EQ(std::string(block.Knob(0).NameLabel().GetText()), "0.5");
  EXPECT_EQ(block.Picture(0).Picture(), 5);

  // The second set only while all four conditions hold.
  SceneBit(2824, 0, 1);
  EXPECT_EQ(block.Picture(0).Picture(), 5) << "not paired";
  PairInputs(2);
  EXPECT_EQ(page->PictureValue(2), 0x85);
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 2), 3 << (2 & SC_PAIR_FIELD_MASK));
  EXPECT_EQ(page->PictureValue(2), 0x85) << "LR-MONO";
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 2), 1 << (2 & SC_PAIR_FIELD_MASK));
  EXPECT_EQ(page->PictureValue(2), 5) << "L-MONO";
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 2), 0);
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, 2), 3 << (2 & SC_PAIR_FIELD_MASK));
  EXPECT_EQ(page->PictureValue(2), 5) << "BALANCE";
  EXPECT_EQ(block.Picture(0).Picture(), 5);
  SceneByte(QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, 2), 0);
  EXPECT_EQ(block.Picture(0).Picture(), 0x85);
  SceneBit(2824, 0, 0);
  EXPECT_EQ(block.Picture(0).Picture(), 5);

  // A byte beyond the range from a file shows the last step.
  SceneByte(InputPanParamAddress(0, 2), 15);
  EXPECT_EQ(std::string(page->Block(0).Knob(0).NameLabel().GetText()), "1.0");
  EXPECT_EQ(page->Block(0).Picture(0).Picture(), 10);

  // A knob edit shows once it is echoed.
  page->SendMessage(WMU_VALUE_CHANGED, LCR_BLOCK_FIRST_ID + 5 * 2 + LCR_KNOB_RIGHT, 7);
  ASSERT_TRUE(ServeUntil([&] { return page->Block(2).Picture(1).Picture() == 7; }));
  EXPECT_EQ(GetInputCsr(5), 7);
}

TEST_F(LcrPageTest, LinkedPairIsOneColumnLaidOutOnce) {
  CFLcr* page = OpenLcr();
  ASSERT_NE(page, nullptr);
  Scroll(page, 17);
  CCLcrBlock& block = page->Block(1);
  PairInputs(2);
  EXPECT_TRUE(block.IsPaired());
  EXPECT_FALSE(block.Knob(1).IsWindowVisible());
  EXPECT_FALSE(block.LcrButton(1).IsWindowVisible());
  EXPECT_FALSE(block.Picture(1).IsWindowVisible());
  const ui::Rect wide = block.LcrButton(0).GetWindowRect();
  EXPECT_EQ(wide.left, 17 + 245 + 2);
  EXPECT_EQ(wide.Width(), 242);
  EXPECT_EQ(wide.top, 294 - 133 * 0 + 85 - 0) << "bottom row";

  // The same state again lays nothing out: a control moved aside stays where it was put.
  block.PairButton().MoveTo({0, 0}, false);
  block.ShowChannel(LCR_KIND_INPUT, 2);
  EXPECT_EQ(block.PairButton().GetWindowRect().left, 0);
  block.ShowChannel(LCR_KIND_INPUT, 4);
  EXPECT_NE(block.PairButton().GetWindowRect().left, 0) << "a pair not linked is laid out again";
  EXPECT_TRUE(block.Knob(1).IsWindowVisible());

  // Right from the linked pair's knob goes to the next block.
  block.ShowChannel(LCR_KIND_INPUT, 2);
  ASSERT_TRUE(FocusControl(*page, LCR_BLOCK_FIRST_ID + 5 * 1));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), LCR_BLOCK_FIRST_ID + 5 * 2u);
}

TEST_F(LcrPageTest, SelectionScrollsItsRowIntoTheGrid) {
  CFLcr* page = OpenLcr();
  ASSERT_NE(page, nullptr);
  Scroll(page, 17);
  ASSERT_TRUE(FocusControl(*page, LCR_BLOCK_FIRST_ID + LCR_KNOB_RIGHT));
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 40, 0);
  Serve(20);
  EXPECT_EQ(page->Position(), 13);
  EXPECT_EQ(page->BlockChannel(8), 40);
  EXPECT_EQ(Focused(), LCR_BLOCK_FIRST_ID + 5 * 8u) << "the left CSR knob of block 8";
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 3, 0);
  Serve(20);
  EXPECT_EQ(page->Position(), 13) << "the input side follows no output";

  // Down from the bottom row's pair button scrolls a row.
  ASSERT_TRUE(FocusControl(*page, LCR_BLOCK_FIRST_ID + LCR_PAIR));
  Key(KEY_DOWN);
  EXPECT_EQ(page->Position(), 14);
  EXPECT_EQ(Focused(), LCR_BLOCK_FIRST_ID + LCR_PAIR);
}

TEST_F(LcrPageTest, AnyOtherFunctionShowsTheMixBuses) {
  store->m_abyConsoleSetup[0][CS_FUNCTION] = 14;
  CFLcr page;
  ASSERT_TRUE(page.Create(&view, {0, 0, 782, 434}, 1, ui::WS_CHILD | ui::WS_VISIBLE));
  EXPECT_FALSE(page.IsInputSide());
  EXPECT_EQ(page.Position(), LCR_OUTPUT_MAX);
  page.SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(page.FirstChannel(), 30) << "MIX 31-48";
  EXPECT_EQ(page.BlockChannel(8), 46);
  EXPECT_TRUE(page.Block(2).LcrButton(0).IsWindowVisible());

  page.SendMessage(WMU_CONTROL_CLICKED, LCR_BLOCK_FIRST_ID + LCR_BUTTON_RIGHT, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetOutputLcrOn(31) == 1; }));
  // The view sends its data changes to its own page only: the host asks for a refresh.
  page.SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(page.Block(0).LcrButton(1).GetState(), 1);
  page.SendMessage(WMU_SEL_OUTPUT_CHANNEL, 2, 0);
  EXPECT_EQ(page.Position(), 5) << "MIX 3 in the bottom row";
  EXPECT_EQ(page.BlockChannel(1), 2);
  page.Destroy();
}

}  // namespace
