#pragma once
// The wake events of the level-meter and GEQ-meter drawing threads. Each thread publishes
// its own event here while it runs (null otherwise); the receive path signals them after
// meter data arrived.
#include <atomic>

#include "platform/sys/sync.h"

extern std::atomic<plat::Event*> ghMeterWakeEvent;
extern std::atomic<plat::Event*> ghGeqMeterWakeEvent;

// Signals both events; one that is null is skipped.
void SignalMeterWakeEvents();
