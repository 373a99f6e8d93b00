// Display functions and pages follow the console's bytes: 92 the function, 64 + f its page.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/store/startup_hooks.h"
#include "platform/ui/input_simulation.h"
#include "screens/page/function_captions.h"
#include "screens/page/not_available_pane.h"
#include "screens/page/page_leave_hooks.h"
#include "tests/app/view_fixture.h"

namespace {

class DisplayFunctionTest : public ViewTest {
 protected:
  // Copied into strings, so that comparisons look at the texts and not at the table's pointers.
  std::vector<std::string> Captions() {
    std::vector<std::string> out;
    for (int n = 0; n < view.PageTab().Count(); ++n) out.emplace_back(view.PageTab().Caption(n));
    return out;
  }
  // x counts from the strip's left edge. The press only requests a page; the echo of the shown
  // function's page byte is what selects it.
  void ClickStrip(int x) {
    view.PageTab().SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(x, 8));
    Echo(CS_FUNCTION_PAGE + view.FunctionNo());
  }
  void Key(ui::WPARAM key, ui::WPARAM modifiers = 0) {
    view.TranslateAccelerator(key, modifiers);
    // Only functions below FUNCTION_COUNT have a page byte. For any other number, such as the
    // menu's 24, 64 + f would address a byte that is no page.
    if (view.FunctionNo() >= 0 && view.FunctionNo() < FUNCTION_COUNT) Echo(CS_FUNCTION_PAGE + view.FunctionNo());
  }
};

TEST_F(DisplayFunctionTest, AFreshStartShowsUtilityWithItsPages) {
  EXPECT_EQ(view.FunctionNo(), 4);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"PREFERENCE", "USER DEFINE", "LOAD / SAVE", "PANEL ASSIGN", "PAIR MODE",
                                                  "SECURITY"}));
  EXPECT_EQ(view.PageTab().Current(), 0);
  ui::Window* page = view.PageTab().GetCurrentPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->GetWindowRect(), PAGE_RECT);
  EXPECT_EQ(page->GetDlgCtrlID(), PAGE_FIRST_ID);
  // The button's rectangle is inclusive.
  EXPECT_EQ(view.FunctionMenuButton().GetWindowRect(), (ui::Rect{718, 70, 792, 89}));
  // PANEL ASSIGN and SECURITY share one not-available page.
  auto* none = dynamic_cast<CNotAvailablePane*>(view.PageTab().Page(3));
  ASSERT_NE(none, nullptr);
  // The same object under two tabs, so a page pointer alone does not tell which tab is current.
  EXPECT_EQ(view.PageTab().Page(5), none);
  EXPECT_NE(view.PageTab().Page(0), none);
}

TEST_F(DisplayFunctionTest, TabsAreSelectedByPositionOnlyThroughTheConsole) {
  // Widths: 7 per character + 9: "PREFERENCE" 79, "USER DEFINE" 86.
  EXPECT_EQ(view.PageTab().TabWidth(0), 79);
  EXPECT_EQ(view.PageTab().TabWidth(1), 86);
  struct Case {
    int x;
    int tab;
  };
  // Tab 0 is 79 wide and ends at x = 79. Tab 1 runs from 80 to 165, which is 86 wide, and tab 2
  // starts at 166. The six tabs together are 481 wide, so 700 hits none and tab 2 stays.
  for (const Case& c : {Case{120, 1}, Case{79, 0}, Case{80, 1}, Case{165, 1}, Case{166, 2}, Case{700, 2}}) {
    SCOPED_TRACE(c.x);
    ClickStrip(c.x);
    EXPECT_EQ(view.PageTab().Current(), c.tab);
    EXPECT_EQ(SetupByte(CS_FUNCTION_PAGE + 4), c.tab);
  }
  // The page left is noted for the console.
  EXPECT_EQ(SetupByte(CS_LAST_FUNCTION), 4);
  // The last real change was from tab 1 to tab 2, at x = 166. The click at 700 changed no page and
  // left this note alone.
  EXPECT_EQ(SetupByte(CS_LAST_PAGE), 1);
}

TEST_F(DisplayFunctionTest, KeysStepAndPickPages) {
  Key(ui::VK_TAB);
  EXPECT_EQ(view.PageTab().Current(), 1);
  Key(ui::VK_TAB, ui::MK_SHIFT);
  Key(ui::VK_TAB, ui::MK_SHIFT);
  EXPECT_EQ(view.PageTab().Current(), 5);   // before the first, the last
  // Alt and a digit count from one: 3 gives index 2, and 0 stands for the tenth page, index 9. A
  // page the function does not have leaves the current one.
  Key('3', ui::MK_ALT);
  EXPECT_EQ(view.PageTab().Current(), 2);
  Key('0', ui::MK_ALT);                     // a tenth page UTILITY does not have
  EXPECT_EQ(view.PageTab().Current(), 2);
  Key(ui::VK_OEM_MINUS, ui::MK_ALT);
  EXPECT_EQ(view.PageTab().Current(), 2);
  // The console's key of the shown function again steps on; with bit 7 back.
  Write(CS_FUNCTION, 4);
  // The step from 2 to 3 is so far only a request in the setup byte; the strip follows with the
  // echo below.
  EXPECT_EQ(SetupByte(CS_FUNCTION_PAGE + 4), 3);
  // The screen changes from the step's request until its echo has selected the page.
  EXPECT_EQ(ui::gbScreenChanging.load(), 1u);
  Echo(CS_FUNCTION_PAGE + 4);
  EXPECT_EQ(view.PageTab().Current(), 3);
  EXPECT_EQ(ui::gbScreenChanging.load(), 0u);
  Write(CS_FUNCTION, 4 | FUNCTION_STEP_BACK);
  Echo(CS_FUNCTION_PAGE + 4);
  EXPECT_EQ(view.PageTab().Current(), 2);
}

// Counts what the page switch tells the SCENE memory and LOAD / SAVE pages.
struct LeaveCounter : PageLeaveHooks {
  // Counts calls only, so a page that is cleared twice for one change would show as 2.
  void ClearScenePageState() override { ++scene; }
  void ClearFileUtilityBusy() override { ++files; }
  int scene = 0, files = 0;
};

TEST_F(DisplayFunctionTest, LeavingTheSceneMemoryOrLoadSavePageClearsItsState) {
  LeaveCounter counter;
  PageLeaveSlot::Set(&counter);
  struct Case {
    int address, value;   // the console's change
    int scene, files;     // clears it causes
  };
  // The rows build on each other: each starts from the function and page the one before has left.
  // Row four, for example, clears LOAD / SAVE only because row three went back onto it.
  const Case cases[] = {
      {CS_FUNCTION_PAGE + 4, 2, 0, 0},   // onto LOAD / SAVE
      {CS_FUNCTION_PAGE + 4, 3, 0, 1},   // off it
      {CS_FUNCTION_PAGE + 4, 2, 0, 0},
      {CS_FUNCTION, 2, 0, 1},            // to SCENE: LOAD / SAVE left
      {CS_FUNCTION_PAGE + 2, 1, 0, 0},   // onto the memory page
      {CS_FUNCTION_PAGE + 2, 3, 1, 0},   // off it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.address << "=" << c.value);
    // Set back for each row, so that the counts are those of this one change.
    counter.scene = counter.files = 0;
    Write(c.address, c.value);
    EXPECT_EQ(counter.scene, c.scene);
    EXPECT_EQ(counter.files, c.files);
  }
  // The slot holds the address of a local object. The loop has no ASSERT, so this line is reached
  // even when a check fails.
  PageLeaveSlot::Set(nullptr);
}

TEST_F(DisplayFunctionTest, TheMenuPicksAFunctionAndIdleReturns) {
  // The button only requests function 24; the menu exists once the echo has come back.
  view.SendMessage(WMU_CONTROL_CLICKED, FUNCTION_MENU_BUTTON_ID, 1);
  Echo(CS_FUNCTION);
  CFFunctionMenu* menu = view.FunctionMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetWindowRect(), FUNCTION_MENU_RECT);
  EXPECT_FALSE(view.PageTab().IsWindowVisible());
  EXPECT_FALSE(view.FunctionMenuButton().IsWindowVisible());
  // Eight buttons to a row, 96 apart across and 130 down. Button 18 is in column 2 of row 2: left
  // 30 + 96 * 2 = 222, top 30 + 130 * 2 = 290. The numbers take in both ends of the first row and
  // the last button.
  for (int n : {0, 7, 8, 18, 23}) {
    const ui::Rect r = menu->FunctionButton(n).GetWindowRect();
    EXPECT_EQ(r.left, 30 + 96 * (n % 8));
    EXPECT_EQ(r.top, 30 + 130 * (n / 8));
    EXPECT_EQ(r.Width(), 66);
  }
  EXPECT_EQ(menu->FunctionButton(4).GetState(), 1);   // the function shown before
  EXPECT_TRUE(menu->CancelButton().IsEnabled());
  EXPECT_EQ(menu->TimerInterval(FUNCTION_MENU_IDLE_TIMER), 30000u);

  // Function 18 from the button at view (255, 395).
  menu->FunctionButton(18).SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(10, 10));
  menu->FunctionButton(18).SendMessage(ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(10, 10));
  // The release has written the request, but the menu closes only with the echo below.
  EXPECT_EQ(SetupByte(CS_FUNCTION), 18);
  Echo(CS_FUNCTION);
  EXPECT_EQ(view.FunctionMenu(), nullptr);
  EXPECT_EQ(Captions(), (std::vector<std::string>{"ATT", "EQ PARAMETER", "CH 1-24", "CH 25-48", "CH 49-72", "CH 73-96",
                                                  "STIN 1-8"}));
  EXPECT_TRUE(view.FunctionMenuButton().IsWindowVisible());

  // Esc opens the menu again; thirty idle seconds return to 18.
  Key(ui::VK_ESCAPE);
  Echo(CS_FUNCTION);
  ASSERT_NE(view.FunctionMenu(), nullptr);
  // The tick is sent by hand in place of thirty seconds of waiting. The menu goes back to the
  // function shown before it was opened.
  view.FunctionMenu()->SendMessage(ui::WM_TIMER, FUNCTION_MENU_IDLE_TIMER, 0);
  EXPECT_EQ(SetupByte(CS_FUNCTION), 18);
  // Esc in the menu does nothing.
  store->SetConsoleSetupByte(CS_FUNCTION, 24, 0);
  Echo(CS_FUNCTION);
  Key(ui::VK_ESCAPE);
  EXPECT_EQ(SetupByte(CS_FUNCTION), 24);
}

TEST_F(DisplayFunctionTest, MenuArrowKeysFollowTheTable) {
  Write(CS_FUNCTION, FUNCTION_MENU);
  CFFunctionMenu* menu = view.FunctionMenu();
  ASSERT_NE(menu, nullptr);
  struct Case {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  // Within the grid, up goes back by 8, as from 9 to 1, and a key at the edge of a row or of the
  // grid keeps the focus. The moves to and from the bottom row follow no such sum and have to be
  // checked one by one.
  const Case cases[] = {
      {2048 + 9, KEY_UP, 2048 + 1},     {2048 + 1, KEY_UP, 2048 + 1},      {MENU_EXIT_ID, KEY_UP, 2048 + 16},
      {MENU_CANCEL_ID, KEY_UP, 2048 + 23}, {MENU_REMOTE_ID, KEY_UP, 2048 + 21}, {2048 + 18, KEY_DOWN, MENU_CONNECTION_ID},
      {2048 + 21, KEY_DOWN, MENU_REMOTE_ID}, {2048 + 22, KEY_DOWN, MENU_CANCEL_ID}, {2048 + 7, KEY_RIGHT, 2048 + 7},
      {2048 + 8, KEY_LEFT, 2048 + 8},   {MENU_VERSION_ID, KEY_RIGHT, MENU_REMOTE_ID}, {MENU_OPTION_ID, KEY_LEFT, MENU_EXIT_ID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // The focus is set anew for each row, so these rows do not depend on their order.
    GetSkinHost().SetFocusId(c.from);
    menu->SendMessage(WMU_KEY, c.key, 0);
    EXPECT_EQ(GetSkinHost().GetFocusId(), c.to);
  }
}

// The option and About dialogs serve the console's messages while they run.
struct DialogShell : ShellHooks {
  std::function<void()> whileOpen;
  OptionDialogResult RunOptionDialog(CSystemData&) override {
    // Runs inside the menu's own click handler, as messages served by a modal dialog would, so the
    // menu that opened the dialog can be gone when this returns.
    whileOpen();
    return {};
  }
  void ShowAboutDialog(CSystemData&) override { whileOpen(); }
};

TEST_F(DisplayFunctionTest, TheConsoleSwitchingWhileAMenuDialogRunsLeavesTheMenuToTheOneShown) {
  store->m_nInterfaceType = INTERFACE_SERIAL;
  DialogShell shell;
  std::unique_ptr<char[]> reused;
  shell.whileOpen = [&] {
    Write(CS_FUNCTION, 4);
    Echo(CS_FUNCTION);
    // The deleted menu's memory taken by the next allocation of its size, and overwritten.
    reused = std::make_unique<char[]>(sizeof(CFFunctionMenu));
    // Code that still used the deleted menu after the dialog would now meet zeros instead of old
    // values that happen to look right.
    std::memset(reused.get(), 0, sizeof(CFFunctionMenu));
    Write(CS_FUNCTION, FUNCTION_MENU);
    Echo(CS_FUNCTION);
    // Switched off on the new menu, so that the 30000 checked below can only come from the code
    // that runs after the dialog, acting on the menu now shown.
    view.FunctionMenu()->SetIdleTimer(false);
    store->m_szDevice = "/dev/ttyS3";
  };
  ShellSlot::Set(&shell);
  // The shell lives on this stack: the slot is emptied however the test ends.
  struct EmptyShellSlot {
    // The destructor also runs when an ASSERT leaves the test early, which a plain call at the end
    // would not.
    ~EmptyShellSlot() { ShellSlot::Set(nullptr); }
  } emptyShellSlot;
  for (ui::UINT id : {MENU_OPTION_ID, MENU_VERSION_ID}) {
    SCOPED_TRACE(id);
    Write(CS_FUNCTION, FUNCTION_MENU);
    // The button belongs to the menu that is deleted during its own click. It is not used after
    // the release, and the checks below fetch the menu again.
    ui::Window* button = view.FunctionMenu()->GetDlgItem(id);
    button->SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(10, 10));
    button->SendMessage(ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(10, 10));
    ASSERT_NE(view.FunctionMenu(), nullptr);
    EXPECT_EQ(view.FunctionMenu()->TimerInterval(FUNCTION_MENU_IDLE_TIMER), 30000u);
    if (id == MENU_OPTION_ID) {
      EXPECT_STREQ(view.FunctionMenu()->PortLabel().GetText(), "/dev/ttyS3");
    }
    // The block is freed and the device name cleared, so the second round starts like the first.
    // Function 4 closes the menu, and the loop then opens a new one.
    reused.reset();
    store->m_szDevice.clear();
    Write(CS_FUNCTION, 4);
  }
}

TEST_F(DisplayFunctionTest, PairModeTakesTheSecondCaptions) {
  Write(CS_FUNCTION, 19);
  EXPECT_EQ(std::string(view.PageTab().Caption(2)), "1-12");
  // Byte 45 holds the pair mode. Changing the store alone does not redraw the captions; the
  // message on the next line tells the view.
  store->m_abyCommonSetup[45] = 1;
  view.SendMessage(WMU_AREA_COMMON_SETUP, 45, 1);
  EXPECT_EQ(std::string(view.PageTab().Caption(2)), "1,49-");
  EXPECT_EQ(view.PageTab().Count(), 12);
}

TEST_F(DisplayFunctionTest, NumbersFromTheConsolePastTheTablesOpenNothing) {
  // Function 30: no object, the strip empty, the button stays.
  Write(CS_FUNCTION, 30);
  EXPECT_EQ(view.PageTab().Count(), 0);
  EXPECT_EQ(view.PageTab().GetCurrentPage(), nullptr);
  EXPECT_TRUE(view.FunctionMenuButton().IsWindowVisible());
  // A page past the function's count selects nothing.
  Write(CS_FUNCTION_PAGE + 13, 9);
  // The page byte was written while another function was shown, so the number 9 is met only now,
  // when function 13 opens with its two pages.
  Write(CS_FUNCTION, 13);
  EXPECT_EQ(view.PageTab().Count(), 2);
  EXPECT_EQ(view.PageTab().Current(), -1);
  EXPECT_EQ(view.PageTab().GetCurrentPage(), nullptr);
}

TEST_F(DisplayFunctionTest, TheStripRefusesATwentyFirstTab) {
  CCPageTab& strip = view.PageTab();
  strip.RemoveAllPages();
  // One local page is enough for all the tabs, as the strip takes the same object more than once.
  CNotAvailablePane page;
  for (int n = 0; n < PAGE_TAB_MAX; ++n) EXPECT_EQ(strip.AddPage(&page, "ABCDEFGHIJKLM"), 0);
  // AddPage returns 0 when the page was added and 1 when the strip is full; the refused page
  // leaves the count as it was.
  EXPECT_EQ(strip.AddPage(&page, "X"), 1);
  EXPECT_EQ(strip.Count(), PAGE_TAB_MAX);
  EXPECT_EQ(strip.TabWidth(0), 100);   // 13 characters
  // The strip outlives the local page, so it has to let go of it before the test ends.
  strip.RemoveAllPages();
}

TEST_F(DisplayFunctionTest, CaptionTablesMatchThePageCounts) {
  for (int pair : {0, 1}) {
    for (int f = 0; f < FUNCTION_COUNT; ++f) {
      // Counts the captions up to the first null. The limit is tested before the table is read, so
      // a full row is not read past its end.
      int count = 0;
      while (count < FUNCTION_PAGE_MAX && FunctionCaptionTable[pair][f][count] != nullptr) ++count;
      EXPECT_EQ(count, FunctionPageCount[f]) << "function " << f;
    }
  }
  EXPECT_EQ(FunctionCaption(1, 17, 5), std::string("1,49- INS"));
  // Function 24, the menu, has no captions. Function 18 has seven, numbered 0 to 6, so its page 7
  // is the first one missing.
  EXPECT_EQ(FunctionCaption(0, 24, 0), nullptr);
  EXPECT_EQ(FunctionCaption(0, 18, 7), nullptr);
}

}  // namespace
