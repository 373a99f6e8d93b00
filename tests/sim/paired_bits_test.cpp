/*
 * Checks how a write to on/off bits of the scene is widened to the partner channel, refused, or
 * answered as it came. A test prepares pair bits and LR-MONO types in the scene, passes a message
 * to the scene receiver, and then reads both the answers collected in host.sent and the resulting
 * image. The state must be in place before the write, because the handler consults it while
 * processing the message. Channel pairs and bus pairs can act together, in which case one write
 * changes up to four bits in two messages.
 */
#include <functional>

#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

class PairedBitsTest : public SimTest {
 protected:
  void PairCh(uint16_t pairByte, int pairBit) { SetBit(Scene(), pairByte, pairBit); }
  // LR-MONO type of CH 1-24 pair p.
  void ChLrMono(int pair, int type) { Scene()[4314 + pair / 4] |= static_cast<uint8_t>(type << (2 * (pair % 4))); }
};

// One row of the partner table: setup runs on a new scene before the write, and address and bit
// name the single parameter written.
struct PartnerCase {
  const char* name;
  std::function<void(SimImage)> setup;
  uint16_t address;
  int bit;
  bool partner;   // the answer also sets the partner's bit
};

// Handlers differ in what they ask for. HPF ON needs a linked pair, so R-MONO stops the copy; FADE
// enable needs the pair bit alone; STEREO always copies its delay ON and never its EQ ON.
TEST_F(PairedBitsTest, OneCodeWritesGainThePartnerBitByEachHandlersTest) {
  auto chPaired = [](SimImage s) { SetBit(s, 2832, 1); };              // CH 3-4
  auto chRMono = [](SimImage s) { SetBit(s, 2832, 1); s[4314] = 2 << 2; };
  auto stInLMono = [](SimImage s) { s[5808] = 1; };                     // ST IN 1 L/R
  auto mixPaired = [](SimImage s) { SetBit(s, 9776, 2); };              // MIX 5-6
  auto matrixPaired = [](SimImage s) { SetBit(s, 9956, 0); };           // MATRIX 1-2
  auto none = [](SimImage) {};
  auto ch25Paired = [](SimImage s) { SetBit(s, 4320, 3); };             // CH 31-32
  // The pre-send rows show one row spanning two channel blocks: byte 3, bit 6 is channel index 30,
  // CH 31, whose pair bit lies at 4320, while byte 0, bit 6 is CH 7, which stays unpaired. The
  // handler has to choose the block from the offset.
  const PartnerCase cases[] = {
      {"HPF ON, CH pair stereo", chPaired, 10060, 2, true},
      {"HPF ON, CH pair R-MONO", chRMono, 10060, 2, false},
      {"HPF ON, CH unpaired", none, 10060, 2, false},
      {"HPF ON, ST IN stereo", none, 12068, 0, true},
      {"HPF ON, ST IN L-MONO", stInLMono, 12068, 0, false},
      {"FADE enable, ST IN whatever the type", stInLMono, 6292, 1, true},
      {"FADE enable, CH R-MONO (paired is enough)", chRMono, 4284, 2, true},
      {"delay ON, STEREO always", none, 17746, 0, true},
      {"EQ ON, STEREO never", none, 17747, 0, false},
      {"compressor ON, STEREO never", none, 17748, 1, false},
      {"EQ ON, MIX paired", mixPaired, 14818, 4, true},
      {"EQ ON, MIX unpaired", none, 14818, 4, false},
      {"compressor ON, MATRIX paired", matrixPaired, 17945, 1, true},
      {"TO ST, MIX paired", mixPaired, 9786, 5, true},
      {"TO MATRIX, STEREO never", none, 17745, 0, false},
      {"TO MATRIX, MIX paired", mixPaired, 14806, 4, true},
      {"INSERT ON, MATRIX paired", matrixPaired, 17936, 0, true},
      {"first NR bit, CH pair stereo", chPaired, 10048, 3, true},
      {"pre-send point, second block of the row", ch25Paired, 462 + 3, 6, true},
      {"pre-send point, first block of the row", ch25Paired, 462, 6, false},
      {"matrix-send POST ON, MIX paired", mixPaired, 2284, 4, true},
      {"MIX-to-stereo PRE/POST, MIX paired", mixPaired, 2272, 5, true},
  };
  for (const PartnerCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Besides giving an empty scene, this must leave host.sent empty, since each pass expects
    // exactly one message and nothing here clears the list.
    VirtualCmu& fresh = FreshCmu();
    SimImage scene = fresh.engines[0].setA.Scene();
    c.setup(scene);
    const uint8_t before = scene[c.address];
    VirtualCmuReceiveScene(fresh, BitWrite(AREA_SCENE, c.address, c.bit, 1).data());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(LinkDataLength(host.sent[0].data()), c.partner ? 2 : 1);
    // Bit 2 with its partner gives 0x04 | 0x08 = 0x0C, without it 0x04. The old byte is included
    // because a write may touch no other bit.
    const uint8_t expected = before | (1 << c.bit) | (c.partner ? 1 << (c.bit ^ 1) : 0);
    EXPECT_EQ(scene[c.address], expected);
  }
}

// A length a handler does not take is dropped without an answer, and the accepted lengths differ
// by handler: PRE/POST takes a data write of six bytes but neither one byte nor three bit codes.
// These cases share one scene and count messages only, so bytes left by earlier cases do not
// matter.
TEST_F(PairedBitsTest, WritesOfOtherLengths) {
  const struct {
    const char* name;
    Bytes message;
    bool answered;
  } cases[] = {
      {"HPF ON two codes", Message(AREA_SCENE | LINK_OP_BIT, 10060, {0x40, 0x41}), true},
      {"HPF ON three bytes", DataWrite(AREA_SCENE, 10060, {1, 2, 3}), false},
      {"FIXED MIX PAN three bytes", DataWrite(AREA_SCENE, 10054, {1, 2, 3}), true},
      {"INSERT ON of MIX, six bytes", DataWrite(AREA_SCENE, 14800, {1, 2, 3, 4, 5, 6}), false},
      {"INSERT ON of STEREO, unknown to the row routine", DataWrite(AREA_SCENE, 17744, {1, 2, 3}), true},
      {"channel ON three bytes", DataWrite(AREA_SCENE, 2838, {1, 2, 3}), false},
      {"send ON six bytes", DataWrite(AREA_SCENE, 2844, {1, 2, 3, 4, 5, 6}), true},
      {"PRE/POST data write of 6", DataWrite(AREA_SCENE, 496, {1, 2, 3, 4, 5, 6}), true},
      {"PRE/POST data write of 1", DataWrite(AREA_SCENE, 496, {1}), false},
      {"PRE/POST bit write of 3 codes", Message(AREA_SCENE | LINK_OP_BIT, 496, {0x40, 0x41, 0x42}), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    WriteScene(c.message);
    EXPECT_EQ(host.sent.size(), c.answered ? 1u : 0u);
  }
}

// Type 0 switches both members together, 1 lets only CH 3 switch on, 2 only CH 4, and 3 lets each
// switch alone. The pair bit is set throughout, so the type by itself makes the difference.
TEST_F(PairedBitsTest, ChannelOnUnderEachLrMonoType) {
  const struct {
    int type;
    bool ch3Answered, ch4Answered, partner;
  } cases[] = {
      {0, true, true, true}, {1, true, false, false}, {2, false, true, false}, {3, true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    for (int bit : {2, 3}) {
      VirtualCmu& fresh = FreshCmu();
      SimImage scene = fresh.engines[0].setA.Scene();
      SetBit(scene, 2832, 1);
      scene[4314] = static_cast<uint8_t>(c.type << 2);
      VirtualCmuReceiveScene(fresh, BitWrite(AREA_SCENE, 2838, bit, 1).data());
      const bool answered = bit == 2 ? c.ch3Answered : c.ch4Answered;
      // A refused write must leave no trace: no answer goes out and the bit in the scene stays 0.
      ASSERT_EQ(host.sent.size(), answered ? 1u : 0u);
      EXPECT_EQ(Bit(scene, 2838, bit), answered ? 1 : 0);
      EXPECT_EQ(Bit(scene, 2838, bit ^ 1), answered && c.partner ? 1 : 0);
    }
  }
}

// Each channel has six bytes of send bits, one bit per MIX, so CH 2 starts at 2844 + 6 = 2850. Bit
// 4 is MIX 5; its pair adds bit 5, giving 0x30, and the linked channel pair repeats that byte in a
// second message.
TEST_F(PairedBitsTest, SendOnOfAPairedMixForALinkedChannelPair) {
  PairCh(2832, 0);              // CH 1-2
  SetBit(Scene(), 9776, 2);     // MIX 5-6
  WriteScene(BitWrite(AREA_SCENE, 2844, 4, 1));
  ASSERT_EQ(host.sent.size(), 2u);
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{2844, 2850}));
  EXPECT_EQ(Scene(2844), 0x30);
  EXPECT_EQ(Scene(2850), 0x30);
  // An unlinked pair and an unpaired MIX: one code, one answer.
  host.sent.clear();
  // Type 3 unlinks CH 1-2 although their pair bit is still set.
  Scene()[4314] = 3;
  WriteScene(BitWrite(AREA_SCENE, 2844 + 1, 0, 1));   // MIX 9 of CH 1
  ASSERT_EQ(host.sent.size(), 1u);
  EXPECT_EQ(LinkDataLength(host.sent[0].data()), 1);
}

// The written channel is answered first and its partner second, so a write to CH 2 yields 502
// before 496.
TEST_F(PairedBitsTest, PrePostFollowsBothPairsAndRespectsSurround) {
  PairCh(2832, 0);
  SetBit(Scene(), 9776, 2);
  WriteScene(BitWrite(AREA_SCENE, 496 + 6, 5, 1));   // CH 2, MIX 6
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{502, 496}));
  EXPECT_EQ(Scene(496), 0x30);
  EXPECT_EQ(Scene(502), 0x30);

  host.sent.clear();
  // With this value MIX 20 (byte 2, bit 3: 2 * 8 + 3 = 19) counts as a surround bus and its
  // PRE/POST write is dropped. MIX 16 (8 + 7 = 15) still passes and reaches both linked channels.
  Scene()[2347] = 3;
  WriteScene(BitWrite(AREA_SCENE, 496 + 2, 3, 1));   // MIX 20
  EXPECT_TRUE(host.sent.empty());
  WriteScene(BitWrite(AREA_SCENE, 496 + 1, 7, 1));   // MIX 16 is no surround bus
  EXPECT_EQ(host.sent.size(), 2u);
}

}  // namespace
}  // namespace simtest
