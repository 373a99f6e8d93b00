/*
 * Shows an input channel record section by section and writes the user's changes straight into its
 * bytes. CreatePreview builds the controls and gives the graphs addresses inside the edit buffer;
 * DrawPreview later fills the controls from the record. Two values steer both drawing and editing:
 * m_nSide picks the half of a paired entry, and m_nFirst the first of the six mixes on show.
 * Clicks and knob moves arrive in OnPreviewClick, OnPreviewValue and OnFader, while the EQ, gate
 * and comp graphs open popups through OpenGraphPopup, whose results TakePopupValues copies back.
 * Cursor moves come from the kInLibFocus table and are then corrected by FitMove.
 */
#include "screens/library/windows/input_channel_library.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/value_texts.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/eq/eq_parameter_hosts.h"

namespace {

using IR = InputChannelLibraryRecord;

constexpr ui::UINT kInLibBaseId = 2120;
constexpr LibraryWindowLayout kInLibLayout{"INPUT CHANNEL LIBRARY", "INPUT VIEW LIBRARY", kInLibBaseId,
                                           LIBRARY_KIND_INPUT_CHANNEL, {760, 451}, {511, 29}};
constexpr ChannelLibrarySide kInLibSide{CS_SELECTED_INPUT, DELAY_INPUT, DELAY_MAX_INPUT, IR::DELAY_ON, IR::DELAY_GANG,
                                        IR::DELAY, IR::DELAY_SECOND, IR::PAIRED, 21, 2066};

// Control ids.
constexpr ui::UINT kInLibEqOn = 2053, kInLibGateGraph = 2054, kInLibCompGraph = 2055, kInLibGateOn = 2056,
                   kInLibCompOn = 2057, kInLibDelay = 2058, kInLibDelayOn = 2059, kInLibDelayKnob = 2060,
                   kInLibRowPair = 2061, kInLibSlotKnob = 2067, kInLibSlotOn = 2073, kInLibSlotPre = 2079, kInLibPan = 2085,
                   kInLibVariPanLink = 2086, kInLibFixedMixPan = 2087, kInLibToSt = 2088, kInLibInsertOn = 2092,
                   kInLibLcr = 2093, kInLibOn = 2094, kInLibFader = 2095, kInLibDca = 2096, kInLibMute = 2108;
constexpr ui::UINT kInLibList = kInLibBaseId + LIBRARY_PANEL_LIST;
constexpr ui::UINT kInLibRecall = kInLibBaseId + LIBRARY_PANEL_RECALL;
constexpr ui::UINT kInLibStore = kInLibBaseId + LIBRARY_PANEL_STORE;

// Sections in client coordinates (left, top, right, bottom).
constexpr ui::Rect kInLibEqRect{7, 60, 113, 149};
constexpr ui::Rect kInLibGateRect{7, 152, 113, 253};
// The COMP section is the gate rectangle moved down by this much: 152 to 253 becomes 257 to 358,
// which leaves a gap of 4 between them.
constexpr int kInLibCompBelowGate = 105;
constexpr ui::Rect kInLibDelayRect{119, 5, 328, 56};
constexpr ui::Rect kInLibMixRect{119, 60, 328, 427};
constexpr ui::Rect kInLibGroupsRect{334, 5, 402, 228};
constexpr ui::Rect kInLibLcrRect{334, 233, 402, 337};
constexpr ui::Rect kInLibInsertRect{334, 341, 402, 427};
constexpr ui::Rect kInLibPanRect{407, 5, 490, 188};
constexpr ui::Rect kInLibFaderRect{407, 192, 490, 427};
// The MIX SEND rows and slots inside their section.
constexpr int kInLibRowTop = 18, kInLibRowPitch = 116, kInLibSlotLeft = 4, kInLibSlotPitch = 90;
constexpr int kInLibMixScrollLength = 340;

// A COLORREF has red in its low byte, so 0xFFFF80 is a light cyan and 0x0000FF below is pure red.
constexpr ui::COLORREF kInLibInputText = 0xFFFF80;
constexpr ui::COLORREF kInLibRed = 0x0000FF;
constexpr int kInLibPanMode1 = 1, kInLibPanMode2 = 2, kInLibPanBal = 3;
constexpr int kInLibPanLimit = 63;
constexpr uint8_t kInLibLcrBit = 0x02;
constexpr int kInLibSurroundFirstMix = 16, kInLibSurroundMixes = 8;
constexpr int kInLibEqTinyGraph = 1;   // the small input response
constexpr int kInLibGateGraphKind = 0, kInLibCompGraphKind = 3;   // the small curves
constexpr int kInLibPanKnobType = 14, kInLibLevelScale = 3;

// Insert points 0-4.
constexpr const char* kInLibInsertTexts[] = {"PRE\nEQ", "POST\nEQ", "PRE\nCOMP", "PRE\nDELAY", "PRE\nFADER"};

// Cursor moves of the preview: up, down, right, left (0 none). The MIX SEND rows fit a move
// onto a slot to what the row shows.
constexpr ui::UINT S(int k) { return kInLibSlotKnob + static_cast<ui::UINT>(k); }
// The slot ids lie end to end in sixes: knobs 2067 to 2072, ON 2073 to 2078, PRE/POST 2079 to
// 2084. OnPreviewClick tells ON from PRE/POST by one comparison and depends on this order.
constexpr ui::UINT SO(int k) { return kInLibSlotOn + static_cast<ui::UINT>(k); }
constexpr ui::UINT SP(int k) { return kInLibSlotPre + static_cast<ui::UINT>(k); }
constexpr ui::UINT D(int k) { return kInLibDca + static_cast<ui::UINT>(k); }
constexpr ui::UINT M(int k) { return kInLibMute + static_cast<ui::UINT>(k); }
// The table describes the layout with both slots of a row fully shown; FitMove handles rows that
// hide some controls. Moves need not be reversible: DOWN from D(11) and from M(11) both reach the
// LCR button, whose UP goes to M(11).
constexpr LibraryFocusRow kInLibFocus[] = {
    {CHANNEL_LIBRARY_LEFT_ID, {0, CHANNEL_LIBRARY_EQ_GRAPH_ID, CHANNEL_LIBRARY_RIGHT_ID, 0}},
    {CHANNEL_LIBRARY_RIGHT_ID, {0, CHANNEL_LIBRARY_EQ_GRAPH_ID, kInLibDelayOn, CHANNEL_LIBRARY_LEFT_ID}},
    {CHANNEL_LIBRARY_EQ_GRAPH_ID, {CHANNEL_LIBRARY_LEFT_ID, kInLibEqOn, kInLibDelayOn, 0}},
    {kInLibEqOn, {CHANNEL_LIBRARY_EQ_GRAPH_ID, kInLibGateGraph, S(0), 0}},
    {kInLibGateGraph, {kInLibEqOn, kInLibGateOn, S(0), 0}},
    {kInLibGateOn, {kInLibGateGraph, kInLibCompGraph, S(2), 0}},
    {kInLibCompGraph, {kInLibGateOn, kInLibCompOn, S(4), 0}},
    {kInLibCompOn, {kInLibCompGraph, 0, S(4), 0}},
    {kInLibDelayOn, {0, S(0), kInLibDelayKnob, CHANNEL_LIBRARY_EQ_GRAPH_ID}},
    {kInLibDelayKnob, {0, S(1), D(0), kInLibDelayOn}},
    {S(0), {kInLibDelayOn, SO(0), S(1), kInLibEqOn}},      {S(1), {kInLibDelayKnob, SO(1), D(0), S(0)}},
    {SO(0), {S(0), S(2), SP(0), kInLibEqOn}},              {SP(0), {S(0), S(2), SO(1), SO(0)}},
    {SO(1), {S(1), S(3), SP(1), SP(0)}},                   {SP(1), {S(1), S(3), D(0), SO(1)}},
    {S(2), {SO(0), SO(2), S(3), kInLibGateOn}},            {S(3), {SO(1), SO(3), D(4), S(2)}},
    {SO(2), {S(2), S(4), SP(2), kInLibGateOn}},            {SP(2), {S(2), S(4), SO(3), SO(2)}},
    {SO(3), {S(3), S(5), SP(3), SP(2)}},                   {SP(3), {S(3), S(5), D(4), SO(3)}},
    {S(4), {SO(2), SO(4), S(5), kInLibCompOn}},            {S(5), {SO(3), SO(5), kInLibLcr, S(4)}},
    {SO(4), {S(4), 0, SP(4), kInLibCompOn}},               {SP(4), {S(4), 0, SO(5), SO(4)}},
    {SO(5), {S(5), 0, SP(5), SP(4)}},                      {SP(5), {S(5), 0, kInLibInsertOn, SO(5)}},
    {kInLibLcr, {M(11), kInLibInsertOn, kInLibOn, S(5)}},  {kInLibInsertOn, {kInLibLcr, 0, kInLibOn, SP(5)}},
    {kInLibPan, {0, kInLibVariPanLink, kInLibList, M(0)}}, {kInLibVariPanLink, {kInLibPan, kInLibFixedMixPan, kInLibList, M(4)}},
    {kInLibFixedMixPan, {kInLibVariPanLink, kInLibToSt, kInLibList, M(6)}},
    {kInLibToSt, {kInLibFixedMixPan, kInLibFader, kInLibList, M(8)}},
    {kInLibFader, {kInLibToSt, kInLibOn, kInLibStore, M(11)}}, {kInLibOn, {kInLibFader, 0, kInLibStore, kInLibInsertOn}},
    // The group buttons: two columns of twelve.
    {D(0), {0, D(1), M(0), kInLibDelayKnob}}, {D(1), {D(0), D(2), M(1), S(1)}}, {D(2), {D(1), D(3), M(2), SP(1)}},
    {D(3), {D(2), D(4), M(3), SP(1)}}, {D(4), {D(3), D(5), M(4), S(3)}}, {D(5), {D(4), D(6), M(5), S(3)}},
    {D(6), {D(5), D(7), M(6), SP(3)}}, {D(7), {D(6), D(8), M(7), SP(3)}}, {D(8), {D(7), D(9), M(8), S(5)}},
    {D(9), {D(8), D(10), M(9), S(5)}}, {D(10), {D(9), D(11), M(10), S(5)}}, {D(11), {D(10), kInLibLcr, M(11), S(5)}},
    {M(0), {0, M(1), kInLibPan, D(0)}}, {M(1), {M(0), M(2), kInLibPan, D(1)}}, {M(2), {M(1), M(3), kInLibPan, D(2)}},
    {M(3), {M(2), M(4), kInLibPan, D(3)}}, {M(4), {M(3), M(5), kInLibVariPanLink, D(4)}},
    {M(5), {M(4), M(6), kInLibVariPanLink, D(5)}}, {M(6), {M(5), M(7), kInLibFixedMixPan, D(6)}},
    {M(7), {M(6), M(8), kInLibFixedMixPan, D(7)}}, {M(8), {M(7), M(9), kInLibToSt, D(8)}},
    {M(9), {M(8), M(10), kInLibFader, D(9)}}, {M(10), {M(9), M(11), kInLibFader, D(10)}},
    {M(11), {M(10), kInLibLcr, kInLibFader, D(11)}},
};

// The upper end is exclusive: first 2073 with count 6 accepts 2073 to 2078.
bool InLibInFamily(ui::UINT id, ui::UINT first, int count) { return id >= first && id < first + static_cast<ui::UINT>(count); }

}  // namespace

// The third parameter has no name and is ignored. Open waits for this body because during the base
// constructor virtual calls would not yet reach CreatePreview and the other overrides of this
// class.
CPInputChannelLibrary::CPInputChannelLibrary(ui::Window* owner, int channel, int)
    : CPChannelLibrary(kInLibLayout, kInLibSide, channel) {
  if (Open(owner)) Run();
}

// Destroy is called before the member controls go away and while virtual calls still end in this
// class.
CPInputChannelLibrary::~CPInputChannelLibrary() { Destroy(); }

// ---- Building ----------------------------------------------------------------------------------

void CPInputChannelLibrary::CreatePreview() {
  uint8_t* b = EditBuffer().data();
  // The IR offsets count from the start of the whole record, but the edit buffer begins at its
  // body, hence the subtraction. The graphs are later redrawn without being given data again, so
  // the buffer's storage must not move after this.
  const auto at = [b](int offset) { return b + offset - kLibraryBodyAt; };
  CreateHead({7, 5});

  MakeSection(m_grpEq, nullptr, kInLibEqRect);
  MakeCaption(m_lblEq, "EQ", {4, 2, 40, 15}, &m_grpEq);
  m_EqGraph.Create({10, 18, 96, 65}, &m_grpEq, at(IR::EQ_BANDS), EqHpfRefs{at(IR::HPF_ON), 0, at(IR::HPF_SLOPE), 0, at(IR::HPF_FREQ)},
                   kInLibEqTinyGraph, CHANNEL_LIBRARY_EQ_GRAPH_ID);
  MakeToggle(m_btnEqOn, "OFF", {30, 68, 76, 85}, &m_grpEq, kInLibEqOn);

  ui::Rect dyna = kInLibGateRect;
  MakeSection(m_grpGate, nullptr, dyna);
  dyna.top += kInLibCompBelowGate;
  dyna.bottom += kInLibCompBelowGate;
  MakeSection(m_grpComp, nullptr, dyna);
  MakeCaption(m_lblGate, "GATE", {4, 2, 50, 15}, &m_grpGate);
  MakeCaption(m_lblComp, "COMP", {4, 2, 50, 15}, &m_grpComp);
  m_GateGraph.Create({22, 17}, &m_grpGate, at(IR::GATE), kInLibGateGraphKind, kInLibGateGraph);
  m_CompGraph.Create({22, 17}, &m_grpComp, at(IR::COMP), kInLibCompGraphKind, kInLibCompGraph);
  MakeToggle(m_btnGateOn, "OFF", {22, 81, 84, 97}, &m_grpGate, kInLibGateOn);
  MakeToggle(m_btnCompOn, "OFF", {22, 81, 84, 97}, &m_grpComp, kInLibCompOn);

  MakeSection(m_grpDelay, nullptr, kInLibDelayRect);
  MakeCaption(m_lblDelay, "DELAY", {4, 2, 46, 15}, &m_grpDelay);
  m_Delay.Create({0, -1}, &m_grpDelay, kInLibDelay, false, DELAY_INPUT);

  MakeSection(m_grpMix, "MIX SEND", kInLibMixRect);
  for (int k = 0; k < INPUT_CHANNEL_LIBRARY_SLOTS; ++k) {
    Slot& s = m_aSlots[static_cast<size_t>(k)];
    // Slots fill the section row by row, two to a row: slot 3 is in column 1 and row 1, at x = 4 +
    // 90 = 94 and y = 18 + 116 = 134.
    const int x = kInLibSlotLeft + kInLibSlotPitch * (k % 2);
    const int y = kInLibRowTop + kInLibRowPitch * (k / 2);
    CreateSlot(s, &m_grpMix, {x, y}, S(k));
    MakeToggle(s.on, "OFF", {x, y + 80, x + 38, y + 97}, &m_grpMix, SO(k));
    MakeToggle(s.prePost, "POST", {x + 42, y + 80, x + 80, y + 97}, &m_grpMix, SP(k));
  }
  for (int r = 0; r < 3; ++r) {
    m_aRowPair[static_cast<size_t>(r)].Create({76, kInLibRowTop + kInLibRowPitch * r}, &m_grpMix,
                                               kInLibRowPair + static_cast<ui::UINT>(r), true);
    // The pair marks are for display: DrawMixSends sets their state, and OnPreviewClick has no
    // case for their ids.
    m_aRowPair[static_cast<size_t>(r)].SetEnable(false);
  }
  m_Scroll.Create({186, kInLibRowTop}, &m_grpMix, kInLibMixScrollLength, true, true, m_Side.scrollId)
      ->SetRange(0, m_Side.scrollMax, false);

  MakeSection(m_grpGroups, nullptr, kInLibGroupsRect);
  MakeCaption(m_lblDca, "DCA", {2, 2, 33, 15}, &m_grpGroups);
  MakeCaption(m_lblMute, "MUTE", {34, 2, 66, 15}, &m_grpGroups);
  for (int n = 0; n < INPUT_CHANNEL_LIBRARY_GROUPS; ++n) {
    char text[4];
    // Four bytes hold the longest label, "12", and its terminator with one to spare.
    std::snprintf(text, sizeof text, "%d", n + 1);
    MakeToggle(m_aDca[static_cast<size_t>(n)], text, {7, 19 + 16 * n, 27, 34 + 16 * n}, &m_grpGroups, D(n));
    MakeToggle(m_aMute[static_cast<size_t>(n)], text, {39, 19 + 16 * n, 59, 34 + 16 * n}, &m_grpGroups, M(n));
  }
  MakeSection(m_grpLcr, "LCR", kInLibLcrRect);
  MakeToggle(m_btnLcr, "OFF", {10, 24, 58, 41}, &m_grpLcr, kInLibLcr);
  MakeSection(m_grpInsert, "INSERT", kInLibInsertRect);
  m_lblInsertPoint.Create("", {10, 18, 58, 47}, &m_grpInsert, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_LIGHT_CYAN)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBackColour(ui::kBlack);
  MakeToggle(m_btnInsert, "OFF", {10, 55, 58, 72}, &m_grpInsert, kInLibInsertOn);

  MakeSection(m_grpPan, nullptr, kInLibPanRect);
  m_lblPan.Create("PAN", {4, 2, 40, 15}, &m_grpPan, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE);
  m_knbPan.CreateAt({18, 18}, {18, 70}, &m_grpPan, kInLibPan, PAN_MAX, kInLibPanKnobType);
  m_knbPan.SetCaptions("L63", "R63");
  constexpr const char* kPanButtonTexts[] = {"VARI\nPAN LINK", "FIXED\nMIX PAN", "TO ST"};
  constexpr ui::Rect kPanButtonRects[] = {{4, 92, 78, 121}, {4, 124, 78, 153}, {4, 156, 78, 173}};
  // The ids run on from kInLibVariPanLink and so equal kInLibFixedMixPan and kInLibToSt for k = 1
  // and 2. Reordering the texts would put a label on the wrong function.
  for (int k = 0; k < 3; ++k)
    MakeToggle(m_aPanButtons[static_cast<size_t>(k)], kPanButtonTexts[k], kPanButtonRects[k], &m_grpPan,
               kInLibVariPanLink + static_cast<ui::UINT>(k));
  MakeSection(m_grpFader, nullptr, kInLibFaderRect);
  m_Fader.Create({21, 6}, {21, 164, 61, 180}, &m_grpFader, kInLibFader, FADER_LEVEL_MAX, true, true);
  MakeToggle(m_btnOn, "OFF", {9, 196, 73, 222}, &m_grpFader, kInLibOn);
}

// Covers the ten sections but not the head, which DrawPreview still fills for an entry with no
// data.
void CPInputChannelLibrary::ShowSections(bool shown) {
  for (CCGroupPanel* g : {&m_grpEq, &m_grpGate, &m_grpComp, &m_grpDelay, &m_grpMix, &m_grpGroups, &m_grpLcr, &m_grpInsert,
                          &m_grpPan, &m_grpFader})
    g->Show(shown);
}

// A record with a non-zero ORIGIN, the INITIAL entry, counts as having no data to preview,
// although CanRecallTo accepts it for channels in range.
bool CPInputChannelLibrary::EntryHasData() {
  const int status = EntryStatus();
  return At(IR::ORIGIN) == 0 && status != kStatusEmpty;
}

bool CPInputChannelLibrary::CanRecallTo(int channel) {
  // A selected channel out of range (from Console Setup) takes no entry.
  if (channel < 0 || channel >= INPUT_CHANNELS) return false;
  if (At(IR::ORIGIN) != 0) return true;   // the INITIAL entry fits every channel
  // A paired entry fits a linked pair and a single entry an unlinked channel; the mixed cases are
  // refused. Comparing with 0 first makes any non-zero PAIRED byte equal to true.
  return (At(IR::PAIRED) != 0) == IsInputPairLinked(channel);
}

// ---- Drawing -----------------------------------------------------------------------------------

void CPInputChannelLibrary::DrawPreview() {
  const bool initial = At(IR::ORIGIN) != 0;
  const bool paired = IsPairedEntry() && m_bHasData;
  // A single entry has just side 0. If side 1 were left over from a paired entry seen before, the
  // pan, delay and send lookups below would use the wrong half.
  if (!paired) m_nSide = 0;
  ShowHead(initial ? "INITIAL" : m_bHasData ? "INPUT" : "NO DATA", m_bHasData ? kInLibInputText : ui::kWhite, paired, paired);
  // The head has been drawn by now, so NO DATA or INITIAL appears even though the rest is skipped.
  if (!m_bHasData) return;
  ShowOnButton(m_btnEqOn, At(IR::EQ_ON), "EQ ON", "EQ OFF");
  ShowOnButton(m_btnGateOn, At(IR::GATE_ON), "GATE ON", "GATE OFF");
  ShowOnButton(m_btnCompOn, At(IR::COMP_ON), "COMP ON", "COMP OFF");
  // The graphs already have the addresses of their bytes, so a repaint is enough after a new
  // record has been loaded.
  m_EqGraph.Redraw();
  m_GateGraph.Invalidate();
  m_CompGraph.Invalidate();
  m_Delay.SetOn(At(IR::DELAY_ON) != 0);
  ShowShownDelay();
  DrawMixSends();
  SetPan(Pan(m_nSide));
  for (int k = 0; k < 3; ++k) {
    // Relies on the record keeping the VARI PAN LINK, FIXED MIX PAN and TO ST bytes next to each
    // other, in the same order as the buttons.
    const uint8_t flag = At(IR::VARI_PAN_LINK + k);
    m_aPanButtons[static_cast<size_t>(k)].SetState(flag ? 1 : 0, false);
  }
  ShowOnButton(m_btnInsert, At(IR::INSERT_ON));
  const int point = At(IR::INSERT_POINT);
  // An insert point above 4 gives an empty label instead of an index past the five texts; the byte
  // itself is not changed.
  m_lblInsertPoint.SetText(point < static_cast<int>(std::size(kInLibInsertTexts)) ? kInLibInsertTexts[point] : "");
  ShowOnButton(m_btnLcr, (At(IR::SURROUND_FLAGS) & kInLibLcrBit) != 0);
  ShowOnButton(m_btnOn, At(IR::CHANNEL_ON));
  // Limits the fader position alone; a larger byte stays in the record until OnFader writes a new
  // one.
  m_Fader.SetValue(std::min<int>(At(IR::FADER), FADER_LEVEL_MAX));
  for (int n = 0; n < INPUT_CHANNEL_LIBRARY_GROUPS; ++n) {
    m_aDca[static_cast<size_t>(n)].SetState(Bit(IR::DCA, n) ? 1 : 0, false);
    m_aMute[static_cast<size_t>(n)].SetState(Bit(IR::MUTE, n) ? 1 : 0, false);
  }
}

void CPInputChannelLibrary::ShowShownDelay() { m_Delay.ShowValue(Delay(m_nSide)); }

void CPInputChannelLibrary::ResetDelayRange() { m_Delay.SetRange(DELAY_INPUT, true); }

// Mixes are counted from 0, so 16 to 23 are those headed 17 to 24. They lock while the scene's
// surround mode byte is not 0; without system data nothing locks.
bool CPInputChannelLibrary::SurroundLocked(int mix) const {
  const CSystemData* sd = CSystemData::Instance();
  return mix >= kInLibSurroundFirstMix && mix < kInLibSurroundFirstMix + kInLibSurroundMixes && sd &&
         sd->GetSceneByte(SC_SURROUND_MODE) != 0;
}

void CPInputChannelLibrary::DrawMixSends() {
  // Each row mark asks about mix m_nFirst + 2 * r, the first of a pair as long as m_nFirst is
  // even: with 8 the rows stand for the pairs from 8, 10 and 12.
  for (int r = 0; r < 3; ++r) m_aRowPair[static_cast<size_t>(r)].SetPairState(MixPaired(m_nFirst + 2 * r), 0);
  for (int k = 0; k < INPUT_CHANNEL_LIBRARY_SLOTS; ++k) DrawSlot(k);
}

// An unpaired VARI row shows a level and both buttons in each slot. In a paired row the even slot
// holds just the pan or balance knob, and the odd slot has the level and the buttons for both
// mixes. A FIX row hides caption, knob, PRE/POST and dB text and leaves ON, again in the odd slot
// alone when paired. Where BalApplies, an even slot shows BAL even if unpaired.
void CPInputChannelLibrary::DrawSlot(int k) {
  Slot& s = m_aSlots[static_cast<size_t>(k)];
  const int mix = m_nFirst + k;
  // Pairing and the fixed state are asked of the even mix, so both slots of a row get the same
  // answer: mixes 6 and 7 both ask about 6.
  const int even = mix & ~1;
  const bool odd = (mix & 1) != 0;
  const bool paired = MixPaired(even);
  ShowSlotHead(s, mix + 1, mix);
  const bool fixed = MixFixed(even);
  s.caption.Show(!fixed);
  s.knob.Show(!fixed);
  s.prePost.Show(!fixed && (odd || !paired));
  s.on.Show(odd || !paired);
  const bool panSlot = !odd && (paired || BalApplies(mix));
  s.db.Show(!fixed && !panSlot);
  if (!fixed) {
    s.caption.SetText(!panSlot ? "LEVEL" : BalApplies(mix) ? "BAL" : "PAN");
    // The range must fit the kind of slot before ShowSendByte below sets the value, because one
    // knob serves for a level in one view and a pan in another.
    SetSlotRange(s, panSlot);
  }
  s.on.SetState(Bit(IR::SEND_ON, mix) ? 1 : 0, false);
  s.on.SetText(Bit(IR::SEND_ON, mix) ? "ON" : "OFF");
  const bool pre = Bit(IR::SEND_PRE, mix);
  s.prePost.SetState(pre ? 1 : 0, false);
  s.prePost.SetText(pre ? "PRE" : "POST");
  // A locked mix still shows its values, but its knob and PRE/POST button are disabled; the ON
  // button stays usable.
  const bool locked = SurroundLocked(mix);
  s.prePost.SetEnable(!locked);
  const bool pan = ShowSendByte(s.knob, Send(m_nSide, mix), kInLibLevelScale);
  s.knob.SetColourMode(pan && BalApplies(mix) ? ui::kWhite : kInLibRed);
  s.knob.SetEnable(!locked, true);
}

void CPInputChannelLibrary::ShowPanKnob(int pan) {
  const bool bal = At(IR::PAN_MODE) == kInLibPanBal;
  m_lblPan.SetText(bal ? "BAL" : "PAN");
  m_knbPan.SetColourMode(bal ? ui::kWhite : kInLibRed);
  // Pan is signed with 0 in the middle while the knob counts from 0, so PAN_CENTRE is added here
  // and taken off again in OnPreviewValue.
  m_knbPan.SetValue(pan + PAN_CENTRE);
  m_knbPan.SetName(PanText(pan + PAN_CENTRE));
}

// ---- Preview edits -----------------------------------------------------------------------------

bool CPInputChannelLibrary::OnPreviewClick(ui::UINT id, int state) {
  // Reduces the state to a bool, so the flag bytes below receive exactly 0 or 1.
  const bool on = state != 0;
  switch (id) {
    case kInLibEqOn: At(IR::EQ_ON) = on; return true;
    case kInLibGateOn: At(IR::GATE_ON) = on; return true;
    case kInLibCompOn: At(IR::COMP_ON) = on; return true;
    case kInLibInsertOn: At(IR::INSERT_ON) = on; return true;
    case kInLibOn: At(IR::CHANNEL_ON) = on; return true;
    case kInLibDelayOn: At(IR::DELAY_ON) = on; return true;
    case kInLibVariPanLink:
      At(IR::VARI_PAN_LINK) = on;
      // Switching the link on brings the sends to the channel pan at once, on both sides of a
      // paired entry. Switching it off leaves the sends where they are.
      if (on) {
        CopyPanToSends(m_nSide);
        if (IsPairedEntry()) CopyPanToSends(1 - m_nSide);
      }
      return true;
    case kInLibFixedMixPan: At(IR::FIXED_MIX_PAN) = on; return true;
    case kInLibToSt: At(IR::TO_ST) = on; return true;
    case kInLibLcr:
      // The byte holds other surround flags as well, so one bit is set or cleared and the rest is
      // kept.
      At(IR::SURROUND_FLAGS) = static_cast<uint8_t>(on ? At(IR::SURROUND_FLAGS) | kInLibLcrBit : At(IR::SURROUND_FLAGS) & ~kInLibLcrBit);
      return true;
    default: break;
  }
  if (InLibInFamily(id, kInLibSlotOn, INPUT_CHANNEL_LIBRARY_SLOTS) || InLibInFamily(id, kInLibSlotPre, INPUT_CHANNEL_LIBRARY_SLOTS)) {
    // With m_nFirst at 8, id 2075 is below 2079 and means ON of slot 2, mix 10; id 2080 means
    // PRE/POST of slot 1, mix 9.
    const bool isOn = id < kInLibSlotPre;
    const int mix = m_nFirst + static_cast<int>(id - (isOn ? kInLibSlotOn : kInLibSlotPre));
    const int at = isOn ? IR::SEND_ON : IR::SEND_PRE;
    SetBit(at, mix, on);
    // The pair's even mix has no button of its own: it follows the odd one.
    if ((mix & 1) && MixPaired(mix)) SetBit(at, mix - 1, on);
    return true;
  }
  if (InLibInFamily(id, kInLibDca, INPUT_CHANNEL_LIBRARY_GROUPS)) {
    SetBit(IR::DCA, static_cast<int>(id - kInLibDca), on);
    return true;
  }
  if (InLibInFamily(id, kInLibMute, INPUT_CHANNEL_LIBRARY_GROUPS)) {
    SetBit(IR::MUTE, static_cast<int>(id - kInLibMute), on);
    return true;
  }
  return false;
}

bool CPInputChannelLibrary::OnPreviewValue(ui::UINT id, int value) {
  if (id == kInLibDelayKnob) {
    SetDelay(value);   // marks the edit itself, or nothing when both sides stand at a limit
    return false;
  }
  if (id == kInLibPan) {
    SetPan(value - PAN_CENTRE);
    return true;
  }
  // The pan and slot knobs are the ones that report an edit from here; an unknown id changes
  // nothing.
  if (!InLibInFamily(id, kInLibSlotKnob, INPUT_CHANNEL_LIBRARY_SLOTS)) return false;
  const int k = static_cast<int>(id - kInLibSlotKnob);
  const int mix = m_nFirst + k;
  // The send pan of a linked channel is the channel's pan.
  if (k % 2 == 0 && MixPaired(mix) && At(IR::VARI_PAN_LINK)) SetPan(value - PAN_CENTRE);
  else SetSend(mix, value);
  return true;
}

// Clamping comes before the cast, since a negative value would wrap to a large byte.
void CPInputChannelLibrary::OnFader(int value) { At(IR::FADER) = static_cast<uint8_t>(std::clamp(value, 0, FADER_LEVEL_MAX)); }

void CPInputChannelLibrary::SetBit(int at, int index, bool on) {
  // Bits are packed lowest first, eight to a byte: index 11 is in the second byte (11 >> 3 = 1)
  // under mask 1 << 3 = 0x08. The index must not be negative, nor beyond the field, as no check is
  // made.
  uint8_t& byte = At(at + (index >> 3));
  const auto mask = static_cast<uint8_t>(1u << (index & 7));
  byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask);
}

// ---- Parameter popups --------------------------------------------------------------------------

bool CPInputChannelLibrary::IsGraph(ui::UINT id) const {
  return id == CHANNEL_LIBRARY_EQ_GRAPH_ID || id == kInLibGateGraph || id == kInLibCompGraph;
}

void CPInputChannelLibrary::OpenGraphPopup(ui::UINT graph) {
  if (graph == CHANNEL_LIBRARY_EQ_GRAPH_ID) {
    auto popup = std::make_unique<CPInputEqParameter>(this, 0x80);
    // If the window could not be created, the unique_ptr deletes the popup on return and the
    // record stays untouched.
    if (!popup->IsCreated()) return;
    // The attenuator is the one popup value picked by side; the HPF and EQ bytes are shared by
    // both halves of a paired entry.
    uint8_t& att = SideByte(IR::ATT, IR::ATT_SECOND, m_nSide);
    popup->Section().LoadLibraryRecord(&At(IR::HPF_ON), att, At(IR::EQ_ON), &At(IR::EQ_BANDS));
    // Loading has to come first, because the move gives the popup away and leaves this pointer
    // null. The op code passed along is how TakePopupValues later knows which bytes to fill.
    RunParameterPopup(std::move(popup), CHANNEL_LIBRARY_OP_EQ);
    return;
  }
  const bool gate = graph == kInLibGateGraph;
  auto popup = std::make_unique<CPDynamicsParameter>(gate ? "INPUT GATE PARAMETER" : "INPUT COMP PARAMETER",
                                                     gate ? ui::Rect{0, 0, 540, 454} : ui::Rect{0, 0, 606, 454}, this,
                                                     gate ? DYNA_POPUP_GATE : DYNA_POPUP_COMP, IsPairedEntry() ? 2 : 1);
  if (!popup->IsCreated()) return;
  // Being static, the array keeps a valid address after this function returns, while the popup is
  // still open.
  static uint8_t scratch[IR::DYNA_BYTES];   // the second record nothing reads
  popup->LoadLibraryRecord(At(gate ? IR::GATE_ON : IR::COMP_ON), At(gate ? IR::GATE_LINK : IR::COMP_LINK),
                           &At(gate ? IR::GATE : IR::COMP), scratch);
  RunParameterPopup(std::move(popup), gate ? CHANNEL_LIBRARY_OP_GATE : CHANNEL_LIBRARY_OP_COMP);
}

// Copies the popup's values back into the bytes it was loaded from. The op decides the popup type
// to expect, and if the cast fails the record is left as it was.
void CPInputChannelLibrary::TakePopupValues() {
  const int op = PendingOp();
  if (op == CHANNEL_LIBRARY_OP_EQ) {
    auto* popup = dynamic_cast<CPInputEqParameter*>(ParameterPopup());
    if (!popup) return;
    // Must name the same side as in OpenGraphPopup, so m_nSide may not change while the popup is
    // open.
    uint8_t& att = SideByte(IR::ATT, IR::ATT_SECOND, m_nSide);
    popup->Section().StoreLibraryRecord(&At(IR::HPF_ON), &att, &At(IR::EQ_ON), &At(IR::EQ_BANDS));
    // Without a gain adjust on either side the pair shares one attenuator.
    if (IsPairedEntry() && At(IR::GAIN_ADJUST) == 0 && At(IR::GAIN_ADJUST_SECOND) == 0)
      SideByte(IR::ATT, IR::ATT_SECOND, 1 - m_nSide) = att;
    m_EqGraph.Redraw();
    return;
  }
  auto* popup = dynamic_cast<CPDynamicsParameter*>(ParameterPopup());
  if (!popup) return;
  const bool gate = op == CHANNEL_LIBRARY_OP_GATE;
  // Receives the second record that StoreLibraryRecord hands out and is then dropped. A local is
  // enough here because the data is not needed after the call.
  uint8_t scratch[IR::DYNA_BYTES];
  popup->StoreLibraryRecord(&At(gate ? IR::GATE_ON : IR::COMP_ON), &At(gate ? IR::GATE_LINK : IR::COMP_LINK),
                            &At(gate ? IR::GATE : IR::COMP), scratch);
}

// ---- Keys --------------------------------------------------------------------------------------

ui::UINT CPInputChannelLibrary::Neighbour(ui::UINT focus, int key) const { return LibraryFocusMove(kInLibFocus, focus, key); }

// A move onto a slot lands on what its row shows: the knob on a VARI row, the ON button on a
// FIX row (the odd slot's when the mixes are paired).
ui::UINT CPInputChannelLibrary::FitMove(ui::UINT target, ui::UINT from, int key) {
  // The buttons to the left of the three MIX SEND rows, indexed by row, for a LEFT move that finds
  // nothing else to stop at.
  constexpr ui::UINT kRowLeftEdge[] = {kInLibEqOn, kInLibGateOn, kInLibCompOn};
  // LEFT from an odd slot's ON button depends on what the even slot shows. From SO(3), k is 2: an
  // unpaired row gives SP(2), or SO(2) when FIX hides PRE/POST. A paired VARI row gives the pan
  // knob S(2). A paired FIX row has an empty even slot, so the focus leaves the section for
  // kRowLeftEdge[1], the gate's ON button.
  if (key == static_cast<int>(KEY_LEFT) && InLibInFamily(from, kInLibSlotOn, INPUT_CHANNEL_LIBRARY_SLOTS) &&
      ((from - kInLibSlotOn) & 1)) {
    const int k = static_cast<int>(from - kInLibSlotOn) - 1;
    const int even = m_nFirst + k;
    if (!MixPaired(even)) return MixFixed(even) ? SO(k) : SP(k);
    return MixFixed(even) ? kRowLeftEdge[k / 2] : S(k);
  }
  const bool knob = InLibInFamily(target, kInLibSlotKnob, INPUT_CHANNEL_LIBRARY_SLOTS);
  const bool on = InLibInFamily(target, kInLibSlotOn, INPUT_CHANNEL_LIBRARY_SLOTS);
  if (!knob && !on) return target;
  const int k = static_cast<int>(knob ? target - kInLibSlotKnob : target - kInLibSlotOn);
  const int even = (m_nFirst + k) & ~1;
  const bool paired = MixPaired(even);
  // FIX rows hide their knobs, so the focus goes to an ON button instead: S(2) becomes SO(2), or
  // SO(3) when paired, since k | 1 picks the odd slot.
  if (knob && MixFixed(even)) return SO(paired ? (k | 1) : k);
  // The even ON button of a pair is hidden, so SO(2) becomes SO(3); an odd target stays as it is.
  if (on && paired && (k % 2) == 0) return SO(k | 1);
  return target;
}

// Mirrors the focus table, in which RIGHT from the pan knob leads to the list and RIGHT from the
// fader to STORE.
ui::UINT CPInputChannelLibrary::PanelLeaveTarget(bool upper) const { return upper ? kInLibPan : kInLibFader; }

ui::LRESULT CPInputChannelLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    // Another selected channel may be linked differently, so RECALL is enabled or disabled again;
    // the previewed record itself does not depend on the channel.
    case WMU_SEL_INPUT_CHANNEL: Panel().EnableRecall(CanRecallTo(static_cast<int>(wParam))); return 0;
    case WMU_AREA_SCENE: {
      // A change of the surround mode reloads the preview.
      const int first = static_cast<int>(wParam);
      // The message gives a first address and a count: 100 and 3 mean 100 to 102, and a count of 0
      // does nothing. One match suffices, so the loop ends after a single reload.
      for (int a = first; a < first + static_cast<int>(lParam); ++a) {
        int channel = -1, index = -1;
        if (SceneAddressToParam(a, &channel, &index, SCENE_NO_BIT) != SC_SURROUND_MODE) continue;
        LoadSelectedRecord();
        break;
      }
      return 0;
    }
    default: return CPChannelLibrary::WindowProc(msg, wParam, lParam);
  }
}
