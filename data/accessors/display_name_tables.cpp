#include "data/accessors/display_name_tables.h"

const char* const kUnitModelNames[UNIT_MODEL_NAMES] = {
    "RQ3", "RQ3", "RQ3", "RW3", "RW3", "RXZ", "RXZ", "RXZ", "RXZ", "NO ASSIGN", "Unknown",
    "2TR IN", "EFF RTN", "GEQ RTN", "TB", "EFF", "GEQ", "  ", "TB-C1", "TB-C2"};

const char* const kStereoShortNames[4] = {"ST AL", "ST AR", "ST BL", "ST BR"};
const char* const kStereoLongNames[4] = {"ST A[L]", "ST A[R]", "ST B[L]", "ST B[R]"};

// The [L]/[R] ports print the unit number once per pair; the formats get the number and,
// for pairs, the side.
const FixedPortRange kFixedInputPorts[] = {
    {320, 12, "2TR IN%d[%c]", 2}, {332, 16, "EFF%dRTN[%c]", 2}, {348, 24, "GEQ%2d RTN", 1},
    {372, 2, nullptr, 0}, {0, 0, nullptr, 0}};
const FixedPortRange kFixedOutputPorts[] = {
    {192, 16, "EFF%dSND[%c]", 2}, {208, 24, "GEQ%2d SEND", 1}, {0, 0, nullptr, 0}};
