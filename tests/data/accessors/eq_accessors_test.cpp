/*
 * Checks the EQ, HPF and attenuator accessors on three levels: the write a setter sends, the image
 * a getter reads and the edit record behind channel -1. Setters for real channels leave the image
 * alone until the echo, which the tests imitate by assigning the image byte themselves. Several
 * fields share one byte, so a setter has to merge its bits with the image and with edits still on
 * their way. Sent() hands over the writes collected so far and empties the list.
 */
#include "data/accessors/eq_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using EqAccessorsTest = AccessorTest;

TEST_F(EqAccessorsTest, SettersSendTheFieldAndLeaveTheImage) {
  struct Case {
    void (*set)();
    Write sent;
  };
  // The attenuator position is stored 96 lower, so 0 to 120 becomes -96 to 24. A band takes four
  // bytes: input band 2, parameter 1 is byte 2 x 4 + 1 = 9. An output's six bands fill 24 bytes,
  // so output 1, band 5, parameter 3 lies at 24 + 23.
  const Case cases[] = {
      {[] { SetInputHpfOn(0, 1); }, SceneBit(10060, 0, 1)},
      {[] { SetInputEqOn(9, 5); }, SceneBit(10064, 1, 1)},       // any non-zero value is 1
      {[] { SetInputHpfFreq(1, 30); }, SceneData(10597, {30})},
      {[] { SetInputAtt(0, 0); }, SceneData(10180, {uint8_t(-96)})},
      {[] { SetInputAtt(0, 120); }, SceneData(10180, {24})},
      {[] { SetInputEqBandParam(0, 2, 1, 77); }, SceneData(10204 + 9, {77})},
      {[] { SetInputGainAdjust(100, 1); }, SceneBit(372, 4, 1)},
      {[] { SetAutoGainAdjustEnable(1); }, SceneBit(2337, 0, 1)},
      {[] { SetOutputEqOn(72, 1); }, SceneBit(17747, 0, 1)},
      {[] { SetOutputEqOn(73, 1); }, SceneBit(17747, 0, 1)},   // STEREO A L and R share the bit
      {[] { SetOutputEqOn(74, 1); }, SceneBit(17747, 1, 1)},
      {[] { SetOutputEqBandParam(1, 5, 3, 0x20); }, SceneData(16080 + 24 + 23, {0x20})},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    cases[i].set();
    EXPECT_EQ(Sent(), std::vector<Write>{cases[i].sent}) << "row " << i;
  }
  EXPECT_EQ(sd->m_abyScene[10060], 0);
}

TEST_F(EqAccessorsTest, GettersReadTheImage) {
  sd->m_abyScene[10180] = uint8_t(-20);
  EXPECT_EQ(GetInputAtt(0), -20);
  sd->m_abyScene[17747] = 0x02;
  EXPECT_EQ(GetOutputEqOn(74), 1);
  EXPECT_EQ(GetOutputEqOn(75), 1);
  EXPECT_EQ(GetOutputEqOn(72), 0);
  // 0xC3 carries the crossover gain in its top two bits (3) and the band type in its low three
  // bits (3, the HPF).
  sd->m_abyScene[OutputEqParamAddress(3, 0, 3)] = 0xC3;
  EXPECT_EQ(GetOutputEqCrossoverGain(3), 3);
  EXPECT_EQ(IsOutputEqHpfLpf(3, 0), 1);
}

TEST_F(EqAccessorsTest, HpfSlopeReplacesOnlyItsChannelsBitsOfTheSharedByte) {
  // Four channels share the byte with two bits each, the lowest channel in the lowest bits, so
  // channel 5 owns bits 2 and 3.
  int address = NormalInputQuarterAddress(5);
  sd->m_abyScene[address] = 0b11'01'10'01;   // channels 7, 6, 5, 4
  SetInputHpfSlope(5, 2);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(address, {0b11'01'10'01})});   // bits 2-3 were already 2
  SetInputHpfSlope(5, 0);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(address, {0b11'01'00'01})});
  EXPECT_EQ(GetInputHpfSlope(5), 0b11'01'10'01);   // the whole byte, from the image
}

TEST_F(EqAccessorsTest, QuickEditsOfOneByteKeepEachOtherUntilTheEchoArrives) {
  int flags = InputEqParamAddress(0, 0, 3);
  // The type sits in bits 0-2, the slope from bit 3 and the crossover gain in bits 6-7: 0x03, then
  // 2 << 3 added makes 0x13, then 1 << 6 makes 0x53.
  SetInputEqLowHpf(0, 1);
  SetInputEqLowHpfSlope(0, 2);   // before the first write's echo
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(flags, {0x03}), SceneData(flags, {0x13})}));
  // This echo is older than the last edit, so the next setter must still build on 0x13; starting
  // from the image would lose the slope.
  sd->m_abyScene[flags] = 0x03;   // the first echo
  SetInputEqCrossoverGain(0, 1);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(flags, {0x53})});
  sd->m_abyScene[flags] = 0x53;   // the last echo
  sd->m_abyScene[flags] = 0x40;   // then the console changes the byte itself
  // 0x40 is none of the values sent above, so the image counts again: the result is 0x43, without
  // the earlier slope bits.
  SetInputEqLowHpf(0, 1);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(flags, {0x43})});
}

TEST_F(EqAccessorsTest, BandTypesReplaceThePreviousType) {
  int flags = OutputEqParamAddress(0, 5, 3);
  // Only the low three bits change with the type: 4 becomes 2 for shelving and 0 for none, while
  // 0x38 stays throughout.
  sd->m_abyScene[flags] = 0x3C;   // LPF with slope and bypass
  SetOutputEqShelving(0, 5, 1);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(flags, {0x3A})});
  SetOutputEqHpfLpf(0, 5, 0);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(flags, {0x38})});
  // Switching the HPF off clears whatever type is set: 0x41 holds type 1, not the HPF's 3, and
  // still becomes 0x40.
  sd->m_abyScene[InputEqParamAddress(2, 0, 3)] = 0x41;
  SetInputEqLowHpf(2, 0);
  EXPECT_EQ(Sent(), std::vector<Write>{SceneData(InputEqParamAddress(2, 0, 3), {0x40})});
  SetInputEqShelving(2, 3, 1);
  EXPECT_EQ(Sent()[0].data, Bytes{0x02});
}

TEST_F(EqAccessorsTest, EditRecordChangesAtOnceAndSendsNothing) {
  SetInputHpfOn(-1, 1);
  SetInputHpfSlope(-1, 2);
  SetInputAtt(-1, 100);
  SetInputEqLowHpf(-1, 1);
  SetOutputEqOn(-1, 1);
  SetOutputEqBandBypass(-1, 2, 1);
  SetInputGainAdjust(-1, 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GetInputHpfOn(-1), 1);
  EXPECT_EQ(GetInputHpfSlope(-1), 2);
  EXPECT_EQ(GetInputAtt(-1), 4);
  EXPECT_EQ(IsInputEqLowHpf(-1), 1);
  EXPECT_EQ(GetOutputEqOn(-1), 1);
  EXPECT_EQ(IsOutputEqBandBypass(-1, 2), 1);
  // The record has no place for the gain adjustment, so the value set above is dropped and reads
  // 0.
  EXPECT_EQ(GetInputGainAdjust(-1), 0);

  uint8_t hpf[3], att, on, bands[16];
  LoadInputEqEditRecord(hpf, &att, &on, bands);
  EXPECT_EQ(hpf[0], 1);
  EXPECT_EQ(hpf[2], 2);
  EXPECT_EQ(int8_t(att), 4);
  // Byte 3 of a band holds its type, so bands[3] is the flag byte of band 0.
  EXPECT_EQ(bands[3], EQ_HPF);
}

TEST_F(EqAccessorsTest, OutOfRangeIsRefused) {
  SetInputHpfOn(112, 1);
  SetInputEqBandParam(0, 4, 0, 1);
  SetInputEqBandParam(0, 0, 4, 1);
  SetOutputEqOn(76, 1);
  SetOutputEqBandParam(0, 6, 0, 1);
  // -2 is refused too; -1 is the one negative channel with a meaning.
  SetInputAtt(-2, 10);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(GetInputEqBandParam(200, 0, 0), 0);
  InputEqSource source{};
  EXPECT_FALSE(GetInputEqAddresses(112, &source));
  ASSERT_TRUE(GetInputEqAddresses(5, &source));
  // Channel 5 is the second of its group of four, hence a shift of 2 bits. The bands pointer leads
  // into the live scene image, not to a copy.
  EXPECT_EQ(source.hpfSlopeShift, 2);
  EXPECT_EQ(source.bands, sd->m_abyScene + InputEqParamAddress(5, 0, 0));
}

}  // namespace
}  // namespace datatest
