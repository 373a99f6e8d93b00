/*
 * Computes, stores and verifies the trailers of console blocks. The block-wide functions look up a
 * kind's sections with TrailerBlockOf and hand each one to the single-section functions, which all
 * take their sum from SectionChecksum. Section bytes must be final before a trailer is written,
 * since a later change leaves the stored sum stale. The caller's block must reach past its last
 * trailer, as no size is passed or checked.
 */
#include "data/records/block_trailer.h"

#include "data/link/link_message.h"

#include <array>
#include <cstring>

namespace {

// Bytes 34-37 and 39 of the Common Setup hold values the console changes on its own; they
// do not count towards its checksum.
constexpr std::array<size_t, 5> kCommonSetupExcluded{34, 35, 36, 37, 39};

}  // namespace

// Bytes 01 02 03 04 form the word 0x04030201, which folds to 0x0201 ^ 0x0403 = 0x0602. An empty
// range gives 0.
uint16_t BlockChecksum(const uint8_t* bytes, size_t length) {
  uint32_t x = 0;
  for (size_t i = 0; i + 4 <= length; i += 4) {
    x ^= uint32_t(bytes[i]) | uint32_t(bytes[i + 1]) << 8 | uint32_t(bytes[i + 2]) << 16 |
         uint32_t(bytes[i + 3]) << 24;
  }
  return uint16_t((x & 0xFFFF) ^ (x >> 16));
}

void StoreChecksum(uint8_t* at, uint16_t sum, ChecksumOrder order) {
  const uint8_t high = uint8_t(sum >> 8), low = uint8_t(sum & 0xFF);
  at[0] = order == ChecksumOrder::HighFirst ? high : low;
  at[1] = order == ChecksumOrder::HighFirst ? low : high;
}

uint16_t ReadStoredChecksum(const uint8_t* at, ChecksumOrder order) {
  return order == ChecksumOrder::HighFirst ? uint16_t(at[0] << 8 | at[1])
                                           : uint16_t(at[1] << 8 | at[0]);
}

// Works on a copy so the caller's image keeps its excluded bytes. A zero byte does not alter an
// XOR, so clearing them removes their influence.
uint16_t CommonSetupChecksum(const uint8_t* image) {
  uint8_t copy[COMMON_SETUP_IMAGE_SIZE];
  std::memcpy(copy, image, COMMON_SETUP_IMAGE_SIZE);
  for (size_t at : kCommonSetupExcluded) copy[at] = 0;
  return BlockChecksum(copy, COMMON_SETUP_IMAGE_SIZE - kTrailerSize);
}

uint16_t SectionChecksum(const uint8_t* block, const TrailerSection& section) {
  // This rule ignores the section's start and tag offset, so `block` must point to the start of a
  // Common Setup image.
  if (section.commonSetupRule) return CommonSetupChecksum(block);
  return BlockChecksum(block + section.start, section.tagOffset - section.start);
}

void RefreshTrailerChecksum(uint8_t* block, const TrailerSection& section, ChecksumOrder order) {
  // The sum sits behind the two tag letters, outside the bytes it covers.
  StoreChecksum(block + section.tagOffset + 2, SectionChecksum(block, section), order);
}

void WriteTrailer(uint8_t* block, const TrailerSection& section, ChecksumOrder order) {
  block[section.tagOffset] = uint8_t(section.tag[0]);
  block[section.tagOffset + 1] = uint8_t(section.tag[1]);
  RefreshTrailerChecksum(block, section, order);
}

void WriteTrailers(uint8_t* block, TrailerKind kind, ChecksumOrder order) {
  for (const TrailerSection& s : TrailerBlockOf(kind).sections) WriteTrailer(block, s, order);
}

void RefreshTrailerChecksums(uint8_t* block, TrailerKind kind, ChecksumOrder order) {
  for (const TrailerSection& s : TrailerBlockOf(kind).sections) RefreshTrailerChecksum(block, s, order);
}

bool HasValidTrailers(const uint8_t* block, TrailerKind kind) {
  for (const TrailerSection& s : TrailerBlockOf(kind).sections) {
    if (block[s.tagOffset] != uint8_t(s.tag[0]) || block[s.tagOffset + 1] != uint8_t(s.tag[1])) return false;
    const uint16_t sum = SectionChecksum(block, s);
    const uint8_t* stored = block + s.tagOffset + 2;
    // Either byte order is accepted because writers differ; the tag above must match exactly.
    if (ReadStoredChecksum(stored, ChecksumOrder::HighFirst) != sum &&
        ReadStoredChecksum(stored, ChecksumOrder::LowFirst) != sum) {
      return false;
    }
  }
  return true;
}
