// The built-in EFFECT library presets 2-80: their words follow each type's layout and parameter
// kinds (gains at 0 dB, filters open, feedback moderate, a slow LFO and a short modulation
// delay, other values in the middle of their range, full WET; the halls keep their reverb type
// and times).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>

#include "data/accessors/effect_tempo.h"
#include "files/defaults/preset_tables.h"
#include "screens/effect/effect/effect_param_kinds.h"
#include "screens/effect/effect/effect_type_layouts.h"

// A named namespace: the folder's tests are compiled together.
namespace effect_preset_test {

using Words = std::array<uint16_t, kEffectParamWords>;

constexpr int kFeedbackPercent = 30;
// Modulation starts where a user would: a slow LFO and a short modulation delay.
constexpr double kLfoHz = 0.8;
constexpr double kModDelayMs = 5.0;
constexpr int kReverbType = 0;
constexpr int kReverbTypeWord = 0;
// The words a hall keeps of its own: the reverb type and the kinds that set its times.
constexpr EffectKind kHallOwnKinds[] = {EffectKind::RevTime, EffectKind::IniDelay, EffectKind::HiRatio, EffectKind::Density};

struct SlotKind {
  EffectKindRow row;
  EffectTextTable table;
  bool feedback;
};

SlotKind KindOf(int type, const EffectSlotDef& slot) {
  const EffectKindFace face = ResolveEffectKind(slot.kind, type, slot.slot, slot.param);
  const EffectKindRow& row = EffectKindRowOf(face.row);
  // A slot under a frame captioned FEEDBACK (or FB.) feeds its signal back.
  bool feedback = false;
  const EffectTypeLayout& layout = *EffectLayoutOf(type);
  const int column = (slot.slot + 2) % 12, gridRow = (slot.slot + 2) / 12;
  for (const EffectFrameDef& f : layout.frames) {
    const bool inRow = gridRow >= f.row && gridRow < f.row + f.rows;
    const bool inColumns = column >= f.column && column < f.column + f.width;
    if (inRow && inColumns && (std::strstr(f.caption, "FEEDBACK") || std::strstr(f.caption, "FB."))) feedback = true;
  }
  return {row, EffectKindTable(row.table), feedback};
}

bool Is(const char* text, const char* wanted) { return text && std::strcmp(text, wanted) == 0; }
bool Gain(const EffectKindRow& row) { return Is(row.unit, "dB"); }

// The raw value of a signed kind or a gain whose text reads 0, or -1: kinds that start from
// 0 at their bottom have no centre to stand on.
int ZeroOf(const SlotKind& k) {
  if (k.row.scale != 0) {
    if (k.row.offset >= 0) return -1;
    const long z = std::lround(-k.row.offset / k.row.scale);
    const bool exact = std::abs(static_cast<double>(z) * k.row.scale + k.row.offset) < 1e-4;
    return exact && z <= k.row.max ? static_cast<int>(z) : -1;
  }
  if (!Gain(k.row)) return -1;
  for (int v = 0; v < k.table.count && v <= k.row.max; ++v) {
    char* end = nullptr;
    const char* text = k.table.rows[v] ? k.table.rows[v] : "";
    const double x = std::strtod(text, &end);
    if (end != text && x == 0 && *end == '\0') return v;
  }
  return -1;
}

// The raw value whose text reads `value` on a kind of linear scale.
int RawOf(const EffectKindRow& row, double value) { return static_cast<int>(std::lround((value - row.offset) / row.scale)); }

int StartOf(const SlotKind& k, EffectKind kind) {
  const int zero = ZeroOf(k);
  if (kind == EffectKind::Wet) return k.row.max;
  if (kind == EffectKind::Freq40) return RawOf(k.row, kLfoHz);
  if (kind == EffectKind::ModDelay30 || kind == EffectKind::ModDelay500) return RawOf(k.row, kModDelayMs);
  if (Is(k.row.low, "Thru")) return 0;            // a high-pass open
  if (Is(k.row.high, "Thru")) return k.row.max;   // a low-pass open
  if (zero >= 0 && k.feedback && Is(k.row.unit, "%")) return zero + (k.row.max - zero) * kFeedbackPercent / 100;
  if (zero >= 0 && Is(k.row.unit, "%")) return k.row.max;   // a level of the effect's own signal, whole
  if (zero >= 0) return zero;                               // 0 dB, no shift, the centre
  return k.row.max / 2;
}

void Put(Words& words, int param, const EffectKindRow& row, int value) {
  if (row.wide && param + 1 < static_cast<int>(words.size())) {
    words[static_cast<size_t>(param)] = static_cast<uint16_t>(value >> EFFECT_JOIN_SHIFT);
    words[static_cast<size_t>(param + 1)] = static_cast<uint16_t>(value & EFFECT_JOIN_MASK);
  } else {
    words[static_cast<size_t>(param)] = static_cast<uint16_t>(value);
  }
}

int Get(const Words& words, int param, const EffectKindRow& row) {
  if (row.wide && param + 1 < static_cast<int>(words.size()))
    return words[static_cast<size_t>(param)] << EFFECT_JOIN_SHIFT | (words[static_cast<size_t>(param + 1)] & EFFECT_JOIN_MASK);
  return words[static_cast<size_t>(param)];
}

bool HallOwn(EffectKind kind) {
  for (EffectKind k : kHallOwnKinds)
    if (k == kind) return true;
  return false;
}

// What preset `p` should hold: the type's start values, a hall's own reverb words over them.
Words Derived(const EffectPreset& p) {
  Words words{};
  for (const EffectSlotDef& slot : EffectLayoutOf(p.type)->slots) {
    const SlotKind k = KindOf(p.type, slot);
    const bool own = p.type == kReverbType && HallOwn(slot.kind);
    Put(words, slot.param, k.row, own ? Get(p.words, slot.param, k.row) : StartOf(k, slot.kind));
  }
  if (p.type == kReverbType) words[kReverbTypeWord] = p.words[kReverbTypeWord];
  return words;
}

std::string Row(const EffectPreset& p, const Words& w) {
  std::string text = "    {\"" + std::string(p.title) + "\", " + std::to_string(p.type) + ", {";
  for (size_t i = 0; i < w.size(); ++i) text += (i ? ", " : "") + std::to_string(w[i]);
  return text + "}},";
}

TEST(EffectPresets, TheWordsFollowEachTypesLayoutAndKinds) {
  std::string rows;
  for (size_t i = 1; i < kEffectPresets.size(); ++i) {
    const EffectPreset& p = kEffectPresets[i];
    ASSERT_NE(EffectLayoutOf(p.type), nullptr) << p.title;
    const Words wanted = Derived(p);
    if (p.words != wanted) rows += Row(p, wanted) + "\n";
  }
  EXPECT_EQ(rows, "") << "the rows as they should stand";
}

TEST(EffectPresets, EveryWordIsInRangeAndNoGainStandsAtItsBottom) {
  for (size_t i = 1; i < kEffectPresets.size(); ++i) {
    const EffectPreset& p = kEffectPresets[i];
    for (const EffectSlotDef& slot : EffectLayoutOf(p.type)->slots) {
      const SlotKind k = KindOf(p.type, slot);
      const int value = Get(p.words, slot.param, k.row);
      EXPECT_LE(value, k.row.max) << p.title << " slot " << int{slot.slot};
      const bool off = k.row.scale == 0 && k.table.count > 0 && Is(k.table.rows[std::min(value, k.table.count - 1)], "OFF");
      if (Gain(k.row)) {
        EXPECT_TRUE(value > 0 && !off) << p.title << ": " << slot.label << " at its bottom";
      }
    }
  }
}

}  // namespace effect_preset_test
