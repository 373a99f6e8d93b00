// The view's SCENE STORE and SCENE TITLE EDIT through the store popup, offline, with the
// program's composition: the store itself, the cancel and the chain of library windows.
#include "data/maps/scene_addresses.h"
#include "data/store/dialog_flags.h"
#include "screens/library/library_window.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// 500 is 0x01F4, so it fills both bytes of the scene number written in SetUp, 0x01 and then 0xF4.
constexpr int kSlot = 500;
constexpr int kMidiBusyByte = 1;
constexpr uint8_t kMidiBusyBit = 0x80;
constexpr int kUnitEntry = 2;

// Runs the store from the view's message to the end of its dialogs. SetUp selects an empty slot
// and turns the confirmation off, so OK closes the popup without a further question.
class SceneStoreChainTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    store->m_abyConsoleSetup[0][CS_SELECTED_SCENE] = kSlot >> 8;
    store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1] = kSlot & 0xFF;
    SetStoreConfirmation(false);
    // The linked unit entry is kept: only a modified unit setup asks for the unit library.
    store->m_abyScene[SC_UNIT_LINK] = kUnitEntry;
    IndexEntry(kLibraryKindUnit, kUnitEntry)[kLibraryStatusAt] = kStatusStored;
  }
  // Null once the popup has closed, so it is asked for anew each time and not kept across served
  // events.
  CPStore* Popup() { return static_cast<CPStore*>(view.Popup(PopupSlot::Store)); }
  std::string DirectoryTitle() {
    // The length is given because the title is a field of fixed size, compared with its trailing
    // blanks.
    return std::string(reinterpret_cast<const char*>(files->SceneDirectoryRecord(kSlot)), kTitleSize);
  }
  // Types the title and ends the popup with `button`; true once the view is done with it.
  bool Finish(const char* title, ui::UINT button) {
    if (!Popup()) return false;
    Popup()->SetTitle(title, static_cast<int>(kTitleSize));
    Click(*Popup(), button);
    // Both conditions are needed: the popup must be gone and the view must have finished its
    // dialog sequence.
    return ServeUntil([&] { return Popup() == nullptr && store->DialogFlag == DLG_NONE; });
  }
};

TEST_F(SceneStoreChainTest, ManualStoreStoresTheSceneWithTheTypedTitle) {
  view.SendMessage(WMU_SCENE_STORE, 0, 0);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->Mode(), STORE_MODE_SCENE);
  // DialogFlag is atomic; load() hands the macro a plain value to compare and print.
  EXPECT_EQ(store->DialogFlag.load(), DLG_SCENE_STORE);
  // The scene is held busy while the popup is open; the checks after the store show it released
  // together with the MIDI bit.
  EXPECT_EQ(store->m_bSceneBusy, 1);
  Popup()->SetTitle("SHOW A          ", static_cast<int>(kTitleSize));
  SaveImage(*Popup(), "scene_store_popup.png");
  ASSERT_TRUE(Finish("SHOW A          ", STORE_OK_ID));
  EXPECT_EQ(files->SceneDirectoryRecord(kSlot)[kSceneDirStatusAt], kStatusStored);
  EXPECT_EQ(DirectoryTitle(), "SHOW A          ");
  EXPECT_EQ(store->m_bSceneBusy, 0);
  EXPECT_EQ(store->m_abyMidi[kMidiBusyByte] & kMidiBusyBit, 0);

  // TITLE EDIT on the stored slot changes its directory title.
  view.SendMessage(WMU_SCENE_STORE, 1, 0);
  // The message's first parameter picks the dialog: 0 was SCENE STORE, 1 is TITLE EDIT.
  ASSERT_NE(Popup(), nullptr);
  EXPECT_EQ(Popup()->Mode(), STORE_MODE_SCENE_TITLE);
  EXPECT_EQ(store->DialogFlag.load(), DLG_SCENE_TITLE);
  ASSERT_TRUE(Finish("SHOW B          ", STORE_OK_ID));
  EXPECT_EQ(DirectoryTitle(), "SHOW B          ");
}

// Cancel must release the same two busy marks as a store. A mark left set would keep the scene
// held after the dialog.
TEST_F(SceneStoreChainTest, CancelLeavesTheSlotEmptyAndTheSceneFree) {
  view.SendMessage(WMU_SCENE_STORE, 0, 0);
  ASSERT_TRUE(Finish("NOT STORED      ", STORE_CANCEL_ID));
  EXPECT_EQ(files->SceneDirectoryRecord(kSlot)[kSceneDirStatusAt], kStatusEmpty);
  EXPECT_EQ(store->m_bSceneBusy, 0);
  EXPECT_EQ(store->m_abyMidi[kMidiBusyByte] & kMidiBusyBit, 0);
}

TEST_F(SceneStoreChainTest, AutoStoreStoresTheChosenLibrariesWithTheSceneTitle) {
  store->m_abyScene[SC_NAME_LINK] = 60;   // an empty name entry: stored anew
  view.SendMessage(WMU_SCENE_STORE, 0, 0);
  ASSERT_NE(Popup(), nullptr);
  uint8_t numbers[3];
  uint8_t flags[3];
  // Index 0 is the unit library, 1 the patch and 2 the names; a flag of 1 means the entry will be
  // stored. They are read now because the popup is gone after Finish.
  Popup()->GetLibraryLinks(numbers, flags);
  ASSERT_EQ(flags[2], 1);
  ASSERT_TRUE(Finish("SHOW C          ", STORE_AUTO_ID));
  const uint8_t* entry = IndexEntry(kLibraryKindName, numbers[2]);
  EXPECT_EQ(entry[kLibraryStatusAt], kStatusStored);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(entry), kTitleSize), "SHOW C          ");
  // The scene's three links use the same order, so + 2 is the name link and must be the entry just
  // written.
  EXPECT_EQ(files->SceneDirectoryRecord(kSlot)[kSceneDirUnitLinkAt + 2], numbers[2]);
}

// Bits 0, 1 and 2 mark units, patch and names as changed. OK then opens one library window for
// each, in that order, and the scene is written after the last.
TEST_F(SceneStoreChainTest, ModifiedUnitsPatchAndNamesOpenTheirLibraryWindowsBeforeTheSceneIsStored) {
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 1 << 0 | 1 << 1 | 1 << 2;
  view.SendMessage(WMU_SCENE_STORE, 0, 0);
  ASSERT_NE(Popup(), nullptr);
  Popup()->SetTitle("SHOW D          ", static_cast<int>(kTitleSize));
  Click(*Popup(), STORE_OK_ID);
  for (int flag : {DLG_STORE_UNIT_LIBRARY, DLG_STORE_PATCH_LIBRARY, DLG_STORE_NAME_LIBRARY}) {
    SCOPED_TRACE(flag);
    // Waits for the flag and the window together, since the window of the previous step could
    // still fill the slot.
    ASSERT_TRUE(ServeUntil([&] { return store->DialogFlag == flag && view.Popup(PopupSlot::LibraryWindow); }));
    auto* window = dynamic_cast<CPLibraryWindow*>(view.Popup(PopupSlot::LibraryWindow));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Kind(), flag == DLG_STORE_UNIT_LIBRARY    ? LIBRARY_KIND_UNIT
                              : flag == DLG_STORE_PATCH_LIBRARY ? LIBRARY_KIND_PATCH
                                                                : LIBRARY_KIND_NAME);
    // EXIT leaves without storing to the library, yet the chain goes on and the scene is still
    // stored at the end.
    window->Panel().OperationButton(LIBRARY_PANEL_EXIT).SetState(0, true);
  }
  ASSERT_TRUE(ServeUntil([&] { return store->DialogFlag == DLG_NONE; }));
  EXPECT_EQ(files->SceneDirectoryRecord(kSlot)[kSceneDirStatusAt], kStatusStored);
  EXPECT_EQ(DirectoryTitle(), "SHOW D          ");
}

}  // namespace
