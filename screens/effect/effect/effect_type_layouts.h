#pragma once
// The faces of the 40 effect types as data: per layout the captioned, coloured frames over the
// knob grid, the knob colours, which parameter word each slot shows with which kind, the type
// selector and the extra panels. The rack page applies a record; nothing here draws.
#include <cstdint>
#include <span>

#include "screens/effect/effect/effect_param_kinds.h"

enum class EffectColour : uint8_t { Yellow, Green, Orange, LightBlue, White, Red, Purple, RedOnWhitePair };
struct EffectColourFace {
  uint32_t pointer;   // 0xBBGGRR
  int pair;           // font/colour pair of captions and value texts
};
EffectColourFace EffectColourFaceOf(EffectColour c);

// A frame over `width` grid columns from `column`, on `row` (and the row below when `rows` is 2).
struct EffectFrameDef {
  uint8_t column;
  uint8_t width;
  uint8_t row;
  uint8_t rows;
  const char* caption;   // "" for none
  EffectColour colour;
};
struct EffectColourRange {
  uint8_t first;
  uint8_t last;
  EffectColour colour;
};
struct EffectSlotDef {
  uint8_t slot;
  uint8_t param;
  EffectKind kind;
  const char* label;   // the name the kind gives on the layout's first type
};

enum EffectPanel : uint8_t {
  EFFECT_PANEL_TEMPO = 1,
  EFFECT_PANEL_MULTI_BAND = 2,   // three GR meters and the SOLO band buttons
  EFFECT_PANEL_FREEZE = 4,       // the REC and PLAY buttons
  EFFECT_PANEL_COMP_GR = 8,      // the two GR meters
  EFFECT_PANEL_TONE_M3 = 16,
};

struct EffectTypeLayout {
  const char* member;                         // the layout's name, for reports
  std::span<const EffectFrameDef> frames;
  std::span<const EffectColourRange> colours;   // empty: each frame colours the knobs it covers
  std::span<const EffectSlotDef> slots;
  uint8_t panels;
};

// The layout of a type 0-39; nullptr for any other.
const EffectTypeLayout* EffectLayoutOf(int type);
// The type's selector (types sharing a layout differ in it).
EffectSelector EffectSelectorOf(int type);

// The grid: frame rectangle of a frame (inclusive edges as the page paints them).
struct EffectFrameRect {
  int left, top, right, bottom;
};
EffectFrameRect EffectFrameRectOf(const EffectFrameDef& f);
