/*
 * Exercises the patch accessors by filling the patch image by hand, calling an operation and
 * comparing the exact list of writes it sends, in order. Patch writes only go out here; a test
 * that continues from their result has to store the echoed words itself. Sent() hands over the
 * writes gathered since its last call, so an expectation covers just the calls in between. Bits in
 * Common Setup bytes 118 and 119 lock the input or the output patch and decide which writes are
 * refused.
 */
#include "data/accessors/patch_accessors.h"

#include <algorithm>

#include "data/io/patch_lock.h"
#include "data/io/port_lists.h"

#include "tests/data/accessor_fixture.h"

namespace datatest {
namespace {

class PatchTest : public AccessorTest {
 protected:
  void SetUp() override {
    AccessorTest::SetUp();
    // 0xFFFF marks a word as unpatched. The step is two because a word fills two bytes, the last
    // at 1226 and 1227.
    for (int a = 148; a < 1228; a += 2) SetWord(a, 0xFFFF);
  }
  // The high byte comes first: 354 is stored as 0x01 at the address and 0x62 after it.
  void SetWord(int address, int value) {
    sd->m_abyPatch[address] = uint8_t(value >> 8);
    sd->m_abyPatch[address + 1] = uint8_t(value);
  }
  static Write PatchWord(int address, int value) { return DataAt(AREA_PATCH, address, {uint8_t(value >> 8), uint8_t(value)}); }
  // Both channels of a pair share one bit: 10 and 11 give (10 % 24) / 2 = 5, so 0x20, while 20
  // gives 10, which wraps to bit 2.
  void PairInputs(int ch) { sd->m_abyScene[QuickInputPairBitAddress(2832, ch)] |= uint8_t(1 << ((ch % 24) / 2 % 8)); }
};

TEST_F(PatchTest, GeqIntoAnUnpairedInputDetachesTheGeqThere) {
  // The existing link is entered at both ends: word 1180 + 2 * n holds the source of GEQ n counted
  // from 0, and word 372 + 2 * input holds 348 + n as the insert return.
  SetWord(1180 + 2 * 6, 5);        // GEQ 7 on input 5
  SetWord(372 + 2 * 5, 348 + 6);
  SetWord(764 + 2 * 3, 5);         // an output port fed by input 5
  EXPECT_EQ(AssignGeqInsert(0, 5), 0);
  // The old link goes first, words 382 and 1192. Then GEQ 0 takes 348 and 5, its insert is
  // switched on, and port word 770 = 764 + 2 * 3 loses its direct feed last.
  EXPECT_EQ(Sent(), (std::vector<Write>{PatchWord(382, 0xFFFF), PatchWord(1192, 0xFFFF), PatchWord(382, 348),
                                         PatchWord(1180, 5), SceneBit(NormalInputBitAddress(10051, 5), 5, 1),
                                         PatchWord(770, 0xFFFF)}));
}

TEST_F(PatchTest, GeqPairFollowsAPairedChannelInAndOut) {
  PairInputs(10);
  EXPECT_EQ(AssignGeqInsert(2, 10), 0);
  EXPECT_EQ(Sent(), (std::vector<Write>{PatchWord(392, 350), PatchWord(1184, 10), PatchWord(394, 351),
                                         PatchWord(1186, 11), SceneBit(NormalInputBitAddress(10051, 10), 2, 1),
                                         SceneBit(NormalInputBitAddress(10051, 11), 3, 1)}));
  // The echo of those writes.
  SetWord(392, 350), SetWord(1184, 10), SetWord(394, 351), SetWord(1186, 11);
  ResetPendingBytes();
  EXPECT_EQ(AssignGeqInsert(2, 0xFFFF), 0);
  // The words are cleared in the order they were set, but the insert bits go off from the odd
  // channel back to the even one.
  EXPECT_EQ(Sent(), (std::vector<Write>{PatchWord(392, 0xFFFF), PatchWord(1184, 0xFFFF), PatchWord(394, 0xFFFF),
                                         PatchWord(1186, 0xFFFF), SceneBit(NormalInputBitAddress(10051, 11), 3, 0),
                                         SceneBit(NormalInputBitAddress(10051, 10), 2, 0)}));
}

TEST_F(PatchTest, ARefusedWriteEndsTheOperation) {
  std::vector<int>& shown = WatchMessages();
  sd->m_abyCommonSetup[118] = 0x80;   // the input patch locked: the insert return is refused
  sd->m_abyCommonSetup[119] = 0x08;
  EXPECT_EQ(AssignGeqInsert(0, 5), 1);
  EXPECT_EQ(Sent(), std::vector<Write>{});   // nothing after the refusal goes out
  EXPECT_EQ(shown, std::vector<int>{59});
  sd->m_abyCommonSetup[119] = 0x10;   // the output patch locked instead
  // Word 1180, a GEQ source, falls under the output patch lock; word 148, the source of the first
  // input, does not.
  EXPECT_EQ(SetPatchWordChecked(1180, 230), 1);
  EXPECT_EQ(SetPatchWordChecked(148, 1), 0);
}

// Unlike an insert, a detach does not stop at a refused word: it goes on to the remaining ones,
// and the result reports the refusal.
TEST_F(PatchTest, DetachingAGeqClearsEveryInsertPastALockedOne) {
  const struct {
    const char* name;
    uint8_t lock;   // Common Setup byte 119 with the lock on
    std::vector<int> cleared;
    int result;
  } cases[] = {
      {"no lock", 0x00, {380, 600, 1186}, 0},
      {"the input patch locked", 0x08, {600, 1186}, 1},   // the last clear passed
      {"the output patch locked", 0x10, {380}, 1},        // the last clear was refused
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetWord(380, 348 + 3);   // GEQ 4 returns into CH 5 and MIX 3
    SetWord(600, 348 + 3);
    // 226 is 224 + 2, output 2 counted from 0, which is MIX 3.
    SetWord(1186, 226);
    sd->m_abyCommonSetup[118] = c.lock ? 0x80 : 0;
    sd->m_abyCommonSetup[119] = c.lock;
    ResetPendingBytes();
    Sent();
    // Only zero against nonzero is compared, so the exact refusal code is left open.
    EXPECT_EQ(SetGeqInsertPatch(3, 0xFFFF) != 0, c.result != 0);
    std::vector<Write> want;
    for (int a : c.cleared) want.push_back(PatchWord(a, 0xFFFF));
    EXPECT_EQ(Sent(), want);
  }
}

TEST_F(PatchTest, EffectReturnDisplacesItsOtherUses) {
  SetWord(148 + 2 * 20, 335);    // used elsewhere as an input source
  SetWord(148 + 2 * 21, 334);    // with its stereo partner beside it
  PairInputs(20);
  EXPECT_EQ(PatchEffectReturn(1, 1, 148 + 2 * 6), 0);
  // 112 input words of two bytes. Inputs 20 and 21 held the only sources, so the cleared block is
  // all 0xFF.
  Bytes inputs(224, 0xFF);
  // 335 is 332 + 2 * 1 + 1, the second output of effect 1. Its old uses are cleared in one block
  // before word 160 = 148 + 2 * 6 takes it.
  EXPECT_EQ(Sent(), (std::vector<Write>{DataAt(AREA_PATCH, 148, inputs), PatchWord(160, 335)}));

  SetWord(750, 337);
  SetWord(1158, 40);
  EXPECT_EQ(SetPatchWord748(1, 3), 0);
  // Replacing the 337 in word 750 also clears word 1158, and that clear goes out before the new
  // value.
  EXPECT_EQ(Sent(), (std::vector<Write>{PatchWord(1158, 0xFFFF), PatchWord(750, 3)}));
}

TEST_F(PatchTest, SearchesAndPairing) {
  // With no match the search returns 1148, the address just past the output port words 764 to
  // 1146.
  EXPECT_EQ(FindPatchEntry(1, 9), 1148);
  SetWord(800, 9);
  EXPECT_EQ(FindPatchEntry(1, 9), 800);
  EXPECT_EQ(FindPatchEntry(0, 9), 166);
  SetWord(1180 + 2 * 4, 224 + 7);
  EXPECT_EQ(FindGeqForOutput(7), 4);
  EXPECT_EQ(FindGeqForOutput(8), -1);
  SetWord(600, 333);
  EXPECT_EQ(FindEffectReturnSlot(0, 1), 600);
  EXPECT_EQ(IsValueInPatchRange(9, 764, 802), 1);
  // 0xFFFF is not found although nearly every word holds it: an unpatched word never counts as a
  // match.
  EXPECT_EQ(IsValueInPatchRange(0xFFFF, 148, 1228), 0);
  EXPECT_EQ(IsPatchWordSet(800), 1);
  EXPECT_EQ(IsPatchAddressPaired(744), 1);
  EXPECT_EQ(IsPatchAddressPaired(748), 0);
  EXPECT_EQ(IsPatchTargetPaired(297), 1);
  EXPECT_EQ(IsPatchTargetPaired(376), 0);
  PairInputs(10);
  EXPECT_EQ(IsPatchTargetPaired(112 + 11), 1);
}

TEST_F(PatchTest, SelectionsAndSpecialWords) {
  SetSelectedInputChannel(99);
  EXPECT_EQ(sd->m_abyConsoleSetup[0][140], 0x02);
  EXPECT_EQ(sd->m_abyConsoleSetup[0][132], 99);
  // Source 380 may sit on one port only, so moving it to word 802 has to clear word 900 first.
  SetWord(900, 380);
  EXPECT_EQ(SetTalkbackOscOutPatch(0, 802), 0);
  sd->m_abyConsoleSetup[0][90] = 1;
  EXPECT_EQ(SetEnginePatchWord(4), 0);
  sd->m_abyUnit[4 + 0] = 0;      // an analog input unit in slot 1 with a two-channel card
  sd->m_abyUnit[20 + 0] = 125;
  std::fill_n(sd->m_abyUnit + 20 + 1, 7, 255);
  sd->m_abyUnit[4 + 2] = 0;      // and one in slot 3 with a two-channel card in card slot 1
  std::fill_n(sd->m_abyUnit + 20 + 16, 8, 255);
  sd->m_abyUnit[20 + 16] = 112;
  for (int u : {1, 3, 4, 5, 6, 7, 8, 9}) sd->m_abyUnit[4 + u] = 255;
  // The list has to be built from the unit bytes before SetInputPatchFromList can send it.
  BuildInputPortList();
  EXPECT_EQ(SetInputPatchFromList(), 0);
  std::vector<Write> sent = Sent();
  ASSERT_EQ(sent.size(), 6u);   // two Console Setup writes, then the patch writes
  EXPECT_EQ(sent[2], PatchWord(900, 0xFFFF));
  EXPECT_EQ(sent[3], PatchWord(802, 380));
  EXPECT_EQ(sent[4], PatchWord(754, 4));
  // 96 inputs of two bytes. Slot 1 gives ports 0 and 1, slot 3 starts at 2 * 32 and gives 64 and
  // 65, and the inputs after these four stay unpatched.
  Bytes list(192, 0xFF);
  list[1] = 0, list[3] = 1, list[4] = 0, list[5] = 64, list[6] = 0, list[7] = 65;
  list[0] = list[2] = 0;
  EXPECT_EQ(sent[5], DataAt(AREA_PATCH, 148, list));
}

}  // namespace
}  // namespace datatest
