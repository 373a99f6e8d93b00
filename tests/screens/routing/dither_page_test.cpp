// The DITHER page: the unit buttons by detected and configured type, the grid laid out by the
// unit's card slots, the checked writes of its buttons under the parameter lock, and the key
// moves.
#include <vector>

#include "data/io/card_settings.h"
#include "data/io/patch_lock.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

constexpr int kUnit3 = 2;

class DitherPageTest : public SystemPageTest {
 protected:
  CFDither* OpenPage() {
    Open(FUNCTION_SYSTEM, SYSTEM_TAB_DITHER);
    return CurrentPage<CFDither>();
  }
  void SetType(int n, int type) {
    if (GetOutputUnitType(n) == type) return;   // an unchanged output unit is not sent
    const size_t from = view.areaNotices.size();
    SetOutputUnitType(n, type);
    ASSERT_TRUE(UnitEchoed(from, UNIT_OUTPUT_TYPE_BYTE + n));
  }
  void SelectUnit(CFDither& page, int n) {
    page.UnitButton(n).SetState(1, true);
    Serve(10);
  }
  static int Cell(int unit, int pair) { return UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * unit + pair; }
};

TEST_F(DitherPageTest, AnRxz3HalfShowsOneSlotPerRowAndAnRw3TwoAgain) {
  SetType(kUnit3, UNIT_RXZ3_OUT_HIGH);
  SetType(0, UNIT_RW3);
  CFDither* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Text(page->UnitButton(kUnit3)), "RXZ3 [5-8]");
  EXPECT_EQ(Text(page->UnitButton(0)), "RW3");
  EXPECT_EQ(Text(page->UnitButton(1)), "Blank");
  SelectUnit(*page, kUnit3);
  const char* const pairs[] = {"CH 1/2", "CH 3/4", "CH 5/6", "CH 7/8"};
  for (int r = 0; r < DITHER_ROWS; ++r) {
    EXPECT_EQ(Text(page->SlotCaption(2 * r)), "S L O T " + std::to_string(r + 5));
    EXPECT_EQ(page->SlotCaption(2 * r).GetClientRect().Width(), 437);
    EXPECT_FALSE(page->SlotCaption(2 * r + 1).IsWindowVisible());
    for (int c = 0; c < DITHER_COLUMNS; ++c) EXPECT_EQ(Text(page->PairCaption(r, c)), pairs[c]) << r << c;
  }
  SaveImage(*page, "dither_rxz3.png");
  SelectUnit(*page, 0);
  for (int s = 0; s < DITHER_SLOTS; ++s) {
    EXPECT_EQ(Text(page->SlotCaption(s)), "S L O T " + std::to_string(s + 1));
    EXPECT_TRUE(page->SlotCaption(s).IsWindowVisible());
    EXPECT_EQ(page->SlotCaption(s).GetClientRect().Width(), 213);
  }
  for (int c = 0; c < DITHER_COLUMNS; ++c) EXPECT_EQ(Text(page->PairCaption(3, c)), pairs[c % 2]);
}

TEST_F(DitherPageTest, ACellShowsItsByteAndItsButtonsWriteIt) {
  UnitByte(Cell(kUnit3, 5), 0x83);
  UnitByte(Cell(kUnit3, 6), 0x09);   // a word length past 24 bits lights nothing
  UnitByte(Cell(kUnit3, 11), 0x80);
  CFDither* page = OpenPage();
  ASSERT_NE(page, nullptr);
  SelectUnit(*page, kUnit3);
  EXPECT_EQ(Text(page->OnButton(1, 1)), "ON");
  for (int k = 0; k < DITHER_LENGTHS; ++k) {
    EXPECT_EQ(page->LengthButton(1, 1, k).GetState(), k == 3 ? 1 : 0) << k;
    EXPECT_EQ(page->LengthButton(1, 2, k).GetState(), 0) << k;
  }
  // "24" of cell (2, 3) keeps the dither bit.
  page->LengthButton(2, 3, 8).SetState(1, true);
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(Cell(kUnit3, 11)) == 0x88; }));
  // ON of cell (0, 0), shown when the echo comes back.
  page->OnButton(0, 0).SetState(1, true);
  ASSERT_TRUE(ServeUntil([&] { return Text(page->OnButton(0, 0)) == "ON"; }));
  EXPECT_EQ(store->GetUnitByte(Cell(kUnit3, 0)) & DITHER_ON, DITHER_ON);

  // Ids past the grid's columns and word lengths write nothing.
  std::vector<int> before;
  for (int p = 0; p < UNIT_DITHER_SIZE; ++p) before.push_back(store->GetUnitByte(Cell(kUnit3, p)));
  for (ui::UINT id : {DITHER_ON_ID + 4u, DITHER_ON_ID + 19u, DITHER_LENGTH_ID + 9u, DITHER_LENGTH_ID + 59u, DITHER_LENGTH_ID + 40u}) {
    page->SendMessage(WMU_CONTROL_CLICKED, id, 1);
  }
  Serve(100);
  for (int p = 0; p < UNIT_DITHER_SIZE; ++p) EXPECT_EQ(store->GetUnitByte(Cell(kUnit3, p)), before[static_cast<size_t>(p)]) << p;
}

TEST_F(DitherPageTest, LockedDitherParametersWriteNothingAndSaySo) {
  UnitByte(Cell(0, 0), 0x80);
  CommonByte(PARAMETER_LOCK_WORD, LOCK_ON >> 8);
  CommonByte(PARAMETER_LOCK_WORD + 1, LOCK_DITHER);
  CFDither* page = OpenPage();
  ASSERT_NE(page, nullptr);
  view.messages.clear();
  page->LengthButton(0, 0, 8).SetState(1, true);
  Serve(100);
  EXPECT_EQ(store->GetUnitByte(Cell(0, 0)), 0x80);
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back().first, PARAMETER_LOCKED_MESSAGE);
  CommonByte(PARAMETER_LOCK_WORD, 0);
}

TEST_F(DitherPageTest, AnInputUnitInAnOutputSlotReadsIllegal) {
  CFDither* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Online, engine A detects an input half in the slot of output unit 3.
  store->m_bOffline = 0;
  store->m_abyEngineStatus[0][STATUS_SLOT_STATE + INPUT_UNIT_SLOTS + kUnit3] = UNIT_RXZ3_IN_LOW;
  EXPECT_EQ(DitherUnitType(kUnit3), UNIT_TYPE_UNKNOWN);
  page->RefreshUnitButtons();
  EXPECT_EQ(Text(page->UnitButton(kUnit3)), "Illegal");
  store->m_abyEngineStatus[0][STATUS_SLOT_STATE + INPUT_UNIT_SLOTS + kUnit3] = UNIT_TYPE_NONE;
  store->m_bOffline = 1;
}

TEST_F(DitherPageTest, KeyMoves) {
  CFDither* page = OpenPage();
  ASSERT_NE(page, nullptr);
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    bool shift;
    ui::UINT to;   // the focus stays at `from` when it is the same
  };
  const ui::UINT U1 = DITHER_UNIT_ID;
  const Move moves[] = {
      {U1 + 2, KEY_RIGHT, false, DITHER_LENGTH_ID + 8},           // U3 to "24" of (0, 0)
      {DITHER_LENGTH_ID + 100, KEY_LEFT, false, U1 + 5},          // "16" of (2, 0) to U6
      {DITHER_LENGTH_ID + 8, KEY_LEFT, false, U1 + 2},            // "24" of (0, 0) to U3
      {DITHER_LENGTH_ID + 3, KEY_RIGHT, false, DITHER_LENGTH_ID + 10},   // "19" to "16" of the next cell
      {DITHER_LENGTH_ID + 5, KEY_DOWN, false, DITHER_ON_ID},      // second line to ON/OFF
      {DITHER_ON_ID + 10, KEY_UP, true, DITHER_ON_ID},            // with Shift a row up
      {DITHER_ON_ID, KEY_LEFT, false, U1 + 3},                    // row 0 to U4
      {DITHER_ON_ID + 33, KEY_RIGHT, false, DITHER_ON_ID + 33},   // nothing right of the last column
  };
  for (const Move& m : moves) {
    FocusOn(m.from);
    Key(m.key, m.shift);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
}

}  // namespace
