/*
 * Checks the two readers of a bit-change record against each other: ForEachChangedBit, which lists
 * the changed bits, and ChangeNamesBit, which answers for one bit. Both must clip the run to bits
 * 0-7 and agree when the record is null.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/link/link_message.h"

namespace bit_change_info {

std::vector<int> Named(const BitChangeInfo* change, int absent) {
  std::vector<int> bits;
  ForEachChangedBit(change, absent, [&](int b) { bits.push_back(b); });
  return bits;
}

TEST(BitChangeTest, ABitMessageNamesTheBitsFromItsFirstWithinTheByte) {
  struct Case {
    BitChangeInfo change;
    std::vector<int> bits;
  };
  const Case cases[] = {
      {{3, 1}, {3}},
      {{2, 3}, {2, 3, 4}},
      {{6, 4}, {6, 7}},      // never past the byte
      {{-1, 2}, {0}},        // nor before it
      {{3, 0}, {}},
      {{0, 8}, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const Case& c : cases) {
    const std::vector<int> named = Named(&c.change, -1);
    EXPECT_EQ(named, c.bits) << "{" << c.change.bit << ", " << c.change.count << "}";
    // The loop goes one step past the byte on both sides, so a run such as {-1, 2}, clipped to bit
    // 0, must also deny bit -1.
    for (int bit = -1; bit <= 8; ++bit) {
      const bool listed = std::find(c.bits.begin(), c.bits.end(), bit) != c.bits.end();
      EXPECT_EQ(ChangeNamesBit(&c.change, bit), listed) << "{" << c.change.bit << ", " << c.change.count << "} bit " << bit;
    }
  }
}

TEST(BitChangeTest, AMessageWithoutItsRecordRunsOnceForTheAbsentBitAndNamesNone) {
  EXPECT_EQ(Named(nullptr, -1), std::vector<int>{-1});
  for (int bit = -1; bit <= 7; ++bit) EXPECT_FALSE(ChangeNamesBit(nullptr, bit)) << bit;
}

}  // namespace bit_change_info
