/*
 * Runs the OSCILLATOR page: it builds the controls, shows the Console Setup bytes on them and
 * writes the user's changes back. WindowProc hands each message to a handler. Clicks and knob
 * moves only write to the store; the show methods read the bytes back when a refresh or a change
 * message arrives, so the store decides what is displayed. The mode held in byte 220 selects which
 * parameter sections are visible, and its copy in m_nMode steers the key movement. Controls must
 * exist before the first refresh, as the show methods use them directly.
 */
#include "screens/monitor/monitor/oscillator_page.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/accessors/patch_accessors.h"
#include "data/link/link_message.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/monitor/monitor/osc_value_texts.h"

namespace {

constexpr int kOscLabelFont = 9;
constexpr int kOscButtonFont = 15;
constexpr int kOscKnobType = 5;
constexpr int kOscMeterScale = 0;
constexpr int kOscOnBit = 0;
constexpr int kOscModeShift = 1;
// Bits 1 and 2 of byte 220, the field that kOscModeShift brings down to 0-3.
constexpr int kOscModeMask = 0x06;
constexpr int kOscKeepOnWrite = 0xF8;   // a new mode also switches the oscillator off
constexpr int kOscLpfBit = 3;
constexpr int kOscHpfBit = 4;
constexpr int kOscStereoLBit = 0;
constexpr int kOscStereoRBit = 1;
constexpr int kOscOutBit = 2;
constexpr uint8_t kOscClearMask = 0x04;  // CLEAR ALL keeps OSC OUT on
constexpr int kOscFreqWriteMax = 2;      // a write this short at a FREQ byte is a frequency change
// Selected output channels run MIX 0-47, MATRIX 48-71 and stereo 72-75; these two are the ends of
// the last two ranges.
constexpr int kOscSelectedBuses = 72;
constexpr int kOscSelectedOutputs = 76;
constexpr int kOscGridTop = 36;
// Left edges of the two MIX blocks inside the assignment panel.
constexpr int kOscMixX[2] = {14, 90};
constexpr int kOscMatrixX = 177;
constexpr ui::Rect kOscAssignRect{516, 96, 770, 423};

// The preset buttons: captions and the code each writes.
constexpr const char* kOscPresetCaptions[3] = {"10 kHz", " 1 kHz", "100 Hz"};
// Same order as the captions. The codes count from 4, so 112, 72 and 32 are entries 108, 68 and 28
// of the frequency texts.
constexpr int kOscPresetCodes[3] = {112, 72, 32};

// The mode buttons by id order, and the mode each writes.
constexpr const char* kOscModeCaptions[4] = {"SINE WAVE\n1CH", "SINE WAVE\n2CH", "PINK NOISE", "BURST NOISE"};
// Ids and modes are ordered differently: the second button is SINE WAVE 2CH, which is mode 3.
// Always go through this table, never from id to mode directly.
constexpr int kOscModeOfButton[4] = {OSC_SINE_WAVE_1CH, OSC_SINE_WAVE_2CH, OSC_PINK, OSC_BURST};
constexpr int kOscModeButtonX[4] = {145, 233, 321, 409};

// Selects the clamp and the text format in OscKnobValue.
enum class OscValueKind { Level, Freq, Width, Interval };

// The knobs by id - 1280: section, name, range, scale captions, unit, the byte and how the
// knob's value follows it (value = byte + offset).
struct OscKnobRow {
  ui::Rect section;
  const char* name;
  // The knob runs from 0 to this, so 121 frequency codes need 120.
  int max;
  const char* low;
  const char* high;
  const char* unit;
  int address;
  // Added when showing and subtracted when writing. LEVEL byte -96 gives position 0, and FREQ code
  // 4 also gives position 0.
  int offset;
  OscValueKind kind;
};
// Rows must stay in id order, because the id minus 1280 is the index. Several sections share
// screen space, such as FREQ L with HPF and FREQ R with WIDTH, so no mode in kOscShownSections may
// show two that overlap.
constexpr std::array<OscKnobRow, OSC_KNOBS> kOscKnobs = {{
    {{13, 131, 150, 306}, "LEVEL", 96, "-96", "0", "dB", OSC_CS_LEVEL_L, 96, OscValueKind::Level},
    {{368, 131, 503, 306}, "LEVEL", 96, "-96", "0", "dB", OSC_CS_LEVEL_R, 96, OscValueKind::Level},
    {{152, 131, 222, 306}, "FREQ", 120, "20", "20k", "Hz", OSC_CS_FREQ_L, -OSC_FREQ_CODE_FIRST, OscValueKind::Freq},
    {{296, 131, 366, 306}, "FREQ", 120, "20", "20k", "Hz", OSC_CS_FREQ_R, -OSC_FREQ_CODE_FIRST, OscValueKind::Freq},
    {{296, 131, 366, 306}, "WIDTH", 99, "0.1", "10", "sec", OSC_CS_WIDTH, 0, OscValueKind::Width},
    {{368, 131, 438, 306}, "INTERVAL", 29, "1", "30", "sec", OSC_CS_INTERVAL, 0, OscValueKind::Interval},
    {{152, 131, 222, 306}, "HPF", 120, "20", "20k", "Hz", OSC_CS_HPF, -OSC_FREQ_CODE_FIRST, OscValueKind::Freq},
    {{224, 131, 294, 306}, "LPF", 120, "20", "20k", "Hz", OSC_CS_LPF, -OSC_FREQ_CODE_FIRST, OscValueKind::Freq},
}};

// The sections each mode shows, by knob id - 1280.
constexpr std::array<std::array<bool, OSC_KNOBS>, 4> kOscShownSections = {{
    {true, false, true, false, false, false, false, false},
    {true, false, false, false, false, false, true, true},
    {true, false, false, false, true, true, true, true},
    {true, true, true, true, false, false, false, false},
}};

// Has no range check; the id must be one of the eight knob ids.
const OscKnobRow& OscRowOf(ui::UINT id) { return kOscKnobs[id - OSC_LEVEL_L]; }

// The result is 0 to 3 for any byte, so it can index the mode tables. Byte 0x05 is on with mode 2,
// BURST NOISE.
int OscModeOf(int byte220) { return (byte220 & kOscModeMask) >> kOscModeShift; }

// The knob's position and text for a stored byte; out of range shows the nearest end.
void OscKnobValue(const OscKnobRow& row, int stored, int* value, char* text) {
  switch (row.kind) {
    // Byte 160 is level -96, position 0; byte 184 is -72, position 24.
    case OscValueKind::Level:
      *value = OscLevelOf(stored) + row.offset;
      OscLevelText(stored, text);
      return;
    case OscValueKind::Width:
      *value = OscWidthOf(stored);
      OscWidthText(stored, text);
      return;
    case OscValueKind::Interval:
      *value = OscIntervalOf(stored);
      OscIntervalText(stored, text);
      return;
    // Position and text treat a bad code differently: code 0 puts the knob at 0 but shows "-----".
    case OscValueKind::Freq:
      *value = std::clamp(stored + row.offset, 0, row.max);
      std::snprintf(text, OSC_VALUE_TEXT_SIZE, "%s", OscFrequencyText(stored));
      return;
  }
}

}  // namespace

CFOscillator::CFOscillator() = default;

// Destroy runs here while the member controls still exist; they are destructed only after this
// body.
CFOscillator::~CFOscillator() { Destroy(); }

// Gives null when the window found is not a button, so callers have to check.
CCButton* CFOscillator::Button(ui::UINT id) { return dynamic_cast<CCButton*>(FindDescendant(id)); }

// ---- Creation ---------------------------------------------------------------------------

int CFOscillator::OnCreate() {
  m_OnPanel.Create(nullptr, {12, 14, 124, 81}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  // The slots of m_aLabel are shared out by hand: 0-2 in OnCreate, 3 in CreateSections and 4-6 in
  // CreateAssign. A new label needs a free slot.
  m_aLabel[0].Create("OSC", {11, 6, 100, 18}, &m_OnPanel, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  // "OFF" is just a starting caption; OnPageRefresh puts in the stored state.
  m_On.Create("OFF", ui::WS_VISIBLE, {11, 24, 100, 58}, &m_OnPanel, OSC_ON, BUTTON_TOGGLE, true, ui::kWhite, 0)
      ->SetFont(kOscButtonFont);
  m_aLabel[1].Create("OSC MODE", {145, 20, 300, 32}, this, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  for (size_t k = 0; k < m_aModeButton.size(); ++k) {
    const int x = kOscModeButtonX[k];
    // Only the first button has WS_GROUP, which starts the radio group; the ids then follow k, as
    // OnControlClicked expects.
    m_aModeButton[k].Create(kOscModeCaptions[k], ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), {x, 38, x + 83, 70}, this,
                            OSC_SINE_1CH + static_cast<ui::UINT>(k), BUTTON_RADIO, true, ui::kWhite, 0)
        ->SetFont(kOscButtonFont);
  }
  CreateSections();
  CreateAssign();
  m_OutPanel.Create(nullptr, {12, 320, 149, 403}, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_aLabel[2].Create("OSC OUT", {11, 4, 120, 16}, &m_OutPanel, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  m_OutTitle.Create({11, 20}, &m_OutPanel, OSC_OUT_TITLE, true, false, TITLE_OSCILLATOR, 0, 0);
  m_OutOn.Create("OFF", ui::WS_VISIBLE, {11, 46, 107, 72}, &m_OutPanel, OSC_OUT_ON, BUTTON_TOGGLE, true, ui::kWhite, 0)
      ->SetFont(kOscButtonFont);
  return 0;
}

void CFOscillator::CreateSections() {
  m_aLabel[3].Create("PARAMETERS", {13, 115, 200, 127}, this, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  // All eight sections are built once, overlapping ones included; ShowMode later picks the visible
  // ones.
  for (size_t k = 0; k < kOscKnobs.size(); ++k) {
    const OscKnobRow& row = kOscKnobs[k];
    CCGroupPanel& section = m_aSection[k];
    section.Create(nullptr, row.section, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
    m_aSectionName[k].Create(row.name, {4, 4, 66, 16}, &section, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
    // The id and the table row come from the same k, which is what lets OscRowOf go from one to
    // the other.
    m_aKnob[k].CreateAt({14, 40}, {10, 84}, &section, OSC_LEVEL_L + static_cast<ui::UINT>(k), row.max, kOscKnobType);
    m_aKnob[k].SetCaptions(row.low, row.high);
    m_aUnit[k].Create(row.unit, {51, 88, 69, 98}, &section, CONTROL_ID_NONE)->SetFont(0);
  }
  // The meters beside the LEVEL knobs, and the sides they show in SINE WAVE 2CH.
  for (int side = 0; side < 2; ++side) {
    // Side 0 and 1 double as section indexes, which works because LEVEL L and LEVEL R are the
    // first two knob rows.
    CCGroupPanel& section = m_aSection[static_cast<size_t>(side)];
    m_aMeter[static_cast<size_t>(side)].Create({76, 20}, &section, side ? OSC_METER_R : OSC_METER_L, METER_NO_SOURCE,
                                               kOscMeterScale, 0);
    m_aStrip[static_cast<size_t>(side)].Create({89, 20}, &section, 0, 0, false, false);
    m_aSideLabel[static_cast<size_t>(side)].Create(side ? "R" : "L", {60, 24, 72, 36}, &section, CONTROL_ID_NONE)
        ->SetFont(kOscLabelFont);
  }
  auto radio = [](CCButton& b, const char* text, int top, ui::Window* parent, ui::UINT id, bool first) {
    b.Create(text, ui::WS_VISIBLE | (first ? WS_GROUP : 0u), {5, top, 64, top + 16}, parent, id, BUTTON_RADIO, true,
             ui::kWhite, 0)
        ->SetFont(kOscButtonFont);
  };
  // The three presets stand 18 apart, at 108, 126 and 144. Being children of the FREQ sections
  // they hide with them, and each side starts its own radio group.
  for (int k = 0; k < 3; ++k) {
    const int top = 108 + 18 * k;
    radio(m_aPreset[static_cast<size_t>(k)], kOscPresetCaptions[k], top, &m_aSection[OSC_FREQ_L - OSC_LEVEL_L],
          OSC_PRESET_L + static_cast<ui::UINT>(k), k == 0);
    radio(m_aPreset[static_cast<size_t>(3 + k)], kOscPresetCaptions[k], top, &m_aSection[OSC_FREQ_R - OSC_LEVEL_L],
          OSC_PRESET_R + static_cast<ui::UINT>(k), k == 0);
  }
  // Sits in the HPF section and so disappears with it in the sine modes; the LPF switch does the
  // same.
  m_HpfOn.Create("OFF", ui::WS_VISIBLE, {10, 108, 59, 124}, &m_aSection[OSC_HPF - OSC_LEVEL_L], OSC_HPF_ON, BUTTON_TOGGLE,
                 true, ui::kWhite, 0)
      ->SetFont(kOscButtonFont);
  m_LpfOn.Create("OFF", ui::WS_VISIBLE, {10, 108, 59, 124}, &m_aSection[OSC_LPF - OSC_LEVEL_L], OSC_LPF_ON, BUTTON_TOGGLE,
                 true, ui::kWhite, 0)
      ->SetFont(kOscButtonFont);
}

void CFOscillator::CreateAssign() {
  m_AssignPanel.Create(nullptr, kOscAssignRect, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT_FRAMED);
  m_aLabel[4].Create("MIX", {14, 20, 150, 32}, &m_AssignPanel, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  m_aLabel[5].Create("MATRIX", {177, 20, 240, 32}, &m_AssignPanel, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  m_aLabel[6].Create("STEREO", {14, 272, 80, 284}, &m_AssignPanel, CONTROL_ID_NONE)->SetFont(kOscLabelFont);
  auto toggle = [this](CCButton& b, const char* text, const ui::Rect& r, ui::UINT id) {
    b.Create(text, ui::WS_VISIBLE, r, &m_AssignPanel, id, BUTTON_TOGGLE, true, ui::kWhite, 0)->SetFont(kOscButtonFont);
  };
  // Two characters and the NUL; the largest number printed is 48.
  char caption[4];
  for (int n = 0; n < montab::GRID_MIXES; ++n) {
    std::snprintf(caption, sizeof caption, "%2d", n + 1);
    // For MIX 37, n is 36 and k is 12: second block, left column, row 6, so its corner is at x 90,
    // y 36 + 116 = 152.
    const int k = n % montab::GRID_BLOCK_SIZE;
    toggle(m_aMix[static_cast<size_t>(n)], caption,
           montab::GridRect(kOscMixX[n / montab::GRID_BLOCK_SIZE], kOscGridTop, k % 2, k / 2),
           OSC_MIX_FIRST + static_cast<ui::UINT>(n));
  }
  for (int m = 0; m < montab::GRID_MATRICES; ++m) {
    std::snprintf(caption, sizeof caption, "%2d", m + 1);
    toggle(m_aMatrix[static_cast<size_t>(m)], caption, montab::GridRect(kOscMatrixX, kOscGridTop, m % 2, m / 2),
           OSC_MATRIX_FIRST + static_cast<ui::UINT>(m));
  }
  toggle(m_StereoL, "L", {14, 288, 44, 304}, OSC_STEREO_L);
  toggle(m_StereoR, "R", {46, 288, 76, 304}, OSC_STEREO_R);
  // Momentary, since it triggers an action and has no stored state to show.
  m_ClearAll.Create("CLEAR ALL", ui::WS_VISIBLE, {160, 288, 239, 304}, &m_AssignPanel, OSC_CLEAR_ALL, BUTTON_MOMENTARY, true,
                    ui::kWhite, 0)
      ->SetFont(kOscButtonFont);
}

// ---- Shows ------------------------------------------------------------------------------

void CFOscillator::ShowOnButton(int state, int which) { montab::ShowOnOff(which == 0 ? m_On : m_OutOn, state); }

// The port comes from the Patch data, not Console Setup, so this runs on a refresh and when
// WMU_AREA_PATCH touches the output ports.
void CFOscillator::ShowOscOutPort() {
  char text[DISPLAY_NAME_SIZE];
  montab::OutputPortOf(OSCILLATOR_OUT_ID, text, sizeof text);
  m_OutTitle.SetChannelText(text);
}

// Channel 0 is L and 1 is R, with three buttons each. Code 72 lights " 1 kHz"; a code between the
// presets, such as 73, leaves all three off.
void CFOscillator::ShowFreqPresets(int code, int channel) {
  for (int k = 0; k < 3; ++k)
    m_aPreset[static_cast<size_t>(3 * channel + k)].SetState(kOscPresetCodes[k] == code ? 1 : 0, false);
}

void CFOscillator::ShowKnob(ui::UINT id) {
  const OscKnobRow& row = OscRowOf(id);
  int value = 0;
  char text[OSC_VALUE_TEXT_SIZE];
  OscKnobValue(row, montab::Cs(row.address), &value, text);
  CCKnob& knob = Knob(id);
  knob.SetName(text);
  knob.SetValue(value);
  // The preset buttons repeat the FREQ byte, so they are updated with its knob and cannot disagree
  // with it.
  if (id == OSC_FREQ_L || id == OSC_FREQ_R) ShowFreqPresets(montab::Cs(row.address), id == OSC_FREQ_L ? 0 : 1);
}

void CFOscillator::ShowFilters() {
  montab::ShowOnOff(m_HpfOn, montab::CsBit(OSC_CS_MODE, kOscHpfBit));
  montab::ShowOnOff(m_LpfOn, montab::CsBit(OSC_CS_MODE, kOscLpfBit));
}

void CFOscillator::ShowMode() {
  // KeyTarget gets this copy, so it must be renewed whenever the mode byte changes.
  m_nMode = OscModeOf(montab::Cs(OSC_CS_MODE));
  const auto& shown = kOscShownSections[static_cast<size_t>(m_nMode)];
  for (size_t k = 0; k < m_aSection.size(); ++k) m_aSection[k].Show(shown[k]);
  // With one channel there are no sides to tell apart, so L and R appear in 2CH only.
  for (CCLabel& side : m_aSideLabel) side.Show(m_nMode == OSC_SINE_WAVE_2CH);
  ShowParameters(m_nMode);
}

void CFOscillator::ShowParameters(int mode) {
  for (size_t k = 0; k < m_aModeButton.size(); ++k) m_aModeButton[k].SetState(kOscModeOfButton[k] == mode ? 1 : 0, false);
  m_aMeter[0].SetSource(OSC_METER_L, METER_NO_SOURCE);
  // The right meter belongs to the LEVEL R section, which is hidden in the other modes.
  if (mode == OSC_SINE_WAVE_2CH) m_aMeter[1].SetSource(OSC_METER_R, METER_NO_SOURCE);
  const auto& shown = kOscShownSections[static_cast<size_t>(mode & 3)];
  for (size_t k = 0; k < shown.size(); ++k) {
    // Knobs of hidden sections are skipped; they are brought up to date when a mode change shows
    // them.
    if (shown[k]) ShowKnob(OSC_LEVEL_L + static_cast<ui::UINT>(k));
  }
  if (mode == OSC_PINK || mode == OSC_BURST) ShowFilters();
}

// Address 230, bit 3 is 8 x 2 + 3 = 19, the button of MIX 20. MATRIX counts the same way from 234.
void CFOscillator::ShowAssignByte(int address) {
  const int b = montab::Cs(address);
  if (address == OSC_CS_ASSIGN_STEREO) {
    m_StereoL.SetState((b >> kOscStereoLBit) & 1, false);
    m_StereoR.SetState((b >> kOscStereoRBit) & 1, false);
    ShowOnButton((b >> kOscOutBit) & 1, 1);
    // Byte 237 must not reach the loop: counted as a MATRIX byte it would start at index 24, one
    // past the 24 MATRIX buttons.
    return;
  }
  for (int bit = 0; bit < 8; ++bit) {
    const int on = (b >> bit) & 1;
    if (address < OSC_CS_ASSIGN_MATRIX) m_aMix[static_cast<size_t>(8 * (address - OSC_CS_ASSIGN) + bit)].SetState(on, false);
    else m_aMatrix[static_cast<size_t>(8 * (address - OSC_CS_ASSIGN_MATRIX) + bit)].SetState(on, false);
  }
}

void CFOscillator::OnPageRefresh() {
  // The whole parent is redrawn because the page lets what is behind it show through.
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  // Comes before the other shows so that m_nMode and the visible sections match the store.
  ShowMode();
  ShowOnButton(montab::CsBit(OSC_CS_MODE, kOscOnBit), 0);
  ShowOscOutPort();
  for (int a = OSC_CS_ASSIGN; a < OSC_CS_ASSIGN + OSC_CS_ASSIGN_BYTES; ++a) ShowAssignByte(a);
  GetSkinHost().RegisterPageFocus(&m_On, 0);
}

// ---- Writes -----------------------------------------------------------------------------

void CFOscillator::OnControlClicked(ui::UINT id, int state) {
  // Nothing is redrawn in this handler; the controls are set from the store by the change
  // handlers.
  if (id == OSC_ON) {
    montab::WriteCsBit(OSC_CS_MODE, kOscOnBit, state);
  } else if (id == OSC_OUT_ON) {
    montab::WriteCsBit(OSC_CS_ASSIGN_STEREO, kOscOutBit, state);
  } else if (id >= OSC_SINE_1CH && id <= OSC_BURST_NOISE) {
    const int mode = kOscModeOfButton[id - OSC_SINE_1CH];
    const int b = montab::Cs(OSC_CS_MODE);
    // Writing the current mode again would clear the on bit, so that case is skipped. With 0x19
    // stored (on, both filters, mode 0), BURST NOISE gives 0x18 | 0x04 = 0x1C: filters kept,
    // oscillator off.
    if (mode != OscModeOf(b)) montab::WriteCsByte(OSC_CS_MODE, (b & kOscKeepOnWrite) | (mode << kOscModeShift));
  } else if (id == OSC_HPF_ON) {
    montab::WriteCsBit(OSC_CS_MODE, kOscHpfBit, state);
  } else if (id == OSC_LPF_ON) {
    montab::WriteCsBit(OSC_CS_MODE, kOscLpfBit, state);
  } else if (id >= OSC_PRESET_L && id < OSC_PRESET_L + 6) {
    // Preset 4 is the second button of the right side: code 72 goes to the FREQ R byte.
    const int k = static_cast<int>(id - OSC_PRESET_L);
    montab::WriteCsByte(k < 3 ? OSC_CS_FREQ_L : OSC_CS_FREQ_R, kOscPresetCodes[k % 3]);
  } else if (id == OSC_STEREO_L || id == OSC_STEREO_R) {
    montab::WriteCsBit(OSC_CS_ASSIGN_STEREO, id == OSC_STEREO_L ? kOscStereoLBit : kOscStereoRBit, state);
  } else if (id >= OSC_MIX_FIRST && id < OSC_MIX_FIRST + montab::GRID_MIXES) {
    const int n = static_cast<int>(id - OSC_MIX_FIRST);
    // One bit per bus, eight to a byte, the inverse of ShowAssignByte: MIX 20 is n = 19, byte 230,
    // bit 3.
    montab::WriteCsBit(OSC_CS_ASSIGN + n / 8, n % 8, state);
  } else if (id >= OSC_MATRIX_FIRST && id < OSC_MATRIX_FIRST + montab::GRID_MATRICES) {
    const int n = static_cast<int>(id - OSC_MATRIX_FIRST);
    montab::WriteCsBit(OSC_CS_ASSIGN_MATRIX + n / 8, n % 8, state);
  } else if (id == OSC_CLEAR_ALL) {
    CSystemData* sd = montab::Store();
    if (!sd) return;
    uint8_t bytes[OSC_CS_ASSIGN_BYTES] = {};
    // Read first because the last byte also holds OSC OUT, which has to survive the clearing.
    sd->GetConsoleSetupStr(OSC_CS_ASSIGN, bytes, OSC_CS_ASSIGN_BYTES, 0);
    // Stops before the last byte, which the mask below handles: STEREO L and R go, bit 2 stays.
    for (int k = 0; k + 1 < OSC_CS_ASSIGN_BYTES; ++k) bytes[k] = 0;
    bytes[OSC_CS_ASSIGN_BYTES - 1] &= kOscClearMask;
    // All ten bytes go back in a single write rather than one per button.
    sd->SetConsoleSetupStr(OSC_CS_ASSIGN, bytes, OSC_CS_ASSIGN_BYTES, 0);
  }
}

void CFOscillator::OnValueChanged(ui::UINT id, int value) {
  // Protects the table lookup below from ids that are not knobs.
  if (id < OSC_LEVEL_L || id >= OSC_LEVEL_L + OSC_KNOBS) return;
  const OscKnobRow& row = OscRowOf(id);
  // Reverses OscKnobValue: LEVEL position 24 becomes 24 - 96 = -72, stored as 184; FREQ position
  // 68 becomes code 72. The clamp keeps the result inside the knob's range.
  montab::WriteCsByte(row.address, std::clamp(value, 0, row.max) - row.offset);
}

// ---- Changes ----------------------------------------------------------------------------

void CFOscillator::OnConsoleSetupChanged(int first, int length) {
  // Goes byte by byte, so a long write refreshes every control it covers.
  for (int a = first; a < first + length; ++a) {
    if (a == OSC_CS_MODE) {
      ShowOnButton(montab::CsBit(OSC_CS_MODE, kOscOnBit), 0);
      ShowMode();
    } else if (a >= OSC_CS_ASSIGN && a < OSC_CS_ASSIGN + OSC_CS_ASSIGN_BYTES) {
      ShowAssignByte(a);
    } else {
      for (const OscKnobRow& row : kOscKnobs) {
        // The distance from the table start is the knob index, and so the id. Hidden knobs are
        // updated too, and an address no row has, such as 223, is passed over.
        if (row.address == a) ShowKnob(OSC_LEVEL_L + static_cast<ui::UINT>(&row - kOscKnobs.data()));
      }
    }
  }
  // A frequency change puts a noise oscillator back to SINE WAVE 1CH (on and filters kept).
  // Only a write that is a frequency change does: a whole-area write (the synchronisation,
  // a recall, a file load) also covers 221 and must not change the mode nobody asked for.
  const bool freqWrite = (first == OSC_CS_FREQ_L || first == OSC_CS_FREQ_R) && length <= kOscFreqWriteMax;
  // Read from the store after the loop, so it holds the mode now in force.
  const int b = montab::Cs(OSC_CS_MODE);
  const int mode = OscModeOf(b);
  // Clearing the mode bits gives mode 0: 0x1B (on, PINK NOISE, both filters) becomes 0x19. The
  // write is at 220, which does not count as a frequency write, so it cannot set this off again.
  if (freqWrite && (mode == OSC_PINK || mode == OSC_BURST)) montab::WriteCsByte(OSC_CS_MODE, b & ~kOscModeMask);
}

void CFOscillator::OnConsoleSetupBitChanged(int address, int bit) {
  if (address == OSC_CS_MODE) {
    if (bit == kOscOnBit) ShowOnButton(montab::CsBit(OSC_CS_MODE, kOscOnBit), 0);
    if (bit == kOscLpfBit || bit == kOscHpfBit) ShowFilters();
  } else if (address >= OSC_CS_ASSIGN && address < OSC_CS_ASSIGN + OSC_CS_ASSIGN_BYTES) {
    // Redoes the whole byte for one changed bit; the other buttons just receive their stored state
    // again.
    ShowAssignByte(address);
  }
}

void CFOscillator::OnSelectedOutput(int channel) {
  CCButton* target = nullptr;
  if (channel >= 0 && channel < montab::GRID_MIXES) target = &m_aMix[static_cast<size_t>(channel)];
  else if (channel >= montab::GRID_MIXES && channel < kOscSelectedBuses)
    target = &m_aMatrix[static_cast<size_t>(channel - montab::GRID_MIXES)];
  else if (channel >= kOscSelectedBuses && channel < kOscSelectedOutputs) target = (channel & 1) ? &m_StereoR : &m_StereoL;
  // A channel past the outputs moves no focus.
  if (target) target->TakeFocus();
}

void CFOscillator::OnJog(int steps) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // The jog acts only while a knob has the focus; the range test also keeps other ids away from
  // Knob.
  if (focused >= OSC_LEVEL_L && focused < OSC_LEVEL_L + OSC_KNOBS) Knob(focused).StepNow(steps, false);
}

// ---- Messages ---------------------------------------------------------------------------

ui::LRESULT CFOscillator::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // Only meaningful for the bit message; for the others lParam is a plain number, so the pointer
  // must not be followed there.
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: {
      // The sections draw their own frames; the page shows through around them.
      ui::PaintDC dc(this);
      // Draws what lies behind the page, since WM_ERASEBKGND below erases nothing.
      PaintBehind(*this, dc);
      return 0;
    }
    // Reports the background as erased, leaving all drawing to WM_PAINT and avoiding a flash
    // between the two.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_VALUE_CHANGED: OnValueChanged(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetupChanged(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      // One message can carry several changed bits, and each is handled on its own.
      ForEachChangedBit(bit, -1, [&](int b) { OnConsoleSetupBitChanged(a, b); });
      return 0;
    case WMU_AREA_PATCH:
      // Other Patch changes cannot alter the port shown, so they cause no lookup.
      if (montab::TouchesOutputPorts(a, static_cast<int>(lParam))) ShowOscOutPort();
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectedOutput(a); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    case WMU_JOG: OnJog(static_cast<int>(wParam)); return 0;
    // Ends here without reaching the base class; nothing on this page depends on it.
    case WMU_AREA_ENGINE_SETUP_BIT: return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
