#pragma once
// The program's simulated console, wired to the data store: it shares the store's setup,
// status, tracking, TC Event and MIDI images, answers through the bound interface library,
// and takes the link senders' messages for the areas it models.
#include "data/link/link_message.h"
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

// What the program's composition forwards to the simulation from the data store's seams:
// a 32-byte Unit write the receive path got while the simulation answers (applied to the
// PC's image here, with the attenuators following; always true).
bool ApplyReceivedUnitDataToSimulation(CSystemData& store, AreaCode area, int address, const uint8_t* data,
                                       int length);

// The unit type byte of a unit slot in the live set of an engine's simulated images.
int SimulatedUnitTypeByte(int engine, int slot);
// What the data store asks of the program's simulation (each takes its lock).
// Preview off (unless kept), the recall engine idle, no answer awaited.
void ResetProgramSimulationState(bool keepPreview);
// The engine index from Console Setup A, the PC images copied in (when `copy`), the port
// caches cleared.
void RefreshProgramSimulationImages(bool copy);
// A preview starts: the simulation takes the selected engine and copies of the PC's images.
void TakeProgramSimulationPreviewImages();
// One block of Scene, Patch, Unit and Name (the console's current memory) into set A of both
// engines.
void LoadProgramSimulationMemory(const uint8_t* memory);
// A Unit write the engine made while no console is attached, into set A of `engine`.
void MirrorProgramSimulationUnit(int engine, int address, const uint8_t* data, int length);
