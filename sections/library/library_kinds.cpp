/*
 * Answers questions about a library kind from one table row per kind, and saves or clears single
 * entries. The lookups go through LibraryKindOf, so a bad kind reads the GEQ row instead of
 * running past the table. Numbers here are entry numbers, which also index the memory records
 * directly; list rows count from 0 and differ from them for kinds that start at 1. Clearing
 * changes memory alone, and saving is a separate call.
 */
#include "sections/library/library_kinds.h"

#include <cstdio>
#include <cstring>

#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "files/defaults/library_init.h"

const char kLibraryNewDataTitle[kLibraryDefaultTitleSize + 1] = "New Data        ";

// first, end, digits, record region, last-number byte, console type, file, blank record (kinds
// 0-2 have none of their own: their entries are cleared through the directory).
const std::array<LibraryKindRow, LIBRARY_KIND_COUNT> LibraryKindTable = {{
    {0, 100, 2, &kUnitIndexRegion, 118, 0, LibraryFileId::UnitIndex, BuiltInLibrary::InputEq},
    {0, 100, 2, &kPatchIndexRegion, 116, 1, LibraryFileId::PatchIndex, BuiltInLibrary::InputEq},
    {0, 100, 2, &kNameIndexRegion, 114, 2, LibraryFileId::NameIndex, BuiltInLibrary::InputEq},
    {1, 200, 3, &kInputEqRegion, 96, 3, LibraryFileId::InputEq, BuiltInLibrary::InputEq},
    {1, 100, 2, &kOutputEqRegion, 98, 4, LibraryFileId::OutputEq, BuiltInLibrary::OutputEq},
    {1, 100, 2, &kInputCompRegion, 102, 6, LibraryFileId::InputComp, BuiltInLibrary::InputComp},
    {1, 100, 2, &kOutputCompRegion, 104, 7, LibraryFileId::OutputComp, BuiltInLibrary::OutputComp},
    {1, 100, 2, &kGateRegion, 100, 5, LibraryFileId::Gate, BuiltInLibrary::Gate},
    {0, 200, 3, &kInputViewRegion, 106, 8, LibraryFileId::InputView, BuiltInLibrary::InputView},
    {0, 100, 2, &kOutputViewRegion, 108, 9, LibraryFileId::OutputView, BuiltInLibrary::OutputView},
    {1, 100, 2, &kGeqRegion, 112, 11, LibraryFileId::Geq, BuiltInLibrary::Geq},
    {1, 200, 3, &kEffectRegion, 110, 10, LibraryFileId::Effect, BuiltInLibrary::Effect},
}};

namespace {
// Three digits and the terminator fill the four bytes exactly, so 999 is the highest number that
// fits.
std::array<std::array<char, 4>, 1000> BuildNumberTexts() {
  std::array<std::array<char, 4>, 1000> texts{};
  for (int n = 0; n < 1000; ++n) std::snprintf(texts[static_cast<size_t>(n)].data(), 4, "%03d", n);
  return texts;
}
}  // namespace

// Filled at program start, so static initialisers in other source files must not rely on it.
const std::array<std::array<char, 4>, 1000> LibraryNumberText = BuildNumberTexts();

const LibraryKindRow& LibraryKindOf(int kind) {
  return LibraryKindTable[static_cast<size_t>(IsLibraryKind(kind) ? kind : LIBRARY_KIND_GEQ)];
}

int LibraryFirstNumber(int kind) { return LibraryKindOf(kind).firstNumber; }
int LibraryEndNumber(int kind) { return LibraryKindOf(kind).endNumber; }

const char* LibraryNumberTextOf(int kind, int number) {
  // A number outside 0-999 reads as 0. Two-digit kinds skip the first character: 7 is "007" in the
  // table and comes out as "07".
  const char* text = LibraryNumberText[static_cast<size_t>(number < 0 || number > 999 ? 0 : number)].data();
  return LibraryKindOf(kind).digits == 3 ? text : text + 1;
}

int LibraryInitialIndex(int kind, int number) {
  const LibraryKindRow& row = LibraryKindOf(kind);
  // For input EQ, which lists 1 to 199, number 42 gives index 41. The marker 255 lies beyond the
  // highest end number, 200, and so gives 0 for every kind.
  if (number < row.firstNumber || number >= row.endNumber) return 0;
  return number - row.firstNumber;
}

uint8_t* LibraryRecordOf(uint8_t* block, int kind, int number) {
  const LibraryKindRow& row = LibraryKindOf(kind);
  // The limit is the region's record count, not the listed range, and the first number is not
  // subtracted: entry 1 is record 1.
  if (!block || number < 0 || static_cast<size_t>(number) >= row.region->count) return nullptr;
  return row.region->Record(block, static_cast<size_t>(number));
}

int LibraryListedStatus(uint8_t stored) { return stored > kStatusProtected ? kStatusProtectedEmpty : stored; }

int SaveLibraryKindEntry(int kind, int number) {
  CDataFiles* files = CurrentDataFiles();
  // Without data files the code is -1, which is reported like any other failure.
  const int code = files ? files->SaveLibraryEntry(LibraryKindOf(kind).file, number) : -1;
  if (code != 0) ReportLibrarySaveFailure(kind, number, code);
  return code;
}

void ReportLibrarySaveFailure(int kind, int number, int code) {
  CSystemData* sd = CSystemData::Instance();
  // With no system data there is neither a message pane nor a log to write to, so the failure is
  // dropped here; the caller still has the code.
  if (!sd) return;
  char text[64];
  std::snprintf(text, sizeof(text), "Library #%s could not be saved (error %d).", LibraryNumberTextOf(kind, number), code);
  sd->ShowMessage(0, text);
  sd->m_ErrorLog.LogOut("[Library] %s", text);
}

void ClearLibraryKindEntry(int kind, int number) {
  CDataFiles* files = CurrentDataFiles();
  uint8_t* record = files ? LibraryRecordOf(files->LibraryMemory(), kind, number) : nullptr;
  if (!record) return;
  // Kinds 0-2 keep a directory entry and a data record under the same number, in two regions, and
  // both are reset so that they stay in step.
  if (kind <= LIBRARY_KIND_NAME) {
    static CLibraryInit init;
    init.BlankLibraryIndexEntry(record);
    init.BuildDefaultLibraryRecord(DataRegionOf(kind).Record(files->LibraryMemory(), static_cast<size_t>(number)), kind);
    return;
  }
  CLibraryInit::BlankEntry(LibraryKindOf(kind).blank, record);
}
