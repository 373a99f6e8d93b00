#include "remote/remote_change_marking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "remote/remote_dirty_set.h"
#include "tests/support/temp_program_folder.h"

namespace remotetest {
namespace {

constexpr int kMarkPairBits = 2832;
constexpr int kMarkPan = 4164;
constexpr int kMarkBitWrite = 0x40;
constexpr uint32_t kAllWord0 = 0x0FFFFFFF;

// The marks of local changes over a store mirroring model 2, remote pair p on local pair p.
class RemoteChangeMarkingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = std::make_unique<CSystemData>();
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
    assign = ReadRemoteAssign(*store);
  }
  void Write(int area, int address, uint8_t value, int origin = 0) {
    marker.OnRemoteLocalChange(*store, 0, area, address, &value, 1, origin);
  }
  void WriteBit(int area, int address, int bit, int origin = 0) {
    const uint8_t code = static_cast<uint8_t>(bit);
    marker.OnRemoteLocalChange(*store, kMarkBitWrite, area, address, &code, 1, origin);
  }
  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
  RemoteAssign assign;
  RemoteDirtySet dirty;
  RemoteChangeMarker marker{dirty};
};

TEST_F(RemoteChangeMarkingTest, ALocalChangeMarksTheRemoteParameterThatMirrorsIt) {
  Write(AREA_SCENE, SC_INPUT_FADER, 99);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u);
  Write(AREA_SCENE + AREA_SECOND_OFFSET, SC_INPUT_FADER, 99);   // the engine not selected
  EXPECT_EQ(dirty.TakeChannel(0, 0), 0u);
}

TEST_F(RemoteChangeMarkingTest, TheOddMemberOfALinkedPairMarksOnlyWhatIsItsOwn) {
  store->m_abyScene[kMarkPairBits] |= 0x01;   // CH 1-2 linked
  Write(AREA_SCENE, SC_INPUT_FADER + 1, 99);
  EXPECT_EQ(dirty.TakeChannel(1, 0), 0u);
  WriteBit(AREA_SCENE, kMarkPairBits, 0);   // the pair's bit, whichever member changed it
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u << 3);
  Write(AREA_SCENE, kMarkPan + 1, 70);
  EXPECT_EQ(dirty.TakeChannel(1, 1), 1u << 15);
}

TEST_F(RemoteChangeMarkingTest, ConsoleSetupCueModeMarksOnlyABitWriteOfBitOne) {
  Write(AREA_CONSOLE_SETUP, CS_CUE_MODE, 0x02);
  EXPECT_EQ(dirty.PeekGlobal(), 0u);
  WriteBit(AREA_CONSOLE_SETUP, CS_CUE_MODE, 1);
  EXPECT_EQ(dirty.PeekGlobal(), 1u << 4);
}

TEST_F(RemoteChangeMarkingTest, ARemoteConsolesOwnChangeIsNotEchoed) {
  const int origin = 1;   // remote channel 0
  Write(AREA_SCENE, SC_INPUT_FADER, 99, origin);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 0u);
  Write(AREA_SCENE, 9792, 99, origin);   // MIX 1 fader
  Write(AREA_CONSOLE_SETUP, CS_SELECTED_INPUT, 3, origin);
  Write(AREA_SCENE, 9992, 99, origin);   // DCA slot 0
  EXPECT_EQ(dirty.TakeMix(0), 0u);
  EXPECT_EQ(dirty.PeekGlobal(), 0u);
  EXPECT_EQ(dirty.TakeDca(0), 0u);
  // The pan of CH 2 changed along with CH 1's under a link: the partner's pan is sent.
  Write(AREA_SCENE, kMarkPan + 1, 70, origin);
  EXPECT_EQ(dirty.TakeChannel(1, 1), 1u << 15);
  Write(AREA_SCENE, kMarkPan, 70, origin);
  EXPECT_EQ(dirty.TakeChannel(0, 1), 0u);
}

TEST_F(RemoteChangeMarkingTest, TheOwnPanIsToldFromThePartnersUnderAnyAssignment) {
  store->m_nRemoteChAssign[0] = 3;   // remote pair 0 on local CH 5/6
  store->m_nRemoteChAssign[2] = 0;
  Write(AREA_SCENE, kMarkPan + 4, 70, 1);   // CH 5's pan, sent by remote channel 0
  EXPECT_EQ(dirty.TakeChannel(0, 1), 0u);
  Write(AREA_SCENE, kMarkPan + 5, 70, 1);   // CH 6's, changed with it
  EXPECT_EQ(dirty.TakeChannel(1, 1), 1u << 15);
}

TEST_F(RemoteChangeMarkingTest, APairingEventOfAMixMarksBothMixesAndTheAssignedSends) {
  marker.OnRemotePairEvent(*store, 1, 1);   // MIX 1/2
  EXPECT_EQ(dirty.TakeMix(0), kAllWord0);
  EXPECT_EQ(dirty.TakeMix(1), kAllWord0);
  EXPECT_EQ(dirty.TakeChannel(95, 3), (1u << 0) | (1u << 1) | (1u << 12));
  EXPECT_EQ(dirty.TakeChannel(0, 2), (1u << 0) | (1u << 1) | (1u << 12) | (1u << 13));
}

TEST_F(RemoteChangeMarkingTest, ACueWriteMarksTheChangedBitsAndKeepsTheRest) {
  const uint8_t on = 0x01;
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST, &on, 1);        // CH 1
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u << 2);
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST + 1, &on, 1);    // CH 9
  EXPECT_EQ(dirty.TakeChannel(8, 0), 1u << 2);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 0u) << "CH 1's cue stays as it was";
  uint8_t whole[29] = {};
  marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST, whole, 29);
  EXPECT_EQ(dirty.TakeChannel(0, 0), 1u << 2);
  EXPECT_EQ(dirty.TakeChannel(8, 0), 1u << 2);
}

// The console's data thread and the setup dialog write cue bytes at once; two local pairs whose
// remote channels share one byte of the cue map each keep what they last wrote.
TEST_F(RemoteChangeMarkingTest, CuesMarkedFromTwoThreadsAtOnceLoseNone) {
  std::fill(std::begin(store->m_nRemoteChAssign), std::end(store->m_nRemoteChAssign), 0);
  store->m_nRemoteChAssign[0] = 1;   // remote CH 1/2 on local CH 1/2 (cue byte 0)
  store->m_nRemoteChAssign[1] = 5;   // remote CH 3/4 on local CH 9/10 (cue byte 1)
  constexpr int kWrites = 20000;
  std::atomic<int> lost{0};
  auto writer = [&](int cueByte, int firstRemote) {
    for (int i = 0; i < kWrites; ++i) {
      const uint8_t value = i % 2 ? 0x03 : 0x00;
      marker.OnRemoteCueChange(*store, 0, AREA_ENGINE_SETUP, ES_CUE_FIRST + cueByte, &value, 1);
      for (int r = firstRemote; r < firstRemote + 2; ++r)
        if (marker.CueOn(REMOTE_MARK_INPUT, r) != (value != 0)) ++lost;
    }
  };
  std::thread other(writer, 1, 2);
  writer(0, 0);
  other.join();
  EXPECT_EQ(lost.load(), 0);
  for (int r = 0; r < 4; ++r) EXPECT_TRUE(marker.CueOn(REMOTE_MARK_INPUT, r)) << r;
}

// The EQ, dynamics and gain rows mark by the IN EQ, OUT EQ and ATT options. A case expects
// `bits` in word `word` of remote channel `target`, or with word -1 in the word of MIX `target`;
// bits 0: nothing anywhere.
TEST_F(RemoteChangeMarkingTest, EqDynamicsAndGainRowsMarkByTheOptions) {
  // CH 1 from internal port 320, CH 2 from unit 0's port 5, CH 3 from effect return port 334.
  const uint8_t patch[] = {0x01, 0x40, 0x00, 0x05, 0x01, 0x4E};
  std::fill(store->m_abyPatch + 148, store->m_abyPatch + 148 + 2 * 112, 0xFF);   // the rest unpatched
  std::copy(std::begin(patch), std::end(patch), store->m_abyPatch + 148);
  const struct {
    int inEq, outEq, att;
    int area, address;
    int target, word;
    uint32_t bits;
  } cases[] = {
      {0, 0, 0, AREA_SCENE, InputEqParamAddress(0, 3, 2), 0, 0, 1u << 6},   // LOW gain
      {1, 0, 0, AREA_SCENE, InputEqParamAddress(0, 3, 2), 0, 0, 0},         // LOW is the HPF
      {1, 0, 0, AREA_SCENE, NormalInputByteAddress(SC_INPUT_HPF_FREQ, 0), 0, 0, 1u << 5},
      {0, 0, 0, AREA_SCENE, NormalInputByteAddress(SC_INPUT_HPF_FREQ, 0), 0, 0, 0},
      {0, 0, 0, AREA_SCENE, InputEqParamAddress(0, 0, 3), 0, 0, 1u << 13},  // HIGH type
      {0, 0, 0, AREA_SCENE, InputGateParamAddress(0, 4), 0, 1, 1u << 6},
      {0, 0, 0, AREA_SCENE, InputCompParamAddress(0, 3), 0, 0, 1u << 23},
      {0, 0, 0, AREA_SCENE, NormalInputByteAddress(SC_INPUT_ATT, 0), 0, 1, 1u << 17},
      {0, 0, 1, AREA_SCENE, NormalInputByteAddress(SC_INPUT_ATT, 0), 0, 1, 0},
      {0, 0, 0, AREA_SCENE, OutputEqParamAddress(0, 5, 1), 0, -1, 1u << 5},   // MIX 1 LOW frequency
      {0, 1, 0, AREA_SCENE, OutputEqParamAddress(0, 5, 1), 0, -1, 0},
      {0, 1, 0, AREA_SCENE, OutputEqParamAddress(0, 0, 2), 0, -1, 1u << 15},  // HIGH gain
      {0, 0, 0, AREA_SCENE, OutputCompParamAddress(0, 0), 0, -1, 1u << 19},
      {0, 0, 1, AREA_PATCH, 148, 0, 1, 1u << 17},                 // CH 1's patch
      {0, 0, 0, AREA_PATCH, 148, 0, 1, 0},
      {0, 0, 1, AREA_CONSOLE_SETUP, 44, 0, 1, 1u << 17},          // port 320's gain
      {0, 0, 1, AREA_UNIT, 148 + 3, 1, 1, 1u << 17},              // a gain of unit 0
      {0, 0, 1, AREA_SCENE, SC_EFFECT_RETURN_GAINS + 2, 2, 1, 1u << 17},
  };
  for (const auto& c : cases) {
    store->m_nRemoteInEqAssign = c.inEq;
    store->m_nRemoteOutEqAssign = c.outEq;
    store->m_nRemoteAttAssign = c.att;
    assign = ReadRemoteAssign(*store);
    Write(c.area, c.address, 1);
    const uint32_t got = c.word < 0 ? dirty.TakeMix(c.target) : dirty.TakeChannel(c.target, c.word);
    EXPECT_EQ(got, c.bits) << "area " << c.area << " address " << c.address;
    bool others = false;
    for (int r = 0; r < REMOTE_MAX_CHANNELS; ++r) others = others || dirty.ChannelDirty(r);
    for (int m = 0; m < REMOTE_MAX_MIXES; ++m) others = others || dirty.TakeMix(m) != 0;
    EXPECT_FALSE(others) << "area " << c.area << " address " << c.address;
    for (int r = 0; r < REMOTE_MAX_CHANNELS; ++r) {
      for (int w = 0; w < REMOTE_CHANNEL_WORDS; ++w) dirty.TakeChannel(r, w);
    }
  }
}

}  // namespace
}  // namespace remotetest
