// The gain adjustment panel and the EQ curve pairs over the real view and data store.
#include <filesystem>
#include <memory>
#include <string>

#include "controls/text/text_source.h"
#include "data/maps/patch_layout.h"
#include "sections/eq/eq_curve_pair.h"
#include "sections/eq/gain_adjust_panel.h"
#include "tests/sections/section_fixture.h"

namespace {


// Creates the output folder before returning the path, so a picture can be saved whichever test
// runs first. Creating a folder that already exists is not an error.
std::string OutputPath(const char* name) {
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  return std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name;
}

class EqListPanelTest : public SectionTest {
 protected:
  // Port words are stored high byte first, two bytes per channel: 400 is written as 0x01, 0x90.
  // The write goes straight into the store, so the panel shows it at its next ShowPage().
  void SetPortWord(int ch, uint16_t word) {
    store->m_abyPatch[PATCH_INPUT_SOURCES + 2 * ch] = static_cast<uint8_t>(word >> 8);
    store->m_abyPatch[PATCH_INPUT_SOURCES + 2 * ch + 1] = static_cast<uint8_t>(word & 0xFF);
  }
};

}  // namespace

// Pages 0 to 3 hold 24 channels each, two per strip: channel = 24 * page + 2 * strip + half, so
// page 3, strip 11, half 1 is 72 + 22 + 1 = 95. Page 4 has sixteen channels in two blocks of four
// strips, 0 to 3 and 6 to 9. Strip 6 there starts at 104, and strips 4, 5, 10 and 11 are empty,
// reported as -1 and hidden.
TEST_F(EqListPanelTest, GainAdjustPagesShowTheirChannels) {
  CCGainAdjust panel;
  panel.Create(&view);
  struct Case {
    int page, strip, half, channel;
  };
  const Case cases[] = {
      {0, 0, 0, 0},    {0, 5, 1, 11},   {0, 6, 0, 12},   {0, 11, 1, 23},  {1, 0, 0, 24},   {3, 11, 1, 95},
      {4, 0, 0, 96},   {4, 3, 1, 103},  {4, 4, 0, -1},   {4, 5, 1, -1},   {4, 6, 0, 104},  {4, 9, 1, 111},
      {4, 10, 0, -1},  {4, 11, 0, -1},
  };
  for (const Case& c : cases) {
    panel.ShowPage(c.page);
    EXPECT_EQ(panel.GetStripChannel(c.strip, c.half), c.channel) << c.page << "/" << c.strip << "/" << c.half;
    EXPECT_EQ(panel.Att(c.strip, c.half).IsWindowVisible(), c.channel >= 0);
    EXPECT_EQ(panel.PairButton(c.strip).IsWindowVisible(), c.channel >= 0);
  }
  struct Find {
    int from, channel, page, strip;
  };
  // The page shown at the time must not influence the search. Channel 60 is page 60 / 24 = 2 with
  // 12 left over, so strip 6; channel 110 skips the gap on page 4 and is found at strip 9.
  const Find finds[] = {{0, 12, 0, 6}, {2, 12, 0, 6}, {0, 97, 4, 0}, {4, 1, 0, 0}, {1, 110, 4, 9}, {0, 60, 2, 6}, {0, 48, 2, 0}};
  for (const Find& f : finds) {
    panel.ShowPage(f.from);
    // -2 is neither a strip number nor the -1 used for no channel, so a search that leaves the
    // result unset is noticed.
    int strip = -2;
    EXPECT_EQ(panel.FindChannelPage(f.channel, &strip), f.page) << f.channel;
    EXPECT_EQ(strip, f.strip) << f.channel;
  }
}

TEST_F(EqListPanelTest, GainAdjustNamesItsPortsAndAsksForThePairing) {
  SetPortWord(0, 0xFFFF);
  SetPortWord(1, 400);   // past the port list: no name
  CCGainAdjust panel;
  panel.Create(&view);
  panel.ShowPage(0);
  EXPECT_STREQ(panel.PortLabel(0, 0).GetText(), "NO ASSIGN");
  EXPECT_STREQ(panel.PortLabel(0, 1).GetText(), "");
  EXPECT_STREQ(panel.NameLabel(0, 1).GetText(), "CH 2");
  // A click needs both the press and the release. Strip 1 on page 0 starts at channel 2, which is
  // the lParam expected in the request.
  panel.PairButton(1).SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, 0);
  panel.PairButton(1).SendMessage(ui::WM_LBUTTONUP, 0, 0);
  panel.ShowPage(4);
  // Pair button ids are five apart, so this names strip 4, which has no channels on page 4. The
  // comparison below expects a single request, the one from the real click.
  panel.SendMessage(WMU_BUTTON_COMMAND, GAIN_PAIR_FIRST_ID + 5 * 4, 0);   // a hidden strip
  EXPECT_EQ(view.Of(WMU_OPEN_PAIR_POPUP), (std::vector<ViewNotice>{{WMU_OPEN_PAIR_POPUP, 0, 2}}));
}

TEST_F(EqListPanelTest, StereoOutputsShowOneCurveWithoutAPairButton) {
  CCEqCurvePair pair;
  pair.Create(CurvePairOrigin(0), &view, CurvePairIdBase(0), true);
  // An odd channel is brought down to the first of its pair, so 75 shows 74 and 75.
  pair.ShowOutputPair(75);
  EXPECT_EQ(pair.FirstChannel(), 74);
  EXPECT_STREQ(pair.NameLabel(0).GetText(), "ST B[L]");
  EXPECT_STREQ(pair.NameLabel(1).GetText(), "ST B[R]");
  EXPECT_EQ(pair.UserLabel(1).GetSourceKind(), TEXTSRC_OUT_SHORT);
  EXPECT_EQ(pair.UserLabel(1).GetSourceIndex(), 75);
  // The owner shows before it moves; a later Show keeps the paired layout too.
  for (int round = 0; round < 2; ++round) {
    pair.Show(true);
    if (round == 0) pair.Move(CurvePairOrigin(0));
    EXPECT_FALSE(pair.Graph(1).IsWindowVisible()) << round;
    EXPECT_FALSE(pair.OnButton(1).IsWindowVisible()) << round;
    EXPECT_FALSE(pair.PairButton().IsWindowVisible()) << round;
    EXPECT_TRUE(pair.Graph(0).IsWindowVisible()) << round;
  }
  const ui::Point o = CurvePairOrigin(0);
  // With one curve for both channels, the second meter group stands beside the first at 72 and the
  // shared graph begins at 112, both measured from the pair's origin.
  EXPECT_EQ(pair.MeterGroup(1).GetWindowRect().left, o.x + 72);
  EXPECT_EQ(pair.Graph(0).GetWindowRect().left, o.x + 112);
}

TEST_F(EqListPanelTest, InputPairsCollapseOnlyWhileLinked) {
  CCEqCurvePair pair;
  pair.Create(CurvePairOrigin(4), &view, CurvePairIdBase(4), false);
  pair.ShowInputPair(7);   // an odd channel shows the pair below it
  EXPECT_EQ(pair.FirstChannel(), 6);
  pair.Show(true);
  pair.Move(CurvePairOrigin(4));
  EXPECT_TRUE(pair.Graph(1).IsWindowVisible());
  EXPECT_TRUE(pair.PairButton().IsWindowVisible());
  // Linking the inputs changes the store but not the windows. The pair reads the link state again
  // when Move() lays it out, so Move() is repeated even though the position is the same.
  PairInputs(6, 0);
  pair.Move(CurvePairOrigin(4));
  EXPECT_FALSE(pair.Graph(1).IsWindowVisible());
  EXPECT_FALSE(pair.OnButton(1).IsWindowVisible());
  EXPECT_EQ(pair.OnButton(0).GetWindowRect().left, CurvePairOrigin(4).x + 122);
  // The second meter stays a child of its own group in the collapsed layout.
  EXPECT_EQ(pair.Meter(1).GetParent(), &pair.MeterGroup(1));
}

TEST_F(EqListPanelTest, RendersTwelveCurvePairsAndTheAttPage) {
  SetFunction(17);
  PairInputs(2, 0);
  // Gains count half decibels, so even channels get -10 dB and odd ones +9 dB. The band changes
  // with ch % 4, which makes neighbouring curves easy to tell apart in the picture.
  for (int ch = 0; ch < 24; ++ch) store->m_abyScene[InputEqParamAddress(ch, ch % 4, 2)] = static_cast<uint8_t>(ch % 2 ? 18 : -20);
  std::vector<std::unique_ptr<CCEqCurvePair>> pairs;
  for (int k = 0; k < 12; ++k) {
    // The vector holds pointers, so the panels keep their addresses when it grows; their child
    // windows refer to them as parents.
    auto& p = pairs.emplace_back(std::make_unique<CCEqCurvePair>());
    // The last two places show outputs, starting at channels 0 and 74; the first ten show inputs 0
    // to 19.
    p->Create(CurvePairOrigin(k), &view, CurvePairIdBase(k), k >= 10);
    if (k >= 10) {
      p->ShowOutputPair(k == 10 ? 0 : 74);
    } else {
      p->ShowInputPair(2 * k);
    }
    p->Show(true);
    p->Move(CurvePairOrigin(k));
  }
  view.Invalidate(true);
  view.UpdateWindow();
  ASSERT_TRUE(view.Grab().SavePng(OutputPath("eq_curve_pairs.png")));
  // Removes the curve windows from the view so that they do not appear in the second picture.
  pairs.clear();

  CCGainAdjust panel;
  panel.Create(&view);
  SetPortWord(0, 0xFFFF);
  panel.ShowPage(0);
  view.Invalidate(true);
  view.UpdateWindow();
  ASSERT_TRUE(view.Grab().SavePng(OutputPath("att_page.png")));
}

// Works a control on page 1, strip 2, half 1, and decodes the relayed id as the page does. The
// channel must come out as 24 + 2 * 2 + 1 = 29 for the knob and for the adjustment button.
TEST_F(EqListPanelTest, GainAdjustRelaysItsControlsWithTheIdsThePageDecodes) {
  CCGainAdjust panel;
  panel.Create(&view);
  panel.ShowPage(1);
  panel.Att(2, 1).Knob().StepNow(1, false);
  panel.GainAdjButton(2, 1).SetState(1, true);
  const auto values = view.Of(WMU_VALUE_CHANGED);
  ASSERT_EQ(values.size(), 1u);
  const ui::UINT knob = static_cast<ui::UINT>(values[0].wParam);
  EXPECT_EQ(knob, GAIN_ATT_FIRST_ID + 5 * 2 + 2 + 1);
  // The page's decoding: strip (id - 1794) / 5, half 1 unless the remainder is 1.
  const int strip = static_cast<int>((knob - GAIN_ATT_FIRST_ID) / 5);
  // Each strip spans five ids. The knob's offset is 5 * 2 + 2 + 1 = 13, so the strip is 13 / 5 = 2
  // and the remainder 3 stands for half 1.
  const int half = (knob - GAIN_ATT_FIRST_ID) % 5 != 1 ? 1 : 0;
  EXPECT_EQ(panel.GetStripChannel(strip, half), 24 + 5);
  const auto clicks = view.Of(WMU_CONTROL_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  const ui::UINT adj = static_cast<ui::UINT>(clicks[0].wParam);
  EXPECT_EQ(panel.GetStripChannel(static_cast<int>((adj - GAIN_ADJ_FIRST_ID) / 2), adj & 1), 29);
}
