/*
 * Keeps one process-wide copy of the registered entries, handed out by reference.
 */
#include "data/link/simulation_link.h"

namespace {
SimulationEntries gEntries;
}

void SetSimulationEntries(const SimulationEntries& entries) { gEntries = entries; }

const SimulationEntries& GetSimulationEntries() { return gEntries; }
