// The list of devices the user can choose: the machine's serial ports, sorted, then the
// console family's USB-MIDI outputs, sorted among themselves.
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "data/link/system_data_device_list.h"
#include "data/store/system_data.h"
#include "platform/sys/midi_port.h"
#include "platform/sys/serial_port.h"

// Compares character by character, not by number, so COM10 comes before COM2: the first difference
// is '1' against '2'. When one name begins with the other, the shorter comes first.
int ComparePortNames(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // tolower needs a value in the unsigned char range; a plain char above 127 could arrive
    // negative.
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CSystemData::EnumSerialPorts() { return FillSerialPortList(plat::ListSerialPorts()); }

int CSystemData::FillSerialPortList(std::vector<std::string> ports) {
  // Rebuilding the serial part empties the whole list; the USB-MIDI part follows it.
  m_DeviceList.names.clear();
  // FillMidiOutList subtracts this count from the list size, so it must not outlive the names it
  // counted.
  m_DeviceList.usbCount = 0;
  std::sort(ports.begin(), ports.end(),
            [](const std::string& a, const std::string& b) { return ComparePortNames(a, b) < 0; });
  for (const std::string& port : ports) {
    if (m_DeviceList.names.size() >= DEVICE_LIST_MAX) break;
    // A longer path cannot be held; cutting it would name another device.
    if (port.empty() || port.size() > DEVICE_NAME_MAX) continue;
    m_DeviceList.names.push_back(port);
  }
  return m_DeviceList.names.empty() ? 0 : 1;
}

// Returns the index of the path in the list, adding it if it is an existing character device, or
// -1 when it is not one or the list is full.
int CSystemData::AddSerialPath(const std::string& path) {
  auto& names = m_DeviceList.names;
  const auto listed = std::find(names.begin(), names.end(), path);
  if (listed != names.end()) return static_cast<int>(listed - names.begin());
  std::error_code error;
  if (path.empty() || path.front() != '/' || !std::filesystem::is_character_file(path, error)) return -1;
  if (names.size() >= DEVICE_LIST_MAX) return -1;
  // The path goes behind the serial ports and ahead of the USB part. With five names, two of them
  // USB, it lands at index 3, and a selected USB index of 4 must become 5.
  const auto at = names.end() - m_DeviceList.usbCount;
  if (m_DeviceList.selectedUsb >= 0) ++m_DeviceList.selectedUsb;
  const auto added = names.insert(at, path);   // may move the list: measure from it after
  return static_cast<int>(added - names.begin());
}

int CSystemData::EnumMidiOutDevices() { return FillMidiOutList(plat::MidiOutputNames()); }

// Replaces only the USB tail, so the serial part keeps its indexes and a repeated call adds no
// duplicates. Returns 1 when the current device is one of the listed USB outputs.
int CSystemData::FillMidiOutList(const std::vector<std::string>& outputs) {
  auto& names = m_DeviceList.names;
  names.resize(names.size() - static_cast<size_t>(m_DeviceList.usbCount));
  m_DeviceList.usbCount = 0;
  m_DeviceList.selectedUsb = -1;
  const size_t firstUsb = names.size();
  for (const std::string& output : outputs) {
    if (names.size() >= DEVICE_LIST_MAX) break;
    if (output.size() > DEVICE_NAME_MAX || !IsKnownUsbOutName(output)) continue;
    // Searching from firstUsb keeps the serial names out of the ordering; the tail stays sorted
    // after each insertion.
    auto at = std::upper_bound(names.begin() + static_cast<std::ptrdiff_t>(firstUsb), names.end(), output);
    names.insert(at, output);
    ++m_DeviceList.usbCount;
  }
  // Only the USB part is searched, but the stored index counts from the start of the whole list.
  auto found = std::find(names.begin() + static_cast<std::ptrdiff_t>(firstUsb), names.end(), m_szDevice);
  if (found == names.end()) return 0;
  m_DeviceList.selectedUsb = static_cast<int>(found - names.begin());
  return 1;
}
