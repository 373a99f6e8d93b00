#pragma once
// CCProgressBar: a flat bar that fills from the left in blue by position against a maximum,
// with the percentage written in its middle. It draws everything itself and tells its parent
// nothing; the owner keeps its own copy of the position.
#include <cstdint>

#include "controls/text/text_draw.h"
#include "platform/ui/window.h"

constexpr ui::COLORREF PROGRESS_BAR_FILL = 0xFF0000;   // blue
constexpr int PROGRESS_TEXT_HALF_WIDTH = 20;

class CCProgressBar : public ui::Window {
 public:
  CCProgressBar() = default;
  ~CCProgressBar() override;

  // `rect` is exclusive.
  CCProgressBar* Create(const ui::Rect& rect, ui::Window* parent, ui::UINT id);
  // Stores the maximum; nothing is redrawn until the next position or paint.
  CCProgressBar* SetRange(int maximum);
  // Stores the position and redraws at once.
  CCProgressBar* SetPos(int position);

  int Pos() const { return m_byPos; }
  int Range() const { return m_byMax; }
  // The filled part and the text box of the last paint.
  const ui::Rect& BarRect() const { return m_rcBar; }
  const ui::Rect& TextRect() const { return m_rcText; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  int OnCreate();
  void OnPaint();

  ui::Rect m_rcClient;
  ui::Rect m_rcBar;
  ui::Rect m_rcText;
  uint8_t m_byPos = 0;
  uint8_t m_byMax = 0;
  CCTextDraw m_Text;
};
