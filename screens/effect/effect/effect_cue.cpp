/*
 * Finds which of two engine setup banks holds this console's effect CUE bits and writes a rack's
 * bit there, and in the other bank too while CUE is linked. Nothing is cached, so each call
 * follows the store's current console number and link settings.
 */
#include "screens/effect/effect/effect_cue.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {
bool EffectCueOnSecondBank() {
  const CSystemData* sd = CSystemData::Instance();
  return sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0;
}
}  // namespace

int EffectCueByte() { return ES_EFFECT_CUE + (EffectCueOnSecondBank() ? ES_CUE_BANK_STRIDE : 0); }
int EffectCueOtherByte() { return ES_EFFECT_CUE + (EffectCueOnSecondBank() ? 0 : ES_CUE_BANK_STRIDE); }

bool EffectCueLinked() {
  const CSystemData* sd = CSystemData::Instance();
  return sd && (sd->GetCommonSetupBit(CM_CUE_LINK, 0) || sd->GetConsoleSetupBit(CS_CUE_MODE, 0, 0));
}

void WriteEffectCueBit(int rack, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  sd->SetEngineSetupBit(EffectCueByte(), rack, state, -1);
  if (EffectCueLinked()) sd->SetEngineSetupBit(EffectCueOtherByte(), rack, state, -1);
}
