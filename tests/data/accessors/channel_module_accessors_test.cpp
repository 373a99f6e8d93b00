/*
 * Checks where the channel module accessors put levels, cues, group assigns, safes and inserts.
 * Each test prepares the image bytes that steer a setter, such as pair flags or patch words, and
 * compares the decoded writes in order. Calls that must be ignored are mixed in with valid ones,
 * so an extra write would break the comparison. Values for getters are put into the image by hand
 * because no answer comes back.
 */
#include "data/accessors/channel_module_accessors.h"

#include "data/maps/scene_addresses.h"
#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using ModuleTest = AccessorTest;


// Balance runs from 0 to 126 and is stored as a signed offset from 63, so 0 is sent as -63, or
// 0xC1. In a MIX pair the even byte holds the balance and the odd byte the level. The stereo
// outputs have it the other way round, with the level at 9952 and the balance at 9953.
TEST_F(ModuleTest, OutputLevelAndBalanceMembers) {
  sd->m_abyScene[SC_MIX_PAIR_ON] = 0x01;   // MIX 1-2 paired
  SetOutputFader(0, 100);
  SetOutputBalance(1, 0);
  SetOutputFader(2, 90);    // MIX 3 unpaired: its own byte
  SetOutputBalance(2, 10);  // and no balance
  SetOutputFader(73, 80);
  SetOutputBalance(72, 126);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(9793, {100}), SceneData(9792, {0xC1}), SceneData(9794, {90}),
                                         SceneData(9952, {80}), SceneData(9953, {63})}));
  // An unpaired MIX has no balance and reports the centre.
  EXPECT_EQ(GetOutputBalance(2), 63);
  sd->m_abyScene[9792] = 0xC1;
  EXPECT_EQ(GetOutputBalance(0), 0);
  sd->m_abyScene[9953] = uint8_t(-20);
  EXPECT_EQ(GetOutputBalance(73), 43);
  sd->m_abyScene[9952] = 55;
  EXPECT_EQ(GetOutputFader(73), 55);
}

// Input 9 is bit 1 of byte 203, and the other bank's copy lies 64 bytes higher at 267. Either link
// flag causes the second write, and the own bank is always written first. Stereo outputs share a
// cue bit per pair: 72 and 73 use bit 1, 74 and 75 use bit 2.
TEST_F(ModuleTest, CueGoesToTheOtherBankWhenTheBanksAreLinked) {
  SetInputCue(9, 1);
  EXPECT_EQ(Sent(), std::vector<Write>{BitAt(AREA_ENGINE_SETUP, 203, 1, 1)});
  sd->m_abyCommonSetup[101] = 0x01;
  SetInputCue(9, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_ENGINE_SETUP, 203, 1, 1), BitAt(AREA_ENGINE_SETUP, 267, 1, 1)}));
  sd->m_abyCommonSetup[101] = 0;
  sd->m_abyConsoleSetup[0][178] = 0x01;
  sd->m_abyConsoleSetup[0][90] = 1;   // the second bank is the own one
  SetOutputCue(72, 1);
  SetOutputCue(75, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_ENGINE_SETUP, 289, 1, 1), BitAt(AREA_ENGINE_SETUP, 225, 1, 1),
                                         BitAt(AREA_ENGINE_SETUP, 289, 2, 1), BitAt(AREA_ENGINE_SETUP, 225, 2, 1)}));
  sd->m_abyEngineSetup[0][289] = 0x04;
  EXPECT_EQ(GetOutputCue(74), 1);
  EXPECT_EQ(GetOutputCue(72), 0);
}

// Three of the twelve calls send nothing: a DCA assign outside MIX, an output mute group below 9,
// and input 112. Two MIXes share an assign byte with four bits each, so MIX 4 on DCA 10 is bit 4 +
// 1 of the second byte.
TEST_F(ModuleTest, GroupsSafesAndInserts) {
  SetInputDcaAssign(0, 11, 1);
  SetInputMuteGroupAssign(97, 0, 1);
  SetOutputDcaAssign(3, 9, 1);
  SetOutputDcaAssign(50, 9, 1);      // only MIX has DCA assigns
  SetOutputMuteGroupAssign(74, 8, 1);
  SetOutputMuteGroupAssign(0, 3, 1);  // only groups 9-12
  SetOutputMuteSafe(75, 1);
  SetOutputRecallSafe(74, 1);
  SetInputRecallSafe(100, 1);
  SetInputInsertOn(5, 1);
  SetOutputInsertPoint(72, 4);
  SetInputChannelOn(112, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(InputGroupAssignAddress(0, 0, 11), 3, 1),
                                         SceneBit(InputGroupAssignAddress(1, 97, 0), 0, 1), SceneBit(14833, 5, 1),
                                         SceneBit(17749, 4, 1), BitAt(AREA_ENGINE_SETUP, 133, 1, 1),
                                         BitAt(AREA_ENGINE_SETUP, 81, 5, 1), BitAt(AREA_ENGINE_SETUP, 94, 4, 1),
                                         SceneBit(NormalInputBitAddress(10051, 5), 5, 1), SceneData(2294, {4})}));
  int byte = 0, bit = 0;
  ASSERT_TRUE(OutputRecallSafeBit(73, &byte, &bit));
  EXPECT_EQ(byte, 81);
  EXPECT_EQ(bit, 4);
  EXPECT_FALSE(OutputMuteSafeBit(76, &byte, &bit));
}

// With a first argument of 1, group 0 means group 9 and an input using it gives 2. With 0, the
// group number is taken as it is and a MIX using it gives 1. The last argument picks DCA (0) or
// mute group (1).
TEST_F(ModuleTest, SharedGroupUser) {
  EXPECT_EQ(GetDcaMuteGroupUser(1, 0, 0), 0);
  sd->m_abyScene[InputGroupAssignAddress(0, 60, 8)] = 0x01;   // CH 61 on DCA 9
  EXPECT_EQ(GetDcaMuteGroupUser(1, 0, 0), 2);
  sd->m_abyScene[14856 + 1] = 0x20;   // MIX 4 (odd) on mute group 10
  EXPECT_EQ(GetDcaMuteGroupUser(0, 9, 1), 1);
  EXPECT_EQ(GetDcaMuteGroupUser(0, 9, 0), 0);
  EXPECT_EQ(GetDcaMuteGroupUser(0, 5, 1), 0);
  // No other kind of group exists: the mute-group bytes must not answer for it.
  EXPECT_EQ(GetDcaMuteGroupUser(0, 9, 2), 0);
  EXPECT_EQ(GetDcaMuteGroupUser(1, 0, 2), 0);
}

// The safe belongs to the patched port, not to the channel. Port 37 is 32 + 5, so it lands in the
// second unit's four bytes at bit 5. With an unsuitable unit type or an unassigned channel nothing
// is sent.
TEST_F(ModuleTest, PortRecallSafeNeedsAHeadAmpPort) {
  sd->m_abyPatch[148 + 2 * 3] = 0;
  sd->m_abyPatch[148 + 2 * 3 + 1] = 37;   // unit 2, position 5
  sd->m_abyUnit[4 + 1] = 0;               // an analogue input unit
  SetInputPortRecallSafe(3, 1);
  EXPECT_EQ(Sent(), std::vector<Write>{BitAt(AREA_ENGINE_SETUP, 626 + 4 + 0, 5, 1)});
  sd->m_abyUnit[4 + 1] = 3;   // an output-only type
  SetInputPortRecallSafe(3, 1);
  sd->m_abyPatch[148 + 2 * 3] = 0xFF;
  sd->m_abyPatch[148 + 2 * 3 + 1] = 0xFF;
  SetInputPortRecallSafe(3, 1);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace datatest
