/*
 * Maps the twelve strips of an input panel to channels and back, and names the port patched to a
 * channel. PairStripChannel reads the table for one strip; FindPairStripPage runs it over whole
 * pages to find the strip of a channel.
 */
#include "sections/support/pair_strip_table.h"

#include <cstdio>

#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"

// Moving down one row shifts the strips by one column. The jumps, as from 10 to 24, leave out the
// twelve channels that the upper row shows at the same time.
const std::array<std::array<uint8_t, PAIR_STRIP_COLUMNS>, PAIR_STRIP_TABLE_ROWS> PairStripTable = {{
    {0, 2, 4, 6, 8, 10},        {2, 4, 6, 8, 10, 24},       {4, 6, 8, 10, 24, 26},      {6, 8, 10, 24, 26, 28},
    {8, 10, 24, 26, 28, 30},    {10, 24, 26, 28, 30, 32},   {24, 26, 28, 30, 32, 34},   {26, 28, 30, 32, 34, 48},
    {28, 30, 32, 34, 48, 50},   {30, 32, 34, 48, 50, 52},   {32, 34, 48, 50, 52, 54},   {34, 48, 50, 52, 54, 56},
    {48, 50, 52, 54, 56, 58},   {50, 52, 54, 56, 58, 72},   {52, 54, 56, 58, 72, 74},   {54, 56, 58, 72, 74, 76},
    {56, 58, 72, 74, 76, 78},   {58, 72, 74, 76, 78, 80},   {72, 74, 76, 78, 80, 82},   {74, 76, 78, 80, 82, 96},
    {76, 78, 80, 82, 96, 98},   {78, 80, 82, 96, 98, 100},  {80, 82, 96, 98, 100, 102}, {82, 96, 98, 100, 102, 255},
    {96, 98, 100, 102, 255, 255},
}};

namespace {
// Rows above 18 show the stereo inputs' second halves 8 channels on, the others 12.
constexpr int kLastMonoRow = 18;
constexpr int kUpperMonoStep = 12;
constexpr int kUpperStereoStep = 8;
}  // namespace

int PairStripChannel(int row, int column, bool upper) {
  if (row < 0 || row >= PAIR_STRIP_TABLE_ROWS || column < 0 || column >= PAIR_STRIP_COLUMNS) return -1;
  const int c = PairStripTable[static_cast<size_t>(row)][static_cast<size_t>(column)];
  if (c == PAIR_STRIP_NONE) return -1;
  if (!upper) return c;
  if (row > kLastMonoRow) return c + (c >= STEREO_HALF_FIRST ? kUpperStereoStep : kUpperMonoStep);
  return c + kUpperMonoStep;
}

int FindPairStripPage(int firstRow, int ch, int* strip) {
  std::array<int, PAIR_STRIP_PAGES> rows{};
  size_t n = 0;
  for (int r = firstRow; r < PAIR_STRIP_TABLE_ROWS && n < rows.size(); r += PAIR_STRIP_ROWS_PER_PAGE) rows[n++] = r;
  // Pages before the starting one come last: from row 12 the order is 12, 18, 24, 0, 6.
  for (int r = 0; r < firstRow && n < rows.size(); r += PAIR_STRIP_ROWS_PER_PAGE) rows[n++] = r;
  for (size_t i = 0; i < n; ++i) {
    for (int k = 0; k < PAIR_STRIP_COLUMNS; ++k) {
      const int lower = PairStripChannel(rows[i], k, false);
      // Empty columns stand only at the end of a row, so the first one ends it.
      if (lower < 0) break;
      const int upper = PairStripChannel(rows[i], k, true);
      // A strip holds an even channel and the odd one after it. Channel 15 becomes 14, the upper
      // channel of row 0, column 1, which is strip 7.
      if ((ch & ~1) == lower || (ch & ~1) == upper) {
        if (strip) *strip = (ch & ~1) == lower ? k : k + PAIR_STRIP_COLUMNS;
        return rows[i] / PAIR_STRIP_ROWS_PER_PAGE;
      }
    }
  }
  if (strip) *strip = -1;
  return firstRow / PAIR_STRIP_ROWS_PER_PAGE;
}

void PatchedPortText(int ch, char* out, int size) {
  constexpr int kNoAssign = 0xFFFF;
  out[0] = '\0';
  const CSystemData* sd = CSystemData::Instance();
  // A missing store counts as no assignment. A word that is neither that nor an input port leaves
  // the text empty.
  const int word = sd ? sd->GetPatchWord(PATCH_INPUT_SOURCES + 2 * ch) : kNoAssign;
  if (word == kNoAssign) {
    std::snprintf(out, static_cast<size_t>(size), "%s", "NO ASSIGN");
  } else if (word < INPUT_PORT_COUNT && sd) {
    int unassigned = 0;
    char name[DISPLAY_NAME_SIZE] = "";
    sd->GetInputPortName(word, name, &unassigned);
    std::snprintf(out, static_cast<size_t>(size), "%s", name);
  }
}
