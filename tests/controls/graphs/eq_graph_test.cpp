/*
 * Paints EQ graphs into their surfaces and checks chosen pixels against positions worked out from
 * the record bytes. The tests fill plain byte arrays, create a graph that points at them and read
 * the surface back after a redraw. Curves, clipping, markers, dots and the not-available picture
 * are checked this way, while clicks and focus are checked through the notices the page records.
 * The last test puts the kinds on one page and saves it as a picture.
 */
#include "controls/graphs/eq_graph.h"

#include <filesystem>
#include <memory>
#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "platform/ui/dc.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Creates the output directory first, so that saving does not depend on an earlier test having
// made it.
std::string OutputPath(const char* name) {
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  return std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name;
}

// Input EQ bytes with peaking bands from 160 Hz up, gain 0, filter off.
struct InputBytes {
  std::array<uint8_t, 16> bands{};
  uint8_t hpfOn = 0, hpfSlope = 0, hpfFreq = 30;
  InputBytes() {
    for (int b = 0; b < 4; ++b) {
      bands[4 * b] = 20;
      // The bands sit at frequency bytes 40, 60, 80 and 100, apart from each other and from the
      // filter at 30.
      bands[4 * b + 1] = static_cast<uint8_t>(40 + 20 * b);
    }
  }
  // The result points into this struct and is good only while the struct lives. The tests declare
  // the bytes before the graph, so the graph is destroyed first.
  EqHpfRefs Hpf() { return {&hpfOn, 0, &hpfSlope, 0, &hpfFreq}; }
};

struct GeqBytes {
  std::array<uint8_t, 32> data{};
  std::array<uint8_t, 8> notches{};
};

class EqGraphTest : public SkinTest {
 protected:
  // Forces a full repaint before reading, so edits made directly to the record bytes show up as
  // well.
  ui::COLORREF Pixel(CCEqGraph& g, int x, int y) {
    g.Invalidate(true);
    g.UpdateWindow();
    return ui::DC(g.Surface()).GetPixel(x, y);
  }
};

}  // namespace

TEST_F(EqGraphTest, FlatLargeCurveFillsTwoRowsInEveryColumn) {
  InputBytes eq;
  CCEqGraph g;
  g.Create({10, 10, 528, 172}, &page_, eq.bands.data(), eq.Hpf(), EQG_INPUT_LARGE, 100);
  // A marker would be painted over the flat line, so none may be active here.
  g.SetActiveBand(EQ_GRAPH_NO_BAND);
  g.Redraw();
  ui::DC dc(g.Surface());
  // The 481 points of the curve take one column each, from 22 to 502.
  for (int x = 22; x <= 502; ++x) {
    ASSERT_EQ(dc.GetPixel(x, 86), EQ_CURVE_COLOUR) << x;
    ASSERT_EQ(dc.GetPixel(x, 87), EQ_CURVE_COLOUR) << x;
    ASSERT_NE(dc.GetPixel(x, 85), EQ_CURVE_COLOUR) << x;
    ASSERT_NE(dc.GetPixel(x, 88), EQ_CURVE_COLOUR) << x;
  }
}

TEST_F(EqGraphTest, LargeCurveClipsAndMarksTheActiveBand) {
  InputBytes eq;
  for (int b = 0; b < 4; ++b) {
    eq.bands[4 * b + 1] = 64;
    eq.bands[4 * b + 2] = EQ_GAIN_MAX;   // four bands of +18 dB at 630 Hz: beyond the window
  }
  CCEqGraph g;
  g.Create({0, 0, 518, 162}, &page_, eq.bands.data(), eq.Hpf(), EQG_INPUT_LARGE, 100);
  // The plot starts at x = 22 with frequency byte 4 and has four columns per byte step, so byte 64
  // gives 22 + 256 - 16 = 262.
  const int peakX = 22 + 4 * 64 - 16;
  // Clipped to row 25, which as a line's end point stays undrawn.
  EXPECT_EQ(Pixel(g, peakX + 1, 26), EQ_CURVE_COLOUR);
  EXPECT_NE(Pixel(g, peakX + 1, 25), EQ_CURVE_COLOUR);
  // Active band 3 (LOW) by default: its marker and the label above it in the band's colour.
  EXPECT_EQ(Pixel(g, peakX, 30), EqMarkerTable[3].colour);
  EXPECT_EQ(g.BandLabel().GetWindowRect().left, peakX - 10);
  EXPECT_STREQ(g.BandLabel().GetText(), " L ");
  g.SetActiveBand(EQ_HPF_MARKER_BAND);
  // The same mapping puts byte 30 at x = 126. The marker has to appear although the filter itself
  // is off.
  const int hpfX = 22 + 4 * (30 - 4);
  EXPECT_EQ(Pixel(g, hpfX, 140), EqMarkerTable[EQ_HPF_MARKER_BAND].colour);
}

TEST_F(EqGraphTest, MediumGeqInCutRangeNeverRisesAboveItsZeroRow) {
  GeqBytes geq;
  // Even bands are cut and odd ones boosted, so the boosts give the curve every chance to rise
  // above the zero row.
  for (int b = 0; b < 31; ++b) geq.data[b] = static_cast<uint8_t>(b % 2 ? 24 : -24);
  // The range mode sits in the upper part of the flag byte. With the lower bits 0, no notch is on.
  geq.data[GEQ_FLAG_INDEX] = 3 << GEQ_RANGE_SHIFT;
  CCEqGraph g;
  g.CreateSized({0, 0}, &page_, geq.data.data(), geq.notches.data(), EQG_GEQ_MEDIUM, 100);
  g.Redraw();
  ui::DC dc(g.Surface());
  bool below = false;
  for (int x = 21; x <= 261; ++x) {
    for (int y = 1; y < 11; ++y) ASSERT_NE(dc.GetPixel(x, y), EQ_CURVE_COLOUR) << x << "," << y;
    // Without a hit further down, a graph that draws nothing would pass the loop above.
    below = below || dc.GetPixel(x, 20) == EQ_CURVE_COLOUR;
  }
  EXPECT_TRUE(below);
}

TEST_F(EqGraphTest, DotsAndTheNotAvailablePicture) {
  GeqBytes geq;
  geq.data[0] = 30;    // top of range mode 0
  geq.data[30] = static_cast<uint8_t>(-30);
  CCEqGraph g;
  g.CreateSized({0, 0}, &page_, geq.data.data(), geq.notches.data(), EQG_GEQ_DOTS, 100);
  // Band b has its dot at x = 20 + 3 * b. In range mode 0 gain 30 lies on row 4, gain 0 on row 19
  // and gain -30 on row 34, one row for two steps.
  EXPECT_EQ(Pixel(g, 20, 34 - 30), EQ_CURVE_COLOUR);
  // This is the opposite corner of the same dot, which is three pixels wide and high.
  EXPECT_EQ(Pixel(g, 22, 34 - 30 + 2), EQ_CURVE_COLOUR);
  EXPECT_EQ(Pixel(g, 20 + 3 * 30, 34), EQ_CURVE_COLOUR);
  EXPECT_EQ(Pixel(g, 20 + 3 * 15, 34 - 15), EQ_CURVE_COLOUR);

  // The surface is read below without a forced repaint, so SetNotAvailable must have redrawn it by
  // itself.
  g.SetNotAvailable(true);
  ui::DC dc(g.Surface());
  int red = 0, dots = 0;
  for (int y = 0; y < 49; ++y) {
    for (int x = 0; x < 116; ++x) {
      red += dc.GetPixel(x, y) == 0x0000FF;
      dots += dc.GetPixel(x, y) == EQ_CURVE_COLOUR;
    }
  }
  EXPECT_GT(red, 50);   // the two lines of text
  EXPECT_EQ(dots, 0);
  g.SetNotAvailable(false);
  EXPECT_EQ(Pixel(g, 20 + 3 * 15, 34 - 15), EQ_CURVE_COLOUR);
}

TEST_F(EqGraphTest, ClickNotifiesAndOnlyTheSmallKindsTakeTheFocus) {
  InputBytes eq;
  CCEqGraph large, tiny;
  large.Create({0, 0, 518, 162}, &page_, eq.bands.data(), eq.Hpf(), EQG_INPUT_LARGE, 100);
  tiny.Create({0, 200, 86, 247}, &page_, eq.bands.data(), eq.Hpf(), EQG_INPUT_TINY, 101);
  large.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
  large.SendMessage(ui::WM_LBUTTONUP, 0, At(5, 5));
  // The notice carries the control's id, and the large graph sends it without taking the focus.
  EXPECT_EQ(page_.Of(WMU_GRAPH_CLICKED), (std::vector<Notice>{{WMU_GRAPH_CLICKED, 100, 0}}));
  EXPECT_NE(ui::Window::GetFocus(), &large);
  tiny.SendMessage(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, At(5, 5));
  tiny.SendMessage(ui::WM_RBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(ui::Window::GetFocus(), &tiny);
  EXPECT_EQ(page_.Of(WMU_CONTROL_FOCUS), (std::vector<Notice>{{WMU_CONTROL_FOCUS, 101, 0}}));
  // The notices were not cleared in between, so the left click on the large graph and the right
  // click on the tiny one add up to two.
  EXPECT_EQ(page_.Of(WMU_GRAPH_CLICKED).size(), 2u);
  EXPECT_EQ(Pixel(tiny, 0, 1), FOCUS_FRAME_COLOUR);
}

TEST_F(EqGraphTest, RendersTheNineKinds) {
  InputBytes in;
  in.bands = {20, 110, 8, 1, 10, 90, static_cast<uint8_t>(-14), 0, 30, 60, 16, 0, 20, 30, 10, 2};
  in.hpfOn = 1;
  std::array<uint8_t, 24> out{};
  // The comma operators join three assignments into the single statement of the loop. The
  // frequencies fall from 110 to 20 in steps of 18, and boosts alternate with cuts.
  for (int b = 0; b < 6; ++b) out.data()[4 * b] = 20, out[4 * b + 1] = static_cast<uint8_t>(110 - 18 * b),
                                out[4 * b + 2] = static_cast<uint8_t>(b % 2 ? -12 : 10);
  // Byte 3 is the type of band 0 and byte 23 that of band 5, so the outermost bands become pass
  // filters.
  out[3] = EQC_LOW_PASS | EQ_SUBTYPE_BIT;
  out[23] = EQC_HIGH_PASS;
  GeqBytes geq;
  // The remainder runs from 0 to 24, which keeps the gains within -12 to 12.
  for (int b = 0; b < 31; ++b) geq.data[b] = static_cast<uint8_t>((b * 7) % 25 - 12);
  // Bits 1 and 2 switch on notches 0 and 1, the two that get a frequency and width below.
  geq.data[GEQ_FLAG_INDEX] = 0x06;
  geq.notches = {120, 6, 200, 20, 0, 0, 0, 0};

  page_.UpdateWindow();
  std::vector<std::unique_ptr<CCEqGraph>> graphs;
  // The vector owns the graphs through pointers, so a graph stays at its address when the vector
  // grows and the raw pointer returned here remains valid.
  auto add = [&]() { return graphs.emplace_back(std::make_unique<CCEqGraph>()).get(); };
  add()->Create({5, 5, 523, 167}, &page_, in.bands.data(), in.Hpf(), EQG_INPUT_LARGE, 100);
  add()->Create({530, 5, 616, 52}, &page_, in.bands.data(), in.Hpf(), EQG_INPUT_TINY, 101);
  add()->Create({520, 60, 800, 168}, &page_, in.bands.data(), in.Hpf(), EQG_INPUT_MEDIUM, 102);
  add()->CreateKind5({5, 175, 523, 337}, &page_, out.data(), EQG_OUTPUT_LARGE, 103);
  add()->CreateKind5({530, 175, 616, 222}, &page_, out.data(), EQG_OUTPUT_TINY, 104);
  add()->CreateKind5({520, 230, 800, 338}, &page_, out.data(), EQG_OUTPUT_MEDIUM, 105);
  add()->CreateSized({5, 345}, &page_, geq.data.data(), geq.notches.data(), EQG_GEQ_LARGE, 106);
  add()->CreateSized({5, 410}, &page_, geq.data.data(), geq.notches.data(), EQG_GEQ_DOTS, 107);
  // A second dots graph over the same bytes shows the not-available picture next to the normal
  // one.
  add()->CreateSized({130, 410}, &page_, geq.data.data(), geq.notches.data(), EQG_GEQ_DOTS, 108)->SetNotAvailable(true);
  add()->CreateSized({260, 410}, &page_, geq.data.data(), geq.notches.data(), EQG_GEQ_MEDIUM, 109);
  for (auto& g : graphs) g->Redraw();
  ui::Bitmap shot = page_.Grab();
  ASSERT_TRUE(shot.SavePng(OutputPath("eq_graph_kinds.png")));
}
