#pragma once
// The SCENE pages on the real road: the program's composition, the real data store offline
// with the simulation answering, the data files in a temporary program folder and the main
// view. Scenes are seeded straight into the directory and the Data folder, as a load would
// leave them.
#include <array>
#include <cstring>
#include <string>

#include "controls/base/message_popup.h"
#include "controls/lists/list_data_host.h"
#include "data/records/data_file_names.h"
#include "data/records/library_layout.h"
#include "files/backups/system_data_files.h"
#include "screens/scene/direct_recall.h"
#include "screens/scene/scene_memory.h"
#include "tests/screens/channel/channel_page_fixture.h"

class ScenePageTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    ResetSceneClipboardState();
    DirectRecallPositions() = {};
    SceneColumnSet() = 0;
    ASSERT_NE(Files(), nullptr);
    for (int slot = 10; slot < SCENE_COUNT; ++slot) ClearSceneRecord(slot);
    Files()->RebuildSceneFileMap();
  }
  void TearDown() override {
    ResetSceneClipboardState();
    ChannelPageTest::TearDown();
  }

  static CDataFiles* Files() { return CurrentDataFiles(); }
  static uint8_t* Record(int slot) { return Files()->SceneDirectoryRecord(slot); }
  static int Attribute(int slot) { return Record(slot)[kSceneDirStatusAt]; }
  static int FileNumber(int slot) { return Record(slot)[kSceneDirFileNumberAt] | Record(slot)[kSceneDirFileNumberAt + 1] << 8; }
  static std::string Title(int slot) { return std::string(reinterpret_cast<const char*>(Record(slot)), kTitleSize); }

  // A stored scene with its own data file, whose first byte tells it apart.
  static void SeedScene(int slot, const char* title, int fileNumber, uint8_t marker) {
    uint8_t* r = Record(slot);
    ClearSceneRecord(slot);
    std::memset(r, ' ', kTitleSize);
    std::memcpy(r, title, std::min(std::strlen(title), kTitleSize));
    r[kSceneDirStatusAt] = kStatusStored;
    r[kSceneDirFileNumberAt] = static_cast<uint8_t>(fileNumber);
    r[kSceneDirFileNumberAt + 1] = static_cast<uint8_t>(fileNumber >> 8);
    std::array<uint8_t, SCENE_IMAGE_SIZE> data{};
    data[0] = marker;
    ASSERT_EQ(Files()->WriteDataFile(data.data(), data.size(), SceneFileName(fileNumber)), 1);
    Files()->RebuildSceneFileMap();
  }
  static uint8_t FileMarker(int fileNumber) {
    std::array<uint8_t, SCENE_IMAGE_SIZE> data{};
    if (Files()->ReadDataFile(data.data(), data.size(), SceneFileName(fileNumber)) != 1) return 0xEE;
    return data[0];
  }

  CFSceneMemory* OpenMemory() {
    Open(FUNCTION_SCENE, 0);
    return CurrentPage<CFSceneMemory>();
  }
  CFDirectRecall* OpenDirectRecall() {
    Open(FUNCTION_SCENE, 4);
    return CurrentPage<CFDirectRecall>();
  }
  // The console selects a slot; the page follows the echo.
  void SelectSlot(int slot) {
    ASSERT_TRUE(WriteEchoed(
        CS_SELECTED_SCENE, [&] { store->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, 0); },
        [&] { return store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0) == slot; }));
  }
  static void Press(ui::Window* page, ui::UINT id, int state = 1) { page->SendMessage(WMU_CONTROL_CLICKED, id, state); }
  // Presses an edit button and OK on its confirmation, then waits for the console's event 4.
  void Confirmed(CFSceneMemory* page, ui::UINT id) {
    ASSERT_TRUE(ServeUntil([&] { return Enabled(page, id); })) << id;
    Press(page, id);
    CPMessage* popup = page->OpenConfirmation();
    ASSERT_NE(popup, nullptr) << id;
    popup->Button2().SetState(0, true);
    ASSERT_TRUE(ServeUntil([&] { return page->OpenConfirmation() == nullptr && store->m_bPopupOpen == 0; }));
    Serve(30);
  }
  static bool Enabled(CFSceneMemory* page, ui::UINT id) { return page->Button(id)->IsEnabled(); }
};
