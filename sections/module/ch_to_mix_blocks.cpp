/*
 * Creates the labels, buttons and knobs of six control blocks and updates what they show. Each
 * Create places its controls at offsets from an origin in the parent's coordinates and numbers
 * them from an id base; At and Id do this arithmetic. Create has to run before the setters, which
 * work on the existing controls. The blocks hold no values of their own, so the owner must call
 * the setters again whenever the data changes.
 */
#include "sections/module/ch_to_mix_blocks.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/store/system_data.h"

namespace {

constexpr ui::COLORREF kKnobBack = 0x393939;
constexpr ui::COLORREF kText = 0xFFFFFF;
constexpr int kNameFont = 11;
constexpr int kShortFont = 12;
constexpr int kNumberFont = 13;
constexpr int kCaptionFont = 9;
constexpr int kKnobNameFont = 9;
constexpr int kLevelMax = 127;
constexpr int kLevelKnobType = 3;
constexpr int kPanKnobType = 13;
constexpr int kPostPointFace = 827;

// The four numbers are edges, not a position and a size: with the origin at {100, 50}, 5, 0, 48,
// 29 becomes {105, 50, 148, 79}.
ui::Rect At(ui::Point o, int l, int t, int r, int b) { return {o.x + l, o.y + t, o.x + r, o.y + b}; }
ui::Point At(ui::Point o, int x, int y) { return {o.x + x, o.y + y}; }
ui::UINT Id(ui::UINT base, int offset) { return base + static_cast<ui::UINT>(offset); }

void BlackLabel(CCLabel& label, const ui::Rect& rect, ui::Window* parent, int font) {
  label.Create("", rect, parent, CONTROL_ID_NONE)->SetFont(font)->SetBackColour(0);
}

void MakeButton(CCButton& b, const char* text, const ui::Rect& rect, ui::Window* parent, ui::UINT id, int kind,
            uint32_t extra = 0) {
  b.Create(text, ui::WS_VISIBLE | extra, rect, parent, id, kind, true, BUTTON_FACE_ON, kText);
}

}  // namespace

// Indexed from zero, so index 0 is " 1" and index 95 is "96". The extern declaration in the header
// gives this const array external linkage; without it the array would be private to this unit.
const std::array<const char*, 96> MixNumberTable = {
    " 1", " 2", " 3", " 4", " 5", " 6", " 7", " 8", " 9", "10", "11", "12", "13", "14", "15", "16",
    "17", "18", "19", "20", "21", "22", "23", "24", "25", "26", "27", "28", "29", "30", "31", "32",
    "33", "34", "35", "36", "37", "38", "39", "40", "41", "42", "43", "44", "45", "46", "47", "48",
    "49", "50", "51", "52", "53", "54", "55", "56", "57", "58", "59", "60", "61", "62", "63", "64",
    "65", "66", "67", "68", "69", "70", "71", "72", "73", "74", "75", "76", "77", "78", "79", "80",
    "81", "82", "83", "84", "85", "86", "87", "88", "89", "90", "91", "92", "93", "94", "95", "96",
};

// ---- Pair header ------------------------------------------------------------------------

void CCPairHeaderBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  // Side 1 repeats the labels 148 further right, while the MIX MINUS buttons are mirrored at the
  // outer ends.
  BlackLabel(m_lblChannel[0], At(o, 72, 3, 127, 13), parent, kNameFont);
  BlackLabel(m_lblChannel[1], At(o, 220, 3, 275, 13), parent, kNameFont);
  m_btnPair.Create(At(o, 164, 7), parent, idBase, false);
  BlackLabel(m_lblShort[0], At(o, 86, 18, 113, 28), parent, kShortFont);
  BlackLabel(m_lblShort[1], At(o, 234, 18, 261, 28), parent, kShortFont);
  MakeButton(m_btnMixMinus[0], "MIX\nMINUS", At(o, 5, 0, 48, 29), parent, Id(idBase, 1), BUTTON_MOMENTARY);
  MakeButton(m_btnMixMinus[1], "MIX\nMINUS", At(o, 299, 0, 342, 29), parent, Id(idBase, 2), BUTTON_MOMENTARY);
}

// Takes the first channel of a pair, counted from zero, and fills both sides. Outputs below 48
// show their number, so channel 46 gives "47" and "48"; higher outputs and all inputs show a name
// from the system data. The channel must not be negative, since it indexes the number table
// unchecked.
void CCPairHeaderBlock::ShowPair(bool isOutput, int ch) {
  const CSystemData* sd = CSystemData::Instance();
  for (int s = 0; s < 2; ++s) {
    // Starts empty, so without system data the label goes blank and does not keep the previous
    // pair's name.
    char name[DISPLAY_NAME_SIZE] = "";
    if (isOutput && ch < 48) {
      m_lblChannel[static_cast<size_t>(s)].SetText(MixNumberTable[static_cast<size_t>(ch + s)]);
    } else {
      if (sd && isOutput) sd->GetOutputChannelName(ch + s, name, 0);
      if (sd && !isOutput) sd->GetInputChannelName(ch + s, name, nullptr, 1);
      m_lblChannel[static_cast<size_t>(s)].SetText(name);
    }
    m_lblShort[static_cast<size_t>(s)].SetTextSource(isOutput ? TEXTSRC_OUT_SHORT : TEXTSRC_IN_SHORT,
                                                      static_cast<uint8_t>(ch + s));
  }
  // For an output pair the button's visibility is left as it was, so the owner decides it there.
  if (!isOutput) m_btnPair.Show(true);
}

void CCPairHeaderBlock::Show(bool show) {
  for (int s = 0; s < 2; ++s) {
    m_lblChannel[static_cast<size_t>(s)].Show(show);
    m_lblShort[static_cast<size_t>(s)].Show(show);
  }
  m_btnPair.Show(show);
}

// ---- Sends ------------------------------------------------------------------------------

void CCSendBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  // The captions stay empty until SetOn and SetPrePost first run. The ids take two per kind: base
  // + 0 and 1 for ON, 2 and 3 for PRE/POST, 4 and 5 for the knobs.
  MakeButton(m_btnOn[0], "", At(o, 5, 5, 40, 22), parent, Id(idBase, SEND_ON), BUTTON_TOGGLE);
  MakeButton(m_btnOn[1], "", At(o, 133, 5, 168, 22), parent, Id(idBase, SEND_ON + 1), BUTTON_TOGGLE);
  MakeButton(m_btnPrePost[0], "", At(o, 5, 31, 40, 48), parent, Id(idBase, SEND_PRE_POST), BUTTON_TOGGLE);
  MakeButton(m_btnPrePost[1], "", At(o, 133, 31, 168, 48), parent, Id(idBase, SEND_PRE_POST + 1), BUTTON_TOGGLE);
  for (int s = 0; s < 2; ++s) {
    // The knobs stand next to each other in the middle, with each side's buttons on the outside.
    const int x = s ? 90 : 44;
    m_knbLevel[static_cast<size_t>(s)].CreateAt(At(o, x, 1), At(o, x, 39), parent, Id(idBase, SEND_KNOB + s), kLevelMax,
                                                kLevelKnobType, KNOB_BACK_COLOUR, kKnobBack);
    m_knbLevel[static_cast<size_t>(s)].SetNameFont(kKnobNameFont);
  }
}

void CCSendBlock::SetOn(int side, int on) {
  // The mask keeps the index at 0 or 1 for whatever side is passed; the accessors On, PrePost and
  // Knob have no such guard.
  CCButton& b = m_btnOn[static_cast<size_t>(side & 1)];
  b.SetState(on ? 1 : 0, false);
  b.SetText(on ? "ON" : "OFF");
}

void CCSendBlock::SetPrePost(int side, int pre) {
  CCButton& b = m_btnPrePost[static_cast<size_t>(side & 1)];
  b.SetState(pre ? 1 : 0, false);
  b.SetText(pre ? "PRE" : "POST");
}

// A pair shares one set of buttons, and the set of side 1 is the one that stays. Fixed sends have
// neither level nor PRE/POST. With both flags set, only the ON button of side 1 is left; with
// neither, all six controls show. The knobs depend on fixed alone, so a pair keeps both.
void CCSendBlock::ShowForMode(bool paired, bool fixed) {
  for (int s = 0; s < 2; ++s) m_knbLevel[static_cast<size_t>(s)].Show(!fixed);
  m_btnOn[1].Show(true);
  m_btnOn[0].Show(!paired);
  m_btnPrePost[1].Show(!fixed);
  m_btnPrePost[0].Show(!fixed && !paired);
}

// ---- Pan mode ---------------------------------------------------------------------------

void CCSendModeBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  static const char* const kModes[4] = {"INDIVIDUAL", "GANG PAN", "INV. PAN", "BALANCE"};
  m_grpPanel.Create("MODE", At(o, 9, 0, 94, 80), parent, CONTROL_ID_NONE, 0);
  for (int m = 0; m < 4; ++m) {
    // These rectangles are relative to the MODE panel, the buttons' parent, so the origin is not
    // added. The last one ends at 78, just inside the panel's height of 80.
    MakeButton(m_btnMode[static_cast<size_t>(m)], kModes[m], {2, 15 + 16 * m, 82, 30 + 16 * m}, &m_grpPanel, Id(idBase, m),
           BUTTON_RADIO, m == 0 ? WS_GROUP : 0u);
  }
}

// ---- Pan --------------------------------------------------------------------------------

void CCPanBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase, bool first) {
  // The first member has its switches at the left edge and the second at the right edge, mirrored
  // within a width of 173: 5 to 65 becomes 108 to 168.
  MakeButton(m_btn[0], "FIXED\nMIX PAN", first ? At(o, 5, 10, 65, 40) : At(o, 108, 10, 168, 40), parent, idBase, BUTTON_TOGGLE);
  MakeButton(m_btn[1], "TO ST", first ? At(o, 5, 49, 61, 72) : At(o, 112, 49, 168, 72), parent, Id(idBase, 1), BUTTON_TOGGLE);
  m_knbPan.CreateAt(first ? At(o, 77, 12) : At(o, 51, 12), first ? At(o, 80, 59) : At(o, 54, 59), parent, Id(idBase, 2),
                    PAN_MAX, kPanKnobType, KNOB_BACK_STRIPES);
  const ui::Rect caption = first ? At(o, 90, 0, 110, 10) : At(o, 64, 0, 84, 10);
  // BAL and PAN share one rectangle. Nothing here hides either of them; the owner picks one
  // through BalLabel and PanLabel.
  m_lblBal.Create("BAL", caption, parent, CONTROL_ID_NONE)->SetFont(kCaptionFont);
  m_lblPan.Create("PAN", caption, parent, CONTROL_ID_NONE)->SetFont(kCaptionFont);
}

void CCPanBlock::SetPan(int value) { m_knbPan.SetValue(value)->SetName(PanText(value)); }

// ---- MIX pair header --------------------------------------------------------------------

void CCMixTypeBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  BlackLabel(m_lblNumber[0], At(o, 8, 24, 22, 34), parent, kNumberFont);
  BlackLabel(m_lblNumber[1], At(o, 47, 24, 61, 34), parent, kNumberFont);
  m_btnPair.Create(At(o, 24, 19), parent, Id(idBase, MIX_TYPE_PAIR), false);
  MakeButton(m_btnFixVari, "", At(o, 7, 40, 62, 55), parent, Id(idBase, MIX_TYPE_FIX_VARI), BUTTON_TOGGLE);
  MakeButton(m_btnPostPoint, "", At(o, 7, 3, 62, 18), parent, Id(idBase, MIX_TYPE_POST_POINT), BUTTON_TOGGLE);
  // The button has an empty caption and gets its face from this bitmap.
  m_btnPostPoint.SetBitmap(kPostPointFace);
}

void CCMixTypeBlock::ShowMixPair(int mix) {
  // The remainder keeps the second number inside the table: for mix 95 the labels read "96" and "
  // 1". A negative mix is not covered by it.
  for (int s = 0; s < 2; ++s) m_lblNumber[static_cast<size_t>(s)].SetText(MixNumberTable[static_cast<size_t>((mix + s) % 96)]);
}

void CCMixTypeBlock::SetFixVari(int fixed) {
  m_btnFixVari.SetState(fixed ? 1 : 0, false);
  m_btnFixVari.SetText(fixed ? "FIX" : "VARI");
}

// Uses the same button as SetFixVari, so whichever is called last decides caption and state. Here
// the caption stays "SURR" and only the state tells on from off.
void CCMixTypeBlock::SetSurround(int on) {
  m_btnFixVari.SetState(on ? 1 : 0, false);
  m_btnFixVari.SetText("SURR");
}

// ---- Send point -------------------------------------------------------------------------

void CCSendPointBlock::Create(ui::Point o, ui::Window* parent, ui::UINT idBase) {
  // The ids start at base + 1; base itself is not used by this block. PRE FADER stands on the
  // right but is created first, so it carries the WS_GROUP that opens the radio pair.
  MakeButton(m_btnPreFader, "PRE FADER", At(o, 87, 0, 157, 17), parent, Id(idBase, 1), BUTTON_RADIO, WS_GROUP);
  MakeButton(m_btnPreEq, "PRE EQ", At(o, 16, 0, 86, 17), parent, Id(idBase, 2), BUTTON_RADIO);
}
