// The completion after a file load (the EVT_INIT_REQ handshake and InitializeComplete) and
// the reload sequences that console events start.
#include <cstring>
#include <fstream>

#include "data/sync/event_numbers.h"
#include "data/store/program_flags.h"
#include "data/sync/sync_states.h"
#include "tests/data/sync_fixture.h"

namespace synctest {
namespace {

using testsupport::AddressOf;
using testsupport::AreaOf;
using testsupport::DataOf;
using testsupport::OperationOf;

// Starts from a store that is online and idle, hands it a console event or calls one of its
// methods, and reads the outcome from the area images, the edit marks, the load log and the
// messages sent or posted. ReloadTest builds on this by giving the console an image for each area
// a reload may read. There an event only starts the exchange, so Deliver has to run before the
// areas and the progress are checked.
class CompletionTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    store->m_bOffline = 0;
    store->m_nSyncState = SYNC_IDLE;
  }
  std::string LoadLog(const std::function<void()>& work) {
    const auto path = folder / "dataload.log";
    store->m_LoadLog.Open(path);
    work();
    // The log is closed before it is read back, so that buffered lines have reached the file.
    store->m_LoadLog.Close();
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Words are stored high byte first: 1200 becomes 0x04, 0xB0. The address counts bytes, so
  // neighbouring words are two apart.
  void SetWord(uint8_t* image, int address, int value) {
    image[address] = static_cast<uint8_t>(value >> 8);
    image[address + 1] = static_cast<uint8_t>(value);
  }
  bool Wrote(AreaCode area, int address, const Bytes& data) const {
    for (const Bytes& m : console.Sent()) {
      // Address and data must both match exactly; a longer block that merely covers these bytes
      // does not count.
      if (AreaOf(m) == area && OperationOf(m) == LINK_OP_DATA && AddressOf(m) == address && DataOf(m) == data) return true;
    }
    return false;
  }
};

TEST_F(CompletionTest, InitializeCompleteClearsDirectRecallsOfEmptyScenes) {
  SetWord(store->m_abyCommonSetup, 0, 1200);   // no scene: kept
  SetWord(store->m_abyCommonSetup, 2, 20);     // empty scene
  SetWord(store->m_abyCommonSetup, 4, 21);     // stored scene
  // Byte 20 of an entry is the scene's status, here at 21 * 88 + 20 = 1868. Scene 20 keeps status
  // 0, and that alone decides that its recall becomes 0xFFFF while the one for 21 stays.
  store->m_pLibMemory[21 * 88 + 20] = 1;
  store->m_byLoadedEditFlags = 0x02;           // unit data loaded
  // The loaded value is made equal to the current bit 1 of byte 178, so the completion finds no
  // difference and must not log a LastCue send.
  store->m_byLoadedLastCue = (store->m_abyConsoleSetup[0][178] >> 1) & 1;
  const std::string log = LoadLog([&] { store->InitializeComplete(); });

  EXPECT_EQ(store->GetCommonSetupWord(0), 1200);
  EXPECT_EQ(store->GetCommonSetupWord(2), 0xFFFF);
  EXPECT_EQ(store->GetCommonSetupWord(4), 21);
  EXPECT_EQ(marks.marks, (std::vector<int>{3, 0})) << "scene and unit memories marked edited";
  EXPECT_TRUE(Wrote(AREA_COMMON_SETUP, 34, {0xFF, 0xFF, 0xFF, 0xFF})) << "time code off";
  EXPECT_EQ(store->m_byLoadedEditFlags, 0);
  size_t at = 0;
  for (int step = 1; step <= 12; ++step) {
    // Each search starts where the previous step was found, so the twelve lines must appear in
    // order. The closing bracket keeps step 1 from matching steps 10 to 12. After a missing step
    // the search starts at npos, so all later steps fail too.
    at = log.find("[InitializeComplete" + std::to_string(step) + "]Dialog Flag = 0", at);
    EXPECT_NE(at, std::string::npos) << "step " << step;
  }
  EXPECT_EQ(log.find("Send LastCue."), std::string::npos) << "nothing to send";
  EXPECT_NE(log.find("Send Unit Lib Edit ON."), std::string::npos);
  EXPECT_EQ(log.find("Send Patch Lib Edit ON."), std::string::npos);
}

TEST_F(CompletionTest, InitRequestHandshake) {
  store->m_abyCommonSetup[47] = 3;
  store->m_byLoadedCommon47 = 3;   // as the console has it: nothing to send
  store->m_byLoadedEngine = 1;
  // The first half of the handshake: request 0 is answered with 2, and the loaded engine number is
  // put into byte 130 of the console setup.
  Event(EVT_INIT_REQ, {0});
  EXPECT_EQ(console.EventsSent(EVT_INIT_REQ), std::vector<Bytes>{{2}});
  EXPECT_EQ(store->m_abyConsoleSetup[0][130], 1);
  for (const Bytes& m : console.Sent()) EXPECT_NE(AreaOf(m), AREA_UNIT) << "no unit data sent";

  // The second half: on request 2 the open popup is closed, the file progress message is posted
  // with 0 and one scene update goes to the console.
  store->m_bPopupOpen = 1;
  Event(EVT_INIT_REQ, {2});
  EXPECT_EQ(store->m_bPopupOpen, 0);
  EXPECT_EQ(PostedOrSent(WMU_FILE_PROGRESS_OPEN), std::vector<int>{0});
  EXPECT_EQ(console.EventsSent(EVT_SCENE_UPDATE).size(), 1u);
}

TEST_F(CompletionTest, GoingOnlineSnapshotsTheFadersFirst) {
  const int snapshots = view.Count(ViewOp::SnapshotFaderLevels);
  store->PostLinkMode(1, 0);
  // The snapshot is taken inside the call, while the mode change itself waits in the message queue
  // until ProcessPending.
  EXPECT_EQ(view.Count(ViewOp::SnapshotFaderLevels), snapshots + 1);
  EXPECT_TRUE(PostedOrSent(WMU_SET_OFFLINE).empty()) << "posted, not sent";
  store->PostLinkMode(0, 1);
  gbProgramStop = 1;
  store->PostLinkMode(1, 0);   // shutting down: nothing
  // The flag is global, so it is cleared before the pump runs and before it can affect another
  // test.
  gbProgramStop = 0;
  pump.ProcessPending();
  EXPECT_EQ(view.Count(ViewOp::SnapshotFaderLevels), snapshots + 1);
  // PostLinkMode(1, 0) arrives as 0 and PostLinkMode(0, 1) as 1, in the order posted; the call
  // made during shutdown adds nothing. The snapshot count above also shows that going offline
  // takes none.
  EXPECT_EQ(PostedOrSent(WMU_SET_OFFLINE), (std::vector<int>{0, 1}));
}

TEST_F(CompletionTest, SceneNumbersAreSentToTheEngine) {
  SetWord(store->m_abyConsoleSetup[0], 60, 123);
  SetWord(store->m_abyConsoleSetup[0], 58, 45);
  store->m_abyConsoleSetup[0][56] = 7;
  store->CopySceneNumbersToEngine();
  // Console setup bytes 60, 58 and 56 map to engine setup bytes 164, 162 and 160. The first two
  // are words, so 123 is sent as {0, 123}; the last is a single byte.
  EXPECT_TRUE(Wrote(AREA_ENGINE_SETUP, 164, {0, 123}));
  EXPECT_TRUE(Wrote(AREA_ENGINE_SETUP, 162, {0, 45}));
  EXPECT_TRUE(Wrote(AREA_ENGINE_SETUP, 160, {7}));
}

TEST_F(CompletionTest, EditMarksFollowTheLibrariesLastRecalled) {
  // Scene 15 was recalled with unit 0, patch 0, name 0, and its directory entry agrees.
  SetWord(store->m_abyConsoleSetup[0], 58, 15);
  store->MarkEditsAgainstLibraries();
  EXPECT_TRUE(marks.marks.empty());

  store->m_abyUnit[200] = 1;                       // differs from unit library entry 0
  store->m_pLibMemory[15 * 88 + 58] = 3;           // the directory names patch 3
  store->MarkEditsAgainstLibraries();
  // The two differences are reported separately: 0 for the unit data and 3 for the scene, whose
  // own patch is still 0 where the directory says 3.
  EXPECT_EQ(marks.marks, (std::vector<int>{0, 3}));

  // Marks pile up over calls, so the earlier ones are dropped to see only what the next call adds.
  marks.marks.clear();
  // The top bit means any patch and makes the lower bits irrelevant: 0x85 and 0x80 count as equal.
  store->m_abyScene[52] = 0x85;                    // any patch ...
  store->m_pLibMemory[15 * 88 + 58] = 0x80;        // ... matches any patch
  store->m_abyUnit[200] = 0;
  store->MarkEditsAgainstLibraries();
  EXPECT_TRUE(marks.marks.empty());
}

class ReloadTest : public CompletionTest {
 protected:
  void SetUp() override {
    CompletionTest::SetUp();
    for (AreaCode area : {AREA_ENGINE_SETUP, AreaCode(26), AREA_TRACKING, AREA_PATCH, AREA_UNIT, AREA_NAME,
                          AREA_SCENE, AREA_COMMON_SETUP, AREA_CONSOLE_SETUP}) {
      // Filling with the area number plus one tells the areas apart and keeps the scene, area 0,
      // from being all zeros, which could pass for an image that was never read.
      console.SetImage(area, Bytes(CSystemData::AreaSize(area), static_cast<uint8_t>(area + 1)));
    }
  }
  // WMU_LINK_PROGRESS values from the `from`th on, with repeats folded.
  std::vector<int> Progress(size_t from = 0) const {
    const std::vector<int> posted = PostedOrSent(WMU_LINK_PROGRESS);
    std::vector<int> values;
    for (size_t i = from; i < posted.size(); ++i) {
      // Only neighbouring repeats are folded, so a bar that jumps back, say from 100 to 60, still
      // shows.
      if (values.empty() || values.back() != posted[i]) values.push_back(posted[i]);
    }
    return values;
  }
  std::vector<int> AreasRequested() const {
    std::vector<int> areas;
    for (const Bytes& m : console.Sent()) {
      // Further blocks of an area are requested from higher addresses, so each read of an area
      // counts once.
      if (OperationOf(m) == LINK_OP_REQUEST && AddressOf(m) == 0) areas.push_back(AreaOf(m));
    }
    return areas;
  }
};

TEST_F(ReloadTest, SetupReloadOnAConsoleLinkReadsEverythingWithItsProgress) {
  Event(EVT_SETUP_CHANGED, {0});
  Deliver();
  EXPECT_EQ(AreasRequested(), (std::vector<int>{10, 26, 15, 1, 2, 3, 0}));
  EXPECT_EQ(Progress(), (std::vector<int>{10, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(console.EventsSent(EVT_RELOAD), (std::vector<Bytes>{{1}, {0}}));
  EXPECT_EQ(PostedOrSent(WMU_SETUP_PHASE), (std::vector<int>{1, 0}));
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  EXPECT_EQ(store->m_abyScene[100], AREA_SCENE + 1);
  // The slot must be empty at the end, because an event left in it would hold back those queued
  // behind it.
  PendingEvent out;
  EXPECT_FALSE(store->PeekPendingEvent(&out)) << "the slot was freed";
  EXPECT_EQ(store->m_AnswerWait.load().m_bAnswerAwaited, 0);
}

TEST_F(ReloadTest, SceneBlockReloadReadsSceneThenTrackingOrOnlyTrackingInPreview) {
  struct Case {
    bool usb, preview;
  };
  // The first reload of the session fills the bar as every later one does, on either link.
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{true, true}}) {
    SCOPED_TRACE(::testing::Message() << "usb " << c.usb << " preview " << c.preview);
    console.ClearSent();
    // The three reloads share one store and posted messages are not cleared, so each pass looks
    // only at the progress values from this count on.
    const size_t before = PostedOrSent(WMU_LINK_PROGRESS).size();
    store->m_nInterfaceType = c.usb ? INTERFACE_USB_MIDI : INTERFACE_SERIAL;
    store->m_abyConsoleSetup[0][138] = c.preview ? 1 : 0;
    Event(EVT_CHANNEL_BLOCK, {5, 0});
    Deliver();
    EXPECT_EQ(AreasRequested(), (c.preview ? std::vector<int>{15} : std::vector<int>{0, 15}));
    // In preview the scene is not read, so the bar has no steps for it and goes straight to 100.
    EXPECT_EQ(Progress(before), (c.preview ? std::vector<int>{100} : std::vector<int>{60, 70, 80, 90, 100}));
    EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  }
}

TEST_F(ReloadTest, ChannelEventsQueuedDuringAReloadRunAfterIt) {
  Event(EVT_SETUP_CHANGED, {0});
  // Queued before anything is delivered, so the first reload is still running.
  Event(EVT_PAIR_CHANGED, {0, 3});
  Deliver();
  // The second pair follows the first whole; overlapping reloads would give 1, 1 before any 0.
  EXPECT_EQ(console.EventsSent(EVT_RELOAD), (std::vector<Bytes>{{1}, {0}, {1}, {0}}));
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

}  // namespace
}  // namespace synctest
