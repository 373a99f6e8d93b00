#pragma once
// Writes a whole-system file (format version 5) from the program's images: the whole show
// or chosen categories and number ranges, with progress posted to the main view, CANCEL and
// the abort flag honoured between blocks, and a free-space check first. The whole file is
// built in memory and checked as a load would check it, then written under a temporary name
// in the target folder in one go, synced and renamed over the target, so a failed or
// cancelled save leaves the old file as it was and nothing partial.
#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/system_file/system_file_layout.h"
#include "files/system_file/uninitialized_allocator.h"
#include "platform/sys/thread.h"

// What a save reads. Pointers stay valid for the whole save; nullptr means "no such item".
class SystemFileSource {
 public:
  virtual ~SystemFileSource() = default;
  // The 88-byte directory record of scene slot 0..999.
  virtual const uint8_t* SceneDirectoryRecord(uint32_t slot) const = 0;
  // Reads the 20480-byte scene data file of that file number whole; false when it cannot.
  virtual bool ReadSceneData(uint16_t fileNumber, uint8_t* destination) const = 0;
  // UNIT, PATCH, NAME: the 21-byte index entry n; IVIEW .. GEQ: the library's memory record n.
  virtual const uint8_t* LibraryEntry(int kind, uint32_t n) const = 0;
  // UNIT, PATCH, NAME: record n (2976, 1280 or 2560 bytes).
  virtual const uint8_t* LibraryData(int kind, uint32_t n) const = 0;
  // An area image of sysfile::kSaveAreaSizes[area] bytes.
  virtual const uint8_t* AreaImage(int area) const = 0;
  // The console application version word the version file names (source of the stamp).
  virtual uint16_t ConsoleVersionWord() const = 0;
  // TC event byte 0 as it was when the file operation began (the console's byte is held
  // at another value while the operation runs).
  virtual uint8_t TcSourceByte() const = 0;
};

struct DataStoreImages;
namespace plat {
class FolderFileReader;
}

// The program's own source: the data store's images and library memory block, and the scene
// data files under the program folder. The area images are copied, under the images' lock,
// when the source is made: the save writes them while the line may change the live images.
class DataStoreSaveSource : public SystemFileSource {
 public:
  // `tcSourceByte` is TC event byte 0 as the file utility kept it when the operation began.
  DataStoreSaveSource(const DataStoreImages& images, std::string programFolder, uint16_t consoleVersionWord,
                      uint8_t tcSourceByte);

  const uint8_t* SceneDirectoryRecord(uint32_t slot) const override;
  bool ReadSceneData(uint16_t fileNumber, uint8_t* destination) const override;
  const uint8_t* LibraryEntry(int kind, uint32_t n) const override;
  const uint8_t* LibraryData(int kind, uint32_t n) const override;
  const uint8_t* AreaImage(int area) const override;
  uint16_t ConsoleVersionWord() const override { return m_wVersion; }
  uint8_t TcSourceByte() const override { return m_byTcSource; }

 private:
  const uint8_t* m_pLibMemory;
  std::array<std::vector<uint8_t>, sysfile::kSaveAreaCount> m_Areas;
  std::string m_szAppDir;
  mutable std::shared_ptr<const plat::FolderFileReader> m_sceneFiles;   // listed at the first scene read
  uint16_t m_wVersion;
  uint8_t m_byTcSource;
};

class CSystemFileSaver {
 public:
  static constexpr unsigned kRangeWordCount = 8;
  static constexpr uint64_t kFreeSpaceUnknown = 0x7FFFFFFFFFFFFFFFull;
  // Space that must stay free beyond the estimated file size.
  static constexpr uint64_t kSpaceReserve = 512000;

  // Free bytes of the file system holding `folder`, kFreeSpaceUnknown when it cannot be read.
  using FreeSpaceProbe = std::function<uint64_t(const std::filesystem::path& folder)>;

  explicit CSystemFileSaver(const SystemFileSource& source, const sysfile::FileOperationContext& context = {});
  virtual ~CSystemFileSaver();
  CSystemFileSaver(const CSystemFileSaver&) = delete;
  CSystemFileSaver& operator=(const CSystemFileSaver&) = delete;

  void SetOptions(uint8_t mode, uint8_t singleKind);
  void SetRange(unsigned index, uint16_t value);
  void SetKindSelected(int kind, bool on);
  // Up to 32 characters; a shorter text is blank-padded.
  void SetComment(std::string_view text);
  // A file of that name being replaced leaves its room taken, since the new file is written
  // beside it before it takes its name. `freeSpaceOut` (optional) receives the free space when
  // the check fails.
  int Save(const std::filesystem::path& path, uint64_t* freeSpaceOut);

  uint32_t EstimatedSize() const { return m_nTotal; }
  void SetFreeSpaceProbeForTesting(FreeSpaceProbe probe) { m_freeSpaceProbe = std::move(probe); }

 private:
  struct WalkStep {
    uint32_t source;
    uint32_t destination;
  };

  void Reset();
  void WriteMainHeader();
  uint32_t EstimateSize() const;
  uint64_t GetFreeSpace(const std::filesystem::path& folder) const;
  void PostProgressButton(plat::WPARAM mode) const;
  void AdvanceProgress(int kind);
  void PostSaveItem(int kind, uint32_t scene = sysfile::kNoSceneNumber) const;
  bool IsCancelRequested() const { return m_context.CancelRequested(); }
  bool IsAbortRequested() const { return m_context.AbortRequested(); }
  // 0, or the result the stop gives (255 abort, 7 cancel).
  int AbortTest() const;
  int CancelTest() const;
  static int Written(int writerResult);

  // The source-to-destination walk of a numbered kind; calls `step` for each destination of
  // the header range until it returns non-zero, and returns that.
  int WalkKind(int kind, const std::function<int(WalkStep)>& step) const;
  uint8_t Attribute(int kind, uint32_t n) const;
  int WriteBody();
  // The blocks of one UNIT .. GEQ kind; `cancelable` tests CANCEL after each block and the kind.
  int WriteLibraryKind(int kind, bool cancelable);

  // Block writers, each appending its block to the file: 0 or 3 (failure).
  int WriteSceneBlock(uint32_t source, uint32_t destination);
  int WriteSetupBlocks();
  int WriteSampleBlocks();
  int WriteTrackingBlock();
  int WriteTcBlock();
  int WriteMidiBlock();
  int WriteLibraryItemBlock(int kind, uint32_t source, uint32_t destination);
  int WriteLibraryRecordBlock(int kind, uint32_t source, uint32_t destination);
  int WriteSetupRun(int firstPosition, int lastPosition);
  int WriteAreaBlock(int kind, const char* subTag, int area);
  // Appends a block of `dataSize` data bytes with its header; returns where its data goes.
  uint8_t* BeginBlock(int kind, uint32_t item, const char* subTag, size_t dataSize);

  const SystemFileSource& m_source;
  sysfile::FileOperationContext m_context;
  FreeSpaceProbe m_freeSpaceProbe;

  uint32_t m_nTotal = 0;
  uint32_t m_nDone = 0;
  uint8_t m_byMode = sysfile::kModeCategories;
  uint8_t m_bySingleKind = 0;
  std::array<uint16_t, kRangeWordCount> m_wRange{};
  uint16_t m_wSelection = 0;
  std::array<uint8_t, sysfile::kCommentLength> m_szComment{};
  sysfile::MainHeader m_header{};
  // The file being built, held only while a save runs; each block's writer fills its bytes.
  std::vector<uint8_t, UninitializedAllocator<uint8_t>> m_file;
};

// Runs one save on a worker thread and posts WMU_INITIALIZE_COMPLETE (wParam 0, lParam the
// result) to `view` when it has ended.
class CSystemFileSaveThread {
 public:
  bool Start(std::unique_ptr<CSystemFileSaver> saver, std::filesystem::path path, plat::HWND view);
  bool Join(uint32_t timeoutMs) { return m_thread.Join(timeoutMs); }
  int Result() const { return m_nResult.load(); }

 private:
  std::atomic<int> m_nResult{sysfile::kResultAborted};
  plat::Thread m_thread;   // last: joined before the result it writes goes away
};
