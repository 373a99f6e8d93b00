#include "remote/remote_tx_builders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/records/library_layout.h"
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
    const RemoteTxContext context{*store, assign, kModel2Device};
    uint8_t out[REMOTE_TX_BUFFER_SIZE + 1] = {};
    const int length = builders.BuildNext(context, out);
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
  RemoteTransmitBuilders builders{dirty};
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
    // Strip: pair, ON, fader, EQ ON, COMP ON, 4 short-name and 16 long-name characters; gate ON,
    // pan, TO ST, ATT, HPF ON; send ON and PRE/POST of 12 auxes; 12 send levels.
    ASSERT_EQ(m.size(), 5u + 4 + 16 + 5 + 24 + 12);
    EXPECT_EQ(m[25][6], 0x1E) << "word 1 after word 0";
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

}  // namespace
}  // namespace remotetest
