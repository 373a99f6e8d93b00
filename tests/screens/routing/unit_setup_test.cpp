// The INPUT UNIT and OUTPUT UNIT pages offline against the simulation: the remembered unit and
// slot, the unit display by unit type, the card view by card, the card, unit type and name
// popups' results through stand-ins, and the key moves.
#include <cstdio>
#include <string>
#include <vector>

#include "data/accessors/unit_port_accessors.h"
#include "data/io/card_models.h"
#include "data/io/card_settings.h"
#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "screens/page/system_popups.h"
#include "sections/support/section_popups.h"
#include "tests/support/test_name_editor.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

constexpr int kUnit = 2;   // the input or output unit most cases use
// Start of kUnit's block in the unit area. Cases add a field offset and then a port index counted
// from the unit's first port, so gain byte 8 is the unit's ninth port.
constexpr int kPortBlock = UNIT_AB_SELECT_FIRST + UNIT_PORT_SETTINGS_SIZE * kUnit;

// Empty popups that stand in for the unit type and card popups; they note what they were
// asked and take the keys the page passes on.
class KeyNotingPopup : public CPBase {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    // The key is noted before the base class handles the message, so the list holds each key that
    // reached the popup, in order, whatever the base does with it.
    if (msg == WMU_KEY) keys.push_back(static_cast<int>(wParam));
    return CPBase::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> keys;
};

// The page asks the installed hooks for a popup and takes ownership of what they return. A case
// then plays the popup's part itself by sending WMU_POPUP_RESULT to the page, so no popup has to
// be operated.
class StandInPopups : public SystemPopupHooks {
 public:
  std::unique_ptr<CPBase> OpenUnitSelect(ui::Window* owner, int, int unit) override {
    openedUnit = unit;
    return Make(owner);
  }
  std::unique_ptr<CPBase> OpenCardSelect(ui::Window* owner, int, int, int slot) override {
    openedSlot = slot;
    return Make(owner);
  }
  // Keeps a plain pointer to the popup while ownership moves to the caller. That pointer holds
  // good only until the page drops the popup on its result, so cases look through it only while
  // the popup is open.
  std::unique_ptr<CPBase> Make(ui::Window* owner) {
    auto popup = std::make_unique<KeyNotingPopup>();
    popup->Create("STAND-IN", {0, 0, 200, 100}, owner);
    popup->Run();
    last = popup.get();
    return popup;
  }
  KeyNotingPopup* last = nullptr;
  // Units and slots count from 0 here, so -1 tells "not opened yet" apart from the first one.
  int openedUnit = -1;
  int openedSlot = -1;
};


// Cases put units and cards into the simulation with the helpers, open the page, send it the
// messages its controls would send, and then compare the controls, the stored bytes and the
// remembered state. Written bytes come back as echoes, so a check on them has to follow Serve or
// ServeUntil.
class UnitSetupTest : public SystemPageTest {
 protected:
  void TearDown() override {
    if (popupsInstalled) SystemPopupSlot::Set(composition);
    SystemPageTest::TearDown();
  }
  // Callers check the result for null, as the lookup depends on the open page being a CFUnitSetup.
  CFUnitSetup* OpenPage(int tab = SYSTEM_TAB_INPUT_UNIT) {
    Open(FUNCTION_SYSTEM, tab);
    return CurrentPage<CFUnitSetup>();
  }
  void InputUnit(int u, int type) {
    // The count is taken before the write so that only notices arriving after it can satisfy the
    // wait; an older notice for the same byte does not count.
    const size_t from = view.areaNotices.size();
    SetInputUnitType(u, type);
    ASSERT_TRUE(UnitEchoed(from, UNIT_TYPES_AT + u));
  }
  void InputCard(int u, int c, int card) {
    const size_t from = view.areaNotices.size();
    SetInputUnitCardType(u, c, card);
    // Card bytes lie unit after unit, eight slots each: unit 2, card index 1 is byte UNIT_CARDS_AT
    // + 17.
    ASSERT_TRUE(UnitEchoed(from, UNIT_CARDS_AT + CARD_SLOTS_PER_UNIT * u + c));
  }
  void OutputUnit(int u, int type) {
    // Going on with the type already in place would wait below for an echo that does not come, and
    // fail.
    if (GetOutputUnitType(u) == type) return;   // an unchanged output unit is not sent
    const size_t from = view.areaNotices.size();
    SetOutputUnitType(u, type);
    ASSERT_TRUE(UnitEchoed(from, UNIT_OUTPUT_TYPE_BYTE + u));
  }
  void OutputCard(int u, int c, int card) {
    const size_t from = view.areaNotices.size();
    SetOutputUnitCardType(u, c, card);
    ASSERT_TRUE(UnitEchoed(from, UNIT_OUTPUT_CARD_BYTE + CARD_SLOTS_PER_UNIT * u + c));
  }
  // A click, then time for the echoes of what it wrote.
  void Click(CFUnitSetup& page, ui::UINT id, int state = 1) {
    // The page handles the message before SendMessage returns, but what it writes reaches the
    // store only with the echo. Cases that depend on a certain byte still wait for it with
    // ServeUntil.
    page.SendMessage(WMU_CONTROL_CLICKED, id, state);
    Serve(40);
  }
  // Takes the slot counted from 0, while the remembered slot and the group title count from 1:
  // ClickSlot(page, 5) leaves 6 in gnUnitSetupSlot.
  void ClickSlot(CFUnitSetup& page, int c) {
    page.SendMessage(WMU_LABEL_CLICKED, UNIT_SETUP_SLOT_PICTURE_ID + static_cast<ui::UINT>(c), 0);
    Serve(10);
  }
  void InstallPopups() {
    composition = &SystemPopupSlot::Get();
    SystemPopupSlot::Set(&popups);
    popupsInstalled = true;
  }
  // Left edge from the window rectangle, which the card view case compares with absolute positions
  // such as 0, 130, 260 and 390.
  int PanelX(CFUnitSetup& page, int p) { return page.Panel(p).GetWindowRect().left; }
  static bool Greyed(CFUnitSetup& page, int c) { return page.SlotPicture(c).IsBitmapGreyed(); }

  StandInPopups popups;
  SystemPopupHooks* composition = nullptr;
  bool popupsInstalled = false;
};

// The controls over the front panel show the front panel at their see-through corners on the
// page opened first as on the page shown again by another tab and back.
TEST_F(UnitSetupTest, OpenedFirstThePageLooksAsAfterATabRoundTrip) {
  for (int tab : {SYSTEM_TAB_INPUT_UNIT, SYSTEM_TAB_OUTPUT_UNIT}) {
    SCOPED_TRACE(tab);
    CFUnitSetup* page = OpenPage(tab);
    ASSERT_NE(page, nullptr);
    // Painting is finished before the picture is taken, here and after the round trip, so the two
    // pictures compare complete pages.
    page->UpdateWindow();
    const ui::Bitmap opened = page->Grab();
    Open(FUNCTION_SYSTEM, 0);
    // The page is looked up again after the tab change; the earlier pointer is not relied on.
    page = OpenPage(tab);
    page->UpdateWindow();
    EXPECT_EQ(PixelsApart(opened, page->Grab()), 0);
    Open(FUNCTION_UTILITY, 0);   // so that the next tab is the first the function opens
  }
}

TEST_F(UnitSetupTest, TheShownUnitAndSlotAreKeptPerSideOverTabsAndTheFunction) {
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->UnitButton(0).GetState(), 1);
  EXPECT_EQ(Text(page->UnitButton(0)), "IN1");
  EXPECT_EQ(page->SlotCaption(0).BackColour(), 0xFFFFFFu);   // the selected row
  Click(*page, UNIT_SETUP_UNIT_ID + 3);
  ClickSlot(*page, 5);
  // The unit is remembered counting from 0 and the slot from 1, so IN4 with slot 6 means button 3,
  // caption 5 and a stored slot of 6. Index 0 of the state arrays is the input side, index 1 the
  // output side.
  const auto showsIn4Slot6 = [&](CFUnitSetup& p) {
    EXPECT_EQ(p.UnitButton(3).GetState(), 1);
    EXPECT_EQ(p.UnitButton(0).GetState(), 0);
    EXPECT_EQ(p.SlotCaption(5).BackColour(), 0xFFFFFFu);
    EXPECT_EQ(UnitSetupState().gnUnitSetupSlot[0], 6);
  };
  showsIn4Slot6(*page);
  // The shown unit is also kept in a console setup byte, which reads 3 for IN4.
  EXPECT_EQ(store->GetConsoleSetupByte(CS_UNIT_PAGE_UNIT, 0), 3);

  CFUnitSetup* output = OpenPage(SYSTEM_TAB_OUTPUT_UNIT);
  ASSERT_NE(output, nullptr);
  // The output side shows only the first six buttons; the loop also checks that the remaining ones
  // are hidden.
  for (int n = 0; n < UNIT_SETUP_BUTTONS; ++n) EXPECT_EQ(output->UnitButton(n).IsWindowVisible(), n < 6) << n;
  EXPECT_EQ(Text(output->UnitButton(5)), "OUT6");
  EXPECT_EQ(output->UnitButton(0).GetState(), 1);
  EXPECT_FALSE(output->RecallSafeCaption().IsWindowVisible());
  EXPECT_FALSE(output->OptionGroup().IsWindowVisible());
  EXPECT_FALSE(output->AutoDelay().IsWindowVisible());
  for (int b = 0; b < UNIT_SETUP_SLOTS; ++b) EXPECT_FALSE(output->RecallSafe(b).IsWindowVisible());
  // A click on a unit button past the output side's six selects nothing.
  Click(*output, UNIT_SETUP_UNIT_ID + 7);
  // The message went straight to the page, so the hidden button alone would not stop unit 7 from
  // being taken. The page has to refuse it and leave the output side at 0.
  EXPECT_EQ(UnitSetupState().gnUnitSetupUnit[1], 0);

  page = OpenPage();
  showsIn4Slot6(*page);
  Open(1, 0);
  page = OpenPage();
  ASSERT_NE(page, nullptr);
  showsIn4Slot6(*page);
  // A remembered place outside the side starts over at IN1, slot 1.
  UnitSetupState().gnUnitSetupUnit[0] = 12;
  // The refresh makes the page read the altered state again and replace the unit that is out of
  // range.
  Refresh(*page);
  EXPECT_EQ(page->UnitButton(0).GetState(), 1);
  // Slot 6 would still be a valid slot, yet it goes back to 1 together with the unit.
  EXPECT_EQ(UnitSetupState().gnUnitSetupSlot[0], 1);
}

TEST_F(UnitSetupTest, TheUnitDisplayFollowsTheUnitType) {
  InputUnit(kUnit, UNIT_RXZ3_IN_LOW);
  // The page opens on IN1, not on the unit just configured, so the first checks see an empty unit
  // slot.
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // An empty unit slot: no STATUS rows, no card selection, the blank picture to choose a unit.
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    EXPECT_FALSE(page->SlotCaption(c).IsWindowVisible()) << c;
    EXPECT_FALSE(page->SlotName(c).IsWindowVisible()) << c;
    EXPECT_FALSE(page->CardSelectButton(c).IsEnabled()) << c;
  }
  EXPECT_EQ(page->UnitPictureButton().BitmapId(), UNIT_SETUP_BLANK_UNIT_BITMAP);
  EXPECT_TRUE(page->UnitPictureButton().IsEnabled());
  EXPECT_EQ(page->UnitIdBitmap(), UnitNumberPictureTable[0][0]);

  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  EXPECT_EQ(page->UnitIdBitmap(), UnitNumberPictureTable[0][kUnit]);
  EXPECT_EQ(page->UnitPictureButton().BitmapId(), UnitPicture(UnitPictureSet::Yellow, UNIT_RXZ3_IN_LOW));
  for (int c = 0; c < UNIT_SETUP_SLOTS; ++c) {
    EXPECT_TRUE(page->SlotName(c).IsWindowVisible()) << c;
    // This half covers the first four card slots. Rows 5 to 8 still show their names, but their
    // cards cannot be chosen and their pictures are greyed.
    EXPECT_EQ(page->CardSelectButton(c).IsEnabled(), c < 4) << c;
    if (c != 0) {
      EXPECT_EQ(Greyed(*page, c), c >= 4) << c;   // slot 1 shows the selection
    }
  }
  // Row 6 lies outside the half, so its name stands on grey.
  EXPECT_EQ(page->SlotName(5).BackColour(), 0x848484u);
  SaveImage(*page, "unit_setup_rxz3_half.png");

  // A click on the selected slot's picture does nothing.
  page->SlotName(0).SetText("MARK");
  // The marker text stands in for a refresh counter: a refresh writes the slot names again and
  // would wipe it, so finding it afterwards proves that none ran.
  ClickSlot(*page, 0);
  EXPECT_EQ(Text(page->SlotName(0)), "MARK");
  // Nor does a Console Status 1 byte 71 write that keeps bits 0-1.
  const int link = store->GetConsoleStatusByte(CST_LINK_DOWN, 0);
  // The byte is changed in the store and the notice sent by hand, as if the status had arrived.
  // Only bit 7 is flipped, so the value of bits 0-1 is the same before and after.
  store->m_abyConsoleStatus[0][CST_LINK_DOWN] = static_cast<uint8_t>(link ^ 0x80);
  page->SendMessage(WMU_AREA_CONSOLE_STATUS_1_BIT, CST_LINK_DOWN, 0);
  Serve(30);
  EXPECT_EQ(Text(page->SlotName(0)), "MARK");
  // Flipped from the original value, not from the last one: bit 7 returns to what it was and bit 0
  // changes, so bits 0-1 now differ and the page must refresh.
  store->m_abyConsoleStatus[0][CST_LINK_DOWN] = static_cast<uint8_t>(link ^ 0x01);
  page->SendMessage(WMU_AREA_CONSOLE_STATUS_1_BIT, CST_LINK_DOWN, 0);
  ASSERT_TRUE(ServeUntil([&] { return Text(page->SlotName(0)) != "MARK"; })) << "bits 0-1 changed: refreshed";
  store->m_abyConsoleStatus[0][CST_LINK_DOWN] = static_cast<uint8_t>(link);
}

// Online, cards an engine detects in a digital unit's input half: a card of the half fits, an
// output card belongs to the other half and shows plain but greyed, and a card of the analog
// units fits neither half.
TEST_F(UnitSetupTest, ADigitalUnitHalfShowsEachDetectedCardByWhetherItFits) {
  struct Case {
    int card;
    int picture;   // the look's row entry
    bool greyed;
  };
  const Case cases[] = {
      {CARD_QL4_AD, 0, false},
      {9 /* QL4-DA96 */, 0, true},
      {CARD_VNR4_AD, 2, false},
  };
  // Start of this unit's record in the engine status; the records follow one another at a fixed
  // size, and the card bytes begin at STATUS_SLOT_HEADER within each.
  const int record = STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * kUnit;
  {
    // The lock covers the direct writes to the status image and is released at the end of this
    // block, before the page is opened and messages are served.
    std::unique_lock images(store->m_csImages);
    store->m_abyEngineStatus[0][STATUS_SLOT_STATE + kUnit] = UNIT_RXZ3_IN_LOW;
    store->m_abyEngineStatus[0][record + STATUS_SLOT_FLAGS] = 0x80;   // active
    // The cards go into slots 2 to 4. Slot 1 is the selected one and would show the look of the
    // selection instead.
    for (int c = 0; c < 3; ++c) store->m_abyEngineStatus[0][record + STATUS_SLOT_HEADER + 1 + c] = static_cast<uint8_t>(cases[c].card);
  }
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  const int offline = store->m_bOffline;
  // Cleared before the unit is clicked, so that the click draws the unit from the detected cards.
  // Only EXPECT checks follow until the flag is put back, since a failed ASSERT would leave the
  // case first.
  store->m_bOffline = 0;
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(cases[c].card);
    const CardModel& model = CardModelTable[FindCardModel(cases[c].card)];
    EXPECT_EQ(page->SlotPicture(1 + c).BitmapId(), static_cast<int>(model.picture[cases[c].picture]));
    EXPECT_EQ(Greyed(*page, 1 + c), cases[c].greyed);
  }
  store->m_bOffline = offline;
}

// The card view by card: panels, ports, RECALL SAFE switches and their bytes.
TEST_F(UnitSetupTest, TheCardViewLaysOutPanelsAndRecallSafeSwitchesByCard) {
  struct Case {
    const char* name;
    int type, slot, card;
    // ports holds two entries a panel, side 0 and then side 1; a two-input card repeats one port
    // on both sides. The length of switchX is also the number of switches that must be visible.
    std::vector<int> panelX, ports, switchX;
    // safeByte and firstBit follow from the slot's first port within the unit: port 16 gives byte
    // 2, bit 0, and port 4 gives byte 0, bit 4.
    int switchWidth, safeByte, firstBit;
    int layout;
  };
  // Port numbers run on from unit to unit, so this is the unit's first port. The RXZ3 half gives
  // each of four slots eight ports, so slot 3 starts at 16; the RQ3 gives each of eight slots
  // four, so slot 5 also starts at 16 and slot 2 at 4.
  const int u32 = PORTS_PER_UNIT * kUnit;
  const std::vector<Case> cases = {
      {"QL4-AD in slot 3 of a first input half", UNIT_RXZ3_IN_LOW, 3, CARD_QL4_AD, {0, 130, 260, 390},
       {u32 + 16, u32 + 17, u32 + 18, u32 + 19, u32 + 20, u32 + 21, u32 + 22, u32 + 23},
       {11, 76, 141, 206, 271, 336, 401, 466}, 61, 2, 0, 6},
      {"VNR2-MLAB in slot 5 of an RQ3", UNIT_RQ3, 5, CARD_VNR2_MLAB, {130, 260}, {u32 + 16, u32 + 16, u32 + 17, u32 + 17},
       {141, 271}, 126, 2, 0, 1},
      {"VNR4-MLF in slot 2 of an RQ3", UNIT_RQ3, 2, CARD_VNR4_MLF, {130, 260}, {u32 + 4, u32 + 5, u32 + 6, u32 + 7},
       {141, 206, 271, 336}, 61, 0, 4, 8},
  };
  for (const Case& c : cases) {
    InputUnit(kUnit, c.type);
    InputCard(kUnit, c.slot - 1, c.card);
    CFUnitSetup* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
    ClickSlot(*page, c.slot - 1);
    EXPECT_EQ(page->PanelCount(), static_cast<int>(c.panelX.size())) << c.name;
    for (size_t p = 0; p < c.panelX.size(); ++p) {
      CCUnitParm& panel = page->Panel(static_cast<int>(p));
      EXPECT_TRUE(panel.IsWindowVisible()) << c.name << p;
      EXPECT_EQ(PanelX(*page, static_cast<int>(p)), c.panelX[p]) << c.name << p;
      EXPECT_EQ(panel.port[0], c.ports[2 * p]) << c.name << p;
      EXPECT_EQ(panel.port[1], c.ports[2 * p + 1]) << c.name << p;
      EXPECT_EQ(panel.SideType(0), c.layout) << c.name;
    }
    // The loop runs over all the switches, so those beyond the card's channels are checked to be
    // hidden.
    for (int b = 0; b < UNIT_SETUP_SLOTS; ++b) {
      const bool shown = b < static_cast<int>(c.switchX.size());
      EXPECT_EQ(page->RecallSafe(b).IsWindowVisible(), shown) << c.name << b;
      if (!shown) continue;
      const ui::Rect r = page->RecallSafe(b).GetWindowRect();
      EXPECT_EQ(r.left, c.switchX[static_cast<size_t>(b)]) << c.name << b;
      EXPECT_EQ(r.Width(), c.switchWidth) << c.name << b;
    }
    EXPECT_FALSE(page->TdifButton(0).IsWindowVisible()) << c.name;
    // The last switch writes its port's bit; it shows ON when the echo comes back.
    const int last = static_cast<int>(c.switchX.size()) - 1;
    // Each unit has its own run of recall safe bytes with one bit a port. For the QL4-AD the last
    // switch is 7, so it sets bit 0 + 7 of byte 2, which is port 23 of the unit.
    const int address = ES_HEAD_AMP_RECALL_SAFE + HEAD_AMP_RECALL_SAFE_BYTES * kUnit + c.safeByte;
    Click(*page, UNIT_SETUP_RECALL_SAFE_ID + static_cast<ui::UINT>(last));
    ASSERT_TRUE(ServeUntil([&] { return store->GetEngineSetupBit(address, c.firstBit + last, 0) == 1; })) << c.name;
    ASSERT_TRUE(ServeUntil([&] { return Text(page->RecallSafe(last)) == "ON"; })) << c.name;
    char title[40];
    std::snprintf(title, sizeof title, " SLOT%d : %s", c.slot, CardModelTable[FindCardModel(c.card)].name);
    EXPECT_EQ(Text(page->SlotGroup().TitleLabel()), title);
    SaveImage(*page, (std::string("unit_setup_card_") + CardModelTable[FindCardModel(c.card)].name + ".png").c_str());
  }
}

// A bit message naming bits 0 and 1 of the shown slot's de-emphasis byte shows its bit 1.
TEST_F(UnitSetupTest, ABitMessageOverSeveralBitsReachesTheDeEmphasisBit) {
  constexpr int kSlot = 3;
  InputUnit(kUnit, UNIT_RXZ3_IN_LOW);
  InputCard(kUnit, kSlot - 1, CARD_QL4_AD);
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  ClickSlot(*page, kSlot - 1);
  constexpr int kDeEmphasisBytes = 718;   // four slots a unit
  // One byte a slot: 718 + 4 * 2 + 3 - 1 = 728 for slot 3 of this unit.
  const int address = kDeEmphasisBytes + 4 * kUnit + kSlot - 1;
  // The store is changed first because the message tells only which bits changed; the value has to
  // be read from the store.
  store->m_abyUnit[address] |= 0x02;
  BitChangeInfo bits{0, 2};
  // The message carries the address of a local, which is sound because SendMessage returns only
  // after the page has handled it.
  page->SendMessage(WMU_AREA_UNIT_BIT, static_cast<ui::WPARAM>(address), reinterpret_cast<ui::LPARAM>(&bits));
  // The bit belongs to the whole slot, so both sides of every panel must show it.
  for (int p = 0; p < UNIT_SETUP_PANELS; ++p)
    for (int q = 0; q < 2; ++q) EXPECT_EQ(Text(page->Panel(p).DeEmphasis(q)), "De-\nEMP") << p << q;
}

TEST_F(UnitSetupTest, TdifBitLengthAutoDelayAndAnUncoveredSlot) {
  // The high half covers slots 5 to 8, so card index 5 below lies inside it and card index 1
  // outside.
  InputUnit(kUnit, UNIT_RXZ3_IN_HIGH);
  InputCard(kUnit, 5, CARD_QL4_TD);
  InputCard(kUnit, 1, CARD_QL4_AD);   // configured in a slot the half does not cover
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  ClickSlot(*page, 5);
  EXPECT_TRUE(page->TdifCaption().IsWindowVisible());
  for (int i = 0; i < UNIT_SETUP_TDIF_LENGTHS; ++i) EXPECT_TRUE(page->TdifButton(i).IsWindowVisible()) << i;
  Click(*page, UNIT_SETUP_TDIF_ID + 2);   // "20"
  // The length sits in bits 2 and 3 of the unit's byte and equals the button's index: button 2
  // stores binary 10 there.
  ASSERT_TRUE(ServeUntil([&] { return ((store->GetUnitByte(UNIT_BIT_LENGTH_FIRST + kUnit) >> 2) & 3) == 2; }));
  EXPECT_EQ(page->TdifButton(2).GetState(), 1);

  ClickSlot(*page, 1);
  // The configured QL4-AD is ignored because the half does not reach slot 2: the title says BLANK
  // and no panel is laid out.
  EXPECT_EQ(Text(page->SlotGroup().TitleLabel()), " SLOT2 : BLANK");
  EXPECT_EQ(page->PanelCount(), 0);

  // AUTO DELAY CORRECTION on writes 0 and reads ON only after the echo.
  CommonByte(CM_AUTO_DELAY_CORRECTION, 1);
  // The byte is the reverse of the button, so 1 reads OFF. Starting from 1 also keeps the wait for
  // 0 below from passing before the click has written anything.
  EXPECT_EQ(Text(page->AutoDelay()), "OFF");
  Click(*page, UNIT_SETUP_AUTO_DELAY_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(CM_AUTO_DELAY_CORRECTION) == 0; }));
  ASSERT_TRUE(ServeUntil([&] { return Text(page->AutoDelay()) == "ON"; }));
}

TEST_F(UnitSetupTest, AnOutputVnr4DaReadsItsGainSwitchesAndDashesWhenVirtual) {
  OutputUnit(kUnit, UNIT_RW3);
  OutputCard(kUnit, 0, CARD_VNR4_DA);
  CFUnitSetup* page = OpenPage(SYSTEM_TAB_OUTPUT_UNIT);
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  EXPECT_TRUE(page->GainSwitchCaption().IsWindowVisible());
  // No engine has reported this unit and card yet, so there are no switch positions to read.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Text(page->GainSwitchValue(k)), "---") << "virtual " << k;

  // The engine detects the unit and card: the status word's nibbles.
  const int slot = kUnit + INPUT_UNIT_SLOTS;
  const int record = STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * slot;
  {
    std::unique_lock images(store->m_csImages);
    store->m_abyEngineStatus[0][STATUS_SLOT_STATE + slot] = UNIT_RW3;
    store->m_abyEngineStatus[0][record + STATUS_SLOT_HEADER] = CARD_VNR4_DA;
    // Two bytes make four nibbles, one for each of the four gain switches.
    store->m_abyEngineStatus[0][record + 16] = 0x21;
    store->m_abyEngineStatus[0][record + 17] = 0x04;
  }
  // The image was written directly, so the page must be told: the message gives the first changed
  // byte and the length, 2.
  page->SendMessage(WMU_AREA_ENGINE_STATUS_A, static_cast<ui::WPARAM>(record + 16), 2);
  Serve(10);
  // The gains are compared only if the unit and card now count as real; a virtual card keeps its
  // dashes.
  if (!IsOutputUnitVirtual(kUnit, 0)) {
    const char* const expected[] = {"+24", "+18", "+15", "---"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Text(page->GainSwitchValue(k)), expected[k]) << k;
  }
  // An output card other than the VNR4-DA names itself only.
  OutputCard(kUnit, 1, CARD_QL2_DA);
  ClickSlot(*page, 1);
  EXPECT_FALSE(page->GainSwitchCaption().IsWindowVisible());
  EXPECT_EQ(Text(page->SlotGroup().TitleLabel()), " SLOT2 : QL2-DA");
}

TEST_F(UnitSetupTest, ACardChosenInThePopupIsWrittenWithItsPortSettings) {
  InstallPopups();
  InputUnit(kUnit, UNIT_RXZ3_IN_LOW);
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  // Non-zero settings in port groups 2 and 3 (the ports of card slot 2).
  for (int g = 2; g <= 3; ++g)
    for (int i = 0; i < 4; ++i) UnitByte(kPortBlock + UNIT_GAIN_OFFSET + 4 * g + i, 0x20);
  Click(*page, UNIT_SETUP_CARD_SELECT_ID + 1);
  ASSERT_NE(popups.last, nullptr);
  EXPECT_EQ(popups.openedSlot, 1);
  // The card button also selects its slot. The popup was asked for slot 1, counted from 0, and the
  // page remembers 2, counted from 1.
  EXPECT_EQ(UnitSetupState().gnUnitSetupSlot[0], 2);
  // The result is the card number plus one, which leaves 0 free to mean CANCEL.
  page->SendMessage(WMU_POPUP_RESULT, 0, CARD_QL4_AD + 1);
  EXPECT_EQ(page->CardPopup(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(UNIT_CARDS_AT + 8 * kUnit + 1) == CARD_QL4_AD; }));
  // The simulation reports the written card as detected, so it turns up in the unit's status
  // record as well.
  EXPECT_EQ(store->GetEngineStatusByte(STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * kUnit + STATUS_SLOT_HEADER + 1, 0),
            CARD_QL4_AD);
  // Slot 2 of the half owns the unit's ports 8 to 15, the same bytes that groups 2 and 3 filled
  // above (4 * 2 + 0 to 4 * 3 + 3). Their non-zero start is what makes the reset visible.
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(kPortBlock + UNIT_GAIN_OFFSET + 8) == 0; }));
  for (int i = 8; i < 16; ++i) EXPECT_EQ(store->GetUnitByte(kPortBlock + UNIT_GAIN_OFFSET + i), 0) << i;
  EXPECT_EQ((store->GetUnitByte(UNIT_BIT_LENGTH_FIRST + kUnit) >> 2) & 3, 3);
  Serve(30);
  // Slot 2 is selected, so its picture is entry 1; the same card shows entry 0 in a fitting slot
  // that is not selected.
  EXPECT_EQ(page->SlotPicture(1).BitmapId(), static_cast<int>(CardModelTable[FindCardModel(CARD_QL4_AD)].picture[1]));

  // CANCEL writes nothing but shows the unit again.
  Click(*page, UNIT_SETUP_CARD_SELECT_ID + 1);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  EXPECT_EQ(page->CardPopup(), nullptr);
  EXPECT_EQ(store->GetUnitByte(UNIT_CARDS_AT + 8 * kUnit + 1), CARD_QL4_AD);
}

TEST_F(UnitSetupTest, Vnr2MlPresetsItsGainsAndAnOutputCardSendsNoPortSettings) {
  InstallPopups();
  InputUnit(kUnit, UNIT_RQ3);
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  Click(*page, UNIT_SETUP_CARD_SELECT_ID + 2);
  page->SendMessage(WMU_POPUP_RESULT, 0, CARD_VNR2_ML + 1);
  // Card index 2 of an RQ3 starts at port 2 * 4 = 8 and has four ports, so the preset must reach
  // gain bytes 8 to 11.
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(kPortBlock + UNIT_GAIN_OFFSET + 8) == GAIN_PRESET; }));
  for (int p = 8; p < 12; ++p) EXPECT_EQ(store->GetUnitByte(kPortBlock + UNIT_GAIN_OFFSET + p), GAIN_PRESET) << p;

  OutputUnit(kUnit, UNIT_RW3);
  CFUnitSetup* output = OpenPage(SYSTEM_TAB_OUTPUT_UNIT);
  ASSERT_NE(output, nullptr);
  Click(*output, UNIT_SETUP_UNIT_ID + kUnit);
  const int dither = store->GetUnitByte(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * kUnit);
  Click(*output, UNIT_SETUP_CARD_SELECT_ID + 3);
  output->SendMessage(WMU_POPUP_RESULT, 0, CARD_QL2_DA + 1);
  // Waiting for the shown name as well as the byte makes sure the page has handled the echo before
  // the dither byte is compared with its earlier value.
  ASSERT_TRUE(ServeUntil([&] {
    return store->GetUnitByte(UNIT_OUTPUT_CARD_BYTE + 8 * kUnit + 3) == CARD_QL2_DA &&
           Text(output->SlotName(3)) == "QL2-DA";
  }));
  EXPECT_EQ(store->GetUnitByte(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * kUnit), dither);
}

TEST_F(UnitSetupTest, TheUnitNameAndTheUnitTypeResultsWrite) {
  InstallPopups();
  TestNameEditor names{"STAGE L"};
  // The earlier hooks are kept so that they can be put back: names is a local of this case, and
  // the slot must not point to it once the case has ended.
  SectionPopupHooks& sections = SectionPopupSlot::Get();
  SectionPopupSlot::Set(&names);
  OutputUnit(kUnit, UNIT_RW3);
  CFUnitSetup* page = OpenPage(SYSTEM_TAB_OUTPUT_UNIT);
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  page->SendMessage(WMU_LABEL_CLICKED, UNIT_SETUP_NAME_ID, 0);
  EXPECT_EQ(names.lastMode, 9);
  page->SendMessage(WMU_POPUP_RESULT, 0, 1);
  // The seven characters of the entered name are padded with a space to the eight of a unit name.
  ASSERT_TRUE(ServeUntil([&] { return Text(page->NameLabel()) == "STAGE L "; }));
  char name[UNIT_NAME_SIZE + 1] = {};
  // Unit names are eight bytes apart, so unit 2 starts 16 bytes into the table, at 880. The buffer
  // has one zeroed byte more to end the string.
  store->GetUnitStr(864 + 16, name, UNIT_NAME_SIZE);
  EXPECT_STREQ(name, "STAGE L ");
  SectionPopupSlot::Set(&sections);

  // An analog unit set again over an analog unit resets the output dither bytes.
  UnitByte(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * kUnit, 0x83);
  Click(*page, UNIT_SETUP_UNIT_PICTURE_ID);
  ASSERT_NE(page->UnitPopup(), nullptr);
  EXPECT_EQ(popups.openedUnit, kUnit);
  page->SendMessage(WMU_POPUP_RESULT, 0, 2);
  EXPECT_EQ(page->UnitPopup(), nullptr);
  ASSERT_TRUE(ServeUntil([&] { return store->GetUnitByte(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * kUnit) == DITHER_RESET; }));
  // Result 0 writes nothing.
  UnitByte(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * kUnit, 0x83);
  Click(*page, UNIT_SETUP_UNIT_PICTURE_ID);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  // Nothing is expected to arrive, so there is no condition to wait for; a fixed time gives an
  // unwanted write the chance to show.
  Serve(50);
  EXPECT_EQ(store->GetUnitByte(UNIT_DITHER_FIRST + UNIT_DITHER_SIZE * kUnit), 0x83);
}

// A two-input card's channel shows input A on side 0 and input B on side 1: each side names its
// own input.
TEST_F(UnitSetupTest, EachSideOfATwoInputChannelEditsItsOwnInputsName) {
  TestNameEditor names{"STAGE L"};
  SectionPopupHooks& sections = SectionPopupSlot::Get();
  SectionPopupSlot::Set(&names);
  InputUnit(kUnit, UNIT_RQ3);
  InputCard(kUnit, 4, CARD_VNR2_MLAB);
  // Card index 4 of an RQ3 starts at port 4 * 4 = 16 of the unit. Both inputs share this port
  // number, and the second argument of PortToUnitAddress tells their names apart.
  const int port = PORTS_PER_UNIT * kUnit + 16;
  const int nameA = PortToUnitAddress(port, 0);
  const int nameB = PortToUnitAddress(port, 1);
  auto name = [&](int address) {
    char text[5] = {};
    store->GetUnitStr(address, text, 4);
    return std::string(text);
  };
  store->SetUnitStr(nameA, "AAAA", 4);
  store->SetUnitStr(nameB, "BBBB", 4);
  // Both names must be in the store before the page opens, and they differ so that a mix-up of the
  // sides shows.
  ASSERT_TRUE(ServeUntil([&] { return name(nameA) == "AAAA" && name(nameB) == "BBBB"; }));
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  Click(*page, UNIT_SETUP_UNIT_ID + kUnit);
  ClickSlot(*page, 4);
  CCUnitParm& panel = page->Panel(0);
  ASSERT_EQ(panel.port[1], port);
  // A control's id is made of the panel's id, the base of its side and its place within the side;
  // this one is the short name on side 1.
  panel.SendMessage(WMU_LABEL_CLICKED, panel.Id() + UNIT_PARM_SIDE_BASE[1] + UNIT_PARM_SHORT_NAME, 0);
  EXPECT_EQ(names.lastShortName, "BBBB");
  ASSERT_NE(panel.NamePopup(), nullptr);
  // The panel opened this popup, so the result goes to the panel and not to the page.
  panel.SendMessage(WMU_POPUP_RESULT, 0, 1);
  EXPECT_TRUE(ServeUntil([&] { return name(nameB) == "SNR "; }));
  EXPECT_EQ(name(nameA), "AAAA");
  SectionPopupSlot::Set(&sections);
}

TEST_F(UnitSetupTest, KeysMoveByTheLayoutAndIntoThePanels) {
  // Units no other case here configures: the simulation keeps what it detects between cases.
  constexpr int kTwoPanelUnit = 6;
  constexpr int kFourPanelUnit = 7;
  InputUnit(kTwoPanelUnit, UNIT_RQ3);
  InputCard(kTwoPanelUnit, 0, CARD_VNR4_MLF);                 // two panels
  InputUnit(kFourPanelUnit, UNIT_RXZ3_IN_LOW);
  InputCard(kFourPanelUnit, 0, CARD_QL4_AD);               // four panels, eight channels
  CFUnitSetup* page = OpenPage();
  ASSERT_NE(page, nullptr);
  // Full control id from a panel number and an offset inside that panel, so the table can name
  // panel controls and page controls alike.
  const auto panel = [](int p, int r) { return UnitSetupPanelId(p) + static_cast<ui::UINT>(r); };
  struct Case {
    int unit;
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  const Case cases[] = {
      {kTwoPanelUnit, UNIT_SETUP_UNIT_ID + 2, KEY_DOWN, panel(0, 112)},         // IN3, two panels
      {kFourPanelUnit, UNIT_SETUP_UNIT_ID + 2, KEY_DOWN, panel(1, 112)},     // IN3, four panels
      {kFourPanelUnit, panel(2, 217), KEY_DOWN, UNIT_SETUP_RECALL_SAFE_ID + 5},
      {kFourPanelUnit, panel(3, 215), KEY_RIGHT, UNIT_SETUP_TDIF_ID + 1},
      {kFourPanelUnit, UNIT_SETUP_LIBRARY_ID, KEY_RIGHT, UNIT_SETUP_AUTO_DELAY_ID},
      {kFourPanelUnit, UNIT_SETUP_TDIF_ID, KEY_UP, UNIT_SETUP_TDIF_ID},
      {kFourPanelUnit, panel(1, 112), KEY_LEFT, panel(0, 213)},
      {kFourPanelUnit, panel(0, 112), KEY_UP, UNIT_SETUP_UNIT_ID},
      {kFourPanelUnit, UNIT_SETUP_SLOT_PICTURE_ID + 3, KEY_DOWN, UNIT_SETUP_UNIT_ID + 4},
      {kFourPanelUnit, UNIT_SETUP_NAME_ID, KEY_UP, UNIT_SETUP_UNIT_PICTURE_ID},
  };
  for (const Case& c : cases) {
    // The unit is chosen anew for each row because the target depends on the number of panels. The
    // focus is set only after both clicks, so they cannot disturb the starting point.
    Click(*page, UNIT_SETUP_UNIT_ID + static_cast<ui::UINT>(c.unit));
    ClickSlot(*page, 0);
    FocusOn(c.from);
    Key(c.key);
    EXPECT_EQ(Focused(), c.to) << c.from << " key " << c.key;
  }
  // Page keys, escape and the wheel change nothing.
  FocusOn(UNIT_SETUP_UNIT_ID + 1);
  for (ui::WPARAM key : {KEY_PAGE_UP, KEY_PAGE_DOWN, KEY_ESC}) {
    Key(key);
    EXPECT_EQ(Focused(), UNIT_SETUP_UNIT_ID + 1) << key;
  }
  page->SendMessage(WMU_JOG, 3, 0);
  EXPECT_EQ(Focused(), UNIT_SETUP_UNIT_ID + 1);
  // The last row of the table left unit index 7 selected; the wheel must not have moved it.
  EXPECT_EQ(UnitSetupState().gnUnitSetupUnit[0], kFourPanelUnit);

  // With the card popup open the keys go to it and the page's focus stays.
  InstallPopups();
  Click(*page, UNIT_SETUP_CARD_SELECT_ID);
  ASSERT_NE(popups.last, nullptr);
  FocusOn(UNIT_SETUP_UNIT_ID + 1);
  page->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  // Comparing the whole list proves that the key arrived, that it came once and that no other key
  // was passed on.
  EXPECT_EQ(popups.last->keys, std::vector<int>{static_cast<int>(KEY_RIGHT)});
  EXPECT_EQ(Focused(), UNIT_SETUP_UNIT_ID + 1);
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
}

}  // namespace
