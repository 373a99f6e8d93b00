// The simulated console's events and rules behind the real data store: the store's senders
// hand each message to the program's simulation, and what it answers comes back through the
// loop-back and the receive path into the PC's images.
#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "data/accessors/channel_module_accessors.h"
#include "data/store/view_messages.h"
#include "sim/rules/port_gain_link.h"
#include "tests/sim/program_simulation_fixture.h"
#include "tests/support/scripted_console.h"

namespace simtest {
namespace {

using ConsoleRules = ProgramSimulationTest;

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(ConsoleRules, OfflineHandshakeEndsInInitializeComplete) {
  Install();
  const std::filesystem::path log = folder / "DATALOAD.LOG";
  store->m_LoadLog.Open(log);
  store->SendEventByte(7, 0);
  // The simulation answers at once: EVT_INIT_REQ = 0 to the PC.
  ASSERT_EQ(LoopBack::queue.size(), 1u);
  EXPECT_EQ(LinkAddress(LoopBack::queue[0].data()), 7);
  EXPECT_EQ(Data(LoopBack::queue[0]), Bytes{0});
  Settle();
  EXPECT_EQ(view->MessagesOf(WMU_FILE_PROGRESS_OPEN).size(), 1u);
  store->m_LoadLog.Close();
  const std::string text = ReadFile(log);
  EXPECT_NE(text.find("[Virtual CMU]EventRecv: EVT_INIT_REQ = 0"), std::string::npos);
  EXPECT_NE(text.find("[Virtual CMU]GetMapFromPC: bType = 0x2"), std::string::npos);
  // A second EVT_INIT_REQ = 2 with nothing awaited is ignored.
  store->SendEventByte(7, 2);
  EXPECT_TRUE(LoopBack::queue.empty());
}

TEST_F(ConsoleRules, EngineAloneHandshakeSendsTheSetupBlocksBetween) {
  testsupport::ScriptedConsole engine;
  gInterfaceEntryPoints.MessageSend = &testsupport::ScriptedConsole::MessageSend;
  // The engine hands back whatever it is sent, as its answers.
  engine.AddRule([&engine](const Bytes& m) { engine.Queue(m); });
  store->m_bOffline = 0;
  store->m_byOwnId = LINK_ID_PC_ENGINE;
  Install();
  store->SendEventByte(7, 0);
  engine.Run([this](const uint8_t* m) { store->DispatchReceivedMessage(m); }, [this] { pump.ProcessPending(); });

  std::vector<std::pair<int, int>> events;   // event, first data byte
  std::vector<AreaCode> areas;               // blocks between 399 = 0x46 and 399 = 6
  bool between = false;
  for (const Bytes& m : engine.Sent()) {
    const AreaCode area = testsupport::AreaOf(m);
    if (area == AREA_EVENT) {
      const int event = testsupport::AddressOf(m);
      const int value = m[LINK_OFS_DATA];
      if (event == 7 || event == 399) events.emplace_back(event, value);
      if (event == 399) between = value == 0x46;
    } else if (between && testsupport::AddressOf(m) == 0 && (areas.empty() || areas.back() != area)) {
      areas.push_back(area);
    }

  }
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{7, 0}, {399, 0x46}, {399, 6}, {7, 2}}));
  EXPECT_EQ(areas, (std::vector<AreaCode>{AREA_ENGINE_SETUP, AREA_TRACKING, AREA_COMMON_SETUP, AREA_CONSOLE_SETUP, 8, 7}));
  EXPECT_EQ(view->MessagesOf(WMU_FILE_PROGRESS_OPEN).size(), 1u);
}

TEST_F(ConsoleRules, EventsWithoutHandlerPassToThePc) {
  Install();
  const struct {
    int event;
    bool passes;
  } cases[] = {{9, true}, {100, true}, {3583, true}, {3582, false}, {404, false}};
  for (const auto& c : cases) {
    LoopBack::queue.clear();
    Event(c.event, {1});
    ASSERT_EQ(LoopBack::queue.size(), c.passes ? 1u : 0u) << c.event;
    if (c.passes) {
      EXPECT_EQ(LinkAddress(LoopBack::queue[0].data()), c.event);
    }
  }
}

TEST_F(ConsoleRules, InputChannelRecordRebuildsTheChannel) {
  Install();
  Bytes record(233);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i);
  record[230] = 0;   // the gain adjustment selection stays off
  Event(1024 + 5, record);
  Settle();
  auto bytes = [this](int address, int n) { return Bytes(Scene() + address, Scene() + address + n); };
  auto recordBytes = [&record](int first, int n) { return Bytes(record.begin() + first, record.begin() + first + n); };
  EXPECT_EQ(bytes(10284, 16), recordBytes(31, 16));   // EQ of CH 6
  EXPECT_EQ(bytes(10660, 8), recordBytes(50, 8));     // gate
  EXPECT_EQ(bytes(10852, 8), recordBytes(60, 8));     // compressor
  EXPECT_EQ(Scene()[10185], record[30]);              // attenuator
  EXPECT_EQ(bytes(10268, 16), Bytes(16, 0));          // CH 5 untouched
}

TEST_F(ConsoleRules, ChannelRecordsThatMustNotApplyChangeNothing) {
  Install();
  const Bytes before(Scene(), Scene() + SCENE_IMAGE_SIZE);
  Event(1280 + 72, Bytes(138, 7));   // a single STEREO half
  Event(1024 + 5, Bytes(232, 7));    // one byte short of an input channel record
  Event(2816 + 3, Bytes(60, 7));     // GEQ record cut short
  Settle();
  EXPECT_EQ(Bytes(Scene(), Scene() + SCENE_IMAGE_SIZE), before);
}

TEST_F(ConsoleRules, GangedPortsMoveTogetherWithinTheirRange) {
  // Slot 0 holds a model-118 card; CH 1 and 2 (a gain-ganged pair) are patched to ports 0 and 1.
  std::fill(store->m_abyPatch + 148, store->m_abyPatch + 748, 0xFF);
  store->m_abyPatch[148] = 0, store->m_abyPatch[149] = 0;
  store->m_abyPatch[150] = 0, store->m_abyPatch[151] = 1;
  store->m_abyUnit[4] = 1;
  store->m_abyUnit[20] = 118;
  Scene()[432] |= 0x01;
  Install();
  const struct {
    int8_t written, first, second;
    int8_t startFirst = 60, startSecond = 62;
  } cases[] = {{65, 65, 67}, {70, 66, 68}, {-5, -2, -10, 0, -8}};
  for (const auto& c : cases) {
    for (uint8_t* unit : {store->m_abyUnit, ProgramVirtualCmu().engines[0].setA.Unit().data()}) {
      unit[154] = static_cast<uint8_t>(c.startFirst);
      unit[155] = static_cast<uint8_t>(c.startSecond);
    }
    VirtualCmuClearPortCaches(ProgramVirtualCmu());
    store->SetUnitByte(154, static_cast<uint8_t>(c.written));
    Settle();
    EXPECT_EQ(static_cast<int8_t>(store->m_abyUnit[154]), c.first) << int{c.written};
    EXPECT_EQ(static_cast<int8_t>(store->m_abyUnit[155]), c.second) << int{c.written};
  }
}

TEST_F(ConsoleRules, AttenuatorsFollowAReceivedGainChange) {
  // AUTO GAIN ADJUSTMENT on; CH 4 selected and patched to port 10 of a model-1 card.
  Scene()[2337] = 1;
  Scene()[360] = 0x08;
  std::fill(store->m_abyPatch + 148, store->m_abyPatch + 748, 0xFF);
  store->m_abyPatch[154] = 0, store->m_abyPatch[155] = 10;
  store->m_abyUnit[4] = 1;
  store->m_abyUnit[22] = 1;
  Scene()[10183] = static_cast<uint8_t>(-94);
  Install();
  Bytes gains(32, 0);
  gains[10] = 4;
  EXPECT_TRUE(ApplyReceivedUnitDataToSimulation(*store, AREA_UNIT, 154, gains.data(), 32));
  EXPECT_EQ(store->m_abyUnit[164], 4);
  ASSERT_EQ(Sent(AREA_SCENE, 10180).size(), 1u);
  EXPECT_EQ(Data(Sent(AREA_SCENE, 10180)[0]).size(), 24u);
  Settle();
  EXPECT_EQ(static_cast<int8_t>(Scene()[10183]), -96);
}

TEST_F(ConsoleRules, SurroundModeAssignsItsBusesAndTellsThePc) {
  Install();
  store->SetSceneByte(2347, 3);
  ASSERT_EQ(Sent(AREA_EVENT, 413).size(), 1u);
  EXPECT_EQ(Data(Sent(AREA_EVENT, 413)[0]), Bytes{11});
  Settle();
  EXPECT_EQ(Bytes(Scene() + 2338, Scene() + 2347), (Bytes{17, 18, 19, 0, 21, 22, 0, 0, 24}));
  EXPECT_EQ(Scene()[2347], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(store->m_abyName) + 2048 + 8 * 4, 8), " Ls     ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(store->m_abyName) + 2048 + 8 * 3, 8), "        ");
  // The same mode again is not answered at all.
  LoopBack::queue.clear();
  store->SetSceneByte(2347, 3);
  EXPECT_TRUE(LoopBack::queue.empty());
}

TEST_F(ConsoleRules, CentreWithFullFrontDivergenceFeedsCentreAndSurround) {
  Scene()[688] = 100;   // CH 1 front divergence; position (0, 0)
  Install();
  store->SetSceneByte(2347, 2);
  Settle();
  const uint8_t* sends = Scene() + 3012 + 16;   // CH 1 to MIX 17-24
  EXPECT_EQ(Bytes(sends, sends + 8), (Bytes{0, 0, 99, 99, 0, 0, 0, 0}));
}

TEST_F(ConsoleRules, MixPairToFixSetsEverySendToIt) {
  Install();
  store->SetSceneBit(2208, 0, 1);   // MIX 1-2 to FIX
  Settle();
  const uint16_t rows[] = {3012, 4500, 6484, 7972, 5868, 9340};
  for (int kind = 0; kind < 6; ++kind) {
    const int channels = kind < 4 ? 24 : 8;
    for (int i = 0; i < channels; ++i) {
      EXPECT_EQ(Scene()[rows[kind] + 48 * i], 99) << kind << " " << i;
      EXPECT_EQ(Scene()[rows[kind] + 48 * i + 1], 99) << kind << " " << i;
    }
  }
  EXPECT_EQ(Scene()[2208] & 1, 1);
}

TEST_F(ConsoleRules, DcaMembersNewestFirstAndGroupsNineToTwelveExclusive) {
  Scene()[14833] = 0x02;   // MIX 3 on DCA 10
  Install();
  store->SetSceneBit(10072 + 2 * 6, 0, 1);   // CH 7 to DCA 1
  store->SetSceneBit(10072 + 2 * 8, 0, 1);   // CH 9 to DCA 1
  Settle();
  EXPECT_EQ(Scene()[2500], 9);
  EXPECT_EQ(Scene()[2501], 7);
  store->SetSceneBit(10073, 1, 1);   // CH 1 to DCA 10
  EXPECT_TRUE(LoopBack::queue.empty());
  store->SetSceneBit(10072, 1, 1);   // CH 1 to DCA 2
  Settle();
  EXPECT_EQ(Scene()[10072] & 0x02, 0x02);
  EXPECT_EQ(Scene()[2512], 1);
}

TEST_F(ConsoleRules, FaderMoveOfATrackedChannelSetsItsOffset) {
  store->m_abyTracking[32] = 0x04;        // CH 3 tracked
  store->m_abyTracking[768 + 2] = 100;    // its reference
  Scene()[2988 + 2] = 100;
  Install();
  SetInputFader(2, 94);
  ASSERT_EQ(Sent(AREA_TRACKING, 64 + 2).size(), 1u);
  Settle();
  EXPECT_EQ(static_cast<int8_t>(store->m_abyTracking[64 + 2]), -6);
  EXPECT_EQ(Scene()[2988 + 2], 94);
}

TEST_F(ConsoleRules, CueOfAPairedInputCuesBoth) {
  Scene()[2832] |= 0x04;   // CH 5-6 paired
  Install();
  store->SendAreaBit(AREA_ENGINE_SETUP, 202, 5, 1);   // cue input 5 (CH 6)
  ASSERT_EQ(LoopBack::queue.size(), 1u);
  const Bytes& block = LoopBack::queue[0];
  EXPECT_EQ(LinkAddress(block.data()), 202);
  ASSERT_EQ(Data(block).size(), 29u);
  EXPECT_EQ(Data(block)[0], 0x30);
  Settle();
  EXPECT_EQ(store->m_abyEngineSetup[0][202], 0x30);
}

}  // namespace
}  // namespace simtest
