/*
 * Checks how the simulation chooses and guards its state: which engine and image set a message
 * refers to, which messages and addresses are accepted, where the current-image pointers and block
 * lists point, and how checksums are stamped. Most tests set the console setup bytes or the engine
 * index directly, call one function and compare image addresses, not contents. Pointers that
 * depend on the selected engine or preview mode are refreshed by a call, so the order of set, sync
 * and check matters. The last test runs two receive functions from separate threads.
 */
#include <array>
#include <random>
#include <thread>

#include "sim/image_checksum.h"
#include "sim/virtual_cmu.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

using StateTest = SimTest;

// One row of the image choice table: the area code, destination, preview bits and engine index go
// in; engine and previewSet tell which image must come out.
struct ImageCase {
  const char* name;
  AreaCode area;
  uint8_t dest;
  uint8_t previewBits;
  uint8_t cmuEngine;
  int engine;
  bool previewSet;
};

TEST_F(StateTest, PatchUnitAndNameImagesFollowAreaCodeAndPreview) {
  // Preview bit n belongs to engine n, so 0x02 leaves engine 0 on its live set. Destination
  // LINK_ID_ENGINE_PREVIEW gets the live set even with the bit on. Setup areas carry the engine in
  // their code, while an event has none and falls back on gbCmuEngine.
  const ImageCase cases[] = {
      {"preview, destination 17: live set", AREA_PATCH, LINK_ID_ENGINE_PREVIEW, 0x01, 0, 0, false},
      {"preview, destination 15: preview set", AREA_PATCH, LINK_ID_SIMULATION, 0x01, 0, 0, true},
      {"no preview: live set", AREA_PATCH, LINK_ID_SIMULATION, 0x00, 0, 0, false},
      {"preview of the other engine only", AREA_PATCH, LINK_ID_SIMULATION, 0x02, 0, 0, false},
      {"code 18 names engine B whatever gbCmuEngine", AREA_UNIT + AREA_SECOND_OFFSET, LINK_ID_SIMULATION, 0, 0, 1, false},
      {"code 3 names engine A", AREA_NAME, LINK_ID_SIMULATION, 0, 1, 0, false},
      {"an event uses gbCmuEngine", AREA_EVENT, LINK_ID_SIMULATION, 0, 1, 1, false},
  };
  for (const ImageCase& c : cases) {
    SCOPED_TRACE(c.name);
    cmu.areas.consoleSetupA[CS_PREVIEW] = c.previewBits;
    cmu.gbCmuEngine = c.cmuEngine;
    const Bytes m = DataWrite(c.area, 10, {1}, c.dest);
    VirtualCmuImage& e = cmu.engines[c.engine];
    // Comparing the data pointers proves which image was chosen; the images are all zero here, so
    // comparing contents would prove nothing.
    EXPECT_EQ(VirtualCmuPatchImageFor(cmu, m.data()).data(), (c.previewSet ? e.setB : e.setA).Patch().data());
    EXPECT_EQ(VirtualCmuUnitImageFor(cmu, m.data()).data(), (c.previewSet ? e.setB : e.setA).Unit().data());
    EXPECT_EQ(VirtualCmuNameImageFor(cmu, m.data()).data(), (c.previewSet ? e.setB : e.setA).Name().data());
  }
}

// The rows sit on both sides of each limit: console setup address 55 passes and 56 does not, and
// event 354 passes with a second byte of 3 but not 4. Event 354 with that byte absent is refused,
// so the data length counts as well.
TEST_F(StateTest, PreviewableMessages) {
  const struct {
    Bytes message;
    bool previewable;
  } cases[] = {
      {DataWrite(AREA_SCENE + AREA_SECOND_OFFSET, 100, {1}), true},
      {DataWrite(AREA_CONSOLE_SETUP, 55, {1}), true},
      {DataWrite(AREA_CONSOLE_SETUP, 56, {1}), false},
      {DataWrite(AREA_CONSOLE_SETUP, 128, {1}), true},
      {DataWrite(AREA_ENGINE_SETUP, 0, {1}), false},
      {DataWrite(AREA_EVENT, 354, {0x01, 0x03}), true},
      {DataWrite(AREA_EVENT, 354, {0x01, 0x04}), false},
      {DataWrite(AREA_EVENT, 354, {0x01}), false},
      {DataWrite(AREA_EVENT, 0, {0x40}), true},
      {DataWrite(AREA_EVENT, 0, {0x41}), false},
      {DataWrite(AREA_EVENT, 440, {}), true},
      {DataWrite(AREA_EVENT, 441, {}), false},
      {DataWrite(49, 14, {}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "area " << int(LinkArea(c.message.data())) << " address "
                                    << LinkAddress(c.message.data()));
    EXPECT_EQ(IsPreviewableMessage(c.message.data()), c.previewable);
  }
}

TEST_F(StateTest, CheckAreaTestsStartAddressAndDestination) {
  // 1 means refused and 0 accepted. The last valid start is 687, so 688 is refused.
  EXPECT_EQ(VirtualCmuCheckArea(cmu, DataWrite(AREA_ENGINE_SETUP, 688, {1}).data()), 1);
  // Three bytes from 687 run past the end, yet the result is 0 because only the start address is
  // tested. The call also keeps the destination, 80, in gbMsgDestination.
  EXPECT_EQ(VirtualCmuCheckArea(cmu, DataWrite(AREA_ENGINE_SETUP, 687, {1, 2, 3}, 80).data()), 0);
  EXPECT_EQ(cmu.gbMsgDestination, 80);
  // Address 0 is in range, so it is destination 0 that causes the refusal.
  EXPECT_EQ(VirtualCmuCheckArea(cmu, DataWrite(AREA_ENGINE_SETUP, 0, {1}, 0).data()), 1);
  EXPECT_EQ(VirtualCmuCheckArea(cmu, DataWrite(AREA_METER, 0, {1}).data()), 1);   // no size: nothing kept
  EXPECT_EQ(VirtualCmuCheckArea(cmu, DataWrite(AREA_COMMON_SETUP, 127, {1}).data()), 0);
}

TEST_F(StateTest, SyncEngineIndexFollowsConsoleSetupAndPreviewMode) {
  cmu.areas.consoleSetupA[CS_SELECTED_ENGINE] = 1;
  VirtualCmuSyncEngineIndex(cmu);
  EXPECT_EQ(cmu.gbCmuEngine, 1);
  EXPECT_EQ(cmu.gpCurScene, cmu.engines[1].setA.Scene().data());

  VirtualCmuSetPreviewMode(cmu, 1);
  // The sync after the mode change brings gpCurScene to set B; the patch and engine status
  // pointers are checked after VirtualCmuSelectPortImages.
  VirtualCmuSyncEngineIndex(cmu);
  EXPECT_EQ(cmu.gpCurScene, cmu.engines[1].setB.Scene().data());
  VirtualCmuSelectPortImages(cmu);
  EXPECT_EQ(cmu.gpCurPatch, cmu.engines[1].setB.Patch().data());
  EXPECT_EQ(cmu.gpCurEngineStatus, cmu.areas.engineStatus[1]);

  // The live set stays reachable for messages addressed to it while preview is on.
  cmu.areas.consoleSetupA[CS_PREVIEW] = 0x02;
  // 0x02 is the preview bit of engine 1, the one selected. With it on, the destination of the
  // message decides between set A and set B.
  cmu.gbMsgDestination = LINK_ID_ENGINE_PREVIEW;
  EXPECT_EQ(VirtualCmuCurrentScene(cmu).data(), cmu.engines[1].setA.Scene().data());
  cmu.gbMsgDestination = LINK_ID_SIMULATION;
  EXPECT_EQ(VirtualCmuCurrentScene(cmu).data(), cmu.engines[1].setB.Scene().data());
}

// Rows 0 and 3 must differ between the engines, as must row 4, while row 7 is the same console
// setup for both. The last row carries the end mark CMU_BLOCK_END in its size.
TEST_F(StateTest, BlockListsPointAtEachEnginesLiveSetAndTheSharedAreas) {
  for (int e = 0; e < CMU_ENGINE_COUNT; ++e) {
    const VirtualCmuBlockRow* rows = cmu.VirtualCmuBlockList[e];
    EXPECT_EQ(rows[0].image, cmu.engines[e].setA.Scene().data());
    EXPECT_EQ(rows[3].image, cmu.engines[e].setA.Name().data());
    EXPECT_EQ(rows[4].image, cmu.areas.engineSetup[e]);
    EXPECT_EQ(rows[7].image, cmu.areas.consoleSetupA);
    EXPECT_EQ(rows[8].areaCode, 8);   // MIDI under the console's own code
    EXPECT_EQ(rows[9].size, TC_EVENT_IMAGE_SIZE);
    EXPECT_EQ(rows[CMU_BLOCK_ROWS - 1].size, CMU_BLOCK_END);
  }
  // Attaching the PC's images moves the shared rows with them.
  std::array<uint8_t, MIDI_IMAGE_SIZE> midi{};
  VirtualCmuSharedAreas shared;
  shared.midi = midi.data();
  cmu.AttachSharedAreas(shared);
  EXPECT_EQ(cmu.VirtualCmuBlockList[1][8].image, midi.data());
  EXPECT_NE(cmu.areas.commonSetup, nullptr);   // unattached areas keep the simulation's own
}

TEST_F(StateTest, ChecksumsAreStampedOverEachBlockLeavingTags) {
  VirtualCmuSet& set = cmu.engines[0].setA;
  // The fixed seed gives the same bytes on each run, and random contents make an overwritten tag
  // likely to show.
  std::mt19937 random(7);
  for (uint8_t& b : set.Whole()) b = static_cast<uint8_t>(random());
  const Bytes before(set.Whole().begin(), set.Whole().end());
  VirtualCmuUpdateChecksums(cmu, set);

  const struct {
    // Start is a byte offset in the set and words counts 32-bit words. The blocks follow without
    // gaps: 672 words are 2688 bytes, where the second block begins.
    size_t start, words;
  } blocks[] = {{0, 672}, {2688, 1840}, {10048, 2608}, {20480, 320}, {21760, 744}, {24736, 640}};
  for (const auto& b : blocks) {
    SCOPED_TRACE(b.start);
    const uint8_t* block = set.Whole().data() + b.start;
    // Offset of the block's last word: its first two bytes are the tag, the next two the sum, low
    // byte first. For the first block that is 671 * 4 = 2684, with the sum at 2686 and 2687.
    const size_t last = (b.words - 1) * 4;
    const uint16_t sum = VirtualCmuBlockChecksum(block, b.words);
    EXPECT_EQ(block[last + 2], sum & 0xFF);
    EXPECT_EQ(block[last + 3], sum >> 8);
    EXPECT_EQ(block[last], before[b.start + last]);           // tag untouched
    EXPECT_EQ(block[last + 1], before[b.start + last + 1]);
  }
  // Worked value: words 0x00000001 and 0x00020000 fold to 0x0003.
  const uint8_t tiny[12] = {1, 0, 0, 0, 0, 0, 2, 0, 'S', 'L', 0, 0};
  // The words add up to 0x00020001, and its halves 0x0002 + 0x0001 give 3. The last word, tag
  // included, takes no part, which is why a stamped block still yields its stored sum.
  EXPECT_EQ(VirtualCmuBlockChecksum(tiny, 3), 0x0003);
}

TEST_F(StateTest, EntriesFromSeveralThreadsDoNotMixTheirAnswers) {
  SetBit(Scene(), 2832, 0);   // CH 1-2 linked: a CH 2 fader write answers both from the send buffer
  constexpr int kWrites = 5000;
  auto faders = [this] {
    // The mask keeps the level within 0 to 127 while it changes from one write to the next, so a
    // stale or mixed pair would show.
    for (int i = 0; i < kWrites; ++i) WriteScene(DataWrite(AREA_SCENE, 2989, {static_cast<uint8_t>(i & 0x7F)}));
  };
  auto names = [this] {
    for (int i = 0; i < kWrites; ++i) VirtualCmuReceiveName(cmu, DataWrite(AREA_NAME, 7, {1, 2, 3}).data());
  };
  std::thread a(faders);
  std::thread b(names);
  a.join();
  b.join();
  // One answer per write, 10000 in all. RecordingHost appends without a lock, so this also relies
  // on the simulation letting one entry at a time reach MessageSend.
  ASSERT_EQ(host.sent.size(), 2u * kWrites);
  for (const Bytes& m : host.sent) {
    if (LinkArea(m.data()) == AREA_NAME) {
      ASSERT_EQ(m, DataWrite(AREA_NAME, 7, {1, 2, 3}));
    } else {
      // The write goes to CH 2 at 2989, but the answer starts at CH 1 and holds both faders, which
      // must be equal.
      ASSERT_EQ(LinkAddress(m.data()), 2988);
      ASSERT_EQ(m[LINK_HEADER_SIZE], m[LINK_HEADER_SIZE + 1]);
    }
  }
}

}  // namespace
}  // namespace simtest
