/*
 * Maps an area code to the simulation entry for its messages and to the result that counts as
 * taken, by a linear search of a constant table. Areas with a second code have a row for each
 * code, both leading to the same entry.
 */
#include "data/link/simulation_route_table.h"

namespace {

using E = SimulationEntries;
using T = SimulationTake;
constexpr AreaCode B = AREA_SECOND_OFFSET;

constexpr SimulationRoute kSimulationRoutes[] = {
    {AREA_SCENE, &E::receiveScene, T::Always},
    {AREA_SCENE + B, &E::receiveScene, T::Always},
    {AREA_PATCH, &E::receivePatch, T::Always},
    {AREA_PATCH + B, &E::receivePatch, T::Always},
    {AREA_UNIT, &E::receiveUnit, T::Always},
    {AREA_UNIT + B, &E::receiveUnit, T::Always},
    {AREA_NAME, &E::receiveName, T::Always},
    {AREA_NAME + B, &E::receiveName, T::Always},
    {AREA_ENGINE_SETUP, &E::receiveEngineSetup, T::WhenZero},
    {AREA_ENGINE_SETUP + B, &E::receiveEngineSetup, T::WhenZero},
    {AREA_CONSOLE_SETUP, &E::receiveConsoleSetup, T::WhenZero},
    {AREA_CONSOLE_SETUP + B, &E::receiveConsoleSetup, T::WhenZero},
    {AREA_TRACKING, &E::receiveTracking, T::WhenZero},
    {AREA_TRACKING + B, &E::receiveTracking, T::WhenZero},
    {AREA_COMMON_SETUP, &E::receiveCommonSetup, T::WhenZero},
    {AREA_EVENT, &E::receiveEvent, T::WhenNonzero},
};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run. Its entry is a
// member pointer to be applied to a SimulationEntries object, where the function may still be
// null.
const SimulationRoute* FindSimulationRoute(AreaCode area) {
  for (const SimulationRoute& route : kSimulationRoutes) {
    if (route.area == area) return &route;
  }
  return nullptr;
}
