#pragma once
// Scene parameter ids that more than one part of the program addresses. An id is the address
// of the parameter's bytes for the first channel (scene_map.h): the forward maps turn it into
// the address for any channel, output or group.

// ---- Scene header ----------------------------------------------------------------------
constexpr int SC_TITLE = 4;
constexpr int SC_COMMENT = 20;
// The current scene's links to the patch, name and unit libraries (entry number in bits 0-6).
constexpr int SC_PATCH_LINK = 52;
constexpr int SC_NAME_LINK = 53;
constexpr int SC_UNIT_LINK = 54;
constexpr int SC_STATUS = 55;   // the current scene's directory attribute

// ---- Inputs, SLOW section ---------------------------------------------------------------
constexpr int SC_INPUT_GAIN_GANG = 432;
constexpr int SC_INPUT_AB_LINK = 435;
constexpr int SC_INPUT_GATE_LINK = 444;
constexpr int SC_INPUT_COMP_LINK = 447;
constexpr int SC_INPUT_DELAY_GANG = 450;
constexpr int SC_INPUT_PRE_POST = 496;
constexpr int SC_INPUT_DIRECT_OUT_POINT = 640;
constexpr int SC_INPUT_INSERT_POINT = 664;
constexpr int SC_INPUT_DIRECT_OUT_LEVEL = 690;

// ---- Inputs, QUICK section --------------------------------------------------------------
constexpr int SC_INPUT_PAIR_ON = 2832;   // bit 0: CH 1/2 paired
constexpr int SC_INPUT_PAIR_PAN_MODE = 2834;
constexpr int SC_INPUT_ON = 2838;
constexpr int SC_INPUT_TO_STEREO = 2841;
constexpr int SC_INPUT_SEND_ON = 2844;
constexpr int SC_INPUT_FADER = 2988;
constexpr int SC_INPUT_SEND_LEVEL = 3012;
constexpr int SC_INPUT_PAN = 4164;
constexpr int SC_INPUT_VARI_PAN_LINK = 4287;
constexpr int SC_INPUT_PAIR_MODE = 4314;
// A pair's 2-bit mode field in the pair mode and pair pan mode bytes starts at an even bit.
constexpr int SC_PAIR_MODE_MASK = 3;
constexpr int SC_PAIR_FIELD_MASK = 6;

// ---- Inputs, NORMAL section -------------------------------------------------------------
constexpr int SC_INPUT_INSERT_ON = 10051;
constexpr int SC_INPUT_FIXED_MIX_PAN = 10054;
constexpr int SC_INPUT_DELAY_ON = 10057;
constexpr int SC_INPUT_HPF_ON = 10060;
constexpr int SC_INPUT_EQ_ON = 10063;
constexpr int SC_INPUT_GATE_ON = 10066;
constexpr int SC_INPUT_COMP_ON = 10069;
constexpr int SC_INPUT_ATT = 10180;
constexpr int SC_INPUT_EQ_BANDS = 10204;
constexpr int SC_INPUT_HPF_SLOPE = 10588;
constexpr int SC_INPUT_HPF_FREQ = 10596;
constexpr int SC_INPUT_GATE_PARAMS = 10620;   // byte 0 of the gate record; bytes 1-7 follow
constexpr int SC_INPUT_COMP_PARAMS = 10812;
constexpr int SC_INPUT_DELAY_TIME = 11004;

// ---- Buses and outputs ------------------------------------------------------------------
constexpr int SC_OUTPUT_INSERT_POINT = 2224;
constexpr int SC_OUTPUT_INSERT_ON = 14800;
constexpr int SC_MIX_BUS_MODE = 2208;   // one bit per MIX pair, 1 = FIX
constexpr int SC_MIX_COMP_LINK = 2217;
constexpr int SC_MIX_DELAY_GANG = 2220;
constexpr int SC_GAIN_ADJUST = 360;   // one bit per input channel, 14 bytes
constexpr int SC_AUTO_GAIN = 2337;
constexpr int SC_SURROUND_BUS = 2338;   // + k: the MIX number 1-48 carrying surround bus k, 0 none
constexpr int SC_SURROUND_MODE = 2347;
constexpr int SC_KEY_IN_SOURCES = 2348;   // a word per KEY IN 1-4
// A KEY IN source word names an input channel, SC_KEY_IN_OUTPUT_FIRST + an output channel or
// SC_KEY_IN_PORT_FIRST + an input port.
constexpr int SC_KEY_IN_OUTPUT_FIRST = 112;
constexpr int SC_KEY_IN_PORT_FIRST = 188;
// The routing of the outputs to the matrices and the stereo bus: one bit per MIX (STEREO A and
// B in bits 0-1 of their own bytes, which the reverse map folds onto these ids).
constexpr int SC_MIX_TO_STEREO_POST = 2272;
constexpr int SC_MATRIX_SEND_PRE = 2278;
constexpr int SC_MATRIX_SEND_POST_ON = 2284;
constexpr int SC_STEREO_MATRIX_SEND_PRE = 2298;
constexpr int SC_STEREO_MATRIX_SEND_POST_ON = 2299;
constexpr int SC_OUTPUT_TO_STEREO = 9786;
constexpr int SC_OUTPUT_PAN = 9840;
constexpr int SC_OUTPUT_TO_MATRIX = 14806;
constexpr int SC_MATRIX_SEND = 14880;   // + 24 MIX + matrix; the STEREO sends map to it too
constexpr int SC_SUB_IN_TO_MATRIX = 17948;   // bit 0
constexpr int SC_SUB_IN_SEND = 17964;        // + 24 source + matrix
constexpr int SC_MIX_PAIR_ON = 9776;
constexpr int SC_OUTPUT_ON = 9780;
constexpr int SC_OUTPUT_FADER = 9792;
// Bits 0-1: STEREO A and B on; bits 4-5: the STEREO B master (bit 5 LCR).
constexpr int SC_STEREO_ON = 9950;
constexpr int SC_STEREO_FADER = 9952;
constexpr int SC_MATRIX_PAIR_ON = 9956;
constexpr int SC_MATRIX_FADER = 9964;
constexpr int SC_DCA_FADER = 9992;
constexpr int SC_EFFECT_RETURN_GAINS = 12400;   // ports 332-347
constexpr int SC_EFFECT_RETURN_COUNT = 16;
// Effect rack n: the title (16 bytes) and the tempo word, and the ids of its block's fields
// (EffectParamAddress and EffectParamWordAddress give rack n's addresses).
constexpr int SC_EFFECT_TITLE = 2356;
constexpr int SC_EFFECT_TITLE_SIZE = 16;
constexpr int SC_EFFECT_TEMPO = 2484;
constexpr int SC_EFFECT_FLAGS = 19860;   // bit 7 BYPASS, bits 4-6 the band switches
constexpr int SC_EFFECT_TYPE = 19861;
constexpr int SC_EFFECT_ATT = 19862;     // + side, signed dB
constexpr int SC_EFFECT_WORDS = 19864;
constexpr int SC_GEQ_RETURN_GAINS = 14776;      // ports 348-371
constexpr int SC_GEQ_RETURN_COUNT = 24;
constexpr int SC_OUTPUT_DELAY_ON = 14812;
constexpr int SC_OUTPUT_EQ_ON = 14818;
constexpr int SC_OUTPUT_COMP_ON = 14824;
constexpr int SC_MIX_DCA_ASSIGN = 14832;
constexpr int SC_MIX_MUTE_ASSIGN = 14856;
constexpr int SC_OUTPUT_EQ_BANDS = 16080;      // every output's 24 band bytes (MIX, MATRIX, STEREO)
constexpr int SC_OUTPUT_COMP_PARAMS = 17232;   // every output's 8 compressor bytes
constexpr int SC_OUTPUT_DELAY_TIME = 17616;   // every output's delay word (MIX, MATRIX, STEREO)
constexpr int SC_STEREO_MUTE_ASSIGN = 17749;
constexpr int SC_MATRIX_MUTE_ASSIGN = 17952;
// Bit b of SC_GEQ_LINK + i: GEQ pair 8i + b is linked.
constexpr int SC_GEQ_LINK = 19824;
