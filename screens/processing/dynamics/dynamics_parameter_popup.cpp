/*
 * Runs a popup window around one full-size dynamics page and routes messages to it. In the gate
 * and compressor modes an embedded section does the drawing and editing, and its library button
 * serves as OK; in the COMM IN mode the popup's own page takes over. Input and data changes enter
 * through WindowProc, which checks the mode before it hands anything to a section. The last
 * channel given to or read back from the section is kept in m_nChannel, where -1 means the edit
 * record, and it decides which pairing changes matter.
 */
#include "screens/processing/dynamics/dynamics_parameter_popup.h"

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/link/link_message.h"
#include "platform/sys/program_messages.h"
#include "screens/page/function_captions.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kIdleSeconds = 30;
constexpr int kSectionTop = 28;
constexpr ui::Rect kOkRect{676, 36, 776, 56};
constexpr int kGateLibraryShift = 250;
constexpr int kCompLibraryShift = 190;
constexpr int kSideInput = 0, kSideOutput = 1;

}  // namespace

// Mode, variant and side are set in the initializer list because OnCreate, reached through
// WM_CREATE, builds the page from them. m_bOutput is declared before m_Comp, so it already has its
// value when it picks the compressor's argument, 1 for outputs and 0 for inputs.
CPDynamicsParameter::CPDynamicsParameter(const char* title, const ui::Rect& rect, ui::Window* owner, int mode,
                                         int variant)
    : m_nMode(mode), m_nVariant(variant), m_bOutput(!IsInputFunction(ShownFunction())), m_Comp(m_bOutput ? 1 : 0) {
  Create(title, rect, owner, kIdleSeconds);
}

CPDynamicsParameter::~CPDynamicsParameter() { Destroy(); }

// Returns the compressor for every mode but the gate, COMM IN included, so callers have to rule
// out COMM IN first.
CCDynaSection& CPDynamicsParameter::Section() {
  if (m_nMode == DYNA_POPUP_GATE) return m_Gate;
  return m_Comp;
}

int CPDynamicsParameter::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  if (m_nMode == DYNA_POPUP_COMM_IN) {
    CreateCommInPage();
    RefreshKeyInPage();
    m_btnOk.TakeFocus();
    GetSkinHost().SetFocusId(DYNA_POPUP_OK_ID);
    return 0;
  }
  const bool gate = m_nMode == DYNA_POPUP_GATE;
  if (gate) m_Gate.SetChannel(-1);
  CCDynaSection& section = Section();
  section.Create(this, kSectionTop, m_nVariant);
  // The compact layout moves OK to the left: its left edge goes from 676 to 426 for the gate and
  // to 486 for the compressor. Variant 0 leaves it at 676.
  const int shift = m_nVariant ? (gate ? kGateLibraryShift : kCompLibraryShift) : 0;
  CCButton& ok = section.LibraryButton();
  ok.SetRect(kOkRect.Offset(-shift, 0), true);
  ok.SetText("OK");
  ok.TakeFocus();
  GetSkinHost().SetFocusId(DYNA_POPUP_OK_ID);
  return 0;
}

void CPDynamicsParameter::Refresh(int channel) {
  if (!IsCreated()) return;
  if (m_nMode == DYNA_POPUP_COMM_IN) {
    RefreshKeyInPage();
    return;
  }
  m_nChannel = channel;
  Section().SetChannel(channel);
}

// The edit record is stored before the refresh, because channel -1 makes the section show that
// record.
void CPDynamicsParameter::LoadLibraryRecord(uint8_t on, uint8_t link, const uint8_t* gate, const uint8_t* comp) {
  StoreDynamicsEditRecord(on, link, gate, comp);
  Refresh(-1);
}

void CPDynamicsParameter::StoreLibraryRecord(uint8_t* on, uint8_t* link, uint8_t* gate, uint8_t* comp) const {
  LoadDynamicsEditRecord(on, link, gate, comp);
}

// The result is 1 only when a library layout's section was modified. A channel popup ends with 0
// even after edits.
void CPDynamicsParameter::EndWithResult() {
  const bool library = m_nMode != DYNA_POPUP_COMM_IN && m_nVariant != 0;
  EndPopup(library && Section().IsModified() ? 1 : 0);
}

void CPDynamicsParameter::OnCtrlClick(ui::UINT id, int value) {
  RestartIdle();
  if (m_nMode == DYNA_POPUP_COMM_IN) {
    OnCommInClick(id, value);
  } else if (id == DYNA_POPUP_OK_ID) {
    // OK shares its id with the section's library button, so the click is caught here before it
    // can reach the section.
    EndWithResult();
  } else {
    Section().OnCtrlClick(id, value);
  }
}

void CPDynamicsParameter::OnKey(ui::WPARAM key) {
  // Escape, or the key that presses the focused OK button, ends the popup as OK does.
  const bool okFocused = FocusedControlId() == DYNA_POPUP_OK_ID;
  if (key == KEY_ESC || (key == KEY_PAGE_UP && okFocused)) {
    CCButton& ok = m_nMode == DYNA_POPUP_COMM_IN ? m_btnOk : Section().LibraryButton();
    ok.SetState(0, true);
    return;
  }
  if (m_nMode == DYNA_POPUP_COMM_IN) {
    OnCommInKey(key);
  } else {
    Section().OnCursorKey(static_cast<int>(key));
  }
}

void CPDynamicsParameter::OnPairingChanged(int side, int channel) {
  if (m_nMode == DYNA_POPUP_COMM_IN || m_nChannel < 0) return;
  // Clearing the lowest bit compares pairs: with channel 5 shown, a change on 4 or 5 gives 4 and
  // refreshes, while one on 6 is ignored.
  if (side != (m_bOutput ? kSideOutput : kSideInput) || (channel & ~1) != (m_nChannel & ~1)) return;
  Refresh(m_nChannel);
  Invalidate(true);
}

void CPDynamicsParameter::OnSelect(bool input) {
  const int function = ShownFunction();
  const bool shown = input ? IsInputFunction(function)
                           : function >= FUNCTION_OUTPUT_FIRST && function <= FUNCTION_OUTPUT_LAST;
  if (!shown) return;
  // A section follows the selection of its own side only.
  if (m_nMode != DYNA_POPUP_COMM_IN && input != m_bOutput) {
    // The condition above holds for an input selection with m_bOutput false and for an output
    // selection with m_bOutput true.
    if (input) {
      Section().OnInputSelect();
    } else {
      Section().OnOutputSelect();
    }
  }
  // The section settles its channel itself, so the result is read back to keep OnPairingChanged
  // comparing with the right pair.
  if (m_nMode != DYNA_POPUP_COMM_IN) m_nChannel = Section().Channel();
  Invalidate(true);
}

void CPDynamicsParameter::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
  if (m_nMode == DYNA_POPUP_COMM_IN) {
    PaintCommInPage(dc);
  } else {
    Section().Paint(dc);
  }
}

ui::LRESULT CPDynamicsParameter::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  // Area messages carry an address in wParam and mostly a length in lParam. For the scene bit
  // message lParam is a pointer to a BitChangeInfo, so n has no meaning there.
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  const bool commIn = m_nMode == DYNA_POPUP_COMM_IN;
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED:
      RestartIdle();
      if (commIn) {
        OnCommInValue(static_cast<ui::UINT>(wParam), n);
      } else {
        Section().OnCtrlValue(static_cast<ui::UINT>(wParam), n);
      }
      return 0;
    case WMU_AREA_SCENE:
      // Scene changes restart the idle time like user input does, even in COMM IN mode, where
      // their content is not used.
      RestartIdle();
      if (!commIn) Section().OnSceneChange(a, n);
      return 0;
    case WMU_AREA_SCENE_BIT:
      RestartIdle();
      if (!commIn)
        ForEachChangedBit(*reinterpret_cast<const BitChangeInfo*>(lParam), [&](int b) { Section().OnSceneBitChange(a, b); });
      return 0;
    case WMU_AREA_ENGINE_SETUP_BIT:
      RestartIdle();
      // This goes to m_Gate directly rather than through Section(), so a compressor popup only
      // restarts its idle time.
      if (m_nMode == DYNA_POPUP_GATE) m_Gate.OnEngineSetupBitChange(a);
      return 0;
    case WMU_AREA_COMMON_SETUP:
      if (commIn) {
        OnCommInClock(a, n);
      } else {
        Section().OnCommonSetupChange(a, n);
      }
      return 0;
    case WMU_AREA_NAME:
      if (!commIn) Section().OnNameChange(a, n);
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      RestartIdle();
      if (commIn) OnCommInData(a);
      return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT:
      if (commIn) OnCommInData(a);
      return 0;
    case WMU_SEL_INPUT_CHANNEL: OnSelect(true); return 0;
    case WMU_SEL_OUTPUT_CHANNEL: OnSelect(false); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    case WMU_KEY: OnKey(wParam); return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
