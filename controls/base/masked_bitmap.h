#pragma once
// Bitmaps shared by the controls and the masked drawing they are used with.
#include "platform/ui/bitmap.h"
#include "platform/ui/dc.h"

constexpr int INDICATOR_MASK_BITMAP = 491;   // 60 x 60, black where an indicator shows its colour
constexpr int CHECKERBOARD_BITMAP = 732;     // 150 x 210 one-pixel checkerboard

// Loaded once, on first use.
const ui::Bitmap& IndicatorMaskBitmap();
const ui::Bitmap& CheckerboardBitmap();

// Draws `image` at (x, y), w by h, where the monochrome `mask` is white; elsewhere the
// destination stays. Where a monochrome `overlay` is black the drawn pixels are black. The
// image itself is left as it was.
void DrawMaskedBitmap(int x, int y, int w, int h, ui::DC& dc, const ui::Bitmap& image, const ui::Bitmap& mask,
                      const ui::Bitmap* overlay = nullptr);

// Paints `colour` into the destination where the monochrome `mask` is black.
void PaintThroughMask(ui::DC& dc, int x, int y, int w, int h, const ui::Bitmap& mask, ui::COLORREF colour);
