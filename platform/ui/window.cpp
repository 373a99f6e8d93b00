#include "platform/ui/window.h"

#include <QCursor>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <limits>

#include "platform/ui/bitmap_impl.h"
#include "platform/ui/cursor_impl.h"
#include "platform/ui/dc.h"
#include "platform/ui/image_parts.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window_class.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

Window* s_capture = nullptr;
Window* s_focus = nullptr;
uint64_t s_nextSerial = 1;
constexpr UINT kMinimumTimerMs = 10;

Qt::WindowFlags TopLevelFlags(uint32_t style) {
  if ((style & WS_CAPTION) != WS_CAPTION) return Qt::Window | Qt::FramelessWindowHint;
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style & WS_MINIMIZEBOX) flags |= Qt::WindowMinimizeButtonHint;
  if (style & WS_MAXIMIZEBOX) flags |= Qt::WindowMaximizeButtonHint;
  return flags;
}

bool IsChildStyle(const Window* parent, uint32_t style) { return parent && (style & WS_CHILD); }

// A child window's non-client frame, outside in: WS_BORDER's black line, then the sunken client
// edge (shadow and highlight, then dark shadow and light). Clicks on it reach what lies below.
constexpr COLORREF kBorderLine = 0x000000;
constexpr COLORREF kEdgeShadow = 0x808080, kEdgeHighlight = 0xFFFFFF;
constexpr COLORREF kEdgeDarkShadow = 0x404040, kEdgeLight = 0xC0C0C0;

class NonClientFrame : public QWidget {
 public:
  NonClientFrame(QWidget* parent, bool border, bool clientEdge) : QWidget(parent), border_(border), clientEdge_(clientEdge) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
  }
  int Thickness() const { return (border_ ? 1 : 0) + (clientEdge_ ? 2 : 0); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    QRect ring = rect();
    auto draw = [&](COLORREF topLeft, COLORREF bottomRight) {
      const QColor tl(ToPixel(topLeft)), br(ToPixel(bottomRight));
      painter.fillRect(ring.left(), ring.top(), ring.width(), 1, tl);
      painter.fillRect(ring.left(), ring.top(), 1, ring.height(), tl);
      painter.fillRect(ring.left(), ring.bottom(), ring.width(), 1, br);
      painter.fillRect(ring.right(), ring.top(), 1, ring.height(), br);
      ring.adjust(1, 1, -1, -1);
    };
    if (border_) draw(kBorderLine, kBorderLine);
    if (clientEdge_) {
      draw(kEdgeShadow, kEdgeHighlight);
      draw(kEdgeDarkShadow, kEdgeLight);
    }
  }

 private:
  bool border_;
  bool clientEdge_;
};

// What places and shows the window among its siblings: its frame when it has one.
QWidget* Outer(const Window::Impl& impl) { return impl.frame ? impl.frame : impl.widget; }

// The client inside a window rectangle of this size.
Rect ClientIn(const Window::Impl& impl, Size outer) {
  const int t = impl.frame ? static_cast<const NonClientFrame*>(impl.frame)->Thickness() : 0;
  return Rect::FromSize(t, t, std::max(outer.cx - 2 * t, 0), std::max(outer.cy - 2 * t, 0));
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}

Window::~Window() { Destroy(); }

bool Window::Create(Window* parent, const Rect& rect, UINT id, uint32_t style, const WindowClass* windowClass,
                    uint32_t exStyle) {
  if (IsCreated()) return false;
  const bool child = IsChildStyle(parent, style);
  QWidget* parentWidget = parent && parent->IsCreated() ? parent->impl_->clientArea : nullptr;
  if (parent && !parentWidget) return false;
  const bool border = child && (style & WS_BORDER), clientEdge = child && (exStyle & WS_EX_CLIENTEDGE);
  if (border || clientEdge) {
    impl_->frame = new NonClientFrame(parentWidget, border, clientEdge);
    impl_->frame->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    parentWidget = impl_->frame;
  }
  impl_->widget = new WindowWidget(this, parentWidget, child ? Qt::Widget : TopLevelFlags(style));
  impl_->clientArea = impl_->widget;
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  serial_ = s_nextSerial++;
  id_ = id;
  style_ = style;
  class_ = windowClass;
  rect_ = rect;
  const Rect client = impl_->frame ? ClientIn(*impl_, {rect.Width(), rect.Height()}) : rect;
  size_ = {client.Width(), client.Height()};
  impl_->widget->setGeometry(client.left, client.top, size_.cx, size_.cy);
  if (!child) impl_->widget->setFixedSize(size_.cx, size_.cy);
  SetCursor(cursor_);
  if (class_ && class_->opaque) impl_->widget->setAttribute(Qt::WA_OpaquePaintEvent);
  if (style_ & WS_DISABLED) impl_->widget->setEnabled(false);
  ResizeSurface();
  if (WindowProc(WM_CREATE, 0, 0) == -1) {
    Destroy();
    return false;
  }
  // A child the toolkit has not been told to hide shows with its parent, so a window created
  // hidden is hidden explicitly: otherwise one created under a parent not yet on screen would
  // appear when the parent does, whatever its style says.
  if (IsCreated()) Outer(*impl_)->setVisible((style_ & WS_VISIBLE) != 0);
  if (IsCreated()) PublishVisibility();
  return IsCreated();
}

void Window::Destroy() {
  if (!impl_->widget) return;
  if (s_capture == this) ReleaseCapture();
  if (s_focus == this) s_focus = nullptr;
  const std::vector<Window*> children = children_;
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->Destroy();
  WindowProc(WM_DESTROY, 0, 0);
  shown_.store(false, std::memory_order_release);
  WindowWidget* widget = std::exchange(impl_->widget, nullptr);
  QWidget* outer = std::exchange(impl_->frame, nullptr);
  if (!outer) outer = widget;
  impl_->clientArea = nullptr;
  impl_->timers.clear();
  impl_->intervals.clear();
  widget->Orphan();
  outer->hide();
  // Destroying often happens inside one of the widget's own event handlers; the toolkit
  // deletes it (with its frame) once that has returned.
  outer->deleteLater();
  DetachFromParent();
}

void Window::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  parent_ = nullptr;
}

bool Window::IsCreated() const { return impl_->widget != nullptr; }

LRESULT Window::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_ERASEBKGND:
      if (class_ && class_->background && wParam) {
        reinterpret_cast<DC*>(wParam)->FillRect(GetClientRect(), *class_->background);
        return 1;
      }
      return 0;
    case WM_CLOSE:
      Destroy();
      return 0;
    case WM_MOUSEWHEEL:
      // A wheel turn a control leaves alone goes on up to the window that turns it into steps.
      return IsChildStyle(parent_, style_) ? parent_->SendMessage(msg, wParam, lParam) : 0;
    default:
      return 0;
  }
}

bool Window::PreTranslateMessage(UINT, WPARAM, LPARAM) { return false; }

namespace {
Window* gAcceleratorWindow = nullptr;
}

bool Window::TranslateAccelerator(WPARAM, WPARAM) { return false; }

void Window::SetAcceleratorWindow(Window* window) { gAcceleratorWindow = window; }

Window* Window::AcceleratorWindow() { return gAcceleratorWindow; }

LRESULT Window::SendMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return plat::SendMessage(this, msg, wParam, lParam); }
bool Window::PostMessage(UINT msg, WPARAM wParam, LPARAM lParam) { return plat::PostMessage(this, msg, wParam, lParam); }

Window* Window::GetTopLevel() {
  Window* w = this;
  while (w->parent_ && IsChildStyle(w->parent_, w->style_)) w = w->parent_;
  return w;
}

Window* Window::GetDlgItem(UINT id) const {
  for (Window* child : children_)
    if (child->id_ == id) return child;
  return nullptr;
}

Window* Window::FindDescendant(UINT id) const {
  // Children are kept in creation order, but a grandchild may be older than a later child's
  // sibling; the earliest creation wins.
  Window* best = nullptr;
  for (Window* child : children_) {
    if (child->id_ == id && (!best || child->serial_ < best->serial_)) best = child;
    Window* inner = child->FindDescendant(id);
    if (inner && (!best || inner->serial_ < best->serial_)) best = inner;
  }
  return best;
}

void Window::ModifyStyle(uint32_t remove, uint32_t add) {
  const uint32_t after = (style_ & ~remove) | add;
  if (!impl_->widget) {
    style_ = after;
    return;
  }
  // Visibility and enabling go through their own calls, which change those two bits.
  constexpr uint32_t kStateBits = WS_VISIBLE | WS_DISABLED;
  const uint32_t before = style_;
  style_ = (after & ~kStateBits) | (before & kStateBits);
  if ((before ^ after) & WS_DISABLED) EnableWindow((after & WS_DISABLED) == 0);
  if ((before ^ after) & WS_VISIBLE) ShowWindow(after & WS_VISIBLE ? Show::Normal : Show::Hide);
}

void Window::ShowWindow(Show how) {
  if (!impl_->widget) return;
  const bool visible = how != Show::Hide;
  if (visible) style_ |= WS_VISIBLE;
  else style_ &= ~WS_VISIBLE;
  QWidget* outer = Outer(*impl_);
  if (visible == !outer->isHidden()) return;
  outer->setAttribute(Qt::WA_ShowWithoutActivating, how == Show::NoActivate);
  outer->setVisible(visible);
  PublishVisibility();
  WindowProc(WM_SHOWWINDOW, visible ? 1 : 0, 0);
  for (Window* child : std::vector<Window*>(children_)) child->PublishAncestorChange();
}

void Window::PublishVisibility() { shown_.store(IsWindowVisible(), std::memory_order_release); }

void Window::PublishAncestorChange() {
  const bool now = IsWindowVisible();
  if (shown_.exchange(now, std::memory_order_acq_rel) == now) return;   // nothing below changed either
  WindowProc(WM_SHOWWINDOW, now ? 1 : 0, SHOW_BY_ANCESTOR);
  for (Window* child : std::vector<Window*>(children_)) child->PublishAncestorChange();
}

bool Window::IsWindowVisible() const {
  for (const Window* w = this; w; w = w->parent_) {
    if (!w->impl_->widget || !(w->style_ & WS_VISIBLE)) return false;
    if (!IsChildStyle(w->parent_, w->style_)) break;
  }
  return true;
}

void Window::MoveWindow(const Rect& rect, bool repaint) {
  if (!impl_->widget) return;
  const bool moved = rect.left != rect_.left || rect.top != rect_.top;
  const Rect client = impl_->frame ? ClientIn(*impl_, {rect.Width(), rect.Height()}) : rect;
  const bool resized = client.Width() != size_.cx || client.Height() != size_.cy;
  rect_ = rect;
  if (resized) {
    size_ = {client.Width(), client.Height()};
    if (!IsChildStyle(parent_, style_)) impl_->widget->setFixedSize(size_.cx, size_.cy);
    ResizeSurface();
  }
  if (impl_->frame) impl_->frame->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  impl_->widget->setGeometry(client.left, client.top, size_.cx, size_.cy);
  if (moved) WindowProc(WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  if (resized) WindowProc(WM_SIZE, 0, MAKELPARAM(size_.cx, size_.cy));
  if (repaint) Invalidate();
}

Rect Window::GetWindowRect() const { return rect_; }

Point Window::ClientToScreen(Point p) const {
  if (!impl_->widget) return p;
  const QPoint global = impl_->widget->mapToGlobal(QPoint(p.x, p.y));
  return {global.x(), global.y()};
}

Point Window::ScreenToClient(Point p) const {
  if (!impl_->widget) return p;
  const QPoint local = impl_->widget->mapFromGlobal(QPoint(p.x, p.y));
  return {local.x(), local.y()};
}

void Window::BringToTop() {
  if (impl_->widget) Outer(*impl_)->raise();
}

void Window::SetActiveWindow() {
  if (impl_->widget) impl_->widget->window()->activateWindow();
}

void Window::EnableWindow(bool enable) {
  const bool was = IsWindowEnabled();
  if (enable) style_ &= ~WS_DISABLED;
  else style_ |= WS_DISABLED;
  if (!impl_->widget || was == enable) return;
  impl_->widget->setEnabled(enable);
  // A disabled window gets no more mouse input, so a capture held in it would never see the
  // button come up and would take the next click meant for another window (a popup that
  // opened on the press): disabling ends it, as the capture's owner is told.
  if (!enable) {
    for (const Window* w = s_capture; w; w = w->GetParent()) {
      if (w != this) continue;
      ReleaseCapture();
      break;
    }
  }
  WindowProc(WM_ENABLE, enable ? 1 : 0, 0);
}

void Window::SetWindowText(const std::string& text) {
  text_ = text;
  if (impl_->widget && impl_->widget->isWindow()) impl_->widget->setWindowTitle(QString::fromLatin1(text.c_str()));
}

void Window::Invalidate(bool erase) { InvalidateRect(GetClientRect(), erase); }

void Window::InvalidateRect(const Rect& rect, bool erase) {
  if (!impl_->widget) return;
  const Rect area = rect.Intersect(GetClientRect());
  if (area.IsEmpty()) return;
  eraseDue_ = eraseDue_ || erase;
  if (!invalid_.IsEmpty()) {
    // Already due to paint whole: a window repaints all of its surface, so asking again would
    // only grow the toolkit's dirty region by one more rectangle.
    invalid_ = {std::min(invalid_.left, area.left), std::min(invalid_.top, area.top),
                std::max(invalid_.right, area.right), std::max(invalid_.bottom, area.bottom)};
    return;
  }
  invalid_ = area;
  impl_->widget->update();
}

void Window::PaintNow() {
  // Cleared first, so that a handler invalidating again gets another WM_PAINT.
  const bool erase = std::exchange(eraseDue_, false);
  invalid_ = {};
  if (erase) {
    DC dc(Surface());
    WindowProc(WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
  }
  WindowProc(WM_PAINT, 0, 0);
}

bool Window::PaintIfDue() {
  if (!impl_->widget || !IsInvalid() || PaintHold::Held()) return false;
  for (const Window* w = this; w; w = w->parent_)
    if (w->redrawHeld_) return false;
  PaintNow();
  return true;
}

void Window::UpdateSurface() {
  if (PaintIfDue()) impl_->widget->update();
}

void Window::UpdateWindow() {
  if (!PaintIfDue()) return;
  // While the screen changes (a page or a function being built, a popup opening) each control
  // paints as it is set up; the screen takes them all together in the next paint cycle
  // rather than once per control.
  if (gbScreenChanging.load(std::memory_order_relaxed)) impl_->widget->update();
  else impl_->widget->repaint();
}

void Window::SetRedraw(bool on) {
  redrawHeld_ = !on;
  // Qt then also skips working out what each moved child uncovers.
  if (impl_->widget) impl_->widget->setUpdatesEnabled(on);
}

void Window::ShowSurface() {
  if (impl_->widget) impl_->widget->update();
}

Bitmap Window::BlankSurface() const { return Bitmap::Colour(std::max(size_.cx, 1), std::max(size_.cy, 1)); }

void Window::ResizeSurface() {
  // A window gets its surface when it first draws: most windows of a start (other pages,
  // popups not open yet) never do before they are shown.
  if (!impl_->surface.IsNull()) {
    Bitmap resized = BlankSurface();
    DC(resized).DrawBitmap(impl_->surface, 0, 0);
    impl_->surface = std::move(resized);
  }
  invalid_ = {};
  Invalidate();
}

void Window::SetCapture() {
  if (!impl_->widget || s_capture == this) return;
  // The toolkit already keeps a pressed button's moves with the pressed widget; the layer
  // routes every other mouse message to the capture window itself.
  Window* previous = std::exchange(s_capture, this);
  if (previous) previous->WindowProc(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(this));
}

void Window::ReleaseCapture() {
  Window* previous = std::exchange(s_capture, nullptr);
  if (!previous) return;
  previous->WindowProc(WM_CAPTURECHANGED, 0, 0);
}

Window* Window::GetCapture() { return s_capture; }

void Window::SetFocus() {
  if (!impl_->widget || s_focus == this) return;
  Window* previous = std::exchange(s_focus, this);
  if (previous) previous->WindowProc(WM_KILLFOCUS, reinterpret_cast<WPARAM>(this), 0);
  if (s_focus != this || !impl_->widget) return;   // the old focus window moved it on
  impl_->widget->setFocus(Qt::OtherFocusReason);
  WindowProc(WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
}

Window* Window::GetFocus() { return s_focus; }

void Window::SetCursor(const Cursor* cursor) {
  cursor_ = cursor;
  if (!impl_->widget) return;
  const Cursor* shown = cursor ? cursor : (class_ ? class_->cursor : nullptr);
  if (shown) impl_->widget->setCursor(shown->Internal()->cursor);
  else impl_->widget->unsetCursor();
}

bool Window::SetTimer(UINT id, UINT intervalMs) {
  if (!impl_->widget) return false;
  // Shorter intervals would only spin the event loop; they run at the shortest one.
  intervalMs = std::max(intervalMs, kMinimumTimerMs);
  KillTimer(id);
  const int toolkitId = impl_->widget->startTimer(static_cast<int>(std::min<UINT>(intervalMs, std::numeric_limits<int>::max())),
                                                  Qt::PreciseTimer);
  if (toolkitId == 0) return false;
  impl_->timers[id] = toolkitId;
  impl_->intervals[id] = intervalMs;
  return true;
}

bool Window::KillTimer(UINT id) {
  auto it = impl_->timers.find(id);
  if (it == impl_->timers.end()) return false;
  if (impl_->widget) impl_->widget->killTimer(it->second);
  impl_->timers.erase(it);
  impl_->intervals.erase(id);
  return true;
}

UINT Window::TimerInterval(UINT id) const {
  auto it = impl_->intervals.find(id);
  return it == impl_->intervals.end() ? 0 : it->second;
}

bool Window::PresentImage(Bitmap image, Point at) {
  const Rect whole{0, 0, image.Width(), image.Height()};
  return PresentImageParts(std::move(image), {{this, whole, at}});
}

Bitmap& Window::Surface() {
  if (impl_->surface.IsNull()) impl_->surface = BlankSurface();
  return impl_->surface;
}

Bitmap Window::Grab() {
  if (!impl_->widget) return {};
  if (IsInvalid()) PaintNow();
  Bitmap out = Bitmap::Colour(std::max(size_.cx, 1), std::max(size_.cy, 1));
  QImage* image = ImageOf(out);
  *image = impl_->widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return out;
}

}  // namespace ui
