#pragma once
// The main view's messages that the connection, the events and the transfers use, and the
// view requests: the data store runs on the data-receive thread and never calls a view object,
// so what it needs of the view (the message pane, the window mask, the top popup, a page
// refresh, a question about the view's state) goes as one sent WMU_VIEW_REQUEST whose lParam
// points at a ViewRequest, valid during the call. Without a view every request answers 0.
#include <cstdint>

#include "platform/sys/message.h"

// Screen and sequence messages (wParam, lParam as noted).
constexpr plat::UINT WMU_PAIRING_CHANGED = 0x0545;        // sent: as the pairing event
constexpr plat::UINT WMU_SCENE_RECALL = 0x0555;           // sent: 0 normal, 1 console, 2 version window
constexpr plat::UINT WMU_SCENE_STORE = 0x0556;            // sent: 0 or 1
constexpr plat::UINT WMU_LINK_PROGRESS = 0x0570;          // posted: percentage
constexpr plat::UINT WMU_LINK_CONNECT = 0x0573;           // posted: 0 open the CONNECTION popup
constexpr plat::UINT WMU_SETUP_PROGRESS = 0x0574;         // sent: 0-100, 255 finished
constexpr plat::UINT WMU_SETUP_PHASE = 0x0575;            // sent: 1 begin / 0 end, phase
constexpr plat::UINT WMU_CONSOLE_DISCONNECTED = 0x0577;   // posted: 1
constexpr plat::UINT WMU_KEEPALIVE_TIMER = 0x0580;        // posted: nonzero arm, 0 stop
constexpr plat::UINT WMU_FILE_PROGRESS_OPEN = 0x0602;     // sent: 1 open, 0 close
constexpr plat::UINT WMU_CONSOLE_WAITING = 0x0620;        // sent: 1 suspend, 0 release
constexpr plat::UINT WMU_DATA_RELOADED = 0x0621;          // sent to every open popup

// The console's panel keys and data wheel, routed by the view to the focused control. The
// control layer defines the same numbers under these names for its own side.
namespace link_view {
constexpr plat::UINT WMU_KEY = 0x0510;   // key code, 1 with Shift
constexpr plat::UINT WMU_JOG = 0x0511;   // signed steps, 1 with Shift
}  // namespace link_view

// Reasons of WMU_LINK_ERROR and WMU_LINK_REFUSED used here.
constexpr int LINK_ERROR_OVERLOAD = 2;
constexpr int LINK_REFUSED_VERSION = 2;
constexpr int LINK_REFUSED_ANSWER_OFFSET = 2;   // reason = the console's answer + 2

// One request to the view.
constexpr plat::UINT WMU_VIEW_REQUEST = 0x0680;

enum class ViewOp : int32_t {
  ShowConsoleMessage,      // a = code, text (may be null)
  WithdrawConsoleMessage,  // a = code, 255 any
  SetWindowMask,           // a = 1 unmask / 0 mask, b = reason
  GetMaskReason,           // -> reason, 0 unmasked
  CloseTopPopup,           // a = flag
  CloseAllPopups,          // unless the open dialog forbids it
  PopupDepth,              // -> number of open popups
  DialogLevel,             // -> level 0-7 of DialogFlag's kind
  RefreshCurrentPage,
  RefreshLowerPanels,
  RefreshTopBar,           // the whole top bar
  RefreshEditLamp,
  RefreshPairLamp,
  RefreshUserKeyStates,    // a = kind, b = first key, c = count
  RefreshUserKeyLed,       // a = key, b = bank
  UserKeyBank,             // -> current bank 1-3
  RefreshSceneIndicators,
  ChangeFunction,          // a = again
  SetIoLedTimer,           // a = led, b = on
  ApplyTapTempo,           // a = interval
  GetSceneLinkState,       // a = scene, b = link kind -> state
  RunVersionCheck,         // a = mode -> 0 passed
  SnapshotFaderLevels,
  CheckFaderStarts,
  ProgressSuppressed,      // -> 1 while the view suppresses setup progress
  ClearProgressSuppression,
  RecallScene,             // a = engine, b = scene, c = flag -> -1 refused
  ClearRecallField,
  ManagerVersionWord,      // -> the program's version word of the expected-version record
  EngineVersionWord,       // -> the expected engine version word
};

struct ViewRequest {
  ViewOp op;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  const char* text = nullptr;
};
