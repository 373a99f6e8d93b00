/*
 * Edits the TC event list inside a memory image, where each event has a trigger record and an
 * action record at the same index of two parallel tables. Used records are packed from index 0 and
 * the first unused one ends the list, so inserting and removing shift both tables together. The
 * editing methods return the span of records they touched.
 */
#include "screens/monitor/midi_gpi/tc_event_list.h"

#include <algorithm>
#include <cstring>

namespace {

// Keeps bits 5-7 of the first byte clear; interval and manual records set bit 5 or 6 there.
constexpr int kTcHoursMask = 0x1F;

// Moves `count` records of both tables from index `from` to index `to`.
void MoveTcRecords(uint8_t* image, int from, int to, int count) {
  // A negative count would turn into a huge size_t.
  if (count <= 0) return;
  const size_t bytes = size_t(TC_EVENT_STRIDE * count);
  std::memmove(image + TcTriggerAddress(to), image + TcTriggerAddress(from), bytes);
  std::memmove(image + TcActionAddress(to), image + TcActionAddress(from), bytes);
}

void EmptyTcRecord(uint8_t* image, int i) {
  std::memset(image + TcTriggerAddress(i), TC_NO_EVENT, TC_EVENT_STRIDE);
  std::memset(image + TcActionAddress(i), 0, TC_EVENT_STRIDE);
}

}  // namespace

// n is also the index of the first free record, or TC_EVENT_COUNT when the list is full.
TcEventCount TcEventList::Count(const uint8_t* image) {
  TcEventCount c;
  while (c.n < TC_EVENT_COUNT && IsUsed(image, c.n)) {
    if (KindAt(image, c.n) == TC_TRIGGER_TIME_CODE) c.hasTimeCode = true;
    ++c.n;
  }
  return c;
}

int TcEventList::CompareTimes(const uint8_t* a, const uint8_t* b) { return TcFrameSpan(a, b); }

// Delays stay with the entry before them: with A, delay, B and a record that sorts between A and
// B, the result is 2. An equal time returns that entry's index and sets duplicate.
int TcEventList::FindIndex(const uint8_t* image, int n, bool hasTimeCode, const uint8_t* record, bool& duplicate) {
  duplicate = false;
  if (n == 0) return 0;
  if (!hasTimeCode) return n;
  int result = 0;
  for (int i = 0; i < n; ++i) {
    const uint8_t* r = image + TcTriggerAddress(i);
    if (r[0] == TC_NO_EVENT) return n;
    switch (TcKindOf(r[0])) {
      case TC_TRIGGER_TIME_CODE: {
        const int d = CompareTimes(r, record);
        if (d == 0) duplicate = true;
        if (d <= 0) return i;
        result = i + 1;
        break;
      }
      case TC_TRIGGER_DELAY:
      case TC_TRIGGER_MANUAL: result = i + 1; break;
      default: break;   // kinds never written here are passed over
    }
  }
  return result;
}

// Record i keeps its old contents until overwritten, and the last record of the table is lost.
void TcEventList::OpenAt(uint8_t* image, int i) { MoveTcRecords(image, i, i + 1, TC_EVENT_COUNT - 1 - i); }

TcEventSpan TcEventList::Remove(uint8_t* image, int s) {
  if (!IsUsed(image, s)) return {};
  const int n = Count(image).n;
  const int last = std::min(n, TC_EVENT_COUNT - 1);
  MoveTcRecords(image, s + 1, s, TC_EVENT_COUNT - 1 - s);
  EmptyTcRecord(image, TC_EVENT_COUNT - 1);
  // Includes the old first free index: removing 2 from 5 events gives records 2-5.
  return {s, last + 1 - s};
}

TcEventSpan TcEventList::RemoveAll(uint8_t* image) {
  if (!IsUsed(image, 0)) return {};
  const int last = std::min(Count(image).n, TC_EVENT_COUNT - 1);
  for (int i = 0; i <= last; ++i) EmptyTcRecord(image, i);
  return {0, last + 1};
}

// The returned span covers both records only when s and t are neighbours.
TcEventSpan TcEventList::Swap(uint8_t* image, int s, int t) {
  for (int base : {TC_TRIGGER_BASE, TC_ACTION_BASE})
    std::swap_ranges(image + base + TC_EVENT_STRIDE * s, image + base + TC_EVENT_STRIDE * (s + 1),
                     image + base + TC_EVENT_STRIDE * t);
  return {std::min(s, t), 2};
}

// to is the group's first index after the move. With i = 1, g = 2, to = 3, records 3-4 slide down
// to 1 and the span is 1-4.
TcEventSpan TcEventList::MoveGroup(uint8_t* image, int i, int g, int to) {
  if (g <= 0) return {i, 0};
  const size_t bytes = size_t(TC_EVENT_STRIDE * g);
  std::array<uint8_t, TC_EVENT_STRIDE * TC_EVENT_COUNT> trigger{}, action{};
  std::memcpy(trigger.data(), image + TcTriggerAddress(i), bytes);
  std::memcpy(action.data(), image + TcActionAddress(i), bytes);
  if (to > i) MoveTcRecords(image, i + g, i, to - i);
  else MoveTcRecords(image, to, to + g, i - to);
  std::memcpy(image + TcTriggerAddress(to), trigger.data(), bytes);
  std::memcpy(image + TcActionAddress(to), action.data(), bytes);
  const int first = std::min(i, to);
  return {first, std::max(i, to) + g - first};
}

// Counts entry i, whatever its kind, plus the delays directly after it.
int TcEventList::GroupSize(const uint8_t* image, int i, int n) {
  int g = 1;
  while (i + g < n && KindAt(image, i + g) == TC_TRIGGER_DELAY) ++g;
  return g;
}

int TcEventList::ActionWord(const uint8_t* image, int i) {
  const uint8_t* a = image + TcActionAddress(i);
  return a[0] << 8 | a[1];
}

// High byte first, as ActionWord reads it; bits above 15 are dropped.
void TcEventList::StoreActionWord(uint8_t* image, int i, int word) {
  uint8_t* a = image + TcActionAddress(i);
  a[0] = uint8_t(word >> 8);
  a[1] = uint8_t(word);
}

void TcEventList::WriteTrigger(uint8_t* image, int i, const TcRecord& record) {
  std::memcpy(image + TcTriggerAddress(i), record.data(), TC_EVENT_STRIDE);
}

TcRecord TcTimeCodeRecord(int hours, int minutes, int seconds, int frames) {
  return {uint8_t(hours & kTcHoursMask), uint8_t(minutes), uint8_t(seconds), uint8_t(frames)};
}
// 300 tenths is 0x012C, stored as bytes 0x01 and 0x2C.
TcRecord TcIntervalRecord(int tenths) { return {0x20, 0, uint8_t(tenths >> 8), uint8_t(tenths)}; }
TcRecord TcManualRecord() { return {0x40, 0, 0, 0}; }
