/*
 * Sets whichever of the two published events is present, reading each slot once so the null test
 * and the call use the same pointer.
 */
#include "data/link/meter_wake_events.h"

std::atomic<plat::Event*> ghMeterWakeEvent{nullptr};
std::atomic<plat::Event*> ghGeqMeterWakeEvent{nullptr};

void SignalMeterWakeEvents() {
  for (std::atomic<plat::Event*>* slot : {&ghMeterWakeEvent, &ghGeqMeterWakeEvent}) {
    if (plat::Event* event = slot->load()) event->Set();
  }
}
