#include "app/wiring/program_shell.h"

#include "app/dialogs/about_dialog.h"
#include "app/dialogs/option_dialog.h"
#include "controls/base/skin_host.h"

OptionDialogResult ProgramShell::RunOptionDialog(CSystemData& sd) {
  COptionDlg dialog(sd);
  dialog.DoModal(GetSkinHost().MainView());
  return dialog.Result();
}

void ProgramShell::ShowAboutDialog(CSystemData& sd) {
  // Modal with no parent, as the framework's About box.
  CAboutDlg dialog(sd);
  dialog.DoModal(nullptr);
}
