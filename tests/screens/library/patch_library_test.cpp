// The PATCH LIBRARY window through the program's composition, the real store, data files and
// simulation: its views, the GEQ insert rules of its edits, RECALL and STORE.
#include <memory>

#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/records/record_bytes.h"
#include "screens/library/windows/patch_library.h"
#include "tests/screens/library/library_fixture.h"

namespace {

constexpr int kChangedPatch = 1 << 1;
constexpr int kChangedScene = 1 << 3;
constexpr int kNone = 0xFFFF;
constexpr int kGeq = PATCH_GEQ_INPUTS;   // + 2 k

class PatchLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
  }
  std::unique_ptr<CPPatchLibrary> Open(int function = 4) {
    store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
    auto window = std::make_unique<CPPatchLibrary>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  // The window's record with every edited word unpatched.
  static void Unpatch(CPPatchLibrary& window) {
    for (int at = PATCH_INPUT_SOURCES; at < PATCH_END; at += 2) Put(window, at, kNone);
  }
  static void Put(CPPatchLibrary& window, int offset, int value) {
    PutWordBigEndian(const_cast<uint8_t*>(window.Record().data()) + offset, static_cast<uint16_t>(value));
  }
  int Changed() const { return store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS]; }
};

TEST_F(PatchLibraryTest, TheInputPatchFunctionOpensTheInputViewAndEveryOtherPlaceTheOutputView) {
  auto input = Open(16);
  EXPECT_EQ(input->View(), PATCH_VIEW_INPUT);
  EXPECT_TRUE(input->ShowsInputGrid());
  EXPECT_EQ(input->Picture().BitmapId(), 229);
  input.reset();
  auto output = Open(4);
  EXPECT_EQ(output->View(), PATCH_VIEW_OUTPUT);
  EXPECT_EQ(output->OutputGrid().Mode(), 7);
  EXPECT_EQ(output->Picture().BitmapId(), 733);
  EXPECT_EQ(output->ViewButton(PATCH_VIEW_OUTPUT).GetState(), 1);
  SaveImage(*output, "patch_library.png");
  Click(*output, PATCH_LIBRARY_VIEW_FIRST_ID + PATCH_VIEW_OUTPUT_INSERT_IN);
  EXPECT_TRUE(output->ShowsInputGrid());
  EXPECT_EQ(output->InputGrid().Mode(), 5);
  EXPECT_EQ(output->ViewButton(PATCH_VIEW_OUTPUT).GetState(), 0);
  output->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 0);
}

TEST_F(PatchLibraryTest, AGeqPatchedToAnInsertReturnMovesThereAlone) {
  auto window = Open();
  Unpatch(*window);
  Put(*window, kGeq + 2 * 2, 7);                              // GEQ 3 sits in channel 8
  Put(*window, PATCH_INPUT_INSERTS + 2 * 7, 350);
  Put(*window, kGeq + 2 * 9, 4);                              // GEQ 10 sits in channel 5
  Put(*window, PATCH_INPUT_INSERTS + 2 * 4, 357);
  Put(*window, PATCH_OUTPUT_PORTS + 2 * 3, 4);                // two output ports fed by its insert out
  Put(*window, PATCH_OUTPUT_PORTS + 2 * 40, 4);
  window->SendMessage(WMU_INPATCH_EDIT, PATCH_INPUT_INSERTS + 2 * 4, 350);
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 4), 350);
  EXPECT_EQ(window->GetWord(kGeq + 4), 4);
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 7), kNone);
  EXPECT_EQ(window->GetWord(kGeq + 2 * 9), kNone);
  EXPECT_EQ(window->GetWord(PATCH_OUTPUT_PORTS + 2 * 3), kNone);
  EXPECT_EQ(window->GetWord(PATCH_OUTPUT_PORTS + 2 * 40), kNone);
  EXPECT_TRUE(window->Panel().IsEdited());
  // Any port patched over a GEQ's return takes the GEQ out.
  window->SendMessage(WMU_INPATCH_EDIT, PATCH_INPUT_INSERTS + 2 * 4, 12);
  EXPECT_EQ(window->GetWord(kGeq + 4), kNone);
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 4), 12);
}

TEST_F(PatchLibraryTest, ASourceForAGeqWordInsertsItThereAndFreesTheSource) {
  auto window = Open();
  Unpatch(*window);
  Put(*window, kGeq + 2 * 5, 10);                             // GEQ 6 fed by channel 11
  Put(*window, PATCH_INPUT_INSERTS + 2 * 10, 353);
  Put(*window, PATCH_OUTPUT_PORTS + 2 * 7, 10);
  window->SendMessage(WMU_OUTPATCH_EDIT, kGeq + 2 * 1, 10);
  EXPECT_EQ(window->GetWord(kGeq + 2 * 1), 10);
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 10), 349);
  EXPECT_EQ(window->GetWord(kGeq + 2 * 5), kNone);
  EXPECT_EQ(window->GetWord(PATCH_OUTPUT_PORTS + 2 * 7), kNone);
}

TEST_F(PatchLibraryTest, EditsOutsideTheSideOrItsValuesAreRefused) {
  auto window = Open();
  Unpatch(*window);
  const std::vector<uint8_t> before = window->Record();
  struct Case {
    ui::UINT message;
    int offset;
    int value;
  };
  const Case cases[] = {
      {WMU_INPATCH_EDIT, PATCH_INPUT_SOURCES + 1, 5},       // odd offset
      {WMU_INPATCH_EDIT, PATCH_OUTPUT_PORTS, 5},            // an output word on the input side
      {WMU_INPATCH_EDIT, PATCH_INPUT_SOURCES, INPUT_PORT_COUNT},
      {WMU_OUTPATCH_EDIT, PATCH_INPUT_SOURCES, 5},
      {WMU_OUTPATCH_EDIT, PATCH_OUTPUT_PORTS, 376},
      {WMU_OUTPATCH_EDIT, kGeq, 112},                       // no insert return between 111 and 224
      {WMU_OUTPATCH_EDIT, kGeq, 300},
      {WMU_OUTPATCH_EDIT, PATCH_END, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    window->SendMessage(c.message, static_cast<ui::WPARAM>(c.offset), c.value);
    EXPECT_EQ(window->Record(), before);
  }
  EXPECT_FALSE(window->Panel().IsEdited());
  // GEQ insert with a channel that has no insert return counts as none.
  window->SetGeqInsert(3, 150);
  EXPECT_EQ(window->GetWord(kGeq + 6), kNone);
}

TEST_F(PatchLibraryTest, RecallOfAnUneditedEntryClearsThePatchFlagAndLinksTheEntry) {
  IndexEntry(LIBRARY_KIND_PATCH, 30)[kLibraryStatusAt] = kStatusStored;
  uint8_t* entry = DataRegionOf(LIBRARY_KIND_PATCH).Record(files->LibraryMemory(), 30);
  std::copy(store->m_abyPatch, store->m_abyPatch + PATCH_IMAGE_SIZE, entry);
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = kChangedPatch;
  store->m_abyScene[SC_PATCH_LINK] = 30;
  auto window = Open();
  EXPECT_EQ(window->Panel().GetCurrentNumber(), 30);
  Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
  EXPECT_EQ(Changed() & (kChangedPatch | kChangedScene), kChangedScene);
  EXPECT_EQ(store->m_abyScene[SC_PATCH_LINK], 30);
  EXPECT_EQ(store->GetConsoleSetupByte(116, 0), 30);
}

TEST_F(PatchLibraryTest, StoreWritesTheCurrentPatchAndItsFile) {
  store->m_abyScene[SC_PATCH_LINK] = 3;
  auto window = Open();
  CCLibraryPanel& panel = window->Panel();
  panel.List().SetSel(44, LIST_TOP_AUTO, true);
  Put(*window, PATCH_OUTPUT_PORTS, 0x0101);   // a buffer shown that is not the console's patch
  PutWordBigEndian(store->m_abyPatch + PATCH_OUTPUT_PORTS, 300);
  panel.OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  ASSERT_NE(panel.StorePopup(), nullptr);
  Click(*panel.StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{256 + 44}));
  std::vector<uint8_t> file(PATCH_IMAGE_SIZE);
  ASSERT_EQ(files->ReadDataFile(file.data(), file.size(), "Data\\Patch\\Patch.044"), 1);
  EXPECT_EQ(GetWordBigEndian(&file[PATCH_OUTPUT_PORTS]), 300);
  EXPECT_EQ(file[1276], 'P');
  EXPECT_EQ(file[1277], 'T');
  EXPECT_EQ(ReadStoredChecksum(&file[1278], ChecksumOrder::HighFirst), BlockChecksum(file.data(), 1276));
  EXPECT_EQ(store->m_abyScene[SC_PATCH_LINK], 44);
  EXPECT_EQ(Changed() & kChangedScene, kChangedScene);
}

}  // namespace
