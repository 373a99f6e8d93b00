// The DUAL CONSOLE and CASCADE pages: switches that show Common Setup bits, the bit writes of
// their clicks, the refreshes by data change and the key moves.
#include <vector>

#include "data/maps/setup_addresses.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

class SystemSetupPagesTest : public SystemPageTest {
 protected:
  // Clicks a switch as the mouse does (the button flips and notifies) and waits for the echo.
  void ClickAndWait(CCButton& button, int byte, int bit) {
    const int before = store->GetCommonSetupBit(byte, bit);
    button.SetState(button.GetState() ? 0 : 1, true);
    ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupBit(byte, bit) != before; })) << byte << " bit " << bit;
    Serve(20);
  }
};

TEST_F(SystemSetupPagesTest, DualConsoleSwitchesShowByte101AndACueClickWritesItsBit) {
  CommonByte(CM_CUE_LINK, 0x02);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_DUAL_CONSOLE);
  CFDualConsole* page = CurrentPage<CFDualConsole>();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Switch(0).GetState(), 0);
  EXPECT_EQ(page->Switch(1).GetState(), 1);
  EXPECT_EQ(Text(page->Switch(0)), "LINK");
  EXPECT_EQ(Text(page->Switch(1)), "LINK");
  ClickAndWait(page->Switch(0), CM_CUE_LINK, 0);
  EXPECT_EQ(store->GetCommonSetupByte(CM_CUE_LINK), 0x03);
  EXPECT_EQ(page->Switch(0).GetState(), 1);
  // A change of the bits the page did not make (the other console's) shows when it comes back.
  store->SetCommonSetupBit(CM_CUE_LINK, 1, 0);
  EXPECT_TRUE(ServeUntil([&] { return page->Switch(1).GetState() == 0; }));
  EXPECT_EQ(page->Switch(0).GetState(), 1);

  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  for (const Move& m : {Move{DUAL_CONSOLE_TALKBACK_ID, KEY_DOWN, DUAL_CONSOLE_TALKBACK_ID},
                        Move{DUAL_CONSOLE_SETUP_ID, KEY_UP, DUAL_CONSOLE_SETUP_ID},
                        Move{DUAL_CONSOLE_SETUP_ID, KEY_DOWN, DUAL_CONSOLE_CUE_ID},
                        Move{DUAL_CONSOLE_TALKBACK_ID, KEY_UP, DUAL_CONSOLE_CUE_ID}}) {
    FocusOn(m.from);
    Key(m.key);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
  }
  SaveImage(*page, "dual_console.png");
}

TEST_F(SystemSetupPagesTest, CascadeSwitchesShowTheirBitsAndClicksWriteThem) {
  CommonByte(107, 0x08);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CASCADE);
  CFCascade* page = CurrentPage<CFCascade>();
  ASSERT_NE(page, nullptr);
  // DCA 9-12 are switches 14-17 (ids 1552-1555).
  for (int dca = 9; dca <= 12; ++dca) EXPECT_EQ(page->Switch(6 + dca - 1).GetState(), dca == 12 ? 1 : 0) << dca;
  ClickAndWait(page->Switch(1568 + 16 - CASCADE_FIRST_SWITCH_ID), 112, 0);   // MIX 17
  EXPECT_EQ(page->Switch(1568 + 16 - CASCADE_FIRST_SWITCH_ID).GetState(), 1);
  ClickAndWait(page->Switch(1627 - CASCADE_FIRST_SWITCH_ID), 117, 3);        // assign row 3
  EXPECT_EQ(store->GetCommonSetupByte(117), 0x08);
  SaveImage(*page, "cascade.png");
  // The assign table: grey head cells, white slave rows.
  const ui::Bitmap shot = page->Grab();
  EXPECT_EQ(shot.GetPixel(642, 113), ui::COLORREF{0x848484});
  EXPECT_EQ(shot.GetPixel(690, 142), ui::kWhite);
}

TEST_F(SystemSetupPagesTest, ACommonSetupRangeRefreshesTheSwitchesOfItsBytesOnly) {
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CASCADE);
  CFCascade* page = CurrentPage<CFCascade>();
  ASSERT_NE(page, nullptr);
  // Every bit set behind the page's back: only a data-change message shows it.
  for (int a = 100; a <= 117; ++a) store->m_abyCommonSetup[a] = 0xFF;
  page->SendMessage(WMU_AREA_COMMON_SETUP, CM_SYSTEM, 1);
  int on = 0;
  for (int n = 0; n < CASCADE_SWITCHES; ++n) on += page->Switch(n).GetState();
  EXPECT_EQ(on, 0);
  page->SendMessage(WMU_AREA_COMMON_SETUP, 100, 18);
  on = 0;
  for (int n = 0; n < CASCADE_SWITCHES; ++n) on += page->Switch(n).GetState();
  EXPECT_EQ(on, CASCADE_SWITCHES);
  for (int a = 100; a <= 117; ++a) store->m_abyCommonSetup[a] = 0;
}

TEST_F(SystemSetupPagesTest, CascadeKeyMoves) {
  struct Move {
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;   // 0: the focus stays
  };
  const Move moves[] = {
      {1541, KEY_RIGHT, 1578}, {1617, KEY_LEFT, 1595}, {1624, KEY_UP, 1536},  {1536, KEY_RIGHT, 1568},
      {1538, KEY_LEFT, 0},     {1543, KEY_DOWN, 1557}, {1545, KEY_RIGHT, 1556}, {1557, KEY_RIGHT, 1588},
      {1559, KEY_RIGHT, 1590}, {1556, KEY_LEFT, 1545}, {1554, KEY_DOWN, 0},     {1569, KEY_RIGHT, 1592},
      {1593, KEY_RIGHT, 1616}, {1615, KEY_RIGHT, 1623}, {1590, KEY_LEFT, 1559}, {1592, KEY_LEFT, 1569},
      {1592, KEY_UP, 1536},    {1614, KEY_DOWN, 0},     {1623, KEY_DOWN, 0},     {1627, KEY_LEFT, 1619},
      {1600, KEY_ENTER, 0},    {1700, KEY_UP, 0},
  };
  for (const Move& m : moves) EXPECT_EQ(CascadeKeyTarget(m.from, m.key), m.to) << m.from << " key " << m.key;

  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CASCADE);
  FocusOn(1541);
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), 1578u);
}

TEST_F(SystemSetupPagesTest, TheSwitchesShowTheDataWhenTheirTabIsSelectedAgain) {
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CASCADE);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_DUAL_CONSOLE);
  // Changed while the other tab is shown, with no data-change message: the tab selection shows it.
  store->m_abyCommonSetup[100] = 0x3F;
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CASCADE);
  CFCascade* cascade = CurrentPage<CFCascade>();
  ASSERT_NE(cascade, nullptr);
  for (int n = 0; n < 6; ++n) EXPECT_EQ(cascade->Switch(n).GetState(), 1) << n;
  store->m_abyCommonSetup[CM_CUE_LINK] = 0x01;
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_DUAL_CONSOLE);
  CFDualConsole* dual = CurrentPage<CFDualConsole>();
  ASSERT_NE(dual, nullptr);
  EXPECT_EQ(dual->Switch(0).GetState(), 1);
  EXPECT_EQ(dual->Switch(1).GetState(), 0);
  store->m_abyCommonSetup[100] = 0;
  store->m_abyCommonSetup[CM_CUE_LINK] = 0;
}

}  // namespace
