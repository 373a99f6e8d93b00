/*
 * Lookup tables and small pure functions turn the numeric codes of user keys, bookmarks, transport
 * commands and monitor selections into addresses, display texts and bit masks. The address and
 * bookmark tables are constant data, read by position, so the order of their rows is part of their
 * meaning. The monitor functions share one numbering of sources and destinations, whose range
 * limits are the constants near the top; the name lookup and the mask must agree on them. No
 * function keeps state, so calls can come in any order, and an unknown code gives an empty text or
 * sets no bit.
 */
#include "app/lower_panel/user_key_tables.h"

#include <algorithm>

namespace {

// Expands to eight consecutive addresses plus the two separate ones: Row(272, 408, 409) gives 272
// to 279, then 408 and 409.
constexpr UserKeyAddresses Row(int first, int pressed, int led) {
  return {{first, first + 1, first + 2, first + 3, first + 4, first + 5, first + 6, first + 7}, pressed, led};
}

// Marks an empty selection slot. It lies above the highest selection number, 78, and still fits
// the uint8_t slots.
constexpr int kSelectionNone = 255;
// Each range ends where the next begins: 48 mixes take 4 to 51 and 24 matrices take 52 to 75.
// Moving a limit means resizing the name tables and the mask layout with it.
constexpr int kFirstMix = 4;
constexpr int kFirstMatrix = 52;
constexpr int kDirectIn = 76;
constexpr int kStereo = 77;
constexpr int kMonitorB = 78;

const char* const kTwoTrackNames[] = {"2TR IN3", "2TR IN4", "2TR IN5", "2TR IN6"};
const char* const kMixNames[] = {
    "MIX 1",  "MIX 2",  "MIX 3",  "MIX 4",  "MIX 5",  "MIX 6",  "MIX 7",  "MIX 8",  "MIX 9",  "MIX10", "MIX11", "MIX12",
    "MIX13",  "MIX14",  "MIX15",  "MIX16",  "MIX17",  "MIX18",  "MIX19",  "MIX20",  "MIX21",  "MIX22", "MIX23", "MIX24",
    "MIX25",  "MIX26",  "MIX27",  "MIX28",  "MIX29",  "MIX30",  "MIX31",  "MIX32",  "MIX33",  "MIX34", "MIX35", "MIX36",
    "MIX37",  "MIX38",  "MIX39",  "MIX40",  "MIX41",  "MIX42",  "MIX43",  "MIX44",  "MIX45",  "MIX46", "MIX47", "MIX48"};
const char* const kMatrixNames[] = {"MTRX 1", "MTRX 2", "MTRX 3", "MTRX 4", "MTRX 5", "MTRX 6", "MTRX 7", "MTRX 8",
                                    "MTRX 9", "MTRX10", "MTRX11", "MTRX12", "MTRX13", "MTRX14", "MTRX15", "MTRX16",
                                    "MTRX17", "MTRX18", "MTRX19", "MTRX20", "MTRX21", "MTRX22", "MTRX23", "MTRX24"};

// The row is the function number and the column the page, twelve per row, with "" filling the
// unused columns. A row inserted in the middle would shift the fixed indexes 17 to 20 that
// PairMode1Names replaces.
constexpr BookmarkNames kBookmarksPairMode0 = {{
    {{"Effect 1", "Effect 2", "Effect 3", "Effect 4", "Effect 5", "Effect 6", "Effect 7", "Effect 8", "EFF ASGN",
    "DSP Conf", "", ""}},
    {{"GEQ PRM", "GEQ 1-12", "GEQ13-24", "", "", "", "", "", "", "", "", ""}},
    {{"Memory", "SEL RCL", "RCL Safe", "FadeTime", "D.Recall", "TRK RCL", "G.Paste", "", "", "", "", ""}},
    {{"MIDI PGM", "MIDI CTL", "GPI", "TC Event", "Fader ST", "", "", "", "", "", "", ""}},
    {{"PREFER", "User DEF", "LoadSave", "PNL ASGN", "PairMode", "Security", "", "", "", "", "", ""}},
    {{"System", "2CONSOLE", "CASCADE", "IN Unit", "OUT Unit", "W.Clock", "Dither", "UnitName", "", "", "", ""}},
    {{"CH MTR1", "CH MTR49", "MIX MTR", "MTRX MTR", "CH GRMT", "OUT GRMT", "", "", "", "", "", ""}},
    {{"TalkBack", "OSC", "2TR IN", "ST D.OUT", "MON A", "MON B", "CUE/SOLO", "", "", "", "", ""}},
    {{"OUTPatch", "OUT INS", "OUT INSp", "OUT INSv", "OUT Name", "", "", "", "", "", "", ""}},
    {{"INS MX1", "INS MX25", "INS MTRX", "Unit LIB", "", "", "", "", "", "", "", ""}},
    {{"OUT EQ", "EQ MIX1", "EQ MIX25", "EQ MTRX", "EQ ST", "", "", "", "", "", "", ""}},
    {{"OUT COMP", "CMP MX1", "CMP MX13", "CMP MX25", "CMP MX37", "CMP MT1", "CMP MT13", "COMP ST", "", "", "", ""}},
    {{"DLY MX1", "DLY MX25", "DLY MTRX", "Delay ST", "", "", "", "", "", "", "", ""}},
    {{"OUT DCA", "OUT Mute", "", "", "", "", "", "", "", "", "", ""}},
    {{"MTRX/ST", "MIX MTRX", "SUB IN", "OUT LCR", "", "", "", "", "", "", "", ""}},
    {{"OUT View", "OUTFader", "OUT Copy", "", "", "", "", "", "", "", "", ""}},
    {{"IN Patch", "D.Patch", "IN INS", "IN INSp", "IN INSv", "IN Name", "", "", "", "", "", ""}},
    {{"HA 1-24", "HA 25-48", "HA 49-72", "HA 73-96", "HA STIN", "INS 1-24", "INS25-48", "INS49-72", "INS73-96",
      "INS STIN", "", ""}},
    {{"ATT", "IN EQ", "EQ CH1", "EQ CH25", "EQ CH49", "EQ CH73", "EQ STIN", "", "", "", "", ""}},
    {{"IN GATE", "IN COMP", "GTCMP 1", "GTCMP 13", "GTCMP 25", "GTCMP 37", "GTCMP 49", "GTCMP 61", "GTCMP 73",
      "GTCMP 85", "GTCMP S1", "GTCMP S5"}},
    {{"DLY 1-24", "DLY25-48", "DLY49-72", "DLY73-96", "DLY STIN", "", "", "", "", "", "", ""}},
    {{"IN DCA", "IN Mute", "", "", "", "", "", "", "", "", "", ""}},
    {{"CH->MIX", "IN LCR", "SURR PRM", "M/S", "", "", "", "", "", "", "", ""}},
    {{"IN View", "IN Fader", "IN Copy", "", "", "", "", "", "", "", "", ""}},
    {{"MENU", "", "", "", "", "", "", "", "", "", "", ""}}
}};

// The other pair mode names the channel pairs of functions 17-20 (HA, EQ, dynamics, delay).
constexpr BookmarkNames PairMode1Names() {
  // Starts from a full copy, so the rows not replaced below stay the same in both modes. The
  // replaced rows keep each page in its column: "HA 25-48" and "HA 13/61" are both function 17,
  // page 1.
  BookmarkNames names = kBookmarksPairMode0;
  names[17] = {{"HA 1/49", "HA 13/61", "HA 25/73", "HA 37/85", "HA STIN", "INS 1/49", "INS13/61", "INS25/73",
                "INS37/85", "INS STIN", "", ""}};
  names[18] = {{"ATT", "IN EQ", "EQ CH1", "EQ CH13", "EQ CH25", "EQ CH37", "EQ STIN", "", "", "", "", ""}};
  names[19] = {{"IN GATE", "IN COMP", "GTCMP 1", "GTCMP 7", "GTCMP 13", "GTCMP 19", "GTCMP 25", "GTCMP 31",
                "GTCMP 37", "GTCMP 43", "GTCMP S1", "GTCMP S5"}};
  names[20] = {{"DLY 1/49", "DLY13/61", "DLY25/73", "DLY37/85", "DLY STIN", "", "", "", "", "", "", ""}};
  return names;
}

}  // namespace

const std::array<UserKeyAddresses, 4> UserKeyAddressTable = {{
    Row(272, 408, 409),   // USER DEFINE (page 0 reads the same table)
    Row(272, 408, 409),
    Row(336, 410, 411),   // CONSOLE GPI IN
    Row(304, 302, 303),   // ENGINE GPI IN, in the selected engine's setup
}};

// Indexed by pair mode, 0 or 1.
const std::array<BookmarkNames, 2> BookmarkPageNames = {kBookmarksPairMode0, PairMode1Names()};

// `code` picks the column that `command` is compared with: 1 the mmc numbers, 3 the gpi numbers,
// anything else the remote numbers. Command 4 under code 1 gives "FF >>"; command 16 under code 4
// gives "NEXT >>" for remote type 1 and "FF >>" for other types. A command found in no row gives
// "".
const char* TransportCommandText(int code, int command, int remoteType) {
  struct Row {
    int mmc, gpi, remote;
    const char* text;
    const char* remoteType1Text;
  };
  // The remote machine of type 1 names stop, forward and rewind otherwise.
  static constexpr Row kRows[] = {
      {1, 0, 0, "STOP", "STANDBY"},
      {3, 1, 1, "PLAY >", "PLAY >"},
      {4, 16, 16, "FF >>", "NEXT >>"},
      {5, 32, 32, "<< REW", "<< PREV"},
  };
  for (const Row& row : kRows) {
    const int wanted = code == 1 ? row.mmc : code == 3 ? row.gpi : row.remote;
    if (command != wanted) continue;
    return code == 4 && remoteType == 1 ? row.remoteType1Text : row.text;
  }
  return "";
}

// Sources and destinations share the numbers, but only mixes and matrices have a name on both
// sides; the others return "" on the wrong side. 57 is matrix index 5, "MTRX 6". Negative values
// and 255 pass every test and end at the last return.
const char* MonitorSelectionName(int value, bool destination) {
  if (value >= 0 && value < kFirstMix) return destination ? "" : kTwoTrackNames[value];
  if (value >= kFirstMix && value < kFirstMatrix) return kMixNames[value - kFirstMix];
  if (value >= kFirstMatrix && value < kDirectIn) return kMatrixNames[value - kFirstMatrix];
  if (value == kDirectIn) return destination ? "" : "DIRECT IN";
  if (value == kStereo) return destination ? "Stereo" : "";
  if (value == kMonitorB) return destination ? "MON B" : "";
  return "";
}

// Reads exactly four slots and returns -1 when all of them are empty. {255, 60, 12, 255} gives 12.
int SmallestSelection(const uint8_t* selections) {
  int smallest = -1;
  for (int n = 0; n < 4; ++n)
    if (selections[n] != kSelectionNone && (smallest < 0 || selections[n] < smallest)) smallest = selections[n];
  return smallest;
}

// Bytes 0 to 5 hold the mixes and 6 to 8 the matrices, lowest number in bit 0: selection 20 is mix
// index 16, so byte 2 bit 0. Byte 9 depends on the side: for sources bits 0 to 3 are the 2TR
// inputs and bit 4 is direct in; for destinations bit 0 is stereo and bit 2 monitor B.
std::array<uint8_t, 10> SelectionMask(const uint8_t* selections, bool destination) {
  std::array<uint8_t, 10> mask{};
  auto set = [&mask](int byte, int bit) { mask[static_cast<size_t>(byte)] |= static_cast<uint8_t>(1u << bit); };
  for (int n = 0; n < 4; ++n) {
    const int s = selections[n];
    // The search covers only the slots before n, so the first occurrence of a number is handled
    // and later repeats are skipped.
    if (s == kSelectionNone || std::find(selections, selections + n, selections[n]) != selections + n) continue;
    if (s >= kFirstMix && s < kFirstMatrix) {
      set((s - kFirstMix) / 8, (s - kFirstMix) % 8);
    } else if (s >= kFirstMatrix && s < kDirectIn) {
      set(6 + (s - kFirstMatrix) / 8, (s - kFirstMatrix) % 8);
    } else if (!destination && s < kFirstMix) {
      set(9, s);
    } else if (!destination && s == kDirectIn) {
      set(9, 4);
    } else if (destination && s == kStereo) {
      set(9, 0);
    } else if (destination && s == kMonitorB) {
      set(9, 2);
    }
  }
  return mask;
}
