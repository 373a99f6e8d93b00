#pragma once
// Event numbers (the link address of an area-48 message) the data store sends or handles.
#include <cstdint>

constexpr int EVT_SCENE_KEY = 0;
constexpr int EVT_SUM_ERR = 2;
constexpr int EVT_POPUPS_CLOSED = 4;
constexpr int EVT_SCENE_KEY_REFUSED = 6;
constexpr int EVT_INIT_REQ = 7;
// Its data byte: the console loaded the PC's map, and the map was applied.
constexpr int INIT_REQ_LOADED = 0;
constexpr int INIT_REQ_APPLIED = 2;
// Events the PC accepts without acting on them.
constexpr int EVT_ACCEPTED_8 = 8;
constexpr int EVT_ACCEPTED_10 = 10;
constexpr int EVT_ACCEPTED_26 = 26;
constexpr int EVT_PAIR_QUERY = 12;
constexpr int EVT_PAIR_ANSWER = 14;
constexpr int EVT_PING = 16;
constexpr int EVT_PING_ANSWER = 18;
constexpr int EVT_UPLOAD_STEP = 19;
constexpr int EVT_ENGINE_STATUS_RELOAD = 22;
constexpr int EVT_CASCADE_REFUSED = 23;
constexpr int EVT_SETUP_CHANGED = 24;
constexpr int EVT_SCENE_RECALLED = 28;
// 1: a scene list edit runs on the PC until event 4 answers its scene table change.
constexpr int EVT_SCENE_MEMORY_BUSY = 30;
constexpr int EVT_CONNECT_ENDED = 31;
constexpr int EVT_CHECKSUM = 58;
constexpr int EVT_PANEL_KEYS = 284;
constexpr int EVT_PGMEFF_RCL = 288;
constexpr int EVT_IO_ERROR = 298;
constexpr int EVT_TAP_TEMPO = 304;
constexpr int EVT_IO_ACTIVITY = 310;
constexpr int EVT_TC_EVENT_RECALL = 311;   // one byte: 0 the selected event, 1 the previous, 2 the next
constexpr int EVT_WRAPPED_WRITE = 312;
constexpr int EVT_PAIR_CHANGED = 330;
constexpr int EVT_PAIR_RELEASED = 334;
constexpr int EVT_SCENE_UPDATE = 338;
// A GEQ pair's link: high byte source, low byte destination; bit 7 marks a GEQ overwritten.
constexpr int EVT_GEQ_LINK = 340;
constexpr int EVT_LIBRARY_RECORD_COPY = 348;   // a recalled library record, for a second console
constexpr int EVT_CONSOLE_MESSAGE = 382;
constexpr int EVT_MIDI_TABLES = 390;
constexpr int EVT_ENGINE_CONNECT = 396;
constexpr int EVT_ENGINE_CONNECT_ANSWER = 397;
constexpr int EVT_SETUP_PROGRESS_ALT = 398;
constexpr int EVT_TRANSFER_CONTROL = 399;
constexpr int EVT_TRANSFER_NOTICE = 401;
constexpr int EVT_LOADING_FILE = 403;
constexpr int EVT_LIBRARY_CHANGED = 404;
constexpr int EVT_DIRECTORY_CHANGED = 406;
constexpr int EVT_CONSOLE_WAITING = 408;
constexpr int EVT_USB_CONNECTED = 409;
constexpr int EVT_CONSOLE_LOADING = 410;
constexpr int EVT_RELOAD = 412;
constexpr int EVT_CHANNEL_BLOCK = 413;
constexpr int EVT_CHANNEL_CHANGED = 416;
constexpr int EVT_UNIT_SLOT = 418;
constexpr int EVT_FORWARD = 420;
constexpr int EVT_CASCADE_WRITE = 421;
constexpr int EVT_SETUP_PROGRESS = 423;
// The send jobs of one input channel or MIX, and the channel copy and move.
constexpr int EVT_MIX_MINUS = 424;
constexpr int EVT_SEND_POINT = 428;
constexpr int EVT_SEND_LEVEL_COPY = 432;
constexpr int EVT_SEND_ON = 436;
constexpr int EVT_CH_COPY = 440;
constexpr int EVT_CH_MOVE = 442;
constexpr int EVT_PATCH_CHANGED = 443;
constexpr int EVT_UNIT_PORT_NAMES = 465;
constexpr int EVT_CUE_RECORDS = 512;
constexpr int EVT_CONSOLE_TEXT = 4096;

// Two 31-byte cue records, one per console.
constexpr int CUE_RECORDS_SIZE = 62;
extern uint8_t gabyCueRecords[CUE_RECORDS_SIZE];
// Data-wheel steps of event 284 since the last forward.
extern int32_t gnJogCount;
// 1 when the engine on the line reported itself as engine B.
extern uint8_t gbyLinkedEngine;
