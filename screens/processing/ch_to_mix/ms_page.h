#pragma once
// CFMs: the M/S page of the CH to MIX function: the M/S decode switch and the S-GAIN of the
// input channel pairs, twelve pairs a page, five pages chosen with a scroll bar. Edits go
// out as data writes; the strips change when the write comes back.
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "sections/ms/ms_decode.h"

constexpr ui::UINT MS_SCROLL_ID = 1537;

// What the page keeps over the closing of its function, for the whole program run.
struct MsPageMemory {
  int page = 0;
  ui::UINT focusedId = 0;   // none
  ui::UINT homeId = MS_SCROLL_ID;
};
MsPageMemory& MsMemory();
void ResetMsMemory();

class CFMs : public ui::Window {
 public:
  ~CFMs() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCMsDecode& Section() { return m_Section; }
  CCScrollBar& ScrollBar() { return m_ScrollBar; }
  int MaxPage() const { return m_nMaxPage; }

 private:
  int OnCreate();
  void OnPageRefresh();
  void OnScroll(ui::WPARAM wParam);
  void OnCtrlClick(ui::UINT id, int state);
  void OnCtrlValue(ui::UINT id, int value);
  void OnCtrlFocus(ui::UINT id);
  void OnScene(int address, int length);
  void OnSceneBit(int address, int bit);
  void OnPatch(int address, int length);
  void OnSelect(int channel);
  void OnKey(ui::WPARAM key, bool shift);
  ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift, int* page) const;
  void TurnTo(int page);
  void MoveTo(ui::UINT id);
  // A control of the page or its section by id.
  ui::Window* Control(ui::UINT id) const;
  // The strip showing the channel on the current page, -1 elsewhere.
  int StripOnPage(int channel) const;

  CCMsDecode m_Section;
  CCScrollBar m_ScrollBar;
  int m_nMaxPage = 0;
};
