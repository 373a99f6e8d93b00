#pragma once
// Channel-layout addresses of the Scene's SLOW section, which the meter image shares: the
// meters of a section find their bytes with the same calculators. Channels: inputs 0-111,
// outputs 0-75; an input base is one of 0, 24, .. 168; an output base names a MIX row
// (1024, 1072, .. 1312), whose MATRIX and STEREO rows follow from it.
constexpr int SLOW_NO_ADDRESS = 65535;

// SLOW_NO_ADDRESS for a channel or base outside the layout.
int SlowInputAddress(int base, int ch);
int SlowOutputAddress(int base, int ch);
// The per-block word of an input (bases 448-454, moved by 8 while Console Setup A byte 90 is
// set) plus `index`.
int SlowInputBlockAddress(int base, int ch, int index);
// The per-block word of an output: MIX and STEREO from bases 1388 and 1390 (moved by 4 while
// Console Setup A byte 90 is set), MATRIX 220 further on (moved by 20), plus `index`.
int SlowOutputBlockAddress(int base, int ch, int index);

// The Fader area's output bytes (FaderOutputBitAddress, FaderOutputLevelAddress) in the
// form the meter and channel pages use: SLOW_NO_ADDRESS outside 0-75.
int SlowOutputBitAddress(int ch);
int SlowOutputByteAddress(int ch);
