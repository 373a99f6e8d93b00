#pragma once
// The window base. A Window is a message target living on the UI thread: everything that
// happens to it arrives as a message in WindowProc, which derived classes override with a
// switch over the messages they handle, passing the rest to their base.
//
// Each window has a surface (a bitmap of its client size) that its contexts draw into; the
// screen shows the surface. WM_PAINT is sent when the window is invalid and due to be shown,
// or at once by UpdateWindow.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/message.h"
#include "platform/ui/bitmap.h"
#include "platform/ui/geometry.h"
#include "platform/ui/window_messages.h"

namespace ui {

class Cursor;
struct WindowClass;

// While one is alive, UpdateWindow paints nothing at once: a screen built of many controls,
// each set up in several steps that each ask for a paint, is painted in the next paint cycle,
// every control once in its final state, and reaches the screen as one change.
class PaintHold {
 public:
  PaintHold() { depth_.fetch_add(1, std::memory_order_relaxed); }
  ~PaintHold() { depth_.fetch_sub(1, std::memory_order_relaxed); }
  PaintHold(const PaintHold&) = delete;
  PaintHold& operator=(const PaintHold&) = delete;
  static bool Held() { return depth_.load(std::memory_order_relaxed) > 0; }

 private:
  static inline std::atomic<int> depth_{0};
};

class Window : public plat::MessageTarget {
 public:
  Window();
  // Destroys the window if it still exists. By then the derived parts are gone, so their
  // WM_DESTROY handlers do not run: a class that needs its own calls Destroy in its destructor.
  ~Window() override;

  // Creates the window. A child (parent given) is placed at `rect` in the parent's client area,
  // a top-level window (no parent) at `rect` on the screen; WS_POPUP makes a top-level window
  // without caption or border. The window is hidden unless `style` has WS_VISIBLE. WM_CREATE is
  // sent before Create returns; a handler answering -1 refuses and Create returns false.
  // A child's WS_BORDER and WS_EX_CLIENTEDGE (in `exStyle`) frame its client inside `rect`.
  bool Create(Window* parent, const Rect& rect, UINT id = 0, uint32_t style = WS_CHILD | WS_VISIBLE,
              const WindowClass* windowClass = nullptr, uint32_t exStyle = 0);
  // Destroys the children (last created first), sends WM_DESTROY, then removes the window.
  // The object stays and may be created again.
  void Destroy();
  bool IsCreated() const;

  // The base handles WM_ERASEBKGND (fills with the class background), WM_CLOSE (destroys
  // the window) and WM_MOUSEWHEEL (a child passes it to its parent); every other message
  // answers 0.
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Runs before an input message (keys, characters, mouse, wheel) is delivered; it is
  // asked first of the window that receives the input, then of each of its ancestors. True
  // swallows the message.
  virtual bool PreTranslateMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  // The thread's accelerator window is asked first of every key press, whichever window has
  // the focus (a popup's controls too): `modifiers` holds MK_SHIFT, MK_CONTROL and MK_ALT.
  // True swallows the key.
  virtual bool TranslateAccelerator(WPARAM key, WPARAM modifiers);
  static void SetAcceleratorWindow(Window* window);
  static Window* AcceleratorWindow();

  LRESULT SendMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  bool PostMessage(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);

  Window* GetParent() const { return parent_; }
  Window* GetTopLevel();
  const std::vector<Window*>& Children() const { return children_; }   // in creation order
  // The first direct child with this id, in creation order.
  Window* GetDlgItem(UINT id) const;
  // The first descendant with this id in creation order (ids need not be unique).
  Window* FindDescendant(UINT id) const;
  UINT GetDlgCtrlID() const { return id_; }
  void SetDlgCtrlID(UINT id) { id_ = id; }
  uint32_t GetStyle() const { return style_; }
  // Changes the style bits; WS_VISIBLE and WS_DISABLED are shown and enabled accordingly.
  void ModifyStyle(uint32_t remove, uint32_t add);
  const WindowClass* GetWindowClass() const { return class_; }

  // A window whose visibility changes through its own call gets WM_SHOWWINDOW with lParam 0;
  // each descendant whose visibility changes with it gets SHOW_BY_ANCESTOR.
  void ShowWindow(Show how);
  // Own visibility and every ancestor's.
  bool IsWindowVisible() const;
  // The same, as the UI thread last published it: safe to read on any thread, so that a
  // drawing thread can skip what is not on screen.
  bool IsVisibleFromAnyThread() const { return shown_.load(std::memory_order_acquire); }
  void MoveWindow(const Rect& rect, bool repaint = true);
  void MoveWindow(int x, int y, int width, int height, bool repaint = true) {
    MoveWindow(Rect::FromSize(x, y, width, height), repaint);
  }
  // In the parent's client coordinates; on the screen for a top-level window.
  Rect GetWindowRect() const;
  Rect GetClientRect() const { return Rect{0, 0, size_.cx, size_.cy}; }
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  void BringToTop();   // above its siblings
  // Gives this window's top-level window the keyboard, as a click on it would.
  void SetActiveWindow();
  void EnableWindow(bool enable);
  bool IsWindowEnabled() const { return (style_ & WS_DISABLED) == 0; }
  void SetWindowText(const std::string& text);
  const std::string& GetWindowText() const { return text_; }

  // Marks the client area (or part of it) for WM_PAINT; `erase` sends WM_ERASEBKGND first.
  void Invalidate(bool erase = true);
  void InvalidateRect(const Rect& rect, bool erase = true);
  bool IsInvalid() const { return !invalid_.IsEmpty(); }
  Rect InvalidRect() const { return invalid_; }
  // Paints an invalid window at once and puts the surface on the screen (while the screen is
  // changing, in the next paint cycle); while this window or an ancestor holds its redraw, or
  // a PaintHold is alive, the window stays invalid and paints in the next paint cycle.
  void UpdateWindow();
  // Paints an invalid window into its surface at once, under the same holds as UpdateWindow,
  // and leaves putting it on the screen to the next paint cycle. For a see-through child that
  // needs the pixels behind it while it paints: putting the parent on the screen at once would
  // paint the parent's other invalid children there and then, over the surface of an ancestor
  // still in the middle of its own paint.
  void UpdateSurface();
  // Off: a window rebuilding many children at once keeps them from painting one by one (each
  // see-through child would repaint the windows behind it); on again, they paint together.
  void SetRedraw(bool on);

  // All mouse input goes to this window until ReleaseCapture.
  void SetCapture();
  static void ReleaseCapture();
  static Window* GetCapture();
  // Sends WM_KILLFOCUS to the window that had the focus and WM_SETFOCUS to this one; keys go
  // to the focus window.
  void SetFocus();
  static Window* GetFocus();
  // The cursor over this window (overrides the class cursor; null: the class cursor).
  void SetCursor(const Cursor* cursor);
  const Cursor* GetCursor() const { return cursor_; }

  // Starts or restarts timer `id` of this window: WM_TIMER with wParam = id every
  // `intervalMs` (at least 10) until KillTimer. Needs a created window.
  bool SetTimer(UINT id, UINT intervalMs);
  bool KillTimer(UINT id);
  // The running interval of timer `id`, 0 when it is not running.
  UINT TimerInterval(UINT id) const;

  // Shows an image drawn on another thread: callable from any thread, it hands the image to
  // the UI thread, which copies it onto the surface at `at` and shows it. False when the
  // window is gone; a window destroyed before the hand-over simply drops the image.
  bool PresentImage(Bitmap image, Point at);

  // The surface the contexts draw into (client size), made black when first asked for.
  Bitmap& Surface();
  // Renders the window with its visible children as the screen would show them.
  Bitmap Grab();

  struct Impl;
  Impl* Internal() const { return impl_.get(); }

 private:
  friend class WindowWidget;
  friend class ClientDC;
  void ShowSurface();   // the surface changed outside WM_PAINT
  void PaintNow();      // erase and WM_PAINT into the surface
  bool PaintIfDue();    // PaintNow when invalid and no hold stops it; false when it did not paint
  void DetachFromParent();
  void ResizeSurface();
  Bitmap BlankSurface() const;   // black, of the client size
  // Republishes the visibility of this window and of its descendants.
  void PublishVisibility();
  void PublishAncestorChange();

  std::unique_ptr<Impl> impl_;
  Window* parent_ = nullptr;
  std::vector<Window*> children_;
  uint64_t serial_ = 0;   // creation order across all windows
  UINT id_ = 0;
  uint32_t style_ = 0;
  const WindowClass* class_ = nullptr;
  const Cursor* cursor_ = nullptr;
  std::string text_;
  Rect rect_;
  Size size_;
  Rect invalid_;
  bool redrawHeld_ = false;
  bool eraseDue_ = false;
  std::atomic<bool> shown_{false};
};

}  // namespace ui
