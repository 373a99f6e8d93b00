/*
 * Checks a bounded queue whose messages live in fixed-size slots. A writer claims a slot, fills it
 * and publishes or cancels it; a reader borrows the oldest published slot and hands it back with
 * SlotQueueEndRead, which makes room for a writer. The fixture gives its tests a small queue and
 * two-byte messages that repeat one value, while the tests outside it create their own queues.
 * Together they cover timeouts, wrapping indexes, closing, concurrent writers and refused
 * arguments.
 */
#include "iface/common/slot_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/sys/tick.h"

namespace iface {
namespace {

constexpr uint32_t kSlots = 4;
constexpr uint32_t kSlotSize = 8;

class SlotQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SlotQueueCreate(&queue, kSlotSize, kSlots)); }
  void TearDown() override { SlotQueueDestroy(&queue); }

  bool Write(uint8_t value, uint32_t waitMs = 0) {
    const uint8_t bytes[2] = {value, value};
    return SlotQueuePut(&queue, bytes, sizeof bytes, waitMs);
  }
  // Gives the message's value, or -1 when no slot came, which no uint8_t can equal. The value is
  // copied out before SlotQueueEndRead, because a writer may refill the slot from then on.
  int Read(uint32_t waitMs = 0) {
    uint32_t result = 0;
    uint8_t* slot = SlotQueueBeginRead(&queue, waitMs, &result);
    if (slot == nullptr) return -1;
    EXPECT_EQ(SlotQueueReadLength(&queue), 2u);
    const int value = slot[0];
    SlotQueueEndRead(&queue);
    return value;
  }

  SlotQueue queue;
};

TEST_F(SlotQueueTest, FullQueueTimesOutAndOneReadLetsExactlyOneWriteThrough) {
  uint32_t result = 0;
  ASSERT_NE(SlotQueueBeginWrite(&queue, 0, &result), nullptr);
  SlotQueueCancelWrite(&queue);   // a claimed slot given back unpublished
  // Nothing was published, so there is nothing to read; the four writes that follow all fit only
  // if the cancel also gave its slot back.
  EXPECT_EQ(Read(), -1);
  for (uint8_t i = 0; i < kSlots; ++i) ASSERT_TRUE(Write(i));
  EXPECT_FALSE(Write(9, 20));
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(queue.freePreviousCount, 0);   // the free count before that release
  EXPECT_TRUE(Write(4));
  EXPECT_FALSE(Write(5));
}

TEST_F(SlotQueueTest, EmptyQueueTimesOutAndIndexesWrap) {
  uint32_t result = 0;
  EXPECT_EQ(SlotQueueBeginRead(&queue, 20, &result), nullptr);
  EXPECT_EQ(result, plat::kWaitTimeout);
  // Three messages a round in four slots make the rounds start at slots 0, 3 and 2, so the order
  // must hold across the wrap.
  for (int round = 0; round < 3; ++round) {
    for (uint8_t i = 0; i < kSlots - 1; ++i) ASSERT_TRUE(Write(static_cast<uint8_t>(round * 10 + i)));
    for (uint8_t i = 0; i < kSlots - 1; ++i) EXPECT_EQ(Read(), round * 10 + i);
  }
  // Nine messages have passed through four slots: 9 % 4 = 1.
  EXPECT_EQ(queue.readIndex, (3 * (kSlots - 1)) % kSlots);
  EXPECT_EQ(queue.writeIndex, queue.readIndex);
  EXPECT_EQ(queue.filledPreviousCount, static_cast<int32_t>(kSlots - 2));   // before the last write
}

TEST_F(SlotQueueTest, BlockedReaderWakesWhenAWriterPublishes) {
  std::thread writer([this] {
    plat::SleepMs(20);
    Write(7);
  });
  EXPECT_EQ(Read(2000), 7);
  writer.join();
}

TEST_F(SlotQueueTest, CloseEndsAWaitingReaderAtOnceButKeepsSlotsAndWriters) {
  uint32_t result = 0;
  std::thread reader([&] { EXPECT_EQ(SlotQueueBeginRead(&queue, plat::kInfinite, &result), nullptr); });
  plat::SleepMs(20);   // usually inside the wait by now; a close before it must end it too
  SlotQueueClose(&queue);
  reader.join();
  EXPECT_EQ(result, kSlotQueueClosed);
  // A message already published still comes out first; writers are not refused.
  ASSERT_TRUE(Write(3));
  EXPECT_EQ(Read(), 3);
  // With the queue closed and drained, even a wait without limit must end with no slot; otherwise
  // the test would hang here.
  EXPECT_EQ(Read(plat::kInfinite), -1);
}

// Two senders at once, as the UI, the receive thread and the simulation are: every numbered
// message arrives exactly once and in its writer's order, none lost and no slot sent twice.
TEST(SlotQueue, TwoWritersLoseNothingAndRepeatNothing) {
  constexpr uint32_t kPerWriter = 200000;
  constexpr int kWriters = 2;
  SlotQueue queue;
  // With 400000 messages in 64 slots, the indexes wrap 6250 times.
  ASSERT_TRUE(SlotQueueCreate(&queue, sizeof(uint32_t) * 2, 64));
  auto writer = [&queue](uint32_t id) {
    for (uint32_t n = 0; n < kPerWriter; ++n) {
      const uint32_t message[2] = {id, n};
      ASSERT_TRUE(SlotQueuePut(&queue, reinterpret_cast<const uint8_t*>(message), sizeof message, plat::kInfinite));
    }
  };
  std::thread first(writer, 0), second(writer, 1);
  uint32_t expected[kWriters] = {0, 0};
  uint32_t outOfOrder = 0;
  for (uint32_t i = 0; i < kPerWriter * kWriters; ++i) {
    uint32_t result = 0;
    const uint8_t* slot = SlotQueueBeginRead(&queue, plat::kInfinite, &result);
    ASSERT_NE(slot, nullptr);
    uint32_t message[2];
    std::memcpy(message, slot, sizeof message);
    SlotQueueEndRead(&queue);
    ASSERT_LT(message[0], static_cast<uint32_t>(kWriters));
    // After message 4 a 6 is compared with 5 and counted, then 7 is expected, so one gap counts
    // once.
    if (message[1] != expected[message[0]]) ++outOfOrder;
    expected[message[0]] = message[1] + 1;
  }
  first.join();
  second.join();
  EXPECT_EQ(outOfOrder, 0u);
  EXPECT_EQ(expected[0], kPerWriter);
  EXPECT_EQ(expected[1], kPerWriter);
  SlotQueueDestroy(&queue);
}

TEST(SlotQueue, OversizeMessagesAndMissingQueuesAreRefused) {
  SlotQueue queue;
  uint32_t result = 0;
  EXPECT_EQ(SlotQueueBeginWrite(&queue, 0, &result), nullptr);   // never created
  EXPECT_EQ(SlotQueueBeginRead(nullptr, 0, &result), nullptr);
  ASSERT_TRUE(SlotQueueCreate(&queue, kSlotSize, kSlots));
  EXPECT_EQ(SlotQueueBeginWrite(&queue, 0, nullptr), nullptr);
  uint8_t big[kSlotSize + 1] = {};
  EXPECT_FALSE(SlotQueuePut(&queue, big, sizeof big, 0));
  EXPECT_TRUE(SlotQueuePut(&queue, big, kSlotSize, 0));
  SlotQueueDestroy(&queue);
  // A destroyed queue refuses readers just as one never created does.
  EXPECT_EQ(SlotQueueBeginRead(&queue, 0, &result), nullptr);
}

}  // namespace
}  // namespace iface
