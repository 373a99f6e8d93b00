// The transfer-area handlers started by console events: scene-directory and library updates,
// the scene-recall answer, and a download file that cannot be created.
#include <filesystem>

#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "data/sync/sync_states.h"
#include "tests/data/sync_fixture.h"

namespace synctest {
namespace {

// Builds a 73-byte directory record with the scene number high byte first, so 250 becomes 0x00,
// 0xFA. The status sits in byte 50, and the 'x' filler is what a test can look for in the store
// afterwards.
Bytes Record(int number, uint8_t status) {
  Bytes r(73, 'x');
  r[0] = static_cast<uint8_t>(number >> 8);
  r[1] = static_cast<uint8_t>(number);
  r[50] = status;
  return r;
}

// Stands in for the library loader: it notes the kind of each load and returns 0 without loading
// anything, so a test can tell whether and for what a load was asked.
struct LibraryLoads : SyncServiceHooks {
  std::vector<int> kinds;
  int LoadLibraries(CSystemData&, int kind, int) override {
    kinds.push_back(kind);
    return 0;
  }
};

class TransferTest : public SyncTest {
 protected:
  void SetUp() override {
    SyncTest::SetUp();
    store->m_bOffline = 0;
    store->m_nSyncState = SYNC_IDLE;
    SyncServiceSlot::Set(&loads);
  }
  void TearDown() override {
    // The slot is emptied while the store and `loads` still exist, so it is never left pointing at
    // a destroyed recorder.
    SyncServiceSlot::Set(nullptr);
    SyncTest::TearDown();
  }
  // Hands one answer block straight to the store, past the console and the message dispatch. The
  // length passed on is that of `data`, so a short or oversized block is made just by its
  // contents.
  void Transfer(int address, const Bytes& data) {
    store->OnTransferReceived(AREA_TRANSFER, LINK_OP_ANSWER, address, data.data(), static_cast<int>(data.size()));
  }
  LibraryLoads loads;
};

TEST_F(TransferTest, OneSceneDirectoryUpdateStoresTheEntryAndEnds) {
  Event(EVT_DIRECTORY_CHANGED, {0x10, 5});   // mode 1, scene 5
  ASSERT_EQ(store->m_nSyncState, SYNC_DIRECTORY_UPDATE);
  Transfer(0, Record(5, 4));
  EXPECT_EQ(store->GetSceneStatus(5), 4);
  // An entry takes 88 bytes, so scene 5 starts at 440. Finding 'x' there shows that the record's
  // two number bytes are not stored at the entry's start.
  EXPECT_EQ(store->m_pLibMemory[5 * 88], 'x');
  EXPECT_EQ(PostedOrSent(WMU_LINK_PROGRESS), std::vector<int>{100});
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  PendingEvent out;
  EXPECT_FALSE(store->PeekPendingEvent(&out));
}

TEST_F(TransferTest, DirectoryUpdateFromASceneOnRunsToTheEndRecord) {
  Event(EVT_DIRECTORY_CHANGED, {0x20, 100});   // mode 2 from scene 100
  Transfer(0, Record(100, 1));
  Transfer(0, Record(250, 2));
  EXPECT_EQ(store->m_nSyncState, SYNC_DIRECTORY_UPDATE);
  Transfer(0, {0xFF, 0xFF});
  // The progress follows the scene number, not the count of records: 100 gives 10 and 250 gives
  // 25. The 0xFF, 0xFF block then gives 100.
  EXPECT_EQ(PostedOrSent(WMU_LINK_PROGRESS), (std::vector<int>{10, 25, 100}));
  EXPECT_EQ(store->GetSceneStatus(250), 2);
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

TEST_F(TransferTest, LibraryUpdateLoadsTheReceivedFile) {
  Event(EVT_LIBRARY_CHANGED, {0x00});   // kind 1
  Transfer(1, {0, 0, 1, 2, 3});
  // The view records a posted message only when the queue is pumped. Pumping before the end block
  // puts the 50 ahead of the 100.
  pump.ProcessPending();   // the posted progress
  Transfer(1, {0xFF, 0xFF});
  EXPECT_EQ(loads.kinds, std::vector<int>{1});
  // The block has five bytes, of which the first two are its header, so three reach the file. The
  // end block adds none.
  EXPECT_EQ(std::filesystem::file_size(store->DataPath("DOWNLOAD.TMP")), 3u);
  EXPECT_EQ(PostedOrSent(WMU_LINK_PROGRESS), (std::vector<int>{50, 100}));
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

TEST_F(TransferTest, DownloadFileThatCannotBeCreatedIsReportedAndNothingLoaded) {
  // A directory that already has the file's name makes its creation fail whatever rights the test
  // runs with.
  std::filesystem::create_directory(folder / "DOWNLOAD.TMP");
  Event(EVT_LIBRARY_CHANGED, {0x00});
  Transfer(1, {0, 0, 1, 2, 3});
  Transfer(1, {0xFF, 0xFF});
  EXPECT_TRUE(loads.kinds.empty());
  ASSERT_EQ(view.pane.size(), 1u);
  EXPECT_NE(view.pane[0].second.find("DOWNLOAD.TMP"), std::string::npos);
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE) << "the update still ends";
}

TEST_F(TransferTest, SceneRecallAnswer) {
  for (uint8_t answer : {uint8_t{1}, uint8_t{0}}) {
    store->m_nSyncState = SYNC_SCENE_RECALL;
    Transfer(258, {answer});
    EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  }
  const auto recalls = view.MessagesOf(WMU_SCENE_RECALL);
  ASSERT_EQ(recalls.size(), 2u);
  EXPECT_EQ(recalls[0].lParam, 2);
  EXPECT_EQ(recalls[1].lParam, 0);
}

TEST_F(TransferTest, StoredSceneReadFetchesItsLibraryEntriesThenTheScene) {
  store->m_wTransferScene = 30;   // directory entry with library numbers 0, 0, 0
  store->StartStoredSceneRead();
  for (int address : {24576, 28672, 32768}) {
    Transfer(address, {0, 0, 0xAA, 0xBB});
    Transfer(address, {0, 1, 0xCC});
    Transfer(address, {0xFF, 0xFF});
  }
  Transfer(20480 + 30, {0, 0, 0x11});
  // The block starts with a valid-looking header and would fit in part. Scene byte 1 is still 0
  // below, which shows that it is refused whole, not cut to size.
  Transfer(20480 + 30, Bytes(30000, 0x22));   // would run past the scene image: dropped
  Transfer(20480 + 30, {0xFF, 0xFF});

  std::vector<int> requested;
  for (const Bytes& m : console.Sent()) {
    // Counts a request only when its data is 0, 0, so requests with other data for the same
    // address stay out and the list shows the order of the addresses.
    if (testsupport::OperationOf(m) == LINK_OP_REQUEST && testsupport::DataOf(m) == Bytes{0, 0}) {
      requested.push_back(testsupport::AddressOf(m));
    }
  }
  EXPECT_EQ(requested, (std::vector<int>{24576, 28672, 32768, 20510}));
  MemoryStage& stage = store->m_Transfer.storedScene;
  EXPECT_EQ(stage.Unit()[0], 0xAA);
  EXPECT_EQ(stage.Unit()[2], 0xCC) << "the second block follows the first";
  EXPECT_EQ(stage.Scene()[0], 0x11);
  EXPECT_EQ(stage.Scene()[1], 0);
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
}

}  // namespace
}  // namespace synctest
