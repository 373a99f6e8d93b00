/*
 * Checks how input sends and pans are encoded and which scene bits the related switches use. A
 * send byte is either a plain level or, with its top bit set, a pan counted from the centre in
 * seven bits; the even mix of a paired pair takes the pan form. Channel -1 stands for the library
 * edit record: its setters change that record directly and send nothing, whereas a change to a
 * real channel only goes out as a write.
 */
#include "data/accessors/send_pan_accessors.h"

#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"
#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using SendPanTest = AccessorTest;


TEST_F(SendPanTest, SendToTheEvenMixOfAPairedPairIsAPan) {
  const int level = InputMixSendLevelAddress(4, 0);
  struct Case {
    bool paired;
    int mix, value;
    uint8_t sent;
  };
  // In the pan form 63 is subtracted and the top bit set: 63 gives 0x80, 0 gives -63 or 0xC1, and
  // 126 gives 63 or 0xBF. The odd mix and an unpaired mix send the value as it is.
  const Case cases[] = {{true, 0, 63, 0x80}, {true, 1, 63, 63},   {true, 0, 0, 0xC1},
                        {true, 0, 126, 0xBF}, {false, 0, 63, 63}, {false, 1, 63, 63}};
  for (const Case& c : cases) {
    sd->m_abyScene[SC_MIX_PAIR_ON] = c.paired ? 0x01 : 0;
    SetInputMixSendLevel(4, c.mix, c.value);
    EXPECT_EQ(Sent(), std::vector<Write>{SceneData(level + c.mix, {c.sent})}) << c.mix << " " << c.value;
  }
  sd->m_abyScene[SC_MIX_PAIR_ON] = 0x01;
  SetInputMixSendLevel(-1, 0, 10);   // the record follows the same rule
  // The getter returns the encoded byte, not the 10 passed in: 10 - 63 = -53 is 0x4B in seven
  // bits, so 0xCB.
  EXPECT_EQ(GetInputMixSendLevel(-1, 0), 0x80 | (uint8_t(10 - 63) & 0x7F));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SendPanTest, DecodingASendByte) {
  struct Case {
    uint8_t byte;
    int isPan;
    uint8_t after;
  };
  // The byte is decoded in place: 0x94 has the top bit set and 20 below it, so it becomes 20 + 63
  // = 83. 0x7F is a level and stays untouched.
  const Case cases[] = {{0x80, 1, 63}, {0xC1, 1, 0}, {0xBF, 1, 126}, {0x94, 1, 83}, {0x7F, 0, 0x7F}};
  for (const Case& c : cases) {
    uint8_t b = c.byte;
    EXPECT_EQ(param::DecodeSendPanByte(b), c.isPan);
    EXPECT_EQ(b, c.after);
  }
}

TEST_F(SendPanTest, PanIsStoredCentred) {
  const int pan = QuickInputByteAddress(4164, 7);
  SetInputPan(7, 0);
  SetInputPan(7, 126);
  SetInputPanRaw(7, 63);
  // The pan is a signed byte around 0, so 0 is sent as -63 or 0xC1. SetInputPanRaw also takes the
  // 0 to 126 scale, but GetInputPanRaw returns the signed value.
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(pan, {0xC1}), SceneData(pan, {63}), SceneData(pan, {0})}));
  sd->m_abyScene[pan] = 0xC1;
  EXPECT_EQ(GetInputPan(7), 0);
  EXPECT_EQ(GetInputPanRaw(7), -63);
  SetInputPan(-1, 100);
  EXPECT_EQ(GetInputPan(-1), 100);
  EXPECT_EQ(GetInputPanRaw(-1), 37);
}

TEST_F(SendPanTest, VariPanLinkCopiesThePanIntoEveryPanFormSend) {
  const int first = InputMixSendLevelAddress(10, 0);
  sd->m_abyScene[QuickInputByteAddress(4164, 10)] = 20;   // R20
  Bytes sends(48, 0);
  // Only the even mixes below 8 get the pan form; the others are levels that the link must leave
  // alone.
  for (int m = 0; m < 48; ++m) sends[m] = uint8_t(m % 2 == 0 && m < 8 ? 0x80 | m : m);
  std::copy(sends.begin(), sends.end(), sd->m_abyScene + first);
  SetInputVariPanLink(10, 1);
  Bytes expected = sends;
  // 0x80 | 20, the channel's pan in the send form. The 48 sends go out as one block after the link
  // bit.
  for (int m = 0; m < 8; m += 2) expected[m] = 0x94;
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(QuickInputBitAddress(4287, 10), 2, 1), SceneData(first, expected)}));
  SetInputVariPanLink(10, 0);
  // Switching the link off leaves the sends with the copied pan.
  EXPECT_EQ(Sent(), std::vector<Write>{SceneBit(QuickInputBitAddress(4287, 10), 2, 0)});
}

TEST_F(SendPanTest, PairPanModeKeepsTheOtherPairs) {
  const int address = QuickInputBitAddress(2834, 2);
  // Two bits per pair, lowest pair first: channels 0-1 hold 3, 2-3 hold 0, 4-5 hold 1 and 6-7 hold
  // 2.
  sd->m_abyScene[address] = 0b10'01'00'11;
  SetInputPairPanMode(2, 3);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(address, {0b10'01'11'11})});
  EXPECT_EQ(GetInputPairPanMode(6), 2);
  // The scene still has the old byte, since the setter above only sent its write.
  EXPECT_EQ(GetInputPairPanModeByte(3), 0b10'01'00'11);
  SetInputPairPanMode(-1, 3);
  EXPECT_EQ(GetInputPairPanMode(-1), 3);
}

TEST_F(SendPanTest, BitsAndTheEditRecord) {
  SetInputMixSendOn(0, 9, 1);
  SetInputMixSendPrePost(100, 47, 1);
  SetInputToStereo(3, 1);
  SetInputFixedMixPan(3, 1);
  SetInputPrePoint(50, 1);
  SetMixBusFixed(5, 1);
  SetPanNominalPosition(1);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(InputMixSendOnAddress(0, 9), 1, 1),
                                         SceneBit(InputSendPrePostAddress(100, 47), 7, 1),
                                         SceneBit(QuickInputBitAddress(2841, 3), 3, 1),
                                         SceneBit(NormalInputBitAddress(10054, 3), 3, 1),
                                         SceneBit(InputChannelBitAddress(462, 50), 2, 1),
                                         SceneBit(OutputPairFlagAddress(2208, 5), 2, 1), SceneBit(2824, 0, 1)}));
  SetInputMixSendOn(-1, 9, 1);
  SetInputMixSendPrePost(-1, 47, 1);
  SetInputToStereo(-1, 1);
  SetInputVariPanLink(-1, 1);
  EXPECT_TRUE(Sent().empty());
  // Mix 9 is bit 1 of byte 1 and mix 47 is bit 7 of byte 5.
  EXPECT_EQ(LibraryEditRecord.sendOn[1], 0x02);
  EXPECT_EQ(LibraryEditRecord.sendPrePost[5], 0x80);
  EXPECT_EQ(GetInputMixSendOn(-1, 9), 1);
  EXPECT_EQ(GetInputToStereo(-1), 1);
  // Vari pan link has no place in the record, so setting it is ignored and it reads 0.
  EXPECT_EQ(GetInputVariPanLink(-1), 0);
  // Mix 48 and channel 112 are one past the end and send nothing.
  SetInputMixSendOn(0, 48, 1);
  SetInputMixSendLevel(112, 0, 1);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace datatest
