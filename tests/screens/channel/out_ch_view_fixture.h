#pragma once
// The output CH VIEW page over the real view, store and simulation, with the page's shared
// scroll position and column reset before each test.
#include <memory>
#include <vector>

#include "controls/base/message_popup.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "screens/channel/in_ch_view_popups.h"
#include "screens/channel/out_ch_view.h"
#include "screens/page/function_captions.h"
#include "tests/screens/channel/channel_page_fixture.h"
#include "tests/support/scripted_console.h"

// An opener that notes what the output page asks for and opens a plain popup when told to.
class OutputPopupOpener : public InChViewPopupHooks {
 public:
  std::unique_ptr<ui::Window> OpenOutputPopup(ui::Window* owner, OutChViewPopupKind kind, int channel) override {
    asked.push_back({kind, channel});
    if (!open) return nullptr;
    auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, owner, "PARAMETER", MESSAGE_CANCEL_OK);
    popup->Run();
    return popup;
  }
  struct Ask {
    int kind;
    int channel;
    friend bool operator==(const Ask&, const Ask&) = default;
  };
  std::vector<Ask> asked;
  bool open = false;
};

class OutChViewTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    CFOutChView::ResetSharedState();
  }
  CFOutChView* OpenChView() {
    Open(FUNCTION_OUTPUT_CH_VIEW, 0);
    return CurrentPage<CFOutChView>();
  }
  // Selects an output as the console does: the write, its echo, and the page told.
  void Select(CFOutChView& page, int channel) { SelectEchoed(CS_SELECTED_OUTPUT, channel, &page); }
  // Pairs MIX 2k+1/2k+2 (or, with `matrix`, MATRIX 2k+1/2k+2).
  void Pair(int k, bool matrix = false) { SceneBit((matrix ? SC_MATRIX_PAIR_ON : SC_MIX_PAIR_ON) + k / 8, k % 8, 1); }
  // A Scene byte written into the image and announced as the console's write.
  void SceneByte(CFOutChView& page, int address, uint8_t value) {
    store->m_abyScene[address] = value;
    page.SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(address), 1);
  }
  std::vector<testsupport::Bytes> SentAfter(size_t before) const {
    auto sent = library->Sent();
    return {sent.begin() + static_cast<long>(std::min(before, sent.size())), sent.end()};
  }
  static bool Visible(const ui::Window& w) { return w.IsWindowVisible(); }
  static ui::Point Origin(const ui::Window& w) {
    const ui::Rect r = w.GetWindowRect();
    return {r.left, r.top};
  }
};
