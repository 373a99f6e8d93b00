#pragma once
// Popups of the atlas: each row opens one popup the way a user does (a click on the control of
// a page that opens it) and the atlas writes the popup's picture and window tree.
#include <filesystem>
#include <span>

#include "platform/ui/window_messages.h"

class Shell;

struct PopupShot {
  const char* name;    // file name of the picture and the tree
  int function;
  int page;
  ui::UINT clickId;    // WMU_CONTROL_CLICKED to the page with this id
  ui::LPARAM clickState;
};

// The MONITOR, MIDI/GPI/TC and UTILITY popups.
std::span<const PopupShot> MonitorPopupShots();

// Opens the row's popup in `shell`, writes <name>.png and <name>.txt and closes the popup again.
// False when the click opened no popup.
bool WritePopup(Shell& shell, const PopupShot& shot, const std::filesystem::path& folder);

// The whole view's window tree (top bar, tab strip, lower panel, menu, panes) as view.txt.
void WriteViewTree(Shell& shell, const std::filesystem::path& folder);
