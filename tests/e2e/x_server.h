#pragma once
// A private X server (Xvfb on a display it picks itself) and the few X requests the tests make:
// find a mapped top-level window by name, its geometry, a window-manager close, a key press and
// a picture of the whole screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/bitmap.h"
#include "tests/e2e/child_process.h"

struct _XDisplay;

namespace e2e {

// The X headers stay in x_server.cpp: their macros clash with the window layer's names.
using XWindow = unsigned long;

struct WindowInfo {
  XWindow id;
  int x, y, width, height;
};

class XServer {
 public:
  XServer(int width, int height);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  bool Running() const { return display_ != nullptr; }
  // Ends the server as a crash or a logout would, under every client still connected.
  void Stop();
  const std::string& DisplayName() const { return name_; }

  // Mapped top-level windows with this title, oldest first.
  std::vector<WindowInfo> MappedWindows(const std::string& title);
  // Waits until `count` such windows are mapped; the list of them, or empty on time-out.
  std::vector<WindowInfo> WaitForWindows(const std::string& title, size_t count, int timeoutMs);
  // What a window manager sends when the user closes a window.
  void RequestClose(XWindow window);
  // A press and release of Return in `window`.
  void PressReturn(XWindow window);
  // A real pointer click and real key presses (xdotool, through the XTEST extension), as a
  // user gives them: screen coordinates; keys in xdotool's names ("Tab", "alt+0").
  bool Click(int x, int y);
  bool Keys(const std::string& keys);
  // Gives `window` the keyboard focus, as nothing but a click does without a window manager.
  bool Focus(XWindow window);
  // A press at (x, y), a move to (x + dx, y + dy) in steps of a pixel and a release there.
  bool Drag(int x, int y, int dx, int dy);
  // The screen as it is shown: the root window's pixels, every window over it included. An
  // empty bitmap when the server is gone or the screen is not true colour.
  ui::Bitmap Screenshot();

 private:
  std::unique_ptr<ChildProcess> xvfb_;
  std::string name_;
  ::_XDisplay* display_ = nullptr;
};

// The path of a program found on PATH, or empty.
std::string FindOnPath(const std::string& program);

}  // namespace e2e
