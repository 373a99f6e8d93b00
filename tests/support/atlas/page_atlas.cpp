// Walks every page of every display function of the real view offscreen and writes, for each,
// the view's picture (f<function>_p<page>.png) and the page's window tree (.txt) into a folder:
// renders to compare before and after a change, and trees to compare with a layout; then the
// popups the functions open (popup_atlas.h) under the popup's name, and the extra entries of
// each function (atlas_entry.h).
//   QT_QPA_PLATFORM=offscreen page_atlas <folder> [function ...]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "bench/view_shell.h"
#include "controls/base/popup_base.h"
#include "controls/base/popup_stack.h"
#include "screens/page/function_captions.h"
#include "tests/support/atlas/atlas_entry.h"
#include "tests/support/atlas/popup_atlas.h"
#include "tests/support/atlas/scene_effect_atlas.h"
#include "tests/support/atlas/states_atlas.h"
#include "tests/support/atlas/window_tree.h"

namespace {

// The tables of extra entries, one per area of the program.
using EntryTable = std::span<const AtlasEntry> (*)();
constexpr EntryTable kEntryTables[] = {ChannelAtlasEntries, ProcessingAtlasEntries, SceneEffectAtlasEntries,
                                       StatesAtlasEntries};

// The top popup's picture and tree, or the view's picture and the current page's tree when no
// popup is open.
void WriteShown(Shell& shell, const std::string& name, const std::filesystem::path& folder) {
  const int top = GetTopPopupIndex();
  CPBase* popup = top < POPUP_STACK_MAX ? PopupStack.entries[static_cast<size_t>(top)] : nullptr;
  (popup ? popup->Grab() : shell.View().Grab()).SavePng((folder / (name + ".png")).string());
  std::ofstream tree(folder / (name + ".txt"));
  ui::Window* root = popup ? popup : shell.View().PageTab().GetCurrentPage();
  if (root) DumpWindowTree(*root, tree);
}

// The popup tables of the atlas, one per area.
constexpr std::span<const PopupShot> (*kPopupTables[])() = {MonitorPopupShots};

void WritePopups(Shell& shell, int function, const std::filesystem::path& folder) {
  for (auto table : kPopupTables)
    for (const PopupShot& shot : table())
      if (shot.function == function && !WritePopup(shell, shot, folder))
        std::fprintf(stderr, "page_atlas: %s did not open\n", shot.name);
}

void WritePage(Shell& shell, int function, int page, const std::filesystem::path& folder) {
  shell.Write(CS_FUNCTION_PAGE + function, page);
  char name[32];
  std::snprintf(name, sizeof name, "f%02d_p%02d", function, page);
  WriteShown(shell, name, folder);
}

void WriteEntries(int function, const std::filesystem::path& folder) {
  for (EntryTable table : kEntryTables)
    for (const AtlasEntry& entry : table()) {
      if (entry.function != function) continue;
      Shell shell(function);
      shell.Write(CS_FUNCTION_PAGE + function, entry.page);
      entry.prepare(shell);
      WriteShown(shell, entry.name, folder);
      shell.View().CloseAllPopups();
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: page_atlas <folder> [function ...]\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  std::vector<int> functions;
  for (int i = 2; i < argc; ++i) functions.push_back(std::atoi(argv[i]));
  if (functions.empty())
    for (int f = 0; f < FUNCTION_COUNT; ++f) functions.push_back(f);
  for (int function : functions) {
    {
      Shell shell(function);
      if (function == functions.front()) WriteViewTree(shell, folder);
      for (int page = 0; page < PageCountOf(function); ++page) WritePage(shell, function, page, folder);
      WritePopups(shell, function, folder);
    }
    WriteEntries(function, folder);
  }
  return 0;
}
