/*
 * Checks three services of the simulation: answering whole rows of send data from the scene image,
 * filling the image sets for preview, and running a stored continuation a single time.
 */
#include "sim/simulation_services.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

using ServicesTest = SimTest;

TEST_F(ServicesTest, WholeSendRowsAreAnsweredFromTheImage) {
  // Rows are 192 bytes apart, so offset 200 falls in the second answer (3204) at data byte 200 -
  // 192 = 8, where it is looked for below.
  Scene()[3012 + 200] = 0x55;
  const Bytes m = DataWrite(AREA_SCENE + AREA_SECOND_OFFSET, 3012, {}, 40);
  VirtualCmuAnswerSendLevelBlock(cmu, m.data(), Scene(), 3012);
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{3012, 3204, 3396, 3588, 3780, 3972}));
  EXPECT_EQ(host.sent[1][LINK_HEADER_SIZE + 8], 0x55);
  EXPECT_EQ(LinkDataLength(host.sent[0].data()), 192);

  host.sent.clear();
  VirtualCmuAnswerSendLevelBlock(cmu, m.data(), Scene(), 5868);   // ST IN 1-4
  EXPECT_EQ(host.sent.size(), 2u);
  host.sent.clear();
  VirtualCmuAnswerSendOnBlock(cmu, m.data(), Scene(), 9284);
  VirtualCmuAnswerPrePostBlock(cmu, m.data(), Scene(), 1384);
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(LinkDataLength(host.sent[0].data()), 48);
  EXPECT_EQ(LinkDataLength(host.sent[1].data()), 144);
  host.sent.clear();
  // 3013 lies inside the first row but does not start one, so nothing is sent.
  VirtualCmuAnswerSendLevelBlock(cmu, m.data(), Scene(), 3013);   // no such row
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(ServicesTest, PreviewTakesThePcImagesUnlessTheSimulationIsLive) {
  Bytes pcScene(SCENE_IMAGE_SIZE, 1), pcPatch(PATCH_IMAGE_SIZE, 2), pcUnit(UNIT_IMAGE_SIZE, 3), pcName(NAME_IMAGE_SIZE, 4);
  cmu.AttachPcImages({pcScene.data(), pcPatch.data(), pcUnit.data(), pcName.data()});
  Scene()[5] = 9;
  // Set A is copied to set B and the PC's images are ignored: byte 6 comes out 0, not the 1 that
  // fills pcScene.
  VirtualCmuTakePcImages(cmu);   // offline: set A is the live state
  EXPECT_EQ(cmu.engines[0].setB.Scene()[5], 9);
  EXPECT_EQ(cmu.engines[0].setB.Scene()[6], 0);

  // Now the PC's images win: set A's byte 5 changes from 9 to 1, and set B is filled too. Engine 1
  // keeps its zeros.
  host.cmuActive = false;
  VirtualCmuTakePcImages(cmu);
  EXPECT_EQ(cmu.engines[0].setA.Scene()[5], 1);
  EXPECT_EQ(cmu.engines[0].setB.Name()[0], 4);
  EXPECT_EQ(cmu.engines[1].setB.Scene()[5], 0);
}

TEST_F(ServicesTest, BlockContinuationRunsOnce) {
  // Static because the lambda captures nothing and could not reach a local; set to 0 again so that
  // a repeated run in the same process counts afresh.
  static int runs = 0;
  runs = 0;
  cmu.gpBlockContinuation = [](VirtualCmu&) { ++runs; };
  VirtualCmuRunBlockContinuation(cmu);
  VirtualCmuRunBlockContinuation(cmu);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace simtest
