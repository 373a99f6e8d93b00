/*
 * Keeps the controls of two channels in either two columns or one, depending on whether the shown
 * channel is linked to its neighbour. Create makes every control once, in the two-column places.
 * ShowChannel then looks up the pair state and calls LayOut if that state or the origin has
 * changed. SetOrigin merely stores a point, so a move becomes visible at the next ShowChannel.
 */
#include "sections/lcr/lcr_block.h"

#include "controls/base/control_messages.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"

namespace {

// The second channel's column stands this far right of the first.
constexpr int kColumn = 123;
constexpr int kTitleFont = 9;
constexpr int kInputNameFont = 11;
constexpr int kOutputNameFont = 13;
constexpr int kShortFont = 12;
constexpr int kKnobMax = 100;
constexpr int kKnobType = 0;
constexpr int kKnobNameFont = 9;
constexpr ui::COLORREF kLcrText = 0xFFFFFF;
// The CH to MIX function shows input channels; every other owner output channels.
constexpr int kInputScreen = 22;

}  // namespace

void CCLcrBlock::Create(ui::Point origin, ui::Window* owner, ui::UINT idBase) {
  m_ptOrigin = origin;
  m_nKind = LCR_KIND_NONE;
  m_nChannel = -1;
  m_nPairState = 0;
  m_bShown = true;
  // No block was laid out at -1, -1 yet, so the first ShowChannel at any other origin runs LayOut.
  m_ptLayoutOrigin = {-1, -1};
  const CSystemData* sd = CSystemData::Instance();
  // The name font is settled here for the life of the controls; without system data the output
  // font is taken.
  const bool input = sd && (sd->GetConsoleSetupByte(CS_FUNCTION, 0) & FUNCTION_NUMBER_MASK) == kInputScreen;
  for (int h = 0; h < 2; ++h) {
    const size_t i = static_cast<size_t>(h);
    const int c = kColumn * h;
    m_CsrPanels[i].Create(At(42 + c, 6), owner, CONTROL_ID_NONE);
    m_CsrTitles[i].Create("CSR", Box(3 + c, 6, 41 + c, 20), owner, CONTROL_ID_NONE)->SetFont(kTitleFont);
    // Adding h to the left id gives the right one, so the knobs get 0 and 1 and the buttons 2 and
    // 3. The left and right ids in LcrBlockId must stay adjacent.
    m_CsrKnobs[i].Create(Box(2 + c, 21, 41 + c, 69), Box(2 + c, 70, 41 + c, 84), owner,
                         idBase + static_cast<ui::UINT>(LCR_KNOB_LEFT + h), kKnobMax, kKnobType);
    m_CsrKnobs[i].SetNameFont(kKnobNameFont)->SetCaptions("0", "1.0");
    m_LcrButtons[i].Create("LCR", ui::WS_VISIBLE, h ? Box(125, 85, 243, 102) : Box(2, 85, 120, 102), owner,
                           idBase + static_cast<ui::UINT>(LCR_BUTTON_LEFT + h), BUTTON_TOGGLE, true, kLcrText, kLcrText);
    m_NameLabels[i].Create("", h ? Box(133, 103, 244, 119) : Box(1, 103, 112, 119), owner, CONTROL_ID_NONE);
    m_NameLabels[i].SetFont(input ? kInputNameFont : kOutputNameFont)->SetBackColour(0)->SetStaticEdge(true);
    m_ShortLabels[i].Create("", h ? Box(133, 118, 244, 134) : Box(1, 118, 112, 134), owner, CONTROL_ID_NONE);
    m_ShortLabels[i].SetFont(kShortFont)->SetBackColour(0)->SetStaticEdge(true);
  }
  m_PairButton.Create(At(112, 104), owner, idBase + LCR_PAIR, false);
}

void CCLcrBlock::LayOut(bool paired) {
  // The second column's controls keep their places, hidden while the pair is one column.
  m_CsrPanels[1].MoveTo(At(165, 6), false)->Show(!paired);
  m_CsrTitles[1].SetRect(Box(126, 6, 164, 20), false)->Show(!paired);
  m_CsrKnobs[1].MoveTo(At(125, 21), At(125, 70), false)->Show(!paired);
  m_LcrButtons[1].SetRect(Box(125, 85, 243, 102), false)->Show(!paired);
  // For a linked pair the first column moves 50 to the right (picture 42 to 92, title 3 to 53,
  // knob 2 to 52) and its LCR button widens to span 2 to 243.
  if (paired) {
    m_CsrPanels[0].MoveTo(At(92, 6), true);
    m_CsrTitles[0].SetRect(Box(53, 6, 91, 20), true);
    m_CsrKnobs[0].MoveTo(At(52, 21), At(52, 70), true);
    m_LcrButtons[0].SetRect(Box(2, 85, 243, 102), true);
  } else {
    m_CsrPanels[0].MoveTo(At(42, 6), true);
    m_CsrTitles[0].SetRect(Box(3, 6, 41, 20), true);
    m_CsrKnobs[0].MoveTo(At(2, 21), At(2, 70), true);
    m_LcrButtons[0].SetRect(Box(2, 85, 120, 102), true);
  }
  m_CsrPanels[0].Show(true);
  m_CsrTitles[0].Show(true);
  m_CsrKnobs[0].Show(true);
  m_LcrButtons[0].Show(true);
  // The names keep two places in both layouts, as a linked pair still has two channels; they are
  // set again here to follow a changed origin.
  m_NameLabels[0].SetRect(Box(1, 103, 112, 119), true);
  m_NameLabels[1].SetRect(Box(133, 103, 244, 119), true);
  m_ShortLabels[0].SetRect(Box(1, 118, 112, 134), true);
  m_ShortLabels[1].SetRect(Box(133, 118, 244, 134), true);
  m_PairButton.MoveTo(At(112, 104), true);
}

void CCLcrBlock::ShowChannel(int kind, int channel) {
  int paired = 0;
  bool forced = false;
  if (kind == LCR_KIND_INPUT) {
    paired = IsInputPairLinked(channel) ? 1 : 0;
  } else if (kind == LCR_KIND_OUTPUT) {
    paired = IsOutputChannelPaired(channel) ? 1 : 0;
  } else {
    // With no channel there is no pair to look up, so the two-column layout is applied whatever
    // stood before.
    forced = true;
  }
  if (forced || paired != m_nPairState || m_ptOrigin != m_ptLayoutOrigin) LayOut(paired != 0);
  m_PairButton.SetChannel(kind == LCR_KIND_OUTPUT ? PAIR_OUTPUT : kind == LCR_KIND_INPUT ? PAIR_INPUT : PAIR_UNBOUND, channel);
  // Stored after the comparison above, which needs the values of the previous call.
  m_nKind = kind;
  m_nChannel = channel;
  m_nPairState = paired;
  m_ptLayoutOrigin = m_ptOrigin;
}

void CCLcrBlock::Show(bool on) {
  if (on == m_bShown) return;
  m_bShown = on;
  for (int h = 0; h < 2; ++h) {
    const size_t i = static_cast<size_t>(h);
    m_CsrPanels[i].Show(on);
    m_CsrTitles[i].Show(on);
    m_CsrKnobs[i].Show(on);
    m_LcrButtons[i].Show(on);
    m_NameLabels[i].Show(on);
    m_ShortLabels[i].Show(on);
  }
  m_PairButton.Show(on);
  // The loop has also revealed the second column, so the block is put into the unbound two-column
  // state. The owner has to call ShowChannel again to bind a real channel.
  if (on) ShowChannel(LCR_KIND_NONE, -1);
}
