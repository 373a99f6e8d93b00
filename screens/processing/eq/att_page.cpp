/*
 * Shows the input attenuators and gain-adjust switches one page of strips at a time, under a
 * header with the auto-gain switch and the set-all and clear-all buttons. The edit handlers write
 * to the data and leave the controls alone; OnScene and OnSceneBit update the controls when scene
 * messages arrive. Selecting an input turns to its page and moves the focus to its strip. The page
 * number and the last focused strip control live in AttMemory, outside the window, and page turns
 * go through ShowPanelPage so that memory, scroll bar and panel agree.
 */
#include "screens/processing/eq/att_page.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "data/accessors/eq_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/processing/processing_page.h"
#include "sections/eq/eq_sub_panels.h"

namespace {

constexpr int kHeaderFont = 9;
constexpr ui::Rect kTitleRect{5, 15, 145, 25};
constexpr ui::Rect kEnableRect{150, 6, 220, 33};
constexpr ui::Rect kGainAdjRect{260, 15, 316, 25};
constexpr ui::Rect kSetAllRect{320, 11, 390, 29};
constexpr ui::Rect kClearAllRect{391, 11, 461, 29};
constexpr ui::Point kScrollAt{2, 398};
constexpr int kScrollLength = 778;
constexpr ui::COLORREF kHeaderGrey = ui::RGB(115, 115, 115);
constexpr std::array<ui::Rect, 2> kHeaders = {{{2, 4, 225, 36}, {258, 4, 465, 36}}};
// 14 bytes give 112 flags, one bit for each.
constexpr int kGainAdjBytes = 14;
constexpr uint8_t kAllOn = 0xFF;

}  // namespace

// One instance for the whole program, built on the first call, so the page and focus outlast the
// window and a new CFAtt takes up where the last one stopped.
AttPageMemory& AttMemory() {
  static AttPageMemory memory;
  return memory;
}

void ResetAttMemory() { AttMemory() = AttPageMemory{}; }

// Destroying the window here, while the members still exist, lets its last messages reach this
// class's WindowProc.
CFAtt::~CFAtt() { Destroy(); }

int CFAtt::OnCreate() {
  m_Panel.Create(this);
  m_ScrollBar.Create(kScrollAt, this, kScrollLength, false, true, ATT_SCROLL_ID)->SetRange(0, ATT_LAST_PAGE, false);
  m_lblTitle.Create("AUTO GAIN ADJUSTMENT", kTitleRect, this, CONTROL_ID_NONE)->SetFont(kHeaderFont);
  m_btnEnable.Create("DISABLE", ui::WS_VISIBLE, kEnableRect, this, ATT_ENABLE_ID, BUTTON_TOGGLE, true, 0, 0);
  m_lblGainAdj.Create("GAIN ADJ", kGainAdjRect, this, CONTROL_ID_NONE)->SetFont(kHeaderFont);
  m_btnSetAll.Create("SET ALL", ui::WS_VISIBLE, kSetAllRect, this, ATT_SET_ALL_ID, BUTTON_MOMENTARY, true, 0, 0);
  m_btnClearAll.Create("CLEAR ALL", ui::WS_VISIBLE, kClearAllRect, this, ATT_CLEAR_ALL_ID, BUTTON_MOMENTARY, true, 0, 0);
  return 0;
}

void CFAtt::ShowEnable() {
  const bool on = GetAutoGainAdjustEnable() != 0;
  m_btnEnable.SetText(on ? "ENABLE" : "DISABLE");
  m_btnEnable.SetState(on ? 1 : 0, false);
}

// Any page number may be passed, since it is clamped to 0 to ATT_LAST_PAGE. The clamped value is
// stored first because StripOnPage compares against the stored page, not against the panel.
void CFAtt::ShowPanelPage(int page) {
  AttMemory().page = std::clamp(page, 0, ATT_LAST_PAGE);
  m_ScrollBar.SetPos(AttMemory().page, true);
  // Every strip changes: its controls paint together afterwards.
  SetRedraw(false);
  m_Panel.ShowPage(AttMemory().page);
  SetRedraw(true);
}

void CFAtt::OnPageRefresh() {
  AttPageMemory& memory = AttMemory();
  Invalidate(true);
  // The remembered strip control becomes the page's focus control only if it is found among the
  // descendants.
  if (ui::Window* home = FindDescendant(memory.lastStripControl)) GetSkinHost().RegisterPageFocus(home, 0);
  ShowPanelPage(memory.page);
  // An id of 0 means that no strip control has had the focus yet. The focus is set after the panel
  // shows the remembered page, so it lands on a strip with the right channels.
  if (memory.focusedId) FocusControl(*this, memory.focusedId);
  ShowEnable();
}

// Returns the strip that shows the channel now, or -1 if the channel is out of range or lies on
// another page. Data handlers use this to skip controls that currently stand for other channels.
int CFAtt::StripOnPage(int channel) const {
  if (channel < 0 || channel >= INPUT_CHANNELS) return -1;
  int strip = -1;
  const int page = m_Panel.FindChannelPage(channel, &strip);
  return page == AttMemory().page ? strip : -1;
}

// ---- Edits ------------------------------------------------------------------------------

void CFAtt::OnCtrlValue(ui::UINT id, int value) {
  // Attenuator ids end where the GAIN ADJ ids begin; other ids and values above ATT_KNOB_MAX are
  // dropped.
  if (id < GAIN_ATT_FIRST_ID || id >= GAIN_ADJ_FIRST_ID || value > ATT_KNOB_MAX) return;
  const int offset = static_cast<int>(id - GAIN_ATT_FIRST_ID);
  // The quotient of the offset by the stride is the strip, and the remainder tells the knob:
  // ATT_KNOB_OFFSET is the pair's first channel, anything else its second. A negative channel
  // means there is nothing to write.
  const int ch = m_Panel.GetStripChannel(offset / static_cast<int>(GAIN_STRIP_ID_STRIDE),
                                         offset % static_cast<int>(GAIN_STRIP_ID_STRIDE) == ATT_KNOB_OFFSET ? 0 : 1);
  if (ch >= 0) SetInputAtt(ch, value);
}

void CFAtt::OnCtrlClick(ui::UINT id, int state) {
  if (id >= GAIN_ADJ_FIRST_ID && id < GAIN_ADJ_FIRST_ID + GAIN_CHANNELS) {
    // GAIN ADJ ids run two to a strip without gaps: offset 5 is strip 2, second channel.
    const int offset = static_cast<int>(id - GAIN_ADJ_FIRST_ID);
    const int ch = m_Panel.GetStripChannel(offset / 2, offset % 2);
    if (ch >= 0) SetInputGainAdjust(ch, state != 0);
    return;
  }
  CSystemData* sd = CSystemData::Instance();
  switch (id) {
    case ATT_ENABLE_ID: SetAutoGainAdjustEnable(state != 0); return;
    case ATT_SET_ALL_ID:
    case ATT_CLEAR_ALL_ID: {
      // Both buttons write all the flags as one block, not channel by channel, so the change can
      // be handled as a single range.
      std::array<uint8_t, kGainAdjBytes> bits{};
      bits.fill(id == ATT_SET_ALL_ID ? kAllOn : 0);
      if (sd) sd->SetSceneStr(SC_GAIN_ADJUST, bits.data(), kGainAdjBytes);
      return;
    }
    default: return;
  }
}

// The low word of wParam is the scroll code and the high word the thumb position, read as signed.
// A step past either end is clamped back to the current page, and then nothing is redrawn: line up
// on page 0 gives -1, then 0.
void CFAtt::OnScroll(ui::WPARAM wParam) {
  const int page = AttMemory().page;
  int next = page;
  switch (ui::LOWORD(wParam)) {
    case ui::SB_LINEUP:
    case ui::SB_PAGEUP: next = page - 1; break;
    case ui::SB_LINEDOWN:
    case ui::SB_PAGEDOWN: next = page + 1; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = static_cast<int16_t>(ui::HIWORD(wParam)); break;
    case ui::SB_TOP: next = 0; break;
    case ui::SB_BOTTOM: next = ATT_LAST_PAGE; break;
    default: return;
  }
  next = std::clamp(next, 0, ATT_LAST_PAGE);
  if (next != page) ShowPanelPage(next);
}

void CFAtt::OnCtrlFocus(ui::UINT id) {
  // The scroll bar and ids from ATT_ENABLE_ID upwards are not remembered, so a return to the page
  // puts the focus back on a strip control.
  if (id == ATT_SCROLL_ID || id >= ATT_ENABLE_ID) return;
  AttMemory().lastStripControl = id;
  AttMemory().focusedId = id;
}

// ---- Data changes -----------------------------------------------------------------------

void CFAtt::OnScene(int address, int length) {
  bool gainAdj = false;
  ForEachSceneParam(address, length, [&](int id, int ch, int) {
    // The returned number is how far the walk advances, so returning the full length skips the
    // rest of the range.
    if (gainAdj) return length;   // the GAIN ADJ bytes refresh the whole page once
    if (id == SC_INPUT_ATT) {
      // A strip holds an even channel and the odd one after it, so the lowest bit picks the knob:
      // channel 7 uses knob 1.
      const int s = StripOnPage(ch);
      if (s >= 0) m_Panel.Att(s, ch & 1).ShowValue(GetInputAtt(ch));
    } else if (id == SC_GAIN_ADJUST) {
      gainAdj = true;
    }
    return 1;
  });
  if (!gainAdj) return;
  for (int s = 0; s < GAIN_STRIPS; ++s) m_Panel.ShowGainAdjButtons(s);
  m_Panel.ShowPage(AttMemory().page);
}

void CFAtt::OnSceneBit(int address, int bit) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  // A GAIN ADJ bit on another page needs no work here, because its state is read when that page is
  // shown.
  if (id == SC_GAIN_ADJUST) {
    const int s = StripOnPage(ch);
    if (s < 0) return;
    m_Panel.GainAdjButton(s, ch & 1).SetState(GetInputGainAdjust(ch) ? 1 : 0, false);
    m_Panel.ShowPage(AttMemory().page);
  } else if (address == SC_AUTO_GAIN) {
    ShowEnable();
  }
}

// Turns to the page of the selected input if needed, then moves the focus within the new strip. A
// channel without a strip changes nothing.
void CFAtt::OnSelect(int ch) {
  if (ch < 0 || ch >= INPUT_CHANNELS) return;
  int strip = -1;
  const int page = m_Panel.FindChannelPage(ch, &strip);
  if (strip < 0) return;
  if (page != m_ScrollBar.GetPos()) ShowPanelPage(page);
  const ui::UINT focused = FocusedControlId();
  // The two attenuator ids of a strip lie 2 apart: channel 5 gives 5 % 2 = 1 and so adds 2 to the
  // strip's first knob id.
  const ui::UINT att = GAIN_ATT_FIRST_ID + ATT_KNOB_OFFSET + GAIN_STRIP_ID_STRIDE * static_cast<ui::UINT>(strip) +
                       2 * static_cast<ui::UINT>(ch % 2);
  const ui::UINT pair = GAIN_PAIR_FIRST_ID + GAIN_STRIP_ID_STRIDE * static_cast<ui::UINT>(strip);
  // The lower bound is tested first, which keeps the unsigned subtraction from wrapping. A
  // remainder of 0 marks a pair button.
  const bool onPair = focused >= GAIN_PAIR_FIRST_ID && focused < GAIN_ADJ_FIRST_ID &&
                      (focused - GAIN_PAIR_FIRST_ID) % GAIN_STRIP_ID_STRIDE == 0;
  // Focus on a pair button moves to the pair button of the new strip; from anywhere else, the
  // scroll bar included, it goes to the channel's attenuator.
  const ui::UINT target = focused != ATT_SCROLL_ID && onPair ? pair : att;
  if (target != focused) MoveTo(target);
}

void CFAtt::OnPaint() {
  ui::PaintDC dc(this);
  // The background comes first, since it would otherwise cover the two grey header bars.
  PaintBehind(*this, dc);
  for (const ui::Rect& r : kHeaders) dc.FillSolidRect(r, kHeaderGrey);
}

ui::LRESULT CFAtt::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Returning 1 reports the background as erased; OnPaint draws it instead, which avoids a
    // separate erase before each paint.
    case ui::WM_ERASEBKGND: return 1;
    case ui::WM_HSCROLL: OnScroll(wParam); return 0;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT: OnSceneBit(a, reinterpret_cast<const BitChangeInfo*>(lParam)->bit); return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelect(a); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    // Pairing is left wholly to the panel, which gets the message with its parameters unchanged.
    case WMU_PAIRING_CHANGED: m_Panel.SendMessage(msg, wParam, lParam); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
