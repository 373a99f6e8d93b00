#pragma once
// The toolkit widget behind a Window: it turns the toolkit's events into the window's messages
// and puts the window's surface on the screen.
#include <QWidget>
#include <map>

#include "platform/ui/window.h"

namespace ui {

class WindowWidget : public QWidget {
 public:
  WindowWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags);
  // The window forgets its widget (it was destroyed): no more messages go to it.
  void Orphan() { owner_ = nullptr; }
  Window* Owner() const { return owner_; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  bool CoveredByChild(const QRect& rect) const;
  void Mouse(QMouseEvent* event, UINT leftMsg, UINT rightMsg);
  void Key(QKeyEvent* event, bool down);
  Window* owner_;
};

struct Window::Impl {
  WindowWidget* widget = nullptr;
  QWidget* frame = nullptr;        // a child window's non-client frame around the widget, or null
  QWidget* clientArea = nullptr;   // where child windows are placed (the widget itself, or a frame's client)
  Bitmap surface;
  std::map<UINT, int> timers;        // window timer id -> toolkit timer id
  std::map<UINT, UINT> intervals;    // window timer id -> interval
};

// Delivers an input message: asked of PreTranslateMessage from `target` upward first.
LRESULT DeliverInput(Window* target, UINT msg, WPARAM wParam, LPARAM lParam);
// A key press: the accelerator window first, then DeliverInput.
void DeliverKeyDown(Window* target, UINT msg, WPARAM key, LPARAM lParam, WPARAM modifiers);

}  // namespace ui
