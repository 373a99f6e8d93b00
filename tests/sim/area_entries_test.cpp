/*
 * Feeds hand-built link messages straight to the entries that receive writes for the simulation,
 * then checks the return code, the bytes in the VirtualCmu's images and the answers collected in
 * host.sent. An accepted write changes an image and is answered, a rejected one is handled
 * silently, and one refused with CMU_NOT_HANDLED is left for the console. Most tests share the cmu
 * and host of the SimTest fixture, so loops that count answers clear host.sent before each case.
 * The lock test builds its own host and simulation instead, and the port table test needs neither.
 */
#include "sim/area_entries.h"

#include <future>

#include "sim/unit_port_table.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

using EntriesTest = SimTest;

TEST_F(EntriesTest, RejectedWritesChangeNothingAndAreNotForwarded) {
  const Bytes cases[] = {
      DataWrite(AREA_PATCH, 10, {7}, 0),                 // destination 0
      DataWrite(AREA_PATCH, PATCH_IMAGE_SIZE, {7}),      // beyond the area
      DataWrite(AREA_NAME, NAME_IMAGE_SIZE + 5, {7}),
      DataWrite(AREA_UNIT, 10, {7}, 0),
  };
  // Each message goes through all three entries whatever its area, so an entry also has to cope
  // with messages of the other two. A rejected write still returns CMU_HANDLED; only the empty
  // host.sent and the unchanged bytes tell it from an accepted one.
  for (const Bytes& m : cases) {
    EXPECT_EQ(VirtualCmuReceivePatch(cmu, m.data()), CMU_HANDLED);
    EXPECT_EQ(VirtualCmuReceiveName(cmu, m.data()), CMU_HANDLED);
    EXPECT_EQ(VirtualCmuReceiveUnit(cmu, m.data()), CMU_HANDLED);
  }
  EXPECT_TRUE(host.sent.empty());
  // Address 10 is where the two destination 0 messages point, so a 7 here would mean that the
  // destination was ignored.
  EXPECT_EQ(cmu.engines[0].setA.Patch()[10], 0);
  EXPECT_EQ(cmu.engines[0].setA.Unit()[10], 0);
}

// The handlers write the PC's images in place, which the receive thread writes under the host's
// image lock: while an entry runs, and so when it answers, no other thread may take that lock.
TEST(EntryLockTest, EveryEntryHoldsTheHostsImageLockUntilItHasAnswered) {
  // Samples the lock at the moment of answering, the last point at which the entry must still hold
  // it.
  struct CheckingHost : RecordingHost {
    int MessageSend(uint8_t* message, int length) override {
      // The probe needs a thread of its own, because a lock that its owner may enter again would
      // look free from the entry's thread. The get() waits for the result, so the sample is
      // complete before the answer is recorded.
      lockTakenElsewhere.push_back(std::async(std::launch::async, [this] {
                                     const bool free = imageLock.TryEnter();
                                     // The probing thread gives back a lock it obtained; otherwise
                                     // the lock would stay taken by a thread that has ended.
                                     if (free) imageLock.Leave();
                                     return !free;
                                   }).get());
      return RecordingHost::MessageSend(message, length);
    }
    std::vector<bool> lockTakenElsewhere;
  };
  using Entry = int (*)(VirtualCmu&, const uint8_t*);
  const struct {
    Entry entry;
    Bytes message;
  } cases[] = {
      {&VirtualCmuReceiveConsoleSetup, BitWrite(AREA_CONSOLE_SETUP, 5, 1, 1)},
      {&VirtualCmuReceiveCommonSetup, DataWrite(AREA_COMMON_SETUP, 5, {1})},
      {&VirtualCmuReceiveScene, DataWrite(AREA_SCENE, 10, {7})},
  };
  for (const auto& c : cases) {
    // A new host for each case keeps earlier samples out of the comparison below.
    CheckingHost host;
    VirtualCmu cmu;
    cmu.SetHost(&host);
    c.entry(cmu, c.message.data());
    // Comparing with a one-element vector checks two things at once: the entry answered exactly
    // once, and the lock was held when it did.
    EXPECT_EQ(host.lockTakenElsewhere, std::vector<bool>{true}) << "area " << int(LinkArea(c.message.data()));
  }
}

TEST_F(EntriesTest, AWriteRunningPastTheImageEndIsClipped) {
  // Four bytes starting two before the end: 1 and 2 fill the last two places, 3 and 4 are dropped.
  // Unlike a write that starts beyond the area, this one is applied and answered.
  Bytes m = DataWrite(AREA_NAME, NAME_IMAGE_SIZE - 2, {1, 2, 3, 4});
  VirtualCmuReceiveName(cmu, m.data());
  const SimImage name = cmu.engines[0].setA.Name();
  EXPECT_EQ(name[NAME_IMAGE_SIZE - 1], 2);
  EXPECT_EQ(cmu.engines[0].setA.Whole().size(), SET_SIZE);
  EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(EntriesTest, SetupWritesGoToTheConsoleWhilePreviewIsOnOnline) {
  host.cmuActive = false;
  host.offline = false;
  // The refusals below need this preview bit together with an online host whose cmuActive is
  // false.
  cmu.areas.consoleSetupA[CS_PREVIEW] = 0x01;
  EXPECT_EQ(VirtualCmuReceiveEngineSetup(cmu, DataWrite(AREA_ENGINE_SETUP, 5, {1}).data()), CMU_NOT_HANDLED);
  EXPECT_EQ(VirtualCmuReceiveCommonSetup(cmu, DataWrite(AREA_COMMON_SETUP, 5, {1}).data()), CMU_NOT_HANDLED);
  EXPECT_EQ(VirtualCmuReceiveConsoleSetup(cmu, DataWrite(AREA_CONSOLE_SETUP, 5, {1}).data()), CMU_NOT_HANDLED);
  EXPECT_TRUE(host.sent.empty());
  // The preview bits themselves stay with the simulation.
  EXPECT_EQ(VirtualCmuReceiveConsoleSetup(cmu, DataWrite(AREA_CONSOLE_SETUP, 138, {0}).data()), CMU_HANDLED);
  // The three refused writes sent nothing, so the single answer belongs to the write to address
  // 138.
  EXPECT_EQ(host.sent.size(), 1u);
}

// Destinations 80 and 16 choose engine 1 and engine 0 even against the area's own offset, while 15
// leaves the choice to the area. The answer carries the area of the engine that was really
// written, not the area that came in.
TEST_F(EntriesTest, EngineSetupEngineFollowsTheDestination) {
  const struct {
    AreaCode area;
    uint8_t dest;
    int engine;
    AreaCode answered;
  } cases[] = {
      {AREA_ENGINE_SETUP, 80, 1, AREA_ENGINE_SETUP + AREA_SECOND_OFFSET},
      {AREA_ENGINE_SETUP + AREA_SECOND_OFFSET, 16, 0, AREA_ENGINE_SETUP},
      {AREA_ENGINE_SETUP + AREA_SECOND_OFFSET, 15, 1, AREA_ENGINE_SETUP + AREA_SECOND_OFFSET},
  };
  uint8_t value = 1;
  for (const auto& c : cases) {
    host.sent.clear();
    EXPECT_EQ(VirtualCmuReceiveEngineSetup(cmu, DataWrite(c.area, 600, {value}, c.dest).data()), CMU_HANDLED);
    EXPECT_EQ(cmu.areas.engineSetup[c.engine][600], value);
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(host.sent[0][LINK_OFS_TYPE], c.answered);
    // The first and third case write the same byte of engine 1, so a new value each time keeps an
    // old result from passing for a new one.
    ++value;
  }
}

// The limit is an upper one on a signed value: -5 is stored as the byte 251 and must stay,
// although 251 is above 20 when read unsigned. Addresses 43 and 56 lie just outside the range 44
// to 55 and keep their 25.
TEST_F(EntriesTest, ConsoleInputGainsAreLimitedTo20) {
  const struct {
    uint16_t address;
    uint8_t written, stored;
  } cases[] = {{50, 25, 20}, {50, static_cast<uint8_t>(-5), static_cast<uint8_t>(-5)}, {44, 21, 20},
               {55, 127, 20}, {56, 25, 25}, {43, 25, 25}};
  for (const auto& c : cases) {
    host.sent.clear();
    VirtualCmuReceiveConsoleSetup(cmu, DataWrite(AREA_CONSOLE_SETUP, c.address, {c.written}).data());
    EXPECT_EQ(cmu.areas.consoleSetupA[c.address], c.stored) << c.address;
    // The console inputs' gains are answered together, through the gain link.
    const bool input = c.address >= 44 && c.address <= 55;
    const Bytes answer = Data(host.sent.at(0));
    ASSERT_EQ(answer.size(), input ? 12u : 1u);
    // A gain answer starts at address 44, so address 50 is found at element 6.
    EXPECT_EQ(answer[input ? c.address - 44 : 0], c.stored);
  }
}

// Console B's PREVIEW bits are no row of their own: a bit write there sets both.
TEST_F(EntriesTest, ConsoleBPreviewBitWriteSwitchesBothEngines) {
  constexpr AreaCode kConsoleB = AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET;
  VirtualCmuReceiveConsoleSetup(cmu, BitWrite(kConsoleB, 138, 0, 1).data());
  // Writing bit 0 alone gives 3, bits 0 and 1 together; the answer is a data write of the byte
  // although a bit write came in.
  EXPECT_EQ(cmu.areas.consoleSetupB[138], 3);
  EXPECT_EQ(host.sent.back()[LINK_OFS_TYPE], kConsoleB | LINK_OP_DATA);
  VirtualCmuReceiveConsoleSetup(cmu, BitWrite(kConsoleB, 138, 1, 0).data());
  EXPECT_EQ(cmu.areas.consoleSetupB[138], 0);
}

// Slots are 38 bytes apart and own two rows each: 2k for the selector bytes 148 and 149, 2k + 1
// for the gain bytes 154 to 185. For slot 1 that is row 2 at 186 and 187, and row 3 from 192 to
// 223. The bytes between the two ranges belong to no row.
TEST_F(EntriesTest, UnitPortTableCoversSelectorAndGainBytesOfEachSlot) {
  for (int k = 0; k < UNIT_PORT_SLOTS; ++k) {
    const uint16_t base = static_cast<uint16_t>(38 * k);
    EXPECT_EQ(FindUnitPortRow(148 + base), 2 * k);
    EXPECT_EQ(FindUnitPortRow(149 + base), 2 * k);
    EXPECT_EQ(FindUnitPortRow(150 + base), UNIT_PORT_NOT_FOUND);
    EXPECT_EQ(FindUnitPortRow(154 + base), 2 * k + 1);
    EXPECT_EQ(FindUnitPortRow(185 + base), 2 * k + 1);
    EXPECT_EQ(FindUnitPortRow(153 + base), UNIT_PORT_NOT_FOUND);
  }
  EXPECT_EQ(FindUnitPortRow(147), UNIT_PORT_NOT_FOUND);
  // This is 528, where the selector of a slot with index 10 would start.
  EXPECT_EQ(FindUnitPortRow(148 + 38 * 9 + 38), UNIT_PORT_NOT_FOUND);
}

TEST_F(EntriesTest, OneByteUnitWritesRememberTheOldGain) {
  // Address 160 lies among the gain bytes of slot 0, so the one-byte write has an old gain to
  // keep: 33 is saved before 44 replaces it.
  cmu.engines[0].setA.Unit()[160] = 33;
  VirtualCmuReceiveUnit(cmu, DataWrite(AREA_UNIT, 160, {44}).data());
  EXPECT_EQ(cmu.gbOldGain, 33);
  EXPECT_EQ(cmu.engines[0].setA.Unit()[160], 44);
  VirtualCmuReceiveUnit(cmu, DataWrite(AREA_UNIT, 160, {55, 66}).data());
  EXPECT_EQ(cmu.gbOldGain, 33);   // a longer write is applied plainly
  EXPECT_EQ(cmu.engines[0].setA.Unit()[161], 66);
}

// What counts is bit 1 going from 1 to 0, by either kind of write. A bit that was already clear,
// or that the write leaves set, triggers nothing.
TEST_F(EntriesTest, ClearingTheCueBitOfTheOperationModeClearsCuesFirst) {
  const struct {
    const char* name;
    uint8_t before;
    Bytes write;
    bool clears;
  } cases[] = {
      {"data write clearing bit 1", 0x02, DataWrite(AREA_COMMON_SETUP, 47, {0x00}), true},
      {"bit write clearing bit 1", 0x02, BitWrite(AREA_COMMON_SETUP, 47, 1, 0), true},
      {"bit 1 already clear", 0x00, DataWrite(AREA_COMMON_SETUP, 47, {0x00}), false},
      {"data write keeping bit 1", 0x02, DataWrite(AREA_COMMON_SETUP, 47, {0x02}), false},
      {"bit write of another bit", 0x02, BitWrite(AREA_COMMON_SETUP, 47, 0, 0), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    cmu.areas.commonSetup[47] = c.before;
    // A value other than 0 makes the reset of this byte visible.
    cmu.areas.consoleSetupA[90] = 9;
    VirtualCmuReceiveCommonSetup(cmu, c.write.data());
    // Clearing: Console Setup 90, both cue blocks, cue mode bit 0 of both consoles, then the write.
    ASSERT_EQ(host.sent.size(), c.clears ? 6u : 1u);
    if (c.clears) {
      // The first byte is the message length less one: 6 for these seven bytes, of which the last
      // three are the address, high byte first, and the data.
      EXPECT_EQ(host.sent[0], (Bytes{6, AREA_CONSOLE_SETUP, LINK_ID_SIMULATION, LINK_ID_PC_CONSOLE, 0, 90, 0}));
      EXPECT_EQ(cmu.areas.consoleSetupA[90], 0);
      EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{90, 202, 266, 178, 178, 47}));
      // Address 178 appears twice in the list; the second time is for the second console.
      EXPECT_EQ(LinkArea(host.sent[4].data()), AREA_CONSOLE_SETUP + AREA_SECOND_OFFSET);
    }
    EXPECT_EQ(LinkAddress(host.sent.back().data()), 47);
  }
}

TEST_F(EntriesTest, TheCallersMessageIsLeftAsItWas) {
  SetBit(Scene(), 2832, 0);   // CH 1-2 paired
  const Bytes m = BitWrite(AREA_SCENE, 10060, 0, 1);
  const Bytes copy = m;
  VirtualCmuReceiveScene(cmu, m.data());
  EXPECT_EQ(m, copy);
  // Six header bytes and two codes. The message came with one code, so the entry must have added
  // the partner's in a copy of its own.
  EXPECT_EQ(host.sent.at(0).size(), 8u);   // the answer carries the partner's code
}

}  // namespace
}  // namespace simtest
