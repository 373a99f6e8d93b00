// The WORD CLOCK page on the program's composition offline, with the simulation answering.
#include <algorithm>

#include "controls/base/popup_stack.h"
#include "data/io/patch_lock.h"
#include "data/maps/setup_addresses.h"
#include "data/io/unit_model.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

constexpr int kLevel = 52, kMaster = 53, kEngineChoice = 54, kConsoleChoice = 56, kUnitFieldsA = 92;

class WordClockTest : public SystemPageTest {
 protected:
  CFWordClock* OpenWordClock(int system, int level) {
    CommonByte(CM_SYSTEM, system);
    CommonByte(kLevel, level);
    Open(FUNCTION_SYSTEM, SYSTEM_TAB_WORD_CLOCK);
    CFWordClock* page = CurrentPage<CFWordClock>();
    if (page) Refresh(*page);
    return page;
  }
  static bool Shown(CFWordClock& page, int row) { return page.Cell(row).IsWindowVisible(); }
  static std::vector<int> ShownRows(CFWordClock& page) {
    std::vector<int> rows;
    for (int c = 0; c < WORD_CLOCK_CELLS; ++c)
      if (Shown(page, c)) rows.push_back(c);
    return rows;
  }
  // Clicks a cell as the button reports it: the state it asks for.
  void Click(CFWordClock& page, ui::UINT id, int state = 1) {
    page.SendMessage(WMU_CONTROL_CLICKED, id, state);
    Serve(30);
  }
  // Ends the page's confirmation with OK (1) or CANCEL (0), the echo served.
  void Answer(CFWordClock& page, bool ok) {
    ASSERT_NE(page.Confirmation(), nullptr);
    (ok ? page.Confirmation()->Button2() : page.Confirmation()->Button1()).SetState(0, true);
    Serve(60);
  }
  void LockWordClock(bool on) {
    CommonByte(PARAMETER_LOCK_WORD, on ? LOCK_ON >> 8 : 0);
    CommonByte(PARAMETER_LOCK_WORD + 1, on ? LOCK_WORD_CLOCK : 0);
  }
};

TEST_F(WordClockTest, TheOperationModeAndTheLevelDecideWhichCellsAndLabelsShow) {
  for (int unit = 0; unit < 16; ++unit) UnitByte(4 + unit, unit < 10 ? 0 : 3);
  CFWordClock* page = OpenWordClock(0x00, 1);
  ASSERT_NE(page, nullptr);
  // One engine, one console: engine A, console 1, engine A's slot and units only.
  for (int c = 0; c < WORD_CLOCK_CELLS; ++c) {
    const bool engineB = (c >= 4 && c < 8) || (c >= 12 && c < 16) || c == 30 || c == 31 || (c >= 52 && c < 72) || c >= 84;
    const bool console2 = (c >= 20 && c < 24) || c == 26 || c == 27;
    const bool engineInputs = c >= 28 && c < 32;   // engine A is the master
    EXPECT_EQ(Shown(*page, c), !engineB && !console2 && !engineInputs) << c;
  }
  SaveImage(*page, "word_clock_mode0.png");
  CommonByte(CM_SYSTEM, 0x03);
  CommonByte(kMaster, 2);
  for (int c = 0; c < WORD_CLOCK_CELLS; ++c) EXPECT_EQ(Shown(*page, c), c != 24 && c != 25) << c;   // console 1 is master
  SaveImage(*page, "word_clock_mode3.png");

  CommonByte(kMaster, 0);
  CommonByte(kLevel, 0);
  std::vector<int> expected(8);
  for (int c = 0; c < 8; ++c) expected[static_cast<size_t>(c)] = c;
  EXPECT_EQ(ShownRows(*page), expected);
  EXPECT_TRUE(page->MasterLabel().IsWindowVisible());
  EXPECT_TRUE(page->MasterEngineLabel().IsWindowVisible());
  EXPECT_FALSE(page->SlotLabel().IsWindowVisible());
  EXPECT_FALSE(page->MasterConsoleLabel().IsWindowVisible());
  EXPECT_FALSE(page->InputSelectLabel().IsWindowVisible());
  EXPECT_FALSE(page->InputUnitsLabel().IsWindowVisible());
}

// In mirror mode a unit counts as excluded by the selected engine's line flag, whichever
// engine's cells show it.
TEST_F(WordClockTest, MirrorModeJudgesExcludedUnitsOnTheSelectedEngine) {
  constexpr int kRawRq3 = 1;   // engine A's line flags it as not its own, engine B's does not
  constexpr int kUnit1A = 32, kUnit1B = 52;
  for (auto& status : store->m_abyEngineStatus) status[STATUS_SLOT_STATE] = kRawRq3;
  CFWordClock* page = OpenWordClock(0x03, 1);
  ASSERT_NE(page, nullptr);
  CommonByte(kMaster, 2);
  struct Case {
    int selected;
    bool shown;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    store->m_abyConsoleSetup[0][CS_SELECTED_ENGINE] = static_cast<uint8_t>(c.selected);
    Refresh(*page);
    EXPECT_EQ(Shown(*page, kUnit1A), c.shown) << "engine " << c.selected;
    EXPECT_EQ(Shown(*page, kUnit1B), c.shown) << "engine " << c.selected;
  }
  for (auto& status : store->m_abyEngineStatus) status[STATUS_SLOT_STATE] = 0;
}

// On console 2 the page is read-only: a unit type change shows the unit's cells again but
// leaves them as disabled as the rest.
TEST_F(WordClockTest, AUnitTypeChangeKeepsTheSecondConsolesCellsDisabled) {
  constexpr int kUnit3A = 32 + 2 * 2;
  UnitByte(UNIT_TYPES_AT + 2, UNIT_RQ3);
  CFWordClock* page = OpenWordClock(0x03, 1);
  ASSERT_NE(page, nullptr);
  const int offline = store->m_bOffline;
  store->m_bOffline = 0;
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  Refresh(*page);
  ASSERT_TRUE(Shown(*page, kUnit3A));
  EXPECT_FALSE(page->Cell(kUnit3A).IsEnabled());
  store->m_abyUnit[UNIT_TYPES_AT + 2] = UNIT_RQ3 + 1;
  page->SendMessage(WMU_AREA_UNIT, UNIT_TYPES_AT + 2, 1);
  EXPECT_TRUE(Shown(*page, kUnit3A));
  EXPECT_FALSE(page->Cell(kUnit3A).IsEnabled());
  EXPECT_FALSE(page->Cell(kUnit3A + 1).IsEnabled());
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
  store->m_bOffline = offline;
}

TEST_F(WordClockTest, MasterChangesAreConfirmedAndTheSrcOfTwoTrackInThreeGoesOff) {
  CFWordClock* page = OpenWordClock(0x00, 1);
  ASSERT_NE(page, nullptr);
  CommonByte(kMaster, 0);
  CommonByte(kEngineChoice, 0);
  store->SetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, 0, 1, 0);
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, 0, 0) == 1; }));

  Click(*page, 1827);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_EQ(Text(page->Confirmation()->Line1()), " Selecting 2TR IN 3 will turn off SRC.");
  EXPECT_EQ(Text(page->Confirmation()->Line2()), "Are you sure ?");
  Answer(*page, true);
  EXPECT_EQ(page->Confirmation(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(kMaster) == 2; }));
  EXPECT_EQ(store->GetCommonSetupByte(kConsoleChoice), 8);
  EXPECT_EQ(store->GetConsoleSetupBit(CS_DIGITAL_TWO_TRACK_IN, 0, 0), 0);
  EXPECT_TRUE(ServeUntil([&] {
    return std::any_of(view.messages.begin(), view.messages.end(), [](const auto& m) { return m.first == 29; });
  }));
  Serve(50);
  EXPECT_EQ(page->Cell(19).GetState(), 1);   // "2TR IN 3" of console 1 lit after the echo

  // The current master opens nothing; another one asks to change the master.
  Click(*page, 1827);
  EXPECT_EQ(page->Confirmation(), nullptr);
  Click(*page, 1539);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_EQ(Text(page->Confirmation()->Line1()), "Will change word clock master.");
  Answer(*page, true);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(kMaster) == 0; }));
  EXPECT_EQ(store->GetCommonSetupByte(kEngineChoice), 1);
  EXPECT_EQ(page->Cell(1).GetState(), 1);

  // BASIC from ADVANCED sets every input back to AUTO once confirmed.
  Click(*page, WORD_CLOCK_BASIC_ID);
  ASSERT_NE(page->Confirmation(), nullptr);
  EXPECT_EQ(Text(page->Confirmation()->Line1()), "Will initialize word clock setup.");
  Answer(*page, true);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(kLevel) == 0; }));
  EXPECT_EQ(store->GetCommonSetupByte(kUnitFieldsA), 0x55);
}

TEST_F(WordClockTest, TheParameterLockRefusesInputsAndConfirmedMasterChanges) {
  CFWordClock* page = OpenWordClock(0x00, 0);
  ASSERT_NE(page, nullptr);
  CommonByte(kMaster, 0);
  CommonByte(kEngineChoice, 0);
  CommonByte(94, 0);
  LockWordClock(true);
  view.messages.clear();
  Click(*page, WORD_CLOCK_ADVANCED_ID);
  Click(*page, 2569);
  Click(*page, 1539);
  Answer(*page, true);
  Serve(100);
  EXPECT_EQ(store->GetCommonSetupByte(kLevel), 0);
  EXPECT_EQ(store->GetCommonSetupByte(94), 0);
  EXPECT_EQ(store->GetCommonSetupByte(kEngineChoice), 0);
  EXPECT_EQ(std::count_if(view.messages.begin(), view.messages.end(), [](const auto& m) { return m.first == 59; }), 3);
  LockWordClock(false);
}

TEST_F(WordClockTest, UnitInputsEditTheirTwoBitFieldOnly) {
  CFWordClock* page = OpenWordClock(0x00, 1);
  ASSERT_NE(page, nullptr);
  // Input unit 10 of engine A: byte 94 bits 2-3, between two other fields.
  CommonByte(94, 0x3B);   // fields 3, 2, 3, 0
  Click(*page, 2601, 0);  // W.CLOCK IN off: only bit 1 of the field goes
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(94) == 0x33; }));
  CommonByte(94, 0x3B);
  Click(*page, 2569, 1);  // AUTO on over W.CLOCK IN
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(94) == 0x37; }));
}

TEST_F(WordClockTest, FsTextAndLampsOfTheMaster) {
  CFWordClock* page = OpenWordClock(0x00, 1);
  ASSERT_NE(page, nullptr);
  for (const auto& [fs, text] : {std::pair{3, "48k"}, std::pair{2, "44.1k"}, std::pair{5, ""}}) {
    store->m_abyEngineStatus[0][68] = static_cast<uint8_t>(fs);
    page->SendMessage(WMU_AREA_ENGINE_STATUS, 68, 1);
    EXPECT_EQ(Text(page->FsText()), text) << fs;
  }
  CommonByte(kMaster, 0);
  CommonByte(kEngineChoice, 0);
  page->SendMessage(WMU_AREA_CONSOLE_STATUS_1, 0, 1);
  const uint32_t lamp = WordClockCellTable[0].status & WORD_CLOCK_LAMP_MASK;
  ASSERT_LT(lamp, 5u) << "the master shows a lamp";
  EXPECT_EQ(WordClockCellTable[1].status & WORD_CLOCK_LAMP_MASK, static_cast<uint32_t>(CLOCK_LAMP_NONE));
  page->Invalidate(true);
  const ui::Bitmap shot = page->Grab();
  const ui::Bitmap expected = ui::Bitmap::FromResource(std::array{207, 211, 536, 730, 537}[lamp]);
  const WordClockCell& cell = WordClockCellTable[0];
  EXPECT_EQ(shot.GetPixel(cell.left - 16 + 6, cell.top + 2 + 6), expected.GetPixel(6, 6));
  // The separator: grey at y 137, white under it; the legend at (499, 2).
  EXPECT_EQ(shot.GetPixel(100, 137), 0x808080u);
  EXPECT_EQ(shot.GetPixel(100, 138), 0xFFFFFFu);
  EXPECT_EQ(shot.GetPixel(499 + 10, 2 + 10), ui::Bitmap::FromResource(550).GetPixel(10, 10));
}

// The lamp of W.CLOCK IN lies partly under INT 48k, whose corner shows it: lit or out, the
// corner shows the lamp as it is now, not as it was when the cell last painted.
TEST_F(WordClockTest, ACellOverALampShowsTheLampAsItIsNow) {
  CFWordClock* page = OpenWordClock(0x00, 1);
  ASSERT_NE(page, nullptr);
  constexpr int kIntCell = 0, kClockInCell = 2, kClockInChoice = 2, kIntChoice = 0;
  const ui::Rect cell = page->Cell(kIntCell).GetWindowRect();
  const ui::Point corner{cell.right - 1, cell.bottom - 1};
  CommonByte(kMaster, 0);
  for (int choice : {kClockInChoice, kIntChoice}) {
    CommonByte(kEngineChoice, choice);
    page->SendMessage(WMU_AREA_CONSOLE_STATUS_1, 0, 1);
    const bool lit = (WordClockCellTable[kClockInCell].status & WORD_CLOCK_LAMP_MASK) < 5;
    EXPECT_EQ(lit, choice == kClockInChoice);
    const ui::Bitmap shot = page->Grab();
    EXPECT_EQ(shot.GetPixel(corner.x, corner.y), page->Surface().GetPixel(corner.x, corner.y)) << "choice " << choice;
  }
}

TEST_F(WordClockTest, AsConsoleTwoTheLevelButtonsShowAdvancedAndNothingIsWritten) {
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  CFWordClock* page = OpenWordClock(0x03, 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->LevelButton(1).GetState(), 1);
  EXPECT_FALSE(page->LevelButton(0).IsEnabled());
  EXPECT_FALSE(page->LevelButton(1).IsEnabled());
  const int inputs = store->GetCommonSetupByte(91);
  Click(*page, 2306, 1);
  Serve(100);
  EXPECT_EQ(store->GetCommonSetupByte(91), inputs);
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
}

TEST_F(WordClockTest, ArrowKeysWalkTheBlockMap) {
  CFWordClock* page = OpenWordClock(0x00, 1);
  ASSERT_NE(page, nullptr);
  for (int unit = 0; unit < 16; ++unit) UnitByte(4 + unit, unit < 10 ? 0 : 3);
  CommonByte(kMaster, 2);
  struct Case {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  const Case cases[] = {
      {WORD_CLOCK_ADVANCED_ID, KEY_DOWN, 1824},   // acts as Right
      {2564, KEY_DOWN, 2564},                     // engine B's units hidden: stays
      {2322, KEY_RIGHT, 2564},                    // the last visible of input units 5 ... 1 of engine A
      {1540, KEY_RIGHT, 1792},
      {2560, KEY_UP, 1793},
  };
  for (const Case& c : cases) {
    FocusOn(c.from);
    page->SendMessage(WMU_KEY, c.key, 0);
    EXPECT_EQ(Focused(), c.to) << c.from << " key " << c.key;
  }
  // No input unit of engine A shown and console 1 the master: Left from an output unit's
  // AUTO lands on "2TR IN 3"; Right from the engine's W.CLOCK IN on "CH 3/4".
  CommonByte(kMaster, 0);
  for (int unit = 0; unit < 10; ++unit) UnitByte(4 + unit, 255);
  CommonByte(kMaster, 2);
  FocusOn(2816);
  page->SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(Focused(), 1827u);
  FocusOn(2322);
  page->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(Focused(), 1793u);
}

}  // namespace
