/*
 * Zeroes the library memory by default, or does nothing when none is allocated.
 */
#include "data/sync/sync_service_hooks.h"

#include <cstring>

#include "data/store/system_data.h"

void SyncServiceHooks::ResetLibraryMemory(CSystemData& sd) {
  if (sd.m_pLibMemory) std::memset(sd.m_pLibMemory.get(), 0, LIBRARY_MEMORY_SIZE);
}
