// What each paste group writes into a destination scene image: for one channel, output or
// item at a time, the changed bits must be exactly as many as the group's fields hold, and no
// bit may be written for two different channels or by two groups of one channel. A write
// wider than its target (a neighbour's byte, the other half of a pair) shows up here.
#include <gtest/gtest.h>

#include <bitset>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "data/accessors/selection_sets.h"
#include "data/link/link_message.h"
#include "files/global_paste/paste_groups.h"
#include "files/global_paste/paste_selection.h"

namespace {

using Bits = std::bitset<SCENE_IMAGE_SIZE * 8>;

// Bytes that decide whether a channel is pasted or trimmed (pairs, pair and pan modes, VARI
// PAN LINK, bus modes, surround, GEQ links): equal in both images so that nothing is skipped.
std::vector<int> DecidingBytes() {
  std::vector<int> bytes = {2347, 9776, 9777, 9778, 2208, 2209, 2210, 9956, 9957, 19824, 19825};
  for (int block : {0, 1488, 3472, 4960}) {
    for (int a : {2832, 2833, 2834, 2835, 2836, 4287, 4288, 4289, 4314, 4315, 4316}) bytes.push_back(a + block);
  }
  for (int block : {0, 3472})
    for (int a : {5808, 5809, 6293}) bytes.push_back(a + block);
  return bytes;
}

class PasteGroupFootprint : public ::testing::Test {
 protected:
  // Bits that one paste of `kind` changes, with the selection `choose` made.
  Bits Footprint(int kind, const std::function<void()>& choose) {
    std::vector<uint8_t> dst(SCENE_IMAGE_SIZE, 0x00), src(SCENE_IMAGE_SIZE, 0xFF);
    for (int a : DecidingBytes()) src[size_t(a)] = 0;
    ResetSelection();
    choose();
    PasteSceneGroups(kind, 12, dst.data(), src.data(), nullptr);
    EXPECT_EQ(PasteResultFlags(), 0u);
    Bits bits;
    for (size_t a = 0; a < dst.size(); ++a)
      for (int b = 0; b < 8; ++b)
        if ((dst[a] >> b) & 1) bits.set(a * 8 + size_t(b));
    return bits;
  }

  // The footprint has its expected size and shares no bit with any footprint before it.
  void Expect(const Bits& bits, int size, const char* what, int unit, int group) {
    EXPECT_EQ(int(bits.count()), size) << what << " " << unit << " group " << group;
    EXPECT_EQ(int((bits & *m_Seen).count()), 0) << what << " " << unit << " group " << group << " overlaps";
    *m_Seen |= bits;
  }

 private:
  std::unique_ptr<Bits> m_Seen = std::make_unique<Bits>();
};

void AllMixSends() {
  for (int m = 0; m < 48; ++m) SetCopySendSelected(1, m, 1);
}
void AllMatrixSends() {
  for (int k = 0; k < 24; ++k) SetCopySendSelected(0, 48 + k, 1);
}

// Bits per group of one input channel (a mono channel alone; both halves of a stereo input).
const std::vector<std::pair<int, int>> kMonoGroups = {
    {PASTE_GROUP_ATT, 9},    {PASTE_GROUP_EQ, 140},   {PASTE_GROUP_GATE, 65},   {PASTE_GROUP_COMP, 65},
    {PASTE_GROUP_DELAY, 17}, {PASTE_GROUP_FADER, 8},  {PASTE_GROUP_ON, 1},      {PASTE_GROUP_PAN, 8},
    {PASTE_GROUP_INSERT, 9}, {PASTE_GROUP_SEND, 514}, {PASTE_GROUP_DCA, 16},    {PASTE_GROUP_MUTE, 16},
    {PASTE_GROUP_LCR, 9},
};
const std::vector<std::pair<int, int>> kStereoInputGroups = {
    {PASTE_GROUP_ATT, 18},   {PASTE_GROUP_EQ, 280},    {PASTE_GROUP_GATE, 131}, {PASTE_GROUP_COMP, 131},
    {PASTE_GROUP_DELAY, 35}, {PASTE_GROUP_FADER, 16},  {PASTE_GROUP_ON, 2},     {PASTE_GROUP_PAN, 16},
    {PASTE_GROUP_INSERT, 18}, {PASTE_GROUP_SEND, 1028}, {PASTE_GROUP_DCA, 32},  {PASTE_GROUP_MUTE, 32},
    {PASTE_GROUP_LCR, 18},
};

TEST_F(PasteGroupFootprint, InputGroupsWriteOnlyTheirChannel) {
  for (int u = 0; u < 96 + 8; ++u) {
    const bool stereo = u >= 96;
    for (const auto& [group, size] : stereo ? kStereoInputGroups : kMonoGroups) {
      const Bits bits = Footprint(PASTE_INPUT, [&, group = group] {
        CurrentSelection().copyGroupMask1 = 1u << group;
        if (stereo) CurrentSelection().stereoInput = uint8_t(1u << (u - 96));
        else SetInputChannelSelected(u, 1);
        AllMixSends();
      });
      Expect(bits, size, "input", u, group);
    }
  }
}

TEST_F(PasteGroupFootprint, OutputGroupsWriteOnlyTheirOutput) {
  // MIX 1-48, MATRIX 1-24, STEREO A and B (each bus both of its channels).
  const std::vector<std::pair<int, int>> mix = {
      {PASTE_GROUP_EQ, 193}, {PASTE_GROUP_COMP, 65}, {PASTE_GROUP_DELAY, 17},  {PASTE_GROUP_FADER, 8},
      {PASTE_GROUP_ON, 1},   {PASTE_GROUP_INSERT, 9}, {PASTE_GROUP_SEND, 195}, {PASTE_GROUP_DCA, 4},
      {PASTE_GROUP_MUTE, 4}, {PASTE_GROUP_LCR, 9},
  };
  const std::vector<std::pair<int, int>> matrix = {
      {PASTE_GROUP_EQ, 193}, {PASTE_GROUP_COMP, 65},  {PASTE_GROUP_DELAY, 17}, {PASTE_GROUP_FADER, 8},
      {PASTE_GROUP_ON, 1},   {PASTE_GROUP_INSERT, 9}, {PASTE_GROUP_MUTE, 4},
  };
  const std::vector<std::pair<int, int>> stereo = {
      {PASTE_GROUP_EQ, 193}, {PASTE_GROUP_COMP, 66},   {PASTE_GROUP_DELAY, 35}, {PASTE_GROUP_FADER, 8},
      {PASTE_GROUP_ON, 1},   {PASTE_GROUP_PAN, 8},     {PASTE_GROUP_INSERT, 9}, {PASTE_GROUP_SEND, 387},
      {PASTE_GROUP_MUTE, 4},
  };
  for (int u = 0; u < 48 + 24 + 2; ++u) {
    const int output = u < 72 ? u : 104 + (u - 72);
    for (const auto& [group, size] : u < 48 ? mix : u < 72 ? matrix : stereo) {
      const Bits bits = Footprint(PASTE_OUTPUT, [&, group = group] {
        CurrentSelection().copyGroupMask0 = 1u << group;
        SetOutputChannelSelected(output, 1);
        AllMatrixSends();
      });
      Expect(bits, size, "output", u, group);
    }
  }
}

TEST_F(PasteGroupFootprint, DcaEffectAndGeqItemsWriteOnlyTheirItem) {
  // DCA 1-12, effects 1-8, GEQ 1-24.
  for (int u = 0; u < 12 + 8 + 24; ++u) {
    const Bits bits = Footprint(PASTE_MISC, [&] {
      SelectionFlags& s = CurrentSelection();
      if (u < 12) s.pairSet1[u / 8] = uint8_t(1u << (u % 8));
      else if (u < 20) s.stereoPair = uint8_t(1u << (u - 12));
      else s.pairSet2[(u - 20) / 8] = uint8_t(1u << ((u - 20) % 8));
    });
    Expect(bits, u < 12 ? 20 : u < 20 ? 800 : 328, "item", u, 0);
  }
}

// ALL copies every group and what belongs to none; a pair's shared fields (links, gangs, the
// pair's own settings) come once, from the even member, and only with both members chosen.
TEST_F(PasteGroupFootprint, AllCopiesEveryGroupAndPairFieldsOnlyForWholePairs) {
  struct Case {
    int kind;
    std::vector<int> items;   // inputs 0-111 or outputs as the selection numbers them
    int bits;
  };
  const std::vector<Case> cases = {
      {PASTE_INPUT, {0}, 912},         {PASTE_INPUT, {2, 3}, 1842},  {PASTE_INPUT, {50, 51}, 1842},
      {PASTE_INPUT, {96, 97}, 1842},   {PASTE_INPUT, {110, 111}, 1842},
      {PASTE_OUTPUT, {4}, 524},        {PASTE_OUTPUT, {6, 7}, 1053}, {PASTE_OUTPUT, {48}, 306},
      {PASTE_OUTPUT, {50, 51}, 616},   {PASTE_OUTPUT, {104}, 722},   {PASTE_OUTPUT, {105}, 724},
  };
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& c = cases[n];
    const Bits bits = Footprint(c.kind, [&] {
      if (c.kind == PASTE_INPUT) CurrentSelection().copyGroupMask1 = 1u << PASTE_GROUP_ALL;
      else CurrentSelection().copyGroupMask0 = 1u << PASTE_GROUP_ALL;
      for (int item : c.items) {
        if (c.kind == PASTE_OUTPUT) SetOutputChannelSelected(item, 1);
        else if (item < 96) SetInputChannelSelected(item, 1);
        else CurrentSelection().stereoInput |= uint8_t(1u << ((item - 96) / 2));
      }
    });
    Expect(bits, c.bits, "case", int(n), PASTE_GROUP_ALL);
  }
}

// Unit ports: a chosen port (or, on a two-channel card, a chosen half) of one card slot writes
// its port bits, gains and labels only; the record's two checksums follow.
TEST_F(PasteGroupFootprint, UnitPortsWriteOnlyTheChosenPorts) {
  constexpr int kTypesAt = 4, kCardsAt = 20, kSumAt[] = {766, 767, 2974, 2975};
  struct Card {
    uint8_t id;
    int ports, bits;   // choosable ports (halves) of a slot, bits each writes
  };
  auto seen = std::make_unique<std::bitset<UNIT_IMAGE_SIZE * 8>>();
  for (const Card& card : {Card{118, 4, 42}, Card{126, 4, 41}, Card{125, 2, 85}}) {
    seen->reset();
    for (int u = 0; u < 3; ++u)
      for (int slot = 0; slot < 8; ++slot)
        for (int p = 0; p < card.ports; ++p) {
          std::vector<uint8_t> dst(UNIT_IMAGE_SIZE, 0x00), src(UNIT_IMAGE_SIZE, 0xFF);
          for (int n = 0; n < 10; ++n) dst[size_t(kTypesAt + n)] = src[size_t(kTypesAt + n)] = 0;
          for (int n = 0; n < 80; ++n) dst[size_t(kCardsAt + n)] = src[size_t(kCardsAt + n)] = card.id;
          uint32_t masks[10] = {};
          masks[u] = 1u << (4 * slot + p);
          ResetSelection();
          const std::vector<uint8_t> before = dst;
          PasteUnitPorts(12, masks, dst.data(), src.data(), nullptr);
          EXPECT_EQ(PasteResultFlags(), 0u);
          for (int a : kSumAt) dst[size_t(a)] = before[size_t(a)];
          std::bitset<UNIT_IMAGE_SIZE * 8> bits;
          for (size_t a = 0; a < dst.size(); ++a)
            for (int b = 0; b < 8; ++b)
              if (((dst[a] ^ before[a]) >> b) & 1) bits.set(a * 8 + size_t(b));
          EXPECT_EQ(int(bits.count()), card.bits) << int(card.id) << " unit " << u << " slot " << slot << " port " << p;
          EXPECT_EQ(int((bits & *seen).count()), 0) << int(card.id) << " unit " << u << " slot " << slot << " port " << p;
          *seen |= bits;
        }
  }
}

}  // namespace
