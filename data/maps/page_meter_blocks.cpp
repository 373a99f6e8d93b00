/*
 * Lists which meter block a display function's page shows and how its request address is formed. A
 * row covers an inclusive page range, and its rule says what is added to the base or when the
 * alternative replaces it. The tables are exposed as spans, which carry their length.
 */
#include "data/maps/page_meter_blocks.h"

namespace {

using R = MeterBlockRule;

// Rows are not sorted by function, and some pages have none, such as pages 3 and 6 of function 7.
constexpr PageMeterBlock kBlocks[] = {
    {0, 0, 7, R::PlusPage, 5120, 0},
    {1, 0, 0, R::AlternativeWhenE, 6656, 6912},   // + Console Setup A byte 95
    {6, 0, 0, R::MeterScreen, 4096, 4352},
    {6, 1, 1, R::MeterScreen, 4608, 4864},
    {6, 3, 3, R::AlternativeWhenE, 5376, 5632},
    {6, 4, 4, R::BusSelect, 15360, 0},
    {6, 5, 5, R::WhenSurround, 11776, 0},
    {7, 0, 0, R::Fixed, 6400, 0},
    {7, 2, 2, R::Fixed, 6400, 0},
    {7, 1, 1, R::AlternativeWhenE, 5888, 6144},
    {7, 4, 5, R::AlternativeWhenE, 5888, 6144},
    {7, 7, PAGE_ANY_ABOVE, R::AlternativeWhenE, 5888, 6144},
    {8, 3, 3, R::PlusOutputRow, 14592, 0},
    {10, 0, 0, R::PlusOutputRow, 12288, 0},
    {11, 0, 0, R::PlusOutputRow, 13824, 0},
    {11, 1, 2, R::Fixed, 13056, 0},
    {11, 3, 4, R::Fixed, 13312, 0},
    {11, 5, 6, R::Fixed, 13568, 0},
    {15, 0, 0, R::PlusOutputRow, 14592, 0},
    {16, 4, 4, R::PlusInput, 8704, 0},
    {23, 0, 0, R::PlusInput, 8704, 0},
    {17, 0, 3, R::PagesOfRows, 7168, 0},
    {18, 1, 1, R::PlusInput, 8192, 0},
    {18, 6, 6, R::Fixed, 11520, 0},
    {19, 0, 1, R::PlusInput, 8448, 0},
    {19, 2, 11, R::ListedByPage, 0, 0},
};

// Indexed by page minus 2; the addresses do not rise steadily, as page 10 has 9984.
constexpr int kDynamicsBlocks[] = {8960, 9216, 9472, 9728, 10240, 10496, 10752, 11008, 9984, 11264};

}  // namespace

const std::span<const PageMeterBlock> PageMeterBlockTable{kBlocks};
const std::span<const int> DynamicsPageMeterBlocks{kDynamicsBlocks};
