// Pairing, LR-MONO, CH COPY and CH MOVE behind the real data store: the PC sends one event and
// the simulation changes every parameter concerned, which comes back into the PC's images.
#include <cstring>
#include <numeric>

#include "data/maps/setup_addresses.h"
#include "tests/sim/program_simulation_fixture.h"

#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"

namespace simtest {
namespace {

constexpr int kEventPair = 14, kEventLrMono = 416, kEventCopy = 440, kEventMove = 442;
constexpr int kEqBytes = 16;
constexpr int kRecordBytes = 8;
constexpr int kTrackingBits = 32, kTrackingFirst = 64, kTrackingSecond = 768;

class ChannelOperations : public ProgramSimulationTest {
 protected:
  Bytes SceneBytes(int address, int n) { return Bytes(Scene() + address, Scene() + address + n); }
  uint8_t* Name() { return store->m_abyName; }
  uint8_t* Tracking() { return store->m_abyTracking; }
  Bytes TrackingBytes(int address, int n) { return Bytes(Tracking() + address, Tracking() + address + n); }
  int SentInArea(AreaCode area) const {
    int n = 0;
    for (const Bytes& m : LoopBack::queue) n += (LinkArea(m.data()) & 0x0F) == area && LinkOperation(m.data()) != LINK_OP_REQUEST;
    return n;
  }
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
  for (int i = 0; i < kEqBytes; ++i) Scene()[SC_INPUT_EQ_BANDS + 4 * kEqBytes + i] = static_cast<uint8_t>(i + 1);
  Scene()[SC_INPUT_FADER + 4] = 200;
  Scene()[SC_INPUT_GATE_PARAMS + 4 * kRecordBytes] = 0x32;   // key-in LEFT CH
  Scene()[SC_INPUT_GATE_PARAMS + 4 * kRecordBytes + 1] = 77;
  Tracking()[kTrackingBits] = 1 << 4;
  Tracking()[kTrackingFirst + 4] = 9;
  Tracking()[kTrackingSecond + 4] = 11;
  Install();
  Run(kEventPair, {1, 5});
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_PAIR_ON, 2), 1);
  EXPECT_EQ(SceneBytes(SC_INPUT_EQ_BANDS + 5 * kEqBytes, kEqBytes), SceneBytes(SC_INPUT_EQ_BANDS + 4 * kEqBytes, kEqBytes));
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 5], 200);
  // A LEFT CH key-in cannot stay on a pair: both gates end with none.
  EXPECT_EQ(SceneBytes(SC_INPUT_GATE_PARAMS + 4 * kRecordBytes, 2), (Bytes{0x30, 77}));
  EXPECT_EQ(SceneBytes(SC_INPUT_GATE_PARAMS + 5 * kRecordBytes, 2), (Bytes{0x30, 77}));
  // GATE LINK and COMP LINK of the pair go on.
  EXPECT_EQ(Bit(SceneImage(), 444, 2), 1);
  EXPECT_EQ(Bit(SceneImage(), 447, 2), 1);
  // The tracking entries follow.
  EXPECT_EQ(Tracking()[kTrackingBits], 3 << 4);
  EXPECT_EQ(TrackingBytes(kTrackingFirst + 4, 2), (Bytes{9, 9}));
  EXPECT_EQ(TrackingBytes(kTrackingSecond + 4, 2), (Bytes{11, 11}));

  // Mode 2 copies the second onto the first.
  Scene()[SC_INPUT_FADER + 5] = 0;
  Scene()[SC_INPUT_FADER + 6] = 0;
  Scene()[SC_INPUT_FADER + 7] = 90;
  Install();
  Run(kEventPair, {2, 6});
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 6], 90);
}

TEST_F(ChannelOperations, PairingAStereoInputSideChangesNothing) {
  constexpr int kStInEq = 12116, kStInTracking = 160, kStInRecallSafe = 94, kStInLrMono = 5808;
  for (int i = 0; i < kEqBytes; ++i) Scene()[kStInEq + i] = static_cast<uint8_t>(i + 1);
  Scene()[kStInLrMono] = 1;   // L-MONO
  Tracking()[kStInTracking] = 5;
  store->m_abyEngineSetup[0][kStInRecallSafe] = 1;
  Install();
  for (int mode : {1, 3}) {
    Event(kEventPair, {static_cast<uint8_t>(mode), 96});
    EXPECT_EQ(SentInArea(AREA_TRACKING), 0) << mode;
    EXPECT_EQ(SentInArea(AREA_ENGINE_SETUP), 0) << mode;
    Settle();
  }
  EXPECT_EQ(SceneBytes(kStInEq + kEqBytes, kEqBytes), Bytes(kEqBytes, 0));
  EXPECT_EQ(TrackingBytes(kStInTracking, 2), (Bytes{5, 0}));
  EXPECT_EQ(store->m_abyEngineSetup[0][kStInRecallSafe], 1);
  EXPECT_EQ(Scene()[kStInLrMono], 1);
}

// RESET BOTH puts every parameter of both channels back to its start value.
TEST_F(ChannelOperations, ResetBothStartsThePairAfresh) {
  SetBit(SceneImage(), 10048, 0);
  SetBit(SceneImage(), 10048, 1);
  SetBit(SceneImage(), 10048, 2);   // the next pair keeps its bit
  Scene()[SC_INPUT_PAN] = 0x10;
  std::memset(Scene() + SC_INPUT_EQ_BANDS, 0x55, 2 * kEqBytes);
  Scene()[SC_INPUT_DELAY_TIME] = 0x12;
  Scene()[360] = 0x03;   // GAIN ADJ marks
  Scene()[10588] = 0xFF;   // HPF slopes of CH 1-4
  Tracking()[kTrackingBits] = 0xFF;
  std::memset(Tracking() + kTrackingFirst, 7, 4);
  std::memset(Tracking() + kTrackingSecond, 7, 4);
  Install();
  Run(kEventPair, {3, 0});
  EXPECT_EQ(Scene()[10048] & 7, 4);
  EXPECT_EQ(SceneBytes(SC_INPUT_PAN, 2), (Bytes{0xC1, 0x3F}));
  const Bytes eq = {23, 108, 0, 0, 23, 88, 0, 0, 23, 68, 0, 0, 23, 36, 0, 0};
  EXPECT_EQ(SceneBytes(SC_INPUT_EQ_BANDS, kEqBytes), eq);
  EXPECT_EQ(SceneBytes(SC_INPUT_EQ_BANDS + kEqBytes, kEqBytes), eq);
  const Bytes gate = {0, 132, 252, 200, 230, 0, 44, 60}, comp = {0, 4, 2, 0, 248, 60, 37, 6};
  for (int side = 0; side < 2; ++side) {
    EXPECT_EQ(SceneBytes(SC_INPUT_GATE_PARAMS + kRecordBytes * side, kRecordBytes), gate) << side;
    EXPECT_EQ(SceneBytes(SC_INPUT_COMP_PARAMS + kRecordBytes * side, kRecordBytes), comp) << side;
  }
  EXPECT_EQ(Scene()[SC_INPUT_DELAY_TIME], 0);
  EXPECT_EQ(Scene()[360], 0);
  EXPECT_EQ(Scene()[10588], 0xF0);   // CH 3-4's slopes kept
  EXPECT_EQ(Bit(SceneImage(), 444, 0), 1);   // GATE LINK on
  // Tracking: only CH 1-2's entries.
  EXPECT_EQ(Tracking()[kTrackingBits], 0xFC);
  EXPECT_EQ(TrackingBytes(kTrackingFirst, 4), (Bytes{0, 0, 7, 7}));

  Run(kEventPair, {3, 2});   // CH 3-4
  EXPECT_EQ(Tracking()[kTrackingBits], 0xF0);
  EXPECT_EQ(TrackingBytes(kTrackingFirst, 4), (Bytes(4, 0)));
  EXPECT_EQ(TrackingBytes(kTrackingSecond, 4), (Bytes(4, 0)));
  EXPECT_EQ(Scene()[10588], 0);
}

// Engine Setup rows follow a pairing, and stand still while the engine previews.
TEST_F(ChannelOperations, PairingCopiesTheEngineSetupRowsUnlessPreviewing) {
  for (bool preview : {false, true}) {
    TearDown();
    SetUp();
    uint8_t* es = store->m_abyEngineSetup[0];
    es[ES_INPUT_RECALL_SAFE] = 1 << 4;   // CH 5
    es[ES_CUE_FIRST] = 1 << 4;
    store->m_abyConsoleSetup[0][CS_PREVIEW] = preview ? 1 : 0;
    Install();
    Event(kEventPair, {1, 5});
    EXPECT_EQ(SentInArea(AREA_ENGINE_SETUP) > 0, !preview) << preview;
    Settle();
    EXPECT_EQ((es[ES_INPUT_RECALL_SAFE] >> 5) & 1, preview ? 0 : 1) << preview;
    EXPECT_EQ((es[ES_CUE_FIRST] >> 5) & 1, preview ? 0 : 1) << preview;
  }
}

// When a MIX pair forms, every input's level to it moves to the second MIX and the first MIX's
// byte becomes the send pan the source's pairing and pan link give.
TEST_F(ChannelOperations, PairingMixesTurnTheFirstBusIntoSendPans) {
  struct Source {
    int code;
    bool paired;
    bool panLink;
    uint8_t expected;
  };
  const Source sources[] = {
      {10, false, false, 0x80},   // a lone channel: centre
      {12, true, false, 0xC1},    // left of a stereo pair: hard left
      {13, true, false, 0xBF},    // right: hard right
      {20, false, true, 0x80 | 0x14},   // follows its pan of +20
  };
  for (const Source& s : sources) {
    Scene()[SC_INPUT_SEND_LEVEL + 48 * s.code] = 100;
    if (s.paired) SetBit(SceneImage(), SC_INPUT_PAIR_ON + s.code / 16, (s.code / 2) % 8);
    if (s.panLink) SetBit(SceneImage(), SC_INPUT_VARI_PAN_LINK + s.code / 8, s.code % 8);
    Scene()[SC_INPUT_PAN + s.code] = 20;
  }
  Install();
  Run(kEventPair, {1, 0x80});
  for (const Source& s : sources) {
    EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL + 48 * s.code + 1], 100) << s.code;
    EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL + 48 * s.code], s.expected) << s.code;
  }
  // The release gives both buses the level again.
  Run(kEventPair, {0, 0x80});
  for (const Source& s : sources) EXPECT_EQ(SceneBytes(SC_INPUT_SEND_LEVEL + 48 * s.code, 2), (Bytes{100, 100})) << s.code;
}

// L-MONO parks the pair's pans and centres them; back to stereo they return.
TEST_F(ChannelOperations, LrMonoParksThePansAndGivesThemBack) {
  SetBit(SceneImage(), SC_INPUT_PAIR_ON, 0);
  SetBit(SceneImage(), SC_INPUT_ON, 0);
  SetBit(SceneImage(), SC_INPUT_ON, 1);
  SetBit(SceneImage(), SC_MIX_PAIR_ON, 0);   // MIX 1-2, VARI
  Scene()[SC_INPUT_PAN] = 0xEC;                    // -20
  Scene()[SC_INPUT_PAN + 1] = 0x1E;                // +30
  Scene()[SC_INPUT_SEND_LEVEL] = 0xEC;             // CH 1's send pan to MIX 1-2
  Scene()[SC_INPUT_SEND_LEVEL + 48] = 0x9E;
  Scene()[SC_INPUT_PAIR_PAN_MODE] = 0x03;                // BAL
  Install();
  Run(kEventLrMono, {1, 0});
  EXPECT_EQ(SceneBytes(56, 2), (Bytes{0xEC, 0x1E}));
  EXPECT_EQ(SceneBytes(SC_INPUT_PAN, 2), (Bytes{0, 0}));
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 1), 0);
  EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL], 0x80);
  EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL + 48], 0x80);
  EXPECT_EQ(Scene()[SC_INPUT_PAIR_PAN_MODE] & 3, 0);
  EXPECT_EQ(Scene()[168] & 3, 3);

  Run(kEventLrMono, {0, 0});
  EXPECT_EQ(SceneBytes(SC_INPUT_PAN, 2), (Bytes{0xEC, 0x1E}));
  EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL], 0xEC);
  EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL + 48], 0x9E);
  EXPECT_EQ(Scene()[SC_INPUT_PAIR_PAN_MODE] & 3, 3);
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 1), 1);
}

// Stereo sent to a pair that is stereo already parks and centres nothing.
TEST_F(ChannelOperations, LrMonoTypeThePairHasChangesNothing) {
  SetBit(SceneImage(), SC_INPUT_PAIR_ON, 0);
  SetBit(SceneImage(), SC_MIX_PAIR_ON, 0);   // MIX 1-2, VARI
  Scene()[SC_INPUT_PAN] = 0xEC;
  Scene()[SC_INPUT_PAN + 1] = 0x1E;
  Scene()[SC_INPUT_SEND_LEVEL] = 0xEC;
  Install();
  Run(kEventLrMono, {0, 0});
  EXPECT_EQ(SceneBytes(SC_INPUT_PAN, 2), (Bytes{0xEC, 0x1E}));
  EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL], 0xEC);
  EXPECT_EQ(SceneBytes(56, 2), (Bytes{0, 0}));
}

TEST_F(ChannelOperations, LrMonoSwitchesTheSilentSideOffAndBack) {
  SetBit(SceneImage(), SC_INPUT_PAIR_ON, 0);
  SetBit(SceneImage(), SC_INPUT_ON, 0);
  SetBit(SceneImage(), SC_INPUT_ON, 1);
  Install();
  Run(kEventLrMono, {1, 1});   // L-MONO: the right side goes off
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 0), 1);
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 1), 0);
  Run(kEventLrMono, {2, 0});   // R-MONO: the right takes the left's ON, the left goes off
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 0), 0);
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 1), 1);
  Run(kEventLrMono, {0, 0});   // back to stereo: the left takes the right's ON
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 0), 1);
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_ON, 1), 1);
}

TEST_F(ChannelOperations, ChannelCopyCopiesOnlyTheItemsTheMaskSelects) {
  Scene()[SC_INPUT_FADER] = 111;
  for (int i = 0; i < kEqBytes; ++i) Scene()[SC_INPUT_EQ_BANDS + i] = 7;
  Scene()[SC_INPUT_DELAY_TIME] = 0x12;
  Scene()[SC_INPUT_DELAY_TIME + 1] = 0x34;
  SetBit(SceneImage(), SC_INPUT_DELAY_ON, 0);
  std::memcpy(Name() + NAME_INPUT_SHORT_FIRST, "KICK", 4);
  Install();
  Run(kEventCopy, CopyFromInput(0, 0x40, {0, 3}));   // the fader only, never onto the source
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 3], 111);
  EXPECT_EQ(Scene()[SC_INPUT_FADER], 111);
  EXPECT_EQ(SceneBytes(SC_INPUT_EQ_BANDS + 3 * kEqBytes, kEqBytes), Bytes(kEqBytes, 0));

  Run(kEventCopy, CopyFromInput(0, 0x20, {8}));   // the delay: time and switch
  EXPECT_EQ(SceneBytes(SC_INPUT_DELAY_TIME + 16, 2), (Bytes{0x12, 0x34}));
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_DELAY_ON + 1, 0), 1);
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 8], 0);

  Run(kEventCopy, CopyFromInput(0, 0x4001, {30}));   // the whole channel with its names, into block 2
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 1488 + 6], 111);
  EXPECT_EQ(SceneBytes(SC_INPUT_EQ_BANDS + 1008 + 6 * kEqBytes, kEqBytes), Bytes(kEqBytes, 7));
  EXPECT_EQ(std::memcmp(Name() + NAME_INPUT_SHORT_FIRST + 4 * 30, "KICK", 4), 0);
}

// A copy of the sends to MIX 1 only leaves the other buses of the destination alone.
TEST_F(ChannelOperations, ChannelCopyOfChosenSendsTakesOnlyThoseBuses) {
  std::memset(Scene() + SC_INPUT_SEND_LEVEL, 50, 48);
  std::memset(Scene() + SC_INPUT_SEND_ON, 0xFF, 6);
  std::memset(Scene() + SC_INPUT_PRE_POST, 0xFF, 6);
  Scene()[SC_INPUT_FADER] = 111;
  Tracking()[kTrackingSecond] = 4;
  Install();
  Bytes d = CopyFromInput(0, 0x400, {3});
  d[3] = 0x01;   // MIX 1 selected
  Run(kEventCopy, d);
  Bytes levels(48, 0);
  levels[0] = 50;
  EXPECT_EQ(SceneBytes(SC_INPUT_SEND_LEVEL + 48 * 3, 48), levels);
  EXPECT_EQ(SceneBytes(SC_INPUT_SEND_ON + 6 * 3, 6), (Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(SceneBytes(SC_INPUT_PRE_POST + 6 * 3, 6), (Bytes{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 3], 0);
  EXPECT_EQ(Tracking()[kTrackingSecond + 3], 4);
}

// A pair in BAL pan mode shares one pan: a copy onto one side reaches both, and a pan of the
// other pan mode is never taken.
TEST_F(ChannelOperations, ChannelCopyOfAPanKeepsBalPairsShared) {
  struct Case {
    const char* what;
    bool sourceBal;
    bool destinationBal;
    uint16_t mask;
    Bytes pans;   // of CH 5-6 after the copy onto CH 5
  };
  const Case cases[] = {
      {"BAL onto BAL", true, true, 0x100, {0x20, 0x20}},
      {"plain onto plain", false, false, 0x100, {0x20, 0x07}},
      {"plain onto BAL, whole channel", false, true, 0x01, {0x07, 0x07}},
      {"BAL onto plain, pan only", true, false, 0x100, {0x07, 0x07}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Scene()[SC_INPUT_PAN] = 0x20;
    Scene()[SC_INPUT_PAN + 4] = Scene()[SC_INPUT_PAN + 5] = 0x07;
    if (c.sourceBal) Scene()[SC_INPUT_PAIR_PAN_MODE] |= 0x03;
    if (c.destinationBal) Scene()[SC_INPUT_PAIR_PAN_MODE] |= 0x30;
    Install();
    Run(kEventCopy, CopyFromInput(0, c.mask, {4}));
    EXPECT_EQ(SceneBytes(SC_INPUT_PAN + 4, 2), c.pans) << c.what;
  }
}

TEST_F(ChannelOperations, ChannelCopyEventsCutShortChangeNothing) {
  Scene()[SC_INPUT_FADER] = 111;
  Install();
  Bytes shortEvent = CopyFromInput(0, 0x40, {3});
  shortEvent.pop_back();
  Event(kEventCopy, shortEvent);
  EXPECT_TRUE(LoopBack::queue.empty());
  Settle();
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 3], 0);
}

TEST_F(ChannelOperations, ChannelMoveRotatesTheChannelsBetween) {
  for (int c = 1; c <= 4; ++c) {
    Scene()[SC_INPUT_FADER + c] = static_cast<uint8_t>(10 * c);
    std::memset(Name() + NAME_INPUT_SHORT_FIRST + 4 * c, 'A' + c, 4);
    std::memset(Name() + NAME_INPUT_LONG_FIRST + 8 * c, 'a' + c, 8);
  }
  for (int c = 1; c <= 4; ++c) Tracking()[kTrackingFirst + c] = static_cast<uint8_t>(c);
  Tracking()[kTrackingBits] = 1 << 4;
  Install();
  Run(kEventMove, {4, 1, 0});
  EXPECT_EQ(SceneBytes(SC_INPUT_FADER + 1, 4), (Bytes{40, 10, 20, 30}));
  EXPECT_EQ(TrackingBytes(kTrackingFirst + 1, 4), (Bytes{4, 1, 2, 3}));
  EXPECT_EQ(Tracking()[kTrackingBits], 1 << 1);
  const char shortNames[] = "EEEEBBBBCCCCDDDD";
  EXPECT_EQ(std::memcmp(Name() + NAME_INPUT_SHORT_FIRST + 4, shortNames, 16), 0);
  EXPECT_EQ(Name()[NAME_INPUT_LONG_FIRST + 8], 'e');
  EXPECT_EQ(Name()[NAME_INPUT_LONG_FIRST + 16], 'b');
  EXPECT_EQ(Name()[NAME_INPUT_LONG_FIRST + 32], 'd');

  Run(kEventMove, {4, 0x83, 0});   // across classes: refused
  EXPECT_EQ(SceneBytes(SC_INPUT_FADER + 1, 4), (Bytes{40, 10, 20, 30}));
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
  for (int c = 0; c < 4; ++c) {
    setWord(patch, PATCH_INPUT_SOURCES + 2 * c, static_cast<uint16_t>(10 + c));
    setWord(patch, PATCH_OUTPUT_PORTS + 2 * c, static_cast<uint16_t>(c));
    setWord(patch, PATCH_EFFECT_INPUTS + 2 * c, static_cast<uint16_t>(c));
  }
  setWord(patch, PATCH_OUTPUT_PORTS + 8, 112);   // the insert out of input 1
  setWord(patch, PATCH_OUTPUT_PORTS + 10, 4);    // outside the moved range
  const uint16_t assign[] = {0, 2, 0xFFFF, 200};
  for (int i = 0; i < 4; ++i) setWord(Scene(), SC_KEY_IN_SOURCES + 2 * i, assign[i]);
  Install();
  Run(kEventMove, {0, 3, 0});
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(word(patch, PATCH_INPUT_SOURCES + 2 * c), 10 + (c + 1) % 4) << c;
    EXPECT_EQ(word(patch, PATCH_OUTPUT_PORTS + 2 * c), (c + 3) % 4) << c;
    EXPECT_EQ(word(patch, PATCH_EFFECT_INPUTS + 2 * c), (c + 3) % 4) << c;
  }
  EXPECT_EQ(word(patch, PATCH_OUTPUT_PORTS + 8), 115);
  EXPECT_EQ(word(patch, PATCH_OUTPUT_PORTS + 10), 4);
  const int moved[] = {3, 1, 0xFFFF, 200};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(word(Scene(), SC_KEY_IN_SOURCES + 2 * i), moved[i]) << i;
}

TEST_F(ChannelOperations, MixCopyWithItsSendsTakesEveryInputsSend) {
  Scene()[SC_INPUT_SEND_LEVEL + 48 * 7 + 2] = 99;   // CH 8 to MIX 3
  SetBit(SceneImage(), SC_INPUT_SEND_ON + 6 * 7, 2);
  Install();
  Bytes d(16, 0);
  d[0] = 0x80 + 2;
  d[1] = 0x80;   // with MIX sends only
  d[6] = 1 << 5;   // onto MIX 6
  Run(kEventCopy, d);
  EXPECT_EQ(Scene()[SC_INPUT_SEND_LEVEL + 48 * 7 + 5], 99);
  EXPECT_EQ(Bit(SceneImage(), SC_INPUT_SEND_ON + 6 * 7, 5), 1);
}

// A copied bus mode re-makes every input's sends to the destination pair, as a change of
// mode does; a mode that is already the same touches no send.
TEST_F(ChannelOperations, MixCopyOfTheBusModeRemakesTheSendsToThePair) {
  for (bool destinationFix : {false, true}) {
    TearDown();
    SetUp();
    Scene()[SC_MIX_PAIR_ON] = 0x03;   // MIX 1-2 and 3-4 paired
    Scene()[SC_MIX_BUS_MODE] = destinationFix ? 0x03 : 0x01;
    Scene()[SC_INPUT_SEND_LEVEL + 48 * 7 + 2] = 40;   // CH 8 to MIX 3 and 4
    Scene()[SC_INPUT_SEND_LEVEL + 48 * 7 + 3] = 40;
    Install();
    Bytes d(16, 0);
    d[0] = 0x80;
    d[2] = 0x01;
    d[6] = 1 << 2;   // onto MIX 3
    Run(kEventCopy, d);
    EXPECT_EQ(Scene()[SC_MIX_BUS_MODE] & 0x02, 0x02) << destinationFix;
    const uint8_t level = destinationFix ? 40 : 99;
    EXPECT_EQ(SceneBytes(SC_INPUT_SEND_LEVEL + 48 * 7 + 2, 2), (Bytes{level, level})) << destinationFix;
  }
}

// With surround on, MIX 17-24 refuse a PC's bus mode write, but a copied mode still lands and
// re-makes the sends.
TEST_F(ChannelOperations, MixCopyOfTheBusModeReachesASurroundPair) {
  Scene()[SC_SURROUND_MODE] = 1;
  Scene()[SC_MIX_PAIR_ON] = 0x01;       // MIX 1-2 paired
  Scene()[SC_MIX_PAIR_ON + 1] = 0x01;   // MIX 17-18 paired
  Scene()[SC_MIX_BUS_MODE] = 0x01;      // MIX 1-2 FIX, MIX 17-18 VARI
  Scene()[SC_INPUT_SEND_LEVEL + 48 * 7 + 16] = 40;   // CH 8 to MIX 17 and 18
  Scene()[SC_INPUT_SEND_LEVEL + 48 * 7 + 17] = 40;
  Install();
  Bytes d(16, 0);
  d[0] = 0x80;
  d[2] = 0x01;
  d[8] = 0x01;   // onto MIX 17
  Run(kEventCopy, d);
  EXPECT_EQ(Scene()[SC_MIX_BUS_MODE + 1] & 0x01, 0x01);
  EXPECT_EQ(SceneBytes(SC_INPUT_SEND_LEVEL + 48 * 7 + 16, 2), (Bytes{99, 99}));
}

// A STEREO bus keeps its level in the even side's byte and its balance in the odd side's:
// the fader item copies only the level, the pan item only the balance, from either side.
TEST_F(ChannelOperations, StereoCopyTakesTheLevelAndTheBalanceFromTheirOwnBytes) {
  struct Case {
    const char* what;
    int sourceCode;   // 0x80 + output number: STEREO A left 72, right 73
    uint16_t mask;
    Bytes bus2;       // STEREO B's level and balance afterwards
  };
  const Case cases[] = {
      {"fader item from the right side", 0x80 + 73, 0x40, {100, 0}},
      {"pan item from the left side", 0x80 + 72, 0x100, {0, 30}},
      {"both items", 0x80 + 72, 0x140, {100, 30}},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Scene()[SC_STEREO_FADER] = 100;
    Scene()[SC_STEREO_FADER + 1] = 30;
    Install();
    Bytes d(16, 0);
    d[0] = static_cast<uint8_t>(c.sourceCode);
    d[1] = static_cast<uint8_t>(c.mask >> 8);
    d[2] = static_cast<uint8_t>(c.mask);
    d[15] = 0x02;   // onto STEREO B
    Run(kEventCopy, d);
    EXPECT_EQ(SceneBytes(SC_STEREO_FADER + 2, 2), c.bus2) << c.what;
  }
}

// A bus move carries the bus's cascade flag in Common Setup and its column in every input's
// send levels; the Common Setup write reaches the PC while the move still holds its scene writes.
TEST_F(ChannelOperations, BusMovesCarryTheirCascadeFlagsAndSendColumns) {
  constexpr int kCascadeMix = 110, kCascadeStereo = 116;
  store->m_abyCommonSetup[kCascadeMix] = 0x05;   // MIX 1 and MIX 3
  store->m_abyCommonSetup[kCascadeStereo] = 0x01;   // STEREO A
  Scene()[SC_INPUT_SEND_LEVEL + 48 * 4 + 2] = 70;   // CH 5 to MIX 3
  Install();
  Event(kEventMove, {0x82, 0x80, 0});   // MIX 3 to MIX 1
  EXPECT_EQ(Sent(AREA_COMMON_SETUP, 106).size(), 1u);
  Settle();
  EXPECT_EQ(store->m_abyCommonSetup[kCascadeMix], 0x03);
  EXPECT_EQ(SceneBytes(SC_INPUT_SEND_LEVEL + 48 * 4, 3), (Bytes{70, 0, 0}));
  Run(kEventMove, {200, 202, 0});   // STEREO A to STEREO B
  EXPECT_EQ(store->m_abyCommonSetup[kCascadeStereo], 0x02);
}

TEST_F(ChannelOperations, PairMoveShiftsWholePairs) {
  for (int c = 2; c <= 9; ++c) Scene()[SC_INPUT_FADER + c] = static_cast<uint8_t>(c);
  Install();
  Run(kEventMove, {8, 2, 1});
  EXPECT_EQ(SceneBytes(SC_INPUT_FADER + 2, 8), (Bytes{8, 9, 2, 3, 4, 5, 6, 7}));
}

}  // namespace
}  // namespace simtest
