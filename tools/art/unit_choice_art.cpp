// Art of the unit popups: the OLD / NEW band with its arrow behind the two unit pictures of
// the conflict popup, and the analog unit faces that name their card preset.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <QString>

#include "tools/art/art_registry.h"

namespace {

QFont ArtFont(int pixels) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(true);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// ---- OLD / NEW band, 254 x 56: the pictures go at (13, 22) and (147, 22) -----------------

void DrawOldNewBand(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(34, 44, 30));
  p.setPen(QColor(120, 140, 110));
  p.drawRect(0, 0, 253, 55);
  p.setFont(ArtFont(11));
  p.setPen(Qt::white);
  p.drawText(QRect(13, 4, 91, 16), Qt::AlignCenter, QStringLiteral("OLD"));
  p.drawText(QRect(147, 4, 91, 16), Qt::AlignCenter, QStringLiteral("NEW"));
  p.setBrush(QColor(255, 230, 0));
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygon({QPoint(110, 30), QPoint(128, 30), QPoint(128, 25), QPoint(140, 35), QPoint(128, 45),
                          QPoint(128, 40), QPoint(110, 40)}));
}

const art::Registrar kBand({552, art::Kind::Bitmap, 254, 56, {}, DrawOldNewBand});

// ---- Analog unit with its card preset, 91 x 26 --------------------------------------------

void DrawPresetUnit(QImage& image, const char* unit, const char* cards, QColor colour) {
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::black);
  p.setPen(QColor(130, 130, 130));
  p.drawRect(0, 0, 90, 25);
  p.setFont(ArtFont(10));
  p.setPen(colour);
  p.drawText(QRect(0, 1, 91, 12), Qt::AlignCenter, QString::fromLatin1(unit));
  p.setFont(ArtFont(8));
  p.setPen(Qt::white);
  p.drawText(QRect(0, 13, 91, 12), Qt::AlignCenter, QString::fromLatin1(cards));
}

art::Registrar PresetArt(int id, const char* unit, const char* cards, QColor colour) {
  return art::Registrar(
      {id, art::Kind::Bitmap, 91, 26, {}, [=](QImage& image) { DrawPresetUnit(image, unit, cards, colour); }});
}

const QColor kInputGreen(0, 230, 0);
const QColor kOutputOrange(255, 140, 0);
const art::Registrar kPresets[] = {
    PresetArt(754, "RQ3", "8 x ML", kInputGreen),      PresetArt(755, "RQ3", "4 x ML + 4 x AD", kInputGreen),
    PresetArt(756, "RQ3", "8 x AD", kInputGreen),      PresetArt(884, "RQ3", "8 x MLAB", kInputGreen),
    PresetArt(883, "RQ3", "8 x MLF", kInputGreen),     PresetArt(757, "RW3", "8 x DA", kOutputOrange),
};

}  // namespace
