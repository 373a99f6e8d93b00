#pragma once
// The output CH VIEW page's keyboard maps, one per page layout: for each control its neighbour
// up, down, left and right (-1 none). Layouts: 0 MIX, 1 MIX pair, 2 MATRIX, 3 MATRIX pair,
// 4 STEREO A or B. Each table ends with a row whose id is -1.
#include <span>

#include "screens/channel/in_ch_view_focus_table.h"

constexpr int OUT_CH_VIEW_LAYOUTS = 5;

// The table of `layout`, empty for another value.
std::span<const FocusRow> OutChViewFocusTable(int layout);
