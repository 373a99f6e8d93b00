/*
 * Computes equalizer response curves by adding precomputed dB shapes into one shared accumulator.
 * The shape tables are built once, on a logarithmic axis of 48 points per octave, so moving a
 * filter in frequency just shifts its table. The Add functions place one filter each and the Build
 * functions decode parameter bytes into such calls. BuildInputEq and BuildOutputEq add to what is
 * already there, so their caller clears the accumulator first, while BuildGeq clears it itself.
 * UpdateGeqCache keeps separate band and notch sums, so that one changed control does not need a
 * full rebuild.
 */
#include "controls/graphs/eq_curve.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <functional>
#include <vector>

// Values are in 1/1024 dB, twice the table scale, so half-dB gains can be formed from whole-dB
// tables without a division.
std::array<int32_t, EQ_STRETCHED_COLUMNS> EqCurveAccumulator{};
GeqCurveCache gGeqCurveCache;

// Indexed by the absolute gain in 0.5 dB; the entry is an index into kQValues. A gain of 10 dB is
// step 20, entry 3, Q 7.0, so larger gains draw narrower bells.
const std::array<uint8_t, GEQ_BAND_Q_ENTRIES> GeqBandQTable = {
    7, 7, 7, 6, 6, 6, 6, 6, 5, 5, 5, 5, 5, 4, 4, 4, 4, 4,                 // 0 .. 17
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,                          // 18 .. 32
    2, 2, 1, 1,                                                           // 33 .. 36
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                          // 37 .. 51
};

namespace {

constexpr std::array<double, EQ_Q_MAX + 1> kQValues = {
    10.0, 9.0,  8.0,  7.0,  6.3,  5.6,  5.0,  4.5,  4.0,  3.5,  3.2,  2.8,  2.5,  2.2,
    2.0,  1.8,  1.6,  1.4,  1.2,  1.1,  1.0,  0.90, 0.80, 0.70, 0.63, 0.56, 0.50, 0.45,
    0.40, 0.35, 0.32, 0.28, 0.25, 0.22, 0.20, 0.18, 0.16, 0.14, 0.12, 0.11, 0.10};

constexpr int kPointsPerOctave = 48;
constexpr double kUnitsPerDb = 512.0;
constexpr int kFloor = -32768;   // -64 dB: where the pass filters and notches stop
constexpr int kVariants = 4;     // corner attenuation 3, 4, 5 or 6 dB
constexpr double kFirstVariantDb = 3.0;
constexpr double kFirstOrderCornerDb = 3.0103;   // a first-order section at its corner
constexpr int kPeakStepsMax = 2 * EQ_PEAK_GAINS;
// -3 dB half-width of the notches: from half a point (width 0) to 160 points (width 42).
constexpr double kNotchNarrowest = 0.5;
constexpr double kNotchWidest = 160.0;

// Relative frequency of table index i against the reference point.
double Omega(int i) { return std::exp2(static_cast<double>(i - EQ_SHAPE_REFERENCE) / kPointsPerOctave); }

// The clamp makes deep attenuation fit 16 bits: -64 * 512 = -32768.
int16_t ToUnits(double db) {
  const double v = std::round(db * kUnitsPerDb);
  return static_cast<int16_t>(std::clamp(v, static_cast<double>(kFloor), 32767.0));
}

// The lower bound avoids the logarithm of 0, which a notch reaches at its centre.
double Db(double magnitudeSquared) { return 10.0 * std::log10(std::max(magnitudeSquared, 1e-30)); }

// A bell of `dbAt` (by the distance ratio omega <= 1), stored up to its centre.
EqShape MakeBell(const std::function<double(double)>& dbAt) {
  EqShape s;
  s.kind = EQ_SHAPE_BELL;
  s.extent = EQ_SHAPE_REFERENCE;
  for (int i = 0; i <= EQ_SHAPE_REFERENCE; ++i) {
    s.values[i] = ToUnits(dbAt(Omega(i)));
    // extent ends up as the first index whose value does not round to 0, that is, about 1/1024 dB
    // or more. Placement skips the entries before it.
    if (s.values[i] != 0 && i < s.extent) s.extent = static_cast<int16_t>(i);
  }
  for (int i = 0; i < s.extent; ++i) s.values[i] = 0;
  return s;
}

// A shape that reaches up to the top of the axis.
EqShape MakeUp(const std::function<double(double)>& dbAt) {
  EqShape s;
  s.kind = EQ_SHAPE_UP;
  s.extent = EQ_SHAPE_SIZE;
  for (int i = 0; i < EQ_SHAPE_SIZE; ++i) {
    s.values[i] = ToUnits(dbAt(Omega(i)));
    if (s.values[i] != 0 && s.extent == EQ_SHAPE_SIZE) s.extent = static_cast<int16_t>(i);
  }
  return s;
}

// The frequency mirror of a shape that reaches up: it reaches down.
EqShape MirrorDown(const EqShape& up) {
  // For a shape that reaches down, extent is the exclusive end of the non-zero part, where for one
  // that reaches up it is the start. The reference point stays in place only while it is the
  // middle index of the table.
  EqShape s;
  s.kind = EQ_SHAPE_DOWN;
  for (int i = 0; i < EQ_SHAPE_SIZE; ++i) s.values[i] = up.values[EQ_SHAPE_SIZE - 1 - i];
  s.extent = static_cast<int16_t>(EQ_SHAPE_SIZE - up.extent);
  return s;
}

// The response is the same at w and 1/w, which is why MakeBell can store half of it. At w = 1 the
// a terms vanish and the gain is exactly gainDb.
double PeakDb(double w, double gainDb, double q) {
  const double k = std::pow(10.0, gainDb / 20.0);
  const double a = (1 - w * w) * (1 - w * w);
  return Db((a + (w * k / q) * (w * k / q)) / (a + (w / q) * (w / q)));
}

// Second-order high shelf, half its gain at the reference point.
double HighShelfDb(double w, double gainDb) {
  const double a = std::pow(10.0, gainDb / 40.0);
  const double q = std::sqrt(0.5);
  const std::complex<double> s(0.0, w);
  const std::complex<double> h = a * (a * s * s + std::sqrt(a) / q * s + 1.0) / (s * s + std::sqrt(a) / q * s + a);
  return Db(std::norm(h));
}

double LowPass1Db(double w) { return Db(1.0 / (1.0 + w * w)); }
double LowPass2Db(double w, double q) { return Db(1.0 / ((1 - w * w) * (1 - w * w) + (w / q) * (w / q))); }
// At its corner a second-order section has magnitude q, so 3 dB of attenuation needs q =
// 10^(-3/20), about 0.708.
double CornerQ(double cornerDb) { return std::pow(10.0, -cornerDb / 20.0); }
double VariantDb(int variant) { return kFirstVariantDb + variant; }

struct ShapeTables {
  std::vector<EqShape> peak;   // [q][gain dB - 1]
  std::vector<EqShape> highShelf, lowShelf;
  EqShape lowPass1, highPass1;
  std::array<EqShape, kVariants> lowPass2, highPass2, highPass3;
  std::vector<EqShape> notch;

  ShapeTables() {
    peak.reserve((EQ_Q_MAX + 1) * EQ_PEAK_GAINS);
    for (int q = 0; q <= EQ_Q_MAX; ++q) {
      // Only boosts are tabulated; AddPeak draws a cut by subtracting the same shape.
      for (int g = 1; g <= EQ_PEAK_GAINS; ++g) peak.push_back(MakeBell([&](double w) { return PeakDb(w, g, kQValues[q]); }));
    }
    for (int k = 1; k <= EQ_SHELF_MAX; ++k) {
      highShelf.push_back(MakeUp([&](double w) { return HighShelfDb(w, 0.5 * k); }));
      lowShelf.push_back(MirrorDown(highShelf.back()));
    }
    lowPass1 = MakeUp(LowPass1Db);
    highPass1 = MirrorDown(lowPass1);
    for (int v = 0; v < kVariants; ++v) {
      const double q2 = CornerQ(VariantDb(v));
      lowPass2[v] = MakeUp([&](double w) { return LowPass2Db(w, q2); });
      // For variant 0 the rest is 3 - 3.0103 dB, slightly negative, so q3 comes out just above 1.
      highPass2[v] = MirrorDown(lowPass2[v]);
      // A first-order section takes 3 dB at the corner; the second-order one the rest.
      const double q3 = CornerQ(VariantDb(v) - kFirstOrderCornerDb);
      highPass3[v] = MirrorDown(MakeUp([&](double w) { return LowPass1Db(w) + LowPass2Db(w, q3); }));
    }
    for (int w = 0; w <= GEQ_NOTCH_WIDTH_MAX; ++w) {
      // Widths grow geometrically: width 21 is halfway and gives 0.5 * sqrt(320), about 8.9
      // points.
      const double halfWidth = kNotchNarrowest * std::pow(kNotchWidest / kNotchNarrowest, w / 42.0);
      const double edge = std::exp2(halfWidth / kPointsPerOctave);
      // With this q both terms of the denominator are equal at x = edge, so half the power remains
      // there, which is -3 dB.
      const double q = 1.0 / (edge - 1.0 / edge);
      notch.push_back(MakeBell([&](double x) {
        const double a = (1 - x * x) * (1 - x * x);
        return Db(a / (a + (x / q) * (x / q)));
      }));
    }
  }
};

// Built on first use and kept until the program ends, so the references the shape functions return
// stay valid.
const ShapeTables& Tables() {
  static const ShapeTables tables;
  return tables;
}

// A bell with its centre at accumulator point `centre`, each value times `mul`.
void PlaceBell(std::array<int32_t, EQ_STRETCHED_COLUMNS>& acc, const EqShape& t, int centre, int mul) {
  const int n = t.extent;
  // Rising half without the centre, which the second loop adds, so that it counts once. The lower
  // bound skips table entries that would fall before point 0.
  for (int i = std::max(n, EQ_SHAPE_REFERENCE - centre); i < EQ_SHAPE_REFERENCE; ++i) {
    acc[i - EQ_SHAPE_REFERENCE + centre] += mul * t.values[i];
  }
  int point = centre;
  // The falling half reads the same table backwards. The bound centre - 1 stops it at point
  // EQ_SHAPE_REFERENCE: index i = centre lands exactly there.
  for (int i = EQ_SHAPE_REFERENCE; i >= std::max(n, centre - 1) + 1; --i) acc[point++] += mul * t.values[i];
}

// A shape that reaches up (or down) from its reference at frequency index f, values doubled.
void PlaceEdge(const EqShape& t, int f, int sign) {
  // Table index 480 lands on point 4 * f - 16, the same point BellCentre gives, so edges and bells
  // of equal f line up.
  const int offset = 496 - 4 * f;   // table index of point 0
  if (t.kind == EQ_SHAPE_UP) {
    for (int x = std::max(0, t.extent - offset); x <= EQ_LAST_POINT; ++x) EqCurveAccumulator[x] += 2 * sign * t.values[x + offset];
  } else {
    const int end = std::min(t.extent - offset, EQ_POINTS);
    for (int x = 0; x < end; ++x) EqCurveAccumulator[x] += 2 * sign * t.values[x + offset];
  }
}

int ClampFreq(int f) { return std::clamp(f, EQ_FREQ_MIN, EQ_FREQ_MAX); }
// One frequency step is 4 points, or 1/12 octave, and f = 4 lies at point 0.
int BellCentre(int f) { return 4 * ClampFreq(f) - 16; }
int SignedByte(uint8_t b) { return static_cast<int8_t>(b); }

// Notch k's width and v - 8; false when the notch draws nothing.
bool NotchDrawable(int width, int position, bool notchLimit) {
  if (width < 0 || width > GEQ_NOTCH_WIDTH_MAX || position < 0 || position > GEQ_NOTCH_SPAN) return false;
  return !(notchLimit && position > GEQ_NOTCH_LIMITED_MAX);
}

void AddNotch(std::array<int32_t, EQ_STRETCHED_COLUMNS>& acc, int width, int position, bool notchLimit) {
  // A notch position step is 2 points, 1/24 octave; the factor 2 gives the accumulator's scale.
  if (NotchDrawable(width, position, notchLimit)) PlaceBell(acc, Tables().notch[width], 2 * position, 2);
}

void ReadNotch(const uint8_t* notches, int k, int& width, int& position) {
  // A byte below GEQ_NOTCH_V_MIN makes the position negative, which NotchDrawable rejects.
  position = notches[2 * k] - GEQ_NOTCH_V_MIN;
  width = notches[2 * k + 1];
}

constexpr std::array<uint8_t, 16> kStretchCum = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3};
// Extra columns follow points 2, 8 and 13 of each block, matching the steps in kStretchCum.
constexpr std::array<uint8_t, 16> kStretchForward = {0, 0, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0};
// The same walking downward, by table index mod 16.
constexpr std::array<uint8_t, 16> kStretchBackward = {0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0};
constexpr int kStretchBlock = 16;
constexpr int kStretchInserted = 3;
// What follows a point on the stretched grid: nothing, a copy of it, or the mean of it and its
// neighbour.
constexpr int kStretchCopy = 1;
constexpr int kStretchMean = 2;

}  // namespace

// Sixteen points become 19 columns. Point 3 moves to column 4 because a mean is inserted after
// point 2, and point 16 * n lands on column 19 * n. g must not be negative.
int StretchColumn(int g) { return g + kStretchInserted * (g / kStretchBlock) + kStretchCum[g % kStretchBlock]; }
int StretchForward(int g) { return kStretchForward[g % kStretchBlock]; }

namespace {

// A notch straight onto the stretched grid of the large graph. Its table is walked from the
// start of the axis up to the centre and from the centre down, the columns following the
// table's own index, so both halves of the notch stretch alike around its centre.
void AddNotchStretched(int width, int position, bool notchLimit) {
  if (!NotchDrawable(width, position, notchLimit)) return;
  const EqShape& t = Tables().notch[width];
  const int n = t.extent;
  const int first = EQ_SHAPE_REFERENCE - 2 * position;   // the table index at point 0
  int i = std::max(first, n);
  // If the table's non-zero part starts after point 0, the skipped entries are turned into the
  // number of columns they would have taken.
  int column = first > n ? 0 : StretchColumn(n) - StretchColumn(first);
  auto add = [](int c, int v) {
    // Columns follow the table index and not the axis position, so the end of a notch may fall
    // outside the array; such values are dropped.
    if (c >= 0 && c < EQ_STRETCHED_COLUMNS) EqCurveAccumulator[c] += v;
  };
  auto step = [&](int what, int neighbour) {
    add(column, 2 * t.values[i]);
    if (what == kStretchCopy) add(column + 1, 2 * t.values[i]);
    // The sum of both neighbours is their mean times two, which is already the accumulator's
    // scale.
    if (what == kStretchMean) add(column + 1, t.values[i] + t.values[neighbour]);
    column += what ? 2 : 1;
  };
  for (; i < EQ_SHAPE_REFERENCE; ++i) step(kStretchForward[i % kStretchBlock], i + 1);
  // The same stop as in PlaceBell, with 2 * position as the centre.
  const int last = std::max(n, 2 * position - 1) + 1;
  for (i = EQ_SHAPE_REFERENCE; i >= last; --i) step(kStretchBackward[i % kStretchBlock], i - 1);
}

}  // namespace

// The table is laid out by Q first, then by gain from 1 dB up. Out-of-range arguments take the
// nearest shape, so a gain of 0 would return the 1 dB bell; AddPeak returns before that.
const EqShape& PeakShape(int qIndex, int gainDb) {
  return Tables().peak[std::clamp(qIndex, 0, EQ_Q_MAX) * EQ_PEAK_GAINS + std::clamp(gainDb, 1, EQ_PEAK_GAINS) - 1];
}
const EqShape& HighShelfShape(int steps) { return Tables().highShelf[std::clamp(steps, 1, EQ_SHELF_MAX) - 1]; }
const EqShape& LowShelfShape(int steps) { return Tables().lowShelf[std::clamp(steps, 1, EQ_SHELF_MAX) - 1]; }
const EqShape& LowPassShape(bool secondOrder, int variant) {
  return secondOrder ? Tables().lowPass2[variant & (kVariants - 1)] : Tables().lowPass1;
}
// Orders other than 2 and 3 use the first-order shape, which has no variants.
const EqShape& HighPassShape(int order, int variant) {
  const ShapeTables& t = Tables();
  if (order == 2) return t.highPass2[variant & (kVariants - 1)];
  if (order == 3) return t.highPass3[variant & (kVariants - 1)];
  return t.highPass1;
}
const EqShape& NotchShape(int width) { return Tables().notch[std::clamp(width, 0, GEQ_NOTCH_WIDTH_MAX)]; }

void ClearEqAccumulator(int count) { std::fill_n(EqCurveAccumulator.begin(), std::clamp(count, 0, EQ_STRETCHED_COLUMNS), 0); }

// The gain is in 0.5 dB steps and the tables in whole dB. Step 8 adds the 4 dB table twice; step 7
// adds the 3 dB and 4 dB tables once each, 7 * 512 = 3.5 * 1024 at the centre.
void AddPeak(int qIndex, int f, int gain) {
  const int g = std::min(std::abs(gain), kPeakStepsMax);
  if (g == 0) return;
  const int sign = gain < 0 ? -1 : 1;
  const int centre = BellCentre(f);
  if (g % 2 == 0) {
    PlaceBell(EqCurveAccumulator, PeakShape(qIndex, g / 2), centre, 2 * sign);
  } else if (g == 1) {
    // There is no 0 dB table to average with, so half a dB is the 1 dB table added once.
    PlaceBell(EqCurveAccumulator, PeakShape(qIndex, 1), centre, sign);
  } else {
    // Odd steps: the mean of the two neighbouring tables, doubled.
    PlaceBell(EqCurveAccumulator, PeakShape(qIndex, (g - 1) / 2), centre, sign);
    PlaceBell(EqCurveAccumulator, PeakShape(qIndex, (g + 1) / 2), centre, sign);
  }
}

void AddShelf(int f, int gain, bool high) {
  const int g = std::min(std::abs(gain), EQ_SHELF_MAX);
  if (g == 0) return;
  // Shelf tables exist for each half dB, so no averaging is needed; PlaceEdge does the doubling.
  PlaceEdge(high ? HighShelfShape(g) : LowShelfShape(g), ClampFreq(f), gain < 0 ? -1 : 1);
}

void AddLowPass(int f, bool secondOrder, int variant) { PlaceEdge(LowPassShape(secondOrder, variant), ClampFreq(f), 1); }

void AddHighPass(int f, int slope, int variant) {
  // Slope 0 is first order, 1 second and 2 third; the remaining two-bit value 3 also draws first
  // order.
  const int order = slope == 1 ? 2 : slope == 2 ? 3 : 1;
  PlaceEdge(HighPassShape(order, variant), ClampFreq(f), 1);
}

void AddGeqBand(int band, int gain) {
  // Only the Q lookup uses the capped value; AddPeak applies its own limit to the gain. Bands lie
  // 4 frequency steps, or 1/3 octave, apart.
  const int g = std::min(std::abs(gain), GEQ_BAND_Q_ENTRIES - 1);
  AddPeak(GeqBandQTable[g], 4 * band + 4, gain);
}

void BuildInputEq(const uint8_t* bands, const EqHpfRefs& hpf, std::array<int, EQ_MARKER_BANDS>& frequencies) {
  // The corner variant comes from the first band's type byte and applies to the pass filters of
  // the whole section.
  const int variant = (bands[EQ_BYTE_TYPE] >> EQ_VARIANT_SHIFT) & 3;
  for (int b = 0; b < INPUT_EQ_BANDS; ++b) {
    const uint8_t* rec = bands + EQ_BAND_BYTES * b;
    const int f = rec[EQ_BYTE_FREQ];
    const int gain = std::clamp(SignedByte(rec[EQ_BYTE_GAIN]), -EQ_GAIN_MAX, EQ_GAIN_MAX);
    // The markers get the raw frequency byte, while the curve functions clamp it.
    frequencies[b] = f;
    switch (rec[EQ_BYTE_TYPE] & EQ_TYPE_CODE_MASK) {
      case EQC_HIGH_SHELF: AddShelf(f, gain, true); break;
      case EQC_LOW_SHELF: AddShelf(f, gain, false); break;
      case EQC_LOW_PASS: AddLowPass(f, rec[EQ_BYTE_TYPE] & EQ_SUBTYPE_BIT, variant); break;
      default: AddPeak(rec[EQ_BYTE_Q], f, gain); break;
    }
  }
  // Without a frequency pointer the marker is 0 and no filter is drawn. A missing slope pointer
  // means slope 0.
  frequencies[EQ_HPF_MARKER_BAND] = hpf.frequency ? *hpf.frequency : 0;
  if (hpf.on && hpf.frequency && ((*hpf.on >> hpf.onBit) & 1)) {
    const int slope = hpf.slope ? (*hpf.slope >> hpf.slopeShift) & 3 : 0;
    AddHighPass(*hpf.frequency, slope, variant);
  }
}

void BuildOutputEq(const uint8_t* bands, std::array<int, EQ_MARKER_BANDS>& frequencies) {
  const int variant = (bands[EQ_BYTE_TYPE] >> EQ_VARIANT_SHIFT) & 3;
  for (int b = 0; b < OUTPUT_EQ_BANDS; ++b) {
    const uint8_t* rec = bands + EQ_BAND_BYTES * b;
    const int f = rec[EQ_BYTE_FREQ];
    // Stored before the off test, so a band that is switched off still reports its marker
    // frequency.
    frequencies[b] = f;
    if (rec[EQ_BYTE_TYPE] & EQ_BAND_OFF_BIT) continue;
    const int gain = std::clamp(SignedByte(rec[EQ_BYTE_GAIN]), -EQ_GAIN_MAX, EQ_GAIN_MAX);
    const bool sub = rec[EQ_BYTE_TYPE] & EQ_SUBTYPE_BIT;
    switch (rec[EQ_BYTE_TYPE] & EQ_TYPE_CODE_MASK) {
      case EQC_HIGH_SHELF: AddShelf(f, gain, true); break;
      case EQC_LOW_SHELF: AddShelf(f, gain, false); break;
      case EQC_LOW_PASS: AddLowPass(f, sub, variant); break;
      case EQC_HIGH_PASS: AddHighPass(f, sub ? 1 : 0, variant); break;
      default: AddPeak(rec[EQ_BYTE_Q], f, gain); break;
    }
  }
}

// Bands and notches both go onto the plain axis here, unlike the cache, which keeps its notches
// stretched.
void BuildGeq(const uint8_t* geq, const uint8_t* notches, bool notchLimit) {
  ClearEqAccumulator(EQ_STRETCHED_COLUMNS);
  for (int b = 0; b < GEQ_BAND_COUNT; ++b) AddGeqBand(b, SignedByte(geq[b]));
  const uint8_t flags = geq[GEQ_FLAG_INDEX];
  for (int k = 0; k < GEQ_NOTCH_COUNT; ++k) {
    if (!GeqNotchOn(flags, k)) continue;
    int width = 0, position = 0;
    ReadNotch(notches, k, width, position);
    AddNotch(EqCurveAccumulator, width, position, notchLimit);
  }
}

// A single change subtracts the old contribution and adds the new one. Integer sums make this
// exact, but the old curve must be reproduced as it was added, so a different notchLimit calls for
// GEQ_CHANGED_ALL. The accumulator serves as scratch space and does not hold the total afterwards.
void UpdateGeqCache(const uint8_t* geq, const uint8_t* notches, int changedItem, bool notchLimit) {
  GeqCurveCache& c = gGeqCurveCache;
  auto bandAlone = [](int band, int gain) {
    // Clearing EQ_POINTS is enough, since the band branch reads back no more than that.
    ClearEqAccumulator(EQ_POINTS);
    AddGeqBand(band, gain);
  };
  auto notchAlone = [&](int k) {
    ClearEqAccumulator(EQ_STRETCHED_COLUMNS);
    AddNotchStretched(c.width[k], c.position[k], notchLimit);
  };
  if (changedItem == GEQ_CHANGED_ALL) {
    ClearEqAccumulator(EQ_STRETCHED_COLUMNS);
    for (int b = 0; b < GEQ_BAND_COUNT; ++b) {
      c.gains[b] = SignedByte(geq[b]);
      if (c.gains[b] != 0) AddGeqBand(b, c.gains[b]);
    }
    // The bands are saved on the plain axis and the accumulator is then cleared, so that the
    // notches can be summed separately on the stretched one.
    std::copy_n(EqCurveAccumulator.begin(), EQ_POINTS, c.bandSum.begin());
    ClearEqAccumulator(EQ_STRETCHED_COLUMNS);
    c.flags = geq[GEQ_FLAG_INDEX];
    for (int k = 0; k < GEQ_NOTCH_COUNT; ++k) {
      if (!GeqNotchOn(c.flags, k)) continue;
      // The decoded values are kept because removing this notch later needs its old width and
      // position, when the bytes already hold new ones.
      ReadNotch(notches, k, c.width[k], c.position[k]);
      AddNotchStretched(c.width[k], c.position[k], notchLimit);
    }
    c.notchSum = EqCurveAccumulator;
  } else if (changedItem >= 0 && changedItem < GEQ_BAND_COUNT) {
    const int gain = SignedByte(geq[changedItem]);
    if (gain == c.gains[changedItem]) return;
    if (c.gains[changedItem] != 0) {
      bandAlone(changedItem, c.gains[changedItem]);
      for (int i = 0; i < EQ_POINTS; ++i) c.bandSum[i] -= EqCurveAccumulator[i];
    }
    c.gains[changedItem] = gain;
    if (gain != 0) {
      bandAlone(changedItem, gain);
      for (int i = 0; i < EQ_POINTS; ++i) c.bandSum[i] += EqCurveAccumulator[i];
    }
  } else if (changedItem >= GEQ_CHANGED_NOTCH_FIRST && changedItem < GEQ_CHANGED_NOTCH_FIRST + GEQ_NOTCH_COUNT) {
    const int k = changedItem - GEQ_CHANGED_NOTCH_FIRST;
    // This tests the cached flags, which say whether the notch is part of the sum now; the new
    // flags are taken over after the subtraction.
    if (GeqNotchOn(c.flags, k)) {
      notchAlone(k);
      for (int i = 0; i < EQ_STRETCHED_COLUMNS; ++i) c.notchSum[i] -= EqCurveAccumulator[i];
    }
    // The whole flag byte is replaced although one notch is updated, so switching several notches
    // needs GEQ_CHANGED_ALL to keep flags and sum in step.
    c.flags = geq[GEQ_FLAG_INDEX];
    if (GeqNotchOn(c.flags, k)) {
      ReadNotch(notches, k, c.width[k], c.position[k]);
      notchAlone(k);
      for (int i = 0; i < EQ_STRETCHED_COLUMNS; ++i) c.notchSum[i] += EqCurveAccumulator[i];
    }
  }
}
