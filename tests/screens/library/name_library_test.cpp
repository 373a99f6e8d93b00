// The NAME LIBRARY window through the program's composition, the real store, data files and
// simulation.
#include <cstring>
#include <memory>
#include <string>

#include "controls/base/skin_host.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/sync/event_numbers.h"
#include "screens/library/windows/name_library.h"
#include "tests/support/focus_moves.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// Runs the NAME LIBRARY window against a real store, with its result going to the fixture's owner
// window. The names shown are a buffer loaded from the entry that the scene links: typing goes
// into an edit field, ENTER copies the field into the buffer, and the panel's operations move
// names between entry, buffer and console. Tests prepare the scene link, entry records and setup
// bytes before opening the window, then send it clicks, keys and wheel steps. They check the
// buffer, the focus, the library file and the events, and wait where a value comes back as an echo
// from the simulation.
constexpr int kNameLastNumber = 114;
// Bits of the changed flags in the console setup. STORE clears the name bit and sets the scene
// bit; RECALL sets the scene bit, and the name bit too if the entry had been edited.
constexpr int kChangedName = 1 << 2;
constexpr int kChangedScene = 1 << 3;

class NameLibraryTest : public LibraryTest {
 protected:
  void SetUp() override {
    LibraryTest::SetUp();
    // Both confirmations are off, so STORE and RECALL act without a message popup. The changed
    // flags start at zero so that bits found later come from the operation under test.
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
    store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0;
  }
  std::unique_ptr<CPNameLibrary> Open(int link) {
    // The link is written before the window is built, because the window chooses its entry from it
    // while opening. The top bit marks a link that is switched off: 0x87 is entry 7.
    store->m_abyScene[SC_NAME_LINK] = static_cast<uint8_t>(link);
    auto window = std::make_unique<CPNameLibrary>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  // The names of an entry. Its status is kept apart, in the index region that IndexEntry reaches,
  // so a test that needs a stored entry with known names writes to both.
  uint8_t* Entry(int n) { return DataRegionOf(LIBRARY_KIND_NAME).Record(files->LibraryMemory(), static_cast<size_t>(n)); }
  static std::string LabelText(const CCLabel& label) { return label.GetText(); }
  // The values of events that carry a single byte. Such a message is 7 bytes long, with the event
  // number in bytes 4 and 5, high byte first, and the value in byte 6; EventWords handles the
  // longer ones.
  static std::vector<int> EventBytes(int event) {
    std::vector<int> values;
    for (const auto& m : NotedEvents())
      if (m.size() == 7 && (m[4] << 8 | m[5]) == event) values.push_back(m[6]);
    return values;
  }
  int Changed() const { return store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS]; }
};

TEST_F(NameLibraryTest, OpensOnTheSceneLinkAndShowsEachListsRows) {
  // A last number other than the linked one, so that opening on 7 shows that the scene link
  // decides and not this byte.
  store->m_abyConsoleSetup[0][kNameLastNumber] = 3;
  // DCA names are 8 bytes each, so an offset of 8 is the second one, shown in row 1 as DCA 2.
  std::memcpy(Entry(7) + NAME_DCA_FIRST + 8, "DRUMS   ", 8);
  // STEREO short names start at 948 and are 4 bytes each, so this too is the second name, in row
  // 1.
  std::memcpy(Entry(7) + 948 + 4, "STB ", 4);
  auto window = Open(0x87);   // linked entry 7, link switched off: the number still counts
  EXPECT_EQ(window->Panel().GetCurrentNumber(), 7);
  window->SelectList(NAME_LIBRARY_STEREO);
  EXPECT_EQ(LabelText(window->NameLabel(false, 1)), "STB ");
  EXPECT_NE(LabelText(window->ChannelLabel(3)), "");
  EXPECT_EQ(LabelText(window->ChannelLabel(4)), "");   // four STEREO rows only
  // The window has eight rows and the STEREO list fills four, which leaves nothing to scroll.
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
  // Scrolling ends the edit without copying the field into the record, and the edited row becomes
  // -1, meaning none.
  window->ScrollTo(1);
  EXPECT_EQ(window->EditedRow(), -1);
  EXPECT_NE(std::memcmp(window->Record().data() + NAME_INPUT_LONG_FIRST + 8 * 3, "LOST", 4), 0);
  EXPECT_FALSE(panel.IsEdited());

  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_LONG_ID + 2, 0);
  window->Field().SetText("KICK    ", 8);
  Click(*window, NAME_LIBRARY_ENTER_ID);
  // The top row is now 1, so row 2 shows input 2 + 1 = 3, counted from zero, and its long name
  // starts 8 * 3 = 24 bytes in.
  EXPECT_EQ(std::memcmp(window->Record().data() + NAME_INPUT_LONG_FIRST + 8 * 3, "KICK    ", 8), 0);
  EXPECT_EQ(LabelText(window->NameLabel(true, 2)), "KICK    ");
  EXPECT_TRUE(panel.IsEdited());
  EXPECT_TRUE(panel.OperationButton(LIBRARY_PANEL_APPLY_EDIT).IsEnabled());
  EXPECT_FALSE(window->EnterButton().IsEnabled());
}

// Enter on a name of the row being edited presses ENTER, whichever of its two names has the
// focus: moving from the edited long name to the short one and pressing Enter keeps the typing.
TEST_F(NameLibraryTest, EnterOnEitherNameOfTheEditedRowKeepsTheEdit) {
  auto window = Open(0);
  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_LONG_ID + 2, 0);
  window->Field().SetText("KICK    ", 8);
  // The focus is put on the edited long name by hand, so that Left has a known start and leads to
  // the short name of the same row.
  GetSkinHost().SetFocusId(NAME_LIBRARY_LONG_ID + 2);
  window->SendMessage(WMU_KEY, KEY_LEFT, 0);
  ASSERT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_SHORT_ID + 2);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_EQ(window->EditedRow(), -1);
  // Nothing was scrolled here, so row 2 is input 2 and its long name lies at 8 * 2 = 16.
  EXPECT_EQ(std::memcmp(window->Record().data() + NAME_INPUT_LONG_FIRST + 8 * 2, "KICK    ", 8), 0);
  EXPECT_TRUE(window->Panel().IsEdited());
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);   // a second Enter edits the focused name
  EXPECT_EQ(window->EditedRow(), 2);
  EXPECT_FALSE(window->EditingLong());
}

TEST_F(NameLibraryTest, RecallWritesTheNamesBetweenTheTwoEventsAndLinksTheEntry) {
  // The entry must count as stored, since RECALL is greyed on an empty one.
  IndexEntry(LIBRARY_KIND_NAME, 9)[kLibraryStatusAt] = kStatusStored;
  std::memcpy(Entry(9) + NAME_INPUT_SHORT_FIRST, "VOX ", 4);
  for (bool edited : {false, true}) {
    SCOPED_TRACE(edited);
    // The events are compared as a whole list below, so those of the first pass must not be left
    // in it.
    NotedEvents().clear();
    auto window = Open(9);
    if (edited) {
      // ENTER straight after starting the edit leaves the text as it was but still marks the entry
      // edited. Both passes thus recall the same names and differ only in the name flag.
      window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_SHORT_ID, 0);
      Click(*window, NAME_LIBRARY_ENTER_ID);
    }
    Click(window->Panel(), window->Panel().ChildId(LIBRARY_PANEL_RECALL));
    // Results are not cleared between the passes, so the wait is for one more than are there
    // already. This relies on the result arriving while events are served and not during the
    // click.
    ASSERT_TRUE(WaitResult(owner.results.size() + 1));
    EXPECT_EQ(owner.results.back(), 1);
    // The names, the link and the last number are writes of their own: each echo is waited for.
    const int changed = kChangedScene | (edited ? kChangedName : 0);
    EXPECT_TRUE(ServeUntil([&] {
      return EventBytes(EVT_CONSOLE_LOADING) == std::vector<int>{2, 0} &&
             std::memcmp(store->m_abyName + NAME_INPUT_SHORT_FIRST, "VOX ", 4) == 0 &&
             store->m_abyScene[SC_NAME_LINK] == 9 && store->GetConsoleSetupByte(kNameLastNumber, 0) == 9 &&
             (Changed() & (kChangedName | kChangedScene)) == changed;
    }));
    // The same conditions one by one: if the wait above runs out, these show which value did not
    // arrive.
    EXPECT_EQ(EventBytes(EVT_CONSOLE_LOADING), (std::vector<int>{2, 0}));
    EXPECT_EQ(std::memcmp(store->m_abyName + NAME_INPUT_SHORT_FIRST, "VOX ", 4), 0);
    EXPECT_EQ(store->m_abyScene[SC_NAME_LINK], 9);
    EXPECT_EQ(store->GetConsoleSetupByte(kNameLastNumber, 0), 9);
    EXPECT_EQ(Changed() & (kChangedName | kChangedScene), changed);
  }
}

TEST_F(NameLibraryTest, StoreWritesTheCurrentNamesAndItsFile) {
  std::memcpy(store->m_abyName + NAME_DCA_FIRST, "CURRENT ", 8);
  auto window = Open(4);
  CCLibraryPanel& panel = window->Panel();
  // Name entries count from zero, so the row can be given as the entry number without subtracting
  // a first number.
  panel.List().SetSel(20, LIST_TOP_AUTO, true);
  window->SendMessage(WMU_LABEL_CLICKED, NAME_LIBRARY_LONG_ID, 0);
  Click(*window, NAME_LIBRARY_ENTER_ID);   // the buffer shown differs from the console's names
  // Set after the edit and just before STORE, so the check below can see STORE clear this bit and
  // set the scene's.
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = kChangedName;
  panel.OperationButton(LIBRARY_PANEL_STORE).SetState(0, true);
  ASSERT_NE(panel.StorePopup(), nullptr);
  Click(*panel.StorePopup(), STORE_OK_ID);
  ASSERT_TRUE(WaitResult());
  // STORE closes the window with 0, whereas RECALL and Esc close it with 1.
  EXPECT_EQ(owner.results.back(), 0);
  // 512 + 20 = 532 arrives as the bytes 2 and 20; as for GEQ, the low byte is the entry number.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{512 + 20}));
  EXPECT_EQ(std::memcmp(Entry(20) + NAME_DCA_FIRST, "CURRENT ", 8), 0);
  EXPECT_EQ(store->m_abyScene[SC_NAME_LINK], 20);
  EXPECT_EQ(Changed() & (kChangedName | kChangedScene), kChangedScene);
  std::vector<uint8_t> file(NAME_RECORD_SIZE);
  ASSERT_EQ(files->ReadDataFile(file.data(), file.size(), "Data\\Name\\Name.020"), 1);
  // The file ends its names at byte 2556. Two marker letters follow, then a two-byte checksum,
  // high byte first, taken over the 2556 bytes before the letters.
  EXPECT_EQ(file[2556], 'N');
  EXPECT_EQ(file[2557], 'M');
  EXPECT_EQ(ReadStoredChecksum(&file[2558], ChecksumOrder::HighFirst), BlockChecksum(file.data(), 2556));
  EXPECT_EQ(std::memcmp(file.data() + NAME_DCA_FIRST, "CURRENT ", 8), 0);
}

TEST_F(NameLibraryTest, AnEntryOfAProtectedSceneIsNotStored) {
  uint8_t* scene = files->SceneDirectoryRecord(40);
  scene[kSceneDirStatusAt] = kStatusProtected;
  scene[kSceneDirUnitLinkAt + 2] = 12;
  // The protection must be switched on in the common setup; with it off, a protected scene does
  // not hold back its linked entries.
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
  // Entry 2 has a second record in the region for vertical numbering. Different names in the two
  // show which one the window loaded.
  std::memcpy(kVerticalNameRegion.Record(files->LibraryMemory(), 2) + NAME_INPUT_SHORT_FIRST, "VERT", 4);
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    // Set before opening, since the mode decides which record is loaded. Only mode 1 takes the
    // vertical one.
    store->m_abyCommonSetup[CM_PAIR_MODE] = static_cast<uint8_t>(mode);
    auto window = Open(2);
    EXPECT_EQ(LabelText(window->NameLabel(false, 0)), mode == 1 ? "VERT" : "OWN ");
  }
  store->m_abyCommonSetup[CM_PAIR_MODE] = 0;
}

// The cursor keys in the INPUT CH list at its top, each from a focus set beforehand.
TEST_F(NameLibraryTest, CursorKeysMoveByTheWindowsRules) {
  auto window = Open(0);
  const int list = static_cast<int>(NAME_LIBRARY_LIST_FIRST_ID);
  const int shortName = static_cast<int>(NAME_LIBRARY_SHORT_ID);
  const int longName = static_cast<int>(NAME_LIBRARY_LONG_ID);
  const int scroll = static_cast<int>(NAME_LIBRARY_SCROLL_ID);
  const int enter = static_cast<int>(NAME_LIBRARY_ENTER_ID);
  const int panelList = static_cast<int>(window->Panel().ChildId(LIBRARY_PANEL_LIST));
  const int firstKey = static_cast<int>(NAME_KEY_CHAR_FIRST_ID);
  // Right from SPACE goes to STORE, or to RECALL when STORE is greyed, so the expected target is
  // worked out from the button's state. The local named store hides the fixture's store from here
  // on.
  const bool storeEnabled = window->Panel().OperationButton(LIBRARY_PANEL_STORE).IsEnabled();
  const int store = static_cast<int>(window->Panel().ChildId(storeEnabled ? LIBRARY_PANEL_STORE : LIBRARY_PANEL_RECALL));
  // A row gives the focus set beforehand, the key, the value sent with it and the focus expected.
  // Left from a name remembers its row for the next Right, so {list + 2, KEY_RIGHT}, which expects
  // row 0, stands before {shortName + 2, KEY_LEFT}. Row 7 is the last one shown, hence longName +
  // 7 above ENTER.
  ExpectFocusMoves(*window, {
      {list + 1, KEY_UP, 0, list},          {list, KEY_UP, 0, list},
      {list + 3, KEY_DOWN, 0, list + 4},    {list + 4, KEY_DOWN, 0, static_cast<int>(NAME_KEY_PASTE_ID)},
      {list + 2, KEY_RIGHT, 0, shortName},  {scroll, KEY_DOWN, 0, enter},
      {scroll, KEY_LEFT, 0, longName},      {scroll, KEY_RIGHT, 0, panelList},
      {enter, KEY_UP, 0, longName + 7},     {enter, KEY_DOWN, 0, static_cast<int>(NAME_KEY_RIGHT_ID)},
      {enter, KEY_LEFT, 0, list + 4},       {enter, KEY_RIGHT, 0, panelList},
      {static_cast<int>(NAME_KEY_INS_ID), KEY_UP, 0, list + 4},
      {static_cast<int>(NAME_KEY_LEFT_ID), KEY_UP, 0, enter},
      {firstKey + 41, KEY_RIGHT, 0, panelList},
      {static_cast<int>(NAME_KEY_SPACE_ID), KEY_RIGHT, 0, store},
      {shortName + 2, KEY_RIGHT, 0, longName + 2}, {longName + 2, KEY_RIGHT, 0, scroll},
      {longName + 2, KEY_LEFT, 0, shortName + 2},  {shortName + 2, KEY_LEFT, 0, list},
      {shortName, KEY_UP, 0, shortName},           // the top of the list: nothing to scroll
      {longName + 3, KEY_UP, 1, longName + 3},     {longName + 3, KEY_DOWN, 1, enter},
      {panelList, KEY_LEFT, 0, scroll},
  });
}

TEST_F(NameLibraryTest, EnterPressesTheListButtonsAndTheRowIsRememberedForThem) {
  auto window = Open(0);
  GetSkinHost().SetFocusId(NAME_LIBRARY_SHORT_ID + 5);
  window->SendMessage(WMU_KEY, KEY_LEFT, 0);
  // Left from a name leads to the button of the list being shown, here the first, whatever row it
  // came from.
  EXPECT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_LIST_FIRST_ID);
  window->SendMessage(WMU_KEY, KEY_RIGHT, 0);   // back to the row left from
  EXPECT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_SHORT_ID + 5);
  GetSkinHost().SetFocusId(NAME_LIBRARY_LIST_FIRST_ID + NAME_LIBRARY_STEREO);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_EQ(window->ListKind(), NAME_LIBRARY_STEREO);
  window->SendMessage(WMU_KEY, KEY_RIGHT, 0);   // a new list starts on its first row
  EXPECT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_SHORT_ID);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);   // Enter on a name edits it, a second Enter keeps it
  EXPECT_EQ(window->EditedRow(), 0);
  // Moving the focus to the keyboard does not end the edit, so the key still works on the field of
  // row 0.
  GetSkinHost().SetFocusId(NAME_KEY_CLEAR_ID);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);   // a keyboard key does its work
  EXPECT_EQ(Text(window->Field()).substr(0, 4), "    ");
  // Enter keeps the edit only with the focus back on a name of the edited row; on the keyboard it
  // would press a key.
  GetSkinHost().SetFocusId(NAME_LIBRARY_SHORT_ID);
  window->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_EQ(window->EditedRow(), -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(window->Record().data() + 948), 4), "    ");
  EXPECT_TRUE(window->Panel().IsEdited());
}

TEST_F(NameLibraryTest, TheWheelMovesAlongTheRowsAndScrollsAtTheirEnds) {
  auto window = Open(0);
  // Starting at 20 leaves room to scroll both up and down.
  window->ScrollTo(20);
  GetSkinHost().SetFocusId(NAME_LIBRARY_LONG_ID + 2);
  window->SendMessage(WMU_JOG, 1, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_LONG_ID + 1);
  window->SendMessage(WMU_JOG, 1, 1);           // eight rows up: past the first row shown
  // From row 1, eight steps up end at row -7. The focus stops on row 0 and the remaining seven
  // scroll the top from 20 to 13.
  EXPECT_EQ(window->Top(), 13);
  EXPECT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_LONG_ID);
  // A negative count moves down. Nine steps from row 0 pass the last row, 7, by two, so the top
  // goes from 13 to 15.
  window->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-9), 0);
  EXPECT_EQ(window->Top(), 15);
  EXPECT_EQ(GetSkinHost().GetFocusId(), NAME_LIBRARY_LONG_ID + 7);
  GetSkinHost().SetFocusId(NAME_LIBRARY_SCROLL_ID);
  window->SendMessage(WMU_JOG, 1, 0);           // the scroll bar: a positive count scrolls up
  EXPECT_EQ(window->Top(), 14);
}

// PageUp and PageDown step only the list and the scroll bars, by one, Shift or not. Through the
// view a focused list or scroll bar takes them as its own wheel steps first, so those rows go to
// the window's key handler; a name row passes them on to it.
TEST_F(NameLibraryTest, PageKeysStepOnlyTheListAndTheScrollBarByOne) {
  auto window = Open(0);
  const ui::UINT list = window->Panel().ChildId(LIBRARY_PANEL_LIST);
  struct Case {
    bool throughView;
    ui::UINT focus;
    ui::WPARAM key;
    int shift;
    int top, entry;   // what the key changes the top row and the selected entry by
  };
  // Rows: the path, the focused control, the key, Shift, the changes.
  const Case cases[] = {
      {true, NAME_LIBRARY_SHORT_ID + 2, KEY_PAGE_DOWN, 0, 0, 0}, {true, NAME_LIBRARY_LONG_ID + 2, KEY_PAGE_UP, 1, 0, 0},
      {false, NAME_LIBRARY_SHORT_ID + 2, KEY_PAGE_DOWN, 1, 0, 0}, {false, NAME_LIBRARY_SCROLL_ID, KEY_PAGE_UP, 0, -1, 0},
      {false, NAME_LIBRARY_SCROLL_ID, KEY_PAGE_DOWN, 1, 1, 0},    {false, list, KEY_PAGE_UP, 1, 0, 1},
      {false, list, KEY_PAGE_DOWN, 1, 0, -1},
  };
  // The order matters for the two list cases: PageDown comes last and steps back from the entry
  // that PageUp has just moved to.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "focus " << c.focus << " key " << c.key << " shift " << c.shift);
    window->ScrollTo(20);
    // Both the focus id and the control's own focus are set, so that a key sent through the view
    // and one sent to the window meet the same control.
    GetSkinHost().SetFocusId(c.focus);
    window->FindDescendant(c.focus)->SetFocus();
    // Read afresh for each case, because an earlier one may have left another entry selected.
    const int entry = window->Panel().GetCurrentNumber();
    const int top = window->Top();
    if (c.throughView) view.SendMessage(WMU_KEY, c.key, c.shift);
    else window->SendMessage(WMU_KEY, c.key, c.shift);
    EXPECT_EQ(GetSkinHost().GetFocusId(), c.focus);
    if (c.entry == 0) {
      EXPECT_EQ(window->Top(), top + c.top);   // a new entry shows its own first rows
    }
    EXPECT_EQ(window->Panel().GetCurrentNumber(), entry + c.entry);
  }
}

TEST_F(NameLibraryTest, ThePanelsRecallConfirmationTakesTheKeysWhileOpen) {
  // SetUp switched the confirmations off; this turns on the one for RECALL alone.
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 1 << 1;
  auto window = Open(0);
  CCLibraryPanel& panel = window->Panel();
  panel.OperationButton(LIBRARY_PANEL_RECALL).SetState(0, true);
  ASSERT_NE(panel.MessagePopup(), nullptr);
  window->SendMessage(WMU_KEY, KEY_ESC, 0);   // cancels the confirmation, not the window
  // Serving the events closes the popup and would also deliver a result of the window, so the
  // empty list below shows that the window stayed open.
  ui::Application::ProcessEvents();
  EXPECT_TRUE(owner.results.empty());
  EXPECT_EQ(panel.MessagePopup(), nullptr);
  window->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results.back(), 1);
}

}  // namespace
