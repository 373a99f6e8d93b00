// Processing parameters stored as a byte or a record per channel: a write for a linked pair
// is repeated on the partner's byte or record. The delay keeps a ganged pair moving together
// within its range, the HPF slope copies a changed field inside its byte, and the GAIN ADJ
// selection re-aligns a pair's ATT when automatic adjustment is switched off for it.
#include <algorithm>
#include <initializer_list>

#include "data/maps/scene_map.h"
#include "sim/handler_support.h"
#include "sim/scene_handlers.h"

namespace {

using T = PairTest;

// ---- Record copy -----------------------------------------------------------------------
struct RecordRule {
  // None means that the handler gives no answer for the kind at all; Never means that the write is
  // answered but not repeated on the partner.
  T ch, stIn, mix, matrix, stereo;
  int inputSize;
  int outputSize;
  // The list only refers to its elements. They live as long as the rules below because those are
  // namespace-scope objects initialised in place; a rule copied out of a function's local one
  // would be left with a dangling list.
  std::initializer_list<int> lengths;   // accepted data lengths
  bool foldBitWrites;

  T For(int kind) const {
    if (IsChKind(kind)) return ch;
    if (IsStInKind(kind)) return stIn;
    if (kind == KIND_MIX) return mix;
    if (kind == KIND_MATRIX) return matrix;
    if (kind == KIND_STEREO) return stereo;
    return T::None;
  }
  int SizeFor(int kind) const { return IsInputKind(kind) ? inputSize : outputSize; }
  bool Accepts(int length) const { return std::find(lengths.begin(), lengths.end(), length) != lengths.end(); }
};

constexpr int kInputEqSize = 16;
constexpr int kOutputEqSize = 24;
constexpr int kDynamicsSize = 8;
const RecordRule kEqRecord{T::PairedAndLinked, T::Linked, T::Paired, T::Paired, T::Never, kInputEqSize, kOutputEqSize,
                           {1, kInputEqSize, kOutputEqSize}, true};
const RecordRule kGateRecord{T::PairedAndLinked, T::Linked, T::None, T::None, T::None, kDynamicsSize, kDynamicsSize,
                             {1, kDynamicsSize}, true};
const RecordRule kCompRecord{T::PairedAndLinked, T::Linked, T::Paired, T::Paired, T::Never, kDynamicsSize, kDynamicsSize,
                             {1, kDynamicsSize}, true};

// Sends the write as it came, then the same bytes moved by one record. In an input EQ row, offset
// 37 is byte 5 of channel 37 / 16 = 2, so the copy goes to offset 53, byte 5 of channel 3.
void CopyRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart, const RecordRule& rule) {
  // Folding must come before the length check: three codes would count as length 3 and be refused,
  // while the folded byte has length 1. A single code already has an accepted length, and its copy
  // sets the same bit in the partner's record.
  if (rule.foldBitWrites && LinkOperation(message) == LINK_OP_BIT && LinkDataLength(message) > 1) {
    VirtualCmuFoldBitWrite(message, scene);
  }
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  if (!rule.Accepts(LinkDataLength(message)) || rule.For(kind) == T::None) return;
  const int size = rule.SizeFor(kind);
  const int channel = (LinkAddress(message) - rowStart) / size;
  // Decided before the first answer goes out, so the test sees the image as it was when the write
  // arrived.
  const bool partner = PassesPairTest(rule.For(kind), kind, channel, scene);
  VirtualCmuSendToPc(cmu, message, scene);
  if (partner) AnswerShiftedCopy(cmu, message, scene, IsOddMember(channel) ? -size : size);
}

constexpr int kGeqBandSize = 32;
constexpr int kGeqParamSize = 8;

// For GEQs the pair flag alone decides, as they have no LR-MONO type. With bands of 32 bytes,
// offset 40 belongs to GEQ 1, an odd member, so its copy goes 32 bytes back to offset 8.
void CopyGeqRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart, int size) {
  if (AnswerIfNotOneByte(cmu, message, scene)) return;
  const int geq = (LinkAddress(message) - rowStart) / size;
  const bool partner = VirtualCmuIsGeqPaired(geq, scene);
  VirtualCmuSendToPc(cmu, message, scene);
  if (partner) AnswerShiftedCopy(cmu, message, scene, IsOddMember(geq) ? -size : size);
}

// ---- Adjacent byte copy ----------------------------------------------------------------
struct ByteRule {
  // STEREO has no entry, so a one-byte write in such a row ends without an answer, as for None.
  T ch, stIn, mix, matrix;
  std::initializer_list<int> otherLengths;   // answered unchanged
  // Needs a rule whose MIX and MATRIX tests are None, because the selection bits exist for input
  // channels only.
  bool gainAdjustBlocks;                     // a pair with a member selected for GAIN ADJ is not linked

  T For(int kind) const {
    if (IsChKind(kind)) return ch;
    if (IsStInKind(kind)) return stIn;
    if (kind == KIND_MIX) return mix;
    if (kind == KIND_MATRIX) return matrix;
    return T::None;
  }
};

const ByteRule kHpfFreq{T::PairedAndLinked, T::Linked, T::None, T::None, {2}, false};
const ByteRule kAtt{T::PairedAndLinked, T::Linked, T::None, T::None, {2, 8, 24}, true};
const ByteRule kPointByte{T::PairedAndLinked, T::Linked, T::Paired, T::Paired, {2}, false};

// The partner's byte lies next to the written one, so one answer of two bytes serves both, where
// CopyRecord needs two answers. Channel 5 is answered as bytes 4 and 5 of the row, both holding
// the new value.
void CopyAdjacentByte(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart, const ByteRule& rule) {
  const int length = LinkDataLength(message);
  if (length != 1) {
    if (std::find(rule.otherLengths.begin(), rule.otherLengths.end(), length) != rule.otherLengths.end()) {
      VirtualCmuSendToPc(cmu, message, scene);
    }
    return;
  }
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const T test = rule.For(kind);
  if (test == T::None) return;
  const int channel = LinkAddress(message) - rowStart;
  bool partner = PassesPairTest(test, kind, channel, scene);
  if (partner && rule.gainAdjustBlocks) {
    // The selection bits run across all input blocks, so the index within the block is converted
    // first.
    partner = VirtualCmuIsPairFreeOfGainAdjust(GlobalInputChannel(kind, channel), scene);
  }
  if (partner) VirtualCmuSpreadToPairBytes(message);
  VirtualCmuSendToPc(cmu, message, scene);
}

// ---- HPF slope: four 2-bit fields per byte ---------------------------------------------
constexpr int kSlopeFieldsPerByte = 4;
constexpr int kSlopeFieldBits = 2;
constexpr uint8_t kSlopeFieldMask = 0x03;

int SlopeField(uint8_t byte, int j) { return (byte >> (j * kSlopeFieldBits)) & kSlopeFieldMask; }

// value must already lie in 0 to 3, as it is not masked: a larger one would spill into the next
// field. Field 1 of 0x00 set to 2 gives 0x08.
uint8_t WithSlopeField(uint8_t byte, int j, int value) {
  const int shift = j * kSlopeFieldBits;
  return static_cast<uint8_t>((byte & ~(kSlopeFieldMask << shift)) | (value << shift));
}

// ---- Delay time and DELAY GANG ---------------------------------------------------------
constexpr int kInputDelayMax = 12500;
constexpr int kOutputDelayMax = 50000;
constexpr int kDelayWordSize = 2;
constexpr int kChPerGangGroup = 24;   // two CH blocks share one set of gang bytes
constexpr uint16_t kGangCh1To48 = 450;
constexpr uint16_t kGangCh49To96 = 1338;
constexpr uint16_t kGangStIn1To4 = 1187;
constexpr uint16_t kGangStIn5To8 = 2075;
constexpr uint16_t kGangMix = 2220;
constexpr uint16_t kGangMatrix = 2306;
constexpr uint16_t kGangStereo = 2293;
constexpr int kGangStereoFirstBit = 2;

// One bit serves a pair, and the kinds differ only in where their bits start. Kinds without a gang
// bit, KIND_NONE among them, report false, so their delays are set as written.
bool DelayGangOn(int kind, int channel, SimImage scene) {
  const int pairBit = (channel >> 1) & 7;
  switch (kind) {
    case KIND_CH_1_24:
    case KIND_CH_25_48:
    case KIND_CH_49_72:
    case KIND_CH_73_96: {
      const bool secondOfGroup = kind == KIND_CH_25_48 || kind == KIND_CH_73_96;
      // The second block starts in the middle of a byte: its channel 4 becomes 28, which is byte
      // base + 1, bit 14 & 7 = 6.
      const int c = channel + (secondOfGroup ? kChPerGangGroup : 0);
      const uint16_t base = kind <= KIND_CH_25_48 ? kGangCh1To48 : kGangCh49To96;
      return SceneBit(scene, base + c / 16, (c >> 1) & 7);
    }
    case KIND_ST_IN_1_4:
      return SceneBit(scene, kGangStIn1To4, pairBit);
    case KIND_ST_IN_5_8:
      return SceneBit(scene, kGangStIn5To8, pairBit);
    case KIND_MIX:
      return SceneBit(scene, kGangMix + channel / 16, pairBit);
    case KIND_MATRIX:
      return SceneBit(scene, kGangMatrix + channel / 16, pairBit);
    case KIND_STEREO:
      // The pairs share one byte from bit 2 up: channels 0 and 1 use bit 2, the next two bit 3.
      return SceneBit(scene, kGangStereo, kGangStereoFirstBit + channel / 2);
    default:
      return false;
  }
}

// Words are stored high byte first, in the image as in the message; PutWord writes the same order.
int ReadWord(SimImage scene, size_t address) { return scene[address] << 8 | scene[address + 1]; }

void PutWord(uint8_t* at, int value) {
  at[0] = static_cast<uint8_t>(value >> 8);
  at[1] = static_cast<uint8_t>(value & 0xFF);
}

// ---- GAIN ADJ selection ----------------------------------------------------------------
constexpr uint16_t kGainAdjustRow = 360;
constexpr int kBitsPerByte = 8;
constexpr int kPairsPerGainAdjustByte = 4;

// When a linked pair has neither member selected and its ATT bytes differ, the odd member
// takes the even member's ATT. Returns the even member's ATT address, 0 when nothing changed.
uint16_t VirtualCmuEqualizePairAtt(int channel, SimImage scene) {
  // Callers derive channels from addresses and lengths in the message, which may reach past the
  // last input, so the range is checked before the channel indexes anything.
  if (channel < 0 || channel >= INPUT_CHANNELS) return 0;
  const int kind = ChannelKindOfIndex(channel);
  const int index = ChannelIndexInKind(channel);
  if (!VirtualCmuIsLinkedInputPair(kind, index, scene) || !VirtualCmuIsPairFreeOfGainAdjust(channel, scene)) return 0;
  const auto even = static_cast<uint16_t>(kInputAttRow[kind] + (index & ~1));
  // Equal bytes need no answer. This also means that a second call for the same pair, from the
  // other member's code, returns 0 and does not repeat the answer.
  if (scene[even] == scene[even + 1]) return 0;
  // Changes the image directly, with no message involved, so the caller has to answer the new byte
  // itself.
  scene[even + 1] = scene[even];
  return even;
}

}  // namespace

void VirtualCmuOnEqRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyRecord(cmu, message, scene, rowStart, kEqRecord);
}

void VirtualCmuOnGateRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyRecord(cmu, message, scene, rowStart, kGateRecord);
}

void VirtualCmuOnCompRecord(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyRecord(cmu, message, scene, rowStart, kCompRecord);
}

void VirtualCmuOnGeqBand(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyGeqRecord(cmu, message, scene, rowStart, kGeqBandSize);
}

void VirtualCmuOnGeqParam(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyGeqRecord(cmu, message, scene, rowStart, kGeqParamSize);
}

void VirtualCmuOnHpfFreq(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyAdjacentByte(cmu, message, scene, rowStart, kHpfFreq);
}

void VirtualCmuOnAtt(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyAdjacentByte(cmu, message, scene, rowStart, kAtt);
}

void VirtualCmuOnPointByte(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  CopyAdjacentByte(cmu, message, scene, rowStart, kPointByte);
}

void VirtualCmuOnHpfSlope(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  // Even a single code is folded, unlike in CopyRecord, because the loop below compares whole
  // fields and needs the complete new byte.
  if (LinkOperation(message) == LINK_OP_BIT) VirtualCmuFoldBitWrite(message, scene);
  if (LinkDataLength(message) != 1) return;
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const uint16_t address = LinkAddress(message);
  // The comparison depends on the image still holding the previous byte, so it is read before the
  // answer is sent.
  const uint8_t old = scene[address];
  uint8_t& fresh = LinkData(message)[0];
  // Only changed fields are copied, so a write to one pair leaves the others alone. From 0x00,
  // writing 0x04 changes field 1 to 1; the copy into field 0 gives 0x05. If both members change,
  // the even one wins, because it is handled first and overwrites the odd one's field.
  for (int j = 0; j < kSlopeFieldsPerByte; ++j) {
    const int channel = kSlopeFieldsPerByte * (address - rowStart) + j;
    if (SlopeField(fresh, j) == SlopeField(old, j) || !VirtualCmuIsLinkedInputPair(kind, channel, scene)) continue;
    fresh = WithSlopeField(fresh, j ^ 1, SlopeField(fresh, j));
  }
  VirtualCmuSendToPc(cmu, message, scene);
}

void VirtualCmuOnDelayTime(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart) {
  const int kind = VirtualCmuKindOfRangeStart(rowStart);
  const int maximum = IsInputKind(kind) ? kInputDelayMax : kOutputDelayMax;
  const int channel = (LinkAddress(message) - rowStart) / kDelayWordSize;
  // Only a single delay word moves the pair; longer writes set each channel as written.
  if (LinkDataLength(message) == kDelayWordSize && DelayGangOn(kind, channel, scene)) {
    // The pair's words start at the even channel: channel 5 gives 5 / 2 * 4 = 8 bytes into the
    // row, the word of channel 4.
    const auto pairAddress = static_cast<uint16_t>(rowStart + (channel / 2) * 2 * kDelayWordSize);
    int d0 = ReadWord(scene, pairAddress);
    int d1 = ReadWord(scene, pairAddress + kDelayWordSize);
    const int v = LinkData(message)[0] << 8 | LinkData(message)[1];
    // The write is taken as a move of its own channel from the stored value, and that move is
    // applied to both, which keeps their difference.
    int delta = v - (IsOddMember(channel) ? d1 : d0);
    // The smaller delay stops the pair at 0. With 100 and 300, writing 50 to the odd member asks
    // for -250, is cut to -100 and gives 0 and 200.
    if (delta <= 0 && (delta < -d0 || delta < -d1)) delta = std::max(-d0, -d1);
    // The larger delay stops the pair at the top. For inputs at 12000 and 12400, writing 12300 to
    // the even member asks for +300, is cut to +100 and gives 12100 and 12500.
    if (delta >= 1 && (delta > maximum - d0 || delta > maximum - d1)) delta = std::min(maximum - d0, maximum - d1);
    d0 += delta;
    d1 += delta;
    // The answer grows from one word to two, so the buffer needs room for four data bytes. The
    // written value was read earlier because the words below replace it.
    message[LINK_OFS_COUNT] = static_cast<uint8_t>(LINK_COUNT_OVERHEAD + 2 * kDelayWordSize);
    SetLinkAddress(message, pairAddress);
    PutWord(LinkData(message), d0);
    PutWord(LinkData(message) + kDelayWordSize, d1);
  }
  VirtualCmuSendToPc(cmu, message, scene);
}

void VirtualCmuOnGainAdjustSelect(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t) {
  // The selection is answered first. The pairs are then judged by the selection bits in the image;
  // the values in the message's own codes are not consulted.
  VirtualCmuSendToPc(cmu, message, scene);
  const int length = LinkDataLength(message);
  const uint16_t address = LinkAddress(message);
  if (LinkOperation(message) == LINK_OP_BIT) {
    for (int i = 0; i < length; ++i) {
      const BitWriteCode code = SplitBitWriteCode(LinkData(message)[i]);
      // With address 361, offset 0 and bit 4 this is (361 - 360) * 8 + 4 = channel 12.
      const int channel = (address + code.offset - kGainAdjustRow) * kBitsPerByte + code.bit;
      const uint16_t even = VirtualCmuEqualizePairAtt(channel, scene);
      // Only the odd member's ATT can have changed, so that one byte is answered.
      if (even != 0) AnswerImageBytes(cmu, scene, even + 1, 1, true);
    }
    return;
  }
  bool changed = false;
  for (int i = 0; i < length; ++i) {
    const int firstChannel = (address + i - kGainAdjustRow) * kBitsPerByte;
    // A byte covers eight channels, and one call per even channel is enough for a pair: the second
    // byte from 360 handles 8, 10, 12 and 14.
    for (int pair = 0; pair < kPairsPerGainAdjustByte; ++pair) {
      // |= keeps calling for every pair. A short-circuit || with changed on the left would stop
      // equalising after the first change.
      changed |= VirtualCmuEqualizePairAtt(firstChannel + 2 * pair, scene) != 0;
    }
  }
  if (!changed) return;
  // A data write may touch pairs in several blocks, so the full ATT rows are answered instead of
  // single bytes, and only when at least one pair changed.
  for (int kind = 0; kind < INPUT_BLOCK_KINDS; ++kind) {
    AnswerImageBytes(cmu, scene, kInputAttRow[kind], InputBlockChannels(kind), true);
  }
}
