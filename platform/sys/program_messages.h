#pragma once
// The program's own window messages, 0x0500-0x0701: one table for the whole program. Sent
// messages run to the end before the sender goes on (also from the data-receive thread);
// posted ones are queued. Control notifications carry the control's id in wParam.
#include "platform/sys/message.h"

// ---- Control and input messages (0x0500-0x0519) -------------------------------------------
constexpr plat::UINT WMU_RADIO_RELEASE = 0x0500;      // to sibling radio buttons: turn off
constexpr plat::UINT WMU_CONTROL_CLICKED = 0x0501;    // lParam: 1 on, 0 off, 255 momentary release
constexpr plat::UINT WMU_VALUE_CHANGED = 0x0502;      // lParam: the proposed value
constexpr plat::UINT WMU_LABEL_CLICKED = 0x0503;      // lParam: the click value
constexpr plat::UINT WMU_GRID_CELL = 0x0504;          // lParam: -> {column, row, value}
constexpr plat::UINT WMU_GRID_CURSOR = 0x0505;        // lParam: -> {column, row}
constexpr plat::UINT WMU_GRID_FOCUS_LOST = 0x0506;
constexpr plat::UINT WMU_POPUP_RESULT = 0x0507;       // wParam 0, lParam: the popup's result
constexpr plat::UINT WMU_GRAPH_CLICKED = 0x0508;
constexpr plat::UINT WMU_BUTTON_COMMAND = 0x0509;
constexpr plat::UINT WMU_FADER_CHANGED = 0x050A;      // lParam: the new value
constexpr plat::UINT WMU_DRAG_BEGIN = 0x050B;         // lParam: -> the point
constexpr plat::UINT WMU_DRAG_MOVE = 0x050C;
constexpr plat::UINT WMU_DRAG_DROP = 0x050D;
constexpr plat::UINT WMU_LIST_SELECT = 0x050E;        // lParam: the selected row
constexpr plat::UINT WMU_KEY = 0x0510;                // wParam: key code, lParam: 1 with Shift
constexpr plat::UINT WMU_JOG = 0x0511;                // wParam: signed steps, lParam: 1 with Shift
constexpr plat::UINT WMU_CONTROL_FOCUS = 0x0512;
constexpr plat::UINT WMU_NAME_KEY = 0x0513;           // wParam: character, key or command
constexpr plat::UINT WMU_EQ_BAND_DRAG = 0x0514;       // accepted by EQ section owners; nothing sends it
constexpr plat::UINT WMU_SELECTMAP_CHANGED = 0x0515;
constexpr plat::UINT WMU_SELECTMAP_RANGE = 0x0516;    // lParam: the proposed value
constexpr plat::UINT WMU_BUTTON_PRESSED = 0x0518;     // first on every press; lParam 1 enabled
constexpr plat::UINT WMU_CELL_LABEL = 0x0519;         // lParam: packed pan position

// Key codes of WMU_KEY.
constexpr plat::WPARAM KEY_UP = 0;
constexpr plat::WPARAM KEY_DOWN = 1;
constexpr plat::WPARAM KEY_RIGHT = 2;
constexpr plat::WPARAM KEY_LEFT = 3;
constexpr plat::WPARAM KEY_PAGE_UP = 4;
constexpr plat::WPARAM KEY_PAGE_DOWN = 5;
constexpr plat::WPARAM KEY_ENTER = 6;
constexpr plat::WPARAM KEY_ESC = 15;

// Commands of WMU_NAME_KEY besides characters and the raw keys Backspace 8, End 35, Home 36.
constexpr plat::WPARAM NAME_KEY_COPY = 0x100;
constexpr plat::WPARAM NAME_KEY_PASTE = 0x101;
constexpr plat::WPARAM NAME_KEY_CURSOR_LEFT = 0x102;
constexpr plat::WPARAM NAME_KEY_CURSOR_RIGHT = 0x103;
constexpr plat::WPARAM NAME_KEY_INSERT = 0x105;
constexpr plat::WPARAM NAME_KEY_DELETE = 0x106;

// ---- Data-change messages (0x0520-0x053E): wParam the first address, lParam the length, or
// for a bit message a pointer to {bit, value} ----------------------------------------------
constexpr plat::UINT WMU_AREA_SCENE = 0x0520;
constexpr plat::UINT WMU_AREA_SCENE_BIT = 0x0521;
constexpr plat::UINT WMU_AREA_PATCH = 0x0522;
constexpr plat::UINT WMU_AREA_NAME = 0x0523;
constexpr plat::UINT WMU_AREA_UNIT = 0x0524;
constexpr plat::UINT WMU_AREA_UNIT_BIT = 0x0525;
constexpr plat::UINT WMU_AREA_COMMON_SETUP = 0x0526;
constexpr plat::UINT WMU_AREA_COMMON_SETUP_BIT = 0x0527;
constexpr plat::UINT WMU_AREA_CONSOLE_SETUP_A = 0x0528;
constexpr plat::UINT WMU_AREA_CONSOLE_SETUP_A_BIT = 0x0529;
constexpr plat::UINT WMU_AREA_ENGINE_SETUP = 0x052A;   // both engines
constexpr plat::UINT WMU_AREA_ENGINE_SETUP_BIT = 0x052B;
constexpr plat::UINT WMU_AREA_CONSOLE_STATUS_1 = 0x052C;
constexpr plat::UINT WMU_AREA_CONSOLE_STATUS_1_BIT = 0x052D;
constexpr plat::UINT WMU_AREA_ENGINE_STATUS = 0x052E;       // the selected engine's, from the view
constexpr plat::UINT WMU_AREA_ENGINE_STATUS_BIT = 0x052F;
constexpr plat::UINT WMU_AREA_MIDI = 0x0530;
constexpr plat::UINT WMU_AREA_MIDI_BIT = 0x0531;
constexpr plat::UINT WMU_AREA_TC_EVENT = 0x0532;
constexpr plat::UINT WMU_AREA_TC_EVENT_BIT = 0x0533;
constexpr plat::UINT WMU_AREA_FADER = 0x0534;
constexpr plat::UINT WMU_AREA_ENGINE_STATUS_A = 0x0535;
constexpr plat::UINT WMU_AREA_ENGINE_STATUS_A_BIT = 0x0536;
constexpr plat::UINT WMU_AREA_ENGINE_STATUS_B = 0x0537;
constexpr plat::UINT WMU_AREA_ENGINE_STATUS_B_BIT = 0x0538;
constexpr plat::UINT WMU_AREA_TRACKING = 0x0539;
constexpr plat::UINT WMU_AREA_TRACKING_BIT = 0x053A;
constexpr plat::UINT WMU_AREA_CONSOLE_SETUP_B = 0x053B;
constexpr plat::UINT WMU_AREA_CONSOLE_SETUP_B_BIT = 0x053C;
constexpr plat::UINT WMU_AREA_CONSOLE_STATUS_2 = 0x053D;
constexpr plat::UINT WMU_AREA_CONSOLE_STATUS_2_BIT = 0x053E;

// ---- Screen, popup and sequence messages (0x0540-0x0591) -----------------------------------
constexpr plat::UINT WMU_SEL_INPUT_CHANNEL = 0x0540;     // wParam: the selected input channel
constexpr plat::UINT WMU_SEL_OUTPUT_CHANNEL = 0x0541;    // wParam: the selected output channel
constexpr plat::UINT WMU_PAGE_REFRESH = 0x0543;          // wParam: the page's tab index
constexpr plat::UINT WMU_UNIT_STATE = 0x0544;            // wParam: 0 input / 1 output side, lParam: unit
constexpr plat::UINT WMU_PAIRING_CHANGED = 0x0545;       // as the pairing event
constexpr plat::UINT WMU_EXIT_REQUEST = 0x0551;          // ask for the exit confirmation
constexpr plat::UINT WMU_OPEN_SELECT_POPUP = 0x0552;     // wParam: mode, lParam: -> {argA, argB}
constexpr plat::UINT WMU_SELECT_RESULT = 0x0553;         // wParam: mode, lParam: the chosen value
constexpr plat::UINT WMU_OPEN_PAIR_POPUP = 0x0554;       // wParam: side (bits 0-7), lParam: channel
constexpr plat::UINT WMU_SCENE_RECALL = 0x0555;          // wParam: 0 normal, 1 console, 2 version window
constexpr plat::UINT WMU_SCENE_STORE = 0x0556;           // wParam: 0 or 1
constexpr plat::UINT WMU_SCENE_STORED = 0x0557;          // wParam: the scene stored or retitled
constexpr plat::UINT WMU_STORE_UNDO = 0x0559;            // wParam: 1
constexpr plat::UINT WMU_SET_OFFLINE = 0x055A;           // wParam: 1 offline / 0 online, lParam: reason
constexpr plat::UINT WMU_SCENE_ENTRY_CHANGED = 0x055C;   // wParam: scene, lParam: what changed
constexpr plat::UINT WMU_LIBBROWSER_NOTIFY = WMU_SCENE_ENTRY_CHANGED;   // the destination scene list's name for it
constexpr plat::UINT WMU_OPEN_SEND_OPERATION = 0x055D;   // wParam: target kind, lParam: channel << 8 | mix
constexpr plat::UINT WMU_TEXT_SOURCE_CHANGED = 0x055E;   // wParam: kind mask, lParam: index, 255 all
constexpr plat::UINT WMU_LINK_PROGRESS = 0x0570;         // wParam: percentage
constexpr plat::UINT WMU_LINK_STATE = 0x0571;            // wParam: the link state word
constexpr plat::UINT WMU_LINK_REFUSED = 0x0572;          // wParam: reason 1-6
constexpr plat::UINT WMU_LINK_CONNECT = 0x0573;          // wParam: 0 start, 1 confirm closing; lParam: flag
// The flag of WMU_LINK_CONNECT: who asks. The data store asks when the console has given its
// connection information, or at once for an engine that has no console.
constexpr plat::LPARAM LINK_CONNECT_FROM_MENU = 0;
constexpr plat::LPARAM LINK_CONNECT_FROM_CONSOLE = 15;
constexpr plat::LPARAM LINK_CONNECT_FROM_ENGINE = 16;
constexpr plat::UINT WMU_SETUP_PROGRESS = 0x0574;        // wParam: 0-100, 255 finished
constexpr plat::UINT WMU_SETUP_PHASE = 0x0575;           // wParam: 1 begin / 0 end, lParam: phase
constexpr plat::UINT WMU_LINK_ERROR = 0x0576;            // wParam: 1 time-out, 2 overload, 3 console connected
constexpr plat::UINT WMU_CONSOLE_DISCONNECTED = 0x0577;  // wParam: 1
constexpr plat::UINT WMU_OPEN_LRMONO_SELECT = 0x0578;    // wParam: channel kind, lParam: channel
constexpr plat::UINT WMU_SHOW_VERSION_CHECK = 0x0579;    // wParam: 3 (check mode)
constexpr plat::UINT WMU_PORT_FALLBACK = 0x057A;
constexpr plat::UINT WMU_REFRESH_TOP = 0x057B;
constexpr plat::UINT WMU_REMOTE_STATE = 0x057C;          // wParam: 1 or 0
constexpr plat::UINT WMU_KEEPALIVE_TIMER = 0x0580;       // wParam: nonzero arm, 0 stop
constexpr plat::UINT WMU_NAMEEDIT_CLICKED = 0x0590;
constexpr plat::UINT WMU_NAMEKEY_CHANGED = 0x0591;

// Reasons of WMU_SET_OFFLINE.
constexpr int LINK_MODE_REASON_NONE = 0;
constexpr int LINK_MODE_REASON_CONSOLE_LOADING = 1;
constexpr int LINK_MODE_REASON_SEND_FAILED = 2;

// ---- File, waiting and frame messages (0x0600-0x0701) --------------------------------------
constexpr plat::UINT WMU_FILE_LOAD_COMPLETE = 0x0600;     // from the worker: lParam the result (255 none)
constexpr plat::UINT WMU_INITIALIZE_COMPLETE = 0x0601;    // a whole-system file save finished
constexpr plat::UINT WMU_FILE_PROGRESS_OPEN = 0x0602;     // wParam: 1 open, 0 close
constexpr plat::UINT WMU_FILE_PROGRESS_BUTTON = 0x0603;   // wParam: 0 hide, 1 show CANCEL
constexpr plat::UINT WMU_FILE_PROGRESS_POS = 0x0604;      // wParam: the progress value
constexpr plat::UINT WMU_FILE_PROGRESS_TEXT = 0x0605;     // wParam: text code 0x80-0x83
constexpr plat::UINT WMU_FILE_SAVE_PROGRESS = 0x0606;     // wParam: text code
constexpr plat::UINT WMU_CONSOLE_WAITING = 0x0620;        // wParam: 1 suspend, 0 release
constexpr plat::UINT WMU_RELOAD_POPUPS = 0x0621;          // to every open popup
constexpr plat::UINT WMU_FRAME_ACTIVATED = 0x0622;
// 0x0680 is the view request (data/store/system_data_view_requests.h).
constexpr plat::UINT WMU_DRIVE_CHANGE = 0x0690;   // our own: a drive or folder watcher saw a change (wParam: what)
constexpr plat::UINT WMU_INPATCH_EDIT = 0x0700;           // wParam: grid value, lParam: cell value
constexpr plat::UINT WMU_OUTPATCH_EDIT = 0x0701;
