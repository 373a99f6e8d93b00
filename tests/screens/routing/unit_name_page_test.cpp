// The UNIT NAME page offline: the card list by unit and card type, the name writes and their
// echo, the sample names, AUTO NUMBERING, the way to a unit's own page, the key moves and the
// typed keys.
#include <cstring>
#include <string>
#include <vector>

#include "controls/base/message_popup.h"
#include "data/io/card_models.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "screens/routing/system/unit_name_layout.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

// Drives the UNIT NAME page by sending it the messages its controls would send, then checks both
// the cells it shows and the names in the store. Most tests first fit units into slots with the
// fixture's setup method, which returns once the last write has been echoed, and only then open
// the page. Names written to units return through an echo, so those checks wait for a condition,
// while checks that nothing changed serve for a fixed time. Slots count the input units first and
// the output units after them. Scroll positions and the sample group live in a memory outside the
// page, which tests read and also set directly.
constexpr uint8_t kNoCards[CARD_SLOTS_PER_UNIT] = {255, 255, 255, 255, 255, 255, 255, 255};

class UnitNamePageTest : public SystemPageTest {
 protected:
  // Empties every unit slot, so a test sees only the units it fits itself; the key test relies on
  // this for its empty card list.
  void SetUp() override {
    SystemPageTest::SetUp();
    // Taken before the first write, so the wait at the end considers only notices that come after
    // this point.
    const size_t from = view.areaNotices.size();
    // An output unit's type goes out only when it changes, an input unit's always: the inputs'
    // last echo comes after every other.
    for (int n = 0; n < OUTPUT_UNIT_SLOTS; ++n) SetOutputUnitType(n, UNIT_TYPE_NONE);
    for (int n = 0; n < INPUT_UNIT_SLOTS; ++n) SetInputUnitType(n, UNIT_TYPE_NONE);
    // Waits for the type byte of the last input unit, which is the last write of the loops above.
    ASSERT_TRUE(UnitEchoed(from, UNIT_TYPES_AT + INPUT_UNIT_SLOTS - 1, 1));
  }
  // Input unit n of `type` with the cards given from card slot `first` on.
  void Unit(int slot, int type, std::vector<int> cards, int first = 0) {
    // Marks the place in the notice log before any write of this call, so an echo from an earlier
    // call cannot end the wait too soon.
    const size_t from = view.areaNotices.size();
    // Slots from INPUT_UNIT_SLOTS on are output units: slot INPUT_UNIT_SLOTS + 1 is output unit 1.
    if (slot < INPUT_UNIT_SLOTS)
      SetInputUnitType(slot, type);
    else
      SetOutputUnitType(slot - INPUT_UNIT_SLOTS, type);
    // Clears all card slots first. Tests call this repeatedly for one slot, and cards of the
    // former call would otherwise stay beside the new ones.
    SetUnitSlotCards(slot, kNoCards);
    for (size_t i = 0; i < cards.size(); ++i) {
      // The position in the list is shifted by `first`: one card with first = 4 goes to card index
      // 4, which the page shows as slot "5".
      const int c = first + static_cast<int>(i);
      if (slot < INPUT_UNIT_SLOTS)
        SetInputUnitCardType(slot, c, cards[i]);
      else
        SetOutputUnitCardType(slot - INPUT_UNIT_SLOTS, c, cards[i]);
    }
    // Card bytes lie unit after unit, so slot 2 starts two full units after UNIT_CARDS_AT.
    const int cardsAt = UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * slot;
    // The wait must match the last write made. Without cards that is the clearing of the whole
    // range; with cards it is the single byte of the last card, for example cardsAt + 4 for one
    // card at first = 4.
    if (cards.empty())
      ASSERT_TRUE(UnitEchoed(from, cardsAt, CARD_SLOTS_PER_UNIT));
    else
      ASSERT_TRUE(UnitEchoed(from, cardsAt + first + static_cast<int>(cards.size()) - 1, 1));
  }
  // Callers check the result for null before use, because a failed page change should end the test
  // there and not crash it.
  CFUnitName* OpenPage() {
    Open(FUNCTION_SYSTEM, SYSTEM_TAB_UNIT_NAME);
    return CurrentPage<CFUnitName>();
  }
  void Select(CFUnitName& page, int slot) {
    // Sends the notification of a unit button straight to the page, so what is tested is the
    // page's reaction and not the mouse handling.
    page.SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_UNIT_FIRST_ID + static_cast<ui::UINT>(slot), 1);
    Serve(10);
  }
  std::string UnitStr(int address, int n) {
    // Names have a fixed length and keep their padding blanks, so callers compare with full-width
    // texts such as "SNR " or "   1".
    std::string s(static_cast<size_t>(n), '\0');
    store->GetUnitStr(address, s.data(), n);
    return s;
  }
  static std::vector<std::string> Column(const CFUnitName& page, int which) {
    std::vector<std::string> texts;
    // Stops at the last visible row even when the list holds more entries, since only
    // UNIT_NAME_ROWS rows exist to read.
    for (int r = 0; r < page.EntryCount() && r < UNIT_NAME_ROWS; ++r) {
      const UnitCardRow& row = page.CardRow(r);
      // Column 0 is the card slot, 1 the channel and any other value the name.
      texts.push_back(Text(which == 0 ? row.slot : which == 1 ? row.channel : row.name));
    }
    return texts;
  }
};

TEST_F(UnitNamePageTest, TheCardListFollowsTheUnitAndItsCards) {
  struct Case {
    int type;
    std::vector<int> cards;
    int first;
    std::vector<std::string> slots, channels;
  };
  // Each case lists the slot and channel texts expected row by row. Two four-port cards give eight
  // rows, the channel starting again at 1 for the second card, while the single card in index 4
  // gives eight rows that all say slot "5".
  const std::vector<Case> cases = {
      {UNIT_RQ3, {CARD_VNR4_AD, CARD_VNR4_AD}, 0,
       {"1", "1", "1", "1", "2", "2", "2", "2"}, {"1", "2", "3", "4", "1", "2", "3", "4"}},
      {UNIT_RQ3, {CARD_VNR2_ML}, 0, {"1", "1", "1", "1"}, {"1A", "1B", "2A", "2B"}},
      {UNIT_RXZ3_IN_HIGH, {CARD_QL4_AD}, 4, std::vector<std::string>(8, "5"),
       {"1", "2", "3", "4", "5", "6", "7", "8"}},
  };
  for (const Case& c : cases) {
    Unit(2, c.type, c.cards, c.first);
    CFUnitName* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Select(*page, 2);
    page->ShowUnit();
    EXPECT_EQ(page->EntryCount(), static_cast<int>(c.slots.size())) << c.type;
    EXPECT_EQ(Column(*page, 0), c.slots);
    EXPECT_EQ(Column(*page, 1), c.channels);
    EXPECT_FALSE(page->CardScroll().IsEnabled());
    // The rows past the list are blank and take no focus.
    const UnitCardRow& blank = page->CardRow(page->EntryCount());
    EXPECT_EQ(Text(blank.name), "    ");
    EXPECT_EQ(Text(blank.slot), " ");
  }
  // A type 8 half never lists the card slots of the other half.
  Unit(2, UNIT_RXZ3_IN_HIGH, {CARD_QL4_AD, CARD_QL4_AD, CARD_QL4_AD, CARD_QL4_AD, CARD_QL4_AD}, 0);
  // Five cards are fitted at indices 0 to 4, but only the one at index 4 belongs to this half, so
  // slot "5" must come first and "1" must not appear.
  CFUnitName* page = OpenPage();
  page->ShowUnit();
  for (int r = 0; r < UNIT_NAME_ROWS; ++r) EXPECT_NE(Text(page->CardRow(r).slot), "1") << r;
  EXPECT_EQ(Text(page->CardRow(0).slot), "5");
  SaveImage(*page, "unit_name_rxz3.png");
}

TEST_F(UnitNamePageTest, TheCardListScrollsOnlyPastTwentyEntries) {
  // Six cards of four ports make 24 entries for 20 rows, which leaves 24 - 20 = 4 as the highest
  // scroll position.
  Unit(0, UNIT_RQ3, std::vector<int>(6, CARD_VNR4_AD));
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->EntryCount(), 24);
  int min = -1, max = -1;
  page->CardScroll().GetRange(min, max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 4);
  EXPECT_TRUE(page->CardScroll().IsEnabled());
  page->SendMessage(ui::WM_VSCROLL, ui::SB_PAGEDOWN, 0);
  // The page step ends at the limit of 4, not beyond it.
  EXPECT_EQ(UnitNameMemory().top, 4);
  // Row 19 now shows entry 4 + 19 = 23, counted from 0. With four ports a card, 23 / 4 = 5, which
  // is the sixth card.
  EXPECT_EQ(Text(page->CardRow(19).slot), "6");
  // Five cards make exactly 20 entries, the boundary where the list just fits and the scroll bar
  // must be off.
  Unit(0, UNIT_RQ3, std::vector<int>(5, CARD_VNR4_AD));
  page->ShowUnit();
  EXPECT_EQ(page->EntryCount(), 20);
  EXPECT_FALSE(page->CardScroll().IsEnabled());
}

TEST_F(UnitNamePageTest, AnEnteredPortNameIsWrittenAndShownAfterItsEcho) {
  Unit(0, UNIT_RQ3, {CARD_VNR4_AD});
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Unit 0, card 0, port 1: the port behind row 1 while the list stands at its top.
  const int address = CardPortNameOffset(0, 0, 1);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_PORT_FIRST_ID + 1, 0);
  EXPECT_EQ(page->EditTarget(), UNIT_EDIT_PORT);
  EXPECT_EQ(page->CardRow(1).name.BackColour(), ui::RGB(128, 255, 255));
  EXPECT_TRUE(page->Button(UNIT_NAME_ENTER_ID).IsEnabled());
  page->Editor().SetText("KICK", 4);
  page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_ENTER_ID, 1);
  EXPECT_EQ(page->EditTarget(), UNIT_EDIT_NONE);
  EXPECT_FALSE(page->Button(UNIT_NAME_ENTER_ID).IsEnabled());
  // The row changes only when the echo arrives, so the text has to be waited for, although editing
  // has already ended.
  ASSERT_TRUE(ServeUntil([&] { return Text(page->CardRow(1).name) == "KICK"; }));
  EXPECT_EQ(UnitStr(address, 4), "KICK");

  // The mark 0xAA is stored as 0xAD "---", shown as the mark, and cannot go to a sample.
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_PORT_FIRST_ID + 1, 0);
  page->Editor().SetText("\xAA   ", 4);
  char typed[5] = {};
  page->Editor().GetText(typed, 4);
  // The cast matters where char is signed: the byte 0xAA would then compare as -86 and never equal
  // 170. If the editor has dropped the mark, the test reports that directly and skips checks that
  // could only time out.
  if (static_cast<uint8_t>(typed[0]) == 0xAA) {
    page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_ENTER_ID, 1);
    ASSERT_TRUE(ServeUntil([&] { return UnitStr(address, 4) == "\xAD---"; }));
    // The port is still the selected one after ENTER, so the state of the copy button reflects the
    // mark just stored.
    EXPECT_FALSE(page->Button(UNIT_NAME_TO_SAMPLE_ID).IsEnabled());
    ASSERT_TRUE(ServeUntil([&] { return Text(page->CardRow(1).name) == "\xAA   "; }));
  } else {
    ADD_FAILURE() << "the name editor holds no 0xAA";
  }

  // A unit name write of another unit leaves the shown one alone.
  const std::string row0 = Text(page->CardRow(0).name);
  // The shown unit's own name is changed first, which proves that a refresh by echo works before
  // the opposite is checked for unit 1.
  store->SetUnitStr(UnitNameOffset(0), "FOH RACK", 8);
  ASSERT_TRUE(ServeUntil([&] { return Text(page->UnitNameCell()) == "FOH RACK"; }));
  store->SetUnitStr(UnitNameOffset(1), "STAGE   ", 8);
  store->SetUnitStr(CardPortNameOffset(1, 0, 0), "SNRE", 4);
  // There is no condition to wait for when nothing should happen, so the echoes get a fixed time
  // in which a wrong refresh would show.
  Serve(50);
  EXPECT_EQ(Text(page->UnitNameCell()), "FOH RACK");
  EXPECT_EQ(Text(page->CardRow(0).name), row0);
}

TEST_F(UnitNamePageTest, SampleNamesTakeLongAndShortNamesAndGiveThemBack) {
  Unit(0, UNIT_RQ3, {CARD_VNR4_AD});
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The last argument 1 selects the SHORT name and 0 the LONG one. Sample 0 starts with a blank
  // SHORT name and sample 1 with a filled one, the two cases compared below.
  store->SetSampleName(0, "    ", 1);
  store->SetSampleName(1, "SNR ", 1);
  // Goes the whole way of a user's entry: click the LONG cell, type eight characters, press ENTER.
  // It also leaves that sample selected, which the copies below depend on.
  auto enterLong = [&](int row, const char* text) {
    page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_LONG_FIRST_ID + static_cast<ui::UINT>(row), 0);
    EXPECT_EQ(page->EditTarget(), UNIT_EDIT_SAMPLE);
    page->Editor().SetText(text, 8);
    page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_ENTER_ID, 1);
  };
  // Eight characters and the terminator.
  char name[9] = {};
  enterLong(0, "KICK IN ");
  EXPECT_STREQ(store->GetSampleName(0, name, 0), "KICK IN ");
  EXPECT_STREQ(store->GetSampleName(0, name, 1), "KICK");   // the blank SHORT name follows
  EXPECT_EQ(Text(page->SampleRow(0).shortCell), "KICK");
  enterLong(1, "SNARE UP");
  EXPECT_STREQ(store->GetSampleName(1, name, 1), "SNR ");   // a SHORT name stays

  // Copy from sample 1 to the selected port (the port rows), then the unit name to sample 1.
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_PORT_FIRST_ID + 2, 0);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_PORT_FIRST_ID + 2, 0);   // a second click stops editing
  EXPECT_EQ(page->EditTarget(), UNIT_EDIT_NONE);
  page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_FROM_SAMPLE_ID, 1);
  // A port name has four characters, so it receives the SHORT name of sample 1, "SNR ", and not
  // "SNARE UP".
  ASSERT_TRUE(ServeUntil([&] { return UnitStr(CardPortNameOffset(0, 0, 2), 4) == "SNR "; }));
  store->SetUnitStr(UnitNameOffset(0), "RACK A  ", 8);
  // Lets the new unit name come back before it is selected and copied.
  Serve(50);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_NAME_ID, 0);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_NAME_ID, 0);
  page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_TO_SAMPLE_ID, 1);
  // The eight characters of a unit name go to the LONG name of the sample.
  EXPECT_STREQ(store->GetSampleName(1, name, 0), "RACK A  ");
  EXPECT_EQ(Text(page->SampleRow(1).longCell), "RACK A  ");
  SaveImage(*page, "unit_name_samples.png");
}

TEST_F(UnitNamePageTest, AutoNumberingNumbersInputsAndOutputsFromOne) {
  Unit(0, UNIT_RQ3, {CARD_VNR4_AD, CARD_VNR4_AD});
  Unit(1, UNIT_RQ3, {CARD_VNR4_AD, CARD_VNR4_AD});
  // The first output unit; its ports are numbered from 1 again and do not continue after the
  // inputs' 16.
  Unit(INPUT_UNIT_SLOTS, UNIT_RW3, {CARD_VNR4_DA});
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->Button(UNIT_NAME_AUTO_ID).IsEnabled());
  const std::string before = UnitStr(CardPortNameOffset(0, 0, 0), 4);
  page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_AUTO_ID, 1);
  // The cast gives null both when no popup is open and when it is of another type, so the check
  // below covers both.
  auto* popup = dynamic_cast<const CPMessage*>(page->Confirmation());
  ASSERT_NE(popup, nullptr);
  EXPECT_STREQ(const_cast<CPMessage*>(popup)->Line1().GetText(), "Will start auto numbering.");
  EXPECT_STREQ(const_cast<CPMessage*>(popup)->Line2().GetText(), "Are you sure?");
  // The answer comes as the last argument: 0 leaves the names as they are, 1 starts the numbering.
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);   // CANCEL
  EXPECT_EQ(page->Confirmation(), nullptr);
  Serve(30);
  EXPECT_EQ(UnitStr(CardPortNameOffset(0, 0, 0), 4), before);

  page->SendMessage(WMU_CONTROL_CLICKED, UNIT_NAME_AUTO_ID, 1);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  // The last input port: unit 1, card 1, port 3 is number 8 + 4 + 3 + 1 = 16. Once it has arrived,
  // the lower numbers are checked without a further wait.
  ASSERT_TRUE(ServeUntil([&] { return UnitStr(CardPortNameOffset(1, 1, 3), 4) == "  16"; }));
  for (int k = 0; k < 8; ++k) {
    char want[5];
    std::snprintf(want, sizeof want, "%4d", k + 1);
    // For k = 5 this is card 1, port 1, with "   6" in unit 0 and "  14" in unit 1. The numbers
    // are right-aligned to the four characters of a port name.
    EXPECT_EQ(UnitStr(CardPortNameOffset(0, k / 4, k % 4), 4), want) << k;
    std::snprintf(want, sizeof want, "%4d", k + 9);
    EXPECT_EQ(UnitStr(CardPortNameOffset(1, k / 4, k % 4), 4), want) << k;
  }
  // The outputs get a wait of their own, as the wait above says nothing about them.
  ASSERT_TRUE(ServeUntil([&] { return UnitStr(CardPortNameOffset(INPUT_UNIT_SLOTS, 0, 0), 4) == "   1"; }));
  EXPECT_EQ(Text(page->CardRow(7).name), "   8");
}

TEST_F(UnitNamePageTest, ThePictureLeadsToTheUnitsOwnPage) {
  Unit(INPUT_UNIT_SLOTS + 1, UNIT_RW3, {CARD_VNR4_DA});
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Select(*page, INPUT_UNIT_SLOTS + 1);
  EXPECT_EQ(page->UnitButton(INPUT_UNIT_SLOTS + 1).GetState(), 1);
  EXPECT_EQ(page->UnitButton(0).GetState(), 0);
  EXPECT_TRUE(page->IsOutputSide());
  EXPECT_EQ(page->UnitIndex(), 1);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_PICTURE_ID, 0);
  // Both checks follow without serving, so the store and the tab must have changed by the time the
  // click returns.
  EXPECT_EQ(store->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_SYSTEM, 0), SYSTEM_TAB_OUTPUT_UNIT);
  EXPECT_EQ(view.PageTab().Current(), SYSTEM_TAB_OUTPUT_UNIT);
}

TEST_F(UnitNamePageTest, KeysMoveTheFocusByThePagesPlan) {
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The expected targets hold for an empty card list only: with no port row to enter, moves
  // towards the list end on its scroll bar.
  ASSERT_EQ(page->EntryCount(), 0);
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    bool shift;
    ui::UINT to;
  };
  const Move moves[] = {
      {UNIT_NAME_NAME_ID, KEY_DOWN, false, UNIT_NAME_CARD_SCROLL_ID},   // empty list
      {UNIT_NAME_SHORT_FIRST_ID, KEY_UP, false, UNIT_NAME_LIBRARY_ID},
      {UNIT_NAME_SHORT_FIRST_ID + 8, KEY_UP, false, UNIT_NAME_LIBRARY_ID},
      {UNIT_NAME_LONG_FIRST_ID + 7, KEY_DOWN, false, UNIT_NAME_SAMPLE_SCROLL_ID},
      {UNIT_NAME_SHORT_FIRST_ID + 3, KEY_LEFT, false, UNIT_NAME_TO_SAMPLE_ID},
      {UNIT_NAME_UNIT_FIRST_ID + 2, KEY_RIGHT, false, UNIT_NAME_UNIT_FIRST_ID + 12},
      {UNIT_NAME_UNIT_FIRST_ID + 8, KEY_RIGHT, false, UNIT_NAME_UNIT_FIRST_ID + 15},
      {UNIT_NAME_UNIT_FIRST_ID + 4, KEY_UP, true, UNIT_NAME_LIBRARY_ID},
      {UNIT_NAME_UNIT_FIRST_ID + 9, KEY_DOWN, false, UNIT_NAME_AUTO_ID},
      {UNIT_NAME_UNIT_FIRST_ID + 11, KEY_LEFT, false, UNIT_NAME_UNIT_FIRST_ID + 1},
      {UNIT_NAME_ENTER_ID, KEY_LEFT, false, UNIT_NAME_CARD_SCROLL_ID},
      {UNIT_NAME_CARD_SCROLL_ID, KEY_LEFT, false, UNIT_NAME_UNIT_FIRST_ID + 15},   // empty list
      {UNIT_NAME_LIBRARY_ID, KEY_UP, false, UNIT_NAME_LIBRARY_ID},
  };
  for (const Move& m : moves) {
    // The sample group affects what a key does, as the last part of this test shows, so each move
    // starts from group 0.
    UnitNameMemory().sampleGroup = 0;
    FocusOn(m.from);
    Key(m.key, m.shift);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
  // Right from L8 in group 3 at start 0 moves the list on and keeps the focus.
  FocusOn(UNIT_NAME_LONG_FIRST_ID + 8);
  UnitNameMemory().sampleGroup = 3;
  // The start moves from 0 to 8, so row 0 shows sample 8 + 1 = 9 and row 15 shows 8 + 15 + 1 = 24.
  // The scroll bar stands at 1 for this start.
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), UNIT_NAME_LONG_FIRST_ID + 8);
  EXPECT_EQ(UnitNameMemory().sampleStart, 8);
  EXPECT_EQ(Text(page->SampleRow(0).number), "9");
  EXPECT_EQ(Text(page->SampleRow(15).number), "24");
  EXPECT_EQ(page->SampleScroll().GetPos(), 1);
}

TEST_F(UnitNamePageTest, TheWheelScrollsTheCardListAtItsTopRow) {
  // Seven cards make 28 entries, so the first row can go up to 28 - 20 = 8.
  Unit(0, UNIT_RQ3, std::vector<int>(7, CARD_VNR4_AD));
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // The scroll code is the low word and the position 5 the high word, as in a message from a real
  // scroll bar.
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 5), 0);
  ASSERT_EQ(UnitNameMemory().top, 5);
  FocusOn(UNIT_NAME_PORT_FIRST_ID);
  // One step up while the focus is on the top row: the focus has nowhere to go, so the list moves
  // from 5 to 4 beneath it.
  view.SendMessage(WMU_JOG, 1, 0);
  Serve(10);
  EXPECT_EQ(UnitNameMemory().top, 4);
  EXPECT_EQ(Focused(), UNIT_NAME_PORT_FIRST_ID);
  EXPECT_EQ(page->CardScroll().GetPos(), 4);
  // Down to the last entry, no further.
  FocusOn(UNIT_NAME_PORT_FIRST_ID + 19);
  // Six steps down from 4: four bring the list to its limit of 8 and the other two must change
  // nothing. The negative step travels in an unsigned parameter, hence the cast.
  for (int i = 0; i < 6; ++i) view.SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 0);
  Serve(10);
  EXPECT_EQ(UnitNameMemory().top, 8);
  EXPECT_EQ(Focused(), UNIT_NAME_PORT_FIRST_ID + 19);
}

TEST_F(UnitNamePageTest, TypedCharactersReachTheKeyboardAndAreConsumedOnlyWhileEditing) {
  Unit(0, UNIT_RQ3, {CARD_VNR4_AD});
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // False means that the page left the character to others; without an edit target it must not
  // take it.
  EXPECT_FALSE(page->PreTranslateMessage(ui::WM_CHAR, 'K', 0));
  EXPECT_EQ(page->EditTarget(), UNIT_EDIT_NONE);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_NAME_PORT_FIRST_ID, 0);
  // Blanks and a cursor at 0 make the result depend only on the four characters typed next, not on
  // the old port name.
  page->Editor().SetText("    ", 4);
  page->Editor().SetCursor(0);
  for (char c : std::string("KICK")) EXPECT_TRUE(page->PreTranslateMessage(ui::WM_CHAR, static_cast<ui::WPARAM>(c), 0));
  char text[5] = {};
  page->Editor().GetText(text, 4);
  EXPECT_STREQ(text, "KICK");
}

}  // namespace

namespace {

// The column of the glyph on `button` (inclusive edges, in the picture) where its ink stands tallest (the arrow's head), less the middle
// of the ink: positive when the arrow points right. Ink is what differs from the face.
int ArrowHeadOffset(const ui::Bitmap& picture, const ui::Rect& button) {
  // Pixels this close to an edge are left out, so the button's border does not count as ink.
  constexpr int kBevel = 4;
  // The face colour is read at the inner top left corner, which presumes that the glyph does not
  // reach that corner.
  const ui::COLORREF face = picture.GetPixel(button.left + kBevel, button.top + kBevel);
  int first = -1, last = -1, head = -1, tallest = 0;
  for (int x = button.left + kBevel; x <= button.right - kBevel; ++x) {
    int ink = 0;
    for (int y = button.top + kBevel; y <= button.bottom - kBevel; ++y) {
      ink += picture.GetPixel(x, y) != face;
    }
    if (ink == 0) continue;
    // First and last mark the ends of the ink, with columns without ink skipped.
    if (first < 0) first = x;
    last = x;
    // Only a taller column replaces the head, so among equal ones the leftmost stays.
    if (ink > tallest) tallest = ink, head = x;
  }
  // Twice the distance from the middle, which avoids halves: ink in columns 10 to 20 with the head
  // at 18 gives 36 - 30 = 6, with the head at 12 it gives -6. A button without ink gives 0 and so
  // fails either comparison below.
  return first < 0 ? 0 : 2 * head - (first + last);
}

}  // namespace

// The port list stands left of the sample list: each copy button's arrow points the way it copies.
TEST_F(UnitNamePageTest, TheCopyButtonsPointTheWayTheirCopiesGo) {
  CFUnitName* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Has pending painting done before the picture is taken.
  page->UpdateWindow();
  const ui::Bitmap picture = page->Grab();
  EXPECT_GT(ArrowHeadOffset(picture, unitname::kToSampleRect), 0) << "to the sample list: right";
  EXPECT_LT(ArrowHeadOffset(picture, unitname::kFromSampleRect), 0) << "from the sample list: left";
}
