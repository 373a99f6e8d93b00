/*
 * Reads and writes the graphic EQs of the Scene, plus related bytes in the setup and Patch areas.
 * FlagBit, Band and Notch check the indices and build the targets that the read and write calls
 * use. The on switch, the notch switches and the gain range share one flag byte per EQ, so their
 * setters touch single bits or a masked field. ClampGeqBandsToRange instead handles all bands as
 * one block.
 */
#include "data/accessors/geq_accessors.h"

#include <algorithm>

#include "data/accessors/param_access.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"

using namespace param;

namespace {

constexpr int kOnBit = 0;
constexpr int kNotchFirstBit = 1;
constexpr uint8_t kRangeMask = 0x60;
constexpr int kRangeShift = 5;
constexpr int kFaderLayerByte = 135;   // Console Setup A
constexpr int kFaderLayerMask = 0x8F;
constexpr int kFirstLayerValue = 6;
constexpr int kLayerCount = 3;
constexpr int kOffTheBands = 3;
constexpr int kPanelSettingByte = 184;
constexpr int kMeterPointByte = 185;

struct GainLimits {
  int8_t lowest, highest;
};
constexpr GainLimits kRangeLimits[GEQ_RANGES] = {{-30, 30}, {-24, 24}, {-12, 12}, {-48, 0}};

bool IsGeq(int g) { return g >= 0 && g < GEQ_COUNT; }
bool IsNotch(int k) { return k >= 0 && k < GEQ_NOTCHES; }

FlagTarget FlagBit(int g, int bit) { return IsGeq(g) ? FlagInArea(AREA_SCENE, GeqFlagAddress(g), bit) : NO_FLAG; }
ByteTarget Band(int g, int b) {
  return IsGeq(g) && b >= 0 && b < GEQ_BANDS ? InArea(AREA_SCENE, GeqBandAddress(g, b)) : OUT_OF_RANGE;
}
ByteTarget Notch(int g, int k, int part) {
  return IsGeq(g) && IsNotch(k) ? InArea(AREA_SCENE, GeqParamAddress(g, k, part)) : OUT_OF_RANGE;
}

}  // namespace

void SetGeqOn(int g, int on) { WriteFlag(FlagBit(g, kOnBit), on); }
int IsGeqOn(int g) { return ReadFlag(FlagBit(g, kOnBit)); }

void SetGeqRange(int g, int range) {
  if (IsGeq(g)) SendField(AREA_SCENE, GeqFlagAddress(g), kRangeMask, static_cast<uint8_t>(range << kRangeShift));
}
int GetGeqRange(int g) {
  if (!IsGeq(g)) return -1;
  // The signed cast makes a byte with bit 7 set negative, so it ends as -1: 0x60 gives 3, while
  // 0x80 gives -4 and is rejected.
  int range = static_cast<int8_t>(GetByte(AREA_SCENE, GeqFlagAddress(g))) >> kRangeShift;
  return range >= 0 && range < GEQ_RANGES ? range : -1;
}

void SetGeqBandGain(int g, int band, int gain) { Write(Band(g, band), gain); }
int GetGeqBandGain(int g, int band) { return static_cast<int8_t>(Read(Band(g, band))); }
void SetGeqNotchOn(int g, int k, int on) {
  // Without this check k = 4 would reach bit 5, part of the range field, and k = -1 the on switch.
  if (IsNotch(k)) WriteFlag(FlagBit(g, k + kNotchFirstBit), on);
}
int IsGeqNotchOn(int g, int k) { return IsNotch(k) ? ReadFlag(FlagBit(g, k + kNotchFirstBit)) : 0; }
void SetGeqNotchValue0(int g, int k, int frequency) { Write(Notch(g, k, 0), frequency + GEQ_NOTCH_FREQ_OFFSET); }
int GetGeqNotchValue0(int g, int k) {
  int stored = Read(Notch(g, k, 0));
  // A stored value below the offset reads as 0, not as a negative number; 18 reads as 10.
  return stored < GEQ_NOTCH_FREQ_OFFSET ? 0 : stored - GEQ_NOTCH_FREQ_OFFSET;
}
void SetGeqNotchValue1(int g, int k, int q) { Write(Notch(g, k, 1), q); }
int GetGeqNotchValue1(int g, int k) { return Read(Notch(g, k, 1)); }

int GetGeqFaderLayer() {
  // The mask keeps bit 7, so a byte with it set turns negative and yields -1; 6, 7 and 8 give
  // layers 0 to 2.
  int v = static_cast<int8_t>(GetByte(AREA_CONSOLE_SETUP, kFaderLayerByte) & kFaderLayerMask);
  if (v >= kFirstLayerValue && v < kFirstLayerValue + kLayerCount) return v - kFirstLayerValue;
  return v == 0 ? kOffTheBands : -1;
}

void SetGeqMeterPoint(int n, int on) { SendBit(AREA_CONSOLE_SETUP, kMeterPointByte, n == 0 ? 0 : 1, on); }
void SetGeqPanelSetting(int value) { SendByte(AREA_CONSOLE_SETUP, kPanelSettingByte, value); }
int GetGeqPatchWord(int g) { return IsGeq(g) ? GetWord(AREA_PATCH, PATCH_GEQ_INPUTS + 2 * g) : PATCH_NONE; }

int GetHmxEffectRacks() { return std::min(GetByte(AREA_ENGINE_SETUP, ES_HMX_EFFECT_RACKS), GEQ_HMX_RACKS_MAX); }

void ClampGeqBandsToRange(int g, int range) {
  if (!IsGeq(g)) return;
  uint8_t bands[GEQ_BANDS];
  for (int b = 0; b < GEQ_BANDS; ++b) bands[b] = static_cast<uint8_t>(ComposedByte(AREA_SCENE, GeqBandAddress(g, b)));
  // A range outside the table skips the clamping, yet the bands are still sent. Under range 2 a
  // gain of 20 becomes 12.
  if (range >= 0 && range < GEQ_RANGES) {
    const GainLimits& limits = kRangeLimits[range];
    for (uint8_t& band : bands) {
      band = static_cast<uint8_t>(std::clamp(static_cast<int8_t>(band), limits.lowest, limits.highest));
    }
  }
  SendBytes(AREA_SCENE, GeqBandAddress(g, 0), bands, GEQ_BANDS);
  // The partner is the other member of the even-odd pair (4 and 5) and receives g's bands,
  // replacing its own.
  if (IsGeqLinked(g)) SendBytes(AREA_SCENE, GeqBandAddress(g ^ 1, 0), bands, GEQ_BANDS);
}

void ToggleLowBit(uint8_t& byte) { byte ^= 1; }
