/*
 * Carries an input's send bits, send levels, pan and surround bytes, and a MIX pair's bus mode,
 * from one channel to another within a scene image. A handler reads the bytes both channels hold
 * now, merges them and hands the result to SendBytes or a bit-write helper. Handlers that honour a
 * part copy read its request through Item, Selected and IsDestination; the Move handlers take the
 * record as it stands. Levels, pan and VARI PAN LINK depend on one another: the level handler
 * leaves linked send pans to the pan handler, and the link handler settles whether the sends go on
 * following.
 */
#include "sim/channel_ops/send_copy_handlers.h"

#include <cstring>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/rules/send_matrix.h"
#include "sim/scene_handlers.h"
#include "sim/simulation_services.h"

namespace {

// Copy-item mask bits.
constexpr uint16_t kItemWholeChannel = 1 << 0;
constexpr uint16_t kItemPan = 1 << 8;
constexpr uint16_t kItemSends = 1 << 10;
constexpr uint16_t kItemWithMixSends = 1 << 15;
// Request bytes: mask high and low, send selection, input destinations.
constexpr int kRequestSelection = 2, kRequestDestinations = 8;

constexpr int kSurroundBusByte = 2;   // the send bits of MIX 17-24
constexpr int kSurroundRecordBytes = 4, kSurroundFlagsByte = 3;
// Shares no bit with kPairFlagBits, and together they fill the byte: 0x1E | 0xE1 = 0xFF. kLcrBit
// lies inside this mask.
constexpr uint8_t kTailFromSource = 0x1E;   // surround flags bits 1-4
constexpr uint8_t kLcrBit = 0x02;
constexpr uint8_t kPairFlagBits = 0xE1;     // pair link and pattern
constexpr int kCodeIndexMask = 127;

int Index(int code) { return ChannelIndexInKind(code); }
int Kind(int code) { return ChannelKindOfIndex(code); }
uint16_t At(uint16_t offset, int n) { return static_cast<uint16_t>(offset + n); }

const uint8_t* Request() { return ChannelOps().VirtualCmuCopyRequest; }
uint16_t Items() { return static_cast<uint16_t>(Request()[0] << 8 | Request()[1]); }
bool Item(uint16_t bit) { return (Items() & bit) != 0; }
// Bus 10 is bit 2 of request byte 3 (2 + 10 / 8). The matrix handler reads the same bits as matrix
// numbers.
bool Selected(int bus) { return (Request()[kRequestSelection + bus / 8] >> (bus & 7)) & 1; }
bool IsDestination(int code) { return (Request()[kRequestDestinations + code / 8] >> (code & 7)) & 1; }

bool Bal(SimImage s, int code) { return VirtualCmuPairPanMode(Kind(code), Index(code), s) == PAN_MODE_BAL; }
bool Link(SimImage s, int code) { return VirtualCmuIsVariPanLink(Kind(code), Index(code), s) != 0; }
bool Paired(SimImage s, int code) { return VirtualCmuIsChannelPaired(code, s) != 0; }
// An unpaired source copied onto a channel whose partner is not copied onto as well.
bool LoneCopy(const CopyArgs& a) { return !Paired(a.image, a.src) && !IsDestination(a.dst ^ 1); }
bool LinkAtPair(SimImage s, int dst) { return Link(s, dst) || Link(s, dst ^ 1); }

// A record of `n` bytes per channel at offset + index * n; scratch records hold it whole.
void CopyRecordBytes(VirtualCmu& cmu, const CopyArgs& a, int n, auto edit) {
  // The buffer holds one send level record, so `n` may not exceed SEND_LEVELS_PER_CHANNEL.
  uint8_t data[SEND_LEVELS_PER_CHANNEL];
  std::memcpy(data, IsScratchCode(a.src) ? ScratchRecord(a.src) : a.image.data() + a.srcOffset + n * Index(a.src),
              static_cast<size_t>(n));
  // A scratch destination takes the record whole and `edit` is not run: the merge with a channel's
  // own bytes waits until a real channel is written.
  if (IsScratchCode(a.dst)) {
    std::memcpy(ScratchRecord(a.dst), data, static_cast<size_t>(n));
    return;
  }
  const uint16_t to = At(a.dstOffset, n * Index(a.dst));
  edit(data, a.image.data() + to);
  SendBytes(cmu, a.image, AREA_SCENE, to, data, n);
}
constexpr auto kUnchanged = [](uint8_t*, const uint8_t*) {};

// The send bits of the chosen buses only (unless the whole channel is copied).
void KeepUnselectedBits(uint8_t* data, const uint8_t* own, int buses) {
  if (Item(kItemWholeChannel)) return;
  for (int m = 0; m < buses; ++m) {
    if (Selected(m)) continue;
    const uint8_t bit = static_cast<uint8_t>(1 << (m & 7));
    // Bus 10 unselected: bit 2 of byte 1 is cleared in the copy and refilled from the
    // destination's own byte.
    data[m / 8] = static_cast<uint8_t>((data[m / 8] & ~bit) | (own[m / 8] & bit));
  }
}

}  // namespace

void VirtualCmuCopyMixBusMode(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (!PairGateOpen(a)) return;
  // One bit per MIX pair, eight pairs to a byte: MIX index 18 is pair 9, so byte 1, bit 1. Both
  // members of a pair give the same place.
  auto place = [](int code, uint16_t offset) {
    const int m = code & kCodeIndexMask;
    return std::pair<uint16_t, int>{At(offset, m / 16), (m >> 1) & 7};
  };
  bool value;
  if (IsScratchCode(a.src)) {
    value = ScratchRecord(a.src)[0] != 0;
  } else {
    const auto [address, bit] = place(a.src, a.srcOffset);
    value = (a.image[address] >> bit) & 1;
  }
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = value ? 1 : 0;
    return;
  }
  const auto [address, bit] = place(a.dst, a.dstOffset);
  // An unchanged mode stops here, so the sends to the pair are not rebuilt for nothing.
  if (((a.image[address] >> bit) & 1) == value) return;
  SendSceneBit(cmu, a.image, address, bit, value);
  if (ChannelOps().CopyPairMode != COPY_PAIR_MODE_COPY) return;
  // Copied, the bus mode re-makes every input's sends to the pair, surround bus or not; the
  // send blocks go out with the bit write's routing.
  LinkMessage write;
  // The bit write still lies in the shared send buffer, which the next write built there would
  // replace; the reset functions therefore get a copy of it.
  std::memcpy(write.bytes, cmu.VirtualCmuSendBuffer.bytes, LinkTotalLength(cmu.VirtualCmuSendBuffer.bytes));
  const int mix = a.dst & kCodeIndexMask;
  if (value) {
    VirtualCmuResetSendsForFixedMix(cmu, write.bytes, a.image, mix);
  } else {
    VirtualCmuResetSendsForVariMix(cmu, write.bytes, a.image, mix);
  }
}

void VirtualCmuCopySendPrePost(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecordBytes(cmu, a, SEND_BITS_PER_CHANNEL, [&](uint8_t* data, const uint8_t* own) {
    KeepUnselectedBits(data, own, MIX_COUNT);
    // Runs after the selection and also for a whole-channel copy: while a surround mode is on, the
    // bits of MIX 17-24 stay the destination's.
    if (a.image[SC_SURROUND_MODE] != 0) data[kSurroundBusByte] = own[kSurroundBusByte];
  });
}

void VirtualCmuCopySendOn(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecordBytes(cmu, a, SEND_BITS_PER_CHANNEL,
                  [](uint8_t* data, const uint8_t* own) { KeepUnselectedBits(data, own, MIX_COUNT); });
}

void VirtualCmuCopyMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecordBytes(cmu, a, MATRIX_COUNT, [](uint8_t* data, const uint8_t* own) {
    if (Item(kItemWholeChannel)) return;
    for (int m = 0; m < MATRIX_COUNT; ++m) {
      if (!Selected(m)) data[m] = own[m];
    }
  });
}

// Works on a local copy of the source record in three steps: replace pans that do not fit the
// destination's pan mode, put back the destination's bytes for unselected buses, then send.
// SEND_PAN_FLAG in a byte tells a send pan from a level.
void VirtualCmuCopySendLevels(VirtualCmu& cmu, const CopyArgs& a, int) {
  const SimImage s = a.image;
  const bool whole = Item(kItemWholeChannel);
  const bool srcBal = Bal(s, a.src), dstBal = Bal(s, a.dst);
  const bool lone = LoneCopy(a);
  const uint8_t* from = s.data() + a.srcOffset + SEND_LEVELS_PER_CHANNEL * Index(a.src);
  const uint16_t to = At(a.dstOffset, SEND_LEVELS_PER_CHANNEL * Index(a.dst));
  const uint8_t* own = s.data() + to;
  uint8_t data[SEND_LEVELS_PER_CHANNEL];
  std::memcpy(data, from, sizeof data);
  if (!whole && lone && srcBal != dstBal) {
    // The pans of one pan mode do not fit the other: a send pan is the destination's own,
    // or follows the destination's pan where the source's sends follow its pan.
    const uint8_t pan = static_cast<uint8_t>(s[kInputPanRow[Kind(a.dst)] + Index(a.dst)] | SEND_PAN_FLAG);
    for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) {
      if (from[m] & SEND_PAN_FLAG) data[m] = Link(s, a.src) ? pan : own[m];
    }
  }
  if (!whole) {
    // With the MIX sends item, a linked destination's send pans belong to VirtualCmuCopyPan, which
    // derives them from the copied pan; taking the source's here would compete with it. In BAL
    // mode the partner's link counts as well.
    const bool keepPans = Item(kItemWithMixSends) && (Link(s, a.dst) || (dstBal && Link(s, a.dst ^ 1)));
    for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) {
      if (!Selected(m) || ((data[m] & SEND_PAN_FLAG) && keepPans)) data[m] = own[m];
    }
  }
  SendBytes(cmu, s, AREA_SCENE, to, data, sizeof data);
  // The partner is written just for a lone copy between two BAL channels, and not where linked
  // pans are left to the pan handler.
  if (!(lone && srcBal && dstBal) || (Item(kItemWithMixSends) && LinkAtPair(s, a.dst))) return;
  // A BAL pair shares its send pans: the partner takes the source's too.
  const uint16_t partner = At(a.dstOffset, SEND_LEVELS_PER_CHANNEL * Index(a.dst ^ 1));
  uint8_t shared[SEND_LEVELS_PER_CHANNEL];
  for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) {
    // Levels and unselected buses stay the partner's own; just the flagged pan bytes cross over.
    shared[m] = (from[m] & SEND_PAN_FLAG) && Selected(m) ? from[m] : s[partner + m];
  }
  SendBytes(cmu, s, AREA_SCENE, partner, shared, sizeof shared);
}

// With `both`, `code` must be the even member: the two records are read and written as one run
// starting at its own.
void VirtualCmuSetSendPans(VirtualCmu& cmu, int code, uint16_t panAddress, bool both, SimImage image) {
  const int kind = Kind(code);
  if (!IsInputKind(kind)) return;
  const uint16_t first = At(kInputSendLevelRow[kind], SEND_LEVELS_PER_CHANNEL * Index(code));
  const int n = both ? 2 * SEND_LEVELS_PER_CHANNEL : SEND_LEVELS_PER_CHANNEL;
  uint8_t records[2 * SEND_LEVELS_PER_CHANNEL];
  // Starts from the present records, so levels and pans towards other buses are written back
  // unchanged.
  std::memcpy(records, image.data() + first, static_cast<size_t>(n));
  const uint8_t pan = static_cast<uint8_t>(image[panAddress] | SEND_PAN_FLAG);
  for (int m = 0; m < MIX_COUNT; m += 2) {
    if (!VirtualCmuIsPaired(KIND_MIX, m, image) || VirtualCmuIsMixBusFixed(m, image)) continue;
    // The even bus `m` of the VARI pair holds the pan; the second pass, one record further on,
    // reaches the partner's byte.
    for (int r = m; r < n; r += SEND_LEVELS_PER_CHANNEL) records[r] = pan;
  }
  SendBytes(cmu, image, AREA_SCENE, first, records, n);
}

void VirtualCmuCopyPan(VirtualCmu& cmu, const CopyArgs& a, int) {
  const SimImage s = a.image;
  const bool whole = Item(kItemWholeChannel), withSends = Item(kItemWithMixSends);
  const bool srcBal = Bal(s, a.src), dstBal = Bal(s, a.dst);
  const uint16_t srcPan = At(a.srcOffset, Index(a.src)), dstPan = At(a.dstOffset, Index(a.dst));
  if (!whole && srcBal != dstBal) return;
  const bool lone = LoneCopy(a);
  if (lone && srcBal != dstBal) {
    // A pan of the other pan mode is not taken; only send pans that follow it may change.
    if (!Link(s, a.dst) && Link(s, a.src)) VirtualCmuSetSendPans(cmu, dstBal ? a.dst & ~1 : a.dst, dstPan, dstBal, s);
    return;
  }
  SendBytes(cmu, s, AREA_SCENE, dstPan, s.data() + srcPan, 1);
  if (lone && dstBal) {
    // Flipping the lowest address bit finds the partner because the pan rows start at even
    // addresses.
    SendBytes(cmu, s, AREA_SCENE, static_cast<uint16_t>(dstPan ^ 1), s.data() + srcPan, 1);
    if (!whole && withSends && LinkAtPair(s, a.dst)) VirtualCmuSetSendPans(cmu, a.dst & ~1, srcPan, true, s);
  }
  // A paired source has its two sides copied one by one, so this call sets the send pans of its
  // own destination side and leaves the partner to the other call.
  if (!whole && Paired(s, a.src) && dstBal && withSends && LinkAtPair(s, a.dst)) {
    VirtualCmuSetSendPans(cmu, a.dst, srcPan, false, s);
  }
  // Outside BAL mode the partner's link does not matter: the channel's own link alone makes its
  // send pans follow.
  if (!whole && !dstBal && Link(s, a.dst) && withSends) VirtualCmuSetSendPans(cmu, a.dst, srcPan, false, s);
}

void VirtualCmuCopyVariPanLink(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (Item(kItemWholeChannel)) {
    VirtualCmuCopyBit(cmu, a, 0);
    return;
  }
  // With the MIX sends item the link stays as it is, since VirtualCmuCopyPan then sets the linked
  // send pans itself.
  if (!(Item(kItemPan) || Item(kItemSends)) || Item(kItemWithMixSends)) return;
  // A part copy of pan or sends leaves the destination's sends standing alone.
  const int i = Index(a.dst);
  const uint16_t address = At(a.dstOffset, i / 8);
  // A BAL pair shares its send pans, so both links go off together. Index 13: byte 1, bits 4 and
  // 5.
  if (Bal(a.image, a.dst)) {
    SendBitCodes(cmu, a.image, AREA_SCENE, address,
                 {MakeBitWriteCode(false, 0, i & 6), MakeBitWriteCode(false, 0, (i & 6) + 1)});
  } else {
    SendSceneBit(cmu, a.image, address, i & 7, false);
  }
}

void VirtualCmuCopySurroundPan(VirtualCmu& cmu, const CopyArgs& a, int) {
  SendBytes(cmu, a.image, AREA_SCENE, At(a.dstOffset, kSurroundRecordBytes * Index(a.dst)),
            a.image.data() + a.srcOffset + kSurroundRecordBytes * Index(a.src), 2);
}

void VirtualCmuCopySurroundTail(VirtualCmu& cmu, const CopyArgs& a, int) {
  const uint16_t to = At(a.dstOffset, kSurroundRecordBytes * Index(a.dst));
  const uint8_t* from = a.image.data() + a.srcOffset + kSurroundRecordBytes * Index(a.src);
  // The first byte is the source's; the second mixes both. Own 0x81 and source 0x5E give 0x81 |
  // 0x1E = 0x9F, so pair link and pattern stand.
  const uint8_t tail[] = {from[0], static_cast<uint8_t>((a.image[to + 1] & ~kTailFromSource) | (from[1] & kTailFromSource))};
  SendBytes(cmu, a.image, AREA_SCENE, to, tail, 2);
}

void VirtualCmuCopySurroundFlags(VirtualCmu& cmu, const CopyArgs& a, int) {
  const uint16_t to = At(a.dstOffset, kSurroundRecordBytes * Index(a.dst));
  const uint8_t from = a.image[a.srcOffset + kSurroundRecordBytes * Index(a.src)];
  const bool bothPaired = VirtualCmuIsPaired(Kind(a.src), Index(a.src), a.image) &&
                          VirtualCmuIsPaired(Kind(a.dst), Index(a.dst), a.image);
  // Pair link and pattern cross over when both sides are paired; otherwise they stay with bit 1.
  // Own 0x81 and source 0x5E then give 0x81 | 0x1C = 0x9D.
  const uint8_t own = bothPaired ? kLcrBit : static_cast<uint8_t>(kLcrBit | kPairFlagBits);
  const uint8_t flags = static_cast<uint8_t>((a.image[to] & own) | (from & ~own));
  SendBytes(cmu, a.image, AREA_SCENE, to, &flags, 1);
}

void VirtualCmuMovePan(VirtualCmu& cmu, const CopyArgs& a, int) { VirtualCmuCopyBytes(cmu, a, 1); }

// A move takes all levels and send pans together; the bus selection of a copy request plays no
// part.
void VirtualCmuMoveSendLevels(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecordBytes(cmu, a, SEND_LEVELS_PER_CHANNEL, kUnchanged);
}

void VirtualCmuMoveMatrixSends(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecordBytes(cmu, a, MATRIX_COUNT, kUnchanged);
}

void VirtualCmuMoveSurroundRecord(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecordBytes(cmu, a, kSurroundRecordBytes, [](uint8_t* data, const uint8_t* own) {
    // Moving a single channel must not disturb the destination's pairing, so bits 0 and 5-7 of its
    // flags byte stay. Other move modes carry the record over whole.
    if (ChannelOps().CopyPairMode != COPY_PAIR_MODE_MOVE_SINGLE) return;
    data[kSurroundFlagsByte] =
        static_cast<uint8_t>((own[kSurroundFlagsByte] & kPairFlagBits) | (data[kSurroundFlagsByte] & kTailFromSource));
  });
}
