#pragma once
// After a large change the simulated console brings the other memories up to date in one
// step: the PC's images are overwritten from the engine's, a mirrored engine gets a copy, and
// in front of a real engine whole blocks go over the line.
#include <cstdint>

#include "sim/virtual_cmu.h"

// Refresh list indexes (bits 0-7 of the argument).
constexpr int REFRESH_ALL = 0;
constexpr int REFRESH_ENGINE_SELECTION = 1;
constexpr int REFRESH_MIRROR = 2;
constexpr int REFRESH_MIRROR_BACK = 3;
constexpr int REFRESH_SCENE_AND_PATCH = 4;
constexpr int REFRESH_SCENE_AND_NAMES = 5;
constexpr int REFRESH_COPY_ONLY = 0x100;   // copy rows only, nothing is sent

// Walks the refresh list of the current set (preview, mirror mode) for the index.
void VirtualCmuSendBlockList(VirtualCmu& cmu, int list);
