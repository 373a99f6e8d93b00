#pragma once
// What both faders do alike with the mouse, the keys' jog and the focus: a click beside the
// knob steps once on release, a held button repeats, a drag of the knob proposes values. The
// fader itself says what a step, a move and a paint are.
#include <cstdint>

#include "controls/values/auto_repeat.h"
#include "platform/ui/window.h"

class CCFaderInput : public ui::Window {
 public:
  CCFaderInput(ui::UINT repeatTimer, ui::UINT repeatPeriodMs) : m_Repeat(repeatTimer, repeatPeriodMs) {}

  virtual void Step(int delta) = 0;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  virtual void OnMouseMove(ui::Point at) = 0;
  virtual void OnPaint() = 0;
  virtual void Redraw() = 0;
  // The cursor over the fader when no drag holds it.
  virtual const ui::Cursor* RestingCursor() const;

  bool m_bFocused = false;
  bool m_bFocusClick = false;
  bool m_bDragging = false;
  int32_t m_nRepeat = 0;   // 0 none, 1 down (left button), 2 up (right button)
  bool m_bEnabled = true;
  AutoRepeat m_Repeat;

 private:
  void Press(int direction);
  void Release(int direction);
  void EndDrag();
};
