#pragma once
// Bringing what the engines detect together with what is configured, slot by slot, and
// cleaning up what a unit change leaves behind (patch words, key-in sources, card settings,
// names, fader-start settings). Runs only while the program plays the console's part.
#include <cstdint>

#include "data/io/unit_bookkeeping.h"

// The first slot (0-15) the view should look at, or -1. mode 0: a received write; 1: a
// re-evaluation after an operation-mode or engine change.
int ReconcileEngineUnits(int engine, int address, int length, int mode);
// Adopts the detected configuration of all slots into the Unit image; 1 when it changed.
int ReconcileDetectedUnits();
void SnapshotUnitSlotStates();
void ApplyUnitSlotConfig(int engine, int isOutput, int unit, int reset);
int FixPatchForUnit(int engine, int isOutput, int unit, int reset);
void ApplyUnitDefaultsForMode();
// The console exchanged a slot (unit event): remember what the engine reports, adopt it, fix
// the patch and reset the names; `simulatedType` is the slot's type byte in the simulation.
void ApplyUnitSlotChange(int engine, int isOutput, int unit, int reset, int simulatedType);

int SlotHeaderConflicts(int slot, const uint8_t* header);
void MergeDetectedCards(int oldType, uint8_t* cards, int newType, const uint8_t* detected);
void ClearChangedCardSettings(int engine, int isOutput, int unit, int newType);
void ClearCardFaderStart(int unit, int c);
// Sends input unit `unit`'s port settings and glyph-switch bytes from the Unit image, and with
// `bitLength` its TDIF bit-length byte.
void SendInputSettings(int unit, bool bitLength);
int ResetInputUnitSettings(int unit, uint8_t* unitRecord, int reset);
int ResetOutputUnitSettings(int unit, uint8_t* unitRecord, int reset);
