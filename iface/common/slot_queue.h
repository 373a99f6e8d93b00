#pragma once
// A ring of fixed-size slots between callers and worker threads: a counting semaphore for
// filled slots, one for free slots, a lock on each side. A writer claims the next free slot,
// fills it and publishes it; the reader takes the oldest filled slot and gives it back.
// All memory is allocated once at creation; nothing is allocated per message.
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/sys/sync.h"

namespace iface {

// Indexes and previous counts are atomic because the diagnostics read them from other threads.
struct SlotQueue {
  std::unique_ptr<uint8_t[]> slotMemory;
  std::unique_ptr<uint8_t*[]> slotTable;
  std::unique_ptr<uint32_t[]> lengthTable;
  uint32_t slotSize = 0;
  uint32_t slotCount = 0;

  std::unique_ptr<plat::Semaphore> filled;
  std::unique_ptr<plat::CriticalSection> readerLock;
  std::atomic<uint32_t> readIndex{0};
  std::atomic<int32_t> filledPreviousCount{0};

  std::unique_ptr<plat::Semaphore> free;
  std::unique_ptr<plat::CriticalSection> writerLock;
  std::atomic<uint32_t> writeIndex{0};
  std::atomic<int32_t> freePreviousCount{0};

  // Set by SlotQueueClose: a reader's wait ends at once instead of at its time-out.
  std::unique_ptr<plat::Event> closed;
};

// The result of a BeginRead that ended because the queue was closed.
constexpr uint32_t kSlotQueueClosed = plat::kWaitObject0 + 1;

// true when created; a failed create leaves a cleared record on which every Begin fails.
bool SlotQueueCreate(SlotQueue* queue, uint32_t slotSize, uint32_t slotCount);
void SlotQueueDestroy(SlotQueue* queue);
// Ends every wait for a filled slot, now and later, with kSlotQueueClosed (writers and slots
// already taken are untouched): a close need not wait out a reading worker's poll.
void SlotQueueClose(SlotQueue* queue);

// Waits up to `waitMs` for a filled slot; on success holds the reader lock until EndRead.
// `result` receives the wait's result (plat::kWaitObject0, plat::kWaitTimeout or
// kSlotQueueClosed).
uint8_t* SlotQueueBeginRead(SlotQueue* queue, uint32_t waitMs, uint32_t* result);
uint32_t SlotQueueReadLength(const SlotQueue* queue);
void SlotQueueEndRead(SlotQueue* queue);

// Waits up to `waitMs` for a free slot; on success holds the writer lock until EndWrite.
uint8_t* SlotQueueBeginWrite(SlotQueue* queue, uint32_t waitMs, uint32_t* result);
void SlotQueueSetLength(SlotQueue* queue, uint32_t length);
void SlotQueueEndWrite(SlotQueue* queue);
// Gives a claimed slot back unpublished, for a writer that found it cannot fill it.
void SlotQueueCancelWrite(SlotQueue* queue);

// Writes one message in a single step: false (nothing written) when no slot came free in
// time or the message does not fit a slot.
bool SlotQueuePut(SlotQueue* queue, const uint8_t* bytes, uint32_t length, uint32_t waitMs);

}  // namespace iface
