/*
 * Runs the EQ controls of one input channel, either on a full page or in a popup, and translates
 * between control ids relative to m_nIdBase and the scene data. Create must come first, as it sets
 * the id base and the parent that the other methods search. Show methods read values through the
 * accessors; knob, button and graph edits write through them. For a live channel the display then
 * follows from OnSceneChange and OnSceneBitChange, while knob and button edits of the library edit
 * record refresh it directly. Cursor keys walk InEqFocusTable and Enter presses the focused
 * button.
 */
#include "sections/eq/input_eq_section.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "sections/support/screen_side.h"

// A row holds a control's relative id and its targets for up, down, left and right, with -1 for no
// move. Row {7, 2, 15, -1, 3} leads from 7 up to 2, down to 15 and right to 3. Rows are found by
// id, so their order is free.
const std::array<InEqFocusRow, 30> InEqFocusTable = {{
    {2, -1, 7, -1, 3},    {3, -1, 48, 2, 22},   {22, -1, 38, 3, 19},  {19, -1, 21, 22, -1}, {7, 2, 15, -1, 3},
    {15, 7, 17, -1, 16},  {16, 7, 18, 15, 48},  {17, 15, 9, -1, 18},  {18, 16, 9, 17, 48},  {9, 18, 10, 17, 45},
    {10, 9, 13, -1, 45},  {13, 10, 12, -1, 46}, {12, 13, 11, -1, 46}, {11, 12, -1, -1, 46}, {21, 19, 27, 24, -1},
    {45, 48, 46, 9, 47},  {38, 22, 39, 47, 40}, {31, 22, 32, 40, 33}, {24, 27, 25, 33, 26}, {47, 48, 46, 45, 38},
    {40, 22, 39, 38, 31}, {33, 22, 32, 31, 24}, {26, 27, 25, 24, -1}, {46, 45, -1, 13, 39}, {39, 38, -1, 46, 32},
    // Right from the last F knob goes nowhere (it would come back to itself).
    {32, 31, -1, 39, 25}, {25, 24, -1, 32, -1}, {48, 3, 47, 45, 38}, {27, 21, 26, 24, 28}, {28, 21, 26, 27, -1},
}};

namespace {

constexpr ui::Point kPopupShift{8, 28};
constexpr ui::Point kPopupMeterShift{-12, 28};
constexpr ui::Point kPopupLibraryOrigin{597, 36};
constexpr ui::Point kPageLibraryOrigin{628, 8};
constexpr int kLibraryChars = 19;
constexpr char kLibraryText[] = "INPUT EQ LIBRARY \x1A\x1B";
constexpr char kOkText[] = "OK";
constexpr int kMeterScale = 1;
constexpr int kMeterLabelFont = 9;
constexpr int kPreMeterBase = 448;
constexpr int kPostMeterBase = 0;
constexpr uint32_t kNoHold = 65535;
// Band numbers run from right to left on the screen: band 0 is the high band at x 537, band 3 the
// low band at x 150. The panel types below must keep the same order.
constexpr std::array<ui::Point, INEQ_BANDS> kBandOrigins = {{{537, 245}, {408, 245}, {279, 245}, {150, 245}}};
constexpr std::array<int, INEQ_BANDS> kBandPanelTypes = {EQB_IN_HIGH, EQB_IN_HIGH_MID, EQB_IN_LOW_MID, EQB_IN_LOW};

// Parameter ids of the scene's input EQ data, as the reverse map names them.
constexpr int kParamBandFreq = 10205;
constexpr int kParamBandGain = 10206;
constexpr int kParamBandType = 10207;
constexpr int kPairsPerByte = 8;
constexpr int kNoPopup = 4;

// Knob id r within a band: 0 Q, 1 F, 2 G, -1 none.
int BandOf(int r) { return r >= INEQ_BAND_FIRST && r <= INEQ_LAST_VALUE_ID ? (r - INEQ_BAND_FIRST) / INEQ_BAND_STRIDE : -1; }
// The first id of a band's stride is the band panel itself, so the 1 taken off makes Q, F and G
// slots 0, 1 and 2. The panel and the ids after the third knob give -1.
int KnobSlot(int r) {
  if (BandOf(r) < 0) return -1;
  const int k = (r - INEQ_BAND_FIRST) % INEQ_BAND_STRIDE - 1;
  return k >= 0 && k <= 2 ? k : -1;
}
ui::Point Add(ui::Point p, ui::Point d) { return {p.x + d.x, p.y + d.y}; }
ui::Rect Shift(ui::Rect r, ui::Point d) { return r.Offset(d.x, d.y); }
// Gains are kept as two's complement bytes: 250 becomes -6, which is -3 dB in half-decibel steps.
int SignedByte(int v) { return static_cast<int8_t>(v); }

}  // namespace

CCInEqParm::CCInEqParm() = default;
CCInEqParm::~CCInEqParm() = default;

void CCInEqParm::Create(ui::Window* parent, int idBase, bool pageMode) {
  m_pParent = parent;
  m_nIdBase = idBase;
  m_bPageMode = pageMode ? 1 : 0;
  m_bEditModified = 0;
  // All coordinates here are page positions; the popup moves them by one common shift, except the
  // library button and the meter group, which have their own.
  const ui::Point d = pageMode ? ui::Point{0, 0} : kPopupShift;
  m_TitleBar.Create(Add({6, 5}, d), parent, Id(INEQ_TITLE), pageMode, false, TITLE_WIDE, 0, 0);
  m_Att.Create(Add({7, 53}, d), parent, Id(INEQ_ATT));
  m_Hpf.Create(Add({72, 245}, d), parent, Id(INEQ_HPF));
  m_Crossover.Create(Add({7, 146}, d), parent, Id(INEQ_CROSSOVER));
  // One button and one id serve two roles: it opens the library on the page and is the OK button
  // in the popup.
  m_btnLibrary.CreateFitText(pageMode ? kLibraryText : kOkText, ui::WS_VISIBLE, pageMode ? kPageLibraryOrigin : kPopupLibraryOrigin,
                             kLibraryChars, parent, Id(INEQ_LIBRARY), BUTTON_MOMENTARY);
  // The graph needs data addresses when it is created, so it starts on the selected channel;
  // BindGraph points it at another one later.
  InputEqSource src{};
  GetInputEqAddresses(SelectedInputChannel(), &src);
  m_Graph.Create(Shift(ui::Rect{140, 53, 658, 215}, d), parent, src.bands,
                 {src.hpfOn, src.hpfOnBit, src.hpfSlope, src.hpfSlopeShift, src.hpfFrequency}, EQG_INPUT_LARGE,
                 Id(INEQ_GRAPH));
  m_btnFlat.Create("EQ FLAT", ui::WS_VISIBLE, Shift(ui::Rect{591, 216, 653, 234}, d), parent, Id(INEQ_FLAT), BUTTON_MOMENTARY, true,
                   0x00FFFF, 0);
  m_btnOn.Create("EQ OFF", ui::WS_VISIBLE, Shift(ui::Rect{256, 9, 351, 27}, d), parent, Id(INEQ_EQ_ON), BUTTON_TOGGLE, true, 0x00FFFF, 0);
  for (int b = 0; b < INEQ_BANDS; ++b) {
    m_Band[static_cast<size_t>(b)].Create(Add(kBandOrigins[static_cast<size_t>(b)], d), parent,
                                          Id(INEQ_BAND_FIRST + INEQ_BAND_STRIDE * b), kBandPanelTypes[static_cast<size_t>(b)]);
  }
  const ui::Rect group = pageMode ? ui::Rect{683, 55, 761, 225} : Shift(ui::Rect{683, 55, 761, 225}, kPopupMeterShift);
  m_MeterGroup.Create(nullptr, group, parent, CONTROL_ID_NONE, GROUP_FILL_COLOUR_FRAMED);
  // The meters start without a source; BindMeters supplies it once a channel is shown.
  m_Meter[0].Create({7, 10}, &m_MeterGroup, kNoHold, kNoHold, kMeterScale, 0);
  m_Meter[1].Create({55, 10}, &m_MeterGroup, kNoHold, kNoHold, kMeterScale, 0);
  m_lblMeter[0].Create("PRE", {4, 142, 31, 162}, &m_MeterGroup, CONTROL_ID_NONE);
  m_lblMeter[1].Create("POST", {48, 142, 75, 162}, &m_MeterGroup, CONTROL_ID_NONE);
  for (CCLabel& l : m_lblMeter) l.SetAlign(1, 0)->SetFont(kMeterLabelFont);
  m_Strip.Create({20, 10}, &m_MeterGroup, 0, kMeterScale, false, false);
  // The popup creates the meters too but keeps them hidden, so BindMeters can set their sources in
  // both modes.
  if (!pageMode) m_MeterGroup.Show(false);
}

// Also takes INEQ_EDIT_RECORD as the channel, since the accessors serve the library record under
// that number. The title bar is not touched here.
void CCInEqParm::ShowChannel(int ch) {
  BindMeters(ch);
  BindGraph(ch);
  ShowAtt(ch);
  ShowHpfOn(ch);
  ShowHpfSlope(ch);
  ShowHpfFreq(ch);
  ShowCrossoverGain(ch);
  ShowEqOn(ch);
  for (int b = 0; b < INEQ_BANDS; ++b) {
    ShowBandType(ch, b);
    ShowBandQ(ch, b);
    ShowBandFreq(ch, b);
    ShowBandGain(ch, b);
  }
}

void CCInEqParm::ShowLibNumber(int value) {
  // Bit 7 marks a library number and the low seven bits count from zero: 0x85 shows LIB 6. Without
  // the bit the value is a channel.
  if (value & 0x80) {
    char text[16];
    std::snprintf(text, sizeof text, "LIB %d", (value & 0x7F) + 1);
    m_TitleBar.SetChannelText(text);
  } else {
    m_TitleBar.ShowChannel(false, value, false);
  }
}

// ---- Show operations ---------------------------------------------------------------------

void CCInEqParm::BindMeters(int ch) {
  // The meters follow the selected channel; for another one they keep the sources they had.
  if (ch >= 0 && ch == SelectedInputChannel()) {
    m_Meter[0].SetSource(static_cast<uint32_t>(SlowInputBlockAddress(kPreMeterBase, ch, ch & 1)), kNoHold);
    m_Meter[1].SetSource(static_cast<uint32_t>(SlowInputAddress(kPostMeterBase, ch)), kNoHold);
  }
  if (!m_bPageMode) m_MeterGroup.Show(false);
}

void CCInEqParm::BindGraph(int ch) {
  InputEqSource s{};
  // Without addresses the graph stays bound to the previous channel and is not redrawn.
  if (!GetInputEqAddresses(ch, &s)) return;
  m_Graph.SetBands(s.bands, {s.hpfOn, s.hpfOnBit, s.hpfSlope, s.hpfSlopeShift, s.hpfFrequency});
  RedrawGraph();
}

void CCInEqParm::ShowAtt(int ch) { m_Att.ShowValue(GetInputAtt(ch)); }
void CCInEqParm::ShowHpfOn(int ch) { m_Hpf.SetOn(GetInputHpfOn(ch) != 0); }
void CCInEqParm::ShowHpfSlope(int ch) { m_Hpf.ShowSlope(GetInputChannelHpfSlope(ch)); }
void CCInEqParm::ShowHpfFreq(int ch) { m_Hpf.ShowFreq(GetInputHpfFreq(ch)); }
void CCInEqParm::ShowCrossoverGain(int ch) {
  // The choice shares its byte with other bits, so it is masked out and shifted down to a button
  // number.
  m_Crossover.ShowChoice((GetInputEqCrossoverGain(ch) & EQ_CROSSOVER_MASK) >> EQ_CROSSOVER_SHIFT);
}
void CCInEqParm::ShowEqOn(int ch) {
  const bool on = GetInputEqOn(ch) != 0;
  m_btnOn.SetState(on ? 1 : 0, false);
  m_btnOn.SetText(on ? "EQ ON" : "EQ OFF");
}

int CCInEqParm::GetBandQ(int ch, int b) const {
  // With its filter on, band 0 uses the Q knob for the filter slope, which is stored elsewhere.
  // SetBandQ makes the same distinction, and the two must stay in step.
  if (b == 0 && IsInputEqLowHpf(ch)) return GetInputEqLowHpfSlope(ch);
  return GetInputEqBandParam(ch, b, EQ_BYTE_Q);
}

void CCInEqParm::ShowBandQ(int ch, int b) {
  m_Band[static_cast<size_t>(b)].ShowQ(b, GetBandQ(ch, b), b == 0 && IsInputEqLowHpf(ch));
}
void CCInEqParm::ShowBandFreq(int ch, int b) { m_Band[static_cast<size_t>(b)].ShowFreq(GetInputEqBandParam(ch, b, EQ_BYTE_FREQ)); }
void CCInEqParm::ShowBandGain(int ch, int b) {
  m_Band[static_cast<size_t>(b)].ShowGain(SignedByte(GetInputEqBandParam(ch, b, EQ_BYTE_GAIN)));
}

// A type change hides knobs: the focus moves off a knob that goes.
void CCInEqParm::ShowBandType(int ch, int b) {
  auto knobId = [&](int band, int slot) { return Id(INEQ_BAND_FIRST + INEQ_BAND_STRIDE * band + 1 + slot); };
  // The focus as it was before a knob goes: hiding one hands the focus on by itself.
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // Compares with the focus saved at the start, so a focus on some other control stays where it
  // is.
  auto moveFocus = [&](ui::UINT from, ui::UINT to) {
    if (focused != from) return;
    GetSkinHost().SetFocusId(to);
    FocusCurrent();
  };
  if (b == 0) {
    // RefreshAfterClick depends on this call: crossover clicks have no branch of their own there
    // and end up in the band 0 refresh.
    ShowCrossoverGain(ch);
    CCEqBand& band = m_Band[0];
    const bool lowPass = IsInputEqLowHpf(ch) != 0;
    band.SetFilterType(lowPass);
    // The filter takes the gain knob away, so its focus goes to Q; shelving below takes Q away, so
    // the focus goes to gain.
    if (lowPass) moveFocus(knobId(0, 2), knobId(0, 0));
    const bool shelf = IsInputEqShelving(ch, 0) != 0;
    band.SetShelving(shelf);
    if (shelf) moveFocus(knobId(0, 0), knobId(0, 2));
    // The Q knob may have changed between Q and slope, so its value is shown again. Bands 1 and 2
    // have no type and fall through this method unchanged.
    ShowBandQ(ch, 0);
  } else if (b == 3) {
    const bool shelf = IsInputEqShelving(ch, 3) != 0;
    m_Band[3].SetShelving(shelf);
    if (shelf) moveFocus(knobId(3, 0), knobId(3, 2));
  }
}

void CCInEqParm::RedrawGraph() { m_Graph.Redraw(); }

// ---- Edits -------------------------------------------------------------------------------

void CCInEqParm::SetBandQ(int ch, int b, int value) {
  if (b == 0 && IsInputEqLowHpf(ch)) {
    SetInputEqLowHpfSlope(ch, value);
  } else {
    SetInputEqBandParam(ch, b, EQ_BYTE_Q, value);
  }
}

// Turns a knob position into a stored value and writes it. Knob positions start at 0, so
// frequencies add 4 (position 0 is index 4, 20 Hz) and gains subtract 36 (position 40 is +4, or
// +2.0 dB).
void CCInEqParm::OnCtrlValue(int ch, ui::UINT id, int value) {
  const int r = static_cast<int>(id) - m_nIdBase;
  if (r < INEQ_ATT_KNOB || r > INEQ_LAST_VALUE_ID) return;
  const int b = BandOf(r);
  // The value -2 stands for the two knobs outside the bands. An id that is no knob gives -1 and
  // returns before the record is marked as modified.
  switch (r == INEQ_ATT_KNOB || r == INEQ_HPF_KNOB ? -2 : KnobSlot(r)) {
    case -2:
      if (r == INEQ_ATT_KNOB) {
        if (value > INEQ_ATT_MAX_KNOB) return;
        SetInputAtt(ch, value);
      } else {
        SetInputHpfFreq(ch, value + 4);
      }
      break;
    case 0: SetBandQ(ch, b, value); break;
    case 1: SetInputEqBandParam(ch, b, EQ_BYTE_FREQ, value + 4); break;
    case 2: SetInputEqBandParam(ch, b, EQ_BYTE_GAIN, value - 36); break;
    default: return;
  }
  // For a live channel the work ends with the write. The edit record is shown again at once and
  // marked as modified.
  if (ch == INEQ_EDIT_RECORD) {
    RefreshAfterValue(ch, r);
    m_bEditModified = 1;
  }
}

// Slope and crossover buttons carry their choice in the id, so their state is ignored; the
// switches use the state, reduced to 0 or 1.
void CCInEqParm::OnCtrlClick(int ch, ui::UINT id, int state) {
  const int r = static_cast<int>(id) - m_nIdBase;
  const int on = state != 0 ? 1 : 0;
  if (r == INEQ_HPF_ON) {
    SetInputHpfOn(ch, on);
  } else if (r >= INEQ_HPF_SLOPE_FIRST && r <= INEQ_HPF_SLOPE_LAST) {
    SetInputHpfSlope(ch, r - INEQ_HPF_SLOPE_FIRST);
  } else if (r >= INEQ_CROSSOVER_FIRST && r <= INEQ_CROSSOVER_LAST) {
    SetInputEqCrossoverGain(ch, r - INEQ_CROSSOVER_FIRST);
  } else if (r == INEQ_FLAT) {
    // Flat clears the four gains and leaves frequency, Q and filter types as they are.
    for (int b = 0; b < INEQ_BANDS; ++b) SetInputEqBandParam(ch, b, EQ_BYTE_GAIN, 0);
  } else if (r == INEQ_EQ_ON) {
    SetInputEqOn(ch, on);
  } else if (r == INEQ_BAND0_SHELF) {
    SetInputEqShelving(ch, 0, on);
  } else if (r == INEQ_BAND0_FILTER) {
    SetInputEqLowHpf(ch, on);
  } else if (r == INEQ_BAND3_SHELF) {
    SetInputEqShelving(ch, 3, on);
  } else {
    // An unknown id must not mark the edit record as modified.
    return;
  }
  if (ch == INEQ_EDIT_RECORD) {
    RefreshAfterClick(ch, r);
    m_bEditModified = 1;
  }
}

void CCInEqParm::RefreshAfterValue(int ch, int r) {
  // The attenuator returns early, without redrawing the graph.
  if (r == INEQ_ATT_KNOB) return ShowAtt(ch);
  if (r == INEQ_HPF_KNOB) {
    ShowHpfFreq(ch);
  } else {
    const int b = BandOf(r);
    // The band's three values are all shown again, whichever knob moved.
    ShowBandQ(ch, b);
    ShowBandFreq(ch, b);
    ShowBandGain(ch, b);
  }
  RedrawGraph();
}

void CCInEqParm::RefreshAfterClick(int ch, int r) {
  // The EQ switch changes its own button and needs no graph redraw here.
  if (r == INEQ_EQ_ON) return ShowEqOn(ch);
  if (r == INEQ_HPF_ON) {
    ShowHpfOn(ch);
  } else if (r >= INEQ_HPF_SLOPE_FIRST && r <= INEQ_HPF_SLOPE_LAST) {
    ShowHpfSlope(ch);
  } else if (r == INEQ_FLAT) {
    ShowChannel(ch);
  } else if (r == INEQ_BAND3_SHELF) {
    ShowBandType(ch, 3);
  } else {
    // Takes the band 0 shelving and filter buttons and also the crossover choices, which
    // ShowBandType refreshes for band 0.
    ShowBandType(ch, 0);
  }
  RedrawGraph();
}

// The graph delivers frequency indexes and not knob positions, so no 4 is added. The high-pass
// index is held to its own, lower limit.
void CCInEqParm::OnGraphDrag(int ch, int band, int value) {
  if (band >= 0 && band < INEQ_BANDS) {
    SetInputEqBandParam(ch, band, EQ_BYTE_FREQ, value);
  } else if (band == EQ_HPF_MARKER_BAND) {
    SetInputHpfFreq(ch, std::min(value, INEQ_HPF_FREQ_MAX));
  }
}

// Marks in the graph the band whose control has the focus. Controls that belong to no band, such
// as the attenuator, leave the marked band as it was.
void CCInEqParm::OnCtrlFocus(ui::UINT id) {
  const int r = static_cast<int>(id) - m_nIdBase;
  int band = -1;
  if (r >= INEQ_HPF_KNOB && r <= INEQ_HPF_SLOPE_LAST) {
    band = EQ_HPF_MARKER_BAND;
  } else if (KnobSlot(r) >= 0) {
    band = BandOf(r);
  } else if (r == INEQ_BAND0_SHELF || r == INEQ_BAND0_FILTER) {
    band = 0;
  } else if (r == INEQ_BAND3_SHELF) {
    band = 3;
  }
  if (band < 0) return;
  m_Graph.SetActiveBand(band);
  RedrawGraph();
}

// ---- Data changes ------------------------------------------------------------------------

void CCInEqParm::OnSceneChange(int ch, int address, int length) {
  bool redraw = false;
  for (int a = address; a < address + length; ++a) {
    int pch = -1, index = -1;
    const int param = SceneAddressToParam(a, &pch, &index, SCENE_NO_BIT);
    // One byte holds the link bits of eight pairs. The second lookup, for bit 0, gives the first
    // channel of the first pair, and the loop steps on by two: from 16, channel 21 is found at k =
    // 2 as pair 20/21.
    if (param == SC_INPUT_PAIR_ON) {
      int first = -1, unused = -1;
      SceneAddressToParam(a, &first, &unused, 0);
      for (int k = 0; k < kPairsPerByte && first >= 0; ++k, first += 2) {
        if (ch == first || ch == first + 1) {
          m_TitleBar.ShowViewButton(false, first);
          break;
        }
      }
      continue;
    }
    if (param == SC_INPUT_HPF_SLOPE) {
      // The slope byte is matched by address and not by pch. This case and the pair case must
      // therefore stay ahead of the pch test below.
      if (ch >= 0 && a == NormalInputQuarterAddress(ch)) {
        ShowHpfSlope(ch);
        redraw = true;
        break;
      }
      continue;
    }
    if (pch != ch) continue;
    switch (param) {
      // The attenuator is the one value in this switch that does not ask for a graph redraw.
      case SC_INPUT_ATT: ShowAtt(ch); break;
      case SC_INPUT_HPF_FREQ: ShowHpfFreq(ch); redraw = true; break;
      case SC_INPUT_EQ_BANDS: ShowBandQ(ch, index); redraw = true; break;
      case kParamBandFreq: ShowBandFreq(ch, index); redraw = true; break;
      case kParamBandGain: ShowBandGain(ch, index); redraw = true; break;
      case kParamBandType: ShowBandType(ch, index); redraw = true; break;
      default: break;
    }
  }
  if (redraw) RedrawGraph();
}

void CCInEqParm::OnSceneBitChange(int ch, int address, int bitInfo) {
  int pch = -1, index = -1;
  // Example for the test below: with channel 4 linked, a change of channel 5 passes, as both give
  // 4 once the lowest bit is cleared. The state then shown is that of the changed channel.
  const int param = SceneAddressToParam(address, &pch, &index, bitInfo);
  // A linked partner's bits count as this channel's.
  if (pch != ch && !(IsInputPairLinked(ch) && pch >= 0 && (pch & ~1) == (ch & ~1))) return;
  if (param == SC_INPUT_HPF_ON) {
    ShowHpfOn(pch);
  } else if (param == SC_INPUT_EQ_ON) {
    ShowEqOn(pch);
  } else {
    return;
  }
  RedrawGraph();
}

void CCInEqParm::OnNameChange(int ch, int address, int length) {
  // A name write that misses this channel's short name leaves the title bar alone.
  if (NameWriteReaches(address, length, InputNameOffset(ch, 0), NAME_SHORT_SIZE))
    m_TitleBar.ShowChannelNumbers(false, ch, false);
}

// ---- Focus -------------------------------------------------------------------------------

ui::Window* CCInEqParm::Control(int relative) const {
  // The search goes by id through the parent, so it gives null before Create and for controls this
  // host does not have.
  return m_pParent ? m_pParent->FindDescendant(Id(relative)) : nullptr;
}

// Tells whether a control can take the focus: it must exist, be visible and be enabled. For the
// pair control the enabled state is asked of the button inside the title bar.
bool CCInEqParm::Accepted(int relative) const {
  ui::Window* w = Control(relative);
  if (!w || !w->IsWindowVisible()) return false;
  if (relative == INEQ_PAIR) return const_cast<CCChannelTitleBar&>(m_TitleBar).PairButton().IsEnabled();
  return w->IsWindowEnabled();
}

// Names a substitute when the table's target n cannot take the focus. OnCursorKey uses the answer
// without testing it again; INEQ_NO_MOVE makes it walk on from n instead.
int CCInEqParm::Fallback(ui::WPARAM key, int n) const {
  const bool pairUsable = Accepted(INEQ_PAIR);
  const int q0 = 24, g0 = 26, q3 = 45, g3 = 47;
  // Shelving hides Q and the band 0 filter hides gain, so in the two outer bands the knobs stand
  // in for each other.
  auto knobPartner = [&](int id) {
    if (id == q0) return g0;
    if (id == g0) return q0;
    if (id == q3) return g3;
    if (id == g3) return q3;
    return INEQ_NO_MOVE;
  };
  switch (key) {
    case KEY_UP:
      if (n == INEQ_SEL) return pairUsable ? INEQ_PAIR : INEQ_EQ_ON;
      if (n == INEQ_PAIR) return INEQ_EQ_ON;
      return knobPartner(n);
    case KEY_DOWN: return knobPartner(n);
    case KEY_LEFT:
      if (n == INEQ_PAIR) return pairUsable && Accepted(INEQ_SEL) ? INEQ_SEL : INEQ_ATT_KNOB;
      if (n == INEQ_SEL) return INEQ_ATT_KNOB;
      // The same target as the left entry of row 24 in the table, reached when shelving has hidden
      // that knob.
      if (n == q0) return 33;
      if (n == q3) return INEQ_HPF_KNOB;
      return INEQ_NO_MOVE;
    case KEY_RIGHT:
      if (n == INEQ_SEL) return pairUsable ? INEQ_PAIR : INEQ_EQ_ON;
      if (n == INEQ_PAIR) return INEQ_EQ_ON;
      if (n == g0) return INEQ_BAND0_SHELF;
      return INEQ_NO_MOVE;
    default: return INEQ_NO_MOVE;
  }
}

// When the focus is on a control outside this section, the result matches no table row and no
// knob, and the callers do nothing.
int CCInEqParm::FocusedRelative() const { return static_cast<int>(GetSkinHost().GetFocusId()) - m_nIdBase; }

// The skin host keeps the focus as an id; this moves the real window focus to the control with
// that id. SetFocusId must come first.
void CCInEqParm::FocusCurrent() {
  if (!m_pParent) return;
  if (ui::Window* w = m_pParent->FindDescendant(GetSkinHost().GetFocusId())) w->SetFocus();
}

// Returns null for ids that are not knobs, which makes OnDataWheel ignore them.
CCKnob* CCInEqParm::KnobOf(int r) {
  if (r == INEQ_ATT_KNOB) return &m_Att.Knob();
  if (r == INEQ_HPF_KNOB) return &m_Hpf.Knob();
  const int b = BandOf(r);
  switch (KnobSlot(r)) {
    case 0: return &m_Band[static_cast<size_t>(b)].QKnob();
    case 1: return &m_Band[static_cast<size_t>(b)].FKnob();
    case 2: return &m_Band[static_cast<size_t>(b)].GKnob();
    default: return nullptr;
  }
}

// Page keys act as the data wheel, by 1 step or by 10 with shift. In a popup, Esc releases the
// library button, and so does Page Up while that button has the focus.
void CCInEqParm::OnCursorKey(ui::Window* /*owner*/, int ch, ui::WPARAM key, bool shift) {
  const int r = FocusedRelative();
  const bool inPopup = GetTopPopupIndex() != kNoPopup;
  switch (key) {
    case KEY_PAGE_UP:
      if (inPopup && r == INEQ_LIBRARY) {
        m_btnLibrary.SetState(0, true);
      } else {
        OnDataWheel(shift ? 10 : 1, false);
      }
      return;
    case KEY_PAGE_DOWN: OnDataWheel(shift ? -10 : -1, false); return;
    case KEY_ENTER: PressFocused(ch, r); return;
    case KEY_ESC:
      if (inPopup) m_btnLibrary.SetState(0, true);
      return;
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT: break;
    default: return;
  }
  // Walk the table in the key's direction past hidden or disabled controls; each row is
  // visited at most once, so a cycle of unusable controls ends without a move.
  std::array<bool, InEqFocusTable.size()> visited{};
  int cur = r;
  for (;;) {
    const InEqFocusRow* row = nullptr;
    for (size_t i = 0; i < InEqFocusTable.size(); ++i) {
      if (InEqFocusTable[i].id != cur) continue;
      // Coming back to a row means that the walk has gone in a circle without a usable control.
      if (visited[i]) return;
      visited[i] = true;
      row = &InEqFocusTable[i];
    }
    if (!row) return;
    const int next = key == KEY_UP ? row->up : key == KEY_DOWN ? row->down : key == KEY_LEFT ? row->left : row->right;
    if (next == INEQ_NO_MOVE) return;
    // The table's own target comes first and the substitute second.
    int target = Accepted(next) ? next : Fallback(key, next);
    if (target != INEQ_NO_MOVE) {
      GetSkinHost().SetFocusId(Id(target));
      FocusCurrent();
      return;
    }
    // Right from 33 leads to 24. If that knob is hidden, Fallback has no answer for this key, so
    // the walk goes on from row 24, whose right entry is 26.
    cur = next;
  }
}

void CCInEqParm::OnDataWheel(int steps, bool shift) {
  if (CCKnob* knob = KnobOf(FocusedRelative())) knob->StepNow(steps, shift);
}

// Does for Enter what a click would do. Switches take the opposite of the stored value, not of
// what the button shows; choices and momentary buttons are simply set to 1.
void CCInEqParm::PressFocused(int ch, int r) {
  auto toggle = [](CCButton& b, bool current) { b.SetState(current ? 0 : 1, true); };
  if (r == INEQ_SEL) {
    m_TitleBar.ShowSelPressed();
  } else if (r == INEQ_PAIR) {
    m_TitleBar.PairButton().SetState(1, true);
  } else if (r == INEQ_HPF_ON) {
    toggle(m_Hpf.OnButton(), GetInputHpfOn(ch) != 0);
  } else if (r >= INEQ_HPF_SLOPE_FIRST && r <= INEQ_HPF_SLOPE_LAST) {
    m_Hpf.SlopeButton(r - INEQ_HPF_SLOPE_FIRST).SetState(1, true);
  } else if (r >= INEQ_CROSSOVER_FIRST && r <= INEQ_CROSSOVER_LAST) {
    m_Crossover.Choice(r - INEQ_CROSSOVER_FIRST).SetState(1, true);
  } else if (r == INEQ_LIBRARY) {
    m_btnLibrary.SetState(1, true);
  } else if (r == INEQ_FLAT) {
    m_btnFlat.SetState(1, true);
  } else if (r == INEQ_EQ_ON) {
    toggle(m_btnOn, GetInputEqOn(ch) != 0);
  } else if (r == INEQ_BAND0_SHELF || r == INEQ_BAND3_SHELF) {
    const int b = r == INEQ_BAND0_SHELF ? 0 : 3;
    toggle(m_Band[static_cast<size_t>(b)].ShelvingButton(), IsInputEqShelving(ch, b) != 0);
  } else if (r == INEQ_BAND0_FILTER) {
    toggle(m_Band[0].FilterButton(), IsInputEqLowHpf(ch) != 0);
  }
}

void CCInEqParm::OnPageActivate(ui::Window* /*owner*/) {
  // A page registers the SEL button of its title bar as its focus, while a popup puts the focus
  // straight on its OK button.
  if (m_bPageMode) {
    GetSkinHost().RegisterPageFocus(&m_TitleBar.SelButton(), 0);
  } else {
    GetSkinHost().SetFocusId(Id(INEQ_LIBRARY));
    FocusCurrent();
  }
}

// ---- Library record ----------------------------------------------------------------------

void CCInEqParm::LoadLibraryRecord(const uint8_t* hpf3, uint8_t att, uint8_t eqOn, const uint8_t* bands16) {
  // The record must be stored before ShowChannel, which reads the values back through the
  // accessors.
  StoreInputEqEditRecord(hpf3, att, eqOn, bands16);
  ShowChannel(INEQ_EDIT_RECORD);
}

void CCInEqParm::StoreLibraryRecord(uint8_t* hpf3, uint8_t* att, uint8_t* eqOn, uint8_t* bands16) const {
  // Reads the edit record and not the controls: the edit handlers have already written their
  // changes there.
  LoadInputEqEditRecord(hpf3, att, eqOn, bands16);
}
