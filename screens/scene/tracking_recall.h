#pragma once
// CFTrackingRecall: the TRACKING RECALL page of the SCENE function. Whether tracking recall is
// on, OFFSET LOCK, and for every input, stereo input, MIX, MATRIX, STEREO bus and DCA group
// whether it takes part and its fader offset (-15.0 to +15.0 dB), in the Tracking area. The
// 48 main strips show the channel set chosen under DISPLAY SELECT.
#include <array>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/geq_fader.h"
#include "platform/ui/window.h"

constexpr ui::UINT TR_TRACKING_ID = 1537;
constexpr ui::UINT TR_DISPLAY_FIRST_ID = 1538;   // INPUT [PANEL], [1-48], [49-96], MIX, MATRIX
constexpr ui::UINT TR_SET_ALL_ID = 1543;
constexpr ui::UINT TR_CLEAR_ALL_ID = 1544;
constexpr ui::UINT TR_OFFSET_LOCK_ID = 1545;
constexpr int TR_MAIN_STRIPS = 48;
constexpr int TR_PAIR_STRIPS = 4;
constexpr int TR_DCA_STRIPS = 12;
constexpr int TR_SCALE_LABELS = 5;

// DISPLAY SELECT choices.
enum TrackingDisplay : int {
  TRACKING_INPUT_PANEL = 0,
  TRACKING_INPUT_1_48 = 1,
  TRACKING_INPUT_49_96 = 2,
  TRACKING_MIX = 3,
  TRACKING_MATRIX = 4,
  TRACKING_DISPLAY_COUNT = 5,
};

// The DISPLAY SELECT choice, kept for the whole run (tests reset it).
struct TrackingDisplayMemory {
  int choice = TRACKING_INPUT_1_48;
};
TrackingDisplayMemory& TrackingDisplaySelect();

// What a control id of the page stands for: group kind (0-12), position in the kind, the
// channel index it shows and whether it is a fader.
struct TrackingControl {
  int kind = -1;
  int position = -1;
  int index = -1;
  bool fader = false;
};
// Rows: the first ON-button id and the first fader id of each group kind (0: none).
struct TrackingControlIds {
  ui::UINT firstButton;
  ui::UINT firstFader;
};
constexpr int TRACKING_KIND_COUNT = 13;
extern const TrackingControlIds TrackingControlIdTable[TRACKING_KIND_COUNT];

class CFTrackingRecall : public ui::Window {
 public:
  CFTrackingRecall();
  ~CFTrackingRecall() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  struct TrackingStrip {
    CCLabel name;
    CCButton on;
    CCGeqFader fader;
    int index = 0;
  };
  struct TrackingPairStrip {
    std::array<CCLabel, 2> names;
    CCButton on;
    std::array<CCGeqFader, 2> faders;
    int stereoInput = 0;
  };

  TrackingStrip& Main(int i) { return m_Main[static_cast<size_t>(i)]; }
  TrackingPairStrip& Pair(int p) { return m_Pairs[static_cast<size_t>(p)]; }
  TrackingStrip& Stereo(int a) { return m_Stereo[static_cast<size_t>(a)]; }
  TrackingStrip& Dca(int n) { return m_Dca[static_cast<size_t>(n)]; }
  CCLabel& Caption(int n) { return n == 0 ? m_CaptionA : m_CaptionB; }
  CCButton& Tracking() { return m_Tracking; }
  int BlockFirst(int b) const { return m_anBlockFirst[static_cast<size_t>(b)]; }

  int FindStripOfChannel(int mode, int channel) const;
  int FindPairOfStereoInput(int mode, int s) const;
  TrackingControl DecodeControlId(int mode, ui::UINT id) const;
  static ui::UINT ControlIdOf(int kind, bool fader, int position);

 private:
  int OnCreate();
  void OnPaint();
  void OnPageRefresh();
  void ShowDisplayMode(int mode);
  void LayOut(int mode);
  void FillBlock(int mode, int block, int first);
  void FillPairBlock(int block, int first);
  void UpdateOffsetEnable(int mode);
  void UpdateFixedOffsetEnable();
  void ShowFixedOffsets();
  void ShowTrackingButton();
  void OnControlClicked(ui::UINT id, int state);
  void OnFaderChanged(ui::UINT id, int value);
  void SetAllTracking(bool set);
  void OnAreaTracking(int address, int bit);   // bit -1: a byte write
  void OnSelInputChannel(int t);
  void OnSelOutputChannel(int o);
  void OnKey(int key, bool shift);
  ui::UINT KeyRule(ui::UINT from, int key, bool shift) const;
  bool IsShown(ui::UINT id) const;
  void Focus(ui::UINT id);
  void Redraw(const ui::Rect& r);

  CCLabel m_TrackingLabel;
  CCButton m_Tracking;
  CCLabel m_DisplayLabel;
  std::array<CCButton, TRACKING_DISPLAY_COUNT> m_Display;
  CCButton m_SetAll;
  CCButton m_ClearAll;
  CCButton m_OffsetLock;
  CCLabel m_Picture;
  CCLabel m_CaptionA;
  CCLabel m_CaptionB;
  CCLabel m_StInLabel;
  CCLabel m_StereoLabel;
  CCLabel m_DcaLabel;
  std::array<CCLabel, TR_SCALE_LABELS> m_Scales;
  std::array<TrackingStrip, TR_MAIN_STRIPS> m_Main;
  std::array<TrackingPairStrip, TR_PAIR_STRIPS> m_Pairs;
  std::array<TrackingStrip, 2> m_Stereo;
  std::array<TrackingStrip, TR_DCA_STRIPS> m_Dca;
  int m_nNumbering = 0;
  std::array<int, 6> m_anBlockFirst{};
};
