#pragma once
// The effect CUE byte of the selected engine: one bit per rack, in the own console's CUE bank.
// With the CUE linked (to both consoles) a CUE write goes to both banks.
int EffectCueByte();
// The same byte of the other console's bank.
int EffectCueOtherByte();
bool EffectCueLinked();
void WriteEffectCueBit(int rack, int state);
