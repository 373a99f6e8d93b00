/*
 * Lists which handler and block kind belong to each stretch of scene addresses, and finds the row
 * for a given address. The rows are written grouped by parameter for easy reading, then sorted by
 * address and checked while compiling, so that a binary search can be used at run time.
 * VirtualCmuFindSceneRange returns a position in the sorted table, which callers use to read the
 * row, as the fader tracking does to get a row's first address. New rows may be added anywhere in
 * the list, provided SCENE_RANGE_COUNT is raised to match and they overlap no other row.
 */
#include "sim/scene_range_table.h"

#include <algorithm>

#include "sim/pair_state.h"
#include "sim/rules/change_handlers.h"
#include "sim/scene_handlers.h"

namespace {

// Block kinds as the rows name them. Input parameters repeat in six blocks, in address
// order CH 1-24, CH 25-48, ST IN 1-4, CH 49-72, CH 73-96, ST IN 5-8.
constexpr int8_t C1 = KIND_CH_1_24, C2 = KIND_CH_25_48, C3 = KIND_CH_49_72, C4 = KIND_CH_73_96;
// An ST IN block holds 8 channels where a CH block holds 24, so its rows are shorter: the fader
// rows have 8 bytes against 24, and the ON bits need one byte against three.
constexpr int8_t S1 = KIND_ST_IN_1_4, S2 = KIND_ST_IN_5_8;
// The fader rows show the sizes: 48 bytes for MX and 24 for MT. ST has two separate one-byte fader
// rows, at 9952 and 9954, because byte 9953 between them belongs to no row. Code that works out an
// index from the row start must therefore tell the two rows apart itself.
constexpr int8_t MX = KIND_MIX, MT = KIND_MATRIX, ST = KIND_STEREO, GQ = KIND_GEQ;
// DC appears only on the DCA fader row at 9992, and SB only on the two SUB IN matrix rows. NO
// marks rows that belong to no block kind. Some of these also have a null handler, so finding a
// row does not mean there is a function to call, and the handler has to be tested first.
constexpr int8_t DC = KIND_DCA, SB = KIND_SUB_IN, NO = KIND_NONE;

// Grouped by parameter; sorted by address below.
constexpr SceneRange kRowsByParameter[SCENE_RANGE_COUNT] = {
    // selective-recall bits of DCA groups, inputs, MIX and MATRIX, GEQ modules
    {188, 2, VirtualCmuOnSelectiveRecallBits, NO}, {190, 12, VirtualCmuOnSelectiveRecallBits, NO},
    {202, 2, VirtualCmuOnSelectiveRecallBits, NO}, {204, 6, VirtualCmuOnSelectiveRecallBits, NO},
    {210, 3, VirtualCmuOnSelectiveRecallBits, NO}, {214, 3, VirtualCmuOnSelectiveRecallBits, NO},
    // selective-recall parameter groups
    {218, 96, VirtualCmuOnSelectiveRecallGroups, NO},
    {322, 24, VirtualCmuOnSelectiveRecallNibbles, NO}, {348, 12, VirtualCmuOnSelectiveRecallNibbles, NO},
    // GAIN ADJ selection
    {360, 12, VirtualCmuOnGainAdjustSelect, NO}, {372, 2, VirtualCmuOnGainAdjustSelect, NO},
    // GAIN GANG and A/B LINK flags
    {432, 3, VirtualCmuGainGangFlagHandler, NO}, {438, 3, VirtualCmuGainGangFlagHandler, NO},
    {1184, 2, VirtualCmuGainGangFlagHandler, NO}, {1320, 3, VirtualCmuGainGangFlagHandler, NO},
    {1326, 3, VirtualCmuGainGangFlagHandler, NO}, {2072, 2, VirtualCmuGainGangFlagHandler, NO},
    {2211, 3, VirtualCmuGainGangFlagHandler, NO}, {2292, 1, VirtualCmuGainGangFlagHandler, NO},
    {2300, 2, VirtualCmuGainGangFlagHandler, NO},
    // pre-send tap point (48 channels per CH row: two blocks)
    {462, 6, VirtualCmuOnPreSendPoint, C1}, {1189, 1, VirtualCmuOnPreSendPoint, S1},
    {1350, 6, VirtualCmuOnPreSendPoint, C3}, {2077, 1, VirtualCmuOnPreSendPoint, S2},
    // input send PRE/POST
    {496, 144, VirtualCmuOnSendPrePost, C1}, {840, 144, VirtualCmuOnSendPrePost, C2},
    {1190, 48, VirtualCmuOnSendPrePost, S1}, {1384, 144, VirtualCmuOnSendPrePost, C3},
    {1728, 144, VirtualCmuOnSendPrePost, C4}, {2078, 48, VirtualCmuOnSendPrePost, S2},
    // MIX-to-stereo PRE/POST, MIX matrix-send PRE
    {2272, 6, VirtualCmuOnSendPrePost, MX}, {2278, 6, VirtualCmuOnSendPrePost, MX},
    // direct-out point
    {640, 24, VirtualCmuOnDirectOutPoint, C1}, {984, 24, VirtualCmuOnDirectOutPoint, C2},
    {1238, 8, VirtualCmuOnDirectOutPoint, S1}, {1528, 24, VirtualCmuOnDirectOutPoint, C3},
    {1872, 24, VirtualCmuOnDirectOutPoint, C4}, {2126, 8, VirtualCmuOnDirectOutPoint, S2},
    // insert point
    {664, 24, VirtualCmuOnInsertPoint, C1}, {1008, 24, VirtualCmuOnInsertPoint, C2},
    {1246, 8, VirtualCmuOnInsertPoint, S1}, {1552, 24, VirtualCmuOnInsertPoint, C3},
    {1896, 24, VirtualCmuOnInsertPoint, C4}, {2134, 8, VirtualCmuOnInsertPoint, S2},
    {2224, 48, VirtualCmuOnInsertPoint, MX}, {2308, 24, VirtualCmuOnInsertPoint, MT},
    // divergence and direct-out-level record
    {688, 144, VirtualCmuOnDivergenceRecord, C1}, {1032, 144, VirtualCmuOnDivergenceRecord, C2},
    {1254, 48, VirtualCmuOnDivergenceRecord, S1}, {1576, 144, VirtualCmuOnDivergenceRecord, C3},
    {1920, 144, VirtualCmuOnDivergenceRecord, C4}, {2142, 48, VirtualCmuOnDivergenceRecord, S2},
    // divergence LINK
    {832, 3, VirtualCmuOnDivergenceLink, C1}, {1176, 3, VirtualCmuOnDivergenceLink, C2},
    {1304, 1, VirtualCmuOnDivergenceLink, S1}, {1720, 3, VirtualCmuOnDivergenceLink, C3},
    {2064, 3, VirtualCmuOnDivergenceLink, C4}, {2192, 1, VirtualCmuOnDivergenceLink, S2},
    // MIX BUS MODE, MIX matrix-send POST ON, surround mode, patch words
    {2208, 3, VirtualCmuOnMixBusMode, MX}, {2284, 6, VirtualCmuOnMatrixSendPostOn, MX},
    {2347, 1, VirtualCmuOnSurroundMode, NO}, {2348, 8, nullptr, NO},
    // QK bytes applied unchanged
    {2688, 48, VirtualCmuAnswerOnly, NO}, {2736, 2, VirtualCmuAnswerOnly, NO},
    {2740, 24, VirtualCmuAnswerOnly, NO}, {4290, 24, VirtualCmuAnswerOnly, NO},
    {5778, 24, VirtualCmuAnswerOnly, NO}, {6294, 8, VirtualCmuAnswerOnly, NO},
    {7762, 24, VirtualCmuAnswerOnly, NO}, {9250, 24, VirtualCmuAnswerOnly, NO},
    {9766, 8, VirtualCmuAnswerOnly, NO},
    // pair pan mode
    {2834, 3, VirtualCmuOnPairPanMode, C1}, {4322, 3, VirtualCmuOnPairPanMode, C2},
    {5809, 1, VirtualCmuOnPairPanMode, S1}, {6306, 3, VirtualCmuOnPairPanMode, C3},
    {7794, 3, VirtualCmuOnPairPanMode, C4}, {9281, 1, VirtualCmuOnPairPanMode, S2},
    // channel ON
    {2838, 3, VirtualCmuOnChannelOn, C1}, {4326, 3, VirtualCmuOnChannelOn, C2},
    {5810, 1, VirtualCmuOnChannelOn, S1}, {6310, 3, VirtualCmuOnChannelOn, C3},
    {7798, 3, VirtualCmuOnChannelOn, C4}, {9282, 1, VirtualCmuOnChannelOn, S2},
    {9780, 6, VirtualCmuOnChannelOn, MX}, {9958, 3, VirtualCmuOnChannelOn, MT},
    // TO ST
    {2841, 3, VirtualCmuOnToStereo, C1}, {4329, 3, VirtualCmuOnToStereo, C2},
    {5811, 1, VirtualCmuOnToStereo, S1}, {6313, 3, VirtualCmuOnToStereo, C3},
    {7801, 3, VirtualCmuOnToStereo, C4}, {9283, 1, VirtualCmuOnToStereo, S2},
    {9786, 6, VirtualCmuOnToStereo, MX},
    // input send ON
    {2844, 144, VirtualCmuOnSendOn, C1}, {4332, 144, VirtualCmuOnSendOn, C2},
    {5812, 48, VirtualCmuOnSendOn, S1}, {6316, 144, VirtualCmuOnSendOn, C3},
    {7804, 144, VirtualCmuOnSendOn, C4}, {9284, 48, VirtualCmuOnSendOn, S2},
    // fader
    {2988, 24, VirtualCmuOnFader, C1}, {4476, 24, VirtualCmuOnFader, C2},
    {5860, 8, VirtualCmuOnFader, S1}, {6460, 24, VirtualCmuOnFader, C3},
    {7948, 24, VirtualCmuOnFader, C4}, {9332, 8, VirtualCmuOnFader, S2},
    {9792, 48, VirtualCmuOnFader, MX}, {9952, 1, VirtualCmuOnFader, ST},
    {9954, 1, VirtualCmuOnFader, ST}, {9964, 24, VirtualCmuOnFader, MT},
    {9992, 12, VirtualCmuOnFader, DC},
    // input send levels
    {3012, 1152, VirtualCmuOnInputSendLevel, C1}, {4500, 1152, VirtualCmuOnInputSendLevel, C2},
    {5868, 384, VirtualCmuOnInputSendLevel, S1}, {6484, 1152, VirtualCmuOnInputSendLevel, C3},
    {7972, 1152, VirtualCmuOnInputSendLevel, C4}, {9340, 384, VirtualCmuOnInputSendLevel, S2},
    // pan
    {4164, 24, VirtualCmuOnPan, C1}, {5652, 24, VirtualCmuOnPan, C2},
    {6252, 8, VirtualCmuOnPan, S1}, {7636, 24, VirtualCmuOnPan, C3},
    {9124, 24, VirtualCmuOnPan, C4}, {9724, 8, VirtualCmuOnPan, S2},
    {9840, 48, VirtualCmuOnPan, MX},
    // surround/LCR record
    {4188, 96, VirtualCmuOnSurroundRecord, C1}, {5676, 96, VirtualCmuOnSurroundRecord, C2},
    {6260, 32, VirtualCmuOnSurroundRecord, S1}, {7660, 96, VirtualCmuOnSurroundRecord, C3},
    {9148, 96, VirtualCmuOnSurroundRecord, C4}, {9732, 32, VirtualCmuOnSurroundRecord, S2},
    // FADE TIME enable
    {4284, 3, VirtualCmuOnFadeEnable, C1}, {5772, 3, VirtualCmuOnFadeEnable, C2},
    {6292, 1, VirtualCmuOnFadeEnable, S1}, {7756, 3, VirtualCmuOnFadeEnable, C3},
    {9244, 3, VirtualCmuOnFadeEnable, C4}, {9764, 1, VirtualCmuOnFadeEnable, S2},
    {9944, 6, VirtualCmuOnFadeEnable, MX}, {9961, 3, VirtualCmuOnFadeEnable, MT},
    // VARI PAN LINK
    {4287, 3, VirtualCmuOnVariPanLink, C1}, {5775, 3, VirtualCmuOnVariPanLink, C2},
    {6293, 1, VirtualCmuOnVariPanLink, S1}, {7759, 3, VirtualCmuOnVariPanLink, C3},
    {9247, 3, VirtualCmuOnVariPanLink, C4}, {9765, 1, VirtualCmuOnVariPanLink, S2},
    // LCR and CSR of MIX
    {9888, 6, VirtualCmuOnLcrOn, MX}, {9894, 48, VirtualCmuOnCsr, MX},
    // first NR bit set of inputs
    {10048, 3, VirtualCmuOnNrFirstBit, C1}, {11056, 3, VirtualCmuOnNrFirstBit, C2},
    {12064, 1, VirtualCmuOnNrFirstBit, S1}, {12416, 3, VirtualCmuOnNrFirstBit, C3},
    {13424, 3, VirtualCmuOnNrFirstBit, C4}, {14432, 1, VirtualCmuOnNrFirstBit, S2},
    // INSERT ON
    {10051, 3, VirtualCmuOnInsertOn, C1}, {11059, 3, VirtualCmuOnInsertOn, C2},
    {12065, 1, VirtualCmuOnInsertOn, S1}, {12419, 3, VirtualCmuOnInsertOn, C3},
    {13427, 3, VirtualCmuOnInsertOn, C4}, {14433, 1, VirtualCmuOnInsertOn, S2},
    {14800, 6, VirtualCmuOnInsertOn, MX}, {17744, 1, VirtualCmuOnInsertOn, ST},
    {17936, 3, VirtualCmuOnInsertOn, MT},
    // FIXED MIX PAN
    {10054, 3, VirtualCmuOnFixedMixPan, C1}, {11062, 3, VirtualCmuOnFixedMixPan, C2},
    {12066, 1, VirtualCmuOnFixedMixPan, S1}, {12422, 3, VirtualCmuOnFixedMixPan, C3},
    {13430, 3, VirtualCmuOnFixedMixPan, C4}, {14434, 1, VirtualCmuOnFixedMixPan, S2},
    // delay ON
    {10057, 3, VirtualCmuOnDelayOn, C1}, {11065, 3, VirtualCmuOnDelayOn, C2},
    {12067, 1, VirtualCmuOnDelayOn, S1}, {12425, 3, VirtualCmuOnDelayOn, C3},
    {13433, 3, VirtualCmuOnDelayOn, C4}, {14435, 1, VirtualCmuOnDelayOn, S2},
    {14812, 6, VirtualCmuOnDelayOn, MX}, {17746, 1, VirtualCmuOnDelayOn, ST},
    {17939, 3, VirtualCmuOnDelayOn, MT},
    // HPF ON
    {10060, 3, VirtualCmuOnHpfOn, C1}, {11068, 3, VirtualCmuOnHpfOn, C2},
    {12068, 1, VirtualCmuOnHpfOn, S1}, {12428, 3, VirtualCmuOnHpfOn, C3},
    {13436, 3, VirtualCmuOnHpfOn, C4}, {14436, 1, VirtualCmuOnHpfOn, S2},
    // EQ ON
    {10063, 3, VirtualCmuOnEqOn, C1}, {11071, 3, VirtualCmuOnEqOn, C2},
    {12069, 1, VirtualCmuOnEqOn, S1}, {12431, 3, VirtualCmuOnEqOn, C3},
    {13439, 3, VirtualCmuOnEqOn, C4}, {14437, 1, VirtualCmuOnEqOn, S2},
    {14818, 6, VirtualCmuOnEqOn, MX}, {17747, 1, VirtualCmuOnEqOn, ST},
    {17942, 3, VirtualCmuOnEqOn, MT},
    // gate ON
    {10066, 3, VirtualCmuOnGateOn, C1}, {11074, 3, VirtualCmuOnGateOn, C2},
    {12070, 1, VirtualCmuOnGateOn, S1}, {12434, 3, VirtualCmuOnGateOn, C3},
    {13442, 3, VirtualCmuOnGateOn, C4}, {14438, 1, VirtualCmuOnGateOn, S2},
    // compressor ON
    {10069, 3, VirtualCmuOnCompOn, C1}, {11077, 3, VirtualCmuOnCompOn, C2},
    {12071, 1, VirtualCmuOnCompOn, S1}, {12437, 3, VirtualCmuOnCompOn, C3},
    {13445, 3, VirtualCmuOnCompOn, C4}, {14439, 1, VirtualCmuOnCompOn, S2},
    {14824, 6, VirtualCmuOnCompOn, MX}, {17748, 1, VirtualCmuOnCompOn, ST},
    {17945, 3, VirtualCmuOnCompOn, MT},
    // DCA assignment
    {10072, 48, VirtualCmuOnDcaAssign, C1}, {11080, 48, VirtualCmuOnDcaAssign, C2},
    {12072, 16, VirtualCmuOnDcaAssign, S1}, {12440, 48, VirtualCmuOnDcaAssign, C3},
    {13448, 48, VirtualCmuOnDcaAssign, C4}, {14440, 16, VirtualCmuOnDcaAssign, S2},
    {14832, 24, VirtualCmuOnDcaAssign, MX},
    // mute group assignment
    {10120, 48, VirtualCmuOnMuteGroupAssign, C1}, {11128, 48, VirtualCmuOnMuteGroupAssign, C2},
    {12088, 16, VirtualCmuOnMuteGroupAssign, S1}, {12488, 48, VirtualCmuOnMuteGroupAssign, C3},
    {13496, 48, VirtualCmuOnMuteGroupAssign, C4}, {14456, 16, VirtualCmuOnMuteGroupAssign, S2},
    {14856, 24, VirtualCmuOnMuteGroupAssign, MX}, {17749, 1, VirtualCmuOnMuteGroupAssign, ST},
    {17952, 12, VirtualCmuOnMuteGroupAssign, MT},
    // ATT of inputs, one-byte output rows
    {10180, 24, VirtualCmuOnAtt, C1}, {11188, 24, VirtualCmuOnAtt, C2},
    {12108, 8, VirtualCmuOnAtt, S1}, {12548, 24, VirtualCmuOnAtt, C3},
    {13556, 24, VirtualCmuOnAtt, C4}, {14476, 8, VirtualCmuOnAtt, S2},
    {16032, 48, VirtualCmuOnAtt, MX}, {17846, 2, VirtualCmuOnAtt, ST},
    {18012, 24, VirtualCmuOnAtt, MT},
    // EQ records
    {10204, 384, VirtualCmuOnEqRecord, C1}, {11212, 384, VirtualCmuOnEqRecord, C2},
    {12116, 128, VirtualCmuOnEqRecord, S1}, {12572, 384, VirtualCmuOnEqRecord, C3},
    {13580, 384, VirtualCmuOnEqRecord, C4}, {14484, 128, VirtualCmuOnEqRecord, S2},
    {16080, 1152, VirtualCmuOnEqRecord, MX}, {17848, 48, VirtualCmuOnEqRecord, ST},
    {18036, 576, VirtualCmuOnEqRecord, MT},
    // HPF slope
    {10588, 6, VirtualCmuOnHpfSlope, C1}, {11596, 6, VirtualCmuOnHpfSlope, C2},
    {12244, 2, VirtualCmuOnHpfSlope, S1}, {12956, 6, VirtualCmuOnHpfSlope, C3},
    {13964, 6, VirtualCmuOnHpfSlope, C4}, {14612, 2, VirtualCmuOnHpfSlope, S2},
    // HPF frequency
    {10596, 24, VirtualCmuOnHpfFreq, C1}, {11604, 24, VirtualCmuOnHpfFreq, C2},
    {12248, 8, VirtualCmuOnHpfFreq, S1}, {12964, 24, VirtualCmuOnHpfFreq, C3},
    {13972, 24, VirtualCmuOnHpfFreq, C4}, {14616, 8, VirtualCmuOnHpfFreq, S2},
    // gate records
    {10620, 192, VirtualCmuOnGateRecord, C1}, {11628, 192, VirtualCmuOnGateRecord, C2},
    {12256, 64, VirtualCmuOnGateRecord, S1}, {12988, 192, VirtualCmuOnGateRecord, C3},
    {13996, 192, VirtualCmuOnGateRecord, C4}, {14624, 64, VirtualCmuOnGateRecord, S2},
    // compressor records
    {10812, 192, VirtualCmuOnCompRecord, C1}, {11820, 192, VirtualCmuOnCompRecord, C2},
    {12320, 64, VirtualCmuOnCompRecord, S1}, {13180, 192, VirtualCmuOnCompRecord, C3},
    {14188, 192, VirtualCmuOnCompRecord, C4}, {14688, 64, VirtualCmuOnCompRecord, S2},
    {17232, 384, VirtualCmuOnCompRecord, MX}, {17896, 16, VirtualCmuOnCompRecord, ST},
    {18612, 192, VirtualCmuOnCompRecord, MT},
    // delay time
    {11004, 48, VirtualCmuOnDelayTime, C1}, {12012, 48, VirtualCmuOnDelayTime, C2},
    {12384, 16, VirtualCmuOnDelayTime, S1}, {13372, 48, VirtualCmuOnDelayTime, C3},
    {14380, 48, VirtualCmuOnDelayTime, C4}, {14752, 16, VirtualCmuOnDelayTime, S2},
    {17616, 96, VirtualCmuOnDelayTime, MX}, {17912, 8, VirtualCmuOnDelayTime, ST},
    {18804, 48, VirtualCmuOnDelayTime, MT},
    // gains of the effect-return and GEQ-return ports
    {12400, 16, VirtualCmuOnEffectReturnGain, NO}, {14776, 24, VirtualCmuOnGeqReturnGain, NO},
    // TO MATRIX of MIX and STEREO, SUB IN matrix switch
    {14806, 6, VirtualCmuOnToMatrix, MX}, {17745, 1, VirtualCmuOnToMatrix, ST},
    {17948, 1, VirtualCmuOnToMatrix, SB},
    // matrix send levels of MIX, STEREO and SUB IN
    {14880, 1152, VirtualCmuOnMatrixSendLevel, MX}, {17750, 96, VirtualCmuOnMatrixSendLevel, ST},
    {17964, 48, VirtualCmuOnMatrixSendLevel, SB},
    // GEQ band gains and parameters
    {18864, 768, VirtualCmuOnGeqBand, GQ}, {19632, 192, VirtualCmuOnGeqParam, GQ},
    // effect parameter words, first 44 bytes of each 80-byte effect record
    {19864, 44, nullptr, NO}, {19944, 44, nullptr, NO}, {20024, 44, nullptr, NO},
    {20104, 44, nullptr, NO}, {20184, 44, nullptr, NO}, {20264, 44, nullptr, NO},
    {20344, 44, nullptr, NO}, {20424, 44, nullptr, NO},
};

// Runs at compile time, both for the check below and for the table itself, so the program does no
// sorting at startup. The rows are copied first because the source list is constant. If the list
// holds fewer rows than SCENE_RANGE_COUNT, the remaining ones are zero-filled and sort to the
// front with address 0; too many rows do not compile.
constexpr std::array<SceneRange, SCENE_RANGE_COUNT> SortedByAddress() {
  std::array<SceneRange, SCENE_RANGE_COUNT> rows{};
  std::copy(std::begin(kRowsByParameter), std::end(kRowsByParameter), rows.begin());
  // Only the start address is compared. std::sort does not keep the order of equal elements, but
  // two rows with the same start would overlap and be rejected by IsWellFormed, so the resulting
  // order is unique.
  std::sort(rows.begin(), rows.end(), [](const SceneRange& a, const SceneRange& b) { return a.first < b.first; });
  return rows;
}

// Every row given (none left zero-filled), sorted, and no two overlapping.
constexpr bool IsWellFormed(const std::array<SceneRange, SCENE_RANGE_COUNT>& rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    // A zero length is the sign of a row that was never filled in, which happens when
    // SCENE_RANGE_COUNT is larger than the list. Such a row could never match an address, yet it
    // would take part in the search.
    if (rows[i].length == 0) return false;
    // Comparing neighbours is enough because the rows are sorted and none is empty. Rows may
    // touch: 188 with length 2 ends at 190, exactly where the next row starts. A length of 3 would
    // give 191, which is above 190, and fail.
    if (i > 0 && rows[i - 1].first + rows[i - 1].length > rows[i].first) return false;
  }
  // With the order and the gaps already proven, the last row is also the one that reaches
  // furthest, so this single test keeps every row inside the scene image. Here it is the row at
  // 20424 with 44 bytes, which ends at 20468.
  return rows.back().first + rows.back().length <= SCENE_IMAGE_SIZE;
}
// A missing, overlapping or too long row stops the build here. The search relies on these rules
// and does not test them again at run time.
static_assert(IsWellFormed(SortedByAddress()));

// The end is exclusive. The fader row at 2988 with length 24 holds 2988 to 3011, and 3012 already
// belongs to the send levels that follow.
constexpr bool Contains(const SceneRange& row, uint16_t address) {
  return address >= row.first && address < row.first + row.length;
}

}  // namespace

// constinit guarantees that the table is filled before any code runs, so initialisers of other
// objects can search it too. Positions shift when a row is added, so keep an address rather than a
// row number wherever the value has to outlast a change to the list.
constinit const std::array<SceneRange, SCENE_RANGE_COUNT> VirtualCmuAddressRangeTable = SortedByAddress();

// Halves the table until two neighbouring rows are left, then tests both for the address. The
// result is SCENE_RANGE_NONE for an address in a gap, before the first row or after the last, and
// callers must check for it before indexing the table.
uint16_t VirtualCmuFindSceneRange(uint16_t address) {
  const auto& table = VirtualCmuAddressRangeTable;
  uint16_t high = SCENE_RANGE_COUNT - 1;
  uint16_t low = 0;
  // Through the loop, low is either 0 or a row starting at or before the address, and high is
  // either the last row or one starting after it. Stopping at a distance of 1 matters: middle
  // would then equal low, and the loop could go on forever.
  while (high - low >= 2) {
    const uint16_t middle = (high + low) / 2;
    // An address equal to a row's start goes to the low side, so that row stays a candidate.
    if (address < table[middle].first) {
      high = middle;
    } else {
      low = middle;
    }
  }
  // The last row is never picked as middle, so high may still be the match when the address lies
  // at the end of the table. In the other cases high starts after the address and the test simply
  // fails. The rows do not overlap, so the order of the two tests does not affect the result.
  if (Contains(table[high], address)) return high;
  if (Contains(table[low], address)) return low;
  // Address 9953 ends here: the row at 9952 covers one byte and the next one starts at 9954.
  // Address 100 does too, since low stays at 0 and the first row starts at 188.
  return SCENE_RANGE_NONE;
}
