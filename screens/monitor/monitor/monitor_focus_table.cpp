/*
 * Holds the key map of the page as three constant tables, which CFMonitor::KeyTarget searches when
 * a key arrives. It tries the table of absolute ids first, then the selector table that fits the
 * focused control, and turns to its MIX and MATRIX arithmetic only when no row matches. The first
 * row with the right control, key and tab ends the search, even when it leads nowhere, so rows
 * that overlap would depend on their order. The tables therefore name the exits and exceptions,
 * and moves within the button grid are left to the arithmetic.
 */
#include "screens/monitor/monitor/monitor_focus_table.h"

#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/monitor_ids.h"
#include "sections/unit/unit_sel_parm.h"

namespace {

// The key codes are narrowed to the byte a row has for them, while KeyTarget compares that byte
// with the full code from the message. A key used here must have a code below 256, or its rows
// would never match.
constexpr uint8_t kU = static_cast<uint8_t>(KEY_UP);
constexpr uint8_t kD = static_cast<uint8_t>(KEY_DOWN);
constexpr uint8_t kR = static_cast<uint8_t>(KEY_RIGHT);
constexpr uint8_t kL = static_cast<uint8_t>(KEY_LEFT);
// A row marked kAny serves both tabs; where the tabs differ there is one row for each. Up from
// DEFINE goes to STEREO B on the A tab but to MONITOR A on the B tab, because OnPageRefresh hides
// the MONITOR A source button on the A tab.
constexpr uint8_t kAny = MON_FOCUS_ANY_TAB;
constexpr uint8_t kA = MON_FOCUS_A_TAB;
constexpr uint8_t kB = MON_FOCUS_B_TAB;

// Selector controls: relative, and absolute for each selector.
constexpr uint16_t kSel = UNIT_SEL_SEL, kSa = UNIT_SEL_A, kSb = UNIT_SEL_B, kS48 = UNIT_SEL_48V,
                   kSg = UNIT_SEL_SWITCH, kSk = UNIT_SEL_GAIN, kSn = UNIT_SEL_SHORT_NAME;
// L, R and C turn an offset inside a selector into the id of that control in the left, right or
// COMM IN selector. The bases are 13 apart, so offset 2 gives 1667, 1680 and 1693. The main table
// needs these sums because it is searched with base 0.
constexpr uint16_t L(uint16_t r) { return static_cast<uint16_t>(MON_SEL_L + r); }
constexpr uint16_t R(uint16_t r) { return static_cast<uint16_t>(MON_SEL_R + r); }
constexpr uint16_t C(uint16_t r) { return static_cast<uint16_t>(MON_SEL_C + r); }
// Takes the number on the button, 1 to 48, so Mix(19) is 1562 + 18 = 1580. Nothing checks the
// range: Mix(49) would give 1610, which is already MATRIX 1.
constexpr uint16_t Mix(int n) { return static_cast<uint16_t>(MON_MIX_FIRST + n - 1); }
// Counts from 1 to 24 like the captions. Even numbers form the right column of the block, which is
// why the rows leading right from MATRIX list only those.
constexpr uint16_t Matrix(int m) { return static_cast<uint16_t>(MON_MATRIX_FIRST + m - 1); }
constexpr uint16_t Id(ui::UINT id) { return static_cast<uint16_t>(id); }

// Names without an id constant of their own count on from the first of their run: kIn4 to kIn6 are
// 1554 to 1556, and kLMono to kLrMono are 1635 to 1637. Those ids must stay consecutive and in
// this order, or the rows would move the focus to other controls.
constexpr uint16_t k2tr1 = Id(MON_2TR_IN_1), k2tr2 = Id(MON_2TR_IN_2), kStA = Id(MON_STEREO_A), kStB = Id(MON_STEREO_B),
                   kMonA = Id(MON_MONITOR_A), kDefine = Id(MON_DEFINE), kDirect = Id(MON_DIRECT_IN),
                   kIn3 = Id(MON_2TR_IN_3), kIn4 = kIn3 + 1, kIn5 = kIn3 + 2, kIn6 = kIn3 + 3,
                   kStereo = Id(MON_MODE_STEREO), kLMono = kStereo + 1, kRMono = kStereo + 2, kLrMono = kStereo + 3,
                   kGate = Id(MON_GATE), kCommOn = Id(MON_COMM_ON), kOutput = Id(MON_OUTPUT),
                   kCueInt = Id(MON_CUE_INTERRUPTION), kDimComm = Id(MON_DIM_COMM), kDimTb = Id(MON_DIM_TALKBACK),
                   kLevel = Id(MON_LEVEL), kDelayOn = Id(MON_DELAY_ON), kDelayKnob = Id(MON_DELAY_KNOB),
                   kGraph = Id(MON_GATE_GRAPH);

// Rows: from, key, tab, the controls tried in turn, the fallback, [the control that must be shown].
constexpr MonitorFocusMove kMonitorMoves[] = {
    // DIRECT IN L and R, across.
    {L(kSel), kR, kAny, {}, R(kSel)},
    {L(kSa), kR, kAny, {R(kSa)}, R(kSel)},
    {L(kSb), kR, kAny, {R(kSb)}, R(kSel)},
    {L(kS48), kR, kAny, {R(kS48), R(kSg)}, R(kSel)},
    {L(kSg), kR, kAny, {R(kSg)}, R(kSel)},
    {L(kSk), kR, kAny, {R(kSk), R(kSg)}, R(kSel)},
    {L(kSn), kR, kAny, {R(kSn), R(kSk), R(kSg)}, R(kSel)},
    {R(kSel), kR, kAny, {}, Mix(19)},
    {R(kSa), kR, kAny, {}, Mix(21)},
    {R(kSb), kR, kAny, {}, Mix(23)},
    {R(kS48), kR, kAny, {}, kIn3},
    {R(kSg), kR, kAny, {}, kIn3},
    {R(kSk), kR, kAny, {}, kIn6},
    {R(kSn), kR, kAny, {}, kDirect},
    {R(kSel), kL, kAny, {}, L(kSel)},
    {R(kSa), kL, kAny, {L(kSa), L(kSg)}, L(kSel)},
    {R(kSb), kL, kAny, {L(kSb), L(kSg)}, L(kSel)},
    {R(kS48), kL, kAny, {L(kS48), L(kSg)}, L(kSel)},
    {R(kSg), kL, kAny, {L(kSg)}, L(kSel)},
    {R(kSk), kL, kAny, {L(kSk)}, L(kSel)},
    {R(kSn), kL, kAny, {L(kSn), L(kSk), L(kSg)}, L(kSel)},
    // COMM IN across.
    {C(kSel), kR, kA, {}, kStereo},
    {C(kSa), kR, kA, {}, kLMono},
    {C(kSb), kR, kA, {}, kRMono},
    {C(kS48), kR, kA, {}, kLrMono},
    {C(kSg), kR, kA, {}, kLrMono},
    {C(kSk), kR, kA, {}, kDimComm},
    {C(kSn), kR, kA, {}, kDimComm},
    {C(kSel), kL, kA, {}, Matrix(2)},
    {C(kSa), kL, kA, {}, Matrix(4)},
    {C(kSb), kL, kA, {}, Matrix(6)},
    {C(kS48), kL, kA, {}, Matrix(8)},
    {C(kSg), kL, kA, {}, Matrix(10)},
    {C(kSk), kL, kA, {}, Matrix(14)},
    {C(kSn), kL, kA, {}, Matrix(20)},
    // The source column.
    {k2tr2, kU, kAny, {}, k2tr1},
    {kStA, kU, kAny, {}, k2tr2},
    {kStB, kU, kAny, {}, kStA},
    {kMonA, kU, kAny, {}, kStB},
    {kDefine, kU, kA, {}, kStB},
    {kDefine, kU, kB, {}, kMonA},
    {k2tr1, kD, kAny, {}, k2tr2},
    {k2tr2, kD, kAny, {}, kStA},
    {kStA, kD, kAny, {}, kStB},
    {kStB, kD, kA, {}, kDefine},
    {kStB, kD, kB, {}, kMonA},
    {kMonA, kD, kAny, {}, kDefine},
    {kDefine, kD, kAny, {}, L(kSel)},
    {k2tr1, kR, kAny, {}, Mix(1)},
    {k2tr2, kR, kAny, {}, Mix(1)},
    {kStA, kR, kAny, {}, Mix(3)},
    {kStB, kR, kAny, {}, Mix(5)},
    {kMonA, kR, kAny, {}, Mix(7)},
    {kDefine, kR, kAny, {}, Mix(11)},
    // 2TR IN 3-6 and DIRECT IN.
    {kIn3, kU, kAny, {}, Mix(23)},
    {kIn4, kU, kAny, {}, kIn3},
    {kIn5, kU, kAny, {}, kIn4},
    {kIn6, kU, kAny, {}, kIn5},
    {kDirect, kU, kAny, {}, kIn6},
    {kIn3, kD, kAny, {}, kIn4},
    {kIn4, kD, kAny, {}, kIn5},
    {kIn5, kD, kAny, {}, kIn6},
    {kIn6, kD, kAny, {}, kDirect},
    {kIn3, kR, kA, {}, kLevel},
    {kIn4, kR, kA, {}, kLevel},
    {kIn5, kR, kA, {}, kLevel},
    {kIn6, kR, kA, {}, kLevel},
    {kDirect, kR, kA, {}, kCommOn},
    {kIn3, kR, kB, {}, kOutput},
    {kIn4, kR, kB, {}, kOutput},
    {kIn5, kR, kB, {}, kOutput},
    {kIn6, kR, kB, {}, kOutput},
    {kDirect, kR, kB, {}, kOutput},
    {kIn3, kL, kAny, {R(kSg)}, R(kSel)},
    {kIn4, kL, kAny, {R(kSg)}, R(kSel)},
    {kIn5, kL, kAny, {R(kSk), R(kSg)}, R(kSel)},
    {kIn6, kL, kAny, {R(kSk), R(kSg)}, R(kSel)},
    {kDirect, kL, kAny, {R(kSn), R(kSk), R(kSg)}, R(kSel)},
    // MIX 1-23 of the first block's left column, to the left.
    {Mix(1), kL, kAny, {}, k2tr2},
    {Mix(3), kL, kAny, {}, kStA},
    {Mix(5), kL, kAny, {}, kStB},
    {Mix(7), kL, kA, {}, kStB},
    {Mix(7), kL, kB, {}, kMonA},
    {Mix(9), kL, kAny, {}, kDefine},
    {Mix(11), kL, kAny, {}, kDefine},
    {Mix(13), kL, kAny, {}, kDefine},
    {Mix(15), kL, kAny, {}, kDefine},
    {Mix(17), kL, kAny, {}, R(kSel)},
    {Mix(19), kL, kAny, {}, R(kSel)},
    {Mix(21), kL, kAny, {R(kSa)}, R(kSel), R(kSb)},
    {Mix(23), kL, kAny, {R(kSb)}, R(kSel)},
    // MATRIX 2-24 of the right column, to the right on the A tab (the B tab goes to OUTPUT).
    {Matrix(2), kR, kA, {}, C(kSel)},
    {Matrix(4), kR, kA, {C(kSa)}, C(kSel)},
    {Matrix(6), kR, kA, {C(kSb), C(kSg)}, C(kSel)},
    {Matrix(8), kR, kA, {C(kS48), C(kSg)}, C(kSel)},
    {Matrix(10), kR, kA, {C(kSg)}, C(kSel)},
    {Matrix(12), kR, kA, {C(kSk), C(kSg)}, C(kSel)},
    {Matrix(14), kR, kA, {C(kSk)}, kGraph},
    {Matrix(16), kR, kA, {C(kSk)}, kGraph},
    {Matrix(18), kR, kA, {C(kSk)}, kGraph},
    {Matrix(20), kR, kA, {C(kSn)}, kGraph, C(kSk)},
    {Matrix(22), kR, kA, {C(kSn)}, kGraph, C(kSk)},
    {Matrix(24), kR, kA, {C(kSn)}, kGraph, C(kSk)},
    // The A tab's right side.
    {kLevel, kR, kA, {}, kGraph},
    {kCommOn, kR, kA, {}, kGate},
    {kGraph, kR, kA, {}, kDimTb},
    {kGate, kR, kA, {}, kDimTb},
    {kDimComm, kR, kA, {}, kCueInt},
    {kDimTb, kR, kA, {}, kDelayOn},
    {kStereo, kR, kA, {}, kOutput},
    {kLMono, kR, kA, {}, kOutput},
    {kRMono, kR, kA, {}, kOutput},
    {kLrMono, kR, kA, {}, kOutput},
    {kOutput, kL, kB, {}, Matrix(16)},
    {kStereo, kL, kA, {}, C(kSel)},
    {kLMono, kL, kA, {C(kSa)}, C(kSel)},
    {kRMono, kL, kA, {C(kSb)}, C(kSel)},
    {kLrMono, kL, kA, {C(kS48), C(kSg)}, C(kSel)},
    {kLevel, kL, kA, {}, kIn3},
    {kGraph, kL, kA, {}, kLevel},
    {kGate, kL, kA, {}, kCommOn},
    {kCommOn, kL, kA, {}, kDirect},
    {kDimComm, kL, kA, {}, kGraph},
    {kDimTb, kL, kA, {}, kGraph},
    {kDelayOn, kL, kA, {}, kDimTb},
    {kDelayKnob, kL, kA, {}, kDimTb},
    {kCueInt, kL, kA, {}, kDimComm},
    {kOutput, kL, kA, {}, kLrMono},
    {kLevel, kU, kA, {}, Matrix(23)},
    {kCommOn, kU, kA, {}, kLevel},
    {kGate, kU, kA, {}, kGraph},
    {kGraph, kU, kA, {C(kSn), C(kSg)}, C(kSel)},
    {kLMono, kU, kA, {}, kStereo},
    {kRMono, kU, kA, {}, kLMono},
    {kLrMono, kU, kA, {}, kRMono},
    {kDimComm, kU, kA, {}, kLrMono},
    {kDimTb, kU, kA, {}, kDimComm},
    {kCueInt, kU, kA, {}, kOutput},
    {kDelayKnob, kU, kA, {}, kCueInt},
    {kDelayOn, kU, kA, {}, kDelayKnob},
    {kLevel, kD, kA, {}, kCommOn},
    {kGraph, kD, kA, {}, kGate},
    {kStereo, kD, kA, {}, kLMono},
    {kLMono, kD, kA, {}, kRMono},
    {kRMono, kD, kA, {}, kLrMono},
    {kLrMono, kD, kA, {}, kDimComm},
    {kDimComm, kD, kA, {}, kDimTb},
    {kOutput, kD, kA, {}, kCueInt},
    {kCueInt, kD, kA, {}, kDelayKnob},
    {kDelayKnob, kD, kA, {}, kDelayOn},
};

// Inside a DIRECT IN selector.
constexpr MonitorFocusMove kDirectInMoves[] = {
    {kSa, kU, kAny, {}, kSel},
    {kSb, kU, kAny, {}, kSa},
    {kS48, kU, kAny, {kSb}, kSel},
    {kSg, kU, kAny, {kS48, kSb}, kSel},
    {kSk, kU, kAny, {kSg}, kSel},
    {kSn, kU, kAny, {kSk, kSg, kS48}, kSel},
    {kSel, kU, kAny, {}, kDefine},
    {kSel, kD, kAny, {kSa, kS48, kSg, kSk}, MON_FOCUS_NONE},
    {kSa, kD, kAny, {}, kSb},
    {kSb, kD, kAny, {kS48, kSg, kSk}, MON_FOCUS_NONE},
    {kS48, kD, kAny, {kSg, kSk}, MON_FOCUS_NONE},
    {kSg, kD, kAny, {kSk}, MON_FOCUS_NONE},
    {kSk, kD, kAny, {kSn}, MON_FOCUS_NONE},
};

// Inside the COMM IN selector; its bottom leads to the gate graph.
constexpr MonitorFocusMove kCommInMoves[] = {
    {kSa, kU, kA, {}, kSel},
    {kSb, kU, kA, {}, kSa},
    {kS48, kU, kA, {kSb}, kSel},
    {kSg, kU, kA, {kS48, kSb}, kSel},
    {kSk, kU, kA, {kSg, kS48, kSb}, kSel},
    {kSn, kU, kA, {kSk, kSg}, kSel},
    {kSel, kD, kA, {kSa, kS48, kSg, kSk}, kGraph},
    {kSa, kD, kA, {}, kSb},
    {kSb, kD, kA, {kS48, kSg, kSk}, kGraph},
    {kS48, kD, kA, {kSg, kSk}, kGraph},
    {kSg, kD, kA, {kSk}, kGraph},
    {kSk, kD, kA, {kSn}, kGraph},
    {kSn, kD, kA, {}, kGraph},
};

}  // namespace

// The last field of a row guards its candidates. Right from MATRIX 20 goes to the COMM IN short
// name only if the gain knob is shown as well, and otherwise to the gate graph.
std::span<const MonitorFocusMove> MonitorFocusMoves() { return kMonitorMoves; }
// One table serves both DIRECT IN selectors, since KeyTarget adds 1665 or 1678 to its offsets;
// DEFINE as a target is an absolute id and is taken as it stands. Where the fallback is
// MON_FOCUS_NONE the row still matches, so the result is 0 and the focus stays where it is. Offset
// 0 can't be used in a row, because it reads as MON_FOCUS_NONE.
std::span<const MonitorFocusMove> MonitorDirectInMoves() { return kDirectInMoves; }
// Each Down row falls back to the gate graph, so Down leaves the selector from whichever control
// is the last one shown. Up from SEL has no row here or in the main table, so the focus stays
// there.
std::span<const MonitorFocusMove> MonitorCommInMoves() { return kCommInMoves; }
