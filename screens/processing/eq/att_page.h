#pragma once
// CFAtt: the ATT page of the input EQ function: the attenuator and the GAIN ADJ switch of every
// input channel in pages of twelve channel pairs, chosen with a scroll bar, and the AUTO GAIN
// ADJUSTMENT enable with SET ALL and CLEAR ALL above them. Edits go out as data writes; the
// controls change when the write comes back.
#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/eq/gain_adjust_panel.h"

constexpr ui::UINT ATT_SCROLL_ID = 1793;
constexpr ui::UINT ATT_ENABLE_ID = 1878;
constexpr ui::UINT ATT_SET_ALL_ID = 1879;
constexpr ui::UINT ATT_CLEAR_ALL_ID = 1880;
constexpr int ATT_LAST_PAGE = GAIN_PAGES - 1;

// What the page keeps over the closing of its function, for the whole program run.
struct AttPageMemory {
  int page = 0;
  ui::UINT focusedId = 0;                   // none
  ui::UINT lastStripControl = ATT_SCROLL_ID;
};
AttPageMemory& AttMemory();
void ResetAttMemory();

class CFAtt : public ui::Window {
 public:
  ~CFAtt() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCGainAdjust& Panel() { return m_Panel; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  CCButton& EnableButton() { return m_btnEnable; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void ShowEnable();
  void ShowPanelPage(int page);
  void OnCtrlValue(ui::UINT id, int value);
  void OnCtrlClick(ui::UINT id, int state);
  void OnScroll(ui::WPARAM wParam);
  void OnCtrlFocus(ui::UINT id);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnSelect(int channel);
  // Keys (att_page_keys.cpp).
  void OnKey(ui::WPARAM key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, int key, bool shift, int* page) const;
  ui::UINT StripTarget(int strip, int kind, int key, bool shift, int* page) const;
  void MoveTo(ui::UINT id);
  // The strip showing a channel on the current page, -1 elsewhere.
  int StripOnPage(int channel) const;

  CCLabel m_lblTitle;
  CCButton m_btnEnable;
  CCLabel m_lblGainAdj;
  CCButton m_btnSetAll;
  CCButton m_btnClearAll;
  CCGainAdjust m_Panel;
  CCScrollBar m_ScrollBar;
};
