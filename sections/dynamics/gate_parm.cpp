/*
 * Shows and edits the gate of an input channel, filling in the hooks that CCDynaSection leaves
 * open. Clicks and knob moves go to the accessors, or for CUE to Engine Setup, without touching
 * the controls. Changes come back through OnRecordByte, OnOwnBit and the Engine Setup handlers,
 * and each refresh method reads the stored value anew and sets its control from it.
 * CreateOwnControls must run first, because it also sets the rectangles that PaintOwn uses. The
 * knob number ties together the name, unit, range, control id and refresh case.
 */
#include "sections/dynamics/gate_parm.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/skin_host.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/eq/eq_value_texts.h"
#include "sections/support/section_support.h"

namespace {

constexpr int kCaptionPair = 9;
constexpr int kValuePair = 18;
constexpr int kFilterValuePair = 9;
constexpr int kUnitPair = 0;
constexpr int kKnobType = 0;
constexpr int kFilterKnobType = 1;
constexpr const char* kKnobNames[GATE_KNOBS] = {"THRESHOLD", "ATTACK", "HOLD", "DECAY", "RANGE"};
constexpr const char* kUnits[GATE_KNOBS] = {"  dB", "msec", " sec", " sec", "  dB"};
// Highest knob positions. The 54 and 70 cover -54 to 0 and -70 to 0, shifted to start at 0; 215
// and 159 are the last entries of the hold and release tables and must follow their lengths.
constexpr int kMaxima[GATE_KNOBS] = {54, 120, 215, 159, 70};
constexpr const char* kFilterNames[GATE_FILTERS] = {"HPF", "LPF"};
// Stored frequencies run from 4 to 124, so the filter knobs have 120 steps and position 0 stands
// for 4.
constexpr int kFreqMin = 4;
constexpr int kFreqMax = 124;
// Set means the filter is off; the lower seven bits hold the frequency, which therefore survives
// switching off.
constexpr int kFilterOffBit = 0x80;
// Meter bases: gain reduction, pre (a block word), post, key in (a block word).
constexpr int kMeters[] = {96, 450, 24, 452};

// The base class keeps a reference to this object, so it must live as long as the sections do.
// Both library captions are the same because this section is built for the input side only.
const DynaSectionLayout kGateLayout{"GATE OFF", "GATE ON", "INPUT GATE LIBRARY \x1A\x1B", "INPUT GATE LIBRARY \x1A\x1B",
                                    250, 23, 23, DYNA_GATE_LARGE, 320, 27, 30};

using F = FocusIf;
using namespace focus_table;

// Up, Down, Right, Left.
constexpr FocusMove kGateFocus[] = {
    {1537, {None, To(2304), Or(1538, F::VisibleEnabled, 1553), None}},
    {1538, {None, To(2304), To(1553), Or(1537, F::OnPage, 0)}},
    {1553, {None, To(2304), To(1568), Or(1538, F::VisibleEnabled, 1537, F::OnPage)}},
    {1568, {None, To(1796), None, To(1553)}},
    {1792, {To(1568), To(1554), To(1796), To(1553)}},
    {1554, {Or(1792, F::Visible, 1856), To(1793), To(1856), To(1553)}},
    {1796, {To(1568), To(1856), To(1797), {{{1792, F::Visible}, {1554, F::Visible}, {1793, F::Always}}}}},
    {1797, {To(1568), To(1857), None, To(1796)}},
    {1856, {To(1796), Or(1795, F::Visible, 1808), To(1857), Or(1554, F::Visible, 1793)}},
    {1857, {To(1797), Or(1795, F::Visible, 1809), None, To(1856)}},
    {1793, {Or(1554, F::Visible, 1856), To(1794), Or(1795, F::Visible, 1794), To(1553)}},
    {1794, {To(1793), To(1808), Or(1795, F::Visible, 1794), To(1553)}},
    {1795, {To(1856), To(1809), None, To(1793)}},
    {1808, {To(1794), To(1813), To(1809), To(1553)}},
    {1809, {Or(1795, F::Visible, 1857), To(1814), None, To(1808)}},
    {1810, {To(1813), To(1815), To(1811), To(1553)}},
    {1811, {To(1814), To(1816), None, To(1810)}},
    {1813, {To(1808), To(1810), To(1814), To(1553)}},
    {1814, {To(1809), To(1811), None, To(1813)}},
    {1815, {To(1810), To(2307), To(1816), To(1553)}},
    {1816, {To(1811), To(2308), None, To(1815)}},
    {2304, {To(1553), None, To(2305), None}},
    {2305, {To(1553), None, To(2306), To(2304)}},
    {2306, {To(1553), None, To(2307), To(2305)}},
    {2307, {To(1815), None, To(2308), To(2306)}},
    {2308, {To(1816), None, None, To(2307)}},
};

// Without a store each setup byte reads as 0, which makes CueAddress give GATE_CUE_ADDRESS.
int ConsoleByte(int address) {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(address, 0) : 0;
}

}  // namespace

CCGateParm::CCGateParm() : CCDynaSection(false, kGateLayout) {}
CCGateParm::~CCGateParm() = default;

// Worked out at every call, so a changed console number takes effect without anything to reset.
int CCGateParm::CueAddress() { return ConsoleByte(CS_CONSOLE_NUMBER) ? GATE_CUE_ADDRESS_ALT : GATE_CUE_ADDRESS; }

int CCGateParm::GetParamIndex(int channel, int byte) const {
  return channel < 0 ? 0 : InputGateParamAddress(channel, byte);
}

bool CCGateParm::IsPaired(int channel) const { return ::IsInputPairLinked(channel); }

// X() and Y() read m_nEditMode and m_nTop, so these and m_pOwner must be set before the call. In
// the library-edit layout X() takes off 250: the CUE button at 550 lands at 300.
void CCGateParm::CreateOwnControls(int /*editMode*/) {
  ui::Window* o = m_pOwner;
  m_btnCue.Create("CUE", ui::WS_VISIBLE, {X(550), Y(69), X(625), Y(87)}, o, GATE_CUE_ID, BUTTON_TOGGLE, true, 0, 0);
  for (int f = 0; f < GATE_FILTERS; ++f) {
    const size_t n = static_cast<size_t>(f);
    // Frames are 65 wide at a spacing of 66, which leaves one pixel between HPF and LPF.
    const int x = X(638 + 66 * f);
    m_rcFilter[n] = {x, Y(58), x + 65, Y(178)};
    m_lblFilter[n].Create(kFilterNames[f], {x + 22, Y(64), x + 44, Y(74)}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
    m_btnFilterOn[n].Create("OFF", ui::WS_VISIBLE, {x + 12, Y(77), x + 52, Y(94)}, o,
                            GATE_FILTER_ON_FIRST_ID + static_cast<ui::UINT>(f), BUTTON_TOGGLE, true, 0, 0);
    m_knbFilter[n].Create({x + 8, Y(98), x + 56, Y(146)}, {x + 8, Y(148), x + 56, Y(164)}, o,
                          GATE_FILTER_KNOB_FIRST_ID + static_cast<ui::UINT>(f), kFreqMax - kFreqMin, kFilterKnobType);
    m_knbFilter[n].SetNameFont(kFilterValuePair)->SetCaptions("20", "20k");
    m_lblHz[n].Create("Hz", {x + 45, Y(164), x + 57, Y(174)}, o, CONTROL_ID_NONE)
        ->SetFont(kUnitPair)
        ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  }
  // Starting captions only; RefreshKnob replaces them with those of the current rate. HoldTexts
  // and ReleaseTexts are used because the Get versions would update the remembered rates.
  const auto& hold = HoldTexts(DynaClock::Fs48k);
  const auto& decay = ReleaseTexts(DynaClock::Fs48k);
  // The + 2 skips the two leading spaces of the first decay text, so the caption reads 5m.
  const char* captions[GATE_KNOBS][2] = {
      {"-54", "0"}, {"0", "120"}, {hold[0], hold[HOLD_TEXTS - 1]}, {decay[0] + 2, decay[RELEASE_TEXTS - 1]}, {"-70", "0"}};
  for (int k = 0; k < GATE_KNOBS; ++k) {
    const size_t n = static_cast<size_t>(k);
    const int x = X(283 + 82 * k);
    const int y = Y(324);
    m_rcKnob[n] = {x, y, x + 76, y + 104};
    m_lblKnobName[n].Create(kKnobNames[k], {x + 4, y + 5, x + 72, y + 15}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
    m_knb[n].Create({x + 4, y + 19, x + 72, y + 67}, {x + 4, y + 69, x + 72, y + 91}, o,
                    GATE_KNOB_FIRST_ID + static_cast<ui::UINT>(k), kMaxima[k], kKnobType);
    m_knb[n].SetNameFont(kValuePair)->SetCaptions(captions[k][0], captions[k][1]);
    m_lblUnit[n].Create(kUnits[k], {x + 47, y + 91, x + 71, y + 101}, o, CONTROL_ID_NONE)
        ->SetFont(kUnitPair)
        ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  }
}

void CCGateParm::RefreshOwnValues() {
  RefreshCue();
  for (int k = 0; k < GATE_KNOBS; ++k) RefreshKnob(k);
  for (int f = 0; f < GATE_FILTERS; ++f) RefreshFilter(f);
  RefreshType();
}

void CCGateParm::RefreshType() { m_lblType.SetText(GateIsDucking(static_cast<uint8_t>(Record(0))) ? "DUCKING" : "GATE"); }

// Reads one record byte, limits it to the knob's range and shows it as text and position. Record
// order differs from knob order: range is byte 3, threshold 4, attack 5, decay 6 and hold 7.
void CCGateParm::RefreshKnob(int k) {
  CCKnob& knob = m_knb[static_cast<size_t>(k)];
  char text[16];
  switch (k) {
    case GATE_THRESHOLD: {
      // The byte is signed: 226 has to become -30 before the clamp, otherwise it would be cut to
      // 0. Adding DYN_THRESHOLD_ZERO then gives a knob position that starts at 0.
      const int v = std::clamp(static_cast<int>(static_cast<int8_t>(Record(4))), -DYN_THRESHOLD_ZERO, 0);
      std::snprintf(text, sizeof text, "%d", v);
      ShowKnobValue(knob, text, v + DYN_THRESHOLD_ZERO);
      break;
    }
    case GATE_ATTACK: {
      const int v = std::min(Record(5), kMaxima[GATE_ATTACK]);
      std::snprintf(text, sizeof text, "%d", v);
      ShowKnobValue(knob, text, v);
      break;
    }
    case GATE_HOLD: {
      const auto& texts = GetHoldTexts();
      // A stored value past the table shows the last entry, 215, instead of reading beyond the
      // array.
      const int v = std::min(Record(7), HOLD_TEXTS - 1);
      // The end captions are set again each time because the lookup may just have switched tables;
      // value and captions then come from the same rate.
      knob.SetCaptions(texts[0], texts[HOLD_TEXTS - 1]);
      ShowKnobValue(knob, texts[static_cast<size_t>(v)], v);
      break;
    }
    case GATE_DECAY: {
      const auto& texts = GetReleaseTexts();
      const int v = std::min(Record(6), RELEASE_TEXTS - 1);
      // Relies on both release tables starting with two spaces, as in 5m and 6m.
      knob.SetCaptions(texts[0] + 2, texts[RELEASE_TEXTS - 1]);
      ShowKnobValue(knob, texts[static_cast<size_t>(v)], v);
      break;
    }
    case GATE_RANGE: {
      // Signed like the threshold: 216 reads as -40.
      const int v = std::clamp(static_cast<int>(static_cast<int8_t>(Record(3))), -GATE_RANGE_ZERO, 0);
      std::snprintf(text, sizeof text, "%d", v);
      ShowKnobValue(knob, text, v + GATE_RANGE_ZERO);
      break;
    }
    default: break;
  }
}

// Hold and decay are the two knobs whose texts depend on the sampling rate.
void CCGateParm::RefreshTimes() {
  RefreshKnob(GATE_HOLD);
  RefreshKnob(GATE_DECAY);
}

// A byte of 192 is off with frequency 64, shown at knob position 60; a byte of 64 is the same
// frequency switched on.
void CCGateParm::RefreshFilter(int f) {
  const int byte = Record(1 + f);
  const bool on = (byte & kFilterOffBit) == 0;
  CCButton& button = m_btnFilterOn[static_cast<size_t>(f)];
  button.SetText(on ? "ON" : "OFF");
  button.SetState(on, false);
  // The mask must drop the off bit first, or a filter that is off would always clamp to 124. The
  // lower limit keeps the position from going negative.
  const int freq = std::clamp(byte & 0x7F, kFreqMin, kFreqMax);
  ShowKnobValue(m_knbFilter[static_cast<size_t>(f)], EqFreqText(freq), freq - kFreqMin);
}

// Visibility is settled before the store is tested, so the button hides correctly even without
// one.
void CCGateParm::RefreshCue() {
  const CSystemData* sd = CSystemData::Instance();
  const bool shown = OnPage() && GetSkinHost().IsVirtualCmuActive();
  m_btnCue.Show(shown);
  if (!sd) return;
  const int engine = sd->GetSelectedEngine();
  // The preview byte has one bit per engine: with engine 1 selected, a value of 2 disables the
  // button.
  m_btnCue.SetEnable(((ConsoleByte(CS_PREVIEW) >> engine) & 1) == 0);
  const int on = IsEditRecord() ? 0 : sd->GetEngineSetupByte(CueAddress(), engine) & 1;
  m_btnCue.SetState(on, false);
}

// Does nothing for the edit record, for which RefreshCue shows the button as off. The button
// itself is not set here; it follows the Engine Setup change.
void CCGateParm::WriteCue(int value) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd || IsEditRecord()) return;
  const int engine = sd->GetSelectedEngine();
  const int address = CueAddress();
  sd->SetEngineSetupBit(address, 0, value, engine);
  // With either bit set, the same value also goes to whichever of the two cue addresses was not
  // written above.
  if ((sd->GetCommonSetupByte(CM_CUE_LINK) & 1) || (ConsoleByte(CS_CUE_MODE) & 1))
    sd->SetEngineSetupBit(address == GATE_CUE_ADDRESS ? GATE_CUE_ADDRESS_ALT : GATE_CUE_ADDRESS, 0, value, engine);
}

CCDynaSection::MeterSources CCGateParm::MeterSourcesOf(int c) const {
  // Off the input screen all four meters are left without a source.
  if (!OnInputScreen()) return {METER_NO_SOURCE, METER_NO_SOURCE, METER_NO_SOURCE, METER_NO_SOURCE};
  return {static_cast<uint32_t>(SlowInputAddress(kMeters[0], c)),
          static_cast<uint32_t>(SlowInputBlockAddress(kMeters[1], c, c & 1)),
          static_cast<uint32_t>(SlowInputAddress(kMeters[2], c)),
          static_cast<uint32_t>(SlowInputBlockAddress(kMeters[3], c, c & 1))};
}

// The mask belongs to the byte returned: channel 10 gives 10 % 8 = 2, so the mask is 4. Needs a
// real channel, since -1 would make the shift count negative.
const uint8_t* CCGateParm::OnBitOf(int channel, uint8_t* mask) const {
  *mask = static_cast<uint8_t>(1u << (channel % 8));
  return SceneBytes(NormalInputBitAddress(SC_INPUT_GATE_ON, channel));
}

bool CCGateParm::ShowsPreMeter() const {
  if (!OnPage()) return false;
  const int selected = SelectedChannelOfSide(false);
  // Clearing bit 0 gives both channels of a pair the same number, so with 4 and 5 paired the meter
  // shows for 5 while 4 is selected. Unpaired channels must match exactly.
  return IsPaired(m_nChannel) ? (selected & ~1) == (m_nChannel & ~1) : selected == m_nChannel;
}

void CCGateParm::SetOnState(int value) { SetInputGateOn(m_nChannel, value); }
void CCGateParm::SetLinkState(int value) { SetInputGateLink(m_nChannel, value); }
int CCGateParm::GetOnState() const { return GetInputGateOn(m_nChannel); }
int CCGateParm::GetLinkState() const { return GetInputGateLink(m_nChannel); }
void CCGateParm::SetKeySource(int source) { SetInputGateKeyInSource(m_nChannel, source); }

void CCGateParm::OnOwnClick(ui::UINT id, int value) {
  if (id == GATE_CUE_ID) {
    WriteCue(value);
  } else if (id >= GATE_FILTER_ON_FIRST_ID && id < GATE_FILTER_ON_FIRST_ID + GATE_FILTERS) {
    // The button reports on, while the accessor takes off, hence the inversion.
    SetGateKeyInFilterOff(m_nChannel, static_cast<int>(id - GATE_FILTER_ON_FIRST_ID), value == 0);
  }
}

// Values go on as they arrive; the shifts between stored values and knob positions in the refresh
// methods are not undone here.
void CCGateParm::OnOwnValue(ui::UINT id, int value) {
  const int ch = m_nChannel;
  switch (id) {
    case GATE_FILTER_KNOB_FIRST_ID:
    case GATE_FILTER_KNOB_FIRST_ID + 1: SetGateKeyInFilterFreq(ch, static_cast<int>(id - GATE_FILTER_KNOB_FIRST_ID), value); break;
    case GATE_KNOB_FIRST_ID + GATE_THRESHOLD: SetInputGateThreshold(ch, value); break;
    case GATE_KNOB_FIRST_ID + GATE_ATTACK: SetInputGateAttack(ch, value); break;
    case GATE_KNOB_FIRST_ID + GATE_HOLD: SetInputGateHold(ch, value); break;
    case GATE_KNOB_FIRST_ID + GATE_DECAY: SetInputGateDecay(ch, value); break;
    case GATE_KNOB_FIRST_ID + GATE_RANGE: SetInputGateRange(ch, value); break;
    default: break;
  }
}

// Tells the eight record bytes from other Scene parameters: SC_INPUT_GATE_PARAMS + 6 gives 6, for
// which OnRecordByte refreshes the decay knob.
int CCGateParm::RecordByteOf(int param) const { return param >= SC_INPUT_GATE_PARAMS && param < SC_INPUT_GATE_PARAMS + 8 ? param - SC_INPUT_GATE_PARAMS : -1; }

void CCGateParm::OnRecordByte(int byte) {
  switch (byte) {
    // Byte 0 holds both the gate type and the key source, so either change must refresh both
    // displays.
    case 0: RefreshKeySource(), RefreshType(); break;
    case 1: RefreshFilter(0); break;
    case 2: RefreshFilter(1); break;
    case 3: RefreshKnob(GATE_RANGE); break;
    case 4: RefreshKnob(GATE_THRESHOLD); break;
    case 5: RefreshKnob(GATE_ATTACK); break;
    case 6: RefreshKnob(GATE_DECAY); break;
    case 7: RefreshKnob(GATE_HOLD); break;
    default: break;
  }
}

// Whatever channel a bit belongs to, the section re-reads its own channel's state.
void CCGateParm::OnOwnBit(int param, int /*channel*/) {
  if (param == SC_INPUT_GATE_LINK) RefreshLink();
  if (param == SC_INPUT_GATE_ON) RefreshOn();
  // The off switch is a single bit inside the filter's record byte, so it is handled as a bit
  // change here as well as a byte change in OnRecordByte.
  if (param == SC_INPUT_GATE_PARAMS + 1) RefreshFilter(0);
  if (param == SC_INPUT_GATE_PARAMS + 2) RefreshFilter(1);
}

void CCGateParm::OnEngineSetupChange(int address, int length) {
  const int cue = CueAddress();
  // The end is exclusive: a change at 10 of length 4 covers 10 to 13.
  if (address <= cue && cue < address + length) RefreshCue();
}

void CCGateParm::OnEngineSetupBitChange(int address) {
  // A bit at the other cue address is ignored, because the button shows the current one alone.
  if (address == CueAddress()) RefreshCue();
}

// The span points at a table with static lifetime, so it stays valid after the return.
std::span<const FocusMove> CCGateParm::FocusTable() const { return kGateFocus; }

void CCGateParm::PaintOwn(ui::DC& dc) {
  for (const ui::Rect& r : m_rcFilter) FrameRect3d(dc, r);
  for (const ui::Rect& r : m_rcKnob) RestoreBackground(dc, r);
}
