/*
 * Checks the small readers that derive pairing, linking, pan and selection state from bits of the
 * scene image, and the helpers that reshape a link message in its buffer. The scene tests write
 * the raw bits themselves and then call the reader, so the expected addresses and bit numbers pin
 * down the image layout. The remaining tests need no scene of the simulation: they pass plain
 * values, messages or a four-byte image.
 */
#include "sim/pair_state.h"
#include "sim/simulation_services.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

using PairStateTest = SimTest;

// Two channels share a pair bit and eight pairs share a byte, so index i belongs to bit (i / 2) %
// 8 of byte base + i / 16. For CH 1-24 index 21 that is pair 10: 2832 + 1 = 2833, bit 2.
TEST_F(PairStateTest, PairBitsOfEachKind) {
  const struct {
    int kind;
    int index;   // an odd member of a pair in the byte's second half
    uint16_t address;
    int bit;
  } cases[] = {{KIND_CH_1_24, 21, 2833, 2}, {KIND_CH_25_48, 3, 4320, 1}, {KIND_CH_49_72, 17, 6305, 0},
               {KIND_CH_73_96, 3, 7792, 1}, {KIND_MIX, 47, 9778, 7}, {KIND_MATRIX, 19, 9957, 1},
               {KIND_GEQ, 5, 19824, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    SetBit(Scene(), c.address, c.bit);
    EXPECT_EQ(VirtualCmuIsPaired(c.kind, c.index, Scene()), 1);
    EXPECT_EQ(VirtualCmuIsPaired(c.kind, c.index - 1, Scene()), 1);
    // The neighbouring pair must stay unpaired, which catches a reader that tests the whole byte
    // or shifts by the channel index instead of the pair.
    EXPECT_EQ(VirtualCmuIsPaired(c.kind, c.index - 2, Scene()), 0);
    SetBit(Scene(), c.address, c.bit, false);
  }
  // The last case had set this GEQ pair's bit, so the 0 here depends on each pass clearing its bit
  // again.
  EXPECT_EQ(VirtualCmuIsGeqPaired(4, Scene()), 0);
  // Stereo inputs are pairs by nature; STEREO A and B never are.
  EXPECT_EQ(VirtualCmuIsPaired(KIND_ST_IN_1_4, 0, Scene()), 1);
  EXPECT_EQ(VirtualCmuIsPaired(KIND_ST_IN_5_8, 7, Scene()), 1);
  EXPECT_EQ(VirtualCmuIsPaired(KIND_STEREO, 0, Scene()), 0);
}

TEST_F(PairStateTest, LrMonoTypeDecidesLinkOfInputPairs) {
  // ST IN 5-8 channel 5 (pair 2): LR-MONO bits 4-5 of 9280.
  for (int type = 0; type < 4; ++type) {
    // Two bits per pair, four pairs to a byte: channel 5 is pair 2, hence the shift by 4. Channel
    // 3 is pair 1 with its bits left at 0, so it has to stay linked whatever the type.
    Scene()[9280] = static_cast<uint8_t>(type << 4);
    EXPECT_EQ(VirtualCmuIsPairLinked(KIND_ST_IN_5_8, 5, Scene()), type == 0 ? 1 : 0);
    EXPECT_EQ(VirtualCmuIsPairLinked(KIND_ST_IN_5_8, 3, Scene()), 1);
    // This reader takes the overall channel index: ST IN 5-8 starts at 104, so 104 + 4 is index 4
    // of that kind, again pair 2.
    EXPECT_EQ(VirtualCmuGetPairLrMonoType(104 + 4, Scene()), type);
    EXPECT_EQ(VirtualCmuIsLinkedInputPair(KIND_ST_IN_5_8, 4, Scene()), type == 0);
  }
  // CH pairs need the pair bit as well.
  Scene()[4314] = 0;
  EXPECT_FALSE(VirtualCmuIsLinkedInputPair(KIND_CH_1_24, 2, Scene()));
  SetBit(Scene(), 2832, 1);
  EXPECT_TRUE(VirtualCmuIsLinkedInputPair(KIND_CH_1_24, 2, Scene()));
  EXPECT_EQ(VirtualCmuIsPairLinked(KIND_MIX, 2, Scene()), 1);   // no LR-MONO outside inputs
}

TEST_F(PairStateTest, PanModeVariPanLinkBusModeAndGainAdjust) {
  // Pan modes are packed like the LR-MONO types: pair 5 lies in byte 5 / 4 = 1, at bit 2 * (5 % 4)
  // = 2. Index 8 is pair 4 in the same byte and must not see it.
  Scene()[6306 + 1] = PAN_MODE_BAL << 2;   // CH 49-72 index 10 (pair 5)
  EXPECT_EQ(VirtualCmuIsPairPanBal(KIND_CH_49_72, 10, Scene()), 1);
  EXPECT_EQ(VirtualCmuIsPairPanBal(KIND_CH_49_72, 8, Scene()), 0);
  // This flag belongs to one channel, not to a pair: bit 6 serves index 6, and index 7 still reads
  // 0.
  SetBit(Scene(), 6293, 6);
  EXPECT_EQ(VirtualCmuIsVariPanLink(KIND_ST_IN_1_4, 6, Scene()), 1);
  EXPECT_EQ(VirtualCmuIsVariPanLink(KIND_ST_IN_1_4, 7, Scene()), 0);
  EXPECT_EQ(VirtualCmuIsVariPanLink(KIND_MIX, 6, Scene()), 0);
  SetBit(Scene(), 2210, 3);   // MIX 39-40
  EXPECT_EQ(VirtualCmuIsMixBusFixed(39, Scene()), 1);
  EXPECT_EQ(VirtualCmuIsMixBusFixed(37, Scene()), 0);
  // 13 * 8 + 3 = 107. One selected member is enough to bind the pair, so 106 reads 0 as well.
  SetBit(Scene(), 360 + 13, 3);   // channel 107 selected
  EXPECT_EQ(VirtualCmuIsPairFreeOfGainAdjust(106, Scene()), 0);
  EXPECT_EQ(VirtualCmuIsPairFreeOfGainAdjust(107, Scene()), 0);
  EXPECT_EQ(VirtualCmuIsPairFreeOfGainAdjust(108, Scene()), 1);
}

// The low seven bits are a signed number and pan is that number plus 63: 0xC1 gives -63 + 63 = 0,
// 0xBF gives 63 + 63 = 126. The loop then proves that the forms convert back without loss over the
// whole range 0 to 126.
TEST(PanForms, Conversions) {
  EXPECT_EQ(VirtualCmuSendFormToPan(0xC1), 0);
  EXPECT_EQ(VirtualCmuSendFormToPan(0x80), 63);
  EXPECT_EQ(VirtualCmuSendFormToPan(0xBF), 126);
  EXPECT_EQ(VirtualCmuSendFormToPan(0xC1 & 0xFF), 0);   // pan byte -63
  for (int pan = 0; pan <= 126; ++pan) {
    const uint8_t send = VirtualCmuPanToSendForm(pan);
    EXPECT_TRUE(send & SEND_PAN_FLAG);
    EXPECT_EQ(VirtualCmuSendFormToPan(send), pan);
    EXPECT_EQ(VirtualCmuSendFormToPan(VirtualCmuPanToPanByte(pan)), pan);
    EXPECT_EQ(VirtualCmuSendFormToPanByte(send), VirtualCmuPanToPanByte(pan));
  }
}

// The shaping functions rewrite the message where it lies and may lengthen it, so the buffers are
// widened to 16 bytes first. The partner of bit 5 is 5 ^ 1 = 4. Spreading from the odd address 201
// moves the start down to 200, so one write covers both members.
TEST(MessageShaping, PartnerBitSpreadAndFold) {
  Bytes m = BitWrite(AREA_SCENE, 100, 5, 1, 2);
  m.resize(16);
  VirtualCmuAddPartnerBit(m.data(), 1, 2, 5);
  EXPECT_EQ(LinkDataLength(m.data()), 2);
  EXPECT_EQ(m[LINK_HEADER_SIZE + 1], MakeBitWriteCode(1, 2, 4));

  Bytes d = DataWrite(AREA_SCENE, 201, {0x33});
  d.resize(16);
  VirtualCmuSpreadToPairBytes(d.data());
  EXPECT_EQ(LinkAddress(d.data()), 200);
  EXPECT_EQ(Bytes(d.begin() + LINK_HEADER_SIZE, d.begin() + LINK_HEADER_SIZE + 2), (Bytes{0x33, 0x33}));

  uint8_t image[4] = {0, 0xF0, 0, 0};
  Bytes f = Message(AREA_SCENE | LINK_OP_BIT, 1, {MakeBitWriteCode(1, 0, 3), MakeBitWriteCode(0, 0, 3),
                                                  MakeBitWriteCode(1, 3, 0)});
  // The codes apply in order to the byte at address 1: 0xF0, 0xF8, back to 0xF0, then 0xF1. The
  // result replaces the three codes as a one-byte data write.
  VirtualCmuFoldBitWrite(f.data(), SimImage(image));
  EXPECT_EQ(LinkOperation(f.data()), LINK_OP_DATA);
  EXPECT_EQ(LinkDataLength(f.data()), 1);
  EXPECT_EQ(f[LINK_HEADER_SIZE], 0xF1);   // bit 3 set then cleared; offsets ignored
}

// Kinds 0 to 3 hold 24 codes each, kinds 4 and 5 hold 8 each, and a second range begins at 0x80.
// The code 0x80 + 76 lies past kind 8 but is still counted from that kind's start: 76 - 72 = 4.
TEST(ChannelCodes, KindAndIndex) {
  const struct {
    int code, kind, index;
  } cases[] = {{0, 0, 0}, {25, 1, 1}, {95, 3, 23}, {96, 4, 0}, {111, 5, 7}, {0x80, 6, 0}, {0x80 + 47, 6, 47},
               {0x80 + 48, 7, 0}, {0x80 + 71, 7, 23}, {0x80 + 72, 8, 0}, {0x80 + 75, 8, 3}, {0x80 + 76, 9, 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(ChannelKindOfIndex(c.code), c.kind) << c.code;
    EXPECT_EQ(ChannelIndexInKind(c.code), c.index) << c.code;
  }
  EXPECT_EQ(ChannelKindOfIndex(112), KIND_GEQ);
}

}  // namespace
}  // namespace simtest
