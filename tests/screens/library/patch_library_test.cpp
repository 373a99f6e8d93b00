// The PATCH LIBRARY window through the program's composition, the real store, data files and
// simulation: its views, the GEQ insert rules of its edits, RECALL and STORE.
#include <memory>
#include <string>

#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/records/record_bytes.h"
#include "controls/base/skin_host.h"
#include "screens/library/windows/patch_library.h"
#include "tests/support/focus_moves.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// The three masks and words below are raw values: 1 << 1 is bit value 2 and 1 << 3 is 8, both
// tested in the single CS_CHANGED_FLAGS byte.
constexpr int kChangedPatch = 1 << 1;
constexpr int kChangedScene = 1 << 3;
// The word of an unpatched place. Zero can't serve, since it is the first port or channel.
constexpr int kNone = 0xFFFF;
// First GEQ source word. The index k counts from 0, so GEQ 3 lies at kGeq + 2 * 2, and the word
// holds the source channel, also counted from 0.
constexpr int kGeq = PATCH_GEQ_INPUTS;   // + 2 k

// Base of the tests here. Each one prepares the store first, then calls Open, because the window
// takes its view and current entry from the store as it is built. Put and Unpatch then shape the
// window's own record, and messages or clicks drive the rules under test.
class PatchLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // With the recall confirmation off, a click on RECALL leads straight to a result, with no
    // dialog to answer.
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
  }
  // The function number goes into the store before the window is built, as it decides the first
  // view: 16 gives the input view, 4 the output view. The check is an EXPECT because ASSERT can't
  // be used in a function that returns a value.
  std::unique_ptr<CPPatchLibrary> Open(int function = 4) {
    store->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
    auto window = std::make_unique<CPPatchLibrary>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  // The window's record with every edited word unpatched.
  static void Unpatch(CPPatchLibrary& window) {
    // Steps by 2 because each place is a 16-bit word; PATCH_END is the first offset past them.
    for (int at = PATCH_INPUT_SOURCES; at < PATCH_END; at += 2) Put(window, at, kNone);
  }
  // Writes straight into the record behind Record(), high byte first. No edit message is sent, so
  // no GEQ rule runs and the panel doesn't become edited. Tests use it to lay out a starting
  // state.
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
  // The first window is gone before the second is built, so the two never share the owner and the
  // store.
  input.reset();
  auto output = Open(4);
  EXPECT_EQ(output->View(), PATCH_VIEW_OUTPUT);
  EXPECT_EQ(output->OutputGrid().Mode(), 7);
  EXPECT_EQ(output->Picture().BitmapId(), 733);
  EXPECT_EQ(output->ViewButton(PATCH_VIEW_OUTPUT).GetState(), 1);
  SaveImage(*output, "patch_library.png");
  // The view buttons have consecutive ids, so the first id plus the view number names the button.
  Click(*output, PATCH_LIBRARY_VIEW_FIRST_ID + PATCH_VIEW_OUTPUT_INSERT_IN);
  EXPECT_TRUE(output->ShowsInputGrid());
  EXPECT_EQ(output->InputGrid().Mode(), 5);
  EXPECT_EQ(output->ViewButton(PATCH_VIEW_OUTPUT).GetState(), 0);
  output->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
  // Esc ends the window with 0, where a recall or a store ends it with 1.
  EXPECT_EQ(owner.results.back(), 0);
}

// The GEQ's source word and the channel's insert word must name each other. In the insert word GEQ
// k reads 348 + k: GEQ 3 (k = 2) is 350 and GEQ 10 (k = 9) is 357. Moving one GEQ therefore has to
// release its old channel, the GEQ already in the new one and the output ports fed by that
// channel's insert out.
TEST_F(PatchLibraryTest, AGeqPatchedToAnInsertReturnMovesThereAlone) {
  auto window = Open();
  Unpatch(*window);
  Put(*window, kGeq + 2 * 2, 7);                              // GEQ 3 sits in channel 8
  Put(*window, PATCH_INPUT_INSERTS + 2 * 7, 350);
  Put(*window, kGeq + 2 * 9, 4);                              // GEQ 10 sits in channel 5
  Put(*window, PATCH_INPUT_INSERTS + 2 * 4, 357);
  Put(*window, PATCH_OUTPUT_PORTS + 2 * 3, 4);                // two output ports fed by its insert out
  Put(*window, PATCH_OUTPUT_PORTS + 2 * 40, 4);
  // Patches GEQ 3's return (350) to channel 5, whose insert still holds GEQ 10 and feeds two
  // output ports.
  window->SendMessage(WMU_INPATCH_EDIT, PATCH_INPUT_INSERTS + 2 * 4, 350);
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 4), 350);
  // kGeq + 4 is GEQ 3's word; it now reads 4 for channel 5, in step with the 350 in that channel's
  // insert.
  EXPECT_EQ(window->GetWord(kGeq + 4), 4);
  // Channel 8 loses the GEQ that moved away, and GEQ 10 below loses the channel it was pushed out
  // of. Either left behind would make a pair that agrees on one side only.
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 7), kNone);
  EXPECT_EQ(window->GetWord(kGeq + 2 * 9), kNone);
  // Both ports are checked, as the release must go through all output ports and not stop at the
  // first match.
  EXPECT_EQ(window->GetWord(PATCH_OUTPUT_PORTS + 2 * 3), kNone);
  EXPECT_EQ(window->GetWord(PATCH_OUTPUT_PORTS + 2 * 40), kNone);
  EXPECT_TRUE(window->Panel().IsEdited());
  // Any port patched over a GEQ's return takes the GEQ out.
  window->SendMessage(WMU_INPATCH_EDIT, PATCH_INPUT_INSERTS + 2 * 4, 12);
  // Port 12 is no GEQ return, so channel 5's insert keeps it as it is and GEQ 3 ends with no
  // source.
  EXPECT_EQ(window->GetWord(kGeq + 4), kNone);
  EXPECT_EQ(window->GetWord(PATCH_INPUT_INSERTS + 2 * 4), 12);
}

// The same pairing reached from the output side. GEQ 2 (k = 1) is given channel 11 (word 10), so
// the channel's insert must change from 353, GEQ 6, to 348 + 1 = 349. GEQ 6 and the output port
// that used the channel become unpatched.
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
  // A copy, not a reference, so that it keeps the state from before the edits.
  const std::vector<uint8_t> before = window->Record();
  struct Case {
    ui::UINT message;
    int offset;
    int value;
  };
  // Each row breaks one rule: a word starts at an even offset, belongs to the side of the message
  // and takes only values valid for that place. INPUT_PORT_COUNT is one past the last port, and
  // PATCH_END one past the last word.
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
  // The record isn't restored between rows, so one accepted edit makes the rows after it fail too;
  // the first trace in the output is the one to look at.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    window->SendMessage(c.message, static_cast<ui::WPARAM>(c.offset), c.value);
    EXPECT_EQ(window->Record(), before);
  }
  // A refused edit must not mark the panel as edited either.
  EXPECT_FALSE(window->Panel().IsEdited());
  // GEQ insert with a channel that has no insert return counts as none.
  window->SetGeqInsert(3, 150);
  // SetGeqInsert counts GEQs from 0, so index 3 is the word at kGeq + 6. 150 lies in the gap
  // between 111 and 224, and the word reads 0xFFFF instead of 150.
  EXPECT_EQ(window->GetWord(kGeq + 6), kNone);
}

// A recall replaces the current patch with a stored entry. The patch then matches its library
// entry, so its changed flag goes, while the scene now counts as changed.
TEST_F(PatchLibraryTest, RecallOfAnUneditedEntryClearsThePatchFlagAndLinksTheEntry) {
  IndexEntry(LIBRARY_KIND_PATCH, 30)[kLibraryStatusAt] = kStatusStored;
  uint8_t* entry = DataRegionOf(LIBRARY_KIND_PATCH).Record(files->LibraryMemory(), 30);
  // Gives entry 30 the contents of the current patch, so the recall has a valid image to load.
  std::copy(store->m_abyPatch, store->m_abyPatch + PATCH_IMAGE_SIZE, entry);
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = kChangedPatch;
  // Set before Open, because the panel starts on the entry the scene links to.
  store->m_abyScene[SC_PATCH_LINK] = 30;
  auto window = Open();
  EXPECT_EQ(window->Panel().GetCurrentNumber(), 30);
  Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
  // The mask leaves other flags out of the comparison; of these two only the scene's may remain.
  EXPECT_EQ(Changed() & (kChangedPatch | kChangedScene), kChangedScene);
  EXPECT_EQ(store->m_abyScene[SC_PATCH_LINK], 30);
  EXPECT_EQ(store->GetConsoleSetupByte(116, 0), 30);
}

// STORE takes the console's patch and not the window's buffer. The two are given different words
// at the same offset, 0x0101 in the window and 300 in the store, and the file shows which one was
// written.
TEST_F(PatchLibraryTest, StoreWritesTheCurrentPatchAndItsFile) {
  store->m_abyScene[SC_PATCH_LINK] = 3;
  auto window = Open();
  CCLibraryPanel& panel = window->Panel();
  // Moves from the linked entry 3 to 44, so that the new link at the end proves the store set it.
  panel.List().SetSel(44, LIST_TOP_AUTO, true);
  Put(*window, PATCH_OUTPUT_PORTS, 0x0101);   // a buffer shown that is not the console's patch
  PutWordBigEndian(store->m_abyPatch + PATCH_OUTPUT_PORTS, 300);
  panel.OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  // An ASSERT, since the next line dereferences the popup.
  ASSERT_NE(panel.StorePopup(), nullptr);
  Click(*panel.StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
  // The event word has 1 in its high byte and the entry number in its low byte: 256 + 44 = 300.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{256 + 44}));
  std::vector<uint8_t> file(PATCH_IMAGE_SIZE);
  // The entry number is the file's extension, padded to three digits.
  ASSERT_EQ(files->ReadDataFile(file.data(), file.size(), "Data\\Patch\\Patch.044"), 1);
  EXPECT_EQ(GetWordBigEndian(&file[PATCH_OUTPUT_PORTS]), 300);
  EXPECT_EQ(file[1276], 'P');
  EXPECT_EQ(file[1277], 'T');
  // The checksum covers the 1276 bytes before the 'P' 'T' mark, not the mark itself, and is stored
  // after it with the high byte first.
  EXPECT_EQ(ReadStoredChecksum(&file[1278], ChecksumOrder::HighFirst), BlockChecksum(file.data(), 1276));
  EXPECT_EQ(store->m_abyScene[SC_PATCH_LINK], 44);
  EXPECT_EQ(Changed() & kChangedScene, kChangedScene);
}

TEST_F(PatchLibraryTest, TheGridCountsThePortUseOfTheWindowsRecord) {
  auto window = Open();
  Unpatch(*window);
  for (int port = 0; port < 3; ++port) Put(*window, PATCH_OUTPUT_PORTS + 2 * port, 300);   // output channel 1
  // Three ports were written without a message and the fourth comes as an edit. A total of 4 is
  // possible only if the edit counts the whole record again; adding one per edit would give 1.
  window->SendMessage(WMU_OUTPATCH_EDIT, PATCH_OUTPUT_PORTS + 2 * 3, 300);
  EXPECT_EQ(CPPatchLibrary::OutputUse().counts[300], 4);
  EXPECT_EQ(window->OutputGrid().UseCountLabel(0).GetText(), std::string("4"));
}

// The cursor keys in the OUTPUT view, each from a focus set beforehand with the cursor mark on
// the first column and row.
TEST_F(PatchLibraryTest, CursorKeysMoveByTheWindowsRules) {
  // Rows read as focus before, key, Shift, focus after. Shift jumps to the edge of the grid, and a
  // move into the grid or its labels takes its row or column from the cursor mark. So Shift and Up
  // from the cell in row 4, column 5 lands on label 0, the marked column, not on label 5.
  auto window = Open();
  const int cell = static_cast<int>(OUTPUT_GRID_CELL_ID);   // + 12 row + column
  const int header = static_cast<int>(OUTPUT_GRID_HEADER_ID);
  const int gridScroll = static_cast<int>(OUTPUT_GRID_SCROLL_ID);
  const int scroll = static_cast<int>(PATCH_LIBRARY_SCROLL_ID);
  const int view = static_cast<int>(PATCH_LIBRARY_VIEW_FIRST_ID);
  const int channel = static_cast<int>(CHANNEL_COLUMN_FIRST_ID);
  const int panelList = static_cast<int>(window->Panel().ChildId(LIBRARY_PANEL_LIST));
  const int recall = static_cast<int>(window->Panel().ChildId(LIBRARY_PANEL_RECALL));
  // RIGHT from the fourth view button goes to STORE only while STORE is enabled, else to RECALL,
  // so the expected id is chosen at run time.
  const bool storeEnabled = window->Panel().OperationButton(LIBRARY_PANEL_STORE).IsEnabled();
  const int store = static_cast<int>(window->Panel().ChildId(storeEnabled ? LIBRARY_PANEL_STORE : LIBRARY_PANEL_RECALL));
  ExpectFocusMoves(*window, {
      {view + 0, KEY_UP, 0, gridScroll},       {view + 0, KEY_LEFT, 0, view + 0},
      {view + 3, KEY_DOWN, 0, view + 6},       {view + 3, KEY_RIGHT, 0, store},
      {view + 4, KEY_UP, 0, view + 0},         {view + 4, KEY_DOWN, 0, view + 4},
      {view + 6, KEY_RIGHT, 0, view + 3},      {scroll, KEY_UP, 0, header + 11},
      {scroll, KEY_DOWN, 0, gridScroll},       {scroll, KEY_LEFT, 0, cell + 11},
      {scroll, KEY_RIGHT, 0, panelList},       {gridScroll, KEY_UP, 0, cell + 12 * 11},
      {gridScroll, KEY_DOWN, 0, view + 2},     {gridScroll, KEY_DOWN, 1, view + 4},
      {gridScroll, KEY_LEFT, 0, channel + 11}, {gridScroll, KEY_RIGHT, 0, scroll},
      {channel + 3, KEY_UP, 1, header},        {channel + 3, KEY_DOWN, 1, gridScroll},
      {channel + 3, KEY_RIGHT, 0, cell + 12 * 3},
      {channel, KEY_UP, 0, header},            // no channel above the first
      {cell + 12 * 4 + 5, KEY_UP, 1, header},  {cell + 12 * 4 + 5, KEY_DOWN, 1, gridScroll},
      {cell + 12 * 4, KEY_LEFT, 0, channel},   {header + 2, KEY_LEFT, 1, channel},
      {panelList, KEY_LEFT, 0, scroll},        {recall, KEY_LEFT, 0, view + 3},
  }, [&] { window->SetCursorMark(0, 0); });
}

// PageUp and PageDown step only the list and the scroll bars, by one, Shift or not; they move no
// focus over the channels or the grid. Through the view a focused scroll bar takes them as its
// own wheel steps first, so those rows go to the window's key handler.
TEST_F(PatchLibraryTest, PageKeysStepOnlyTheListAndTheScrollBarsByOne) {
  auto window = Open();
  const ui::UINT cell = OUTPUT_GRID_CELL_ID + 12 * 4 + 5;
  struct Case {
    bool throughView;
    ui::UINT focus;
    ui::WPARAM key;
    int shift;
    int rows, ports;   // what the key changes the first channel and the grid's scroll position by
  };
  // Rows: the path, the focused control, the key, Shift, the changes.
  const Case cases[] = {
      {true, cell, KEY_PAGE_UP, 0, 0, 0},
      {true, CHANNEL_COLUMN_FIRST_ID + 3, KEY_PAGE_DOWN, 1, 0, 0},
      {false, OUTPUT_GRID_SCROLL_ID, KEY_PAGE_DOWN, 0, 0, 1},
      {false, OUTPUT_GRID_SCROLL_ID, KEY_PAGE_DOWN, 1, 0, 1},
      {false, OUTPUT_GRID_SCROLL_ID, KEY_PAGE_UP, 1, 0, -1},
  };
  // Positions carry over from row to row, so each row reads its own starting values. The two steps
  // down come before the step up, which leaves it room to move back.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focus " << c.focus << " key " << c.key << " shift " << c.shift);
    window->SetCursorMark(0, 0);
    const int first = window->Grid().FirstRow();
    const int ports = window->Grid().ScrollBar().GetPos();
    // The focus is held in two places, the skin host's id and the ui window's own focus; both are
    // set so that either path of the key finds the same control.
    GetSkinHost().SetFocusId(c.focus);
    if (ui::Window* control = window->FindDescendant(c.focus)) control->SetFocus();
    if (c.throughView) view.SendMessage(WMU_KEY, c.key, c.shift);
    else window->SendMessage(WMU_KEY, c.key, c.shift);
    EXPECT_EQ(GetSkinHost().GetFocusId(), c.focus);
    EXPECT_EQ(window->Grid().FirstRow(), first + c.rows);
    EXPECT_EQ(window->Grid().ScrollBar().GetPos(), ports + c.ports);
  }
}

// Twelve channels are shown at a time. A move past either end scrolls just far enough to show the
// target, and the focus stays on the edge row.
TEST_F(PatchLibraryTest, EdgeKeysAndTheWheelScrollTheChannels) {
  auto window = Open();
  const int channel = static_cast<int>(CHANNEL_COLUMN_FIRST_ID);
  const int lastCell = static_cast<int>(OUTPUT_GRID_CELL_ID) + 12 * 11;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(lastCell));
  window->SendMessage(WMU_KEY, KEY_DOWN, 0);   // past the last row: one channel on, the focus stays
  EXPECT_EQ(window->Grid().FirstRow(), 1);
  EXPECT_EQ(GetSkinHost().GetFocusId(), static_cast<ui::UINT>(lastCell));
  EXPECT_EQ(window->ScrollBar().GetPos(), 1);
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(channel));
  window->SendMessage(WMU_JOG, 1, 0);          // above the first channel shown: it becomes the first
  EXPECT_EQ(window->Grid().FirstRow(), 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), static_cast<ui::UINT>(channel));
  // The message parameter is unsigned, so the cast carries -1 as a step down. From channel 0,
  // twelve on is channel 12; rows 1 to 12 are then shown, and the focus sits on the last row, 11.
  window->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 1);   // twelve on with Shift: the last shown
  EXPECT_EQ(window->Grid().FirstRow(), 1);
  EXPECT_EQ(GetSkinHost().GetFocusId(), static_cast<ui::UINT>(channel + 11));
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(channel + 11));
  // Two steps up from row 11 reach row 9, which is already shown, so nothing scrolls.
  window->SendMessage(WMU_JOG, 2, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), static_cast<ui::UINT>(channel + 9));
  EXPECT_EQ(window->Grid().FirstRow(), 1);
}

TEST_F(PatchLibraryTest, UpOnALineLabelScrollsTheChannelsBeforeLeavingTheTop) {
  auto window = Open();
  const int lastCell = static_cast<int>(OUTPUT_GRID_CELL_ID) + 12 * 11;
  const auto header = [](int column) { return static_cast<ui::UINT>(OUTPUT_GRID_HEADER_ID + column); };
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(lastCell));
  // Three steps past the last row bring the first channel shown to 3, which gives Up something to
  // scroll back.
  for (int i = 0; i < 3; ++i) window->SendMessage(WMU_KEY, KEY_DOWN, 0);
  ASSERT_EQ(window->Grid().FirstRow(), 3);
  GetSkinHost().SetFocusId(header(4));
  // With channels hidden above, Up scrolls by one, 3 to 2, and the focus stays on its label.
  window->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(window->Grid().FirstRow(), 2);
  EXPECT_EQ(window->ScrollBar().GetPos(), 2);
  EXPECT_EQ(GetSkinHost().GetFocusId(), header(4));
  window->SendMessage(WMU_KEY, KEY_UP, 0);
  window->SendMessage(WMU_KEY, KEY_UP, 0);
  ASSERT_EQ(window->Grid().FirstRow(), 0);
  window->SetCursorMark(7, -1);   // a remembered column other than the focused label's shows the road
  window->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(window->Grid().FirstRow(), 0);
  // At channel 0 there is nothing left to scroll, so Up moves the focus by the cursor mark: from
  // label 4 to label 7, the remembered column.
  EXPECT_EQ(GetSkinHost().GetFocusId(), header(7));
}

}  // namespace
