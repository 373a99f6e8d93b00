/*
 * Decodes a picture and clears each pixel equal to its top-left one, wherever it lies.
 */
#include "platform/ui/keyed_art.h"

#include <QString>

#include "platform/ui/png_art.h"

namespace ui {

QImage KeyedArt(int resourceId) {
  QImage art = DecodePng(ReadArtFile(QString(":/bitmap/%1.png").arg(resourceId))).convertToFormat(QImage::Format_ARGB32);
  if (art.isNull()) return art;
  // Read before the loop, which clears pixel (0, 0) first.
  const QRgb key = art.pixel(0, 0);
  for (int y = 0; y < art.height(); ++y) {
    for (int x = 0; x < art.width(); ++x) {
      if (art.pixel(x, y) == key) art.setPixel(x, y, qRgba(0, 0, 0, 0));
    }
  }
  return art;
}

}  // namespace ui
