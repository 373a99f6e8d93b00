#pragma once
// CFOutChView: the CH VIEW page of the output side. One MIX, MATRIX or STEREO bus with its
// whole module on one screen; a paired bus (and every STEREO bus) shows both members side by
// side wherever the module has a second side. Every edit goes out through a setter; a control
// shows the new value only when the write comes back as a data change.
#include <array>
#include <cstdint>
#include <memory>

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

namespace ui {
class DC;
}

// The page's section frames: 0-9 for one side, 10 and 11 the second side's.
constexpr int OUT_CH_VIEW_SECTIONS = 12;
constexpr int OUT_CH_VIEW_SINGLE_SECTIONS = 10;
extern const std::array<ui::Rect, OUT_CH_VIEW_SECTIONS> OutChViewSectionRects;

constexpr int MATRIX_SEND_ROWS = 3;
constexpr int MATRIX_SCROLL_MAX = 9;   // MATRIX 19-24 on the rows

// Control ids of the page.
enum OutChViewId : ui::UINT {
  OUTV_TITLE_BAR = 1224,   // its SEL button + 1, pair button + 2
  OUTV_LIBRARY = 1229,
  OUTV_EQ_GRAPH = 1230,
  OUTV_EQ_ON = 1231,
  OUTV_COMP_GRAPH = 1232,
  OUTV_COMP_ON = 1233,
  OUTV_PAN = 1234,          // + side
  OUTV_TO_ST_POINT = 1236,
  OUTV_TO_ST = 1237,
  OUTV_DELAY = 1238,        // + 3 side: ON + 1, knob + 2
  OUTV_MATRIX_PAIR = 1244,  // + 3 side + row
  OUTV_SEND_KNOB = 1250,    // + 6 side + 2 row + column
  OUTV_SEND_POINT = 1262,   // + 3 side + point
  OUTV_TO_MATRIX_ON = 1268, // + side
  OUTV_RECALL_SAFE = 1270,
  OUTV_MUTE_SAFE = 1271,
  OUTV_CUE = 1272,
  OUTV_ON = 1273,
  OUTV_BAL = 1274,
  OUTV_FADER = 1275,
  OUTV_METER_POINT = 1276,  // + 0 PRE, 1 POST
  OUTV_MATRIX_SCROLL = 1278,
  OUTV_LCR_MONO = 1279,
  OUTV_INSERT_ON = 1280,
  OUTV_DCA = 1281,          // + k: DCA 9-12
  OUTV_MUTE_GROUP = 1285,   // + k: MUTE 9-12
};

// One side's TO MATRIX panel: six sends as three rows of two, in the panel's coordinates.
struct MatrixSendPanel {
  CCGroupPanel panel;
  CCLabel title;
  CCLabel channelName;
  std::array<CCLabel, 6> role;
  std::array<CCKnob, 6> knob;
  std::array<CCLabel, 6> dbLabel;
  std::array<CCLabel, 6> number;
  std::array<CCLabel, 6> shortName;   // inside its number label
  std::array<CCPairButton, MATRIX_SEND_ROWS> pair;
  CCGroupPanel sendPointPanel;        // the radio group of the three send points
  std::array<CCButton, 3> sendPoint;
  CCButton toMatrixOn;
};

class CFOutChView : public ui::Window {
 public:
  ~CFOutChView() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void SetChannel(int channel);
  void RefreshAll();
  void LayoutMatrixSends();
  void ShowMatrixPanel(int side, bool shown);
  void RefreshMatrixSends();
  void ShowMatrixSend(int channel, int matrix);

  // 0 MIX, 1 MATRIX, 2 STEREO A, 3 STEREO B.
  static int OutputKind(int channel);
  static bool IsOutputChannel(int channel);
  static const char* OnOffText(int state) { return state ? "ON" : "OFF"; }
  // The scroll position, last thumb request and TO MATRIX column every instance shares.
  static void ResetSharedState();
  static int MatrixScrollPos();
  static int LastThumbPos();
  static int MatrixColumn();

  int Channel() const { return m_nChannel; }
  bool Paired() const { return m_bPaired; }
  int FirstMatrix() const { return m_nFirstMatrix; }
  int PopupKind() const { return m_nPopupKind; }
  bool FaderTouched() const { return m_bFaderTouched; }
  const CCChannelTitleBar& TitleBar() const { return m_TitleBar; }
  const CCFader& Fader() const { return m_Fader; }
  const CCKnob& Pan(int side) const { return m_aPan[static_cast<size_t>(side)]; }
  const CCKnob& Balance() const { return m_Bal; }
  // The page's button of that id, or null.
  const CCButton* Button(ui::UINT id) const;
  const CCLabel& LcrMonoLabel() const { return m_LcrMonoLabel; }
  const CCLabel& InsertPoint() const { return m_InsertPoint; }
  const CCLabel& DcaLabel() const { return m_DcaLabel; }
  const MatrixSendPanel& Panel(int side) const { return m_aPanel[static_cast<size_t>(side)]; }
  const CCScrollBar& ScrollBar() const { return m_Scroll; }
  const CCDelayUnit& DelayUnit(int side) const { return m_aDelayUnit[static_cast<size_t>(side)]; }
  const CCEqGraph& EqGraph() const { return m_EqGraph; }
  const CCDynaGraph& CompGraph() const { return m_CompGraph; }
  const CCLevelMeter& EqMeter(int side) const { return m_EqMeters.meters.meter[static_cast<size_t>(side)]; }
  const CCLevelMeter& CompAMeter(int side) const { return m_CompMeters.reduction.meter[static_cast<size_t>(side)]; }
  const CCLevelMeter& CompBMeter(int side) const { return m_CompMeters.level.meter[static_cast<size_t>(side)]; }
  const CCLevelMeter& ChannelMeter(int side) const { return m_ChannelMeters.meters.meter[static_cast<size_t>(side)]; }

  // The control that takes the focus after output `channel` is selected, or -1.
  int FocusForChannel(int channel) const;

 private:
  struct SharedState {
    int matrixScrollPos = 0;
    int lastThumbPos = 0;
    int matrixColumn = 0;
  };
  static SharedState& Shared();

  int OnCreate();
  void CreateToStereo();
  void CreateMatrixPanel(int side);
  void CreateChannelMeters();
  void OnEraseBkgnd(ui::DC& dc);
  void DrawMatrixGrid(ui::DC& dc);
  void OnPaint();
  void OnPageActivate();
  void OnOutputSelect(int channel);

  // Show operations.
  void ShowEqMeters();
  void ShowEqGraph();
  void ShowEqOn();
  void ShowCompMeters();
  void ShowCompGraph();
  void ShowCompOn();
  void RefreshToStereo();
  void ShowPan();
  void ShowToStereo();
  void ShowToStereoPoint();
  void RefreshDelay();
  void ShowDelayOn();
  void ShowFader();
  void ShowMuteSafe();
  void ShowRecallSafe();
  void ShowCue();
  void ShowChannelOn();
  void ShowLcrMono();
  void ShowInsertPoint();
  void ShowInsertOn();
  void ShowDcaAssign(int n);
  void ShowMuteGroupAssign(int n);
  void ShowChannelMeters();
  void EnableMeterPoint();
  void ShowMeterPoint();
  void ShowMatrixSendPoint();
  void ShowToMatrixOn();
  void RedrawGraph(ui::Window& graph);

  // Edits.
  void OnCtrlClick(int id, int lParam);
  void OnCtrlValue(int id, int value);
  void OnGroupClick(int k, int kind, int on);
  void OnVScroll(int code, int position);
  void OnPairButton(int id);

  // Popups.
  void OpenPopup(OutChViewPopupKind kind);
  void ClosePopup();
  void OnGraphClick(int id);
  void ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam);

  // Data changes.
  void OnSceneChange(int first, int length);
  void OnSceneBitChange(int address, int bit);
  void OnEngineSetupChange(int first, int length);
  void OnEngineSetupBitChange(int address, int bit);
  void OnCommonSetupChange(int first, int length);
  // The console's touched fader, shown live while it is held.
  void UpdateLiveFader();
  void OnChannelRefresh(int side, int channel);

  // Keys and focus.
  void OnCursorKey(ui::WPARAM key, ui::LPARAM shift);
  void OnDataWheel(ui::WPARAM steps, ui::LPARAM lParam);
  void MoveFocus(int key);
  int MatrixGridMove(int key, int focus) const;
  void StepFocused(int steps);
  void OnCtrlFocus(int id);
  void FocusCurrent();
  int Layout() const;
  ui::Window* ShownControl(int id) const;

  int Selected() const;
  bool InShownPair(int channel) const;
  bool Shows(int channel) const { return channel == m_nChannel || (m_bPaired && channel == m_nChannel + 1); }
  bool MatrixVisible(int matrix) const { return matrix >= m_nFirstMatrix && matrix < m_nFirstMatrix + 2 * MATRIX_SEND_ROWS; }
  bool IsMix() const { return m_nChannel >= 0 && m_nChannel < 48; }
  bool IsMatrix() const { return OutputKind(m_nChannel) == 1; }
  int SideCount() const { return m_bPaired ? 2 : 1; }

  int m_nChannel = 0;
  bool m_bPaired = false;
  int m_nFirstMatrix = 0;
  bool m_bFaderTouched = false;

  CCChannelTitleBar m_TitleBar;
  CCButton m_Library;
  LevelMeterPanel m_EqMeters;
  CCEqGraph m_EqGraph;
  CCButton m_EqOn;
  CCLabel m_EqLabel;
  DynaMeterPanel m_CompMeters;
  CCDynaGraph m_CompGraph;
  CCButton m_CompOn;
  CCLabel m_CompLabel;
  CCGroupPanel m_ToStPanel;
  CCLabel m_ToStLabel;
  std::array<CCLabel, 2> m_aSideLabel;   // "[L]", "[R]"
  std::array<CCKnob, 2> m_aPan;
  std::array<CCLabel, 2> m_aPanLabel;
  CCButton m_ToStPoint;
  CCButton m_ToSt;
  std::array<CCLabel, 2> m_aDelayLabel;
  std::array<CCDelayUnit, 2> m_aDelayUnit;
  std::array<MatrixSendPanel, 2> m_aPanel;
  CCScrollBar m_Scroll;
  CCLabel m_DcaLabel;
  std::array<CCButton, 4> m_aDca;
  CCLabel m_MuteLabel;
  std::array<CCButton, 4> m_aMuteGroup;
  CCLabel m_SafeLabel;
  CCButton m_RecallSafe;
  CCButton m_MuteSafe;
  CCLabel m_LcrMonoLabel;
  CCButton m_LcrMono;
  CCLabel m_InsertLabel;
  CCLabel m_InsertPoint;
  CCButton m_InsertOn;
  LevelMeterPanel m_ChannelMeters;
  std::array<CCButton, 2> m_aMeterPoint;
  CCLabel m_BalLabel;
  CCKnob m_Bal;
  CCFader m_Fader;
  CCButton m_Cue;
  CCButton m_On;

  int m_nPopupKind = OUT_POPUP_NONE;
  std::unique_ptr<ui::Window> m_pPopup;
};
