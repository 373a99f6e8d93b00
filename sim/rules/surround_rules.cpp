// Surround mode, surround panning and LCR as the console applies them: a mode change
// rebuilds the sends of every input to MIX 17-24 and names the surround buses; a position or
// divergence change recomputes the channel's surround sends; a linked pair's partner
// follows the position by its link pattern.
#include <algorithm>
#include <cstring>

#include "sim/answers.h"
#include "sim/channel_ops/channel_operations.h"
#include "sim/events/event_entry.h"
#include "sim/handler_support.h"
#include "sim/reply_table.h"
#include "sim/rules/block_list_sender.h"
#include "sim/rules/send_matrix.h"
#include "sim/rules/surround.h"
#include "sim/scene_handlers.h"
#include "sim/simulation_services.h"

namespace {

constexpr int kRecordSize = 4;
// Bytes 0 and 1 are the front and rear divergence; the handlers here pass the remaining four on
// untouched.
constexpr int kDivergenceSize = 6;
constexpr int kRecordCsr = 2;
constexpr int kRecordFlags = 3;
constexpr int kFlagSurroundLink = 0;
constexpr int kFlagLcr = 1;
// The flags byte holds the link bit, the LCR bit and, in its top three bits, the link pattern 0-7.
constexpr int kPatternShift = 5;
constexpr int kSurroundSendOffset = 16;   // MIX 17 in a channel's 48 send levels
// MIX 24 is left out of the answer: in modes 3 and 4 it is the LFE bus, whose level the panning
// does not change.
constexpr int kSurroundAnswerBytes = 7;   // MIX 17-23
constexpr int kSendBitsOffset = 2;        // MIX 17-24 in a channel's 6 send-on or PRE/POST bytes
constexpr int kSendBitsPerChannel = SEND_BITS_PER_CHANNEL;
constexpr uint8_t kAllOn = 0xFF;
constexpr uint16_t kMixPairFlagsSurround = 9777;
constexpr uint16_t kMixBusModeSurround = 2209;
constexpr int kSurroundMixPairs = 4;
constexpr int kBlockKindSurround = 11;
constexpr uint8_t kBulkReplySurround = 11;
constexpr int kRefreshSceneAndNames = 5;
constexpr uint16_t kShortNames = 724, kLongNames = 2048;
constexpr int kShortNameLength = 4, kLongNameLength = 8;
constexpr uint8_t kLowNibble = 0x0F;

// Per input kind: the surround record, divergence record and divergence LINK rows.
constexpr uint16_t kSurroundRow[INPUT_BLOCK_KINDS] = {4188, 5676, 7660, 9148, 6260, 9732};
constexpr uint16_t kDivergenceRow[INPUT_BLOCK_KINDS] = {688, 1032, 1576, 1920, 1254, 2142};
constexpr uint16_t kDivergenceLinkRow[INPUT_BLOCK_KINDS] = {832, 1176, 1720, 2064, 1304, 2192};

// The long names of the surround buses, per mode and slot (blank where there is none).
const char* BusName(int mode, int slot) {
  static const char* const kNames[SURROUND_MODES][SURROUND_SLOTS] = {
      {}, {},
      {" L", " R", " C", " S"},
      {" L", " R", " C", nullptr, " Ls", " Rs", nullptr, nullptr, "LFE"},
      {" L", " R", " C", " Bs", " Ls", " Rs", nullptr, nullptr, "LFE"},
  };
  // A slot without a name gives an empty string, so the caller can take its length without a null
  // check. Mode and slot are not checked here and must be inside the table.
  return kNames[mode][slot] ? kNames[mode][slot] : "";
}

int SurroundMode(SimImage scene) { return scene[SC_SURROUND_MODE]; }

// The kind picks the row in the address tables; the index counts channels within that kind, from
// 0.
struct InputRef {
  int kind;
  int index;
};

uint16_t SendLevelAddress(InputRef c) {
  return static_cast<uint16_t>(kInputSendLevelRow[c.kind] + SEND_LEVELS_PER_CHANNEL * c.index);
}
uint16_t RecordAddress(InputRef c) { return static_cast<uint16_t>(kSurroundRow[c.kind] + kRecordSize * c.index); }
uint16_t DivergenceAddress(InputRef c) {
  return static_cast<uint16_t>(kDivergenceRow[c.kind] + kDivergenceSize * c.index);
}
// The link bits are packed eight channels to a byte: channel 10 of kind 0 is bit 2 of address 833.
bool DivergenceLinked(SimImage scene, InputRef c) {
  return SceneBit(scene, kDivergenceLinkRow[c.kind] + c.index / 8, c.index & 7);
}

// The channel's eight surround sends computed into the image.
void ComputeSurroundSends(SimImage scene, InputRef c) {
  const int mode = SurroundMode(scene);
  // The mode comes from the image, so a value outside the tables leaves the sends as they are.
  // Modes 0 and 1 have no buses and set all eight sends to 0.
  if (mode >= SURROUND_MODES) return;
  const uint16_t record = RecordAddress(c);
  const uint16_t divergence = DivergenceAddress(c);
  // Position bytes are signed: 0xC1 means -63, and read unsigned it would be 193 and end up
  // clamped to the opposite side. At x -63, y 63 with front divergence 0, modes 2 to 4 give MIX 17
  // level 109 and the other computed buses 0.
  VirtualCmuSurroundSendLevels(static_cast<int8_t>(scene[record]), static_cast<int8_t>(scene[record + 1]),
                               scene[divergence], scene[divergence + 1], mode,
                               scene.data() + SendLevelAddress(c) + kSurroundSendOffset);
}

// While a surround mode is on: recompute and answer the channel's sends to MIX 17-23.
void AnswerSurroundSends(VirtualCmu& cmu, SimImage scene, InputRef c) {
  if (SurroundMode(scene) == 0) return;
  ComputeSurroundSends(scene, c);
  AnswerImageBytes(cmu, scene, static_cast<uint16_t>(SendLevelAddress(c) + kSurroundSendOffset),
                   kSurroundAnswerBytes, true);
}

// The link flag and pattern of a pair count only in the even member's record, so a question about
// either member is turned to the even one.
bool SurroundLinked(SimImage scene, InputRef c) {
  const InputRef even{c.kind, c.index & ~1};
  return SceneBit(scene, RecordAddress(even) + kRecordFlags, kFlagSurroundLink);
}

struct Position {
  int x, y;
};
// Patterns 1 to 5 undo themselves when applied twice. Patterns 6 and 7 are quarter turns that undo
// each other: 6 takes (10, 20) to (-20, 10), and 7 takes that back. Pattern 0 copies the position.
Position VirtualCmuMirrorPosition(int pattern, Position p) {
  switch (pattern) {
    case 1: return {p.x, -p.y};
    case 2: return {-p.x, p.y};
    case 3: return {p.y, p.x};
    case 4: return {-p.y, -p.x};
    case 5: return {-p.x, -p.y};
    case 6: return {-p.y, p.x};
    case 7: return {p.y, -p.x};
    default: return p;
  }
}

// Copies the position of c, turned by the pair's pattern, to its partner and recomputes the
// partner's sends. It does not call itself for the partner, so an update cannot bounce between the
// two.
void VirtualCmuLinkSurroundPosition(VirtualCmu& cmu, SimImage scene, InputRef c) {
  const InputRef even{c.kind, c.index & ~1};
  int pattern = scene[RecordAddress(even) + kRecordFlags] >> kPatternShift;
  // The stored pattern describes the way from the odd member to the even one. Going the other way
  // needs the opposite quarter turn, so 6 and 7 change places; without this a move there and back
  // would not return to the start.
  if (!IsOddMember(c.index) && pattern >= 6) pattern ^= 1;
  const uint16_t from = RecordAddress(c);
  const Position p = VirtualCmuMirrorPosition(pattern, {static_cast<int8_t>(scene[from]), static_cast<int8_t>(scene[from + 1])});
  const InputRef partner{c.kind, PartnerOf(c.index)};
  const uint16_t to = RecordAddress(partner);
  // Negating a stored -128 gives 128, which does not fit a signed byte, so the result is limited
  // before it is stored.
  scene[to] = static_cast<uint8_t>(std::clamp(p.x, -63, 63));
  scene[to + 1] = static_cast<uint8_t>(std::clamp(p.y, -63, 63));
  AnswerImageBytes(cmu, scene, to, 2, true);
  AnswerSurroundSends(cmu, scene, partner);
}

template <class F>
void ForEachInput(F f) {
  ForEachInputChannel([&f](int kind, int index) { f(InputRef{kind, index}); });
}

// Prepares MIX 17-24 for use as separate buses: pairs are released, their bus mode bits cleared,
// and the inputs' sends to them switched on with PRE/POST bits 0. The levels are left to the
// caller, which computes them for the new mode.
void SurroundOn(VirtualCmu& cmu, const uint8_t* message, SimImage scene) {
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  for (int pair = 0; pair < kSurroundMixPairs; ++pair) {
    const int mix = SURROUND_FIRST_MIX + 2 * pair;
    if (!VirtualCmuIsPaired(KIND_MIX, mix, scene)) continue;
    SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_BIT, cmu.gbMsgDestination, 0, kMixPairFlagsSurround);
    LinkData(m)[0] = MakeBitWriteCode(0, 0, pair);
    VirtualCmuSendToPc(cmu, m, scene);
    VirtualCmuPairRelease(cmu, 0x80 + mix);
  }
  SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, kMixBusModeSurround);
  // The write covers the whole byte, so the upper four bits are taken from the image to keep them.
  LinkData(m)[0] = static_cast<uint8_t>(scene[kMixBusModeSurround] & ~kLowNibble);
  VirtualCmuSendToPc(cmu, m, scene);
  ForEachInput([&](InputRef c) {
    scene[kInputSendOnRow[c.kind] + kSendBitsPerChannel * c.index + kSendBitsOffset] = kAllOn;
    scene[kInputPrePostRow[c.kind] + kSendBitsPerChannel * c.index + kSendBitsOffset] = 0;
  });
  // The loop above wrote straight into the image, so the PC learns of the new bits only through
  // this answer.
  VirtualCmuAnswerSendBlocks(cmu, message, scene, true, true, false);
}

// In surround the two members of a linked input pair can hold different sends. On leaving, the
// even member's switches and levels for MIX 17-24 are copied over the odd member's, so the pair
// agrees again.
void SurroundOff(VirtualCmu& cmu, const uint8_t* message, SimImage scene) {
  ForEachInput([&](InputRef c) {
    // Taking the even members alone handles a pair once and fixes the direction of the copy.
    if (IsOddMember(c.index) || !VirtualCmuIsLinkedInputPair(c.kind, c.index, scene)) return;
    const int on = kInputSendOnRow[c.kind] + kSendBitsPerChannel * c.index + kSendBitsOffset;
    scene[on + kSendBitsPerChannel] = scene[on];
    const int levels = SendLevelAddress(c) + kSurroundSendOffset;
    std::memcpy(scene.data() + levels + SEND_LEVELS_PER_CHANNEL, scene.data() + levels, SURROUND_SENDS);
  });
  VirtualCmuAnswerSendBlocks(cmu, message, scene, true, false, true);
}

// The set is recognised by comparing data pointers, so the scene must be the engine's own image
// and not a copy. Anything other than set B's scene gives set A's names.
SimImage NameImageOfScene(VirtualCmu& cmu, SimImage scene) {
  VirtualCmuImage& images = cmu.engines[cmu.gbCmuEngine];
  return scene.data() == images.setB.Scene().data() ? images.setB.Name() : images.setA.Name();
}

void NameSurroundBuses(VirtualCmu& cmu, SimImage scene, int mode) {
  const SimImage name = NameImageOfScene(cmu, scene);
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  for (int k = 0; k < SURROUND_SENDS; ++k) {
    char text[kLongNameLength];
    // Names are padded with spaces and carry no terminator. A MIX that the mode does not use gets
    // a blank name.
    std::memset(text, ' ', sizeof text);
    for (int slot = 0; slot < SURROUND_SLOTS; ++slot) {
      // The table counts MIXes from 1 and k from 0: in mode 3, slot 8 holds 24 and matches at k =
      // 7, giving LFE. Empty slots hold 0 and match no k.
      if (SurroundBusTable[mode][slot] != SURROUND_FIRST_MIX + 1 + k) continue;
      const char* bus = BusName(mode, slot);
      std::memcpy(text, bus, std::strlen(bus));
    }
    SetLinkHeader(m, kShortNameLength, AREA_NAME | LINK_OP_DATA, cmu.gbMsgDestination, 0,
                  static_cast<uint16_t>(kShortNames + kShortNameLength * k));
    // The longest bus name has three characters, so the first four bytes of the text hold it
    // whole.
    std::memcpy(LinkData(m), text, kShortNameLength);
    VirtualCmuSendToPc(cmu, m, name);
    SetLinkHeader(m, kLongNameLength, AREA_NAME | LINK_OP_DATA, cmu.gbMsgDestination, 0,
                  static_cast<uint16_t>(kLongNames + kLongNameLength * k));
    std::memcpy(LinkData(m), text, kLongNameLength);
    VirtualCmuSendToPc(cmu, m, name);
  }
}

// The caller must have checked that the requested mode is below SURROUND_MODES, since it indexes
// the bus table. A change between two nonzero modes skips both the on and off steps and only
// recomputes the sends.
void VirtualCmuApplySurroundMode(VirtualCmu& cmu, uint8_t* message, SimImage scene) {
  const int from = SurroundMode(scene);
  const int to = LinkData(message)[0];
  if (from == 0 && to != 0) SurroundOn(cmu, message, scene);
  if (from != 0 && to == 0) SurroundOff(cmu, message, scene);
  if (to != 0) {
    // The new mode decides the buses the sends are computed for.
    scene[SC_SURROUND_MODE] = static_cast<uint8_t>(to);
    ForEachInput([&](InputRef c) { ComputeSurroundSends(scene, c); });
    // The old mode is put back because the request itself, sent last, is what carries the change.
    scene[SC_SURROUND_MODE] = static_cast<uint8_t>(from);
  }
  uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
  SetLinkHeader(m, SURROUND_SLOTS, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, SC_SURROUND_BUS);
  std::memcpy(LinkData(m), SurroundBusTable[to], SURROUND_SLOTS);
  VirtualCmuSendToPc(cmu, m, scene);
  // Modes 0 and 1 have no buses, so the names stay as they were.
  if (to >= 2) NameSurroundBuses(cmu, scene, to);
  VirtualCmuSendToPc(cmu, message, scene);
}

void SendSurroundReply(VirtualCmu& cmu) {
  VirtualCmuBuildReply(cmu, CMU_REPLY_CHANNEL_BLOCK, LINK_ID_CMU_ONLINE, &cmu.gbBulkReply);
}

// Passed as the callback of the block dialogue, so that the reply follows the blocks.
void AfterSurroundBlocks(VirtualCmu& cmu) {
  VirtualCmuSendBlockKind(cmu, kBlockKindSurround);
  SendSurroundReply(cmu);
}

// The division drops the offset inside the record: address 4207 in the row at 4188 is 19 / 4,
// channel 4, and the remainder 3 is the field.
InputRef InputOfRow(uint16_t rowStart, uint16_t address, int stride) {
  return {VirtualCmuKindOfRangeStart(rowStart), (address - rowStart) / stride};
}

// The shift is one record up or down, depending on which member was written. What counts here is
// the input pair link, not the surround link flag.
void LcrOnInput(VirtualCmu& cmu, uint8_t* message, SimImage scene, InputRef c) {
  VirtualCmuSendToPc(cmu, message, scene);
  if (VirtualCmuIsLinkedInputPair(c.kind, c.index, scene)) {
    AnswerShiftedCopy(cmu, message, scene, (PartnerOf(c.index) - c.index) * kRecordSize);
  }
}

void CsrOnInput(VirtualCmu& cmu, uint8_t* message, SimImage scene, InputRef c) {
  if (LinkDataLength(message) != 1) return;
  VirtualCmuSendToPc(cmu, message, scene);
  if (VirtualCmuIsLinkedInputPair(c.kind, c.index, scene)) {
    AnswerShiftedCopy(cmu, message, scene, (PartnerOf(c.index) - c.index) * kRecordSize);
  }
}

}  // namespace

void VirtualCmuOnSurroundMode(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t) {
  if (LinkOperation(message) != LINK_OP_DATA || LinkDataLength(message) != 1) return;
  cmu.gbBulkReply = kBulkReplySurround;
  const uint8_t mode = LinkData(message)[0];
  if (mode >= SURROUND_MODES || mode == SurroundMode(scene)) return;
  // Must be set before the change is applied, because the messages built there take their
  // destination from it.
  cmu.gbMsgDestination = LinkDestId(message);
  const uint16_t answerMode = cmu.gwAnswerMode;
  // Silence covers only the rebuild. The saved value is restored instead of clearing the bit, so a
  // bit set earlier survives; the block list below goes out in the caller's own mode.
  cmu.gwAnswerMode |= ANSWER_MODE_SILENT;
  VirtualCmuApplySurroundMode(cmu, message, scene);
  cmu.gwAnswerMode = answerMode;
  VirtualCmuSendBlockList(cmu, kRefreshSceneAndNames);
  // Both paths end in the same reply; with a block dialogue it waits until the callback has sent
  // the blocks.
  if (VirtualCmuUsesBlockDialogue(cmu)) {
    VirtualCmuRequestBlockKind(cmu, kBlockKindSurround, &AfterSurroundBlocks);
  } else {
    SendSurroundReply(cmu);
  }
}

// Sorts a write by the record field it starts at. A position change recomputes the channel and
// then its linked partner, while a change of the link or pattern realigns the pair from its even
// member.
void VirtualCmuOnSurroundRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const int length = LinkDataLength(message);
  const InputRef c = InputOfRow(rowStart, LinkAddress(message), kRecordSize);
  // Writes of three bytes or more, and rows that are not inputs, are passed on without recomputing
  // sends or following links.
  if (length >= 3 || !IsInputKind(c.kind)) {
    VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  if (length < 1) return;
  const int field = (LinkAddress(message) - rowStart) % kRecordSize;
  const bool bitWrite = LinkOperation(message) == LINK_OP_BIT;
  if (field == kRecordCsr && !bitWrite) {
    CsrOnInput(cmu, message, scene, c);
    return;
  }
  if (field == kRecordFlags && bitWrite) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
    if (code.offset == 0 && code.bit == kFlagLcr && length == 1) {
      LcrOnInput(cmu, message, scene, c);
      return;
    }
    VirtualCmuSendToPc(cmu, message, scene);
    if (code.offset == 0 && code.bit == kFlagSurroundLink && code.value == 1) {
      // Switching the link on moves the odd member to match the even one, whichever member's
      // record was written.
      VirtualCmuLinkSurroundPosition(cmu, scene, {c.kind, c.index & ~1});
    }
    return;
  }
  VirtualCmuSendToPc(cmu, message, scene);
  if (field == kRecordFlags) {
    // A data write to the flags byte can change the pattern, so a pair that is linked is
    // realigned.
    if (SurroundLinked(scene, c)) VirtualCmuLinkSurroundPosition(cmu, scene, {c.kind, c.index & ~1});
    return;
  }
  // Bit writes to the CSR byte end here, as they do not affect the position.
  if (field > 1) return;
  AnswerSurroundSends(cmu, scene, c);
  // The partner follows from the member just moved, which may be the odd one.
  if (SurroundLinked(scene, c)) VirtualCmuLinkSurroundPosition(cmu, scene, c);
}

void VirtualCmuOnDivergenceRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const InputRef c = InputOfRow(rowStart, LinkAddress(message), kDivergenceSize);
  const int field = (LinkAddress(message) - rowStart) % kDivergenceSize;
  const bool frontOrRear = field <= 1 && LinkDataLength(message) == 1 && LinkOperation(message) == LINK_OP_DATA;
  if (!frontOrRear || !IsInputKind(c.kind)) {
    VirtualCmuSendToPc(cmu, message, scene);
    return;
  }
  // With the link on, a write to either value becomes a two-byte write from the front value on.
  // Writing 50 to address 707, the rear value of channel 3 in kind 0, becomes 50, 50 at 706.
  if (DivergenceLinked(scene, c)) {
    VirtualCmuSetPairWrite(message, DivergenceAddress(c), static_cast<uint8_t>(LINK_COUNT_OVERHEAD + 2),
                           LinkData(message)[0], LinkData(message)[0]);
  }
  VirtualCmuSendToPc(cmu, message, scene);
  AnswerSurroundSends(cmu, scene, c);
}

void VirtualCmuOnDivergenceLink(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  if (LinkOperation(message) == LINK_OP_BIT && LinkDataLength(message) == 1 && IsInputKind(kind) &&
      SplitBitWriteCode(LinkData(message)[0]).value == 1) {
    const InputRef c{kind, BitWriteChannel(message, rowStart)};
    if (c.index < InputBlockChannels(kind)) {
      // The request is copied before other messages are built, so that it can go out unchanged
      // after them.
      LinkMessage copy;
      std::memcpy(copy.bytes, message, LinkTotalLength(message));
      const uint16_t divergence = DivergenceAddress(c);
      uint8_t* m = cmu.VirtualCmuSendBuffer.bytes;
      // The front value wins when the link is switched on: front 30 and rear 70 become 30 and 30.
      // Switching the link off changes neither.
      SetLinkHeader(m, 1, AREA_SCENE | LINK_OP_DATA, cmu.gbMsgDestination, 0, static_cast<uint16_t>(divergence + 1));
      LinkData(m)[0] = scene[divergence];
      VirtualCmuSendToPc(cmu, m, scene);
      AnswerSurroundSends(cmu, scene, c);
      VirtualCmuSendToPc(cmu, copy.bytes, scene);
      return;
    }
  }
  VirtualCmuSendToPc(cmu, message, scene);
}

// For a paired MIX a single-bit write is widened to take in the partner's bit, so one message
// switches both. Other writes pass unchanged.
void VirtualCmuOnLcrOn(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (LinkOperation(message) == LINK_OP_BIT && LinkDataLength(message) == 1) {
    const BitWriteCode code = SplitBitWriteCode(LinkData(message)[0]);
    const int mix = BitWriteChannel(message, rowStart);
    if (mix < MIX_COUNT && VirtualCmuIsPaired(KIND_MIX, mix, scene)) {
      VirtualCmuAddPartnerBit(message, code.value, code.offset, code.bit);
    }
  }
  VirtualCmuSendToPc(cmu, message, scene);
}

// This row has one byte per MIX, so the address offset is the MIX number. Anything but a one-byte
// data write is dropped without an answer.
void VirtualCmuOnCsr(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  if (LinkDataLength(message) != 1 || LinkOperation(message) != LINK_OP_DATA) return;
  const int mix = LinkAddress(message) - rowStart;
  if (mix < MIX_COUNT && VirtualCmuIsPaired(KIND_MIX, mix, scene)) VirtualCmuSpreadToPairBytes(message);
  VirtualCmuSendToPc(cmu, message, scene);
}
