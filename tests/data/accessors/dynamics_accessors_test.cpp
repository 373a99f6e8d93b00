/*
 * Compares the scene writes that the gate and compressor setters send with bytes worked out by
 * hand. A test presets bytes in the scene image, calls a setter and collects the result through
 * Sent(), which also empties the list, so a comparison covers just the calls since the previous
 * one. Channel -1 stands for the edit record: there a set value can be read back at once and no
 * write goes out.
 */
#include "data/accessors/dynamics_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using DynamicsAccessorsTest = AccessorTest;

TEST_F(DynamicsAccessorsTest, NamedSettersStoreTheirForms) {
  const int gate = InputGateParamAddress(3, 0);
  const int comp = OutputCompParamAddress(50, 0);
  // The presets show which neighbouring bits survive a setter. Key-in source 4 over 0x12 gives
  // 0x14, so the high half stays, while knee 3 over 0xF1 gives a plain 3.
  sd->m_abyScene[gate + 0] = 0x12;
  sd->m_abyScene[gate + 1] = 0x85;   // HPF off, frequency 5
  sd->m_abyScene[comp + 1] = 0x85;
  sd->m_abyScene[comp + 2] = 0xF1;
  struct Case {
    void (*set)();
    Write sent;
  };
  // Thresholds arrive as positions and are stored 54 lower, so 50 becomes -4; the gate range is
  // stored 70 lower. A filter frequency is stored 4 higher: 10 becomes 0x0E, and with the kept bit
  // 7 it is 0x8E.
  const Case cases[] = {
      {[] { SetInputGateThreshold(3, 0); }, SceneData(gate + 4, {uint8_t(-54)})},
      {[] { SetInputGateThreshold(3, 54); }, SceneData(gate + 4, {0})},
      {[] { SetInputGateRange(3, 0); }, SceneData(gate + 3, {uint8_t(-70)})},
      {[] { SetInputGateKeyInSource(3, 4); }, SceneData(gate + 0, {0x14})},
      {[] { SetGateKeyInFilterFreq(3, 0, 10); }, SceneData(gate + 1, {0x8E})},   // the OFF bit stays
      {[] { SetGateKeyInFilterOff(3, 0, 0); }, SceneBit(gate + 1, 7, 0)},
      {[] { SetGateKeyInFilterOff(3, 1, 1); }, SceneBit(gate + 2, 7, 1)},
      {[] { SetCompKnee(1, 50, 3); }, SceneData(comp + 2, {3})},
      {[] { SetCompKeyInFilterOn(1, 50, 0); }, SceneData(comp + 1, {0x05})},
      {[] { SetCompKeyInFilterType(1, 1, 50, 1); }, SceneData(comp + 0, {0x80})},
      {[] { SetCompThreshold(0, 3, 50); }, SceneData(InputCompParamAddress(3, 4), {uint8_t(-4)})},
      {[] { SetInputGateOn(3, 1); }, SceneBit(10066, 3, 1)},
      {[] { SetOutputCompOn(73, 1); }, SceneBit(17748, 0, 1)},   // STEREO A shares one bit
      {[] { SetOutputCompLink(72, 1); }, SceneBit(2293, 0, 1)},
      {[] { SetOutputCompLink(75, 1); }, SceneBit(2293, 1, 1)},
      {[] { SetInputCompLink(99, 1); }, SceneBit(InputPairFlagAddress(447, 99), 5, 1)},
      {[] { SetInputGateLink(3, 1); }, SceneBit(444, 1, 1)},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].set();
    EXPECT_EQ(Sent(), std::vector<Write>{cases[i].sent}) << "row " << i;
  }
}

TEST_F(DynamicsAccessorsTest, AFrequencyChangeKeepsAnOffBitStillOnItsWay) {
  // The image byte is still 0 here, so a setter composing from the image alone would send 0x0E and
  // switch the filter back on.
  const int hpf = InputGateParamAddress(3, 1);
  SetGateKeyInFilterOff(3, 0, 1);
  SetGateKeyInFilterFreq(3, 0, 10);   // before the bit write's echo
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(hpf, 7, 1), SceneData(hpf, {0x8E})}));
}

TEST_F(DynamicsAccessorsTest, EditRecordHoldsOneRecordForGateAndCompressor) {
  SetInputGateOn(-1, 1);
  EXPECT_EQ(GetInputCompOn(-1), 1);
  SetInputCompOn(-1, 0);
  EXPECT_EQ(GetInputGateOn(-1), 0);
  // Position 10 is stored as 10 - 54 = -44 and shows up as compressor parameter 4, the same record
  // byte.
  SetInputGateThreshold(-1, 10);
  EXPECT_EQ(GetInputCompParam(-1, 4), uint8_t(-44));
  SetInputGateParam(-1, 5, 99);   // the raw setter has no record case
  EXPECT_EQ(GetInputGateParam(-1, 5), 0);
  SetOutputCompLink(-1, 1);
  EXPECT_EQ(GetInputGateLink(-1), 1);
  EXPECT_TRUE(Sent().empty());

  const uint8_t record[8] = {1, 2, 3, 4, 5, 6, 7, 8}, aux[8] = {9};
  StoreDynamicsEditRecord(1, 0, record, aux);
  uint8_t on, link, r[8], a[8];
  LoadDynamicsEditRecord(&on, &link, r, a);
  EXPECT_EQ(on, 1);
  EXPECT_EQ(link, 0);
  EXPECT_EQ(r[7], 8);
  EXPECT_EQ(a[0], 9);
  EXPECT_EQ(GetCompParam(1, -1, 7), 8);
}

// These are the first values past the end: inputs stop at 111, parameters at 7 and outputs at 75.
TEST_F(DynamicsAccessorsTest, OutOfRangeIsRefused) {
  SetInputGateParam(112, 0, 1);
  SetInputCompParam(0, 8, 1);
  SetOutputCompOn(76, 1);
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace datatest
