/*
 * Shows one page of input channel pairs as strips with S-gain, M/S decode, pair button, sources
 * and names. WM_CREATE builds the controls of every strip once; ShowPage then moves m_nFirstRow
 * and refills the same controls from the system data, hiding strips that have no channel.
 * GetStripChannel links a strip's position to its channel, and the Show methods start from it.
 * Clicks and value changes go up to the parent unchanged, while a pair button's command is turned
 * into a popup request to the main view.
 */
#include "sections/ms/ms_decode.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/ui/dc.h"

// The index is the stored S-gain byte: 0 is the lowest step, 28 is " -9" and 47 is "+10". The
// steps shrink from 5 to 1 on the way up, so the text cannot be computed by a single factor. The
// literal at index 37 is split because a hex escape takes in all hex digits that follow, and the 0
// would become part of it.
const std::array<const char*, MS_SGAIN_MAX + 1> SGainTextTable = {
    "-\x10\x11", "-90", "-85", "-80", "-75", "-70", "-65", "-60", "-57", "-54", "-51", "-48",
    "-45",       "-42", "-39", "-36", "-33", "-30", "-28", "-26", "-24", "-22", "-20", "-18",
    "-16",       "-14", "-12", "-10", " -9", " -8", " -7", " -6", " -5", " -4", " -3", " -2",
    " -1",       " \x08" "0", " +1", " +2", " +3", " +4", " +5", " +6", " +7", " +8", " +9", "+10",
};

namespace {

constexpr ui::Rect kPanelRect{2, 12, 782, 409};
constexpr int kStripPitch = 130;
constexpr int kLowerRowY = 202;
constexpr ui::Size kStripSize{128, 195};
constexpr ui::COLORREF kStripFill = 0x393939;
constexpr int kCaptionFont = 9;
constexpr int kDbFont = 0;
constexpr int kSourceFont = 0;
constexpr int kNameFont = 11;
constexpr int kShortNameFont = 12;
constexpr int kKnobType = 16;
constexpr int kKnobNameFont = 18;
// The per-pair input flag byte that holds M/S DECODE, and its first bit for the ST IN pairs.
constexpr int kDecodeFlagId = 453;
constexpr int kStereoDecodeFirstBit = 4;

// The first PAIR_STRIP_COLUMNS strips form the lower row and the rest the upper one.
// GetStripChannel relies on the same split.
ui::Point StripOrigin(int s) { return {kStripPitch * (s % PAIR_STRIP_COLUMNS), s < PAIR_STRIP_COLUMNS ? kLowerRowY : 0}; }
ui::Rect At(ui::Point o, int l, int t, int r, int b) { return {o.x + l, o.y + t, o.x + r, o.y + b}; }
// Each kind of control has its own first id, and strips are a fixed stride apart. OnPairButton
// reverses this sum.
ui::UINT StripId(ui::UINT first, int s) { return first + MS_STRIP_ID_STRIDE * static_cast<ui::UINT>(s); }

}  // namespace

CCMsDecode::~CCMsDecode() { Destroy(); }

CCMsDecode* CCMsDecode::Create(ui::Window* parent) {
  ui::Window::Create(parent, kPanelRect, MS_PANEL_ID, ui::WS_CHILD | ui::WS_VISIBLE);
  return this;
}

void CCMsDecode::OnCreate() {
  for (int s = 0; s < MS_STRIPS; ++s) {
    const ui::Point o = StripOrigin(s);
    const size_t i = static_cast<size_t>(s);
    m_lblSGain[i].Create("S-GAIN", At(o, 38, 7, 80, 17), this, CONTROL_ID_NONE)->SetFont(kCaptionFont);
    m_knbSGain[i].Create(At(o, 1, 29, 73, 86), At(o, 73, 48, 113, 69), this, StripId(MS_SGAIN_FIRST_ID, s),
                         MS_SGAIN_MAX, kKnobType);
    m_knbSGain[i].SetNameFont(kKnobNameFont);
    m_lblDb[i].Create("dB", At(o, 115, 62, 126, 69), this, CONTROL_ID_NONE)->SetFont(kDbFont);
    m_btnDecode[i].Create("M/S DECODE OFF", 0, At(o, 5, 92, 123, 110), this, StripId(MS_DECODE_FIRST_ID, s),
                          BUTTON_TOGGLE, true, BUTTON_FACE_ON, 0);
    for (int k = 0; k < 2; ++k) {
      // Sides are laid out with different steps: sources 65 apart, nearly touching, and names 75
      // apart, which leaves a gap from 53 to 76 for the pair button at 55.
      const size_t j = Index(s, k);
      m_lblSource[j].Create("", At(o, 1 + 65 * k, 142, 63 + 65 * k, 156), this, CONTROL_ID_NONE);
      m_lblSource[j].SetFont(kSourceFont)->SetBackColour(0)->SetStaticEdge(true);
      m_lblName[j].Create("", At(o, 1 + 75 * k, 158, 53 + 75 * k, 176), this, CONTROL_ID_NONE);
      m_lblName[j].SetFont(kNameFont)->SetBackColour(0)->SetStaticEdge(true);
      m_lblShortName[j].Create("", At(o, 1 + 75 * k, 176, 53 + 75 * k, 194), this, CONTROL_ID_NONE);
      m_lblShortName[j].SetFont(kShortNameFont)->SetBackColour(0)->SetStaticEdge(true);
    }
    m_btnPair[i].Create({o.x + 55, o.y + 162}, this, StripId(MS_PAIR_FIRST_ID, s), false);
    // The heart stands between the two name labels: keep it above them.
    m_btnPair[i].BringToTop();
  }
}

// Returns the channel of side k of strip s, or -1 if the strip is out of range or the page has no
// pair there. Callers must test for a negative result before they use it.
int CCMsDecode::GetStripChannel(int s, int k) const {
  if (s < 0 || s >= MS_STRIPS) return -1;
  const int c = PairStripChannel(m_nFirstRow, s % PAIR_STRIP_COLUMNS, s >= PAIR_STRIP_COLUMNS);
  return c < 0 ? -1 : c + (k & 1);
}

int CCMsDecode::FindChannelPage(int channel, int* strip) const { return FindPairStripPage(m_nFirstRow, channel, strip); }

int CCMsDecode::GetSGain(int channel) {
  const CSystemData* sd = CSystemData::Instance();
  const int address = NormalInputHalfAddress(channel);
  // The mask turns a sign-extended byte into 0 to 255, so -1 reads as 255. A missing store or
  // address also gives 0, which looks the same as the lowest step.
  return sd && address > 0 ? sd->GetSceneByte(address) & 0xFF : 0;
}

void CCMsDecode::SetSGain(int channel, int value) {
  CSystemData* sd = CSystemData::Instance();
  const int address = NormalInputHalfAddress(channel);
  // A value outside the range is dropped, not clamped, and leaves the stored byte as it was.
  if (sd && address > 0 && value >= 0 && value <= MS_SGAIN_MAX) sd->SetSceneByte(address, value);
}

int CCMsDecode::GetDecodeAddress(int channel) { return InputPairFlagAddress(kDecodeFlagId, channel); }

// Each flag byte serves several pairs, and both channels of a pair get the same bit: channels 18
// and 19 both give bit 1. From STEREO_HALF_FIRST on, the pairs use bits 4 to 7, for example bit 5
// when channel / 2 leaves 1 on division by 4.
int CCMsDecode::GetDecodeBit(int channel) {
  if (channel >= STEREO_HALF_FIRST) return ((channel / 2) % 4) + kStereoDecodeFirstBit;
  return (channel % 16) / 2;
}

void CCMsDecode::ShowPage(int page) {
  // An out-of-range page shows the nearest valid one. The first row is kept as a whole multiple of
  // the rows per page, so that the page can be found again by division.
  m_nFirstRow = static_cast<uint16_t>(std::clamp(page, 0, PAIR_STRIP_PAGES - 1) * PAIR_STRIP_ROWS_PER_PAGE);
  for (int c = 0; c < PAIR_STRIP_COLUMNS; ++c) {
    for (const int s : {c, c + PAIR_STRIP_COLUMNS}) {
      const int channel = GetStripChannel(s, 0);
      // For a strip without a channel this hides the controls, and the calls below return early,
      // so its old texts remain but are not seen.
      ShowStrip(s, channel >= 0);
      ShowSGain(s);
      ShowOn(s);
      ShowSource(s);
      ShowName(s);
      ShowShortName(s);
      if (channel >= 0) m_btnPair[static_cast<size_t>(s)].SetChannel(PAIR_INPUT, channel);
    }
  }
}

void CCMsDecode::ShowSGain(int s) {
  const int channel = GetStripChannel(s, 0);
  if (channel < 0) return;
  // A byte from a file or the console beyond the last step shows the last step.
  const int v = std::min(GetSGain(channel), MS_SGAIN_MAX);
  // The limited value also indexes the text table, so the limit above guards the array access as
  // well as the knob.
  m_knbSGain[static_cast<size_t>(s)].SetValue(v)->SetName(SGainTextTable[static_cast<size_t>(v)]);
}

void CCMsDecode::ShowOn(int s) {
  const int channel = GetStripChannel(s, 0);
  const CSystemData* sd = CSystemData::Instance();
  // Without system data the button keeps its last state and caption.
  if (channel < 0 || !sd) return;
  const int on = sd->GetSceneBit(GetDecodeAddress(channel), GetDecodeBit(channel)) ? 1 : 0;
  CCButton& b = m_btnDecode[static_cast<size_t>(s)];
  b.SetState(on, false);
  b.SetText(on ? "M/S DECODE ON" : "M/S DECODE OFF");
}

void CCMsDecode::ShowSource(int s) {
  const int channel = GetStripChannel(s, 0);
  if (channel < 0) return;
  for (int k = 0; k < 2; ++k) {
    const size_t j = Index(s, k);
    PatchedPortText(channel + k, m_szSource[j].data(), MS_NAME_SIZE);
    m_lblSource[j].SetText(m_szSource[j].data());
  }
}

void CCMsDecode::ShowName(int s) {
  const int channel = GetStripChannel(s, 0);
  const CSystemData* sd = CSystemData::Instance();
  if (channel < 0 || !sd) return;
  for (int k = 0; k < 2; ++k) {
    const size_t j = Index(s, k);
    char name[DISPLAY_NAME_SIZE] = "";
    sd->GetInputChannelName(channel + k, name, nullptr, 1);
    // Cuts a long name to MS_NAME_SIZE - 1 characters and terminates it. The "%s" keeps a percent
    // sign in a name from being read as a format.
    std::snprintf(m_szName[j].data(), MS_NAME_SIZE, "%s", name);
    m_lblName[j].SetText(m_szName[j].data());
  }
}

void CCMsDecode::ShowShortName(int s) {
  const int channel = GetStripChannel(s, 0);
  if (channel < 0) return;
  for (int k = 0; k < 2; ++k) m_lblShortName[Index(s, k)].SetTextSource(TEXTSRC_IN_SHORT, static_cast<uint8_t>(channel + k));
}

// Must cover every control that OnCreate makes for a strip; one left out would stay visible on
// pages where the strip is empty.
void CCMsDecode::ShowStrip(int s, bool visible) {
  const size_t i = static_cast<size_t>(s);
  m_lblSGain[i].Show(visible);
  m_knbSGain[i].Show(visible);
  m_lblDb[i].Show(visible);
  m_btnDecode[i].Show(visible);
  for (int k = 0; k < 2; ++k) {
    m_lblSource[Index(s, k)].Show(visible);
    m_lblName[Index(s, k)].Show(visible);
    m_lblShortName[Index(s, k)].Show(visible);
  }
  m_btnPair[i].Show(visible);
}

void CCMsDecode::OnPairButton(ui::WPARAM id) {
  // Subtracts the S-gain base although the id is a pair button's. This gives the right strip as
  // long as MS_PAIR_FIRST_ID lies less than one stride above MS_SGAIN_FIRST_ID, because the
  // division drops the rest.
  const int channel = GetStripChannel(static_cast<int>((id - MS_SGAIN_FIRST_ID) / MS_STRIP_ID_STRIDE), 0);
  ui::Window* view = GetSkinHost().MainView();
  if (channel >= 0 && view) view->SendMessage(WMU_OPEN_PAIR_POPUP, 0, channel);
}

void CCMsDecode::OnPaint() {
  ui::PaintDC dc(this);
  for (int s = 0; s < MS_STRIPS; ++s) {
    const ui::Point o = StripOrigin(s);
    // Every strip area is filled, also those whose controls are hidden. Strip 0 covers x 1 to 129
    // and strip 1 starts at 131, so two columns of background show between them.
    dc.FillSolidRect(ui::Rect::FromSize(o.x + 1, o.y, kStripSize.cx, kStripSize.cy), kStripFill);
  }
  const ui::Rect c = GetClientRect();
  const int right = c.right - 1;   // the edge leaves the last column out
  // The edge comes after the fills because the upper strips start at y 0 and would cover the top
  // line. White is drawn after black and so takes the top right and bottom left corners.
  dc.FillSolidRect({0, 0, right, 1}, ui::kBlack);
  dc.FillSolidRect({0, 0, 1, c.bottom}, ui::kBlack);
  dc.FillSolidRect({0, c.bottom - 1, right, c.bottom}, ui::kWhite);
  dc.FillSolidRect({right - 1, 0, right, c.bottom}, ui::kWhite);
}

ui::LRESULT CCMsDecode::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: OnCreate(); return 0;
    case WMU_CONTROL_CLICKED:
    case WMU_VALUE_CHANGED:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_CONTROL_FOCUS:
      // The parent gets 0 in place of lParam here, so it can identify the control only by wParam.
      if (GetParent()) GetParent()->SendMessage(msg, wParam, 0);
      return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(wParam); return 0;
    // Redraws the current page; the division is exact because ShowPage stores only whole pages.
    case WMU_PAIRING_CHANGED: ShowPage(m_nFirstRow / PAIR_STRIP_ROWS_PER_PAGE); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
