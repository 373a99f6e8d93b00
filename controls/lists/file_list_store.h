#pragma once
// FileListStore: the rows of the LOAD / SAVE page's file list and the list's state: up to 1000
// files in the order they were added, four sort orders (name, type, time stamp, comment) each
// ascending or descending, the first visible row and the selection. The list window draws it;
// everything here works without a window.
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

constexpr int FILE_LIST_MAX_ROWS = 1000;
constexpr int FILE_NAME_SIZE = 8;
constexpr int FILE_TYPE_SIZE = 16;
constexpr int FILE_COMMENT_SIZE = 32;
constexpr int FILE_TIME_TEXT_SIZE = 32;
constexpr int FILE_LIST_PAGE_STEP = 16;

// The type texts in their sort order; indexes up to FILE_TYPE_LAST_LOADABLE name files that
// can be loaded, "OLD Ver.", "Illegal" and "NEW Ver." files the header check refused.
inline constexpr std::array<const char*, 23> FileTypeNames = {
    "ALL", "COMPOSITE", "SCENE", "UNIT", "PATCH", "NAME", "INPUT CH", "OUTPUT CH", "IN EQ", "OUT EQ", "IN GATE", "IN COMP",
    "OUT COMP", "EFFECT", "GEQ", "SETUP", "TC", "MIDI", "OLD Ver.", "Illegal", "NEW Ver.", "NO DATA", ""};
constexpr int FILE_TYPE_LAST_LOADABLE = 17;
constexpr int FILE_TYPE_NO_DATA = 21;

// Sort kinds; 0 is the order the files were added in.
enum FileSortKind : int { FILE_SORT_NONE = 0, FILE_SORT_NAME = 1, FILE_SORT_TYPE = 2, FILE_SORT_TIME = 3, FILE_SORT_COMMENT = 4 };

// A file time: 100-nanosecond steps since 1601-01-01, in local time (the caller converts).
// It shows with the two-second resolution of a DOS date and time.
uint64_t MakeFileTime(int year, int month, int day, int hour, int minute, int second);

// "1.5KB": whole kibibytes, a point and one truncated decimal.
std::string FormatSizeKB(uint64_t size);
// "MM/DD/YYYY hh:mm:ss", then blanks, then the size ending at the 32nd character; all zeros
// for a row without a time (or one a DOS date cannot hold).
std::string FormatFileTimeText(const uint64_t* fileTime, uint64_t size);
// "YYYY/MM/DD hh:mm:ss", the form the time stamps sort by.
std::string FormatSortTime(uint64_t fileTime);
// The index of a type text in FileTypeNames (trailing blanks aside, ignoring case),
// FILE_TYPE_NO_DATA for a text that is not there.
int TypeIndexOf(const char* type);
// Cuts trailing blanks in place.
void TrimTrailingBlanks(char* text);

struct FileListRow {
  char name[FILE_NAME_SIZE + 1];
  char type[FILE_TYPE_SIZE + 1];
  char comment[FILE_COMMENT_SIZE + 1];
  char timeText[FILE_TIME_TEXT_SIZE + 1];
  uint64_t fileTime;
};

class FileListStore {
 public:
  explicit FileListStore(int visibleRows);

  // 1 stored, 0 when the store is full. Replacing a name that is not listed adds it.
  int AddFile(const char* name, const char* type, const char* comment, const uint64_t* fileTime, uint64_t size, bool replace);
  void Clear();

  int Count() const { return m_nCount; }
  int VisibleRows() const { return m_nVisibleRows; }
  int Top() const { return m_nTop; }
  int Selection() const { return m_nSelection; }
  int RowOnScreen() const { return m_nSelection - m_nTop; }
  int SortKind() const { return m_nKind; }
  bool ThirdColumnShowsComment() const { return m_bShowComment; }
  void SetThirdColumnShowsComment(bool on) { m_bShowComment = on; }
  // The scroll bar's range is 0..ScrollMax(); it is enabled only when the rows do not fit.
  int ScrollMax() const { return std::max(m_nCount - m_nVisibleRows, 0); }
  bool ScrollEnabled() const { return m_nCount > m_nVisibleRows; }

  // The row shown at a display position (a blank row past the count).
  const FileListRow& RowAt(int position) const;
  int RowOfDisplayIndex(int position) const;
  int DisplayIndexOfRow(int row) const;
  int DisplayIndexOfName(const char* name) const;
  int FindRowByName(const char* name) const;
  int FindRowByExactName(const char* name) const;

  // Selects `position` (top unchanged) and keeps it a row.
  void SetSelection(int position);
  void SelectAndShow(int position);
  void SetTop(int top) { m_nTop = std::clamp(top, 0, ScrollMax()); }
  void NormalizeSelection();
  void SelectFileByName(bool byName, const char* name);
  // 1 and the selected row's fields (copied without terminators); 0 when it is no row.
  int GetSelectedFile(char* name, char* type, char* comment, uint64_t* fileTime) const;
  bool IsSelectedFileLoadable() const;
  void RemoveSelected();

  void SortByColumn(int column);
  void SaveSelectionOrResetSort(bool reset);
  void ResetSortState();
  void Resort(bool noSort);

 private:
  using Order = std::array<uint16_t, FILE_LIST_MAX_ROWS + 1>;
  void Sort(int kind);
  void RemoveRow(int position);
  void FixSelectionAfterRemove(int oldMax, int newMax);
  bool Less(int kind, int a, int b) const;

  std::unique_ptr<FileListRow[]> m_pRows;
  std::array<Order, 4> m_Orders{};
  std::array<int, 4> m_anDescending{1, 1, 1, 1};
  int m_nKind = FILE_SORT_NONE;
  int m_nCount = 0;
  int m_nVisibleRows;
  int m_nTop = 0;
  int m_nSelection = 0;
  bool m_bShowComment = false;
  char m_szRemembered[FILE_NAME_SIZE + 1] = {};
};
