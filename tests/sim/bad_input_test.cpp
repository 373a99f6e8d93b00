// Messages the program did not build itself (replayed files, console data) reach the same
// entries: whatever they hold, nothing is read or written outside the images and every
// answer is a well-formed message.
#include <random>

#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

using BadInputTest = SimTest;

// The fixed seed makes a failing run repeatable. Filling the whole of set A with random bytes also
// randomises the pair flags, so partner handling runs on arbitrary combinations.
TEST_F(BadInputTest, RandomMessagesOnRandomPairingState) {
  std::mt19937 random(20261216);
  for (VirtualCmuImage& engine : cmu.engines) {
    for (uint8_t& b : engine.setA.Whole()) b = static_cast<uint8_t>(random());
  }
  using Entry = int (*)(VirtualCmu&, const uint8_t*);
  const struct {
    AreaCode area;
    Entry entry;
    uint32_t size;
  } targets[] = {
      {AREA_SCENE, VirtualCmuReceiveScene, SCENE_IMAGE_SIZE},
      {AREA_SCENE + AREA_SECOND_OFFSET, VirtualCmuReceiveScene, SCENE_IMAGE_SIZE},
      {AREA_PATCH + AREA_SECOND_OFFSET, VirtualCmuReceivePatch, PATCH_IMAGE_SIZE},
      {AREA_UNIT, VirtualCmuReceiveUnit, UNIT_IMAGE_SIZE},
      {AREA_NAME, VirtualCmuReceiveName, NAME_IMAGE_SIZE},
      {AREA_ENGINE_SETUP, VirtualCmuReceiveEngineSetup, ENGINE_SETUP_IMAGE_SIZE},
      {AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET, VirtualCmuReceiveConsoleSetup, CONSOLE_SETUP_IMAGE_SIZE},
      {AREA_COMMON_SETUP, VirtualCmuReceiveCommonSetup, COMMON_SETUP_IMAGE_SIZE},
  };
  const uint8_t operations[] = {LINK_OP_DATA, LINK_OP_BIT, LINK_OP_ANSWER, LINK_OP_REQUEST};
  const uint8_t destinations[] = {0, 15, 16, 17, 80, 31};
  LinkMessage m;
  for (int i = 0; i < 40000; ++i) {
    const auto& target = targets[random() % std::size(targets)];
    // A third of the messages may carry long data, up to one byte short of the room after the
    // header; the rest carry 0 to 3 bytes, so empty writes occur too.
    const size_t length = random() % 3 == 0 ? random() % (LINK_MESSAGE_MAX_SIZE - LINK_HEADER_SIZE) : random() % 4;
    // Up to 15 past the size, so that some writes start outside the image and others run across
    // its end.
    uint32_t address = random() % (target.size + 16);
    if (target.entry == VirtualCmuReceiveScene && random() % 4 == 0) address |= SCENE_ADDRESS_MARK;
    SetLinkHeader(m.bytes, length, target.area | operations[random() % 4], destinations[random() % 6],
                  LINK_ID_PC_CONSOLE, static_cast<uint16_t>(address));
    for (size_t d = 0; d < length; ++d) m.Data()[d] = static_cast<uint8_t>(random());
    target.entry(cmu, m.bytes);
    // Set anew after each message, so a random write cannot leave preview in one state for the
    // rest of the run. About one message in eight is received with it on.
    cmu.areas.consoleSetupA[CS_PREVIEW] = random() % 8 == 0 ? 1 : 0;
  }
  // Without an answer the checks below would pass on an empty list.
  EXPECT_FALSE(host.sent.empty());
  for (const Bytes& out : host.sent) {
    ASSERT_GE(out.size(), LINK_HEADER_SIZE);
    ASSERT_LE(out.size(), LINK_MESSAGE_MAX_SIZE);
    ASSERT_EQ(out.size(), LinkTotalLength(out.data()));
  }
}

}  // namespace
}  // namespace simtest
