// Row handlers of the channel operations on the simulation alone, where the messages they
// build are the point: their address, their codes and bytes.
#include "sim/channel_ops/reset_handlers.h"
#include "sim/handler_support.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

class ChannelHandlers : public SimTest {};

// RESET BOTH's generic handler knows each parameter's layout by its address alone.
TEST_F(ChannelHandlers, GenericResetWritesThePairsShareOfEachLayout) {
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
  sendOn[2] = sendOn[8] = 0xFF;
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

}  // namespace
}  // namespace simtest
