#include "tools/art/font_sheet.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "controls/text/bitmap_font_table.h"
#include "tools/art/glyph_symbols.h"
#include "tools/art/pixel_glyphs.h"

namespace artgen {
namespace {




constexpr int kFirstAscii = 0x20;
constexpr int kLastAscii = 0x7E;
constexpr int kSheetCodes = 256;
constexpr int kSpacing = 1;   // blank column that every glyph carries on its right

// How the outline font is set for the ASCII glyphs of a bitmap font.
struct OutlineStyle {
  const char* family;
  bool bold;
  int pixelSize;
  int baseline;   // row of the glyph box that the baseline lies on
};

// Fonts 3 and 1 share the upright design; fonts 0 and 5 are hand-set (their symbols aside).
constexpr OutlineStyle kOutline[kBitmapFontCount] = {
    {nullptr, false, 0, 0},
    {"DejaVu Sans Mono", true, 11, 9},
    {"DejaVu Sans Mono", true, 16, 12},
    {"DejaVu Sans Mono", true, 11, 9},
    {"DejaVu Sans", true, 26, 21},
    {nullptr, false, 0, 0},
};

// The upright glyph box of a code: its ink area plus the spacing column.
QSize GlyphBox(const BitmapFont& f, int code) {
  if (f.Proportional() && code < kProportionalGlyphCount) return {f.widths[code], f.heights[code]};
  if (f.vertical) return {f.cellHeight - 1, f.cellWidth - 1};
  return {f.cellWidth - 1, f.cellHeight - 1};
}

QRect InkBounds(const QImage& img) {
  int l = img.width(), t = img.height(), r = -1, b = -1;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (qGray(img.pixel(x, y)) < 128) {
        l = std::min(l, x), r = std::max(r, x), t = std::min(t, y), b = std::max(b, y);
      }
    }
  }
  return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

QImage Blank(QSize size) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}

// One outline-font glyph rendered without smoothing, squeezed when it is wider or taller than
// the ink area, centred across it and kept on the baseline (moved up only when it would not fit).
QImage OutlineGlyph(const OutlineStyle& style, int code, QSize ink) {
  QFont font(style.family);
  font.setPixelSize(style.pixelSize);
  font.setBold(style.bold);
  font.setStyleStrategy(QFont::NoAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  const int pad = style.pixelSize * 2;
  auto render = [&](qreal squeezeX, qreal squeezeY) {
    QImage scratch = Blank(QSize(pad * 3, pad * 3));
    QPainter p(&scratch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setFont(font);
    p.setPen(Qt::black);
    p.translate(pad, pad + style.baseline);
    p.scale(squeezeX, squeezeY);
    p.drawText(0, 0, QString(QChar(code)));
    return scratch;
  };
  QImage scratch = render(1.0, 1.0);
  QRect bounds = InkBounds(scratch);
  if (bounds.isNull()) return Blank(ink);
  if (bounds.width() > ink.width() || bounds.height() > ink.height()) {
    const qreal sx = std::min<qreal>(1.0, qreal(ink.width()) / bounds.width());
    const qreal sy = std::min<qreal>(1.0, qreal(ink.height()) / bounds.height());
    scratch = render(sx, sy);
    bounds = InkBounds(scratch);
    bounds.setWidth(std::min(bounds.width(), ink.width()));
    bounds.setHeight(std::min(bounds.height(), ink.height()));
  }
  int top = bounds.top() - pad;
  top = std::min(top, ink.height() - bounds.height());
  top = std::max(top, 0);
  const int left = (ink.width() - bounds.width()) / 2;
  QImage out = Blank(ink);
  QPainter p(&out);
  p.drawImage(QPoint(left, top), scratch, bounds);
  return out;
}

const PixelGlyph* FindPixelGlyph(int fontNo, int code) {
  for (const PixelGlyph& g : PixelGlyphs(fontNo)) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

QImage PixelGlyphImage(const PixelGlyph& g, QSize ink) {
  QImage out = Blank(ink);
  for (int y = 0; y < int(g.rows.size()) && y < ink.height(); ++y) {
    for (int x = 0; x < int(g.rows[y].size()) && x < ink.width(); ++x) {
      if (g.rows[y][x] == '#') out.setPixel(x, y, qRgb(0, 0, 0));
    }
  }
  return out;
}

// A symbol, or one half of a two-code symbol drawn whole across both glyph boxes.
QImage SymbolGlyph(const BitmapFont& f, int code, QSize ink) {
  const SymbolPart part = SymbolPartOf(code);
  if (part == SymbolPart::Whole) {
    QImage out = Blank(ink);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawSymbol(p, code, QRectF(0, 0, ink.width(), ink.height()));
    return out;
  }
  const int leftCode = part == SymbolPart::LeftHalf ? code : code - 1;
  // The left half runs up to its neighbour; only the right half keeps the spacing column.
  const QSize leftBox = GlyphBox(f, leftCode);
  const QSize rightBox = GlyphBox(f, leftCode + 1);
  const int height = std::min(leftBox.height(), rightBox.height());
  QImage whole = Blank(QSize(leftBox.width() + rightBox.width() - kSpacing, height));
  {
    QPainter p(&whole);
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawSymbol(p, leftCode, QRectF(0, 0, whole.width(), height));
  }
  QImage out = Blank(ink);
  QPainter p(&out);
  const QRect from = part == SymbolPart::LeftHalf ? QRect(0, 0, leftBox.width(), height)
                                                  : QRect(leftBox.width(), 0, ink.width(), height);
  p.drawImage(QPoint(0, 0), whole, from);
  return out;
}

// The upright glyph of one code in its glyph box (the spacing column left blank).
QImage Glyph(int fontNo, int code) {
  const BitmapFont& f = BitmapFontTable[fontNo];
  const QSize box = GlyphBox(f, code);
  const QSize ink(std::max(0, box.width() - kSpacing), box.height());
  QImage inkImage;
  if (const PixelGlyph* pixels = FindPixelGlyph(fontNo, code)) {
    inkImage = PixelGlyphImage(*pixels, ink);
  } else if (fontNo == FONT_DIGITS) {
    inkImage = Blank(ink);
  } else if (IsSymbolCode(code)) {
    inkImage = SymbolGlyph(f, code, SymbolPartOf(code) == SymbolPart::LeftHalf ? box : ink);
  } else if (code >= kFirstAscii && code <= kLastAscii && kOutline[fontNo].family) {
    inkImage = OutlineGlyph(kOutline[fontNo], code, ink);
  } else {
    inkImage = Blank(ink);
  }
  QImage out = Blank(box);
  QPainter p(&out);
  p.drawImage(0, 0, inkImage);
  return out;
}

void DrawGrid(QPainter& p, const BitmapFont& f) {
  p.setPen(Qt::black);
  const int gridW = kFontSheetColumns * f.cellWidth;
  const int gridH = f.sheetRows * f.cellHeight;
  for (int col = 0; col <= kFontSheetColumns; ++col) {
    p.drawLine(col * f.cellWidth, 0, col * f.cellWidth, gridH - 1);
  }
  for (int row = 0; row <= f.sheetRows; ++row) {
    const int y = f.vertical ? row * f.cellHeight - 1 : row * f.cellHeight;
    if (y >= 0) p.drawLine(0, y, gridW, y);
  }
}

}  // namespace

QImage DrawFontSheet(int fontNo) {
  const BitmapFont& f = BitmapFontTable[fontNo];
  QImage sheet = Blank(QSize(f.bitmapWidth, f.bitmapHeight));
  QPainter p(&sheet);
  DrawGrid(p, f);
  const int codes = std::min(kSheetCodes, f.sheetRows * kFontSheetColumns);
  for (int code = 0; code < codes; ++code) {
    const int x = f.cellWidth * (code % kFontSheetColumns) + 1;
    const int row = code / kFontSheetColumns;
    QImage g = Glyph(fontNo, code);
    if (f.vertical) {
      // Turned a quarter turn counter-clockwise: the glyph's top faces left.
      g = g.transformed(QTransform().rotate(-90));
      p.drawImage(x, f.cellHeight * row, g);
    } else {
      p.drawImage(x, f.cellHeight * row + 1, g);
    }
  }
  p.end();
  return sheet;
}

}  // namespace artgen
