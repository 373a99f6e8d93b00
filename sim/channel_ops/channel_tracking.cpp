#include "sim/channel_ops/channel_tracking.h"

#include "data/maps/scene_map.h"

namespace {

constexpr int kMatrixCodeFirst = 176, kStereoCodeFirst = 200;
constexpr int kStInCodeFirst = 96;
constexpr int kCodeIndexMask = 127;
// Tracking byte 2: while it is set CH COPY leaves the first tracking byte alone.
constexpr uint16_t kCopyKeepsFirstByte = 2;

enum Column : int { kEnableBits, kFirstBytes, kSecondBytes };
// Per tracking group: the enable bits, the first and the second byte table.
constexpr uint16_t kTrackingLayout[][3] = {
    {32, 64, 768}, {44, 160, 864}, {46, 176, 880}, {53, 226, 930}, {52, 224, 928},
};

uint16_t Base(int code, Column column) {
  return IsScratchCode(code) ? 0 : kTrackingLayout[TrackingGroupOfChannel(code)][column];
}

// One enable bit: a bit per stereo input and per STEREO bus, not per side.
void VirtualCmuCopyTrackingBit(VirtualCmu& cmu, int dst, int src, SimImage tracking) {
  bool value;
  if (IsScratchCode(src)) {
    value = ScratchRecord(src)[0] != 0;
  } else {
    const int i = TrackingIndexOfChannel(src, false);
    value = (tracking[Base(src, kEnableBits) + i / 8] >> (i & 7)) & 1;
  }
  if (IsScratchCode(dst)) {
    ScratchRecord(dst)[0] = value ? 1 : 0;
    return;
  }
  const int i = TrackingIndexOfChannel(dst, false);
  SendBitCodes(cmu, tracking, AREA_TRACKING, static_cast<uint16_t>(Base(dst, kEnableBits) + i / 8),
               {MakeBitWriteCode(value, 0, i & 7)});
}

// One byte of a byte table: a byte per side.
void VirtualCmuCopyTrackingByte(VirtualCmu& cmu, int dst, int src, Column column, SimImage tracking) {
  const uint8_t value = IsScratchCode(src) ? ScratchRecord(src)[0]
                                           : tracking[Base(src, column) + TrackingIndexOfChannel(src, true)];
  if (IsScratchCode(dst)) {
    ScratchRecord(dst)[0] = value;
    return;
  }
  SendBytes(cmu, tracking, AREA_TRACKING, static_cast<uint16_t>(Base(dst, column) + TrackingIndexOfChannel(dst, true)),
            &value, 1);
}

// Both enable bits of the pair of the even code c.
void VirtualCmuClearTrackingPairBits(VirtualCmu& cmu, int c, SimImage tracking) {
  const int bit = TrackingIndexOfChannel(c, false);
  SendBitCodes(cmu, tracking, AREA_TRACKING, static_cast<uint16_t>(Base(c, kEnableBits) + bit / 8),
               {MakeBitWriteCode(false, 0, bit & 7), MakeBitWriteCode(false, 0, (bit & 7) ^ 1)});
}

// Both bytes of the pair of the even code c in one byte table.
void VirtualCmuClearTrackingPairBytes(VirtualCmu& cmu, int c, Column column, SimImage tracking) {
  const uint8_t zeros[2] = {};
  SendBytes(cmu, tracking, AREA_TRACKING, static_cast<uint16_t>(Base(c, column) + TrackingIndexOfChannel(c, true)),
            zeros, 2);
}

// Runs `work` with the Tracking image, its writes sent at once; nothing while previewing.
template <class Work>
void Track(VirtualCmu& cmu, Work work) {
  if (SetupRowsFrozen(cmu)) return;
  const SimImage tracking = TrackingImage(cmu);
  WithRouteOpen(cmu, [&] { work(tracking); });
}

}  // namespace

int TrackingGroupOfChannel(int code) {
  if (code < INPUT_MONO_CHANNELS) return 0;
  if (code < INPUT_CHANNELS) return 1;
  if (code < kMatrixCodeFirst) return 2;
  if (code < kStereoCodeFirst) return 3;
  return 4;
}

int TrackingIndexOfChannel(int code, bool full) {
  if (code < INPUT_MONO_CHANNELS) return code;
  if (code < INPUT_CHANNELS) return full ? code - kStInCodeFirst : (code - kStInCodeFirst) / 2;
  if (code < kMatrixCodeFirst) return code & kCodeIndexMask;
  if (code < kStereoCodeFirst) return (code & kCodeIndexMask) - OUTPUT_MATRIX_FIRST;
  return ((code & kCodeIndexMask) - OUTPUT_STEREO_FIRST) / 2;
}

void VirtualCmuTrackingPairCopy(VirtualCmu& cmu, int dst, int src) {
  Track(cmu, [&](SimImage t) {
    VirtualCmuCopyTrackingBit(cmu, dst, src, t);
    VirtualCmuCopyTrackingByte(cmu, dst, src, kFirstBytes, t);
    VirtualCmuCopyTrackingByte(cmu, dst, src, kSecondBytes, t);
  });
}

void VirtualCmuTrackingPairReset(VirtualCmu& cmu, int c) {
  Track(cmu, [&](SimImage t) {
    VirtualCmuClearTrackingPairBits(cmu, c, t);
    VirtualCmuClearTrackingPairBytes(cmu, c, kFirstBytes, t);
    VirtualCmuClearTrackingPairBytes(cmu, c, kSecondBytes, t);
  });
}

void VirtualCmuTrackingCopy(VirtualCmu& cmu, int dst, int src) {
  Track(cmu, [&](SimImage t) {
    if (t[kCopyKeepsFirstByte] == 0) VirtualCmuCopyTrackingByte(cmu, dst, src, kFirstBytes, t);
    VirtualCmuCopyTrackingByte(cmu, dst, src, kSecondBytes, t);
  });
}

void VirtualCmuTrackingSideCopy(VirtualCmu& cmu, int dst, int src) {
  Track(cmu, [&](SimImage t) {
    VirtualCmuCopyTrackingByte(cmu, dst, src, kFirstBytes, t);
    VirtualCmuCopyTrackingByte(cmu, dst, src, kSecondBytes, t);
  });
}

void VirtualCmuTrackingMove(VirtualCmu& cmu, int dst, int src, int step) {
  const bool pairs = ChannelOps().CopyPairMode == COPY_PAIR_MODE_MOVE_PAIRS;
  Track(cmu, [&](SimImage t) {
    RotateChannels(dst, src, step, pairs, [&](int to, int from) { VirtualCmuCopyTrackingBit(cmu, to, from, t); });
    for (Column column : {kFirstBytes, kSecondBytes}) {
      RotateChannels(dst, src, step, pairs, [&](int to, int from) { VirtualCmuCopyTrackingByte(cmu, to, from, column, t); });
    }
  });
}
