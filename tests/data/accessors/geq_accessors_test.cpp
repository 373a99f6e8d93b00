/*
 * Checks the graphic EQ accessors: limiting stored gains to a range, passing them to a linked
 * partner, and the packed flag, notch and fader layer bytes. Presets go straight into the images,
 * and the writes are then compared as a whole list, so both their order and the absence of refused
 * calls count.
 */
#include "data/accessors/geq_accessors.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

using GeqTest = AccessorTest;

// Fills the bands after the given ones with 0, up to the 31 that one write carries. More than 31
// values would run past the end.
Bytes Gains(std::initializer_list<int> first) {
  Bytes bands(31, 0);
  size_t i = 0;
  for (int g : first) bands[i++] = uint8_t(g);
  return bands;
}

TEST_F(GeqTest, ClampingKeepsTheGainsInsideTheRange) {
  struct Case {
    int range;
    Bytes clamped;
  };
  // The gains lie on both sides of each limit. Range 3 runs from -48 to 0, so 5 and 40 both become
  // 0; 7 is no known range, and the gains go out unchanged.
  const Bytes stored = Gains({-50, -30, -20, 5, 40});
  const Case cases[] = {{0, Gains({-30, -30, -20, 5, 30})}, {1, Gains({-24, -24, -20, 5, 24})},
                        {2, Gains({-12, -12, -12, 5, 12})}, {3, Gains({-48, -30, -20, 0, 0})},
                        {7, stored}};
  for (const Case& c : cases) {
    std::copy(stored.begin(), stored.end(), sd->m_abyScene + GeqBandAddress(5, 0));
    // Forgets the bytes sent for the previous row, so that this one starts from the stored gains.
    ResetPendingBytes();
    ClampGeqBandsToRange(5, c.range);
    EXPECT_EQ(Sent(), std::vector<Write>{SceneData(GeqBandAddress(5, 0), c.clamped)}) << c.range;
  }
}

TEST_F(GeqTest, ALinkedPartnerTakesTheClampedGains) {
  sd->m_abyScene[19824] = 0x02;   // GEQ 3-4 linked
  // The partner's own bands are all 0, so the second write shows that it receives GEQ 2's limited
  // gains.
  const Bytes mine = Gains({10, 20});
  std::copy(mine.begin(), mine.end(), sd->m_abyScene + GeqBandAddress(2, 0));
  ClampGeqBandsToRange(2, 2);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(GeqBandAddress(2, 0), Gains({10, 12})),
                                         SceneData(GeqBandAddress(3, 0), Gains({10, 12}))}));
}

TEST_F(GeqTest, FlagByteNotchesAndPanel) {
  const int flags = GeqFlagAddress(1);
  sd->m_abyScene[flags] = 0x1F;
  // The range sits above the five switch bits: 2 << 5 over 0x1F gives 0x5F. Notch n has bit n + 1,
  // and notch values are stored 8 higher, so 12 goes out as 20.
  SetGeqRange(1, 2);
  SetGeqNotchOn(1, 3, 1);
  SetGeqOn(1, 0);
  SetGeqNotchValue0(1, 0, 12);
  SetGeqBandGain(1, 30, -5);
  // GEQ 24 and, below, notch 4 do not exist; neither call appears in the list.
  SetGeqBandGain(24, 0, 1);
  SetGeqNotchOn(1, 4, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{SceneData(flags, {0x5F}), SceneBit(flags, 4, 1), SceneBit(flags, 0, 0),
                                         SceneData(GeqParamAddress(1, 0, 0), {20}),
                                         SceneData(GeqBandAddress(1, 30), {uint8_t(-5)})}));
  EXPECT_EQ(GetGeqRange(1), 0);
  // 0x80 gives range number 4, which is unknown and reads as -1.
  sd->m_abyScene[flags] = 0x80;
  EXPECT_EQ(GetGeqRange(1), -1);
  const std::pair<int, int> notch[] = {{5, 0}, {8, 0}, {20, 12}};
  for (auto [stored, shown] : notch) {
    sd->m_abyScene[GeqParamAddress(1, 2, 0)] = uint8_t(stored);
    EXPECT_EQ(GetGeqNotchValue0(1, 2), shown);
  }
  const std::pair<int, int> layers[] = {{0x07, 1}, {0x17, 1}, {0x06, 0}, {0x08, 2}, {0x87, -1}, {0x80, -1}, {0x03, -1}, {0x00, 3}};
  for (auto [byte, layer] : layers) {
    sd->m_abyConsoleSetup[0][135] = uint8_t(byte);
    EXPECT_EQ(GetGeqFaderLayer(), layer) << byte;
  }
  uint8_t g = 6;
  ToggleLowBit(g);
  EXPECT_EQ(g, 7);
}

}  // namespace
}  // namespace datatest
