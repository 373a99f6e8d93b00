// The patch grids in a host window of their own on the real road (store and simulation): the
// marks of columns past the ports, the PATCH and STEAL PATCH questions, the GEQ move, the
// library modes and the run-wise column scroll.
#include <map>
#include <vector>

#include "controls/base/message_popup.h"
#include "data/accessors/patch_accessors.h"
#include "data/io/port_lists.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"
#include "screens/routing/patch/patch_grid.h"
#include "screens/routing/patch/selected_patch.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

constexpr int kModifyBit = 0x04;   // Console Setup A 188: ask before a patch edit
constexpr int kStealBit = 0x08;    // and before one that takes a patch in use

// Stands for a patch page, or in the library modes for the patch library window.
class GridHost : public ui::Window, public PatchWordSource {
 public:
  // An address the test has not filled reads as unpatched, so a grid on an empty host shows no
  // marks.
  int GetWord(int address) const override {
    const auto it = words.find(address);
    return it == words.end() ? PORT_NONE : it->second;
  }
  // Notes each edit and then passes the message on. The edit is not put into the words, so the
  // grid's marks stay as they were until a test changes the record itself.
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_INPATCH_EDIT || msg == WMU_OUTPATCH_EDIT)
      edits.push_back({msg, static_cast<int>(wParam), static_cast<int>(lParam)});
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  struct Edit {
    ui::UINT msg;
    int address, value;
  };
  // Patch words by their address, filled by the test and read by the grid through GetWord.
  std::map<int, int> words;
  std::vector<Edit> edits;
};

// Holds one input and one output grid, which each test creates in the mode and size it needs. The
// grids talk to the real store, while the host stands in only for their parent window.
class PatchGridTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    // Grids remember their first column for each mode beyond their own life, so without this a
    // test would open where an earlier one had scrolled.
    ResetPatchGridMemory();
    // The count is taken before the writes, so that the wait below looks for notices that come
    // after them. The last slot's notice then stands for the whole loop.
    const size_t from = view.areaNotices.size();
    for (int n = 0; n < INPUT_UNIT_SLOTS; ++n) SetInputUnitType(n, UNIT_TYPE_NONE);
    ASSERT_TRUE(UnitEchoed(from, UNIT_TYPES_AT + INPUT_UNIT_SLOTS - 1));
    host.Create(nullptr, {0, 0, 700, 500}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  }
  void TearDown() override {
    // The child windows go before their parent, and all of them before the base fixture takes down
    // what they work on.
    input.Destroy();
    output.Destroy();
    host.Destroy();
    ChannelPageTest::TearDown();
  }
  void Confirm(int bits) {
    // Sets the whole byte in the store's image directly, with no echo to wait for. A question
    // whose bit is not passed is therefore switched off.
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = static_cast<uint8_t>(bits);
  }
  void PatchWord(int address, int value) {
    ASSERT_TRUE(WriteEchoed(
        address, [&] { store->SetPatchWord(address, value); }, [&] { return store->GetPatchWord(address) == value; }));
  }
  // Searches only the columns on screen, so the grid must first be scrolled to where the port can
  // be seen. Gives -1 if it is not among them.
  int ColumnOf(const CCPatchGrid& grid, int port) const {
    for (int c = 0; c < grid.Columns(); ++c)
      if (grid.PortAt(c) == port) return c;
    return -1;
  }
  // Pixels of a label's inside that are not its black background.
  static int InkIn(const CCLabel& label) {
    const ui::Bitmap picture = const_cast<CCLabel&>(label).Grab();
    int ink = 0;
    // Starting two pixels in leaves the label's border out of the count, so an empty label gives
    // exactly 0.
    for (int y = 2; y < picture.Height() - 2; ++y)
      for (int x = 2; x < picture.Width() - 2; ++x) ink += picture.GetPixel(x, y) != 0 ? 1 : 0;
    return ink;
  }
  // Reads only the first character, which is enough to tell the names of these tests apart while
  // waiting for an echo.
  char NameAt(int address) const {
    char name[2] = {};
    store->GetNameStr(address, name, 1);
    return name[0];
  }
  GridHost host;
  CCInputPatchGrid input;
  CCOutputPatchGrid output;
};

TEST_F(PatchGridTest, ColumnsPastThePortsShowNoMarkAndReadNoWord) {
  ASSERT_TRUE(input.Create({0, 0}, &host, 32, 16, 0));
  // With no card fitted mode 0 offers 2TR IN, TB and the effect returns: 30 ports. Unpatched
  // rows hold 0xFFFF, which the blank columns must not take for their port.
  ASSERT_EQ(input.PortCount(), 30);
  PatchWord(PATCH_INPUT_SOURCES, PORT_NONE);
  input.UpdateCells();
  EXPECT_FALSE(input.ScrollBar().IsEnabled());
  for (int r = 0; r < 16; ++r) {
    for (int c = 30; c < 32; ++c) EXPECT_EQ(input.Cells().GetCell(c, r), 0) << c << "," << r;
  }
  EXPECT_EQ(input.PortAt(30), -1);
  for (int c : {30, 31}) {
    EXPECT_STREQ(input.NumberLabel(c).GetText(), "  ");
    EXPECT_STREQ(input.Header(c).GetText(), "    ");
    EXPECT_FALSE(input.Header(c).IsEnabled());
    EXPECT_STREQ(input.UseCountLabel(c).GetText(), "");
  }
  EXPECT_STREQ(input.UnitLabel(0).GetText(), "2TR IN");
  EXPECT_STREQ(input.GroupLabel(0).GetText(), "1");
  EXPECT_STREQ(input.NumberLabel(1).GetText(), "R");
  EXPECT_STREQ(input.Header(0).GetText(), "----");
  // A click there does nothing either.
  const size_t sent = library->Sent().size();
  input.ToggleCell(input.CellId(31, 0));
  Serve(20);
  // The echoes of the set-up's writes may still mark the data modified: only Patch writes count.
  EXPECT_TRUE(library->SentTo(AREA_PATCH, sent).empty());
}

TEST_F(PatchGridTest, AClickOnAMarkedCellUnpatchesAndTheEchoClearsIt) {
  // With the questions off, the click goes straight to the store instead of opening a popup.
  Confirm(0);
  ASSERT_TRUE(input.Create({0, 0}, &host, 32, 16, 0));
  PatchWord(PATCH_INPUT_SOURCES, input.PortAt(0));
  input.UpdateCells();
  ASSERT_EQ(input.Cells().GetCell(0, 0), 1);
  input.ToggleCell(input.CellId(0, 0));
  EXPECT_EQ(input.Cells().GetCell(0, 0), 1);   // nothing changes before the echo
  ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(PATCH_INPUT_SOURCES) == PORT_NONE; }));
  // The row is drawn again from the store's word, which by now holds the echoed value.
  input.UpdateChannelRow(0);
  EXPECT_EQ(input.Cells().GetCell(0, 0), 0);
}

TEST_F(PatchGridTest, ThePatchQuestionOffersCancelAndPutsTheCursorBack) {
  ASSERT_TRUE(output.Create({0, 0}, &host, 16, 16, 2));
  Confirm(kModifyBit);
  const int column = 0;
  const int port = output.PortAt(column);
  // Output words are kept by port and hold a channel, while input words are kept by channel and
  // hold a port. Each word takes two bytes, hence the doubled port number.
  const int before = store->GetPatchWord(PATCH_OUTPUT_PORTS + 2 * port);
  output.ToggleCell(output.CellId(column, 1));   // MIX 2
  auto* popup = dynamic_cast<CPMessage*>(output.ConfirmationPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->Line1().GetText(), "Modifying MIX 2 Patch.");
  EXPECT_STREQ(popup->Line2().GetText(), "Are you sure ?");
  // The last argument is the answer: 0 cancels and 1, as in the next test, agrees.
  output.SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(output.ConfirmationPopup(), nullptr);
  // Gives a write sent in spite of the cancel the time to arrive, so that the comparison below
  // would notice it.
  Serve(30);
  EXPECT_EQ(store->GetPatchWord(PATCH_OUTPUT_PORTS + 2 * port), before);
  // Starting at -1 makes the checks fail if the grid reports no cursor.
  int cursorColumn = -1, cursorRow = -1;
  output.Cells().GetCursor(cursorColumn, cursorRow);
  EXPECT_EQ(cursorColumn, column);
  EXPECT_EQ(cursorRow, 1);
}

TEST_F(PatchGridTest, StealingAGeqReturnAsksAndMovesTheGeq) {
  // Counted from 0, like the channels: insert target 4 is CH 5, and target 0 further down is CH 1.
  constexpr int kGeq3 = 2;
  ASSERT_EQ(AssignGeqInsert(kGeq3, 4), 0);   // GEQ 3 in CH 5's insert
  ASSERT_TRUE(ServeUntil([&] { return GetGeqInsertTarget(kGeq3) == 4; }));
  Serve(20);
  ASSERT_TRUE(input.Create({0, 0}, &host, 32, 16, 1));
  // Scrolling to the port count asks for more than there is and brings up the last columns, where
  // the GEQ returns are looked for.
  input.ScrollTo(input.PortCount());
  const int column = ColumnOf(input, PORT_GEQ_RETURN_FIRST + kGeq3);
  ASSERT_GE(column, 0);
  // Only the steal bit is set, so the popup must come from the port being in use and not from the
  // edit as such.
  Confirm(kStealBit);
  input.ToggleCell(input.CellId(column, 0));   // CH 1
  auto* popup = dynamic_cast<CPMessage*>(input.ConfirmationPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->Line1().GetText(), "A PATCH in use will be stolen.");
  input.SendMessage(WMU_POPUP_RESULT, 0, 1);
  // A GEQ has one insert target, so giving its return to CH 1 takes the GEQ out of CH 5's insert.
  ASSERT_TRUE(ServeUntil([&] { return GetGeqInsertTarget(kGeq3) == 0; }));
  // Unpatching never asks.
  Serve(20);
  input.UpdateCells();
  ASSERT_EQ(input.Cells().GetCell(column, 0), 1);
  input.ToggleCell(input.CellId(column, 0));
  EXPECT_EQ(input.ConfirmationPopup(), nullptr);
}

TEST_F(PatchGridTest, LibraryModesReadTheWindowsRecordAndHandItEveryEdit) {
  // Both questions are switched on, so the missing popup below shows that the library modes pass
  // them over.
  Confirm(kModifyBit | kStealBit);
  ASSERT_TRUE(input.Create({0, 0}, &host, 16, 16, 3));
  const int port = input.PortAt(2);
  // The word belongs to the channel of row 1 and holds the port of column 2, which puts the mark
  // at column 2, row 1.
  host.words[PATCH_INPUT_SOURCES + 2 * input.ChannelAt(1)] = port;
  input.UpdateCells();
  EXPECT_EQ(input.Cells().GetCell(2, 1), 1);
  const size_t sent = library->Sent().size();
  // The first click meets a mark and hands over PORT_NONE. The second meets an empty cell and
  // hands over the port of its column.
  input.ToggleCell(input.CellId(2, 1));
  input.ToggleCell(input.CellId(3, 0));
  EXPECT_EQ(input.ConfirmationPopup(), nullptr);
  ASSERT_EQ(host.edits.size(), 2u);
  EXPECT_EQ(host.edits[0].msg, WMU_INPATCH_EDIT);
  EXPECT_EQ(host.edits[0].address, PATCH_INPUT_SOURCES + 2 * input.ChannelAt(1));
  EXPECT_EQ(host.edits[0].value, PORT_NONE);
  EXPECT_EQ(host.edits[1].value, input.PortAt(3));

  ASSERT_TRUE(output.Create({0, 300}, &host, 16, 8, 6));
  output.ToggleCell(output.CellId(0, 2));
  ASSERT_EQ(host.edits.size(), 3u);
  EXPECT_EQ(host.edits[2].msg, WMU_OUTPATCH_EDIT);
  // In the output grid the column gives the address and the row gives the value, the reverse of
  // the input grid.
  EXPECT_EQ(host.edits[2].address, PATCH_OUTPUT_PORTS + 2 * output.PortAt(0));
  EXPECT_EQ(host.edits[2].value, 224 + 2);
  Serve(30);
  EXPECT_TRUE(library->SentTo(AREA_PATCH, sent).empty());   // nothing written to the Patch area
  SaveImage(output, "output_grid_library.png");
}

TEST_F(PatchGridTest, LineAndPageScrollsStepByCardSlotAndByUnit) {
  const size_t from = view.areaNotices.size();
  SetInputUnitType(0, UNIT_RQ3);
  const uint8_t none[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  // First empties all eight slots, so that only the three cards fitted next count.
  SetUnitSlotCards(0, none);
  for (int c = 0; c < 3; ++c) SetInputUnitCardType(0, c, CARD_VNR4_AD);
  ASSERT_TRUE(UnitEchoed(from, UNIT_CARDS_AT + 2));
  // Three cards with four ports each add 12 ports to the 54 that are there without any card.
  ASSERT_EQ(InputPortList()->count, 12 + 54);
  ASSERT_TRUE(input.Create({0, 0}, &host, 8, 4, 0));
  // A first column, the scroll code sent there, and the first column expected afterwards. The
  // cards' slots begin at columns 0, 4 and 8, and the ports without a card at 12.
  struct Case {
    int from;
    ui::WPARAM code;
    int to;
  };
  const Case cases[] = {
      {1, ui::SB_LINEDOWN, 4},   // the second port of slot 1 to slot 2's first
      {4, ui::SB_LINEUP, 0},     // a slot's first port to the slot before
      {6, ui::SB_LINEUP, 4},     // inside a slot to its start
      {1, ui::SB_PAGEDOWN, 12},  // the next unit or port group: 2TR IN
  };
  for (const Case& c : cases) {
    // Each row sets its own starting column, so no case depends on where the one before it ended.
    input.ScrollTo(c.from);
    input.SendMessage(ui::WM_HSCROLL, c.code, 0);
    EXPECT_EQ(input.FirstColumn(), c.to) << c.from << " code " << c.code;
  }
  // The first column is remembered for the mode and comes back in a new grid.
  input.Destroy();
  ASSERT_TRUE(input.Create({0, 0}, &host, 8, 4, 0));
  // Column 12 is where the last case left the grid before it was destroyed.
  EXPECT_EQ(input.FirstColumn(), 12);
}

TEST_F(PatchGridTest, SelectedPatchNamesTheChannelAndFollowsItsNameUntilCleared) {
  CCSelectedPatch display;
  ASSERT_TRUE(display.Create({10, 10}, &host));
  store->SetNameStr(InputNameOffset(96, 1), "PIANO L ", 8);
  ASSERT_TRUE(ServeUntil([&] { return NameAt(InputNameOffset(96, 1)) == 'P'; }));
  // The flag chooses the side, false for inputs and true for outputs, and the number is the
  // channel on that side. The two sides differ in the colour of the name.
  display.Show(false, 96);
  Serve(20);
  EXPECT_STREQ(display.DisplayName().GetText(), "STIN1[L]");
  EXPECT_EQ(display.DisplayName().GetColour(), 0xFFFF80u);
  EXPECT_GT(InkIn(display.UserName()), 0);   // the channel's name is drawn
  display.Show(true, 72);
  EXPECT_STREQ(display.DisplayName().GetText(), "ST A[L]");
  EXPECT_EQ(display.DisplayName().GetColour(), 0x0080FFu);
  // Channel -1 clears the display. The name is changed afterwards to show that the cleared display
  // no longer follows the channel it showed before.
  display.Show(false, -1);
  ASSERT_TRUE(WriteEchoed(
      InputNameOffset(96, 1) + 8 - 1, [&] { store->SetNameStr(InputNameOffset(96, 1), "ORGAN L ", 8); },
      [&] { return NameAt(InputNameOffset(96, 1)) == 'O'; }));
  EXPECT_STREQ(display.DisplayName().GetText(), "");
  EXPECT_EQ(InkIn(display.UserName()), 0);
  SaveImage(display, "selected_patch.png");
  display.Destroy();
}

TEST_F(PatchGridTest, TheHeaderNamesUnitsCardSlotsAndPorts) {
  const uint8_t none[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  const size_t from = view.areaNotices.size();
  SetInputUnitType(2, UNIT_RQ3);
  SetUnitSlotCards(2, none);
  for (int c = 0; c < 8; ++c) SetInputUnitCardType(2, c, CARD_VNR4_AD);
  SetInputUnitType(3, UNIT_RXZ3_IN_HIGH);
  SetUnitSlotCards(3, none);
  // Only slots 5 to 8 of this unit get cards. With eight ports each they give 32 ports, as many as
  // the other unit's eight cards of four.
  for (int c = 4; c < 8; ++c) SetInputUnitCardType(3, c, CARD_QL4_AD);
  ASSERT_TRUE(UnitEchoed(from, UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * 3 + 7));
  ASSERT_EQ(InputPortList()->count, 32 + 32 + 54);
  ASSERT_TRUE(input.Create({0, 0}, &host, 32, 4, 0));
  EXPECT_STREQ(input.UnitLabel(0).GetText(), "IN 3(RQ3)");
  // The 32 columns on screen all belong to one unit, so its label stretches over the full width
  // and the labels of the other columns are hidden.
  EXPECT_EQ(input.UnitLabel(0).GetClientRect().Width(), 32 * PATCH_GRID_PITCH);
  for (int c = 0; c < 32; ++c) {
    if (c > 0) {
      EXPECT_FALSE(input.UnitLabel(c).IsWindowVisible()) << c;
    }
    // Port numbers start again at each card: column 5 is port 2 of the second card, whose slot
    // number stands over column 4.
    EXPECT_STREQ(input.NumberLabel(c).GetText(), std::to_string(c % 4 + 1).c_str()) << c;
    if (c % 4 == 0) {
      EXPECT_STREQ(input.GroupLabel(c).GetText(), std::to_string(c / 4 + 1).c_str()) << c;
    }
  }
  input.ScrollTo(32);
  EXPECT_STREQ(input.UnitLabel(0).GetText(), "IN 4(RXZ)");
  for (int c = 0; c < 32; ++c) {
    EXPECT_STREQ(input.NumberLabel(c).GetText(), std::to_string(c % 8 + 1).c_str()) << c;
    if (c % 8 == 0) {
      // The slot number counts the unit's real slots, not the fitted cards. The first card shown
      // is in slot 5, so column 8 begins slot 6.
      EXPECT_STREQ(input.GroupLabel(c).GetText(), std::to_string(c / 8 + 5).c_str()) << c;
    }
  }
  // A named unit shows its name without the spaces around it.
  store->SetUnitStr(UnitNameOffset(2), " DRUMS  ", 8);
  ASSERT_TRUE(ServeUntil([&] {
    // Eight characters and a closing zero, so that the text can be compared as a string with its
    // spaces.
    char name[9] = {};
    store->GetUnitStr(UnitNameOffset(2), name, 8);
    return std::string(name) == " DRUMS  ";
  }));
  // Scrolling back to the first unit brings its label up again, now with the name from the store.
  input.ScrollTo(0);
  EXPECT_STREQ(input.UnitLabel(0).GetText(), "IN 3(DRUMS)");
  SaveImage(input, "patch_grid_header.png");
}

// The scroll bar stands on the row right after the cells, all of its rows inside the window.
TEST_F(PatchGridTest, TheScrollBarFollowsTheCellsWhole) {
  constexpr int kRows = 8;
  constexpr int kBarRows = 13;
  ASSERT_TRUE(input.Create({0, 0}, &host, 16, kRows, 0));
  ASSERT_TRUE(output.Create({300, 0}, &host, 16, kRows, 2));
  EXPECT_EQ(input.GetWindowRect().Height(), PATCH_GRID_PITCH * kRows + 116);
  EXPECT_EQ(output.GetWindowRect().Height(), PATCH_GRID_PITCH * kRows + 115);
  for (CCPatchGrid* grid : {static_cast<CCPatchGrid*>(&input), static_cast<CCPatchGrid*>(&output)}) {
    const ui::Bitmap bar = grid->ScrollBar().Grab();
    const ui::Bitmap window = grid->Grab();
    const int x = grid->ScrollBar().GetWindowRect().left + bar.Width() / 2;
    // The first row below the cells, counted from the top of the grid window: the header and then
    // eight rows of cells.
    const int top = PATCH_GRID_HEADER_HEIGHT + PATCH_GRID_PITCH * kRows;
    ASSERT_EQ(bar.Height(), kBarRows);
    // Compares the bar's own picture with the same rows of the grid window along the bar's middle.
    // A bar placed one row off, or cut at the lower edge, would differ here.
    for (int y = 0; y < kBarRows; ++y) EXPECT_EQ(window.GetPixel(x, top + y), bar.GetPixel(bar.Width() / 2, y)) << y;
  }
  SaveImage(host, "patch_grids_scroll_bars.png");
}

}  // namespace
