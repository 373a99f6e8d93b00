// Regions of the name record and of the unit record's name block; port ranges and rules of
// the patch record.
#include <array>

#include "data/checks/record_tables.h"

namespace {

using N = NameRegion;
// Each row opens a region that runs to the `first` of the next row, so the offsets must rise and
// End must close the list. The region from 212 to 596 spans 384 bytes, 96 names of 4.
constexpr NameRegionRow kNameRegions[] = {
    {4, N::Reserved},           {20, N::Names8Marker168},  {116, N::Names8Marker168}, {212, N::Names4Marker171},
    {596, N::Names4Marker171},  {660, N::Text},            {852, N::Text},            {948, N::Text},
    {964, N::Reserved},         {1024, N::Names8Marker171}, {1792, N::Names8Marker171}, {1920, N::Text},
    {2304, N::Text},            {2496, N::Text},           {2528, N::Reserved},       {2556, N::End},
};

// 912 to 2192 is 1280 bytes, 320 names of 4.
constexpr NameRegionRow kUnitNameRegions[] = {
    {772, N::Reserved}, {784, N::Text}, {864, N::Text}, {912, N::FirstWide4},
    {2192, N::Text},    {2960, N::Reserved}, {2972, N::End},
};

// Seven bounds make six ranges: port 340 lies in range 2 (332-347), and 376 is already past the
// last.
constexpr uint16_t kInputBounds[] = {0, 320, 332, 348, 372, 374, 376};
constexpr uint16_t kOutputBounds[] = {0, 112, 224, 272, 296, 300, 348, 372, 376, 380, 381, 382};

using S = PatchSide;
// Masks index the bounds of the row's own side. Input 0x28 sets bits 3 and 5, forbidding ports
// 348-371 and 374-375; output 0x0702 sets bits 1 and 8-10, forbidding 112-223 and 376-381.
constexpr PatchRuleRow kPatchRules[] = {
    {S::Input, 148, 0x28},    {S::Input, 340, 0x28},     {S::Input, 372, 0x20},  {S::Input, 564, 0x20},
    {S::Input, 596, 0x20},    {S::Input, 692, 0x20},     {S::Input, 740, 0x20},  {S::Input, 748, 0x18},
    {S::Input, 752, 0x3C},    {S::Input, 756, 0x3C},     {S::Output, 764, 0x0000}, {S::Output, 1148, 0x0702},
    {S::Output, 1180, 0x07E2}, {S::Output, 1228, 0xFFFF}, {S::End, 1276, 0},
};

}  // namespace

const std::span<const NameRegionRow> NameRecordRegions{kNameRegions};
const std::span<const NameRegionRow> UnitNameRegions{kUnitNameRegions};
const std::span<const uint16_t> InputPortRangeBounds{kInputBounds};
const std::span<const uint16_t> OutputPortRangeBounds{kOutputBounds};
const std::span<const PatchRuleRow> PatchRecordRules{kPatchRules};
