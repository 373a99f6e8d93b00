// Bit-change messages that name several bits of one byte: every named bit reaches its control
// on the FADER VIEW and the CH VIEW pages, not only the first one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/channel/fader_view.h"
#include "screens/channel/in_ch_view.h"
#include "tests/screens/channel/out_ch_view_fixture.h"

namespace multi_bit_change {

constexpr int kChViewTab = 0, kFaderViewTab = 1;
constexpr int kDcaMasters = 10004;        // a Scene bit per DCA group
constexpr int kOutputMuteSafeBits = 124;  // an Engine Setup bit per MIX, eight to a byte

class ChannelMultiBitChangeTest : public OutChViewTest {
 protected:
  static std::string State(const CCButton& b) { return std::to_string(b.GetState()); }
};

TEST_F(ChannelMultiBitChangeTest, EveryBitOfTheMessageReachesItsControl) {
  // Rows: a page opened as the user would, the bits set in the image only (no message of their
  // own), the message naming two bits, and what the controls show then.
  struct Case {
    const char* what;
    std::function<ui::Window*()> open;
    ui::UINT message;
    int address;
    BitChangeInfo bits;
    std::function<void(int address)> setBits;
    std::function<std::vector<std::string>(ui::Window&)> shown;
    std::vector<std::string> expected;
  };
  const auto faders = [&]() -> ui::Window* {
    Open(FUNCTION_INPUT_CH_VIEW, kFaderViewTab);
    return CurrentPage<CFFaderView>();
  };
  const auto fv = [](ui::Window& w) -> CFFaderView& { return dynamic_cast<CFFaderView&>(w); };
  // MIX 3 on the page, not paired: a bit of MIX 2 is not its own.
  const auto mix3 = [&]() -> ui::Window* {
    CFOutChView* page = OpenChView();
    if (page) Select(*page, 2);
    return page;
  };
  const auto out = [](ui::Window& w) -> CFOutChView& { return dynamic_cast<CFOutChView&>(w); };
  const auto ch1 = [&]() -> ui::Window* {
    CFInChView::ResetMixScroll();
    Open(FUNCTION_INPUT_CH_VIEW, kChViewTab);
    return CurrentPage<CFInChView>();
  };
  const auto in = [](ui::Window& w) -> CFInChView& { return dynamic_cast<CFInChView&>(w); };
  const auto scene = [&](uint8_t mask) { return [this, mask](int a) { store->m_abyScene[a] |= mask; }; };
  const Case cases[] = {
      {"FADER VIEW: ON of CH 1 and CH 2", faders, WMU_AREA_SCENE_BIT, QuickInputBitAddress(SC_INPUT_ON, 0), {0, 2}, scene(0x03),
       [&](ui::Window& w) { return std::vector{State(fv(w).MainStrip(0).on), State(fv(w).MainStrip(1).on)}; },
       {"1", "1"}},
      {"FADER VIEW: mute of DCA 1 and DCA 2", faders, WMU_AREA_SCENE_BIT, GroupMasterBitAddress(kDcaMasters, 0), {0, 2},
       scene(0x03), [&](ui::Window& w) { return std::vector{State(fv(w).DcaStrip(0).on), State(fv(w).DcaStrip(1).on)}; },
       {"1", "1"}},
      {"CH VIEW of MIX 3: its ON bit second in the message", mix3, WMU_AREA_SCENE_BIT,
       QuickOutputBitAddress(SC_OUTPUT_ON, 0), {1, 2}, scene(0x06),
       [&](ui::Window& w) { return std::vector<std::string>{out(w).Button(OUTV_ON)->GetText()}; },
       {"ON"}},
      {"CH VIEW of MIX 3: its MUTE SAFE bit second in the message", mix3, WMU_AREA_ENGINE_SETUP_BIT, kOutputMuteSafeBits,
       {1, 2}, [&](int a) { for (auto& image : store->m_abyEngineSetup) image[a] |= 0x06; },
       [&](ui::Window& w) { return std::vector{State(*out(w).Button(OUTV_MUTE_SAFE))}; },
       {"1"}},
      {"CH VIEW of CH 1: send ON to MIX 1 and MIX 2", ch1, WMU_AREA_SCENE_BIT, InputMixSendOnAddress(0, 0), {0, 2},
       scene(0x03), [&](ui::Window& w) { return std::vector{State(in(w).Panel(0).on[0]), State(in(w).Panel(0).on[1])}; },
       {"1", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::Window* page = c.open();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(c.shown(*page), c.expected) << "the controls show it before the message";
    c.setBits(c.address);
    BitChangeInfo bits = c.bits;
    page->SendMessage(c.message, static_cast<ui::WPARAM>(c.address), reinterpret_cast<ui::LPARAM>(&bits));
    EXPECT_EQ(c.shown(*page), c.expected);
  }
}

}  // namespace multi_bit_change
