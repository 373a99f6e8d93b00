/*
 * Copies, moves and resets per-channel settings that lie outside the scene, as bits, nibbles or
 * bytes. The copy handlers find the source and destination places from the channel code, with a
 * layout of its own for the STEREO buses, and can pass a value through a scratch record between
 * two calls. Plain settings go out as single writes. Cue bits are instead applied to the image
 * first, so that conflicts between cues can be settled, and then both cue blocks are sent.
 * SetupRowsFrozen ends a handler before it reads or writes anything.
 */
#include "sim/channel_ops/setup_handlers.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/pair_state.h"
#include "sim/rules/cue_rules.h"
#include "sim/simulation_services.h"

namespace {

constexpr int kStereoCodeFirst = 200, kStereoBCodeFirst = 202;
constexpr int kCodeIndexMask = 0x7F;
constexpr int kOutputCueBase = 112;
constexpr int kCueBlocks = 2;
constexpr int kCueBytesCompared = CUE_FLAGS_AT;   // the cue bits, not the flags
constexpr int kRecallSafeStereoBit = 4;   // STEREO A and B: bits 4 and 5
constexpr int kCueStereoBit = 1;          // STEREO A and B: bits 1 and 2 of each cue block

bool IsStereoCode(int code) { return !IsScratchCode(code) && ChannelKindOfIndex(code) == KIND_STEREO; }
int Index(int code) { return ChannelIndexInKind(code); }

struct Place {
  uint16_t address;
  int bit;
};

// One bit per channel; a STEREO bus's bit lies at `stereoBit` + bus of the row's byte.
Place BitPlace(int code, uint16_t offset, int stereoBit) {
  if (IsStereoCode(code)) return {offset, stereoBit + (Index(code) >> 1)};
  return {static_cast<uint16_t>(offset + (Index(code) >> 3)), Index(code) & 7};
}

// The cue handler uses `scratchByte` and `blockOffset` to keep its two blocks apart; the other
// callers leave both at 0.
bool ReadBit(const CopyArgs& a, int stereoBit, int scratchByte = 0, int blockOffset = 0) {
  if (IsScratchCode(a.src)) return ScratchRecord(a.src)[scratchByte] != 0;
  const Place p = BitPlace(a.src, static_cast<uint16_t>(a.srcOffset + blockOffset), stereoBit);
  return (a.image[p.address] >> p.bit) & 1;
}

void CopySetupBitIn(VirtualCmu& cmu, const CopyArgs& a, AreaCode area, int stereoBit) {
  if (SetupRowsFrozen(cmu)) return;
  const bool value = ReadBit(a, stereoBit);
  // The scratch record holds a plain 0 or 1, free of any bit position, so the later write can
  // place it for another kind of channel.
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = value ? 1 : 0;
    return;
  }
  const Place to = BitPlace(a.dst, a.dstOffset, stereoBit);
  SendBitCodes(cmu, a.image, area, to.address, {MakeBitWriteCode(value, 0, to.bit)});
}

// A one-byte Engine Setup write of the destination byte with `value` in the bits of `mask`.
void CopyMaskedByte(VirtualCmu& cmu, const CopyArgs& a, uint16_t address, uint8_t value, uint8_t mask) {
  const uint8_t b = static_cast<uint8_t>((a.image[address] & ~mask) | (value & mask));
  SendBytes(cmu, a.image, EngineSetupArea(cmu), address, &b, 1);
}

// The cue number the cue rules take for a channel code.
int CueNumber(int code) {
  // Mono input codes pass unchanged; others become their low seven bits plus 112, so code 200
  // gives 72 + 112 = 184.
  if (code < INPUT_MONO_CHANNELS) return code;
  return (code & kCodeIndexMask) + kOutputCueBase;
}

// Applies a cue bit write to the image without sending it, and settles the cue state when the
// block changed and `update` holds.
void ApplyCueWrite(VirtualCmu& cmu, SimImage es, int block, uint16_t address, std::initializer_list<uint8_t> codes,
                   bool update, int cueNumber) {
  const uint16_t blockStart = static_cast<uint16_t>(ES_CUE_FIRST + ES_CUE_BANK_STRIDE * block);
  uint8_t before[kCueBytesCompared];
  // The snapshot must be taken before VirtualCmuApply changes the image. If the write alters no
  // cue bit, no conflict is resolved.
  std::memcpy(before, es.data() + blockStart, sizeof before);
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, codes.size(), EngineSetupArea(cmu) | LINK_OP_BIT, 0, 0, address);
  std::copy(codes.begin(), codes.end(), LinkData(m));
  VirtualCmuApply(cmu, m, es);
  if (update && std::memcmp(before, es.data() + blockStart, sizeof before) != 0) {
    VirtualCmuResolveCueConflict(cmu, es, cueNumber, block);
  }
}

}  // namespace

void VirtualCmuCopySetupBit(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopySetupBitIn(cmu, a, EngineSetupArea(cmu), kRecallSafeStereoBit);
}

void VirtualCmuCopySetupBitLow(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopySetupBitIn(cmu, a, EngineSetupArea(cmu), 0);
}

void VirtualCmuCopyConsoleSetupBit(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopySetupBitIn(cmu, a, AREA_CONSOLE_SETUP, 0);
}

void VirtualCmuCopySetupByte(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (SetupRowsFrozen(cmu)) return;
  // Stereo inputs have one byte per pair: only the even sides carry it.
  auto place = [](int code, uint16_t offset) {
    return static_cast<uint16_t>(offset + (code < INPUT_MONO_CHANNELS ? Index(code) : Index(code) >> 1));
  };
  // Skipping the odd side of a stereo pair keeps the shared byte from being written twice. Scratch
  // codes are accepted whichever side they stand for.
  auto served = [](int code) { return IsScratchCode(code) || code < INPUT_MONO_CHANNELS || !IsOddMember(code); };
  if (!served(a.src) || !served(a.dst)) return;
  const uint8_t value = IsScratchCode(a.src) ? ScratchRecord(a.src)[0] : a.image[place(a.src, a.srcOffset)];
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = value;
    return;
  }
  SendBytes(cmu, a.image, EngineSetupArea(cmu), place(a.dst, a.dstOffset), &value, 1);
}

void VirtualCmuCopySetupNibble(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (SetupRowsFrozen(cmu)) return;
  struct Nibble {
    uint16_t address;
    int shift;
  };
  auto place = [](int code, uint16_t offset) {
    // The STEREO buses share a single byte, A in the low nibble and B in the high one; other
    // channels put the even member low and the odd one high.
    if (IsStereoCode(code)) return Nibble{offset, code >= kStereoBCodeFirst ? 4 : 0};
    return Nibble{static_cast<uint16_t>(offset + (Index(code) >> 1)), IsOddMember(code) ? 4 : 0};
  };
  uint8_t value;
  if (IsScratchCode(a.src)) {
    value = ScratchRecord(a.src)[0];
  } else {
    const Nibble from = place(a.src, a.srcOffset);
    value = (a.image[from.address] >> from.shift) & 0x0F;
  }
  if (IsScratchCode(a.dst)) {
    // Stored unshifted, so it can go to either half of the destination byte.
    ScratchRecord(a.dst)[0] = value;
    return;
  }
  const Nibble to = place(a.dst, a.dstOffset);
  // Value 0x0B for an odd member over a stored 0x35 gives 0xB5; the partner's nibble stays.
  CopyMaskedByte(cmu, a, to.address, static_cast<uint8_t>(value << to.shift), static_cast<uint8_t>(0x0F << to.shift));
}

void VirtualCmuCopyCue(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (SetupRowsFrozen(cmu)) return;
  // Conflicts are settled when pairing copies a channel; a move just carries the bits over.
  const bool pairing = ChannelOps().CopyPairMode == COPY_PAIR_MODE_COPY;
  for (int n = 0; n < kCueBlocks; ++n) {
    const int blockOffset = ES_CUE_BANK_STRIDE * n;
    const bool value = ReadBit(a, kCueStereoBit, n, blockOffset);
    if (IsScratchCode(a.dst)) {
      ScratchRecord(a.dst)[n] = value ? 1 : 0;
      continue;
    }
    const Place to = BitPlace(a.dst, static_cast<uint16_t>(a.dstOffset + blockOffset), kCueStereoBit);
    ApplyCueWrite(cmu, a.image, n, to.address, {MakeBitWriteCode(value, 0, to.bit)}, pairing, CueNumber(a.src));
  }
  // One send after the loop, so the PC gets both blocks with conflicts already settled. Nothing is
  // sent for a scratch destination, where the image is unchanged.
  if (!IsScratchCode(a.dst)) VirtualCmuSendCueBlocks(cmu, a.image);
}

void VirtualCmuResetCue(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  if (SetupRowsFrozen(cmu)) return;
  const int i = Index(ch);
  for (int n = 0; n < kCueBlocks; ++n) {
    const uint16_t address = static_cast<uint16_t>(offset + (i >> 3) + ES_CUE_BANK_STRIDE * n);
    // Both members' bits go off in one write, so the conflict rules run once per block on the
    // finished state.
    ApplyCueWrite(cmu, image, n, address, {MakeBitWriteCode(false, 0, i & 7), MakeBitWriteCode(false, 0, (i & 7) ^ 1)},
                  true, CueNumber(ch));
  }
  VirtualCmuSendCueBlocks(cmu, image);
}

void VirtualCmuResetSetupBits(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  if (SetupRowsFrozen(cmu)) return;
  const int i = Index(ch);
  SendBitCodes(cmu, image, EngineSetupArea(cmu), static_cast<uint16_t>(offset + (i >> 3)),
               {MakeBitWriteCode(false, 0, i & 7), MakeBitWriteCode(false, 0, (i & 7) ^ 1)});
}

void VirtualCmuResetSetupBytes(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  if (SetupRowsFrozen(cmu)) return;
  const uint8_t zeros[2] = {};
  // Rounding down to the even index makes the two zeros cover both members.
  SendBytes(cmu, image, EngineSetupArea(cmu), static_cast<uint16_t>(offset + (Index(ch) & ~1)), zeros, 2);
}

void VirtualCmuResetSetupNibbles(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  if (SetupRowsFrozen(cmu)) return;
  // One byte holds both members' nibbles, so a zero byte resets the pair without reading it first.
  const uint8_t zero = 0;
  SendBytes(cmu, image, EngineSetupArea(cmu), static_cast<uint16_t>(offset + (Index(ch) >> 1)), &zero, 1);
}
