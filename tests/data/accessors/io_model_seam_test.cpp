/*
 * Checks how unit types, detected slot states and card models are read from the store's images and
 * the current I/O model. Nothing is sent; the tests place raw bytes and compare what the getters
 * make of them. Unknown units and indices outside the tables yield 255, or flags of 0 for a card
 * model.
 */
#include "data/accessors/io_model_seam.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using IoModelSeamTest = AccessorTest;

TEST_F(IoModelSeamTest, UnitTypesFromTheUnitArea) {
  sd->m_abyUnit[4 + 0] = 130;   // taken modulo 128
  sd->m_abyUnit[4 + 1] = 254;
  sd->m_abyUnit[20 + 8 + 3] = 9;
  sd->m_abyUnit[14 + 5] = 255;
  EXPECT_EQ(GetInputUnitType(0), 2);
  EXPECT_EQ(GetInputUnitType(1), 254);
  // Inputs have ten type bytes from 4 on. Index 10 would land on byte 14, the first output unit's,
  // so it must be refused.
  EXPECT_EQ(GetInputUnitType(10), 255);
  EXPECT_EQ(GetOutputUnitType(5), 255);
  EXPECT_EQ(GetOutputUnitType(6), 255);
  EXPECT_EQ(GetInputUnitCardType(1, 3), 255);   // no card types for an unknown unit
  sd->m_abyUnit[4 + 1] = 5;
  EXPECT_EQ(GetInputUnitCardType(1, 3), 9);
  EXPECT_EQ(GetOutputUnitCardType(5, 0), 255);
}

TEST_F(IoModelSeamTest, DetectedUnitsReadAsOlderOnesInCompatibilityMode) {
  const std::pair<int, int> compatible[] = {{1, 0}, {2, 0}, {4, 3}, {8, 7}, {6, 5}, {5, 5}, {3, 3}};
  // Bit 0 of this byte turns the compatibility mode on for the slots.
  sd->m_abyCommonSetup[47] = 0x01;
  for (auto [detected, seen] : compatible) {
    sd->m_abyEngineStatus[0][80 + 4] = uint8_t(detected);
    EXPECT_EQ(GetUnitSlotState(4, 0), seen) << detected;
  }
  sd->m_abyCommonSetup[47] = 0;
  sd->m_abyEngineStatus[0][80 + 4] = 8;
  EXPECT_EQ(GetUnitSlotState(4, 0), 8);
  sd->m_abyEngineStatus[0][97 + 160 * 4] = 0x10;   // the slot's own flag maps the halves only
  EXPECT_EQ(GetUnitSlotState(4, 0), 7);
  // State 2 became 0 in the table above, but stays 2 under the slot's own flag.
  sd->m_abyEngineStatus[0][80 + 4] = 2;
  EXPECT_EQ(GetUnitSlotState(4, 0), 2);
  EXPECT_EQ(GetUnitSlotState(16, 0), 255);
  sd->m_abyEngineStatus[0][104 + 160 * 4 + 2] = 33;
  EXPECT_EQ(GetUnitSlotInfo(4, 2, 0), 33);
  // With state 254 the slot information reads 255, although its byte still holds 33.
  sd->m_abyEngineStatus[0][80 + 4] = 254;
  EXPECT_EQ(GetUnitSlotInfo(4, 2, 0), 255);
}

TEST_F(IoModelSeamTest, UnlistedCardsFindTheUnknownRow) {
  // FindCardModel returns a row index, not a card number: 12 is in row 2, and 99 falls back to the
  // CARD_UNKNOWN row 1, whose flags are 2.
  CurrentIoModel().cardModels = {{10, 1}, {CARD_UNKNOWN, 2}, {12, 3}};
  EXPECT_EQ(FindCardModel(12), 2);
  EXPECT_EQ(FindCardModel(99), 1);
  EXPECT_EQ(CardModelFlags(FindCardModel(99)), 2);
  EXPECT_EQ(CardModelFlags(7), 0);
}

}  // namespace
}  // namespace datatest
