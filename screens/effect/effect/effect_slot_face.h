#pragma once
// Putting an effect parameter kind or a type selector onto a slot's controls: what the rack
// page and the effect library's preview share. The caller owns the controls and the binding of
// slot and parameter; these only fill the slot's rule and what its controls show.
#include <array>
#include <span>

#include "screens/effect/effect/effect_param_kinds.h"
#include "screens/effect/effect/effect_param_slot.h"

class CCKnob;
class CCLabel;

struct EffectSlotControls {
  CCKnob& knob;
  CCLabel& name;
  CCLabel& unit;
};
// Fills the slot's value rule and its controls (name, captions, range, start value, unit, the
// filter kinds' white pointer) for `kind` on (type, slot, param), HOLD texts by `hold`; the face
// says what else the kind asks of its page.
EffectKindFace ApplyEffectKind(EffectParamSlot& s, const EffectSlotControls& c, EffectKind kind, int type, int slot, int param,
                               EffectHoldTexts hold = &GetHoldTexts);

// The knob at `raw`, kept to its range, with its value text: that of the knob's value, or with
// `textOfRaw` that of `raw` itself, so a word past the knob's last step reads as what it holds.
void ShowEffectSlotValue(const EffectParamSlot& s, CCKnob& knob, int raw, bool textOfRaw = false);
// The HALO-Z reverb time at `raw` for the room size: text and both captions.
void ShowHaloZRevTimeOn(CCKnob& knob, int type, int roomSize, int raw);

// The slots whose texts follow the sampling rate, by type: HOLD or DECAY (RELEASE).
struct EffectRateTextSlot {
  int type;
  int slot;
  bool hold;
};
std::span<const EffectRateTextSlot> EffectRateTextSlots();
// Such a slot's captions and value text from the table of the current rate, which its rule then
// keeps for the values shown later.
void ShowEffectRateText(EffectParamSlot& s, CCKnob& knob, bool hold, EffectHoldTexts holdTexts = &GetHoldTexts);

// One selector panel's controls and the option list it keeps.
constexpr int EFFECT_SELECTOR_OPTION_SLOTS = kEffectSelectorOptionMax;
using EffectSelectorOptions = std::array<const char*, EFFECT_SELECTOR_OPTION_SLOTS>;
struct EffectSelectorControls {
  CCLabel& caption;
  CCKnob& knob;
  CCLabel& value;
  EffectSelectorOptions& options;
};
// Fills the lists, titles, knob ranges and first options of `selector`; the number of
// selectors it uses (0-2). Showing the panels is the caller's.
int ApplyEffectSelector(EffectSelector selector, const EffectSelectorControls& first, const EffectSelectorControls& second);
