/*
 * Shows and edits one channel's compressor: filter, threshold, ratio, attack, release, gain, and
 * either knee or width. CreateOwnControls builds the controls, the Refresh methods set them from
 * bytes of the channel's record, and OnOwnClick and OnOwnValue pass edits to the setters.
 * OnRecordByte maps a record byte to the refreshes of the controls it feeds. The type in byte 0
 * governs the ratio's range, the gain's sign and the choice of knee or width, so RefreshType must
 * run before the refreshes that depend on it.
 */
#include "sections/dynamics/comp_parm.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/slow_addresses.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/eq/eq_value_texts.h"
#include "sections/support/section_support.h"

namespace {

constexpr int kCaptionPair = 9;
constexpr int kValuePair = 18;
constexpr int kUnitPair = 0;
constexpr int kKnobType = 0;
constexpr const char* kTypeNames[] = {"COMP", "EXPANDER", "COMPANDER H", "COMPANDER S"};
constexpr const char* kKnobNames[COMP_KNOBS] = {"THRESHOLD", "RATIO", "ATTACK", "RELEASE", "GAIN", "WIDTH"};
constexpr const char* kUnits[COMP_KNOBS] = {"  dB", "    ", "msec", " sec", "  dB", "  dB"};
// Last knob positions, counted from 0, and not the values shown: width position 89 reads 90.
// RefreshType replaces the ratio's maximum once the type is known.
constexpr int kMaxima[COMP_KNOBS] = {54, 15, 120, 159, 36, 89};
constexpr const char* kKneeNames[COMP_KNEES] = {"HARD", "SOFT 1", "SOFT 2", "SOFT 3", "SOFT 4", "SOFT 5"};
constexpr int kCompanderRatioMax = 14;
constexpr int kAttackMax = 120;
constexpr int kWidthMax = 89;
// Limits of the stored frequency code; the knob covers 4 to 124 as positions 0 to 120.
constexpr int kFreqMin = 4;
constexpr int kFreqMax = 124;
// The top bit of a record byte. In byte 1 it is the filter's on/off, but RefreshType uses the same
// mask on byte 0 to tell LPF from HPF.
constexpr int kFilterOnBit = 0x80;

// Scene parameters of the record and its switches, by side.
struct CompParams {
  int record;   // byte 0; bytes 1-7 follow
  int on;
  int link;
};
constexpr CompParams kInputParams{10812, 10069, 447};
constexpr CompParams kOutputParams{17232, 14824, 2217};
// Meter bases by side: gain reduction, pre (a block word), post, key in.
constexpr int kInputMeters[] = {120, 454, 72, 48};
constexpr int kOutputMeters[] = {1216, 1390, 1168, 1120};

const DynaSectionLayout kCompLayout{"COMP OFF", "COMP ON", "INPUT COMP LIBRARY \x1A\x1B", "OUTPUT COMP LIBRARY \x1A\x1B",
                                    184, 89, 89, DYNA_COMP_LARGE, 290, 0, 0};

using F = FocusIf;
using namespace focus_table;

// Up, Down, Right, Left.
constexpr FocusMove kCompFocus[] = {
    {1537, {None, To(2304), Or(1538, F::VisibleEnabled, 1553), None}},
    {1538, {None, To(2304), To(1553), Or(1537, F::OnPage, 0)}},
    {1553, {None, To(2304), To(1568), Or(1538, F::VisibleEnabled, 1537, F::OnPage)}},
    {1568, {None, Or(1554, F::Visible, 1795), None, To(1553)}},
    {1554, {To(1568), To(1793), Or(1795, F::Visible, 1568), To(1553)}},
    {1793, {Or(1554, F::Visible, 1568), To(1794), Or(1795, F::Visible, 1809), To(1553)}},
    {1794, {To(1793), To(1808), Or(1795, F::Visible, 1809), To(1553)}},
    {1795, {Or(1554, F::Visible, 1568), To(1809), None, To(1793)}},
    {1808, {To(1794), To(1813), To(1809), To(1553)}},
    {1810, {To(1813), To(1815), To(1811), To(1553)}},
    {1809, {Or(1795, F::Visible, 1794), To(1814), None, To(1808)}},
    {1811, {To(1814), To(1816), None, To(1810)}},
    {1813, {To(1808), To(1810), To(1814), To(1553)}},
    {1815, {To(1810), To(2308), To(1816), To(1553)}},
    {1814, {To(1809), To(1811), None, To(1813)}},
    {1816, {To(1811), To(2309), To(1824), To(1815)}},
    {1824, {To(1816), To(1825), None, To(2309)}},
    {1825, {To(1824), To(1826), None, To(2309)}},
    {1826, {To(1825), To(1827), None, To(2309)}},
    {1827, {To(1826), To(1828), None, To(2309)}},
    {1828, {To(1827), To(1829), None, To(2309)}},
    {1829, {To(1828), None, None, To(2309)}},
    {1840, {To(1553), To(1841), To(2305), To(2304)}},
    {1841, {To(1840), To(1842), To(2305), To(2304)}},
    {1842, {To(1841), None, To(2305), To(2304)}},
    {2304, {To(1553), None, To(1840), None}},
    {2305, {To(1553), None, To(2306), To(1840)}},
    {2306, {To(1553), None, To(2307), To(2305)}},
    {2307, {To(1553), None, To(2308), To(2306)}},
    {2308, {To(1815), None, To(2309), To(2307)}},
    {2309, {To(1816), None, Or(1824, F::Visible, 2310), To(2308)}},
    {2310, {To(1816), None, None, To(2309)}},
};

// A negative argument takes the side from the current screen; 0 means input and any other value
// output. The constructor needs the answer before its base class exists, so this can't be a member
// that reads the object.
bool SideFromFunction(int output) { return output < 0 ? !OnInputScreen() : output != 0; }

}  // namespace

CCCompParm::CCCompParm(int output) : CCDynaSection(SideFromFunction(output), kCompLayout) {}
CCCompParm::~CCCompParm() = default;

int CCCompParm::GetParamIndex(int channel, int byte) const {
  // No channel gives parameter 0 instead of an address computed from a negative index.
  if (channel < 0) return 0;
  return m_bOutput ? OutputCompParamAddress(channel, byte) : InputCompParamAddress(channel, byte);
}

bool CCCompParm::IsPaired(int channel) const {
  // The leading :: calls the global functions and passes over any member of the same name.
  return m_bOutput ? ::IsOutputChannelPaired(channel) : ::IsInputPairLinked(channel);
}

void CCCompParm::CreateOwnControls(int /*editMode*/) {
  ui::Window* o = m_pOwner;
  // Kept for PaintOwn, which restores the background inside it, as with the knob and knee frames
  // below.
  m_rcFilter = {X(203), Y(322), X(306), Y(427)};
  m_lblFilter.Create("INPUT FILTER", {X(212), Y(327), X(297), Y(337)}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
  // Positions count from kFreqMin, so the range is the difference of the limits and RefreshFilter
  // subtracts the minimum.
  m_knbFilter.Create({X(204), Y(341), X(271), Y(389)}, {X(204), Y(391), X(271), Y(413)}, o, COMP_FILTER_KNOB_ID,
                     kFreqMax - kFreqMin, kKnobType);
  m_knbFilter.SetNameFont(kValuePair)->SetCaptions("20", "20k");
  m_lblHz.Create("Hz", {X(257), Y(413), X(270), Y(423)}, o, CONTROL_ID_NONE)
      ->SetFont(kUnitPair)
      ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  m_btnFilter[0].Create("HPF", ui::WS_VISIBLE | WS_GROUP, {X(273), Y(341), X(305), Y(359)}, o, COMP_HPF_ID, BUTTON_RADIO,
                        true, 0, 0);
  m_btnFilter[1].Create("LPF", ui::WS_VISIBLE, {X(273), Y(360), X(305), Y(378)}, o, COMP_LPF_ID, BUTTON_RADIO, true, 0, 0);
  m_btnFilter[2].Create("ON", ui::WS_VISIBLE, {X(273), Y(393), X(305), Y(409)}, o, COMP_FILTER_ON_ID, BUTTON_TOGGLE, true,
                        0, 0);
  for (int k = 0; k < COMP_KNOBS; ++k) {
    const size_t n = static_cast<size_t>(k);
    // Knob 5, the width, starts at 311 + 5 * 77 = 696, the left edge of the knee frame as well.
    // The two share that place, and RefreshKneeOrWidth shows one of them at a time.
    const int x = X(311 + 77 * k);
    const int y = Y(322);
    m_rcKnob[n] = {x, y, x + 72, y + 105};
    m_lblKnobName[n].Create(kKnobNames[k], {x + 2, y + 5, x + 70, y + 15}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
    m_knb[n].Create({x + 2, y + 19, x + 70, y + 67}, {x + 2, y + 69, x + 70, y + 91}, o,
                    COMP_KNOB_FIRST_ID + static_cast<ui::UINT>(k), kMaxima[k], kKnobType);
    m_knb[n].SetNameFont(kValuePair);
    m_lblUnit[n].Create(kUnits[k], {x + 45, y + 91, x + 69, y + 101}, o, CONTROL_ID_NONE)
        ->SetFont(kUnitPair)
        ->SetAlign(TEXT_ALIGN_RIGHT, TEXT_ALIGN_CENTRE);
  }
  // These captions are fixed. Those of ratio and gain depend on the type and those of release on
  // the release texts, so the refreshes set them.
  m_knb[COMP_THRESHOLD].SetCaptions("-54", "0");
  m_knb[COMP_ATTACK].SetCaptions("0", "120");
  m_knb[COMP_WIDTH].SetCaptions("1", "90");
  m_rcKnee = {X(696), Y(293), X(776), Y(427)};
  m_lblKnee.Create("KNEE", {X(705), Y(297), X(769), Y(307)}, o, CONTROL_ID_NONE)->SetFont(kCaptionPair);
  for (int i = 0; i < COMP_KNEES; ++i) {
    const int y = Y(310 + 19 * i);
    m_btnKnee[static_cast<size_t>(i)].Create(kKneeNames[i], ui::WS_VISIBLE | (i == 0 ? WS_GROUP : 0u),
                                             {X(705), y, X(769), y + 18}, o, COMP_KNEE_FIRST_ID + static_cast<ui::UINT>(i),
                                             BUTTON_RADIO, true, 0, 0);
  }
}

void CCCompParm::RefreshOwnValues() {
  // Comes first because it stores the type that the ratio and gain refreshes work with. It also
  // refreshes the knee or width, which is why neither is called here.
  RefreshType();
  RefreshFilter();
  RefreshThreshold();
  RefreshRatio();
  RefreshAttack();
  RefreshRelease();
  RefreshGain();
}

void CCCompParm::RefreshType() {
  const int byte0 = Record(0);
  // Bit 7 of byte 0 clear means HPF, set means LPF, so exactly one of the two buttons is lit.
  m_btnFilter[0].SetState((byte0 & kFilterOnBit) == 0, false);
  m_btnFilter[1].SetState((byte0 & kFilterOnBit) != 0, false);
  const int type = CompTypeOf(static_cast<uint8_t>(byte0));
  // Ranges, captions and the repaint are needed only when the type changes; other writes to byte 0
  // skip them.
  if (type != m_nCompType) {
    // Stored before the steps below, which choose between the compander and the other types.
    m_nCompType = type;
    m_lblType.SetText(kTypeNames[type]);
    if (IsCompander()) {
      // Companders stop one group of settings at position 14 and run their gain from -18.0 up to
      // 0.0; the other types run it from 0.0 up to 18.0.
      m_knb[COMP_RATIO].SetMax(kCompanderRatioMax, true)->SetCaptions("1:1 ", CompRatioText(kCompanderRatioMax));
      m_knb[COMP_GAIN].SetCaptions("-18.0", "  0.0");
    } else {
      m_knb[COMP_RATIO].SetMax(COMP_RATIO_MAX, true)->SetCaptions("1:1 ", CompRatioText(COMP_RATIO_MAX));
      m_knb[COMP_GAIN].SetCaptions("0.0", "18.0");
    }
    // The knee and the width share a place: repaint it with some margin for their captions.
    const ui::Rect area{m_rcKnee.left - 50, m_rcKnee.top - 50, m_rcKnee.right + 100, m_rcKnee.bottom + 100};
    // On the page the parent is repainted as well as the section's own place, so the area is
    // shifted by the owner's position first; otherwise the owner is the target and its own
    // coordinates serve.
    ui::Window* target = OnPage() && m_pOwner->GetParent() ? m_pOwner->GetParent() : m_pOwner;
    const ui::Rect inOwner = m_pOwner->GetWindowRect();
    target->InvalidateRect(target == m_pOwner ? area : area.Offset(inOwner.left, inOwner.top), true);
    // The same stored bytes give another text and position under the new type, so both knobs are
    // shown again after their ranges changed.
    RefreshRatio();
    RefreshGain();
  }
  // Runs even when the type is unchanged, so calling RefreshType always leaves the right one of
  // knee and width visible.
  RefreshKneeOrWidth();
}

void CCCompParm::RefreshKneeOrWidth() {
  const bool width = IsCompander();
  // One byte with two meanings: the whole value is the width for a compander, and its low four
  // bits are the knee for the other types.
  const int byte2 = Record(2);
  m_knb[COMP_WIDTH].Show(width);
  m_lblKnobName[COMP_WIDTH].Show(width);
  m_lblUnit[COMP_WIDTH].Show(width);
  m_lblKnee.Show(!width);
  for (CCButton& b : m_btnKnee) b.Show(!width);
  if (width) {
    const int value = std::clamp(byte2, 0, kWidthMax);
    char text[16];
    // The width is stored from 0 but shown from 1: a stored 29 reads 30 with the knob at 29.
    std::snprintf(text, sizeof text, "%d", value + 1);
    ShowKnobValue(m_knb[COMP_WIDTH], text, value);
    return;
  }
  // The upper four bits are ignored, and a number past the last knee lights the last: 0x19 gives
  // 9, then 5, SOFT 5.
  const int knee = std::min(byte2 & 0x0F, COMP_KNEES - 1);
  for (int i = 0; i < COMP_KNEES; ++i) m_btnKnee[static_cast<size_t>(i)].SetState(i == knee, false);
}

void CCCompParm::RefreshFilter() {
  const int byte1 = Record(1);
  m_bFilterOn = (byte1 & kFilterOnBit) != 0;
  m_btnFilter[2].SetText(m_bFilterOn ? "ON" : "OFF");
  m_btnFilter[2].SetState(m_bFilterOn, false);
  // The low seven bits are the frequency. A byte of 0xC0 means filter on and code 64, which puts
  // the knob at 60; codes below 4 show as 4.
  const int freq = std::clamp(byte1 & 0x7F, kFreqMin, kFreqMax);
  ShowKnobValue(m_knbFilter, EqFreqText(freq), freq - kFreqMin);
}

void CCCompParm::RefreshThreshold() {
  // The byte is signed: 0xEC means -20 and not 236. Without the inner cast every negative
  // threshold would be clamped to 0.
  const int value = std::clamp(static_cast<int>(static_cast<int8_t>(Record(4))), -DYN_THRESHOLD_ZERO, 0);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  // The knob can't go below 0, so the lowest threshold is moved to position 0 and 0 dB to
  // DYN_THRESHOLD_ZERO.
  ShowKnobValue(m_knb[COMP_THRESHOLD], text, value + DYN_THRESHOLD_ZERO);
}

void CCCompParm::RefreshRatio() {
  // The limit must be the one RefreshType gave the knob, or text and position could disagree.
  const int max = IsCompander() ? kCompanderRatioMax : COMP_RATIO_MAX;
  const int value = std::min(Record(7), max);
  ShowKnobValue(m_knb[COMP_RATIO], CompRatioText(value), value);
}

void CCCompParm::RefreshAttack() {
  // A stored 130 is shown as 120, the end of the knob; the record itself is not changed.
  const int value = std::min(Record(5), kAttackMax);
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  ShowKnobValue(m_knb[COMP_ATTACK], text, value);
}

void CCCompParm::RefreshRelease() {
  const auto& texts = GetReleaseTexts();
  const int value = std::min(Record(6), RELEASE_TEXTS - 1);
  // The left caption leaves out the first two characters of the first text, so that text must be
  // at least two characters long.
  m_knb[COMP_RELEASE].SetCaptions(texts[0] + 2, texts[RELEASE_TEXTS - 1]);
  ShowKnobValue(m_knb[COMP_RELEASE], texts[static_cast<size_t>(value)], value);
}

void CCCompParm::RefreshGain() {
  // Signed like the threshold: 0xFA is -6.
  const int stored = static_cast<int8_t>(Record(3));
  if (IsCompander()) {
    const int value = std::clamp(stored, -COMP_GAIN_STEPS, 0);
    // Compander gains are zero or negative and are shifted up to fit the knob: -6 stands at
    // COMP_GAIN_STEPS - 6. OnOwnValue takes the same shift off again.
    ShowKnobValue(m_knb[COMP_GAIN], CompGainText(m_nCompType, value), value + COMP_GAIN_STEPS);
  } else {
    const int value = std::clamp(stored, 0, COMP_GAIN_STEPS);
    ShowKnobValue(m_knb[COMP_GAIN], CompGainText(m_nCompType, value), value);
  }
}

// The sources must be returned in the order of the tables: gain reduction, pre, post, key in. The
// pre meter alone is addressed by block and also needs the channel's half of its pair, c & 1.
CCDynaSection::MeterSources CCCompParm::MeterSourcesOf(int c) const {
  if (m_bOutput)
    return {static_cast<uint32_t>(SlowOutputAddress(kOutputMeters[0], c)),
            static_cast<uint32_t>(SlowOutputBlockAddress(kOutputMeters[1], c, c & 1)),
            static_cast<uint32_t>(SlowOutputAddress(kOutputMeters[2], c)),
            static_cast<uint32_t>(SlowOutputAddress(kOutputMeters[3], c))};
  return {static_cast<uint32_t>(SlowInputAddress(kInputMeters[0], c)),
          static_cast<uint32_t>(SlowInputBlockAddress(kInputMeters[1], c, c & 1)),
          static_cast<uint32_t>(SlowInputAddress(kInputMeters[2], c)),
          static_cast<uint32_t>(SlowInputAddress(kInputMeters[3], c))};
}

// Gives the byte that holds the ON bit and, through `mask`, the bit within it. It answers for
// m_nChannel whatever channel is asked for.
const uint8_t* CCCompParm::OnBitOf(int /*channel*/, uint8_t* mask) const {
  const int ch = m_nChannel;
  // STEREO outputs have one bit per pair, so OUTPUT_STEREO_FIRST + 4 and + 5 both give bit 2.
  // Other channels have a bit each: channel 13 gives bit 5.
  if (m_bOutput) {
    *mask = static_cast<uint8_t>(1u << (ch >= OUTPUT_STEREO_FIRST ? (ch - OUTPUT_STEREO_FIRST) / 2 : ch % 8));
    return SceneBytes(NormalOutputBitAddress(kOutputParams.on, ch));
  }
  *mask = static_cast<uint8_t>(1u << (ch % 8));
  return SceneBytes(NormalInputBitAddress(kInputParams.on, ch));
}

bool CCCompParm::ShowsPreMeter() const {
  if (!OnPage()) return false;
  const int selected = SelectedChannelOfSide(m_bOutput);
  // Clearing the lowest bit names the pair: with 6 and 7 paired, selecting either shows the meter
  // for both. An unpaired channel must itself be selected.
  return IsPaired(m_nChannel) ? (selected & ~1) == (m_nChannel & ~1) : selected == m_nChannel;
}

void CCCompParm::SetOnState(int value) {
  if (m_bOutput) {
    SetOutputCompOn(m_nChannel, value);
  } else {
    SetInputCompOn(m_nChannel, value);
  }
}

void CCCompParm::SetLinkState(int value) {
  if (m_bOutput) {
    SetOutputCompLink(m_nChannel, value);
  } else {
    SetInputCompLink(m_nChannel, value);
  }
}

int CCCompParm::GetOnState() const { return m_bOutput ? GetOutputCompOn(m_nChannel) : GetInputCompOn(m_nChannel); }
int CCCompParm::GetLinkState() const {
  return m_bOutput ? GetOutputCompLink(m_nChannel) : GetInputCompLink(m_nChannel);
}

void CCCompParm::SetKeySource(int source) { SetCompKeyInSource(m_bOutput, m_nChannel, source); }

void CCCompParm::OnOwnClick(ui::UINT id, int value) {
  if (id >= COMP_KNEE_FIRST_ID && id < COMP_KNEE_FIRST_ID + COMP_KNEES) {
    // Knee ids are consecutive, so the distance from the first is the knee number.
    SetCompKnee(m_bOutput, m_nChannel, static_cast<int>(id - COMP_KNEE_FIRST_ID));
  } else if (id == COMP_HPF_ID || id == COMP_LPF_ID) {
    // HPF sends type 0, and LPF its id's distance from HPF; the click's own value is not used.
    SetCompKeyInFilterType(static_cast<int>(id - COMP_HPF_ID), m_bOutput, m_nChannel, 1);
  } else if (id == COMP_FILTER_ON_ID) {
    SetCompKeyInFilterOn(m_bOutput, m_nChannel, value);
  }
}

void CCCompParm::OnOwnValue(ui::UINT id, int value) {
  const int out = m_bOutput;
  const int ch = m_nChannel;
  switch (id) {
    case COMP_FILTER_KNOB_ID: SetCompKeyInFilterFreq(out, ch, value); break;
    case COMP_KNOB_FIRST_ID + COMP_THRESHOLD: SetCompThreshold(out, ch, value); break;
    case COMP_KNOB_FIRST_ID + COMP_RATIO: SetCompRatio(out, ch, value); break;
    case COMP_KNOB_FIRST_ID + COMP_ATTACK: SetCompAttack(out, ch, value); break;
    case COMP_KNOB_FIRST_ID + COMP_RELEASE: SetCompRelease(out, ch, value); break;
    // Reverses the shift of RefreshGain: on a compander, position COMP_GAIN_STEPS - 6 is sent as
    // -6, and the last position as 0.
    case COMP_KNOB_FIRST_ID + COMP_GAIN: SetCompGain(out, ch, IsCompander() ? value - COMP_GAIN_STEPS : value); break;
    case COMP_KNOB_FIRST_ID + COMP_WIDTH: SetCompWidth(out, ch, value); break;
    default: break;
  }
}

int CCCompParm::RecordByteOf(int param) const {
  const int base = (m_bOutput ? kOutputParams : kInputParams).record;
  // An input record covers 10812 to 10819: 10815 is byte 3, while 10820 is past the end and gives
  // -1.
  return param >= base && param < base + 8 ? param - base : -1;
}

bool CCCompParm::CountsForChannel(int channel) const {
  if (channel == m_nChannel) return true;
  // The STEREO halves of a pair share their compressor.
  return m_bOutput && channel >= OUTPUT_STEREO_FIRST && m_nChannel >= OUTPUT_STEREO_FIRST &&
         (channel & ~1) == (m_nChannel & ~1);
}

void CCCompParm::OnRecordByte(int byte) {
  switch (byte) {
    // Byte 0 feeds the key source as well as the type and the filter type, so both refreshes are
    // needed.
    case 0: RefreshKeySource(), RefreshType(); break;
    case 1: RefreshFilter(); break;
    case 2: RefreshKneeOrWidth(); break;
    case 3: RefreshGain(); break;
    case 4: RefreshThreshold(); break;
    case 5: RefreshAttack(); break;
    case 6: RefreshRelease(); break;
    case 7: RefreshRatio(); break;
    default: break;
  }
}

void CCCompParm::OnOwnBit(int param, int channel) {
  const CompParams& p = m_bOutput ? kOutputParams : kInputParams;
  // Two channels are in the same pair when they differ in the lowest bit at most: 8 and 9, but not
  // 9 and 10.
  const bool samePair = (channel & ~1) == (m_nChannel & ~1);
  if (samePair && param == p.link) RefreshLink();
  // This is record byte 1, the filter; a change on either channel of the pair refreshes it.
  if (samePair && param == p.record + 1) RefreshFilter();
  // ON is narrower than link: an input follows its own channel only, an output also its partner
  // while the two are paired.
  const bool own = channel == m_nChannel || (m_bOutput && samePair && IsPaired(m_nChannel));
  if (own && param == p.on) RefreshOn();
}

std::span<const FocusMove> CCCompParm::FocusTable() const { return kCompFocus; }

void CCCompParm::PaintOwn(ui::DC& dc) {
  RestoreBackground(dc, m_rcFilter);
  for (int k = 0; k < COMP_KNOBS; ++k) {
    // Knee and width overlap, so just the frame of the one on show is restored: the width's for a
    // compander, the knee's for the other types.
    if (k == COMP_WIDTH && !IsCompander()) continue;
    RestoreBackground(dc, m_rcKnob[static_cast<size_t>(k)]);
  }
  if (!IsCompander()) RestoreBackground(dc, m_rcKnee);
}
