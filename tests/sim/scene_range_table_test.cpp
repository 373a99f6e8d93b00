/*
 * Checks the table that maps a scene address to the routine handling it, and the way a scene write
 * passes through that table. The lookup returns a row number, the row names the handler, and
 * handlers serving several channel kinds derive the kind from the row's start address. The later
 * tests send whole messages and follow the stages around the lookup: removing the address mark,
 * checking the bounds, choosing the engine's scene, and answering.
 */
#include "sim/pair_state.h"
#include "sim/scene_handlers.h"
#include "sim/scene_range_table.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

// A plain scan of the table is the yardstick for the lookup at each of the 65536 addresses. It
// also proves that rows never overlap, which the lookup needs for a unique result.
TEST(SceneRangeTable, EveryAddressFindsTheOneRowThatHoldsIt) {
  const auto& table = VirtualCmuAddressRangeTable;
  ASSERT_EQ(table.size(), 292u);
  // The counter is 32 bits wide because a 16-bit one would wrap to 0 and never end the loop; the
  // row end is added in 32 bits for the same reason.
  for (uint32_t address = 0; address < 0x10000; ++address) {
    int holder = SCENE_RANGE_NONE;
    int holders = 0;
    for (size_t row = 0; row < table.size(); ++row) {
      if (address >= table[row].first && address < uint32_t{table[row].first} + table[row].length) {
        holder = static_cast<int>(row);
        ++holders;
      }
    }
    ASSERT_LE(holders, 1) << address;
    // Where no row holds the address, holder is still SCENE_RANGE_NONE, so this comparison covers
    // the gaps too.
    ASSERT_EQ(VirtualCmuFindSceneRange(static_cast<uint16_t>(address)), holder) << address;
  }
}

// The cases sit on both sides of a boundary: the row at 2348 is eight bytes long, so 2355 belongs
// to it and 2356 does not. The pair bits at 2832 and the LR-MONO types at 4314 have no row,
// although other handlers read them.
TEST(SceneRangeTable, Edges) {
  const struct {
    uint16_t address;
    int first;   // -1: no row
  } cases[] = {{187, -1}, {188, 188}, {2346, -1}, {2347, 2347}, {2348, 2348}, {2355, 2348}, {2356, -1},
               {2832, -1}, {2833, -1}, {2834, 2834}, {4314, -1}, {20424, 20424}, {20467, 20424}, {20468, -1}};
  for (const auto& c : cases) {
    const uint16_t row = VirtualCmuFindSceneRange(c.address);
    if (c.first < 0) {
      EXPECT_EQ(row, SCENE_RANGE_NONE) << c.address;
    } else {
      ASSERT_NE(row, SCENE_RANGE_NONE) << c.address;
      EXPECT_EQ(VirtualCmuAddressRangeTable[row].first, c.first);
    }
  }
  // Finding a row does not mean there is a handler, so a caller has to test for null before
  // calling.
  EXPECT_EQ(VirtualCmuAddressRangeTable[VirtualCmuFindSceneRange(2348)].handler, nullptr);
}

// The offsets point at the last byte of a block, where a row one entry too short would fail. For
// MATRIX EQ, 24 records of 24 bytes give 576, so the last offset is 575.
TEST(SceneRangeTable, LastRowOfEachBlockReachesItsHandler) {
  const struct {
    uint16_t address;
    SceneRangeHandler handler;
  } cases[] = {
      {2838 + 2, VirtualCmuOnChannelOn},   {9958 + 2, VirtualCmuOnChannelOn},   {9284 + 47, VirtualCmuOnSendOn},
      {9340 + 383, VirtualCmuOnInputSendLevel}, {9992 + 11, VirtualCmuOnFader}, {9724 + 7, VirtualCmuOnPan},
      {14432, VirtualCmuOnBitRow},         {18036 + 575, VirtualCmuOnEqRecord}, {18804 + 47, VirtualCmuOnDelayTime},
      {17964 + 47, VirtualCmuOnMatrixSendLevel}, {19632 + 191, VirtualCmuOnGeqParam}, {372 + 1, VirtualCmuOnGainAdjustSelect},
      {14612 + 1, VirtualCmuOnHpfSlope},   {2300 + 1, VirtualCmuGainGangFlagHandler}, {9281, VirtualCmuOnPairPanMode},
      {9765, VirtualCmuOnVariPanLink},     {2308 + 23, VirtualCmuOnPointByte},  {18612 + 191, VirtualCmuOnCompRecord},
  };
  for (const auto& c : cases) {
    const uint16_t row = VirtualCmuFindSceneRange(c.address);
    ASSERT_NE(row, SCENE_RANGE_NONE) << c.address;
    EXPECT_EQ(VirtualCmuAddressRangeTable[row].handler, c.handler) << c.address;
  }
}

// The argument must be the first address of a row, not just an address within it. A start the
// function does not know, such as 2346, gives KIND_NONE.
TEST(SceneRangeTable, KindsOfTheSharedHandlersRows) {
  const struct {
    int kind;
    std::vector<uint16_t> rows;
  } cases[] = {
      {0, {496, 640, 664, 2841, 10048, 10051}}, {1, {840, 984, 1008, 4329, 11056, 11059}},
      {2, {1384, 1528, 1552, 6313, 12416, 12419}}, {3, {1728, 1872, 1896, 7801, 13424, 13427}},
      {4, {1190, 1238, 1246, 5811, 12064, 12065}}, {5, {2078, 2126, 2134, 9283, 14432, 14433}},
      {6, {2224, 2272, 2278, 9786, 14800}},        {7, {2308, 17936}},
  };
  for (const auto& c : cases) {
    for (uint16_t row : c.rows) EXPECT_EQ(VirtualCmuKindOfRangeStart(row), c.kind) << row;
  }
  EXPECT_EQ(VirtualCmuKindOfRangeStart(2346), KIND_NONE);
}

using SceneEntryTest = SimTest;

// The mark is the 0x8000 bit of the address. It is taken off for the lookup and the image, so the
// write lands at 9780 and still gains the partner bit, and is put back in the answer.
TEST_F(SceneEntryTest, MarkedAddressIsHandledWithoutItsMarkAndAnswersMarked) {
  host.engineOnly = true;
  SetBit(Scene(), 9776, 0);   // MIX 1-2 paired: a ON write gains the partner
  WriteScene(BitWrite(AREA_SCENE, 0x8000 + 9780, 0, 1));
  EXPECT_EQ(Scene(9780), 0x03);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(LinkAddress(host.sent[0].data()), 0x8000 + 9780);
  // The mark must not outlive its message, or the next plain write would be answered as marked;
  // the second write confirms this.
  EXPECT_EQ(cmu.gbSceneAddrMark, 0);
  WriteScene(BitWrite(AREA_SCENE, 9780, 2, 1));
  EXPECT_EQ(LinkAddress(host.sent[1].data()), 9780);
}

// CH 1-2 are paired here to show that pairing has no effect without a handler: the bit write is
// answered with its single code, a six-byte header plus one byte making 7.
TEST_F(SceneEntryTest, WritesOutsideTheRangesAreAppliedAsTheyCame) {
  SetBit(Scene(), 2832, 0);
  WriteScene(BitWrite(AREA_SCENE, 2346, 0, 1));   // no row
  WriteScene(DataWrite(AREA_SCENE, 2348, {1, 2}));  // row without handler
  EXPECT_EQ(Scene(2346), 1);
  EXPECT_EQ(Scene(2349), 2);
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(host.sent[0].size(), 7u);
}

// The marked variant shows that the size limit applies to the address without its mark.
// Destination 0 drops the message even at a valid address.
TEST_F(SceneEntryTest, WritesBeyondTheSceneOrToDestinationZeroVanish) {
  WriteScene(DataWrite(AREA_SCENE, SCENE_IMAGE_SIZE, {1}));
  WriteScene(DataWrite(AREA_SCENE, 0x8000 + SCENE_IMAGE_SIZE, {1}));
  WriteScene(DataWrite(AREA_SCENE, 100, {1}, 0));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(Scene(100), 0);
  // A write that starts on the last valid byte and runs past the end is not refused: its first
  // byte is stored.
  WriteScene(DataWrite(AREA_SCENE, SCENE_IMAGE_SIZE - 1, {1, 2, 3}));
  EXPECT_EQ(Scene(SCENE_IMAGE_SIZE - 1), 1);
}

TEST_F(SceneEntryTest, EngineBSceneIsTheWorkingSceneOfTheSelectedEngine) {
  cmu.areas.consoleSetupA[CS_SELECTED_ENGINE] = 1;
  // Changing the setup byte is followed by this call, which makes the selection current before the
  // write. The message still says AREA_SCENE, but it lands in engine 1's scene and the answer
  // carries the second engine's area code.
  VirtualCmuSyncEngineIndex(cmu);
  WriteScene(DataWrite(AREA_SCENE, 50, {8}));
  EXPECT_EQ(cmu.engines[1].setA.Scene()[50], 8);
  EXPECT_EQ(cmu.engines[0].setA.Scene()[50], 0);
  EXPECT_EQ(host.sent.at(0)[LINK_OFS_TYPE], AREA_SCENE + AREA_SECOND_OFFSET);
}

}  // namespace
}  // namespace simtest
