#pragma once
// EQ response curves without filter formulas at paint time: every filter shape the console
// offers is a precomputed table in 1/512 dB, and a curve is the integer sum of the shapes of
// its bands, shifted along a 481-point logarithmic axis (20 Hz at point 0, 20 kHz at 480, 48
// points per octave) into one accumulator in 1/1024 dB. The large GEQ graph draws on a
// stretched grid of 571 columns and keeps its band and notch sums between paints, applying
// only the band or notch that changed.
//
// UI thread only: the accumulator and the GEQ cache are shared by every graph.
#include <array>
#include <cstdint>

#include "data/maps/scene_map.h"

constexpr int EQ_POINTS = 481;          // 20 Hz .. 20 kHz
constexpr int EQ_STRETCHED_COLUMNS = 571;
constexpr int EQ_LAST_POINT = EQ_POINTS - 1;
constexpr int EQ_FREQ_MIN = 4;          // 20 Hz; indexes 0-3 mean no frequency
constexpr int EQ_FREQ_MAX = 124;        // 20 kHz
constexpr int EQ_Q_MAX = 40;
constexpr int EQ_GAIN_MAX = 36;         // half-decibels of a parametric band
constexpr int EQ_SHELF_MAX = 36;
constexpr int EQ_PEAK_GAINS = 24;       // peak tables of 1 .. 24 dB
constexpr int EQ_ACC_PER_STEP = 512;    // one half-decibel at a peak
constexpr int EQ_BAND_BYTES = 4;
constexpr int EQ_MARKER_BANDS = 6;
constexpr int EQ_HPF_MARKER_BAND = 4;   // the input high-pass filter's marker slot

constexpr int GEQ_BAND_COUNT = 31;
constexpr int GEQ_NOTCH_COUNT = 4;
constexpr int GEQ_NOTCH_WIDTH_MAX = 42;
constexpr int GEQ_NOTCH_V_MIN = 8;      // notch frequency byte of 20 Hz (1/24 octave per step)
constexpr int GEQ_NOTCH_SPAN = 240;     // v - 8 = 0 .. 240
constexpr int GEQ_NOTCH_LIMITED_MAX = 231;   // highest v - 8 while Common Setup limits the notches
constexpr int GEQ_BAND_Q_ENTRIES = 52;
constexpr int GEQ_CHANGED_ALL = 255;
constexpr int GEQ_CHANGED_NOTCH_FIRST = 31;

// Band record bytes.
constexpr int EQ_BYTE_Q = 0;
constexpr int EQ_BYTE_FREQ = 1;
constexpr int EQ_BYTE_GAIN = 2;
constexpr int EQ_BYTE_TYPE = 3;
constexpr uint8_t EQ_TYPE_CODE_MASK = 0x07;
constexpr uint8_t EQ_SUBTYPE_BIT = 0x08;
constexpr uint8_t EQ_BAND_OFF_BIT = 0x20;
constexpr int EQ_VARIANT_SHIFT = 6;
// Band type codes as the curve reads them.
enum EqCurveType { EQC_PEAK = 0, EQC_HIGH_SHELF = 1, EQC_LOW_SHELF = 2, EQC_LOW_PASS = 3, EQC_HIGH_PASS = 4 };

// GEQ flag byte (after the 31 gains): bits 1-4 notch on, bits 5-6 range mode.
constexpr int GEQ_FLAG_INDEX = GEQ_BAND_COUNT;
constexpr int GEQ_RANGE_SHIFT = 5;
constexpr uint8_t GEQ_RANGE_MASK = 0x03;
inline bool GeqNotchOn(uint8_t flags, int k) { return (flags >> (k + 1)) & 1; }
inline int GeqRangeMode(uint8_t flags) { return (flags >> GEQ_RANGE_SHIFT) & GEQ_RANGE_MASK; }

// One shape table in 1/512 dB. Kind 0 is a mirrored bell stored up to its centre 480; kind 1
// reaches up to the top of the axis (values below `extent` are 0); kind 2 reaches down to the
// bottom (values from `extent` on are 0). Index 480 is the band's reference point.
enum EqShapeKind { EQ_SHAPE_BELL = 0, EQ_SHAPE_UP = 1, EQ_SHAPE_DOWN = 2 };
constexpr int EQ_SHAPE_REFERENCE = 480;
constexpr int EQ_SHAPE_SIZE = 961;   // far enough for a reference at either end of the axis
struct EqShape {
  int16_t kind = EQ_SHAPE_BELL;
  int16_t extent = 0;
  std::array<int16_t, EQ_SHAPE_SIZE> values{};
};

// The shape families (built on first use).
const EqShape& PeakShape(int qIndex, int gainDb);   // gainDb 1 .. 24
const EqShape& HighShelfShape(int steps);          // 1 .. 36 half-decibels
const EqShape& LowShelfShape(int steps);
const EqShape& LowPassShape(bool secondOrder, int variant);
const EqShape& HighPassShape(int order, int variant);   // order 1, 2 or 3
const EqShape& NotchShape(int width);                // 0 .. 42
extern const std::array<uint8_t, GEQ_BAND_Q_ENTRIES> GeqBandQTable;

// The accumulator every builder adds into; callers clear it first.
extern std::array<int32_t, EQ_STRETCHED_COLUMNS> EqCurveAccumulator;
void ClearEqAccumulator(int count = EQ_POINTS);

void AddPeak(int qIndex, int f, int gain);
void AddShelf(int f, int gain, bool high);
void AddLowPass(int f, bool secondOrder, int variant);
void AddHighPass(int f, int slope, int variant);
void AddGeqBand(int band, int gain);

// The input high-pass filter as the curve reads it (null on/off: no filter).
struct EqHpfRefs {
  const uint8_t* on = nullptr;
  int onBit = 0;
  const uint8_t* slope = nullptr;
  int slopeShift = 0;
  const uint8_t* frequency = nullptr;
};

// Both fill `frequencies` with each band's frequency index for the band marker (the input
// high-pass filter as band 4).
void BuildInputEq(const uint8_t* bands, const EqHpfRefs& hpf, std::array<int, EQ_MARKER_BANDS>& frequencies);
void BuildOutputEq(const uint8_t* bands, std::array<int, EQ_MARKER_BANDS>& frequencies);

// GEQ data: 31 gain bytes and the flag byte; notches: four {frequency byte, width} pairs.
// `notchLimit` leaves out the notches above v - 8 = 231 (Common Setup byte 48 = 1).
void BuildGeq(const uint8_t* geq, const uint8_t* notches, bool notchLimit);

// Grid point g's column on the stretched grid, and what follows it when walking upward
// (0 nothing, 1 a copy column, 2 a mean column).
int StretchColumn(int g);
int StretchForward(int g);

struct GeqCurveCache {
  std::array<int32_t, EQ_POINTS> bandSum{};
  std::array<int32_t, EQ_STRETCHED_COLUMNS> notchSum{};
  std::array<int32_t, GEQ_BAND_COUNT> gains{};
  uint8_t flags = 0;
  std::array<int32_t, GEQ_NOTCH_COUNT> width{};
  std::array<int32_t, GEQ_NOTCH_COUNT> position{};   // v - 8
};
extern GeqCurveCache gGeqCurveCache;
// changedItem: 255 everything, 0-30 one band, 31-34 one notch; anything else changes nothing.
void UpdateGeqCache(const uint8_t* geq, const uint8_t* notches, int changedItem, bool notchLimit);
