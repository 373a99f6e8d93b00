#pragma once
// CFInsertPoint: the INSERT POINT page of function 8 (outputs) and the INSERT/DIRECT POINT page
// of function 16 (inputs). Sixteen channel rows, each with the channel's INSERT ON switch and
// its insert point, and on the input side the direct out tap and level. A linked pair stands
// as one double-height row; the first row shown is remembered per side.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"

constexpr int INSERT_POINT_ROWS = 16;
constexpr int INSERT_POINT_COLUMNS = 5;
constexpr ui::UINT INSERT_POINT_SCROLL_ID = 2818;
constexpr ui::UINT INSERT_POINT_FIRST_ID = 2841;    // + 5 row + point
constexpr ui::UINT INSERT_ON_FIRST_ID = 2921;       // + row
constexpr ui::UINT DIRECT_POINT_FIRST_ID = 2953;    // + 5 row + button (PRE HPF first)
constexpr int INSERT_POINT_NOT_SHOWN = 255;

// The first row shown on each side, kept across openings of the function.
struct InsertPointMemory {
  std::array<uint16_t, 2> firstRow{};   // element 0 the input side, 1 the output side
};
InsertPointMemory& InsertPointRows();
void ResetInsertPointMemory();

class CFInsertPoint : public ui::Window {
 public:
  explicit CFInsertPoint(int function);
  ~CFInsertPoint() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  bool InputSide() const { return m_bInput; }
  int FirstRow() const { return m_nFirst; }
  int CurrentRow() const { return m_nCurrentRow; }
  void ShowRows(int first, bool force);

  CCScrollBar& PageScroll() { return m_Scroll; }
  CCLabel& ChLabel(int r) { return m_aCh[static_cast<size_t>(r)]; }
  CCLabel& LevelLabel(int r) { return m_aLevel[static_cast<size_t>(r)]; }
  CCButton& InsertOn(int r) { return m_aInsertOn[static_cast<size_t>(r)]; }
  CCButton& PointButton(int r, int k) { return m_aPoint[static_cast<size_t>(INSERT_POINT_COLUMNS * r + k)]; }
  CCButton& DirectButton(int r, int k) { return m_aDirect[static_cast<size_t>(INSERT_POINT_COLUMNS * r + k)]; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void Layout(bool force);
  void ShowInsertOns();
  void ShowPoints();
  void ShowLevels();
  void ShowLevel(int r);
  void ShowInsertOnRow(int r);
  void ShowPointRow(int r);
  void ShowDirectRow(int r);
  void LayoutRow(int r, bool force);
  void ShowAll(bool force);
  bool Paired(int c) const;
  bool Linked(int c) const;
  bool RowShown(int r) const;
  void OnCtrlClick(ui::UINT id, int state);
  void OnVScroll(int code, int position);
  void KeepFocusVisible();
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, const void* info);
  bool OnSceneParam(int param, int channel);
  void OnChannelRefresh(int side, int channel);
  void OnSelect(int channel);
  void OnCursorKey(int key, int shift);
  ui::UINT KeyTarget(ui::UINT f, int key, bool shift);
  ui::UINT PageStep(ui::UINT f, int key);
  ui::UINT Vertical(int column, int r, int key);
  void FocusId(ui::UINT id);

  CCScrollBar m_Scroll;
  std::array<CCLabel, INSERT_POINT_ROWS> m_aName;
  std::array<CCLabel, 6> m_aColumnCaption;
  std::array<CCButton, INSERT_POINT_ROWS * INSERT_POINT_COLUMNS> m_aDirect;
  std::array<CCButton, INSERT_POINT_ROWS * INSERT_POINT_COLUMNS> m_aPoint;
  std::array<CCButton, INSERT_POINT_ROWS> m_aInsertOn;
  std::array<CCLabel, INSERT_POINT_ROWS> m_aCh;
  std::array<CCLabel, INSERT_POINT_ROWS> m_aLevel;
  std::array<CCLabel, INSERT_POINT_ROWS> m_aDb;
  std::array<CCLabel, 2 * INSERT_POINT_COLUMNS> m_aPointCaption;

  bool m_bInput;
  int m_nFirst = 0;
  int m_nCurrentRow = 0;
  std::array<int, INSERT_POINT_ROWS> m_abPaired{};
  std::array<int, INSERT_POINT_ROWS> m_abLinked{};
  std::array<int, INSERT_POINT_ROWS> m_anShownPoint{};
  std::array<int, INSERT_POINT_ROWS> m_anShownDirect{};
  int m_nFunction;
  int m_nMaxFirst;
};
