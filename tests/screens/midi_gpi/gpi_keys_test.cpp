// The GPI page's keyboard: the column grid of each half, scrolling and crossing at the ends,
// the Shift jumps between the halves, the page keys and jog, and the list/row coupling.
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/gpi_page.h"
#include "tests/screens/midi_gpi/midi_gpi_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

class GpiKeysTest : public MidiGpiPageTest {
 protected:
  void Place(int inRow, int inTop, int outRow, int outTop) {
    page->InList().SetSelection(inRow, inTop, true, true);
    page->OutList().SetSelection(outRow, outTop, true, true);
  }
  int FocusId() const { return int(GetSkinHost().GetFocusId()); }
  CFGpi* page = nullptr;
};

// Row-0 ids: GPI IN polarity 1536 / 1544, edit 1552, scroll bar 1601; GPI OUT mode 1576,
// polarity 1560 / 1568, TEST 1584, edit 1592, scroll bar 1603.
TEST_F(GpiKeysTest, ColumnsRowsAndTheJumpsBetweenTheHalves) {
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  ExpectFocusMoves(*page,
                   {
                       {1538, KEY_UP, 0, 1537},    {1536, KEY_UP, 0, 1536},      // GPI IN at the top stays
                       {1536, KEY_RIGHT, 0, 1544}, {1544, KEY_RIGHT, 0, 1552},   {1552, KEY_RIGHT, 0, 1601},
                       {1601, KEY_LEFT, 0, 1554},  {1601, KEY_RIGHT, 0, 1601},   {1545, KEY_LEFT, 0, 1537},
                       {1576, KEY_RIGHT, 0, 1560}, {1560, KEY_RIGHT, 0, 1568},   {1568, KEY_RIGHT, 0, 1584},
                       {1584, KEY_RIGHT, 0, 1592}, {1592, KEY_RIGHT, 0, 1603},   {1603, KEY_LEFT, 0, 1595},
                       {1576, KEY_LEFT, 0, 1576},  {1565, KEY_DOWN, 0, 1566},
                       // GPI OUT's first row at the top crosses to GPI IN's last row.
                       {1576, KEY_UP, 0, 1543},    {1584, KEY_UP, 0, 1559},
                       // Shift+Down to the GPI OUT row selected in its list, Shift+Up back.
                       {1537, KEY_DOWN, 1, 1579},  {1545, KEY_DOWN, 1, 1579},    {1553, KEY_DOWN, 1, 1563},
                       {1601, KEY_DOWN, 1, 1603},  {1580, KEY_UP, 1, 1538},      {1564, KEY_UP, 1, 1554},
                       {1603, KEY_UP, 1, 1554},
                   },
                   [&] { Place(2, 0, 3, 0); });
  // GPI IN's last row at the bottom crosses to GPI OUT's first row.
  ExpectFocusMoves(*page, {{1543, KEY_DOWN, 0, 1576}, {1559, KEY_DOWN, 0, 1560}, {1551, KEY_DOWN, 0, 1576}},
                   [&] { Place(8, 8, 0, 0); });
}

TEST_F(GpiKeysTest, TheEndRowsScrollTheirHalfAndTheFocusStays) {
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  Place(7, 0, 4, 3);
  GetSkinHost().SetFocusId(1543);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(page->InList().GetSelColumn(), 1);
  EXPECT_EQ(page->InList().GetSelRow(), 8);   // the port scrolled in
  EXPECT_EQ(GpiPagePositions().top[0], 1);
  EXPECT_EQ(FocusId(), 1543);
  GetSkinHost().SetFocusId(1584);
  page->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(page->OutList().GetSelColumn(), 2);
  EXPECT_EQ(page->OutList().GetSelRow(), 2);
  EXPECT_EQ(FocusId(), 1584);
}

TEST_F(GpiKeysTest, PageKeysAndJogStepTheHalfsListAndTheFocusFollows) {
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  Place(0, 0, 4, 0);
  GetSkinHost().SetFocusId(1580);   // GPI OUT mode, row 4
  page->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
  EXPECT_EQ(page->OutList().GetSelRow(), 5);
  EXPECT_EQ(FocusId(), 1581);
  page->SendMessage(WMU_JOG, 1, 0);
  EXPECT_EQ(page->OutList().GetSelRow(), 4);
  EXPECT_EQ(FocusId(), 1580);
  EXPECT_EQ(page->InList().GetSelRow(), 0);   // the other half stays
}

TEST_F(GpiKeysTest, RowControlsSelectTheirPortAndTheListHandsTheFocusToItsEditButton) {
  page = OpenGpi();
  ASSERT_NE(page, nullptr);
  Place(0, 0, 6, 6);
  page->OutTest(3).TakeFocus();
  EXPECT_EQ(page->OutList().GetSelRow(), 9);
  EXPECT_EQ(page->OutList().GetSelColumn(), 6);
  EXPECT_EQ(GpiPagePositions().row[1], 9);
  page->InList().SetSelection(5, 0, true, true);
  page->InList().SetFocus();
  EXPECT_EQ(FocusId(), 1552 + 5);
}

}  // namespace
