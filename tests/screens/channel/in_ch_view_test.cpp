// The input CH VIEW page over the real view, store and simulation: the shown channel and its
// pair, refusals, the MIX SEND rows and their scrolling, and edits that show only after the
// simulation's echo.
#include "data/maps/setup_addresses.h"
#include "screens/channel/in_ch_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "app/top_bar/mute_recall_bar.h"
#include "controls/base/popup_stack.h"
#include "controls/text/text_source.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/maps/slow_addresses.h"
#include "sections/meter/meter_group.h"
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
  void Select(int channel) { SelectEchoed(CS_SELECTED_INPUT, channel); }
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
  EXPECT_EQ(SendRowPixelsApart(*page), 0) << "the second panel, shown late, paints over the page's frame as the first";
  {
    // The second DELAY's knob and caption copy the page's pixels behind them: shown late,
    // they must show the frame drawn for the pair, not the page's grid from before.
    page->UpdateWindow();
    const ui::Bitmap shot = page->Grab();
    for (ui::Point corner : {ui::Point{496, 10}, ui::Point{473, 22}})
      EXPECT_EQ(shot.GetPixel(corner.x, corner.y), kSectionColour) << corner.x << "," << corner.y;
  }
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

// A page opened on a stereo input, a pair by itself, draws both MIX SEND panels as a page
// that selected it in place does.
TEST_F(InChViewTest, OpenedOnAStereoInputItDrawsWhatSelectingItInPlaceDraws) {
  Select(97);
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->Paired());
  page->UpdateWindow();
  const ui::Bitmap opened = page->Grab();
  Select(0);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 0, 0);
  Select(97);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 97, 0);
  page->UpdateWindow();
  EXPECT_EQ(PixelsApart(opened, page->Grab()), 0);
}

// The partner line of the title bar follows the shown channel off a linked pair, whether the
// page leaves the pair for another channel or the pair itself stops being linked.
TEST_F(InChViewTest, TheTitleBarDropsThePartnerWhenThePageLeavesALinkedPair) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  CCChannelTitleBar& bar = page->TitleBar();
  auto expectNoPartner = [&] {
    EXPECT_STREQ(bar.PartnerLabel().GetText(), "");
    EXPECT_FALSE(bar.PartnerLabel().IsEnabled());
    EXPECT_STREQ(bar.PartnerShortNameLabel().GetText(), "");
  };
  PairFirstChannels(0);
  Select(1);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 1, 0);
  ASSERT_TRUE(page->Paired());
  ASSERT_STRNE(bar.PartnerLabel().GetText(), "");

  Select(4);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 4, 0);
  ASSERT_EQ(page->Channel(), 4);
  expectNoPartner();

  Select(1);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 1, 0);
  ASSERT_TRUE(page->Paired());
  PairFirstChannels(3);
  page->SendMessage(WMU_PAIRING_CHANGED, 0, 0);
  ASSERT_FALSE(page->Paired());
  expectNoPartner();
}

// Where each control of the page lies, as its layout gives it: a button or a knob by the
// inclusive rectangle it is created with (its window reaches one pixel further), any other
// control by its window rectangle, a control placed by its origin by that corner alone.
struct Placement {
  ui::UINT id;         // or 0: the `nth` label with `text`
  const char* text;
  int nth;
  ui::Rect rect;
  enum Kind { Inclusive, Window, Origin } kind;
  int panel = kOnPage;   // or the side of the MIX SEND panel that holds it, in its coordinates
  static constexpr int kOnPage = -1;
};

std::vector<Placement> ChViewPlacements() {
  using P = Placement;
  std::vector<P> rows = {
      {ID_GAIN_GANG, "", 0, {9, 143, 83, 160}, P::Inclusive},    {ID_AB_LINK, "", 0, {9, 161, 83, 178}, P::Inclusive},
      {ID_UNIT_PANEL, "", 0, {85, 71, 160, 179}, P::Window},  {ID_UNIT_PANEL + 13, "", 0, {165, 71, 240, 179}, P::Window},
      {0, "EQ", 0, {192, 186, 233, 205}, P::Window},           {ID_EQ_GRAPH, "", 0, {95, 190, 181, 237}, P::Window},
      {ID_EQ_ON, "", 0, {191, 242, 232, 259}, P::Inclusive},      {0, "GATE", 0, {192, 269, 233, 288}, P::Window},
      {0, "COMP", 0, {192, 352, 233, 371}, P::Window},         {ID_GATE_GRAPH, "", 0, {113, 269, 0, 0}, P::Origin},
      {ID_COMP_GRAPH, "", 0, {113, 352, 0, 0}, P::Origin},     {ID_GATE_ON, "", 0, {191, 325, 232, 342}, P::Inclusive},
      {ID_COMP_ON, "", 0, {191, 408, 232, 425}, P::Inclusive},    {0, "DELAY", 0, {262, 11, 299, 24}, P::Window},
      {0, "DELAY", 1, {438, 11, 475, 24}, P::Window},          {0, "DCA", 0, {636, 27, 665, 43}, P::Window},
      {0, "MUTE", 0, {665, 27, 694, 43}, P::Window},           {0, "SAFE", 0, {636, 248, 694, 261}, P::Window},
      {ID_RECALL_SAFE, "", 0, {641, 265, 689, 282}, P::Inclusive}, {ID_MUTE_SAFE, "", 0, {641, 285, 689, 302}, P::Inclusive},
      {0, "LCR", 0, {636, 313, 694, 326}, P::Window},          {ID_LCR, "", 0, {641, 331, 689, 348}, P::Inclusive},
      {0, "INSERT", 0, {636, 359, 694, 372}, P::Window},       {ID_INSERT_ON, "", 0, {641, 407, 689, 424}, P::Inclusive},
      {ID_FADER, "", 0, {716, 205, 0, 0}, P::Origin},          {ID_CUE, "", 0, {706, 381, 771, 398}, P::Inclusive},
      {ID_ON, "", 0, {706, 401, 771, 426}, P::Inclusive},
  };
  for (int n = 0; n < 12; ++n) {
    rows.push_back({ID_DCA + static_cast<ui::UINT>(n), "", 0, {641, 48 + 16 * n, 661, 63 + 16 * n}, P::Inclusive});
    rows.push_back({ID_MUTE_GROUP + static_cast<ui::UINT>(n), "", 0, {670, 48 + 16 * n, 690, 63 + 16 * n}, P::Inclusive});
  }
  // The unit panels' own controls, in panel coordinates.
  for (ui::UINT panel : std::initializer_list<ui::UINT>{ID_UNIT_PANEL, ID_UNIT_PANEL + 13}) {
    rows.push_back({panel + UNIT_SEL_A, "", 0, {47, 2, 74, 19}, P::Inclusive});
    rows.push_back({panel + UNIT_SEL_B, "", 0, {47, 20, 74, 37}, P::Inclusive});
    rows.push_back({panel + UNIT_SEL_48V, "", 0, {47, 42, 74, 59}, P::Inclusive});
    rows.push_back({panel + UNIT_SEL_SWITCH, "", 0, {47, 60, 74, 77}, P::Inclusive});
    rows.push_back({panel + UNIT_SEL_GAIN, "", 0, {1, 4, 44, 60}, P::Inclusive});
    rows.push_back({panel + UNIT_SEL_SHORT_NAME, "", 0, {1, 80, 73, 93}, P::Window});
  }
  // The MIX SEND panels' controls, in panel coordinates: cells of 86 x 89 pixels.
  for (int g = 0; g < 2; ++g) {
    const auto at = [](ui::Rect r, int dx, int dy) { return ui::Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; };
    const ui::UINT side = static_cast<ui::UINT>(g);
    std::vector<P> panel = {
        {0, "MIX SEND", 0, {4, 1, 60, 16}, P::Window},
        {0, "PAN", 0, g == 0 ? ui::Rect{147, 287, 169, 304} : ui::Rect{4, 287, 26, 304}, P::Window},
        {ID_PAN + side, "", 0, g == 0 ? ui::Rect{98, 287, 0, 0} : ui::Rect{28, 287, 0, 0}, P::Origin},
    };
    for (int k = 0; k < 3; ++k) {
      const ui::Rect r = g == 0 ? ui::Rect{3, 288, 93, 305} : ui::Rect{80, 288, 170, 305};
      panel.push_back({ID_PAN_BUTTONS + 3 * side + static_cast<ui::UINT>(k), "", 0, at(r, 0, 19 * k), P::Inclusive});
    }
    for (int r = 0; r < MIX_SEND_ROWS; ++r) {
      panel.push_back({ID_MIX_PAIR + 3 * side + static_cast<ui::UINT>(r), "", 0, at({75, 85, 0, 0}, 0, 89 * r), P::Origin});
      for (int c = 0; c < 2; ++c) {
        const ui::UINT i = 6 * side + static_cast<ui::UINT>(2 * r + c);
        const int nth = 2 * r + c;
        panel.push_back({0, "LEVEL", nth, at({2, 23, 39, 36}, 86 * c, 89 * r), P::Window});
        panel.push_back({0, "dB", nth, at({28, 58, 40, 66}, 86 * c, 89 * r), P::Window});
        panel.push_back({ID_SEND_KNOB + i, "", 0, at({44, 19, 84, 66}, 86 * c, 89 * r), P::Inclusive});
        panel.push_back({ID_SEND_ON + i, "", 0, at({2, 67, 40, 84}, 86 * c, 89 * r), P::Inclusive});
        panel.push_back({ID_SEND_PRE_POST + i, "", 0, at({44, 67, 82, 84}, 86 * c, 89 * r), P::Inclusive});
      }
    }
    for (P& row : panel) row.panel = g;
    rows.insert(rows.end(), panel.begin(), panel.end());
  }
  return rows;
}

// The `nth` label among the children of `owner` that shows `text`.
const ui::Window* LabelWithText(const ui::Window& owner, const char* text, int nth) {
  for (const ui::Window* child : owner.Children()) {
    const auto* label = dynamic_cast<const CCLabel*>(child);
    if (label && std::strcmp(label->GetText(), text) == 0 && nth-- == 0) return label;
  }
  return nullptr;
}

TEST_F(InChViewTest, EveryControlLiesWhereTheLayoutPutsIt) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  // The MIX SEND panels are see-through windows of their own over the page's frames.
  const ui::Rect panelRects[2] = {{258, 67, 430, 430}, {434, 67, 606, 430}};
  const ui::Window* panels[2] = {};
  for (int g = 0; g < 2; ++g) {
    const ui::Window* knob = page->FindDescendant(ID_SEND_KNOB + 6 * static_cast<ui::UINT>(g));
    ASSERT_NE(knob, nullptr);
    const auto* panel = dynamic_cast<const CCGroupPanel*>(knob->GetParent());
    ASSERT_NE(panel, nullptr) << "side " << g;
    EXPECT_EQ(panel->GetParent(), page);
    EXPECT_EQ(panel->GetWindowRect(), panelRects[g]);
    EXPECT_TRUE(panel->IsSeeThrough());
    panels[g] = panel;
  }
  for (const Placement& p : ChViewPlacements()) {
    const ui::Window* owner = p.panel == Placement::kOnPage ? page : panels[p.panel];
    const ui::Window* w = p.id ? owner->FindDescendant(p.id) : LabelWithText(*owner, p.text, p.nth);
    SCOPED_TRACE(testing::Message() << "id " << p.id << " " << p.text << " " << p.nth << " panel " << p.panel);
    ASSERT_NE(w, nullptr);
    if (p.panel != Placement::kOnPage) {
      EXPECT_EQ(w->GetParent(), owner) << "held by its MIX SEND panel";
    }
    const ui::Rect got = w->GetWindowRect();
    switch (p.kind) {
      case Placement::Inclusive:
        EXPECT_EQ(got, (ui::Rect{p.rect.left, p.rect.top, p.rect.right + 1, p.rect.bottom + 1}));
        break;
      case Placement::Window: EXPECT_EQ(got, p.rect); break;
      case Placement::Origin: EXPECT_EQ((ui::Point{got.left, got.top}), (ui::Point{p.rect.left, p.rect.top})); break;
    }
  }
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

// The five meter panels at their places, each with its meters and strips, and the sources the
// meters read for the shown channel: the head amp, the slots of the channel's sections, and
// the fader section's by the metering point and the engine's channel count.
TEST_F(InChViewTest, TheMeterPanelsShowTheShownChannelsLevels) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const auto at = [](const ui::Window& w) { return w.GetWindowRect(); };
  EXPECT_EQ(at(page->HeadAmpMeters().panel), (ui::Rect{9, 71, 84, 142}));
  EXPECT_EQ(at(page->EqMeters().panel), (ui::Rect{9, 189, 84, 260}));
  EXPECT_EQ(at(page->DynaMeters(0).panel), (ui::Rect{9, 272, 107, 343}));
  EXPECT_EQ(at(page->DynaMeters(1).panel), (ui::Rect{9, 355, 107, 426}));
  EXPECT_EQ(at(page->ChannelMeters().panel), (ui::Rect{701, 26, 776, 198}));
  const auto origin = [&](const ui::Window& w) { return ui::Point{at(w).left, at(w).top}; };
  EXPECT_EQ(origin(page->HeadAmpMeters().meters.meter[0]), (ui::Point{30, 5}));
  EXPECT_EQ(origin(page->HeadAmpMeters().meters.meter[1]), (ui::Point{15, 5}));
  EXPECT_EQ(origin(page->HeadAmpMeters().strip), (ui::Point{43, 5}));
  EXPECT_EQ(origin(page->DynaMeters(1).reduction.meter[0]), (ui::Point{18, 4}));
  EXPECT_EQ(origin(page->DynaMeters(1).level.meter[1]), (ui::Point{50, 4}));
  EXPECT_EQ(origin(page->DynaMeters(1).strips[0]), (ui::Point{31, 4}));
  EXPECT_EQ(origin(page->DynaMeters(1).strips[1]), (ui::Point{78, 4}));
  EXPECT_EQ(origin(page->ChannelMeters().meters.meter[1]), (ui::Point{9, 10}));
  EXPECT_EQ(origin(page->ChannelMeters().strip), (ui::Point{40, 10}));

  using Source = std::pair<uint32_t, uint32_t>;
  const auto source = [](const CCLevelMeter& m) { return Source{m.MeterIndex(), m.HoldIndex()}; };
  const auto slot = [](int s, int ch) { return static_cast<uint32_t>(SlowInputAddress(s, ch)); };
  // Meters take their sources only while online: the page gets each message as if it were.
  const auto online = [&](ui::UINT msg, int wParam, int lParam) {
    store->m_bOffline = 0;
    page->SendMessage(msg, static_cast<ui::WPARAM>(wParam), lParam);
    store->m_bOffline = 1;
  };
  online(WMU_SEL_INPUT_CHANNEL, 0, 0);
  EXPECT_EQ(source(page->HeadAmpMeters().meters.meter[0]), (Source{1664, 1760}));
  EXPECT_FALSE(page->HeadAmpMeters().meters.meter[1].IsWindowVisible()) << "one channel: the right meter alone";
  EXPECT_EQ(source(page->EqMeters().meters.meter[0]), (Source{slot(0, 0), METER_NO_SOURCE}));
  EXPECT_EQ(source(page->DynaMeters(0).reduction.meter[0]), (Source{slot(96, 0), METER_NO_SOURCE}));
  EXPECT_EQ(source(page->DynaMeters(0).level.meter[0]), (Source{slot(24, 0), METER_NO_SOURCE}));
  EXPECT_EQ(source(page->DynaMeters(1).reduction.meter[0]), (Source{slot(120, 0), METER_NO_SOURCE}));
  EXPECT_EQ(source(page->DynaMeters(1).level.meter[0]), (Source{slot(72, 0), METER_NO_SOURCE}));
  EXPECT_EQ(page->DynaMeters(0).reduction.meter[0].Kind(), METER_KIND_GAIN_REDUCTION);

  // The fader section's meters follow the metering point of Engine Setup byte 158.
  EXPECT_EQ(source(page->ChannelMeters().meters.meter[0]), (Source{1664, 1760}));
  ASSERT_TRUE(WriteEchoed(
      ES_METER_POINT, [&] { store->SetEngineSetupByte(ES_METER_POINT, 1, -1); },
      [&] { return store->GetEngineSetupByte(ES_METER_POINT, -1) == 1; }));
  online(WMU_AREA_ENGINE_SETUP, ES_METER_POINT, 1);
  EXPECT_EQ(source(page->ChannelMeters().meters.meter[0]), (Source{slot(144, 0), slot(168, 0)}));
  EXPECT_EQ(source(page->HeadAmpMeters().meters.meter[0]), (Source{1664, 1760})) << "the head amp stays";

  // A pair: the even member on the left, the odd one on the right.
  PairFirstChannels(0);
  online(WMU_PAIRING_CHANGED, 0, 0);
  ASSERT_TRUE(page->Paired());
  EXPECT_EQ(source(page->HeadAmpMeters().meters.meter[1]), (Source{1664, 1760}));
  EXPECT_EQ(source(page->HeadAmpMeters().meters.meter[0]), (Source{1665, 1761}));
  EXPECT_TRUE(page->HeadAmpMeters().meters.meter[1].IsWindowVisible());
  EXPECT_EQ(source(page->DynaMeters(1).level.meter[0]), (Source{slot(72, 1), METER_NO_SOURCE}));
  SaveImage(view, "in_ch_view_meters_pair.png");

  // CH 49 and ST IN 5 meter in the fader section only on an engine that has them.
  constexpr int kEngineChannels = 264;
  const int engine = store->GetSelectedEngine();
  // A stereo input is a pair: its L member on the left meter.
  const auto shownMeter = [&](const LevelMeterPanel& p) -> const CCLevelMeter& { return p.meters.meter[page->Paired() ? 1 : 0]; };
  for (const int ch : {48, 104}) {
    online(WMU_SEL_INPUT_CHANNEL, ch, 0);
    EXPECT_EQ(source(shownMeter(page->ChannelMeters())), (Source{METER_NO_SOURCE, METER_NO_SOURCE})) << ch;
    EXPECT_EQ(source(shownMeter(page->HeadAmpMeters())).first, static_cast<uint32_t>((ch < 96 ? 1664 : 1856) + ch));
  }
  store->m_abyConsoleSetup[0][kEngineChannels] |= static_cast<uint8_t>(1u << engine);
  online(WMU_AREA_CONSOLE_SETUP_A, CS_SELECTED_ENGINE, 1);
  EXPECT_EQ(source(shownMeter(page->ChannelMeters())), (Source{slot(144, 104), slot(168, 104)}));
}

// Each MIX number carries the MIX's short name, bound to the name so that a rename shows at once.
TEST_F(InChViewTest, TheSendRowsNameTheirMixesAndFollowARename) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const CCLabel& name = page->Panel(0).mixName[0];
  EXPECT_EQ(name.GetSourceKind(), TEXTSRC_OUT_SHORT);
  EXPECT_EQ(name.GetSourceIndex(), 0);
  EXPECT_EQ(page->Panel(0).mixName[5].GetSourceIndex(), 5);
  EXPECT_EQ(name.GetWindowRect(), (ui::Rect{30, 0, 72, 10}));
  const ui::Bitmap before = const_cast<CCLabel&>(name).Grab();
  const int address = OutputNameOffset(0, 0);
  ASSERT_TRUE(WriteEchoed(
      address, [&] { store->SetNameStr(address, "VOX ", NAME_SHORT_SIZE); },
      [&] { return std::memcmp(store->m_abyName + address, "VOX ", NAME_SHORT_SIZE) == 0; }));
  const char* text = "";
  int length = 0;
  ResolveTextSourceText(name.GetSourceKind(), name.GetSourceIndex(), text, length);
  EXPECT_EQ(std::string(text, static_cast<size_t>(length)), "VOX ");
  const_cast<CCLabel&>(name).UpdateWindow();
  const ui::Bitmap after = const_cast<CCLabel&>(name).Grab();
  bool redrawn = false;
  for (int y = 0; y < after.Height() && !redrawn; ++y)
    for (int x = 0; x < after.Width() && !redrawn; ++x) redrawn = after.GetPixel(x, y) != before.GetPixel(x, y);
  EXPECT_TRUE(redrawn) << "the cell redraws with the new name";
  SaveImage(view, "in_ch_view_mix_names.png");
}

// The de-emphasis mark of an internal input follows Common Setup byte 49, which tells which
// console's digital input status the port reads.
TEST_F(InChViewTest, TheDeEmphasisMarkFollowsItsData) {
  constexpr int kInternalPort = 320;
  constexpr int kDeEmphasisSide = 49;
  store->m_abyConsoleSetup[0][CS_TWO_TRACK_IN] = 1;   // the pair is a digital input
  store->m_abyConsoleStatus[0][80] |= 2;               // console A hears de-emphasis on it
  ASSERT_TRUE(WriteEchoed(
      PATCH_INPUT_SOURCES, [&] { store->SetPatchWord(PATCH_INPUT_SOURCES, kInternalPort); },
      [] { return GetInputChannelPort(0) == kInternalPort; }));
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const auto mark = [&] { return std::string(page->UnitPanel(0).DeEmphasis().GetText()); };
  ASSERT_EQ(mark(), "De-\nEMP");
  ASSERT_TRUE(WriteEchoed(
      kDeEmphasisSide, [&] { store->SetCommonSetupBit(kDeEmphasisSide, 0, 1); },
      [&] { return store->GetCommonSetupBit(kDeEmphasisSide, 0) == 1; }));
  EXPECT_EQ(mark(), " ") << "console B's input has none";
  store->m_abyConsoleStatus[1][80] |= 2;
  page->SendMessage(WMU_AREA_CONSOLE_STATUS_1, 80, 1);
  EXPECT_EQ(mark(), "De-\nEMP");
}

// On an odd channel the page shows its own edits after their echo, and pairing it with its
// partner lays the page out for both.
TEST_F(InChViewTest, AnOddChannelShowsItsOwnEdits) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  Select(1);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 1, 0);
  ASSERT_EQ(page->Channel(), 1);
  ASSERT_FALSE(page->Paired());
  SetInputPan(1, 20);
  EXPECT_TRUE(ServeUntil([&] { return page->Panel(0).pan.GetValue() == 20; }))
      << "the pan knob shows " << page->Panel(0).pan.GetValue();
  const int delayOn = GetDelayOn(DELAY_INPUT, 1) ? 0 : 1;
  SetDelayOn(DELAY_INPUT, 1, delayOn);
  CCButton& delayButton = const_cast<CCDelayUnit&>(page->DelayUnit(0)).OnButton();
  EXPECT_TRUE(ServeUntil([&] { return GetDelayOn(DELAY_INPUT, 1) == delayOn && delayButton.GetState() == delayOn; }))
      << "DELAY ON";
  SaveImage(view, "in_ch_view_odd.png");
  SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0), 0, 1);
  EXPECT_TRUE(ServeUntil([&] { return page->Paired() && page->Channel() == 0; })) << "both sides";
  EXPECT_TRUE(page->Panel(1).knob[0].IsWindowVisible());
}

// A unit's type re-lays the unit section, but not under an open popup.
TEST_F(InChViewTest, AUnitTypeChangeWaitsForTheOpenPopup) {
  constexpr int kPort = 4;          // unit 1's fifth port
  constexpr int kUnitType = 4;      // Unit area: type of unit 1
  constexpr int kFirstCards = 20;   // Unit area: card models of unit 1's slots
  store->m_abyUnit[kUnitType] = 5;  // eight ports a slot: port 4 on slot 0
  store->m_abyUnit[kFirstCards] = 126;
  store->m_abyUnit[kFirstCards + 1] = 255;
  ASSERT_TRUE(WriteEchoed(
      PATCH_INPUT_SOURCES, [&] { store->SetPatchWord(PATCH_INPUT_SOURCES, kPort); },
      [] { return GetInputChannelPort(0) == kPort; }));
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const int shown = page->UnitPanel(0).Type();
  page->SendMessage(WMU_GRAPH_CLICKED, ID_EQ_GRAPH, 0);
  ASSERT_EQ(page->PopupKind(), IN_POPUP_EQ);
  ASSERT_GT(PopupStack.depth, 0);
  store->m_abyUnit[kUnitType] = 1;   // four ports a slot: port 4 on the empty slot 1
  page->SendMessage(WMU_AREA_UNIT, kUnitType, 1);
  EXPECT_EQ(page->UnitPanel(0).Type(), shown) << "the popup is open";
  page->SendMessage(WMU_POPUP_RESULT, 0, 0);
  ASSERT_EQ(PopupStack.depth, 0);
  page->SendMessage(WMU_AREA_UNIT, kUnitType, 1);
  EXPECT_NE(page->UnitPanel(0).Type(), shown);
}

}  // namespace

// NAME MODE on the lower panel: the two buttons sit in separate radio groups, yet one of them
// is lit at a time after each change's echo, and CH 3's name on the page follows every change
// at once (its own name "KICK" or the name of the port patched to it), back to CH NAME too.
TEST_F(InChViewTest, NameModeLightsOneButtonAndThePageNameFollowsEachChange) {
  constexpr int kCh3 = 2;
  constexpr int kPort = 0;
  std::memcpy(store->m_abyName + NAME_INPUT_SHORT_FIRST + NAME_SHORT_SIZE * kCh3, "KICK", NAME_SHORT_SIZE);
  store->m_abyPatch[PATCH_INPUT_SOURCES + 2 * kCh3] = 0;
  store->m_abyPatch[PATCH_INPUT_SOURCES + 2 * kCh3 + 1] = kPort;
  Select(kCh3);
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  view.SetLowerPanelPage(0);
  CMuteRecallBar& bar = view.MuteRecallBar();
  ui::Window& nameLabel = const_cast<CCChannelTitleBar&>(page->TitleBar()).ShortNameLabel();
  const auto shown = [&] {
    nameLabel.UpdateWindow();   // paints only what a change asked for
    return nameLabel.Grab();
  };
  const auto same = [](const ui::Bitmap& a, const ui::Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
      for (int x = 0; x < a.Width(); ++x)
        if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
    return true;
  };
  const ui::Bitmap channelName = shown();
  for (const bool unitNames : {true, false, true, false}) {
    ui::Window& button = const_cast<CCButton&>(bar.NameButton(unitNames));
    ui::SimulateClick(&button, {button.GetClientRect().Width() / 2, button.GetClientRect().Height() / 2});
    EXPECT_TRUE(ServeUntil([&] {
      return store->GetConsoleSetupBit(CS_NAME_MODE, CS_NAME_MODE_BIT, 0) == (unitNames ? 1 : 0) &&
             bar.NameButton(unitNames).GetState() == 1 && bar.NameButton(!unitNames).GetState() == 0 &&
             same(shown(), channelName) != unitNames;
    })) << (unitNames ? "UNIT NAME" : "CH NAME") << ": unit " << bar.NameButton(true).GetState() << ", ch "
        << bar.NameButton(false).GetState() << ", CH 3's name shows the channel's own: " << same(shown(), channelName);
  }
}
