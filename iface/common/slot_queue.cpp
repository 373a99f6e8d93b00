/*
 * Passes messages between threads through a ring of preallocated slots, with one semaphore
 * counting the filled slots and one the free ones. A Begin call waits on its side's semaphore,
 * takes that side's lock and hands out the slot at that side's index. The matching End call moves
 * the index, leaves the lock and releases the other side's semaphore. The lock stays held between
 * the two, so a successful Begin must be followed by its End, or by a Cancel for a writer.
 */
#include "iface/common/slot_queue.h"

#include <cstring>
#include <new>

namespace iface {
namespace {

// Frees the semaphores and locks as well, so no thread may still be waiting on the queue or
// holding a slot.
void Clear(SlotQueue* queue) {
  queue->slotCount = 0;
  queue->slotSize = 0;
  queue->filled.reset();
  queue->free.reset();
  queue->readerLock.reset();
  queue->writerLock.reset();
  queue->closed.reset();
  queue->slotTable.reset();
  queue->lengthTable.reset();
  queue->slotMemory.reset();
  queue->readIndex = 0;
  queue->writeIndex = 0;
  queue->filledPreviousCount = 0;
  queue->freePreviousCount = 0;
}

void Release(plat::Semaphore& semaphore, std::atomic<int32_t>& previous) {
  int32_t count = 0;
  semaphore.Release(1, &count);
  previous.store(count);
}

// A slot count of 0 marks a queue that was not created or has been destroyed.
bool Exists(const SlotQueue* queue) { return queue != nullptr && queue->slotCount != 0; }

uint32_t Next(const SlotQueue* queue, uint32_t index) {
  return index + 1 == queue->slotCount ? 0 : index + 1;
}

// `closed` ends the wait early when set; writers pass none. The index is read only once the
// lock is held: another writer may move it while this one waits for a slot or the lock.
uint8_t* Begin(SlotQueue* queue, plat::Semaphore* semaphore, plat::Event* closed, plat::CriticalSection* lock,
               const std::atomic<uint32_t>& index, uint32_t waitMs, uint32_t* result) {
  if (!Exists(queue) || result == nullptr) return nullptr;
  *result = closed ? plat::WaitForObjects({semaphore, closed}, false, waitMs) : plat::WaitFor(*semaphore, waitMs);
  if (*result != plat::kWaitObject0) return nullptr;
  lock->Enter();
  return queue->slotTable[index.load()];
}

}  // namespace

bool SlotQueueCreate(SlotQueue* queue, uint32_t slotSize, uint32_t slotCount) {
  if (queue == nullptr) return false;
  Clear(queue);
  const size_t bytes = static_cast<size_t>(slotSize) * slotCount;
  std::unique_ptr<uint8_t[]> memory(new (std::nothrow) uint8_t[bytes]());
  std::unique_ptr<uint8_t*[]> table(new (std::nothrow) uint8_t*[slotCount]());
  std::unique_ptr<uint32_t[]> lengths(new (std::nothrow) uint32_t[slotCount]());
  // The queue is still in its cleared state here, and the local pointers free whatever was
  // allocated.
  if (!memory || !table || !lengths || slotCount == 0) return false;
  // With 100-byte slots, slot 2 starts at byte 200.
  for (uint32_t i = 0; i < slotCount; ++i) table[i] = memory.get() + static_cast<size_t>(i) * slotSize;
  queue->slotMemory = std::move(memory);
  queue->slotTable = std::move(table);
  queue->lengthTable = std::move(lengths);
  queue->slotSize = slotSize;
  queue->slotCount = slotCount;
  const auto count = static_cast<int32_t>(slotCount);
  // A new ring has nothing to read and everything to write: with 4 slots, filled starts at 0 and
  // free at 4.
  queue->filled = std::make_unique<plat::Semaphore>(0, count);
  queue->free = std::make_unique<plat::Semaphore>(count, count);
  queue->readerLock = std::make_unique<plat::CriticalSection>();
  queue->writerLock = std::make_unique<plat::CriticalSection>();
  queue->closed = std::make_unique<plat::Event>(plat::Event::Reset::Manual);
  return true;
}

void SlotQueueDestroy(SlotQueue* queue) {
  if (queue != nullptr) Clear(queue);
}

void SlotQueueClose(SlotQueue* queue) {
  if (Exists(queue)) queue->closed->Set();
}

uint8_t* SlotQueueBeginRead(SlotQueue* queue, uint32_t waitMs, uint32_t* result) {
  if (!Exists(queue)) return nullptr;
  return Begin(queue, queue->filled.get(), queue->closed.get(), queue->readerLock.get(), queue->readIndex, waitMs,
               result);
}

uint32_t SlotQueueReadLength(const SlotQueue* queue) {
  // Reads at the current read index, so the length belongs to the caller's slot only between
  // BeginRead and EndRead.
  return Exists(queue) ? queue->lengthTable[queue->readIndex] : 0;
}

void SlotQueueEndRead(SlotQueue* queue) {
  if (!Exists(queue)) return;
  queue->readIndex = Next(queue, queue->readIndex);
  queue->readerLock->Leave();
  // Released last, so the slot is not offered to a writer while the reader still uses it.
  Release(*queue->free, queue->freePreviousCount);
}

uint8_t* SlotQueueBeginWrite(SlotQueue* queue, uint32_t waitMs, uint32_t* result) {
  if (!Exists(queue)) return nullptr;
  return Begin(queue, queue->free.get(), nullptr, queue->writerLock.get(), queue->writeIndex, waitMs, result);
}

void SlotQueueSetLength(SlotQueue* queue, uint32_t length) {
  if (Exists(queue)) queue->lengthTable[queue->writeIndex] = length;
}

void SlotQueueEndWrite(SlotQueue* queue) {
  if (!Exists(queue)) return;
  queue->writeIndex = Next(queue, queue->writeIndex);
  queue->writerLock->Leave();
  // Announced after the bytes, length and index are in place, so a woken reader finds a complete
  // message.
  Release(*queue->filled, queue->filledPreviousCount);
}

void SlotQueueCancelWrite(SlotQueue* queue) {
  if (!Exists(queue)) return;
  // The write index stays put, so the next writer gets this same slot.
  queue->writerLock->Leave();
  Release(*queue->free, queue->freePreviousCount);
}

bool SlotQueuePut(SlotQueue* queue, const uint8_t* bytes, uint32_t length, uint32_t waitMs) {
  // Checked before a slot is claimed, so a refusal has nothing to give back.
  if (!Exists(queue) || length > queue->slotSize) return false;
  uint32_t result = 0;
  uint8_t* slot = SlotQueueBeginWrite(queue, waitMs, &result);
  if (slot == nullptr) return false;
  std::memcpy(slot, bytes, length);
  SlotQueueSetLength(queue, length);
  SlotQueueEndWrite(queue);
  return true;
}

}  // namespace iface
