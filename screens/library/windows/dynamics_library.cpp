/*
 * Shows one gate or compressor library entry as knobs, buttons and a curve, lets the operator edit
 * it, and recalls it to the selected channel. The state is the record bytes in the edit buffer:
 * ShowPreview turns them into control values and texts, and the click and knob handlers turn
 * control values back into bytes and mark the entry as edited. Tables describe three forms (gate,
 * compressor types 0-1, types 2-3) giving the parameter and place of each box, and the compressor
 * type last shown, m_nCompType, picks between the two compressor forms. Recall first merges in
 * what the channel keeps of its own, then sends the record.
 */
#include "screens/library/windows/dynamics_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/library/windows/library_focus_table.h"
#include "screens/processing/processing_page.h"
#include "sections/dynamics/dynamics_texts.h"
#include "sections/eq/eq_value_texts.h"

namespace {

constexpr ui::Size kDynaLibSize{660, 440};
constexpr ui::Point kDynaLibPanelAt{396, 34};
constexpr ui::Rect kDynaLibTypeRect{27, 54, 167, 74};
constexpr ui::Point kDynaLibGraphAt{177, 38};
constexpr int kDynaLibGraphGate = 1, kDynaLibGraphComp = 4;   // the medium curves
constexpr ui::Rect kDynaLibKneeBox{27, 228, 107, 362};
constexpr ui::Rect kDynaLibKneeButton{8, 17, 72, 35};   // in the box, then 19 lower each
constexpr int kDynaLibKneePitch = 19;
constexpr ui::Rect kDynaLibFilterBox{114, 228, 217, 333};
constexpr ui::Size kDynaLibBoxSize{72, 105};
// A box's unit, right-aligned under the value: wide enough for "msec" whole.
constexpr ui::Rect kDynaLibUnitRect{38, 91, 70, 101};
constexpr int kDynaLibGroupFill = 2;
constexpr int kDynaLibTypeFont = 18, kDynaLibCaptionFont = 9, kDynaLibValueFont = 18;
constexpr int kDynaLibKnobType = 0;
constexpr ui::COLORREF kDynaLibTypeText = 0xFFFFFF;

// Last-number bytes and console numbering come with the kind; what the kinds send on RECALL:
// the code of the second-console copy, the library event base, the event-292 kind.
struct DynaLibKindRule {
  // The library kind is the search key of DynaLibRuleOf; the other fields are passed on by
  // RecallEditBuffer.
  int kind;
  uint8_t copyCode;
  int eventBase;
  int opKind;
  int opFlags;
};
constexpr DynaLibKindRule kDynaLibRules[] = {
    {LIBRARY_KIND_INPUT_GATE, 6, 2048, 8, 0},
    {LIBRARY_KIND_INPUT_COMP, 7, 2304, 9, 0},
    {LIBRARY_KIND_OUTPUT_COMP, 8, 2560, 10, 2},
};
// A kind without a row gets the first row, the input gate's, so the reference returned is valid
// for any argument.
const DynaLibKindRule& DynaLibRuleOf(int kind) {
  for (const DynaLibKindRule& r : kDynaLibRules)
    if (r.kind == kind) return r;
  return kDynaLibRules[0];
}


// Parameter bytes.
constexpr int kDynaSourceMask = 0x0F;
// Byte 0 holds the source in bits 0-3 and the type in bits 4-6: 0x23 is type 2 with source 3. In a
// compressor record bit 7 is the filter kind.
constexpr int kDynaTypeShift = 4, kDynaTypeMask = 0x07;
constexpr uint8_t kDynaFilterKindBit = 0x80;   // compressor byte 0: LPF
constexpr uint8_t kDynaFilterOnBit = 0x80;     // compressor byte 1
// The filter knob starts at 0 but the stored frequency at 4, so knob 0-120 is stored as 4-124,
// which leaves bit 7 of the byte free for the on bit.
constexpr int kDynaFreqOffset = 4, kDynaFreqMax = 120;
// Threshold and range are stored as signed dB at or below zero; these are the knob positions of 0
// dB. A threshold of -54 is knob 0, and 0 dB is knob 54.
constexpr int kDynaThresholdZero = 54, kDynaRangeZero = 70;
constexpr int kDynaAttackMax = 120, kDynaWidthMax = 89, kDynaRatioMax = 15, kDynaCompanderRatioMax = 14;

// In byte order: type COMP, filter off at its lowest frequency, knee SOFT 2, gain 0, threshold -8,
// attack 60, then the indexes 37 into the release texts and 6 into the ratio texts.
constexpr uint8_t kDynaCompEmpty[8] = {0, 4, 2, 0, static_cast<uint8_t>(-8), 60, 37, 6};
// In byte order: type GATE, the two key-in filter bytes, range -56, threshold -26, attack 0, then
// the indexes 44 into the decay texts and 60 into the hold texts.
constexpr uint8_t kDynaGateEmpty[8] = {0, 132, 252, static_cast<uint8_t>(-56), static_cast<uint8_t>(-26), 0, 44, 60};

// The RATIO knob's end captions: the ratio texts without the blanks that centre them in a value.
constexpr const char* kDynaRatioLowCaption = "1:1";
constexpr const char* kDynaRatioHighCaption = "\x10\x11:1";   // infinity:1
constexpr const char* kDynaCompanderRatioHighCaption = "20:1";
constexpr const char* kDynaCompTypeNames[] = {"COMP", "EXPANDER", "COMPANDER H", "COMPANDER S"};
constexpr const char* kDynaGateTypeNames[] = {"GATE", "DUCKING"};
constexpr const char* kDynaKneeNames[DYNAMICS_LIBRARY_KNEES] = {"HARD", "SOFT 1", "SOFT 2", "SOFT 3", "SOFT 4", "SOFT 5"};

// The boxes by position: the parameter byte, its name, its unit, the knob's top value.
enum DynaLibParam { P_THRESHOLD, P_RATIO, P_ATTACK, P_RELEASE, P_GAIN, P_WIDTH, P_HOLD, P_DECAY, P_RANGE, P_NONE };
// The position is in window coordinates, as the group of each box is a direct child of the window.
struct DynaLibBox {
  DynaLibParam param;
  ui::Point at;
};
// The index in boxes is also the knob's number in DynaKnob, so reordering a form means changing
// its focus table and FocusFromPanel with it.
struct DynaLibForm {
  DynaLibBox boxes[DYNAMICS_LIBRARY_BOXES];
};
// WIDTH keeps the sixth slot at a dummy position because LayOut hides that box for types 0-1.
constexpr DynaLibForm kDynaCompForm{{{P_THRESHOLD, {222, 228}}, {P_RATIO, {299, 228}}, {P_ATTACK, {129, 336}},
                                     {P_RELEASE, {206, 336}}, {P_GAIN, {283, 336}}, {P_WIDTH, {0, 0}}}};
constexpr DynaLibForm kDynaCompanderForm{{{P_THRESHOLD, {222, 228}}, {P_RATIO, {299, 228}}, {P_ATTACK, {87, 336}},
                                          {P_RELEASE, {164, 336}}, {P_GAIN, {241, 336}}, {P_WIDTH, {318, 336}}}};
// A gate has five parameters; P_NONE marks the unused sixth slot, and code that looks up a
// parameter row must test for it first.
constexpr DynaLibForm kDynaGateForm{{{P_THRESHOLD, {121, 228}}, {P_ATTACK, {203, 228}}, {P_HOLD, {285, 228}},
                                     {P_DECAY, {162, 336}}, {P_RANGE, {244, 336}}, {P_NONE, {0, 0}}}};
// The same byte means different things by form: byte 3 is GAIN or RANGE, byte 6 RELEASE or DECAY,
// byte 7 RATIO or HOLD. There is no row for P_NONE.
struct DynaLibParamRow {
  const char* name;
  const char* unit;
  int byte;
};
// Rows: the parameters of DynaLibParam in order.
constexpr DynaLibParamRow kDynaLibParams[] = {
    {"THRESHOLD", "  dB", 4}, {"RATIO", "    ", 7}, {"ATTACK", "msec", 5}, {"RELEASE", " sec", 6}, {"GAIN", "  dB", 3},
    {"WIDTH", "  dB", 2},     {"HOLD", " sec", 7},  {"DECAY", " sec", 6},  {"RANGE", "  dB", 3},
};

constexpr ui::UINT DynaKnob(int box) { return DYNAMICS_LIBRARY_KNOB_FIRST_ID + static_cast<ui::UINT>(box); }
constexpr ui::UINT DynaKnee(int k) { return DYNAMICS_LIBRARY_KNEE_FIRST_ID + static_cast<ui::UINT>(k); }
// LPF and the on button take the two ids after HPF, so these must stay free for them.
constexpr ui::UINT kDynaLpf = DYNAMICS_LIBRARY_HPF_ID + 1, kDynaFilterOn = DYNAMICS_LIBRARY_HPF_ID + 2;
constexpr ui::UINT kDynaList = DYNAMICS_LIBRARY_BASE_ID + LIBRARY_PANEL_LIST;
constexpr ui::UINT kDynaExit = DYNAMICS_LIBRARY_BASE_ID + LIBRARY_PANEL_EXIT;

// Cursor moves: compressor types 0-1 (A), types 2-3 (B), gate.
constexpr LibraryFocusRow kDynaCompFocusA[] = {
    {DynaKnee(0), {0, DynaKnee(1), DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0}},
    {DynaKnee(1), {DynaKnee(0), DynaKnee(2), DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0}},
    {DynaKnee(2), {DynaKnee(1), DynaKnee(3), DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0}},
    {DynaKnee(3), {DynaKnee(2), DynaKnee(4), DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0}},
    {DynaKnee(4), {DynaKnee(3), DynaKnee(5), DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0}},
    {DynaKnee(5), {DynaKnee(4), 0, DynaKnob(2), 0}},
    {DYNAMICS_LIBRARY_FILTER_KNOB_ID, {0, DynaKnob(2), DYNAMICS_LIBRARY_HPF_ID, DynaKnee(0)}},
    {DYNAMICS_LIBRARY_HPF_ID, {0, kDynaLpf, DynaKnob(0), DYNAMICS_LIBRARY_FILTER_KNOB_ID}},
    {kDynaLpf, {DYNAMICS_LIBRARY_HPF_ID, kDynaFilterOn, DynaKnob(0), DYNAMICS_LIBRARY_FILTER_KNOB_ID}},
    {kDynaFilterOn, {kDynaLpf, DynaKnob(2), DynaKnob(0), DYNAMICS_LIBRARY_FILTER_KNOB_ID}},
    {DynaKnob(0), {0, DynaKnob(3), DynaKnob(1), DYNAMICS_LIBRARY_HPF_ID}},
    {DynaKnob(1), {0, DynaKnob(4), kDynaList, DynaKnob(0)}},
    {DynaKnob(2), {DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0, DynaKnob(3), DynaKnee(5)}},
    {DynaKnob(3), {DynaKnob(0), 0, DynaKnob(4), DynaKnob(2)}},
    {DynaKnob(4), {DynaKnob(1), 0, kDynaExit, DynaKnob(3)}},
};
// The four targets of a row are up, down, right and left, with 0 for no move. Types 2-3 show no
// knee buttons, so nothing lies left of the filter knob, and WIDTH joins the lower row as box 5.
constexpr LibraryFocusRow kDynaCompFocusB[] = {
    {DYNAMICS_LIBRARY_FILTER_KNOB_ID, {0, DynaKnob(2), DYNAMICS_LIBRARY_HPF_ID, 0}},
    {DYNAMICS_LIBRARY_HPF_ID, {0, kDynaLpf, DynaKnob(0), DYNAMICS_LIBRARY_FILTER_KNOB_ID}},
    {kDynaLpf, {DYNAMICS_LIBRARY_HPF_ID, kDynaFilterOn, DynaKnob(0), DYNAMICS_LIBRARY_FILTER_KNOB_ID}},
    {kDynaFilterOn, {kDynaLpf, DynaKnob(3), DynaKnob(0), DYNAMICS_LIBRARY_FILTER_KNOB_ID}},
    {DynaKnob(0), {0, DynaKnob(4), DynaKnob(1), DYNAMICS_LIBRARY_HPF_ID}},
    {DynaKnob(1), {0, DynaKnob(5), kDynaList, DynaKnob(0)}},
    {DynaKnob(2), {DYNAMICS_LIBRARY_FILTER_KNOB_ID, 0, DynaKnob(3), 0}},
    {DynaKnob(3), {kDynaFilterOn, 0, DynaKnob(4), DynaKnob(2)}},
    {DynaKnob(4), {DynaKnob(0), 0, DynaKnob(5), DynaKnob(3)}},
    {DynaKnob(5), {DynaKnob(1), 0, kDynaExit, DynaKnob(4)}},
};
// Three boxes stand over two, so both ATTACK and HOLD lead down to RANGE, while up from RANGE goes
// back to ATTACK only.
constexpr LibraryFocusRow kDynaGateFocus[] = {
    {DynaKnob(0), {0, DynaKnob(3), DynaKnob(1), 0}},
    {DynaKnob(1), {0, DynaKnob(4), DynaKnob(2), DynaKnob(0)}},
    {DynaKnob(2), {0, DynaKnob(4), kDynaList, DynaKnob(1)}},
    {DynaKnob(3), {DynaKnob(0), 0, DynaKnob(4), 0}},
    {DynaKnob(4), {DynaKnob(1), 0, kDynaExit, DynaKnob(3)}},
};

// A gate exists on inputs only; a compressor belongs to the input or output side according to the
// function on show when the window is built. The kind is handed to the base class at that moment.
int DynaLibKindOf(int type) {
  if (type == DYNAMICS_LIBRARY_GATE) return LIBRARY_KIND_INPUT_GATE;
  return ShownFunction() == FUNCTION_INPUT_GATE_COMP ? LIBRARY_KIND_INPUT_COMP : LIBRARY_KIND_OUTPUT_COMP;
}

// Reads a stored byte as two's complement: 0xF8 gives -8.
int Signed(uint8_t byte) { return static_cast<int8_t>(byte); }

}  // namespace

// Open is called from this body and not from the base constructor, because virtual calls reach
// this class's overrides only once the base part is complete. The sampling mode is noted first, as
// the reference for OnCommonSetup.
CPDynamicsLibrary::CPDynamicsLibrary(const char* title, ui::Window* owner, int type)
    : CPLibraryWindow({title, "", DYNAMICS_LIBRARY_BASE_ID, DynaLibKindOf(type), kDynaLibSize, kDynaLibPanelAt}),
      m_nType(type) {
  CSystemData* sd = CSystemData::Instance();
  m_nLastRate = sd ? sd->GetCommonSetupByte(CM_SAMPLING_MODE) : 0;
  Open(owner);
}

// Destroying the window here means it goes while this class's members and overrides still exist;
// by the time the base destructor runs they are gone.
CPDynamicsLibrary::~CPDynamicsLibrary() { Destroy(); }

// Read from Console Setup at each call, so a recall goes to the channel selected at that moment,
// not the one selected when the window opened. Without system data it is channel 0.
int CPDynamicsLibrary::Channel() const {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return 0;
  return sd->GetConsoleSetupByte(Kind() == LIBRARY_KIND_OUTPUT_COMP ? CS_SELECTED_OUTPUT : CS_SELECTED_INPUT, 0);
}

// Returns -1 when the selected channel is beyond the last one of its side. Callers must test for
// this before they use the address.
int CPDynamicsLibrary::SceneParamAddress() const {
  const int channel = Channel();
  if (Kind() == LIBRARY_KIND_OUTPUT_COMP) return channel < OUTPUT_CHANNELS ? OutputCompParamAddress(channel, 0) : -1;
  if (channel >= INPUT_CHANNELS) return -1;
  return IsGate() ? InputGateParamAddress(channel, 0) : InputCompParamAddress(channel, 0);
}

void CPDynamicsLibrary::CreatePreview() {
  const auto sized = [](const ui::Rect& r) { return ui::Rect::FromSize(r.left, r.top, r.Width(), r.Height()); };
  m_lblType.Create("", kDynaLibTypeRect, this, CONTROL_ID_NONE)->SetFont(kDynaLibTypeFont)->SetBackColour(0)->SetTextColour(kDynaLibTypeText)->SetFrame(true);
  m_Graph.Create(kDynaLibGraphAt, this, EditBuffer().data(), IsGate() ? kDynaLibGraphGate : kDynaLibGraphComp, CONTROL_ID_NONE);
  m_grpKnee.Create(nullptr, sized(kDynaLibKneeBox), this, CONTROL_ID_NONE, kDynaLibGroupFill);
  m_lblKnee.Create("KNEE", {8, 4, 72, 14}, &m_grpKnee, CONTROL_ID_NONE)->SetFont(kDynaLibCaptionFont);
  // Only the first button has WS_GROUP, so the six form one radio group. The last sits 95 lower,
  // from 112 to 130, which still fits the box's height of 134.
  for (int k = 0; k < DYNAMICS_LIBRARY_KNEES; ++k) {
    ui::Rect at = kDynaLibKneeButton;
    at.top += kDynaLibKneePitch * k;
    at.bottom += kDynaLibKneePitch * k;
    m_aKnee[static_cast<size_t>(k)].Create(kDynaKneeNames[k], ui::WS_VISIBLE | (k == 0 ? WS_GROUP : 0u), at, &m_grpKnee,
                                           DynaKnee(k), BUTTON_RADIO, true, 0, 0);
  }
  m_grpFilter.Create(nullptr, sized(kDynaLibFilterBox), this, CONTROL_ID_NONE, kDynaLibGroupFill);
  m_lblFilter.Create("INPUT FILTER", {8, 4, 96, 14}, &m_grpFilter, CONTROL_ID_NONE)->SetFont(kDynaLibCaptionFont);
  m_knbFilter.Create({1, 19, 68, 67}, {1, 69, 68, 91}, &m_grpFilter, DYNAMICS_LIBRARY_FILTER_KNOB_ID, kDynaFreqMax,
                     kDynaLibKnobType);
  m_knbFilter.SetNameFont(kDynaLibValueFont)->SetCaptions("20", "20k");
  m_lblHz.Create("Hz", {55, 91, 68, 101}, &m_grpFilter, CONTROL_ID_NONE)->SetFont(kDynaLibCaptionFont);
  // WS_GROUP starts a second radio group here, which LPF joins by not having the style; this keeps
  // the pair apart from the knee buttons.
  m_aFilter[0].Create("HPF", ui::WS_VISIBLE | WS_GROUP, {70, 19, 102, 37}, &m_grpFilter, DYNAMICS_LIBRARY_HPF_ID,
                      BUTTON_RADIO, true, 0, 0);
  m_aFilter[1].Create("LPF", ui::WS_VISIBLE, {70, 38, 102, 56}, &m_grpFilter, kDynaLpf, BUTTON_RADIO, true, 0, 0);
  m_aFilter[2].Create("OFF", ui::WS_VISIBLE, {70, 73, 102, 91}, &m_grpFilter, kDynaFilterOn, BUTTON_TOGGLE, true, 0, 0);
  // The boxes are created at the origin, without texts and with a knob top of 0, since their place
  // and meaning depend on the form. LayOut fills all that in.
  for (int b = 0; b < DYNAMICS_LIBRARY_BOXES; ++b) {
    ParameterBox& box = m_aBoxes[static_cast<size_t>(b)];
    box.group.Create(nullptr, ui::Rect::FromSize(0, 0, kDynaLibBoxSize.cx, kDynaLibBoxSize.cy), this, CONTROL_ID_NONE,
                     kDynaLibGroupFill);
    box.name.Create("", {2, 5, 70, 15}, &box.group, CONTROL_ID_NONE)->SetFont(kDynaLibCaptionFont);
    box.knob.Create({2, 19, 70, 67}, {2, 69, 70, 91}, &box.group, DynaKnob(b), 0, kDynaLibKnobType);
    box.knob.SetNameFont(kDynaLibValueFont);
    box.unit.Create("", kDynaLibUnitRect, &box.group, CONTROL_ID_NONE)->SetFont(kDynaLibCaptionFont);
  }
  // The filter box is settled here for good, as the kind does not change later; the knee box is
  // shown and hidden again by LayOut.
  m_grpFilter.Show(!IsGate());
  m_grpKnee.Show(!IsGate());
  LayOut(false);
}

// The boxes of the form shown: gate, compressor types 0-1 or 2-3.
void CPDynamicsLibrary::LayOut(bool compander) {
  const DynaLibForm& form = IsGate() ? kDynaGateForm : compander ? kDynaCompanderForm : kDynaCompForm;
  for (int b = 0; b < DYNAMICS_LIBRARY_BOXES; ++b) {
    ParameterBox& box = m_aBoxes[static_cast<size_t>(b)];
    const DynaLibBox& place = form.boxes[b];
    // An empty slot is hidden, and so is WIDTH for types 0-1. Skipping hidden boxes also keeps
    // P_NONE from indexing past the end of the parameter rows.
    const bool shown = place.param != P_NONE && (place.param != P_WIDTH || compander);
    box.group.Show(shown);
    if (!shown) continue;
    box.group.MoveWindow(place.at.x, place.at.y, kDynaLibBoxSize.cx, kDynaLibBoxSize.cy);
    const DynaLibParamRow& row = kDynaLibParams[place.param];
    box.name.SetText(row.name);
    box.unit.SetText(row.unit);
    switch (place.param) {
      case P_THRESHOLD: box.knob.SetMax(kDynaThresholdZero, false)->SetCaptions("-54", "0"); break;
      case P_RATIO:
        // The top ratio depends on the type: index 15, infinity, for types 0-1, but index 14,
        // 20:1, for types 2-3.
        box.knob.SetMax(compander ? kDynaCompanderRatioMax : kDynaRatioMax, false)
            ->SetCaptions(kDynaRatioLowCaption, compander ? kDynaCompanderRatioHighCaption : kDynaRatioHighCaption);
        break;
      case P_ATTACK: box.knob.SetMax(kDynaAttackMax, false)->SetCaptions("0", "120"); break;
      case P_GAIN:
        // The knob has the same number of steps in both forms, but it runs up from 0 dB for types
        // 0-1 and up to 0 dB for types 2-3.
        box.knob.SetMax(COMP_GAIN_STEPS, false)->SetCaptions(compander ? "-18.0" : "0.0", compander ? "  0.0" : "18.0");
        break;
      case P_WIDTH: box.knob.SetMax(kDynaWidthMax, false)->SetCaptions("1", "90"); break;
      case P_RANGE: box.knob.SetMax(kDynaRangeZero, false)->SetCaptions("-70", "0"); break;
      case P_RELEASE:
      // No captions are set for the time knobs here, because their end texts come from the text
      // tables that ShowTimeTexts reads below.
      case P_DECAY: box.knob.SetMax(RELEASE_TEXTS - 1, false); break;
      case P_HOLD: box.knob.SetMax(HOLD_TEXTS - 1, false); break;
      case P_NONE: break;
    }
  }
  m_grpKnee.Show(!IsGate() && !compander);
  ShowTimeTexts();
}

void CPDynamicsLibrary::LoadDefault() {
  // The copy length is that of the edit buffer, so the buffer may not be longer than these
  // eight-byte tables.
  const uint8_t* empty = IsGate() ? kDynaGateEmpty : kDynaCompEmpty;
  std::copy(empty, empty + EditBuffer().size(), EditBuffer().begin());
}

// The knob of box b and its text from the edit buffer; out-of-range bytes show clamped.
void CPDynamicsLibrary::ShowKnob(int b) {
  const DynaLibForm& form = IsGate() ? kDynaGateForm : IsCompander() ? kDynaCompanderForm : kDynaCompForm;
  const DynaLibParam param = form.boxes[b].param;
  if (param == P_NONE) return;
  const uint8_t byte = Byte(kDynaLibParams[param].byte);
  CCKnob& knob = m_aBoxes[static_cast<size_t>(b)].knob;
  char text[16];
  int value = byte;
  // Points at the local buffer unless a case redirects it to a table text; the buffer must
  // therefore live until SetName below.
  const char* shown = text;
  switch (param) {
    case P_THRESHOLD:
      // The text shows the dB value and the knob the shifted one: byte 0xF8 is -8, shown as "-8"
      // at knob 46. A byte of 10 is clamped to 0 dB, knob 54. The edit buffer itself keeps its
      // byte.
      value = std::clamp(Signed(byte), -kDynaThresholdZero, 0);
      std::snprintf(text, sizeof text, "%d", value);
      value += kDynaThresholdZero;
      break;
    case P_RANGE:
      value = std::clamp(Signed(byte), -kDynaRangeZero, 0);
      std::snprintf(text, sizeof text, "%d", value);
      value += kDynaRangeZero;
      break;
    case P_RATIO:
      value = std::min<int>(byte, IsCompander() ? kDynaCompanderRatioMax : kDynaRatioMax);
      shown = CompRatioText(value);
      break;
    case P_ATTACK:
      value = std::min<int>(byte, kDynaAttackMax);
      std::snprintf(text, sizeof text, "%d", value);
      break;
    case P_RELEASE:
    case P_DECAY:
      // The clamp also guards the table lookup, as a stored byte can be larger than the last
      // index. HOLD does the same.
      value = std::min<int>(byte, RELEASE_TEXTS - 1);
      shown = GetReleaseTexts()[static_cast<size_t>(value)];
      break;
    case P_HOLD:
      value = std::min<int>(byte, HOLD_TEXTS - 1);
      shown = GetHoldTexts()[static_cast<size_t>(value)];
      break;
    case P_GAIN:
      value = IsCompander() ? std::clamp(Signed(byte), -COMP_GAIN_STEPS, 0) : std::clamp(Signed(byte), 0, COMP_GAIN_STEPS);
      // The text is taken from the signed gain, so the shift to a knob position must come after
      // it.
      shown = CompGainText(m_nCompType, value);
      if (IsCompander()) value += COMP_GAIN_STEPS;
      break;
    case P_WIDTH:
      value = std::min<int>(byte, kDynaWidthMax);
      // The width is stored one below what is shown: byte 0 reads "1" and byte 89 reads "90".
      std::snprintf(text, sizeof text, "%d", value + 1);
      break;
    case P_NONE: return;
  }
  knob.SetValue(value);
  knob.SetName(shown);
}

// The time bytes are indexes into texts that are fetched afresh here, so after a change of
// sampling mode the end captions and the value text are both renewed while the stored index stays.
// LayOut uses it too, to caption the boxes it has just assigned.
void CPDynamicsLibrary::ShowTimeTexts() {
  const auto& release = GetReleaseTexts();
  const auto& hold = GetHoldTexts();
  const DynaLibForm& form = IsGate() ? kDynaGateForm : IsCompander() ? kDynaCompanderForm : kDynaCompForm;
  for (int b = 0; b < DYNAMICS_LIBRARY_BOXES; ++b) {
    const DynaLibParam param = form.boxes[b].param;
    CCKnob& knob = m_aBoxes[static_cast<size_t>(b)].knob;
    if (param == P_RELEASE || param == P_DECAY) knob.SetCaptions(release[0], release[RELEASE_TEXTS - 1]);
    else if (param == P_HOLD) knob.SetCaptions(hold[0], hold[HOLD_TEXTS - 1]);
    else continue;
    ShowKnob(b);
  }
}

void CPDynamicsLibrary::ShowPreview() {
  const int type = (Byte(0) >> kDynaTypeShift) & kDynaTypeMask;
  if (IsGate()) {
    // A type the table does not name shows, and is laid out as, a plain gate.
    m_lblType.SetText(kDynaGateTypeNames[type == 1 ? 1 : 0]);
  } else {
    // Types 4-7 have no name and are shown as COMP; the byte in the buffer is left as it is.
    const int shown = type < 4 ? type : 0;
    // The boxes are laid out anew on the first show and when the type crosses between 0-1 and 2-3.
    // From COMP to EXPANDER, for example, the layout stays.
    const bool regroup = m_nCompType < 0 || (shown >= 2) != IsCompander();
    // Must be set before the layout and the knobs below, since IsCompander and the gain text
    // depend on it.
    m_nCompType = shown;
    m_lblType.SetText(kDynaCompTypeNames[shown]);
    if (regroup) LayOut(IsCompander());
    const int knee = Byte(2) < DYNAMICS_LIBRARY_KNEES ? Byte(2) : 0;   // an unknown knee shows HARD
    // For types 2-3 no knee button is lit, whatever byte 2 holds, because there that byte is the
    // WIDTH.
    for (int k = 0; k < DYNAMICS_LIBRARY_KNEES; ++k) m_aKnee[static_cast<size_t>(k)].SetState(k == knee && !IsCompander(), false);
    // Bit 7 is the on bit and is masked off first. Byte 132 gives 4, so knob 0 with the filter on;
    // a byte below 4 would go negative and is clamped to 0.
    const int freq = std::clamp((Byte(1) & 0x7F) - kDynaFreqOffset, 0, kDynaFreqMax);
    m_knbFilter.SetValue(freq);
    m_knbFilter.SetName(EqFreqText(freq + kDynaFreqOffset));
    // Kept as a member because OnKnobChanged rebuilds the whole byte and needs the on bit for it.
    m_bFilterOn = (Byte(1) & kDynaFilterOnBit) != 0;
    m_aFilter[2].SetText(m_bFilterOn ? "ON" : "OFF");
    m_aFilter[2].SetState(m_bFilterOn, false);
    const int lpf = (Byte(0) & kDynaFilterKindBit) ? 1 : 0;
    m_aFilter[static_cast<size_t>(lpf)].SetState(1, false);
  }
  for (int b = 0; b < DYNAMICS_LIBRARY_BOXES; ++b) ShowKnob(b);
  m_Graph.SetMode(EditBuffer().data(), IsGate() ? kDynaLibGraphGate : kDynaLibGraphComp);
  m_Graph.Invalidate();
}

void CPDynamicsLibrary::ReadCurrentData() {
  CSystemData* sd = CSystemData::Instance();
  const int at = SceneParamAddress();
  // With no valid channel the edit buffer is left as it was.
  if (sd && at >= 0) sd->GetSceneStr(at, EditBuffer().data(), static_cast<int>(EditBuffer().size()));
}

void CPDynamicsLibrary::RecallEditBuffer() {
  CSystemData* sd = CSystemData::Instance();
  const int at = SceneParamAddress();
  // A channel byte out of range (from Console Setup) names no channel: nothing is sent.
  if (!sd || at < 0) return;
  const int channel = Channel();
  const DynaLibKindRule& rule = DynaLibRuleOf(Kind());
  const bool preview = sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0) != 0;
  // The channel keeps its key-in source, and a gate also its key-in filters.
  uint8_t own[3] = {};
  sd->GetSceneStr(at, own, IsGate() ? 3 : 1);
  // The edit buffer itself takes the channel's source in bits 0-3: buffer 0x23 and channel 0x05
  // give 0x25. The type and bit 7 stay those of the entry.
  Byte(0) = static_cast<uint8_t>((Byte(0) & ~kDynaSourceMask) | (own[0] & kDynaSourceMask));
  if (IsGate()) {
    Byte(1) = own[1];
    Byte(2) = own[2];
  }
  // Built only after the channel's own bytes are merged in; taken earlier, the record would carry
  // the entry's source and key-in filters to the channel.
  const std::vector<uint8_t> record = RecallRecord();
  SendRecordCopy(rule.copyCode, channel, record, preview);
  if (Kind() == LIBRARY_KIND_OUTPUT_COMP)
    sd->SendOutputLibraryEvent(rule.eventBase, channel, record.data(), static_cast<int>(record.size()));
  else
    sd->SendInputLibraryEvent(rule.eventBase, channel, record.data(), static_cast<int>(record.size()));
  // In preview the record has been sent by now, but the channel library event below is left out.
  if (preview) return;
  // The event carries both dynamics types of the channel, while the entry holds just one. The
  // other is read from the scene, and for an output, which has no gate, the gate type stays 0.
  int gateType = 0, compType = 0;
  if (Kind() == LIBRARY_KIND_OUTPUT_COMP) {
    compType = (Byte(0) >> kDynaTypeShift) & 0x03;
  } else if (IsGate()) {
    gateType = (Byte(0) >> kDynaTypeShift) & 1;
    compType = (sd->GetSceneByte(InputCompParamAddress(channel, 0)) >> kDynaTypeShift) & 0x03;
  } else {
    gateType = (sd->GetSceneByte(InputGateParamAddress(channel, 0)) >> kDynaTypeShift) & 1;
    compType = (Byte(0) >> kDynaTypeShift) & 0x03;
  }
  sd->SendChannelLibraryEvent(rule.opKind, rule.opFlags, channel, gateType, compType);
}

// ---- Preview edits ------------------------------------------------------------------------------

void CPDynamicsLibrary::OnControlClicked(ui::UINT id, int state) {
  // The knee ids are consecutive, and the upper bound is the id after the last button. The
  // distance from the first is the value stored, from 0 for HARD to 5 for SOFT 5.
  if (id >= DynaKnee(0) && id < DynaKnee(DYNAMICS_LIBRARY_KNEES)) {
    Byte(2) = static_cast<uint8_t>(id - DynaKnee(0));
  } else if (id == DYNAMICS_LIBRARY_HPF_ID || id == kDynaLpf) {
    // The two radio buttons share one bit, so the id alone decides it and the state is not looked
    // at.
    Byte(0) = static_cast<uint8_t>(id == kDynaLpf ? Byte(0) | kDynaFilterKindBit : Byte(0) & ~kDynaFilterKindBit);
  } else if (id == kDynaFilterOn) {
    Byte(1) = static_cast<uint8_t>(state ? Byte(1) | kDynaFilterOnBit : Byte(1) & ~kDynaFilterOnBit);
  } else {
    // An id that is not one of the preview's buttons leaves the buffer alone and must not mark the
    // entry as edited.
    return;
  }
  MarkEdited();
}

void CPDynamicsLibrary::OnKnobChanged(ui::UINT id, int value) {
  if (id == DYNAMICS_LIBRARY_FILTER_KNOB_ID) {
    // Byte 1 is written whole, with the on bit taken from what ShowPreview last showed. Knob 120
    // with the filter on gives 124 | 0x80 = 252.
    Byte(1) = static_cast<uint8_t>((value + kDynaFreqOffset) | (m_bFilterOn ? kDynaFilterOnBit : 0));
  } else {
    // An id below the first knob wraps in the unsigned subtraction and turns negative in the cast,
    // so the range test rejects it too.
    const int b = static_cast<int>(id - DYNAMICS_LIBRARY_KNOB_FIRST_ID);
    if (b < 0 || b >= DYNAMICS_LIBRARY_BOXES) return;
    const DynaLibForm& form = IsGate() ? kDynaGateForm : IsCompander() ? kDynaCompanderForm : kDynaCompForm;
    const DynaLibParam param = form.boxes[b].param;
    if (param == P_NONE) return;
    // Undoes the shifts of ShowKnob: threshold knob 46 becomes -8 and is stored as 0xF8. The other
    // parameters are stored as the knob value.
    int stored = value;
    if (param == P_THRESHOLD) stored = value - kDynaThresholdZero;
    else if (param == P_RANGE) stored = value - kDynaRangeZero;
    else if (param == P_GAIN && IsCompander()) stored = value - COMP_GAIN_STEPS;
    Byte(kDynaLibParams[param].byte) = static_cast<uint8_t>(stored);
  }
  MarkEdited();
}

void CPDynamicsLibrary::OnCommonSetup(int address, int length) {
  // Tests whether the changed range, which ends just before address + length, contains either of
  // the two bytes. A range of 4 from address a covers a + 3 but not a + 4.
  const bool covers = (address <= CM_SAMPLING_MODE && address + length > CM_SAMPLING_MODE) ||
                      (address <= DYNA_OFFLINE_INDEX_BYTE && address + length > DYNA_OFFLINE_INDEX_BYTE);
  CSystemData* sd = CSystemData::Instance();
  if (!covers || !sd) return;
  const int rate = sd->GetCommonSetupByte(CM_SAMPLING_MODE);
  // A notice can arrive without the mode having changed; the texts are then left alone.
  if (rate == m_nLastRate) return;
  m_nLastRate = rate;
  ShowTimeTexts();
}

// ---- Keys ---------------------------------------------------------------------------------------

int CPDynamicsLibrary::FocusFromPanel(int leaveCode) {
  // A return of -1 names no preview control; moving left is the one way from the panel into the
  // preview.
  if (leaveCode != LIBRARY_LEAVE_LEFT) return -1;
  const ui::UINT focus = GetSkinHost().GetFocusId();
  // Leaving from the panel's upper controls lands on the rightmost box of the upper row: HOLD for
  // a gate, RATIO for a compressor. This mirrors the focus tables, where right from that box leads
  // to the list.
  if (focus == Panel().ChildId(LIBRARY_PANEL_LIST) || focus == Panel().ChildId(LIBRARY_PANEL_RECALL))
    return static_cast<int>(IsGate() ? DynaKnob(2) : DynaKnob(1));
  // The lower controls lead to the rightmost box of the lower row: RANGE, GAIN, or WIDTH for types
  // 2-3. WIDTH must be chosen only there, as its box is hidden otherwise.
  if (focus == Panel().ChildId(LIBRARY_PANEL_STORE) || focus == Panel().ChildId(LIBRARY_PANEL_EXIT))
    return static_cast<int>(IsGate() || !IsCompander() ? DynaKnob(4) : DynaKnob(5));
  return -1;
}

void CPDynamicsLibrary::OnPreviewKey(ui::UINT focus, int key, bool) {
  // Enter does nothing on the preview.
  const ui::UINT next = IsGate()        ? LibraryFocusMove(kDynaGateFocus, focus, key)
                        : IsCompander() ? LibraryFocusMove(kDynaCompFocusB, focus, key)
                                        : LibraryFocusMove(kDynaCompFocusA, focus, key);
  // Zero means there is no neighbour in that direction, and the focus stays where it is.
  if (next) FocusTo(next);
}

ui::LRESULT CPDynamicsLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const auto id = static_cast<ui::UINT>(wParam);
  switch (msg) {
    case WMU_CONTROL_CLICKED:
      // Clicks on the panel's own controls are left to the base class, which gets them through the
      // call at the end.
      if (IsPanelControl(id)) break;
      OnControlClicked(id, static_cast<int>(lParam));
      return 0;
    case WMU_VALUE_CHANGED: OnKnobChanged(id, static_cast<int>(lParam)); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_KEY:
      // PageUp and PageDown turn nothing here: the window has no data wheel; Enter presses
      // nothing either (a store or clear popup takes its keys as the view's receiver).
      if (wParam == KEY_PAGE_UP || wParam == KEY_PAGE_DOWN || wParam == KEY_ENTER) return 0;
      break;
    // The jog message is swallowed so that it does not reach the base class.
    case WMU_JOG: return 0;
    default: break;
  }
  return CPLibraryWindow::WindowProc(msg, wParam, lParam);
}
