// The effect picture: its three display modes and its table, and every picture as PNG.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/graphs/effect_graph.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::COLORREF kRed = 0x0000FF;

class EffectGraphTest : public SkinTest {
 protected:
  // Unlike a forced repaint, this paints just what is already invalid. A count taken after
  // SetDisplayMode therefore also shows that the mode change invalidated the picture.
  static int Count(CCEffectGraph& g, ui::COLORREF colour) {
    g.UpdateWindow();
    const ui::Bitmap& s = g.Surface();
    int n = 0;
    for (int y = 0; y < s.Height(); ++y)
      for (int x = 0; x < s.Width(); ++x) n += s.GetPixel(x, y) == colour;
    return n;
  }
};

TEST_F(EffectGraphTest, EveryTypeHasAPictureAndOnlyTwelveAndThirteenShare) {
  std::set<int> ids(EffectPictureTable.begin(), EffectPictureTable.end());
  // The set drops duplicates, so a size of one less than the table means exactly one id is used
  // twice. The next check names the pair.
  EXPECT_EQ(ids.size(), EFFECT_TYPE_COUNT - 1u);
  EXPECT_EQ(EffectPictureTable[12], EffectPictureTable[13]);
  for (int id : ids) EXPECT_FALSE(ui::Bitmap::FromResource(id).IsNull()) << id;
}

TEST_F(EffectGraphTest, NotAvailableDimsAndOnlyModeOneWritesTheNotice) {
  CCEffectGraph g;
  g.Create({0, 0}, &page_, 3, false, 900);
  EXPECT_EQ(Count(g, kRed), 0);
  // The picture may hold the back colour itself, so the dimmed count is compared with this
  // baseline instead of with 0.
  const int plainBack = Count(g, EFFECT_BACK_COLOUR);

  g.SetDisplayMode(EFFECT_NOT_AVAILABLE);
  EXPECT_EQ(Count(g, kRed), 0);
  EXPECT_GT(Count(g, EFFECT_BACK_COLOUR), plainBack + 1000);   // half the picture shows the back

  g.SetDisplayMode(EFFECT_NOT_AVAILABLE_TEXT);
  EXPECT_GT(Count(g, kRed), 50);
}

TEST_F(EffectGraphTest, ClickableTakesTheFocusOthersOnlyClick) {
  for (bool clickable : {true, false}) {
    page_.notices.clear();
    CCEffectGraph g;
    // Type 99 is out of range and must be taken as the last type.
    g.Create({0, 0}, &page_, 99, clickable, 901);
    EXPECT_EQ(g.Type(), EFFECT_TYPE_COUNT - 1);
    g.WindowProc(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, At(3, 3));
    g.WindowProc(ui::WM_RBUTTONUP, 0, At(3, 3));
    EXPECT_EQ(g.IsFocused(), clickable);
    EXPECT_EQ(page_.Of(WMU_GRAPH_CLICKED).size(), 1u);
  }
}

TEST_F(EffectGraphTest, RendersEveryPicture) {
  RecordingWindow sheet;
  sheet.Create(nullptr, {0, 0, 8 * 125, 6 * 77}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  CCEffectGraph graphs[EFFECT_TYPE_COUNT + 2];
  // Eight pictures to a row, in cells of 125 by 77: type 10 lands at x = 2 + 2 * 125 = 252 and y =
  // 2 + 77 = 79.
  for (int t = 0; t < EFFECT_TYPE_COUNT; ++t) graphs[t].Create({2 + t % 8 * 125, 2 + t / 8 * 77}, &sheet, t, false, 0);
  // The two dimmed samples go in the sixth row, which the plain pictures leave free as long as
  // there are no more than 40 types.
  graphs[EFFECT_TYPE_COUNT].Create({2, 2 + 5 * 77}, &sheet, 31, false, 0)->SetDisplayMode(EFFECT_NOT_AVAILABLE_TEXT);
  graphs[EFFECT_TYPE_COUNT + 1].Create({127, 2 + 5 * 77}, &sheet, 31, false, 0)->SetDisplayMode(EFFECT_NOT_AVAILABLE);
  const std::string dir = VX4E_TEST_OUTPUT_DIR;
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(sheet.Grab().SavePng(dir + "/effect_pictures.png"));
}

}  // namespace
