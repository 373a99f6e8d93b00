/*
 * Checks the arithmetic that turns EQ bytes into curves, without any window. The builders add into
 * one global accumulator, so the helpers clear it, run a builder and copy the result out before
 * the next one overwrites it. Single bells and filter shapes come first, then whole input and
 * output EQs, then the graphic EQ with its notches and the wider column grid. The graphic EQ also
 * has a global cache, which needs one full update before single changes can be applied to it.
 */
#include "controls/graphs/eq_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

namespace {

// Returns a copy of the first EQ_POINTS entries, so that two curves can be held and compared
// although both were built in the same accumulator.
std::array<int32_t, EQ_POINTS> Curve() {
  std::array<int32_t, EQ_POINTS> out{};
  std::copy_n(EqCurveAccumulator.begin(), EQ_POINTS, out.begin());
  return out;
}

// Frequency byte f peaks at point 4 * f - 16: 4 gives point 0, 64 gives 240 and 124 gives 480.
std::array<int32_t, EQ_POINTS> PeakCurve(int q, int f, int gain) {
  ClearEqAccumulator();
  AddPeak(q, f, gain);
  return Curve();
}

// Four input bands, all peaking at 630 Hz (f = 64) with gain 0, and the filter off.
struct InputEq {
  // Four bytes to a band: Q, frequency, gain in half-dB steps, and type. Gain and type stay 0
  // unless a test sets them.
  std::array<uint8_t, 16> bands{};
  uint8_t hpfOn = 0, hpfSlope = 0, hpfFreq = 20;
  InputEq() {
    for (int b = 0; b < 4; ++b) {
      bands[4 * b] = 20;
      bands[4 * b + 1] = 64;
    }
  }
  // The builder needs somewhere to put the marker frequencies in any case, so they go to a local
  // array and are copied out only when the caller passes one.
  std::array<int32_t, EQ_POINTS> Build(std::array<int, EQ_MARKER_BANDS>* freqs = nullptr) {
    std::array<int, EQ_MARKER_BANDS> f{};
    ClearEqAccumulator();
    BuildInputEq(bands.data(), {&hpfOn, 0, &hpfSlope, 0, &hpfFreq}, f);
    if (freqs) *freqs = f;
    return Curve();
  }
};

}  // namespace

TEST(EqCurve, OddGainIsTheMeanOfItsNeighboursAndACutMirrorsTheBoost) {
  const auto boost = PeakCurve(20, 64, 7);
  // Seven steps of 512 units make 3584, which is also the mean of 3072 for gain 6 and 4096 for
  // gain 8.
  EXPECT_EQ(boost[4 * 64 - 16], 3584);
  EXPECT_EQ(*std::max_element(boost.begin(), boost.end()), 3584);
  const auto cut = PeakCurve(20, 64, -7);
  for (int i = 0; i < EQ_POINTS; ++i) ASSERT_EQ(cut[i], -boost[i]) << i;
  // Each even step is one table doubled: a 0.5 dB step at the peak is 512 units.
  for (int g : {1, 2, 13, 36}) EXPECT_EQ(PeakCurve(0, 64, g)[240], g * EQ_ACC_PER_STEP) << g;
}

TEST(EqCurve, BellsAtTheEndsOfTheAxisShowOneHalf) {
  const auto low = PeakCurve(20, 4, 12);
  EXPECT_EQ(low[0], 12 * EQ_ACC_PER_STEP);
  // With the centre at point 0 only the right half of the bell is on the axis, so the curve may
  // never rise. At the other end it may never fall.
  EXPECT_TRUE(std::is_sorted(low.begin(), low.end(), std::greater<>()));
  const auto high = PeakCurve(20, 124, 12);
  EXPECT_EQ(high[480], 12 * EQ_ACC_PER_STEP);
  EXPECT_TRUE(std::is_sorted(high.begin(), high.end()));
  // A bell's two halves mirror each other around its centre.
  const auto mid = PeakCurve(30, 64, 9);
  for (int d = 1; d < 200; ++d) ASSERT_NEAR(mid[240 - d], mid[240 + d], 2) << d;
}

TEST(EqCurve, BadBytesAreClampedBeforeAnyTableIsRead) {
  EXPECT_EQ(PeakCurve(200, 64, 7), PeakCurve(EQ_Q_MAX, 64, 7));
  EXPECT_EQ(PeakCurve(20, 250, 7), PeakCurve(20, EQ_FREQ_MAX, 7));
  EXPECT_EQ(PeakCurve(20, 0, 7), PeakCurve(20, EQ_FREQ_MIN, 7));
  InputEq eq;
  eq.bands[2] = 100;   // +50 half-decibels: taken as +18 dB
  const auto clamped = eq.Build();
  eq.bands[2] = EQ_GAIN_MAX;
  EXPECT_EQ(clamped, eq.Build());
}

TEST(EqCurve, GainZeroAddsNothingWhateverTheType) {
  for (uint8_t type : {0, 1, 2, 5}) {
    InputEq eq;
    for (int b = 0; b < 4; ++b) eq.bands[4 * b + 3] = type;
    const auto curve = eq.Build();
    EXPECT_TRUE(std::all_of(curve.begin(), curve.end(), [](int v) { return v == 0; })) << int(type);
  }
}

TEST(EqCurve, ShelvesReachTheirPlateauAndPassFiltersTheirCorner) {
  // The shapes count 512 units per dB, so shelf step k ends at k half-dBs, or 256 * k. At the
  // reference point the shelf has reached half of that.
  for (int k = 1; k <= EQ_SHELF_MAX; k += 7) {
    EXPECT_EQ(HighShelfShape(k).values[EQ_SHAPE_SIZE - 1], 256 * k);
    EXPECT_EQ(LowShelfShape(k).values[0], 256 * k);
    EXPECT_NEAR(HighShelfShape(k).values[EQ_SHAPE_REFERENCE], 128 * k, 2);
  }
  for (int v = 0; v < 4; ++v) {
    // The four variants are 3, 4, 5 and 6 dB down at the corner. The tolerance of 51 units is
    // about 0.1 dB.
    const int corner = -(3 + v) * 512;
    EXPECT_NEAR(LowPassShape(true, v).values[EQ_SHAPE_REFERENCE], corner, 51) << v;
    EXPECT_NEAR(HighPassShape(2, v).values[EQ_SHAPE_REFERENCE], corner, 51) << v;
    EXPECT_NEAR(HighPassShape(3, v).values[EQ_SHAPE_REFERENCE], corner, 51) << v;
  }
  EXPECT_NEAR(LowPassShape(false, 0).values[EQ_SHAPE_REFERENCE], -3 * 512, 51);
  // Slopes, measured between two and three octaves past the corner.
  auto perOctave = [](const EqShape& s) { return (s.values[EQ_SHAPE_REFERENCE - 144] - s.values[EQ_SHAPE_REFERENCE - 96]) / 512.0; };
  // An octave spans 48 points, so the samples 144 and 96 points below the corner are one octave
  // apart. A first-order filter loses about 3072 units between them, which is 6 dB.
  EXPECT_NEAR(perOctave(HighPassShape(1, 0)), -6, 0.5);
  EXPECT_NEAR(perOctave(HighPassShape(2, 0)), -12, 0.5);
  EXPECT_NEAR(perOctave(HighPassShape(3, 0)), -18, 0.5);
  // The notch centre holds the lowest value of a signed 16-bit number.
  EXPECT_EQ(NotchShape(0).values[EQ_SHAPE_REFERENCE], -32768);
}

TEST(EqCurve, InputFilterDrawsOnlyWhileOnAndSlopeThreeIsFirstOrder) {
  InputEq eq;
  std::array<int, EQ_MARKER_BANDS> freqs{};
  eq.hpfFreq = 30;
  const auto off = eq.Build(&freqs);
  EXPECT_TRUE(std::all_of(off.begin(), off.end(), [](int v) { return v == 0; }));
  // The marker frequency is reported even while the filter is off.
  EXPECT_EQ(freqs[EQ_HPF_MARKER_BAND], 30);
  eq.hpfOn = 1;
  const auto first = eq.Build();
  EXPECT_LT(first[0], 0);
  eq.hpfSlope = 3;
  // Slope values 0 and 3 must give the same curve, while slope 1 has to cut deeper at the low end.
  EXPECT_EQ(eq.Build(), first);
  eq.hpfSlope = 1;
  EXPECT_LT(eq.Build()[0], first[0]);
}

TEST(EqCurve, OutputBandSwitchedOffKeepsItsMarkerFrequency) {
  std::array<uint8_t, 24> bands{};
  for (int b = 0; b < 6; ++b) {
    bands[4 * b] = 20;
    bands[4 * b + 1] = static_cast<uint8_t>(20 + 10 * b);
    // The gain is not 0, so a flat result can come only from the off bit.
    bands[4 * b + 2] = 12;
    bands[4 * b + 3] = EQ_BAND_OFF_BIT;
  }
  std::array<int, EQ_MARKER_BANDS> freqs{};
  ClearEqAccumulator();
  BuildOutputEq(bands.data(), freqs);
  const auto curve = Curve();
  EXPECT_TRUE(std::all_of(curve.begin(), curve.end(), [](int v) { return v == 0; }));
  // The last band's frequency byte is 20 + 10 * 5 = 70.
  EXPECT_EQ(freqs[5], 70);
}

namespace {

struct Geq {
  // Holds the band gains and a flag byte in data, and a frequency and width pair for each notch in
  // notches.
  std::array<uint8_t, 32> data{};
  std::array<uint8_t, 8> notches{};
  bool Drawn(bool limit) {
    BuildGeq(data.data(), notches.data(), limit);
    return std::any_of(EqCurveAccumulator.begin(), EqCurveAccumulator.begin() + EQ_POINTS, [](int v) { return v != 0; });
  }
};

}  // namespace

TEST(EqCurve, NotchesOutOfRangeDrawNothing) {
  struct Case {
    uint8_t frequency, width;
    bool limit, drawn;
  };
  // Width 43 is too large. Without the limit, frequency 240 draws and 249 does not; with it, 239
  // draws and 240 no longer does.
  const Case cases[] = {
      {100, 10, false, true}, {100, 43, false, false}, {249, 10, false, false},
      {240, 10, false, true}, {240, 10, true, false},  {239, 10, true, true},
  };
  for (const Case& c : cases) {
    Geq g;
    g.data[GEQ_FLAG_INDEX] = 0x02;   // notch 0 on
    g.notches = {c.frequency, c.width};
    EXPECT_EQ(g.Drawn(c.limit), c.drawn) << int(c.frequency) << " " << int(c.width) << " " << c.limit;
    // The same case goes through the cache as well, since both ways of building must reject the
    // same notches.
    ClearEqAccumulator(EQ_STRETCHED_COLUMNS);
    UpdateGeqCache(g.data.data(), g.notches.data(), GEQ_CHANGED_ALL, c.limit);
    const auto& sum = gGeqCurveCache.notchSum;
    EXPECT_EQ(std::any_of(sum.begin(), sum.end(), [](int v) { return v != 0; }), c.drawn);
  }
}

// Of every 16 points three take two columns and 13 take one, which makes 19. The 480 steps of the
// axis thus cover 570 columns.
TEST(EqCurve, StretchedGridHasNineteenColumnsPerSixteenPoints) {
  EXPECT_EQ(StretchColumn(0), 0);
  EXPECT_EQ(StretchColumn(EQ_LAST_POINT), EQ_STRETCHED_COLUMNS - 1);
  for (int g = 0; g < EQ_LAST_POINT; ++g) {
    ASSERT_EQ(StretchColumn(g + 1) - StretchColumn(g), StretchForward(g) ? 2 : 1) << g;
  }
}

// The large graph's notch stretches around its own centre: both halves alike, the centre where
// the walk up the table from the start of the axis ends.
TEST(EqCurve, ALargeGraphsNotchStretchesEvenlyAroundItsCentre) {
  struct Case {
    uint8_t frequency;
    int centreColumn;
  };
  // The columns fit point 2 * f - 16 stretched by 19/16: frequency 24 is point 32 and column 38,
  // and 100 is point 184, which gives 218.5 and so column 219.
  const Case cases[] = {{24, 38}, {100, 219}, {131, 292}};
  for (const Case& c : cases) {
    Geq g;
    g.data[GEQ_FLAG_INDEX] = 0x02;   // notch 0 on
    g.notches = {c.frequency, 20};
    UpdateGeqCache(g.data.data(), g.notches.data(), GEQ_CHANGED_ALL, false);
    const auto& sum = gGeqCurveCache.notchSum;
    const int deepest = static_cast<int>(std::min_element(sum.begin(), sum.end()) - sum.begin());
    EXPECT_EQ(deepest, c.centreColumn) << int(c.frequency);
    // Thirty columns each way stay inside the array even for the lowest centre, 38.
    for (int d = 1; d <= 30; ++d) ASSERT_EQ(sum[c.centreColumn - d], sum[c.centreColumn + d]) << int(c.frequency) << " " << d;
  }
}

TEST(EqCurve, IncrementalGeqCacheEqualsAFullRebuild) {
  Geq g;
  // The fixed seed repeats the same edits on each run, so a failure can be reproduced.
  std::mt19937 random(23);
  std::uniform_int_distribution<int> item(0, 34), gain(-30, 30), freq(8, 248), width(0, 42), bit(0, 1);
  UpdateGeqCache(g.data.data(), g.notches.data(), GEQ_CHANGED_ALL, false);
  for (int step = 0; step < 300; ++step) {
    const int changed = item(random);
    if (changed < GEQ_BAND_COUNT) {
      g.data[changed] = static_cast<uint8_t>(gain(random));
    } else {
      const int k = changed - GEQ_CHANGED_NOTCH_FIRST;
      // Clears the notch's own bit and sets it again at random, leaving the other flags alone.
      // Notch 2 uses bit 3, as 2 << 2 is 8.
      g.data[GEQ_FLAG_INDEX] = static_cast<uint8_t>((g.data[GEQ_FLAG_INDEX] & ~(2 << k)) | (bit(random) << (k + 1)));
      g.notches[2 * k] = static_cast<uint8_t>(freq(random));
      g.notches[2 * k + 1] = static_cast<uint8_t>(width(random));
    }
    // The cache is told of one changed item, so each round may edit only that band or that notch
    // before the call.
    UpdateGeqCache(g.data.data(), g.notches.data(), changed, false);
  }
  // An unchanged band leaves the sums alone.
  const GeqCurveCache incremental = gGeqCurveCache;
  UpdateGeqCache(g.data.data(), g.notches.data(), 5, false);
  EXPECT_EQ(gGeqCurveCache.bandSum, incremental.bandSum);
  // The rebuild from the final bytes must match the snapshot taken after the single updates, or
  // those updates have drifted.
  UpdateGeqCache(g.data.data(), g.notches.data(), GEQ_CHANGED_ALL, false);
  EXPECT_EQ(incremental.bandSum, gGeqCurveCache.bandSum);
  EXPECT_EQ(incremental.notchSum, gGeqCurveCache.notchSum);
}
