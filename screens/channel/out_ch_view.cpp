// The output CH VIEW page: its controls, section frames and the shown channel with its pair.
#include "screens/channel/out_ch_view.h"

#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_draw.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/delay_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/channel/send_panel_paint.h"

// The order counts: OnEraseBkgnd paints only the front of the list for a single channel and all of
// it for a pair, so the second DELAY and second TO MATRIX frames stand at the end. kBalLcrSection
// and kMatrixSections below are indices into it.
const std::array<ui::Rect, OUT_CH_VIEW_SECTIONS> OutChViewSectionRects = {{
    {258, 6, 429, 57},    // first DELAY
    {5, 185, 241, 264},   // EQ
    {5, 268, 241, 347},   // COMP
    {5, 351, 241, 430},   // TO ST
    {635, 26, 695, 127},  // DCA and MUTE
    {635, 131, 695, 197}, // SAFE
    {635, 203, 695, 353}, // BAL and LCR / MONO
    {635, 358, 695, 429}, // INSERT
    {701, 203, 776, 429}, // fader, CUE, ON
    {258, 67, 430, 430},  // first TO MATRIX panel
    {434, 6, 605, 57},    // second DELAY
    {434, 67, 606, 430},  // second TO MATRIX panel
}};

namespace {

constexpr ui::COLORREF kBack = ui::RGB(57, 57, 57);
constexpr int kBalLcrSection = 6;
constexpr int kMatrixSections[] = {9, 11};
// A MIX or STEREO B splits the BAL and LCR / MONO section in two.
constexpr ui::Rect kLcrMonoFrame{635, 318, 695, 353};
// Together with kLcrMonoFrame it fills the section's 203 to 353, less a gap of 5 pixels from 313
// to 318.
constexpr ui::Rect kBalFrame{635, 203, 695, 313};

// Must match the TO MATRIX sections above, as the page draws the frames and the panels only lie
// over them: 258 + 172 gives the right edge 430, 67 + 363 the bottom 430.
constexpr ui::Point kPanelOrigin[2] = {{258, 67}, {434, 67}};
constexpr ui::Size kPanelSize{172, 363};
constexpr ui::Point kScrollOrigin{608, 85};
constexpr int kScrollLength = 265;
constexpr int kRowPitch = 89;
constexpr int kColumnPitch = 86;
constexpr int kNumberPitch = 94;
constexpr ui::Rect kToStRect{5, 351, 241, 430};

constexpr int kSendKnobType = 5;
constexpr int kPanKnobType = 13;
constexpr int kNumberFont = 13;
constexpr int kShortNameFont = 12;
constexpr int kEqGraphMode = EQG_OUTPUT_TINY;
constexpr int kCompGraphVariant = DYNA_COMP_SMALL;
constexpr int kLibraryChars = 20;
constexpr char kLibraryText[] = "OUTPUT CH LIBRARY \x1A\x1B";
constexpr const char* kMinusInfinity = "-\x10\x11";
constexpr const char* kSendPointTexts[] = {"PRE FADER", "POST FADER", "POST ON"};

ui::Rect Offset(const ui::Rect& r, ui::Point by) { return {r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y}; }

CCButton& MakeButton(CCButton& b, const char* text, const ui::Rect& r, ui::Window* parent, ui::UINT id,
                     int kind = BUTTON_TOGGLE) {
  b.Create(text, ui::WS_VISIBLE, r, parent, id, kind, true, ui::kWhite, ui::kBlack);
  return b;
}

CCLabel& MakeLabel(CCLabel& l, const char* text, const ui::Rect& r, ui::Window* parent) {
  l.Create(text, r, parent, CONTROL_ID_NONE)->SetFont(PAIR_FONT1_WHITE)->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  return l;
}

}  // namespace

// A static in a function holds one state for all pages of this class, so the matrix scroll
// position and column outlast a page that is closed and opened again.
CFOutChView::SharedState& CFOutChView::Shared() {
  static SharedState state;
  return state;
}
void CFOutChView::ResetSharedState() { Shared() = SharedState{}; }
int CFOutChView::MatrixScrollPos() { return Shared().matrixScrollPos; }
int CFOutChView::LastThumbPos() { return Shared().lastThumbPos; }
int CFOutChView::MatrixColumn() { return Shared().matrixColumn; }

CFOutChView::~CFOutChView() {
  // A popup still open goes with the page.
  ClosePopup();
  // Called here, while the control members and this class's WindowProc still exist; in a base
  // class destructor both would be gone.
  Destroy();
}

// 0 is MIX, 1 MATRIX, 2 the first STEREO pair, 3 the STEREO outputs after it.
int CFOutChView::OutputKind(int channel) {
  if (channel < OUTPUT_MATRIX_FIRST) return 0;
  if (channel < OUTPUT_STEREO_FIRST) return 1;
  return channel < OUTPUT_STEREO_FIRST + 2 ? 2 : 3;
}

// The number is passed on as stored, so callers that use it as a channel must check it with
// IsOutputChannel; without a store it is 0.
int CFOutChView::Selected() const {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0) : 0;
}

// True for the shown channel and its even-odd neighbour, whether or not the two are paired. With 5
// shown, 4 \| 1 gives 5; with 4 shown, 5 & ~1 gives 4.
bool CFOutChView::InShownPair(int channel) const {
  return channel >= 0 && ((channel & ~1) == m_nChannel || (channel | 1) == m_nChannel);
}

const CCButton* CFOutChView::Button(ui::UINT id) const { return dynamic_cast<const CCButton*>(FindDescendant(id)); }

// ---- Creation ---------------------------------------------------------------------------

int CFOutChView::OnCreate() {
  m_TitleBar.Create({0, 0}, this, OUTV_TITLE_BAR, true, false, TITLE_CH_VIEW, 0, 0);
  m_Library.CreateFitText(kLibraryText, ui::WS_VISIBLE, {629, 4}, kLibraryChars, this, OUTV_LIBRARY, BUTTON_MOMENTARY);
  m_EqMeters.Create({9, 189, 84, 260}, this, LevelMeterPanel::Small);
  CSystemData* sd = CSystemData::Instance();
  // Zero bytes for the graphs to be created with when there is no store. Static, so the pointer
  // stays valid after this method returns.
  static const uint8_t kNoData[64] = {};
  const uint8_t* scene = sd ? sd->m_abyScene : kNoData;
  m_EqGraph.CreateKind5({95, 190, 181, 237}, this, scene, kEqGraphMode, OUTV_EQ_GRAPH);
  MakeButton(m_EqOn, "", {191, 242, 232, 259}, this, OUTV_EQ_ON);
  MakeLabel(m_EqLabel, "EQ", {192, 186, 233, 205}, this);
  m_CompMeters.Create({9, 272, 107, 343}, this);
  m_CompGraph.Create({113, 269}, this, scene, kCompGraphVariant, OUTV_COMP_GRAPH);
  MakeButton(m_CompOn, "", {191, 325, 232, 342}, this, OUTV_COMP_ON);
  MakeLabel(m_CompLabel, "COMP", {192, 269, 233, 288}, this);
  CreateToStereo();
  MakeLabel(m_aDelayLabel[0], "DELAY", {262, 11, 299, 24}, this);
  MakeLabel(m_aDelayLabel[1], "DELAY", {438, 11, 475, 24}, this);
  m_aDelayUnit[0].Create({258, 6}, this, OUTV_DELAY, false, DELAY_OUTPUT);
  m_aDelayUnit[1].Create({434, 6}, this, OUTV_DELAY + 3, false, DELAY_OUTPUT);
  CreateMatrixPanel(0);
  CreateMatrixPanel(1);
  m_Scroll.Create(kScrollOrigin, this, kScrollLength, true, true, OUTV_MATRIX_SCROLL)->SetRange(0, MATRIX_SCROLL_MAX, false);

  // Lays out four buttons for groups 9 to 12, 15 pixels high and 16 apart, with ids counted up
  // from firstId: k = 3 gives the text 12 at y 104 to 119.
  auto assignButtons = [this](std::array<CCButton, 4>& buttons, int x, ui::UINT firstId) {
    for (int k = 0; k < 4; ++k) {
      char text[8];
      std::snprintf(text, sizeof text, "%d", k + 9);
      MakeButton(buttons[static_cast<size_t>(k)], text, {x, 56 + 16 * k, x + 20, 71 + 16 * k}, this,
                 firstId + static_cast<ui::UINT>(k));
    }
  };
  MakeLabel(m_DcaLabel, "DCA", {636, 35, 665, 51}, this);
  assignButtons(m_aDca, 641, OUTV_DCA);
  MakeLabel(m_MuteLabel, "MUTE", {665, 35, 694, 51}, this);
  assignButtons(m_aMuteGroup, 670, OUTV_MUTE_GROUP);
  MakeLabel(m_SafeLabel, "SAFE", {636, 137, 694, 150}, this);
  MakeButton(m_RecallSafe, "RECALL", {641, 155, 689, 172}, this, OUTV_RECALL_SAFE);
  MakeButton(m_MuteSafe, "MUTE", {641, 175, 689, 192}, this, OUTV_MUTE_SAFE);
  MakeLabel(m_LcrMonoLabel, "", {641, 321, 689, 334}, this);
  MakeButton(m_LcrMono, "", {641, 334, 689, 351}, this, OUTV_LCR_MONO);
  MakeLabel(m_InsertLabel, "INSERT", {636, 359, 694, 372}, this);
  m_InsertPoint.Create("", {641, 374, 689, 403}, this, CONTROL_ID_NONE)
      ->SetFont(PAIR_FONT1_LIGHT_CYAN)
      ->SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE)
      ->SetBevel(true)
      ->SetBackColour(ui::kBlack);
  MakeButton(m_InsertOn, "", {641, 407, 689, 424}, this, OUTV_INSERT_ON);
  CreateChannelMeters();

  MakeLabel(m_BalLabel, "BAL", {636, 223, 695, 236}, this);
  m_Bal.CreateAt({642, 239}, {645, 291}, this, OUTV_BAL, PAN_MAX, kPanKnobType)->SetColourMode(ui::kWhite);
  m_Fader.Create({716, 205}, {716, 363, 756, 379}, this, OUTV_FADER, FADER_LEVEL_MAX, true, true);
  MakeButton(m_Cue, "CUE", {706, 381, 771, 398}, this, OUTV_CUE);
  MakeButton(m_On, "", {706, 401, 771, 426}, this, OUTV_ON);
  return 0;
}

void CFOutChView::CreateChannelMeters() {
  // The meter point buttons are children of the meter panel, so it must be created first and their
  // rectangles count from its corner: x 3 is 704 on the page, y 152 is 178.
  m_ChannelMeters.Create({701, 26, 776, 198}, this, LevelMeterPanel::Tall);
  MakeButton(m_aMeterPoint[0], "PRE", {3, 152, 37, 169}, &m_ChannelMeters.panel, OUTV_METER_POINT, BUTTON_RADIO);
  MakeButton(m_aMeterPoint[1], "POST", {38, 152, 72, 169}, &m_ChannelMeters.panel, OUTV_METER_POINT + 1, BUTTON_RADIO);
}

// The TO ST panel is see-through: the page draws its frame.
void CFOutChView::CreateToStereo() {
  // The controls below count from the panel's corner at 5, 351, so the TO ST label at 192, 4
  // stands at 197, 355 on the page.
  m_ToStPanel.Create(nullptr, kToStRect, this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  CCGroupPanel* const panel = &m_ToStPanel;
  MakeLabel(m_ToStLabel, "TO ST", {192, 4, 233, 23}, panel);
  MakeLabel(m_aSideLabel[0], "[L]", {6, 19, 35, 32}, panel).SetAlign(2, TEXT_ALIGN_CENTRE);
  MakeLabel(m_aSideLabel[1], "[R]", {84, 19, 113, 32}, panel).SetAlign(1, TEXT_ALIGN_CENTRE);
  m_aPan[0].CreateAt({34, 6}, {37, 58}, panel, OUTV_PAN, PAN_MAX, kPanKnobType);
  m_aPan[1].CreateAt({104, 6}, {107, 58}, panel, OUTV_PAN + 1, PAN_MAX, kPanKnobType);
  MakeLabel(m_aPanLabel[0], "PAN", {14, 8, 34, 18}, panel);
  MakeLabel(m_aPanLabel[1], "PAN", {84, 8, 104, 18}, panel);
  MakeButton(m_ToStPoint, "", {186, 33, 227, 50}, panel, OUTV_TO_ST_POINT);
  MakeButton(m_ToSt, "", {186, 57, 227, 74}, panel, OUTV_TO_ST);
}

// A see-through panel over the page's frame and grid.
void CFOutChView::CreateMatrixPanel(int side) {
  // side is 0 or 1. Ids run on from one panel to the other, in steps of 6 for the knobs and 3 for
  // the pair and send point buttons: side 1, row 1, column 1 has the knob id OUTV_SEND_KNOB + 6 +
  // 3. A step smaller than one panel's number of controls would give two of them the same id.
  MatrixSendPanel& p = m_aPanel[static_cast<size_t>(side)];
  const ui::Point o = kPanelOrigin[side];
  const ui::UINT g = static_cast<ui::UINT>(side);
  p.panel.Create(nullptr, {o.x, o.y, o.x + kPanelSize.cx, o.y + kPanelSize.cy}, this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  CCGroupPanel* const panel = &p.panel;
  MakeLabel(p.title, "TO MATRIX", {4, 1, 74, 16}, panel);
  MakeLabel(p.channelName, "", {2, 348, 169, 361}, panel);
  for (int r = 0; r < MATRIX_SEND_ROWS; ++r) {
    for (int c = 0; c < 2; ++c) {
      const size_t i = static_cast<size_t>(2 * r + c);
      const ui::Point cell{kColumnPitch * c, kRowPitch * r};
      p.role[i].Create("LEVEL", Offset({2, 23, 39, 36}, cell), panel, CONTROL_ID_NONE)
          ->SetFont(PAIR_FONT1_WHITE)
          ->SetBackColour(kBack);
      p.knob[i].Create(Offset({44, 19, 84, 66}, cell), Offset({2, 40, 42, 56}, cell), panel,
                       OUTV_SEND_KNOB + 6 * g + static_cast<ui::UINT>(i), FADER_LEVEL_MAX, kSendKnobType);
      p.knob[i].SetCaptions(kMinusInfinity, "+10");
      p.dbLabel[i].Create("dB", Offset({28, 58, 40, 66}, cell), panel, CONTROL_ID_NONE)->SetFont(0);
      // Uses its own pitch instead of cell: the fields span 2 to 74 and 96 to 168, and the pair
      // button stands at 75 between them.
      const ui::Rect number{2 + kNumberPitch * c, 88 + kRowPitch * r, 74 + kNumberPitch * c, 101 + kRowPitch * r};
      p.number[i].Create("", number, panel, CONTROL_ID_NONE)
          ->SetFont(kNumberFont)
          ->SetBackColour(ui::kBlack)
          ->SetStaticEdge(true);
      p.number[i].BringToTop();
      // A child of the number field, so it moves with it and its rectangle counts from the field's
      // corner; the field must exist first.
      p.shortName[i].Create("", {30, 0, 72, 10}, &p.number[i], CONTROL_ID_NONE)->SetFont(kShortNameFont)->SetBackColour(ui::kBlack);
    }
    p.pair[static_cast<size_t>(r)].Create({75, 85 + kRowPitch * r}, panel, OUTV_MATRIX_PAIR + 3 * g + static_cast<ui::UINT>(r),
                                          false);
  }
  // The three radio buttons get a panel of their own, whose 57 pixels of height just hold them:
  // the last ends at 19 + 36 = 55.
  p.sendPointPanel.Create(nullptr, {6, 287, 86, 344}, panel, CONTROL_ID_NONE, GROUP_FILL_NONE_FRAMED);
  for (int k = 0; k < 3; ++k)
    MakeButton(p.sendPoint[static_cast<size_t>(k)], kSendPointTexts[k], {2, 2 + 18 * k, 79, 19 + 18 * k}, &p.sendPointPanel,
               OUTV_SEND_POINT + 3 * g + static_cast<ui::UINT>(k), BUTTON_RADIO);
  MakeButton(p.toMatrixOn, "", {110, 310, 164, 341}, panel, OUTV_TO_MATRIX_ON + g);
}

// ---- Drawing ----------------------------------------------------------------------------

void CFOutChView::OnEraseBkgnd(ui::DC& dc) {
  // Paints what lies behind the page and then the section frames over it. It runs from OnPaint,
  // not from WM_ERASEBKGND.
  PaintBehind(*this, dc);
  const bool matrix = IsMatrix();
  // MIX outputs and the STEREO outputs from the third on get BAL and LCR / MONO in separate
  // frames.
  const bool splitBal = IsMix() || m_nChannel >= OUTPUT_STEREO_FIRST + 2;
  auto frame = [&](const ui::Rect& r) { DrawSunkenSection(dc, r, kBack); };
  const int count = m_bPaired ? OUT_CH_VIEW_SECTIONS : OUT_CH_VIEW_SINGLE_SECTIONS;
  for (int i = 0; i < count; ++i) {
    // A MATRIX output shows no sends to a matrix, so neither TO MATRIX frame is drawn, even for a
    // pair.
    if (matrix && (i == kMatrixSections[0] || i == kMatrixSections[1])) continue;
    if (splitBal && i == kBalLcrSection) {
      frame(kLcrMonoFrame);
      frame(kBalFrame);
      continue;
    }
    frame(OutChViewSectionRects[static_cast<size_t>(i)]);
  }
}

void CFOutChView::DrawMatrixGrid(ui::DC& dc) {
  if (IsMatrix()) return;
  for (int k = 0; k < (IsOutputChannelPaired(m_nChannel) ? 2 : 1); ++k) DrawSendPanelGrid(dc, kPanelOrigin[k]);
}

void CFOutChView::OnPaint() {
  ui::PaintDC dc(this);
  // WM_ERASEBKGND only answers 1, so the background must be drawn here, ahead of the grid that
  // lies on it.
  OnEraseBkgnd(dc);
  DrawMatrixGrid(dc);
}

// ---- The shown channel ------------------------------------------------------------------

void CFOutChView::OnPageActivate() {
  if (ui::Window* view = GetParent()) view->Invalidate(true);
  GetSkinHost().RegisterPageFocus(&m_TitleBar.SelButton(), 1);
  // The scroll below lays out the rows of the selected channel.
  if (IsOutputChannel(Selected())) m_nChannel = Selected();
  // Hands the remembered position to the scroll handler as if the thumb had just been put there.
  OnVScroll(static_cast<int>(ui::SB_THUMBPOSITION), Shared().matrixScrollPos);
  SetChannel(Selected());
  m_bFaderTouched = false;
  const CSystemData* sd = CSystemData::Instance();
  // A selected engine that the simulation stands in for has no CUE.
  m_Cue.SetEnable(!sd || !sd->GetConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), 0));
}

// The selected channel comes from the console and files: one past the outputs changes nothing.
bool CFOutChView::IsOutputChannel(int channel) { return channel >= 0 && channel < OUTPUT_CHANNELS; }

void CFOutChView::SetChannel(int channel) {
  if (!IsOutputChannel(channel)) return;
  m_nChannel = channel;
  m_bPaired = IsOutputChannelPaired(channel);
  // A pair is shown from its even channel: 7 becomes 6. The pairing is asked for first, with the
  // number as given.
  if (m_bPaired) m_nChannel &= ~1;
  m_TitleBar.ShowChannel(true, m_nChannel, true);
  // The frames behind the see-through TO MATRIX panels follow the pair: invalidated first,
  // the page paints them anew before the panels and what they hold take them up again. A
  // panel already shown keeps what it last copied unless told, as on a page opened on a pair.
  Invalidate(true);
  for (MatrixSendPanel& p : m_aPanel) InvalidateWithDescendants(p.panel);
  RefreshAll();
}

// Updates the controls for the current channel, so it must run after m_nChannel changes. Controls
// that a kind of channel lacks are hidden, not destroyed: a MATRIX output shows no sends and no
// matrix scroll bar, and the DCA buttons appear for MIX only.
void CFOutChView::RefreshAll() {
  ShowEqMeters();
  ShowEqGraph();
  ShowEqOn();
  ShowCompMeters();
  ShowCompGraph();
  ShowCompOn();
  RefreshToStereo();
  RefreshDelay();
  const bool sends = !IsMatrix();
  m_Scroll.Show(sends);
  if (sends) {
    ShowMatrixPanel(0, true);
    RefreshMatrixSends();
    ShowMatrixSendPoint();
    ShowToMatrixOn();
  } else {
    ShowMatrixPanel(0, false);
    ShowMatrixPanel(1, false);
  }
  ShowFader();
  ShowMuteSafe();
  ShowRecallSafe();
  ShowCue();
  ShowChannelOn();
  ShowLcrMono();
  ShowInsertPoint();
  ShowInsertOn();
  ShowChannelMeters();
  EnableMeterPoint();
  ShowMeterPoint();
  m_DcaLabel.Show(IsMix());
  // n counts groups from 0, so 8 to 11 are the buttons labelled 9 to 12, held at index 0 to 3.
  for (int n = 8; n < 12; ++n) {
    m_aDca[static_cast<size_t>(n - 8)].Show(IsMix());
    if (IsMix()) ShowDcaAssign(n);
  }
  for (int n = 8; n < 12; ++n) ShowMuteGroupAssign(n);
}

// ---- Messages ---------------------------------------------------------------------------

ui::LRESULT CFOutChView::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // The parameters are read in three ways: as two numbers for most messages, and lParam as a
  // pointer to a BitChangeInfo for the two bit messages. bits must not be followed in any other
  // case.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  const auto* bits = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(ui::LOWORD(wParam), ui::HIWORD(wParam)); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(a, n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(a, n); return 0;
    case WMU_FADER_CHANGED:
      if (a == static_cast<int>(OUTV_FADER)) SetOutputFader(m_nChannel, n);
      return 0;
    case WMU_POPUP_RESULT:
      // Only a result of 0 closes the popup; other values are swallowed.
      if (wParam == 0) ClosePopup();
      return 0;
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      // The page changes channel first; only an open EQ or COMP popup is told to follow. Other
      // popups don't hear of the change from here.
      OnOutputSelect(a);
      if (m_nPopupKind == OUT_POPUP_EQ || m_nPopupKind == OUT_POPUP_COMP) ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_GRAPH_CLICKED: OnGraphClick(a); return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(a); return 0;
    case WMU_KEY: OnCursorKey(wParam, lParam); return 0;
    case WMU_JOG: OnDataWheel(wParam, lParam); return 0;
    case WMU_AREA_SCENE:
      OnSceneChange(a, n);
      ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_AREA_SCENE_BIT:
      // One message can carry several changed bits; the page handles them one by one, while the
      // popup gets the message whole.
      ForEachChangedBit(bits, 0, [&](int b) { OnSceneBitChange(a, b); });
      ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_AREA_ENGINE_SETUP: OnEngineSetupChange(a, n); return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      ForEachChangedBit(bits, 0, [&](int b) { OnEngineSetupBitChange(a, b); });
      ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetupChange(a, n); return 0;
    case WMU_AREA_FADER: UpdateLiveFader(); return 0;
    case WMU_PAIRING_CHANGED:
      OnChannelRefresh(a, n);
      // With wParam 1, lParam is compared as an output number: a change among the MATRIX outputs
      // updates the page but is kept from the popup. Other pairing changes are passed on.
      if (!(a == 1 && n >= OUTPUT_MATRIX_FIRST && n < OUTPUT_STEREO_FIRST)) ForwardToPopup(msg, wParam, lParam);
      return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(a); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
