#pragma once
// A system file built by hand in memory, block by block, for the tests of its check and its
// load: a header that passes the header check with nothing included, then whatever blocks a
// test appends, their data zero unless the test gives it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "files/system_file/system_file_check.h"

namespace sysfiletest {

using namespace sysfile;

class FileBuilder {
 public:
  explicit FileBuilder(uint8_t version = kFormatVersionWritten) : version_(version) {
    std::memcpy(header_.data(), kMagic, kMagicLength);
    header_[kOffFixedByte4] = kFixedByte4;
    header_[kOffFixedByte5] = kFixedByte5;
    for (int kind = 0; kind < kKindCount; ++kind) {
      if (IsNumberedKind(kind)) SetHeaderPair(header_, kind, {kAbsent, kAbsent});
      else SetHeaderFlag(header_, kind, kFlagNotIncluded);
    }
    header_[kOffFormatVersion] = version;
    header_[kOffMarker] = version == 0 ? 1 : kMarkerWritten;
    header_[kOffStampHigh] = 0xF2;   // console version word 0x0150
    header_[kOffStampLow] = 0x50;
  }

  FileBuilder& Pair(int kind, uint16_t first, uint16_t last) {
    SetHeaderPair(header_, kind, {first, last});
    return *this;
  }
  FileBuilder& Include(int kind) {
    SetHeaderFlag(header_, kind, kFlagIncluded);
    return *this;
  }
  // A block of `kind` with `dataSize` zero bytes, by default its size in this format version.
  FileBuilder& Block(int kind, uint16_t item, uint32_t dataSize = 0) {
    return Block(kind, item, std::vector<uint8_t>(dataSize ? dataSize : kKinds[kind].dataSize[version_], 0));
  }
  FileBuilder& Block(int kind, uint16_t item, const std::vector<uint8_t>& data) {
    BlockHeader h{};
    std::memcpy(h.data(), kKinds[kind].tag, kTagLength);
    if (IsNumberedKind(kind)) WriteLe16(h.data() + kOffBlockItem, item);
    return Append(h, data);
  }
  FileBuilder& Tagged(const char* tag, uint32_t dataSize) {
    BlockHeader h{};
    std::memcpy(h.data(), tag, kTagLength);
    return Append(h, std::vector<uint8_t>(dataSize, 0));
  }
  // A SETUP sub-block of zero bytes, its size in this format version.
  FileBuilder& Setup(const char* subTag) {
    uint32_t size = kSizeGranule;
    for (const auto& sub : kSetupSubBlocks) {
      if (std::memcmp(sub.subTag, subTag, kTagLength) == 0 && sub.size[version_]) size = sub.size[version_];
    }
    return Setup(subTag, std::vector<uint8_t>(size, 0));
  }
  FileBuilder& Setup(const char* subTag, const std::vector<uint8_t>& data) {
    BlockHeader h{};
    std::memcpy(h.data(), kKinds[kKindSetup].tag, kTagLength);
    std::memcpy(h.data() + kOffBlockSubTag, subTag, kTagLength);
    return Append(h, data);
  }
  FileBuilder& Trim(size_t bytes) {
    body_.resize(body_.size() - bytes);
    return *this;
  }
  MainHeader& Header() { return header_; }

  // The file's bytes, of its header only the first `headerBytes`.
  std::vector<uint8_t> Contents(size_t headerBytes = kMainHeaderSize) const {
    std::vector<uint8_t> bytes(header_.begin(), header_.begin() + headerBytes);
    bytes.insert(bytes.end(), body_.begin(), body_.end());
    return bytes;
  }

  // The full check on the built bytes, read through a real file descriptor; the same bytes
  // held in memory, as a save checks them, must get the same answer.
  int Check(const FileOperationContext& context = {}, uint32_t* scenes = nullptr, size_t headerBytes = kMainHeaderSize) {
    const int fd = memfd_create("vx4", MFD_CLOEXEC);
    EXPECT_GE(fd, 0);
    const std::vector<uint8_t> bytes = Contents(headerBytes);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    CSystemFileCheck check(context);
    const int result = check.Check(header_, fd);
    if (scenes) *scenes = check.GetSceneCount();
    close(fd);
    if (!context.AbortRequested()) {
      EXPECT_EQ(CSystemFileCheck().Check(bytes), result) << "the bytes in memory";
    }
    return result;
  }

 private:
  FileBuilder& Append(const BlockHeader& h, const std::vector<uint8_t>& data) {
    body_.insert(body_.end(), h.begin(), h.end());
    body_.insert(body_.end(), data.begin(), data.end());
    return *this;
  }

  uint8_t version_;
  MainHeader header_{};
  std::vector<uint8_t> body_;
};

}  // namespace sysfiletest
