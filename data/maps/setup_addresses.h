#pragma once
// Addresses in the Common Setup (CM_), Console Setup (CS_) and Engine Setup (ES_) images that
// more than one part of the program reads or writes. A word address names the first of its two
// bytes. Console Setup addresses hold in Console Setup A and B alike.

// ---- Common Setup -----------------------------------------------------------------------
constexpr int CM_DEFAULT_EDIT_LIBRARY = 24;   // bit 0: SCENE STORE proposes 0 NEW, 1 OVERWRITE entries
constexpr int CM_FRAME_RATE = 29;
constexpr int CM_TEMPO = 30;             // word: the tempo in BPM less TEMPO_BPM_OFFSET
constexpr int TEMPO_BPM_OFFSET = 20;
constexpr int CM_DELAY_SCALE = 32;
constexpr int CM_TIME_CODE = 34;         // hours, minutes, seconds, frames; 0xFF each when off
constexpr int CM_MANUAL_FADE = 38;
constexpr int CM_AUTO_DELAY_CORRECTION = 44;   // 0 ON, 1 OFF
constexpr int CM_PAIR_MODE = 45;
constexpr int CM_OWN_MODE = 46;          // word: the mode this console keeps over a connection
constexpr int CM_SYSTEM = 47;            // bit 0: a second engine is in use; bit 1: dual console
constexpr int CM_SYSTEM_DUAL_CONSOLE_BIT = 1;
constexpr int CM_SAMPLING_MODE = 48;
constexpr int CM_CUE_LINK = 101;         // bit 0: a CUE is written to both consoles' bytes
constexpr int CM_ENGINE_IDS = 102;       // engine A's id, engine B's at 103
constexpr int CM_PERMISSION = 104;       // access permissions
constexpr int CM_LIBRARY_PROTECTION = 105;   // non-zero: entries linked by protected scenes stay
constexpr int CM_DCA_RECALL_MASK = 106;  // word

// ---- Console Setup ----------------------------------------------------------------------
// The head-amp gains of the console's own inputs, ports 320-331, a byte each.
constexpr int CS_TWO_TRACK_GAINS = 44;
constexpr int CS_TWO_TRACK_GAINS_LAST = 55;
constexpr int CS_CHANGED_FLAGS = 56;
constexpr int CS_SELECTED_SCENE = 58;    // word
constexpr int CS_CURRENT_SCENE = 60;     // word
constexpr int CS_GEQ_DISPLAY_ORDER = 62;   // bit 0: the GEQ ASSIGN rows top to bottom
constexpr int CS_FUNCTION_PAGE = 64;     // + f: the page of function f
// Bit 0: this is the second console; the second console's CUE, solo and block banks are used.
constexpr int CS_CONSOLE_NUMBER = 90;
constexpr int CS_UNIT_PAGE_UNIT = 129;   // the input unit the unit page shows
constexpr int CS_FUNCTION = 92;          // bit 7: a repeated request steps back
constexpr int FUNCTION_NUMBER_MASK = 0x7F;
constexpr int FUNCTION_STEP_BACK = 0x80;
// The display functions 0-23 and the function menu.
constexpr int FUNCTION_COUNT = 24;
constexpr int FUNCTION_MENU = 24;
constexpr int FUNCTION_EFFECT = 0;
constexpr int FUNCTION_GEQ = 1;
constexpr int FUNCTION_SCENE = 2;
constexpr int FUNCTION_MIDI_GPI = 3;
constexpr int FUNCTION_UTILITY = 4;
constexpr int FUNCTION_ROUTING = 14;
constexpr int CS_SELECTED_GEQ = 95;
constexpr int CS_MUTE_DIRECT_RECALL = 124;  // 0 DIRECT RECALL, else MUTE MASTER
constexpr int CS_SELECTED_ENGINE = 130;  // 0 engine A, else B: the engine the PC addresses offline
constexpr int CS_SELECTED_INPUT = 132;
constexpr int CS_SELECTED_OUTPUT = 137;
constexpr int CS_PREVIEW = 138;          // bit e: engine e is in preview (simulated, its CUE off)
constexpr int CS_PREVIEW_BOTH = 3;       // both engines in preview
constexpr int CS_MONITOR_MODE = 144;     // + monitor 0-1
constexpr int CS_MONITOR_SOURCES = 156;  // 10 bytes per monitor
constexpr int CS_CUE_MODE = 178;         // bit 0: CUE to both banks; bit 1: the last-cue setting
// Bit 1: a recall asks for confirmation; in preview it goes through the transfer area.
constexpr int CS_RECALL_CONFIRM = 188;   // preferences: bit 0 store, bit 1 recall confirmation
constexpr int CS_STORE_CONFIRM_BIT = 0;
constexpr int CS_MESSAGE_FILTER = 189;   // bit 0 time-code messages, bit 1 sync messages
constexpr int CS_NAME_MODE = 191;
constexpr int CS_NAME_MODE_BIT = 1;     // 1: show port names (UNIT NAME), 0: channel names
constexpr int CS_TALKBACK = 196;         // bit 0
constexpr int CS_TALKBACK_ASSIGN = 200;  // 10 bytes
// A byte per analog 2TR IN 1-2: bits 0-1 its source, bits 2-3 the second switches of its ports
// 320-323. Then the second switches of ports 324-331, a bit each, and the digital 2TR IN bits.
constexpr int CS_TWO_TRACK_IN = 240;
constexpr int CS_TWO_TRACK_SWITCHES = 242;
constexpr int CS_DIGITAL_TWO_TRACK_IN = 243;
constexpr int CS_FLIP = 259;             // bit 4: the lower row counts 1-24
// The user keys' assignment records, then the GPI ports' records (USER_KEY_RECORD_SIZE bytes
// each, eight of each kind), and a bit per GPI port in each register.
constexpr int USER_KEY_RECORD_SIZE = 8;
constexpr int CS_USER_RECORDS = 272;
constexpr int CS_GPI_RECORDS = 336;
constexpr int CS_GPI_POLARITY = 401;
constexpr int CS_GPI_MODE = 402;
constexpr int CS_GPI_ACTIVE = 403;
constexpr int CS_GPI_STATE = 404;
constexpr int CS_REMOTE_TYPE = 405;
// The function last left and its page.
constexpr int CS_LAST_FUNCTION = 406;
constexpr int CS_LAST_PAGE = 407;

// ---- Engine Setup -----------------------------------------------------------------------
constexpr int ES_END_SETUP = 64;         // four bytes
constexpr int ES_VIRTUAL_UNITS = 66;     // word: bit n = unit slot n treated as virtual
// Recall safe: a bit per input from ES_INPUT_RECALL_SAFE, per output from ES_OUTPUT_RECALL_SAFE;
// the STEREO outputs from bit ES_STEREO_SAFE_FIRST_BIT of ES_STEREO_RECALL_SAFE.
constexpr int ES_STEREO_RECALL_SAFE = 81;
constexpr int ES_INPUT_RECALL_SAFE = 82;
constexpr int ES_OUTPUT_RECALL_SAFE = 96;
constexpr int ES_STEREO_SAFE_FIRST_BIT = 4;
constexpr int ES_STEREO_MUTE_SAFE = 133;
constexpr int ES_RECALLED_SCENE = 162;   // word
// The effect racks 0-n-1 that run a branded model; each takes a GEQ pair from the top.
constexpr int ES_HMX_EFFECT_RACKS = 167;
constexpr int ES_CURRENT_SCENE = 164;    // word
// The CUE bytes of every strip, one bank per console; the second bank is ES_CUE_BANK_STRIDE on.
constexpr int ES_CUE_FIRST = 202;
constexpr int ES_CUE_LAST = 229;
constexpr int ES_CUE_BANK_STRIDE = 64;
// Bit 3 of this CUE byte (of the own console's bank) is the SUB IN CUE.
constexpr int ES_SUB_IN_CUE = 225;
constexpr int ES_SUB_IN_CUE_BIT = 3;
// Offsets in a cue block (and in the PC's record that saves one): a bit per input and per
// output, the mixed byte (bit 0 key-in, bits 1-2 STEREO, bit 3 sub-in), the effect byte, the
// DCA bits and the category flags byte.
constexpr int CUE_INPUTS_AT = 0;
constexpr int CUE_INPUT_BYTES = 14;
constexpr int CUE_OUTPUTS_AT = 14;
constexpr int CUE_OUTPUT_BYTES = 9;
constexpr int CUE_MIXED_AT = 23;
constexpr int CUE_EFFECT_AT = 24;
constexpr int CUE_DCAS_AT = 25;
constexpr int CUE_DCA_BYTES = 2;
constexpr int CUE_FLAGS_AT = 27;
// The effect CUE byte of the own console's bank: bit r cues effect rack r.
constexpr int ES_EFFECT_CUE = ES_CUE_FIRST + CUE_EFFECT_AT;
constexpr int ES_REMOTE_TYPE = 299;
// The engine's GPI ports, as in Console Setup.
constexpr int ES_GPI_STATE = 300;
constexpr int ES_GPI_RECORDS = 304;
constexpr int ES_GPI_POLARITY = 369;
constexpr int ES_GPI_MODE = 370;
constexpr int ES_GPI_ACTIVE = 371;
// Fader start by port: 0 starts by channel; n >= 1 watches FADER_START_UNITS units from unit
// n, whose port records (FADER_START_UNIT_BYTES each) follow; then unused bytes up to the end.
constexpr int ES_FADER_START_UNIT = 301;
// Head-amp RECALL SAFE: a bit per input unit port, 4 bytes per unit.
constexpr int ES_HEAD_AMP_RECALL_SAFE = 626;
constexpr int HEAD_AMP_RECALL_SAFE_BYTES = 4;
constexpr int ES_FADER_START_RECORDS = 372;
constexpr int ES_FADER_START_UNUSED = 468;
constexpr int ES_FADER_START_END = 484;
constexpr int FADER_START_UNITS = 3;
constexpr int FADER_START_UNIT_BYTES = 32;
