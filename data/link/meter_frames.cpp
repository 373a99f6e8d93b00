// Expanding meter frames into the Meter image.
#include "data/link/meter_frames.h"

#include <cstring>
#include <iterator>

#include "data/link/link_message.h"

namespace {

constexpr int kFirstTableHigh = 16;
constexpr int kLastTableHigh = 63;
constexpr uint32_t kLowByteEvenMask = 0xFE;

// High bytes 32-34 split their low byte over six entries: one plain, five from a block.
constexpr int kSplitHighFirst = 32;
constexpr int kSplitHighLast = 34;
constexpr int kSplitBlockBase = 48;
constexpr int kSplitBlockStride = 5;
constexpr int kSplitLowBounds[] = {24, 48, 72, 96, 104};   // upper bounds of the first five parts

// Entries whose last two segments take the unreduced low byte as offset; the last two of
// them measure it from 96.
constexpr int kLowByteEntryFirst = 58;
constexpr int kLowByteEntryLast = 62;
constexpr int kLowByteRebasedFirst = 61;
constexpr int kLowByteRebase = 96;
constexpr int kLowByteCount = 2;
// Entry 4's last segment holds six bytes per four of the offset.
constexpr int kScaledEntry = 4;
constexpr int kScaledCount = 1;
constexpr int kScaledFrom = 4;
constexpr int kScaledTo = 6;

// How many leading segments take the offset, by high byte; every other high byte: none.
struct OffsetCountRow {
  int high;
  int count;
};
constexpr OffsetCountRow kOffsetCounts[] = {
    {20, 3}, {26, 2}, {27, 2}, {32, 1}, {33, 5}, {34, 10}, {48, 1}, {49, 1},
    {50, 1}, {54, 3}, {55, 3}, {56, 3}, {57, 6}, {58, 6}, {59, 6},
};

int OffsetCount(int high) {
  for (const OffsetCountRow& row : kOffsetCounts) {
    if (row.high == high) return row.count;
  }
  return 0;
}
constexpr int kDoubledOffsetHigh = 20;

struct Piece {
  int destination;
  int length;
};

}  // namespace

int MeterFrameIndex(uint32_t address, int* offset, int* count) {
  const int high = static_cast<int>((address >> 8) & 0xFF);
  const int low = static_cast<int>(address & kLowByteEvenMask);
  if (high < kFirstTableHigh || high > kLastTableHigh) return -1;

  int index = high - kFirstTableHigh;
  int at = low;
  if (high >= kSplitHighFirst && high <= kSplitHighLast && low >= kSplitLowBounds[0]) {
    const int block = (high & 15) * kSplitBlockStride + kSplitBlockBase;
    int part = 0;
    int start = kSplitLowBounds[0];
    for (int i = 1; i < static_cast<int>(std::size(kSplitLowBounds)) && low >= kSplitLowBounds[i]; ++i) {
      part = i;
      start = kSplitLowBounds[i];
    }
    index = block + part;
    at = low - start;
  }
  int c = OffsetCount(high);
  if (high == kDoubledOffsetHigh) at *= 2;
  if (offset) *offset = at;
  if (count) *count = c;
  return index;
}

int ExpandMeterFrame(uint32_t address, const uint8_t* data, uint8_t* image, int length) {
  if (!data || !image || length < METER_STATUS_BYTES) return 0;
  if (address < METER_TABLE_FORM_FIRST || address >= METER_FRAME_INVALID_FIRST) return 0;

  // Work out every piece first, so that a frame that does not fit changes nothing.
  Piece pieces[METER_FRAME_MAX_SEGMENTS];
  int pieceCount = 0;
  int payload = 0;
  if (address < METER_DIRECT_FORM_FIRST) {
    int o = 0;
    int c = 0;
    const int index = MeterFrameIndex(address, &o, &c);
    if (index < 0 || index == METER_FRAME_EMPTY_ENTRY) return 0;
    const MeterFrameEntry& entry = MeterFrameTable[static_cast<size_t>(index)];
    payload = entry.payload;
    for (int s = 0; s < entry.segmentCount; ++s, --c) {
      if (c == kLowByteCount && index >= kLowByteEntryFirst && index <= kLowByteEntryLast) {
        o = static_cast<int>(address & kLowByteEvenMask);
        if (index >= kLowByteRebasedFirst) o -= kLowByteRebase;
      } else if (index == kScaledEntry && c == kScaledCount) {
        o = o / kScaledFrom * kScaledTo;
      }
      const MeterSegment& segment = entry.segments[static_cast<size_t>(s)];
      pieces[pieceCount++] = {segment.offset + (c > 0 ? o : 0), segment.length};
    }
  } else {
    payload = length - METER_STATUS_BYTES;
    pieces[pieceCount++] = {static_cast<int>(address & METER_DIRECT_OFFSET_MASK), payload};
  }

  if (length < payload + METER_STATUS_BYTES) return 0;
  for (int i = 0; i < pieceCount; ++i) {
    const Piece& p = pieces[i];
    if (p.destination < 0 || p.destination + p.length > static_cast<int>(METER_IMAGE_SIZE)) return 0;
  }

  const uint8_t* from = data;
  for (int i = 0; i < pieceCount; ++i) {
    std::memcpy(image + pieces[i].destination, from, static_cast<size_t>(pieces[i].length));
    from += pieces[i].length;
  }
  std::memcpy(image + METER_STATUS_BYTE, from, METER_STATUS_BYTES);
  return payload + METER_STATUS_BYTES;
}
