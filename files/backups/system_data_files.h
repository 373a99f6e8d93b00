#pragma once
// The data files wired into the data store's start-up and shut-down: the store's images and
// calls seen through DataStoreImages and DataStoreEnvironment, and the hooks that run the
// version check, the backup images and the library memory at the store's start and end.
#include <memory>

#include "data/store/data_file_hooks.h"
#include "files/backups/data_files.h"

// The data files' hooks, for the program's composition to register before CSystemData is
// constructed.
DataFileHooks& ProgramDataFiles();
// The data files of the live data store, or nullptr before its start-up or while the data
// files are not registered.
CDataFiles* CurrentDataFiles();
