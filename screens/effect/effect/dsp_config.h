#pragma once
// CFDspConfig: the DSP CONFIG page. The selected engine's DSP allocation (how many racks may run
// the branded effect models, each taking two GEQs) as a radio list of the nine configurations;
// a new row is confirmed before it is written, and the list follows the written byte.
#include <array>
#include <cstdint>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"

class CPMessage;

constexpr int DSP_CONFIG_ROWS = 9;
constexpr ui::UINT DSP_CONFIG_RADIO_ID = 1793;   // + row

class CFDspConfig : public ui::Window {
 public:
  CFDspConfig();
  ~CFDspConfig() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void ClosePopup();
  void FocusCurrentControl();

  CPMessage* Popup() const { return m_pPopup.get(); }
  bool Confirming() const { return m_bConfirming; }
  int PendingChoice() const { return m_byPending; }
  CCGroupPanel& OuterPanel() { return m_Outer; }
  CCButton& Radio(int n) { return m_aRadio[static_cast<size_t>(n)]; }
  CCLabel& EffectLabel(int n) { return m_aRowLabel[static_cast<size_t>(n)]; }
  CCLabel& GeqLabel(int n) { return m_aRowLabel[static_cast<size_t>(DSP_CONFIG_ROWS + n)]; }

 private:
  int OnCreate();
  void OnPageActivate();
  void OnCtrlClick(ui::UINT id, int state);
  void OnPopupResult(ui::WPARAM wParam, ui::LPARAM result);
  void OnEngineSetupChange(int address, int count);
  void OnCursorKey(ui::WPARAM key, ui::LPARAM shift);
  void ShowAllocation();

  CCGroupPanel m_Outer;
  CCGroupPanel m_Inner;
  CCLabel m_Title;
  std::array<CCLabel, 4> m_aHeader;
  std::array<CCButton, DSP_CONFIG_ROWS> m_aRadio;
  std::array<CCLabel, 2 * DSP_CONFIG_ROWS> m_aRowLabel;   // the EFFECT labels, then the GEQ labels
  std::unique_ptr<CPMessage> m_pPopup;
  bool m_bConfirming = false;
  uint8_t m_byPending = 0;
};
