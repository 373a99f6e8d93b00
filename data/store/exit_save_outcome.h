#pragma once
// The exit's save of the backups: the files it could not write, and whether their names were
// kept where the next start looks for them.
#include <string>
#include <vector>

struct ExitSaveOutcome {
  std::vector<std::string> unsaved;
  bool recorded = true;
};
