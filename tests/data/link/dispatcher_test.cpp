// The dispatcher on its own: what a received message changes, whom it tells, and what it
// refuses. Runs on the test thread, so the view's handlers run inside the calls.
#include <memory>

#include "data/link/link_endpoint_hooks.h"
#include "data/link/meter_frames.h"
#include "data/link/meter_wake_events.h"
#include "tests/data/link_fixture.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

using linktest::LinkView;
using linktest::MarkRecorder;
using linktest::Message;
using linktest::RecordingEndpoint;

constexpr int32_t kSyncConnectPopup = 9;

// The endpoint and the mark recorder are members of the fixture, reached by the dispatcher through
// global slots. They are installed after the base set-up and taken out before the base tear-down,
// so no slot outlives the object it points to.
class DispatchTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    LinkEndpointSlot::Set(&endpoint);
    StoreStateSlot::Set(&marks);
  }
  void TearDown() override {
    // The events belong to the test body and are already destroyed here, so the global pointers
    // must not keep them.
    ghMeterWakeEvent = nullptr;
    ghGeqMeterWakeEvent = nullptr;
    LinkEndpointSlot::Set(nullptr);
    StoreStateSlot::Set(nullptr);
    StoreTest::TearDown();
  }
  CSystemData& Online() {
    CSystemData& sd = Start();
    sd.SetView(nullptr, &view);
    return sd;
  }
  void Dispatch(const Bytes& message) { store->DispatchReceivedMessage(message.data()); }

  plat::QueuePump pump;
  LinkView view;
  RecordingEndpoint endpoint;
  MarkRecorder marks;
};

TEST_F(DispatchTest, AWriteIsCutAtTheEndOfItsImage) {
  CSystemData& sd = Online();
  Dispatch(Message(AREA_COMMON_SETUP, 120, Bytes(10, 0xAB)));
  for (int i = 120; i < 128; ++i) EXPECT_EQ(sd.m_abyCommonSetup[i], 0xAB);
  ASSERT_EQ(view.Count(WMU_AREA_COMMON_SETUP), 1u);
  // The view is told the length stored, not the length received: 10 bytes from 120 in a 128-byte
  // image leave 8.
  EXPECT_EQ(view.MessagesOf(WMU_AREA_COMMON_SETUP)[0].lParam, 8);

  Dispatch(Message(AREA_COMMON_SETUP, 128, {1}));   // at the end: ignored
  Dispatch(Message(59, 0, {1}));                    // no such area
  Dispatch(Message(AREA_NAME, 0, {}));              // no data
  // Still the one message from the first write: a refused write tells the view nothing.
  EXPECT_EQ(view.Messages().size(), 1u);
}

TEST_F(DispatchTest, WhileConnectingTheViewHearsOnlyPermissionAndConsoleAttachment) {
  CSystemData& sd = Online();
  // In this state data still goes into the images, as the Name byte shows, but the view hears only
  // of Common Setup 104 and Engine Status 66, and no modified mark is set.
  sd.m_nSyncState = kSyncConnectPopup;
  Dispatch(Message(AREA_NAME, 5, {'q'}));
  Dispatch(Message(AREA_COMMON_SETUP, 104, {7}));
  Dispatch(Message(AREA_ENGINE_STATUS, 66, {0, 1}));
  EXPECT_EQ(sd.m_abyName[5], 'q');
  EXPECT_EQ(view.Count(WMU_AREA_NAME), 0u);
  EXPECT_EQ(view.Count(WMU_AREA_COMMON_SETUP), 1u);
  EXPECT_EQ(view.Count(WMU_AREA_ENGINE_STATUS_A), 1u);
  EXPECT_TRUE(marks.Marks().empty());
}

TEST_F(DispatchTest, TheConsoleRefusingAConnectionIsPosted) {
  CSystemData& sd = Online();
  sd.m_bConnecting = 1;
  const uint8_t before = sd.m_abyCommonSetup[34];
  Dispatch(Message(AREA_COMMON_SETUP, 34, {1}));
  // The refusal is posted rather than sent, so the view receives it only when the queue is pumped.
  pump.ProcessPending();
  ASSERT_EQ(view.Count(WMU_LINK_REFUSED), 1u);
  EXPECT_EQ(view.MessagesOf(WMU_LINK_REFUSED)[0].wParam, 3u);
  EXPECT_FALSE(view.MessagesOf(WMU_LINK_REFUSED)[0].sent);
  EXPECT_EQ(sd.m_abyCommonSetup[34], before);   // the refusal is not written into the image
}

TEST_F(DispatchTest, MeterFramesWakeTheMeterThreadsAndRefreshTheLamp) {
  CSystemData& sd = Online();
  plat::Event levelWake;
  plat::Event geqWake;
  ghMeterWakeEvent = &levelWake;
  ghGeqMeterWakeEvent = &geqWake;
  sd.m_bMeterRequest = 1;

  // In a meter frame the address selects an entry instead of being an offset: 0x1000 with 114
  // bytes fills a stretch that includes meter byte 144.
  Dispatch(Message(AREA_METER + AREA_SECOND_OFFSET, 0x1000, Bytes(114, 9)));
  EXPECT_EQ(sd.m_abyMeter[144], 9);
  EXPECT_TRUE(levelWake.IsSet() && geqWake.IsSet());
  EXPECT_EQ(endpoint.meterLamp, 1);

  // The first frame left the event set. It is cleared so that the two dropped frames can be seen
  // not to wake anything.
  levelWake.ResetEvent();
  Dispatch(Message(AREA_METER, 0x2F00, Bytes(10, 9)));   // the empty entry: dropped
  Dispatch(Message(AREA_METER, 0x1000, Bytes(20, 9)));   // shorter than its entry: dropped
  EXPECT_FALSE(levelWake.IsSet());
  EXPECT_EQ(endpoint.meterLamp, 1);

  // Plain Meter writes: the status bytes refresh the lamp, others wake the threads.
  Dispatch(Message(AREA_METER, 2139, {1, 2}));
  // The lamp counter goes from 1 to 2 while the event stays clear, so a status write takes the
  // lamp path only.
  EXPECT_EQ(endpoint.meterLamp, 2);
  EXPECT_FALSE(levelWake.IsSet());
  Dispatch(Message(AREA_METER, 100, {1}));
  EXPECT_TRUE(levelWake.IsSet());
  EXPECT_TRUE(view.Messages().empty());   // the Meter area has no data-change message
}

// The pairs sit on both sides of a limit: Scene 56 marks and 55 does not, Patch 148 marks and 147
// does not. Area codes raised by 16 are marked as well.
TEST_F(DispatchTest, ModifiedMarksFollowTheAreaAndAddress) {
  struct Case {
    AreaCode area;
    int address;
    std::vector<int> marks;
  } cases[] = {
      {AREA_SCENE, 56, {3}},      {AREA_SCENE, 55, {}},      {AREA_PATCH + 16, 148, {1}},
      {AREA_PATCH, 147, {}},      {AREA_UNIT, 742, {0}},     {AREA_UNIT, 720, {}},
      {AREA_UNIT + 16, 2973, {0}}, {AREA_NAME + 16, 0, {2}}, {AREA_COMMON_SETUP, 0, {}},
  };
  Online();
  for (const Case& c : cases) {
    // The recorder accumulates, so it is emptied before each case.
    marks.marks.clear();
    Dispatch(Message(c.area, c.address, {1}));
    EXPECT_EQ(marks.Marks(), c.marks) << "area " << int{c.area} << " address " << c.address;
  }
}

TEST_F(DispatchTest, ABitCodePastTheImageStopsTheWriteAndIsShown) {
  CSystemData& sd = Online();
  const int last = static_cast<int>(UNIT_IMAGE_SIZE) - 1;
  // 0x41 sets bit 1 of the last byte, giving 0x02. 0x49 is eight bits further on and falls in the
  // byte after the image, which ends the write. Had 0x42 been applied too, the byte would be 0x06.
  Dispatch(Message(AREA_UNIT | LINK_OP_BIT, last, {0x41, 0x49, 0x42}));
  EXPECT_EQ(sd.m_abyUnit[last], 0x02);   // the first code applied, the third not reached
  EXPECT_EQ(view.Count(WMU_AREA_UNIT_BIT), 1u);
  // The pane shows the message as received, so the address is the last byte (0xB9F = 2975) and the
  // length is all three codes, not the one applied.
  EXPECT_EQ(view.PaneTexts(), std::vector<std::string>{"TYPE=42 ADR= B9F LEN= 3"});
}

}  // namespace
}  // namespace datatest
