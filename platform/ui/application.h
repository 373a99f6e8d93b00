#pragma once
// The UI thread's application: the toolkit's event loop, with the thread's message pump on
// top of it, so that SendMessage and PostMessage from any thread reach the windows.
#include <functional>
#include <string>

#include "platform/ui/geometry.h"

namespace ui {

class Application {
 public:
  // Creates the toolkit application on the calling thread (the UI thread) and installs the
  // thread's message pump. One at a time.
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the event loop until Quit; returns Quit's code.
  int Run();
  static void Quit(int exitCode = 0);
  static Application* Instance();

  // The title message boxes use by default.
  static void SetTitle(const std::string& title);
  static const std::string& Title();

  // SIGTERM, SIGINT and SIGHUP call `action` with the signal's number on the UI thread, from
  // the event loop (a signal before Run is acted on once the loop runs).
  static void OnTerminationSignal(std::function<void(int signal)> action);

  // The toolkit ends the process by itself when its display connection breaks (a logout, an X
  // server that dies): it calls exit from inside the event loop, with every window and thread
  // of the program still there. While the event loop runs, `action` then runs instead, on the
  // UI thread, and the process ends with its result as exit code: nothing after it runs, none
  // of the static destructors that would tear the toolkit down under threads still running.
  // An empty action removes it.
  static void OnDisplayLost(std::function<int()> action);

  // Tells every top-level window that the program became active (another program's window
  // gave the user back to it) or lost that (WM_ACTIVATEAPP). The toolkit calls it when the
  // application's state changes; tests call it to stand for such a switch.
  static void NotifyActivation(bool active);

  // The primary screen's size in pixels.
  static Size ScreenSize();

  // Tests: makes sure an application exists (offscreen when no platform is chosen), and runs
  // what is due in the event loop (posted messages, paints, timers) for up to `ms`.
  static void EnsureForTesting();
  static void ProcessEvents(int ms = 0);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace ui
