/*
 * Exercises windows from creation to destruction, along with timers, cross-thread sends, painting,
 * mouse, keyboard, cursors and message boxes, all without a user. Probe windows record what
 * reaches their WindowProc, and the tests compare those records with the expected messages, their
 * order and their parameters. Input comes from the Simulate functions, while posted messages,
 * timers and work from other threads arrive only when the test pumps events. Focus and capture
 * belong to no single window, so a test that leaves them set can influence what follows.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/sys/tick.h"
#include "platform/ui/application.h"
#include "platform/ui/cursor.h"
#include "platform/ui/dc.h"
#include "platform/ui/input_simulation.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_class.h"

namespace {

using namespace ui;

// One received message. The parameters are kept raw, since some of them carry window addresses
// that the tests compare.
struct Seen {
  const Window* window;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A window that logs what it receives into a shared journal and lets a test answer.
class Probe : public Window {
 public:
  // The journal is borrowed and may be null. It has to outlive the probe, so tests declare it
  // before their windows. Probes that share one give a single order of messages across windows.
  explicit Probe(std::vector<Seen>* journal = nullptr) : journal_(journal) {}
  // Consulted for messages that paint did not take. Returning kPass hands the message on to the
  // base class; any other value, 0 included, is the final answer.
  std::function<LRESULT(UINT, WPARAM, LPARAM)> answer;
  std::function<void(Probe&)> paint;
  // Returns a copy in order of arrival. The count covers the probe's whole life, as own_ is not
  // cleared, so tests compare totals or look at the last entry.
  std::vector<Seen> Of(UINT msg) const {
    std::vector<Seen> out;
    for (const Seen& s : own_)
      if (s.msg == msg) out.push_back(s);
    return out;
  }
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    // Recording comes before any handling, so a message is logged even when it is answered or
    // refused, and it stands ahead of the messages its handling sends to probes.
    own_.push_back({this, msg, wParam, lParam});
    if (journal_) journal_->push_back({this, msg, wParam, lParam});
    // A paint function replaces the base handling altogether, and the answer function does not see
    // WM_PAINT while one is set.
    if (msg == WM_PAINT && paint) {
      paint(*this);
      return 0;
    }
    if (answer) {
      const LRESULT result = answer(msg, wParam, lParam);
      if (result != kPass) return result;
    }
    return Window::WindowProc(msg, wParam, lParam);
  }
  // Marks "not answered". Zero could not serve, because it is a real answer, for instance to
  // WM_CLOSE.
  static constexpr LRESULT kPass = -12345;

 private:
  std::vector<Seen>* journal_;
  std::vector<Seen> own_;
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { Application::EnsureForTesting(); }
  // Runs while top still exists but after the probes local to the test body are gone, so whatever
  // is still queued is delivered or dropped before the next test starts.
  void TearDown() override { Application::ProcessEvents(); }
  Probe top;
  // Visible by default; tests about showing pass WS_POPUP alone to begin with a hidden window.
  // Since top starts at (0, 0), positions given to its children are easy to match with simulated
  // mouse points.
  void CreateTop(uint32_t style = WS_POPUP | WS_VISIBLE) { ASSERT_TRUE(top.Create(nullptr, {0, 0, 200, 100}, 0, style)); }
};

TEST_F(WindowTest, CreateAndDestroySendTheirMessagesChildrenFirst) {
  std::vector<Seen> journal;
  Probe parent(&journal), first(&journal), second(&journal);
  ASSERT_TRUE(parent.Create(nullptr, {0, 0, 100, 100}, 0, WS_POPUP));
  ASSERT_TRUE(first.Create(&parent, {0, 0, 10, 10}, 1));
  ASSERT_TRUE(second.Create(&parent, {10, 0, 20, 10}, 2));
  // Only the parent is destroyed by hand. It must take its children with it, the last created
  // first, and receive its own WM_DESTROY after theirs.
  parent.Destroy();
  // Keeps just the two kinds of message under test, so others sent during creation do not disturb
  // the comparison.
  std::vector<std::pair<const Window*, UINT>> order;
  for (const Seen& s : journal)
    if (s.msg == WM_CREATE || s.msg == WM_DESTROY) order.push_back({s.window, s.msg});
  const std::vector<std::pair<const Window*, UINT>> expected{
      {&parent, WM_CREATE}, {&first, WM_CREATE}, {&second, WM_CREATE},
      {&second, WM_DESTROY}, {&first, WM_DESTROY}, {&parent, WM_DESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(first.IsCreated());
  EXPECT_TRUE(parent.Children().empty());
  // Sending to a destroyed window is allowed and gives 0.
  EXPECT_FALSE(parent.SendMessage(WM_USER) != 0);
}

TEST_F(WindowTest, RefusedCreationLeavesNoWindow) {
  Probe refusing;
  // Answering WM_CREATE with -1 refuses the window: Create must return false, and the parent must
  // not list it afterwards.
  refusing.answer = [](UINT msg, WPARAM, LPARAM) { return msg == WM_CREATE ? -1 : Probe::kPass; };
  CreateTop();
  EXPECT_FALSE(refusing.Create(&top, {0, 0, 5, 5}, 9));
  EXPECT_FALSE(refusing.IsCreated());
  EXPECT_EQ(top.FindDescendant(9), nullptr);
}

TEST_F(WindowTest, DescendantLookupTakesTheFirstCreated) {
  CreateTop();
  Probe panel, inner, later, other;
  ASSERT_TRUE(panel.Create(&top, {0, 0, 50, 50}, 10));
  ASSERT_TRUE(inner.Create(&panel, {0, 0, 5, 5}, 7));   // a grandchild, created before `later`
  ASSERT_TRUE(later.Create(&top, {60, 0, 70, 10}, 7));
  ASSERT_TRUE(other.Create(&top, {80, 0, 90, 10}, 8));
  // The search goes by order of creation and not by depth: inner lies one level deeper but was
  // created before later, so it wins. Once inner is destroyed, the same id finds later.
  EXPECT_EQ(top.FindDescendant(7), &inner);
  EXPECT_EQ(top.GetDlgItem(7), &later);   // direct children only
  EXPECT_EQ(top.FindDescendant(8), &other);
  EXPECT_EQ(top.FindDescendant(99), nullptr);
  inner.Destroy();
  EXPECT_EQ(top.FindDescendant(7), &later);
}

TEST_F(WindowTest, TimersDeliverTheirOwnIdUntilKilled) {
  CreateTop();
  Probe other;
  ASSERT_TRUE(other.Create(&top, {0, 0, 10, 10}, 1));
  ASSERT_TRUE(top.SetTimer(30, 5));
  ASSERT_TRUE(top.SetTimer(900, 250));
  // The same id as on top: timers belong to their window, so neither may replace the other.
  ASSERT_TRUE(other.SetTimer(30, 5));
  EXPECT_EQ(top.TimerInterval(900), 250u);
  EXPECT_EQ(top.TimerInterval(30), 10u);   // the shortest interval there is
  const auto ticksOf = [&](UINT id) {
    size_t n = 0;
    for (const Seen& seen : top.Of(WM_TIMER)) n += seen.wParam == id;
    return n;
  };
  const uint32_t start = plat::TickCount();
  // Ends as soon as top has three ticks and other has one; the limit of 3000 only keeps a broken
  // timer from hanging the test.
  while ((ticksOf(30) < 3 || other.Of(WM_TIMER).empty()) && plat::TickElapsed(plat::TickCount(), start) < 3000)
    Application::ProcessEvents(10);
  EXPECT_GE(ticksOf(30), 3u);
  // Holds whether or not the slow timer 900 has fired yet, because it compares the sum of both ids
  // with the total.
  EXPECT_EQ(ticksOf(30) + ticksOf(900), top.Of(WM_TIMER).size());   // no other ids
  EXPECT_FALSE(other.Of(WM_TIMER).empty());

  EXPECT_TRUE(top.KillTimer(30));
  // A second kill finds nothing and says so, and the interval of a timer that does not exist reads
  // as 0.
  EXPECT_FALSE(top.KillTimer(30));
  EXPECT_EQ(top.TimerInterval(30), 0u);
  const size_t before = ticksOf(30);
  Application::ProcessEvents(40);
  EXPECT_EQ(ticksOf(30), before);
}

TEST_F(WindowTest, SendFromAnotherThreadRunsOnTheUiThreadAndPostQueues) {
  CreateTop();
  const std::thread::id uiThread = std::this_thread::get_id();
  std::thread::id handledOn;
  top.answer = [&](UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
    if (msg != WM_USER + 1) return Probe::kPass;
    handledOn = std::this_thread::get_id();
    return static_cast<LRESULT>(wParam * 2);
  };
  std::atomic<LRESULT> result{0};
  std::atomic<bool> done{false};
  // The send blocks the worker until the handler has answered on the UI thread. The test must
  // therefore pump events before joining; joining first would leave both threads waiting for each
  // other.
  std::thread worker([&] {
    result = plat::SendMessage(&top, WM_USER + 1, 21, 0);
    // Set after result, so once the loop below sees done, the answer is there: 21 * 2 = 42.
    done = true;
  });
  const uint32_t start = plat::TickCount();
  while (!done && plat::TickElapsed(plat::TickCount(), start) < 5000) Application::ProcessEvents(5);
  worker.join();
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(handledOn, uiThread);

  EXPECT_TRUE(top.PostMessage(WM_USER + 2, 5, 6));
  // Posting only queues: nothing has arrived until events are processed.
  EXPECT_TRUE(top.Of(WM_USER + 2).empty());
  Application::ProcessEvents();
  ASSERT_EQ(top.Of(WM_USER + 2).size(), 1u);
  EXPECT_EQ(top.Of(WM_USER + 2)[0].lParam, 6);
}

// The shut-down waits on the UI thread for the data-receive thread, which may be blocked in a
// send to a window at that moment.
TEST_F(WindowTest, AUiThreadWaitKeepsServingSendsFromTheThreadItWaitsFor) {
  CreateTop();
  top.answer = [](UINT msg, WPARAM, LPARAM) -> LRESULT { return msg == WM_USER + 3 ? 7 : Probe::kPass; };
  std::atomic<bool> finished{false};
  std::atomic<LRESULT> answered{0};
  std::thread receiver([&] {
    answered = plat::SendMessage(&top, WM_USER + 3, 0, 0);
    finished = true;
  });
  // The receiver can set finished only after its send has returned, and that needs this very
  // thread. The wait must therefore serve sends while it checks the condition; a plain blocking
  // wait would run into its limit and return false.
  EXPECT_TRUE(plat::WaitServingSends([&] { return finished.load(); }, 2000));
  receiver.join();
  EXPECT_EQ(answered.load(), 7);
}

TEST_F(WindowTest, PaintRunsWhenInvalidAndEraseUsesTheClassBackground) {
  const Brush cream = Brush::Solid(RGB(231, 255, 255));
  const WindowClass* withBackground = RegisterWindowClass(nullptr, &cream);
  // Registering the same brush object again gives the same class, so classes can be compared by
  // pointer.
  EXPECT_EQ(RegisterWindowClass(nullptr, &cream), withBackground);
  const Brush sameColour = Brush::Solid(RGB(231, 255, 255));
  EXPECT_NE(RegisterWindowClass(nullptr, &sameColour), withBackground);   // brushes count by identity

  CreateTop();
  Probe child;
  ASSERT_TRUE(child.Create(&top, {10, 10, 30, 20}, 1, WS_CHILD | WS_VISIBLE, withBackground));
  // Paints at once, without pumping events. A new visible window starts out invalid, so this first
  // update brings one erase and one paint.
  child.UpdateWindow();
  EXPECT_EQ(child.Of(WM_ERASEBKGND).size(), 1u);
  EXPECT_EQ(child.Of(WM_PAINT).size(), 1u);
  EXPECT_EQ(child.Surface().GetPixel(5, 5), RGB(231, 255, 255));
  child.UpdateWindow();   // valid now: nothing to paint
  EXPECT_EQ(child.Of(WM_PAINT).size(), 1u);

  child.paint = [](Probe& self) {
    PaintDC dc(&self);
    dc.FillSolidRect({0, 0, 4, 4}, RGB(255, 0, 0));
  };
  // False asks for a repaint without erasing. The erase count stays at 1, and pixels outside the
  // new red square keep the class background.
  child.Invalidate(false);
  EXPECT_TRUE(child.IsInvalid());
  child.UpdateWindow();
  EXPECT_EQ(child.Of(WM_ERASEBKGND).size(), 1u);
  EXPECT_EQ(child.Surface().GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(child.Surface().GetPixel(8, 8), RGB(231, 255, 255));   // not erased: kept
  // The child sits at (10, 10), so its pixel (1, 1) appears at (11, 11) in a grab of the parent,
  // which includes the children.
  EXPECT_EQ(top.Grab().GetPixel(11, 11), RGB(255, 0, 0));
}

TEST_F(WindowTest, ShowHideMoveAndEnable) {
  CreateTop(WS_POPUP);
  Probe child;
  ASSERT_TRUE(child.Create(&top, {5, 5, 25, 15}, 1));
  EXPECT_FALSE(child.IsWindowVisible());   // the parent is hidden
  top.ShowWindow(Show::NoActivate);
  EXPECT_TRUE(child.IsWindowVisible());
  child.ShowWindow(Show::Hide);
  EXPECT_FALSE(child.IsWindowVisible());
  // A wParam of 0 means hiding and 1 means showing.
  EXPECT_EQ(child.Of(WM_SHOWWINDOW).back().wParam, 0u);

  // What another thread reads follows the ancestors too; the descendants are told.
  Probe grandchild;
  ASSERT_TRUE(grandchild.Create(&child, {0, 0, 5, 5}, 2));
  EXPECT_FALSE(grandchild.IsVisibleFromAnyThread());
  child.ShowWindow(Show::Normal);
  EXPECT_TRUE(grandchild.IsVisibleFromAnyThread());
  EXPECT_EQ(grandchild.Of(WM_SHOWWINDOW).back().wParam, 1u);
  // The grandchild's own state did not change; lParam tells it that an ancestor caused the
  // message.
  EXPECT_EQ(grandchild.Of(WM_SHOWWINDOW).back().lParam, SHOW_BY_ANCESTOR);
  // Visibility for other threads must follow over more than one level: hiding top reaches the
  // grandchild through child.
  top.ShowWindow(Show::Hide);
  EXPECT_FALSE(child.IsVisibleFromAnyThread());
  EXPECT_FALSE(grandchild.IsVisibleFromAnyThread());
  EXPECT_EQ(grandchild.Of(WM_SHOWWINDOW).back().wParam, 0u);
  top.ShowWindow(Show::NoActivate);
  child.ShowWindow(Show::Hide);
  grandchild.Destroy();

  child.MoveWindow(10, 20, 30, 40);
  // MoveWindow takes a position and a size, while the rectangle holds edges: 10 + 30 = 40 and 20 +
  // 40 = 60.
  EXPECT_EQ(child.GetWindowRect(), (Rect{10, 20, 40, 60}));
  EXPECT_EQ(child.GetClientRect(), (Rect{0, 0, 30, 40}));
  // Exactly one since creation, so creating the window sends no WM_SIZE of its own. The surface
  // takes the new size even though the window is hidden.
  ASSERT_EQ(child.Of(WM_SIZE).size(), 1u);
  EXPECT_EQ(child.Of(WM_SIZE)[0].lParam, MAKELPARAM(30, 40));
  EXPECT_EQ(child.Surface().GetSize(), (Size{30, 40}));

  child.EnableWindow(false);
  EXPECT_FALSE(child.IsWindowEnabled());
  EXPECT_EQ(child.GetStyle() & WS_DISABLED, WS_DISABLED);
  EXPECT_EQ(child.Of(WM_ENABLE).back().wParam, 0u);
  // The first argument is removed and the second added. Changing the style bits has to act like
  // EnableWindow and ShowWindow, including the WM_ENABLE message. The child counts as visible
  // because top was shown again above.
  child.ModifyStyle(WS_DISABLED, WS_VISIBLE);
  EXPECT_TRUE(child.IsWindowEnabled());
  EXPECT_EQ(child.Of(WM_ENABLE).back().wParam, 1u);
  EXPECT_TRUE(child.IsWindowVisible());
}

// A child created hidden under a parent not yet on screen stays off the screen when the
// parent shows, whether or not it is told to hide again before.
TEST_F(WindowTest, AChildCreatedHiddenStaysHiddenWhenItsParentShows) {
  CreateTop(WS_POPUP);
  const auto red = [](Probe& self) {
    PaintDC dc(&self);
    dc.FillSolidRect(self.GetClientRect(), RGB(255, 0, 0));
  };
  Probe created, hiddenAgain;
  created.paint = red;
  hiddenAgain.paint = red;
  ASSERT_TRUE(created.Create(&top, {0, 0, 10, 10}, 1, WS_CHILD));
  ASSERT_TRUE(hiddenAgain.Create(&top, {20, 0, 30, 10}, 2, WS_CHILD));
  // Hiding a window that is already hidden must not alter what happens when the parent shows.
  hiddenAgain.ShowWindow(Show::Hide);
  top.ShowWindow(Show::NoActivate);
  EXPECT_FALSE(created.IsWindowVisible());
  const Bitmap shot = top.Grab();
  EXPECT_NE(shot.GetPixel(5, 5), RGB(255, 0, 0));
  EXPECT_NE(shot.GetPixel(25, 5), RGB(255, 0, 0));
  // The counter-check: red does appear once the child is shown, so its absence before was not due
  // to a paint function that does nothing.
  created.ShowWindow(Show::Normal);
  EXPECT_EQ(top.Grab().GetPixel(5, 5), RGB(255, 0, 0));
}

TEST_F(WindowTest, MouseInputArrivesInClientCoordinatesAndFollowsTheCapture) {
  CreateTop();
  Probe left, right;
  ASSERT_TRUE(left.Create(&top, {0, 0, 50, 50}, 1));
  ASSERT_TRUE(right.Create(&top, {100, 0, 150, 50}, 2));
  // Points are given in the coordinates of top. The window under (110, 20) starts at x = 100, so
  // it receives (10, 20). The button's own flag is added to the MK_SHIFT passed in.
  SimulateMouse(&top, WM_LBUTTONDOWN, {110, 20}, MK_SHIFT);
  ASSERT_EQ(right.Of(WM_LBUTTONDOWN).size(), 1u);
  EXPECT_EQ(right.Of(WM_LBUTTONDOWN)[0].lParam, MAKELPARAM(10, 20));
  EXPECT_EQ(right.Of(WM_LBUTTONDOWN)[0].wParam, MK_LBUTTON | MK_SHIFT);

  left.SetCapture();
  EXPECT_EQ(Window::GetCapture(), &left);
  // The point lies over right, but the capture sends it to left, converted to the client area of
  // left, which starts at (0, 0).
  SimulateMouse(&top, WM_MOUSEMOVE, {120, 30}, MK_LBUTTON);
  ASSERT_FALSE(left.Of(WM_MOUSEMOVE).empty());
  EXPECT_EQ(left.Of(WM_MOUSEMOVE).back().lParam, MAKELPARAM(120, 30));
  right.SetCapture();
  ASSERT_EQ(left.Of(WM_CAPTURECHANGED).size(), 1u);
  // The window losing the capture is told which window takes it.
  EXPECT_EQ(left.Of(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(&right));
  SimulateMouse(&top, WM_LBUTTONUP, {10, 10});
  ASSERT_EQ(right.Of(WM_LBUTTONUP).size(), 1u);
  // 10 - 100 = -90: captured input can lie outside the window, so the coordinate has to be read as
  // a signed value.
  EXPECT_EQ(GET_X_LPARAM(right.Of(WM_LBUTTONUP)[0].lParam), -90);   // left of the captured window
  Window::ReleaseCapture();
  EXPECT_EQ(Window::GetCapture(), nullptr);
  EXPECT_EQ(right.Of(WM_CAPTURECHANGED).size(), 1u);

  // With the capture released, the window under the pointer gets the input again.
  SimulateMouse(&top, WM_LBUTTONDBLCLK, {10, 10});
  EXPECT_EQ(left.Of(WM_LBUTTONDBLCLK).size(), 1u);
}

// A button that opens a popup on its press holds the capture when the popup disables the
// window below: the popup's first click must reach the popup, not the disabled button.
TEST_F(WindowTest, DisablingAWindowEndsACaptureHeldInsideIt) {
  CreateTop();
  Probe button, other;
  ASSERT_TRUE(button.Create(&top, {0, 0, 50, 50}, 1));
  ASSERT_TRUE(other.Create(&top, {100, 0, 150, 50}, 2));
  other.SetCapture();
  button.EnableWindow(false);
  EXPECT_EQ(Window::GetCapture(), &other) << "a capture elsewhere stays";
  button.EnableWindow(true);

  button.SetCapture();
  // Disables the parent, not the button itself. The capture must end for a window anywhere inside,
  // and lParam is 0 because no other window takes over.
  top.EnableWindow(false);
  EXPECT_EQ(Window::GetCapture(), nullptr);
  ASSERT_EQ(button.Of(WM_CAPTURECHANGED).size(), 1u);
  EXPECT_EQ(button.Of(WM_CAPTURECHANGED)[0].lParam, 0);
  top.EnableWindow(true);
  Window::ReleaseCapture();
}

TEST_F(WindowTest, KeysGoToTheFocusWindowAfterTheFocusMessages) {
  CreateTop();
  std::vector<Seen> journal;
  Probe a(&journal), b(&journal);
  ASSERT_TRUE(a.Create(&top, {0, 0, 10, 10}, 1));
  ASSERT_TRUE(b.Create(&top, {20, 0, 30, 10}, 2));
  // Drops the messages from creation, so the indexes below count from the first focus change.
  journal.clear();
  a.SetFocus();
  b.SetFocus();
  EXPECT_EQ(Window::GetFocus(), &b);
  // Three in all: WM_SETFOCUS to a, WM_KILLFOCUS to a, WM_SETFOCUS to b. The old window is told
  // first, and each side of the change learns of the other through wParam.
  ASSERT_EQ(journal.size(), 3u);
  EXPECT_EQ(journal[1].msg, WM_KILLFOCUS);
  EXPECT_EQ(journal[1].window, &a);
  EXPECT_EQ(journal[1].wParam, reinterpret_cast<WPARAM>(&b));
  EXPECT_EQ(journal[2].msg, WM_SETFOCUS);
  EXPECT_EQ(journal[2].wParam, reinterpret_cast<WPARAM>(&a));

  // Keys are given to top but reach whichever window has the focus.
  SimulateKey(&top, VK_DOWN);
  SimulateKey(&top, 'A', "a");
  SimulateKey(&top, VK_TAB, "\t");
  std::vector<WPARAM> keys;
  for (const Seen& s : b.Of(WM_KEYDOWN)) keys.push_back(s.wParam);
  EXPECT_EQ(keys, (std::vector<WPARAM>{VK_DOWN, 'A', VK_TAB}));
  // Only the letter gives a WM_CHAR. The tab carries text as well, yet it arrives as a key press
  // alone.
  ASSERT_EQ(b.Of(WM_CHAR).size(), 1u);
  EXPECT_EQ(b.Of(WM_CHAR)[0].wParam, static_cast<WPARAM>('a'));
  EXPECT_TRUE(a.Of(WM_KEYDOWN).empty());

  b.Destroy();
  EXPECT_EQ(Window::GetFocus(), nullptr);
}

TEST_F(WindowTest, PreTranslateLetsAnAncestorSwallowInput) {
  class Swallowing : public Probe {
   public:
    // True means the message is used up. The page is asked although the key is meant for its
    // child, and only WM_KEYDOWN is held back, so the key's release and mouse clicks still arrive.
    bool PreTranslateMessage(UINT msg, WPARAM, LPARAM) override { return msg == WM_KEYDOWN; }
  } page;
  CreateTop();
  Probe control;
  ASSERT_TRUE(page.Create(&top, {0, 0, 100, 100}, 1));
  ASSERT_TRUE(control.Create(&page, {0, 0, 10, 10}, 2));
  control.SetFocus();
  SimulateKey(&top, VK_RETURN);
  EXPECT_TRUE(control.Of(WM_KEYDOWN).empty());
  EXPECT_FALSE(control.Of(WM_KEYUP).empty());
  SimulateClick(&top, {5, 5});
  EXPECT_EQ(control.Of(WM_LBUTTONUP).size(), 1u);
}

TEST_F(WindowTest, ImagesFromAWorkerThreadLandOnTheSurface) {
  CreateTop();
  // Gets the first paint over with, so that the image alone accounts for the pixel changing below.
  top.UpdateWindow();
  std::thread worker([this] {
    Bitmap image = Bitmap::Colour(4, 4);
    DC(image).FillSolidRect({0, 0, 4, 4}, RGB(0, 255, 0));
    EXPECT_TRUE(top.PresentImage(std::move(image), {10, 10}));
  });
  // Joining without pumping works here because PresentImage only hands the image over and does not
  // wait for the UI thread, unlike a send.
  worker.join();
  EXPECT_NE(top.Surface().GetPixel(11, 11), RGB(0, 255, 0));   // not before the UI thread runs
  Application::ProcessEvents();
  EXPECT_EQ(top.Surface().GetPixel(11, 11), RGB(0, 255, 0));

  // A window gone before the hand-over drops the image.
  Probe shortLived;
  ASSERT_TRUE(shortLived.Create(&top, {0, 0, 5, 5}, 1));
  // The image is still waiting when its window is destroyed. The pump below must get through
  // without drawing it; there is no pixel left to check.
  shortLived.PresentImage(Bitmap::Colour(2, 2), {0, 0});
  shortLived.Destroy();
  Application::ProcessEvents();
}

TEST_F(WindowTest, CloseAsksTheWindowAndTheBaseDestroysIt) {
  CreateTop();
  Probe keeps;
  // Answering 0 ends the matter before the base class sees WM_CLOSE, and it is the base class that
  // destroys the window.
  keeps.answer = [](UINT msg, WPARAM, LPARAM) { return msg == WM_CLOSE ? 0 : Probe::kPass; };
  ASSERT_TRUE(keeps.Create(nullptr, {0, 0, 10, 10}, 0, WS_POPUP | WS_VISIBLE));
  keeps.SendMessage(WM_CLOSE);
  EXPECT_TRUE(keeps.IsCreated());
  top.SendMessage(WM_CLOSE);
  EXPECT_FALSE(top.IsCreated());
}

TEST_F(WindowTest, CursorsComeFromTheResourcesWithTheirHotSpots) {
  const Cursor* hand = Cursor::FromResource(138);
  const Cursor* grab = Cursor::FromResource(139);
  ASSERT_NE(hand, nullptr);
  ASSERT_NE(grab, nullptr);
  EXPECT_EQ(hand->HotSpot(), (Point{13, 2}));
  EXPECT_EQ(grab->HotSpot(), (Point{13, 7}));
  // The same id gives the same cursor object again, so cursors can be compared by pointer.
  EXPECT_EQ(Cursor::FromResource(138), hand);
  EXPECT_EQ(Cursor::FromResource(4242), nullptr);
  CreateTop();
  top.SetCursor(hand);   // no crash without a screen
}

TEST_F(WindowTest, MessageBoxHookAnswersInTests) {
  std::string seenText, seenCaption;
  MessageIcon seenIcon = MessageIcon::None;
  // The hook holds references to the locals above and stays installed until it is replaced. It
  // must be removed before the test returns, so no check that ends the test early may stand in
  // between.
  SetMessageBoxHookForTesting([&](const std::string& text, const std::string& caption, MessageIcon icon, MessageButtons) {
    seenText = text;
    seenCaption = caption;
    seenIcon = icon;
    return MessageResult::Cancel;
  });
  Application::SetTitle("VX4E Manager");
  // An empty caption falls back to the application title set just before.
  EXPECT_EQ(MessageBox(nullptr, "text", {}, MessageIcon::Stop, MessageButtons::OkCancel), MessageResult::Cancel);
  SetMessageBoxHookForTesting({});
  EXPECT_EQ(seenText, "text");
  EXPECT_EQ(seenCaption, "VX4E Manager");
  EXPECT_EQ(seenIcon, MessageIcon::Stop);
}

}  // namespace

namespace {

TEST_F(WindowTest, SwitchingProgramsTellsTopLevelWindowsOnly) {
  Probe program;
  Probe owned;
  Probe child;
  program.Create(nullptr, {0, 0, 100, 100}, 0, WS_POPUP | WS_VISIBLE);
  // The parent argument alone does not make a child: with WS_POPUP this window is top-level and
  // owned by program, whereas the next one is a real child through WS_CHILD.
  owned.Create(&program, {10, 10, 30, 30}, 0, WS_POPUP | WS_VISIBLE);
  child.Create(&program, {0, 0, 20, 20}, 1, WS_CHILD | WS_VISIBLE);
  Application::NotifyActivation(false);
  Application::NotifyActivation(true);
  for (const Probe* p : {&program, &owned}) {
    const auto seen = p->Of(WM_ACTIVATEAPP);
    // One message for leaving and one for coming back, in that order, with wParam 0 and then 1.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].wParam, 0u);
    EXPECT_EQ(seen[1].wParam, 1u);
  }
  EXPECT_TRUE(child.Of(WM_ACTIVATEAPP).empty());
}

}  // namespace
