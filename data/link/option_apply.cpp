// The Option and About dialogs as the data store runs them: the shell shows them, the store
// applies what the Option dialog chose.
#include <algorithm>

#include "data/link/link_endpoint_hooks.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"

namespace {

constexpr int kDeviceChanged = 1;
constexpr int kMeterSwitchChanged = 2;
constexpr int kMeterIntervalChanged = 4;
constexpr const char* kPortKeptText = "The port did not open; the previous port is kept.";

}  // namespace

int CSystemData::ShowAboutDialog() {
  ShellSlot::Get().ShowAboutDialog(*this);
  return 0;
}

int CSystemData::RunOptionDialog() {
  const OptionDialogResult chosen = ShellSlot::Get().RunOptionDialog(*this);
  if (chosen.bits & kMeterSwitchChanged) {
    m_bMeterRequest = chosen.meterRequest;
    RequestView({ViewOp::RefreshCurrentPage});
    WriteMeterSwitchSetting(chosen.meterRequest);
    if (!chosen.meterRequest) {
      SetMeterRequestOnOff(1);
      LinkEndpointSlot::Get().RefreshMeterLamp(*this);
    }
  }
  if (chosen.bits & kMeterIntervalChanged) m_nMeterInterval = chosen.meterInterval;
  if (chosen.bits & kDeviceChanged) {
    const int32_t previousType = m_nInterfaceType;
    const std::string previousDevice = m_szDevice;
    m_nInterfaceType = chosen.interfaceType;
    SelectDevice(chosen.deviceIndex);
    if (!m_bPortOpen && m_szDevice != previousDevice) {
      // Nothing was saved yet: the line goes back to the port that worked.
      const auto& names = m_DeviceList.names;
      const auto back = std::find(names.begin(), names.end(), previousDevice);
      m_nInterfaceType = previousType;
      if (back != names.end()) SelectDevice(static_cast<int>(back - names.begin()));
      RequestView({ViewOp::ShowLinkError, 0, 0, 0, kPortKeptText});
    } else {
      m_DeviceList.selectedUsb = m_nInterfaceType == INTERFACE_USB_MIDI ? chosen.deviceIndex : -1;
      WriteDeviceSetting(m_szDevice.c_str());
    }
  }
  return chosen.bits != 0 ? 1 : 0;
}
