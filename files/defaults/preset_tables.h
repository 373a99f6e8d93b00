#pragma once
// The built-in presets of the console, kept together as data: the change lists that turn the
// default patch, name and scene records into presets 1..9, and the parameter bytes of the
// built-in EQ, dynamics and effect library entries.
#include <array>
#include <cstddef>
#include <cstdint>

#include "files/defaults/default_contents.h"

// Each returns the list of that preset, or nullptr when it has none (preset 0 and numbers of
// 10 or more).
const PresetChangeRow* PatchPresetChanges(unsigned preset);
const PresetChangeRow* NamePresetChanges(unsigned preset);
const PresetChangeRow* ScenePresetChanges(unsigned preset);

// A built-in library entry: its title and the parameter bytes that follow the 21-byte header.
template <size_t ParamBytes>
struct LibraryPreset {
  const char* title;
  std::array<uint8_t, ParamBytes> params;
};

constexpr size_t kInputEqParamBytes = 19;
constexpr size_t kOutputEqParamBytes = 24;
constexpr size_t kDynamicsParamBytes = 8;

extern const std::array<LibraryPreset<kInputEqParamBytes>, 37> kInputEqPresets;
extern const std::array<LibraryPreset<kOutputEqParamBytes>, 3> kOutputEqPresets;
extern const std::array<LibraryPreset<kDynamicsParamBytes>, 34> kInputCompPresets;
extern const std::array<LibraryPreset<kDynamicsParamBytes>, 9> kOutputCompPresets;
extern const std::array<LibraryPreset<kDynamicsParamBytes>, 4> kGatePresets;

// An effect entry: the effect type and its 22 parameter words (stored high byte first).
constexpr size_t kEffectParamWords = 22;
struct EffectPreset {
  const char* title;
  uint8_t type;
  std::array<uint16_t, kEffectParamWords> words;
};
extern const std::array<EffectPreset, 80> kEffectPresets;
