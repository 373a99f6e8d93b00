// The system configuration popups: operation mode, unique number and card select.
#include <memory>

#include "data/io/card_models.h"
#include "data/io/patch_lock.h"
#include "data/io/unit_model.h"
#include "data/maps/setup_addresses.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/card_select_popup.h"
#include "screens/routing/system/operation_mode_popup.h"
#include "screens/routing/system/unique_number_popup.h"
#include "screens/routing/system/word_clock_model.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

// The owner a popup reports its result to.
class ResultOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    // The result comes in lParam. The message still goes on to the base class like the others.
    if (msg == WMU_POPUP_RESULT) result = static_cast<int>(lParam);
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  // -1 means that nothing has been reported yet. 0 won't do as the marker, since a cancel reports
  // it.
  int result = -1;
};

// Each popup runs against a plain owner window that records its result. A test starts one with
// Run, works it with Press or keys, and collects the outcome with Ended; before another popup is
// judged, the owner's result must be set back to -1.
class SystemPopupsTest : public SystemPageTest {
 protected:
  void SetUp() override {
    SystemPageTest::SetUp();
    owner.Create(&view, {0, 0, 10, 10}, 0, ui::WS_CHILD, ui::gstrLabelClass);
  }
  void TearDown() override {
    // The order matters: the popup goes before the owner it reports to, and the owner before the
    // fixture takes down the view that is its parent.
    popup.reset();
    owner.Destroy();
    SystemPageTest::TearDown();
  }
  template <class Popup, class... Args>
  Popup& Run(Args... args) {
    // Moving the pointer into the member leaves the object where it is, so the returned reference
    // stays good. The next Run replaces the member and destroys this popup, which ends the life of
    // earlier references.
    auto p = std::make_unique<Popup>(args...);
    p->Run();
    Popup& shown = *p;
    popup = std::move(p);
    Serve(20);
    return shown;
  }
  void Press(ui::UINT id) {
    popup->SendMessage(WMU_CONTROL_CLICKED, id, 0);
    Serve(60);
  }
  // Returns -1 if no result arrives in time. A result left from an earlier popup would be returned
  // at once.
  int Ended() {
    ServeUntil([&] { return owner.result != -1; });
    return owner.result;
  }
  ResultOwner owner;
  std::unique_ptr<CPBase> popup;
};

TEST_F(SystemPopupsTest, OperationModeOkFollowsTheEditsAndCascadeOnClearsTheLinksFirst) {
  CommonByte(CM_SYSTEM, 0x08);   // single, standard, cascade off with the slave bit left set
  // Two of the cascade link bytes start with values other than 0, so that the clearing can be
  // seen.
  CommonByte(100, 5);
  CommonByte(110, 7);
  auto& p = Run<CPOperationMode>("SYSTEM CONFIGURATION", static_cast<ui::Window*>(&owner), nullptr);
  SaveImage(p, "operation_mode.png");
  // OK is enabled only while the edits differ from what was loaded: MIRROR enables it, and going
  // back to STANDARD disables it again.
  EXPECT_FALSE(p.Button(OPMODE_OK_ID).IsEnabled());
  Press(OPMODE_MIRROR_ID);
  EXPECT_TRUE(p.Button(OPMODE_OK_ID).IsEnabled());
  Press(OPMODE_STANDARD_ID);
  EXPECT_FALSE(p.Button(OPMODE_OK_ID).IsEnabled());
  Press(OPMODE_CASCADE_SLAVE_ID);
  Press(OPMODE_CASCADE_OFF_ID);
  EXPECT_EQ(p.Slave(), 1) << "the loaded slave bit comes back";
  Press(OPMODE_CASCADE_MASTER_ID);
  Press(OPMODE_OK_ID);
  EXPECT_EQ(Ended(), 1);
  // Bit 2 turns cascade on, and choosing MASTER clears the slave bit 3, so 0x08 becomes 0x04. The
  // links are cleared before this byte is written, so they can be read below without another wait.
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(CM_SYSTEM) == 0x04; }));
  EXPECT_EQ(store->GetCommonSetupByte(100), 0);
  EXPECT_EQ(store->GetCommonSetupByte(110), 0);
  // Byte 175 is kept per engine, so both copies are checked.
  EXPECT_EQ(store->GetEngineSetupByte(175, 0), 0);
  EXPECT_EQ(store->GetEngineSetupByte(175, 1), 0);
}

TEST_F(SystemPopupsTest, OperationModeConsoleTwoDropsTheEngineEditsAndTheLockWritesNothing) {
  CommonByte(CM_SYSTEM, 0x02);   // dual console
  auto& p = Run<CPOperationMode>("SYSTEM CONFIGURATION", static_cast<ui::Window*>(&owner), nullptr);
  Press(OPMODE_MIRROR_ID);
  Press(OPMODE_CONSOLE2_ID);
  // Choosing console 2 takes back the mirror edit just made and disables the engine settings.
  EXPECT_EQ(p.Mirror(), 0);
  EXPECT_FALSE(p.Button(OPMODE_MIRROR_ID).IsEnabled());
  EXPECT_FALSE(p.Button(OPMODE_CASCADE_OFF_ID).IsEnabled());
  // Escape presses CANCEL, which also ends with 1.
  p.SendMessage(WMU_KEY, KEY_ESC, 0);
  // Since CANCEL and OK end alike, the result can't tell them apart; only the stored bytes show
  // whether anything was applied.
  EXPECT_EQ(Ended(), 1);

  owner.result = -1;
  // The lock is a two-byte word with the high byte first: the on flag goes here and the locked
  // area into the next byte.
  CommonByte(PARAMETER_LOCK_WORD, LOCK_ON >> 8);
  CommonByte(PARAMETER_LOCK_WORD + 1, LOCK_SYSTEM);
  // Earlier messages are dropped so that the first one left must be the lock's.
  view.messages.clear();
  Run<CPOperationMode>("SYSTEM CONFIGURATION", static_cast<ui::Window*>(&owner), nullptr);
  Press(OPMODE_SINGLE_ID);
  Press(OPMODE_OK_ID);
  EXPECT_EQ(Ended(), 1);
  // The popup closes under the lock as usual, so time is given for a write that should not come.
  Serve(100);
  EXPECT_EQ(store->GetCommonSetupByte(CM_SYSTEM), 0x02);
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.front().first, PARAMETER_LOCKED_MESSAGE);
  // Clearing the high byte takes the on flag away, and later writes are no longer held by the
  // lock.
  CommonByte(PARAMETER_LOCK_WORD, 0);
}

TEST_F(SystemPopupsTest, MirrorOnSetsTheWordClockUpForEveryInputsOwnClock) {
  CommonByte(CM_SYSTEM, 0x00);
  // Byte 52 starts at 0 so that the 1 expected later must come from the popup.
  CommonByte(52, 0);
  WordClockModel* clock = FindWordClockModel(&view);
  ASSERT_NE(clock, nullptr);
  // The clock model is handed to the popup, which needs it to change the word clock together with
  // the mode.
  Run<CPOperationMode>("SYSTEM CONFIGURATION", static_cast<ui::Window*>(&owner), clock);
  Press(OPMODE_MIRROR_ID);
  Press(OPMODE_OK_ID);
  EXPECT_EQ(Ended(), 1);
  // The mode and the clock are separate bytes with their own echoes, so one wait covers both.
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(CM_SYSTEM) == 0x01 && store->GetCommonSetupByte(52) == 1; }));
  EXPECT_EQ(store->GetCommonSetupByte(90), 10);
  EXPECT_EQ(store->GetCommonSetupByte(91), 10);
  // 0xAA holds 10 in each half, the same 10 as in bytes 90 and 91.
  for (int a = 92; a < 100; ++a) EXPECT_EQ(store->GetCommonSetupByte(a), 0xAA) << a;
}

TEST_F(SystemPopupsTest, UniqueNumberButtonsResultsAndKeys) {
  struct Case {
    int stored;
    ui::UINT pressed;   // 0: none
    ui::UINT end;
    int result;
  };
  // OK returns the number plus two, which keeps it clear of the 0 for CANCEL. With nothing stored
  // or pressed, OK gives 0 + 2 = 2; button index 14 is number 15 and gives 17; CANCEL drops the
  // pressed number.
  for (const Case& c : {Case{0, 0, UNIQUE_OK_ID, 2}, Case{3, UNIQUE_NUMBER_ID + 14, UNIQUE_OK_ID, 17},
                        Case{3, UNIQUE_NUMBER_ID + 4, UNIQUE_CANCEL_ID, 0}}) {
    CommonByte(CM_ENGINE_IDS, c.stored);
    owner.result = -1;
    auto& p = Run<CPUniqueNumber>(static_cast<ui::Window*>(&owner), 0);
    // Button i stands for number i + 1, so a stored 0 lights none of them.
    for (int i = 0; i < UNIQUE_NUMBERS; ++i) EXPECT_EQ(p.NumberButton(i).GetState(), i + 1 == c.stored ? 1 : 0) << i;
    if (c.pressed) Press(c.pressed);
    Press(c.end);
    EXPECT_EQ(Ended(), c.result) << c.stored;
  }
  owner.result = -1;
  auto& p = Run<CPUniqueNumber>(static_cast<ui::Window*>(&owner), 0);
  // Index 9 is number 10, second in the lower row: one step of 39 across and one of 34 down.
  EXPECT_EQ(p.NumberButton(9).GetWindowRect(), ui::Rect::FromSize(97 + 39, 103 + 34, 31, 24));
  EXPECT_EQ(p.GetClientRect().Width(), 512);
  EXPECT_EQ(p.GetClientRect().Height(), 248);
  for (const ui::UINT id : {UNIQUE_CANCEL_ID, UNIQUE_OK_ID}) {
    ASSERT_NE(p.FindDescendant(id), nullptr) << id;
    EXPECT_EQ(p.FindDescendant(id)->GetWindowRect().top, 200) << id;
  }
  SaveImage(p, "unique_number.png");
  struct Move {
    int from;
    ui::WPARAM key;
    int to;
  };
  // The upper row holds 1 to 8 and the lower 9 to 15. Down from 2 adds 8 and gives 10, but 8 has
  // no button below it and goes to 15. Left and right stop at the ends of a row.
  for (const Move& m : {Move{8, KEY_DOWN, 15}, Move{8, KEY_RIGHT, 8}, Move{9, KEY_LEFT, 9}, Move{2, KEY_DOWN, 10}}) {
    p.NumberButton(m.from - 1).TakeFocus();
    GetSkinHost().SetFocusId(UNIQUE_NUMBER_ID + static_cast<ui::UINT>(m.from - 1));
    p.SendMessage(WMU_KEY, m.key, 0);
    EXPECT_EQ(Focused(), UNIQUE_NUMBER_ID + static_cast<ui::UINT>(m.to - 1)) << m.from << " key " << m.key;
  }
  p.SendMessage(WMU_KEY, KEY_PAGE_UP, 0);   // key 4 presses OK
  // The moves shifted only the focus: the choice is still the stored 3, so OK returns 5.
  EXPECT_EQ(Ended(), 3 + 2);
}

TEST_F(SystemPopupsTest, CardSelectOffersTheModelsOfTheUnitKind) {
  // Turns the offered rows into model names, so that the order of the offer is compared along with
  // its content.
  auto names = [](const CPCardSelect& p) {
    std::vector<std::string> out;
    for (int i = 0; i < p.OfferedCount(); ++i) out.emplace_back(CardModelTable[p.OfferedRow(i)].name);
    return out;
  };
  UnitByte(4 + 2, 0);   // input unit 3: analog
  // Each unit has eight card bytes: unit index 2, position 1 is at 8 * 2 + 1 = 17.
  UnitByte(UNIT_CARDS_AT + 8 * 2 + 1, CARD_VNR4_AD);
  // 255 marks input unit 6 as having no unit, which the later cases rely on.
  UnitByte(4 + 5, 255);
  UnitByte(UNIT_OUTPUT_TYPE_BYTE, 3);
  using V = std::vector<std::string>;
  {
    auto& p = Run<CPCardSelect>(static_cast<ui::Window*>(&owner), 0, 2, 0);
    EXPECT_EQ(names(p), (V{"BLANK", "VNR2-ML", "VNR4-AD", "VNR2-MLAB", "VNR4-MLF"}));
    // The card already in the position can't be chosen again. Position 0 is empty, so that is
    // BLANK; position 1 below holds VNR4-AD, and there the third button is disabled instead.
    EXPECT_FALSE(p.CardButton(0).IsEnabled());
    for (int i = 1; i < 5; ++i) EXPECT_TRUE(p.CardButton(i).IsEnabled());
    EXPECT_EQ(Text(p.Prompt()), "Choose an input card.");
    EXPECT_EQ(Text(p.Caption(3)), "VNR2-\n MLAB");
    EXPECT_EQ(Text(p.Caption(4)), "VNR4-\n  MLF");
    // Enter on the disabled BLANK keeps the popup; BLANK returns 256 once enabled elsewhere.
    GetSkinHost().SetFocusId(CARD_SELECT_CARD_ID);
    p.SendMessage(WMU_KEY, KEY_ENTER, 0);
    Serve(50);
    EXPECT_EQ(owner.result, -1);
    p.SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
    EXPECT_EQ(Ended(), 0);
  }
  {
    owner.result = -1;
    auto& p = Run<CPCardSelect>(static_cast<ui::Window*>(&owner), 0, 2, 1);
    EXPECT_TRUE(p.CardButton(0).IsEnabled());
    EXPECT_FALSE(p.CardButton(2).IsEnabled());
    Press(CARD_SELECT_CARD_ID);
    // BLANK has its own result, apart from the 0 for CANCEL and from the model id plus one that a
    // card returns.
    EXPECT_EQ(Ended(), 256);
  }
  {
    // Two engines: an input slot with no unit that the selected engine treats as virtual offers
    // the cards of the unit the other engine reports there (analog), not the digital list.
    owner.result = -1;
    const int e = store->GetSelectedEngine();
    // These bytes are changed behind the store's setters, so the old values are kept and put back
    // by hand.
    const uint8_t system = store->m_abyCommonSetup[CM_SYSTEM], mask = store->m_abyEngineSetup[e][ES_VIRTUAL_UNITS + 1];
    const uint8_t own = store->m_abyEngineStatus[e][STATUS_SLOT_STATE + 5];
    const uint8_t other = store->m_abyEngineStatus[1 - e][STATUS_SLOT_STATE + 5];
    store->m_abyCommonSetup[CM_SYSTEM] |= 1;
    store->m_abyEngineStatus[e][STATUS_SLOT_STATE + 5] = 0;
    store->m_abyEngineStatus[1 - e][STATUS_SLOT_STATE + 5] = 0;
    // Bit 5 of this mask byte marks input unit 6 as virtual for the selected engine.
    store->m_abyEngineSetup[e][ES_VIRTUAL_UNITS + 1] |= 1 << 5;
    auto& p = Run<CPCardSelect>(static_cast<ui::Window*>(&owner), 0, 5, 0);
    EXPECT_EQ(names(p), (V{"BLANK", "VNR2-ML", "VNR4-AD", "VNR2-MLAB", "VNR4-MLF"}));
    // The offer has been read by now, so the bytes go back before the popup is closed and before
    // the next cases look at the same unit.
    store->m_abyCommonSetup[CM_SYSTEM] = system;
    store->m_abyEngineSetup[e][ES_VIRTUAL_UNITS + 1] = mask;
    store->m_abyEngineStatus[e][STATUS_SLOT_STATE + 5] = own;
    store->m_abyEngineStatus[1 - e][STATUS_SLOT_STATE + 5] = other;
    Press(CARD_SELECT_CANCEL_ID);
    EXPECT_EQ(Ended(), 0);
  }
  // No unit, an analog output unit, and a unit slot out of range.
  struct Offer {
    int side, unit;
    V names;
  };
  // Input unit 6 appears again, now without the virtual mark, and gets the other list. Unit index
  // 12 is out of range and still offers BLANK, so the popup is never without a button.
  for (const Offer& o : {Offer{0, 5, {"BLANK", "QL4-AT", "QL4-TD", "QL4-AE", "QL4-AD", "QL2-AD", "TX6AD"}},
                         Offer{1, 0, {"BLANK", "VNR4-DA"}}, Offer{0, 12, {"BLANK"}}}) {
    owner.result = -1;
    EXPECT_EQ(names(Run<CPCardSelect>(static_cast<ui::Window*>(&owner), o.side, o.unit, 0)), o.names) << o.unit;
    Press(CARD_SELECT_CANCEL_ID);
    EXPECT_EQ(Ended(), 0);
  }
}

TEST_F(SystemPopupsTest, CardSelectKeysMoveAlongTheCardsAndEndThePopup) {
  UnitByte(4 + 2, 0);   // input unit 3: analog, position 0 empty: BLANK and four models
  auto& p = Run<CPCardSelect>(static_cast<ui::Window*>(&owner), 0, 2, 0);
  ASSERT_EQ(p.OfferedCount(), 5);
  // The focus starts on CANCEL, so Enter pressed straight away wouldn't choose a card.
  EXPECT_EQ(Focused(), CARD_SELECT_CANCEL_ID);
  constexpr ui::UINT kCancel = CARD_SELECT_CANCEL_ID, kFirst = CARD_SELECT_CARD_ID, kLast = CARD_SELECT_CARD_ID + 4;
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  // The cards form one row with CANCEL after the last. Up or left from CANCEL enters at the last
  // card, and down from a card returns to CANCEL. Left still reaches the first card, BLANK,
  // although it is disabled here, and page up on a card does nothing.
  for (const Move& m : {Move{kCancel, KEY_UP, kLast}, Move{kCancel, KEY_LEFT, kLast}, Move{kCancel, KEY_RIGHT, kCancel},
                        Move{kFirst, KEY_RIGHT, kFirst + 1}, Move{kLast, KEY_RIGHT, kCancel}, Move{kLast, KEY_LEFT, kLast - 1},
                        Move{kFirst + 1, KEY_LEFT, kFirst}, Move{kFirst, KEY_LEFT, kFirst}, Move{kFirst + 2, KEY_UP, kFirst + 2},
                        Move{kFirst + 2, KEY_DOWN, kCancel}, Move{kFirst + 2, KEY_PAGE_UP, kFirst + 2}}) {
    ASSERT_TRUE(FocusControl(p, m.from));
    p.SendMessage(WMU_KEY, m.key, 0);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
  Serve(20);
  // None of the keys above may have ended the popup.
  EXPECT_EQ(owner.result, -1);
  // Enter on an enabled card ends with its model id + 1 (VNR4-AD is the third offer).
  ASSERT_TRUE(FocusControl(p, kFirst + 2));
  p.SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_EQ(Ended(), CARD_VNR4_AD + 1);
  // Without this reset, the wait below would return the result of the first popup.
  owner.result = -1;
  auto& q = Run<CPCardSelect>(static_cast<ui::Window*>(&owner), 1, 0, 0);
  q.SendMessage(WMU_KEY, KEY_ESC, 0);
  EXPECT_EQ(Ended(), 0);
}

}  // namespace
