#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "platform/sys/message.h"
#include "platform/sys/sync.h"
#include "platform/sys/thread.h"
#include "platform/sys/tick.h"
#include "tests/support/recording_view.h"

namespace {

using plat::LPARAM;
using plat::LRESULT;
using plat::UINT;
using plat::WPARAM;

constexpr UINT kMsg = plat::WM_USER + 0x100;
constexpr uint32_t kWaitMs = 5000;

// Answers with wParam + lParam and remembers on which thread it ran.
class ThreadProbe : public plat::MessageTarget {
 public:
  LRESULT WindowProc(UINT, WPARAM wParam, LPARAM lParam) override {
    ranOn = std::this_thread::get_id();
    ++calls;
    return static_cast<LRESULT>(wParam) + lParam;
  }
  std::atomic<std::thread::id> ranOn{};
  std::atomic<int> calls{0};
};

// While wParam is above 0 it sends (wParam - 1) on to `forwardTo` and adds 1 to the answer;
// at 0 it answers lParam. Two of these on two threads bounce a send back and forth.
class PingPong : public plat::MessageTarget {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (wParam == 0) return lParam;
    return 1 + plat::SendMessage(forwardTo.load(), msg, wParam - 1, lParam);
  }
  std::atomic<plat::HWND> forwardTo{nullptr};
};

TEST(MessageTest, CrossThreadSendRunsOnTargetThreadAndReturnsResult) {
  plat::QueuePump pump;
  ThreadProbe probe;
  std::atomic<LRESULT> result{0};
  std::atomic<bool> finished{false};
  plat::Thread worker;
  worker.Start([&] {
    result = plat::SendMessage(&probe, kMsg, 40, 2);
    finished = true;
  });
  ASSERT_TRUE(pump.RunUntil([&] { return finished.load(); }, kWaitMs));
  EXPECT_EQ(result.load(), 42);
  EXPECT_EQ(probe.ranOn.load(), std::this_thread::get_id());
}

TEST(MessageTest, SendsAreRecordedAsSentPostsAsPostedAndPostsWaitForThePump) {
  plat::QueuePump pump;
  testsupport::RecordingView view;
  view.SetResult(7);
  EXPECT_EQ(plat::SendMessage(&view, kMsg, 1, 2), 7);
  EXPECT_TRUE(plat::PostMessage(&view, kMsg + 1, 3, 4));
  EXPECT_FALSE(plat::InSendMessage());
  ASSERT_EQ(view.Messages().size(), 1u);   // the post is not delivered yet

  // A send from another thread is recorded as sent too.
  plat::Thread worker;
  worker.Start([&] { plat::SendMessage(&view, kMsg + 2, 5, 6); });
  ASSERT_TRUE(pump.RunUntil([&] { return view.Messages().size() == 3; }, kWaitMs));

  const auto messages = view.Messages();
  EXPECT_TRUE(messages[0].sent);
  EXPECT_FALSE(messages[1].sent);
  EXPECT_EQ(messages[1].msg, kMsg + 1);
  EXPECT_EQ(messages[1].wParam, 3u);
  EXPECT_EQ(messages[1].lParam, 4);
  EXPECT_TRUE(messages[2].sent);
  EXPECT_EQ(view.MessagesOf(kMsg + 2).size(), 1u);
}

TEST(MessageTest, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  plat::QueuePump pump;
  PingPong mainSide;
  std::atomic<plat::HWND> workerSide{nullptr};
  std::atomic<bool> go{false}, mainDone{false};
  std::atomic<LRESULT> workerResult{-1};
  plat::Thread worker;
  worker.Start([&] {
    PingPong target;
    target.forwardTo = &mainSide;
    workerSide = &target;
    plat::WaitServingSends([&] { return go.load(); }, kWaitMs);
    // Each hop runs on the other thread while this one is blocked in its send.
    workerResult = plat::SendMessage(&mainSide, kMsg, 5, 100);
    plat::WaitServingSends([&] { return mainDone.load(); }, kWaitMs);
  });
  ASSERT_TRUE(pump.RunUntil([&] { return workerSide.load() != nullptr; }, kWaitMs));
  mainSide.forwardTo = workerSide.load();
  go = true;
  // Meanwhile the main thread sends its own chain the other way.
  EXPECT_EQ(plat::SendMessage(workerSide.load(), kMsg, 4, 200), 204);
  ASSERT_TRUE(pump.RunUntil([&] { return workerResult.load() != -1; }, kWaitMs));
  EXPECT_EQ(workerResult.load(), 105);
  mainDone = true;
  EXPECT_TRUE(worker.Join(kWaitMs));
}

TEST(MessageTest, WaitServingSendsServesTheAwaitedThreadWithoutAPump) {
  ThreadProbe view;   // no pump on this thread: only the wait can serve the send
  std::atomic<bool> finished{false};
  plat::Thread worker;
  worker.Start([&] {
    plat::SendMessage(&view, kMsg, 1, 1);
    finished = true;
  });
  EXPECT_TRUE(plat::WaitServingSends([&] { return finished.load(); }, kWaitMs));
  EXPECT_EQ(view.calls.load(), 1);
  EXPECT_EQ(view.ranOn.load(), std::this_thread::get_id());
  EXPECT_TRUE(worker.Join(kWaitMs));

  EXPECT_FALSE(plat::WaitServingSends([] { return false; }, 20));
}

TEST(MessageTest, DestroyedTargetsAreNeverCalled) {
  plat::QueuePump pump;
  auto probe = std::make_unique<ThreadProbe>();
  EXPECT_TRUE(plat::PostMessage(probe.get(), kMsg, 0, 0));
  // A handle is a plain value that outlives its target, as a stale window handle does.
  volatile uintptr_t staleValue = reinterpret_cast<uintptr_t>(probe.get());
  probe.reset();   // the queued post must be dropped, not delivered to freed memory
  const auto handle = reinterpret_cast<plat::HWND>(staleValue);

  EXPECT_EQ(pump.ProcessPending(), 1);
  EXPECT_FALSE(plat::IsTargetAlive(handle));
  EXPECT_EQ(plat::SendMessage(handle, kMsg, 1, 1), 0);
  EXPECT_FALSE(plat::PostMessage(handle, kMsg, 1, 1));
  EXPECT_EQ(plat::SendMessage(nullptr, kMsg, 1, 1), 0);
  EXPECT_FALSE(plat::PostMessage(nullptr, kMsg, 1, 1));
}

TEST(MessageTest, APostForADestroyedTargetDoesNotReachItsSuccessorAtTheSameAddress) {
  plat::QueuePump pump;
  alignas(ThreadProbe) unsigned char storage[sizeof(ThreadProbe)];
  auto* first = new (storage) ThreadProbe;
  ASSERT_TRUE(plat::PostMessage(first, kMsg, 0, 0));
  first->~ThreadProbe();
  auto* second = new (storage) ThreadProbe;
  ASSERT_TRUE(plat::IsTargetAlive(second));
  pump.ProcessPending();
  EXPECT_EQ(second->calls.load(), 0);
  second->~ThreadProbe();
}

TEST(MessageTest, SendToATargetWhoseThreadHasEndedReturnsZero) {
  ThreadProbe* orphan = nullptr;
  plat::Thread worker;
  worker.Start([&] { orphan = new ThreadProbe; });
  ASSERT_TRUE(worker.Join(kWaitMs));
  EXPECT_EQ(plat::SendMessage(orphan, kMsg, 1, 1), 0);
  EXPECT_EQ(orphan->calls.load(), 0);
  delete orphan;
}

TEST(MessageTest, ASenderIsReleasedWhenTheTargetThreadEndsWithoutServing) {
  std::atomic<plat::HWND> target{nullptr};
  plat::Event sendStarted(plat::Event::Reset::Manual);
  plat::Thread owner;
  owner.Start([&] {
    auto* leaked = new ThreadProbe;   // outlives its thread on purpose
    target = leaked;
    // Ends without ever serving: a send queued meanwhile must not wait forever.
    plat::WaitFor(sendStarted, kWaitMs);
    plat::SleepMs(10);
  });
  while (target.load() == nullptr) plat::SleepMs(1);
  std::atomic<LRESULT> result{-1};
  plat::Thread sender;
  sender.Start([&] {
    sendStarted.Set();
    result = plat::SendMessage(target.load(), kMsg, 1, 1);
  });
  EXPECT_TRUE(sender.Join(kWaitMs));
  EXPECT_EQ(result.load(), 0);
  EXPECT_EQ(static_cast<ThreadProbe*>(target.load())->calls.load(), 0);
  delete target.load();
}

TEST(MessageTest, PostWithoutAPumpFails) {
  ThreadProbe probe;
  EXPECT_EQ(plat::ThreadPump(), nullptr);
  EXPECT_FALSE(plat::PostMessage(&probe, kMsg, 0, 0));
  EXPECT_EQ(plat::SendMessage(&probe, kMsg, 2, 3), 5);   // a send on the same thread needs none
}

TEST(MessageTest, QueuePumpRunsTasksQueuedByTasks) {
  plat::QueuePump pump;
  EXPECT_EQ(plat::ThreadPump(), &pump);
  int order = 0;
  pump.Post([&] { pump.Post([&] { order = order * 10 + 2; }); order = order * 10 + 1; });
  EXPECT_EQ(pump.ProcessPending(), 2);
  EXPECT_EQ(order, 12);
  EXPECT_FALSE(pump.RunUntil([] { return false; }, 10));
}

TEST(MessageTest, AQueuePumpGivesTheThreadBackThePumpItStoodIn) {
  plat::QueuePump outer;
  { plat::QueuePump inner; }
  EXPECT_EQ(plat::ThreadPump(), &outer);
  ThreadProbe probe;
  EXPECT_TRUE(plat::PostMessage(&probe, kMsg, 2, 3));
  EXPECT_EQ(outer.ProcessPending(), 1) << "the post reached the pump that is left";
}

}  // namespace
