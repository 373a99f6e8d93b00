#pragma once
// CCGraphWindow: what the graph controls (transfer curves, effect pictures) share. A graph is
// clicked and dragged through its drag source: a press that does not move becomes the graph's
// click message to the parent, a moving one the drag messages. Graphs that take the keyboard
// focus do so on a press, show the pointing hand and wear the red focus frame while focused.
#include <cstdint>

#include "controls/base/mouse_buttons.h"
#include "controls/graphs/drag_source.h"
#include "platform/ui/dc.h"
#include "platform/ui/window.h"

// The style every graph is created with: a visible child that notifies.
constexpr uint32_t GRAPH_STYLE = 0x50000100u;

class CCGraphWindow : public ui::Window, public CCDragSource {
 public:
  ~CCGraphWindow() override;

  // Shows, or hides giving the focus back to the page and repainting what lies behind.
  void Show(bool show);
  bool IsFocused() const { return m_bFocused; }
  bool IsPressed() const { return m_bPressed; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  // Creates the window at `rect`, registers it as a focus stop, dragging off.
  bool CreateGraph(const ui::Rect& rect, ui::Window* parent, ui::UINT id, const ui::WindowClass* windowClass);
  // Small graphs take the focus on a press and show the pointing hand.
  virtual bool TakesFocus() const = 0;
  virtual void OnPaint() = 0;
  // The focus frame over a painted graph, when focused.
  void DrawFocus(ui::DC& dc) const;
  void UpdateCursor();

 private:
  void OnFocusChange(bool focused);

  bool m_bPressed = false;
  bool m_bFocused = false;
  bool m_bShown = true;
  MouseButtonRule m_Mouse;
};
