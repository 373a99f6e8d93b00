#pragma once
// A top-level frame window: caption or none, an optional menu bar, and a client area below the
// menu in which its children are placed. Menu items arrive as WM_COMMAND with the item's id.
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
  // `rect` is the whole window on the screen (menu included); `style` WS_POPUP or WS_CAPTION with
  // WS_SYSMENU / WS_MINIMIZEBOX; no sizing border. `menu` may be null.
  bool CreateFrame(const std::string& title, const Rect& rect, uint32_t style, const Menu* menu);
  // The height the menu bar takes (0 without a menu).
  int MenuBarHeight() const;
  // The same for a menu that is not shown yet, so that a frame can be sized before it exists.
  static int MenuBarHeightFor(const Menu& menu);
  // The menu as the menu bar holds it (empty without one).
  Menu ShownMenu() const;

 private:
  struct FrameImpl;
  std::shared_ptr<FrameImpl> frame_;
};

}  // namespace ui
