// The delay parameter popup owned by a test host, as the INSERT VIEW page will own it: its
// place and pair on both sides, an edit through the echo, and its ends.
#include "screens/processing/delay/delay_parameter_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/base/message_popup.h"
#include "data/accessors/delay_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/page/function_captions.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

constexpr int kInputPatchFunction = 16;
constexpr int kOutputPatchFunction = 8;

// The popup's opener: it runs the popup, takes its result and deletes it.
class PopupHost : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_POPUP_RESULT && wParam == 0) {
      results.push_back(static_cast<int>(lParam));
      popup.reset();
      return 0;
    }
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  bool Open(const char* title, int channel) {
    popup = std::make_unique<CPDelayParameter>(title, this, channel);
    if (!popup->IsCreated()) {
      popup.reset();   // no window: nothing would ever answer
      return false;
    }
    popup->RunAndLoad();
    return true;
  }
  std::unique_ptr<CPDelayParameter> popup;
  std::vector<int> results;
};

class DelayPopupTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    ProcessingPageTest::SetUp();
    host.Create(&view, {0, 0, 1, 1}, 0, ui::WS_CHILD);
  }
  void TearDown() override {
    host.popup.reset();
    host.Destroy();
    ProcessingPageTest::TearDown();
  }
  PopupHost host;
};

TEST_F(DelayPopupTest, InputPairWithItsPlacesAndAnEditThroughTheEcho) {
  Open(kInputPatchFunction, 0);
  ASSERT_TRUE(host.Open("INPUT DELAY PARAMETER", 7));
  CPDelayParameter& popup = *host.popup;
  EXPECT_TRUE(popup.IsInput());
  // 500 x 350 inside the frame, rounded up to 8.
  EXPECT_EQ(popup.GetClientRect().Width(), 520);
  EXPECT_EQ(popup.GetClientRect().Height(), 368);
  EXPECT_EQ(popup.OkButton().GetWindowRect(), (ui::Rect{388, 43, 477, 61}));
  EXPECT_EQ(std::string(popup.Strip().Name(0).GetText()), "CH 7");
  EXPECT_EQ(std::string(popup.Strip().Name(1).GetText()), "CH 8");
  EXPECT_FALSE(popup.Strip().Pair().IsEnabled()) << "the pair button only shows the pair";
  EXPECT_EQ(Focused(), DELAY_POPUP_OK_ID);
  SaveImage(popup, "delay_popup_input.png");

  popup.SendMessage(WMU_CONTROL_CLICKED, DELAY_POPUP_ON_ID + 8, 1);
  EXPECT_TRUE(ServeUntil([&] {
    return GetDelayOn(DELAY_INPUT, 7) == 1 && std::string(popup.Strip().Unit(1).OnButton().GetText()) == "ON";
  }));
  EXPECT_EQ(std::string(popup.Strip().Unit(0).OnButton().GetText()), "OFF");

  // Keys walk from OK over the current scale into the strip; escape ends the popup with 0.
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), DELAY_POPUP_SCALE_FIRST_ID + static_cast<ui::UINT>(store->GetCommonSetupByte(CM_DELAY_SCALE)));
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), DELAY_POPUP_GANG_ID);
  Key(KEY_DOWN);
  EXPECT_EQ(Focused(), DELAY_POPUP_KNOB_ID);
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), DELAY_POPUP_KNOB_ID + 8);
  Key(KEY_ESC);
  Serve(30);
  EXPECT_EQ(host.results, std::vector<int>{0});
  EXPECT_EQ(host.popup, nullptr);
}

// The popup's own scale buttons change the scale under its knobs: the shown delays and the next
// turn count in the new scale.
TEST_F(DelayPopupTest, ItsScaleChangeGivesTheKnobsTheNewRange) {
  Open(kInputPatchFunction, 0);
  CommonByte(CM_DELAY_SCALE, SCALE_METER);
  SceneWord(NormalInputWordAddress(SC_INPUT_DELAY_TIME, 0), 5000);   // 100 ms
  ASSERT_TRUE(host.Open("INPUT DELAY PARAMETER", 0));
  CPDelayParameter& popup = *host.popup;
  CCKnob& knob = popup.Strip().Unit(0).Knob();
  CommonByte(CM_DELAY_SCALE, SCALE_MSEC);
  popup.SendMessage(WMU_AREA_COMMON_SETUP, CM_DELAY_SCALE, 1);
  EXPECT_EQ(knob.GetMax(), GetMaxDelayInUnits(DELAY_INPUT));
  EXPECT_EQ(knob.GetValue(), 5000);
  popup.SendMessage(WMU_VALUE_CHANGED, DELAY_POPUP_KNOB_ID, knob.GetValue() + 1);
  EXPECT_TRUE(ServeUntil([&] { return GetDelayTime(DELAY_INPUT, 0) == 5001; }));
}

TEST_F(DelayPopupTest, ABitMessageNamingTwoBitsShowsBothOnButtons) {
  Open(kInputPatchFunction, 0);
  ASSERT_TRUE(host.Open("INPUT DELAY PARAMETER", 0));
  CPDelayParameter& popup = *host.popup;
  // Channels 0 and 1 keep their delay-on bits in one byte, bits 0 and 1.
  const int address = NormalInputBitAddress(SC_INPUT_DELAY_ON, 0);
  store->m_abyScene[address] |= 0x03;
  BitChangeInfo bits{0, 2};
  popup.SendMessage(WMU_AREA_SCENE_BIT, static_cast<ui::WPARAM>(address), reinterpret_cast<ui::LPARAM>(&bits));
  EXPECT_EQ(std::string(popup.Strip().Unit(0).OnButton().GetText()), "ON");
  EXPECT_EQ(std::string(popup.Strip().Unit(1).OnButton().GetText()), "ON");
}

TEST_F(DelayPopupTest, StereoOutputPairHasNoPairButton) {
  Open(kOutputPatchFunction, 0);
  ASSERT_TRUE(host.Open("OUTPUT DELAY PARAMETER", 73));
  CPDelayParameter& popup = *host.popup;
  EXPECT_FALSE(popup.IsInput());
  EXPECT_EQ(popup.FirstChannel(), 72);
  EXPECT_EQ(std::string(popup.Strip().Name(0).GetText()), "ST A[L]");
  EXPECT_EQ(std::string(popup.Strip().Name(1).GetText()), "ST A[R]");
  // The wide name places belong to the output DELAY page, not to this function.
  EXPECT_EQ(popup.Strip().Name(1).GetWindowRect().Width(), 50);
  EXPECT_EQ(popup.Strip().Name(1).GetWindowRect().left - popup.Strip().Name(0).GetWindowRect().left, 71);
  EXPECT_FALSE(popup.Strip().Pair().IsWindowVisible());
  SaveImage(popup, "delay_popup_stereo.png");
  popup.SendMessage(WMU_CONTROL_CLICKED, DELAY_POPUP_OK_ID, 1);
  Serve(30);
  EXPECT_EQ(host.results, std::vector<int>{0});
}

TEST_F(DelayPopupTest, WithThreePopupsOpenTheOpenerKnowsNothingOpened) {
  Open(kInputPatchFunction, 0);
  std::vector<std::unique_ptr<CPMessage>> open;
  for (int i = 0; i < 3; ++i) {
    open.push_back(std::make_unique<CPMessage>(ui::Rect{0, 0, 200, 100}, &host, "BUSY", MESSAGE_CANCEL_OK));
    open.back()->Run();
  }
  EXPECT_FALSE(host.Open("INPUT DELAY PARAMETER", 0));
  EXPECT_EQ(host.popup, nullptr);
}

}  // namespace
