/*
 * Holds the arrow-key map of the page: for each control id its neighbours up, down, left and
 * right, plus candidate lists that take precedence where the best target depends on what is shown.
 * Irregular parts of the page are written out by hand, while BuildTable computes the rows of the
 * sends, DCA and mute groups from their id layout. CFInChView::WalkFocus asks for an override
 * first and falls back to the row from FindFocusRow. The ids are plain numbers, so a change to the
 * page's control ids has to be repeated here.
 */
#include "screens/channel/in_ch_view_focus_table.h"

#include "platform/sys/program_messages.h"

namespace {

// Stands for no neighbour in a row, no fallback in an override, and the end of the table.
constexpr int N = -1;
constexpr int kScroll = 1327;
constexpr int kKnob = 1276, kOn = 1288, kPrePost = 1300, kPair = 1270, kDca = 1330, kMute = 1342;
constexpr int kGroups = 12;
constexpr int kRowLeftSide0[3] = {1252, 1259, 1262};       // left of a send row's column 0, side 0
constexpr int kPairLeftSide0[3] = {1255, 1259, 1262};      // left of a pair button, side 0
constexpr int kDelayKnob[2] = {1266, 1269};
constexpr int kPanButtonsTop[2] = {1314, 1317};

// The order in a row is id, up, down, left, right. A neighbour may be hidden, since WalkFocus then
// goes on from that neighbour's own row.
constexpr std::array<FocusRow, 47> kFixedRows = {{
    {1225, N, 1243, N, 1226},       {1226, N, 1239, 1225, 1265},    {1227, N, 1228, 1225, 1226},
    {1228, 1227, 1239, 1225, 1226}, {1229, N, 1342, 1269, N},       {1230, 1225, 1231, N, 1244},
    {1231, 1230, 1258, N, 1244},    {1239, 1225, 1240, 1243, 1256}, {1240, 1239, 1241, 1243, 1256},
    {1241, 1240, 1242, 1243, 1256}, {1242, 1241, 1244, 1243, 1256}, {1243, 1225, 1244, 1230, 1239},
    {1244, 1242, 1258, 1230, 1257}, {1252, 1226, 1253, 1256, 1288}, {1253, 1252, 1254, 1256, 1288},
    {1254, 1253, 1255, 1256, 1288}, {1255, 1254, 1257, 1256, 1288}, {1256, 1226, 1257, 1239, 1252},
    {1257, 1255, 1259, 1244, 1288}, {1258, 1244, 1260, N, 1259},    {1259, 1257, 1262, 1258, 1290},
    {1260, 1258, 1261, N, 1262},    {1262, 1259, 1263, 1260, 1292}, {1261, 1260, N, N, 1263},
    {1263, 1262, N, 1261, 1316},    {1265, N, 1276, 1226, 1266},    {1266, N, 1276, 1265, 1268},
    {1268, N, 1282, 1266, 1269},    {1269, N, 1282, 1268, 1229},    {1312, 1272, N, 1314, 1313},
    {1313, 1275, N, 1312, 1317},    {1314, 1272, 1315, 1263, 1312}, {1315, 1314, 1316, 1263, 1312},
    {1316, 1315, N, 1263, 1312},    {1317, 1275, 1318, 1313, 1329}, {1318, 1317, 1319, 1313, 1329},
    {1319, 1318, N, 1313, 1329},    {1320, 1341, 1321, 1327, 1324}, {1321, 1320, 1328, 1327, 1324},
    {1328, 1321, 1329, 1327, 1324}, {1329, 1328, N, 1319, 1323},    {1322, 1324, 1323, 1329, N},
    {1323, 1322, N, 1329, N},       {1324, 1229, 1322, 1320, N},    {1325, 1229, 1324, 1350, 1326},
    {1326, 1229, 1324, 1325, N},    {kScroll, N, N, 1307, 1332},
}};

// The MIX SEND grid, the DCA and the mute-group columns follow their ids' layout:
// j = 6 side + 2 row + column.
constexpr std::array<FocusRow, IN_CH_VIEW_FOCUS_ROWS + 1> BuildTable() {
  // 47 fixed rows, 36 for the sends, 6 for the pair buttons and 24 for the groups make 113, plus
  // the end row; IN_CH_VIEW_FOCUS_ROWS has to follow any change.
  std::array<FocusRow, IN_CH_VIEW_FOCUS_ROWS + 1> t{};
  size_t n = 0;
  for (const FocusRow& r : kFixedRows) t[n++] = r;
  for (int j = 0; j < 12; ++j) {
    // j = 9 is side 1, row 1, column 1: knob 1285, ON 1297, PRE/POST 1309 and pair button 1274.
    const int g = j / 6, r = (j % 6) / 2, c = j % 2;
    const int pair = kPair + 3 * g + r;
    const int knob = kKnob + j, on = kOn + j, pp = kPrePost + j;
    // Knob 1285 goes up to 1273, the pair button of the row above, down to its PRE/POST 1309, left
    // to 1284 and right to the scroll bar. The steps of 5 cross between the sides within a row:
    // 1277 and 1282 are neighbours.
    t[n++] = {knob, r == 0 ? kDelayKnob[g] : pair - 1, knob + 24,
              c == 1 ? knob - 1 : (g == 0 ? kRowLeftSide0[r] : knob - 5), c == 0 ? knob + 1 : (g == 0 ? knob + 5 : kScroll)};
    // ON and PRE/POST lie side by side under the knob, so Left and Right visit both before
    // changing column: 1288, 1300, 1289, 1301, then 1294 on side 1.
    t[n++] = {on, on - 12, pair, c == 0 ? (g == 0 ? kRowLeftSide0[r] : 1301 + 2 * r) : on + 11, on + 12};
    t[n++] = {pp, pp - 24, pair, pp - 12, c == 0 ? pp - 11 : (g == 0 ? pp - 7 : kScroll)};
  }
  for (int g = 0; g < 2; ++g) {
    for (int r = 0; r < 3; ++r) {
      const int id = kPair + 3 * g + r;
      // Down leads to the left knob of the next row, or from the last row to the top pan button.
      // WalkFocus gets here only if the column-following overrides find nothing.
      t[n++] = {id, kPrePost + 6 * g + 2 * r, r < 2 ? kKnob + 6 * g + 2 * (r + 1) : kPanButtonsTop[g],
                g == 0 ? kPairLeftSide0[r] : id - 3, g == 0 ? id + 3 : kScroll};
    }
  }
  for (int k = 0; k < kGroups; ++k) {
    // Both columns leave at the top to 1229 and at the bottom to 1320; sideways, equal numbers are
    // neighbours, as 1333 and 1345.
    t[n++] = {kDca + k, k == 0 ? 1229 : kDca + k - 1, k == kGroups - 1 ? 1320 : kDca + k + 1, kScroll, kMute + k};
    t[n++] = {kMute + k, k == 0 ? 1229 : kMute + k - 1, k == kGroups - 1 ? 1320 : kMute + k + 1, kDca + k, 1324};
  }
  // End mark: FindFocusRow stops here, so it has to stay last.
  t[n++] = {N, N, N, N, N};
  return t;
}

// In this and the lists below the first shown id wins, so order is preference and moving an entry
// changes where the key lands.
constexpr int kUp1258[] = {1244, 1242, 1243, 1241, 1240, 1239, 1257, 1255, 1256, 1254, 1253, 1252, 1225};
constexpr int kUp1259[] = {1257, 1255, 1256, 1244, 1242, 1243, 1226, 1225};
constexpr int kDown1225[] = {1230, 1231, 1243, 1244, 1239, 1240, 1241, 1242, 1256, 1257, 1252, 1253, 1254, 1255};
constexpr int kDown1226[] = {1252, 1253, 1254, 1255, 1256, 1257, 1239, 1240, 1241, 1242, 1243, 1244, 1230, 1231};
constexpr int kDown1243[] = {1244, 1242};
constexpr int kDown1256[] = {1257, 1255};
// The first send row of side 0, left column before right; the list for side 1 is the same with 6
// added to each id.
constexpr int kDownDelay1[] = {1276, 1288, 1300, 1277, 1289, 1301};
constexpr int kDownDelay2[] = {1282, 1294, 1306, 1283, 1295, 1307};
constexpr int kRightGang[] = {1244, 1243, 1242, 1241, 1240, 1239, 1257, 1256, 1255, 1254, 1253, 1252, 1288, 1300, 1276, 1289};
constexpr int kRightUnit1[] = {1256, 1257, 1252, 1253, 1254, 1255, 1288, 1300, 1276, 1289};
constexpr int kRightGain1[] = {1239, 1240, 1241, 1242};
constexpr int kRightUnit2[] = {1288, 1300, 1276, 1289};
constexpr int kRightGain2[] = {1252, 1253, 1254, 1255};
// The left column of the second send row, as 1262 leads to that of the third. These match the way
// back in kRowLeftSide0.
constexpr int kRightEqOn[] = {1290, 1302, 1278};
constexpr int kRightGateOn[] = {1292, 1304, 1280};
constexpr int kLeftUnit2[] = {1256, 1257, 1239, 1240, 1241, 1242, 1243, 1244, 1230, 1231};
constexpr int kLeft1255[] = {1256, 1244, 1242, 1243};
constexpr int kLeftGain2[] = {1239, 1240, 1241, 1242, 1243, 1244, 1230, 1231};
constexpr int kLeft1257[] = {1244, 1242, 1243};
constexpr int kLeftEqGraph[] = {1231, 1230, 1243, 1244, 1239, 1240, 1241, 1242, 1256, 1257, 1252};
constexpr int kLeftPair[] = {1255, 1242, 1226, 1225};
// Nearest first: the second unit panel, then the first, then the controls at the top of the page.
constexpr int kLeftSends[] = {1252, 1253, 1254, 1255, 1256, 1257, 1239, 1240, 1241, 1242,
                              1243, 1244, 1230, 1231, 1226, 1225};

// An entry holds the key, the first and last id, the candidates and the fallback. N as fallback
// hands the move back to the table row. For one key the id ranges do not overlap, and since the
// first match ends the search, a new entry should keep it so.
constexpr FocusOverride kOverrides[] = {
    {KEY_UP, 1258, 1258, kUp1258, 1225},       {KEY_UP, 1259, 1259, kUp1259, N},
    {KEY_DOWN, 1225, 1225, kDown1225, 1258},   {KEY_DOWN, 1226, 1226, kDown1226, 1259},
    {KEY_DOWN, 1243, 1243, kDown1243, N},      {KEY_DOWN, 1256, 1256, kDown1256, N},
    {KEY_DOWN, 1265, 1266, kDownDelay1, N},    {KEY_DOWN, 1268, 1269, kDownDelay2, N},
    {KEY_RIGHT, 1230, 1231, kRightGang, N},    {KEY_RIGHT, 1239, 1242, kRightUnit1, N},
    {KEY_RIGHT, 1243, 1243, kRightGain1, N},   {KEY_RIGHT, 1252, 1255, kRightUnit2, N},
    {KEY_RIGHT, 1256, 1256, kRightGain2, N},   {KEY_RIGHT, 1259, 1259, kRightEqOn, N},
    {KEY_RIGHT, 1262, 1262, kRightGateOn, N},  {KEY_LEFT, 1252, 1254, kLeftUnit2, N},
    {KEY_LEFT, 1255, 1255, kLeft1255, N},      {KEY_LEFT, 1256, 1256, kLeftGain2, N},
    {KEY_LEFT, 1257, 1257, kLeft1257, N},      {KEY_LEFT, 1258, 1258, kLeftEqGraph, N},
    {KEY_LEFT, 1270, 1270, kLeftPair, N},      {KEY_LEFT, 1276, 1276, kLeftSends, N},
    {KEY_LEFT, 1288, 1288, kLeftSends, N},
};

}  // namespace

const std::array<FocusRow, IN_CH_VIEW_FOCUS_ROWS + 1> InChViewFocusTable = BuildTable();

// Null for an id without a row, and also for -1, because the end mark is tested before the match.
const FocusRow* FindFocusRow(int id) {
  for (const FocusRow& row : InChViewFocusTable) {
    if (row.id == N) return nullptr;
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The span points into static arrays, so callers may keep it for the whole run.
std::span<const FocusOverride> InChViewFocusOverrides() { return kOverrides; }
