#pragma once
// The channel pairs of the twelve-strip input panels (ATT, M/S): 24 input channels a page in
// a lower and an upper row of six pair strips, five pages over CH 1-96 and ST IN 1-8.
#include <array>
#include <cstdint>

constexpr int PAIR_STRIPS = 12;
constexpr int PAIR_STRIP_COLUMNS = 6;
constexpr int PAIR_STRIP_PAGES = 5;
constexpr int PAIR_STRIP_TABLE_ROWS = 25;
constexpr int PAIR_STRIP_ROWS_PER_PAGE = 6;
constexpr uint8_t PAIR_STRIP_NONE = 255;

// Rows: a scroll row; entries: the even input channel of the lower-row strip in each column.
extern const std::array<std::array<uint8_t, PAIR_STRIP_COLUMNS>, PAIR_STRIP_TABLE_ROWS> PairStripTable;

// The even channel of the strip in `column` of table row `row`, upper or lower row; -1 none.
int PairStripChannel(int row, int column, bool upper);
// The page showing channel `ch`, looked for from the page of `firstRow` on, then from page 0;
// its strip, -1 (and the page of `firstRow`) when no page shows it.
int FindPairStripPage(int firstRow, int ch, int* strip);

// The name of the port patched to input channel `ch` ("NO ASSIGN" when none) into `out`.
void PatchedPortText(int ch, char* out, int size);
