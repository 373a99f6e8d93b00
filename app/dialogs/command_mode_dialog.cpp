/*
 * Shows a chosen area of the store's images as a hex dump and sends typed bytes or a single bit to
 * that area. The row picked by a radio button indexes CommandModeAreaTable; m_nRow carries it to
 * OnWrite and to the scroll position kept for each row. Notifications arrive in OnCommand, where
 * text changes go through the edit filters and clicks choose the row, the write mode or a write.
 * Address and data are parsed only when Write is clicked.
 */
#include "app/dialogs/command_mode_dialog.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstdio>

#include "data/store/system_data.h"

// The four scene rows are sections of area 0 that follow one another without a gap: 0 + 2688 =
// 2688, + 7360 = 10048, + 4784 = 14832, and the last ends at 20480. A changed length therefore
// moves the start of the rows after it.
const std::array<CommandModeArea, COMMAND_AREA_ROWS> CommandModeAreaTable = {{
    {1043, "Scene Slow", 0, 0, 2688},         {1059, "Scene Quick", 0, 2688, 7360},
    {1060, "Scene Normal1", 0, 10048, 4784},  {1061, "Scene Normal2", 0, 14832, 5648},
    {1044, "Current Unit", 2, 0, -1},         {1045, "Current Patch", 1, 0, -1},
    {1046, "Current Name", 3, 0, -1},         {1047, "Common Setup", 41, 0, -1},
    {1048, "Console Setup A", 11, 0, -1},     {1063, "Console Setup B", 27, 0, -1},
    {1049, "Engine Setup A", 10, 0, -1},      {1050, "Engine Setup B", 26, 0, -1},
    {1107, "Tracking", 15, 0, -1},            {1051, "Console Status 1", 13, 0, -1},
    {1052, "Console Status 2", 29, 0, -1},    {1053, "Engine Status A", 12, 0, -1},
    {1054, "Engine Status B", 28, 0, -1},     {1055, "Meter", 4, 0, -1},
    {1057, "TC Event", 39, 0, -1},            {1058, "MIDI", 40, 0, -1},
    {1056, "Fader", 5, 0, -1},
}};

namespace {

constexpr int kBytesPerLine = 16;
constexpr size_t kAddressDigits = 4;
// The columns match FormatDump's lines: ten characters for the address, three for each value, then
// one for each character.
constexpr const char* kHeader = " ADDRESS: +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F 0123456789ABCDEF";
constexpr int kFontHeight = 10;
// The bit value's field holds one character; it takes a second for the moment a key is typed
// beside the one shown, and its filter keeps the typed one.
constexpr int kBitDataTyped = 2;
// The dialog may be made no smaller than this (pixels); the dump fills it from its place
// beside the controls to these margins.
constexpr ui::Size kMinimumSize{800, 128};
constexpr int kDumpLeft = 147, kDumpTop = 126, kDumpRightMargin = 7, kDumpBottomMargin = 8;

ui::FormTemplate CommandModeTemplate() {
  using K = ui::FormItemKind;
  ui::FormTemplate t{"Command Mode", {453, 307}, "Arial", 9, {}};
  t.items = {{K::Button, "Close", {7, 7, 67, 21}, COMMAND_CLOSE_ID},
             {K::GroupBox, "Value Change", {7, 24, 95, 132}},
             {K::Static, "Address (HEX)", {12, 32, 90, 40}},
             {K::Edit, "", {12, 41, 60, 52}, COMMAND_ADDRESS_ID},
             {K::Radio, "Byte", {12, 54, 48, 63}, COMMAND_BYTE_ID},
             {K::Radio, "Bit", {52, 54, 90, 63}, COMMAND_BIT_ID},
             {K::Static, "Data (HEX)", {12, 65, 90, 73}},
             {K::Edit, "", {12, 74, 90, 85}, COMMAND_DATA_ID},
             {K::Static, "bit No. =", {12, 89, 50, 97}},
             {K::Spin, "", {52, 87, 90, 98}, COMMAND_BIT_NUMBER_ID},
             {K::Static, "data =", {12, 102, 50, 110}},
             {K::Edit, "0", {52, 100, 90, 111}, COMMAND_BIT_DATA_ID},
             {K::Button, "Write", {12, 115, 90, 128}, COMMAND_WRITE_ID},
             {K::GroupBox, "Display Mode", {7, 134, 95, 304}}};
  for (int row = 0; row < COMMAND_AREA_ROWS; ++row) {
    // The rows are 7.5 units apart. Multiplying before dividing keeps the half unit from adding up
    // as an error: rows 0, 1 and 2 start at 142, 149 and 157, and row 20 at 292, so its bottom at
    // 300 stays inside the group box.
    const int top = 142 + row * 15 / 2;
    t.items.push_back({K::Radio, CommandModeAreaTable[static_cast<size_t>(row)].text, {12, top, 92, top + 8},
                       CommandModeAreaTable[static_cast<size_t>(row)].radio});
  }
  t.items.push_back({K::Edit, kHeader, {100, 66, 446, 76}, COMMAND_HEADER_ID});
  t.items.push_back({K::MultiLineEdit, "", {100, 78, 446, 300}, COMMAND_DUMP_ID});
  t.minimumSize = kMinimumSize;
  return t;
}

// The cast matters because isxdigit is undefined for a negative char.
bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

std::string HexOnly(const std::string& text) {
  std::string out;
  for (char c : text)
    if (IsHex(c)) out += c;
  return out;
}

}  // namespace

// A full line takes 10 + 48 + 16 + 2 = 76 characters, which fits in piece. Bytes outside 32 to 126
// print as a dot, so control codes cannot break the line layout. A short last line is not padded,
// so its characters start further left. At COMMAND_DUMP_MAX the dump stops after 3947 full lines,
// and the rest of the area is left out.
std::string FormatDump(const uint8_t* bytes, int start, int length) {
  std::string text;
  char piece[96];
  for (int line = 0; line < length; line += kBytesPerLine) {
    const int count = std::min(kBytesPerLine, length - line);
    int at = std::snprintf(piece, sizeof piece, "%08X  ", static_cast<unsigned>(start + line));
    for (int i = 0; i < count; ++i) at += std::snprintf(piece + at, sizeof piece - static_cast<size_t>(at), "%02X ", bytes[line + i]);
    for (int i = 0; i < count; ++i) {
      const uint8_t b = bytes[line + i];
      piece[at++] = b >= 32 && b <= 126 ? static_cast<char>(b) : '.';
    }
    piece[at++] = '\r';
    piece[at++] = '\n';
    // A piece that would reach the limit is dropped.
    if (text.size() + static_cast<size_t>(at) >= COMMAND_DUMP_MAX) break;
    text.append(piece, static_cast<size_t>(at));
  }
  return text;
}

// Keeping the last four digits lets a fifth one push out the first: "12345" becomes "2345".
std::string FilterAddress(const std::string& text) {
  const std::string digits = HexOnly(text);
  return digits.size() > kAddressDigits ? digits.substr(digits.size() - kAddressDigits) : digits;
}

// Old blanks are dropped before new ones are set, so filtering a grouped text again changes
// nothing: "ABC" and "AB C" both give "AB C".
std::string GroupHexPairs(const std::string& text) {
  const std::string digits = HexOnly(text);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 2 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

// The field briefly holds the old and the new character in either order, so the one that differs
// from the shown value wins: "01" with "0" shown gives "1". If none differs, as in "00", the value
// stays; an empty text gives "0".
std::string FilterBitData(const std::string& text, const std::string& shown) {
  if (text.find_first_not_of("01") != std::string::npos) return "0";
  for (char c : text)
    if (std::string(1, c) != shown) return std::string(1, c);
  return text.empty() ? "0" : text.substr(0, 1);
}

int ParseHexNumber(const std::string& text) {
  int value = 0;
  for (char c : text) {
    if (!IsHex(c)) break;
    value = value * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10);
    // Stopping here keeps the next multiplication within an int, however many digits follow.
    if (value > 0xFFFFFF) break;
  }
  return value;
}

// Each unbroken run of hex digits gives one byte, and anything else separates runs: "0A F" gives
// 0A and 0F. A run longer than two digits keeps only the low eight bits of its parsed number. The
// string may hold zero bytes, so use its size and not a terminator.
std::string ParseHexBytes(const std::string& text) {
  std::string bytes;
  for (size_t at = 0; at < text.size();) {
    if (!IsHex(text[at])) {
      ++at;
      continue;
    }
    const int value = ParseHexNumber(text.substr(at));
    bytes += static_cast<char>(value & 0xFF);
    while (at < text.size() && IsHex(text[at])) ++at;
  }
  return bytes;
}

CCommandModeDlg::CCommandModeDlg(CSystemData& sd) : ui::FormDialog(CommandModeTemplate()), m_Store(sd) {}

bool CCommandModeDlg::OnInitDialog() {
  // The dump lines up with its header only when both use the same fixed-width font.
  for (int id : {COMMAND_HEADER_ID, COMMAND_DUMP_ID, COMMAND_ADDRESS_ID, COMMAND_DATA_ID, COMMAND_BIT_NUMBER_ID, COMMAND_BIT_DATA_ID})
    SetFixedFont(id, "Courier", kFontHeight);
  SetTextLimit(COMMAND_ADDRESS_ID, 5);
  // Room for 120 bytes: 240 digits and 119 blanks make 359 characters.
  SetTextLimit(COMMAND_DATA_ID, 360);
  SetTextLimit(COMMAND_BIT_DATA_ID, kBitDataTyped);
  SetSpinRange(COMMAND_BIT_NUMBER_ID, 0, 7);
  SetBitData("0");
  SetReadOnly(COMMAND_HEADER_ID, true);
  SetReadOnly(COMMAND_DUMP_ID, true);
  m_aScroll.fill(0);
  CheckItem(CommandModeAreaTable[0].radio, true);
  ShowArea(0);
  CheckItem(COMMAND_BYTE_ID, true);
  ApplyWriteMode(false);
  return true;
}

void CCommandModeDlg::SetBitData(const std::string& value) {
  m_strBitData = value;
  SetItemText(COMMAND_BIT_DATA_ID, value);
  // Selected, the value is replaced by the next key.
  SelectItemText(COMMAND_BIT_DATA_ID);
}

void CCommandModeDlg::OnSize(ui::Size client) {
  MoveItem(COMMAND_DUMP_ID, {kDumpLeft, kDumpTop, client.cx - kDumpRightMargin, client.cy - kDumpBottomMargin});
}

// A negative table length means the whole area, and a given one is cut to what the area holds past
// its start. The dump is empty when the store has no image. The saved line is scrolled to last,
// after the new text is in place.
void CCommandModeDlg::ShowArea(int row) {
  m_nRow = row;
  const CommandModeArea& a = CommandModeAreaTable[static_cast<size_t>(row)];
  const uint8_t* image = m_Store.AreaImage(a.area);
  const int size = static_cast<int>(CSystemData::AreaSize(a.area));
  const int length = a.length < 0 ? size : std::min(a.length, size - a.start);
  SetItemText(COMMAND_HEADER_ID, kHeader);
  SetItemText(COMMAND_DUMP_ID, image ? FormatDump(image + a.start, a.start, length) : std::string());
  ScrollToLine(COMMAND_DUMP_ID, m_aScroll[static_cast<size_t>(row)]);
}

// Byte and bit entry exclude each other: the fields of the mode not in use become read-only, and
// the bit number's spin control is disabled as well.
void CCommandModeDlg::ApplyWriteMode(bool bitMode) {
  m_bBitMode = bitMode;
  SetReadOnly(COMMAND_DATA_ID, bitMode);
  SetReadOnly(COMMAND_BIT_NUMBER_ID, !bitMode);
  SetReadOnly(COMMAND_BIT_DATA_ID, !bitMode);
  EnableItem(COMMAND_BIT_NUMBER_ID, bitMode);
}

// The typed address counts from the start of the area, as the dump's addresses do, and not from
// the section shown. "Scene Quick" thus begins at 0A80, which is 2688, and a.start must not be
// added. Empty data sends nothing in byte mode, while an empty address reads as 0.
void CCommandModeDlg::OnWrite() {
  const CommandModeArea& a = CommandModeAreaTable[static_cast<size_t>(m_nRow)];
  const int address = ParseHexNumber(ItemText(COMMAND_ADDRESS_ID));
  // The store refuses a range past the area's image: nothing is sent then.
  if (m_bBitMode) {
    const int bit = std::atoi(ItemText(COMMAND_BIT_NUMBER_ID).c_str());
    const int value = m_strBitData == "1" ? 1 : 0;
    m_Store.SendAreaBit(a.area, address, bit, value);
  } else {
    const std::string bytes = ParseHexBytes(ItemText(COMMAND_DATA_ID));
    if (!bytes.empty())
      m_Store.SendAreaData(a.area, address, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
  }
  ShowArea(m_nRow);
}

void CCommandModeDlg::OnCommand(int id, int notification) {
  // The filters set the text of the field they are handling, which can raise this notification
  // again; m_bFiltering stops that from recursing.
  if (notification == ui::FORM_TEXT_CHANGED && !m_bFiltering) {
    m_bFiltering = true;
    if (id == COMMAND_ADDRESS_ID) SetItemText(id, FilterAddress(ItemText(id)));
    if (id == COMMAND_DATA_ID) {
      // The caret is checked before the text is replaced, so that typing at the end carries on
      // after an inserted blank.
      const bool atEnd = CaretAtEnd(id);
      SetItemText(id, GroupHexPairs(ItemText(id)));
      if (atEnd) MoveCaretToEnd(id);
    }
    if (id == COMMAND_BIT_DATA_ID) SetBitData(FilterBitData(ItemText(id), m_strBitData));
    m_bFiltering = false;
    return;
  }
  // The position is stored under the row still shown, so this has to happen before a radio click
  // lets ShowArea change m_nRow.
  if (id == COMMAND_DUMP_ID && notification == ui::FORM_FOCUS_LOST) {
    m_aScroll[static_cast<size_t>(m_nRow)] = FirstVisibleLine(COMMAND_DUMP_ID);
    return;
  }
  if (notification != ui::FORM_CLICKED) return;
  switch (id) {
    case COMMAND_CLOSE_ID: EndDialog(0); return;
    case COMMAND_WRITE_ID: OnWrite(); return;
    case COMMAND_BYTE_ID: ApplyWriteMode(false); return;
    case COMMAND_BIT_ID: ApplyWriteMode(true); return;
    default: break;
  }
  // An id that matches no row's radio falls through without effect.
  for (int row = 0; row < COMMAND_AREA_ROWS; ++row)
    if (CommandModeAreaTable[static_cast<size_t>(row)].radio == id) ShowArea(row);
}
