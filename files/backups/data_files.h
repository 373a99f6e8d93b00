#pragma once
// The data store's files: the Data tree, the scene data files with their file numbers and
// one-step store undo, the library memory block and its library files, the backup images,
// the settings version check and the scene title and store operations. One instance works
// for one data store, over the images and calls its view gives.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/records/library_layout.h"
#include "data/store/exit_save_outcome.h"
#include "files/backups/data_file_notices.h"
#include "files/backups/data_store_view.h"
#include "files/defaults/library_init.h"

struct BackupImageRow;

// The request of CompareSceneWithStored: two unused bytes, the slot (big-endian), the
// image address (big-endian); the answer replaces the first byte of the slot field.
constexpr uint8_t kCompareEqual = 0;
constexpr uint8_t kCompareDifferent = 1;
constexpr uint8_t kCompareUnreadable = 2;
struct SceneCompareRequest {
  uint8_t unused[2];
  uint8_t slot[2];
  uint8_t image[sizeof(void*)];
};
void MakeSceneCompareRequest(SceneCompareRequest& request, int slot, const uint8_t* image);

// Library file codes.
constexpr int kLibBadArgument = 1;
constexpr int kLibWrongFileSize = 2;
constexpr int kLibCannotOpen = 3;
constexpr int kLibShortRead = 4;
constexpr int kLibWriteFailed = 5;

// Received items (the console's bulk transfer).
constexpr int kItemUnitEntry = 14;
constexpr int kItemScene = 29;

// The library file numbers of LoadLibraries.
constexpr int kLoadAllLibraries = -1;

// A start with another version's settings moves that version's data into a folder of this
// name and the version ("DATA-<version>", then "DATA-<version>-2", ... as names are free).
constexpr const char* kVersionFolderLead = "DATA-";

constexpr uint16_t kNoUndoSlot = 0xFFFF;
constexpr uint32_t kUndoNothing = 0;
constexpr uint32_t kUndoSceneStore = 1;

// 1000 bits, one per scene file number, least significant bit first.
constexpr size_t kSceneFileMapBytes = 128;

class CDataFiles {
 public:
  CDataFiles(std::string programFolder, const DataStoreImages& images, DataStoreEnvironment& environment);
  virtual ~CDataFiles() = default;
  CDataFiles(const CDataFiles&) = delete;
  CDataFiles& operator=(const CDataFiles&) = delete;

  const std::string& ProgramFolder() const { return m_szAppDir; }
  const DataStoreImages& Images() const { return m_Images; }
  DataStoreEnvironment& Environment() const { return m_Env; }
  // The data store allocates some images (the library memory) after its first calls.
  void SetImages(const DataStoreImages& images) { m_Images = images; }

  // ---- Start-up, exit and what the user is told -------------------------------------------
  // The start-up's first step: removes the temporary files of writes that were cut off and
  // tells what the last exit could not save. Until EndStart every notice waits, so that the
  // start-up tells the user once, in one message.
  void BeginStart();
  void EndStart();
  // Logs a file that could not be used or kept, and keeps it for the operation's message.
  void Tell(DataFileNotice kind, const std::string& line);
  // Shows the notices gathered, unless the start-up is still gathering them.
  void ShowNotices();
  // The exit's save of the backup images: the names of the files that could not be
  // written, which are also recorded for the next start to tell where a record fits.
  ExitSaveOutcome SaveBackupsAtExit();

  // ---- Data folder and whole files -------------------------------------------------------
  int EnsureDataFolders();
  int WriteDataFile(const void* data, size_t size, const std::string& relative);
  int ReadDataFile(void* buffer, size_t size, const std::string& relative);

  // ---- Scene data files ------------------------------------------------------------------
  int AllocSceneFileNumber();
  void FreeSceneFileNumber(int fileNumber);
  bool IsSceneFileNumberUsed(int fileNumber) const;
  void RebuildSceneFileMap();
  // A data file that no directory record names but that must not be given away: that of a
  // scene cut to the clipboard, until it is pasted or the clipboard cleared. -1 holds none.
  void HoldSceneFileNumber(int fileNumber);
  int HeldSceneFileNumber() const { return m_nHeldSceneFile; }
  // Writes `scene` (a whole scene image, a copy the caller owns) as the slot's file.
  int StoreSceneFile(int slot, int fileNumber, const uint8_t* scene);
  int UndoSceneStore();
  void ClearSceneUndo();
  int RestoreSceneFileBackups();
  void CompareSceneWithStored(SceneCompareRequest& request);
  void SetMidiBusy(int on, uint8_t* savedOut = nullptr);
  // The data store's loaded-block marks, which say what a whole-system load changed.
  void MarkLoadedBlock(int blockKind);
  void ClearLoadedBlocks();

  // The undo state that the scene store sets before StoreSceneFile.
  uint16_t m_wUndoSceneSlot = kNoUndoSlot;
  uint32_t m_dwUndoKind = kUndoNothing;
  uint8_t m_abyUndoDirectoryRecord[kSceneDirRecordSize] = {};

  // ---- Library memory block and files ----------------------------------------------------
  uint8_t* LibraryMemory() const { return m_Images.libMemory; }
  uint8_t* SceneDirectoryRecord(int slot) const { return kSceneDirectoryRegion.Record(LibraryMemory(), size_t(slot)); }
  uint8_t GetSceneStatus(int slot) const;
  int SceneFileNumberOf(int slot) const;

  int LoadLibraryFile(LibraryFileId file, int fromDownload);
  int SaveLibraryFile(LibraryFileId file);
  // What SaveLibraryFile writes: the file's records from the library memory block.
  std::vector<uint8_t> LibraryFileContents(LibraryFileId file) const;
  int SaveLibraryEntry(LibraryFileId file, int entry);
  int LoadLibraries(int libraryFileNumber, int fromDownload);
  // One library of LoadLibraries: an index file, or a built-in library with its records.
  void LoadLibrary(LibraryFileId file, int fromDownload);
  // The entry records of the unit, patch or name library that its index marks stored.
  int LoadIndexedLibraryRecords(int kind);
  // The name records in vertical pair numbering, rebuilt from the name library's records.
  void RebuildVerticalNameRecords();
  int LoadLibraryMemory();
  int DeleteLibraryFiles(int keepMemory);
  int StoreReceivedItem(int kind, int number, const uint8_t* data, int fileNumber, const uint8_t* record);
  // Writes records[kind] (the unit, patch and name records, copies the caller owns) as entry
  // numbers[kind] of each kind not skipped; a skipped kind's record may be null.
  int StoreLinkedLibraryEntries(uint8_t numbers[4], const uint8_t* const records[kIndexedLibraryKinds]);
  uint8_t* GetNameLibraryRecord(int entry) const;
  void BackupLibraryMemory();
  void RestoreLibraryMemory();
  void ResetLibraryMemory();
  int GetLibraryIndexEntry(uint8_t* out, int kind, int entry) const;
  int SetLibraryIndexEntry(const uint8_t* entry, int kind, int number);
  int SetSceneDirectoryEntry(const uint8_t* record, int slot);
  int SetLibraryDataRecord(const uint8_t* record, int kind, int entry);

  int LoadSceneDirectory() { return LoadLibraryFile(LibraryFileId::SceneDirectory, 0); }
  int SaveSceneDirectory() { return SaveLibraryFile(LibraryFileId::SceneDirectory); }
  int SaveSceneDirectoryEntry(int slot) { return SaveLibraryEntry(LibraryFileId::SceneDirectory, slot); }
  int SaveInputEqEntry(int n) { return SaveLibraryEntry(LibraryFileId::InputEq, n); }
  int SaveOutputEqEntry(int n) { return SaveLibraryEntry(LibraryFileId::OutputEq, n); }
  int SaveCompEntry(int n, int input) { return SaveLibraryEntry(input ? LibraryFileId::InputComp : LibraryFileId::OutputComp, n); }
  int SaveGateEntry(int n) { return SaveLibraryEntry(LibraryFileId::Gate, n); }
  int SaveEffectEntry(int n) { return SaveLibraryEntry(LibraryFileId::Effect, n); }
  int SaveGeqEntry(int n) { return SaveLibraryEntry(LibraryFileId::Geq, n); }
  int SaveInputViewEntry(int n) { return SaveLibraryEntry(LibraryFileId::InputView, n); }
  int SaveOutputViewEntry(int n) { return SaveLibraryEntry(LibraryFileId::OutputView, n); }
  int SaveLibraryIndexFile(int kind);
  int SaveLibraryIndexEntry(int entry, int kind);

  int m_bLibraryFull = 0;

  // ---- Backup images ---------------------------------------------------------------------
  // 1 when every file was written; the names of the others go to `unsaved`.
  int SaveBackupImages(std::vector<std::string>* unsaved = nullptr);
  void LoadBackupImages(int all);
  // One image of LoadBackupImages, without telling the user yet.
  void LoadBackupImage(const BackupImageRow& row);
  int DeleteBackupImages(int all);
  int SaveBackups() { return SaveBackupImages(); }
  int RestoreSetupBackups(int reason);
  void ClearLastLibraryNumbers();

  // ---- Settings version ------------------------------------------------------------------
  int CheckSettingsVersion();
  // A settings file that cannot be one the program wrote (too large, or no settings text) is
  // moved aside as a damaged file is ("VX4E.ini.bad") and the user told; the start then goes
  // on from default settings.
  void KeepUnusableSettingsAside();
  int WriteInterfaceInfo();

  // ---- Scene title, store and library links ----------------------------------------------
  void StoreSceneTitle(const char* title, const char* comment, int viaConsole);
  void StoreCurrentScene();
  void ClearCurrentScene();
  void SetCurrentSceneProtect(int on);
  void RefreshDirectRecall(int slot);
  void GetStoreLibraryNumber(int kind, int& number, int& valid);
  int FindFreeLibraryNumber(int kind);
  int IsLibraryNumberUsable(int kind, int entry);

  // Filled by the remote link with a received title before it asks for a store.
  char m_szStoreTitle[kTitleSize] = {};

 private:
  std::string SettingsPath() const;
  void RemoveStaleTemporaries();
  void TellUnsavedAtLastExit();
  int CompareSettingsVersion();
  void KeepVersionFilesAside(const std::string& version);
  // A library file that is there but cut short or not a file: kept aside and told.
  void KeepDamagedLibraryFile(const std::string& name);
  void MarkExistingSceneFiles();
  bool SelectedEngineSimulated() const;
  int SelectedSceneSlot() const;
  int CurrentScene() const;
  void SaveAndAnnounceSlot(int slot);
  void LoadBuiltInLibrary(BuiltInLibrary library, int fromDownload);
  void LoadLibraryIndex(int kind, int fromDownload);

  std::string m_szAppDir;
  DataStoreImages m_Images;
  DataStoreEnvironment& m_Env;
  CLibraryInit m_LibraryInit;
  std::array<uint8_t, kSceneFileMapBytes> m_abySceneFileMap{};
  uint8_t m_byMidiSaved = 0;
  DataFileNotices m_Notices;
  bool m_bStarting = false;
  // A scene directory that was missing or could not be read whole may have lost entries
  // whose scene files still exist: the numbers of the scene files there were then are not
  // free for the rest of this run. Files the program writes later are not among them.
  std::array<uint8_t, kSceneFileMapBytes> m_abyUnlistedSceneFiles{};
  int m_nHeldSceneFile = -1;
  uint8_t m_abySceneWork[SCENE_IMAGE_SIZE] = {};
  uint8_t m_abyRecordWork[UNIT_IMAGE_SIZE] = {};
};
