#include "platform/ui/window_widget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/key_map.h"

namespace ui {

namespace {

constexpr LPARAM kKeyRepeatBit = LPARAM{1} << 30;

WPARAM KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  WPARAM state = 0;
  if (buttons & Qt::LeftButton) state |= MK_LBUTTON;
  if (buttons & Qt::RightButton) state |= MK_RBUTTON;
  if (modifiers & Qt::ShiftModifier) state |= MK_SHIFT;
  if (modifiers & Qt::ControlModifier) state |= MK_CONTROL;
  return state;
}

// Input goes to the capture window while one holds the capture, else to the window under it.
Window* MouseTarget(Window* under, QPoint& point, const QWidget* from) {
  Window* capture = Window::GetCapture();
  if (!capture || capture == under || !capture->Internal()->widget) return under;
  point = capture->Internal()->widget->mapFromGlobal(from->mapToGlobal(point));
  return capture;
}

bool EnabledWithAncestors(const Window* window) {
  if (!window) return false;
  for (const Window* w = window; w; w = w->GetParent())
    if (!w->IsWindowEnabled()) return false;
  return true;
}

}  // namespace

LRESULT DeliverInput(Window* target, UINT msg, WPARAM wParam, LPARAM lParam) {
  for (Window* w = target; w; w = w->GetParent())
    if (w->PreTranslateMessage(msg, wParam, lParam)) return 0;
  return target->WindowProc(msg, wParam, lParam);
}

void DeliverKeyDown(Window* target, UINT msg, WPARAM key, LPARAM lParam, WPARAM modifiers) {
  Window* accelerators = Window::AcceleratorWindow();
  if (accelerators && accelerators->IsCreated() && accelerators->TranslateAccelerator(key, modifiers)) return;
  DeliverInput(target, msg, key, lParam);
}

WindowWidget::WindowWidget(Window* owner, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), owner_(owner) {
  // Every widget copies its whole surface, so none needs the toolkit's background. Top-level
  // windows are opaque; a child is marked so by its class (Window::Create): were all children
  // opaque, the toolkit would cut each control out of the region its parent paints and out
  // of the region it flushes, and the unions and intersections of those many-holed regions
  // cost more than copying the parent's pixels under the controls once.
  if (flags & Qt::Window) setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);   // the focus moves only where the program moves it
}

bool WindowWidget::event(QEvent* event) {
  // The toolkit drops keys that reach a disabled window (the main window under a popup that
  // has not got the keyboard yet). The program routes keys by its own focus: while that lies in
  // an enabled window (the popup's control) they go there; a focus in a disabled window takes none.
  if (owner_ && !isEnabled() && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    if (EnabledWithAncestors(Window::GetFocus())) Key(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
    return true;
  }
  if (owner_ && isWindow() &&
      (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)) {
    owner_->WindowProc(WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
  }
  return QWidget::event(event);
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  if (!owner_) return;
  if (owner_->IsInvalid()) owner_->PaintNow();
  const QImage* image = ImageOf(owner_->Surface());
  if (!image) return;
  // One straight copy per rectangle of the exposed region: an image drawn through the whole
  // region as its clip (where children cover parts of it) is blended span by span, handed out
  // to the toolkit's worker threads, which costs more than the copy.
  QPainter painter(this);
  const QRegion& region = event->region();
  for (const QRect& rect : region) {
    if (CoveredByChild(rect)) continue;
    if (region.rectCount() > 1) painter.setClipRect(rect);
    painter.drawImage(rect.topLeft(), *image, rect);
  }
}

// Children are see-through to the toolkit, so each one that meets the exposed region paints in
// the same pass, after its parent: a rectangle wholly under one of them (the view under the
// page) need not be copied first.
bool WindowWidget::CoveredByChild(const QRect& rect) const {
  for (const QObject* object : children()) {
    if (!object->isWidgetType()) continue;
    const auto* child = static_cast<const QWidget*>(object);
    if (!child->isWindow() && child->isVisible() && child->updatesEnabled() && child->geometry().contains(rect)) return true;
  }
  return false;
}

void WindowWidget::Mouse(QMouseEvent* event, UINT leftMsg, UINT rightMsg) {
  if (!owner_) return;
  const UINT msg = event->button() == Qt::RightButton ? rightMsg : leftMsg;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton && event->button() != Qt::NoButton) return;
  QPoint point = event->position().toPoint();
  Window* target = MouseTarget(owner_, point, this);
  DeliverInput(target, msg, KeyState(event->buttons(), event->modifiers()), MAKELPARAM(point.x(), point.y()));
}

void WindowWidget::mousePressEvent(QMouseEvent* event) { Mouse(event, WM_LBUTTONDOWN, WM_RBUTTONDOWN); }
void WindowWidget::mouseReleaseEvent(QMouseEvent* event) { Mouse(event, WM_LBUTTONUP, WM_RBUTTONUP); }
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) { Mouse(event, WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK); }
void WindowWidget::mouseMoveEvent(QMouseEvent* event) { Mouse(event, WM_MOUSEMOVE, WM_MOUSEMOVE); }

void WindowWidget::wheelEvent(QWheelEvent* event) {
  if (!owner_) return;
  // The wheel turns what has the keyboard focus, as the keys do.
  Window* target = Window::GetFocus() ? Window::GetFocus() : owner_;
  const QPoint global = event->globalPosition().toPoint();
  const WPARAM wParam = MAKEWPARAM(static_cast<int>(KeyState(event->buttons(), event->modifiers())), event->angleDelta().y());
  DeliverInput(target, WM_MOUSEWHEEL, wParam, MAKELPARAM(global.x(), global.y()));
}

void WindowWidget::Key(QKeyEvent* event, bool down) {
  if (!owner_) return;
  Window* target = Window::GetFocus() ? Window::GetFocus() : owner_;
  const bool alt = event->modifiers() & Qt::AltModifier;
  const WPARAM key = VirtualKeyOf(event->key());
  const LPARAM repeat = event->isAutoRepeat() ? kKeyRepeatBit : 0;
  if (key != 0) {
    const UINT msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    if (down) {
      const WPARAM modifiers = KeyState(Qt::NoButton, event->modifiers()) | (alt ? MK_ALT : 0);
      DeliverKeyDown(target, msg, key, repeat, modifiers);
    } else {
      DeliverInput(target, msg, key, repeat);
    }
  }
  if (!down || alt) return;
  const QByteArray text = event->text().toLatin1();
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\b' || c == '\r' || c == '\x1b')
      DeliverInput(target, WM_CHAR, static_cast<unsigned char>(c), repeat);
  }
}

void WindowWidget::keyPressEvent(QKeyEvent* event) { Key(event, true); }
void WindowWidget::keyReleaseEvent(QKeyEvent* event) { Key(event, false); }

void WindowWidget::timerEvent(QTimerEvent* event) {
  if (!owner_) return;
  for (const auto& [id, toolkitId] : owner_->Internal()->timers) {
    if (toolkitId == event->timerId()) {
      owner_->WindowProc(WM_TIMER, id, 0);
      return;
    }
  }
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // Closing is the window's decision: it answers WM_CLOSE and destroys itself if it agrees.
  event->ignore();
  if (owner_) owner_->SendMessage(WM_CLOSE);
}

bool WindowWidget::focusNextPrevChild(bool) { return false; }   // Tab is a key like any other

}  // namespace ui
