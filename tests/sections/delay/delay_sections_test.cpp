// The delay unit and the delay strip over the real store: what they show in each DELAY SCALE
// and what a strip's buttons and knobs write, echoed by the simulation.
#include <gtest/gtest.h>

#include <memory>

#include "data/accessors/delay_accessors.h"
#include "data/maps/setup_addresses.h"
#include "sections/delay/delay_pair.h"
#include "sections/delay/delay_scale.h"
#include "sections/delay/delay_unit.h"
#include "tests/sections/live_store_fixture.h"

namespace {

// Checks the delay controls in both directions. For display, a test writes the scale and related
// settings straight into the common setup, then has a unit show a time or a panel refresh, and
// compares texts, knob ranges and enabled states. For input, it calls a strip's click and value
// handlers with control ids, as an owning page would, and serves the store until the accessors
// return the echoed value. The scale is shared by all of them and is written without a message, so
// a control follows a change only when it is next created, refreshed or turned.
constexpr ui::UINT kPageIdBase = 1555;

class DelaySectionsTest : public LiveStoreTest {
 protected:
  void SetScale(int scale) { store->m_abyCommonSetup[CM_DELAY_SCALE] = static_cast<uint8_t>(scale); }
};

TEST_F(DelaySectionsTest, AUnitShowsTheTimeInEachScaleAndStopsAtItsKindsLargest) {
  struct Case {
    int scale;
    int kind;
    int time;
    const char* msec;
    const char* caption;
    int knobMax;
    int knobValue;
  };
  // Times count 50 to the millisecond, so 12500 is 250.00 ms, the input limit, and 50000 is the
  // output limit of 1000.00 ms. The knob works in units of the scale: in metres, 0.25 s at about
  // 343.6 m/s is 85.9 m, held as 859 tenths. In samples, 50 counts are 1 ms or 48 samples at 48
  // kHz, and the maximum is 250 * 48 = 12000.
  const Case cases[] = {
      {SCALE_MSEC, DELAY_INPUT, 12500, " 250.00", " 250.00", 12500, 12500},
      {SCALE_MSEC, DELAY_INPUT, 40000, " 250.00", " 250.00", 12500, 12500},   // past the input maximum
      {SCALE_METER, DELAY_INPUT, 12500, " 250.00", "  85.9", 859, 859},
      {SCALE_MSEC, DELAY_OUTPUT, 60000, "1000.00", "1000.00", 50000, 50000},
      {SCALE_SAMPLE, DELAY_INPUT, 50, "   1.00", "48", 12000, 48},
  };
  for (const Case& c : cases) {
    SetScale(c.scale);
    CCDelayUnit unit;
    unit.Create({0, 0}, &host, 1600, false, c.kind);
    unit.ShowValue(c.time);
    EXPECT_STREQ(unit.MsecLabel().GetText(), c.msec) << c.scale << "/" << c.time;
    EXPECT_STREQ(unit.KnobCaption(), c.caption) << c.scale << "/" << c.time;
    EXPECT_EQ(unit.Knob().GetMax(), c.knobMax) << c.scale;
    EXPECT_EQ(unit.Knob().GetValue(), c.knobValue) << c.scale;
    EXPECT_STREQ(unit.ScaleLabel().GetText(), DelayScaleNames[static_cast<size_t>(c.scale)]);
  }
}

TEST_F(DelaySectionsTest, StripButtonsAddressTheirChannelsOfTheTab) {
  // Strip 3 of the first tab holds positions 6 and 7.
  CCDelayPair strip;
  const ui::UINT base = kPageIdBase + 3 * DELAY_STRIP_ID_STEP;
  strip.Create({0, 0}, &host, base, DELAY_INPUT);
  EXPECT_EQ(strip.Gang().GetDlgCtrlID(), kPageIdBase + 55);
  // The strip's two positions are mapped to channels through the tab, so the expected channels are
  // looked up the same way instead of being taken as 6 and 7.
  const int even = DelayStripChannel(true, 0, 6);
  const int odd = DelayStripChannel(true, 0, 7);
  ASSERT_GE(even, 0);
  strip.OnCtrlClick(kPageIdBase + 55, 0, 1, true, kPageIdBase);
  EXPECT_TRUE(ServeUntil([&] { return GetDelayGang(DELAY_INPUT, even) == 1; }));
  strip.OnCtrlClick(strip.Unit(1).OnButton().GetDlgCtrlID(), 0, 1, true, kPageIdBase);
  EXPECT_TRUE(ServeUntil([&] { return GetDelayOn(DELAY_INPUT, odd) == 1; }));
  // The gang is already on at this point, yet the ON click reaches only the odd channel. The check
  // comes after the odd channel's echo, when the write has gone through.
  EXPECT_EQ(GetDelayOn(DELAY_INPUT, even), 0);
}

TEST_F(DelaySectionsTest, AKnobTurnReappliesTheScaleAndOutputsClampAtOneSecond) {
  SetScale(SCALE_MSEC);
  CCDelayPair strip;
  strip.Create({0, 0}, &host, kPageIdBase, DELAY_OUTPUT);
  const int ch = DelayStripChannel(false, 0, 1);
  // 65000 would be 1300 ms in this scale, past the output limit, so the stored time must stop at
  // DELAY_MAX_OUTPUT.
  strip.OnCtrlValue(strip.Unit(1).Knob().GetDlgCtrlID(), 0, 65000, false, kPageIdBase);
  EXPECT_TRUE(ServeUntil([&] { return GetDelayTime(DELAY_OUTPUT, ch) == DELAY_MAX_OUTPUT; }));

  // The scale changed elsewhere: the next turn works in metres.
  SetScale(SCALE_METER);
  // 10 now means ten tenths of a metre, about 2.9 ms or some 146 time counts. The strip was
  // created in the msec scale, so its knob range must change in this same call.
  strip.OnCtrlValue(strip.Unit(1).Knob().GetDlgCtrlID(), 0, 10, false, kPageIdBase);
  EXPECT_EQ(strip.Unit(1).Knob().GetMax(), GetMaxDelayInUnits(DELAY_OUTPUT));
  EXPECT_TRUE(ServeUntil([&] { return GetDelayTime(DELAY_OUTPUT, ch) == DelayUnitsToTime(DELAY_OUTPUT, 10); }));
  // Guards the check above: if the conversion returned 10 unchanged, a strip still working in msec
  // would pass it too.
  EXPECT_NE(DelayUnitsToTime(DELAY_OUTPUT, 10), 10);
}

// Has no expectations and writes no delay to the store; the values are only shown, for the
// picture. 12500 puts one input unit at its limit, and 25000 shows the output unit at 500.00 ms.
TEST_F(DelaySectionsTest, RendersADelayPair) {
  SetScale(SCALE_MSEC);
  CCDelayPair strip;
  strip.Create({20, 20}, &host, kPageIdBase, DELAY_INPUT);
  strip.Unit(0).ShowValue(1234);
  strip.Unit(1).ShowValue(12500);
  strip.Unit(1).SetOn(true);
  strip.Unit(0).SetOn(false);
  strip.Name(0).SetText("CH 1");
  strip.Name(1).SetText("CH 2");
  CCDelayUnit single;
  single.Create({200, 20}, &host, 1700, false, DELAY_OUTPUT);
  single.ShowValue(25000);
  single.SetOn(true);
  SavePicture("delay_pair.png");
}

TEST_F(DelaySectionsTest, TheScalePanelShowsTheSettingsAndEnablesWhatTheScaleUses) {
  SetScale(SCALE_BEAT);
  store->m_abyCommonSetup[30] = 0, store->m_abyCommonSetup[31] = 100;   // 120 bpm
  store->m_abyCommonSetup[29] = 4;
  store->m_abyCommonSetup[53] = 1, store->m_abyCommonSetup[55] = 1;    // offline at 44.1 kHz
  CCDelayScale titled, bare;
  titled.Create(10, 10, &host, true, 1537);
  bare.Create(10, 120, &host, false, 1600);
  // The settings went into the array without a message, so Refresh is what brings both panels in
  // line with them.
  for (CCDelayScale* p : {&titled, &bare}) p->Refresh();
  EXPECT_EQ(titled.GetWindowRect().Width(), 563);
  EXPECT_EQ(bare.GetWindowRect().Width(), 563 - DELAY_SCALE_SHIFT_WITHOUT_TITLE);
  EXPECT_EQ(titled.ScaleButton(SCALE_BEAT).GetDlgCtrlID(), 1549u);
  EXPECT_EQ(titled.FrameButton(0).GetDlgCtrlID(), 1539u);
  EXPECT_EQ(titled.Tempo().GetDlgCtrlID(), 1553u);
  EXPECT_EQ(titled.ScaleButton(SCALE_BEAT).GetState(), 1);
  EXPECT_TRUE(titled.Tempo().IsEnabled());
  EXPECT_FALSE(titled.FrameButton(4).IsEnabled());
  // The chosen frame stays lit while its button is disabled: the setting is always shown, and the
  // scale decides only whether it can be changed.
  EXPECT_EQ(titled.FrameButton(4).GetState(), 1);
  EXPECT_STREQ(titled.Tempo().NameLabel().GetText(), "\x92\x93=120");
  EXPECT_STREQ(titled.Info(2).GetText(), "Fs =\n44.1kHz");
  EXPECT_STREQ(titled.Info(0).GetText(), "343.59\nm/s");
  SetScale(SCALE_FRAME);
  // Only the scale changed, so this refresh has to swap which group is enabled, closing the tempo
  // and opening the frames.
  titled.Refresh();
  EXPECT_FALSE(titled.Tempo().IsEnabled());
  EXPECT_TRUE(titled.FrameButton(4).IsEnabled());
  SavePicture("delay_scale.png");
}

}  // namespace
