#pragma once
// CFStOutDigital: the ST OUT DIGITAL tab of the MONITOR function. Dither on or off and the
// dither word length (16-24 bits) of the digital STEREO OUT A and B. Its writes go through
// the parameter lock: a locked write is not sent and the console message says so.
#include <array>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "screens/monitor/monitor/monitor_tab_ids.h"

class CFStOutDigital : public ui::Window {
 public:
  CFStOutDigital();
  ~CFStOutDigital() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The key map: the control the key moves the focus to from `focused`, 0 for none.
  static ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift);

  CCButton* Button(ui::UINT id);

 private:
  struct Output {
    CCLabel name, unit;
    CCButton dither;
    std::array<CCButton, SOD_LENGTHS> length;
  };
  int OnCreate();
  void OnPageRefresh();
  void OnClick(ui::UINT id, int state);
  void OnKey(ui::WPARAM key, bool shift);
  void ShowOutput(int output);
  void ShowDither(int output);

  CCGroupPanel m_Panel;
  CCLabel m_Title;
  std::array<Output, 2> m_aOutput;
};
