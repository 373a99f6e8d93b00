// Level meters: segments by kind, scale and bytes; the source decision; the drawing thread's
// passes; the scale strips beside them.
#include "controls/meters/level_meter.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/meters/level_meter_thread.h"
#include "controls/meters/meter_strip.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::COLORREF kUnlit = ui::RGB(16, 16, 16);

// The lit segments of a drawing, top one first.
std::vector<int> LitSegments(int kind, int scale, uint8_t level, int hold, bool darkWhenOff = false) {
  // The scale's geometry gives both the bitmap height and the rows to sample. Sampling must hit
  // the segment rows exactly: the gaps are black, which differs from the unlit grey and would
  // count as lit.
  const MeterScaleGeometry& g = MeterScaleTable[static_cast<size_t>(scale)];
  ui::Bitmap b = ui::Bitmap::Colour(METER_WIDTH, g.height);
  ui::DC dc(b);
  DrawLevelSegments(dc, kind, scale, level, hold, darkWhenOff);
  std::vector<int> lit;
  for (int i = 0; i < g.segments; ++i) {
    if (b.GetPixel(6, g.firstBottomRow + i * g.pitch) != kUnlit) lit.push_back(i);
  }
  return lit;
}

// Both ends are included, so Range(0, 20) has 21 entries; a start above the end gives an empty
// list.
std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(LevelMeterSegments, LightByThresholdHoldAndKind) {
  struct Case {
    const char* name;
    int kind, scale, level, hold;
    std::vector<int> lit;
  };
  // Segment 0 is at the top. Kinds 0 and 1 fill upward from the bottom segment, 20 on the long
  // scales and 11 on the short one, and a hold lights a single segment of its own. Kind 2 runs the
  // other way: 127 is dark, 126 lights the top, and falling values extend the bar downward until
  // 74 lights everything.
  const Case cases[] = {
      {"level 127 lights all", 1, 1, 127, -1, Range(0, 20)},
      {"level 33 lights none", 0, 1, 33, -1, {}},
      {"level 34 lights the bottom", 1, 0, 34, -1, {20}},
      {"short scale 47 none", 1, 2, 47, -1, {}},
      {"short scale 48 the bottom", 1, 2, 48, -1, {11}},
      {"hold 110 at level 0: segment 7", 1, 1, 0, 110, {7}},
      {"hold 127: the top", 1, 1, 0, 127, {0}},
      {"gain reduction 127 dark", 2, 1, 127, -1, {}},
      {"gain reduction 74 all lit", 2, 1, 74, -1, Range(0, 20)},
      {"gain reduction 126 the top", 2, 1, 126, -1, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(LitSegments(c.kind, c.scale, static_cast<uint8_t>(c.level), c.hold), c.lit) << c.name;
  // Level 0 is far below 74, where this kind is already fully lit, so the empty result comes from
  // the last argument alone.
  EXPECT_TRUE(LitSegments(2, 1, 0, -1, true).empty()) << "linked to switched-off dynamics";
}

TEST(LevelMeterSegments, PensFollowTheColourRows) {
  ui::Bitmap b = ui::Bitmap::Colour(METER_WIDTH, 128);
  ui::DC dc(b);
  DrawLevelSegments(dc, 1, 1, 127, -1, false);
  // With 6 rows to a segment, segment 0 is at y 5, segment 9 at 59 and segment 10 at 65; the
  // colour changes from yellow to green between the last two. Columns 2 and 10 are sampled because
  // they are the ends of the drawn line.
  EXPECT_EQ(b.GetPixel(2, 5), ui::RGB(255, 0, 0));
  EXPECT_EQ(b.GetPixel(10, 5 + 6 * 9), ui::RGB(255, 255, 0));
  EXPECT_EQ(b.GetPixel(2, 5 + 6 * 10), ui::RGB(82, 255, 66));
  EXPECT_EQ(b.GetPixel(2, 5 + 1), ui::kBlack) << "rows between segments stay dark";
  EXPECT_EQ(b.GetPixel(11, 5), ui::kBlack) << "lines span columns 2 to 10";
}

class LevelMeterTest : public SkinTest {
 protected:
  // Puts the host in the state in which a source is accepted and meter data is requested. Call it
  // before creating a meter, since Create already decides on the source.
  void GoOnline() {
    ui::gbScreenChanging = 0;
    host_.offline = false;
    host_.virtualCmu = true;
    host_.meterRequest = true;
  }
  // Wakes the thread and waits for its pass and the images it handed over.
  void Frame() {
    // Read before the wake, because the drawing thread may finish its pass before the loop first
    // looks. Events are pumped while waiting so that the window side can keep up with the thread.
    const uint32_t before = LevelMeterPasses();
    host_.Wake(MeterThreadKind::Level);
    for (int i = 0; i < 400 && LevelMeterPasses() == before; ++i) ui::Application::ProcessEvents(5);
    ASSERT_GT(LevelMeterPasses(), before);
    ui::Application::ProcessEvents(20);
  }
};

TEST_F(LevelMeterTest, SourceDecisionFollowsTheLink) {
  CCLevelMeter m;
  m.Create({10, 10}, &page_, 100, 101, 1, 1);
  EXPECT_EQ(m.MeterIndex(), METER_NO_SOURCE) << "offline: no data";
  host_.offline = false;
  struct Case {
    bool virtualCmu;
    int ownId;
    uint32_t index, hold;
    bool accepted;
  };
  // Each row differs in what decides it: index 2100 needs the virtual unit, 2600 is refused for
  // own id 18 but accepted for 2, and 2688 is past the end. A bad hold index refuses the whole
  // source, so 300 is dropped along with hold 2688.
  const Case cases[] = {{false, 2, 2100, METER_NO_SOURCE, false}, {true, 2, 2100, METER_NO_SOURCE, true},
                        {true, 18, 2600, METER_NO_SOURCE, false}, {true, 2, 2600, METER_NO_SOURCE, true},
                        {true, 2, 2688, METER_NO_SOURCE, false},  {true, 2, 300, 2688, false},
                        {true, 2, 300, 301, true}};
  for (const Case& c : cases) {
    host_.virtualCmu = c.virtualCmu;
    host_.ownId = c.ownId;
    m.SetSource(c.index, c.hold);
    EXPECT_EQ(m.MeterIndex(), c.accepted ? c.index : METER_NO_SOURCE) << c.index << " hold " << c.hold;
    EXPECT_EQ(m.HoldIndex(), c.accepted ? c.hold : METER_NO_SOURCE);
  }
  // The last case was accepted, so the registry entry must carry its index and not one left from
  // an earlier case.
  EXPECT_EQ(host_.levelEntries[static_cast<size_t>(m.Slot())].index, 300);
  EXPECT_TRUE(host_.levelEntries[static_cast<size_t>(m.Slot())].used);
}

TEST_F(LevelMeterTest, WithoutSourceOrRequestsTheMeterLooksInactive) {
  CCLevelMeter m;
  m.Create({10, 10}, &page_, 100, METER_NO_SOURCE, 1, 1);
  // Paints the window directly; no drawing pass is needed for the inactive look.
  m.UpdateWindow();
  EXPECT_EQ(m.Surface().GetPixel(5, 60), ui::RGB(57, 57, 57));
  EXPECT_EQ(m.Surface().GetPixel(0, 60), 0x848484u) << "a sunken edge";
}

TEST_F(LevelMeterTest, TheThreadRedrawsOnlyMetersWhoseBytesChanged) {
  GoOnline();
  CCLevelMeter a;
  CCLevelMeter b;
  a.Create({10, 10}, &page_, 200, METER_NO_SOURCE, 1, 1);
  b.Create({30, 10}, &page_, 300, 301, 1, 1);
  // Finishes the first paints, so that the frames counted below come from the byte changes.
  ui::Application::ProcessEvents(10);
  host_.SetMeterByte(200, 127);
  Frame();
  EXPECT_EQ(a.PresentedFrames(), 1);
  EXPECT_EQ(b.PresentedFrames(), 0);
  EXPECT_EQ(a.Surface().GetPixel(6, 5), ui::RGB(255, 0, 0));

  // Byte 301 is the second meter's hold, while its level at 300 stays 0. So only segment 7, at y
  // 47, lights up, and segment 6 above it stays unlit.
  host_.SetMeterByte(301, 110);
  Frame();
  EXPECT_EQ(a.PresentedFrames(), 1);
  EXPECT_EQ(b.PresentedFrames(), 1);
  EXPECT_EQ(b.Surface().GetPixel(6, 5 + 6 * 7), ui::RGB(255, 255, 0)) << "the hold lights segment 7";
  EXPECT_EQ(b.Surface().GetPixel(6, 5 + 6 * 6), kUnlit);

  host_.SetMeterByte(301, 200);   // a hold byte above 127 draws nothing new
  Frame();
  EXPECT_EQ(b.PresentedFrames(), 1);
  // Frame still requires the pass count to rise while the host is busy; what must not change is
  // the number of frames the meter has presented.
  host_.busy = 1;
  host_.SetMeterByte(200, 0);
  Frame();
  EXPECT_EQ(a.PresentedFrames(), 1) << "busy: no pass";
}

TEST_F(LevelMeterTest, AMeterHiddenWithItsParentIsSkippedButRequestedAndShownAgainAtOnce) {
  GoOnline();
  // The meter sits inside a panel so that hiding the panel hides it without a ShowWindow call on
  // the meter itself.
  ui::Window panel;
  ASSERT_TRUE(panel.Create(&page_, {0, 0, 100, 200}, 5));
  CCLevelMeter m;
  m.Create({10, 10}, &panel, 200, METER_NO_SOURCE, 1, 1);
  const LevelMeterEntry& entry = host_.levelEntries[static_cast<size_t>(m.Slot())];
  ui::Application::ProcessEvents(10);
  host_.SetMeterByte(200, 127);
  Frame();
  ASSERT_EQ(m.PresentedFrames(), 1);

  panel.ShowWindow(ui::Show::Hide);
  EXPECT_TRUE(entry.live) << "a hidden meter stays requested while its window exists";
  // Level 60 arrives while the panel is hidden. It is too low for the top segment, so an unlit
  // pixel at y 5 later proves that the repaint used this value and not the old 127.
  host_.SetMeterByte(200, 60);
  Frame();
  EXPECT_EQ(m.PresentedFrames(), 1) << "nor drawn";

  panel.ShowWindow(ui::Show::Normal);
  EXPECT_TRUE(m.IsInvalid()) << "drawn again at once";
  m.UpdateWindow();
  EXPECT_EQ(m.Surface().GetPixel(6, 5), kUnlit) << "with the level it missed";
  host_.SetMeterByte(200, 127);
  Frame();
  // The repaint after showing is not counted, so this is the second presented frame and not the
  // third.
  EXPECT_EQ(m.PresentedFrames(), 2);
}

TEST_F(LevelMeterTest, TheMeterPastTheRegistryIsNeverRedrawn) {
  GoOnline();
  std::vector<std::unique_ptr<CCLevelMeter>> meters;
  // The loop runs to the slot count inclusive, creating one meter more than the registry can hold.
  // The positions wrap after 50 meters, so number 279 lies at x 406, y 520.
  for (int i = 0; i <= LEVEL_METER_REGISTRY_SLOTS; ++i) {
    meters.push_back(std::make_unique<CCLevelMeter>());
    meters.back()->Create({i % 50 * 14, 200 + i / 50 * 64}, &page_, 500, METER_NO_SOURCE, 2, 1);
  }
  EXPECT_EQ(meters.back()->Slot(), -1);
  host_.SetMeterByte(500, 127);
  Frame();
  EXPECT_EQ(meters.front()->PresentedFrames(), 1);
  // This index needs a registry of at least 280 slots; with fewer, the meter would have no slot
  // and would not be redrawn.
  EXPECT_EQ(meters[279]->PresentedFrames(), 1);
  EXPECT_EQ(meters.back()->PresentedFrames(), 0);
  // Erasing destroys the meter and frees slot 0. The new meter takes it, not the one that was
  // refused earlier.
  meters.erase(meters.begin());
  CCLevelMeter late;
  late.Create({0, 0}, &page_, 500, METER_NO_SOURCE, 2, 1);
  EXPECT_EQ(late.Slot(), 0) << "a freed slot is taken again";
}

TEST_F(LevelMeterTest, GainReductionStaysDarkWhenLinkedAndTheDynamicsIsOff) {
  GoOnline();
  // The meter is given this variable's address and sees later changes to it, so it is declared
  // first and outlives the meter.
  uint8_t dynamics = 0;
  CCLevelMeter m;
  m.Create({10, 10}, &page_, 400, METER_NO_SOURCE, 1, METER_KIND_GAIN_REDUCTION);
  m.SetIndicatorSource(&dynamics, 0x01);
  host_.consoleSetup[METER_GR_LINK_BYTE] = 1;
  // At 80 the top segment would be lit, so the unlit pixel after this frame comes from the link
  // and the switched-off indicator bit.
  host_.SetMeterByte(400, 80);
  Frame();
  EXPECT_EQ(m.Surface().GetPixel(6, 5), kUnlit);
  dynamics = 1;   // switched on: the indicator change alone redraws
  Frame();
  EXPECT_EQ(m.Surface().GetPixel(6, 5), ui::RGB(255, 198, 8));
}

TEST_F(LevelMeterTest, StripsTakeTheirPictureAndTrim) {
  struct Case {
    int type;
    bool reduction, full;
    int width, height;
  };
  // The full flag widens the type 1 strip from 28 to 35 and leaves its height alone, while the
  // reduction flag picks a different size for the same type: 15 by 62 for type 3 against 19 by 63
  // without it.
  const Case cases[] = {{1, false, false, 28, 128}, {1, false, true, 35, 128}, {3, true, false, 15, 62},
                        {0, false, false, 34, 140}, {3, false, false, 19, 63},  {1, true, false, 25, 128}};
  for (const Case& c : cases) {
    CCMeterStrip s;
    s.Create({100, 10}, &page_, 0, c.type, c.reduction, c.full);
    EXPECT_EQ(s.GetClientRect().Width(), c.width) << c.type << c.reduction << c.full;
    EXPECT_EQ(s.GetClientRect().Height(), c.height);
    // The flag is passed again with the move, and the width is checked a second time because a
    // move must not cut or widen the strip.
    s.MoveTo({110, 10}, true, c.full);
    EXPECT_EQ(s.GetClientRect().Width(), c.width) << "moving keeps the trim";
  }
}

}  // namespace
