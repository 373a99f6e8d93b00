/*
 * Runs a page and a popup around a CCGeqParm panel and turns window messages into panel calls for
 * the GEQ in m_nGeq. Click, value, fader, key and wheel messages edit through the panel, while the
 * WMU_AREA_ messages report changed data, mostly as a first address in wParam and a length in
 * lParam. The page reads m_nGeq again from Console Setup when it is activated and when that byte
 * changes; the popup sets it once, in its constructor. Both create the panel in OnCreate before
 * they show a GEQ on it.
 */
#include "screens/effect/geq/geq_parameter.h"

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/accessors/geq_accessors.h"
#include "data/link/link_message.h"
#include "data/maps/patch_layout.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/select_tables.h"
#include "screens/processing/processing_library.h"
#include "sections/support/section_popups.h"

namespace {

constexpr int kGeqPopupIdleSeconds = 30;
// Both rectangles measure 645 by 144 (651 - 6 and 196 - 52, 659 - 14 and 224 - 80); the popup's
// lies 8 further right and 28 further down.
constexpr ui::Rect kGeqPageFrame{6, 52, 651, 196};
constexpr ui::Rect kGeqPopupGraphBack{14, 80, 659, 224};

// The end is left out: address 160 with length 8 holds 167 but not 168, and a length of 0 holds
// nothing.
bool RangeHolds(int address, int length, int at) { return address <= at && at < address + length; }

// The arguments live in this stack frame, so the receiver may use the pointer only until
// SendMessage returns. Without a main view nothing opens.
void OpenGeqSelect(uint32_t mode, int g) {
  ui::Window* view = GetSkinHost().MainView();
  if (!view) return;
  SelectPopupArgs args{static_cast<uint32_t>(g), 0};
  view->SendMessage(WMU_OPEN_SELECT_POPUP, mode, reinterpret_cast<ui::LPARAM>(&args));
}

// A Patch change reaches the panel when it holds the word of g's send.
void FollowGeqPatch(CCGeqParm& panel, int g, int address, int length) {
  // A GEQ's word takes two bytes, so index 3 lies 6 bytes past PATCH_GEQ_INPUTS. The changed range
  // has to hold the word's first byte.
  const int word = PATCH_GEQ_INPUTS + 2 * g;
  if (RangeHolds(address, length, word)) panel.OnPatchChange(g, g, GetGeqPatchWord(g));
}

// The rack byte serves all GEQs, so a change to it need not concern this one; availability is
// worked out afresh and the GEQ shown again either way.
void FollowEngineSetup(CCGeqParm& panel, int g, int address, int length) {
  if (!RangeHolds(address, length, ES_HMX_EFFECT_RACKS)) return;
  panel.SetNotAvailable(!IsGeqAvailableOnEngine(g));
  panel.ShowGeq(g);
}

}  // namespace

int CurrentGeqOfSetup() {
  const CSystemData* sd = CSystemData::Instance();
  // Without a store, or with a byte outside 0 to GEQ_COUNT - 1, the result is 0, so callers get a
  // valid index.
  const int g = sd ? sd->GetConsoleSetupByte(CS_SELECTED_GEQ, 0) : 0;
  return g >= 0 && g < GEQ_COUNT ? g : 0;
}

bool IsGeqAvailableOnEngine(int g) { return CCGeqParm::IsGeqAvailable(g, GetHmxEffectRacks()); }

// ---- The GEQ PARAMETER page -------------------------------------------------------------

CFGeqParameter::CFGeqParameter() = default;

CFGeqParameter::~CFGeqParameter() {
  // The library was opened with this page as its owner, so it goes first, while the page still has
  // its window. Destroy is called here because by the time a base destructor runs m_Panel is gone
  // and virtual calls no longer reach this WindowProc.
  CloseLibrary();
  Destroy();
}

// Availability is not set here; that comes with WMU_PAGE_REFRESH, through OnPageActivate.
int CFGeqParameter::OnCreate() {
  m_Panel.Create(this, false);
  m_nGeq = CurrentGeqOfSetup();
  m_Panel.ShowGeq(m_nGeq);
  return 0;
}

void CFGeqParameter::ShowAvailability() { m_Panel.SetNotAvailable(!IsGeqAvailableOnEngine(m_nGeq)); }

void CFGeqParameter::OnPageActivate() {
  if (ui::Window* view = GetSkinHost().MainView()) view->Invalidate(true);
  m_nGeq = CurrentGeqOfSetup();
  m_Panel.ShowGeq(m_nGeq);
  m_Panel.OnPageActivate(this);
  ShowAvailability();
}

void CFGeqParameter::OnCtrlClick(ui::UINT id, int state) {
  switch (id) {
    case GEQ_MODULE_BUTTON_ID: OpenGeqSelect(SELECT_GEQ, 0); return;
    case GEQ_INSERT_BUTTON_ID: OpenGeqSelect(SELECT_GEQ_PATCH, m_nGeq); return;
    case GEQ_LIBRARY_ID:
      // A click while the library is open is ignored, so a live window is not replaced. The kind
      // is set only when a window came back; a failed open leaves IsLibraryOpen() false and the
      // next click tries again.
      if (m_pLibrary) return;
      m_pLibrary = ProcessingLibrarySlot::Get().OpenLibrary(this, LIBRARY_GEQ);
      if (m_pLibrary) m_nPendingKind = kLibraryWindowKind;
      return;
    default: m_Panel.OnCtrlClick(m_nGeq, id, state); return;
  }
}

// The pointer and the kind must change together: WindowProc routes keys by m_pLibrary, while
// OnPopupResult goes by m_nPendingKind.
void CFGeqParameter::CloseLibrary() {
  m_pLibrary.reset();
  m_nPendingKind = 0;
}

// Results with another wParam are dropped. The library is closed before the panel sees the result,
// and the panel gets it whether or not a library was open.
void CFGeqParameter::OnPopupResult(ui::WPARAM wParam, ui::LPARAM result) {
  if (wParam != 0) return;
  if (IsLibraryOpen()) CloseLibrary();
  m_Panel.OnPopupResult(0, result);
}

void CFGeqParameter::OnConsoleSetup(int address, int /*length*/) {
  // Only a change that starts at the GEQ's byte moves the page to another GEQ.
  if (address != CS_SELECTED_GEQ) return;
  m_nGeq = CurrentGeqOfSetup();
  ShowAvailability();
  m_Panel.ShowGeq(m_nGeq);
}

void CFGeqParameter::OnPaint() {
  ui::PaintDC dc(this);
  const ui::Rect f = kGeqPageFrame;
  // Black above and left with white below and right makes the area look sunken. The white lines
  // lie just outside the rectangle, on row 196 and column 651, and right + 1 closes their corner.
  dc.FillSolidRect({f.left, f.top, f.right, f.top + 1}, ui::kBlack);
  dc.FillSolidRect({f.left, f.top, f.left + 1, f.bottom}, ui::kBlack);
  dc.FillSolidRect({f.left, f.bottom, f.right + 1, f.bottom + 1}, ui::kWhite);
  dc.FillSolidRect({f.right, f.top, f.right + 1, f.bottom + 1}, ui::kWhite);
}

ui::LRESULT CFGeqParameter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_ERASEBKGND: {
      // The page's own background first, the panel's black graph area and fader well on it.
      const ui::LRESULT erased = ui::Window::WindowProc(msg, wParam, lParam);
      // For this message wParam carries a ui::DC pointer; when it is null the panel's part is left
      // out.
      if (wParam) m_Panel.EraseBkgnd(*reinterpret_cast<ui::DC*>(wParam));
      return erased;
    }
    case WMU_PAGE_REFRESH: OnPageActivate(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: m_Panel.OnCtrlValue(m_nGeq, static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_FADER_CHANGED: m_Panel.OnFaderMove(m_nGeq, static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, lParam); return 0;
    case WMU_KEY:
      // An open library takes the keys and the wheel, so they do not edit the GEQ behind it.
      if (m_pLibrary) return m_pLibrary->SendMessage(msg, wParam, lParam);
      m_Panel.OnCursorKey(this, m_nGeq, a, lParam != 0);
      return 0;
    case WMU_JOG:
      if (m_pLibrary) return m_pLibrary->SendMessage(msg, wParam, lParam);
      // wParam is unsigned; the casts bring back the sign of a backward step.
      m_Panel.OnDataWheel(static_cast<int>(static_cast<intptr_t>(wParam)), lParam != 0);
      return 0;
    case WMU_AREA_SCENE: m_Panel.OnSceneChange(m_nGeq, a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam),
                        [&](int b) { m_Panel.OnSceneBitChange(m_nGeq, a, b); });
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetup(a, n); return 0;
    case WMU_AREA_COMMON_SETUP: m_Panel.OnCommonSetupChange(m_nGeq, a, n); return 0;
    case WMU_AREA_ENGINE_SETUP: FollowEngineSetup(m_Panel, m_nGeq, a, n); return 0;
    case WMU_AREA_PATCH: FollowGeqPatch(m_Panel, m_nGeq, a, n); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

// ---- The GEQ PARAMETER popup ------------------------------------------------------------

CPGeqParameter::CPGeqParameter(const char* title, const ui::Rect& rect, ui::Window* owner, int g) : m_nGeq(g) {
  // Create leads to WM_CREATE, whose handler already shows m_nGeq, which is why the initializer
  // list sets it before this call.
  Create(title, rect, owner, kGeqPopupIdleSeconds);
}

CPGeqParameter::~CPGeqParameter() { Destroy(); }

int CPGeqParameter::OnCreate() {
  // Returning -1 from WM_CREATE makes the window's creation fail, so no panel is built on a frame
  // that did not come up.
  if (CPBase::OnCreate() == -1) return -1;
  m_Panel.Create(this, true);
  // The lookup works only after m_Panel.Create has made the button.
  if (auto* library = dynamic_cast<CCButton*>(FindDescendant(GEQ_LIBRARY_ID))) library->SetText("OK");
  m_Panel.ShowGeqName(m_nGeq);
  m_Panel.ShowGeq(m_nGeq);
  m_Panel.OnPageActivate(this);
  m_Panel.SetNotAvailable(!IsGeqAvailableOnEngine(m_nGeq));
  return 0;
}

void CPGeqParameter::OnCtrlClick(ui::UINT id, int state) {
  // A click counts as use, even one on the module button, which does nothing else here.
  RestartIdle();
  switch (id) {
    case GEQ_MODULE_BUTTON_ID: return;   // the popup's GEQ is fixed
    case GEQ_INSERT_BUTTON_ID: OpenGeqSelect(SELECT_GEQ_PATCH, m_nGeq); return;
    case GEQ_LIBRARY_ID: EndPopup(0); return;
    default: m_Panel.OnCtrlClick(m_nGeq, id, state); return;
  }
}

void CPGeqParameter::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  // Painted last so that it covers whatever the frame drew in this area.
  dc.FillSolidRect(kGeqPopupGraphBack, ui::kBlack);
}

ui::LRESULT CPGeqParameter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED:
      m_Panel.OnCtrlValue(m_nGeq, static_cast<ui::UINT>(wParam), n);
      RestartIdle();
      return 0;
    case WMU_FADER_CHANGED:
      m_Panel.OnFaderMove(m_nGeq, static_cast<ui::UINT>(wParam), n);
      RestartIdle();
      return 0;
    case WMU_POPUP_RESULT: m_Panel.OnPopupResult(wParam, lParam); return 0;
    case WMU_KEY: m_Panel.OnCursorKey(this, m_nGeq, a, lParam != 0); return 0;
    case WMU_JOG: m_Panel.OnDataWheel(static_cast<int>(static_cast<intptr_t>(wParam)), lParam != 0); return 0;
    case WMU_AREA_SCENE:
      RestartIdle();
      m_Panel.OnSceneChange(m_nGeq, a, n);
      return 0;
    case WMU_AREA_SCENE_BIT:
      RestartIdle();
      ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam),
                        [&](int b) { m_Panel.OnSceneBitChange(m_nGeq, a, b); });
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
    // The popup keeps its GEQ, so a change here only restarts the idle time.
    case WMU_AREA_CONSOLE_SETUP_A_BIT: RestartIdle(); return 0;
    case WMU_AREA_COMMON_SETUP:
      RestartIdle();
      m_Panel.OnCommonSetupChange(m_nGeq, a, n);
      return 0;
    case WMU_AREA_ENGINE_SETUP: FollowEngineSetup(m_Panel, m_nGeq, a, n); return 0;
    case WMU_AREA_PATCH:
      RestartIdle();
      FollowGeqPatch(m_Panel, m_nGeq, a, n);
      return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
