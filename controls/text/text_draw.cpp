/*
 * Draws text by copying glyph cells from the monochrome font sheets. Draw first has DrawnText
 * produce the bytes to show, from the stored string or the text source, then picks fixed or
 * per-glyph pitch by the font; horizontal text of both kinds runs through DrawLines, and each
 * glyph ends in BlitGlyph. The setters only store values, so a control that changes them has to
 * repaint itself. The sheets are loaded once, on first use, and shared by all objects.
 */
#include "controls/text/text_draw.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/text/bitmap_font_table.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"

namespace {

constexpr char kLineFeed = '\n';
constexpr int kSingleLine = 1;
// A single line of these fonts is centred on its letters rather than its whole cell.
constexpr int kNormalFontCentreTrim = 2;
constexpr int kHugeFontCentreTrim = 8;

std::array<ui::Bitmap, kBitmapFontCount>& Sheets() {
  static std::array<ui::Bitmap, kBitmapFontCount> sheets = [] {
    std::array<ui::Bitmap, kBitmapFontCount> loaded;
    for (int f = 0; f < kBitmapFontCount; ++f) loaded[f] = ui::Bitmap::FromResource(BitmapFontTable[f].bitmapId);
    return loaded;
  }();
  return sheets;
}

int GlyphColumn(uint8_t c) { return c % kFontSheetColumns; }
int GlyphRow(uint8_t c) { return c / kFontSheetColumns; }

// How far a glyph moves the pen; codes past the proportional tables have no glyph.
int GlyphAdvance(const BitmapFont& f, bool fixedPitch, uint8_t c) {
  if (fixedPitch) return f.cellWidth - 1;
  return c < kProportionalGlyphCount ? f.widths[c] : 0;
}

// Lengths of the lines of a horizontal text: characters, or pixels with per-glyph widths.
template <typename Measure>
std::vector<int> LineSizes(const uint8_t* text, int length, Measure measure) {
  // One line exists from the start, so even an empty text gives a first entry, and each line feed
  // adds one: AB, a line feed and C, measured in characters, give {2, 1}.
  std::vector<int> sizes(1, 0);
  for (int i = 0; i < length; ++i) {
    if (text[i] == kLineFeed) {
      sizes.push_back(0);
    } else {
      sizes.back() += measure(text[i]);
    }
  }
  return sizes;
}

}  // namespace

const ui::Bitmap& FontSheet(int font) { return Sheets()[font]; }

CCTextDraw::CCTextDraw()
    : m_nHAlign(TEXT_ALIGN_LEFT),
      m_nVAlign(TEXT_ALIGN_TOP),
      m_bEnable(1),
      m_szText{},
      m_nFont(0),
      m_bVertical(0),
      m_crText(0),
      m_wSourceKind(TEXTSRC_NONE),
      m_bySourceIndex(0) {
  Sheets();
  SetFont(PAIR_FONT1_WHITE);
}

CCTextDraw::~CCTextDraw() = default;

void CCTextDraw::SetAlign(int horizontal, int vertical) {
  m_nHAlign = horizontal;
  m_nVAlign = vertical;
}

void CCTextDraw::SetFont(int pair) {
  if (pair < 0 || pair >= FONT_COLOUR_PAIR_COUNT) return;
  m_nFont = FontColourPairTable[pair].font;
  // Replaces a colour set earlier through SetColour, so a caller's own colour has to follow the
  // font.
  m_crText = FontColourPairTable[pair].colour;
  m_bVertical = pair >= FIRST_VERTICAL_PAIR;
}

void CCTextDraw::SetColour(ui::COLORREF colour) { m_crText = colour; }

void CCTextDraw::SetText(const char* text) {
  std::strncpy(m_szText, text ? text : "", TEXT_MAX_LENGTH);
  m_szText[TEXT_MAX_LENGTH] = '\0';
}

void CCTextDraw::SetEnable(bool enable) { m_bEnable = enable; }

void CCTextDraw::SetTextSource(uint16_t kind, uint8_t index) {
  m_wSourceKind = kind;
  m_bySourceIndex = index;
}

bool CCTextDraw::SourceMatches(ui::WPARAM kindMask, ui::LPARAM index) const {
  // Only the low byte of the index counts; kindMask may hold several kinds, and one shared bit is
  // enough.
  const int i = static_cast<int>(index & 0xFF);
  return (m_wSourceKind & kindMask) != 0 && (i == TEXT_SOURCE_ALL_INDEXES || i == m_bySourceIndex);
}

uint8_t CCTextDraw::ResolveTextSource(uint16_t kind, uint8_t index, const char*& text, int& length) const {
  return ResolveTextSourceText(kind, index, text, length);
}

// `first` is a count of characters in a fixed-pitch font and a width in pixels otherwise. Three
// characters of font 1 (W = 8) in a 63-pixel rectangle start at (63 - 21 - 1) / 2 + 1 = 21 when
// centred and at 63 - 21 = 42 when set right.
int CCTextDraw::HorizontalOrigin(bool fixedPitch, const ui::Rect& rect, int first) const {
  const int w = rect.Width();
  const int W = BitmapFontTable[m_nFont].cellWidth;
  int x = 0;
  if (m_nHAlign == TEXT_ALIGN_CENTRE) {
    x = m_bVertical ? (w - (W - 1)) / 2 + 1 : fixedPitch ? (w - (W - 1) * first - 1) / 2 + 1 : (w - first + 1) / 2 + 1;
  } else if (m_nHAlign == TEXT_ALIGN_RIGHT) {
    x = m_bVertical ? w - (W - 1) : fixedPitch ? w - (W - 1) * first : w - first - 1;
  }
  return rect.left + x;
}

int CCTextDraw::VerticalOrigin(bool fixedPitch, const ui::Rect& rect, int count) const {
  const int h = rect.Height();
  const int H = BitmapFontTable[m_nFont].cellHeight;
  const int block = H * count - 1;
  int y = 0;
  if (m_nVAlign == TEXT_ALIGN_CENTRE) {
    y = (h - block) / 2;
    if (!m_bVertical && count == kSingleLine) {
      // In a 20-pixel rectangle font 1 starts at (20 - 10) / 2 = 5 instead of (20 - 11) / 2 = 4.
      if (fixedPitch && m_nFont == FONT_NORMAL) y = (h - (H - kNormalFontCentreTrim)) / 2;
      if (!fixedPitch && m_nFont == FONT_HUGE) y = (h - (H - kHugeFontCentreTrim)) / 2;
    }
  } else if (m_nVAlign == TEXT_ALIGN_BOTTOM) {
    y = h - block;
    // Proportional text taller than the rectangle keeps its first line at the top and runs out
    // below; fixed-pitch text keeps its bottom and runs out above.
    if (!fixedPitch) y = std::max(y, 0);
  }
  return rect.top + y;
}

void CCTextDraw::GetTextOrigin(bool fixedPitch, const ui::Rect& rect, int count, int first, int& x, int& y) const {
  x = HorizontalOrigin(fixedPitch, rect, first);
  y = VerticalOrigin(fixedPitch, rect, count);
}

// In a copy from a monochrome sheet, black pixels take the text colour and white ones the
// background colour. The AND with white and the OR with black therefore leave the surroundings
// alone.
void CCTextDraw::BlitGlyph(ui::DC& dc, int x, int y, int w, int h, int sx, int sy) const {
  const ui::Bitmap& sheet = FontSheet(m_nFont);
  // Glyph pixels cleared, then coloured; everything around the glyph stays as it was.
  dc.SetBkColor(ui::kWhite);
  dc.SetTextColor(ui::kBlack);
  dc.BitBlt(x, y, w, h, sheet, sx, sy, ui::SRCAND);
  dc.SetBkColor(ui::kBlack);
  dc.SetTextColor(m_bEnable ? m_crText : TEXT_DISABLED_COLOUR);
  dc.BitBlt(x, y, w, h, sheet, sx, sy, ui::SRCPAINT);
}

void CCTextDraw::DrawFixed(ui::DC& dc, const ui::Rect& rect, const uint8_t* text, int length) const {
  const BitmapFont& f = BitmapFontTable[m_nFont];
  if (!m_bVertical) {
    DrawLines(dc, rect, text, length, true);
    return;
  }
  // Last character first, each below the one before: the text reads from bottom to top.
  int x = 0;
  int y = 0;
  GetTextOrigin(true, rect, length, 0, x, y);
  for (int i = length - 1; i >= 0; --i) {
    const uint8_t c = text[i];
    // The vertical sheet has its grid line at the bottom of the cell, so only the column skips a
    // pixel: code 0x41 is copied from (13, 32).
    BlitGlyph(dc, x, y, f.cellWidth - 1, f.cellHeight - 1, f.cellWidth * GlyphColumn(c) + 1, f.cellHeight * GlyphRow(c));
    y += f.cellHeight - 1;
  }
}

void CCTextDraw::DrawProportional(ui::DC& dc, const ui::Rect& rect, const uint8_t* text, int length) const {
  DrawLines(dc, rect, text, length, false);
}

void CCTextDraw::DrawLines(ui::DC& dc, const ui::Rect& rect, const uint8_t* text, int length, bool fixedPitch) const {
  const BitmapFont& f = BitmapFontTable[m_nFont];
  // A fixed-pitch line is measured in characters, a proportional one in pixels; codes past the
  // proportional tables have no glyph.
  auto hasGlyph = [&](uint8_t c) { return fixedPitch || c < kProportionalGlyphCount; };
  auto advance = [&](uint8_t c) { return GlyphAdvance(f, fixedPitch, c); };
  auto measure = [&](uint8_t c) { return fixedPitch ? 1 : advance(c); };
  const std::vector<int> lines = LineSizes(text, length, measure);
  int x = 0;
  int y = 0;
  GetTextOrigin(fixedPitch, rect, static_cast<int>(lines.size()), lines[0], x, y);
  size_t line = 0;
  for (int i = 0; i < length; ++i) {
    const uint8_t c = text[i];
    if (c == kLineFeed) {
      // Each line is aligned by its own length; LineSizes added an entry for this line feed, so
      // the index stays in range.
      x = HorizontalOrigin(fixedPitch, rect, lines[++line]);
      y += f.cellHeight + 1;
      continue;
    }
    // Heights are looked up below and the table ends at 0xAF, so higher codes have to be left out
    // here.
    if (!hasGlyph(c)) continue;
    const int h = fixedPitch ? f.cellHeight - 1 : f.heights[c];
    BlitGlyph(dc, x, y, advance(c), h, f.cellWidth * GlyphColumn(c) + 1, f.cellHeight * GlyphRow(c) + 1);
    x += advance(c);
  }
}

int CCTextDraw::DrawnText(uint8_t (&text)[TEXT_MAX_LENGTH + 1]) const {
  const char* source = m_szText;
  int length = static_cast<int>(std::strlen(m_szText));
  const uint8_t mask = ResolveTextSource(m_wSourceKind, m_bySourceIndex, source, length);
  // The limit is the size of the buffer. No terminator is written, so callers go by the returned
  // length.
  length = std::min(length, TEXT_MAX_LENGTH + 1);
  for (int i = 0; i < length; ++i) text[i] = static_cast<uint8_t>(source[i]) & mask;
  return length;
}

int CCTextDraw::TextWidth() const {
  uint8_t text[TEXT_MAX_LENGTH + 1];
  const int length = DrawnText(text);
  const BitmapFont& f = BitmapFontTable[m_nFont];
  if (length == 0) return 0;
  if (m_bVertical) return f.cellWidth - 1;
  // Passing !f.Proportional() as the pitch makes the sizes pixels in both cases, unlike the
  // character counts in DrawLines: nine characters of font 1 give 63.
  const std::vector<int> lines = LineSizes(text, length, [&](uint8_t c) { return GlyphAdvance(f, !f.Proportional(), c); });
  return *std::max_element(lines.begin(), lines.end());
}

void CCTextDraw::Draw(ui::DC& dc, const ui::Rect& rect) const {
  uint8_t text[TEXT_MAX_LENGTH + 1];
  const int length = DrawnText(text);
  if (length == 0) return;
  if (BitmapFontTable[m_nFont].Proportional()) {
    DrawProportional(dc, rect, text, length);
  } else {
    DrawFixed(dc, rect, text, length);
  }
}
