/*
 * Checks the fixed layout of the name record: offsets from a channel number and back, whether a
 * write touches a name, and the building of a copy with the inputs in another order. An index out
 * of range gives offset 0, which is also a real offset in the record, so 0 has to be read as no
 * name.
 */
#include "data/maps/name_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/records/block_trailer.h"

namespace {

TEST(NameLayout, OffsetsOfNamesAndBackToTheirIndex) {
  EXPECT_EQ(InputNameOffset(111, 1), 1912);
  EXPECT_EQ(InputNameOffset(112, 1), 0);
  EXPECT_EQ(InputNameOffset(5, 0), 232);
  EXPECT_EQ(OutputNameOffset(75, 0), 960);
  EXPECT_EQ(OutputNameOffset(76, 0), 0);
  EXPECT_EQ(DcaNameOffset(11), 108);
  EXPECT_EQ(DcaNameOffset(12), 0);

  struct Case {
    int offset, run, index, size;
  };
  // Inside a run the index is the distance from its start divided by the field size: (1000 - 660)
  // / 4 = 85. Offsets 2 and 19 lie within the fields at 0 and 4 but still give -1.
  const Case cases[] = {
      {0, 0, -1, 4},       {2, -1, -1, -1},     {4, 4, -1, 16},      {19, -1, -1, -1},
      {20, 20, 0, 8},      {115, 20, 11, 8},    {116, 116, 0, 8},    {659, 212, 111, 4},
      {1000, 660, 85, 4},  {1024, 1024, 0, 8},  {2530, 1920, 76, 8}, {2556, -1, -1, -1},
  };
  for (const Case& c : cases) {
    int index = 0, size = 0;
    EXPECT_EQ(NameOffsetToIndex(c.offset, &index, &size), c.run) << c.offset;
    EXPECT_EQ(index, c.index) << c.offset;
    EXPECT_EQ(size, c.size) << c.offset;
  }
}

TEST(NameLayout, AWriteReachesAFieldItOverlapsAndNeverTheMissingOne) {
  // Both ranges are half open: 4 bytes from field - 4 end just before the name, 5 bytes reach its
  // first byte.
  const int field = OutputNameOffset(3, 0);
  struct Case {
    int address, length, offset;
    bool reaches;
  } cases[] = {
      {field, 1, field, true},       {field - 4, 4, field, false},   {field - 4, 5, field, true},
      {field + 3, 1, field, true},   {field + 4, 8, field, false},   {0, NAME_RECORD_SIZE, field, true},
      {0, NAME_RECORD_SIZE, OutputNameOffset(-1, 0), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NameWriteReaches(c.address, c.length, c.offset, NAME_SHORT_SIZE), c.reaches) << c.address << "+" << c.length;
}

TEST(NameLayout, ReorderedRecordHoldsInputNamesInPairOrder) {
  std::vector<uint8_t> source(NAME_RECORD_SIZE), out(NAME_RECORD_SIZE);
  for (int ch = 0; ch < 112; ++ch) {
    std::memset(&source[InputNameOffset(ch, 0)], ch, NAME_SHORT_SIZE);
    std::memset(&source[InputNameOffset(ch, 1)], ch + 128, NAME_LONG_SIZE);
  }
  source[20] = 'D';
  BuildReorderedNameRecord(out.data(), source.data());
  // Below 96, an even position p holds channel p / 2 and an odd one 48 + p / 2, so 95 gives 48 +
  // 47 = 95; 100 stays itself.
  const std::pair<int, int> positions[] = {{0, 0}, {1, 48}, {2, 1}, {94, 47}, {95, 95}, {100, 100}};
  for (auto [position, channel] : positions) {
    EXPECT_EQ(out[InputNameOffset(position, 0) + 3], channel) << position;
    EXPECT_EQ(out[InputNameOffset(position, 1) + 7], channel + 128) << position;
  }
  EXPECT_EQ(out[20], 'D');
  EXPECT_EQ(out[2556], 'N');
  EXPECT_EQ(out[2557], 'M');
  // The sum covers the 2556 bytes before the mark and is stored high byte first.
  uint16_t sum = BlockChecksum(out.data(), 2556);
  EXPECT_EQ(out[2558], sum >> 8);
  EXPECT_EQ(out[2559], sum & 0xFF);
}

}  // namespace
