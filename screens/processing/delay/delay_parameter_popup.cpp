/*
 * Runs the popup that edits the delay of one channel pair: it builds the scale panel, the two-unit
 * strip and the OK button, then fills them from the stored data. Clicks and knob moves arrive as
 * control IDs, are turned into a channel or a setup address, and are written out. Area messages
 * reaching WindowProc refresh just the controls they concern, while a pairing change reloads the
 * whole pair. The side, input or output, is fixed at construction and reaches the delay accessors
 * through Kind(). RunAndLoad has an effect only after the window was created.
 */
#include "screens/processing/delay/delay_parameter_popup.h"

#include <algorithm>

#include "controls/base/control_messages.h"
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
#include "screens/page/function_captions.h"
#include "screens/processing/delay/delay_scale_follow.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr ui::Rect kClient{0, 0, 500, 350};
constexpr int kIdleSeconds = 30;
constexpr ui::Point kScaleAt{33, 73};
constexpr ui::Rect kPanelRect{185, 175, 312, 334};
constexpr ui::Point kStripAt{3, 3};
constexpr ui::Rect kOkRect{388, 43, 476, 60};
// The two units of the strip use the same control IDs 8 apart, so the ON buttons are 1819 and 1827
// and the knobs 1820 and 1828.
constexpr ui::UINT kUnitStep = 8;
constexpr ui::UINT kBeatButton = DELAY_POPUP_SCALE_FIRST_ID + SCALE_BEAT;
constexpr ui::UINT kFrameButton = DELAY_POPUP_SCALE_FIRST_ID + SCALE_FRAME;
constexpr ui::UINT kFirstPopupId = 1792;
constexpr int kFrameRows = 2;
// The frame rate buttons are numbered down the columns, two to a column, so six rates give columns
// 0 to 2.
constexpr int kLastFrameColumn = DELAY_FRAME_RATES / kFrameRows - 1;

// The stored byte is clamped so that the result is an existing button: with six scales, 2 gives ID
// 1803, and an out-of-range 9 gives 1806.
ui::UINT CurrentScaleButton() {
  const int scale = std::clamp(param::GetByte(AREA_COMMON_SETUP, CM_DELAY_SCALE), 0, DELAY_SCALE_COUNT - 1);
  return DELAY_POPUP_SCALE_FIRST_ID + static_cast<ui::UINT>(scale);
}

}  // namespace

// The static is built on the first call and shared by every popup, so the last sampling mode
// outlives each popup object.
DelayParameterMemory& DelayPopupMemory() {
  static DelayParameterMemory memory;
  return memory;
}

// Puts lastRate back to -1, so the next sampling mode write counts as a change.
void ResetDelayPopupMemory() { DelayPopupMemory() = DelayParameterMemory{}; }

// Create runs in the body because OnCreate needs m_bInput, through Kind(), to build the strip. The
// side is taken from the shown function once and does not follow a later page change.
CPDelayParameter::CPDelayParameter(const char* title, ui::Window* owner, int channel)
    : m_nChannel(channel), m_bInput(ShownFunction() == FUNCTION_INPUT_FIRST) {
  Create(title, kClient, owner, kIdleSeconds);
}

// Destroys the window while the member controls and this class's WindowProc still exist; by the
// time the base destructor runs, both are gone.
CPDelayParameter::~CPDelayParameter() { Destroy(); }

int CPDelayParameter::Kind() const { return m_bInput ? DELAY_INPUT : DELAY_OUTPUT; }

// Clearing bit 0 gives the first channel of a pair. For a popup opened on channel 5 the pair
// starts at 4, so 4 gives unit 0, 5 gives unit 1 and 6 gives -1.
int CPDelayParameter::UnitOf(int channel) const { return (channel & ~1) == FirstChannel() ? channel & 1 : -1; }

int CPDelayParameter::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_Scale.Create(kScaleAt.x, kScaleAt.y, this, false, DELAY_POPUP_SCALE_ID);
  m_Panel.Create("", kPanelRect, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  // The strip is a child of the panel and kStripAt is relative to it, so the panel has to be
  // created first.
  m_Strip.Create(kStripAt, &m_Panel, DELAY_POPUP_STRIP_ID, Kind());
  m_btnOk.Create("OK", ui::WS_VISIBLE, kOkRect, this, DELAY_POPUP_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_btnOk.TakeFocus();
  if (ui::Window* remembered = FindDescendant(FocusedControlId())) remembered->SetFocus();
  return 0;
}

void CPDelayParameter::RunAndLoad() {
  // Construction can end without a window, and then there are no controls to load.
  if (!IsCreated()) return;
  // The popup is shown before loading because LoadPair tests whether the focused control is shown.
  Run();
  LoadPair();
}

void CPDelayParameter::ShowDelays() {
  for (int k = 0; k < 2; ++k) m_Strip.Unit(k).ShowChannelDelay(Kind(), FirstChannel() + k);
}

// Brings every control in line with the stored data. It runs on opening and again when the pairing
// of this pair changes, so it must not depend on what the controls showed before.
void CPDelayParameter::LoadPair() {
  const int kind = Kind();
  const int first = FirstChannel();
  m_Scale.Refresh();
  // The ranges are set before the delays are shown, so each value is placed on a knob that already
  // has its range.
  for (int k = 0; k < 2; ++k) m_Strip.Unit(k).SetRange(kind, true);
  ShowDelays();
  const bool stereo = !m_bInput && first >= OUTPUT_STEREO_FIRST;
  for (int k = 0; k < 2; ++k) {
    const int ch = first + k;
    ShowChannelLabels(m_Strip.Name(k), m_Strip.NameCaption(k), m_bInput, ch, ch);
    if (m_bInput) m_Strip.Unit(k).Show(true);
    m_Strip.Unit(k).SetOn(GetDelayOn(kind, ch) != 0);
  }
  // Output channels from OUTPUT_STEREO_FIRST up use the strip's other layout, without the pair
  // button.
  if (stereo) {
    m_Strip.Layout(kStripAt, true);
    m_Strip.Pair().Show(false);
  }
  m_Strip.Pair().SetChannel(m_bInput ? PAIR_INPUT : PAIR_OUTPUT, first);
  // The pair button is an indicator here; while it stays disabled, the WMU_BUTTON_COMMAND case
  // opens nothing.
  m_Strip.Pair().SetEnable(false);
  m_Strip.Gang().SetState(GetDelayGang(kind, m_nChannel) ? 1 : 0, false);
  ui::UINT focus = FocusedControlId();
  // The focus may be on a control that this popup does not show; the first scale button then takes
  // it, so the arrow keys have a starting point.
  if (!IsShownControl(*this, focus)) focus = DELAY_POPUP_SCALE_FIRST_ID;
  FocusControl(*this, focus);
}

// ---- Edits ------------------------------------------------------------------------------

void CPDelayParameter::OnCtrlClick(ui::UINT id, int state) {
  if (id == DELAY_POPUP_OK_ID) {
    // The owner deletes the popup once it ends, so no member may be used after this call.
    EndPopup(0);
    return;
  }
  RestartIdle();
  CSystemData* sd = CSystemData::Instance();
  if (id >= DELAY_POPUP_SCALE_FIRST_ID && id < DELAY_POPUP_SCALE_FIRST_ID + DELAY_SCALE_COUNT) {
    // The distance from the first button is the stored value: ID 1803 writes scale 2.
    if (sd) sd->SetCommonSetupByte(CM_DELAY_SCALE, static_cast<int>(id - DELAY_POPUP_SCALE_FIRST_ID));
  } else if (id >= DELAY_POPUP_FRAME_FIRST_ID && id < DELAY_POPUP_FRAME_FIRST_ID + DELAY_FRAME_RATES) {
    if (sd) sd->SetCommonSetupByte(CM_FRAME_RATE, static_cast<int>(id - DELAY_POPUP_FRAME_FIRST_ID));
  } else if (id == DELAY_POPUP_GANG_ID) {
    SetDelayGang(Kind(), m_nChannel, state != 0);
  } else if (id == DELAY_POPUP_ON_ID || id == DELAY_POPUP_ON_ID + kUnitStep) {
    SetDelayOn(Kind(), FirstChannel() + (id == DELAY_POPUP_ON_ID ? 0 : 1), state != 0);
  }
}

void CPDelayParameter::OnCtrlValue(ui::UINT id, int value) {
  RestartIdle();
  if (id == DELAY_POPUP_TEMPO_ID) {
    if (CSystemData* sd = CSystemData::Instance()) sd->SetCommonSetupWord(CM_TEMPO, value);
    return;
  }
  // The IDs of both knobs are tested exactly; a value from another control must not reach a delay.
  if (id != DELAY_POPUP_KNOB_ID && id != DELAY_POPUP_KNOB_ID + kUnitStep) return;
  const int k = id == DELAY_POPUP_KNOB_ID ? 0 : 1;
  // The knob counts in units of the current scale, so its position is converted to a delay time
  // before it is stored.
  m_Strip.Unit(k).SetDelay(Kind(), FirstChannel() + k, DelayUnitsToTime(Kind(), value));
}

// ---- Data changes -----------------------------------------------------------------------

void CPDelayParameter::OnScene(int address, int length) {
  // Input and output delays are different Scene parameters; testing one ID keeps writes to the
  // other side off this strip.
  const int timeId = m_bInput ? SC_INPUT_DELAY_TIME : SC_OUTPUT_DELAY_TIME;
  ForEachSceneParam(address, length, [&](int id, int ch, int) {
    if (id != timeId) return 1;
    const int k = UnitOf(ch);
    if (k >= 0) m_Strip.Unit(k).ShowChannelDelay(Kind(), ch);
    return 2;
  });
  RestartIdle();
}

void CPDelayParameter::OnSceneBit(int address, const BitChangeInfo& change) {
  ForEachChangedBit(change, [&](int bit) {
    // Starts at -1, which UnitOf maps to no unit, so a bit for which no channel is filled in is
    // dropped below.
    int ch = -1;
    const int id = SceneParamOf(address, &ch, bit);
    const int k = UnitOf(ch);
    if (k < 0) return;
    if (id == (m_bInput ? SC_INPUT_DELAY_ON : SC_OUTPUT_DELAY_ON)) {
      m_Strip.Unit(k).SetOn(GetDelayOn(Kind(), ch) != 0);
    } else if (id == (m_bInput ? SC_INPUT_DELAY_GANG : SC_MIX_DELAY_GANG)) {
      // The gang has one indicator for the pair, so a change on either channel updates it.
      m_Strip.Gang().SetState(GetDelayGang(Kind(), ch) ? 1 : 0, false);
    } else if (id == (m_bInput ? SC_INPUT_PAIR_ON : SC_MIX_PAIR_ON)) {
      m_Strip.Pair().SetChannel(m_bInput ? PAIR_INPUT : PAIR_OUTPUT, FirstChannel());
    }
  });
  RestartIdle();
}

// A new scale, or a change in the frame rate, tempo or sampling mode behind the current one, makes
// the shown delays stale, so any change bit redraws both. Unlike the Scene handlers, it leaves the
// idle count alone.
void CPDelayParameter::OnCommonSetup(int address, int length) {
  if (FollowDelayScale(m_Scale, address, length, DelayPopupMemory().lastRate) != DELAY_SCALE_UNCHANGED) ShowDelays();
}

// ---- Keys -------------------------------------------------------------------------------

ui::UINT CPDelayParameter::KeyTarget(ui::UINT f, ui::WPARAM key) const {
  const ui::UINT on1 = DELAY_POPUP_ON_ID + kUnitStep;
  const ui::UINT knob1 = DELAY_POPUP_KNOB_ID + kUnitStep;
  if (f == DELAY_POPUP_GANG_ID) {
    if (key == KEY_UP) return CurrentScaleButton();
    return key == KEY_DOWN ? DELAY_POPUP_KNOB_ID : 0;
  }
  if (f == DELAY_POPUP_ON_ID || f == on1) {
    // The knob's ID is one above its ON button's in both units: Up from 1819 leads to 1820, and
    // Down from a knob goes back with f - 1.
    if (key == KEY_UP) return f + 1;
    if (key == KEY_LEFT && f == on1) return DELAY_POPUP_ON_ID;
    if (key == KEY_RIGHT && f == DELAY_POPUP_ON_ID) return on1;
    return 0;
  }
  if (f == DELAY_POPUP_KNOB_ID || f == knob1) {
    if (key == KEY_UP) return DELAY_POPUP_GANG_ID;
    if (key == KEY_DOWN) return f - 1;
    if (key == KEY_LEFT && f == knob1) return DELAY_POPUP_KNOB_ID;
    if (key == KEY_RIGHT && f == DELAY_POPUP_KNOB_ID) return knob1;
    return 0;
  }
  if (f == DELAY_POPUP_TEMPO_ID) {
    if (key == KEY_UP) return kBeatButton;
    if (key == KEY_DOWN) return DELAY_POPUP_GANG_ID;
    return key == KEY_RIGHT ? DELAY_POPUP_FRAME_FIRST_ID : 0;
  }
  if (f >= DELAY_POPUP_SCALE_FIRST_ID && f <= kFrameButton) {
    switch (key) {
      case KEY_UP: return DELAY_POPUP_OK_ID;
      case KEY_DOWN:
        if (f == kBeatButton) return DELAY_POPUP_TEMPO_ID;
        // Beat and frame have their settings under them, so Down enters those; the other scales
        // have none and go straight to the gang button.
        return f == kFrameButton ? DELAY_POPUP_FRAME_FIRST_ID : DELAY_POPUP_GANG_ID;
      case KEY_LEFT: return f == DELAY_POPUP_SCALE_FIRST_ID ? 0 : f - 1;
      case KEY_RIGHT: return f == kFrameButton ? 0 : f + 1;
      default: return 0;
    }
  }
  if (f >= DELAY_POPUP_FRAME_FIRST_ID && f < DELAY_POPUP_FRAME_FIRST_ID + DELAY_FRAME_RATES) {
    // Even indexes are the upper row and i / 2 is the column. ID 1798 has index 3, lower row of
    // column 1: Up gives 1797, Left 1796, Right 1800 and Down the gang button.
    const int i = static_cast<int>(f - DELAY_POPUP_FRAME_FIRST_ID);
    const bool lowerRow = i % kFrameRows == 1;
    switch (key) {
      case KEY_UP: return lowerRow ? f - 1 : kFrameButton;
      case KEY_DOWN: return lowerRow ? DELAY_POPUP_GANG_ID : f + 1;
      case KEY_LEFT: return i / kFrameRows == 0 ? DELAY_POPUP_TEMPO_ID : f - kFrameRows;
      case KEY_RIGHT: return i / kFrameRows == kLastFrameColumn ? 0 : f + kFrameRows;
      default: return 0;
    }
  }
  // Leaving OK leads to the button of the scale in use rather than to a fixed one.
  if (f == DELAY_POPUP_OK_ID && (key == KEY_DOWN || key == KEY_LEFT)) return CurrentScaleButton();
  return 0;
}

ui::LRESULT CPDelayParameter::OnKey(ui::WPARAM key) {
  const ui::UINT f = FocusedControlId();
  // Both ways of closing go through the OK button instead of ending the popup here.
  if (key == KEY_ESC || (key == KEY_PAGE_UP && f == DELAY_POPUP_OK_ID)) {
    m_btnOk.SetState(0, true);
    return 1;
  }
  // Controls below the popup's own ID range and keys beyond the arrows are not handled here.
  if (f < kFirstPopupId || key > KEY_LEFT) return 0;
  const ui::UINT target = KeyTarget(f, key);
  // The answer is 1 only when there is a target and it took the focus.
  return target && FocusControl(*this, target) ? 1 : 0;
}

void CPDelayParameter::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
}

ui::LRESULT CPDelayParameter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: OnCtrlValue(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_KEY: return OnKey(wParam);
    case WMU_AREA_SCENE: OnScene(a, n); return 0;
    // For this message lParam is a pointer to the change record, so n has no meaning here.
    case WMU_AREA_SCENE_BIT: OnSceneBit(a, *reinterpret_cast<const BitChangeInfo*>(lParam)); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(a, n); return 0;
    case WMU_BUTTON_COMMAND:
      // The pair button only shows the pair here; should it be enabled, it asks the view.
      if (ui::Window* view = GetSkinHost().MainView(); view && m_Strip.Pair().IsEnabled())
        view->SendMessage(WMU_OPEN_PAIR_POPUP, m_bInput ? 0 : 1, m_nChannel);
      return 0;
    case WMU_PAIRING_CHANGED:
      // wParam is 0 for the input side and lParam is a channel; a pairing change on the other side
      // or in another pair is ignored.
      if ((a == 0) == m_bInput && UnitOf(n) >= 0) LoadPair();
      return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
