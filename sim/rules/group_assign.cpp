/*
 * Takes a write to a DCA or mute group row, settles which of its bits may stand, and passes the
 * result on to the scene and the PC. The two public handlers split output rows from input rows and
 * bit writes from byte writes, then call the helper for that case. Bit writes and short byte
 * writes are checked against the groups 9-12 the other side uses, and that check has to come
 * before the message is applied. DCA writes also maintain the member lists, which are rebuilt from
 * the assignment bits and therefore need the scene already changed. Mute groups share the decoding
 * but have no lists.
 */
#include "sim/rules/group_assign.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "sim/answers.h"
#include "sim/handler_support.h"
#include "sim/rules/cue_rules.h"
#include "sim/scene_handlers.h"
#include "sim/simulation_services.h"

namespace {

// Per input kind: the DCA and mute-group words (2 bytes per channel).
constexpr uint16_t kInputDcaRow[INPUT_BLOCK_KINDS] = {10072, 11080, 12440, 13448, 12072, 14440};
// Each mute row starts right behind the DCA block of its kind: 10072 + 48 = 10120 for a CH kind,
// 12072 + 16 = 12088 for a stereo one.
constexpr uint16_t kInputMuteRow[INPUT_BLOCK_KINDS] = {10120, 11128, 12488, 13496, 12088, 14456};
constexpr int kMixBytes = 24, kMatrixBytes = 12;
// The highest of the DCA row addresses. A block write to it is what triggers the list rebuild for
// the input blocks.
constexpr uint16_t kLastInputDcaRow = 14440;
constexpr int kWordSize = 2;
constexpr int kFirstSharedGroup = 8;   // groups 9-12 serve inputs or outputs
constexpr uint8_t kNibble = 0x0F;
constexpr int kFirstMixEntry = 113;    // list entries: channel + 1
// 112 inputs and 48 MIXes, so entry 160 is channel 159. Entry 0 marks an empty place in a list.
constexpr int kLastEntry = 160;
constexpr int kMixChannelBase = 112;
constexpr int kChBlockBytes = 48, kStInBlockBytes = 16;

// Matches exact row starts; any other address gives KIND_NONE, on which the handlers drop the
// message.
int InputKindOf(uint16_t row, const uint16_t (&rows)[INPUT_BLOCK_KINDS]) {
  for (int kind = 0; kind < INPUT_BLOCK_KINDS; ++kind) {
    if (rows[kind] == row) return kind;
  }
  return KIND_NONE;
}

// Each byte holds two outputs, one per nibble, and both are folded into one mask of groups 9-12. A
// byte 0x21 gives 0x21 | 0x02 = 0x23, masked to 0x3: groups 9 and 10 are in use.
uint8_t NibbleUse(SimImage scene, uint16_t first, int bytes) {
  uint8_t use = 0;
  for (int i = 0; i < bytes; ++i) use |= static_cast<uint8_t>((scene[first + i] | scene[first + i] >> 4) & kNibble);
  return use;
}

// Byte 1 of every CH word and of the first channel of every stereo input.
uint8_t InputGroupUse(SimImage scene, const uint16_t (&rows)[INPUT_BLOCK_KINDS]) {
  uint8_t use = 0;
  for (int kind = 0; kind < INPUT_BLOCK_KINDS; ++kind) {
    const int step = IsStInKind(kind) ? 2 : 1;
    for (int i = 0; i < InputBlockChannels(kind); i += step) use |= scene[rows[kind] + kWordSize * i + 1];
  }
  // Byte 1 carries groups 9-12 in its low nibble, so the mask has the same layout as the one
  // NibbleUse returns for outputs.
  return use & kNibble;
}

uint8_t OutputMuteUse(SimImage scene) {
  return NibbleUse(scene, SC_MIX_MUTE_ASSIGN, kMixBytes) | NibbleUse(scene, SC_MATRIX_MUTE_ASSIGN, kMatrixBytes) |
         NibbleUse(scene, SC_STEREO_MUTE_ASSIGN, 1);
}

// Groups count from 0 here: group 9 of the console is 8 and tests bit 0 of the mask. Groups 0-7
// belong to the inputs alone and are not refused.
bool SharedGroupTaken(int group, uint8_t use) {
  return group >= kFirstSharedGroup && ((use >> (group - kFirstSharedGroup)) & 1);
}

bool InputAssigned(SimImage scene, int channel, int dca) {
  const int kind = ChannelKindOfIndex(channel);
  const int index = ChannelIndexInKind(channel);
  return SceneBit(scene, kInputDcaRow[kind] + kWordSize * index + dca / 8, dca % 8);
}

// An even MIX uses the low nibble and an odd one the high nibble. MIX 3 with dca 10 reads byte 1,
// bit 4 + 2 = 6. The first eight DCAs have no MIX bits, hence the early false.
bool MixAssigned(SimImage scene, int mix, int dca) {
  if (dca < kFirstSharedGroup) return false;
  return SceneBit(scene, SC_MIX_DCA_ASSIGN + mix / 2, 4 * (mix & 1) + dca - kFirstSharedGroup);
}

bool InputLinked(SimImage scene, int channel) {
  return VirtualCmuIsLinkedInputPair(ChannelKindOfIndex(channel), ChannelIndexInKind(channel), scene);
}

uint8_t* List(SimImage scene, int dca) { return scene.data() + DCA_LISTS_ADDRESS + DCA_LIST_LENGTH * dca; }

// Brings one list in line with the assignment bits while keeping its order: surviving old entries
// come first, then assigned channels that were not listed, in channel order. Places freed by
// dropped entries close up and the rest is filled with 0.
void RebuildOne(SimImage scene, int dca) {
  uint8_t* list = List(scene, dca);
  uint8_t old[DCA_LIST_LENGTH];
  std::memcpy(old, list, DCA_LIST_LENGTH);
  bool kept[kLastEntry + 1] = {};
  uint8_t out[DCA_LIST_LENGTH] = {};
  int count = 0;
  bool hadMix = false;
  // An entry is marked as kept even when the list is full, so later passes skip it without a
  // second check. The mark also stops a pair from being listed twice when both of its channels
  // stood in the old list.
  auto keep = [&](int entry) {
    if (count < DCA_LIST_LENGTH && !kept[entry]) out[count++] = static_cast<uint8_t>(entry);
    kept[entry] = true;
  };
  for (uint8_t entry : old) {
    // The range test must stand before the kept[] lookup, since a list byte can be as high as 255
    // and the array ends at 160.
    if (entry == 0 || entry > kLastEntry || kept[entry]) continue;
    const int channel = entry - 1;
    if (entry >= kFirstMixEntry) {
      // Set before the assignment test, so a MIX entry that is about to be dropped still counts
      // and decides which of the two scans below run.
      hadMix = true;
      const int mix = channel - kMixChannelBase;
      if (!MixAssigned(scene, mix, dca)) continue;
      if (VirtualCmuIsPaired(KIND_MIX, mix, scene)) {
        // Both channels of a pair are listed, lower one first, whichever was found: entry 118 is
        // channel 117, which gives 116 + 1 = 117 and 116 + 2 = 118.
        keep(((entry - 1) & ~1) + 1);
        keep(((entry - 1) & ~1) + 2);
      } else {
        keep(entry);
      }
      continue;
    }
    if (!InputAssigned(scene, channel, dca)) continue;
    if (InputLinked(scene, channel)) {
      keep((channel & ~1) + 1);
      keep((channel & ~1) + 2);
    } else {
      keep(entry);
    }
  }
  bool anyInput = false;
  for (int c = 0; c < kMixChannelBase; ++c) anyInput |= InputAssigned(scene, c, dca);
  // A list that held a MIX takes no further inputs from the scan; the inputs it already listed
  // were handled above.
  if (!hadMix) {
    for (int c = 0; c < kMixChannelBase && count < DCA_LIST_LENGTH; ++c) {
      if (InputAssigned(scene, c, dca)) keep(c + 1);
    }
  }
  // MIXes are added if no input uses this DCA or the old list already held a MIX. For the first
  // eight DCAs MixAssigned is false anyway.
  if (dca >= kFirstSharedGroup && (!anyInput || hadMix)) {
    for (int mix = 0; mix < MIX_COUNT && count < DCA_LIST_LENGTH; ++mix) {
      if (MixAssigned(scene, mix, dca)) keep(kFirstMixEntry + mix);
    }
  }
  std::memcpy(list, out, DCA_LIST_LENGTH);
}

void AnswerGroupMessage(VirtualCmu& cmu, uint8_t* message, SimImage scene) { VirtualCmuSendToPc(cmu, message, scene); }

// A one-code write to an output nibble row also covers a paired output's nibble.
void AddOutputPartnerCode(uint8_t* message, const BitWriteCode& code) {
  // The partner is the other nibble of the same byte, so its bit lies 4 away: bit 1 pairs with 5,
  // bit 6 with 2. The message buffer needs room for a second code.
  const int partnerBit = code.bit >= 4 ? code.bit - 4 : code.bit + 4;
  message[LINK_OFS_COUNT] += 1;
  LinkData(message)[1] = MakeBitWriteCode(code.value, code.offset, partnerBit);
}

// A one-code write to an input's group word: the group and channel it names.
struct GroupBit {
  BitWriteCode code;
  int index;   // input index within its kind, or output
  int group;
};

bool DecodeInputGroupBit(const uint8_t* message, uint16_t row, int kind, GroupBit* out) {
  if (LinkDataLength(message) != 1) return false;
  const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
  // The offset counts bytes from the row start. With row 10072, address 10074, code offset 1 and
  // bit 2 it is 3, which gives index 1 and group 2 + 8 = 10, the console's group 11.
  const int offset = LinkAddress(message) + code.offset - row;
  *out = {code, offset / kWordSize, code.bit + 8 * (offset % kWordSize)};
  return out->index < InputBlockChannels(kind);
}

// Applies and answers an input's group bit, and the partner's when the pair is linked.
bool AnswerInputGroupBit(VirtualCmu& cmu, uint8_t* message, SimImage scene, int kind, int index) {
  AnswerGroupMessage(cmu, message, scene);
  const bool linked = VirtualCmuIsLinkedInputPair(kind, index, scene);
  // The partner's word lies one word further on or back, so the copy is shifted by 2 or -2 bytes.
  if (linked) AnswerShiftedCopy(cmu, message, scene, kWordSize * (PartnerOf(index) - index));
  return linked;
}

// Output rows: one code names an output and its group; two codes already cover a pair and
// are taken as they come. Either is refused (0) when a code names a group 9-12 that the
// inputs use, as is any other length; else the number of codes, with the first decoded.
int DecodeOutputGroupBits(const uint8_t* message, uint16_t row, uint8_t inputUse, GroupBit* first) {
  const int codes = LinkDataLength(message);
  if (codes != 1 && codes != 2) return 0;
  // Running backwards leaves the first code in *first. After a refusal *first may hold the second
  // code, so callers use it only when the result is not 0.
  for (int i = codes - 1; i >= 0; --i) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[i]);
    // Two outputs share a byte: byte 3 of the row with bit 6 is output 2 * 3 + 1 = 7 and group 8 +
    // 2 = 10.
    const GroupBit g{code, kWordSize * (LinkAddress(message) + code.offset - row) + code.bit / 4,
                     kFirstSharedGroup + code.bit % 4};
    if (SharedGroupTaken(g.group, inputUse)) return 0;
    *first = g;
  }
  return codes;
}

void VirtualCmuOnInputDcaBits(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t row, int kind) {
  GroupBit g;
  if (!DecodeInputGroupBit(message, row, kind, &g) || SharedGroupTaken(g.group, VirtualCmuOutputDcaUse(scene))) return;
  const BitWriteCode code = g.code;
  const int index = g.index, dca = g.group;
  // The bits of both partners must be in the scene before the list is rebuilt. If the partner's
  // bit were still set after a clear, RebuildOne would keep the whole pair.
  const bool linked = AnswerInputGroupBit(cmu, message, scene, kind, index);
  if (code.value) {
    VirtualCmuPutDcaMember(scene, GlobalInputChannel(kind, index), dca, linked);
  } else {
    VirtualCmuRebuildDcaMembers(scene, dca);
  }
  VirtualCmuSendDcaMembers(cmu, scene, dca);
}

void VirtualCmuOnOutputDcaBits(VirtualCmu& cmu, uint8_t* message, SimImage scene) {
  GroupBit g;
  const int codes = DecodeOutputGroupBits(message, SC_MIX_DCA_ASSIGN, VirtualCmuInputDcaUse(scene), &g);
  if (codes == 2) AnswerGroupMessage(cmu, message, scene);
  if (codes != 1) return;
  const BitWriteCode code = g.code;
  const int mix = g.index, dca = g.group;
  if (mix >= MIX_COUNT) return;
  const bool paired = VirtualCmuIsPaired(KIND_MIX, mix, scene);
  // The partner's code is added before the answer so that one message changes both nibbles; a
  // rebuild after a clear then finds neither MIX assigned.
  if (paired) AddOutputPartnerCode(message, code);
  AnswerGroupMessage(cmu, message, scene);
  if (code.value) {
    VirtualCmuPutDcaMember(scene, kMixChannelBase + mix, dca, paired);
  } else {
    VirtualCmuRebuildDcaMembers(scene, dca);
  }
  VirtualCmuSendDcaMembers(cmu, scene, dca);
}

void ClearTakenHighBits(uint8_t* message, int words, uint8_t use) {
  // Only byte 1 of each word is touched, since groups 1-8 are not shared. With use 0x2 the mask is
  // 0xFD and group 10 is removed, while the other groups stay.
  for (int w = 0; w < words; ++w) LinkData(message)[kWordSize * w + 1] &= static_cast<uint8_t>(~use);
}

void VirtualCmuOnInputDcaBytes(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t row) {
  const int length = LinkDataLength(message);
  // One or two channel words. They can touch several groups at once, so all lists are rebuilt.
  if (length == 2 || length == 4) {
    ClearTakenHighBits(message, length / kWordSize, VirtualCmuOutputDcaUse(scene));
    AnswerGroupMessage(cmu, message, scene);
    VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
  } else if (length == kChBlockBytes) {
    AnswerGroupMessage(cmu, message, scene);
  } else if (length == kStInBlockBytes) {
    AnswerGroupMessage(cmu, message, scene);
    // The lists are rebuilt and sent once, with the last input row, rather than after each block.
    // The earlier blocks must therefore have arrived by then.
    if (row == kLastInputDcaRow) {
      VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
      VirtualCmuSendDcaMembers(cmu, scene, DCA_ALL_LISTS);
    }
  }
}

void VirtualCmuOnOutputDcaBytes(VirtualCmu& cmu, uint8_t* message, SimImage scene) {
  const int length = LinkDataLength(message);
  if (length == 1) {
    const uint8_t use = VirtualCmuInputDcaUse(scene);
    // One byte covers two MIXes, so the mask is doubled to both nibbles: use 0x2 becomes 0x22.
    LinkData(message)[0] &= static_cast<uint8_t>(~(use | use << 4));
    AnswerGroupMessage(cmu, message, scene);
    VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
  } else if (length == kMixBytes) {
    AnswerGroupMessage(cmu, message, scene);
    VirtualCmuRebuildDcaMembers(scene, DCA_ALL_LISTS);
    VirtualCmuSendDcaMembers(cmu, scene, DCA_ALL_LISTS);
  }
}

void VirtualCmuOnInputMuteBits(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t row, int kind) {
  GroupBit g;
  if (!DecodeInputGroupBit(message, row, kind, &g) || SharedGroupTaken(g.group, OutputMuteUse(scene))) return;
  AnswerInputGroupBit(cmu, message, scene, kind, g.index);
}

void VirtualCmuOnOutputMuteBits(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t row) {
  GroupBit g;
  const int codes = DecodeOutputGroupBits(message, row, InputGroupUse(scene, kInputMuteRow), &g);
  if (codes == 2) AnswerGroupMessage(cmu, message, scene);
  if (codes != 1) return;
  const BitWriteCode code = g.code;
  const int output = g.index;
  // Only MIX and MATRIX outputs can be paired here. The stereo row falls through with its single
  // code.
  const bool paired = (row == SC_MIX_MUTE_ASSIGN && output < MIX_COUNT && VirtualCmuIsPaired(KIND_MIX, output, scene)) ||
                      (row == SC_MATRIX_MUTE_ASSIGN && VirtualCmuIsPaired(KIND_MATRIX, output, scene));
  if (paired) AddOutputPartnerCode(message, code);
  AnswerGroupMessage(cmu, message, scene);
}

}  // namespace

uint8_t VirtualCmuOutputDcaUse(SimImage scene) { return NibbleUse(scene, SC_MIX_DCA_ASSIGN, kMixBytes); }

uint8_t VirtualCmuInputDcaUse(SimImage scene) { return InputGroupUse(scene, kInputDcaRow); }

// Puts a member, or a pair with the lower channel first, at the head of the list. The scene's
// assignment bits are not consulted, so the caller must have set them. Channel 8 put into {5, 9,
// 3} gives {9, 5, 3}.
void VirtualCmuPutDcaMember(SimImage scene, int channel, int dca, bool pair) {
  if (channel < 0 || channel >= kLastEntry || dca < 0 || dca >= DCA_LIST_COUNT) return;
  uint8_t* list = List(scene, dca);
  const int x = pair ? (channel & ~1) + 1 : channel + 1;
  const int width = pair ? 2 : 1;
  uint8_t out[DCA_LIST_LENGTH] = {};
  int count = 0;
  out[count++] = static_cast<uint8_t>(x);
  if (pair) out[count++] = static_cast<uint8_t>(x + 1);
  for (int i = 0; i < DCA_LIST_LENGTH && count < DCA_LIST_LENGTH; ++i) {
    const int entry = list[i];
    // The old places of the new members are skipped, so nobody is listed twice. In a full list the
    // oldest entries fall off the end.
    if (entry == 0 || (entry >= x && entry < x + width)) continue;
    out[count++] = static_cast<uint8_t>(entry);
  }
  std::memcpy(list, out, DCA_LIST_LENGTH);
}

void VirtualCmuRebuildDcaMembers(SimImage scene, int dca) {
  if (dca == DCA_ALL_LISTS) {
    for (int d = 0; d < DCA_LIST_COUNT; ++d) RebuildOne(scene, d);
  } else if (dca >= 0 && dca < DCA_LIST_COUNT) {
    RebuildOne(scene, dca);
  }
}

void VirtualCmuSendDcaMembers(VirtualCmu& cmu, SimImage scene, int dca) {
  const bool all = dca >= DCA_LIST_COUNT;
  // List 2 starts at 2500 + 12 * 2 = 2524 and is 12 bytes long; all lists go out as 144 bytes from
  // 2500. A negative dca is not caught here.
  AnswerImageBytes(cmu, scene, static_cast<uint16_t>(DCA_LISTS_ADDRESS + (all ? 0 : DCA_LIST_LENGTH * dca)),
                   all ? DCA_LIST_COUNT * DCA_LIST_LENGTH : DCA_LIST_LENGTH, true);
}

void VirtualCmuOnDcaAssign(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  // Must be read before the message is applied, because VirtualCmuFixCuesForMixChange at the end
  // needs the earlier use. Both steps hang on the same mode test and stay together.
  if (cmu.gbPreviewMode == 0) cmu.gbOutputDcaUse = VirtualCmuOutputDcaUse(scene);
  const bool bits = LinkOperation(message) == LINK_OP_BIT;
  if (rowStart == SC_MIX_DCA_ASSIGN) {
    if (bits) {
      VirtualCmuOnOutputDcaBits(cmu, message, scene);
    } else {
      VirtualCmuOnOutputDcaBytes(cmu, message, scene);
    }
  } else {
    const int kind = InputKindOf(rowStart, kInputDcaRow);
    if (kind == KIND_NONE) return;
    if (bits) {
      VirtualCmuOnInputDcaBits(cmu, message, scene, rowStart, kind);
    } else {
      VirtualCmuOnInputDcaBytes(cmu, message, scene, rowStart);
    }
  }
  if (cmu.gbPreviewMode == 0) VirtualCmuFixCuesForMixChange(cmu, scene);
}

void VirtualCmuOnMuteGroupAssign(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const bool bits = LinkOperation(message) == LINK_OP_BIT;
  const bool output = rowStart == SC_MIX_MUTE_ASSIGN || rowStart == SC_MATRIX_MUTE_ASSIGN || rowStart == SC_STEREO_MUTE_ASSIGN;
  if (output) {
    if (bits) {
      VirtualCmuOnOutputMuteBits(cmu, message, scene, rowStart);
      return;
    }
    // A single byte loses the groups the inputs use; longer output blocks pass as they come.
    if (LinkDataLength(message) == 1) {
      const uint8_t use = InputGroupUse(scene, kInputMuteRow);
      LinkData(message)[0] &= static_cast<uint8_t>(~(use | use << 4));
    }
    AnswerGroupMessage(cmu, message, scene);
    return;
  }
  const int kind = InputKindOf(rowStart, kInputMuteRow);
  if (kind == KIND_NONE) return;
  if (bits) {
    VirtualCmuOnInputMuteBits(cmu, message, scene, rowStart, kind);
    return;
  }
  const int length = LinkDataLength(message);
  if (length == 2 || length == 4) {
    // Writes of one or two words are masked, whole blocks pass unmasked, and any other length is
    // dropped without an answer.
    ClearTakenHighBits(message, length / kWordSize, OutputMuteUse(scene));
  } else if (length != kChBlockBytes && length != kStInBlockBytes) {
    return;
  }
  AnswerGroupMessage(cmu, message, scene);
}
