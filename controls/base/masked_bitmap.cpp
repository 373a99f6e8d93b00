#include "controls/base/masked_bitmap.h"

const ui::Bitmap& IndicatorMaskBitmap() {
  static const ui::Bitmap mask = ui::Bitmap::FromResource(INDICATOR_MASK_BITMAP);
  return mask;
}

const ui::Bitmap& CheckerboardBitmap() {
  static const ui::Bitmap board = ui::Bitmap::FromResource(CHECKERBOARD_BITMAP);
  return board;
}

namespace {

// ANDs a monochrome bitmap into `dc`: its black pixels turn the destination black (or, with
// `inverted`, its white pixels do); the rest stays.
void AndMask(ui::DC& dc, int x, int y, int w, int h, const ui::Bitmap& mask, bool inverted) {
  const ui::COLORREF text = dc.SetTextColor(inverted ? ui::kWhite : ui::kBlack);
  const ui::COLORREF back = dc.SetBkColor(inverted ? ui::kBlack : ui::kWhite);
  dc.BitBlt(x, y, w, h, mask, 0, 0, ui::SRCAND);
  dc.SetTextColor(text);
  dc.SetBkColor(back);
}

}  // namespace

void DrawMaskedBitmap(int x, int y, int w, int h, ui::DC& dc, const ui::Bitmap& image, const ui::Bitmap& mask,
                      const ui::Bitmap* overlay) {
  // A copy of the image is cut out, so that the caller's bitmap keeps its pixels.
  ui::Bitmap cut = image;
  ui::DC cutDc(cut);
  AndMask(cutDc, 0, 0, w, h, mask, false);
  if (overlay) AndMask(cutDc, 0, 0, w, h, *overlay, false);
  AndMask(dc, x, y, w, h, mask, true);
  dc.BitBlt(x, y, w, h, cut, 0, 0, ui::SRCPAINT);
}

void PaintThroughMask(ui::DC& dc, int x, int y, int w, int h, const ui::Bitmap& mask, ui::COLORREF colour) {
  AndMask(dc, x, y, w, h, mask, false);
  const ui::COLORREF text = dc.SetTextColor(colour);
  const ui::COLORREF back = dc.SetBkColor(ui::kBlack);
  dc.BitBlt(x, y, w, h, mask, 0, 0, ui::SRCPAINT);
  dc.SetTextColor(text);
  dc.SetBkColor(back);
}
