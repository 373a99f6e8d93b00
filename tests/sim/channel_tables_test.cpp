// The table families of the channel operations, walked as the operations walk them.
#include <gtest/gtest.h>

#include "sim/channel_ops/channel_tables.h"
#include "sim/virtual_cmu.h"

namespace {

struct Counts {
  const char* family;
  const CopyTable* table;
  int rows[CHANNEL_KINDS];
};

TEST(ChannelTables, EverySubTableHasItsRowsAndEndsAtTheEndRow) {
  const Counts families[] = {
      {"LR-MONO", &VirtualCmuLrMonoTable, {32, 32, 32, 32, 32, 32, 0, 0, 0}},
      {"move", &VirtualCmuMoveTable, {48, 48, 48, 48, 48, 48, 32, 21, 24}},
      {"move pair", &VirtualCmuMovePairTable, {3, 3, 3, 3, 2, 2, 1, 3, 0}},
      {"move setup", &VirtualCmuMoveSetupTable, {5, 5, 5, 5, 5, 5, 9, 9, 5}},
      {"copy", &VirtualCmuCopyTable, {50, 50, 50, 50, 50, 50, 33, 22, 25}},
  };
  for (const Counts& f : families) {
    for (int kind = 0; kind < CHANNEL_KINDS; ++kind) {
      EXPECT_EQ(TableRows((*f.table)[kind]), f.rows[kind]) << f.family << " kind " << kind;
    }
  }
  const int pairRows[CHANNEL_KINDS] = {49, 49, 49, 49, 0, 0, 54, 28, 0};
  for (int kind = 0; kind < CHANNEL_KINDS; ++kind) {
    EXPECT_EQ(TableRows(VirtualCmuParameterTable[kind].rows), pairRows[kind]) << kind;
  }
}

// Row i of every input kind names the same parameter: the same handler, at an address inside
// its image, never before the first block's (blocks 1 and 2 share the pair flags of 48).
TEST(ChannelTables, InputKindsAlignRowByRow) {
  for (const CopyTable* table : {&VirtualCmuLrMonoTable, &VirtualCmuMoveTable, &VirtualCmuCopyTable}) {
    for (int kind = 1; kind < 6; ++kind) {
      const CopyRow* first = (*table)[kind < 4 ? 0 : 4];
      const CopyRow* rows = (*table)[kind];
      for (int i = 0; rows[i].offset != TABLE_END; ++i) {
        EXPECT_EQ(rows[i].copy, first[i].copy) << kind << " row " << i;
        EXPECT_EQ(rows[i].mask, first[i].mask);
        EXPECT_LT(rows[i].offset & ~OUTSIDE_SCENE, SCENE_IMAGE_SIZE);
        if (kind != 4) {
          EXPECT_GE(rows[i].offset, first[i].offset) << kind << " row " << i;
        }
      }
    }
  }
  // A few addresses the layouts give: fader, NR-section EQ, per-input record, LR-MONO field.
  EXPECT_EQ(VirtualCmuCopyTable[1][23].offset, 2988u + 1488);
  EXPECT_EQ(VirtualCmuCopyTable[3][44].offset, 10204u + 3376);
  EXPECT_EQ(VirtualCmuCopyTable[2][13].offset, 496u + 888);
  EXPECT_EQ(VirtualCmuCopyTable[5][32].offset, 9280u);
  EXPECT_EQ(VirtualCmuCopyTable[5][3].offset, 160u);
  EXPECT_EQ(VirtualCmuCopyTable[5][1].offset, 318u);
  EXPECT_EQ(VirtualCmuMovePairTable[5][1].offset, 12104u + 2368);
}

TEST(ChannelTables, EveryCopyRowCarriesTheWholeChannelBit) {
  for (int kind = 0; kind < CHANNEL_KINDS; ++kind) {
    const CopyRow* rows = VirtualCmuCopyTable[kind];
    for (int i = 0; rows[i].offset != TABLE_END; ++i) {
      if (rows[i].copy) {
        EXPECT_TRUE(rows[i].mask & 1) << kind << " row " << i;
      }
    }
  }
}

}  // namespace
