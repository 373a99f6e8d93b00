/*
 * Runs the page that sets what the scene keys do: a pair of mode buttons, a list of keys and a
 * list of scene slots. Clicks end in OnClicked, which writes to CSystemData and leaves the rows
 * alone; they are redrawn when WindowProc receives the matching area message and calls ShowMode or
 * OnCommonSetup. Row numbers double as data indexes, a scene row being its slot and a key row its
 * key. OnCreate has to run before OnPageRefresh, which fills both lists and then restores the
 * positions kept in DirectRecallPositions.
 */
#include "screens/scene/direct_recall.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/scene_comment.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/scene/direct_recall_keys.h"

namespace {

constexpr int kConsoleA = 0;
// Lies outside 0 to SCENE_COUNT - 1, so SetKeyRow shows such a key with a blank slot and title.
constexpr int kUnassigned = 65535;
constexpr int MSG_NO_DATA = 5;
constexpr int kScenePageStep = 10;
constexpr int kKeyRows = 12;
constexpr int kSceneRows = 18;
constexpr int kShiftScroll = 10;

constexpr ui::Rect kModePanel{46, 15, 166, 85};
constexpr ui::Rect kDirectRecallRect{8, 20, 108, 40};
constexpr ui::Rect kMuteMasterRect{8, 44, 108, 64};
constexpr ui::Rect kAssignLabelRect{42, 95, 217, 115};
constexpr ui::Rect kKeyListRect{22, 115, 227, 376};
constexpr ui::Rect kAssignRect{238, 248, 302, 268};
constexpr ui::Rect kSceneLabelRect{325, 25, 751, 45};
constexpr ui::Rect kSceneListRect{325, 45, 751, 426};
constexpr ui::Rect kNoAssignRect{80, 390, 160, 410};
// The space after \x1C ends the hex escape; without it the A of ASSIGN would be read as another
// hex digit.
constexpr char kAssignText[] = "\x1C ASSIGN";
constexpr char kBlankSlot[] = "    ";
constexpr char kBlankTitle[] = "                ";

// A slot without a directory record counts as empty. The range of slot is not checked here but in
// HoldsScene.
int Attribute(int slot) {
  const uint8_t* record = GetListDataHost().SceneDirectoryRecord(slot);
  return record ? record[kSceneDirStatusAt] : kStatusEmpty;
}

// Accepts any int, including a list row that stands for no selection: the range test comes first,
// so the directory is not asked about a slot that does not exist.
bool HoldsScene(int slot) {
  const int a = slot >= 0 && slot < SCENE_COUNT ? Attribute(slot) : kStatusEmpty;
  return a == kStatusStored || a == kStatusBuiltIn || a == kStatusProtected;
}

// The last digit goes after the point: slot 57 gives "05.7" and slot 999 gives "99.9", four
// characters like kBlankSlot.
void SlotText(char (&out)[8], int slot) { std::snprintf(out, sizeof out, "%02d.%1d", slot / 10, slot % 10); }

// A blank, then the 16-character title.
void TitleText(char (&out)[kTitleSize + 2], int slot) {
  // The result has the same length for every slot. A missing record or a zero byte gives a blank,
  // so a zero inside the title does not cut the text short.
  out[0] = ' ';
  const uint8_t* record = GetListDataHost().SceneDirectoryRecord(slot);
  for (size_t c = 0; c < kTitleSize; ++c) out[c + 1] = record && record[c] ? static_cast<char>(record[c]) : ' ';
  out[kTitleSize + 1] = '\0';
}

}  // namespace

// One record shared by every instance of the page; being a function static, it outlives the page
// that wrote it.
DirectRecallMemory& DirectRecallPositions() {
  static DirectRecallMemory memory;
  return memory;
}

CFDirectRecall::CFDirectRecall() = default;

// The positions are read before Destroy, while the lists still exist. A page whose scene list was
// never created leaves the remembered positions as they were.
CFDirectRecall::~CFDirectRecall() {
  if (m_SceneList.IsCreated()) {
    DirectRecallMemory& memory = DirectRecallPositions();
    memory.sceneRow = m_SceneList.GetSelRow();
    memory.sceneTop = m_SceneList.GetSelColumn();
    memory.keyRow = m_KeyList.GetSelRow();
  }
  Destroy();
}

int CFDirectRecall::OnCreate() {
  m_ModePanel.Create("MODE", kModePanel, this, DR_MODE_PANEL_ID, GROUP_FILL_DEFAULT);
  m_DirectRecall.Create("DIRECT RECALL", ui::WS_VISIBLE, kDirectRecallRect, &m_ModePanel, DR_DIRECT_RECALL_ID,
                        BUTTON_RADIO, true, ui::kWhite, ui::kBlack);
  m_MuteMaster.Create("MUTE MASTER", ui::WS_VISIBLE, kMuteMasterRect, &m_ModePanel, DR_MUTE_MASTER_ID, BUTTON_RADIO,
                      true, ui::kWhite, ui::kBlack);
  m_AssignLabel.Create("DIRECT RECALL ASSIGN", kAssignLabelRect, this, DR_ASSIGN_LABEL_ID)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  // Only the columns are set up here. The key rows are appended by the first run of SetKeyRow for
  // each key.
  m_KeyList.Create(kKeyListRect, kKeyRows, this, DR_KEY_LIST_ID, false, false);
  m_KeyList.AddColumn(" ", 20, 1);
  m_KeyList.AddColumn("No.", 42, 1);
  m_KeyList.AddColumn("SCENE TITLE", 143, 0);
  m_Assign.Create(kAssignText, ui::WS_VISIBLE, kAssignRect, this, DR_ASSIGN_ID, BUTTON_MOMENTARY, true, ui::kWhite,
                  ui::kBlack);
  m_SceneLabel.Create("SCENE MEMORY", kSceneLabelRect, this, DR_SCENE_LABEL_ID)
      ->SetFont(PAIR_FONT1_WHITE)
      ->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_CENTRE);
  m_SceneList.Create(kSceneListRect, kSceneRows, this, DR_SCENE_LIST_ID, true, false);
  m_SceneList.AddColumn("No.", 42, 1);
  m_SceneList.AddColumn("SCENE TITLE", 130, 0);
  m_SceneList.AddColumn("COMMENT", 245, 0);
  m_SceneList.SetPageSize(kScenePageStep);
  // Rows are added once, in slot order, so that row and slot are the same number. FillSceneRows
  // later replaces their texts without adding any.
  for (int slot = 0; slot < SCENE_COUNT; ++slot) {
    char number[8];
    SlotText(number, slot);
    m_SceneList.AddRow(number, kBlankTitle, "");
  }
  m_NoAssign.Create("NO ASSIGN", ui::WS_VISIBLE, kNoAssignRect, this, DR_NO_ASSIGN_ID, BUTTON_MOMENTARY, true,
                    ui::kWhite, ui::kBlack);
  return 0;
}

void CFDirectRecall::FillSceneRows() {
  for (int slot = 0; slot < SCENE_COUNT; ++slot) {
    char title[kTitleSize + 2];
    // The first character stays a blank and the comment is written after it, hence the + 1 in the
    // call below. SplitSceneComment also needs a place for the events text, which this list does
    // not show.
    char comment[SCENE_COMMENT_TEXT_SIZE + 2] = " ";
    char events[SCENE_EVENT_TEXT_SIZE + 1];
    const uint8_t* record = GetListDataHost().SceneDirectoryRecord(slot);
    if (HoldsScene(slot) && record) {
      TitleText(title, slot);
      SplitSceneComment(comment + 1, events, record + kSceneDirCommentAt);
    } else {
      std::snprintf(title, sizeof title, "%s", kBlankTitle);
      // Padding an empty string to width 32 overwrites the cell with blanks when the slot holds no
      // scene.
      std::snprintf(comment, sizeof comment, "%32s", "");
    }
    m_SceneList.SetRowText(slot, nullptr, title, comment);
  }
  m_SceneList.InvalidateRows();
}

// `rebuilt`: the whole list is rebuilt, when a key on a slot without data shows blank; a
// change of that one key shows its slot number.
void CFDirectRecall::SetKeyRow(int key, bool rebuilt) {
  // Each assignment is a two-byte word, so key 11 is read at address 22. Without a store the key
  // is treated as unassigned.
  const CSystemData* sd = CSystemData::Instance();
  const int w = sd ? sd->GetCommonSetupWord(2 * key) : kUnassigned;
  char number[12];
  std::snprintf(number, sizeof number, "%d", key + 1);
  char slot[8];
  char title[kTitleSize + 2];
  std::snprintf(slot, sizeof slot, "%s", kBlankSlot);
  std::snprintf(title, sizeof title, "%s", kBlankTitle);
  // With word 57 and no scene in that slot, a single change shows "05.7" and a blank title, while
  // a rebuild leaves both blank.
  if (w >= 0 && w < SCENE_COUNT) {
    if (HoldsScene(w)) {
      SlotText(slot, w);
      TitleText(title, w);
    } else if (!rebuilt) {
      SlotText(slot, w);
    }
  }
  // A key beyond the present rows is appended, so row and key agree only if the keys are first
  // added in ascending order, as OnPageRefresh does.
  if (key < m_KeyList.GetRowCount()) {
    m_KeyList.SetRowText(key, number, slot, title);
  } else {
    m_KeyList.AddRow(number, slot, title);
  }
}

// Any nonzero byte means mute master; a missing store reads as direct recall. Both buttons are set
// together so that exactly one is on.
void CFDirectRecall::ShowMode() {
  const CSystemData* sd = CSystemData::Instance();
  const bool mute = sd && sd->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, kConsoleA) != 0;
  m_DirectRecall.SetState(mute ? 0 : 1, false);
  m_MuteMaster.SetState(mute ? 1 : 0, false);
}

// Has to follow every change of the selected scene row, since ASSIGN may be used only on a slot
// that holds a scene.
void CFDirectRecall::RefreshAssign() { m_Assign.SetEnable(HoldsScene(m_SceneList.GetSelRow())); }

// The rows are filled before the selection is restored, and RefreshAssign comes after it because
// it reads the selected row.
void CFDirectRecall::OnPageRefresh() {
  SkinHost& host = GetSkinHost();
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
  FillSceneRows();
  ShowMode();
  for (int k = 0; k < DIRECT_RECALL_KEYS; ++k) SetKeyRow(k, true);
  m_KeyList.InvalidateRows();
  // Taken as a copy, so that a list selection reported during the restore, which makes
  // OnListSelect write to the shared record, cannot alter the values still to be used.
  const DirectRecallMemory memory = DirectRecallPositions();
  m_SceneList.SetSelection(memory.sceneRow, memory.sceneTop, true, true);
  m_KeyList.SetSelection(memory.keyRow, LIST_TOP_AUTO, true, true);
  RefreshAssign();
  host.RegisterPageFocus(&m_DirectRecall, 0);
  if (ui::Window* view = host.MainView()) view->Invalidate(true);
}

void CFDirectRecall::OnClicked(ui::UINT id, int state) {
  CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  const int key = m_KeyList.GetSelRow();
  switch (id) {
    // A report of state 0 writes nothing, so a mode button going off cannot send a value of its
    // own.
    case DR_DIRECT_RECALL_ID:
    case DR_MUTE_MASTER_ID:
      // The buttons follow the console's echo.
      if (state == 1) sd->SetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, id == DR_MUTE_MASTER_ID ? 1 : 0, kConsoleA);
      return;
    case DR_ASSIGN_ID: {
      const int slot = m_SceneList.GetSelRow();
      // Tested again although ASSIGN is enabled by the same rule, because RefreshAssign runs only
      // on a page refresh or a selection and the slot's status can change in between.
      if (!HoldsScene(slot)) {
        sd->ShowViewMessage(MSG_NO_DATA);
        return;
      }
      // With key row 3 and slot 57 selected, the word at address 6 becomes 57. The key's row
      // changes later, in OnCommonSetup.
      if (key >= 0 && key < DIRECT_RECALL_KEYS) sd->SetCommonSetupWord(2 * key, slot);
      return;
    }
    case DR_NO_ASSIGN_ID:
      if (key >= 0 && key < DIRECT_RECALL_KEYS) sd->SetCommonSetupWord(2 * key, kUnassigned);
      return;
    default: return;
  }
}

// Keeps the shared positions current while the page is open. Rows out of range are dropped, so the
// record keeps its last valid row.
void CFDirectRecall::OnListSelect(ui::UINT id, int row) {
  DirectRecallMemory& memory = DirectRecallPositions();
  if (id == DR_SCENE_LIST_ID) {
    if (row < 0 || row >= SCENE_COUNT) return;
    memory.sceneRow = row;
    memory.sceneTop = m_SceneList.GetSelColumn();
    RefreshAssign();
  } else if (id == DR_KEY_LIST_ID && row >= 0 && row < DIRECT_RECALL_KEYS) {
    memory.keyRow = row;
  }
}

// Redraws the keys whose words overlap the changed bytes. The start is rounded down to a whole
// word, a length below 1 counts as 1, and the end is capped after the last key. Address 3 with
// length 2 ends at 5, so words 2 and 4 are redrawn, keys 1 and 2.
void CFDirectRecall::OnCommonSetup(int address, int length) {
  const int end = std::min(address + std::max(length, 1), 2 * DIRECT_RECALL_KEYS);
  for (int a = address - address % 2; a >= 0 && a < end; a += 2) SetKeyRow(a / 2, false);
  if (address < 2 * DIRECT_RECALL_KEYS) m_KeyList.InvalidateRows();
}

bool CFDirectRecall::Exists(ui::UINT id) const {
  switch (id) {
    case DR_DIRECT_RECALL_ID: return m_DirectRecall.IsCreated();
    case DR_MUTE_MASTER_ID: return m_MuteMaster.IsCreated();
    case DR_KEY_LIST_ID: return m_KeyList.IsCreated();
    case DR_SCENE_LIST_ID: return m_SceneList.IsCreated();
    // The scroll bar belongs to the list and is not a member here. The cast lets a const method
    // reach it, just to ask whether it was created.
    case DR_SCENE_BAR_ID: return const_cast<CCList&>(m_SceneList).OwnScrollBar().IsCreated();
    case DR_ASSIGN_ID: return m_Assign.IsCreated();
    case DR_NO_ASSIGN_ID: return m_NoAssign.IsCreated();
    default: return false;
  }
}

// The host is told the new id first, since OnKey asks the host where the focus is. The scene list
// and its bar are one control with two ids, told apart by 0 and 1.
void CFDirectRecall::Focus(ui::UINT id) {
  GetSkinHost().SetFocusId(id);
  switch (id) {
    case DR_DIRECT_RECALL_ID: m_DirectRecall.TakeFocus(); return;
    case DR_MUTE_MASTER_ID: m_MuteMaster.TakeFocus(); return;
    case DR_KEY_LIST_ID: m_KeyList.SetFocusTo(0); return;
    case DR_SCENE_LIST_ID: m_SceneList.SetFocusTo(0); return;
    case DR_SCENE_BAR_ID: m_SceneList.SetFocusTo(1); return;
    case DR_ASSIGN_ID: m_Assign.TakeFocus(); return;
    case DR_NO_ASSIGN_ID: m_NoAssign.TakeFocus(); return;
    default: return;
  }
}

void CFDirectRecall::OnKey(int key, bool shift) {
  const ui::UINT from = GetSkinHost().GetFocusId();
  // Null unless a list's rows have the focus; the scroll bar id is deliberately not matched and
  // has its own branch under the page keys.
  CCList* list = from == DR_KEY_LIST_ID ? &m_KeyList : from == DR_SCENE_LIST_ID ? &m_SceneList : nullptr;
  switch (key) {
    case KEY_UP:
      // The list uses the key itself until it reports that the selection is leaving at the top;
      // only then does the key go on to the focus table. Down works the same way at the other end.
      if (list && list->SelectPrev(from, shift) != LIST_LEAVE_UP) return;
      break;
    case KEY_DOWN:
      if (list && list->SelectNext(from, shift) != LIST_LEAVE_DOWN) return;
      break;
    // Page keys never move the focus. On the scroll bar a positive step is up, 1 row or 10 with
    // shift.
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN: {
      const bool up = key == KEY_PAGE_UP;
      if (list) {
        if (up) list->SelectPrev(from, false);
        else list->SelectNext(from, false);
      } else if (from == DR_SCENE_BAR_ID) {
        const int step = shift ? kShiftScroll : 1;
        m_SceneList.ScrollBy(up ? step : -step);
      }
      return;
    }
    case KEY_ENTER:
      // The mode buttons go straight to OnClicked with state 1, the one state it acts on for them,
      // while ASSIGN and NO ASSIGN are worked through the button itself.
      if (from == DR_DIRECT_RECALL_ID || from == DR_MUTE_MASTER_ID) OnClicked(from, 1);
      if (from == DR_ASSIGN_ID) m_Assign.SetState(0, true);
      if (from == DR_NO_ASSIGN_ID) m_NoAssign.SetState(0, true);
      return;
    default: break;
  }
  // Exists is passed in so that the walk can skip controls that were not created.
  const ui::UINT target = DirectRecallFocusTarget(from, key, [this](ui::UINT id) { return Exists(id); });
  if (target != DR_NO_MOVE) Focus(target);
}

ui::LRESULT CFDirectRecall::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const int a = static_cast<int>(wParam);
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case WMU_PAGE_REFRESH: OnPageRefresh(); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_LIST_SELECT: OnListSelect(static_cast<ui::UINT>(wParam), static_cast<int>(lParam)); return 0;
    case WMU_AREA_CONSOLE_SETUP_A:
      if (a == CS_MUTE_DIRECT_RECALL) ShowMode();
      return 0;
    case WMU_AREA_COMMON_SETUP: OnCommonSetup(a, static_cast<int>(lParam)); return 0;
    // Taken without action: the scene rows come from the directory records and are rewritten by
    // FillSceneRows on a page refresh.
    case WMU_AREA_SCENE: return 0;
    case WMU_KEY: OnKey(a, lParam == 1); return 0;
    case WMU_JOG:
      // wParam is unsigned, so it goes through intptr_t to bring back the sign of a backward jog.
      if (GetSkinHost().GetFocusId() == DR_SCENE_BAR_ID) m_SceneList.ScrollBy(static_cast<int>(static_cast<intptr_t>(wParam)));
      return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
