// The MIDI page's keyboard: the routes over the setup grid and the list, scrolling from the
// first and last row buttons, PageUp/PageDown, the list/row-button coupling and the focus
// coming back when the page is shown again.
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/midi_page.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

class MidiPageKeysTest : public MidiGpiPageTest {
 protected:
  int FocusId() const { return int(GetSkinHost().GetFocusId()); }
  CFMidi* page = nullptr;
};

TEST_F(MidiPageKeysTest, ArrowsFollowTheSetupGridAndLandOnTheSelectedRow) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  page->List(MIDI_VIEW_PGM).SetSelection(3, 0, true, true);
  ExpectFocusMoves(*page, {
                              {1537, KEY_UP, 0, 1537},      // nothing above CONSOLE 1
                              {1543, KEY_DOWN, 0, 5},       // Tx NRPN to the Tx knob
                              {1550, KEY_DOWN, 0, 6},
                              {1540, KEY_RIGHT, 0, 1547},   // Tx to Rx
                              {1549, KEY_LEFT, 0, 1542},
                              {1546, KEY_RIGHT, 0, 1553},   // Rx MIDI PORT to program change MULTI
                              {1550, KEY_RIGHT, 0, 1559},   // Rx NRPN to control change MULTI
                              {1553, KEY_UP, 0, 1547},
                              {1552, KEY_DOWN, 0, 1554},
                              {1555, KEY_DOWN, 0, 1559},
                              {1558, KEY_DOWN, 0, 1550},
                              {1558, KEY_LEFT, 0, 1549},
                              {1554, KEY_RIGHT, 0, 1560},
                              {6, KEY_RIGHT, 0, 1559},
                              {6, KEY_LEFT, 0, 5},
                              {1560, KEY_UP, 0, 1553},
                              {1560, KEY_RIGHT, 0, 1567},   // the list passes on to the selected row's button
                              {1561, KEY_DOWN, 0, 1567},
                              {1561, KEY_RIGHT, 0, 1563},
                              {1561, KEY_LEFT, 0, 1560},
                              {1563, KEY_LEFT, 0, 1567},
                              {1570, KEY_UP, 0, 1569},
                              {1570, KEY_DOWN, 0, 1571},
                              {1570, KEY_LEFT, 0, 1560},
                              {1570, KEY_RIGHT, 0, 1563},
                              {1570, KEY_UP, 1, 1561},      // Shift+Up to INITIALIZE
                              {1564, KEY_UP, 0, 1561},      // first row at the top of the list
                          },
                   [&] { page->List(MIDI_VIEW_PGM).SetSelection(3, 0, true, true); });
  // The control change view uses the same routes with its own ids.
  page = OpenMidi(1);
  ASSERT_NE(page, nullptr);
  page->List(MIDI_VIEW_CTRL).SetSelection(2, 0, true, true);
  ExpectFocusMoves(*page, {
                              {1560, KEY_RIGHT, 0, 1586},
                              {1590, KEY_RIGHT, 0, 1583},
                              {1590, KEY_LEFT, 0, 1560},
                              {1583, KEY_LEFT, 0, 1586},
                              {1584, KEY_UP, 0, 1561},
                              {1561, KEY_RIGHT, 0, 1583},
                          });
}

TEST_F(MidiPageKeysTest, FirstAndLastRowButtonsScrollTheListUntilItsEnds) {
  page = OpenMidi(1);
  ASSERT_NE(page, nullptr);
  CCList& list = page->List(MIDI_VIEW_CTRL);
  const int last = int(MIDI_CTRL_ROW_FIRST_ID) + MIDI_VISIBLE_ROWS - 1;
  list.SetSelection(17, 0, true, true);
  GetSkinHost().SetFocusId(ui::UINT(last));
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(list.GetSelColumn(), 1);
  EXPECT_EQ(list.GetSelRow(), 18);
  EXPECT_EQ(MidiPagePositions().top[MIDI_VIEW_CTRL], 1);
  EXPECT_EQ(FocusId(), last);
  // At the last page nothing moves.
  list.SetSelection(119, 102, true, true);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(list.GetSelColumn(), 102);
  EXPECT_EQ(list.GetSelRow(), 119);
  // Up on the first row scrolls back while rows lie above.
  list.SetSelection(102, 102, true, true);
  GetSkinHost().SetFocusId(MIDI_CTRL_ROW_FIRST_ID);
  page->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(list.GetSelColumn(), 101);
  EXPECT_EQ(list.GetSelRow(), 101);
  EXPECT_EQ(MidiPagePositions().row[MIDI_VIEW_CTRL], 101);
  EXPECT_EQ(FocusId(), int(MIDI_CTRL_ROW_FIRST_ID));
}

TEST_F(MidiPageKeysTest, PageKeysMoveTheSelectionAndTheFocusFollowsIt) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  CCList& list = page->List(MIDI_VIEW_PGM);
  list.SetSelection(40, 30, true, true);
  // {key, Shift, selected row after, focused row button after}
  const int cases[][4] = {{int(KEY_PAGE_DOWN), 0, 41, 1564 + 11},
                          {int(KEY_PAGE_UP), 0, 40, 1564 + 10},
                          {int(KEY_PAGE_DOWN), 1, 58, -1},
                          {int(KEY_PAGE_UP), 1, 40, -1}};
  for (const auto& c : cases) {
    GetSkinHost().SetFocusId(ui::UINT(1564 + (list.GetSelRow() - list.GetSelColumn())));
    page->SendMessage(WMU_KEY, ui::WPARAM(c[0]), c[1]);
    EXPECT_EQ(list.GetSelRow(), c[2]) << c[0] << " " << c[1];
    EXPECT_EQ(FocusId(), 1564 + list.GetSelRow() - list.GetSelColumn());
    if (c[3] >= 0) {
      EXPECT_EQ(FocusId(), c[3]);
    }
  }
  // Away from the rows the page keys do nothing.
  GetSkinHost().SetFocusId(MIDI_ECHO_ID);
  page->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
  EXPECT_EQ(list.GetSelRow(), 40);
}

TEST_F(MidiPageKeysTest, ListAndRowButtonsShareTheFocusAndItComesBackOnTheNextVisit) {
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  CCList& list = page->List(MIDI_VIEW_PGM);
  list.SetSelection(130, 128, true, true);
  // A row button taking the focus selects its row; the list taking it hands it to that button.
  page->RowButton(MIDI_VIEW_PGM, 5).TakeFocus();
  EXPECT_EQ(list.GetSelRow(), 133);
  EXPECT_EQ(MidiPagePositions().row[MIDI_VIEW_PGM], 133);
  page->Echo().TakeFocus();
  list.SetFocus();
  EXPECT_EQ(ui::Window::GetFocus(), &page->RowButton(MIDI_VIEW_PGM, 5));
  EXPECT_EQ(FocusId(), 1569);
  // ECHO keeps the page's focus through a visit to the GPI tab.
  page->Echo().TakeFocus();
  Open(FUNCTION_MIDI_GPI, 2);
  page = OpenMidi(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(ui::Window::GetFocus(), &page->Echo());
}

}  // namespace
