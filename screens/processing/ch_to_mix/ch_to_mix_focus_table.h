#pragma once
// The CH to MIX page's cursor table: the matrix's rows built by rule (the MIX pair column and
// the six controls of each of the sixteen send blocks), then the controls below the matrix.
#include <array>

#include "screens/processing/ch_to_mix/surround_focus_table.h"

constexpr int CH_TO_MIX_FOCUS_ROWS = 12 + 96 + 42;
const std::array<FocusRow, CH_TO_MIX_FOCUS_ROWS>& CFChToMixFocusTable();
