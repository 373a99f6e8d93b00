/*
 * Builds and fills the strips of the attenuator page, two input channels to a strip. ShowPage
 * stores the first table row in m_wFirstRow, and GetStripChannel derives a strip's channel from
 * that row, so showing, hiding and the pair button all agree on one piece of state. The child
 * controls are created once on WM_CREATE and later just get new values or are hidden. Clicks and
 * value changes go to the parent unhandled; a pairing change fills the current page again.
 */
#include "sections/eq/gain_adjust_panel.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/accessors/eq_accessors.h"
#include "data/io/port_lists.h"
#include "data/maps/patch_layout.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/ui/dc.h"

namespace {

constexpr ui::Rect kPanelRect{2, 40, 783, 397};
constexpr int kStripPitch = 130;
constexpr int kLowerRowY = 183;
constexpr ui::Size kStripSize{128, 176};
constexpr ui::COLORREF kStripFill = 0x393939;
constexpr int kPortFont = 0;
constexpr int kNameFont = 11;
constexpr int kShortNameFont = 12;

}  // namespace

// The window goes while the member controls still exist, since members are destroyed after this
// body has run.
CCGainAdjust::~CCGainAdjust() { Destroy(); }

// The first GAIN_STRIP_COLUMNS strips form the lower row and the rest the upper one: strip 0 is at
// (1, 183), strip 1 at (131, 183), strip GAIN_STRIP_COLUMNS at (1, 0).
ui::Point CCGainAdjust::StripOrigin(int s) { return {kStripPitch * (s % GAIN_STRIP_COLUMNS) + 1, s < GAIN_STRIP_COLUMNS ? kLowerRowY : 0}; }

CCGainAdjust* CCGainAdjust::Create(ui::Window* parent) {
  ui::Window::Create(parent, kPanelRect, GAIN_PANEL_ID, ui::WS_CHILD | ui::WS_VISIBLE);
  return this;
}

void CCGainAdjust::OnCreate() {
  for (int s = 0; s < GAIN_STRIPS; ++s) {
    const ui::Point o = StripOrigin(s);
    for (int h = 0; h < 2; ++h) {
      const size_t i = Index(s, h);
      const int x = o.x + 64 * h;
      m_btnGainAdj[i].Create("GAIN ADJ", ui::WS_VISIBLE, {x, o.y + 4, x + 63, o.y + 22}, this,
                             GAIN_ADJ_FIRST_ID + static_cast<ui::UINT>(2 * s + h), BUTTON_TOGGLE, true, 0x00FFFF, 0);
      // A strip owns five ids: offsets 0 and 2 for the attenuator panels, 1 and 3 for their knobs,
      // 4 for the pair button. Strip 2, half 1 has panel 1794 + 10 + 2 = 1806.
      m_Att[i].Create({x + 3, o.y + 26}, this, GAIN_ATT_FIRST_ID + static_cast<ui::UINT>(GAIN_STRIP_ID_STRIDE * s + 2 * h));
      m_lblPort[i].Create("", {x, o.y + 118, x + 62, o.y + 132}, this, CONTROL_ID_NONE);
      m_lblPort[i].SetFont(kPortFont)->SetBackColour(0)->SetAlign(0, 0)->SetStaticEdge(true);
      // The names stand 74 apart but are 52 wide; the gap between them takes the pair button.
      const int nx = o.x + 74 * h;
      m_lblName[i].Create("", {nx, o.y + 135, nx + 52, o.y + 153}, this, CONTROL_ID_NONE);
      m_lblName[i].SetFont(kNameFont)->SetBackColour(0)->SetAlign(0, 0)->SetStaticEdge(true);
      m_lblShortName[i].Create("", {nx, o.y + 155, nx + 52, o.y + 173}, this, CONTROL_ID_NONE);
      m_lblShortName[i].SetFont(kShortNameFont)->SetBackColour(0)->SetAlign(0, 0)->SetStaticEdge(true);
    }
    CCPairButton& pair = m_btnPair[static_cast<size_t>(s)];
    pair.Create({o.x + 53, o.y + 136}, this, GAIN_PAIR_FIRST_ID + static_cast<ui::UINT>(GAIN_STRIP_ID_STRIDE * s), false);
    pair.SetShowGainAdjust(true);
    // The heart stands between the two name labels: keep it above them.
    pair.BringToTop();
  }
}

// Returns -1 for a strip out of range or one the table leaves empty on this page; callers test for
// this before they read channel data.
int CCGainAdjust::GetStripChannel(int s, int h) const {
  if (s < 0 || s >= GAIN_STRIPS) return -1;
  const int c = PairStripChannel(m_wFirstRow, s % GAIN_STRIP_COLUMNS, s >= GAIN_STRIP_COLUMNS);
  return c < 0 ? -1 : c + (h & 1);
}

int CCGainAdjust::FindChannelPage(int ch, int* strip) const { return FindPairStripPage(m_wFirstRow, ch, strip); }

void CCGainAdjust::ShowPage(int page) {
  // A page out of range selects the nearest one. The row is a multiple of GAIN_ROWS_PER_PAGE,
  // which lets WMU_PAIRING_CHANGED get the page back by division.
  m_wFirstRow = static_cast<uint16_t>(std::clamp(page, 0, GAIN_PAGES - 1) * GAIN_ROWS_PER_PAGE);
  for (int s = 0; s < GAIN_STRIPS; ++s) ShowStrip(s);
}

void CCGainAdjust::ShowGainAdjButtons(int s) {
  const int c = GetStripChannel(s, 0);
  for (int h = 0; h < 2; ++h) {
    CCButton& b = m_btnGainAdj[Index(s, h)];
    if (c >= 0) b.SetState(GetInputGainAdjust(c + h) ? 1 : 0, false);
    b.Show(c >= 0);
  }
}

void CCGainAdjust::ShowStrip(int s) {
  const int c = GetStripChannel(s, 0);
  const bool used = c >= 0;
  const CSystemData* sd = CSystemData::Instance();
  for (int h = 0; h < 2; ++h) {
    const size_t i = Index(s, h);
    m_Att[i].Show(used);
    m_lblPort[i].Show(used);
    m_lblName[i].Show(used);
    m_lblShortName[i].Show(used);
    // An unused strip is hidden and skipped, so no accessor is called with channel -1.
    if (!used) continue;
    const int ch = c + h;
    m_Att[i].ShowValue(GetInputAtt(ch));
    // The port text goes into a member buffer, so the pointer given to the label stays valid after
    // this method returns.
    PatchedPortText(ch, m_szPort[i].data(), GAIN_NAME_SIZE);
    m_lblPort[i].SetText(m_szPort[i].data());
    // Cleared first, so that without system data the label gets an empty text and not the name of
    // the channel shown before.
    m_szName[i][0] = '\0';
    if (sd) {
      char name[DISPLAY_NAME_SIZE] = "";
      sd->GetInputChannelName(ch, name, nullptr, 0);
      // Cuts the name to the 19 characters and terminator that the member buffer holds.
      std::snprintf(m_szName[i].data(), GAIN_NAME_SIZE, "%s", name);
    }
    m_lblName[i].SetText(m_szName[i].data());
    m_lblShortName[i].SetTextSource(TEXTSRC_IN_SHORT, static_cast<uint8_t>(ch));
  }
  ShowGainAdjButtons(s);
  CCPairButton& pair = m_btnPair[static_cast<size_t>(s)];
  if (used) pair.SetChannel(PAIR_INPUT, c);
  pair.Show(used);
}

void CCGainAdjust::OnPairButton(ui::WPARAM id) {
  // Integer division drops the pair button's offset of 4 within the strip: id 1808 gives 14 / 5 =
  // strip 2.
  const int s = static_cast<int>((id - GAIN_ATT_FIRST_ID) / GAIN_STRIP_ID_STRIDE);
  const int c = GetStripChannel(s, 0);
  ui::Window* view = GetSkinHost().MainView();
  if (c >= 0 && view) view->SendMessage(WMU_OPEN_PAIR_POPUP, 0, c);
}

void CCGainAdjust::OnPaint() {
  ui::PaintDC dc(this);
  for (int s = 0; s < GAIN_STRIPS; ++s) {
    const ui::Point o = StripOrigin(s);
    dc.FillSolidRect(ui::Rect::FromSize(o.x, o.y, kStripSize.cx, kStripSize.cy), kStripFill);
  }
  const ui::Rect c = GetClientRect();
  const int bottom = c.bottom - 1;   // the edge leaves the last row out
  // The edges are drawn after the strips, because the upper strips start at y 0 and would paint
  // over the top line.
  dc.FillSolidRect({0, 0, c.right, 1}, ui::kBlack);
  dc.FillSolidRect({0, 0, 1, bottom}, ui::kBlack);
  dc.FillSolidRect({0, bottom - 1, c.right, bottom}, ui::kWhite);
  dc.FillSolidRect({c.right - 1, 0, c.right, bottom}, ui::kWhite);
}

ui::LRESULT CCGainAdjust::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: OnCreate(); return 0;
    case WMU_CONTROL_CLICKED:
    case WMU_VALUE_CHANGED:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, lParam);
      return 0;
    case WMU_CONTROL_FOCUS:
      if (GetParent()) GetParent()->SendMessage(msg, wParam, 0);
      return 0;
    case WMU_BUTTON_COMMAND: OnPairButton(wParam); return 0;
    case WMU_PAIRING_CHANGED: ShowPage(m_wFirstRow / GAIN_ROWS_PER_PAGE); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
