/*
 * Runs the page for the list of scene memories: it builds the controls, turns clicks, keys and
 * scrolling into requests to the system data store or the view, and updates the controls when the
 * store reports a change. WindowProc hands messages to handlers, which write the store and then
 * recompute the button states. The selected slot is read back from the console setup through
 * SelectedSlot rather than held in a member. A list edit takes two steps: the click opens a
 * confirmation popup, and the popup's result message runs the edit. Button states come from a
 * snapshot of the store, the scene directory and the shared clipboard state, which a table of
 * rules then judges.
 */
#include "screens/scene/scene_memory.h"

#include <algorithm>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/lists/list_keys.h"
#include "data/link/link_message.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data.h"
#include "data/store/system_data_view_requests.h"
#include "data/sync/event_numbers.h"
#include "data/sync/sync_service_hooks.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/dc.h"
#include "screens/scene/scene_memory_enable.h"
#include "screens/scene/scene_memory_keys.h"

namespace {

constexpr int kConsoleA = 0;
constexpr int CM_RECALL_UNDO = 25;       // non-zero: a recall can be undone
constexpr int CM_BYPASS = 43;
constexpr int CM_BLANK_SKIP = 51;
constexpr int kBlankSkipOn = 2;          // the scene keys step over empty and reserved slots
constexpr int CS_RECALL_UNDO = 128;      // inverted to take the last recall back
constexpr int kRecallConfirmBit = 0x02;
constexpr int TC_STATE = 0;
constexpr int kTcBusyBits = 0xA0;        // bits 7 and 5: time-code events are running
constexpr int kSyncRecallRequest = 59;
constexpr int kRecallRequestAddress = 258;
constexpr int kRecallRequestSource = 15;
constexpr int kRecallUndoSource = 2;
// These are bit numbers, not masks: SendEventBit takes them as its second argument.
constexpr int kRecallBit = 0, kStoreBit = 1;   // of the scene key event
constexpr int kMaskRecall = 1, kMaskRecallUndo = 3;

// Panels and controls; panel coordinates are inside their panel, rectangles inclusive.
constexpr ui::Rect kRecallPanel{66, 300, 273, 432};
constexpr ui::Rect kSortPanel{405, 300, 574, 432};
constexpr ui::Rect kIncDecPanel{581, 300, 763, 358};
constexpr ui::Rect kSelectivePanel{581, 374, 763, 432};
constexpr ui::Rect kListRect{6, 19, 776, 281};
constexpr ui::Point kColumnBarOrigin{223, 281};
constexpr int kColumnBarLength = 540;

struct ButtonPlace {
  ui::UINT id;
  const char* text;
  ui::Rect rect;
  int kind;
};
// Rows: a button of the RECALL FUNCTION panel, its caption, place and kind.
constexpr ButtonPlace kRecallButtons[] = {
    {SCENE_RECALL_ID, "RECALL", {7, 26, 69, 70}, BUTTON_MOMENTARY},
    {SCENE_RECALL_UNDO_ID, "UNDO", {69, 38, 106, 58}, BUTTON_MOMENTARY},
    {SCENE_PREVIEW_ID, "PREVIEW", {121, 38, 200, 58}, BUTTON_TOGGLE},
    {SCENE_STORE_ID, "STORE", {7, 74, 69, 118}, BUTTON_MOMENTARY},
    {SCENE_STORE_UNDO_ID, "UNDO", {69, 86, 106, 106}, BUTTON_MOMENTARY},
    {SCENE_TITLE_EDIT_ID, "TITLE EDIT", {121, 86, 200, 106}, BUTTON_MOMENTARY},
};
// Rows: the SORT panel's edit buttons in SceneEditButton order.
constexpr ButtonPlace kEditButtons[EDIT_COUNT] = {
    {SCENE_CUT_ID, "CUT", {3, 23, 82, 43}, BUTTON_MOMENTARY},
    {SCENE_COPY_ID, "COPY", {3, 48, 82, 68}, BUTTON_MOMENTARY},
    {SCENE_CLEAR_ID, "CLEAR", {3, 73, 82, 93}, BUTTON_MOMENTARY},
    {SCENE_INSERT_ID, "INSERT", {87, 23, 166, 43}, BUTTON_MOMENTARY},
    {SCENE_PASTE_ID, "PASTE", {87, 48, 166, 68}, BUTTON_MOMENTARY},
    {SCENE_MEMORY_UNDO_ID, "UNDO", {87, 73, 166, 93}, BUTTON_MOMENTARY},
};
// BLANK SKIP and BYPASS can share one rectangle because each is placed relative to its own panel.
constexpr ui::Rect kToggleRect{52, 23, 131, 43};

// The decorations: two dark grey boxes beside the column bar, and the brackets that join
// RECALL and STORE with their UNDO.
constexpr ui::COLORREF kBoxColour = 0x404040;
// The column bar starts at x 223 and is 540 long, so it covers 223 to 762. The boxes end at 222
// and start again at 763, which closes the strip without overlap; a change to the bar's origin or
// length has to be carried over here.
constexpr ui::Rect kBarBoxes[] = {{7, 281, 222, 293}, {763, 281, 775, 293}};
constexpr int kBracketLeft = 69, kBracketRight = 87;
constexpr int kBracketRows[] = {32, 80};

CSystemData* Store() { return CSystemData::Instance(); }

// The preview byte holds one bit per engine, so the result depends on the engine selected now.
// With the byte at 0x02, engine 1 gives 1 and engine 0 gives 0.
int PreviewBit(const CSystemData& sd) {
  return (sd.GetConsoleSetupByte(CS_PREVIEW, kConsoleA) >> sd.GetSelectedEngine()) & 1;
}

// Either of the two bits is enough: 0x20 or 0x80 counts as busy, 0x40 does not.
bool TcBusy(const CSystemData& sd) { return (sd.GetTcEventByte(TC_STATE) & kTcBusyBits) != 0; }

void CreateButton(CCButton& button, const ButtonPlace& place, ui::Window* parent) {
  button.Create(place.text, ui::WS_VISIBLE, place.rect, parent, place.id, place.kind, true, ui::kWhite, ui::kBlack);
}

}  // namespace

// Returns a reference to a function-local static, so a caller changes the set by assigning to the
// result. The value outlives the page, and OnCreate reads it to give a new page the columns last
// shown.
int& SceneColumnSet() {
  static int set = 0;
  return set;
}

// The buffer for one scene image is allocated once here and reused by PlaceClipRecord, which
// zeroes it before it fills it with the scene being copied.
CFSceneMemory::CFSceneMemory() : m_pSceneBuffer(std::make_unique<uint8_t[]>(SCENE_IMAGE_SIZE)) {
  SceneClipboard& s = SceneClipboardState();
  s.lastOperation = SCENE_OP_NONE;
  s.clipFirst = s.clipLast = SCENE_RANGE_NONE;
}

// The popups are released before Destroy because the confirmations have this page as their parent.
// Left to the members' own destruction, they would go after the page's window had already been
// taken down.
CFSceneMemory::~CFSceneMemory() {
  m_pLinkPopup.reset();
  for (auto& popup : m_Confirm) popup.reset();
  Destroy();
}

// Maps a control id to its button, or to null when the id is not one of the page's buttons. The
// edit buttons are found through their table, whose index is also the index into m_EditButtons, so
// the two must keep the same order.
CCButton* CFSceneMemory::Button(ui::UINT id) {
  switch (id) {
    case SCENE_RECALL_ID: return &m_Recall;
    case SCENE_RECALL_UNDO_ID: return &m_RecallUndo;
    case SCENE_PREVIEW_ID: return &m_Preview;
    case SCENE_STORE_ID: return &m_Store;
    case SCENE_STORE_UNDO_ID: return &m_StoreUndo;
    case SCENE_TITLE_EDIT_ID: return &m_TitleEdit;
    case SCENE_BLANK_SKIP_ID: return &m_BlankSkip;
    case SCENE_BYPASS_ID: return &m_Bypass;
    default:
      for (size_t n = 0; n < EDIT_COUNT; ++n)
        if (kEditButtons[n].id == id) return &m_EditButtons[n];
      return nullptr;
  }
}

// A popup counts as open while its window exists, not merely while its object does. OnKey uses
// this to route keys, and the overload that opens a popup uses it to refuse a second one.
CPMessage* CFSceneMemory::OpenConfirmation() const {
  for (const auto& popup : m_Confirm)
    if (popup && popup->IsCreated()) return popup.get();
  return nullptr;
}

// Gives -1 both without a store and for a word outside 0 to SCENE_COUNT - 1, so callers have one
// test for "nothing selected" and can index the directory with any other result.
int CFSceneMemory::SelectedSlot() const {
  const CSystemData* sd = Store();
  const int slot = sd ? sd->GetConsoleSetupWord(CS_SELECTED_SCENE, kConsoleA) : -1;
  return slot >= 0 && slot < SCENE_COUNT ? slot : -1;
}

// ---- Creation and painting ---------------------------------------------------------------

int CFSceneMemory::OnCreate() {
  // See-through: the page paints its fill and the brackets that show in it.
  m_RecallPanel.Create("RECALL FUNCTION", kRecallPanel, this, CONTROL_ID_NONE, GROUP_FILL_NONE);
  m_SortPanel.Create("SORT", kSortPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  m_IncDecPanel.Create("SCENE INC/DEC", kIncDecPanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  m_SelectivePanel.Create("SELECTIVE RECALL FUNCTION", kSelectivePanel, this, CONTROL_ID_NONE, GROUP_FILL_DEFAULT);
  // Button's result is dereferenced without a test, so an id added to this table needs its own
  // case in Button first.
  for (const ButtonPlace& place : kRecallButtons) CreateButton(*Button(place.id), place, &m_RecallPanel);
  for (size_t n = 0; n < EDIT_COUNT; ++n) CreateButton(m_EditButtons[n], kEditButtons[n], &m_SortPanel);
  CreateButton(m_BlankSkip, {SCENE_BLANK_SKIP_ID, "BLANK SKIP", kToggleRect, BUTTON_TOGGLE}, &m_IncDecPanel);
  CreateButton(m_Bypass, {SCENE_BYPASS_ID, "BYPASS", kToggleRect, BUTTON_TOGGLE}, &m_SelectivePanel);
  m_List.Create(kListRect, this, SCENE_LIST_ID);
  m_ColumnBar.Create(kColumnBarOrigin, this, kColumnBarLength, false, false, SCENE_COLUMN_BAR_ID);
  m_ColumnBar.SetRange(0, SCENE_COLUMN_SET_LAST, false);
  // Bar and list are both set from the kept column set here. OnColumnScroll returns early when the
  // set does not change, so it would not bring them together later if they started apart.
  m_ColumnBar.SetPos(SceneColumnSet(), false);
  m_List.SetColumnSet(SceneColumnSet());
  // The undo buttons start disabled. For the edit UNDO this matters most, as RefreshEnables leaves
  // that button alone when its rule gives no answer.
  m_RecallUndo.SetEnable(false);
  m_StoreUndo.SetEnable(false);
  m_EditButtons[EDIT_UNDO].SetEnable(false);
  // A new page starts with no clipboard and no edit to undo.
  ResetSceneClipboardState();
  return 0;
}

void CFSceneMemory::OnPaint() {
  ui::PaintDC dc(this);
  PaintBehind(*this, dc);
  dc.SelectPen(ui::Pen::Solid(ui::kBlack, 2));
  dc.SelectBrush(ui::Brush{ui::BrushStyle::Solid, kBoxColour});
  for (const ui::Rect& box : kBarBoxes) dc.Rectangle(box);
  // The panel rectangle is inclusive while the fill stops short of its right and bottom edges,
  // hence the + 1: right 273 is passed as 274. The fill must come before the brackets, or it would
  // cover them.
  dc.FillSolidRect({kRecallPanel.left, kRecallPanel.top, kRecallPanel.right + 1, kRecallPanel.bottom + 1},
                   GROUP_PANEL_DEFAULT_FILL);
  // Each bracket is a white line with a black one directly below. Row 32 gives y 332 and 333,
  // drawn from x 135 to 153; LineTo leaves out its end point, so it is given 154.
  for (int y : kBracketRows) {
    const int top = kRecallPanel.top + y;
    dc.SelectPen(ui::Pen::Solid(ui::kWhite));
    dc.MoveTo(kRecallPanel.left + kBracketLeft, top);
    dc.LineTo(kRecallPanel.left + kBracketRight + 1, top);
    dc.SelectPen(ui::Pen::Solid(ui::kBlack));
    dc.MoveTo(kRecallPanel.left + kBracketLeft, top + 1);
    dc.LineTo(kRecallPanel.left + kBracketRight + 1, top + 1);
  }
}

// ---- Refresh and enable states -------------------------------------------------------------

bool CFSceneMemory::FocusInList() const { return InSceneList(GetSkinHost().GetFocusId()); }

// Scrolls so that the slot sits on the centre row, as far as the ends of the list allow. Slot 500
// gives top 494, while slot 3 would give -3 and is clamped to 0. The upper limit keeps a full set
// of rows in view. A negative slot leaves the list as it is.
void CFSceneMemory::SelectCentred(int slot) {
  if (slot < 0) return;
  const int top = std::clamp(slot - SCENE_LIST_CENTRE_ROW, 0, SCENE_LIST_SCENES - SCENE_LIST_MAX_ROWS);
  m_List.Select(slot, top, FocusInList());
}

void CFSceneMemory::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  host.RegisterPageFocus(&m_Recall, 0);
  host.DisableFocusRestore();
  const ui::UINT focus = host.GetPageFocusId();
  const bool inList = InSceneList(focus);
  const int slot = SelectedSlot();
  if (slot >= 0) {
    // The same centring as SelectCentred, but the highlight follows the page's focus id from the
    // skin host instead of the current focus id that FocusInList reads.
    const int top = std::clamp(slot - SCENE_LIST_CENTRE_ROW, 0, SCENE_LIST_SCENES - SCENE_LIST_MAX_ROWS);
    m_List.Select(slot, top, inList);
  }
  m_List.InvalidateRows();
  // Focus inside the list has already been passed on through inList, so MoveFocus is needed just
  // for the other controls. An id of 0 means there is no focus to put back.
  if (!inList && focus != 0) MoveFocus(focus);
  const CSystemData* sd = Store();
  m_BlankSkip.SetState(sd && sd->GetCommonSetupByte(CM_BLANK_SKIP) == kBlankSkipOn ? 1 : 0, false);
  m_Bypass.SetState(sd && sd->GetCommonSetupByte(CM_BYPASS) != 0 ? 1 : 0, false);
  RefreshPreview();
  RefreshEnables();
}

void CFSceneMemory::RefreshPreview() {
  const CSystemData* sd = Store();
  m_Preview.SetState(sd ? PreviewBit(*sd) : 0, false);
}

namespace {

// Collects in one snapshot what the enable rules look at, so the rules need no access to the store
// or the files. Without a store, just the slot, the attribute and the clipboard state are filled
// in and the rest keeps its defaults.
SceneEnableInputs ReadEnableInputs(int slot, int attribute) {
  SceneEnableInputs in;
  in.slot = slot;
  in.attribute = attribute;
  in.clip = SceneClipboardState();
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return in;
  in.sim = sd->IsVirtualCmuActive();
  in.offline = sd->m_bOffline != 0;
  in.tcBusy = TcBusy(*sd);
  in.previewOn = PreviewBit(*sd) != 0;
  in.recallUndoReady = sd->GetCommonSetupByte(CM_RECALL_UNDO) != 0;
  ListDataHost& data = GetListDataHost();
  // The file number is stored low byte first: bytes 0x34, 0x12 read as 0x1234. It is valid below
  // kSceneFileNumberLimit.
  if (const uint8_t* record = data.SceneDirectoryRecord(slot))
    in.fileNumberValid = (record[kSceneDirFileNumberAt] | record[kSceneDirFileNumberAt + 1] << 8) <
                         static_cast<int>(kSceneFileNumberLimit);
  if (const CDataFiles* files = CurrentDataFiles()) {
    const uint8_t* undone = data.SceneDirectoryRecord(files->m_wUndoSceneSlot);
    // A store can be undone when the files hold an undo kind and the slot it would write back to
    // is not protected. A slot without a record does not block it.
    in.storeUndoReady = files->m_dwUndoKind != 0 && !(undone && undone[kSceneDirStatusAt] == kStatusProtected);
  }
  // InsertSceneMem shifts the records from the selected slot down by n, which drops the last n of
  // the list, so those must be empty. With n = 1 the last slot must be empty and lie below the
  // selected one; the last slot itself can therefore take no insert.
  if (in.clip.HasClip() && slot >= 0) {
    const int n = in.clip.ClipCount();
    bool free = n >= 1 && n <= SCENE_COUNT && LAST_SCENE - n + 1 > slot;
    for (int k = 0; free && k < n; ++k) {
      const uint8_t* record = data.SceneDirectoryRecord(LAST_SCENE - k);
      free = record && record[kSceneDirStatusAt] == kStatusEmpty;
    }
    in.tailFree = free;
  }
  return in;
}

}  // namespace

uint8_t* CFSceneMemory::Record(int slot) const { return GetListDataHost().SceneDirectoryRecord(slot); }

// A slot without a record, such as the -1 of an empty selection, reads as protected and empty, so
// callers can pass SelectedSlot's result straight in.
int CFSceneMemory::Attribute(int slot) const {
  const uint8_t* record = Record(slot);
  if (!record) return kStatusProtectedEmpty;
  const int a = record[kSceneDirStatusAt];
  // An attribute the program does not know is neither recallable nor writable.
  return a > kStatusProtected ? kStatusProtectedEmpty : a;
}

void CFSceneMemory::RefreshEnables() {
  const int slot = SelectedSlot();
  SceneEnableInputs in = ReadEnableInputs(slot, Attribute(slot));
  // The clipboard record is a member of the page, out of reach of ReadEnableInputs, so its
  // attribute is added here before the rules run.
  in.clipAttribute = m_ClipRecord[kSceneDirStatusAt];
  for (const SceneEnableRule& rule : SceneEnableRules())
    if (CCButton* button = Button(rule.id)) button->SetEnable(rule.enabled(in));
  // An empty optional means the rule has no opinion, and the button keeps the state that an edit
  // or an event gave it.
  if (const std::optional<bool> undo = SceneMemoryUndoRule(in)) m_EditButtons[EDIT_UNDO].SetEnable(*undo);
}

void CFSceneMemory::RefreshStoreUndo() {
  const int slot = SelectedSlot();
  const SceneEnableInputs in = ReadEnableInputs(slot, Attribute(slot));
  for (const SceneEnableRule& rule : SceneEnableRules())
    if (rule.id == SCENE_STORE_UNDO_ID) m_StoreUndo.SetEnable(rule.enabled(in));
}

void CFSceneMemory::RedrawTopBarTitle() {
  if (CSystemData* sd = Store()) sd->RequestView({ViewOp::RefreshTopBar});
}

// ---- Selection and data changes ------------------------------------------------------------

void CFSceneMemory::OnListSelect(int slot) {
  if (slot < 0 || slot >= SCENE_COUNT) return;
  // The word is written before the refresh because RefreshEnables takes the slot from the console
  // setup, not from this argument.
  if (CSystemData* sd = Store()) sd->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, kConsoleA);
  RefreshEnables();
}

void CFSceneMemory::OnCommonSetup(int address, int length) {
  const CSystemData* sd = Store();
  if (!sd) return;
  // Tells whether a changed range touches an address. A length of 0 counts as one byte: address 43
  // with length 0 covers 43, and address 40 with length 4 covers 40 to 43.
  const auto covers = [&](int a) { return a >= address && a < address + std::max(length, 1); };
  if (covers(CM_BYPASS)) m_Bypass.SetState(sd->GetCommonSetupByte(CM_BYPASS) != 0 ? 1 : 0, false);
  if (covers(CM_BLANK_SKIP)) m_BlankSkip.SetState(sd->GetCommonSetupByte(CM_BLANK_SKIP) != 0 ? 1 : 0, false);
  if (covers(CM_RECALL_UNDO)) RefreshEnables();
}

void CFSceneMemory::OnConsoleSetup(int address, int length) {
  const auto covers = [&](int a) { return a >= address && a < address + std::max(length, 1); };
  // The selected scene is a two-byte word, so a change to either half counts. The scroll position
  // is left to the list here, unlike in SelectCentred, so a selection echoed back does not force
  // the row to the centre.
  if (covers(CS_SELECTED_SCENE) || covers(CS_SELECTED_SCENE + 1)) {
    const int slot = SelectedSlot();
    if (slot >= 0) m_List.Select(slot, LIST_TOP_AUTO, FocusInList());
    RefreshEnables();
  }
  // Another engine means another bit of the preview byte, so the toggle and the states that depend
  // on preview must be read again though the byte itself did not change.
  if (covers(CS_SELECTED_ENGINE)) {
    RefreshPreview();
    RefreshEnables();
  }
}

void CFSceneMemory::OnConsoleSetupBit(int address, int bit) {
  const CSystemData* sd = Store();
  if (!sd || address != CS_PREVIEW || bit != sd->GetSelectedEngine()) return;
  RefreshPreview();
  RefreshEnables();
}

void CFSceneMemory::OnTcEvent() {
  RefreshEnables();
  // Just the clipboard and the time-code state of this snapshot are used, so the attribute passed
  // in does not matter. UNDO is set after RefreshEnables so that this result stands whatever the
  // rule gave.
  const SceneEnableInputs in = ReadEnableInputs(SelectedSlot(), kStatusEmpty);
  m_EditButtons[EDIT_UNDO].SetEnable(in.clip.HasChangedRange() && !in.tcBusy);
}

void CFSceneMemory::OnSceneStored(int slot) {
  if (slot < 0 || slot >= SCENE_COUNT) return;
  if (CSystemData* sd = Store()) sd->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, kConsoleA);
  SelectCentred(slot);
  RefreshEnables();
  // Comes after RefreshEnables on purpose, so that UNDO ends up disabled even when the rule has
  // just enabled it.
  m_EditButtons[EDIT_UNDO].SetEnable(false);
}

void CFSceneMemory::OnStoreUndo(int slot) {
  if (slot < 0 || slot >= SCENE_COUNT) return;
  // Must be read before SelectCentred moves the selection; afterwards the comparison could not
  // tell whether the slot had been selected before.
  const bool already = m_List.GetSel() == slot;
  SelectCentred(slot);
  RefreshEnables();
  if (already)
    if (CSystemData* sd = Store()) sd->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, kConsoleA);
}

// The kind is either one of two named changes or a library group number from 0 to
// SCENE_LIBRARY_GROUPS - 1, which opens the link popup for that group. Other values do no more
// than select the slot.
void CFSceneMemory::OnEntryChanged(int slot, int kind) {
  if (slot < 0 || slot >= SCENE_COUNT) return;
  CSystemData* sd = Store();
  if (sd && slot != SelectedSlot()) sd->SetConsoleSetupWord(CS_SELECTED_SCENE, slot, kConsoleA);
  if (kind == SCENE_ENTRY_PROTECT) {
    RefreshEnables();
    // When the changed entry is also the current scene, its status is copied into the scene data,
    // so the directory and the loaded scene agree on the protection.
    if (sd && slot == sd->GetConsoleSetupWord(CS_CURRENT_SCENE, kConsoleA)) sd->SetSceneByte(SC_STATUS, Attribute(slot));
    RedrawTopBarTitle();
  } else if (kind == SCENE_ENTRY_LINK) {
    RefreshEnables();
  } else if (kind >= 0 && kind < SCENE_LIBRARY_GROUPS) {
    OpenLinkPopup(slot, kind);
  }
}

// ---- Buttons ---------------------------------------------------------------------------------

void CFSceneMemory::Recall() {
  CSystemData* sd = Store();
  if (!sd) return;
  const bool sim = sd->IsVirtualCmuActive();
  const int p = PreviewBit(*sd);
  const bool confirm = (sd->GetConsoleSetupByte(CS_RECALL_CONFIRM, kConsoleA) & kRecallConfirmBit) != 0;
  if (!sim && p == 0) {
    if (!confirm) {
      sd->RequestView({ViewOp::SetWindowMask, 0, kMaskRecall});
      sd->SendToView(WMU_SCENE_RECALL, 0, 0);
      return;
    }
    // The console asks first: the slot goes to the transfer area, and its answer raises
    // the view's recall.
    sd->m_nSyncState = kSyncRecallRequest;
    const int slot = sd->GetConsoleSetupWord(CS_SELECTED_SCENE, kConsoleA);
    // The slot is sent high byte first: slot 300 is 0x012C and goes out as 0x01, 0x2C.
    const uint8_t bytes[2] = {static_cast<uint8_t>(slot >> 8), static_cast<uint8_t>(slot)};
    sd->SendAreaData(sd->GetTransferArea(), kRecallRequestAddress, bytes, 2, LINK_OP_DATA, kRecallRequestSource);
    return;
  }
  if (!confirm) sd->RequestView({ViewOp::SetWindowMask, 0, kMaskRecall});
  sd->SendEventBit(EVT_SCENE_KEY, kRecallBit, 1);
}

void CFSceneMemory::RecallUndo() {
  CSystemData* sd = Store();
  if (!sd || PreviewBit(*sd)) return;
  sd->RequestView({ViewOp::SetWindowMask, 0, kMaskRecallUndo});
  // The change of the byte is what carries the request, so it is flipped rather than set: 0
  // becomes 1 and any other value becomes 0.
  const uint8_t inverted = sd->GetConsoleSetupByte(CS_RECALL_UNDO, kConsoleA) ? 0 : 1;
  if (sd->IsVirtualCmuActive()) {
    // The simulation's answer brings the byte into the image.
    sd->SendAreaData(AREA_CONSOLE_SETUP, CS_RECALL_UNDO, &inverted, 1, LINK_OP_DATA, kRecallUndoSource);
  } else {
    sd->SetConsoleSetupByte(CS_RECALL_UNDO, inverted, kConsoleA);
  }
}

void CFSceneMemory::Preview(int state) {
  CSystemData* sd = Store();
  if (!sd) return;
  // Read before the preview bit is sent, so the test below sees the state the click started from.
  // The images are handed over just when preview is switched on and the simulation was not active
  // already.
  const bool sim = sd->IsVirtualCmuActive();
  sd->SendConsoleSetupBit(CS_PREVIEW, sd->GetSelectedEngine(), state ? 1 : 0, kConsoleA);
  // While the bit is set the engine's messages go to the simulation, which starts from the
  // PC's images: edits in preview leave the console alone.
  if (!sim && state) SyncServiceSlot::Get().TakePreviewImages(*sd);
}

void CFSceneMemory::OnControlClicked(ui::UINT id, int state) {
  CSystemData* sd = Store();
  if (!sd) return;
  // Stops a click on a disabled button before it reaches the store. An id without a button passes,
  // but then matches no case and no edit button below.
  if (CCButton* button = Button(id); button && !button->IsEnabled()) return;
  switch (id) {
    case SCENE_RECALL_ID: Recall(); return;
    case SCENE_RECALL_UNDO_ID: RecallUndo(); return;
    case SCENE_PREVIEW_ID: Preview(state); return;
    case SCENE_TITLE_EDIT_ID: sd->SendToView(WMU_SCENE_STORE, 1, 0); return;
    case SCENE_STORE_ID:
      if (sd->IsVirtualCmuActive()) sd->SendEventBit(EVT_SCENE_KEY, kStoreBit, 1);
      return;
    case SCENE_STORE_UNDO_ID: sd->SendToView(WMU_STORE_UNDO, 1, 0); return;
    case SCENE_BLANK_SKIP_ID: sd->SetCommonSetupByte(CM_BLANK_SKIP, state ? kBlankSkipOn : 0); return;
    case SCENE_BYPASS_ID: sd->SetCommonSetupByte(CM_BYPASS, state ? 1 : 0); return;
    default:
      for (int n = 0; n < EDIT_COUNT; ++n)
        if (kEditButtons[n].id == id) OpenConfirmation(static_cast<SceneEditButton>(n));
      return;
  }
}

// ---- Keys, jog and the column set ------------------------------------------------------------

ui::Window* CFSceneMemory::FindControl(ui::UINT id) {
  if (id == SCENE_COLUMN_BAR_ID) return &m_ColumnBar;
  if (id == SCENE_LIST_BAR_ID) return &m_List.ScrollBar();
  return Button(id);
}

// The list shows its focus on the selected row, so it is selected again in place with the focus
// flag instead of being given the window focus. Other controls get SetFocus, provided their window
// exists.
void CFSceneMemory::MoveFocus(ui::UINT id) {
  GetSkinHost().SetFocusId(id);
  if (id == SCENE_LIST_ID) {
    if (m_List.GetSel() >= 0) m_List.Select(m_List.GetSel(), LIST_TOP_AUTO, true);
    return;
  }
  if (ui::Window* control = FindControl(id); control && control->IsCreated()) control->SetFocus();
}

// An open popup takes the key and the page does nothing more with it; the link popup is asked
// before the confirmations. After that the list has its turn, and then the focus moves between
// controls.
void CFSceneMemory::OnKey(int key, bool shift) {
  if (m_pLinkPopup && m_pLinkPopup->IsCreated()) {
    m_pLinkPopup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  if (CPMessage* popup = OpenConfirmation()) {
    popup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  ui::UINT from = GetSkinHost().GetFocusId();
  if (key == KEY_PAGE_UP || key == KEY_PAGE_DOWN) {
    if (from == SCENE_COLUMN_BAR_ID) OnColumnScroll(ui::SB_THUMBPOSITION, key == KEY_PAGE_UP ? 1 : 0);
    return;
  }
  int direction = -1;
  switch (key) {
    case KEY_UP: direction = SCENE_KEY_UP; break;
    case KEY_DOWN: direction = SCENE_KEY_DOWN; break;
    case KEY_LEFT: direction = SCENE_KEY_LEFT; break;
    case KEY_RIGHT: direction = SCENE_KEY_RIGHT; break;
    default: return;
  }
  if (InSceneList(from)) {
    // The list moves first; only leaving its bottom edge moves the focus on.
    if (m_List.HandleKey(key, shift) != LIST_LEAVE_DOWN) return;
    // The focus may be on one of the list's children, whose ids fall in the list's range, so it is
    // reduced to the list's own id before the next target is looked up.
    from = SCENE_LIST_ID;
  }
  // The callback tells which controls can take the focus: the list and the column bar can at any
  // time, a button while it is enabled.
  const ui::UINT target = SceneMemoryFocusTarget(from, direction, [this](ui::UINT id) {
    if (InSceneList(id) || id == SCENE_COLUMN_BAR_ID) return true;
    const CCButton* button = Button(id);
    return button && button->IsEnabled();
  });
  if (target != SCENE_NO_MOVE) MoveFocus(target);
}

void CFSceneMemory::OnJog(int steps, bool shift) {
  if (FocusInList()) m_List.OnJog(steps, shift);
}

void CFSceneMemory::OnColumnScroll(ui::WPARAM code, int position) {
  const int current = SceneColumnSet();
  int next = current;
  switch (code) {
    case ui::SB_LINEUP:
    case ui::SB_PAGEUP: next = current - 1; break;
    case ui::SB_LINEDOWN:
    case ui::SB_PAGEDOWN: next = current + 1; break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK: next = position; break;
    case ui::SB_TOP: next = 0; break;
    case ui::SB_BOTTOM: next = SCENE_COLUMN_SET_LAST; break;
    default: return;
  }
  // Clamping comes before the comparison so that a step past either end counts as no change. From
  // set 2, a step right gives 3, is cut back to 2 and returns without touching the bar or the
  // list.
  next = std::clamp(next, 0, SCENE_COLUMN_SET_LAST);
  if (next == current) return;
  SceneColumnSet() = next;
  m_ColumnBar.SetPos(next, true);
  m_List.SetColumnSet(next);
}

// ---- Messages --------------------------------------------------------------------------------

void CFSceneMemory::OnPopupResult(ui::LPARAM result) {
  if (m_pLinkPopup) {
    OnLinkResult(result);
    return;
  }
  for (int n = 0; n < EDIT_COUNT; ++n) {
    if (!m_Confirm[static_cast<size_t>(n)]) continue;
    // The flag is cleared before the edit runs because most edits set and clear the same flag
    // through SceneMemoryBracket; clearing it here keeps it right also for a cancelled popup and
    // for COPY, which does not use the bracket.
    if (CSystemData* sd = Store()) sd->DialogFlag = DLG_NONE;
    if (result == 1) RunConfirmed(static_cast<SceneEditButton>(n));
    // The popup object is kept until the edit has returned and is then released, which frees its
    // place in the array. A result other than 1 releases it without running the edit.
    m_Confirm[static_cast<size_t>(n)].reset();
    return;
  }
}

ui::LRESULT CFSceneMemory::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  // Just the two bit messages carry a BitChangeInfo in lParam. In the other messages it is a plain
  // number, so this pointer must not be followed there.
  const auto* bit = reinterpret_cast<const BitChangeInfo*>(lParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    // Reports the background as done, since OnPaint paints it; a separate erase would show as
    // flicker.
    case ui::WM_ERASEBKGND: return 1;
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    // The position is the signed high word: 0xFFFF becomes -1 and is clamped to 0, where an
    // unsigned reading would jump to the last set.
    case ui::WM_HSCROLL: OnColumnScroll(ui::LOWORD(wParam), static_cast<int16_t>(ui::HIWORD(wParam))); return 0;
    case WMU_LIST_SELECT:
      if (a == static_cast<int>(SCENE_LIST_ID)) OnListSelect(static_cast<int>(lParam));
      return 0;
    case WMU_CONTROL_CLICKED: OnControlClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_SCENE_STORED: OnSceneStored(a); return 0;
    case WMU_STORE_UNDO: OnStoreUndo(a); return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A: OnConsoleSetup(a, static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A_BIT: ForEachChangedBit(bit, -1, [&](int b) { OnConsoleSetupBit(a, b); }); return 0;
    case WMU_AREA_TC_EVENT:
      if (a == TC_STATE) OnTcEvent();
      return 0;
    case WMU_AREA_TC_EVENT_BIT:
      // Bits 7 and 5 are the ones in kTcBusyBits, 0x80 and 0x20; a change to that mask has to be
      // repeated here.
      if (a == TC_STATE && (ChangeNamesBit(bit, 7) || ChangeNamesBit(bit, 5))) OnTcEvent();
      return 0;
    case WMU_AREA_SCENE:
      if (a == SC_STATUS) RedrawTopBarTitle();
      return 0;
    case WMU_KEY: OnKey(a, lParam == 1); return 0;
    case WMU_JOG: OnJog(static_cast<int>(static_cast<intptr_t>(wParam)), lParam == 1); return 0;
    case WMU_SCENE_ENTRY_CHANGED: OnEntryChanged(a, static_cast<int>(lParam)); return 0;
    case WMU_POPUP_RESULT:
      if (wParam == 0) OnPopupResult(lParam);
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
