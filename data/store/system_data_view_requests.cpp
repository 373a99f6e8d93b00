#include "data/store/system_data.h"

namespace {
constexpr int kYieldBelowLevel = 2;   // dialog levels 0 and 1 give way
constexpr int kSceneRefusedAboveLevel = 3;   // the level of the scene store popup
}  // namespace

plat::LRESULT CSystemData::RequestView(const ViewRequest& request) {
  return SendToView(WMU_VIEW_REQUEST, 0, reinterpret_cast<plat::LPARAM>(&request));
}

bool CSystemData::ViewPopupsYieldToConsole() {
  return RequestView({ViewOp::PopupDepth}) > 0 && RequestView({ViewOp::DialogLevel}) < kYieldBelowLevel;
}

bool CSystemData::SceneRequestRefused() {
  return m_bSceneBusy || RequestView({ViewOp::DialogLevel}) > kSceneRefusedAboveLevel;
}
