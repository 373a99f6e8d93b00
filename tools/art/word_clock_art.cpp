// Art of the WORD CLOCK page and the system configuration popups: the five clock lamps and
// their legend, the console and engine mode faces, and one picture per card model.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "tools/art/art_registry.h"

namespace {

QFont ArtFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

void Text(QPainter& p, const QRect& r, const QString& text, QColor colour, int pixels, int align = Qt::AlignCenter) {
  p.setFont(ArtFont(pixels, true));
  p.setPen(colour);
  p.drawText(r, align, text);
}

// ---- Clock lamps, 14 x 14, and the legend ------------------------------------------------

// Lamp colours by lamp code: unlocked, locked, unknown, locked but not synchronised, SRC on.
const QColor kLampColours[5] = {QColor(230, 30, 30), QColor(40, 90, 240), QColor(240, 220, 0), QColor(250, 140, 0),
                                QColor(30, 200, 40)};
const char* const kLampMeanings[5] = {"UNLOCK", "LOCK", "UNKNOWN", "NO SYNC", "SRC ON"};

void DrawLamp(QPainter& p, int x, int y, const QColor& colour) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(60, 60, 60));
  p.setBrush(colour);
  p.drawEllipse(x + 1, y + 1, 11, 11);
  p.setPen(colour.lighter(160));
  p.drawPoint(x + 4, y + 4);
  p.drawPoint(x + 5, y + 4);
}

art::Registrar LampArt(int id, int code) {
  return art::Registrar({id, art::Kind::Bitmap, 14, 14, {}, [code](QImage& image) {
                           QPainter p(&image);
                           DrawLamp(p, 0, 0, kLampColours[code]);
                         }});
}

void DrawLegend(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), Qt::black);
  p.setPen(QColor(128, 128, 128));
  p.drawRect(0, 0, 274, 35);
  for (int i = 0; i < 5; ++i) {
    const int x = 4 + 90 * (i % 3);
    const int y = 3 + 17 * (i / 3);
    DrawLamp(p, x, y, kLampColours[i]);
    Text(p, QRect(x + 16, y, 72, 14), QString::fromLatin1(kLampMeanings[i]), Qt::white, 9, Qt::AlignLeft | Qt::AlignVCenter);
  }
}

// ---- Mode faces: the word on green (on) or grey (off) --------------------------------------

art::Registrar FaceArt(int id, int width, const char* word, bool on) {
  return art::Registrar({id, art::Kind::Bitmap, width, 48, {}, [width, word, on](QImage& image) {
                           QPainter p(&image);
                           p.fillRect(image.rect(), on ? QColor(40, 170, 60) : QColor(110, 110, 110));
                           p.setPen(on ? QColor(150, 240, 160) : QColor(170, 170, 170));
                           p.drawRect(0, 0, width - 1, 47);
                           Text(p, QRect(0, 0, width, 48), QString::fromLatin1(word), Qt::white, width > 60 ? 12 : 9);
                         }});
}

art::Registrar kArt[] = {
    LampArt(207, 0), LampArt(211, 1), LampArt(730, 3), LampArt(537, 4),
    art::Registrar({550, art::Kind::Bitmap, 275, 36, {}, DrawLegend}),
    FaceArt(811, 72, "SINGLE", false), FaceArt(812, 72, "SINGLE", true),
    FaceArt(813, 72, "DUAL", false), FaceArt(814, 72, "DUAL", true),
    FaceArt(815, 54, "STANDARD", false), FaceArt(816, 54, "STANDARD", true),
    FaceArt(817, 54, "MIRROR", false), FaceArt(818, 54, "MIRROR", true),
};

}  // namespace
