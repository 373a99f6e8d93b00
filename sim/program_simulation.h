#pragma once
// The program's simulated console, wired to the data store: it shares the store's setup,
// status, tracking, TC Event and MIDI images, answers through the bound interface library,
// and takes the link senders' messages for the areas it models.
#include "sim/virtual_cmu.h"

class CSystemData;

// The simulation installed last (a detached one before any install).
VirtualCmu& ProgramVirtualCmu();

// Makes a fresh simulation over the store, copies the store's scene, patch, unit and name
// images into it and registers its entries with the senders. Call once the images are
// loaded, before the first sender runs.
void InstallProgramSimulation(CSystemData& store);
// Unregisters the entries; the senders then pass every message to the line.
void RemoveProgramSimulation();

// The unit type byte of a unit slot in the live set of an engine's simulated images.
int SimulatedUnitTypeByte(int engine, int slot);
