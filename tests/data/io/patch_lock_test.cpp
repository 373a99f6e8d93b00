/*
 * Drives the checked patch and unit setters with different lock bits in common setup word 118. A
 * setter returns 1 when a lock refuses the write and 0 when it goes out; the tests compare that
 * result with the writes sent and the messages shown. Bit 0x08 guards input patch words, 0x10
 * guards output ports through their sources, and 0x04 guards unit bytes such as 572.
 */
#include "data/io/patch_lock.h"

#include "tests/data/io/io_fixture.h"

namespace datatest {
namespace {

class PatchLockTest : public IoTest {
 protected:
  void SetUp() override {
    IoTest::SetUp();
    shown = &WatchMessages();
    // Every patch word becomes 0xFFFF, a source that neither patch lock covers, so an old source
    // matters just where a test sets one.
    for (int a = 148; a < 1228; ++a) sd->m_abyPatch[a] = 0xFF;
  }
  void SetWord(int address, int value) {
    sd->m_abyPatch[address] = uint8_t(value >> 8);
    sd->m_abyPatch[address + 1] = uint8_t(value);
  }
  static Write PatchWord(int address, int value) { return DataAt(AREA_PATCH, address, {uint8_t(value >> 8), uint8_t(value)}); }
  std::vector<int>* shown = nullptr;
};

TEST_F(PatchLockTest, InputPatchLock) {
  SetCommonWord(118, 0x8008);
  EXPECT_EQ(SetPatchWordChecked(148, 5), 1);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(*shown, std::vector<int>{59});
  EXPECT_EQ(SetPatchWordChecked(600, 5), 0);
  EXPECT_EQ(SetPatchWordChecked(748, 5), 0);
  EXPECT_EQ(Sent(), (std::vector<Write>{PatchWord(600, 5), PatchWord(748, 5)}));
  sd->m_abyConsoleSetup[0][138] = 0x01;   // engine A answered by the simulation: nothing locked
  EXPECT_EQ(SetPatchWordChecked(148, 5), 0);
  EXPECT_EQ(shown->size(), 1u);
}

TEST_F(PatchLockTest, OutputPortsLockByTheirOldAndNewSource) {
  SetCommonWord(118, 0x8010);
  SetWord(770, 10);
  // Source 230 is locked and 10 is not. The first call is refused for its new source, the second
  // for the old one.
  EXPECT_EQ(SetPatchWordChecked(770, 230), 1);
  SetWord(770, 230);
  EXPECT_EQ(SetPatchWordChecked(770, 10), 1);
  SetWord(770, 10);
  EXPECT_EQ(SetPatchWordChecked(770, 20), 0);
  EXPECT_EQ(Sent(), std::vector<Write>{PatchWord(770, 20)});
  const struct {
    int id, lock, locked;
  } cases[] = {{223, 8, 1}, {224, 8, 0}, {375, 16, 1}, {376, 16, 0}, {0xFFFF, 24, 0}};
  // The cases sit on both sides of each limit: lock 8 ends after 223 and lock 16 after 375. Lock
  // 24 sets both bits.
  for (auto c : cases) EXPECT_EQ(IsPortSourceLocked(c.id, c.lock), c.locked) << c.id;
}

TEST_F(PatchLockTest, ARunIsTestedWordByWord) {
  SetCommonWord(118, 0x8008);
  const uint8_t run[4] = {0, 1, 0, 2};
  EXPECT_EQ(SetPatchStrChecked(146, run, 4), 1);   // from an unlocked word into the inputs
  // Three bytes from 146 end at 148, the high half of a locked word, which is enough to refuse the
  // run.
  EXPECT_EQ(SetPatchStrChecked(146, run, 3), 1);   // an odd run's last byte alone reaches them
  SetCommonWord(118, 0x8010);
  SetWord(766, 230);
  EXPECT_EQ(SetPatchStrChecked(764, run, 4), 1);   // the second port's old source is locked
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(*shown, (std::vector<int>{59, 59, 59}));
  EXPECT_EQ(SetPatchStrChecked(744, run, 4), 1);   // 744 is an output insert return
  SetCommonWord(118, 0x8004);
  EXPECT_EQ(SetPatchStrChecked(146, run, 4), 0);
  EXPECT_EQ(SetUnitByteChecked(572, 3), 1);
  EXPECT_EQ(SetUnitByteChecked(668, 3), 0);
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_PATCH, 146, {0, 1, 0, 2}), DataAt(AREA_UNIT, 668, {3})}));
}

}  // namespace
}  // namespace datatest
