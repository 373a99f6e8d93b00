// The system-data object's start-up and shut-down, view registration and link-state
// queries. Start-up and shut-down run as explicit ordered steps; the steps that belong to
// other parts of the program go through their hooks (data_file_hooks.h, startup_hooks.h).
#include "data/store/system_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

#include "data/io/io_refresh.h"
#include "data/io/unit_bookkeeping.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/maps/area_tables.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/status_addresses.h"
#include "data/store/data_file_hooks.h"
#include "data/store/program_flags.h"
#include "data/store/startup_hooks.h"
#include "data/store/view_messages.h"
#include "data/sync/sync_support.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/paths.h"

namespace {

// Set at the start of construction and cleared at the end of destruction, so Instance also returns
// an object that is only partly built or already shutting down.
std::atomic<CSystemData*> gLiveInstance{nullptr};

constexpr const char* kErrorLogPath = "DATA\\LOG\\ERROR.LOG";
constexpr const char* kDataFolder = "Data";
constexpr const char* kUnwritableFoldersText =
    "These folders cannot be written: settings, backups and libraries will not be saved.";
constexpr const char* kExitUnsavedText = "The backup files could not all be saved at exit:";
constexpr const char* kSceneDirectoryPath = "Data\\Scene\\Scene.dat";
constexpr int kLoadBackupAtStartUp = 1;
constexpr int kRestoreKeepSetups = 0;
constexpr int kTransientResetStartUp = 0;
constexpr unsigned kRemoteThreadWaitMs = 1000;
constexpr uint32_t kReceiveStopWaitMs = 2000;
// Modified marks of the current memories, in the order shut-down sets them.
constexpr int kModifiedKinds[] = {3, 0, 1, 2};   // Scene, Unit, Patch, Name

}  // namespace

CSystemData* CSystemData::Instance() { return gLiveInstance.load(); }

// The block comes from calloc, so it has to go back through free; a plain delete would not match
// the allocation.
void LibraryMemoryFree::operator()(uint8_t* block) const { std::free(block); }

LibraryMemoryBlock NewLibraryMemory() {
  auto* block = static_cast<uint8_t*>(std::calloc(LIBRARY_MEMORY_SIZE, 1));
  if (block == nullptr) throw std::bad_alloc();
  return LibraryMemoryBlock(block);
}

CSystemData::CSystemData() {
  // Published before any hook runs, so code called from the steps below can already reach the
  // object through Instance.
  gLiveInstance.store(this);
  gbProgramStop = 0;
  if (gbAnotherCopyRunning) return;   // inert: the application shows why and ends

  // Later steps build their paths on this folder, among them the version record, the error log and
  // the scene directory.
  m_szAppDir = plat::ProgramFolder();
  // "VERSION.DAT" is read once, before the settings check that compares with it.
  ShellSlot::Get().LoadVersionData(*this);
  DataFileSlot::Get().CheckIniVersion(*this);
  // What the start-up writes into the settings from here on goes out as one file write.
  std::optional<plat::IniWriteBatch> settingsWrites(std::in_place, SettingsPath());

  LinkLineSlot::Get().EnumDevices(*this);
  m_DeviceList.selectedUsb = -1;

  InitPlatformAndPaths();

  // Depends on InitPlatformAndPaths having read the settings, and on the device list having been
  // filled before that.
  m_nInterfaceType = IsKnownUsbOutName(m_szDevice) ? INTERFACE_USB_MIDI : INTERFACE_SERIAL;
  if (m_nInterfaceType == INTERFACE_USB_MIDI) {
    const auto& names = m_DeviceList.names;
    auto found = std::find(names.begin(), names.end(), m_szDevice);
    // The index counts from the start of the name list: a match on the third name stores 2. A
    // known USB name that is not in the list keeps -1, while the interface type stays USB-MIDI.
    if (found != names.end()) m_DeviceList.selectedUsb = static_cast<int>(found - names.begin());
  }

  m_bUsbConnecting = 0;
  WriteWaitTimeSetting(m_nWaitTime);

  DataFileSlot::Get().EnsureDataFolders(*this);
  ReportUnwritableFolders();

  // At debug level 0 the error log stays disabled, and LogOut calls return without writing.
  m_ErrorLog.SetEnabled(m_nDebugLevel > 0);
  if (m_ErrorLog.IsEnabled()) {
    // The log lies inside the data folder tree, so opening it has to wait until EnsureDataFolders
    // has run.
    m_ErrorLog.Open(plat::ResolvePath(kErrorLogPath, true, m_szAppDir));
    m_ErrorLog.LogOut("%s", LOG_START_TEXT);
  }
  m_LoadLog.SetEnabled(1);
  m_PasteLog.SetEnabled(m_nDebugLevel > 0);

  // Every other link and transfer value starts as its member initialiser gives it: offline,
  // sync state 0, destination 15, own id 2.
  m_abyDownloadWork.assign(DOWNLOAD_WORK_SIZE, 0);

  m_nLoadedType = INTERFACE_NONE_LOADED;
  // A failed load ends construction here, before the line is opened or any image is loaded. The
  // stage set below makes the destructor skip the library, event and remote-link teardown, and
  // makes SaveForExit skip writing backups and settings.
  if (!LinkLineSlot::Get().LoadInterfaceLibrary(*this)) {
    gbStartAllowed = 0;
    m_StartStage = StartStage::LibraryFailed;
    DataFileSlot::Get().ReportStartNotices(*this);
    return;
  }
  DataFileSlot::Get().RecordInterfaceLibrary(*this);
  // Committed by hand so that a failure can be logged. The reset then ends the batch, and later
  // settings writes no longer belong to it.
  if (!settingsWrites->Commit()) m_ErrorLog.LogOut("%s", "The settings file could not be written");
  settingsWrites.reset();

  // Has to exist before OpenInterface, because that hook starts the data-receive thread.
  m_hReceiveEnded = std::make_unique<plat::Event>(plat::Event::Reset::Auto, false);
  LinkLineSlot::Get().OpenInterface(*this);

  DataFileSlot::Get().LoadBackupImages(*this, kLoadBackupAtStartUp);
  // Has to follow the loading of the images, since IsPreviewOn reads its bits from the Console
  // Setup image.
  if (IsPreviewOn()) CopySceneNumbersToEngine();
  StoreStateSlot::Get().ResetTransientState(*this, kTransientResetStartUp);

  // Both blocks are allocated, zero-filled, before the hook that fills the library memory runs. If
  // either allocation fails, bad_alloc leaves the constructor.
  m_pLibMemory = NewLibraryMemory();
  m_pLibMemoryWork = NewLibraryMemory();
  DataFileSlot::Get().LoadLibraryMemory(*this);
  DataFileSlot::Get().RebuildSceneFileMap(*this);
  DataFileSlot::Get().ReportStartNotices(*this);

  ResetUnitDetectTables();
  StoreStateSlot::Get().ResetFocusBookkeeping(*this);
  RebuildIoTables();

  m_hMeterQuit = std::make_unique<plat::Event>(plat::Event::Reset::Auto, false);
  m_hGeqMeterQuit = std::make_unique<plat::Event>(plat::Event::Reset::Auto, false);

  m_szPrevDevice = m_szDevice;

  // The remote state is cleared before Start, so that nothing the link's threads store there is
  // wiped afterwards.
  m_nRemoteMode = 0;
  m_wReceivedRemoteOrigin = 0;
  m_strRemoteMachineName.clear();
  RemoteLinkSlot::Get().Start(*this);

  // Set last: the shut-down code takes this stage as proof that the library, the events and the
  // remote link were all set up.
  m_StartStage = StartStage::Running;
}

CSystemData::~CSystemData() {
  if (m_StartStage != StartStage::Inert) {
    // Does nothing more if the save has already been run explicitly. It comes before the library
    // blocks are released, so the save hooks still find them.
    SaveForExit();
    m_pLibMemory.reset();
    m_pLibMemoryWork.reset();

    if (m_StartStage == StartStage::Running && gbStartAllowed) {
      LinkLineSlot::Get().FreeInterfaceLibrary(*this);

      m_ErrorLog.LogOut("%s", LOG_CLOSE_TEXT);
      m_ErrorLog.Close();
      m_hReceiveEnded.reset();
      m_hMeterQuit.reset();
      m_hGeqMeterQuit.reset();

      RemoteLinkSlot::Get().Stop(*this, kRemoteThreadWaitMs);
    }
  }
  CSystemData* self = this;
  // Clears the pointer only while it still names this object; if another instance has been
  // published since, that one stays registered.
  gLiveInstance.compare_exchange_strong(self, nullptr);
}

// Does its work once; later calls, including the destructor's, only repeat the stored result. True
// means that no file is listed as unsaved, which also holds when no save was attempted, as after a
// failed library load.
bool CSystemData::SaveForExit() {
  if (m_StartStage == StartStage::Inert || m_bExitSaveDone) return m_ExitSave.unsaved.empty();
  // Set before the work starts, so a call made from within one of the hooks below returns instead
  // of starting a second save.
  m_bExitSaveDone = true;
  // Nothing below may race the data-receive thread: the backups saved are the images that
  // thread writes, with trailers recomputed over them. The view's shut-down has stopped it
  // already; any other way out stops it here.
  if (m_StartStage == StartStage::Running && !CloseInterfacePort(kReceiveStopWaitMs)) {
    m_ErrorLog.LogOut("%s", "The DataReceive thread did not end before the backups were saved");
  }
  m_bLibraryMemoryReplaced = 0;
  const bool online = !m_bOffline;
  if (online) {
    DataFileSlot::Get().ReloadSceneDirectory(*this);
    DataFileSlot::Get().RestoreSetupBackups(*this, kRestoreKeepSetups);
    const uint8_t flags = m_byLinkFlags;
    // Of the four combinations of these two bits, only engine set with console-attached clear
    // skips the marks. Flags with neither bit set, for example, still mark all four memories as
    // modified.
    if (!(flags & LINK_FLAG_ENGINE) || (flags & LINK_FLAG_CONSOLE_ATTACHED)) {
      for (int kind : kModifiedKinds) StoreStateSlot::Get().SetCurrentDataModified(*this, kind);
    }
  }
  // Only a start-up that got the interface library saves and writes settings back.
  if (m_StartStage == StartStage::Running && gbStartAllowed) {
    // The outcome is kept in the member because both the failure report and later calls of this
    // method read it.
    m_ExitSave = DataFileSlot::Get().SaveBackupsAtExit(*this);
    if (!m_ExitSave.unsaved.empty()) ReportExitSaveFailure();
    plat::IniWriteBatch settingsWrites(SettingsPath());
    WriteDeviceSetting(m_szDevice.c_str());
    WriteMeterSwitchSetting(m_bMeterRequest != 0 ? 1 : 0);
    WriteRemoteSettings();
    if (!settingsWrites.Commit()) m_ErrorLog.LogOut("%s", "The settings file could not be written");
  }
  return m_ExitSave.unsaved.empty();
}

void CSystemData::ReportExitSaveFailure() {
  std::string names;
  for (const std::string& name : m_ExitSave.unsaved) names += " " + name;
  std::fprintf(stderr, "VX4E Manager: %s%s\n", kExitUnsavedText, names.c_str());
  // The error log takes these lines at any debug level, a line a file: a log line has a
  // bounded length.
  CLogFile ownLog;
  // Uses the error log if it is open, otherwise a temporary log on the same path. The temporary
  // one writes its own closing line and closes when it goes out of scope.
  CLogFile* log = &m_ErrorLog;
  if (!m_ErrorLog.IsOpen()) {
    ownLog.SetEnabled(1);
    if (!ownLog.Open(plat::ResolvePath(kErrorLogPath, true, m_szAppDir))) return;
    log = &ownLog;
  }
  log->LogOut("%s", kExitUnsavedText);
  for (const std::string& name : m_ExitSave.unsaved) log->LogOut("  %s", name.c_str());
}

// Gathers the folders that exist but refuse writing and shows them in one message box, one per
// line; with none found, no box appears.
void CSystemData::ReportUnwritableFolders() {
  std::string names;
  for (const char* relative : {"", kDataFolder}) {
    const std::filesystem::path folder = *relative ? plat::ResolvePath(relative, false, m_szAppDir)
                                                   : std::filesystem::path(m_szAppDir);
    // A Data folder that was never made is told through the program folder that refused it.
    std::error_code ec;
    // With the error_code overload a failed query does not throw; it counts as not existing, and
    // the folder is skipped.
    if (!std::filesystem::exists(folder, ec)) continue;
    if (!plat::IsFolderWritable(folder)) names += "\n" + folder.string();
  }
  if (names.empty()) return;
  LinkEndpointSlot::Get().ShowMessageBox(*this, std::string(kUnwritableFoldersText) + names, {}, LinkBoxIcon::Exclamation);
}

// ---- View --------------------------------------------------------------------------------

void CSystemData::SetView(CDispTop* topBar, plat::HWND view) {
  m_pTopBar = topBar;
  m_pView = view;
}

plat::LRESULT CSystemData::SendToView(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Copied once, so the test and the call use the same handle even if SetView changes the member
  // in between.
  plat::HWND view = m_pView;
  return view ? plat::SendMessage(view, msg, wParam, lParam) : 0;
}

// False covers both cases: no view registered, and a post that failed.
bool CSystemData::PostToView(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  plat::HWND view = m_pView;
  return view && plat::PostMessage(view, msg, wParam, lParam);
}

void CSystemData::PostLinkMode(int online, int reason) {
  if (gbProgramStop || !m_pView) return;
  // Going online: the view's fader-start detection begins from the levels as they are now.
  if (online != 0) RequestView({ViewOp::SnapshotFaderLevels});
  // The message carries the offline state, the inverse of the argument: online 1 is posted as 0,
  // online 0 as 1.
  PostToView(WMU_SET_OFFLINE, online != 0 ? 0 : 1, reason);
}

// ---- Areas -------------------------------------------------------------------------------

uint8_t* CSystemData::AreaImage(AreaCode code) {
  // Reuses the const lookup, so there is a single switch to maintain. Casting const away is valid
  // because this overload runs on a non-const object.
  return const_cast<uint8_t*>(static_cast<const CSystemData*>(this)->AreaImage(code));
}

// Returns a pointer into this object, not a copy, so writes through the other overload change the
// live image. A code beyond the table, or an area without an image, gives nullptr, which callers
// have to expect.
const uint8_t* CSystemData::AreaImage(AreaCode code) const {
  if (code >= AREA_CODE_COUNT) return nullptr;
  switch (AreaImageTable[code]) {
    case AreaImageKind::None: return nullptr;
    case AreaImageKind::Scene: return m_abyScene;
    case AreaImageKind::Patch: return m_abyPatch;
    case AreaImageKind::Unit: return m_abyUnit;
    case AreaImageKind::Name: return m_abyName;
    case AreaImageKind::Meter: return m_abyMeter;
    case AreaImageKind::Fader: return m_abyFader;
    case AreaImageKind::EngineSetupA: return m_abyEngineSetup[0];
    case AreaImageKind::EngineSetupB: return m_abyEngineSetup[1];
    case AreaImageKind::ConsoleSetupA: return m_abyConsoleSetup[0];
    case AreaImageKind::ConsoleSetupB: return m_abyConsoleSetup[1];
    case AreaImageKind::EngineStatusA: return m_abyEngineStatus[0];
    case AreaImageKind::EngineStatusB: return m_abyEngineStatus[1];
    case AreaImageKind::ConsoleStatus1: return m_abyConsoleStatus[0];
    case AreaImageKind::ConsoleStatus2: return m_abyConsoleStatus[1];
    case AreaImageKind::Tracking: return m_abyTracking;
    case AreaImageKind::TcEvent: return m_abyTcEvent;
    case AreaImageKind::Midi: return m_abyMidi;
    case AreaImageKind::CommonSetup: return m_abyCommonSetup;
  }
  // Reached only if the table holds a value that has no case above.
  return nullptr;
}

// Maps a code of the second range to its partner in the first when both use the same image. With
// code AREA_SECOND_OFFSET + 3, the result is 3 if both table entries match, otherwise the code
// itself.
AreaCode CSystemData::ImageArea(AreaCode code) {
  if (code < AREA_SECOND_OFFSET || code >= AREA_CODE_COUNT) return code;
  const AreaCode first = static_cast<AreaCode>(code - AREA_SECOND_OFFSET);
  const AreaImageKind image = AreaImageTable[code];
  // Two areas without an image would also compare equal, so None is excluded and such a code stays
  // unchanged.
  return image != AreaImageKind::None && AreaImageTable[first] == image ? first : code;
}

size_t CSystemData::AreaSize(AreaCode code) {
  return code < AREA_CODE_COUNT ? AreaSizeTable[code] : 0;
}

plat::UINT CSystemData::AreaMessage(AreaCode code) {
  return code < AREA_CODE_COUNT ? AreaMessageTable[code] : 0;
}

plat::UINT CSystemData::AreaBitMessage(AreaCode code) {
  return code < AREA_CODE_COUNT ? AreaBitMessageTable[code] : 0;
}

// ---- Link state --------------------------------------------------------------------------

bool CSystemData::IsVirtualCmuActive() const {
  if (m_bOffline) return true;
  return m_byOwnId == LINK_ID_PC_ENGINE && GetEngineStatusWord(EST_CONSOLE_ATTACHED, -1) == 0;
}

int CSystemData::GetSelectedEngine() const {
  const int offlineChoice = GetConsoleSetupByte(CS_SELECTED_ENGINE, 0) != 0 ? 1 : 0;
  // While a connection is being made the link flags below are consulted even though the offline
  // flag is still set.
  if (!m_bConnecting && m_bOffline) return offlineChoice;
  const uint8_t flags = m_byLinkFlags;
  // The B bit counts only together with the engine bit; without an engine in the flags the Console
  // Setup choice applies.
  if (flags & LINK_FLAG_ENGINE) return (flags & LINK_FLAG_ENGINE_B) ? 1 : 0;
  return offlineChoice;
}

bool CSystemData::IsPreviewOn() const {
  // The byte holds one bit per engine: with value 2, engine 1 gives 2 >> 1 = 1, on, and engine 0
  // gives 2 & 1 = 0, off.
  return (GetConsoleSetupByte(CS_PREVIEW, 0) >> GetSelectedEngine()) & 1;
}

// ---- Paths -------------------------------------------------------------------------------

void CSystemData::InitPlatformAndPaths() {
  // There is one platform family here; the flag keeps the meaning "the newer family".
  m_bWinNT = 1;
  ReadSettings();
  m_szSceneDirectoryPath = DataPath(kSceneDirectoryPath);
}

// Builds on the program folder, so it gives a usable path only once the constructor has set
// m_szAppDir.
std::string CSystemData::DataPath(const char* relative) const {
  return plat::ResolvePath(relative, false, m_szAppDir).string();
}
