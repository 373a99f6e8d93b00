/*
 * Holds the data part of one library entry in m_EditBuffer and moves it between the library
 * memory, the preview and the current data. Selecting an entry fills the buffer and clears the
 * edited mark; a kind's window reports its edits through MarkEdited. A panel button that needs a
 * popup leaves its operation in m_nPendingOp, and OnPanelResult completes it when the result
 * arrives. Until then the wheel is ignored and keys other than ESC reach at most the store popup.
 */
#include "screens/library/library_window.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "controls/base/skin_host.h"
#include "data/records/library_layout.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "data/sync/event_numbers.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "files/defaults/library_init.h"
#include "platform/sys/program_messages.h"

namespace {

CSystemData* Store() { return CSystemData::Instance(); }

constexpr int kIdleSeconds = 30;
constexpr int ENGINE_STATUS_LIBRARY_LOCK = 66;   // the Engine Status byte the editing buttons follow
constexpr int kShiftSteps = 10;
constexpr size_t kRecallTitleBlanks = 19;
constexpr size_t kRecordCopyHead = 4;   // code, entry, target, 0
constexpr int kDualConsoleBit = 0x02;   // Common Setup: a second console is attached

}  // namespace

// The buffer is as long as the record without its head, or empty when the record is no longer than
// the head. WriteSelectedEntry copies the whole buffer into the record, so it must not grow later.
CPLibraryWindow::CPLibraryWindow(const LibraryWindowLayout& layout) : m_Layout(layout) {
  const size_t record = LibraryKindOf(layout.kind).region->recordSize;
  m_EditBuffer.assign(record > kLibraryBodyAt ? record - kLibraryBodyAt : 0, 0);
}

// The kind's part of the object is gone by now, so a virtual call made during Destroy reaches this
// class's version.
CPLibraryWindow::~CPLibraryWindow() { Destroy(); }

int CPLibraryWindow::Open(ui::Window* owner) {
  m_nPendingOp = LIBRARY_WINDOW_OP_NONE;
  // The buffer gets its default before Create leads to WM_CREATE. Called from the kind's
  // constructor, both steps reach the kind's overrides; from this class's constructor they would
  // not.
  LoadDefault();
  return Create(m_Layout.windowTitle, {0, 0, m_Layout.size.cx, m_Layout.size.cy}, owner, kIdleSeconds);
}

int CPLibraryWindow::InitialNumber() const {
  CSystemData* sd = Store();
  // Without a store there is no last number to open on.
  return sd ? sd->GetConsoleSetupByte(LibraryKindOf(m_Layout.kind).lastNumberByte, 0) : LIBRARY_NO_NUMBER;
}

void CPLibraryWindow::LoadDefault() {
  const LibraryKindRow& row = LibraryKindOf(m_Layout.kind);
  // Kinds up to LIBRARY_KIND_NAME start from zeros. The others take the blank record's bytes after
  // the head, exactly as many as the buffer holds.
  if (m_Layout.kind <= LIBRARY_KIND_NAME) {
    std::fill(m_EditBuffer.begin(), m_EditBuffer.end(), 0);
    return;
  }
  std::vector<uint8_t> blank(row.region->recordSize);
  CLibraryInit::BlankEntry(row.blank, blank.data());
  std::copy(blank.begin() + kLibraryBodyAt, blank.end(), m_EditBuffer.begin());
}

void CPLibraryWindow::LoadSelectedRecord() {
  CDataFiles* files = CurrentDataFiles();
  const uint8_t* record = files ? LibraryRecordOf(files->LibraryMemory(), m_Layout.kind, m_Panel.GetCurrentNumber()) : nullptr;
  // No data files, no record for the number and an empty entry all lead to the default.
  if (!record || record[kLibraryStatusAt] == kStatusEmpty)
    LoadDefault();
  else
    std::copy(record + kLibraryBodyAt, record + kLibraryBodyAt + m_EditBuffer.size(), m_EditBuffer.begin());
  ShowPreview();
}

int CPLibraryWindow::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  CreatePreview();
  m_Panel.Create(m_Layout.panelTitle, m_Layout.panelOrigin, this, m_Layout.baseId, InitialNumber(), m_Layout.kind);
  // This needs the panel for the selected number and the preview to show the data, so both are
  // created first.
  LoadSelectedRecord();
  ClearEdited();
  m_Panel.UpdateButtons();
  FocusTo(m_Panel.ChildId(LIBRARY_PANEL_EXIT));
  return 0;
}

void CPLibraryWindow::ClearEdited() {
  m_Panel.SetEdited(false);
  m_Panel.EnableApplyEdit(false);
}

// APPLY EDIT is enabled here and disabled by ClearEdited, so a preview control that changes the
// buffer must end with this call.
void CPLibraryWindow::MarkEdited(bool showPreview) {
  if (showPreview) ShowPreview();
  m_Panel.SetEdited(true);
  m_Panel.EnableApplyEdit(true);
  RestartIdle();
}

void CPLibraryWindow::FocusTo(ui::UINT id) {
  GetSkinHost().SetFocusId(id);
  if (IsPanelControl(id)) m_Panel.FocusControl(id);
  else if (ui::Window* control = FindDescendant(id)) control->SetFocus();
}

bool CPLibraryWindow::IsPanelControl(ui::UINT id) const {
  // The panel's ids form one block from LIST to EXIT; a preview control with an id inside it would
  // be taken for the panel's.
  return id >= m_Layout.baseId + LIBRARY_PANEL_LIST && id <= m_Layout.baseId + LIBRARY_PANEL_EXIT;
}

// ---- The panel's buttons and results ---------------------------------------------------------

void CPLibraryWindow::OnPanelClick(ui::UINT id) {
  CSystemData* sd = Store();
  switch (static_cast<int>(id - m_Layout.baseId)) {
    case LIBRARY_PANEL_RECALL:
      RecallEditBuffer();
      // InitialNumber reads this byte, so the next window of the kind opens on the recalled entry.
      if (sd) sd->SetConsoleSetupByte(LibraryKindOf(m_Layout.kind).lastNumberByte, m_Panel.GetCurrentNumber(), 0);
      EndPopup(1);
      return;
    case LIBRARY_PANEL_TITLE_EDIT:
      m_nPendingOp = LIBRARY_WINDOW_OP_TITLE_EDIT;
      m_Panel.Store(LIBRARY_STORE_MODE_TITLE_EDIT);
      break;
    case LIBRARY_PANEL_STORE:
      m_nPendingOp = LIBRARY_WINDOW_OP_STORE;
      m_Panel.Store(LIBRARY_STORE_MODE_STORE);
      break;
    case LIBRARY_PANEL_APPLY_EDIT:
      m_nPendingOp = LIBRARY_WINDOW_OP_APPLY_EDIT;
      // STORE and APPLY EDIT use the same panel mode; only m_nPendingOp tells OnPanelResult
      // whether to read the current data or keep the edited buffer.
      m_Panel.Store(LIBRARY_STORE_MODE_STORE);
      break;
    case LIBRARY_PANEL_CLEAR:
      m_nPendingOp = LIBRARY_WINDOW_OP_CLEAR;
      m_Panel.AskClear();
      break;
    case LIBRARY_PANEL_EXIT: EndPopup(ExitResult()); return;
    default: return;
  }
  // A panel popup that could not open (three popups up) leaves nothing pending.
  if (m_Panel.PendingOp() == LIBRARY_PENDING_NONE) {
    m_nPendingOp = LIBRARY_WINDOW_OP_NONE;
    return;
  }
  // The idle time is stopped while the panel's popup is up; OnPanelResult starts it again.
  StopIdle();
}

bool CPLibraryWindow::WriteSelectedEntry() {
  CDataFiles* files = CurrentDataFiles();
  const int n = m_Panel.GetCurrentNumber();
  uint8_t* record = files ? LibraryRecordOf(files->LibraryMemory(), m_Layout.kind, n) : nullptr;
  if (!record) return false;
  // Memory changes before the file is written, so after a failed save the entry in memory already
  // has the new data.
  std::copy(m_EditBuffer.begin(), m_EditBuffer.end(), record + kLibraryBodyAt);
  return SaveLibraryKindEntry(m_Layout.kind, n) == 0;
}

void CPLibraryWindow::Notify(int number) {
  // The type goes above the low byte and the entry into it: type 2 and number 5 give 0x0205.
  if (CSystemData* sd = Store()) sd->SendEventWord(EVT_LIB_UPDATE, LibraryKindOf(m_Layout.kind).consoleType << 8 | number);
}

void CPLibraryWindow::OnPanelResult(int result) {
  RestartIdle();
  // Taken and cleared before the result is judged, so a cancelled popup leaves nothing pending
  // either. A title edit ends in the default case, as the panel does that work.
  const int op = m_nPendingOp;
  m_nPendingOp = LIBRARY_WINDOW_OP_NONE;
  if (result != 1) return;
  CSystemData* sd = Store();
  const int n = m_Panel.GetCurrentNumber();
  const int lastNumberByte = LibraryKindOf(m_Layout.kind).lastNumberByte;
  switch (op) {
    case LIBRARY_WINDOW_OP_STORE: {
      if (sd) {
        // The entry is one picture of the live images, not pieces the receive thread changes.
        std::lock_guard images(sd->m_csImages);
        ReadCurrentData();
      }
      // The lock ended with the block above, so it is not held during the file write.
      const bool saved = WriteSelectedEntry();
      ClearEdited();
      LoadSelectedRecord();
      if (sd) sd->SetConsoleSetupByte(lastNumberByte, n, 0);
      // A file that did not take the entry is reported; the console hears of no change.
      if (saved) Notify(n);
      EndPopup(1);
      return;
    }
    case LIBRARY_WINDOW_OP_APPLY_EDIT: {
      // The buffer already holds the edits, so the current data is not read, and the window stays
      // open afterwards.
      const bool saved = WriteSelectedEntry();
      ClearEdited();
      if (sd) sd->SetConsoleSetupByte(lastNumberByte, n, 0);
      if (saved) Notify(n);
      return;
    }
    case LIBRARY_WINDOW_OP_CLEAR: {
      // Saves the record as it stands in memory. Going through WriteSelectedEntry would put the
      // old buffer back into it; LoadSelectedRecord refreshes that buffer below.
      const bool saved = SaveLibraryKindEntry(m_Layout.kind, n) == 0;
      ClearEdited();
      LoadSelectedRecord();
      if (saved) Notify(n);
      return;
    }
    default: return;
  }
}

std::vector<uint8_t> CPLibraryWindow::RecallRecord() const {
  std::vector<uint8_t> record(kLibraryBodyAt + m_EditBuffer.size(), 0);
  // The first 19 bytes become spaces; the rest of the head stays 0.
  std::fill(record.begin(), record.begin() + kRecallTitleBlanks, ' ');
  std::copy(m_EditBuffer.begin(), m_EditBuffer.end(), record.begin() + kLibraryBodyAt);
  return record;
}

void CPLibraryWindow::SendRecordCopy(int code, int target, const std::vector<uint8_t>& record, bool preview) {
  CSystemData* sd = Store();
  // The bit test passes 0x03 but not 0x05.
  if (!sd || preview || !(sd->GetCommonSetupByte(CM_SYSTEM) & kDualConsoleBit)) return;
  std::vector<uint8_t> copy(kRecordCopyHead + record.size(), 0);
  copy[0] = static_cast<uint8_t>(code);
  copy[1] = static_cast<uint8_t>(m_Panel.GetCurrentNumber());
  copy[2] = static_cast<uint8_t>(target);
  // Record byte 0 lands at copy[4]; copy[3] keeps its 0.
  std::copy(record.begin(), record.end(), copy.begin() + kRecordCopyHead);
  sd->SendEventStr(EVT_LIBRARY_RECORD_COPY, copy.data(), static_cast<int>(copy.size()));
}

void CPLibraryWindow::OnListSelect() {
  // Edits that were not applied are lost here, because the newly selected entry overwrites the
  // buffer.
  LoadSelectedRecord();
  ClearEdited();
  RestartIdle();
}

// ---- Keys and the data wheel -------------------------------------------------------------------

void CPLibraryWindow::OnKey(int key, bool shift) {
  // ESC comes before the pending checks, so it works during an operation too, and it goes through
  // the panel's exit button.
  if (key == static_cast<int>(KEY_ESC)) {
    m_Panel.OperationButton(LIBRARY_PANEL_EXIT).SetState(0, true);
    return;
  }
  // The test rests on the enum's order: 0 to 2 use the store popup, while CLEAR is 3 and ignores
  // keys.
  if (m_nPendingOp >= LIBRARY_WINDOW_OP_TITLE_EDIT && m_nPendingOp <= LIBRARY_WINDOW_OP_APPLY_EDIT) {
    if (m_Panel.StorePopup()) m_Panel.ForwardCursorKey(static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  if (m_nPendingOp == LIBRARY_WINDOW_OP_CLEAR) return;
  const ui::UINT focus = GetSkinHost().GetFocusId();
  if (key == static_cast<int>(KEY_PAGE_UP) || key == static_cast<int>(KEY_PAGE_DOWN)) {
    // Shift is already in the count.
    if (const int steps = PageKeySteps(focus, key == static_cast<int>(KEY_PAGE_UP) ? 1 : -1, shift)) OnJog(steps, false);
    return;
  }
  if (key == static_cast<int>(KEY_ENTER)) {
    if (IsPanelControl(focus)) m_Panel.PressFocusedButton(focus, shift ? 1 : 0);
    else OnPreviewKey(focus, key, shift);
    return;
  }
  // What passes this line counts as a cursor key, and the switch below takes any code it does not
  // name as Left.
  if (key > static_cast<int>(KEY_LEFT)) return;
  if (!IsPanelControl(focus)) {
    OnPreviewKey(focus, key, shift);
    return;
  }
  int next = -1;
  switch (key) {
    case static_cast<int>(KEY_UP): next = m_Panel.FocusUp(focus, shift); break;
    case static_cast<int>(KEY_DOWN): next = m_Panel.FocusDown(focus, shift); break;
    case static_cast<int>(KEY_RIGHT): next = m_Panel.FocusRight(focus, shift); break;
    default: next = m_Panel.FocusLeft(focus, shift); break;
  }
  // The panel answers with a control id or a leave code, so ids must stay clear of 10 to 13.
  // Without an override FocusFromPanel gives -1 and the focus stays.
  if (next >= LIBRARY_LEAVE_UP && next <= LIBRARY_LEAVE_LEFT) next = FocusFromPanel(next);
  if (next >= 0) FocusTo(static_cast<ui::UINT>(next));
}

// Page Down with Shift gives -1 * 10 = -10 steps.
int CPLibraryWindow::PageKeySteps(ui::UINT, int direction, bool shift) const { return direction * (shift ? kShiftSteps : 1); }

bool CPLibraryWindow::IsPanelListOrScroll(ui::UINT id) const {
  return id == m_Panel.ChildId(LIBRARY_PANEL_LIST) || id == m_Panel.ChildId(LIBRARY_PANEL_SCROLL);
}

void CPLibraryWindow::OnJog(int steps, bool shift) {
  if (m_nPendingOp != LIBRARY_WINDOW_OP_NONE) return;
  const ui::UINT focus = GetSkinHost().GetFocusId();
  if (IsPanelListOrScroll(focus))
    m_Panel.Jog(steps);
  else
    OnPreviewJog(focus, steps, shift);
}

ui::LRESULT CPLibraryWindow::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_LIST_SELECT: OnListSelect(); return 0;
    case WMU_CONTROL_CLICKED:
      // Other clicks are answered with 0 and nothing done, so a kind must handle its preview's
      // clicks in its own WindowProc first.
      if (IsPanelControl(static_cast<ui::UINT>(wParam))) OnPanelClick(static_cast<ui::UINT>(wParam));
      return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPanelResult(static_cast<int>(lParam));
      return 0;
    case WMU_KEY: OnKey(static_cast<int>(wParam), lParam == 1); return 0;
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1); return 0;
    case WMU_AREA_ENGINE_STATUS: {
      const int first = static_cast<int>(wParam);
      // The range must hold byte 66: first 60 with length 8 does (68 > 66), with length 6 it does
      // not.
      if (HandlesEngineStatus() && first <= ENGINE_STATUS_LIBRARY_LOCK &&
          first + static_cast<int>(lParam) > ENGINE_STATUS_LIBRARY_LOCK)
        m_Panel.UpdateButtons();
      return 0;
    }
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
