/*
 * Turns the data store's delay settings into strips of controls and the user's edits into data
 * writes. A page refresh sets the tab and its layout, then fills the visible strips through
 * ChannelAt, which maps a strip position to a channel. Incoming data messages go the other way:
 * TabPositionOf maps a channel back to its strip and unit, and a channel outside the tab is
 * ignored. Both maps depend on m_bInput, fixed at creation, and on m_nTab, so these must be set
 * before any control is filled. Clicks and knob moves are told apart by control id ranges.
 */
#include "screens/processing/delay/delay_page.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/text/text_source.h"
#include "data/accessors/delay_accessors.h"
#include "data/accessors/param_access.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/page_tab.h"
#include "screens/processing/delay/delay_scale_follow.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_support.h"

namespace {

constexpr ui::Point kScaleAt{6, 5};
constexpr int kStripPitch = 129;
constexpr int kNormalLeft = 8;
constexpr int kStereoInLeft = 137;
// Strips are numbered from the lower row up: in the normal layout 0-5 stand at y 271 and 6-11
// above them at y 99. The cursor keys rely on this order.
constexpr int kLowerRowY = 271;
constexpr int kUpperRowY = 99;
constexpr int kNormalRow = 6;
constexpr int kStereoInRow = 4;
constexpr int kStereoInStrips = 8;
constexpr int kStereoStrips = 2;
// The two stereo strips stand 130 pixels apart, not kStripPitch, so their places are listed
// instead of computed.
constexpr std::array<ui::Point, kStereoStrips> kStereoOrigin = {{{271, 179}, {401, 179}}};
constexpr int kInputStereoInTab = 4;
constexpr int kOutputStereoTab = 3;
// A tempo never shown: the knob's range ends at 280.
constexpr int kNoTempoShown = 281;

// The strip's panel behind its controls, and the divider between its two units.
constexpr ui::COLORREF kStripFill = ui::RGB(57, 57, 57);
constexpr ui::COLORREF kDividerGrey = ui::RGB(128, 128, 128);
// Panel and divider coordinates are relative to the strip's origin; OnPaint adds the origin of the
// current layout.
constexpr ui::Rect kStripPanel{-2, -3, 123, 160};
constexpr int kDividerX = 60;
constexpr int kDividerTop = 45;
constexpr int kDividerBottom = 85;

constexpr int kPairPositions = 2;

// Splits a control id into strip and offset: 1664 is 109 past the base 1555, so with 18 ids a
// strip it is strip 6, offset 1 (GANG). The id must pass IsStripId first, as one below the base
// gives a negative result.
int StripOffset(ui::UINT id) { return static_cast<int>(id - DELAY_STRIP_BASE_ID) % DELAY_STRIP_ID_STEP; }
int StripOf(ui::UINT id) { return static_cast<int>(id - DELAY_STRIP_BASE_ID) / DELAY_STRIP_ID_STEP; }
bool IsStripId(ui::UINT id) {
  return id >= DELAY_STRIP_BASE_ID && id < DELAY_STRIP_BASE_ID + DELAY_STRIP_ID_STEP * DELAY_PAGE_STRIPS;
}

}  // namespace

// The stored scale is clamped so that m_nScaleUp names an existing scale button whatever the setup
// byte holds; the UP key moves the focus there.
CFDelay::CFDelay(CCPageTab* strip) : m_pStrip(strip) {
  const int scale = param::GetByte(AREA_COMMON_SETUP, CM_DELAY_SCALE);
  m_nScaleUp = DELAY_SCALE_FIRST_ID + static_cast<ui::UINT>(std::clamp(scale, 0, DELAY_SCALE_COUNT - 1));
  m_nReturnPoint = StripId(kNormalRow, DELAY_GANG_OFFSET);   // the GANG of strip 6
}

// Destroys the window here, while the strips and the scale panel are still alive as members.
CFDelay::~CFDelay() { Destroy(); }

// Example for the normal layout: strip 7 is column 1 of the upper row, so x = 8 + 129 * 1 = 137
// and y = 99. In the stereo layout the index is clamped, so a strip past the second gets the
// second origin instead of reading beyond the table.
ui::Point CFDelay::StripOrigin(DelayLayout layout, int s) {
  switch (layout) {
    case DelayLayout::StereoIn:
      return {kStereoInLeft + kStripPitch * (s % kStereoInRow), s < kStereoInRow ? kLowerRowY : kUpperRowY};
    case DelayLayout::Stereo: return kStereoOrigin[static_cast<size_t>(std::clamp(s, 0, kStereoStrips - 1))];
    case DelayLayout::Normal: break;
  }
  return {kNormalLeft + kStripPitch * (s % kNormalRow), s < kNormalRow ? kLowerRowY : kUpperRowY};
}

int CFDelay::Kind() const { return m_bInput ? DELAY_INPUT : DELAY_OUTPUT; }

int CFDelay::ChannelAt(int k) const { return DelayStripChannel(m_bInput, m_nTab, k); }

// With 24 channels a tab, list position 50 on tab 2 gives 50 - 48 = 2; on tab 1 it gives 26 and so
// -1.
int CFDelay::TabPositionOf(int channel) const {
  const int p = ChannelPosition(m_bInput, channel) - DELAY_STRIP_CHANNELS * m_nTab;
  return p >= 0 && p < DELAY_STRIP_CHANNELS ? p : -1;
}

// The side is settled before the strips are created because Kind() is passed to them. Channels are
// filled in later, by the page refresh message.
int CFDelay::OnCreate() {
  m_nTab = 0;
  m_nFunction = ShownFunction();
  m_bInput = m_nFunction == FUNCTION_INPUT_DELAY;
  m_Layout = DelayLayout::Normal;
  m_Scale.Create(kScaleAt.x, kScaleAt.y, this, true, DELAY_SCALE_ID);
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s)
    m_aStrip[static_cast<size_t>(s)].Create(StripOrigin(DelayLayout::Normal, s), this, StripId(s, 0), Kind());
  return 0;
}

// ---- Tabs -------------------------------------------------------------------------------

void CFDelay::OnPageRefresh(int tab) {
  // Some two hundred controls change: they paint together once the tab is laid out.
  SetRedraw(false);
  m_nFocusUnit = 0;
  // The sampling rate and tempo kept here are what OnCommonSetup compares later changes with; the
  // impossible tempo makes the first one reported count as new.
  m_nLastRate = SamplingModeNow();
  m_nTempoShown = kNoTempoShown;
  m_nTab = tab;
  DelayLayout layout = DelayLayout::Normal;
  if (m_bInput && tab == kInputStereoInTab) layout = DelayLayout::StereoIn;
  if (!m_bInput && tab == kOutputStereoTab) layout = DelayLayout::Stereo;
  // Tabs that share a layout keep their strips in place and are just refilled.
  if (layout != m_Layout) ApplyLayout(layout);
  RefreshTab();
  // Registers the first unit's ON button of strip 0 as the page's focus control, provided it
  // exists.
  if (ui::Window* home = FindDescendant(StripId(0, DELAY_ON_OFFSET))) GetSkinHost().RegisterPageFocus(home, 0);
  SetRedraw(true);
  Invalidate(true);
}

// Moves and hides strips without filling them, so RefreshTab must follow. The side never changes
// after creation, so the ST IN and STEREO layouts are each entered from Normal, and the strips
// they keep need no Show(true).
void CFDelay::ApplyLayout(DelayLayout layout) {
  m_Layout = layout;
  switch (layout) {
    case DelayLayout::StereoIn:
      // Strips 0-3 move to where strips 1-4 stood (137 = 8 + 129). Going from last to first clears
      // each of these places before it is taken.
      for (int s = kStereoInStrips - 1; s >= 0; --s) m_aStrip[static_cast<size_t>(s)].Layout(StripOrigin(layout, s), false);
      for (int s = kStereoInStrips; s < DELAY_PAGE_STRIPS; ++s) m_aStrip[static_cast<size_t>(s)].Show(false);
      break;
    case DelayLayout::Stereo:
      for (int s = 0; s < kStereoStrips; ++s) {
        m_aStrip[static_cast<size_t>(s)].Layout(StripOrigin(layout, s), true);
        m_aStrip[static_cast<size_t>(s)].Pair().Show(false);
      }
      for (int s = kStereoStrips; s < DELAY_PAGE_STRIPS; ++s) m_aStrip[static_cast<size_t>(s)].Show(false);
      break;
    case DelayLayout::Normal:
      for (int s = 0; s < DELAY_PAGE_STRIPS; ++s) {
        // Strips hidden by a smaller layout have to be shown again here.
        m_aStrip[static_cast<size_t>(s)].Show(true);
        m_aStrip[static_cast<size_t>(s)].Layout(StripOrigin(layout, s), false);
      }
      break;
  }
}

bool CFDelay::IsStripShown(int s) const {
  switch (m_Layout) {
    case DelayLayout::StereoIn: return s < kStereoInStrips;
    case DelayLayout::Stereo: return s < kStereoStrips;
    case DelayLayout::Normal: break;
  }
  return s >= 0 && s < DELAY_PAGE_STRIPS;
}

void CFDelay::RefreshTab() {
  const int kind = Kind();
  const int side = m_bInput ? PAIR_INPUT : PAIR_OUTPUT;
  // The pair buttons are bound first on the tabs of pairable channels, and on every tab once
  // the strips are filled.
  const bool pairTab = m_Layout == DelayLayout::Normal;
  m_Scale.Refresh();
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s) {
    if (!IsStripShown(s)) continue;
    CCDelayPair& strip = m_aStrip[static_cast<size_t>(s)];
    // Strip s holds positions 2s and 2s + 1, so strip 5 shows positions 10 and 11. GANG and the
    // pair button serve the whole strip and are read through its first channel.
    const int first = ChannelAt(kPairPositions * s);
    if (first >= 0 && pairTab) strip.Pair().SetChannel(side, first);
    if (first >= 0) strip.Gang().SetState(GetDelayGang(kind, first) ? 1 : 0, false);
    for (int k = 0; k < 2; ++k) {
      const int ch = ChannelAt(kPairPositions * s + k);
      CCDelayUnit& unit = strip.Unit(k);
      CCLabel& number = strip.Name(k);
      CCLabel& name = strip.NameCaption(k);
      number.Show(ch >= 0);
      name.Show(ch >= 0);
      // A position without a channel loses its unit and both labels; the strip's other unit is
      // still handled on its own.
      if (ch < 0) {
        unit.Show(false);
        continue;
      }
      unit.SetRange(kind, true);
      unit.ShowChannelDelay(kind, ch);
      unit.SetOn(GetDelayOn(kind, ch) != 0);
      ShowChannelLabels(number, name, m_bInput, ch, ChannelPosition(m_bInput, ch));
      // On the input side, a unit hidden for lack of a channel on one tab comes back when another
      // tab has a channel there.
      if (m_bInput) {
        unit.Show(true);
        strip.Gang().Show(true);
      }
    }
    if (first >= 0) {
      strip.Pair().SetChannel(side, first);
      // Input pair buttons are always enabled; output ones are enabled below the first stereo bus.
      strip.Pair().SetEnable(m_bInput || first < OUTPUT_STEREO_FIRST);
    }
  }
}

// Rewrites the times alone, leaving ON, GANG and labels. With nonZeroOnly a channel at zero is
// skipped, since zero delay reads the same at any tempo.
void CFDelay::ShowAllDelays(bool nonZeroOnly) {
  const int kind = Kind();
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s) {
    if (!IsStripShown(s)) continue;
    for (int k = 0; k < 2; ++k) {
      const int ch = ChannelAt(kPairPositions * s + k);
      if (ch < 0 || (nonZeroOnly && GetDelayTime(kind, ch) == 0)) continue;
      m_aStrip[static_cast<size_t>(s)].Unit(k).ShowChannelDelay(kind, ch);
    }
  }
}

// ---- Edits ------------------------------------------------------------------------------

void CFDelay::OnCtrlClick(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  // The button's place in its id range is the value written: 1547 - 1545 = 2. The data store may
  // be absent, in which case nothing is written, but the button is still remembered as the UP
  // key's target.
  if (id >= DELAY_SCALE_FIRST_ID && id < DELAY_SCALE_FIRST_ID + DELAY_SCALE_COUNT) {
    if (sd) sd->SetCommonSetupByte(CM_DELAY_SCALE, static_cast<int>(id - DELAY_SCALE_FIRST_ID));
    m_nScaleUp = id;
    return;
  }
  if (id >= DELAY_FRAME_FIRST_ID && id < DELAY_FRAME_FIRST_ID + DELAY_FRAME_RATES) {
    if (sd) sd->SetCommonSetupByte(CM_FRAME_RATE, static_cast<int>(id - DELAY_FRAME_FIRST_ID));
    return;
  }
  if (IsStripId(id)) m_aStrip[static_cast<size_t>(StripOf(id))].OnCtrlClick(id, m_nTab, state, m_bInput, DELAY_STRIP_BASE_ID);
}

void CFDelay::OnCtrlValue(ui::UINT id, int value) {
  if (id == DELAY_TEMPO_ID) {
    if (CSystemData* sd = CSystemData::Instance()) sd->SetCommonSetupWord(CM_TEMPO, value);
    return;
  }
  if (IsStripId(id)) m_aStrip[static_cast<size_t>(StripOf(id))].OnCtrlValue(id, m_nTab, value, m_bInput, DELAY_STRIP_BASE_ID);
}

// The main view opens the pair popup; it is given the side (0 input, 1 output) and the strip's
// first channel.
void CFDelay::OnPairCommand(ui::UINT id) {
  if (!IsStripId(id)) return;
  const int ch = ChannelAt(kPairPositions * StripOf(id));
  ui::Window* view = GetSkinHost().MainView();
  if (ch >= 0 && view) view->SendMessage(WMU_OPEN_PAIR_POPUP, m_bInput ? 0 : 1, ch);
}

// Turns the knob that has the focus and does nothing for other controls. Knob offsets are 5 and
// 13, so comparing with 8 picks the unit.
void CFDelay::OnJog(int steps, bool shift) {
  const ui::UINT f = FocusedControlId();
  const bool stripKnob = IsStripId(f) && (StripOffset(f) == DELAY_KNOB_OFFSET ||
                                          StripOffset(f) == DELAY_KNOB_OFFSET + DELAY_UNIT_ID_STEP);
  if (stripKnob) {
    m_aStrip[static_cast<size_t>(StripOf(f))].Unit(StripOffset(f) > DELAY_UNIT_ID_STEP ? 1 : 0).Knob().StepNow(steps, shift);
  } else if (f == DELAY_TEMPO_ID) {
    m_Scale.Tempo().StepNow(steps, shift);
  }
}

// GANG and the pair button belong to both units and leave the remembered unit alone. Of the rest,
// ON and knob sit at 4 and 5 in unit 0 and at 12 and 13 in unit 1, on either side of the limit 10.
void CFDelay::OnCtrlFocus(ui::UINT id) {
  if (!IsStripId(id)) return;
  const int offset = StripOffset(id);
  if (offset == DELAY_GANG_OFFSET || offset == DELAY_PAIR_OFFSET) return;
  m_nFocusUnit = offset > DELAY_UNIT_ID_STEP + DELAY_PAIR_OFFSET ? 1 : 0;
}

// ---- Data changes -----------------------------------------------------------------------

void CFDelay::OnCommonSetup(int address, int length) {
  const int change = FollowDelayScale(m_Scale, address, length, m_nLastRate);
  // The tempo is remembered also when the same write shows every time again, so that a later
  // return to the tempo shown before is seen as a change.
  bool tempoNew = false;
  if (change & DELAY_TEMPO_CHANGED) {
    const int tempo = param::GetWord(AREA_COMMON_SETUP, CM_TEMPO);
    tempoNew = tempo != m_nTempoShown;
    m_nTempoShown = tempo;
  }
  // Stale times need a full rewrite, zeros included, which also covers a new tempo.
  if (change & DELAY_TIMES_STALE) ShowAllDelays(false);
  else if (tempoNew) ShowAllDelays(true);
}

void CFDelay::OnScene(int address, int length) {
  const int timeId = m_bInput ? SC_INPUT_DELAY_TIME : SC_OUTPUT_DELAY_TIME;
  const int pairId = m_bInput ? SC_INPUT_PAIR_ON : SC_MIX_PAIR_ON;
  bool pairingShown = false;
  ForEachSceneParam(address, length, [&](int id, int ch, int a) {
    if (id == timeId) {
      const int k = TabPositionOf(ch);
      if (k >= 0) m_aStrip[static_cast<size_t>(k / kPairPositions)].Unit(k % kPairPositions).ShowChannelDelay(Kind(), ch);
      return 2;
    }
    if (id == pairId) {
      // One pairing byte carries bits of several channels, so its bits are tried until one belongs
      // to this tab.
      for (int bit = 0; bit < 8 && !pairingShown; ++bit) {
        int c = -1;
        SceneParamOf(a, &c, bit);
        pairingShown = TabPositionOf(c) >= 0;
      }
    }
    return 1;
  });
  // The refresh waits for the end of the walk, so a write over many pairing bytes rebuilds the tab
  // once.
  if (pairingShown) RefreshTab();
}

void CFDelay::OnSceneBit(int address, int bit) {
  int ch = -1;
  const int id = SceneParamOf(address, &ch, bit);
  const int k = TabPositionOf(ch);
  if (k < 0) return;
  CCDelayPair& strip = m_aStrip[static_cast<size_t>(k / kPairPositions)];
  const int onId = m_bInput ? SC_INPUT_DELAY_ON : SC_OUTPUT_DELAY_ON;
  const int gangId = m_bInput ? SC_INPUT_DELAY_GANG : SC_MIX_DELAY_GANG;
  const int pairId = m_bInput ? SC_INPUT_PAIR_ON : SC_MIX_PAIR_ON;
  if (id == onId) {
    strip.Unit(k % kPairPositions).SetOn(GetDelayOn(Kind(), ch) != 0);
  } else if (id == gangId) {
    strip.Gang().SetState(GetDelayGang(Kind(), ch) ? 1 : 0, false);
  } else if (id == pairId) {
    // The button is bound to the even channel of the pair: a bit of channel 7 or of channel 6 both
    // give 6.
    strip.Pair().SetChannel(m_bInput ? PAIR_INPUT : PAIR_OUTPUT, ch & ~1);
  }
}

void CFDelay::OnPairingChanged(int side, int channel) {
  if ((side == 0) != m_bInput) return;
  if (TabPositionOf(channel) >= 0) RefreshTab();
}

// Position 29 gives tab 1 and k = 5, that is strip 2, unit 1, so the focus goes to id 1555 + 36 +
// 13 = 1604. The tab is switched before the focus is set because the same ids serve every tab.
void CFDelay::OnSelect(int channel) {
  const int position = ChannelPosition(m_bInput, channel);
  if (position < 0) return;
  const int tab = position / DELAY_STRIP_CHANNELS;
  if (tab != m_nTab) {
    if (CSystemData* sd = CSystemData::Instance()) sd->SetConsoleSetupByte(CS_FUNCTION_PAGE + m_nFunction, tab, 0);
    if (m_pStrip) m_pStrip->SelectPage(tab);
  }
  const int k = position % DELAY_STRIP_CHANNELS;
  FocusControl(*this, StripId(k / kPairPositions, DELAY_KNOB_OFFSET + DELAY_UNIT_ID_STEP * (k % kPairPositions)));
}

// ---- Drawing ----------------------------------------------------------------------------

void CFDelay::OnPaint() {
  // The background is painted here because WM_ERASEBKGND is answered without erasing. A black line
  // with a grey one beside it forms the divider.
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  for (int s = 0; s < DELAY_PAGE_STRIPS; ++s) {
    if (!IsStripShown(s)) continue;
    const ui::Point o = StripOrigin(m_Layout, s);
    dc.FillSolidRect(kStripPanel.Offset(o.x, o.y), kStripFill);
    dc.SelectPen(ui::Pen::Solid(ui::kBlack));
    dc.MoveTo(o.x + kDividerX, o.y + kDividerTop);
    dc.LineTo(o.x + kDividerX, o.y + kDividerBottom);
    dc.SelectPen(ui::Pen::Solid(kDividerGrey));
    dc.MoveTo(o.x + kDividerX + 1, o.y + kDividerTop);
    dc.LineTo(o.x + kDividerX + 1, o.y + kDividerBottom);
  }
}

ui::LRESULT CFDelay::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: return 1;
    case WMU_POPUP_RESULT: return 0;   // the page opens no popup of its own
    case WMU_PAGE_REFRESH: OnPageRefresh(a); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_BUTTON_COMMAND: OnPairCommand(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), false); return 0;
    case WMU_KEY: OnKey(wParam, lParam != 0); return 0;
    case WMU_CONTROL_FOCUS: OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(a, n); return 0;
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // For this message lParam is a pointer, so it is used directly; the int copy n could cut it
      // short.
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int bit) { OnSceneBit(a, bit); });
      return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    case WMU_SEL_INPUT_CHANNEL:
      if (m_bInput) OnSelect(a);
      return 0;
    case WMU_SEL_OUTPUT_CHANNEL:
      if (!m_bInput) OnSelect(a);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
