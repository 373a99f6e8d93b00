/*
 * Judges from the link type, the line state and the engine's status whether an engine can be used
 * now.
 */
#include "app/top_bar/engine_availability.h"

#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"

namespace {
}  // namespace

bool IsEngineOnlyLink(const CSystemData& sd) { return IsEngineOnly(sd); }

bool IsEngineAvailable(const CSystemData& sd, int engine) {
  const int e = engine < 0 ? sd.GetSelectedEngine() : (engine ? 1 : 0);
  if (sd.m_bOffline) return false;
  if (sd.m_byOwnId == LINK_ID_PC_CONSOLE) {
    // Through a console, the console's own line to this engine must be up too.
    if (sd.GetConsoleStatusBit(CST_LINK_DOWN, e, 0)) return false;
  } else if (e == 1 && IsEngineOnly(sd)) {
    return false;
  }
  return sd.GetEngineStatusByte(EST_ENGINE_RUNNING, e) == 1;
}
