#pragma once
// The channel select popup's modes as data: what each mode's tabs show, their captions, the
// title, where a mode's current value lies and which tab opens for it.
#include <array>
#include <cstdint>

#include "data/maps/scene_addresses.h"

// The popup's modes; 10-12 and 19-21 are no modes.
enum SelectPopupMode : uint32_t {
  SELECT_INPUT_CHANNEL = 0,
  SELECT_OUTPUT_CHANNEL = 1,
  SELECT_GEQ_PATCH = 2,
  SELECT_GEQ = 3,
  SELECT_EFFECT_INPUT = 4,
  SELECT_EFFECT_RETURN = 5,
  SELECT_KEY_IN_1 = 6,   // KEY IN n is mode 5 + n
  SELECT_KEY_IN_4 = 9,
  SELECT_MATRIX = 13,
  SELECT_TALKBACK_OUT = 14,
  SELECT_OSCILLATOR_OUT = 15,
  SELECT_TWO_BY_TWO_INPUT = 16,
  SELECT_ENGINE_INPUT = 17,
  SELECT_SUB_IN = 18,
  SELECT_MODE_COUNT = 19,
};

enum SelectTabKind : int {
  TAB_NONE = 0,
  TAB_INPUTS_LOW = 1,    // channels 0-47 and ST IN 1-4
  TAB_INPUTS_HIGH = 2,   // channels 48-95 and ST IN 5-8
  TAB_MIX = 5,
  TAB_MATRIX = 6,
  TAB_GEQ = 8,
  TAB_PORT_LIST = 9,
};

constexpr int SELECT_TAB_MAX = 6;
constexpr uint32_t SELECT_VALUE_NONE = 0xFFFF;

struct SelectModeRow {
  bool used;
  const char* title;
  std::array<int, SELECT_TAB_MAX> kinds;
  // Tab captions in the plain numbering and with Common Setup byte 45 set.
  std::array<const char*, SELECT_TAB_MAX> captions;
  std::array<const char*, SELECT_TAB_MAX> pairedCaptions;
};

// One row per mode 0-18.
extern const std::array<SelectModeRow, SELECT_MODE_COUNT> SelectTabTable;

bool IsSelectPopupMode(uint32_t mode);
bool IsKeyInMode(uint32_t mode);
// The Scene word that holds the source of a KEY IN mode.
constexpr int KeyInSourceWord(uint32_t mode) { return SC_KEY_IN_SOURCES + 2 * static_cast<int>(mode - SELECT_KEY_IN_1); }
bool IsPortListMode(uint32_t mode);
// Modes with an OFF button.
bool HasOffButton(uint32_t mode);

// The tab that opens for a current value: the one whose range holds it, also where no button
// stands for the value (a direct out feeding an effect input); the first for an input channel
// past the stereo inputs.
int TabForValue(uint32_t mode, uint32_t value);

// The value a tab's channels are shown and picked against: a channel c of the tab stands for
// base + stride x c (stride 2 where the values are Patch word addresses).
struct SelectTabBase {
  int base;
  int stride;
};
SelectTabBase TabBase(uint32_t mode, int tab);
