/*
 * Checks the bytes and the route of what the data store sends: a test issues writes or requests on
 * a CSystemData and reads back what reached LineRecorder or SimulationRecorder. The first tests
 * pin down the message layouts and how long transfers are split; the later ones pin down which way
 * a write goes when the store is offline, connecting, previewing, applying a remote change or has
 * its line closed. Both recorders gather messages in static members, so a test with several cases
 * clears them before each one. Tests that use simulation entries install them before Start.
 */
#include <numeric>
#include <set>

#include "data/store/view_messages.h"
#include "platform/sys/message.h"
#include "tests/data/store_fixture.h"
#include "tests/support/recording_view.h"

namespace datatest {
namespace {

using SendersTest = StoreTest;

// Counts up from 1 and wraps after 255, so the parts of a split write start with different values:
// in 500 bytes the parts at 0, 240 and 480 begin with 1, 241 and 225. A part copied from the wrong
// offset therefore shows up.
Bytes Pattern(int length) {
  Bytes data(static_cast<size_t>(length));
  std::iota(data.begin(), data.end(), uint8_t{1});
  return data;
}

// Each message's address moves on by the data already sent: 500 bytes at 100 become 240 at 100,
// 240 at 340 and 20 at 580. An exact multiple such as 480 must not end in an empty message, and
// length 0 sends nothing yet still returns true.
TEST_F(SendersTest, DataWritesAreSplitIntoMessagesOfAtMost240Bytes) {
  struct Case {
    int address, length;
    std::vector<std::pair<int, int>> messages;   // address, data length
  };
  const Case cases[] = {
      {100, 500, {{100, 240}, {340, 240}, {580, 20}}},
      {0, 480, {{0, 240}, {240, 240}}},
      {7, 240, {{7, 240}}},
      {7, 241, {{7, 240}, {247, 1}}},
      {7, 0, {}},
  };
  CSystemData& sd = Start();
  for (const Case& c : cases) {
    LineRecorder::sent.clear();
    Bytes data = Pattern(c.length);
    ASSERT_TRUE(sd.SendAreaData(AREA_TC_EVENT, c.address, data.data(), c.length));
    ASSERT_EQ(LineRecorder::sent.size(), c.messages.size()) << "length " << c.length;
    int done = 0;
    for (size_t i = 0; i < c.messages.size(); ++i) {
      const Bytes& m = LineRecorder::sent[i];
      auto [address, length] = c.messages[i];
      ASSERT_EQ(m.size(), size_t(length) + LINK_HEADER_SIZE);   // MessageSend gets data + 6
      // The count byte leaves itself out, so it is the five remaining header bytes plus the data.
      // With 240 data bytes it is 245, which still fits in one byte.
      EXPECT_EQ(m[0], length + 5);
      EXPECT_EQ(m[1], AREA_TC_EVENT | LINK_OP_DATA);
      EXPECT_EQ(m[2], LINK_ID_SIMULATION);
      EXPECT_EQ(m[3], LINK_ID_PC_CONSOLE);
      EXPECT_EQ(LinkAddress(m.data()), address);
      // done is the offset of this message's data within the whole write, so the parts must join
      // up without a gap or an overlap.
      EXPECT_TRUE(std::equal(m.begin() + 6, m.end(), data.begin() + done));
      done += length;
    }
  }
}

TEST_F(SendersTest, LargestDataWriteIs246Bytes) {
  CSystemData& sd = Start();
  Bytes data = Pattern(240);
  // The two trailing ids are the source, then the destination, while the message carries them the
  // other way round: 31 lands in byte 2 and 16 in byte 3.
  sd.SendAreaData(AREA_SCENE, 0, data.data(), 240, LINK_OP_ANSWER, 16, 31);
  ASSERT_EQ(LineRecorder::sent.size(), 1u);
  const Bytes& m = LineRecorder::sent[0];
  EXPECT_EQ(m.size(), 246u);
  EXPECT_EQ(m[0], 245);
  EXPECT_EQ(m[1], AREA_SCENE | LINK_OP_ANSWER);
  EXPECT_EQ(m[2], 31);
  EXPECT_EQ(m[3], 16);
}

TEST_F(SendersTest, BitWriteIsOneSevenByteMessage) {
  CSystemData& sd = Start();
  sd.SendAreaBit(AREA_MIDI, 0x0102, 3, 1);
  sd.SendAreaBit(AREA_MIDI, 0x0102, 3, 0);
  ASSERT_EQ(LineRecorder::sent.size(), 2u);
  // The last byte packs value, offset and bit: value 1 with bit 3 is 64 + 3 = 0x43, and clearing
  // the same bit leaves 0x03. The address goes high byte first.
  EXPECT_EQ(LineRecorder::sent[0], (Bytes{6, AREA_MIDI | LINK_OP_BIT, 15, 2, 0x01, 0x02, 0x43}));
  EXPECT_EQ(LineRecorder::sent[1][6], 0x03);
}

// Runs through all 128 codes: the value sits in bit 6, the offset in bits 3 to 5 and the bit
// number in bits 0 to 2, so 1, 7, 7 gives 64 + 56 + 7 = 127.
TEST(BitWriteCode, MakeAndSplitAreInverse) {
  for (int value = 0; value < 2; ++value)
    for (int offset = 0; offset < 8; ++offset)
      for (int bit = 0; bit < 8; ++bit) {
        uint8_t code = MakeBitWriteCode(value, offset, bit);
        EXPECT_EQ(code, value * 64 + offset * 8 + bit);
        BitWriteCode split = SplitBitWriteCode(code);
        EXPECT_EQ(split.value, value);
        EXPECT_EQ(split.offset, offset);
        EXPECT_EQ(split.bit, bit);
      }
}

// The plain request has eight bytes and ends in the length, high byte first. Two cases grow to ten
// bytes: a scene request at address 0 with length 0 or 2 appends m_wTransferScene, and event 345
// puts m_wEventBlockOffset before the length. Scene length 3 and event 348 show that near
// neighbours keep the plain form.
TEST_F(SendersTest, RequestFormsCarryTheirExactBytes) {
  CSystemData& sd = Start();
  sd.m_wTransferScene = 0x0123;
  sd.m_wEventBlockOffset = 0x0456;
  struct Case {
    AreaCode area;
    int address, length;
    Bytes expected;
  };
  const Case cases[] = {
      {AREA_ENGINE_STATUS, 480, 240, {7, 0xCC, 15, 2, 0x01, 0xE0, 0x00, 0xF0}},
      {AREA_SCENE, 0, 2, {9, 0xC0, 15, 2, 0x00, 0x00, 2, 0, 0x01, 0x23}},
      {AREA_SCENE, 0, 0, {9, 0xC0, 15, 2, 0x00, 0x00, 0, 0, 0x01, 0x23}},
      {AREA_SCENE, 0, 3, {7, 0xC0, 15, 2, 0x00, 0x00, 0x00, 0x03}},
      {AREA_EVENT, 345, 100, {9, 0xF0, 15, 2, 0x01, 0x59, 0x04, 0x56, 0x00, 0x64}},
      {AREA_EVENT, 348, 100, {7, 0xF0, 15, 2, 0x01, 0x5C, 0x00, 0x64}},
  };
  for (const Case& c : cases) {
    LineRecorder::sent.clear();
    sd.SendRequest(c.area, c.address, c.length, -1);
    ASSERT_EQ(LineRecorder::sent.size(), 1u);
    EXPECT_EQ(LineRecorder::sent[0], c.expected) << "area " << int(c.area) << " address " << c.address;
  }
  LineRecorder::sent.clear();
  // A fourth argument other than -1 replaces the default source id 2 in byte 3.
  sd.SendRequest(AREA_SCENE, 100, 4, 18);
  EXPECT_EQ(LineRecorder::sent.at(0)[3], 18);
}

// With the last argument true, one block is requested: up to 480 bytes over USB MIDI and 240 over
// serial, or the whole size if that is smaller, as with 168. The expected address over USB MIDI is
// the start plus 240 for the scene (720) and plus 242 for the two status areas (722 and 242); over
// serial it is the start itself.
TEST_F(SendersTest, BlockRequestsDependOnTheInterface) {
  CSystemData& sd = Start();
  struct Case {
    int interfaceType;
    AreaCode area;
    int address, size;
    int length, expected;
  };
  const Case cases[] = {
      {INTERFACE_USB_MIDI, AREA_ENGINE_STATUS, 480, 2816, 480, 722},
      {INTERFACE_SERIAL, AREA_ENGINE_STATUS, 480, 2816, 240, 480},
      {INTERFACE_USB_MIDI, AREA_SCENE, 480, 20480, 480, 720},
      {INTERFACE_USB_MIDI, AREA_CONSOLE_STATUS + 16, 0, 168, 168, 242},
  };
  for (const Case& c : cases) {
    LineRecorder::sent.clear();
    sd.m_nInterfaceType = c.interfaceType;
    sd.RequestAreaData(c.area, c.address, c.size, -1, true);
    ASSERT_EQ(LineRecorder::sent.size(), 1u);
    EXPECT_EQ(LinkAddress(LineRecorder::sent[0].data()), c.address);
    EXPECT_EQ(LineRecorder::sent[0][6] << 8 | LineRecorder::sent[0][7], c.length);
    EXPECT_EQ(gnExpectedAdr, c.expected);
  }
}

// With the last argument false the whole range is requested at once, in steps: 2500 bytes from 16
// become 1200 at 16, 1200 at 1216 and the remaining 100 at 2416.
TEST_F(SendersTest, WholeRangeRequestsGoIn1200ByteSteps) {
  CSystemData& sd = Start();
  sd.RequestAreaData(AREA_TC_EVENT, 16, 2500, -1, false);
  ASSERT_EQ(LineRecorder::sent.size(), 3u);
  const std::pair<int, int> expected[] = {{16, 1200}, {1216, 1200}, {2416, 100}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(LinkAddress(LineRecorder::sent[i].data()), expected[i].first);
    EXPECT_EQ(LineRecorder::sent[i][6] << 8 | LineRecorder::sent[i][7], expected[i].second);
  }
}

TEST_F(SendersTest, NoRequestsOfflineUnlessConnecting) {
  CSystemData& sd = Start(false);
  sd.RequestAreaData(AREA_SCENE, 0, 20480, -1, false);
  sd.SendRequest(AREA_EVENT, 5, 1, -1);
  EXPECT_TRUE(LineRecorder::sent.empty());
  // The connecting flag alone lets requests out while the store is still offline.
  sd.m_bConnecting = 1;
  sd.SendRequest(AREA_EVENT, 5, 1, -1);
  EXPECT_EQ(LineRecorder::sent.size(), 1u);
}

// Offline, the areas the simulation has an entry for go to it; the others to the line.
const std::set<int> kSimulatedAreas = {0, 16, 1, 17, 2, 18, 3, 19, 10, 26, 11, 27, 15, 31, 41, 48};

TEST_F(SendersTest, OfflineRoutingByArea) {
  SetSimulationEntries(SimulationRecorder::AllEntries());
  CSystemData& sd = Start(false);
  struct Case {
    AreaCode area;
    // Which answer means "taken" depends on the area: 1 for areas 0 to 3 and 48, but 0 for 10, 11,
    // 15 and 41. The rows with the opposite answer must fall through to the line.
    int answer;       // what the entry returns
    bool toSimulation;
  };
  const Case cases[] = {
      {0, 1, true},   {16, 1, true},  {1, 1, true},   {17, 1, true},  {2, 1, true},
      {18, 1, true},  {3, 1, true},   {19, 1, true},  {10, 0, true},  {26, 0, true},
      {11, 0, true},  {27, 0, true},  {15, 0, true},  {31, 0, true},  {41, 0, true},
      {48, 1, true},  {10, 1, false}, {11, 1, false}, {15, 1, false}, {41, 1, false},
      {48, 0, false}, {4, 0, false},  {20, 0, false}, {5, 0, false},  {12, 0, false},
      {13, 0, false}, {29, 0, false}, {39, 0, false}, {40, 0, false}, {56, 0, false},
      {57, 0, false}, {58, 0, false},
  };
  const uint8_t byte = 0x5A;
  for (const Case& c : cases) {
    LineRecorder::sent.clear();
    SimulationRecorder::received.clear();
    SimulationRecorder::answer = c.answer;
    sd.SendAreaData(c.area, 4, &byte, 1);
    bool offered = !SimulationRecorder::received.empty();
    bool onLine = !LineRecorder::sent.empty();
    EXPECT_EQ(onLine, !c.toSimulation) << "area " << int(c.area);
    // A refused write was still offered, so this can hold together with onLine; areas without an
    // entry must not be offered at all.
    EXPECT_EQ(offered, kSimulatedAreas.count(c.area) == 1) << "area " << int(c.area);
  }
}

TEST_F(SendersTest, SimulationSeesDestination15OrTheCallersOne) {
  SetSimulationEntries(SimulationRecorder::AllEntries());
  CSystemData& sd = Start(false);
  // A destination id that differs from 15 shows that the simulation does not get the store's own
  // setting.
  sd.m_byDestId = 31;
  const uint8_t byte = 1;
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1);
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1, LINK_OP_DATA, -1, 17);
  ASSERT_EQ(SimulationRecorder::received.size(), 2u);
  EXPECT_EQ(SimulationRecorder::received[0][2], 15);
  EXPECT_EQ(SimulationRecorder::received[1][2], 17);
  // Not taken: the line gets the resolved destination back.
  SimulationRecorder::answer = 1;
  sd.SendAreaData(AREA_COMMON_SETUP, 0, &byte, 1);
  ASSERT_EQ(LineRecorder::sent.size(), 1u);
  EXPECT_EQ(LineRecorder::sent[0][2], 31);
}

TEST_F(SendersTest, ConnectingSendsEverythingToTheLineExceptEvent421) {
  SetSimulationEntries(SimulationRecorder::AllEntries());
  SimulationRecorder::answer = 1;
  CSystemData& sd = Start(false);
  sd.m_bConnecting = 1;
  const uint8_t byte = 1;
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1);
  sd.SendAreaBit(AREA_SCENE, 0, 1, 1);
  // Uses the same address as the data write below, which shows that the exception covers data
  // writes and not bit writes.
  sd.SendAreaBit(AREA_EVENT, EVENT_CONNECT_SIMULATED, 1, 1);
  EXPECT_EQ(LineRecorder::sent.size(), 3u);
  EXPECT_TRUE(SimulationRecorder::received.empty());
  sd.SendAreaData(AREA_EVENT, EVENT_CONNECT_SIMULATED, &byte, 1);
  EXPECT_EQ(SimulationRecorder::received.size(), 1u);
  EXPECT_EQ(LineRecorder::sent.size(), 3u);
}

TEST_F(SendersTest, OnlineThePreviewedEngineIsSimulated) {
  SetSimulationEntries(SimulationRecorder::AllEntries());
  CSystemData& sd = Start(true);
  const uint8_t byte = 1;
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1);
  EXPECT_TRUE(SimulationRecorder::received.empty());
  sd.m_abyConsoleSetup[0][138] = 0x01;   // preview on for engine A
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1);
  EXPECT_EQ(SimulationRecorder::received.size(), 1u);
  // The count stays at 1 from the first write: the simulation gets the previewed write instead of
  // the line, not in addition to it.
  EXPECT_EQ(LineRecorder::sent.size(), 1u);
}

// While the remote link applies a change, writes leave wrapped as remote-origin events.
struct OriginRecorder {
  // Static because the entries are plain function pointers, which carry no object along.
  static inline uint8_t origin = 0;
  static inline std::vector<Bytes> wrapped;
  static uint8_t Get() { return origin; }
  // The count byte excludes itself, so the whole message is m[0] + 1 bytes long.
  static void Wrap(const uint8_t* m) { wrapped.emplace_back(m, m + m[0] + 1); }
};

TEST_F(SendersTest, RemoteOriginWrapsEverythingButEvents) {
  SimulationEntries entries;
  entries.getRemoteOrigin = &OriginRecorder::Get;
  entries.sendRemoteOriginEvent = &OriginRecorder::Wrap;
  SetSimulationEntries(entries);
  OriginRecorder::wrapped.clear();
  CSystemData& sd = Start(true);
  const uint8_t byte = 1;
  OriginRecorder::origin = 0;
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1);
  EXPECT_EQ(LineRecorder::sent.size(), 1u);
  OriginRecorder::origin = 4;
  sd.SendAreaData(AREA_SCENE, 0, &byte, 1);
  sd.SendAreaBit(AREA_PATCH, 0, 1, 1);
  sd.SendAreaData(AREA_EVENT, 5, &byte, 1);
  sd.SendAreaData(AREA_REMOTE_EXEMPT, 5, &byte, 1);
  // The scene write and the patch bit are wrapped; the event and the exempt area join the earlier
  // direct write on the line, which makes three there.
  EXPECT_EQ(OriginRecorder::wrapped.size(), 2u);
  EXPECT_EQ(LineRecorder::sent.size(), 3u);
  // The static value outlives this test, so it is put back.
  OriginRecorder::origin = 0;
}

TEST_F(SendersTest, WithTheLineClosedWritesTheSimulationLeavesAreDropped) {
  CSystemData& sd = Start(false);
  sd.m_bLineOpen = 0;
  const uint8_t byte = 1;
  sd.SendAreaData(AREA_MIDI, 0, &byte, 1);
  sd.SendAreaBit(AREA_SCENE, 0, 0, 1);
  sd.SendTwoAddressMessage(0x38, 1, 2, &byte, 1);
  EXPECT_TRUE(LineRecorder::sent.empty());
}

TEST_F(SendersTest, RefusedSendGoesOfflineAndTheRestIsStillSent) {
  plat::QueuePump pump;
  testsupport::RecordingView view;
  CSystemData& sd = Start();
  sd.SetView(nullptr, &view);
  LineRecorder::result = 0;
  Bytes data = Pattern(300);
  // 300 bytes make two messages, of 240 and 60. The call still returns true, and each refused
  // message posts its own offline notice.
  EXPECT_TRUE(sd.SendAreaData(AREA_MIDI, 0, data.data(), 300));
  EXPECT_EQ(LineRecorder::sent.size(), 2u);
  // The notices are posted, not sent, so the view has them only after the queue has been run.
  pump.ProcessPending();
  auto posted = view.MessagesOf(WMU_SET_OFFLINE);
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].wParam, 1u);
  EXPECT_EQ(posted[0].lParam, LINK_MODE_REASON_SEND_FAILED);
  EXPECT_FALSE(posted[0].sent);
}

TEST_F(SendersTest, WritesOutsideTheImageAreRefused) {
  CSystemData& sd = Start();
  Bytes data = Pattern(20);
  // 20470 + 20 runs past 20480, and the whole write is refused rather than cut short. The last
  // write of this test ends exactly at 20480 and is accepted.
  EXPECT_FALSE(sd.SendAreaData(AREA_SCENE, 20470, data.data(), 20));
  EXPECT_FALSE(sd.SendAreaData(AREA_COMMON_SETUP, -1, data.data(), 1));
  EXPECT_FALSE(sd.SendAreaData(AREA_COMMON_SETUP, 0, data.data(), -1));
  EXPECT_FALSE(sd.SendAreaBit(AREA_CONSOLE_SETUP, 416, 0, 1));
  EXPECT_TRUE(LineRecorder::sent.empty());
  EXPECT_TRUE(sd.SendAreaData(AREA_SCENE, 20460, data.data(), 20));
}

TEST_F(SendersTest, TwoAddressMessageLayout) {
  CSystemData& sd = Start();
  const uint8_t data[] = {9, 8, 7};
  sd.SendTwoAddressMessage(0x39, 0x1234, 0x5678, data, 3);
  ASSERT_EQ(LineRecorder::sent.size(), 1u);
  // Both addresses go high byte first and the data starts at byte 8; the count is 10 for 11 bytes.
  EXPECT_EQ(LineRecorder::sent[0], (Bytes{10, 0x39, 15, 2, 0x12, 0x34, 0x56, 0x78, 9, 8, 7}));
}

}  // namespace
}  // namespace datatest
