// The decibel scales drawn into the GEQ art: each label stands apart from its neighbours, at
// least one blank row between them, so no two run into each other.
#include <gtest/gtest.h>

#include "platform/ui/bitmap.h"
#include "tests/controls/skin_fixture.h"

namespace {

// The bands of rows holding a pixel other than the background within columns [0, right).
int LabelRows(const ui::Bitmap& art, int right) {
  const ui::COLORREF back = art.GetPixel(0, 0);
  int runs = 0;
  bool inRun = false;
  for (int y = 0; y < art.Height(); ++y) {
    bool text = false;
    for (int x = 0; x < right && !text; ++x) text = art.GetPixel(x, y) != back;
    if (text && !inRun) ++runs;
    inRun = text;
  }
  return runs;
}

class ScaleArtTest : public SkinTest {};

// Rows: the bitmap, the columns of its labels (left of the graph's grid), the labels drawn.
TEST_F(ScaleArtTest, EveryLabelOfTheGeqScalesStandsApart) {
  struct Case {
    int id;
    int right;
    int labels;
  };
  const Case cases[] = {
      {236, 30, 4},    // GEQ PARAMETER graph: +18, +6, -6, -18
      {671, 30, 3},    // the same in the cut range: -12, -24, -36
      {235, 16, 7},    // the band faders' ±15 dB scale
      {471, 16, 5},    // ±12 dB
      {472, 16, 5},    // ±6 dB
      {473, 16, 5},    // 0 .. -24 dB
  };
  for (const Case& c : cases) {
    const ui::Bitmap art = ui::Bitmap::FromResource(c.id);
    ASSERT_FALSE(art.IsNull()) << c.id;
    EXPECT_EQ(LabelRows(art, c.right), c.labels) << "bitmap " << c.id;
  }
}

}  // namespace
