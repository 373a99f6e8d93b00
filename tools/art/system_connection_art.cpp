// Art of the system connection diagram: the link lamps, the two engines (plain and with a
// channel-count badge), the two consoles with their connector labels, and the unit pictures
// in their plain, red and yellow sets with the blank picture.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>

#include "tools/art/art_registry.h"

namespace {

// Paints the connection diagram's pictures and hands each to an art::Registrar. There are five
// families (lamps, engines, consoles, units and the blank unit), and each drawing function fills
// its picture, draws a one-pixel frame and adds text through the shared Text helper. Small factory
// functions bind an id to the values that tell one picture of a family from another, and the
// constant arrays at the end call them during static initialisation. Sizes appear both in the
// factories and as fixed numbers in the drawing code, so the two must change together.
QFont ArtFont(int pixels, bool bold) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// Sets the font and pen on the painter and does not restore them, so code that draws lines after a
// call must choose its pen again.
void Text(QPainter& p, const QRect& r, const QString& text, QColor colour, int pixels, bool bold = true,
          int align = Qt::AlignCenter) {
  p.setFont(ArtFont(pixels, bold));
  p.setPen(colour);
  p.drawText(r, align, text);
}

// ---- Lamps, 16 x 14 ----------------------------------------------------------------------

enum class Lamp { Cross, One, Two, DimOk, GreenOk };

void DrawLamp(QImage& image, Lamp lamp) {
  QPainter p(&image);
  const QRect all(0, 0, 16, 14);
  p.fillRect(all, Qt::black);
  p.setPen(QColor(90, 90, 90));
  // An outline drawn by drawRect covers one pixel more than its given width and height, so 15 by
  // 13 reaches the last column and row of the 16 x 14 picture. The other frames here use size
  // minus one for the same reason.
  p.drawRect(0, 0, 15, 13);
  switch (lamp) {
    case Lamp::Cross:
      // Fills only the inside, 14 x 12 from (1, 1), so the grey frame drawn just before stays
      // visible.
      p.fillRect(1, 1, 14, 12, QColor(200, 20, 20));
      p.setPen(QPen(QColor(255, 230, 0), 2));
      p.drawLine(4, 3, 11, 10);
      p.drawLine(11, 3, 4, 10);
      break;
    case Lamp::One: Text(p, all, QStringLiteral("1"), QColor(0, 230, 0), 12); break;
    case Lamp::Two: Text(p, all, QStringLiteral("2"), QColor(255, 230, 0), 12); break;
    // Two letters get 8-pixel text where the single digits use 12, as they share the same 16-pixel
    // width. The two OK lamps differ only in colour.
    case Lamp::DimOk: Text(p, all, QStringLiteral("OK"), QColor(110, 110, 110), 8); break;
    case Lamp::GreenOk: Text(p, all, QStringLiteral("OK"), QColor(0, 230, 0), 8); break;
  }
}

art::Registrar LampArt(int id, Lamp lamp) {
  return art::Registrar({id, art::Kind::Bitmap, 16, 14, {}, [lamp](QImage& image) { DrawLamp(image, lamp); }});
}

// ---- Engines, 132 x 140 ------------------------------------------------------------------
// The connector labels stand beside where the page puts the engine's four lamps (x 8-24).

void DrawEngine(QImage& image, char engine, int channels) {
  // A channel count of 0 means no badge. Any other count is printed as given, for example 48 as
  // "48ch", and 96 alone selects the orange badge instead of the blue one.
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(70, 74, 82));
  p.setPen(QColor(150, 156, 166));
  p.drawRect(0, 0, 131, 139);
  p.fillRect(3, 3, 126, 62, QColor(34, 36, 40));
  // Within each pair the label boxes are 14 high and 15 apart, leaving one free row between them.
  // They start at x 26, to the right of the lamp column.
  Text(p, QRect(26, 4, 100, 14), QStringLiteral("CONSOLE"), QColor(128, 255, 255), 9, false, Qt::AlignLeft);
  Text(p, QRect(26, 19, 100, 14), QStringLiteral("CONSOLE"), QColor(255, 200, 120), 9, false, Qt::AlignLeft);
  Text(p, QRect(26, 58, 100, 14), QStringLiteral("CASCADE IN"), Qt::white, 9, false, Qt::AlignLeft);
  Text(p, QRect(26, 73, 100, 14), QStringLiteral("CASCADE OUT"), Qt::white, 9, false, Qt::AlignLeft);
  Text(p, QRect(0, 92, 132, 22), QStringLiteral("ENGINE %1").arg(QChar(engine)), Qt::white, 15);
  if (channels) {
    p.fillRect(30, 116, 72, 18, channels == 96 ? QColor(200, 120, 20) : QColor(40, 120, 200));
    Text(p, QRect(30, 116, 72, 18), QStringLiteral("%1ch").arg(channels), Qt::white, 12);
  }
}

art::Registrar EngineArt(int id, char engine, int channels) {
  return art::Registrar(
      {id, art::Kind::Bitmap, 132, 140, {}, [engine, channels](QImage& image) { DrawEngine(image, engine, channels); }});
}

// ---- Consoles, 180 x 97 ------------------------------------------------------------------
// The six connector labels sit left of the lamps (x 160-176): three cyan, three orange.

void DrawConsole(QImage& image, int number) {
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(70, 74, 82));
  p.setPen(QColor(150, 156, 166));
  p.drawRect(0, 0, 179, 96);
  static const char* const kConnectors[] = {"ENGINE A", "ENGINE B", "CONSOLE"};
  for (int j = 0; j < 6; ++j) {
    // The first three boxes start at y 2, 17 and 32, the others at 51, 66 and 81. The extra four
    // pixels separate the cyan group from the orange one, and the last box still ends at y 94 in
    // the 97-pixel picture.
    const int top = j < 3 ? 2 + 15 * j : 6 + 15 * j;
    const QColor colour = j < 3 ? QColor(128, 255, 255) : QColor(255, 200, 120);
    // The index modulo 3 repeats the same three names in both groups, so only colour and position
    // tell them apart. Right alignment ends the text at x 157, next to the lamps.
    Text(p, QRect(92, top, 66, 14), QString::fromLatin1(kConnectors[j % 3]), colour, 9, false, Qt::AlignRight | Qt::AlignVCenter);
  }
  Text(p, QRect(6, 20, 80, 20), QStringLiteral("CONSOLE"), Qt::white, 13);
  Text(p, QRect(6, 42, 80, 30), QString::number(number), Qt::white, 24);
}

art::Registrar ConsoleArt(int id, int number) {
  return art::Registrar({id, art::Kind::Bitmap, 180, 97, {}, [number](QImage& image) { DrawConsole(image, number); }});
}

// ---- Unit pictures, 91 x 26 --------------------------------------------------------------

enum class Face { Plain, Red, Yellow };

// The model names of unit codes 0-8.
const char* const kUnitNames[] = {"RQ3", "RQ3", "RQ3", "RW3", "RW3", "RXZ3 [1-4]", "RXZ3 [5-8]", "RXZ3 [1-4]", "RXZ3 [5-8]"};

// The limits follow the runs in kUnitNames: 0-2, 3-4, 5-6 and 7-8. Codes 5 and 7 have the same
// name, as do 6 and 8, so in the plain set this colour is all that distinguishes them.
QColor PlainTextColour(int code) {
  if (code <= 2) return QColor(0, 230, 0);
  if (code <= 4) return QColor(255, 140, 0);
  if (code <= 6) return QColor(255, 230, 0);
  return QColor(0, 230, 230);
}

// The code indexes kUnitNames without a check, so it must lie in 0-8. The red and yellow faces
// replace the code's own text colour, which makes codes 5 and 7 look identical in those sets, and
// likewise 6 and 8.
void DrawUnit(QImage& image, int code, Face face) {
  QPainter p(&image);
  QColor back = Qt::black;
  QColor text = PlainTextColour(code);
  if (face == Face::Red) {
    back = QColor(200, 20, 20);
    text = Qt::white;
  } else if (face == Face::Yellow) {
    back = QColor(240, 220, 40);
    text = Qt::black;
  }
  p.fillRect(image.rect(), back);
  p.setPen(QColor(130, 130, 130));
  p.drawRect(0, 0, 90, 25);
  Text(p, image.rect(), QString::fromLatin1(kUnitNames[code]), text, 11);
}

void DrawBlankUnit(QImage& image) {
  QPainter p(&image);
  p.fillRect(image.rect(), QColor(40, 40, 40));
  p.setPen(QColor(100, 100, 100));
  p.drawRect(0, 0, 90, 25);
  Text(p, image.rect(), QStringLiteral("Blank"), QColor(140, 140, 140), 11, false);
}

// Code and face are captured by value, so the drawing function keeps its own copies after this
// call returns.
art::Registrar UnitArt(int id, int code, Face face) {
  return art::Registrar({id, art::Kind::Bitmap, 91, 26, {}, [code, face](QImage& image) { DrawUnit(image, code, face); }});
}

const art::Registrar kLamps[] = {LampArt(546, Lamp::Cross), LampArt(547, Lamp::One), LampArt(548, Lamp::Two),
                                 LampArt(549, Lamp::DimOk), LampArt(819, Lamp::GreenOk)};
// The third argument is the channel count, so the first two entries are the engines without a
// badge. The ids do not follow the order of letter or count.
const art::Registrar kEngines[] = {EngineArt(531, 'A', 0), EngineArt(530, 'B', 0),  EngineArt(708, 'A', 48),
                                   EngineArt(706, 'A', 96), EngineArt(707, 'B', 48), EngineArt(705, 'B', 96)};
const art::Registrar kConsoles[] = {ConsoleArt(535, 1), ConsoleArt(533, 2)};
const art::Registrar kBlank({540, art::Kind::Bitmap, 91, 26, {}, DrawBlankUnit});
// Each set by the unit's model: RQ3 (code 0), RW3 (3), the RXZ3 halves (5, 6, 7, 8).
const art::Registrar kUnits[] = {
    UnitArt(544, 0, Face::Plain),  UnitArt(539, 3, Face::Plain),  UnitArt(542, 5, Face::Plain),
    UnitArt(538, 6, Face::Plain),  UnitArt(541, 7, Face::Plain),  UnitArt(543, 8, Face::Plain),
    UnitArt(570, 0, Face::Red),    UnitArt(566, 3, Face::Red),    UnitArt(568, 5, Face::Red),
    UnitArt(565, 6, Face::Red),    UnitArt(567, 7, Face::Red),    UnitArt(571, 8, Face::Red),
    UnitArt(572, 0, Face::Yellow), UnitArt(573, 3, Face::Yellow), UnitArt(575, 5, Face::Yellow),
    UnitArt(577, 6, Face::Yellow), UnitArt(574, 7, Face::Yellow), UnitArt(576, 8, Face::Yellow),
};

}  // namespace
