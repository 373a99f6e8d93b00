/*
 * Checks pixel by pixel what a drawing context puts into a bitmap, and how bitmaps load, copy and
 * save. The usual path is to make a small bitmap, wrap a DC round it, select pen, brush or
 * colours, draw, and read pixels back from the bitmap itself, because the DC draws straight into
 * it. A new colour bitmap is expected to be black, so kBlack in an expectation often means that
 * nothing was drawn there. The glyph helpers supply one shared monochrome picture and the rule
 * that tells its ink from its background.
 */
#include "platform/ui/dc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/ui/application.h"

namespace {

using namespace ui;

class DcTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::EnsureForTesting(); }
};

// A small monochrome glyph: an "L" of 0 bits on a 1 background, as the bitmap fonts store it.
Bitmap GlyphL() {
  Bitmap glyph = Bitmap::Monochrome(4, 5);
  // The fill sets the 1 bits of the background first; the two loops then clear column 0 and row 4.
  // They share the corner (0, 4), so 8 of the 20 pixels end up black.
  glyph.Fill(kWhite);
  for (int y = 0; y < 5; ++y) glyph.SetPixel(0, y, kBlack);
  for (int x = 0; x < 4; ++x) glyph.SetPixel(x, 4, kBlack);
  return glyph;
}
// Mirrors the shape drawn by GlyphL and must change with it. It does no range check: any point in
// column 0 or row 4 counts, even outside the 4 by 5 glyph, so callers test the bounds first.
bool IsGlyphPixel(int x, int y) { return x == 0 || y == 4; }

TEST_F(DcTest, LinesLeaveOutTheirEndPoint) {
  struct Case {
    Point from, to;
    std::vector<Point> drawn;
  };
  // One horizontal, one upward, one diagonal and one empty line. The upward case shows that it is
  // the end point that stays out, not the larger coordinate: from (2, 4) to (2, 1) row 4 is drawn
  // and row 1 is not.
  const Case cases[] = {
      {{1, 1}, {4, 1}, {{1, 1}, {2, 1}, {3, 1}}},
      {{2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
      {{0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}}},
      {{3, 3}, {3, 3}, {}},
  };
  for (const Case& c : cases) {
    Bitmap bitmap = Bitmap::Colour(6, 6);
    DC dc(bitmap);
    dc.SelectPen(Pen::Solid(kWhite));
    dc.MoveTo(c.from);
    dc.LineTo(c.to);
    int white = 0;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) white += bitmap.GetPixel(x, y) == kWhite;
    // The count and the loop below work together: if the number of white pixels is right and each
    // listed point is white, no other pixel can have been touched.
    EXPECT_EQ(white, static_cast<int>(c.drawn.size())) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
    for (Point p : c.drawn) EXPECT_EQ(bitmap.GetPixel(p.x, p.y), kWhite);
    // The position moves to the end point although that pixel was not drawn, so a following LineTo
    // starts there and joined lines have no gap.
    EXPECT_EQ(dc.CurrentPosition(), c.to);
  }
}

TEST_F(DcTest, TwoPixelPenThickensAcrossTheLine) {
  Bitmap bitmap = Bitmap::Colour(8, 8);
  DC dc(bitmap);
  dc.SelectPen(Pen::Solid(kWhite, 2));
  dc.MoveTo(1, 2);
  dc.LineTo(5, 2);
  // The second pixel of the width goes below a horizontal line: a line on row 2 covers rows 2 and
  // 3, while row 1 stays black. The width adds no cap either, so column 5 is still left out.
  for (int x = 1; x < 5; ++x) {
    EXPECT_EQ(bitmap.GetPixel(x, 2), kWhite);
    EXPECT_EQ(bitmap.GetPixel(x, 3), kWhite);
  }
  EXPECT_EQ(bitmap.GetPixel(5, 2), kBlack);
  EXPECT_EQ(bitmap.GetPixel(1, 1), kBlack);
}

TEST_F(DcTest, RectangleFramesWithThePenAndFillsWithTheBrushInsideRightAndBottom) {
  Bitmap bitmap = Bitmap::Colour(8, 8);
  DC dc(bitmap);
  const COLORREF pen = RGB(200, 0, 0);
  const COLORREF fill = RGB(0, 0, 200);
  dc.SelectPen(Pen::Solid(pen));
  dc.SelectBrush(Brush::Solid(fill));
  // The numbers are left, top, right and bottom, with right and bottom exclusive. The frame
  // therefore runs over columns 1 to 5 and rows 1 to 4, and the brush gets columns 2 to 4 of rows
  // 2 and 3.
  dc.Rectangle({1, 1, 6, 5});
  EXPECT_EQ(bitmap.GetPixel(1, 1), pen);
  EXPECT_EQ(bitmap.GetPixel(5, 4), pen);   // last column and row inside the rectangle
  EXPECT_EQ(bitmap.GetPixel(3, 2), fill);
  EXPECT_EQ(bitmap.GetPixel(6, 2), kBlack);
  EXPECT_EQ(bitmap.GetPixel(3, 5), kBlack);
}

TEST_F(DcTest, PolygonFillsAndClosesItsOutline) {
  Bitmap bitmap = Bitmap::Colour(10, 10);
  DC dc(bitmap);
  dc.SelectPen(Pen::Solid(kWhite));
  dc.SelectBrush(Brush::Solid(RGB(0, 128, 0)));
  // The last edge, from (1, 8) up to (1, 1), is not in the list of points. The context has to add
  // it, and the pixel at (1, 4) is there to prove it.
  dc.Polygon({{1, 1}, {8, 1}, {8, 8}, {1, 8}});
  EXPECT_EQ(bitmap.GetPixel(4, 4), RGB(0, 128, 0));
  EXPECT_EQ(bitmap.GetPixel(1, 4), kWhite);   // the closing edge back to the first point
  EXPECT_EQ(bitmap.GetPixel(8, 4), kWhite);
  EXPECT_EQ(bitmap.GetPixel(9, 9), kBlack);

  Bitmap open = Bitmap::Colour(10, 10);
  DC lines(open);
  lines.SelectPen(Pen::Solid(kWhite));
  // The same first three corners without closing: the downward edge ends at (8, 8), so (8, 7) is
  // its last white pixel.
  lines.Polyline({{1, 1}, {8, 1}, {8, 8}});
  EXPECT_EQ(open.GetPixel(8, 7), kWhite);
  EXPECT_EQ(open.GetPixel(8, 8), kBlack);   // the last end point stays out
  EXPECT_EQ(open.GetPixel(1, 4), kBlack);   // and nothing closes it
}

TEST_F(DcTest, ClippingKeepsDrawingInside) {
  Bitmap bitmap = Bitmap::Colour(10, 10);
  DC dc(bitmap);
  // Columns and rows 2 to 4 remain open. The fill covers more than that, the line on row 8 lies
  // wholly outside, and the blit starts at (5, 5), exactly on the exclusive corner, so an
  // off-by-one in the clip would show.
  dc.SetClipRect({2, 2, 5, 5});
  dc.FillSolidRect({0, 0, 10, 10}, kWhite);
  dc.SelectPen(Pen::Solid(kWhite));
  dc.MoveTo(0, 8);
  dc.LineTo(9, 8);
  Bitmap source = Bitmap::Colour(10, 10);
  source.Fill(kWhite);
  dc.BitBlt(5, 5, 5, 5, source, 0, 0, SRCCOPY);
  int white = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) white += bitmap.GetPixel(x, y) == kWhite;
  // The 3 by 3 clip area and nothing else.
  EXPECT_EQ(white, 9);
  EXPECT_EQ(dc.ClipBox(), (Rect{2, 2, 5, 5}));
  dc.ResetClip();
  dc.FillSolidRect({8, 8, 9, 9}, kWhite);
  EXPECT_EQ(bitmap.GetPixel(8, 8), kWhite);
}

TEST_F(DcTest, EachRasterOperationCombinesSourceAndDestination) {
  const COLORREF source = RGB(0xF0, 0xCC, 0xAA);
  const COLORREF dest = RGB(0x3C, 0x0F, 0x55);
  struct Case {
    RasterOp rop;
    COLORREF expected;
  };
  // The operations work bit by bit on each channel. For red, 0xF0 and 0x3C give 0x30 with AND,
  // 0xFC with OR and 0xCC with XOR. DSTINVERT ignores the source: 0x3C becomes 0xC3.
  const Case cases[] = {
      {SRCCOPY, source},
      {SRCAND, RGB(0x30, 0x0C, 0x00)},
      {SRCPAINT, RGB(0xFC, 0xCF, 0xFF)},
      {SRCINVERT, RGB(0xCC, 0xC3, 0xFF)},
      {NOTSRCCOPY, RGB(0x0F, 0x33, 0x55)},
      {DSTINVERT, RGB(0xC3, 0xF0, 0xAA)},
  };
  Bitmap from = Bitmap::Colour(2, 2);
  from.Fill(source);
  for (const Case& c : cases) {
    Bitmap to = Bitmap::Colour(3, 3);
    to.Fill(dest);
    DC dc(to);
    // Landing at (1, 1) in a 3 by 3 bitmap, the 2 by 2 source reaches the far corner (2, 2) and
    // leaves row 0 and column 0 as they were.
    EXPECT_TRUE(dc.BitBlt(1, 1, 2, 2, from, 0, 0, c.rop));
    EXPECT_EQ(to.GetPixel(1, 1), c.expected) << std::hex << c.rop;
    EXPECT_EQ(to.GetPixel(2, 2), c.expected) << std::hex << c.rop;
    EXPECT_EQ(to.GetPixel(0, 0), dest) << std::hex << c.rop;
  }
}

TEST_F(DcTest, PatternOperationsUseTheSelectedBrush) {
  Bitmap to = Bitmap::Colour(2, 2);
  to.Fill(RGB(0x0F, 0x0F, 0x0F));
  DC dc(to);
  dc.SelectBrush(Brush::Solid(RGB(0xFF, 0x00, 0xF0)));
  // The brush takes the place of the source: PATINVERT on the first pixel gives 0x0F ^ 0xFF = 0xF0
  // in red, 0x0F ^ 0x00 = 0x0F in green and 0x0F ^ 0xF0 = 0xFF in blue.
  EXPECT_TRUE(dc.PatBlt(0, 0, 1, 1, PATINVERT));
  EXPECT_TRUE(dc.PatBlt(1, 0, 1, 1, PATCOPY));
  EXPECT_EQ(to.GetPixel(0, 0), RGB(0xF0, 0x0F, 0xFF));
  EXPECT_EQ(to.GetPixel(1, 0), RGB(0xFF, 0x00, 0xF0));
  EXPECT_FALSE(dc.PatBlt(0, 0, 1, 1, SRCCOPY));   // needs a source
}

TEST_F(DcTest, SrcAndOfAMonochromeGlyphLeavesTheBackgroundUntouched) {
  // Background with a different colour in every pixel, so that any change shows.
  Bitmap page = Bitmap::Colour(6, 7);
  // The largest values are 40 * 5 + 10 = 210 and 30 * 6 + 20 = 200, so no channel wraps and the
  // colours stay distinct.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 6; ++x) page.SetPixel(x, y, RGB(40 * x + 10, 30 * y + 20, 200));
  // Has to be a copy with pixels of its own: the page is drawn on below, and this is what it is
  // compared with.
  const Bitmap before = page;
  Bitmap glyph = GlyphL();
  DC glyphDc(glyph);
  DC dc(page);
  dc.SetTextColor(kBlack);
  dc.SetBkColor(kWhite);
  // On the way into a colour bitmap the glyph's 0 bits become the text colour and its 1 bits the
  // background colour. AND with black gives black, and AND with white keeps the page, so only the
  // ink changes.
  ASSERT_TRUE(dc.BitBlt(1, 1, 4, 5, glyphDc, 0, 0, SRCAND));
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 6; ++x) {
      // The bounds come before IsGlyphPixel, which would also accept points outside the glyph.
      // Page pixel (1, 3), for example, is glyph pixel (0, 2) and so ink.
      const bool inGlyph = x >= 1 && x < 5 && y >= 1 && y < 6 && IsGlyphPixel(x - 1, y - 1);
      EXPECT_EQ(page.GetPixel(x, y), inGlyph ? kBlack : before.GetPixel(x, y)) << x << "," << y;
    }
  }

  // The second half of drawing a coloured glyph: SRCPAINT with the glyph's 0 bits in the text
  // colour over a black background colour.
  const COLORREF ink = RGB(255, 200, 0);
  dc.SetTextColor(ink);
  dc.SetBkColor(kBlack);
  // Relies on the SRCAND pass above: the ink pixels are black by now, so OR gives exactly the ink
  // colour, while OR with the black background keeps the page. Page pixel (3, 2) is glyph pixel
  // (2, 1), a background bit.
  ASSERT_TRUE(dc.BitBlt(1, 1, 4, 5, glyphDc, 0, 0, SRCPAINT));
  EXPECT_EQ(page.GetPixel(1, 1), ink);
  EXPECT_EQ(page.GetPixel(3, 2), before.GetPixel(3, 2));
}

TEST_F(DcTest, MonochromeSourceTakesTextAndBackgroundColours) {
  Bitmap glyph = GlyphL();
  Bitmap out = Bitmap::Colour(4, 5);
  DC dc(out);
  dc.SetTextColor(RGB(255, 0, 0));
  dc.SetBkColor(RGB(0, 0, 255));
  dc.DrawBitmap(glyph, 0, 0);
  EXPECT_EQ(out.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(out.GetPixel(2, 1), RGB(0, 0, 255));
}

TEST_F(DcTest, ColourIntoMonochromeMarksTheSourceBackgroundColour) {
  const COLORREF key = RGB(255, 0, 255);
  Bitmap art = Bitmap::Colour(3, 1);
  art.SetPixel(0, 0, key);
  art.SetPixel(1, 0, RGB(250, 250, 250));   // bright but not the key: 0
  art.SetPixel(2, 0, key);
  DC artDc(art);
  // The background colour of the source context, not of the target, decides which pixels become 1.
  // The match is exact, so each other colour becomes 0 however bright it is.
  artDc.SetBkColor(key);
  DC maskDc;
  Bitmap mask = maskDc.CreateCompatibleBitmap(3, 1);
  EXPECT_FALSE(mask.IsMonochrome());   // a context without a bitmap makes colour bitmaps
  mask = Bitmap::Monochrome(3, 1);
  // The context gets the address of the bitmap and draws into it in place, which is why the
  // results can be read from mask. From here on compatible bitmaps are monochrome as well.
  maskDc.SelectBitmap(&mask);
  EXPECT_TRUE(maskDc.CreateCompatibleBitmap(1, 1).IsMonochrome());
  maskDc.BitBlt(0, 0, 3, 1, artDc, 0, 0, SRCCOPY);
  EXPECT_EQ(mask.GetPixel(0, 0), kWhite);
  EXPECT_EQ(mask.GetPixel(1, 0), kBlack);
  EXPECT_EQ(mask.GetPixel(2, 0), kWhite);
}

TEST_F(DcTest, BlitsAreClippedToBothBitmapsAndMayOverlapThemselves) {
  Bitmap bitmap = Bitmap::Colour(4, 1);
  for (int x = 0; x < 4; ++x) bitmap.SetPixel(x, 0, RGB(x * 10, 0, 0));
  DC dc(bitmap);
  // Source and target are the same row, shifted by one. The result must be as if the source had
  // been read before anything was written: 0, 0, 10, 20. Copying from left to right in place would
  // smear the first pixel over the whole row.
  EXPECT_TRUE(dc.BitBlt(1, 0, 4, 1, dc, 0, 0, SRCCOPY));   // runs past the right edge
  EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(1, 0), RGB(0, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(2, 0), RGB(10, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(3, 0), RGB(20, 0, 0));
  Bitmap small = Bitmap::Colour(2, 1);
  small.Fill(kWhite);
  // Source column 0 falls at -1 and is lost, column 1 lands at 0, and columns 2 and 3 do not
  // exist, so the pixels they would have filled keep their values. A clipped blit still reports
  // success.
  EXPECT_TRUE(dc.BitBlt(-1, 0, 4, 1, small, 0, 0, SRCCOPY));
  EXPECT_EQ(bitmap.GetPixel(0, 0), kWhite);
  EXPECT_EQ(bitmap.GetPixel(1, 0), RGB(0, 0, 0));
}

TEST_F(DcTest, AWideCopyTakesEveryPixelOfItsRowsAndNoneBeside) {
  // Many pixels wide, from and to odd places.
  Bitmap from = Bitmap::Colour(12, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 12; ++x) from.SetPixel(x, y, RGB(x * 20, y * 100, 7));
  Bitmap to = Bitmap::Colour(14, 3);
  to.Fill(kWhite);
  DC dc(to);
  ASSERT_TRUE(dc.BitBlt(3, 1, 9, 2, from, 1, 0, SRCCOPY));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 14; ++x) {
      // Target columns 3 to 11 come from source columns 1 to 9, hence x - 2 in the expected
      // colour, and target rows 1 and 2 come from source rows 0 and 1.
      const bool copied = y >= 1 && x >= 3 && x < 12;
      EXPECT_EQ(to.GetPixel(x, y), copied ? RGB((x - 2) * 20, (y - 1) * 100, 7) : kWhite) << x << "," << y;
    }
  }
}

TEST_F(DcTest, PatternBrushTilesFromTheOrigin) {
  Bitmap tile = Bitmap::Colour(2, 2);
  tile.SetPixel(1, 1, kWhite);
  Bitmap out = Bitmap::Colour(5, 5);
  DC dc(out);
  // The tile is white only at (1, 1). Counted from the bitmap's origin, white falls where both
  // coordinates are odd. Counted from the rectangle's corner it would fall on (2, 2), which must
  // be black.
  dc.FillRect({1, 1, 5, 5}, Brush::FromPattern(tile));
  EXPECT_EQ(out.GetPixel(1, 1), kWhite);
  EXPECT_EQ(out.GetPixel(3, 3), kWhite);
  EXPECT_EQ(out.GetPixel(2, 2), kBlack);
  EXPECT_EQ(out.GetPixel(0, 0), kBlack);   // outside the rectangle

  // A monochrome pattern takes the context's colours, as a monochrome blit does.
  Bitmap monoTile = Bitmap::Monochrome(2, 1);
  monoTile.SetPixel(1, 0, kWhite);
  dc.SetTextColor(RGB(200, 0, 0));
  dc.SetBkColor(RGB(0, 0, 200));
  dc.FillRect({0, 0, 2, 1}, Brush::FromPattern(monoTile));
  EXPECT_EQ(out.GetPixel(0, 0), RGB(200, 0, 0));
  EXPECT_EQ(out.GetPixel(1, 0), RGB(0, 0, 200));
}

TEST_F(DcTest, ResourceArtLoadsAtItsSizes) {
  for (int id : {379, 772}) {
    const Bitmap page = Bitmap::FromResource(id);
    EXPECT_EQ(page.GetSize(), (Size{781, 435})) << id;
    EXPECT_FALSE(page.IsMonochrome());
  }
  EXPECT_TRUE(Bitmap::FromResource(1).IsNull());

  // Drawing into a loaded copy leaves the resource as it was for the next one who loads it.
  Bitmap drawnOn = Bitmap::FromResource(379);
  const COLORREF original = drawnOn.GetPixel(10, 10);
  // The temporary context writes into drawnOn at once. The next load must still give the pixel
  // read beforehand, so loaded bitmaps may share pixels only until one of them is drawn on.
  DC(drawnOn).FillSolidRect({0, 0, 20, 20}, RGB(1, 2, 3));
  EXPECT_EQ(Bitmap::FromResource(379).GetPixel(10, 10), original);
}

// Resource art is decoded only once drawn or read: until then its size and kind come from the
// file's header, and they must match what the decoded pixels give, for every resource.
TEST_F(DcTest, EveryResourceKnowsItsSizeAndKindBeforeItsPixelsAreRead) {
  constexpr int kLastResourceId = 2000;
  int found = 0;
  for (int id = 0; id <= kLastResourceId; ++id) {
    const Bitmap lazy = Bitmap::FromResource(id);
    const Bitmap eager = Bitmap::FromFile(":/bitmap/" + std::to_string(id) + ".png");
    // Both ways of loading must agree on which ids exist; an id with no art gives a null bitmap on
    // both sides and is skipped.
    ASSERT_EQ(lazy.IsNull(), eager.IsNull()) << id;
    if (lazy.IsNull()) continue;
    ++found;
    EXPECT_EQ(lazy.GetSize(), eager.GetSize()) << id;
    EXPECT_EQ(lazy.IsMonochrome(), eager.IsMonochrome()) << id;
    // Pixels read from a copy decode the shared art; the original then reads the same.
    const Bitmap copy = lazy;
    // Differences are counted and checked once per picture, so one bad resource gives one failure
    // and not one for each pixel.
    int differing = 0, notBlackOrWhite = 0;
    for (int y = 0; y < eager.Height(); ++y)
      for (int x = 0; x < eager.Width(); ++x) {
        const COLORREF pixel = copy.GetPixel(x, y);
        differing += pixel != eager.GetPixel(x, y);
        notBlackOrWhite += pixel != kBlack && pixel != kWhite;
      }
    EXPECT_EQ(differing, 0) << id;
    if (lazy.IsMonochrome()) {
      EXPECT_EQ(notBlackOrWhite, 0) << id;
    }
    EXPECT_EQ(lazy.GetPixel(eager.Width() - 1, eager.Height() - 1), eager.GetPixel(eager.Width() - 1, eager.Height() - 1)) << id;
  }
  // Guards the loop itself: if no resource could be found, each id would be null on both sides and
  // the comparisons would be skipped without a failure.
  EXPECT_GT(found, 400);
}

// What a bitmap writes as PNG reads back pixel for pixel, a monochrome one as monochrome; a cut
// or foreign file reads as no bitmap.
TEST_F(DcTest, PngFilesReadBackAsWrittenAndDamagedOnesAsNone) {
  const std::filesystem::path folder = std::filesystem::path(VX4E_TEST_OUTPUT_DIR) / "png_read_back";
  std::filesystem::create_directories(folder);
  Bitmap colour = Bitmap::Colour(7, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) colour.SetPixel(x, y, RGB(36 * x, 80 * y, 255 - 30 * x));
  struct Case {
    const char* name;
    Bitmap written;
  };
  for (const Case& c : {Case{"colour.png", colour}, Case{"mono.png", GlyphL()}}) {
    SCOPED_TRACE(c.name);
    const std::string path = (folder / c.name).string();
    ASSERT_TRUE(c.written.SavePng(path));
    const Bitmap read = Bitmap::FromFile(path);
    // Must stop the test on a mismatch, because the loops take their bounds from the bitmap read
    // back and use them on the written one too.
    ASSERT_EQ(read.GetSize(), c.written.GetSize());
    EXPECT_EQ(read.IsMonochrome(), c.written.IsMonochrome());
    for (int y = 0; y < read.Height(); ++y)
      for (int x = 0; x < read.Width(); ++x) EXPECT_EQ(read.GetPixel(x, y), c.written.GetPixel(x, y)) << x << "," << y;
  }
  const std::string whole = (folder / "colour.png").string();
  const auto size = std::filesystem::file_size(whole);
  // The folder outlives a run, so a cut.png left there must be replaced.
  std::filesystem::copy_file(whole, folder / "cut.png", std::filesystem::copy_options::overwrite_existing);
  // The end chunk of a PNG takes 12 bytes, so 20 bytes less also removes 8 bytes of the chunk
  // before it.
  std::filesystem::resize_file(folder / "cut.png", size - 20);   // into the pixel data
  EXPECT_TRUE(Bitmap::FromFile((folder / "cut.png").string()).IsNull());
  std::FILE* text = std::fopen((folder / "text.png").c_str(), "w");
  ASSERT_NE(text, nullptr);
  std::fputs("not a picture", text);
  // Closing flushes the text to disk before the bitmap loader opens the file.
  std::fclose(text);
  EXPECT_TRUE(Bitmap::FromFile((folder / "text.png").string()).IsNull());
  EXPECT_TRUE(Bitmap::FromFile((folder / "missing.png").string()).IsNull());
}

// A sampler of what the context draws, written as PNG for a look.
TEST_F(DcTest, WritesASamplerPng) {
  Bitmap sheet = Bitmap::Colour(160, 80);
  DC dc(sheet);
  dc.FillRect({0, 0, 160, 80}, Brush::FromPattern(Bitmap::FromResource(379)));
  dc.SelectPen(Pen::Solid(RGB(255, 200, 0)));
  dc.SelectBrush(Brush::Solid(RGB(40, 90, 160)));
  dc.Rectangle({4, 4, 40, 30});
  dc.SelectPen(Pen::Solid(RGB(0, 220, 120), 2));
  dc.Polyline({{50, 28}, {60, 6}, {70, 28}, {80, 6}});
  dc.SelectPen(Pen::Solid(kWhite));
  dc.SelectBrush(Brush::Solid(RGB(160, 30, 30)));
  dc.Polygon({{90, 28}, {105, 4}, {120, 28}});
  dc.Ellipse({126, 4, 154, 30});
  Bitmap glyph = GlyphL();
  // Each glyph is drawn in two passes, SRCAND to blacken its ink and SRCPAINT to colour it, so the
  // art behind shows through. The colour runs from (255, 255, 0) at i = 0 to (255, 45, 210) at i =
  // 7.
  for (int i = 0; i < 8; ++i) {
    dc.SetTextColor(kBlack);
    dc.SetBkColor(kWhite);
    dc.BitBlt(8 + i * 8, 50, 4, 5, glyph, 0, 0, SRCAND);
    dc.SetTextColor(RGB(255, 255 - 30 * i, 30 * i));
    dc.SetBkColor(kBlack);
    dc.BitBlt(8 + i * 8, 50, 4, 5, glyph, 0, 0, SRCPAINT);
  }
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  // Only the saving is checked here; the drawing itself is left to the eye.
  EXPECT_TRUE(sheet.SavePng(VX4E_TEST_OUTPUT_DIR "/dc_sampler.png"));
}

}  // namespace
