// The MIX to MATRIX page through the real store and simulation: the matrix taken from the
// selected output, the fader's byte by the matrix pairing, the pair layouts, the STEREO page
// and the keys that page over the ends.
#include <gtest/gtest.h>

#include "data/maps/setup_addresses.h"
#include "tests/screens/routing/routing_fixture.h"

namespace {

// Tests here act through window messages and then wait on the store or the control, because a
// change made on the page shows only after the simulation has answered it.
class MixToMatrixTest : public RoutingPageTest {
 protected:
  CFMixToMatrix* OpenStrips() { return OpenRouting<CFMixToMatrix>(1); }
  // Waits for the echo, so a page opened next reads the new selection from the store. The
  // assertion leaves only this helper, so after a failed wait the test body still runs on.
  void SelectOutput(int ch) {
    ASSERT_TRUE(WriteEchoed(
        CS_SELECTED_OUTPUT, [&] { store->SetConsoleSetupByte(CS_SELECTED_OUTPUT, ch, 0); },
        [&] { return store->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0) == ch; }));
  }
  // Moves the page as a dragged thumb would. Pages 0 to 3 hold twelve MIX columns each, and page 4
  // holds the STEREO columns.
  void Page(CFMixToMatrix& page, int n) {
    page.SendMessage(ui::WM_HSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, n), 0);
    Serve(10);
  }
};

TEST_F(MixToMatrixTest, TheMatrixComesFromTheSelectedOutput) {
  // A MIX names no matrix, so the page falls back to matrix 0.
  SelectOutput(4);   // MIX 5
  CFMixToMatrix* page = OpenStrips();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Matrix(), 0);
  // Leaving for another function makes the next opening take its matrix from the selection made in
  // between.
  Open(4, 0);
  SelectOutput(OUTPUT_MATRIX_FIRST + 6);
  page = OpenStrips();
  EXPECT_EQ(page->Matrix(), 6);
  EXPECT_EQ(page->Title().GetChannel(), 6);
  SaveImage(view, "mix_to_matrix.png");
}

TEST_F(MixToMatrixTest, FaderWritesTheOddMatrixOfAPairedMatrix) {
  PairOutput(OUTPUT_MATRIX_FIRST + 2, 1);   // MATRIX 3/4
  SelectOutput(OUTPUT_MATRIX_FIRST + 2);
  CFMixToMatrix* page = OpenStrips();
  ASSERT_NE(page, nullptr);
  // The first fader is MIX 1's. With MATRIX 3/4 paired its value goes to offset 3, the byte of
  // MATRIX 4, though MATRIX 3 is the selected one. Once the pair is dissolved the same fader
  // writes offset 2.
  page->SendMessage(WMU_FADER_CHANGED, M2M_FADER_ID, 70);
  ASSERT_TRUE(ServeUntil([&] { return Scene(SC_MATRIX_SEND + 3) == 70; }));
  EXPECT_TRUE(ServeUntil([&] { return page->Fader(0).GetValue() == 70; }));
  PairOutput(OUTPUT_MATRIX_FIRST + 2, 0);
  page->SendMessage(WMU_FADER_CHANGED, M2M_FADER_ID, 44);
  ASSERT_TRUE(ServeUntil([&] { return Scene(SC_MATRIX_SEND + 2) == 44; }));
  EXPECT_TRUE(ServeUntil([&] { return page->Fader(0).GetValue() == 44; }));
}

TEST_F(MixToMatrixTest, PairedOutputsShareButtonsAndWithAPairedMatrixOneFader) {
  PairOutput(0, 1);   // MIX 1/2
  CFMixToMatrix* page = OpenStrips();
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(Shown(page->ToMatrix(0)));
  EXPECT_FALSE(Shown(page->Point(0, 2)));
  EXPECT_EQ(Left(page->ToMatrix(1)), 52);
  EXPECT_EQ(Left(page->Point(1, 0)), 52);
  EXPECT_TRUE(Shown(page->Fader(0)));
  // Column 3 is the right half of the second column pair. That pair stays unpaired, so its button
  // keeps the normal place, 81, plus one pair pitch of 126.
  EXPECT_EQ(Left(page->ToMatrix(3)), 81 + 126);

  PairOutput(OUTPUT_MATRIX_FIRST, 1);   // MATRIX 1/2 as well
  // Pairing the outputs alone left both faders in place. With the matrix paired too, only the odd
  // column's fader remains and moves to the middle of the pair.
  EXPECT_FALSE(Shown(page->Fader(0)));
  EXPECT_EQ(Left(page->Fader(1)), 53);
  page->SendMessage(WMU_FADER_CHANGED, M2M_FADER_ID + 1, 61);
  // Each MIX has 24 send bytes, one for each matrix, so MIX 2 starts at 24 and its MATRIX 2 byte
  // is one further on.
  EXPECT_TRUE(ServeUntil([&] { return Scene(SC_MATRIX_SEND + 24 + 1) == 61; })) << "MIX 2 to MATRIX 2";

  PairOutput(0, 0);
  EXPECT_TRUE(Shown(page->ToMatrix(0)));
  EXPECT_EQ(Left(page->ToMatrix(1)), 81);
  EXPECT_EQ(Left(page->Fader(1)), 82);
}

TEST_F(MixToMatrixTest, StereoPageHasFourColumnsWithTheSidesButtonsInTheOddOnes) {
  CFMixToMatrix* page = OpenStrips();
  ASSERT_NE(page, nullptr);
  Page(*page, 4);
  EXPECT_EQ(page->FirstSource(), OUTPUT_STEREO_FIRST);
  EXPECT_STREQ(page->Number(0).GetText(), "ST A[L]");
  // STEREO A and B with two sides each fill columns 0 to 3, so the remaining columns must hide
  // their faders.
  for (int k = 4; k < M2M_COLUMNS; ++k) EXPECT_FALSE(Shown(page->Fader(k))) << k;
  EXPECT_FALSE(Shown(page->ToMatrix(0)));
  ASSERT_TRUE(Shown(page->ToMatrix(1)));
  SaveImage(view, "mix_to_matrix_stereo.png");
  page->SendMessage(WMU_CONTROL_CLICKED, M2M_TO_MATRIX_ID + 1, 1);   // 514
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(17745, 0) == 1; })) << "STEREO A's TO MATRIX";
  EXPECT_TRUE(ServeUntil([&] { return page->ToMatrix(1).GetState() == 1; }));
  // Each column has three point buttons, so the first button of column 1 has the base id plus 3.
  page->SendMessage(WMU_CONTROL_CLICKED, M2M_POINT_ID + 3 + 0, 1);   // 528: PRE FADER
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(2298, 0) == 1; })) << "STEREO A's PRE flag";
  // Both flags share one byte, so the write for STEREO A must leave the neighbouring bit alone.
  EXPECT_EQ(store->GetSceneBit(2298, 1), 0) << "STEREO B keeps its own";
  page->SendMessage(ui::WM_HSCROLL, 9, 0);
  EXPECT_EQ(page->Scroll().GetPos(), 4);
}

// The number and name labels stand where the layout of the shown scroll page puts them,
// whether the page scrolled there or opened there.
TEST_F(MixToMatrixTest, TheLabelsStandInTheLayoutOfTheShownPageOnEveryRoad) {
  // Works out the place of each label from its column. For column 3 the left edge is 19 + 126 + 69
  // = 214 on a MIX page and 19 + 126 + 64 = 209 on the STEREO page.
  auto expectLabels = [&](CFMixToMatrix& page, int scrollPage) {
    const bool stereo = scrollPage == M2M_STEREO_PAGE;
    for (int k = 0; k < (stereo ? M2M_STEREO_COLUMNS : M2M_COLUMNS); ++k) {
      const int left = 19 + 126 * (k / 2) + (k % 2 == 0 ? 0 : stereo ? 64 : 69);
      const int width = stereo ? 50 : 45;
      EXPECT_EQ(page.Number(k).GetWindowRect(), (ui::Rect{left, 58, left + width, 71})) << "number " << k;
      EXPECT_EQ(page.Name(k).GetWindowRect(), (ui::Rect{left, 258, left + width, 271})) << "name " << k;
    }
  };
  for (int target = 0; target <= M2M_STEREO_PAGE; ++target) {
    SCOPED_TRACE(target);
    CFMixToMatrix* page = OpenStrips();
    ASSERT_NE(page, nullptr);
    // Going to the mirrored page first means page 0 is reached from the STEREO layout and the
    // STEREO page from a MIX layout, so labels left standing in the old layout would show up.
    Page(*page, M2M_STEREO_PAGE - target);
    Page(*page, target);
    expectLabels(*page, target);
    Open(4, 0);
    page = OpenStrips();
    // The scroll page is remembered while another function is open, so this opening lays out the
    // target page directly, without a scroll.
    ASSERT_EQ(page->Scroll().GetPos(), target);
    expectLabels(*page, target);
    Open(4, 0);
  }
}

TEST_F(MixToMatrixTest, KeysPageOverTheEnds) {
  CFMixToMatrix* page = OpenStrips();
  ASSERT_NE(page, nullptr);
  Page(*page, 3);
  Focus(572);
  Key(kRight);
  EXPECT_EQ(page->Scroll().GetPos(), 4) << "from the last MIX to the STEREO page";

  Page(*page, 1);
  // Control 513 is the TO MATRIX button of column 0, here MIX 13. Going left pages back and lands
  // on column 11 of the page before, 513 + 11 = 524.
  Focus(513);
  Key(kLeft);
  EXPECT_EQ(page->Scroll().GetPos(), 0);
  EXPECT_EQ(Focused(), 524u) << "MIX 12's TO MATRIX";

  Focus(568);
  Key(kDown, true);
  EXPECT_EQ(Focused(), 590u);
  Key(kUp);
  EXPECT_EQ(Focused(), 594u);

  Select(*page, 200);
  EXPECT_EQ(page->Scroll().GetPos(), 0) << "no such channel";
}

}  // namespace
