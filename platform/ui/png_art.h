#pragma once
// The program's embedded PNG art, read with libpng straight into the pixel formats the window
// layer draws with. The toolkit's own image reader would first load every image format plug-in
// and then decode into an intermediate format that is converted once more.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <string>

namespace ui {

// What a PNG's chunks say without decoding its pixels.
struct PngHeader {
  int width = 0;
  int height = 0;
  bool oneBit = false;   // 1-bit palette or grey: a monochrome bitmap
  std::string hotSpot;   // the "HotSpot" text of a cursor ("x,y"), empty when none
};

// The bytes of an embedded resource (":/...") or of a file; empty when there is none.
QByteArray ReadArtFile(const QString& path);
// False when the bytes are no PNG.
bool ReadPngHeader(const QByteArray& png, PngHeader* header);
// A change made to every colour of a picture as it is read (once per palette entry).
using ColourMap = QRgb (*)(QRgb);
// The pixels as RGB32, or ARGB32 when the file has transparency; null when the bytes are no
// readable PNG.
QImage DecodePng(const QByteArray& png, ColourMap mapColour = nullptr);

}  // namespace ui
