// Art of the top bar and the lower area: the function-menu picture, the console and link
// icons, the engine button faces, the status flags and lamps, and the background of the
// mute-group and direct-recall bar. Each picture is drawn at the size of the control that
// shows it.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <array>

#include "tools/art/art_registry.h"

namespace {

// Paints the pictures of the top bar and the lower bar and hands each to an art::Registrar. Most
// are rows of three constant tables (text plates, link icons and engine faces), each with one
// drawing function that turns a row into a picture; the bar background and the crossed-out DUAL
// lamp are registered singly. Every drawing function fills the whole image first, then draws text
// through Centred and lays symbols or crosses beside or over it. At static initialisation a loop
// per table registers its rows, so a new row needs no further list entry, only a larger array
// size.
QFont Font(int pixels, bool bold = true) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Leaves its font and pen set on the painter. The symbol and cross helpers choose their own pen,
// so they can follow a call to this one directly.
void Centred(QPainter& p, const QRect& r, const char* text, int pixels, QColor colour) {
  p.setFont(Font(pixels));
  p.setPen(colour);
  p.drawText(r, Qt::AlignCenter, QString::fromLatin1(text));
}

void Cross(QPainter& p, const QRect& r, QColor colour) {
  p.setPen(QPen(colour, 2));
  p.drawLine(r.topLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomLeft());
}

// ---- Text plates: flags and lamps --------------------------------------------------------------
struct Plate {
  // Both colours are written without an alpha byte; QColor ignores alpha when built from a QRgb,
  // so they come out opaque. The text must not be null: a row left out of the declared array size
  // would be zeroed, with a null text and an empty size.
  int id;
  int width;
  int height;
  const char* text;
  QRgb back;
  QRgb ink;
};

constexpr QRgb kYellow = 0xF0E040;
constexpr QRgb kCyan = 0x40E0F0;
constexpr QRgb kGreen = 0x30C040;
constexpr QRgb kRed = 0xE03030;
constexpr QRgb kOrange = 0xF09030;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kWhite = 0xFFFFFF;

constexpr std::array<Plate, 30> kPlates = {{
    {437, 32, 13, "EDIT", kCyan, kBlack},
    {776, 57, 13, "TC", kCyan, kBlack},
    {927, 57, 13, "TC [M]", kCyan, kBlack},
    {446, 57, 13, "PREVIEW", kCyan, kBlack},
    {444, 73, 13, "READ ONLY", kCyan, kBlack},
    {445, 73, 13, "PROTECT", kCyan, kBlack},
    {439, 94, 15, "SOLO", kYellow, kBlack},
    {763, 94, 15, "KEY IN CUE", kYellow, kBlack},
    {764, 94, 15, "EFFECT CUE", kYellow, kBlack},
    {765, 94, 15, "SUB IN CUE", kYellow, kBlack},
    {760, 94, 15, "INPUT CUE", kYellow, kBlack},
    {762, 94, 15, "DCA CUE", kYellow, kBlack},
    {761, 94, 15, "OUTPUT CUE", kYellow, kBlack},
    {495, 46, 13, "TB", kYellow, kBlack},
    {524, 46, 13, "OSC", kYellow, kBlack},
    {440, 46, 13, "COMM IN", kGreen, kBlack},
    {822, 46, 13, "COMM IN", kRed, kWhite},
    {496, 46, 13, "LCR", kYellow, kBlack},
    {823, 46, 13, "LCR B", kOrange, kBlack},
    {493, 46, 13, "RS422", kYellow, kBlack},
    {494, 46, 13, "GPI", kYellow, kBlack},
    {492, 46, 13, "MIDI", kYellow, kBlack},
    {777, 46, 13, "BUSY", kOrange, kBlack},
    {824, 94, 13, "MANUAL FADE", kYellow, kBlack},
    {825, 94, 13, "AUTO FADE", kYellow, kBlack},
    {821, 94, 13, "TRACKING", kGreen, kBlack},
    {831, 25, 14, "", 0x808080, kBlack},
    {832, 25, 14, "DUAL", 0x808080, kWhite},
    {479, 224, 45, "FUNCTION MENU", kBlack, kYellow},
    {834, 102, 28, "DISCONNECT", 0x404040, 0xC0C0C0},
}};

void DrawPlate(QImage& image, const Plate& plate) {
  image.fill(QColor(plate.back));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The text size follows the plate's shape, with height tested first. The 224 x 45 plate gets 20
  // pixels and the 102 x 28 one 12. Lower plates get 8 when narrower than 40, such as the 32-pixel
  // EDIT, and 9 otherwise.
  const int pixels = plate.height >= 40 ? 20 : plate.height >= 20 ? 12 : plate.width < 40 ? 8 : 9;
  Centred(p, image.rect(), plate.text, pixels, QColor(plate.ink));
}

// DUAL crossed out: the second console is not usable.
void DrawDualLost(QImage& image) {
  image.fill(QColor(0x808080));
  QPainter p(&image);
  // Size, grey, white ink and 8-pixel text equal those of plate 832, so the two pictures differ
  // only by the cross. A change to one has to be repeated in the other.
  Centred(p, image.rect(), "DUAL", 8, Qt::white);
  // The cross comes after the text so that it lies over it. In the 25 x 14 picture the inset gives
  // corners (2, 1) and (22, 12).
  Cross(p, image.rect().adjusted(2, 1, -2, -1), QColor(kRed));
}

// ---- Link icons (102 x 28): the state text beside the device at the other end -----------------
void DrawConsoleSymbol(QPainter& p, const QRect& r, QColor colour) {
  p.setPen(QPen(colour, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 4, 0, 0));
  // The upright strokes stand for faders. With the rectangle used by DrawLinkIcon, left 72 and
  // right 95, they fall at x 75, 79, 83, 87 and 91, from y 10 to 21, clear of the outline.
  for (int x = r.left() + 3; x < r.right() - 1; x += 4) p.drawLine(x, r.top() + 7, x, r.bottom() - 2);
}

void DrawEngineSymbol(QPainter& p, const QRect& r, QColor colour) {
  p.setPen(QPen(colour, 1));
  p.setBrush(Qt::NoBrush);
  // Three hollow boxes stacked like rack units, 7 pixels apart. For a top of 3 they start at y 5,
  // 12 and 19, and each outline is 6 rows high, which leaves one free row between them.
  for (int i = 0; i < 3; ++i) p.drawRect(r.left(), r.top() + 2 + 7 * i, r.width(), 5);
}

// The text and the online flag are stored separately, and the flag only selects the colours, so a
// row must keep the two in agreement. The console flag picks the symbol: console if true, engine
// if false.
struct LinkIcon {
  int id;
  const char* text;
  bool online;
  bool console;
};
constexpr std::array<LinkIcon, 4> kLinkIcons = {{
    {835, "OFFLINE", false, false},
    {836, "ONLINE", true, true},
    {837, "ONLINE", true, false},
    {838, "OFFLINE", false, true},
}};

void DrawLinkIcon(QImage& image, const LinkIcon& icon) {
  image.fill(QColor(icon.online ? 0x104010 : 0x303030));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QColor ink = icon.online ? QColor(kGreen) : QColor(0xC0C0C0);
  // The text box ends at x 65 and the symbol starts at 72, so the two never overlap.
  Centred(p, QRect(0, 0, 66, 28), icon.text, 11, ink);
  const QRect symbol(72, 3, 24, 21);
  if (icon.console) {
    DrawConsoleSymbol(p, symbol, ink);
  } else {
    DrawEngineSymbol(p, symbol, ink);
  }
}

// ---- Engine button faces (30 x 44): the letter, the engine's size or its loss -------------------
enum class EngineMark { Plain, Ch48, Ch96, Lost };
struct EngineFace {
  int id;
  char letter;
  bool selected;
  EngineMark mark;
};
// Rows come in pairs, selected first and unselected second, for each letter and mark. The ids do
// not follow that order, so none can be worked out from its neighbour.
constexpr std::array<EngineFace, 16> kEngineFaces = {{
    {780, 'A', true, EngineMark::Plain}, {778, 'A', false, EngineMark::Plain},
    {779, 'B', true, EngineMark::Plain}, {695, 'B', false, EngineMark::Plain},
    {681, 'A', true, EngineMark::Ch48},  {682, 'A', false, EngineMark::Ch48},
    {683, 'A', true, EngineMark::Ch96},  {684, 'A', false, EngineMark::Ch96},
    {685, 'A', true, EngineMark::Lost},  {687, 'A', false, EngineMark::Lost},
    {693, 'B', true, EngineMark::Ch48},  {694, 'B', false, EngineMark::Ch48},
    {691, 'B', true, EngineMark::Ch96},  {692, 'B', false, EngineMark::Ch96},
    {690, 'B', true, EngineMark::Lost},  {688, 'B', false, EngineMark::Lost},
}};

void DrawEngineFace(QImage& image, const EngineFace& face) {
  image.fill(QColor(face.selected ? 0x208030 : 0x505050));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QColor ink = face.selected ? QColor(0xE0FFE0) : QColor(0xA0A0A0);
  // Centred expects a terminated string, so the single letter is given a closing zero.
  const char letter[2] = {face.letter, 0};
  const bool marked = face.mark == EngineMark::Ch48 || face.mark == EngineMark::Ch96;
  // With a channel mark the letter box shrinks to y 2-27 to make room for the caption at y 28-41.
  // A lost engine does not count as marked: its letter keeps the full box, and the cross is drawn
  // over it last.
  Centred(p, QRect(0, 2, 30, marked ? 26 : 40), letter, 20, ink);
  if (marked) Centred(p, QRect(0, 28, 30, 14), face.mark == EngineMark::Ch48 ? "48CH" : "96CH", 8, ink);
  if (face.mark == EngineMark::Lost) Cross(p, QRect(4, 6, 22, 32), QColor(kRed));
}

// ---- The mute-group and direct-recall bar's background (700 x 52) -------------------------------
struct Heading {
  // The right edge is exclusive, as the width is right minus left. The first heading therefore
  // covers x 1-130, and the last ends at 698, one pixel inside the 700-pixel bar.
  int left;
  int right;
  const char* text;
};
constexpr std::array<Heading, 4> kBarHeadings = {{
    {1, 131, "IN SEL"},
    {136, 216, "NAME MODE"},
    {222, 571, "DIRECT RECALL  /  MUTE MASTER"},
    {572, 699, "OUT SEL"},
}};

void DrawBarBack(QImage& image) {
  image.fill(QColor(0x24282E));
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Heading& h : kBarHeadings) {
    // The heading strip covers y 1-13 and the dark field below it y 15-50, so row 14 keeps the
    // bar's own colour as a dividing line.
    p.fillRect(QRect(h.left, 1, h.right - h.left, 13), QColor(0x424A6B));
    Centred(p, QRect(h.left, 1, h.right - h.left, 13), h.text, 9, Qt::white);
    p.fillRect(QRect(h.left, 15, h.right - h.left, 36), QColor(0x101214));
  }
}

art::Registrar Register(int id, int width, int height, std::function<void(QImage&)> draw) {
  return art::Registrar({id, art::Kind::Bitmap, width, height, {}, std::move(draw)});
}

const art::Registrar kBar = Register(358, 700, 52, DrawBarBack);
const art::Registrar kDualLost = Register(833, 25, 14, DrawDualLost);

// A lambda called on the spot fills the vector, which holds 30 plates, 4 link icons and 16 engine
// faces. Growing the vector relocates registrars already built, so their type has to remain
// movable or copyable. Each inner lambda copies its row instead of referring to the loop variable.
const std::vector<art::Registrar> kPlateItems = [] {
  std::vector<art::Registrar> items;
  for (const Plate& plate : kPlates)
    items.push_back(Register(plate.id, plate.width, plate.height, [plate](QImage& image) { DrawPlate(image, plate); }));
  for (const LinkIcon& icon : kLinkIcons)
    items.push_back(Register(icon.id, 102, 28, [icon](QImage& image) { DrawLinkIcon(image, icon); }));
  for (const EngineFace& face : kEngineFaces)
    items.push_back(Register(face.id, 30, 44, [face](QImage& image) { DrawEngineFace(image, face); }));
  return items;
}();

}  // namespace
