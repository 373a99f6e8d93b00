#pragma once
// The atlas entries of page states their first showing does not reach: the rack page under
// each effect type, and the states of the other pages named with their entries.
#include <span>

#include "tests/support/atlas/atlas_entry.h"

std::span<const AtlasEntry> StatesAtlasEntries();
