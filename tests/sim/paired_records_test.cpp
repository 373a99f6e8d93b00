/*
 * Checks how writes of whole bytes, words and records reach the other member of a pair. Records
 * are copied in a second message at the partner's address, while values lying side by side are
 * answered in one message that covers both. Delay times move by a common difference when ganged,
 * and attenuation follows the pair only while neither member is selected for gain adjustment. Each
 * test sets the pair, gang or selection bits first, then writes, then compares host.sent with the
 * scene.
 */
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

class PairedRecordsTest : public SimTest {
 protected:
  // Delay times are stored high byte first: 12500 is 0x30D4, so 0x30 goes to the lower address.
  void SetWord(uint16_t address, int value) {
    Scene()[address] = static_cast<uint8_t>(value >> 8);
    Scene()[address + 1] = static_cast<uint8_t>(value & 0xFF);
  }
  int Word(uint16_t address) { return Scene(address) << 8 | Scene(address + 1); }
};

// The partner record lies one record length away, above for the first member and below for the
// second. A one-byte write keeps its offset: byte 3 of CH 6 is at 10287 and its copy at 10287 - 16
// = 10271.
TEST_F(PairedRecordsTest, RecordsAreCopiedToTheLinkedPartner) {
  const struct {
    const char* name;
    uint16_t pairByte;
    int pairBit;
    uint16_t address;
    size_t length;
    int partnerDelta;   // 0: no copy
  } cases[] = {
      {"EQ of CH 5, CH 5-6 linked", 2832, 2, 10204 + 4 * 16, 16, 16},
      {"EQ of CH 6, CH 5-6 linked", 2832, 2, 10204 + 5 * 16 + 3, 1, -16},
      {"EQ of CH 5, unpaired", 2832, 5, 10204 + 4 * 16, 16, 0},
      {"EQ of ST IN 1 R (stereo inputs are pairs)", 0, 0, 12116 + 16 + 2, 1, -16},
      {"EQ of MIX 3, MIX 3-4 paired", 9776, 1, 16080 + 2 * 24, 24, 24},
      {"EQ of STEREO never linked", 0, 0, 17848, 24, 0},
      {"compressor of STEREO never linked", 0, 0, 17896, 8, 0},
      {"gate of CH 30, CH 29-30 linked", 4320, 2, 11628 + 5 * 8, 8, -8},
      {"compressor of MATRIX 1, MATRIX 1-2 paired", 9956, 0, 18612, 8, 8},
      {"GEQ band of GEQ 2, GEQ 1-2 paired", 19824, 0, 18864 + 32 + 4, 1, -32},
      {"GEQ parameter of GEQ 1, unpaired", 19824, 3, 19632 + 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualCmu& fresh = FreshCmu();
    // A pairByte of 0 means the case needs no pair bit, as with stereo inputs and STEREO.
    if (c.pairByte) SetBit(fresh.engines[0].setA.Scene(), c.pairByte, c.pairBit);
    Bytes m = DataWrite(AREA_SCENE, c.address, {});
    for (size_t i = 0; i < c.length; ++i) m.push_back(static_cast<uint8_t>(0x10 + i));
    // The first byte holds the number of bytes after it, so it must be set again once the data is
    // appended: a 16-byte record makes 22 bytes and gives 21. The data starts at 0x10 so that a
    // copied byte differs from the empty scene.
    m[0] = static_cast<uint8_t>(m.size() - 1);
    VirtualCmuReceiveScene(fresh, m.data());
    ASSERT_EQ(host.sent.size(), c.partnerDelta ? 2u : 1u);
    if (c.partnerDelta) {
      EXPECT_EQ(LinkAddress(host.sent[1].data()), c.address + c.partnerDelta);
      EXPECT_EQ(Data(host.sent[1]), Data(m));
      EXPECT_EQ(fresh.engines[0].setA.Scene()[c.address + c.partnerDelta], 0x10);
    }
  }
}

// EQ and gate records accept one byte or the full record; a length between them changes nothing
// and gets no answer. The GEQ handler instead lets a two-byte write through.
TEST_F(PairedRecordsTest, RecordWritesOfOtherLengthsAreDropped) {
  SetBit(Scene(), 2832, 2);
  WriteScene(DataWrite(AREA_SCENE, 10204 + 64, {1, 2, 3, 4}));   // EQ
  WriteScene(DataWrite(AREA_SCENE, 10620, {1, 2}));              // gate
  EXPECT_TRUE(host.sent.empty());
  EXPECT_EQ(Scene(10204 + 64), 0);
  WriteScene(DataWrite(AREA_SCENE, 18864, {1, 2}));   // GEQ: answered unchanged
  EXPECT_EQ(host.sent.size(), 1u);
}

// Both codes are merged into the stored byte, 0x80 | 0x01 | 0x02 = 0x83, and go on as a one-byte
// data write, so the partner receives the finished byte.
TEST_F(PairedRecordsTest, MultiCodeBitWritesToRecordsAreFolded) {
  SetBit(Scene(), 2832, 0);
  Scene()[10204 + 3] = 0x80;
  WriteScene(Message(AREA_SCENE | LINK_OP_BIT, 10204 + 3, {MakeBitWriteCode(1, 0, 0), MakeBitWriteCode(1, 0, 1)}));
  ASSERT_EQ(host.sent.size(), 2u);
  // 0x27DF is address 10207, and the leading 6 counts the bytes after it.
  EXPECT_EQ(host.sent[0], (Bytes{6, AREA_SCENE, 15, 2, 0x27, 0xDF, 0x83}));
  EXPECT_EQ(Scene(10204 + 16 + 3), 0x83);
}

TEST_F(PairedRecordsTest, AdjacentBytesSpreadToTheLinkedPair) {
  const struct {
    const char* name;
    uint16_t pairByte;
    int pairBit;
    uint16_t address;
    bool spread;
  } cases[] = {
      {"HPF frequency CH 2 linked", 2832, 0, 10596 + 1, true},
      {"HPF frequency CH 2 unpaired", 0, 0, 10596 + 1, false},
      {"direct-out point ST IN 5 L", 0, 0, 2126 + 0, true},
      {"insert point MIX 2 paired", 9776, 0, 2224 + 1, true},
      {"insert point MATRIX 4 paired", 9956, 1, 2308 + 3, true},
      {"ATT CH 73 linked", 7792, 0, 13556, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualCmu& fresh = FreshCmu();
    if (c.pairByte) SetBit(fresh.engines[0].setA.Scene(), c.pairByte, c.pairBit);
    VirtualCmuReceiveScene(fresh, DataWrite(AREA_SCENE, c.address, {0x5A}).data());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(LinkDataLength(host.sent[0].data()), c.spread ? 2 : 1);
    // Members sit at an even address and the odd one above it, so flipping the lowest bit finds
    // the partner from either side: 10597 gives 10596.
    EXPECT_EQ(fresh.engines[0].setA.Scene()[c.address ^ 1], c.spread ? 0x5A : 0);
  }
  // The output rows of the ATT handler take no one-byte writes.
  host.sent.clear();
  WriteScene(DataWrite(AREA_SCENE, 16032, {1}));
  WriteScene(DataWrite(AREA_SCENE, 17846, {1}));
  EXPECT_TRUE(host.sent.empty());
  WriteScene(DataWrite(AREA_SCENE, 16032, {1, 2}));
  EXPECT_EQ(host.sent.size(), 1u);
}

// The written change is applied to both members but cut so that neither leaves the range, which
// keeps their distance. In the first case 100 to 300 asks for +200, but 12400 can rise only by 100
// to 12500, so the results are 200 and 12500. In the second, -500 is cut to -50, giving 0 and 450.
TEST_F(PairedRecordsTest, DelayGangMovesBothMembersWithinTheRange) {
  const struct {
    const char* name;
    uint16_t row, gangByte;
    int gangBit;
    int d0, d1, member, value, want0, want1;
  } cases[] = {
      {"input, clamped at the top", 11004, 450, 0, 100, 12400, 0, 300, 200, 12500},
      {"input, clamped at zero", 11004, 450, 0, 50, 500, 1, 0, 0, 450},
      {"input, unclamped", 11004, 450, 0, 100, 200, 1, 250, 150, 250},
      {"CH 25-26 share the first gang bytes", 12012, 451, 4, 10, 20, 0, 15, 15, 25},
      {"ST IN 5-8", 14752, 2075, 1, 1000, 1000, 3, 2000, 2000, 2000},
      {"MIX, output maximum", 17616, 2220, 0, 100, 40000, 0, 20000, 10100, 50000},
      {"STEREO B pair", 17912, 2293, 3, 5, 6, 2, 7, 7, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    // Two bytes per member make four per pair. Member 3 of ST IN 5-8 is written at 14752 + 6 =
    // 14758, yet the answer starts at its pair, 14756.
    const uint16_t pair = static_cast<uint16_t>(c.row + (c.member / 2) * 4);
    SetBit(Scene(), c.gangByte, c.gangBit);
    SetWord(pair, c.d0);
    SetWord(pair + 2, c.d1);
    const uint16_t address = static_cast<uint16_t>(c.row + 2 * c.member);
    WriteScene(DataWrite(AREA_SCENE, address, {uint8_t(c.value >> 8), uint8_t(c.value & 0xFF)}));
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(LinkAddress(host.sent[0].data()), pair);
    EXPECT_EQ(Word(pair), c.want0);
    EXPECT_EQ(Word(pair + 2), c.want1);
    // Several cases use the same row, and the check without a gang below needs this bit to be off
    // again.
    SetBit(Scene(), c.gangByte, c.gangBit, false);
  }
  // Without the gang the written delay alone changes.
  SetWord(11004, 100);
  SetWord(11006, 100);
  WriteScene(DataWrite(AREA_SCENE, 11006, {0, 50}));
  EXPECT_EQ(Word(11004), 100);
  EXPECT_EQ(Word(11006), 50);
}

// One byte packs two bits per channel, so the handler compares old and new fields. 0x11 becomes
// 0x22: CH 1 went from 1 to 2 and is copied to linked CH 2, giving 0x0A, while CH 3 changes alone,
// giving 0x20. The answer carries the completed byte, 0x2A.
TEST_F(PairedRecordsTest, HpfSlopeCopiesAChangedFieldToTheLinkedPartner) {
  SetBit(Scene(), 2832, 0);   // CH 1-2 linked; CH 3-4 not
  Scene()[10588] = 0x01 | 0x01 << 4;   // CH 1 slope 1, CH 3 slope 1
  WriteScene(DataWrite(AREA_SCENE, 10588, {0x02 | 0x02 << 4}));
  EXPECT_EQ(Scene(10588), 0x0A | 0x02 << 4);
  EXPECT_EQ(Data(host.sent.at(0)), Bytes{0x2A});
  WriteScene(DataWrite(AREA_SCENE, 10588, {1, 2}));
  EXPECT_EQ(host.sent.size(), 1u);   // only one byte is taken
}

// Selecting one member suspends the copy for both, so the 7 written for CH 1 leaves CH 2 at 0.
TEST_F(PairedRecordsTest, AttOfAPairFollowsGainAdjustSelection) {
  SetBit(Scene(), 2832, 0);   // CH 1-2 linked
  SetBit(Scene(), 360, 1);    // CH 2 selected for GAIN ADJ
  WriteScene(DataWrite(AREA_SCENE, 10180, {7}));
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(LinkDataLength(host.sent[0].data()), 1);
  EXPECT_EQ(Scene(10181), 0);

  host.sent.clear();
  // Removing the selection frees the pair again, and CH 2 takes over CH 1's value at once. The
  // selection is answered first, then the aligned byte.
  WriteScene(BitWrite(AREA_SCENE, 360, 1, 0));
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{360, 10181}));
  EXPECT_EQ(Scene(10181), 7);
  EXPECT_EQ(Data(host.sent[1]), Bytes{7});

  // A data write that realigns a pair answers every ATT block.
  host.sent.clear();
  // The pair is put out of step by hand so that the data write has something to realign; CH 2 then
  // returns to the 7 of CH 1.
  Scene()[10181] = 9;
  WriteScene(DataWrite(AREA_SCENE, 360, {0}));
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{360, 10180, 11188, 12548, 13556, 12108, 14476}));
  EXPECT_EQ(Scene(10181), 7);
}

}  // namespace
}  // namespace simtest
