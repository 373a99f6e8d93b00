#include "tests/support/atlas/popup_atlas.h"

#include <fstream>
#include <string>

#include "app/dialogs/progress_popup.h"
#include "bench/view_shell.h"
#include "controls/base/popup_base.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/midi_gpi/midi_event_popup.h"
#include "screens/setup/file/file_viewer_popup.h"
#include "tests/support/atlas/window_tree.h"

namespace {

constexpr ui::UINT kProgressBaseId = 1536;
constexpr int kCommentBytes = 64;

// <name>.png and <name>.txt of an open popup; the tree starts with the popup's client size.
void WritePopupFiles(CPBase& popup, const char* name, const std::filesystem::path& folder) {
  popup.Grab().SavePng((folder / (std::string(name) + ".png")).string());
  std::ofstream tree(folder / (std::string(name) + ".txt"));
  const ui::Rect client = popup.GetClientRect();
  tree << "# client " << client.Width() << 'x' << client.Height() << '\n';
  DumpWindowTree(popup, tree);
}

// Runs a popup built in place, writes it under `name` and ends it.
void WriteBuiltPopup(CPBase& popup, const char* name, const std::filesystem::path& folder) {
  ui::Application::ProcessEvents();
  WritePopupFiles(popup, name, folder);
  popup.EndPopup(-1);
  ui::Application::ProcessEvents();
}


}  // namespace

bool WritePopup(Shell& shell, const PopupShot& shot, const std::filesystem::path& folder) {
  shell.Write(CS_FUNCTION_PAGE + shot.function, shot.page);
  ui::Window* page = shell.View().PageTab().GetCurrentPage();
  if (!page) return false;
  const int depth = PopupStack.depth;
  page->SendMessage(WMU_CONTROL_CLICKED, shot.clickId, shot.clickState);
  ui::Application::ProcessEvents();
  if (PopupStack.depth <= depth) return false;
  CPBase* popup = PopupStack.entries[PopupStack.depth - 1];
  WritePopupFiles(*popup, shot.name, folder);
  popup->EndPopup(-1);
  ui::Application::ProcessEvents();
  return true;
}

void WriteViewTree(Shell& shell, const std::filesystem::path& folder) {
  std::ofstream tree(folder / "view.txt");
  DumpWindowTree(shell.View(), tree);
  // Popups that no page of the atlas opens: the view's progress popup as a load shows it, the
  // scene store's MIDI EVENT SETUP over an empty comment and the LOAD / SAVE file viewer.
  CPProgress progress(&shell.View(), kProgressBaseId, "LOAD", 0);
  progress.Run();
  WriteBuiltPopup(progress, "progress", folder);
  const uint8_t comment[kCommentBytes] = {};
  CPMidiEventSetup midiEvent(&shell.View(), 0, 0, comment);
  WriteBuiltPopup(midiEvent, "midi_event_setup", folder);
  sysfile::MainHeader header{};
  CPFileViewer viewer("/atlas/SHOW.VX4", header, &shell.View());
  viewer.Run();
  WriteBuiltPopup(viewer, "file_viewer", folder);
}
