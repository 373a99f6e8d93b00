// On/off switches stored one bit per channel: a one-code bit write for a linked pair gains
// the partner's code, so one answer carries both members.
#include "data/maps/scene_map.h"
#include "sim/handler_support.h"
#include "sim/rules/port_gain_link.h"
#include "sim/scene_handlers.h"

namespace {

// Applies to writes that hold neither one nor two codes. A two-code write is answered unchanged
// under both settings.
enum class OtherLengths : uint8_t { Dropped, Answered };

// The propagation test per block kind, and what becomes of writes of other lengths.
struct BitRule {
  // In PairedBitWrite, None and Never have the same effect: the write is answered for its own
  // channel alone. VirtualCmuOnBitRow is the one that treats None apart.
  PairTest ch;
  PairTest stIn;
  PairTest mix;
  PairTest matrix;
  PairTest stereo;
  OtherLengths other;

  PairTest For(int kind) const {
    if (IsChKind(kind)) return ch;
    if (IsStInKind(kind)) return stIn;
    if (kind == KIND_MIX) return mix;
    if (kind == KIND_MATRIX) return matrix;
    if (kind == KIND_STEREO) return stereo;
    return PairTest::None;
  }
};

using T = PairTest;
constexpr BitRule kHpfOn{T::PairedAndLinked, T::Linked, T::None, T::None, T::None, OtherLengths::Dropped};
// Outputs have no LR-MONO field, so the pair flag alone decides for MIX and MATRIX.
constexpr BitRule kEqOn{T::PairedAndLinked, T::Linked, T::Paired, T::Paired, T::Never, OtherLengths::Dropped};
constexpr BitRule kGateOn = kHpfOn;
constexpr BitRule kCompOn = kEqOn;
// STEREO has no pair flag, so Paired could not pass for it; Always is what brings in the second
// member.
constexpr BitRule kDelayOn{T::PairedAndLinked, T::Linked, T::Paired, T::Paired, T::Always, OtherLengths::Dropped};
constexpr BitRule kFixedMixPan{T::PairedAndLinked, T::Linked, T::None, T::None, T::None, OtherLengths::Answered};
// CH pairs follow here whatever their LR-MONO type, and ST IN needs no test because it counts as
// paired in every case.
constexpr BitRule kFadeEnable{T::Paired, T::Always, T::Paired, T::Paired, T::None, OtherLengths::Answered};
constexpr BitRule kToMatrix{T::None, T::None, T::Paired, T::None, T::Never, OtherLengths::Answered};
constexpr BitRule kMatrixSendPostOn{T::None, T::None, T::Paired, T::None, T::None, OtherLengths::Answered};
constexpr BitRule kPreSendPoint{T::PairedAndLinked, T::Linked, T::None, T::None, T::None, OtherLengths::Answered};
// TO ST, INSERT ON, the first NR bit and the MIX PRE/POST rows.
constexpr BitRule kBitRow{T::PairedAndLinked, T::Linked, T::Paired, T::Paired, T::None, OtherLengths::Dropped};

constexpr int kChannelsPerPreSendRow = 24;   // a CH row of the tap point covers two blocks
constexpr int kSendBytesPerChannel = 6;
constexpr int kBitsPerByte = 8;

// The message must hold exactly one code when partner is true. The partner's code repeats its
// value and offset, so both members switch the same way in a single answer.
void AnswerWithPartnerBitIf(VirtualCmu& cmu, uint8_t* message, SimImage scene, bool partner) {
  if (partner) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
    VirtualCmuAddPartnerBit(message, code.value, code.offset, code.bit);
  }
  VirtualCmuSendToPc(cmu, message, scene);
}

// The common shape: a one-code write passes the kind's test for its channel.
void PairedBitWrite(VirtualCmu& cmu, uint8_t* message, SimImage scene, int kind, int channel,
                    const BitRule& rule) {
  const int length = LinkDataLength(message);
  if (length == 1) {
    AnswerWithPartnerBitIf(cmu, message, scene, PassesPairTest(rule.For(kind), kind, channel, scene));
    return;
  }
  // Length 2 passes even under Dropped, and no pair test is made for it.
  if (length != 2 && rule.other == OtherLengths::Dropped) return;
  VirtualCmuSendToPc(cmu, message, scene);
}

void PairedBitWrite(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart, const BitRule& rule) {
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  // The channel can be read only from a single code. The 0 used for other lengths is a filler that
  // the overload above does not look at on that path.
  const int channel = LinkDataLength(message) == 1 ? BitWriteChannel(message, rowStart) : 0;
  PairedBitWrite(cmu, message, scene, kind, channel, rule);
}

// MIX m of an input's send bits: bit m & 7 of byte m / 8 of the channel's six bytes.
struct SendBit {
  int channel;
  int mix;
};

// With offset 15 and bit 3, the channel is 15 / 6 = 2, the byte within it 3, and the mix 3 * 8 + 3
// = 27. The message must still hold its original address and first code.
SendBit SendBitOf(const uint8_t* message, uint16_t rowStart) {
  const int offset = LinkAddress(message) - rowStart;
  const int bit = SplitBitWriteCode(LinkData(message)[0]).bit;
  return {offset / kSendBytesPerChannel, (offset % kSendBytesPerChannel) * kBitsPerByte + bit};
}

// The pair meant here is that of the MIX buses, not of the input channels. Two paired mixes are
// neighbouring bits of one byte, so a second code is enough and the address stays.
void AddMixPartnerIfPaired(uint8_t* message, int mix, SimImage scene) {
  if (!VirtualCmuIsPaired(KIND_MIX, mix, scene)) return;
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  VirtualCmuAddPartnerBit(message, code.value, code.offset, code.bit);
}

// Only the count changes: the first code remains in place, and a second one is left in the buffer
// outside the data length.
void ResetToOneCode(uint8_t* message) { message[LINK_OFS_COUNT] = static_cast<uint8_t>(LINK_COUNT_OVERHEAD + 1); }

}  // namespace

void VirtualCmuOnHpfOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kHpfOn);
}

void VirtualCmuOnEqOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kEqOn);
}

void VirtualCmuOnGateOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kGateOn);
}

void VirtualCmuOnCompOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kCompOn);
}

void VirtualCmuOnDelayOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kDelayOn);
}

void VirtualCmuOnFixedMixPan(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kFixedMixPan);
}

void VirtualCmuOnFadeEnable(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kFadeEnable);
}

void VirtualCmuOnToMatrix(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kToMatrix);
}

void VirtualCmuOnMatrixSendPostOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  PairedBitWrite(cmu, message, scene, rowStart, kMatrixSendPostOn);
}

void VirtualCmuOnPreSendPoint(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  int kind = VirtualCmuKindOfRangeStart(rowStart);
  int channel = LinkDataLength(message) == 1 ? BitWriteChannel(message, rowStart) : 0;
  // A CH row holds 48 channels: the second 24 belong to the next CH block.
  if (IsChKind(kind) && channel >= kChannelsPerPreSendRow) {
    // Pair and LR-MONO places are looked up per block, so channel 30 of a row that starts in
    // KIND_CH_1_24 becomes index 6 of KIND_CH_25_48. As 24 is even, odd and even members keep
    // their roles. The message itself keeps its address.
    kind += 1;
    channel -= kChannelsPerPreSendRow;
  }
  PairedBitWrite(cmu, message, scene, kind, channel, kPreSendPoint);
}

void VirtualCmuOnBitRow(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  // Kinds without a rule are answered at any length. This has to be decided before PairedBitWrite,
  // which would drop their writes of three or more codes under this rule.
  if (kBitRow.For(kind) == PairTest::None) {
    VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  PairedBitWrite(cmu, message, scene, rowStart, kBitRow);
}

void VirtualCmuOnChannelOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (!IsOneByteElseAnswerPair(cmu, message, scene)) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const int channel = BitWriteChannel(message, rowStart);
  // Outputs have no LR-MONO mode, so the pair flag settles it. STEREO has no flag and is answered
  // for the written side alone.
  if (!IsInputKind(kind)) {
    AnswerWithPartnerBitIf(cmu, message, scene, VirtualCmuIsPaired(kind, channel, scene));
    return;
  }
  if (!VirtualCmuIsPaired(kind, channel, scene)) {
    VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  // A paired input in an LR-MONO mode switches each member on its own, if at all.
  switch (VirtualCmuGetPairLrMonoType(GlobalInputChannel(kind, channel), scene)) {
    case LR_MONO_STEREO:
      AnswerWithPartnerBitIf(cmu, message, scene, true);
      return;
    case LR_MONO_L:
      // A write to the odd member gets no answer at all, while the even member is answered alone.
      // LR_MONO_R mirrors this.
      if (IsOddMember(channel)) return;
      break;
    case LR_MONO_R:
      if (!IsOddMember(channel)) return;
      break;
    // LR_MONO_LR lands here: either member may be switched, each without its partner.
    default:
      break;
  }
  VirtualCmuSendToPc(cmu, message, scene);
}

// Up to two answers go out, one for the written input and one for its linked partner, and each
// covers the mix partner too if the buses are paired. That makes up to four bits from one code.
void VirtualCmuOnSendOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (AnswerIfNotOneByte(cmu, message, scene)) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  // Taken before the message is changed, because the second answer is built from these values.
  const SendBit send = SendBitOf(message, rowStart);
  AddMixPartnerIfPaired(message, send.mix, scene);
  VirtualCmuSendToPc(cmu, message, scene);

  if (!VirtualCmuIsLinkedInputPair(kind, send.channel, scene)) return;
  // The first answer may have grown to two codes. Without the reset, adding the mix partner again
  // would raise the count to three with only two codes filled in.
  ResetToOneCode(message);
  // Built from the row start: for channel 2 and mix 27 the partner is channel 3, at 3 * 6 + 27 / 8
  // = 21 bytes into the row.
  SetLinkAddress(message, static_cast<uint16_t>(rowStart + PartnerOf(send.channel) * kSendBytesPerChannel +
                                                send.mix / kBitsPerByte));
  AddMixPartnerIfPaired(message, send.mix, scene);
  VirtualCmuSendToPc(cmu, message, scene);
}

void VirtualCmuOnSendPrePost(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  constexpr int kBlockWrite = kSendBytesPerChannel;
  constexpr int kPairBlockWrite = 2 * kSendBytesPerChannel;
  const int length = LinkDataLength(message);
  if (LinkOperation(message) != LINK_OP_BIT) {
    // Whole blocks of one channel or of two are answered as written, with no partner added; other
    // lengths get no answer.
    if (length == kBlockWrite || length == kPairBlockWrite) VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  if (!IsOneByteElseAnswerPair(cmu, message, scene)) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  // A MIX row is handled as one bit per channel, so it must leave before SendBitOf applies the
  // six-byte layout.
  if (kind == KIND_MIX) {
    PairedBitWrite(cmu, message, scene, rowStart, kBitRow);
    return;
  }
  const SendBit send = SendBitOf(message, rowStart);
  // While the surround mode is on, single-bit writes to the mixes in the surround range are
  // ignored without an answer.
  if (scene[SC_SURROUND_MODE] != 0 && send.mix >= SURROUND_FIRST_MIX && send.mix < SURROUND_FIRST_MIX + SURROUND_SENDS) return;
  AddMixPartnerIfPaired(message, send.mix, scene);
  const bool linked = VirtualCmuIsLinkedInputPair(kind, send.channel, scene);
  // The partner's six bytes follow those of an even channel and precede those of an odd one.
  const int delta = IsOddMember(send.channel) ? -kSendBytesPerChannel : kSendBytesPerChannel;
  VirtualCmuSendToPc(cmu, message, scene);
  if (!linked) return;
  // Only the address moves. The codes, including a mix partner's, are the same for both inputs, so
  // no reset to one code is needed here.
  SetLinkAddress(message, static_cast<uint16_t>(LinkAddress(message) + delta));
  VirtualCmuSendToPc(cmu, message, scene);
}

void VirtualCmuGainGangFlagHandler(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t) {
  VirtualCmuClearPortCaches(cmu);
  VirtualCmuSendToPc(cmu, message, scene);
}
