#pragma once
// Local levels (0-127; below 0 counts as 0, above 127 as 127) in the remote console's scales.
#include <cstdint>

int InputLevelToRemote(int level);    // input faders, send and DCA levels: 0-1023
int OutputLevelToRemote(int level);   // output faders: 0-1023
int LfeLevelToRemote(int level);      // LFE level: 0-255

// Back from the remote scales (values clamped to 0-1023, LFE 0-255) to local levels 0-127.
int RemoteFaderToInputLevel(int value);
int RemoteFaderToOutputLevel(int value);
int RemoteLfeToLevel(int value);
