#pragma once
// Program window messages that the data store posts to the main view (besides the
// data-change messages of link_message.h).
#include "platform/sys/message.h"

// wParam 1 go offline (lParam = reason), 0 go online.
constexpr plat::UINT WMU_SET_OFFLINE = 0x055A;

// Reasons of WMU_SET_OFFLINE.
constexpr int LINK_MODE_REASON_NONE = 0;
constexpr int LINK_MODE_REASON_CONSOLE_LOADING = 1;
constexpr int LINK_MODE_REASON_SEND_FAILED = 2;

// Link supervision and the receive path (wParam, lParam as noted).
constexpr plat::UINT WMU_UNIT_STATE = 0x0544;      // sent: 0 input / 1 output side, unit
constexpr plat::UINT WMU_LINK_STATE = 0x0571;      // posted: 1 line alive, 0 silent
constexpr plat::UINT WMU_LINK_REFUSED = 0x0572;    // posted: reason 1-6
constexpr plat::UINT WMU_LINK_ERROR = 0x0576;      // 1 time-out, 2 overload, 3 console connected
constexpr plat::UINT WMU_PORT_FALLBACK = 0x057A;   // posted: back to the previous port
constexpr plat::UINT WMU_REFRESH_TOP = 0x057B;     // posted: redraw the top bar

constexpr int LINK_ERROR_TIMEOUT = 1;
constexpr int LINK_REFUSED_DURING_CONNECT = 3;
