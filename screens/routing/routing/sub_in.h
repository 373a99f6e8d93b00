#pragma once
// CFSubIn: the SUB IN page of function 14. The sources of SUB IN [L] and [R], the SUB IN CUE,
// the TO MATRIX switch, and twelve blocks, one per MATRIX pair, with the level (or, for a
// paired matrix, the pan) of each source into each matrix. One fixed screen, no scrolling.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "sections/channel/channel_module_blocks.h"
#include "sections/support/channel_title_bar.h"

constexpr ui::UINT SUBIN_TITLE_ID = 512;     // + side; each title's select button is its id + 1
constexpr ui::UINT SUBIN_SELECT_L_ID = 513;
constexpr ui::UINT SUBIN_SELECT_R_ID = 514;
constexpr ui::UINT SUBIN_CUE_ID = 518;
constexpr ui::UINT SUBIN_TO_MATRIX_ID = 519;
constexpr ui::UINT SUBIN_BLOCK_ID = 520;     // + 10 block: the pair button; + 1 + j the knobs
constexpr int SUBIN_BLOCKS = 12;
constexpr int SUBIN_SOURCES = 2;

struct SubInMemory {
  int knobColumn = 0;   // the knob index that last took the focus in any block
};

class CFSubIn : public ui::Window {
 public:
  CFSubIn();
  ~CFSubIn() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  static SubInMemory& Memory();
  static void ResetMemory();
  static ui::UINT PairId(int b) { return SUBIN_BLOCK_ID + static_cast<ui::UINT>(10 * b); }
  static ui::UINT KnobId(int b, int j) { return PairId(b) + 1 + static_cast<ui::UINT>(j); }
  static ui::Point BlockOrigin(int b);

  CCChannelTitleBar& Title(int side) { return m_aTitle[static_cast<size_t>(side)]; }
  CCButton& Cue() { return m_Cue; }
  CCButton& ToMatrix() { return m_ToMatrix; }
  CCLevelPanBlock& Block(int b) { return m_aBlock[static_cast<size_t>(b)]; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void ShowSource(int side);
  void ShowCue();
  void ShowToMatrix();
  void SetupBlock(int b);
  void ShowKnob(int matrix, int src);
  void ShowBlock(int b);
  void InvalidateBlock(int b);
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnPairButton(ui::UINT id);
  void OnDataWheel(int steps, bool shift);
  void OnCtrlFocus(ui::UINT id);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, int bit);
  void OnEngineSetupChange(int address, int length);
  void OnEngineSetupBitChange(int address, int bit);
  void OnPatchChange(int address, int length);
  void OnChannelRefresh(int kind, int channel);
  void OnOutputSelect(int channel);
  void OnCursorKey(int key);
  ui::UINT KeyTarget(ui::UINT f, int key);
  int OwnCueByte() const;
  bool CueLinked() const;

  std::array<CCChannelTitleBar, SUBIN_SOURCES> m_aTitle;
  std::array<CCLabel, SUBIN_SOURCES> m_aCaption;
  CCButton m_Cue;
  CCGroupPanel m_ToMatrixGroup;
  CCButton m_ToMatrix;
  std::array<CCLevelPanBlock, SUBIN_BLOCKS> m_aBlock;
};
