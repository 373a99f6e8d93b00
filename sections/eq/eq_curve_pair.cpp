/*
 * Fills one panel of the channel list with two neighbouring channels and rearranges it when they
 * are paired. Create builds the controls once; ShowInputPair or ShowOutputPair then points graphs,
 * meters and names at a channel pair, and Move places the controls through Layout. m_nFirst, the
 * even channel of the pair, and m_bOutput decide which pairing state is asked for, so a channel
 * change needs a Move after it, which also hands the pair button its channel. Show records
 * visibility in m_bShown, which Layout respects.
 */
#include "sections/eq/eq_curve_pair.h"

#include "controls/base/control_messages.h"
#include "controls/text/text_source.h"
#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"

namespace {

constexpr int kColumns = 3;
constexpr int kPitchX = 259;
constexpr int kPitchY = 108;
constexpr ui::Point kFirstOrigin{5, 331};
constexpr int kIdFirst = 1792;
// Must exceed the highest child offset, which is 7 for the second ON button, or neighbouring
// panels would share ids.
constexpr int kIdStride = 9;
constexpr int kMeterScale = 2;
constexpr int kStripType = 3;
constexpr int kInputNameFont = 11;
constexpr int kOutputNameFont = 13;
constexpr int kUserNameFont = 12;
constexpr int kInputMeterBase = 0;
constexpr int kOutputMeterBase = 1072;
constexpr uint32_t kNoHold = 65535;
constexpr std::array<const char*, 4> kStereoNames = {"ST A[L]", "ST A[R]", "ST B[L]", "ST B[R]"};

// Positions here are relative to the panel's origin and indexed by side; At adds the origin.
constexpr std::array<ui::Point, 2> kGroupAt = {{{3, 2}, {131, 2}}};
constexpr std::array<ui::Point, 2> kGraphAt = {{{42, 2}, {170, 2}}};
constexpr std::array<ui::Point, 2> kOnAt = {{{52, 52}, {180, 52}}};
constexpr std::array<ui::Point, 2> kNameAt = {{{1, 71}, {140, 71}}};
constexpr std::array<ui::Point, 2> kUserAt = {{{1, 86}, {140, 86}}};
constexpr ui::Point kPairAt{119, 71};
constexpr ui::Size kGroupSize{38, 68};
constexpr ui::Size kGraphSize{86, 47};
constexpr ui::Size kOnSize{65, 17};      // inclusive, as buttons take it
constexpr ui::Size kLabelSize{117, 16};
// The paired layout: both meters side by side, the one curve and EQ button after them.
constexpr std::array<ui::Point, 2> kPairedGroupAt = {{{32, 2}, {72, 2}}};
constexpr ui::Point kPairedGraphAt{112, 2};
constexpr ui::Point kPairedOnAt{122, 52};

}  // namespace

// Panels fill a row from left to right and the rows climb from the bottom: k = 0 is at (5, 331), k
// = 4 at (264, 223) and k = 11 at (523, 7).
ui::Point CurvePairOrigin(int k) { return {(k % kColumns) * kPitchX + kFirstOrigin.x, kFirstOrigin.y - (k / kColumns) * kPitchY}; }
int CurvePairIdBase(int k) { return kIdFirst + kIdStride * k; }

CCEqCurvePair::~CCEqCurvePair() = default;

// Starts with no channel: m_nFirst = -1 makes IsPairedLayout answer false until a pair is shown.
// The controls belong to the parent page, so moving or hiding the panel means handling them one by
// one.
void CCEqCurvePair::Create(ui::Point origin, ui::Window* parent, int idBase, bool isOutput) {
  m_bOutput = isOutput ? 1 : 0;
  m_nFirst = -1;
  m_ptOrigin = origin;
  const ui::UINT id = static_cast<ui::UINT>(idBase);
  for (size_t s = 0; s < 2; ++s) {
    const ui::Point g = At(kGroupAt[s].x, kGroupAt[s].y);
    m_MeterGroup[s].Create(nullptr, ui::Rect::FromSize(g.x, g.y, kGroupSize.cx, kGroupSize.cy), parent, CONTROL_ID_NONE,
                           GROUP_FILL_COLOUR_FRAMED);
    // The meter has no address yet; ShowInputPair or ShowOutputPair supplies it. Meter and strip
    // are children of the group, so they travel with it when Layout moves it.
    m_Meter[s].Create({3, 3}, &m_MeterGroup[s], kNoHold, kNoHold, kMeterScale, 0);
    m_Strip[s].Create({16, 3}, &m_MeterGroup[s], 0, kStripType, false, false);
  }
  m_btnPair.Create(At(kPairAt.x, kPairAt.y), parent, id + CURVE_PAIR_PAIR_OFFSET, false);
  // Input graphs are given the scene here and not again later, so the system data should exist
  // before Create. Output graphs receive a new pointer in ShowOutputPair.
  const uint8_t* scene = CSystemData::Instance() ? CSystemData::Instance()->m_abyScene : nullptr;
  for (size_t s = 0; s < 2; ++s) {
    const ui::Point g = At(kGraphAt[s].x, kGraphAt[s].y);
    const ui::Rect rect = ui::Rect::FromSize(g.x, g.y, kGraphSize.cx, kGraphSize.cy);
    const ui::UINT graphId = id + CURVE_PAIR_GRAPH_OFFSET + static_cast<ui::UINT>(s);
    if (isOutput) {
      m_Graph[s].CreateKind5(rect, parent, scene, EQG_OUTPUT_TINY, graphId);
    } else {
      m_Graph[s].Create(rect, parent, scene, {}, EQG_INPUT_TINY, graphId);
    }
    m_Graph[s].EnableDrag(true);
    const ui::Point b = At(kOnAt[s].x, kOnAt[s].y);
    m_btnOn[s].Create("EQ OFF", ui::WS_VISIBLE, {b.x, b.y, b.x + kOnSize.cx, b.y + kOnSize.cy}, parent,
                      id + CURVE_PAIR_ON_OFFSET + static_cast<ui::UINT>(s), BUTTON_TOGGLE, true, 0x00FFFF, 0);
  }
  for (size_t s = 0; s < 2; ++s) {
    m_lblName[s].Create("", At({kNameAt[s].x, kNameAt[s].y, kNameAt[s].x + kLabelSize.cx, kNameAt[s].y + kLabelSize.cy}),
                        parent, CONTROL_ID_NONE);
    m_lblName[s].SetBackColour(0)->SetStaticEdge(true)->SetFont(isOutput ? kOutputNameFont : kInputNameFont);
    m_lblUser[s].Create("", At({kUserAt[s].x, kUserAt[s].y, kUserAt[s].x + kLabelSize.cx, kUserAt[s].y + kLabelSize.cy}),
                        parent, CONTROL_ID_NONE);
    m_lblUser[s].SetBackColour(0)->SetStaticEdge(true)->SetFont(kUserNameFont);
  }
}

// Either channel of a pair may be passed: 7 and 6 both select 6 and 7. Positions and the second
// curve's visibility are left alone here, since they depend on pairing and belong to Layout.
void CCEqCurvePair::ShowInputPair(int ch) {
  m_nFirst = ch & ~1;
  m_bOutput = 0;
  const CSystemData* sd = CSystemData::Instance();
  for (int s = 0; s < 2; ++s) {
    const int c = m_nFirst + s;
    const size_t i = static_cast<size_t>(s);
    InputEqSource src{};
    // If the address lookup fails, the graph keeps the bands it had.
    if (GetInputEqAddresses(c, &src)) {
      m_Graph[i].SetBands(src.bands, {src.hpfOn, src.hpfOnBit, src.hpfSlope, src.hpfSlopeShift, src.hpfFrequency});
    }
    m_Meter[i].SetSource(static_cast<uint32_t>(SlowInputAddress(kInputMeterBase, c)), kNoHold);
    SetOn(s, GetInputEqOn(c) != 0);
    char name[DISPLAY_NAME_SIZE] = "";
    if (sd) sd->GetInputChannelName(c, name, nullptr, 0);
    m_lblName[i].SetText(name);
    m_lblUser[i].SetTextSource(TEXTSRC_IN_SHORT, static_cast<uint8_t>(c));
  }
  m_btnPair.Show(true);
  m_lblName[1].Show(true);
  m_lblUser[1].Show(true);
}

// Same contract as ShowInputPair, with ch rounded down to even, but the graph gets one pointer to
// the channel's first EQ parameter in the scene instead of separate sources.
void CCEqCurvePair::ShowOutputPair(int ch) {
  m_nFirst = ch & ~1;
  m_bOutput = 1;
  const CSystemData* sd = CSystemData::Instance();
  for (int s = 0; s < 2; ++s) {
    const int c = m_nFirst + s;
    const size_t i = static_cast<size_t>(s);
    if (sd) m_Graph[i].SetMode(sd->m_abyScene + OutputEqParamAddress(c, 0, 0), nullptr);
    m_Meter[i].SetSource(static_cast<uint32_t>(SlowOutputAddress(kOutputMeterBase, c)), kNoHold);
    SetOn(s, GetOutputEqOn(c) != 0);
    char name[DISPLAY_NAME_SIZE] = "";
    if (c >= CURVE_PAIR_STEREO_FIRST) {
      // Channels from 72 on have fixed names: 72 gives index 0, ST A[L], and 75 gives index 3, ST
      // B[R]. The mask keeps the index inside the table.
      m_lblName[i].SetText(kStereoNames[static_cast<size_t>((c - CURVE_PAIR_STEREO_FIRST) & 3)]);
    } else {
      if (sd) sd->GetOutputChannelName(c, name, 0);
      m_lblName[i].SetText(name);
    }
    m_lblUser[i].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(s == 0 ? m_nFirst : m_nFirst | 1));
  }
  m_btnPair.Show(PairButtonUsed());
  m_lblName[1].Show(true);
  m_lblUser[1].Show(true);
}

// Asks the channel data on each call and caches nothing, so a pairing change becomes visible at
// the next Move or Show.
bool CCEqCurvePair::IsPairedLayout() const {
  if (m_nFirst < 0) return false;
  return m_bOutput ? IsOutputChannelPaired(m_nFirst) : IsInputPairLinked(m_nFirst);
}

// The origin is stored first because At adds it to each position. Only the second curve and button
// are placed here, as the first ones shift with pairing and are left to Layout. Calling it with
// the same origin is the way to refresh the layout after pairing changes.
void CCEqCurvePair::Move(ui::Point origin) {
  m_ptOrigin = origin;
  m_MeterGroup[1].MoveTo(At(kGroupAt[1].x, kGroupAt[1].y), true);
  m_btnPair.MoveTo(At(kPairAt.x, kPairAt.y), true);
  m_Graph[1].MoveTo(At(kGraphAt[1].x, kGraphAt[1].y), true);
  m_btnOn[1].MoveTo(At(kOnAt[1].x, kOnAt[1].y), true);
  for (size_t s = 0; s < 2; ++s) {
    m_lblName[s].MoveTo(At(kNameAt[s].x, kNameAt[s].y), true);
    m_lblUser[s].MoveTo(At(kUserAt[s].x, kUserAt[s].y), true);
  }
  Layout();
}

// With the origin at (5, 331), the first curve goes to (47, 333) for separate channels and to
// (117, 333) for a pair, making room for both meters on its left.
void CCEqCurvePair::Layout() {
  const bool paired = IsPairedLayout();
  for (size_t s = 0; s < 2; ++s) {
    const ui::Point g = paired ? kPairedGroupAt[s] : kGroupAt[s];
    m_MeterGroup[s].MoveTo(At(g.x, g.y), true);
  }
  const ui::Point graph = paired ? kPairedGraphAt : kGraphAt[0];
  const ui::Point on = paired ? kPairedOnAt : kOnAt[0];
  m_Graph[0].MoveTo(At(graph.x, graph.y), true);
  m_btnOn[0].MoveTo(At(on.x, on.y), true);
  // Without the m_bShown test, moving a hidden panel would bring its second curve and button back.
  const bool secondSide = !paired && m_bShown;
  m_Graph[1].Show(secondSide);
  m_btnOn[1].Show(secondSide);
  m_btnPair.SetChannel(m_bOutput ? PAIR_OUTPUT : PAIR_INPUT, m_nFirst);
}

// A paired layout keeps its second curve and button hidden, and the STEREO outputs never
// show the pair button, whichever comes first of Show and Move.
void CCEqCurvePair::Show(bool on) {
  const bool paired = IsPairedLayout();
  for (size_t s = 0; s < 2; ++s) {
    m_MeterGroup[s].Show(on);
    m_lblName[s].Show(on);
    m_lblUser[s].Show(on);
  }
  m_Graph[0].Show(on);
  m_btnOn[0].Show(on);
  m_Graph[1].Show(on && !paired);
  m_btnOn[1].Show(on && !paired);
  m_btnPair.Show(on && PairButtonUsed());
  m_bShown = on ? 1 : 0;
}

// The mask accepts a side or a channel number, since the pair starts on an even channel: 13
// selects side 1. The caption is set along with the state because the button does not derive it
// here.
void CCEqCurvePair::SetOn(int side, bool on) {
  CCButton& b = m_btnOn[static_cast<size_t>(side & 1)];
  b.SetState(on ? 1 : 0, false);
  b.SetText(on ? "EQ ON" : "EQ OFF");
}
