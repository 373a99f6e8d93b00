#include "remote/remote_receive_map.h"

#include <gtest/gtest.h>

#include "data/io/patch_lock.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "remote/remote_assign.h"
#include "tests/sim/program_simulation_fixture.h"

namespace remotetest {
namespace {

constexpr uint8_t kModel2Device = 0x06;
constexpr int kPairBits = 2832;
constexpr int kToStereo = 2841;

// Remote changes applied to the store with the simulation answering, model 2 mirrored with
// remote pair p on local pair p.
class RemoteReceiveMapTest : public simtest::ProgramSimulationTest {
 protected:
  void SetUp() override {
    ProgramSimulationTest::SetUp();
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
    InstallRemoteReceiveMap();
  }
  // One parameter change of the normal table (or `device`, `command`) for remote `channel`.
  int Receive(uint8_t element, uint8_t parameter, int channel, int32_t value, uint8_t device = 0x7F,
              uint8_t command = 0x01) {
    uint8_t m[14] = {0xF0, 0x43, 0x10, 0x3E, device, command, element, parameter, static_cast<uint8_t>(channel)};
    PackRemoteValue(m + 9, value);
    m[13] = 0xF7;
    RemoteParamRecord record;
    const int row = ParseRemoteMessage(m, sizeof m, kModel2Device, &record, nullptr);
    Settle();
    return row;
  }
};

TEST_F(RemoteReceiveMapTest, AFaderChangeGoesThroughTheSetterAndTheEchoIntoTheImage) {
  Install();
  ASSERT_GE(Receive(0x1C, 0x00, 0, 823), 0);
  EXPECT_EQ(Scene()[SC_INPUT_FADER], 99);
  Receive(0x1C, 0x00, 0, 5000);   // clamped to the top of the scale
  EXPECT_EQ(Scene()[SC_INPUT_FADER], 127);
  Receive(0x1C, 0x00, 96, 823);   // beyond model 2's channels
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 96], 0);
}

TEST_F(RemoteReceiveMapTest, TheOddMemberOfALinkedPairFollowsOnlyItsOwnRows) {
  Scene()[kPairBits] |= 0x01;   // CH 1-2 linked
  Install();
  Receive(0x1C, 0x00, 1, 823);   // fader of CH 2
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 1], 0);
  Receive(0x1A, 0x00, 1, 1);     // ON of CH 2
  EXPECT_EQ(Scene()[SC_INPUT_ON] & 0x02, 0);
  Receive(0x22, 0x00, 1, 1);     // TO ST follows either member
  EXPECT_NE(Scene()[kToStereo] & 0x02, 0);
}

TEST_F(RemoteReceiveMapTest, ALockedOnSwitchIsRefusedWithTheLockMessage) {
  Install();
  const int lock = LOCK_ON | (1 << 5);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD] = static_cast<uint8_t>(lock >> 8);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD + 1] = static_cast<uint8_t>(lock);
  Receive(0x1A, 0x00, 0, 1);
  EXPECT_EQ(Scene()[SC_INPUT_ON] & 0x01, 0);
  EXPECT_FALSE(view->MessagesOf(WMU_VIEW_REQUEST).empty());
}

TEST_F(RemoteReceiveMapTest, CurrentSceneNumbersComeFromTheRemoteWindow) {
  Install();
  store->m_nRemoteSceneAssign = 3;
  const struct {
    int32_t value;
    int scene;
  } cases[] = {{1, 0}, {2, 151}, {100, 249}, {101, 249}, {0, 249}, {-4, 249}};
  for (const auto& c : cases) {
    Receive(0x0A, 0x00, 0, c.value, kModel2Device, 0x04);
    EXPECT_EQ(store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0), c.scene) << c.value;
  }
}

TEST_F(RemoteReceiveMapTest, NameCharactersLandInTheShortOrLongName) {
  Install();
  const uint8_t* names = store->m_abyName;
  Receive(0x04, 5, 0, 'K', kModel2Device, 0x02);
  EXPECT_EQ(names[InputNameOffset(0, 1) + 1], 'K');
  Receive(0x04, 2, 0, 'Q', kModel2Device, 0x02);
  EXPECT_EQ(names[InputNameOffset(0, 0) + 2], 'Q');
  const std::vector<uint8_t> before(names, names + NAME_RECORD_SIZE);
  Receive(0x04, 12, 0, 'Z', kModel2Device, 0x02);
  EXPECT_EQ(std::vector<uint8_t>(names, names + NAME_RECORD_SIZE), before);
}

TEST_F(RemoteReceiveMapTest, ARecallOfflineIsABitWriteOfTheRecallEvent) {
  Install();
  uint8_t m[14] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0xF7};
  RemoteParamRecord record;
  ASSERT_GE(ParseRemoteMessage(m, sizeof m, kModel2Device, &record, nullptr), 0);
  const auto sent = Sent(AREA_EVENT, 0);
  ASSERT_EQ(sent.size(), 1u);
}

}  // namespace
}  // namespace remotetest
