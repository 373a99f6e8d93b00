// Where a unit record keeps each port's settings, by card model: the rows that differ between
// the two-input, four-channel and eight-channel cards, and the ports that have no such setting.
#include "data/io/unit_entry_ports.h"

#include <array>
#include <cstdint>

#include <gtest/gtest.h>

#include "data/io/card_models.h"
#include "data/io/unit_types.h"

namespace {

constexpr int kDigitalCard = 4;   // eight channels

// Input unit 2 (u = 1) holding `card` at every position; output unit 1 a VNR4-DA unit.
std::array<uint8_t, 2976> RecordWith(int type, int card) {
  std::array<uint8_t, 2976> r{};
  r.fill(0);
  for (int u = 0; u < UNIT_SLOTS; ++u) r[UNIT_TYPES_AT + u] = UNIT_TYPE_NONE;
  r[UNIT_TYPES_AT + 1] = static_cast<uint8_t>(type);
  for (int p = 0; p < CARD_SLOTS_PER_UNIT; ++p) r[UNIT_CARDS_AT + 8 + p] = static_cast<uint8_t>(card);
  r[UNIT_TYPES_AT + INPUT_UNIT_SLOTS] = 3;
  for (int p = 0; p < CARD_SLOTS_PER_UNIT; ++p) r[100 + p] = CARD_VNR4_DA;
  return r;
}

TEST(UnitEntryPorts, AddressesFollowTheCardModel) {
  struct Case {
    int type, card, p, c, ab;
    int phantomByte, phantomBit, switchByte, switchBit, gain, name;
  };
  // u = 1: settings block 186, switch-2 bytes 532, port names 1040.
  const Case cases[] = {
      {0, CARD_VNR2_MLAB, 3, 1, 1, 186 + 2 + 1, 4 + 2 + 1, 532 + 1, 4 + 2 + 1, 186 + 6 + 12 + 2 + 1, 1040 + 48 + 8 + 4},
      {0, CARD_VNR2_ML, 6, 0, 0, 186 + 2 + 3, 0, 532 + 3, 0, 186 + 6 + 24, 1040 + 96},
      {0, CARD_VNR4_MLF, 5, 3, 0, 186 + 2 + 2, 4 + 3, 532 + 2, 4 + 3, 186 + 6 + 20 + 3, 1040 + 80 + 12},
      {0, CARD_VNR4_AD, 2, 2, 0, -1, 0, 532 + 1, 2, 186 + 6 + 8 + 2, 1040 + 32 + 8},
      {UNIT_RXZ3_IN_HIGH, kDigitalCard, 6, 7, 0, -1, 0, 532 + 2, 7, 186 + 6 + 16 + 7, 1040 + 64 + 28},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.card);
    const auto r = RecordWith(k.type, k.card);
    const UnitEntryPort port{SIDE_INPUT, 1, k.p, k.c, k.ab};
    const UnitEntryBit phantom = UnitEntryPhantomBit(r.data(), port);
    EXPECT_EQ(phantom.byte, k.phantomByte);
    if (phantom.Valid()) {
      EXPECT_EQ(phantom.bit, k.phantomBit);
    }
    const UnitEntryBit sw = UnitEntrySwitch2Bit(r.data(), port);
    EXPECT_EQ(sw.byte, k.switchByte);
    EXPECT_EQ(sw.bit, k.switchBit);
    EXPECT_EQ(UnitEntryGainAddress(r.data(), port), k.gain);
    EXPECT_EQ(UnitEntryPortNameAddress(r.data(), port), k.name);
  }
}

TEST(UnitEntryPorts, PortsOutsideTheirUnitOrCardHaveNoSetting) {
  const auto r = RecordWith(0, CARD_VNR4_AD);
  const UnitEntryPort outside[] = {
      {SIDE_INPUT, 1, 0, 4, 0},    // a four-channel card's fifth channel
      {SIDE_INPUT, 1, 8, 0, 0},    // past the last position
      {SIDE_INPUT, 0, 0, 0, 0},    // no unit there
      {SIDE_INPUT, 10, 0, 0, 0},   // past the input slots
      {SIDE_OUTPUT, 0, 0, 0, 0},   // an output port has no head amp
  };
  for (const UnitEntryPort& port : outside) {
    SCOPED_TRACE(port.unit * 100 + port.position * 10 + port.channel);
    EXPECT_EQ(UnitEntryGainAddress(r.data(), port), -1);
    EXPECT_FALSE(UnitEntrySwitch2Bit(r.data(), port).Valid());
    EXPECT_FALSE(UnitEntryInputBBit(r.data(), port).Valid());
  }
  // The output unit's ports have names at 2192 on; an unknown type reads as no unit.
  EXPECT_EQ(UnitEntryPortNameAddress(r.data(), {SIDE_OUTPUT, 0, 2, 1, 0}), 2192 + 32 + 4);
  auto unknown = r;
  unknown[UNIT_TYPES_AT + 1] = 0x40;
  EXPECT_EQ(UnitEntryType(unknown.data(), SIDE_INPUT, 1), UNIT_TYPE_UNKNOWN);
  EXPECT_EQ(UnitEntryCard(unknown.data(), SIDE_INPUT, 1, 0), CARD_NONE);
  // Bit 7 (not usable) is masked off.
  unknown[UNIT_TYPES_AT + 1] = 0x80 | UNIT_RXZ3_IN_LOW;
  EXPECT_EQ(UnitEntryType(unknown.data(), SIDE_INPUT, 1), UNIT_RXZ3_IN_LOW);
}

}  // namespace
