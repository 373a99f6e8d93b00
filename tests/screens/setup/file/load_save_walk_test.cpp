// The LOAD / SAVE page reached after a walk that clicked every control of the functions before
// it and of the UTILITY pages before it, each popup answered with OK: whatever those clicks left
// behind, the page opens, keeps the screen's thread idle while it is shown and is left at once.
#include <sys/resource.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/base/popup_stack.h"
#include "data/store/settings_keys.h"
#include "platform/sys/ini_file.h"
#include "platform/ui/input_simulation.h"
#include "screens/page/function_captions.h"
#include "screens/setup/file/utility_file_page.h"
#include "tests/screens/setup/utility_fixture.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kClickServeMs = 5;        // the least a click is served
constexpr int kPopupRounds = 8;         // popups a click may open one on another
constexpr int kShownMs = 1000;          // the page shown, idle
constexpr int kBusyLimitMs = kShownMs / 10;   // of it the screen's thread may work for the page
constexpr auto kLeftWithin = std::chrono::seconds(5);
constexpr size_t kWriteBlock = 4096;
constexpr size_t kWriteLimit = 256u << 20;   // the writer's bound, should the check never end it

// The centres of the visible, enabled windows without children under `window`, in the
// coordinates of the client area `origin` is given in.
void LeafCentres(ui::Window& window, ui::Point origin, std::vector<ui::Point>& out) {
  for (ui::Window* child : window.Children()) {
    if (!child->IsWindowVisible() || !child->IsWindowEnabled()) continue;
    const ui::Rect r = child->GetWindowRect().Offset(origin.x, origin.y);
    if (child->Children().empty()) out.push_back({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    else LeafCentres(*child, {r.left, r.top}, out);
  }
}

CCButton* OkButtonOf(ui::Window& window) {
  for (ui::Window* child : window.Children()) {
    if (auto* button = dynamic_cast<CCButton*>(child); button && button->GetWindowText().find("OK") != std::string::npos)
      return button;
    if (CCButton* found = OkButtonOf(*child)) return found;
  }
  return nullptr;
}

// The time the calling thread has run, user and system.
milliseconds ThreadTime() {
  rusage use{};
  getrusage(RUSAGE_THREAD, &use);
  const auto of = [](const timeval& t) { return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec); };
  return std::chrono::duration_cast<milliseconds>(of(use.ru_utime) + of(use.ru_stime));
}

class LoadSaveWalkTest : public UtilityPageTest {
 protected:
  void SetUp() override {
    shows = folder.Path() / "shows";
    fs::create_directories(shows);
    plat::IniWriteString(folder.Path() / FILE_SETTINGS_NAME, INI_CARD, INI_KEY_DRIVE, shows.string() + "/");
    UtilityPageTest::SetUp();
  }

  static CPBase* TopPopup() {
    const int top = GetTopPopupIndex();
    return top >= 0 && top < POPUP_STACK_MAX ? PopupStack.entries[static_cast<size_t>(top)] : nullptr;
  }
  // Serves a click until the simulation's answers to what it sent are in and handed to the
  // view: the next click then finds the function, page and popups the answers bring, however
  // busy the machine.
  void ServeClick() {
    Serve(kClickServeMs);
    ServeUntil([&] { return library->Drained(); });
  }
  void AnswerPopupsWithOk() {
    for (int round = 0; round < kPopupRounds && TopPopup(); ++round) {
      if (CCButton* ok = OkButtonOf(*TopPopup())) {
        const ui::Rect r = ok->GetClientRect();
        ui::SimulateClick(ok, {r.right / 2, r.bottom / 2});
      } else {
        view.CloseAllPopups();
      }
      ServeClick();
    }
  }
  void ClickEveryControl(int function, int page) {
    Open(function, page);
    std::vector<ui::Point> centres;
    LeafCentres(view, {0, 0}, centres);
    for (ui::Point at : centres) {
      // A click may have gone to another function or page.
      if (view.FunctionNo() != function || view.PageTab().Current() != page) Open(function, page);
      ui::SimulateClick(&view, at);
      ServeClick();
      AnswerPopupsWithOk();
    }
  }
  // Serves the event loop for `ms`, the thread asleep while nothing comes.
  static void Idle(int ms) {
    bool done = false;
    QTimer::singleShot(ms, [&] { done = true; });
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }

  fs::path shows;
};

TEST_F(LoadSaveWalkTest, AfterEveryControlBeforeItTheLoadSavePageOpensIdlesAndIsLeft) {
  for (int function = 0; function < FUNCTION_UTILITY; ++function)
    for (int page = 0; page < PageCountOf(function); ++page) ClickEveryControl(function, page);
  for (int page = 0; page < UTILITY_PAGE_LOAD_SAVE; ++page) ClickEveryControl(FUNCTION_UTILITY, page);

  const auto start = std::chrono::steady_clock::now();
  Open(FUNCTION_UTILITY, UTILITY_PAGE_LOAD_SAVE);
  ASSERT_NE(CurrentPage<FUtilityFile>(), nullptr);
  const milliseconds before = ThreadTime();
  Idle(kShownMs);
  EXPECT_LT(ThreadTime() - before, milliseconds(kBusyLimitMs)) << "the page keeps the screen's thread busy";
  Open(FUNCTION_UTILITY, UTILITY_PAGE_PREFERENCE);
  EXPECT_LT(std::chrono::steady_clock::now() - start, kLeftWithin + milliseconds(kShownMs));
}

// A file written into the listed folder without a pause (a copy into it) sends a notice for
// every write: the free space follows it without taking the screen's thread, and follows the
// folder as before once the writer is done.
TEST_F(LoadSaveWalkTest, AFolderWrittenToWithoutAPauseLeavesTheScreensThreadIdle) {
  Open(FUNCTION_UTILITY, UTILITY_PAGE_LOAD_SAVE);
  FUtilityFile* page = CurrentPage<FUtilityFile>();
  ASSERT_NE(page, nullptr);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    std::ofstream out(shows / "COPY.BIN", std::ios::binary);
    const std::string block(kWriteBlock, 'x');
    for (size_t written = 0; !stop && written < kWriteLimit; written += block.size()) out.write(block.data(), block.size()).flush();
  });
  const milliseconds before = ThreadTime();
  Idle(kShownMs);
  const milliseconds busy = ThreadTime() - before;
  stop = true;
  writer.join();
  EXPECT_LT(busy, milliseconds(kBusyLimitMs)) << "the page keeps the screen's thread busy";
  // And the next change is shown as before.
  page->FreeLabel().SetText("stale");
  std::ofstream(shows / "COPY.BIN", std::ios::app) << "the last block";
  EXPECT_TRUE(ServeUntil([&] { return std::string(page->FreeLabel().GetText()).ends_with(" Free"); }));
}

}  // namespace
