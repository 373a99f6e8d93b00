/*
 * Holds the captions, page counts and names of the display functions as constant tables and looks
 * them up by number. Both caption tables share one layout, function first and page second, and
 * FunctionPageCount says how many entries of a row are in use. The second table is a copy of the
 * first with a few rows replaced. FunctionCaption and PageCountOf check their arguments against
 * these limits, so callers may pass a number taken straight from a console byte.
 */
#include "screens/page/function_captions.h"

// Each count must equal the number of captions in that function's row, in both tables: function 19
// has 12, which fills FUNCTION_PAGE_MAX. A count that is too high makes FunctionCaption return a
// null entry for a page it accepts, and one that is too low hides the last pages.
const std::array<uint8_t, FUNCTION_COUNT> FunctionPageCount = {10, 3, 7, 5, 6, 8, 6, 7, 5, 4, 5, 8,
                                                               4,  2, 4, 3, 6, 10, 7, 12, 5, 2, 4, 3};

namespace {

// The row position is the function number, so rows can't be reordered. Entries after the last
// caption of a row are null pointers.
constexpr FunctionCaptions kSingleCaptions = {{
    {"EFFECT1", "EFFECT2", "EFFECT3", "EFFECT4", "EFFECT5", "EFFECT6", "EFFECT7", "EFFECT8", "EFFECT ASSIGN", "DSP CONFIG"},
    {"GEQ PARAMETER", "GEQ ASSIGN 1-12", "GEQ ASSIGN 13-24"},
    {"MEMORY", "SELECTIVE RECALL", "RECALL SAFE", "FADE TIME", "DIRECT RECALL", "TRACKING RECALL", "GLOBAL PASTE"},
    {"MIDI PGM CHANGE", "MIDI CTRL CHANGE", "GPI", "TC EVENT", "FADER START"},
    {"PREFERENCE", "USER DEFINE", "LOAD / SAVE", "PANEL ASSIGN", "PAIR MODE", "SECURITY"},
    {"SYSTEM CONNECTION", "DUAL CONSOLE", "CASCADE", "INPUT UNIT", "OUTPUT UNIT", "WORD CLOCK", "DITHER", "UNIT NAME"},
    {"CH 1-48 / STIN 1-4", "CH 49-96 / STIN 5-8", "MIX 1-48", "MATRIX 1-24 / ST / MONITOR", "INPUT GR", "OUTPUT GR"},
    {"TALKBACK", "OSCILLATOR", "2TR IN", "ST OUT DIGITAL", "MONITOR A", "MONITOR B", "CUE/SOLO"},
    {"OUTPUT PATCH", "INSERT PATCH", "INSERT POINT", "INSERT VIEW", "NAME"},
    {"MIX 1-24 INS", "MIX 25-48 INS", "MATRIX 1-24 INS", "ST MAS INS/UNIT LIB"},
    {"EQ PARAMETER", "MIX 1-24", "MIX 25-48", "MATRIX 1-24", "STEREO A,B"},
    {"COMP PRM", "MIX 1-12", "MIX 13-24", "MIX 25-36", "MIX 37-48", "MATRIX 1-12", "MATRIX 13-24", "STEREO A,B"},
    {"MIX 1-24", "MIX 25-48", "MATRIX 1-24", "STEREO A,B"},
    {"DCA ASSIGN", "MUTE GROUP ASSIGN"},
    {"MATRIX / ST ROUTING", "MIX to MATRIX", "SUB IN", "LCR"},
    {"CH VIEW", "FADER VIEW", "CH COPY"},
    {"INPUT PATCH", "DIRECT OUT PATCH", "INSERT PATCH", "INSERT/DIRECT POINT", "INSERT/DIRECT VIEW", "NAME"},
    {"1-24", "25-48", "49-72", "73-96", "STIN 1-8", "1-24 INS", "25-48 INS", "49-72 INS", "73-96 INS", "STIN INS/UNIT LIB"},
    {"ATT", "EQ PARAMETER", "CH 1-24", "CH 25-48", "CH 49-72", "CH 73-96", "STIN 1-8"},
    {"GATE PRM", "COMP PRM", "1-12", "13-24", "25-36", "37-48", "49-60", "61-72", "73-84", "85-96", "STIN 1-4", "STIN 5-8"},
    {"CH 1-24", "CH 25-48", "CH 49-72", "CH 73-96", "STIN 1-8"},
    {"DCA ASSIGN", "MUTE GROUP ASSIGN"},
    {"CH to MIX", "LCR", "SURR PRM", "M/S"},
    {"CH VIEW", "FADER VIEW", "CH COPY"},
}};

// The second table differs only in the channel-range captions of these functions.
struct PairCaptionRow {
  // Index of the row to replace; it has to be below FUNCTION_COUNT.
  int function;
  std::array<const char*, FUNCTION_PAGE_MAX> captions;
};

// A row here replaces the whole row, so captions that stay the same, such as "INPUT GR", are
// repeated. It must have as many captions as the row it replaces, because both tables share one
// page count.
constexpr std::array<PairCaptionRow, 5> kPairCaptionRows = {{
    {6, {"CH 1,49- / STIN 1-4", "CH 25,73- / STIN 5-8", "MIX 1-48", "MATRIX 1-24 / ST / MONITOR", "INPUT GR", "OUTPUT GR"}},
    {17, {"1,49-", "13,61-", "25,73-", "37,85-", "STIN 1-8", "1,49- INS", "13,61- INS", "25,73- INS", "37,85- INS",
          "STIN INS/UNIT LIB"}},
    {18, {"ATT", "EQ PARAMETER", "CH 1,49-", "CH 13,61-", "CH 25,73-", "CH 37,85-", "STIN 1-8"}},
    {19, {"GATE PRM", "COMP PRM", "1,49-", "7,55-", "13,61-", "19,67-", "25,73-", "31,79-", "37,85-", "43,91-",
          "STIN 1-4", "STIN 5-8"}},
    {20, {"CH 1,49-", "CH 13,61-", "CH 25,73-", "CH 37,85-", "STIN 1-8"}},
}};

// Being constexpr, this runs at compile time, so FunctionCaptionTable is ready before any dynamic
// initialiser could read it.
constexpr FunctionCaptions PairCaptions() {
  FunctionCaptions table = kSingleCaptions;
  for (const PairCaptionRow& row : kPairCaptionRows) table[static_cast<std::size_t>(row.function)] = row.captions;
  return table;
}

}  // namespace

const std::array<FunctionCaptions, 2> FunctionCaptionTable = {kSingleCaptions, PairCaptions()};

const char* FunctionCaption(int pairMode, int function, int page) {
  // The function is tested before the page because the page limit is itself read from
  // FunctionPageCount with that number.
  if (function < 0 || function >= FUNCTION_COUNT || page < 0 || page >= FunctionPageCount[static_cast<std::size_t>(function)])
    return nullptr;
  // Any pair mode other than 0 takes the second table: function 20, page 1 is "CH 25-48" for mode
  // 0 and "CH 13,61-" for mode 1.
  return FunctionCaptionTable[pairMode == 0 ? 0 : 1][static_cast<std::size_t>(function)][static_cast<std::size_t>(page)];
}

int PageCountOf(int function) {
  return function >= 0 && function < FUNCTION_COUNT ? FunctionPageCount[static_cast<std::size_t>(function)] : 0;
}

const char* const FunctionNameTable[FUNCTION_NAME_COUNT] = {
    "EFFECT",      "GEQ",          "SCENE",        "MIDI/GPI/TC",  "UTILITY",      "SYS/W.CLOCK",   "METER",
    "MON/CUE",     "OUT PATCH",    "OUT INSERT",   "OUT EQ",       "OUT COMP",     "OUT DELAY",     "OUT DCA/MUTE",
    "MATRIX/ST",   "OUT CH VIEW",  "IN PATCH",     "IN HA/INSERT", "IN EQ",        "IN GATE/COMP",  "IN DELAY",
    "IN DCA/MUTE", "PAN/ROUTING",  "IN CH VIEW",   "FUNCTION MENU",
};
