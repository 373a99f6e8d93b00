// Whole connections against a scripted console: the status phase, the mode choice, the
// download of every area (and, from a console, of the scene directory and the libraries),
// the upload and the refusals.
#include <algorithm>
#include <cstring>
#include <fstream>

#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "tests/data/sync_fixture.h"
#include "tests/support/connecting_console.h"

namespace synctest {
namespace {

using testsupport::AddressOf;
using testsupport::AreaOf;
using testsupport::DataOf;
using testsupport::OperationOf;

using testsupport::AreaPattern;
using testsupport::SceneRecord;

// Plays a connection from end to end: PrepareConsole scripts the far end, Connect sets the user's
// choice, starts RunInitialSync and delivers what is pending, and each test then reads the store,
// the view's progress values and the messages the PC sent. Anything that varies the scripted
// answers or the view's results is set between those two calls, since Connect runs the whole
// exchange. ConnectInfoKeepsWhatArrived skips the connection and calls the store directly. The
// parameterised RefusalTest reuses the same path to end a connection before its transfer begins.
class ConnectionTest : public SyncTest {
 protected:
  // A console (or an engine alone when `engine`) with every area filled with a pattern.
  void PrepareConsole(bool engine) {
    script.Prepare(engine);
    if (engine) store->m_byOwnId = LINK_ID_PC_ENGINE;
  }

  void Connect(FakeConsoleView::Choice choice) {
    view.choice = choice;
    store->m_byDestId = LINK_ID_CONNECTING;
    store->m_bConnecting = 1;
    store->m_nSyncState = 0;
    store->SaveOwnModeSettings();
    store->RunInitialSync(0, 0, 0);
    Deliver();
  }

  // The areas of the writes the PC sent from address 0, in order, each once.
  std::vector<int> AreasWrittenFromZero() const {
    std::vector<int> areas;
    // Only the first block of a large area starts at address 0, so later blocks add nothing to the
    // list. Areas from AREA_EVENT up are left out because an event message carries its event
    // number in the address field. Nothing is deduplicated here, so an area written twice from its
    // start shows up twice and fails the comparison.
    for (const Bytes& m : console.Sent()) {
      if (OperationOf(m) == LINK_OP_DATA && AddressOf(m) == 0 && AreaOf(m) < AREA_EVENT) areas.push_back(AreaOf(m));
    }
    return areas;
  }

  testsupport::ConnectingConsole script{console};
};

TEST_F(ConnectionTest, DownloadFromConsoleReadsEveryAreaThenDirectoryAndLibraries) {
  PrepareConsole(false);
  // Scene 5 lies in the range that must stay out, 12 is an ordinary number, and 999 has status 2
  // to show that the status is carried over and not just set to 1.
  script.records = {SceneRecord(5, "PRESET", 1), SceneRecord(12, "SHOW A", 1), SceneRecord(999, "LAST", 2)};
  std::vector<int> loaded;
  struct Loader : SyncServiceHooks {
    std::vector<int>* kinds;
    std::string path;
    int LoadLibraries(CSystemData&, int kind, int fromDownload) override {
      std::ifstream in(path, std::ios::binary);
      Bytes content((std::istreambuf_iterator<char>(in)), {});
      // A kind is recorded only if the file on disk holds that library's own two bytes at the
      // moment of the call. Loading before the file is written, or from the previous library's
      // leftover content, therefore leaves a gap in the list.
      if (fromDownload && content == Bytes{uint8_t(kind), 0xA5}) kinds->push_back(kind);
      return 0;
    }
  } loader;
  loader.kinds = &loaded;
  loader.path = store->DataPath("DOWNLOAD.TMP");
  SyncServiceSlot::Set(&loader);

  Connect(FakeConsoleView::Choice::Download);
  // The slot points at a local object, so it is cleared before the checks: a failing ASSERT
  // returns from the test and would otherwise leave the pointer dangling.
  SyncServiceSlot::Set(nullptr);

  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  EXPECT_EQ(store->m_bOffline, 0) << "the view went online";
  // The areas fill the bar on a halved scale with integer division: the engine-alone steps 25, 55
  // and 100 appear here as 12, 27 and 50. From 55 to 110 it then climbs in twelve steps of 5.
  EXPECT_EQ(view.progress, (std::vector<int>{0, 5, 10, 10, 12, 15, 20, 25, 27, 30, 35, 40, 45, 50, 55, 60, 65, 70,
                                             75, 80, 85, 90, 95, 100, 105, 110}));
  // The Engine Setups share their common part after the transient reset; the rest is as read.
  for (AreaCode area : {41, 11, 27, 40, 39, 15, 1, 2, 3, 0}) {
    const uint8_t* image = store->AreaImage(area);
    EXPECT_TRUE(std::equal(image, image + CSystemData::AreaSize(area), AreaPattern(area).begin())) << "area " << int(area);
  }
  EXPECT_TRUE(std::equal(store->m_abyEngineSetup[0], store->m_abyEngineSetup[0] + 80, AreaPattern(10).begin()));
  EXPECT_EQ(loaded, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Scenes 0-9 are never taken from the console; 12 and 999 are.
  EXPECT_EQ(store->GetSceneStatus(5), 0);
  EXPECT_EQ(store->GetSceneStatus(12), 1);
  EXPECT_EQ(store->GetSceneStatus(999), 2);
  // A directory entry takes 88 bytes and begins with the title, so scene 12 starts at byte 1056.
  EXPECT_EQ(std::memcmp(store->m_pLibMemory.get() + 12 * 88, "SHOW A", 6), 0);
  EXPECT_EQ(gabyCueRecords[0], 0x3C);
  EXPECT_EQ(store->m_abyConnectInfo[0], 0x11);
  EXPECT_EQ(console.EventsSent(EVT_TRANSFER_NOTICE), (std::vector<Bytes>{{1}, {0}}));
  const std::vector<testsupport::RecordedMessage> asked = view.MessagesOf(WMU_LINK_CONNECT);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].lParam, LINK_CONNECT_FROM_CONSOLE);
  // The progress of the scene's first 10800 bytes goes out before the request of the next block.
  const std::vector<Bytes> sent = console.Sent();
  // Gives the index of the first match, or sent.size() if there is none. That is why the request's
  // index is first checked against the size: without a request, the order check below could pass
  // for nothing. A missing progress message yields the size itself and fails that check.
  auto firstSent = [&](auto is) { return std::find_if(sent.begin(), sent.end(), is) - sent.begin(); };
  const auto progress45 = firstSent([](const Bytes& m) {
    // 45 is the halved form of the step 90.
    return AreaOf(m) == AREA_EVENT && AddressOf(m) == EVT_SETUP_PROGRESS && DataOf(m) == Bytes{45};
  });
  const auto nextSceneRequest = firstSent([](const Bytes& m) {
    return AreaOf(m) == AREA_SCENE && OperationOf(m) == LINK_OP_REQUEST && AddressOf(m) > 10800;
  });
  ASSERT_LT(nextSceneRequest, static_cast<long>(sent.size()));
  EXPECT_LT(progress45, nextSceneRequest);
}

TEST_F(ConnectionTest, DownloadFromEngineAloneReadsOnlyItsEngineSetupAndSkipsTheDirectory) {
  PrepareConsole(true);
  Connect(FakeConsoleView::Choice::Download);

  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  EXPECT_EQ(store->m_bOffline, 0);
  // With an engine alone the scale is not halved and the bar ends at 100, as no directory or
  // libraries follow.
  EXPECT_EQ(view.progress, (std::vector<int>{0, 10, 20, 25, 30, 40, 50, 55, 60, 70, 80, 90, 100}));
  EXPECT_TRUE(console.EventsSent(EVT_ENGINE_CONNECT) == std::vector<Bytes>{{0}}) << "asked for engine A";
  const std::vector<testsupport::RecordedMessage> asked = view.MessagesOf(WMU_LINK_CONNECT);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].lParam, LINK_CONNECT_FROM_ENGINE);
  for (const Bytes& m : console.Sent()) {
    EXPECT_FALSE(OperationOf(m) == LINK_OP_REQUEST && AreaOf(m) == 26) << "engine B's setup was read";
    EXPECT_FALSE(AreaOf(m) >= AREA_TRANSFER && AddressOf(m) == 0) << "the scene directory was read";
  }
  const uint8_t* scene = store->AreaImage(AREA_SCENE);
  EXPECT_TRUE(std::equal(scene, scene + SCENE_IMAGE_SIZE, AreaPattern(AREA_SCENE).begin()));
  // The program's version goes to the engine's status from the first request on, short then long.
  std::vector<size_t> versionLengths;
  for (const Bytes& m : console.Sent()) {
    EXPECT_FALSE(AreaOf(m) == 13 && OperationOf(m) == LINK_OP_DATA && AddressOf(m) == 74) << "a console's status";
    if (AreaOf(m) == 12 && OperationOf(m) == LINK_OP_DATA && AddressOf(m) == 36) versionLengths.push_back(DataOf(m).size());
  }
  // Comparing the whole list pins the count as well as the order, so a third write or a long one
  // sent first fails.
  EXPECT_EQ(versionLengths, (std::vector<size_t>{2, 4}));
}

TEST_F(ConnectionTest, UploadToEngineSendsEveryAreaInOrderAndEndsOnline) {
  PrepareConsole(true);
  for (AreaCode area : {41, 10, 11, 40, 39, 15, 1, 2, 3, 0}) {
    uint8_t* image = store->AreaImage(area);
    for (size_t i = 0; i < CSystemData::AreaSize(area); ++i) image[i] = static_cast<uint8_t>(i + 3 * area);
  }
  // The scale an earlier connection to a console left does not halve this engine's.
  store->m_bSplitProgress = 1;
  Connect(FakeConsoleView::Choice::Upload);

  // The order of the list matters, not just its members: the setups go first and the scene, area
  // 0, goes last.
  EXPECT_EQ(AreasWrittenFromZero(), (std::vector<int>{41, 10, 11, 40, 39, 15, 1, 2, 3, 0}));
  EXPECT_EQ(view.progress, (std::vector<int>{0, 10, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  EXPECT_EQ(store->m_bOffline, 0);
  ASSERT_EQ(console.EventsSent(EVT_CUE_RECORDS).size(), 1u) << "cue records written back";
  EXPECT_EQ(console.EventsSent(EVT_TRANSFER_NOTICE).back(), Bytes{0});
}

// One way to be turned down: the console's connect answer, the view's version result, and the
// reason that WMU_LINK_REFUSED must then carry.
struct Refusal {
  uint8_t answer;
  int versionResult;
  int reason;
};
class RefusalTest : public ConnectionTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, ReachesTheViewWithItsReason) {
  PrepareConsole(false);
  script.connectAnswer = GetParam().answer;
  view.versionResult = GetParam().versionResult;
  Connect(FakeConsoleView::Choice::Download);
  EXPECT_EQ(PostedOrSent(WMU_LINK_REFUSED), std::vector<int>{GetParam().reason});
  EXPECT_TRUE(view.progress.empty()) << "no transfer started";
}

INSTANTIATE_TEST_SUITE_P(AnswersAndVersion, RefusalTest,
                         ::testing::Values(Refusal{1, 0, 3}, Refusal{2, 0, 4}, Refusal{3, 0, 5}, Refusal{4, 0, 6},
                                           Refusal{0, 1, 2}));

TEST_F(ConnectionTest, EngineWithUnknownNumberIsToldToBeEngineA) {
  PrepareConsole(true);
  console.Image(10)[174] = 3;
  Connect(FakeConsoleView::Choice::Download);
  bool toldNumber = false;
  for (const Bytes& m : console.Sent()) {
    if (AreaOf(m) == AREA_ENGINE_SETUP && OperationOf(m) == LINK_OP_DATA && AddressOf(m) == 174) {
      // Each write to byte 174 overwrites the result, so the last one decides: a 0 followed by
      // another number fails.
      toldNumber = DataOf(m) == Bytes{0};
    }
  }
  EXPECT_TRUE(toldNumber);
  EXPECT_EQ(store->m_byLinkFlags & 0x02, 0);
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

TEST_F(ConnectionTest, ConnectInfoKeepsWhatArrived) {
  struct Case {
    Bytes info;
    uint8_t second, third;
  };
  // The first byte is not kept; the second and third go to entries 0 and 1, and one that did not
  // arrive reads as 0. So {1, 7} gives 7 and 0, while {1, 7, 9} gives 7 and 9.
  for (const Case& c : {Case{{1}, 0, 0}, Case{{1, 7}, 7, 0}, Case{{1, 7, 9}, 7, 9}}) {
    store->KeepConnectInfo(c.info.data(), static_cast<int>(c.info.size()));
    EXPECT_EQ(store->m_abyConnectInfo[0], c.second);
    EXPECT_EQ(store->m_abyConnectInfo[1], c.third);
  }
}

}  // namespace
}  // namespace synctest
