#pragma once
// Control ids and console addresses of the TALKBACK, OSCILLATOR, 2TR IN and ST OUT DIGITAL
// pages of the MONITOR function. The ids are what the notifications and the focus
// bookkeeping carry; the key maps are written in them.
#include <cstdint>

#include "platform/ui/window.h"

// ---- TALKBACK ---------------------------------------------------------------------------
constexpr ui::UINT TB_48V = 1280;           // TALKBACK 1, 2: 1280, 1281
constexpr ui::UINT TB_GLYPH = 1282;         // 1282, 1283
constexpr ui::UINT TB_LEVEL_HIGH = 1284;    // "+10dB" 1284 / 1286, "-44dB" 1285 / 1287
constexpr ui::UINT TB_ON = 1288;
constexpr ui::UINT TB_OUT_ON = 1289;
constexpr ui::UINT TB_SOURCE = 1290;        // CONSOLE 1, CONSOLE 2, CONSOLE 1+2: 1290-1292
constexpr ui::UINT TB_OUT_TITLE = 1293;     // its SEL button 1294
constexpr ui::UINT TB_OUT_SEL = 1294;
constexpr ui::UINT TB_STEREO = 1298;
constexpr ui::UINT TB_MONITOR_B = 1299;
constexpr ui::UINT TB_MIX_FIRST = 1300;     // MIX n: 1299 + n
constexpr ui::UINT TB_MATRIX_FIRST = 1348;  // MATRIX m: 1347 + m
constexpr ui::UINT TB_CLEAR_ALL = 1372;

constexpr int TB_CS_SWITCHES = 196;         // bit 0 on, 2-3 +48V, 4-5 glyph, 6-7 +10dB
constexpr int TB_CS_ASSIGN = 200;           // MIX 200-205, MATRIX 206-208, STEREO / MONITOR B 209
constexpr int TB_CS_ASSIGN_MATRIX = 206;
constexpr int TB_CS_ASSIGN_STEREO = 209;    // bit 0 STEREO, bit 2 MONITOR B
constexpr int TB_CS_ASSIGN_BYTES = 10;
constexpr int TB_CM_OUT = 33;               // bits 0-1 source, bit 2 TB OUT on
constexpr uint32_t TB_METER_FIRST = 2584;   // TALKBACK 1, 2

// ---- OSCILLATOR -------------------------------------------------------------------------
constexpr ui::UINT OSC_LEVEL_L = 1280;
constexpr ui::UINT OSC_LEVEL_R = 1281;
constexpr ui::UINT OSC_FREQ_L = 1282;
constexpr ui::UINT OSC_FREQ_R = 1283;
constexpr ui::UINT OSC_WIDTH = 1284;
constexpr ui::UINT OSC_INTERVAL = 1285;
constexpr ui::UINT OSC_HPF = 1286;
constexpr ui::UINT OSC_LPF = 1287;
constexpr ui::UINT OSC_PRESET_L = 1288;      // "10 kHz", " 1 kHz", "100 Hz": 1288-1290
constexpr ui::UINT OSC_PRESET_R = 1291;      // 1291-1293
constexpr ui::UINT OSC_SINE_1CH = 1294;
constexpr ui::UINT OSC_SINE_2CH = 1295;
constexpr ui::UINT OSC_PINK_NOISE = 1296;
constexpr ui::UINT OSC_BURST_NOISE = 1297;
constexpr ui::UINT OSC_HPF_ON = 1298;
constexpr ui::UINT OSC_LPF_ON = 1299;
constexpr ui::UINT OSC_ON = 1300;
constexpr ui::UINT OSC_OUT_ON = 1301;
constexpr ui::UINT OSC_OUT_TITLE = 1302;     // its SEL button 1303
constexpr ui::UINT OSC_OUT_SEL = 1303;
constexpr ui::UINT OSC_STEREO_L = 1307;
constexpr ui::UINT OSC_STEREO_R = 1308;
constexpr ui::UINT OSC_MIX_FIRST = 1309;     // MIX n: 1308 + n
constexpr ui::UINT OSC_MATRIX_FIRST = 1357;  // MATRIX m: 1356 + m
constexpr ui::UINT OSC_CLEAR_ALL = 1381;

constexpr int OSC_CS_MODE = 220;             // bit 0 on, bits 1-2 mode, bit 3 LPF on, bit 4 HPF on
constexpr int OSC_CS_FREQ_L = 221;
constexpr int OSC_CS_LEVEL_L = 222;
constexpr int OSC_CS_WIDTH = 224;
constexpr int OSC_CS_INTERVAL = 225;
constexpr int OSC_CS_LPF = 226;
constexpr int OSC_CS_HPF = 227;
constexpr int OSC_CS_ASSIGN = 228;           // MIX 228-233, MATRIX 234-236, 237 STEREO and OSC OUT
constexpr int OSC_CS_ASSIGN_MATRIX = 234;
constexpr int OSC_CS_ASSIGN_STEREO = 237;    // bit 0 L, bit 1 R, bit 2 OSC OUT on
constexpr int OSC_CS_ASSIGN_BYTES = 10;
constexpr int OSC_CS_FREQ_R = 238;
constexpr int OSC_CS_LEVEL_R = 239;
constexpr uint32_t OSC_METER_L = 472;
constexpr uint32_t OSC_METER_R = 474;

// ---- 2TR IN: per pair k = 0-5 -----------------------------------------------------------
constexpr ui::UINT TT_SRC_FIRST = 1554;      // + k
constexpr ui::UINT TT_ANALOG_FIRST = 1560;   // + k, pairs 0-1
constexpr ui::UINT TT_AES_FIRST = 1566;
constexpr ui::UINT TT_COAX_FIRST = 1572;
constexpr ui::UINT TT_CONSOLE_FIRST = 1578;  // "1" 1578 + 2k, "2" 1579 + 2k
constexpr ui::UINT TT_FOCUS_FLOOR = 1542;
constexpr ui::UINT TT_UNIT_BASE = 1792;      // unit panel of pair k: 1792 + 300 (k + 1)
constexpr ui::UINT TT_UNIT_STEP = 300;
constexpr int TT_PAIRS = 6;
constexpr int TT_SOURCE_PAIRS = 2;

constexpr int TT_CS_SOURCE = 240;            // 240, 241: bits 0-1 source, 2-3 glyph, 4 SRC
constexpr int TT_CS_GLYPHS = 242;            // bit b: port 324 + b
constexpr int TT_CS_SRC = 243;               // bit k: SRC of 2TR IN k + 3
constexpr int TT_CS_GAINS = 44;              // + port - 320
constexpr int TT_CM_CONSOLE = 49;            // bit k: pair k on console 2
constexpr int TT_CM_CLOCK_MASTER = 53;       // 2 or 3: the word clock comes from a console input
constexpr int TT_CM_CLOCK_INPUT = 54;        // + byte 53; 56-58 name the input, 6-11 2TR IN 1-6
constexpr int TT_CM_CLOCK_INPUT_1 = 56;
constexpr int TT_CM_CLOCK_INPUT_2 = 58;
constexpr int TT_CST_FS = 110;               // Console Status: Fs of pair k at 110 + k
constexpr int TT_CST_DEEMPHASIS = 80;        // + k
constexpr int TT_FIRST_PORT = 320;           // pair k: ports 320 + 2k, 321 + 2k
constexpr uint32_t TT_METER_FIRST = 2560;    // + 2k + side

// ---- ST OUT DIGITAL ---------------------------------------------------------------------
constexpr ui::UINT SOD_DITHER = 1792;        // STEREO OUT A, B: 1792, 1793
constexpr ui::UINT SOD_LENGTH_FIRST = 1794;  // + 9 x output + index 0-8 (16-24 bits)
constexpr int SOD_LENGTHS = 9;
constexpr int SOD_CS_DITHER = 244;           // + output: bit 7 on, bits 0-6 the length index
