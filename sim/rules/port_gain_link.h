#pragma once
// Head-amp gains as the console links them: GAIN GANG moves every port patched to the
// partner of a ganged channel pair (and, in turn, the ports ganged to those) by the same
// step, shortened so that no member leaves its range; A/B LINK carries a card's A/B selector
// through the linked pairs; AUTO GAIN ADJUSTMENT gives each selected input the opposite
// change on its attenuator.
#include <cstdint>

#include "data/io/port_lists.h"
#include "sim/virtual_cmu.h"

// Input ports: 0-319 card ports, 320-331 the console's own inputs, 332-347 effect returns,
// 348-371 GEQ returns.
constexpr int PORT_CONSOLE_INPUT_FIRST = 320;
constexpr int PORT_END = 372;

// 0 no gain, 1 two-byte card port with an A/B selector, 2 and 3 card ports, 4 console input,
// 5 effect return, 6 GEQ return.
int PortKind(VirtualCmu& cmu, int port);

// Forget the port groups (after patch, pair-flag, selector or preview changes). The entry
// point takes the lock.
void VirtualCmuClearPortCaches(VirtualCmu& cmu);
void VirtualCmuResetPorts(VirtualCmu& cmu);

// A one-byte unit write at a unit slot's selector or gain bytes (row of the unit port table).
void VirtualCmuUnitPortWrite(VirtualCmu& cmu, int row, uint8_t* message, SimImage unit);
// A one-byte Console Setup write at 44-55, already limited to 20.
void VirtualCmuOnConsoleInputGain(VirtualCmu& cmu, uint8_t* message);

// The PC's receive path hands over each 32-byte Unit write while the simulation answers in
// the console's place: applied to the PC's image, with the attenuators following the gains
// when AUTO GAIN ADJUSTMENT is on. Takes the lock.
void VirtualCmuApplyReceivedUnitData(VirtualCmu& cmu, const uint8_t* message, SimImage pcUnit);

// Before and after a change of the patch or the cards: which inputs keep automatic gain
// adjustment.
void VirtualCmuSaveUnitLayout(VirtualCmu& cmu, SimImage unit, SimImage scene);
void VirtualCmuLoadPatchKeepMask(VirtualCmu& cmu, SimImage scene);
void VirtualCmuDropChangedPatches(VirtualCmu& cmu, SimImage oldPatch, SimImage newPatch, bool force);
void VirtualCmuDropChangedPorts(VirtualCmu& cmu, SimImage oldUnit, SimImage newUnit, SimImage patch);
// After a recalled unit setup: each input the patch-keep mask still holds takes the opposite
// of its port's gain change since the layout was saved on its attenuator. The result marks
// the attenuator groups changed: bits 0-3 inputs 24g to 24g + 23, bits 4 and 5 the stereo
// inputs 96-103 and 104-111.
uint8_t VirtualCmuCompensateGains(VirtualCmu& cmu, SimImage unit, SimImage patch, SimImage scene);
