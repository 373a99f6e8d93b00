#pragma once
// The patch grids the patch pages embed: a crossbar of channel rows and port columns with a
// port header button per column and a horizontal scroll bar over the ports. The input grid
// marks the cell whose column is the port a row channel's patch word names; the output grid
// marks the row whose channel is the source a port's word names. A grid edits the patch
// itself when a cell is toggled (confirmations, lock, write) and shows the result when the
// echo comes back and its owner refreshes it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/base/button.h"
#include "controls/base/popup_base.h"
#include "controls/lists/cell_grid.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"

constexpr int PATCH_GRID_MAX_COLUMNS = 32;
constexpr int PATCH_GRID_MAX_ROWS = 16;
constexpr int PATCH_GRID_PITCH = 17;
// The header above the cells: the unit line, the card slot (or pair) line, the port number
// line, the port name buttons and, in the input grid, the use counts.
constexpr int PATCH_GRID_HEADER_HEIGHT = 6 * PATCH_GRID_PITCH;
constexpr int PATCH_GRID_CORNER_BITMAP = 227;   // "ASSIGN", bottom to top

// Where a column's port belongs: a run key (a unit 0-9, or a port group), the card slot or
// pair and the channel in it. Key -1 is a blank column.
// Run keys of the ports that belong to no unit.
constexpr int PORT_KEY_TWO_TRACK = 10;
constexpr int PORT_KEY_EFFECT_RETURN = 11;
constexpr int PORT_KEY_GEQ_RETURN = 12;
constexpr int PORT_KEY_TALKBACK = 13;
constexpr int PORT_KEY_EFFECT_INPUT = 6;   // output grid
constexpr int PORT_KEY_GEQ_INPUT = 7;
struct PatchPortPlace {
  int key = -1;
  int slot = 0;
  int channel = 0;
};
constexpr int PATCH_GRID_NO_HIGHLIGHT = -1;
enum PatchConfirmKind : int { PATCH_CONFIRM_NONE = 0, PATCH_CONFIRM_MODIFY = 1, PATCH_CONFIRM_STEAL = 2 };

// What a grid's key steps answer besides a control id: stay where the focus is, or leave
// the grid on one side (the input grid's codes; the output grid adds PATCH_OUTPUT_LEAVE_BASE).
constexpr int PATCH_GRID_STAY = -1;
constexpr int PATCH_LEAVE_TOP = 0;
constexpr int PATCH_LEAVE_BOTTOM = 1;
constexpr int PATCH_LEAVE_RIGHT = 2;
constexpr int PATCH_LEAVE_LEFT = 3;
constexpr int PATCH_OUTPUT_LEAVE_BASE = 5;

// Control ids of the two grids.
constexpr ui::UINT INPUT_GRID_CELL_ID = 1552;     // + row x columns + column
constexpr ui::UINT INPUT_GRID_HEADER_ID = 2576;   // + column
constexpr ui::UINT INPUT_GRID_SCROLL_ID = 2771;
constexpr ui::UINT OUTPUT_GRID_CELL_ID = 2064;
constexpr ui::UINT OUTPUT_GRID_HEADER_ID = 2640;
constexpr ui::UINT OUTPUT_GRID_SCROLL_ID = 2772;

// Where a row shows its channel: inputs through the input channel list, outputs directly.
enum class PatchRows { Inputs, Outputs };

// A grid mode's rows and ports.
struct PatchModeRule {
  int rowCount;
  PatchRows rows;
  int wordBase;    // input grid: the row channel's word; output grid: the first source id
  int portsLess;   // output grid: ports left off the end of the list
  bool geqReturns;
  bool library = false;   // words read from and edits handed to the patch library window
};

// What a grid in a library mode reads its words from: the edit record of the window that
// embeds it. That window takes each edit as WMU_INPATCH_EDIT / WMU_OUTPATCH_EDIT (wParam the
// Patch address, lParam the new value) and refreshes the grid itself.
class PatchWordSource {
 public:
  virtual ~PatchWordSource() = default;
  virtual int GetWord(int address) const = 0;
};

// The first column each grid mode showed last, for the rest of the run.
struct PatchGridMemoryState {
  std::array<int, 6> inputFirstColumn{};
  std::array<int, 8> outputFirstColumn{};
};
PatchGridMemoryState& PatchGridMemory();
void ResetPatchGridMemory();

class CCPatchGrid : public ui::Window {
 public:
  ~CCPatchGrid() override;

  bool Create(ui::Point origin, ui::Window* parent, int columns, int rows, int mode);
  // Row count, port list and first id of the mode; the first column stays in the new list.
  void SetMode(int mode);
  int Mode() const { return m_nMode; }
  void SetFirstRow(int first) { m_nFirstRow = first; }
  int FirstRow() const { return m_nFirstRow; }
  int FirstColumn() const { return m_nFirstColumn; }
  int RowCount() const { return m_nRowCount; }
  int Columns() const { return m_nColumns; }
  int Rows() const { return m_nRows; }
  int PortCount() const { return static_cast<int>(m_Ports.size()); }
  // The port of visible column c, -1 for a column past the ports.
  int PortAt(int c) const;
  // The channel of visible row r (inputs 0-111, outputs 0-75), -1 past the rows.
  int ChannelAt(int r) const;
  PatchRows RowKind() const;

  void UpdatePortLabels();
  void UpdateCells();
  // One column's header rebuilt (input grid) or one row's number label (output grid).
  virtual void UpdateRowLabel(int index) = 0;
  void SetHighlight(int column, int row);
  void ScrollTo(int firstColumn);
  // The start of the previous or next run of card slots (or port pairs) and of units (or port
  // groups) from list position `position`.
  int NextGroupPosition(bool forward, int position) const { return NextRunPosition(forward, position, false); }
  int NextUnitPosition(bool forward, int position) const { return NextRunPosition(forward, position, true); }

  // Focus moves inside the grid: the next id, PATCH_GRID_STAY, or a leave code.
  int StepUp(int id, bool shift);
  int StepDown(int id, bool shift);
  int StepRight(int id, bool shift);
  int StepLeft(int id, bool shift);
  int Wheel(int id, int count, bool shift);
  void FocusControl(int id);
  int ToggleCell(int id);

  bool IsCellId(int id) const { return id >= CellId(0, 0) && id < CellId(0, m_nRows); }
  bool IsHeaderId(int id) const { return id >= HeaderId(0) && id < HeaderId(m_nColumns); }
  int CellId(int column, int row) const { return static_cast<int>(m_nCellFirstId) + row * m_nColumns + column; }
  int HeaderId(int column) const { return static_cast<int>(m_nHeaderFirstId) + column; }
  ui::UINT ScrollId() const { return m_nScrollId; }
  int LeaveCode(int side) const { return m_nLeaveBase + side; }

  CCCellGrid& Cells() { return m_Cells; }
  const CCCellGrid& Cells() const { return m_Cells; }
  const CCButton& Header(int c) const { return m_aHeaders[static_cast<size_t>(c)]; }
  const CCLabel& UnitLabel(int c) const { return m_aUnitLabels[static_cast<size_t>(c)]; }
  const CCLabel& GroupLabel(int c) const { return m_aGroupLabels[static_cast<size_t>(c)]; }
  const CCLabel& NumberLabel(int c) const { return m_aNumberLabels[static_cast<size_t>(c)]; }
  const CCLabel& UseCountLabel(int i) const {
    return m_nLabelColumns ? m_aRowLabels[static_cast<size_t>(i)] : m_aUseCounts[static_cast<size_t>(i)];
  }
  // The port name edit popup while open.
  CPBase* NameEditPopup() const { return m_pNameEdit.get(); }
  const CCScrollBar& ScrollBar() const { return m_Scroll; }
  CCScrollBar& ScrollBar() { return m_Scroll; }
  // The open PATCH / STEAL PATCH confirmation, null when none is open.
  CPBase* ConfirmationPopup() const { return m_pConfirm.get(); }
  int HighlightColumn() const { return m_nHighlightColumn; }
  int HighlightRow() const { return m_nHighlightRow; }

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

 protected:
  CCPatchGrid(ui::UINT cellId, ui::UINT headerId, ui::UINT scrollId, int leaveBase, int labelColumns);

  using ModeRule = PatchModeRule;
  virtual ModeRule RuleOf(int mode) const = 0;
  virtual std::vector<int> BuildPorts(const ModeRule& rule) const = 0;
  virtual bool IsMarked(int channel, int port) const = 0;
  // The header's reading of a port, the group-line caption of a key and the unit-line text.
  virtual PatchPortPlace PlaceOf(int port) const = 0;
  virtual const char* GroupCaption(int key) const = 0;
  virtual void RunText(int key, char* text, int size) const = 0;
  virtual bool IsPairKey(int key) const = 0;
  // The Unit-area address of a port's name record, 0 when it has none.
  virtual int NameAddress(int port) const = 0;
  // Bytes of a stored name shown as they are (output) or with bit 7 cleared (input).
  virtual bool ClearsNameBit7() const = 0;
  virtual int UseCount(int index) const = 0;
  // The row channel's name for the confirmation.
  void ChannelName(int channel, char* text) const;
  // The Patch word a cell edit writes and its value.
  virtual void EditOf(int channel, int port, bool set, int& address, int& value) const = 0;
  // The edit would take a word, port or source in use; `partner` also asks for the pair partner.
  virtual bool WouldSteal(int address, int value, bool partner) const = 0;
  virtual void ApplyPatch(int address, int value) = 0;
  // Keys of the runs a line scroll and a page scroll step over.
  virtual int GroupKey(int port) const = 0;
  virtual int UnitKey(int port) const = 0;
  virtual int& RememberedFirstColumn() = 0;
  // The word at a Patch address: the library window's record in a library mode.
  int ReadWord(int address) const;
  bool IsLibraryMode() const { return m_Rule.library; }
  void PatchWithStealCheck(int address, int value);
  // The column whose cells a port's word refreshes.
  int ColumnOfPort(int port) const;
  const ModeRule& Rule() const { return m_Rule; }
  void RefreshCell(int c, int r);
  void ShowUseCount(CCLabel& label, int count, bool shown);

  int m_nLabelColumns;   // 1 for the output grid's corner and row use counts
  std::array<CCLabel, PATCH_GRID_MAX_ROWS> m_aRowLabels;        // output grid: use counts by row
  std::array<CCLabel, PATCH_GRID_MAX_COLUMNS> m_aUseCounts;     // input grid: use counts by column
  std::array<CCLabel, PATCH_GRID_MAX_COLUMNS> m_aUnitLabels;
  std::array<CCLabel, PATCH_GRID_MAX_COLUMNS> m_aGroupLabels;
  std::array<CCLabel, PATCH_GRID_MAX_COLUMNS> m_aNumberLabels;
  std::array<CCButton, PATCH_GRID_MAX_COLUMNS> m_aHeaders;      // the port name buttons
  CCLabel m_Corner;

 private:
  int OnCreate();
  void OnPaint();
  void OnCellAsk(const GridCellRecord& record);
  void OnPopupResult(ui::LPARAM result);
  void OnNameButton(int column);
  void OnNameEditResult(ui::LPARAM result);
  void PortNameText(int port, const PatchPortPlace& place, char* text) const;
  bool OpenConfirm(int kind);
  void OnHScroll(int code, int position);
  void UpdateScrollRange();
  int CellStep(int id, int dc, int dr, bool shift);
  int HeaderPageForward(int id);
  int HeaderPageBack(int id);
  int NextRunPosition(bool forward, int position, bool units) const;
  void CursorToPending();

  ui::UINT m_nCellFirstId;
  ui::UINT m_nHeaderFirstId;
  ui::UINT m_nScrollId;
  int m_nLeaveBase;
  CCCellGrid m_Cells;
  CCScrollBar m_Scroll;
  std::unique_ptr<CPBase> m_pConfirm;
  std::unique_ptr<CPBase> m_pNameEdit;
  int m_nNameColumn = -1;
  struct PendingEdit {
    int address = 0;
    int value = 0;
    int column = 0;
    int row = 0;
    int channel = 0;
  } m_Pending;
  int m_nConfirmKind = 0;
  ModeRule m_Rule{};
  std::vector<int> m_Ports;
  int m_nColumns = 0;
  int m_nRows = 0;
  int m_nMode = 0;
  int m_nRowCount = 0;
  int m_nFirstRow = 0;
  int m_nFirstColumn = 0;
  int m_nHighlightColumn = PATCH_GRID_NO_HIGHLIGHT;
  int m_nHighlightRow = PATCH_GRID_NO_HIGHLIGHT;
};

// Rows are channels, columns input ports; a cell is marked when the row channel's word
// (source or insert return) names the column's port.
class CCInputPatchGrid : public CCPatchGrid {
 public:
  CCInputPatchGrid();
  void UpdateRowLabel(int column) override;
  // Refreshes the one row of `channel` (when it is visible).
  void UpdateChannelRow(int channel);
  // The word address a row channel's mark reads in the current mode.
  int WordAddress(int channel) const;

 protected:
  ModeRule RuleOf(int mode) const override;
  std::vector<int> BuildPorts(const ModeRule& rule) const override;
  bool IsMarked(int channel, int port) const override;
  void EditOf(int channel, int port, bool set, int& address, int& value) const override;
  PatchPortPlace PlaceOf(int port) const override;
  const char* GroupCaption(int key) const override;
  void RunText(int key, char* text, int size) const override;
  bool IsPairKey(int key) const override;
  int NameAddress(int port) const override;
  bool ClearsNameBit7() const override;
  int UseCount(int index) const override;
  bool WouldSteal(int address, int value, bool partner) const override;
  void ApplyPatch(int address, int value) override;
  int GroupKey(int port) const override;
  int UnitKey(int port) const override;
  int& RememberedFirstColumn() override;
};

// Rows are channels, columns output ports; a column carries at most one mark: the row whose
// channel is the port word's source id less the mode's first id.
class CCOutputPatchGrid : public CCPatchGrid {
 public:
  CCOutputPatchGrid();
  void UpdateRowLabel(int row) override;
  // Refreshes the one column of `port` (when it is visible).
  void UpdatePortColumn(int port);
  int FirstSourceId() const { return Rule().wordBase; }

 protected:
  ModeRule RuleOf(int mode) const override;
  std::vector<int> BuildPorts(const ModeRule& rule) const override;
  bool IsMarked(int channel, int port) const override;
  void EditOf(int channel, int port, bool set, int& address, int& value) const override;
  PatchPortPlace PlaceOf(int port) const override;
  const char* GroupCaption(int key) const override;
  void RunText(int key, char* text, int size) const override;
  bool IsPairKey(int key) const override;
  int NameAddress(int port) const override;
  bool ClearsNameBit7() const override;
  int UseCount(int index) const override;
  bool WouldSteal(int address, int value, bool partner) const override;
  void ApplyPatch(int address, int value) override;
  int GroupKey(int port) const override;
  int UnitKey(int port) const override;
  int& RememberedFirstColumn() override;
};
