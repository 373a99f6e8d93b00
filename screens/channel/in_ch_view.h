#pragma once
// CFInChView: the CH VIEW page of the input side. One input channel's whole module on one
// screen; a linked pair shows both members side by side wherever the module has a second
// side. Every edit goes out through a setter; a control shows the new value only when the
// write comes back as a data change.
#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/graphs/dyna_graph.h"
#include "controls/graphs/eq_graph.h"
#include "controls/text/label.h"
#include "controls/values/fader.h"
#include "controls/values/knob.h"
#include "controls/values/pair_button.h"
#include "controls/values/scroll_bar.h"
#include "platform/ui/window.h"
#include "screens/channel/ch_view_meters.h"
#include "screens/channel/in_ch_view_popups.h"
#include "sections/delay/delay_unit.h"
#include "sections/support/channel_title_bar.h"
#include "sections/unit/unit_sel_parm.h"

namespace ui {
class DC;
}

constexpr int IN_CH_VIEW_SECTIONS = 13;   // the last two only while a linked pair is shown
constexpr int IN_CH_VIEW_SINGLE_SECTIONS = 11;
extern const std::array<ui::Rect, IN_CH_VIEW_SECTIONS> InChViewSectionRects;

constexpr int MIX_SEND_ROWS = 3;
constexpr int MIX_SCROLL_MAX = 21;   // MIX 43-48 on the top row's pair

// Control ids of the page.
enum InChViewId : ui::UINT {
  ID_TITLE_BAR = 1224,   // its SEL button + 1, pair button + 2
  ID_GAIN_GANG = 1230,
  ID_LIBRARY = 1229,     // INPUT CH LIBRARY
  ID_AB_LINK = 1231,
  ID_UNIT_PANEL = 1232,  // the second panel 13 on
  ID_EQ_GRAPH = 1258,
  ID_EQ_ON = 1259,
  ID_GATE_GRAPH = 1260,
  ID_COMP_GRAPH = 1261,
  ID_GATE_ON = 1262,
  ID_COMP_ON = 1263,
  ID_DELAY = 1264,       // + 3 side: ON + 1, knob + 2
  ID_MIX_PAIR = 1270,    // + 3 side + row
  ID_SEND_KNOB = 1276,   // + 6 side + 2 row + column
  ID_SEND_ON = 1288,
  ID_SEND_PRE_POST = 1300,
  ID_PAN = 1312,         // + side
  ID_PAN_BUTTONS = 1314, // + 3 side + k: VARI PANLINK, FIXED MIXPAN, TO ST
  ID_RECALL_SAFE = 1320,
  ID_MUTE_SAFE = 1321,
  ID_CUE = 1322,
  ID_ON = 1323,
  ID_FADER = 1324,
  ID_MIX_SCROLL = 1327,
  ID_LCR = 1328,
  ID_INSERT_ON = 1329,
  ID_DCA = 1330,         // + n
  ID_MUTE_GROUP = 1342,  // + n
};

// One side's MIX SEND panel: a see-through window over the page's frame and grid, its
// controls in the panel's coordinates.
struct MixSendPanel {
  CCGroupPanel panel;
  CCLabel title;
  CCLabel channelName;
  std::array<CCLabel, 6> levelCaption;
  std::array<CCKnob, 6> knob;
  std::array<CCLabel, 6> dbLabel;
  std::array<CCButton, 6> on;
  std::array<CCButton, 6> prePost;
  std::array<CCLabel, 6> mixNumber;
  std::array<CCLabel, 6> mixName;   // inside its number label: the MIX's short name
  std::array<CCPairButton, 3> mixPair;
  CCLabel panCaption;
  CCKnob pan;
  std::array<CCButton, 3> panButtons;
};

class CFInChView : public ui::Window {
 public:
  ~CFInChView() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void SetChannel(int channel);
  void RefreshAll();
  void LayoutMixSends();
  void RefreshMixSends();
  void ScrollToMix(int mix);

  int Channel() const { return m_nChannel; }
  bool Paired() const { return m_bPaired; }
  int FirstMix() const { return m_nFirstMix; }
  const CCChannelTitleBar& TitleBar() const { return m_TitleBar; }
  CCChannelTitleBar& TitleBar() { return m_TitleBar; }
  const CCFader& Fader() const { return m_Fader; }
  const CCButton& OnButton() const { return m_On; }
  const CCButton& Cue() const { return m_Cue; }
  const CCButton& Dca(int n) const { return m_aDca[static_cast<size_t>(n)]; }
  const MixSendPanel& Panel(int side) const { return m_aPanel[static_cast<size_t>(side)]; }
  const CCScrollBar& ScrollBar() const { return m_Scroll; }
  const CCLabel& InsertPoint() const { return m_InsertPoint; }
  const CCDelayUnit& DelayUnit(int side) const { return m_aDelayUnit[static_cast<size_t>(side)]; }
  const CCUnitSelParm& UnitPanel(int side) const { return m_aUnitPanel[static_cast<size_t>(side)]; }
  const LevelMeterPanel& HeadAmpMeters() const { return m_HeadAmpMeters; }
  const LevelMeterPanel& EqMeters() const { return m_EqMeters; }
  // 0 GATE, 1 COMP.
  const DynaMeterPanel& DynaMeters(int k) const { return m_aDynaMeters[static_cast<size_t>(k)]; }
  const LevelMeterPanel& ChannelMeters() const { return m_ChannelMeters; }

  // The control that takes the focus after MIX m is selected, or -1.
  int FocusForMix(int m) const;
  int PopupKind() const { return m_nPopupKind; }
  int SendColumn() const { return m_nSendColumn; }

  // The scroll position every instance of the page opens at, for the rest of the run.
  static void ResetMixScroll();

 private:
  int OnCreate();
  void CreateMixSendPanel(int side);
  void OnPaint();
  void DrawSections(ui::DC& dc);
  void OnPageActivate();
  // Keys, wheel, focus and popups; true when the message was taken.
  bool OnFocusMessage(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  ui::Window* ShownControl(int id, bool mustBeEnabled) const;
  int FirstShown(std::span<const int> candidates) const;
  int FindOverrideTarget(int key, int id) const;
  int WalkFocus(int key, int from) const;
  void FocusCurrent();
  void MoveFocus(int key);
  void PressFocused(int id);
  void StepFocused(int steps);
  void OnCtrlFocus(int id);
  void OnOutputSelect(int mix);
  void OpenPopup(InChViewPopupKind kind);
  void ClosePopup();
  void OnGraphClick(int id);
  bool ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);
  void OnCtrlClick(int id, int on);
  void OnCtrlValue(int id, int value);
  void OnVScroll(int code, int position);
  void OnGroupClick(int n, int kind, int on);
  bool OnUnitPanelControl(int id, int value, bool knob);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, int bit, int count);
  void OnCommonSetupChange(int address, int length);
  void OnConsoleSetupChange(int address, int length);
  void OnConsoleStatusChange(int address, int length);
  void OnEngineStatusChange(int address, int length);
  void OnUnitChange(int address, int length);
  // The de-emphasis mark of the sides whose port is `port` or `port` + 1.
  void RefreshDeEmphasis(int port);
  void OnPairingChange(int kind, int channel);
  void OnPairButton(int id);
  // The console's touched fader and pan knobs, shown live while they are held.
  void UpdateLiveFaderPan();

  void ShowUnitSection();
  void ShowHeadAmpMeters();
  void ShowEqMeters();
  void ShowDynaMeters();
  void ShowChannelMeters();
  void ShowGroupButtons();
  void ShowProcessingButtons();
  void ShowEqGraph();
  void ShowDynaGraphs();
  void RefreshDelay();
  bool OnDelayControl(int id, int value, bool knob);
  void ShowSafes();
  void ShowFaderColumn();
  void ShowFader();
  void ShowChannelOn();
  void ShowInsert();
  void ShowSendOn(int channel, int mix);
  void ShowSendPrePost(int channel, int mix);
  void ShowSendLevel(int channel, int mix);
  void ShowSendKnobStyle(int channel, int mix);
  void ShowPan();
  void ShowPanStyle(int channel);
  void ShowPanButtons();
  bool Belongs(int channel) const;
  // Whether `channel` is the shown channel or its pair partner.
  bool InShownPair(int channel) const { return channel >= 0 && (channel & ~1) == (m_nChannel & ~1); }
  int SidePort(int side) const;
  bool MixVisible(int mix) const { return mix >= m_nFirstMix && mix < m_nFirstMix + 2 * MIX_SEND_ROWS; }
  int SideCount() const { return m_bPaired ? 2 : 1; }
  int Selected() const;

  int m_nChannel = 0;
  bool m_bPaired = false;
  bool m_bWasPaired = false;
  int m_nFirstMix = 0;
  int m_nSendColumn = 0;   // the MIX SEND column the focus was last in
  int m_nPopupKind = IN_POPUP_NONE;
  std::unique_ptr<ui::Window> m_pPopup;
  bool m_bFaderTouched = false;
  std::array<bool, 2> m_abPanTouched{};

  CCChannelTitleBar m_TitleBar;
  std::array<CCUnitSelParm, 2> m_aUnitPanel;
  CCEqGraph m_EqGraph;
  CCDynaGraph m_GateGraph;
  CCDynaGraph m_CompGraph;
  std::array<CCDelayUnit, 2> m_aDelayUnit;
  LevelMeterPanel m_HeadAmpMeters;
  CCButton m_GainGang;
  CCButton m_AbLink;
  LevelMeterPanel m_EqMeters;
  CCLabel m_EqLabel;
  CCButton m_EqOn;
  CCLabel m_GateLabel;
  CCLabel m_CompLabel;
  CCButton m_GateOn;
  CCButton m_CompOn;
  std::array<DynaMeterPanel, 2> m_aDynaMeters;
  std::array<CCLabel, 2> m_aDelayLabel;
  std::array<MixSendPanel, 2> m_aPanel;
  CCScrollBar m_Scroll;
  CCLabel m_DcaLabel;
  std::array<CCButton, 12> m_aDca;
  CCLabel m_MuteLabel;
  std::array<CCButton, 12> m_aMuteGroup;
  CCLabel m_SafeLabel;
  CCButton m_RecallSafe;
  CCButton m_MuteSafe;
  CCLabel m_LcrLabel;
  CCButton m_Lcr;
  CCLabel m_InsertLabel;
  CCLabel m_InsertPoint;
  CCButton m_InsertOn;
  LevelMeterPanel m_ChannelMeters;
  CCFader m_Fader;
  CCButton m_Cue;
  CCButton m_On;
  CCButton m_Library;
};
