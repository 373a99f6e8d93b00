#pragma once
// CCTextDraw: draws a control's text in the skin's bitmap fonts, aligned in a rectangle, over
// one or several lines (a line feed separates them), transparently over whatever is there.
// The text may be bound to a console name, looked up at every draw.
#include <cstdint>

#include "platform/ui/dc.h"
#include "platform/ui/window_messages.h"

constexpr int TEXT_ALIGN_CENTRE = 0;
constexpr int TEXT_ALIGN_LEFT = 1;
constexpr int TEXT_ALIGN_RIGHT = 2;
constexpr int TEXT_ALIGN_TOP = 3;
constexpr int TEXT_ALIGN_BOTTOM = 4;
constexpr int TEXT_MAX_LENGTH = 127;
constexpr ui::COLORREF TEXT_DISABLED_COLOUR = 0x808080;

class CCTextDraw {
 public:
  CCTextDraw();   // loads the font sheets on first use
  virtual ~CCTextDraw();

  void SetAlign(int horizontal, int vertical);
  void SetFont(int pair);   // font and colour of the pair; pairs 37 and above lay out vertically
  void SetColour(ui::COLORREF colour);
  void SetText(const char* text);
  void SetEnable(bool enable);
  void SetTextSource(uint16_t kind, uint8_t index);

  // Draws into `dc` inside `rect` (the context's coordinates). Fills nothing: the owner paints
  // its face first. After a glyph, the context's background colour is black and its text
  // colour the glyph colour.
  void Draw(ui::DC& dc, const ui::Rect& rect) const;
  // The width in pixels the text takes when drawn: its widest line, blanks included (the
  // vertical layout: one glyph).
  int TextWidth() const;

  // The text of the bound source (the own text when none); answers the glyph mask.
  uint8_t ResolveTextSource(uint16_t kind, uint8_t index, const char*& text, int& length) const;
  // Where the first glyph starts: `count` lines (the vertical layout: characters), `first` the
  // first line's character count (fixed pitch) or pixel width (proportional).
  void GetTextOrigin(bool fixedPitch, const ui::Rect& rect, int count, int first, int& x, int& y) const;

  const char* GetText() const { return m_szText; }
  int GetHAlign() const { return m_nHAlign; }
  int GetFont() const { return m_nFont; }
  ui::COLORREF GetColour() const { return m_crText; }
  bool IsTextEnabled() const { return m_bEnable; }
  uint16_t GetSourceKind() const { return m_wSourceKind; }
  uint8_t GetSourceIndex() const { return m_bySourceIndex; }
  // True when a WMU_TEXT_SOURCE_CHANGED with this mask and index concerns the bound text.
  bool SourceMatches(ui::WPARAM kindMask, ui::LPARAM index) const;

 protected:
  int32_t m_nHAlign;
  int32_t m_nVAlign;
  int32_t m_bEnable;
  char m_szText[TEXT_MAX_LENGTH + 1];
  int32_t m_nFont;
  int32_t m_bVertical;
  ui::COLORREF m_crText;
  uint16_t m_wSourceKind;
  uint8_t m_bySourceIndex;

 private:
  // The text as drawn (the bound source's, masked) into `text`; its length.
  int DrawnText(uint8_t (&text)[TEXT_MAX_LENGTH + 1]) const;
  void DrawFixed(ui::DC& dc, const ui::Rect& rect, const uint8_t* text, int length) const;
  void DrawProportional(ui::DC& dc, const ui::Rect& rect, const uint8_t* text, int length) const;
  // The horizontal layout of both routines: lines, each placed by the alignment rules.
  void DrawLines(ui::DC& dc, const ui::Rect& rect, const uint8_t* text, int length, bool fixedPitch) const;
  int HorizontalOrigin(bool fixedPitch, const ui::Rect& rect, int first) const;
  int VerticalOrigin(bool fixedPitch, const ui::Rect& rect, int count) const;
  void BlitGlyph(ui::DC& dc, int x, int y, int w, int h, int sx, int sy) const;
};

// The font sheet of bitmap font 0-5, loaded once (tests may reload after installing art).
const ui::Bitmap& FontSheet(int font);
