/*
 * Turns an effect parameter's kind into what a control shows: its range and number format, its
 * label, its end captions and its value texts. ResolveEffectKind comes first and settles the row
 * and the label from type, slot and param; EffectKindRowOf then gives that row, and the row's
 * table goes to EffectKindTable for the texts. Short tables are literal, the regular ones are
 * built by rule on first use, and the hold and decay texts come from elsewhere. A table is indexed
 * from 0, so each one listed or built here has one row more than the max of the rows using it.
 */
#include "screens/effect/effect/effect_param_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "sections/dynamics/dynamics_texts.h"

namespace {

using K = EffectKind;
using T = EffectTable;

// Rows: name, max, scale, offset, decimals, format, table, two words, captions, unit; in the
// order of EffectKind.
constexpr EffectKindRow kEffectKindRows[kEffectKindCount] = {
    {"REV TIME", 83, 0, 0, 0, nullptr, T::RevTime, false, "0.3", "99", "sec"},
    {"INI.DELAY", 5000, 0.1f, 0, 0, "%4.1f", T::None, false, "0.0", "500", "msec"},
    {"HI.RATIO", 9, 0.1f, 0.1f, 0, "%2.1f", T::None, false, "0.1", "1.0", ""},
    {"LO.RATIO", 23, 0.1f, 0.1f, 0, "%3.1f", T::None, false, "0.1", "2.4", ""},
    {nullptr, 10, 1, 0, 0, "%d", T::None, false, "0", "10", ""},   // DIFFUSION
    {"DENSITY", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"DELAY", 1000, 0.1f, 0, 0, "%5.1f", T::None, false, "0.0", "100", "msec"},
    {"BALANCE", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"HPF", 104, 0, 0, 0, nullptr, T::Hpf, false, "Thru", "8.0k", "Hz"},
    {"LPF", 101, 0, 0, 0, nullptr, T::Lpf, false, "50", "Thru", "Hz"},
    {"FREQ.", 799, 0.05f, 0.05f, 0, "%4.2f", T::None, false, "0.05", "40", "Hz"},
    {"DEPTH", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"MOD DELAY", 300, 0.1f, 0, 0, "%3.1f", T::None, false, "0.0", "30.0", "msec"},
    {"LEVEL", 61, 0, 0, 0, nullptr, T::LevelOff0, false, "OFF", "0", "dB"},
    {"ATTACK", 120, 1, 0, 0, "%d", T::None, false, "0", "120", "msec"},
    {"HOLD", 215, 0, 0, 0, nullptr, T::Hold, false, nullptr, nullptr, "sec"},
    {nullptr, 159, 0, 0, 0, nullptr, T::Decay, false, nullptr, nullptr, "sec"},   // DECAY
    {"WET", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"ROOM SIZE", 199, 0.1f, 0.1f, 0, "%2.1f", T::None, false, "0.1", "20.0", ""},
    {"LIVENESS", 10, 1, 0, 0, "%d", T::None, false, "0", "10", ""},
    {"ER. NUM.", 33, 1, 1, 0, "%d", T::None, false, "1", "34", ""},
    {"DELAY", 10000, 0.1f, 0, 0, "%4.1f", T::None, false, "0.0", "1000", "msec"},
    {nullptr, 198, 1, -99, 0, "%d", T::None, false, "-99", "+99", "%"},   // LEVEL -99-+99
    {"SPACE MOD", 10, 1, 0, 0, "%d", T::None, false, "0", "10", ""},
    {nullptr, 54600, 0.1f, 0, 0, "%4.1f", T::None, true, "0.0", "5460", "msec"},   // DELAY 0.0-5460
    {nullptr, 14, 0, 0, 0, nullptr, T::Note0to14, false, "\x80\x81", "\x9C\x9D", ""},   // NOTE 0-14
    {"LEVEL", 200, 1, -100, 0, "%d", T::None, false, "-100", "+100", "%"},
    {"DELAY", 27300, 0.1f, 0, 0, "%4.1f", T::None, true, "0.0", "2730", "msec"},
    {"L\x1DR LEVEL", 198, 1, -99, 0, "%d", T::None, false, "-99", "+99", "%"},
    {"R\x1DL LEVEL", 198, 1, -99, 0, "%d", T::None, false, "-99", "+99", "%"},
    {"NOTE", 12, 0, 0, 0, nullptr, T::Note2to14, false, "\x84\x85", "\x9C\x9D", ""},
    {"PM DEPTH", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"AM DEPTH", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"MOD DELAY", 5000, 0.1f, 0, 0, "%3.1f", T::None, false, "0.0", "500", "msec"},
    {"WAVE", 1, 0, 0, 0, nullptr, T::Wave2, false, "Sine", "Tri", ""},
    {"FREQ.", 104, 0, 0, 0, nullptr, T::Hpf, false, "Thru", "8.0k", "Hz"},
    {nullptr, 48, 0.5f, -12, 0, "%2.1f", T::None, false, "-12", "+12", "dB"},   // GAIN
    {nullptr, 76, 0, 0, 0, nullptr, T::EqF, false, "100", "8.0k", "Hz"},   // FREQ. 100-8.0k
    {nullptr, 40, 0, 0, 0, nullptr, T::EqQ, false, "10", "0.10", ""},   // Q
    {"FREQ.", 101, 0, 0, 0, nullptr, T::Lpf, false, "50", "Thru", "Hz"},
    {"OFFSET", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"STAGE", 7, 2, 2, 0, "%d", T::None, false, "2", "16", ""},
    {"DIRECTION", 4, 0, 0, 0, nullptr, T::PanDirection, false, "L\x1C\x1DR", "TrnR", ""},
    {"PITCH", 24, 1, -12, 0, "%d", T::None, false, "-12", "+12", ""},
    {"FINE", 100, 1, -50, 0, "%d", T::None, false, "-50", "+50", "cent"},
    {"MODE", 9, 1, 1, 0, "%d", T::None, false, "1", "10", ""},
    {"PITCH", 48, 1, -24, 0, "%d", T::None, false, "-24", "+24", ""},
    {nullptr, 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},   // MIX BALANCE
    {"NOISE GATE", 20, 1, 0, 0, "%d", T::None, false, "0", "20", ""},
    {"DRIVE", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"MASTER", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"BASS", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"MIDDLE", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"TREBLE", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"CAB", 100, 1, 0, 0, "%d", T::None, false, "0", "100", "%"},
    {"SENSE", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"RESONANCE", 20, 1, 0, 0, "%d", T::None, false, "0", "20", ""},
    {"LEVEL", 100, 1, 0, 0, "%d", T::None, false, "0", "100", ""},
    {"DIRECTION", 1, 0, 0, 0, nullptr, T::UpDown, false, "UP", "DOWN", ""},
    {nullptr, 103, 0, 0, 0, nullptr, T::Crossover, false, "21.2", "8.0k", "Hz"},   // CROSSOVER
    {nullptr, 1080, 0, 0, 0, nullptr, T::BandLevel, false, "-96", "+12", "dB"},   // BAND LEVEL
    {"THRESHOLD", 240, 0.1f, -24, 0, "%.1f", T::None, false, "-24", "0", "dB"},
    {"KNEE", 5, 0, 0, 0, nullptr, T::Knee, false, "HARD", "SOFT", ""},
    {"RATIO", 14, 0, 0, 0, nullptr, T::Ratio, false, " 1:1 ", " 20:1", ""},
    {"START", 262000, 1, 0, 0, "%d", T::None, true, "0", "262k", "sample"},
    {"END", 262000, 1, 0, 0, "%d", T::None, true, "0", "262k", "sample"},
    {"LOOP", 262000, 1, 0, 0, "%d", T::None, true, "0", "262k", "sample"},
    {"REC MODE", 1, 0, 0, 0, nullptr, T::RecMode, false, "MAN", "INP", ""},
    {"PLAY MODE", 2, 0, 0, 0, nullptr, T::PlayMode, false, "MOM", "INP", ""},
    {"LEVEL", 60, 1, -60, 0, "%d", T::None, false, "-60", "0", "%"},
    {"DELAY", 2000, 1, -1000, 0, "%d", T::None, false, "-1s", "+1s", "msec"},
    {"MASK", 1000, 1, 0, 0, "%d", T::None, false, "0", "1000", "msec"},
    {"DELAY", 1000, 0.1f, 0, 0, "%.1f", T::None, false, "0", "100", "msec"},
    {"", 20, 0, 0, 0, nullptr, T::PlusMinus10, false, "-10", "+10", ""},
    {"BYPASS", 1, 0, 0, 0, nullptr, T::OffOn, false, "OFF", "ON", ""},
    {"LEVEL", 61, 0, 0, 0, nullptr, T::Minus6Off, false, "-6.0", "OFF", "dB"},
    {"REV TIME", 69, 1, 0, 0, nullptr, T::None, false, nullptr, nullptr, "sec"},
    {"INI.DLY", 1250, 1, 0, 1, "%3.1f", T::None, false, "0.0", "125", "msec"},
    {"LO.RATIO", 13, 1, 1, 1, "%1.1f", T::None, false, "0.1", "1.4", ""},
    {"LO.FREQ", 58, 0, 0, 0, nullptr, T::LoFreq, false, "22.0", "18k", "Hz"},
    {"ROOMSIZE", 28, 1, 0, 0, "%d", T::None, false, "0", "28", ""},
    {"DECAY", 53, 1, 0, 0, "%d", T::None, false, "0", "53", ""},
    {"HPF", 52, 0, 0, 0, nullptr, T::HpfHaloZ, false, "Thru", "8.0k", "Hz"},
    {"LPF", 26, 0, 0, 0, nullptr, T::LpfHaloZ, false, "1.0k", "Thru", "Hz"},
    {nullptr, 200, 0, 0, 0, nullptr, T::InputDynK7, false, "-180", "0", "dB"},   // INPUT/OUTPUT (DYN)
    {nullptr, 4, 0, 0, 0, nullptr, T::RatioDynK7, false, "2:1", "20:1", ""},   // RATIO (DYN)
    {nullptr, 200, 0, 0, 0, nullptr, T::AttackDynK7, false, ".022", "50.4", "msec"},   // ATTACK (DYN)
    {nullptr, 200, 0, 0, 0, nullptr, T::ReleaseDynK7, false, "10.8", "544", "msec"},   // RELEASE (DYN)
    {nullptr, 1, 0, 0, 0, nullptr, T::OffOn, false, "OFF", "ON", ""},   // SWITCH (DYN)
    {nullptr, 300, 2, -600, 1, "%2.1f", T::None, false, "-60", "0.0", "dB"},   // THRE. (DYN)
    {nullptr, 2, 0, 0, 0, nullptr, T::KneeDyn, false, "SOFT", "HARD", ""},   // KNEE (DYN)
    {nullptr, 3, 0, 0, 0, nullptr, T::LoType, false, "HPF2", "LSH2", ""},   // LO/HI TYPE
    {nullptr, 60, 0, 0, 0, nullptr, T::MidQ, false, "0.50", "16.0", ""},   // MID Q
    {nullptr, 124, 0, 0, 0, nullptr, T::BandF, false, "16.0", "20k", "Hz"},   // BAND F
    {nullptr, 360, 1, -180, 1, "%2.1f", T::None, false, "-18", "+18", "dB"},   // BAND G
    {nullptr, 3, 0, 0, 0, nullptr, T::Dec, false, "Sw70", "Am70", ""},   // REC/REPR DEC
    {nullptr, 1140, 1, -960, 1, "%2.1f", T::None, false, "-96", "+18", "dB"},   // REC/REPR LVL
    {nullptr, 120, 1, -60, 1, "%1.1f", T::None, false, "-6.0", "+6.0", "dB"},   // REC/REPR HI/LO
    {"REC BIAS", 40, 5, -100, 2, "%1.2f", T::None, false, "-1.0", "+1.0", ""},
    {"MAKE UP", 1, 0, 0, 0, nullptr, T::OffOn, false, "OFF", "ON", ""},   // TAPE SETTING, slot 4
    // Variants.
    {nullptr, 40000, 0.1f, 0, 0, "%4.1f", T::None, true, "0.0", "4000", "msec"},   // DELAY on types 21-24
    {"WAVE", 2, 0, 0, 0, nullptr, T::Wave3, false, "Sine", "Sq", ""},
    {nullptr, 300, 2, -200, 1, "%2.1f", T::None, false, "-20", "40.0", "dB"},   // INPUT/OUTPUT (DYN-K5)
    {nullptr, 120, 0, 0, 0, nullptr, T::RatioDynK5, false, "1.00", "\x10\x11", ""},
    {nullptr, 283, 0, 0, 0, nullptr, T::AttackDynK5, false, "0.01", "80.0", "msec"},
    {nullptr, 300, 0, 0, 0, nullptr, T::ReleaseDynK5, false, "6.2", "999", "msec"},
    {nullptr, 3, 0, 0, 0, nullptr, T::HiType, false, "LPF2", "HSH2", ""},   // LO/HI TYPE on slot 18
    {"TP SPEED", 1, 15, 15, 0, "%d", T::None, false, "15", "30", "ips"},
    {"TP KIND", 1, 0, 0, 0, nullptr, T::TpKind, false, "Old", "New", ""},
};

// ---- Name rules ----------------------------------------------------------------------------

bool EffectTypeIn(int type, int first, int last) { return type >= first && type <= last; }
// EffectDynNameOf uses this test when neither of its flags is set, to choose between a numbered
// and a plain name.
bool EffectTwoChannelDyn(int type) { return type == 34 || type == 36; }

// A name chosen by slot: rows {slot, name}; nullptr when the slot is not listed.
struct EffectSlotName {
  int slot;
  const char* name;
};
// The array's size is deduced, so lists of different lengths share one search. The first match
// wins, so a slot must be listed once in a list.
template <size_t N>
const char* EffectNameBySlot(const EffectSlotName (&rows)[N], int slot) {
  for (const EffectSlotName& r : rows)
    if (r.slot == slot) return r.name;
  return nullptr;
}

// Rows: slot, name.
constexpr EffectSlotName kMidQNames[] = {{3, "MID1 Q"}, {6, "MID2 Q"}, {12, "MID3 Q"}, {15, "MID4 Q"}};
constexpr EffectSlotName kBandFNames[] = {{1, "LO   F"}, {4, "MID1 F"}, {7, "MID2 F"}, {13, "MID3 F"}, {16, "MID4 F"}, {19, "HI   F"}};
// Slots 10 and 11 break the band pattern: they carry INPUT and OUTPUT, though they belong to the
// same kind as the gains around them.
constexpr EffectSlotName kBandGNames[] = {{2, "LO   G"}, {5, "MID1 G"}, {8, "MID2 G"}, {10, "INPUT"},
                                          {11, "OUTPUT"}, {14, "MID3 G"}, {17, "MID4 G"}, {20, "HI   G"}};
constexpr EffectSlotName kRecReprDecNames[] = {{0, "REC DEC"}, {2, "REPR DEC"}};
constexpr EffectSlotName kRecReprLvlNames[] = {{1, "REC LVL"}, {3, "REPR LVL"}};
constexpr EffectSlotName kRecReprHiLoNames[] = {{12, "REC HI"}, {14, "REPR HI"}, {15, "REPR LO"}};
constexpr EffectSlotName kCrossoverNames[] = {{10, "LOW-MID"}, {11, "MID-HIGH"}};

// The DYN models' names: rows {slot, name of the first channel on types 34/36 (the two-channel
// models), plain name}; the second channel's slots have one name.
struct EffectDynName {
  int slot;
  const char* numbered;
  const char* plain;
};
// The flags narrow which type gets the numbered name: 36 alone, 34 alone, or both when neither
// flag is set. If both flags were set, numberedOn36Only would win. Example: slot 2 of
// kRatioDynNames gives "RATIO 1" on type 34 and "RATIO" on type 35.
template <size_t N>
const char* EffectDynNameOf(const EffectDynName (&rows)[N], int type, int slot, bool numberedOn36Only = false,
                            bool numberedOn34Only = false) {
  const bool numbered = numberedOn36Only ? type == 36 : numberedOn34Only ? type == 34 : EffectTwoChannelDyn(type);
  for (const EffectDynName& r : rows)
    if (r.slot == slot) return numbered ? r.numbered : r.plain;
  // An unlisted slot has no name, and the null travels out through EffectKindName into the face.
  return nullptr;
}
// OUTPUT is listed at slot 1 and again at slot 5, because the slot is numbered on type 34 in the
// first case and on type 36 in the second. From slot 12 on both columns agree, so the flags no
// longer matter there.
constexpr EffectDynName kInOutDynNames[] = {{0, "INPUT 1", "INPUT"}, {1, "OUTPUT 1", "OUTPUT"}, {5, "OUTPUT 1", "OUTPUT"},
                                            {12, "INPUT 2", "INPUT 2"}, {13, "OUTPUT 2", "OUTPUT 2"}, {17, "OUTPUT 2", "OUTPUT 2"}};
constexpr EffectDynName kRatioDynNames[] = {{2, "RATIO 1", "RATIO"}, {4, "RATIO 1", "RATIO"}, {14, "RATIO 2", "RATIO 2"}, {16, "RATIO 2", "RATIO 2"}};
constexpr EffectDynName kAttackDynNames[] = {{2, "ATTACK 1", "ATTACK"}, {3, "ATTACK 1", "ATTACK"}, {14, "ATTACK 2", "ATTACK 2"}, {15, "ATTACK 2", "ATTACK 2"}};
constexpr EffectDynName kReleaseDynNames[] = {{3, "RELEASE1", "RELEASE"}, {4, "RELEASE1", "RELEASE"}, {15, "RELEASE2", "RELEASE2"}, {16, "RELEASE2", "RELEASE2"}};
// Slot 18 differs by more than a number: it reads SIDEHPF2 on type 34 and ST LINK on the other
// types, so the flag passed for this list changes the meaning of the label.
constexpr EffectDynName kSwitchDynNames[] = {{5, "MAKE UP1", "MAKE UP"}, {6, "SIDEHPF1", "SIDE HPF"}, {17, "MAKE UP2", "MAKE UP2"}, {18, "SIDEHPF2", "ST LINK"}};
constexpr EffectDynName kThreDynNames[] = {{0, "THRE. 1", "THRE."}, {12, "THRE. 2", "THRE. 2"}};
constexpr EffectDynName kKneeDynNames[] = {{1, "KNEE 1", "KNEE"}, {13, "KNEE 2", "KNEE 2"}};

// MIX BALANCE by type 14-24.
constexpr const char* kMixBalanceNames[] = {"CHO:REV", "CHO-REV", "FLG:REV", "FLG-REV", "SYM:REV", "SYM-REV",
                                            "PAN-REV", "ER.:DELAY", "ER.-DELAY", "REV:DELAY", "REV-DELAY"};

// Declared ahead because EffectKindName needs the variant to find the name of a kind whose row
// holds it.
EffectKind EffectKindVariant(EffectKind kind, int type, int slot);

// Labels that depend on type, slot or param are chosen here; the rest come from the kind's row.
// Null means there is no name for this combination, so a caller must check before using it as
// text. The returned pointers refer to string literals and need no freeing.
const char* EffectKindName(EffectKind kind, int type, int slot, int param) {
  const bool delayEr = EffectTypeIn(type, 21, 24);
  switch (kind) {
    case K::Diffusion: return EffectTypeIn(type, 31, 33) ? "DIFF." : "DIFFUSION";
    case K::Decay: return type == 29 ? "RELEASE" : "DECAY";
    case K::Level99:
      // The level is a feedback level on types 16, 17, 21 to 24, 27 and 28, and a plain level
      // elsewhere.
      return type == 16 || type == 17 || delayEr || type == 27 || type == 28 ? "FB.LEVEL" : "LEVEL";
    case K::Delay5460:
      if (!delayEr) return "DELAY";
      // On types 21 to 24 the same kind occurs three times in a rack, so param tells them apart: 0
      // is left, 4 is right and 8 is feedback. Another param gives null.
      return param == 0 ? "DELAY L" : param == 4 ? "DELAY R" : param == 8 ? "FB.DELAY" : nullptr;
    case K::Note14:
      if (!delayEr) return "NOTE";
      // The note parameters sit two places after their delays, at 2, 6 and 10, and are told apart
      // in the same way.
      return param == 2 ? "NOTE L" : param == 6 ? "NOTE R" : param == 10 ? "NOTE FB." : nullptr;
    case K::Gain: return type == 25 ? "EQ G" : "GAIN";
    case K::Freq100to8k: return type == 25 ? "EQ F" : "FREQ.";
    case K::Q: return type == 25 ? "EQ Q" : "Q";
    // The range test also guards the array, which has one name for each type from 14 to 24. Type
    // 21 reads index 7, "ER.:DELAY".
    case K::MixBalance: return EffectTypeIn(type, 14, 24) ? kMixBalanceNames[type - 14] : nullptr;
    case K::Crossover: return EffectNameBySlot(kCrossoverNames, slot);
    case K::BandLevel: return param == 0 ? "LOW" : param == 1 ? "MID" : param == 2 ? "HIGH" : nullptr;
    case K::InOutDyn: {
      // Slot 5 numbers its name on DYN-K5 only, slots 0 and 1 on DYN-K7 only.
      if (slot == 5) return EffectDynNameOf(kInOutDynNames, type, slot, true);
      return EffectDynNameOf(kInOutDynNames, type, slot, false, slot == 0 || slot == 1);
    }
    case K::RatioDyn: return EffectDynNameOf(kRatioDynNames, type, slot);
    case K::AttackDyn: return EffectDynNameOf(kAttackDynNames, type, slot);
    case K::ReleaseDyn: return EffectDynNameOf(kReleaseDynNames, type, slot);
    // Numbered on type 34 alone, so type 36 shows MAKE UP at slot 5 where type 34 shows MAKE UP1.
    case K::SwitchDyn: return EffectDynNameOf(kSwitchDynNames, type, slot, false, true);
    case K::ThreDyn: return EffectDynNameOf(kThreDynNames, type, slot, true);
    case K::KneeDyn: return EffectDynNameOf(kKneeDynNames, type, slot, true);
    case K::LoHiType: return slot == 0 ? "LO  TYPE" : slot == 18 ? "HI  TYPE" : nullptr;
    case K::MidQ: return EffectNameBySlot(kMidQNames, slot);
    case K::BandF: return EffectNameBySlot(kBandFNames, slot);
    case K::BandG: return EffectNameBySlot(kBandGNames, slot);
    case K::RecReprDec: return EffectNameBySlot(kRecReprDecNames, slot);
    case K::RecReprLvl: return EffectNameBySlot(kRecReprLvlNames, slot);
    case K::RecReprHiLo: return EffectNameBySlot(kRecReprHiLoNames, slot);
    // Its three slots each have a row of their own; on any other slot the label keeps its text.
    case K::TapeSetting: return slot == 4 || slot == 16 || slot == 17 ? EffectKindRowOf(EffectKindVariant(kind, type, slot)).name : nullptr;
    // The variant is resolved first, so a kind that changes its row also takes that row's name. A
    // row without a name gives null.
    default: return EffectKindRowOf(EffectKindVariant(kind, type, slot)).name;
  }
}

// The variant row a kind takes on (type, slot).
EffectKind EffectKindVariant(EffectKind kind, int type, int slot) {
  // Types 36 and 37 share the K5 ranges and tables, while the numbered names apply to 36 but not
  // to 37. The two tests must therefore stay separate.
  const bool k5 = type == 36 || type == 37;
  switch (kind) {
    case K::Delay5460: return EffectTypeIn(type, 21, 24) ? K::Delay4000 : kind;
    // These three types offer a third wave, so max and table change together. Changing one without
    // the other would let a value run past its texts.
    case K::Wave: return type == 10 || type == 11 || type == 20 ? K::Wave3 : kind;
    case K::InOutDyn: return k5 ? K::InOutDynK5 : kind;
    case K::RatioDyn: return k5 ? K::RatioDynK5 : kind;
    case K::AttackDyn: return k5 ? K::AttackDynK5 : kind;
    case K::ReleaseDyn: return k5 ? K::ReleaseDynK5 : kind;
    case K::LoHiType: return slot == 18 ? K::HiType : kind;
    // One kind covers three different settings: slot 16 becomes the speed, slot 17 becomes the
    // kind, and other slots keep the kind's own row.
    case K::TapeSetting: return slot == 16 ? K::TapeSpeed : slot == 17 ? K::TapeKind : kind;
    default: return kind;
  }
}

// ---- Text tables ---------------------------------------------------------------------------

// A table's texts, kept with the row pointers the slots read.
struct EffectBuiltTable {
  // Owns the characters that rows points into. Adding, removing or changing a text after
  // construction could leave those pointers dangling.
  std::vector<std::string> texts;
  std::vector<const char*> rows;
  EffectBuiltTable() = default;
  // The pointers are taken after the vector has been moved into the member, so they refer to the
  // strings' final places. Moving the whole table keeps them valid because a vector move hands
  // over its buffer; a copied table would still point into the strings of its source.
  explicit EffectBuiltTable(std::vector<std::string> t) : texts(std::move(t)) {
    rows.reserve(texts.size());
    for (const std::string& s : texts) rows.push_back(s.c_str());
  }
  // A view borrows the pointers, so it must not outlive the table. An empty table gives a count of
  // 0.
  EffectTextTable View() const { return {rows.data(), static_cast<int>(rows.size())}; }
};

// Integers only, so the texts never depend on the locale.
std::string EffectPadLeft(const std::string& s, size_t width) {
  // A text already at or over the width comes back whole; nothing is cut. BuildInputDynK7Texts
  // relies on this and shortens the text itself.
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
// v / 10^decimals with that many decimals and a '-' for negative values.
std::string EffectFixed(long v, int decimals) {
  long div = 1;
  for (int i = 0; i < decimals; ++i) div *= 10;
  // The sign is taken off before dividing and put back at the end, so values between -1 and 0 keep
  // it: -5 with one decimal gives 0 and 5, then "-0.5".
  const long a = v < 0 ? -v : v;
  std::string s = std::to_string(a / div);
  if (decimals > 0) {
    std::string frac = std::to_string(a % div);
    // The remainder loses its leading zeros in to_string, so they are filled in again: 105 with
    // two decimals leaves 5, which becomes "05" and gives "1.05".
    s += "." + std::string(static_cast<size_t>(decimals) - frac.size(), '0') + frac;
  }
  return v < 0 ? "-" + s : s;
}

// The R40 series per decade, in hundredths.
constexpr int kEffectR40[40] = {100, 106, 112, 118, 125, 132, 140, 150, 160, 170, 180, 190, 200, 212,
                                224, 236, 250, 265, 280, 300, 315, 335, 355, 375, 400, 425, 450, 475,
                                500, 530, 560, 600, 630, 670, 710, 750, 800, 850, 900, 950};
// The styles differ only below 100 Hz. Step 13 (21.2 Hz) reads "  21 " in A, " 21.2" in B and
// "21.2 " in C, five characters each.
enum class R40Style { A, B, C };
// Step n of the series counted from 10 Hz (n = 40 is 100 Hz).
std::string R40Text(int n, R40Style style) {
  const int m = kEffectR40[n % 40];
  const int decade = n / 40;   // 0: 10 Hz, 1: 100 Hz, 2: 1 kHz, 3: 10 kHz
  if (decade == 0) {
    // Adding 5 before the division rounds to whole Hz: 265 stands for 26.5 Hz and gives 270 / 10 =
    // 27.
    if (style == R40Style::A) return EffectPadLeft(std::to_string((m + 5) / 10), 4) + " ";
    const std::string t = EffectFixed(m, 1);   // tenths of Hz
    return style == R40Style::B ? " " + t : t + " ";
  }
  if (decade == 1) return " " + std::to_string(m) + " ";
  // The entry is in hundredths of a kHz here, so 212 gives "2.12k"; one decade up the same digits
  // are tenths, and 160 gives "16.0k".
  if (decade == 2) return EffectFixed(m, 2) + "k";
  return EffectFixed(m, 1) + "k";
}
// Finds a step from its decade and its entry in kEffectR40: decade 2 with 800 is 2 * 40 + 36 =
// 116, or 8 kHz. The entry must match exactly.
int R40Step(int decade, int m) {
  for (int i = 0; i < 40; ++i)
    if (kEffectR40[i] == m) return 40 * decade + i;
  // An entry outside the series falls back to step 0, which is 10 Hz, so a mistyped bound would
  // lengthen or empty a table without any error.
  return 0;
}
// Both ends are included, so the result has to - from + 1 texts, or none when from is above to.
std::vector<std::string> R40Range(int from, int to, R40Style style) {
  std::vector<std::string> out;
  for (int n = from; n <= to; ++n) out.push_back(R40Text(n, style));
  return out;
}

// The step widens as the time grows: 0.1 s up to 5.0, 0.5 up to 9.5, 1 up to 20, 5 up to 95, then
// 99 alone. That makes 48 + 9 + 11 + 15 + 1 = 84 rows, matching max 83.
std::vector<std::string> BuildRevTimeTexts() {
  std::vector<std::string> out;
  // Both forms are four characters wide with the units digit in the same column: 3 gives " 0.3"
  // and 100 gives "10  ".
  auto add = [&](int tenths) { out.push_back(tenths < 100 ? " " + EffectFixed(tenths, 1) : std::to_string(tenths / 10) + "  "); };
  for (int t = 3; t <= 50; ++t) add(t);
  for (int t = 55; t <= 95; t += 5) add(t);
  for (int t = 100; t <= 200; t += 10) add(t);
  for (int t = 250; t <= 950; t += 50) add(t);
  add(990);
  return out;
}

// Positive values get an explicit plus sign, while zero has no sign. With width 5, 5 gives " +0.5"
// and -960 gives "-96.0".
std::string SignedTenths(int v, size_t width) {
  if (v == 0) return EffectPadLeft("0.0", width);
  return EffectPadLeft((v > 0 ? "+" : "") + EffectFixed(v, 1), width);
}

// The infinity sign between two blanks.
constexpr const char* kEffectInfinityRow = " \x10\x11 ";

// Ratios are listed in hundredths with steps that widen as they rise. The lists give 61 + 10 + 10
// + 6 + 10 + 10 + 6 + 7 = 120 values, and the infinity row makes 121, matching max 120. Adding or
// dropping a step shifts every later row.
std::vector<std::string> BuildRatioDynK5Texts() {
  std::vector<int> hundredths;
  for (int v = 100; v <= 400; v += 5) hundredths.push_back(v);
  for (int v = 410; v <= 500; v += 10) hundredths.push_back(v);
  for (int v = 520; v <= 700; v += 20) hundredths.push_back(v);
  for (int v = 750; v <= 1000; v += 50) hundredths.push_back(v);
  for (int v = 1100; v <= 2000; v += 100) hundredths.push_back(v);
  for (int v = 2200; v <= 4000; v += 200) hundredths.push_back(v);
  for (int v = 4500; v <= 7000; v += 500) hundredths.push_back(v);
  for (int v : {8000, 9000, 10000, 15000, 20000, 30000, 50000}) hundredths.push_back(v);
  std::vector<std::string> out;
  // Decimals shrink as the ratio grows: 105 gives "1.05", 1100 gives "11.0" and 15000 gives "150".
  for (int h : hundredths) out.push_back(h < 1000 ? EffectFixed(h, 2) : h < 10000 ? EffectFixed(h / 10, 1) : std::to_string(h / 100));
  out.emplace_back(kEffectInfinityRow);
  return out;
}

// Row v is 60 * log10(v / 200) dB, so row 100 reads "-18.06" and row 200 reads "  0.00".
std::vector<std::string> BuildInputDynK7Texts() {
  // Row 0 is written by hand because the logarithm of 0 has no finite value.
  std::vector<std::string> out{"-180.0"};
  for (int v = 1; v <= 200; ++v) {
    const long h = std::lround(60.0 * std::log10(v / 200.0) * 100.0);
    // Two decimals in six characters; a third integer digit pushes the last decimal out.
    out.push_back(EffectPadLeft(EffectFixed(h, 2), 6).substr(0, 6));
  }
  return out;
}

// Q doubles every 12 rows, starting from 0.50: row 12 is 1.00, row 24 is 2.00 and row 60 is 16.00.
std::vector<std::string> BuildMidQTexts() {
  std::vector<std::string> out;
  for (int v = 0; v <= 60; ++v) out.push_back(EffectPadLeft(EffectFixed(std::lround(50.0 * std::pow(2.0, v / 12.0)), 2), 5));
  return out;
}

// The irregular time tables: the listed rows stand as given; the rows between two listed ones
// follow a geometric curve between them, right-aligned in the table's width with its decimals
// (kFillWidth: as many as fit beside the integer digits), so the table rises monotonically and
// every listed row stays exact.
struct EffectAnchor {
  // Anchors must be in rising row order and start at row 0, since the table is sized by the last
  // one and rows before the first would stay empty.
  int row;
  const char* text;
};
constexpr int kFillWidth = -1;
// Needs at least one anchor, and values above zero, because the curve divides by the lower value.
// Listed texts are copied as they are, so they must already have the table's width.
std::vector<std::string> BuildAnchoredTexts(const std::vector<EffectAnchor>& anchors, size_t width, int decimals) {
  std::vector<std::string> out(static_cast<size_t>(anchors.back().row + 1));
  for (size_t a = 0; a + 1 < anchors.size(); ++a) {
    const EffectAnchor& lo = anchors[a];
    const EffectAnchor& hi = anchors[a + 1];
    out[static_cast<size_t>(lo.row)] = lo.text;
    const double x0 = std::atof(lo.text);
    const double x1 = std::atof(hi.text);
    // Neighbouring anchors such as rows 0 and 1 leave nothing to fill, and the loop body is
    // skipped.
    for (int r = lo.row + 1; r < hi.row; ++r) {
      // Equal steps in row multiply the value by an equal factor. In kAttackK7Rows, row 26 lies
      // halfway between row 2 (0.024) and row 50 (1.597), so it is the root of their product,
      // about 0.196.
      const double x = x0 * std::pow(x1 / x0, double(r - lo.row) / double(hi.row - lo.row));
      const int intDigits = x < 10 ? 1 : x < 100 ? 2 : 3;
      // One character is kept for the decimal point. At width 5 this leaves three decimals below
      // 10, two below 100 and one from 100 on.
      const int d = decimals == kFillWidth ? std::max(0, static_cast<int>(width) - intDigits - 1) : decimals;
      long div = 1;
      for (int i = 0; i < d; ++i) div *= 10;
      out[static_cast<size_t>(r)] = EffectPadLeft(EffectFixed(std::lround(x * static_cast<double>(div)), d), width);
    }
  }
  // The loop writes just the lower anchor of each pair, so the last one has to be stored
  // separately.
  out.back() = anchors.back().text;
  return out;
}

// The time tables' listed rows: row, text.
const std::vector<EffectAnchor> kAttackK7Rows = {{0, "0.022"}, {1, "0.023"}, {2, "0.024"}, {50, "1.597"}, {100, "8.927"},
                                                 {150, "24.56"}, {199, "49.77"}, {200, "50.40"}};
const std::vector<EffectAnchor> kAttackK5Rows = {{0, "0.010"}, {1, "0.011"}, {2, "0.012"}, {71, "0.140"}, {142, "1.171"},
                                                 {213, "9.826"}, {282, "77.64"}, {283, "80.00"}};
// The leading blanks belong to the texts and keep the column aligned; atof skips them when it
// reads the value.
const std::vector<EffectAnchor> kReleaseK7Rows = {{0, " 10.88"}, {1, " 10.90"}, {2, " 10.94"}, {50, " 44.22"}, {100, "144.22"},
                                                  {150, "310.88"}, {199, "538.90"}, {200, "544.22"}};
const std::vector<EffectAnchor> kReleaseK5Rows = {{0, "  6.2"}, {1, "  6.3"}, {2, "  6.4"}, {75, " 22.2"}, {150, " 79.0"},
                                                  {225, "280.9"}, {299, "982.2"}, {300, "999.0"}};

// The HALO-Z frequency series as its texts.
constexpr const char* kHaloZSeries[59] = {
    "22.0", "25.0", "28.0", "32.0", "36.0", "40.0", "45.0", "50.0", "56.0", "63.0", "70.0", "80.0", "90.0",
    "100", "110", "125", "140", "160", "180", "200", "225", "250", "280", "315", "355", "400", "450", "500",
    "560", "630", "700", "800", "900", "1.00k", "1.10k", "1.20k", "1.40k", "1.60k", "1.80k", "2.00k", "2.20k",
    "2.50k", "2.80k", "3.20k", "3.60k", "4.00k", "4.50k", "5.00k", "5.60k", "6.30k", "7.00k", "8.00k", "9.00k",
    "10.0k", "11.0k", "12.0k", "14.0k", "16.0k", "18.0k"};
// These indexes into kHaloZSeries mark where the text width changes and where the filter tables
// begin or end: entry 13 is "100", 33 is "1.00k" and 51 is "8.00k". They must move with any entry
// inserted before them.
constexpr int kHaloZFirstHundred = 13;
constexpr int kHaloZFirstKilo = 33;
constexpr int kHaloZEightKilo = 51;

// Makes the texts of one table in row order. Each result must keep the length that the max in
// kEffectKindRows expects, since nothing here checks it.
std::vector<std::string> BuildTexts(EffectTable t) {
  std::vector<std::string> out;
  switch (t) {
    case T::RevTime: return BuildRevTimeTexts();
    case T::Hpf:
      out = R40Range(R40Step(0, 212), R40Step(2, 800), R40Style::A);
      // Thru goes in front, so every frequency moves up by one row: row 0 is Thru, row 1 is 21 Hz
      // and row 104 is 8.00k.
      out.insert(out.begin(), " Thru");
      return out;
    case T::Lpf:
      out = R40Range(R40Step(0, 500), R40Step(3, 160), R40Style::A);
      out.emplace_back(" Thru");
      return out;
    case T::Crossover: return R40Range(R40Step(0, 212), R40Step(2, 800), R40Style::B);
    case T::EqF: return R40Range(R40Step(1, 100), R40Step(2, 800), R40Style::A);
    case T::BandF: return R40Range(R40Step(0, 160), R40Step(3, 200), R40Style::C);
    case T::LevelOff0:
      // OFF takes row 0, so level v sits at row v + 61: -60 at row 1 and 0 at row 61.
      out.emplace_back("OFF");
      for (int v = -60; v <= -1; ++v) out.push_back(EffectPadLeft(std::to_string(v), 3));
      out.emplace_back(" 0 ");
      return out;
    case T::BandLevel:
      // Row 0 is -96.0, so a level in tenths sits at row v + 960, with 0.0 at row 960 and +12.0 at
      // row 1080.
      for (int v = -960; v <= 120; ++v) out.push_back(SignedTenths(v, 5));
      return out;
    case T::PlusMinus10:
      for (int v = -10; v <= 10; ++v) out.push_back(EffectPadLeft(v == 0 ? "0" : (v > 0 ? "+" : "") + std::to_string(v), 3));
      return out;
    case T::Minus6Off:
      for (int v = -60; v <= 0; ++v) out.push_back(EffectFixed(v, 1));
      // OFF comes last here, at row 61, the reverse of LevelOff0.
      out.emplace_back("OFF");
      return out;
    case T::MidQ: return BuildMidQTexts();
    case T::InputDynK7: return BuildInputDynK7Texts();
    case T::RatioDynK5: return BuildRatioDynK5Texts();
    case T::Note0to14:
    case T::Note2to14:
      // A note is a pair of neighbouring character codes, 0x80 + 2n and 0x81 + 2n. Note 0 is
      // \x80\x81 and note 14 is \x9C\x9D, the same pairs the row captions use. The shorter table
      // starts at note 2, so its row 0 is \x84\x85.
      for (int n = t == T::Note0to14 ? 0 : 2; n <= 14; ++n)
        out.push_back({static_cast<char>(0x80 + 2 * n), static_cast<char>(0x81 + 2 * n)});
      return out;
    case T::LoFreq:
      // Blanks bring the three text lengths to five characters: "22.0 ", " 100 " and "1.00k".
      for (int i = 0; i < 59; ++i)
        out.push_back(i < kHaloZFirstHundred ? std::string(kHaloZSeries[i]) + " "
                      : i < kHaloZFirstKilo  ? " " + std::string(kHaloZSeries[i]) + " "
                                             : std::string(kHaloZSeries[i]));
      return out;
    case T::HpfHaloZ:
      out.emplace_back("Thru");
      // The + 1 includes the 8.00k entry, because the end of the range is exclusive. Thru plus 52
      // frequencies makes 53 rows.
      out.insert(out.end(), kHaloZSeries, kHaloZSeries + kHaloZEightKilo + 1);
      return out;
    case T::LpfHaloZ:
      out.assign(kHaloZSeries + kHaloZFirstKilo, kHaloZSeries + 59);
      out.emplace_back("Thru");
      return out;
    case T::AttackDynK7: return BuildAnchoredTexts(kAttackK7Rows, 5, kFillWidth);
    case T::AttackDynK5: return BuildAnchoredTexts(kAttackK5Rows, 5, kFillWidth);
    case T::ReleaseDynK7: return BuildAnchoredTexts(kReleaseK7Rows, 6, 2);
    case T::ReleaseDynK5: return BuildAnchoredTexts(kReleaseK5Rows, 5, 1);
    // Tables not built by a rule stay empty. EffectKindTable answers for the literal, hold and
    // decay tables before it looks at the built ones.
    default: return out;
  }
}

// The short tables, in full.
struct EffectLiteralTable {
  EffectTable table;
  std::vector<const char*> rows;
};
// A static local keeps the row vectors alive, so the pointers EffectKindTable returns stay valid
// after the call.
const std::vector<EffectLiteralTable>& EffectLiteralTables() {
  static const std::vector<EffectLiteralTable> tables = {
      {T::Wave2, {"Sine", "Tri "}},
      {T::Wave3, {" Sine ", " Tri  ", "Square"}},
      {T::PanDirection, {" L\x1C\x1DR ", " L-\x1DR ", " L\x1C-R ", "Turn L", "Turn R"}},
      {T::UpDown, {" UP ", "DOWN"}},
      {T::EqQ, {"10.0 ", " 9.0 ", " 8.0 ", " 7.0 ", " 6.3 ", " 5.6 ", " 5.0 ", " 4.5 ", " 4.0 ", " 3.5 ", " 3.2 ",
                " 2.8 ", " 2.5 ", " 2.2 ", " 2.0 ", " 1.8 ", " 1.6 ", " 1.4 ", " 1.2 ", " 1.1 ", " 1.0 ", " 0.90",
                " 0.80", " 0.70", " 0.63", " 0.56", " 0.50", " 0.45", " 0.40", " 0.35", " 0.32", " 0.28", " 0.25",
                " 0.22", " 0.20", " 0.18", " 0.16", " 0.14", " 0.12", " 0.11", " 0.10"}},
      {T::Knee, {"HARD", "SOFT 1", "SOFT 2", "SOFT 3", "SOFT 4", "SOFT 5"}},
      {T::Ratio, {" 1:1 ", "1.1:1", "1.3:1", "1.5:1", "1.7:1", " 2:1 ", "2.5:1", " 3:1 ", "3.5:1", " 4:1 ", " 5:1 ",
                  " 6:1 ", " 8:1 ", " 10:1", " 20:1"}},
      {T::RecMode, {"MANUAL", "INPUT "}},
      {T::PlayMode, {"MOMENT", "CONT. ", "INPUT "}},
      {T::OffOn, {"OFF", "ON"}},
      {T::RatioDynK7, {"2:1", "4:1", "8:1", "12:1", "20:1"}},
      {T::KneeDyn, {"SOFT", "MEDIUM", "HARD"}},
      {T::LoType, {"HPF-2", "HPF-1", "LSH-1", "LSH-2"}},
      {T::HiType, {"LPF-2", "LPF-1", "HSH-1", "HSH-2"}},
      {T::Dec, {"Swss70", "Swss78", "Swss85", "Amer70"}},
      {T::TpKind, {"Old", "New"}},
  };
  return tables;
}

// Every table built by a rule, once.
const std::array<EffectBuiltTable, static_cast<size_t>(T::Count)>& EffectBuiltTables() {
  static const auto tables = [] {
    std::array<EffectBuiltTable, static_cast<size_t>(T::Count)> all;
    // The array is indexed by the enum's value, so every table gets an entry, an empty one where
    // no rule exists.
    for (size_t t = 0; t < all.size(); ++t) all[t] = EffectBuiltTable(BuildTexts(static_cast<EffectTable>(t)));
    return all;
  }();
  return tables;
}

// Selector rows: title, option count, options.
constexpr EffectSelectorList kReverbTypeList = {"REVERB TYPE", 9, {"Small Hall   ", "Large Hall   ", "Vocal Plate  ", "Perc. Plate  ",
                                                                    "Spring       ", "Echo Room    ", "Strings      ", "Snare        ", "Reverb Flange"}};
// The count must match the number of options listed. Options in a list are padded with blanks to
// the same width, here ten characters.
constexpr EffectSelectorList kErType6List = {"ER. TYPE", 6, {"Small Hall", "Large Hall", "Random    ", "Reverse   ", "Plate     ", "Spring    "}};
constexpr EffectSelectorList kErType2List = {"ER. TYPE", 2, {"Type-A", "Type-B"}};
constexpr EffectSelectorList kDistortionList = {"DISTORTION TYPE", 5, {"DST1  ", "DST2  ", "OVD1  ", "OVD2  ", "CRUNCH"}};
constexpr EffectSelectorList kAmpTypeList = {"AMP TYPE", 9, {"STK-M1", "STK-M2", "THRASH", "MIDBST", "CMB-PG", "CMB-VR", "CMB-DX", "CMB-TW", "MINI  "}};
constexpr EffectSelectorList kFilterTypeList = {"FILTER TYPE", 3, {"LPF", "HPF", "BPF"}};

}  // namespace

// Returns a borrowed view and copies no text. For T::Hold the view points into what hold()
// returned, so that storage must outlive the view; hold is not called for other tables.
EffectTextTable EffectKindTable(EffectTable table, EffectHoldTexts hold) {
  if (table == T::Hold) return {hold().data(), HOLD_TEXTS};
  if (table == T::Decay) return {GetReleaseTexts().data(), RELEASE_TEXTS};
  // Literal tables must be searched before the built ones, which hold an empty entry for each of
  // them.
  for (const EffectLiteralTable& t : EffectLiteralTables())
    if (t.table == table) return {t.rows.data(), static_cast<int>(t.rows.size())};
  const size_t i = static_cast<size_t>(table);
  // A value beyond the enum gives an empty view instead of reading past the array.
  return i < static_cast<size_t>(T::Count) ? EffectBuiltTables()[i].View() : EffectTextTable{};
}

// For rows with a format, the end captions agree with (value * scale + offset) / 10^decimals. REC
// BIAS runs from -100 / 100 = -1.0 to (40 * 5 - 100) / 100 = +1.0.
const EffectKindRow& EffectKindRowOf(EffectKind kind) {
  // A kind beyond the table is clamped to the last row, so the reference is valid even for a bad
  // value.
  return kEffectKindRows[std::min(static_cast<size_t>(kind), static_cast<size_t>(kEffectKindCount - 1))];
}

// Uses the row's own captions when both are set, and otherwise takes them from the first and last
// texts of the hold or decay table. On false, low and high are left untouched. The pointers may
// lead into the table's texts, so they last as long as those do.
bool EffectKindCaptions(const EffectKindRow& row, EffectTextTable table, const char*& low, const char*& high) {
  if (row.low && row.high) {
    low = row.low;
    high = row.high;
    return true;
  }
  const bool hold = row.table == T::Hold;
  // Rows with neither captions nor one of these two tables, such as the second REV TIME, end here,
  // as does an empty table.
  if ((!hold && row.table != T::Decay) || table.count <= 0) return false;
  const char* first = table.rows[0];
  const char* last = table.rows[table.count - 1];
  // Skips leading characters of the text, one for hold and two for decay. The bound by strlen
  // stops a shorter text at its terminator, giving an empty caption.
  low = first + std::min(std::strlen(first), size_t{hold ? 1u : 2u});
  high = hold ? last + std::min(std::strlen(last), size_t{1}) : last;
  return true;
}

// Gathers what depends on type, slot and param into one face. Its name can be null, and its row is
// a variant to be looked up with EffectKindRowOf.
EffectKindFace ResolveEffectKind(EffectKind kind, int type, int slot, int param) {
  EffectKindFace face{};
  face.row = EffectKindVariant(kind, type, slot);
  face.name = EffectKindName(kind, type, slot, param);
  // The flags test the kind as passed, not face.row. Slots 16 and 17 of TapeSetting have a
  // different row by now and would lose their start of 1 if the row were tested.
  face.start = kind == K::TapeSetting ? 1 : 0;
  face.whitePointer = kind == K::Hpf || kind == K::Lpf || kind == K::HpfHaloZ || kind == K::LpfHaloZ;
  face.balanceHeading = kind == K::Wet;
  face.haloZRevTime = kind == K::RevTimeHaloZ;
  return face;
}

// Gives the unnumbered name for attack and release on type 36: slot 2 reads "ATTACK" where
// EffectKindName returns "ATTACK 1". Null means there is no special preview name, which covers
// every other type and kind.
const char* EffectKindPreviewName(EffectKind kind, int type, int slot) {
  if (type != 36) return nullptr;
  // Generic because the name lists are arrays whose types carry their lengths.
  const auto plain = [slot](const auto& rows) -> const char* {
    for (const EffectDynName& r : rows)
      if (r.slot == slot) return r.plain;
    return nullptr;
  };
  if (kind == K::AttackDyn) return plain(kAttackDynNames);
  if (kind == K::ReleaseDyn) return plain(kReleaseDynNames);
  return nullptr;
}

// The lists are constants of this program, so the pointer stays valid and must not be freed. A
// selector without a list gives null.
const EffectSelectorList* EffectSelectorFirst(EffectSelector s) {
  switch (s) {
    case EffectSelector::ReverbType: return &kReverbTypeList;
    case EffectSelector::ErType6: return &kErType6List;
    case EffectSelector::ErType2: return &kErType2List;
    case EffectSelector::DistortionAmp: return &kDistortionList;
    case EffectSelector::FilterType: return &kFilterTypeList;
    default: return nullptr;
  }
}
// Only DistortionAmp has two lists: the distortion types come from EffectSelectorFirst and the amp
// types from here.
const EffectSelectorList* EffectSelectorSecond(EffectSelector s) {
  return s == EffectSelector::DistortionAmp ? &kAmpTypeList : nullptr;
}
