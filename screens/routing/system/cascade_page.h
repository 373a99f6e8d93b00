#pragma once
// CFCascade: the CASCADE page of the SYSTEM CONNECTION function: what two cascaded systems
// share. Ninety LINK and bus switches, each showing one bit of the Common Setup area: the
// cascade links (engine select, scene recall, cue and talkback dimmer of each console, DCA
// level and mute, mute masters), the cascaded buses (MIX 1-48, STEREO A/B, cue, talkback and
// comm in of each console) and the talkback-to-comm-in assignment. A click sends the bit
// write; the switch follows the data when the write comes back.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "platform/ui/window.h"
#include "screens/routing/system/system_configuration.h"

constexpr ui::UINT CASCADE_PANEL_ID = 1535;
constexpr ui::UINT CASCADE_SETUP_ID = CASCADE_PANEL_ID + 1;
constexpr ui::UINT CASCADE_FIRST_SWITCH_ID = 1538;
constexpr int CASCADE_SWITCHES = 90;
constexpr ui::UINT CASCADE_LAST_SWITCH_ID = CASCADE_FIRST_SWITCH_ID + CASCADE_SWITCHES - 1;
constexpr int CASCADE_LABELS = 29;

// One switch: its Common Setup byte and bit, its caption and its place.
struct CascadeSwitch {
  int byte;
  int bit;
  const char* caption;
  ui::Rect rect;
};
// Switch n (0-89) has id CASCADE_FIRST_SWITCH_ID + n.
const CascadeSwitch& CascadeSwitchAt(int n);
// The switch a key moves to from `focused`, 0 when the focus stays.
ui::UINT CascadeKeyTarget(ui::UINT focused, ui::WPARAM key);

class CFCascade : public ui::Window {
 public:
  ~CFCascade() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  CCSystemConfiguration& Panel() { return m_Panel; }
  CCDataButton& Switch(int n) { return m_aSwitch[static_cast<size_t>(n)]; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void RefreshByte(int address);

  CCSystemConfiguration m_Panel;
  std::array<CCLabel, CASCADE_LABELS> m_aLabel;
  std::array<CCDataButton, CASCADE_SWITCHES> m_aSwitch;
};
