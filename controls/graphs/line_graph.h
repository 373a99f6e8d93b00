#pragma once
// CCLineGraph: one connector of the system connection diagram, a band 5 pixels thick
// (outline and fill) from one edge of its window to the other with a vertical arm at a given
// distance from the left edge. No input, no notification.
#include <cstdint>

#include "platform/ui/window.h"

class CCLineGraph : public ui::Window {
 public:
  // `rect` is inclusive; a rectangle without width is widened by the offset (a vertical line).
  CCLineGraph* Create(const ui::Rect& rect, int offset, int shape, ui::Window* parent);
  CCLineGraph* SetColours(ui::COLORREF fill, ui::COLORREF pen);
  CCLineGraph* Show(bool show);
  // False when the offset and shape make no connector (nothing is drawn).
  bool IsDrawable() const;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  void OnPaint();

  ui::Rect m_rcClient;
  uint16_t m_wOffset = 0;
  uint8_t m_byShape = 0;
  ui::COLORREF m_crFill = 0xFFFFFF;
  ui::COLORREF m_crPen = 0;
  bool m_bReported = false;
};
