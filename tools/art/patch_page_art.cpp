// The patch pages' corner labels, 108 x 102, above the channel column and left of the port
// headers: what the rows and the columns of each page are.
#include <QImage>

#include "tools/art/art_painting.h"
#include "tools/art/art_registry.h"

namespace {

using artgen::FillBox;
using artgen::HLine;
using artgen::PixelText;
using artgen::VLine;

const QColor kPanel(57, 57, 57);
const QColor kLine(150, 150, 150);
const QColor kRows(128, 255, 255);
const QColor kPorts(255, 255, 255);

// A diagonal split: the column caption top right, the row caption bottom left.
void Corner(QImage& image, const char* columns, const char* rows, const QColor& rowColour) {
  FillBox(image, 0, 0, image.width() - 1, image.height() - 1, kPanel);
  for (int i = 0; i < image.width(); ++i) {
    const int y = i * (image.height() - 1) / (image.width() - 1);
    image.setPixelColor(i, y, kLine);
  }
  HLine(image, 0, image.width() - 1, image.height() - 1, kLine);
  VLine(image, image.width() - 1, 0, image.height() - 1, kLine);
  PixelText(image, 50, 8, columns, kPorts);
  PixelText(image, 6, 84, rows, rowColour);
}

void DrawInputPatchCorner(QImage& image) { Corner(image, "IN PORT", "CHANNEL", kRows); }
void DrawOutputPatchCorner(QImage& image) { Corner(image, "OUT PORT", "CHANNEL", QColor(255, 128, 0)); }
void DrawInsertPatchCorner(QImage& image) { Corner(image, "PORT", "INSERT", kRows); }

const art::Registrar inputPatchCorner{{229, art::Kind::Bitmap, 108, 102, {}, DrawInputPatchCorner}};
const art::Registrar outputPatchCorner{{733, art::Kind::Bitmap, 108, 102, {}, DrawOutputPatchCorner}};
const art::Registrar insertPatchCorner{{174, art::Kind::Bitmap, 108, 102, {}, DrawInsertPatchCorner}};

}  // namespace
