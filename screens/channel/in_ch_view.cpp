/*
 * Shows the settings of one input channel, or of a linked pair side by side, and turns clicks and
 * knob moves into data writes. WindowProc takes in all messages: control messages go to the
 * setters through OnCtrlClick and OnCtrlValue, and data-change messages go to handlers that find
 * out which part is touched and call its Show method, which reads the store again. SetChannel must
 * fix m_nChannel and m_bPaired before anything is shown, as the Show methods take channels and
 * panel indexes from them. m_nFirstMix does the same for the MIX sends and is moved by OnVScroll.
 * The scroll position is kept outside the page, so it outlives the window.
 */
#include "screens/channel/in_ch_view.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/popup_stack.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/eq_accessors.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/patch_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/accessors/unit_port_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/slow_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/channel/send_panel_paint.h"
#include "sections/meter/meter_group.h"

// The order matters: for a single channel DrawSections stops after IN_CH_VIEW_SINGLE_SECTIONS
// entries, so the frames that belong to a pair's second channel have to stay at the end.
const std::array<ui::Rect, IN_CH_VIEW_SECTIONS> InChViewSectionRects = {{
    {5, 67, 241, 181},    // head amp and unit panels
    {258, 6, 429, 57},    // first DELAY
    {5, 185, 241, 264},   // EQ
    {5, 268, 241, 347},   // GATE
    {5, 351, 241, 430},   // COMP
    {258, 67, 430, 430},  // first MIX SEND panel
    {635, 26, 695, 243},  // DCA and MUTE
    {635, 247, 695, 305}, // SAFE
    {635, 312, 695, 353}, // LCR
    {635, 358, 695, 429}, // INSERT
    {701, 203, 776, 429}, // fader, CUE, ON
    {434, 6, 605, 57},    // second DELAY
    {434, 67, 606, 430},  // second MIX SEND panel
}};

namespace {

constexpr ui::COLORREF kBack = ui::RGB(57, 57, 57);

// Scene parameter ids whose changes the page follows.
constexpr int kLcr = 4191;
constexpr int kVariPanLinkStereo = 6293;
constexpr int kDcaAssign = 10072;
constexpr int kMuteAssign = 10120;
// A Scene write of this many bytes or more makes OnSceneChange read the whole page again instead
// of decoding each address.
constexpr int kWholePageWrite = 101;
// Distance between the control ids of the two unit panels. OnUnitPanelControl takes it off again
// to get the control within its panel, so it must be larger than the highest control number a
// panel uses.
constexpr ui::UINT kUnitPanelIdStep = 13;
constexpr ui::UINT kDelayIdStep = 3;
constexpr int kMixScrollPage = 3;   // send pairs a page of the MIX SEND scroll bar moves
constexpr int kGateGraphKind = 0;   // the smallest gate graph
constexpr int kCompGraphKind = DYNA_COMP_SMALL;
// Scene parameters the graphs and the delays draw from.
constexpr int kEqBandsLast = 10207;
constexpr int kGateParamsLast = 10627;
constexpr int kCompParamsLast = 10819;
// Common Setup bytes the delay's display units follow.
constexpr int kDelayScaleBytes[] = {28, CM_FRAME_RATE, CM_TEMPO, CM_DELAY_SCALE, CM_SAMPLING_MODE};
// The Fader area: touch bits and live values of the console's faders and pan knobs (a pan
// stored as pan - 63).
constexpr int kLiveFaderBits = 0;
constexpr int kLiveFaders = 16;
constexpr int kLivePanBits = 242;
constexpr int kLivePans = 258;   // a write this long (a recall) re-reads the page

// Meter-buffer rows of the page's meters: the head amps of CH 1-96 and of the stereo inputs
// by channel, the rest by slot of the Scene's slow layout.
constexpr int kHeadAmpMeters = 1664;
constexpr int kHeadAmpHolds = 1760;
// These two bases are added to the full channel number, which starts at 96 for stereo inputs.
// Channel 96 therefore reads meter row 1856 + 96 = 1952 and hold row 1872 + 96 = 1968.
constexpr int kStereoHeadAmpMeters = 1856;
constexpr int kStereoHeadAmpHolds = 1872;
constexpr int kEqMeterSlot = 0;
constexpr int kGateReductionSlot = 96;
constexpr int kGateLevelSlot = 24;
constexpr int kCompReductionSlot = 120;
constexpr int kCompLevelSlot = 72;
constexpr int kFaderMeterSlot = 144;
constexpr int kFaderHoldSlot = 168;
// Engine Setup byte 158 bits 0-2: the inputs' metering point; all clear meters the head amp.
constexpr int kInputMeterPointMask = 0x07;
// Console Setup byte 264, bit of an engine: it has CH 49-96 and ST IN 5-8 to meter.
constexpr int kEngineChannelsByte = 264;
constexpr int kUpperMonoFirst = 48;
constexpr int kUpperStereoFirst = 104;
// The channel meters' second colour, bit c & 7 of byte c / 8 for input channel c; the page
// only points its meters at it.
uint8_t gInputMeterColour[(INPUT_CHANNELS + 7) / 8] = {};

// Where the de-emphasis state of a port pair is kept: Common Setup byte 49 (a bit per internal
// pair), Console Setup 240-241, Console Status 1 bytes 80-85 and the Engine Status unit records.
constexpr int kDeEmphasisSide = 49;
constexpr int kInternalPortFirst = 320;
constexpr int kInternalPairs = 6;
constexpr int kConsoleStatusDeEmphasis = 80;
constexpr int kEngineStatusUnitFirst = 96;
constexpr int kEngineStatusUnitStride = 160;
// Counted from the start of the area and not from the unit's record: the bytes are 112-127 for
// unit 0 and 272-287 for unit 1. Each byte stands for two ports, so 16 of them cover a unit's 32.
constexpr int kEngineStatusDeEmphasis = 112;   // 16 bytes of a unit's record
constexpr int kEngineStatusDeEmphasisBytes = 16;
constexpr int kInputUnits = 16;
constexpr int kPortsPerUnit = 32;
// Unit area: the types of the 16 input units, one byte each.
constexpr int kUnitTypes = 4;

constexpr int kSendPanFlag = param::PAN_FORM_BIT;
constexpr int kSendValueMask = 0x7F;
constexpr int kSendSignBit = 0x40;

constexpr char kInLibraryText[] = "INPUT CH LIBRARY \x1A\x1B";
constexpr ui::Point kPanelOrigin[2] = {{258, 67}, {434, 67}};
constexpr ui::Point kScrollPaired{608, 85};
constexpr ui::Point kScrollSingle{432, 85};
constexpr int kScrollLength = 265;
constexpr ui::Size kPanelSize{172, 363};
constexpr int kRowPitch = 89;
constexpr int kColumnPitch = 86;
constexpr int kNumberPitch = 94;
constexpr int kSendKnobType = 3;
constexpr int kPanKnobType = 14;
constexpr int kNumberFont = 13;
constexpr int kShortNameFont = 12;

constexpr const char* kInsertPointTexts[] = {"PRE\nEQ", "POST\nEQ", "PRE\nCOMP", "PRE\nDELAY", "PRE\nFADER"};
constexpr const char* kMinusInfinity = "-\x10\x11";

// The position counts MIX pairs, not MIX channels. lastThumb is the last position requested of
// OnVScroll, which uses it to drop a repeated thumb message.
struct MixScroll {
  int position = 0;
  int lastThumb = 0;
};
// A function-local static, so a page opened later finds the scroll position of the one before it.
// ResetMixScroll puts it back to the first pair.
MixScroll& SharedScroll() {
  static MixScroll scroll;
  return scroll;
}

CSystemData* Store() { return CSystemData::Instance(); }

ui::Rect Offset(const ui::Rect& r, ui::Point by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

void OnOff(CCButton& button, int value) {
  button.SetText(value ? "ON" : "OFF");
  button.SetState(value ? 1 : 0, false);
}

// The knob value of a send byte: a level 0-127, or a signed 7-bit pan shown as pan + 63
// (a pan of -64 from outside shows as the leftmost pan).
bool SendIsPan(int byte) { return (byte & kSendPanFlag) != 0; }
// Extends the sign of the 7-bit pan by taking 128 off when bit 6 is set: low bits 0x7F are 127 -
// 128 = -1, shown as 62, one step left of the centre at 63. The flag doubles as that 128, so its
// value matters here and not just its position.
int SendPanValue(int byte) {
  int pan = byte & kSendValueMask;
  if (pan & kSendSignBit) pan -= kSendPanFlag;
  return std::clamp(pan + PAN_CENTRE, 0, PAN_MAX);
}

CCButton& MakeButton(CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id) {
  b.Create(text, ui::WS_VISIBLE, r, parent, id, BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
  return b;
}

// Labels get CONTROL_ID_NONE, as the page has no need to tell them apart in its message handlers.
CCLabel& MakeLabel(CCLabel& l, const char* text, const ui::Rect& r, ui::Window* parent) {
  l.Create(text, r, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  return l;
}

}  // namespace

void CFInChView::ResetMixScroll() { SharedScroll() = MixScroll{}; }

CFInChView::~CFInChView() {
  // A popup still open goes with the page.
  ClosePopup();
  // Done in the destructor's body, while the controls held as members still exist. Left to a base
  // class, the window would go after its members had been destroyed.
  Destroy();
}

// The console's selected channel, read from the store on each call. It can be the odd member of a
// pair, whereas m_nChannel is then the even one, so the two must not be swapped freely.
int CFInChView::Selected() const {
  const CSystemData* sd = Store();
  return sd ? sd->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) : 0;
}

// True for the channels that have a panel on the page. The Show methods test it before they use
// channel - m_nChannel as an index, which is then 0 or 1.
bool CFInChView::Belongs(int channel) const {
  return channel == m_nChannel || (m_bPaired && channel == m_nChannel + 1);
}

// ---- Creation ---------------------------------------------------------------------------

int CFInChView::OnCreate() {
  m_TitleBar.Create({0, 0}, this, ID_TITLE_BAR, true, false, TITLE_CH_VIEW, 0, 0);
  m_aUnitPanel[0].Create({85, 71}, this, ID_UNIT_PANEL);
  m_aUnitPanel[1].Create({165, 71}, this, ID_UNIT_PANEL + kUnitPanelIdStep);
  CSystemData* sd = Store();
  // Stands in for the Scene when there is no store. It is static so that the address handed to the
  // graphs stays valid after OnCreate returns.
  static const uint8_t kNoData[64] = {};
  const uint8_t* scene = sd ? sd->m_abyScene : kNoData;
  // The graph starts with empty high-pass references; ShowEqGraph gives it the addresses of the
  // shown channel once one is set.
  m_EqGraph.Create({95, 190, 181, 237}, this, scene, EqHpfRefs{}, EQG_INPUT_TINY, ID_EQ_GRAPH);
  m_GateGraph.Create({113, 269}, this, scene, kGateGraphKind, ID_GATE_GRAPH);
  m_CompGraph.Create({113, 352}, this, scene, kCompGraphKind, ID_COMP_GRAPH);
  m_aDelayUnit[0].Create({258, 6}, this, ID_DELAY, false, DELAY_INPUT);
  m_aDelayUnit[1].Create({434, 6}, this, ID_DELAY + kDelayIdStep, false, DELAY_INPUT);

  m_HeadAmpMeters.Create({9, 71, 84, 142}, this, LevelMeterPanel::Small);
  m_EqMeters.Create({9, 189, 84, 260}, this, LevelMeterPanel::Small);
  m_aDynaMeters[0].Create({9, 272, 107, 343}, this);
  m_aDynaMeters[1].Create({9, 355, 107, 426}, this);
  m_ChannelMeters.Create({701, 26, 776, 198}, this, LevelMeterPanel::Tall);
  MakeButton(m_GainGang, "GAIN GANG", {9, 143, 83, 160}, this, ID_GAIN_GANG);
  MakeButton(m_AbLink, "A/B LINK", {9, 161, 83, 178}, this, ID_AB_LINK);
  MakeLabel(m_EqLabel, "EQ", {192, 186, 233, 205}, this);
  MakeButton(m_EqOn, "", {191, 242, 232, 259}, this, ID_EQ_ON);
  MakeLabel(m_GateLabel, "GATE", {192, 269, 233, 288}, this);
  MakeLabel(m_CompLabel, "COMP", {192, 352, 233, 371}, this);
  MakeButton(m_GateOn, "", {191, 325, 232, 342}, this, ID_GATE_ON);
  MakeButton(m_CompOn, "", {191, 408, 232, 425}, this, ID_COMP_ON);
  MakeLabel(m_aDelayLabel[0], "DELAY", {262, 11, 299, 24}, this);
  MakeLabel(m_aDelayLabel[1], "DELAY", {438, 11, 475, 24}, this);

  CreateMixSendPanel(0);
  CreateMixSendPanel(1);
  m_Scroll.Create(kScrollPaired, this, kScrollLength, true, true, ID_MIX_SCROLL)->SetRange(0, MIX_SCROLL_MAX, false);

  MakeLabel(m_DcaLabel, "DCA", {636, 27, 665, 43}, this);
  MakeLabel(m_MuteLabel, "MUTE", {665, 27, 694, 43}, this);
  // Twelve rows, 16 pixels apart: the last, n = 11, spans 224 to 239 and still ends inside the
  // section's frame at 243. The ids follow n, and OnCtrlClick gets the group back by subtraction.
  for (int n = 0; n < 12; ++n) {
    char text[12];
    std::snprintf(text, sizeof text, "%d", n + 1);
    MakeButton(m_aDca[static_cast<size_t>(n)], text, {641, 48 + 16 * n, 661, 63 + 16 * n}, this,
               ID_DCA + static_cast<ui::UINT>(n));
    MakeButton(m_aMuteGroup[static_cast<size_t>(n)], text, {670, 48 + 16 * n, 690, 63 + 16 * n}, this,
               ID_MUTE_GROUP + static_cast<ui::UINT>(n));
  }
  MakeLabel(m_SafeLabel, "SAFE", {636, 248, 694, 261}, this);
  MakeButton(m_RecallSafe, "RECALL", {641, 265, 689, 282}, this, ID_RECALL_SAFE);
  MakeButton(m_MuteSafe, "MUTE", {641, 285, 689, 302}, this, ID_MUTE_SAFE);
  MakeLabel(m_LcrLabel, "LCR", {636, 313, 694, 326}, this);
  MakeButton(m_Lcr, "OFF", {641, 331, 689, 348}, this, ID_LCR);
  MakeLabel(m_InsertLabel, "INSERT", {636, 359, 694, 372}, this);
  m_InsertPoint.Create("", {641, 374, 689, 403}, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_LIGHT_CYAN)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBevel(true)
      ->SetBackColour(ui::kBlack);
  MakeButton(m_InsertOn, "OFF", {641, 407, 689, 424}, this, ID_INSERT_ON);

  m_Fader.Create({716, 205}, {716, 363, 756, 379}, this, ID_FADER, FADER_LEVEL_MAX, true, true);
  MakeButton(m_Cue, "CUE", {706, 381, 771, 398}, this, ID_CUE);
  MakeButton(m_On, "OFF", {706, 401, 771, 426}, this, ID_ON);
  // A toggle like the page's other buttons: the window opens as the button goes down.
  m_Library.CreateFitText(kInLibraryText, ui::WS_VISIBLE, {635, 4}, static_cast<int>(sizeof kInLibraryText - 1), this,
                          ID_LIBRARY, BUTTON_TOGGLE);
  return 0;
}

// Builds one channel's six sends as three rows of two, with positions relative to the panel. The
// controls are created for both sides at once and later only shown, hidden or relabelled, so
// pairing a channel needs no new windows.
void CFInChView::CreateMixSendPanel(int side) {
  MixSendPanel& p = m_aPanel[static_cast<size_t>(side)];
  const ui::Point o = kPanelOrigin[side];
  const ui::UINT g = static_cast<ui::UINT>(side);
  p.panel.Create(nullptr, {o.x, o.y, o.x + kPanelSize.cx, o.y + kPanelSize.cy}, this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  CCGroupPanel* const panel = &p.panel;
  MakeLabel(p.title, "MIX SEND", {4, 1, 60, 16}, panel);
  MakeLabel(p.channelName, "", {2, 348, 169, 361}, panel);
  for (int r = 0; r < MIX_SEND_ROWS; ++r) {
    for (int c = 0; c < 2; ++c) {
      const size_t i = static_cast<size_t>(2 * r + c);
      const ui::Point cell{kColumnPitch * c, kRowPitch * r};
      // Six sends a side: the right-hand send of the last row on the second panel gets 6 + 5 = 11.
      // OnCtrlClick and OnCtrlValue undo this with n / 6 for the side and n % 6 for the send, so
      // the three places must agree.
      const ui::UINT id = 6 * g + static_cast<ui::UINT>(i);
      p.levelCaption[i].Create("LEVEL", Offset({2, 23, 39, 36}, cell), panel, CONTROL_ID_NONE)
          ->SetFont(PAIR_FONT1_WHITE)
          ->SetBackColour(kBack);
      p.knob[i].Create(Offset({44, 19, 84, 66}, cell), Offset({2, 40, 42, 56}, cell), panel, ID_SEND_KNOB + id,
                       FADER_LEVEL_MAX, kSendKnobType);
      p.knob[i].SetCaptions(kMinusInfinity, "+10");
      p.dbLabel[i].Create("dB", Offset({28, 58, 40, 66}, cell), panel, CONTROL_ID_NONE)->SetFont(0);
      MakeButton(p.on[i], "OFF", Offset({2, 67, 40, 84}, cell), panel, ID_SEND_ON + id);
      MakeButton(p.prePost[i], "POST", Offset({44, 67, 82, 84}, cell), panel, ID_SEND_PRE_POST + id);
      const ui::Rect number{2 + kNumberPitch * c, 88 + kRowPitch * r, 74 + kNumberPitch * c, 101 + kRowPitch * r};
      p.mixNumber[i].Create("", number, panel, CONTROL_ID_NONE)
          ->SetFont(kNumberFont)
          ->SetBackColour(ui::kBlack)
          ->SetStaticEdge(true);
      p.mixNumber[i].BringToTop();
      // The name is a child of the number label, so its rectangle is relative to that label and it
      // lies over the right part of it.
      p.mixName[i].Create("", {30, 0, 72, 10}, &p.mixNumber[i], CONTROL_ID_NONE)
          ->SetFont(kShortNameFont)
          ->SetBackColour(ui::kBlack);
    }
  }
  for (int r = 0; r < MIX_SEND_ROWS; ++r)
    p.mixPair[static_cast<size_t>(r)].Create({75, 85 + kRowPitch * r}, panel, ID_MIX_PAIR + 3 * g + static_cast<ui::UINT>(r),
                                              false);
  // The pan knob and its three buttons mirror each other on the two panels.
  const bool first = side == 0;
  p.panCaption.Create("PAN", first ? ui::Rect{147, 287, 169, 304} : ui::Rect{4, 287, 26, 304}, panel, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetBackColour(kBack);
  const ui::Point knobAt = first ? ui::Point{98, 287} : ui::Point{28, 287};
  const ui::Point nameAt = first ? ui::Point{144, 311} : ui::Point{1, 311};
  p.pan.CreateAt(knobAt, nameAt, panel, ID_PAN + g, PAN_MAX, kPanKnobType);
  constexpr const char* kPanButtonCaptions[] = {"VARI PANLINK", "FIXED MIXPAN", "TO ST"};
  // The order of the three buttons is fixed by their captions, by n % 3 in OnCtrlClick and by the
  // indexes in ShowPanButtons. Changing it in one place alone would make a button write another
  // one's setting.
  for (int k = 0; k < 3; ++k) {
    const ui::Rect r = first ? ui::Rect{3, 288 + 19 * k, 93, 305 + 19 * k} : ui::Rect{80, 288 + 19 * k, 170, 305 + 19 * k};
    MakeButton(p.panButtons[static_cast<size_t>(k)], kPanButtonCaptions[k], r, panel,
               ID_PAN_BUTTONS + 3 * g + static_cast<ui::UINT>(k));
  }
}

// ---- Drawing ----------------------------------------------------------------------------

void CFInChView::DrawSections(ui::DC& dc) {
  // WM_ERASEBKGND is answered without painting, so what lies behind the sections has to be drawn
  // here before the frames go on top.
  PaintBehind(*this, dc);
  const int count = m_bPaired ? IN_CH_VIEW_SECTIONS : IN_CH_VIEW_SINGLE_SECTIONS;
  for (int i = 0; i < count; ++i) {
    DrawSunkenSection(dc, InChViewSectionRects[static_cast<size_t>(i)], kBack);
  }
}

// The frames come first because the send grids are drawn inside them and would otherwise be
// painted over.
void CFInChView::OnPaint() {
  ui::PaintDC dc(this);
  DrawSections(dc);
  for (int side = 0; side < SideCount(); ++side) DrawSendPanelGrid(dc, kPanelOrigin[side]);
}

// ---- The shown channel ------------------------------------------------------------------

void CFInChView::OnPageActivate() {
  GetSkinHost().RegisterPageFocus(&m_TitleBar.SelButton(), 0);
  const int sel = Selected();
  // Set to the opposite of the present state on purpose. LayoutMixSends moves the scroll bar only
  // when pairing has changed, and this makes the first layout count as a change, so the bar lands
  // in its right place for a pair and for a single channel.
  m_bWasPaired = !IsInputPairLinked(sel);
  SetChannel(sel);
  // Brings the scroll bar and m_nFirstMix to the remembered position. If they already stand there
  // OnVScroll returns early, as SetChannel has just filled the sends.
  OnVScroll(static_cast<int>(ui::SB_THUMBPOSITION), SharedScroll().position);
  // The values just shown are the stored ones, so there is no live value left that a release would
  // have to take back.
  m_bFaderTouched = false;
  m_abPanTouched = {};
  const CSystemData* sd = Store();
  // A selected engine that the simulation stands in for has no CUE.
  m_Cue.SetEnable(!sd || !sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0));
}

void CFInChView::SetChannel(int channel) {
  // The selected channel comes from the console: one past the inputs changes nothing.
  if (channel < 0 || channel >= INPUT_CHANNELS) return;
  m_nChannel = channel;
  m_bPaired = IsInputPairLinked(channel);
  // A pair is shown from its even member: selecting index 5 of a linked pair sets m_nChannel to 4,
  // and the second side is 4 + 1. An unlinked channel keeps its own number, odd or even.
  if (m_bPaired) m_nChannel &= ~1;
  m_TitleBar.ShowChannel(false, m_nChannel, true);
  // The frames behind the see-through MIX SEND panels follow the pair: invalidated first,
  // the page paints them anew before the panels and what they hold take them up again. A
  // panel already shown keeps what it last copied unless told, as on a page opened on a pair.
  Invalidate(true);
  for (MixSendPanel& p : m_aPanel) InvalidateWithDescendants(p.panel);
  RefreshAll();
}

// Reads each section anew from the store. RefreshMixSends comes before the pan calls because its
// layout decides whether the second panel is on show.
void CFInChView::RefreshAll() {
  ShowUnitSection();
  ShowGroupButtons();
  ShowProcessingButtons();
  ShowEqMeters();
  ShowEqGraph();
  ShowDynaMeters();
  ShowDynaGraphs();
  RefreshDelay();
  RefreshMixSends();
  ShowPanButtons();
  ShowPan();
  for (int side = 0; side < SideCount(); ++side) ShowPanStyle(m_nChannel + side);
  ShowSafes();
  ShowFaderColumn();
  m_Lcr.SetState(0, false);
  OnOff(m_Lcr, GetInputLcrOn(m_nChannel));
  ShowInsert();
  ShowChannelMeters();
}

// Refreshes the port panels, the head amp meters and the two link buttons. It is run whenever the
// patch, a unit or a gain outside the channel's own data changes, since each of these can alter
// what the port offers.
void CFInChView::ShowUnitSection() {
  m_GainGang.SetState(GetInputGainGang(m_nChannel) ? 1 : 0, false);
  m_AbLink.SetState(GetInputAbLink(m_nChannel) ? 1 : 0, false);
  ShowHeadAmpMeters();
  for (int side = 0; side < 2; ++side) {
    CCUnitSelParm& panel = m_aUnitPanel[static_cast<size_t>(side)];
    if (side == 0 || m_bPaired) {
      panel.ShowPortAll(GetInputChannelPort(m_nChannel + side));
    } else {
      // The second panel is detached from its port as well as hidden, so it does not go on
      // following the port of a pair shown earlier.
      panel.ShowPortAll(UNIT_SEL_NO_PORT);
      panel.ShowControls(false);
    }
  }
  // A/B LINK only between two-input cards; GAIN GANG unless a port has no gain at all.
  const int neighbour = m_nChannel ^ 1;
  bool abLink = true;
  bool gainGang = true;
  // Both members are looked at even when the channels are not linked: for index 5 the neighbour is
  // 4. One unsuitable port is enough to hide a button.
  for (int ch : {m_nChannel, neighbour}) {
    const int port = GetInputChannelPort(ch);
    int unitType = 0;
    // 255 stands for no card and is kept when the channel has no port, which hides both buttons.
    // The ports 320-371 are the exception: without a card they still allow GAIN GANG, but not A/B
    // LINK.
    int card = 255;
    if (port != param::PATCH_NONE) GetPortUnitAndCard(0, port, &unitType, &card);
    if (card != 112 && card != 125) abLink = false;
    if (card == 255 && (port < 320 || port > 371)) gainGang = false;
  }
  m_AbLink.Show(abLink);
  m_GainGang.Show(gainGang);
}

// Gives UNIT_SEL_NO_PORT for the second side of a single channel, so a comparison with a real port
// does not match a panel that is out of use.
int CFInChView::SidePort(int side) const {
  return side == 0 || m_bPaired ? GetInputChannelPort(m_nChannel + side) : UNIT_SEL_NO_PORT;
}

// ---- Meters -----------------------------------------------------------------------------

namespace {

uint32_t SlotMeter(int slot, int ch) { return static_cast<uint32_t>(SlowInputAddress(slot, ch)); }

// Mono and stereo inputs keep their head amp levels in separate rows, each with its own base, and
// the hold rows are chosen by the same test so that level and hold stay together.
void BindHeadAmp(CCLevelMeter& m, int ch) {
  const bool stereo = ch >= INPUT_MONO_CHANNELS;
  m.SetSource(static_cast<uint32_t>((stereo ? kStereoHeadAmpMeters : kHeadAmpMeters) + ch),
              static_cast<uint32_t>((stereo ? kStereoHeadAmpHolds : kHeadAmpHolds) + ch));
}

}  // namespace

void CFInChView::ShowHeadAmpMeters() { m_HeadAmpMeters.meters.ShowChannel(m_nChannel, m_bPaired, BindHeadAmp); }

void CFInChView::ShowEqMeters() {
  m_EqMeters.meters.ShowChannel(m_nChannel, m_bPaired, [](CCLevelMeter& m, int ch) {
    m.SetSource(SlotMeter(kEqMeterSlot, ch), METER_NO_SOURCE);
  });
}

void CFInChView::ShowDynaMeters() {
  CSystemData* sd = Store();
  struct DynaSlots {
    int reduction, level, onId;
  };
  // The entries stand in the order of m_aDynaMeters, gate first and then comp, because the loop
  // uses one index for both.
  static constexpr DynaSlots kSlots[] = {{kGateReductionSlot, kGateLevelSlot, SC_INPUT_GATE_ON},
                                         {kCompReductionSlot, kCompLevelSlot, SC_INPUT_COMP_ON}};
  for (size_t k = 0; k < m_aDynaMeters.size(); ++k) {
    const DynaSlots& slots = kSlots[k];
    // The gain-reduction meter's indicator is the section's ON switch.
    m_aDynaMeters[k].reduction.ShowChannel(m_nChannel, m_bPaired, [&](CCLevelMeter& m, int ch) {
      m.SetSource(SlotMeter(slots.reduction, ch), METER_NO_SOURCE);
      // The meter gets the address of the ON byte in the Scene and a mask for the channel's bit:
      // channel 10 uses bit 10 & 7 = 2. Without a store there is no byte to point at, so the
      // indicator source is left unset.
      if (sd) m.SetIndicatorSource(&sd->m_abyScene[NormalInputBitAddress(slots.onId, ch)], static_cast<uint8_t>(1u << (ch & 7)));
    });
    m_aDynaMeters[k].level.ShowChannel(m_nChannel, m_bPaired, [&](CCLevelMeter& m, int ch) {
      m.SetSource(SlotMeter(slots.level, ch), METER_NO_SOURCE);
    });
  }
}

// Chooses the meter rows by the engine's metering point. Without a store the head amp is assumed
// and the upper channels count as not metered.
void CFInChView::ShowChannelMeters() {
  const CSystemData* sd = Store();
  const bool headAmp = !sd || (sd->GetEngineSetupByte(ES_METER_POINT, -1) & kInputMeterPointMask) == 0;
  const bool upperMetered = sd && sd->GetConsoleSetupBit(kEngineChannelsByte, sd->GetSelectedEngine(), 0);
  m_ChannelMeters.meters.ShowChannel(m_nChannel, m_bPaired, [&](CCLevelMeter& m, int ch) {
    // An engine without CH 49-96 and ST IN 5-8 has nothing to meter there.
    const bool upper = (ch >= kUpperMonoFirst && ch < INPUT_MONO_CHANNELS) || ch >= kUpperStereoFirst;
    if (upper && !upperMetered) {
      // Both sources are cleared explicitly, because the meter may still be bound to a channel
      // shown before and would go on showing its level.
      m.SetSource(METER_NO_SOURCE, METER_NO_SOURCE);
      m.SetAltSource(0, nullptr);
      return;
    }
    if (headAmp) {
      BindHeadAmp(m, ch);
    } else {
      m.SetSource(SlotMeter(kFaderMeterSlot, ch), SlotMeter(kFaderHoldSlot, ch));
    }
    m.SetAltSource(static_cast<uint8_t>(1u << (ch & 7)), &gInputMeterColour[ch / 8]);
  });
}

// For a pair the even member's assignments are shown, and OnGroupClick writes to that same
// channel.
void CFInChView::ShowGroupButtons() {
  for (int n = 0; n < 12; ++n) {
    m_aDca[static_cast<size_t>(n)].SetState(GetInputDcaAssign(m_nChannel, n) ? 1 : 0, false);
    m_aMuteGroup[static_cast<size_t>(n)].SetState(GetInputMuteGroupAssign(m_nChannel, n) ? 1 : 0, false);
  }
}

void CFInChView::ShowProcessingButtons() {
  OnOff(m_EqOn, GetInputEqOn(m_nChannel));
  OnOff(m_GateOn, GetInputGateOn(m_nChannel));
  OnOff(m_CompOn, GetInputCompOn(m_nChannel));
}

// Hands the graph the addresses of the channel's parameters, not their values. When no addresses
// can be found the graph keeps what it had.
void CFInChView::ShowEqGraph() {
  InputEqSource source{};
  if (!GetInputEqAddresses(m_nChannel, &source)) return;
  m_EqGraph.SetBands(source.bands, EqHpfRefs{source.hpfOn, source.hpfOnBit, source.hpfSlope, source.hpfSlopeShift,
                                             source.hpfFrequency});
  m_EqGraph.Invalidate(true);
  // UpdateWindow paints the invalidated graph at once instead of leaving it to the next paint
  // message.
  m_EqGraph.UpdateWindow();
}

void CFInChView::ShowDynaGraphs() {
  CSystemData* sd = Store();
  if (!sd) return;
  m_GateGraph.SetMode(&sd->m_abyScene[InputGateParamAddress(m_nChannel, 0)], kGateGraphKind);
  m_CompGraph.SetMode(&sd->m_abyScene[InputCompParamAddress(m_nChannel, 0)], kCompGraphKind);
  for (CCDynaGraph* g : {&m_GateGraph, &m_CompGraph}) {
    g->Invalidate(true);
    g->UpdateWindow();
  }
}

// Sets up one delay unit for each shown channel and hides the second for a single one. The range
// goes in before the delay itself, since the knob counts in units of the current DELAY SCALE.
void CFInChView::RefreshDelay() {
  for (int side = 0; side < 2; ++side) {
    CCDelayUnit& unit = m_aDelayUnit[static_cast<size_t>(side)];
    const bool shown = side == 0 || m_bPaired;
    m_aDelayLabel[static_cast<size_t>(side)].Show(shown);
    unit.Show(shown);
    if (!shown) continue;
    // The caption paints over what lies behind it, which the page may have drawn anew since
    // (the second strip's frame, once a pair links).
    m_aDelayLabel[static_cast<size_t>(side)].Invalidate(true);
    const int ch = m_nChannel + side;
    const int on = GetDelayOn(DELAY_INPUT, ch);
    unit.SetOn(on != 0);
    OnOff(unit.OnButton(), on);
    unit.SetRange(DELAY_INPUT, false);
    unit.ShowChannelDelay(DELAY_INPUT, ch);
  }
}

// Returns true when the id belongs to a delay unit, even if the kind of message does not fit the
// control, so the caller looks no further. Control 1 is the ON button and 2 the knob; for the
// second unit they are ID_DELAY + 4 and ID_DELAY + 5.
bool CFInChView::OnDelayControl(int id, int value, bool knob) {
  for (int side = 0; side < SideCount(); ++side) {
    const int control = id - static_cast<int>(ID_DELAY + kDelayIdStep * static_cast<ui::UINT>(side));
    if (control != 1 && control != 2) continue;
    const int ch = m_nChannel + side;
    CCDelayUnit& unit = m_aDelayUnit[static_cast<size_t>(side)];
    if (control == 1 && !knob) SetDelayOn(DELAY_INPUT, ch, value);
    if (control == 2 && knob) {
      // The knob counts in the current DELAY SCALE, which another screen may have changed.
      unit.SetRange(DELAY_INPUT, true);
      unit.SetDelay(DELAY_INPUT, ch, DelayUnitsToTime(DELAY_INPUT, value));
    }
    return true;
  }
  return false;
}

// Uses the selected channel and not m_nChannel: with the odd member of a pair selected, its own
// safe settings are shown, and OnCtrlClick writes them for that same channel.
void CFInChView::ShowSafes() {
  m_RecallSafe.SetState(GetInputRecallSafe(Selected()) ? 1 : 0, false);
  m_MuteSafe.SetState(GetInputMuteSafe(Selected()) ? 1 : 0, false);
}

void CFInChView::ShowFaderColumn() {
  ShowFader();
  m_Cue.SetState(GetInputCue(m_nChannel) ? 1 : 0, false);
  ShowChannelOn();
}

void CFInChView::ShowFader() { m_Fader.SetValue(GetInputFader(m_nChannel)); }

// Apart from the two MONO modes the button stays enabled. In an L-MONO pair index 4 can be
// switched and index 5 cannot; in an R-MONO pair it is the other way round.
void CFInChView::ShowChannelOn() {
  OnOff(m_On, GetInputChannelOn(m_nChannel));
  bool enabled = true;
  if (IsInputChannelPaired(m_nChannel)) {
    const int mode = GetInputPairMode(m_nChannel);
    if (mode == 1) enabled = m_nChannel % 2 == 0;   // L-MONO: the even member only
    if (mode == 2) enabled = m_nChannel % 2 == 1;   // R-MONO: the odd member only
  }
  m_On.SetEnable(enabled);
}

void CFInChView::ShowInsert() {
  const int point = GetInputInsertPoint(m_nChannel);
  // An insert point outside 0-4 shows an empty box instead of reading past the table.
  m_InsertPoint.SetText(point >= 0 && point < 5 ? kInsertPointTexts[point] : "");
  OnOff(m_InsertOn, GetInputInsertOn(m_nChannel));
}

// ---- MIX SEND panels --------------------------------------------------------------------

void CFInChView::LayoutMixSends() {
  // Set every time: the page may still be hidden, where no control reads as visible.
  m_aPanel[1].panel.Show(m_bPaired);

  // Starts out empty, so without a store the label carries just the side. The text buffer is 8
  // bytes longer than a name, which leaves room for the side mark.
  char name[DISPLAY_NAME_SIZE] = {};
  char text[DISPLAY_NAME_SIZE + 8];
  const CSystemData* sd = Store();
  if (m_bPaired) {
    for (int side = 0; side < 2; ++side) {
      const int ch = m_nChannel + side;
      if (sd) sd->GetInputChannelName(ch, name, nullptr, 0);
      // Stereo input names already carry their side.
      std::snprintf(text, sizeof text, "%s%s", name, ch < INPUT_MONO_CHANNELS ? (side ? " [R]" : " [L]") : "");
      m_aPanel[static_cast<size_t>(side)].channelName.SetText(text);
    }
  } else {
    m_aPanel[0].channelName.SetText("");
  }
  // The bar is moved only when pairing has changed since the last layout. OnPageActivate sets
  // m_bWasPaired so that this holds for a newly opened page too.
  if (m_bPaired && !m_bWasPaired) m_Scroll.MoveTo(kScrollPaired, true);
  if (!m_bPaired && m_bWasPaired) m_Scroll.MoveTo(kScrollSingle, true);

  for (int side = 0; side < SideCount(); ++side) {
    MixSendPanel& p = m_aPanel[static_cast<size_t>(side)];
    for (int r = 0; r < MIX_SEND_ROWS; ++r) {
      // Each row shows a MIX pair, so fixed and paired are asked once, for the even MIX, and hold
      // for both columns.
      const int m0 = m_nFirstMix + 2 * r;
      const bool fixed = IsMixBusFixed(m0) != 0;
      const bool paired = IsOutputChannelPaired(m0);
      for (int c = 0; c < 2; ++c) {
        const size_t i = static_cast<size_t>(2 * r + c);
        // On a paired MIX with variable sends the left knob becomes the pan and the right one
        // carries the level for both. On unpaired MIXes both knobs are levels, and on a fixed bus
        // neither knob is shown.
        const bool panColumn = !fixed && paired && c == 0;
        const bool knob = !fixed;
        p.levelCaption[i].Show(knob)->SetText(panColumn ? "PAN" : "LEVEL");
        p.knob[i].Show(knob);
        // The knob's top value changes with its use, so the layout has to run before ShowSendLevel
        // puts a value in.
        p.knob[i].SetMax(panColumn ? PAN_MAX : FADER_LEVEL_MAX, false);
        p.knob[i].SetCaptions(panColumn ? "L63" : kMinusInfinity, panColumn ? "R63" : "+10");
        p.dbLabel[i].Show(knob && !panColumn);
        // A paired MIX has one ON button, in the right column, whether its bus is fixed or
        // variable. An unpaired MIX keeps both.
        p.on[i].Show(!panColumn && !(fixed && paired && c == 0));
        p.prePost[i].Show(knob && !panColumn);
      }
    }
  }
  m_bWasPaired = m_bPaired;
}

// Lays the panels out first, then fills them for the six MIX channels in view. ShowSendKnobStyle
// comes last in each row because it may change the PAN caption the layout has set to BAL.
void CFInChView::RefreshMixSends() {
  LayoutMixSends();
  for (int side = 0; side < SideCount(); ++side) {
    const int ch = m_nChannel + side;
    MixSendPanel& p = m_aPanel[static_cast<size_t>(side)];
    for (int r = 0; r < MIX_SEND_ROWS; ++r) {
      const int m0 = m_nFirstMix + 2 * r;
      p.mixPair[static_cast<size_t>(r)].SetChannel(PAIR_OUTPUT, m0);
      for (int c = 0; c < 2; ++c) {
        const size_t i = static_cast<size_t>(2 * r + c);
        char text[24];
        std::snprintf(text, sizeof text, "%2d      ", m0 + c + 1);
        p.mixNumber[i].SetText(text);
        p.mixName[i].SetTextSource(TEXTSRC_OUT_SHORT, static_cast<uint8_t>(m0 + c));
      }
      for (int m : {m0, m0 + 1}) {
        ShowSendPrePost(ch, m);
        ShowSendOn(ch, m);
        ShowSendLevel(ch, m);
      }
      ShowSendKnobStyle(ch, m0);
    }
  }
}

// Does nothing for a channel or MIX that is out of view, so change handlers can pass on whatever
// address they decoded. Past the two tests, the differences are valid indexes into the panel and
// its six sends.
void CFInChView::ShowSendOn(int channel, int mix) {
  if (!Belongs(channel) || !MixVisible(mix)) return;
  OnOff(m_aPanel[static_cast<size_t>(channel - m_nChannel)].on[static_cast<size_t>(mix - m_nFirstMix)],
        GetInputMixSendOn(channel, mix));
}

void CFInChView::ShowSendPrePost(int channel, int mix) {
  if (!Belongs(channel) || !MixVisible(mix)) return;
  CCButton& b = m_aPanel[static_cast<size_t>(channel - m_nChannel)].prePost[static_cast<size_t>(mix - m_nFirstMix)];
  const int pre = GetInputMixSendPrePost(channel, mix);
  b.SetText(pre ? "PRE" : "POST");
  b.SetState(pre ? 1 : 0, false);
  // While the Scene's surround mode is on, the sends to the surround MIXes are disabled here, and
  // ShowSendLevel disables their knobs by the same test.
  const bool surround = mix >= SURROUND_FIRST_MIX && mix < SURROUND_FIRST_MIX + SURROUND_SENDS && Store() && Store()->GetSceneByte(SC_SURROUND_MODE);
  b.SetEnable(!surround);
}

void CFInChView::ShowSendLevel(int channel, int mix) {
  if (!Belongs(channel) || !MixVisible(mix)) return;
  CCKnob& knob = m_aPanel[static_cast<size_t>(channel - m_nChannel)].knob[static_cast<size_t>(mix - m_nFirstMix)];
  const int byte = GetInputMixSendLevel(channel, mix);
  // The stored byte itself tells whether it is a pan or a level, so value, text and scale are all
  // chosen from it and not from the column.
  if (SendIsPan(byte)) {
    const int pan = SendPanValue(byte);
    knob.SetValue(pan);
    knob.SetName(PanText(pan));
    knob.SetScale(2);
  } else {
    knob.SetValue(byte);
    // The mask keeps the index within 0-127 whatever the byte holds.
    knob.SetName(LevelTextTable[static_cast<size_t>(byte & kSendValueMask)]);
    knob.SetScale(3);
  }
  const bool surround = mix >= SURROUND_FIRST_MIX && mix < SURROUND_FIRST_MIX + SURROUND_SENDS && Store() && Store()->GetSceneByte(SC_SURROUND_MODE);
  knob.SetEnable(!surround, true);
}

void CFInChView::ShowSendKnobStyle(int channel, int mix) {
  if (!Belongs(channel) || !MixVisible(mix)) return;
  MixSendPanel& p = m_aPanel[static_cast<size_t>(channel - m_nChannel)];
  // Rounds to the left knob of the row, the one that can be a pan: with m_nFirstMix at 6, MIX
  // index 9 gives 3 and then 2.
  const size_t i = static_cast<size_t>((mix - m_nFirstMix) & ~1);
  if (!SendIsPan(GetInputMixSendLevel(channel, mix))) {
    // A level knob goes back to the default colour mode, as it may have been a white balance knob
    // for the previous channel or scroll position. Its caption is left as the layout set it.
    p.knob[i].SetColourMode(255);
    return;
  }
  const bool balance = GetInputPairPanMode(channel) == 3;
  p.levelCaption[i].SetText(balance ? "BAL" : "PAN");
  p.knob[i].SetColourMode(balance ? ui::kWhite : 255);
}

void CFInChView::ShowPan() {
  for (int side = 0; side < SideCount(); ++side) {
    CCKnob& knob = m_aPanel[static_cast<size_t>(side)].pan;
    const int pan = GetInputPan(m_nChannel + side);
    knob.SetValue(pan);
    knob.SetName(PanText(pan));
  }
}

void CFInChView::ShowPanStyle(int channel) {
  if (!Belongs(channel)) return;
  MixSendPanel& p = m_aPanel[static_cast<size_t>(channel - m_nChannel)];
  const bool balance = GetInputPairPanMode(channel) == 3;
  p.panCaption.SetText(balance ? "BAL" : "PAN");
  p.pan.SetColourMode(balance ? ui::kWhite : 255);
}

void CFInChView::ShowPanButtons() {
  for (int side = 0; side < SideCount(); ++side) {
    const int ch = m_nChannel + side;
    std::array<CCButton, 3>& b = m_aPanel[static_cast<size_t>(side)].panButtons;
    b[0].SetState(GetInputVariPanLink(ch) ? 1 : 0, false);
    b[1].SetState(GetInputFixedMixPan(ch) ? 1 : 0, false);
    b[2].SetState(GetInputToStereo(ch) ? 1 : 0, false);
  }
}

// Works out the new position, stores it on the bar, in the shared state and as m_nFirstMix, and
// refills the sends. Positions count pairs: position 3 makes m_nFirstMix 6, which shows MIX 7-12.
void CFInChView::OnVScroll(int code, int position) {
  int min = 0;
  int max = MIX_SCROLL_MAX;
  m_Scroll.GetRange(min, max);
  const int current = m_Scroll.GetPos();
  const bool thumb = code == static_cast<int>(ui::SB_THUMBPOSITION) || code == static_cast<int>(ui::SB_THUMBTRACK);
  const std::optional<int> requested =
      ScrollRequestPosition(static_cast<ui::WPARAM>(code), position, current, kMixScrollPage, min, max);
  if (!requested) return;
  const int next = *requested;
  MixScroll& shared = SharedScroll();
  // Nothing is done only if bar, thumb and m_nFirstMix all agree with the request. The last test
  // matters when the bar already stands at the position but the sends shown are for another one.
  if (next == current && (!thumb || position == shared.lastThumb) && m_nFirstMix == 2 * next) return;
  shared.lastThumb = position;
  m_Scroll.SetPos(next, true);
  shared.position = next;
  m_nFirstMix = 2 * next;
  RefreshMixSends();
}

// Scrolls no further than needed. A pair above the view goes to the top row, one below it to the
// bottom row: with m_nFirstMix at 0, MIX index 9 is in pair 8, the position becomes (8 - 4) / 2 =
// 2, and the view shows indexes 4-9. A pair already in view moves nothing.
void CFInChView::ScrollToMix(int mix) {
  if (mix < 0 || mix >= MIX_COUNT) return;
  const int pair = mix & ~1;
  if (pair < m_nFirstMix) {
    OnVScroll(static_cast<int>(ui::SB_THUMBPOSITION), pair / 2);
  } else if (pair > m_nFirstMix + 5) {
    OnVScroll(static_cast<int>(ui::SB_THUMBPOSITION), (pair - 4) / 2);
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFInChView::OnGroupClick(int n, int kind, int on) {
  // Groups 9-12 may belong to the outputs for now: say so and write nothing.
  if (GetDcaMuteGroupUser(0, n, kind) == 1) {
    char text[64];
    std::snprintf(text, sizeof text, kind == 0 ? "DCA-%2d IS FOR OUTPUTS NOW." : "MUTE GROUP-%2d IS FOR OUTPUTS NOW.",
                  n + 1);
    if (CSystemData* sd = Store()) sd->ShowViewMessage(kind == 0 ? 2 : 30, text);
    return;
  }
  if (kind == 0) {
    SetInputDcaAssign(m_nChannel, n, on);
  } else {
    SetInputMuteGroupAssign(m_nChannel, n, on);
  }
}

// The controls of the two unit panels: the channel's port settings, its gain through the panel.
bool CFInChView::OnUnitPanelControl(int id, int value, bool knob) {
  for (int side = 0; side < SideCount(); ++side) {
    // With the second panel's id step taken off, both panels use the same control numbers. The
    // loop runs over the shown sides, so an id of the second panel is not matched for a single
    // channel.
    const int control = id - static_cast<int>(ID_UNIT_PANEL + kUnitPanelIdStep * static_cast<ui::UINT>(side));
    if (control < UNIT_SEL_A || control > UNIT_SEL_GAIN) continue;
    const int ch = m_nChannel + side;
    if (knob) {
      // The gain is written to the port patched to the channel, whereas the other controls are
      // written through the channel number.
      if (control == UNIT_SEL_GAIN) CCUnitSelParm::SetGain(GetInputChannelPort(ch), value);
    } else if (control == UNIT_SEL_A || control == UNIT_SEL_B) {
      SetInputChannelInputB(ch, control - UNIT_SEL_A);
    } else if (control == UNIT_SEL_48V) {
      SetInputChannelPhantom(ch, value);
    } else if (control == UNIT_SEL_SWITCH) {
      SetInputChannelSwitch2(ch, value);
    }
    return true;
  }
  return false;
}

// Turns a click into a write and redraws nothing itself; the page follows when the change comes
// back as an area message. The unit panels and delays are asked first because their ids need
// decoding by side.
void CFInChView::OnCtrlClick(int id, int on) {
  const int ch = m_nChannel;
  if (OnUnitPanelControl(id, on, false) || OnDelayControl(id, on, false)) return;
  if (id >= static_cast<int>(ID_DCA) && id < static_cast<int>(ID_DCA) + 12) return OnGroupClick(id - ID_DCA, 0, on);
  if (id >= static_cast<int>(ID_MUTE_GROUP) && id < static_cast<int>(ID_MUTE_GROUP) + 12)
    return OnGroupClick(id - ID_MUTE_GROUP, 1, on);
  if (id >= static_cast<int>(ID_SEND_ON) && id < static_cast<int>(ID_SEND_ON) + 12) {
    const int n = id - ID_SEND_ON;
    // The side is added to the channel and the rest to the first visible MIX: with m_nFirstMix at
    // 4, n = 8 writes channel ch + 1 and MIX index 4 + 2 = 6.
    return SetInputMixSendOn(ch + n / 6, m_nFirstMix + n % 6, on);
  }
  if (id >= static_cast<int>(ID_SEND_PRE_POST) && id < static_cast<int>(ID_SEND_PRE_POST) + 12) {
    const int n = id - ID_SEND_PRE_POST;
    return SetInputMixSendPrePost(ch + n / 6, m_nFirstMix + n % 6, on);
  }
  if (id >= static_cast<int>(ID_PAN_BUTTONS) && id < static_cast<int>(ID_PAN_BUTTONS) + 6) {
    const int n = id - ID_PAN_BUTTONS;
    // Despite its name this is a channel number, the even member or its partner, and not 0 or 1.
    const int side = ch + n / 3;
    if (n % 3 == 0) SetInputVariPanLink(side, on);
    if (n % 3 == 1) SetInputFixedMixPan(side, on);
    if (n % 3 == 2) SetInputToStereo(side, on);
    return;
  }
  switch (id) {
    case ID_GAIN_GANG: SetInputGainGang(ch, on); return;
    case ID_AB_LINK: SetInputAbLink(ch, on); return;
    case ID_EQ_ON: SetInputEqOn(ch, on); return;
    case ID_GATE_ON: SetInputGateOn(ch, on); return;
    case ID_COMP_ON: SetInputCompOn(ch, on); return;
    case ID_RECALL_SAFE: {
      const int sel = Selected();
      SetInputRecallSafe(sel, on);
      const CSystemData* sd = Store();
      // With head-amp recall safe on, the port (and its partner's) goes with the channel.
      if (sd && sd->GetEngineSetupBit(109, 1, sd->GetSelectedEngine())) {
        SetInputPortRecallSafe(sel, on);
        if (IsInputChannelPaired(sel)) SetInputPortRecallSafe(sel ^ 1, on);
      }
      return;
    }
    case ID_MUTE_SAFE: SetInputMuteSafe(Selected(), on); return;
    case ID_CUE: SetInputCue(ch, on); return;
    case ID_ON: SetInputChannelOn(ch, on); return;
    case ID_LCR: SetInputLcrOn(ch, on); return;
    case ID_INSERT_ON: SetInputInsertOn(ch, on); return;
    default: return;
  }
}

void CFInChView::OnCtrlValue(int id, int value) {
  if (OnUnitPanelControl(id, value, true) || OnDelayControl(id, value, true)) return;
  if (id >= static_cast<int>(ID_SEND_KNOB) && id < static_cast<int>(ID_SEND_KNOB) + 12) {
    const int n = id - ID_SEND_KNOB;
    SetInputMixSendLevel(m_nChannel + n / 6, m_nFirstMix + n % 6, value);
  } else if (id == static_cast<int>(ID_PAN) || id == static_cast<int>(ID_PAN) + 1) {
    SetInputPan(m_nChannel + id - ID_PAN, value);
  }
}

// ---- Data changes -----------------------------------------------------------------------

void CFInChView::OnSceneChange(int address, int length) {
  // Reads the selected channel again as well, so channel and pairing follow a large write along
  // with the values.
  if (length >= kWholePageWrite) return SetChannel(Selected());
  if ((address >= SC_EFFECT_RETURN_GAINS && address < SC_EFFECT_RETURN_GAINS + SC_EFFECT_RETURN_COUNT) ||
      (address >= SC_GEQ_RETURN_GAINS && address < SC_GEQ_RETURN_GAINS + SC_GEQ_RETURN_COUNT))
    return ShowUnitSection();
  // A write can span several parameters, so each byte is decoded by itself and updates just the
  // part it belongs to. Parameters without a case of their own count only if they belong to
  // m_nChannel.
  for (int a = address; a < address + length; ++a) {
    int c = -1;
    int index = -1;
    const int param = SceneAddressToParam(a, &c, &index, SCENE_NO_BIT);
    const bool inPair = InShownPair(c);
    switch (param) {
      case kMuteAssign:
      case kDcaAssign: ShowGroupButtons(); break;
      case kLcr: OnOff(m_Lcr, GetInputLcrOn(m_nChannel)); break;
      case SC_INPUT_PAN:
        if (inPair) ShowPan();
        break;
      case SC_INPUT_SEND_ON:
      case SC_INPUT_PRE_POST:
        // Here one byte holds a bit for each of several sends, so the address is decoded again for
        // every bit to find its channel and MIX. Bits that decode to another parameter or to no
        // MIX are skipped.
        for (int bit = 0; bit < 8; ++bit) {
          int mix = -1;
          if (SceneAddressToParam(a, &c, &mix, bit) != param || mix < 0) continue;
          if (param == SC_INPUT_SEND_ON) ShowSendOn(c, mix);
          if (param == SC_INPUT_PRE_POST) ShowSendPrePost(c, mix);
        }
        break;
      case SC_INPUT_SEND_LEVEL: ShowSendLevel(c, index); break;
      // The pair's pan mode decides between PAN and BAL, so the left knob of each row and the pan
      // knob are restyled for each shown side. The values need no new reading here.
      case SC_INPUT_PAIR_PAN_MODE:
        for (int side = 0; side < SideCount(); ++side) {
          for (int r = 0; r < MIX_SEND_ROWS; ++r) ShowSendKnobStyle(m_nChannel + side, m_nFirstMix + 2 * r);
          ShowPanStyle(m_nChannel + side);
        }
        break;
      // Returns instead of going on, because SetChannel refreshes the whole page and covers the
      // remaining bytes too.
      case SC_SURROUND_MODE: return SetChannel(Selected());
      case SC_INPUT_INSERT_POINT:
        if (c == m_nChannel) ShowInsert();
        break;
      case SC_INPUT_FADER:
        if (c == m_nChannel) ShowFader();
        break;
      case SC_INPUT_HPF_SLOPE: ShowEqGraph(); break;
      case SC_INPUT_DELAY_TIME:
        if (Belongs(c)) RefreshDelay();
        break;
      default:
        if (c != m_nChannel) break;
        if (param == SC_INPUT_ATT || param == SC_INPUT_HPF_FREQ || (param >= SC_INPUT_EQ_BANDS && param <= kEqBandsLast)) {
          ShowEqGraph();
        } else if ((param >= SC_INPUT_GATE_PARAMS && param <= kGateParamsLast) ||
                   (param >= SC_INPUT_COMP_PARAMS && param <= kCompParamsLast)) {
          ShowDynaGraphs();
        }
        break;
    }
  }
}

// Handles single-bit writes. For the MIX parameters the decoded c is a MIX number, which is why it
// is tested with MixVisible there and with Belongs or InShownPair elsewhere.
void CFInChView::OnSceneBitChange(int address, int bit, int count) {
  int c = -1;
  int index = -1;
  const int param = SceneAddressToParam(address, &c, &index, bit);
  const bool inPair = InShownPair(c);
  switch (param) {
    case SC_INPUT_VARI_PAN_LINK:
    case kVariPanLinkStereo:
    case SC_INPUT_FIXED_MIX_PAN:
    case SC_INPUT_TO_STEREO:
      if (inPair) ShowPanButtons();
      break;
    case SC_MIX_PAIR_ON:
    case SC_MIX_BUS_MODE:
      if (MixVisible(c)) RefreshMixSends();
      break;
    case SC_INPUT_PRE_POST:
      if (Belongs(c)) RefreshMixSends();
      break;
    case SC_INPUT_SEND_ON:
      // The named bits are the sends of a MIX pair: the first bit's MIX, then its partner.
      for (int n = 0; n < std::max(count, 1); ++n) ShowSendOn(c, n % 2 ? index ^ 1 : index);
      break;
    case SC_INPUT_PAIR_ON:
      // Goes by the selected channel because pairing changes what m_nChannel should be: with index
      // 5 selected, a linked page stands on 4 and has to move to 5 once the link is gone.
      if (inPair) SetChannel(Selected());
      break;
    case SC_INPUT_GAIN_GANG:
    case SC_INPUT_AB_LINK:
      if (inPair) ShowUnitSection();
      break;
    case SC_INPUT_EQ_ON:
    case SC_INPUT_GATE_ON:
    case SC_INPUT_COMP_ON:
      if (c != m_nChannel) break;
      ShowProcessingButtons();
      if (param == SC_INPUT_EQ_ON) ShowEqGraph();
      if (param != SC_INPUT_EQ_ON) ShowDynaGraphs();
      break;
    case SC_INPUT_HPF_ON:
      if (c == m_nChannel) ShowEqGraph();
      break;
    case SC_INPUT_GATE_LINK:
    case SC_INPUT_COMP_LINK:
      if (c == m_nChannel) ShowDynaGraphs();
      break;
    case SC_INPUT_DELAY_ON:
      if (inPair) RefreshDelay();
      break;
    case SC_INPUT_INSERT_ON:
      if (Belongs(c)) ShowInsert();
      break;
    case kLcr:
      if (Belongs(c)) OnOff(m_Lcr, GetInputLcrOn(m_nChannel));
      break;
    case SC_INPUT_ON:
      if (Belongs(c)) ShowChannelOn();
      break;
    case kMuteAssign:
    case kDcaAssign:
      if (Belongs(c)) ShowGroupButtons();
      break;
    default: break;
  }
}

void CFInChView::OnCommonSetupChange(int address, int length) {
  const auto covers = [&](int b) { return b >= address && b < address + length; };
  if (std::any_of(std::begin(kDelayScaleBytes), std::end(kDelayScaleBytes), covers)) RefreshDelay();
  if (covers(kDeEmphasisSide)) {
    // The byte holds a bit for each internal pair and a whole-byte write does not say which one
    // changed, so all six are refreshed, with first ports 320, 322 and so on up to 330.
    for (int k = 0; k < kInternalPairs; ++k) RefreshDeEmphasis(kInternalPortFirst + 2 * k);
  }
}

void CFInChView::OnConsoleSetupChange(int address, int length) {
  // True when the written bytes overlap the range first to last. Last is included in the range,
  // while address + length is one past the write.
  const auto covers = [&](int first, int last) { return first < address + length && last >= address; };
  if (covers(CS_TWO_TRACK_GAINS, CS_TWO_TRACK_GAINS_LAST) || covers(CS_TWO_TRACK_IN, CS_TWO_TRACK_SWITCHES))
    ShowUnitSection();
  if (covers(CS_SELECTED_ENGINE, CS_SELECTED_ENGINE)) ShowChannelMeters();
}

void CFInChView::OnConsoleStatusChange(int address, int length) {
  // One byte for each internal pair, clipped to the part of the write that overlaps bytes 80-85:
  // byte 82 refreshes the pair that starts at port 320 + 2 * 2 = 324.
  for (int x = std::max(address, kConsoleStatusDeEmphasis); x < address + length && x < kConsoleStatusDeEmphasis + kInternalPairs;
       ++x)
    RefreshDeEmphasis(kInternalPortFirst + 2 * (x - kConsoleStatusDeEmphasis));
}

void CFInChView::OnEngineStatusChange(int address, int length) {
  for (int x = address; x < address + length; ++x) {
    // Splits the address into a unit and a byte of its de-emphasis part. Address 275 gives u = 179
    // / 160 = 1 and o = 275 - 160 - 112 = 3, hence port 32 + 6 = 38. Addresses below 96 need their
    // own test, since integer division would round those just below up to unit 0.
    const int u = (x - kEngineStatusUnitFirst) / kEngineStatusUnitStride;
    const int o = x - kEngineStatusUnitStride * u - kEngineStatusDeEmphasis;
    if (x < kEngineStatusUnitFirst || u >= kInputUnits || o < 0 || o >= kEngineStatusDeEmphasisBytes) continue;
    RefreshDeEmphasis(kPortsPerUnit * u + 2 * o);
  }
}

// Takes the first port of a pair. The state is shared by both ports, so a panel showing either of
// them is updated.
void CFInChView::RefreshDeEmphasis(int port) {
  for (int side = 0; side < SideCount(); ++side) {
    const int p = SidePort(side);
    if (p == port || p == port + 1) m_aUnitPanel[static_cast<size_t>(side)].ShowDeEmphasis(p);
  }
}

void CFInChView::OnUnitChange(int address, int length) {
  // A unit's type re-lays the unit section, but not under an open popup: the popup may be
  // the unit's own, and the page follows when it closes.
  bool refresh = false;
  for (int x = address; x < address + length && !refresh; ++x) {
    // Bytes 4-19 each hold one unit's type. Byte 6 is unit 2, whose ports are 64-95, and it
    // matters only if a channel looked at here is patched to one of them. A write to any other
    // byte of the area refreshes the section.
    if (x >= kUnitTypes && x < kUnitTypes + kInputUnits) {
      for (int side = 0; side < 2; ++side) {
        const int p = GetInputChannelPort(m_nChannel + side);
        // The console's own inputs (320 on) sit on no unit.
        if (PopupStack.depth == 0 && p < kInternalPortFirst && p / kPortsPerUnit == x - kUnitTypes) refresh = true;
      }
    } else {
      refresh = true;
    }
  }
  if (refresh) ShowUnitSection();
}

// A MIX pair button asks the view for the pairing popup of its row's MIX pair.
void CFInChView::OnPairButton(int id) {
  // The buttons of both panels lead to the same pairs, since the remainder drops the side: with
  // m_nFirstMix at 6, button 4 is row 1 and opens MIX index 8.
  const int n = id - static_cast<int>(ID_MIX_PAIR);
  if (n < 0 || n >= 2 * MIX_SEND_ROWS) return;
  if (ui::Window* view = GetParent())
    view->SendMessage(WMU_OPEN_PAIR_POPUP, PAIR_OUTPUT, static_cast<ui::LPARAM>(m_nFirstMix + 2 * (n % MIX_SEND_ROWS)));
}

void CFInChView::OnPairingChange(int kind, int channel) {
  if (kind == 0) {
    // The selected channel's pair is tested as well as the shown one, so the page also follows if
    // it still stands on another channel.
    if (InShownPair(channel) || (Selected() & ~1) == (channel & ~1)) SetChannel(Selected());
  } else if (MixVisible(channel)) {
    RefreshMixSends();
  }
}

// Shows the console's live fader and pan while they are touched, and goes back to the stored
// values once on release. The touched flags mark that a release is still to be handled; without
// them each message would write the stored values into the controls again.
void CFInChView::UpdateLiveFaderPan() {
  const CSystemData* sd = Store();
  const int sel = Selected();
  if (!sd || sel >= INPUT_CHANNELS) return;
  if (sd->GetFaderBit(SlowInputBitAddress(kLiveFaderBits, sel), sel % 8)) {
    m_Fader.SetValue(sd->GetFaderByte(SlowInputRowAddress(kLiveFaders, sel)));
    m_bFaderTouched = true;
  } else if (m_bFaderTouched) {
    m_Fader.SetValue(GetInputFader(sel));
    m_bFaderTouched = false;
  }
  const bool linked = IsInputPairLinked(sel);
  for (int k = 0; k < (linked ? 2 : 1); ++k) {
    const int c = linked ? (sel & ~1) + k : sel;
    // The page may still show another channel than the selected one. The test also keeps the side
    // index within the two panels.
    if (!Belongs(c)) continue;
    const size_t side = static_cast<size_t>(c - m_nChannel);
    MixSendPanel& p = m_aPanel[side];
    if (sd->GetFaderBit(SlowInputBitAddress(kLivePanBits, c), c % 8)) {
      // The byte is read as signed because the pan is stored less 63: 0xC1 is -63 and gives 0,
      // full left. The clamp holds stray values within the knob's range.
      const int stored = static_cast<int8_t>(sd->GetFaderByte(SlowInputRowAddress(kLivePans, c)));
      const int pan = std::clamp(stored + PAN_CENTRE, 0, PAN_MAX);
      p.pan.SetValue(pan);
      p.pan.SetName(PanText(pan));
      m_abPanTouched[side] = true;
      const bool linkedPans = GetInputVariPanLink(c) != 0;
      for (int mix = m_nFirstMix; mix < m_nFirstMix + 2 * MIX_SEND_ROWS; ++mix) {
        const int byte = GetInputMixSendLevel(c, mix);
        if (!SendIsPan(byte)) continue;
        // With the channel's pan link on, the sends in pan form move along with the knob being
        // turned; otherwise they keep their stored pan. Sends in level form were skipped above.
        const int shown = linkedPans ? pan : SendPanValue(byte);
        CCKnob& knob = p.knob[static_cast<size_t>(mix - m_nFirstMix)];
        knob.SetValue(shown);
        knob.SetName(PanText(shown));
        knob.SetScale(2);
      }
    } else if (m_abPanTouched[side]) {
      const int pan = GetInputPan(c);
      p.pan.SetValue(pan);
      p.pan.SetName(PanText(pan));
      m_abPanTouched[side] = false;
      // ShowSendLevel reads the store again, which undoes the live pans shown on the sends during
      // the touch.
      for (int mix = m_nFirstMix; mix < m_nFirstMix + 2 * MIX_SEND_ROWS; ++mix) ShowSendLevel(c, mix);
    }
  }
}

ui::LRESULT CFInChView::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  // Focus messages are offered to the shared focus handling first, and one it takes goes no
  // further.
  if (OnFocusMessage(msg, wParam, lParam)) return 0;
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), ui::HIWORD(wParam)); return 0;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_SEL_INPUT_CHANNEL: SetChannel(a); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(a, n ? 1 : 0); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(a, n); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(a); return 0;
    case WMU_FADER_CHANGED:
      if (a == static_cast<int>(ID_FADER)) SetInputFader(m_nChannel, n);
      return 0;
    case WMU_AREA_SCENE: OnSceneChange(a, n); return 0;
    case WMU_AREA_SCENE_BIT: {
      // For bit messages lParam carries a pointer to the bit and count, not a length, so n must
      // not be used as a number in these cases.
      const auto& change = *reinterpret_cast<const BitChangeInfo*>(lParam);
      OnSceneBitChange(a, change.bit, change.count);
      return 0;
    }
    case WMU_AREA_ENGINE_SETUP:
    case WMU_AREA_ENGINE_SETUP_BIT:
      // RECALL SAFE, MUTE SAFE and CUE live there; reading three bits is cheaper than sorting.
      ShowSafes();
      m_Cue.SetState(GetInputCue(m_nChannel) ? 1 : 0, false);
      // A byte write covers n addresses. A bit message concerns a single one, and its lParam is no
      // length, so 1 is used in its place.
      if (ES_METER_POINT >= a && ES_METER_POINT < a + (msg == WMU_AREA_ENGINE_SETUP ? n : 1)) ShowChannelMeters();
      return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetupChange(a, n); return 0;
    case WMU_AREA_COMMON_SETUP_BIT:
      if (a == kDeEmphasisSide) RefreshDeEmphasis(kInternalPortFirst + 2 * reinterpret_cast<const BitChangeInfo*>(lParam)->bit);
      return 0;
    case WMU_AREA_PATCH: ShowUnitSection(); return 0;
    case WMU_AREA_UNIT: OnUnitChange(a, n); return 0;
    case WMU_AREA_UNIT_BIT: ShowUnitSection(); return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetupChange(a, n); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      if (a >= CS_TWO_TRACK_IN && a <= CS_TWO_TRACK_SWITCHES) ShowUnitSection();
      return 0;
    case WMU_AREA_CONSOLE_STATUS_1: OnConsoleStatusChange(a, n); return 0;
    case WMU_AREA_ENGINE_STATUS: OnEngineStatusChange(a, n); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChange(a, n); return 0;
    case WMU_AREA_FADER: UpdateLiveFaderPan(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
