// Bit-change messages that name several bits of one byte: every named bit reaches its button
// on the OSCILLATOR, 2TR IN and ST OUT DIGITAL pages, not only the first one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/link/link_message.h"
#include "screens/monitor/monitor/monitor_tab_ids.h"
#include "screens/monitor/monitor/oscillator_page.h"
#include "screens/monitor/monitor/two_track_in_page.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"

namespace multi_bit_change {

constexpr int kUnitGlyph = 115;    // a unit panel's glyph button, side 0; + 100 for side 1
constexpr int kFirstDigitalPair = TT_SOURCE_PAIRS;   // the pair whose glyphs are bits 0 and 1

class MonitorMultiBitChangeTest : public MonitorPageTest {};

TEST_F(MonitorMultiBitChangeTest, EveryBitOfTheMessageReachesItsControl) {
  // Rows: the tab, the Console Setup byte with the bits set in the image only (no message of
  // their own), the message's bits, and the buttons' states once the message names them.
  struct Case {
    const char* what;
    int tab;
    int address;
    uint8_t mask;
    BitChangeInfo bits;
    std::function<std::vector<int>(ui::Window&)> shown;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"OSCILLATOR: LPF second in the message", MONITOR_PAGE_OSCILLATOR, OSC_CS_MODE, 0x08, {2, 2},
       [](ui::Window& w) { return std::vector{dynamic_cast<CFOscillator&>(w).Button(OSC_LPF_ON)->GetState()}; },
       {1}},
      {"2TR IN: both glyphs of the first digital pair", MONITOR_PAGE_2TR_IN, TT_CS_GLYPHS, 0x03, {0, 2},
       [](ui::Window& w) {
         CCUnitParm& unit = dynamic_cast<CF2trIn&>(w).Unit(kFirstDigitalPair);
         return std::vector{unit.Button(kUnitGlyph).GetState(), unit.Button(kUnitGlyph + 100).GetState()};
       },
       {1, 1}},
      {"ST OUT DIGITAL: DITHER is the last bit the message names", MONITOR_PAGE_ST_OUT_DIGITAL, SOD_CS_DITHER, 0x80,
       {6, 2}, [](ui::Window& w) { return std::vector{dynamic_cast<CFStOutDigital&>(w).Button(SOD_DITHER)->GetState()}; },
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(FUNCTION_MONITOR, c.tab);
    ui::Window* page = view.PageTab().GetCurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(c.shown(*page), c.expected) << "the buttons show it before the message";
    store->m_abyConsoleSetup[0][c.address] |= c.mask;
    BitChangeInfo bits = c.bits;
    page->SendMessage(WMU_AREA_CONSOLE_SETUP_A_BIT, static_cast<ui::WPARAM>(c.address), reinterpret_cast<ui::LPARAM>(&bits));
    EXPECT_EQ(c.shown(*page), c.expected);
    store->m_abyConsoleSetup[0][c.address] &= static_cast<uint8_t>(~c.mask);
  }
}

}  // namespace multi_bit_change
