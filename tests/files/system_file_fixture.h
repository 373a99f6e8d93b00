#pragma once
// A show held in memory for whole-system file tests (and the benchmark): scene directory,
// library entries, unit/patch/name records, area images and scene data, each byte a pattern
// of its item so a misplaced or mixed-up record shows. Nothing is stored until Store().
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "data/checks/record_checks.h"
#include "files/backups/data_store_view.h"
#include "files/system_file/system_file_check.h"
#include "files/system_file/system_file_loader.h"
#include "files/global_paste/global_paste_undo.h"
#include "files/system_file/system_file_saver.h"

namespace showfixture {

using namespace sysfile;

inline size_t EntrySize(int kind) {
  if (kind == kKindScene) return kSceneDirectoryRecordSize;
  if (kind <= kKindName) return kLibraryIndexEntrySize;
  return LibraryRecordLayout(kind).memorySize;
}
inline uint32_t EntryCount(int kind) { return kKinds[kind].writerBounds.last + 1u; }
inline uint8_t Pattern(uint32_t item, size_t i) { return static_cast<uint8_t>(item * 7 + i * 13 + 1); }
inline uint8_t ScenePattern(uint16_t fileNumber, size_t i) { return static_cast<uint8_t>(fileNumber * 3 + i); }
inline uint8_t AreaPattern(int area, size_t i) { return static_cast<uint8_t>(area * 31 + i * 5); }

class InMemoryShow : public SystemFileSource {
 public:
  InMemoryShow() {
    for (int kind = 0; kind < kNumberedKindCount; ++kind) {
      entries_[kind].resize(EntrySize(kind) * EntryCount(kind));
      for (uint32_t n = 0; n < EntryCount(kind); ++n) {
        uint8_t* e = Entry(kind, n);
        for (size_t i = 0; i < EntrySize(kind); ++i) e[i] = Pattern(n + 100u * kind, i);
        e[kAttributeOffset] = 0;
      }
    }
    for (int kind = kKindUnit; kind <= kKindName; ++kind) {
      auto& d = data_[kind - kKindUnit];
      const size_t size = kLibraryDataSizes[kind - kKindUnit];
      d.resize(size * EntryCount(kind));
      for (size_t i = 0; i < d.size(); ++i) d[i] = Pattern(static_cast<uint32_t>(i / size) + 50u * kind, i % size);
    }
    for (int area = 0; area < kSaveAreaCount; ++area) {
      areas_[area].resize(kSaveAreaSizes[area]);
      for (size_t i = 0; i < areas_[area].size(); ++i) areas_[area][i] = AreaPattern(area, i);
    }
    // Scene n keeps its data in file number n + 3, so the number is really read from the record.
    for (uint32_t n = 0; n < EntryCount(kKindScene); ++n) {
      WriteLe16(Entry(kKindScene, n) + kSceneDirFileNumberAt, static_cast<uint16_t>(n + 3));
    }
  }

  uint8_t* Entry(int kind, uint32_t n) { return entries_[kind].data() + EntrySize(kind) * n; }
  void Store(int kind, uint32_t n, uint8_t attribute = kAttributeStored) { Entry(kind, n)[kAttributeOffset] = attribute; }
  // Every user item of every kind stored.
  void StoreAll() {
    for (int kind = 0; kind < kNumberedKindCount; ++kind) {
      const ItemRange limits = kKinds[kind].headerLimits;
      for (uint32_t n = limits.first; n <= limits.last; ++n) Store(kind, n);
    }
  }

  const uint8_t* SceneDirectoryRecord(uint32_t slot) const override { return Get(kKindScene, slot); }
  bool ReadSceneData(uint16_t fileNumber, uint8_t* destination) const override {
    if (unreadableSceneFiles.count(fileNumber)) return false;
    for (size_t i = 0; i < kSceneDataSize; ++i) destination[i] = ScenePattern(fileNumber, i);
    return true;
  }
  const uint8_t* LibraryEntry(int kind, uint32_t n) const override {
    if (onEntryRead) onEntryRead(kind, n);
    return Get(kind, n);
  }
  const uint8_t* LibraryData(int kind, uint32_t n) const override {
    if (kind < kKindUnit || kind > kKindName || n >= EntryCount(kind)) return nullptr;
    return data_[kind - kKindUnit].data() + kLibraryDataSizes[kind - kKindUnit] * n;
  }
  const uint8_t* AreaImage(int area) const override { return areas_[area].data(); }
  uint16_t ConsoleVersionWord() const override { return versionWord; }
  uint8_t TcSourceByte() const override { return tcSourceByte; }

  std::set<uint16_t> unreadableSceneFiles;
  uint16_t versionWord = 0x0150;
  uint8_t tcSourceByte = 0x11;
  std::function<void(int kind, uint32_t n)> onEntryRead;

 private:
  const uint8_t* Get(int kind, uint32_t n) const {
    if (!IsNumberedKind(kind) || n >= EntryCount(kind)) return nullptr;
    return entries_[kind].data() + EntrySize(kind) * n;
  }

  std::array<std::vector<uint8_t>, kNumberedKindCount> entries_;
  std::array<std::vector<uint8_t>, 3> data_;
  std::array<std::vector<uint8_t>, kSaveAreaCount> areas_;
};

// Selects every kind in category mode with the full scene and unit/patch/name ranges.
inline void SelectWholeShow(CSystemFileSaver& saver) {
  saver.SetOptions(sysfile::kModeCategories, 0);
  for (int kind = 0; kind <= kKindName; ++kind) {
    saver.SetRange(2 * kind, kKinds[kind].headerLimits.first);
    saver.SetRange(2 * kind + 1, kKinds[kind].headerLimits.last);
  }
  for (int kind = 0; kind < kKindCount; ++kind) saver.SetKindSelected(kind, true);
}

// A whole-show load, as the LOAD page's defaults set it.
inline void SelectWholeLoad(CSystemFileLoader& loader) {
  const uint16_t ranges[] = {10, 999, 10, 99, 10, 99, 10, 99};
  for (unsigned i = 0; i < std::size(ranges); ++i) loader.SetRange(i, ranges[i]);
  for (int kind = 0; kind < kKindCount; ++kind) loader.SetKindSelected(kind, true);
}
// The data files' calls out, with the program's own range checks and nothing else.
class CheckingEnvironment : public DataStoreEnvironment {
 public:
  void CheckRecord(CheckedRecord kind, uint8_t* record, int number) override {
    ::CheckRecord(kind, record, number, nullptr);
  }
  void ResetGlobalPasteUndo() override { ::ResetGlobalPasteUndo(); }
};

// The running system as an offline program with nothing paired shows it to a load.
class PlainLoadHost : public SystemFileLoadHost {
 public:
  bool IsOnline() const override { return false; }
  bool IsEngineOnlyMode() const override { return false; }
  int GetSelectedEngine() const override { return 0; }
  bool IsInputChannelPaired(int) const override { return false; }
  bool IsInputPairLinked(int) const override { return false; }
  bool IsOutputChannelPaired(int) const override { return false; }
  bool IsGeqLinked(int) const override { return false; }
  int CheckCardModelFlags(int, int) const override { return 0; }
  void SetLoadedLastCue(int) override {}
  void SetLoadedSystem(uint8_t, uint8_t) override {}
  void ResetTransientState(int) override {}
  void HandOverImages(const std::function<void()>& copy) override { copy(); }
  void Trace(const std::string&) override {}
};

inline std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  uint8_t chunk[65536];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
  close(fd);
  return bytes;
}

// Runs the full check on a file the way the loader does: header first, then the walk.
inline int CheckFile(const std::filesystem::path& path, const FileOperationContext& context = {},
                     uint32_t* sceneCount = nullptr) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kResultCannotOpen;
  MainHeader header{};
  const bool haveHeader = read(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
  CSystemFileCheck check(context);
  const int result = haveHeader ? check.Check(header, fd) : kResultInvalid;
  if (sceneCount) *sceneCount = check.GetSceneCount();
  close(fd);
  return result;
}

}  // namespace showfixture
