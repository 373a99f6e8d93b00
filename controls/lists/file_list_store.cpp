/*
 * Keeps the file rows in the order they were added and shows them through a separate order table,
 * so sorting moves row numbers and not rows. m_nKind picks the table: RowOfDisplayIndex turns a
 * display position into a row number and DisplayIndexOfRow goes back, while the selection and the
 * first visible row are display positions. Adding and removing keep the current table in step;
 * Sort rebuilds a table when its kind is chosen. To reload with the same sort and file, a caller
 * saves the selection, clears, adds the files and calls Resort.
 */
#include "controls/lists/file_list_store.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "platform/sys/text_case.h"

namespace {

constexpr uint64_t kTicksPerSecond = 10000000;
constexpr int64_t kDaysFrom1601To1970 = 134774;
constexpr int kDosFirstYear = 1980;
constexpr int kDosLastYear = 2107;
constexpr uint64_t kKibibyte = 1024;
// One decimal of a kibibyte: the remainder in thousandths, then its hundreds.
constexpr double kThousandthsPerByte = 0.9765625;

struct CivilTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

int64_t DaysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day at the end; January and February belong
  // to the year before. 1970-01-01 becomes year 1969, day 306, and the sum 584388 + 135080 -
  // 719468 gives day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilTime CivilFromDays(int64_t z) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Takes out the leap days before dividing by 365. Day 0 gives 135080 within its 400 years, hence
  // year 369 and day 306, which lead back to 1970-01-01.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  CivilTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
  return t;
}

// The file time as a DOS date and time would hold it; all zeros when it cannot.
CivilTime DosTimeOf(uint64_t fileTime) {
  const uint64_t seconds = fileTime / kTicksPerSecond;
  CivilTime t = CivilFromDays(static_cast<int64_t>(seconds / 86400) - kDaysFrom1601To1970);
  // A file time of 0 falls in 1601 and so comes back as all zeros, the same as a missing time.
  if (t.year < kDosFirstYear || t.year > kDosLastYear) return {};
  const uint64_t inDay = seconds % 86400;
  t.hour = static_cast<int>(inDay / 3600);
  t.minute = static_cast<int>(inDay / 60 % 60);
  // Clearing the lowest bit gives the two-second step: 59 becomes 58.
  t.second = static_cast<int>(inDay % 60) & ~1;
  return t;
}

// At most `size` characters of `text`, or `size` blanks when it is empty.
template <size_t N>
void StoreText(char (&to)[N], const char* text) {
  const size_t size = N - 1;
  // Longer text is cut to fit: a name of ten characters keeps its first eight. Null counts as
  // empty.
  const size_t n = text ? std::min(std::strlen(text), size) : 0;
  if (n == 0) {
    std::memset(to, ' ', size);
    to[size] = '\0';
    return;
  }
  std::memcpy(to, text, n);
  to[n] = '\0';
}

// Copies the stored characters without their terminator.
template <size_t N>
void CopyOut(char* to, const char (&from)[N]) {
  // The caller's buffer must have room for the whole field and must already be zeroed if it is to
  // be read as a string. A null target skips the field.
  if (to) std::memcpy(to, from, std::strlen(from));
}

const FileListRow& BlankRow() {
  // Built once and shared, so that RowAt can return a reference even where there is no file.
  static const FileListRow blank = [] {
    FileListRow r{};
    StoreText(r.name, nullptr);
    StoreText(r.type, nullptr);
    StoreText(r.comment, nullptr);
    std::snprintf(r.timeText, sizeof r.timeText, "%s", FormatFileTimeText(nullptr, 0).c_str());
    return r;
  }();
  return blank;
}

std::string Trimmed(const char* text) {
  // Lets a name or type padded with blanks match the same text without them; null becomes an empty
  // text.
  std::string s(text ? text : "");
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

uint64_t MakeFileTime(int year, int month, int day, int hour, int minute, int second) {
  // DaysFromCivil counts from 1970, so the shift makes 1601-01-01 day 0. The parts are not
  // checked, so they must form a real date.
  const int64_t days = DaysFromCivil(year, month, day) + kDaysFrom1601To1970;
  return (static_cast<uint64_t>(days) * 86400 + static_cast<uint64_t>(hour * 3600 + minute * 60 + second)) * kTicksPerSecond;
}

std::string FormatSizeKB(uint64_t size) {
  // Truncating keeps the digit between 0 and 9: 1536 bytes leave 512, which gives 500 thousandths
  // and "1.5KB"; 2047 bytes give "1.9KB".
  const auto tenth = static_cast<unsigned>(static_cast<double>(size % kKibibyte) * kThousandthsPerByte / 100);
  char text[32];
  std::snprintf(text, sizeof text, "%llu.%uKB", static_cast<unsigned long long>(size / kKibibyte), tenth);
  return text;
}

std::string FormatFileTimeText(const uint64_t* fileTime, uint64_t size) {
  const CivilTime t = fileTime ? DosTimeOf(*fileTime) : CivilTime{};
  char date[40];
  std::snprintf(date, sizeof date, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year, t.hour, t.minute, t.second);
  std::string text = date;
  const std::string kb = FormatSizeKB(size);
  // A normal date takes 19 characters, so "1.5KB" gets 8 blanks before it. A size text over 13
  // characters gets none and loses its end in the cut below.
  if (text.size() + kb.size() < FILE_TIME_TEXT_SIZE) text.append(FILE_TIME_TEXT_SIZE - text.size() - kb.size(), ' ');
  text += kb;
  return text.substr(0, FILE_TIME_TEXT_SIZE);
}

std::string FormatSortTime(uint64_t fileTime) {
  // Fixed widths with the year first make text order equal time order. Times a DOS date cannot
  // hold become zeros and sort before real ones when ascending.
  const CivilTime t = fileTime ? DosTimeOf(fileTime) : CivilTime{};
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

int TypeIndexOf(const char* type) {
  const std::string text = Trimmed(type);
  for (size_t i = 0; i < FileTypeNames.size(); ++i) {
    if (plat::EqualsIgnoreCase(text, FileTypeNames[i])) return static_cast<int>(i);
  }
  // This index lies above FILE_TYPE_LAST_LOADABLE, so a file of unknown type does not count as
  // loadable.
  return FILE_TYPE_NO_DATA;
}

void TrimTrailingBlanks(char* text) {
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
}

FileListStore::FileListStore(int visibleRows)
    : m_pRows(std::make_unique<FileListRow[]>(FILE_LIST_MAX_ROWS)), m_nVisibleRows(std::max(visibleRows, 1)) {
  Clear();
}

int FileListStore::AddFile(const char* name, const char* type, const char* comment, const uint64_t* fileTime, uint64_t size,
                           bool replace) {
  // Looked up before the test for a full store, so a listed file can still be replaced when all
  // 1000 rows are taken. A replaced row keeps its place in the order until the next sort.
  const int found = replace ? FindRowByName(name) : -1;
  const int row = found >= 0 ? found : m_nCount;
  if (row >= FILE_LIST_MAX_ROWS) return 0;
  FileListRow& r = m_pRows[row];
  StoreText(r.name, name);
  StoreText(r.type, type);
  StoreText(r.comment, comment);
  r.fileTime = fileTime ? *fileTime : 0;
  std::snprintf(r.timeText, sizeof r.timeText, "%s", FormatFileTimeText(fileTime, size).c_str());
  if (found >= 0) return 1;
  // A new row stands last in the current order until the next sort.
  if (m_nKind != FILE_SORT_NONE) m_Orders[m_nKind - 1][m_nCount] = static_cast<uint16_t>(row);
  m_nCount++;
  return 1;
}

void FileListStore::Clear() {
  // The sort kind, the directions and the remembered name are kept, which lets Resort restore the
  // view after the list is filled again.
  for (int i = 0; i < FILE_LIST_MAX_ROWS; ++i) m_pRows[i] = BlankRow();
  for (Order& o : m_Orders) o.fill(0);
  m_nCount = 0;
  m_nTop = 0;
  m_nSelection = 0;
}

const FileListRow& FileListStore::RowAt(int position) const {
  if (position < 0 || position >= m_nCount) return BlankRow();
  return m_pRows[RowOfDisplayIndex(position)];
}

int FileListStore::RowOfDisplayIndex(int position) const {
  // Unsorted, the position is the row number itself. The bound may be reached because an Order has
  // one entry more than there are rows.
  if (m_nKind == FILE_SORT_NONE || position < 0 || position > FILE_LIST_MAX_ROWS) return position;
  return m_Orders[m_nKind - 1][position];
}

int FileListStore::DisplayIndexOfRow(int row) const {
  if (m_nKind == FILE_SORT_NONE) return row;
  const Order& o = m_Orders[m_nKind - 1];
  for (int i = 0; i < m_nCount; ++i) {
    if (o[i] == row) return i;
  }
  // Falls back to the first position, so callers always get something they can select;
  // DisplayIndexOfName does the same for an unknown name.
  return 0;
}

int FileListStore::DisplayIndexOfName(const char* name) const {
  const int row = FindRowByName(name);
  return row < 0 ? 0 : DisplayIndexOfRow(row);
}

int FileListStore::FindRowByName(const char* name) const {
  const std::string wanted = Trimmed(name);
  for (int i = 0; i < m_nCount; ++i) {
    if (plat::EqualsIgnoreCase(Trimmed(m_pRows[i].name), wanted)) return i;
  }
  return -1;
}

int FileListStore::FindRowByExactName(const char* name) const {
  for (int i = 0; i < m_nCount; ++i) {
    // Case is ignored here as well, but trailing blanks count, unlike in FindRowByName. Both
    // return a storage row, not a display position.
    if (plat::EqualsIgnoreCase(m_pRows[i].name, name ? name : "")) return i;
  }
  return -1;
}

void FileListStore::NormalizeSelection() {
  if (m_nCount == 0) {
    m_nSelection = 0;
  } else {
    m_nSelection = std::clamp(m_nSelection, 0, m_nCount - 1);
  }
}

void FileListStore::SetSelection(int position) {
  m_nSelection = position;
  NormalizeSelection();
}

void FileListStore::SelectAndShow(int position) {
  // Puts the position on the bottom line, or starts at the top if it fits on the first page: with
  // ten lines, position 24 gives top 15 and position 3 gives top 0.
  m_nTop = position >= m_nVisibleRows - 1 ? position + 1 - m_nVisibleRows : 0;
  SetSelection(position);
}

void FileListStore::SelectFileByName(bool byName, const char* name) {
  // Without a name the last position is taken. In an empty store that is -1, which ends as top 0
  // and selection 0.
  SelectAndShow(byName ? DisplayIndexOfName(name) : m_nCount - 1);
}

int FileListStore::GetSelectedFile(char* name, char* type, char* comment, uint64_t* fileTime) const {
  if (m_nSelection < 0 || m_nSelection >= m_nCount) return 0;
  const FileListRow& r = RowAt(m_nSelection);
  CopyOut(name, r.name);
  CopyOut(type, r.type);
  CopyOut(comment, r.comment);
  if (fileTime) *fileTime = r.fileTime;
  return 1;
}

bool FileListStore::IsSelectedFileLoadable() const {
  if (m_nSelection < 0 || m_nSelection >= m_nCount) return false;
  return TypeIndexOf(RowAt(m_nSelection).type) <= FILE_TYPE_LAST_LOADABLE;
}

void FileListStore::RemoveSelected() {
  // The range is read before the row goes, because the correction needs to know whether the list
  // could scroll until then.
  const int oldMax = ScrollMax();
  RemoveRow(m_nSelection);
  FixSelectionAfterRemove(oldMax, ScrollMax());
}

void FileListStore::RemoveRow(int position) {
  if (m_nCount == 0 || position < 0 || position >= m_nCount) return;
  const int r = RowOfDisplayIndex(position);
  // Rows behind the removed one move up and change their numbers, so the order table must drop the
  // entry and lower each higher number. Removing position 1 from the order 2, 0, 1 takes out row 0
  // and leaves 1, 0.
  for (int i = r; i < m_nCount - 1; ++i) m_pRows[i] = m_pRows[i + 1];
  m_pRows[m_nCount - 1] = BlankRow();
  if (m_nKind != FILE_SORT_NONE) {
    Order& o = m_Orders[m_nKind - 1];
    for (int i = position; i < m_nCount - 1; ++i) o[i] = o[i + 1];
    o[m_nCount - 1] = 0;
    for (int i = 0; i < m_nCount - 1; ++i) {
      if (o[i] > r) o[i]--;
    }
  }
  m_nCount--;
}

void FileListStore::FixSelectionAfterRemove(int oldMax, int newMax) {
  // One step is enough, as a removal lowers the range by at most one. With 12 files, ten lines,
  // top 2 and selection 11, top becomes 1 and selection 10, on the same line. When the page need
  // not move, the selection keeps its number and so lands on the next file.
  if (m_nTop > newMax) {
    m_nTop--;
    m_nSelection--;
  } else if (m_nTop == newMax && oldMax == 0 && m_nSelection >= m_nCount && m_nCount > 0) {
    m_nSelection--;
  }
  SetSelection(m_nSelection);
}

bool FileListStore::Less(int kind, int a, int b) const {
  const FileListRow& x = m_pRows[a];
  const FileListRow& y = m_pRows[b];
  int c = 0;
  switch (kind) {
    case FILE_SORT_NAME: c = strcasecmp(x.name, y.name); break;
    case FILE_SORT_TYPE: c = TypeIndexOf(x.type) - TypeIndexOf(y.type); break;
    case FILE_SORT_TIME: c = FormatSortTime(x.fileTime).compare(FormatSortTime(y.fileTime)); break;
    default: c = std::strcmp(x.comment, y.comment); break;
  }
  // Equal keys are ordered by row number, so no two rows compare as equal and the result is fixed
  // although std::sort is not stable.
  return c != 0 ? c < 0 : a < b;
}

void FileListStore::Sort(int kind) {
  // The kind must be 1 to 4, since FILE_SORT_NONE has no table. Filling the table afresh takes in
  // rows added or replaced since its last use.
  Order& o = m_Orders[kind - 1];
  for (int i = 0; i <= FILE_LIST_MAX_ROWS; ++i) o[i] = static_cast<uint16_t>(i < m_nCount ? i : 0);
  const bool descending = m_anDescending[kind - 1] != 0;
  // Descending turns the key order and the tie order around.
  std::sort(o.begin(), o.begin() + m_nCount, [&](uint16_t a, uint16_t b) { return descending ? Less(kind, b, a) : Less(kind, a, b); });
  m_nKind = kind;
}

void FileListStore::SortByColumn(int column) {
  // The storage row is noted before sorting because its display position changes; afterwards it is
  // looked up again and brought into view.
  const int noted = RowOfDisplayIndex(m_nSelection);
  const int kind = column == 0 ? FILE_SORT_NAME : column == 1 ? FILE_SORT_TYPE : m_bShowComment ? FILE_SORT_COMMENT : FILE_SORT_TIME;
  // The first sort of a column is ascending, each further one turns it; another column starts
  // ascending again.
  for (int k = 0; k < 4; ++k) m_anDescending[k] = k == kind - 1 ? !m_anDescending[k] : 1;
  Sort(kind);
  SelectAndShow(DisplayIndexOfRow(noted));
}

void FileListStore::SaveSelectionOrResetSort(bool reset) {
  if (reset) {
    ResetSortState();
    return;
  }
  // Keeps the name and not the position, as positions and row numbers may differ once the list has
  // been filled again.
  std::snprintf(m_szRemembered, sizeof m_szRemembered, "%s", RowAt(m_nSelection).name);
}

void FileListStore::ResetSortState() {
  // A flag of 1 makes the next sort of that column ascending, because SortByColumn turns it first.
  m_anDescending = {1, 1, 1, 1};
  m_nKind = FILE_SORT_NONE;
}

void FileListStore::Resort(bool noSort) {
  if (m_nCount > 0 && !noSort) {
    // Sorts with the current kind and direction without turning it. The first visible row stays,
    // and a remembered name that is no longer listed selects position 0.
    if (m_nKind != FILE_SORT_NONE) Sort(m_nKind);
    SetSelection(DisplayIndexOfName(m_szRemembered));
  } else {
    SetSelection(0);
  }
}
