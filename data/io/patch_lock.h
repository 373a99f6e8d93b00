#pragma once
// Patch and dither writes under the console's parameter lock (Common Setup word 118). A
// refused write shows console message 59 once, sends nothing and returns 1.
#include <cstdint>

constexpr int PARAMETER_LOCK_WORD = 118;       // Common Setup, big-endian
constexpr int LOCK_ON = 0x8000;
constexpr int LOCK_INPUT_PATCH = 0x0008;
constexpr int LOCK_OUTPUT_PATCH = 0x0010;
constexpr int LOCK_DITHER = 0x0004;
constexpr int LOCK_WORD_CLOCK = 0x0002;
constexpr int LOCK_SYSTEM = 0x0001;   // the operation and cascade modes
constexpr int PARAMETER_LOCKED_MESSAGE = 59;   // "SOME PARAMETERS ARE LOCKED!"

// 1 when the selected engine is served by the offline simulation (then nothing is locked).
int IsSelectedEngineSimulated();
// The lock word as it applies now: 0 while the simulation serves the selected engine or the
// lock is off.
int ActiveLockWord();

int IsPortSourceLocked(int sourceId, int lockWord);
// Both show message 59 when they refuse.
int IsPatchLocked(int address, int newValue);
int IsUnitParamLocked(int address);

int SetPatchWordChecked(int address, int value);
// Every word of the run is tested; `data` holds big-endian words.
int SetPatchStrChecked(int address, const uint8_t* data, int length);
int SetUnitByteChecked(int address, int value);
int SetUnitBitChecked(int address, int bit, int value);

// Shows message 59 in the view's message pane.
void ShowParameterLockedMessage();
