// Bit-change messages that name several bits of one byte: every named bit reaches its control
// on the routing pages, not only the first one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "tests/screens/routing/routing_fixture.h"

namespace multi_bit_change {

class RoutingMultiBitChangeTest : public RoutingPageTest {
 protected:
  static std::string State(const CCButton& b) { return std::to_string(b.GetState()); }
};

TEST_F(RoutingMultiBitChangeTest, EveryBitOfTheMessageReachesItsControl) {
  // Rows: the page's tab, the message with its address, the bits set in the image only (no
  // message of their own), and what the controls show after the message naming them.
  struct Case {
    const char* what;
    int tab;
    ui::UINT message;
    int address;
    BitChangeInfo bits;
    uint8_t mask;
    std::function<std::vector<std::string>(ui::Window&)> shown;
    std::vector<std::string> expected;
  };
  const int toMatrix = NormalOutputBitAddress(SC_OUTPUT_TO_MATRIX, 0);   // MIX 1 bit 0, MIX 2 bit 1
  const auto grid = [](ui::Window& w) -> CFMatrixStRouting& { return dynamic_cast<CFMatrixStRouting&>(w); };
  const auto strips = [](ui::Window& w) -> CFMixToMatrix& { return dynamic_cast<CFMixToMatrix&>(w); };
  const auto subIn = [](ui::Window& w) -> CFSubIn& { return dynamic_cast<CFSubIn&>(w); };
  const Case cases[] = {
      {"MATRIX/ST: TO MATRIX of two MIX columns", 0, WMU_AREA_SCENE_BIT, toMatrix, {0, 2}, 0x03,
       [&](ui::Window& w) { return std::vector{State(grid(w).SendBlock(0).On()), State(grid(w).SendBlock(1).On())}; },
       {"1", "1"}},
      {"MIX to MATRIX: TO MATRIX of two MIX columns", 1, WMU_AREA_SCENE_BIT, toMatrix, {0, 2}, 0x03,
       [&](ui::Window& w) { return std::vector{std::string(strips(w).ToMatrix(0).GetText()), std::string(strips(w).ToMatrix(1).GetText())}; },
       {"ON", "ON"}},
      {"SUB IN: the pairing of two MATRIX pairs", 2, WMU_AREA_SCENE_BIT, SC_MATRIX_PAIR_ON, {0, 2}, 0x03,
       [&](ui::Window& w) { return std::vector<std::string>{subIn(w).Block(0).Caption(0).GetText(), subIn(w).Block(1).Caption(0).GetText()}; },
       {"PAN[L]", "PAN[L]"}},
      {"SUB IN: the cue bit second in the message", 2, WMU_AREA_ENGINE_SETUP_BIT, ES_SUB_IN_CUE,
       {ES_SUB_IN_CUE_BIT - 1, 2}, static_cast<uint8_t>(1u << ES_SUB_IN_CUE_BIT),
       [&](ui::Window& w) { return std::vector{State(subIn(w).Cue())}; },
       {"1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(FUNCTION_ROUTING, c.tab);
    ui::Window* page = view.PageTab().GetCurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(c.shown(*page), c.expected) << "the controls show it before the message";
    // The bits go back afterwards: a later row's page would show them when it opens.
    const auto flip = [&] {
      if (c.message != WMU_AREA_ENGINE_SETUP_BIT) store->m_abyScene[c.address] ^= c.mask;
      else
        for (auto& image : store->m_abyEngineSetup) image[c.address] ^= c.mask;
    };
    flip();
    BitChangeInfo bits = c.bits;
    page->SendMessage(c.message, static_cast<ui::WPARAM>(c.address), reinterpret_cast<ui::LPARAM>(&bits));
    EXPECT_EQ(c.shown(*page), c.expected);
    flip();
  }
}

}  // namespace multi_bit_change
