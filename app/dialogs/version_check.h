#pragma once
// CPVersion: the version check and its "VERSION CHECK" popup. The check compares the versions
// the console or an engine reports in its status areas with what "VERSION.DAT" expects and
// returns a bit set of what was wrong; it touches no window, so the link's synchronisation
// runs it on the data-receive thread. Open shows the last check on the UI thread.
#include <array>
#include <cstdint>
#include <string>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/text/label.h"
#include "data/store/version_data.h"

class CSystemData;

// Check modes: strict at connection time, lenient from the function menu.
constexpr int VERSION_CHECK_STRICT = 0;
constexpr int VERSION_CHECK_LENIENT = 3;

// VersionCheckResult bits.
constexpr int VERSION_ESSENTIAL_SILENT = 1;
constexpr int VERSION_ESSENTIAL_CONFLICT = 2;
constexpr int VERSION_OPTIONAL_SILENT = 4;
constexpr int VERSION_OPTIONAL_CONFLICT = 8;
constexpr int VERSION_SOFTWARE_CONFLICT = 16;
constexpr int VERSION_FILE_UNREADABLE = 32;
// The bits that refuse a connection.
constexpr int VERSION_REFUSING_BITS = VERSION_ESSENTIAL_SILENT | VERSION_ESSENTIAL_CONFLICT | VERSION_SOFTWARE_CONFLICT |
                                      VERSION_FILE_UNREADABLE;

constexpr size_t VERSION_TEXT_LENGTH = 8;
constexpr uint16_t VERSION_WORD_NONE = 0xFFFF;

// VersionCompareCode.
enum VersionCompareCode : int {
  VERSION_SAME = 0,
  VERSION_ABSENT = 1,
  VERSION_MISMATCH = 2,
  VERSION_OLDER = 3,
  VERSION_NEWER = 4,
  VERSION_ILLEGAL_UNIT = 5,
  VERSION_DIFFERENT_BUILD = 6,
  VERSION_NO_REPLY = 7,
};
constexpr int VERSION_CODE_COUNT = 8;

// The 8-character text of a version word: major, point, minor, suffix, X mark.
std::string VersionText(uint16_t word);
// The code of a reply text against an expected text (both 8 characters).
int CompareVersionTexts(const std::string& reply, const std::string& expected);
// The unit kind of a unit-type byte: 0 none, 1 unknown, 2 analogue in, 3 analogue out,
// 4 digital I/O.
int UnitKind(int typeByte, bool outputSlot);
// The message of a result: the refusing bit's first, then the lowest bit.
const char* VersionResultMessage(int result);
const char* VersionMark(int code);
ui::COLORREF VersionMarkColour(int code);

// Colours of the version cells: an emphasised cell, and the text and back of the others.
constexpr ui::COLORREF VERSION_EMPHASISED_BACK = 0x5A5A5A;
constexpr ui::COLORREF VERSION_BOARD_TEXT = 0x848484;
constexpr ui::COLORREF VERSION_BOARD_BACK = 0x393939;

// How one row shows its component.
struct VersionCell {
  std::string text;
  ui::COLORREF textColour = 0xFFFFFF;
  ui::COLORREF back = VERSION_EMPHASISED_BACK;
  bool centred = false;
  bool blinking = false;
  int code = VERSION_SAME;
};

constexpr int CONSOLE_BOARD_COUNT = 15;
constexpr int ENGINE_BOARD_COUNT = 9;
constexpr int INPUT_UNIT_COUNT = 10;
constexpr int OUTPUT_UNIT_COUNT = 6;

// The cells and names of one engine's block.
struct EngineBlock {
  bool shown = false;
  VersionCell summary;
  std::array<VersionCell, ENGINE_BOARD_COUNT> boards;
  std::array<VersionCell, INPUT_UNIT_COUNT> inputs;
  std::array<VersionCell, OUTPUT_UNIT_COUNT> outputs;
  std::array<std::string, INPUT_UNIT_COUNT> inputNames;
  std::array<std::string, OUTPUT_UNIT_COUNT> outputNames;
};

class CPVersion : public CPBase {
 public:
  explicit CPVersion(ui::Window* owner);
  ~CPVersion() override;

  // Runs the check on the store's status images; leaves the message and the cells for Open.
  int RunVersionCheck(CSystemData& sd, int mode);
  // Creates the popup, shows the last check and gives OK the focus.
  void Open();

  const std::string& Message() const { return m_strMessage; }
  const std::string& ProgramLine() const { return m_strProgramLine; }
  bool Loaded() const { return m_bLoaded; }
  bool LinkedToEngine() const { return m_bEngineLink; }
  const VersionCell& AppCell() const { return m_AppCell; }
  const VersionCell& ConsoleSummary() const { return m_ConsoleSummary; }
  const VersionCell& ConsoleBoard(int row) const { return m_aConsoleBoards[static_cast<size_t>(row)]; }
  const EngineBlock& Engine(int engine) const { return m_aEngines[static_cast<size_t>(engine)]; }
  // The popup's labels: name, version and mark of every row, as Refresh left them.
  CCLabel* VersionLabelOf(const VersionCell& cell);
  CCLabel* MarkLabelOf(const VersionCell& cell);
  CCLabel& MessageLabel() { return m_Message; }
  CCButton& OkButton() { return m_Ok; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 private:
  // One row of three labels.
  struct RowLabels {
    CCLabel name;
    CCLabel version;
    CCLabel mark;
    const VersionCell* cell = nullptr;
  };
  struct EngineLabels {
    CCLabel header;
    CCLabel inputHeader;
    CCLabel outputHeader;
    RowLabels summary;
    std::array<RowLabels, ENGINE_BOARD_COUNT> boards;
    std::array<RowLabels, INPUT_UNIT_COUNT> inputs;
    std::array<RowLabels, OUTPUT_UNIT_COUNT> outputs;
  };

  bool LoadOwnVersion(const CSystemData& sd);
  int CompareAll(const CSystemData& sd);
  int CompareConsoleApp(const CSystemData& sd);
  int CompareConsoleBoards(const CSystemData& sd);
  int CompareEngineBoards(const CSystemData& sd, int engine);
  int CompareUnit(const CSystemData& sd, int engine, int unit, bool output);
  std::string Expected(VersionKey key) const { return m_Record.FieldText(key); }
  void SetCell(VersionCell& cell, const std::string& text, int code, bool emphasised);

  int OnCreate();
  void OnPaint();
  ui::LRESULT OnKey(ui::WPARAM key);
  void Refresh();
  void CreateRow(RowLabels& row, int x, int y, const char* name, bool emphasised, const VersionCell* cell);
  static void ApplyCell(RowLabels& row, const VersionCell& cell);
  void ShowEngineBlock(int engine, bool visible);

  ui::Window* m_pOwnerView;
  CVersionData m_Record;
  bool m_bLoaded = false;
  bool m_bStrict = false;
  bool m_bEngineLink = false;
  int m_nCheckedEngine = 0;
  std::string m_strMessage;
  std::string m_strProgramLine;
  VersionCell m_AppCell;
  VersionCell m_ConsoleSummary;
  std::array<VersionCell, CONSOLE_BOARD_COUNT> m_aConsoleBoards;
  std::array<EngineBlock, 2> m_aEngines;

  CCButton m_Ok;
  CCLabel m_Message;
  CCLabel m_ProgramLine;
  CCLabel m_AppHeader;
  CCLabel m_ConsoleHeader;
  RowLabels m_AppRow;
  RowLabels m_ConsoleRow;
  std::array<RowLabels, CONSOLE_BOARD_COUNT> m_aConsoleRows;
  std::array<EngineLabels, 2> m_aEngineLabels;
};
