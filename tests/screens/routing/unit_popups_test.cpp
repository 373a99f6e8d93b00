// The CAUTION popup and UNIT SELECT on the real road: the composition, the offline store with
// the simulation echoing every write, the real view. An owner window keeps the results.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "controls/base/skin_host.h"
#include "data/io/unit_bookkeeping.h"
#include "data/io/unit_model.h"
#include "data/io/unit_reconcile.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "screens/routing/units/unit_conflict_popup.h"
#include "screens/routing/units/unit_pictures.h"
#include "screens/routing/units/unit_select_popup.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

// Tests the two unit popups first on their own and then as the view opens them. In the first part
// a test creates a popup over an owner window, clicks or sends keys, and compares the results the
// owner collected with the bytes that reach the store. In the second part it sends engine status
// messages into the store, so that the view itself notices a differing unit and asks. A pending
// code for each slot connects the two sides: it tells what is to be asked and whether the question
// is already shown. Writes return by echo, so a test waits for the last byte it expects before it
// compares the rest.
class ResultOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    // Only results with a first parameter of 0 are collected; the message still goes on to the
    // base class in either case.
    if (msg == WMU_POPUP_RESULT && wParam == 0) results.push_back(static_cast<int>(lParam));
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> results;
};

constexpr int kInputTypes = 4;     // Unit area: type byte of input unit n
constexpr int kOutputTypes = 14;   // ... of output unit n
// Input types fill bytes 4 to 13, so output unit 0 is slot 10 and its cards start at 20 + 8 * 10 =
// 100.
constexpr int kCards = 20;         // card ids, 8 per slot, input slots first

class UnitPopupTest : public SystemPageTest {
 protected:
  void SetUp() override {
    SystemPageTest::SetUp();
    ASSERT_TRUE(owner.Create(&view, {0, 0, 10, 10}, 1, ui::WS_CHILD));
  }
  void TearDown() override {
    // The order counts: the popups were given a pointer to the owner, so they are closed and
    // deleted first, waiting events are processed next, and only then is the owner's window
    // destroyed.
    view.CloseAllPopups();
    select.reset();
    conflict.reset();
    ui::Application::ProcessEvents();
    owner.Destroy();
    SystemPageTest::TearDown();
  }
  // Results add up within a test, so a second popup is awaited with count 2; with 1 the earlier
  // result would end the wait at once.
  bool WaitResult(size_t count = 1) {
    return ServeUntil([&] { return owner.results.size() >= count; });
  }
  static void Click(ui::Window& window, ui::UINT id) {
    window.SendMessage(WMU_CONTROL_CLICKED, id, 1);
    Serve(10);
  }
  std::array<int, 8> Cards(int slot) const {
    std::array<int, 8> cards{};
    for (int c = 0; c < 8; ++c) cards[static_cast<size_t>(c)] = store->GetUnitByte(kCards + 8 * slot + c);
    return cards;
  }
  void FitSlot(int slot, int type, int card) {
    // Writes the type and then the same card id into all eight card slots.
    UnitByte(kInputTypes + slot, type);
    for (int c = 0; c < 8; ++c) UnitByte(kCards + 8 * slot + c, card);
  }
  void OpenSelect(int side, int unit) {
    // Assigning would build the new popup before the old one is deleted, so tests that open a
    // second one reset the pointer first.
    select = std::make_unique<CPUnitSelect>(&owner, side, unit);
    ASSERT_TRUE(select->IsCreated());
    select->Run();
    Serve(20);
  }

  // Declared before the popups, so it is destroyed after them.
  ResultOwner owner;
  std::unique_ptr<CPUnitConflict> conflict;
  std::unique_ptr<CPUnitSelect> select;
};

constexpr std::array<int, 8> Fill(int id) { return {id, id, id, id, id, id, id, id}; }

TEST_F(UnitPopupTest, EachKindShowsItsTextsButtonsAndResults) {
  struct Case {
    int kind;
    const char* heading;
    const char* question;
    ui::UINT pressed;
    int result;
  };
  // The same button id 1361 means different things: it confirms with 1 in three kinds, but for a
  // disconnected unit it leaves things as they are with 0, and 1362 gives the 1.
  const Case cases[] = {
      {UNIT_CONFLICT_APPLY, "UNIT CONFLICT!", "Apply new unit ?", 1361, 1},
      {UNIT_CONFLICT_DISCONNECTED, "UNIT DISCONNECTED!", "", 1361, 0},
      {UNIT_CONFLICT_DISCONNECTED, "UNIT DISCONNECTED!", "", 1362, 1},
      {UNIT_CONFLICT_RESET_PATCH, "UNIT CONFLICT!", "Reset patch and apply new unit ?", 1361, 1},
      {UNIT_CONFLICT_CHANGED, "UNIT CONFLICT!", "Apply new unit ?", 1361, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    owner.results.clear();
    // Units count from 0 here and from 1 on screen, so unit 2 on side 0 reads "[INPUT UNIT-3]".
    conflict = std::make_unique<CPUnitConflict>(&owner, 2, 0, c.kind);
    ASSERT_TRUE(conflict->IsCreated());
    conflict->Run();
    Serve(20);
    EXPECT_EQ(Text(conflict->Heading()), c.heading);
    EXPECT_EQ(Text(conflict->Question()), c.question);
    EXPECT_EQ(Text(conflict->UnitLine()), "[INPUT UNIT-3]");
    const bool two = c.kind == UNIT_CONFLICT_DISCONNECTED;
    EXPECT_EQ(Text(conflict->FirstButton()), two ? "LEAVE IT AS A VIRTUAL UNIT" : "OK");
    // The second button exists only for the disconnected kind, so its text is read only there.
    EXPECT_EQ(conflict->DispatchButton().IsCreated(), two);
    if (two) {
      EXPECT_EQ(Text(conflict->DispatchButton()), "DISPATCH IT");
    }
    Click(*conflict, c.pressed);
    ASSERT_TRUE(WaitResult());
    // Comparing the whole list also shows that one click gives one result and not two.
    EXPECT_EQ(owner.results, std::vector<int>{c.result});
    conflict.reset();
  }
}

TEST_F(UnitPopupTest, PageUpConfirmsOnlyTheFirstKind) {
  for (int kind : {UNIT_CONFLICT_APPLY, UNIT_CONFLICT_RESET_PATCH, UNIT_CONFLICT_CHANGED}) {
    SCOPED_TRACE(kind);
    owner.results.clear();
    conflict = std::make_unique<CPUnitConflict>(&owner, 0, 1, kind);
    conflict->Run();
    conflict->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
    // A fixed time, because two of the three kinds must give no result that could be waited for.
    Serve(30);
    EXPECT_EQ(owner.results, kind == UNIT_CONFLICT_APPLY ? std::vector<int>{1} : std::vector<int>{});
    // For those two kinds the popup is still open and has to be closed before it is deleted.
    view.CloseAllPopups();
    conflict.reset();
  }
}

TEST_F(UnitPopupTest, PicturesFollowTheTableAndTheKind) {
  struct Case {
    int kind;
    int oldIndex;
    int newIndex;
    int oldBitmap;
    int newBitmap;
  };
  // The picture depends on the kind as well as on the index: old index 0 is 544 in the first case
  // but 572 in the second. An index beyond the table, such as 24, and the index -1 both give 540.
  const Case cases[] = {
      {UNIT_CONFLICT_APPLY, 0, 17, 544, 567},
      {UNIT_CONFLICT_RESET_PATCH, 0, 1, 572, 541},
      {UNIT_CONFLICT_CHANGED, 20, 4, 573, 539},
      {UNIT_CONFLICT_APPLY, 24, -1, 540, 540},   // outside the table
  };
  for (const Case& c : cases) {
    conflict = std::make_unique<CPUnitConflict>(&owner, 5, 1, c.kind);
    // The popup is not run in this loop, since the picture numbers are there as soon as the
    // indices are set.
    conflict->SetUnitBitmaps(c.oldIndex, c.newIndex);
    EXPECT_EQ(conflict->OldBitmap(), c.oldBitmap) << c.kind << " " << c.oldIndex;
    EXPECT_EQ(conflict->NewBitmap(), c.newBitmap) << c.kind << " " << c.newIndex;
    conflict.reset();
  }
  conflict = std::make_unique<CPUnitConflict>(&owner, 5, 1, UNIT_CONFLICT_RESET_PATCH);
  conflict->SetUnitBitmaps(0, 1);
  conflict->Run();
  Serve(30);
  EXPECT_EQ(Text(conflict->UnitLine()), "[OUTPUT UNIT-6]");
  SaveImage(*conflict, "unit_conflict.png");
  // Each point is written as the corner of an area plus a small inset, so the pixel lies inside
  // the area and not on its border.
  ExpectPixel(*conflict, {17 + 2, 81 + 50}, ui::RGB(34, 44, 30), "OLD / NEW band");
  ExpectPixel(*conflict, {30 + 2, 103 + 2}, ui::RGB(240, 220, 40), "old unit on yellow");
  ExpectPixel(*conflict, {164 + 2, 103 + 2}, ui::kBlack, "new unit, plain");
}

TEST_F(UnitPopupTest, AnotherPresetOfTheFittedUnitIsWrittenWithoutAQuestion) {
  FitSlot(0, 0, 125);
  OpenSelect(0, 0);
  const ui::Rect r = select->Choice(1364)->GetWindowRect();
  EXPECT_EQ(r.left, 48);
  // The third row of the column: 62 + 2 * 36 = 134.
  EXPECT_EQ(r.top, 62 + 36 * 2);
  EXPECT_EQ(r.Width(), 96);
  EXPECT_EQ(r.Height(), 31);
  Click(*select, 1364);
  // The slot keeps its unit and only the cards differ, so no question may appear.
  EXPECT_EQ(select->Conflict(), nullptr);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results, std::vector<int>{UNIT_SELECT_PRESET});
  // Waiting for the last card byte avoids comparing a half-arrived set: the first four cards stay
  // 125 and the last four become 126.
  ASSERT_TRUE(ServeUntil([&] { return Cards(0)[7] == 126; }));
  EXPECT_EQ(Cards(0), (std::array<int, 8>{125, 125, 125, 125, 126, 126, 126, 126}));
  EXPECT_EQ(store->GetUnitByte(kInputTypes), 0);
}

TEST_F(UnitPopupTest, AnEmptyOutputSlotTakesTheAnalogUnitAfterTheQuestion) {
  // 255 as the type makes the slot empty, which is why the old picture below is 540.
  UnitByte(kOutputTypes, 255);
  OpenSelect(1, 0);
  Click(*select, 1362);
  ASSERT_NE(select->Conflict(), nullptr);
  EXPECT_EQ(Text(select->Conflict()->Question()), "Apply new unit ?");
  EXPECT_EQ(select->Conflict()->OldBitmap(), 540);
  EXPECT_EQ(select->Conflict()->NewBitmap(), 573);
  SaveImage(*select, "unit_select_output.png");
  // The question belongs to the selection popup; its OK lets that popup write and report its own
  // result to the owner.
  Click(*select->Conflict(), 1361);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results, std::vector<int>{UNIT_SELECT_WRITTEN});
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(kOutputTypes) == 3; }));
  // Output unit 0 is slot 10, as the ten input slots come first.
  EXPECT_EQ(Cards(10), Fill(255));
}

TEST_F(UnitPopupTest, NoUnitForAFittedSlotAsksWhetherToDispatch) {
  FitSlot(1, 0, 126);
  OpenSelect(0, 1);
  Click(*select, 1371);
  ASSERT_NE(select->Conflict(), nullptr);
  EXPECT_EQ(Text(select->Conflict()->Heading()), "UNIT DISCONNECTED!");
  Click(*select->Conflict(), 1361);   // LEAVE IT AS A VIRTUAL UNIT
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results, std::vector<int>{UNIT_SELECT_CANCELLED});
  // A write that should not have been made would need time to come back, so the unchanged bytes
  // are checked only after a while.
  Serve(50);
  EXPECT_EQ(store->GetUnitByte(kInputTypes + 1), 0);
  EXPECT_EQ(Cards(1), Fill(126));

  select.reset();
  OpenSelect(0, 1);
  Click(*select, 1371);
  Click(*select->Conflict(), 1362);   // DISPATCH IT
  // The CANCELLED of the first round is still in the list, so the second result is the one to wait
  // for and to read.
  ASSERT_TRUE(WaitResult(2));
  EXPECT_EQ(owner.results.back(), UNIT_SELECT_WRITTEN);
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(kInputTypes + 1) == 255; }));
  EXPECT_EQ(Cards(1), Fill(255));
}

TEST_F(UnitPopupTest, ChoicesThatCannotBeTakenAreDisabled) {
  // With the slot empty, "no unit" is the present state and cannot be chosen again.
  UnitByte(kInputTypes + 3, 255);
  OpenSelect(0, 3);
  EXPECT_FALSE(select->Choice(1371)->IsEnabled());
  EXPECT_TRUE(select->Choice(1369)->IsEnabled());
  // This id has no button on the input side, so the lookup gives null and must not be
  // dereferenced.
  EXPECT_EQ(select->Choice(1370), nullptr);
  EXPECT_EQ(Text(select->Prompt()), "Choose an input unit.");
  select.reset();
  // Handles what the closed popup left in the queue before another one opens.
  ui::Application::ProcessEvents();

  // Sets bit 0 and keeps the other bits of the byte as they are.
  CommonByte(CM_SYSTEM, store->GetCommonSetupByte(CM_SYSTEM) | 1);
  UnitByte(kInputTypes + 3, 7);
  OpenSelect(0, 3);
  EXPECT_FALSE(select->Choice(1368)->IsEnabled());   // the half already there
  EXPECT_FALSE(select->Choice(1369)->IsEnabled());   // a second engine is in use
  EXPECT_TRUE(select->Choice(1371)->IsEnabled());
}

// The current unit by the slot's type, also a type of the other side's kind: only a slot
// without a unit takes "no unit" away.
TEST_F(UnitPopupTest, TheCurrentUnitFollowsTheTypeOnEitherSide) {
  struct Case {
    int side, type, current;
    ui::UINT disabled;   // 0: every choice may be taken
  };
  // The fourth value is the one choice that is greyed. Type 3 in an input slot still yields the
  // current index 4, although nothing on that side is greyed for it.
  const Case cases[] = {
      {0, 3, 4, 0},     {0, 5, 5, 1368},  {0, 6, 6, 1369},   {0, 7, 1, 1368},  {0, 255, 3, 1371},
      {1, 0, 0, 0},     {1, 8, 2, 1369},  {1, 4, 4, 0},      {1, 255, 7, 1371},
  };
  for (const Case& c : cases) {
    UnitByte((c.side ? kOutputTypes : kInputTypes) + 1, c.type);
    OpenSelect(c.side, 1);
    EXPECT_EQ(select->CurrentIndex(), c.current) << c.side << " type " << c.type;
    for (ui::UINT id = 1362; id <= 1371; ++id) {
      // Some ids have no button on a given side and are passed over.
      if (CCButton* b = select->Choice(id)) {
        // With disabled = 0 no id matches, so every button found must be enabled.
        EXPECT_EQ(b->IsEnabled(), id != c.disabled) << c.side << " type " << c.type << " id " << id;
      }
    }
    select.reset();
    ui::Application::ProcessEvents();
  }
}

TEST_F(UnitPopupTest, KeysWalkTheTwoColumns) {
  OpenSelect(0, 0);
  struct Step {
    ui::WPARAM key;
    ui::UINT to;
  };
  // The steps form one walk, each starting where the one before ended, so their order cannot be
  // changed. Up from 1371 goes to 1369 because 1370 does not exist on the input side.
  const Step steps[] = {{KEY_UP, 1367}, {KEY_RIGHT, 1371}, {KEY_UP, 1369}, {KEY_LEFT, 1363},
                        {KEY_DOWN, 1364}, {KEY_RIGHT, 1369}, {KEY_DOWN, 1371}, {KEY_DOWN, 1361}};
  for (const Step& s : steps) {
    select->SendMessage(WMU_KEY, s.key, 0);
    EXPECT_EQ(Focused(), s.to) << "key " << s.key;
  }
  select->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(WaitResult());
  EXPECT_EQ(owner.results, std::vector<int>{UNIT_SELECT_CANCELLED});
}

// The view asks when the engine reports another unit than the one configured.
class UnitConflictViewTest : public UnitPopupTest {
 protected:
  // What the engine reports for a slot, as the receive thread hands it on.
  void ReportStatus(int address, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> m(LINK_HEADER_SIZE + bytes.size());
    // Builds a complete message as it would arrive: the header carries the payload length, the
    // area and the address, and the bytes follow it.
    SetLinkHeader(m.data(), bytes.size(), AREA_ENGINE_STATUS | LINK_OP_DATA, LINK_ID_PC_CONSOLE, LINK_ID_SIMULATION,
                  static_cast<uint16_t>(address));
    std::copy(bytes.begin(), bytes.end(), m.begin() + LINK_HEADER_SIZE);
    // Enters where a received message is handed to the store, so the status takes the same path
    // from there on.
    store->DispatchReceivedMessage(m.data());
  }
  void ReportUnit(int slot, int state, int card) {
    // A unit is reported in two messages, first the state byte of the slot and then its record
    // with the cards.
    ReportStatus(STATUS_SLOT_STATE + slot, {static_cast<uint8_t>(state)});
    std::vector<uint8_t> record(STATUS_SLOT_RECORD_SIZE, 0);
    // The eight card ids start after the record's own header; the remaining bytes stay 0.
    std::fill_n(record.begin() + STATUS_SLOT_HEADER, 8, card);
    // Records lie one after another, so slot 2 starts two record sizes after the first.
    ReportStatus(STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * slot, record);
  }
  // Input unit 3 (or another) configured as an analog unit, as the engine has last seen it.
  void FitAnalogUnit3(int slot = kSlot) {
    FitSlot(slot, 0, 126);
    // Reports the same cards as configured, so that configuration and engine agree and a later
    // report is the only difference.
    ReportUnit(slot, 0, 126);
    Serve(50);
    // Done after serving, because fitting the unit may itself have set a code or opened a popup;
    // the test must begin with neither.
    SetUnitSlotPending(0, slot, PENDING_NONE);
    view.CloseAllPopups();
    Serve(20);
  }
  // Null when the place is empty or holds a window of another type.
  CPUnitConflict* Open() { return dynamic_cast<CPUnitConflict*>(view.Popup(PopupSlot::UnitConflict)); }
  bool WaitOpen() {
    return ServeUntil([&] { return Open() != nullptr; });
  }

  static constexpr int kSlot = 2;
};

TEST_F(UnitConflictViewTest, OkAdoptsTheReportedUnit) {
  FitAnalogUnit3();
  // Another type and no cards: enough of a difference for the view to ask.
  ReportUnit(kSlot, UNIT_RXZ3_IN_LOW, 255);
  ASSERT_TRUE(WaitOpen());
  EXPECT_EQ(Text(Open()->Heading()), "UNIT CONFLICT!");
  EXPECT_EQ(Text(Open()->UnitLine()), "[INPUT UNIT-3]");
  EXPECT_EQ(Open()->OldBitmap(), 544);
  EXPECT_EQ(Open()->NewBitmap(), 541) << "an input half fits its side";
  // The code now says that the question is on screen, which keeps the slot from being asked again.
  EXPECT_EQ(GetUnitSlotPending(0, kSlot), PENDING_SHOWN);
  Click(*Open(), UNIT_CONFLICT_FIRST_ID);
  ASSERT_TRUE(ServeUntil([&] { return Open() == nullptr; }));
  // Only the low seven bits are compared, so the top bit of the type byte may have either value.
  ASSERT_TRUE(ServeUntil([&] { return (store->GetUnitByte(kInputTypes + kSlot) & 0x7F) == UNIT_RXZ3_IN_LOW; }));
  EXPECT_EQ(Cards(kSlot), Fill(255));
  // Gives the echoes of the adopted unit time to arrive; they must not raise the same question
  // again.
  Serve(50);
  EXPECT_NE(GetUnitSlotPending(0, kSlot), PENDING_SHOWN);
  EXPECT_EQ(Open(), nullptr);
}

TEST_F(UnitConflictViewTest, DispatchingAGoneUnitMarksTheMemoriesModified) {
  FitAnalogUnit3();
  // Both marks are cleared first, so that only the dispatch can set them.
  SetCurrentDataModified(MEMORY_UNIT, 0);
  SetCurrentDataModified(MEMORY_PATCH, 0);
  ReportUnit(kSlot, UNIT_TYPE_NONE, 255);
  ASSERT_TRUE(WaitOpen());
  EXPECT_EQ(Text(Open()->Heading()), "UNIT DISCONNECTED!");
  Click(*Open(), UNIT_CONFLICT_DISPATCH_ID);
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(kInputTypes + kSlot) == UNIT_TYPE_NONE; }));
  EXPECT_EQ(Cards(kSlot), Fill(255));
  EXPECT_TRUE(ServeUntil([&] {
    return store->GetConsoleSetupBit(CS_CHANGED_FLAGS, MEMORY_UNIT, 0) && store->GetConsoleSetupBit(CS_CHANGED_FLAGS, MEMORY_PATCH, 0);
  }));
}

TEST_F(UnitConflictViewTest, ANewCodeForTheSlotEndsThePopupWithoutAWrite) {
  FitAnalogUnit3();
  ReportUnit(kSlot, UNIT_RXZ3_IN_LOW, 255);
  ASSERT_TRUE(WaitOpen());
  // Replaces the code by hand while the first question is open, then sends the notice that makes
  // the view look at the slot.
  SetUnitSlotPending(0, kSlot, PENDING_DISCONNECTED);
  view.SendMessage(WMU_UNIT_STATE, 0, kSlot);
  Serve(50);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Open()->Kind(), UNIT_CONFLICT_DISCONNECTED);
  // The old question went away unanswered, so type 0 and the cards 126 are still the configured
  // ones.
  EXPECT_EQ(store->GetUnitByte(kInputTypes + kSlot), 0);
  EXPECT_EQ(Cards(kSlot), Fill(126));
}

// Two units changed at once: the first question stays on screen while the second slot's
// notice comes, and the second is asked once the first is answered.
TEST_F(UnitConflictViewTest, TwoChangedUnitsAreAskedOneAfterTheOther) {
  constexpr int kOther = 5;
  FitAnalogUnit3();
  FitAnalogUnit3(kOther);
  ReportUnit(kSlot, UNIT_RXZ3_IN_LOW, 255);
  ASSERT_TRUE(WaitOpen());
  CPUnitConflict* first = Open();
  ASSERT_EQ(Text(first->UnitLine()), "[INPUT UNIT-3]");
  ReportUnit(kOther, UNIT_RXZ3_IN_LOW, 255);
  // Waits until the second slot has its code; without one the notice below would carry no change.
  ASSERT_TRUE(ServeUntil([&] { return GetUnitSlotPending(0, kOther) != PENDING_NONE; }));
  view.SendMessage(WMU_UNIT_STATE, 0, kOther);
  // The same object as before, not merely an equal popup opened anew.
  EXPECT_EQ(Open(), first) << "the question shown stays";
  EXPECT_EQ(GetUnitSlotPending(0, kSlot), PENDING_SHOWN);
  Click(*first, UNIT_CONFLICT_FIRST_ID);
  // No popup may be open for a moment between the two questions, so the pointer is tested before
  // its text is read.
  ASSERT_TRUE(ServeUntil([&] { return Open() && Text(Open()->UnitLine()) == "[INPUT UNIT-6]"; }));
  EXPECT_EQ(GetUnitSlotPending(0, kOther), PENDING_SHOWN);
  EXPECT_NE(GetUnitSlotPending(0, kSlot), PENDING_SHOWN);
  EXPECT_EQ(Open()->NewBitmap(), 541);
  SaveImage(*Open(), "unit_conflict_second_slot.png");
}

// A unit notice without a change still closes the popups open over the page.
TEST_F(UnitConflictViewTest, ANoticeWithoutAChangeClosesTheOpenPopups) {
  // A typed null pointer gives both sides of the comparisons the same type.
  CPUnitConflict* const none = nullptr;
  ASSERT_EQ(Open(), none);
  view.SendMessage(WMU_EXIT_REQUEST, 0, 0);   // a popup of the view's
  ASSERT_EQ(view.PopupDepth(), 1);
  // No code is pending, so the notice tells of no change and no question may follow.
  SetUnitSlotPending(0, kSlot, PENDING_NONE);
  view.SendMessage(WMU_UNIT_STATE, 0, kSlot);
  EXPECT_EQ(view.PopupDepth(), 0);
  EXPECT_EQ(store->DialogFlag.load(), 0);
  EXPECT_EQ(Open(), none);
}

// The pictures: the type's own column on either side, red when the type does not fit the
// side or when, a unit being there, the slot is the other engine's.
TEST_F(UnitConflictViewTest, ThePictureCodeOfEveryTypeOnBothSides) {
  constexpr int kUnit = 1;
  // Three tables read side by side: types[i] has its column in columns[i] and its side in
  // sides[i]. Type 3, for example, has column 4 and belongs to side 1.
  const int types[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, UNIT_TYPE_UNKNOWN, UNIT_TYPE_NONE};
  const int columns[] = {0, 0, 0, 4, 4, 5, 6, 1, 2, -1, -1};   // -1: the side's no unit
  const int sides[] = {0, 0, 0, 1, 1, 1, 1, 0, 0, -1, -1};     // -1: of neither side
  // Mirror mode: engine A's line flags a raw type 1 in a slot as not its own.
  store->m_abyCommonSetup[CM_SYSTEM] |= 1;
  store->m_abyConsoleSetup[0][CS_SELECTED_ENGINE] = 0;
  for (int side = 0; side < 2; ++side) {
    for (bool skipped : {false, true}) {
      // A state of 1 marks the slot as the other engine's, 0 as this one's.
      store->m_abyEngineStatus[0][STATUS_SLOT_STATE + UnitSlot(kUnit, side)] = skipped ? 1 : 0;
      for (size_t i = 0; i < std::size(types); ++i) {
        const int column = columns[i] >= 0 ? columns[i] : (side ? UNIT_PICTURE_NO_OUTPUT : UNIT_PICTURE_NO_INPUT);
        // No unit fits either side. The unknown type has side -1, which equals neither 0 nor 1, so
        // it comes out red on both.
        const bool fits = types[i] == UNIT_TYPE_NONE || sides[i] == side;
        // Type 3 on side 0 is red because it does not fit; on side 1 it is red only when skipped.
        // An empty slot stays plain even then.
        const bool red = !fits || (skipped && types[i] != UNIT_TYPE_NONE);
        EXPECT_EQ(CMarovinView::GetUnitPictureCode(kUnit, types[i], side), column + (red ? UNIT_PICTURE_RED : 0))
            << "type " << types[i] << " side " << side << (skipped ? " skipped" : "");
      }
    }
  }
}

}  // namespace
