/*
 * Turns a raw parameter word into the short text shown under a knob. EffectValueText follows the
 * rule held in an EffectParamSlot, either a table row or a scaled number put through a printf
 * format. HaloZRevTimeText instead works out its time from the type, the room size and the raw
 * value, with factor tables built on its first call.
 */
#include "screens/effect/effect/effect_param_slot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The HALO-Z reverb time: base times by raw value in tenths of a second, and the room-size
// factors 0.965^k (k > 0) and 1.035^-k (k <= 0) to five decimals.
constexpr int kHaloZFirstType = 31;
constexpr int kHaloZSizeBase[3] = {30, 19, 15};   // HALL, ROOM, PLATE
constexpr int kHaloZShrinkSteps = 31;
constexpr int kHaloZGrowSteps = 14;

// The steps widen as the time grows: raw 47 gives 50, 48 gives 55, 57 gives 100, 58 gives 110 and
// 67 gives 200.
int HaloZBaseTime(int raw) {
  if (raw <= 47) return raw + 3;
  if (raw <= 57) return 55 + 5 * (raw - 48);
  if (raw <= 67) return 110 + 10 * (raw - 58);
  return raw == 68 ? 250 : 300;
}

double RoundedFactor(double base, int k) {
  return std::floor(std::pow(base, k) * 100000.0 + 0.5) / 100000.0;
}

// The two factor tables, computed once.
struct HaloZFactors {
  std::array<double, kHaloZShrinkSteps> shrink{};
  std::array<double, kHaloZGrowSteps> grow{};
  HaloZFactors() {
    for (int k = 0; k < kHaloZShrinkSteps; ++k) shrink[static_cast<size_t>(k)] = RoundedFactor(0.965, k);
    for (int k = 0; k < kHaloZGrowSteps; ++k) grow[static_cast<size_t>(k)] = RoundedFactor(1.035, k);
  }
};

}  // namespace

bool EffectValueText(const EffectParamSlot& slot, unsigned raw, char* out, size_t size) {
  if (slot.ValueScale == 0.0f) {
    if (!slot.ValueTexts || slot.ValueTextRows <= 0) return false;
    const unsigned row = std::min(raw, static_cast<unsigned>(slot.ValueTextRows - 1));
    std::snprintf(out, size, "%.*s", EFFECT_VALUE_TEXT_SIZE - 1, slot.ValueTexts[row] ? slot.ValueTexts[row] : "");
    return true;
  }
  const float x = static_cast<float>(static_cast<double>(raw) * slot.ValueScale + slot.ValueOffset);
  const char* format = slot.ValueFormat ? slot.ValueFormat : "";
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  if (slot.ValueDecimals > 0) {
    int divisor = 1;
    for (int i = 0; i < slot.ValueDecimals; ++i) divisor *= 10;
    std::snprintf(out, size, format, static_cast<double>(x) / divisor);
  } else if (format[0] && format[1] == 'd') {
    // The argument type must match the format: printf needs an int for %d and a double for the
    // floating kinds.
    std::snprintf(out, size, format, static_cast<int>(x));
  } else {
    std::snprintf(out, size, format, static_cast<double>(x));
  }
#pragma GCC diagnostic pop
  return true;
}

void HaloZRevTimeText(int type, int size, int raw, char* out, size_t size_out) {
  static const HaloZFactors factors;
  const int family = std::clamp(type - kHaloZFirstType, 0, 2);
  // A size above the base makes k negative and the time longer: ROOM at size 28 has k = 19 - 28 =
  // -9.
  const int k = kHaloZSizeBase[family] - std::clamp(size, 0, HALOZ_ROOM_SIZE_MAX);
  const double f = k > 0 ? factors.shrink[static_cast<size_t>(std::min(k, kHaloZShrinkSteps - 1))]
                         : factors.grow[static_cast<size_t>(std::min(-k, kHaloZGrowSteps - 1))];
  // Tenths times 10 are hundredths, rounded by the 0.5: raw 0 with factor 1 gives 30.5, cut to 30,
  // printed as 0.30.
  const double t = HaloZBaseTime(std::clamp(raw, 0, HALOZ_REV_TIME_MAX)) * f * 10 + 0.5;
  const int hundredths = static_cast<int>(t);
  std::snprintf(out, size_out, "%d.%02d", hundredths / 100, hundredths % 100);
}
