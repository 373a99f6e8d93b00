/*
 * Pins down what semaphores, events, waits on several objects and critical sections promise. A
 * timeout of 0 turns a wait into a poll, so most checks need one thread; a second one appears
 * where a wait must be ended or a lock contested from outside. A successful wait also consumes a
 * semaphore unit or an auto-reset event's signal, so each check depends on what the earlier ones
 * left.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/sys/sync.h"
#include "platform/sys/thread.h"
#include "platform/sys/tick.h"

namespace {

using plat::Event;
using plat::Semaphore;
using plat::WaitFor;
using plat::WaitForObjects;

// The short time is for waits expected to run out and for brief delays; the long one caps joins
// that should finish far sooner.
constexpr uint32_t kShortMs = 20;
constexpr uint32_t kLongMs = 5000;

TEST(SemaphoreTest, ReleaseReportsPreviousCountAndRefusesToPassTheMaximum) {
  Semaphore free(0, 3);   // a full three-slot queue: no free slot
  int32_t previous = -1;
  ASSERT_TRUE(free.Release(1, &previous));
  EXPECT_EQ(previous, 0);
  // 1 + 2 reaches the maximum of 3 exactly, which is still allowed.
  ASSERT_TRUE(free.Release(2, &previous));
  EXPECT_EQ(previous, 1);
  EXPECT_EQ(free.Count(), 3);

  previous = -1;
  EXPECT_FALSE(free.Release(1, &previous));
  EXPECT_EQ(previous, -1);   // untouched by a refused release
  EXPECT_EQ(free.Count(), 3);
  // Releasing zero units is refused too, although it would not pass the maximum.
  EXPECT_FALSE(free.Release(0));

  // Each wait takes one unit; the fourth finds none and times out.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WaitFor(free, 0), plat::kWaitObject0);
  EXPECT_EQ(WaitFor(free, kShortMs), plat::kWaitTimeout);
  EXPECT_EQ(free.Count(), 0);
  EXPECT_FALSE(Semaphore(1, 2).Release(2));   // 1 + 2 passes the maximum of 2
}

TEST(EventTest, AutoResetReleasesOneWaitManualResetStaysSet) {
  Event automatic(Event::Reset::Auto, true);
  EXPECT_EQ(WaitFor(automatic, 0), plat::kWaitObject0);
  // The wait that succeeded also cleared the event, which is why the next one times out.
  EXPECT_FALSE(automatic.IsSet());
  EXPECT_EQ(WaitFor(automatic, 0), plat::kWaitTimeout);

  Event manual(Event::Reset::Manual);
  EXPECT_EQ(WaitFor(manual, 0), plat::kWaitTimeout);
  manual.Set();
  EXPECT_EQ(WaitFor(manual, 0), plat::kWaitObject0);
  EXPECT_EQ(WaitFor(manual, 0), plat::kWaitObject0);
  manual.ResetEvent();
  EXPECT_EQ(WaitFor(manual, 0), plat::kWaitTimeout);
}

TEST(WaitTest, TimesOutAfterTheGivenTime) {
  Event never;
  const uint32_t start = plat::TickCount();
  EXPECT_EQ(WaitFor(never, kShortMs), plat::kWaitTimeout);
  // Only the lower bound is checked, since a busy machine may wake the thread late.
  EXPECT_GE(plat::TickElapsed(plat::TickCount(), start), kShortMs);
}

TEST(WaitTest, WaitAnyGivesTheFirstSignalledIndex) {
  // A default Event starts unset and resets itself when a wait takes it; the checks below rely on
  // both.
  Event a, b, c;
  c.Set();
  b.Set();
  // List order decides, not the order of the Set calls: b at index 1 wins although c was set
  // first. With b consumed, the second wait gives index 2.
  EXPECT_EQ(WaitForObjects({&a, &b, &c}, false, 0), plat::kWaitObject0 + 1);
  EXPECT_FALSE(b.IsSet());
  EXPECT_TRUE(c.IsSet());   // only the object that satisfied the wait is consumed
  EXPECT_EQ(WaitForObjects({&a, &b, &c}, false, 0), plat::kWaitObject0 + 2);
}

TEST(WaitTest, MalformedListsFailWithoutTakingAnything) {
  Semaphore one(1, 1);
  EXPECT_EQ(WaitForObjects({}, false, 0), plat::kWaitFailed);
  EXPECT_EQ(WaitForObjects({&one, nullptr}, false, 0), plat::kWaitFailed);
  // Waiting for all of a list that names one object twice would need two units from a semaphore
  // that can hold one.
  EXPECT_EQ(WaitForObjects({&one, &one}, true, 0), plat::kWaitFailed);
  EXPECT_EQ(one.Count(), 1);
}

TEST(WaitTest, WaitAllTakesNothingUntilEveryObjectIsSignalled) {
  Semaphore slots(1, 1);
  Event ready;
  // The semaphore could be taken at once, but the event is unset. Taking the unit early would lose
  // it when the wait times out.
  EXPECT_EQ(WaitForObjects({&slots, &ready}, true, kShortMs), plat::kWaitTimeout);
  EXPECT_EQ(slots.Count(), 1);

  plat::Thread setter;
  setter.Start([&] {
    // The delay makes it likely that the main thread is already blocked when the event is set.
    plat::SleepMs(kShortMs);
    ready.Set();
  });
  EXPECT_EQ(WaitForObjects({&slots, &ready}, true, plat::kInfinite), plat::kWaitObject0);
  EXPECT_EQ(slots.Count(), 0);
  EXPECT_FALSE(ready.IsSet());
}

TEST(WaitTest, ReleaseFromAnotherThreadWakesAnInfiniteWait) {
  Semaphore filled(0, 4);
  std::atomic<int32_t> previous{-1};
  plat::Thread producer;
  producer.Start([&] {
    int32_t before = 0;
    filled.Release(1, &before);
    previous = before;
  });
  EXPECT_EQ(WaitFor(filled, plat::kInfinite), plat::kWaitObject0);
  // The release can wake the main thread before the producer has stored previous, so the value is
  // read after the join.
  ASSERT_TRUE(producer.Join(kLongMs));
  EXPECT_EQ(previous.load(), 0);
}

TEST(CriticalSectionTest, OwnerMayReenterOthersAreKeptOut) {
  plat::CriticalSection lock;
  lock.Enter();
  ASSERT_TRUE(lock.TryEnter());   // the owning thread enters again
  // Starts as true, so the test fails if the other thread does not run its attempt.
  std::atomic<bool> otherGotIn{true};
  plat::Thread other;
  other.Start([&] {
    otherGotIn = lock.TryEnter();
    if (otherGotIn) lock.Leave();
  });
  ASSERT_TRUE(other.Join(kLongMs));
  EXPECT_FALSE(otherGotIn.load());
  // One Leave for Enter and one for the nested TryEnter.
  lock.Leave();
  lock.Leave();
}

}  // namespace
