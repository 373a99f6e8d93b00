/*
 * Shows and edits the sends of four input channels to four mix pairs, with each channel's pan and
 * send point controls below. Handlers turn a control id and the first visible channel and mix into
 * a parameter, then call its setter. Data changes come back as messages that redraw single
 * controls, or the whole page where the layout may change. Scroll positions live in ChToMixMem,
 * outside the page object. RefreshAll relies on m_nFirstChannel and m_nFirstMix, so UpdateChannels
 * or UpdateMixes must run before it after a scroll.
 */
#include "screens/processing/ch_to_mix/ch_to_mix_page.h"

#include <algorithm>
#include <cstdint>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/lcr_surround_accessors.h"
#include "data/accessors/param_access.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/io/channel_lists.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kColumnX[CTM_COLUMNS] = {70, 244, 419, 593};
constexpr int kVariLinkX[CTM_COLUMNS] = {75, 344, 424, 693};
constexpr int kRowPitch = 59;
// The pair pan mode in which a channel shows the BAL caption and white knobs.
constexpr int kBalance = 3;
constexpr int kLevelMax = 127;
constexpr int kPanScale = 2;
constexpr int kLevelScale = 3;
constexpr ui::COLORREF kRedKnob = 0x0000FF;
constexpr ui::COLORREF kWhiteKnob = 0xFFFFFF;
constexpr ui::COLORREF kFill = 0x393939;
constexpr ui::COLORREF kGrey = 0x808080;
constexpr int kPostToStFace = 826;
constexpr int kPostOnFace = 827;
constexpr int kLegendBitmap = 820;
constexpr int kPanNominalByte = 2824;
constexpr int kPostPointId = 182;
constexpr int kMixPairingId = 9776;
constexpr int kPrePointId = 462;
constexpr int kLivePanFlags = 242;
constexpr int kLivePanValues = 258;
constexpr int kCaptionFont = 9;
constexpr int kNominalFont = 0;
constexpr int kHorizontalPage = 2;
constexpr int kVerticalPage = 4;

// One-pixel lines of the page: from the first point to the second, the end not drawn.
struct Line {
  int x0, y0, x1, y1;
  ui::COLORREF colour;
};
constexpr ui::COLORREF W = 0xFFFFFF, B = 0x000000, G = kGrey;
constexpr Line kLines[] = {
    {70, 72, 767, 72, W},     {70, 131, 767, 131, W},   {70, 190, 767, 190, W},   {70, 249, 767, 249, W},
    {418, 15, 418, 249, W},   {69, 249, 69, 379, W},    {419, 250, 419, 379, W},  {767, 14, 767, 250, W},
    {70, 275, 767, 275, W},   {69, 250, 69, 273, W},    {69, 14, 69, 249, B},     {70, 14, 767, 14, B},
    {417, 249, 417, 379, B},  {767, 250, 767, 379, B},  {69, 274, 767, 274, B},   {4, 412, 69, 379, G},
    {68, 14, 68, 413, G},     {4, 72, 68, 72, G},       {4, 131, 68, 131, G},     {4, 190, 68, 190, G},
    {4, 249, 68, 249, G},     {4, 274, 68, 274, G},     {4, 380, 768, 380, G},    {418, 249, 418, 413, G},
    {7, 24, 7, 250, W},       {8, 24, 8, 250, W},       {7, 24, 11, 24, W},       {7, 25, 11, 25, W},
    {7, 83, 11, 83, W},       {7, 84, 11, 84, W},       {7, 142, 11, 142, W},     {7, 143, 11, 143, W},
    {7, 201, 11, 201, W},     {7, 202, 11, 202, W},
};

// The three pens of the page, made once for the program run.
const ui::Pen& PenOf(ui::COLORREF colour) {
  static const ui::Pen white = ui::Pen::Solid(W), black = ui::Pen::Solid(B), grey = ui::Pen::Solid(G);
  return colour == W ? white : colour == B ? black : grey;
}

// Turns a position in the input channel list into a channel number. Without a list, or outside it,
// the position itself is returned.
int InputAt(int position) {
  const auto list = InputChannelList();
  if (!list || position < 0 || position >= list->count) return position;
  return list->channelAt[static_cast<size_t>(position)];
}

// A decoded pan-form send byte: -64 comes out as 255 and shows as the far left.
int SendPan(uint8_t decoded) { return decoded > PAN_MAX ? 0 : decoded; }

// Column 1, row 2, kind 3 gives offset 24 + 12 + 3 = 39. The handlers undo this with 39 / 24 = 1,
// 39 % 24 / 6 = 2 and 39 % 6 = 3, so the factors must change together.
ui::UINT SendId(int column, int row, int kind) {
  return CTM_SEND_FIRST_ID + static_cast<ui::UINT>(24 * column + 6 * row + kind);
}

}  // namespace

// The function's static object outlives the page, so a page built later opens at the last scroll
// position.
ChToMixMemory& ChToMixMem() {
  static ChToMixMemory memory;
  return memory;
}

void ResetChToMixMemory() { ChToMixMem() = ChToMixMemory{}; }

// Reads the low byte as a signed offset from the centre: 0 gives PAN_MAX / 2 and 0xFF, which is
// -1, gives one less. The clamp keeps the result usable as an index into PanTextTable.
int LivePanValue(int faderByte) {
  return std::clamp(static_cast<int>(static_cast<int8_t>(faderByte & 0xFF)) + PAN_MAX / 2, 0, PAN_MAX);
}

CFChToMix::CFChToMix() {
  const auto list = InputChannelList();
  // The bar counts channel pairs and two pairs are visible. A list of 96 channels gives 96 / 2 - 2
  // = 46, so the last view starts at position 92.
  m_nHMax = (list ? list->count : INPUT_CHANNELS) / 2 - 2;
}

CFChToMix::~CFChToMix() {
  // The popup was created with this page as its owner, so it goes before the page's window.
  m_pPopup.reset();
  Destroy();
}

int CFChToMix::OnCreate() {
  for (int k = 0; k < CTM_ROWS; ++k)
    m_MixType[static_cast<size_t>(k)].Create({4, 14 + kRowPitch * k}, this, CTM_MIX_TYPE_FIRST_ID + static_cast<ui::UINT>(3 * k));
  for (int c = 0; c < CTM_COLUMNS; ++c) {
    for (int k = 0; k < CTM_ROWS; ++k) Send(c, k).Create({kColumnX[c], 16 + kRowPitch * k}, this, SendId(c, k, 0));
    // The block starts one id below CTM_PRE_FADER_FIRST_ID, so its PRE FADER and PRE EQ buttons
    // come out as kinds 0 and 1 in OnCtrlClick.
    m_SendPoint[static_cast<size_t>(c)].Create({kColumnX[c], 253}, this, CTM_PRE_FADER_FIRST_ID - 1 + static_cast<ui::UINT>(3 * c));
    m_Pan[static_cast<size_t>(c)].Create({kColumnX[c], 302}, this, CTM_PAN_FIRST_ID + static_cast<ui::UINT>(3 * c), c % 2 == 0);
    m_btnVariLink[static_cast<size_t>(c)].Create("VARI\nPAN LINK", ui::WS_VISIBLE, {kVariLinkX[c], 280, kVariLinkX[c] + 68, 310},
                                                 this, CTM_VARI_LINK_FIRST_ID + static_cast<ui::UINT>(c), BUTTON_TOGGLE, true,
                                                 BUTTON_FACE_ON, 0xFFFFFF);
  }
  for (int p = 0; p < 2; ++p) {
    m_Mode[static_cast<size_t>(p)].Create({193 + 349 * p, 299}, this, CTM_MODE_FIRST_ID + static_cast<ui::UINT>(4 * p));
    m_Header[static_cast<size_t>(p)].Create({70 + 349 * p, 382}, this, CTM_HEADER_FIRST_ID + static_cast<ui::UINT>(3 * p));
  }
  m_btnCenter.Create("CENTER", ui::WS_VISIBLE, {8, 320, 63, 339}, this, CTM_CENTER_ID, BUTTON_TOGGLE, true, BUTTON_FACE_ON, 0xFFFFFF);
  m_btnLeftRight.Create("L \x1c\x1d R", ui::WS_VISIBLE, {8, 339, 63, 358}, this, CTM_LEFT_RIGHT_ID, BUTTON_TOGGLE, true,
                        BUTTON_FACE_ON, 0xFFFFFF);
  m_lblMix.Create("MIX", {5, 383, 34, 395}, this, CONTROL_ID_NONE)->SetFont(kCaptionFont)->SetBackColour(0);
  m_lblCh.Create("CH", {43, 398, 65, 410}, this, CONTROL_ID_NONE)->SetFont(kCaptionFont)->SetBackColour(0);
  m_lblLegend.Create("", {4, 250, 68, 274}, this, CONTROL_ID_NONE)->SetBitmap(kLegendBitmap);
  m_lblNominal.Create("PAN\nNOMINAL\nPOSITION", {12, 288, 64, 315}, this, CONTROL_ID_NONE)
      ->SetFont(kNominalFont)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  m_barV.Create({768, 14}, this, 236, true, true, CTM_VSCROLL_ID)->SetRange(0, CTM_VMAX, false);
  m_barH.Create({68, 414}, this, 700, false, true, CTM_HSCROLL_ID)->SetRange(0, m_nHMax, false);
  return 0;
}

void CFChToMix::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  dc.FillSolidRect(ui::Rect::FromSize(4, 14, 64, 399), ui::kBlack);
  dc.FillSolidRect(ui::Rect::FromSize(69, 379, 699, 34), ui::kBlack);
  dc.FillSolidRect(ui::Rect::FromSize(70, 15, 708, 234), kFill);
  // The lines come after the fills because several run along or across the filled areas and would
  // be covered.
  for (const Line& l : kLines) {
    dc.SelectPen(PenOf(l.colour));
    dc.MoveTo(l.x0, l.y0);
    dc.LineTo(l.x1, l.y1);
  }
}

// ---- Showing ----------------------------------------------------------------------------

int CFChToMix::ColumnOf(int ch) const {
  for (int c = 0; c < CTM_COLUMNS; ++c)
    if (InputAt(ChannelPosition(true, m_nFirstChannel) + c) == ch) return c;
  return -1;
}

// Both mixes of a pair share a row: with m_nFirstMix at 8, mixes 8 and 9 are row 0 and mix 13 is
// row 2. The result is -1 outside the view.
int CFChToMix::RowOf(int mix) const {
  return mix >= m_nFirstMix && mix < m_nFirstMix + CTM_MIXES ? (mix - m_nFirstMix) / 2 : -1;
}

// Takes the position from the scroll bar and stores it in the memory, so the bar has to be set
// first. Position 5 makes list position 10 the first channel.
void CFChToMix::UpdateChannels() {
  ChToMixMem().h = m_barH.GetPos();
  m_nFirstChannel = InputAt(2 * ChToMixMem().h);
  for (int p = 0; p < 2; ++p) m_Header[static_cast<size_t>(p)].ShowPair(false, m_nFirstChannel + 2 * p);
}

void CFChToMix::UpdateMixes() {
  ChToMixMem().v = m_barV.GetPos();
  // The first mix is an even number, which is why m % 2 picks the side of a send block throughout
  // the page.
  m_nFirstMix = 2 * ChToMixMem().v;
  for (int k = 0; k < CTM_ROWS; ++k) m_MixType[static_cast<size_t>(k)].ShowMixPair(m_nFirstMix + 2 * k);
}

// Shows one send as a pan or as a level, depending on the form of its byte. The mix must be in
// view, because RowOf is used as an index without a test.
void CFChToMix::ShowSendKnob(int c, int m) {
  const int ch = m_nFirstChannel + c;
  const int k = RowOf(m);
  CCKnob& knob = Send(c, k).Knob(m % 2);
  // The flag belongs to the knob on screen and not to the channel or mix, since the same knob
  // shows other sends after a scroll. It must match the knob's current range.
  bool& panStyle = m_abPanStyle[static_cast<size_t>(CTM_MIXES * c + (m - m_nFirstMix))];
  uint8_t byte = static_cast<uint8_t>(GetInputMixSendLevel(ch, m));
  // The call both tests the form and replaces byte with the decoded pan, so the level branch still
  // works on the stored value.
  if (param::DecodeSendPanByte(byte)) {
    if (!panStyle) {
      knob.SetMax(PAN_MAX, true)->SetScale(kPanScale);
      panStyle = true;
    }
    const int pan = SendPan(byte);
    knob.SetValue(pan)->SetName(PanTextTable[static_cast<size_t>(pan)])->SetSendLink(2, ch, m);
  } else {
    if (panStyle) {
      knob.SetMax(kLevelMax, true)->SetScale(kLevelScale);
      panStyle = false;
    }
    // The cap keeps the level within the knob's range and bounds the index into LevelTextTable.
    const int level = std::min<int>(byte, kLevelMax);
    knob.SetValue(level)->SetName(LevelTextTable[static_cast<size_t>(level)])->SetSendLink(1, ch, m);
  }
  knob.SetEnable(!IsSurroundBus(m), true);
}

void CFChToMix::SendKnobColour(int c, int m) {
  // White needs both a send in pan form and a channel pair in balance mode; every other case is
  // red.
  const bool pan = (GetInputMixSendLevel(m_nFirstChannel + c, m) & param::PAN_FORM_BIT) != 0;
  const bool balance = GetInputPairPanMode(m_nFirstChannel + c) == kBalance;
  Send(c, RowOf(m)).Knob(m % 2).SetColourMode(pan && balance ? kWhiteKnob : kRedKnob);
}

void CFChToMix::RefreshSend(int c, int m) {
  const int ch = m_nFirstChannel + c;
  CCSendBlock& block = Send(c, RowOf(m));
  const int s = m % 2;
  block.SetOn(s, GetInputMixSendOn(ch, m));
  block.On(s).SetSendLink(1, ch, m);
  block.SetPrePost(s, GetInputMixSendPrePost(ch, m));
  // A surround bus locks the pre/post button and, in ShowSendKnob, the knob, while the on button
  // isn't touched.
  block.PrePost(s).SetEnable(!IsSurroundBus(m));
  block.PrePost(s).SetSendLink(2, ch, m);
  ShowSendKnob(c, m);
  SendKnobColour(c, m);
}

void CFChToMix::RefreshMixPair(int k) {
  const int m = m_nFirstMix + 2 * k;
  CCMixTypeBlock& block = m_MixType[static_cast<size_t>(k)];
  // A surround bus has no FIX or VARI choice here, so the button shows the surround face and is
  // disabled.
  if (IsSurroundBus(m)) {
    block.SetSurround(1);
    block.FixVari().SetEnable(false);
  } else {
    block.SetFixVari(IsMixBusFixed(m));
    block.FixVari().SetEnable(true);
  }
  block.PairButton().SetChannel(PAIR_OUTPUT, m);
  const bool paired = IsOutputChannelPaired(m);
  const bool fixed = IsMixBusFixed(m) != 0;
  // Pairing and FIX decide which send controls are visible, and the cursor keys read that
  // visibility to find their way. A change of either therefore needs this call for each column.
  for (int c = 0; c < CTM_COLUMNS; ++c) Send(c, k).ShowForMode(paired, fixed);
}

void CFChToMix::ShowPostPoint(int k) {
  const int post = GetMixPairPostPoint(m_nFirstMix + 2 * k);
  CCButton& b = m_MixType[static_cast<size_t>(k)].Surround();
  b.SetState(post ? 1 : 0, false);
  b.SetBitmap(post ? kPostToStFace : kPostOnFace);
}

void CFChToMix::ShowPanCaption(int c) {
  // Exactly one of the two captions is shown, and the knob colour follows the same test.
  const bool balance = GetInputPairPanMode(m_nFirstChannel + c) == kBalance;
  CCPanBlock& pan = m_Pan[static_cast<size_t>(c)];
  pan.PanLabel().Show(!balance);
  pan.BalLabel().Show(balance);
  pan.Knob().SetColourMode(balance ? kWhiteKnob : kRedKnob);
}

void CFChToMix::ShowModeButtons(int p) {
  const int mode = GetInputPairPanMode(m_nFirstChannel + 2 * p);
  m_Mode[static_cast<size_t>(p)].Mode(mode & SC_PAIR_MODE_MASK).SetState(1, false);
}

void CFChToMix::ShowNominal() {
  // Position 0 lights CENTER and any other value lights the left-right button, so one of the two
  // is lit.
  const int lr = GetPanNominalPosition();
  m_btnCenter.SetState(lr ? 0 : 1, false);
  m_btnLeftRight.SetState(lr ? 1 : 0, false);
}

// Redraws each control from the stored data for the channels and mixes now in view. Redrawing is
// off during the loops, so the page doesn't paint the many single changes one by one.
void CFChToMix::RefreshAll() {
  SetRedraw(false);
  for (int c = 0; c < CTM_COLUMNS; ++c) {
    const int ch = m_nFirstChannel + c;
    for (int i = 0; i < CTM_MIXES; ++i) RefreshSend(c, m_nFirstMix + i);
    // The send point has two states shown on two buttons: 0 lights PRE FADER, anything else PRE
    // EQ.
    const int pre = GetInputPrePoint(ch);
    m_SendPoint[static_cast<size_t>(c)].PreFader().SetState(pre ? 0 : 1, false);
    m_SendPoint[static_cast<size_t>(c)].PreEq().SetState(pre ? 1 : 0, false);
    CCPanBlock& pan = m_Pan[static_cast<size_t>(c)];
    pan.Button(0).SetState(GetInputFixedMixPan(ch), false);
    pan.Button(1).SetState(GetInputToStereo(ch), false);
    pan.SetPan(std::clamp(GetInputPan(ch), 0, PAN_MAX));
    ShowPanCaption(c);
    m_btnVariLink[static_cast<size_t>(c)].SetState(GetInputVariPanLink(ch), false);
    // Mode buttons and headers belong to a channel pair, so they are set once for every two
    // columns.
    if (c % 2 == 0) {
      ShowModeButtons(c / 2);
      m_Header[static_cast<size_t>(c / 2)].PairButton().SetChannel(PAIR_INPUT, ch);
    }
  }
  for (int k = 0; k < CTM_ROWS; ++k) {
    RefreshMixPair(k);
    ShowPostPoint(k);
  }
  ShowNominal();
  SetRedraw(true);
}

void CFChToMix::OnPageRefresh() {
  Invalidate(true);
  GetSkinHost().RegisterPageFocus(&m_barH, 0);
  // The bars take the remembered positions first, because UpdateChannels and UpdateMixes copy the
  // bar positions back into the memory. In the other order the remembered view would be
  // overwritten.
  m_barH.SetPos(ChToMixMem().h, true);
  m_barV.SetPos(ChToMixMem().v, true);
  UpdateChannels();
  UpdateMixes();
  RefreshAll();
  // RefreshAll has just shown the stored pans, so no column counts as showing a live pan.
  m_abLivePan.fill(false);
}

// ---- Scrolling --------------------------------------------------------------------------

void CFChToMix::OnScroll(bool vertical, ui::WPARAM wParam) {
  CCScrollBar& bar = vertical ? m_barV : m_barH;
  const int code = ui::LOWORD(wParam);
  // The cast keeps the sign of the 16-bit thumb position.
  const int thumb = static_cast<int16_t>(ui::HIWORD(wParam));
  const std::optional<int> next = ScrollRequestPosition(code, thumb, bar.GetPos(), vertical ? kVerticalPage : kHorizontalPage,
                                                        0, vertical ? CTM_VMAX : m_nHMax);
  if (!next) return;
  int& last = vertical ? ChToMixMem().lastThumbV : ChToMixMem().lastThumbH;
  const bool thumbCode = code == ui::SB_THUMBPOSITION || code == ui::SB_THUMBTRACK;
  // A request that leaves the bar where it is ends here, except for a thumb message whose thumb
  // value differs from the last one.
  if (*next == bar.GetPos() && (!thumbCode || thumb == last)) return;
  last = thumb;
  // The bar moves before the update calls, which read their position from it.
  bar.SetPos(*next, true);
  if (vertical) {
    UpdateMixes();
  } else {
    UpdateChannels();
  }
  RefreshAll();
}

// Scrolls one step for the cursor keys through the same path as the bar's arrows. It returns false
// at either end, so the key code leaves its focus id alone when nothing moved.
bool CFChToMix::ScrollLine(bool vertical, int delta) {
  CCScrollBar& bar = vertical ? m_barV : m_barH;
  const int next = bar.GetPos() + delta;
  if (next < 0 || next > (vertical ? CTM_VMAX : m_nHMax)) return false;
  OnScroll(vertical, delta < 0 ? ui::SB_LINEUP : ui::SB_LINEDOWN);
  return true;
}

// ---- Edits ------------------------------------------------------------------------------

void CFChToMix::Confirm(int kind, const char* title, int width, const char* line1) {
  m_pPopup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, 150}, this, title, MESSAGE_CANCEL_OK, POPUP_DEFAULT_IDLE_SECONDS);
  // Three popups open already: nothing is asked and nothing changes.
  if (!m_pPopup->IsCreated()) {
    m_pPopup.reset();
    return;
  }
  m_pPopup->SetText(line1, "Are you sure ?");
  m_pPopup->Run();
  m_nPendingKind = kind;
}

// Finds the control's group by comparing the id with each group's first id in rising order, so
// those constants must keep their order. Within a group, division gives the row, column or pair
// and the remainder the kind of control.
void CFChToMix::OnCtrlClick(ui::UINT id, int state) {
  const int on = state != 0 ? 1 : 0;
  if (id >= CTM_MIX_TYPE_FIRST_ID && id < CTM_SEND_FIRST_ID) {
    const int k = static_cast<int>(id - CTM_MIX_TYPE_FIRST_ID) / 3;
    const int m0 = m_nFirstMix + 2 * k;
    const int kind = static_cast<int>(id - CTM_MIX_TYPE_FIRST_ID) % 3;
    if (kind == MIX_TYPE_SURROUND) SetMixPairPostPoint(m0, on);
    // The post point above is written at once, but FIX or VARI waits for an answer. An open popup
    // blocks a second question, which would replace the pending values.
    if (kind == MIX_TYPE_FIX_VARI && !m_pPopup) {
      m_nPendingMix = m0;
      m_nPendingState = on;
      Confirm(1, "MIX BUS MODE SELECT", 300, on ? "Will change to FIX." : "Will change to VARI.");
    }
    return;
  }
  if (id >= CTM_SEND_FIRST_ID && id < CTM_PRE_FADER_FIRST_ID) {
    const int offset = static_cast<int>(id - CTM_SEND_FIRST_ID);
    const int ch = m_nFirstChannel + offset / 24;
    const int kind = offset % 6;
    // Kinds come in twos, one per mix of the pair, so kind % 2 picks the mix: row 2, kind 3 is the
    // sixth visible mix, m_nFirstMix + 5.
    const int m = m_nFirstMix + 2 * ((offset % 24) / 6) + kind % 2;
    if (kind < SEND_PRE_POST) SetInputMixSendOn(ch, m, on);
    else if (kind < SEND_KNOB) SetInputMixSendPrePost(ch, m, on);
    return;
  }
  if (id >= CTM_PRE_FADER_FIRST_ID && id < CTM_PAN_FIRST_ID) {
    const int c = static_cast<int>(id - CTM_PRE_FADER_FIRST_ID) / 3;
    const int kind = static_cast<int>(id - CTM_PRE_FADER_FIRST_ID) % 3;
    // The kind is itself the value to store, whatever the button's state. Kind 2 is the first id
    // of the next column's block and has no send point.
    if (kind < 2) SetInputPrePoint(m_nFirstChannel + c, kind);
    return;
  }
  if (id >= CTM_PAN_FIRST_ID && id < CTM_MODE_FIRST_ID) {
    const int c = static_cast<int>(id - CTM_PAN_FIRST_ID) / 3;
    const int kind = static_cast<int>(id - CTM_PAN_FIRST_ID) % 3;
    if (kind == 0) SetInputFixedMixPan(m_nFirstChannel + c, on);
    if (kind == 1) SetInputToStereo(m_nFirstChannel + c, on);
    return;
  }
  if (id >= CTM_MODE_FIRST_ID && id < CTM_HEADER_FIRST_ID) {
    const int p = static_cast<int>(id - CTM_MODE_FIRST_ID) / 4;
    // Each pair has four mode buttons in value order: offset 5 is pair 1, mode 1.
    SetInputPairPanMode(m_nFirstChannel + 2 * p, static_cast<int>(id - CTM_MODE_FIRST_ID) % 4);
    return;
  }
  if (id >= CTM_HEADER_FIRST_ID && id < CTM_VARI_LINK_FIRST_ID) {
    const int p = static_cast<int>(id - CTM_HEADER_FIRST_ID) / 3;
    const int kind = static_cast<int>(id - CTM_HEADER_FIRST_ID) % 3;
    // Kind 0 is the pair button, which OnButtonCommand handles; kinds 1 and 2 are the two channels
    // of the pair.
    if (kind == 0) return;
    const CSystemData* sd = CSystemData::Instance();
    const int selected = sd ? sd->GetConsoleSetupByte(CS_SELECTED_OUTPUT, 0) & 0xFF : MIX_COUNT;
    // If the selected output isn't a mix, or there is no system data, the first visible mix is
    // used.
    const int mix = selected < MIX_COUNT ? selected : m_nFirstMix;
    const int ch = m_nFirstChannel + 2 * p + kind - 1;
    // Channel and mix travel in one number: channel 3 and mix 10 give 3 * 256 + 10 = 778. The mix
    // must stay below 256.
    if (ui::Window* view = GetSkinHost().MainView()) view->SendMessage(WMU_OPEN_SEND_OPERATION, 1, ch * 256 + mix);
    return;
  }
  if (id >= CTM_VARI_LINK_FIRST_ID && id < CTM_VARI_LINK_FIRST_ID + CTM_COLUMNS) {
    SetInputVariPanLink(m_nFirstChannel + static_cast<int>(id - CTM_VARI_LINK_FIRST_ID), on);
    return;
  }
  if (id == CTM_CENTER_ID || id == CTM_LEFT_RIGHT_ID) {
    CCButton& clicked = id == CTM_CENTER_ID ? m_btnCenter : m_btnLeftRight;
    // A click on the choice already in force asks nothing, and neither does one while a popup is
    // open.
    if (clicked.GetState() == 1 || m_pPopup) return;
    m_nPendingState = id == CTM_CENTER_ID ? 0 : 1;
    Confirm(2, "PAN NOMINAL POSITION", 350, "Will change pan nominal position.");
  }
}

// Takes values from the send and pan knobs alone; on and pre/post buttons share the send id range
// and are dropped by their kind.
void CFChToMix::OnCtrlValue(ui::UINT id, int value) {
  if (id >= CTM_SEND_FIRST_ID && id < CTM_PRE_FADER_FIRST_ID) {
    const int offset = static_cast<int>(id - CTM_SEND_FIRST_ID);
    const int kind = offset % 6;
    if (kind < SEND_KNOB) return;
    SetInputMixSendLevel(m_nFirstChannel + offset / 24, m_nFirstMix + 2 * ((offset % 24) / 6) + kind % 2, value);
  } else if (id >= CTM_PAN_FIRST_ID && id < CTM_MODE_FIRST_ID && (id - CTM_PAN_FIRST_ID) % 3 == 2) {
    SetInputPan(m_nFirstChannel + static_cast<int>(id - CTM_PAN_FIRST_ID) / 3, value);
  }
}

void CFChToMix::OnButtonCommand(ui::UINT id) {
  ui::Window* view = GetSkinHost().MainView();
  if (!view) return;
  // The first message parameter tells the main view the side, 1 for mixes and 0 for inputs; the
  // second is the first channel of the pair.
  if (id >= CTM_MIX_TYPE_FIRST_ID && id < CTM_SEND_FIRST_ID && (id - CTM_MIX_TYPE_FIRST_ID) % 3 == MIX_TYPE_PAIR) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, 1, m_nFirstMix + 2 * static_cast<int>((id - CTM_MIX_TYPE_FIRST_ID) / 3));
  } else if (id >= CTM_HEADER_FIRST_ID && id < CTM_VARI_LINK_FIRST_ID && (id - CTM_HEADER_FIRST_ID) % 3 == 0) {
    view->SendMessage(WMU_OPEN_PAIR_POPUP, 0, m_nFirstChannel + 2 * static_cast<int>((id - CTM_HEADER_FIRST_ID) / 3));
  }
}

void CFChToMix::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  // Only this combination carries out the change; any other result just closes the question.
  if (wParam == 0 && result == 1) {
    // The stored mode is read again, since it may have reached the wanted state while the popup
    // was open.
    if (m_nPendingKind == 1 && IsMixBusFixed(m_nPendingMix) != m_nPendingState) SetMixBusFixed(m_nPendingMix, m_nPendingState);
    if (m_nPendingKind == 2) SetPanNominalPosition(m_nPendingState);
  }
  // Releasing the popup matters on every result: while m_pPopup is set, keys go to it and new
  // questions are refused.
  m_pPopup.reset();
  m_nPendingKind = 0;
}

// ---- Data changes -----------------------------------------------------------------------

void CFChToMix::OnScene(int address, int length) {
  // Collects the need for a full redraw, so a long range of bytes causes one at the end instead of
  // one per byte.
  bool full = false;
  for (int a = address; a < address + length; ++a) {
    int ch = -1;
    int index = -1;
    const int id = SceneAddressToParam(a, &ch, &index, SCENE_NO_BIT);
    if (id == SC_INPUT_PAIR_PAN_MODE) {
      for (int c = 0; c < CTM_COLUMNS; ++c) {
        // Several visible columns can depend on the same byte, so each one is compared by address
        // instead of relying on the single channel returned above.
        if (QuickInputBitAddress(SC_INPUT_PAIR_PAN_MODE, m_nFirstChannel + c) != a) continue;
        if (c % 2 == 0) ShowModeButtons(c / 2);
        for (int i = 0; i < CTM_MIXES; i += 2) SendKnobColour(c, m_nFirstMix + i);
        ShowPanCaption(c);
      }
      continue;
    }
    const int c = ColumnOf(ch);
    if (c >= 0) {
      if (id == SC_INPUT_PAN) {
        m_Pan[static_cast<size_t>(c)].SetPan(std::clamp(GetInputPan(ch), 0, PAN_MAX));
      } else if (id == SC_INPUT_SEND_LEVEL && RowOf(index) >= 0) {
        ShowSendKnob(c, index);
      } else if (id == SC_INPUT_PRE_POST || id == SC_INPUT_SEND_ON) {
        int first = -1;
        // One byte holds the switches of eight mixes. Asking again for bit 0 gives the first of
        // them: if that is 8, the loop covers mixes 8 to 15 and skips those out of view.
        SceneAddressToParam(a, &ch, &first, 0);
        for (int b = 0; b < 8 && first >= 0; ++b) {
          const int m = first + b;
          if (RowOf(m) < 0) continue;
          CCSendBlock& block = Send(c, RowOf(m));
          if (id == SC_INPUT_SEND_ON) {
            block.SetOn(m % 2, GetInputMixSendOn(ch, m));
          } else {
            block.SetPrePost(m % 2, GetInputMixSendPrePost(ch, m));
            block.PrePost(m % 2).SetEnable(!IsSurroundBus(m));
          }
        }
      }
    }
    if (id == SC_INPUT_PAIR_ON) {
      int first = -1;
      SceneAddressToParam(a, &first, &index, 0);
      // The byte covers eight pairs, so 2 * p steps through the first channel of each. One visible
      // channel is enough for a full redraw, as pairing affects both.
      for (int p = 0; p < 8 && first >= 0; ++p)
        if (ColumnOf(first + 2 * p) >= 0 || ColumnOf(first + 2 * p + 1) >= 0) full = true;
    } else if (id == kMixPairingId) {
      int first = -1;
      SceneAddressToParam(a, &first, &index, 0);
      for (int p = 0; p < 8 && first >= 0; ++p)
        if (RowOf(first + 2 * p) >= 0) full = true;
    } else if (id == SC_SURROUND_MODE) {
      full = true;
    }
  }
  if (!full) return;
  UpdateChannels();
  UpdateMixes();
  RefreshAll();
}

// Handles a change of a single bit, with count telling how many partners it covers. For mix
// parameters ch is a mix number and is passed to RowOf; for input parameters it is a channel.
void CFChToMix::OnSceneBit(int address, int bit, int count) {
  int ch = -1;
  int index = -1;
  const int id = SceneAddressToParam(address, &ch, &index, bit);
  const CSystemData* sd = CSystemData::Instance();
  const int x = sd ? sd->GetSceneBit(address, bit) : 0;
  if (id == kMixPairingId && RowOf(ch) >= 0) {
    RefreshAll();
    // Clearing the lowest bit gives the first mix of the pair, which the pair button expects here.
    m_MixType[static_cast<size_t>(RowOf(ch))].PairButton().SetChannel(PAIR_OUTPUT, ch & ~1);
    return;
  }
  if (address == kPanNominalByte) {
    RefreshAll();
    return;
  }
  if (id == SC_MIX_BUS_MODE && RowOf(ch) >= 0) {
    RefreshAll();
    return;
  }
  if (id == kPostPointId && RowOf(ch) >= 0) {
    ShowPostPoint(RowOf(ch));
    return;
  }
  const int c = ColumnOf(ch);
  if (c < 0) return;
  // Runs at least once, even for a count of 0. With a count of 2 the second round takes the other
  // channel of the pair: for c = 2 that is 2 ^ 1 = 3.
  for (int n = 0; n < std::max(count, 1); ++n) {
    const int column = n % 2 ? c ^ 1 : c;
    const int channel = m_nFirstChannel + column;
    switch (id) {
      case SC_INPUT_VARI_PAN_LINK: m_btnVariLink[static_cast<size_t>(column)].SetState(x, false); break;
      case SC_INPUT_FIXED_MIX_PAN: m_Pan[static_cast<size_t>(column)].Button(0).SetState(x, false); break;
      case SC_INPUT_TO_STEREO: m_Pan[static_cast<size_t>(column)].Button(1).SetState(x, false); break;
      case kPrePointId:
        m_SendPoint[static_cast<size_t>(column)].PreEq().SetState(x, false);
        m_SendPoint[static_cast<size_t>(column)].PreFader().SetState(x ? 0 : 1, false);
        break;
      case SC_INPUT_SEND_ON:
      case SC_INPUT_PRE_POST: {
        // For sends the second round changes the mix and not the column: mix 6 is followed by mix
        // 7 in the same block.
        const int m = n % 2 ? index ^ 1 : index;
        if (RowOf(m) < 0) break;
        CCSendBlock& block = Send(c, RowOf(m));
        if (id == SC_INPUT_SEND_ON) {
          block.SetOn(m % 2, GetInputMixSendOn(ch, m));
        } else {
          block.SetPrePost(m % 2, GetInputMixSendPrePost(ch, m));
          block.PrePost(m % 2).SetEnable(!IsSurroundBus(m));
        }
        break;
      }
      case SC_INPUT_PAIR_ON:
        m_Header[static_cast<size_t>(column / 2)].PairButton().SetChannel(PAIR_INPUT, channel & ~1);
        RefreshAll();
        // The full redraw covers both channels, so no second round is needed.
        return;
      // A mix parameter whose mix is out of view can get this far and ends here.
      default: return;
    }
  }
}

// Shows pan positions that arrive as fader data, without writing them to the scene. A column
// returns to its stored pan when its live flag goes off.
void CFChToMix::ShowLivePans() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  for (int c = 0; c < CTM_COLUMNS; ++c) {
    const int ch = m_nFirstChannel + c;
    const bool live = sd->GetFaderBit(SlowInputBitAddress(kLivePanFlags, ch), ch % 8) != 0;
    CCPanBlock& pan = m_Pan[static_cast<size_t>(c)];
    if (!live) {
      // The stored values are put back once, when a live pan ends; columns that weren't live are
      // left alone.
      if (!m_abLivePan[static_cast<size_t>(c)]) continue;
      pan.SetPan(std::clamp(GetInputPan(ch), 0, PAN_MAX));
      m_abLivePan[static_cast<size_t>(c)] = false;
      for (int i = 0; i < CTM_MIXES; ++i) ShowSendKnob(c, m_nFirstMix + i);
      continue;
    }
    const int livePan = LivePanValue(sd->GetFaderByte(SlowInputRowAddress(kLivePanValues, ch)));
    pan.SetPan(livePan);
    m_abLivePan[static_cast<size_t>(c)] = true;
    const bool linked = GetInputVariPanLink(ch) != 0;
    for (int i = 0; i < CTM_MIXES; ++i) {
      const int m = m_nFirstMix + i;
      uint8_t byte = static_cast<uint8_t>(GetInputMixSendLevel(ch, m));
      // A send in level form has no pan to follow and keeps its knob.
      if (!param::DecodeSendPanByte(byte)) continue;
      // With the vari pan link on, the send follows the channel's live pan; otherwise it shows its
      // own stored pan.
      const int value = linked ? livePan : SendPan(byte);
      Send(c, RowOf(m)).Knob(m % 2).SetValue(value)->SetName(PanTextTable[static_cast<size_t>(value)]);
    }
  }
}

// ---- Selection --------------------------------------------------------------------------

void CFChToMix::OnSelectInput(int ch) {
  const int q = ChannelPosition(true, ch);
  if (q < 0) return;
  const int pair = q / 2;
  const int firstPair = ChToMixMem().h;
  int h = firstPair;
  if (pair > firstPair + 1) h = pair - 1;
  if (pair < firstPair) h = pair;
  h = std::clamp(h, 0, m_nHMax);
  const int column = q - 2 * h;
  const int f = static_cast<int>(FocusedControlId());
  int target = f;
  if (f >= static_cast<int>(CTM_SEND_FIRST_ID) && f < static_cast<int>(CTM_PRE_FADER_FIRST_ID)) {
    // The remainder by 24 keeps the row and kind, so only the column changes.
    target = CTM_SEND_FIRST_ID + 24 * column + (f - CTM_SEND_FIRST_ID) % 24;
  } else if (f >= static_cast<int>(CTM_PRE_FADER_FIRST_ID) - 1 && f < static_cast<int>(CTM_MODE_FIRST_ID)) {
    // The send point group is measured from one id lower, as its blocks were created that way.
    const int base = f < static_cast<int>(CTM_PAN_FIRST_ID) ? CTM_PRE_FADER_FIRST_ID - 1 : CTM_PAN_FIRST_ID;
    target = base + 3 * column + (f - base) % 3;
  } else if (f >= static_cast<int>(CTM_MODE_FIRST_ID) && f < static_cast<int>(CTM_HEADER_FIRST_ID)) {
    target = CTM_MODE_FIRST_ID + 4 * (column / 2) + (f - CTM_MODE_FIRST_ID) % 4;
  } else if (f >= static_cast<int>(CTM_HEADER_FIRST_ID) && f < static_cast<int>(CTM_VARI_LINK_FIRST_ID)) {
    const bool pairButton = (f - CTM_HEADER_FIRST_ID) % 3 == 0;
    // The pair button stays a pair button; a channel button changes to the one for the selected
    // channel's side.
    target = CTM_HEADER_FIRST_ID + 3 * (column / 2) + (pairButton ? 0 : 1 + column % 2);
  } else if (f >= static_cast<int>(CTM_VARI_LINK_FIRST_ID) && f < static_cast<int>(CTM_VSCROLL_ID)) {
    target = CTM_VARI_LINK_FIRST_ID + column;
  }
  // Scrolling and redrawing come before the focus moves, so the target already stands for the new
  // channel.
  if (h != ChToMixMem().h) {
    m_barH.SetPos(h, true);
    UpdateChannels();
    RefreshAll();
  }
  if (target != f) MoveTo(static_cast<ui::UINT>(target));
}

// Does the same for a mix, with four pairs in view. From first pair 2, mix 14 at list position 14
// is pair 7, so v becomes 4 and the row is (14 - 8) / 2 = 3.
void CFChToMix::OnSelectOutput(int m) {
  if (m < 0 || m >= MIX_COUNT) return;
  const int q = ChannelPosition(false, m);
  if (q < 0) return;
  const int pair = q / 2;
  const int firstPair = ChToMixMem().v;
  int v = firstPair;
  if (pair > firstPair + 3) v = pair - 3;
  if (pair < firstPair) v = pair;
  v = std::clamp(v, 0, CTM_VMAX);
  const int row = (m - 2 * v) / 2;
  const int f = static_cast<int>(FocusedControlId());
  int target = f;
  if (f >= static_cast<int>(CTM_SEND_FIRST_ID) && f < static_cast<int>(CTM_PRE_FADER_FIRST_ID)) {
    const int column = (f - CTM_SEND_FIRST_ID) / 24;
    const int kind = (f - CTM_SEND_FIRST_ID) % 6;
    const int base = CTM_SEND_FIRST_ID + 24 * column + 6 * row;
    const bool paired = IsOutputChannelPaired(m);
    const bool fixed = IsMixBusFixed(m) != 0;
    // The mix that has the focus now; it is read before the scroll changes m_nFirstMix.
    const int oldMix = m_nFirstMix + 2 * (((f - CTM_SEND_FIRST_ID) % 24) / 6) + kind % 2;
    // The target depends on which controls the new pair shows. A FIX pair leads to an on button, a
    // paired VARI one to the second control of its kind unless the focus was on a paired knob, and
    // an unpaired one to the mix's own side: kind 3 with an even mix becomes kind 2.
    if (!paired && fixed) target = base + m % 2;
    else if (paired && fixed) target = base + 1;
    else if (paired && kind == SEND_KNOB && IsOutputChannelPaired(oldMix)) target = base + SEND_KNOB;
    else if (paired) target = base + (kind & ~1) + 1;
    else target = base + (kind & ~1) + m % 2;
  } else if (f >= static_cast<int>(CTM_MIX_TYPE_FIRST_ID) && f < static_cast<int>(CTM_SEND_FIRST_ID)) {
    target = CTM_MIX_TYPE_FIRST_ID + 3 * row + (f - CTM_MIX_TYPE_FIRST_ID) % 3;
  }
  if (v != ChToMixMem().v) {
    m_barV.SetPos(v, true);
    UpdateMixes();
    RefreshAll();
  }
  if (target != f) MoveTo(static_cast<ui::UINT>(target));
}

void CFChToMix::OnPairingChanged(int side, int channel) {
  // Side 0 names an input channel and side 1 a mix. A pair out of view needs nothing now, because
  // scrolling to it refreshes the page.
  if ((side == 0 && ColumnOf(channel) >= 0) || (side == 1 && RowOf(channel) >= 0)) {
    UpdateChannels();
    UpdateMixes();
    RefreshAll();
  }
}

void CFChToMix::MoveTo(ui::UINT id) { FocusControl(*this, id); }

ui::LRESULT CFChToMix::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case ui::WM_HSCROLL: OnScroll(false, wParam); return 0;
    case ui::WM_VSCROLL: OnScroll(true, wParam); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnButtonCommand(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_KEY:
      // While a question is open, its popup gets the keys, so the page can't scroll or move the
      // focus behind it.
      if (m_pPopup) {
        m_pPopup->SendMessage(msg, wParam, lParam);
      } else {
        OnKey(wParam, lParam != 0);
      }
      return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT: {
      // For this message lParam is a pointer to the bit and count, not a length as in the message
      // for whole bytes.
      const auto* info = reinterpret_cast<const BitChangeInfo*>(lParam);
      OnSceneBit(a, info->bit, info->count);
      return 0;
    }
    case WMU_AREA_FADER: ShowLivePans(); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelectInput(a); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelectOutput(a); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
