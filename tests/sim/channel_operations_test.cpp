// Pairing, LR-MONO, CH COPY and CH MOVE behind the real data store: the PC sends one event and
// the simulation changes every parameter concerned, which comes back into the PC's images.
#include <cstring>
#include <numeric>

#include "program_simulation_fixture.h"

namespace simtest {
namespace {

constexpr int kEventPair = 14, kEventLrMono = 416, kEventCopy = 440, kEventMove = 442;
constexpr int kEq = 10204, kEqBytes = 16;
constexpr int kFader = 2988, kChannelOn = 2838, kDelayOn = 10057, kDelayTime = 11004;
constexpr int kShortNames = 212, kLongNames = 1024;
constexpr int kPairBits = 2832;

class ChannelOperations : public ProgramSimulationTest {
 protected:
  Bytes SceneBytes(int address, int n) { return Bytes(Scene() + address, Scene() + address + n); }
  uint8_t* Name() { return store->m_abyName; }
  SimImage SceneImage() { return {Scene(), SCENE_IMAGE_SIZE}; }
  void Run(int event, const Bytes& data) {
    Event(event, data);
    Settle();
  }
  // A CH COPY event from an input source onto the input codes given.
  static Bytes CopyFromInput(int source, uint16_t mask, std::initializer_list<int> to) {
    Bytes d(22, 0);
    d[0] = static_cast<uint8_t>(source);
    d[1] = static_cast<uint8_t>(mask >> 8);
    d[2] = static_cast<uint8_t>(mask);
    for (int c : to) d[9 + c / 8] |= static_cast<uint8_t>(1 << (c & 7));
    return d;
  }
};

TEST_F(ChannelOperations, PairingCopiesTheFirstChannelOntoTheSecond) {
  for (int i = 0; i < kEqBytes; ++i) Scene()[kEq + 4 * kEqBytes + i] = static_cast<uint8_t>(i + 1);
  Scene()[kFader + 4] = 200;
  Install();
  Run(kEventPair, {1, 5});
  EXPECT_EQ(Bit(SceneImage(), kPairBits, 2), 1);
  EXPECT_EQ(SceneBytes(kEq + 5 * kEqBytes, kEqBytes), SceneBytes(kEq + 4 * kEqBytes, kEqBytes));
  EXPECT_EQ(Scene()[kFader + 5], 200);

  // Mode 2 copies the second onto the first.
  Scene()[kFader + 5] = 0;
  Scene()[kFader + 6] = 0;
  Scene()[kFader + 7] = 90;
  Install();
  Run(kEventPair, {2, 6});
  EXPECT_EQ(Scene()[kFader + 6], 90);
}

TEST_F(ChannelOperations, PairingAStereoInputSideChangesNothing) {
  constexpr int kStInEq = 12116;
  for (int i = 0; i < kEqBytes; ++i) Scene()[kStInEq + i] = static_cast<uint8_t>(i + 1);
  Install();
  Run(kEventPair, {1, 96});
  EXPECT_EQ(SceneBytes(kStInEq + kEqBytes, kEqBytes), Bytes(kEqBytes, 0));
}

TEST_F(ChannelOperations, LrMonoSwitchesTheSilentSideOffAndBack) {
  SetBit(SceneImage(), kPairBits, 0);
  SetBit(SceneImage(), kChannelOn, 0);
  SetBit(SceneImage(), kChannelOn, 1);
  Install();
  Run(kEventLrMono, {1, 1});   // L-MONO: the right side goes off
  EXPECT_EQ(Bit(SceneImage(), kChannelOn, 0), 1);
  EXPECT_EQ(Bit(SceneImage(), kChannelOn, 1), 0);
  Run(kEventLrMono, {2, 0});   // R-MONO: the right takes the left's ON, the left goes off
  EXPECT_EQ(Bit(SceneImage(), kChannelOn, 0), 0);
  EXPECT_EQ(Bit(SceneImage(), kChannelOn, 1), 1);
  Run(kEventLrMono, {0, 0});   // back to stereo: the left takes the right's ON
  EXPECT_EQ(Bit(SceneImage(), kChannelOn, 0), 1);
  EXPECT_EQ(Bit(SceneImage(), kChannelOn, 1), 1);
}

TEST_F(ChannelOperations, ChannelCopyCopiesOnlyTheItemsTheMaskSelects) {
  Scene()[kFader] = 111;
  for (int i = 0; i < kEqBytes; ++i) Scene()[kEq + i] = 7;
  Scene()[kDelayTime] = 0x12;
  Scene()[kDelayTime + 1] = 0x34;
  SetBit(SceneImage(), kDelayOn, 0);
  std::memcpy(Name() + kShortNames, "KICK", 4);
  Install();
  Run(kEventCopy, CopyFromInput(0, 0x40, {0, 3}));   // the fader only, never onto the source
  EXPECT_EQ(Scene()[kFader + 3], 111);
  EXPECT_EQ(Scene()[kFader], 111);
  EXPECT_EQ(SceneBytes(kEq + 3 * kEqBytes, kEqBytes), Bytes(kEqBytes, 0));

  Run(kEventCopy, CopyFromInput(0, 0x20, {8}));   // the delay: time and switch
  EXPECT_EQ(SceneBytes(kDelayTime + 16, 2), (Bytes{0x12, 0x34}));
  EXPECT_EQ(Bit(SceneImage(), kDelayOn + 1, 0), 1);
  EXPECT_EQ(Scene()[kFader + 8], 0);

  Run(kEventCopy, CopyFromInput(0, 0x4001, {30}));   // the whole channel with its names, into block 2
  EXPECT_EQ(Scene()[kFader + 1488 + 6], 111);
  EXPECT_EQ(SceneBytes(kEq + 1008 + 6 * kEqBytes, kEqBytes), Bytes(kEqBytes, 7));
  EXPECT_EQ(std::memcmp(Name() + kShortNames + 4 * 30, "KICK", 4), 0);
}

TEST_F(ChannelOperations, ChannelCopyEventsCutShortChangeNothing) {
  Scene()[kFader] = 111;
  Install();
  Bytes shortEvent = CopyFromInput(0, 0x40, {3});
  shortEvent.pop_back();
  Event(kEventCopy, shortEvent);
  EXPECT_TRUE(LoopBack::queue.empty());
  Settle();
  EXPECT_EQ(Scene()[kFader + 3], 0);
}

TEST_F(ChannelOperations, ChannelMoveRotatesTheChannelsBetween) {
  for (int c = 1; c <= 4; ++c) {
    Scene()[kFader + c] = static_cast<uint8_t>(10 * c);
    std::memset(Name() + kShortNames + 4 * c, 'A' + c, 4);
    std::memset(Name() + kLongNames + 8 * c, 'a' + c, 8);
  }
  Install();
  Run(kEventMove, {4, 1, 0});
  EXPECT_EQ(SceneBytes(kFader + 1, 4), (Bytes{40, 10, 20, 30}));
  const char shortNames[] = "EEEEBBBBCCCCDDDD";
  EXPECT_EQ(std::memcmp(Name() + kShortNames + 4, shortNames, 16), 0);
  EXPECT_EQ(Name()[kLongNames + 8], 'e');
  EXPECT_EQ(Name()[kLongNames + 16], 'b');
  EXPECT_EQ(Name()[kLongNames + 32], 'd');

  Run(kEventMove, {4, 0x83, 0});   // across classes: refused
  EXPECT_EQ(SceneBytes(kFader + 1, 4), (Bytes{40, 10, 20, 30}));
}

// Patch words, the channel sources named by output ports (effect and GEQ inserts too) and the
// assignment words follow a moved input.
TEST_F(ChannelOperations, ChannelMoveCarriesWhatNamesTheChannels) {
  auto setWord = [](uint8_t* image, int address, uint16_t w) {
    image[address] = static_cast<uint8_t>(w >> 8);
    image[address + 1] = static_cast<uint8_t>(w);
  };
  auto word = [](const uint8_t* image, int address) { return image[address] << 8 | image[address + 1]; };
  uint8_t* patch = store->m_abyPatch;
  constexpr int kInputPatch = 148, kPortWords = 764, kInsertWords = 1148, kAssignWords = 2348;
  for (int c = 0; c < 4; ++c) {
    setWord(patch, kInputPatch + 2 * c, static_cast<uint16_t>(10 + c));
    setWord(patch, kPortWords + 2 * c, static_cast<uint16_t>(c));
    setWord(patch, kInsertWords + 2 * c, static_cast<uint16_t>(c));
  }
  setWord(patch, kPortWords + 8, 112);   // the insert out of input 1
  setWord(patch, kPortWords + 10, 4);    // outside the moved range
  const uint16_t assign[] = {0, 2, 0xFFFF, 200};
  for (int i = 0; i < 4; ++i) setWord(Scene(), kAssignWords + 2 * i, assign[i]);
  Install();
  Run(kEventMove, {0, 3, 0});
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(word(patch, kInputPatch + 2 * c), 10 + (c + 1) % 4) << c;
    EXPECT_EQ(word(patch, kPortWords + 2 * c), (c + 3) % 4) << c;
    EXPECT_EQ(word(patch, kInsertWords + 2 * c), (c + 3) % 4) << c;
  }
  EXPECT_EQ(word(patch, kPortWords + 8), 115);
  EXPECT_EQ(word(patch, kPortWords + 10), 4);
  const int moved[] = {3, 1, 0xFFFF, 200};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(word(Scene(), kAssignWords + 2 * i), moved[i]) << i;
}

TEST_F(ChannelOperations, MixCopyWithItsSendsTakesEveryInputsSend) {
  constexpr int kSendLevels = 3012, kSendOn = 2844;
  Scene()[kSendLevels + 48 * 7 + 2] = 99;   // CH 8 to MIX 3
  SetBit(SceneImage(), kSendOn + 6 * 7, 2);
  Install();
  Bytes d(16, 0);
  d[0] = 0x80 + 2;
  d[1] = 0x80;   // with MIX sends only
  d[6] = 1 << 5;   // onto MIX 6
  Run(kEventCopy, d);
  EXPECT_EQ(Scene()[kSendLevels + 48 * 7 + 5], 99);
  EXPECT_EQ(Bit(SceneImage(), kSendOn + 6 * 7, 5), 1);
}

TEST_F(ChannelOperations, PairMoveShiftsWholePairs) {
  for (int c = 2; c <= 9; ++c) Scene()[kFader + c] = static_cast<uint8_t>(c);
  Install();
  Run(kEventMove, {8, 2, 1});
  EXPECT_EQ(SceneBytes(kFader + 2, 8), (Bytes{8, 9, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace simtest
