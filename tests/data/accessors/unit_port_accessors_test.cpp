/*
 * Checks how a port number is turned into the bytes and bits of its unit, which depends on the
 * card model found in the unit image. A unit has 32 ports in eight slots of four, and its settings
 * fill a block of 38 bytes starting at 148 + 38 * unit. Ports from 321 up in these tests are
 * internal sources kept in the Console Setup or the scene. Cards have to be placed before an
 * address is asked for.
 */
#include "data/accessors/unit_port_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

class UnitPortTest : public AccessorTest {
 protected:
  void Card(int unit, int slot, int model) { sd->m_abyUnit[20 + 8 * unit + slot] = uint8_t(model); }
};

TEST_F(UnitPortTest, BitAndByteAddressesByCardModel) {
  Card(1, 1, 40);   // port 37: unit 1, slot 1, an ordinary card
  Card(0, 1, 112);  // ports 4-7: a two-channel A/B card
  Card(0, 2, 118);  // ports 8-11
  Card(0, 3, 127);  // ports 12-15
  Card(0, 4, 255);  // ports 16-19
  struct Case {
    int port;
    bool b;
    int abByte, abBit, phantomByte, phantomBit, switchByte, switchBit, gain;
  };
  // Gain bytes start six into the block: port 37 is port 5 of unit 1, so 186 + 6 + 5 = 197. The
  // A/B card has a byte for each input of its two channels, so port 4 on B uses 159 and port 5 on
  // A uses 160. An empty slot has no gain, shown as -1.
  const Case cases[] = {
      {37, false, 186, 3, 188, 0, 532, 5, 197},
      {4, true, 148, 2, 150, 5, 528, 5, 159},
      {5, false, 148, 3, 150, 6, 528, 6, 160},
      {9, false, 148, 5, 151, 1, 529, 1, 163},
      {13, false, 148, 7, 151, 0, -1, -1, 167},
      {17, false, 149, 1, 152, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    int byte = 0, bit = 0;
    // The gain, phantom and switch places of an A/B card follow the selected input, so the select
    // bit must be in the image before the queries.
    if (c.b) sd->m_abyUnit[c.abByte] |= uint8_t(1 << c.abBit);
    ASSERT_TRUE(PortAbSelectBit(c.port, &byte, &bit));
    EXPECT_EQ(byte, c.abByte) << c.port;
    EXPECT_EQ(bit, c.abBit) << c.port;
    ASSERT_TRUE(PortPhantomBit(c.port, &byte, &bit));
    EXPECT_EQ(byte, c.phantomByte) << c.port;
    EXPECT_EQ(bit, c.phantomBit) << c.port;
    bool hasSwitch = PortSwitch2Bit(0, c.port, &byte, &bit);
    EXPECT_EQ(hasSwitch, c.switchByte >= 0) << c.port;
    if (hasSwitch) {
      EXPECT_EQ(byte, c.switchByte) << c.port;
      EXPECT_EQ(bit, c.switchBit) << c.port;
    }
    EXPECT_EQ(PortGainAddress(c.port), c.gain) << c.port;
  }
}

TEST_F(UnitPortTest, GainOfUnitPortsAndInternalSources) {
  Card(1, 1, 40);
  SetPortGain(37, 30);
  SetPortGain(322, 20);
  SetPortGain(333, 11);
  SetPortGain(350, 12);
  // Port 372 has no gain: nothing is sent, and reading it gives 255.
  SetPortGain(372, 12);
  std::vector<Write> sent = Sent();
  // Gains are stored 10 lower than they are passed, so 30 is sent as 20 and 11 as 1.
  EXPECT_EQ(sent, (std::vector<Write>{DataAt(AREA_UNIT, 197, {20}), DataAt(AREA_CONSOLE_SETUP, 46, {10}),
                                      SceneData(12401, {1}), SceneData(14778, {2})}));
  EXPECT_EQ(sd->m_abyConsoleSetup[0][46], 10);
  sd->m_abyUnit[197] = 250;
  // 250 + 10 = 260, which is 4 in eight bits.
  EXPECT_EQ(GetPortGain(37) & 0xFF, 4);   // the shown value wraps in 8 bits
  EXPECT_EQ(GetPortGain(372) & 0xFF, 255);
}

TEST_F(UnitPortTest, AGainStaysInsideItsUnitsBlock) {
  Card(0, 7, 112);   // ports 28-31: a two-channel A/B card in the last slot of unit 0
  sd->m_abyUnit[148 + 1] |= 0x80;   // port 29 on its B input
  SetPortGain(29, 20);
  SetPortGain(31, 20);   // would reach byte 186, the A/B select of unit 1
  // Only port 29 is written. Its B input uses offset 37, the last byte of the 38 byte block of
  // unit 0.
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_UNIT, 148 + 37, {10})}));
  EXPECT_EQ(PortGainAddress(31), -1);
  EXPECT_EQ(GetPortGain(31) & 0xFF, 255);
}

TEST_F(UnitPortTest, AbLinkWritesBothNeighbours) {
  Card(0, 0, 40);
  sd->m_abyPatch[148 + 2 * 2] = 0;
  sd->m_abyPatch[148 + 2 * 2 + 1] = 3;   // input 2 on port 3
  sd->m_abyScene[InputPairFlagAddress(435, 2)] = 0x02;   // A/B LINK of the pair (2, 3)
  SetInputChannelInputB(2, 1);
  // With -1 as the channel there is no link to follow, so this call adds a single write, while the
  // linked input above wrote two.
  SetPortInputB(-1, 3, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_UNIT, 148, 3, 1), BitAt(AREA_UNIT, 148, 2, 1),
                                         BitAt(AREA_UNIT, 148, 2, 1)}));
  SetPortSwitch2(0, 321, 1);
  SetPortSwitch2(0, 330, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_CONSOLE_SETUP, 240, 3, 1), BitAt(AREA_CONSOLE_SETUP, 242, 6, 1)}));
  SetInputAbLink(97, 1);
  SetInputGainGang(97, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneBit(InputPairFlagAddress(435, 97), 4, 1),
                                         SceneBit(InputPairFlagAddress(432, 97), 0, 1)}));
}

TEST_F(UnitPortTest, UnitAndCardBehindAPort) {
  sd->m_abyUnit[4 + 1] = 6;   // second half of a digital I/O unit
  Card(1, 5, 77);
  int type = 0, card = 0;
  // Port 9 of a digital unit is on its second card at eight ports a card. The second half of the
  // unit starts at slot 4, which makes it slot 5.
  GetPortUnitAndCard(0, 32 + 9, &type, &card);
  EXPECT_EQ(type, 6);
  EXPECT_EQ(card, 77);
  for (int a = 764; a < 1148; a += 2) sd->m_abyPatch[a] = sd->m_abyPatch[a + 1] = 0xFF;
  // Output port (64 + 16) / 2 = 40 carries source 42. The lookup for outputs goes from the source
  // through the patch to the port, and port 40 is unit 1, slot 8 / 4 = 2.
  sd->m_abyPatch[764 + 64 + 16] = 0;
  sd->m_abyPatch[764 + 64 + 16 + 1] = 42;   // output unit 2, slot 3
  sd->m_abyUnit[14 + 1] = 3;
  sd->m_abyUnit[100 + 8 + 2] = 55;
  GetPortUnitAndCard(1, 42, &type, &card);
  EXPECT_EQ(type, 3);
  EXPECT_EQ(card, 55);
  // Source 43 feeds no port, so both results are 255.
  GetPortUnitAndCard(1, 43, &type, &card);
  EXPECT_EQ(type, 255);
  EXPECT_EQ(card, 255);
}

}  // namespace
}  // namespace datatest
