// The keep passes of a recall on their own: a recalled scene (new, all zero) and a pre-recall
// scene (old) holding marked bytes, with the recall-safe masks in the Engine Setup image.
#include <map>

#include "sim/events/event_entry.h"
#include "sim/recall/keep_masks.h"
#include "sim/recall/keep_pass.h"
#include "sim/recall/recall_masks.h"
#include "sim/recall/scene_operations.h"
#include "sim/rules/tracking.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

constexpr uint8_t kMark = 0xA5;

class KeepPassTest : public SimTest {
 protected:
  KeepPassTest() : fresh(SCENE_IMAGE_SIZE), old(SCENE_IMAGE_SIZE) {}
  SimImage New() { return SimImage(fresh); }
  SimImage Es() { return EngineSetupImage(cmu, 0); }
  bool RecallSafe() {
    VirtualCmuLoadSceneKeepMasks(cmu, New());
    return VirtualCmuApplyRecallSafe(cmu, New(), Es(), SimImage(old));
  }
  // The console messages the pass showed.
  std::vector<int> Messages() const {
    std::vector<int> out;
    for (const Bytes& m : host.sent) {
      if (LinkArea(m.data()) == AREA_EVENT && LinkAddress(m.data()) == 382) out.push_back(m[LINK_HEADER_SIZE]);
    }
    return out;
  }
  std::vector<uint8_t> fresh;
  std::vector<uint8_t> old;
};

TEST_F(KeepPassTest, AnInputsGroupSelectionSaysWhichFieldsItKeeps) {
  // CH 1's fields, by group: attenuator, EQ, fader, gate, compressor, a send, and two of ALL.
  const std::map<const char*, uint16_t> field = {{"att", 10180}, {"eq", 10204},  {"fader", 2988}, {"gate", 10620},
                                                 {"comp", 10812}, {"send", 3012}, {"pan", 4164},   {"delay", 11004}};
  struct Case {
    uint8_t selection;
    std::vector<const char*> kept;
  };
  const Case cases[] = {
      {0x00, {"att", "eq", "fader", "gate", "comp", "send", "pan", "delay"}},
      {0x3F, {"att", "eq", "fader", "gate", "comp", "send"}},
      {0x02, {"eq"}},
      {0x04, {"fader"}},
      {0x08, {"send"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.selection));
    std::fill(fresh.begin(), fresh.end(), 0);
    for (const auto& [name, address] : field) old[address] = old[address + 1] = kMark;   // CH 2's too
    Es()[82] = 0x01;
    Es()[484] = c.selection;
    EXPECT_TRUE(RecallSafe());
    for (const auto& [name, address] : field) {
      const bool kept = std::find(c.kept.begin(), c.kept.end(), std::string_view(name)) != c.kept.end();
      EXPECT_EQ(fresh[address], kept ? kMark : 0) << name;
    }
    EXPECT_EQ(fresh[10181], 0) << "CH 2 is not kept";
  }
}

TEST_F(KeepPassTest, AnOutputNibbleKeepsItsGroupsAndTheAttenuatorAlways) {
  for (uint16_t address : {16032, 16080, 9792, 2224, 17232}) old[address] = kMark;
  Es()[96] = 0x01;    // MIX 1
  Es()[588] = 0x02;   // EQ only
  RecallSafe();
  EXPECT_EQ(fresh[16032], kMark);   // attenuator
  EXPECT_EQ(fresh[16080], kMark);   // EQ
  EXPECT_EQ(fresh[9792], 0);        // fader
  EXPECT_EQ(fresh[17232], 0);       // compressor
  EXPECT_EQ(fresh[2224], 0);        // ALL only
}

TEST_F(KeepPassTest, PairingAndSurroundConflictsAreReported) {
  struct Case {
    const char* name;
    uint8_t selection;
    bool surroundChange;
    std::vector<int> messages;
  };
  const Case cases[] = {
      {"CH 1-2 paired by the recall, CH 1 kept with ALL: released", 0x00, false, {11}},
      {"the same with a selection: widened and released", 0x02, false, {41}},
      {"surround mode changed with MIX 17-24 kept", 0x00, true, {64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    std::fill(fresh.begin(), fresh.end(), 0);
    std::fill(old.begin(), old.end(), 0);
    std::fill(Es().begin(), Es().end(), 0);
    if (c.surroundChange) {
      fresh[2347] = 1;
      Es()[98] = 0xFF;
    } else {
      fresh[2832] = 0x01;
      Es()[82] = 0x01;
      Es()[484] = c.selection;
    }
    RecallSafe();
    EXPECT_EQ(Messages(), c.messages);
    if (c.surroundChange) {
      EXPECT_EQ(Es()[98], 0);
    } else {
      EXPECT_EQ(fresh[2832] & 1, 0);
      EXPECT_EQ(Es()[484], 0);
    }
  }
}

TEST_F(KeepPassTest, APairKeptWholeAfterAConflictTakesItsOldLrMonoTypeToo) {
  // CH 1-2 were a stereo pair; the recalled scene has them unpaired with LR-MONO bits left
  // in the field. CH 1 is recall safe, so both become kept and the pair comes back as it was.
  old[2832] = 0x01;
  fresh[4314] = 0x01;
  Es()[82] = 0x01;
  RecallSafe();
  EXPECT_EQ(Es()[82] & 0x03, 0x03);
  EXPECT_EQ(fresh[2832] & 0x01, 0x01);
  EXPECT_EQ(fresh[4314] & 0x03, 0);
}

TEST_F(KeepPassTest, ARecallOnlyPairConflictLeavesTheSurroundBusesGivenUp) {
  // Recall-only mode: the pass runs on a copy of the pre-recall scene and takes the marked
  // items from the recalled one. The recalled scene marks CH 1 (its pair with CH 2 released
  // before the recall) and MIX 17, and brings another surround mode, so MIX 17 is not taken.
  std::vector<uint8_t> recalled(SCENE_IMAGE_SIZE);
  recalled[186] = SELECTIVE_ON | SELECTIVE_RECALL_ONLY;
  recalled[190] = 0x01;
  recalled[206] = 0x01;
  recalled[2347] = 1;
  recalled[2832] = 0x01;
  recalled[16048] = kMark;   // MIX 17's attenuator
  VirtualCmuLoadSceneKeepMasks(cmu, SimImage(recalled));
  VirtualCmuApplySelectiveRecall(cmu, New(), Es(), SimImage(recalled));
  EXPECT_EQ(fresh[190] & 0x03, 0x03);   // the pair conflict marked CH 2 too
  EXPECT_EQ(fresh[16048], 0);
}

TEST_F(KeepPassTest, KeptSendsTakeTheFormTheRecalledMixPairNeeds) {
  // CH 1 keeps its sends (40 and 60 to MIX 1 and 2, unpaired VARI before the recall).
  struct Case {
    const char* name;
    bool pairedNow, fixNow;
    uint8_t first, second;
  };
  const Case cases[] = {
      {"same form: the bytes come back", false, false, 40, 60},
      {"pair formed: centre pan and the larger level", true, false, 0x80, 60},
      {"bus made FIX: nominal levels", false, true, SEND_LEVEL_NOMINAL, SEND_LEVEL_NOMINAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(fresh.begin(), fresh.end(), 0);
    old[3012] = 40;
    old[3013] = 60;
    fresh[9776] = c.pairedNow ? 0x01 : 0;
    fresh[2208] = c.fixNow ? 0x01 : 0;
    Es()[82] = 0x01;
    Es()[484] = 0x08;   // mix sends
    RecallSafe();
    EXPECT_EQ(fresh[3012], c.first);
    EXPECT_EQ(fresh[3013], c.second);
  }
}

TEST_F(KeepPassTest, ARecalledSendToAMixKeptWithAllTakesTheFormOfTheKeptBusMode) {
  // CH 1's sends (40 and 60, both on) are recalled; MIX 1 keeps its pre-recall BUS MODE.
  struct Case {
    const char* name;
    bool oldFix, newFix, newPaired;
    uint8_t first, second;
  };
  const Case cases[] = {
      {"kept FIX over recalled VARI", true, false, false, 99, 99},
      {"kept VARI over recalled FIX, unpaired", false, true, false, 0, 0},
      {"kept VARI over recalled FIX, paired", false, true, true, 0x80, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(fresh.begin(), fresh.end(), 0);
    std::fill(old.begin(), old.end(), 0);
    std::fill(Es().begin(), Es().end(), 0);
    fresh[3012] = 40;
    fresh[3013] = 60;
    fresh[2844] = 0x03;
    old[2208] = c.oldFix;
    fresh[2208] = c.newFix;
    fresh[9776] = old[9776] = c.newPaired;
    Es()[96] = 0x01;   // MIX 1 kept with ALL
    RecallSafe();
    EXPECT_EQ(fresh[3012], c.first);
    EXPECT_EQ(fresh[3013], c.second);
    EXPECT_EQ(fresh[2844] & 3, 0);
    EXPECT_EQ(fresh[2208] & 1, c.oldFix ? 1 : 0);
  }
}

TEST_F(KeepPassTest, ARecalledSendBesideAKeptPartnerIsCentredOnASurroundBusToo) {
  // CH 2 keeps its sends, CH 1 (unpaired, BAL pan mode before the recall) does not; the
  // recall pairs MIX 17-18 (VARI), which were unpaired before.
  for (const bool surroundChange : {false, true}) {
    SCOPED_TRACE(surroundChange);
    std::fill(fresh.begin(), fresh.end(), 0);
    std::fill(old.begin(), old.end(), 0);
    fresh[2347] = surroundChange ? 1 : 0;
    fresh[9777] = 0x01;
    old[2834] = 0x03;
    Es()[82] = 0x02;
    Es()[485] = 0x08;
    RecallSafe();
    EXPECT_EQ(fresh[3012 + 16], PAN_FORM_CENTRE);
  }
}

TEST_F(KeepPassTest, AKeptMatrixPairTakesTheLargestLevelOfBothRowsOfAPairedMix) {
  // MATRIX 1 is recall safe and was paired with MATRIX 2; the recall releases that pair and
  // pairs MIX 1-2, whose sends to MATRIX 1 and 2 are 10, 20 and 30, 40.
  old[9956] = 0x01;
  fresh[9776] = 0x01;
  fresh[14880] = 10;
  fresh[14881] = 20;
  fresh[14904] = 30;
  fresh[14905] = 40;
  Es()[102] = 0x01;
  RecallSafe();
  EXPECT_EQ(fresh[9956] & 1, 1);
  EXPECT_EQ(fresh[14880], PAN_FORM_LEFT);
  EXPECT_EQ(fresh[14881], 40);
  EXPECT_EQ(fresh[14904], PAN_FORM_RIGHT);
  EXPECT_EQ(fresh[14905], 40);
}

TEST_F(KeepPassTest, KeptSurroundByte3TakesThePartnersLinkBitsOnlyWhereThePartnerMayKeepThem) {
  // Byte 3 of the surround record (4 per channel) is kept under ALL with the link bits 0xE1
  // of the partner's byte 3: a CH partner's unless it keeps the whole byte itself, a stereo
  // input's other side only when that side is kept too.
  struct Case {
    const char* name;
    uint16_t keepBits, selections, record;
    uint8_t keepBit, partnerKept, partnerSelection;
    uint8_t partnerByte3;
  };
  const Case cases[] = {
      {"CH 1, CH 2 recalled", 82, 484, 4188, 0x01, 0x00, 0x00, 0xE1},
      {"CH 1, CH 2 kept with EQ", 82, 484, 4188, 0x01, 0x02, 0x02, 0xE1},
      {"CH 1, CH 2 kept with ALL", 82, 484, 4188, 0x01, 0x02, 0x00, 0xFF},
      {"ST IN 1 L, R recalled", 94, 580, 6260, 0x01, 0x00, 0x00, 0x00},
      {"ST IN 1 L, R kept too", 94, 580, 6260, 0x01, 0x02, 0x00, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(fresh.begin(), fresh.end(), 0);
    std::fill(old.begin(), old.end(), 0);
    std::fill(Es().begin(), Es().end(), 0);
    old[c.record + 3] = old[c.record + 7] = 0xFF;
    Es()[c.keepBits] = static_cast<uint8_t>(c.keepBit | c.partnerKept);
    if (c.selections == 484) Es()[c.selections + 1] = c.partnerSelection;
    RecallSafe();
    EXPECT_EQ(fresh[c.record + 3], 0xFF);
    EXPECT_EQ(fresh[c.record + 7], c.partnerByte3);
  }
}

TEST_F(KeepPassTest, AKeptChannelGivesUpTheDcaThatARecalledMixNowUses) {
  for (const bool mixUsesDca9 : {false, true}) {
    SCOPED_TRACE(mixUsesDca9);
    std::fill(fresh.begin(), fresh.end(), 0);
    old[10073] = 0x01;   // CH 1 in DCA 9 before the recall
    fresh[14832] = mixUsesDca9 ? 0x01 : 0;
    Es()[82] = 0x01;
    Es()[484] = 0;
    RecallSafe();
    EXPECT_EQ(fresh[10073], mixUsesDca9 ? 0 : 1);
  }
}

TEST_F(KeepPassTest, ABusPairSharesOneTrackingOffset) {
  // MIX 1-2 and MATRIX 1-2, paired by the recall (the keep pass) or found paired by the pair
  // propagation of a recall without keep masks; tracking recall on for all four.
  struct Case {
    const char* name;
    uint16_t pairBit;
    int tracking;
    bool propagation;
  };
  const Case cases[] = {
      {"MIX pair formed by the recall", 9776, TRACKING_FIRST_MIX, false},
      {"MATRIX pair formed by the recall", 9956, TRACKING_FIRST_MATRIX, false},
      {"MIX pair propagated", 9776, TRACKING_FIRST_MIX, true},
      {"MATRIX pair propagated", 9956, TRACKING_FIRST_MATRIX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::fill(fresh.begin(), fresh.end(), 0);
    const SimImage tracking = TrackingImage(cmu);
    tracking[0] = 0x01;
    tracking[46] = tracking[53] = 0x03;
    tracking[TRACKING_OFFSETS + c.tracking] = 4;
    tracking[TRACKING_OFFSETS + c.tracking + 1] = 0;
    fresh[c.pairBit] = 0x01;
    if (c.propagation) {
      VirtualCmuPropagatePairMasks(cmu, New(), SimImage(old), Es(), PROPAGATE_TRACKING);
    } else {
      RecallSafe();
    }
    EXPECT_EQ(tracking[TRACKING_OFFSETS + c.tracking], 2);
    EXPECT_EQ(tracking[TRACKING_OFFSETS + c.tracking + 1], 2);
  }
}

TEST_F(KeepPassTest, ADcaCueThatARecalledMixTakesOverEndsAndGivesBackTheSuspendedOutputCue) {
  // Console 1 cued MIX 1, then DCA 9, which suspended the MIX cue into the record.
  uint8_t* record = cmu.areas.cueRecords;
  Es()[ES_CUE_FIRST + CUE_DCAS_AT + 1] = 0x01;
  record[CUE_OUTPUTS_AT] = 0x01;
  fresh[14832] = 0x01;   // the recalled MIX 1 is in DCA 9
  cmu.gwRecallPhase = 2;
  RecallSafe();
  EXPECT_EQ(Es()[ES_CUE_FIRST + CUE_DCAS_AT + 1], 0);
  EXPECT_EQ(Es()[ES_CUE_FIRST + CUE_OUTPUTS_AT], 0x01);
}

TEST(RecallMasks, CascadeDcasWidenTheMasksAndRestoreLeavesThemAsTheyWere) {
  struct Case {
    uint16_t links;      // Common Setup word 106
    uint8_t selective;   // scene byte 186
    uint16_t scene;      // scene word 188 while widened
    uint16_t engine;     // Engine Setup word 80 while widened
  };
  // Word 188 and word 80 start as 0x0130 (DCA 8 and the two STEREO bits).
  const Case cases[] = {
      {0xF000, 0, 0xF130, 0xF130},   // DCA 1-4
      {0x0F00, 0, 0x0F30, 0x0F30},   // DCA 5-8 (DCA 8 already set)
      {0x00FF, 0, 0x013F, 0x013F},   // DCA 9-12; the STEREO bits are not the link's
      {0x0100, 2, 0x0030, 0x0130},   // recall-only mode: the DCAs leave the scene's mask
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.links);
    std::vector<uint8_t> scene(SCENE_IMAGE_SIZE), es(ENGINE_SETUP_IMAGE_SIZE), common(COMMON_SETUP_IMAGE_SIZE);
    scene[188] = es[80] = 0x01;
    scene[189] = es[81] = 0x30;
    scene[186] = c.selective;
    common[106] = static_cast<uint8_t>(c.links >> 8);
    common[107] = static_cast<uint8_t>(c.links & 0xFF);
    const uint16_t savedScene = VirtualCmuWidenSceneMask(SimImage(scene), SimImage(common));
    const uint16_t savedEngine = VirtualCmuWidenEngineMask(SimImage(es), SimImage(common));
    EXPECT_EQ(scene[188] << 8 | scene[189], c.scene);
    EXPECT_EQ(es[80] << 8 | es[81], c.engine);
    VirtualCmuRestoreSceneMask(SimImage(scene), savedScene);
    VirtualCmuRestoreEngineMask(SimImage(es), savedEngine);
    EXPECT_EQ(scene[188] << 8 | scene[189], 0x0130);
    EXPECT_EQ(es[80] << 8 | es[81], 0x0130);
  }
}

TEST(RecallMasks, TheMuteMastersUnderTheMaskKeepTheirPreRecallState) {
  for (const uint16_t mask : {0x0000, 0xF00F}) {
    std::vector<uint8_t> scene(SCENE_IMAGE_SIZE), before(SCENE_IMAGE_SIZE), common(COMMON_SETUP_IMAGE_SIZE);
    scene[10006] = 0x0F;
    scene[10007] = 0xF0;
    before[10006] = 0xF0;
    before[10007] = 0x0F;
    common[108] = static_cast<uint8_t>(mask >> 8);
    common[109] = static_cast<uint8_t>(mask & 0xFF);
    VirtualCmuMergeGroupMasters(SimImage(scene), SimImage(common), SimImage(before));
    EXPECT_EQ(scene[10006] << 8 | scene[10007], mask == 0 ? 0x0FF0 : 0xFFFF) << mask;
  }
}

// Messages shorter than their form, and answers that are no confirmation, start nothing.
TEST_F(SimTest, ShortOrRefusedSceneMessagesStartNoOperation) {
  struct Case {
    const char* name;
    Bytes message;
  };
  const Case cases[] = {
      {"DIRECT RECALL keys of one byte", DataWrite(AREA_CONSOLE_SETUP, 126, {0x04})},
      {"program recall of one byte", DataWrite(AREA_EVENT, 288, {2})},
      {"program recall with a second byte", DataWrite(AREA_EVENT, 288, {2, 1, 0, 0})},
      {"scene key without data", Message(AREA_EVENT | LINK_OP_BIT, 0, {})},
      {"undo by a bit write", BitWrite(AREA_CONSOLE_SETUP, 128, 0, 1)},
  };
  CommonSetupImage(cmu)[25] = 1;
  CommonSetupImage(cmu)[4] = 0;   // key 2 names scene 0
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    if (LinkArea(c.message.data()) == AREA_EVENT) {
      VirtualCmuReceiveEvent(cmu, c.message.data());
    } else {
      VirtualCmuReceiveConsoleSetup(cmu, c.message.data());
    }
    EXPECT_EQ(cmu.gwRecallPhase, 0);
    EXPECT_TRUE(host.sent.empty());
  }
  // A recall answered with no data counts as cancelled.
  VirtualCmuReceiveEvent(cmu, BitWrite(AREA_EVENT, 0, 0, 1).data());
  ASSERT_EQ(cmu.gwRecallBusy, 1);
  VirtualCmuReceiveEvent(cmu, DataWrite(AREA_EVENT, 6, {}).data());
  EXPECT_EQ(cmu.gwRecallBusy, 0);
  EXPECT_EQ(cmu.gwRecallPhase, 0);
}

}  // namespace
}  // namespace simtest
