/*
 * Checks the tables that tie an area code to its image, byte size and two message numbers, and the
 * accessors that read a raw link message. One list of expected rows drives both area tests: the
 * first compares each row with the store, the second takes those codes out of 0 to 79 and expects
 * null or zero for the rest. Images come from the started store object, sizes and messages from
 * static lookups.
 */
#include <set>

#include "data/maps/area_tables.h"
#include "data/store/system_data.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

struct AreaRowExpect {
  int code;
  size_t size;
  plat::UINT message, bitMessage;
  int sharesImageOf;   // -1: an image of its own
};

// Codes 0 to 5 and 15 share their image with the code 16 above, but 10 to 13 do not: 26 to 29
// repeat the sizes and have images of their own.
const AreaRowExpect kAreas[] = {
    {0, 20480, 0x0520, 0x0521, -1}, {16, 20480, 0x0520, 0x0521, 0},
    {1, 1280, 0x0522, 0, -1},       {17, 1280, 0x0522, 0, 1},
    {2, 2976, 0x0524, 0x0525, -1},  {18, 2976, 0x0524, 0x0525, 2},
    {3, 2560, 0x0523, 0, -1},       {19, 2560, 0x0523, 0, 3},
    {4, 2688, 0, 0, -1},            {20, 2688, 0, 0, 4},
    {5, 512, 0x0534, 0, -1},        {21, 512, 0x0534, 0, 5},
    {10, 688, 0x052A, 0x052B, -1},  {26, 688, 0x052A, 0x052B, -1},
    {11, 416, 0x0528, 0x0529, -1},  {27, 416, 0x053B, 0x053C, -1},
    {12, 2816, 0x0535, 0x0536, -1}, {28, 2816, 0x0537, 0x0538, -1},
    {13, 168, 0x052C, 0x052D, -1},  {29, 168, 0x053D, 0x053E, -1},
    {15, 1280, 0x0539, 0x053A, -1}, {31, 1280, 0x0539, 0x053A, 15},
    {39, 8016, 0x0532, 0x0533, -1}, {40, 4352, 0x0530, 0x0531, -1},
    {41, 128, 0x0526, 0x0527, -1},
};

TEST_F(StoreTest, EveryAreaCodeHasItsImageSizeAndMessages) {
  CSystemData& sd = Start();
  std::set<const uint8_t*> ownImages;
  for (const AreaRowExpect& a : kAreas) {
    AreaCode code = static_cast<AreaCode>(a.code);
    SCOPED_TRACE(a.code);
    // Stops on a null image, since two missing images would compare equal in the sharing check
    // below.
    ASSERT_NE(sd.AreaImage(code), nullptr);
    EXPECT_EQ(CSystemData::AreaSize(code), a.size);
    EXPECT_EQ(CSystemData::AreaMessage(code), a.message);
    EXPECT_EQ(CSystemData::AreaBitMessage(code), a.bitMessage);
    if (a.sharesImageOf >= 0) {
      EXPECT_EQ(sd.AreaImage(code), sd.AreaImage(static_cast<AreaCode>(a.sharesImageOf)));
    } else {
      // insert reports false for a pointer already in the set, so two rows marked -1 can't use one
      // image.
      EXPECT_TRUE(ownImages.insert(sd.AreaImage(code)).second) << "image shared by mistake";
    }
  }
}

TEST_F(StoreTest, CodesWithoutImageHaveNothing) {
  CSystemData& sd = Start();
  std::set<int> withImage;
  for (const AreaRowExpect& a : kAreas) withImage.insert(a.code);
  for (int code = 0; code < 80; ++code) {
    if (withImage.count(code)) continue;
    AreaCode c = static_cast<AreaCode>(code);
    EXPECT_EQ(sd.AreaImage(c), nullptr) << code;
    EXPECT_EQ(CSystemData::AreaSize(c), 0u) << code;
    EXPECT_EQ(CSystemData::AreaMessage(c), 0u) << code;
    EXPECT_EQ(CSystemData::AreaBitMessage(c), 0u) << code;
  }
}

TEST(LinkMessageFields, ReadTheLayout) {
  LinkMessage m;
  // The count byte 7 leaves itself out, so the total is 8; five header bytes follow it, which
  // leaves 2 bytes of data.
  const uint8_t bytes[] = {7, 0x40 | 27, 31, 18, 0x12, 0x34, 0xAB, 0xCD};
  std::copy(std::begin(bytes), std::end(bytes), m.bytes);
  EXPECT_EQ(m.TotalLength(), 8u);
  EXPECT_EQ(m.Area(), 27);
  EXPECT_EQ(m.Operation(), LINK_OP_BIT);
  EXPECT_EQ(m.DestId(), 31);
  EXPECT_EQ(m.SourceId(), 18);
  EXPECT_EQ(m.Address(), 0x1234);
  EXPECT_EQ(m.DataLength(), 2);
  EXPECT_EQ(m.Data()[1], 0xCD);
  m.bytes[0] = 5;   // a header without data
  EXPECT_EQ(m.DataLength(), 0);
}

}  // namespace
}  // namespace datatest
