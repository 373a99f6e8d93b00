#pragma once
// The merge of a unit library entry into the current Unit image, the one step a unit library
// RECALL and a scene recall that links the entry share. With AUTO GAIN ADJUSTMENT the inputs
// whose port changed its card or its A/B input lose their adjustment (the simulation forgets
// them in its patch-keep mask), since their old gain says nothing about the new source.
#include <cstdint>

struct UnitEntryMerge {
  bool changed;   // the merged image differs from the entry
  bool locked;    // parameter locks kept parts of the current setup
};

// The caller holds the store's image lock for each of these.
// The merge alone.
UnitEntryMerge ApplyUnitEntry(uint8_t* unit, const uint8_t* entry, int simulated);
// The adjustment the inputs on `patch` lose between the Unit image `before` the merge and `unit`.
void DropChangedUnitPorts(uint8_t* before, const uint8_t* unit, const uint8_t* patch);
// Both at once, over the patch as it stands: `patch` is the patch the merged ports feed.
UnitEntryMerge MergeUnitEntry(uint8_t* unit, const uint8_t* patch, const uint8_t* entry, int simulated, bool autoGain);
