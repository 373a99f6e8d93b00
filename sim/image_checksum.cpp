/*
 * Computes a 16-bit checksum for each block of an image set and writes it into the block's last
 * word.
 */
#include "sim/image_checksum.h"

namespace {

constexpr size_t kWordSize = 4;
constexpr size_t kChecksumOffsetInWord = 2;   // after the tag

// `start` is in bytes but `words` counts four-byte words: 672 words from 0 end at byte 2688, where
// the next block starts.
struct ChecksumBlock {
  size_t start;
  size_t words;
};
// Scene sections SL, QK and NR, then patch, unit and name.
constexpr ChecksumBlock kSetBlocks[] = {
    {0, 672}, {2688, 1840}, {10048, 2608},
    {SET_PATCH_OFFSET, PATCH_IMAGE_SIZE / kWordSize},
    {SET_UNIT_OFFSET, UNIT_IMAGE_SIZE / kWordSize},
    {SET_NAME_OFFSET, NAME_IMAGE_SIZE / kWordSize},
};

uint32_t ReadLittleEndianWord(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

uint16_t VirtualCmuBlockChecksum(const uint8_t* block, size_t words) {
  uint32_t x = 0;
  // Skipping the last word keeps the stamped checksum out of its own sum, so stamping again gives
  // the same value.
  for (size_t i = 0; i + 1 < words; ++i) x ^= ReadLittleEndianWord(block + i * kWordSize);
  // For example, 0x12345678 folds to 0x444C.
  return static_cast<uint16_t>((x >> 16) ^ (x & 0xFFFF));
}

void VirtualCmuStampChecksum(uint8_t* block, size_t words) {
  // With no words, `words - 1` below would wrap around.
  if (words == 0) return;
  const uint16_t sum = VirtualCmuBlockChecksum(block, words);
  uint8_t* field = block + (words - 1) * kWordSize + kChecksumOffsetInWord;
  field[0] = static_cast<uint8_t>(sum & 0xFF);
  field[1] = static_cast<uint8_t>(sum >> 8);
}

void VirtualCmuUpdateChecksums(VirtualCmu& cmu, VirtualCmuSet& set) {
  auto lock = cmu.Lock();
  uint8_t* bytes = set.Whole().data();
  for (const ChecksumBlock& block : kSetBlocks) VirtualCmuStampChecksum(bytes + block.start, block.words);
}
