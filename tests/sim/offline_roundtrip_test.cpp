// The simulation behind the real data store: an edit made offline through the store's
// accessor reaches the simulation, and its answer, with the paired partner, comes back
// through the loop-back and the receive path into the PC's image and onto the view.

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "tests/sim/program_simulation_fixture.h"

namespace simtest {
namespace {

class OfflineRoundTrip : public ProgramSimulationTest {
 protected:
  void SetUp() override {
    ProgramSimulationTest::SetUp();
    // CH 1-2 paired as a stereo pair before the simulation takes the store's images.
    store->m_abyScene[2832] |= 0x01;
    Install();
  }
  // What the data-receive thread does with each message the library returns.
  void Receive() { LoopBack::DeliverTo(*store); }
};

TEST_F(OfflineRoundTrip, FaderOfTheOddMemberComesBackForBoth) {
  SetInputFader(1, 100);   // CH 2
  EXPECT_EQ(store->m_abyScene[2989], 0);               // the PC's image waits for the echo
  ASSERT_EQ(LoopBack::queue.size(), 1u);
  EXPECT_EQ(LoopBack::queue[0][LINK_OFS_DEST], LINK_ID_SIMULATION);
  Receive();
  EXPECT_EQ(store->m_abyScene[2988], 100);
  EXPECT_EQ(store->m_abyScene[2989], 100);
  const auto changes = view->MessagesOf(WMU_AREA_SCENE);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].wParam, 2988u);
  EXPECT_EQ(changes[0].lParam, 2);
}

TEST_F(OfflineRoundTrip, EqRecordOfOneMemberIsCopiedToThePartner) {
  const uint8_t eq[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  ASSERT_TRUE(store->SetSceneStr(10204, eq, sizeof eq));   // CH 1 EQ record
  Receive();
  EXPECT_EQ(std::vector<uint8_t>(store->m_abyScene + 10220, store->m_abyScene + 10236),
            std::vector<uint8_t>(std::begin(eq), std::end(eq)));
  const auto changes = view->MessagesOf(WMU_AREA_SCENE);
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[1].wParam, 10220u);
}

TEST_F(OfflineRoundTrip, BitParameterComesBackWithThePartnersBit) {
  SetInputHpfOn(0, 1);   // CH 1
  ASSERT_EQ(LoopBack::queue.size(), 1u);
  EXPECT_EQ(Data(LoopBack::queue[0]), (Bytes{MakeBitWriteCode(1, 0, 0), MakeBitWriteCode(1, 0, 1)}));
  Receive();
  EXPECT_EQ(store->m_abyScene[10060], 0x03);
  EXPECT_EQ(view->MessagesOf(WMU_AREA_SCENE_BIT).size(), 2u);
}

TEST_F(OfflineRoundTrip, ChannelOnRefusedByTheLrMonoTypeNeverComesBack) {
  // CH 1-2 in R-MONO: only CH 2 switches on.
  store->m_abyScene[4314] = 2;
  ProgramVirtualCmu().engines[0].setA.Scene()[4314] = 2;
  SetInputChannelOn(0, 1);
  EXPECT_TRUE(LoopBack::queue.empty());
  SetInputChannelOn(1, 1);
  Receive();
  EXPECT_EQ(store->m_abyScene[2838] & 0x03, 0x02);
}

TEST_F(OfflineRoundTrip, SharedSetupImagesChangeAtOnce) {
  const uint8_t value = 7;
  store->SendAreaData(AREA_COMMON_SETUP, 20, &value, 1);
  EXPECT_EQ(store->m_abyCommonSetup[20], 7);
  ASSERT_EQ(LoopBack::queue.size(), 1u);
  Receive();
  EXPECT_EQ(view->MessagesOf(WMU_AREA_COMMON_SETUP).size(), 1u);
}

}  // namespace
}  // namespace simtest
