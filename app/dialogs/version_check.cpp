// The version check itself: reading the reported words, comparing them with the expected
// texts and filling the cells. Nothing here touches a window.
#include <cstdio>
#include <cstring>

#include "app/dialogs/version_check.h"
#include "data/io/unit_model.h"
#include "data/maps/status_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/sync_support.h"

namespace {

constexpr const char* kProgramLineHead = "VX4E MANAGER   Version ";
// The head takes 23 characters and the version text 8; blanks fill the rest up to this length.
constexpr size_t kProgramLineLength = 50;

// Where a unit's version stands in its Engine Status slot record.
constexpr int kUnitWord = STATUS_SLOT_RECORD + 2;
// Both offsets are relative to a unit's own slot record; CompareUnit adds the record size times
// the slot number.
constexpr int kUnitReplyFlag = STATUS_SLOT_RECORD + 5;

// One board to compare. The item is the number of its status record, which differs from its row in
// the table, and the key selects the expected text.
struct BoardRow {
  const char* name;
  int item;
  VersionKey key;
};
// The row order is the order of the cells in m_aConsoleBoards, while the item finds the data:
// IN01-12 is row 6 but reads status record 11.
constexpr BoardRow ConsoleBoardTable[CONSOLE_BOARD_COUNT] = {
    {"CMU     ", 0, VersionKey::CmuText},    {"C_TCU   ", 1, VersionKey::TcuText},   {"C_HIF   ", 2, VersionKey::HifText},
    {"PNL     ", 3, VersionKey::PnlText},    {"CNL     ", 4, VersionKey::CnlText},   {"PS      ", 5, VersionKey::PsText},
    {"IN01-12 ", 11, VersionKey::InText},    {"IN13-24 ", 12, VersionKey::InText}, {"IN25-36 ", 13, VersionKey::InText},
    {"IN37-48 ", 14, VersionKey::InText},    {"INSEL   ", 9, VersionKey::InselText}, {"MAS1    ", 6, VersionKey::Mas1Text},
    {"MAS2    ", 7, VersionKey::Mas2Text},   {"OUTSEL  ", 8, VersionKey::OutselText}, {"METER   ", 10, VersionKey::MeterText},
};
// Items 0 to 4 (CMU, C_TCU, C_HIF, PNL and CNL) count as essential; PS and everything after it is
// optional.
constexpr int kLastEssentialConsoleBoard = 4;

constexpr uint8_t kNoBoardId = 0;   // the first four engine boards carry no identity byte
// Here too row and item differ: UIF stands in row 1 but reads record 3. The item also indexes the
// identity table below.
constexpr BoardRow EngineBoardTable[ENGINE_BOARD_COUNT] = {
    {"EMU     ", 0, VersionKey::EmuText}, {"UIF     ", 3, VersionKey::UifText}, {"E_TCU   ", 1, VersionKey::TcuText},
    {"E_HIF   ", 2, VersionKey::HifText}, {"PDB     ", 4, VersionKey::PdbText}, {"GDB     ", 5, VersionKey::GdbText},
    {"IDB1    ", 6, VersionKey::IdbText}, {"IDB2    ", 7, VersionKey::IdbText}, {"EDB     ", 8, VersionKey::EdbText},
};
// The identity byte of engine board items 0-8.
constexpr uint8_t EngineBoardIdTable[ENGINE_BOARD_COUNT] = {kNoBoardId, kNoBoardId, kNoBoardId, kNoBoardId,
                                                            0x14,       0x15,       0x16,       0x16, 0x17};
constexpr int kFirstIdentifiedBoard = 4;
constexpr int kSecondIdbItem = 7;   // a second IDB board may be missing
// An identity byte with this value means that no board is fitted, as opposed to a board of another
// type.
constexpr uint8_t kBoardMissing = 0xFF;

// Indexed by the unit kind, so the order must match the kUnit constants that follow.
constexpr const char* UnitKindNameTable[] = {"----", "????", "RQ3 ", "RW3 ", "RXZ3"};
constexpr int kUnitNone = 0, kUnitUnknown = 1, kUnitAnalogueIn = 2, kUnitAnalogueOut = 3, kUnitDigital = 4;
constexpr uint8_t kNoUnitType = 255;

struct VersionMarkRow {
  const char* mark;
  ui::COLORREF colour;
};
// Indexed by the comparison code, so the rows must stay in the order of the VERSION codes.
// VersionMark and VersionMarkColour check the range before they read it.
constexpr VersionMarkRow VersionMarkTable[VERSION_CODE_COUNT] = {
    {"OK", 0xFFFF80}, {"----", 0x848484}, {"NG", 0x0000FF},   {"OLD", 0x0000FF},
    {"NEW", 0x42FF52}, {"????", 0x00FFFF}, {"DIFF", 0x00FFFF}, {"NG", 0x0000FF},
};

struct MessageRow {
  int bit;
  const char* text;
};
// The order is a priority: a result with several bits set shows the text of the first row that
// matches.
constexpr MessageRow VersionMessageTable[] = {
    {VERSION_ESSENTIAL_SILENT, "Some components not responding! Please check connection."},
    {VERSION_ESSENTIAL_CONFLICT, "Firmware version conflict! Please update firmware."},
    {VERSION_OPTIONAL_SILENT, "Some components not responding! Ignore it and continue?"},
    {VERSION_OPTIONAL_CONFLICT, "Firmware version conflict! Ignore it and continue?"},
    {VERSION_SOFTWARE_CONFLICT, "Software version conflict! Connection denied."},
    {VERSION_FILE_UNREADABLE, "Cannot read Version.dat file!"},
};
constexpr const char* kResultOk = "Version Check ... OK";
constexpr const char* kResultOther = "Error!";

constexpr const char* kNoReply = "NO REPLY";
constexpr const char* kNoVersion = "--------";
constexpr const char* kDifferentBoard = "DIFF.   ";
constexpr const char* kIllegalUnit = "ILLEGAL!";

// Joins two bytes with the high byte first: 0x12 followed by 0x05 gives 0x1205.
int Word(const uint8_t* image, int address) { return image[address] << 8 | image[address + 1]; }

}  // namespace

// Unpacks a version word into eight characters: the top four bits are the suffix, the next four
// the major number less one, bit 7 the X mark and the low seven bits the minor number. 0x1205
// becomes " 3.05S1 " and 0xA085 becomes " 1.05SAX".
std::string VersionText(uint16_t word) {
  const int suffix = word >> 12;
  const int major = ((word >> 8) & 0x0F) + 1;
  const int minor = word & 0x7F;
  char text[16];
  std::snprintf(text, sizeof text, "%2d.", major);
  std::string out(text);
  // Seven bits reach 127, but the field has two digits, so 100 and above appear as dashes.
  if (minor >= 100) {
    out += "--";
  } else {
    std::snprintf(text, sizeof text, "%02d", minor);
    out += text;
  }
  // Suffix 0 is blank, 1 to 9 give S1 to S9, 10 to 14 give SA to SE, and 15 gives R.
  if (suffix == 0) out += "  ";
  else if (suffix <= 9) out += std::string("S") + static_cast<char>('0' + suffix);
  else if (suffix <= 14) out += std::string("S") + static_cast<char>('A' + suffix - 10);
  else out += "R ";
  // Suffix 15 suppresses the X mark even when bit 7 is set.
  out += (word & 0x80) && suffix != 15 ? 'X' : ' ';
  return out;
}

// Compares two texts in the layout of VersionText. The suffix letter and the X mark are tested
// first, because texts that differ there cannot be ranked by number; only a reply marked R counts
// as older than an expected text without R.
int CompareVersionTexts(const std::string& reply, const std::string& expected) {
  constexpr size_t kSuffix = 5, kXMark = 7;
  std::string r = reply, e = expected;
  // Both are padded or cut to the same length, so the memcmp below stays inside them even when the
  // expected text is short or empty.
  r.resize(VERSION_TEXT_LENGTH, ' ');
  e.resize(VERSION_TEXT_LENGTH, ' ');
  if (r[kSuffix] != e[kSuffix]) return r[kSuffix] == 'R' ? VERSION_OLDER : VERSION_DIFFERENT_BUILD;
  if (r[kXMark] != e[kXMark]) return VERSION_DIFFERENT_BUILD;
  // Character order matches number order here, since a blank sorts before a digit: " 3.05" comes
  // before "10.02".
  const int order = std::memcmp(r.data(), e.data(), VERSION_TEXT_LENGTH);
  return order == 0 ? VERSION_SAME : order < 0 ? VERSION_OLDER : VERSION_NEWER;
}

// Types are valid only in their own direction. Inputs accept 0-2 as analogue and 7-8 as digital,
// outputs 3-4 and 5-6; type 3 in an input slot is therefore unknown, just like an undefined
// number.
int UnitKind(int typeByte, bool outputSlot) {
  if (typeByte == kNoUnitType) return kUnitNone;
  if (!outputSlot && typeByte >= 0 && typeByte <= 2) return kUnitAnalogueIn;
  if (outputSlot && (typeByte == 3 || typeByte == 4)) return kUnitAnalogueOut;
  if ((!outputSlot && (typeByte == 7 || typeByte == 8)) || (outputSlot && (typeByte == 5 || typeByte == 6))) return kUnitDigital;
  return kUnitUnknown;
}

// Zero gives the OK text. Otherwise the table is searched in order, and bits that match no row
// give the general error text.
const char* VersionResultMessage(int result) {
  if (result == 0) return kResultOk;
  // A refused connection says why it was refused, not what it could have ignored.
  const int shown = (result & VERSION_REFUSING_BITS) ? result & VERSION_REFUSING_BITS : result;
  for (const MessageRow& row : VersionMessageTable)
    if (shown & row.bit) return row.text;
  return kResultOther;
}

// A code outside the table gives 0 here and an empty mark below, so callers need no range check.
ui::COLORREF VersionMarkColour(int code) { return code >= 0 && code < VERSION_CODE_COUNT ? VersionMarkTable[code].colour : 0; }

const char* VersionMark(int code) { return code >= 0 && code < VERSION_CODE_COUNT ? VersionMarkTable[code].mark : ""; }


CPVersion::CPVersion(ui::Window* owner) : m_pOwnerView(owner) {}

CPVersion::~CPVersion() { Destroy(); }

// Reads the expected versions and builds the program line from them. The line is built even when
// loading fails, so it has its full length in either case.
bool CPVersion::LoadOwnVersion(const CSystemData& sd) {
  // A fresh copy each time: what the file holds now, blanks for what it lacks.
  m_Record = CVersionData{};
  const bool loaded = m_Record.Load(sd.m_szAppDir) == 0;
  std::string version = m_Record.FieldText(VersionKey::ManagerText);
  m_strProgramLine = kProgramLineHead + version.substr(0, VERSION_TEXT_LENGTH);
  m_strProgramLine.resize(kProgramLineLength, ' ');
  return loaded;
}

// Loads the expected versions, compares in the given mode and keeps the message for the result.
// The result starts as VERSION_FILE_UNREADABLE, so a failed load or a mode that is neither strict
// nor lenient returns that. Strict mode reduces a result without refusing bits to 0; lenient mode
// returns all bits.
int CPVersion::RunVersionCheck(CSystemData& sd, int mode) {
  int result = VERSION_FILE_UNREADABLE;
  m_bLoaded = LoadOwnVersion(sd);
  // Both engine blocks are hidden first; CompareAll shows again only the one it checks.
  m_aEngines[0].shown = m_aEngines[1].shown = false;
  if (m_bLoaded && mode == VERSION_CHECK_STRICT) {
    // Set before CompareAll, because the compare methods read it to decide whether a fault becomes
    // VERSION_SOFTWARE_CONFLICT.
    m_bStrict = true;
    result = CompareAll(sd);
    // Optional boards and units alone never stop a connection.
    if (!(result & VERSION_REFUSING_BITS)) result = 0;
  } else if (m_bLoaded && mode == VERSION_CHECK_LENIENT) {
    m_bStrict = false;
    result = CompareAll(sd);
  }
  if (result & VERSION_FILE_UNREADABLE) m_bLoaded = false;
  m_strMessage = VersionResultMessage(result);
  return result;
}

// Checks one side per run: the selected engine with its units when the engine flag is set,
// otherwise the console application and boards.
int CPVersion::CompareAll(const CSystemData& sd) {
  if (!m_bLoaded) return 0;
  const uint8_t flags = sd.m_byLinkFlags;
  m_bEngineLink = (flags & LINK_FLAG_ENGINE) != 0;
  // The bitwise or evaluates both calls, so the board cells are filled even when the application
  // already differs.
  if (!m_bEngineLink) return CompareConsoleApp(sd) | CompareConsoleBoards(sd);
  const int engine = (flags & LINK_FLAG_ENGINE_B) ? 1 : 0;
  m_nCheckedEngine = engine;
  m_aEngines[static_cast<size_t>(engine)].shown = true;
  int r = CompareEngineBoards(sd, engine);
  // A refused engine still fills its unit rows, but they add nothing.
  const bool refused = m_bStrict && (r & (VERSION_SOFTWARE_CONFLICT | VERSION_FILE_UNREADABLE));
  int units = 0;
  for (int u = 0; u < INPUT_UNIT_COUNT; ++u) units |= CompareUnit(sd, engine, u, false);
  for (int u = 0; u < OUTPUT_UNIT_COUNT; ++u) units |= CompareUnit(sd, engine, u, true);
  return refused ? r : r | units;
}

// A word of VERSION_WORD_NONE counts as no reply. In strict mode silence and every kind of
// difference, a newer version included, become a software conflict.
int CPVersion::CompareConsoleApp(const CSystemData& sd) {
  const uint16_t word = static_cast<uint16_t>(Word(sd.m_abyConsoleStatus[0], CST_APPLICATION_VERSION));
  const std::string reply = word == VERSION_WORD_NONE ? kNoReply : VersionText(word);
  const int code = word == VERSION_WORD_NONE ? VERSION_NO_REPLY : CompareVersionTexts(reply, Expected(VersionKey::ConsoleAppText));
  SetCell(m_AppCell, reply, code, true);
  int r = code == VERSION_SAME ? 0 : code == VERSION_NO_REPLY ? VERSION_ESSENTIAL_SILENT : VERSION_ESSENTIAL_CONFLICT;
  if (m_bStrict && r != 0) r = VERSION_SOFTWARE_CONFLICT;
  return r;
}

// Fills one cell for each board and collects the result bits, then sets a summary cell that shows
// the expected console version.
int CPVersion::CompareConsoleBoards(const CSystemData& sd) {
  const uint8_t* status = sd.m_abyConsoleStatus[0];
  int r = 0;
  for (int row = 0; row < CONSOLE_BOARD_COUNT; ++row) {
    const BoardRow& board = ConsoleBoardTable[row];
    const int at = STATUS_BOARD_RECORD_SIZE * board.item;
    const uint16_t word = static_cast<uint16_t>(Word(status, at));
    std::string reply = kNoReply;
    int code = VERSION_NO_REPLY;
    // A version is read only if the reply flag is set and the word is not the empty mark;
    // otherwise the row keeps the no-reply values set above.
    if (status[at + STATUS_BOARD_REPLY_FLAG] != 0 && word != VERSION_WORD_NONE) {
      reply = VersionText(word);
      code = CompareVersionTexts(reply, Expected(board.key));
    }
    SetCell(m_aConsoleBoards[static_cast<size_t>(row)], reply, code, false);
    if (code == VERSION_SAME) continue;
    const bool essential = board.item <= kLastEssentialConsoleBoard;
    if (essential) r |= code == VERSION_NO_REPLY ? VERSION_ESSENTIAL_SILENT : VERSION_ESSENTIAL_CONFLICT;
    else r |= code == VERSION_NO_REPLY ? VERSION_OPTIONAL_SILENT : VERSION_OPTIONAL_CONFLICT;
  }
  // Replaces the whole result, so bits of optional boards are dropped once an essential board has
  // failed.
  if (m_bStrict && (r & (VERSION_ESSENTIAL_SILENT | VERSION_ESSENTIAL_CONFLICT))) r = VERSION_SOFTWARE_CONFLICT;
  // Any remaining bit marks the summary as a mismatch, even one from an optional board.
  SetCell(m_ConsoleSummary, Expected(VersionKey::ConsoleText), r ? VERSION_MISMATCH : VERSION_SAME, true);
  return r;
}

// Works like the console check, but treats all engine boards as essential and first tests the
// identity byte of items 4 to 8.
int CPVersion::CompareEngineBoards(const CSystemData& sd, int engine) {
  const uint8_t* status = sd.m_abyEngineStatus[engine];
  EngineBlock& block = m_aEngines[static_cast<size_t>(engine)];
  int r = 0;
  for (int row = 0; row < ENGINE_BOARD_COUNT; ++row) {
    const BoardRow& board = EngineBoardTable[row];
    const int at = STATUS_BOARD_RECORD_SIZE * board.item;
    const uint16_t word = static_cast<uint16_t>(Word(status, at));
    std::string reply;
    int code = VERSION_NO_REPLY;
    const uint8_t id = board.item >= kFirstIdentifiedBoard ? status[EST_BOARD_IDS + board.item] : 0;
    // The identity comes before the version, because the version of a board of another type says
    // nothing about the expected one.
    if (board.item >= kFirstIdentifiedBoard && id != EngineBoardIdTable[board.item]) {
      reply = id == kBoardMissing ? kNoVersion : kDifferentBoard;
      // A missing second IDB passes as matching. Any other missing board, or one of a different
      // type, is marked absent, which the result below counts as silent.
      code = id == kBoardMissing && board.item == kSecondIdbItem ? VERSION_SAME : VERSION_ABSENT;
    } else if (status[at + STATUS_BOARD_REPLY_FLAG] == 0 || word == VERSION_WORD_NONE) {
      reply = kNoReply;
    } else {
      reply = VersionText(word);
      code = CompareVersionTexts(reply, Expected(board.key));
    }
    SetCell(block.boards[static_cast<size_t>(row)], reply, code, false);
    if (code == VERSION_SAME) continue;
    r |= code == VERSION_NO_REPLY || code == VERSION_ABSENT ? VERSION_ESSENTIAL_SILENT : VERSION_ESSENTIAL_CONFLICT;
  }
  if (m_bStrict && r != 0) r = VERSION_SOFTWARE_CONFLICT;
  SetCell(block.summary, Expected(VersionKey::EngineText), r ? VERSION_MISMATCH : VERSION_SAME, true);
  return r;
}

// Compares one input or output unit, writes its name and version cell and returns its result bits.
// The kind is settled first, since it decides whether there is a version to read and which
// expected text applies.
int CPVersion::CompareUnit(const CSystemData& sd, int engine, int unit, bool output) {
  const uint8_t* status = sd.m_abyEngineStatus[engine];
  EngineBlock& block = m_aEngines[static_cast<size_t>(engine)];
  VersionCell& cell = output ? block.outputs[static_cast<size_t>(unit)] : block.inputs[static_cast<size_t>(unit)];
  const int kind = UnitKind(status[STATUS_SLOT_STATE + UnitSlot(unit, output)], output);
  char name[16];
  // The number is shown from 1 and padded to two places: unit 0 of kind RQ3 becomes "1  RQ3 ".
  std::snprintf(name, sizeof name, "%-2d %s", unit + 1, UnitKindNameTable[kind]);
  (output ? block.outputNames[static_cast<size_t>(unit)] : block.inputNames[static_cast<size_t>(unit)]) = name;
  const bool checkable = kind == kUnitDigital || kind == (output ? kUnitAnalogueOut : kUnitAnalogueIn);
  // An empty slot is normal and adds nothing to the result.
  if (kind == kUnitNone) {
    SetCell(cell, kNoVersion, VERSION_ABSENT, true);
    return 0;
  }
  if (!checkable) {
    SetCell(cell, kIllegalUnit, VERSION_ILLEGAL_UNIT, true);
    return VERSION_OPTIONAL_SILENT;
  }
  const int base = STATUS_SLOT_RECORD_SIZE * UnitSlot(unit, output);
  const uint16_t word = static_cast<uint16_t>(Word(status, base + kUnitWord));
  std::string reply;
  int code;
  // Tested before the reply flag, so a unit without a version word passes with dashes instead of
  // counting as silent.
  if (word == VERSION_WORD_NONE) {
    reply = kNoVersion;
    code = VERSION_SAME;
  } else if (status[base + kUnitReplyFlag] == 0) {
    reply = kNoReply;
    code = VERSION_NO_REPLY;
  } else {
    reply = VersionText(word);
    code = CompareVersionTexts(reply, Expected(kind == kUnitDigital ? VersionKey::DigitalUnitText : VersionKey::AnalogueUnitText));
  }
  SetCell(cell, reply, code, true);
  return code == VERSION_SAME ? 0 : code == VERSION_NO_REPLY ? VERSION_OPTIONAL_SILENT : VERSION_ESSENTIAL_CONFLICT;
}

// Writes a cell's text, code and appearance. A code outside the table leaves the cell as it was
// and clears m_bLoaded.
void CPVersion::SetCell(VersionCell& cell, const std::string& text, int code, bool emphasised) {
  if (code < 0 || code >= VERSION_CODE_COUNT) {
    m_bLoaded = false;
    return;
  }
  cell.text = text;
  cell.text.resize(VERSION_TEXT_LENGTH, ' ');
  cell.code = code;
  cell.textColour = emphasised ? 0xFFFFFF : VERSION_BOARD_TEXT;
  // Board cells are not emphasised and so never blink; the application, summary and unit cells
  // blink unless the code is a match or absent.
  cell.blinking = emphasised && code != VERSION_SAME && code != VERSION_ABSENT;
  cell.back = emphasised ? VERSION_EMPHASISED_BACK : VERSION_BOARD_BACK;
  // Matching versions and texts with a leading blank, such as " 3.05", keep their column; others
  // such as "NO REPLY" are centred.
  cell.centred = !(code == VERSION_SAME || (!text.empty() && text[0] == ' '));
}
