/*
 * Checks how the simulated console treats writes to faders, sends and pans when channels or buses
 * are paired. A test sets pair bits and starting values in the Scene image, sends a write, then
 * compares the image and the answers collected in host.sent. Those answers pile up in order, so a
 * test either clears them between steps or indexes them by write. The order of the answers is part
 * of what is checked. Some tables take a new console for each case, while the pan tables reuse one
 * and set its state again.
 */
#include "data/maps/scene_addresses.h"
#include "sim/events/event_entry.h"
#include "sim/pair_state.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {


class LevelsTest : public SimTest {
 protected:
  void LinkCh12() { SetBit(Scene(), 2832, 0); }
  // One bit stands for two buses, so mix is 0-based and either member gives the same bit: 8 (MIX
  // 9-10) is bit 4 of byte 9776, and 16 is bit 0 of byte 9777.
  void PairMix(int mix) { SetBit(Scene(), 9776 + mix / 16, (mix >> 1) & 7); }
  void Pans(int a, int b) {
    Scene()[SC_INPUT_PAN] = VirtualCmuPanToPanByte(a);
    Scene()[SC_INPUT_PAN + 1] = VirtualCmuPanToPanByte(b);
  }
  // The send-form decoder reads the channel pan byte as well, so expectations can use the same pan
  // scale that Pans() takes, with 0 at the left stop and 126 at the right.
  int Pan(int ch) { return VirtualCmuSendFormToPan(Scene()[SC_INPUT_PAN + ch]); }
};

TEST_F(LevelsTest, LinkedInputFadersMoveTogether) {
  // When a write covers both members of a linked pair, the odd member's value wins: 1, 2, 3, 4
  // from CH 3 on becomes 1, 2, 4, 4, as CH 5-6 are linked and CH 3-4 are not. A write to one
  // member is answered from the pair's even address with both bytes.
  const struct {
    const char* name;
    uint16_t address;
    Bytes values;
    uint16_t wantAddress;
    Bytes want;
  } cases[] = {
      {"odd member alone", SC_INPUT_FADER + 1, {90}, SC_INPUT_FADER, {90, 90}},
      {"even member alone", SC_INPUT_FADER, {80}, SC_INPUT_FADER, {80, 80}},
      {"CH 3-6 with only CH 5-6 linked", SC_INPUT_FADER + 2, {1, 2, 3, 4}, SC_INPUT_FADER + 2, {1, 2, 4, 4}},
      {"unlinked pair", SC_INPUT_FADER + 10, {5}, SC_INPUT_FADER + 10, {5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing in this loop clears host.sent, so the count of one below relies on FreshCmu() to
    // start with it empty.
    VirtualCmu& fresh = FreshCmu();
    SetBit(fresh.engines[0].setA.Scene(), 2832, 2);   // CH 5-6
    SetBit(fresh.engines[0].setA.Scene(), 2832, 0);   // CH 1-2
    Bytes m = DataWrite(AREA_SCENE, c.address, {});
    m.insert(m.end(), c.values.begin(), c.values.end());
    // Byte 0 counts the bytes after it. It was set for an empty payload, so it has to be renewed
    // once the values are appended.
    m[0] = static_cast<uint8_t>(m.size() - 1);
    VirtualCmuReceiveScene(fresh, m.data());
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(LinkAddress(host.sent[0].data()), c.wantAddress);
    EXPECT_EQ(Data(host.sent[0]), c.want);
  }
}

// In a paired bus the even member holds a balance with the top bit set and the odd member holds a
// level. A byte of the wrong form is refused, but it is still answered, with the value that stays
// in the scene. host.sent is not cleared, so at(n) is the answer to write n.
TEST_F(LevelsTest, BusFaderBytesKeepTheirForm) {
  PairMix(0);
  Scene()[9792] = 0x85;
  WriteScene(DataWrite(AREA_SCENE, 9792, {0x40}));   // a level where the balance belongs
  EXPECT_EQ(Data(host.sent.at(0)), Bytes{0x85});
  WriteScene(DataWrite(AREA_SCENE, 9793, {0x40}));   // the odd member holds the level
  EXPECT_EQ(Data(host.sent.at(1)), Bytes{0x40});
  Scene()[9794] = 0x22;
  WriteScene(DataWrite(AREA_SCENE, 9794, {0x90}));   // unpaired MIX 3: no balance
  EXPECT_EQ(Data(host.sent.at(2)), Bytes{0x22});
  WriteScene(DataWrite(AREA_SCENE, 9992, {0x90}));   // DCA: no linkage
  EXPECT_EQ(Data(host.sent.at(3)), Bytes{0x90});
}

TEST_F(LevelsTest, SendLevelsOfLinkedChannels) {
  LinkCh12();
  PairMix(2);   // MIX 3-4
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_SEND_LEVEL + 3, {50}));   // CH 1 to MIX 4: a level
  // A send sits at 48 * channel + MIX, both 0-based. The level is copied to CH 2, and the
  // partner's answer goes out before that of the written channel.
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{SC_INPUT_SEND_LEVEL + 48 + 3, SC_INPUT_SEND_LEVEL + 3}));
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 48 + 3), 50);

  host.sent.clear();
  PairMix(0);
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_SEND_LEVEL, {VirtualCmuPanToSendForm(20)}));   // CH 1 to MIX 1: a send pan
  // A send pan, unlike a level, is not copied to the linked channel, so CH 2's byte stays 0.
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{SC_INPUT_SEND_LEVEL}));
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 48), 0);

  host.sent.clear();
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_SEND_LEVEL + 2, {50}));   // wrong form for a paired even MIX
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 2), 0);
}

TEST_F(LevelsTest, SurroundBusesTakeNoSendsTheOtherMixesDo) {
  const struct {
    int mix;   // 1-based
    // Holds a 1-based MIX number. With 24, MIX 24 takes CH 1's level but does not pass it to the
    // linked CH 2; with 0 it takes none.
    uint8_t lfeMix;
    std::vector<int> answeredChannels;   // partner first: CH 1-2 are linked
  } cases[] = {
      {16, 24, {1, 0}}, {17, 24, {}}, {20, 24, {}}, {23, 24, {}}, {24, 24, {0}},
      {24, 0, {}},      {25, 0, {1, 0}}, {33, 24, {1, 0}}, {48, 0, {1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mix);
    VirtualCmu& fresh = FreshCmu();
    SimImage scene = fresh.engines[0].setA.Scene();
    SetBit(scene, 2832, 0);
    // With this mode value MIX 17 to 24 refuse the level, and a refused write gets no answer. The
    // cases at 16 and 25 check both edges of that range.
    scene[2347] = 3;
    scene[2346] = c.lfeMix;
    Bytes m = DataWrite(AREA_SCENE, uint16_t(SC_INPUT_SEND_LEVEL + c.mix - 1), {60});
    VirtualCmuReceiveScene(fresh, m.data());
    std::vector<uint16_t> want;
    for (int ch : c.answeredChannels) want.push_back(uint16_t(SC_INPUT_SEND_LEVEL + 48 * ch + c.mix - 1));
    EXPECT_EQ(SentAddresses(), want);
  }
}

// A ganged move stops for both channels when the partner reaches its end. From 30 and 110, a write
// of 50 asks for +20, but the partner has room for 16, giving 46 and 126. Mirror moves the partner
// the other way under the same limit: from 30 and 10 the partner can go down by 10, giving 40 and
// 0.
TEST_F(LevelsTest, PairPanModes) {
  const struct {
    const char* name;
    int mode, a, b, member, value, wantA, wantB;
  } cases[] = {
      {"independent", 0, 30, 110, 0, 50, 50, 110},
      {"ganged, partner stops at the right", 1, 30, 110, 0, 50, 46, 126},
      {"ganged, second member down", 1, 60, 40, 1, 10, 30, 10},
      {"ganged, partner stops at the left", 1, 60, 10, 0, 40, 50, 0},
      {"mirror", 2, 30, 100, 0, 50, 50, 80},
      {"mirror, partner stops at the left", 2, 30, 10, 0, 50, 40, 0},
      {"BAL", 3, 30, 110, 1, 20, 20, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    host.sent.clear();
    LinkCh12();
    Scene()[SC_INPUT_PAIR_PAN_MODE] = static_cast<uint8_t>(c.mode);
    Pans(c.a, c.b);
    WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAN + c.member, {VirtualCmuPanToPanByte(c.value)}));
    EXPECT_EQ(Pan(0), c.wantA);
    EXPECT_EQ(Pan(1), c.wantB);
    // One message carries both pans from the first channel's address, even if the second member
    // was written or the pans are independent.
    ASSERT_EQ(host.sent.size(), 1u);
    EXPECT_EQ(LinkAddress(host.sent[0].data()), SC_INPUT_PAN);
    EXPECT_EQ(LinkDataLength(host.sent[0].data()), 2);
  }
}

// A release leaves the pair's pan mode and VARI PAN LINK in the image; the two channels'
// pans and send pans part all the same.
TEST_F(LevelsTest, AReleasedPairsPansMoveAlone) {
  constexpr uint16_t kCh2ToMix5 = SC_INPUT_SEND_LEVEL + 48 + 4;
  // Mode 0 is left out because its pans are independent even while the pair is linked.
  for (int mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    LinkCh12();
    PairMix(4);                       // MIX 5-6, VARI
    SetBit(Scene(), 4287, 1);         // CH 2's VARI PAN LINK
    Scene()[SC_INPUT_PAIR_PAN_MODE] = static_cast<uint8_t>(mode);
    VirtualCmuReceiveEvent(cmu, EventMessage(14, {0, 0}).data());   // CH 1-2 released
    // The mode outlives the release, so the pair bit has to decide whether the pans move together.
    // Without these two checks the test could pass for another reason.
    ASSERT_EQ(Bit(Scene(), 2832, 0), 0);
    ASSERT_EQ(Scene(SC_INPUT_PAIR_PAN_MODE), mode);
    Pans(30, 110);
    Scene()[kCh2ToMix5] = VirtualCmuPanToSendForm(90);
    WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAN, {VirtualCmuPanToPanByte(50)}));
    EXPECT_EQ(Pan(0), 50);
    EXPECT_EQ(Pan(1), 110);
    // CH 2's VARI PAN LINK is still set, so this send pan would change if CH 2 were still pulled
    // along by CH 1.
    EXPECT_EQ(Scene(kCh2ToMix5), VirtualCmuPanToSendForm(90));
  }
}

TEST_F(LevelsTest, VariPanLinkBringsSendPansToTheChannelPan) {
  LinkCh12();
  PairMix(4);    // MIX 5-6, VARI
  PairMix(8);    // MIX 9-10, FIX
  SetBit(Scene(), 2208, 4);
  Pans(40, 63);
  WriteScene(BitWrite(AREA_SCENE, 4287, 0, 1));
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 4), VirtualCmuPanToSendForm(40));
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 8), 0);   // FIX buses carry no send pan
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 48 + 4), VirtualCmuPanToSendForm(63));   // the partner linked too
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{4287, SC_INPUT_SEND_LEVEL, SC_INPUT_PAN}));
  // Both channels' sends travel in one block of 2 * 48 bytes, including those that did not change.
  EXPECT_EQ(host.sent[1].size(), LINK_HEADER_SIZE + 96);
  EXPECT_EQ(Bit(Scene(), 4287, 1), 1);   // the link itself is paired

  // With the link on, a pan move drives the sends too.
  host.sent.clear();
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAN, {VirtualCmuPanToPanByte(100)}));
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 4), VirtualCmuPanToSendForm(100));
  // CH 2's own pan stayed at 63, so its linked send pan stays there too.
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 48 + 4), VirtualCmuPanToSendForm(63));
}

TEST_F(LevelsTest, EnteringAndLeavingBal) {
  LinkCh12();
  PairMix(0);
  Pans(10, 100);
  // An off-centre send pan, so that the reset to 0x80 shows.
  Scene()[SC_INPUT_SEND_LEVEL] = 0x99;
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAIR_PAN_MODE, {PAN_MODE_BAL}));
  EXPECT_EQ(Pan(0), PAN_CENTRE);
  EXPECT_EQ(Pan(1), PAN_CENTRE);
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL), 0x80);
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 48), 0x80);
  // On entering BAL the mode is answered before the values it resets. On leaving, further down,
  // the pans and sends go first and the mode last.
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{SC_INPUT_PAIR_PAN_MODE, SC_INPUT_PAN, SC_INPUT_SEND_LEVEL}));

  host.sent.clear();
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAIR_PAN_MODE, {PAN_MODE_GANGED}));
  // Leaving BAL spreads the pair fully left and right. Read as signed bytes, these are -63 and
  // +63.
  EXPECT_EQ(Scene(SC_INPUT_PAN), 0xC1);
  EXPECT_EQ(Scene(SC_INPUT_PAN + 1), 0x3F);
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL), VirtualCmuPanToSendForm(PAN_LEFT));
  EXPECT_EQ(Scene(SC_INPUT_SEND_LEVEL + 48), VirtualCmuPanToSendForm(PAN_RIGHT));
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{SC_INPUT_PAN, SC_INPUT_SEND_LEVEL, SC_INPUT_PAIR_PAN_MODE}));

  host.sent.clear();
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAIR_PAN_MODE, {PAN_MODE_GANGED}));   // nothing changes
  EXPECT_TRUE(host.sent.empty());
}

TEST_F(LevelsTest, MatrixSendsOfPairedSources) {
  PairMix(0);
  SetBit(Scene(), 9956, 0);   // MATRIX 1-2
  WriteScene(DataWrite(AREA_SCENE, 14880 + 1, {70}));   // MIX 1 to MATRIX 2
  // Sources are 24 bytes apart. Here the written source is answered first and its partner second,
  // the reverse of the input sends above.
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{14881, 14881 + 24}));
  host.sent.clear();
  WriteScene(DataWrite(AREA_SCENE, 17964 + 24 + 1, {70}));   // SUB IN 2 to MATRIX 2
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{17964 + 25, 17964 + 1}));
  host.sent.clear();
  // MIX 1-2 are still paired, yet MIX 2 does not follow, because the linkage also needs the MATRIX
  // pair.
  WriteScene(DataWrite(AREA_SCENE, 14880 + 3, {70}));   // MATRIX 3-4 unpaired
  EXPECT_EQ(host.sent.size(), 1u);
}

TEST_F(LevelsTest, PanWritesOfOtherLengthsAndMixPans) {
  WriteScene(DataWrite(AREA_SCENE, 9840, {5}));
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAN, {5, 6}));
  WriteScene(DataWrite(AREA_SCENE, SC_INPUT_PAN, {5, 6, 7}));
  // Two answers for three writes: the pan write of three bytes gets none, while one and two bytes
  // are accepted.
  EXPECT_EQ(SentAddresses(), (std::vector<uint16_t>{9840, SC_INPUT_PAN}));
}

}  // namespace
}  // namespace simtest
