/*
 * Checks that the address maps of the scene image agree in both directions. Builders run each
 * forward map over its channels and indexes and note what the reverse map must answer; one test
 * then plays all these cases through SceneAddressToParam. Other tests walk the image byte by byte
 * for plausible answers, pin single addresses as fixed numbers, and try ids the forward maps must
 * refuse. The fixed numbers matter because a round trip alone would miss a mistake made the same
 * way in both directions. The last test sets bits in a started store and reads them through the
 * pair and link queries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <vector>

#include "data/maps/scene_map.h"
#include "tests/data/store_fixture.h"

namespace datatest {
namespace {

// One address a forward map gives, and what the reverse map must say about it.
struct Expect {
  int address;
  // Bit passed to the reverse map, or NB when no single bit is meant.
  int bit;
  int id, channel, index;
};

using Cases = std::vector<Expect>;
using MapCases = std::pair<const char*, std::function<Cases()>>;

constexpr int NB = SCENE_NO_BIT;
bool IsMix(int o) { return o < OUTPUT_MATRIX_FIRST; }
bool IsMatrix(int o) { return o >= OUTPUT_MATRIX_FIRST && o < OUTPUT_STEREO_FIRST; }
// Holds for STEREO outputs only: 72 and 73 give bus 0, 74 and 75 give bus 1.
int Bus(int o) { return (o - OUTPUT_STEREO_FIRST) / 2; }
// Where both sides of a bus share an address, the reverse map names the first side: 75 gives 74.
int EvenStereo(int o) { return OUTPUT_STEREO_FIRST + 2 * Bus(o); }
int Even(int c) { return c & ~1; }
// Bit of a channel in an 8-per-byte bit set (block-wide or group-wide: the same bit).
int ChannelBit(int ch) { return ch >= STEREO_HALF_FIRST ? (ch - STEREO_HALF_FIRST) % 8 : ch % 8; }

// Every forward map over its whole domain, with the reverse map's answer for each address.
std::vector<MapCases> ForwardMaps() {
  std::vector<MapCases> maps;
  auto add = [&maps](const char* name, std::function<Cases()> f) { maps.emplace_back(name, f); };

  // ---- NORMAL inputs
  add("NormalInputBitAddress", [] {
    Cases c;
    for (int id = 10048; id <= 10069; id += 3)
      for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
        c.push_back({NormalInputBitAddress(id, ch), ChannelBit(ch), id, ch, -1});
    return c;
  });
  // The bit number holds only the low three bits of the group, so group 9 is bit 1 and the index
  // must still come back as 9.
  add("InputGroupAssignAddress", [] {
    Cases c;
    for (int kind = 0; kind < 2; ++kind)
      for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
        for (int n = 0; n < DCA_GROUPS; ++n)
          c.push_back({InputGroupAssignAddress(kind, ch, n), n % 8, kind ? 10120 : 10072, ch, n});
    return c;
  });
  // The reverse map names no channel for this id, so -1 is expected whichever channel gave the
  // address.
  add("NormalInputQuarterAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) c.push_back({NormalInputQuarterAddress(ch), NB, 10588, -1, -1});
    return c;
  });
  add("NormalInputHalfAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) c.push_back({NormalInputHalfAddress(ch), NB, 10168, Even(ch), -1});
    return c;
  });
  add("NormalInputByteAddress", [] {
    Cases c;
    for (int id : {10180, 10596})
      for (int ch = 0; ch < INPUT_CHANNELS; ++ch) c.push_back({NormalInputByteAddress(id, ch), NB, id, ch, -1});
    return c;
  });
  // Both bytes of the word must lead back to the one id.
  add("NormalInputWordAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
      for (int half = 0; half < 2; ++half)
        c.push_back({NormalInputWordAddress(11004, ch) + half, NB, 11004, ch, -1});
    return c;
  });
  // The field is part of the id and the band is the index. Channel 25, band 2, field 1 is at 10204
  // + 1008 + 16 + 8 + 1 = 11237 and comes back as id 10205.
  add("InputEqParamAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
      for (int band = 0; band < 4; ++band)
        for (int field = 0; field < 4; ++field)
          c.push_back({InputEqParamAddress(ch, band, field), NB, 10204 + field, ch, band});
    return c;
  });
  add("InputGateParamAddress/InputCompParamAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
      for (int byte = 0; byte < 8; ++byte) {
        c.push_back({InputGateParamAddress(ch, byte), NB, 10620 + byte, ch, -1});
        c.push_back({InputCompParamAddress(ch, byte), NB, 10812 + byte, ch, -1});
      }
    return c;
  });

  // ---- NORMAL outputs
  add("NormalOutputBitAddress", [] {
    Cases c;
    for (int id = 14800; id <= 14824; id += 6)
      for (int o = 0; o < OUTPUT_CHANNELS; ++o) {
        if (IsMatrix(o) && id == 14806) continue;   // no TO MATRIX on a MATRIX
        if (IsMix(o)) c.push_back({NormalOutputBitAddress(id, o), o % 8, id, o, -1});
        else if (IsMatrix(o)) c.push_back({NormalOutputBitAddress(id, o), (o - 48) % 8, id, o, -1});
        else if (id == 14812) c.push_back({NormalOutputBitAddress(id, o), o - 72, id, o, -1});
        else c.push_back({NormalOutputBitAddress(id, o), Bus(o), id, EvenStereo(o), -1});
      }
    return c;
  });
  // Outputs are checked with groups 8 and up only. Two outputs share a byte, four bits each:
  // output 5 with group 10 is bit 10 - 8 + 4 = 6. On STEREO it is the two buses that split the
  // byte.
  add("OutputAssignAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o)
      for (int n = 8; n < DCA_GROUPS; ++n) {
        int high = IsMix(o) || IsMatrix(o) ? (o % 2) * 4 : Bus(o) * 4;
        int channel = IsMix(o) || IsMatrix(o) ? o : EvenStereo(o);
        if (IsMix(o)) c.push_back({OutputAssignAddress(0, o), n - 8 + high, 14832, channel, n});
        c.push_back({OutputAssignAddress(1, o), n - 8 + high, 14856, channel, n});
      }
    return c;
  });
  add("OutputMatrixSendAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o)
      for (int m = 0; m < MATRIX_COUNT; ++m)
        if (!IsMatrix(o)) c.push_back({OutputMatrixSendAddress(o, m), NB, 14880, o, m});
    return c;
  });
  // Unlike the EQ and compressor below, each STEREO side has a word of its own, so the output
  // itself comes back and not the even one.
  add("NormalOutputWordAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o)
      for (int half = 0; half < 2; ++half)
        c.push_back({NormalOutputWordAddress(17616, o) + half, NB, 17616, o, -1});
    return c;
  });
  // The two sides of a STEREO bus use one EQ and one compressor record, so the even output is
  // expected for both.
  add("OutputEqParamAddress/OutputCompParamAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o) {
      int channel = IsMix(o) || IsMatrix(o) ? o : EvenStereo(o);
      for (int band = 0; band < 6; ++band)
        for (int field = 0; field < 4; ++field)
          c.push_back({OutputEqParamAddress(o, band, field), NB, 16080 + field, channel, band});
      for (int byte = 0; byte < 8; ++byte)
        c.push_back({OutputCompParamAddress(o, byte), NB, 17232 + byte, channel, -1});
    }
    return c;
  });

  // ---- GEQ and effects
  add("GeqBandAddress/GeqFlagAddress/GeqParamAddress", [] {
    Cases c;
    for (int n = 0; n < GEQ_COUNT; ++n) {
      for (int b = 0; b < GEQ_BANDS; ++b) c.push_back({GeqBandAddress(n, b), NB, 18864, n, b});
      for (int bit = 0; bit < 8; ++bit) c.push_back({GeqFlagAddress(n), bit, 18895, n, bit});
      for (int i = 0; i < 4; ++i)
        for (int part = 0; part < 2; ++part)
          c.push_back({GeqParamAddress(n, i, part), NB, 19632 + part, n, i});
    }
    return c;
  });
  // 19863 is accepted going forward but comes back as 19862 with index 1, so the reverse map
  // treats the two bytes as one parameter. Only the first byte of each of the 22 words is tried.
  add("EffectParamAddress/EffectParamWordAddress", [] {
    Cases c;
    for (int n = 0; n < EFFECT_COUNT; ++n) {
      c.push_back({EffectParamAddress(19860, n), NB, 19860, n, -1});
      c.push_back({EffectParamAddress(19861, n), NB, 19861, n, -1});
      c.push_back({EffectParamAddress(19862, n), NB, 19862, n, 0});
      c.push_back({EffectParamAddress(19863, n), NB, 19862, n, 1});
      for (int w = 0; w < 22; ++w) c.push_back({EffectParamWordAddress(n, w), NB, 19864, n, w});
    }
    return c;
  });

  // ---- QUICK inputs
  add("QuickInputPairBitAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_MONO_CHANNELS; ++ch)
      c.push_back({QuickInputPairBitAddress(2832, ch), ((ch % 24) / 2) % 8, 2832, Even(ch), -1});
    return c;
  });
  // 2834 and 4314 give each pair two bits starting at ch & 6, so channels 22 and 23 use bits 6 and
  // 7. Only the lower of the two is passed to the reverse map.
  add("QuickInputBitAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
      for (int id : {2838, 2841, 4284, 4287}) c.push_back({QuickInputBitAddress(id, ch), ChannelBit(ch), id, ch, -1});
      for (int id : {2834, 4314}) c.push_back({QuickInputBitAddress(id, ch), ch & 6, id, Even(ch), -1});
    }
    return c;
  });
  add("InputMixSendOnAddress/InputMixSendLevelAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
      for (int m = 0; m < MIX_COUNT; ++m) {
        c.push_back({InputMixSendOnAddress(ch, m), m % 8, 2844, ch, m});
        c.push_back({InputMixSendLevelAddress(ch, m), NB, 3012, ch, m});
      }
    return c;
  });
  add("QuickInputByteAddress/InputPanParamAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
      for (int id : {2988, 4164}) c.push_back({QuickInputByteAddress(id, ch), NB, id, ch, -1});
      for (int byte = 0; byte < 4; ++byte) c.push_back({InputPanParamAddress(ch, byte), NB, 4188 + byte, ch, -1});
    }
    return c;
  });

  // ---- QUICK outputs and groups
  add("OutputPairByteAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_STEREO_FIRST; ++o)
      c.push_back({OutputPairByteAddress(9776, o), (o / 2) % 8, 9776, Even(o), -1});
    return c;
  });
  // STEREO bits reached through 9944 come back under an id of their own, 9951. 9786 and 9888 are
  // tried with MIX outputs only.
  add("QuickOutputBitAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o) {
      int bit = IsMix(o) ? o % 8 : IsMatrix(o) ? (o - 48) % 8 : Bus(o);
      int channel = IsMix(o) || IsMatrix(o) ? o : EvenStereo(o);
      c.push_back({QuickOutputBitAddress(9780, o), bit, 9780, channel, -1});
      c.push_back({QuickOutputBitAddress(9944, o), bit, IsMix(o) || IsMatrix(o) ? 9944 : 9951, channel, -1});
      if (IsMix(o)) {
        c.push_back({QuickOutputBitAddress(9786, o), bit, 9786, o, -1});
        c.push_back({QuickOutputBitAddress(9888, o), bit, 9888, o, -1});
      }
    }
    return c;
  });
  // STEREO bytes asked for as 9792 come back as 9952, with the bus as its even output and the side
  // in the index.
  add("QuickOutputByteAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o) {
      if (IsMix(o) || IsMatrix(o)) c.push_back({QuickOutputByteAddress(9792, o), NB, 9792, o, -1});
      else c.push_back({QuickOutputByteAddress(9792, o), NB, 9952, EvenStereo(o), (o - 72) % 2});
      if (IsMix(o)) {
        c.push_back({QuickOutputByteAddress(9840, o), NB, 9840, o, -1});
        c.push_back({QuickOutputByteAddress(9894, o), NB, 9894, o, -1});
      }
    }
    return c;
  });
  add("DcaByteAddress/GroupMasterBitAddress", [] {
    Cases c;
    for (int n = 0; n < DCA_GROUPS; ++n) {
      c.push_back({DcaByteAddress(n), NB, 9992, n, 0});
      for (int id : {10004, 10006, 10008}) c.push_back({GroupMasterBitAddress(id, n), n % 8, id, n, -1});
    }
    return c;
  });

  // ---- SLOW
  add("InputPairFlagAddress", [] {
    Cases c;
    for (int id = 432; id <= 453; id += 3)
      for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
        int k = (id - 432) / 3;
        int bit = ch < STEREO_HALF_FIRST ? ((ch % 48) / 2) % 8 : (k % 2) * 4 + ((ch - 96) % 8) / 2;
        c.push_back({InputPairFlagAddress(id, ch), bit, id, Even(ch), -1});
      }
    return c;
  });
  add("InputChannelBitAddress", [] {
    Cases c;
    for (int id : {456, 462, 832})
      for (int ch = 0; ch < INPUT_CHANNELS; ++ch) c.push_back({InputChannelBitAddress(id, ch), ChannelBit(ch), id, ch, -1});
    return c;
  });
  add("InputSendPrePostAddress/InputChannelByteAddress/InputChannelRecord6Address", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
      for (int m = 0; m < MIX_COUNT; ++m) c.push_back({InputSendPrePostAddress(ch, m), m % 8, 496, ch, m});
      for (int id : {640, 664}) c.push_back({InputChannelByteAddress(id, ch), NB, id, ch, -1});
      for (int id : {688, 689, 690}) c.push_back({InputChannelRecord6Address(id, ch), NB, id, ch, -1});
    }
    return c;
  });
  // 182 and 2208 are tried with MIX only. On STEREO two neighbouring ids share the byte, two bits
  // each: 2214 with output 74 gives 2 + 1 = bit 3.
  add("OutputPairFlagAddress/MixOnlyBitAddress/OutputInsertPointAddress", [] {
    Cases c;
    for (int o = 0; o < OUTPUT_CHANNELS; ++o) {
      for (int id : {182, 2208, 2211, 2214, 2217, 2220}) {
        if (IsMix(o)) c.push_back({OutputPairFlagAddress(id, o), (o / 2) % 8, id, Even(o), -1});
        else if (id < 2211) continue;
        else if (IsMatrix(o)) c.push_back({OutputPairFlagAddress(id, o), ((o - 48) / 2) % 8, id, Even(o), -1});
        else c.push_back({OutputPairFlagAddress(id, o), ((id - 2211) / 3 % 2) * 2 + Bus(o), id, EvenStereo(o), -1});
      }
      if (IsMix(o))
        for (int id : {2272, 2278, 2284}) c.push_back({MixOnlyBitAddress(id, o), o % 8, id, o, -1});
      c.push_back({OutputInsertPointAddress(2224, o), NB, 2224, IsMix(o) || IsMatrix(o) ? o : EvenStereo(o), -1});
    }
    return c;
  });
  add("EffectTempoAddress", [] {
    Cases c;
    for (int n = 0; n < EFFECT_COUNT; ++n) c.push_back({EffectTempoAddress(n), NB, 2484, -1, -1});
    return c;
  });
  // The two halves of a stereo input share one byte, and the reverse map numbers the pair, not the
  // half: 111 gives 96 + 15 / 2 = 103. An output has four bits in a shared byte, so its index is k
  // and not the bit number.
  add("InputRecallGroupAddress/OutputRecallGroupAddress", [] {
    Cases c;
    for (int ch = 0; ch < INPUT_CHANNELS; ++ch)
      for (int bit = 0; bit < 8; ++bit) {
        int channel = ch < STEREO_HALF_FIRST ? ch : STEREO_HALF_FIRST + (ch - 96) / 2;
        c.push_back({InputRecallGroupAddress(ch), bit, 218, channel, bit});
      }
    for (int o = 0; o < OUTPUT_CHANNELS; ++o)
      for (int k = 0; k < 4; ++k) {
        bool stereo = !IsMix(o) && !IsMatrix(o);
        int high = stereo ? Bus(o) : o % 2;
        c.push_back({OutputRecallGroupAddress(o), k + 4 * high, 322, stereo ? EvenStereo(o) : o, k});
      }
    return c;
  });
  return maps;
}

// Every forward map lands inside the image, and the reverse map names the same parameter,
// channel and index, for every id, channel and index the map accepts.
TEST(SceneMap, ForwardMapsRoundTripThroughTheReverseMap) {
  size_t total = 0;
  for (const auto& [name, build] : ForwardMaps()) {
    int failures = 0;
    const Cases cases = build();
    EXPECT_FALSE(cases.empty()) << name;
    total += cases.size();
    for (const Expect& e : cases) {
      // Set again for each case, so a result left over from the case before can't pass.
      int channel = 0, index = 0;
      int id = SceneAddressToParam(e.address, &channel, &index, e.bit);
      if (id != e.id || channel != e.channel || index != e.index) {
        // Prints the first five misses of a map and only counts the rest, so one wrong formula
        // doesn't flood the output.
        if (++failures <= 5) {
          ADD_FAILURE() << name << ": address " << e.address << " bit " << e.bit << " gave (" << id
                        << ", " << channel << ", " << index << ") expected (" << e.id << ", "
                        << e.channel << ", " << e.index << ")";
        }
      }
    }
    EXPECT_EQ(failures, 0) << name;
  }
  // Guards the builders: if their loops shrank, the round trip would still pass, only with fewer
  // cases.
  EXPECT_GT(total, 30000u);
}

// Walking the whole image: an id is never above its address (an id is the address of the
// first channel's bytes; only the STEREO bits of byte 189 name the later output selection),
// trailers give 0, and every channel lies in its channel space.
TEST(SceneMap, EveryAddressOfTheImageMapsToAPlausibleParameter) {
  const int trailers[] = {2684, 10044, 20476};
  // Starts one below the image and ends one past its last byte, and both of these addresses must
  // give id 0.
  for (int address = -1; address <= SCENE_END; ++address) {
    // Bits 3 and 4 lie on either side of the split in bytes whose two halves belong to different
    // ids, 0 and 7 are the ends, and NB asks for the byte as a whole.
    for (int bit : {0, 3, 4, 7, NB}) {
      int channel = 0, index = 0;
      int id = SceneAddressToParam(address, &channel, &index, bit);
      if (address != 189) {
        ASSERT_LE(id, std::max(address, 0)) << address;
      }
      ASSERT_GE(channel, -1) << address;
      ASSERT_LT(channel, INPUT_CHANNELS) << address;
      ASSERT_GE(index, -1) << address;
      ASSERT_LT(index, 48) << address;
      if (address < 0 || address >= SCENE_END) {
        ASSERT_EQ(id, 0);
      }
      for (int t : trailers) {
        if (address >= t && address < t + SCENE_TRAILER_SIZE) {
          ASSERT_EQ(id, 0) << address;
        }
      }
    }
  }
}

TEST(SceneMap, NamedAddresses) {
  struct Case {
    int address, bit, id, channel, index;
  };
  // Byte 189 is split: bit 2 is group 8 + 2 = 10 of id 188, while bit 5 comes back under 204. In
  // the SUB IN row the channel carries the MATRIX and the index the SUB IN. The row for id 19854
  // hits its second byte for effect 2, so bit 6 gives index 8 + 6 = 14.
  const Case cases[] = {
      {11237, NB, 10205, 25, 2},   // EQ of channel 26, band 2, frequency
      {5921, NB, 3012, 97, 5},     // send level of ST IN 1 right to MIX 6
      {2833, 3, 2832, 22, -1},     // pair on of CH 23/24
      {10048, NB, 10048, -1, -1},  // a byte write on a bit set names no channel
      {189, 5, 204, 74, -1},       // STEREO selection bits of the DCA byte
      {189, 2, 188, 10, -1},
      {691, NB, 0, 0, -1},         // unused bytes of the divergence record
      {1184, 5, 435, 98, -1},      // stereo pair flags: the high half is the second id
      {9950, 1, 9780, 74, -1},     // STEREO B on
      {9950, 2, 9950, -1, -1},
      {9954, NB, 9952, 74, 0},
      {10015, NB, 10010, 5, 0},
      {17964 + 24 + 3, NB, 17964, 3, 1},   // SUB IN 2 to MATRIX 4
      {18853, NB, 0, -1, -1},
      {19828 + 80 * 2 + 27, 6, 19854, 2, 14},
      {20470, NB, 0, -1, -1},
      {20476, NB, 0, -1, -1},
      {20480, NB, 0, -1, -1},
      {-1, NB, 0, -1, -1},
      {2190, 7, 468, -1, -1},     // an unused bit of a stereo pair-flag byte names no channel
      {9957, 7, 9776, -1, -1},    // ... nor of the MATRIX pair bytes
      {189, 7, 204, -1, -1},
  };
  for (const Case& c : cases) {
    int channel = 0, index = 0;
    EXPECT_EQ(SceneAddressToParam(c.address, &channel, &index, c.bit), c.id) << c.address;
    EXPECT_EQ(channel, c.channel) << c.address;
    EXPECT_EQ(index, c.index) << c.address;
  }
}

// Unknown ids and channels that a map doesn't serve both give 0. 10049 lies inside the bit set of
// id 10048 but is no id itself, and output 50 is a MATRIX.
TEST(SceneMap, ForwardMapsRejectUnknownIds) {
  EXPECT_EQ(NormalInputBitAddress(10049, 0), 0);
  EXPECT_EQ(QuickInputBitAddress(2839, 0), 0);
  EXPECT_EQ(InputPairFlagAddress(433, 0), 0);
  EXPECT_EQ(OutputMatrixSendAddress(50, 3), 0);
  EXPECT_EQ(GeqParamAddress(0, 0, 2), 0);
  EXPECT_EQ(EffectParamAddress(19864, 0), 0);
  EXPECT_EQ(MixOnlyBitAddress(2272, 50), 0);
  EXPECT_EQ(OutputAssignAddress(0, 50), 0);
  // Channel 30 is in the second block of 24, 1008 bytes on: 10063 + 1008 = 11071. The second bank
  // starts 2368 bytes on, which gives 12431 for channel 50 and also separates 105 from 100.
  EXPECT_EQ(NormalInputBitAddress(10063, 30), 11071);
  EXPECT_EQ(NormalInputBitAddress(10063, 50), 12431);
  EXPECT_EQ(NormalInputBitAddress(10063, 100), 12069);
  EXPECT_EQ(NormalInputBitAddress(10063, 105), 14437);
}

TEST(SceneMap, SlowRowsHoldTwoBanksOfMonoChannelsAndStereoHalves) {
  struct Case {
    int channel, bit, row;
  };
  // Touch bits at 242, live pans at 258: bank 1 starts 8 and 56 bytes on, the stereo halves
  // follow the 48 mono channels of their bank.
  for (const Case& c : {Case{0, 242, 258}, Case{47, 247, 305}, Case{48, 250, 314}, Case{95, 255, 361},
                        Case{96, 248, 306}, Case{103, 248, 313}, Case{104, 256, 362}, Case{111, 256, 369}}) {
    // Eight channels share a touch byte: channel 95 is number 47 of bank 1, so it is at 242 + 8 +
    // 5 = 255.
    EXPECT_EQ(SlowInputBitAddress(242, c.channel), c.bit) << c.channel;
    EXPECT_EQ(SlowInputRowAddress(258, c.channel), c.row) << c.channel;
  }
  EXPECT_EQ(SlowInputBitAddress(0, 112), 0);
  EXPECT_EQ(SlowInputRowAddress(16, -1), 0);
}

// The queries take no store argument, so Start has to run before them. Stereo inputs and STEREO
// outputs count as paired with no bit set.
TEST_F(StoreTest, PairQueriesReadTheSceneImage) {
  CSystemData& sd = Start();
  EXPECT_TRUE(IsInputChannelPaired(100));
  EXPECT_TRUE(IsOutputChannelPaired(73));
  EXPECT_FALSE(IsInputChannelPaired(22));
  EXPECT_FALSE(IsOutputChannelPaired(50));

  sd.m_abyScene[2833] |= 1 << 3;   // CH 23/24 paired
  EXPECT_TRUE(IsInputChannelPaired(22));
  EXPECT_TRUE(IsInputChannelPaired(23));
  EXPECT_FALSE(IsInputChannelPaired(21));
  EXPECT_TRUE(IsInputPairLinked(23));
  // The assignment replaces the whole byte; 22 & 6 = 6 puts mode 2 in bits 6 and 7. The pair bit
  // is still set, but with this mode the two channels no longer count as linked.
  sd.m_abyScene[QuickInputBitAddress(4314, 22)] = 2 << (22 & 6);   // pair mode 2
  EXPECT_EQ(GetInputPairMode(23), 2);
  EXPECT_FALSE(IsInputPairLinked(23));

  sd.m_abyScene[OutputPairByteAddress(9776, 50)] |= 1 << ((50 / 2) % 8);
  EXPECT_TRUE(IsOutputChannelPaired(51));
  // GEQs link in twos: 17 / 16 = 1 and (17 >> 1) & 7 = 0, so bit 0 of the second byte stands for
  // 16 and 17, while 18 uses the next bit.
  sd.m_abyScene[19824 + 17 / 16] |= 1 << ((17 >> 1) & 7);
  EXPECT_TRUE(IsGeqLinked(16));
  EXPECT_FALSE(IsGeqLinked(18));
}

}  // namespace
}  // namespace datatest
