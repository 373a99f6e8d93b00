#pragma once
// The catalogue of effect parameter kinds: how one parameter word is presented on a knob slot
// (name, unit, knob range, end captions and the rule that turns a raw value into its text), the
// text tables the kinds point to, and the type selectors' option lists. Plain data without UI:
// the rack page applies it to its slots, the effect library window reads the same rows.
#include <array>
#include <cstdint>

#include "sections/dynamics/dynamics_texts.h"

// The kinds the type layouts name. The variants after kEffectKindLayoutEnd are rows the name
// and range rules choose (by type or slot); layouts never name them.
enum class EffectKind : uint8_t {
  RevTime, IniDelay, HiRatio, LoRatio24, Diffusion, Density, Delay100, Balance, Hpf, Lpf,
  Freq40, Depth, ModDelay30, LevelOff0, Attack, Hold, Decay, Wet, RoomSize, Liveness,
  ErNum, Delay1000, Level99, SpaceMod, Delay5460, Note14, Level100, Delay2730, LrLevel, RlLevel,
  Note2to14, PmDepth, AmDepth, ModDelay500, Wave, FreqThru8k, Gain, Freq100to8k, Q, Freq50Thru,
  Offset, Stage, DirectionPan, Pitch12, Fine, Mode, Pitch24, MixBalance, NoiseGate, Drive,
  Master, Bass, Middle, Treble, Cab, Sense, Resonance, Level0to100, DirectionUpDown, Crossover,
  BandLevel, Threshold, Knee, Ratio, Start, End, Loop, RecMode, PlayMode, Level60to0,
  DelaySeconds, Mask, Delay0to100, Unnamed10, Bypass, Level6Off, RevTimeHaloZ, IniDly, LoRatio14, LoFreq,
  RoomSizeHaloZ, DecayHaloZ, HpfHaloZ, LpfHaloZ, InOutDyn, RatioDyn, AttackDyn, ReleaseDyn, SwitchDyn, ThreDyn,
  KneeDyn, LoHiType, MidQ, BandF, BandG, RecReprDec, RecReprLvl, RecReprHiLo, RecBias, TapeSetting,
  // Variants chosen by the rules.
  Delay4000, Wave3, InOutDynK5, RatioDynK5, AttackDynK5, ReleaseDynK5, HiType, TapeSpeed, TapeKind,
  Count
};
constexpr int kEffectKindLayoutEnd = static_cast<int>(EffectKind::Delay4000);
constexpr int kEffectKindCount = static_cast<int>(EffectKind::Count);

// The text tables; row v is the text of raw value v.
enum class EffectTable : uint8_t {
  None, RevTime, Hpf, Lpf, Crossover, EqF, BandF, LevelOff0, BandLevel, PlusMinus10,
  Minus6Off, MidQ, InputDynK7, RatioDynK5, Note0to14, Note2to14, LoFreq, HpfHaloZ, LpfHaloZ, Wave2,
  Wave3, PanDirection, UpDown, EqQ, Knee, Ratio, RecMode, PlayMode, OffOn, RatioDynK7,
  KneeDyn, LoType, HiType, Dec, TpKind, AttackDynK7, AttackDynK5, ReleaseDynK7, ReleaseDynK5, Hold,
  Decay,
  Count
};

struct EffectTextTable {
  const char* const* rows = nullptr;
  int count = 0;
};
// Which rule picks the rate-dependent HOLD texts: the dynamics texts' lookup unless a page has
// its own.
using EffectHoldTexts = const std::array<const char*, HOLD_TEXTS>& (*)();
// The table's rows; built on first use. Hold and Decay follow the sampling-rate choice at each
// call, Hold by `hold`.
EffectTextTable EffectKindTable(EffectTable table, EffectHoldTexts hold = &GetHoldTexts);

// One row of the kinds table.
struct EffectKindRow {
  const char* name;     // nullptr: by the kind's name rule
  int max;              // the knob's last position; raw values run 0..max
  float scale;          // 0: the text table
  float offset;
  int decimals;         // > 0: printed divided by 10^decimals
  const char* format;   // nullptr: the kind writes no format
  EffectTable table;
  bool wide;            // the value spans two parameter words
  const char* low;      // end captions; nullptr: taken from the table (HOLD, DECAY) or set by a rule
  const char* high;
  const char* unit;
};
const EffectKindRow& EffectKindRowOf(EffectKind kind);
// The knob's end captions of a row, minimum side first; HOLD and DECAY take theirs from `table`
// (the variant in use): rows 0 and last without their first character, or row 0 without two
// and the last row whole. False when a rule writes them (the HALO-Z reverb time).
bool EffectKindCaptions(const EffectKindRow& row, EffectTextTable table, const char*& low, const char*& high);

// A kind as it applies to (type, slot, parameter): the variant row, the name and the extras.
struct EffectKindFace {
  EffectKind row;          // the row that applies (a variant of the kind or the kind)
  const char* name;        // nullptr: the name label keeps its text
  int start;               // the knob's first position
  bool whitePointer;       // the filter kinds draw their pointer white whatever the frame
  bool balanceHeading;     // WET shows the page's "BALANCE" heading
  bool haloZRevTime;       // text and captions come from the HALO-Z reverb time rule
};
EffectKindFace ResolveEffectKind(EffectKind kind, int type, int slot, int param);
// The name a kind gives in the effect library's preview where it differs from the rack's: there
// the DYN-K5's first channel has its attack and release without a number. nullptr: the same.
const char* EffectKindPreviewName(EffectKind kind, int type, int slot);

// The type selectors and their option lists (up to 9 options, the rest nullptr).
enum class EffectSelector : uint8_t { None, ReverbType, ErType6, ErType2, DistortionAmp, FilterType };
constexpr int kEffectSelectorOptionMax = 9;
struct EffectSelectorList {
  const char* title;
  int count;
  const char* options[kEffectSelectorOptionMax];
};
// The selector's first list, and for DistortionAmp the second (AMP TYPE); nullptr for none.
const EffectSelectorList* EffectSelectorFirst(EffectSelector s);
const EffectSelectorList* EffectSelectorSecond(EffectSelector s);
