#pragma once
// The record of one parameter slot of the effect rack page: which parameter word it shows and
// how a raw value becomes the text under its knob. The parameter set-ups fill the value fields;
// the page's type dispatch resets the bindings.
#include <array>
#include <cstddef>

constexpr int EFFECT_SLOT_COUNT = 22;
constexpr int EFFECT_VALUE_TEXT_SIZE = 8;   // a value text: up to 7 characters and a zero
constexpr int EFFECT_SLOT_TEXT_SIZE = 24;

struct EffectParamSlot {
  float ValueOffset = 0;
  float ValueScale = 0;                          // 0: the text table
  const char* const* ValueTexts = nullptr;       // row r: the text of raw value r
  int ValueTextRows = 0;
  int WideValue = 0;                             // 1: the value spans two words
  const char* ValueFormat = "";
  int ValueDecimals = 0;                         // d > 0: printed divided by 10^d
  int SlotParam = -1;                            // parameter word 0-21, -1 none
};

// The value text of `raw` by the slot's rule into `out`; false when the rule leaves the text
// as it was (a text kind without a table). A raw value past the table shows its last row.
bool EffectValueText(const EffectParamSlot& slot, unsigned raw, char* out, size_t size);

// The reverb time text of the HALO-Z types (31 HALL, 32 ROOM, 33 PLATE) for raw value 0-69
// at room size 0-28; raw and size are clamped.
void HaloZRevTimeText(int type, int size, int raw, char* out, size_t size_out);
constexpr int HALOZ_REV_TIME_MAX = 69;
constexpr int HALOZ_ROOM_SIZE_MAX = 28;
