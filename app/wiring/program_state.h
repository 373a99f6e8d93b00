#pragma once
// What the program's composition must give back when it ends: its hook slots and the
// program-wide state a run changes. Tests check it after each composition they build, so that
// no test starts on what another left.
#include <string>
#include <vector>

// The names of the hook slots still filled and of the program-wide state not at its start
// value; empty when everything is back. Without `shutdownFlags` the flags of the shut-down
// (gbProgramStop, gbProgramClosing) are left out: the program's own end sets them.
std::vector<std::string> StrayProgramState(bool shutdownFlags = true);
