#include "data/store/system_data.h"

plat::LRESULT CSystemData::RequestView(const ViewRequest& request) {
  return SendToView(WMU_VIEW_REQUEST, 0, reinterpret_cast<plat::LPARAM>(&request));
}
