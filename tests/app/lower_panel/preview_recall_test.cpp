// A recall while online on an engine in PREVIEW, on the real road: the MEMORY page's RECALL
// goes to the simulation, the console answers the scene through the transfer area, the view
// asks the user, the store reads the stored scene and its libraries from the console, and the
// end of that read recalls them into the images.
#include "data/link/link_message.h"
#include "data/sync/sync_states.h"
#include "tests/screens/scene/scene_page_fixture.h"
#include "tests/support/scripted_console.h"

namespace {

constexpr int kPreviewScene = 12;
constexpr int kNameEntry = 20;
constexpr uint8_t kConsoleId = 15;
// Transfer-area addresses of the stored-scene read: the library entries and the scene.
constexpr int kUnitItem = 24576, kPatchItem = 28672, kNameItem = 32768, kPreviewSceneItem = 20480;
constexpr int kBlockData = 200;

class PreviewRecallTest : public ScenePageTest {
 protected:
  // The console's answer on the transfer area, as the receive thread hands it over.
  void FromConsole(int address, const testsupport::Bytes& data) {
    testsupport::Bytes m(LINK_HEADER_SIZE);
    SetLinkHeader(m.data(), data.size(), static_cast<uint8_t>(store->GetTransferArea() | LINK_OP_ANSWER), store->m_byOwnId,
                  kConsoleId, static_cast<uint16_t>(address));
    m.insert(m.end(), data.begin(), data.end());
    store->DispatchReceivedMessage(m.data());
    Serve(20);
  }
  // One item of the read: a first block of `fill`, then its end.
  void Item(int address, uint8_t fill) {
    testsupport::Bytes block(2 + kBlockData, fill);
    block[0] = block[1] = 0;
    FromConsole(address, block);
    FromConsole(address, {0xFF, 0xFF});
  }
};

TEST_F(PreviewRecallTest, TheSceneReadFromTheConsoleIsRecalledAndTheViewFreed) {
  SeedScene(kPreviewScene, "TWELVE", 40, 0x11);
  uint8_t* entry = Record(kPreviewScene);
  entry[kSceneDirUnitLinkAt] = entry[kSceneDirUnitLinkAt + 1] = kLibraryLinkOff;
  entry[kSceneDirUnitLinkAt + 2] = kNameEntry;
  IndexRegionOf(kLibraryKindName).Record(Files()->LibraryMemory(), kNameEntry)[kLibraryStatusAt] = kStatusStored;
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(kPreviewScene);
  // Online to a console, with the selected engine in PREVIEW and the recall confirmed.
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_CONSOLE;
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 0x01;
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0x02;

  // The store asks the console about the scene; the test line's echo of that write is the
  // console's answer that nothing conflicts.
  Press(page, SCENE_RECALL_ID);
  ASSERT_TRUE(ServeUntil([&] { return store->DialogFlag == DLG_SCENE_RECALL; }));
  view.CloseTopPopup(1);   // OK
  ASSERT_EQ(store->m_nSyncState, SYNC_STORED_SCENE) << "the stored scene is read";
  EXPECT_TRUE(store->IsViewMasked());

  Item(kUnitItem + kLibraryLinkOff, 0x33);
  Item(kPatchItem + kLibraryLinkOff, 0x44);
  Item(kNameItem + kNameEntry, 'N');
  Item(kPreviewSceneItem + kPreviewScene, 0x5A);
  EXPECT_EQ(store->m_nSyncState, SYNC_IDLE);
  EXPECT_EQ(store->m_abyScene[100], 0x5A) << "the console's scene, not the file";
  EXPECT_EQ(store->m_abyName[100], 'N') << "its linked name entry";
  EXPECT_NE(store->m_abyPatch[100], 0x44) << "no patch link: the patch stays";
  EXPECT_TRUE(ServeUntil([&] { return !store->IsViewMasked(); }));
  EXPECT_TRUE(view.IsWindowEnabled());
  EXPECT_EQ(store->m_bSceneBusy, 0);
}

}  // namespace
