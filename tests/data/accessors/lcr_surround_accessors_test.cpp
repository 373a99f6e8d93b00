/*
 * Checks the LCR and surround accessors: properties kept per channel pair, sends that reach a MIX
 * through the bus assignment, and the pan, divergence and output fields. Sent() returns the writes
 * since its last call, so every block starts with an empty list. Setters leave the image alone,
 * and the tests preset it where a getter or a merged byte depends on it.
 */
#include "data/accessors/lcr_surround_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using SurroundTest = AccessorTest;

TEST_F(SurroundTest, PairPropertiesLiveOnTheEvenChannel) {
  const int even = InputPanParamAddress(4, 3);
  const int odd = InputPanParamAddress(5, 3);
  SetInputSurroundLink(5, 1);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneBit(even, 0, 1)});
  // Bit 0 is the pair's link and bit 1 the channel's own LCR switch. The link is read from the
  // even channel even when 5 is asked, while the flags of 5 come from its own byte.
  sd->m_abyScene[even] = 0x01 | 0x02;
  sd->m_abyScene[odd] = 0x02;
  EXPECT_EQ(GetInputSurroundLink(4), 1);
  EXPECT_EQ(GetInputSurroundLink(5), 1);
  EXPECT_EQ(GetInputSurroundFlags(5), 0x02);
  // The pattern takes the bits from 5 up: 5 << 5 = 0xA0, joined with the 0x03 already in the even
  // byte, gives 0xA3.
  SetInputSurroundLinkPattern(5, 5);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(even, {0xA3})});
  SetInputLcrOn(5, 0);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneBit(odd, 1, 0)});
  SetInputSurroundLink(-1, 1);
  EXPECT_EQ(GetInputSurroundLinkPattern(-1), 0);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SurroundTest, SurroundBusSendsGoThroughTheAssignedMix) {
  // No bus is assigned yet: an assignment of 0 means no MIX, so the setters send nothing and the
  // getter returns 0.
  SetInputLfeLevel(0, 50);
  SetInputSurroundBusOn(0, 2, 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GetInputLfeLevel(0), 0);
  // Assignments count from 1 and MIX indices from 0, so 17 leads to index 16 and 2 to index 1.
  sd->m_abyScene[2346] = 17;   // LFE on MIX 17
  sd->m_abyScene[2340] = 2;    // bus 2 on MIX 2
  sd->m_abyScene[9776] = 0xFF; // every MIX paired: the LFE level still goes as a level
  SetInputLfeLevel(0, 50);
  SetInputSurroundBusOn(0, 2, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(InputMixSendLevelAddress(0, 16), {50}),
                                         SceneBit(InputMixSendOnAddress(0, 1), 1, 1)}));
  sd->m_abyScene[InputMixSendLevelAddress(0, 16)] = 77;
  EXPECT_EQ(GetInputLfeLevel(0), 77);
  sd->m_abyScene[2346] = 49;   // no such MIX
  SetInputLfeLevel(0, 50);
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SurroundTest, PanWordDivergenceAndOutputs) {
  // Both axes go out in one write, X first; GetInputSurroundPanAxis numbers them 0 and 1 in the
  // same order.
  SetInputSurroundPan(3, 10, 200);
  SetInputCsr(3, 9);
  SetInputSurroundFrontDivergence(3, 4);
  SetInputSurroundRearDivergence(3, 5);
  SetInputDivergenceLink(3, 1);
  // MIX 7 belongs to the pair 6 and 7, number 3, hence bit 3.
  SetMixPairSurround(7, 1);
  SetOutputLcrOn(2, 1);
  SetOutputCsr(2, 8);
  SetOutputLcrOn(50, 1);   // MATRIX outputs have no LCR
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(InputPanParamAddress(3, 0), {0x0A, 0xC8}),
                                         SceneData(InputPanParamAddress(3, 2), {9}),
                                         SceneData(InputChannelRecord6Address(688, 3), {4}),
                                         SceneData(InputChannelRecord6Address(689, 3), {5}),
                                         SceneBit(InputChannelBitAddress(832, 3), 3, 1), SceneBit(182, 3, 1),
                                         SceneBit(9888, 2, 1), SceneData(9896, {8})}));
  sd->m_abyScene[InputPanParamAddress(3, 1)] = 200;
  EXPECT_EQ(GetInputSurroundPanAxis(3, 1), 200);
  EXPECT_EQ(GetInputSurroundPanY(3), 200);
  EXPECT_EQ(IsSurroundBus(16), 0);
  sd->m_abyScene[2347] = 1;
  EXPECT_EQ(IsSurroundBus(16), 1);
  EXPECT_EQ(IsSurroundBus(24), 0);
  // The edit record keeps this link, so it reads back without a write.
  SetInputDivergenceLink(-1, 1);
  EXPECT_EQ(GetInputDivergenceLink(-1), 1);
}

}  // namespace
}  // namespace datatest
