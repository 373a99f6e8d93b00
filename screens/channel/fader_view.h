#pragma once
// CFFaderView: the FADER VIEW page of both CH VIEW functions. Up to 68 narrow strips (number,
// ON, a small level fader, CUE): 48 in the main area, the stereo strips beside them and the
// 12 DCA groups, for the layer chosen with the five DISPLAY CH buttons. Every edit goes out
// as a data write; a strip changes only when the write comes back.
#include <array>
#include <cstdint>

#include "controls/base/button.h"
#include "controls/text/label.h"
#include "controls/values/geq_fader.h"
#include "platform/ui/window.h"

enum FaderViewLayer : uint8_t {
  LAYER_INPUT_PANEL = 0,   // has no content: its button stays disabled
  LAYER_INPUT_LOW = 1,     // CH 1-48, ST IN 1-4
  LAYER_INPUT_HIGH = 2,    // CH 49-96, ST IN 5-8
  LAYER_MIX = 3,
  LAYER_MATRIX = 4,
  LAYER_COUNT = 5,
};

enum FaderStripKind : int {
  STRIP_INPUT_LOW = 2,     // main strips 0-23 of layer 1
  STRIP_INPUT_UPPER = 3,   // main strips 24-47 of layer 1
  STRIP_INPUT2_LOW = 4,
  STRIP_INPUT2_UPPER = 5,
  STRIP_STEREO_INPUT = 6,
  STRIP_MIX_LOW = 7,
  STRIP_MIX_UPPER = 8,
  STRIP_MATRIX = 9,
  STRIP_STEREO = 10,
  STRIP_DCA = 11,
  STRIP_NONE = 12,
};

enum FaderStripPart : int { STRIP_PART_ON = 0, STRIP_PART_FADER = 1, STRIP_PART_CUE = 2, STRIP_PART_NONE = 3 };

constexpr int FADER_VIEW_MAIN_STRIPS = 48;
constexpr int FADER_VIEW_SIDE_STRIPS = 8;
constexpr int FADER_VIEW_DCA_STRIPS = 12;
constexpr ui::UINT FADER_VIEW_LAYER_ID = 1225;   // + layer
constexpr int CUE_ON_FACE = 536;
constexpr int CUE_OFF_FACE = 923;

// The layer each function showed last, for the rest of the run (never saved).
struct FaderViewMemory {
  uint8_t input = LAYER_INPUT_LOW;
  uint8_t output = LAYER_MIX;
};
FaderViewMemory& LastFaderViewLayer();
void ResetLastFaderViewLayer();

struct FaderViewStrip {
  CCLabel number;
  CCButton on;          // the mute button on a DCA strip
  CCGeqFader fader;
  CCButton cue;
  int channel = -1;     // main and side strips: what the strip shows now
};

struct DecodedStripId {
  int channel = -1;
  int kind = STRIP_NONE;
  int part = STRIP_PART_NONE;
};

class CFFaderView : public ui::Window {
 public:
  ~CFFaderView() override;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  void SelectLayer(int layer);
  DecodedStripId DecodeControlId(int id) const;
  // The id of a part of strip `index` of a kind (counted as the kind counts), -1 for none.
  static int ControlIdFor(int kind, int part, int index);
  // Mapping 1-2: an input channel by the pair mode; 3-4: an output position the caller made
  // relative. The main strip showing it, or -1.
  int FindStrip(int mapping, int channel) const;
  int FindSideStrip(int offset) const;

  // The control a cursor step from `id` goes to, before hidden controls are passed over.
  int StepUp(int id, bool shift) const;
  int StepDown(int id, bool shift) const;
  int StepLeft(int id, bool shift) const;
  int StepRight(int id, bool shift) const;
  // The keyboard focus to the control of the focus id the page level holds.
  void FocusCurrent();

  int Layer() const { return m_nLayer; }
  bool InputFunction() const { return m_bInputFunction; }
  const FaderViewStrip& MainStrip(int s) const { return m_aMain[static_cast<size_t>(s)]; }
  const FaderViewStrip& SideStrip(int s) const { return m_aSide[static_cast<size_t>(s)]; }
  const FaderViewStrip& DcaStrip(int s) const { return m_aDca[static_cast<size_t>(s)]; }
  const CCButton& LayerButton(int layer) const { return m_aLayerButton[static_cast<size_t>(layer)]; }
  const CCLabel& Title(int n) const { return m_aTitle[static_cast<size_t>(n)]; }

 private:
  int OnCreate();
  void OnPaint();
  void OnPageActivate();
  void OnCtrlClick(int id, int state);
  void OnFaderMove(int id, int value);
  void OnSceneChange(int address, int length);
  void OnSceneBitChange(int address, int bit);
  void OnEngineSetupChange(int address, int length);
  void OnConsoleSetupBitChange(int address, int bit);

  struct FocusedStrip {
    int kind;
    int part;
    int index;
  };
  FocusedStrip Focused(int id) const;
  int LowerKindOfLayer() const;
  bool IsShownControl(int id) const;
  int Walk(int id, int key, bool shift) const;
  void OnCursorKey(ui::WPARAM key, ui::LPARAM shift);
  void FocusStrip(int kind, int index);
  void OnInputSelect(int channel);
  void OnOutputSelect(int channel);

  void CreateStrip(FaderViewStrip& strip, ui::Point origin, int column, int onId, int faderId, int cueId,
                   bool numberPerPair);
  void LayoutLayer(int layer);
  void ShowLayerControls(int layer);
  void ShowStrip(FaderViewStrip& strip, bool show);
  void FillBlock(int layer, int first, int block);
  void FillSideBlock(int layer, int first, int block);
  void RefreshDcaStrips();
  void RefreshCues();
  void FillInputStrip(FaderViewStrip& strip, int channel);
  void FillOutputStrip(FaderViewStrip& strip, int channel);
  void OnStripButton(int id, int state);
  void SetInputOnButton(FaderViewStrip& strip, int channel);
  static void SetOutputOnButton(FaderViewStrip& strip, bool on);
  static void SetDcaMuteButton(FaderViewStrip& strip, bool muted);
  static void SetCueButton(FaderViewStrip& strip, bool on);
  static void SetStripFader(FaderViewStrip& strip, int address);
  FaderViewStrip* StripShowingInput(int channel);
  FaderViewStrip* StripShowingOutput(int channel);
  int InputChannelAt(int position) const;
  int InputPositionOf(int channel) const;

  bool m_bInputFunction = false;
  uint8_t m_nLayer = LAYER_INPUT_LOW;
  std::array<CCButton, LAYER_COUNT> m_aLayerButton;
  std::array<FaderViewStrip, FADER_VIEW_MAIN_STRIPS> m_aMain;
  std::array<FaderViewStrip, FADER_VIEW_SIDE_STRIPS> m_aSide;
  std::array<FaderViewStrip, FADER_VIEW_DCA_STRIPS> m_aDca;
  std::array<CCLabel, 7> m_aScale;
  std::array<CCLabel, 5> m_aTitle;   // main upper, main lower, side, "DISPLAY CH", "DCA"
  std::array<int, 6> m_anBlockFirst{};
  uint32_t m_nPairMode = 0;
};
