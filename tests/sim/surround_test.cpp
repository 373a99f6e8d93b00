// Surround panning laws and the surround record's rules.
#include <cmath>

#include "sim/rules/surround.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

// The right gain is the left law read at the mirrored position, -p. The squares of left, right and
// centre must add up to 38968 squared over the whole range of divergence and position.
TEST(SurroundPanning, EveryPositionKeepsConstantPower) {
  for (int d = 0; d <= 100; ++d) {
    for (int p = -63; p <= 63; ++p) {
      const double l = SurroundPanGain(d, p), r = SurroundPanGain(d, -p), c = SurroundCentreGain(d, p);
      ASSERT_NEAR(std::sqrt(l * l + r * r + c * c), 38968.0, 1.5) << d << " " << p;
      ASSERT_EQ(SurroundCentreGain(d, p), SurroundCentreGain(d, -p));
    }
  }
}

TEST(SurroundPanning, FixedPointsOfTheLaws) {
  const struct {
    // A centre of -1 marks a row whose centre gain is not checked. At divergence 0 and position 0
    // the two sides get 27554 each, which is 38968 divided by the square root of 2.
    int d, p, pan, centre;
  } cases[] = {{0, -63, 38968, 0},  {0, 0, 27554, 0},    {0, 63, 0, 0},       {50, 0, 22706, 22076},
               {50, 42, 0, -1},     {100, 0, 0, 38968},  {100, -63, 38968, 0}, {100, 1, 0, -1}};
  for (const auto& c : cases) {
    EXPECT_NEAR(SurroundPanGain(c.d, c.p), c.pan, 1) << c.d << " " << c.p;
    if (c.centre >= 0) {
      EXPECT_NEAR(SurroundCentreGain(c.d, c.p), c.centre, 1) << c.d << " " << c.p;
    }
  }
  // The far side's gain first reaches 0 at +42 for divergence 50.
  EXPECT_GT(SurroundPanGain(50, 41), 0);
}

TEST(SurroundPanning, GainsMapToTheLevelBelow) {
  EXPECT_EQ(SurroundLevelGain(127), 1637739690);
  EXPECT_EQ(SurroundLevelGain(0), 0);
  // Strictly rising gains, with no two levels alike, are what lets a gain be turned back into one
  // level.
  for (int level = 1; level < 128; ++level) ASSERT_GT(SurroundLevelGain(level), SurroundLevelGain(level - 1));
  EXPECT_EQ(VirtualCmuGainToLevel(int64_t{38968} * 38968 / 2), 109);
  EXPECT_EQ(VirtualCmuGainToLevel(int64_t{38968} * 27554 / 2), 99);
  EXPECT_EQ(VirtualCmuGainToLevel(0), 0);
}

TEST(SurroundPanning, ModeOneHasNoBusesAndTheLfeKeepsItsSend) {
  // Nonzero start values make the clearing visible. Mode 1 clears all eight entries, the last one
  // included, whereas mode 3 below leaves entry 7 at 44.
  uint8_t sends[8] = {5, 5, 5, 5, 5, 5, 5, 44};
  VirtualCmuSurroundSendLevels(10, -20, 30, 40, 1, sends);
  EXPECT_EQ(Bytes(sends, sends + 8), Bytes(8, 0));
  uint8_t lfe[8] = {5, 5, 5, 5, 5, 5, 5, 44};
  VirtualCmuSurroundSendLevels(0, 0, 0, 0, 3, lfe);
  EXPECT_EQ(lfe[7], 44);
  EXPECT_EQ(lfe[3], 0);   // MIX 20 is no bus of mode 3
}

using SurroundRecord = SimTest;

TEST_F(SurroundRecord, PartnerPositionFollowsTheLinkPattern) {
  const struct {
    int pattern;
    int written;   // CH 1 (even) or CH 2 (odd)
    // x and y are written; px and py are what the partner must get. Pattern 3 swaps the two and
    // pattern 5 negates both. Pattern 6 depends on the side written: CH 1 gives (y, -x) and CH 2
    // gives (-y, x), so each undoes the other.
    int8_t x, y, px, py;
  } cases[] = {{3, 0, 10, -20, -20, 10}, {6, 1, 10, -20, 20, 10}, {6, 0, 10, -20, -20, -10}, {5, 0, 7, 9, -7, -9}};
  for (const auto& c : cases) {
    VirtualCmu& fresh = FreshCmu();
    SimImage scene = fresh.engines[0].setA.Scene();
    // The fourth byte of CH 1's record holds the pattern in its top three bits and the link in bit
    // 0: pattern 6 gives 0xC1. It governs writes to CH 2 as well.
    scene[4188 + 3] = static_cast<uint8_t>(c.pattern << 5 | 1);   // link on, pattern
    const uint16_t at = static_cast<uint16_t>(4188 + 4 * c.written);
    VirtualCmuReceiveScene(fresh, DataWrite(AREA_SCENE, at, {static_cast<uint8_t>(c.x), static_cast<uint8_t>(c.y)}).data());
    // Records are 4 bytes long, and flipping the lowest bit of the index turns 4188 into 4192 and
    // back.
    const uint16_t partner = static_cast<uint16_t>(4188 + 4 * (c.written ^ 1));
    EXPECT_EQ(static_cast<int8_t>(scene[partner]), c.px) << c.pattern << " " << c.written;
    EXPECT_EQ(static_cast<int8_t>(scene[partner + 1]), c.py) << c.pattern << " " << c.written;
  }
}

TEST_F(SurroundRecord, PositionInModeOneAnswersSevenZeroSends) {
  Scene()[2347] = 1;
  // A nonzero send, so that the zeros answered below cannot be just the image's initial state.
  Scene()[3012 + 16] = 50;
  WriteScene(DataWrite(AREA_SCENE, 4188, {20}));
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(LinkAddress(host.sent[1].data()), 3012 + 16);
  // Seven values, not eight: the eighth send is left out of the answer.
  EXPECT_EQ(Data(host.sent[1]), Bytes(7, 0));
}

TEST_F(SurroundRecord, LinkedDivergenceMovesFrontAndRearTogether) {
  SetBit(Scene(), 832, 0);
  // The write names only the rear byte, 689, yet the front at 688 must follow, so the link works
  // in both directions.
  WriteScene(DataWrite(AREA_SCENE, 689, {40}));   // CH 1 rear divergence
  EXPECT_EQ(Scene(688), 40);
  EXPECT_EQ(Scene(689), 40);
  Scene()[688] = 70;
  SetBit(Scene(), 832, 1, false);
  WriteScene(BitWrite(AREA_SCENE, 832, 1, 1));   // CH 2's LINK on copies its front to its rear
  // Set directly in the image, so no rule runs and the rear does not follow yet. The next LINK on
  // finds the bit already set and must still copy 30 to the rear.
  Scene()[694] = 30;
  WriteScene(BitWrite(AREA_SCENE, 832, 1, 1));
  EXPECT_EQ(Scene(695), 30);
}

}  // namespace
}  // namespace simtest
