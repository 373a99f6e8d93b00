// The SYSTEM CONNECTION function's group and its SYSTEM CONFIGURATION panel.
#include <algorithm>

#include "data/maps/setup_addresses.h"
#include "data/store/unbuilt_owner.h"
#include "tests/screens/routing/system_page_fixture.h"

namespace {

// The group is opened through the view, so these tests cover the choice of page for each tab as
// well as the panel that sits inside a page.
class SystemGroupTest : public SystemPageTest {};

TEST_F(SystemGroupTest, EightTabsEachWithItsOwnPage) {
  const char* const captions[] = {"SYSTEM CONNECTION", "DUAL CONSOLE", "CASCADE", "INPUT UNIT",
                                  "OUTPUT UNIT",       "WORD CLOCK",   "DITHER",  "UNIT NAME"};
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CONNECTION);
  ASSERT_EQ(view.PageTab().Count(), 8);
  for (int t = 0; t < 8; ++t) EXPECT_STREQ(view.PageTab().Caption(t), captions[t]);
  EXPECT_NE(CurrentPage<CFSystemConnection>(), nullptr);
  // The input and output unit tabs share one page class, so the class alone can't tell them apart.
  for (int t : {SYSTEM_TAB_INPUT_UNIT, SYSTEM_TAB_OUTPUT_UNIT}) {
    Open(FUNCTION_SYSTEM, t);
    EXPECT_NE(CurrentPage<CFUnitSetup>(), nullptr) << t;
  }
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_DUAL_CONSOLE);
  EXPECT_NE(CurrentPage<CFDualConsole>(), nullptr);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_CASCADE);
  EXPECT_NE(CurrentPage<CFCascade>(), nullptr);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_DITHER);
  EXPECT_NE(CurrentPage<CFDither>(), nullptr);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_WORD_CLOCK);
  EXPECT_NE(CurrentPage<CFWordClock>(), nullptr);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_UNIT_NAME);
  EXPECT_NE(CurrentPage<CFUnitName>(), nullptr);
}

TEST_F(SystemGroupTest, PanelStatesTheConfigurationAndItsSetupButtonFollowsTheLink) {
  // Stored numbers start at 0, so this console is shown as CONSOLE 1.
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
  // 0x0E sets bit 1 for the dual console, bit 2 for cascade and bit 3 for slave. Bit 0 is clear,
  // which gives standard mode.
  CommonByte(CM_SYSTEM, 0x0E);
  Open(FUNCTION_SYSTEM, SYSTEM_TAB_DUAL_CONSOLE);
  CFDualConsole* page = CurrentPage<CFDualConsole>();
  ASSERT_NE(page, nullptr);
  CCSystemConfiguration& panel = page->Panel();
  EXPECT_EQ(panel.GetWindowRect(), (ui::Rect{71, 4, 711, 28}));   // in the page
  EXPECT_EQ(Text(panel.ConsoleLabel()), "DUAL CONSOLE [CONSOLE 1]");
  EXPECT_EQ(Text(panel.ModeLabel()), "STANDARD MODE");
  EXPECT_EQ(Text(panel.CascadeLabel()), "CASCADE ON [SLAVE]");
  EXPECT_TRUE(panel.SetupButton().IsEnabled());

  // Offline the SETUP button opens the operation mode popup; CANCEL ends it and the panel
  // lets it go.
  panel.SendMessage(WMU_CONTROL_CLICKED, DUAL_CONSOLE_SETUP_ID, 0);
  ASSERT_TRUE(panel.IsPopupOpen());
  Key(KEY_ESC);
  // The popup reports its end by a message, so the panel releases it only after the queue has been
  // served.
  EXPECT_TRUE(ServeUntil([&] { return !panel.IsPopupOpen(); }));

  // Online through a console link the button is disabled.
  store->m_bOffline = 0;
  // Changing the flag by hand tells the panel nothing; it has to be refreshed before its button is
  // read.
  panel.Refresh();
  EXPECT_FALSE(panel.SetupButton().IsEnabled());
  store->m_bOffline = 1;
}

}  // namespace
