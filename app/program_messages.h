#pragma once
// Program window messages of the application shell.
#include "platform/sys/message.h"

// To the main view: ask for the exit confirmation (the frame's close, the Exit command).
constexpr plat::UINT WMU_EXIT_REQUEST = 0x0551;
// To the main view: the main window became active.
constexpr plat::UINT WMU_FRAME_ACTIVATED = 0x0622;
