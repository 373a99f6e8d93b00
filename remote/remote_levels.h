#pragma once
// Local levels (0-127; below 0 counts as 0, above 127 as 127) in the remote console's scales.
#include <cstdint>

int InputLevelToRemote(int level);    // input faders, send and DCA levels: 0-1023
int OutputLevelToRemote(int level);   // output faders: 0-1023
int LfeLevelToRemote(int level);      // LFE level: 0-255
