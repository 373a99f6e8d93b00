#pragma once
// Addresses in the Console Status (CST_) and Engine Status (EST_) images that more than one
// part of the program reads or writes. A word address names the first of its two bytes.

// ---- Console Status ---------------------------------------------------------------------
constexpr int CST_APPLICATION_VERSION = 60;   // word
// Bit e: the link to engine e is down (the console skips it); bit 3: the other console.
constexpr int CST_LINK_DOWN = 71;
constexpr int CST_LINK_LOST = 76;              // word
constexpr int CST_GPI_IN = 78;                 // a bit per GPI input
constexpr int CST_REMOTE_STATUS = 79;          // the remote machine's status

// ---- Engine Status ----------------------------------------------------------------------
constexpr int EST_LINK_LOST = 38;              // word
constexpr int EST_CONSOLE_ATTACHED = 66;       // word: 0 when no console is attached
constexpr int EST_SAMPLING_RATE = 68;          // the engine's rate code: 2 is 44.1 kHz, 3 is 48 kHz
constexpr int EST_ENGINE_RUNNING = 78;
constexpr int EST_GPI_IN = 2736;               // a bit per GPI input
constexpr int EST_REMOTE_STATUS = 2737;        // the remote machine's status
// A board's identity byte at EST_BOARD_IDS + its item; the first four boards carry none.
constexpr int EST_BOARD_IDS = 66;

// ---- Both status images -----------------------------------------------------------------
// They open with a version record per board item: the version word, then the reply flag.
constexpr int STATUS_BOARD_RECORD_SIZE = 4;
constexpr int STATUS_BOARD_REPLY_FLAG = 3;     // in the record: 0 until the board replied
