#pragma once
// Which simulation entry takes the messages of an area while the simulation answers in the
// console's place, and which of its results means the entry took the message.
#include "data/link/link_message.h"
#include "data/link/simulation_link.h"

enum class SimulationTake { Always, WhenZero, WhenNonzero };

struct SimulationRoute {
  AreaCode area;
  SimulationEntry SimulationEntries::*entry;
  SimulationTake take;
};

// nullptr for an area the simulation has no entry for.
const SimulationRoute* FindSimulationRoute(AreaCode area);
