// The Option and About dialogs as the data store runs them: the shell shows them, the store
// applies what the Option dialog chose, and initialises the memories when asked.
#include <algorithm>
#include <filesystem>
#include <mutex>

#include "data/io/unit_reconcile.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/maps/setup_addresses.h"
#include "data/store/data_file_hooks.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"

namespace {

constexpr const char* kPortKeptText = "The port did not open; the previous port is kept.";

}  // namespace

int CSystemData::ShowAboutDialog() {
  ShellSlot::Get().ShowAboutDialog(*this);
  return 0;
}

int CSystemData::RunOptionDialog() {
  const OptionDialogResult chosen = ShellSlot::Get().RunOptionDialog(*this);
  if (chosen.bits & OPTION_METER_SWITCH_CHANGED) {
    m_bMeterRequest = chosen.meterRequest;
    RequestView({ViewOp::RefreshCurrentPage});
    WriteMeterSwitchSetting(chosen.meterRequest);
    if (!chosen.meterRequest) {
      SetMeterRequestOnOff(1);
      LinkEndpointSlot::Get().RefreshMeterLamp(*this);
    }
  }
  if (chosen.bits & OPTION_METER_INTERVAL_CHANGED) m_nMeterInterval = chosen.meterInterval;
  if ((chosen.bits & OPTION_DEVICE_CHANGED) && chosen.deviceIndex < 0) {
    // A typed port that names no device: the line stays as it is.
    RequestView({ViewOp::ShowLinkError, 0, 0, 0, kPortKeptText});
  } else if (chosen.bits & OPTION_DEVICE_CHANGED) {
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

namespace {

// The directory files that "Initialize All Memories" deletes before the library memory is
// built anew.
constexpr const char* kDirectoryFiles[] = {
    "Data\\Scene\\Scene.dat", "Data\\Unit\\Unit.dat",     "Data\\Patch\\Patch.dat",     "Data\\Name\\Name.dat",
    "Data\\Lib\\IEq.dat",     "Data\\Lib\\OEq.dat",       "Data\\Lib\\IGate.dat",       "Data\\Lib\\IComp.dat",
    "Data\\Lib\\OComp.dat",   "Data\\Lib\\Effect.dat",    "Data\\Lib\\IView.dat",       "Data\\Lib\\OView.dat",
    "Data\\Backup\\SampleL.dat", "Data\\Backup\\SampleS.dat", "Data\\Lib\\GEQ.dat",
};

// The backup files; the ones marked are deleted only by "Initialize All Memories".
struct BackupFile {
  const char* path;
  bool allOnly;
};
constexpr BackupFile kBackupFiles[] = {
    {"Data\\Backup\\Patch1.dat", false},     {"Data\\Backup\\Unit1.dat", false},      {"Data\\Backup\\Name1.dat", false},
    {"Data\\Backup\\SampleL.dat", true},     {"Data\\Backup\\SampleS.dat", true},     {"Data\\Backup\\SetupCom.dat", false},
    {"Data\\Backup\\SetupEng1.dat", false},  {"Data\\Backup\\SetupEng2.dat", false},  {"Data\\Backup\\SetupCns1.dat", false},
    {"Data\\Backup\\MidiPgm.dat", true},     {"Data\\Backup\\TcEvent.dat", true},     {"Data\\Backup\\Scene1.dat", false},
    {"Data\\Backup\\StatusEng1.dat", false}, {"Data\\Backup\\StatusEng2.dat", false}, {"Data\\Backup\\StatusCns1.dat", false},
    {"Data\\Backup\\StatusCns2.dat", false}, {"Data\\Backup\\Tracking.dat", false},   {"Data\\Backup\\Meter.dat", false},
};

constexpr int kInitialisedByte = 409;
constexpr int kResetAfterInitialise = 0;

// A file that is missing, or a folder in its place, is skipped.
void DeleteDataFile(const CSystemData& sd, const char* relative) {
  std::error_code error;
  const std::filesystem::path path = sd.DataPath(relative);
  if (std::filesystem::is_regular_file(path, error)) std::filesystem::remove(path, error);
}

}  // namespace

void CSystemData::InitializeMemories(int all) {
  const int function = m_abyConsoleSetup[0][CS_FUNCTION] & FUNCTION_NUMBER_MASK;
  const int pageAt = CS_FUNCTION_PAGE + std::min(function, FUNCTION_COUNT);
  const uint8_t page = m_abyConsoleSetup[0][pageAt];
  DataFileHooks& files = DataFileSlot::Get();
  if (all) {
    for (const char* file : kDirectoryFiles) DeleteDataFile(*this, file);
    files.LoadLibraryMemory(*this);
  }
  for (const BackupFile& file : kBackupFiles)
    if (all || !file.allOnly) DeleteDataFile(*this, file.path);
  files.LoadBackupImages(*this, all);
  StoreStateSlot::Get().ResetTransientState(*this, kResetAfterInitialise);
  SnapshotUnitSlotStates();
  {
    // The screen stays where it was.
    std::lock_guard images(m_csImages);
    m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
    m_abyConsoleSetup[0][pageAt] = page;
  }
  InitializeComplete();
  std::lock_guard images(m_csImages);
  m_abyConsoleSetup[0][kInitialisedByte] = 0;
}
