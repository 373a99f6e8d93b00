/*
 * Merges a library entry into the Unit image in place and reports the outcome, with the simulation
 * told afterwards which image the merge replaced.
 */
#include "data/io/unit_entry_recall.h"

#include <array>
#include <cstring>

#include "data/io/record_merge.h"
#include "data/link/simulation_link.h"
#include "data/link/link_message.h"

UnitEntryMerge ApplyUnitEntry(uint8_t* unit, const uint8_t* entry, int simulated) {
  // The flag is global, so a hit left by an earlier merge would otherwise be reported for this
  // one.
  UnitRecallLockHit = 0;
  UnitEntryMerge merge{};
  merge.changed = ApplyUnitRecord(unit, entry, simulated) != 0;
  merge.locked = UnitRecallLockHit != 0;
  return merge;
}

void DropChangedUnitPorts(uint8_t* before, const uint8_t* unit, const uint8_t* patch) {
  const SimulationEntries& simulation = GetSimulationEntries();
  if (simulation.dropChangedPorts) simulation.dropChangedPorts(before, unit, patch);
}

UnitEntryMerge MergeUnitEntry(uint8_t* unit, const uint8_t* patch, const uint8_t* entry, int simulated, bool autoGain) {
  std::array<uint8_t, UNIT_IMAGE_SIZE> before{};
  // The copy must precede the merge, which overwrites the only other record of the old ports.
  if (autoGain) std::memcpy(before.data(), unit, before.size());
  const UnitEntryMerge merge = ApplyUnitEntry(unit, entry, simulated);
  if (autoGain) DropChangedUnitPorts(before.data(), unit, patch);
  return merge;
}
