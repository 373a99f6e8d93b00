#pragma once
// The shell's hooks in the program: "VERSION.DAT" read into the store's record, and the
// framework dialogs the data store runs, shown over the program's main window.
#include "data/store/startup_hooks.h"

class ProgramShell : public ShellHooks {
 public:
  OptionDialogResult RunOptionDialog(CSystemData& sd) override;
  void ShowAboutDialog(CSystemData& sd) override;
};
