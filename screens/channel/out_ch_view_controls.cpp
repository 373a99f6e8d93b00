// The output CH VIEW page's channel controls outside the TO MATRIX panels: what each shows of
// the console data, what a click or a turn writes, and the popups the page opens.
#include <cstdio>

#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/routing_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "screens/channel/out_ch_view.h"

namespace {

// Meter-buffer rows of the page's meters.
constexpr int kEqMeterBase = 1072;
constexpr int kCompAMeterBase = 1216;
constexpr int kCompBMeterBase = 1168;
constexpr int kChannelMeterBase = 1264;
constexpr int kChannelHoldBase = 1312;
constexpr int kCompOnBits = 14824;
constexpr int kMonoBit = 4;   // of SC_STEREO_ON: set while STEREO B's MONO is off
// Engine Setup: bit 5 of byte 158 is the fader-section meter point (0 PRE, 1 POST).
constexpr int kMeterPointByte = 158;
constexpr int kMeterPointBit = 5;
constexpr int kDualConsoleBit = 1;   // of CM_SYSTEM
constexpr int kSecondConsoleBit = 0; // of CS_CONSOLE_NUMBER
constexpr int kDcaMessage = 3;
constexpr int kMuteGroupMessage = 31;
constexpr int kSharedGroupFirst = 8;   // DCA and mute groups 9-12 are shared with the inputs
// The answer of GetDcaMuteGroupUser that makes OnGroupClick refuse the edit.
constexpr int kInputsUseGroup = 2;

// Indexed directly by the stored insert point, 0 to 4, so the order of the texts matters and
// kInsertPoints has to match their number.
constexpr const char* kInsertPointTexts[] = {"PRE\nEQ", "PRE\nCOMP", "PRE\nDELAY", "PRE\nFADER", "POST\nON"};
constexpr int kInsertPoints = 5;

CSystemData* Store() { return CSystemData::Instance(); }

// Sets lamp and caption from the same value, so the two can't disagree; any nonzero state counts
// as ON.
void ShowOnOff(CCButton& button, int state) {
  button.SetState(state ? 1 : 0, false);
  button.SetText(CFOutChView::OnOffText(state));
}

// Serves the balance knob too, which uses the same value text as the pans.
void ShowPanKnob(CCKnob& knob, int value) {
  knob.SetValue(value);
  knob.SetName(PanText(value));
}

uint32_t MeterAt(int base, int ch) { return static_cast<uint32_t>(SlowOutputAddress(base, ch)); }

}  // namespace

// ---- Show operations --------------------------------------------------------------------

void CFOutChView::RedrawGraph(ui::Window& graph) {
  // Repaints at once rather than at the next paint message. The graph gets no new data here;
  // ShowEqGraph and ShowCompGraph do that through SetMode.
  graph.Invalidate(true);
  graph.UpdateWindow();
}

void CFOutChView::ShowEqMeters() {
  // ShowChannel calls the lambda with a meter and the channel it stands for. The second source,
  // which the channel meters use for their hold row, stays empty.
  m_EqMeters.meters.ShowChannel(m_nChannel, m_bPaired, [](CCLevelMeter& m, int ch) {
    m.SetSource(MeterAt(kEqMeterBase, ch), METER_NO_SOURCE);
  });
}

void CFOutChView::ShowEqGraph() {
  const uint8_t* bands = GetOutputEqBands(m_nChannel);
  // With no band data the graph keeps what it had.
  if (!bands) return;
  m_EqGraph.SetMode(bands, nullptr);
  RedrawGraph(m_EqGraph);
}

void CFOutChView::ShowEqOn() { ShowOnOff(m_EqOn, GetOutputEqOn(m_nChannel)); }

void CFOutChView::ShowCompMeters() {
  CSystemData* sd = Store();
  const bool stereo = m_nChannel >= OUTPUT_STEREO_FIRST;
  // The bit within the COMP ON byte. A STEREO bus halves its low three bits, so 2 and 3 both mean
  // bit 1; a MIX at channel 12 starts at bit 4, and its partner 13 gets bit 5.
  const int first = stereo ? (m_nChannel & 7) >> 1 : m_nChannel & 7;
  // A stereo bus's two members share one COMP ON bit; a MIX or MATRIX pair has one each.
  const auto onBit = [&](int ch) { return stereo ? first : first + (ch - m_nChannel); };
  m_CompMeters.reduction.ShowChannel(m_nChannel, m_bPaired, [&](CCLevelMeter& m, int ch) {
    m.SetSource(MeterAt(kCompAMeterBase, ch), METER_NO_SOURCE);
    // The indicator is given the address of the scene byte and a one-bit mask, 32 for bit 5.
    // Without a store it isn't set, though the meter still gets its source.
    if (sd) m.SetIndicatorSource(&sd->m_abyScene[NormalOutputBitAddress(kCompOnBits, ch)], static_cast<uint8_t>(1u << onBit(ch)));
  });
  m_CompMeters.level.ShowChannel(m_nChannel, m_bPaired, [](CCLevelMeter& m, int ch) {
    m.SetSource(MeterAt(kCompBMeterBase, ch), METER_NO_SOURCE);
  });
}

void CFOutChView::ShowCompGraph() {
  CSystemData* sd = Store();
  if (!sd) return;
  // Parameter 0 is the start of the channel's compressor block, so the graph is pointed at the
  // block as a whole.
  m_CompGraph.SetMode(&sd->m_abyScene[OutputCompParamAddress(m_nChannel, 0)], DYNA_COMP_SMALL);
  RedrawGraph(m_CompGraph);
}

void CFOutChView::ShowCompOn() { ShowOnOff(m_CompOn, GetOutputCompOn(m_nChannel)); }

// Decides first what is visible for this kind of bus, then fills it in.
void CFOutChView::RefreshToStereo() {
  const bool mix = IsMix();
  // The first PAN and the side labels only for a MIX pair; everything only for a MIX.
  const bool pairParts = mix && m_bPaired;
  m_aPan[0].Show(pairParts);
  m_aPanLabel[0].Show(pairParts);
  for (CCLabel& l : m_aSideLabel) l.Show(pairParts);
  m_aPan[1].Show(mix);
  m_aPanLabel[1].Show(mix);
  m_ToStLabel.Show(mix);
  m_ToSt.Show(mix);
  m_ToStPoint.Show(mix);
  // MATRIX and STEREO buses have these controls hidden, so their values aren't read.
  if (!mix) return;
  ShowPan();
  ShowToStereo();
  ShowToStereoPoint();
}

// With a pair at 4, knob 0 shows channel 4 and knob 1 shows 5; a single MIX 4 uses knob 1.
// OnCtrlValue must keep to the same mapping, or a turn would write another bus than the one shown.
void CFOutChView::ShowPan() {
  if (!IsMix()) return;
  if (m_bPaired) {
    ShowPanKnob(m_aPan[0], GetOutputPan(m_nChannel));
    ShowPanKnob(m_aPan[1], GetOutputPan(m_nChannel + 1));
  } else {
    ShowPanKnob(m_aPan[1], GetOutputPan(m_nChannel));
  }
}

void CFOutChView::ShowToStereo() { ShowOnOff(m_ToSt, GetOutputToStereo(m_nChannel)); }

// The button names the send point rather than ON or OFF, so ShowOnOff doesn't serve here.
void CFOutChView::ShowToStereoPoint() {
  const int post = GetMixToStereoPrePost(m_nChannel);
  m_ToStPoint.SetState(post ? 1 : 0, false);
  m_ToStPoint.SetText(post ? "POST" : "PRE");
}

// Also the answer to a change of the delay scale, which is why range and value are both set anew.
void CFOutChView::RefreshDelay() {
  ShowDelayOn();
  for (int side = 0; side < 2; ++side) {
    const size_t i = static_cast<size_t>(side);
    const bool shown = side == 0 || m_bPaired;
    m_aDelayLabel[i].Show(shown);
    m_aDelayUnit[i].Show(shown);
    // For a single bus, m_nChannel + 1 is another bus that this page doesn't show, so nothing is
    // read for it.
    if (!shown) continue;
    // The caption paints over what lies behind it, which the page may have drawn anew since
    // (the second strip's frame, once a pair links).
    m_aDelayLabel[i].Invalidate(true);
    // The range comes before the value, so the value is shown against the range that now applies.
    m_aDelayUnit[i].SetRange(DELAY_OUTPUT, false);
    m_aDelayUnit[i].ShowChannelDelay(DELAY_OUTPUT, m_nChannel + side);
  }
}

void CFOutChView::ShowDelayOn() {
  // SideCount keeps a single bus from reading the ON state of its neighbour.
  for (int side = 0; side < SideCount(); ++side) {
    CCDelayUnit& unit = m_aDelayUnit[static_cast<size_t>(side)];
    const int on = GetDelayOn(DELAY_OUTPUT, m_nChannel + side);
    unit.SetOn(on != 0);
    unit.OnButton().SetText(OnOffText(on));
  }
}

void CFOutChView::ShowFader() {
  m_Fader.SetValue(GetOutputFader(m_nChannel));
  // Balance exists between two members, so it is read and shown for a pair alone; the fader itself
  // follows the first member.
  if (m_bPaired) ShowPanKnob(m_Bal, GetOutputBalance(m_nChannel));
  m_Bal.Show(m_bPaired);
  m_BalLabel.Show(m_bPaired);
}

// The two SAFE buttons follow the selected member of a pair, while CUE and ON follow the first.
// The clicks in OnCtrlClick write to the same channels, and both places have to change together.
void CFOutChView::ShowMuteSafe() { m_MuteSafe.SetState(GetOutputMuteSafe(Selected()) ? 1 : 0, false); }
void CFOutChView::ShowRecallSafe() { m_RecallSafe.SetState(GetOutputRecallSafe(Selected()) ? 1 : 0, false); }
void CFOutChView::ShowCue() { m_Cue.SetState(GetOutputCue(m_nChannel) ? 1 : 0, false); }
void CFOutChView::ShowChannelOn() { ShowOnOff(m_On, GetOutputChannelOn(m_nChannel)); }

// One label and button serve two functions: LCR on a MIX, MONO on STEREO B. For the other kinds
// they are hidden and nothing is read.
void CFOutChView::ShowLcrMono() {
  const int kind = OutputKind(m_nChannel);
  const bool shown = kind == 0 || kind == 3;
  m_LcrMonoLabel.Show(shown);
  m_LcrMono.Show(shown);
  if (kind == 0) {
    m_LcrMonoLabel.SetText("LCR");
    ShowOnOff(m_LcrMono, GetOutputLcrOn(m_nChannel));
  } else if (kind == 3) {
    const CSystemData* sd = Store();
    m_LcrMonoLabel.SetText("MONO");
    // The bit is stored the other way round: 0 shows ON and 1 shows OFF. Without a store the
    // button shows OFF.
    ShowOnOff(m_LcrMono, sd ? 1 - sd->GetSceneBit(SC_STEREO_ON, kMonoBit) : 0);
  }
}

void CFOutChView::ShowInsertPoint() {
  const int point = GetOutputInsertPoint(m_nChannel);
  // A value outside the table gives an empty label instead of an access past the end.
  m_InsertPoint.SetText(point >= 0 && point < kInsertPoints ? kInsertPointTexts[point] : "");
}

void CFOutChView::ShowInsertOn() { ShowOnOff(m_InsertOn, GetOutputInsertOn(m_nChannel)); }

// n is the zero-based group number: 10 is DCA 11, on button 2. Scene bit changes pass in whatever
// group was written, so the range test protects the array.
void CFOutChView::ShowDcaAssign(int n) {
  if (n < kSharedGroupFirst || n >= kSharedGroupFirst + 4) return;
  m_aDca[static_cast<size_t>(n - kSharedGroupFirst)].SetState(GetOutputDcaAssign(m_nChannel, n) ? 1 : 0, false);
}

// Same numbering as for the DCA groups, but the scene handlers call it for every kind of bus, not
// just for a MIX.
void CFOutChView::ShowMuteGroupAssign(int n) {
  if (n < kSharedGroupFirst || n >= kSharedGroupFirst + 4) return;
  m_aMuteGroup[static_cast<size_t>(n - kSharedGroupFirst)].SetState(GetOutputMuteGroupAssign(m_nChannel, n) ? 1 : 0, false);
}

void CFOutChView::ShowChannelMeters() {
  CSystemData* sd = Store();
  m_ChannelMeters.meters.ShowChannel(m_nChannel, m_bPaired, [&](CCLevelMeter& m, int ch) {
    // Unlike the EQ and compressor meters, these get a second source, the hold row.
    m.SetSource(MeterAt(kChannelMeterBase, ch), MeterAt(kChannelHoldBase, ch));
    // Colour flags are packed eight channels to a byte: channel 13 reads byte 1 with mask 32.
    if (sd) m.SetAltSource(static_cast<uint8_t>(1u << (ch & 7)), &sd->m_abyOutputMeterColour[ch / 8]);
  });
}

// A dual console's second desk has no meter point of its own.
void CFOutChView::EnableMeterPoint() {
  const CSystemData* sd = Store();
  // Both conditions must hold: the system is set to dual console and this desk is the second one.
  // Without a store the buttons stay enabled.
  const bool locked = sd && sd->GetCommonSetupBit(CM_SYSTEM, kDualConsoleBit) &&
                      ((sd->GetConsoleSetupByte(CS_CONSOLE_NUMBER, 0) >> kSecondConsoleBit) & 1);
  for (CCButton& b : m_aMeterPoint) b.SetEnable(!locked);
}

void CFOutChView::ShowMeterPoint() {
  const CSystemData* sd = Store();
  // A set bit selects the POST button, a clear one PRE; PRE is also the choice without a store.
  const int post = sd ? sd->GetEngineSetupBit(kMeterPointByte, kMeterPointBit, -1) : 0;
  m_aMeterPoint[post ? 1 : 0].SetState(1, false);
}

// ---- Edits ------------------------------------------------------------------------------

// Groups 9-12 may belong to the inputs for now: say so and write nothing.
void CFOutChView::OnGroupClick(int k, int kind, int on) {
  // k is the button, 0 to 3, and kind is 0 for DCA or 1 for mute groups. The owner is checked
  // before any write, so a refused click leaves the assignment as it was.
  if (GetDcaMuteGroupUser(1, k, kind) == kInputsUseGroup) {
    char text[48];
    // The message counts from 1: button 2 gives 2 + 8 + 1, so DCA-11. The longer text takes 32
    // characters and fits the buffer.
    std::snprintf(text, sizeof text, kind == 0 ? "DCA-%2d IS FOR INPUTS NOW." : "MUTE GROUP-%2d IS FOR INPUTS NOW.",
                  k + kSharedGroupFirst + 1);
    if (CSystemData* sd = Store()) sd->ShowViewMessage(kind == 0 ? kDcaMessage : kMuteGroupMessage, text);
    return;
  }
  if (kind == 0) {
    // The setters count groups from 0, so button 0 writes group 8, shown as 9.
    SetOutputDcaAssign(m_nChannel, k + kSharedGroupFirst, on);
  } else {
    SetOutputMuteGroupAssign(m_nChannel, k + kSharedGroupFirst, on);
  }
}

// Turns a control id into a write. The id blocks with several buttons are taken apart first, the
// single ids in the switch; no control is updated here.
void CFOutChView::OnCtrlClick(int id, int lParam) {
  const int ch = m_nChannel;
  // Most setters get this clean 0 or 1; a few below are passed lParam as it came.
  const int on = lParam != 0 ? 1 : 0;
  if (id >= static_cast<int>(OUTV_DCA) && id < static_cast<int>(OUTV_DCA) + 4) return OnGroupClick(id - OUTV_DCA, 0, on);
  if (id >= static_cast<int>(OUTV_MUTE_GROUP) && id < static_cast<int>(OUTV_MUTE_GROUP) + 4)
    return OnGroupClick(id - OUTV_MUTE_GROUP, 1, on);
  if (id >= static_cast<int>(OUTV_SEND_POINT) && id < static_cast<int>(OUTV_SEND_POINT) + 6) {
    // Three points per side: n = 4 is side 1, point 1, and so writes to the second member of the
    // pair.
    const int n = id - OUTV_SEND_POINT;
    const int target = ch + n / 3;
    // MIX and STEREO buses keep their matrix send point in different parameters, hence the two
    // setters.
    if (IsMix()) return SetMixMatrixSendPoint(target, n % 3);
    return SetStereoMatrixSendPoint(target, n % 3);
  }
  CSystemData* sd = Store();
  switch (id) {
    case OUTV_LIBRARY: OpenPopup(OUT_POPUP_LIBRARY); return;
    case OUTV_EQ_ON: SetOutputEqOn(ch, on); return;
    case OUTV_COMP_ON: SetOutputCompOn(ch, on); return;
    case OUTV_TO_ST_POINT: SetMixToStereoPrePost(ch, lParam); return;
    case OUTV_TO_ST: SetOutputToStereo(ch, lParam); return;
    // Each side takes three ids, with ON at + 1: side 0 has OUTV_DELAY + 1 and side 1 has
    // OUTV_DELAY + 4, which writes to the second member.
    case OUTV_DELAY + 1: SetDelayOn(DELAY_OUTPUT, ch, on); return;
    case OUTV_DELAY + 4: SetDelayOn(DELAY_OUTPUT, ch + 1, on); return;
    // The button of either side's panel writes to the first member.
    case OUTV_TO_MATRIX_ON:
    case OUTV_TO_MATRIX_ON + 1: SetOutputToMatrixOn(ch, lParam); return;
    case OUTV_RECALL_SAFE: SetOutputRecallSafe(Selected(), on); return;
    case OUTV_MUTE_SAFE: SetOutputMuteSafe(Selected(), on); return;
    case OUTV_CUE: SetOutputCue(ch, on); return;
    case OUTV_ON: SetOutputChannelOn(ch, on); return;
    case OUTV_METER_POINT:
    case OUTV_METER_POINT + 1:
      // The two ids are consecutive, so the difference is the bit itself: 0 for PRE, 1 for POST.
      if (sd) sd->SetEngineSetupBit(kMeterPointByte, kMeterPointBit, id - OUTV_METER_POINT, -1);
      return;
    case OUTV_LCR_MONO:
      // The meaning depends on the bus, as in ShowLcrMono: a MIX writes its own LCR, anything else
      // reaches the MONO bit.
      if (IsMix()) return SetOutputLcrOn(ch, on);
      // MONO ON clears the bit.
      if (sd) sd->SetSceneBit(SC_STEREO_ON, kMonoBit, lParam != 1 ? 1 : 0);
      return;
    case OUTV_INSERT_ON: SetOutputInsertOn(ch, on); return;
    default: return;
  }
}

void CFOutChView::OnCtrlValue(int id, int value) {
  if (id >= static_cast<int>(OUTV_SEND_KNOB) && id < static_cast<int>(OUTV_SEND_KNOB) + 12) {
    // Six knobs per side, counted from the first visible matrix: with m_nFirstMatrix at 6, n = 8
    // is side 1 and matrix index 8.
    const int n = id - OUTV_SEND_KNOB;
    SetOutputMatrixSendLevel(m_nChannel + n / 6, m_nFirstMatrix + n % 6, value);
    return;
  }
  switch (id) {
    case OUTV_PAN: SetOutputPan(m_nChannel, value); return;
    // A single MIX uses the second knob for its own pan, so the target falls back to m_nChannel.
    case OUTV_PAN + 1: SetOutputPan(m_bPaired ? m_nChannel + 1 : m_nChannel, value); return;
    case OUTV_DELAY + 2:
    case OUTV_DELAY + 5: {
      const int side = id == static_cast<int>(OUTV_DELAY + 2) ? 0 : 1;
      // The knob turns in units of the current scale, while the data holds a time, so the value is
      // converted before it is written.
      m_aDelayUnit[static_cast<size_t>(side)].SetDelay(DELAY_OUTPUT, m_nChannel + side, DelayUnitsToTime(DELAY_OUTPUT, value));
      return;
    }
    case OUTV_BAL: SetOutputBalance(m_nChannel, value); return;
    default: return;
  }
}

// ---- Popups -----------------------------------------------------------------------------

void CFOutChView::OpenPopup(OutChViewPopupKind kind) {
  // One popup at a time: a further request is ignored until ClosePopup sets the kind back.
  if (m_nPopupKind != OUT_POPUP_NONE) return;
  std::unique_ptr<ui::Window> popup = InChViewPopupSlot::Get().OpenOutputPopup(this, kind, m_nChannel);
  // Nothing opened (not built yet, or no room for another popup): no pointer and no state.
  if (!popup) return;
  // The page owns the popup from here. Pointer and kind are set together, since ForwardToPopup
  // relies on both.
  m_pPopup = std::move(popup);
  m_nPopupKind = kind;
}

void CFOutChView::ClosePopup() {
  // Destroys the popup; clearing the kind afterwards lets OpenPopup work again.
  m_pPopup.reset();
  m_nPopupKind = OUT_POPUP_NONE;
}

void CFOutChView::OnGraphClick(int id) {
  // Other ids do nothing, and with a popup already open OpenPopup ignores the click.
  if (id == static_cast<int>(OUTV_EQ_GRAPH)) OpenPopup(OUT_POPUP_EQ);
  if (id == static_cast<int>(OUTV_COMP_GRAPH)) OpenPopup(OUT_POPUP_COMP);
}

// The parameter popups follow the channel and its data; the library window neither.
void CFOutChView::ForwardToPopup(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The kind is tested along with the pointer, so an open library window gets none of these
  // messages.
  if (m_pPopup && (m_nPopupKind == OUT_POPUP_EQ || m_nPopupKind == OUT_POPUP_COMP)) m_pPopup->SendMessage(msg, wParam, lParam);
}
