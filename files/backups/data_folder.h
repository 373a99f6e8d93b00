#pragma once
// The Data tree under the program folder and the whole-file reads and writes of its files.
// Relative names are Windows-style ("Data\Scene\Scene.001") and match existing names
// without regard to case.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "data/records/data_file_names.h"

// Program folder + relative name. `programFolder` empty: the program's own folder.
std::filesystem::path DataFilePath(const std::string& programFolder, const std::string& relative);

// What EnsureDataFolders found in the way: files kept aside from a folder's place, each as
// "<name> -> <new name>", and folders whose names cannot be read, by their names.
struct DataFolderFindings {
  std::vector<std::string> keptAside;
  std::vector<std::string> unreadable;
};

// Creates the tree; "LOG" only when the debug level is not 0. A file that stands where a
// folder belongs is kept aside (KeepDataFileAside). Always 1.
int EnsureDataFolders(const std::string& programFolder, int debugLevel, DataFolderFindings* findings = nullptr);

// Writes size bytes through a temporary file and a rename; 1 only if all were written.
int WriteDataFile(const std::string& programFolder, const void* data, size_t size,
                  const std::string& relative);
// 1 only if size bytes were read from the start of the file (a longer file counts as read);
// a short file leaves the bytes read so far in the buffer. Only a regular file is read: a
// FIFO or a device in its place reads nothing and never blocks.
int ReadDataFile(const std::string& programFolder, void* buffer, size_t size,
                 const std::string& relative);
// The file's size, or -1 when it is missing or not a regular file.
long long DataFileSize(const std::string& programFolder, const std::string& relative);
bool DataFileExists(const std::string& programFolder, const std::string& relative);
// Deletes a regular file; false when it is missing, a folder, or cannot be deleted.
bool DeleteDataFile(const std::string& programFolder, const std::string& relative);
// The same, for a path already resolved.
bool DeleteDataFile(const std::filesystem::path& path);
// Moves a file out of the way under the first free name of "<name>.bad", "<name>.bad2", ...
// beside it, so that nothing written later under its own name replaces it. The new file
// name, or empty when it could not be moved.
std::string KeepDataFileAside(const std::string& programFolder, const std::string& relative);
// The same name search, for a copy of a file that stays in use.
std::string CopyDataFileAside(const std::string& programFolder, const std::string& relative);
// How the user is told of it: "<relative> -> <new name>", or that it could not be kept.
std::string KeptAsideLine(const std::string& relative, const std::string& aside);

// The folder of the running program; returns its length.
size_t GetProgramFolder(std::string& folder);
// The user's documents folder with a trailing separator; 0 when it cannot be told.
int GetDocumentsFolder(std::string& folder);

