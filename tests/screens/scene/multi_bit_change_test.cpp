// Bit-change messages that name several bits of one byte: every named bit reaches its cell or
// button on SELECTIVE RECALL, RECALL SAFE and FADE TIME, not only the first one.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/link/link_message.h"
#include "screens/scene/fade_time.h"
#include "screens/scene/recall_grid_cells.h"
#include "screens/scene/recall_safe.h"
#include "screens/scene/scene_group.h"
#include "screens/scene/selective_recall.h"
#include "tests/screens/scene/recall_pages_fixture.h"

namespace multi_bit_change {

// The first byte of the DCA groups' bits (DCA 1-8) on each page, a bit per group.
constexpr int kSelectiveDcaBits = 188;   // Scene
constexpr int kSafeDcaBits = 80;         // Engine Setup
constexpr int kFadeDcaBits = 10008;      // Scene

class SceneMultiBitChangeTest : public RecallPagesTest {};

TEST_F(SceneMultiBitChangeTest, EveryBitOfTheMessageReachesItsControl) {
  // Rows: the page, the message with its address, and the buttons of DCA 1 and DCA 2, whose
  // bits are set in the image only (no message of their own) before the message names both.
  struct Case {
    const char* what;
    int page;
    ui::UINT message;
    int address;
    std::function<const CCButton*(ui::Window&, int dca)> button;
  };
  // The grid's DCA cells run two to a row.
  const auto cell = [](CRecallGrid& grid, int n) -> const CCButton* { return grid.Cell(RecallCellId(RECALL_DCA, n / 2, n % 2)); };
  const Case cases[] = {
      {"SELECTIVE RECALL", SCENE_PAGE_SELECTIVE_RECALL, WMU_AREA_SCENE_BIT, kSelectiveDcaBits,
       [&](ui::Window& w, int n) { return cell(dynamic_cast<CFSelectiveRecall&>(w).Grid(), n); }},
      {"RECALL SAFE", SCENE_PAGE_RECALL_SAFE, WMU_AREA_ENGINE_SETUP_BIT, kSafeDcaBits,
       [&](ui::Window& w, int n) { return cell(dynamic_cast<CFRecallSafe&>(w).Grid(), n); }},
      {"FADE TIME", SCENE_PAGE_FADE_TIME, WMU_AREA_SCENE_BIT, kFadeDcaBits,
       [](ui::Window& w, int n) -> const CCButton* {
         return dynamic_cast<CFFadeTime&>(w).Button(FT_DCA_FIRST_ID + static_cast<ui::UINT>(n));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(FUNCTION_SCENE, c.page);
    ui::Window* page = view.PageTab().GetCurrentPage();
    ASSERT_NE(page, nullptr);
    const auto dcas = [&] {
      std::vector<int> states;
      for (int n = 0; n < 2; ++n) {
        const CCButton* b = c.button(*page, n);
        states.push_back(b ? b->GetState() : -1);
      }
      return states;
    };
    const uint8_t wasByte = c.message == WMU_AREA_SCENE_BIT ? store->m_abyScene[c.address]
                                                             : store->m_abyEngineSetup[0][c.address];
    const auto setByte = [&](uint8_t v) {
      if (c.message == WMU_AREA_SCENE_BIT) store->m_abyScene[c.address] = v;
      else
        for (auto& image : store->m_abyEngineSetup) image[c.address] = v;
    };
    setByte(0);
    page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(c.page), 0);
    ASSERT_EQ(dcas(), (std::vector<int>{0, 0}));
    setByte(0x03);
    BitChangeInfo bits{0, 2};
    page->SendMessage(c.message, static_cast<ui::WPARAM>(c.address), reinterpret_cast<ui::LPARAM>(&bits));
    EXPECT_EQ(dcas(), (std::vector<int>{1, 1}));
    setByte(wasByte);
  }
}

}  // namespace multi_bit_change
