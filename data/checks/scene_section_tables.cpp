// The rows of the SLOW, QUICK and NORMAL sections: the scene head and common part, the input
// blocks by their tables (A, B, S in SLOW; Q, R in QUICK; N, M in NORMAL) and the outputs.
// Together the rows of a section cover every byte before its trailer; a row of the full
// range names a run of bit sets, flags or bytes of any value.
#include "data/checks/scene_section_tables.h"

namespace {

using R = FieldRule;

// A run of bytes of any value, and a run the layout leaves unused (0 only).
constexpr FieldRow Any(uint16_t from, uint16_t to) { return {from, to, R::U8, 0, kAnyByte}; }
constexpr FieldRow Zero(uint16_t from, uint16_t to) { return {from, to, R::U8, 0, 0}; }

constexpr int kPointMax = 4;          // insert and direct-out points
constexpr int kFaderMax = 127;        // faders
constexpr int kPanMin = -63, kPanMax = 63;
constexpr int kGroupHighMax = 15;     // the second byte of a group assignment: groups 9-12
constexpr int kAttMin = -96, kAttMax = 24;
constexpr int kHpfMin = 4, kHpfMax = 63;
constexpr int kInputDelayMax = 12500, kOutputDelayMax = 50000;
constexpr int kReturnGainMin = -10, kReturnGainMax = 20;
constexpr int kCsrMax = 10;
constexpr int kSurroundMixMax = 48;   // MIX 1-48, 0 none

constexpr uint16_t kAtZero[] = {0};

// ---- SLOW --------------------------------------------------------------------------------
// The scene head and the common part, 0-431.
constexpr FieldRow kSlowHead[] = {
    Any(0, 4),
    {4, 20, R::Text, 0, 0},          // scene title
    {20, 52, R::MarkedText, 0, 0},   // comment
    Any(52, 56),                     // byte 55 has a final rule
    {56, 168, R::S8, kPanMin, kPanMax},
    Any(168, 185),                   // 182-184: SURR flags of the MIX pairs
    Zero(185, 186),
    Any(186, 322),                   // recall selections and input parameter-group flags
    {322, 347, R::Nibbles, 0, 0},    // output parameter-group flags: MIX pairs, STEREO
    Zero(347, 348),
    Any(348, 374),                   // MATRIX parameter-group flags (final rule), gain-adjust selection
    Zero(374, 432),
};
// Table A, the pair flags and block-wide bit sets of an input block.
constexpr FieldRow kSlowA[] = {Any(0, 42), Zero(42, 64)};
constexpr uint16_t kSlowABases[] = {432, 1320};
// Table B, 24 mono channels.
constexpr FieldRow kSlowB[] = {
    Any(0, 144),                         // send PRE/POST bits
    {144, 168, R::U8, 0, kPointMax},     // direct-out point
    {168, 192, R::U8, 0, kPointMax},     // insert point
    {192, 336, R::SendGroups, 0, 0},     // divergence and direct-out level records
    Any(336, 339),                       // divergence LINK
    Zero(339, 344),
};
constexpr uint16_t kSlowBBases[] = {496, 840, 1384, 1728};
// Table S, the eight stereo-input halves of a block.
constexpr FieldRow kSlowS[] = {
    Any(0, 54),                          // pair flags, bit sets, send PRE/POST bits
    {54, 62, R::U8, 0, kPointMax},
    {62, 70, R::U8, 0, kPointMax},
    {70, 118, R::SendGroups, 0, 0},
    Any(118, 136),
};
constexpr uint16_t kSlowSBases[] = {1184, 2072};
// The outputs and the globals after them, 2208-2683.
constexpr FieldRow kSlowOutputs[] = {
    Any(2208, 2224),                           // MIX bus mode and output pair flags
    {2224, 2272, R::U8, 0, kPointMax},         // MIX insert points
    Any(2272, 2294),
    {2294, 2296, R::U8, 0, kPointMax},         // STEREO insert points
    Any(2296, 2308),
    {2308, 2332, R::U8, 0, kPointMax},         // MATRIX insert points
    Any(2332, 2338),
    {2338, 2347, R::U8, 0, kSurroundMixMax},   // surround bus to MIX assignment
    Any(2347, 2348),
    {2348, 2356, R::WordOrNone, 0, 519},
    Any(2356, 2484),                           // effect settings
    {2484, 2500, R::Word, 0, 280},             // effect tempo
    Any(2500, 2684),
};

// ---- QUICK -------------------------------------------------------------------------------
constexpr FieldRow kQuickHead[] = {Any(2688, 2832)};
// Table Q, 24 mono channels.
constexpr FieldRow kQuickQ[] = {
    Any(0, 5),                           // pair flags, pan modes
    Zero(5, 6),
    Any(6, 156),                         // ON, TO ST, send ON bits
    {156, 180, R::U8, 0, kFaderMax},     // fader
    {180, 1332, R::SceneMixes, 0, 0},    // send levels
    {1332, 1356, R::S8, kPanMin, kPanMax},
    {1356, 1452, R::PanGroups, 0, 0},    // surround pan records
    Any(1452, 1485),                     // fading, VARI PAN LINK bits, bytes per channel, pair modes
    Zero(1485, 1488),
};
constexpr uint16_t kQuickQBases[] = {2832, 4320, 6304, 7792};
// Table R, the eight stereo-input halves of a block.
constexpr FieldRow kQuickR[] = {
    Any(0, 52),
    {52, 60, R::U8, 0, kFaderMax},
    {60, 444, R::SceneMixes, 0, 0},
    {444, 452, R::S8, kPanMin, kPanMax},
    {452, 484, R::PanGroups, 0, 0},
    Any(484, 496),
};
constexpr uint16_t kQuickRBases[] = {5808, 9280};
constexpr FieldRow kQuickOutputs[] = {
    Any(9776, 9792),                       // pair, ON and TO ST bits
    {9792, 9840, R::Signed7, 0, 0},        // MIX level, or the balance of a paired even MIX
    {9840, 9888, R::S8, kPanMin, kPanMax},
    Any(9888, 9894),
    {9894, 9942, R::U8, 0, kCsrMax},
    Zero(9942, 9944),
    Any(9944, 9950),
    {9950, 9951, R::Bits2367, 0, 0},       // STEREO ON bits
    Any(9951, 9964),
    {9964, 9988, R::Signed7, 0, 0},        // MATRIX level or balance
    Any(9988, 10044),                      // DCA groups and globals
};

// ---- NORMAL ------------------------------------------------------------------------------
// Table N, 24 mono channels.
constexpr FieldRow kNormalN[] = {
    Any(0, 24),                                  // on/off bit sets
    {24, 120, R::PairSecond, 0, kGroupHighMax},  // DCA and mute group assignment
    Any(120, 132),                               // final rule
    {132, 156, R::S8, kAttMin, kAttMax},
    {156, 540, R::EqBandsIn, 0, 0},
    {540, 546, R::TwoBitFields, 0, 0},           // HPF slopes
    Any(546, 548),
    {548, 572, R::U8, kHpfMin, kHpfMax},
    {572, 764, R::Gates, 0, 0},
    {764, 956, R::Comps, 0, 0},
    {956, 1004, R::Word, 0, kInputDelayMax},
    Zero(1004, 1008),
};
constexpr uint16_t kNormalNBases[] = {10048, 11056, 12416, 13424};
// Table M, the eight stereo-input halves of a block.
constexpr FieldRow kNormalM[] = {
    Any(0, 8),
    {8, 40, R::PairSecond, 0, kGroupHighMax},
    Any(40, 44),
    {44, 52, R::S8, kAttMin, kAttMax},
    {52, 180, R::EqBandsIn, 0, 0},
    {180, 182, R::TwoBitFields, 0, 0},
    Any(182, 184),
    {184, 192, R::U8, kHpfMin, kHpfMax},
    {192, 256, R::Gates, 0, 0},
    {256, 320, R::Comps, 0, 0},
    {320, 336, R::Word, 0, kInputDelayMax},
};
constexpr uint16_t kNormalMBases[] = {12064, 14432};
// The return gains, the outputs, the GEQs and the effects.
constexpr FieldRow kNormalOutputs[] = {
    {12400, 12416, R::S8Zero, kReturnGainMin, kReturnGainMax},
    Zero(14768, 14776),
    {14776, 14800, R::S8Zero, kReturnGainMin, kReturnGainMax},
    // MIX
    Any(14800, 14880),                      // bit sets, DCA and mute group assignment
    {14880, 16032, R::SceneMatrices, 0, 0},
    Any(16032, 16080),                      // attenuators
    {16080, 17232, R::EqBandsOut, 0, 0},
    {17232, 17616, R::Comps, 0, 0},
    {17616, 17712, R::Word, 0, kOutputDelayMax},
    Zero(17712, 17744),
    // STEREO
    Any(17744, 17750),
    {17750, 17846, R::SceneMatrices, 0, 0},
    Any(17846, 17848),
    {17848, 17896, R::EqBandsOut, 0, 0},
    {17896, 17912, R::Comps, 0, 0},
    {17912, 17920, R::Word, 0, kOutputDelayMax},
    Zero(17920, 17936),
    // MATRIX
    Any(17936, 18036),                      // bit sets, mute groups, SUB IN levels, attenuators
    {18036, 18612, R::EqBandsOut, 0, 0},
    {18612, 18804, R::Comps, 0, 0},
    {18804, 18852, R::Word, 0, kOutputDelayMax},
    // GEQs and effects
    Any(18852, 18864),
    {18864, 19632, R::GeqBands, 0, 0},
    {19632, 19824, R::GeqExtras, 0, 0},
    Any(19824, 19826),                      // GEQ LINK
    Zero(19826, 19828),
    {19828, 20468, R::EffectBlocks, 0, 0},
    Any(20468, 20476),
};

constexpr SceneTable kSlowTables[] = {
    {kSlowHead, kAtZero}, {kSlowA, kSlowABases}, {kSlowB, kSlowBBases}, {kSlowS, kSlowSBases}, {kSlowOutputs, kAtZero}};
constexpr SceneTable kQuickTables[] = {
    {kQuickHead, kAtZero}, {kQuickQ, kQuickQBases}, {kQuickR, kQuickRBases}, {kQuickOutputs, kAtZero}};
constexpr SceneTable kNormalTables[] = {
    {kNormalN, kNormalNBases}, {kNormalM, kNormalMBases}, {kNormalOutputs, kAtZero}};

}  // namespace

const std::span<const SceneTable> SceneSlowTables{kSlowTables};
const std::span<const SceneTable> SceneQuickTables{kQuickTables};
const std::span<const SceneTable> SceneNormalTables{kNormalTables};
