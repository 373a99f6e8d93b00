/*
 * Follows plat::Thread from Start through RequestStop to Join or destruction, and checks the tick
 * arithmetic that the tests' own time limits use. Stopping is cooperative: a looping body has to
 * poll StopRequested, or neither Join nor the destructor would see it end. Results leave the
 * bodies through atomics.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sys/thread.h"
#include "platform/sys/tick.h"

namespace {

constexpr uint32_t kShortMs = 20;
constexpr uint32_t kLongMs = 5000;

TEST(ThreadTest, JoinTimesOutWhileRunningAndSucceedsAfterStop) {
  plat::Thread worker;
  std::atomic<int> loops{0};
  ASSERT_TRUE(worker.Start([&] {
    while (!worker.StopRequested()) {
      ++loops;
      plat::SleepMs(1);
    }
  }));
  EXPECT_FALSE(worker.Start([] {}));   // one body at a time
  // On a busy machine the body may not have run yet: wait until it loops.
  const uint32_t started = plat::TickCount();
  while (loops.load() == 0 && plat::TickElapsed(plat::TickCount(), started) < kLongMs) plat::SleepMs(1);
  // No stop has been requested yet, so this join must time out and leave the thread joinable for
  // the later one.
  EXPECT_FALSE(worker.Join(kShortMs));
  EXPECT_TRUE(worker.Running());
  worker.RequestStop();
  EXPECT_TRUE(worker.Join(kLongMs));
  EXPECT_FALSE(worker.Running());
  EXPECT_GT(loops.load(), 0);

  // A restart clears the stop flag.
  std::atomic<bool> sawStop{true};
  ASSERT_TRUE(worker.Start([&] { sawStop = worker.StopRequested(); }));
  EXPECT_TRUE(worker.Join(kLongMs));
  EXPECT_FALSE(sawStop.load());
}

TEST(ThreadTest, DestructorStopsAndJoins) {
  std::atomic<bool> ended{false};
  {
    plat::Thread worker;
    worker.Start([&] {
      while (!worker.StopRequested()) plat::SleepMs(1);
      // Set after the loop, so finding it true right after the scope shows that the destructor
      // both requested the stop and waited for the body.
      ended = true;
    });
  }
  EXPECT_TRUE(ended.load());
}

TEST(ThreadTest, ABodyMayDestroyItsOwnThreadObject) {
  auto* worker = new plat::Thread;
  std::atomic<bool> joinedItself{true}, ended{false};
  worker->Start([&] {
    joinedItself = worker->Join(kLongMs);   // refused: it would wait for itself
    delete worker;
    ended = true;
  });
  // The body deletes the thread object, so it cannot be joined from here; a bounded poll of the
  // flag takes the place of Join.
  const uint32_t start = plat::TickCount();
  while (!ended && plat::TickElapsed(plat::TickCount(), start) < kLongMs) plat::SleepMs(1);
  EXPECT_TRUE(ended.load());
  EXPECT_FALSE(joinedItself.load());
}

TEST(TickTest, ElapsedIsCorrectAcrossTheWrap) {
  struct Case {
    uint32_t earlier, later, elapsed;
  };
  // Unsigned subtraction wraps modulo 2^32. From 0xFFFFFFFB it takes 5 ticks to reach 0 and 5 more
  // to reach 5, so 10 have elapsed.
  const Case cases[] = {
      {40, 100, 60},
      {0xFFFFFFFBu, 5, 10},
      {0xFFFFFFFFu, 0, 1},
      {7, 7, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::TickElapsed(c.later, c.earlier), c.elapsed) << c.earlier;
}

TEST(TickTest, CountAdvancesInMilliseconds) {
  const uint32_t start = plat::TickCount();
  plat::SleepMs(kShortMs);
  EXPECT_GE(plat::TickElapsed(plat::TickCount(), start), kShortMs);
}

}  // namespace
