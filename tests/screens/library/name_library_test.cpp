// The NAME LIBRARY window through the program's composition, the real store, data files and
// simulation.
#include <cstring>
#include <memory>

#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/sync/event_numbers.h"
#include "screens/library/windows/name_library.h"
#include "tests/screens/library/library_fixture.h"

namespace {

constexpr int kNameLastNumber = 114;
constexpr int kChangedName = 1 << 2;
constexpr int kChangedScene = 1 << 3;

class NameLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
  }
  std::unique_ptr<CPNameLibrary> Open(int link) {
    store->m_abyScene[SC_NAME_LINK] = static_cast<uint8_t>(link);
    auto window = std::make_unique<CPNameLibrary>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  uint8_t* Entry(int n) { return DataRegionOf(LIBRARY_KIND_NAME).Record(files->LibraryMemory(), static_cast<size_t>(n)); }
  static std::string LabelText(const CCLabel& label) { return label.GetText(); }
  static std::vector<int> EventBytes(int event) {
    std::vector<int> values;
    for (const auto& m : NotedEvents())
      if (m.size() == 7 && (m[4] << 8 | m[5]) == event) values.push_back(m[6]);
    return values;
  }
  int Changed() const { return store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS]; }
};

TEST_F(NameLibraryTest, OpensOnTheSceneLinkAndShowsEachListsRows) {
  store->m_abyConsoleSetup[0][kNameLastNumber] = 3;
  std::memcpy(Entry(7) + NAME_DCA_FIRST + 8, "DRUMS   ", 8);
  std::memcpy(Entry(7) + 948 + 4, "STB ", 4);
  auto window = Open(0x87);   // linked entry 7, link switched off: the number still counts
  EXPECT_EQ(window->Panel().GetCurrentNumber(), 7);
  window->SelectList(NAME_LIBRARY_STEREO);
  EXPECT_EQ(LabelText(window->NameLabel(false, 1)), "STB ");
  EXPECT_NE(LabelText(window->ChannelLabel(3)), "");
  EXPECT_EQ(LabelText(window->ChannelLabel(4)), "");   // four STEREO rows only
  EXPECT_FALSE(window->ScrollBar().IsEnabled());
  window->SelectList(NAME_LIBRARY_DCA);
  EXPECT_EQ(LabelText(window->ChannelLabel(1)), "DCA 2");
  EXPECT_EQ(LabelText(window->NameLabel(true, 1)), "DRUMS   ");
  // A click on the DCA short column edits the long name of the row.
  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_SHORT_ID + 1, 0);
  EXPECT_EQ(window->EditedRow(), 1);
  EXPECT_TRUE(window->EditingLong());
  EXPECT_EQ(Text(window->Field()), "DRUMS   ");
  SaveImage(*window, "name_library.png");
}

TEST_F(NameLibraryTest, AnEditIsKeptOnlyByEnterBeforeScrolling) {
  IndexEntry(LIBRARY_KIND_NAME, 5)[kLibraryStatusAt] = kStatusStored;
  auto window = Open(5);
  CCLibraryPanel& panel = window->Panel();
  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_LONG_ID + 2, 0);
  ASSERT_TRUE(window->EnterButton().IsEnabled());
  EXPECT_EQ(window->NameLabel(true, 2).BackColour(), ui::RGB(128, 255, 255));
  window->Field().SetText("LOST    ", 8);
  window->ScrollTo(1);
  EXPECT_EQ(window->EditedRow(), -1);
  EXPECT_NE(std::memcmp(window->Record().data() + NAME_INPUT_LONG_FIRST + 8 * 3, "LOST", 4), 0);
  EXPECT_FALSE(panel.IsEdited());

  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_LONG_ID + 2, 0);
  window->Field().SetText("KICK    ", 8);
  Click(*window, NAME_LIBRARY_ENTER_ID);
  EXPECT_EQ(std::memcmp(window->Record().data() + NAME_INPUT_LONG_FIRST + 8 * 3, "KICK    ", 8), 0);
  EXPECT_EQ(LabelText(window->NameLabel(true, 2)), "KICK    ");
  EXPECT_TRUE(panel.IsEdited());
  EXPECT_TRUE(panel.OperationButton(LIBRARY_PANEL_APPLY_EDIT).IsEnabled());
  EXPECT_FALSE(window->EnterButton().IsEnabled());
}

TEST_F(NameLibraryTest, RecallWritesTheNamesBetweenTheTwoEventsAndLinksTheEntry) {
  IndexEntry(LIBRARY_KIND_NAME, 9)[kLibraryStatusAt] = kStatusStored;
  std::memcpy(Entry(9) + NAME_INPUT_SHORT_FIRST, "VOX ", 4);
  for (bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    NotedEvents().clear();
    auto window = Open(9);
    if (edited) {
      window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_SHORT_ID, 0);
      Click(*window, NAME_LIBRARY_ENTER_ID);
    }
    Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
    ASSERT_TRUE(WaitResult(owner.results.size() + 1));
    EXPECT_EQ(owner.results.back(), 1);
    EXPECT_EQ(EventBytes(EVT_CONSOLE_LOADING), (std::vector<int>{2, 0}));
    EXPECT_EQ(std::memcmp(store->m_abyName + NAME_INPUT_SHORT_FIRST, "VOX ", 4), 0);
    EXPECT_EQ(store->m_abyScene[SC_NAME_LINK], 9);
    EXPECT_EQ(store->GetConsoleSetupByte(kNameLastNumber, 0), 9);
    EXPECT_EQ(Changed() & (kChangedName | kChangedScene), kChangedScene | (edited ? kChangedName : 0));
  }
}

TEST_F(NameLibraryTest, StoreWritesTheCurrentNamesAndItsFile) {
  std::memcpy(store->m_abyName + NAME_DCA_FIRST, "CURRENT ", 8);
  auto window = Open(4);
  CCLibraryPanel& panel = window->Panel();
  panel.List().SetSel(20, LIST_TOP_AUTO, true);
  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_LONG_ID, 0);
  Click(*window, NAME_LIBRARY_ENTER_ID);   // the buffer shown differs from the console's names
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = kChangedName;
  panel.OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  ASSERT_NE(panel.StorePopup(), nullptr);
  Click(*panel.StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 0);
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{512 + 20}));
  EXPECT_EQ(std::memcmp(Entry(20) + NAME_DCA_FIRST, "CURRENT ", 8), 0);
  EXPECT_EQ(store->m_abyScene[SC_NAME_LINK], 20);
  EXPECT_EQ(Changed() & (kChangedName | kChangedScene), kChangedScene);
  std::vector<uint8_t> file(NAME_RECORD_SIZE);
  ASSERT_EQ(files->ReadDataFile(file.data(), file.size(), "Data\\Name\\Name.020"), 1);
  EXPECT_EQ(file[2556], 'N');
  EXPECT_EQ(file[2557], 'M');
  EXPECT_EQ(ReadStoredChecksum(&file[2558], ChecksumOrder::HighFirst), BlockChecksum(file.data(), 2556));
  EXPECT_EQ(std::memcmp(file.data() + NAME_DCA_FIRST, "CURRENT ", 8), 0);
}

TEST_F(NameLibraryTest, AnEntryOfAProtectedSceneIsNotStored) {
  uint8_t* scene = files->SceneDirectoryRecord(40);
  scene[kSceneDirStatusAt] = kStatusProtected;
  scene[kSceneDirUnitLinkAt + 2] = 12;
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 1;
  auto window = Open(12);
  window->Panel().OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  EXPECT_EQ(window->Panel().StorePopup(), nullptr);
  ASSERT_NE(window->Panel().MessagePopup(), nullptr);
  EXPECT_STREQ(window->Panel().MessagePopup()->Line1().GetText(), "The linked scene is protected!");
  EXPECT_STREQ(window->Panel().MessagePopup()->Line2().GetText(), "Library #12 was not stored.");
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 0;
}

TEST_F(NameLibraryTest, VerticalNumberingLoadsItsOwnRecordAndTheOtherPairModesTheEntrys) {
  std::memcpy(Entry(2) + NAME_INPUT_SHORT_FIRST, "OWN ", 4);
  std::memcpy(kVerticalNameRegion.Record(files->LibraryMemory(), 2) + NAME_INPUT_SHORT_FIRST, "VERT", 4);
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    store->m_abyCommonSetup[CM_PAIR_MODE] = static_cast<uint8_t>(mode);
    auto window = Open(2);
    EXPECT_EQ(LabelText(window->NameLabel(false, 0)), mode == 1 ? "VERT" : "OWN ");
  }
  store->m_abyCommonSetup[CM_PAIR_MODE] = 0;
}

}  // namespace
