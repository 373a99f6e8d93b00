// The FADER START page's keyboard: routes between ASSIGN MODE, INITIALIZE, the row buttons and
// the scroll bar, scrolling at the first and last rows, the page keys and the list/row-button
// coupling.
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/fader_start_page.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

class FaderStartKeysTest : public MidiGpiPageTest {
 protected:
  int FocusId() const { return int(GetSkinHost().GetFocusId()); }
  CFFaderStart* page = nullptr;
};

constexpr int kFsInit = 1536, kFsMode0 = 1537, kFsMode8 = 1545, kFsRow0 = 1546, kFsRow11 = 1557, kFsBar = 1559;

TEST_F(FaderStartKeysTest, ArrowsLinkModesInitializeRowsAndScrollBar) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->ShownMode(), 0);
  auto select = [&] { page->List().SetSelection(4, 0, true, true); };
  ExpectFocusMoves(*page, {
                              {kFsMode0 + 3, KEY_UP, 0, kFsMode0 + 2},
                              {kFsMode0, KEY_UP, 0, kFsMode0},
                              {kFsMode0 + 3, KEY_DOWN, 0, kFsMode0 + 4},
                              {kFsMode8, KEY_DOWN, 0, kFsMode8},
                              {kFsMode0 + 5, KEY_RIGHT, 0, kFsRow0 + 4},   // the selected row's button
                              {kFsRow0 + 6, KEY_UP, 0, kFsRow0 + 5},
                              {kFsRow0 + 6, KEY_UP, 1, kFsInit},
                              {kFsRow0, KEY_UP, 0, kFsInit},                // nothing above the first row
                              {kFsRow0 + 6, KEY_DOWN, 0, kFsRow0 + 7},
                              {kFsRow0 + 6, KEY_RIGHT, 0, kFsBar},
                              {kFsRow0 + 6, KEY_LEFT, 0, kFsMode0},         // the mode shown
                              {kFsInit, KEY_DOWN, 0, kFsRow0 + 4},
                              {kFsInit, KEY_RIGHT, 0, kFsBar},
                              {kFsInit, KEY_LEFT, 0, kFsRow0 + 4},
                              {kFsBar, KEY_UP, 0, kFsInit},
                              {kFsBar, KEY_LEFT, 0, kFsRow0 + 4},
                          },
                   select);
}

TEST_F(FaderStartKeysTest, FirstAndLastRowsScrollAndPageKeysCarryTheFocus) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  CCList& list = page->List();
  // Down on the last row scrolls while rows lie below (56 channel lines).
  list.SetSelection(11, 0, true, true);
  GetSkinHost().SetFocusId(kFsRow11);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(list.GetSelColumn(), 1);
  EXPECT_EQ(list.GetSelRow(), 12);
  EXPECT_EQ(FaderStartPositions().top, 1);
  list.SetSelection(55, 44, true, true);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(list.GetSelColumn(), 44);
  // Up on the first row scrolls back while rows lie above.
  list.SetSelection(44, 44, true, true);
  GetSkinHost().SetFocusId(kFsRow0);
  page->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(list.GetSelColumn(), 43);
  EXPECT_EQ(FocusId(), kFsRow0);
  // PageDown with Shift moves twelve rows and the focus goes with the selection.
  list.SetSelection(10, 5, true, true);
  GetSkinHost().SetFocusId(kFsRow0 + 5);
  page->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 1);
  EXPECT_EQ(list.GetSelRow(), 22);
  EXPECT_EQ(FocusId(), kFsRow0 + 22 - list.GetSelColumn());
  page->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
  EXPECT_EQ(list.GetSelRow(), 21);
  EXPECT_EQ(FocusId(), kFsRow0 + 21 - list.GetSelColumn());
}

TEST_F(FaderStartKeysTest, ListAndRowButtonsShareTheFocusAndItComesBack) {
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  CCList& list = page->List();
  list.SetSelection(20, 18, true, true);
  page->RowButton(4).TakeFocus();
  EXPECT_EQ(list.GetSelRow(), 22);
  page->Initialize().TakeFocus();
  list.SetFocus();
  EXPECT_EQ(ui::Window::GetFocus(), &page->RowButton(4));
  // A channel chosen elsewhere selects its line and its row button takes the focus.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 51, 0);
  EXPECT_EQ(list.GetSelRow(), 25);
  EXPECT_EQ(FocusId(), kFsRow0 + 25 - list.GetSelColumn());
  page->ModeButton(2).TakeFocus();
  Open(FUNCTION_MIDI_GPI, 2);
  page = OpenFaderStart();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ui::Window::GetFocus(), &page->ModeButton(2));
}

}  // namespace
