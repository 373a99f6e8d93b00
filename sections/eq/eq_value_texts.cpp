/*
 * Turns the byte values of the EQ and the attenuator into short display texts. Frequency, gain and
 * attenuator texts are formatted once, on the first call of their getter, into a table that lives
 * until the program ends; Q and slope texts are literals. A getter clamps its argument, subtracts
 * the table's lowest value where that is not zero, and returns a pointer into the table, so
 * callers neither free nor copy the text.
 */
#include "sections/eq/eq_value_texts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr int kTextSize = 8;
using Text = std::array<char, kTextSize>;

// One decade of the R40 preferred numbers (40 steps), in hundredths; 20 Hz is step 12.
constexpr std::array<int, 40> kR40 = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
                                      224, 236, 250, 265, 280, 300, 315, 335, 355, 375, 400, 425, 450, 475,
                                      500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950};
constexpr int kFirstStep = 12;
constexpr int kFirstDecade = 1;   // 20 Hz = 2.00 x 10^1
constexpr int kNoFrequency = 4;

Text Plain(const char* text) {
  Text t{};
  std::snprintf(t.data(), t.size(), "%s", text);
  return t;
}

Text Format(const char* format, double value) {
  Text t{};
  std::snprintf(t.data(), t.size(), format, value);
  return t;
}

// Below 1 kHz whole numbers stand in four characters and a blank, decimals in five; then kHz
// with two decimals where the series has three significant digits, from 10 kHz one decimal.
Text FrequencyText(int f) {
  // Index 4 gives step 12, mantissa 200, decade 1, so 20 Hz. Index 124 gives step 132, which is 3
  // decades and step 12 again, so 2.00 x 10^4 = 20 kHz.
  if (f < kNoFrequency) return Plain("-----");
  const int step = kFirstStep + (f - kNoFrequency);
  const int mantissa = kR40[step % 40];
  const int decade = kFirstDecade + step / 40;   // value = mantissa / 100 x 10^decade
  if (decade < 3) {
    const double hz = mantissa * (decade == 1 ? 0.1 : 1.0);
    // Mantissa 212 in decade 1 is 21.2 Hz and needs the decimal, 200 is plain 20. In decade 2 the
    // modulus is 1, so the whole-number format is used there throughout.
    return mantissa % (decade == 1 ? 10 : 1) == 0 ? Format("%4.0f ", hz) : Format("%5.1f", hz);
  }
  const double khz = mantissa / 100.0 * (decade == 4 ? 10.0 : 1.0);
  if (decade == 3 && mantissa % 10 != 0) return Format("%4.2fk", khz);
  return Format("%4.1fk", khz);
}

constexpr std::array<const char*, EQ_Q_TEXTS> kQTexts = {
    "10.0 ", " 9.0 ", " 8.0 ", " 7.0 ", " 6.3 ", " 5.6 ", " 5.0 ", " 4.5 ", " 4.0 ", " 3.5 ", " 3.2 ",
    " 2.8 ", " 2.5 ", " 2.2 ", " 2.0 ", " 1.8 ", " 1.6 ", " 1.4 ", " 1.2 ", " 1.1 ", " 1.0 ", " 0.90",
    " 0.80", " 0.70", " 0.63", " 0.56", " 0.50", " 0.45", " 0.40", " 0.35", " 0.32", " 0.28", " 0.25",
    " 0.22", " 0.20", " 0.18", " 0.16", " 0.14", " 0.12", " 0.11", " 0.10"};
constexpr std::array<const char*, EQ_SLOPE_TEXTS> kSlopeTexts = {"6", "12", "18"};
// The plus-minus glyph of the bitmap font before a gain of zero.
constexpr char kZeroGain[] = " \x08" "0.0";

template <int N, class Make>
std::array<Text, N> Build(int first, Make make) {
  // Entry i holds the text of value first + i; a getter must subtract the same first.
  std::array<Text, N> out{};
  for (int i = 0; i < N; ++i) out[static_cast<size_t>(i)] = make(first + i);
  return out;
}

}  // namespace

const char* EqFreqText(int f) {
  static const auto texts = Build<EQ_FREQ_TEXTS>(0, FrequencyText);
  return texts[static_cast<size_t>(std::clamp(f, 0, EQ_FREQ_TEXTS - 1))].data();
}

const char* EqQText(int q) { return kQTexts[static_cast<size_t>(std::clamp(q, 0, EQ_Q_TEXTS - 1))]; }

const char* EqGainText(int gain) {
  // Zero is split off because %+ would print it as +0.0. Gain 1 becomes +0.5 and stands at index 1
  // + 36 = 37.
  static const auto texts = Build<EQ_GAIN_TEXT_MAX - EQ_GAIN_TEXT_MIN + 1>(
      EQ_GAIN_TEXT_MIN, [](int g) { return g == 0 ? Plain(kZeroGain) : Format("%+5.1f", g / 2.0); });
  return texts[static_cast<size_t>(std::clamp(gain, EQ_GAIN_TEXT_MIN, EQ_GAIN_TEXT_MAX) - EQ_GAIN_TEXT_MIN)].data();
}

const char* EqSlopeText(int slope) { return kSlopeTexts[static_cast<size_t>(std::clamp(slope, 0, EQ_SLOPE_TEXTS - 1))]; }

const char* AttText(int att) {
  static const auto texts = Build<ATT_TEXT_MAX - ATT_TEXT_MIN + 1>(
      ATT_TEXT_MIN, [](int a) { return a == 0 ? Plain("  0") : Format("%+3.0f", a); });
  return texts[static_cast<size_t>(std::clamp(att, ATT_TEXT_MIN, ATT_TEXT_MAX) - ATT_TEXT_MIN)].data();
}
