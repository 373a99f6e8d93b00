#pragma once
// Decides whether a file is a whole-system file that can be loaded: the header alone (the
// file list), or header, size and the whole block walk (before a load). Reads only; a bad
// file gets its result code and nothing past its end is read.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "files/system_file/system_file_layout.h"

class CSystemFileCheck {
 public:
  explicit CSystemFileCheck(const sysfile::FileOperationContext& context = {});
  virtual ~CSystemFileCheck() = default;

  // 0 valid, 1 malformed, 2 version stamp too old, 3 unknown format version.
  static int CheckHeader(const sysfile::MainHeader& header);
  // `header` is the file's first 128 bytes, already read by the caller; `fd` is the open file
  // (the walk reads at absolute offsets, so its position does not matter and is not moved).
  // 0 valid, 1 invalid, 255 stopped by the abort flag.
  int Check(const sysfile::MainHeader& header, int fd);
  // The same for a whole file held in memory, header included (a save checks what it is
  // about to write).
  int Check(std::span<const uint8_t> file);
  // SCENE blocks counted by the last Check.
  uint32_t GetSceneCount() const { return m_nSceneBlocks; }

 private:
  struct Block {
    int kind;
    uint32_t item;   // item number; SETUP: position in the version's list
  };

  // Reads `length` bytes at `offset` of the file; false when they are not all there.
  using ReadAt = std::function<bool(uint8_t* destination, size_t length, uint64_t offset)>;

  void Reset();
  static bool CheckFileSize(uint64_t size);
  int CheckWhole(const sysfile::MainHeader& header, uint64_t fileSize, const ReadAt& read);
  static bool CheckRange(int kind, sysfile::ItemRange pair, uint8_t version);
  static bool CheckVersionStamp(const sysfile::MainHeader& header);
  static bool IsZero(const uint8_t* bytes, size_t length);
  static bool IsKnownVersion(uint8_t version) { return version < sysfile::kFormatVersionCount; }
  void MarkIncluded(const sysfile::MainHeader& header);
  void MarkSeen(int kind) { m_bSeen[kind] = true; }
  int CheckBlocks(const sysfile::MainHeader& header, const ReadAt& read, uint64_t fileSize);
  static uint32_t GetBlockDataSize(int kind, uint8_t version);
  static bool FindSetupSubBlock(const uint8_t* subTag, uint8_t version, uint32_t& size, uint32_t& position);
  bool IsItemAllowed(const sysfile::MainHeader& header, const Block& block) const;
  bool AllFlaggedKindsSeen() const;

  sysfile::FileOperationContext m_context;
  std::array<bool, sysfile::kKindCount> m_bIncluded{};
  std::array<bool, sysfile::kKindCount> m_bSeen{};
  uint32_t m_nSceneBlocks = 0;
};
