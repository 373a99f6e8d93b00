#include "remote/remote_tx_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "data/accessors/eq_accessors.h"
#include "data/accessors/patch_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/maps/name_layout.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "remote/remote_change_marking.h"
#include "remote/remote_dirty_set.h"
#include "tests/support/composition_fixture.h"

namespace remotetest {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint8_t kModel2Device = 0x06;

// The builders over the program's store with a model 2 console mirrored (96 channels,
// 12 mixes, 8 matrices) on the default channel assignment.
class RemoteBuildersTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ProgramCompositionTest::SetUp();
    store->m_nRemoteMachine = 2;
    assign = ReadRemoteAssign(*store);
  }
  // The messages of one builder call, cut at the F7s.
  std::vector<Bytes> Next() {
    const RemoteTxContext context{*store, assign, kModel2Device, &marker, &writeNow};
    uint8_t out[REMOTE_TX_BUFFER_SIZE + 1] = {};
    const int length = builders.BuildNext(context, out);
    EXPECT_LE(length, REMOTE_TX_BUFFER_SIZE);
    std::vector<Bytes> messages;
    for (int at = 0, from = 0; at < length; ++at) {
      if (out[at] != 0xF7) continue;
      messages.emplace_back(out + from, out + at + 1);
      from = at + 1;
    }
    return messages;
  }
  RemoteAssign assign;
  RemoteDirtySet dirty;
  RemoteChangeMarker marker{dirty};
  RemoteTransmitBuilders builders{dirty};
  std::vector<Bytes> direct;   // what went to the port ahead of a builder's result
  RemoteWriteNow writeNow = [this](const uint8_t* bytes, uint32_t length) { direct.emplace_back(bytes, bytes + length); };
};

TEST_F(RemoteBuildersTest, AFullResendGoesBusByBusThenOneChannelPerCall) {
  dirty.MarkAll(assign, true);
  for (int mix = 0; mix < 12; ++mix) {
    const auto m = Next();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0][6], 0x34) << "mix " << mix;
    EXPECT_EQ(m[0][8], mix);
  }
  for (int matrix = 0; matrix < 8; ++matrix) EXPECT_EQ(Next().at(0)[6], 0x27) << "matrix " << matrix;
  EXPECT_EQ(Next().at(0)[6], 0x4D) << "stereo";
  for (int ch = 0; ch < 96; ++ch) {
    const auto m = Next();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0][6], 0x18) << "channel " << ch;
    EXPECT_EQ(m[0][8], ch);
    // Strip: pair, ON, CUE, fader, 22 EQ and compressor rows, 4 short-name and 16 long-name
    // characters; the 19 rows of word 1; send ON and PRE/POST of 12 auxes; 12 send levels (no
    // mix is paired, so no send pans).
    ASSERT_EQ(m.size(), 4u + 22 + 4 + 16 + 19 + 24 + 12);
    EXPECT_EQ(m[46][6], 0x1E) << "word 1 after word 0";
    EXPECT_EQ(m.back()[6], 0x23);
    EXPECT_EQ(m.back()[7], 3 * 11 + 2) << "aux 12's send level last";
  }
  // The global block one message a call, lowest row first.
  const auto global = Next();
  ASSERT_EQ(global.size(), 1u);
  EXPECT_EQ(global[0][6], 0x14);
}

TEST_F(RemoteBuildersTest, MarkedValuesGoOutInTheRemoteScalesAndNumbering) {
  // The PC's images as the console's echo leaves them.
  store->m_abyScene[SC_INPUT_FADER] = 99;
  dirty.MarkChannel(assign, 0, 1, true);   // CH 1's fader
  EXPECT_EQ(Next(), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x1C, 0x00, 0x00, 0x00, 0x00, 0x06, 0x37, 0xF7}}));
  store->m_abyScene[SC_DCA_FADER + 9] = 127;
  dirty.MarkDca(9, 1, true);
  EXPECT_EQ(Next(), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x01, 0x5E, 0x00, 0x01, 0x00, 0x00, 0x07, 0x7F, 0xF7}}));
  // A local channel without a remote one marks nothing.
  store->m_nRemoteChAssign[0] = 0;
  assign = ReadRemoteAssign(*store);
  dirty.MarkChannel(assign, 0, 1, true);
  EXPECT_TRUE(Next().empty());
}

TEST_F(RemoteBuildersTest, ScenesOfTheWindowGoOutWithTitleAndProtection) {
  assign.sceneWindow = 1;
  uint8_t* entry = kSceneDirectoryRegion.Record(store->m_pLibMemory.get(), 51);
  std::memcpy(entry, "Verse", 5);
  entry[kSceneDirStatusAt] = 4;   // stored and protected
  dirty.MarkScene(assign, 51, true);
  const auto stored = Next();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0][5], 0x14) << "protection off first";
  EXPECT_EQ(stored[1], (Bytes{0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x20, 0x00, 0x01, 0x02, 0x00, 0xF7}));
  EXPECT_EQ(stored[2][9], 'V');
  EXPECT_EQ(stored[3][10], 1);
  // The scene map is empty now: the current-scene numbers follow.
  for (uint8_t parameter : {0, 1}) {
    const auto current = Next();
    ASSERT_EQ(current.size(), 1u);
    EXPECT_EQ(current[0][6], 0x0A);
    EXPECT_EQ(current[0][7], parameter);
  }
  entry[kSceneDirStatusAt] = 0;
  dirty.MarkScene(assign, 51, true);
  EXPECT_EQ(Next().at(1)[6], 0x60) << "an empty scene";
}

// A scene marked again while the transmit thread builds the messages of its earlier mark is
// sent again: the last messages of each round tell the scene's last state.
TEST_F(RemoteBuildersTest, ASceneMarkedWhileItsMessagesAreBuiltIsSentInTheNextPass) {
  assign.sceneWindow = 1;
  uint8_t* entry = kSceneDirectoryRegion.Record(store->m_pLibMemory.get(), 51);
  std::memcpy(entry, "Verse", 5);
  constexpr uint8_t kStored = 4;
  constexpr uint8_t kEmpty = 0;
  constexpr uint8_t kUnprotectCommand = 0x14;   // the first message of a scene's build
  std::atomic<int> lastShown{-1};               // 1 stored, 0 empty, as the last build told it
  std::atomic<bool> running{true};
  std::thread transmit([&] {
    uint8_t out[REMOTE_TX_BUFFER_SIZE + 1];
    while (running.load()) {
      const RemoteTxContext context{*store, assign, kModel2Device, &marker, &writeNow};
      const int length = builders.BuildNext(context, out);
      if (length <= 0 || out[5] != kUnprotectCommand) continue;
      lastShown = static_cast<int>(std::count(out, out + length, 0xF7)) == 4 ? 1 : 0;
    }
  });
  // The status byte changes under the builder as the console's writes change it.
  std::atomic_ref<uint8_t> status(entry[kSceneDirStatusAt]);
  int lostRound = -1;
  for (int round = 0; round < 3000 && lostRound < 0; ++round) {
    lastShown = -1;
    status.store(kStored);
    dirty.MarkScene(assign, 51, true);
    // A short wait of a different length each round, so that some rounds mark inside the build.
    volatile int spin = (round % 64) * 50;
    while (spin > 0) spin = spin - 1;
    status.store(kEmpty);
    dirty.MarkScene(assign, 51, true);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!(lastShown.load() == 0 && !dirty.AnySceneBit()) && std::chrono::steady_clock::now() < end)
      std::this_thread::yield();
    if (lastShown.load() != 0) lostRound = round;
  }
  running = false;
  transmit.join();
  EXPECT_EQ(lostRound, -1) << "the empty scene was never sent";
}

// One parameter change as the remote console reads it.
struct RemoteSent {
  int element;
  int parameter;
  int channel;
  int32_t value;
  bool operator==(const RemoteSent&) const = default;
};
std::ostream& operator<<(std::ostream& os, const RemoteSent& m) {
  return os << std::hex << m.element << "." << m.parameter << " ch " << std::dec << m.channel << " = " << m.value;
}
std::vector<RemoteSent> Changes(const std::vector<Bytes>& messages) {
  std::vector<RemoteSent> changes;
  for (const Bytes& m : messages) {
    if (m.size() == REMOTE_MESSAGE_SIZE) changes.push_back({m[6], m[7], m[8], UnpackRemoteValue(&m[9])});
  }
  return changes;
}

constexpr int kChannelPlain = -1;   // a bus word instead of a channel word
uint8_t SignedImageByte(int value) { return static_cast<uint8_t>(static_cast<int8_t>(value)); }

// Remote channel 0 is local CH 1 and remote mix 0 local MIX 1 with the default assignment.
struct RemoteValueCase {
  const char* what;
  std::function<void(CSystemData&, RemoteAssign&)> set;
  int word;        // channel word 0-3 of CH `local + 1`, or kChannelPlain: MIX 1's word
  uint32_t bits;
  std::vector<RemoteSent> sent;
  int local = 0;
};

TEST_F(RemoteBuildersTest, EqDynamicsSurroundAttAndSendPansGoOutInTheRemoteForm) {
  auto& scene = store->m_abyScene;
  const std::vector<RemoteValueCase> cases = {
      {"input HIGH band shelf", [&](CSystemData&, RemoteAssign&) { scene[InputEqParamAddress(0, 0, EQ_BAND_FLAGS)] = 1; },
       0, 1u << 13, {{0x20, 0x0B, 0, 42}}},
      {"input HIGH band low-pass, with the low-pass flag",
       [&](CSystemData&, RemoteAssign&) { scene[InputEqParamAddress(0, 0, EQ_BAND_FLAGS)] = 3; }, 0, (1u << 13) | (1u << 16),
       {{0x20, 0x0B, 0, 43}, {0x20, 0x0E, 0, 1}}},
      {"input HIGH band of a type without a code",
       [&](CSystemData&, RemoteAssign&) { scene[InputEqParamAddress(0, 0, EQ_BAND_FLAGS)] = 2; }, 0, 1u << 13, {}},
      {"input LOW band shelf", [&](CSystemData&, RemoteAssign&) { scene[InputEqParamAddress(0, 3, EQ_BAND_FLAGS)] = 2; },
       0, 1u << 4, {{0x20, 0x01, 0, 41}}},
      {"peaking Q, frequency and signed gain x 5",
       [&](CSystemData&, RemoteAssign&) {
         scene[InputEqParamAddress(0, 1, 0)] = 20;
         scene[InputEqParamAddress(0, 1, 1)] = 50;
         scene[InputEqParamAddress(0, 1, 2)] = SignedImageByte(-12);
       },
       0, (1u << 10) | (1u << 11) | (1u << 12), {{0x20, 0x08, 0, 20}, {0x20, 0x09, 0, 50}, {0x20, 0x0A, 0, -60}}},
      {"IN EQ HPF: the LOW band is the HPF",
       [&](CSystemData&, RemoteAssign& a) {
         a.inEq = 1;
         scene[SC_INPUT_HPF_FREQ] = 30;
       },
       0, (1u << 4) | (1u << 5) | (1u << 6), {{0x20, 0x01, 0, 44}, {0x20, 0x02, 0, 30}, {0x20, 0x03, 0, 44}}},
      {"compressor: type, attack, compander gain, width, threshold x 10",
       [&](CSystemData&, RemoteAssign&) {
         scene[InputCompParamAddress(0, 0)] = 2 << 4;
         scene[InputCompParamAddress(0, 2)] = 3;
         scene[InputCompParamAddress(0, 3)] = SignedImageByte(-6);
         scene[InputCompParamAddress(0, 4)] = SignedImageByte(-20);
         scene[InputCompParamAddress(0, 5)] = 7;
       },
       0, (1u << 19) | (1u << 20) | (1u << 23) | (1u << 24) | (1u << 25),
       {{0x1F, 0x03, 0, 2}, {0x1F, 0x04, 0, 7}, {0x1F, 0x07, 0, 150}, {0x1F, 0x08, 0, 3}, {0x1F, 0x09, 0, -200}}},
      {"gate: type, signed range, threshold x 10",
       [&](CSystemData&, RemoteAssign&) {
         scene[InputGateParamAddress(0, 0)] = 1 << 4;
         scene[InputGateParamAddress(0, 3)] = SignedImageByte(-30);
         scene[InputGateParamAddress(0, 4)] = SignedImageByte(-54);
       },
       1, (1u << 1) | (1u << 3) | (1u << 6), {{0x1E, 0x05, 0, 1}, {0x1E, 0x07, 0, -30}, {0x1E, 0x0A, 0, -540}}},
      {"surround: the odd member of a linked pair sends no pan, DIVERGENCE LINK no rear divergence",
       [&](CSystemData&, RemoteAssign&) {
         scene[InputPanParamAddress(0, 3)] |= 1;            // the pair's surround LINK (pan record flags)
         scene[InputChannelBitAddress(832, 1)] |= 1 << 1;   // CH 2's DIVERGENCE LINK
       },
       1, (1u << 7) | (1u << 11) | (1u << 12) | (1u << 13) | (1u << 14), {{0x25, 0x01, 1, 1}, {0x25, 0x0B, 1, 1}}, 1},
      {"ATT as HA GAIN without a patched port", [&](CSystemData&, RemoteAssign& a) { a.att = 1; }, 1, 1u << 17, {}},
      {"ATT driving neither", [&](CSystemData&, RemoteAssign& a) { a.att = 2; }, 1, 1u << 17, {}},
      {"send pan of a paired mix",
       [&](CSystemData&, RemoteAssign&) {
         scene[OutputPairByteAddress(SC_MIX_PAIR_ON, 0)] |= 1;
         scene[InputMixSendLevelAddress(0, 0)] = 0x80 | (-20 & 0x7F);
       },
       3, 1u << 12, {{0x24, 0x00, 0, -20}}},
      {"send pan of an unpaired mix", nullptr, 3, 1u << 12, {}},
      {"OUT EQ LOW: the remote LOW band is the bottom band's HPF",
       [&](CSystemData&, RemoteAssign&) { scene[OutputEqParamAddress(0, 5, EQ_BAND_FLAGS)] = 4; }, kChannelPlain, 1u << 4,
       {{0x3C, 0x01, 0, 44}}},
      {"OUT EQ HIGH: the remote HIGH band is the top band's low-pass",
       [&](CSystemData&, RemoteAssign& a) {
         a.outEq = 1;
         scene[OutputEqParamAddress(0, 0, EQ_BAND_FLAGS)] = 3;
       },
       kChannelPlain, 1u << 13, {{0x3C, 0x0B, 0, 43}}},
      {"OUT EQ LOW: the remote HIGH band is local band 2",
       [&](CSystemData&, RemoteAssign&) {
         scene[OutputEqParamAddress(0, 0, EQ_BAND_FLAGS)] = 3;
         scene[OutputEqParamAddress(0, 2, 0)] = 9;
       },
       kChannelPlain, 1u << 13, {{0x3C, 0x0B, 0, 9}}},
  };
  for (const RemoteValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    const auto image = std::make_unique<std::array<uint8_t, sizeof scene>>();
    std::memcpy(image->data(), scene, sizeof scene);
    assign = ReadRemoteAssign(*store);
    if (c.set) c.set(*store, assign);
    if (c.word == kChannelPlain) {
      dirty.MarkMix(assign, 0, c.bits, true);
    } else {
      dirty.MarkChannel(assign, c.local, RemoteChannelWordMask(c.word, c.bits), true);
    }
    EXPECT_EQ(Changes(Next()), c.sent);
    EXPECT_TRUE(Next().empty()) << "every bit taken";
    std::memcpy(scene, image->data(), sizeof scene);
  }
}

TEST_F(RemoteBuildersTest, AttAsHeadAmpGainSendsThePatchedPortsGain) {
  assign.att = 1;
  const int port = EFFECT_RETURN_FIRST;   // a port with its gain in the images
  store->m_abyPatch[PATCH_INPUT_SOURCES] = static_cast<uint8_t>(port >> 8);
  store->m_abyPatch[PATCH_INPUT_SOURCES + 1] = static_cast<uint8_t>(port);
  const int gain = GetPortGain(port);
  ASSERT_NE(gain, PORT_NO_GAIN);
  dirty.MarkChannel(assign, 0, RemoteChannelWordMask(1, 1u << 17), true);
  EXPECT_EQ(Changes(Next()), (std::vector<RemoteSent>{{0x1D, 0x00, 0, (gain - 70) * 10}}));
}

TEST_F(RemoteBuildersTest, AChannelCueAfterAnOutputCueTogglesTheLastCueSettingFirst) {
  uint8_t* setup = store->m_abyEngineSetup[0];
  store->m_abyConsoleSetup[0][CS_CUE_MODE] = 1 << 1;   // the last-cue setting on
  // MIX 1's cue comes on: the mix goes out as channel byte 8 and the output cue is the source.
  setup[ES_CUE_FIRST + 14] = 1;
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST + 14, &setup[ES_CUE_FIRST + 14], 1);
  EXPECT_EQ(Changes(Next()), (std::vector<RemoteSent>{{0x2F, 0x00, 8, 1}}));
  EXPECT_EQ(builders.CueSource(), 2);
  EXPECT_TRUE(direct.empty());
  // CH 1's cue follows: the remote's last-cue setting goes to the other state and back first.
  setup[ES_CUE_FIRST] = 1;
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST, &setup[ES_CUE_FIRST], 1);
  EXPECT_EQ(Changes(Next()), (std::vector<RemoteSent>{{0x2E, 0x00, 0, 1}}));
  EXPECT_EQ(direct, (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x3E, kModel2Device, 0x03, 0x2D, 0x01, 0, 0, 0, 0, 1, 0xF7},
                                        {0xF0, 0x43, 0x10, 0x3E, kModel2Device, 0x03, 0x2D, 0x01, 0, 0, 0, 0, 0, 0xF7}}));
  EXPECT_EQ(builders.CueSource(), 1);
  // CH 2's cue after a channel cue: nothing ahead of it.
  direct.clear();
  setup[ES_CUE_FIRST] = 3;
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST, &setup[ES_CUE_FIRST], 1);
  EXPECT_EQ(Changes(Next()), (std::vector<RemoteSent>{{0x2E, 0x00, 1, 1}}));
  EXPECT_TRUE(direct.empty());
}

}  // namespace
}  // namespace remotetest
