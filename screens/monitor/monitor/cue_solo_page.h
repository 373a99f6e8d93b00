#pragma once
// CFCueSolo: the CUE/SOLO tab of the MONITOR function. How the console's cue works (SOLO mode
// with a confirmation, LAST CUE, CUE OUT, the input, output and DCA cue points and trims) in
// Console Setup, and the SOLO SAFE list of the selected engine's Engine Setup with SET ALL and
// CLEAR ALL. Every control follows the console's echo.
#include <array>
#include <memory>

#include "controls/base/button.h"
#include "controls/base/group_panel.h"
#include "controls/base/message_popup.h"
#include "controls/text/label.h"
#include "controls/values/knob.h"
#include "platform/ui/window.h"
#include "screens/monitor/monitor/marked_panel.h"

constexpr ui::UINT CUE_SOLO = 1280;
constexpr ui::UINT CUE_LAST_CUE = 1281;
constexpr ui::UINT CUE_DCA_UNITY = 1282;
constexpr ui::UINT CUE_IN_PFL = 1284;        // AFL 1285
constexpr ui::UINT CUE_IN_PRE_PAN = 1286;    // POST PAN 1287
constexpr ui::UINT CUE_OUT_PFL = 1288;       // POST ON 1289
constexpr ui::UINT CUE_DCA_PRE_PAN = 1290;   // POST PAN 1291
constexpr ui::UINT CUE_OUT = 1292;
constexpr ui::UINT CUE_IN_TRIM = 1294;       // output trim 1295, DCA trim 1296
constexpr ui::UINT CUE_DCA_TRIM = 1296;
constexpr ui::UINT CUE_SAFE_ST_IN = 1297;    // ST IN k: 1297 + k
constexpr ui::UINT CUE_SAFE_CH = 1305;       // CH n (0-95): 1305 + n
constexpr ui::UINT CUE_SAFE_MIX = 1401;      // MIX n: 1401 + n
constexpr ui::UINT CUE_SAFE_MATRIX = 1449;   // MATRIX m: 1449 + m
constexpr ui::UINT CUE_SAFE_STEREO = 1481;   // STEREO A, B
constexpr ui::UINT CUE_IN_SET_ALL = 1483;    // CLEAR ALL 1484; outputs 1485, 1486
constexpr ui::UINT CUE_OUT_SET_ALL = 1485;

constexpr int CUE_INPUT_SAFES = 96;
constexpr int CUE_ST_INS = 8;
constexpr int CUE_MIXES = 48;
constexpr int CUE_MATRICES = 24;

class CFCueSolo : public ui::Window {
 public:
  CFCueSolo();
  ~CFCueSolo() override;

  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override;

  // The cue writes: to Console Setup A alone unless SOLO is on or the cue is linked.
  static void SetCueBit(int address, int bit, int value);
  static void SetCueByte(int address, int value);
  // Every byte of the input (0) or output (1) SOLO SAFE list set or cleared, in one write.
  static void SetSoloSafeAll(int list, bool clear);
  void ShowSoloCaption(int state);
  void ShowCueOut(int state);
  void ShowDcaUnity(int state);

  // The key map: the control the key moves the focus to, 0 for none.
  static ui::UINT KeyTarget(ui::UINT focused, ui::WPARAM key);

  CCButton* Button(ui::UINT id);
  CCKnob& Trim(int k) { return m_aTrim[static_cast<size_t>(k)]; }
  CPMessage* Confirmation() { return m_pConfirm.get(); }

 private:
  int OnCreate();
  void CreateCuePanels();
  void CreateSafePanels();
  void OnPaint();
  void OnPageRefresh();
  void OnClick(ui::UINT id, int state);
  void OnPopupResult(ui::LPARAM result);
  void OnConsoleSetupBit(int address, int bit);
  void OnConsoleSetup(int address);
  void OnEngineSetup(int address);
  void OnEngineSetupBit(int address, int bit);
  void OnSelectedChannel(bool output, int channel);
  void OnKey(ui::WPARAM key);

  void ShowSolo();
  void ShowInputPoint();
  void ShowOutputPoint();
  void ShowTrim(int k);
  void ShowDca();
  void ShowSafeByte(int address);
  void EnableCue();

  std::unique_ptr<CPMessage> m_pConfirm;
  CFMarkedPanel m_ModePanel, m_InputPanel, m_InSafePanel, m_OutSafePanel;
  CCGroupPanel m_CueOutPanel, m_DcaPanel, m_OutputPanel;
  CCButton m_Solo, m_LastCue, m_CueOut, m_DcaUnity;
  std::array<CCButton, 2> m_aInPoint, m_aInPan, m_aOutPoint, m_aDcaPan;
  std::array<CCKnob, 3> m_aTrim;
  std::array<CCButton, CUE_INPUT_SAFES> m_aCh;
  std::array<CCButton, CUE_ST_INS> m_aStIn;
  std::array<CCButton, CUE_MIXES> m_aMix;
  std::array<CCButton, CUE_MATRICES> m_aMatrix;
  std::array<CCButton, 2> m_aStereo;
  std::array<CCButton, 4> m_aAll;
  std::array<CCLabel, 16> m_aLabel;
};
