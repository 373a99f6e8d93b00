// Row handlers of the channel operations on the simulation alone, where the messages they
// build are the point: their address, their codes and bytes.
#include <functional>

#include "sim/channel_ops/channel_operations.h"
#include "sim/channel_ops/copy_handlers.h"
#include "sim/channel_ops/reset_handlers.h"
#include "sim/handler_support.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

// Calls the handlers directly with a scene prepared by hand, and reads the messages they build
// from host.sent.
class ChannelHandlers : public SimTest {
 protected:
  // The copy pair mode is the whole program's: the next test finds the default however this one ends.
  void TearDown() override { ChannelOps().CopyPairMode = COPY_PAIR_MODE_COPY; }
};

// RESET BOTH's generic handler knows each parameter's layout by its address alone.
TEST_F(ChannelHandlers, GenericResetWritesThePairsShareOfEachLayout) {
  // The code is that of the pair's first member, counted from 0: 26 stands for CH 27-28.
  struct Case {
    const char* what;
    uint16_t offset;
    int code;
    uint16_t prepared;       // scene byte set to 0xFF first (0: none)
    bool surround;
    uint16_t address;        // of the one message, 0 for none
    uint8_t operation;
    Bytes data;
  };
  Bytes sendOn(12, 0);
  // These two bytes are expected as 0xFF though the scene is not prepared with it, so the reset
  // itself must set them in surround mode.
  sendOn[2] = sendOn[8] = 0xFF;
  // Where channels share a byte, preparing it with 0xFF shows which bits the reset leaves alone.
  // CH 3-4 clear the high nibble of the slopes and leave 0x0F; CH 5-6 clear bits 4 and 5 of the
  // pan modes and leave 0xCF. The pair flag of code 26 is flag 13, which is bit 5 of the second
  // byte. DCA words take two bytes a channel, so code 2 starts 4 bytes in; GEQ records take 32, so
  // it starts 64 bytes in.
  const Case cases[] = {
      {"bits of CH 1-2", 10048, 0, 0, false, 10048, LINK_OP_BIT, {0x00, 0x01}},
      {"bits of CH 27-28, second block", 11056, 26, 0, false, 11056, LINK_OP_BIT, {0x02, 0x03}},
      {"slopes of CH 3-4", 10588, 2, 10588, false, 10588, LINK_OP_DATA, {0x0F}},
      {"pan modes of CH 5-6", 2834, 4, 2834, false, 2834, LINK_OP_DATA, {0xCF}},
      {"pair flag by 48, CH 27-28", 432, 26, 0, false, 433, LINK_OP_BIT, {0x05}},
      {"DCA words of CH 3-4", 10072, 2, 0, false, 10076, LINK_OP_DATA, Bytes(4, 0)},
      {"send switches in surround", 2844, 0, 0, true, 2844, LINK_OP_DATA, sendOn},
      {"GEQ records of GEQ 3-4", 18864, 2, 0, false, 18864 + 64, LINK_OP_DATA, Bytes(64, 0)},
      {"an address it does not know", 1044, 0, 0, false, 0, 0, {}},
  };
  for (const Case& c : cases) {
    VirtualCmu& fresh = FreshCmu();
    SimImage scene = fresh.engines[0].setA.Scene();
    if (c.prepared) scene[c.prepared] = 0xFF;
    if (c.surround) scene[SC_SURROUND_MODE] = 1;
    VirtualCmuResetPairParameter(fresh, c.code, c.offset, scene);
    // Address 0 marks a case in which the handler must stay silent.
    if (c.address == 0) {
      EXPECT_TRUE(host.sent.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(host.sent.size(), 1u) << c.what;
    EXPECT_EQ(LinkAddress(host.sent[0].data()), c.address) << c.what;
    EXPECT_EQ(LinkOperation(host.sent[0].data()), c.operation) << c.what;
    EXPECT_EQ(Data(host.sent[0]), c.data) << c.what;
  }
}

// The handlers whose parameter is packed, a record, or laid out apart for STEREO: each sends
// one message of the destination's layout, or none where its rule says so.
TEST_F(ChannelHandlers, OwnLayoutCopiesSendTheDestinationsLayout) {
  struct Case {
    const char* what;
    CopyHandler copy;
    uint8_t mode;
    // The image is passed by value yet reaches the engine's scene, since a SimImage is a view of
    // the bytes and not a copy.
    std::function<void(SimImage)> prepare;
    int dst;
    uint16_t dstOffset;
    int src;
    uint16_t srcOffset;
    uint16_t address;   // of the one message, 0 for none
    Bytes data;
  };
  // The second block has its own start address, so CH 25 is the first record there and not record
  // 24 of the first block.
  constexpr uint16_t kGate = 10620, kGateSecondBlock = 10620 + 344, kMixComp = 17232, kStereoComp = 17896;
  constexpr uint16_t kStereoDelayOn = 17746, kMixMuteGroups = 14856, kAtt = 10180, kPanMode = 2834;
  constexpr uint16_t kMixFader = 9792, kMatrixDca = 14832, kStInRecallGroups = 314, kStereoRecallGroups = 346;
  // Source data is placed by the source's position: gate and compressor records are 8 bytes each,
  // so CH 2 starts at offset 8. Copying its 0x32 to CH 1 clears the low two bits and gives 0x30,
  // while CH 25 receives 0x32 unchanged. For mute groups MIX 3 holds the low nibble 5 of 0x35, and
  // copying it to MIX 4 replaces the high nibble, giving 0x55. STEREO delay on has one bit per
  // code from 200, so code 203 is written as bit 3.
  const Case cases[] = {
      {"LEFT CH key-in onto CH 1 is cleared", VirtualCmuCopyGateRecord, 0, [](SimImage s) { s[kGate + 8] = 0x32; },
       0, kGate, 1, kGate, kGate, {0x30, 0, 0, 0, 0, 0, 0, 0}},
      {"LEFT CH key-in onto CH 25 stays", VirtualCmuCopyGateRecord, 0, [](SimImage s) { s[kGate + 8] = 0x32; },
       24, kGateSecondBlock, 1, kGate, kGateSecondBlock, {0x32, 0, 0, 0, 0, 0, 0, 0}},
      {"LEFT CH key-in onto MIX 1 is cleared", VirtualCmuCopyCompRecord, 0, [](SimImage s) { s[kMixComp + 8] = 0x02; },
       128, kMixComp, 129, kMixComp, kMixComp, Bytes(8, 0)},
      {"STEREO compressor: one record per bus, key-in kept", VirtualCmuCopyCompRecord, 0,
       [](SimImage s) { s[kStereoComp + 8] = 0x02; }, 200, kStereoComp, 202, kStereoComp, kStereoComp,
       {0x02, 0, 0, 0, 0, 0, 0, 0}},
      {"STEREO delay on: one bit per side", VirtualCmuCopyDelayOn, 0, [](SimImage s) { s[kStereoDelayOn] = 0x01; },
       203, kStereoDelayOn, 200, kStereoDelayOn, kStereoDelayOn, {MakeBitWriteCode(1, 0, 3)}},
      {"MIX 3 mute groups onto MIX 4: high nibble replaced", VirtualCmuCopyMuteGroupAssign, 0,
       [](SimImage s) { s[kMixMuteGroups + 1] = 0x35; }, 131, kMixMuteGroups, 130, kMixMuteGroups, kMixMuteGroups + 1,
       {0x55}},
      {"attenuator onto a pair whose partner has a GAIN ADJ mark", VirtualCmuCopyAttenuator, 0,
       [](SimImage s) { s[360] = 0x08; }, 2, kAtt, 0, kAtt, 0, {}},
      {"pan mode field in a single move", VirtualCmuCopyPairField, COPY_PAIR_MODE_MOVE_SINGLE, [](SimImage) {}, 2,
       kPanMode, 0, kPanMode, 0, {}},
      {"pan mode field between paired channels", VirtualCmuCopyPairField, COPY_PAIR_MODE_COPY,
       [](SimImage s) {
         // Pairs both CH 1-2 and CH 3-4, the source and the destination. The field takes two bits
         // per pair, so the 3 from bits 0 and 1 is sent as codes for bits 2 and 3.
         s[2832] = 0x03;
         s[kPanMode] = 0x03;
       },
       2, kPanMode, 0, kPanMode, kPanMode, {MakeBitWriteCode(1, 0, 2), MakeBitWriteCode(1, 0, 3)}},
      {"balance from an unpaired MIX", VirtualCmuCopyOutputBalance, 0, [](SimImage s) { s[kMixFader + 2] = 5; }, 132,
       kMixFader, 130, kMixFader, 0, {}},
      {"fader from the even member of a paired MIX", VirtualCmuCopyOutputFader, 0,
       [](SimImage s) { s[9776] = 0x02; }, 128, kMixFader, 130, kMixFader, 0, {}},
      {"balance from the even member of a paired MIX", VirtualCmuCopyOutputBalance, 0,
       [](SimImage s) {
         // Bit 1 pairs MIX 3-4, codes 130 and 131. The balance of 5 at the source's byte, two past
         // the start, then goes to MIX 1 at the start; without this flag the same copy sends
         // nothing, as an earlier case shows.
         s[9776] = 0x02;
         s[kMixFader + 2] = 5;
       },
       128, kMixFader, 130, kMixFader, kMixFader, {5}},
      {"DCA assignment of a MATRIX", VirtualCmuCopyDcaAssign, 0, [](SimImage) {}, 177, kMatrixDca, 176, kMatrixDca, 0, {}},
      {"recall groups of an odd stereo-input side", VirtualCmuCopyInputRecallGroups, 0, [](SimImage) {}, 99,
       kStInRecallGroups, 96, kStInRecallGroups, 0, {}},
      {"recall groups of STEREO B: the high nibble", VirtualCmuCopyOutputRecallGroups, 0,
       [](SimImage s) { s[kStereoRecallGroups] = 0x07; }, 202, kStereoRecallGroups, 200, kStereoRecallGroups,
       kStereoRecallGroups, {0x77}},
  };
  for (const Case& c : cases) {
    VirtualCmu& fresh = FreshCmu();
    SimImage scene = fresh.engines[0].setA.Scene();
    c.prepare(scene);
    // The handlers take the mode from this shared state and not from an argument, so it has to be
    // set before the call.
    ChannelOps().CopyPairMode = c.mode;
    c.copy(fresh, CopyArgs{c.dst, c.dstOffset, c.src, c.srcOffset, scene}, 0);
    if (c.address == 0) {
      EXPECT_TRUE(host.sent.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(host.sent.size(), 1u) << c.what;
    EXPECT_EQ(LinkAddress(host.sent[0].data()), c.address) << c.what;
    EXPECT_EQ(Data(host.sent[0]), c.data) << c.what;
  }
}

// A MIX copy with its sends copies every input's send columns in the image; the input send
// blocks then go out whole, once, after the last destination.
TEST_F(ChannelHandlers, MixCopyWithItsSendsSendsEveryInputSendBlockOnce) {
  // The three tables run in parallel: one index names the same input block in each.
  constexpr uint16_t kSendOn[] = {2844, 4332, 6316, 7804, 5812, 9284};
  constexpr uint16_t kPrePost[] = {496, 840, 1384, 1728, 1190, 2078};
  constexpr uint16_t kLevels[] = {3012, 4500, 6484, 7972, 5868, 9340};
  // The second round clears the byte that asks for the sends, and none of the blocks may then go
  // out.
  for (uint8_t maskHigh : {0x80, 0x00}) {
    VirtualCmu& fresh = FreshCmu();
    Bytes d(16, 0);
    d[0] = 0x80;                          // MIX 1
    d[1] = maskHigh;
    d[2] = 0x01;
    // Two destinations are needed here: sending the blocks after each one would make the count 2
    // instead of 1.
    d[6] = 0x0C;                          // MIX 3 and 4
    const Bytes event = Message(AREA_EVENT | LINK_OP_DATA, 440, {});
    Bytes m(event.begin(), event.end());
    m.insert(m.end(), d.begin(), d.end());
    // The event was built without data, so its length byte must be set again after the append: six
    // header bytes and these sixteen give 21.
    m[0] = static_cast<uint8_t>(m.size() - 1);
    VirtualCmuChannelCopy(fresh, m.data());
    auto sentAt = [&](uint16_t address) {
      int n = 0;
      // Counts only data messages at the exact start of a block; whatever else the copy sends is
      // ignored.
      for (const Bytes& s : host.sent) n += LinkAddress(s.data()) == address && LinkOperation(s.data()) == LINK_OP_DATA;
      return n;
    };
    const int expected = maskHigh ? 1 : 0;
    for (int b = 0; b < 6; ++b) {
      EXPECT_EQ(sentAt(kSendOn[b]), expected) << kSendOn[b];
      EXPECT_EQ(sentAt(kPrePost[b]), expected) << kPrePost[b];
      EXPECT_EQ(sentAt(kLevels[b]), expected) << kLevels[b];
    }
  }
}

}  // namespace
}  // namespace simtest
