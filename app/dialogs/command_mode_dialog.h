#pragma once
// CCommandModeDlg: the "Command Mode" service dialog. It shows one of 21 data areas (or scene
// sections) of the program's images as a hex dump and writes bytes or single bits into them
// through the link, as a screen's setter would; the dump shows a write once its echo is back.
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/form_dialog.h"

class CSystemData;

constexpr int COMMAND_CLOSE_ID = 1116;
constexpr int COMMAND_ADDRESS_ID = 1111;
constexpr int COMMAND_BYTE_ID = 1108;
constexpr int COMMAND_BIT_ID = 1109;
constexpr int COMMAND_DATA_ID = 1119;
constexpr int COMMAND_BIT_NUMBER_ID = 1114;
constexpr int COMMAND_BIT_DATA_ID = 1118;
constexpr int COMMAND_WRITE_ID = 1115;
constexpr int COMMAND_HEADER_ID = 1120;
constexpr int COMMAND_DUMP_ID = 1062;
constexpr int COMMAND_AREA_ROWS = 21;
constexpr size_t COMMAND_DUMP_MAX = 300000;

struct CommandModeArea {
  int radio;
  const char* text;
  uint8_t area;
  int start;
  int length;   // -1: the whole area
};
extern const std::array<CommandModeArea, COMMAND_AREA_ROWS> CommandModeAreaTable;

// The dump of `length` bytes whose first is at area address `start`: 16 a line, the address
// in eight hex digits, the values, then the bytes as characters; CR LF after each line.
std::string FormatDump(const uint8_t* bytes, int start, int length);
// The edit filters: hex digits only, the last four of an address; data in blank-separated
// pairs; a bit value of "0" or "1": the one typed beside the value `shown`, "0" for any
// other character.
std::string FilterAddress(const std::string& text);
std::string GroupHexPairs(const std::string& text);
std::string FilterBitData(const std::string& text, const std::string& shown);
// The hex number at the start of `text` (0 when there is none) and the bytes of a data text.
int ParseHexNumber(const std::string& text);
std::string ParseHexBytes(const std::string& text);

class CCommandModeDlg : public ui::FormDialog {
 public:
  explicit CCommandModeDlg(CSystemData& sd);
  int CurrentRow() const { return m_nRow; }

 protected:
  bool OnInitDialog() override;
  void OnCommand(int id, int notification) override;
  // The dump spans the rest of the client area.
  void OnSize(ui::Size client) override;

 private:
  void SetBitData(const std::string& value);
  void ShowArea(int row);
  void ApplyWriteMode(bool bitMode);
  void OnWrite();

  CSystemData& m_Store;
  int m_nRow = 0;
  bool m_bBitMode = false;
  std::string m_strBitData = "0";   // the bit value the field shows
  bool m_bFiltering = false;   // a filter's own text change does not filter again
  std::array<int, COMMAND_AREA_ROWS> m_aScroll{};
};
