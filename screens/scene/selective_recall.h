#pragma once
// CFSelectiveRecall: the SELECTIVE RECALL page of the SCENE function. What a recall of the
// current scene restores (RECALL PARAMETER mode) or leaves alone (SAFE PARAMETER mode), per
// channel, per parameter group and per GEQ, DCA group and effect, kept in the Scene area with
// the scene. Switching the mode asks first and starts from a clean selection.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/bitmap.h"
#include "screens/scene/recall_grid.h"

class CPMessage;

constexpr ui::UINT SR_ENABLE_ID = 1856;
constexpr ui::UINT SR_RECALL_PARAMETER_ID = 1857;
constexpr ui::UINT SR_SAFE_PARAMETER_ID = 1858;
constexpr int SR_HEAD_COUNT = 5;

class CFSelectiveRecall : public ui::Window {
 public:
  CFSelectiveRecall();
  ~CFSelectiveRecall() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CRecallGrid& Grid() { return m_Grid; }
  CCButton& Enable() { return m_Enable; }
  CCButton& ModeButton(bool recall) { return recall ? m_RecallParameter : m_SafeParameter; }
  CCLabel& Head(int n) { return m_Heads[static_cast<size_t>(n)]; }
  CPMessage* Confirmation() const { return m_pConfirm.get(); }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void ShowEnable();
  void ShowMode();
  void OnClicked(ui::UINT id, int state);
  void OpenConfirmation(int pending);
  void OnPopupResult(ui::LPARAM result);
  void ChangeMode(bool recall);
  void OnSceneBytes(int address, int length);
  void OnSceneBit(int address, int bit);

  CRecallGrid m_Grid;
  ui::Bitmap m_Background;
  CCLabel m_Title;
  CCButton m_Enable;
  CCLabel m_ModeLabel;
  CCButton m_RecallParameter;
  CCButton m_SafeParameter;
  std::array<CCLabel, SR_HEAD_COUNT> m_Heads;
  std::unique_ptr<CPMessage> m_pConfirm;
  int m_nPendingMode = 0;   // 0 none, 1 RECALL PARAMETER, 2 SAFE PARAMETER
};
