#include "data/store/system_data.h"

namespace {
constexpr int kYieldBelowLevel = 2;   // dialog levels 0 and 1 give way
}  // namespace

plat::LRESULT CSystemData::RequestView(const ViewRequest& request) {
  return SendToView(WMU_VIEW_REQUEST, 0, reinterpret_cast<plat::LPARAM>(&request));
}

bool CSystemData::ViewPopupsYieldToConsole() {
  return RequestView({ViewOp::PopupDepth}) > 0 && RequestView({ViewOp::DialogLevel}) < kYieldBelowLevel;
}
