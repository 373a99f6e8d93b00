#include "app/dialogs/option_dialog.h"

#include <algorithm>

#include "data/store/system_data.h"
#include "remote/midi_port_manager.h"
#include "remote/remote_link.h"
#include "platform/ui/message_box.h"

namespace {

constexpr int kRemoteActive = 1;
constexpr int kIndexTyped = -2;   // the port was typed, not chosen

constexpr const char* kInitAllQuestion = "Will initialize ALL memories.\n      Are you sure?";
constexpr const char* kInitCurrentQuestion = "Will initialize CURRENT memories.\n           Are you sure?";
constexpr const char* kCompleted = "Completed.";
constexpr const char* kCaption = "Option";

// A drop-down list's rectangle is its closed box, 14 units high; the toolkit sizes the opened
// list itself, so the 48- and 49-unit heights of a resource's drop height have no place here.
ui::FormTemplate OptionTemplate() {
  using K = ui::FormItemKind;
  return {kCaption,
          {211, 205},
          "Arial",
          9,
          {{K::GroupBox, "Communication Setup", {7, 4, 139, 68}},
           {K::Static, "Communication Port", {17, 14, 113, 22}},
           {K::EditableDropDown, "", {24, 25, 124, 39}, OPTION_PORT_ID},
           {K::Static, "Meter Request", {17, 44, 78, 52}},   // up to the radios: the text shows whole
           {K::Radio, "ON", {79, 43, 126, 53}, OPTION_METER_ON_ID},
           {K::Radio, "OFF", {79, 54, 125, 64}, OPTION_METER_OFF_ID},
           {K::GroupBox, "Remote Control Setup", {7, 71, 139, 137}},
           {K::Static, "Out Port", {17, 80, 113, 88}},
           {K::DropDown, "", {24, 91, 124, 105}, OPTION_REMOTE_OUT_ID},
           {K::Static, "In Port", {17, 107, 113, 115}},
           {K::DropDown, "", {24, 118, 124, 132}, OPTION_REMOTE_IN_ID},
           {K::GroupBox, "Memory Setup", {6, 139, 139, 198}},
           {K::Button, "Initialize All Memories", {14, 153, 130, 167}, OPTION_INIT_ALL_ID},
           {K::Button, "Initialize Current Memories", {14, 175, 130, 189}, OPTION_INIT_CURRENT_ID},
           {K::Button, "OK", {150, 8, 200, 22}, OPTION_OK_ID},
           {K::DefaultButton, "CANCEL", {150, 31, 200, 45}, OPTION_CANCEL_ID}}};
}

}  // namespace

COptionDlg::COptionDlg(CSystemData& sd) : ui::FormDialog(OptionTemplate()), m_Store(sd) {}

bool COptionDlg::OnInitDialog() {
  CSystemData& sd = m_Store;
  sd.EnumMidiOutDevices();
  m_nMidiCount = sd.m_DeviceList.usbCount;
  m_Result.interfaceType = sd.m_nInterfaceType;
  FillPortList();
  m_Result.meterRequest = m_nMeterAtOpening = sd.m_bMeterRequest;
  m_Result.meterInterval = m_nIntervalAtOpening = sd.m_nMeterInterval;
  CheckItem(m_Result.meterRequest ? OPTION_METER_ON_ID : OPTION_METER_OFF_ID, true);
  // The remote link runs while it is active and not paused (taken offline by REMOTE).
  const RemoteLink* link = CurrentRemoteLink();
  const bool remoteRunning = sd.m_nRemoteMode == kRemoteActive && !(link && link->Offline());
  const bool mayInitialise = sd.m_bOffline != 0 && !remoteRunning;
  EnableItem(OPTION_INIT_ALL_ID, mayInitialise);
  EnableItem(OPTION_INIT_CURRENT_ID, mayInitialise);
  StartTimer(OPTION_DEVICE_TIMER, OPTION_DEVICE_TIMER_MS);
  RemoteDeviceLists(m_RemoteOut, m_RemoteIn);
  FillRemoteList(OPTION_REMOTE_OUT_ID, m_RemoteOut, sd.m_strRemoteMidiOut, m_nRemoteOut);
  FillRemoteList(OPTION_REMOTE_IN_ID, m_RemoteIn, sd.m_strRemoteMidiIn, m_nRemoteIn);
  EnableItem(OPTION_REMOTE_OUT_ID, !remoteRunning);
  EnableItem(OPTION_REMOTE_IN_ID, !remoteRunning);
  return true;
}

void COptionDlg::FillPortList() {
  const CSystemData& sd = m_Store;
  const auto& names = sd.m_DeviceList.names;
  ClearList(OPTION_PORT_ID);
  m_bTyped = false;
  if (names.empty()) {
    m_nPortIndexAtOpening = 0;
    m_nPortIndex = 0;
    m_strPortName.clear();
  } else {
    for (const std::string& name : names) AddListItem(OPTION_PORT_ID, name);
    const auto found = std::find(names.begin(), names.end(), sd.m_szDevice);
    m_nPortIndexAtOpening = found == names.end() ? -1 : static_cast<int>(found - names.begin());
    ChoosePort(found == names.end() ? 0 : m_nPortIndexAtOpening);
  }
  SelectListItem(OPTION_PORT_ID, names.empty() ? -1 : m_nPortIndex);
  EnableItem(OPTION_PORT_ID, PortChoosable());
}

// Only an offline program with its interface library may change the port.
bool COptionDlg::PortChoosable() const { return m_Store.m_hInterfaceLib != nullptr && m_Store.m_bOffline != 0; }

void COptionDlg::ChoosePort(int index) {
  const auto& names = m_Store.m_DeviceList.names;
  if (index < 0 || index >= static_cast<int>(names.size())) return;
  m_nPortIndex = index;
  m_bTyped = false;
  m_strPortName = names[static_cast<size_t>(index)];
  m_Result.interfaceType = CSystemData::IsKnownUsbOutName(m_strPortName) ? INTERFACE_USB_MIDI : INTERFACE_SERIAL;
}

// The remote link's device lists, entry 0 (none) first; without a link only that entry.
void COptionDlg::RemoteDeviceLists(std::vector<std::string>& out, std::vector<std::string>& in) {
  out.assign(1, std::string());
  in.assign(1, std::string());
  RemoteLink* link = CurrentRemoteLink();
  if (!link) return;
  MidiPortManager& ports = link->Ports();
  ports.FindOutput(link->OutputDeviceName());   // re-lists when devices came or went
  ports.FindInput(link->InputDeviceName());
  std::string name;
  for (int i = 1; ports.GetOutputName(i, &name) == 0; ++i) out.push_back(name);
  for (int i = 1; ports.GetInputName(i, &name) == 0; ++i) in.push_back(name);
}

void COptionDlg::FillRemoteList(int id, const std::vector<std::string>& names, const std::string& stored, int& index) {
  ClearList(id);
  if (names.empty()) {
    AddListItem(id, stored);
    index = 0;
  } else {
    for (const std::string& name : names) AddListItem(id, name);
    const auto found = std::find(names.begin(), names.end(), stored);
    index = found == names.end() ? 0 : static_cast<int>(found - names.begin());
  }
  SelectListItem(id, index);
}

void COptionDlg::InitializeMemories(bool all) {
  const char* question = all ? kInitAllQuestion : kInitCurrentQuestion;
  if (ui::MessageBox(nullptr, question, kCaption, ui::MessageIcon::Warning,
                     ui::MessageButtons::OkCancelDefaultCancel) != ui::MessageResult::Ok)
    return;
  m_Store.InitializeMemories(all ? 1 : 0);
  ui::MessageBox(nullptr, kCompleted, kCaption, ui::MessageIcon::Information);
}

void COptionDlg::OnOk() {
  CSystemData& sd = m_Store;
  StopTimer(OPTION_DEVICE_TIMER);
  m_Result.bits = 0;
  // A line that is not open (its port went away, or never opened) is opened again, also on
  // the port it had: plugging an adapter in again and choosing OK is enough.
  const bool reopen = PortChoosable() && !sd.m_bPortOpen && !sd.m_DeviceList.names.empty();
  if (m_bTyped) {
    // A typed path is listed as a serial port when such a device exists.
    const int index = sd.AddSerialPath(m_strPortName);
    if (index != m_nPortIndexAtOpening || reopen) m_Result.bits |= OPTION_DEVICE_CHANGED;
    m_Result.deviceIndex = index;
    m_Result.interfaceType = INTERFACE_SERIAL;
  } else if (m_nPortIndex != m_nPortIndexAtOpening || reopen) {
    m_Result.bits |= OPTION_DEVICE_CHANGED;
    m_Result.deviceIndex = m_nPortIndex;
  }
  if (m_Result.meterRequest != m_nMeterAtOpening) m_Result.bits |= OPTION_METER_SWITCH_CHANGED;
  if (m_Result.meterInterval != m_nIntervalAtOpening) m_Result.bits |= OPTION_METER_INTERVAL_CHANGED;
  const int out = ListSelection(OPTION_REMOTE_OUT_ID), in = ListSelection(OPTION_REMOTE_IN_ID);
  // A new device reaches its link thread, which closes the old port and opens the new one.
  RemoteLink* link = CurrentRemoteLink();
  if (out != m_nRemoteOut && out >= 0 && out < static_cast<int>(m_RemoteOut.size())) {
    sd.m_strRemoteMidiOut = m_RemoteOut[static_cast<size_t>(out)];
    if (link) link->SetOutputDevice(sd.m_strRemoteMidiOut, out);
  }
  if (in != m_nRemoteIn && in >= 0 && in < static_cast<int>(m_RemoteIn.size())) {
    sd.m_strRemoteMidiIn = m_RemoteIn[static_cast<size_t>(in)];
    if (link) link->SetInputDevice(sd.m_strRemoteMidiIn, in);
  }
  EndDialog(m_Result.bits);
}

void COptionDlg::OnCommand(int id, int notification) {
  switch (id) {
    case OPTION_PORT_ID:
      if (notification == ui::FORM_SELECTION_CHANGED) {
        ChoosePort(ListSelection(OPTION_PORT_ID));
      } else if (notification == ui::FORM_TEXT_CHANGED) {
        m_bTyped = true;
        m_nPortIndex = kIndexTyped;
        m_strPortName = ItemText(OPTION_PORT_ID);
      }
      return;
    case OPTION_METER_ON_ID: m_Result.meterRequest = 1; return;
    case OPTION_METER_OFF_ID: m_Result.meterRequest = 0; return;
    case OPTION_INIT_ALL_ID: InitializeMemories(true); return;
    case OPTION_INIT_CURRENT_ID: InitializeMemories(false); return;
    case OPTION_OK_ID: OnOk(); return;
    case OPTION_CANCEL_ID: OnCancel(); return;
    default: return;
  }
}

void COptionDlg::OnTimer(int id) {
  if (id != OPTION_DEVICE_TIMER) return;
  // A USB-MIDI device plugged in or out shows in the list within two seconds.
  m_Store.EnumMidiOutDevices();
  if (m_Store.m_DeviceList.usbCount == m_nMidiCount) return;
  m_nMidiCount = m_Store.m_DeviceList.usbCount;
  FillPortList();
}

void COptionDlg::OnCancel() {
  StopTimer(OPTION_DEVICE_TIMER);
  m_Result = {};
  EndDialog(0);
}
