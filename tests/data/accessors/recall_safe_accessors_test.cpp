/*
 * Checks where the recall safe and selective recall setters put their bits: recall safe goes to
 * the Engine Setup, selective recall to the scene. Channels that form a stereo pair can share a
 * bit or a group byte, and two outputs can share one byte as two nibbles.
 */
#include "data/accessors/recall_safe_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using RecallSafeTest = AccessorTest;

TEST_F(RecallSafeTest, FlagsAndGroupsOfBothFamilies) {
  SetInputRecallSafeFlag(19, 1);
  SetInputSelectiveRecall(97, 1);
  SetOutputRecallSafeFlag(72, 1);
  SetOutputRecallSafeFlag(73, 1);   // STEREO A L and R: one bit
  SetOutputSelectiveRecall(73, 1);
  // Output 76 lies past the last stereo output, 75, and adds no write.
  SetOutputSelectiveRecall(76, 1);
  SetInputRecallSafeGroup(96, 2, 1);
  SetInputRecallSafeGroup(97, 2, 1);   // both halves share one byte
  // Group -1 stands for all groups, so the whole byte is written as 0 instead of a single bit.
  SetInputSelectiveRecallGroup(5, -1, 0);
  SetOutputRecallSafeGroup(0, 3, 1);
  SetOutputRecallSafeGroup(48, 3, 1);   // a MATRIX has no group 3
  SetOutputSelectiveRecallGroup(75, 1, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_ENGINE_SETUP, 84, 3, 1), SceneBit(202, 1, 1),
                                         BitAt(AREA_ENGINE_SETUP, 81, 4, 1), BitAt(AREA_ENGINE_SETUP, 81, 4, 1),
                                         SceneBit(189, 4, 1), BitAt(AREA_ENGINE_SETUP, 580, 2, 1),
                                         BitAt(AREA_ENGINE_SETUP, 580, 2, 1), SceneData(223, {0}),
                                         BitAt(AREA_ENGINE_SETUP, 588, 3, 1), SceneBit(346, 5, 1)}));
}

TEST_F(RecallSafeTest, ClearingAllGroupsOfAnOutputKeepsItsNeighboursNibble) {
  sd->m_abyEngineSetup[0][588] = 0x5A;
  SetOutputRecallSafeGroup(1, -1, 0);
  // Output 1 owns the high nibble of byte 588, so 0x5A becomes 0x0A. Output 72 below owns the low
  // one of byte 346, which leaves 0x50.
  EXPECT_EQ(Sent(), std::vector<Write>{DataAt(AREA_ENGINE_SETUP, 588, {0x0A})});
  sd->m_abyScene[346] = 0x5A;
  SetOutputSelectiveRecallGroup(72, -1, 0);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(346, {0x50})});
}

}  // namespace
}  // namespace datatest
