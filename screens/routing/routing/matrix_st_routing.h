#pragma once
// CFMatrixStRouting: the MATRIX / ST ROUTING page of function 14. A scrolling grid whose six
// columns are MIX buses (or the four STEREO sides at the last horizontal position) and whose
// three rows are MATRIX pairs; each cell holds the two sends from the column's output to the
// row's two matrices. Below the grid each column has its matrix send block (TO MATRIX and the
// send point) and, for MIX, its route to the stereo bus (TO ST, PRE/POST, PAN).
#include <array>
#include <cstdint>

#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "data/maps/scene_map.h"
#include "platform/ui/window.h"
#include "sections/channel/channel_module_blocks.h"

constexpr ui::UINT MSR_ROW_HEADER_ID = 1537;   // + row
constexpr ui::UINT MSR_KNOB_ID = 1540;         // + 6 column + 2 row + side
constexpr ui::UINT MSR_SEND_ID = 1576;         // + 4 column; + 1 + n the send point n
constexpr ui::UINT MSR_STEREO_ID = 1600;       // + 3 column: TO ST, PRE/POST, PAN
constexpr ui::UINT MSR_HEADER_ID = 1618;       // + column pair
constexpr ui::UINT MSR_VSCROLL_ID = 1621;
constexpr ui::UINT MSR_HSCROLL_ID = 1622;
constexpr int MSR_COLUMNS = 6;
constexpr int MSR_STEREO_COLUMNS = 4;
constexpr int MSR_ROWS = 3;
constexpr int MSR_COLUMN_PAIRS = 3;
constexpr int MSR_HPOS_MAX = 22;   // the STEREO columns
constexpr int MSR_VPOS_MAX = 9;

// What the page keeps while the program runs, whichever page object shows it.
struct MatrixStRoutingMemory {
  static constexpr int kNoneApplied = 255;
  int h = 0;
  int v = 0;
  int shownColumns = 0;          // 1: the MIX layout is on screen, 0: the STEREO layout
  int returnedFromStereo = 0;
  std::array<int, MSR_COLUMN_PAIRS> applied{};   // the pairing each column pair was laid out for
};

class CFMatrixStRouting : public ui::Window {
 public:
  CFMatrixStRouting();
  ~CFMatrixStRouting() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static MatrixStRoutingMemory& Memory();
  static void ResetMemory();
  // The left edge of a column's blocks.
  static int ColumnLeft(int c);

  int FirstColumnChannel() const { return m_nC; }
  int FirstMatrix() const { return m_nM; }
  CCKnob& Knob(int c, int r, int s) { return m_aKnobs[Cell(c, r)].Knob(s); }
  CCKnobBlock& KnobBlock(int c, int r) { return m_aKnobs[Cell(c, r)]; }
  CCSendModeBlock& SendBlock(int c) { return m_aSend[static_cast<size_t>(c)]; }
  CCPanBlock& StereoBlock(int c) { return m_aStereo[static_cast<size_t>(c)]; }
  CCPairHeaderBlock& ColumnHeader(int p) { return m_aHeader[static_cast<size_t>(p)]; }
  CCMixTypeBlock& RowHeader(int r) { return m_aRow[static_cast<size_t>(r)]; }
  CCScrollBar& HScroll() { return m_HScroll; }
  CCScrollBar& VScroll() { return m_VScroll; }
  int KnobForm(int c, int row) const { return m_aForm[static_cast<size_t>(c)][static_cast<size_t>(row)]; }

 private:
  static size_t Cell(int c, int r) { return static_cast<size_t>(MSR_ROWS * c + r); }
  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void OnHScroll(ui::WPARAM code, int position);
  void OnVScroll(ui::WPARAM code, int position);
  void SetHPos(int h);
  void SetVPos(int v);
  void RefreshColumns();
  void RefreshRows();
  void RefreshCells();
  void RefreshColumn(int c);
  void ShowKnob(int c, int k);
  void ShowSendPoint(int c);
  void ApplyColumnPair(int p);
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnPairButton(ui::UINT id);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, int bit);
  void OnChannelRefresh(int kind, int channel);
  int ShownColumns() const { return m_nC >= OUTPUT_STEREO_FIRST ? MSR_STEREO_COLUMNS : MSR_COLUMNS; }
  int ColumnOf(int channel) const;
  bool IsShownMatrix(int matrix) const { return matrix >= m_nM && matrix < m_nM + 2 * MSR_ROWS; }

  // Keys and the selected output (matrix_st_routing_keys.cpp).
  void OnOutputSelect(int channel);
  void OnCursorKey(int key, bool shift);
  ui::UINT EdgeMove(ui::UINT& f, int key, bool shift, bool& direct);
  ui::UINT Neighbour(ui::UINT f, int key) const;
  ui::UINT SkipHidden(ui::UINT target, int key) const;
  void TakeFocus(ui::UINT id);

  int32_t m_nC = 0;
  int32_t m_nM = 0;
  std::array<std::array<int32_t, 2 * MSR_ROWS>, MSR_COLUMNS> m_aForm{};
  std::array<uint8_t, MSR_COLUMNS> m_aSendPoint{};
  std::array<CCMixTypeBlock, MSR_ROWS> m_aRow;
  std::array<CCKnobBlock, MSR_COLUMNS * MSR_ROWS> m_aKnobs;
  std::array<CCSendModeBlock, MSR_COLUMNS> m_aSend;
  std::array<CCPanBlock, MSR_COLUMNS> m_aStereo;
  std::array<CCPairHeaderBlock, MSR_COLUMN_PAIRS> m_aHeader;
  std::array<CCLabel, 8> m_aCaption;
  CCScrollBar m_VScroll;
  CCScrollBar m_HScroll;
};
