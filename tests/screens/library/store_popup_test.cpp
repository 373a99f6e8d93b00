// The store and title-entry popup: its modes, typed entry, confirmations and SCENE STORE's
// choice of library entries.
#include <memory>

#include "controls/base/skin_host.h"
#include "data/maps/scene_addresses.h"
#include "tests/screens/library/library_fixture.h"

namespace {

using StorePopupTest = LibraryTest;

// A popup's window is its client rectangle with the frame around it, on an 8-pixel grid.
int Framed(int n) { return (n + 2 * POPUP_FRAME_WIDTH + 7) / 8 * 8; }

// The scene modes come first in the numbering, so one comparison splits the large layout from the
// small one. Each mode starts with the focus on CANCEL, and Esc gives exactly one result.
TEST_F(StorePopupTest, EveryModeHasItsSizeAndButtonsAndEscEndsItWithCancel) {
  for (int mode = 0; mode < STORE_MODE_COUNT; ++mode) {
    SCOPED_TRACE(mode);
    // Results collect in the owner, so they are cleared for WaitResult to wait for this popup's
    // own.
    owner.results.clear();
    CPStore popup(&owner, mode, 5, 0, "TITLE", "", 16, 0);
    ASSERT_TRUE(popup.IsCreated());
    popup.Run();
    const bool scene = mode <= STORE_MODE_SCENE_TITLE;
    EXPECT_EQ(popup.GetClientRect().Width(), Framed(scene ? 530 : 428));
    EXPECT_EQ(popup.GetClientRect().Height(), Framed(scene ? 333 : 274));
    ASSERT_NE(popup.FindDescendant(STORE_OK_ID), nullptr);
    EXPECT_STREQ(popup.Button(STORE_CANCEL_ID).GetText(), "CANCEL");
    EXPECT_EQ(GetSkinHost().GetFocusId(), STORE_CANCEL_ID);
    popup.SendMessage(WMU_KEY, KEY_ESC, 0);
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(owner.results, std::vector<int>{STORE_RESULT_CANCEL});
  }
}

// The first byte of a short name can be a mark. Here 0x85 is shown as the switcher mark, and the
// name reads back as 0xAD with dashes in place of the letters.
TEST_F(StorePopupTest, NameModesShowTheAssignedMarkAndCopyTheShortNameIntoTheLongOne) {
  CPStore shortOnly(&owner, STORE_MODE_SHORT_NAME, 0, 0, "\x85XYZ", "", 4, 0);
  // Plain char may be signed, so the byte is made unsigned before it is compared with the mark.
  EXPECT_EQ(static_cast<uint8_t>(Text(shortOnly.FirstField())[0]), NAME_MARK_SWITCHER);
  char title[4];
  shortOnly.GetTitle(title, 4);
  // GetTitle fills four bytes with no room for a terminator, hence the explicit length.
  EXPECT_EQ(std::string(title, 4), "\xAD---");
  shortOnly.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());

  CPStore names(&owner, STORE_MODE_NAMES_INPUT, 0, 0, "AB  ", "LONGNAME", 4, 8);
  Click(names, STORE_COPY_LONG_ID);
  // The copy replaces the whole long name: two letters and six blanks, with nothing left of
  // LONGNAME. The cursor moves to the long field, behind the last letter at position 2, and -1
  // means the short field has none.
  EXPECT_EQ(Text(names.SecondField()), "AB      ");
  EXPECT_EQ(names.SecondField().GetCursor(), 2);
  EXPECT_EQ(names.ActiveField(), 1);
  EXPECT_EQ(names.FirstField().GetCursor(), -1);
  char longName[9] = {};
  names.GetComment(longName, 8);
  EXPECT_STREQ(longName, "AB      ");
  names.SendMessage(WMU_KEY, KEY_ESC, 0);
  // The first popup's result is still in the list, so this one's is the second.
  ASSERT_TRUE(WaitResult(2));
}

TEST_F(StorePopupTest, FileSaveTakesUpperCaseNamesAndRefusesALeadingBlank) {
  CPStore popup(&owner, STORE_MODE_FILE, 0, 0, "", "", 0, 0);
  popup.Run();
  popup.SetReferenceText("/media/usb/");
  // Letters are turned to upper case, and the point and the slash are dropped as they are typed.
  for (char c : {'a', 'b', 'c', '.', '/'}) popup.PreTranslateMessage(ui::WM_CHAR, static_cast<ui::WPARAM>(c), 0);
  EXPECT_EQ(Text(popup.FirstField()), "ABC     ");
  // The path is the reference text, the name without its trailing blanks and the extension.
  EXPECT_EQ(popup.FilePath(), "/media/usb/ABC.VX4");

  // SetTitle puts the leading blank in place directly, so it is the check on OK that has to refuse
  // the name.
  popup.SetTitle(" AB     ", 8);
  Click(popup, STORE_OK_ID);
  ASSERT_NE(popup.Confirmation(), nullptr);
  EXPECT_STREQ(popup.Confirmation()->Line1().GetText(), "[ERROR] Illegal file name!");
  EXPECT_EQ(popup.Confirmation()->GetClientRect().Width(), Framed(400));
  // The error's OK leaves the popup open with a blank name.
  popup.Confirmation()->Button2().SetState(0, true);
  ASSERT_TRUE(ServeUntil([&] { return popup.Confirmation() == nullptr; }));
  EXPECT_EQ(Text(popup.FirstField()), "        ");
  // The refused name must not have reached the owner as a result.
  EXPECT_TRUE(owner.results.empty());
  popup.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
}

// With the confirmation off, OK and AUTO each end the popup with their own result. With it on, OK
// only opens the question, and the result waits for the answer.
TEST_F(StorePopupTest, SceneStoreEndsAtOnceOrAfterItsConfirmation) {
  SetStoreConfirmation(false);
  for (const auto& [button, result] : {std::pair{STORE_OK_ID, STORE_RESULT_OK}, std::pair{STORE_AUTO_ID, STORE_RESULT_AUTO}}) {
    owner.results.clear();
    CPStore popup(&owner, STORE_MODE_SCENE, 123, 0, "SHOW", "", 16, 32);
    popup.Run();
    Click(popup, button);
    ASSERT_TRUE(WaitResult());
    EXPECT_EQ(owner.results, std::vector<int>{result});
  }
  SetStoreConfirmation(true);
  owner.results.clear();
  CPStore popup(&owner, STORE_MODE_SCENE, 123, 0, "SHOW", "", 16, 32);
  popup.Run();
  Click(popup, STORE_OK_ID);
  CPMessage* confirm = popup.Confirmation();
  ASSERT_NE(confirm, nullptr);
  // The last digit of the scene number follows a point: 123 is shown as 12.3.
  EXPECT_STREQ(confirm->Line1().GetText(), "Will store Scene #12.3.");
  EXPECT_STREQ(confirm->Line2().GetText(), "Are you sure ?");
  EXPECT_EQ(confirm->GetClientRect().Width(), Framed(300));
  EXPECT_EQ(confirm->GetClientRect().Height(), Framed(150));
  // A key while the confirmation is open is the confirmation's: Esc there is its CANCEL.
  popup.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results, std::vector<int>{STORE_RESULT_CANCEL});
}

// Each library row is decided on its own. An unchanged library with a stored link keeps that
// entry, an edited one needs a free entry from 10 to 99, and a link to an empty entry also leads
// to a new one.
TEST_F(StorePopupTest, SceneStoreProposesLibraryEntriesFromTheLinksAndTheEdits) {
  // Unit unchanged and linked to stored entry 12; patch edited with every entry 10-99 in use.
  store->m_abyScene[SC_UNIT_LINK] = 12;
  store->m_abyScene[SC_NAME_LINK] = 50;
  // Copies the 16 title bytes without the terminator; the status is a separate byte, set next.
  std::memcpy(IndexEntry(kLibraryKindUnit, 12), "STAGE RIG       ", 16);
  IndexEntry(kLibraryKindUnit, 12)[kLibraryStatusAt] = kStatusStored;
  for (int n = 10; n < 100; ++n) IndexEntry(kLibraryKindPatch, n)[kLibraryStatusAt] = kStatusStored;
  // Bit 1 alone: only the patch counts as edited.
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0x02;
  CPStore popup(&owner, STORE_MODE_SCENE, 500, 0, "SHOW A", "", 16, 32);
  popup.Run();
  EXPECT_STREQ(popup.StoreRowNumber(0).GetText(), "12");
  EXPECT_STREQ(popup.StoreRowTitle(0).GetText(), "STAGE RIG       ");
  EXPECT_STREQ(popup.LinkRowNumber(0).GetText(), "12");
  EXPECT_STREQ(popup.StoreRowTitle(1).GetText(), "-- DATA  FULL --");
  EXPECT_TRUE(popup.DataFull(1));
  // AUTO would have to store the patch too, so one full library disables it, while OK stays
  // available.
  EXPECT_FALSE(popup.Button(STORE_AUTO_ID).IsEnabled());
  EXPECT_TRUE(popup.Button(STORE_OK_ID).IsEnabled());
  uint8_t numbers[3];
  uint8_t flags[3];
  popup.GetLibraryLinks(numbers, flags);
  EXPECT_EQ(flags[0], 0);
  EXPECT_EQ(flags[1], 0);
  // With no entry free, the number is STORE_NO_ENTRY and the flag 0; check either before using the
  // number as an index.
  EXPECT_EQ(numbers[1], STORE_NO_ENTRY);
  // The name library's linked entry is empty: a new entry from 10 on, titled as the scene.
  EXPECT_EQ(flags[2], 1);
  EXPECT_GE(numbers[2], 10);
  EXPECT_STREQ(popup.StoreRowTitle(2).GetText(), "SHOW A          ");
  // The block's panels: red 70, green 116, blue 84.
  ui::Application::ProcessEvents();
  ExpectPixel(popup, {380, 170}, ui::RGB(70, 116, 84), "library block");
  popup.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
}

// NEW / OVERWRITE change only the preference; the radios and the proposals follow its echo.
TEST_F(StorePopupTest, OverwriteProposesTheEditedLinkedEntryUnlessAProtectedSceneHoldsIt) {
  // Linked, stored and edited names are the case where NEW and OVERWRITE differ: NEW proposes
  // another entry, OVERWRITE the linked entry 15 under its own title.
  store->m_abyScene[SC_NAME_LINK] = 15;
  std::memcpy(IndexEntry(kLibraryKindName, 15), "BAND NAMES      ", 16);
  IndexEntry(kLibraryKindName, 15)[kLibraryStatusAt] = kStatusStored;
  store->m_abyConsoleSetup[0][CS_CHANGED_FLAGS] = 0x04;
  CPStore popup(&owner, STORE_MODE_SCENE, 500, 0, "SHOW B", "", 16, 32);
  popup.Run();
  EXPECT_EQ(popup.Button(STORE_NEW_ID).GetState(), 1);
  EXPECT_STRNE(popup.StoreRowNumber(2).GetText(), "15");
  Click(popup, STORE_OVERWRITE_ID);
  // The click doesn't set the radio itself, so events are served until the changed preference
  // comes back.
  ASSERT_TRUE(ServeUntil([&] { return popup.Button(STORE_OVERWRITE_ID).GetState() == 1; }));
  EXPECT_EQ(popup.Button(STORE_NEW_ID).GetState(), 0);
  EXPECT_STREQ(popup.StoreRowNumber(2).GetText(), "15");
  EXPECT_STREQ(popup.StoreRowTitle(2).GetText(), "BAND NAMES      ");
  uint8_t numbers[3], flags[3];
  popup.GetLibraryLinks(numbers, flags);
  EXPECT_EQ(numbers[2], 15);
  EXPECT_EQ(flags[2], 1);
  popup.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());

  // A protected scene linking entry 15 keeps it: a new entry from 10 on, titled as the scene.
  uint8_t* scene = files->SceneDirectoryRecord(40);
  scene[kSceneDirStatusAt] = kStatusProtected;
  // Offset + 2 is the scene's name link, so scene 40 now holds name entry 15.
  scene[kSceneDirUnitLinkAt + 2] = 15;
  // Set before the second popup is built, so that its first proposals already respect the
  // protection.
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 1;
  CPStore guarded(&owner, STORE_MODE_SCENE, 500, 0, "SHOW B", "", 16, 32);
  guarded.Run();
  EXPECT_EQ(guarded.Button(STORE_OVERWRITE_ID).GetState(), 1);
  // OVERWRITE is still chosen, but entry 15 is held, so the search falls back to the first free
  // entry, 10.
  EXPECT_STREQ(guarded.StoreRowNumber(2).GetText(), "10");
  EXPECT_STREQ(guarded.StoreRowTitle(2).GetText(), "SHOW B          ");
  store->m_abyCommonSetup[CM_LIBRARY_PROTECTION] = 0;
  guarded.SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult(2));
  // Puts back the preference that the click on OVERWRITE changed.
  store->m_abyCommonSetup[CM_DEFAULT_EDIT_LIBRARY] = 0;
}

}  // namespace
