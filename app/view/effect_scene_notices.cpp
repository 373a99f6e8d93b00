/*
 * Matches a notice's Scene address against each rack's type byte or tempo and recalculates the
 * rack it belongs to; an address that matches neither changes nothing.
 */
#include "app/view/effect_scene_notices.h"

#include "data/accessors/effect_tempo.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "screens/effect/effect/effect_tape_sums.h"

namespace {
constexpr int kTapeW2Type = 39;
}

void BeforeEffectSceneNotice(CSystemData& sd, int address) {
  for (int rack = 0; rack < EFFECT_RACK_COUNT; ++rack) {
    if (address != EffectParamAddress(SC_EFFECT_TYPE, rack)) continue;
    // The sum is cut to 16 bits, so a total of 70000 would be kept as 4464.
    if ((sd.GetSceneByte(address) & EFFECT_TYPE_MASK) == kTapeW2Type)
      EffectTapeSum(rack) = static_cast<uint16_t>(sd.GetSceneWord(EffectParamWordAddress(rack, 1)) +
                                                  sd.GetSceneWord(EffectParamWordAddress(rack, 5)));
    sd.UpdateEffectNotesFromTimes(rack);
    return;
  }
}

void AfterEffectSceneNotice(CSystemData& sd, int address) {
  // Tempos lie two bytes apart, so an odd offset falls inside one and is ignored; offset 2 gives
  // rack 1.
  if (address < SC_EFFECT_TEMPO || address >= EffectTempoAddress(EFFECT_RACK_COUNT) || (address - SC_EFFECT_TEMPO) % 2) return;
  if (sd.IsVirtualCmuActive()) sd.UpdateEffectTimesFromNotes((address - SC_EFFECT_TEMPO) / 2);
}
