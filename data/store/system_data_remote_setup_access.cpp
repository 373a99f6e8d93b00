// The remote link's setup dialog and model names, reached through the data store.
#include "data/store/remote_machine_names.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"

int CSystemData::ShowRemoteSetupDialog() {
  RemoteLinkSlot::Get().ShowSetupDialog(*this);
  return 1;
}

int CSystemData::HideRemoteSetupDialog() {
  RemoteLinkSlot::Get().HideSetupDialog(*this);
  return 1;
}

std::string CSystemData::GetRemoteMachineName(int n) const {
  if (n < 0 || n >= static_cast<int>(RemoteMachineNames.size())) return {};
  return RemoteMachineNames[static_cast<size_t>(n)];
}
