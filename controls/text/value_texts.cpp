/*
 * Formats the pan and gain texts once and serves them through pointer tables and clamped lookups.
 * The characters live in function-local statics; the public arrays only point into them.
 */
#include "controls/text/value_texts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kPlusMinusGlyph = 0x08;
// Three characters and the terminating zero.
constexpr int kTextBytes = 4;
constexpr int kGainZeroStep = 10;

using Texts = std::array<std::array<char, kTextBytes>, 128>;

// Distances below ten get a leading blank to keep the width at three: pan 0 gives "L63", pan 62
// gives " L1".
const Texts& PanTexts() {
  static const Texts texts = [] {
    Texts t{};
    for (int p = 0; p <= PAN_MAX; ++p) {
      char* out = t[static_cast<size_t>(p)].data();
      if (p == PAN_CENTRE) {
        std::snprintf(out, kTextBytes, " C ");
      } else {
        const int distance = std::abs(p - PAN_CENTRE);
        std::snprintf(out, kTextBytes, distance < 10 ? " %c%d" : "%c%d", p < PAN_CENTRE ? 'L' : 'R', distance);
      }
    }
    return t;
  }();
  return texts;
}

// Step 3 is 10 - 3 = 7 dB and becomes " +7". Zero is handled apart, since the format would print
// it as " +0".
const Texts& GainTexts() {
  static const Texts texts = [] {
    Texts t{};
    for (int s = 0; s <= GAIN_STEP_MAX; ++s) {
      char* out = t[static_cast<size_t>(s)].data();
      const int db = kGainZeroStep - s;
      if (db == 0) {
        std::snprintf(out, kTextBytes, " %c0", kPlusMinusGlyph);
      } else {
        std::snprintf(out, kTextBytes, "%+3d", db);
      }
    }
    return t;
  }();
  return texts;
}

// Takes the table by reference because the pointers must refer to the lasting static, not to a
// copy.
template <size_t N>
std::array<const char*, N> Pointers(const Texts& texts) {
  std::array<const char*, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = texts[i].data();
  return out;
}

}  // namespace

const std::array<const char*, PAN_MAX + 1> PanTextTable = Pointers<PAN_MAX + 1>(PanTexts());
const std::array<const char*, GAIN_STEP_MAX + 1> GainTextTable = Pointers<GAIN_STEP_MAX + 1>(GainTexts());

const char* PanText(int pan) { return PanTextTable[static_cast<size_t>(std::clamp(pan, 0, PAN_MAX))]; }
const char* GainText(int step) { return GainTextTable[static_cast<size_t>(std::clamp(step, 0, GAIN_STEP_MAX))]; }
const char* LevelText(int step) { return LevelTextTable[static_cast<size_t>(std::clamp(step, 0, FADER_LEVEL_MAX))]; }
