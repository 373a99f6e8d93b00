/*
 * Supplies default hook bodies that forward to the system-data object or to a free function.
 */
#include "data/store/startup_hooks.h"

#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"

void ShellHooks::LoadVersionData(CSystemData& sd) { sd.m_VersionData.Load(sd.m_szAppDir); }

void StoreStateHooks::ResetTransientState(CSystemData& sd, int mode) { sd.ResetTransientState(mode); }

// The leading :: reaches the free function, which this method's own name would otherwise hide.
void StoreStateHooks::SetCurrentDataModified(CSystemData&, int kind) { ::SetCurrentDataModified(kind, 1); }

void RemoteLinkHooks::ShowSetupDialog(CSystemData& sd) {
  sd.m_ErrorLog.LogOut("%s", "[Remote] The remote control setup dialog is not built yet.");
}
