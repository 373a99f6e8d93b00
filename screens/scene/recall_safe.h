#pragma once
// CFRecallSafe: the RECALL SAFE page of the SCENE function. What every recall leaves alone on
// the selected engine (its Engine Setup): channels, parameter groups, GEQs, DCA groups,
// effects, the head-amp port of each input channel (UNIT), MUTE MASTER, and the SAFE KEY MODE.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "screens/scene/recall_grid.h"

constexpr ui::UINT RS_CH_ID = 1854;
constexpr ui::UINT RS_CH_UNIT_ID = 1855;
constexpr int RS_HEAD_COUNT = 5;

class CFRecallSafe : public ui::Window {
 public:
  CFRecallSafe();
  ~CFRecallSafe() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CRecallGrid& Grid() { return m_Grid; }
  CCButton& KeyMode(bool unit) { return unit ? m_ChUnit : m_Ch; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void ShowSafeFlags();
  void OnClicked(ui::UINT id, int state);
  void OnEngineSetupBytes(int address, int length);
  void OnEngineSetupBit(int address, int bit);
  void OnPatch(int address, int length);

  CRecallGrid m_Grid;
  ui::Bitmap m_Background;
  CCButton m_Ch;
  CCButton m_ChUnit;
  std::array<CCLabel, RS_HEAD_COUNT> m_Heads;
};
