/*
 * Runs a private Xvfb and drives it in two ways. Window lists, close requests, the Return key and
 * screenshots go through the Xlib connection opened in the constructor, while pointer moves, focus
 * and ordinary keys go through xdotool commands that reach the same display by its name. The
 * constructor throws nothing on failure: it returns early with no connection, so a caller checks
 * Running() before the requests that use the connection. The X error handler installed there is
 * shared by the whole process, not held per server.
 */
#include "tests/e2e/x_server.h"

#include <algorithm>
#include <cstdint>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr auto kPoll = std::chrono::milliseconds(50);
// With 24 bits a true colour screen gives eight bits to each of red, green and blue, the width
// Channel's result relies on.
constexpr int kScreenDepth = 24;

// Reads the display number Xvfb writes once it is ready to take clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{fd, POLLIN, 0};
    // A time-out (0) and an interrupted wait (-1) both lead back to the deadline check. The short
    // wait keeps that check frequent.
    if (poll(&p, 1, static_cast<int>(kPoll.count())) <= 0) continue;
    char c = 0;
    // End of file means that no writer is left, so waiting longer would bring nothing. Digits read
    // without a closing newline are dropped, since the number might be cut short.
    if (read(fd, &c, 1) != 1) break;
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

// A window listed a moment ago may be gone by the time it is asked about (a message box
// closing): that is no fault of the test. Every other error keeps the default handling.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler gDefaultErrorHandler = nullptr;

int IgnoreVanishedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return gDefaultErrorHandler ? gDefaultErrorHandler(display, error) : 0;
}

// The 8-bit value under `mask` in `pixel`.
uint8_t Channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  // The lowest set bit of the mask gives the shift: pixel 0x123456 under mask 0x00FF00 leaves
  // 0x3400, and shifting by 8 gives 0x34. A zero mask has no such bit and would keep the loop from
  // ending, hence the check above.
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return static_cast<uint8_t>((pixel & mask) >> shift);
}

}  // namespace

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

XServer::XServer(int width, int height) {
  const std::string xvfb = FindOnPath("Xvfb");
  int fds[2];
  if (xvfb.empty() || pipe(fds) != 0) return;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(kScreenDepth);
  // Xvfb inherits the pipe's write end and is told its descriptor number. With -displayfd it picks
  // a free display itself, so servers running side by side don't collide.
  xvfb_ = std::make_unique<ChildProcess>(
      std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp"},
      "/", std::map<std::string, std::string>{}, true);
  // While this copy stayed open, the read end would never report end of file, and an Xvfb that
  // died at start would cost the full time-out.
  close(fds[1]);
  const std::string number = ReadDisplayNumber(fds[0]);
  close(fds[0]);
  if (number.empty()) return;
  name_ = ":" + number;
  display_ = XOpenDisplay(name_.c_str());
  ErrorHandler previous = XSetErrorHandler(IgnoreVanishedWindows);
  // For a second XServer the previous handler is already this one. Storing it would make
  // IgnoreVanishedWindows call itself without end on any other error.
  if (previous != IgnoreVanishedWindows) gDefaultErrorHandler = previous;
}

XServer::~XServer() { Stop(); }

void XServer::Stop() {
  if (display_) XCloseDisplay(display_);   // this side's connection first, or Xlib ends the test
  display_ = nullptr;
  xvfb_.reset();   // stops the server
}

std::vector<WindowInfo> XServer::MappedWindows(const std::string& title) {
  std::vector<WindowInfo> found;
  if (!display_) return found;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) return found;
  for (unsigned i = 0; i < count; ++i) {
    XWindowAttributes attributes;
    // A window that vanished since XQueryTree makes this call return 0, and the error handler lets
    // the loop go on to the next one.
    if (!XGetWindowAttributes(display_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(display_, children[i], &name) && name) {
      // The position is relative to the parent, which is the root here, so it serves directly as
      // screen coordinates for Click.
      if (title == name) found.push_back({children[i], attributes.x, attributes.y, attributes.width, attributes.height});
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

std::vector<WindowInfo> XServer::WaitForWindows(const std::string& title, size_t count, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    auto windows = MappedWindows(title);
    if (windows.size() >= count) return windows;
    // The deadline is tested after the look, so even a time-out of 0 gets one look. Too few
    // windows yield an empty list, not a partial one.
    if (std::chrono::steady_clock::now() >= deadline) return {};
    std::this_thread::sleep_for(kPoll);
  }
}

void XServer::RequestClose(XWindow window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Xlib buffers requests and nothing here waits for a reply, so without the flush the message
  // could stay unsent.
  XFlush(display_);
}

bool XServer::Click(int x, int y) {
  const std::string command = "DISPLAY=" + name_ + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                              " click 1";
  return std::system(command.c_str()) == 0;
}

bool XServer::Drag(int x, int y, int dx, int dy) {
  std::string command = "DISPLAY=" + name_ + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " mousedown 1";
  // The longer axis moves one pixel a step and the other follows by integer division: dx 4, dy -2
  // gives 4 steps with y offsets 0, -1, -1, -2. With both at 0 the loop is skipped, and so is its
  // division by zero.
  const int steps = std::max(std::abs(dx), std::abs(dy));
  for (int i = 1; i <= steps; ++i)
    command += " mousemove " + std::to_string(x + dx * i / steps) + " " + std::to_string(y + dy * i / steps) + " sleep 0.01";
  command += " mouseup 1";
  return std::system(command.c_str()) == 0;
}

bool XServer::Focus(XWindow window) {
  const std::string command = "DISPLAY=" + name_ + " xdotool windowfocus --sync " + std::to_string(window);
  return std::system(command.c_str()) == 0;
}

bool XServer::Keys(const std::string& keys) {
  const std::string command = "DISPLAY=" + name_ + " xdotool key " + keys;
  return std::system(command.c_str()) == 0;
}

ui::Bitmap XServer::Screenshot() {
  if (!display_) return {};
  // Straight from the server: xwd's reading of the root composes the picture window by window
  // by colormap and leaves a top-level that lies wholly inside another one black.
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display_, root, &attributes)) return {};
  XImage* image = XGetImage(display_, root, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (!image) return {};
  ui::Bitmap screen;
  // The masks are zero on a screen that is not true colour; the bitmap then stays empty.
  if (image->red_mask && image->green_mask && image->blue_mask) {
    screen = ui::Bitmap::Colour(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        screen.SetPixel(x, y, ui::RGB(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                      Channel(pixel, image->blue_mask)));
      }
    }
  }
  XDestroyImage(image);
  return screen;
}

void XServer::PressReturn(XWindow window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  for (int type : {KeyPress, KeyRelease}) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.display = display_;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display_);
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(display_, XK_Return);
    // These events are sent straight to the window, unlike those of Keys. Propagation is on, so an
    // ancestor can receive them if the window itself selects no key events.
    XSendEvent(display_, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
  }
  XFlush(display_);
}

}  // namespace e2e
