// The input CH VIEW page over the real view, store and simulation: the shown channel and its
// pair, refusals, the MIX SEND rows and their scrolling, and edits that show only after the
// simulation's echo.
#include "data/maps/setup_addresses.h"
#include "screens/channel/in_ch_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/ui/input_simulation.h"
#include "screens/page/function_captions.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

constexpr int kChViewTab = 0;
constexpr int kFaderViewTab = 1;
constexpr ui::COLORREF kSectionColour = ui::RGB(57, 57, 57);
constexpr ui::Point kInSecondDelay{600, 20};   // inside section 11, clear of its controls

class InChViewTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    CFInChView::ResetMixScroll();
  }
  CFInChView* OpenChView() {
    Open(FUNCTION_INPUT_CH_VIEW, kChViewTab);
    return CurrentPage<CFInChView>();
  }
  void Select(int channel) {
    store->SetConsoleSetupByte(CS_SELECTED_INPUT, channel, 0);
    ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) == channel; }));
  }
  // Pairs CH 1/2 in a pair mode: 0 linked, 1 L-MONO, 3 LR-MONO.
  void PairFirstChannels(int mode) {
    SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0), 0, 1);
    SceneBit(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 0), 0, mode & 1);
    SceneBit(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 0), 1, (mode >> 1) & 1);
  }
  static bool SecondSideFramed(CFInChView& page) {
    page.UpdateWindow();
    return page.Grab().GetPixel(kInSecondDelay.x, kInSecondDelay.y) == kSectionColour;
  }
};

TEST_F(InChViewTest, TheShownChannelAndItsPairChooseTheSides) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Channel(), 0);
  EXPECT_FALSE(page->Paired());
  EXPECT_FALSE(SecondSideFramed(*page)) << "11 sections without a pair";
  EXPECT_FALSE(page->Panel(1).knob[0].IsWindowVisible());
  EXPECT_EQ(page->ScrollBar().GetWindowRect().left, 432);
  EXPECT_STREQ(page->Panel(0).channelName.GetText(), "");
  SaveImage(view, "in_ch_view_single.png");

  PairFirstChannels(0);
  Select(1);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 1, 0);   // as the view passes the selection on
  EXPECT_EQ(page->Channel(), 0) << "the even member on the first side";
  EXPECT_TRUE(page->Paired());
  EXPECT_TRUE(SecondSideFramed(*page)) << "13 sections with a linked pair";
  EXPECT_TRUE(page->Panel(1).knob[0].IsWindowVisible());
  EXPECT_EQ(page->ScrollBar().GetWindowRect().left, 608);
  EXPECT_NE(std::strstr(page->Panel(0).channelName.GetText(), " [L]"), nullptr);
  EXPECT_NE(std::strstr(page->Panel(1).channelName.GetText(), " [R]"), nullptr);
  SaveImage(view, "in_ch_view_pair.png");

  PairFirstChannels(3);
  page->SendMessage(WMU_PAIRING_CHANGED, 0, 0);
  EXPECT_EQ(page->Channel(), 1) << "an LR-MONO pair shows the selected member alone";
  EXPECT_FALSE(page->Paired());
  EXPECT_TRUE(page->OnButton().IsEnabled());
  PairFirstChannels(1);
  page->SendMessage(WMU_PAIRING_CHANGED, 0, 0);
  EXPECT_FALSE(page->OnButton().IsEnabled()) << "L-MONO: only the even member's ON";

  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 112, 0);
  EXPECT_EQ(page->Channel(), 1) << "a channel past the inputs changes nothing";
}

TEST_F(InChViewTest, AnOutputsDcaIsRefusedAndNothingIsWritten) {
  SetOutputDcaAssign(0, 9, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetDcaMuteGroupUser(0, 9, 0) == 1; }));
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_CONTROL_CLICKED, ID_DCA + 9, 1);
  Serve(100);
  EXPECT_EQ(GetInputDcaAssign(0, 9), 0);
  EXPECT_EQ(page->Dca(9).GetState(), 0);
  ASSERT_EQ(view.messages.size(), 1u);
  EXPECT_EQ(view.messages[0], (std::pair<int, std::string>{2, "DCA-10 IS FOR OUTPUTS NOW."}));

  page->SendMessage(WMU_CONTROL_CLICKED, ID_DCA + 2, 1);
  EXPECT_EQ(page->Dca(2).GetState(), 0) << "nothing moves before the echo is served";
  ASSERT_TRUE(ServeUntil([&] { return page->Dca(2).GetState() == 1; }));
  EXPECT_EQ(GetInputDcaAssign(0, 2), 1);
}

TEST_F(InChViewTest, TheSendRowsScrollByPairsAndFollowTheSelectedMix) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  page->SendMessage(ui::WM_VSCROLL, ui::SB_BOTTOM, 0);
  EXPECT_EQ(page->FirstMix(), 42) << "MIX 43-48";
  EXPECT_STREQ(page->Panel(0).mixNumber[5].GetText(), "48      ");
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 20), 0);
  page->SendMessage(ui::WM_VSCROLL, ui::SB_PAGEDOWN, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 21);

  page->SendMessage(ui::WM_VSCROLL, ui::SB_TOP, 0);
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 9, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 2) << "MIX 9/10 becomes the bottom row";
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 0, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 0);
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 48, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 0) << "MATRIX 1 does not scroll the sends";
  page->SendMessage(WMU_SEL_OUTPUT_CHANNEL, 9, 0);
  page->SendMessage(WMU_BUTTON_COMMAND, ID_MIX_PAIR + 2, 0);
  ASSERT_EQ(view.pairRequests.size(), 1u);
  EXPECT_EQ(view.pairRequests[0], (std::pair<ui::WPARAM, ui::LPARAM>{1, 8})) << "the bottom row: MIX 9/10";
  view.CloseTopPopup(0);   // the view opened the MIX PAIRING popup
  page->SendMessage(ui::WM_VSCROLL, ui::SB_TOP, 0);

  // A later instance of the page opens at the same rows.
  page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(ui::SB_THUMBPOSITION), 5), 0);
  Open(4, 0);
  page = OpenChView();
  EXPECT_EQ(page->FirstMix(), 10);
}

TEST_F(InChViewTest, SendBytesShowLevelsAndPansAndAWholeWriteRereadsThePage) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const int send = InputMixSendLevelAddress(0, 1);
  struct Case {
    uint8_t byte;
    int value;
    const char* text;
  };
  for (const Case& c : {Case{99, 99, " \x08" "0.0"}, Case{0x80 | 0x40, 0, "L63"}, Case{0x80 | 10, 73, "R10"},
                        Case{0x80, 63, " C "}}) {
    store->m_abyScene[send] = c.byte;
    page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(send), 1);
    EXPECT_EQ(page->Panel(0).knob[1].GetValue(), c.value) << int{c.byte};
  }
  const int fader = QuickInputByteAddress(2988, 0);
  store->m_abyScene[fader] = 77;
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(fader - 50), 101);
  EXPECT_EQ(page->Fader().GetValue(), 77);
}

TEST_F(InChViewTest, AFaderMoveOfALinkedPairComesBackOnBothFaderViewStrips) {
  PairFirstChannels(0);
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Paired());
  const int target = GetInputFader(0) == 110 ? 111 : 110;
  page->SendMessage(WMU_FADER_CHANGED, ID_FADER, target);
  EXPECT_NE(page->Fader().GetValue(), target) << "the page waits for the echo";
  ASSERT_TRUE(ServeUntil([&] { return page->Fader().GetValue() == target; }));
  auto& readout = const_cast<CCFader&>(page->Fader()).Readout();
  EXPECT_STREQ(readout.GetText(), FaderDbText[static_cast<size_t>(target)]);

  page->SendMessage(WMU_CONTROL_CLICKED, ID_ON, 1);
  ASSERT_TRUE(ServeUntil([&] { return page->OnButton().GetState() == 1; }));
  EXPECT_STREQ(page->OnButton().GetText(), "ON");
  // The second side's delay is CH 2's.
  auto& delayOn = const_cast<CCDelayUnit&>(page->DelayUnit(1)).OnButton();
  page->SendMessage(WMU_CONTROL_CLICKED, ID_DELAY + 4, 1);
  ASSERT_TRUE(ServeUntil([&] { return delayOn.GetState() == 1; }));
  EXPECT_EQ(GetDelayOn(0, 1), 1);

  Open(FUNCTION_INPUT_CH_VIEW, kFaderViewTab);
  CFFaderView* faders = CurrentPage<CFFaderView>();
  ASSERT_NE(faders, nullptr);
  for (int s : {0, 1}) {
    EXPECT_EQ(faders->MainStrip(s).fader.GetValue(), target) << "strip " << s + 1;
    EXPECT_EQ(faders->MainStrip(s).on.GetState(), 1) << "strip " << s + 1;
  }
}

TEST_F(InChViewTest, TheConsolesTouchedFaderAndPanShowLiveUntilReleased) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const int stored = GetInputFader(0);
  store->m_abyFader[SlowInputBitAddress(0, 0)] |= 1;
  store->m_abyFader[SlowInputRowAddress(16, 0)] = 120;
  store->m_abyFader[SlowInputBitAddress(242, 0)] |= 1;
  store->m_abyFader[SlowInputRowAddress(258, 0)] = static_cast<uint8_t>(-63);   // hard left
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Fader().GetValue(), 120);
  EXPECT_EQ(page->Panel(0).pan.GetValue(), 0);
  EXPECT_STREQ(const_cast<CCKnob&>(page->Panel(0).pan).NameLabel().GetText(), "L63");

  store->m_abyFader[SlowInputBitAddress(0, 0)] = 0;
  store->m_abyFader[SlowInputBitAddress(242, 0)] = 0;
  page->SendMessage(WMU_AREA_FADER, 0, 0);
  EXPECT_EQ(page->Fader().GetValue(), stored) << "released: the Scene's level again";
  EXPECT_EQ(page->Panel(0).pan.GetValue(), GetInputPan(0));
}

}  // namespace
