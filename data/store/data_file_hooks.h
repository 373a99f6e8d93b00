#pragma once
// The data files' part of the system-data object's start-up and shut-down. The data-file
// subsystem registers its implementation with DataFileSlot::Set before CSystemData is
// constructed; the defaults keep the images as constructed (zero-filled), save nothing and
// report it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/store/exit_save_outcome.h"
#include "data/store/hook_slot.h"
#include "data/store/unbuilt_owner.h"

class CSystemData;

class DataFileHooks {
 public:
  virtual ~DataFileHooks() = default;

  // Settings-version check, the first step of start-up: 1 when the version recorded in the
  // settings matches the expected one; 0 when the data folders and the settings file were
  // reset and the new version recorded.
  virtual int CheckIniVersion(CSystemData&) {
    ReportUnbuiltOwner("CheckIniVersion", OWNER_COMPOSITION);
    return 1;
  }
  // Creates the data folder tree under the program folder where parts are missing.
  virtual void EnsureDataFolders(CSystemData&) { ReportUnbuiltOwner("EnsureDataFolders", OWNER_COMPOSITION); }
  // After a successful library load: records its version and path in the settings.
  virtual void RecordInterfaceLibrary(CSystemData&) { ReportUnbuiltOwner("RecordInterfaceLibrary", OWNER_COMPOSITION); }
  // Loads every area image from its backup file, or builds default contents.
  virtual void LoadBackupImages(CSystemData&, int /*mode*/) { ReportUnbuiltOwner("LoadBackupImages", OWNER_COMPOSITION); }
  // Fills the library memory block from the scene directory and the library files.
  virtual void LoadLibraryMemory(CSystemData&) { ReportUnbuiltOwner("LoadLibraryMemory", OWNER_COMPOSITION); }
  virtual void RebuildSceneFileMap(CSystemData&) { ReportUnbuiltOwner("RebuildSceneFileMap", OWNER_COMPOSITION); }
  // The start-up's last step: one message of every data file the start could not use or keep.
  virtual void ReportStartNotices(CSystemData&) { ReportUnbuiltOwner("ReportStartNotices", OWNER_COMPOSITION); }
  // Shut-down while online: reload the scene directory, restore the setup backups.
  virtual void ReloadSceneDirectory(CSystemData&) { ReportUnbuiltOwner("ReloadSceneDirectory", OWNER_COMPOSITION); }
  virtual void RestoreSetupBackups(CSystemData&, int /*mode*/) { ReportUnbuiltOwner("RestoreSetupBackups", OWNER_COMPOSITION); }
  // Writes every image to its backup file; true when all were written.
  virtual bool SaveBackupImages(CSystemData&) {
    ReportUnbuiltOwner("SaveBackupImages", OWNER_COMPOSITION);
    return true;
  }
  // The same at exit: the files that could not be written, kept for the next start to tell.
  virtual ExitSaveOutcome SaveBackupsAtExit(CSystemData&) {
    ReportUnbuiltOwner("SaveBackupsAtExit", OWNER_COMPOSITION);
    return {};
  }

  // The bulk transfer of a file-transfer connection. Without data files nothing can be read
  // or stored: the transfer then reports the item as failed.
  // Stores an item received from the console (kinds 14-28 library entries and blocks, 29 a
  // scene with its directory entry); 0 when stored.
  virtual int StoreTransferredItem(CSystemData&, int /*kind*/, int /*number*/, const uint8_t* /*data*/,
                                   int /*fileNumber*/, const uint8_t* /*entry*/) {
    return kNoDataFiles;
  }
  // Reads `size` bytes of a file of the Data tree; 1 when all were read.
  virtual int ReadDataFile(CSystemData&, void* /*buffer*/, size_t /*size*/, const std::string& /*relative*/) {
    return 0;
  }
  // A free scene file number, now in use; -1 when none.
  virtual int AllocSceneFileNumber(CSystemData&) { return -1; }

  // Scene operations the remote console asks for, on the current scene (Console Setup word
  // 58). Store with the 16-byte title: offline through the view's store, online as a store
  // request to the console. Retitle only, through the console. Clear and protect (on 1 / off
  // 0) change the scene directory offline and do nothing online.
  virtual void StoreRemoteScene(CSystemData&, const char* /*title*/) {
    ReportUnbuiltOwner("StoreRemoteScene", OWNER_COMPOSITION);
  }
  virtual void RetitleRemoteScene(CSystemData&, const char* /*title*/) {
    ReportUnbuiltOwner("RetitleRemoteScene", OWNER_COMPOSITION);
  }
  virtual void ClearRemoteScene(CSystemData&) { ReportUnbuiltOwner("ClearRemoteScene", OWNER_COMPOSITION); }
  virtual void ProtectRemoteScene(CSystemData&, int /*on*/) { ReportUnbuiltOwner("ProtectRemoteScene", OWNER_COMPOSITION); }

  static constexpr int kNoDataFiles = -1;
};

using DataFileSlot = HookSlot<DataFileHooks>;
