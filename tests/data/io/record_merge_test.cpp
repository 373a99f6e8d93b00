#include "data/io/record_merge.h"

#include <algorithm>
#include <vector>

#include "data/io/patch_lock.h"
#include "tests/data/io/io_fixture.h"

namespace datatest {
namespace {

class RecordMergeTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    record.assign(sd->m_abyUnit, sd->m_abyUnit + 2976);   // a library entry: no unit anywhere
  }
  uint8_t* Unit() { return sd->m_abyUnit; }
  std::vector<uint8_t> record;
};

TEST_F(RecordMergeTest, PatchRecallKeepsLockedRanges) {
  SetCommonWord(118, 0x8008);
  std::vector<uint8_t> dest(1280, 0x11), src(1280, 0x22);
  auto word = [](std::vector<uint8_t>& r, int a, int v) { r[a] = uint8_t(v >> 8), r[a + 1] = uint8_t(v); };
  word(dest, 764, 300), word(src, 764, 5);     // the new source is an input channel: kept
  word(dest, 766, 10), word(src, 766, 300);    // the old one is: kept
  word(dest, 768, 300), word(src, 768, 301);   // neither: copied
  EXPECT_EQ(CopyPatchRecordWithLocks(dest.data(), src.data(), 0), 2);
  EXPECT_EQ(PatchRecallLockHit, 1);
  EXPECT_EQ(dest[148], 0x11);
  EXPECT_EQ(dest[595], 0x11);
  EXPECT_EQ(dest[596], 0x22);
  EXPECT_EQ(dest[763], 0x22);
  EXPECT_EQ(dest[765], 44);
  EXPECT_EQ(dest[767], 10);
  EXPECT_EQ(dest[769], 45);
  EXPECT_EQ(CopyPatchRecordWithLocks(dest.data(), src.data(), 1), 0);   // a simulated engine
  EXPECT_EQ(PatchRecallLockHit, 0);
  EXPECT_TRUE(std::equal(dest.begin(), dest.begin() + 1228, src.begin()));
  EXPECT_EQ(dest[1228], 0x11);   // beyond the patch words nothing is copied
}

TEST_F(RecordMergeTest, ARecordedUnitBecomesVirtualWhereNothingIsDetected) {
  record[4] = 0;   // RQ3 with a VNR4-AD in card slot 0
  record[20] = 126;
  record[148 + 6] = 40;   // its first gain
  std::fill_n(record.begin() + 784, 8, 'U');
  std::fill_n(record.begin() + 912, 16, 'P');
  EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), 1), 0);
  EXPECT_EQ(Unit()[4], 0);
  EXPECT_EQ(Unit()[20], 126);
  EXPECT_EQ(Unit()[148 + 6], 40);
  EXPECT_EQ(Unit()[784], 'U');
  EXPECT_EQ(Unit()[912 + 15], 'P');

  Unit()[4] = 255;
  Detect(0, 0, 7);   // a digital input half is detected instead
  EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), 1), 1);
  EXPECT_EQ(Unit()[4], 255);
}

TEST_F(RecordMergeTest, ARecordWithoutTheDetectedUnitKeepsIt) {
  Configure(0, 0, {{0, 126}, {1, 125}});
  Detect(0, 0, 0, {{0, 126}});
  MakeDetectedSlotUsable(0, 0);
  std::fill_n(Unit() + 148, 38, 0x33);
  Unit()[528] = 0xFF;
  record[762] = 1;   // an initial entry: the cards the engine does not detect go
  EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), 1), 0);
  EXPECT_EQ(Unit()[4], 0);
  EXPECT_EQ(Unit()[20], 126);
  EXPECT_EQ(Unit()[21], 255);
  for (int a = 148; a < 154; ++a) EXPECT_EQ(Unit()[a], 0) << a;
  EXPECT_EQ(Unit()[154], 0);   // VNR4-AD gains
  EXPECT_EQ(Unit()[528], 0);
  EXPECT_EQ(Unit()[742], 255);

  Configure(0, 0, {{1, 125}});
  record[762] = 0;   // any other entry: all cards stay and the result says so
  EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), 1), 1);
  EXPECT_EQ(Unit()[21], 125);
  EXPECT_EQ(Unit()[154 + 4], 0xF6);   // a two-channel card's gains
}

// Port 5 (a VNR4-AD in card slot 1) and port 9 (channel 1 of a VNR2-ML in card slot 2) are
// RECALL SAFE: they keep their own head-amp settings and names, their neighbours take the
// record's. A simulated engine or Engine Setup byte 161 switches the handling off.
TEST_F(RecordMergeTest, RecallSafePortsKeepTheirHeadAmpSettingsAndNames) {
  struct Row {
    int simulated;
    int safeOff;
    bool kept;
  };
  for (const Row row : {Row{0, 0, true}, Row{1, 0, false}, Row{0, 1, false}}) {
    SCOPED_TRACE(row.simulated * 10 + row.safeOff);
    Configure(0, 0, {{1, 126}, {2, 125}});
    Detect(0, 0, 0, {{1, 126}, {2, 125}});
    MakeDetectedSlotUsable(0, 0);
    record[4] = 0, record[21] = 126, record[22] = 125;
    std::fill_n(Unit() + 148, 38, 0xFF), std::fill_n(record.begin() + 148, 38, 0x00);
    std::fill_n(Unit() + 528, 4, 0xFF), std::fill_n(record.begin() + 528, 4, 0x00);
    std::fill_n(Unit() + 912, 128, 'D'), std::fill_n(record.begin() + 912, 128, 'R');
    sd->m_abyEngineSetup[0][626] = 1 << 5;
    sd->m_abyEngineSetup[0][627] = 1 << 1;
    sd->m_abyEngineSetup[0][161] = uint8_t(row.safeOff);
    EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), row.simulated), row.kept ? 1 : 0);
    const auto own = [&](int value) { return row.kept ? value : 0; };
    EXPECT_EQ(Unit()[148 + 6 + 4], 0);              // port 4's gain
    EXPECT_EQ(Unit()[148 + 6 + 5], own(0xFF));      // port 5's gain
    EXPECT_EQ(Unit()[528], own(0x20));              // port 5's glyph bit
    EXPECT_EQ(Unit()[148], own(0x20));              // A/B of channel 1 of card slot 2
    EXPECT_EQ(Unit()[151], own(0x0C));              // its two +48V bits
    EXPECT_EQ(Unit()[148 + 6 + 8], 0);              // channel 0's gain word
    EXPECT_EQ(Unit()[148 + 6 + 10], own(0xFF));     // channel 1's
    EXPECT_EQ(Unit()[148 + 6 + 11], own(0xFF));
    EXPECT_EQ(Unit()[529], own(0x0C));              // its two glyph bits
    const auto name = [&](int r) { return Unit()[912 + 4 * r]; };
    EXPECT_EQ(name(4), 'R');
    EXPECT_EQ(name(5), row.kept ? 'D' : 'R');
    EXPECT_EQ(name(9), 'R');                        // channel 0's B input
    EXPECT_EQ(name(10), row.kept ? 'D' : 'R');      // channel 1's A and B inputs
    EXPECT_EQ(name(11), row.kept ? 'D' : 'R');
  }
}

TEST_F(RecordMergeTest, TheDitherLockKeepsTheDitherOfADetectedOutputUnit) {
  SetCommonWord(118, 0x8004);
  Configure(10, 3, {{0, 127}});
  Detect(0, 10, 3, {{0, 127}});
  record[14] = 3;
  record[100] = 127;
  std::fill_n(Unit() + 572, 16, 0x01);
  std::fill_n(record.begin() + 572, 16, 0x02);
  EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), 0), 1);
  EXPECT_EQ(UnitRecallLockHit, 1);
  EXPECT_EQ(Unit()[572], 0x01);
  EXPECT_EQ(ApplyUnitRecord(Unit(), record.data(), 1), 0);   // the simulated engine is never locked
  EXPECT_EQ(Unit()[572], 0x02);
}

TEST_F(RecordMergeTest, ClearingThePatchForARecordAndTheModeDefaults) {
  std::vector<uint8_t> patch(1280, 0xFF), scene(20480, 0);
  record[4] = 0;
  record[20] = 126;   // unit 1 keeps ports 0-3; unit 2 has none
  patch[149] = 2, patch[150] = 0, patch[151] = 40;
  scene[2348] = 0, scene[2349] = 188 + 40;
  EXPECT_EQ(ClearPatchForUnitRecord(record.data(), patch.data(), scene.data()), 1);
  EXPECT_EQ(patch[149], 2);
  EXPECT_EQ(patch[151], 0xFF);
  EXPECT_EQ(scene[2349], 0xFF);
  EXPECT_EQ(patch[4], 0);   // the unit part of the record goes with it
  const std::vector<uint8_t> before = record;
  SetUnitTypeDefaults(record.data(), 0);
  EXPECT_EQ(record, before);
  SetUnitTypeDefaults(record.data(), 2);
  EXPECT_EQ(record[718], 0x08);
  EXPECT_EQ(record[752], 0xA2);
}

}  // namespace
}  // namespace datatest
