// The fields of the input and output channel library entries after their head, in the order
// they are checked (the input entry's byte 232 right after byte 30).
#include "data/checks/record_tables.h"

namespace {

using R = FieldRule;

// CheckChannel walks these rows with a counter that only advances, so a report's number is a count
// of the bytes passed, and moving or dropping a row shifts the numbers after it. Even a row of 0
// to kAnyByte, which can repair nothing, has to stay for its count: bytes 74 to 79 add six. A U8
// or S8 row of 0 to 0 clears its bytes; group rows leave min and max unused.
constexpr FieldRow kInputRows[] = {
    {22, 28, R::U8, 0, 1},        {28, 29, R::U8, 4, 63},      {29, 30, R::U8, 0, 2},
    {30, 31, R::S8, -96, 24},     {232, 233, R::S8, -96, 24},  {31, 47, R::EqBandsIn, 0, 0},
    {47, 50, R::U8, 0, 1},        {50, 51, R::U8, 0, 31},      {51, 53, R::Low7, 4, 124},
    {53, 54, R::S8, -70, 0},      {54, 55, R::S8, -54, 0},     {55, 56, R::U8, 0, 120},
    {56, 57, R::U8, 0, 159},      {57, 58, R::U8, 0, 215},     {58, 60, R::U8, 0, 1},
    {60, 68, R::Comps, 0, 0},     {68, 70, R::U8, 0, 1},       {70, 74, R::Word, 0, 12500},
    {74, 80, R::U8, 0, kAnyByte},     {80, 176, R::Signed7, 0, 0}, {176, 188, R::U8, 0, kAnyByte},
    {188, 189, R::U8, 0, 1},      {189, 191, R::S8, -63, 63},  {191, 192, R::U8, 0, 3},
    {192, 196, R::U8, 0, 1},      {196, 198, R::U8, 0, 4},     {198, 200, R::U8, 0, 1},
    {200, 201, R::Signed7, 0, 0}, {201, 202, R::U8, 0, kAnyByte},  {202, 203, R::U8, 0, 15},
    {203, 204, R::U8, 0, kAnyByte},   {204, 205, R::U8, 0, 15},    {205, 206, R::U8, 0, 1},
    {206, 207, R::U8, 0, 0},      {207, 208, R::U8, 0, kAnyByte},  {208, 209, R::U8, 0, 10},
    {209, 221, R::SendGroups, 0, 0}, {221, 225, R::S8, -63, 63}, {225, 228, R::U8, 0, 0},
    {228, 232, R::U8, 0, 1},
};

// Six bands fill bytes 27 to 50 and one compressor block bytes 54 to 61. Each group run must stay
// a whole multiple of its group size, because a remainder too short for a group is not checked.
constexpr FieldRow kOutputRows[] = {
    {22, 26, R::U8, 0, 1},        {26, 27, R::S8, 0, 0},       {27, 51, R::EqBandsOut, 0, 0},
    {51, 54, R::U8, 0, 1},        {54, 62, R::Comps, 0, 0},    {62, 64, R::U8, 0, 1},
    {64, 68, R::Word, 0, 50000},  {68, 69, R::U8, 0, kAnyByte},    {69, 70, R::U8, 0, 15},
    {70, 118, R::Signed7, 0, 0},  {118, 119, R::U8, 0, 1},     {119, 120, R::U8, 0, 2},
    {120, 122, R::S8, -63, 63},   {122, 126, R::U8, 0, 1},     {126, 127, R::U8, 0, 4},
    {127, 128, R::U8, 0, 1},      {128, 129, R::Signed7, 0, 0}, {129, 130, R::S8, -63, 63},
    {130, 132, R::U8, 0, 1},      {132, 133, R::U8, 0, 0},     {133, 135, R::U8, 0, 15},
    {135, 136, R::U8, 0, 1},      {136, 137, R::U8, 0, 10},    {137, 138, R::U8, 0, 1},
};

}  // namespace

const std::span<const FieldRow> InputChannelRows{kInputRows};
const std::span<const FieldRow> OutputChannelRows{kOutputRows};
