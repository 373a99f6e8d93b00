/*
 * Describes the scene list as tables that refer to each other by index: a column set names
 * columns, and a column number picks its place and width. The sets use the same stretch of the row
 * for different columns, so one set is laid out at a time.
 */
#pragma once
// The scene list's columns, their header texts and the three column sets.
#include <array>
#include <cstdint>

constexpr int SCENE_LIST_COLUMNS = 12;
constexpr int SCENE_LIST_HEADERS = 14;

enum SceneListColumn : int {
  SCOL_NUMBER = 0,
  SCOL_TITLE = 1,
  SCOL_PROTECT = 2,
  SCOL_UNIT_NUMBER = 3,
  SCOL_UNIT_TITLE = 4,
  SCOL_PATCH_NUMBER = 5,
  SCOL_PATCH_TITLE = 6,
  SCOL_NAME_NUMBER = 7,
  SCOL_NAME_TITLE = 8,
  SCOL_TIME_STAMP = 9,
  SCOL_COMMENT = 10,
  SCOL_MIDI_EVENT = 11,
};

struct SceneListColumnDef {
  int x;
  int width;
};

// Indexed by SceneListColumn. Columns of different sets end flush: the unit title at 250 + 145 =
// 395 and the time stamp at 217 + 178 = 395; name title, comment and MIDI event all end at 755.
inline constexpr std::array<SceneListColumnDef, SCENE_LIST_COLUMNS> SceneListColumnTable = {{
    {2, 32}, {36, 116}, {154, 61}, {217, 32}, {250, 145}, {397, 32}, {430, 145}, {577, 32}, {610, 145}, {217, 178}, {397, 358},
    {217, 538},
}};

inline constexpr std::array<const char*, SCENE_LIST_HEADERS> SceneListHeaderTexts = {
    " No.", "SCENE TITLE", "PROTECT", " No.", "UNIT", " No.", "PATCH", " No.", "NAME", "TIME STAMP", "COMMENT", "LIBRARY LINK",
    "DATE       TIME", "MIDI EVENT"};
// The header texts that are not column titles.
constexpr int SCENE_HEADER_LIBRARY_LINK = 11;
constexpr int SCENE_HEADER_DATE_TIME = 12;
// For columns 0-10 the text index is the column number; SCOL_MIDI_EVENT is 11 but its text is 13.
constexpr int SCENE_HEADER_MIDI_EVENT = 13;

// Column sets: 0 the library links, 1 time stamp and comment, 2 the MIDI events.
constexpr int SCENE_COLUMN_SETS = 3;
struct SceneListColumnSet {
  // Entries past count are zero, which equals SCOL_NUMBER, so a loop has to stop at count.
  int count;
  std::array<int, 9> columns;
};
inline constexpr std::array<SceneListColumnSet, SCENE_COLUMN_SETS> SceneListColumnSets = {{
    {9, {SCOL_NUMBER, SCOL_TITLE, SCOL_PROTECT, SCOL_UNIT_NUMBER, SCOL_UNIT_TITLE, SCOL_PATCH_NUMBER, SCOL_PATCH_TITLE,
         SCOL_NAME_NUMBER, SCOL_NAME_TITLE}},
    {5, {SCOL_NUMBER, SCOL_TITLE, SCOL_PROTECT, SCOL_TIME_STAMP, SCOL_COMMENT}},
    {4, {SCOL_NUMBER, SCOL_TITLE, SCOL_PROTECT, SCOL_MIDI_EVENT}},
}};
