// Mode 1 of the dynamics parameter popup: the COMM IN gate (the talkback input's gate), which
// lives in Console Setup A rather than in the Scene. Its edits are Console Setup writes; the
// page shows them when they come back.
#include <algorithm>
#include <array>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/processing_page.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/eq/eq_value_texts.h"

namespace {

// Selects the Console Setup bank, both as an index into the stored array and as the last argument
// of the setup calls.
constexpr int kConsoleA = 0;
constexpr ui::Rect kOnRect{273, 43, 348, 61};
constexpr ui::Rect kOkRect{675, 43, 775, 63};
constexpr ui::Rect kTypeRect{273, 80, 413, 100};
constexpr ui::Point kGraphAt{273, 104};
constexpr int kGraphKind = 8;   // the large gate graph, whatever the type bits say
constexpr int kTypeFont = 18;
constexpr int kCaptionFont = 9;
constexpr int kValueFont = 18;
constexpr int kUnitFont = 0;
constexpr int kMeterScale = 1;
constexpr int kMeterLevel = 1;
constexpr int kStripLevel = 1;
// Meter-area indexes of the COMM IN gate: gain reduction, post, pre, key in.
constexpr std::array<uint32_t, 4> kMeterIndex = {1659, 1658, 1657, 1656};
// The meter tables run in parallel: position m in each describes the same meter, in the order of
// kMeterNames.
constexpr std::array<ui::Point, 4> kMeterAt = {{{95, 90}, {194, 90}, {145, 90}, {95, 255}}};
constexpr std::array<const char*, 4> kMeterNames = {"GR", "POST", "PRE", "KEY IN"};
constexpr std::array<ui::Point, 4> kMeterNameAt = {{{95, 222}, {182, 222}, {145, 222}, {95, 387}}};
constexpr std::array<ui::Point, 3> kStripAt = {{{108, 90}, {159, 90}, {108, 255}}};
constexpr int kMeterNameWidth = 40;
constexpr int kMeterNameHeight = 10;
constexpr ui::Rect kKeyInHeading{572, 93, 615, 103};
constexpr int kFilterLeft = 646, kFilterPitch = 66;
constexpr int kKnobLeft = 273, kKnobPitch = 82;
// Filter frequencies are stored as index 4 to 124, while the knobs count from 0 to 120.
constexpr int kFreqMin = 4, kFreqMax = 124;
constexpr int kFilterOffBit = 0x80;
constexpr int kFreqMask = 0x7F;
constexpr std::array<const char*, GATE_FILTERS> kFilterNames = {"HPF", "LPF"};
constexpr std::array<const char*, GATE_KNOBS> kKnobNames = {"THRESHOLD", "ATTACK", "HOLD", "DECAY", "RANGE"};
constexpr std::array<const char*, GATE_KNOBS> kUnits = {"  dB", "msec", " sec", " sec", "  dB"};
// The knobs start at 0, so these are their end positions. Threshold and range, -54 to 0 and -70 to
// 0 on the captions, are shifted up to fit.
constexpr std::array<int, GATE_KNOBS> kMaxima = {54, 120, 215, 159, 70};
// The type is in bits 4 to 6 of the gate byte: 0x10 gives 1, ducking, and 0x20 gives 2, which
// reads as a gate.
constexpr int kTypeShift = 4, kTypeMask = 7, kTypeDucking = 1;

// Painted panels.
constexpr ui::COLORREF kMeterAreaFill = 0x393939;
constexpr ui::COLORREF kTypeEdgeDark = 0x505050;
constexpr ui::COLORREF kTypeEdgeLight = 0xFFFFFF;
constexpr ui::COLORREF kTypeOuterLight = 0xC6C6C6;
constexpr std::array<ui::Rect, 2> kMeterAreas = {{{90, 82, 138, 239}, {140, 82, 214, 239}}};
constexpr ui::Rect kKeyInPanel{540, 80, 781, 351};

// Focus moves of the page: id, then the targets of Up, Down, Left and Right (0 none).
struct CommInFocusRow {
  ui::UINT id;
  std::array<ui::UINT, 4> to;   // up, down, left, right
};
// Every nonzero target has a row of its own, which lets OnCommInKey continue from a target that
// cannot take the focus. Keep that when adding a control.
constexpr std::array<CommInFocusRow, 11> kFocusTable = {{
    // id      up    down  left  right
    {1553, {0, 2304, 0, 1568}},
    {1568, {0, 1796, 1553, 0}},
    {1796, {1568, 1856, 1553, 1797}},
    {1797, {1568, 1857, 1796, 0}},
    {1856, {1796, 2308, 1553, 1857}},
    {1857, {1797, 2308, 1856, 0}},
    {2304, {1553, 0, 0, 2305}},
    {2305, {1553, 0, 2304, 2306}},
    {2306, {1553, 0, 2305, 2307}},
    {2307, {1856, 0, 2306, 2308}},
    {2308, {1856, 0, 2307, 0}},
}};

// Answers 0 to 255, or 0 without system data. Signed parameters have to be turned back by the
// caller, as ShowCommInKnob does.
int ConsoleByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(address, kConsoleA) & 0xFF : 0;
}

// The mask lets callers pass negative values: -12 is stored as 0xF4.
void WriteConsoleByte(int address, int value) {
  if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupByte(address, value & 0xFF, kConsoleA);
}

// Draws a bevel one pixel wide. The dark edges come last, so they own the bottom left and top
// right corners.
void Frame3d(ui::DC& dc, const ui::Rect& r, ui::COLORREF light, ui::COLORREF dark) {
  dc.FillSolidRect({r.left, r.top, r.right, r.top + 1}, light);
  dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom}, light);
  dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, dark);
  dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, dark);
}

// The columns are 65 wide at a pitch of 66, which leaves a line of one pixel between 711 and 712.
ui::Rect FilterColumn(int f) { return {kFilterLeft + kFilterPitch * f, 86, kFilterLeft + kFilterPitch * f + 65, 206}; }
// The columns are 76 wide at a pitch of 82, so the first spans 273 to 349 and the next starts at
// 355.
ui::Rect KnobColumn(int k) { return {kKnobLeft + kKnobPitch * k, 356, kKnobLeft + kKnobPitch * k + 76, 461}; }

// The table position of a direction key, -1 for another key.
int KeyColumn(ui::WPARAM key) {
  switch (key) {
    case KEY_UP: return 0;
    case KEY_DOWN: return 1;
    case KEY_LEFT: return 2;
    case KEY_RIGHT: return 3;
    default: return -1;
  }
}

// Answers null for a control outside the table, and an arrow key then does nothing.
const CommInFocusRow* FocusRow(ui::UINT id) {
  for (const CommInFocusRow& row : kFocusTable)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

// Builds the controls of the COMM IN page with starting texts; RefreshKeyInPage then puts in the
// stored values. The IDs of filters and knobs are a first ID plus an index, which OnCommInClick
// and OnCommInValue rely on to find the parameter.
void CPDynamicsParameter::CreateCommInPage() {
  m_btnOn.Create("GATE OFF", ui::WS_VISIBLE, kOnRect, this, COMM_IN_ON_ID, BUTTON_TOGGLE, true, 0, 0);
  m_btnOk.Create("OK", ui::WS_VISIBLE, kOkRect, this, DYNA_POPUP_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_lblType.Create("GATE", kTypeRect, this, CONTROL_ID_NONE)->SetFont(kTypeFont);
  const CSystemData* sd = CSystemData::Instance();
  // The graph is given the place of the gate's bytes in the stored setup, or null without system
  // data. Later edits then only invalidate the curve.
  const uint8_t* record = sd ? sd->m_abyConsoleSetup[kConsoleA] + CS_COMM_IN_GATE : nullptr;
  m_Graph.Create(kGraphAt, this, record, kGraphKind, CONTROL_ID_NONE);
  for (size_t m = 0; m < m_mtr.size(); ++m) {
    // Meter 0 shows gain reduction and the others show levels.
    const int kind = m == 0 ? METER_KIND_GAIN_REDUCTION : kMeterLevel;
    m_mtr[m].Create(kMeterAt[m], this, kMeterIndex[m], METER_NO_SOURCE, kMeterScale, kind);
    const ui::Point at = kMeterNameAt[m];
    m_lblMeter[m].Create(kMeterNames[m], {at.x, at.y, at.x + kMeterNameWidth, at.y + kMeterNameHeight}, this,
                         CONTROL_ID_NONE)
        ->SetFont(kCaptionFont);
  }
  if (sd) m_mtr[0].SetIndicatorSource(sd->m_abyConsoleSetup[kConsoleA] + CS_COMM_IN_ON, 1);
  for (size_t s = 0; s < m_stp.size(); ++s) m_stp[s].Create(kStripAt[s], this, 0, kStripLevel, s == 0, false);
  // The PRE and KEY IN meters have no source on the COMM IN gate.
  for (size_t m = 2; m < m_mtr.size(); ++m) {
    m_mtr[m].Show(false);
    m_lblMeter[m].Show(false);
  }
  // The third strip stands beside the KEY IN meter and is hidden with it.
  m_stp[2].Show(false);
  m_lblKeyIn.Create("KEY IN", kKeyInHeading, this, CONTROL_ID_NONE)->SetFont(kCaptionFont);
  for (int f = 0; f < GATE_FILTERS; ++f) {
    const size_t n = static_cast<size_t>(f);
    const int x = kFilterLeft + kFilterPitch * f;
    m_lblFilter[n].Create(kFilterNames[n], {x + 22, 91, x + 44, 101}, this, CONTROL_ID_NONE)->SetFont(kCaptionFont);
    m_btnFilter[n].Create("OFF", ui::WS_VISIBLE, {x + 12, 104, x + 52, 122}, this,
                          GATE_FILTER_ON_FIRST_ID + static_cast<ui::UINT>(f), BUTTON_TOGGLE, true, 0, 0);
    // The range is the span between the lowest and highest index, 120, and not the highest index
    // itself.
    m_knbFilter[n].Create({x + 8, 125, x + 56, 173}, {x + 8, 177, x + 56, 191}, this,
                          GATE_FILTER_KNOB_FIRST_ID + static_cast<ui::UINT>(f), kFreqMax - kFreqMin, 1);
    m_knbFilter[n].SetNameFont(kCaptionFont)->SetCaptions("20", "20k");
    m_lblHz[n].Create("Hz", {x + 45, 191, x + 57, 201}, this, CONTROL_ID_NONE)->SetFont(kUnitFont);
  }
  // The end captions of hold and decay come from their text tables, so they match the texts shown
  // for the first and last value.
  const auto& hold = GetHoldTexts();
  const auto& decay = GetReleaseTexts();
  const std::array<std::array<const char*, 2>, GATE_KNOBS> captions = {{
      {"-54", "0"}, {"0", "120"}, {hold[0], hold[HOLD_TEXTS - 1]}, {decay[0], decay[RELEASE_TEXTS - 1]}, {"-70", "0"}}};
  for (int k = 0; k < GATE_KNOBS; ++k) {
    const size_t n = static_cast<size_t>(k);
    const int x = kKnobLeft + kKnobPitch * k;
    m_lblKnobName[n].Create(kKnobNames[n], {x + 7, 361, x + 70, 371}, this, CONTROL_ID_NONE)->SetFont(kCaptionFont);
    m_knb[n].Create({x + 6, 375, x + 70, 423}, {x + 6, 427, x + 70, 449}, this,
                    GATE_KNOB_FIRST_ID + static_cast<ui::UINT>(k), kMaxima[n], 0);
    m_knb[n].SetNameFont(kValueFont)->SetCaptions(captions[n][0], captions[n][1]);
    m_lblUnit[n].Create(kUnits[n], {x + 46, 449, x + 70, 459}, this, CONTROL_ID_NONE)->SetFont(kUnitFont);
  }
}

// Reloads the whole page from the stored setup. In another mode of the popup, or without a window,
// the page's controls do not exist, so it returns at once.
void CPDynamicsParameter::RefreshKeyInPage() {
  if (m_nMode != DYNA_POPUP_COMM_IN || !IsCreated()) return;
  ShowCommInOn();
  for (int k = 0; k < GATE_KNOBS; ++k) ShowCommInKnob(k);
  ShowCommInType();
  for (int f = 0; f < GATE_FILTERS; ++f) ShowCommInFilter(f);
  const CSystemData* sd = CSystemData::Instance();
  // The record is handed over again because the system data may have been absent when the graph
  // was created.
  m_Graph.SetMode(sd ? sd->m_abyConsoleSetup[kConsoleA] + CS_COMM_IN_GATE : nullptr, kGraphKind);
  m_Graph.InvalidateCurve();
}

void CPDynamicsParameter::ShowCommInOn() {
  // Only bit 0 is the switch; the rest of the byte is ignored.
  const bool on = (ConsoleByte(CS_COMM_IN_ON) & 1) != 0;
  m_btnOn.SetText(on ? "GATE ON" : "GATE OFF");
  m_btnOn.SetState(on ? 1 : 0, false);
}

// Only type 1 is a ducker; every other value of the field reads as a gate.
void CPDynamicsParameter::ShowCommInType() {
  const int type = (ConsoleByte(CS_COMM_IN_GATE) >> kTypeShift) & kTypeMask;
  m_lblType.SetText(type == kTypeDucking ? "DUCKING" : "GATE");
}

void CPDynamicsParameter::ShowCommInFilter(int f) {
  const int byte = ConsoleByte(f == 0 ? CS_COMM_IN_HPF : CS_COMM_IN_LPF);
  // The stored bit means off, so the test is inverted: 0x84 is index 4 with the filter off, and
  // 0x04 is the same index with it on.
  const bool on = (byte & kFilterOffBit) == 0;
  CCButton& button = m_btnFilter[static_cast<size_t>(f)];
  button.SetText(on ? "ON" : "OFF");
  button.SetState(on ? 1 : 0, false);
  // Seven bits can hold up to 127, so 125 to 127 are shown as 124, the end of the knob.
  const int index = std::min(byte & kFreqMask, kFreqMax);
  CCKnob& knob = m_knbFilter[static_cast<size_t>(f)];
  knob.SetName(EqFreqText(index));
  // The knob starts at index 4, so index 14 stands at position 10; lower indexes stay at 0.
  knob.SetValue(std::max(index - kFreqMin, 0));
}

// Shows one stored parameter as text and knob position. Each value is first limited to its range,
// because the stored byte can hold more than the knob or the text table covers.
void CPDynamicsParameter::ShowCommInKnob(int k) {
  CCKnob& knob = m_knb[static_cast<size_t>(k)];
  char text[16];
  // ConsoleByte answers 0 to 255, so a stored -12 arrives as 244; the cast makes it -12 again.
  const auto signedByte = [](int address) { return static_cast<int>(static_cast<int8_t>(ConsoleByte(address))); };
  switch (k) {
    case GATE_THRESHOLD: {
      const int v = std::clamp(signedByte(CS_COMM_IN_THRESHOLD), -DYN_THRESHOLD_ZERO, 0);
      std::snprintf(text, sizeof text, "%d", v);
      // The text shows the dB value, while the knob needs a position from 0, so the lowest
      // threshold lands at 0 and 0 dB at the top.
      knob.SetName(text)->SetValue(v + DYN_THRESHOLD_ZERO);
      break;
    }
    case GATE_ATTACK: {
      const int v = std::min(ConsoleByte(CS_COMM_IN_ATTACK), kMaxima[GATE_ATTACK]);
      std::snprintf(text, sizeof text, "%d", v);
      knob.SetName(text)->SetValue(v);
      break;
    }
    case GATE_HOLD: {
      const auto& texts = GetHoldTexts();
      // The byte is never negative here, so the upper limit alone keeps the index inside the
      // table.
      const int v = std::min(ConsoleByte(CS_COMM_IN_HOLD), HOLD_TEXTS - 1);
      // The captions are set along with the value because the hold and decay texts depend on the
      // sampling mode; OnCommInClock calls this again when it changes.
      knob.SetCaptions(texts[0], texts[HOLD_TEXTS - 1]);
      knob.SetName(texts[static_cast<size_t>(v)])->SetValue(v);
      break;
    }
    case GATE_DECAY: {
      const auto& texts = GetReleaseTexts();
      const int v = std::min(ConsoleByte(CS_COMM_IN_DECAY), RELEASE_TEXTS - 1);
      knob.SetCaptions(texts[0], texts[RELEASE_TEXTS - 1]);
      knob.SetName(texts[static_cast<size_t>(v)])->SetValue(v);
      break;
    }
    case GATE_RANGE: {
      const int v = std::clamp(signedByte(CS_COMM_IN_RANGE), -GATE_RANGE_ZERO, 0);
      std::snprintf(text, sizeof text, "%d", v);
      // Shifted like the threshold, with GATE_RANGE_ZERO as the top position.
      knob.SetName(text)->SetValue(v + GATE_RANGE_ZERO);
      break;
    }
    default: break;
  }
}

void CPDynamicsParameter::OnCommInClick(ui::UINT id, int value) {
  if (id == COMM_IN_ON_ID) {
    // Writes bit 0 alone, so the other bits of the byte keep their values.
    if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupBit(CS_COMM_IN_ON, 0, value != 0, kConsoleA);
  } else if (id == DYNA_POPUP_OK_ID) {
    EndPopup(0);
  } else if (id == GATE_FILTER_ON_FIRST_ID || id == GATE_FILTER_ON_FIRST_ID + 1) {
    // Pressing an OFF button (1) clears the off bit; releasing an ON one (0) sets it.
    const int address = id == GATE_FILTER_ON_FIRST_ID ? CS_COMM_IN_HPF : CS_COMM_IN_LPF;
    if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupBit(address, 7, value != 1, kConsoleA);
  }
}

void CPDynamicsParameter::OnCommInValue(ui::UINT id, int value) {
  if (id == GATE_FILTER_KNOB_FIRST_ID || id == GATE_FILTER_KNOB_FIRST_ID + 1) {
    // The knob's 0-120 is index 4-124; a larger value would carry into the off bit.
    const int address = id == GATE_FILTER_KNOB_FIRST_ID ? CS_COMM_IN_HPF : CS_COMM_IN_LPF;
    const int index = std::clamp(value, 0, kFreqMax - kFreqMin) + kFreqMin;
    // Keeps the off bit as stored, so turning the knob does not switch the filter: position 10 is
    // index 14, written as 0x0E when on and 0x8E when off.
    WriteConsoleByte(address, index | (ConsoleByte(address) & kFilterOffBit));
    return;
  }
  switch (id) {
    // Takes off the shift that ShowCommInKnob adds, which gives zero or a negative dB value;
    // WriteConsoleByte reduces it to a byte.
    case GATE_KNOB_FIRST_ID + GATE_THRESHOLD: WriteConsoleByte(CS_COMM_IN_THRESHOLD, value - DYN_THRESHOLD_ZERO); break;
    case GATE_KNOB_FIRST_ID + GATE_ATTACK: WriteConsoleByte(CS_COMM_IN_ATTACK, value); break;
    case GATE_KNOB_FIRST_ID + GATE_HOLD: WriteConsoleByte(CS_COMM_IN_HOLD, value); break;
    case GATE_KNOB_FIRST_ID + GATE_DECAY: WriteConsoleByte(CS_COMM_IN_DECAY, value); break;
    case GATE_KNOB_FIRST_ID + GATE_RANGE: WriteConsoleByte(CS_COMM_IN_RANGE, value - GATE_RANGE_ZERO); break;
    default: break;
  }
}

// Refreshes what one Console Setup byte affects. The curve is redrawn for the type, range and
// threshold, but not for the filters, the times or the on switch.
void CPDynamicsParameter::OnCommInData(int address) {
  switch (address) {
    case CS_COMM_IN_GATE:
      ShowCommInType();
      m_Graph.InvalidateCurve();
      break;
    case CS_COMM_IN_HPF: ShowCommInFilter(0); break;
    case CS_COMM_IN_LPF: ShowCommInFilter(1); break;
    case CS_COMM_IN_RANGE:
      ShowCommInKnob(GATE_RANGE);
      m_Graph.InvalidateCurve();
      break;
    case CS_COMM_IN_THRESHOLD:
      ShowCommInKnob(GATE_THRESHOLD);
      m_Graph.InvalidateCurve();
      break;
    case CS_COMM_IN_ATTACK: ShowCommInKnob(GATE_ATTACK); break;
    case CS_COMM_IN_DECAY: ShowCommInKnob(GATE_DECAY); break;
    case CS_COMM_IN_HOLD: ShowCommInKnob(GATE_HOLD); break;
    case CS_COMM_IN_ON: ShowCommInOn(); break;
    default: break;
  }
}

// Shows hold and decay again when the sampling mode has changed, as their texts are the ones on
// this page that depend on it. The remembered rate is shared through DynaRememberedRate, so a
// repeated write of the same mode is skipped.
void CPDynamicsParameter::OnCommInClock(int address, int length) {
  // The range excludes its end: a write of 10 bytes from 40 covers byte 48 but not 50.
  const auto covers = [&](int a) { return address <= a && a < address + length; };
  if (!covers(CM_SAMPLING_MODE) && !covers(DYNA_OFFLINE_INDEX_BYTE)) return;
  const CSystemData* sd = CSystemData::Instance();
  const int rate = sd ? sd->GetCommonSetupByte(CM_SAMPLING_MODE) : 0;
  if (rate == DynaRememberedRate()) return;
  ShowCommInKnob(GATE_HOLD);
  ShowCommInKnob(GATE_DECAY);
  // Stored after both knobs are redrawn; the comparison above would otherwise see no change.
  DynaRememberedRate() = rate;
}

// Moves the focus along kFocusTable. If Up from 2308 finds 1856 hidden or disabled, the walk takes
// the Up entry of 1856 and tries 1796, then 1568, until a control accepts or a 0 ends it.
void CPDynamicsParameter::OnCommInKey(ui::WPARAM key) {
  const int column = KeyColumn(key);
  if (column < 0) return;
  const CommInFocusRow* row = FocusRow(FocusedControlId());
  // A target that cannot take the focus passes the move on in the same direction.
  for (int guard = 0; row && guard < static_cast<int>(kFocusTable.size()); ++guard) {
    const ui::UINT target = row->to[static_cast<size_t>(column)];
    if (!target) return;
    ui::Window* w = FindDescendant(target);
    if (w && w->IsWindowVisible() && w->IsWindowEnabled()) {
      FocusControl(*this, target);
      return;
    }
    row = FocusRow(target);
  }
}

// Paints the backgrounds and edges that belong to no control. The filter and knob columns use the
// same geometry constants as CreateCommInPage, so both move together.
void CPDynamicsParameter::PaintCommInPage(ui::DC& dc) {
  for (const ui::Rect& r : kMeterAreas) {
    dc.FillSolidRect(r, kMeterAreaFill);
    dc.FrameRect(r, 0);
  }
  const ui::Rect t = kTypeRect;
  dc.FrameRect({t.left - 1, t.top - 1, t.right + 1, t.bottom + 1}, 0);
  // The type field has two bevels: this one lies one pixel outside the rectangle, and the inner
  // one is drawn after the fill because the fill would cover it.
  Frame3d(dc, {t.left - 1, t.top - 1, t.right + 1, t.bottom + 1}, 0, kTypeOuterLight);
  dc.FillSolidRect(t, 0);
  Frame3d(dc, t, kTypeEdgeDark, kTypeEdgeLight);
  dc.FillSolidRect(kKeyInPanel, kMeterAreaFill);
  for (int f = 0; f < GATE_FILTERS; ++f) dc.FillSolidRect(FilterColumn(f), kMeterAreaFill);
  for (int k = 0; k < GATE_KNOBS; ++k) dc.FillSolidRect(KnobColumn(k), kMeterAreaFill);
}
