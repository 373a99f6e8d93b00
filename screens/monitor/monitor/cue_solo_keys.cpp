// The CUE/SOLO page from the keys: a table for the cue controls and the list buttons around
// them, the grid rules for the SOLO SAFE switches.
#include <array>

#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/cue_solo_page.h"
#include "screens/processing/processing_page.h"

namespace {

// Rows: the focused control and its targets for Up, Down, Right and Left (0: stay).
struct CueFocusRow {
  uint16_t from;
  // Indexed directly by the key code, so the order must match KEY_UP to KEY_LEFT.
  std::array<uint16_t, 4> to;
};
constexpr CueFocusRow kCueFocusRows[] = {
    {1280, {0, 1281, 1292, 0}},       {1281, {1280, 1305, 1292, 0}},    {1292, {0, 1329, 1294, 1280}},
    {1294, {0, 1353, 1284, 1292}},    {1284, {0, 1285, 1286, 1294}},    {1285, {1284, 1377, 1286, 1294}},
    {1286, {1284, 1287, 1296, 1285}}, {1287, {1286, 1483, 1296, 1285}}, {1296, {0, 1401, 1282, 1286}},
    {1282, {0, 1290, 1295, 1296}},    {1290, {1282, 1291, 1295, 1296}}, {1291, {1290, 1425, 1295, 1296}},
    {1295, {0, 1449, 1288, 1282}},    {1288, {0, 1289, 0, 1295}},       {1289, {1288, 1485, 0, 1295}},
    {1483, {1287, 1484, 1485, 0}},    {1484, {1483, 1297, 1486, 0}},    {1485, {1289, 1486, 0, 1483}},
    {1486, {1485, 1481, 0, 1484}},    {1481, {1486, 1482, 0, 1470}},    {1482, {1481, 0, 0, 1472}},
};
// Up from the first row of each input block, of each MIX block.
constexpr std::array<uint16_t, 4> kCueChTopUp = {1281, 1292, 1294, 1285};
constexpr std::array<uint16_t, 2> kCueMixTopUp = {1296, 1291};
constexpr int kCueGridRows = 12;
constexpr int kCueStInRows = 8;

// Each block is 12 rows of two switches, numbered across: k = 31 is block 1, row 3, right column.
// Returns 0 where the focus stays.
ui::UINT CueGridMove(int kind, int k, ui::WPARAM key) {
  // kind 0 CH, 1 MIX, 2 MATRIX; k the index in its list.
  const ui::UINT first = kind == 0 ? CUE_SAFE_CH : kind == 1 ? CUE_SAFE_MIX : CUE_SAFE_MATRIX;
  const ui::UINT id = first + static_cast<ui::UINT>(k);
  const int block = k / 24;
  const int row = (k % 24) / 2;
  const bool right = k % 2 == 1;
  switch (key) {
    case KEY_UP:
      if (row > 0) return id - 2;
      if (kind == 0) return kCueChTopUp[static_cast<size_t>(block)];
      return kind == 1 ? kCueMixTopUp[static_cast<size_t>(block)] : 1295;
    case KEY_DOWN: return row < kCueGridRows - 1 ? id + 2 : 0;
    case KEY_RIGHT:
      if (!right) return id + 1;
      // The stereo inputs form a single column of 8 between the last input block and the first MIX
      // block, so these rows step into it at the same height.
      if (kind == 0 && block == 3 && row < kCueStInRows) return CUE_SAFE_ST_IN + static_cast<ui::UINT>(row);
      if (kind == 2) return row == kCueGridRows - 1 ? CUE_SAFE_STEREO + 1 : CUE_SAFE_STEREO;
      // On to the left column of the next block in the same row: 31 + 23 = 54, which is block 2,
      // row 3.
      return id + 23;
    case KEY_LEFT:
      if (right) return id - 1;
      if (kind == 0 && block == 0) return 0;
      if (kind == 1 && block == 0 && row < kCueStInRows) return CUE_SAFE_ST_IN + static_cast<ui::UINT>(row);
      return id - 23;
    default: return 0;
  }
}

}  // namespace

// The table is searched first, then the stereo input column, then the three grids. An unknown id
// gives 0.
ui::UINT CFCueSolo::KeyTarget(ui::UINT focused, ui::WPARAM key) {
  // Other keys would index past the four targets of a table row.
  if (key > KEY_LEFT) return 0;
  for (const CueFocusRow& row : kCueFocusRows) {
    if (row.from == focused) return row.to[key];
  }
  if (focused >= CUE_SAFE_ST_IN && focused < CUE_SAFE_ST_IN + CUE_ST_INS) {
    const ui::UINT k = focused - CUE_SAFE_ST_IN;
    switch (key) {
      case KEY_UP: return k == 0 ? CUE_IN_SET_ALL + 1 : focused - 1;
      case KEY_DOWN: return k + 1 < CUE_ST_INS ? focused + 1 : 0;
      // The reverse of the steps in CueGridMove: k = 3 goes right to MIX switch 6, row 3 of the
      // left column, and left to input switch 79, row 3 of the last block's right column.
      case KEY_RIGHT: return CUE_SAFE_MIX + 2 * k;
      default: return CUE_SAFE_CH + 73 + 2 * k;
    }
  }
  if (focused >= CUE_SAFE_CH && focused < CUE_SAFE_CH + CUE_INPUT_SAFES)
    return CueGridMove(0, static_cast<int>(focused - CUE_SAFE_CH), key);
  if (focused >= CUE_SAFE_MIX && focused < CUE_SAFE_MIX + CUE_MIXES)
    return CueGridMove(1, static_cast<int>(focused - CUE_SAFE_MIX), key);
  if (focused >= CUE_SAFE_MATRIX && focused < CUE_SAFE_MATRIX + CUE_MATRICES)
    return CueGridMove(2, static_cast<int>(focused - CUE_SAFE_MATRIX), key);
  return 0;
}

void CFCueSolo::OnKey(ui::WPARAM key) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // The second test is needed because -1 as an unsigned id is the largest value and passes the
  // first.
  if (focused < CUE_SOLO || focused == static_cast<ui::UINT>(-1)) return;
  const ui::UINT target = KeyTarget(focused, key);
  // A target of 0 leaves the focus where it is.
  if (target != 0) FocusControl(*this, target);
}
