// The EQ band panel and the ATT, HPF and crossover panels: what they show for a value.
#include "sections/eq/eq_band.h"

#include <tuple>


#include "sections/eq/eq_sub_panels.h"
#include "tests/sections/section_fixture.h"

namespace {

constexpr ui::UINT kId = 1815;

class EqBandTest : public SectionTest {};

}  // namespace

TEST_F(EqBandTest, KnobsShowTheirTextsAndClampBadBytes) {
  CCEqBand band;
  band.Create({10, 10}, &view, kId, EQB_IN_HIGH);
  struct Case {
    int f;
    int knob;
    const char* text;
  };
  // Knob position is the frequency index minus 4, held between 0 and 120. Index 72 gives 68; index
  // 3 falls below the range and shows the first text, and 200 lies above it and shows the last.
  for (const Case& c : {Case{0, 0, "  20 "}, Case{3, 0, "  20 "}, Case{72, 68, " 1.0k"}, Case{200, 120, "20.0k"}}) {
    band.ShowFreq(c.f);
    EXPECT_EQ(band.FKnob().GetValue(), c.knob) << c.f;
    EXPECT_STREQ(band.FKnob().NameLabel().GetText(), c.text) << c.f;
  }
  // Gain 0 sits in the middle at position 36. A gain of -90 is held at -36, which is position 0.
  band.ShowGain(0);
  EXPECT_EQ(band.GKnob().GetValue(), 36);
  // The literal is split because a hex escape takes in every hex digit that follows; written in
  // one piece, "\x080" would be read as a single character code.
  EXPECT_STREQ(band.GKnob().NameLabel().GetText(), " \x08" "0.0");
  band.ShowGain(-90);
  EXPECT_EQ(band.GKnob().GetValue(), 0);
  band.ShowQ(2, 99, false);
  EXPECT_STREQ(band.QKnob().NameLabel().GetText(), " 0.10");
}

TEST_F(EqBandTest, LowPassTurnsTheQKnobIntoTheSlopeAndBack) {
  CCEqBand band;
  band.Create({10, 10}, &view, kId, EQB_IN_HIGH);
  band.ShowQ(0, 20, false);
  band.SetFilterType(true);
  // As a slope control the Q knob has two positions, 0 and 1, and position 1 shows "12".
  EXPECT_EQ(band.QKnob().GetMax(), 1);
  EXPECT_FALSE(band.GKnob().IsWindowVisible());
  EXPECT_STREQ(band.QUnitLabel().GetText(), "SLOPE");
  band.ShowQ(0, 1, true);
  EXPECT_STREQ(band.QKnob().NameLabel().GetText(), "12");
  EXPECT_EQ(band.QKnob().GetType(), EQB_SCALE_SLOPE_HIGH);
  // Setting the state it has changes nothing: no range reset.
  band.QKnob().SetMax(7, false);
  band.SetFilterType(true);
  EXPECT_EQ(band.QKnob().GetMax(), 7);
  band.SetFilterType(false);
  band.ShowQ(0, 20, false);
  // Back in Q mode the knob covers indexes 0 to 40 again, which matches the Q texts running from
  // "10.0 " to " 0.10".
  EXPECT_EQ(band.QKnob().GetMax(), 40);
  EXPECT_TRUE(band.GKnob().IsWindowVisible());
  EXPECT_STREQ(band.QKnob().NameLabel().GetText(), " 1.0 ");
  band.SetShelving(true);
  EXPECT_FALSE(band.QKnob().IsWindowVisible());
  EXPECT_FALSE(band.QUnitLabel().IsWindowVisible());
}

TEST_F(EqBandTest, TheLibraryPanelSwitchesItsButtonsByBand) {
  CCEqBand in;
  in.Create({10, 10}, &view, kId, EQB_IN_SINGLE);
  // A panel created as a single band takes its buttons from the band last shown, so one panel is
  // switched through two bands here: low-mid has neither button, low has shelving alone.
  in.ShowBandType(EQB_IN_LOW_MID);
  EXPECT_FALSE(in.ShelvingButton().IsWindowVisible());
  EXPECT_FALSE(in.FilterButton().IsWindowVisible());
  in.ShowBandType(EQB_IN_LOW);
  EXPECT_TRUE(in.ShelvingButton().IsWindowVisible());
  EXPECT_FALSE(in.FilterButton().IsWindowVisible());
  EXPECT_STREQ(in.ShelvingButton().GetText(), "\x14\x15");
  EXPECT_EQ(in.Type(), EQB_IN_LOW);
  CCEqBand out;
  out.Create({150, 10}, &view, kId + 10, EQB_OUT_SINGLE);
  out.ShowBandType(EQB_OUT_SUB_LOW);
  EXPECT_STREQ(out.FilterButton().GetText(), "HPF");
  EXPECT_TRUE(out.BypassButton().IsWindowVisible());
}

TEST_F(EqBandTest, SubPanelsShowTheirValues) {
  CCAttParm att;
  att.Create({10, 10}, &view, 1798);
  // Knob position is the value plus 96, so 0 gives 96 and 24 gives the top position, 120. A value
  // of -200 is held at -96.
  for (auto [value, knob, text] : {std::tuple{0, 96, "  0"}, {-96, 0, "-96"}, {24, 120, "+24"}, {-200, 0, "-96"}}) {
    att.ShowValue(value);
    EXPECT_EQ(att.Knob().GetValue(), knob);
    EXPECT_STREQ(att.Knob().NameLabel().GetText(), text);
  }
  CCHpfParm hpf;
  hpf.Create({80, 10}, &view, 1800);
  hpf.ShowFreq(63);
  EXPECT_EQ(hpf.Knob().GetValue(), HPF_KNOB_MAX);
  EXPECT_STREQ(hpf.Knob().NameLabel().GetText(), " 600 ");
  // A new panel reads "HPF OFF" until SetOn() is first called; after that the button shows the
  // short text.
  EXPECT_STREQ(hpf.OnButton().GetText(), "HPF OFF");
  hpf.SetOn(false);
  EXPECT_STREQ(hpf.OnButton().GetText(), "OFF");
  // Shows one slope and then another to prove that the earlier button is released. The crossover
  // choices below are checked the same way.
  hpf.ShowSlope(2);
  hpf.ShowSlope(1);
  EXPECT_EQ(hpf.SlopeButton(1).GetState(), 1);
  EXPECT_EQ(hpf.SlopeButton(2).GetState(), 0);
  CCCrossoverGain cross;
  cross.Create({150, 10}, &view, 1810);
  cross.ShowChoice(3);
  cross.ShowChoice(0);
  EXPECT_EQ(cross.Choice(0).GetState(), 1);
  EXPECT_EQ(cross.Choice(3).GetState(), 0);
  EXPECT_STREQ(cross.Choice(3).GetText(), "-6dB");
}
