// Art of the main screen: the view's background, the function-menu button, the function menu's
// background, its 24 function faces and its command faces.
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "tools/art/art_registry.h"

namespace {

// Paints the main screen's pictures in code and hands each to an art::Registrar together with an
// id and a pixel size. Every drawing function takes a QImage, covers all of it with a base colour
// or gradient, and then paints details on top, so later steps may rely on hiding earlier ones.
// Coordinates are mostly fixed pixel numbers, so a size in the registrar lists at the end must
// change together with the numbers in its drawing function. The 24 function faces share one
// function fed from a table, while the other pictures have their own. The registrars are
// namespace-scope objects, so they are built during static initialisation.
QFont Font(int pixels, bool bold = true) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Passing the light colour first makes the box look raised, and swapping the two colours makes it
// look sunken. QRect corners are inclusive, so the lines lie inside the rectangle. The dark pair
// is drawn second and therefore owns the top-right and bottom-left corner pixels. The painter is
// left with the dark pen, so callers set their own pen before drawing anything else.
void Bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark) {
  p.setPen(light);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(dark);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

// ---- The view's background (800 x 600) ------------------------------------------------------
// Bands where the top bar, the page tab strip, the page area and the lower area sit.
void DrawViewBack(QImage& image) {
  QPainter p(&image);
  // The gradient runs down the full height and shows only where the bands painted below leave it
  // uncovered.
  QLinearGradient shade(0, 0, 0, image.height());
  shade.setColorAt(0, QColor(44, 48, 56));
  shade.setColorAt(1, QColor(22, 24, 28));
  p.fillRect(image.rect(), shade);
  // Top bar.
  p.fillRect(QRect(0, 0, 800, 70), QColor(30, 33, 38));
  Bevel(p, QRect(2, 2, 795, 65), QColor(78, 84, 94), QColor(8, 9, 11));
  // Tab strip and page area.
  p.fillRect(QRect(4, 70, 792, 456), QColor(26, 28, 33));
  // The colours are swapped compared with the bars above and below, so the page area looks sunken
  // between two raised bars.
  Bevel(p, QRect(6, 72, 787, 454), QColor(8, 9, 11), QColor(78, 84, 94));
  p.fillRect(QRect(8, 90, 782, 434), QColor(34, 38, 44));
  p.setPen(QColor(40, 45, 52));
  // A faint 16-pixel grid over the page area. The fill covers x 8-789 and y 90-523, and the lines
  // stop one pixel inside it. Verticals run from x 24 to 776 and horizontals from y 106 to 522.
  for (int x = 8 + 16; x < 790; x += 16) p.drawLine(x, 91, x, 522);
  for (int y = 90 + 16; y < 524; y += 16) p.drawLine(9, y, 788, y);
  // Lower area.
  p.fillRect(QRect(2, 540, 796, 56), QColor(28, 31, 36));
  Bevel(p, QRect(2, 540, 795, 56), QColor(78, 84, 94), QColor(8, 9, 11));
}

// ---- The function-menu button's face (68 x 13) ----------------------------------------------
void DrawMenuButtonFace(QImage& image) {
  image.fill(QColor(0xC6, 0xC6, 0xC6));
  QPainter p(&image);
  p.setFont(Font(10));
  p.setPen(Qt::black);
  p.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("FUNCTION"));
}

// ---- The function menu's background (799 x 463) ---------------------------------------------
constexpr int kMenuWidth = 799;
constexpr int kMenuHeight = 463;
// The values carry no alpha byte. That is harmless because QColor built from a QRgb ignores alpha
// and is opaque. The row loop below indexes this array, so its length and the loop's limit of 3
// belong together.
constexpr std::array<QRgb, 3> kRowTints = {0x3A3A20, 0x3A2020, 0x1A2A3A};

void DrawFunctionMenuBack(QImage& image) {
  QPainter p(&image);
  QLinearGradient shade(0, 0, 0, image.height());
  shade.setColorAt(0, QColor(40, 44, 52));
  shade.setColorAt(1, QColor(20, 22, 26));
  p.fillRect(image.rect(), shade);
  // One panel behind each row of eight function buttons, in the row's tint.
  for (int row = 0; row < 3; ++row) {
    // The panels start at y 18, 148 and 278 and are 92 high, so the last one ends at y 369, above
    // the command row at 388.
    const QRect panel(18, 18 + 130 * row, 764, 92);
    p.fillRect(panel, QColor(kRowTints[row]));
    Bevel(p, panel, QColor(90, 96, 106), QColor(6, 6, 8));
  }
  // The command row.
  const QRect commands(18, 388, 764, 64);
  p.fillRect(commands, QColor(30, 32, 38));
  Bevel(p, commands, QColor(90, 96, 106), QColor(6, 6, 8));
  p.setFont(Font(9, false));
  p.setPen(QColor(200, 200, 200));
  // The caption boxes cover y 446-455 and straddle the command panel's lower edge at y 451. They
  // have to be drawn after the panel's fill and bevel, which would otherwise paint over them.
  p.drawText(QRect(154, 446, 56, 10), Qt::AlignCenter, QStringLiteral("OPTION"));
  p.drawText(QRect(225, 446, 70, 10), Qt::AlignCenter, QStringLiteral("CONNECTION"));
  p.drawText(QRect(310, 446, 56, 10), Qt::AlignCenter, QStringLiteral("VERSION"));
  p.drawText(QRect(484, 446, 56, 10), Qt::AlignCenter, QStringLiteral("REMOTE"));
}

// ---- Function faces (60 x 60) ----------------------------------------------------------------
// The indicator window of the button mask (rows 24-36) takes the state colour: a lamp between
// the function's name above and its side below.
constexpr int kFaceSize = 60;

// The strings are tested by their first character, so an absent line or side must be an empty
// string and not a null pointer. Copies of this struct share the pointers, which is fine for
// string literals because they live as long as the program.
struct FunctionFace {
  int id;
  const char* line1;
  const char* line2;
  const char* side;   // "IN", "OUT" or none
};

// The ids follow no regular step, so each must be given explicitly. If the list were shorter than
// the array's declared size, the remaining entries would have null strings, which DrawFunctionFace
// would dereference.
constexpr std::array<FunctionFace, 24> kFaces = {{
    {140, "EFFECT", "", ""},        {141, "GEQ", "", ""},
    {142, "SCENE", "", ""},         {143, "MIDI/GPI", "/TC", ""},
    {144, "UTILITY", "", ""},       {145, "SYSTEM", "CONNECT", ""},
    {146, "METER", "", ""},         {147, "MONITOR", "", ""},
    {148, "PATCH", "", "OUT"},      {149, "INSERT", "", "OUT"},
    {150, "EQ", "", "OUT"},         {151, "DYNAMICS", "", "OUT"},
    {152, "DELAY", "", "OUT"},      {153, "DCA/", "MUTE", "OUT"},
    {154, "MATRIX/", "ST ROUTE", "OUT"}, {155, "CH VIEW", "", "OUT"},
    {397, "PATCH", "", "IN"},       {405, "INSERT", "", "IN"},
    {400, "EQ", "", "IN"},          {403, "DYNAMICS", "", "IN"},
    {399, "DELAY", "", "IN"},       {406, "DCA/", "MUTE", "IN"},
    {402, "CH to", "MIX", "IN"},    {404, "CH VIEW", "", "IN"},
}};

// Builds the face from top to bottom: name, lamp surround, then side. The name area must end above
// y 22, where the surround starts, because the surround is filled afterwards and would cover any
// overlap.
void DrawFunctionFace(QImage& image, const FunctionFace& face) {
  image.fill(QColor(0xD6, 0xD6, 0xD6));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  Bevel(p, QRect(0, 0, kFaceSize - 1, kFaceSize - 1), QColor(255, 255, 255), QColor(120, 120, 120));
  p.setPen(Qt::black);
  // Two lines use 9-pixel text in boxes at y 2-11 and 12-21. A single line gets 10-pixel text in
  // one box at y 4-19.
  const bool twoLines = face.line2[0] != '\0';
  p.setFont(Font(twoLines ? 9 : 10));
  if (twoLines) {
    p.drawText(QRect(1, 2, 58, 10), Qt::AlignCenter, QString::fromLatin1(face.line1));
    p.drawText(QRect(1, 12, 58, 10), Qt::AlignCenter, QString::fromLatin1(face.line2));
  } else {
    p.drawText(QRect(1, 4, 58, 16), Qt::AlignCenter, QString::fromLatin1(face.line1));
  }
  // The lamp's surround; the mask fills the inside.
  p.fillRect(QRect(6, 22, 48, 17), QColor(60, 60, 60));
  // The surround above covers y 22-38, which leaves two dark rows on either side of the window at
  // rows 24-36. The side text starts below it at y 41.
  if (face.side[0] != '\0') {
    p.setFont(Font(11));
    p.setPen(QColor(30, 30, 30));
    p.drawText(QRect(1, 41, 58, 16), Qt::AlignCenter, QString::fromLatin1(face.side));
  }
}

// ---- Command faces ---------------------------------------------------------------------------
void DrawExitFace(QImage& image) {   // 64 x 38
  image.fill(QColor(0xC6, 0xC6, 0xC6));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A door with an arrow leaving it.
  p.setPen(QPen(QColor(40, 40, 40), 2));
  p.drawRect(QRect(6, 5, 14, 26));
  p.setPen(QPen(QColor(170, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
  // The shaft begins inside the door and crosses its right edge at x 20, so it must be drawn after
  // the door. Both head strokes end at (29, 18), just past the shaft, and the round caps close the
  // joint.
  p.drawLine(12, 18, 28, 18);
  p.drawLine(24, 13, 29, 18);
  p.drawLine(24, 23, 29, 18);
  p.setFont(Font(12));
  p.setPen(Qt::black);
  p.drawText(QRect(30, 0, 34, 38), Qt::AlignCenter, QStringLiteral("EXIT"));
}

void DrawOptionFace(QImage& image) {   // 50 x 38
  image.fill(QColor(0xC6, 0xC6, 0xC6));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // A cog.
  const QPointF centre(25, 19);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 60, 60));
  // Eight teeth stand 45 degrees apart, each reaching from 8 to 15 pixels from the centre. Save
  // and restore bring back the untransformed painter for each tooth; without them the translations
  // and rotations would add up.
  for (int tooth = 0; tooth < 8; ++tooth) {
    p.save();
    p.translate(centre);
    p.rotate(45.0 * tooth);
    p.drawRect(QRectF(-3, -15, 6, 7));
    p.restore();
  }
  // The radius-10 disc covers the inner two pixels of each tooth, leaving five showing. The hole
  // is not cut out but painted in the background colour, so it must match the fill at the top.
  p.drawEllipse(centre, 10, 10);
  p.setBrush(QColor(0xC6, 0xC6, 0xC6));
  p.drawEllipse(centre, 4, 4);
}

void DrawLinkFace(QImage& image, bool linked) {   // 50 x 38
  image.fill(QColor(0xC6, 0xC6, 0xC6));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor colour = linked ? QColor(20, 150, 40) : QColor(110, 110, 110);
  p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap));
  // Two plug halves, joined while linked, apart while not.
  const int gap = linked ? 0 : 8;
  // Each half moves outwards by half the gap. Linked, the blocks start at x 16 and 28; unlinked,
  // at 12 and 32. The prongs start at the left block and always end at x 26, so they stop short of
  // the right block when unlinked.
  p.drawLine(4, 19, 18 - gap / 2, 19);
  p.drawLine(32 + gap / 2, 19, 46, 19);
  p.setBrush(colour);
  p.drawRect(QRect(16 - gap / 2, 12, 6, 14));
  p.drawRect(QRect(28 + gap / 2, 12, 6, 14));
  p.drawLine(22 - gap / 2, 15, 26, 15);
  p.drawLine(22 - gap / 2, 23, 26, 23);
}

void DrawVersionFace(QImage& image) {   // 50 x 38
  image.fill(QColor(0xC6, 0xC6, 0xC6));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(20, 60, 140), 2));
  p.setBrush(QColor(40, 100, 200));
  p.drawEllipse(QPointF(25, 19), 14, 14);
  QFont serif = Font(20);
  // Only the family changes; the 20-pixel size and bold weight from Font() remain. The text box
  // below is the square around the circle, 11 = 25 - 14 and 5 = 19 - 14, which centres the letter
  // in it.
  serif.setFamily(QStringLiteral("DejaVu Serif"));
  p.setFont(serif);
  p.setPen(Qt::white);
  p.drawText(QRect(11, 5, 28, 28), Qt::AlignCenter, QStringLiteral("i"));
}

// The lambda captures the table row by value, so the stored drawing function does not depend on
// the reference passed in here.
art::Registrar Face(const FunctionFace& face) {
  return art::Registrar({face.id, art::Kind::Bitmap, kFaceSize, kFaceSize, {}, [face](QImage& image) { DrawFunctionFace(image, face); }});
}

// The two link pictures share one function, and each lambda fixes its state: 769 is unlinked, 770
// linked.
const art::Registrar kScreenItems[] = {
    art::Registrar({353, art::Kind::Bitmap, 800, 600, {}, DrawViewBack}),
    art::Registrar({333, art::Kind::Bitmap, 68, 13, {}, DrawMenuButtonFace}),
    art::Registrar({387, art::Kind::Bitmap, kMenuWidth, kMenuHeight, {}, DrawFunctionMenuBack}),
    art::Registrar({767, art::Kind::Bitmap, 64, 38, {}, DrawExitFace}),
    art::Registrar({768, art::Kind::Bitmap, 50, 38, {}, DrawOptionFace}),
    art::Registrar({769, art::Kind::Bitmap, 50, 38, {}, [](QImage& image) { DrawLinkFace(image, false); }}),
    art::Registrar({770, art::Kind::Bitmap, 50, 38, {}, [](QImage& image) { DrawLinkFace(image, true); }}),
    art::Registrar({771, art::Kind::Bitmap, 50, 38, {}, DrawVersionFace}),
};

// Every row of kFaces needs its own entry here; a row added to the table alone would not be
// registered. The table is constexpr, so it is ready before these objects are built.
const art::Registrar kFaceItems[] = {
    Face(kFaces[0]),  Face(kFaces[1]),  Face(kFaces[2]),  Face(kFaces[3]),  Face(kFaces[4]),  Face(kFaces[5]),
    Face(kFaces[6]),  Face(kFaces[7]),  Face(kFaces[8]),  Face(kFaces[9]),  Face(kFaces[10]), Face(kFaces[11]),
    Face(kFaces[12]), Face(kFaces[13]), Face(kFaces[14]), Face(kFaces[15]), Face(kFaces[16]), Face(kFaces[17]),
    Face(kFaces[18]), Face(kFaces[19]), Face(kFaces[20]), Face(kFaces[21]), Face(kFaces[22]), Face(kFaces[23]),
};

}  // namespace
