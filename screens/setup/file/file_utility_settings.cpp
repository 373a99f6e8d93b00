/*
 * Holds the choice of what to load or save and does the arithmetic on it: number ranges, size
 * estimates and the question asked before a load. One category number serves as mask bit, table
 * index and, doubled, as the position of a basic range pair. The setters keep the ranges ordered
 * against FileCategoryTable, and the size functions rely on that. For a load, MakeLoadPrompt turns
 * the choice into a LoadSelection, compares it with the file header through CheckLoadRange and
 * picks a confirmation or a refusal. The settings object is shared and has no lock, so a worker
 * should be given a copy.
 */
#include "screens/setup/file/file_utility_settings.h"

#include <algorithm>
#include <cstdio>

#include "files/system_file/system_file_loader.h"

namespace {

// Both ends absent: the category has no numbers, or the file holds none for it.
constexpr sysfile::ItemRange kNoFileNumbers{sysfile::kAbsent, sysfile::kAbsent};
constexpr uint64_t kFileMainHeaderBytes = sysfile::kMainHeaderSize;
// A SETUP entry: its record plus the ten sub-blocks 128 + 416 + 416 + 688 + 688 + 2048 +
// 1024 + 1280 + 28000 + 640.
constexpr uint32_t kSetupEstimateBytes = 160 + 35328;

}  // namespace

// name, selectable, full, old-format, digits
const std::array<FileCategoryRecord, FILE_CATEGORY_COUNT> FileCategoryTable = {{
    {"SCENE MEMORY", {10, 999}, {10, 999}, {10, 999}, 0},
    {"UNIT LIBRARY", {10, 99}, {10, 99}, {10, 99}, 2},
    {"PATCH LIBRARY", {10, 99}, {10, 99}, {10, 99}, 2},
    {"NAME LIBRARY", {10, 99}, {10, 99}, {10, 99}, 2},
    {"INPUT CH LIBRARY", {1, 199}, {1, 199}, {1, 99}, 3},
    {"OUTPUT CH LIBRARY", {1, 99}, {1, 99}, {1, 99}, 2},
    {"INPUT EQ LIBRARY", {38, 199}, {38, 199}, {38, 99}, 3},
    {"OUTPUT EQ LIBRARY", {4, 99}, {4, 99}, {4, 99}, 2},
    {"INPUT GATE LIBRARY", {5, 99}, {5, 99}, {5, 99}, 2},
    {"INPUT COMP LIBRARY", {35, 99}, {35, 99}, {35, 99}, 2},
    {"OUTPUT COMP LIBRARY", {10, 99}, {10, 99}, {10, 99}, 2},
    {"EFFECT LIBRARY", {72, 199}, {81, 199}, {72, 199}, 3},
    {"GEQ LIBRARY", {1, 99}, {1, 99}, {1, 99}, 2},
    {"SETUP", kNoFileNumbers, kNoFileNumbers, kNoFileNumbers, -1},
    {"TC EVENT", kNoFileNumbers, kNoFileNumbers, kNoFileNumbers, -1},
    {"MIDI PGM/CTRL", kNoFileNumbers, kNoFileNumbers, kNoFileNumbers, -1},
}};

// One shared object, created on first use, so the choice and the proposed file name outlast the
// page.
FileUtilitySettings& FileUtilitySettings::Get() {
  static FileUtilitySettings settings;
  return settings;
}

// Atomic because the worker polls it through a pointer while another thread may set it.
std::atomic<int32_t>& FileAbortFlag() {
  static std::atomic<int32_t> flag{0};
  return flag;
}

// Estimated bytes for one entry. SETUP has its own figure, and the category is used as an index
// without a check.
uint32_t FileCategorySize(int category) {
  if (category == sysfile::kKindSetup) return kSetupEstimateBytes;
  return sysfile::kKinds[category].estimatedBlockSize;
}

// Formats a number for display. Scene numbers count in tenths, so 10 becomes "01.0" and 999
// becomes "99.9"; the modulo keeps each text at its fixed width. A category without numbers gives
// a single space.
std::string CategoryNumberText(int category, uint32_t value) {
  char text[16];
  switch (FileCategoryTable[category].digits) {
    case 0: std::snprintf(text, sizeof text, "%02u.%u", value / 10 % 100, value % 10); break;
    case 2: std::snprintf(text, sizeof text, "%02u", value % 100); break;
    case 3: std::snprintf(text, sizeof text, "%03u", value % 1000); break;
    default: return " ";
  }
  return text;
}

std::string FormatKiloBytes(uint64_t bytes) {
  // The tenth is (bytes mod 1024) x 1000 / 1024 / 100, truncated: integer arithmetic keeps it
  // exact where 0.9765625 in floating point could round a boundary the wrong way.
  const uint64_t tenth = (bytes % 1024) * 1000 / 1024 / 100;
  // 1536 bytes give 1 and 512 * 1000 / 1024 / 100 = 5, so "1.5KB". The largest remainder, 1023,
  // gives 9, so the tenth never needs a carry.
  return std::to_string(bytes >> 10) + "." + std::to_string(tenth) + "KB";
}

// Adds the header and, for each chosen category, its entries times the estimated entry size. Both
// ends of a range count: 10 to 19 is 10 entries.
uint64_t GetSelectedSize(const FileUtilitySettings& s) {
  uint64_t total = kFileMainHeaderBytes;
  const bool advanced = s.selectMode == FILE_MODE_ADVANCED;
  for (int n = 0; n < FILE_CATEGORY_COUNT; ++n) {
    const bool counted = advanced ? n == s.advancedCategory : ((s.categoryMask >> n) & 1) != 0;
    if (!counted) continue;
    // Categories without numbers count as one entry, which also keeps their absent range ends out
    // of the subtraction.
    uint64_t entries = 1;
    if (n < FILE_NUMBERED_CATEGORIES) {
      if (advanced) {
        entries = s.advancedRanges[ADV_SOURCE_TO] - s.advancedRanges[ADV_SOURCE_FROM] + 1;
      } else if (n < FILE_RANGED_CATEGORIES) {
        entries = s.basicRanges[2 * n + 1] - s.basicRanges[2 * n] + 1;
      } else {
        // A numbered category without a range of its own in basic mode is counted over its full
        // range.
        entries = FileCategoryTable[n].full.last - FileCategoryTable[n].full.first + 1;
      }
    }
    total += entries * FileCategorySize(n);
  }
  return total;
}

std::string SelectedSizeText(const FileUtilitySettings& s) {
  const uint64_t size = GetSelectedSize(s);
  // The header alone is not shown as a size, so an empty selection reads as zero.
  return size <= kFileMainHeaderBytes ? "0.0KB" : FormatKiloBytes(size);
}

bool IsAnyCategorySelected(const FileUtilitySettings& s) {
  // Advanced mode has one category chosen at any time, so only basic mode can be empty.
  return s.selectMode == FILE_MODE_ADVANCED || s.categoryMask != 0;
}

bool IsSourceSavable(const FileUtilitySettings& s) {
  // Effects below the full range can be selected but not saved: 72 to 80 are refused as a source
  // start, 81 is accepted.
  return !(s.selectMode == FILE_MODE_ADVANCED && s.advancedCategory == sysfile::kKindEffect &&
           s.advancedRanges[ADV_SOURCE_FROM] < FileCategoryTable[sysfile::kKindEffect].full.first);
}

// Index n and its neighbour form a pair, even for From and odd for To. If they cross, the end not
// being edited follows: with 30 to 40, setting To to 20 gives 20 to 20.
void SetBasicRange(FileUtilitySettings& s, int index, uint16_t value) {
  s.basicRanges[index] = value;
  uint16_t& from = s.basicRanges[index & ~1];
  uint16_t& to = s.basicRanges[index | 1];
  if (from > to) {
    if (index & 1) from = to;
    else to = from;
  }
}

void SelectAllCategories(FileUtilitySettings& s) {
  s.categoryMask = FILE_ALL_CATEGORIES;
  for (int n = 0; n < FILE_RANGED_CATEGORIES; ++n) {
    s.basicRanges[2 * n] = FileCategoryTable[n].full.first;
    s.basicRanges[2 * n + 1] = FileCategoryTable[n].full.last;
  }
}

void ClearAllCategories(FileUtilitySettings& s) { s.categoryMask = 0; }

void SelectAdvancedCategory(FileUtilitySettings& s, int category) {
  // Choosing the current category again keeps the ranges the user has set.
  if (category == s.advancedCategory || category < 0 || category >= FILE_CATEGORY_COUNT) return;
  s.advancedCategory = static_cast<uint8_t>(category);
  const sysfile::ItemRange full = FileCategoryTable[category].full;
  s.advancedRanges = {full.first, full.last, full.first, full.last};
}

// Keeps source and destination the same length. The destination's end follows from the other three
// values, so setting it directly is ignored.
void SetAdvancedRange(FileUtilitySettings& s, int index, uint16_t value) {
  if (index == ADV_DEST_TO || s.advancedCategory >= FILE_NUMBERED_CATEGORIES) return;
  const FileCategoryRecord& category = FileCategoryTable[s.advancedCategory];
  const int lo = category.selectable.first, hi = category.selectable.last;
  const int fullSpan = category.full.last - category.full.first;
  auto& r = s.advancedRanges;
  int from = r[ADV_SOURCE_FROM], to = r[ADV_SOURCE_TO], destFrom = r[ADV_DEST_FROM], destTo = r[ADV_DEST_TO];
  // Too wide a source pulls the other end along. Effects allow a span of 118: with To at 199,
  // setting From to 72 gives 127, so To drops by 9 to 190.
  if (index == ADV_SOURCE_FROM) {
    from = value;
    if (from > to) to = from;
    else if (to - from > fullSpan) to = std::max(lo, to - (to - from - fullSpan));
  } else if (index == ADV_SOURCE_TO) {
    to = value;
    if (from > to) from = to;
    else if (to - from > fullSpan) from = std::min(hi, from + (to - from - fullSpan));
  }
  const int span = to - from;
  if (index == ADV_DEST_FROM) {
    // A destination that would run past the end is moved back whole: with a span of 118, a start
    // of 90 ends at 199 and becomes 81.
    destFrom = value;
    destTo = std::min(hi, destFrom + span);
    if (destTo - destFrom < span) destFrom = destTo - span;
  } else if (destTo - destFrom != span) {
    // The destination start is kept if the new length fits. With a source of 10 to 30, a
    // destination from 90 would end at 110, so it becomes 79 to 99.
    destTo = destFrom + span;
    if (destTo > hi) {
      destTo = hi;
      destFrom = hi - span;
    }
  }
  r = {static_cast<uint16_t>(from), static_cast<uint16_t>(to), static_cast<uint16_t>(destFrom),
       static_cast<uint16_t>(destTo)};
}

LoadSelection BuildLoadSelection(const FileUtilitySettings& s) {
  LoadSelection sel;
  sel.mode = s.selectMode;
  sel.category = s.advancedCategory;
  if (s.selectMode == FILE_MODE_ADVANCED) {
    std::copy(s.advancedRanges.begin(), s.advancedRanges.end(), sel.range.begin());
    sel.mask = static_cast<uint16_t>(1u << s.advancedCategory);
  } else {
    sel.range = s.basicRanges;
    sel.mask = s.categoryMask;
  }
  return sel;
}

// Returns the numbers to load for one category and notes in sel how the file's numbers fit the
// chosen ones. The marks add up over calls, so sel must start fresh for each header.
sysfile::ItemRange CheckLoadRange(const sysfile::MainHeader& header, LoadSelection& sel, int category) {
  sysfile::LoadOptions options;
  options.mode = sel.mode;
  options.kind = sel.category;
  options.range = sel.range;
  options.selection = sel.mask;
  if (category >= FILE_NUMBERED_CATEGORIES || !((sel.mask >> category) & 1)) {
    return sysfile::ComputeLoadRange(header, options, category);
  }
  const sysfile::ItemRange held = sysfile::HeaderPair(header, category);
  if (held.first == sysfile::kAbsent || held.last == sysfile::kAbsent) return kNoFileNumbers;
  sysfile::ItemRange chosen = FileCategoryTable[category].full;
  if (sel.mode == FILE_MODE_ADVANCED) chosen = {sel.range[ADV_SOURCE_FROM], sel.range[ADV_SOURCE_TO]};
  else if (category < FILE_RANGED_CATEGORIES) chosen = {sel.range[2 * category], sel.range[2 * category + 1]};
  const uint16_t bit = static_cast<uint16_t>(1u << category);
  // Held 10 to 50 against chosen 60 to 99 sets both bits; against chosen 20 to 99 it sets only
  // partial, as 10 to 19 stay behind.
  if (held.last < chosen.first || held.first > chosen.last) sel.outside |= bit;
  if (held.first < chosen.first || held.last > chosen.last) sel.partial |= bit;
  return sysfile::ComputeLoadRange(header, options, category);
}

LoadPrompt MakeLoadPrompt(const sysfile::MainHeader& header, const FileUtilitySettings& s, const std::string& fileName) {
  const uint16_t held = sysfile::IncludedKinds(header);
  LoadSelection sel = BuildLoadSelection(s);
  const uint16_t common = held & sel.mask;
  for (int n = 0; n < FILE_CATEGORY_COUNT; ++n) {
    if ((common >> n) & 1) CheckLoadRange(header, sel, n);
  }
  // Refused only if nothing chosen is in the file or each shared category lies outside its range.
  // One usable category is enough to ask for confirmation.
  if (common != 0 && common != sel.outside) {
    const bool complete = held == common && sel.partial == 0 && sel.outside == 0;
    return {true, "FILE LOAD",
            "Will load \"" + fileName + ".VX4\"" + (complete ? "." : ", although all has not chosen."),
            "Are you sure?", complete ? 400 : 520};
  }
  return {false, "ATTENTION",
          common != 0 ? "Selected range has not been saved!" : "Selected library has not been saved!", " ", 400};
}
