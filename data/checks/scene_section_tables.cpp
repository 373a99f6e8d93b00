// The rows of the SLOW, QUICK and NORMAL sections: the scene head and common part, the input
// blocks by their tables (A, B, S in SLOW; Q, R in QUICK; N, M in NORMAL) and the outputs.
#include "data/checks/scene_section_tables.h"

namespace {

using R = FieldRule;

// ---- SLOW --------------------------------------------------------------------------------
constexpr FieldRow kSlowHead[] = {
    {4, 20, R::Text, 0, 0},          // scene title
    {20, 52, R::MarkedText, 0, 0},   // comment
    {56, 168, R::S8, -63, 63},
};
constexpr FieldRow kSlowOutputs[] = {
    {2348, 2356, R::WordOrNone, 0, 519},
    {2484, 2500, R::Word, 0, 280},
};
constexpr uint16_t kAtZero[] = {0};

// ---- QUICK -------------------------------------------------------------------------------
// Table Q, relative to each block of 24 mono channels.
constexpr FieldRow kQuickQ[] = {
    {156, 180, R::U8, 0, 127},
    {180, 1332, R::SceneMixes, 0, 0},
};
constexpr uint16_t kQuickQBases[] = {2832, 4320, 6304, 7792};
constexpr FieldRow kQuickOutputs[] = {
    {9894, 9942, R::U8, 0, 10},
};

// ---- NORMAL ------------------------------------------------------------------------------
// Table N, relative to each block of 24 mono channels.
constexpr FieldRow kNormalN[] = {
    {132, 156, R::S8, -96, 24},
    {156, 540, R::EqBandsIn, 0, 0},
    {548, 572, R::U8, 4, 63},
    {572, 764, R::Gates, 0, 0},
    {764, 956, R::Comps, 0, 0},
    {956, 1004, R::Word, 0, 12500},
};
constexpr uint16_t kNormalNBases[] = {10048, 11056, 12416, 13424};
constexpr FieldRow kNormalCommon[] = {
    {12400, 12416, R::S8Zero, -10, 20},
    {14776, 14800, R::S8Zero, -10, 20},
    {16080, 17232, R::EqBandsOut, 0, 0},
    {17616, 17712, R::Word, 0, 50000},
    {18864, 19632, R::GeqBands, 0, 0},
    {19632, 19824, R::GeqExtras, 0, 0},
    {19828, 20468, R::EffectBlocks, 0, 0},
};

constexpr SceneTable kSlowTables[] = {{kSlowHead, kAtZero}, {kSlowOutputs, kAtZero}};
constexpr SceneTable kQuickTables[] = {{kQuickQ, kQuickQBases}, {kQuickOutputs, kAtZero}};
constexpr SceneTable kNormalTables[] = {{kNormalN, kNormalNBases}, {kNormalCommon, kAtZero}};

}  // namespace

const std::span<const SceneTable> SceneSlowTables{kSlowTables};
const std::span<const SceneTable> SceneQuickTables{kQuickTables};
const std::span<const SceneTable> SceneNormalTables{kNormalTables};
