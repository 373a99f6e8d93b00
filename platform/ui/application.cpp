#include "platform/ui/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/sys/message.h"
#include "platform/sys/termination_signals.h"
#include "platform/ui/ui_thread.h"
#include "platform/ui/window_widget.h"

namespace ui {

namespace {

// The toolkit's queue orders a post before its handling with a lock the thread checker does
// not see (the toolkit is not built with it): the checker is told of that order itself, so
// what the poster wrote before the post is no race with what the task reads.
#ifdef VX4E_TSAN
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#define VX4E_HANDOFF_RELEASE(address) __tsan_release(address)
#define VX4E_HANDOFF_ACQUIRE(address) __tsan_acquire(address)
#else
#define VX4E_HANDOFF_RELEASE(address) (void)(address)
#define VX4E_HANDOFF_ACQUIRE(address) (void)(address)
#endif

// The UI thread's message pump: tasks from any thread run in the toolkit's event loop.
class EventLoopPump : public plat::MessagePump {
 public:
  void Post(std::function<void()> task) override {
    auto handed = std::make_shared<std::function<void()>>(std::move(task));
    VX4E_HANDOFF_RELEASE(handed.get());
    QMetaObject::invokeMethod(qApp, [handed] {
      VX4E_HANDOFF_ACQUIRE(handed.get());
      (*handed)();
    }, Qt::QueuedConnection);
  }
};

std::mutex s_pumpLock;
EventLoopPump* s_pump = nullptr;   // guarded by s_pumpLock
Application* s_instance = nullptr;
std::string s_title;

void SetDefault(const char* name, const char* value) {
  if (std::getenv(name) == nullptr) setenv(name, value, 0);
}

// What exit from inside the event loop runs instead of the process's normal end (UI thread only).
std::function<int()> s_displayLost;
bool s_inEventLoop = false;
std::thread::id s_uiThread;

void EndAfterDisplayLoss() {
  if (!s_inEventLoop || !s_displayLost || std::this_thread::get_id() != s_uiThread) return;
  s_inEventLoop = false;
  const int code = s_displayLost();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace

struct Application::Impl {
  std::unique_ptr<QApplication> app;
  EventLoopPump pump;
  std::unique_ptr<QSocketNotifier> signalNotifier;
};

Application::Application(int& argc, char** argv) : impl_(new Impl) {
  // Pixels are exact: one device pixel per logical pixel.
  SetDefault("QT_ENABLE_HIGHDPI_SCALING", "0");
  // Menus stay in their frames: a desktop-wide menu would leave the frame's layout short, and
  // asking the desktop for one costs each start a session bus connection.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
  impl_->app = std::make_unique<QApplication>(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(impl_->app.get(), &QGuiApplication::applicationStateChanged,
                   [](Qt::ApplicationState state) { NotifyActivation(state == Qt::ApplicationActive); });
  plat::SetThreadPump(&impl_->pump);
  {
    std::lock_guard lock(s_pumpLock);
    s_pump = &impl_->pump;
  }
  s_instance = this;
  s_uiThread = std::this_thread::get_id();
}

Application::~Application() {
  impl_->signalNotifier.reset();
  {
    std::lock_guard lock(s_pumpLock);
    s_pump = nullptr;
  }
  plat::SetThreadPump(nullptr);
  s_instance = nullptr;
  delete impl_;
}

int Application::Run() {
  // Registered as late as can be: exit runs the most recent registrations first, so the action
  // finds the statics built before the loop (the program's tables, the toolkit) still there.
  static const bool registered = std::atexit(&EndAfterDisplayLoss) == 0;
  (void)registered;
  s_inEventLoop = true;
  const int code = QApplication::exec();
  s_inEventLoop = false;
  return code;
}
void Application::Quit(int exitCode) { QCoreApplication::exit(exitCode); }
Application* Application::Instance() { return s_instance; }

void Application::OnTerminationSignal(std::function<void(int signal)> action) {
  if (!s_instance) return;
  const int fd = plat::InstallTerminationSignals();
  if (fd < 0) return;
  auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QObject::connect(notifier.get(), &QSocketNotifier::activated, [action = std::move(action)] {
    if (const int signal = plat::TakeTerminationSignal()) action(signal);
  });
  s_instance->impl_->signalNotifier = std::move(notifier);
}

void Application::OnDisplayLost(std::function<int()> action) { s_displayLost = std::move(action); }

void Application::SetTitle(const std::string& title) { s_title = title; }
const std::string& Application::Title() { return s_title; }

Size Application::ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return {};
  const QRect geometry = screen->geometry();
  return {geometry.width(), geometry.height()};
}

void Application::NotifyActivation(bool active) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* window = dynamic_cast<WindowWidget*>(widget);
    if (window && window->Owner()) window->Owner()->WindowProc(WM_ACTIVATEAPP, active ? 1 : 0, 0);
  }
}

void Application::EnsureForTesting() {
  if (s_instance) return;
  SetDefault("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "vx4e-test";
  static char* argv[] = {name, nullptr};
  static Application* testApplication = new Application(argc, argv);   // lives until the process ends
  (void)testApplication;
}

void Application::ProcessEvents(int ms) {
  QElapsedTimer elapsed;
  elapsed.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, std::max(ms - static_cast<int>(elapsed.elapsed()), 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  } while (elapsed.elapsed() < ms);
}

bool PostToUiThread(std::function<void()> task) {
  std::lock_guard lock(s_pumpLock);
  if (!s_pump) return false;
  s_pump->Post(std::move(task));
  return true;
}

}  // namespace ui
