/*
 * Checks the writes behind matrix sends, send points and stereo routing of the output channels.
 * Setters only send, so the tests place the resulting bytes in the scene image themselves before
 * they call a getter.
 */
#include "data/accessors/routing_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using RoutingTest = AccessorTest;

TEST_F(RoutingTest, MatrixSendsUseThePanFormOnTheEvenMatrixOfAPair) {
  sd->m_abyScene[9956] = 0x01;   // MATRIX 1-2 paired
  // Matrix 0 is the even half of the pair, so level 0 is sent as a pan: 0 - 63 = -63, in seven
  // bits 0x41, with the top bit set 0xC1. Matrix 1 gets the plain 0.
  SetOutputMatrixSendLevel(4, 0, 0);
  SetOutputMatrixSendLevel(4, 1, 0);
  SetOutputMatrixSendLevel(72, 2, 5);
  SetSubInMatrixLevel(0, 1, 63);
  SetOutputMatrixSendLevel(50, 0, 1);   // a MATRIX has no matrix sends
  SetSubInMatrixLevel(0, 2, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(14880 + 96, {0xC1}), SceneData(14881 + 96, {0}),
                                         SceneData(17752, {5}), SceneData(17964 + 24, {0x80})}));
}

TEST_F(RoutingTest, MatrixSendPointFromTwoBits) {
  sd->m_abyScene[2278] = 0;
  sd->m_abyScene[2284] = 0x04;   // MIX 3 POST ON
  EXPECT_EQ(GetMixMatrixSendPoint(2), MATRIX_POST_ON);
  SetMixMatrixSendPoint(2, MATRIX_PRE_FADER);
  // One write is enough because the bit in byte 2278 wins: the POST ON bit in byte 2284 stays set
  // and the getter still reports PRE FADER. Going to POST FADER has to clear both.
  EXPECT_EQ(Sent(), std::vector<Write>{SceneBit(2278, 2, 1)});
  sd->m_abyScene[2278] = 0x04;
  EXPECT_EQ(GetMixMatrixSendPoint(2), MATRIX_PRE_FADER);
  SetMixMatrixSendPoint(2, MATRIX_POST_FADER);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(2278, 2, 0), SceneBit(2284, 2, 0)}));
  SetStereoMatrixSendPoint(73, MATRIX_POST_ON);
  SetStereoMatrixSendPoint(74, MATRIX_PRE_FADER);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(2298, 0, 0), SceneBit(2299, 0, 1), SceneBit(2298, 1, 1)}));
}

TEST_F(RoutingTest, StereoBusRouting) {
  // Any nonzero value is sent as 1. Outputs 72 and 73 share bit 0, and 74 starts the next stereo
  // pair at bit 1.
  SetOutputToMatrixOn(72, 3);
  SetOutputToMatrixOn(73, 1);
  SetOutputToMatrixOn(74, 1);
  SetMixToStereoPrePost(9, 1);
  SetOutputToStereo(9, 1);
  SetOutputPan(9, 0);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(17745, 0, 1), SceneBit(17745, 0, 1), SceneBit(17745, 1, 1),
                                         SceneBit(2273, 1, 1), SceneBit(9787, 1, 1), SceneData(9849, {0xC1})}));
  sd->m_abyScene[9849] = 0xC1;
  EXPECT_EQ(GetOutputPan(9), 0);
  sd->m_abyScene[2273] = 0x02;
  EXPECT_EQ(GetMixToStereoPrePost(9), 1);   // 1 is POST here
}

}  // namespace
}  // namespace datatest
