#pragma once
// The main frame's menu and its command numbers.
#include "platform/ui/frame_window.h"

constexpr plat::UINT ID_APP_ABOUT = 57664;
constexpr plat::UINT ID_APP_EXIT = 57665;
constexpr plat::UINT ID_MANAGER_OPTION = 32847;
constexpr plat::UINT ID_REMOTE_CONTROL_SETUP = 32848;

const ui::Menu& MainMenu();
