#include "remote/remote_change_marking.h"

#include <gtest/gtest.h>

#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "remote/remote_dirty_set.h"
#include "tests/support/temp_program_folder.h"

namespace remotetest {
namespace {

constexpr int kMarkPairBits = 2832;
constexpr int kMarkPan = 4164;
constexpr int kMarkBitWrite = 0x40;
constexpr uint32_t kAllWord0 = 0x0FFFFFFF;

// The marks of local changes over a store mirroring model 2, remote pair p on local pair p.
class RemoteChangeMarkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<CSystemData>();
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
    assign = ReadRemoteAssign(*store);
  }
  void Write(int area, int address, uint8_t value, int origin = 0) {
    marker.OnRemoteLocalChange(*store, 0, area, address, &value, 1, origin);
  }
  void WriteBit(int area, int address, int bit, int origin = 0) {
    const uint8_t code = static_cast<uint8_t>(bit);
    marker.OnRemoteLocalChange(*store, kMarkBitWrite, area, address, &code, 1, origin);
  }
  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
  RemoteAssign assign;
  RemoteDirtySet dirty;
  RemoteChangeMarker marker{dirty};
};

TEST_F(RemoteChangeMarkingTest, ALocalChangeMarksTheRemoteParameterThatMirrorsIt) {
  Write(AREA_SCENE, SC_INPUT_FADER, 99);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u);
  Write(AREA_SCENE + AREA_SECOND_OFFSET, SC_INPUT_FADER, 99);   // the engine not selected
  EXPECT_EQ(dirty.TakeChannel(0, 0), 0u);
}

TEST_F(RemoteChangeMarkingTest, TheOddMemberOfALinkedPairMarksOnlyWhatIsItsOwn) {
  store->m_abyScene[kMarkPairBits] |= 0x01;   // CH 1-2 linked
  Write(AREA_SCENE, SC_INPUT_FADER + 1, 99);
  EXPECT_EQ(dirty.TakeChannel(1, 0), 0u);
  WriteBit(AREA_SCENE, kMarkPairBits, 0);   // the pair's bit, whichever member changed it
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u << 3);
  Write(AREA_SCENE, kMarkPan + 1, 70);
  EXPECT_EQ(dirty.TakeChannel(1, 1), 1u << 15);
}

TEST_F(RemoteChangeMarkingTest, ConsoleSetupCueModeMarksOnlyABitWriteOfBitOne) {
  Write(AREA_CONSOLE_SETUP, CS_CUE_MODE, 0x02);
  EXPECT_EQ(dirty.PeekGlobal(), 0u);
  WriteBit(AREA_CONSOLE_SETUP, CS_CUE_MODE, 1);
  EXPECT_EQ(dirty.PeekGlobal(), 1u << 4);
}

TEST_F(RemoteChangeMarkingTest, ARemoteConsolesOwnChangeIsNotEchoed) {
  const int origin = 1;   // remote channel 0
  Write(AREA_SCENE, SC_INPUT_FADER, 99, origin);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 0u);
  Write(AREA_SCENE, 9792, 99, origin);   // MIX 1 fader
  Write(AREA_CONSOLE_SETUP, CS_SELECTED_INPUT, 3, origin);
  Write(AREA_SCENE, 9992, 99, origin);   // DCA slot 0
  EXPECT_EQ(dirty.TakeMix(0), 0u);
  EXPECT_EQ(dirty.PeekGlobal(), 0u);
  EXPECT_EQ(dirty.TakeDca(0), 0u);
  // The pan of CH 2 changed along with CH 1's under a link: the partner's pan is sent.
  Write(AREA_SCENE, kMarkPan + 1, 70, origin);
  EXPECT_EQ(dirty.TakeChannel(1, 1), 1u << 15);
  Write(AREA_SCENE, kMarkPan, 70, origin);
  EXPECT_EQ(dirty.TakeChannel(0, 1), 0u);
}

TEST_F(RemoteChangeMarkingTest, TheOwnPanIsToldFromThePartnersUnderAnyAssignment) {
  store->m_nRemoteChAssign[0] = 3;   // remote pair 0 on local CH 5/6
  store->m_nRemoteChAssign[2] = 0;
  Write(AREA_SCENE, kMarkPan + 4, 70, 1);   // CH 5's pan, sent by remote channel 0
  EXPECT_EQ(dirty.TakeChannel(0, 1), 0u);
  Write(AREA_SCENE, kMarkPan + 5, 70, 1);   // CH 6's, changed with it
  EXPECT_EQ(dirty.TakeChannel(1, 1), 1u << 15);
}

TEST_F(RemoteChangeMarkingTest, APairingEventOfAMixMarksBothMixesAndTheAssignedSends) {
  marker.OnRemotePairEvent(*store, 1, 1);   // MIX 1/2
  EXPECT_EQ(dirty.TakeMix(0), kAllWord0);
  EXPECT_EQ(dirty.TakeMix(1), kAllWord0);
  EXPECT_EQ(dirty.TakeChannel(95, 3), (1u << 0) | (1u << 1) | (1u << 12));
  EXPECT_EQ(dirty.TakeChannel(0, 2), (1u << 0) | (1u << 1) | (1u << 12) | (1u << 13));
}

TEST_F(RemoteChangeMarkingTest, ACueWriteMarksTheChangedBitsAndKeepsTheRest) {
  const uint8_t on = 0x01;
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST, &on, 1);        // CH 1
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u << 2);
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST + 1, &on, 1);    // CH 9
  EXPECT_EQ(dirty.TakeChannel(8, 0), 1u << 2);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 0u) << "CH 1's cue stays as it was";
  uint8_t whole[29] = {};
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST, whole, 29);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u << 2);
  EXPECT_EQ(dirty.TakeChannel(8, 0), 1u << 2);
}

}  // namespace
}  // namespace remotetest
