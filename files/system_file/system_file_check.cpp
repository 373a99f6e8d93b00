/*
 * Validates a system file by its structure: header fields, total size, then a walk from block to
 * block. Both Check overloads wrap their source, an open descriptor or a buffer, in a read
 * callback and pass it to CheckWhole. That tests the format version first, because the version
 * indexes the size tables. The header then fixes which kinds and items may appear, the walk holds
 * each block against it and marks the kinds it meets, and the last step looks for flagged kinds
 * that did not turn up. The marks and the scene count are members, so one object serves one check
 * at a time.
 */
#include "files/system_file/system_file_check.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace sysfile;

namespace {

// The walk starts as if a SCENE block numbered 9 had come before, so the first scene must be
// a user scene.
constexpr uint32_t kWalkStartScene = 9;
// The block walk reports progress 20..30 of the whole load.
constexpr uint32_t kProgressBase = 20;
constexpr uint32_t kProgressSpanDivisor = 10;

// pread may deliver fewer bytes than asked, so the loop goes on until all are there. An
// interrupted call is repeated; end of file or another error gives false.
bool ReadFullyAt(int fd, uint8_t* dest, size_t length, uint64_t offset) {
  while (length > 0) {
    const ssize_t n = pread(fd, dest, length, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    dest += n;
    offset += static_cast<uint64_t>(n);
    length -= static_cast<size_t>(n);
  }
  return true;
}

int KindOfTag(const uint8_t* tag) {
  for (int kind = 0; kind < kKindCount; ++kind) {
    if (std::memcmp(tag, kKinds[kind].tag, kTagLength) == 0) return kind;
  }
  return -1;
}

}  // namespace

CSystemFileCheck::CSystemFileCheck(const FileOperationContext& context) : m_context(context) {}

void CSystemFileCheck::Reset() {
  m_bIncluded.fill(false);
  m_bSeen.fill(false);
  m_nSceneBlocks = 0;
}

bool CSystemFileCheck::IsZero(const uint8_t* bytes, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

bool CSystemFileCheck::CheckRange(int kind, ItemRange pair, uint8_t version) {
  // A pair is absent only when both ends are; with one end absent it still has to pass the tests
  // below.
  const bool absent = pair.first == kAbsent && pair.last == kAbsent;
  if (kind != kKindScene && version < kFormatVersionWritten) {
    // Before version 5 the library pairs only tell presence.
    return absent || (pair.first == 0 && pair.last == 0);
  }
  const ItemRange limits = kKinds[kind].headerLimits;
  return absent || (limits.first <= pair.first && pair.first <= pair.last && pair.last <= limits.last);
}

bool CSystemFileCheck::CheckVersionStamp(const MainHeader& header) {
  return IsVersionStampAcceptable(header[kOffStampHigh], header[kOffStampLow]);
}

// The version comes first because later rules depend on it, and the stamp last, so that "too old"
// is reported only for a header that is otherwise well formed.
int CSystemFileCheck::CheckHeader(const MainHeader& header) {
  const uint8_t version = header[kOffFormatVersion];
  if (!IsKnownVersion(version)) return kHeaderUnknownVersion;
  if (std::memcmp(header.data() + kOffMagic, kMagic, kMagicLength) != 0) return kHeaderMalformed;
  if (!CheckRange(kKindScene, HeaderPair(header, kKindScene), version)) return kHeaderMalformed;
  for (int kind : {kKindSetup, kKindTc, kKindMidi}) {
    const uint32_t flag = HeaderFlag(header, kind);
    if (flag != kFlagIncluded && flag != kFlagNotIncluded) return kHeaderMalformed;
  }
  for (int kind = kKindUnit; kind < kNumberedKindCount; ++kind) {
    if (!CheckRange(kind, HeaderPair(header, kind), version)) return kHeaderMalformed;
  }
  const uint8_t marker = header[kOffMarker];
  // Version 0 has the plain values 0 and 1; later versions need kMarkerFlag as well, with the same
  // limit on the low bits.
  const bool markerOk = version == 0 ? marker <= 1 : (marker & kMarkerFlag) && (marker & kMarkerLowMask) <= 1;
  if (!markerOk) return kHeaderMalformed;
  if (!IsZero(header.data() + kOffReservedLow, kReservedLowLength) ||
      !IsZero(header.data() + kOffReservedHigh, kReservedHighLength)) {
    return kHeaderMalformed;
  }
  if (!CheckVersionStamp(header)) return kHeaderStampTooOld;
  return kHeaderValid;
}

bool CSystemFileCheck::CheckFileSize(uint64_t size) { return size >= kMainHeaderSize && size % kSizeGranule == 0; }

void CSystemFileCheck::MarkIncluded(const MainHeader& header) {
  const uint16_t mask = IncludedKinds(header);
  for (int kind = 0; kind < kKindCount; ++kind) m_bIncluded[kind] = (mask >> kind) & 1;
}

// `version` indexes the table unchecked, so it must have passed IsKnownVersion.
uint32_t CSystemFileCheck::GetBlockDataSize(int kind, uint8_t version) {
  return kKinds[kind].dataSize[version];
}

// The position in the version's list serves as the block's item number, which lets CheckBlocks
// test the order of SETUP blocks as it does for numbered items. On false neither output is
// written.
bool CSystemFileCheck::FindSetupSubBlock(const uint8_t* subTag, uint8_t version, uint32_t& size,
                                         uint32_t& position) {
  const int length = SetupListLength(version);
  for (int p = 0; p < length; ++p) {
    const SetupSubBlockInfo* sub = SetupSubBlockAt(version, p);
    if (std::memcmp(subTag, sub->subTag, kTagLength) == 0) {
      size = sub->size[version];
      position = static_cast<uint32_t>(p);
      return true;
    }
  }
  return false;
}

bool CSystemFileCheck::IsItemAllowed(const MainHeader& header, const Block& block) const {
  const uint8_t version = header[kOffFormatVersion];
  if (IsNumberedKind(block.kind)) {
    const ItemRange pair = HeaderPair(header, block.kind);
    if (pair.first == kAbsent) return false;
    // For older versions the library pairs only tell presence, so the item is held against the
    // kind's fixed range instead.
    if (block.kind == kKindScene || version == kFormatVersionWritten) return pair.Contains(block.item);
    return kKinds[block.kind].oldVersionItems.Contains(block.item);
  }
  if (HeaderFlag(header, block.kind) != kFlagIncluded) return false;
  return block.kind != kKindSetup || block.item < static_cast<uint32_t>(SetupListLength(version));
}

// Goes from block header to block header. Data sizes come from the tables and not from the file,
// and the data itself is skipped unread.
int CSystemFileCheck::CheckBlocks(const MainHeader& header, const ReadAt& read, uint64_t fileSize) {
  if (fileSize == kMainHeaderSize) return kResultDone;
  const uint8_t version = header[kOffFormatVersion];
  uint64_t position = kMainHeaderSize;
  Block previous{kKindScene, kWalkStartScene};
  BlockHeader blockHeader;
  while (position < fileSize) {
    if (m_context.AbortRequested()) return kResultAborted;
    if (position + kBlockHeaderSize > fileSize ||
        !read(blockHeader.data(), kBlockHeaderSize, position)) {
      return kResultInvalid;
    }
    const int kind = KindOfTag(blockHeader.data() + kOffBlockTag);
    if (kind < 0) return kResultInvalid;

    Block block{kind, 0};
    uint32_t dataSize = 0;
    if (kind == kKindSetup) {
      if (!FindSetupSubBlock(blockHeader.data() + kOffBlockSubTag, version, dataSize, block.item)) {
        return kResultInvalid;
      }
    } else {
      dataSize = GetBlockDataSize(kind, version);
      if (IsNumberedKind(kind)) block.item = ReadLe16(blockHeader.data() + kOffBlockItem);
    }
    if (!IsItemAllowed(header, block)) return kResultInvalid;

    if (kind == previous.kind) {
      // Items of one kind must rise strictly, which rejects duplicates and, as TC and MIDI blocks
      // have item 0, a second one right after the first. SETUP must also start at 0 without gaps:
      // 0, 1, 3 fails at 3.
      if (block.item <= previous.item) return kResultInvalid;
      if (kind == kKindSetup && block.item != previous.item + 1) return kResultInvalid;
    } else if (kind == kKindSetup && block.item != 0) {
      return kResultInvalid;
    }
    previous = block;
    MarkSeen(kind);
    if (kind == kKindScene) ++m_nSceneBlocks;

    position += kBlockHeaderSize + dataSize;
    // Ending exactly at the file's end is right; a position past it means the last block's data is
    // cut short.
    if (position > fileSize) return kResultInvalid;
    // Halfway through the file this gives 20 + 50 / 10 = 25.
    m_context.Post(WMU_FILE_PROGRESS_POS, kProgressBase + PercentOf(position, fileSize) / kProgressSpanDivisor, 0);
  }
  return kResultDone;
}

// Numbered kinds are not asked for: a header may give their range without a block following.
bool CSystemFileCheck::AllFlaggedKindsSeen() const {
  for (int kind : {kKindSetup, kKindTc, kKindMidi}) {
    if (m_bIncluded[kind] && !m_bSeen[kind]) return false;
  }
  return true;
}

int CSystemFileCheck::Check(const MainHeader& header, int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size < 0) return kResultInvalid;
  return CheckWhole(header, static_cast<uint64_t>(st.st_size), [fd](uint8_t* destination, size_t length, uint64_t offset) {
    return ReadFullyAt(fd, destination, length, offset);
  });
}

int CSystemFileCheck::Check(std::span<const uint8_t> file) {
  MainHeader header{};
  if (file.size() < header.size()) return kResultInvalid;
  std::memcpy(header.data(), file.data(), header.size());
  return CheckWhole(header, file.size(), [file](uint8_t* destination, size_t length, uint64_t offset) {
    // Comparing with the remaining size avoids the sum offset + length, which could wrap around.
    if (offset > file.size() || length > file.size() - offset) return false;
    std::memcpy(destination, file.data() + offset, length);
    return true;
  });
}

int CSystemFileCheck::CheckWhole(const MainHeader& header, uint64_t fileSize, const ReadAt& read) {
  if (!IsKnownVersion(header[kOffFormatVersion])) return kResultInvalid;
  if (!CheckFileSize(fileSize)) return kResultInvalid;
  Reset();
  if (CheckHeader(header) != kHeaderValid) return kResultInvalid;
  MarkIncluded(header);
  const int walk = CheckBlocks(header, read, fileSize);
  // An abort keeps its own code, so the caller can tell it from a bad file.
  if (walk == kResultAborted) return kResultAborted;
  if (walk != kResultDone) return kResultInvalid;
  return AllFlaggedKindsSeen() ? kResultDone : kResultInvalid;
}
