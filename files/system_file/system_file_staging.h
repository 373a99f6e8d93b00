#pragma once
// The data files a load writes, held back until the load is whole: each is written aside now
// (under its name plus ".new") and all of them replace the files of those names together, with
// one wait for the disk. A load that fails before that leaves every file as it was. A load
// names some thousands of files in a few folders: each folder is resolved once per load.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "platform/sys/staged_writes.h"

class CSystemFileStaging {
 public:
  explicit CSystemFileStaging(std::string programFolder) : m_szAppDir(std::move(programFolder)) {}

  // A data file's name ("Data\Scene\Scene.005") as DataFilePath resolves it.
  std::filesystem::path Resolve(const std::string& relative);
  // Each name once per load.
  bool Write(const std::string& relative, const void* data, size_t size);
  // True when every file written is in place; on false the files not yet in place stay aside
  // until Discard.
  bool Commit() { return m_Batch.Commit(); }
  void Discard() { m_Batch.Discard(); }

 private:
  std::string m_szAppDir;
  std::map<std::string, std::filesystem::path> m_Folders;   // as named -> as found
  plat::StagedWrites m_Batch;
};
