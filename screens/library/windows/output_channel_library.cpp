/*
 * Shows one library entry for an output channel, lets its values be edited and sends it to a
 * target output. The entry lives as bytes in the edit buffer, reached through At(): ReadChannel
 * fills it from CSystemData, DrawPreview copies it to the controls, and the click, value and fader
 * handlers write changes back. EntryKind() and the PAIRED byte decide which sections show, whether
 * there is a second side and which targets fit. The compressor and EQ graphs open popups that are
 * loaded from the same bytes and stored back into them. Recall works on a copy of the whole
 * record, which it checks before sending.
 */
#include "screens/library/windows/output_channel_library.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/routing_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/checks/record_checks.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/eq/eq_parameter_hosts.h"

namespace {

using OR = OutputChannelLibraryRecord;

// The preview's own ids run up to 2099, just below this base. LIST and STORE are reached as
// offsets from it, so a new preview control must not take an id from 2100 upward.
constexpr ui::UINT kOutLibBaseId = 2100;
constexpr LibraryWindowLayout kOutLibLayout{"OUTPUT CHANNEL LIBRARY", "OUTPUT VIEW LIBRARY", kOutLibBaseId,
                                            LIBRARY_KIND_OUTPUT_CHANNEL, {769, 431}, {511, 29}};
// The scroll maximum of 9 is the 12 matrix pairs less the 3 rows on view. Change it together with
// the slot count or the number of matrices, or the last matrices go out of reach or the slots run
// past them.
constexpr ChannelLibrarySide kOutLibSide{CS_SELECTED_OUTPUT, DELAY_OUTPUT, DELAY_MAX_OUTPUT, OR::DELAY_ON, OR::DELAY_GANG,
                                         OR::DELAY, OR::DELAY_SECOND, OR::PAIRED, 9, 2064};

// Control ids.
constexpr ui::UINT kOutLibEqOn = 2053, kOutLibCompGraph = 2054, kOutLibCompOn = 2055, kOutLibDelay = 2056,
                   kOutLibDelayOn = 2057, kOutLibDelayKnob = 2058, kOutLibRowPair = 2061, kOutLibSlotKnob = 2065,
                   kOutLibToMatrixOn = 2071, kOutLibPointFirst = 2072, kOutLibPan = 2080, kOutLibStPost = 2081,
                   kOutLibToSt = 2082, kOutLibInsertOn = 2087, kOutLibOn = 2088, kOutLibFader = 2089, kOutLibDca = 2090,
                   kOutLibMute = 2094, kOutLibBal = 2098, kOutLibLcr = 2099;
constexpr ui::UINT kOutLibList = kOutLibBaseId + LIBRARY_PANEL_LIST;
constexpr ui::UINT kOutLibStore = kOutLibBaseId + LIBRARY_PANEL_STORE;
constexpr int kOutLibPoints = 3;

// Sections in client coordinates.
constexpr ui::Rect kOutLibEqRect{7, 60, 113, 149};
constexpr ui::Rect kOutLibCompRect{7, 152, 113, 253};
constexpr ui::Rect kOutLibDelayRect{119, 5, 328, 56};
constexpr ui::Rect kOutLibMatrixRect{119, 60, 328, 407};
constexpr ui::Rect kOutLibPanRect{334, 5, 402, 150};
constexpr ui::Rect kOutLibInsertRect{334, 155, 402, 240};
constexpr ui::Rect kOutLibLcrRect{334, 245, 402, 300};
constexpr ui::Rect kOutLibBalRect{334, 305, 402, 407};
constexpr ui::Rect kOutLibDcaRect{407, 5, 448, 100};
constexpr ui::Rect kOutLibGroupsRect{449, 5, 490, 100};
constexpr ui::Rect kOutLibFaderRect{407, 105, 490, 407};
constexpr int kOutLibRowTop = 18, kOutLibRowPitch = 86, kOutLibSlotLeft = 4, kOutLibSlotPitch = 90;
constexpr int kOutLibScrollLength = 250;

constexpr ui::COLORREF kOutLibKindText = 0x0080FF;
constexpr int kOutLibPanKnobType = 14, kOutLibLevelScale = 5;
constexpr int kOutLibEqTinyGraph = 4, kOutLibCompGraphKind = 3;
constexpr int kOutLibLibraryEvent = 1280;
constexpr int kOutLibOpKind = 12;
constexpr int kOutLibOpOutput = 2;
constexpr uint8_t kOutLibCopyCode = 10;
constexpr int kOutLibScratchScene = 2348;
constexpr int kOutLibStereoBBits = 9950;   // bits 4 and 5 of a STEREO B entry
// Matrix m is output channel 48 + m: the pairing of matrix 4 is asked of output 52.
constexpr int kOutLibMatrixPairFirst = 48;
constexpr int kOutLibSharedGroupFirst = 8;   // groups 9-12 as accessor indices

// Indexed by the record's INSERT_POINT byte, so the order is part of the stored format and must
// not be rearranged. The line breaks split each text over two rows of the label.
constexpr const char* kOutLibInsertTexts[] = {"PRE\nEQ", "PRE\nCOMP", "PRE\nDELAY", "PRE\nFADER", "POST\nON"};

// These four turn an index into a control id. The ranges lie next to other ids: slot knobs
// 2065-2070, send points 2072-2074, DCA 2090-2093, mute 2094-2097. Lengthening one of them means
// renumbering what follows.
constexpr ui::UINT OK(int k) { return kOutLibSlotKnob + static_cast<ui::UINT>(k); }
constexpr ui::UINT OP(int n) { return kOutLibPointFirst + static_cast<ui::UINT>(n); }
constexpr ui::UINT OD(int n) { return kOutLibDca + static_cast<ui::UINT>(n); }
constexpr ui::UINT OM(int n) { return kOutLibMute + static_cast<ui::UINT>(n); }
// Cursor moves: up, down, right, left (0 none). Hidden sections are passed over, so the one
// table serves every kind's layout.
constexpr LibraryFocusRow kOutLibFocus[] = {
    {CHANNEL_LIBRARY_LEFT_ID, {0, CHANNEL_LIBRARY_EQ_GRAPH_ID, CHANNEL_LIBRARY_RIGHT_ID, 0}},
    {CHANNEL_LIBRARY_RIGHT_ID, {0, CHANNEL_LIBRARY_EQ_GRAPH_ID, kOutLibDelayOn, CHANNEL_LIBRARY_LEFT_ID}},
    {CHANNEL_LIBRARY_EQ_GRAPH_ID, {CHANNEL_LIBRARY_LEFT_ID, kOutLibEqOn, kOutLibDelayOn, 0}},
    {kOutLibEqOn, {CHANNEL_LIBRARY_EQ_GRAPH_ID, kOutLibCompGraph, OK(0), 0}},
    {kOutLibCompGraph, {kOutLibEqOn, kOutLibCompOn, OK(2), 0}},
    {kOutLibCompOn, {kOutLibCompGraph, 0, OK(4), 0}},
    {kOutLibDelayOn, {0, OK(0), kOutLibDelayKnob, CHANNEL_LIBRARY_EQ_GRAPH_ID}},
    {kOutLibDelayKnob, {0, OK(1), kOutLibPan, kOutLibDelayOn}},
    {OK(0), {kOutLibDelayOn, OK(2), OK(1), kOutLibEqOn}},   {OK(1), {kOutLibDelayKnob, OK(3), kOutLibPan, OK(0)}},
    {OK(2), {OK(0), OK(4), OK(3), kOutLibCompGraph}},       {OK(3), {OK(1), OK(5), kOutLibInsertOn, OK(2)}},
    {OK(4), {OK(2), OP(0), OK(5), kOutLibCompOn}},          {OK(5), {OK(3), kOutLibToMatrixOn, kOutLibLcr, OK(4)}},
    {OP(0), {OK(4), OP(1), kOutLibToMatrixOn, kOutLibCompOn}}, {OP(1), {OP(0), OP(2), kOutLibToMatrixOn, kOutLibCompOn}},
    {OP(2), {OP(1), 0, kOutLibToMatrixOn, kOutLibCompOn}},  {kOutLibToMatrixOn, {OK(5), 0, kOutLibBal, OP(0)}},
    {kOutLibPan, {0, kOutLibStPost, OD(0), kOutLibDelayKnob}}, {kOutLibStPost, {kOutLibPan, kOutLibToSt, OD(2), OK(1)}},
    {kOutLibToSt, {kOutLibStPost, kOutLibInsertOn, kOutLibFader, OK(1)}},
    {kOutLibInsertOn, {kOutLibToSt, kOutLibLcr, kOutLibFader, OK(3)}},
    {kOutLibLcr, {kOutLibInsertOn, kOutLibBal, kOutLibFader, OK(5)}},
    {kOutLibBal, {kOutLibLcr, 0, kOutLibOn, kOutLibToMatrixOn}},
    {OD(0), {0, OD(1), OM(0), kOutLibPan}}, {OD(1), {OD(0), OD(2), OM(1), kOutLibPan}},
    {OD(2), {OD(1), OD(3), OM(2), kOutLibStPost}}, {OD(3), {OD(2), kOutLibFader, OM(3), kOutLibStPost}},
    {OM(0), {0, OM(1), kOutLibList, OD(0)}}, {OM(1), {OM(0), OM(2), kOutLibList, OD(1)}},
    {OM(2), {OM(1), OM(3), kOutLibList, OD(2)}}, {OM(3), {OM(2), kOutLibFader, kOutLibList, OD(3)}},
    {kOutLibFader, {OM(3), kOutLibOn, kOutLibStore, kOutLibToSt}}, {kOutLibOn, {kOutLibFader, 0, kOutLibStore, kOutLibBal}},
};

// The range is half open: with first 2065 and count 6 it takes 2065 to 2070 and refuses 2071,
// which is the TO MATRIX button.
bool OutLibInFamily(ui::UINT id, ui::UINT first, int count) { return id >= first && id < first + static_cast<ui::UINT>(count); }

}  // namespace

// Has no range check: a number that is neither a mix nor a matrix is taken as stereo, the last two
// outputs being STEREO B. The callers here test 0 to OUTPUT_CHANNELS - 1 first. CanRecallTo and
// EntryHasData compare kinds with < and >, so they rely on the order of the kind values.
int OutputChannelKindOf(int ch) {
  if (param::IsMixOutput(ch)) return OUTPUT_KIND_MIX;
  if (param::IsMatrixOutput(ch)) return OUTPUT_KIND_MATRIX;
  return ch < OUTPUT_CHANNELS - 2 ? OUTPUT_KIND_STEREO_A : OUTPUT_KIND_STEREO_B;
}

CPOutputChannelLibrary::CPOutputChannelLibrary(ui::Window* owner, int channel, int)
    : CPChannelLibrary(kOutLibLayout, kOutLibSide, channel) {
  // Open and Run are called here because virtual calls reach this class's overrides, CreatePreview
  // among them, only once the base constructor has finished. If Open fails, Run is skipped and the
  // object exists without its window.
  if (Open(owner)) Run();
}

// Destroy must run at this level. By the time the base destructor starts, the member controls are
// already gone and virtual calls no longer reach this class.
CPOutputChannelLibrary::~CPOutputChannelLibrary() { Destroy(); }

// ---- Building ----------------------------------------------------------------------------------

void CPOutputChannelLibrary::CreatePreview() {
  uint8_t* b = EditBuffer().data();
  // The OR offsets count from the start of the whole record, but the edit buffer starts at its
  // body, so the header length is taken off before pointing into the buffer.
  const auto at = [b](int offset) { return b + offset - kLibraryBodyAt; };
  CreateHead({7, 5});
  MakeSection(m_grpEq, nullptr, kOutLibEqRect);
  // Places of controls are relative to their section panel, not to the window, so moving a
  // section's rectangle takes its contents along.
  MakeCaption(m_lblEq, "EQ", {4, 2, 40, 15}, &m_grpEq);
  // The graph is given a pointer into the edit buffer, and the compressor graph below gets one
  // too. That is why later redraws pass no data, and why the buffer must keep its storage while
  // the window is open.
  m_EqGraph.CreateKind5({10, 18, 96, 65}, &m_grpEq, at(OR::EQ_BANDS), kOutLibEqTinyGraph, CHANNEL_LIBRARY_EQ_GRAPH_ID);
  MakeToggle(m_btnEqOn, "OFF", {30, 68, 76, 85}, &m_grpEq, kOutLibEqOn);
  MakeSection(m_grpComp, nullptr, kOutLibCompRect);
  MakeCaption(m_lblComp, "COMP", {4, 2, 50, 15}, &m_grpComp);
  m_CompGraph.Create({22, 17}, &m_grpComp, at(OR::COMP), kOutLibCompGraphKind, kOutLibCompGraph);
  MakeToggle(m_btnCompOn, "OFF", {22, 81, 84, 97}, &m_grpComp, kOutLibCompOn);
  MakeSection(m_grpDelay, nullptr, kOutLibDelayRect);
  MakeCaption(m_lblDelay, "DELAY", {4, 2, 46, 15}, &m_grpDelay);
  m_Delay.Create({0, -1}, &m_grpDelay, kOutLibDelay, false, DELAY_OUTPUT);

  MakeSection(m_grpMatrix, "TO MATRIX", kOutLibMatrixRect);
  for (int k = 0; k < OUTPUT_CHANNEL_LIBRARY_SLOTS; ++k) {
    Slot& s = m_aSlots[static_cast<size_t>(k)];
    // Slots fill two columns row by row. Slot 3 has column 1 and row 1, so it sits at x = 4 + 90 =
    // 94 and y = 18 + 86 = 104. An even slot is thus always the left half of a matrix pair.
    const int x = kOutLibSlotLeft + kOutLibSlotPitch * (k % 2);
    const int y = kOutLibRowTop + kOutLibRowPitch * (k / 2);
    CreateSlot(s, &m_grpMatrix, {x, y}, OK(k));
  }
  for (int r = 0; r < 3; ++r) {
    m_aRowPair[static_cast<size_t>(r)].Create({76, kOutLibRowTop + kOutLibRowPitch * r}, &m_grpMatrix,
                                               kOutLibRowPair + static_cast<ui::UINT>(r), true);
    // The pair buttons are disabled because they just display the entry's matrix pairing, which
    // OnPreviewClick has no case for.
    m_aRowPair[static_cast<size_t>(r)].SetEnable(false);
  }
  m_Scroll.Create({186, kOutLibRowTop}, &m_grpMatrix, kOutLibScrollLength, true, true, m_Side.scrollId)
      ->SetRange(0, m_Side.scrollMax, false);
  // The send-mode block lays itself out at the library's places inside the section.
  m_SendMode.Create({0, 0}, &m_grpMatrix, kOutLibToMatrixOn);

  MakeSection(m_grpPan, "PAN", kOutLibPanRect);
  m_knbPan.CreateAt({10, 16}, {10, 66}, &m_grpPan, kOutLibPan, PAN_MAX, kOutLibPanKnobType);
  m_knbPan.SetCaptions("L63", "R63");
  MakeToggle(m_btnStPost, "POST", {6, 90, 62, 106}, &m_grpPan, kOutLibStPost);
  MakeCaption(m_lblPan, "TO ST", {6, 108, 62, 120}, &m_grpPan);
  MakeToggle(m_btnToSt, "OFF", {6, 122, 62, 138}, &m_grpPan, kOutLibToSt);
  MakeSection(m_grpInsert, "INSERT", kOutLibInsertRect);
  m_lblInsertPoint.Create("", {10, 16, 58, 45}, &m_grpInsert, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_LIGHT_CYAN)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBackColour(ui::kBlack);
  MakeToggle(m_btnInsert, "OFF", {10, 50, 58, 67}, &m_grpInsert, kOutLibInsertOn);
  MakeSection(m_grpLcr, "LCR", kOutLibLcrRect);
  MakeToggle(m_btnLcr, "OFF", {10, 18, 58, 35}, &m_grpLcr, kOutLibLcr);
  MakeSection(m_grpBal, "BAL", kOutLibBalRect);
  m_knbBal.CreateAt({10, 16}, {10, 66}, &m_grpBal, kOutLibBal, PAN_MAX, kOutLibPanKnobType);
  m_knbBal.SetCaptions("L63", "R63");
  MakeSection(m_grpDca, "DCA", kOutLibDcaRect);
  MakeSection(m_grpGroups, "MUTE", kOutLibGroupsRect);
  for (int n = 0; n < OUTPUT_CHANNEL_LIBRARY_GROUPS; ++n) {
    char text[4];
    std::snprintf(text, sizeof text, "%d", n + 9);
    // The DCA and mute buttons can share the same rectangles because they have different parent
    // panels. Index n carries the label n + 9, so n = 3 is group 12.
    MakeToggle(m_aDca[static_cast<size_t>(n)], text, {8, 18 + 18 * n, 32, 34 + 18 * n}, &m_grpDca, OD(n));
    MakeToggle(m_aMute[static_cast<size_t>(n)], text, {8, 18 + 18 * n, 32, 34 + 18 * n}, &m_grpGroups, OM(n));
  }
  MakeSection(m_grpFader, nullptr, kOutLibFaderRect);
  m_Fader.Create({21, 6}, {21, 164, 61, 180}, &m_grpFader, kOutLibFader, FADER_LEVEL_MAX, true, true);
  MakeToggle(m_btnOn, "OFF", {9, 196, 73, 222}, &m_grpFader, kOutLibOn);
}

// An output's kind decides its sections: MIX shows them all, MATRIX no matrix sends, pan, DCA
// or LCR, STEREO no pan, DCA or LCR; BAL only for a pair (a STEREO bus always is one).
void CPOutputChannelLibrary::ShowSections(bool shown) {
  for (CCGroupPanel* g : {&m_grpEq, &m_grpComp, &m_grpDelay, &m_grpInsert, &m_grpGroups, &m_grpFader}) g->Show(shown);
  const int kind = EntryKind();
  const bool mix = kind == OUTPUT_KIND_MIX, matrix = kind == OUTPUT_KIND_MATRIX;
  m_grpMatrix.Show(shown && !matrix);
  m_SendMode.Show(shown && !matrix);
  m_grpPan.Show(shown && mix);
  m_grpDca.Show(shown && mix);
  m_grpLcr.Show(shown && mix);
  // Stereo is found by elimination, so BAL shows for any kind other than MIX and MATRIX without
  // looking at its PAIRED byte.
  m_grpBal.Show(shown && (IsPairedEntry() || (!mix && !matrix)));
}

// An entry needs both a status other than empty and a known kind. The kind test keeps DrawPreview
// from reading bytes laid down under a kind this window has no layout for.
bool CPOutputChannelLibrary::EntryHasData() {
  const int kind = EntryKind();
  return EntryStatus() != kStatusEmpty && kind <= OUTPUT_KIND_STEREO_B;
}

// An INITIAL entry fits any valid output because Recall adapts it to the target. Otherwise kind
// and pairing must both agree: a paired MIX entry is refused by a single mix, while a STEREO A
// entry passes the kind test for a STEREO B target.
bool CPOutputChannelLibrary::CanRecallTo(int channel) {
  if (channel < 0 || channel >= OUTPUT_CHANNELS) return false;
  const int kind = EntryKind();
  if (kind == OUTPUT_KIND_INITIAL) return true;
  const int target = OutputChannelKindOf(channel);
  const bool stereo = kind == OUTPUT_KIND_STEREO_A || kind == OUTPUT_KIND_STEREO_B;
  const bool fits = stereo ? target >= OUTPUT_KIND_STEREO_A : kind == target;
  // An entry of an unknown kind holds no data and fits nothing.
  return fits && kind <= OUTPUT_KIND_STEREO_B && (At(OR::PAIRED) != 0) == IsOutputChannelPaired(channel);
}

// One bit stands for two matrices, so both halves of a pair give the same answer. Matrix 19 reads
// byte 19 >> 4 = 1 and bit (19 >> 1) & 7 = 1, and matrix 18 reads the same bit. ReadChannel sets
// the bits with the same arithmetic, and the two must stay in step.
bool CPOutputChannelLibrary::MatrixPaired(int matrix) {
  const int m = std::clamp(matrix, 0, OUTPUT_CHANNEL_LIBRARY_MATRICES - 1);
  return (At(OR::MATRIX_PAIRING + (m >> 4)) >> ((m >> 1) & 7)) & 1;
}

// Returns a reference into the entry, so callers assign through it. Side 0 is the first channel
// and any other value the second. A matrix outside 0 to 23 is clamped to the nearest end so that
// it cannot touch neighbouring fields.
uint8_t& CPOutputChannelLibrary::Send(int side, int matrix) {
  return At((side == 0 ? OR::SENDS : OR::SENDS_SECOND) + std::clamp(matrix, 0, OUTPUT_CHANNEL_LIBRARY_MATRICES - 1));
}

// ---- Drawing -----------------------------------------------------------------------------------

void CPOutputChannelLibrary::ShowCentredKnob(CCKnob& knob, int value) {
  // The record keeps pan and balance as signed distances from the centre, while the knob counts
  // from 0 to PAN_MAX. A stored 0 lands on PAN_CENTRE, and the clamp catches bytes beyond either
  // end.
  const int v = std::clamp(value + PAN_CENTRE, 0, PAN_MAX);
  knob.SetValue(v);
  knob.SetName(PanText(v));
}

void CPOutputChannelLibrary::DrawPreview() {
  const int kind = EntryKind();
  const bool stereo = kind == OUTPUT_KIND_STEREO_A || kind == OUTPUT_KIND_STEREO_B;
  // INITIAL is tested before the data flag, so such an entry keeps its own title even when there
  // is no data to draw.
  const char* text = kind == OUTPUT_KIND_INITIAL ? "INITIAL" : !m_bHasData ? "NO DATA" : stereo ? "STEREO" : kind == 1 ? "MATRIX" : "MIX";
  const bool sides = m_bHasData && (stereo || IsPairedEntry());
  // Without a second side the selection falls back to the first. Otherwise a side chosen on a
  // paired entry would carry over, and a single entry would be drawn and edited through its
  // second-side bytes.
  if (!sides) m_nSide = 0;
  ShowHead(text, m_bHasData ? kOutLibKindText : ui::kWhite, sides, sides && !stereo);
  if (!m_bHasData) return;
  ShowOnButton(m_btnEqOn, At(OR::EQ_ON), "EQ ON", "EQ OFF");
  ShowOnButton(m_btnCompOn, At(OR::COMP_ON), "COMP ON", "COMP OFF");
  m_EqGraph.Redraw();
  m_CompGraph.Invalidate();
  m_Delay.SetOn(At(OR::DELAY_ON) != 0);
  ShowShownDelay();
  m_SendMode.SetOn(At(OR::TO_MATRIX_ON) != 0);
  // A stored point above 2 is shown as the last one, so exactly one of the three mode buttons is
  // lit. The record byte itself is not changed.
  const int point = std::min<int>(At(OR::MATRIX_POINT), kOutLibPoints - 1);
  for (int n = 0; n < kOutLibPoints; ++n) m_SendMode.Mode(n).SetState(n == point ? 1 : 0, false);
  ShowCentredKnob(m_knbPan, static_cast<int8_t>(SideByte(OR::PAN, OR::PAN_SECOND, m_nSide)));
  ShowOnButton(m_btnToSt, At(OR::TO_ST));
  ShowOnButton(m_btnStPost, At(OR::ST_POST), "POST", "PRE");
  if (kind != OUTPUT_KIND_MATRIX) DrawMatrixSends();
  ShowOnButton(m_btnInsert, At(OR::INSERT_ON));
  const int insert = At(OR::INSERT_POINT);
  // A stored point past the end of the table shows an empty label. The byte is unsigned, so a
  // negative index cannot occur.
  m_lblInsertPoint.SetText(insert < static_cast<int>(std::size(kOutLibInsertTexts)) ? kOutLibInsertTexts[insert] : "");
  ShowOnButton(m_btnLcr, At(OR::LCR_ON));
  ShowCentredKnob(m_knbBal, static_cast<int8_t>(At(OR::BALANCE)));
  ShowOnButton(m_btnOn, At(OR::CHANNEL_ON));
  m_Fader.SetValue(std::min<int>(At(OR::FADER), FADER_LEVEL_MAX));
  for (int n = 0; n < OUTPUT_CHANNEL_LIBRARY_GROUPS; ++n) {
    // Bit n of the byte is group n + 9: a value of 0x05 lights groups 9 and 11.
    m_aDca[static_cast<size_t>(n)].SetState((At(OR::DCA_HIGH) >> n) & 1, false);
    m_aMute[static_cast<size_t>(n)].SetState((At(OR::MUTE_HIGH) >> n) & 1, false);
  }
}

void CPOutputChannelLibrary::ShowShownDelay() { m_Delay.ShowValue(Delay(m_nSide)); }

void CPOutputChannelLibrary::ResetDelayRange() { m_Delay.SetRange(DELAY_OUTPUT, true); }

void CPOutputChannelLibrary::DrawMatrixSends() {
  for (int r = 0; r < 3; ++r) m_aRowPair[static_cast<size_t>(r)].SetPairState(MatrixPaired(m_nFirst + 2 * r), 0);
  for (int k = 0; k < OUTPUT_CHANNEL_LIBRARY_SLOTS; ++k) DrawSlot(k);
}

// Slot k shows matrix m_nFirst + k, numbered from 1 on screen. When the matrices are paired, the
// even slot's knob is the pan and the odd one's the level, so one knob has to switch its caption,
// range and dB display as the list scrolls. With m_nFirst = 4, slot 0 is matrix 5 on screen and
// turns into PAN if 5 and 6 are a pair.
void CPOutputChannelLibrary::DrawSlot(int k) {
  Slot& s = m_aSlots[static_cast<size_t>(k)];
  const int matrix = m_nFirst + k;
  ShowSlotHead(s, matrix + 1, kOutLibMatrixPairFirst + matrix);
  const bool panSlot = (matrix & 1) == 0 && MatrixPaired(matrix);
  s.caption.SetText(panSlot ? "PAN" : "LEVEL");
  SetSlotRange(s, panSlot);
  s.db.Show(!panSlot);
  ShowSendByte(s.knob, Send(m_nSide, matrix), kOutLibLevelScale);
}

// ---- Preview edits -----------------------------------------------------------------------------

bool CPOutputChannelLibrary::OnPreviewClick(ui::UINT id, int state) {
  const auto on = static_cast<uint8_t>(state != 0);
  switch (id) {
    case kOutLibEqOn: At(OR::EQ_ON) = on; return true;
    case kOutLibCompOn: At(OR::COMP_ON) = on; return true;
    case kOutLibDelayOn: At(OR::DELAY_ON) = on; return true;
    case kOutLibInsertOn: At(OR::INSERT_ON) = on; return true;
    case kOutLibOn: At(OR::CHANNEL_ON) = on; return true;
    case kOutLibLcr: At(OR::LCR_ON) = on; return true;
    case kOutLibToSt: At(OR::TO_ST) = on; return true;
    case kOutLibStPost: At(OR::ST_POST) = on; return true;
    case kOutLibToMatrixOn: At(OR::TO_MATRIX_ON) = on; return true;
    default: break;
  }
  if (OutLibInFamily(id, kOutLibPointFirst, kOutLibPoints)) {
    // The byte holds the chosen button's index, so a click replaces the former choice: id 2073
    // stores 1.
    At(OR::MATRIX_POINT) = static_cast<uint8_t>(id - kOutLibPointFirst);
    return true;
  }
  const bool dca = OutLibInFamily(id, kOutLibDca, OUTPUT_CHANNEL_LIBRARY_GROUPS);
  if (dca || OutLibInFamily(id, kOutLibMute, OUTPUT_CHANNEL_LIBRARY_GROUPS)) {
    uint8_t& byte = At(dca ? OR::DCA_HIGH : OR::MUTE_HIGH);
    // Just the clicked group's bit changes. Id 2096 is mute index 2, giving mask 4 for group 11,
    // and the other bits of the byte stay as they are.
    const auto mask = static_cast<uint8_t>(1u << (id - (dca ? kOutLibDca : kOutLibMute)));
    byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask);
    return true;
  }
  return false;
}

bool CPOutputChannelLibrary::OnPreviewValue(ui::UINT id, int value) {
  if (id == kOutLibDelayKnob) {
    SetDelay(value);
    return false;
  }
  if (id == kOutLibPan) {
    // Outputs have no pan modes: only the shown side moves.
    SideByte(OR::PAN, OR::PAN_SECOND, m_nSide) = static_cast<uint8_t>(std::clamp(value, 0, PAN_MAX) - PAN_CENTRE);
    return true;
  }
  if (id == kOutLibBal) {
    // The difference may be negative and is stored as a two's complement byte; DrawPreview casts
    // it back to int8_t before showing it.
    At(OR::BALANCE) = static_cast<uint8_t>(std::clamp(value, 0, PAN_MAX) - PAN_CENTRE);
    return true;
  }
  if (!OutLibInFamily(id, kOutLibSlotKnob, OUTPUT_CHANNEL_LIBRARY_SLOTS)) return false;
  const int matrix = m_nFirst + static_cast<int>(id - kOutLibSlotKnob);
  const bool paired = MatrixPaired(matrix);
  // The same byte is a pan for the even half of a paired matrix and a level otherwise, the rule
  // DrawSlot follows. With m_nFirst = 6, knob id 2068 is matrix 9: if paired, its level goes to
  // both sides. A pan, or a level to an unpaired matrix, changes the shown side alone.
  if (paired && (matrix & 1) == 0) {
    Send(m_nSide, matrix) = param::PanFormByte(std::clamp(value, 0, PAN_MAX));
  } else {
    const auto level = static_cast<uint8_t>(std::clamp(value, 0, FADER_LEVEL_MAX));
    Send(m_nSide, matrix) = level;
    if (paired) Send(1 - m_nSide, matrix) = level;   // a pair's level is one for both sides
  }
  return true;
}

void CPOutputChannelLibrary::OnFader(int value) { At(OR::FADER) = static_cast<uint8_t>(std::clamp(value, 0, FADER_LEVEL_MAX)); }

// ---- Parameter popups --------------------------------------------------------------------------

bool CPOutputChannelLibrary::IsGraph(ui::UINT id) const { return id == CHANNEL_LIBRARY_EQ_GRAPH_ID || id == kOutLibCompGraph; }

// The popup is filled from the entry before it is handed over, because RunParameterPopup takes
// ownership and the pointer here is empty afterwards. If its window could not be created, it is
// released on return and no operation is started.
void CPOutputChannelLibrary::OpenGraphPopup(ui::UINT graph) {
  if (graph == CHANNEL_LIBRARY_EQ_GRAPH_ID) {
    auto popup = std::make_unique<CPOutputEqParameter>(this, -1);
    if (!popup->IsCreated()) return;
    popup->Section().LoadLibraryRecord(At(OR::EQ_ON), &At(OR::EQ_BANDS));
    RunParameterPopup(std::move(popup), CHANNEL_LIBRARY_OP_EQ);
    return;
  }
  auto popup = std::make_unique<CPDynamicsParameter>("OUTPUT COMP PARAMETER", ui::Rect{0, 0, 606, 454}, this, DYNA_POPUP_COMP,
                                                     IsPairedEntry() ? 2 : 1);
  if (!popup->IsCreated()) return;
  popup->LoadLibraryRecord(At(OR::COMP_ON), At(OR::COMP_LINK), &At(OR::COMP), m_aScratch);
  // The compressor popup runs under the gate operation code. TakePopupValues tells EQ from
  // everything else, so any code other than the EQ one leads to the dynamics branch.
  RunParameterPopup(std::move(popup), CHANNEL_LIBRARY_OP_GATE);
}

// The way back from OpenGraphPopup. The cast yields null when the popup is absent or of another
// type, and the entry then keeps its values. The same scratch bytes must go in and out, as the
// dynamics popup handles them beside the entry's own compressor data.
void CPOutputChannelLibrary::TakePopupValues() {
  if (PendingOp() == CHANNEL_LIBRARY_OP_EQ) {
    if (auto* popup = dynamic_cast<CPOutputEqParameter*>(ParameterPopup()))
      popup->Section().StoreLibraryRecord(&At(OR::EQ_ON), &At(OR::EQ_BANDS));
    m_EqGraph.Redraw();
    return;
  }
  if (auto* popup = dynamic_cast<CPDynamicsParameter*>(ParameterPopup()))
    popup->StoreLibraryRecord(&At(OR::COMP_ON), &At(OR::COMP_LINK), &At(OR::COMP), m_aScratch);
}

// ---- STORE and RECALL --------------------------------------------------------------------------

void CPOutputChannelLibrary::ReadChannel(int ch) {
  CSystemData* sd = CSystemData::Instance();
  // With no system data or a channel out of range, the edit buffer is left exactly as it was.
  if (!sd || ch < 0 || ch >= OUTPUT_CHANNELS) return;
  const int kind = OutputChannelKindOf(ch);
  const bool mix = kind == OUTPUT_KIND_MIX, matrix = kind == OUTPUT_KIND_MATRIX, stereo = !mix && !matrix;
  const bool paired = stereo || IsOutputChannelPaired(ch);
  // Either half of a pair stores the whole pair, first channel first: output 13 in a pair gives 12
  // and 13. An unpaired 13 gives 13 twice, so its second-side fields repeat the first.
  const int first = paired ? ch & ~1 : ch;
  const int second = paired ? first + 1 : first;
  // The fields of other kinds are left 0, never what the previous entry held.
  std::fill(EditBuffer().begin(), EditBuffer().end(), 0);
  // Cuts the value to one byte. A pan left of centre arrives negative and is kept as two's
  // complement.
  const auto put = [this](int at, int value) { At(at) = static_cast<uint8_t>(value); };
  put(OR::KIND, kind);
  put(OR::PAIRED, paired);
  if (mix) put(OR::MIX_FIXED, IsMixBusFixed(ch));
  put(OR::PAIR_FLAG_2211, GetOutputPairFlag2211(ch));
  put(OR::PAIR_FLAG_2214, GetOutputPairFlag2214(ch));
  // Copied as one block, so the record's band bytes must keep the layout of the scene data. The
  // compressor's 8 bytes below are taken the same way.
  sd->GetSceneStr(OutputEqParamAddress(ch, 0, 0), &At(OR::EQ_BANDS), OR::EQ_BAND_BYTES);
  put(OR::EQ_ON, GetOutputEqOn(ch));
  put(OR::COMP_ON, GetOutputCompOn(ch));
  put(OR::COMP_LINK, GetOutputCompLink(ch));
  sd->GetSceneStr(OutputCompParamAddress(ch, 0), &At(OR::COMP), 8);
  put(OR::DELAY_ON, GetDelayOn(DELAY_OUTPUT, ch));
  put(OR::DELAY_GANG, GetDelayGang(DELAY_OUTPUT, ch));
  SetWord(OR::DELAY, GetDelayTime(DELAY_OUTPUT, first));
  SetWord(OR::DELAY_SECOND, GetDelayTime(DELAY_OUTPUT, second));
  // Steps by pairs and asks the even matrix of each. The bits are only ever ORed in, here and in
  // the DCA and mute loops, which depends on the buffer having been zeroed above.
  for (int m = 0; m < OUTPUT_CHANNEL_LIBRARY_MATRICES; m += 2)
    if (IsOutputChannelPaired(kOutLibMatrixPairFirst + m)) At(OR::MATRIX_PAIRING + (m >> 4)) |= static_cast<uint8_t>(1 << ((m >> 1) & 7));
  if (!matrix) {
    for (int m = 0; m < OUTPUT_CHANNEL_LIBRARY_MATRICES; ++m) {
      Send(0, m) = static_cast<uint8_t>(GetOutputMatrixSendLevel(first, m));
      Send(1, m) = static_cast<uint8_t>(GetOutputMatrixSendLevel(second, m));
    }
    put(OR::TO_MATRIX_ON, GetOutputToMatrixOn(ch));
    put(OR::MATRIX_POINT, mix ? GetMixMatrixSendPoint(ch) : GetStereoMatrixSendPoint(ch));
  }
  if (mix) {
    put(OR::PAN, GetOutputPan(first) - PAN_CENTRE);
    put(OR::PAN_SECOND, GetOutputPan(second) - PAN_CENTRE);
    put(OR::TO_ST, GetOutputToStereo(ch));
    put(OR::ST_POST, GetMixToStereoPrePost(ch));
    put(OR::SURROUND, IsMixPairSurround(ch));
    put(OR::LCR_ON, GetOutputLcrOn(ch));
    put(OR::CSR, GetOutputCsr(ch));
    // Index 0 asks for accessor group 8, which is group 9 on screen, and goes to bit 0.
    for (int n = 0; n < OUTPUT_CHANNEL_LIBRARY_GROUPS; ++n)
      At(OR::DCA_HIGH) |= static_cast<uint8_t>((GetOutputDcaAssign(ch, kOutLibSharedGroupFirst + n) ? 1 : 0) << n);
  }
  put(OR::INSERT_ON, GetOutputInsertOn(ch));
  put(OR::INSERT_POINT, GetOutputInsertPoint(ch));
  put(OR::CHANNEL_ON, GetOutputChannelOn(ch));
  put(OR::FADER, GetOutputFader(ch));
  put(OR::BALANCE, GetOutputBalance(ch) - PAN_CENTRE);
  const bool stereoB = kind == OUTPUT_KIND_STEREO_B;
  // Just a STEREO B entry takes these two from the scene; the other kinds store the fixed values 1
  // and 0, not the 0 left by the fill.
  put(OR::STEREO_B_BIT4, stereoB ? sd->GetSceneBit(kOutLibStereoBBits, 4) : 1);
  put(OR::STEREO_B_BIT5, stereoB ? sd->GetSceneBit(kOutLibStereoBBits, 5) : 0);
  put(OR::FLAG_9944, GetOutputFlag9944(ch));
  for (int n = 0; n < OUTPUT_CHANNEL_LIBRARY_GROUPS; ++n)
    At(OR::MUTE_HIGH) |= static_cast<uint8_t>((GetOutputMuteGroupAssign(ch, kOutLibSharedGroupFirst + n) ? 1 : 0) << n);
  // Not part of the entry: this refreshes the second block that the compressor popup is given
  // along with the record.
  sd->GetSceneStr(kOutLibScratchScene, m_aScratch, sizeof m_aScratch);
}

void CPOutputChannelLibrary::Recall() {
  CSystemData* sd = CSystemData::Instance();
  const int target = m_nTarget;
  if (!sd || target < 0 || target >= OUTPUT_CHANNELS) return;
  const bool paired = IsOutputChannelPaired(target);
  // An INITIAL entry is shaped to the target in the edit buffer before the record is built. A
  // paired target gets its sides panned fully left and right (-63 and 63), a single one the
  // centre. KIND is overwritten too, so EntryKind() no longer says INITIAL after this block.
  if (EntryKind() == OUTPUT_KIND_INITIAL) {
    FitPairedSends(OR::MATRIX_PAIRING, OR::SENDS, OR::SENDS_SECOND, OUTPUT_CHANNEL_LIBRARY_MATRICES, kOutLibMatrixPairFirst, paired);
    At(OR::PAN) = static_cast<uint8_t>(paired ? -63 : 0);
    At(OR::PAN_SECOND) = static_cast<uint8_t>(paired ? 63 : 0);
    At(OR::COMP_LINK) = paired;
    At(OR::KIND) = static_cast<uint8_t>(OutputChannelKindOf(target));
    At(OR::PAIRED) = paired;
  }
  std::vector<uint8_t> record = RecallRecord();
  // ReadChannel stores the first side's sends twice for an unpaired output. The copy being sent
  // gets zeros there, while the edit buffer keeps its bytes.
  if (!record[OR::PAIRED]) std::fill(record.begin() + OR::SENDS_SECOND, record.begin() + OR::SENDS_SECOND + OUTPUT_CHANNEL_LIBRARY_MATRICES, 0);
  // Must come after the last change to the record and before the first send, since both sends
  // below take these same bytes.
  CheckOutputChannelData(record.data(), Panel().GetCurrentNumber(), nullptr);
  const bool preview = Preview();
  SendRecordCopy(kOutLibCopyCode, target, record, preview);
  sd->SendOutputLibraryEvent(kOutLibLibraryEvent, target, record.data(), static_cast<int>(record.size()));
  // A preview stops here: the record has gone out, but the channel library event and the tracking
  // data are left for a real recall.
  if (preview) return;
  // The last argument is bits 4 and 5 of the first compressor byte: 0x25 gives 2.
  sd->SendChannelLibraryEvent(kOutLibOpKind, kOutLibOpOutput, target, 0, (record[OR::COMP] >> 4) & 3);
  const bool stereo = param::IsStereoOutput(target);
  // Stereo outputs share one bit per pair, so the first two give bit 0 and the next two bit 1.
  // Other outputs have a bit each within a byte of eight: output 13 uses bit 5.
  const int bit = stereo ? ((target - OUTPUT_STEREO_FIRST) & 15) >> 1 : target & 7;
  const bool word = paired && !stereo;
  // For a paired MIX or MATRIX target the word flag is set and the addresses start at the even
  // channel: a recall to output 13 passes those of 12. A stereo target keeps its own number and no
  // word flag.
  const int at = word ? target & ~1 : target;
  WriteTracking(OutputTrackingBitAddress(46, target), bit, OutputTrackingByteAddress(176, at), OutputTrackingByteAddress(880, at), word,
                record[OR::FADER]);
}

// ---- Keys --------------------------------------------------------------------------------------

ui::UINT CPOutputChannelLibrary::Neighbour(ui::UINT focus, int key) const { return LibraryFocusMove(kOutLibFocus, focus, key); }

ui::UINT CPOutputChannelLibrary::PanelLeaveTarget(bool upper) const { return upper ? kOutLibPan : kOutLibFader; }

ui::LRESULT CPOutputChannelLibrary::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  if (msg == WMU_SEL_OUTPUT_CHANNEL) {
    // Whether the entry fits depends on the target, so RECALL is enabled or disabled anew each
    // time this message brings a newly selected output in wParam. The message ends here and is not
    // passed to the base class.
    Panel().EnableRecall(CanRecallTo(static_cast<int>(wParam)));
    return 0;
  }
  return CPChannelLibrary::WindowProc(msg, wParam, lParam);
}
