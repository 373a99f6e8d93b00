#pragma once
// The data files' part of the system-data object's start-up and shut-down. The data-file
// subsystem registers its implementation with DataFileSlot::Set before CSystemData is
// constructed; the defaults keep the images as constructed (zero-filled) and save nothing.
#include "data/store/hook_slot.h"

class CSystemData;

class DataFileHooks {
 public:
  virtual ~DataFileHooks() = default;

  // Settings-version check, the first step of start-up: 1 when the version recorded in the
  // settings matches the expected one; 0 when the data folders and the settings file were
  // reset and the new version recorded.
  virtual int CheckIniVersion(CSystemData&) { return 1; }
  // Creates the data folder tree under the program folder where parts are missing.
  virtual void EnsureDataFolders(CSystemData&) {}
  // After a successful library load: records its version and path in the settings.
  virtual void RecordInterfaceLibrary(CSystemData&) {}
  // Loads every area image from its backup file, or builds default contents.
  virtual void LoadBackupImages(CSystemData&, int /*mode*/) {}
  // Fills the library memory block from the scene directory and the library files.
  virtual void LoadLibraryMemory(CSystemData&) {}
  virtual void RebuildSceneFileMap(CSystemData&) {}
  // Shut-down while online: reload the scene directory, restore the setup backups.
  virtual void ReloadSceneDirectory(CSystemData&) {}
  virtual void RestoreSetupBackups(CSystemData&, int /*mode*/) {}
  // Writes every image to its backup file; true when all were written.
  virtual bool SaveBackupImages(CSystemData&) { return true; }
};

using DataFileSlot = HookSlot<DataFileHooks>;
