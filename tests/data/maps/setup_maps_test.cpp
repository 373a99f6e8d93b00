/*
 * Checks the address maps and small routines around the fader, setup and tracking areas. The first
 * tests call plain functions with numbers or with a local byte image, so they need no store. The
 * tests on the accessor fixture write bytes straight into the store, call a routine, and then look
 * at the bytes, the writes sent and the messages shown. Sent gives only the writes made since it
 * was last called, so the order of these checks matters.
 */
#include "data/maps/setup_maps.h"

#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

TEST(FaderDbSteps, TableHoldsTheGivenSteps) {
  const std::pair<int, int> steps[] = {{0, 0},    {1, 96},   {4, 192},  {5, 197},   {19, 256}, {20, 258},
                                       {67, 352}, {68, 353}, {123, 408}, {124, 410}, {127, 416}};
  for (auto [position, step] : steps) EXPECT_EQ(FaderDbStep(position), step) << position;
  // The steps must rise strictly, or two positions would be equally near to the same target.
  for (int p = 1; p < FADER_POSITIONS; ++p) EXPECT_GT(FaderDbStep(p), FaderDbStep(p - 1)) << p;
}

// A move is first limited to 48 steps either way: from position 4, step 192, -200 becomes -48 and
// the target 144. FaderDbDifference has the same limit, so 0 to 127 gives 48 and not 416.
TEST(FaderDbSteps, OffsetsFindTheNearestPositionWithTheTieRules) {
  struct Case {
    int position, steps, expected;
  };
  const Case cases[] = {
      {100, 3, 103},  {100, -3, 97},
      {4, -200, 3},   // target 144 halfway between 2 (128) and 3 (160): the one nearer the start
      {2, 16, 2},     // target 144 again, searching upward: the low bound
      {1, -48, 1},    // target 48 halfway between 0 and 1, searching downward: the high bound
      {0, 1, 0},      {126, 48, 127}, {3, -200, 2}, {50, 0, 50},
      {128 + 100, 3, 103},   // the position is taken modulo 128
  };
  for (const Case& c : cases) EXPECT_EQ(OffsetFaderByDb(c.position, c.steps), c.expected) << c.position << " " << c.steps;
  EXPECT_EQ(FaderDbDifference(0, 127), 48);
  EXPECT_EQ(FaderDbDifference(127, 0), -48);
  EXPECT_EQ(FaderDbDifference(100, 103), 3);
}

// Input channel 50 at base 16 is in bank 1, so 16 + 56 + 2 = 74. The two STEREO buses lie between
// MIX and MATRIX: output 72 is at 140 + 48 = 188, 74 at 189, and 50 at 190 + 2 = 192. Output 76
// gives SLOW_NO_ADDRESS from the Slow maps but 0 from the Fader ones.
TEST(SetupAreaMaps, AddressesOfTheFaderEngineSetupAndTrackingAreas) {
  struct Case {
    int got, expected;
  };
  const Case cases[] = {
      {FaderInputLevelAddress(16, 50), 74},        {FaderInputLevelAddress(16, 100), 68},
      {FaderInputLevelAddress(258, 0), 258},       {FaderInputLevelAddress(17, 0), 0},
      {FaderInputBitAddress(0, 60), 9},            {FaderInputBitAddress(242, 105), 256},
      {SlowOutputByteAddress(50), 192},          {SlowOutputByteAddress(74), 189},
      {SlowOutputBitAddress(50), 136},            {FaderDcaBitAddress(9), 215},
      {SlowOutputBitAddress(47), 133},             {SlowOutputBitAddress(75), 134},
      {SlowOutputByteAddress(0), 140},             {SlowOutputByteAddress(72), 188},
      {SlowOutputBitAddress(76), SLOW_NO_ADDRESS}, {SlowOutputByteAddress(-1), SLOW_NO_ADDRESS},
      {FaderOutputLevelAddress(50), 192},          {FaderOutputLevelAddress(74), 189},
      {FaderOutputBitAddress(75), 134},            {FaderOutputLevelAddress(76), 0},
      {EngineSetupInputBitAddress(82, 19), 84},    {EngineSetupInputBitAddress(190, 97), 202},
      {EngineSetupInputBitAddress(83, 0), 0},      {EngineSetupOutputBitAddress(96, 50), 102},
      {EngineSetupOutputBitAddress(204, 75), 189}, {EngineSetupInputByteAddress(99), 581},
      {EngineSetupOutputByteAddress(49), 614},     {EngineSetupOutputByteAddress(73), 612},
      {OutputTrackingByteAddress(880, 60), 942},   {OutputTrackingByteAddress(176, 75), 225},
      {InputTrackingBitAddress(33, 0), 0},         {InputTrackingBitAddress(32, 100), 44},
      {OutputTrackingBitAddress(46, 50), 53},      {InputTrackingByteAddress(768, 100), 868},
      {TrackingGroupByteAddress(966, 11), 977},    {TrackingGroupBitAddress(58, 9), 59},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].got, cases[i].expected) << "row " << i;
}

// Undoes the bit maps: address 84, bit 3 is (84 - 82) * 8 + 3 = 19. Byte 81 is split, with bit 2
// under id 80 and bit 5 under 96 as output 74. Addresses 79 and 684 are outside and give id 0.
TEST(SetupAreaMaps, EngineSetupReverseMap) {
  struct Case {
    int address, bit, id, channel;
  };
  const Case cases[] = {
      {84, 3, 82, 19},   {81, 5, 96, 74},   {81, 2, 80, 10},   {133, 1, 124, 74}, {125, 1, 124, 9},
      {225, 1, 216, 72}, {289, 0, 280, 70}, {160, 0, 160, -1}, {500, 3, 500, -1}, {400, 3, 372, -1},
      {79, 0, 0, -1},    {684, 0, 0, -1},   {82, SCENE_NO_BIT, 82, -1},
  };
  for (const Case& c : cases) {
    int channel = 0, index = 0;
    EXPECT_EQ(EngineSetupAddressToParam(c.address, &channel, &index, c.bit), c.id) << c.address;
    EXPECT_EQ(channel, c.channel) << c.address;
    EXPECT_EQ(index, -1);
  }
}

TEST(ConsoleSetupRoutines, SelectionCycleAndRoutingWord) {
  uint8_t cs[CONSOLE_SETUP_IMAGE_SIZE] = {};
  // Byte 258 holds the enabled entries as bits, here 1 and 5; bytes 260 and 261 hold the current
  // entry of the two selections. From 5 the walk wraps round to 1, and with no bit set the current
  // entry stays.
  cs[258] = 0x22;
  cs[260] = 5;
  EXPECT_EQ(NextEnabledSelection(cs, 0), 1);
  cs[260] = 1;
  EXPECT_EQ(NextEnabledSelection(cs, 0), 5);
  cs[258] = 0;
  EXPECT_EQ(NextEnabledSelection(cs, 0), 1);
  cs[258] = 0x01;
  cs[261] = 7;   // from 7 the walk starts again at 0
  EXPECT_EQ(NextEnabledSelection(cs, 1), 0);

  uint8_t zero[CONSOLE_SETUP_IMAGE_SIZE] = {};
  uint16_t word = ComposeRoutingWord(zero);
  // Four fields of three bits and two of two bits: 1 << 3, 2 << 6, 3 << 9 and 1 << 14 add up to
  // 18056.
  EXPECT_EQ(word, 18056);
  const int fields[] = {0, 1, 2, 3, 0, 1};
  for (int f = 0; f < 6; ++f) EXPECT_EQ(GetRoutingField(f, word), fields[f]);
  // Bit 1 of byte 259 swaps fields 0 and 1; bit 3, tried next, swaps 2 with 3 and 4 with 5.
  zero[259] = 0x02;
  EXPECT_EQ(ComposeRoutingWord(zero), 1 | 0 << 3 | 2 << 6 | 3 << 9 | 0 << 12 | 1 << 14);
  zero[259] = 0x08;
  EXPECT_EQ(ComposeRoutingWord(zero), 0 | 1 << 3 | 3 << 6 | 2 << 9 | 1 << 12 | 0 << 14);
  uint8_t chosen[CONSOLE_SETUP_IMAGE_SIZE] = {};
  chosen[260] = 1;   // low six bits from word 246
  chosen[261] = 5;   // the rest from word 252
  chosen[246] = 0x12, chosen[247] = 0x34, chosen[252] = 0xAB, chosen[253] = 0xCD;
  EXPECT_EQ(ComposeRoutingWord(chosen), (0xABCD & ~0x3F) | (0x1234 & 0x3F));
}

TEST(MidiControlMap, SkipsTheReservedControllers) {
  // The first word belongs to the first number that is not reserved: 110 words end at 4339.
  EXPECT_EQ(MidiCtrlNumberToAddress(1), 4120);
  EXPECT_EQ(MidiCtrlNumberToAddress(7), 4130);
  // 119 is 118 numbers above 1 but only 109 words further on, so nine numbers between them are
  // skipped.
  EXPECT_EQ(MidiCtrlNumberToAddress(119), 4338);
  EXPECT_EQ(MidiCtrlNumberToAddress(120), -1);
  EXPECT_EQ(MidiCtrlNumberToAddress(-1), -1);
}

using SetupRoutinesTest = AccessorTest;

// A refusal needs both bit 15 and bit 2 of the lock word, which is stored high byte first: 0x0004
// and 0x8001 let the write through. The setter returns true when it refuses.
TEST_F(SetupRoutinesTest, ParameterLockRefusesTheDitherBytesWithMessage59) {
  std::vector<int>& shown = WatchMessages();
  struct Case {
    uint16_t lock;
    int address;
    bool refused;
  };
  const Case cases[] = {{0x8004, 244, true}, {0x8004, 245, true}, {0x0004, 244, false},
                        {0x8004, 246, false}, {0x8001, 244, false}};
  for (const Case& c : cases) {
    shown.clear();
    sd->m_abyCommonSetup[118] = uint8_t(c.lock >> 8);
    sd->m_abyCommonSetup[119] = uint8_t(c.lock);
    EXPECT_EQ(SetConsoleSetupByteChecked(c.address, 9), c.refused) << c.address << " " << c.lock;
    EXPECT_EQ(sd->m_abyConsoleSetup[0][c.address], c.refused ? 0 : 9);
    EXPECT_EQ(Sent().size(), c.refused ? 0u : 1u);
    EXPECT_EQ(shown, c.refused ? std::vector<int>{59} : std::vector<int>{});
    // Address 244 comes up again in a later row, which must find the byte at 0.
    sd->m_abyConsoleSetup[0][c.address] = 0;
  }
  sd->m_abyCommonSetup[118] = 0x80;
  sd->m_abyCommonSetup[119] = 0x04;
  EXPECT_TRUE(SetConsoleSetupBitChecked(244, 2, 1));
  EXPECT_TRUE(Sent().empty());
}

TEST_F(SetupRoutinesTest, ModifiedFlagIsSentOnceAndNotToASimulatedEngine) {
  SetCurrentDataModified(3, 1);
  SetCurrentDataModified(3, 1);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_CONSOLE_SETUP, 56, 3, 1), BitAt(AREA_ENGINE_SETUP, 160, 3, 1)}));
  sd->m_abyConsoleSetup[0][138] = 0x01;   // engine A answered by the simulation
  SetCurrentDataModified(3, 0);
  EXPECT_EQ(Sent(), (std::vector<Write>{BitAt(AREA_CONSOLE_SETUP, 56, 3, 0)}));
}

TEST_F(SetupRoutinesTest, ActiveCueIsTheLowestRaisedIndicator) {
  EXPECT_EQ(GetActiveCueIndicator(), NO_ACTIVE_CUE);
  sd->m_abyEngineSetup[0][210] = 1;   // an input cue
  EXPECT_EQ(GetActiveCueIndicator(), 3);
  sd->m_abyEngineSetup[0][226] = 1;
  EXPECT_EQ(GetActiveCueIndicator(), 1);
  // Byte 90 picks the bank. The banks start at 202 and 266, so byte 225 of the first, 23 bytes in,
  // is 266 + 23 = 289 in the second, and cues raised in the first no longer count.
  sd->m_abyConsoleSetup[0][90] = 1;   // the second bank is the own one now
  EXPECT_EQ(GetActiveCueIndicator(), NO_ACTIVE_CUE);
  sd->m_abyEngineSetup[0][266 + 23] = 0x01;   // byte 225 of the second bank, bit 0
  EXPECT_EQ(GetActiveCueIndicator(), 0);
}

// The status is compared as a value: 1, 2 and 4 keep a scene, 3 does not. Scene 5 is given no
// status and 1000 is refused, so both become 0xFFFF in place and later entries don't move up.
TEST_F(SetupRoutinesTest, SceneNumberListKeepsOnlyStoredScenes) {
  ASSERT_TRUE(sd->m_pLibMemory);
  uint8_t list[24];
  const int scenes[12] = {0, 1, 2, 3, 999, 1000, 0xFFFF, 5, 5, 5, 5, 5};
  for (int i = 0; i < 12; ++i) list[2 * i] = uint8_t(scenes[i] >> 8), list[2 * i + 1] = uint8_t(scenes[i]);
  const uint8_t status[] = {1, 2, 4, 3};
  for (int scene = 0; scene < 4; ++scene) sd->m_pLibMemory[88 * scene + 20] = status[scene];
  sd->m_pLibMemory[88 * 999 + 20] = 1;
  SanitizeSceneNumberList(list);
  const int kept[12] = {0, 1, 2, 0xFFFF, 999, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(list[2 * i] << 8 | list[2 * i + 1], kept[i]) << i;
}

// Byte 402 holds the ports to skip, 403 the P bits and 404 the Q bits, one bit a port, and each
// port has an 8-byte record from 336. A port with P and Q both 0 gets Q set; one where they differ
// is left alone.
TEST(GpiOutputBits, TogglesQUnlessSkippedOrFollowing) {
  uint8_t image[CONSOLE_SETUP_IMAGE_SIZE] = {};
  image[402] = 0x02;                       // port 1 skipped
  image[403] = 0x04;                       // port 2: P set, Q clear: left alone
  image[336 + 8 * 3 + 0] = 9;              // port 3: function 9 enabled: skipped
  image[336 + 8 * 3 + 1] = 1;
  image[336 + 8 * 4 + 0] = 13;             // port 4 follows P when flag is 1
  image[336 + 8 * 4 + 1] = 1;
  image[336 + 8 * 4 + 3] = 1;
  image[403] |= 0x10;
  image[404] = 0x20;                       // port 5: neither P... Q set, P clear: left alone
  UpdateGpiOutputBits(image, 0, 1);
  // Ports 0, 6, 7 had P = Q = 0: Q set. Port 4 copied P (1).
  EXPECT_EQ(image[404], 0x01 | 0x10 | 0x20 | 0x40 | 0x80);
}

}  // namespace
}  // namespace datatest
