/*
 * Arrow-key focus moves for four screens are kept here as constant tables, built at compile time
 * and handed out as read-only spans. The talkback and ST OUT DIGITAL tables give one row per
 * control, with a target id for each direction. The oscillator table has the same shape but holds
 * four targets per direction, one per mode, because the controls reached differ with the mode. The
 * 2TR IN table instead uses rules over kinds of control and sets of pairs, so one rule serves
 * several pairs. The lookup is left to the caller, and a target of 0 stands for no move.
 */
#include "screens/monitor/monitor/monitor_tab_focus_tables.h"

#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_tab_ids.h"

namespace {

// Cuts an id to the 16 bits a row stores; the cast is explicit, so an id above 65535 would lose
// its upper bits without a diagnostic.
constexpr uint16_t Tb(ui::UINT id) { return static_cast<uint16_t>(id); }
// Counts from 1, as the button captions do: TbMix(15) is TB_MIX_FIRST + 14.
constexpr uint16_t TbMix(int n) { return static_cast<uint16_t>(TB_MIX_FIRST + n - 1); }
// Also counts from 1: TbMatrix(23) is TB_MATRIX_FIRST + 22, the target of Up from kTbClear.
constexpr uint16_t TbMatrix(int m) { return static_cast<uint16_t>(TB_MATRIX_FIRST + m - 1); }

// The offsets rely on consecutive ids. From TB_LEVEL_HIGH the order is high 1, low 1, high 2, low
// 2, so the two channels alternate by pairs; from TB_SOURCE come three ids in a row. Renumbering
// those ids without changing these sums would send the focus to the wrong control.
constexpr uint16_t kTb48V1 = Tb(TB_48V), kTb48V2 = kTb48V1 + 1, kTbGlyph1 = Tb(TB_GLYPH), kTbGlyph2 = kTbGlyph1 + 1,
                   kTbHigh1 = Tb(TB_LEVEL_HIGH), kTbLow1 = kTbHigh1 + 1, kTbHigh2 = kTbHigh1 + 2, kTbLow2 = kTbHigh1 + 3,
                   kTbOn = Tb(TB_ON), kTbOutOn = Tb(TB_OUT_ON), kTbC1 = Tb(TB_SOURCE), kTbC2 = kTbC1 + 1,
                   kTbC12 = kTbC1 + 2, kTbSel = Tb(TB_OUT_SEL), kTbStereo = Tb(TB_STEREO), kTbMonB = Tb(TB_MONITOR_B),
                   kTbClear = Tb(TB_CLEAR_ALL);

// Up, Down, Right, Left.
constexpr TabFocusRow kTalkbackRows[] = {
    {kTb48V1, {0, kTbHigh1, kTbGlyph1, 0}},
    {kTbGlyph1, {0, kTbHigh1, kTbOn, kTb48V1}},
    {kTbHigh1, {kTb48V1, kTbLow1, kTbOn, 0}},
    {kTbLow1, {kTbHigh1, kTb48V2, kTbOn, 0}},
    {kTb48V2, {kTbLow1, kTbHigh2, kTbGlyph2, 0}},
    {kTbGlyph2, {kTbLow1, kTbHigh2, kTbOutOn, kTb48V2}},
    {kTbHigh2, {kTb48V2, kTbLow2, kTbC1, 0}},
    {kTbLow2, {kTbHigh2, 0, kTbC2, 0}},
    {kTbOn, {0, kTbSel, TbMix(1), kTbGlyph1}},
    {kTbSel, {kTbOn, kTbOutOn, kTbStereo, kTbGlyph2}},
    {kTbOutOn, {kTbSel, kTbC1, kTbStereo, kTbGlyph2}},
    {kTbC1, {kTbOutOn, kTbC2, kTbMonB, kTbHigh2}},
    {kTbC2, {kTbC1, kTbC12, kTbMonB, kTbLow2}},
    {kTbC12, {kTbC2, 0, kTbClear, kTbLow2}},
    {kTbStereo, {0, kTbMonB, TbMix(15), kTbSel}},
    {kTbMonB, {kTbStereo, kTbClear, TbMix(23), kTbC1}},
    {kTbClear, {TbMatrix(23), 0, 0, kTbC12}},
};

// ST OUT DIGITAL: the dither switches, then the word-length buttons of A and of B (index
// 0-8 in rows of four: 0-3, 4-7, 8).
constexpr TabFocusRow kStOutRows[] = {
    {1792, {1802, 0, 1793, 0}},    {1793, {1811, 0, 0, 1792}},
    {1794, {0, 1798, 1795, 0}},    {1795, {0, 1799, 1796, 1794}},    {1796, {0, 1800, 1797, 1795}},
    {1797, {0, 1801, 1803, 1796}}, {1798, {1794, 1802, 1799, 0}},    {1799, {1795, 1792, 1800, 1798}},
    {1800, {1796, 1792, 1801, 1799}}, {1801, {1797, 1792, 1807, 1800}}, {1802, {1798, 1792, 1811, 0}},
    {1803, {0, 1807, 1804, 1797}}, {1804, {0, 1808, 1805, 1803}},    {1805, {0, 1809, 1806, 1804}},
    {1806, {0, 1810, 0, 1805}},    {1807, {1803, 1811, 1808, 1801}}, {1808, {1804, 1793, 1809, 1807}},
    {1809, {1805, 1793, 1810, 1808}}, {1810, {1806, 1793, 0, 1809}}, {1811, {1807, 1793, 0, 1802}},
};

// OSCILLATOR. A target for every mode, or one per mode (0, 1, 2, 3).
constexpr OscModeTargets All(ui::UINT id) { return {Tb(id), Tb(id), Tb(id), Tb(id)}; }
// The position is the mode number. By(OSC_FREQ_L, OSC_HPF, OSC_HPF, OSC_FREQ_L) leads to
// OSC_FREQ_L in modes 0 and 3 and to OSC_HPF in modes 1 and 2.
constexpr OscModeTargets By(ui::UINT m0, ui::UINT m1, ui::UINT m2, ui::UINT m3) { return {Tb(m0), Tb(m1), Tb(m2), Tb(m3)}; }
// No target in any mode, used at the edges of the screen, such as Up and Left from OSC_ON.
constexpr OscModeTargets kOscStay = {0, 0, 0, 0};
// Takes n from 1 up; n = 0 would wrap and give the id just before the first MIX button.
constexpr ui::UINT OscMix(int n) { return OSC_MIX_FIRST + static_cast<ui::UINT>(n - 1); }
// Written as the map reads: Up, Down, Left, Right.
constexpr OscFocusRow Osc(ui::UINT from, OscModeTargets up, OscModeTargets down, OscModeTargets left, OscModeTargets right) {
  // Left and right change places here: the arguments come as up, down, left, right, but the row
  // stores up, down, right, left like the other tables. Filling a row directly in argument order
  // would mirror the horizontal moves.
  return {Tb(from), {up, down, right, left}};
}

// Moves need not be reversible: Down from OSC_WIDTH goes to OSC_LPF_ON, but Up from there goes to
// OSC_LPF. The grid buttons occur only as targets and have no rows of their own; their way out to
// the left is in kOscLeftRows.
constexpr OscFocusRow kOscRows[] = {
    Osc(OSC_ON, kOscStay, All(OSC_LEVEL_L), kOscStay, All(OSC_SINE_1CH)),
    Osc(OSC_SINE_1CH, kOscStay, By(OSC_FREQ_L, OSC_HPF, OSC_HPF, OSC_FREQ_L), All(OSC_ON), All(OSC_SINE_2CH)),
    Osc(OSC_SINE_2CH, kOscStay, By(OSC_FREQ_L, OSC_LPF, OSC_LPF, OSC_FREQ_L), All(OSC_SINE_1CH), All(OSC_PINK_NOISE)),
    Osc(OSC_PINK_NOISE, kOscStay, By(OSC_MIX_FIRST, OSC_MIX_FIRST, OSC_WIDTH, OSC_FREQ_R), All(OSC_SINE_2CH),
        All(OSC_BURST_NOISE)),
    Osc(OSC_BURST_NOISE, kOscStay, By(OSC_MIX_FIRST, OSC_MIX_FIRST, OSC_INTERVAL, OSC_LEVEL_R), All(OSC_PINK_NOISE),
        All(OSC_MIX_FIRST)),
    Osc(OSC_LEVEL_L, All(OSC_ON), All(OSC_OUT_SEL), kOscStay, By(OSC_FREQ_L, OSC_HPF, OSC_HPF, OSC_FREQ_L)),
    Osc(OSC_FREQ_L, All(OSC_SINE_1CH), All(OSC_PRESET_L), All(OSC_LEVEL_L), By(OscMix(5), OSC_LPF, OSC_LPF, OSC_FREQ_R)),
    Osc(OSC_FREQ_R, All(OSC_PINK_NOISE), All(OSC_PRESET_R), All(OSC_FREQ_L), By(OscMix(5), OscMix(5), OscMix(5), OSC_LEVEL_R)),
    Osc(OSC_LEVEL_R, All(OSC_BURST_NOISE), All(OSC_PRESET_R), All(OSC_FREQ_R), All(OscMix(5))),
    Osc(OSC_HPF, All(OSC_SINE_1CH), All(OSC_HPF_ON), All(OSC_LEVEL_L), By(OscMix(5), OSC_LPF, OSC_LPF, OscMix(5))),
    Osc(OSC_LPF, All(OSC_SINE_2CH), All(OSC_LPF_ON), All(OSC_HPF), By(OscMix(5), OscMix(5), OSC_WIDTH, OscMix(5))),
    Osc(OSC_WIDTH, All(OSC_PINK_NOISE), All(OSC_LPF_ON), All(OSC_LPF), By(OscMix(5), OscMix(5), OSC_INTERVAL, OscMix(5))),
    Osc(OSC_INTERVAL, All(OSC_BURST_NOISE), All(OSC_LPF_ON), All(OSC_WIDTH), All(OscMix(5))),
    Osc(OSC_PRESET_L, All(OSC_FREQ_L), All(OSC_PRESET_L + 1), All(OSC_LEVEL_L),
        By(OscMix(11), OscMix(11), OscMix(11), OSC_PRESET_R)),
    Osc(OSC_PRESET_L + 1, All(OSC_PRESET_L), All(OSC_PRESET_L + 2), All(OSC_LEVEL_L),
        By(OscMix(13), OscMix(13), OscMix(13), OSC_PRESET_R + 1)),
    Osc(OSC_PRESET_L + 2, All(OSC_PRESET_L + 1), All(OSC_OUT_SEL), All(OSC_OUT_SEL),
        By(OscMix(15), OscMix(15), OscMix(15), OSC_PRESET_R + 2)),
    Osc(OSC_PRESET_R, All(OSC_FREQ_R), All(OSC_PRESET_R + 1), All(OSC_PRESET_L), All(OscMix(11))),
    Osc(OSC_PRESET_R + 1, All(OSC_PRESET_R), All(OSC_PRESET_R + 2), All(OSC_PRESET_L + 1), All(OscMix(13))),
    Osc(OSC_PRESET_R + 2, All(OSC_PRESET_R + 1), All(OSC_OUT_SEL), All(OSC_PRESET_L + 2), All(OscMix(15))),
    Osc(OSC_HPF_ON, All(OSC_HPF), All(OSC_OUT_SEL), All(OSC_LEVEL_L), All(OSC_LPF_ON)),
    Osc(OSC_LPF_ON, All(OSC_LPF), All(OSC_OUT_SEL), All(OSC_HPF_ON), All(OscMix(11))),
    Osc(OSC_OUT_SEL, All(OSC_LEVEL_L), All(OSC_OUT_ON), kOscStay, All(OscMix(23))),
    Osc(OSC_OUT_ON, All(OSC_OUT_SEL), kOscStay, kOscStay, All(OSC_STEREO_L)),
    Osc(OSC_STEREO_L, All(OscMix(23)), kOscStay, All(OSC_OUT_ON), All(OSC_STEREO_R)),
    Osc(OSC_STEREO_R, All(OscMix(47)), kOscStay, All(OSC_STEREO_L), All(OSC_CLEAR_ALL)),
    Osc(OSC_CLEAR_ALL, All(OSC_MATRIX_FIRST + 22), kOscStay, All(OSC_STEREO_R), kOscStay),
};

// Left out of MIX 1, 3, ... 23 (rows 0-11).
constexpr OscModeTargets kOscTopLeft = By(OSC_FREQ_L, OSC_LPF, OSC_INTERVAL, OSC_LEVEL_R);
// The row index is (n - 1) / 2 for an odd MIX n, so MIX 13 takes row 6 and leads to OSC_PRESET_L +
// 1 in mode 0 and OSC_PRESET_R + 1 in mode 3. Position alone ties an entry to its row: removing or
// inserting one shifts all those below it.
constexpr OscModeTargets kOscLeftRows[] = {
    kOscTopLeft, kOscTopLeft, kOscTopLeft, kOscTopLeft,
    By(OSC_PRESET_L, OSC_LPF_ON, OSC_LPF_ON, OSC_PRESET_R), By(OSC_PRESET_L, OSC_LPF_ON, OSC_LPF_ON, OSC_PRESET_R),
    By(OSC_PRESET_L + 1, OSC_LPF_ON, OSC_LPF_ON, OSC_PRESET_R + 1),
    By(OSC_PRESET_L + 2, OSC_LPF_ON, OSC_LPF_ON, OSC_PRESET_R + 2),
    By(OSC_PRESET_L + 2, OSC_LPF_ON, OSC_LPF_ON, OSC_PRESET_R + 2),
    By(OSC_PRESET_L + 2, OSC_LPF_ON, OSC_LPF_ON, OSC_PRESET_R + 2),
    All(OSC_OUT_SEL), All(OSC_OUT_SEL),
};

// 2TR IN. Pair sets as bit masks.
constexpr uint8_t kTtAllPairs = 0x3F, kTtUpper = 0x07, kTtLower = 0x38, kTtSourcePairs = 0x03, kTtNotSource = 0x3C;
// Bit k stands for pair k, counted from 0, so a rule covers a pair when that bit is set.
constexpr uint8_t kTtPair0 = 0x01, kTtPair1 = 0x02, kTtPair2 = 0x04;
// The pairs lie three to a row, 0-2 above 3-5. 0x1B is bits 0, 1, 3 and 4, the pairs with a
// neighbour on the right; 0x36 is bits 1, 2, 4 and 5, those with one on the left. 0x1A is the
// first set without pair 0, which needs a rule of its own.
constexpr uint8_t kTtPairs134 = 0x1A, kTtPairs0134 = 0x1B, kTtPairs1245 = 0x36;
// The key codes are narrowed to the 8 bits of a rule's key, so a key must be compared with them in
// a form that keeps the same value.
constexpr uint8_t kTtUp = static_cast<uint8_t>(KEY_UP), kTtDown = static_cast<uint8_t>(KEY_DOWN), kTtRight = static_cast<uint8_t>(KEY_RIGHT),
                  kTtLeft = static_cast<uint8_t>(KEY_LEFT);
// The same target whether the INPUT CONSOLE row is in use or not.
constexpr TwoTrackFocusRule Tt(uint8_t key, TwoTrackKind from, uint8_t pairs, TwoTrackKind to, int8_t dk) {
  // Writes the target and its pair offset twice, once for each state of that row. Rules whose two
  // targets differ are spelled out in braces instead.
  return {key, from, pairs, to, dk, to, dk};
}

// For a given key, control kind and pair at most one rule matches, so the order of the rules
// carries no meaning; keep the masks disjoint when adding one. Each mask also keeps the pair plus
// its offset within 0-5: -3 goes with pairs 3-5 and +3 with 0-2. In the braced rules the first
// target is TT_IC1 or TT_IC2 and the second passes them by: Up from TT_SRC of pair 4 gives TT_IC1
// of pair 4, or else TT_SRC of pair 1.
constexpr TwoTrackFocusRule kTwoTrackRules[] = {
    Tt(kTtUp, TT_IC1, kTtLower, TT_SRC, -3),
    Tt(kTtUp, TT_IC2, kTtLower, TT_SRC, -3),
    {kTtUp, TT_ANALOG, kTtSourcePairs, TT_IC1, 0, TT_NONE, 0},
    Tt(kTtUp, TT_AES, kTtSourcePairs, TT_ANALOG, 0),
    Tt(kTtUp, TT_COAX, kTtSourcePairs, TT_AES, 0),
    Tt(kTtUp, TT_SRC, kTtSourcePairs, TT_COAX, 0),
    {kTtUp, TT_SRC, kTtPair2, TT_IC1, 0, TT_NONE, 0},
    {kTtUp, TT_SRC, kTtLower, TT_IC1, 0, TT_SRC, -3},
    Tt(kTtUp, TT_GLYPH0, kTtLower, TT_KNOB0, -3),
    Tt(kTtUp, TT_GLYPH1, kTtLower, TT_KNOB1, -3),
    Tt(kTtUp, TT_KNOB0, kTtAllPairs, TT_GLYPH0, 0),
    Tt(kTtUp, TT_KNOB1, kTtAllPairs, TT_GLYPH1, 0),

    Tt(kTtDown, TT_IC1, kTtSourcePairs, TT_ANALOG, 0),
    Tt(kTtDown, TT_IC2, kTtSourcePairs, TT_ANALOG, 0),
    Tt(kTtDown, TT_IC1, kTtNotSource, TT_SRC, 0),
    Tt(kTtDown, TT_IC2, kTtNotSource, TT_SRC, 0),
    Tt(kTtDown, TT_ANALOG, kTtSourcePairs, TT_AES, 0),
    Tt(kTtDown, TT_AES, kTtSourcePairs, TT_COAX, 0),
    Tt(kTtDown, TT_COAX, kTtSourcePairs, TT_SRC, 0),
    {kTtDown, TT_SRC, kTtUpper, TT_IC1, 3, TT_SRC, 3},
    Tt(kTtDown, TT_GLYPH0, kTtAllPairs, TT_KNOB0, 0),
    Tt(kTtDown, TT_GLYPH1, kTtAllPairs, TT_KNOB1, 0),
    Tt(kTtDown, TT_KNOB0, kTtUpper, TT_GLYPH0, 3),
    Tt(kTtDown, TT_KNOB1, kTtUpper, TT_GLYPH1, 3),

    Tt(kTtRight, TT_IC1, kTtAllPairs, TT_IC2, 0),
    Tt(kTtRight, TT_IC2, kTtAllPairs, TT_GLYPH0, 0),
    Tt(kTtRight, TT_SRC, kTtAllPairs, TT_KNOB0, 0),
    Tt(kTtRight, TT_ANALOG, kTtSourcePairs, TT_GLYPH0, 0),
    Tt(kTtRight, TT_AES, kTtSourcePairs, TT_GLYPH0, 0),
    Tt(kTtRight, TT_COAX, kTtSourcePairs, TT_GLYPH0, 0),
    Tt(kTtRight, TT_GLYPH0, kTtAllPairs, TT_GLYPH1, 0),
    Tt(kTtRight, TT_KNOB0, kTtAllPairs, TT_KNOB1, 0),
    Tt(kTtRight, TT_GLYPH1, kTtPair0, TT_AES, 1),
    {kTtRight, TT_GLYPH1, kTtPairs134, TT_IC1, 1, TT_SRC, 1},
    Tt(kTtRight, TT_KNOB1, kTtPairs0134, TT_SRC, 1),

    Tt(kTtLeft, TT_IC2, kTtAllPairs, TT_IC1, 0),
    Tt(kTtLeft, TT_IC1, kTtPairs1245, TT_GLYPH1, -1),
    Tt(kTtLeft, TT_SRC, kTtPairs1245, TT_KNOB1, -1),
    Tt(kTtLeft, TT_ANALOG, kTtPair1, TT_GLYPH1, -1),
    Tt(kTtLeft, TT_AES, kTtPair1, TT_GLYPH1, -1),
    Tt(kTtLeft, TT_COAX, kTtPair1, TT_GLYPH1, -1),
    Tt(kTtLeft, TT_GLYPH0, kTtSourcePairs, TT_AES, 0),
    {kTtLeft, TT_GLYPH0, kTtNotSource, TT_IC2, 0, TT_SRC, 0},
    Tt(kTtLeft, TT_KNOB0, kTtAllPairs, TT_SRC, 0),
    Tt(kTtLeft, TT_GLYPH1, kTtAllPairs, TT_GLYPH0, 0),
    Tt(kTtLeft, TT_KNOB1, kTtAllPairs, TT_KNOB0, 0),
};

}  // namespace

// The arrays have static storage, so the spans returned here and below stay valid for the whole
// run. Their lengths follow the initializers, and a new row needs no count changed.
std::span<const TabFocusRow> TalkbackFocusRows() { return kTalkbackRows; }
// These rows use literal ids: button i of A is 1794 + i and of B 1803 + i, with i from 0 to 8.
// Right from 1801, index 7 of A, gives 1807, index 4 of B.
std::span<const TabFocusRow> StOutDigitalFocusRows() { return kStOutRows; }
// The caller has to pick the entry for the current mode, 0 to 3, from the targets of a direction.
std::span<const OscFocusRow> OscillatorFocusRows() { return kOscRows; }
// Twelve entries, indexed by grid row and then by mode.
std::span<const OscModeTargets> OscillatorGridLeftExits() { return kOscLeftRows; }
// A key, kind and pair with no matching rule has no move, such as Right from TT_KNOB1 of pair 2 or
// 5.
std::span<const TwoTrackFocusRule> TwoTrackFocusRules() { return kTwoTrackRules; }
