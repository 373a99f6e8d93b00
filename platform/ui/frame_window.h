#pragma once
// A top-level frame window: caption or none, an optional menu bar, and a client area below the
// menu in which its children are placed. Menu items arrive as WM_COMMAND with the item's id.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace ui {

struct MenuItem {
  std::string text;   // '&' marks the mnemonic
  UINT command = 0;
};
struct MenuPopup {
  std::string text;
  std::vector<MenuItem> items;
};
using Menu = std::vector<MenuPopup>;

class FrameWindow : public Window {
 public:
  // Where the frame goes for the height its menu bar takes (0 without a menu): the whole window
  // on the screen, menu included.
  using Placement = std::function<Rect(int menuBarHeight)>;
  // `style` WS_POPUP or WS_CAPTION with WS_SYSMENU / WS_MINIMIZEBOX; no sizing border. `menu`
  // may be null.
  bool CreateFrame(const std::string& title, const Placement& place, uint32_t style, const Menu* menu);
  // The height the menu bar takes (0 without a menu).
  int MenuBarHeight() const;
  // The menu as the menu bar holds it (empty without one).
  Menu ShownMenu() const;

 private:
  struct FrameImpl;
  std::shared_ptr<FrameImpl> frame_;
};

}  // namespace ui
