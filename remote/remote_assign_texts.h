#pragma once
// The fixed texts that name the remote assignment settings' values.
#include <string>

constexpr const char* RemoteNoAssignText = "NO ASSIGN";
constexpr int REMOTE_LOCAL_PAIRS = 56;
constexpr int REMOTE_MIX_BLOCKS = 6;
constexpr int REMOTE_SCENE_WINDOWS = 19;

// Local input pair p (0-55) in pair mode 0 (horizontal) or 1 (vertical).
const std::string& LocalPairChoiceTexts(int pairMode, int pair);
// Remote channel pair k (0-47) of REMOTE MACHINE `machine`, by the local pair mode.
const std::string& RemotePairLabelTexts(int machine, int pairMode, int pair);
const char* RemoteAuxLabelTexts(int machine);
// MIX block 0-5 for a remote console with 8 (twelveBus false) or 12 aux buses.
const char* MixBlockTexts(int block, bool twelveBus);
const std::string& SceneWindowTexts(int window);
