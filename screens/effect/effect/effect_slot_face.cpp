/*
 * Puts a resolved parameter kind or a type selector onto the controls its caller passes in.
 * ApplyEffectKind first stores the value rule in the slot, then sets name, captions, range, start
 * value and unit; ShowEffectSlotValue later draws values by that stored rule. The HALO-Z time
 * bypasses the rule, since its text and captions also depend on the room size.
 */
#include "screens/effect/effect/effect_slot_face.h"

#include <algorithm>
#include <iterator>

#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "sections/dynamics/dynamics_texts.h"

namespace {

constexpr ui::COLORREF kSlotFaceWhitePointer = 0xFFFFFF;
constexpr int kSlotFaceValuePairWhite = 9;

// Rows: type, slot, HOLD (else DECAY).
constexpr EffectRateTextSlot kEffectRateTextSlots[] = {
    {0, 17, true}, {0, 18, false}, {26, 5, false}, {27, 5, false}, {28, 6, false}, {29, 6, false}, {29, 17, false},
};

}  // namespace

EffectKindFace ApplyEffectKind(EffectParamSlot& s, const EffectSlotControls& c, EffectKind kind, int type, int slot, int param,
                               EffectHoldTexts hold) {
  const EffectKindFace face = ResolveEffectKind(kind, type, slot, param);
  const EffectKindRow& row = EffectKindRowOf(face.row);
  // The rate-dependent time texts follow the program-wide choice at each call.
  const EffectTextTable table = EffectKindTable(row.table, hold);
  if (face.haloZRevTime) {
    // The HALO-Z reverb time writes its text and captions whenever it is shown.
    s.ValueScale = 1;
    s.ValueOffset = 0;
    s.ValueDecimals = 0;
    s.ValueTexts = nullptr;
    s.ValueTextRows = 0;
    s.WideValue = 0;
  } else if (row.scale == 0.0f) {
    // Offset, decimals and format keep what an earlier kind left; EffectValueText does not read
    // them while the scale is 0.
    s.ValueScale = 0;
    s.ValueTexts = table.rows;
    s.ValueTextRows = table.count;
    s.WideValue = 0;
  } else {
    s.ValueScale = row.scale;
    s.ValueOffset = row.offset;
    s.ValueDecimals = row.decimals;
    if (row.format) s.ValueFormat = row.format;
    s.WideValue = row.wide ? 1 : 0;
  }

  if (face.name) c.name.SetText(face.name);
  const char* low = nullptr;
  const char* high = nullptr;
  if (EffectKindCaptions(row, table, low, high)) c.knob.SetCaptions(low, high);
  c.knob.SetMax(row.max, false);
  c.knob.SetValue(face.start);
  c.unit.SetText(row.unit);
  if (face.whitePointer) c.knob.SetColourMode(kSlotFaceWhitePointer)->SetNameFont(kSlotFaceValuePairWhite);
  return face;
}

void ShowEffectSlotValue(const EffectParamSlot& s, CCKnob& knob, int raw, bool textOfRaw) {
  // The inner max keeps the upper bound from falling below the lower, which std::clamp forbids.
  // With a knob maximum of 10, raw 12 sets the knob to 10, while textOfRaw still asks for the text
  // of 12.
  const int shown = std::clamp(raw, 0, std::max(knob.GetMax(), 0));
  knob.SetValue(shown);
  char text[EFFECT_SLOT_TEXT_SIZE] = {};
  if (EffectValueText(s, static_cast<unsigned>(textOfRaw ? std::max(raw, 0) : shown), text, sizeof text)) knob.SetName(text);
}

void ShowHaloZRevTimeOn(CCKnob& knob, int type, int roomSize, int raw) {
  const int shown = std::clamp(raw, 0, HALOZ_REV_TIME_MAX);
  knob.SetValue(shown);
  char text[EFFECT_SLOT_TEXT_SIZE] = {};
  HaloZRevTimeText(type, roomSize, shown, text, sizeof text);
  knob.SetName(text);
  char low[EFFECT_SLOT_TEXT_SIZE] = {};
  char high[EFFECT_SLOT_TEXT_SIZE] = {};
  HaloZRevTimeText(type, roomSize, 0, low, sizeof low);
  HaloZRevTimeText(type, roomSize, HALOZ_REV_TIME_MAX, high, sizeof high);
  // Maximum times run from 10.30 to 46.92 over the types and sizes, so the cut drops the second
  // decimal: 46.92 becomes 46.9.
  high[4] = '\0';   // the maximum caption is the first four characters
  knob.SetCaptions(low, high);
}

std::span<const EffectRateTextSlot> EffectRateTextSlots() { return kEffectRateTextSlots; }

void ShowEffectRateText(EffectParamSlot& s, CCKnob& knob, bool hold, EffectHoldTexts holdTexts) {
  const EffectTextTable table = EffectKindTable(hold ? EffectTable::Hold : EffectTable::Decay, holdTexts);
  s.ValueTexts = table.rows;
  s.ValueTextRows = table.count;
  // The slot already holds the empty table here, so with scale 0 EffectValueText returns false and
  // later texts stay as they were.
  if (!table.rows || table.count <= 0) return;
  // HOLD's captions drop the first character of both end rows, DECAY's the first two of row 0.
  const char* first = table.rows[0];
  const char* last = table.rows[table.count - 1];
  knob.SetCaptions(first + (hold ? 1 : 2), hold ? last + 1 : last);
  // The knob may stand past this table's last row, so its value is clamped before the lookup.
  knob.SetName(table.rows[std::clamp(knob.GetValue(), 0, table.count - 1)]);
}

int ApplyEffectSelector(EffectSelector selector, const EffectSelectorControls& first, const EffectSelectorControls& second) {
  const EffectSelectorList* lists[2] = {EffectSelectorFirst(selector), EffectSelectorSecond(selector)};
  if (!lists[0]) return 0;
  const EffectSelectorControls* controls[2] = {&first, &second};
  for (size_t i = 0; i < 2; ++i) {
    const EffectSelectorControls& c = *controls[i];
    // Cleared before the null test below, so a panel without a list keeps no options from an
    // earlier selector.
    c.options.fill(nullptr);
    const EffectSelectorList* list = lists[i];
    if (!list) continue;
    for (int o = 0; o < list->count && o < EFFECT_SELECTOR_OPTION_SLOTS; ++o) c.options[static_cast<size_t>(o)] = list->options[o];
    c.caption.SetText(list->title);
    // Positions count from 0, so nine options give a maximum of 8.
    c.knob.SetMax(list->count - 1, true);
    c.knob.SetValue(0);
    c.knob.Show(true);
    c.value.SetText(list->options[0]);
  }
  return lists[1] ? 2 : 1;
}
