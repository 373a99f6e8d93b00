#pragma once
// What the data files tell the user about files they could not use or keep: gathered while an
// operation (the start-up above all) runs and shown as one message, grouped by kind.
#include <string>
#include <utility>
#include <vector>

// In the order the message lists them.
enum class DataFileNotice {
  NotSavedAtExit,     // files an earlier exit could not save
  VersionKept,        // another program version's files, moved into their own folder
  SettingsFolder,     // the settings file is a folder
  SettingsKeptAside,  // the settings file was no plain file (a FIFO, a device) and went aside
  FolderInPlace,      // files standing where a data folder belongs
  FolderUnreadable,   // data folders whose files cannot be listed, taken as holding none
  BackupUnreadable,   // backup files kept aside, defaults used
  BackupDamaged,      // backup files used as read, their originals kept aside
  LibraryDamaged,     // library files kept aside, what could be read used
};

class DataFileNotices {
 public:
  // A line already waiting is not added again (the start-up meets some files twice).
  void Add(DataFileNotice kind, const std::string& line);
  bool Empty() const { return m_Lines.empty(); }
  // Each kind's heading and then its lines; kinds apart by an empty line.
  std::string Text() const;
  void Clear() { m_Lines.clear(); }
  static const char* Heading(DataFileNotice kind);

 private:
  std::vector<std::pair<DataFileNotice, std::string>> m_Lines;
};
