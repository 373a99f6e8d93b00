/*
 * Packs two CM_SYSTEM bits into a mode 0-3, the dual console bit weighing 2; 0 without system
 * data.
 */
#include "screens/routing/system/system_diagram_map.h"

#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

int GetLineSelMode() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return 0;
  return sd->GetCommonSetupBit(CM_SYSTEM, CM_SYSTEM_DUAL_CONSOLE_BIT) * 2 + sd->GetCommonSetupBit(CM_SYSTEM, 0);
}
