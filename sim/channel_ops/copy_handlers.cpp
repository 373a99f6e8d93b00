/*
 * Copies one parameter of a channel to another channel, reading the source from the image in the
 * arguments and sending the destination's new value over the link. A public handler typically
 * supplies a place function that turns a channel code and a row offset into an address or bit
 * field, while a shared helper reads, packs and sends. Either end may instead be a scratch record,
 * which has no address, so scratch codes are tested before a place is computed. A value parked
 * there must be fetched back in the format it was stored in: whole bytes, or a right-aligned field
 * in the first byte.
 */
#include "sim/channel_ops/copy_handlers.h"

#include <cstring>

#include "sim/pair_state.h"
#include "sim/simulation_services.h"

namespace {

// Both the length of a dynamics record and the distance between two of them.
constexpr int kRecordBytes = 8;
constexpr int kDirectOutStride = 6;
constexpr int kKeyInLeftChannel = 2;
constexpr uint8_t kKeyInMask = 0x0F;
constexpr int kNibble = 4;
constexpr int kFirstStInCode = 96;
constexpr int kSecondStereoBus = 202;
constexpr int kNameCodeMask = 127;

int KindOf(int code) { return ChannelKindOfIndex(code); }
// The scratch test comes first so that a scratch code is never classified by kind.
bool IsStereo(int code) { return !IsScratchCode(code) && KindOf(code) == KIND_STEREO; }
int Index(int code) { return ChannelIndexInKind(code); }

// n bytes per channel at the address `place` gives; a scratch record holds them as they are.
template <class Place>
void CopyRecord(VirtualCmu& cmu, const CopyArgs& a, int n, Place place, AreaCode area = AREA_SCENE) {
  // Source and destination carry their own row offsets, because the two channels may be of
  // different kinds.
  const uint8_t* from = IsScratchCode(a.src) ? ScratchRecord(a.src) : a.image.data() + place(a.src, a.srcOffset);
  if (IsScratchCode(a.dst)) {
    std::memmove(ScratchRecord(a.dst), from, static_cast<size_t>(n));
    return;
  }
  SendBytes(cmu, a.image, area, place(a.dst, a.dstOffset), from, n);
}

// Place of a packed value: the byte is shifted right first and masked afterwards, so the mask fits
// the value and not its position in the byte.
struct Field {
  uint16_t address;
  int shift;
  uint8_t mask;   // right-aligned
};

uint8_t ReadField(const CopyArgs& a, const Field& f) { return (a.image[f.address] >> f.shift) & f.mask; }

// A packed field: read right-aligned, replaced inside the destination byte, sent as that byte.
template <class Place>
void CopyField(VirtualCmu& cmu, const CopyArgs& a, Place place) {
  const uint8_t value = IsScratchCode(a.src) ? ScratchRecord(a.src)[0] : ReadField(a, place(a.src, a.srcOffset));
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = value;
    return;
  }
  const Field to = place(a.dst, a.dstOffset);
  // The other bits of the byte come from the image, since the whole byte is sent. With a 4-bit
  // mask and shift 4, value 3 over byte 0xA5 gives 0x35.
  const uint8_t byte = static_cast<uint8_t>((a.image[to.address] & ~(to.mask << to.shift)) |
                                            (value & to.mask) << to.shift);
  SendBytes(cmu, a.image, AREA_SCENE, to.address, &byte, 1);
}

// One bit per channel at the place given, sent as a bit write.
template <class Place>
void CopyPlacedBit(VirtualCmu& cmu, const CopyArgs& a, Place place) {
  bool value;
  if (IsScratchCode(a.src)) {
    // Reduced to true or false here, so source and destination may use different bit positions.
    value = ScratchRecord(a.src)[0] != 0;
  } else {
    const Field f = place(a.src, a.srcOffset);
    value = ReadField(a, f) != 0;
  }
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = value ? 1 : 0;
    return;
  }
  const Field to = place(a.dst, a.dstOffset);
  SendSceneBit(cmu, a.image, to.address, to.shift, value);
}

// Two channels share a nibble and four share a byte: index 5 lands in byte 2, high nibble, and
// index 4 in byte 2, low nibble.
Field NibbleOfPair(int code, uint16_t offset) {
  return {static_cast<uint16_t>(offset + Index(code) / 2), IsOddMember(code) ? kNibble : 0, 0x0F};
}

uint16_t PerChannel(int code, uint16_t offset, int stride) {
  return static_cast<uint16_t>(offset + Index(code) * stride);
}

// Dynamics records: a copied LEFT CH key-in cannot stay on a kind's first channel.
void CopyDynamics(VirtualCmu& cmu, const CopyArgs& a, bool compressor) {
  // Both sides of a STEREO bus share one record, so its index is halved; the other kinds have a
  // record per index.
  auto place = [](int code, uint16_t offset) {
    const int i = IsStereo(code) ? Index(code) >> 1 : Index(code);
    return static_cast<uint16_t>(offset + i * kRecordBytes);
  };
  // Worked on in a local copy, because the key-in may be changed for the destination without
  // touching the source.
  uint8_t record[kRecordBytes];
  std::memcpy(record, IsScratchCode(a.src) ? ScratchRecord(a.src) : a.image.data() + place(a.src, a.srcOffset),
              kRecordBytes);
  if (IsScratchCode(a.dst)) {
    std::memcpy(ScratchRecord(a.dst), record, kRecordBytes);
    return;
  }
  // The key-in rule depends on the destination, so a record parked in scratch keeps its key-in and
  // is tested when it is copied on to a channel. MIX and MATRIX count only for compressor records.
  const int kind = KindOf(a.dst);
  const bool firstOfKind = Index(a.dst) == 0 && (kind == KIND_CH_1_24 || kind == KIND_ST_IN_1_4 ||
                                                 (compressor && (kind == KIND_MIX || kind == KIND_MATRIX)));
  // Only the low nibble is cleared: 0x52 becomes 0x50.
  if (firstOfKind && (record[0] & kKeyInMask) == kKeyInLeftChannel) record[0] &= ~kKeyInMask;
  SendBytes(cmu, a.image, AREA_SCENE, place(a.dst, a.dstOffset), record, kRecordBytes);
}

// An output's level or balance byte. A MIX or MATRIX has one byte per channel (a pair keeps
// its level in the odd member's, its balance in the even member's); a STEREO bus keeps its
// level in the even side's byte and its balance in the odd side's, whichever side is named.
constexpr int kStereoLevelSide = 0, kStereoBalanceSide = 1;
uint16_t OutputLevelByte(int code, uint16_t offset, int stereoSide) {
  if (!IsStereo(code)) return PerChannel(code, offset, 1);
  // Clearing the lowest index bit finds the bus: index 3 gives offset + 2 for the level and offset
  // + 3 for the balance.
  return static_cast<uint16_t>(offset + (Index(code) & ~1) + stereoSide);
}

bool IsPairedOutput(int code, SimImage image) {
  return !IsScratchCode(code) && VirtualCmuIsChannelPaired(code, image) && KindOf(code) != KIND_STEREO;
}

// A 2-bit field per pair, sent as two bit codes.
void CopyPairFieldBits(VirtualCmu& cmu, const CopyArgs& a) {
  auto place = [](int code, uint16_t offset) {
    // Both members of a pair reach the same field: indexes 10 and 11 both give byte 1, shift 2.
    return Field{static_cast<uint16_t>(offset + Index(code) / 8), Index(code) & 6, 3};
  };
  const uint8_t v = IsScratchCode(a.src) ? ScratchRecord(a.src)[0] : ReadField(a, place(a.src, a.srcOffset));
  if (IsScratchCode(a.dst)) {
    ScratchRecord(a.dst)[0] = v;
    return;
  }
  const Field to = place(a.dst, a.dstOffset);
  // Two bit codes in one message change just this field and leave the byte's other pairs alone.
  // Value 2 sends 0 for the lower bit and 1 for the upper.
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 2, AREA_SCENE | LINK_OP_BIT, cmu.gbMsgDestination, 0, to.address);
  LinkData(m)[0] = MakeBitWriteCode(v & 1, 0, to.shift);
  LinkData(m)[1] = MakeBitWriteCode(v >> 1, 0, to.shift + 1);
  VirtualCmuSendToPc(cmu, m, a.image);
}

bool IsInputCode(int code) { return IsScratchCode(code) || IsInputKind(KindOf(code)); }

}  // namespace

void VirtualCmuCopyFader(VirtualCmu& cmu, const CopyArgs& a, int) {
  // A scratch code never counts as STEREO, so the size follows the real channel and is the same on
  // the way into scratch and out of it.
  VirtualCmuCopyBytes(cmu, a, IsStereo(a.src) || IsStereo(a.dst) ? 2 : 1);
}

void VirtualCmuCopyOutputFader(VirtualCmu& cmu, const CopyArgs& a, int) {
  // The even member of a pair holds the balance in this byte, so it must not be copied as a level.
  if (IsPairedOutput(a.src, a.image) && !IsOddMember(a.src)) return;
  CopyRecord(cmu, a, 1, [](int code, uint16_t offset) { return OutputLevelByte(code, offset, kStereoLevelSide); });
}

void VirtualCmuCopyOutputBalance(VirtualCmu& cmu, const CopyArgs& a, int) {
  // Takes the sources the level copy leaves out, the even members of pairs, plus the STEREO buses,
  // which have a byte for each.
  if (!IsStereo(a.src) && !(IsPairedOutput(a.src, a.image) && !IsOddMember(a.src))) return;
  CopyRecord(cmu, a, 1, [](int code, uint16_t offset) { return OutputLevelByte(code, offset, kStereoBalanceSide); });
}

void VirtualCmuCopyDelayOn(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyPlacedBit(cmu, a, [](int code, uint16_t offset) {
    if (IsStereo(code)) return Field{offset, Index(code), 1};
    return Field{static_cast<uint16_t>(offset + Index(code) / 8), Index(code) & 7, 1};
  });
}

void VirtualCmuCopyDelayTime(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecord(cmu, a, 2, [](int code, uint16_t offset) { return PerChannel(code, offset, 2); });
}

void VirtualCmuCopyDirectOutLevel(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyRecord(cmu, a, 1, [](int code, uint16_t offset) { return PerChannel(code, offset, kDirectOutStride); });
}

void VirtualCmuCopyDivergence(VirtualCmu& cmu, const CopyArgs& a, int) {
  // Two bytes are copied out of each 6-byte stride, so index 3 starts at offset + 18.
  CopyRecord(cmu, a, 2, [](int code, uint16_t offset) { return PerChannel(code, offset, kDirectOutStride); });
}

void VirtualCmuCopyRecallChannelBit(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyPlacedBit(cmu, a, [](int code, uint16_t offset) {
    // The two sides of a bus share a bit in the upper nibble: indexes 2 and 3 both use bit 5.
    if (IsStereo(code)) return Field{offset, kNibble + (Index(code) >> 1), 1};
    return Field{static_cast<uint16_t>(offset + Index(code) / 8), Index(code) & 7, 1};
  });
}

void VirtualCmuCopyInputRecallGroups(VirtualCmu& cmu, const CopyArgs& a, int) {
  auto oddStIn = [](int code) { return !IsScratchCode(code) && code >= kFirstStInCode && IsOddMember(code); };
  // A stereo input has one byte for both sides, so only its even side is copied; index 6 uses byte
  // 3.
  if (oddStIn(a.src) || oddStIn(a.dst)) return;
  CopyRecord(cmu, a, 1, [](int code, uint16_t offset) {
    return static_cast<uint16_t>(offset + (code >= kFirstStInCode ? Index(code) / 2 : Index(code)));
  });
}

void VirtualCmuCopyOutputRecallGroups(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyField(cmu, a, [](int code, uint16_t offset) {
    if (IsStereo(code)) return Field{offset, code >= kSecondStereoBus ? kNibble : 0, 0x0F};
    return NibbleOfPair(code, offset);
  });
}

void VirtualCmuCopyPairField(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (PairGateOpen(a)) CopyPairFieldBits(cmu, a);
}

// The same field as the pair copy, but sent without asking the pair gate.
void VirtualCmuCopyLrMonoField(VirtualCmu& cmu, const CopyArgs& a, int) { CopyPairFieldBits(cmu, a); }

void VirtualCmuCopyHpfSlope(VirtualCmu& cmu, const CopyArgs& a, int) {
  CopyField(cmu, a, [](int code, uint16_t offset) {
    // Four channels share a byte, two bits each: index 6 is byte 1, shift 4.
    return Field{static_cast<uint16_t>(offset + Index(code) / 4), (Index(code) & 3) * 2, 3};
  });
}

void VirtualCmuCopyDcaAssign(VirtualCmu& cmu, const CopyArgs& a, int) {
  auto served = [](int code) { return IsScratchCode(code) || KindOf(code) < KIND_MATRIX; };
  if (!served(a.src) || !served(a.dst)) return;
  // Scratch counts as an input here, so the real channel alone picks the format: two whole bytes
  // for an input, a nibble per pair otherwise. Parking and fetching therefore agree.
  if (IsInputCode(a.src) && IsInputCode(a.dst)) {
    CopyRecord(cmu, a, 2, [](int code, uint16_t offset) { return PerChannel(code, offset, 2); });
  } else {
    CopyField(cmu, a, NibbleOfPair);
  }
}

void VirtualCmuCopyMuteGroupAssign(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (IsInputCode(a.src) && IsInputCode(a.dst)) {
    CopyRecord(cmu, a, 2, [](int code, uint16_t offset) { return PerChannel(code, offset, 2); });
    return;
  }
  CopyField(cmu, a, [](int code, uint16_t offset) {
    // Each STEREO bus has one nibble in a single byte, indexes 0 and 1 low, 2 and 3 high.
    if (IsStereo(code)) return Field{offset, Index(code) >= 2 ? kNibble : 0, 0x0F};
    return NibbleOfPair(code, offset);
  });
}

void VirtualCmuCopyGateRecord(VirtualCmu& cmu, const CopyArgs& a, int) { CopyDynamics(cmu, a, false); }
void VirtualCmuCopyCompRecord(VirtualCmu& cmu, const CopyArgs& a, int) { CopyDynamics(cmu, a, true); }

void VirtualCmuMovePairByte(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (!PairGateOpen(a)) return;
  CopyRecord(cmu, a, 1, [](int code, uint16_t offset) { return static_cast<uint16_t>(offset + Index(code) / 2); });
}

void VirtualCmuMovePairFlag(VirtualCmu& cmu, const CopyArgs& a, int) {
  if (!PairGateOpen(a)) return;
  CopyPlacedBit(cmu, a, [](int code, uint16_t offset) {
    // One bit per pair, so a byte covers 16 channels: index 21 is byte 1, bit 2.
    return Field{static_cast<uint16_t>(offset + Index(code) / 16), (Index(code) & 15) >> 1, 1};
  });
}

void VirtualCmuCopyNameBytes(VirtualCmu& cmu, const CopyArgs& a, int size) {
  CopyRecord(
      cmu, a, size,
      [size](int code, uint16_t offset) { return static_cast<uint16_t>(offset + (code & kNameCodeMask) * size); },
      AREA_NAME);
}

void VirtualCmuCopyShortName(VirtualCmu& cmu, const CopyArgs& a, int) { VirtualCmuCopyNameBytes(cmu, a, SHORT_NAME_BYTES); }
void VirtualCmuCopyLongName(VirtualCmu& cmu, const CopyArgs& a, int) { VirtualCmuCopyNameBytes(cmu, a, LONG_NAME_BYTES); }

void VirtualCmuCopyAttenuator(VirtualCmu& cmu, const CopyArgs& a, int) {
  constexpr uint16_t kGainAdjustMarks = 360;
  // The marks are looked up by the destination's pair, and a mark on either member stops the copy.
  // Destination 13 reads byte 361, bits 4 and 5. A scratch destination has no marks and is always
  // filled.
  if (!IsScratchCode(a.dst)) {
    const uint8_t marks = a.image[kGainAdjustMarks + a.dst / 8];
    if ((marks >> (a.dst & 6)) & 3) return;
  }
  CopyRecord(cmu, a, 1, [](int code, uint16_t offset) { return PerChannel(code, offset, 1); });
}
