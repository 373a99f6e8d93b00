#pragma once
// The settings of the LOAD / SAVE page that outlive the page for the whole run of the
// program (the proposed file name and comment, the MEMORY SELECT choice, the list's sort and
// column view) and the rules that keep the MEMORY SELECT numbers consistent. A load or save
// worker takes a copy when it starts, so the page may be rebuilt while it runs.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "files/system_file/system_file_layout.h"
#include "sections/library/file_list_view_state.h"

constexpr int FILE_CATEGORY_COUNT = 16;
constexpr int FILE_RANGED_CATEGORIES = 4;       // SCENE, UNIT, PATCH, NAME have BASIC ranges
constexpr int FILE_NUMBERED_CATEGORIES = 13;    // SCENE .. GEQ carry numbers
constexpr uint8_t FILE_MODE_BASIC = 0;
constexpr uint8_t FILE_MODE_ADVANCED = 1;
constexpr uint16_t FILE_ALL_CATEGORIES = 0xFFFF;
constexpr int FILE_NAME_CHARS = 8;

// The last operation finished on the page.
constexpr uint8_t FILE_OP_NONE = 0;
constexpr uint8_t FILE_OP_LOAD = 8;
constexpr uint8_t FILE_OP_SAVE = 9;
constexpr uint8_t FILE_OP_DELETE = 13;

// Indexes of the ADVANCED numbers.
enum AdvancedRangeIndex : int { ADV_SOURCE_FROM, ADV_SOURCE_TO, ADV_DEST_FROM, ADV_DEST_TO };

struct FileUtilitySettings {
  std::string defaultFileName = "NEWFILE ";
  std::string defaultComment = std::string(sysfile::kCommentLength, ' ');
  uint8_t lastFileOp = FILE_OP_NONE;
  uint8_t selectMode = FILE_MODE_BASIC;
  uint8_t advancedCategory = 0;
  uint16_t categoryMask = FILE_ALL_CATEGORIES;
  std::array<uint16_t, 2 * FILE_RANGED_CATEGORIES> basicRanges{10, 999, 10, 99, 10, 99, 10, 99};
  std::array<uint16_t, 4> advancedRanges{10, 999, 10, 999};
  FileListViewState listView;
  uint8_t savedTcSource = 0;

  static FileUtilitySettings& Get();
  void Reset() { *this = FileUtilitySettings{}; }
};

// Set to stop a running load or save: it ends with 7 at its next block.
std::atomic<int32_t>& FileAbortFlag();

// One row per file category: its name and number ranges. Selectable numbers are what the
// BASIC and ADVANCED source selectors offer, full numbers what SELECT ALL, the destination
// selectors and the size estimate use, old-format numbers what a file of format 4 or below
// may hold. digits: 0 scene text (01.0), 2 or 3 digits, -1 no numbers.
struct FileCategoryRecord {
  const char* name;
  sysfile::ItemRange selectable;
  sysfile::ItemRange full;
  sysfile::ItemRange oldFormat;
  int digits;
};
extern const std::array<FileCategoryRecord, FILE_CATEGORY_COUNT> FileCategoryTable;

// Bytes per entry of a category in the size estimate.
uint32_t FileCategorySize(int category);
// The number as the category shows it; one blank for categories without numbers.
std::string CategoryNumberText(int category, uint32_t value);

// "<KiB>.<tenth>KB", the tenth truncated.
std::string FormatKiloBytes(uint64_t bytes);
uint64_t GetSelectedSize(const FileUtilitySettings& s);
// "0.0KB" when nothing beyond the main header is chosen.
std::string SelectedSizeText(const FileUtilitySettings& s);

bool IsAnyCategorySelected(const FileUtilitySettings& s);
// EFFECT LIBRARY entries below the full range cannot be saved from the console.
bool IsSourceSavable(const FileUtilitySettings& s);

// BASIC: a new From above To pushes To up, a new To below From pulls From down.
void SetBasicRange(FileUtilitySettings& s, int index, uint16_t value);
void SelectAllCategories(FileUtilitySettings& s);
void ClearAllCategories(FileUtilitySettings& s);
// ADVANCED: a new category starts with its full ranges; the destination span follows the
// source span and stays inside the selectable numbers.
void SelectAdvancedCategory(FileUtilitySettings& s, int category);
void SetAdvancedRange(FileUtilitySettings& s, int index, uint16_t value);

// What a load is asked to take, with the check's findings.
struct LoadSelection {
  uint8_t mode = FILE_MODE_BASIC;
  uint8_t category = 0;
  std::array<uint16_t, 8> range{};
  uint16_t mask = 0;
  uint16_t partial = 0;   // the file holds entries beyond the chosen range
  uint16_t outside = 0;   // the chosen range holds none of the file's entries
};
LoadSelection BuildLoadSelection(const FileUtilitySettings& s);
// Destination range of the category for this load ({kAbsent, kAbsent} when not loaded);
// marks its partial and outside bits. Categories without numbers mark nothing.
sysfile::ItemRange CheckLoadRange(const sysfile::MainHeader& header, LoadSelection& sel, int category);

// The popup LOAD opens for a file: a confirmation when something of the file is taken,
// else an ATTENTION notice.
struct LoadPrompt {
  bool confirm;
  std::string title;
  std::string firstLine;
  std::string secondLine;
  int width;
};
LoadPrompt MakeLoadPrompt(const sysfile::MainHeader& header, const FileUtilitySettings& s, const std::string& fileName);
