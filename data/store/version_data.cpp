/*
 * Turns the text of VERSION.DAT into a fixed record of back-to-back fields and reads single fields
 * back out. Load cuts the text into lines, ParseLine classifies each one, and Store writes the
 * value of a known key at the place that VersionKeyTable gives it. The table is the only
 * description of the layout, so its row order, its widths and the VersionKey enum have to change
 * together. Text fields are padded with blanks and carry no length; word fields hold a packed
 * 16-bit version number.
 */
#include "data/store/version_data.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/sys/paths.h"

namespace {

constexpr const char* kVersionFile = "VERSION.DAT";
constexpr size_t kReadBuffer = 512;      // a longer line is read and parsed in pieces
constexpr size_t kLineMax = 300;         // leading blanks, and characters after them
constexpr size_t kNameMax = 31;          // section and key names
constexpr size_t kValueMax = 255;
constexpr uint8_t kBlank = ' ';

struct VersionKeyRow {
  const char* key;
  uint16_t width;
  bool word;
};

// In record order; the record is these fields back to back.
constexpr VersionKeyRow VersionKeyTable[] = {
    {"SYSTEM_VER_T", 50, false},      {"HR6NAPP_VER_T", 8, false},    {"HR6NAPP_VER_WD", 2, true},
    {"HR6N_VER_T", 8, false},         {"HR6N_VER_WD", 2, true},       {"KM5TB_VER_T", 8, false},
    {"KM5TB_VER_WD", 2, true},        {"RQ3RW3_VER_T", 8, false},     {"RXZ3_VER_T", 8, false},
    {"CCPU_CMU_VER_T", 8, false},     {"CCPU_CNL_VER_T", 8, false},   {"CCPU_HIF_VER_T", 8, false},
    {"CCPU_IN_VER_T", 8, false},      {"CCPU_INSEL_VER_T", 8, false}, {"CCPU_MAS1_VER_T", 8, false},
    {"CCPU_MAS2_VER_T", 8, false},    {"CCPU_METER_VER_T", 8, false}, {"CCPU_OUTSEL_VER_T", 8, false},
    {"CCPU_PNL_VER_T", 8, false},     {"CCPU_PS_VER_T", 8, false},    {"CCPU_TCU_VER_T", 8, false},
    {"ECPU_EDB_VER_T", 8, false},     {"ECPU_EMU_VER_T", 8, false},   {"ECPU_GDB_VER_T", 8, false},
    {"ECPU_IDB_VER_T", 8, false},     {"ECPU_PDB_VER_T", 8, false},   {"ECPU_UIF_VER_T", 8, false},
    {"MANAGER_VER_T", 8, false},      {"MANAGER_VER_WD", 2, true},    {"ZEPDLL_VER_T", 20, false},
    {"QUILLONDLL_VER_T", 20, false},
};
constexpr int kFieldCount = static_cast<int>(std::size(VersionKeyTable));
static_assert(kFieldCount == VERSION_KEY_COUNT);

// Adds up the widths of the rows before `field`: ConsoleAppWord is row 2, so it starts at 50 + 8 =
// 58. Passing kFieldCount gives the size of the whole record, which the first assertion below
// uses.
constexpr size_t FieldOffset(int field) {
  size_t offset = 0;
  for (int i = 0; i < field; ++i) offset += VersionKeyTable[i].width;
  return offset;
}
static_assert(FieldOffset(kFieldCount) == VERSION_RECORD_SIZE);
static_assert(FieldOffset(static_cast<int>(VersionKey::SerialLibrary)) == 250);
static_assert(FieldOffset(static_cast<int>(VersionKey::UsbMidiLibrary)) == 270);

bool IsLibraryField(int field) {
  return field == static_cast<int>(VersionKey::SerialLibrary) || field == static_cast<int>(VersionKey::UsbMidiLibrary);
}

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// Suffix character of a version word: "R" 15, "1"-"9" 1-9, "A"-"E" 10-14, else 0.
unsigned SuffixValue(char c) {
  if (c == 'R') return 15;
  if (c >= '1' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'A' && c <= 'E') return static_cast<unsigned>(c - 'A' + 10);
  return 0;
}

}  // namespace

// Packs suffix, major minus one, U flag and minor into bits 12-15, 8-11, 7 and 0-6. "V02.15R"
// gives 0xF000 + 0x0100 + 0x0F = 0xF10F, and a leading U instead of V makes it 0xF18F. Position 4
// is never read. An empty value gives 0x0F00, not 0, because major 0 minus one wraps to 15.
uint16_t ParseVersionWord(const std::string& value) {
  // Positions are 1-based; a short value reads its missing places as blanks.
  auto at = [&](size_t position) { return position <= value.size() ? value[position - 1] : ' '; };
  // The low four bits turn '7' (0x37) into 7 and a blank (0x20) into 0, so missing places count as
  // zeros.
  auto digit = [](char c) { return static_cast<unsigned>(c) & 0x0F; };
  constexpr unsigned kXFlag = 0x80;
  const unsigned major = digit(at(2)) * 10 + digit(at(3));
  const unsigned minor = digit(at(5)) * 10 + digit(at(6));
  unsigned word = at(1) == 'U' ? kXFlag : 0;
  word |= ((major - 1) & 0x0F) << 8;
  word |= minor & 0x7F;
  word |= SuffixValue(at(7)) << 12;
  return static_cast<uint16_t>(word);
}

CVersionData::CVersionData() {
  for (int field = 0; field < kFieldCount; ++field) {
    if (!VersionKeyTable[field].word) std::memset(m_Record.data() + FieldOffset(field), kBlank, VersionKeyTable[field].width);
  }
}

// Starts from kind Other, so a return that sets no kind reports Other; the return value tells a
// rejected line from one that merely has no "=".
int CVersionData::ParseLine(const std::string& text, VersionLine& result) {
  result = VersionLine{};
  size_t start = 0;
  while (start < text.size() && IsBlankOrTab(text[start])) ++start;
  if (start > kLineMax) return 1;
  size_t end = start;
  while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
  if (end - start > kLineMax) return 1;
  const std::string line = text.substr(start, end - start);

  if (line.empty()) {
    result.kind = VersionLineKind::Blank;
    return 0;
  }
  if (line[0] == '[') {
    const size_t close = line.find(']');
    if (close == std::string::npos) return 0;   // kind 3
    result.kind = VersionLineKind::Section;
    // The bracket's index less one is the length of the name between the brackets; "[]" gives an
    // empty section.
    result.section = line.substr(1, std::min(close - 1, kNameMax));
    return 0;
  }
  const size_t equals = line.find('=');
  if (equals == std::string::npos) return 0;
  // The key ends at its first blank, tab or "=", so blanks before the "=" do not become part of
  // it.
  size_t keyEnd = 0;
  while (keyEnd < line.size() && !IsBlankOrTab(line[keyEnd]) && line[keyEnd] != '=') ++keyEnd;
  size_t valueStart = equals + 1;
  while (valueStart < line.size() && IsBlankOrTab(line[valueStart])) ++valueStart;
  // Only a tab ends the value early. Spaces stay in it, including those at the end of the line.
  const size_t tab = line.find('\t', valueStart);
  const size_t valueEnd = tab == std::string::npos ? line.size() : tab;
  result.kind = VersionLineKind::KeyValue;
  result.key = line.substr(0, std::min(keyEnd, kNameMax));
  result.value = line.substr(valueStart, std::min(valueEnd - valueStart, kValueMax));
  return 0;
}

int CVersionData::Load(const std::string& programFolder) {
  std::ifstream in(plat::ResolvePath(kVersionFile, false, programFolder), std::ios::binary);
  if (!in) return -1;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // As a line reader with a 512-byte buffer: up to and with the line end, at most 511 bytes. A
  // CR or an LF ends a line; the LF of a CR LF then ends an empty one.
  for (size_t at = 0; at < text.size();) {
    // A 600-character line without leading blanks is taken as 511 characters, which ParseLine
    // rejects as over 300, and then as the remaining 89, parsed as a line of their own.
    size_t length = std::min(text.size() - at, kReadBuffer - 1);
    const size_t end = text.find_first_of("\r\n", at);
    // Counting the line end makes the length at least 1, so the loop moves on even at an empty
    // line.
    if (end != std::string::npos && end - at < length) length = end - at + 1;
    VersionLine line;
    // Sections are not tracked: a key counts wherever it stands, and when it occurs twice the
    // later value wins.
    if (ParseLine(text.substr(at, length), line) == 0 && line.kind == VersionLineKind::KeyValue) {
      std::string key = line.key;
      for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      }
      for (int field = 0; field < kFieldCount; ++field) {
        if (key == VersionKeyTable[field].key) Store(field, line.value);
      }
    }
    at += length;
  }
  return 0;
}

void CVersionData::Store(int field, const std::string& value) {
  uint8_t* out = m_Record.data() + FieldOffset(field);
  const size_t width = VersionKeyTable[field].width;
  if (VersionKeyTable[field].word) {
    const uint16_t word = ParseVersionWord(value);
    // Stored in the machine's own byte order, which FieldWord reads back the same way.
    std::memcpy(out, &word, sizeof word);
    return;
  }
  std::string text = value;
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  // Blanks go in first, so a short value is padded and leaves nothing of an earlier, longer one; a
  // long value is cut at the width.
  std::memset(out, kBlank, width);
  std::memcpy(out, text.data(), std::min(text.size(), width));
  // Has to follow the copy, which may have filled this byte. The first ten characters then form a
  // terminated string inside the 20-byte field.
  if (IsLibraryField(field)) out[VERSION_LIBRARY_TEXT] = '\0';
}

std::string CVersionData::FieldText(VersionKey key) const {
  const int field = static_cast<int>(key);
  const size_t width = IsLibraryField(field) ? VERSION_LIBRARY_TEXT : VersionKeyTable[field].width;
  return std::string(reinterpret_cast<const char*>(m_Record.data() + FieldOffset(field)), width);
}

std::string CVersionData::ManagerVersion() const {
  const std::string text = FieldText(VersionKey::ManagerText);
  const size_t first = text.find_first_not_of(" \t");
  // An all-blank field has to leave here, since the length below is computed from a real first
  // position.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

const char* CVersionData::KeyName(VersionKey key) { return VersionKeyTable[static_cast<int>(key)].key; }

uint16_t CVersionData::FieldWord(VersionKey key) const {
  uint16_t word = 0;
  // Copies the bytes because the record is a byte array without the alignment of a word. The key
  // has to name a word field; for a text field the result would be its first two characters.
  std::memcpy(&word, m_Record.data() + FieldOffset(static_cast<int>(key)), sizeof word);
  return word;
}
