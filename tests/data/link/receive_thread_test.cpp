// The data-receive thread against the test interface library: what a peer sends reaches the
// images and the view, and the line supervision reports silence and overdue answers.
#include <atomic>
#include <thread>

#include "tests/data/link_fixture.h"

namespace linktest {
namespace {

constexpr uint8_t kUnitBit = AREA_UNIT | LINK_OP_BIT;
constexpr uint8_t kPatchRequest = AREA_PATCH | LINK_OP_REQUEST;

TEST_F(LinkTest, LinkStatusSetsTheOwnIdAndRefreshesTheTopBarOnce) {
  CSystemData& sd = Start();
  ASSERT_TRUE(sd.m_hInterfaceLib);
  EXPECT_EQ(sd.m_byOwnId, LINK_ID_PC_CONSOLE);

  iface->Feed({0x01, LINK_STATUS_ENGINE});
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_REFRESH_TOP) == 1 && sd.m_bLineAlive; }));
  EXPECT_EQ(sd.m_byOwnId, LINK_ID_PC_ENGINE);
  iface->Feed({0x01, LINK_STATUS_ENGINE});
  iface->Feed({0x01, 0x07});   // no link kind: ignored
  iface->Feed({0x01, LINK_STATUS_CONSOLE});
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_REFRESH_TOP) == 2; }));
  EXPECT_EQ(sd.m_byOwnId, LINK_ID_PC_CONSOLE);
  const auto states = view.MessagesOf(WMU_LINK_STATE);
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states.back().wParam, 1u);
}

TEST_F(LinkTest, ReceivedWritesReachTheImagesAndTheViewThroughSentMessages) {
  CSystemData& sd = Start();
  sd.m_bOffline = 0;
  iface->Feed(Message(AREA_NAME, 100, {'A', 'B', 'C'}));
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1 && !marks.Marks().empty(); }));
  const auto m = view.MessagesOf(WMU_AREA_NAME)[0];
  EXPECT_TRUE(m.sent);
  EXPECT_EQ(m.wParam, 100u);
  EXPECT_EQ(m.lParam, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sd.m_abyName + 100), 3), "ABC");
  EXPECT_EQ(marks.Marks(), std::vector<int>{2});

  // While the console loads a file the image and the view follow, the memory is not marked.
  sd.m_byConsoleLoading = 1;
  iface->Feed(Message(AREA_NAME, 200, {'Z'}));
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 2; }));
  EXPECT_EQ(sd.m_abyName[200], 'Z');
  EXPECT_EQ(marks.Marks().size(), 1u);
}

TEST_F(LinkTest, BitWriteSetsTheAddressedBitAndSendsItsRecord) {
  CSystemData& sd = Start();
  sd.m_bOffline = 0;
  sd.m_abyUnit[13] = 0x01;
  iface->Feed(Message(kUnitBit, 10, {0x5B}));   // value 1, offset 3, bit 3
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_UNIT_BIT) == 1; }));
  EXPECT_EQ(sd.m_abyUnit[13], 0x09);
  EXPECT_EQ(view.MessagesOf(WMU_AREA_UNIT_BIT)[0].wParam, 10u);
  ASSERT_EQ(view.Bits().size(), 1u);
  EXPECT_EQ(view.Bits()[0].bit, 3);
  EXPECT_EQ(view.Bits()[0].count, 1);

  iface->Feed(Message(kUnitBit, 10, {0x1B}));   // value 0
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_UNIT_BIT) == 2; }));
  EXPECT_EQ(sd.m_abyUnit[13], 0x01);
}

TEST_F(LinkTest, AConsoleRequestIsAnsweredFromTheImage) {
  CSystemData& sd = Start();
  sd.m_bOffline = 0;
  const Bytes patch = {0x11, 0x22, 0x33, 0x44};
  std::copy(patch.begin(), patch.end(), sd.m_abyPatch + 148);
  const size_t before = iface->Sent().size();
  iface->Feed(Message(kPatchRequest, 148, {0x00, 0x04}));
  ASSERT_TRUE(WaitFor([&] { return iface->Sent().size() > before; }));
  const Bytes answer = iface->Sent().back();
  EXPECT_EQ(answer, Message(AREA_PATCH | LINK_OP_ANSWER, 148, patch, LINK_ID_SIMULATION, LINK_ID_PC_CONSOLE));

  // A request that runs past the image is answered up to its end only.
  iface->Feed(Message(kPatchRequest, PATCH_IMAGE_SIZE - 2, {0x00, 0x10}));
  ASSERT_TRUE(WaitFor([&] { return iface->Sent().size() > before + 1; }));
  EXPECT_EQ(LinkDataLength(iface->Sent().back().data()), 2);
}

TEST_F(LinkTest, AMessageWhoseCountByteClaimsMoreThanArrivedIsDropped) {
  CSystemData& sd = Start();
  sd.m_bOffline = 0;
  Bytes truncated = Message(AREA_NAME, 0, {'X', 'X', 'X', 'X'});
  truncated.resize(truncated.size() - 2);
  iface->Feed(truncated);
  iface->Feed(Message(AREA_NAME, 10, {'O'}));
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1; }));
  EXPECT_EQ(view.MessagesOf(WMU_AREA_NAME)[0].wParam, 10u);
  EXPECT_EQ(sd.m_abyName[0], 0);
}

TEST_F(LinkTest, SilenceAfterALiveLineIsReportedOnlineAndOffline) {
  for (bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    store.reset();
    iface.reset();
    pump.ProcessPending();   // what the last store posted
    view.Clear();
    CSystemData& sd = Start();
    sd.m_bOffline = online ? 0 : 1;
    if (online) sd.m_bLineAlive = 1;
    else iface->Feed({0x01, LINK_STATUS_CONSOLE});
    ASSERT_TRUE(WaitFor([&] {
      auto s = view.MessagesOf(WMU_LINK_STATE);
      return !s.empty() && s.back().wParam == 0 && sd.m_bSilence;
    }));
    EXPECT_GT(sd.m_dwSilence, 1000u);
    EXPECT_EQ(view.Count(WMU_LINK_ERROR) > 0, online);
  }
}

// A device switch and a stop get the receive thread out of the library's receive at once,
// however long that receive would wait.
TEST_F(LinkTest, AReceiveWithoutTimeLimitIsWokenForAReopenAndAStop) {
  CSystemData& sd = Start();
  sd.m_bOffline = 0;
  iface->SetReceiveWithoutLimit(true);
  // Once this has been dispatched, the thread's next wait is one without a limit.
  iface->Feed(Message(AREA_NAME, 100, {'A'}));
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 1 && iface->Status().receiving == 1; }));
  const int inits = iface->Status().initCalls;
  std::atomic<bool> reopened{false};
  std::thread reopen([&] {
    sd.ReopenInterface();
    reopened = true;
  });
  EXPECT_TRUE(WaitFor([&] { return reopened.load(); }));
  reopen.join();
  EXPECT_EQ(iface->Status().initCalls, inits + 1);
  ASSERT_TRUE(WaitFor([&] { return iface->Status().receiving == 1; }));
  EXPECT_TRUE(sd.CloseInterfacePort(kWaitMs));
  EXPECT_EQ(iface->Status().closedDuringReceive, 0);
}

TEST_F(LinkTest, AnOverdueAnswerPostsTheTimeOutWithEachFurtherMessage) {
  CSystemData& sd = Start();
  sd.m_bOffline = 0;
  sd.m_bLineAlive = 1;
  sd.m_AnswerWait = {plat::TickCount() - 100, 50, 1};
  sd.DialogFlag = 16;   // the refusal popup is up: no time-out
  iface->Feed(Message(AREA_NAME, 1, {1}));
  iface->Feed(Message(AREA_NAME, 1, {1}));
  // The second dispatch starts after the first's check, whose report would come before it.
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 2; }));
  EXPECT_EQ(view.Count(WMU_LINK_ERROR), 0u);
  sd.DialogFlag = 0;
  iface->Feed(Message(AREA_NAME, 1, {1}));
  iface->Feed(Message(AREA_NAME, 1, {1}));
  ASSERT_TRUE(WaitFor([&] { return view.Count(WMU_AREA_NAME) == 4 && view.Count(WMU_LINK_ERROR) >= 2; }));
  for (const auto& m : view.MessagesOf(WMU_LINK_ERROR)) EXPECT_EQ(m.wParam, 1u);
}

// A view that takes 5 ms over each data change and arms a fresh wait at its end, as a
// handler that sends the next request does: the wait is younger than the dispatch.
class ArmingView : public LinkView {
 public:
  plat::LRESULT WindowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override {
    if (msg == WMU_AREA_NAME) {
      plat::SleepMs(kAnswerMs);
      if (CSystemData* sd = CSystemData::Instance()) sd->SetAnswerTimeout(true, kLimitMs);
    }
    return LinkView::WindowProc(msg, wParam, lParam);
  }
  static constexpr uint32_t kAnswerMs = 5;
  static constexpr uint32_t kLimitMs = 1000;
};

TEST_F(LinkTest, AWaitArmedDuringTheDispatchIsNeverOverdue) {
  constexpr int kDispatches = 200;
  ArmingView arming;
  CSystemData& sd = Start();
  sd.SetView(nullptr, &arming);
  sd.m_bOffline = 0;
  sd.m_bLineAlive = 1;
  for (int i = 0; i < kDispatches; ++i) iface->Feed(Message(AREA_NAME, i, {1}));
  ASSERT_TRUE(pump.RunUntil([&] { return arming.Count(WMU_AREA_NAME) == kDispatches; }, 10 * kWaitMs));
  pump.ProcessPending();
  EXPECT_EQ(arming.Count(WMU_LINK_ERROR), 0u);
  sd.SetView(nullptr, &view);
}

}  // namespace
}  // namespace linktest
