/*
 * Works out where a channel's bits and bytes lie in the scene image and turns copies and changes
 * of them into link messages, which VirtualCmuSendToPc applies and answers. Each end of a copy can
 * be a channel in the image or a scratch record kept in the state behind ChannelOps(); writing to
 * scratch changes no image and sends nothing. The send helpers share one send buffer, so a message
 * must be sent before the next is built. Copies of pair bits also depend on the pair mode held in
 * that shared state.
 */
#include "sim/channel_ops/channel_op_support.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_layout.h"
#include "data/maps/scene_map.h"
#include "sim/answers.h"
#include "sim/handler_support.h"
#include "sim/pair_state.h"
#include "sim/simulation_services.h"

namespace {

constexpr int kStereoFirst = 200;
constexpr int kScratchMask = 15;

// First byte of each kind's pair bits and LR-MONO fields.
constexpr uint16_t kPairBits[CHANNEL_KINDS] = {2832, 4320, 6304, 7792, PAIR_BITS_NONE, PAIR_BITS_NONE,
                                               9776, 9956, PAIR_BITS_NONE};
constexpr uint16_t kLrMonoFields[INPUT_BLOCK_KINDS] = {4314, 5802, 7786, 9274, 5808, 9280};

bool SharesOneByte(int kind) { return IsStInKind(kind) || kind == KIND_STEREO; }

}  // namespace

int ChannelIndexInKind48(int code) {
  // Counts from 0 again in each block, so channels at the same position in different blocks get
  // the same index. Codes beyond the inputs use their ordinary index.
  if (code < INPUT_MONO_CHANNELS) return code % CHANNELS_PER_BLOCK;
  if (code < INPUT_CHANNELS) return (code - STEREO_HALF_FIRST) % STEREO_HALVES_PER_BLOCK;
  return ChannelIndexInKind(code);
}

uint16_t PairBitsAddress(int kind) { return kind >= 0 && kind < CHANNEL_KINDS ? kPairBits[kind] : PAIR_BITS_NONE; }

int VirtualCmuIsChannelPaired(int code, SimImage scene) {
  const int kind = ChannelKindOfIndex(code);
  if (kind < 0 || kind >= CHANNEL_KINDS) return 0;
  // A kind without pair bits counts as permanently paired, whereas an unknown kind above counts as
  // unpaired.
  if (kPairBits[kind] == PAIR_BITS_NONE) return 1;
  const int i = ChannelIndexInKind(code);
  // One bit serves two channels: indexes 18 and 19 both read bit 1 of the second byte.
  return (scene[kPairBits[kind] + (i >> 4)] >> ((i >> 1) & 7)) & 1;
}

int VirtualCmuGetLrMonoType(int code, SimImage scene) {
  const int kind = ChannelKindOfIndex(code);
  if (!IsInputKind(kind)) return LR_MONO_STEREO;
  const int i = ChannelIndexInKind(code);
  // Each pair has a two-bit field, four to a byte. Indexes 10 and 11 read the second byte shifted
  // right by 2.
  return (scene[kLrMonoFields[kind] + (i >> 3)] >> (i & 6)) & 3;
}

ChannelOpState& ChannelOps() {
  // One instance serves the whole program, so the pair mode and scratch contents last from call to
  // call until they are overwritten.
  static ChannelOpState state;
  return state;
}

// The low four bits choose the slot, so codes that differ by 16 share a record.
uint8_t* ScratchRecord(int code) { return ChannelOps().CopyScratchSlots[code & kScratchMask]; }

void SendSceneBit(VirtualCmu& cmu, SimImage image, uint16_t address, int bit, bool value) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_BIT, cmu.gbMsgDestination, 0, address);
  LinkData(m)[0] = MakeBitWriteCode(value, 0, bit);
  VirtualCmuSendToPc(cmu, m, image);
}

void SendBitCodes(VirtualCmu& cmu, SimImage image, AreaCode area, uint16_t address,
                  std::initializer_list<uint8_t> codes) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, codes.size(), area | LINK_OP_BIT, cmu.gbMsgDestination, 0, address);
  std::copy(codes.begin(), codes.end(), LinkData(m));
  VirtualCmuSendToPc(cmu, m, image);
}

LinkMessage SceneBlockTemplate(const VirtualCmu& cmu) {
  LinkMessage t;
  // Length and address stay 0 because the block answers are given the offset separately. The
  // template is its own message and does not occupy the send buffer.
  SetLinkHeader(t.bytes, 0, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, 0);
  return t;
}

AreaCode EngineSetupArea(const VirtualCmu& cmu) {
  return cmu.gbCmuEngine ? AREA_ENGINE_SETUP + AREA_SECOND_OFFSET : AREA_ENGINE_SETUP;
}

bool SetupRowsFrozen(VirtualCmu& cmu) { return VirtualCmuIsPreviewOn(cmu); }

void SendBytes(VirtualCmu& cmu, SimImage image, AreaCode area, uint16_t address, const uint8_t* bytes, int n) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, static_cast<size_t>(n), area | LINK_OP_DATA, cmu.gbMsgDestination, 0, address);
  std::memmove(LinkData(m), bytes, static_cast<size_t>(n));
  VirtualCmuSendToPc(cmu, m, image);
}

namespace {

struct BitPlace {
  uint16_t address;
  int bit;
};

BitPlace ChannelBit(int code, uint16_t offset, bool by48) {
  const int i = by48 ? ChannelIndexInKind48(code) : ChannelIndexInKind(code);
  // STEREO keeps its bits in one byte, one per pair, so index 2 is bit 1. For other kinds index 10
  // is bit 2 of the second byte.
  if (ChannelKindOfIndex(code) == KIND_STEREO) return {offset, (i >> 1) & 7};
  return {static_cast<uint16_t>(offset + (i >> 3)), i & 7};
}

BitPlace PairBit(int code, uint16_t offset, int bitBase) {
  const int i = ChannelIndexInKind48(code);
  // Kinds that share a byte are told apart by bitBase: index 5 with base 4 gives bit 6. Elsewhere
  // the base is ignored, and index 21 gives bit 2 of the second byte.
  if (SharesOneByte(ChannelKindOfIndex(code))) return {offset, bitBase + ((i & 15) >> 1)};
  return {static_cast<uint16_t>(offset + (i >> 4)), (i & 15) >> 1};
}

// Reads a bit of the source (scratch byte 0, or the image) and writes it to the destination
// (scratch byte 0, or a bit write).
template <class Place>
void CopyOneBit(VirtualCmu& cmu, const CopyArgs& a, Place place) {
  bool value;
  if (IsScratchCode(a.src)) {
    // A scratch record holds a single bit as a whole byte, 0 or 1, so its position in the image
    // does not matter.
    value = ScratchRecord(a.src)[0] != 0;
  } else {
    const BitPlace from = place(a.src, a.srcOffset);
    value = (a.image[from.address] >> from.bit) & 1;
  }
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = value ? 1 : 0;
    return;
  }
  const BitPlace to = place(a.dst, a.dstOffset);
  SendSceneBit(cmu, a.image, to.address, to.bit, value);
}

}  // namespace

void VirtualCmuCopyBit(VirtualCmu& cmu, const CopyArgs& a, int by48) {
  CopyOneBit(cmu, a, [by48](int code, uint16_t offset) { return ChannelBit(code, offset, by48 == 1); });
}

void VirtualCmuCopyBytes(VirtualCmu& cmu, const CopyArgs& a, int n) {
  auto place = [n](int code, uint16_t offset) {
    const int i = ChannelIndexInKind(code);
    // Both STEREO sides share one entry, so the index is halved: with n = 2, index 3 lands at
    // offset + 2.
    return static_cast<uint16_t>(offset + (ChannelKindOfIndex(code) == KIND_STEREO ? i >> 1 : i) * n);
  };
  // This may point straight into the image. SendBytes copies the bytes into the message before the
  // write is applied, so source and destination may overlap.
  const uint8_t* from = IsScratchCode(a.src) ? ScratchRecord(a.src) : a.image.data() + place(a.src, a.srcOffset);
  if (IsScratchCode(a.dst)) {
    std::memmove(ScratchRecord(a.dst), from, static_cast<size_t>(n));
    return;
  }
  SendBytes(cmu, a.image, AREA_SCENE, place(a.dst, a.dstOffset), from, n);
}

bool PairGateOpen(const CopyArgs& a) {
  switch (ChannelOps().CopyPairMode) {
    case COPY_PAIR_MODE_COPY:
      return VirtualCmuIsChannelPaired(a.src, a.image) && VirtualCmuIsChannelPaired(a.dst, a.image);
    case COPY_PAIR_MODE_MOVE_PAIRS:
      // One bit stands for two channels, so a move acts on the even member and skips the odd one.
      // A scratch end passes in either case.
      return (IsScratchCode(a.src) || !IsOddMember(a.src)) && (IsScratchCode(a.dst) || !IsOddMember(a.dst));
    default:
      return false;
  }
}

void VirtualCmuCopyPairBit(VirtualCmu& cmu, const CopyArgs& a, int bitBase) {
  // With the gate closed the destination stays unchanged, scratch included.
  if (!PairGateOpen(a)) return;
  CopyOneBit(cmu, a, [bitBase](int code, uint16_t offset) { return PairBit(code, offset, bitBase); });
}

void SwitchBitOff(VirtualCmu& cmu, int code, uint16_t offset, SimImage image) {
  const BitPlace at = ChannelBit(code, offset, false);
  SendSceneBit(cmu, image, at.address, at.bit, false);
}
