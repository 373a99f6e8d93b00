#pragma once
// The main view's messages that the connection, the events and the transfers use, and the
// view requests: the data store runs on the data-receive thread and never calls a view object,
// so what it needs of the view (the message pane, the window mask, the top popup, a page
// refresh, a question about the view's state) goes as one sent WMU_VIEW_REQUEST whose lParam
// points at a ViewRequest, valid during the call. Without a view every request answers 0.
#include <cstdint>

#include "platform/sys/program_messages.h"

// Reasons of WMU_LINK_ERROR and WMU_LINK_REFUSED used here.
constexpr int LINK_ERROR_OVERLOAD = 2;
constexpr int LINK_REFUSED_VERSION = 2;
constexpr int LINK_REFUSED_ANSWER_OFFSET = 2;   // reason = the console's answer + 2

// The interval bits of a tap-tempo event and of its ApplyTapTempo request.
constexpr int TAP_INTERVAL_MASK = 0x0FFF;

// One request to the view.
constexpr plat::UINT WMU_VIEW_REQUEST = 0x0680;

enum class ViewOp : int32_t {
  ShowConsoleMessage,      // a = code, text (may be null)
  WithdrawConsoleMessage,  // a = code, 255 any
  SetWindowMask,           // a = 1 unmask / 0 mask, b = reason
  GetMaskReason,           // -> reason, 0 unmasked
  CloseTopPopup,           // a = flag
  CloseAllPopups,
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
  ShowLinkError,           // text: a link or interface failure, shown as a CONNECTION ERROR popup
  RefreshMeterLamp,        // posted after meter data: the top bar's comm-in lamp
  StoreRequestedScene,     // the console's store while the simulation answers
  ClearOperationBusy,      // the console's event 4 ends a scene operation
};

struct ViewRequest {
  ViewOp op;
  int32_t a = 0;
  int32_t b = 0;
  int32_t c = 0;
  const char* text = nullptr;
};
