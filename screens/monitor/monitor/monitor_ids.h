#pragma once
// Control ids and console addresses of the MONITOR A / MONITOR B page. The ids are what the
// notifications and the focus bookkeeping carry; the key map is written in them.
#include <cstdint>

#include "platform/ui/window.h"

// ---- Control ids ------------------------------------------------------------------------
constexpr ui::UINT MON_SOURCE_PANEL = 1537;
constexpr ui::UINT MON_DIRECT_PANEL = 1538;
constexpr ui::UINT MON_DEFINE_PANEL = 1539;
constexpr ui::UINT MON_COMM_PANEL = 1540;
constexpr ui::UINT MON_MODE_PANEL = 1541;
constexpr ui::UINT MON_DIMMER_PANEL = 1543;
constexpr ui::UINT MON_DELAY_PANEL = 1544;
constexpr ui::UINT MON_TWO_TRACK_PANEL = 1546;
constexpr ui::UINT MON_LEVEL_PANEL = 1547;
constexpr ui::UINT MON_OUTPUT_METER_PANEL = 1548;
constexpr ui::UINT MON_CUE_INT_PANEL = 1549;
constexpr ui::UINT MON_COMM_METER_PANEL = 1550;

constexpr ui::UINT MON_2TR_IN_1 = 1551;
constexpr ui::UINT MON_2TR_IN_2 = 1552;
constexpr ui::UINT MON_2TR_IN_3 = 1553;   // " 3" ... " 6": 1553-1556
constexpr ui::UINT MON_2TR_IN_6 = 1556;
constexpr ui::UINT MON_STEREO_A = 1557;
constexpr ui::UINT MON_STEREO_B = 1558;
constexpr ui::UINT MON_MONITOR_A = 1559;
constexpr ui::UINT MON_DEFINE = 1560;
constexpr ui::UINT MON_DIRECT_IN = 1561;
constexpr ui::UINT MON_MIX_FIRST = 1562;      // MIX n: 1561 + n
constexpr ui::UINT MON_MATRIX_FIRST = 1610;   // MATRIX m: 1609 + m
constexpr ui::UINT MON_MODE_STEREO = 1634;    // STEREO, L-MONO, R-MONO, LR-MONO: 1634-1637
constexpr ui::UINT MON_MODE_LR_MONO = 1637;
constexpr ui::UINT MON_GATE = 1638;
constexpr ui::UINT MON_COMM_ON = 1639;
constexpr ui::UINT MON_OUTPUT = 1643;
constexpr ui::UINT MON_CUE_INTERRUPTION = 1644;
constexpr ui::UINT MON_DIM_COMM = 1645;
constexpr ui::UINT MON_DIM_TALKBACK = 1646;
constexpr ui::UINT MON_LEVEL = 1648;
constexpr ui::UINT MON_MIX_LABEL = 1650;
constexpr ui::UINT MON_MATRIX_LABEL = 1651;
constexpr ui::UINT MON_DIM_COMM_LABEL = 1652;
constexpr ui::UINT MON_DIM_TALKBACK_LABEL = 1653;
constexpr ui::UINT MON_SCALE_LABEL = 1654;
constexpr ui::UINT MON_DELAY = 1657;          // the delay unit: ON 1658, knob 1659
constexpr ui::UINT MON_DELAY_ON = 1658;
constexpr ui::UINT MON_DELAY_KNOB = 1659;
constexpr ui::UINT MON_GATE_GRAPH = 1663;
constexpr ui::UINT MON_GATE_POPUP = 1664;
// The three port selectors; each one's controls are its base plus UnitSelControl offsets.
constexpr ui::UINT MON_SEL_L = 1665;
constexpr ui::UINT MON_SEL_R = 1678;
constexpr ui::UINT MON_SEL_C = 1691;
constexpr ui::UINT MON_SEL_SPAN = 13;

constexpr int MON_MIXES = 48;
constexpr int MON_MATRICES = 24;
constexpr int MON_GRID_ROWS = 12;

// The tabs of function 7 the page serves.
constexpr int MON_TAB_A = 4;
constexpr int MON_TAB_B = 5;

// ---- Console Setup A, a byte per monitor unless said ------------------------------------
constexpr int MON_CS_SOURCE = 144;          // + monitor: 0-5
constexpr int MON_CS_OUTPUT_A = 147;        // bit 0 output on, bit 1 monitor delay on
constexpr int MON_CS_OUTPUT_B = 155;
constexpr int MON_CS_MODE = 148;            // 0 STEREO, 1 R-MONO, 2 L-MONO, 3 LR-MONO
constexpr int MON_CS_DIM_TALKBACK = 149;    // signed dB -96..0
constexpr int MON_CS_DIM_COMM = 151;
constexpr int MON_CS_DELAY = 152;           // word, samples
constexpr int MON_CS_DEFINE_A = 156;        // MIX 156-161, MATRIX 162-164, 2TR IN / DIRECT IN 165
constexpr int MON_CS_DEFINE_B = 166;
constexpr int MON_DEFINE_MATRIX_AT = 6;     // offsets in a DEFINE block
constexpr int MON_DEFINE_EXTRA_AT = 9;
constexpr int MON_DEFINE_BYTES = 10;
constexpr int MON_DEFINE_DIRECT_BIT = 4;
constexpr int MON_CS_CUE_INTERRUPTION = 176;   // bit 0
constexpr int MON_CS_GATE_RECORD = 210;        // the COMM IN gate's parameter bytes
constexpr int MON_CS_GATE_GRAPH_FIRST = 213;   // bytes that change the curve
constexpr int MON_CS_GATE_GRAPH_LAST = 214;
constexpr int MON_CS_COMM = 218;               // bit 0 gate on, bit 1 COMM IN on
constexpr int MON_CS_COMM_LEVEL = 219;         // 0-127

// ---- Common Setup -----------------------------------------------------------------------
constexpr int MON_CM_TWO_TRACK_CONSOLE = 49;   // bit k: the console 2TR IN pair k is connected to

// ---- Patch words ------------------------------------------------------------------------
constexpr int MON_PATCH_COMM_IN = 752;      // + 2 x monitor set
constexpr int MON_PATCH_DIRECT_IN = 756;    // + 4 x set + 2 x side
constexpr int MON_PATCH_NO_PORT = 0xFFFF;

// ---- Meter sources ----------------------------------------------------------------------
constexpr uint32_t MON_METER_OUTPUT = 1616;   // + side; set 1 at 1636
constexpr uint32_t MON_METER_OUTPUT_SET = 20;
constexpr uint32_t MON_METER_COMM = 1658;     // + side; set 1 at 1662
constexpr uint32_t MON_METER_COMM_SET = 4;
constexpr uint32_t MON_METER_DIRECT_IN = 464;  // + 2 x set + side
constexpr uint32_t MON_METER_COMM_IN_SEL = 476;   // + 2 x set
