/*
 * Builds and updates small groups of controls that an owner window repeats at different origins.
 * `Create` comes first: it adds the origin to layout rectangles held here and numbers the controls
 * from the id base. Several blocks ask `CurrentFunction()` which layout to build, and under a
 * function they don't know they create nothing. Many labels and buttons start with empty text, so
 * the setters must run before the block reads correctly; they set a button's state and its caption
 * together so that the two can't disagree. The blocks keep almost no state of their own beyond the
 * controls.
 */
#include "sections/channel/channel_module_blocks.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/accessors/routing_accessors.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "sections/support/screen_side.h"

namespace {

constexpr int kNumberFont = 13;
constexpr int kShortNameFont = 12;
constexpr int kSmallFont = 11;
constexpr int kKnobNameFont = 9;
constexpr int kSendKnobType = 3;
constexpr int kPanKnobType = 13;
constexpr ui::COLORREF kKnobBack = ui::RGB(57, 57, 57);
constexpr int kChannelNumbers = 96;
constexpr int kNameBytes = 16;
constexpr int kSurroundFace = 827;

// Layout coordinates are relative to the block's origin; both overloads shift them into the
// owner's coordinates.
ui::Rect At(ui::Point o, const ui::Rect& r) { return r.Offset(o.x, o.y); }
ui::Point At(ui::Point o, ui::Point p) { return {o.x + p.x, o.y + p.y}; }

// Black labels stand on background colour 0.
CCLabel& MakeLabel(CCLabel& l, const char* text, const ui::Rect& r, ui::Window* parent, int font) {
  l.Create(text, r, parent, CONTROL_ID_NONE)->SetFont(font)->SetBackColour(ui::kBlack);
  return l;
}

// WS_VISIBLE is always added, so callers pass just the extra style bits such as WS_GROUP. The
// reference comes back so that a call can be chained, as the SURR button does with `SetBitmap`.
CCButton& MakeButton(CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id, int kind,
                     uint32_t style = 0) {
  b.Create(text, ui::WS_VISIBLE | style, r, parent, id, kind, true, ui::kWhite, ui::kBlack);
  return b;
}

const char* OnText(bool on) { return on ? "ON" : "OFF"; }

// Function 14's layouts of the send mode block: its ON button and its panel of three points.
constexpr ui::Rect kRoutingOn{10, 0, 92, 16};
// Must stay equal to the left and top of `kRoutingPanel`: `Create` places the panel by the
// rectangle and `MoveTo` by this point, so a difference would make the panel jump on its first
// move.
constexpr ui::Point kRoutingPanelAt{9, 22};
constexpr ui::Rect kRoutingPanel{9, 22, 93, 78};
// The index is part of the control id: text n belongs to the button numbered idBase + 1 + n, so
// reordering the texts changes what the owner is told.
constexpr const char* kSendPointTexts[] = {"PRE FADER", "POST FADER", "POST ON"};
constexpr const char* kPanModeTexts[] = {"INDIVIDUAL", "GANG PAN", "INV. PAN", "BALANCE"};

}  // namespace

// The table is built once, on the first call, and lives as long as the program, so callers may
// keep the pointer. Entry 0 holds two blanks and serves every number out of range: 5 gives " 5",
// 96 gives "96", and 0 or 97 gives blanks.
const char* TwoDigitNumberText(int n) {
  static const auto table = [] {
    std::array<std::array<char, 3>, kChannelNumbers + 1> t{};
    t[0] = {' ', ' ', 0};
    // Two characters and the terminator fill the 3 bytes exactly, which is why the table can't go
    // past 99 without wider rows.
    for (int i = 1; i <= kChannelNumbers; ++i) std::snprintf(t[static_cast<size_t>(i)].data(), 3, "%2d", i);
    return t;
  }();
  return table[static_cast<size_t>(n >= 1 && n <= kChannelNumbers ? n : 0)].data();
}

// Works on a byte copy that the decoder turns from pan form into a plain pan value; when it
// reports no pan form, the byte is shown as a level. The knob's range and scale are not touched
// here, so the caller has to set those to match the answer.
bool ShowMatrixSendByte(CCKnob& knob, int byte) {
  uint8_t b = static_cast<uint8_t>(byte);
  if (DecodeMatrixPanByte(b)) {
    // The 7-bit distance -64 lies one step left of the scale.
    const int pan = std::clamp(static_cast<int>(static_cast<int8_t>(b)), 0, PAN_MAX);
    // The signed cast matters for the step below the scale: 255 reads as -1 and is clamped to 0,
    // whereas unsigned it would be clamped to the right end, PAN_MAX.
    knob.SetValue(pan);
    knob.SetName(PanText(pan));
    return true;
  }
  knob.SetValue(b);
  knob.SetName(LevelText(b));
  return false;
}

// ---- Pair header ------------------------------------------------------------------------

CCPairHeaderBlock::~CCPairHeaderBlock() = default;

// The pair button takes idBase itself in both layouts; the MIX MINUS buttons at idBase + 1 and + 2
// exist only on CH to MIX.
void CCPairHeaderBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  const int function = CurrentFunction();
  if (function == FUNCTION_ROUTING) {
    MakeLabel(m_aChannel[0], "", At(o, {1, 0, 106, 14}), parent, kNumberFont);
    MakeLabel(m_aChannel[1], "", At(o, {128, 0, 233, 14}), parent, kNumberFont);
    m_Pair.Create(At(o, ui::Point{107, 0}), parent, idBase, false);
    MakeLabel(m_aShortName[0], "", At(o, {1, 19, 106, 33}), parent, kShortNameFont);
    MakeLabel(m_aShortName[1], "", At(o, {128, 19, 233, 33}), parent, kShortNameFont);
  } else if (function == MODULE_FUNCTION_CH_TO_MIX) {
    MakeLabel(m_aChannel[0], "", At(o, {72, 3, 127, 13}), parent, kSmallFont);
    MakeLabel(m_aChannel[1], "", At(o, {220, 3, 275, 13}), parent, kSmallFont);
    m_Pair.Create(At(o, ui::Point{164, 7}), parent, idBase, false);
    MakeLabel(m_aShortName[0], "", At(o, {86, 18, 113, 28}), parent, kShortNameFont);
    MakeLabel(m_aShortName[1], "", At(o, {234, 18, 261, 28}), parent, kShortNameFont);
    MakeButton(m_aMixMinus[0], "MIX\nMINUS", At(o, {5, 0, 48, 29}), parent, idBase + 1, BUTTON_MOMENTARY);
    MakeButton(m_aMixMinus[1], "MIX\nMINUS", At(o, {299, 0, 342, 29}), parent, idBase + 2, BUTTON_MOMENTARY);
  }
}

// Fills both sides from two neighbouring channels, `ch` on side 0 and `ch` + 1 on side 1. Input
// channels and outputs from OUTPUT_MATRIX_FIRST up show a name from the system data; lower outputs
// show their number counted from one, so `ch` = 4 gives " 5" and " 6". Without system data the
// name buffer stays empty and the label is blanked.
void CCPairHeaderBlock::ShowPair(bool isOutput, int ch) {
  const CSystemData* sd = CSystemData::Instance();
  for (int side = 0; side < 2; ++side) {
    const size_t i = static_cast<size_t>(side);
    const int c = ch + side;
    char name[kNameBytes] = {};
    if (!isOutput) {
      if (sd) sd->GetInputChannelName(c, name, nullptr, 0);
      m_aChannel[i].SetText(name);
      m_aShortName[i].SetTextSource(TEXTSRC_IN_SHORT, static_cast<uint8_t>(c));
    } else if (c >= OUTPUT_MATRIX_FIRST) {
      if (sd) sd->GetOutputChannelName(c, name, 0);
      m_aChannel[i].SetText(name);
      m_aShortName[i].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(c));
    } else {
      m_aChannel[i].SetText(TwoDigitNumberText(c + 1));
      m_aShortName[i].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(c));
    }
  }
  // Outputs leave the pair button as it was, so an earlier `Show(false)` still holds for them.
  if (!isOutput) m_Pair.Show(true);
}

// The MIX MINUS buttons are left out and keep their own visibility.
void CCPairHeaderBlock::Show(bool show) {
  for (CCLabel& l : m_aChannel) l.Show(show);
  m_Pair.Show(show);
  for (CCLabel& l : m_aShortName) l.Show(show);
}

// ---- Sends of a channel to a MIX pair ----------------------------------------------------

CCSendBlock::~CCSendBlock() = default;

// Ids follow `SendBlockId`: ON at +0 and +1, PRE/POST at +2 and +3, knobs at +4 and +5. The
// captions stay empty until `SetOn` and `SetPrePost` run.
void CCSendBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  MakeButton(m_aOn[0], "", At(o, {5, 5, 40, 22}), parent, idBase + SEND_ON, BUTTON_TOGGLE);
  MakeButton(m_aOn[1], "", At(o, {133, 5, 168, 22}), parent, idBase + SEND_ON + 1, BUTTON_TOGGLE);
  MakeButton(m_aPrePost[0], "", At(o, {5, 31, 40, 48}), parent, idBase + SEND_PRE_POST, BUTTON_TOGGLE);
  MakeButton(m_aPrePost[1], "", At(o, {133, 31, 168, 48}), parent, idBase + SEND_PRE_POST + 1, BUTTON_TOGGLE);
  const ui::Point knobAt[2] = {{44, 1}, {90, 1}};
  const ui::Point nameAt[2] = {{44, 39}, {90, 39}};
  for (size_t s = 0; s < 2; ++s) {
    m_aKnob[s].CreateAt(At(o, knobAt[s]), At(o, nameAt[s]), parent, idBase + SEND_KNOB + static_cast<ui::UINT>(s),
                        FADER_LEVEL_MAX, kSendKnobType, KNOB_BACK_COLOUR, kKnobBack);
    m_aKnob[s].SetNameFont(kKnobNameFont);
  }
}

// Masking the side with 1 lets a caller pass a channel index directly: 6 selects side 0 and 7
// selects side 1.
void CCSendBlock::SetOn(int side, bool on) {
  CCButton& b = m_aOn[static_cast<size_t>(side & 1)];
  b.SetState(on ? 1 : 0, false);
  b.SetText(OnText(on));
}

// The lit state means PRE here, the reverse of `CCPanBlock::SetPrePost`, where it means POST.
void CCSendBlock::SetPrePost(int side, bool pre) {
  CCButton& b = m_aPrePost[static_cast<size_t>(side & 1)];
  b.SetState(pre ? 1 : 0, false);
  b.SetText(pre ? "PRE" : "POST");
}

// When paired, side 1's buttons stand for both sides and side 0's are hidden, while both knobs
// remain because each side keeps its own. A fixed send has no knobs or PRE/POST, just ON. Both
// branches set the visibility of all six controls, so modes can follow one another in any order.
void CCSendBlock::ShowForMode(bool paired, bool fixed) {
  if (!fixed) {
    for (CCKnob& k : m_aKnob) k.Show(true);
    m_aOn[1].Show(true);
    m_aPrePost[1].Show(true);
    m_aOn[0].Show(!paired);
    m_aPrePost[0].Show(!paired);
    return;
  }
  for (CCKnob& k : m_aKnob) k.Show(false);
  for (CCButton& b : m_aPrePost) b.Show(false);
  m_aOn[0].Show(!paired);
  m_aOn[1].Show(true);
}

// ---- Send mode --------------------------------------------------------------------------

CCSendModeBlock::~CCSendModeBlock() = default;

void CCSendModeBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  // The function is remembered because the later methods must address the controls that were
  // really created, even if the current function has changed since.
  m_nFunction = CurrentFunction();
  switch (m_nFunction) {
    case FUNCTION_ROUTING:
      MakeButton(m_On, "", At(o, kRoutingOn), parent, idBase, BUTTON_TOGGLE);
      // The panel is the parent of the mode buttons, so their rectangles count from its corner:
      // button 2 spans 38 to 54 inside a panel 56 high. WS_GROUP on the first button opens the
      // radio group.
      m_Panel.Create(nullptr, At(o, kRoutingPanel), parent, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
      for (int n = 0; n < 3; ++n)
        MakeButton(m_aMode[static_cast<size_t>(n)], kSendPointTexts[n], {2, 2 + 18 * n, 82, 18 + 18 * n}, &m_Panel,
                   idBase + 1 + static_cast<ui::UINT>(n), BUTTON_RADIO, n == 0 ? WS_GROUP : 0);
      break;
    case MODULE_FUNCTION_OUTPUT_LIBRARY:
      // The library window's places are fixed, whatever the owner passes.
      MakeButton(m_On, "OFF", {127, 303, 180, 333}, parent, idBase, BUTTON_TOGGLE);
      for (int n = 0; n < 3; ++n)
        MakeButton(m_aMode[static_cast<size_t>(n)], kSendPointTexts[n], {25, 282 + 18 * n, 105, 298 + 18 * n}, parent,
                   idBase + 1 + static_cast<ui::UINT>(n), BUTTON_RADIO, n == 0 ? WS_GROUP : 0);
      break;
    // This layout has no ON button, so the four modes start at idBase itself, not at idBase + 1 as
    // in the other two.
    case MODULE_FUNCTION_CH_TO_MIX:
      m_Panel.Create("MODE", At(o, {9, 0, 94, 80}), parent, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
      for (int n = 0; n < MODES; ++n)
        MakeButton(m_aMode[static_cast<size_t>(n)], kPanModeTexts[n], {2, 15 + 16 * n, 82, 30 + 16 * n}, &m_Panel,
                   idBase + static_cast<ui::UINT>(n), BUTTON_RADIO, n == 0 ? WS_GROUP : 0);
      break;
    default: break;
  }
}

void CCSendModeBlock::SetOn(bool on) {
  m_On.SetState(on ? 1 : 0, false);
  m_On.SetText(OnText(on));
}

// The library layout has no panel, so its buttons are switched one by one; elsewhere the mode
// buttons are children of the panel and it is enough to switch that.
void CCSendModeBlock::Show(bool show) {
  if (m_nFunction == FUNCTION_ROUTING || m_nFunction == MODULE_FUNCTION_OUTPUT_LIBRARY) m_On.Show(show);
  if (m_nFunction == MODULE_FUNCTION_OUTPUT_LIBRARY) {
    for (int n = 0; n < 3; ++n) m_aMode[static_cast<size_t>(n)].Show(show);
    return;
  }
  m_Panel.Show(show);
}

// Has an effect in the library layout alone, where it does the same as `Show`; owners of other
// layouts can call it without losing their panel.
void CCSendModeBlock::ShowButtons(bool show) {
  if (m_nFunction != MODULE_FUNCTION_OUTPUT_LIBRARY) return;
  m_On.Show(show);
  for (int n = 0; n < 3; ++n) m_aMode[static_cast<size_t>(n)].Show(show);
}

// Positions are worked out from the layout constants and the new origin, not from the present
// place, so repeated moves don't add up. The mode buttons need no move of their own because they
// belong to the panel.
void CCSendModeBlock::MoveTo(ui::Point o) {
  if (m_nFunction != FUNCTION_ROUTING) return;
  m_On.MoveTo(At(o, ui::Point{kRoutingOn.left, kRoutingOn.top}), true);
  m_Panel.MoveTo(At(o, kRoutingPanelAt), true);
}

// ---- Pan --------------------------------------------------------------------------------

CCPanBlock::~CCPanBlock() = default;

// Routing uses the two buttons as ON and PRE/POST, with captions from `SetOn` and `SetPrePost`. CH
// to MIX gives them the fixed captions FIXED MIX PAN and TO ST, which those setters would
// overwrite. `firstOfPair` counts only on CH to MIX.
void CCPanBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase, bool firstOfPair) {
  const int function = CurrentFunction();
  if (function == FUNCTION_ROUTING) {
    MakeButton(m_aButton[0], "", At(o, {3, 8, 39, 31}), parent, idBase, BUTTON_TOGGLE);
    MakeButton(m_aButton[1], "", At(o, {3, 38, 39, 61}), parent, idBase + 1, BUTTON_TOGGLE);
    m_Knob.CreateAt(At(o, ui::Point{43, 5}), At(o, ui::Point{46, 52}), parent, idBase + 2, PAN_MAX, kPanKnobType,
                    KNOB_BACK_STRIPES);
    MakeLabel(m_PanLabel, "PAN", At(o, {89, 9, 109, 19}), parent, kKnobNameFont);
    return;
  }
  if (function != MODULE_FUNCTION_CH_TO_MIX) return;
  // The two members of a channel pair mirror each other.
  struct Mirror {
    ui::Rect fixedPan, toSt;
    ui::Point knob, name;
    ui::Rect labels;
  };
  // The buttons are reflected about a width of 173: the first FIXED MIX PAN spans 5 to 65, so the
  // second spans 173 - 65 = 108 to 173 - 5 = 168. Change one side and the other has to follow.
  static constexpr Mirror kFirst{{5, 10, 65, 40}, {5, 49, 61, 72}, {77, 12}, {80, 59}, {90, 0, 110, 10}};
  static constexpr Mirror kSecond{{108, 10, 168, 40}, {112, 49, 168, 72}, {51, 12}, {54, 59}, {64, 0, 84, 10}};
  const Mirror& m = firstOfPair ? kFirst : kSecond;
  MakeButton(m_aButton[0], "FIXED\nMIX PAN", At(o, m.fixedPan), parent, idBase, BUTTON_TOGGLE);
  MakeButton(m_aButton[1], "TO ST", At(o, m.toSt), parent, idBase + 1, BUTTON_TOGGLE);
  m_Knob.CreateAt(At(o, m.knob), At(o, m.name), parent, idBase + 2, PAN_MAX, kPanKnobType, KNOB_BACK_STRIPES);
  // BAL and PAN occupy the same rectangle, so the owner should show one at a time through
  // `BalLabel` and `PanLabel`.
  MakeLabel(m_BalLabel, "BAL", At(o, m.labels), parent, kKnobNameFont);
  MakeLabel(m_PanLabel, "PAN", At(o, m.labels), parent, kKnobNameFont);
}

void CCPanBlock::SetPan(int value) {
  m_Knob.SetValue(value);
  m_Knob.SetName(PanText(value));
}

void CCPanBlock::SetOn(bool on) {
  m_aButton[0].SetState(on ? 1 : 0, false);
  m_aButton[0].SetText(OnText(on));
}

// Lit means POST here, and the argument is true for post; `CCSendBlock::SetPrePost` takes the
// opposite sense.
void CCPanBlock::SetPrePost(bool post) {
  m_aButton[1].SetState(post ? 1 : 0, false);
  m_aButton[1].SetText(post ? "POST" : "PRE");
}

// BAL isn't included, so an owner that uses it must hide or show it separately.
void CCPanBlock::Show(bool show) {
  for (CCButton& b : m_aButton) b.Show(show);
  m_Knob.Show(show);
  m_PanLabel.Show(show);
}

// ---- MIX or MATRIX pair header ----------------------------------------------------------

CCMixTypeBlock::~CCMixTypeBlock() = default;

// The pair button's id depends on the layout: idBase on routing, idBase + MIX_TYPE_PAIR on CH to
// MIX, where idBase belongs to the FIX/VARI button. Short names are created on routing only.
void CCMixTypeBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  const int function = CurrentFunction();
  if (function == FUNCTION_ROUTING) {
    MakeLabel(m_aShortName[0], "", At(o, {0, 3, 55, 20}), parent, kShortNameFont);
    MakeLabel(m_aShortName[1], "", At(o, {0, 43, 55, 60}), parent, kShortNameFont);
    MakeLabel(m_aNumber[0], "", At(o, {2, 23, 16, 40}), parent, kNumberFont);
    MakeLabel(m_aNumber[1], "", At(o, {38, 23, 52, 40}), parent, kNumberFont);
    m_Pair.Create(At(o, ui::Point{17, 21}), parent, idBase, false);
  } else if (function == MODULE_FUNCTION_CH_TO_MIX) {
    MakeLabel(m_aNumber[0], "", At(o, {8, 24, 22, 34}), parent, kNumberFont);
    MakeLabel(m_aNumber[1], "", At(o, {47, 24, 61, 34}), parent, kNumberFont);
    m_Pair.Create(At(o, ui::Point{24, 19}), parent, idBase + MIX_TYPE_PAIR, false);
    MakeButton(m_FixVari, "", At(o, {7, 40, 62, 55}), parent, idBase + MIX_TYPE_FIX_VARI, BUTTON_TOGGLE);
    MakeButton(m_Surround, "", At(o, {7, 3, 62, 18}), parent, idBase + MIX_TYPE_SURROUND, BUTTON_TOGGLE)
        .SetBitmap(kSurroundFace);
  }
}

// `n` is the zero-based first member of the pair, so 2 shows " 3" and " 4". On routing it counts
// from OUTPUT_MATRIX_FIRST for the short names; the other layout has no such labels, hence the
// early return.
void CCMixTypeBlock::ShowMixPair(int n) {
  m_aNumber[0].SetText(TwoDigitNumberText(n + 1));
  m_aNumber[1].SetText(TwoDigitNumberText(n + 2));
  if (CurrentFunction() != FUNCTION_ROUTING) return;
  m_aShortName[0].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(OUTPUT_MATRIX_FIRST + n));
  m_aShortName[1].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(OUTPUT_MATRIX_FIRST + n + 1));
}

void CCMixTypeBlock::SetFixVari(bool fixed) {
  m_FixVari.SetState(fixed ? 1 : 0, false);
  m_FixVari.SetText(fixed ? "FIX" : "VARI");
}

void CCMixTypeBlock::SetSurround(bool on) {
  m_FixVari.SetState(on ? 1 : 0, false);
  m_FixVari.SetText("SURR");
}

// ---- Two send knobs ---------------------------------------------------------------------

CCKnobBlock::~CCKnobBlock() = default;

void CCKnobBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  const ui::Point knobAt[2] = {{4, 6}, {51, 6}};
  const ui::Point nameAt[2] = {{4, 45}, {51, 45}};
  for (size_t s = 0; s < 2; ++s) {
    m_aKnob[s].CreateAt(At(o, knobAt[s]), At(o, nameAt[s]), parent, idBase + static_cast<ui::UINT>(s), FADER_LEVEL_MAX,
                        MODULE_KNOB_LEVEL, KNOB_BACK_COLOUR, kKnobBack);
    m_aKnob[s].SetNameFont(kKnobNameFont);
  }
}

void CCKnobBlock::Show(bool show) {
  for (CCKnob& k : m_aKnob) k.Show(show);
}

// ---- Pre-send tap -----------------------------------------------------------------------

CCSendPointBlock::~CCSendPointBlock() = default;

// PRE FADER is created first because it carries WS_GROUP and opens the radio group that PRE EQ
// joins, although it stands to the right. The ids start at idBase + 1.
void CCSendPointBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  MakeButton(m_PreFader, "PRE FADER", At(o, {87, 0, 157, 17}), parent, idBase + 1, BUTTON_RADIO, WS_GROUP);
  MakeButton(m_PreEq, "PRE EQ", At(o, {16, 0, 86, 17}), parent, idBase + 2, BUTTON_RADIO);
}

// ---- Level and pan of a MATRIX pair -----------------------------------------------------

CCLevelPanBlock::~CCLevelPanBlock() = default;

// Leaves the knobs unfinished: the even ones have the pan maximum but the level scale, and every
// caption reads LEVEL. `SetupForChannel` has to follow to bring scale, range and caption into
// line.
void CCLevelPanBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  MakeLabel(m_aName[0], "", At(o, {2, 74, 92, 87}), parent, kNumberFont).SetStaticEdge(true);
  MakeLabel(m_aName[1], "", At(o, {112, 74, 202, 87}), parent, kNumberFont).SetStaticEdge(true);
  MakeLabel(m_aShortName[0], "", At(o, {2, 86, 92, 99}), parent, kShortNameFont).SetStaticEdge(true);
  MakeLabel(m_aShortName[1], "", At(o, {112, 86, 202, 99}), parent, kShortNameFont).SetStaticEdge(true);
  m_Pair.Create(At(o, ui::Point{92, 76}), parent, idBase, false);
  constexpr int kCaptionLeft[KNOBS] = {2, 54, 112, 164};
  constexpr int kKnobLeft[KNOBS] = {2, 54, 112, 164};   // steps of 52, 58, 52
  for (int j = 0; j < KNOBS; ++j) {
    const size_t i = static_cast<size_t>(j);
    MakeLabel(m_aCaption[i], "LEVEL", At(o, {kCaptionLeft[j], 0, kCaptionLeft[j] + 43, 18}), parent, kKnobNameFont);
    const int x = kKnobLeft[j];
    m_aKnob[i].Create(At(o, {x, 16, x + 38, 54}), At(o, {x, 54, x + 38, 70}), parent,
                      idBase + 1 + static_cast<ui::UINT>(j), j % 2 == 0 ? PAN_MAX : FADER_LEVEL_MAX, MODULE_KNOB_LEVEL,
                      KNOB_BACK_STRIPES);
  }
}

// Knobs 0 and 1 belong to the first matrix, 2 and 3 to the second. When the pair is linked, the
// even knobs become pans; otherwise all four are levels. Scale, maximum, caption and alignment are
// set in both cases, so the block can be switched back and forth as pairing changes.
void CCLevelPanBlock::SetupForChannel(int m) {
  const bool paired = IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + m);
  static constexpr const char* kPaired[KNOBS] = {"PAN[L]", "LEVEL", "PAN[R]", "LEVEL"};
  for (int j = 0; j < KNOBS; ++j) {
    const size_t i = static_cast<size_t>(j);
    const bool panKnob = paired && j % 2 == 0;
    m_aCaption[i].SetText(paired ? kPaired[j] : "LEVEL");
    // Only the even captions change their alignment, since the odd ones read LEVEL either way.
    if (j % 2 == 0) m_aCaption[i].SetAlign(paired ? TEXT_ALIGN_LEFT : TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
    m_aKnob[i].SetScale(panKnob ? MODULE_KNOB_PAN : MODULE_KNOB_LEVEL);
    m_aKnob[i].SetMax(panKnob ? PAN_MAX : FADER_LEVEL_MAX, true);
  }
  m_Pair.SetChannel(PAIR_OUTPUT, OUTPUT_MATRIX_FIRST + m);
}

// The remainder picks the side, so 3 goes to side 1; this relies on pairs starting at even numbers
// and on `m` not being negative, which would index outside the array.
void CCLevelPanBlock::ShowName(int m) {
  m_aShortName[static_cast<size_t>(m % 2)].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(OUTPUT_MATRIX_FIRST + m));
}
