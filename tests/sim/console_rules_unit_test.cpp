// The console's rules on the simulation alone: cue conflicts, groups, tracking, bulk send
// operations, refresh lists and the events' bad input.
#include <algorithm>
#include <cstring>
#include <functional>

#include "sim/events/event_entry.h"
#include "sim/recall/scene_operations.h"
#include "sim/rules/block_list_sender.h"
#include "sim/rules/cue_rules.h"
#include "sim/rules/port_gain_link.h"
#include "sim/rules/tracking.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

class CueConflict : public SimTest {
 protected:
  uint8_t* Block() { return cmu.areas.engineSetup[0] + 202; }
  uint8_t* Record() { return cmu.areas.cueRecords; }
  void Resolve(int x) { VirtualCmuResolveCueConflict(cmu, EngineSetupImage(cmu, 0), x, 0); }
};

TEST_F(CueConflict, NewerCategoriesSuspendAndRestoreOlderOnes) {
  Block()[14] = 0x01;   // MIX 1 cued
  Block()[0] = 0x20;    // then input 5
  Resolve(5);
  EXPECT_EQ(Block()[14], 0);
  EXPECT_EQ(Record()[14], 0x01);
  EXPECT_EQ(Block()[0], 0x20);
  Block()[0] = 0;       // input released: the outputs come back
  Resolve(0);
  EXPECT_EQ(Block()[14], 0x01);
  EXPECT_EQ(Block()[27] & 0x40, 0x40);
}

TEST_F(CueConflict, OutputCueClearsInputsAndDcaWithoutSaving) {
  Block()[0] = 0x01;
  Block()[25] = 0x01;
  Record()[3] = 7;
  Block()[15] = 0x01;   // MIX 9 (x = 120)
  Resolve(120);
  EXPECT_EQ(Block()[0], 0);
  EXPECT_EQ(Block()[25], 0);
  EXPECT_EQ(Bytes(Record(), Record() + 28), Bytes(28, 0));
}

TEST_F(CueConflict, DcaCueClearsInputsWithoutSaving) {
  Block()[0] = 0x01;
  Block()[25] = 0x20;   // DCA 6 (x = 205)
  Resolve(205);
  EXPECT_EQ(Block()[0], 0);
  EXPECT_EQ(Record()[0], 0);
  EXPECT_EQ(Block()[25], 0x20);
}

TEST_F(CueConflict, CueWriteWhileCueModeKeepsNothingClearsTheBlockFirst) {
  Block()[1] = 0xFF;
  VirtualCmuReceiveEngineSetup(cmu, BitWrite(AREA_ENGINE_SETUP, 202, 3, 1).data());
  EXPECT_EQ(Block()[0], 0x08);
  EXPECT_EQ(Block()[1], 0);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(Data(host.sent[0]).size(), 29u);
}

// In engine-only operation the other side's copy of the cue records follows each answered block.
TEST_F(CueConflict, EngineOnlyCueWriteIsAnsweredByTheBlockThenTheRecords) {
  host.engineOnly = true;
  VirtualCmuReceiveEngineSetup(cmu, BitWrite(AREA_ENGINE_SETUP, 202, 3, 1).data());
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(LinkAddress(host.sent[0].data()), 202);
  EXPECT_EQ(LinkArea(host.sent[1].data()), AREA_EVENT);
  EXPECT_EQ(LinkAddress(host.sent[1].data()), 512);
}

TEST_F(CueConflict, CueLinkAlreadyOnOnlyAnswers) {
  cmu.areas.commonSetup[101] = 1;
  VirtualCmuReceiveCommonSetup(cmu, BitWrite(AREA_COMMON_SETUP, 101, 0, 1).data());
  EXPECT_EQ(SentAddresses(), std::vector<uint16_t>{101});
  host.sent.clear();
  VirtualCmuReceiveCommonSetup(cmu, DataWrite(AREA_COMMON_SETUP, 101, {0x08, 0}).data());
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(CueConflict, ClearingACueEnableResolvesTheSourceItHeld) {
  cmu.areas.engineSetup[0][229] = 4;
  Block()[14] = 0x01;
  VirtualCmuReceiveCommonSetup(cmu, BitWrite(AREA_COMMON_SETUP, 100, 2, 0).data());
  EXPECT_EQ(cmu.areas.engineSetup[0][229], 0);
  EXPECT_EQ(Block()[14], 0);       // source 200 (DCA) suspends the outputs
  EXPECT_EQ(Record()[14], 0x01);
}

using Groups = SimTest;

// Groups 9-12 serve the inputs or the outputs, never both: a two-code write for a MIX pair is
// refused like a single code when an input holds the group.
TEST_F(Groups, TwoCodeOutputWritesKeepGroupsNineToTwelveExclusive) {
  struct Case {
    const char* what;
    uint16_t inputWord;    // CH 1's DCA or mute word
    uint16_t outputRow;    // MIX 1-2's nibble byte
  };
  const Case cases[] = {{"DCA", 10072, 14832}, {"mute group", 10120, 14856}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualCmu& sim = FreshCmu();
    SimImage scene = sim.engines[0].setA.Scene();
    scene[c.inputWord + 1] = 0x01;   // CH 1 in group 9
    const uint8_t group9[] = {MakeBitWriteCode(1, 0, 0), MakeBitWriteCode(1, 0, 4)};
    const uint8_t group10[] = {MakeBitWriteCode(1, 0, 1), MakeBitWriteCode(1, 0, 5)};
    VirtualCmuReceiveScene(sim, Message(AREA_SCENE | LINK_OP_BIT, c.outputRow, {group9[0], group9[1]}).data());
    EXPECT_TRUE(host.sent.empty());
    EXPECT_EQ(scene[c.outputRow], 0);
    VirtualCmuReceiveScene(sim, Message(AREA_SCENE | LINK_OP_BIT, c.outputRow, {group10[0], group10[1]}).data());
    EXPECT_EQ(scene[c.outputRow], 0x22);
    EXPECT_FALSE(host.sent.empty());
  }
}

TEST_F(Groups, LinkedPairJoinsTheListAsOneAndLeavesIt) {
  SetBit(Scene(), 2832, 2);   // CH 5-6 paired (and stereo)
  WriteScene(BitWrite(AREA_SCENE, 10072 + 2 * 4, 0, 1));
  EXPECT_EQ(Bit(Scene(), 10080, 0), 1);
  EXPECT_EQ(Bit(Scene(), 10082, 0), 1);
  EXPECT_EQ(Scene(2500), 5);
  EXPECT_EQ(Scene(2501), 6);
  WriteScene(BitWrite(AREA_SCENE, 10072 + 2 * 8, 0, 1));   // CH 9
  EXPECT_EQ(Bytes(Scene().data() + 2500, Scene().data() + 2503), (Bytes{9, 5, 6}));
  WriteScene(BitWrite(AREA_SCENE, 10072 + 2 * 4, 0, 0));   // the pair leaves
  EXPECT_EQ(Bytes(Scene().data() + 2500, Scene().data() + 2503), (Bytes{9, 0, 0}));
}

TEST_F(Groups, SharedGroupBitsAreClearedFromWordWrites) {
  Scene()[14833] = 0x02;   // MIX 3 on DCA 10
  WriteScene(DataWrite(AREA_SCENE, 10072, {0x01, 0x03}));
  EXPECT_EQ(Scene(10073), 0x01);
  // Mute groups alike: MATRIX 1 on mute group 9, CH 1 cannot take it by a bit write.
  Scene()[17952] = 0x01;
  WriteScene(BitWrite(AREA_SCENE, 10121, 0, 1));
  EXPECT_EQ(Bit(Scene(), 10121, 0), 0);
}

TEST_F(Groups, TheLastInputBlockRebuildsAndAnswersAllLists) {
  Scene()[12440 + 2 * 3] = 0x04;   // CH 52 on DCA 3
  WriteScene(DataWrite(AREA_SCENE, 14440, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Scene(2524), 52);
  EXPECT_EQ(SentAddresses().back(), 2500);
  EXPECT_EQ(Data(host.sent.back()).size(), 144u);
}

class Tracking : public SimTest {
 protected:
  SimImage Track() { return TrackingImage(cmu); }
  void Write(const Bytes& m) { VirtualCmuReceiveTracking(cmu, m.data()); }
};

TEST_F(Tracking, EnablingAPairedChannelTakesBothMembers) {
  SetBit(Scene(), 2832, 2);   // CH 5-6 paired
  Scene()[2988 + 4] = 80;
  Scene()[2988 + 5] = 70;
  Track()[64 + 4] = 9;
  Write(BitWrite(AREA_TRACKING, 32, 4, 1));
  EXPECT_EQ(Track()[32], 0x30);
  EXPECT_EQ(Track()[64 + 4], 0);
  EXPECT_EQ(Track()[768 + 4], 80);
  EXPECT_EQ(Track()[768 + 5], 80);   // linked: the written member's fader
}

TEST_F(Tracking, OffsetLockKeepsOffsetsAndRefusesOffsetWrites) {
  Track()[2] = 1;
  Track()[64 + 3] = 5;
  Scene()[2988 + 3] = 66;
  Write(BitWrite(AREA_TRACKING, 32, 3, 1));
  EXPECT_EQ(Track()[64 + 3], 5);
  EXPECT_EQ(Track()[768 + 3], 66);
  host.sent.clear();
  Write(DataWrite(AREA_TRACKING, 64 + 3, {1}));
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(Track()[64 + 3], 5);
}

TEST_F(Tracking, StereoInputBitStandsForBothHalves) {
  Scene()[5860 + 2] = 40;
  Scene()[5860 + 3] = 50;
  Write(BitWrite(AREA_TRACKING, 44, 1, 1));
  // The two halves of a stereo input are linked: both references take the written half's fader.
  EXPECT_EQ(Track()[768 + 98], 40);
  EXPECT_EQ(Track()[768 + 99], 40);
}

TEST_F(Tracking, EvenMemberOfAPairedMixIsNoLevel) {
  SetBit(Scene(), 9776, 0);   // MIX 1-2 paired
  Track()[46] = 0x03;
  Track()[768 + 112] = Track()[768 + 113] = 100;
  WriteScene(DataWrite(AREA_SCENE, 9792, {0x85}));
  EXPECT_EQ(Track()[64 + 112], 0);
  WriteScene(DataWrite(AREA_SCENE, 9793, {94}));
  EXPECT_EQ(static_cast<int8_t>(Track()[64 + 113]), -6);
  EXPECT_EQ(static_cast<int8_t>(Track()[64 + 112]), -6);
}

TEST_F(Tracking, DcaOffsetsOfTheRecallMaskAreTwelve) {
  uint8_t record[128] = {};
  record[106] = 0xFF;
  record[107] = 0x1F;   // bits 0-12
  std::memset(Track().data() + 250, 3, 12);
  Track()[262] = 77;    // the first reference byte past the DCA offsets
  VirtualCmuClearDcaOffsets(cmu, record);
  EXPECT_EQ(Bytes(Track().data() + 250, Track().data() + 262), Bytes(12, 0));
  EXPECT_EQ(Track()[262], 77);
}

TEST_F(Tracking, RecallSideOperationsOnOffsets) {
  // A pair whose enable bits differ loses both; one whose bits agree averages its offsets.
  Track()[32] = 0x01;
  Track()[64] = 4;
  Track()[65] = 7;
  VirtualCmuReconcilePairTracking(cmu, 1, false);
  EXPECT_EQ(Track()[32], 0);
  EXPECT_EQ(Track()[64], 0);
  Track()[32] = 0x0C;
  Track()[66] = 5;
  Track()[67] = static_cast<uint8_t>(-2);
  VirtualCmuReconcilePairTracking(cmu, 2, false);
  EXPECT_EQ(Track()[66], 1);
  EXPECT_EQ(Track()[67], 1);
  // A recalled fader takes the offset when tracking is on, and becomes the reference.
  Track()[0] = 1;
  Track()[64 + 2] = 0;
  EXPECT_EQ(VirtualCmuApplyInputTracking(cmu, 2, 90, false), 90);
  EXPECT_EQ(Track()[768 + 2], 90);
  Track()[0] = 0;
  Track()[64 + 3] = 9;
  VirtualCmuApplyInputTracking(cmu, 3, 50, false);
  EXPECT_EQ(Track()[64 + 3], 0);
  EXPECT_EQ(Track()[768 + 3], 50);
}

TEST_F(Groups, GainAdjustmentIsKeptOnlyWherePatchAndCardsStay) {
  Scene()[360] = 0x03;   // CH 1 and 2 selected
  VirtualCmuLoadPatchKeepMask(cmu, Scene());
  Bytes oldPatch(PATCH_IMAGE_SIZE, 0xFF), newPatch(PATCH_IMAGE_SIZE, 0xFF);
  newPatch[148] = 0, newPatch[149] = 3;   // CH 1 repatched
  cmu.areas.commonSetup[118] = 0x80;
  cmu.areas.commonSetup[119] = 0x08;   // parameter lock: kept unless forced
  VirtualCmuDropChangedPatches(cmu, oldPatch, newPatch, false);
  EXPECT_EQ(cmu.PatchKeepMask[0], 0x03);
  VirtualCmuDropChangedPatches(cmu, oldPatch, newPatch, true);
  EXPECT_EQ(cmu.PatchKeepMask[0], 0x02);
  // CH 2 on port 4, whose card changes model.
  newPatch[150] = 0, newPatch[151] = 4;
  Bytes oldUnit(UNIT_IMAGE_SIZE, 0), newUnit(UNIT_IMAGE_SIZE, 0);
  oldUnit[21] = 1;
  newUnit[21] = 118;
  VirtualCmuDropChangedPorts(cmu, oldUnit, newUnit, newPatch);
  EXPECT_EQ(cmu.PatchKeepMask[0], 0x00);
}

// The A/B selector compared is the one of the two unit images' card, whatever card the
// simulation's own current unit has there.
TEST_F(Groups, GainAdjustmentFollowsTheSelectorOfTheRecalledCards) {
  Scene()[360] = 0x01;   // CH 1 selected, on port 4: card position 1 of slot 0
  VirtualCmuLoadPatchKeepMask(cmu, Scene());
  Bytes patch(PATCH_IMAGE_SIZE, 0xFF);
  patch[148] = 0, patch[149] = 4;
  Bytes oldUnit(UNIT_IMAGE_SIZE, 0), newUnit(UNIT_IMAGE_SIZE, 0);
  oldUnit[21] = newUnit[21] = 125;
  VirtualCmuDropChangedPorts(cmu, oldUnit, newUnit, patch);
  EXPECT_EQ(cmu.PatchKeepMask[0], 0x01);   // same card, same selector
  newUnit[148] = 0x04;                     // port 4 switched to its B gain
  VirtualCmuDropChangedPorts(cmu, oldUnit, newUnit, patch);
  EXPECT_EQ(cmu.PatchKeepMask[0], 0x00);
}

using Events = SimTest;

TEST_F(Events, TheTableFindsEachRowAndNothingBetween) {
  const struct {
    uint16_t event;
    bool found;
  } cases[] = {{0, true}, {1, false}, {9, false}, {19, true}, {100, true}, {287, false},
               {421, true}, {512, true}, {1024, true}, {3582, true}, {3583, false}, {0x8000, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(VirtualCmuFindEvent(c.event) != CMU_EVENT_NOT_FOUND, c.found) << c.event;
  }
}

TEST_F(Events, BadInputIsRefusedWithoutReadingPastTheData) {
  const Bytes write = DataWrite(AREA_CONSOLE_SETUP, 20, {1, 2, 3});
  Bytes claims = {0, 1};
  claims.insert(claims.end(), write.begin(), write.end());
  claims[2] = 40;   // the inner count claims more than the event holds
  const Bytes cases[] = {
      EventMessage(421, claims),
      EventMessage(421, {0, 1, 5, AREA_CONSOLE_SETUP, 15, 2, 0, 20}),   // an inner message of 5 bytes
      EventMessage(512, Bytes(61, 9)),
      EventMessage(1024 + 5, Bytes(232, 9)),
      EventMessage(14, {3}),
  };
  for (const Bytes& m : cases) {
    host.sent.clear();
    EXPECT_EQ(VirtualCmuReceiveEvent(cmu, m.data()), 1);
    EXPECT_TRUE(host.sent.empty());
  }
  EXPECT_EQ(cmu.areas.consoleSetupA[20], 0);
  EXPECT_EQ(cmu.areas.cueRecords[0], 0);
}

TEST_F(Events, CascadedWriteIsAppliedAndEchoedAsTheConsoles) {
  host.offline = false;
  Bytes data = {0, 1};
  const Bytes write = DataWrite(AREA_CONSOLE_SETUP, 20, {7});
  data.insert(data.end(), write.begin(), write.end());
  VirtualCmuReceiveEvent(cmu, EventMessage(421, data).data());
  EXPECT_EQ(cmu.areas.consoleSetupA[20], 7);
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(host.sent[0][LINK_OFS_DEST], LINK_ID_SIMULATION);
  EXPECT_EQ(host.sent[0][LINK_OFS_SOURCE], LINK_ID_CMU_ONLINE);
}

TEST_F(Events, BulkOperationsSkipFixMixesAndSwitchEverything) {
  SetBit(Scene(), 2208, 2);   // MIX 5-6 FIX
  Scene()[496] = 0x30;        // CH 1's PRE bits of MIX 5 and 6
  VirtualCmuReceiveEvent(cmu, EventMessage(428, {0, 0, 0}).data());   // CH 1 all POST
  EXPECT_EQ(Scene(496), 0x30);
  std::memset(Scene().data() + 2844, 0xFF, 6);
  VirtualCmuReceiveEvent(cmu, EventMessage(436, {2, 0, 0}).data());   // every send off
  EXPECT_EQ(Scene(2844 + 2), 0);
  // Offline the reply follows at once: event 413 with 5.
  EXPECT_EQ(LinkAddress(host.sent.back().data()), 413);
  EXPECT_EQ(Data(host.sent.back()), Bytes{5});
}

// A release of a pair whose levels are all zero rewrites nothing but the pair bit.
TEST_F(Events, PairEventOfAMixTouchesNoLrMonoByte) {
  SetBit(Scene(), 9776, 2);   // MIX 5-6
  const Bytes before(Scene().begin(), Scene().end());
  VirtualCmuReceiveEvent(cmu, EventMessage(14, {0, 0x85}).data());
  EXPECT_EQ(Bit(Scene(), 9776, 2), 0);
  for (size_t a = 0; a < before.size(); ++a) {
    if (a == 9776 || (a >= 2500 && a < 2644)) continue;
    ASSERT_EQ(Scene(static_cast<uint16_t>(a)), before[a]) << a;
  }
  // Offline the reply follows at once: event 330 with the event's two bytes.
  EXPECT_EQ(LinkAddress(host.sent.back().data()), 330);
  EXPECT_EQ(Data(host.sent.back()), (Bytes{0, 0x85}));
}

TEST_F(Events, PairRecallWritesBothChannelsSideBySide) {
  Bytes record(233, 0);
  for (int i = 31; i < 47; ++i) record[i] = static_cast<uint8_t>(i);
  VirtualCmuReceiveEvent(cmu, EventMessage(1024 + 128 + 5, record).data());
  for (int channel : {4, 5}) {
    EXPECT_EQ(Bytes(Scene().data() + 10204 + 16 * channel, Scene().data() + 10220 + 16 * channel),
              Bytes(record.begin() + 31, record.begin() + 47)) << channel;
  }
  auto eq = std::find_if(host.sent.begin(), host.sent.end(), [](const Bytes& m) { return LinkAddress(m.data()) == 10204 + 64; });
  ASSERT_NE(eq, host.sent.end());
  EXPECT_EQ(Data(*eq).size(), 32u);
}

TEST_F(Events, MixRecordRebuildsTheMix) {
  Bytes record(138, 0);
  for (int i = 27; i < 51; ++i) record[i] = static_cast<uint8_t>(i);
  record[26] = 9;
  record[128] = 77;
  VirtualCmuReceiveEvent(cmu, EventMessage(1280 + 3, record).data());
  EXPECT_EQ(Bytes(Scene().data() + 16080 + 72, Scene().data() + 16080 + 96), Bytes(record.begin() + 27, record.begin() + 51));
  EXPECT_EQ(Scene(16032 + 3), 9);
  EXPECT_EQ(Scene(9792 + 3), 77);
}

// Online, only a memory recall in preview names the simulation as the source of event 399;
// a DIRECT RECALL names the data store.
TEST_F(Events, DirectRecallInPreviewOnlineAnnouncesTheStoresId) {
  host.offline = false;
  host.ownId = 0x02;
  cmu.gbPreviewMode = 1;
  cmu.areas.commonSetup[1] = 5;   // key 1 holds scene 5
  Bytes keys = DataWrite(AREA_CONSOLE_SETUP, 126, {0x01, 0x00});
  VirtualCmuDirectRecall(cmu, keys.data());
  std::vector<int> sources;
  for (const Bytes& m : host.sent) {
    if (LinkArea(m.data()) == AREA_EVENT && LinkAddress(m.data()) == 399) sources.push_back(LinkSourceId(m.data()));
  }
  EXPECT_EQ(sources, std::vector<int>{0x02});
}

// While a scene operation runs, the scene number being recalled stays the operation's: a write
// of it addressed to the simulation is echoed with the running value.
TEST_F(Events, TheRecalledSceneNumberHoldsWhileAnOperationRuns) {
  struct Case {
    const char* name;
    uint16_t operation;
    uint8_t dest;
    Bytes echoed;
  };
  const Case cases[] = {
      {"operation running", SCENE_OP_STEP, LINK_ID_SIMULATION, {0, 12}},
      {"idle", 0, LINK_ID_SIMULATION, {0, 5}},
      {"addressed elsewhere", SCENE_OP_STEP, 3, {0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    cmu.areas.consoleSetupA[CS_SELECTED_SCENE] = 0;
    cmu.areas.consoleSetupA[CS_SELECTED_SCENE + 1] = 12;
    cmu.gwRecallPhase = c.operation;
    VirtualCmuReceiveConsoleSetup(cmu, DataWrite(AREA_CONSOLE_SETUP, CS_SELECTED_SCENE, {0, 5}, c.dest).data());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(Data(host.sent[0]), c.echoed);
  }
}

// A scene step in engine-only operation plays the scene comment's MIDI events: blocks begin
// with 0xFE, 0xA9 sets the value that later blocks keep, and only 0xAE blocks are sent.
TEST_F(Events, ASceneStepSendsTheCommentsMidiEvents) {
  host.offline = false;
  host.engineOnly = true;
  const uint8_t comment[] = {0xFE, 0xA9, 7, 0xAC, 0x01, 0xFE, 0xAE, 0x90, 0x40, 0xFE, 0xA9, 120, 0xAE, 0x91, 0xFE, 0x41, 0xFE, 0xAE, 0x92};
  SimImage source = cmu.VirtualCmuRecallSource.Scene();
  std::copy(std::begin(comment), std::end(comment), source.begin() + 20);
  VirtualCmuExternalRecall(cmu, 0);
  ASSERT_EQ(cmu.gwRecallPhase, SCENE_OP_STEP);
  VirtualCmuReceiveEvent(cmu, EventMessage(19, {0}).data());
  std::vector<Bytes> events;
  for (const Bytes& m : host.sent) {
    if (LinkArea(m.data()) == AREA_EVENT && LinkAddress(m.data()) == 300) events.emplace_back(m.begin() + LINK_HEADER_SIZE, m.end());
  }
  EXPECT_EQ(events, (std::vector<Bytes>{{2, 7, 0x90, 0x40}, {2, 7, 0x91}}));
}

// In mirror mode the newly selected engine takes the other engine's images before the
// write that selected it is echoed to the data store.
TEST(SelectedEngine, MirrorModeEchoesTheSwitchOnlyOnceTheEngineHasItsImages) {
  struct EchoWatch : RecordingHost {
    std::function<void()> onSend;
    int MessageSend(uint8_t* message, int length) override {
      if (onSend) onSend();
      return RecordingHost::MessageSend(message, length);
    }
  } host;
  VirtualCmu cmu;
  cmu.SetHost(&host);
  cmu.areas.commonSetup[47] = 0x01;   // mirror mode
  cmu.engines[0].setA.Scene()[100] = 7;
  int seenAtEcho = -1;
  host.onSend = [&] { seenAtEcho = cmu.engines[1].setA.Scene()[100]; };
  VirtualCmuReceiveConsoleSetup(cmu, DataWrite(AREA_CONSOLE_SETUP, 130, {0x01}).data());
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(LinkAddress(host.sent[0].data()), 130);
  EXPECT_EQ(cmu.gbCmuEngine, 1);
  EXPECT_EQ(seenAtEcho, 7);
}

// GEQ link on: a link from GEQ 2 to GEQ 5 copies the record, the notch bytes and the flag;
// a link of the other half rebuilds the pair's first GEQ and clears both flags. Online each
// is reported as event 292.
TEST_F(Events, GeqLinkCopiesOrRebuildsThePairAndReportsIt) {
  host.offline = false;
  SimImage es = EngineSetupImage(cmu, 0);
  for (int i = 0; i < 32; ++i) Scene()[18864 + 32 * 2 + i] = static_cast<uint8_t>(i + 1);
  for (int i = 0; i < 8; ++i) Scene()[19632 + 8 * 2 + i] = static_cast<uint8_t>(0x40 + i);
  SetBit(Scene(), 214, 2);
  VirtualCmuReceiveEvent(cmu, EventMessage(340, {2, 0x80 | 5}).data());
  EXPECT_EQ(Bit(Scene(), 19824, 1), 1);
  EXPECT_EQ(Bytes(Scene().data() + 18864 + 32 * 5, Scene().data() + 18864 + 32 * 6),
            Bytes(Scene().data() + 18864 + 32 * 2, Scene().data() + 18864 + 32 * 3));
  EXPECT_EQ(Bytes(Scene().data() + 19632 + 8 * 5, Scene().data() + 19632 + 8 * 6),
            Bytes(Scene().data() + 19632 + 8 * 2, Scene().data() + 19632 + 8 * 3));
  EXPECT_EQ(Bit(Scene(), 214, 5), 1);
  EXPECT_EQ(Bit(es, 106, 5), 1);
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{19824, 18864 + 32 * 5, 19632 + 8 * 5, 214, 106, 292}));
  EXPECT_EQ(Data(host.sent.back()), (Bytes{5, 127, 2, 0x40}));

  host.sent.clear();
  SetBit(Scene(), 214, 3);
  SetBit(Scene(), 214, 4);
  SetBit(es, 106, 3);
  VirtualCmuReceiveEvent(cmu, EventMessage(340, {0x80 | 3, 0x80}).data());
  EXPECT_EQ(Bit(Scene(), 214, 3) | Bit(Scene(), 214, 4) | Bit(es, 106, 3), 0);
  EXPECT_EQ(Scene(18864 + 32 * 2), 0);   // the pair's first GEQ rebuilt flat
  EXPECT_EQ(LinkAddress(host.sent.back().data()), 292);
  EXPECT_EQ(Data(host.sent.back()), (Bytes{5, 127, 2, 0x40}));
}

TEST_F(Events, RefreshListOfNoRowsChangesNothing) {
  uint8_t pcScene[SCENE_IMAGE_SIZE] = {};
  uint8_t pcPatch[PATCH_IMAGE_SIZE] = {}, pcUnit[UNIT_IMAGE_SIZE] = {}, pcName[NAME_IMAGE_SIZE] = {};
  cmu.AttachPcImages({pcScene, pcPatch, pcUnit, pcName});
  Scene()[100] = 5;
  host.engineOnly = true;
  VirtualCmuSendBlockList(cmu, REFRESH_MIRROR);
  EXPECT_EQ(pcScene[100], 0);
  EXPECT_TRUE(host.sent.empty());
  VirtualCmuSendBlockList(cmu, REFRESH_ALL | REFRESH_COPY_ONLY);
  EXPECT_EQ(pcScene[100], 5);
  EXPECT_TRUE(host.sent.empty());
  VirtualCmuSendBlockList(cmu, REFRESH_ALL);
  EXPECT_FALSE(host.sent.empty());
}

}  // namespace
}  // namespace simtest
