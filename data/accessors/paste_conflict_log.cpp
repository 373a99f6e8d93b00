/*
 * Turns one paste finding into a log line: the lowest set bit of the mask is looked up in a
 * message table, and the text is printed behind four numbers. The kind selects the table, because
 * unit and scene pastes give the same bit numbers different meanings.
 */
#include "data/accessors/paste_conflict_log.h"

#include "data/store/log_file.h"

namespace {

// Log messages by result bit; a bit without a text is never logged.
struct FindingText {
  int bit;
  const char* text;
};
constexpr FindingText kSceneMessages[] = {
    {FINDING_CH_PAIR, "CH PAIR setting conflict."},
    {FINDING_MIX_PAIR, "MIX PAIR setting conflict."},
    {FINDING_MATRIX_PAIR, "MATRIX PAIR setting conflict."},
    {FINDING_LR_MONO, "LR-MONO setting conflict."},
    {FINDING_MIX_BUS_TYPE, "MIX BUS TYPE conflict."},
    {FINDING_PAN_MODE, "PAN MODE conflict."},
    {FINDING_INPUT_DCA, "(INPUT)DCA ASSIGN conflict."},
    {FINDING_OUTPUT_DCA, "(OUTPUT)DCA ASSIGN conflict."},
    {FINDING_INPUT_MUTE, "(INPUT)MUTE GROUP ASSIGN conflict."},
    {FINDING_OUTPUT_MUTE, "(OUTPUT)MUTE GROUP ASSIGN conflict."},
    {FINDING_PAN_LINK_OFF, "PAN LINK was turned off."},
    {FINDING_SURROUND, "SURROUND setting conflict."},
    {FINDING_GEQ_LINK_OFF, "GEQ LINK was turned off."},
    {PASTE_RESULT_NOTHING, "(SCENE)Nothing was processed."},
    {PASTE_RESULT_NO_NAME, "(NAME)Nothing was processed."},
};
// Bit 0 means a unit type conflict here but a channel pair conflict in the scene table, so the two
// tables cannot be merged.
constexpr FindingText kUnitMessages[] = {
    {FINDING_UNIT_TYPE, "UNIT TYPE conflict."},
    {FINDING_CARD_TYPE, "CARD TYPE conflict."},
    {PASTE_RESULT_NOTHING, "(SCENE)Nothing was processed."},
};
constexpr const char* kConflictFormat = "[%03d][%03d][%03d][%03d] %s";

// Taking the array by reference lets N follow the table, so a new row needs no count to be
// updated.
template <size_t N>
const char* TextOf(const FindingText (&table)[N], int bit) {
  for (const FindingText& row : table)
    if (row.bit == bit) return row.text;
  return nullptr;
}

}  // namespace

void LogPairConflict(CLogFile* log, int kind, int slot, int channel, int second, uint32_t mask) {
  // The zero test must come first, since __builtin_ctz is undefined for 0.
  if (!log || mask == 0) return;
  // A mask of 0x50 has bits 4 and 6 set and gives 4, the MIX BUS TYPE message. Higher bits are not
  // looked at, even when the lowest one has no text.
  const int bit = __builtin_ctz(mask);
  const char* text = kind == 0 ? TextOf(kUnitMessages, bit) : TextOf(kSceneMessages, bit);
  if (text) log->LogOut(kConflictFormat, kind, slot, channel, second, text);
}
