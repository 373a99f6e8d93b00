// The store's small services: the masked bit, channel stepping, the pair-mode channel order and
// the comparison of a library entry's units with an engine's.
#include <gtest/gtest.h>

#include <cstring>

#include "data/io/unit_model.h"
#include "data/records/library_layout.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

class StatusServicesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    sd = &Start(false);
  }
  CSystemData* sd = nullptr;
};

TEST_F(StatusServicesTest, TheMaskedBitIsTheViewsAlone) {
  sd->ChangeStatusFlag(STATUS_OP_SET_WAITING);
  EXPECT_FALSE(sd->IsViewMasked());
  sd->ChangeStatusFlag(STATUS_OP_SET_MASKED);
  EXPECT_TRUE(sd->IsViewMasked());
  sd->ChangeStatusFlag(STATUS_OP_CLEAR_MASKED);
  EXPECT_FALSE(sd->IsViewMasked());
}

TEST_F(StatusServicesTest, SteppingStopsAtSectionsAndWraps) {
  struct Case {
    int isOutput, from, delta, bank, to;
  };
  const Case cases[] = {
      {0, 0, -1, 1, 104},   // a bank down from the first channel lands among the stereo inputs
      {0, 90, 1, 1, 96},    // stops at the stereo inputs
      {0, 96, 1, 1, 104},
      {0, 96, -1, 1, 84},
      {0, 111, 5, 0, 0},    // only the sign counts
      {0, 0, -1, 0, 111},
      {0, 100, -1, 1, 96},
      {1, 0, -1, 0, 75},
      {1, 75, 1, 0, 0},
      {1, 0, -1, 1, 74},
      {1, 40, 1, 1, 48},    // stops at the matrices
      {1, 72, -1, 1, 60},
      {1, 74, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const int address = c.isOutput ? 137 : 132;
    sd->m_abyConsoleSetup[0][address] = static_cast<uint8_t>(c.from);
    sd->StepSelectedChannel(c.isOutput, c.delta, c.bank);
    EXPECT_EQ(sd->GetConsoleSetupByte(address, 0), c.to)
        << (c.isOutput ? "output " : "input ") << c.from << " by " << c.delta << (c.bank ? " bank" : "");
  }
  LineRecorder::sent.clear();
  sd->StepSelectedChannel(0, 0, 1);
  EXPECT_TRUE(LineRecorder::sent.empty());
}

TEST_F(StatusServicesTest, ChannelOrderInterleavesPairsOnlyInPairMode) {
  EXPECT_EQ(sd->MapChannelOrder(5), 5);
  sd->m_abyCommonSetup[45] = 1;
  EXPECT_EQ(sd->MapChannelOrder(5), 50);
  EXPECT_EQ(sd->MapChannelOrder(4), 2);
  EXPECT_EQ(sd->MapChannelOrder(95), 95);
  EXPECT_EQ(sd->MapChannelOrder(96), 96);
  EXPECT_EQ(sd->MapChannelOrder(112), -1);
  EXPECT_EQ(sd->MapChannelOrder(-1), -1);
}

TEST_F(StatusServicesTest, LibraryEntryConflictsOnClassOrTheCardsTheUnitUses) {
  constexpr int kEntry = 7;
  uint8_t* record = DataRegionOf(kLibraryKindUnit).Record(sd->m_pLibMemory.get(), kEntry);
  uint8_t* status = sd->m_abyEngineStatus[1];
  std::memset(status + STATUS_SLOT_STATE, UNIT_TYPE_NONE, UNIT_SLOTS);
  // Slot 2 holds a half-width unit (state 6: the last four card bytes count).
  status[STATUS_SLOT_STATE + 2] = 6;
  record[UNIT_TYPES_AT + 2] = 0x80 | 6;   // the high bit is no part of the type
  uint8_t* cards = status + STATUS_SLOT_RECORD + STATUS_SLOT_RECORD_SIZE * 2 + STATUS_SLOT_HEADER;
  const uint8_t detected[8] = {9, 9, 9, 9, 1, 2, 3, 4};
  std::memcpy(cards, detected, 8);
  std::memcpy(record + UNIT_CARDS_AT + 8 * 2 + 4, detected + 4, 4);
  EXPECT_EQ(sd->IsLibraryEntryConflicting(1, 1, kEntry), 0);   // the first half differs and is not used

  record[UNIT_CARDS_AT + 8 * 2 + 7] = 5;
  EXPECT_EQ(sd->IsLibraryEntryConflicting(1, 1, kEntry), 1);
  EXPECT_EQ(sd->IsLibraryEntryConflicting(0, 1, kEntry), 0);   // engine A reports no units
  // A built-in entry matches whatever it holds.
  IndexRegionOf(kLibraryKindUnit).Record(sd->m_pLibMemory.get(), kEntry)[kLibraryStatusAt] = kStatusBuiltIn;
  EXPECT_EQ(sd->IsLibraryEntryConflicting(1, 1, kEntry), 0);
  EXPECT_EQ(sd->IsLibraryEntryConflicting(1, 1, 100), 0);
}

}  // namespace
}  // namespace datatest
