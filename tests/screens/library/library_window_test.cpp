// The library list panel and the window frame on a window of one kind (GEQ), through the real
// store, data files and simulation.
#include <memory>

#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "screens/library/library_window.h"
#include "tests/screens/library/library_fixture.h"

namespace {

// Exercises the library list panel and its window frame from the outside, on GEQ windows owned by
// the fixture's owner window. A test puts the bytes the window reads on opening into the store's
// image, opens the window, selects an entry, presses an operation button and answers the popup
// that follows. The outcome is read from the panel's state, the records in library memory, the
// events noted on their way to the simulation, and the owner's popup results. Popups close and
// results arrive only while events are served, so the helpers wait for them before a test goes on.
constexpr ui::UINT kBase = 2081;
// Offset in the console setup of the number of the GEQ entry last used. APPLY EDIT and RECALL
// write it, CLEAR leaves it, and a new window opens on it when it is usable.
constexpr int kGeqLastNumber = 112;

// The frame with the least a kind adds: an edit that flips the buffer's first byte.
class TestGeqLibrary : public CPLibraryWindow {
 public:
  explicit TestGeqLibrary(ui::Window* owner)
      : CPLibraryWindow({"GEQ LIBRARY", "GEQ LIBRARY", kBase, LIBRARY_KIND_GEQ, {642, 438}, {370, 16}}) {
    // Run follows only a successful Open and returns with the window still up, for the tests use
    // it straight after construction. OpenWindow checks through IsCreated that the window exists.
    if (Open(owner)) Run();
  }
  void Edit() {
    // Flipping a bit changes the byte whatever it held, so the buffer is sure to differ from the
    // loaded entry. A second Edit would put the old value back and still mark the entry as edited.
    EditBuffer()[0] ^= 1;
    MarkEdited();
  }
};

class LibraryWindowTest : public LibraryTest {
 protected:
  std::unique_ptr<TestGeqLibrary> OpenWindow(int lastNumber) {
    // The number has to be in the image before the constructor runs, because the window picks its
    // entry while opening. 7 opens on entry 7, while 0 and 255 open on entry 1.
    store->m_abyConsoleSetup[0][kGeqLastNumber] = static_cast<uint8_t>(lastNumber);
    auto window = std::make_unique<TestGeqLibrary>(&owner);
    EXPECT_TRUE(window->IsCreated());
    return window;
  }
  static void Press(CCLibraryPanel& panel, int offset) { panel.OperationButton(offset).SetState(0, true); }
  // List rows count from zero and entries from the first number of their kind. For GEQ, which
  // starts at 1, entry 50 is row 49.
  void Select(CCLibraryPanel& panel, int number) { panel.List().SetSel(number - LibraryFirstNumber(panel.Kind()), LIST_TOP_AUTO, true); }
  bool Enabled(CCLibraryPanel& panel, int offset) { return panel.OperationButton(offset).IsEnabled(); }
  // OK of the panel's store popup (no confirmation asked).
  bool ConfirmStore(CCLibraryPanel& panel) {
    // Without an open popup the answer is false, so the caller's assertion fails here instead of a
    // null pointer being used.
    if (!panel.StorePopup()) return false;
    Click(*panel.StorePopup(), STORE_OK_ID);
    return ServeUntil([&] { return panel.StorePopup() == nullptr; });
  }
  bool ConfirmMessage(CCLibraryPanel& panel) {
    if (!panel.MessagePopup()) return false;
    // The second button is the one that lets a pending CLEAR or RECALL go ahead; on a mere notice
    // it just closes the popup.
    panel.MessagePopup()->Button2().SetState(0, true);
    return ServeUntil([&] { return panel.MessagePopup() == nullptr; });
  }
};

TEST_F(LibraryWindowTest, AWindowOpensOnExitWithNoEditsAndOnItsFirstEntryForAnUnusableNumber) {
  for (int lastNumber : {0, 255, 7}) {
    SCOPED_TRACE(lastNumber);
    auto window = OpenWindow(lastNumber);
    CCLibraryPanel& panel = window->Panel();
    EXPECT_EQ(panel.GetCurrentNumber(), lastNumber == 7 ? 7 : 1);
    EXPECT_EQ(GetSkinHost().GetFocusId(), kBase + LIBRARY_PANEL_EXIT);
    EXPECT_FALSE(panel.IsEdited());
    EXPECT_EQ(panel.EditMarker().BitmapId(), 0);
    EXPECT_FALSE(Enabled(panel, LIBRARY_PANEL_APPLY_EDIT));
    window->SendMessage(WMU_KEY, KEY_ESC, 0);
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(owner.results.back(), 1);
  }
}

TEST_F(LibraryWindowTest, ApplyEditAndClearWriteTheEntryAndTellTheConsole) {
  // With the confirmation byte at zero, STORE and RECALL act at once, and the RECALL at the end
  // needs no message popup answered.
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0;
  auto window = OpenWindow(255);
  CCLibraryPanel& panel = window->Panel();
  Select(panel, 50);
  window->Edit();
  EXPECT_TRUE(panel.IsEdited());
  EXPECT_EQ(panel.EditMarker().BitmapId(), LIBRARY_EDIT_MARKER_BITMAP);
  ASSERT_TRUE(Enabled(panel, LIBRARY_PANEL_APPLY_EDIT));
  Press(panel, LIBRARY_PANEL_APPLY_EDIT);
  ASSERT_NE(panel.StorePopup(), nullptr);
  // Sixteen title characters and a terminator; the zeroed array keeps the string ended even when
  // the title fills all sixteen.
  char proposed[17] = {};
  panel.StorePopup()->GetTitle(proposed, 16);
  EXPECT_STREQ(proposed, kLibraryNewDataTitle);
  ASSERT_TRUE(ConfirmStore(panel));
  EXPECT_EQ(store->GetConsoleSetupByte(kGeqLastNumber, 0), 50);
  // EventWords joins two message bytes, high one first. 2816 + 50 = 2866 therefore arrives as 11
  // and 50, the low byte being the entry number.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), std::vector<int>{2816 + 50});
  EXPECT_FALSE(panel.IsEdited());
  EXPECT_TRUE(owner.results.empty());   // the window stays open
  uint8_t* record = LibraryRecordOf(files->LibraryMemory(), LIBRARY_KIND_GEQ, 50);
  EXPECT_EQ(record[kLibraryStatusAt], kStatusStored);
  // The file holds the entry: a fresh load of the library reads it back.
  const uint8_t written = record[kLibraryBodyAt];
  // Inverting the byte in memory makes it differ from the file for certain, so only the reload can
  // bring the old value back. The load fills library memory in place, which is why the same record
  // pointer serves afterwards.
  record[kLibraryBodyAt] ^= 0xFF;
  ASSERT_EQ(files->LoadLibraryFile(LibraryFileId::Geq, 0), 0);
  EXPECT_EQ(record[kLibraryBodyAt], written);

  // RECALL and TITLE EDIT tell the console nothing; CLEAR does, and leaves the last number.
  Press(panel, LIBRARY_PANEL_TITLE_EDIT);
  ASSERT_TRUE(ConfirmStore(panel));
  // 9 is neither the entry being cleared nor the one recalled later, so a write of the last number
  // by CLEAR would show.
  store->m_abyConsoleSetup[0][kGeqLastNumber] = 9;
  Press(panel, LIBRARY_PANEL_CLEAR);
  ASSERT_NE(panel.MessagePopup(), nullptr);
  EXPECT_STREQ(panel.MessagePopup()->Line1().GetText(), "Will Clear Library #50.");
  ASSERT_TRUE(ConfirmMessage(panel));
  EXPECT_EQ(record[kLibraryStatusAt], kStatusEmpty);
  // The second 2866 comes from CLEAR. Had the TITLE EDIT before it told the console too, there
  // would be three.
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE), (std::vector<int>{2816 + 50, 2816 + 50}));
  EXPECT_EQ(store->GetConsoleSetupByte(kGeqLastNumber, 0), 9);
  Select(panel, 1);
  Press(panel, LIBRARY_PANEL_RECALL);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(EventWords(EVT_LIB_UPDATE).size(), 2u);
  EXPECT_EQ(store->GetConsoleSetupByte(kGeqLastNumber, 0), 1);
}

TEST_F(LibraryWindowTest, AKeyWhileTheStorePopupIsOpenMovesThatPopupsFocus) {
  auto window = OpenWindow(255);
  CCLibraryPanel& panel = window->Panel();
  Select(panel, 60);
  Press(panel, LIBRARY_PANEL_STORE);
  ASSERT_NE(panel.StorePopup(), nullptr);
  ASSERT_EQ(GetSkinHost().GetFocusId(), STORE_CANCEL_ID);
  // The key goes to the window, not to the popup. The focus moving from CANCEL to OK shows that
  // the window hands keys on while the popup is open.
  window->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), STORE_OK_ID);
  // The pending STORE is still there: the key moved the focus and did not answer the popup.
  EXPECT_EQ(window->PendingOp(), LIBRARY_WINDOW_OP_STORE);
}

TEST_F(LibraryWindowTest, ThePanelsButtonsFollowTheLinkTheEventLocksAndTheStatus) {
  LibraryRecordOf(files->LibraryMemory(), LIBRARY_KIND_GEQ, 1)[kLibraryStatusAt] = kStatusBuiltIn;
  auto window = OpenWindow(255);
  CCLibraryPanel& panel = window->Panel();
  Select(panel, 60);   // an empty entry
  EXPECT_FALSE(Enabled(panel, LIBRARY_PANEL_RECALL));
  EXPECT_TRUE(Enabled(panel, LIBRARY_PANEL_STORE));
  Select(panel, 1);    // a preset: only RECALL
  EXPECT_TRUE(Enabled(panel, LIBRARY_PANEL_RECALL));
  EXPECT_FALSE(Enabled(panel, LIBRARY_PANEL_STORE));
  EXPECT_FALSE(Enabled(panel, LIBRARY_PANEL_TITLE_EDIT));
  // Online with a console: only RECALL (by the status) and EXIT.
  store->m_bOffline = 0;
  // Setting the flag in the store does not touch the panel, so the buttons are worked out again by
  // hand.
  panel.UpdateButtons();
  Select(panel, 60);
  for (int b : {LIBRARY_PANEL_TITLE_EDIT, LIBRARY_PANEL_STORE, LIBRARY_PANEL_APPLY_EDIT, LIBRARY_PANEL_CLEAR})
    EXPECT_FALSE(Enabled(panel, b));
  EXPECT_TRUE(Enabled(panel, LIBRARY_PANEL_EXIT));
  // Offline again before the loop below, since STORE would otherwise be greyed whatever the event
  // bits say.
  store->m_bOffline = 1;

  // The event recalling bits of TC Event byte 0, for every kind on panels of their own.
  for (int kind = 0; kind < LIBRARY_KIND_COUNT; ++kind) {
    SCOPED_TRACE(kind);
    CCLibraryPanel other;
    // The end number is one past the last entry, so the panel starts on the last entry of its
    // kind. Its ids start at 3000, clear of those of the window's own panel.
    ASSERT_TRUE(other.Create("", {0, 0}, window.get(), 3000, LibraryEndNumber(kind) - 1, kind));
    // 0x20 locks STORE for each kind, 0x80 only for the kinds up to and including NAME, and 0x00
    // for none.
    for (const auto& [bits, locked] : {std::pair{0x00, false}, std::pair{0x20, true}, std::pair{0x80, kind <= LIBRARY_KIND_NAME}}) {
      store->m_abyTcEvent[0] = static_cast<uint8_t>(bits);
      other.UpdateButtons();
      EXPECT_EQ(other.OperationButton(LIBRARY_PANEL_STORE).IsEnabled(), !locked) << bits;
    }
    store->m_abyTcEvent[0] = 0;
  }
}

TEST_F(LibraryWindowTest, ARecallConfirmationAsksFirstAndOkRecalls) {
  // Bit 1 asks before a RECALL; bit 0 of the same byte is the store confirmation and stays off.
  store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = 0x02;
  auto window = OpenWindow(255);
  CCLibraryPanel& panel = window->Panel();
  Select(panel, 2);
  Press(panel, LIBRARY_PANEL_RECALL);
  ASSERT_NE(panel.MessagePopup(), nullptr);
  EXPECT_STREQ(panel.MessagePopup()->Line1().GetText(), "Will recall library #02.");
  // The width is 300 plus a frame on both sides, rounded up to a multiple of 8. A sum of 306, for
  // example, would give 313 / 8 = 39 and so 312.
  EXPECT_EQ(panel.MessagePopup()->GetClientRect().Width(), (300 + 2 * POPUP_FRAME_WIDTH + 7) / 8 * 8);
  ASSERT_TRUE(ConfirmMessage(panel));
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(store->GetConsoleSetupByte(kGeqLastNumber, 0), 2);
}

TEST_F(LibraryWindowTest, AnEntryLinkedByAProtectedSceneIsProtectedEvenWithItsLinkOff) {
  auto window = OpenWindow(255);
  CCLibraryPanel name;
  ASSERT_TRUE(name.Create("NAME LIBRARY", {0, 0}, window.get(), 2049, 5, LIBRARY_KIND_NAME));
  uint8_t* scene = files->SceneDirectoryRecord(300);
  scene[kSceneDirStatusAt] = kStatusProtected;
  // The low seven bits hold the linked entry, 5, and the top bit says the link is switched off.
  // The entry must count as linked all the same.
  scene[kSceneDirUnitLinkAt + 2] = 0x85;
  EXPECT_EQ(name.IsFreeOfProtectedScene(LIBRARY_KIND_NAME), 1);   // protection off
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 1;
  EXPECT_EQ(name.IsFreeOfProtectedScene(LIBRARY_KIND_NAME), 0);
  // The same scene does not hold the PATCH entry, because each kind is looked up in its own link
  // byte.
  EXPECT_EQ(name.IsFreeOfProtectedScene(LIBRARY_KIND_PATCH), 1);
  name.ShowProtectedError(LIBRARY_OP_CLEAR);
  ASSERT_NE(name.MessagePopup(), nullptr);
  EXPECT_STREQ(name.MessagePopup()->Line1().GetText(), "The linked scene is protected!");
  EXPECT_STREQ(name.MessagePopup()->Line2().GetText(), "Library #05 was not cleared.");
  // The notice has a pending state of its own, so closing it carries out no operation.
  EXPECT_EQ(name.PendingOp(), LIBRARY_PENDING_PROTECTED_NOTICE);
  ASSERT_TRUE(ConfirmMessage(name));
  EXPECT_EQ(name.PendingOp(), LIBRARY_PENDING_NONE);
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 0;
}

// The focus walk stops on greyed buttons too; Enter there must not do what a click cannot.
TEST_F(LibraryWindowTest, EnterOnAGreyedOperationButtonDoesNothing) {
  LibraryRecordOf(files->LibraryMemory(), LIBRARY_KIND_GEQ, 1)[kLibraryStatusAt] = kStatusBuiltIn;
  auto window = OpenWindow(255);
  CCLibraryPanel& panel = window->Panel();
  // {entry, button, greyed}: a preset has no STORE or TITLE EDIT, an empty entry no RECALL.
  const struct {
    int number;
    int button;
    bool greyed;
  } cases[] = {{1, LIBRARY_PANEL_STORE, true},
               {1, LIBRARY_PANEL_TITLE_EDIT, true},
               {60, LIBRARY_PANEL_RECALL, true},
               {60, LIBRARY_PANEL_STORE, false}};
  // The one case that opens a popup comes last, since an open store popup would take the Enter
  // meant for a later case.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    Select(panel, c.number);
    ASSERT_EQ(Enabled(panel, c.button), !c.greyed);
    const ui::UINT id = kBase + static_cast<ui::UINT>(c.button);
    panel.FocusControl(id);
    // Makes sure that the greyed button really has the focus; otherwise Enter would do nothing for
    // the wrong reason.
    ASSERT_EQ(GetSkinHost().GetFocusId(), id);
    window->SendMessage(WMU_KEY, KEY_ENTER, 0);
    EXPECT_EQ(panel.StorePopup() != nullptr, !c.greyed);
    EXPECT_TRUE(owner.results.empty());
  }
}

TEST_F(LibraryWindowTest, ThePanelsGeometryAndFocusTable) {
  auto window = OpenWindow(255);
  CCLibraryPanel& panel = window->Panel();
  auto rect = [&](int offset) { return panel.FindDescendant(kBase + static_cast<ui::UINT>(offset))->GetWindowRect(); };
  EXPECT_EQ(rect(LIBRARY_PANEL_RECALL), (ui::Rect{4, 290, 94, 323}));
  EXPECT_EQ(rect(LIBRARY_PANEL_EXIT), (ui::Rect{180, 375, 243, 408}));
  EXPECT_EQ(rect(LIBRARY_PANEL_EDITED), (ui::Rect{104, 381, 141, 398}));
  // The EDIT face stands inside the marker's 3-D frame, one pixel in from its top-left.
  panel.SetEdited(true);
  const ui::Bitmap marker = panel.FindDescendant(kBase + LIBRARY_PANEL_EDITED)->Grab();
  const ui::Bitmap face = ui::Bitmap::FromResource(LIBRARY_EDIT_MARKER_BITMAP);
  int misplaced = 0;
  // Marker pixel (1, 1) is compared with face pixel (0, 0), and so on. The marker's last row and
  // column are left out as frame, and the bound on the face is inclusive because its index is one
  // less.
  for (int y = 1; y + 1 < marker.Height() && y <= face.Height(); ++y)
    for (int x = 1; x + 1 < marker.Width() && x <= face.Width(); ++x) misplaced += marker.GetPixel(x, y) != face.GetPixel(x - 1, y - 1);
  EXPECT_EQ(misplaced, 0);
  panel.SetEdited(false);

  const ui::UINT list = kBase + LIBRARY_PANEL_LIST;
  EXPECT_EQ(panel.FocusDown(list, 1), static_cast<int>(kBase + LIBRARY_PANEL_RECALL));
  // Down left the list without moving the selection.
  EXPECT_EQ(panel.GetCurrentNumber(), 1);
  Select(panel, 99);
  EXPECT_EQ(panel.FocusDown(list, 0), static_cast<int>(kBase + LIBRARY_PANEL_RECALL));
  // Left from these controls gives a special value instead of a control id: the panel does not
  // know its neighbour, and the window around it chooses where the focus goes.
  for (int from : {LIBRARY_PANEL_RECALL, LIBRARY_PANEL_STORE, LIBRARY_PANEL_LIST})
    EXPECT_EQ(panel.FocusLeft(kBase + static_cast<ui::UINT>(from), 0), LIBRARY_LEAVE_LEFT) << from;
  EXPECT_EQ(panel.FocusUp(kBase + LIBRARY_PANEL_TITLE_EDIT, 0), static_cast<int>(kBase + LIBRARY_PANEL_SCROLL));
  EXPECT_EQ(panel.FocusRight(kBase + LIBRARY_PANEL_STORE, 0), static_cast<int>(kBase + LIBRARY_PANEL_CLEAR));
  // Enter presses no CLEAR.
  Select(panel, 1);
  panel.PressFocusedButton(kBase + LIBRARY_PANEL_CLEAR, 0);
  EXPECT_EQ(panel.MessagePopup(), nullptr);
  EXPECT_EQ(panel.PendingOp(), LIBRARY_PENDING_NONE);
}

}  // namespace
