/*
 * Checks a block checksum and the tagged trailers that carry it. The tests go from the bare sum to
 * its two stored byte orders, then to the variant for a 128-byte setup image, and end with a scene
 * that is written, refreshed and damaged in turn.
 */
#include "data/records/block_trailer.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

TEST(BlockChecksum, XorsLittleEndianWordsAndFoldsHalves) {
  const uint8_t zeros[16] = {};
  EXPECT_EQ(BlockChecksum(zeros, sizeof zeros), 0);
  // Little-endian, the first four bytes are 0x04030201; the halves 0x0403 and 0x0201 XOR to
  // 0x0602.
  const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0xAA, 0xBB};
  EXPECT_EQ(BlockChecksum(bytes, 4), 0x0602);
  // A remainder of 1 to 3 bytes does not count.
  EXPECT_EQ(BlockChecksum(bytes, 6), BlockChecksum(bytes, 4));
  const uint8_t twoWords[] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40};
  EXPECT_EQ(BlockChecksum(twoWords, 8), (0x0403 ^ 0x0201 ^ 0x4030 ^ 0x2010));
}

TEST(BlockChecksum, StoresInEitherByteOrder) {
  uint8_t at[2];
  StoreChecksum(at, 0x0602, ChecksumOrder::HighFirst);
  EXPECT_EQ(at[0], 0x06);
  EXPECT_EQ(at[1], 0x02);
  EXPECT_EQ(ReadStoredChecksum(at, ChecksumOrder::HighFirst), 0x0602);
  StoreChecksum(at, 0x0602, ChecksumOrder::LowFirst);
  EXPECT_EQ(at[0], 0x02);
  EXPECT_EQ(at[1], 0x06);
  EXPECT_EQ(ReadStoredChecksum(at, ChecksumOrder::LowFirst), 0x0602);
}

TEST(BlockChecksum, CommonSetupIgnoresItsExcludedBytes) {
  std::array<uint8_t, 128> image{};
  for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(i * 7 + 1);
  const uint16_t sum = CommonSetupChecksum(image.data());
  // Altering one byte changes an XOR sum that covers it, so an equal sum shows these five are left
  // out.
  for (size_t at : {34, 35, 36, 37, 39}) image[at] ^= 0x5A;
  EXPECT_EQ(CommonSetupChecksum(image.data()), sum);
  image[38] ^= 0x5A;  // byte 38 counts
  EXPECT_NE(CommonSetupChecksum(image.data()), sum);
}

TEST(BlockTrailer, ValidTrailersAcceptBothOrdersAndRejectDamage) {
  std::vector<uint8_t> scene(20480);
  for (size_t i = 0; i < scene.size(); ++i) scene[i] = uint8_t(i * 13);
  WriteTrailers(scene.data(), TrailerKind::Scene, ChecksumOrder::HighFirst);
  EXPECT_TRUE(HasValidTrailers(scene.data(), TrailerKind::Scene));
  // The check takes no order argument, so it has to accept low-first sums as it did high-first
  // ones.
  RefreshTrailerChecksums(scene.data(), TrailerKind::Scene, ChecksumOrder::LowFirst);
  EXPECT_TRUE(HasValidTrailers(scene.data(), TrailerKind::Scene));
  EXPECT_EQ(scene[10044], 'Q');
  EXPECT_EQ(scene[10045], 'K');

  scene[5000] ^= 1;  // a byte of the QK section
  EXPECT_FALSE(HasValidTrailers(scene.data(), TrailerKind::Scene));
  // Recomputing the sums first leaves the wrong tag as the sole cause of the last failure.
  RefreshTrailerChecksums(scene.data(), TrailerKind::Scene, ChecksumOrder::LowFirst);
  scene[20476] = 'X';  // a wrong tag
  EXPECT_FALSE(HasValidTrailers(scene.data(), TrailerKind::Scene));
}

}  // namespace
