// Scene recall and store of the view offline, against the program's composition, the real
// data files and the built-in simulation.
#include "app/lower_panel/scene_memory_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring/program_composition.h"
#include "data/accessors/selection_sets.h"
#include "data/link/interface_entry_points.h"
#include "data/link/simulation_link.h"
#include "data/maps/name_layout.h"
#include "data/records/block_trailer.h"
#include "data/records/library_layout.h"
#include "data/store/dialog_flags.h"
#include "data/store/log_file.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "files/backups/data_files.h"
#include "files/backups/data_folder.h"
#include "files/backups/system_data_files.h"
#include "files/global_paste/global_paste_engine.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/global_paste/paste_selection.h"
#include "platform/sys/file_io.h"
#include "platform/sys/message.h"
#include "platform/ui/message_box.h"
#include "remote/remote_dirty_set.h"
#include "remote/remote_link.h"
#include "screens/scene/scene_memory_edits.h"
#include "sim/program_simulation.h"
#include "sim/virtual_cmu.h"
#include "tests/app/offline_composition_fixture.h"
#include "tests/support/line_writer.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

namespace {

constexpr int kScene = 10;
constexpr int kFileNumber = 7;
constexpr int kFader = 2988;   // CH 1's fader in a scene image

// The events the simulation receives, recorded on their way in.
std::vector<std::vector<uint8_t>> gEvents;
SimulationEntry gSimulationEvent = nullptr;
int RecordEvent(uint8_t* message) {
  gEvents.emplace_back(message, message + message[0] + 1);
  return gSimulationEvent(message);
}

class RecordingHost : public SceneMemoryHost {
 public:
  int CloseAllPopups() override { return ++closed, 0; }
  void SetWindowMask(int unmask, int reason) override { masks.push_back(unmask ? -reason : reason); }
  void OpenRecallConfirmation(int width, const char* line1, const char* line2) override {
    confirmations.push_back(std::to_string(width) + " " + line1 + " / " + line2);
  }
  bool ScenePageShown() const override { return false; }
  void SendToScenePage(ui::UINT, ui::WPARAM, ui::LPARAM) override {}
  bool OpenStorePopup(int, int, int, const char*, const char*) override { return false; }
  CPStore* StorePopup() const override { return nullptr; }
  void DeleteStorePopup() override {}
  bool OpenStoreChainWindow(int, int) override { return false; }
  void DeleteStoreChainWindow() override {}
  int closed = 0;
  std::vector<int> masks;
  std::vector<std::string> confirmations;
};

class SceneMemoryViewTest : public OfflineCompositionTest {
 protected:
  void SetUp() override {
    OfflineCompositionTest::SetUp();
    files = CurrentDataFiles();
    ASSERT_NE(files, nullptr);
    SimulationEntries entries = GetSimulationEntries();
    gSimulationEvent = entries.receiveEvent;
    entries.receiveEvent = &RecordEvent;
    SetSimulationEntries(entries);
    gEvents.clear();
  }

  // A stored scene with its file: every byte of the file is `fill`.
  void StoreSlot(int slot, int fileNumber, uint8_t fill, uint8_t unitLink, uint8_t patchLink, uint8_t nameLink) {
    std::vector<uint8_t> scene(SCENE_IMAGE_SIZE, fill);
    ASSERT_TRUE(files->WriteDataFile(scene.data(), scene.size(), SceneFileName(fileNumber)));
    uint8_t* entry = files->SceneDirectoryRecord(slot);
    entry[kSceneDirStatusAt] = kStatusStored;
    std::memcpy(entry + kSceneDirTitleAt, "PIANO TRIO      ", 16);
    std::memcpy(entry + kSceneDirCommentAt, "comment of the scene            ", 32);
    entry[kSceneDirUnitLinkAt] = unitLink;
    entry[kSceneDirUnitLinkAt + 1] = patchLink;
    entry[kSceneDirUnitLinkAt + 2] = nameLink;
    entry[kSceneDirFileNumberAt] = uint8_t(fileNumber);
    entry[kSceneDirFileNumberAt + 1] = 0;
  }
  void Select(int slot) { store->m_abyConsoleSetup[0][58] = uint8_t(slot >> 8), store->m_abyConsoleSetup[0][59] = uint8_t(slot); }
  static bool SentEvent(int address, std::vector<uint8_t> data) {
    for (const auto& m : gEvents)
      if (m.size() >= 6 + data.size() && (m[4] << 8 | m[5]) == address && std::equal(data.begin(), data.end(), m.begin() + 6))
        return true;
    return false;
  }

  uint8_t FileByte(int fileNumber, int at) {
    std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
    return files->ReadDataFile(scene.data(), scene.size(), SceneFileName(fileNumber)) ? scene[size_t(at)] : 0xEE;
  }
  // A store as the chain ends it: into the images, the directory and the scene file.
  void StoreScene() {
    store->DialogFlag = DLG_SCENE_WRITING;
    memory.StoreCurrentScene(false);
  }

  CDataFiles* files = nullptr;
  RecordingHost host;
  CSceneMemoryView memory{host};
};

TEST_F(SceneMemoryViewTest, OfflineRecallPutsTheFileIntoTheSceneWithTheEntrysTitleAndSaysDone) {
  StoreSlot(kScene, kFileNumber, 0x11, 0x80, 0x80, 0x80);
  Select(kScene);
  const uint8_t patchLinkBefore = store->m_abyScene[52];
  memory.OnSceneRecall(1, 0);
  EXPECT_EQ(store->m_abyScene[100], 0x11);
  EXPECT_EQ(store->m_abyScene[55], kStatusStored);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&store->m_abyScene[4]), 10), "PIANO TRIO");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&store->m_abyScene[20]), 7), "comment");
  // No patch link: the current link is kept, marked as not recalled.
  EXPECT_EQ(store->m_abyScene[52], patchLinkBefore | 0x80);
  EXPECT_TRUE(SentEvent(6, {1}));
  EXPECT_EQ(store->m_bSceneBusy, 0);
  EXPECT_EQ(host.closed, 1);
}

// The mirrored console gets the recalled parameters again, but its own scene list is not
// rewritten by a recall here.
TEST_F(SceneMemoryViewTest, ARecallMarksTheRemoteParametersButNotItsScenes) {
  RemoteLink* link = CurrentRemoteLink();
  ASSERT_NE(link, nullptr);
  ASSERT_FALSE(link->Offline());
  store->m_nRemoteMachine = 1;
  StoreSlot(kScene, kFileNumber, 0x11, 0x80, 0x80, 0x80);
  Select(kScene);
  memory.OnSceneRecall(1, 0);
  RemoteDirtySet& dirty = link->Dirty();
  EXPECT_TRUE(dirty.ChannelDirty(0));
  EXPECT_NE(dirty.TakeMix(0), 0u);
  EXPECT_EQ(dirty.PeekGlobal(), REMOTE_GLOBAL_RECALL_BITS);
  EXPECT_FALSE(dirty.AnySceneBit());
  EXPECT_EQ(dirty.TakeDca(0), 0u);
}

TEST_F(SceneMemoryViewTest, AnEmptySlotIsRefusedAndTheConfirmationNamesTheScene) {
  Select(kScene + 1);
  memory.OnSceneRecall(0, 0);
  EXPECT_TRUE(SentEvent(6, {0}));
  ASSERT_FALSE(view.pane.empty());
  EXPECT_EQ(view.pane.back().first, 5);

  StoreSlot(123, kFileNumber, 0x22, 0x80, 0x80, 0x80);
  Select(123);
  store->m_abyConsoleSetup[0][188] = 0x02;
  memory.OnSceneRecall(0, 0);
  ASSERT_EQ(host.confirmations.size(), 1u);
  EXPECT_EQ(host.confirmations[0], "300 Will recall scene #12.3 / Are you sure ?");
  EXPECT_EQ(store->DialogFlag, DLG_SCENE_RECALL);
  memory.OnSceneRecallResult(0);   // cancelled
  EXPECT_EQ(store->m_bSceneBusy, 0);
  EXPECT_EQ(store->DialogFlag, DLG_NONE);
  EXPECT_NE(store->m_abyScene[100], 0x22);
}

TEST_F(SceneMemoryViewTest, ADirectRecallWithOnlyAUnitLinkAsksTheSimulationForNoPatchAndNoName) {
  StoreSlot(kScene, kFileNumber, 0x33, 3, 0x80, 0x80);
  IndexRegionOf(kLibraryKindUnit).Record(files->LibraryMemory(), 3)[kLibraryStatusAt] = kStatusStored;
  EXPECT_EQ(memory.RecallSceneNumber(0, kScene + 1, 0), -1);   // an empty slot
  EXPECT_EQ(memory.RecallSceneNumber(0, kScene, 1), -1);       // a flag refuses at once
  ASSERT_EQ(memory.RecallSceneNumber(0, kScene, 0), 0);
  const VirtualCmuRecallSourceHeader header = ProgramVirtualCmu().recallSourceHeader;
  EXPECT_EQ(header.sceneWord, kScene | 0x1800);
  EXPECT_EQ(ProgramVirtualCmu().VirtualCmuRecallSource.Scene()[100], 0x33);
  EXPECT_EQ(ProgramVirtualCmu().VirtualCmuRecallSource.Scene()[54], 3);
}

// What a store puts into the library memory is what a reload reads back from the files: a unit
// record without its flagged port labels, and, for the vertical pair numbering, the reordered
// copy of a name entry below 10, which is what a recall then takes.
TEST_F(SceneMemoryViewTest, LibrariesStoredWithASceneAreKeptAsAReloadReadsThem) {
  constexpr int kPortLabel = 912, kNameLink = 53, kUnitLink = 54, kModified = 56, kStoreBack = 24, kPairMode = 45;
  const uint8_t flagged[] = {0x81, 'A', 'B', 'C'};
  const uint8_t reset[] = {0xAD, '-', '-', '-'};
  std::memcpy(store->m_abyUnit + kPortLabel, flagged, sizeof(flagged));
  for (size_t i = 0; i < NAME_IMAGE_SIZE; ++i) store->m_abyName[i] = uint8_t(i * 7);
  IndexRegionOf(kLibraryKindName).Record(files->LibraryMemory(), 0)[kLibraryStatusAt] = kStatusStored;
  store->m_abyScene[kNameLink] = 0;
  store->m_abyConsoleSetup[0][kModified] = 0x05;   // the Unit and Name memories
  store->m_abyCommonSetup[kStoreBack] = 1;          // a changed linked entry is stored again
  store->m_abyCommonSetup[kPairMode] = 1;           // vertical pairs
  Select(kScene);
  store->DialogFlag = DLG_SCENE_WRITING;
  memory.StoreLinkedLibraries(true);
  memory.StoreCurrentScene(true);
  ASSERT_EQ(files->GetSceneStatus(kScene), kStatusStored);

  const uint8_t* unit = DataRegionOf(kLibraryKindUnit).Record(files->LibraryMemory(), store->m_abyScene[kUnitLink]);
  EXPECT_EQ(std::memcmp(unit + kPortLabel, reset, sizeof(reset)), 0);
  std::vector<uint8_t> stored(store->m_abyName, store->m_abyName + NAME_IMAGE_SIZE);
  std::vector<uint8_t> reordered(NAME_IMAGE_SIZE);
  BuildReorderedNameRecord(reordered.data(), stored.data());
  std::memset(store->m_abyName, 0xEE, NAME_IMAGE_SIZE);
  memory.OnSceneRecall(1, 0);
  EXPECT_TRUE(std::equal(reordered.begin(), reordered.end(), store->m_abyName)) << "the stored names, not the old ones";
}

// The store and the recall meet the line's writes to every image they take in: the scene file,
// its block checksums and the directory's copy of them are one state of the scene.
TEST_F(SceneMemoryViewTest, StoreAndRecallWhileTheLineWritesTheImagesKeepOneStateOfTheScene) {
  constexpr int kNameLink = 53, kModified = 56, kStoreBack = 24;
  // The scene's checksummed blocks: first byte, end, where the checksum is kept.
  constexpr int kBlocks[3][3] = {{0, 2684, 2686}, {2688, 10044, 10046}, {10048, 20476, 20478}};
  IndexRegionOf(kLibraryKindName).Record(files->LibraryMemory(), 0)[kLibraryStatusAt] = kStatusStored;
  store->m_abyScene[kNameLink] = 0;
  store->m_abyConsoleSetup[0][kModified] = 0x07;   // the Unit, Patch and Name memories
  store->m_abyCommonSetup[kStoreBack] = 1;
  Select(kScene);
  {
    testsupport::LineWriter scene(*library, *store, AREA_SCENE, kFader, 16);
    testsupport::LineWriter unit(*library, *store, AREA_UNIT, 900, 16);
    testsupport::LineWriter patch(*library, *store, AREA_PATCH, 200, 16);
    testsupport::LineWriter name(*library, *store, AREA_NAME, 100, 16);
    ASSERT_TRUE(pump.RunUntil([&] { return scene.Arrived() && unit.Arrived() && patch.Arrived() && name.Arrived(); }, 2000));
    store->DialogFlag = DLG_SCENE_WRITING;
    memory.StoreLinkedLibraries(true);
    memory.StoreCurrentScene(true);
    ASSERT_EQ(files->GetSceneStatus(kScene), kStatusStored);
    // A write of every image lands between the store and the recall.
    const uint8_t sceneAt = scene.Current(), unitAt = unit.Current(), patchAt = patch.Current(), nameAt = name.Current();
    ASSERT_TRUE(pump.RunUntil([&] {
      return scene.ArrivedSince(sceneAt) && unit.ArrivedSince(unitAt) && patch.ArrivedSince(patchAt) && name.ArrivedSince(nameAt);
    }, 2000));
    memory.OnSceneRecall(1, 0);
    EXPECT_EQ(store->m_bSceneBusy, 0);
  }
  std::vector<uint8_t> file(SCENE_IMAGE_SIZE);
  ASSERT_TRUE(files->ReadDataFile(file.data(), file.size(), SceneFileName(files->SceneFileNumberOf(kScene))));
  const uint8_t* entry = files->SceneDirectoryRecord(kScene);
  for (int n = 0; n < 3; ++n) {
    const auto [first, end, at] = kBlocks[n];
    EXPECT_EQ(ReadStoredChecksum(&file[size_t(at)], ChecksumOrder::LowFirst),
              BlockChecksum(&file[size_t(first)], size_t(end - first)))
        << "block " << n;
    EXPECT_EQ(std::memcmp(entry + kSceneDirSumsAt + 2 * n, &file[size_t(at)], 2), 0) << "block " << n;
  }
}

// A store into an empty slot whose file cannot be written leaves the slot's entry as it was:
// blank, not zeroed, so that the directory still passes its checks.
TEST_F(SceneMemoryViewTest, AFailedSceneWritePutsTheEntryBackAndStillEndsTheListUndo) {
  SceneClipboardState().changedFirst = 20;
  SceneClipboardState().changedLast = 25;
  Select(kScene);
  const std::vector<uint8_t> before(files->SceneDirectoryRecord(kScene), files->SceneDirectoryRecord(kScene) + kSceneDirRecordSize);
  plat::SetWriteFailureForTesting([](const std::filesystem::path& p) { return p.stem() == "Scene"; });
  StoreScene();
  plat::SetWriteFailureForTesting({});
  EXPECT_EQ(files->GetSceneStatus(kScene), kStatusEmpty) << "the store failed";
  EXPECT_TRUE(std::equal(before.begin(), before.end(), files->SceneDirectoryRecord(kScene)));
  EXPECT_FALSE(SceneClipboardState().HasChangedRange());
  ResetSceneClipboardState();
}

// STORE UNDO puts back the file the store replaced. A paste undone after it would put back its
// copy of the stored scene over that file: the store undo forgets the paste's undo.
TEST_F(SceneMemoryViewTest, StoreUndoForgetsTheGlobalPastesUndo) {
  constexpr int kPastedFile = 40;   // the paste's undo holds file numbers from 10 on
  ResetGlobalPasteUndo();
  StoreSlot(kScene, kPastedFile, 0x11, 0x80, 0x80, 0x80);
  Select(kScene);
  store->m_abyScene[kFader] = 0x22;
  StoreScene();
  ASSERT_EQ(FileByte(kPastedFile, kFader), 0x22);
  CLogFile log;
  CGlobalPaste paste(*files, log, nullptr);
  CurrentSelection().copyGroupMask1 = 1u << PASTE_GROUP_FADER;
  SetInputChannelSelected(0, 1);
  store->m_abyScene[kFader] = 0x55;
  ASSERT_EQ(paste.GlobalPaste(PASTE_INPUT, kScene, kScene), PASTE_DONE);
  ASSERT_EQ(FileByte(kPastedFile, kFader), 0x55);
  memory.OnStoreUndo();
  ASSERT_EQ(FileByte(kPastedFile, kFader), 0x11) << "the scene as it was before the store";
  EXPECT_NE(paste.UndoGlobalPaste(), PASTE_DONE);
  EXPECT_EQ(FileByte(kPastedFile, kFader), 0x11);
  ResetSelection();
  ResetPasteInputSelection();
  ResetGlobalPasteUndo();
}

TEST_F(SceneMemoryViewTest, TimeStampsReadMonthFirst) {
  EXPECT_EQ(CSceneMemoryView::FormatTimeStamp(3, 7, 2004, 14, 5, 9), "03/07/2004 14:05:09");
}

}  // namespace
