// Meter requests: the ranges collected from the meters on screen, when they are sent, the
// fixed blocks of the pages, and the meter address maps.
#include <vector>

#include "data/maps/meter_registry.h"
#include "data/maps/system_data_meter_requests.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

constexpr uint8_t kMeterRequest = AREA_METER | LINK_OP_REQUEST;

// Both meter registries are globals that outlive a test, so they are cleared before each test and
// again after it.
class MeterRequestTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    ClearRegistries();
  }
  void TearDown() override {
    ClearRegistries();
    StoreTest::TearDown();
  }
  static void ClearRegistries() {
    gLevelMeterRegistry.fill({});
    gGeqMeterRegistry.fill({});
  }
  // Fills the slots from 0 without a gap and gives no hold address. Slots beyond the list keep
  // their content, so a longer earlier list has to be cleared first.
  static void ShowMeters(const std::vector<uint16_t>& addresses) {
    for (size_t i = 0; i < addresses.size(); ++i) gLevelMeterRegistry[i] = {true, true, 0, addresses[i], METER_NO_ADDRESS};
  }
  // Puts the store in the state the request tests start from: sync idle, meter requests on, and a
  // display function that leaves the collected ranges in use.
  CSystemData& Idle() {
    CSystemData& sd = Start();
    sd.m_nSyncState = SYNC_IDLE;
    sd.m_bMeterRequest = 1;
    sd.m_abyConsoleSetup[0][92] = 2;   // a display function without a fixed meter block
    return sd;
  }
  static std::vector<MeterRange> Ranges(const CSystemData& sd) {
    const MeterRangeList& list = sd.NewMeterRanges();
    return {list.ranges.begin(), list.ranges.begin() + list.count};
  }
};

// count 7, type, destination, source, address, 16-bit length.
Bytes Request(uint8_t type, int address, int length, uint8_t dest, uint8_t source) {
  return {7, type, dest, source, static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address & 0xFF),
          static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
}

// The ranges come out sorted and without duplicates, and close addresses join into one range that
// also covers the unused ones between. {100, 10, 30} gives 10 to 30 as length 21 and 100 alone; 52
// still joins 5 and 6 as length 48, while 0 and 48 stay apart. With no meter the list holds {2048,
// 4}.
TEST_F(MeterRequestTest, AddressesMergeIntoRanges) {
  struct Case {
    std::vector<uint16_t> meters;
    std::vector<MeterRange> ranges;
  } cases[] = {
      {{}, {{2048, 4}}},
      {{100, 10, 30}, {{10, 21}, {100, 1}}},
      {{0, 48}, {{0, 1}, {48, 1}}},
      {{5, 6, 5, 54}, {{5, 2}, {54, 1}}},
      {{5, 6, 52}, {{5, 48}}},
  };
  CSystemData& sd = Idle();
  for (const Case& c : cases) {
    ClearRegistries();
    ShowMeters(c.meters);
    sd.CollectMeterAddresses();
    EXPECT_EQ(Ranges(sd), c.ranges);
  }
}

// The level scan ends at the first free slot, so slot 4 is not collected because slot 3 is empty,
// while the hidden meter in slot 1 is just passed over. The GEQ scan goes on: entry 1 counts
// although entry 0 is free. A hold address widens the range, 300 to 310 giving length 11.
TEST_F(MeterRequestTest, HoldAddressesGeqMetersAndHiddenMeters) {
  CSystemData& sd = Idle();
  sd.m_abyMeter[300] = 55;
  gLevelMeterRegistry[0] = {true, true, METER_TYPE_INVERTED, 300, 310};
  gLevelMeterRegistry[1] = {true, false, 0, 900, METER_NO_ADDRESS};   // its window is gone
  gLevelMeterRegistry[2] = {true, true, 0, 1000, METER_NO_HOLD};
  gLevelMeterRegistry[4] = {true, true, 0, 1500, METER_NO_ADDRESS};   // after the first free slot
  gGeqMeterRegistry[1] = {true, 2560};
  sd.CollectMeterAddresses();
  EXPECT_EQ(Ranges(sd), (std::vector<MeterRange>{{300, 11}, {1000, 1}, {2560, 32}}));
  // Collecting also rewrites the stored level of an inverted meter, here from 55 to its rest
  // value.
  EXPECT_EQ(sd.m_abyMeter[300], METER_INVERTED_REST);
}

TEST_F(MeterRequestTest, ChangedRangesAreSentOnceAndAgainAfterGoingOffline) {
  CSystemData& sd = Idle();
  sd.CollectMeterAddresses();
  sd.SendMeterRequests();
  const Bytes noMeter = Request(kMeterRequest, 2048 | 0x4000, 4, LINK_ID_SIMULATION, LINK_ID_SIMULATION);
  ASSERT_EQ(LineRecorder::sent, std::vector<Bytes>{noMeter});
  sd.SendMeterRequests();
  EXPECT_EQ(LineRecorder::sent.size(), 1u);

  // A call while offline sends nothing but drops the memory of what was sent, so the unchanged
  // list goes out again once online.
  sd.m_bOffline = 1;
  sd.SendMeterRequests();
  sd.m_bOffline = 0;
  sd.SendMeterRequests();
  EXPECT_EQ(LineRecorder::sent.size(), 2u);

  ShowMeters({10, 100});
  sd.CollectMeterAddresses();
  sd.m_byStatusFlags = 1;   // busy: nothing, and the next tick sends the whole list
  sd.SendMeterRequests();
  EXPECT_EQ(LineRecorder::sent.size(), 2u);
  sd.m_byStatusFlags = 0;
  sd.m_byOwnId = LINK_ID_PC_ENGINE;
  sd.SendMeterRequests();
  ASSERT_EQ(LineRecorder::sent.size(), 4u);
  EXPECT_EQ(LineRecorder::sent[2], Request(kMeterRequest, 10 | 0x4000, 1, LINK_ID_SIMULATION, LINK_ID_PC_ENGINE));
  EXPECT_EQ(LineRecorder::sent[3], Request(kMeterRequest, 100 | 0x4000, 1, LINK_ID_SIMULATION, LINK_ID_PC_ENGINE));
}

// The page block takes the place of the collected ranges, so neither 10 nor 100 is requested. Its
// address is 8192 plus input channel 5, and it goes out without the 0x4000 that collected ranges
// carry.
TEST_F(MeterRequestTest, APageWithAFixedBlockAsksForTheBlockOnly) {
  CSystemData& sd = Idle();
  uint8_t* cs = sd.m_abyConsoleSetup[0];
  cs[92] = 18;       // function 18
  cs[64 + 18] = 1;   // page 1
  cs[132] = 5;       // input channel 5
  ShowMeters({10, 100});
  sd.CollectMeterAddresses();
  sd.SendMeterRequests();
  EXPECT_EQ(LineRecorder::sent, std::vector<Bytes>{Request(kMeterRequest, 8197, 6, LINK_ID_SIMULATION, LINK_ID_SIMULATION)});
}

// A result of 0 means no fixed block. An output counts from the start of its own group: 50 gives
// 14080 + 2 and 73 gives 15104 + 1. Bus 3 adds 3 * 256 = 768. Each row writes all the bytes it
// varies, so no row depends on the one before.
TEST_F(MeterRequestTest, PageMeterBlocks) {
  struct Case {
    int function, page, alternative, bus, meterMode, in, out;
    int block;
  } cases[] = {
      {0, 3, 0, 0, 0, 0, 0, 5123},       {0, 8, 0, 0, 0, 0, 0, 0},
      {1, 0, 1, 0, 0, 0, 0, 6912 + 7},   {6, 0, 0, 0, 0, 0, 0, 4352},
      {6, 1, 0, 0, 1, 0, 0, 4608},       {6, 4, 0, 3, 0, 0, 0, 15360 + 768},
      {6, 5, 0, 0, 0, 0, 0, 0},          {6, 5, 0, 4, 0, 0, 0, 11776},
      {7, 9, 1, 0, 0, 0, 0, 6144},       {7, 3, 0, 0, 0, 0, 0, 0},
      {11, 0, 0, 0, 0, 0, 50, 14082},    {15, 0, 0, 0, 0, 0, 73, 15105},
      {17, 2, 0, 0, 0, 0, 0, 7680},      {19, 11, 0, 0, 0, 0, 0, 11264},
      {19, 1, 0, 0, 0, 9, 0, 8457},      {24, 0, 0, 0, 0, 0, 0, 0},
  };
  CSystemData& sd = Idle();
  for (const Case& c : cases) {
    uint8_t* cs = sd.m_abyConsoleSetup[0];
    cs[92] = static_cast<uint8_t>(c.function);
    cs[64 + c.function] = static_cast<uint8_t>(c.page);
    cs[90] = static_cast<uint8_t>(c.alternative);
    cs[95] = 7;
    cs[63] = static_cast<uint8_t>(c.bus);
    cs[132] = static_cast<uint8_t>(c.in);
    cs[137] = static_cast<uint8_t>(c.out);
    sd.m_abyEngineSetup[0][158] = static_cast<uint8_t>(c.meterMode);
    EXPECT_EQ(sd.GetPageMeterBlock(), c.block) << "function " << c.function << " page " << c.page;
  }
}

// Input channels 48 to 95 lie in a second bank 512 higher, so channel 60 with base 72 gives 72 +
// 512 + 12. Channel 112, one past the last, has no address.
TEST(MeterMaps, AddressesOfMeterPoints) {
  EXPECT_EQ(MeterInputAddress(72, 30), 270);
  EXPECT_EQ(MeterInputAddress(72, 100), 412);
  EXPECT_EQ(MeterInputAddress(72, 60), 72 + 512 + 12);
  EXPECT_EQ(MeterInputAddress(13, 1), 1);   // a base outside the list counts as 0
  EXPECT_EQ(MeterOutputAddress(1120, 50), 1490);
  EXPECT_EQ(MeterOutputAddress(1024, 74), 1362);
  EXPECT_EQ(MeterInputPairAddress(450, 50, 1, 0), 450 + 512 + 1);
  EXPECT_EQ(MeterInputPairAddress(450, 105, 0, 1), 458 + 512);
  EXPECT_EQ(MeterOutputPairAddress(1390, 60, 1, 1), 1631);
  EXPECT_EQ(MeterOutputPairAddress(1388, 73, 0, 1), 1392);
  EXPECT_EQ(PolledMeterAddress(0, 51, 0), 481 + 512);
  EXPECT_EQ(PolledMeterAddress(1, 75, 0), 1433);
  EXPECT_EQ(PolledMeterAddress(2, 2, 3), 2163);
  EXPECT_EQ(MeterInputAddress(0, 112), METER_NO_ADDRESS);
}

}  // namespace
}  // namespace datatest
