#pragma once
// The remote console models the remote-control link can identify, by model number
// (settings REMOTE ASGNRMCN): 0 none, 1-3 the recognised models.
#include <array>

constexpr std::array<const char*, 4> RemoteMachineNames = {
    "Not Assigned", "TQ440 V2", "TQ880 V2", "ZF720 V2"};
