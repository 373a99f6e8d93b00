#pragma once
// The pixels behind a Bitmap: always 32-bit RGB, so that every drawing path works on one
// format; `mono` marks bitmaps whose pixels are only black or white by contract.
#include <QImage>

#include "platform/ui/bitmap.h"

namespace ui {

struct Bitmap::Impl {
  QImage image;
  bool mono = false;
};

// Conversions between the 0x00BBGGRR colour form and the image's 0xAARRGGBB pixels.
inline QRgb ToPixel(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromPixel(QRgb p) {
  return RGB(static_cast<uint8_t>(qRed(p)), static_cast<uint8_t>(qGreen(p)), static_cast<uint8_t>(qBlue(p)));
}
// The black-or-white a colour becomes in a monochrome bitmap: by brightness.
inline COLORREF ToMonochrome(COLORREF c) {
  constexpr int kMidBrightness = 3 * 128;
  return GetRValue(c) + GetGValue(c) + GetBValue(c) >= kMidBrightness ? kWhite : kBlack;
}

// The image of a bitmap, or null for an empty one.
inline QImage* ImageOf(const Bitmap& bitmap) {
  return bitmap.Internal() ? &bitmap.Internal()->image : nullptr;
}

}  // namespace ui
