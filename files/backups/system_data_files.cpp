/*
 * Connects one set of data files to the data store. The store calls the hooks, and each hook
 * obtains the set through Files(), which builds it if needed and refreshes its image pointers
 * before the call is forwarded. Calls in the other direction, such as log lines, message boxes and
 * record checks, leave through the environment class, which passes them to the store, its view or
 * the link. CheckIniVersion has to run first in a start-up because it replaces the set, and
 * ReportStartNotices has to close the start-up because notices are held back until then.
 */
#include "files/backups/system_data_files.h"

#include <cstring>
#include <mutex>

#include "data/link/interface_entry_points.h"
#include "data/link/link_endpoint_hooks.h"
#include "data/store/startup_hooks.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "files/defaults/default_contents.h"
#include "files/global_paste/global_paste_undo.h"

namespace {

constexpr int kSceneStoreArea = 55;
constexpr int kSceneStoreAddress = 514;
constexpr int kSceneStoreSource = 15;
constexpr int kLibraryTextSize = 512;

// The data store's side of the data files.
class SystemDataEnvironment : public DataStoreEnvironment {
 public:
  // Keeps a reference, not a copy, so the store has to outlive this object.
  explicit SystemDataEnvironment(CSystemData& store) : m_Store(store) {}

  bool IsVirtualCmuActive() const override { return m_Store.IsVirtualCmuActive(); }
  int GetSelectedEngine() const override { return m_Store.GetSelectedEngine(); }
  void SetMidiByte(int address, int value) override { m_Store.SetMidiByte(address, value); }
  void SetSceneStr(int address, const void* data, int length) override { m_Store.SetSceneStr(address, data, length); }
  void SetCommonSetupStr(int address, const void* data, int length) override {
    m_Store.SetCommonSetupStr(address, data, length);
  }
  void SendSceneStore(const uint8_t* message, int length) override {
    m_Store.SendAreaData(kSceneStoreArea, kSceneStoreAddress, message, length, LINK_OP_DATA, kSceneStoreSource);
  }
  // The store's seam marks changes only; the data files never clear a mark.
  void SetCurrentDataModified(int kind, bool on) override {
    if (on) StoreStateSlot::Get().SetCurrentDataModified(m_Store, kind);
  }
  // The view stores the scene the console asked for, its linked libraries first.
  void RunViewSceneStore() override { m_Store.RequestView({ViewOp::StoreRequestedScene}); }
  // The view hands the notice to its current page.
  void NotifyScenePage(int slot) override { m_Store.SendToView(WMU_SCENE_STORED, plat::WPARAM(slot), 0); }
  // The record the start-up read just before the settings check.
  std::string ExpectedProgramVersion() const override { return m_Store.m_VersionData.ManagerVersion(); }
  std::string InterfaceLibraryVersion() const override {
    // An entry point that is not set leaves the buffer zeroed, and the version is then recorded as
    // an empty text.
    return LibraryText([](char* buffer) { return gInterfaceEntryPoints.GetProductVer ? gInterfaceEntryPoints.GetProductVer(buffer) : 0; });
  }
  std::string InterfaceLibraryPath() const override {
    return LibraryText([](char* buffer) {
      return gInterfaceEntryPoints.GetDLLFullPathName ? gInterfaceEntryPoints.GetDLLFullPathName(buffer, kLibraryTextSize) : 0;
    });
  }
  int InterfaceType() const override { return m_Store.m_nInterfaceType; }
  int DebugLevel() const override { return m_Store.m_nDebugLevel; }
  // The leading :: picks the free function; without it the method would call itself without end.
  void ResetGlobalPasteUndo() override { ::ResetGlobalPasteUndo(); }
  void SetMidiBusyMark(bool on) override { m_Store.m_bMidiBusy = on ? 1 : 0; }
  uint8_t LoadedBlockMarks() const override { return m_Store.m_byLoadedEditFlags; }
  void SetLoadedBlockMarks(uint8_t marks) override { m_Store.m_byLoadedEditFlags = marks; }
  void CheckRecord(CheckedRecord kind, uint8_t* record, int number) override { m_Store.CheckDataRecord(kind, record, number); }
  void LogDataFileProblem(const std::string& text) override { m_Store.m_ErrorLog.LogOut("[Data File] %s", text.c_str()); }
  void ShowDataFileMessage(const std::string& text) override {
    LinkEndpointSlot::Get().ShowMessageBox(m_Store, text, {}, LinkBoxIcon::Exclamation);
  }

 private:
  // Runs one library call on a zeroed buffer and ignores its return value, so a call that writes
  // nothing gives an empty string. The last byte is forced to zero, which ends the text even if
  // the call filled all 512 bytes: at most 511 characters come back.
  template <class Fill>
  static std::string LibraryText(Fill fill) {
    char buffer[kLibraryTextSize] = {};
    fill(buffer);
    buffer[kLibraryTextSize - 1] = '\0';
    return buffer;
  }

  CSystemData& m_Store;
};

class SystemDataFiles : public DataFileHooks {
 public:
  // Returns 0 when the settings recorded another valid version, whose files were then to be set
  // aside, and 1 when the present files stay in use.
  int CheckIniVersion(CSystemData& store) override {
    // The first step of every start-up: a fresh set of data files for this store.
    CDataFiles& files = Files(store, true);
    // Has to precede the version check. It reads the last show folder from the settings and the
    // unsaved-files record under Data\Backup, and the version check may move both into the old
    // version's folder. It also marks the start as running, so that the check's own ShowNotices
    // call shows nothing yet and its notices join the one message at the end.
    files.BeginStart();
    return files.CheckSettingsVersion();
  }
  void EnsureDataFolders(CSystemData& store) override { Files(store).EnsureDataFolders(); }
  void RecordInterfaceLibrary(CSystemData& store) override { Files(store).WriteInterfaceInfo(); }
  void LoadBackupImages(CSystemData& store, int mode) override { Files(store).LoadBackupImages(mode); }
  void LoadLibraryMemory(CSystemData& store) override { Files(store).LoadLibraryMemory(); }
  void RebuildSceneFileMap(CSystemData& store) override { Files(store).RebuildSceneFileMap(); }
  // Ends the span opened by BeginStart and shows the collected notices in one box, or none if
  // nothing was noted. Later notices are no longer held back.
  void ReportStartNotices(CSystemData& store) override { Files(store).EndStart(); }
  void ReloadSceneDirectory(CSystemData& store) override { Files(store).LoadSceneDirectory(); }
  void RestoreSetupBackups(CSystemData& store, int mode) override { Files(store).RestoreSetupBackups(mode); }
  // Only a result of exactly 1 counts as saved; unlike SaveBackupsAtExit this leaves no record for
  // the next start.
  bool SaveBackupImages(CSystemData& store) override { return Files(store).SaveBackupImages() == 1; }
  ExitSaveOutcome SaveBackupsAtExit(CSystemData& store) override { return Files(store).SaveBackupsAtExit(); }
  int StoreTransferredItem(CSystemData& store, int kind, int number, const uint8_t* data, int fileNumber,
                           const uint8_t* entry) override {
    return Files(store).StoreReceivedItem(kind, number, data, fileNumber, entry);
  }
  int ReadDataFile(CSystemData& store, void* buffer, size_t size, const std::string& relative) override {
    return Files(store).ReadDataFile(buffer, size, relative);
  }
  int AllocSceneFileNumber(CSystemData& store) override { return Files(store).AllocSceneFileNumber(); }
  void StoreRemoteScene(CSystemData& store, const char* title) override {
    CDataFiles& files = Files(store);
    // Copies the full size of the title field whatever the text's length, so the caller's buffer
    // must be at least that large. The title has to be in place before the store below runs.
    std::memcpy(files.m_szStoreTitle, title, sizeof files.m_szStoreTitle);
    files.StoreCurrentScene();
  }
  void RetitleRemoteScene(CSystemData& store, const char* title) override {
    Files(store).StoreSceneTitle(title, nullptr, 1);
  }
  void ClearRemoteScene(CSystemData& store) override { Files(store).ClearCurrentScene(); }
  void ProtectRemoteScene(CSystemData& store, int on) override { Files(store).SetCurrentSceneProtect(on); }

  // Looks the set up without ever building one. The result is null until a hook has built it, and
  // also when the live store is not the one it was built for, so callers must test it.
  CDataFiles* Current() {
    std::lock_guard lock(m_Lock);
    CSystemData* live = CSystemData::Instance();
    if (!m_Files || live != m_pStore) return nullptr;
    // The library memory blocks are held by owning pointers in the store, so their addresses are
    // taken anew at each lookup in case a block was replaced.
    m_Files->SetImages(ImagesOf(*live));
    return m_Files.get();
  }

 private:
  // Gives the set for this store, rebuilding it when asked for a fresh one, when there is none, or
  // when the store is a different object. A rebuild drops the state of the old set, including
  // notices not yet shown, which is why only the first start-up step asks for it. The lock covers
  // the lookup and the rebuild, not the file work the caller does afterwards.
  CDataFiles& Files(CSystemData& store, bool fresh = false) {
    std::lock_guard lock(m_Lock);
    if (fresh || !m_Files || m_pStore != &store) {
      m_pStore = &store;
      m_Env = std::make_unique<SystemDataEnvironment>(store);
      m_Files = std::make_unique<CDataFiles>(store.m_szAppDir, ImagesOf(store), *m_Env);
    }
    m_Files->SetImages(ImagesOf(store));
    return *m_Files;
  }

  // Collects addresses, not copies: what the data files write through these pointers lands
  // directly in the store's own images.
  DataStoreImages ImagesOf(CSystemData& store) {
    DataStoreImages images;
    images.scene = store.m_abyScene;
    images.patch = store.m_abyPatch;
    images.unit = store.m_abyUnit;
    images.name = store.m_abyName;
    images.meter = store.m_abyMeter;
    images.commonSetup = store.m_abyCommonSetup;
    for (int i = 0; i < kConsoleCount; ++i) {
      images.consoleSetup[i] = store.m_abyConsoleSetup[i];
      images.consoleStatus[i] = store.m_abyConsoleStatus[i];
    }
    for (int i = 0; i < kEngineCount; ++i) {
      images.engineSetup[i] = store.m_abyEngineSetup[i];
      images.engineStatus[i] = store.m_abyEngineStatus[i];
    }
    images.tcEvent = store.m_abyTcEvent;
    images.midi = store.m_abyMidi;
    images.tracking = store.m_abyTracking;
    images.sampleLongNames = store.m_abySampleLongNames;
    images.sampleShortNames = store.m_abySampleShortNames;
    images.libMemory = store.m_pLibMemory.get();
    images.libMemorySpare = store.m_pLibMemoryWork.get();
    // The store's own locks, so that LockImages shuts out the same thread that writes these
    // images.
    images.lock = &store.m_csImages;
    images.meterLock = &store.m_csMeter;
    return images;
  }

  std::mutex m_Lock;
  CSystemData* m_pStore = nullptr;
  // Declared before m_Files and therefore destroyed after it, since the data files keep a
  // reference to this environment.
  std::unique_ptr<SystemDataEnvironment> m_Env;
  std::unique_ptr<CDataFiles> m_Files;
};

// The view passes bare pointers and the array sizes are lost on the way, so a mismatch with the
// sizes used for the data files has to stop the build here.
static_assert(sizeof(CSystemData::m_abySampleLongNames) == SAMPLE_LONG_NAMES_SIZE &&
              sizeof(CSystemData::m_abySampleShortNames) == SAMPLE_SHORT_NAMES_SIZE);

// Built on the first call, so the hooks can be registered before the store exists; both functions
// below reach this same object.
SystemDataFiles& Installed() {
  static SystemDataFiles files;
  return files;
}

}  // namespace

DataFileHooks& ProgramDataFiles() { return Installed(); }

CDataFiles* CurrentDataFiles() { return Installed().Current(); }
