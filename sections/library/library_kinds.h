#pragma once
// The twelve library kinds as the list panel and the library windows see them: which numbers a
// kind lists and how they are written, where its records sit in the library memory block,
// which Console Setup byte remembers the entry last used, how the console counts the kind in
// its library notification and which file keeps it.
#include <array>
#include <cstdint>

#include "data/records/library_layout.h"

enum LibraryKind : int {
  LIBRARY_KIND_UNIT = 0,
  LIBRARY_KIND_PATCH = 1,
  LIBRARY_KIND_NAME = 2,
  LIBRARY_KIND_INPUT_EQ = 3,
  LIBRARY_KIND_OUTPUT_EQ = 4,
  LIBRARY_KIND_INPUT_COMP = 5,
  LIBRARY_KIND_OUTPUT_COMP = 6,
  LIBRARY_KIND_INPUT_GATE = 7,
  LIBRARY_KIND_INPUT_CHANNEL = 8,
  LIBRARY_KIND_OUTPUT_CHANNEL = 9,
  LIBRARY_KIND_GEQ = 10,
  LIBRARY_KIND_EFFECT = 11,
};
constexpr int LIBRARY_KIND_COUNT = 12;

// A last-number byte that names no entry.
constexpr uint8_t LIBRARY_NO_NUMBER = 255;
// The console's event for a written entry: high byte the console library type, low byte the
// entry number.
constexpr int EVT_LIB_UPDATE = 404;
constexpr int kLibraryDefaultTitleSize = 16;
extern const char kLibraryNewDataTitle[kLibraryDefaultTitleSize + 1];   // "New Data" and eight blanks

// One row per kind, in LibraryKind order.
struct LibraryKindRow {
  uint8_t firstNumber;
  uint8_t endNumber;          // one past the last listed number
  uint8_t digits;             // 2 or 3
  const LibraryRegion* region;
  uint8_t lastNumberByte;     // Console Setup A
  uint8_t consoleType;        // high byte of EVT_LIB_UPDATE
  LibraryFileId file;         // the file its save-one routine writes
  BuiltInLibrary blank;       // whose blank record clears an entry (kinds 3-11)
};
extern const std::array<LibraryKindRow, LIBRARY_KIND_COUNT> LibraryKindTable;

// Kinds outside 0-11 are refused by the panel; LibraryKindOf gives the GEQ row for them so
// that nothing indexes past the table.
inline bool IsLibraryKind(int kind) { return kind >= 0 && kind < LIBRARY_KIND_COUNT; }
const LibraryKindRow& LibraryKindOf(int kind);
int LibraryFirstNumber(int kind);
int LibraryEndNumber(int kind);
// "000" to "999", four bytes each; two-digit kinds use a text from its second character on.
extern const std::array<std::array<char, 4>, 1000> LibraryNumberText;
const char* LibraryNumberTextOf(int kind, int number);
// The list index a window opens on for a last-number byte: 255 and numbers outside the listed
// range select the first entry.
int LibraryInitialIndex(int kind, int number);
// The 21-byte head of record n of the kind; null outside the region.
uint8_t* LibraryRecordOf(uint8_t* block, int kind, int number);
// The status a record lists with: 0-4 as stored, anything above 4 as 3 (neither recallable
// nor writable).
int LibraryListedStatus(uint8_t stored);
// Writes entry n of the kind to its file (the old file stays whole on a failure, which goes to
// the message pane and the error log). 0 when written.
int SaveLibraryKindEntry(int kind, int number);
// Tells the message pane and the error log that entry n of the kind could not be saved.
void ReportLibrarySaveFailure(int kind, int number, int code);
// Empties entry n in memory: the kind's blank record, for kinds 0-2 a blank directory entry
// and the default data record.
void ClearLibraryKindEntry(int kind, int number);
