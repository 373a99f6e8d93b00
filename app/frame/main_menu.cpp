/*
 * Builds the frame's menu on the first call and hands out that same object afterwards.
 */
#include "app/frame/main_menu.h"

const ui::Menu& MainMenu() {
  static const ui::Menu menu{
      {"&File", {{"E&xit", ID_APP_EXIT}}},
      {"&Option", {{"&Manager Option", ID_MANAGER_OPTION}, {"&Remote Control Setup", ID_REMOTE_CONTROL_SETUP}}},
      {"&Help", {{"&About VX4E Manager...", ID_APP_ABOUT}}},
  };
  return menu;
}
