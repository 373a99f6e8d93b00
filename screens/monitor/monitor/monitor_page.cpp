/*
 * Builds both MONITOR tabs from one set of controls and keeps them in step with the console data.
 * OnCreate makes the panels once; OnPageRefresh then fits them to the tab and picks the monitor
 * set from which the selector ports and meter sources are counted. User input runs through
 * WindowProc to OnClick or OnValue, which write to the store or the port, and the change messages
 * come back through WindowProc to show again what they touch. While the gate popup is open it is
 * passed the Console Setup messages and takes the keys.
 */
#include "screens/monitor/monitor/monitor_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kMonitorRadioFont = 15;
constexpr int kMonitorDimNameFont = 18;
constexpr int kMonitorKnobType = 5;
constexpr int kMonitorLevelMax = 127;
constexpr int kMonitorDimMax = 96;
// The dimmer knobs count from 0 to 96 while the console keeps dB from -96 to 0. ShowDimmer
// subtracts this floor and OnValue adds it, so a stored -20 is knob value 76.
constexpr int kMonitorDimFloor = -96;
constexpr int kMonitorMeterScale = 2;
constexpr int kMonitorStripScale = 3;   // the strip drawn for meters of scale 2
constexpr int kMonitorGateKind = 6;
constexpr int kMonitorInternalFirst = 320;
// One past the last internal port. Ports 320 to 331 form six pairs, which WindowProc matches to
// Console Status bytes 80 to 85.
constexpr int kMonitorInternalEnd = 332;
constexpr int kMonitorPortCount = 372;
constexpr ui::COLORREF kMonitorDefineFrame = 0x737373;
constexpr ui::COLORREF kMonitorConnector = 0x3F3F3F;
constexpr ui::COLORREF kMonitorScaleBack = 0x393939;
constexpr ui::Rect kMonitorScalePlace{8, 114, 81, 123};   // between the knob's value and the ON switch
constexpr ui::Rect kMonitorDimUnit{74, 68, 90, 78};   // beside a dimmer knob's value, from the knob's top

// DIRECT IN SELECT: under its caption, and between the two selectors.
constexpr auto kMonitorDirectRule = EngravedRule(4, 185, 20);
constexpr auto kMonitorDirectUpright = EngravedUpright(94, 40, 236);
constexpr std::array<PanelMark, 4> kMonitorDirectRules = {kMonitorDirectRule[0], kMonitorDirectRule[1],
                                                          kMonitorDirectUpright[0], kMonitorDirectUpright[1]};
constexpr auto kMonitorDefineRule = EngravedRule(4, 221, 23);
constexpr auto kMonitorTwoTrackRule = EngravedRule(4, 140, 18);
constexpr auto kMonitorCommRule = EngravedRule(4, 95, 21);
constexpr auto kMonitorLevelRule = EngravedRule(4, 77, 17);
constexpr auto kMonitorDimmerRule = EngravedRule(4, 113, 141);   // between the two dimmers

// The source buttons in the order of their codes' lights: the code each button writes.
struct MonitorSourceRow {
  ui::UINT id;
  const char* caption;
  int code;
};
// The row order is the order of the buttons, and it differs from the codes at the end: the fifth
// button writes 5 and the sixth writes 4. Lights must therefore be found by code, not by index.
// OnPageRefresh hides the MONITOR A button as element 4, so that row has to keep its place.
constexpr std::array<MonitorSourceRow, 6> kMonitorSources = {{
    {MON_2TR_IN_1, "2TR IN 1", 0},
    {MON_2TR_IN_2, "2TR IN 2", 1},
    {MON_STEREO_A, "STEREO A", 2},
    {MON_STEREO_B, "STEREO B", 3},
    {MON_MONITOR_A, "MONITOR A ", 5},
    {MON_DEFINE, "DEFINE", 4},
}};
// The MONITOR MODE buttons and the code each writes.
constexpr std::array<const char*, 4> kMonitorModeCaptions = {"STEREO", "L-MONO", "R-MONO", "LR-MONO"};
// The captions put L-MONO before R-MONO, but the console codes them 2 and 1. Both ShowMode and
// OnClick go through this table, by button index.
constexpr std::array<int, 4> kMonitorModeCodes = {0, 2, 1, 3};

CSystemData* MonitorStore() { return CSystemData::Instance(); }

// Without a store a byte reads as 0, so the page can still be built and shown.
int MonitorCsByte(int address) {
  const CSystemData* sd = MonitorStore();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}
int MonitorCsBit(int address, int bit) { return (MonitorCsByte(address) >> bit) & 1; }
void MonitorWriteBit(int address, int bit, int value) {
  if (CSystemData* sd = MonitorStore()) sd->SetConsoleSetupBit(address, bit, value ? 1 : 0, 0);
}
// The mask keeps the low byte of a negative level: -20 is stored as 236, and ShowDimmer gets the
// sign back by a cast to int8_t.
void MonitorWriteByte(int address, int value) {
  if (CSystemData* sd = MonitorStore()) sd->SetConsoleSetupByte(address, value & 0xFF, 0);
}

// The remembered page of the function on screen.
int MonitorRememberedPage() {
  // The function byte is masked down to the function number, which then picks that function's own
  // page byte.
  const int function = MonitorCsByte(CS_FUNCTION) & FUNCTION_NUMBER_MASK;
  return MonitorCsByte(CS_FUNCTION_PAGE + function);
}

// MIX n (0-47) and MATRIX m (0-23) of a DEFINE block, and their places in the panel.
ui::Rect MonitorGridRect(int x, int k) {
  // Places button k of a block in two columns 32 apart and rows 18 apart, with 6 more pixels above
  // the lower six rows. For x = 8 and k = 13 the row is 6 and the column 1, so left is 40 and top
  // is 42 + 108 + 6 = 156.
  const int row = k / 2;
  const int left = x + 32 * (k % 2);
  const int top = 42 + 18 * row + (row >= 6 ? 6 : 0);
  return {left, top, left + 30, top + 16};
}

}  // namespace

CFMonitor::CFMonitor() = default;

CFMonitor::~CFMonitor() {
  // The popup was opened with this page as its first argument, so it goes before the page's own
  // window is destroyed.
  m_pGatePopup.reset();
  Destroy();
}

// The cast gives null when the control with this id is of another class, so callers have to test
// the result.
CCButton* CFMonitor::Button(ui::UINT id) { return dynamic_cast<CCButton*>(FindDescendant(id)); }
CCKnob* CFMonitor::Knob(ui::UINT id) { return dynamic_cast<CCKnob*>(FindDescendant(id)); }

// A refresh decides by the tab it was given; the other handlers by the console's remembered page.
bool CFMonitor::TabIsA() const { return (m_nRefreshTab >= 0 ? m_nRefreshTab : MonitorRememberedPage()) == MON_TAB_A; }
int CFMonitor::DefineBase() const { return TabIsA() ? MON_CS_DEFINE_A : MON_CS_DEFINE_B; }

// ---- Creation ---------------------------------------------------------------------------

int CFMonitor::OnCreate() {
  const CSystemData* sd = MonitorStore();
  // A console with a number other than 0 uses set 1 on both tabs; console 0 uses set 0 for tab A
  // and set 1 for tab B. This has to come before the panels are made, because CreateCommPanels
  // works out its meter sources from the set.
  m_nMonitorSet = (sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0) ? 1 : (TabIsA() ? 0 : 1);
  CreateSourcePanels();
  CreateDefinePanel();
  CreateCommPanels();
  CreateRightPanels();
  return 0;
}

void CFMonitor::CreateSourcePanels() {
  m_SourcePanel.Create("MONITOR A SOURCE", {10, 15, 199, 182}, this, MON_SOURCE_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  // WS_GROUP on the first button starts the radio group that the following buttons belong to.
  for (size_t k = 0; k < kMonitorSources.size(); ++k) {
    // The first five buttons stand 18 apart from 22 to 94. DEFINE is set lower, at 130, so that it
    // lies on the bar that OnPaint draws towards the DEFINE panel.
    const int top = k + 1 < kMonitorSources.size() ? 22 + 18 * static_cast<int>(k) : 130;
    m_aSource[k].Create(kMonitorSources[k].caption, ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), {49, top, 145, top + 17},
                        &m_SourcePanel, kMonitorSources[k].id, BUTTON_RADIO, true, ui::kWhite, 0)
        ->SetFont(kMonitorRadioFont);
  }
  m_DirectPanel.Create("DIRECT IN SELECT", {10, 190, 199, 431}, this, MON_DIRECT_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_DirectPanel.SetMarks(kMonitorDirectRules);
  m_aLabel[0].Create("L", {40, 24, 56, 36}, &m_DirectPanel, CONTROL_ID_NONE)->SetFont(0);
  m_aLabel[1].Create("R", {135, 24, 151, 36}, &m_DirectPanel, CONTROL_ID_NONE)->SetFont(0);
  m_aSel[0].CreateForMonitor({5, 40}, &m_DirectPanel, MON_SEL_L, false);
  m_aSel[1].CreateForMonitor({100, 40}, &m_DirectPanel, MON_SEL_R, false);
}

void CFMonitor::CreateDefinePanel() {
  m_DefinePanel.Create("DEFINE", {208, 15, 433, 297}, this, MON_DEFINE_PANEL, GROUP_FILL_DEFAULT_FRAMED)
      ->SetFrameColour(kMonitorDefineFrame);
  m_DefinePanel.SetMarks(kMonitorDefineRule);
  m_aLabel[2].Create("MIX", {8, 26, 140, 38}, &m_DefinePanel, MON_MIX_LABEL)->SetFont(0);
  m_aLabel[3].Create("MATRIX", {153, 26, 215, 38}, &m_DefinePanel, MON_MATRIX_LABEL)->SetFont(0);
  // Room for two digits and the terminating zero, with one byte to spare; the numbers printed into
  // it go no higher than 48.
  char caption[4];
  for (int n = 0; n < MON_MIXES; ++n) {
    std::snprintf(caption, sizeof caption, "%2d", n + 1);
    // MIX 1-24 and 25-48 are two blocks at 8 and 78, so the index within the block is n % 24. The
    // id runs on over both blocks, as OnClick and the key map expect.
    m_aMix[static_cast<size_t>(n)].Create(caption, ui::WS_VISIBLE, MonitorGridRect(n < 24 ? 8 : 78, n % 24),
                                          &m_DefinePanel, MON_MIX_FIRST + static_cast<ui::UINT>(n), BUTTON_TOGGLE,
                                          true, ui::kWhite, 0);
  }
  for (int m = 0; m < MON_MATRICES; ++m) {
    std::snprintf(caption, sizeof caption, "%2d", m + 1);
    m_aMatrix[static_cast<size_t>(m)].Create(caption, ui::WS_VISIBLE, MonitorGridRect(153, m), &m_DefinePanel,
                                             MON_MATRIX_FIRST + static_cast<ui::UINT>(m), BUTTON_TOGGLE, true,
                                             ui::kWhite, 0);
  }
  m_TwoTrackPanel.Create(nullptr, {208, 288, 352, 431}, this, MON_TWO_TRACK_PANEL, GROUP_FILL_DEFAULT_FRAMED)
      ->SetFrameColour(kMonitorDefineFrame);
  m_TwoTrackPanel.SetMarks(kMonitorTwoTrackRule);
  m_aLabel[4].Create("2TR IN 3-6", {8, 4, 136, 16}, &m_TwoTrackPanel, CONTROL_ID_NONE)->SetFont(0);
  for (int k = 0; k < 4; ++k) {
    std::snprintf(caption, sizeof caption, "%2d", k + 3);
    const int top = 20 + 18 * k;
    m_aTwoTrack[static_cast<size_t>(k)].Create(caption, ui::WS_VISIBLE, {41, top, 104, top + 16}, &m_TwoTrackPanel,
                                               MON_2TR_IN_3 + static_cast<ui::UINT>(k), BUTTON_TOGGLE, true,
                                               ui::kWhite, 0);
  }
  m_aLabel[5].Create("DIRECT IN", {8, 94, 136, 106}, &m_TwoTrackPanel, CONTROL_ID_NONE)->SetFont(0);
  m_DirectIn.Create("DIRECT IN", ui::WS_VISIBLE, {41, 112, 120, 128}, &m_TwoTrackPanel, MON_DIRECT_IN, BUTTON_TOGGLE,
                    true, ui::kWhite, 0);
}

void CFMonitor::CreateCommPanels() {
  m_CommPanel.Create(nullptr, {445, 15, 544, 431}, this, MON_COMM_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_CommPanel.SetMarks(kMonitorCommRule);
  m_aLabel[6].Create("COMM IN", {6, 6, 92, 20}, &m_CommPanel, CONTROL_ID_NONE)->SetFont(0);
  m_aSel[2].CreateForMonitor({6, 32}, &m_CommPanel, MON_SEL_C, true);
  m_aLabel[7].Create("GATE", {13, 242, 85, 254}, &m_CommPanel, CONTROL_ID_NONE)->SetFont(0);
  m_CommMeterPanel.Create(nullptr, {13, 257, 85, 325}, &m_CommPanel, MON_COMM_METER_PANEL, GROUP_FILL_DEFAULT);
  const CSystemData* sd = MonitorStore();
  for (int s = 0; s < 2; ++s) {
    // These sources belong to the set known at creation; OnPageRefresh sets them again whenever
    // tab A is shown.
    m_aCommMeter[static_cast<size_t>(s)].Create({20 + 20 * s, 2}, &m_CommMeterPanel, CommMeterSource(s), METER_NO_SOURCE,
                                                kMonitorMeterScale, 0);
  }
  m_aStrip[0].Create({2, 2}, &m_CommMeterPanel, 0, kMonitorStripScale, false, false);
  // The indicator is given the address of the gate byte inside the store, so it can be set only
  // when there is a store. The gate graph below gets null in that case.
  if (sd) m_aCommMeter[0].SetIndicatorSource(&sd->m_abyConsoleSetup[0][MON_CS_COMM], 1);
  m_GateGraph.Create({18, 326}, &m_CommPanel, sd ? &sd->m_abyConsoleSetup[0][MON_CS_GATE_RECORD] : nullptr,
                     kMonitorGateKind, MON_GATE_GRAPH);
  m_Gate.Create("GATE OFF", ui::WS_VISIBLE, {13, 394, 86, 411}, &m_CommPanel, MON_GATE, BUTTON_TOGGLE, true, ui::kWhite, 0);

  m_LevelPanel.Create(nullptr, {364, 309, 445, 431}, this, MON_LEVEL_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_LevelPanel.SetMarks(kMonitorLevelRule);
  m_aLabel[8].Create("LEVEL", {3, 4, 76, 16}, &m_LevelPanel, CONTROL_ID_NONE)->SetFont(0);
  m_Level.CreateAt({16, 20}, {6, 70}, &m_LevelPanel, MON_LEVEL, kMonitorLevelMax, kMonitorKnobType);
  m_Level.SetCaptions("-\x10\x11", "+10");
  m_aLabel[9].Create("dB", {60, 86, 76, 96}, &m_LevelPanel, CONTROL_ID_NONE)->SetFont(0);
  m_CommOn.Create("OFF", ui::WS_VISIBLE, {3, 100, 76, 117}, &m_LevelPanel, MON_COMM_ON, BUTTON_TOGGLE, true, ui::kWhite, 0);
}

void CFMonitor::CreateRightPanels() {
  m_ModePanel.Create("MONITOR MODE", {556, 15, 673, 153}, this, MON_MODE_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  for (size_t k = 0; k < m_aMode.size(); ++k) {
    const int top = 40 + 18 * static_cast<int>(k);
    m_aMode[k].Create(kMonitorModeCaptions[k], ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), {10, top, 106, top + 17},
                      &m_ModePanel, MON_MODE_STEREO + static_cast<ui::UINT>(k), BUTTON_RADIO, true, ui::kWhite, 0)
        ->SetFont(kMonitorRadioFont);
  }
  m_DimmerPanel.Create("DIMMER", {556, 159, 673, 431}, this, MON_DIMMER_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_DimmerPanel.SetMarks(kMonitorDimmerRule);
  m_aLabel[10].Create("COMM IN", {10, 26, 106, 38}, &m_DimmerPanel, MON_DIM_COMM_LABEL)->SetFont(0);
  m_aLabel[11].Create("TALKBACK", {10, 146, 106, 158}, &m_DimmerPanel, MON_DIM_TALKBACK_LABEL)->SetFont(0);
  // The second dimmer repeats the first one 120 pixels lower, at 162 instead of 42. The value and
  // the dB label are placed from the same top, so they move with the knob.
  int top = 42;
  for (size_t k = 0; k < m_aDimUnit.size(); ++k) {
    CCKnob& knob = k == 0 ? m_DimComm : m_DimTalkback;
    knob.CreateAt({30, top}, {22, top + 52}, &m_DimmerPanel, k == 0 ? MON_DIM_COMM : MON_DIM_TALKBACK, kMonitorDimMax,
                  kMonitorKnobType);
    knob.SetCaptions("-96", "0")->SetNameFont(kMonitorDimNameFont);
    m_aDimUnit[k].Create("dB", kMonitorDimUnit.Offset(0, top), &m_DimmerPanel, CONTROL_ID_NONE)->SetFont(0);
    top += 120;
  }
  m_OutMeterPanel.Create(nullptr, {695, 15, 770, 158}, this, MON_OUTPUT_METER_PANEL, GROUP_FILL_DEFAULT);
  // The output meters start without a source, because theirs depends on the monitor set;
  // OnPageRefresh assigns it.
  for (int s = 0; s < 2; ++s)
    m_aOutMeter[static_cast<size_t>(s)].Create({22 + 20 * s, 2}, &m_OutMeterPanel, METER_NO_SOURCE, METER_NO_SOURCE, 0, 0);
  m_aStrip[1].Create({2, 2}, &m_OutMeterPanel, 0, 0, false, false);
  m_OutputPanel.Create("OUTPUT", {686, 166, 775, 214}, this, MON_DELAY_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_Output.Create("OFF", ui::WS_VISIBLE, {8, 21, 80, 38}, &m_OutputPanel, MON_OUTPUT, BUTTON_TOGGLE, true, ui::kWhite, 0);
  m_CueIntPanel.Create(nullptr, {686, 223, 775, 276}, this, MON_CUE_INT_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_aLabel[12].Create("CUE\nINTERRUPTION", {4, 4, 85, 28}, &m_CueIntPanel, CONTROL_ID_NONE)->SetFont(0);
  m_CueInterruption.Create("OFF", ui::WS_VISIBLE, {8, 32, 80, 49}, &m_CueIntPanel, MON_CUE_INTERRUPTION, BUTTON_TOGGLE,
                           true, ui::kWhite, 0);
  m_DelayPanel.Create("DELAY", {686, 280, 775, 431}, this, MON_DELAY_PANEL, GROUP_FILL_DEFAULT_FRAMED);
  m_Delay.Create({0, 0}, &m_DelayPanel, MON_DELAY, false, DELAY_MONITOR);
  m_Delay.CreateForMonitor();
  m_Delay.ScaleLabel().SetDlgCtrlID(MON_SCALE_LABEL);
  m_Delay.ScaleLabel().SetRect(kMonitorScalePlace, false);
  // A starting text only: ShowScale replaces it with the console's scale when tab A is refreshed.
  m_Delay.ScaleLabel().SetText(DelayScaleNames[SCALE_SAMPLE]);
  m_Delay.ScaleLabel().SetBackColour(kMonitorScaleBack);
}

// ---- Refresh ----------------------------------------------------------------------------

void CFMonitor::ShowSwitch(CCButton& b, int on) {
  b.SetText(on ? "ON" : "OFF");
  // The Show methods pass false here, where a press from the keys in OnEnter passes true.
  b.SetState(on ? 1 : 0, false);
}

void CFMonitor::ShowSources() {
  // Each monitor has its own source byte: 144 for the A tab and 145 for the B tab.
  const int code = MonitorCsByte(MON_CS_SOURCE + (TabIsA() ? 0 : 1));
  const bool a = TabIsA();
  for (size_t k = 0; k < kMonitorSources.size(); ++k) {
    // On tab A code 5 lights nothing, since it stands for MONITOR A itself and its button is
    // hidden there.
    const bool lit = kMonitorSources[k].code == code && !(a && code == 5);
    m_aSource[k].SetState(lit ? 1 : 0, false);
  }
}

// Shows the eight bits of one byte of the tab's DEFINE block. Bytes 0-5 are MIX 1-48, bytes 6-8
// are MATRIX 1-24, and byte 9 has 2TR IN 3-6 in bits 0-3 and DIRECT IN in bit 4; its upper bits
// are ignored. Offset 7, bit 3 is matrix index 8 * 1 + 3 = 11, which is MATRIX 12.
void CFMonitor::ShowDefineByte(int offset) {
  const int b = MonitorCsByte(DefineBase() + offset);
  for (int bit = 0; bit < 8; ++bit) {
    const int on = (b >> bit) & 1;
    if (offset < MON_DEFINE_MATRIX_AT) {
      m_aMix[static_cast<size_t>(8 * offset + bit)].SetState(on, false);
    } else if (offset < MON_DEFINE_EXTRA_AT) {
      m_aMatrix[static_cast<size_t>(8 * (offset - MON_DEFINE_MATRIX_AT) + bit)].SetState(on, false);
    } else if (bit < 4) {
      m_aTwoTrack[static_cast<size_t>(bit)].SetState(on, false);
    } else if (bit == MON_DEFINE_DIRECT_BIT) {
      m_DirectIn.SetState(on, false);
    }
  }
}

void CFMonitor::ShowMode() {
  const int code = MonitorCsByte(MON_CS_MODE);
  // Exactly one button lights for codes 0 to 3, and none for another value.
  for (size_t k = 0; k < m_aMode.size(); ++k) m_aMode[k].SetState(kMonitorModeCodes[k] == code ? 1 : 0, false);
}

void CFMonitor::ShowDimmer(ui::UINT id) {
  CCKnob& knob = id == MON_DIM_COMM ? m_DimComm : m_DimTalkback;
  // The byte is read as signed and then held between -96 and 0 before it is shown: 236 becomes
  // -20, so the text is -20 and the knob stands at 76. A stored 5 shows as 0, and -128 as -96.
  const int level = std::clamp(static_cast<int>(static_cast<int8_t>(MonitorCsByte(id == MON_DIM_COMM ? MON_CS_DIM_COMM
                                                                                                     : MON_CS_DIM_TALKBACK))),
                               kMonitorDimFloor, 0);
  char text[8];
  std::snprintf(text, sizeof text, "%3d", level);
  knob.SetName(text);
  knob.SetValue(level - kMonitorDimFloor);
}

void CFMonitor::ShowLevel() {
  // A byte can hold up to 255 while the level ends at 127, so larger values show as the maximum.
  const int level = std::min(MonitorCsByte(MON_CS_COMM_LEVEL), kMonitorLevelMax);
  m_Level.SetName(LevelText(level));
  m_Level.SetValue(level);
}

void CFMonitor::ShowDelayValue() {
  const CSystemData* sd = MonitorStore();
  m_Delay.ShowValue(sd ? sd->GetConsoleSetupWord(MON_CS_DELAY, 0) : 0);
}

void CFMonitor::ShowScale() {
  const CSystemData* sd = MonitorStore();
  const int scale = sd ? sd->GetCommonSetupByte(CM_DELAY_SCALE) : 0;
  // The label's text is copied before SetRange so that it can be put back for a scale number
  // outside the known names.
  const std::string before = m_Delay.ScaleLabel().GetText();
  m_Delay.SetRange(DELAY_MONITOR, true);
  // An unknown scale leaves the label as it was.
  m_Delay.ScaleLabel().SetText(scale >= 0 && scale < DELAY_SCALE_COUNT ? DelayScaleNames[static_cast<size_t>(scale)]
                                                                        : before.c_str());
  // The value is shown last, when the knob already has the range for the new scale.
  ShowDelayValue();
}

void CFMonitor::ShowOutputAndDelayOn() {
  ShowSwitch(m_Output, MonitorCsBit(TabIsA() ? MON_CS_OUTPUT_A : MON_CS_OUTPUT_B, 0));
  // The delay switch is read from bit 1 of the A output byte whichever tab is shown; only the
  // output switch has a byte per tab.
  m_Delay.SetOn(MonitorCsBit(MON_CS_OUTPUT_A, 1) != 0);
}

// Finds the port patched to a selector: 0 and 1 are DIRECT IN left and right, 2 is COMM IN. In set
// 1 the right DIRECT IN is at 756 + 4 + 2 = 762 and COMM IN at 752 + 2 = 754. A missing store
// gives MON_PATCH_NO_PORT as well, so callers have one value to test.
int CFMonitor::SelectorPort(int index) const {
  const CSystemData* sd = MonitorStore();
  if (!sd) return MON_PATCH_NO_PORT;
  const int address = index == 2 ? MON_PATCH_COMM_IN + 2 * m_nMonitorSet : MON_PATCH_DIRECT_IN + 4 * m_nMonitorSet + 2 * index;
  const int port = sd->GetPatchWord(address);
  // A word past the ports counts as no port.
  return port >= 0 && port < kMonitorPortCount ? port : MON_PATCH_NO_PORT;
}

// DIRECT IN is on both tabs, but COMM IN only on tab A, so a patch change for it is skipped while
// another page is remembered. The refresh itself sets it up on the way to tab A.
bool CFMonitor::SelectorLive(int index) const { return index < 2 || MonitorRememberedPage() == MON_TAB_A; }

void CFMonitor::ShowSelectorState(int index) {
  CCUnitSelParm& sel = m_aSel[static_cast<size_t>(index)];
  const int port = SelectorPort(index);
  sel.ShowPortAll(port);
  // Internal ports get a second pass after the general one, so the order of these two calls
  // matters.
  if (port >= kMonitorInternalFirst && port < kMonitorInternalEnd) sel.ShowInternalPort(port);
}

// Points the selector's meter at the current set before showing its port. For the right DIRECT IN
// in set 1 the source is 464 + 2 + 1 = 467, and for COMM IN in set 1 it is 476 + 2 = 478.
void CFMonitor::RefreshSelector(int index) {
  CCUnitSelParm& sel = m_aSel[static_cast<size_t>(index)];
  const uint32_t set = static_cast<uint32_t>(m_nMonitorSet);
  sel.SetMeterSource(index == 2 ? MON_METER_COMM_IN_SEL + 2 * set : MON_METER_DIRECT_IN + 2 * set + static_cast<uint32_t>(index),
                     METER_NO_SOURCE);
  ShowSelectorState(index);
}

// The two sides are neighbours and the sets 4 apart, so side 1 of set 1 is 1658 + 4 + 1 = 1663.
uint32_t CFMonitor::CommMeterSource(int side) const {
  return MON_METER_COMM + MON_METER_COMM_SET * static_cast<uint32_t>(m_nMonitorSet) + static_cast<uint32_t>(side);
}

// Shows again those selectors whose port is one of a pair that changed. One report can touch
// several selectors, as more than one may be patched to the same pair.
void CFMonitor::ReshowPair(int firstPort) {
  ForSelectors([&](int i, int port) {
    if (port == firstPort || port == firstPort + 1) ShowSelectorState(i);
  });
}

void CFMonitor::OnPageRefresh(int page) {
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  // The panels differ between the tabs: a switch redraws all of the page, not only the
  // controls it shows or hides.
  if (page != m_nPage) Invalidate(false);
  m_nPage = page;
  // Set before anything is shown, because ShowSources and DefineBase ask TabIsA. The remembered
  // page may still name another tab at this point, and they would then read that tab's bytes.
  m_nRefreshTab = page;
  const bool a = page == MON_TAB_A;
  const CSystemData* sd = MonitorStore();
  // Worked out again here, since the same page object serves both tabs and the set can change with
  // the tab. The selector and meter steps below all depend on it.
  m_nMonitorSet = (sd && sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) != 0) ? 1 : (a ? 0 : 1);
  m_SourcePanel.SetTitle(a ? "MONITOR A SOURCE" : "MONITOR B SOURCE");
  if (a) RefreshSelector(2);
  for (int side = 0; side < 2; ++side) {
    // Select records are numbered by side and set: 0 and 1 for set 0, 2 and 3 for set 1.
    m_aSel[static_cast<size_t>(side)].SetSelectRecord(side + 2 * m_nMonitorSet);
    RefreshSelector(side);
  }
  ShowSwitch(m_Output, MonitorCsBit(a ? MON_CS_OUTPUT_A : MON_CS_OUTPUT_B, 0));
  m_GateGraph.Invalidate(false);
  m_Gate.SetText(MonitorCsBit(MON_CS_COMM, 0) ? "GATE ON" : "GATE OFF");
  m_Gate.SetState(MonitorCsBit(MON_CS_COMM, 0), false);
  ShowSwitch(m_CommOn, MonitorCsBit(MON_CS_COMM, 1));
  ShowLevel();
  ShowSwitch(m_CueInterruption, MonitorCsBit(MON_CS_CUE_INTERRUPTION, 0));
  ShowSources();
  for (int offset = 0; offset < MON_DEFINE_BYTES; ++offset) ShowDefineByte(offset);
  // These controls are in panels that tab B hides, so they are brought up to date only when tab A
  // is shown.
  if (a) {
    ShowDimmer(MON_DIM_COMM);
    ShowDimmer(MON_DIM_TALKBACK);
    m_Delay.SetOn(MonitorCsBit(MON_CS_OUTPUT_A, 1) != 0);
    ShowScale();
  }
  // The COMM IN meters follow the set as well: a page built while another tab of the function
  // was remembered took the other set's meters.
  if (a) {
    for (int s = 0; s < 2; ++s) m_aCommMeter[static_cast<size_t>(s)].SetSource(CommMeterSource(s), METER_NO_SOURCE);
  }
  const uint32_t outMeter = MON_METER_OUTPUT + MON_METER_OUTPUT_SET * static_cast<uint32_t>(m_nMonitorSet);
  // Set 1 starts 20 sources after set 0, so its two sides are 1636 and 1637.
  for (int s = 0; s < 2; ++s) m_aOutMeter[static_cast<size_t>(s)].SetSource(outMeter + static_cast<uint32_t>(s), METER_NO_SOURCE);
  // Hiding the MONITOR A source on its own tab also lets the key map's separate rows for the two
  // tabs hold true.
  m_aSource[4].Show(!a);
  CCGroupPanel* const tabAPanels[] = {&m_CommPanel, &m_LevelPanel, &m_ModePanel, &m_DimmerPanel, &m_DelayPanel, &m_CueIntPanel};
  for (CCGroupPanel* panel : tabAPanels) panel->Show(a);
  for (CCButton& mode : m_aMode) mode.Show(a);
  if (a) ShowMode();
  // From here on TabIsA follows the remembered page again; leaving the tab number in place would
  // tie later clicks to this refresh.
  m_nRefreshTab = -1;
  GetSkinHost().RegisterPageFocus(&m_aSource[0], 0);
}

// ---- Writes -----------------------------------------------------------------------------

void CFMonitor::OnSelectorClick(int selector, int relative, int state) {
  const int port = SelectorPort(selector);
  // With nothing patched there is no port to write to, so the click has no effect.
  if (port == MON_PATCH_NO_PORT) return;
  switch (relative) {
    // The two input buttons write one setting: the first stores 0 and the second 1, whatever state
    // the click reports.
    case UNIT_SEL_A: SetPortInputB(param::EDIT_RECORD, port, 0); break;
    case UNIT_SEL_B: SetPortInputB(param::EDIT_RECORD, port, 1); break;
    case UNIT_SEL_48V: SetPortPhantom(port, state ? 1 : 0); break;
    // The accessor keeps the console inputs' switches in Console Setup 240-242.
    case UNIT_SEL_SWITCH: SetPortSwitch2(0, port, state ? 1 : 0); break;
    default: break;
  }
}

// Turns a button's id and new state into a write to the console data. The ids are tested by range,
// and the branches for single tabs take their address from TabIsA or DefineBase, so a click on tab
// B changes monitor B's bytes.
void CFMonitor::OnClick(ui::UINT id, int state) {
  const bool a = TabIsA();
  const int defineBase = DefineBase();
  if (id == MON_OUTPUT) {
    MonitorWriteBit(a ? MON_CS_OUTPUT_A : MON_CS_OUTPUT_B, 0, state);
  } else if (id >= MON_2TR_IN_3 && id <= MON_2TR_IN_6) {
    // Ids 1553-1556 also lie between MON_2TR_IN_1 and MON_DEFINE, so they have to be caught before
    // the source buttons' range further down. There they would match no row and be lost.
    MonitorWriteBit(defineBase + MON_DEFINE_EXTRA_AT, static_cast<int>(id - MON_2TR_IN_3), state);
  } else if (id == MON_DIRECT_IN) {
    MonitorWriteBit(defineBase + MON_DEFINE_EXTRA_AT, MON_DEFINE_DIRECT_BIT, state);
  } else if (id >= MON_2TR_IN_1 && id <= MON_DEFINE) {
    for (const MonitorSourceRow& row : kMonitorSources) {
      // Only the button that goes on writes its code; a radio button going off must not change the
      // source.
      if (row.id == id && state) MonitorWriteByte(MON_CS_SOURCE + (a ? 0 : 1), row.code);
    }
  } else if (id >= MON_MIX_FIRST && id < MON_MIX_FIRST + MON_MIXES) {
    const int n = static_cast<int>(id - MON_MIX_FIRST);
    // Eight buttons share a byte: MIX 29 has n = 28, which is bit 4 of the block's byte 3.
    // ShowDefineByte reads the bits back by the same rule.
    MonitorWriteBit(defineBase + n / 8, n % 8, state);
  } else if (id >= MON_MATRIX_FIRST && id < MON_MATRIX_FIRST + MON_MATRICES) {
    const int m = static_cast<int>(id - MON_MATRIX_FIRST);
    MonitorWriteBit(defineBase + MON_DEFINE_MATRIX_AT + m / 8, m % 8, state);
  } else if (id >= MON_MODE_STEREO && id <= MON_MODE_LR_MONO) {
    if (state) MonitorWriteByte(MON_CS_MODE, kMonitorModeCodes[id - MON_MODE_STEREO]);
  } else if (id == MON_GATE) {
    MonitorWriteBit(MON_CS_COMM, 0, state);
  } else if (id == MON_COMM_ON) {
    MonitorWriteBit(MON_CS_COMM, 1, state);
  } else if (id == MON_CUE_INTERRUPTION) {
    MonitorWriteBit(MON_CS_CUE_INTERRUPTION, 0, state);
  } else if (id == MON_DELAY_ON) {
    MonitorWriteBit(MON_CS_OUTPUT_A, 1, state);
  } else if (id >= MON_SEL_L && id < MON_SEL_C) {
    const int r = static_cast<int>(id - MON_SEL_L);
    // The left and right selectors are 13 ids apart, so dividing gives the selector and the
    // remainder the control: id 1680 is r = 15, which is selector 1, offset 2.
    OnSelectorClick(r / static_cast<int>(MON_SEL_SPAN), r % static_cast<int>(MON_SEL_SPAN), state);
  } else if (id >= MON_SEL_C + UNIT_SEL_A && id <= MON_SEL_C + UNIT_SEL_SWITCH) {
    OnSelectorClick(2, static_cast<int>(id - MON_SEL_C), state);
  }
}

void CFMonitor::OnValue(ui::UINT id, int value) {
  switch (id) {
    // Knob value 76 becomes -20 dB here; MonitorWriteByte then reduces it to a byte.
    case MON_DIM_COMM: MonitorWriteByte(MON_CS_DIM_COMM, value + kMonitorDimFloor); break;
    case MON_DIM_TALKBACK: MonitorWriteByte(MON_CS_DIM_TALKBACK, value + kMonitorDimFloor); break;
    case MON_LEVEL: MonitorWriteByte(MON_CS_COMM_LEVEL, std::clamp(value, 0, kMonitorLevelMax)); break;
    case MON_DELAY_KNOB:
      // The knob counts in units of the chosen delay scale, so its value is converted before it is
      // stored as a word.
      if (CSystemData* sd = MonitorStore()) sd->SetConsoleSetupWord(MON_CS_DELAY, DelayUnitsToTime(DELAY_MONITOR, value), 0);
      break;
    case MON_SEL_L + UNIT_SEL_GAIN: CCUnitSelParm::SetGain(SelectorPort(0), value); break;
    case MON_SEL_R + UNIT_SEL_GAIN: CCUnitSelParm::SetGain(SelectorPort(1), value); break;
    case MON_SEL_C + UNIT_SEL_GAIN: CCUnitSelParm::SetGain(SelectorPort(2), value); break;
    default: break;
  }
}

// ---- Gate popup -------------------------------------------------------------------------

void CFMonitor::OpenGatePopup() {
  // A second click or Enter on the graph must not replace a popup that is already open.
  if (m_pGatePopup) return;
  m_pGatePopup = SectionPopupSlot::Get().OpenGateParameter(this, "COMM IN GATE PARAMETER", {0, 0, 770, 454},
                                                           MON_GATE_POPUP);
  // The opener can return null, so the flag follows the pointer instead of being set outright.
  m_bPopupOpen = m_pGatePopup != nullptr;
}

void CFMonitor::OnPopupResult() {
  if (!m_pGatePopup) return;
  // The graph draws the gate's parameters, which the popup may have changed, so it is redrawn as
  // the popup closes.
  m_GateGraph.Invalidate(false);
  m_pGatePopup.reset();
  m_bPopupOpen = false;
}

// ---- Paint ------------------------------------------------------------------------------

void CFMonitor::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  // Connectors: source panel to DEFINE at the DEFINE button, DIRECT IN SELECT to 2TR IN 3-6.
  for (int y : {150, 154}) dc.FillSolidRect({199, y, 208, y + 2}, kMonitorConnector);
  for (int y : {409, 413}) dc.FillSolidRect({199, y, 208, y + 2}, kMonitorConnector);
  // The bars behind the DEFINE source button and the DIRECT IN toggle, left corners chamfered.
  const std::vector<ui::Point> defineBar = {{162, 143}, {166, 139}, {208, 139}, {208, 166}, {166, 166}, {162, 162}};
  // Brush and pen share one colour, so the outline merges with the filled bar. The first bar takes
  // the DEFINE panel's frame colour and ends at x = 208, where that panel begins, so the two look
  // joined.
  dc.SelectBrush(ui::Brush::Solid(kMonitorDefineFrame));
  dc.SelectPen(ui::Pen::Solid(kMonitorDefineFrame));
  dc.Polygon(defineBar);
  const std::vector<ui::Point> directBar = {{193, 402}, {197, 398}, {249, 398}, {249, 424}, {197, 424}, {193, 420}};
  dc.SelectBrush(ui::Brush::Solid(kMonitorConnector));
  dc.SelectPen(ui::Pen::Solid(kMonitorConnector));
  dc.Polygon(directBar);
  // The engraved rules are painted by their panels; MONITOR A's go with its panels.
}

// ---- Messages ---------------------------------------------------------------------------

ui::LRESULT CFMonitor::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // In the area messages wParam is the first address and lParam the number of bytes, but in the
  // bit messages lParam is a pointer to the change. The pointer made here may therefore be used
  // only in the bit cases.
  const int a = static_cast<int>(wParam);
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as erased, because OnPaint draws it with PaintBehind.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnClick(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_VALUE_CHANGED: OnValue(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_GRAPH_CLICKED:
      if (wParam == MON_GATE_GRAPH) OpenGatePopup();
      return 0;
    case WMU_POPUP_RESULT: OnPopupResult(); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      // The popup is passed the change before the page handles it, so both follow the same gate
      // data while it is open.
      if (m_pGatePopup) m_pGatePopup->SendMessage(msg, wParam, lParam);
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnConsoleSetup(x);
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      if (m_pGatePopup) m_pGatePopup->SendMessage(msg, wParam, lParam);
      ForEachChangedBit(bit, -1, [&](int b) { OnConsoleSetupBit(a, b); });
      return 0;
    case WMU_AREA_COMMON_SETUP:
      for (int x = a; x < a + static_cast<int>(lParam); ++x) OnCommonSetup(x);
      return 0;
    case WMU_AREA_COMMON_SETUP_BIT:
      // Bit b stands for 2TR IN pair b, so only selectors on ports 320 + 2b and 321 + 2b need
      // showing again. Without the bit details the whole byte is handled.
      if (a == MON_CM_TWO_TRACK_CONSOLE && bit)
        ForEachChangedBit(*bit, [&](int b) { ReshowPair(kMonitorInternalFirst + 2 * b); });
      else
        OnCommonSetup(a);
      return 0;
    case WMU_AREA_PATCH:
      for (int x = a; x < a + static_cast<int>(lParam); x += 2) {
        // Patch entries are words at even addresses, so an odd address is taken back to the start
        // of its word: 757 counts as 756.
        const int w = x & ~1;
        if (w == MON_PATCH_DIRECT_IN + 4 * m_nMonitorSet) RefreshSelector(0);
        if (w == MON_PATCH_DIRECT_IN + 4 * m_nMonitorSet + 2) RefreshSelector(1);
        if (w == MON_PATCH_COMM_IN + 2 * m_nMonitorSet && SelectorLive(2)) RefreshSelector(2);
      }
      return 0;
    case WMU_AREA_UNIT: OnUnitData(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_UNIT_BIT: ForEachChangedBit(bit, 0, [&](int b) { OnUnitBit(a, b); }); return 0;
    case WMU_AREA_CONSOLE_STATUS_1:
      for (int x = a; x < a + static_cast<int>(lParam); ++x) {
        // Byte 82, for example, belongs to ports 324 and 325.
        if (x >= 80 && x <= 85) ReshowPair(kMonitorInternalFirst + 2 * (x - 80));
      }
      return 0;
    case WMU_AREA_ENGINE_STATUS:
      for (int x = a; x < a + static_cast<int>(lParam); ++x) {
        const int unit = (x - 112) / 160;
        const int n = (x - 112) % 160;
        // Each of 16 units has a block of 160 bytes from 112 on, of which the first 16 stand for
        // port pairs. Byte 274 gives unit 1 and n = 2, so ports 36 and 37. The test for 112 is
        // needed because division rounds towards zero: byte 100 would otherwise count as unit 0
        // with a negative n.
        if (x >= 112 && unit < 16 && n < 16) ReshowPair(32 * unit + 2 * n);
      }
      return 0;
    case WMU_KEY:
      // While the popup is open it takes the keys alone, so the focus on the page behind it
      // doesn't move.
      if (m_pGatePopup) {
        m_pGatePopup->SendMessage(msg, wParam, lParam);
        return 0;
      }
      OnKey(wParam, lParam != 0);
      return 0;
    // The wheel's step count may be negative, so wParam is turned back into a signed number.
    case WMU_JOG: StepKnob(GetSkinHost().GetFocusId(), static_cast<int>(wParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
