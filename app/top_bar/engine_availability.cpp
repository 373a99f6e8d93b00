#include "app/top_bar/engine_availability.h"

#include "data/store/system_data.h"
#include "data/sync/sync_support.h"

namespace {
constexpr int kStatusLineDown = 71;       // Console Status: bit e set, engine e is cut off
constexpr int kStatusEngineRunning = 78;  // Engine Status
}  // namespace

bool IsEngineOnlyLink(const CSystemData& sd) { return IsEngineOnly(sd); }

bool IsEngineAvailable(const CSystemData& sd, int engine) {
  const int e = engine < 0 ? sd.GetSelectedEngine() : (engine ? 1 : 0);
  if (sd.m_bOffline) return false;
  if (sd.m_byOwnId == LINK_ID_PC_CONSOLE) {
    if (sd.GetConsoleStatusBit(kStatusLineDown, e, 0)) return false;
  } else if (e == 1 && IsEngineOnly(sd)) {
    return false;
  }
  return sd.GetEngineStatusByte(kStatusEngineRunning, e) == 1;
}
