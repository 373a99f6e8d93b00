#pragma once
// CRecallGrid: the recall selection grid that SELECTIVE RECALL and RECALL SAFE each own. Two
// scrolling lists of 16 channel rows (inputs and outputs) with an ON/OFF cell per channel and
// a cell per parameter group, SET ALL / CLEAR ALL under every column, and the OTHERS cells of
// the GEQs, DCA groups and effects. RECALL SAFE adds the UNIT column and MUTE MASTER. The grid
// holds no copy of the data: it reads its page's area through the binding and shows a change
// only when the echo arrives.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/values/scroll_bar.h"
#include "data/link/link_message.h"
#include "screens/scene/recall_grid_cells.h"

// Where a page keeps its two blocks and how the grid reads and writes them.
struct RecallGridBinding {
  bool recallSafe;
  int channelBlock;   // area address of channel block offset 0
  int groupBlock;     // area address of group block offset 0
  ui::UINT topButtonInput;   // the top button T over the input channel cell and ALL / ATT
  ui::UINT topButtonOther;   // T over every other cell
  ui::UINT modeFirst;        // the page's two mode buttons
  ui::UINT modeSecond;
  // The area of both blocks. Reads give the blocks as the writes sent last leave them, so a
  // SET ALL builds on the one before it even while that one's echo is still on the way.
  AreaCode area;
  void (*inputFlag)(int ch, int on);
  void (*inputGroup)(int ch, int g, int on);
  void (*outputFlag)(int ch, int on);
  void (*outputGroup)(int ch, int g, int on);
};

// The lists' first rows and the remembered row of one page kind, kept for the whole run.
struct RecallGridMemory {
  int inputFirst = 0;
  int outputFirst = 0;
  int row = 0;
};
RecallGridMemory& RecallGridPositions(bool recallSafe);
void ResetRecallGridPositions();

class CRecallGrid {
 public:
  explicit CRecallGrid(const RecallGridBinding& binding);

  // Creates every cell on the page.
  void Create(ui::Window* page);

  void ShowInputList(int first);
  void ShowOutputList(int first);
  void ShowOthers();
  void ShowAllPairs();   // the SET ALL / CLEAR ALL lit states (and the UNIT pair)
  void ShowUnitColumn();
  static bool IsUnitAddress(int address);   // a port recall-safe byte of RECALL SAFE
  void ShowMuteMaster(bool on) { m_MuteMaster.SetState(on ? 1 : 0, false); }
  void Refresh();        // both lists, OTHERS and every pair

  // A click on a grid cell; false when the id is none of the grid's.
  bool OnClicked(ui::UINT id, int state);
  // A change of the page's area: the bytes [address, address + length) and a single bit.
  // False when no address lies in either block.
  bool ApplyBytes(int address, int length);
  bool ApplyBit(int address, int bit);
  void OnVScroll(ui::WPARAM code, int position, ui::Window* bar);
  void FollowInput(int ch);
  void FollowOutput(int ch);

  // Navigation (keys, wheel, remembered row).
  void OnKey(int key, bool shift);
  void OnJog(int steps, bool shift);
  void OnControlFocus();

  bool Exists(RecallCellKind kind, int row, int col) const;
  bool Exists(const RecallCell& c) const { return Exists(c.kind, c.row, c.col); }
  void MoveFocus(ui::UINT id);

  int InputFirst() const { return Memory().inputFirst; }
  int OutputFirst() const { return Memory().outputFirst; }
  CCButton* Cell(ui::UINT id);
  CCScrollBar& InputBar() { return m_InputBar; }
  CCScrollBar& OutputBar() { return m_OutputBar; }

 private:
  RecallGridMemory& Memory() const { return RecallGridPositions(m_Binding.recallSafe); }
  int ReadByte(int address) const;
  void ReadStr(int address, uint8_t* out, int length) const;
  void WriteStr(int address, const uint8_t* data, int length) const;
  void WriteByte(int address, int value) const;
  void WriteBit(int address, int bit, int value) const;
  int ChannelByte(int offset) const { return ReadByte(m_Binding.channelBlock + offset); }
  int GroupByte(int offset) const { return ReadByte(m_Binding.groupBlock + offset); }
  bool InputBit(int ch) const;
  bool OutputBit(int ch) const;
  void ShowInputRow(int r);
  void ShowOutputRow(int r);
  void ShowInputGroupRow(int r);
  void ShowOutputGroupRow(int r);
  void ShowInputPairs();
  void ShowOutputPairs();
  void ShowUnitPair();
  void SetAll(RecallCellKind kind, int col, bool set);
  bool OnUnitClicked(const RecallCell& c, int state);
  void ApplyChannelOffset(int offset, int bit);   // bit -1: the whole byte
  void ApplyGroupOffset(int offset, int bit);
  void RefreshInputChannel(int ch);
  void RefreshOutputChannel(int ch);
  void SetListFirst(bool input, int first);
  void ScrollStep(bool input, bool down);
  void Follow(bool input, int ch);

  // Navigation helpers (recall_grid_keys.cpp): the id a move lands on, 0 for none.
  ui::UINT Id(RecallCellKind kind, int row, int col) const;
  ui::UINT Up(const RecallCell& f, bool shift);
  ui::UINT Down(const RecallCell& f, bool shift);
  ui::UINT Left(const RecallCell& f, bool shift);
  ui::UINT Right(const RecallCell& f, bool shift);
  ui::UINT ListRow(RecallCellKind kind, int row, int col) const;
  ui::UINT NearestToMtrx(int row) const;
  ui::UINT TopButton(const RecallCell& f) const;
  ui::UINT PageButtonTarget(ui::UINT from, int key) const;
  int RememberedRow() const { return Memory().row; }

  RecallGridBinding m_Binding;
  ui::Window* m_pPage = nullptr;
  std::array<CCButton, RECALL_ROWS> m_InputCh;
  std::array<std::array<CCButton, RECALL_INPUT_COLS>, RECALL_ROWS> m_InputGroup;
  std::array<CCButton, RECALL_ROWS> m_Unit;
  std::array<CCButton, 2> m_InputChAll;
  std::array<std::array<CCButton, 2>, RECALL_INPUT_COLS> m_InputGroupAll;
  CCScrollBar m_InputBar;
  std::array<CCButton, RECALL_ROWS> m_OutputCh;
  std::array<std::array<CCButton, RECALL_OUTPUT_COLS>, RECALL_ROWS> m_OutputGroup;
  std::array<CCButton, 2> m_OutputChAll;
  std::array<std::array<CCButton, 2>, RECALL_OUTPUT_COLS> m_OutputGroupAll;
  CCScrollBar m_OutputBar;
  std::array<CCButton, RECALL_GEQS> m_Geq;
  std::array<CCButton, RECALL_DCAS> m_Dca;
  std::array<CCButton, RECALL_EFFECTS> m_Eff;
  CCButton m_MuteMaster;
  std::array<CCButton, 2> m_UnitAll;
};

class CCLabel;

// The background pictures of the two pages (grid frames, column captions, panel titles).
constexpr int RECALL_SELECTIVE_BACKGROUND_BITMAP = 1901;
constexpr int RECALL_SAFE_BACKGROUND_BITMAP = 1902;

// A column head: created empty, framed and centred; the mode gives its wording, font and
// background (RECALL wording white on black, SAFE wording black on white), bevelled.
void CreateRecallHead(CCLabel& head, const ui::Rect& rect, ui::Window* page);
void ShowRecallHead(CCLabel& head, const char* text, bool recallWording);
