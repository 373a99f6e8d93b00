// The 2TR IN page: the INPUT CONSOLE row by the system, the Fs from the right console's
// status, the SRC switch of the word-clock input, the writes of its buttons and unit panels,
// and the key map.
#include <string>

#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"
#include "tests/support/focus_moves.h"

namespace {

// Checks how the 2TR IN page shows the system's setup and status bytes and what its controls write
// back. Bytes put straight into the store's images send nothing, so they are set before OpenPage,
// whose refresh reads them, or are followed by a message. Clicks and keys go through the store and
// its echo and are awaited. OpenPage can return null, so the tests assert the page before using
// it. The dual-console bit and the console number decide whether the INPUT CONSOLE row is there
// and usable, and the row's presence also changes the key moves.
class TwoTrackInTest : public MonitorPageTest {
 protected:
  CF2trIn* OpenPage() {
    CF2trIn* page = OpenTab<CF2trIn>(MONITOR_PAGE_2TR_IN);
    if (page) page->SendMessage(WMU_PAGE_REFRESH, MONITOR_PAGE_2TR_IN, 0);
    return page;
  }
  // False covers both a missing control and a hidden one; true needs the control to exist and to
  // be visible.
  static bool Shown(CF2trIn* page, ui::UINT id) {
    const ui::Window* w = page->FindDescendant(id);
    return w && w->IsWindowVisible();
  }
  bool CmBecomes(int address, int value) { return ServeUntil([&] { return store->GetCommonSetupByte(address) == value; }); }
};

TEST_F(TwoTrackInTest, SingleConsoleHidesTheInputConsoleRow) {
  store->m_abyCommonSetup[CM_SYSTEM] &= ~(1 << CM_SYSTEM_DUAL_CONSOLE_BIT);
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (int k = 0; k < TT_PAIRS; ++k) {
    EXPECT_FALSE(Shown(page, CF2trIn::ControlId(TT_IC1, k))) << k;
    EXPECT_FALSE(Shown(page, CF2trIn::ControlId(TT_IC2, k))) << k;
    EXPECT_TRUE(Shown(page, CF2trIn::ControlId(TT_SRC, k))) << k;
    EXPECT_TRUE(page->Unit(k).IsWindowVisible()) << k;
  }
  // With the row hidden the keys pass over it. The SRC buttons stand in two rows of three pairs,
  // so Down adds 3 and Up takes 3 off, while Up from the first ANALOG has nowhere to go and stays.
  ExpectFocusMoves(*page, {{static_cast<int>(TT_ANALOG_FIRST), KEY_UP, 0, static_cast<int>(TT_ANALOG_FIRST)},
                           {static_cast<int>(TT_SRC_FIRST), KEY_DOWN, 0, static_cast<int>(TT_SRC_FIRST + 3)},
                           {static_cast<int>(TT_SRC_FIRST + 5), KEY_UP, 0, static_cast<int>(TT_SRC_FIRST + 2)}});
}

TEST_F(TwoTrackInTest, DualSystemShowsTheRowDisabledOnConsoleTwo) {
  store->m_abyCommonSetup[CM_SYSTEM] |= 1 << CM_SYSTEM_DUAL_CONSOLE_BIT;
  // The number counts from zero: 1 is console two, where the row is shown but greyed. The 0
  // written further down enables it again.
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(Shown(page, TT_CONSOLE_FIRST));
  EXPECT_FALSE(page->Button(TT_CONSOLE_FIRST)->IsEnabled());
  EXPECT_FALSE(page->Button(TT_CONSOLE_FIRST + 11)->IsEnabled());
  // The row is in use: Up from ANALOG goes to "1" of the pair.
  ExpectFocusMoves(*page, {{static_cast<int>(TT_ANALOG_FIRST), KEY_UP, 0, static_cast<int>(TT_CONSOLE_FIRST)}});
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
  page->SendMessage(WMU_PAGE_REFRESH, MONITOR_PAGE_2TR_IN, 0);
  EXPECT_TRUE(page->Button(TT_CONSOLE_FIRST)->IsEnabled());
}

TEST_F(TwoTrackInTest, FsComesFromTheConsoleThePairIsOn) {
  store->m_abyCommonSetup[CM_SYSTEM] |= 1 << CM_SYSTEM_DUAL_CONSOLE_BIT;
  store->m_abyConsoleSetup[0][TT_CS_SOURCE + 1] = 1;   // 2TR IN 2 on AES/EBU
  // The two consoles get different codes for the same pair, so the label tells which one was read:
  // 1 shows 32kHz, 2 shows 44.1kHz and 3 shows 48kHz. Codes 0 and 7 both come out as UNLOCK.
  store->m_abyConsoleStatus[0][TT_CST_FS + 1] = 1;
  store->m_abyConsoleStatus[1][TT_CST_FS + 1] = 2;
  store->m_abyConsoleStatus[0][TT_CST_FS + 2] = 0;
  store->m_abyConsoleStatus[0][TT_CST_FS + 3] = 7;
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->FsLabel(1).GetText(), "32kHz");
  EXPECT_STREQ(page->FsLabel(0).GetText(), "") << "ANALOG shows none";
  EXPECT_STREQ(page->FsLabel(2).GetText(), "UNLOCK");
  EXPECT_STREQ(page->FsLabel(3).GetText(), "UNLOCK");
  // 2TR IN 2 to console 2, through the store and its echo.
  Click(page, TT_CONSOLE_FIRST + 3);
  ASSERT_TRUE(CmBecomes(TT_CM_CONSOLE, 0x02));
  EXPECT_TRUE(ServeUntil([&] {
    return page->InputConsole(1) == 1 && std::string(page->FsLabel(1).GetText()) == "44.1kHz" &&
           page->Button(TT_CONSOLE_FIRST + 3)->GetState() == 1 && page->Button(TT_CONSOLE_FIRST + 2)->GetState() == 0;
  }));
  // The other console's status image changes.
  store->m_abyConsoleStatus[1][TT_CST_FS + 1] = 3;
  view.SendMessage(WMU_AREA_CONSOLE_STATUS_2, TT_CST_FS + 1, 1);
  EXPECT_STREQ(page->FsLabel(1).GetText(), "48kHz");
  // A source of 3 lights no source button and leaves the Fs.
  ConsoleWrites(TT_CS_SOURCE + 1, 0x03);
  for (ui::UINT first : {TT_ANALOG_FIRST, TT_AES_FIRST, TT_COAX_FIRST}) EXPECT_EQ(page->Button(first + 1)->GetState(), 0);
  EXPECT_STREQ(page->FsLabel(1).GetText(), "48kHz");
  // Code 2 would read 44.1kHz, so a label still at 48kHz shows that the status message left it
  // alone while the source is 3.
  store->m_abyConsoleStatus[1][TT_CST_FS + 1] = 2;
  view.SendMessage(WMU_AREA_CONSOLE_STATUS_2, TT_CST_FS + 1, 1);
  EXPECT_STREQ(page->FsLabel(1).GetText(), "48kHz") << "nor does a status change show one";
  ConsoleWrites(TT_CS_SOURCE + 1, 0x00);
  EXPECT_STREQ(page->FsLabel(1).GetText(), "");
  EXPECT_EQ(page->Button(TT_ANALOG_FIRST + 1)->GetState(), 1);
}

TEST_F(TwoTrackInTest, ConsoleButtonThatIsAlreadyChosenWritesNothing) {
  store->m_abyCommonSetup[CM_SYSTEM] |= 1 << CM_SYSTEM_DUAL_CONSOLE_BIT;
  // Bit 3 puts 2TR IN 4 on console 2, so its "2", button 2 * 3 + 1 = 7, is the lit one.
  CommonWrites(TT_CM_CONSOLE, 0x08);
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  page->Button(TT_CONSOLE_FIRST + 7)->SetState(0, false);   // as a click on the lit "2" leaves it
  // The click arrives with state 0, yet the button must light again, because the stored bit still
  // says console 2.
  Click(page, TT_CONSOLE_FIRST + 7, 0);
  EXPECT_EQ(page->Button(TT_CONSOLE_FIRST + 7)->GetState(), 1) << "the stored choice shows again";
  Click(page, TT_CONSOLE_FIRST + 6);   // "1" of 2TR IN 4
  EXPECT_TRUE(CmBecomes(TT_CM_CONSOLE, 0x00));
}

TEST_F(TwoTrackInTest, SrcOfTheWordClockInputIsDisabled) {
  struct Case {
    int master, in56, in57, in58, console;
    bool atRefresh;
    int disabled;   // pair index, -1 none
  };
  // The rows run in order on one page, since a refresh outside the rule keeps what the row before
  // left. Values 6-11 name the pairs, so the index is the value less 6: 7 gives 1 and 11 gives 5.
  // A refresh reads byte 56 for master 2 and byte 57 for master 3. A change on console 1 reads 56
  // for master 3 as well, so 8 gives index 2 and the 6 in byte 57 is passed over. In the last row
  // the refresh finds 0 in byte 56, outside the range, and keeps index 2.
  const Case cases[] = {
      {2, 7, 0, 0, 0, true, 1},     // byte 56 = 7: 2TR IN 2
      {3, 0, 11, 0, 0, true, 5},    // 3 reads byte 57
      {2, 12, 0, 0, 0, true, 5},    // outside 6-11 a refresh keeps the enable state
      {1, 7, 0, 0, 0, true, 5},
      {3, 8, 6, 0, 0, false, 2},    // after a change on console 1: byte 56 for 3 too
      {2, 8, 0, 9, 1, false, 3},    // on console 2: byte 58
      {4, 8, 0, 0, 0, false, -1},   // a change outside the rule enables all
      {2, 0, 0, 8, 1, false, 2},    // console 2, byte 58 = 8: 2TR IN 3 ...
      {2, 0, 0, 8, 1, true, 2},     // ... stays disabled through a refresh
  };
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (const Case& c : cases) {
    store->m_abyCommonSetup[TT_CM_CLOCK_MASTER] = static_cast<uint8_t>(c.master);
    store->m_abyCommonSetup[56] = static_cast<uint8_t>(c.in56);
    store->m_abyCommonSetup[57] = static_cast<uint8_t>(c.in57);
    store->m_abyCommonSetup[58] = static_cast<uint8_t>(c.in58);
    store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = static_cast<uint8_t>(c.console);
    if (c.atRefresh) page->SendMessage(WMU_PAGE_REFRESH, MONITOR_PAGE_2TR_IN, 0);
    else page->SendMessage(WMU_AREA_COMMON_SETUP, TT_CM_CLOCK_MASTER, 1);
    // The whole row of SRC buttons is checked, so one left disabled by an earlier case is noticed.
    // A value of -1 matches no pair and thus expects them all enabled.
    for (int k = 0; k < TT_PAIRS; ++k)
      EXPECT_EQ(page->Button(TT_SRC_FIRST + static_cast<ui::UINT>(k))->IsEnabled(), k != c.disabled)
          << "master " << c.master << " pair " << k;
  }
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
}

TEST_F(TwoTrackInTest, ClicksWriteTheConsoleSetup) {
  // 0x1D is source 1 in bits 0-1 with bits 2-4 set. COAXIAL puts 2 in the low bits, 0x1E; SRC off
  // clears bit 4, 0x0E; the glyph switch of port 321 further down clears bit 3, 0x06.
  ConsoleWrites(TT_CS_SOURCE, 0x1D);
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  struct Case {
    ui::UINT id;
    int state;
    int address;
    int value;
  };
  const Case cases[] = {
      {TT_COAX_FIRST, 1, 240, 0x1E},       // COAXIAL of 2TR IN 1 keeps the other bits
      {TT_SRC_FIRST, 0, 240, 0x0E},
      {TT_SRC_FIRST + 4, 1, 243, 0x04},    // SRC of 2TR IN 5
      {TT_ANALOG_FIRST + 1, 1, 241, 0x00},
      {TT_AES_FIRST + 1, 1, 241, 0x01},
  };
  ConsoleWrites(241, 0x00);
  ConsoleWrites(242, 0x00);
  ConsoleWrites(243, 0x00);
  for (const Case& c : cases) {
    Click(page, c.id, c.state);
    EXPECT_TRUE(CsBecomes(c.address, c.value)) << c.id << " wrote " << store->GetConsoleSetupByte(c.address, 0);
  }
  EXPECT_TRUE(ServeUntil([&] {
    return std::string(page->Button(TT_SRC_FIRST + 4)->GetText()) == "ON" &&
           std::string(page->Button(TT_SRC_FIRST)->GetText()) == "THROUGH";
  }));
  // The unit panels: glyph switches land in 240-242, gains in 44-55.
  CCUnitParm& unit1 = page->Unit(0);
  // A panel control's id is the panel's id plus the base of its side plus the control's offset.
  // Ports run two to a unit from 320: unit 0 side 1 is 321, unit 3 side 0 is 326 and unit 2 side 1
  // is 325.
  Click(page, unit1.Id() + UNIT_PARM_SIDE_BASE[1] + UNIT_PARM_GLYPH, 0);   // port 321
  EXPECT_TRUE(CsBecomes(240, 0x06));
  Click(page, page->Unit(3).Id() + UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_GLYPH, 1);   // port 326
  EXPECT_TRUE(CsBecomes(242, 0x04));
  EXPECT_TRUE(ServeUntil([&] { return page->Unit(3).Button(UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_GLYPH).GetState() == 1; }));
  const ui::UINT knob = page->Unit(2).Id() + UNIT_PARM_SIDE_BASE[1] + UNIT_PARM_KNOB;   // port 325
  page->SendMessage(WMU_VALUE_CHANGED, knob, 12);
  EXPECT_TRUE(ServeUntil([&] { return CCUnitParm::GetGain(325) == 12; }));
  EXPECT_TRUE(ServeUntil([&] { return page->Unit(2).GetGainKnob(1) == 12; }));
}

TEST_F(TwoTrackInTest, EveryRuleNamesControlsOfThePage) {
  // The console row has to be on the page, because rules also lead to its buttons and the loop
  // demands visible targets.
  store->m_abyCommonSetup[CM_SYSTEM] |= 1 << CM_SYSTEM_DUAL_CONSOLE_BIT;
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  for (const TwoTrackFocusRule& rule : TwoTrackFocusRules()) {
    for (int k = 0; k < TT_PAIRS; ++k) {
      // rule.pairs is a bit mask of the pairs the rule holds for. A target is a kind of control
      // plus a step in pairs from k, and an id of 0 stands for a control that does not exist, so a
      // step to a pair without it fails here.
      if (((rule.pairs >> k) & 1) == 0) continue;
      ASSERT_NE(CF2trIn::ControlId(rule.from, k), 0u) << "rule from a control pair " << k << " lacks";
      for (auto [kind, dk] : {std::pair{rule.to, rule.toPair}, std::pair{rule.otherwise, rule.otherwisePair}}) {
        if (kind == TT_NONE) continue;
        const ui::UINT id = CF2trIn::ControlId(kind, k + dk);
        EXPECT_NE(id, 0u) << "pair " << k << " key " << int(rule.key);
        EXPECT_TRUE(Shown(page, id)) << id;
      }
    }
  }
  const auto gl = [](int k, int s) { return static_cast<int>(CF2trIn::ControlId(s ? TT_GLYPH1 : TT_GLYPH0, k)); };
  const auto kn = [](int k, int s) { return static_cast<int>(CF2trIn::ControlId(s ? TT_KNOB1 : TT_KNOB0, k)); };
  const int ic1 = static_cast<int>(TT_CONSOLE_FIRST), src = static_cast<int>(TT_SRC_FIRST);
  // Up and Down change the pair by 3: the knob of pair index 1 leads to the glyph of index 4. The
  // console row now lies between the SRC rows, so Down from the first SRC stops at ic1 + 6 and not
  // at SRC + 3 as with a single console. Index 2 ends the upper row, so Right from its second
  // glyph stays.
  ExpectFocusMoves(*page, {
                              {ic1 + 6, KEY_UP, 0, src},              // IC1 of 2TR IN 4 to SRC of 2TR IN 1
                              {src + 3, KEY_UP, 0, ic1 + 6},
                              {src, KEY_DOWN, 0, ic1 + 6},
                              {gl(0, 1), KEY_RIGHT, 0, static_cast<int>(TT_AES_FIRST + 1)},
                              {gl(1, 1), KEY_RIGHT, 0, ic1 + 4},
                              {kn(0, 1), KEY_RIGHT, 0, src + 1},
                              {gl(3, 0), KEY_UP, 0, kn(0, 0)},
                              {kn(1, 1), KEY_DOWN, 0, gl(4, 1)},
                              {gl(2, 0), KEY_LEFT, 0, ic1 + 5},
                              {gl(0, 0), KEY_LEFT, 0, static_cast<int>(TT_AES_FIRST)},
                              {ic1 + 2, KEY_LEFT, 0, gl(0, 1)},
                              {gl(2, 1), KEY_RIGHT, 0, gl(2, 1)},
                          });
}

TEST_F(TwoTrackInTest, EnterPressesTheFocusedButton) {
  ConsoleWrites(TT_CS_SOURCE, 0x00);
  ConsoleWrites(TT_CS_SRC, 0x00);
  CF2trIn* page = OpenPage();
  ASSERT_NE(page, nullptr);
  GetSkinHost().SetFocusId(TT_COAX_FIRST);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_TRUE(CsBecomes(TT_CS_SOURCE, 0x02));
  GetSkinHost().SetFocusId(TT_SRC_FIRST + 2);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_TRUE(CsBecomes(TT_CS_SRC, 0x01));
  // Not on the unit panels.
  GetSkinHost().SetFocusId(page->Unit(0).Id() + UNIT_PARM_SIDE_BASE[0] + UNIT_PARM_GLYPH);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  // Nothing should happen, so a write is given time to come back. The unit's glyph switches share
  // byte 240 with the source, and a press would therefore alter the 0x02.
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(TT_CS_SOURCE, 0), 0x02);
}

}  // namespace
