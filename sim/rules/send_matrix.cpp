/*
 * Rewrites input sends in bulk, for a MIX pair, one channel, one MIX or the full matrix, and
 * answers the blocks concerned. Small helpers locate a channel's switch, pre/post and level bytes,
 * the scene image is changed in place, and VirtualCmuAnswerSendBlocks reports it afterwards. On a
 * paired MIX in VARI the even level byte holds a send pan and the odd one the level, so many
 * branches ask for MixPaired first. VirtualCmuOnMixBusMode starts from a received message and
 * raises gwAnswerMode only while it answers.
 */
#include "sim/rules/send_matrix.h"

#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/answers.h"
#include "sim/events/event_entry.h"
#include "sim/handler_support.h"
#include "sim/scene_handlers.h"
#include "sim/simulation_services.h"

namespace {

constexpr int kSendBytes = SEND_BITS_PER_CHANNEL;
constexpr uint8_t kFixLevel = 99;
constexpr uint8_t kCentreSendPan = 0x80;
constexpr uint8_t kHardRightSendPan = 0xBF;
constexpr uint8_t kHardLeftSendPan = 0xC1;
constexpr uint16_t kSurrBits = 182;
constexpr int kMixesPerFlagByte = 16;
constexpr int kBlockKindSends = 5;
constexpr uint8_t kIndexPanGroup = 0x80;
constexpr uint8_t kIndexMask = 0x7F;
constexpr int kTargetChannel = 0, kTargetMix = 1, kTargetAll = 2;

struct Input {
  int kind;
  int index;
};

Input InputOf(int channel) { return {ChannelKindOfIndex(channel), ChannelIndexInKind(channel)}; }

// The switches are packed eight to a byte: MIX 13 is bit 5 of the channel's second byte. The byte
// found here and the bit in SetBit must come from the same mix.
uint8_t* SendOnByte(SimImage s, Input c, int mix) { return &s[kInputSendOnRow[c.kind] + kSendBytes * c.index + mix / 8]; }
uint8_t* PrePostByte(SimImage s, Input c, int mix) { return &s[kInputPrePostRow[c.kind] + kSendBytes * c.index + mix / 8]; }
uint8_t* Level(SimImage s, Input c, int mix) {
  return &s[kInputSendLevelRow[c.kind] + SEND_LEVELS_PER_CHANNEL * c.index + mix];
}
void SetBit(uint8_t* byte, int mix, bool on) {
  const uint8_t mask = static_cast<uint8_t>(1u << (mix % 8));
  *byte = on ? (*byte | mask) : (*byte & ~mask);
}

template <class F>
void ForEachInput(F f) {
  ForEachInputChannel([&f](int kind, int index) { f(Input{kind, index}); });
}

bool SurroundOn(SimImage s) { return s[SC_SURROUND_MODE] != 0; }
bool IsSurroundBus(SimImage s, int mix) { return SurroundOn(s) && mix >= SURROUND_FIRST_MIX && mix < SURROUND_FIRST_MIX + SURROUND_SENDS; }
bool MixPaired(SimImage s, int mix) { return VirtualCmuIsPaired(KIND_MIX, mix, s) != 0; }
bool ChannelPaired(SimImage s, Input c) { return VirtualCmuIsPaired(c.kind, c.index, s) != 0; }
bool PairBal(SimImage s, Input c) { return VirtualCmuIsPairPanBal(c.kind, c.index, s) != 0; }
bool VariPanLink(SimImage s, Input c) { return VirtualCmuIsVariPanLink(c.kind, c.index, s) != 0; }
// Does not ask whether the pair is on, so test ChannelPaired or PairBal before writing to the
// result.
Input Partner(Input c) { return {c.kind, PartnerOf(c.index)}; }
uint8_t SendPanOf(SimImage s, Input c) {
  return VirtualCmuPanToSendForm(static_cast<int8_t>(s[kInputPanRow[c.kind] + c.index]) + PAN_CENTRE);
}

// The even MIX's byte of a channel when the pair goes back to VARI.
uint8_t VariEvenByte(SimImage s, Input c, int mix) {
  if (!MixPaired(s, mix)) return 0;
  const bool bal = PairBal(s, c);
  if (VariPanLink(s, c) || (VariPanLink(s, Partner(c)) && bal)) return SendPanOf(s, c);
  // Stereo kinds skip the ChannelPaired test and go by the link alone.
  const bool linked = IsStInKind(c.kind) ? VirtualCmuIsPairLinked(c.kind, c.index, s)
                                         : ChannelPaired(s, c) && VirtualCmuIsPairLinked(c.kind, c.index, s);
  if (!linked || bal) return kCentreSendPan;
  return IsOddMember(c.index) ? kHardRightSendPan : kHardLeftSendPan;
}

// Send switches off and post, for both MIXes of the pair.
void ClearSendBits(SimImage s, Input c, int evenMix) {
  for (int m = evenMix; m <= evenMix + 1; ++m) {
    SetBit(SendOnByte(s, c, m), m, false);
    SetBit(PrePostByte(s, c, m), m, false);
  }
}

void RequestSendBlocks(VirtualCmu& cmu) {
  if (VirtualCmuUsesBlockDialogue(cmu)) {
    VirtualCmuRequestBlockKind(cmu, kBlockKindSends, [](VirtualCmu& c) { VirtualCmuSendBlockKind(c, kBlockKindSends); });
  }
}

// Every input's sends to a MIX pair re-made for its bus mode (levels 99 for FIX, the send pan
// and 0 for VARI), switches off and post; then every send block is answered.
void ResetPairSends(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int mix, bool fix) {
  // Either MIX of the pair may be given: 7 works on 6 and 7.
  const int even = mix & ~1;
  ForEachInput([&](Input c) {
    *Level(scene, c, even) = fix ? kFixLevel : VariEvenByte(scene, c, even);
    *Level(scene, c, even + 1) = fix ? kFixLevel : 0;
    ClearSendBits(scene, c, even);
  });
  VirtualCmuAnswerSendBlocks(cmu, message, scene, true, true, true);
}

bool ValidChannel(int c) { return c >= 0 && c < INPUT_CHANNELS; }
bool ValidMix(int m) { return m >= 0 && m < MIX_COUNT; }

}  // namespace

void VirtualCmuAnswerSendBlocks(VirtualCmu& cmu, const uint8_t* message, SimImage scene, bool sendOn,
                                bool prePost, bool levels) {
  // Each kind has its own rows, so a full answer is up to three blocks per kind, in the order
  // switches, pre/post, levels.
  for (int kind = 0; kind < INPUT_BLOCK_KINDS; ++kind) {
    if (sendOn) VirtualCmuAnswerSendOnBlock(cmu, message, scene, kInputSendOnRow[kind]);
    if (prePost) VirtualCmuAnswerPrePostBlock(cmu, message, scene, kInputPrePostRow[kind]);
    if (levels) VirtualCmuAnswerSendLevelBlock(cmu, message, scene, kInputSendLevelRow[kind]);
  }
}

void VirtualCmuResetSendsForFixedMix(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int mix) {
  ResetPairSends(cmu, message, scene, mix, true);
}

void VirtualCmuResetSendsForVariMix(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int mix) {
  ResetPairSends(cmu, message, scene, mix, false);
}

void VirtualCmuOnMixBusMode(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (LinkOperation(message) != LINK_OP_BIT || LinkDataLength(message) != 1) return;
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  // One flag byte covers 16 MIXes with a bit per pair: bit 3 of the second byte gives 16 + 6 = MIX
  // 22.
  const int mix = (LinkAddress(message) - rowStart + code.offset) * kMixesPerFlagByte + code.bit * 2;
  // A write that repeats the present mode is dropped, so it does not wipe the sends.
  if (!ValidMix(mix) || VirtualCmuIsMixBusFixed(mix, scene) == code.value) return;
  if (IsSurroundBus(scene, mix)) return;
  LinkMessage write;
  // A local copy keeps the write intact while other answers are sent, since it may be sent only
  // after them.
  std::memcpy(write.bytes, message, LinkTotalLength(message));
  const uint16_t answerMode = cmu.gwAnswerMode;
  auto answerWrite = [&] {
    std::memcpy(cmu.VirtualCmuSendBuffer.bytes, write.bytes, write.TotalLength());
    VirtualCmuSendToPc(cmu, cmu.VirtualCmuSendBuffer.bytes, scene);
  };
  // Going to FIX, the mode write is answered before the new sends; going to VARI, the sends come
  // first and the mode follows.
  if (code.value) {
    answerWrite();
    cmu.gwAnswerMode |= ANSWER_MODE_FROM_CMU_3;
    VirtualCmuResetSendsForFixedMix(cmu, write.bytes, scene, mix);
  } else {
    cmu.gwAnswerMode |= ANSWER_MODE_FROM_CMU_3;
    VirtualCmuResetSendsForVariMix(cmu, write.bytes, scene, mix);
    answerWrite();
  }
  RequestSendBlocks(cmu);
  // The extra answer mode bit applies to the answers above only, so the saved mode is put back.
  cmu.gwAnswerMode = answerMode;
}

void VirtualCmuMakeMixPairSurr(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int channel, int mix) {
  if (!ValidChannel(channel) || !ValidMix(mix) || VirtualCmuIsMixBusFixed(mix, scene)) return;
  const bool pairedMix = MixPaired(scene, mix);
  const int even = mix & ~1;
  // A paired MIX keeps its level in the odd byte, an unpaired one in its own.
  const int levelMix = pairedMix ? even + 1 : mix;
  ForEachInput([&](Input c) {
    for (int m = pairedMix ? even : mix; m <= (pairedMix ? even + 1 : mix); ++m) {
      SetBit(PrePostByte(scene, c, m), m, false);
      SetBit(SendOnByte(scene, c, m), m, true);
    }
    *Level(scene, c, levelMix) = kFixLevel;
  });
  // The inputs were all set to 99 just before; the chosen channel, and its partner if paired, is
  // brought down to 0 afterwards, so the order matters.
  const Input target = InputOf(channel);
  *Level(scene, target, levelMix) = 0;
  if (ChannelPaired(scene, target)) *Level(scene, Partner(target), levelMix) = 0;
  if (pairedMix) ForEachInput([&](Input c) { *Level(scene, c, even) = SendPanOf(scene, c); });
  // MIX 22 gives byte 182 + 1 = 183 and bit 6 / 2 = 3. The flag is set in the image first and then
  // forwarded as a bit write.
  const uint16_t surr = static_cast<uint16_t>(kSurrBits + mix / kMixesPerFlagByte);
  const int surrBit = (mix % kMixesPerFlagByte) / 2;
  scene[surr] |= static_cast<uint8_t>(1u << surrBit);
  VirtualCmuAnswerSendBlocks(cmu, message, scene, true, true, true);
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_BIT, LinkDestId(message), 0, surr);
  LinkData(m)[0] = MakeBitWriteCode(1, 0, surrBit);
  VirtualCmuForward(cmu, m);
}

void VirtualCmuSetPrePostBulk(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int target, int index,
                              int value) {
  const bool on = value != 0;
  // FIX and surround buses keep their pre/post setting in the channel and full targets. The single
  // MIX target below tests for FIX only.
  auto open = [&](int m) { return !VirtualCmuIsMixBusFixed(m, scene) && !IsSurroundBus(scene, m); };
  if (target == kTargetChannel) {
    if (!ValidChannel(index)) return;
    const Input c = InputOf(index);
    for (int m = 0; m < MIX_COUNT; ++m) {
      if (!open(m)) continue;
      SetBit(PrePostByte(scene, c, m), m, on);
      // Channel pairs are followed here, and MIX pairs in the single MIX target; the full target
      // needs neither, since it visits the inputs one by one.
      if (ChannelPaired(scene, c)) SetBit(PrePostByte(scene, Partner(c), m), m, on);
    }
  } else if (target == kTargetMix) {
    if (!ValidMix(index) || VirtualCmuIsMixBusFixed(index, scene)) return;
    const bool paired = MixPaired(scene, index);
    ForEachInput([&](Input c) {
      SetBit(PrePostByte(scene, c, index), index, on);
      if (paired) SetBit(PrePostByte(scene, c, index ^ 1), index ^ 1, on);
    });
  } else if (target == kTargetAll) {
    ForEachInput([&](Input c) {
      for (int m = 0; m < MIX_COUNT; ++m) {
        if (open(m)) SetBit(PrePostByte(scene, c, m), m, on);
      }
    });
  } else {
    // An unknown target changes nothing and gets no answer.
    return;
  }
  VirtualCmuAnswerSendBlocks(cmu, message, scene, false, true, false);
}

// The value itself says what it is: with SEND_PAN_FLAG set it is a send pan for even bytes of
// paired MIXes, otherwise a level for the remaining bytes. Bit 7 of index picks the channels in
// balance, so 0x85 means index 5 with that group.
void VirtualCmuSetSendLevelBulk(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int target, int index,
                                int value) {
  const uint8_t v = static_cast<uint8_t>(value);
  const bool sendPan = (v & SEND_PAN_FLAG) != 0;
  const bool balGroup = (index & kIndexPanGroup) != 0;
  const int i = index & kIndexMask;
  auto open = [&](int m) { return !VirtualCmuIsMixBusFixed(m, scene) && !IsSurroundBus(scene, m); };
  // Whether a channel takes the value in a MIX column (targets 1 and 2).
  auto takes = [&](Input c) {
    if (!sendPan) return true;
    if (VariPanLink(scene, c)) return false;
    if (PairBal(scene, c)) return balGroup && !VariPanLink(scene, Partner(c));
    return !balGroup;
  };
  if (target == kTargetChannel) {
    if (!ValidChannel(i)) return;
    const Input c = InputOf(i);
    for (int m = 0; m < MIX_COUNT; ++m) {
      if (!open(m)) continue;
      // With MIX 4 and 5 paired, a level goes to 5 alone and a send pan to 4 alone; unpaired, a
      // level goes to both and a send pan to neither.
      const bool evenOfPair = !IsOddMember(m) && MixPaired(scene, m);
      if (sendPan) {
        if (!evenOfPair) continue;
        *Level(scene, c, m) = v;
        // A send pan is copied to the partner only in balance, while a level is copied for any
        // channel pair.
        if (PairBal(scene, c)) *Level(scene, Partner(c), m) = v;
      } else if (!evenOfPair) {
        *Level(scene, c, m) = v;
        if (ChannelPaired(scene, c)) *Level(scene, Partner(c), m) = v;
      }
    }
  } else if (target == kTargetMix) {
    if (!ValidMix(i) || VirtualCmuIsMixBusFixed(i, scene)) return;
    ForEachInput([&](Input c) {
      // The column is not checked against the kind of value, so the caller has to pair a send pan
      // with the even MIX of a pair.
      if (takes(c)) *Level(scene, c, i) = v;
    });
  } else if (target == kTargetAll) {
    ForEachInput([&](Input c) {
      if (!takes(c)) return;
      for (int m = 0; m < MIX_COUNT; ++m) {
        if (!open(m)) continue;
        const bool evenOfPair = !IsOddMember(m) && MixPaired(scene, m);
        if (evenOfPair == sendPan) *Level(scene, c, m) = v;
      }
    });
  } else {
    return;
  }
  VirtualCmuAnswerSendBlocks(cmu, message, scene, false, false, true);
}

void VirtualCmuSetSendOnBulk(VirtualCmu& cmu, const uint8_t* message, SimImage scene, int target, int index,
                             int value) {
  const bool on = value != 0;
  const uint8_t all = on ? 0xFF : 0x00;
  if (target == kTargetChannel) {
    if (!ValidChannel(index)) return;
    const Input c = InputOf(index);
    // Unlike levels and pre/post, the switches are set on FIX and surround buses too, so a
    // channel's bytes can be filled whole.
    std::memset(SendOnByte(scene, c, 0), all, kSendBytes);
    if (ChannelPaired(scene, c)) std::memset(SendOnByte(scene, Partner(c), 0), all, kSendBytes);
  } else if (target == kTargetMix) {
    if (!ValidMix(index)) return;
    const bool paired = MixPaired(scene, index);
    ForEachInput([&](Input c) {
      SetBit(SendOnByte(scene, c, index), index, on);
      if (paired) SetBit(SendOnByte(scene, c, index ^ 1), index ^ 1, on);
    });
  } else if (target == kTargetAll) {
    ForEachInput([&](Input c) { std::memset(SendOnByte(scene, c, 0), all, kSendBytes); });
  } else {
    return;
  }
  VirtualCmuAnswerSendBlocks(cmu, message, scene, true, false, false);
}
