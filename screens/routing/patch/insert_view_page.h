#pragma once
// CFInsertView: the INSERT VIEW page of function 8 and the INSERT/DIRECT VIEW page of function
// 16. It draws the selected channel's signal flow (and its pair partner's as a second row):
// the processing blocks, the insert send and return, the fader and ON switch and, on the
// input side, the five direct-out taps with the direct-out level. The user sets the insert
// point, INSERT ON, the direct-out point and level from the diagram and opens the processing
// popups from the blocks.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "screens/routing/patch/insert_view_popups.h"
#include "sections/support/channel_title_bar.h"

namespace ui {
class DC;
}

constexpr ui::UINT INSERT_VIEW_TITLE_ID = 2896;
constexpr ui::UINT INSERT_VIEW_SEL_ID = 2897;
constexpr ui::UINT INSERT_VIEW_PAIR_ID = 2898;
constexpr ui::UINT INSERT_VIEW_FADER_ID = 2923;      // + row
constexpr ui::UINT INSERT_VIEW_ON_ID = 2926;
constexpr ui::UINT INSERT_VIEW_BLOCK_ID = 2927;      // + blocks per row x row + block
constexpr ui::UINT INSERT_VIEW_POINT_ID = 2939;      // + 5 row + point
constexpr ui::UINT INSERT_VIEW_DIRECT_ID = 2949;     // + direct-out point
constexpr ui::UINT INSERT_VIEW_KNOB_ID = 2954;       // + row
constexpr int INSERT_VIEW_ROWS = 2;
constexpr int INSERT_VIEW_POINTS = 5;
constexpr int INSERT_VIEW_INPUT_BLOCKS = 6;          // ATT HPF EQ GATE COMP DELAY
constexpr int INSERT_VIEW_OUTPUT_BLOCKS = 4;         // ATT EQ COMP DELAY

class CFInsertView : public ui::Window {
 public:
  explicit CFInsertView(int function);
  ~CFInsertView() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  bool InputSide() const { return m_bInput; }
  bool Paired() const;
  int Selected() const;
  // The selected channel names a channel of the page's side: a byte past them shows and
  // writes nothing.
  bool HasChannel() const;
  int InsertPoint() const { return m_nInsertPoint; }
  int DirectPoint() const { return m_nDirectPoint; }
  bool InsertOnShown() const { return m_bInsertOn != 0; }
  int OpenPopupKind() const { return m_nOpenPopup; }
  ui::Window* OpenPopup() const { return m_pPopup.get(); }

  CCChannelTitleBar& TitleBar() { return m_TitleBar; }
  CCButton& InsertOnButton() { return m_InsertOn; }
  CCButton& Block(int row, int b) { return m_aBlock[static_cast<size_t>(BlocksPerRow() * row + b)]; }
  CCButton& PointButton(int row, int k) { return m_aPoint[static_cast<size_t>(INSERT_VIEW_POINTS * row + k)]; }
  CCButton& DirectButton(int p) { return m_aDirect[static_cast<size_t>(p)]; }
  CCKnob& Knob(int row) { return m_aKnob[static_cast<size_t>(row)]; }
  CCLabel& FaderSymbol(int row) { return m_aFader[static_cast<size_t>(row)]; }
  CCLabel& InsertOutLabel(int row) { return m_aInsertOut[static_cast<size_t>(row)]; }
  CCLabel& InsertInLabel(int row) { return m_aInsertIn[static_cast<size_t>(row)]; }
  CCLabel& LastLabel(int row) { return m_aLast[static_cast<size_t>(row)]; }
  CCLabel& NameLabel(int row) { return m_aName[static_cast<size_t>(row)]; }
  CCLabel& SourceLabel(int row) { return m_aSource[static_cast<size_t>(row)]; }

 private:
  int BlocksPerRow() const { return m_bInput ? INSERT_VIEW_INPUT_BLOCKS : INSERT_VIEW_OUTPUT_BLOCKS; }
  int RowChannel(int row) const;
  int OnCreate();
  void CreateRow(int row);
  void OnPaint();
  void PaintRow(ui::DC& dc, int row);
  void PaintInsertRoute(ui::DC& dc, int row, int lineY, int o);
  void PaintDirectRoute(ui::DC& dc, int row, int lineY, int o);
  void OnPageActivate();
  void TakeSide();
  void RefreshControls();
  void RefreshNames();
  void ShowInsertOn(int on);
  void ShowInsertPoint();
  void ShowDirectPoint();
  void ShowDirectOutLevel(int row);
  void RedrawDiagram();
  void OnCtrlClick(ui::UINT id);
  void OnBlockClick(int b);
  void OnCtrlValue(ui::UINT id, int value);
  void OnPopupResult(ui::WPARAM wParam);
  void OnSelect(bool output, int channel);
  void OnPairingChanged(int side, int channel);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, const void* info);
  void OnPatchChange(int address, int length);
  bool ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void MoveFocus(int key);
  ui::UINT KeyTarget(ui::UINT f, int key) const;
  ui::UINT BlockKey(int row, int b, int key) const;
  ui::UINT PointKey(int row, int k, int key) const;
  ui::UINT DirectKey(int p, int key) const;
  ui::UINT PairTarget() const;
  ui::UINT BlockId(int row, int b) const;
  void PressFocused(ui::UINT f);

  int m_bInsertOn = 0;
  int m_bInput;
  int m_nScreen;
  int m_nDirectPoint = 0;
  int m_nInsertPoint = 0;

  CCChannelTitleBar m_TitleBar;
  std::array<CCButton, 2 * INSERT_VIEW_INPUT_BLOCKS> m_aBlock;
  std::array<CCButton, INSERT_VIEW_ROWS * INSERT_VIEW_POINTS> m_aPoint;
  CCButton m_InsertOn;
  std::array<CCButton, INSERT_VIEW_POINTS> m_aDirect;
  std::array<CCKnob, INSERT_VIEW_ROWS> m_aKnob;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aLevelCaption;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aDbCaption;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aFader;
  std::array<CCLabel, 4> m_aHeading;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aName;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aShortName;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aSource;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aInsertOut;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aInsertIn;
  std::array<CCLabel, INSERT_VIEW_ROWS> m_aLast;

  std::unique_ptr<ui::Window> m_pPopup;
  int m_nOpenPopup = INSERT_POPUP_NONE;
};
