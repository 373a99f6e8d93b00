// The GEQ meter: bars by band level, its source rule, the idle look and its drawing thread.
#include "controls/meters/geq_meter.h"

#include <gtest/gtest.h>

#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::COLORREF kGeqUnlit = 0x101010;

// Lit segments of band 0 (top one first) for a level.
std::vector<int> LitSegments(uint8_t level) {
  // Draws into an off-screen bitmap with only band 0 raised, so no window or thread is involved.
  ui::Bitmap b = ui::Bitmap::Colour(GEQ_METER_SIZE.cx, GEQ_METER_SIZE.cy);
  ui::DC dc(b);
  std::array<uint8_t, GEQ_METER_BANDS> levels{};
  levels.fill(0);
  levels[0] = level;
  DrawGeqBars(dc, levels.data());
  std::vector<int> lit;
  // Segments lie 4 pixels apart from y 10, which puts the bottom one, 15, at y 70.
  for (int k = 0; k < GEQ_METER_SEGMENTS; ++k) {
    if (b.GetPixel(25, 10 + 4 * k) != kGeqUnlit) lit.push_back(k);
  }
  return lit;
}

TEST(GeqMeterBars, LightFromTheBottomByThreshold) {
  // Level 20 is the first to light anything; 96 lights the seven lowest segments and 127 all
  // sixteen.
  EXPECT_EQ(LitSegments(20), std::vector<int>{15});
  EXPECT_TRUE(LitSegments(19).empty());
  EXPECT_EQ(LitSegments(127).size(), 16u);
  EXPECT_EQ(LitSegments(96), (std::vector<int>{9, 10, 11, 12, 13, 14, 15}));
}

class GeqMeterTest : public SkinTest {
 protected:
  // The pass count is read before the wake, so a pass that finishes at once is still noticed. The
  // loop waits about two seconds at most, and the last call gives the window time to take the
  // finished image.
  void Frame() {
    const uint32_t before = GeqMeterPasses();
    host_.Wake(MeterThreadKind::Geq);
    for (int i = 0; i < 400 && GeqMeterPasses() == before; ++i) ui::Application::ProcessEvents(5);
    ASSERT_GT(GeqMeterPasses(), before);
    ui::Application::ProcessEvents(20);
  }
};

TEST_F(GeqMeterTest, OnlyAnEngineWithoutConsoleGivesASource) {
  CCGeqMeter m;
  m.Create({10, 10}, &page_, 2560);
  EXPECT_EQ(m.Source(), GEQ_METER_NO_SOURCE) << "offline";
  host_.offline = false;
  // The source is set again after each host change, so that the decision is made under the new
  // state.
  m.SetSource(2560);
  EXPECT_EQ(m.Source(), GEQ_METER_NO_SOURCE) << "a console on the line";
  host_.virtualCmu = true;
  m.SetSource(2560);
  EXPECT_EQ(m.Source(), 2560u);
  m.SetSource(2688 - 31);
  // Band 0 is read from the byte after the source, as the tests below show with 2561 for source
  // 2560. From 2657 a 31st band would therefore need byte 2688, one past the end.
  EXPECT_EQ(m.Source(), GEQ_METER_NO_SOURCE) << "its bands would pass the image end";
  // A refused source keeps the registry entry in use but with 65535 as its index.
  EXPECT_EQ(host_.geqEntries[0], (std::pair<bool, uint16_t>{true, 65535}));
}

TEST_F(GeqMeterTest, RequestsOffShowTheSunkenBlackField) {
  host_.offline = false;
  host_.virtualCmu = true;
  CCGeqMeter m;
  m.Create({10, 10}, &page_, 2560);
  m.UpdateWindow();
  EXPECT_EQ(m.Surface().GetPixel(300, 40), ui::kBlack);
  EXPECT_EQ(m.Surface().GetPixel(20, 40), 0x848484u);
}

TEST_F(GeqMeterTest, TheThreadRedrawsChangedMetersAndNotAThird) {
  ui::gbScreenChanging = 0;
  host_.offline = false;
  host_.virtualCmu = true;
  host_.meterRequest = true;
  CCGeqMeter a, b, c;
  a.Create({10, 10}, &page_, 2560);
  b.Create({10, 110}, &page_, 2600);
  c.Create({10, 210}, &page_, 2560);
  EXPECT_EQ(c.Slot(), -1);
  // The first paints must be done before the level rises, or the third meter, which shares the
  // first one's source, would show the lit segment from its own paint.
  ui::Application::ProcessEvents(10);
  host_.SetMeterByte(2561, 127);
  Frame();
  EXPECT_EQ(a.PresentedFrames(), 1);
  EXPECT_EQ(b.PresentedFrames(), 0);
  EXPECT_EQ(a.Surface().GetPixel(25, 10), 0x0000FFu) << "band 0's top segment red";
  EXPECT_EQ(c.Surface().GetPixel(25, 10), kGeqUnlit) << "the unregistered meter keeps its paint";
  host_.SetMeterByte(2561, 200);   // above 127: the band stays as it was
  Frame();
  EXPECT_EQ(a.Surface().GetPixel(25, 10), 0x0000FFu);
}

TEST_F(GeqMeterTest, AMeterShownAgainIsDrawnAndRequestedAtOnce) {
  ui::gbScreenChanging = 0;
  host_.offline = false;
  host_.virtualCmu = true;
  host_.meterRequest = true;
  CCGeqMeter m;
  m.Create({10, 10}, &page_, 2560);
  ui::Application::ProcessEvents(10);
  // Hiding the meter itself withdraws its request, and the level then changes unseen.
  m.ShowWindow(ui::Show::Hide);
  EXPECT_FALSE(host_.geqEntries[static_cast<size_t>(m.Slot())].first);
  host_.SetMeterByte(2561, 127);
  Frame();
  EXPECT_EQ(m.PresentedFrames(), 0) << "hidden: not drawn";
  m.ShowWindow(ui::Show::NoActivate);
  EXPECT_TRUE(host_.geqEntries[static_cast<size_t>(m.Slot())].first) << "requested again";
  EXPECT_TRUE(m.IsInvalid()) << "drawn again at once";
  m.UpdateWindow();
  EXPECT_EQ(m.Surface().GetPixel(25, 10), 0x0000FFu) << "with the level it missed";
  host_.SetMeterByte(2561, 0);
  Frame();
  // The count is 1, not 2: the repaint through UpdateWindow is not a frame presented by the
  // thread.
  EXPECT_EQ(m.PresentedFrames(), 1);
}

}  // namespace
