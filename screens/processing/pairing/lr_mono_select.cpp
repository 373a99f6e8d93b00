/*
 * Runs a pop-up that shows and requests the mono mode of an input channel pair. A press on a type
 * button sends the request as a system event and disables the buttons; the lit button follows
 * later, when a message makes ShowPair read the mode again. Refresh sets the shared state, the
 * channel and whether it is paired, and has to do so before ShowPair uses it. Messages about
 * selection, pairing and reloading go through Refresh, while a scene change calls ShowPair alone.
 */
#include "screens/processing/pairing/lr_mono_select.h"

#include "controls/base/control_messages.h"
#include "data/maps/name_layout.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/page/function_captions.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr ui::Rect kClient{0, 0, 269, 179};
constexpr int kIdleSeconds = 30;
constexpr ui::Rect kTitleArea{42, 42, 243, 101};
constexpr ui::COLORREF kTitleFill = 0x393939;
constexpr ui::Point kTypeAt{42, 107};
constexpr int kTypeStep = 67;
constexpr ui::Size kTypeSize{66, 29};
constexpr ui::Rect kOkRect{109, 147, 175, 169};
// The console takes an LR-MONO type request as event 416.
constexpr int kLrMonoRequest = EVT_CHANNEL_CHANGED;

// The buttons by pair mode: mode 1 L-MONO, 3 LR-MONO, 2 R-MONO, 0 (stereo) none.
struct TypeButton {
  const char* text;
  int mode;
};
// The order must match the ids from LRMONO_L_ID upwards, because OnCreate and OnType turn an index
// into an id and back.
constexpr std::array<TypeButton, LRMONO_TYPES> kTypes = {{{"L-MONO", 1}, {"LR-MONO", 3}, {"R-MONO", 2}}};

}  // namespace

CPLrMonoSelect::CPLrMonoSelect(ui::Window* owner, int channel) : m_nChannel(channel) {
  Create("LR-MONO TYPE SELECT", kClient, owner, kIdleSeconds);
}

// Destroying the window here keeps the members and this class's WindowProc in reach of its last
// messages; in a base destructor virtual calls no longer get to them.
CPLrMonoSelect::~CPLrMonoSelect() { Destroy(); }

int CPLrMonoSelect::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_TitleBar.SetNoSel(true);
  m_TitleBar.Create({0, 0}, this, LRMONO_TITLE_ID, true, false, TITLE_LR_MONO, 0, 0);
  for (int i = 0; i < LRMONO_TYPES; ++i) {
    // The left edges fall at 42, 109 and 176, which puts the middle button right above OK at 109.
    const ui::Rect r = ui::Rect::FromSize(kTypeAt.x + kTypeStep * i, kTypeAt.y, kTypeSize.cx, kTypeSize.cy);
    m_btnType[static_cast<size_t>(i)].Create(kTypes[static_cast<size_t>(i)].text, ui::WS_VISIBLE,
                                             {r.left, r.top, r.right - 1, r.bottom - 1}, this,
                                             LRMONO_L_ID + static_cast<ui::UINT>(i), BUTTON_TOGGLE, true, 0, 0);
  }
  // Needs the title bar and the type buttons to exist, since it writes the channel and the states
  // into them.
  Refresh(m_nChannel);
  m_btnOk.Create("OK", ui::WS_VISIBLE, kOkRect, this, LRMONO_OK_ID, BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
  m_btnOk.TakeFocus();
  return 0;
}

// Clearing the lowest bit gives the even channel of a linked pair: 5 becomes 4, and 4 stays.
int CPLrMonoSelect::ShownChannel() const { return IsInputPairLinked(m_nChannel) ? m_nChannel & ~1 : m_nChannel; }

void CPLrMonoSelect::ShowPair() {
  m_TitleBar.ShowChannel(false, ShownChannel(), true);
  const int mode = GetInputPairMode(ShownChannel());
  for (size_t i = 0; i < kTypes.size(); ++i) m_btnType[i].SetState(kTypes[i].mode == mode ? 1 : 0, false);
  for (CCButton& b : m_btnType) b.SetEnable(m_bPaired);
}

// In the channel view the console's selected input takes the place of c, so the argument counts
// there only when there is no system data. A channel out of range leaves the display and the
// button states as they were.
void CPLrMonoSelect::Refresh(int c) {
  if (ShownFunction() == FUNCTION_INPUT_CH_VIEW) {
    const CSystemData* sd = CSystemData::Instance();
    const int selected = sd ? sd->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) : c;
    // A selection outside the input channels keeps the channel shown.
    c = selected < INPUT_CHANNELS ? selected : m_nChannel;
  }
  if (c < 0 || c >= INPUT_CHANNELS) return;
  m_nChannel = c;
  m_bPaired = IsInputChannelPaired(c);
  ShowPair();
  m_btnOk.SetEnable(true);
}

// The id must lie between LRMONO_L_ID and LRMONO_R_ID, which WindowProc checks, as it becomes a
// table index. ShowPair gives the type buttons back for a paired channel, but OK comes back only
// through Refresh.
void CPLrMonoSelect::OnType(ui::UINT id) {
  const size_t i = id - LRMONO_L_ID;
  for (CCButton& b : m_btnType) b.SetEnable(false);
  m_btnOk.SetEnable(false);
  // A lit type asks back for the stereo pair.
  const int mode = m_btnType[i].GetState() == 1 ? 0 : kTypes[i].mode;
  // The mode goes in the high byte and the channel in the low one: LR-MONO for channel 5 is 3 *
  // 256 + 5 = 773.
  if (CSystemData* sd = CSystemData::Instance()) sd->SendEventWord(kLrMonoRequest, mode << 8 | m_nChannel);
}

// The channel found is not compared, so a mode change of another pair also redraws this one from
// current data. m_bPaired keeps its value from the last Refresh.
void CPLrMonoSelect::OnScene(int address) {
  int ch = -1;
  if (SceneParamOf(address, &ch, -1) != SC_INPUT_PAIR_MODE) return;
  ShowPair();
}

void CPLrMonoSelect::OnNames(int address, int length) {
  // Flipping the lowest bit gives the other half of the pair, 4 for 5 and 5 for 4.
  const int partner = m_nChannel ^ 1;
  for (int a = address; a < address + length;) {
    int index = -1;
    int size = 1;
    const int run = NameOffsetToIndex(a, &index, &size);
    if (run == NAME_INPUT_SHORT_FIRST && (index == m_nChannel || index == partner)) {
      // The channel the refresh shows: a one-sided pair keeps its own channel, not the even one.
      m_TitleBar.ShowChannelNumbers(false, ShownChannel(), true);
      return;
    }
    // Steps over a whole short name at once and over other bytes singly, so a long range still
    // meets the names it covers.
    a += run == NAME_INPUT_SHORT_FIRST ? NAME_SHORT_SIZE : 1;
  }
}

ui::LRESULT CPLrMonoSelect::OnKey(ui::WPARAM key) {
  const ui::UINT f = FocusedControlId();
  const auto focus = [this](ui::UINT id) { return FocusControl(*this, id) ? 1 : 0; };
  const bool onType = f >= LRMONO_L_ID && f <= LRMONO_R_ID;
  switch (key) {
    case KEY_UP: return f == LRMONO_OK_ID ? focus(LRMONO_LR_ID) : 0;
    case KEY_DOWN: return onType ? focus(LRMONO_OK_ID) : 0;
    case KEY_RIGHT:
      if (f == LRMONO_OK_ID) return focus(LRMONO_R_ID);
      // Moving by f + 1 and f - 1 relies on the three type ids being consecutive, in the order L,
      // LR, R.
      return f == LRMONO_L_ID || f == LRMONO_LR_ID ? focus(f + 1) : 0;
    case KEY_LEFT:
      if (f == LRMONO_OK_ID) return focus(LRMONO_L_ID);
      return f == LRMONO_LR_ID || f == LRMONO_R_ID ? focus(f - 1) : 0;
    case KEY_PAGE_UP:
      // PAGE UP closes only from OK, while ESC does so from whichever control has the focus.
      if (f != LRMONO_OK_ID) return 0;
      [[fallthrough]];
    case KEY_ESC: m_btnOk.SetState(0, true); return 1;
    default: return 0;
  }
}

void CPLrMonoSelect::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  // Filled last, because the frame drawn before it would otherwise cover the area.
  dc.FillSolidRect(kTitleArea, kTitleFill);
}

ui::LRESULT CPLrMonoSelect::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED:
      if (wParam == LRMONO_OK_ID) {
        m_TitleBar.SetNoSel(false);
        EndPopup(0);
      } else if (wParam >= LRMONO_L_ID && wParam <= LRMONO_R_ID) {
        OnType(static_cast<ui::UINT>(wParam));
      }
      return 0;
    case WMU_KEY: return OnKey(wParam);
    case WMU_SEL_INPUT_CHANNEL: Refresh(a); return 0;
    case WMU_AREA_SCENE: OnScene(a); return 0;
    case WMU_AREA_NAME: OnNames(a, n); return 0;
    case WMU_PAIRING_CHANGED:
      // Compares pairs, not channels, so a message for channel 5 also refreshes a pop-up opened on
      // 4.
      if (a == 0 && (n & ~1) == (m_nChannel & ~1)) Refresh(m_nChannel);
      return 0;
    case WMU_RELOAD_POPUPS: Refresh(m_nChannel); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
