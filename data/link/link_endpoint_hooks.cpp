/*
 * Supplies default hook bodies that lead back into the data store: most pass their arguments on to
 * the CSystemData method of the same name, while message boxes become text output. They are
 * defined here because the header only forward-declares CSystemData, and calling its members needs
 * the full class.
 */
#include "data/link/link_endpoint_hooks.h"

#include <cstdio>

#include "data/store/system_data.h"

void LinkEndpointHooks::EventProc(CSystemData& sd, int operation, int event, const uint8_t* data, int length) {
  sd.EventProc(operation, event, data, length);
}

void LinkEndpointHooks::OnTransferReceived(CSystemData& sd, AreaCode area, int operation, int address,
                                           const uint8_t* data, int length) {
  sd.OnTransferReceived(area, operation, address, data, length);
}

void LinkEndpointHooks::RunInitialSync(CSystemData& sd, AreaCode area, int address, int length) {
  sd.RunInitialSync(area, address, length);
}

void LinkEndpointHooks::RefreshAfterDataChange(CSystemData& sd, int mode) { sd.RefreshAfterDataChange(mode); }

void LinkEndpointHooks::CheckUsbConnection(CSystemData& sd) { sd.CheckUsbConnection(); }

void LinkEndpointHooks::ShowMessageBox(CSystemData& sd, const std::string& text,
                                       const std::string& caption, LinkBoxIcon /*icon*/) {
  std::fprintf(stderr, "%s: %s\n", caption.empty() ? "VX4E Manager" : caption.c_str(), text.c_str());
  // Passed through "%s" so that a percent sign in the text is not read as a format.
  sd.m_ErrorLog.LogOut("%s", text.c_str());
}
