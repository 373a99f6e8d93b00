// Masked drawing: the image shows through the mask's white pixels and keeps its own pixels.
#include "controls/base/masked_bitmap.h"

#include <gtest/gtest.h>

#include "tests/controls/skin_fixture.h"

namespace {

// Small bitmaps are drawn through a mask and single pixels are read back to see which colour won.
// DrawMaskedBitmap copies the image where the mask is white, and PaintThroughMask lays a flat
// colour where the mask is black, so the two read a mask in opposite senses.
constexpr ui::COLORREF kImage = 0x0000FF;
constexpr ui::COLORREF kDest = 0xFF0000;

class MaskedBitmapTest : public SkinTest {};

TEST_F(MaskedBitmapTest, ImageShowsWhereTheMaskIsWhiteAndStaysIntact) {
  ui::Bitmap image = ui::Bitmap::Colour(4, 2);
  image.Fill(kImage);
  ui::Bitmap mask = ui::Bitmap::Monochrome(4, 2);   // black
  ui::Bitmap overlay = ui::Bitmap::Monochrome(4, 2);
  overlay.Fill(ui::kWhite);
  for (int y = 0; y < 2; ++y) {
    mask.SetPixel(0, y, ui::kWhite);
    mask.SetPixel(1, y, ui::kWhite);
  }
  overlay.SetPixel(1, 0, ui::kBlack);
  // One pass without an overlay and one with it. The image is drawn at (1, 1), so the overlay's
  // black pixel (1, 0) shows up at (2, 1) of the destination, and the other pixels must not change
  // between passes.
  const ui::Bitmap* overlays[] = {nullptr, &overlay};
  for (const ui::Bitmap* over : overlays) {
    ui::Bitmap dest = ui::Bitmap::Colour(6, 3);
    dest.Fill(kDest);
    ui::DC dc(dest);
    DrawMaskedBitmap(1, 1, 4, 2, dc, image, mask, over);
    EXPECT_EQ(dest.GetPixel(1, 1), kImage);
    EXPECT_EQ(dest.GetPixel(2, 1), over ? ui::kBlack : kImage);
    EXPECT_EQ(dest.GetPixel(2, 2), kImage);
    EXPECT_EQ(dest.GetPixel(3, 1), kDest);
    EXPECT_EQ(dest.GetPixel(0, 0), kDest);
    EXPECT_EQ(image.GetPixel(2, 0), kImage);   // the caller's face is not cut
    EXPECT_EQ(image.GetPixel(3, 1), kImage);
  }
}

TEST_F(MaskedBitmapTest, ColourPaintsThroughTheBlackOfTheMask) {
  const ui::Bitmap& mask = IndicatorMaskBitmap();
  ASSERT_EQ(mask.GetSize(), (ui::Size{60, 60}));
  ui::Bitmap dest = ui::Bitmap::Colour(60, 60);
  dest.Fill(kDest);
  ui::DC dc(dest);
  PaintThroughMask(dc, 0, 0, 60, 60, mask, 0x00FF00);
  EXPECT_EQ(dest.GetPixel(30, 30), 0x00FF00u);   // inside the indicator window
  EXPECT_EQ(dest.GetPixel(1, 1), kDest);
}

}  // namespace
