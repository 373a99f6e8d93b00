// Bit-change messages that name several bits of one byte: every named bit reaches its button
// on GEQ ASSIGN, GEQ PARAMETER and an effect rack's page, not only the first one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/effect/geq/geq_assign.h"
#include "screens/effect/geq/geq_parameter.h"
#include "tests/screens/effect/geq_page_fixture.h"

namespace multi_bit_change {

constexpr int kGeqParameterTab = 0, kGeqAssign1To12Tab = 1;
constexpr int kEq3BandType = 29;   // the effect type with three band switches in its flags

class EffectMultiBitChangeTest : public GeqPageTest {};

TEST_F(EffectMultiBitChangeTest, EveryBitOfTheMessageReachesItsControl) {
  // Rows: the function and tab, the Scene byte and the two bits set in it in the image only (no
  // message of their own), and what the two buttons show once a message names both bits.
  struct Case {
    const char* what;
    int function;
    int tab;
    int address;
    BitChangeInfo bits;
    std::function<std::vector<std::string>(ui::Window&)> shown;
    std::vector<std::string> expected;
  };
  const auto assign = [](ui::Window& w) -> CFGeqAssign& { return dynamic_cast<CFGeqAssign&>(w); };
  const auto panel = [](ui::Window& w) -> CCGeqParm& { return dynamic_cast<CFGeqParameter&>(w).Panel(); };
  const auto rack = [](ui::Window& w) -> CFEffectEdit& { return dynamic_cast<CFEffectEdit&>(w); };
  const auto state = [](const CCButton& b) { return std::to_string(b.GetState()); };
  const Case cases[] = {
      {"GEQ ASSIGN: LINK of GEQ 1/2 and 3/4", FUNCTION_GEQ, kGeqAssign1To12Tab, SC_GEQ_LINK, {0, 2},
       [&](ui::Window& w) { return std::vector{state(assign(w).LinkButton(0)), state(assign(w).LinkButton(1))}; },
       {"1", "1"}},
      {"GEQ PARAMETER: notches 1 and 2 of GEQ 1", FUNCTION_GEQ, kGeqParameterTab, GeqFlagAddress(0), {1, 2},
       [&](ui::Window& w) {
         return std::vector<std::string>{panel(w).Notch(0).OnButton().GetText(), panel(w).Notch(1).OnButton().GetText()};
       },
       {"NOTCH 1 ON", "NOTCH 2 ON"}},
      {"EFFECT 1: bands 1 and 2", FUNCTION_EFFECT, 0, EffectParamAddress(SC_EFFECT_FLAGS, 0), {4, 2},
       [&](ui::Window& w) { return std::vector{state(rack(w).Band(0)), state(rack(w).Band(1))}; },
       {"1", "1"}},
  };
  SceneByte(EffectParamAddress(SC_EFFECT_TYPE, 0), kEq3BandType);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.function, c.tab);
    ui::Window* page = view.PageTab().GetCurrentPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(c.shown(*page), c.expected) << "the buttons show it before the message";
    const uint8_t mask = static_cast<uint8_t>(((1u << c.bits.count) - 1) << c.bits.bit);
    store->m_abyScene[c.address] |= mask;
    BitChangeInfo bits = c.bits;
    page->SendMessage(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(c.address), reinterpret_cast<ui::LPARAM>(&bits));
    EXPECT_EQ(c.shown(*page), c.expected);
    store->m_abyScene[c.address] &= static_cast<uint8_t>(~mask);
  }
}

}  // namespace multi_bit_change
