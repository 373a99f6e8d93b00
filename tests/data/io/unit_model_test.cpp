/*
 * These tests pin down how the unit model reads slots from four byte images (Unit, Patch, Common
 * Setup, Engine Status) and how it writes them. The fixture's helpers fill the images: Configure
 * stands for what is set up, Detect for what an engine reports, and the readers combine the two.
 * Slots 0-9 hold the ten input units and slots 10-15 the six output units. Writers change the
 * Patch and Unit images, and Sent() hands over the queued writes and empties the queue, so each
 * check sees just what came after the previous one.
 */
#include "data/io/unit_model.h"

#include "tests/data/io/io_fixture.h"

namespace datatest {
namespace {

using UnitModelTest = IoTest;

// The top bit is a mark and is stripped before the lookup: 0x85 reads as 5, while 0x89 leaves 9,
// which no table row has, so it becomes 254. The values 254 and 255 also carry that bit but must
// come through whole.
TEST_F(UnitModelTest, TypeBytesReadWithoutTheMarkAndNeverBeyondTheTables) {
  const std::pair<int, int> cases[] = {{0x85, 5}, {254, 254}, {255, 255}, {0x0C, 254}, {0x89, 254}, {3, 3}};
  for (auto [byte, type] : cases) {
    sd->m_abyUnit[4] = uint8_t(byte);
    EXPECT_EQ(GetInputUnitType(0), type) << byte;
  }
  EXPECT_EQ(GetInputUnitType(10), 255);
  EXPECT_EQ(GetOutputUnitType(6), 255);
  sd->m_abyEngineStatus[0][80] = 42;   // a raw type no table knows
  EXPECT_EQ(GetUnitSlotState(0, 0), 254);
  // An unknown unit, state 254, counts as a mismatch in an input slot.
  EXPECT_EQ(IsUnitKindMismatch(GetUnitSlotState(0, 0), 0), 1);
}

// An id without a row of its own, such as 200, shares row 15 with 254, while 255 (no card) has row
// 14.
TEST_F(UnitModelTest, CardTableEdgeRows) {
  EXPECT_EQ(FindCardModel(200), 15);
  EXPECT_EQ(FindCardModel(255), 14);
  EXPECT_EQ(FindCardModel(254), 15);
  EXPECT_EQ(FindCardModel(126), 10);
  struct Case {
    int type, id, misfit;
  };
  // The same card can fit one unit and not another: 4 misfits type 0 but fits type 7. Both 254 and
  // 255 misfit type 0, yet an unknown unit (254) reports no misfit for card 4.
  const Case cases[] = {{0, 126, 0}, {0, 4, 1}, {7, 4, 0}, {3, 126, 1}, {3, 127, 0}, {5, 9, 0},
                        {0, 255, 1}, {0, 254, 1}, {254, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(CheckCardModelFlags(c.type, c.id), c.misfit) << c.type << " " << c.id;
  EXPECT_EQ(IsCardWrongSide(254, 0), 1);
  EXPECT_EQ(IsCardWrongSide(254, 1), 1);
  EXPECT_EQ(IsCardWrongSide(255, 1), 0);
  EXPECT_EQ(IsCardWrongSide(127, 1), 0);
}

TEST_F(UnitModelTest, DetectedStatesInMirrorAndStandardMode) {
  Detect(0, 3, 2);
  EXPECT_EQ(GetUnitSlotState(3, 0), 2);
  EXPECT_EQ(GetUnitSlotLineFlag(0, 3, 0), 0);
  sd->m_abyCommonSetup[47] = 0x01;   // mirror mode
  Detect(1, 3, 2);
  // Both engines now report type 2 in slot 3. Mirror mode turns that into state 0 and moves the
  // difference into the line flag, which reads 1 on either engine.
  EXPECT_EQ(GetUnitSlotState(3, 0), 0);
  EXPECT_EQ(GetUnitSlotLineFlag(0, 3, 0), 1);
  EXPECT_EQ(GetUnitSlotLineFlag(1, 3, 0), 1);
  sd->m_abyCommonSetup[47] = 0;
  Detect(0, 4, 8);
  sd->m_abyEngineStatus[0][97 + 160 * 4] = 0x10;   // half-folded
  EXPECT_EQ(GetUnitSlotState(4, 0), 7);
  // Slot 16 is one past the last slot and reads as empty.
  EXPECT_EQ(GetUnitSlotState(16, 0), 255);
}

TEST_F(UnitModelTest, SlotHeaderHasABound) {
  Detect(0, 2, 0, {{0, 126}, {2, 126}});
  uint8_t header[8] = {};
  GetSlotHeader(2, header, 0);
  EXPECT_EQ(header[0], 126);
  EXPECT_EQ(header[2], 126);
  // Records are 160 bytes with the header at 104, so this is byte 2664, where a seventeenth record
  // would start its header. Output unit 6 would map there, and the 7 would show up if the bound
  // were missing.
  sd->m_abyEngineStatus[0][104 + 160 * 16] = 7;   // what lies beyond the last record
  GetOutputSlotHeader(6, header, 0);
  for (uint8_t b : header) EXPECT_EQ(b, 255);
  GetSlotHeader(-1, header, 0);
  EXPECT_EQ(header[0], 255);
}

TEST_F(UnitModelTest, SlotLinks) {
  sd->m_bOffline = 0;
  // A link word is stored high byte first. In 0x2113 the high byte matches this setup byte, and
  // the low byte 0x13 names output unit 3 counted from one, which is slot 12. A high byte of 0x33
  // or a unit number of 0 gives no link.
  sd->m_abyCommonSetup[102] = 0x21;
  auto link = [&](int slot, int word) {
    sd->m_abyEngineStatus[0][2702 + 2 * slot] = uint8_t(word >> 8);
    sd->m_abyEngineStatus[0][2703 + 2 * slot] = uint8_t(word);
  };
  Configure(12, 3);   // output unit 2, configured and not detected: controllable
  link(12, 0x2113);
  int outSlot = -1, outEngine = -1, outIsOutput = -1;
  EXPECT_EQ(GetUnitSlotLink(12, 0, 1, &outSlot, &outEngine, &outIsOutput), 0);   // its own word
  link(13, 0x2113);
  EXPECT_EQ(GetUnitSlotLink(13, 0, 1, &outSlot, &outEngine, &outIsOutput), 1);
  EXPECT_EQ(outSlot, 12);
  EXPECT_EQ(outEngine, 0);
  EXPECT_EQ(outIsOutput, 1);
  link(13, 0x3313);
  EXPECT_EQ(GetUnitSlotLink(13, 0, 1, &outSlot, &outEngine, &outIsOutput), 0);
  link(13, 0x2117);   // output unit 7 does not exist
  EXPECT_EQ(GetUnitSlotLink(13, 0, 1, &outSlot, &outEngine, &outIsOutput), 0);
  link(13, 0x2110);
  EXPECT_EQ(GetUnitSlotLink(13, 0, 1, &outSlot, &outEngine, &outIsOutput), 0);
}

TEST_F(UnitModelTest, VirtualControllableAndPresence) {
  sd->m_bOffline = 0;
  Configure(1, 0);
  EXPECT_EQ(IsInputUnitVirtual(1, 0), 1);
  EXPECT_EQ(IsInputUnitControllable(1, 0), 1);
  EXPECT_EQ(GetUnitSlotPresence(1, 0, 0), 2);
  Detect(0, 1, 0);
  // 0x02 is bit 1, for slot 1. The unit is virtual either way, but once it is detected and masked
  // it can no longer be controlled.
  sd->m_abyEngineSetup[0][67] = 0x02;   // the engine masks slot 1 as virtual
  EXPECT_EQ(IsInputUnitVirtual(1, 0), 1);
  EXPECT_EQ(IsInputUnitControllable(1, 0), 0);
  Detect(0, 2, 254);
  EXPECT_EQ(GetUnitSlotPresence(2, 0, 0), 3);
  EXPECT_EQ(GetUnitSlotPresence(5, 0, 0), 0);
  sd->m_bOffline = 1;
  EXPECT_EQ(GetUnitSlotPresence(2, 0, 0), 2);
  EXPECT_EQ(GetUnitSlotPresence(5, 0, 0), 0);
}

TEST_F(UnitModelTest, WritersChangeBothImagesAndSendPatchThenUnit) {
  SetInputUnitType(0, 0);
  EXPECT_EQ(sd->m_abyUnit[4], 0);
  EXPECT_EQ(sd->m_abyPatch[4], 0);
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_PATCH, 4, {0}), DataAt(AREA_UNIT, 4, {0})}));
  SetInputUnitType(0, 0);   // always sent
  EXPECT_EQ(Sent().size(), 2u);
  Configure(10, 3);
  SetOutputUnitType(0, 3);   // already there
  EXPECT_TRUE(Sent().empty());
  SetInputUnitCardType(1, 2, 126);   // no unit: the card is written as none
  // Address 30 is 20 + 8 * 1 + 2: eight card bytes per input unit, starting at 20.
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_PATCH, 30, {255}), DataAt(AREA_UNIT, 30, {255})}));
  // Each of these four calls has one index out of range, and none may send or touch a neighbouring
  // entry.
  SetInputUnitCardType(10, 0, 126);
  SetInputUnitCardType(0, 8, 126);
  SetInputUnitType(16, 0);
  SetOutputUnitType(6, 3);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace datatest
