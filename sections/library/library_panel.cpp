/*
 * Shows one library kind as a list with its operation buttons and runs the dialogs those buttons
 * need. Button clicks arrive in OnCtrlClick and mostly pass to the parent, which calls back into
 * Store, AskClear or ShowProtectedError. These record the question in m_nPendingOp before opening
 * a popup, and OnPopupResult uses it to act on the answer and tell the parent. Titles and statuses
 * are read from and written to the shared library memory, so a change there must be followed by
 * RefreshRow to show in the list and the buttons.
 */
#include "sections/library/library_panel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "files/backups/data_files.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"
#include "screens/library/store_popup.h"

namespace {

CSystemData* Data() { return CSystemData::Instance(); }

constexpr ui::Rect kTitleRect{4, 1, 257, 22};
constexpr ui::Point kListOrigin{4, 14};
// RECALL, TITLE EDIT, STORE, APPLY EDIT, CLEAR (inclusive rectangles).
constexpr std::array<ui::Rect, 5> kButtonRects = {{{4, 290, 93, 322},
                                                   {152, 290, 241, 309},
                                                   {4, 330, 93, 362},
                                                   {152, 317, 241, 336},
                                                   {152, 344, 241, 363}}};
constexpr std::array<const char*, 5> kButtonCaptions = {"RECALL", "TITLE EDIT", "STORE", "APPLY EDIT", "CLEAR"};
constexpr ui::Rect kExitRect{180, 375, 242, 407};
constexpr ui::Rect kEditMarkerRect{104, 381, 141, 398};
constexpr int kEditMarkerFont = 14;
constexpr int kIdleSeconds = 30;
constexpr int kMessageHeight = 150;
constexpr int kConfirmWidth = 300;
constexpr int kConflictWidth = 500;
constexpr int kProtectedWidth = 350;
constexpr int TC_EVENT_RECALL_FLAGS = 0;     // TC Event byte 0
constexpr int kEventRecallAllManual = 5;     // locks every library
constexpr int kEventRecallEnable = 7;        // locks the unit, patch and name libraries
constexpr int kRecallConfirmBit = 1;         // Console Setup A byte 188
constexpr int CS_EFFECT_PAGE_FIRST = 64;     // + the effect page: the effect shown there
constexpr int SCENE_EFFECT_NAMES = 2356;     // 16 bytes per effect
// Drops the top bit of the function byte: 150 becomes 22.
constexpr int kFunctionMask = 0x7F;

}  // namespace

// Neighbours are given as Up, Down, Left, Right and follow the button rectangles above: from
// RECALL, Down is STORE and Right is TITLE EDIT. The last row names no control and closes the
// table. Moving a button means changing its neighbours here too.
const std::array<LibraryPanelFocusRow, 9> LibraryPanelFocusTable = {{
    {LIBRARY_PANEL_LIST, {-1, LIBRARY_PANEL_RECALL, -2, LIBRARY_PANEL_SCROLL}},
    {LIBRARY_PANEL_SCROLL, {-1, LIBRARY_PANEL_TITLE_EDIT, LIBRARY_PANEL_LIST, -1}},
    {LIBRARY_PANEL_RECALL, {LIBRARY_PANEL_LIST, LIBRARY_PANEL_STORE, -2, LIBRARY_PANEL_TITLE_EDIT}},
    {LIBRARY_PANEL_STORE, {LIBRARY_PANEL_RECALL, LIBRARY_PANEL_EXIT, -2, LIBRARY_PANEL_CLEAR}},
    {LIBRARY_PANEL_TITLE_EDIT, {LIBRARY_PANEL_SCROLL, LIBRARY_PANEL_APPLY_EDIT, LIBRARY_PANEL_RECALL, -1}},
    {LIBRARY_PANEL_APPLY_EDIT, {LIBRARY_PANEL_TITLE_EDIT, LIBRARY_PANEL_CLEAR, LIBRARY_PANEL_STORE, -1}},
    {LIBRARY_PANEL_CLEAR, {LIBRARY_PANEL_APPLY_EDIT, LIBRARY_PANEL_EXIT, LIBRARY_PANEL_STORE, -1}},
    {LIBRARY_PANEL_EXIT, {LIBRARY_PANEL_CLEAR, -1, LIBRARY_PANEL_STORE, -1}},
    {-1, {-1, -1, -1, -1}},
}};

CCLibraryPanel::CCLibraryPanel() = default;

CCLibraryPanel::~CCLibraryPanel() {
  // The popups were created with this panel as their owner, so they go before its window does.
  m_pStorePopup.reset();
  m_pMessagePopup.reset();
  Destroy();
}

bool CCLibraryPanel::Create(const char* title, ui::Point origin, ui::Window* parent, ui::UINT id, int initialNumber,
                            int kind) {
  // A refused kind leaves the panel untouched and without a window.
  if (!IsLibraryKind(kind)) return false;
  // These members are set before the window exists because WM_CREATE runs OnCreate, which reads
  // the kind, id, title and start index.
  m_nLibraryKind = kind;
  m_nBaseId = id;
  m_szTitle = std::string(title ? title : "").substr(0, 31);
  m_bEdited = 0;
  m_bApplyEdit = 0;
  m_nPendingOp = LIBRARY_PENDING_NONE;
  m_nInitialIndex = LibraryInitialIndex(kind, initialNumber);
  return ui::Window::Create(parent, {origin.x, origin.y, origin.x + LIBRARY_PANEL_WIDTH, origin.y + LIBRARY_PANEL_HEIGHT},
                            id, ui::WS_CHILD | ui::WS_VISIBLE);
}

int CCLibraryPanel::OnCreate() {
  m_TitleLabel.Create(m_szTitle.c_str(), kTitleRect, this, ChildId(LIBRARY_PANEL_TITLE))->Show(false);
  // Input EQ lists 1 to 199, so the count is 199 and the list's rows run from 0 to 198.
  const int count = LibraryEndNumber(m_nLibraryKind) - LibraryFirstNumber(m_nLibraryKind);
  m_List.Create(kListOrigin, LIBRARY_PANEL_ROWS, 0, count - 1, this, ChildId(LIBRARY_PANEL_LIST));
  // Captions, rectangles and ids are matched by position, so the two arrays must follow the order
  // of the id offsets from RECALL to CLEAR.
  for (size_t i = 0; i < m_aButtons.size(); ++i)
    m_aButtons[i].Create(kButtonCaptions[i], ui::WS_VISIBLE, kButtonRects[i], this,
                         ChildId(LIBRARY_PANEL_RECALL + static_cast<int>(i)), BUTTON_MOMENTARY, true, ui::kWhite,
                         ui::kWhite);
  m_Exit.Create("EXIT", ui::WS_VISIBLE, kExitRect, this, ChildId(LIBRARY_PANEL_EXIT), BUTTON_MOMENTARY, true, ui::kWhite,
                ui::kWhite);
  m_EditMarker.Create("", kEditMarkerRect, this, ChildId(LIBRARY_PANEL_EDITED))
      ->SetFont(kEditMarkerFont)
      ->SetBackColour(0)
      ->SetBevel(true);
  // The order matters: a row can be selected only once the list is filled, and UpdateButtons
  // judges the selected entry.
  FillList();
  m_List.SetSel(m_nInitialIndex, LIST_TOP_AUTO, false);
  UpdateButtons();
  return 0;
}

CCButton& CCLibraryPanel::OperationButton(int offset) {
  if (offset == LIBRARY_PANEL_EXIT) return m_Exit;
  // An offset outside RECALL to CLEAR is clamped, so a wrong one yields one of those two buttons
  // and never an index past the array.
  return m_aButtons[static_cast<size_t>(std::clamp<int>(offset, LIBRARY_PANEL_RECALL, LIBRARY_PANEL_CLEAR) - LIBRARY_PANEL_RECALL)];
}

// ---- The list ----------------------------------------------------------------------------------

void CCLibraryPanel::FillList() {
  CDataFiles* files = CurrentDataFiles();
  m_List.Clear();
  // Every listed number gets a row, even when its record can't be reached; such a row is blank and
  // counts as empty. This keeps row and number a fixed distance apart, which GetCurrentNumber
  // depends on.
  for (int n = LibraryFirstNumber(m_nLibraryKind); n < LibraryEndNumber(m_nLibraryKind); ++n) {
    const uint8_t* record = files ? LibraryRecordOf(files->LibraryMemory(), m_nLibraryKind, n) : nullptr;
    char title[kTitleSize + 1] = {};
    // The stored title is 16 characters without a terminator, so it is copied into a buffer one
    // byte longer that ends in zero.
    std::memset(title, ' ', kTitleSize);
    if (record) std::memcpy(title, record, kTitleSize);
    m_List.AddItem(record ? LibraryListedStatus(record[kLibraryStatusAt]) : kStatusEmpty,
                   LibraryNumberTextOf(m_nLibraryKind, n), title);
  }
  m_List.Invalidate(false);
}

// Row 0 is entry 0 for the unit library but entry 1 for input EQ.
int CCLibraryPanel::GetCurrentNumber() const { return m_List.GetSel() + LibraryFirstNumber(m_nLibraryKind); }

void CCLibraryPanel::GetSelItem(char* numberOut, char* titleOut, int32_t* statusOut) const {
  m_List.GetSelItem(numberOut, titleOut, statusOut);
}

uint8_t* CCLibraryPanel::SelectedRecord() const {
  CDataFiles* files = CurrentDataFiles();
  // The pointer leads into the live library memory, so writing through it changes the entry
  // itself. It is null without data files or for a number outside the region.
  return files ? LibraryRecordOf(files->LibraryMemory(), m_nLibraryKind, GetCurrentNumber()) : nullptr;
}

int CCLibraryPanel::SelectedStatus() const {
  const uint8_t* record = SelectedRecord();
  return record ? LibraryListedStatus(record[kLibraryStatusAt]) : kStatusEmpty;
}

void CCLibraryPanel::RefreshRow() {
  const uint8_t* record = SelectedRecord();
  // Without a record the row and the buttons stay as they were.
  if (!record) return;
  char title[kTitleSize + 1] = {};
  std::memcpy(title, record, kTitleSize);
  const int n = GetCurrentNumber();
  m_List.SetItem(m_List.GetSel(), LibraryListedStatus(record[kLibraryStatusAt]), LibraryNumberTextOf(m_nLibraryKind, n),
                 title);
  UpdateButtons();
  m_List.Invalidate(false);
}

// ---- Buttons -----------------------------------------------------------------------------------

void CCLibraryPanel::SetButtonEnable(CCButton& button, bool on) {
  // UpdateButtons runs on every selection, so buttons already in the wanted state are left alone.
  if (button.IsEnabled() != on) button.SetEnable(on);
}

bool CCLibraryPanel::EditingLocked() const {
  CSystemData* sd = Data();
  // Without system data the lock bits can't be read, and editing counts as locked.
  if (!sd) return true;
  return sd->GetTcEventBit(TC_EVENT_RECALL_FLAGS, kEventRecallAllManual) ||
         (m_nLibraryKind <= LIBRARY_KIND_NAME && sd->GetTcEventBit(TC_EVENT_RECALL_FLAGS, kEventRecallEnable));
}

void CCLibraryPanel::UpdateButtons() {
  CSystemData* sd = Data();
  const int s = SelectedStatus();
  // For the two channel kinds RECALL is left to the owner, which sets it through EnableRecall.
  if (m_nLibraryKind != LIBRARY_KIND_INPUT_CHANNEL && m_nLibraryKind != LIBRARY_KIND_OUTPUT_CHANNEL)
    SetButtonEnable(OperationButton(LIBRARY_PANEL_RECALL), s != kStatusEmpty && s != kStatusProtectedEmpty);
  const bool editable = sd && sd->IsVirtualCmuActive() && !EditingLocked();
  // An empty entry is writable, so STORE is on for it, while CLEAR and TITLE EDIT stay off because
  // there is nothing to clear or rename.
  const bool writable = s != kStatusBuiltIn && s != kStatusProtectedEmpty;
  SetButtonEnable(OperationButton(LIBRARY_PANEL_TITLE_EDIT), editable && s == kStatusStored);
  SetButtonEnable(OperationButton(LIBRARY_PANEL_STORE), editable && writable);
  SetButtonEnable(OperationButton(LIBRARY_PANEL_APPLY_EDIT), editable && writable && m_bEdited);
  SetButtonEnable(OperationButton(LIBRARY_PANEL_CLEAR), editable && writable && s != kStatusEmpty);
}

void CCLibraryPanel::EnableApplyEdit(bool enable) {
  CSystemData* sd = Data();
  // Here the button keeps its state while the virtual CMU is inactive, even when asked to switch
  // off.
  if (!sd || !sd->IsVirtualCmuActive()) return;
  const int s = SelectedStatus();
  bool on = enable;
  // A request to enable can be overruled by the lock or the entry's status; a request to disable
  // stands. m_bEdited is not changed, so the next UpdateButtons decides afresh from that flag.
  if (EditingLocked()) on = false;
  else if (enable && (s == kStatusBuiltIn || s == kStatusProtectedEmpty)) on = false;
  SetButtonEnable(OperationButton(LIBRARY_PANEL_APPLY_EDIT), on);
}

void CCLibraryPanel::EnableRecall(bool enable) {
  SetButtonEnable(OperationButton(LIBRARY_PANEL_RECALL), enable && SelectedStatus() != kStatusEmpty);
}

void CCLibraryPanel::SetEdited(bool edited) {
  // Changes the flag and the marker but not APPLY EDIT, which follows at the next UpdateButtons or
  // EnableApplyEdit.
  m_bEdited = edited ? 1 : 0;
  m_EditMarker.SetBitmap(edited ? LIBRARY_EDIT_MARKER_BITMAP : 0, true);
}

// ---- Operations --------------------------------------------------------------------------------

void CCLibraryPanel::OpenMessage(int width, const char* title, int style, const char* line1, const char* line2) {
  // The caller sets m_nPendingOp first, because the answer comes back as WMU_POPUP_RESULT with
  // nothing in it to say which question was asked.
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, width, kMessageHeight}, this, title, style, kIdleSeconds);
  if (!popup->IsCreated()) {
    // Three popups are open: nothing would ever answer this one.
    m_nPendingOp = LIBRARY_PENDING_NONE;
    return;
  }
  popup->SetText(line1, line2);
  popup->Run();
  m_pMessagePopup = std::move(popup);
}

void CCLibraryPanel::Store(int mode) {
  CSystemData* sd = Data();
  // Set before the popup opens, so that OnPopupResult can tell a title edit, which it also saves
  // to file, from a store.
  m_nPendingOp = mode == LIBRARY_STORE_MODE_TITLE_EDIT ? LIBRARY_PENDING_TITLE_EDIT : LIBRARY_PENDING_STORE;
  const int n = GetCurrentNumber();
  const int s = SelectedStatus();
  const uint8_t* record = SelectedRecord();
  char title[kTitleSize + 1] = {};
  // Starts as blanks, which is what a title edit proposes when the entry is empty or has no
  // record.
  std::memset(title, ' ', kTitleSize);
  auto ownTitle = [&] {
    if (record && s != kStatusEmpty) std::memcpy(title, record, kTitleSize);
  };
  if (mode == LIBRARY_STORE_MODE_TITLE_EDIT) {
    ownTitle();
  } else if (m_bApplyEdit) {
    if (s == kStatusEmpty) std::memcpy(title, kLibraryNewDataTitle, kTitleSize);
    else ownTitle();
  } else if (m_nLibraryKind == LIBRARY_KIND_EFFECT && sd) {
    const int page = sd->GetConsoleSetupByte(CS_FUNCTION, 0) & kFunctionMask;
    // The function number selects the byte that tells which effect the page shows. That effect's
    // name lies at 2356 + 16 * effect, so effect 3 starts at 2404. Zero bytes in the name become
    // blanks, as titles are padded with blanks.
    const int effect = sd->GetConsoleSetupByte(CS_EFFECT_PAGE_FIRST + page, 0);
    uint8_t name[kTitleSize] = {};
    sd->GetSceneStr(SCENE_EFFECT_NAMES + static_cast<int>(kTitleSize) * effect, name, kTitleSize);
    for (size_t i = 0; i < kTitleSize; ++i) title[i] = name[i] ? static_cast<char>(name[i]) : ' ';
  } else {
    // Other kinds propose the title of the entry last used: with 7 last used and 12 selected, the
    // title of 7 is offered. "New Data" takes its place when no entry was used, when its record
    // can't be reached, or when the last used entry is the selected one and is now empty.
    const int c = sd ? sd->GetConsoleSetupByte(LibraryKindOf(m_nLibraryKind).lastNumberByte, 0) : LIBRARY_NO_NUMBER;
    CDataFiles* files = CurrentDataFiles();
    const uint8_t* last = files ? LibraryRecordOf(files->LibraryMemory(), m_nLibraryKind, c) : nullptr;
    if (c == LIBRARY_NO_NUMBER || (c == n && s == kStatusEmpty) || !last)
      std::memcpy(title, kLibraryNewDataTitle, kTitleSize);
    else
      std::memcpy(title, last, kTitleSize);
  }
  auto popup = std::make_unique<CPStore>(this, mode, n, 0, title, "", static_cast<int>(kTitleSize), 0);
  if (!popup->IsCreated()) {
    // The popup did not open and no answer will come, so the pending operation is withdrawn.
    m_nPendingOp = LIBRARY_PENDING_NONE;
    return;
  }
  popup->Run();
  m_pStorePopup = std::move(popup);
}

void CCLibraryPanel::AskClear() {
  // Nothing is cleared yet; ClearEntry runs from OnPopupResult when the question is answered with
  // OK.
  m_nPendingOp = LIBRARY_PENDING_CLEAR_CONFIRM;
  char line[48];
  std::snprintf(line, sizeof(line), "Will Clear Library #%s.", LibraryNumberTextOf(m_nLibraryKind, GetCurrentNumber()));
  OpenMessage(kConfirmWidth, "LIBRARY CLEAR", MESSAGE_CANCEL_OK, line, "Are you sure ?");
}

int CCLibraryPanel::IsFreeOfProtectedScene(int link) const {
  CSystemData* sd = Data();
  CDataFiles* files = CurrentDataFiles();
  // Returns 1 for free and 0 for linked. With the protection setting off, or without data to
  // check, the entry counts as free.
  if (!sd || !files || sd->GetCommonSetupByte(CM_LIBRARY_PROTECTION) == 0) return 1;
  // The link is the library kind, and scenes link to the unit, patch and name libraries alone, so
  // any other value is free.
  if (link < 0 || link > LIBRARY_KIND_NAME) return 1;
  const int n = GetCurrentNumber();
  // Looks through the whole scene directory for a protected scene whose link of this kind names
  // the selected entry; the first one found settles it.
  for (size_t slot = 0; slot < kSceneSlotCount; ++slot) {
    const uint8_t* record = kSceneDirectoryRegion.Record(files->LibraryMemory(), slot);
    // A switched-off link still counts: bit 7 is not looked at.
    if (record[kSceneDirStatusAt] == kStatusProtected &&
        (record[kSceneDirUnitLinkAt + static_cast<size_t>(link)] & kLibraryLinkNumberMask) == n)
      return 0;
  }
  return 1;
}

void CCLibraryPanel::ShowProtectedError(int op) {
  const char* title = nullptr;
  const char* what = nullptr;
  switch (op) {
    case LIBRARY_OP_TITLE_EDIT: title = "LIBRARY TITLE EDIT", what = " was not title edit."; break;
    case LIBRARY_OP_STORE:
    case LIBRARY_OP_APPLY_EDIT: title = "LIBRARY STORE", what = " was not stored."; break;
    case LIBRARY_OP_CLEAR: title = "LIBRARY CLEAR", what = " was not cleared."; break;
    // An unknown operation opens nothing and leaves the pending state alone.
    default: return;
  }
  m_nPendingOp = LIBRARY_PENDING_PROTECTED_NOTICE;
  char line[64];
  // The remainder keeps the number within two digits, which is enough for the linked kinds, as
  // they run from 0 to 99.
  std::snprintf(line, sizeof(line), "Library #%02d%s", GetCurrentNumber() % 100, what);
  OpenMessage(kProtectedWidth, title, MESSAGE_WARNING_OK, "The linked scene is protected!", line);
}

// ---- Messages ----------------------------------------------------------------------------------

void CCLibraryPanel::OnCtrlClick(ui::UINT id, ui::LPARAM value) {
  // Turns the id into an offset from RECALL, so 0 is RECALL itself.
  const int k = static_cast<int>(id) - static_cast<int>(m_nBaseId) - LIBRARY_PANEL_RECALL;
  CSystemData* sd = Data();
  // With recall confirmation on, the click stops here and the parent hears of it only after OK.
  // With it off, RECALL goes straight to the parent below.
  if (k == 0 && sd && sd->GetConsoleSetupBit(CS_RECALL_CONFIRM, kRecallConfirmBit, 0)) {
    const int n = GetCurrentNumber();
    // Only a unit library entry is checked for a conflict; it changes the wording and the width,
    // but the recall can still be confirmed.
    const bool conflict = m_nLibraryKind == LIBRARY_KIND_UNIT && sd->IsLibraryEntryConflicting(sd->GetSelectedEngine(), 1, n);
    m_nPendingOp = LIBRARY_PENDING_RECALL_CONFIRM;
    char line[64];
    if (conflict)
      std::snprintf(line, sizeof(line), "CONFLICT SYSTEM CONFIGURATION WITH RECALLED SCENE.");
    else
      std::snprintf(line, sizeof(line), LibraryKindOf(m_nLibraryKind).digits == 3 ? "Will recall library #%03d." : "Will recall library #%02d.", n);
    OpenMessage(conflict ? kConflictWidth : kConfirmWidth, "LIBRARY RECALL", MESSAGE_CANCEL_OK, line, "Are you sure ?");
    return;
  }
  // Set before the parent is told, so that a Store called from its handler already sees whether
  // this is a plain store or an applied edit.
  if (k == LIBRARY_PANEL_STORE - LIBRARY_PANEL_RECALL || k == LIBRARY_PANEL_CLEAR - LIBRARY_PANEL_RECALL) m_bApplyEdit = 0;
  if (k == LIBRARY_PANEL_APPLY_EDIT - LIBRARY_PANEL_RECALL) m_bApplyEdit = 1;
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_CLICKED, id, value);
}

void CCLibraryPanel::OnListSelect(int row) {
  if (row < 0 || row >= m_List.GetCount()) return;
  UpdateButtons();
  // The parent gets the entry number, not the row: row 0 of input EQ is sent as 1.
  if (GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, ChildId(LIBRARY_PANEL_LIST), row + LibraryFirstNumber(m_nLibraryKind));
}

void CCLibraryPanel::ApplyStoreResult() {
  uint8_t* record = SelectedRecord();
  // The title is read from the popup, so this must run before the popup is released.
  if (!record || !m_pStorePopup) return;
  char title[kTitleSize + 1] = {};
  m_pStorePopup->GetTitle(title, static_cast<int>(kTitleSize));
  // Only the title and status change, and only in memory: the entry's data is not touched here.
  std::memcpy(record, title, kTitleSize);
  record[kLibraryStatusAt] = kStatusStored;
  RefreshRow();
}

int CCLibraryPanel::SaveEntry() { return SaveLibraryKindEntry(m_nLibraryKind, GetCurrentNumber()); }

void CCLibraryPanel::ClearEntry() {
  // Resets the entry in memory without saving it; the row is then redrawn from the blank record.
  ClearLibraryKindEntry(m_nLibraryKind, GetCurrentNumber());
  RefreshRow();
}

void CCLibraryPanel::OnPopupResult(ui::WPARAM wParam, int result) {
  // With a nonzero wParam the pending operation is dropped and the parent is not told.
  if (wParam != 0) {
    m_nPendingOp = LIBRARY_PENDING_NONE;
    return;
  }
  ui::Window* owner = GetParent();
  const int done = result == 1 ? 1 : 0;
  switch (m_nPendingOp) {
    case LIBRARY_PENDING_STORE:
    case LIBRARY_PENDING_TITLE_EDIT:
      if (done) {
        ApplyStoreResult();
        // A title edit is complete at this point and goes to file at once. For a plain store
        // nothing is saved here; the parent learns of it from the message below.
        if (m_nPendingOp == LIBRARY_PENDING_TITLE_EDIT) SaveEntry();
      }
      m_pStorePopup.reset();
      // Cleared before the parent is told, because its handler may start another operation, and
      // clearing afterwards would wipe that one's pending state.
      m_nPendingOp = LIBRARY_PENDING_NONE;
      if (owner) owner->SendMessage(WMU_POPUP_RESULT, 0, done);
      return;
    case LIBRARY_PENDING_RECALL_CONFIRM:
      m_pMessagePopup.reset();
      m_nPendingOp = LIBRARY_PENDING_NONE;
      // Sent straight to the parent and not through OnCtrlClick, which would ask again. Unlike the
      // other operations, a cancelled recall is not reported.
      if (done && owner) owner->SendMessage(WMU_CONTROL_CLICKED, ChildId(LIBRARY_PANEL_RECALL), 1);
      return;
    case LIBRARY_PENDING_CLEAR_CONFIRM:
      // Clearing comes first, so the parent already finds the blank entry when the result reaches
      // it; from here on a clear ends like a notice.
      if (done) ClearEntry();
      [[fallthrough]];
    case LIBRARY_PENDING_PROTECTED_NOTICE:
      m_pMessagePopup.reset();
      m_nPendingOp = LIBRARY_PENDING_NONE;
      if (owner) owner->SendMessage(WMU_POPUP_RESULT, 0, done);
      return;
    default: m_nPendingOp = LIBRARY_PENDING_NONE; return;
  }
}

ui::LRESULT CCLibraryPanel::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_CONTROL_CLICKED: OnCtrlClick(static_cast<ui::UINT>(wParam), lParam); return 0;
    // The list's lParam is a row, which OnListSelect checks against the row count before using it.
    case WMU_LIST_SELECT: OnListSelect(static_cast<int>(lParam)); return 0;
    case WMU_POPUP_RESULT: OnPopupResult(wParam, static_cast<int>(lParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
