#pragma once
// The unit defaults of each sampling mode (Common Setup byte 48, modes 1-3).
#include <cstdint>

constexpr int SAMPLING_DEFAULT_WORDS = 718;    // Unit: 12 words
constexpr int SAMPLING_DEFAULT_LENGTH = 24;
constexpr int SAMPLING_UNIT_TAIL = 752;        // Unit: 4 bytes
constexpr int SAMPLING_SETUP_FIRST = 666;      // Engine Setup: 4 bytes
constexpr int SAMPLING_SETUP_SECOND = 674;     // Engine Setup: 4 bytes
constexpr int SAMPLING_TAIL_LENGTH = 4;
constexpr int SAMPLING_MODES = 3;

struct SamplingDefaults {
  uint8_t word;
  bool hasTails;
  uint8_t unitTail[SAMPLING_TAIL_LENGTH];
  uint8_t setupFirst[SAMPLING_TAIL_LENGTH];
  uint8_t setupSecond[SAMPLING_TAIL_LENGTH];
};

constexpr SamplingDefaults SamplingDefaultsTable[SAMPLING_MODES] = {
    {0x04, false, {}, {}, {}},
    {0x08, true, {0xA2, 0x00, 0x20, 0x00}, {0xA2, 0x00, 0x20, 0x00}, {0x20, 0x48, 0x00, 0x00}},
    {0x0C, true, {0xA1, 0x00, 0x20, 0x00}, {0xA1, 0x00, 0x20, 0x00}, {0x20, 0x48, 0x00, 0x40}},
};

// The row of a mode, or nullptr for a mode without defaults.
inline const SamplingDefaults* SamplingDefaultsFor(int mode) {
  return mode >= 1 && mode <= SAMPLING_MODES ? &SamplingDefaultsTable[mode - 1] : nullptr;
}
