/*
 * Connects window messages to one EQ section, for a page and for a popup, with the input and
 * output differences supplied by the Side traits. Both hosts keep the shown channel in m_nChannel
 * and hand it to the section with edits, cursor keys and data changes, so it must be set before
 * those arrive. A page takes its channel from the console's selection at each refresh, while a
 * popup starts with the one its opener passed. Showing a channel means labelling the section first
 * and then calling its ShowChannel. The section's library button is caught here: on a page it
 * opens the library, on a popup it ends the popup with a result.
 */
#include "screens/processing/eq/eq_parameter_hosts.h"

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "data/link/link_message.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/page/function_captions.h"
#include "screens/processing/processing_library.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kIdleSeconds = 30;

// Falls back to channel 0 when there is no system data; the mask keeps the stored byte in 0-255.
template <class Side>
int SelectedChannel() {
  const CSystemData* sd = CSystemData::Instance();
  return sd ? sd->GetConsoleSetupByte(Side::kInput ? CS_SELECTED_INPUT : CS_SELECTED_OUTPUT, 0) & 0xFF : 0;
}

// The function that shows the side's selected channel in full, and the side's first function.
template <class Side>
bool FollowsEverySelection(int function) {
  return Side::kInput ? function == FUNCTION_INPUT_CH_VIEW || function == FUNCTION_INPUT_FIRST
                      : function == FUNCTION_OUTPUT_CH_VIEW || function == FUNCTION_OUTPUT_FIRST;
}

// Compared in the default branch of both window procedures, so a select message of the other side
// goes on to the base class.
template <class Side>
constexpr ui::UINT SelectMessage() {
  return Side::kInput ? WMU_SEL_INPUT_CHANNEL : WMU_SEL_OUTPUT_CHANNEL;
}

template <class Side>
constexpr ProcessingLibraryKind LibraryKind() {
  return Side::kInput ? LIBRARY_INPUT_EQ : LIBRARY_OUTPUT_EQ;
}

// A pairing change concerns the shown channel when it names it or its partner.
bool ConcernsChannel(int shown, int channel) { return shown >= 0 && (channel & ~1) == (shown & ~1); }

}  // namespace

// Packs both label cases into one number, the reverse of how CPInputEqParameter unpacks its
// target: channel 5 is passed as 5, while record 5 of the edit buffer becomes 5 | 0x80 = 133.
void InputEqSide::Label(Section& s, int channel, int record) {
  s.ShowLibNumber(channel < 0 ? record | EQ_TARGET_LIBRARY_BIT : channel);
}

// ---- Pages ------------------------------------------------------------------------------

template <class Side>
CFEqParameterPage<Side>::~CFEqParameterPage() {
  // The library was opened with this page as its owner, so it goes while the page's window still
  // exists.
  m_pLibrary.reset();
  Destroy();
}

// The record argument 0 has no effect for a real channel, because the label uses a record just for
// a negative one.
template <class Side>
void CFEqParameterPage<Side>::ShowChannel(int channel) {
  m_nChannel = channel;
  Side::Label(m_Section, channel, 0);
  m_Section.ShowChannel(channel);
}

template <class Side>
void CFEqParameterPage<Side>::OnCtrlClick(ui::UINT id, int state) {
  if (id != Side::kLibraryId) {
    m_Section.OnCtrlClick(m_nChannel, id, state);
    return;
  }
  // A second click while the library is open is ignored, so the open window is not replaced.
  if (m_bLibraryOpen) return;
  m_pLibrary = ProcessingLibrarySlot::Get().OpenLibrary(this, LibraryKind<Side>());
  // The flag is true only with a window behind it. The key and jog cases rely on that when they
  // use m_pLibrary without a test; a null result leaves the page as before the click.
  m_bLibraryOpen = m_pLibrary != nullptr;
}

// With the library open, a selection is dropped unless the shown function follows each one. The
// page catches up at its next refresh, which reads the selected channel again.
template <class Side>
void CFEqParameterPage<Side>::OnSelect(int channel) {
  if (!m_bLibraryOpen || FollowsEverySelection<Side>(ShownFunction())) ShowChannel(channel);
}

template <class Side>
ui::LRESULT CFEqParameterPage<Side>::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE:
      m_Section.Create(this, EQ_SECTION_ID_BASE, true);
      // Just stores the channel; the section is filled when WMU_PAGE_REFRESH arrives.
      m_nChannel = SelectedChannel<Side>();
      return 0;
    case ui::WM_PAINT: {
      ui::PaintDC dc(this);
      PaintBehind(*this, dc);
      return 0;
    }
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH:
      Invalidate(true);
      ShowChannel(SelectedChannel<Side>());
      m_Section.OnPageActivate(this);
      return 0;
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED: m_Section.OnCtrlValue(m_nChannel, static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_EQ_BAND_DRAG:
      // With if constexpr the call is not instantiated for outputs, so the output section needs no
      // OnGraphDrag.
      if constexpr (Side::kInput) m_Section.OnGraphDrag(m_nChannel, a, n);
      return 0;
    case WMU_CONTROL_FOCUS: m_Section.OnCtrlFocus(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY:
      if (m_bLibraryOpen) return m_pLibrary->SendMessage(msg, wParam, lParam);
      m_Section.OnCursorKey(this, m_nChannel, wParam, lParam != 0);
      return 0;
    case WMU_JOG:
      if (m_bLibraryOpen) return m_pLibrary->SendMessage(msg, wParam, lParam);
      // Going through intptr_t keeps the sign of a negative step count carried in the unsigned
      // wParam.
      Side::Wheel(m_Section, static_cast<int>(static_cast<intptr_t>(wParam)), lParam != 0);
      return 0;
    case WMU_POPUP_RESULT:
      // Result 0 closes the library; another result leaves it open. Pointer and flag are cleared
      // together to stay in step.
      if (wParam == 0) {
        m_pLibrary.reset();
        m_bLibraryOpen = false;
      }
      return 0;
    case WMU_AREA_SCENE: m_Section.OnSceneChange(m_nChannel, a, n); return 0;
    case WMU_AREA_SCENE_BIT:
      // For this message lParam is a pointer, so the integer n must not be used.
      m_Section.OnSceneBitChange(m_nChannel, a, reinterpret_cast<const BitChangeInfo*>(lParam)->bit);
      return 0;
    case WMU_AREA_NAME: m_Section.OnNameChange(m_nChannel, a, n); return 0;
    case WMU_PAIRING_CHANGED:
      // Side 0 is the input side. With channel 5 shown, a change naming 4 or 5 redraws it, since
      // both give 4 once the low bit is cleared.
      if ((a == 0) == Side::kInput && ConcernsChannel(m_nChannel, n)) ShowChannel(m_nChannel);
      return 0;
    default:
      if (msg == SelectMessage<Side>()) {
        OnSelect(a);
        return 0;
      }
      return ui::Window::WindowProc(msg, wParam, lParam);
  }
}

// The member definitions live in this .cpp, so other source files can link to just the
// instantiations named here; a new Side needs its own line.
template class CFEqParameterPage<InputEqSide>;
template class CFEqParameterPage<OutputEqSide>;

// ---- Popups -----------------------------------------------------------------------------

template <class Side>
CPEqParameterPopup<Side>::CPEqParameterPopup(ui::Window* owner, int channel, int record)
    : m_nChannel(channel), m_nRecord(record) {
  // A channel the side does not have opens nothing.
  if (channel > Side::LastChannel()) return;
  // Channel and record are already set by the initialiser list, because OnCreate reads both. A
  // negative channel passes the test above, as it means the edit buffer.
  Create(Side::kTitle, Side::kClient, owner, kIdleSeconds);
}

template <class Side>
CPEqParameterPopup<Side>::~CPEqParameterPopup() {
  // Done here, while m_Section and this class's WindowProc still exist.
  Destroy();
}

template <class Side>
void CPEqParameterPopup<Side>::ShowChannel() {
  Side::Label(m_Section, m_nChannel, m_nRecord);
  m_Section.ShowChannel(m_nChannel);
}

template <class Side>
int CPEqParameterPopup<Side>::OnCreate() {
  // A failure of the base stops creation before the section is built.
  if (CPBase::OnCreate() == -1) return -1;
  m_Section.Create(this, EQ_SECTION_ID_BASE, false);
  m_Section.LibraryButton().SetText("OK");
  ShowChannel();
  if (IsEditBuffer()) m_Section.TitleBar().Show(false);
  m_Section.OnPageActivate(this);
  return 0;
}

template <class Side>
void CPEqParameterPopup<Side>::OnCtrlClick(ui::UINT id, int state) {
  if (id == Side::kLibraryId) {
    // Set before EndPopup, so that focus messages arriving during the close no longer reach the
    // section.
    m_bOkPressed = true;
    // Result 1 tells the opener that the edit buffer was changed; a popup on a channel ends with 0
    // here.
    EndPopup(IsEditBuffer() && Side::Edited(m_Section) ? 1 : 0);
    return;
  }
  m_Section.OnCtrlClick(m_nChannel, id, state);
  RestartIdle();
}

// In the channel view the popup moves to the new channel. In the EQ list it keeps its own and just
// shows or hides the meters: a popup on channel 5 shows them when 5 is selected and hides them
// when 6 is. Other functions ignore the selection.
template <class Side>
void CPEqParameterPopup<Side>::OnSelect(int channel) {
  const int function = ShownFunction();
  if (function == (Side::kInput ? FUNCTION_INPUT_CH_VIEW : FUNCTION_OUTPUT_CH_VIEW)) {
    m_nChannel = channel;
    ShowChannel();
  } else if (function == (Side::kInput ? FUNCTION_INPUT_EQ : FUNCTION_OUTPUT_EQ)) {
    m_Section.MeterGroup().Show(m_nChannel == channel);
  }
}

// The channel stays the same; it is shown again so that the section picks up the new pairing.
template <class Side>
void CPEqParameterPopup<Side>::OnPairingChanged(int side, int channel) {
  if ((side == 0) == Side::kInput && ConcernsChannel(m_nChannel, channel)) ShowChannel();
}

template <class Side>
ui::LRESULT CPEqParameterPopup<Side>::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  const int n = static_cast<int>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), n); return 0;
    case WMU_VALUE_CHANGED:
      m_Section.OnCtrlValue(m_nChannel, static_cast<ui::UINT>(wParam), n);
      RestartIdle();
      return 0;
    case WMU_EQ_BAND_DRAG:
      if constexpr (Side::kInput) m_Section.OnGraphDrag(m_nChannel, a, n);
      return 0;
    case WMU_CONTROL_FOCUS:
      if (!m_bOkPressed) m_Section.OnCtrlFocus(static_cast<ui::UINT>(wParam));
      return 0;
    case WMU_KEY:
      if (Side::kInput) RestartIdle();
      m_Section.OnCursorKey(this, m_nChannel, wParam, lParam != 0);
      return 0;
    case WMU_JOG:
      if (Side::kInput) RestartIdle();
      Side::Wheel(m_Section, static_cast<int>(static_cast<intptr_t>(wParam)), lParam != 0);
      return 0;
    case WMU_AREA_SCENE:
      m_Section.OnSceneChange(m_nChannel, a, n);
      RestartIdle();
      return 0;
    case WMU_AREA_SCENE_BIT:
      m_Section.OnSceneBitChange(m_nChannel, a, reinterpret_cast<const BitChangeInfo*>(lParam)->bit);
      RestartIdle();
      return 0;
    case WMU_AREA_NAME: m_Section.OnNameChange(m_nChannel, a, n); return 0;
    case WMU_PAIRING_CHANGED: OnPairingChanged(a, n); return 0;
    default:
      if (msg == SelectMessage<Side>()) {
        OnSelect(a);
        return 0;
      }
      return CPBase::WindowProc(msg, wParam, lParam);
  }
}

template class CPEqParameterPopup<InputEqSide>;
template class CPEqParameterPopup<OutputEqSide>;

// Target 0x85 opens the edit buffer labelled with record 5; target 5 opens channel 5, where the
// record goes unused.
CPInputEqParameter::CPInputEqParameter(ui::Window* owner, int target)
    : CPEqParameterPopup<InputEqSide>(owner, (target & EQ_TARGET_LIBRARY_BIT) ? INEQ_EDIT_RECORD : target,
                                      target & (EQ_TARGET_LIBRARY_BIT - 1)) {}

// A negative target selects the edit buffer. The record is 0 because the output label ignores it.
CPOutputEqParameter::CPOutputEqParameter(ui::Window* owner, int target)
    : CPEqParameterPopup<OutputEqSide>(owner, target < 0 ? OUTEQ_EDIT_RECORD : target, 0) {}
