// SELECTIVE RECALL and RECALL SAFE: the recall selection grid they share, their own buttons,
// the writes on the link and the cursor rules.
#include <set>

#include "controls/base/inclusive_rect.h"
#include "controls/base/message_popup.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/io/unit_model.h"
#include "data/io/unit_types.h"
#include "data/maps/patch_layout.h"
#include "tests/screens/scene/recall_pages_fixture.h"

namespace {

// Drives the recall pages with presses, keys, wheel steps and scroll messages, then compares cell
// states, stored bytes and the writes on the link. A press sends a write, the simulated console
// echoes it into the store, and the echo lights the cell, so results are awaited with ServeUntil
// before they are read. A link check takes SentCount first and passes it to WritesSince
// afterwards, which limits it to the writes in between. Cell ids name a visible row, not a
// channel, so what an id stands for depends on the list's scroll position; the fixture resets
// those positions for each test.
constexpr int kSceneArea = AREA_SCENE;
// Engine setup writes are expected in this area while engine 1 is selected, which RecallSafeTest's
// SetUp arranges.
constexpr int kEngineSetupB = AREA_ENGINE_SETUP + 16;
// Id of the input channel cell in visible row 0; adding n gives row n, so + 4 is input 100 when
// the list starts at 96.
constexpr ui::UINT kInputCh0 = 1538;

TEST(RecallCellIds, EveryCellIdDecodesToItsCellAndNoTwoShareAnId) {
  std::set<ui::UINT> seen;
  for (const RecallCellIdRow& t : kRecallCellIds)
    for (int row = 0; row < t.rows; ++row)
      for (int col = 0; col < t.cols; ++col) {
        // Encoding and decoding must be exact inverses; insert reports false when an earlier cell
        // already took the id.
        const ui::UINT id = RecallCellId(t.kind, row, col);
        EXPECT_TRUE(seen.insert(id).second) << id;
        const RecallCell c = RecallCellOf(id);
        EXPECT_EQ(c.kind, t.kind);
        EXPECT_EQ(c.row, row);
        EXPECT_EQ(c.col, col);
      }
  // Both directions have a fallback: an id that belongs to no cell decodes to RECALL_OTHER, and a
  // row past the end of its kind encodes to 0.
  EXPECT_EQ(RecallCellOf(1856).kind, RECALL_OTHER);
  EXPECT_EQ(RecallCellId(RECALL_GEQ, 12, 0), 0u) << "GEQ has rows 0-11";
}

class SelectiveRecallTest : public RecallPagesTest {
 protected:
  CFSelectiveRecall* OpenPage() { return OpenScenePage<CFSelectiveRecall>(SCENE_PAGE_SELECTIVE_RECALL); }
  // The row counts from the top of the list as scrolled now. The cell must exist, because its
  // state is read without a null check.
  bool Lit(CFSelectiveRecall* page, RecallCellKind kind, int row, int col = 0) {
    return page->Grid().Cell(RecallCellId(kind, row, col))->GetState() == 1;
  }
};

TEST_F(SelectiveRecallTest, ConfirmedRecallParameterModeStartsFromAFullSelection) {
  // Bit 1 of byte 186 starts cleared, which gives the SAFE heading; the confirmed change below
  // sets that bit and clears bit 0.
  SceneBit(186, 1, 0);
  CFSelectiveRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->Head(0).GetText(), "SAFE\nON/OFF");

  // Counted before the press, so neither opening the popup nor cancelling it may write anything.
  size_t before = SentCount();
  Press(page, SR_RECALL_PARAMETER_ID);
  CPMessage* popup = page->Confirmation();
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(popup->Line1().GetText(), "Will change selection mode.");
  EXPECT_STREQ(popup->Line2().GetText(), "Are you sure ?");
  popup->Button1().SetState(0, true);   // CANCEL
  ASSERT_TRUE(ServeUntil([&] { return page->Confirmation() == nullptr; }));
  Serve(30);
  EXPECT_TRUE(WritesSince(before).empty());

  Press(page, SR_RECALL_PARAMETER_ID);
  ASSERT_NE(page->Confirmation(), nullptr);
  // Counted again with the popup already open, so the list below holds only what OK sends.
  before = SentCount();
  page->Confirmation()->Button2().SetState(0, true);   // OK
  ASSERT_TRUE(ServeUntil([&] { return page->Confirmation() == nullptr; }));
  // The comparison covers order as well as content. Channel and DCA bits are filled with ones,
  // while the blocks at 218 and 322 are zeroed; 63 in byte 189 sets its low six bits.
  const std::vector<SentWrite> expected = {
      Bit(kSceneArea, 186, 1, 1),          Bit(kSceneArea, 186, 0, 0),
      Data(kSceneArea, 190, Filled(14, 0xFF)), Data(kSceneArea, 218, Filled(104, 0)),
      Data(kSceneArea, 204, Filled(9, 0xFF)),  Data(kSceneArea, 188, {255}),
      Data(kSceneArea, 189, {63}),             Data(kSceneArea, 322, Filled(38, 0)),
      Data(kSceneArea, 213, {255}),            Data(kSceneArea, 214, {255}),
      Data(kSceneArea, 215, {255}),            Data(kSceneArea, 216, {255}),
  };
  EXPECT_EQ(WritesSince(before), expected);
  // Byte 216 is the last write in the list, so waiting for it covers the longest wait; the lit
  // cell shows that the page has followed the store too.
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(216) == 255 && Lit(page, RECALL_EFF, 3, 1); }));
  Serve(30);
  for (int r = 0; r < RECALL_ROWS; ++r) {
    EXPECT_TRUE(Lit(page, RECALL_INPUT_CH, r)) << r;
    EXPECT_TRUE(Lit(page, RECALL_OUTPUT_CH, r)) << r;
    // The ALL cells are lit although the group bytes from 218 on were just written as zero: no
    // single group chosen shows as ALL.
    EXPECT_TRUE(Lit(page, RECALL_INPUT_GROUP, r, 0)) << "ALL " << r;
  }
  for (int n = 0; n < 12; ++n) EXPECT_TRUE(Lit(page, RECALL_GEQ, n, 1));
  for (int n = 0; n < 6; ++n) EXPECT_TRUE(Lit(page, RECALL_DCA, n, 0));
  EXPECT_TRUE(Lit(page, RECALL_INPUT_CH_ALL, 0));
  EXPECT_TRUE(Lit(page, RECALL_INPUT_GROUP_ALL, 0, 0)) << "ALL's SET ALL";
  // With every EQ bit at zero, the column's CLEAR ALL is the lit one of its pair.
  EXPECT_TRUE(Lit(page, RECALL_INPUT_GROUP_ALL, 1, 2)) << "EQ's CLEAR ALL";
  EXPECT_STREQ(page->Head(0).GetText(), "RECALL\nON/OFF");
  EXPECT_EQ(page->Head(0).GetFont(), FontColourPairTable[PAIR_FONT1_WHITE].font);
  EXPECT_EQ(page->Head(0).BackColour(), 0x000000u);
  EXPECT_STREQ(page->Enable().GetText(), "DISABLE");

  // The lit mode button asks nothing.
  Press(page, SR_RECALL_PARAMETER_ID, 0);
  EXPECT_EQ(page->Confirmation(), nullptr);
}

TEST_F(SelectiveRecallTest, ChannelCellsWriteTheirOwnBitAndLightOnTheEcho) {
  // Clears input 0's bit first, so that the press has something to change and the cell starts
  // dark.
  SceneBit(190, 0, 0);
  CFSelectiveRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Press(page, kInputCh0, 1);
  // Must come before ServeUntil, which delivers the echo that lights the cell.
  EXPECT_FALSE(Lit(page, RECALL_INPUT_CH, 0)) << "not before the echo";
  ASSERT_TRUE(ServeUntil([&] { return Lit(page, RECALL_INPUT_CH, 0); }));

  // The bar counts in pairs of channels: position 48 puts input 96 in row 0. Row 4 is then input
  // 100, the left half of ST IN 3, and row 5 has no cell of its own.
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 48), reinterpret_cast<ui::LPARAM>(&page->Grid().InputBar()));
  ASSERT_EQ(page->Grid().InputFirst(), 96);
  EXPECT_FALSE(page->Grid().Exists(RECALL_INPUT_CH, 5, 0)) << "the right half of ST IN 3";
  EXPECT_STREQ(page->Grid().Cell(kInputCh0 + 4)->GetText(), "STIN 3");
  EXPECT_EQ(page->Grid().Cell(kInputCh0 + 4)->GetClientRect().bottom, 36);
  const size_t before = SentCount();
  Press(page, kInputCh0 + 4, 1);   // ST IN 3: input 100
  // One bit write, input 100's; the simulated console adds the pair's right half to its echo.
  const std::vector<SentWrite> w = WritesSince(before);
  ASSERT_EQ(w.size(), 1u);
  // 100 / 8 = 12 and 100 % 8 = 4, so the write goes to byte 202, bit 4.
  EXPECT_EQ(w[0].address, 190 + 100 / 8);
  ASSERT_FALSE(w[0].data.empty());
  EXPECT_EQ(w[0].data[0], MakeBitWriteCode(1, 0, 100 % 8));
}

// SET ALLs clicked before the echo of the edit before them keep that edit: two input group
// columns, and a DCA cell in the byte the output SET ALL rewrites.
TEST_F(SelectiveRecallTest, QuickSetAllsKeepTheEditsBeforeThem) {
  CFSelectiveRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  const std::vector<uint8_t> none(RG_INPUT_BYTES, 0);
  store->SetSceneStr(218, none.data(), RG_INPUT_BYTES);
  // 218 and 321 are the first and last of the block's 104 bytes; both must read zero before the
  // presses start.
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(218) == 0 && store->GetSceneByte(321) == 0; }));
  // Nothing is served between the two presses, so the second must build on the first one's pending
  // result. Built on the stored zeros, it would drop column 1's bit.
  Press(page, RecallCellId(RECALL_INPUT_GROUP_ALL, 0, 1), 1);
  Press(page, RecallCellId(RECALL_INPUT_GROUP_ALL, 0, 2), 1);
  const int both = 1 << kRecallInputGroupBits[1] | 1 << kRecallInputGroupBits[2];
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneByte(218) == both && store->GetSceneByte(321) == both; }))
      << store->GetSceneByte(218);

  // DCA 9 (byte 189 bit 0), then the output channels' SET ALL, which rewrites byte 189.
  store->SetSceneByte(189, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(189) == 0; }));
  // DCA cells run two to a row, so row 4, column 0 is DCA 9.
  Press(page, RecallCellId(RECALL_DCA, 4, 0), 1);
  Press(page, RecallCellId(RECALL_OUTPUT_CH_ALL, 0, 0), 1);
  // 0x31 is DCA 9's bit 0x01 plus 0x30 from the output SET ALL; a lost DCA edit would leave 0x30.
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneByte(189) == 0x31; })) << store->GetSceneByte(189);
}

class RecallSafeTest : public RecallPagesTest {
 protected:
  // The engine is selected and its echo awaited before the page opens, so the page starts on
  // engine 1. The base SetUp has to run first, since it prepares the store used here.
  void SetUp() override {
    RecallPagesTest::SetUp();
    store->SetConsoleSetupByte(CS_SELECTED_ENGINE, 1, 0);
    ASSERT_TRUE(ServeUntil([&] { return store->GetSelectedEngine() == 1; }));
    page = OpenScenePage<CFRecallSafe>(SCENE_PAGE_RECALL_SAFE);
    ASSERT_NE(page, nullptr);
  }
  CFRecallSafe* page = nullptr;
};

TEST_F(RecallSafeTest, ChannelSetAllAndClearAllWriteEngineBAndTellTheConsole) {
  size_t before = SentCount();
  Press(page, RecallCellId(RECALL_INPUT_CH_ALL, 0, 0));
  std::vector<SentWrite> w = WritesSince(before);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0], Data(kEngineSetupB, 82, Filled(14, 0xFF)));
  // The event follows the data write. Its last byte tells the actions apart: 1 for the input SET
  // ALL, 4 for the output CLEAR ALL below.
  EXPECT_EQ(w[1], Data(AREA_EVENT, 292, {17, 127, 0, 1}));

  before = SentCount();
  Press(page, RecallCellId(RECALL_OUTPUT_CH_ALL, 1, 0));
  w = WritesSince(before);
  ASSERT_EQ(w.size(), 3u);
  EXPECT_EQ(w[0], Data(kEngineSetupB, 96, Filled(9, 0)));
  // The output CLEAR ALL also rewrites byte 81, outside the nine bytes from 96; only the address
  // is checked here.
  EXPECT_EQ(w[1].address, 81);
  EXPECT_EQ(w[2], Data(AREA_EVENT, 292, {17, 127, 0, 4}));

  before = SentCount();
  Press(page, RecallCellId(RECALL_UNIT_ALL, 0, 0));
  // The unit SET ALL is one write of 40 bytes, with no event after it.
  EXPECT_EQ(WritesSince(before), (std::vector<SentWrite>{Data(kEngineSetupB, 626, Filled(40, 0xFF))}));
}

TEST_F(RecallSafeTest, PageButtonsSitOnTheirInclusiveRectangles) {
  // Rows: control id and its inclusive rectangle on the page.
  const std::pair<ui::UINT, ui::Rect> buttons[] = {
      {RS_CH_ID, {87, 8, 148, 29}},      {RS_CH_UNIT_ID, {149, 8, 210, 29}}, {1851, {688, 367, 777, 386}},
      {1852, {309, 402, 385, 415}},      {1853, {309, 418, 385, 431}},
  };
  for (const auto& [id, rect] : buttons) {
    ui::Window* b = id == RS_CH_ID ? &page->KeyMode(false) : id == RS_CH_UNIT_ID ? &page->KeyMode(true) : page->Grid().Cell(id);
    ASSERT_NE(b, nullptr) << id;
    // Right and bottom edges belong to the button: {87, 8, 148, 29} is 62 by 22 pixels, and its
    // neighbour starts at 149 without overlap.
    EXPECT_EQ(b->GetWindowRect(), InclusiveWindowRect(rect)) << id;
  }
}

TEST_F(RecallSafeTest, MatrixAllCellClearsOnlyItsNibbleAndTheLitChButtonWritesNothing) {
  // Set directly in engine 1's image, with both nibbles non-zero so that a write touching the
  // wrong one shows.
  store->m_abyEngineSetup[1][615] = 0x5A;
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(ui::SB_THUMBPOSITION, 25), reinterpret_cast<ui::LPARAM>(&page->Grid().OutputBar()));
  ASSERT_EQ(page->Grid().OutputFirst(), 50);   // row 0 is MATRIX 3
  Press(page, RecallCellId(RECALL_OUTPUT_GROUP, 0, 0), 0);
  // 0x5A becomes 0x50: the low nibble is cleared and the high one keeps its 5.
  ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupByte(615, 1) == 0x50; }));

  ASSERT_EQ(page->KeyMode(false).GetState(), 1) << "CH is the mode";
  const size_t before = SentCount();
  Press(page, RS_CH_ID, 0);
  EXPECT_TRUE(WritesSince(before).empty());
}

TEST_F(RecallSafeTest, UnitCellFollowsThePatchOfItsChannel) {
  store->SetUnitByte(UNIT_TYPES_AT, 0);   // an input unit of type 0 in slot 0
  ASSERT_TRUE(ServeUntil([&] { return GetInputUnitType(0) == 0; }));
  // Starts from an unpatched channel, 0xFFFF, and waits for the echo; the cell must then show
  // dashes, disabled and unlit.
  ASSERT_TRUE(WriteEchoed(
      PATCH_INPUT_SOURCES, [&] { store->SetPatchWord(PATCH_INPUT_SOURCES, 0xFFFF); },
      [&] { return store->GetPatchWord(PATCH_INPUT_SOURCES) == 0xFFFF; }));
  CCButton* unit = page->Grid().Cell(RecallCellId(RECALL_UNIT, 0, 0));
  EXPECT_STREQ(unit->GetText(), "----");
  EXPECT_FALSE(unit->IsEnabled());
  EXPECT_EQ(unit->GetState(), 0);

  store->SetPatchWord(PATCH_INPUT_SOURCES, 3);
  ASSERT_TRUE(ServeUntil([&] { return unit->IsEnabled(); }));
  char name[DISPLAY_NAME_SIZE];
  int unassigned = 0;
  store->GetInputPortName(3, name, &unassigned);
  // The cell shows at most the first ten characters of the port's name.
  EXPECT_EQ(unit->GetText(), std::string(name).substr(0, 10));
}

// Rows: input or output list, its first row, the focused cell, Shift, the key or wheel, and
// where the cursor and the list end.
struct RecallMove {
  const char* what;
  bool input;
  int first;
  RecallCell from;
  int key;   // KEY_UP .. KEY_LEFT, or 10 + steps for the wheel
  bool shift;
  int endFirst;
  RecallCell to;
};
// One wheel step down, 10 + (-1) = 9. It is also the lowest wheel code in the table, so the loop
// takes values from 9 up as wheel moves and smaller ones as keys.
constexpr int kWheelDown = 10 - 1;

TEST_F(SelectiveRecallTest, CursorRulesScrollTheListsUnderTheCursor) {
  CFSelectiveRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The channel under the cursor is first row plus cell row. Shift+wheel moves 16 channels: 72 + 7
  // = 79 ends at 80 + 15 = 95, and 72 + 8 = 80 ends at 82 + 14 = 96, which is ST IN 1.
  const RecallMove moves[] = {
      {"ST IN 1 row scrolls", true, 82, {RECALL_INPUT_CH, 14, 0}, KEY_DOWN, false, 84, {RECALL_INPUT_CH, 14, 0}},
      {"MIX 48 TO MTRX onto MATRIX 1", false, 32, {RECALL_OUTPUT_GROUP, 15, 4}, KEY_DOWN, false, 34, {RECALL_OUTPUT_GROUP, 14, 3}},
      {"Shift+wheel on CH 80", true, 72, {RECALL_INPUT_CH, 7, 0}, kWheelDown, true, 80, {RECALL_INPUT_CH, 15, 0}},
      {"Shift+wheel on CH 81", true, 72, {RECALL_INPUT_CH, 8, 0}, kWheelDown, true, 82, {RECALL_INPUT_CH, 14, 0}},
      {"ATT CLEAR ALL to ALL SET ALL", true, 0, {RECALL_INPUT_GROUP_ALL, 1, 1}, KEY_LEFT, false, 0, {RECALL_INPUT_GROUP_ALL, 0, 0}},
      {"ALL SET ALL has no CLEAR ALL", true, 0, {RECALL_INPUT_GROUP_ALL, 0, 0}, KEY_DOWN, false, 0, {RECALL_INPUT_GROUP_ALL, 0, 0}},
      {"last ST IN row to SET ALL", true, 96, {RECALL_INPUT_CH, 14, 0}, KEY_DOWN, false, 96, {RECALL_INPUT_CH_ALL, 0, 0}},
      {"FADER of a MATRIX row to the nearest TO MTRX", false, 46, {RECALL_OUTPUT_GROUP, 3, 3}, KEY_RIGHT, false, 46, {RECALL_OUTPUT_GROUP, 1, 4}},
  };
  CRecallGrid& grid = page->Grid();
  for (const RecallMove& m : moves) {
    // Scroll first, then focus: the focused id is a visible row and would mean another channel
    // after scrolling. Setting both each time keeps the rows independent of each other.
    if (m.input) grid.ShowInputList(m.first);
    else grid.ShowOutputList(m.first);
    Focus(RecallCellId(m.from.kind, m.from.row, m.from.col));
    if (m.key >= kWheelDown) page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(m.key - 10), m.shift ? 1 : 0);
    else Key(page, static_cast<ui::WPARAM>(m.key), m.shift);
    // Both values are needed, since the same focused id stands for different channels at different
    // scroll positions.
    EXPECT_EQ(m.input ? grid.InputFirst() : grid.OutputFirst(), m.endFirst) << m.what;
    EXPECT_EQ(Focused(), RecallCellId(m.to.kind, m.to.row, m.to.col)) << m.what;
  }
}

TEST_F(SelectiveRecallTest, SelectedChannelElsewhereBringsItsRowUnderTheCursor) {
  CFSelectiveRecall* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Focus(kInputCh0);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 97, 0);   // ST IN 1 right
  const int first = page->Grid().InputFirst();
  // Channel 97 has no cell of its own, so the cursor goes to 96, the left half. The row is worked
  // out from the list's actual start, leaving the scroll position open.
  EXPECT_EQ(Focused(), RecallCellId(RECALL_INPUT_CH, 96 - first, 0));

  Focus(RecallCellId(RECALL_OUTPUT_GROUP, 0, 4));
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 52, 0);   // MATRIX 5
  const int row = 52 - page->Grid().OutputFirst();
  // The cursor started in column 4 and ends in column 3, the same shift as moving down from MIX 48
  // onto MATRIX 1.
  EXPECT_EQ(Focused(), RecallCellId(RECALL_OUTPUT_GROUP, row, 3));
}

}  // namespace
