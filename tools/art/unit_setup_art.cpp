// Art of the INPUT UNIT / OUTPUT UNIT pages: the unit front panel with its eight card slots and
// UNIT ID display, the seven-segment UNIT ID digits, and each card model's pictures (normal,
// virtual, not fitting its unit) with the blank plate and the unknown card.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

#include "tools/art/art_registry.h"

namespace {

QFont ArtFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// ---- Front panel, 584 x 173 ---------------------------------------------------------------
// Slot c sits where the page puts its card picture: x 48 + 54c, y 12-164 of the picture.

void DrawFrontPanel(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(70, 70, 74));
  p.setPen(QColor(120, 120, 126));
  p.drawRect(0, 0, 583, 172);
  p.setPen(QColor(40, 40, 44));
  p.drawRect(2, 2, 579, 168);
  p.setFont(ArtFont(9, true));
  for (int c = 0; c < 8; ++c) {
    const int x = 48 + 54 * c;
    p.fillRect(x - 1, 11, 53, 154, QColor(20, 20, 20));
    p.setPen(QColor(220, 220, 220));
    p.drawText(QRect(x, 164, 51, 9), Qt::AlignCenter, QString::number(c + 1));
  }
  // The UNIT ID display the page copies the digits into, at (492, 52).
  p.setPen(QColor(200, 200, 200));
  p.drawText(QRect(482, 36, 60, 12), Qt::AlignCenter, QStringLiteral("UNIT ID"));
  p.fillRect(489, 49, 42, 30, QColor(10, 10, 10));
  // Rack ears with their screw holes.
  for (int x : {14, 562}) {
    for (int y : {24, 146}) {
      p.setBrush(QColor(30, 30, 30));
      p.setPen(QColor(110, 110, 110));
      p.drawEllipse(QPoint(x, y), 5, 5);
    }
  }
}

// ---- UNIT ID digits, 36 x 24 --------------------------------------------------------------

// Segments a-g of the digits 0-9.
constexpr unsigned kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};

void DrawDigit(QPainter& p, int x0, int digit) {
  constexpr int w = 12;
  constexpr int h = 9;
  const QColor on(255, 40, 30);
  const QColor off(60, 10, 10);
  const QRect seg[7] = {{x0 + 2, 2, w, 2}, {x0 + 2 + w, 3, 2, h}, {x0 + 2 + w, 4 + h, 2, h}, {x0 + 2, 3 + 2 * h, w, 2},
                        {x0, 4 + h, 2, h}, {x0, 3, 2, h},         {x0 + 2, 2 + h, w, 2}};
  for (int s = 0; s < 7; ++s) p.fillRect(seg[s], (kSegments[digit] >> s) & 1 ? on : off);
}

void DrawUnitNumber(QImage& image, int number, bool twoDigits) {
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::black);
  const int tens = number / 10;
  if (tens || twoDigits) DrawDigit(p, 2, tens);
  DrawDigit(p, 19, number % 10);
}

art::Registrar NumberArt(int id, int number, bool twoDigits) {
  return art::Registrar(
      {id, art::Kind::Bitmap, 36, 24, {}, [number, twoDigits](QImage& image) { DrawUnitNumber(image, number, twoDigits); }});
}

// ---- Card pictures, 51 x 152 ---------------------------------------------------------------

enum class Look { Normal, Virtual, Unsupported };

void DrawCard(QImage& image, const char* name, Look look) {
  QPainter p(&image);
  QColor plate(150, 150, 156);
  QColor text(20, 20, 20);
  if (look == Look::Virtual) plate = QColor(240, 220, 60);
  if (look == Look::Unsupported) {
    plate = QColor(200, 40, 40);
    text = Qt::white;
  }
  p.fillRect(image.rect(), plate);
  p.setPen(QColor(60, 60, 60));
  p.drawRect(0, 0, 50, 151);
  // Connector holes down the plate.
  p.setBrush(QColor(40, 40, 40));
  for (int k = 0; k < 4; ++k) p.drawEllipse(QPoint(36, 30 + 30 * k), 6, 6);
  // The model name runs up the left edge.
  p.save();
  p.translate(6, 146);
  p.rotate(-90);
  p.setFont(ArtFont(11, true));
  p.setPen(text);
  p.drawText(QRect(0, 0, 140, 16), Qt::AlignLeft | Qt::AlignVCenter, QString::fromLatin1(name));
  p.restore();
}

void DrawBlankPlate(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(90, 90, 94));
  p.setPen(QColor(50, 50, 50));
  p.drawRect(0, 0, 50, 151);
  p.setBrush(QColor(40, 40, 40));
  p.drawEllipse(QPoint(25, 8), 3, 3);
  p.drawEllipse(QPoint(25, 143), 3, 3);
}

void DrawUnknownCard(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(110, 110, 116));
  p.setPen(QColor(50, 50, 50));
  p.drawRect(0, 0, 50, 151);
  p.setFont(ArtFont(24, true));
  p.setPen(Qt::white);
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("?"));
}

art::Registrar CardArt(int id, const char* name, Look look) {
  return art::Registrar({id, art::Kind::Bitmap, 51, 152, {}, [name, look](QImage& image) { DrawCard(image, name, look); }});
}

// One row per card model: its name and its normal, virtual and unsupported pictures.
struct CardPictures {
  const char* name;
  int normal;
  int virtualLook;
  int unsupported;
};
constexpr CardPictures kCards[] = {
    {"QL4-AT", 193, 585, 594},   {"QL4-TD", 197, 583, 592},  {"QL4-AE", 195, 584, 593},  {"QL2-DA", 564, 580, 589},
    {"QL4-AD", 562, 581, 590},   {"QL2-AD", 561, 582, 591},  {"QL4-DA96", 924, 925, 926}, {"TX6AD", 709, 717, 716},
    {"TX6DA", 718, 720, 719},    {"VNR2-ML", 477, 587, 596}, {"VNR4-AD", 191, 586, 595}, {"VNR4-DA", 189, 579, 588},
    {"VNR2-MLAB", 876, 880, 877}, {"VNR4-MLF", 879, 882, 878},
};

struct CardArtSet {
  CardArtSet() {
    for (const CardPictures& c : kCards) {
      static_cast<void>(CardArt(c.normal, c.name, Look::Normal));
      static_cast<void>(CardArt(c.virtualLook, c.name, Look::Virtual));
      static_cast<void>(CardArt(c.unsupported, c.name, Look::Unsupported));
    }
  }
};

const art::Registrar kFrontPanel({941, art::Kind::Bitmap, 584, 173, {}, DrawFrontPanel});
const art::Registrar kBlankCard({600, art::Kind::Bitmap, 51, 152, {}, DrawBlankPlate});
const art::Registrar kUnknownCard({721, art::Kind::Bitmap, 51, 152, {}, DrawUnknownCard});
const CardArtSet kCardArt;
// Input units 1-10 (942-951), output units 01-06 (952-957).
const art::Registrar kNumbers[] = {
    NumberArt(942, 1, false),  NumberArt(943, 2, false), NumberArt(944, 3, false), NumberArt(945, 4, false),
    NumberArt(946, 5, false),  NumberArt(947, 6, false), NumberArt(948, 7, false), NumberArt(949, 8, false),
    NumberArt(950, 9, false),  NumberArt(951, 10, false), NumberArt(952, 1, true), NumberArt(953, 2, true),
    NumberArt(954, 3, true),   NumberArt(955, 4, true),  NumberArt(956, 5, true),  NumberArt(957, 6, true),
};

}  // namespace
