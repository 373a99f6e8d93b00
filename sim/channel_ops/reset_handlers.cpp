/*
 * Puts both channels of a pair back to their start values, one parameter row per call. The row's
 * scene offset decides what happens: the general handler looks it up in a table of storage layouts
 * and clears the pair's bits or bytes, while the others write fixed non-zero records such as EQ,
 * gate and pan. Most handlers ignore an offset they do not list. The channel passed in must be the
 * even one of the pair, because the addresses and masks reach from it to the next channel.
 */
#include "sim/channel_ops/reset_handlers.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "sim/handler_support.h"
#include "sim/simulation_services.h"

namespace {

enum class Layout {
  kNone,
  kPairBitBy48,      // one bit per pair, pairs counted over 48 channels
  kPairByte,         // one byte per pair
  kFieldPerChannel,  // 2 bits per channel, 4 channels to a byte
  kFieldPerPair,     // 2 bits per pair, 4 pairs to a byte
  kChannelBit,       // one bit per channel (blocks of 24)
  kChannelBitBy48,   // one bit per channel (blocks of 48)
  kChannelByte,
  kChannelWord,
  kSendOnRecord,     // 6 bytes per channel; the surround buses' byte says "not used" in surround
  kPrePostRecord,    // 6 bytes per channel
  kGeqRecord,        // 32 bytes per GEQ
};

struct LayoutOffsets {
  Layout layout;
  std::initializer_list<uint16_t> offsets;
};

// The generic handler's parameters, by layout.
const LayoutOffsets kResetLayouts[] = {
    {Layout::kPairBitBy48, {182, 432, 435, 438, 441, 450, 1320, 1323, 1326, 1329, 1338, 2211, 2214, 2220, 2300, 2302,
                            2306}},
    {Layout::kPairByte, {322, 348, 14832, 14856, 17952}},
    {Layout::kFieldPerChannel, {10588, 11596, 12956, 13964}},
    {Layout::kFieldPerPair, {2834, 4322, 6306, 7794}},
    {Layout::kChannelBit,
     {190,   193,   196,   199,   204,   210,   360,   363,   366,   369,   832,   1176,  1720,  2064,  2278,  2838,
      2841,  4284,  4287,  4326,  4329,  5772,  5775,  6310,  6313,  7756,  7759,  7798,  7801,  9244,  9247,  9780,
      9786,  9888,  9944,  9958,  9961,  10048, 10051, 10054, 10057, 10060, 10063, 10066, 10069, 11056, 11059, 11062,
      11065, 11068, 11071, 11074, 11077, 12416, 12419, 12422, 12425, 12428, 12431, 12434, 12437, 13424, 13427, 13430,
      13433, 13436, 13439, 13442, 13445, 14800, 14806, 14812, 14818, 14824, 17936, 17939, 17942, 17945}},
    {Layout::kChannelBitBy48, {462, 1350}},
    {Layout::kChannelByte, {218,  242,  266,  290,  640,  664,  984,  1008, 1528,  1552,  1872,  1896,  2224, 2308, 2688,
                            2740, 2988, 4290, 4476, 5778, 6460, 7762, 7948, 9250, 10180, 11188, 12548, 13556, 16032, 18012}},
    {Layout::kChannelWord,
     {10072, 10120, 11004, 11080, 11128, 12012, 12440, 12488, 13372, 13448, 13496, 14380, 17616, 18804}},
    {Layout::kSendOnRecord, {2844, 4332, 6316, 7804}},
    {Layout::kPrePostRecord, {496, 840, 1384, 1728}},
    {Layout::kGeqRecord, {18864}},
};

// Finds the layout by exact match on the row's first offset; an unlisted offset gives kNone, which
// the general handler treats as nothing to reset. A new row therefore has no effect there until it
// is in the table.
Layout LayoutOfOffset(uint16_t offset) {
  for (const LayoutOffsets& l : kResetLayouts) {
    if (std::find(l.offsets.begin(), l.offsets.end(), offset) != l.offsets.end()) return l.layout;
  }
  return Layout::kNone;
}

// The guard of the handlers with fixed start values: a row outside their list must not receive a
// record of the wrong shape.
bool Serves(std::initializer_list<uint16_t> offsets, uint16_t offset) {
  return std::find(offsets.begin(), offsets.end(), offset) != offsets.end();
}

constexpr int kSendRecordBytes = 6;
constexpr int kSurroundSendByte = 2;
constexpr uint8_t kSurroundBusesUnused = 0xFF;
constexpr int kGeqRecordBytes = 32;
constexpr uint8_t kHardLeftPan = 0xC1, kHardRightPan = 0x3F;

uint16_t At(uint16_t offset, int n) { return static_cast<uint16_t>(offset + n); }

void SendZeros(VirtualCmu& cmu, SimImage image, uint16_t address, int n) {
  // Sized for the largest clear, two GEQ records; `n` must not exceed these 64 bytes.
  uint8_t zeros[2 * kGeqRecordBytes] = {};
  SendBytes(cmu, image, AREA_SCENE, address, zeros, n);
}

// Both channels' records of `n` bytes get the same start record.
void SendTwoRecords(VirtualCmu& cmu, SimImage image, uint16_t first, const uint8_t* record, int n) {
  SendBytes(cmu, image, AREA_SCENE, first, record, n);
  SendBytes(cmu, image, AREA_SCENE, At(first, n), record, n);
}

// The clear of both channels' fields of a packed byte, sent as that byte.
void SendByteCleared(VirtualCmu& cmu, SimImage image, uint16_t address, uint8_t mask) {
  // Other pairs share this byte, so their bits are taken from the image, which must be up to date.
  const uint8_t b = static_cast<uint8_t>(image[address] & ~mask);
  SendBytes(cmu, image, AREA_SCENE, address, &b, 1);
}

// Writes two neighbouring bits in one byte. `firstBit` must be even, or the second would wrap
// round to bit 0 of the same byte; 10 gives bits 2 and 3.
void SendPairBits(VirtualCmu& cmu, SimImage image, uint16_t address, int firstBit, bool value) {
  SendBitCodes(cmu, image, AREA_SCENE, address,
               {MakeBitWriteCode(value, 0, firstBit & 7), MakeBitWriteCode(value, 0, (firstBit + 1) & 7)});
}

}  // namespace

// Works out the pair's address from the layout. Two indices are in play: the position within the
// kind, and the position counted over blocks of 48, used by the By48 layouts.
void VirtualCmuResetPairParameter(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  const int i = ChannelIndexInKind(ch), i48 = ChannelIndexInKind48(ch);
  switch (LayoutOfOffset(offset)) {
    case Layout::kNone:
      return;
    case Layout::kPairBitBy48:
      // Index 18 is pair 9, so byte 1, bit 1.
      SendBitCodes(cmu, image, AREA_SCENE, At(offset, i48 >> 4), {MakeBitWriteCode(false, 0, (i48 >> 1) & 7)});
      return;
    case Layout::kPairByte:
      SendZeros(cmu, image, At(offset, i >> 1), 1);
      return;
    case Layout::kFieldPerChannel:
      // Four mask bits cover both channels' two-bit fields: index 6 gives byte 1 and mask 0xF0.
      SendByteCleared(cmu, image, At(offset, i >> 2), static_cast<uint8_t>(0x0F << ((i & 3) * 2)));
      return;
    case Layout::kFieldPerPair:
      // One field serves the whole pair: index 10 gives byte 1 and mask 0x0C.
      SendByteCleared(cmu, image, At(offset, i >> 3), static_cast<uint8_t>(0x03 << (i & 6)));
      return;
    case Layout::kChannelBit:
      SendPairBits(cmu, image, At(offset, i >> 3), i, false);
      return;
    case Layout::kChannelBitBy48:
      SendPairBits(cmu, image, At(offset, i48 >> 3), i48, false);
      return;
    case Layout::kChannelByte:
      SendZeros(cmu, image, At(offset, i), 2);
      return;
    case Layout::kChannelWord:
      SendZeros(cmu, image, At(offset, 2 * i), 4);
      return;
    case Layout::kSendOnRecord: {
      uint8_t records[2 * kSendRecordBytes] = {};
      if (image[SC_SURROUND_MODE] != 0) {
        // In surround mode byte 2 of each record is filled with ones instead of zeros, in both
        // channels; the other five bytes are cleared either way.
        records[kSurroundSendByte] = records[kSendRecordBytes + kSurroundSendByte] = kSurroundBusesUnused;
      }
      SendBytes(cmu, image, AREA_SCENE, At(offset, kSendRecordBytes * i), records, sizeof records);
      return;
    }
    case Layout::kPrePostRecord:
      SendZeros(cmu, image, At(offset, kSendRecordBytes * i), 2 * kSendRecordBytes);
      return;
    case Layout::kGeqRecord:
      // Here `ch` is used directly as the GEQ number, not converted to an index within a kind.
      SendZeros(cmu, image, At(offset, kGeqRecordBytes * ch), 2 * kGeqRecordBytes);
      return;
  }
}

// For the rows whose start value is on, so the pair's two bits are set rather than cleared.
void VirtualCmuResetPairBitsOn(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  if (!Serves({2272, 2284}, offset)) return;
  const int i = ChannelIndexInKind(ch);
  SendPairBits(cmu, image, At(offset, i >> 3), i, true);
}

void VirtualCmuResetPairPan(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  if (!Serves({4164, 5652, 7636, 9124, 9840}, offset)) return;
  // The even channel goes hard left and the odd one hard right; as signed bytes the values are -63
  // and 63.
  const uint8_t pans[] = {kHardLeftPan, kHardRightPan};
  SendBytes(cmu, image, AREA_SCENE, At(offset, ChannelIndexInKind(ch)), pans, 2);
}

// Serves three record shapes: 16-byte input EQ, 24-byte output EQ and a single HPF byte per
// channel. The offset alone picks the shape.
void VirtualCmuResetPairEq(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  static constexpr uint8_t kInputEq[] = {23, 108, 0, 0, 23, 88, 0, 0, 23, 68, 0, 0, 23, 36, 0, 0};
  static constexpr uint8_t kOutputEq[] = {23, 112, 0, 0, 23, 92, 0, 0, 23, 72, 0, 0,
                                          23, 48,  0, 0, 23, 28, 0, 0, 23, 16, 0, 0};
  constexpr uint8_t kHpfStart[] = {28, 28};
  const int i = ChannelIndexInKind(ch);
  if (Serves({10204, 11212, 12572, 13580}, offset)) {
    // The record length is also the stride, so changing the array's size would move every address.
    // At offset 10204, index 2 writes to 10236 and index 3 to 10252.
    SendTwoRecords(cmu, image, At(offset, i * int(sizeof kInputEq)), kInputEq, sizeof kInputEq);
  } else if (Serves({16080, 18036}, offset)) {
    SendTwoRecords(cmu, image, At(offset, i * int(sizeof kOutputEq)), kOutputEq, sizeof kOutputEq);
  } else if (Serves({10596, 11604, 12964, 13972}, offset)) {
    SendBytes(cmu, image, AREA_SCENE, At(offset, i), kHpfStart, 2);
  }
}

// Eight bytes per channel: index 4 at offset 10620 writes to 10652, and its partner to 10660.
void VirtualCmuResetPairGate(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  static constexpr uint8_t kGate[] = {0, 132, 252, 200, 230, 0, 44, 60};
  if (!Serves({10620, 11628, 12988, 13996}, offset)) return;
  SendTwoRecords(cmu, image, At(offset, ChannelIndexInKind(ch) * int(sizeof kGate)), kGate, sizeof kGate);
}

// Input and output compressor rows share one start record of eight bytes.
void VirtualCmuResetPairComp(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  static constexpr uint8_t kComp[] = {0, 4, 2, 0, 248, 60, 37, 6};
  if (!Serves({10812, 11820, 13180, 14188, 17232, 18612}, offset)) return;
  SendTwoRecords(cmu, image, At(offset, ChannelIndexInKind(ch) * int(sizeof kComp)), kComp, sizeof kComp);
}

void VirtualCmuResetPairSurround(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  // Two four-byte records in a row, sent as one message; byte 2 starts at 5 and the flags byte at
  // 0.
  static constexpr uint8_t kRecords[] = {0, 0, 5, 0, 0, 0, 5, 0};
  constexpr uint8_t kOutputSurround[] = {5, 5};
  const int i = ChannelIndexInKind(ch);
  if (Serves({4188, 5676, 7660, 9148}, offset)) {
    SendBytes(cmu, image, AREA_SCENE, At(offset, 4 * i), kRecords, sizeof kRecords);
  } else if (offset == 9894) {
    // This row holds a single byte per channel instead of a record, with the same start value of
    // 5.
    SendBytes(cmu, image, AREA_SCENE, At(offset, i), kOutputSurround, 2);
  }
}

// Takes the offset as given, with no list to check it against, and writes two six-byte records
// from it.
void VirtualCmuResetPairDivergence(VirtualCmu& cmu, int ch, uint16_t offset, SimImage image) {
  static constexpr uint8_t kRecords[] = {100, 100, 99, 0, 0, 0, 100, 100, 99, 0, 0, 0};
  SendBytes(cmu, image, AREA_SCENE, At(offset, 6 * ChannelIndexInKind(ch)), kRecords, sizeof kRecords);
}

// `geq` counts GEQs, eight bytes each, so the pair is this one and the next. The offset is not
// checked here either.
void VirtualCmuResetGeqPair(VirtualCmu& cmu, int geq, uint16_t offset, SimImage image) {
  static constexpr uint8_t kParams[] = {40, 2, 64, 2, 88, 2, 112, 2};
  SendTwoRecords(cmu, image, At(offset, int(sizeof kParams) * geq), kParams, sizeof kParams);
}
