#pragma once
// The pixels behind a Bitmap: always 32-bit RGB, so that every drawing path works on one
// format; `mono` marks bitmaps whose pixels are only black or white by contract.
#include <QImage>
#include <atomic>
#include <memory>

#include "platform/ui/bitmap.h"

namespace ui {

// One embedded resource: its size and kind from the file's header, its pixels decoded the first
// time any bitmap made from it is drawn or read. Shared by every bitmap made from it.
class ResourceArt;

struct Bitmap::Impl {
  Impl(QImage pixels, bool isMono);
  explicit Impl(std::shared_ptr<const ResourceArt> resource);
  Impl(const Impl& other);
  Impl& operator=(const Impl&) = delete;

  // The pixels, decoded here first for a resource bitmap. Safe to call from several threads.
  QImage& Pixels();
  Size GetSize() const;

  const bool mono;

 private:
  QImage image_;
  std::shared_ptr<const ResourceArt> art_;   // until the pixels are first wanted
  std::atomic<bool> pending_{false};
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
  return bitmap.Internal() ? &bitmap.Internal()->Pixels() : nullptr;
}

}  // namespace ui
