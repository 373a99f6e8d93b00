// Function 14 and its MATRIX / ST ROUTING page through the real store and simulation: the
// tabs, the column layouts, the pair layout of the send blocks, the knob's two forms, console
// writes outside the grid, the follow of the selected output and the keys at the grid's edges.
#include <gtest/gtest.h>

#include <string>

#include "data/maps/setup_addresses.h"
#include "screens/processing/ch_to_mix/lcr_page.h"
#include "screens/page/page_tab.h"
#include "tests/screens/routing/routing_fixture.h"

namespace {

class MatrixStRoutingTest : public RoutingPageTest {
 protected:
  CFMatrixStRouting* OpenGrid() { return OpenRouting<CFMatrixStRouting>(0); }
  void Thumb(CFMatrixStRouting& page, int h) {
    page.SendMessage(ui::WM_HSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, h), 0);
    Serve(10);
  }
  static std::string Text(CCLabel& l) { return l.GetText(); }
  static int ColumnLeftOf(int c) { return CFMatrixStRouting::ColumnLeft(c); }
};

TEST_F(MatrixStRoutingTest, FunctionFourteenOpensItsFourTabsOnTheRememberedOne) {
  Open(FUNCTION_ROUTING, 2);
  EXPECT_EQ(store->GetConsoleSetupByte(78, 0), 2);
  ASSERT_NE(CurrentPage<CFSubIn>(), nullptr);
  const char* captions[] = {"MATRIX / ST ROUTING", "MIX to MATRIX", "SUB IN", "LCR"};
  for (int t = 0; t < 4; ++t) EXPECT_STREQ(view.PageTab().Caption(t), captions[t]) << t;
  Open(FUNCTION_ROUTING, 3);
  ASSERT_NE(CurrentPage<CFLcr>(), nullptr);
  EXPECT_FALSE(CurrentPage<CFLcr>()->IsInputSide());
  ASSERT_NE(OpenGrid(), nullptr);
}

TEST_F(MatrixStRoutingTest, ColumnLayoutsOfTheMixAndStereoPositions) {
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->ColumnHeader(0).ChannelLabel(0)), " 1");
  // The knob area's dark grey and the black header strips, read back as drawn.
  const ui::Bitmap shot = page->Grab();
  EXPECT_EQ(shot.GetPixel(ColumnLeftOf(1) - 8, 4), 0x393939u);
  EXPECT_EQ(shot.GetPixel(3, 4), 0x000000u);
  SaveImage(view, "matrix_st_mix.png");
  Thumb(*page, 21);
  EXPECT_EQ(page->FirstColumnChannel(), 42);
  EXPECT_EQ(Text(page->ColumnHeader(0).ChannelLabel(0)), "43");
  EXPECT_EQ(Text(page->ColumnHeader(2).ChannelLabel(1)), "48");

  Thumb(*page, 22);
  EXPECT_EQ(page->FirstColumnChannel(), OUTPUT_STEREO_FIRST);
  const char* sides[] = {"ST A[L]", "ST A[R]", "ST B[L]", "ST B[R]"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(Text(page->ColumnHeader(c / 2).ChannelLabel(c % 2)), sides[c]) << c;
  for (int c = 0; c < MSR_COLUMNS; ++c) EXPECT_FALSE(Shown(page->StereoBlock(c).Knob())) << c;
  for (int c = 4; c < MSR_COLUMNS; ++c) {
    EXPECT_FALSE(Shown(page->Knob(c, 0, 0))) << c;
    EXPECT_FALSE(Shown(page->SendBlock(c).On())) << c;
  }
  EXPECT_FALSE(Shown(page->ColumnHeader(2).ChannelLabel(0)));
  // STEREO A and B count as paired: one send block each, centred.
  EXPECT_EQ(Left(page->SendBlock(0).On()), 127 + 10);
  EXPECT_FALSE(Shown(page->SendBlock(1).On()));
  EXPECT_EQ(Left(page->SendBlock(2).On()), 127 + 235 + 10);
  SaveImage(view, "matrix_st_stereo.png");

  page->SendMessage(ui::WM_HSCROLL, ui::SB_PAGEUP, 0);
  EXPECT_EQ(page->HScroll().GetPos(), 21) << "a page back from the STEREO columns";
  page->SendMessage(ui::WM_HSCROLL, 9, 0);
  EXPECT_EQ(page->HScroll().GetPos(), 21) << "a code no bar sends";
}

TEST_F(MatrixStRoutingTest, PairedColumnsShowOneCentredSendBlockAlsoAfterTheStereoColumns) {
  PairOutput(2, 1);   // MIX 3/4: column pair 1
  PairOutput(4, 1);   // MIX 5/6: column pair 2
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  auto centred = [&](int p) {
    EXPECT_EQ(Left(page->SendBlock(2 * p).On()), 127 + 235 * p + 10) << p;
    EXPECT_FALSE(Shown(page->SendBlock(2 * p + 1).On())) << p;
  };
  centred(1);
  centred(2);
  EXPECT_TRUE(Shown(page->SendBlock(1).On()));
  EXPECT_EQ(Left(page->SendBlock(0).On()), 69 + 10);

  // Left at the STEREO columns, the grid comes back with its pairs laid out again.
  Thumb(*page, 22);
  Open(4, 0);
  page = OpenGrid();
  ASSERT_EQ(page->FirstColumnChannel(), OUTPUT_STEREO_FIRST);
  Thumb(*page, 0);
  centred(1);
  centred(2);
  for (int c = 0; c < MSR_COLUMNS; ++c) EXPECT_TRUE(Shown(page->Knob(c, 2, 1))) << c;
}

// Scrolled to the STEREO columns, the send blocks that moved there show what lies behind
// their new place at the corners of their buttons, as on the page reopened there.
TEST_F(MatrixStRoutingTest, ScrolledToTheEndThePageLooksAsReopenedThere) {
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  Thumb(*page, MSR_HPOS_MAX);
  page->UpdateWindow();
  const ui::Bitmap scrolled = page->Grab();
  Open(FUNCTION_UTILITY, 0);
  page = OpenGrid();
  ASSERT_EQ(page->FirstColumnChannel(), OUTPUT_STEREO_FIRST);
  page->UpdateWindow();
  EXPECT_EQ(PixelsApart(scrolled, page->Grab()), 0);
}

TEST_F(MatrixStRoutingTest, PairedMatrixRowHasPanKnobsOnTheLeft) {
  PairOutput(OUTPUT_MATRIX_FIRST, 1);   // MATRIX 1/2
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  Notify(*page, WMU_VALUE_CHANGED, MSR_KNOB_ID, 30);   // MIX 1 into MATRIX 1/2
  ASSERT_TRUE(ServeUntil([&] { return page->Knob(0, 0, 0).GetValue() == 30; }));
  EXPECT_EQ(Scene(SC_MATRIX_SEND), PanByte(30));
  for (int c = 0; c < MSR_COLUMNS; ++c) {
    SceneByte(SC_MATRIX_SEND + 24 * c, PanByte(c == 1 ? 126 : 63));
    EXPECT_EQ(page->Knob(c, 0, 0).GetMax(), 126) << c;
    EXPECT_EQ(page->KnobForm(c, 0), 1) << c;
  }
  EXPECT_EQ(Text(page->Knob(1, 0, 0).NameLabel()), "R63");
  EXPECT_EQ(Text(page->Knob(2, 0, 0).NameLabel()), " C ");
  SceneByte(SC_MATRIX_SEND + 24 * 3, PanByte(0));
  EXPECT_EQ(Text(page->Knob(3, 0, 0).NameLabel()), "L63");

  Notify(*page, WMU_VALUE_CHANGED, MSR_KNOB_ID + 1, 99);   // MIX 1 into MATRIX 2: the level
  ASSERT_TRUE(ServeUntil([&] { return page->Knob(0, 0, 1).GetValue() == 99; }));
  EXPECT_EQ(Scene(SC_MATRIX_SEND + 1), 99);
  EXPECT_EQ(page->Knob(0, 0, 1).GetMax(), 127);
  EXPECT_EQ(page->KnobForm(0, 0), 1);
  // The byte decides: a pan form on the unpaired MATRIX 3 shows as a pan as well.
  store->m_abyScene[SC_MATRIX_SEND + 2] = static_cast<uint8_t>(PanByte(40));
  page->SendMessage(WMU_AREA_SCENE, SC_MATRIX_SEND + 2, 1);
  EXPECT_EQ(page->KnobForm(0, 2), 1);
  EXPECT_EQ(page->Knob(0, 1, 0).GetValue(), 40);
}

TEST_F(MatrixStRoutingTest, ConsoleWritesOutsideTheGridChangeNothing) {
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  SceneByte(SC_MATRIX_SEND + 10, 77);            // MIX 1 to MATRIX 11: a row not shown
  SceneByte(SC_MATRIX_SEND + 24 * 20 + 1, 66);   // MIX 21: a column not shown
  for (int c = 0; c < MSR_COLUMNS; ++c)
    for (int j = 0; j < 6; ++j) {
      const int v = page->Knob(c, j / 2, j % 2).GetValue();
      EXPECT_TRUE(v != 77 && v != 66) << c << " " << j;
    }
  SceneByte(SC_MATRIX_SEND + 24 * 5 + 5, 55);   // MIX 6 to MATRIX 6
  EXPECT_EQ(page->Knob(5, 2, 1).GetValue(), 55);
}

TEST_F(MatrixStRoutingTest, OutOfRangeMemoryAndSelectionsAreClampedOrIgnored) {
  CFMatrixStRouting::Memory().h = 40;
  CFMatrixStRouting::Memory().v = 12;
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FirstColumnChannel(), OUTPUT_STEREO_FIRST);
  EXPECT_EQ(page->FirstMatrix(), 18);
  Select(*page, 76);
  Select(*page, 200);
  EXPECT_EQ(page->HScroll().GetPos(), 22);
  EXPECT_EQ(page->VScroll().GetPos(), 9);
}

TEST_F(MatrixStRoutingTest, SelectedOutputScrollsTheGridAndCarriesTheFocus) {
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  struct Step {
    int channel, position;
  };
  for (const Step& s : {Step{46, 21}, Step{2, 1}, Step{73, 22}, Step{44, 21}, Step{3, 1}}) {
    Select(*page, s.channel);
    EXPECT_EQ(page->HScroll().GetPos(), s.position) << s.channel;
  }
  // A row header's focus follows the selected matrix to its pair's row.
  Focus(MSR_ROW_HEADER_ID);
  Select(*page, OUTPUT_MATRIX_FIRST + 8);   // MATRIX 9: pair 4 becomes the last row
  EXPECT_EQ(page->VScroll().GetPos(), 2);
  EXPECT_EQ(Focused(), MSR_ROW_HEADER_ID + 2);
  Select(*page, OUTPUT_MATRIX_FIRST + 4);   // MATRIX 5 on the first row
  EXPECT_EQ(Focused(), MSR_ROW_HEADER_ID);
}

TEST_F(MatrixStRoutingTest, KeysAtTheGridsEdges) {
  CFMatrixStRouting* page = OpenGrid();
  ASSERT_NE(page, nullptr);
  Thumb(*page, 21);
  Focus(1575);   // knob (5, 2, 1)
  Key(kRight);
  EXPECT_EQ(page->HScroll().GetPos(), 22);
  EXPECT_EQ(Focused(), 1544u);

  Focus(MSR_SEND_ID);
  Key(kLeft);
  EXPECT_EQ(page->HScroll().GetPos(), 21);
  EXPECT_EQ(Focused(), 1596u);
  PairOutput(46, 1);
  Thumb(*page, 22);
  Focus(MSR_SEND_ID);
  Key(kLeft);
  EXPECT_EQ(Focused(), 1592u) << "MIX 47/48 paired: column 5's block is hidden";
  PairOutput(46, 0);

  Thumb(*page, 0);
  PairOutput(2, 1);   // MIX 3/4
  Focus(1610);        // PRE/POST of column 3
  Key(kUp, true);
  EXPECT_EQ(Focused(), 1556u);

  PairOutput(0, 1);   // MIX 1/2
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 9), 0);
  Focus(1551);   // knob (1, 2, 1)
  Key(kDown);
  EXPECT_EQ(Focused(), 1576u) << "column 1's send block is hidden";

  // Down from the bottom row scrolls while it can, the focus staying in row 2.
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 3), 0);
  Focus(1544);
  Key(kDown);
  EXPECT_EQ(page->VScroll().GetPos(), 4);
  EXPECT_EQ(Focused(), 1544u);
}

}  // namespace
