/*
 * Builds a page of cue switches, trim knobs and SOLO SAFE lists, and keeps them in step with
 * CSystemData. Clicks and knob moves reach WindowProc as messages and are written to the store;
 * the store's change messages come back through WindowProc to the Show methods, which read the
 * byte again before setting the controls. WMU_PAGE_REFRESH re-reads both areas at once. Cue
 * settings lie in Console Setup, the safe lists in the Engine Setup of the selected engine.
 * Switching SOLO on takes a detour: nothing is stored until the popup held in m_pConfirm reports
 * its result.
 */
#include "screens/monitor/monitor/cue_solo_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"

namespace {

// Console Setup bytes of the cue.
constexpr int kCueOutByte = 177;          // bit 0
constexpr int kCueInPointByte = 179;      // bit 0 AFL, bit 1 POST PAN
constexpr int kCueOutPointByte = 180;     // 0 PFL, 1 POST ON
constexpr int kCueTrimFirst = 181;        // input, output, DCA trims: signed dB -20..+10
constexpr int kCueDcaByte = 265;          // bit 0 POST PAN, bit 1 DCA UNITY
constexpr int kCueSoloBit = 0;
constexpr int kCueLastCueBit = 1;
constexpr int kCueTrimFloor = -20;
constexpr int kCueTrimCeiling = 10;
// A knob counts positions from 0, so -20 dB is position 0, 0 dB is 20 and +10 dB is 30.
constexpr int kCueTrimSteps = kCueTrimCeiling - kCueTrimFloor;
// The text index runs against the value: +10 dB is text 0, 0 dB is text 10 and -20 dB is text 30.
constexpr int kCueGainTextZero = 10;      // the gain texts count down from +10
constexpr int kCueKnobType = 5;
// The trim knobs' windows in their panels; the DCA panel repeats the INPUT panel's place.
constexpr ui::Rect kCueInTrimRect{11, 37, 60, 86};
constexpr ui::Rect kCueOutTrimRect{14, 37, 62, 86};
// Engine Setup: the SOLO SAFE lists.
constexpr int kSafeInputs = 176;
constexpr int kSafeStIn = 188;
constexpr int kSafeMix = 190;
constexpr int kSafeMatrix = 196;
constexpr int kSafeStereo = 199;
// 12 bytes for 96 channels and 2 for the ST INs, so the input list ends where MIX starts: 176 + 14
// = 190.
constexpr int kSafeInputBytes = 14;
// 6 bytes of MIX, 3 of MATRIX and 1 of STEREO: 190 + 10 = 200, which is kSafeEnd, one past the
// last byte.
constexpr int kSafeOutputBytes = 10;
constexpr int kSafeEnd = 200;
// Selected-channel numbers count both sides of an ST IN: 96 + 2 * 8 = 112.
constexpr int kCueSelectedInputs = 112;
// 48 MIX, 24 MATRIX and two numbers for each of the two STEREO switches: 76.
constexpr int kCueSelectedOutputs = 76;
constexpr ui::COLORREF kCueBand = 0x393939;
// The dark bands behind the SOLO switch and behind the input trim, inside the panels' frames.
constexpr PanelMark kCueModeMarks[] = {{{5, 22, 95, 67}, kCueBand}};
constexpr PanelMark kCueInputMarks[] = {{{5, 30, 73, 112}, kCueBand}};
// The separator lines of a SOLO SAFE panel, from the first row of switches to under the last:
// grey with white to its right, in the gap before the block that starts right after them.
constexpr int kCueRuleTop = 60, kCueRuleBottom = 290;
// Each x gives two marks, a grey and a white one, so three lines fill the six places. Being
// constexpr, the tables below have static storage and outlive the panels, as SetMarks requires.
constexpr std::array<PanelMark, 6> CueRules(std::array<int, 3> xs) {
  std::array<PanelMark, 6> marks{};
  for (size_t i = 0; i < xs.size(); ++i) {
    const std::array<PanelMark, 2> rule = EngravedUpright(xs[i], kCueRuleTop, kCueRuleBottom);
    marks[2 * i] = rule[0];
    marks[2 * i + 1] = rule[1];
  }
  return marks;
}
// Input: between the four blocks of 24 channels. Output: between the two MIX blocks, before
// MATRIX and before STEREO.
constexpr auto kCueInSafeRules = CueRules({89, 165, 241});
constexpr auto kCueOutSafeRules = CueRules({88, 166, 250});
constexpr ui::Rect kCueConfirmRect{0, 0, 300, 150};

CSystemData* CueStore() { return CSystemData::Instance(); }
// Without a store every byte reads as 0, so the Show methods need no test of their own.
int CueCs(int address) {
  const CSystemData* sd = CueStore();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}
int CueEngine() {
  const CSystemData* sd = CueStore();
  return sd ? sd->GetSelectedEngine() : 0;
}
// Reads from the engine selected at the moment of the call, so a page shown again after an engine
// change takes the new engine's bytes.
int CueEs(int address) {
  const CSystemData* sd = CueStore();
  return sd ? sd->GetEngineSetupByte(address, sd->GetSelectedEngine()) : 0;
}

// The place of a channel switch in its grid: block b, row r, left or right.
ui::Rect CueGridRect(int x0, int k) {
  // Numbers run left, right, then down a row, with 12 rows to a block. For x0 = 15 and k = 37:
  // block 1, row 6, right column, so left is 15 + 76 + 32 = 123 and top is 60 + 108 + 5 = 173.
  const int block = k / 24;
  const int row = (k % 24) / 2;
  const int left = x0 + 76 * block + 32 * (k % 2);
  // The lower six rows move down 5 pixels, which splits a block into two halves of 12 switches.
  const int top = 60 + 18 * row + (row >= 6 ? 5 : 0);
  return {left, top, left + 30, top + 17};
}

}  // namespace

CFCueSolo::CFCueSolo() = default;

// The popup goes first because it was created with this page as its owner. Destroy runs here,
// while the members and this class's WindowProc still exist; in the base destructor both would be
// gone.
CFCueSolo::~CFCueSolo() {
  m_pConfirm.reset();
  Destroy();
}

// Null when the window found is not a CCButton, so callers must test the result.
CCButton* CFCueSolo::Button(ui::UINT id) { return dynamic_cast<CCButton*>(FindDescendant(id)); }

// ---- Creation ---------------------------------------------------------------------------

int CFCueSolo::OnCreate() {
  CreateCuePanels();
  CreateSafePanels();
  return 0;
}

// Each panel is created before its controls, which take it as their parent and give their places
// in its coordinates.
void CFCueSolo::CreateCuePanels() {
  auto toggle = [](CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, parent, id, BUTTON_TOGGLE, true, ui::kWhite, 0);
  };
  // WS_GROUP on the first button of each pair starts a new group, so choosing AFL doesn't release
  // PRE PAN or POST PAN in the same panel.
  auto radio = [](CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id, bool first) {
    b.Create(text, ui::WS_VISIBLE | (first ? WS_GROUP : 0u), r, parent, id, BUTTON_RADIO, true, ui::kWhite, 0);
  };
  // `rect` is the knob's window (inclusive); its value label stands right under it.
  auto trim = [this](int k, const ui::Rect& rect, ui::Window* parent) {
    // k is the order of the stored bytes and of the ids: 0 input, 1 output, 2 DCA. That is why the
    // DCA panel builds knob 2 and the OUTPUT panel knob 1.
    CCKnob& knob = m_aTrim[static_cast<size_t>(k)];
    const ui::Size name = KnobTypeTable[kCueKnobType].nameSize;
    knob.Create(rect, ui::Rect::FromSize(rect.left, rect.bottom + 1, name.cx, name.cy), parent,
                CUE_IN_TRIM + static_cast<ui::UINT>(k), kCueTrimSteps, kCueKnobType);
    knob.SetCaptions("-20", "+10");
  };
  m_ModePanel.Create("MODE", {11, 15, 110, 128}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_ModePanel.SetMarks(kCueModeMarks);
  toggle(m_Solo, "SOLO OFF", {11, 23, 88, 59}, &m_ModePanel, CUE_SOLO);
  toggle(m_LastCue, "LAST CUE", {11, 70, 88, 106}, &m_ModePanel, CUE_LAST_CUE);
  m_CueOutPanel.Create("CUE OUT", {117, 37, 211, 104}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  toggle(m_CueOut, "OFF", {5, 19, 88, 57}, &m_CueOutPanel, CUE_OUT);

  m_InputPanel.Create("INPUT", {217, 15, 417, 128}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_InputPanel.SetMarks(kCueInputMarks);
  radio(m_aInPoint[0], "PFL", {82, 31, 117, 66}, &m_InputPanel, CUE_IN_PFL, true);
  radio(m_aInPoint[1], "AFL", {82, 67, 117, 102}, &m_InputPanel, CUE_IN_PFL + 1, false);
  radio(m_aInPan[0], "PRE PAN", {125, 67, 188, 84}, &m_InputPanel, CUE_IN_PRE_PAN, true);
  radio(m_aInPan[1], "POST PAN", {125, 85, 188, 102}, &m_InputPanel, CUE_IN_PRE_PAN + 1, false);
  m_aLabel[0].Create("PFL TRIM", {6, 20, 70, 32}, &m_InputPanel, CONTROL_ID_NONE)->SetFont(0);
  trim(0, kCueInTrimRect, &m_InputPanel);
  m_aLabel[1].Create("dB", {58, 90, 74, 100}, &m_InputPanel, CONTROL_ID_NONE)->SetFont(0);

  m_DcaPanel.Create("DCA", {424, 15, 591, 128}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_aLabel[2].Create("DCA TRIM", {6, 20, 80, 32}, &m_DcaPanel, CONTROL_ID_NONE)->SetFont(0);
  trim(2, kCueInTrimRect, &m_DcaPanel);
  m_aLabel[3].Create("dB", {58, 90, 74, 100}, &m_DcaPanel, CONTROL_ID_NONE)->SetFont(0);
  m_aLabel[4].Create("DCA UNITY", {91, 24, 160, 36}, &m_DcaPanel, CONTROL_ID_NONE)->SetFont(0);
  toggle(m_DcaUnity, "OFF", {91, 38, 154, 55}, &m_DcaPanel, CUE_DCA_UNITY);
  // These two are toggles, not radio buttons, so nothing but ShowDca keeps them opposite: it sets
  // both from one bit.
  toggle(m_aDcaPan[0], "PRE PAN", {91, 67, 154, 84}, &m_DcaPanel, CUE_DCA_PRE_PAN);
  toggle(m_aDcaPan[1], "POST PAN", {91, 85, 154, 102}, &m_DcaPanel, CUE_DCA_PRE_PAN + 1);

  m_OutputPanel.Create("OUTPUT", {597, 15, 764, 128}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  radio(m_aOutPoint[0], "PFL", {91, 67, 154, 84}, &m_OutputPanel, CUE_OUT_PFL, true);
  radio(m_aOutPoint[1], "POST ON", {91, 85, 154, 102}, &m_OutputPanel, CUE_OUT_PFL + 1, false);
  m_aLabel[5].Create("PFL TRIM", {6, 20, 70, 32}, &m_OutputPanel, CONTROL_ID_NONE)->SetFont(0);
  trim(1, kCueOutTrimRect, &m_OutputPanel);
  m_aLabel[6].Create("dB", {60, 90, 76, 100}, &m_OutputPanel, CONTROL_ID_NONE)->SetFont(0);
}

void CFCueSolo::CreateSafePanels() {
  auto toggle = [](CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, parent, id, BUTTON_TOGGLE, true, ui::kWhite, 0);
  };
  auto push = [](CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, parent, id, BUTTON_MOMENTARY, true, ui::kWhite, 0);
  };
  char caption[12];
  m_InSafePanel.Create(nullptr, {10, 135, 417, 430}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_InSafePanel.SetMarks(kCueInSafeRules);
  m_aLabel[7].Create("INPUT SOLO SAFE", {8, 6, 200, 20}, &m_InSafePanel, CONTROL_ID_NONE)->SetFont(0);
  m_aLabel[8].Create("INPUT", {15, 44, 200, 56}, &m_InSafePanel, CONTROL_ID_NONE)->SetFont(0);
  // The captions are the plain channel numbers 1 to 96 for now; OnPageRefresh replaces them with
  // the numbers the store gives.
  for (int n = 0; n < CUE_INPUT_SAFES; ++n) {
    std::snprintf(caption, sizeof caption, "%2d", n + 1);
    toggle(m_aCh[static_cast<size_t>(n)], caption, CueGridRect(15, n), &m_InSafePanel, CUE_SAFE_CH + static_cast<ui::UINT>(n));
  }
  for (int k = 0; k < CUE_ST_INS; ++k) {
    std::snprintf(caption, sizeof caption, "ST IN %d", k + 1);
    // The rows keep the grid's 18-pixel step, but the gap comes after four: ST IN 5 (k = 4) has
    // its top at 60 + 72 + 5 = 137.
    const int top = 60 + 18 * k + (k >= 4 ? 5 : 0);
    toggle(m_aStIn[static_cast<size_t>(k)], caption, {326, top, 389, top + 17}, &m_InSafePanel,
           CUE_SAFE_ST_IN + static_cast<ui::UINT>(k));
  }
  // The four SET ALL and CLEAR ALL ids must stay consecutive, inputs before outputs and set before
  // clear, because OnClick works out list and action from the distance to the first.
  push(m_aAll[0], "SET ALL", {320, 5, 389, 22}, &m_InSafePanel, CUE_IN_SET_ALL);
  push(m_aAll[1], "CLEAR ALL", {320, 23, 389, 40}, &m_InSafePanel, CUE_IN_SET_ALL + 1);

  m_OutSafePanel.Create(nullptr, {423, 135, 764, 430}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_OutSafePanel.SetMarks(kCueOutSafeRules);
  m_aLabel[9].Create("OUTPUT SOLO SAFE", {8, 6, 200, 20}, &m_OutSafePanel, CONTROL_ID_NONE)->SetFont(0);
  m_aLabel[10].Create("MIX", {14, 44, 140, 56}, &m_OutSafePanel, CONTROL_ID_NONE)->SetFont(0);
  m_aLabel[11].Create("MATRIX", {173, 44, 240, 56}, &m_OutSafePanel, CONTROL_ID_NONE)->SetFont(0);
  m_aLabel[12].Create("STEREO", {258, 229, 330, 241}, &m_OutSafePanel, CONTROL_ID_NONE)->SetFont(0);
  for (int n = 0; n < CUE_MIXES; ++n) {
    std::snprintf(caption, sizeof caption, "%2d", n + 1);
    toggle(m_aMix[static_cast<size_t>(n)], caption, CueGridRect(14, n), &m_OutSafePanel, CUE_SAFE_MIX + static_cast<ui::UINT>(n));
  }
  for (int m = 0; m < CUE_MATRICES; ++m) {
    std::snprintf(caption, sizeof caption, "%2d", m + 1);
    toggle(m_aMatrix[static_cast<size_t>(m)], caption, CueGridRect(173, m), &m_OutSafePanel,
           CUE_SAFE_MATRIX + static_cast<ui::UINT>(m));
  }
  toggle(m_aStereo[0], "STEREO A", {258, 245, 321, 262}, &m_OutSafePanel, CUE_SAFE_STEREO);
  toggle(m_aStereo[1], "STEREO B", {258, 263, 321, 280}, &m_OutSafePanel, CUE_SAFE_STEREO + 1);
  push(m_aAll[2], "SET ALL", {255, 5, 324, 22}, &m_OutSafePanel, CUE_OUT_SET_ALL);
  push(m_aAll[3], "CLEAR ALL", {255, 23, 324, 40}, &m_OutSafePanel, CUE_OUT_SET_ALL + 1);
}

// ---- Shows ------------------------------------------------------------------------------

void CFCueSolo::ShowSoloCaption(int state) { m_Solo.SetText(state ? "SOLO ON" : "SOLO OFF"); }

// State and caption change together, as the switch tells its state by its text too.
void CFCueSolo::ShowCueOut(int state) {
  m_CueOut.SetState(state ? 1 : 0, false);
  m_CueOut.SetText(state ? "ON" : "OFF");
}

void CFCueSolo::ShowDcaUnity(int state) {
  m_DcaUnity.SetState(state ? 1 : 0, false);
  m_DcaUnity.SetText(state ? "ON" : "OFF");
}

// LAST CUE is stored inverted: its switch is lit while bit 1 is clear. A mode byte of 1 shows SOLO
// ON with LAST CUE lit; a byte of 2 shows SOLO OFF with LAST CUE dark.
void CFCueSolo::ShowSolo() {
  const int mode = CueCs(CS_CUE_MODE);
  const int solo = (mode >> kCueSoloBit) & 1;
  m_Solo.SetState(solo, false);
  ShowSoloCaption(solo);
  m_LastCue.SetState(((mode >> kCueLastCueBit) & 1) ? 0 : 1, false);
}

// Two independent choices share the byte: a value of 2 lights PFL (bit 0 clear) and POST PAN (bit
// 1 set).
void CFCueSolo::ShowInputPoint() {
  const int b = CueCs(kCueInPointByte);
  m_aInPoint[(b & 1) ? 1 : 0].SetState(1, false);
  m_aInPoint[(b & 1) ? 0 : 1].SetState(0, false);
  m_aInPan[(b & 2) ? 1 : 0].SetState(1, false);
  m_aInPan[(b & 2) ? 0 : 1].SetState(0, false);
}

void CFCueSolo::ShowOutputPoint() {
  // The mask keeps the index at 0 or 1 whatever else the byte holds.
  const int post = CueCs(kCueOutPointByte) & 1;
  m_aOutPoint[static_cast<size_t>(post)].SetState(1, false);
  m_aOutPoint[static_cast<size_t>(1 - post)].SetState(0, false);
}

// The stored byte is signed, so it goes through int8_t before the clamp: 246 becomes -10, which
// shows text 20 and knob position 10. A byte of 128 becomes -128 and shows as -20.
void CFCueSolo::ShowTrim(int k) {
  // A byte outside the trim's range shows the nearest end.
  const int v = std::clamp(static_cast<int>(static_cast<int8_t>(CueCs(kCueTrimFirst + k))), kCueTrimFloor, kCueTrimCeiling);
  CCKnob& knob = m_aTrim[static_cast<size_t>(k)];
  knob.SetName(GainText(kCueGainTextZero - v));
  knob.SetValue(v - kCueTrimFloor);
}

// A byte of 3 shows POST PAN lit and DCA UNITY ON; a byte of 0 shows PRE PAN lit and DCA UNITY
// OFF.
void CFCueSolo::ShowDca() {
  const int b = CueCs(kCueDcaByte);
  m_aDcaPan[0].SetState((b & 1) ? 0 : 1, false);
  m_aDcaPan[1].SetState((b & 1) ? 1 : 0, false);
  ShowDcaUnity((b >> 1) & 1);
}

// Finds the list from the address and the switch from the bit: address 177, bit 3 is channel index
// 8 * 1 + 3 = 11, captioned 12 by default. The address must lie within 176 to 199: a lower one
// gives a negative index, and a higher one would be taken for STEREO.
void CFCueSolo::ShowSafeByte(int address) {
  const int b = CueEs(address);
  for (int bit = 0; bit < 8; ++bit) {
    const int on = (b >> bit) & 1;
    if (address < kSafeStIn) {
      m_aCh[static_cast<size_t>(8 * (address - kSafeInputs) + bit)].SetState(on, false);
    } else if (address < kSafeMix) {
      // An ST IN owns two neighbouring bits, and the even one decides what is shown. Address 189,
      // bit 2 is index 4 + 1 = 5, ST IN 6. OnClick writes both bits alike.
      if (bit % 2 == 0) m_aStIn[static_cast<size_t>(4 * (address - kSafeStIn) + bit / 2)].SetState(on, false);
    } else if (address < kSafeMatrix) {
      m_aMix[static_cast<size_t>(8 * (address - kSafeMix) + bit)].SetState(on, false);
    } else if (address < kSafeStereo) {
      m_aMatrix[static_cast<size_t>(8 * (address - kSafeMatrix) + bit)].SetState(on, false);
    } else if (bit < 2) {
      m_aStereo[static_cast<size_t>(bit)].SetState(on, false);
    }
  }
}

// CS_PREVIEW holds one bit for each engine: with a byte of 2 and engine 1 selected, the cue
// controls are disabled. The SOLO SAFE switches are left as they are.
void CFCueSolo::EnableCue() {
  const bool preview = ((CueCs(CS_PREVIEW) >> CueEngine()) & 1) != 0;
  for (CCButton* b : {&m_LastCue, &m_aInPoint[0], &m_aInPoint[1], &m_aInPan[0], &m_aInPan[1], &m_aOutPoint[0],
                      &m_aOutPoint[1], &m_DcaUnity, &m_aDcaPan[0], &m_aDcaPan[1], &m_CueOut})
    b->SetEnable(!preview);
  for (CCKnob& knob : m_aTrim) knob.SetEnable(!preview, true);
  // SOLO needs more than the others: it can be pressed only where the console number is 0.
  m_Solo.SetEnable(!preview && CueCs(CS_CONSOLE_NUMBER) == 0);
}

// Re-reads the page's stored values, so it needs no record of what changed while the page was not
// being updated.
void CFCueSolo::OnPageRefresh() {
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  ShowSolo();
  EnableCue();
  ShowInputPoint();
  ShowOutputPoint();
  for (int k = 0; k < 3; ++k) ShowTrim(k);
  ShowDca();
  ShowCueOut(CueCs(kCueOutByte) & 1);
  if (const CSystemData* sd = CueStore()) {
    char name[DISPLAY_NAME_SIZE] = {};
    char caption[8];
    for (int n = 0; n < CUE_INPUT_SAFES; ++n) {
      // Starts as the channel's own index, so that number is still there if the call leaves it
      // alone.
      int shown = n;
      sd->GetInputChannelName(n, name, &shown, 0);
      // The clamp keeps the caption within 1 to 96, so it also fits the small buffer.
      std::snprintf(caption, sizeof caption, "%2d", std::clamp(shown, 0, CUE_INPUT_SAFES - 1) + 1);
      m_aCh[static_cast<size_t>(n)].SetText(caption);
    }
  }
  for (int address = kSafeInputs; address < kSafeEnd; ++address) ShowSafeByte(address);
  GetSkinHost().RegisterPageFocus(&m_LastCue, 0);
}

// ---- Writes -----------------------------------------------------------------------------

void CFCueSolo::SetCueBit(int address, int bit, int value) {
  CSystemData* sd = CueStore();
  if (!sd) return;
  // The test is made anew for each write, so a change of link or SOLO counts from the next click.
  // With SOLO on, a click on AFL goes to both Console Setups even if the link bit is 0.
  const bool both = sd->GetCommonSetupBit(CM_CUE_LINK, 0) != 0 || sd->GetConsoleSetupBit(CS_CUE_MODE, kCueSoloBit, 0) != 0;
  if (both) sd->SetConsoleSetupBitBoth(address, bit, value);
  else sd->SetConsoleSetupBit(address, bit, value, 0);
}

void CFCueSolo::SetCueByte(int address, int value) {
  CSystemData* sd = CueStore();
  if (!sd) return;
  // The same test as in SetCueBit, for a setting that is stored as a whole byte.
  const bool both = sd->GetCommonSetupBit(CM_CUE_LINK, 0) != 0 || sd->GetConsoleSetupBit(CS_CUE_MODE, kCueSoloBit, 0) != 0;
  if (both) sd->SetConsoleSetupByteBoth(address, value);
  else sd->SetConsoleSetupByte(address, value, 0);
}

void CFCueSolo::SetSoloSafeAll(int list, bool clear) {
  CSystemData* sd = CueStore();
  if (!sd) return;
  // List 0 covers bytes 176 to 189, channels and ST INs together; the other covers 190 to 199.
  const int first = list == 0 ? kSafeInputs : kSafeMix;
  const int length = list == 0 ? kSafeInputBytes : kSafeOutputBytes;
  // Sized for the longer input list, so the 10 output bytes fit as well.
  std::array<uint8_t, kSafeInputBytes> bytes{};
  const int engine = sd->GetSelectedEngine();
  sd->GetEngineSetupStr(first, bytes.data(), length, engine);
  // 0xFF also sets both bits of each ST IN pair, as a click on the single switch does.
  std::fill_n(bytes.begin(), length, clear ? 0 : 0xFF);
  sd->SetEngineSetupStr(first, bytes.data(), length, engine);
}

// Turns a control's id into a write to the store and sets no control itself; the store's change
// message does that. Without a store a click does nothing.
void CFCueSolo::OnClick(ui::UINT id, int state) {
  CSystemData* sd = CueStore();
  if (!sd) return;
  const int engine = sd->GetSelectedEngine();
  const int on = state ? 1 : 0;
  if (id == CUE_SOLO) {
    // Switching on only opens the question, and OnPopupResult writes the bit. Switching off needs
    // no answer and is written at once.
    if (on) {
      // A second click while the question is open must not replace the popup.
      if (m_pConfirm) return;
      auto popup = std::make_unique<CPMessage>(kCueConfirmRect, this, "SOLO MODE", MESSAGE_CANCEL_OK, 30);
      if (!popup->IsCreated()) return;
      popup->SetText("Will change to solo mode.", "Are you sure ?");
      popup->Run();
      m_pConfirm = std::move(popup);
    } else {
      // Cleared in both Console Setups, just as OnPopupResult sets it in both.
      sd->SetConsoleSetupBitBoth(CS_CUE_MODE, kCueSoloBit, 0);
    }
  } else if (id == CUE_LAST_CUE) {
    // Inverted to match ShowSolo: lighting the switch stores 0.
    SetCueBit(CS_CUE_MODE, kCueLastCueBit, 1 - on);
  } else if (id == CUE_IN_PFL || id == CUE_IN_PFL + 1) {
    // The value comes from which button was clicked, not from its state: id 1284 gives 0 for PFL,
    // 1285 gives 1 for AFL.
    SetCueBit(kCueInPointByte, 0, static_cast<int>(id - CUE_IN_PFL));
  } else if (id == CUE_IN_PRE_PAN || id == CUE_IN_PRE_PAN + 1) {
    SetCueBit(kCueInPointByte, 1, static_cast<int>(id - CUE_IN_PRE_PAN));
  } else if (id == CUE_OUT_PFL || id == CUE_OUT_PFL + 1) {
    SetCueByte(kCueOutPointByte, static_cast<int>(id - CUE_OUT_PFL));
  } else if (id == CUE_OUT) {
    // CUE OUT is written directly to one Console Setup, so neither the link nor SOLO carries it to
    // the other.
    sd->SetConsoleSetupBit(kCueOutByte, 0, on, 0);
  } else if (id == CUE_DCA_UNITY) {
    SetCueBit(kCueDcaByte, 1, on);
  } else if (id == CUE_DCA_PRE_PAN || id == CUE_DCA_PRE_PAN + 1) {
    SetCueBit(kCueDcaByte, 0, static_cast<int>(id - CUE_DCA_PRE_PAN));
  } else if (id >= CUE_SAFE_CH && id < CUE_SAFE_CH + CUE_INPUT_SAFES) {
    const int ch = static_cast<int>(id - CUE_SAFE_CH);
    sd->SetEngineSetupBit(EngineSetupInputBitAddress(kSafeInputs, ch), ch % 8, on, engine);
  } else if (id >= CUE_SAFE_ST_IN && id < CUE_SAFE_ST_IN + CUE_ST_INS) {
    const int k = static_cast<int>(id - CUE_SAFE_ST_IN);
    // Four ST INs share a byte, two bits each. ST IN 6 (k = 5) is byte 189 with bits 2 and 3, and
    // as k is odd, bit 3 is written first.
    const int address = kSafeStIn + k / 4;
    const int even = 2 * (k % 4);
    // The console takes the pair's odd bit first for odd ST INs.
    const int first = k % 2 ? even + 1 : even;
    sd->SetEngineSetupBit(address, first, on, engine);
    // The other bit of the pair gets the same value, which lets ShowSafeByte look at the even one
    // alone.
    sd->SetEngineSetupBit(address, first == even ? even + 1 : even, on, engine);
  } else if (id >= CUE_SAFE_MIX && id < CUE_SAFE_MIX + CUE_MIXES) {
    const int n = static_cast<int>(id - CUE_SAFE_MIX);
    // MIX 21 (n = 20) is byte 190 + 2 = 192, bit 4.
    sd->SetEngineSetupBit(kSafeMix + n / 8, n % 8, on, engine);
  } else if (id >= CUE_SAFE_MATRIX && id < CUE_SAFE_MATRIX + CUE_MATRICES) {
    const int m = static_cast<int>(id - CUE_SAFE_MATRIX);
    sd->SetEngineSetupBit(kSafeMatrix + m / 8, m % 8, on, engine);
  } else if (id == CUE_SAFE_STEREO || id == CUE_SAFE_STEREO + 1) {
    sd->SetEngineSetupBit(kSafeStereo, static_cast<int>(id - CUE_SAFE_STEREO), on, engine);
  } else if (id >= CUE_IN_SET_ALL && id <= CUE_OUT_SET_ALL + 1) {
    // Id 1486 gives k = 3: list 1, the outputs, with clear true. Id 1483 gives k = 0: set the
    // inputs.
    const int k = static_cast<int>(id - CUE_IN_SET_ALL);
    SetSoloSafeAll(k / 2, k % 2 == 1);
  }
}

void CFCueSolo::OnPopupResult(ui::LPARAM result) {
  // A result without an open question is ignored.
  if (!m_pConfirm) return;
  // Any result other than 1 leaves the stored bit untouched.
  if (result == 1) {
    if (CSystemData* sd = CueStore()) sd->SetConsoleSetupBitBoth(CS_CUE_MODE, kCueSoloBit, 1);
  }
  // Letting go of the popup also makes SOLO clickable again, since OnClick ignores the switch
  // while one is held.
  m_pConfirm.reset();
  // A cancelled confirmation leaves SOLO off: the switch shows the stored state again.
  ShowSolo();
}

// ---- Changes ----------------------------------------------------------------------------

void CFCueSolo::OnConsoleSetupBit(int address, int) {
  // The handlers read the whole byte again, so the number of the changed bit isn't needed.
  if (address == CS_CUE_MODE) ShowSolo();
  if (address == kCueInPointByte) ShowInputPoint();
  if (address == kCueOutPointByte) ShowOutputPoint();
  if (address == kCueOutByte) ShowCueOut(CueCs(kCueOutByte) & 1);
  if (address == kCueDcaByte) ShowDca();
}

void CFCueSolo::OnConsoleSetup(int address) {
  if (address == kCueInPointByte) ShowInputPoint();
  if (address == kCueOutPointByte) ShowOutputPoint();
  // The trims are whole bytes: address 182 re-shows knob 1, the output trim.
  if (address >= kCueTrimFirst && address < kCueTrimFirst + 3) ShowTrim(address - kCueTrimFirst);
  if (address == kCueDcaByte) ShowDca();
}

void CFCueSolo::OnEngineSetup(int address) {
  // The range test is what ShowSafeByte relies on to stay inside its arrays.
  if (address >= kSafeInputs && address < kSafeEnd) ShowSafeByte(address);
}

void CFCueSolo::OnEngineSetupBit(int address, int) { OnEngineSetup(address); }

// Moves the focus to the SOLO SAFE switch of the channel selected. Both sides of an ST IN or
// STEREO lead to one switch: input 101 gives (101 - 96) / 2 = 2, ST IN 3, and outputs 72 and 73
// both give STEREO A.
void CFCueSolo::OnSelectedChannel(bool output, int channel) {
  CCButton* target = nullptr;
  if (!output && channel >= 0 && channel < CUE_INPUT_SAFES) target = &m_aCh[static_cast<size_t>(channel)];
  if (!output && channel >= CUE_INPUT_SAFES && channel < kCueSelectedInputs)
    target = &m_aStIn[static_cast<size_t>((channel - CUE_INPUT_SAFES) / 2)];
  if (output && channel >= 0 && channel < CUE_MIXES) target = &m_aMix[static_cast<size_t>(channel)];
  if (output && channel >= CUE_MIXES && channel < CUE_MIXES + CUE_MATRICES)
    target = &m_aMatrix[static_cast<size_t>(channel - CUE_MIXES)];
  if (output && channel >= CUE_MIXES + CUE_MATRICES && channel < kCueSelectedOutputs)
    target = &m_aStereo[static_cast<size_t>((channel - CUE_MIXES - CUE_MATRICES) / 2)];
  // A channel past the lists moves no focus.
  if (target) target->TakeFocus();
}

// ---- Paint ------------------------------------------------------------------------------

void CFCueSolo::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);   // the bands and separator lines are painted by their panels
}

// ---- Messages ---------------------------------------------------------------------------

ui::LRESULT CFCueSolo::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // For most messages lParam is a number and not an address, so this pointer may be read only in
  // the two bit cases.
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint draws it.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_VALUE_CHANGED:
      if (wParam >= CUE_IN_TRIM && wParam <= CUE_DCA_TRIM) {
        // Turns the knob's position back into a signed byte: 10 becomes 10 - 20 = -10, stored as
        // 246. The clamp keeps a position outside 0 to 30 from storing a value beyond the trim's
        // ends.
        if (CSystemData* sd = CueStore())
          sd->SetConsoleSetupByte(kCueTrimFirst + a - static_cast<int>(CUE_IN_TRIM),
                                  (std::clamp(static_cast<int>(lParam), 0, kCueTrimSteps) + kCueTrimFloor) & 0xFF, 0);
      }
      return 0;
    case WMU_POPUP_RESULT: OnPopupResult(lParam); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: OnConsoleSetupBit(a, bit ? bit->bit : 0); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      // wParam is the first address and lParam the number of bytes; a count of 0 shows nothing.
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnConsoleSetup(x);
      return 0;
    case WMU_AREA_ENGINE_SETUP:
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnEngineSetup(x);
      return 0;
    case WMU_AREA_ENGINE_SETUP_BIT: OnEngineSetupBit(a, bit ? bit->bit : 0); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    // The jog turns the trim knob that has the focus and is ignored while another control has it.
    // The subtraction gives the index into m_aTrim.
    case WMU_JOG: {
      const ui::UINT focused = GetSkinHost().GetFocusId();
      if (focused >= CUE_IN_TRIM && focused <= CUE_DCA_TRIM)
        m_aTrim[focused - CUE_IN_TRIM].StepNow(static_cast<int>(wParam), false);
      return 0;
    }
    case WMU_SEL_INPUT_CHANNEL: OnSelectedChannel(false, a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectedChannel(true, a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
