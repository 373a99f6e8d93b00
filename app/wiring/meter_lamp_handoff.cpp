/*
 * Merges repeated meter lamp refreshes into one posted request, with gPending set from the post
 * until MeterLampRefreshTaken clears it.
 */
#include "app/wiring/meter_lamp_handoff.h"

#include <atomic>

#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"

namespace {

std::atomic<bool> gPending{false};
// Posted requests outlive the call that posts them.
const ViewRequest kMeterLampRequest{ViewOp::RefreshMeterLamp};

}  // namespace

void PostMeterLampRefresh(CSystemData& sd) {
  if (gPending.exchange(true)) return;
  // Without this reset, a failed post would block later refreshes.
  if (!sd.PostToView(WMU_VIEW_REQUEST, 0, reinterpret_cast<plat::LPARAM>(&kMeterLampRequest))) gPending = false;
}

void MeterLampRefreshTaken() { gPending = false; }
