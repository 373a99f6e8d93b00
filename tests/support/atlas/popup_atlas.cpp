#include "tests/support/atlas/popup_atlas.h"

#include <fstream>
#include <string>

#include "bench/view_shell.h"
#include "controls/base/popup_base.h"
#include "platform/sys/program_messages.h"
#include "tests/support/atlas/window_tree.h"

bool WritePopup(Shell& shell, const PopupShot& shot, const std::filesystem::path& folder) {
  shell.Write(CS_FUNCTION_PAGE + shot.function, shot.page);
  ui::Window* page = shell.View().PageTab().GetCurrentPage();
  if (!page) return false;
  const int depth = PopupStack.depth;
  page->SendMessage(WMU_CONTROL_CLICKED, shot.clickId, shot.clickState);
  ui::Application::ProcessEvents();
  if (PopupStack.depth <= depth) return false;
  CPBase* popup = PopupStack.entries[PopupStack.depth - 1];
  popup->Grab().SavePng((folder / (std::string(shot.name) + ".png")).string());
  std::ofstream tree(folder / (std::string(shot.name) + ".txt"));
  DumpWindowTree(*popup, tree);
  popup->EndPopup(-1);
  ui::Application::ProcessEvents();
  return true;
}
