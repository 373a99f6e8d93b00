#include "remote/remote_receive_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/io/patch_lock.h"
#include "data/maps/scene_map.h"
#include "data/store/data_file_hooks.h"
#include "data/maps/name_layout.h"
#include "data/records/library_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "remote/remote_assign.h"
#include "remote/remote_models.h"
#include "remote/remote_receive_rules.h"
#include "files/backups/system_data_files.h"
#include "remote/remote_link.h"
#include "tests/data/sync_fixture.h"
#include "tests/remote/remote_link_fixture.h"
#include "tests/sim/program_simulation_fixture.h"
#include "tests/support/composition_fixture.h"

namespace remotetest {
namespace {

constexpr uint8_t kModel2Device = 0x06;
constexpr int kPairBits = 2832;
constexpr int kToStereo = 2841;

// Remote changes applied to the store with the simulation answering, model 2 mirrored with
// remote pair p on local pair p.
class RemoteReceiveMapTest : public simtest::ProgramSimulationTest {
 protected:
  void SetUp() override {
    ProgramSimulationTest::SetUp();
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
    InstallRemoteReceiveMap();
  }
  // One parameter change of the normal table (or `device`, `command`) for remote `channel`,
  // with the simulation's answers taken in unless `settle` is false.
  int Receive(uint8_t element, uint8_t parameter, int channel, int32_t value, uint8_t device = 0x7F,
              uint8_t command = 0x01, bool settle = true) {
    const Bytes m = RemoteChangeMessage(element, parameter, channel, value, device, command);
    RemoteParamRecord record;
    const int row = ParseRemoteMessage(m.data(), m.size(), kModel2Device, &record, nullptr);
    if (settle) Settle();
    return row;
  }
  int ReceiveModel(uint8_t command, uint8_t element, uint8_t parameter, int channel, int32_t value) {
    return Receive(element, parameter, channel, value, kModel2Device, command);
  }
  // A scene message (SP01 or SP02) with its 16 data bytes.
  void ReceiveScene(uint8_t command, uint8_t element, const char* data) {
    uint8_t m[14 + 16] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, command, element, 0x00, 0x05};
    std::memcpy(m + 9, data, 16);
    m[25] = 0xF7;
    RemoteParamRecord record;
    ParseRemoteMessage(m, sizeof m, kModel2Device, &record, nullptr);
    Settle();
  }
  // The remote's recall of the current scene (SP01 00), left unanswered.
  int ReceiveRecall() {
    uint8_t m[14] = {0xF0, 0x43, 0x10, 0x3E, 0x7F, 0x10, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0xF7};
    RemoteParamRecord record;
    return ParseRemoteMessage(m, sizeof m, kModel2Device, &record, nullptr);
  }
};

TEST_F(RemoteReceiveMapTest, AFaderChangeGoesThroughTheSetterAndTheEchoIntoTheImage) {
  Install();
  ASSERT_GE(Receive(0x1C, 0x00, 0, 823), 0);
  EXPECT_EQ(Scene()[SC_INPUT_FADER], 99);
  Receive(0x1C, 0x00, 0, 5000);   // clamped to the top of the scale
  EXPECT_EQ(Scene()[SC_INPUT_FADER], 127);
  Receive(0x1C, 0x00, 96, 823);   // beyond model 2's channels
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 96], 0);
}

TEST_F(RemoteReceiveMapTest, TheOddMemberOfALinkedPairFollowsOnlyItsOwnRows) {
  Scene()[kPairBits] |= 0x01;   // CH 1-2 linked
  Install();
  Receive(0x1C, 0x00, 1, 823);   // fader of CH 2
  EXPECT_EQ(Scene()[SC_INPUT_FADER + 1], 0);
  Receive(0x1A, 0x00, 1, 1);     // ON of CH 2
  EXPECT_EQ(Scene()[SC_INPUT_ON] & 0x02, 0);
  Receive(0x22, 0x00, 1, 1);     // TO ST follows either member
  EXPECT_NE(Scene()[kToStereo] & 0x02, 0);
  // Of the sends to an aux only the switch follows either member.
  Receive(0x23, 0x00, 1, 1);
  EXPECT_EQ(GetInputMixSendOn(1, 0), 1);
  Receive(0x23, 0x01, 1, 1);
  EXPECT_EQ(GetInputMixSendPrePost(1, 0), 0) << "PRE/POST of the odd member";
  EXPECT_EQ(GetInputMixSendPrePost(0, 0), 0);
  Receive(0x23, 0x02, 1, 823);
  EXPECT_EQ(GetInputMixSendLevel(1, 0), 0) << "send level of the odd member";
  EXPECT_EQ(GetInputMixSendLevel(0, 0), 0);
}

TEST_F(RemoteReceiveMapTest, ALockedOnSwitchIsRefusedWithTheLockMessage) {
  Install();
  const int lock = LOCK_ON | (1 << 5);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD] = static_cast<uint8_t>(lock >> 8);
  store->m_abyCommonSetup[PARAMETER_LOCK_WORD + 1] = static_cast<uint8_t>(lock);
  Receive(0x1A, 0x00, 0, 1);
  EXPECT_EQ(Scene()[SC_INPUT_ON] & 0x01, 0);
  EXPECT_FALSE(view->MessagesOf(WMU_VIEW_REQUEST).empty());
}

TEST_F(RemoteReceiveMapTest, CurrentSceneNumbersComeFromTheRemoteWindow) {
  Install();
  store->m_nRemoteSceneAssign = 3;
  const struct {
    int32_t value;
    int scene;
  } cases[] = {{1, 0}, {2, 151}, {100, 249}, {101, 249}, {0, 249}, {-4, 249}};
  for (const auto& c : cases) {
    Receive(0x0A, 0x00, 0, c.value, kModel2Device, 0x04);
    EXPECT_EQ(store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0), c.scene) << c.value;
  }
}

TEST_F(RemoteReceiveMapTest, NameCharactersLandInTheShortOrLongName) {
  Install();
  const uint8_t* names = store->m_abyName;
  Receive(0x04, 5, 0, 'K', kModel2Device, 0x02);
  EXPECT_EQ(names[InputNameOffset(0, 1) + 1], 'K');
  Receive(0x04, 2, 0, 'Q', kModel2Device, 0x02);
  EXPECT_EQ(names[InputNameOffset(0, 0) + 2], 'Q');
  const std::vector<uint8_t> before(names, names + NAME_RECORD_SIZE);
  Receive(0x04, 12, 0, 'Z', kModel2Device, 0x02);
  EXPECT_EQ(std::vector<uint8_t>(names, names + NAME_RECORD_SIZE), before);
}

TEST_F(RemoteReceiveMapTest, ARecallOfflineIsABitWriteOfTheRecallEvent) {
  Install();
  ASSERT_GE(ReceiveRecall(), 0);
  const auto sent = Sent(AREA_EVENT, 0);
  ASSERT_EQ(sent.size(), 1u);
}

// Online, before a real console, the view carries out the remote's recall; a view that
// answers the dialog level stands in for it.
class RemoteOnlineRecallTest : public RemoteReceiveMapTest {
 protected:
  void SetUp() override {
    RemoteReceiveMapTest::SetUp();
    auto fake = std::make_unique<synctest::FakeConsoleView>();
    levels = fake.get();
    view = std::move(fake);
    Install();
    store->m_bOffline = 0;
  }
  synctest::FakeConsoleView* levels = nullptr;
};

// A recall is refused, as a console scene key is, while a scene operation runs (a store chain
// keeps the scene busy) or a dialog above the scene store holds the screen (a whole-show file
// operation is level 7).
TEST_F(RemoteOnlineRecallTest, ARecallMeetsTheSceneKeysRefusal) {
  const struct {
    int busy, level;
    bool refused;
  } cases[] = {{0, 0, false}, {0, 3, false}, {1, 0, true}, {0, 4, true}, {0, 7, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "busy " << c.busy << " level " << c.level);
    view->Clear();
    levels->pane.clear();
    store->m_bSceneBusy = c.busy;
    levels->dialogLevel = c.level;
    ASSERT_GE(ReceiveRecall(), 0);
    pump.ProcessPending();   // a posted recall would show too
    const auto recalls = view->MessagesOf(WMU_SCENE_RECALL);
    EXPECT_TRUE(Sent(AREA_EVENT, 0).empty());
    if (c.refused) {
      EXPECT_TRUE(recalls.empty());
      EXPECT_EQ(levels->pane, (std::vector<std::pair<int, std::string>>{{33, ""}})) << "CANNOT RECALL!";
      continue;
    }
    EXPECT_TRUE(levels->pane.empty());
    ASSERT_EQ(recalls.size(), 1u);
    EXPECT_EQ(recalls[0].wParam, 2u);
    EXPECT_TRUE(recalls[0].sent) << "the view has acted before the next remote message";
  }
}

TEST_F(RemoteReceiveMapTest, EveryNormalRowIsFoundForItsOwnElementAndParameter) {
  size_t index = 0;
  for (const auto rows : {RemoteChannelRxRows(), RemoteBusRxRows(), RemoteGlobalRxRows()}) {
    for (const RemoteRxEntry& row : rows) {
      // Remote channel 127 is beyond every model: the row is found and changes nothing.
      EXPECT_EQ(Receive(row.element, row.parameter, 127, 0), int(index))
          << std::hex << int(row.element) << "." << int(row.parameter);
      ++index;
    }
  }
  EXPECT_EQ(index, 165u);
}

// Each case on its own remote channel c (local channel c); bytes start at 0.
TEST_F(RemoteReceiveMapTest, EqAndDynamicsRowsSetTheirRecordBytes) {
  Install();
  const struct {
    int inEq;
    uint8_t element, parameter;
    int32_t value;
    int (*address)(int ch);
    int expected;
  } cases[] = {
      {0, 0x20, 0x01, 30, [](int ch) { return InputEqParamAddress(ch, 3, 0); }, 30},
      {0, 0x20, 0x01, 41, [](int ch) { return InputEqParamAddress(ch, 3, 3); }, 2},      // LOW shelf
      {0, 0x20, 0x01, 44, [](int ch) { return InputEqParamAddress(ch, 3, 3); }, 0},      // refused
      {0, 0x20, 0x0B, 43, [](int ch) { return InputEqParamAddress(ch, 0, 3); }, 3},      // HIGH as filter
      {0, 0x20, 0x0B, 41, [](int ch) { return InputEqParamAddress(ch, 0, 3); }, 0},
      {0, 0x20, 0x03, -60, [](int ch) { return InputEqParamAddress(ch, 3, 2); }, 0xF4},  // gain / 5
      {0, 0x20, 0x06, 70, [](int ch) { return InputEqParamAddress(ch, 2, 1); }, 70},
      {0, 0x20, 0x0D, 25, [](int ch) { return InputEqParamAddress(ch, 0, 2); }, 5},
      {1, 0x20, 0x03, -60, [](int ch) { return InputEqParamAddress(ch, 3, 2); }, 0},     // the HPF has no gain
      {1, 0x20, 0x02, 40, [](int ch) { return NormalInputByteAddress(SC_INPUT_HPF_FREQ, ch); }, 40},
      {1, 0x20, 0x02, 80, [](int ch) { return NormalInputByteAddress(SC_INPUT_HPF_FREQ, ch); }, 0},
      {1, 0x20, 0x02, 80, [](int ch) { return InputEqParamAddress(ch, 3, 1); }, 0},
      {0, 0x1E, 0x05, 1, [](int ch) { return InputGateParamAddress(ch, 0); }, 0x10},     // DUCKING
      {0, 0x1E, 0x07, 50, [](int ch) { return InputGateParamAddress(ch, 3); }, 50},      // RANGE
      {0, 0x1E, 0x0A, -345, [](int ch) { return InputGateParamAddress(ch, 4); }, 0xDE},  // threshold / 10
      {0, 0x1F, 0x08, 2, [](int ch) { return InputCompParamAddress(ch, 2); }, 2},        // KNEE
      {0, 0x1F, 0x09, 200, [](int ch) { return InputCompParamAddress(ch, 4); }, 20},
      {0, 0x1F, 0x03, 5, [](int ch) { return InputCompParamAddress(ch, 0); }, 0},        // no such type
      {0, 0x1F, 0x03, 3, [](int ch) { return InputCompParamAddress(ch, 0); }, 0x30},
  };
  int ch = 0;
  for (const auto& c : cases) {
    store->m_nRemoteInEqAssign = c.inEq;
    Receive(c.element, c.parameter, ch, c.value);
    EXPECT_EQ(Scene()[c.address(ch)], c.expected) << "case " << ch;
    ++ch;
  }
}

// The stereo bus takes a type it does not know as 0x20; a negative type is nothing at all.
TEST_F(RemoteReceiveMapTest, TheStereoCompressorTypeFallsBackOnlyAboveTheKnownTypes) {
  Install();
  const int typeByte = OutputCompParamAddress(72, 0);
  Receive(0x51, 0x03, 0, 1);
  ASSERT_EQ(Scene()[typeByte], 0x10);
  Receive(0x51, 0x03, 0, -1);
  EXPECT_EQ(Scene()[typeByte], 0x10) << "a type of -1 must leave the byte alone";
  Receive(0x51, 0x03, 0, 4);
  EXPECT_EQ(Scene()[typeByte], 0x20);
}

TEST_F(RemoteReceiveMapTest, ACompressorGainFollowingATypeChangeUsesTheNewType) {
  Install();
  Receive(0x1F, 0x03, 0, 2, 0x7F, 0x01, false);   // type 2, before its echo
  Receive(0x1F, 0x07, 0, 50);
  EXPECT_EQ(Scene()[InputCompParamAddress(0, 3)], uint8_t(50 / 5 - 36));
}

TEST_F(RemoteReceiveMapTest, HeadAmpGainTakesThePatchedPortWithinItsCardsRange) {
  store->m_abyPatch[148] = 0x01;   // CH 1 from internal port 320, whose gain is Console Setup 44
  store->m_abyPatch[149] = 0x40;
  store->m_abyPatch[150] = 0xFF;   // CH 2 unpatched
  store->m_abyPatch[151] = 0xFF;
  Install();
  store->m_nRemoteAttAssign = 1;
  Receive(0x1D, 0x00, 0, -500);
  EXPECT_EQ(store->m_abyConsoleSetup[0][44], 20 - 10);
  Receive(0x1D, 0x00, 0, 0);   // above -400: outside the range of a port without a preset card
  EXPECT_EQ(store->m_abyConsoleSetup[0][44], 20 - 10);
  Receive(0x1D, 0x00, 1, -500);
  store->m_nRemoteAttAssign = 0;
  Receive(0x1D, 0x00, 0, -200);
  EXPECT_EQ(int8_t(Scene()[NormalInputByteAddress(SC_INPUT_ATT, 0)]), -20);
}

TEST_F(RemoteReceiveMapTest, PansKeepThePairsPanModeAndTheSendPanItsByte) {
  Scene()[QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, 0)] = 1;   // CH 1/2 in pan mode 1
  Scene()[QuickInputByteAddress(SC_INPUT_PAN, 1)] = uint8_t(-63);   // CH 2 at the left end
  Scene()[SC_MIX_PAIR_ON] = 0x01;        // MIX 1/2 paired
  Install();
  Receive(0x1B, 0x00, 0, -10);   // would push the partner past its end
  EXPECT_EQ(Scene()[QuickInputByteAddress(SC_INPUT_PAN, 0)], 0);
  Receive(0x1B, 0x00, 0, 10);
  EXPECT_EQ(Scene()[QuickInputByteAddress(SC_INPUT_PAN, 0)], 10);
  Receive(0x24, 0x00, 0, -10);   // send pan to aux pair 0: the even mix's byte in the pan form
  EXPECT_EQ(Scene()[InputMixSendLevelAddress(0, 0)], 0xF6);
  Receive(0x23, 0x02, 0, 823);   // send level to aux 0 of the paired mix: the odd byte
  EXPECT_EQ(Scene()[InputMixSendLevelAddress(0, 1)], 99);
  EXPECT_EQ(Scene()[InputMixSendLevelAddress(0, 0)], 0xF6);
  Receive(0x23, 0x05, 0, 823);   // aux 1, the odd member: nothing
  EXPECT_EQ(Scene()[InputMixSendLevelAddress(0, 1)], 99);
  Receive(0x24, 0x01, 0, -10);   // MIX 3/4 unpaired: no send pan
  EXPECT_EQ(Scene()[InputMixSendLevelAddress(0, 2)], 0);
}

// The console (here the simulation) answers a pair request by pairing.
TEST_F(RemoteReceiveMapTest, PairRequestsPairTheLocalPair) {
  Install();
  Receive(0x18, 0x00, 3, 1);   // CH 4: the request is made for its pair's even member
  EXPECT_NE(Scene()[SC_INPUT_PAIR_ON] & 0x02, 0);
  Receive(0x34, 0x00, 3, 1);   // MIX 4
  EXPECT_NE(Scene()[SC_MIX_PAIR_ON] & 0x02, 0);
}

TEST_F(RemoteReceiveMapTest, GlobalAndDcaRowsWithinTheSlots) {
  Install();
  Receive(0x14, 0x00, 0, 2);
  EXPECT_EQ(Scene()[SC_SURROUND_MODE], 3);
  Receive(0x5E, 0x00, 3, 823);   // slot 11
  EXPECT_EQ(Scene()[SC_DCA_FADER + 11], 99);
  const std::vector<uint8_t> before(Scene() + SC_DCA_FADER, Scene() + SC_DCA_FADER + 16);
  Receive(0x5E, 0x00, 4, 823);   // beyond slot 11
  Receive(0x5D, 0x00, 9, 1);     // beyond slot 7
  EXPECT_EQ(std::vector<uint8_t>(Scene() + SC_DCA_FADER, Scene() + SC_DCA_FADER + 16), before);
  Receive(0x5C, 0x02, 2, 1);
  EXPECT_EQ(Scene()[10004], 0x04);
  Receive(0x5F, 0x00, 1, 1);     // slot 9 of the second group bitset
  EXPECT_EQ(Scene()[10007], 0x02);
}

TEST_F(RemoteReceiveMapTest, ModelRowsCueSelectAndCueMode) {
  Install();
  store->m_nRemoteChAssign[1] = 0;   // remote channels 2-3 unassigned
  ReceiveModel(0x03, 0x2E, 0x00, 0, 1);
  EXPECT_EQ(GetInputCue(0), 1);
  ReceiveModel(0x03, 0x2E, 0x00, 2, 1);
  EXPECT_EQ(GetInputCue(2), 0);
  ReceiveModel(0x03, 0x2D, 0x01, 0, 0);
  EXPECT_EQ(store->GetConsoleSetupBit(CS_CUE_MODE, 1, 0), 1);
  ReceiveModel(0x04, 0x09, 0x18, 0, RemoteModelFirst(2, RemoteBusKind::Mixes) + 3);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0), 3);
  ReceiveModel(0x04, 0x09, 0x18, 0, 5);
  EXPECT_EQ(store->GetConsoleSetupByte(CS_SELECTED_INPUT, 0), 5);
  ReceiveModel(0x04, 0x09, 0x18, 0, 2);   // remote channel 2 has no local channel
  EXPECT_EQ(store->GetConsoleSetupByte(CS_SELECTED_INPUT, 0), 5);
}

// What the remote's scene messages ask of the data files.
struct RecordingSceneOps : DataFileHooks {
  void StoreRemoteScene(CSystemData&, const char* title) override { calls.push_back("store " + std::string(title, 16)); }
  void RetitleRemoteScene(CSystemData&, const char* title) override { calls.push_back("title " + std::string(title, 16)); }
  void ClearRemoteScene(CSystemData&) override { calls.push_back("clear"); }
  void ProtectRemoteScene(CSystemData&, int on) override { calls.push_back("protect " + std::to_string(on)); }
  std::vector<std::string> calls;
};

TEST_F(RemoteReceiveMapTest, SceneMessagesStoreRetitleClearAndProtect) {
  Install();
  RecordingSceneOps ops;
  DataFileSlot::Set(&ops);
  const char none[16] = {};
  const char title[17] = "Act Two Opening!";
  ReceiveScene(0x10, 0x40, title);   // a title alone only retitles
  ReceiveScene(0x10, 0x20, none);
  ReceiveScene(0x10, 0x40, title);
  ReceiveScene(0x10, 0x40, title);   // the store was forgotten after its title
  ReceiveScene(0x10, 0x60, none);
  const char protectOn[16] = {0, 1};
  ReceiveScene(0x14, 0x00, protectOn);
  DataFileSlot::Set(nullptr);
  EXPECT_EQ(ops.calls, (std::vector<std::string>{"title Act Two Opening!", "store Act Two Opening!",
                                                 "title Act Two Opening!", "clear", "protect 1"}));
}

// Refusals over the program's composition, whose link (no ports configured) keeps its dirty
// set for the test to read: what a refused change marks to be sent back.
class RemoteRefusalTest : public ProgramCompositionTest {
 protected:
  void SetUp() override {
    ProgramCompositionTest::SetUp();
    link = CurrentRemoteLink();
    ASSERT_NE(link, nullptr);
    store->m_nRemoteMachine = 2;
    for (int p = 0; p < REMOTE_PAIRS; ++p) store->m_nRemoteChAssign[p] = p + 1;
  }
  void Receive(uint8_t command, uint8_t element, uint8_t parameter, int channel, int32_t value) {
    const Bytes m = RemoteChangeMessage(element, parameter, channel, value,
                                        command == REMOTE_CMD_PARAM ? REMOTE_COMMON_DEVICE : kModel2Device, command);
    RemoteParamRecord record;
    ParseRemoteMessage(m.data(), m.size(), kModel2Device, &record, nullptr);
  }
  RemoteLink* link = nullptr;
};

// A case expects `bits` in word `word` of remote channel 0 (word -1: the word of remote mix 0,
// -2: the global word) after the message for remote channel `channel`. No case changes
// anything locally, so no echo of the simulation marks anything meanwhile.
TEST_F(RemoteRefusalTest, RefusedChangesMarkTheRemoteParameterToBeSentBack) {
  store->m_abyScene[QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, 0)] = 1;     // CH 1/2 pan mode 1
  store->m_abyScene[QuickInputByteAddress(SC_INPUT_PAN, 1)] = uint8_t(-63);  // CH 2 at the left end
  const struct {
    int inEq, outEq;
    uint8_t command, element, parameter;
    int channel;
    int32_t value;
    int word;
    uint32_t bits;
  } cases[] = {
      {1, 0, 0x01, 0x20, 0x02, 0, 80, 0, 1u << 5},    // HPF frequency above 63
      {1, 0, 0x01, 0x20, 0x01, 0, 30, 0, 1u << 4},    // a Q for the filter
      {1, 0, 0x01, 0x20, 0x01, 0, 44, 0, 0},
      {0, 0, 0x01, 0x20, 0x01, 0, 44, 0, 1u << 4},    // no high-pass on the LOW band
      {0, 0, 0x01, 0x1B, 0x00, 0, -10, 1, 1u << 15},  // the partner would pass its end
      {0, 1, 0x01, 0x3C, 0x01, 0, 41, -1, 1u << 4},   // a LOW shelf while the bands are the upper four
      {0, 0, 0x01, 0x3C, 0x0B, 0, 43, -1, 1u << 13},
      {0, 0, 0x03, 0x23, 0x00, 0, 0, -2, 1u << 1},    // the remote asks for a value
  };
  for (const auto& c : cases) {
    store->m_nRemoteInEqAssign = c.inEq;
    store->m_nRemoteOutEqAssign = c.outEq;
    Receive(c.command, c.element, c.parameter, c.channel, c.value);
    RemoteDirtySet& d = link->Dirty();
    uint32_t got = 0;
    if (c.word == -1) got = d.TakeMix(0);
    else if (c.word == -2) got = d.PeekGlobal();
    else got = d.TakeChannel(0, c.word);
    d.ClearGlobal(REMOTE_WORD_BITS);
    EXPECT_EQ(got, c.bits) << std::hex << int(c.element) << "." << int(c.parameter) << " " << std::dec << c.value;
  }
}

TEST_F(RemoteRefusalTest, AnUnassignedRemoteChannelsCueGoesBackAsItWas) {
  store->m_nRemoteChAssign[1] = 0;   // remote channels 2-3
  Receive(0x03, 0x2E, 0x00, 2, 1);
  EXPECT_EQ(link->Dirty().TakeChannel(2, 0), 1u << 2);
}

// The remote's scene operations reach the data files of the program: offline they change the
// current scene's directory entry (scene 7 here), and a store keeps the remote's title for the
// view's store.
class RemoteSceneOperationsTest : public ProgramCompositionTest {
 protected:
  uint8_t* Entry() { return store->m_pLibMemory.get() + kSceneDirRecordSize * 7; }
};

TEST_F(RemoteSceneOperationsTest, OfflineTheCurrentScenesEntryChanges) {
  store->m_abyConsoleSetup[0][CS_SELECTED_SCENE + 1] = 7;
  Entry()[kSceneDirStatusAt] = kStatusStored;
  DataFileHooks& files = DataFileSlot::Get();
  files.ProtectRemoteScene(*store, 1);
  EXPECT_EQ(Entry()[kSceneDirStatusAt], kStatusProtected);
  files.ProtectRemoteScene(*store, 0);
  EXPECT_EQ(Entry()[kSceneDirStatusAt], kStatusStored);
  files.ClearRemoteScene(*store);
  EXPECT_EQ(Entry()[kSceneDirStatusAt], 0);
  files.ProtectRemoteScene(*store, 1);   // an empty scene is not protected
  EXPECT_EQ(Entry()[kSceneDirStatusAt], 0);
  files.RetitleRemoteScene(*store, "Retitled Remote ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(Entry()), 16), "Retitled Remote ");
  files.StoreRemoteScene(*store, "Stored By Remote");
  ASSERT_NE(CurrentDataFiles(), nullptr);
  EXPECT_EQ(std::string(CurrentDataFiles()->m_szStoreTitle, 16), "Stored By Remote");
}

}  // namespace
}  // namespace remotetest
