#pragma once
// Reads a whole-system file into the program's data: the scene directory and scene files,
// every library, the setup areas, the sample names, the tracking memory, the TC event list
// and the MIDI table. A load takes the whole file, chosen categories within number ranges,
// or one kind moved from a source range to a destination range. It runs on the file
// utility's load worker, posts its progress to the main view, can be stopped while many
// scenes remain, and keeps backups of everything it replaces: a load that fails part way
// (a cut or damaged file, a file that cannot be written, an abort) puts the library memory,
// the setup images and the scene files back as they were before it began.
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "files/system_file/system_file_layout.h"
#include "files/system_file/system_file_staging.h"
#include "platform/sys/thread.h"

class CDataFiles;

namespace sysfile {

// The setup parts a load carries, in the order of the SETUP sub-blocks, then TC and MIDI.
enum SetupSlot : int {
  kSlotCommon = 0,
  kSlotConsoleA,
  kSlotConsoleB,
  kSlotEngineA,
  kSlotEngineB,
  kSlotSampleLong,
  kSlotSampleShort,
  kSlotTracking,
  kSlotSwName,
  kSlotSwAssign,
  kSlotTc,
  kSlotMidi,
};
constexpr int kSetupSlotCount = 12;
static_assert(kSlotSwAssign + 1 == kSetupSubBlockCount);

// One buffer per slot.
using SetupSlots = std::array<std::vector<uint8_t>, kSetupSlotCount>;

// Bits of LoadedSetupParts.
constexpr uint8_t kPartSetup = 0x01;
constexpr uint8_t kPartTracking = 0x02;
constexpr uint8_t kPartTc = 0x04;
constexpr uint8_t kPartMidi = 0x08;
constexpr uint8_t kPartSwitchBlocks = 0x10;

// Progress texts of WMU_FILE_PROGRESS_TEXT besides the block kinds.
constexpr plat::WPARAM kProgressTextStart = 0x80;
constexpr plat::WPARAM kProgressTextCheck = 0x81;
constexpr plat::WPARAM kProgressTextApply = 0x82;
constexpr plat::WPARAM kProgressTextCancel = 0x83;
constexpr plat::WPARAM kProgressButtonStop = 4;

// What a load reads of the running system beyond the data files, and the few things it asks
// the data store to do.
class SystemFileLoadHost {
 public:
  virtual ~SystemFileLoadHost() = default;
  virtual bool IsOnline() const = 0;
  virtual bool IsEngineOnlyMode() const = 0;
  virtual int GetSelectedEngine() const = 0;
  // Pair state of the current scene.
  virtual bool IsInputChannelPaired(int channel) const = 0;
  virtual bool IsInputPairLinked(int channel) const = 0;
  virtual bool IsOutputChannelPaired(int output) const = 0;
  virtual bool IsGeqLinked(int geq) const = 0;
  virtual int CheckCardModelFlags(int useKind, int card) const = 0;
  // The last-cue setting the completion step after the load compares with.
  virtual void SetLoadedLastCue(int on) = 0;
  // The engine flags the merge made (Common Setup byte 47) and the file's engine selection
  // (Console Setup A byte 130): the live bytes keep theirs; the console takes these through
  // the initialisation after the load.
  virtual void SetLoadedSystem(uint8_t engineFlags, uint8_t engine) = 0;
  virtual void ResetTransientState(int mode) = 0;
  // Runs `copy`, which writes the live images, while the data store's image lock is held.
  virtual void HandOverImages(const std::function<void()>& copy) = 0;
  // One line of the load trace.
  virtual void Trace(const std::string& line) = 0;
};

struct LoadOptions {
  uint8_t mode = 0;   // 0 categories, 1 one kind with range mapping
  uint8_t kind = 0;
  std::array<uint16_t, 8> range{};
  uint16_t selection = 0;
  bool Selected(int k) const { return (selection >> k) & 1; }
};

// The destination numbers a kind's blocks fill; {kAbsent, kAbsent} when none.
ItemRange ComputeLoadRange(const MainHeader& header, const LoadOptions& options, int kind);
uint16_t RangeFirst(uint16_t fileFirst, uint16_t fileLast, uint16_t sourceFirst, uint16_t destinationFirst,
                    bool enabled);
uint16_t RangeLast(uint16_t fileFirst, uint16_t fileLast, uint16_t sourceLast, uint16_t destinationLast,
                   bool enabled);
uint16_t MapBlockNumber(uint16_t item, uint16_t sourceFirst, uint16_t sourceLast, uint16_t offset, bool enabled);
// The destination of one block of a numbered kind.
uint16_t DestinationOf(const LoadOptions& options, int kind, uint16_t item);
// Whether the SETUP, TC or MIDI part of a file is taken.
bool IsPartSelected(const LoadOptions& options, int kind);
// The range of a kind the file names: its header pair, or for libraries of format versions
// below 5 the range such files may hold.
ItemRange FileRangeOf(const MainHeader& header, int kind);

// First 3 characters, "..", last width - 5 characters when text is longer than width; else
// the text. Writes no terminator. 0 (nothing written) without text or out, or width below 6.
int AbbreviatePath(char* out, const char* text, int width);

}  // namespace sysfile

class CSystemFileLoader {
 public:
  CSystemFileLoader(CDataFiles& files, sysfile::SystemFileLoadHost& host,
                    const sysfile::FileOperationContext& context = {});
  virtual ~CSystemFileLoader();
  CSystemFileLoader(const CSystemFileLoader&) = delete;
  CSystemFileLoader& operator=(const CSystemFileLoader&) = delete;

  void SetOptions(uint8_t mode, uint8_t kind);
  void SetRange(unsigned index, uint16_t value);
  void SetKindSelected(int kind, bool on);

  // The whole load: 0, 1, 2, 3, 7, 10, 11, 254 or 255.
  int Load(const std::filesystem::path& path);
  // The loaders that exist in the process: the exit stops them and waits for them to end
  // before it saves the backups.
  static int Alive();
  // 0, -1 cannot open, -2 short header, -3 check failed, 255 stopped by the abort flag.
  int CheckFormat(const std::filesystem::path& path, sysfile::MainHeader& header);

  uint8_t LoadedSetupParts() const { return m_byLoadedParts; }
  const sysfile::LoadOptions& Options() const { return m_Options; }

 private:
  // ---- Driver, progress and cancel ------------------------------------------------------
  int LoadBody(const std::filesystem::path& path, bool& inBlockLoop);
  int ReadBlocks(int fd, uint64_t fileSize);
  void SetProgress(int percent);
  void SetCancelAllowed(int value);
  void UpdateCancelState(int kind);
  bool CheckCancel() const;
  void CancelSceneRange(sysfile::ItemRange range);
  void ClearUndoStates();
  void AdvanceEstimate(int kind, uint8_t version, uint64_t fileSize);
  void PostText(plat::WPARAM text, plat::LPARAM item = 0) const;
  bool Aborted() const { return m_Context.AbortRequested(); }
  void Trace(const char* format, ...) const;

  // ---- Scene backups ----------------------------------------------------------------------
  int BackupBeforeLoad();
  int MakeSceneBackups();
  bool BackUpSceneFile(int fileNumber, std::vector<uint8_t>& buffer);
  void DeleteSceneBackups();
  void DropSceneBackups();
  void RestoreAfterFailure();

  // ---- Destinations -----------------------------------------------------------------------
  void PrepareDestination(int kind);
  void MarkChangedAreas();
  uint8_t DestinationAttribute(int kind, uint16_t number) const;
  uint8_t* LibraryRecord(int kind, uint16_t number) const;

  // ---- Block readers: 0, 2 read failure, 255 read failure while aborting -----------------
  int ReadBlock(int fd, int kind, uint16_t item, uint8_t version);
  int ReadSceneBlock(int fd, uint16_t destination, uint8_t version);
  int ReadIndexedLibraryBlock(int fd, int kind, uint16_t destination, uint8_t version);
  int ReadLibraryRecordBlock(int fd, int kind, uint16_t destination, uint8_t version);
  int ReadSetupBlock(int fd, bool enabled, uint8_t version);
  int ReadWholeBlock(int fd, int kind, bool enabled, uint8_t version);
  bool ReadExactly(int fd, uint8_t* destination, size_t length);
  int Failure() const;

  // ---- Apply ------------------------------------------------------------------------------
  int Apply();
  bool KindPresent(int kind) const;
  void SnapshotSetup();
  void StartWorkCopy();
  void MergeSetup();
  void AlignEnginePairs(uint8_t* engineSetup) const;
  void CleanCardParameters(uint8_t* engineSetup) const;
  void AlignTracking(uint8_t* tracking) const;
  void ApplySetupImages();

  CDataFiles& m_Files;
  sysfile::SystemFileLoadHost& m_Host;
  sysfile::FileOperationContext m_Context;
  // Every data file the load writes, put in place only once the load is whole.
  CSystemFileStaging m_Staging;

  sysfile::SetupSlots m_CurrentCopy;
  sysfile::SetupSlots m_FileSetupArea;
  sysfile::SetupSlots m_WorkCopy;
  std::vector<uint8_t> m_SceneCopy;   // the current scene, taken with CurrentCopy
  std::vector<int> m_SceneBackupsMade;   // the file numbers whose scene backup this load made
  std::array<bool, sysfile::kKindCount> m_bPrepared{};
  uint64_t m_nPosition = 0;
  int32_t m_nSceneBlocksLeft = 0;
  std::vector<uint8_t> m_ItemBuffer;
  int m_bCancelAllowed = 0;
  uint8_t m_byLastCancel = 0xFF;
  uint8_t m_byLastPercent = 0xFF;
  sysfile::LoadOptions m_Options;
  sysfile::MainHeader m_Header{};
  uint8_t m_byLoadedParts = 0;
  std::string m_szPath;
};

// Runs one load on a worker thread and posts WMU_FILE_LOAD_COMPLETE (wParam 0, lParam the
// result) to `view` when it has ended.
class CSystemFileLoadThread {
 public:
  bool Start(std::unique_ptr<CSystemFileLoader> loader, std::filesystem::path path, plat::HWND view);
  bool Join(uint32_t timeoutMs) { return m_thread.Join(timeoutMs); }
  int Result() const { return m_nResult.load(); }

 private:
  std::atomic<int> m_nResult{sysfile::kResultAborted};
  plat::Thread m_thread;
};
