// The DCA ASSIGN and MUTE GROUP ASSIGN pages through the real store and simulation: a shared
// group the other side uses refused on the screen, CLEAR confirmed and cancelled, the column
// headers and numbers as the window scrolls, the level buttons, MUTE SAFE and the console's
// selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "data/accessors/channel_module_accessors.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/processing/dca_mute/dca_assign_page.h"
#include "screens/processing/dca_mute/mute_group_assign_page.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_popups.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Drives both assign pages by grid, button, selection and key messages and compares three places:
// the page's controls, the store and the focused id. Edits show only once the simulation has
// echoed them, so tests wait with ServeUntil for a change, and serve a fixed time where nothing
// may change. Setup that a page must find is written and echoed before the page opens. Grid
// columns and rows count from the window's corner: the channel is the scroll position plus the
// column, and on the output pages row 0 is group 9. The constants are zero-based, so kDca10 is 9.
constexpr int kDca3 = 2, kDca10 = 9, kDca11 = 10;

class DcaMutePagesTest : public ProcessingPageTest {
 protected:
  // Tab 0 of either DCA/MUTE function is DCA ASSIGN and tab 1 is MUTE GROUP ASSIGN, which OpenMute
  // opens.
  CFDcaAssign* OpenDca(int function) {
    Open(function, 0);
    return CurrentPage<CFDcaAssign>();
  }
  CFMuteGroupAssign* OpenMute(int function) {
    Open(function, 1);
    return CurrentPage<CFMuteGroupAssign>();
  }
  // Acts as the grid would on a click. The record lives on this stack frame and is passed by
  // address, so it has to go by SendMessage, which returns after the page has handled it.
  void Click(ui::Window& page, int column, int row, int value) {
    GridCellRecord cell{column, row, value};
    page.SendMessage(WMU_GRID_CELL, 0, reinterpret_cast<ui::LPARAM>(&cell));
    Serve(40);
  }
  static int Width(ui::Window& w) { return w.GetWindowRect().right - w.GetWindowRect().left; }
  // The blank columns left and right of a header's text as it stands painted, inside its outline.
  static std::pair<int, int> TextMargins(CCLabel& header) {
    const ui::Bitmap shown = header.Grab();
    const int w = shown.Width();
    // The pixel just inside the outline gives the background colour; any pixel that differs from
    // it counts as text.
    const ui::COLORREF back = shown.GetPixel(2, 2);
    int first = w;
    int last = -1;
    for (int x = 2; x < w - 2; ++x)
      for (int y = 2; y < shown.Height() - 2; ++y)
        if (shown.GetPixel(x, y) != back) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
    // The scan covers columns 2 to w - 3, so both margins count from there. With w = 100 and text
    // from 10 to 89 they are 10 - 2 = 8 and 100 - 3 - 89 = 8, equal for a centred text.
    return {first - 2, w - 3 - last};
  }
};

// The focused id the closed function left names one of the grid's cells (PAN/ROUTING's CH to
// MIX scroll bar is DCA 1 / CH 22): IN DCA ASSIGN opened after it places its cursor as when
// opened first, and looks the same.
TEST_F(DcaMutePagesTest, OpenedAfterAnotherFunctionTheGridTakesNoneOfItsFocus) {
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  int column = 0, row = 0;
  page->Grid().GetCursor(column, row);
  // Pending painting is finished first, so the picture is of the completed page and can be
  // compared pixel by pixel later.
  page->UpdateWindow();
  const ui::Bitmap fresh = page->Grab();
  Open(FUNCTION_CH_TO_MIX, 0);
  // Grid ids run along the rows, 24 to a row, so + 21 is row 0, column 21. The test means
  // something only while both functions use this id, hence the check.
  ASSERT_EQ(GetSkinHost().GetFocusId(), DCA_GRID_ID + 21);
  page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  int c = 0, r = 0;
  page->Grid().GetCursor(c, r);
  EXPECT_EQ(c, column);
  EXPECT_EQ(r, row);
  page->UpdateWindow();
  EXPECT_EQ(PixelsApart(fresh, page->Grab()), 0);
}

// Between the console's function byte naming the next function and the view closing the one
// it shows, a focus the shown page takes stays that function's: IN DCA ASSIGN, opened next,
// keeps its own cursor and not an id of PAN/ROUTING that names one of its cells.
TEST_F(DcaMutePagesTest, TheFocusOfTheFunctionBeingLeftStaysItsOwn) {
  OpenDca(FUNCTION_INPUT_DCA_MUTE);
  const ui::UINT home = GetSkinHost().GetPageFocusId();
  Open(FUNCTION_CH_TO_MIX, 0);
  const ui::UINT leftFocus = GetSkinHost().GetFocusId();
  ASSERT_EQ(leftFocus, DCA_GRID_ID + 21) << "the id both functions use";
  // The byte changes first; the view follows the notice.
  store->m_abyConsoleSetup[0][CS_FUNCTION] = FUNCTION_INPUT_DCA_MUTE;
  // The focus is taken in the gap: the function byte already names DCA ASSIGN while the view still
  // shows PAN/ROUTING. Filing it under the byte's function would overwrite the focus DCA ASSIGN is
  // to return to.
  GetSkinHost().SetFocusId(leftFocus);
  GetSkinHost().RegisterPageFocus(view.PageTab().GetCurrentPage()->FindDescendant(leftFocus), 0);
  // The byte was put straight into the store's memory, so the test sends the notice that makes the
  // view follow.
  view.SendMessage(WMU_AREA_CONSOLE_SETUP_A, CS_FUNCTION, 1);
  ASSERT_TRUE(ServeUntil([&] { return view.FunctionNo() == FUNCTION_INPUT_DCA_MUTE; }));
  EXPECT_EQ(GetSkinHost().GetPageFocusId(), home);
  EXPECT_EQ(GetSkinHost().GetFocusId(), home);
}

TEST_F(DcaMutePagesTest, SharedDcaOfTheOtherSideIsRefusedOnTheScreen) {
  SetOutputDcaAssign(2, kDca10, 1);   // MIX 3
  // The output's assignment has to be in the store before the click, or the page would find DCA 10
  // free and accept it.
  ASSERT_TRUE(ServeUntil([] { return GetOutputDcaAssign(2, kDca10) == 1; }));
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  Click(*page, 4, kDca10, 1);   // CH 5
  EXPECT_EQ(page->Grid().GetCell(4, kDca10), 0);
  EXPECT_EQ(GetInputDcaAssign(4, kDca10), 0) << "nothing sent";
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back(), (std::pair<int, std::string>{2, "DCA-10 IS FOR OUTPUTS NOW."}));

  Click(*page, 0, 0, 1);   // CH 1 in DCA 1: accepted, shown after the echo
  ASSERT_TRUE(ServeUntil([&] { return page->Grid().GetCell(0, 0) == 1; }));
  EXPECT_EQ(GetInputDcaAssign(0, 0), 1);
  SaveImage(view, "dca_assign_page.png");
}

TEST_F(DcaMutePagesTest, ClearAsksAndOnlyOkClearsTheGroupOfEveryChannel) {
  // Inputs 0 to 95 are CH 1 to 96 and 96 to 111 are the stereo inputs, so these are the ends of
  // both ranges and one between. Channel 7 in DCA 1 is the control that the clear must leave
  // alone.
  for (int ch : {0, 50, 95, 96, 111}) SetInputDcaAssign(ch, kDca3, 1);
  SetInputDcaAssign(7, 0, 1);
  ASSERT_TRUE(ServeUntil([] { return GetInputDcaAssign(111, kDca3) == 1 && GetInputDcaAssign(7, 0) == 1; }));
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);

  page->SendMessage(WMU_CONTROL_CLICKED, DCA_CLEAR_ID + kDca3, 1);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_STREQ(page->Confirmation()->Line1().GetText(), "Will clear DCA 3 assigns.");
  EXPECT_STREQ(page->Confirmation()->Line2().GetText(), "Are you sure ?");
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);   // CANCEL
  Serve(40);
  EXPECT_EQ(page->Confirmation(), nullptr);
  EXPECT_EQ(GetInputDcaAssign(50, kDca3), 1);

  page->SendMessage(WMU_CONTROL_CLICKED, DCA_CLEAR_ID + kDca3, 1);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);   // OK
  // The wait is for the highest channel; the others are then read without waiting, so they have to
  // be cleared by the time its echo is in.
  ASSERT_TRUE(ServeUntil([] { return GetInputDcaAssign(111, kDca3) == 0; }));
  for (int ch : {0, 50, 95, 96}) EXPECT_EQ(GetInputDcaAssign(ch, kDca3), 0) << ch;
  EXPECT_EQ(GetInputDcaAssign(7, 0), 1) << "other groups stay";
  EXPECT_EQ(page->Grid().GetCell(0, kDca3), 0);
}

TEST_F(DcaMutePagesTest, InputHeadersAndNumbersFollowTheScroll) {
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  struct Case {
    int pos;
    int inputColumns;
    bool stereoShown;
    bool stereoLeft;
  };
  // The window holds 24 columns of 17 pixels, and the stereo inputs begin at channel 96. At 80
  // that leaves 96 - 80 = 16 input columns and 8 stereo ones, at 78 it is 18 and 6, and at 72 no
  // stereo column is left. The stereo header is centred over its full 8 columns and left-aligned
  // when cut to 6.
  for (const Case& c : {Case{80, 16, true, false}, Case{78, 18, true, true}, Case{72, 24, false, false}}) {
    page->ScrollTo(c.pos);
    EXPECT_EQ(Width(page->Header(0)), 17 * c.inputColumns) << c.pos;
    EXPECT_EQ(page->Header(1).IsWindowVisible(), c.stereoShown) << c.pos;
    if (!c.stereoShown) continue;
    EXPECT_EQ(Width(page->Header(1)), 17 * (24 - c.inputColumns)) << c.pos;
    EXPECT_EQ(page->Header(1).GetHAlign(), c.stereoLeft ? TEXT_ALIGN_LEFT : TEXT_ALIGN_CENTRE) << c.pos;
  }
  // 88 is the last position, 112 channels less 24 columns. Column 7 is then channel 95, shown as
  // 96, and column 8 starts the stereo inputs, numbered in L and R pairs.
  page->ScrollTo(88);
  EXPECT_STREQ(page->ChannelNumber(8).GetText(), "1L");
  EXPECT_STREQ(page->ChannelNumber(23).GetText(), "8R");
  EXPECT_STREQ(page->ChannelNumber(7).GetText(), "96");

  page->ScrollTo(80);
  // A page down from 80 stops at the last position, 88, and the page up from 5 below stops at 0.
  page->SendMessage(ui::WM_HSCROLL, ui::SB_PAGEDOWN, 0);
  EXPECT_EQ(page->Pos(), 88);
  page->ScrollTo(5);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_PAGEUP, 0);
  EXPECT_EQ(page->Pos(), 0);
}

TEST_F(DcaMutePagesTest, GridFollowsTheConsoleSelection) {
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, DCA_SCROLL_ID));
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 50, 0);
  EXPECT_EQ(page->Pos(), 0) << "only with the focus on the grid";
  Key(KEY_UP);   // to the last row
  ASSERT_EQ(Focused(), DCA_GRID_ID + 24 * 11);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 50, 0);
  // The window moves just far enough to bring channel 50 into its last column: 50 - 23 = 27. The
  // cursor goes to that column and keeps its row.
  EXPECT_EQ(page->Pos(), 27);
  EXPECT_EQ(Focused(), DCA_GRID_ID + 23 + 24 * 11);
  // The inputs end at 111, so 112 is the first number without a channel.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 112, 0);
  EXPECT_EQ(page->Pos(), 27) << "no such channel";
}

TEST_F(DcaMutePagesTest, OutputAllNominalKeepsAGroupTheInputsUse) {
  SetInputDcaAssign(3, kDca11, 1);
  // A level other than nominal, 99, shows whether ALL NOMINAL has touched DCA 11.
  SceneByte(DcaByteAddress(kDca11), 40);
  ASSERT_TRUE(ServeUntil([] { return GetInputDcaAssign(3, kDca11) == 1; }));
  CFDcaAssign* page = OpenDca(FUNCTION_OUTPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->Rows(), 4);
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(page->Fader(r).GetWindowRect().left, 522 + 65 * r) << r;   // in the page
  }
  page->SendMessage(WMU_CONTROL_CLICKED, DCA_ALL_NOMINAL_ID, 0);
  ASSERT_TRUE(ServeUntil([&] {
    // Bytes 10000 to 10003 are the levels of DCA 9 to 12, the four rows of the output page. DCA
    // 11, at 10002, keeps its 40 because an input is assigned to it.
    return store->GetSceneByte(10003) == 99 && store->GetSceneByte(10000) == 99 && store->GetSceneByte(10001) == 99 &&
           store->GetSceneByte(10002) == 40;
  }));
  ASSERT_TRUE(ServeUntil([&] { return page->Fader(3).GetValue() == 99 && page->Fader(2).GetValue() == 40; }));
}

TEST_F(DcaMutePagesTest, EnterOnANameOpensTheNameEditorAndOkWritesTheName) {
  TestNameEditor editor;
  SectionPopupHooks& before = SectionPopupSlot::Get();
  // The editor lives on this stack frame, so the slot has to get the earlier hooks back before the
  // frame ends.
  SectionPopupSlot::Set(&editor);
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  char current[9] = "";
  // Names take 8 bytes each, so + 8 * 3 is the fourth DCA, the one whose name button gets the
  // Enter. The buffer has a ninth byte for the terminator.
  store->GetNameStr(NAME_DCA_FIRST + 8 * 3, current, 8);
  ASSERT_TRUE(FocusControl(*page, DCA_NAME_ID + 3));
  Key(KEY_ENTER);
  EXPECT_EQ(editor.lastMode, 7);
  EXPECT_EQ(editor.lastName, current);
  ASSERT_NE(page->NameEditor(), nullptr);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([&] {
    char name[9] = "";
    store->GetNameStr(44, name, 8);
    // The stored name is padded with blanks to its 8 characters, so the comparison includes them.
    return std::string(name) == "KEYS    ";
  }));
  EXPECT_EQ(page->NameEditor(), nullptr);
  SectionPopupSlot::Set(&before);
}

// A CUE disabled for an engine in preview takes no Enter either: the key acts as a click would.
TEST_F(DcaMutePagesTest, CueDisabledInPreviewTakesNoEnter) {
  CFDcaAssign* page = OpenDca(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  const int engine = store->GetSelectedEngine();
  const int cueBase = ES_CUE_FIRST + CUE_DCAS_AT;
  ASSERT_EQ(store->GetEngineSetupBit(cueBase, 0, engine), 0);
  // Preview comes first: its pass must leave the cue bit at 0, so the second pass also starts from
  // 0 and a 1 can come only from its own Enter.
  for (const bool preview : {true, false}) {
    uint8_t& previewBits = store->m_abyConsoleSetup[0][CS_PREVIEW];
    // The byte has one bit per engine; for engine 2 the mask is 1 << 2 = 4. The other engines'
    // bits are kept.
    previewBits = static_cast<uint8_t>(preview ? previewBits | 1u << engine : previewBits & ~(1u << engine));
    // The preview bit was changed directly in memory, so the page learns of it by this refresh.
    page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
    EXPECT_EQ(page->Cue(0).IsEnabled(), !preview);
    ASSERT_TRUE(FocusControl(*page, DCA_CLEAR_ID));
    Key(KEY_RIGHT);
    ASSERT_EQ(Focused(), DCA_CUE_ID);
    Key(KEY_ENTER);
    if (preview) {
      // There is no echo to wait for, so a fixed time is served in which a write sent by mistake
      // would come back.
      Serve(40);
      EXPECT_EQ(store->GetEngineSetupBit(cueBase, 0, engine), 0) << "nothing sent";
      EXPECT_EQ(page->Cue(0).GetState(), 0);
    } else {
      EXPECT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(cueBase, 0, engine) == 1; }));
    }
  }
}

TEST_F(DcaMutePagesTest, OutputMuteGroupsReachTheStereoBuses) {
  CFMuteGroupAssign* page = OpenMute(FUNCTION_OUTPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  // The output page has 74 columns: 48 MIX, 24 MATRIX and one for each of the two stereo buses.
  // Position 50 is the last, with STEREO A and B in columns 22 and 23.
  page->ScrollTo(50);
  EXPECT_STREQ(page->ChannelNumber(22).GetText(), "A");
  EXPECT_STREQ(page->ChannelNumber(23).GetText(), "B");
  EXPECT_STREQ(page->Header(1).GetText(), "ST");
  EXPECT_EQ(Width(page->Header(1)), 2 * 17);

  Click(*page, 23, 1, 1);   // column 73, mute group 10
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneBit(SC_STEREO_MUTE_ASSIGN, 5) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->Grid().GetCell(23, 1) == 1; }));

  page->SendMessage(WMU_CONTROL_CLICKED, MUTE_SAFE_ID + 22, 1);   // column 72, STEREO A
  const int engine = store->GetSelectedEngine();
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(ES_STEREO_MUTE_SAFE, 0, engine) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->MuteSafe(22).GetText()) == "ON"; }));
  // The bits after the two STEREO ones belong to no column.
  const size_t notices = view.areaNotices.size();
  store->SetEngineSetupBit(ES_STEREO_MUTE_SAFE, 2, 1, engine);
  ASSERT_TRUE(ServeUntil([&] { return view.NoticedSince(notices, ES_STEREO_MUTE_SAFE); }));
  EXPECT_STREQ(page->MuteSafe(23).GetText(), "-") << "STEREO B";

  page->ScrollTo(47);
  // At 47 one MIX column is left, so its header is 17 pixels wide and left-aligned; MATRIX starts
  // in the next column.
  EXPECT_EQ(Width(page->Header(0)), 17);
  EXPECT_EQ(page->Header(0).GetHAlign(), TEXT_ALIGN_LEFT);
  EXPECT_STREQ(page->Header(1).GetText(), "MATRIX");

  ASSERT_TRUE(FocusControl(*page, MUTE_MASTER_ID));
  Key(KEY_DOWN);
  ASSERT_TRUE(page->Grid().HasFocus());
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 75, 0);
  // Channel 75 lands on column 73, STEREO B: the two stereo buses have four channels, 72 to 75,
  // but two columns.
  EXPECT_EQ(page->Pos(), 50);
  EXPECT_EQ(Focused(), MUTE_GRID_ID + 23);
  ASSERT_TRUE(FocusControl(*page, MUTE_SAFE_ID + 2));
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 0, 0);
  EXPECT_EQ(page->Pos(), 0);
  // From a MUTE SAFE button the selection is followed as well, and the focus stays in that row:
  // channel 0 gives the first button.
  EXPECT_EQ(Focused(), MUTE_SAFE_ID);
  SaveImage(view, "mute_group_assign_page.png");
}

// A header whose text and alignment change together is painted with the new alignment: from a
// left-aligned text to a centred one.
TEST_F(DcaMutePagesTest, OutputHeadersRepaintWithTheAlignmentOfTheirNewText) {
  CFMuteGroupAssign* page = OpenMute(FUNCTION_OUTPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  struct Road {
    int from;   // the header left-aligned
    int to;     // centred, with another text
    int header;
  };
  // At 47 header 0 is one MIX column, and at 48 and 50 it is MATRIX. At 26 header 1 covers MATRIX
  // columns 48 and 49, and at 50 the two stereo ones: 34 pixels both times, so no change of size
  // helps the repaint there.
  for (const Road& road : {Road{47, 48, 0}, Road{47, 50, 0}, Road{26, 50, 1}}) {
    page->ScrollTo(road.from);
    page->ScrollTo(road.to);
    const auto [left, right] = TextMargins(page->Header(road.header));
    // Two pixels are allowed, as the blank space around a text need not divide evenly.
    EXPECT_LE(std::abs(left - right), 2) << road.from << " to " << road.to << ": " << left << " | " << right;
  }
}

TEST_F(DcaMutePagesTest, OutputClearOfAMuteGroupClearsMixMatrixAndStereo) {
  // The first and last channel of MIX (0, 47) and of MATRIX (48, 71), and one channel of each
  // stereo bus. Channel 1 in group 9 is the control for the other groups.
  for (int ch : {0, 47, 48, 71, 72, 74}) SetOutputMuteGroupAssign(ch, 11, 1);
  SetOutputMuteGroupAssign(1, 8, 1);
  ASSERT_TRUE(ServeUntil([] { return GetOutputMuteGroupAssign(74, 11) == 1 && GetOutputMuteGroupAssign(1, 8) == 1; }));
  CFMuteGroupAssign* page = OpenMute(FUNCTION_OUTPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  // Row 3 of the output page is group 12, index 11, because its rows start at group 9.
  page->SendMessage(WMU_CONTROL_CLICKED, MUTE_CLEAR_ID + 3, 1);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_STREQ(page->Confirmation()->Line1().GetText(), "Will clear MUTE GROUP12 assigns.");
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([] { return GetOutputMuteGroupAssign(74, 11) == 0; }));
  for (int ch : {0, 47, 48, 71, 72}) EXPECT_EQ(GetOutputMuteGroupAssign(ch, 11), 0) << ch;
  EXPECT_EQ(GetOutputMuteGroupAssign(1, 8), 1);
}

TEST_F(DcaMutePagesTest, MuteKeysReachTheModeClickedLastAndScrollAtTheGridEnd) {
  CFMuteGroupAssign* page = OpenMute(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, MUTE_CLEAR_ID + 5));
  // With the second argument set, Up goes from the sixth CLEAR button straight to the mode
  // buttons, past the rows between. It lands on DIRECT RECALL here and on MUTE MASTER once that
  // has been clicked.
  Key(KEY_UP, true);
  EXPECT_EQ(Focused(), MUTE_DIRECT_RECALL_ID);
  page->SendMessage(WMU_CONTROL_CLICKED, MUTE_MASTER_ID, 1);
  ASSERT_TRUE(FocusControl(*page, MUTE_CLEAR_ID + 5));
  Key(KEY_UP, true);
  EXPECT_EQ(Focused(), MUTE_MASTER_ID);
  Key(KEY_DOWN);   // to the remembered column of row 0
  ASSERT_TRUE(page->Grid().HasFocus());
  // 23 steps lead from column 0 to the last column, where a further Right has to scroll.
  for (int c = 0; c < 23; ++c) Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), MUTE_GRID_ID + 23);
  Key(KEY_RIGHT);
  EXPECT_EQ(page->Pos(), 1) << "scrolled, the cursor kept";
  EXPECT_EQ(Focused(), MUTE_GRID_ID + 23);
  Key(KEY_DOWN, true);
  EXPECT_EQ(Focused(), MUTE_SAFE_ID + 23);
}

TEST_F(DcaMutePagesTest, ModeFollowsConsoleSetupAndNoButtonForOtherValues) {
  CFMuteGroupAssign* page = OpenMute(FUNCTION_INPUT_DCA_MUTE);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, MUTE_MASTER_ID, 0);
  ASSERT_TRUE(ServeUntil([&] {
    return page->MuteMaster().GetState() == 1 && store->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) == 1 &&
           page->DirectRecall().GetState() == 0;
  }));
  // The button clicked last is also remembered outside the page, in MuteGroupMemory.
  EXPECT_EQ(MuteGroupMemory().lastMode, MUTE_MASTER_ID);

  // Any other value leaves both as they are shown. The echo of a mute master written after it
  // tells that the page has seen the byte.
  constexpr int kMuteMasters = 10006;
  // The mute master is written with the opposite of its present value, so that its button has to
  // change and the wait below cannot be met by the old state.
  const int master = store->GetSceneBit(kMuteMasters, 0) ? 0 : 1;
  store->SetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 2, 0);
  store->SetSceneBit(kMuteMasters, 0, master);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0) == 2; }));
  ASSERT_TRUE(ServeUntil([&] { return page->MuteOnOff(0).GetState() == master; }));
  EXPECT_EQ(page->MuteMaster().GetState(), 1);
  EXPECT_EQ(page->DirectRecall().GetState(), 0);
}

}  // namespace
