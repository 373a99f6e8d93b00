// The patch pages on the real road: opened through the function objects, written through the
// real store and echoed by the simulation.
#include <string>
#include <vector>

#include "controls/base/message_popup.h"
#include "controls/base/skin_host.h"
#include "data/io/port_lists.h"
#include "data/io/unit_model.h"
#include "data/io/patch_lock.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"
#include "screens/routing/patch/input_patch_page.h"
#include "screens/routing/patch/insert_patch_page.h"
#include "screens/routing/patch/output_patch_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

class PatchPagesTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    ResetInputPatchMemory();
    ResetPatchGridMemory();
    ResetOutputPatchMemory();
    ResetInsertPatchMemory();
  }
  CFInputPatch* OpenInput() {
    Open(16, 0);
    return CurrentPage<CFInputPatch>();
  }
  static void Key(ui::Window* page, ui::WPARAM key, bool shift = false) { page->SendMessage(WMU_KEY, key, shift ? 1 : 0); }
  static void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  static int Focused() { return static_cast<int>(GetSkinHost().GetFocusId()); }
  std::vector<int> PatchWords(int address, int count) const {
    std::vector<int> words;
    for (int i = 0; i < count; ++i) words.push_back(store->GetPatchWord(address + 2 * i));
    return words;
  }
  // Scrolls the grid until `port` shows; its column, -1 when the grid has no such port.
  static int ShowPort(CCPatchGrid& grid, int port) {
    for (int first = 0; first < grid.PortCount(); first += grid.Columns()) {
      grid.ScrollTo(first);
      for (int c = 0; c < grid.Columns(); ++c)
        if (grid.PortAt(c) == port) return c;
    }
    return -1;
  }
  // A click on an empty cell, yes to the PATCH question, and the word's echo.
  void PatchThroughTheGrid(CCPatchGrid& grid, int column, int row, int address, int value) {
    constexpr int kAskBeforeAnEdit = 0x04;
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = kAskBeforeAnEdit;
    grid.ToggleCell(grid.CellId(column, row));
    ASSERT_NE(grid.ConfirmationPopup(), nullptr);
    grid.SendMessage(WMU_POPUP_RESULT, 0, 1);
    ASSERT_TRUE(ServeUntil([&] { return store->GetPatchWord(address) == value; }));
  }
  // A Patch word changed in the image only, as if its echo had not come yet.
  void Poke(int address, int value) {
    store->m_abyPatch[address] = static_cast<uint8_t>(value >> 8);
    store->m_abyPatch[address + 1] = static_cast<uint8_t>(value);
  }
};

TEST_F(PatchPagesTest, InputPatchScrollsItsRowsAndFollowsTheSelectedChannel) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  int min = -1, max = -1;
  page->PageScroll().GetRange(min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 96);
  page->SendMessage(ui::WM_VSCROLL, ui::SB_PAGEDOWN, 0);
  EXPECT_EQ(page->FirstRow(), 12);
  page->SendMessage(ui::WM_VSCROLL, ui::SB_PAGEUP, 0);
  EXPECT_EQ(page->FirstRow(), 0);

  // The console selects input channel 40 while rows 0-15 show, the focus on a row button.
  Focus(2704);
  store->SetConsoleSetupByte(CS_SELECTED_INPUT, 40, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->FirstRow() == 25; }));
  EXPECT_EQ(Focused(), 2719);
  // On a cell the focus goes to the first cell of that row.
  page->ScrollToRow(0);
  Focus(2032);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 40, 0);
  EXPECT_EQ(page->FirstRow(), 25);
  EXPECT_EQ(Focused(), 1552 + 32 * 15);
}

TEST_F(PatchPagesTest, InputPatchKeysAndWheel) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  struct Move {
    int first, from;
    ui::WPARAM key;
    bool shift;
    int to, firstAfter;
  };
  const Move moves[] = {
      {0, 2704, KEY_UP, false, 2576, 0},      // top row, nothing to scroll: the first port header
      {5, 2704, KEY_UP, false, 2704, 4},      // scrolls one row and keeps the focus
      {0, 2769, KEY_DOWN, false, 2584, 0},
      {0, 2768, KEY_DOWN, false, 2607, 0},
      {0, 2769, KEY_LEFT, false, 2576, 0},
      {0, 2576 + 21, KEY_UP, false, 2769, 0},
      {0, 2576 + 22, KEY_UP, false, 2768, 0},
      {0, 2771, KEY_LEFT, false, 2719, 0},
      {0, 2719, KEY_DOWN, false, 2719, 1},    // the last row scrolls down
      {96, 2719, KEY_DOWN, false, 2771, 96},  // unless the rows end there
      {0, 2590, KEY_DOWN, false, 1552 + 14, 0},
  };
  for (const Move& m : moves) {
    page->ScrollToRow(m.first);
    Focus(static_cast<ui::UINT>(m.from));
    Key(page, m.key, m.shift);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
    EXPECT_EQ(page->FirstRow(), m.firstAfter) << m.from << " key " << m.key;
  }

  // Shift jog on a row button moves 16 channels, and stops at the last channel.
  page->ScrollToRow(0);
  Focus(2704);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 1);
  EXPECT_EQ(page->FirstRow(), 1);
  EXPECT_EQ(Focused(), 2719);
  page->ScrollToRow(96);
  Focus(2704 + 14);   // channel 110
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 1);
  EXPECT_EQ(page->FirstRow(), 96);
  EXPECT_EQ(Focused(), 2719);   // channel 111
}

// Shift and the data wheel on a port name button turn a page from the focused port: forward
// the port a page on shows in the last column, back the port a page before in the first.
TEST_F(PatchPagesTest, APageJogOnAPortNameButtonTurnsFromTheFocusedPort) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  const uint8_t none[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  const size_t from = view.areaNotices.size();
  for (int u : {0, 1}) {
    SetInputUnitType(u, 0);
    SetUnitSlotCards(u, none);
    for (int c = 0; c < 8; ++c) SetInputUnitCardType(u, c, 126);
  }
  ASSERT_TRUE(UnitEchoed(from, UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT + 7));
  CCInputPatchGrid& grid = page->Grid();
  ASSERT_TRUE(ServeUntil([&] { return grid.PortCount() == 30 + 64 && grid.Header(0).IsEnabled(); }));
  const int columns = grid.Columns();
  const int last = grid.PortCount() - columns;
  const int header = grid.HeaderId(0);
  struct Jog {
    int first, button;
    bool forward;
    int firstAfter, focusAfter;
  };
  const Jog jogs[] = {
      {0, 3, true, 4, columns - 1},
      {50, 20, true, last, columns - 1},     // past the ports: their last comes into the last column
      {last, columns - 1, true, last, columns - 1},   // at the right end: nothing moves
      {40, 10, false, 18, 0},
      {5, 2, false, 0, 0},
      {0, 0, false, 0, 0},                    // at the left end: nothing moves
  };
  for (const Jog& j : jogs) {
    grid.ScrollTo(j.first);
    Focus(static_cast<ui::UINT>(header + j.button));
    page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(j.forward ? -1 : 1), 1);
    EXPECT_EQ(grid.FirstColumn(), j.firstAfter) << j.first << " button " << j.button << " forward " << j.forward;
    EXPECT_EQ(Focused(), header + j.focusAfter) << j.first << " button " << j.button << " forward " << j.forward;
  }
}

TEST_F(PatchPagesTest, AutoSetupPatchesTheUnitPortsInListOrder) {
  auto unitPorts = [] {
    const auto list = InputPortList();
    int n = 0;
    while (n < list->count && list->ports[static_cast<size_t>(n)] < INPUT_UNIT_PORTS) ++n;
    return n;
  };
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(unitPorts(), 0);
  const std::vector<int> stereoBefore = PatchWords(340, 16);
  page->SendMessage(WMU_CONTROL_CLICKED, PATCH_AUTO_SETUP_ID, 255);
  auto* popup = dynamic_cast<CPMessage*>(page->AutoSetupPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetStyle(), MESSAGE_CANCEL_OK);
  EXPECT_STREQ(popup->Line1().GetText(), "Start Auto Setup.");
  EXPECT_STREQ(popup->Line2().GetText(), "Are you sure ?");

  // CANCEL writes nothing.
  const std::vector<int> before = PatchWords(PATCH_INPUT_SOURCES, 96);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(page->AutoSetupPopup(), nullptr);
  Serve(50);
  EXPECT_EQ(PatchWords(PATCH_INPUT_SOURCES, 96), before);

  // With no unit port fitted OK gives CH 1-96 no source.
  page->SendMessage(WMU_CONTROL_CLICKED, PATCH_AUTO_SETUP_ID, 255);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  ASSERT_TRUE(ServeUntil([&] { return PatchWords(PATCH_INPUT_SOURCES, 96) == std::vector<int>(96, PORT_NONE); }));

  // 40 unit ports: IN 1 full of four-channel cards, IN 2 with two of them. CH 1-40 take them
  // in list order, the rest none; ST IN untouched.
  const uint8_t none[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  const size_t from = view.areaNotices.size();
  for (int u : {0, 1}) {
    SetInputUnitType(u, 0);
    SetUnitSlotCards(u, none);
  }
  for (int c = 0; c < 8; ++c) SetInputUnitCardType(0, c, 126);
  for (int c = 0; c < 2; ++c) SetInputUnitCardType(1, c, 126);
  ASSERT_TRUE(UnitEchoed(from, UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT + 1));
  ASSERT_TRUE(ServeUntil([&] { return unitPorts() == 40; }));
  page->SendMessage(WMU_CONTROL_CLICKED, PATCH_AUTO_SETUP_ID, 255);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  std::vector<int> expected(96, PORT_NONE);
  const auto list = InputPortList();
  for (int i = 0; i < 40; ++i) expected[static_cast<size_t>(i)] = list->ports[static_cast<size_t>(i)];
  ASSERT_TRUE(ServeUntil([&] { return PatchWords(PATCH_INPUT_SOURCES, 96) == expected; }));
  EXPECT_EQ(PatchWords(340, 16), stereoBefore);
  // The echo marks CH 1's port: the first column.
  page->ScrollToRow(0);
  page->Grid().ScrollTo(0);
  EXPECT_EQ(page->Grid().Cells().GetCell(0, 0), 1);
  EXPECT_EQ(page->Grid().Cells().GetCell(1, 1), 1);
  SaveImage(*page, "input_patch_auto_setup.png");
}

TEST_F(PatchPagesTest, AutoSetupUnderTheLockWritesNothing) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  // The selected engine served for real, the input patch locked.
  store->m_abyConsoleSetup[0][CS_PREVIEW] = 0;
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD] = static_cast<uint8_t>((LOCK_ON | LOCK_INPUT_PATCH) >> 8);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD + 1] = static_cast<uint8_t>(LOCK_ON | LOCK_INPUT_PATCH);
  const std::vector<int> before = PatchWords(PATCH_INPUT_SOURCES, 96);
  page->SendMessage(WMU_CONTROL_CLICKED, PATCH_AUTO_SETUP_ID, 255);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  Serve(100);
  EXPECT_EQ(PatchWords(PATCH_INPUT_SOURCES, 96), before);
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back().first, PARAMETER_LOCKED_MESSAGE);
}

TEST_F(PatchPagesTest, TheHighlightedRowShowsItsChannelAndFollowsItsNames) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_FOCUS, 2704 + 3, 0);
  EXPECT_EQ(page->HighlightRow(), 3);
  EXPECT_EQ(page->SelectedPatch().Channel(), page->ChannelOfRow(3));
  EXPECT_STREQ(page->SelectedPatch().DisplayName().GetText(), "CH 4");
  EXPECT_EQ(page->SelectedPatch().DisplayName().GetColour(), SELECTED_PATCH_INPUT_TEXT);
  // The long name changes; the display shows the channel again. Name offsets past the
  // record end the walk.
  store->SetNameStr(InputNameOffset(page->ChannelOfRow(3), 1), "KICK IN ", 8);
  ASSERT_TRUE(ServeUntil([&] { return page->SelectedPatch().Channel() == page->ChannelOfRow(3); }));
  page->SendMessage(WMU_AREA_NAME, 2550, 100);
  EXPECT_EQ(page->HighlightRow(), 3);
  // Any other control clears the row and the display.
  page->SendMessage(WMU_CONTROL_FOCUS, PATCH_LIBRARY_ID, 0);
  EXPECT_EQ(page->SelectedPatch().Channel(), SELECTED_PATCH_NONE);
  EXPECT_STREQ(page->SelectedPatch().DisplayName().GetText(), "");

  // The box is sunk into the page by a one-pixel static edge along its outer ring.
  const ui::Bitmap image = page->Grab();
  constexpr int kLeft = 6, kTop = 5;
  constexpr ui::COLORREF kShadow = 0x848484, kLight = 0xFFFFFF;
  EXPECT_EQ(image.GetPixel(kLeft, kTop + 13), kShadow);
  EXPECT_EQ(image.GetPixel(kLeft + 50, kTop), kShadow);
  EXPECT_EQ(image.GetPixel(kLeft + SELECTED_PATCH_WIDTH - 1, kTop + 13), kLight);
  EXPECT_EQ(image.GetPixel(kLeft + 50, kTop + SELECTED_PATCH_HEIGHT - 1), kLight);
  EXPECT_EQ(image.GetPixel(kLeft + 50, kTop + 1), 0x393939u) << "the box inside the edge";
}

// The highlighted row lights again when the page is refreshed, also after the focus had left
// it for a port header. (Coming back from another tab, the restore that follows the refresh
// then lights the row of the focused cell.)
TEST_F(PatchPagesTest, TheRememberedRowLightsAgainOnAPageRefresh) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  const auto back = [&] { return CurrentPage<CFInputPatch>()->ChannelColumn().NameLabel(3).BackColour(); };
  const ui::COLORREF plain = back();
  page->SendMessage(WMU_CONTROL_FOCUS, CHANNEL_COLUMN_FIRST_ID + 3, 0);
  const ui::COLORREF lit = back();
  ASSERT_NE(lit, plain);
  page->SendMessage(WMU_CONTROL_FOCUS, static_cast<ui::WPARAM>(page->Grid().HeaderId(2)), 0);
  ASSERT_EQ(back(), plain);
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(back(), lit);
}

TEST_F(PatchPagesTest, OneWordRefreshesOnlyItsRowOrHeaders) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  CCInputPatchGrid& grid = page->Grid();
  ASSERT_GT(grid.PortCount(), 1);
  const int port = grid.PortAt(0);
  const int ch0 = grid.ChannelAt(0);
  const int ch1 = grid.ChannelAt(1);
  Poke(PATCH_INPUT_SOURCES + 2 * ch0, port);
  Poke(PATCH_INPUT_SOURCES + 2 * ch1, port);
  page->SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES + 2 * ch1, 2);
  EXPECT_EQ(grid.Cells().GetCell(0, 1), 1);
  EXPECT_EQ(grid.Cells().GetCell(0, 0), 0);   // the other row waits for its own word
  page->SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES, 192);
  EXPECT_EQ(grid.Cells().GetCell(0, 0), 1);
  // A word naming no port of the list, and one far past the channels, mark nothing.
  Poke(PATCH_INPUT_SOURCES + 2 * ch0, 400);
  page->SendMessage(WMU_AREA_PATCH, PATCH_INPUT_SOURCES + 2 * ch0, 2);
  for (int c = 0; c < grid.Columns(); ++c) EXPECT_EQ(grid.Cells().GetCell(c, 0), 0);
}

TEST_F(PatchPagesTest, OutputPatchUsesOfBothFunctions) {
  struct Use {
    int function, page, mode, rows, lastFirst, portsLess;
  };
  for (const Use& u : {Use{8, 0, 3, 76, 60, 24}, Use{16, 1, 1, 112, 96, 40}}) {
    Open(u.function, u.page);
    auto* page = CurrentPage<CFOutputPatch>();
    ASSERT_NE(page, nullptr) << u.function;
    CCOutputPatchGrid& grid = page->Grid();
    EXPECT_EQ(grid.Mode(), u.mode);
    EXPECT_EQ(page->RowCount(), u.rows);
    int min = -1, max = -1;
    page->PageScroll().GetRange(min, max);
    EXPECT_EQ(max, u.lastFirst);
    EXPECT_EQ(grid.PortCount(), OutputPortList()->count - u.portsLess);

    // Port 0's word: the row's source marks it, an insert-out id marks no row. (Without
    // units DIRECT OUT PATCH has no port at all.)
    const int p = grid.PortAt(0);
    if (p < 0) continue;
    Poke(PATCH_OUTPUT_PORTS + 2 * p, grid.FirstSourceId() + grid.ChannelAt(2));
    page->SendMessage(WMU_AREA_PATCH, PATCH_OUTPUT_PORTS + 2 * p, 2);
    EXPECT_EQ(grid.Cells().GetCell(0, 2), 1);
    Poke(PATCH_OUTPUT_PORTS + 2 * p, 5);
    page->SendMessage(WMU_AREA_PATCH, 200, 2);   // the input side: nothing
    EXPECT_EQ(grid.Cells().GetCell(0, 2), 1);
    page->SendMessage(WMU_AREA_PATCH, PATCH_OUTPUT_PORTS + 2 * p, 2);
    for (int r = 0; r < grid.Rows(); ++r) EXPECT_EQ(grid.Cells().GetCell(0, r), 0) << u.function;

    // Only the selected channel of the page's own side moves the rows.
    page->SendMessage(u.function == 8 ? WMU_SEL_INPUT_CHANNEL : WMU_SEL_OUTPUT_CHANNEL, 40, 0);
    EXPECT_EQ(page->FirstRow(), 0);
  }
}

TEST_F(PatchPagesTest, InsertPatchTwoGrids) {
  Open(16, 2);
  auto* page = CurrentPage<CFInsertPatch>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->OutGrid().Mode(), 0);
  EXPECT_EQ(page->InGrid().Mode(), 1);
  EXPECT_EQ(page->OutBoardsLabel().GetWindowRect().Width(), 70);   // a label takes its rectangle as written

  // The insert in grid's cursor draws the row marker across the insert out grid.
  GridCellRecord cursor{3, 4, 0};
  page->SendMessage(WMU_GRID_CURSOR, INPUT_GRID_CELL_ID, reinterpret_cast<ui::LPARAM>(&cursor));
  EXPECT_EQ(page->OutGrid().Cells().GetRowMarker(), 4);
  EXPECT_EQ(page->InGrid().HighlightColumn(), 3);
  page->SendMessage(WMU_GRID_FOCUS_LOST, INPUT_GRID_CELL_ID, 0);
  EXPECT_EQ(page->OutGrid().Cells().GetRowMarker(), GRID_NO_MARKER);
  // A cursor outside the grid highlights nothing.
  GridCellRecord outside{16, 0, 0};
  page->SendMessage(WMU_GRID_CURSOR, INPUT_GRID_CELL_ID, reinterpret_cast<ui::LPARAM>(&outside));
  EXPECT_EQ(page->InGrid().HighlightColumn(), 3);

  // Across the two grids on the highlighted row: from the insert out grid's last port.
  page->OutGrid().ScrollTo(page->OutGrid().PortCount());
  Focus(static_cast<ui::UINT>(page->OutGrid().CellId(15, 4)));
  Key(page, KEY_RIGHT);
  EXPECT_EQ(Focused(), page->InGrid().CellId(0, 4));
  Focus(static_cast<ui::UINT>(page->InGrid().CellId(0, 4)));
  page->InGrid().ScrollTo(0);
  Key(page, KEY_LEFT);
  EXPECT_EQ(Focused(), page->OutGrid().CellId(15, 4));

  // A return word refreshes its row; an input source the insert in port headers only.
  const int port = page->InGrid().PortAt(0);
  const int ch = page->InGrid().ChannelAt(4);
  Poke(PATCH_INPUT_INSERTS + 2 * ch, port);
  page->SendMessage(WMU_AREA_PATCH, PATCH_INPUT_INSERTS + 2 * ch, 2);
  EXPECT_EQ(page->InGrid().Cells().GetCell(0, 4), 1);
  SaveImage(*page, "insert_patch_16.png");
  // The page ground and the flow sketch in their colours.
  const ui::Bitmap image = page->Grab();
  EXPECT_EQ(image.GetPixel(10, 425), 0x737373u);   // RGB(115,115,115)
  EXPECT_EQ(image.GetPixel(325, 30), 0x393939u);   // RGB(57,57,57): the first bar
  EXPECT_EQ(image.GetPixel(405, 17), 0x393939u);   // the arrow head's tip
  EXPECT_EQ(image.GetPixel(571, 31), 0x393939u);   // the down arrow's tip

  Open(8, 1);
  page = CurrentPage<CFInsertPatch>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->OutGrid().Mode(), 2);
  EXPECT_EQ(page->InGrid().Mode(), 2);
  int min = -1, max = -1;
  page->PageScroll().GetRange(min, max);
  EXPECT_EQ(max, 60);
}

// One patched word moves a use count at once, with no tab switch: a row's count on OUTPUT
// PATCH, a port column's count on INSERT PATCH.
TEST_F(PatchPagesTest, AnEditThroughTheGridCountsTheUseAtOnce) {
  Open(8, 0);
  auto* output = CurrentPage<CFOutputPatch>();
  ASSERT_NE(output, nullptr);
  CCOutputPatchGrid& outGrid = output->Grid();
  const int effect = ShowPort(outGrid, PORT_EFFECT_INPUT_FIRST);   // EFF 1 L
  ASSERT_GE(effect, 0);
  ASSERT_STREQ(outGrid.UseCountLabel(0).GetText(), "0");   // MIX 1
  PatchThroughTheGrid(outGrid, effect, 0, PATCH_OUTPUT_PORTS + 2 * PORT_EFFECT_INPUT_FIRST, outGrid.FirstSourceId());
  EXPECT_TRUE(ServeUntil([&] { return std::string(outGrid.UseCountLabel(0).GetText()) == "1"; }));
  EXPECT_EQ(outGrid.Cells().GetCell(effect, 0), 1);

  Open(8, 1);
  auto* insert = CurrentPage<CFInsertPatch>();
  ASSERT_NE(insert, nullptr);
  CCInputPatchGrid& inGrid = insert->InGrid();
  const int twoTrack = ShowPort(inGrid, PORT_TWO_TRACK_FIRST);   // 2TR IN 1 L
  ASSERT_GE(twoTrack, 0);
  ASSERT_STREQ(inGrid.UseCountLabel(twoTrack).GetText(), "0");
  ASSERT_EQ(inGrid.WordAddress(inGrid.ChannelAt(0)), PATCH_OUTPUT_INSERTS) << "row 0 is MIX 1's insert return";
  PatchThroughTheGrid(inGrid, twoTrack, 0, PATCH_OUTPUT_INSERTS, PORT_TWO_TRACK_FIRST);
  EXPECT_TRUE(ServeUntil([&] { return std::string(inGrid.UseCountLabel(twoTrack).GetText()) == "1"; }));
  EXPECT_EQ(inGrid.Cells().GetCell(twoTrack, 0), 1);
}

TEST_F(PatchPagesTest, PatchLibraryOpensOfflineOnly) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->LibraryButton().IsEnabled());   // offline
  page->SendMessage(WMU_CONTROL_CLICKED, PATCH_LIBRARY_ID, 255);
  EXPECT_TRUE(page->LibraryOpen());
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_FALSE(page->LibraryOpen());
  SaveImage(*page, "input_patch.png");
  // Linked to a real console the library is out of reach.
  store->m_bOffline = 0;
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_FALSE(page->LibraryButton().IsEnabled());
  store->m_bOffline = 1;
}

// A patch page opened with its function shows the cursor on its remembered cell and that row's
// channel, as it does when it comes back from another tab; and each page keeps its own cell.
TEST_F(PatchPagesTest, APageOpenedWithItsFunctionShowsItsCursorAndChannel) {
  // The cells the page focuses first: OUTPUT PATCH's grid, INSERT PATCH's insert out grid.
  const auto cells = [&]() -> CCCellGrid& {
    if (auto* output = CurrentPage<CFOutputPatch>()) return output->Grid().Cells();
    return CurrentPage<CFInsertPatch>()->OutGrid().Cells();
  };
  const auto shown = [&](int page) {
    auto* patch = dynamic_cast<CFPatchPage*>(view.PageTab().GetCurrentPage());
    if (!patch || view.PageTab().Current() != page) return std::vector<int>{};
    int column = -1, row = -1;
    cells().GetCursor(column, row);
    return std::vector<int>{column, row, patch->HighlightRow(), patch->SelectedPatch().Channel()};
  };
  // The page tables keep each page's cell for the whole run, over a reopen of the function too.
  int rememberedRow[2] = {0, 0}, rememberedColumn[2] = {0, 0};
  const auto expected = [&](int page) {
    const int r = rememberedRow[page];
    return std::vector<int>{rememberedColumn[page], r, r, r};
  };
  for (const int first : {0, 1}) {
    const int other = 1 - first;
    Open(8, first);
    EXPECT_EQ(shown(first), expected(first)) << "page " << first << " opened with the function";
    Open(8, other);
    EXPECT_EQ(shown(other), expected(other));
    cells().SetCursor(3 + first, 2 + first, true);
    rememberedColumn[other] = 3 + first;
    rememberedRow[other] = 2 + first;
    EXPECT_EQ(shown(other), expected(other));
    Open(8, first);
    EXPECT_EQ(shown(first), expected(first)) << "page " << first << " back from the other tab";
    store->SetConsoleSetupByte(CS_FUNCTION, 4, 0);
    ASSERT_TRUE(ServeUntil([&] { return view.FunctionNo() == 4; }));
  }
}

// The grid's own highlight goes off while the focus is on the grid scroll bar or a row button;
// Up from the scroll bar still comes back to the column the cursor was in.
TEST_F(PatchPagesTest, UpFromTheGridScrollBarReturnsToTheHighlightedColumn) {
  CFInputPatch* page = OpenInput();
  ASSERT_NE(page, nullptr);
  const auto cell = [](int r, int c) { return 1552 + 32 * r + c; };
  page->ScrollToRow(96);
  Focus(static_cast<ui::UINT>(cell(14, 7)));
  Key(page, KEY_DOWN);
  ASSERT_EQ(Focused(), cell(15, 7));
  Key(page, KEY_DOWN);
  ASSERT_EQ(Focused(), 2771);
  Key(page, KEY_UP);
  EXPECT_EQ(Focused(), cell(15, 7));

  // By a row button: a click there lights the row and leaves the column.
  Focus(static_cast<ui::UINT>(cell(3, 9)));
  Key(page, KEY_RIGHT);
  ASSERT_EQ(Focused(), cell(3, 10));
  page->SendMessage(WMU_CONTROL_FOCUS, 2704 + 15, 0);
  Focus(2704 + 15);
  Key(page, KEY_DOWN);
  ASSERT_EQ(Focused(), 2771);
  Key(page, KEY_UP);
  EXPECT_EQ(Focused(), cell(15, 10));
}

}  // namespace
