/*
 * Switches an input pair to mono and back by rewriting its scene bytes, and copies the surround,
 * dynamics and link settings of a pair. Going mono, the pans and pan mode are first parked in the
 * saved bytes and then zeroed, while the send pans are only overwritten with a centre value. Going
 * back, both the channel pans and the send pans are rebuilt from the parked channel pans, so the
 * save must have run for that pair before either restore.
 */
#include "sim/channel_ops/lr_mono_handlers.h"

#include <cstring>

#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/simulation_services.h"

namespace {

constexpr uint16_t kSavedPans = 56;
constexpr uint16_t kSavedPanModes = 168;
constexpr uint8_t kCentreSendPan = 0x80;
constexpr int kSurroundRecordBytes = 4, kSurroundByte2 = 2, kSurroundFlags = 3, kLcrBit = 1;
constexpr int kDynamicsRecordBytes = 8;
constexpr uint8_t kKeyInMask = 0x0F;
constexpr uint8_t kKeyInLeftChannel = 2;

int Index(int code) { return ChannelIndexInKind(code); }
uint16_t At(uint16_t offset, int n) { return static_cast<uint16_t>(offset + n); }

// Whether MIX m (even) is a VARI pair, whose even byte in a send record holds a send pan.
bool IsVariPair(SimImage image, int m) {
  return VirtualCmuIsPaired(KIND_MIX, m, image) && !VirtualCmuIsMixBusFixed(m, image);
}

// Both channels' send records, with `pan(side)` in the even byte of every VARI MIX pair and
// `other(side, m)` elsewhere.
template <class Pan, class Other>
void SendPairSendRecords(VirtualCmu& cmu, SimImage image, uint16_t first, Pan pan, Other other) {
  // One message covers both channels' whole records, so bytes that must not change still need
  // their present value, which `other` supplies.
  uint8_t records[2 * SEND_LEVELS_PER_CHANNEL];
  for (int side = 0; side < 2; ++side) {
    for (int m = 0; m < SEND_LEVELS_PER_CHANNEL; ++m) {
      // Only an even m can start a pair; the odd byte of a VARI pair goes through `other`, as do
      // both bytes of a fixed or unpaired bus.
      const bool vari = !IsOddMember(m) && IsVariPair(image, m);
      records[side * SEND_LEVELS_PER_CHANNEL + m] = vari ? pan(side) : other(side, m);
    }
  }
  SendBytes(cmu, image, AREA_SCENE, first, records, sizeof records);
}

}  // namespace

// Parks the two pans before zeroing them. Run on a pair whose pans are already zero, it would park
// zeros and lose the stereo positions.
void VirtualCmuLrMonoSavePan(VirtualCmu& cmu, int ch, uint16_t panRow, SimImage image) {
  const uint16_t pans = At(panRow, Index(ch));
  SendBytes(cmu, image, AREA_SCENE, At(kSavedPans, ch), image.data() + pans, 2);
  const uint8_t centre[2] = {};
  SendBytes(cmu, image, AREA_SCENE, pans, centre, 2);
}

void VirtualCmuLrMonoCentreSendPans(VirtualCmu& cmu, int ch, uint16_t sendLevelRow, SimImage image) {
  const uint16_t first = At(sendLevelRow, SEND_LEVELS_PER_CHANNEL * Index(ch));
  SendPairSendRecords(
      cmu, image, first, [](int) { return kCentreSendPan; },
      [&](int side, int m) { return image[first + side * SEND_LEVELS_PER_CHANNEL + m]; });
}

// The mode is a two-bit field per pair, four pairs to a byte. Code 10 gives shift 2 and mask 0x0C,
// parked in byte 168 + 1; the other pairs' fields in both bytes are written back as they were.
void VirtualCmuLrMonoSavePanMode(VirtualCmu& cmu, int ch, uint16_t panModeRow, SimImage image) {
  const int shift = ch & 6;
  const uint8_t field = static_cast<uint8_t>(3 << shift);
  const uint16_t mode = At(panModeRow, Index(ch) >> 3);
  const uint16_t saved = At(kSavedPanModes, ch >> 3);
  const uint8_t savedByte = static_cast<uint8_t>((image[saved] & ~field) | (image[mode] & field));
  SendBytes(cmu, image, AREA_SCENE, saved, &savedByte, 1);
  const uint8_t cleared = static_cast<uint8_t>(image[mode] & ~field);
  SendBytes(cmu, image, AREA_SCENE, mode, &cleared, 1);
}

void VirtualCmuLrMonoRestorePan(VirtualCmu& cmu, const CopyArgs& a, int) {
  const int even = a.dst & ~1;
  SendBytes(cmu, a.image, AREA_SCENE, At(a.dstOffset, Index(even)), a.image.data() + kSavedPans + even, 2);
}

// Both destination channels take the levels of the one source record, since `side` is ignored
// there. Only the VARI pan bytes differ by side: each is that side's parked channel pan with the
// flag bit set.
void VirtualCmuLrMonoRestoreSendPans(VirtualCmu& cmu, const CopyArgs& a, int) {
  const int even = a.dst & ~1;
  const uint16_t source = At(a.srcOffset, SEND_LEVELS_PER_CHANNEL * Index(a.src));
  SendPairSendRecords(
      cmu, a.image, At(a.dstOffset, SEND_LEVELS_PER_CHANNEL * Index(even)),
      [&](int side) { return static_cast<uint8_t>(a.image[kSavedPans + even + side] | SEND_PAN_FLAG); },
      [&](int, int m) { return a.image[source + m]; });
}

void VirtualCmuLrMonoRestorePanMode(VirtualCmu& cmu, const CopyArgs& a, int) {
  const int even = a.dst & ~1;
  const uint8_t field = static_cast<uint8_t>(3 << (even & 6));
  const uint16_t mode = At(a.dstOffset, Index(even) >> 3);
  const uint8_t b = static_cast<uint8_t>((a.image[mode] & ~field) | (a.image[kSavedPanModes + (even >> 3)] & field));
  SendBytes(cmu, a.image, AREA_SCENE, mode, &b, 1);
}

// Bytes 0 and 1 of the destination record and the other flag bits keep their values.
void VirtualCmuCopySurroundRecord(VirtualCmu& cmu, const CopyArgs& a, int) {
  const uint16_t from = At(a.srcOffset, kSurroundRecordBytes * Index(a.src));
  const uint16_t to = At(a.dstOffset, kSurroundRecordBytes * Index(a.dst));
  SendBytes(cmu, a.image, AREA_SCENE, At(to, kSurroundByte2), a.image.data() + from + kSurroundByte2, 1);
  const bool lcr = (a.image[from + kSurroundFlags] >> kLcrBit) & 1;
  SendBitCodes(cmu, a.image, AREA_SCENE, At(to, kSurroundFlags), {MakeBitWriteCode(lcr, 0, kLcrBit)});
}

void VirtualCmuCopyDynamicsRecord(VirtualCmu& cmu, const CopyArgs& a, int) {
  const uint16_t from = At(a.srcOffset, kDynamicsRecordBytes * Index(a.src));
  const uint16_t to = At(a.dstOffset, kDynamicsRecordBytes * Index(a.dst));
  uint8_t record[kDynamicsRecordBytes];
  std::memcpy(record, a.image.data() + from, sizeof record);
  SendBytes(cmu, a.image, AREA_SCENE, to, record, sizeof record);
  // A key-in nibble of 2 is cleared on the source as well as the destination: a first byte of 0x32
  // becomes 0x30 on both, with the upper nibble kept.
  if ((record[0] & kKeyInMask) != kKeyInLeftChannel) return;
  const uint8_t noKeyIn = static_cast<uint8_t>(record[0] & ~kKeyInMask);
  SendBytes(cmu, a.image, AREA_SCENE, from, &noKeyIn, 1);
  SendBytes(cmu, a.image, AREA_SCENE, to, &noKeyIn, 1);
}

void VirtualCmuPairCopyLink(VirtualCmu& cmu, const CopyArgs& a, int) {
  VirtualCmuSetPairLink(cmu, a.src & ~1, a.srcOffset, a.image);
}

// Sets one bit per pair: a 48-based index of 18 is pair 9, so byte 1, bit 1.
void VirtualCmuSetPairLink(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const int i48 = ChannelIndexInKind48(ch);
  SendBitCodes(cmu, image, AREA_SCENE, At(offset, i48 >> 4), {MakeBitWriteCode(true, 0, (i48 >> 1) & 7)});
}
