#include "data/io/port_lists.h"

#include <cstring>
#include <set>

#include "data/io/port_names.h"
#include "data/io/unit_model.h"
#include "tests/data/io/io_fixture.h"

namespace datatest {
namespace {

class PortListTest : public IoTest {
 protected:
  std::vector<int> Inputs() {
    BuildInputPortList();
    auto list = InputPortList();
    for (int i = list->count; i < INPUT_PORT_COUNT; ++i) EXPECT_EQ(list->ports[i], 0xFFFF) << i;
    return std::vector<int>(list->ports.begin(), list->ports.begin() + list->count);
  }
  static std::vector<int> Range(int first, int end) {
    std::vector<int> r;
    for (int p = first; p < end; ++p) r.push_back(p);
    return r;
  }
  static std::vector<int> Internal() {
    std::vector<int> r = Range(320, 332);
    r.push_back(372);
    r.push_back(373);
    for (int p : Range(332, 372)) r.push_back(p);
    return r;
  }
};

TEST_F(PortListTest, NoUnitGivesTheInternalPortsOnly) {
  EXPECT_EQ(Inputs(), Internal());
  BuildOutputPortList();
  auto out = OutputPortList();
  EXPECT_EQ(std::vector<int>(out->ports.begin(), out->ports.begin() + out->count), Range(192, 232));
}

TEST_F(PortListTest, CardsAddTheirChannels) {
  Configure(0, 0, {{0, 126}, {2, 126}});   // RQ3 with two VNR4-AD
  std::vector<int> expected = {0, 1, 2, 3, 8, 9, 10, 11};
  Configure(2, 0, {{1, 112}});             // a two-channel card: ports 68 and 69
  expected.push_back(68);
  expected.push_back(69);
  Configure(3, 8, {{5, 4}});               // input half [5-8] with a QL4-AD in card slot 5
  for (int p : Range(104, 112)) expected.push_back(p);
  for (int p : Internal()) expected.push_back(p);
  EXPECT_EQ(Inputs(), expected);
  EXPECT_EQ(PortToUnitAddress(69, 1), 1196);
  EXPECT_EQ(PortToUnitAddress(69, 0), 1192);
  EXPECT_EQ(PortToUnitAddress(5, 0), 0);   // card slot 1 of unit 1 is empty
  EXPECT_EQ(CardPortNameOffset(3, 5, 0), 912 + 384 + 32);
  sd->m_abyEngineStatus[0][97 + 160 * 3] = 0x10;   // the half folds onto [1-4] once detected
  Detect(0, 3, 8);
  Configure(3, 8, {{1, 4}});
  const std::vector<int> folded = Inputs();
  EXPECT_EQ(std::vector<int>(folded.begin() + 10, folded.begin() + 18), Range(104, 112));
}

TEST_F(PortListTest, ACardNeverAddsPortsBeyondItsCardSlot) {
  // Eight-channel cards of the digital unit in every card slot of ten RQ3 units: each card
  // slot owns four ports, so the list is the 320 unit ports in order, then the internal ones.
  for (int n = 0; n < 10; ++n) {
    Configure(n, 0, {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}});
  }
  std::vector<int> expected = Range(0, 320);
  for (int p : Internal()) expected.push_back(p);
  EXPECT_EQ(Inputs(), expected);
  for (int n = 0; n < 6; ++n) {
    Configure(10 + n, 3, {{0, 9}, {1, 9}, {2, 9}, {3, 9}, {4, 9}, {5, 9}, {6, 9}, {7, 9}});
  }
  BuildOutputPortList();
  auto out = OutputPortList();
  EXPECT_EQ(out->count, 232);
  EXPECT_EQ(std::set<int>(out->ports.begin(), out->ports.end()).size(), 232u);
}

TEST_F(PortListTest, MirrorModeLeavesOutAUnitFlaggedForTheConsolesEngine) {
  Configure(0, 0, {{0, 126}});
  sd->m_abyCommonSetup[47] = 0x01;
  Detect(0, 0, 1);   // raw type 1 is not engine A's
  EXPECT_EQ(Inputs(), Internal());
  Detect(0, 0, 0);
  EXPECT_EQ(Inputs().size(), 58u);
}

TEST_F(PortListTest, UseCountsCountEveryPatchWordBelow400) {
  std::vector<uint8_t> record(1280, 0xFF);
  record[148] = 0x01, record[149] = 0x50;   // port 336
  record[762] = 0x01, record[763] = 0x50;   // the last special word too
  record[150] = 0x01, record[151] = 0x90;   // 400 counts nowhere
  record[764] = 0x00, record[765] = 0x05;   // an output source
  uint16_t counts[400];
  CountInputPatchUse(record.data(), counts);
  EXPECT_EQ(counts[336], 2);
  EXPECT_EQ(counts[5], 0);
  CountOutputPatchUse(record.data(), counts);
  EXPECT_EQ(counts[5], 1);
  EXPECT_EQ(counts[336], 0);
  sd->m_abyPatch[148] = 0x01, sd->m_abyPatch[149] = 0x50;
  RecountInputPatchUse();
  EXPECT_EQ(InputPatchUseCounts()->counts[336], 1);
}

TEST_F(PortListTest, TrimName) {
  struct Case {
    const char* src;
    const char* text;
  };
  const Case cases[] = {{"  ABCD  ", "ABCD"}, {"  ABCDEF", "ABCDEF"}, {"        ", ""}, {"AB\0CDEFG", "AB"}};
  for (const Case& c : cases) {
    char buffer[9];
    std::memcpy(buffer, c.src, 8);
    EXPECT_EQ(TrimName(buffer, buffer, 8), int(std::strlen(c.text)));
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST_F(PortListTest, ResetCardPortNamesClearsWhatTheNewCardDoesNotKeep) {
  Configure(0, 7, {{1, 4}});
  Configure(1, 0, {{2, 126}});
  std::fill_n(sd->m_abyUnit + 912, 256, 'A');
  ResetCardPortNames(0, 0, 1, 6);   // QL4-AD by QL2-AD: records 4-7 of its block
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_UNIT, 912 + 32 + 16, Bytes(16, '-'))}));
  ResetCardPortNames(0, 0, 1, 255);
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_UNIT, 912 + 32, Bytes(32, '-'))}));
  ResetCardPortNames(0, 1, 2, 255);   // VNR4-AD: its four
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_UNIT, 912 + 128 + 32, Bytes(16, '-'))}));
  std::fill_n(sd->m_abyUnit + 912 + 128 + 32, 16, '-');
  ResetCardPortNames(0, 1, 2, 255);   // already cleared: nothing goes out
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace datatest
