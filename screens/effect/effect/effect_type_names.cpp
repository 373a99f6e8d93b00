/*
 * Turns an effect type number into its display name through a fixed table of 40 strings.
 */
#include "screens/effect/effect/effect_type_names.h"

// By type number; \x1D is the skin font's arrow between the two effects of a serial pair.
const std::array<char[EFFECT_TYPE_NAME_SIZE], 40> EffectTypeTable = {{
    "REVERB", "EARLY REF.", "GATE REVERB", "REVERSE GATE", "DELAY LCR",
    "ECHO", "CHORUS", "FLANGE", "SYMPHONIC", "PHASER",
    "AUTO PAN", "TREMOLO", "HQ.PITCH", "DUAL PITCH", "REV+CHORUS",
    "REV \x1D CHORUS", "REV+FLANGE", "REV \x1D FLANGE", "REV+SYMPHONIC", "REV \x1D SYMPHONIC",
    "REV \x1D PAN", "DELAY+ER.", "DELAY \x1D ER.", "DELAY+REV", "DELAY \x1D REV",
    "AMP SIMULATE", "DYNA.FILTER", "DYNA.FLANGE", "DYNA.PHASER", "MULTI BAND DYNA.",
    "FREEZE", "HALO-Z HALL", "HALO-Z ROOM", "HALO-Z PLATE", "DYN-K7",
    "DYN-K7S", "DYN-K5", "DYN-K5S", "TONE-M3", "TAPE-W2",
}};

// The mask leaves 0 to 127 even for a negative type, so only the upper bound needs a test: 0x86
// gives entry 6, CHORUS, while 40 falls back to REVERB.
const char* EffectTypeName(int type) {
  const int t = type & 0x7F;
  return EffectTypeTable[t < static_cast<int>(EffectTypeTable.size()) ? static_cast<size_t>(t) : 0];
}
