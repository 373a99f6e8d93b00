#include "data/io/unit_reconcile.h"

#include "data/io/card_settings.h"
#include "data/io/unit_model.h"
#include "tests/data/io/io_fixture.h"

namespace datatest {
namespace {

class ReconcileTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    SnapshotUnitSlotStates();   // nothing detected counts as known
  }
  // Engine Status record of one slot, as a received write covers it.
  int Reconcile(int engine, int slot, int mode = 0) { return ReconcileEngineUnits(engine, 96 + 160 * slot, 160, mode); }
};

TEST_F(ReconcileTest, AUnitAppearsInAnEmptySlot) {
  Detect(0, 2, 0, {{0, 126}, {2, 126}});
  EXPECT_EQ(Reconcile(0, 2), 2);
  EXPECT_EQ(GetUnitSlotPending(0, 2), PENDING_UNIT_APPEARED);
  EXPECT_EQ(GetUnitSlotMemory(0, 2).lastState, 0);
  EXPECT_TRUE(Sent().empty());   // nothing is adopted before the user says so
  EXPECT_EQ(Reconcile(0, 5), -1);
}

TEST_F(ReconcileTest, OnTheOtherEngineInMirrorModeTheUnitIsAdoptedAtOnce) {
  sd->m_abyCommonSetup[47] = 0x01;
  SnapshotUnitSlotStates();
  Detect(1, 2, 1, {{0, 126}, {2, 126}});   // engine B's own variant, an RQ3 in mirror mode
  EXPECT_EQ(Reconcile(1, 2), -1);
  EXPECT_EQ(GetUnitSlotPending(1, 2), PENDING_NONE);
  EXPECT_EQ(sd->m_abyUnit[4 + 2], 0x80);   // adopted; not usable while the engine reports it inactive
  EXPECT_EQ(sd->m_abyUnit[20 + 16 + 0], 126);
  EXPECT_EQ(sd->m_abyUnit[20 + 16 + 2], 126);
  bool typeSent = false;
  for (const Write& w : Sent()) typeSent |= w.area == AREA_UNIT && w.address == 4 + 2;
  EXPECT_TRUE(typeSent);
}

TEST_F(ReconcileTest, DisconnectConflictAndIllegalUnits) {
  Configure(2, 0, {{0, 126}});
  Detect(0, 2, 0, {{0, 126}});
  SnapshotUnitSlotStates();
  Detect(0, 2, 255);
  EXPECT_EQ(Reconcile(0, 2), 2);
  EXPECT_EQ(GetUnitSlotPending(0, 2), PENDING_DISCONNECTED);

  Detect(0, 2, 0, {{0, 126}});
  SnapshotUnitSlotStates();
  Detect(0, 2, 7);   // a digital half where an RQ3 is configured
  EXPECT_EQ(Reconcile(0, 2), 2);
  EXPECT_EQ(GetUnitSlotPending(0, 2), PENDING_CONFLICT);

  Detect(0, 4, 3, {{0, 127}});   // an output unit in an input slot
  EXPECT_EQ(Reconcile(0, 4), 4);
  EXPECT_EQ(GetUnitSlotPending(0, 4), PENDING_ILLEGAL);
  EXPECT_EQ(GetUnitSlotMemory(0, 4).lastHeader, EMPTY_SLOT_HEADER);
}

TEST_F(ReconcileTest, AHeaderChangeNeverReplacesAShownPopup) {
  Configure(2, 0, {{0, 126}});
  Detect(0, 2, 0, {{0, 126}});
  SnapshotUnitSlotStates();
  SetUnitSlotPending(0, 2, PENDING_SHOWN);
  Detect(0, 2, 0, {{0, 126}, {1, 126}});
  Reconcile(0, 2);
  EXPECT_EQ(GetUnitSlotPending(0, 2), PENDING_SHOWN);
  EXPECT_EQ(GetUnitSlotMemory(0, 2).lastHeader[1], 126);
  SetUnitSlotPending(0, 2, PENDING_NONE);
  Detect(0, 2, 0, {{0, 126}, {1, 255}});
  EXPECT_EQ(Reconcile(0, 2), 2);
  EXPECT_EQ(GetUnitSlotPending(0, 2), PENDING_CHANGED);
}

TEST_F(ReconcileTest, ApplyingASlotAdoptsTheUnitAndCleansThePatch) {
  Detect(0, 2, 0, {{0, 126}, {2, 126}});
  Reconcile(0, 2);
  for (int a = 148; a < 764; a += 2) sd->m_abyPatch[a] = 0xFF, sd->m_abyPatch[a + 1] = 0xFF;
  sd->m_abyPatch[148] = 0, sd->m_abyPatch[149] = 64 + 4;   // CH 1 from port 69 (card slot 1)
  Sent();
  ApplyUnitSlotConfig(0, 0, 2, 0);
  EXPECT_EQ(sd->m_abyUnit[4 + 2], 0x80);   // not usable while the engine reports it inactive
  EXPECT_EQ(FixPatchForUnit(0, 0, 2, 0), 1);
  const std::vector<Write> sent = Sent();
  auto position = [&](const Write& w) { return std::find(sent.begin(), sent.end(), w) - sent.begin(); };
  const Bytes cards = {126, 255, 126, 255, 255, 255, 255, 255};
  Bytes inputs(224, 0xFF);
  EXPECT_LT(position(DataAt(AREA_PATCH, 6, {0x80})), position(DataAt(AREA_UNIT, 6, {0x80})));
  EXPECT_LT(position(DataAt(AREA_UNIT, 6, {0x80})), position(DataAt(AREA_PATCH, 36, cards)));
  EXPECT_LT(position(DataAt(AREA_PATCH, 36, cards)), position(DataAt(AREA_UNIT, 36, cards)));
  EXPECT_LT(position(DataAt(AREA_PATCH, 148, inputs)), long(sent.size()));
}

// After a synchronisation the detected units are adopted into the Unit image: a detected card
// joins, a configured card nothing reports stays virtual, the settings of the changed card
// slot are reset and the patch words naming ports the new card lacks are cleared. A unit of
// another class clears every port of the slot and all its names.
TEST_F(ReconcileTest, DetectedUnitsAreAdoptedAfterASynchronisation) {
  auto setPatchWord = [&](int a, int v) { sd->m_abyPatch[a] = uint8_t(v >> 8), sd->m_abyPatch[a + 1] = uint8_t(v); };
  Configure(0, 0, {{0, 126}, {2, 126}});
  Detect(0, 0, 0, {{0, 126}, {1, 125}});   // a VNR2-ML joins in card slot 1
  MakeDetectedSlotUsable(0, 0);
  std::fill_n(sd->m_abyUnit + 148 + 6, 32, 0x33);
  sd->m_abyUnit[528] = 0xFF;
  std::fill_n(sd->m_abyUnit + 912, 128, 'N');
  setPatchWord(148, 5), setPatchWord(150, 6), setPatchWord(152, 9);
  EXPECT_EQ(ReconcileDetectedUnits(), 1);
  EXPECT_EQ(sd->m_abyUnit[4], 0);
  EXPECT_EQ(Bytes(sd->m_abyUnit + 20, sd->m_abyUnit + 23), Bytes({126, 125, 126}));
  EXPECT_EQ(sd->m_abyUnit[148 + 6], 0x33);            // card slot 0 kept its card and gains
  EXPECT_EQ(sd->m_abyUnit[148 + 6 + 4], 0xF6);        // a two-channel card's gain preset
  EXPECT_EQ(sd->m_abyUnit[528], 0x0F);
  EXPECT_EQ(sd->GetPatchWord(148), 5);
  EXPECT_EQ(sd->GetPatchWord(150), 0xFFFF);           // port 6: the VNR2-ML has two channels
  EXPECT_EQ(sd->GetPatchWord(152), 9);
  EXPECT_EQ(sd->m_abyPatch[21], 125);                 // the configuration goes into the Patch image
  bool patchSent = false;
  for (const Write& w : Sent()) patchSent |= w.area == AREA_PATCH && w.address == 148;
  EXPECT_TRUE(patchSent);

  Detect(0, 0, 7, {{0, 4}, {1, 255}});   // a digital input half with a QL4-AD
  setPatchWord(148, 5);
  EXPECT_EQ(ReconcileDetectedUnits(), 1);
  EXPECT_EQ(sd->m_abyUnit[4], 7);
  EXPECT_EQ(Bytes(sd->m_abyUnit + 20, sd->m_abyUnit + 23), Bytes({4, 255, 255}));
  EXPECT_EQ(sd->GetPatchWord(148), 0xFFFF);
  EXPECT_EQ(sd->GetPatchWord(152), 0xFFFF);
  EXPECT_EQ(sd->m_abyUnit[148 + 6], 0);
  const std::vector<Write> sent = Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), DataAt(AREA_UNIT, 784, Bytes(8, '-'))), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), DataAt(AREA_UNIT, 912, Bytes(128, '-'))), sent.end());
}

TEST_F(ReconcileTest, PortWordCleaners) {
  std::vector<uint8_t> unit(2976, 0xFF);
  unit[4 + 0] = 0;
  unit[20 + 1] = 125;   // VNR2-ML in card slot 1 of input unit 0
  unit[20 + 0] = 126;
  uint8_t words[] = {0, 4, 0, 5, 0, 6, 0, 7, 0, 1, 0, 194};
  EXPECT_EQ(ClearUnitPortsInWords(0, unit.data(), words, 5, 0, 0), 1);
  const uint8_t inputs[] = {0, 4, 0, 5, 0xFF, 0xFF, 0xFF, 0xFF, 0, 1};
  EXPECT_EQ(Bytes(words, words + 10), Bytes(std::begin(inputs), std::end(inputs)));
  EXPECT_EQ(ClearUnitPortsInWords(0, unit.data(), words + 10, 1, 0, 1), 1);   // key-in 194 = port 6
  EXPECT_EQ(words[10], 0xFF);

  unit[14 + 0] = 5;   // output half [1-4] with QL2-DA in card slot 0, nothing in 1-3
  unit[100 + 0] = 3;
  std::vector<uint8_t> out(64, 0);
  EXPECT_EQ(ClearOutputUnitPortsInWords(0, unit.data(), out.data(), 0), 1);
  EXPECT_EQ(out[2 * 3 + 1], 0);      // word 3 stays
  EXPECT_EQ(out[2 * 4], 0xFF);       // words 4-7 of the four-channel card go
  EXPECT_EQ(out[2 * 8], 0xFF);       // an empty card slot
  EXPECT_EQ(ClearOutputUnitPortsInWords(0, unit.data(), out.data(), 0), 0);   // nothing left to clear
}

TEST_F(ReconcileTest, MergedCardsPreferDetectedOnesThatFit) {
  uint8_t cards[8] = {4, 255, 255, 255, 255, 255, 255, 255};
  const uint8_t nothing[8] = {255, 255, 255, 255, 255, 255, 255, 255};
  MergeDetectedCards(7, cards, 7, nothing);
  EXPECT_EQ(cards[0], 4);   // a virtual card while the unit stays
  MergeDetectedCards(7, cards, 0, nothing);
  EXPECT_EQ(cards[0], 255);   // QL4-AD does not fit an RQ3
  const uint8_t detected[8] = {126, 4, 255, 255, 255, 255, 255, 255};
  MergeDetectedCards(0, cards, 0, detected);
  EXPECT_EQ(cards[0], 126);
  EXPECT_EQ(cards[1], 255);
}

}  // namespace
}  // namespace datatest
