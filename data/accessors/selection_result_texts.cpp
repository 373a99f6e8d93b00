// The result texts of the paste operations: the first row whose flag bit is set gives the
// text.
#include <array>
#include <span>

#include "data/accessors/selection_sets.h"

namespace {

// Pairs a bit number of PasteResultFlags with the text it selects.
struct ResultRow {
  int bit;
  const char* text;
};

// The row order is the priority, not the bit order: bit 30 hides every conflict, and bit 11 is
// reported ahead of bit 4. When several bits are set, only the first match is shown.
constexpr ResultRow kRecallRows[] = {
    {30, "Result : Nothing was processed!"},
    {31, "Result : NAME LIBRARY was not processed!"},
    {0, "Result : CH PAIR setting conflict!"},
    {1, "Result : MIX PAIR setting conflict!"},
    {2, "Result : MATRIX PAIR setting conflict!"},
    {3, "Result : LR-MONO setting conflict!"},
    {11, "Result : SURROUND TYPE conflict!"},
    {4, "Result : MIX BUS TYPE conflict!"},
    {5, "Result : PAN MODE conflict!"},
    {10, "Result : PAN LINK was turned off!"},
    {16, "Result : GEQ LINK was turned off!"},
    {6, "Result : DCA ASSIGN conflict!"},
    {7, "Result : DCA ASSIGN conflict!"},
    {8, "Result : MUTE GROUP ASSIGN conflict!"},
    {9, "Result : MUTE GROUP ASSIGN conflict!"},
};

// Bits 0 and 1 have other meanings than in the recall table, so the flags must be read with the
// table of the operation that set them.
constexpr ResultRow kUnitRows[] = {
    {30, "Result : Nothing was processed!"},
    {0, "Result : UNIT TYPE conflict!"},
    {1, "Result : CARD TYPE conflict!"},
};

constexpr const char* kFileAccessError = "Result : File access error!";
constexpr const char* kSelectionConflict = "Result : Parameter selection conflict!";
constexpr int kFirstFileError = 1, kLastFileError = 4, kSelectionConflictCode = 20;

int ResultText(int code, std::string& text, std::span<const ResultRow> rows) {
  if (code >= kFirstFileError && code <= kLastFileError) {
    text = kFileAccessError;
    return RESULT_ICON_ERROR;
  }
  if (code == kSelectionConflictCode) {
    text = kSelectionConflict;
    return RESULT_ICON_ERROR;
  }
  // Drops whatever the caller's string held, so when no listed bit is set the result is an empty
  // text with the info icon.
  text.clear();
  const uint32_t flags = CurrentSelection().PasteResultFlags;
  for (const ResultRow& row : rows) {
    // The unsigned 1 is there for the row that uses bit 31.
    if (flags & (1u << row.bit)) {
      text = row.text;
      break;
    }
  }
  return RESULT_ICON_INFO;
}

}  // namespace

int RecallResultText(int code, std::string& text) { return ResultText(code, text, kRecallRows); }
int UnitRecallResultText(int code, std::string& text) { return ResultText(code, text, kUnitRows); }
