// The parameter runs of the Scene image, region by region. Input block tables are given
// for block 0 (and group 0); the reverse map adds the block and group offsets.
#include "data/maps/scene_reverse_tables.h"

#include "data/maps/scene_addresses.h"

namespace {

using S = SceneShape;

// A run carries no length: it reaches up to the start of the next run, or to the end of its part
// or region. The two-argument form gives bytes stored elsewhere the id of an existing parameter,
// as G(12244, 10588) does in the stereo part.
constexpr SceneRun G(int start, int id) { return {uint16_t(start), uint16_t(id), S::Global}; }
constexpr SceneRun G(int start) { return G(start, start); }
// The id equals the start, so the offset inside the run can be added to it to name each byte.
constexpr SceneRun Own(int start) { return {uint16_t(start), uint16_t(start), S::OwnId}; }
// A gap needs a run of its own; without it the run before would stretch over the unused bytes and
// claim them.
constexpr SceneRun U(int start) { return {uint16_t(start), 0, S::Unused}; }
// The base is the channel of the first record and the step the distance to the next one: Ch(2294,
// 2224, 1, SB, 2) gives byte 2294 to SB and byte 2295 to SB + 2. The casts wrap silently, so
// widths and steps must stay within 255.
constexpr SceneRun Ch(int start, int id, int width = 1, int base = 0, int step = 1) {
  return {uint16_t(start), uint16_t(id), S::Channel, uint8_t(width), 1, 0, uint8_t(step), 0,
          int16_t(base)};
}
// The width is the whole record and the cycle one band of it. In Rec(10204, 10204, 16, 4) byte 6
// of a record is id 10204 + 2 with index 1. A non-zero named count blanks the tail: in Rec(688,
// 688, 6, 6, 3) bytes 3-5 have id 0.
constexpr SceneRun Rec(int start, int id, int width, int cycle, int named = 0, int base = 0,
                       int step = 1) {
  return {uint16_t(start), uint16_t(id), S::Record, uint8_t(width), uint8_t(cycle),
          uint8_t(named), uint8_t(step), 0, int16_t(base)};
}
// A width of 6 holds 48 buses; bus 10 is bit 2 of byte 1.
constexpr SceneRun SendBits(int start, int id, int width, int base = 0) {
  return {uint16_t(start), uint16_t(id), S::SendBits, uint8_t(width), 1, 0, 1, 0, int16_t(base)};
}
constexpr SceneRun SendBytes(int start, int id, int width, int base = 0) {
  return {uint16_t(start), uint16_t(id), S::SendBytes, uint8_t(width), 1, 0, 1, 0, int16_t(base)};
}
// The step is for bits that stand for every other channel: Bits(2298, 2278, SB, 2) reads bit 0 as
// SB and bit 1 as SB + 2.
constexpr SceneRun Bits(int start, int id, int base = 0, int step = 1) {
  return {uint16_t(start), uint16_t(id), S::BitSet, 1, 1, 0, uint8_t(step), 0, int16_t(base)};
}
constexpr SceneRun Bits(int start) { return Bits(start, start); }
// One byte covers 16 channels. In Pair(2300, 2211, MX), bit 3 of the second byte is channel MX +
// 16 + 6.
constexpr SceneRun Pair(int start, int id, int base = 0) {
  return {uint16_t(start), uint16_t(id), S::PairFlag, 1, 1, 0, 1, 0, int16_t(base)};
}
constexpr SceneRun Pair(int start) { return Pair(start, start); }
// The width field carries the number of bits that belong to the first id. With 4, bit 5 of
// Split(1184, 432, 435, 4, ST) belongs to id 435 and channel ST + 2.
constexpr SceneRun Split(int start, int id, int id2, int halfBits, int base) {
  return {uint16_t(start), uint16_t(id), S::SplitFlags, uint8_t(halfBits), 1, 0, 1, 0,
          int16_t(base), uint16_t(id2)};
}
// Both bits of a field give the pair's first channel: bits 2 and 3 of the first byte are both
// channel 2.
constexpr SceneRun Field2(int start, int id, int base = 0) {
  return {uint16_t(start), uint16_t(id), S::PairField2, 1, 1, 0, 1, 0, int16_t(base)};
}
// The width is fixed at 2 because a channel's group bits fill two bytes; bit 1 of the second byte
// is group index 9.
constexpr SceneRun GroupBits(int start, int id, int base = 0) {
  return {uint16_t(start), uint16_t(id), S::GroupBits, 2, 1, 0, 1, 0, int16_t(base)};
}
constexpr SceneRun Half(int start, int id, int base = 0) {
  return {uint16_t(start), uint16_t(id), S::HalfByte, 1, 1, 0, 1, 0, int16_t(base)};
}
// The cycle field is reused for the distance from the low nibble's channel to the high nibble's: 1
// for neighbours, 2 for the STEREO rows. With base 0, distance 1 and index base 8, bit 6 of the
// first byte is channel 1, index 10.
constexpr SceneRun Nibbles(int start, int id, int base, int oddAdd, int indexBase) {
  return {uint16_t(start), uint16_t(id), S::PairNibbles, 1, uint8_t(oddAdd), 0, 1,
          int8_t(indexBase), int16_t(base)};
}
// The width is the row length, not bytes per channel, so the channel runs fastest.
constexpr SceneRun RowColumn(int start, int id, int width) {
  return {uint16_t(start), uint16_t(id), S::RowColumn, uint8_t(width)};
}
constexpr SceneRun Special(int start, int id, SceneShape shape, int width = 1, int base = 0) {
  return {uint16_t(start), uint16_t(id), shape, uint8_t(width), 1, 0, 1, 0, int16_t(base)};
}

// Channel bases for rows that sit outside the main run of a parameter. Such a row keeps the id of
// the main run and only moves the channel, so one id serves mono and stereo inputs, or MIX, STEREO
// and MATRIX outputs.
constexpr int ST = STEREO_HALF_FIRST;
constexpr int MX = OUTPUT_MATRIX_FIRST;
constexpr int SB = OUTPUT_STEREO_FIRST;
constexpr int kGroupBitIndexBase = 8;   // output group bytes name groups 9-12 (8-11)

// ---- SLOW -------------------------------------------------------------------------------

constexpr SceneRun kSlowGlobals[] = {
    G(0),   G(4),   G(20),  G(52),  G(55),  G(56),  G(152), G(168), G(180),
    Pair(182), U(185), G(186), Special(188, 188, S::SelectiveDca), Bits(190), Bits(204),
    G(213), G(214), G(217), Special(218, 218, S::ChannelWithBit),
    Nibbles(322, 322, 0, 1, 0), Nibbles(346, 322, SB, 2, 0), G(347, 322),
    Nibbles(348, 322, MX, 1, 0), Bits(360), U(374),
};

// The part of a block that is stored once for all its 48 channels, ahead of the groups: three
// bytes for a pair flag, six for a bit per channel.
constexpr SceneRun kSlowWide[] = {
    Pair(432), Pair(435), Pair(438), Pair(441), Pair(444), Pair(447), Pair(450), Pair(453),
    Bits(456), Bits(462), Pair(468), Pair(471), U(474),
};

// One group of 24 channels, 344 bytes from 496 to 839; the second group repeats it up to the
// stereo part at 1184.
constexpr SceneRun kSlowGroup[] = {
    SendBits(496, 496, 6), Ch(640, 640), Ch(664, 664), Rec(688, 688, 6, 6, 3), Bits(832), U(835),
};

// Eight stereo halves per block, so a flag needs one byte and a 6-byte record 48. The ids are
// those of the wide and group runs above and must follow any change there.
constexpr SceneRun kSlowStereo[] = {
    Split(1184, 432, 435, 4, ST), Split(1185, 438, 441, 4, ST), Split(1186, 444, 447, 4, ST),
    Split(1187, 450, 453, 4, ST), Bits(1188, 456, ST), Bits(1189, 462, ST),
    SendBits(1190, 496, 6, ST), Ch(1238, 640, 1, ST), Ch(1246, 664, 1, ST),
    Rec(1254, 688, 6, 6, 3, ST), Pair(1302, 468, ST), Pair(1303, 471, ST), Bits(1304, 832, ST),
    U(1305),
};

// MIX comes first with its own ids, then STEREO and MATRIX rows that point back to them. The
// STEREO level bytes use step 2, one byte for two members.
constexpr SceneRun kSlowOutputs[] = {
    Pair(2208), Pair(2211), Pair(2214), Pair(2217), Pair(2220), U(2223), Ch(2224, 2224),
    Bits(2272), Bits(2278), Bits(2284), U(2290),
    Split(2292, 2211, 2214, 2, SB), Split(2293, 2217, 2220, 2, SB), Ch(2294, 2224, 1, SB, 2),
    U(2296), Bits(2298, 2278, SB, 2), Bits(2299, 2284, SB, 2),
    Pair(2300, 2211, MX), Pair(2302, 2214, MX), Pair(2304, 2217, MX), Pair(2306, 2220, MX),
    Ch(2308, 2224, 1, MX), U(2332),
};

// The spacing of the starts is the size of each parameter: G(2356) covers the 128 bytes up to 2483
// under one id.
constexpr SceneRun kSlowSettings[] = {
    G(2336), G(2337), G(2338), G(2347), G(2348), G(2356), G(2484), G(2500), U(2684),
};

// ---- QUICK ------------------------------------------------------------------------------

constexpr SceneRun kQuickGlobals[] = {Own(2688)};

// The 24 channels fix the sizes: 144 bytes of send bits from 2844 and 24 * MIX_COUNT send bytes
// from 3012. A wrong start shifts the channel of everything in that run.
constexpr SceneRun kQuickGroup[] = {
    Pair(2832), Field2(2834, 2834), U(2837), Bits(2838), Bits(2841), SendBits(2844, 2844, 6),
    Ch(2988, 2988), SendBytes(3012, 3012, MIX_COUNT), Ch(4164, 4164), Rec(4188, 4188, 4, 4),
    Bits(4284), Bits(4287), Ch(4290, 4290), Field2(4314, 4314), U(4317),
};

// The order differs from the group's: the field of id 4314, near the end there, comes first here.
// Match rows by id, not by position.
constexpr SceneRun kQuickStereo[] = {
    Field2(5808, 4314, ST), Field2(5809, 2834, ST), Bits(5810, 2838, ST), Bits(5811, 2841, ST),
    SendBits(5812, 2844, 6, ST), Ch(5860, 2988, 1, ST), SendBytes(5868, 3012, MIX_COUNT, ST),
    Ch(6252, 4164, 1, ST), Rec(6260, 4188, 4, 4, 0, ST), Bits(6292, 4284, ST),
    Bits(6293, 4287, ST), Ch(6294, 4290, 1, ST), U(6302),
};

// STEREO has shapes of its own here, since its ON bits and its level and balance bytes are not
// laid out like the MIX ones; MATRIX reuses the MIX ids.
constexpr SceneRun kQuickOutputs[] = {
    Pair(9776), U(9779), Bits(9780), Bits(9786), Ch(9792, 9792), Ch(9840, 9840), Bits(9888),
    Ch(9894, 9894), U(9942), Bits(9944), Special(9950, 9950, S::StereoOn, 1, SB),
    Bits(9951, 9951, SB, 2), Special(9952, 9952, S::StereoFader, 1, SB), Pair(9956, 9776, MX),
    Bits(9958, 9780, MX), Bits(9961, 9944, MX), Ch(9964, 9792, 1, MX), U(9988),
};

// Channels in this region are DCA numbers, which is why the rows are DCA_GROUPS wide.
constexpr SceneRun kQuickGroups[] = {
    RowColumn(9992, 9992, DCA_GROUPS), Bits(10004), Bits(10006), Bits(10008),
    RowColumn(10010, 10010, DCA_GROUPS), Bits(10022), Bits(10024), G(10026), G(10028),
    G(10029), G(10030), G(10031), G(10032), G(10033), G(10034), U(10044),
};

// ---- NORMAL -----------------------------------------------------------------------------

constexpr SceneRun kNormalGroup[] = {
    Bits(10048), Bits(10051), Bits(10054), Bits(10057), Bits(10060), Bits(10063), Bits(10066),
    Bits(10069), GroupBits(10072, 10072), GroupBits(10120, 10120), Half(10168, 10168),
    Ch(10180, 10180), Rec(10204, 10204, 16, 4), G(10588), U(10594), Ch(10596, 10596),
    Rec(10620, 10620, 8, 8), Rec(10812, 10812, 8, 8), Ch(11004, 11004, 2), U(11052),
};

// Each run holds eight halves of the same record size as in the group: the 16-byte records from
// 12116 take 128 bytes and end at 12244.
constexpr SceneRun kNormalStereo[] = {
    Bits(12064, 10048, ST), Bits(12065, 10051, ST), Bits(12066, 10054, ST),
    Bits(12067, 10057, ST), Bits(12068, 10060, ST), Bits(12069, 10063, ST),
    Bits(12070, 10066, ST), Bits(12071, 10069, ST), GroupBits(12072, 10072, ST),
    GroupBits(12088, 10120, ST), Half(12104, 10168, ST), Ch(12108, 10180, 1, ST),
    Rec(12116, 10204, 16, 4, 0, ST), G(12244, 10588), U(12246), Ch(12248, 10596, 1, ST),
    Rec(12256, 10620, 8, 8, 0, ST), Rec(12320, 10812, 8, 8, 0, ST), Ch(12384, 11004, 2, ST),
};

// These 16 bytes lie between the two Normal input blocks, so block 1 starts 2368 bytes after block
// 0 although a block is only 2352 long.
constexpr SceneRun kEffectReturnGains[] = {Ch(12400, 12400)};
constexpr SceneRun kGeqReturnGains[] = {U(14768), Ch(14776, 14776)};

// The 24-byte records with cycle 4 hold six bands per MIX channel; the 8-byte ones with cycle 8
// hold a single set, so no band index arises.
constexpr SceneRun kNormalMix[] = {
    Bits(14800), Bits(14806), Bits(14812), Bits(14818), Bits(14824), U(14830),
    Nibbles(14832, 14832, 0, 1, kGroupBitIndexBase), Nibbles(14856, 14856, 0, 1, kGroupBitIndexBase),
    SendBytes(14880, 14880, MATRIX_COUNT), Ch(16032, 16032), Rec(16080, 16080, 24, 4),
    Rec(17232, 17232, 8, 8), Ch(17616, 17616, 2), U(17712),
};

// Step 2 marks values kept once per two STEREO members, step 1 those kept for each member: the two
// bits from 17744 are SB and SB + 2, while 17746 counts SB, SB + 1 and on.
constexpr SceneRun kNormalStereoBuses[] = {
    Bits(17744, 14800, SB, 2), Bits(17745, 14806, SB, 2), Bits(17746, 14812, SB, 1),
    Bits(17747, 14818, SB, 2), Bits(17748, 14824, SB, 2),
    Nibbles(17749, 14856, SB, 2, kGroupBitIndexBase), SendBytes(17750, 14880, MATRIX_COUNT, SB),
    Ch(17846, 16032, 1, SB, 2), Rec(17848, 16080, 24, 4, 0, SB, 2), Rec(17896, 17232, 8, 8, 0, SB, 2),
    Ch(17912, 17616, 2, SB), U(17920),
};

// MATRIX borrows the MIX ids except at 17948 and 17964, which have ids of their own. The latter
// holds two rows of 24: offset 30 is channel 6, index 1.
constexpr SceneRun kNormalMatrix[] = {
    Bits(17936, 14800, MX), Bits(17939, 14812, MX), Bits(17942, 14818, MX),
    Bits(17945, 14824, MX), G(17948), Nibbles(17952, 14856, MX, 1, kGroupBitIndexBase),
    RowColumn(17964, 17964, MATRIX_COUNT), Ch(18012, 16032, 1, MX), Rec(18036, 16080, 24, 4, 0, MX),
    Rec(18612, 17232, 8, 8, 0, MX), Ch(18804, 17616, 2, MX),
};

// The second bytes of the three words are no parameters of their own.
constexpr SceneRun kNormalSingles[] = {
    G(18852), U(18853), Own(18854), G(18858), U(18859), Own(18860), G(18862), U(18863),
};

// The record widths must divide their stretches exactly: 768 bytes hold 24 GEQ records of 32, and
// 640 bytes hold 8 effect records of 80.
constexpr SceneRun kGeqAndEffects[] = {
    Special(18864, 18864, S::GeqRecord, 32), Rec(19632, 19632, 8, 2), Pair(19824), U(19826),
    Special(19828, 19828, S::EffectRecord, 80), U(20468), U(20476),
};

// ---- Input blocks -----------------------------------------------------------------------

constexpr SceneInputBlockLayout kSlowInputs = {SLOW_BLOCKS, 432, 496, 1184, kSlowWide,
                                               kSlowGroup, kSlowStereo};
// Block start and group start coincide because nothing is stored block-wide here, hence the empty
// wide list.
constexpr SceneInputBlockLayout kQuickInputs = {QUICK_BLOCKS, 2832, 2832, 5808, {},
                                                kQuickGroup, kQuickStereo};
constexpr SceneInputBlockLayout kNormalInputs = {NORMAL_BLOCKS, 10048, 10048, 12064, {},
                                                 kNormalGroup, kNormalStereo};

// Flat runs are given at their real addresses, so there is no layout and the block number has no
// meaning.
constexpr SceneRegion Flat(int first, int last, int channels, std::span<const SceneRun> runs) {
  return {first, last, channels, runs, nullptr, 0};
}
// The layout is held by pointer and must outlive the region; the ones used here are static
// constants. The channel limit counts mono inputs only, because stereo rows bring their own base.
constexpr SceneRegion Block(int first, int last, const SceneInputBlockLayout& layout, int block) {
  return {first, last, INPUT_MONO_CHANNELS, {}, &layout, block};
}

// The regions are ascending and join without gap or overlap from 0 to 20479. Both blocks of a kind
// share one layout and differ in range and block number only.
constexpr SceneRegion kRegions[] = {
    Flat(0, 431, INPUT_CHANNELS, kSlowGlobals),
    Block(432, 1319, kSlowInputs, 0),
    Block(1320, 2207, kSlowInputs, 1),
    Flat(2208, 2335, MIX_COUNT, kSlowOutputs),
    Flat(2336, 2687, 0, kSlowSettings),
    Flat(2688, 2831, 0, kQuickGlobals),
    Block(2832, 6303, kQuickInputs, 0),
    Block(6304, 9775, kQuickInputs, 1),
    Flat(9776, 9991, MIX_COUNT, kQuickOutputs),
    Flat(9992, 10047, DCA_GROUPS, kQuickGroups),
    Block(10048, 12399, kNormalInputs, 0),
    Flat(12400, 12415, SC_EFFECT_RETURN_COUNT, kEffectReturnGains),
    Block(12416, 14767, kNormalInputs, 1),
    Flat(14768, 14799, SC_GEQ_RETURN_COUNT, kGeqReturnGains),
    Flat(14800, 17743, MIX_COUNT, kNormalMix),
    Flat(17744, 17935, 0, kNormalStereoBuses),
    Flat(17936, 18851, MATRIX_COUNT, kNormalMatrix),
    Flat(18852, 18863, 0, kNormalSingles),
    Flat(18864, 20479, GEQ_COUNT, kGeqAndEffects),
};

}  // namespace

// The span refers to a constant table with static storage, so callers may keep it.
std::span<const SceneRegion> SceneRegions() { return kRegions; }
