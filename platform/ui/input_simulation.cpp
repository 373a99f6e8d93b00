/*
 * Turns window-layer mouse, wheel and key input into Qt events and delivers them with sendEvent,
 * so the handlers have run by the time a call returns. Mouse and wheel events go to the deepest
 * child under the point, in that child's coordinates; key events go to the window's own widget. A
 * null window, or one without a widget, gets nothing.
 */
#include "platform/ui/input_simulation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include "platform/ui/key_map.h"
#include "platform/ui/window.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

Qt::KeyboardModifiers Modifiers(WPARAM keys) {
  Qt::KeyboardModifiers modifiers;
  if (keys & MK_SHIFT) modifiers |= Qt::ShiftModifier;
  if (keys & MK_CONTROL) modifiers |= Qt::ControlModifier;
  if (keys & MK_ALT) modifiers |= Qt::AltModifier;
  return modifiers;
}

// Inverts VirtualKeyOf by trying toolkit codes in rising order, first the character keys, then
// Escape to F12. Where several share a virtual key the lowest code wins: VK_RETURN gives
// Key_Return, not Key_Enter.
int ToolkitKeyOf(WPARAM key) {
  for (int candidate = 0; candidate <= 0xFF; ++candidate)
    if (VirtualKeyOf(candidate) == key) return candidate;
  for (int candidate = Qt::Key_Escape; candidate <= Qt::Key_F12; ++candidate)
    if (VirtualKeyOf(candidate) == key) return candidate;
  return Qt::Key_unknown;
}

// The widget that would receive a mouse event at `at`: the deepest visible child under it.
QWidget* WidgetAt(QWidget* widget, QPoint& at) {
  QWidget* child = widget->childAt(at);
  if (!child) return widget;
  // `at` is rewritten for the caller: with a child at (10, 20), the point (15, 25) becomes (5, 5).
  at = child->mapFrom(widget, at);
  return child;
}

}  // namespace

void SimulateMouse(Window* window, UINT msg, Point at, WPARAM keys) {
  QWidget* root = window && window->Internal()->widget ? window->Internal()->widget : nullptr;
  if (!root) return;
  QPoint local(at.x, at.y);
  QWidget* target = WidgetAt(root, local);
  QEvent::Type type = QEvent::MouseMove;
  Qt::MouseButton button = Qt::NoButton;
  // Qt reports the buttons still down after the event, so a press includes its own button and a
  // release does not.
  Qt::MouseButtons held = Qt::NoButton;
  switch (msg) {
    case WM_LBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::LeftButton; held = Qt::LeftButton; break;
    case WM_LBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::LeftButton; break;
    case WM_LBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::LeftButton; held = Qt::LeftButton; break;
    case WM_RBUTTONDOWN: type = QEvent::MouseButtonPress; button = Qt::RightButton; held = Qt::RightButton; break;
    case WM_RBUTTONUP: type = QEvent::MouseButtonRelease; button = Qt::RightButton; break;
    case WM_RBUTTONDBLCLK: type = QEvent::MouseButtonDblClick; button = Qt::RightButton; held = Qt::RightButton; break;
    default:
      // Messages not listed above go out as a move, and only here do the MK_ button bits of `keys`
      // count, which makes a drag possible.
      if (keys & MK_LBUTTON) held |= Qt::LeftButton;
      if (keys & MK_RBUTTON) held |= Qt::RightButton;
      break;
  }
  QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button, held, Modifiers(keys));
  QApplication::sendEvent(target, &event);
}

void SimulateClick(Window* window, Point at, WPARAM keys) {
  SimulateMouse(window, WM_LBUTTONDOWN, at, keys);
  // The release looks up its target anew, so it can reach another widget if the press moved or hid
  // the first one.
  SimulateMouse(window, WM_LBUTTONUP, at, keys);
}

void SimulateWheel(Window* window, Point at, int delta, WPARAM keys) {
  QWidget* root = window && window->Internal()->widget ? window->Internal()->widget : nullptr;
  if (!root) return;
  QPoint local(at.x, at.y);
  QWidget* target = WidgetAt(root, local);
  // The turn is passed as a vertical angle in eighths of a degree: 120 is one notch of 15 degrees.
  // The pixel delta stays empty.
  QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Modifiers(keys), Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

void SimulateKey(Window* window, WPARAM key, const std::string& text, WPARAM keys) {
  QWidget* root = window && window->Internal()->widget ? window->Internal()->widget : nullptr;
  if (!root) return;
  // A virtual key without a toolkit key is still sent, as Key_unknown with its text.
  const int toolkitKey = ToolkitKeyOf(key);
  const QString typed = QString::fromLatin1(text.c_str());
  QKeyEvent press(QEvent::KeyPress, toolkitKey, Modifiers(keys), typed);
  QApplication::sendEvent(root, &press);
  QKeyEvent release(QEvent::KeyRelease, toolkitKey, Modifiers(keys), typed);
  QApplication::sendEvent(root, &release);
}

}  // namespace ui
