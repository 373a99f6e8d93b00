/*
 * Shows a page of the scene directory and turns keys, jog steps, mouse presses and child-control
 * messages into selection requests and directory edits. A choice of scene goes through Request,
 * which only asks the parent; the parent's answer comes back through Select. Scrolling is the
 * exception, as OnVScroll calls Select itself. Create computes the child ids and Classify takes
 * them apart again, so the two must agree. The top scene, column set and focus column live in
 * gState, and the buttons and text of each row are derived from the directory record of scene top
 * + row. Edits write that record first, then save it and tell the parent.
 */
#include "controls/lists/lib_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/base/control_styles.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/list_scroll.h"
#include "controls/lists/scene_comment.h"
#include "controls/lists/scene_list_tables.h"
#include "controls/text/font_colour_pair_table.h"
#include "data/maps/setup_addresses.h"
#include "data/records/library_layout.h"
#include "platform/ui/shell_state.h"

namespace {

// The increment mode of the next-scene keys in Common Setup: 0 every scene, 2 stored ones.
constexpr int kIncrementModeAt = 51;
constexpr int kIncrementEvery = 0;
constexpr int kIncrementBlankSkip = 2;
constexpr int kDirectRecallWords = 12;  // Common Setup words 0, 2, ... 22
constexpr int kSceneEntryEvent = 336;
constexpr int kCurrentSceneMemory = 3;
constexpr int kTcEventsEnabledByte = 0;
constexpr uint8_t kTcEventsEnabledBit = 0x80;

// Rows repeat every 17 pixels below the header, so row 2 covers y 73 to 89 and thirteen rows end
// at 260. Create, OnPress and PaintRow share these numbers; the literals 22 and 39 in PaintHeader
// have to follow any change here.
constexpr int kRowsTop = 39;
constexpr int kRowPitch = 17;
constexpr int kHeaderBottom = 21;
constexpr int kListRightInset = 14;
constexpr int kGridRight = 755;
constexpr int kNumberButtonWidth = 16;
constexpr int kLinkButtonWidth = 32;
constexpr int kReadOnlyBitmap = 560;
constexpr int kFocusScrollBar = 7;
constexpr int kShiftStep = 10;

constexpr ui::COLORREF kDarkGrey = ui::RGB(64, 64, 64);
constexpr ui::COLORREF kGrey = ui::RGB(128, 128, 128);
constexpr ui::COLORREF kLightGrey = ui::RGB(192, 192, 192);
constexpr ui::COLORREF kBackground = 0xFFFFE7;

// Classify returns these values as ChildId::kind, whose numbers are also listed in the header, so
// both places change together.
enum ChildKind { kList = 0, kProtect = 1, kNumber = 2, kLink = 3, kBar = 4, kOther = 5 };

// There is one instance for all lists: two browsers open at once would share their top scene,
// column set and focus column.
SceneListMemory gState;

const SceneListColumnDef& Column(int c) { return SceneListColumnTable[static_cast<size_t>(c)]; }

}  // namespace

SceneListMemory& SceneListState() { return gState; }
// Only the stored values change. An open list is not told; Create is what carries them into the
// scroll bar and the buttons.
void ResetSceneListState() { gState = {}; }

CCLibBrowser::CCLibBrowser() {
  ui::Bitmap::FromResource(kReadOnlyBitmap);
  for (size_t i = 0; i < m_HeaderText.size(); ++i) {
    // PaintHeader picks these texts by index: the column number itself for column heads, a
    // SCENE_HEADER_ index for the others.
    m_HeaderText[i].SetText(SceneListHeaderTexts[i]);
    m_HeaderText[i].SetFont(i < 3 ? PAIR_FONT1_WHITE : PAIR_FONT1_BLACK);
    m_HeaderText[i].SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  }
}

// The child controls are members and are gone before the base destructor runs, so the window is
// destroyed here while they still exist.
CCLibBrowser::~CCLibBrowser() { Destroy(); }

// Lays out the children for all thirteen rows whatever the height, and SetColumnSet at the end
// hides those that do not fit. A height of 260 gives (260 - 39) / 17 = 13 visible rows, a height
// of 200 gives 9.
CCLibBrowser* CCLibBrowser::Create(const ui::Rect& rect, ui::Window* parent, ui::UINT id) {
  m_nId = id;
  m_nVisibleRows = std::clamp((rect.Height() - kRowsTop) / kRowPitch, 0, SCENE_LIST_MAX_ROWS);
  ui::Window::Create(parent, rect, id, ui::WS_CHILD | ui::WS_VISIBLE | WS_TABSTOP, ui::gstrListClass);
  const ui::Rect client = GetClientRect();
  m_rcList = {client.left, client.top, client.right - kListRightInset, client.bottom};
  for (int r = 0; r < SCENE_LIST_MAX_ROWS; ++r) {
    const int y = kRowsTop + kRowPitch * r;
    // Each row owns seven ids from base + 2 on: protect, three number buttons, three LINK buttons.
    // The list itself has id and the scroll bar id + 1, which is why the rows start at 2.
    const ui::UINT base = id + 7 * static_cast<ui::UINT>(r);
    const SceneListColumnDef& p = Column(SCOL_PROTECT);
    ProtectButton(r).Create("OFF", ui::WS_CHILD | ui::WS_VISIBLE, {p.x, y, p.x + 60, y + 16}, this, base + 2, BUTTON_TOGGLE, true,
                            ui::kWhite, ui::kBlack);
    // The badge lies over the protect button and has the same id, so messages from either count as
    // the protect column. RefreshRow shows one of the two.
    ReadOnlyBadge(r).Create("", {p.x, y + 1, p.x + 61, y + 17}, this, base + 2);
    ReadOnlyBadge(r).SetBitmap(kReadOnlyBitmap)->SetFocusable(true, true)->Show(false);
    for (int g = 0; g < SCENE_LIBRARY_GROUPS; ++g) {
      // The number and title columns must alternate group by group in the column table for the 2 *
      // g step to land on the right one.
      const SceneListColumnDef& n = Column(SCOL_UNIT_NUMBER + 2 * g);
      const SceneListColumnDef& t = Column(SCOL_UNIT_TITLE + 2 * g);
      NumberButton(r, g).Create("\x06", ui::WS_CHILD | ui::WS_VISIBLE, {n.x, y + 1, n.x + kNumberButtonWidth - 1, y + 17}, this,
                                base + 3 + static_cast<ui::UINT>(g), BUTTON_MOMENTARY, true, ui::kWhite, ui::kBlack);
      const int right = t.x + t.width;
      LinkButton(r, g).Create("LINK", ui::WS_CHILD | ui::WS_VISIBLE, {right - kLinkButtonWidth, y + 1, right - 1, y + 17}, this,
                              base + 6 + static_cast<ui::UINT>(g), BUTTON_TOGGLE, true, ui::kWhite, ui::kBlack);
    }
  }
  m_ScrollBar.Create({client.right - SCROLL_BAR_THICKNESS, client.top + kHeaderBottom}, this, client.Height() - kHeaderBottom, true,
                     false, id + 1);
  m_ScrollBar.SetRange(0, SCENE_LIST_SCENES - m_nVisibleRows, false);
  // The stored top may come from a list with fewer rows; with thirteen rows the last valid top is
  // 987.
  gState.top = std::clamp(gState.top, 0, SCENE_LIST_SCENES - m_nVisibleRows);
  m_ScrollBar.SetPos(gState.top, false);
  SetColumnSet(gState.columnSet);
  return this;
}

// Reverses the id layout of Create. For m_nId + 12, k is 10, which gives row 1 and part 3: the
// number button of group 2, focus column 5. Number buttons get the odd focus columns 1, 3, 5 and
// LINK buttons the even ones 2, 4, 6.
CCLibBrowser::ChildId CCLibBrowser::Classify(ui::UINT id) const {
  if (id == m_nId) return {kList, 0, 0, 0};
  if (id == m_nId + 1) return {kBar, kFocusScrollBar, 0, 0};
  const int k = static_cast<int>(id) - static_cast<int>(m_nId) - 2;
  if (k < 0 || k >= 7 * SCENE_LIST_MAX_ROWS) return {kOther, 0, 0, 0};
  const int row = k / 7;
  const int part = k % 7;
  if (part == 0) return {kProtect, 0, row, 0};
  if (part <= 3) return {kNumber, 1 + 2 * (part - 1), row, part - 1};
  return {kLink, 2 + 2 * (part - 4), row, part - 4};
}

// A scene without a record counts as empty, so callers can compare the result without a null
// check. The range test relies on kStatusProtected being the highest status value.
int CCLibBrowser::Attribute(int scene) const {
  const uint8_t* record = GetListDataHost().SceneDirectoryRecord(scene);
  const int a = record ? record[kSceneDirStatusAt] : kStatusEmpty;
  // An attribute the directory should not hold shows as an empty scene.
  return a <= kStatusProtected ? a : kStatusEmpty;
}

bool CCLibBrowser::LinksLocked() const {
  const uint8_t* tc = GetListDataHost().TcEventImage();
  return tc && (tc[kTcEventsEnabledByte] & kTcEventsEnabledBit);
}

// Finds the scene a key or jog step leads to without selecting it. The result is a valid scene
// number as long as the step stays within one list length, and it equals m_nSel when there is
// nowhere to go or the mode is neither of the two handled.
int CCLibBrowser::NextIndex(int step, bool wrap) const {
  switch (GetListDataHost().GetCommonSetupByte(kIncrementModeAt)) {
    case kIncrementEvery: {
      int n = m_nSel + step;
      if (!wrap) return std::clamp(n, 0, SCENE_LIST_SCENES - 1);
      // One correction is enough for steps shorter than the list: from 995 a step of 10 gives 1005
      // and then 5.
      if (n < 0) n += SCENE_LIST_SCENES;
      if (n > SCENE_LIST_SCENES - 1) n -= SCENE_LIST_SCENES;
      return n;
    }
    // Only the sign of the step counts here, so a shifted step of 10 also stops at the next scene
    // that holds something. Empty and protected empty scenes are passed over.
    case kIncrementBlankSkip: {
      const int dir = step < 0 ? -1 : 1;
      int n = m_nSel;
      for (int walked = 0; walked < SCENE_LIST_SCENES; ++walked) {
        n += dir;
        if (n < 0 || n >= SCENE_LIST_SCENES) {
          if (!wrap) return m_nSel;
          n = n < 0 ? SCENE_LIST_SCENES - 1 : 0;
        }
        // A full turn that comes back to the start means no other scene qualifies.
        if (n == m_nSel) return m_nSel;
        const int a = Attribute(n);
        if (a == kStatusStored || a == kStatusBuiltIn || a == kStatusProtected) return n;
      }
      return m_nSel;
    }
    default: return m_nSel;
  }
}

// Changes nothing in the list itself. Without a parent the request is dropped and the selection
// stays as it is.
void CCLibBrowser::Request(int scene) {
  if (GetParent()) GetParent()->SendMessage(WMU_LIST_SELECT, m_nId, std::clamp(scene, 0, SCENE_LIST_SCENES - 1));
}

// Gives -1 for a scene that is scrolled out of view, which the toggles use to refuse edits of rows
// nobody sees.
int CCLibBrowser::RowOf(int scene) const {
  const int r = scene - gState.top;
  return r >= 0 && r < m_nVisibleRows ? r : -1;
}

// When the selection is off the page the nearest edge row stands in: top 20 with scene 5 selected
// gives row 0. The inner max keeps the clamp bounds in order when no row fits.
int CCLibBrowser::SelectedRow() const { return std::clamp(m_nSel - gState.top, 0, std::max(m_nVisibleRows - 1, 0)); }

// The list marks a single scene, so the count is fixed at 1.
int CCLibBrowser::GetFirstMarked(int& count) const {
  count = 1;
  return m_nSel;
}

// Outside column set 0 the number and LINK buttons are hidden, so each focus column except the
// scroll bar falls back to the protect position. There the badge or the button is returned,
// whichever RefreshRow last showed.
ui::Window* CCLibBrowser::ControlAt(int focusColumn, int row) {
  if (focusColumn == kFocusScrollBar) return &m_ScrollBar;
  if (row < 0 || row >= m_nVisibleRows) return nullptr;
  if (focusColumn == 0 || gState.columnSet != 0) {
    if (m_abBadgeShown[static_cast<size_t>(row)]) return &ReadOnlyBadge(row);
    return &ProtectButton(row);
  }
  const int group = (focusColumn - 1) / 2;
  return focusColumn % 2 == 1 ? static_cast<ui::Window*>(&NumberButton(row, group)) : &LinkButton(row, group);
}

void CCLibBrowser::FocusControl(int focusColumn, int row) {
  ui::Window* control = ControlAt(focusColumn, row);
  // A control that already has the focus is left alone, so no second round of focus messages
  // starts.
  if (control && ui::Window::GetFocus() != control) control->SetFocus();
}

// Applies a selection without notifying the parent, so a parent can call it in answer to
// WMU_LIST_SELECT without starting a loop. A requested top is used only if the scene is visible
// from it; otherwise the page scrolls just far enough. With thirteen rows from top 10, scene 30
// moves the top to 30 - 13 + 1 = 18.
void CCLibBrowser::Select(int scene, int top, bool focus) {
  scene = std::clamp(scene, 0, SCENE_LIST_SCENES - 1);
  int newTop = gState.top;
  if (top != LIST_TOP_AUTO && scene >= top && scene <= top + m_nVisibleRows - 1) {
    newTop = top;
  } else if (scene < newTop) {
    newTop = scene;
  } else if (scene > newTop + m_nVisibleRows - 1) {
    newTop = scene - m_nVisibleRows + 1;
  }
  newTop = std::clamp(newTop, 0, SCENE_LIST_SCENES - m_nVisibleRows);
  m_nSel = scene;
  if (newTop != gState.top) {
    gState.top = newTop;
    m_ScrollBar.SetPos(newTop, true);
  }
  if (focus) FocusControl(gState.focusColumn, scene - newTop);
  InvalidateRows();
}

// Number and LINK buttons belong to set 0 alone. The protect button or badge stays in every set
// and is handled by RefreshRow.
void CCLibBrowser::SetColumnSet(int set) {
  gState.columnSet = std::clamp(set, 0, SCENE_COLUMN_SETS - 1);
  for (int r = 0; r < SCENE_LIST_MAX_ROWS; ++r) {
    const bool shown = gState.columnSet == 0 && r < m_nVisibleRows;
    for (int g = 0; g < SCENE_LIBRARY_GROUPS; ++g) {
      NumberButton(r, g).Show(shown);
      LinkButton(r, g).Show(shown);
    }
  }
  InvalidateRows();
}

void CCLibBrowser::InvalidateRows() {
  RefreshRows();
  RedrawNow(*this);
}

void CCLibBrowser::RefreshRows() {
  for (int r = 0; r < SCENE_LIST_MAX_ROWS; ++r) RefreshRow(r);
}

void CCLibBrowser::RefreshRow(int r) {
  // SetColumnSet and InvalidateRows can be called before Create, when there are no child windows
  // to update.
  if (!IsCreated()) return;
  CCButton& protect = ProtectButton(r);
  CCLabel& badge = ReadOnlyBadge(r);
  if (r >= m_nVisibleRows) {
    protect.Show(false);
    badge.Show(false);
    return;
  }
  const int a = Attribute(gState.top + r);
  const bool simulated = GetSkinHost().IsVirtualCmuActive();
  const bool readOnly = a == kStatusBuiltIn || a == kStatusProtectedEmpty;
  // ControlAt reads this flag to focus the visible one of the two overlapping controls.
  m_abBadgeShown[static_cast<size_t>(r)] = readOnly;
  badge.Show(readOnly);
  protect.Show(!readOnly);
  protect.SetText(a == kStatusProtected ? "ON" : "OFF");
  protect.SetState(a == kStatusProtected ? 1 : 0, false);
  // Built-in and empty scenes have no protection to switch, and nothing can be switched while the
  // virtual CMU is inactive.
  protect.SetEnable((a == kStatusStored || a == kStatusProtected) && simulated);
  if (gState.columnSet != 0) return;
  const uint8_t* record = GetListDataHost().SceneDirectoryRecord(gState.top + r);
  // The record test belongs to this flag: the loop below reads the record only when linked is
  // true.
  const bool linked = a != kStatusEmpty && a != kStatusProtectedEmpty && record;
  const bool editable = linked && a == kStatusStored && !LinksLocked() && simulated;
  for (int g = 0; g < SCENE_LIBRARY_GROUPS; ++g) {
    NumberButton(r, g).SetEnable(editable);
    LinkButton(r, g).SetEnable(editable);
    // The flag bit means off, so a clear bit lights the button. Protected and built-in scenes
    // still show their links, though their buttons are disabled.
    LinkButton(r, g).SetState(linked && !(record[kSceneDirUnitLinkAt + g] & kLibraryLinkOff) ? 1 : 0, false);
  }
}

// Switches a scene between stored and protected; other states, scenes off the page and missing
// records are left untouched. The status is written before RefreshRow, because the row's buttons
// are derived from it.
void CCLibBrowser::ToggleProtect(int scene, bool on) {
  const int a = Attribute(scene);
  const int r = RowOf(scene);
  uint8_t* record = GetListDataHost().SceneDirectoryRecord(scene);
  if ((a != kStatusStored && a != kStatusProtected) || r < 0 || !record) return;
  ListDataHost& data = GetListDataHost();
  record[kSceneDirStatusAt] = static_cast<uint8_t>(on ? kStatusProtected : kStatusStored);
  RefreshRow(r);
  data.ResetGlobalPasteUndo();
  data.SaveSceneDirectoryEntry(scene);
  if (GetParent()) GetParent()->SendMessage(WMU_SCENE_ENTRY_CHANGED, static_cast<ui::WPARAM>(scene), SCENE_ENTRY_PROTECT);
  data.MarkRemoteSceneDirty(scene);
}

// Works only on stored scenes, so protection has to be taken off before a link can change.
void CCLibBrowser::ToggleLink(int scene, int group, int state) {
  const int r = RowOf(scene);
  uint8_t* record = GetListDataHost().SceneDirectoryRecord(scene);
  if (Attribute(scene) != kStatusStored || r < 0 || !record) return;
  ListDataHost& data = GetListDataHost();
  data.ResetGlobalPasteUndo();
  // Flipping just the flag bit keeps the library number in the same byte, so switching the link
  // back on finds the same entry.
  record[kSceneDirUnitLinkAt + group] ^= kLibraryLinkOff;
  LinkButton(r, group).SetState(state, false);
  data.SaveSceneDirectoryEntry(scene);
  SendSceneEntryEvent(scene);
  if (GetParent()) GetParent()->SendMessage(WMU_SCENE_ENTRY_CHANGED, static_cast<ui::WPARAM>(scene), SCENE_ENTRY_LINK);
}

void CCLibBrowser::SendSceneEntryEvent(int scene) {
  ListDataHost& data = GetListDataHost();
  if (scene == data.GetConsoleSetupWord(CS_CURRENT_SCENE)) data.MarkCurrentSceneModified();
  data.SendEventWord(kSceneEntryEvent, scene);
  for (int k = 0; k < kDirectRecallWords; ++k) {
    if (data.GetCommonSetupWord(2 * k) == scene) {
      // A direct-recall key names the scene: the console shows its new links.
      data.ResendCommonSetup(0, 2 * kDirectRecallWords);
      // One resend covers the whole range of keys, even if several of them name this scene.
      break;
    }
  }
}

// Moves along protect, number and LINK of each group and then the scroll bar, from which the key
// leaves the list. Shift goes straight to the bar. In the other column sets the only stops are
// protect and the bar.
int CCLibBrowser::KeyRight(const ChildId& f, bool shift) {
  if (gState.columnSet != 0) {
    if (f.kind == kBar) return LIST_LEAVE_RIGHT;
    m_ScrollBar.SetFocus();
    return LIST_KEY_HANDLED;
  }
  if (shift) {
    m_ScrollBar.SetFocus();
    return LIST_KEY_HANDLED;
  }
  switch (f.kind) {
    case kProtect: FocusControl(1, f.row); return LIST_KEY_HANDLED;
    case kNumber: FocusControl(f.focusColumn + 1, f.row); return LIST_KEY_HANDLED;
    case kLink:
      if (f.group + 1 < SCENE_LIBRARY_GROUPS) {
        FocusControl(f.focusColumn + 1, f.row);
      } else {
        m_ScrollBar.SetFocus();
      }
      return LIST_KEY_HANDLED;
    default: return LIST_LEAVE_RIGHT;
  }
}

int CCLibBrowser::KeyLeft(const ChildId& f) {
  if (gState.columnSet != 0) {
    if (f.kind != kBar) return LIST_LEAVE_LEFT;
    FocusControl(0, SelectedRow());
    return LIST_KEY_HANDLED;
  }
  switch (f.kind) {
    case kNumber: FocusControl(f.focusColumn - 1, f.row); return LIST_KEY_HANDLED;   // protect, or the LINK before
    case kLink: FocusControl(f.focusColumn - 1, f.row); return LIST_KEY_HANDLED;
    // The bar belongs to no row, so the way back leads to the last LINK button, column 6, of the
    // selected row.
    case kBar: FocusControl(6, SelectedRow()); return LIST_KEY_HANDLED;
    default: return LIST_LEAVE_LEFT;
  }
}

int CCLibBrowser::HandleKey(int key, bool shift) {
  const ChildId f = Classify(GetSkinHost().GetFocusId());
  const bool rowControl = f.kind == kProtect || f.kind == kNumber || f.kind == kLink;
  switch (key) {
    case KEY_UP: {
      const int target = NextIndex(-1, false);
      if (!rowControl || shift) return LIST_LEAVE_UP;
      Request(target);
      return LIST_KEY_HANDLED;
    }
    case KEY_DOWN: {
      const int target = NextIndex(1, false);
      // The target equals the selection at the last scene, or in skip mode when no filled scene
      // follows; the key then goes to the page.
      if (!rowControl || shift || target > SCENE_LIST_SCENES - 1 || target == m_nSel) return LIST_LEAVE_DOWN;
      Request(target);
      return LIST_KEY_HANDLED;
    }
    case KEY_RIGHT: return KeyRight(f, shift);
    case KEY_LEFT: return KeyLeft(f);
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN: {
      const bool up = key == KEY_PAGE_UP;
      if (f.kind == kBar) {
        // The bar turned around: PageUp shows the rows below.
        const ui::WPARAM code = up ? (shift ? ui::SB_PAGEDOWN : ui::SB_LINEDOWN) : (shift ? ui::SB_PAGEUP : ui::SB_LINEUP);
        // Sent to the list itself so that keys take the same path through OnVScroll as the mouse
        // on the bar.
        SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<int>(code), gState.top), reinterpret_cast<ui::LPARAM>(&m_ScrollBar));
        return LIST_KEY_HANDLED;
      }
      const int step = shift ? kShiftStep : 1;
      // The page keys wrap around, unlike the arrows and the jog: in the every-scene mode
      // Shift+PageUp from scene 3 gives -7 and then 993.
      Request(NextIndex(up ? -step : step, true));
      return LIST_KEY_HANDLED;
    }
    default: return LIST_KEY_HANDLED;
  }
}

// Positive steps lead to lower scene numbers, and the ends of the list stop the movement.
void CCLibBrowser::OnJog(int steps, bool shift) { Request(NextIndex(-steps * (shift ? kShiftStep : 1), false)); }

void CCLibBrowser::OnPress(ui::Point at) {
  int row = -1;
  for (int r = 0; r < m_nVisibleRows; ++r) {
    if (at.y >= kRowsTop + kRowPitch * r && at.y < kRowsTop + kRowPitch * (r + 1)) row = r;
  }
  if (row < 0) return;
  int column = SCOL_NUMBER;
  const SceneListColumnSet& set = SceneListColumnSets[static_cast<size_t>(gState.columnSet)];
  // The last column that starts at or left of the point wins, which needs the set's columns in
  // left-to-right order.
  for (int i = 0; i < set.count; ++i) {
    if (Column(set.columns[i]).x - 1 <= at.x) column = set.columns[i];
  }
  int focusColumn = 0;
  // A press on a title cell focuses the number button of its group; the LINK buttons take their
  // own presses.
  if (column == SCOL_UNIT_NUMBER || column == SCOL_UNIT_TITLE) focusColumn = 1;
  if (column == SCOL_PATCH_NUMBER || column == SCOL_PATCH_TITLE) focusColumn = 3;
  if (column == SCOL_NAME_NUMBER || column == SCOL_NAME_TITLE) focusColumn = 5;
  FocusControl(focusColumn, row);
  Request(gState.top + row);
}

void CCLibBrowser::OnChildPressed(ui::UINT id) {
  const ChildId c = Classify(id);
  if (c.kind != kProtect && c.kind != kNumber && c.kind != kLink) return;
  // Pressing a button selects its row before the click is handled; a row already selected needs no
  // new request.
  if (gState.top + c.row != m_nSel) Request(gState.top + c.row);
}

void CCLibBrowser::OnChildClicked(ui::UINT id, ui::LPARAM state) {
  const ChildId c = Classify(id);
  const int scene = gState.top + c.row;
  switch (c.kind) {
    case kProtect: ToggleProtect(scene, state == 1); break;
    case kNumber:
      // A number click edits nothing here: the parent gets the group, 0 to 2, and acts on it.
      if (Attribute(scene) == kStatusStored && GetParent()) {
        GetParent()->SendMessage(WMU_SCENE_ENTRY_CHANGED, static_cast<ui::WPARAM>(scene), c.group);
      }
      break;
    case kLink: ToggleLink(scene, c.group, static_cast<int>(state)); break;
    default: break;
  }
}

void CCLibBrowser::OnChildFocus(ui::UINT id) {
  const ChildId c = Classify(id);
  if (c.kind == kOther) return;
  // The list's own id names no column, so the remembered one survives when the focus lands on the
  // list itself.
  if (c.kind != kList) gState.focusColumn = c.focusColumn;
  if (GetParent()) GetParent()->SendMessage(WMU_CONTROL_FOCUS, m_nId, 0);
}

// The list hands the focus on to a control in the selected row, or to the scroll bar if that was
// the last column used in set 0.
void CCLibBrowser::OnSetFocus() { FocusControl(gState.columnSet == 0 ? gState.focusColumn : 0, SelectedRow()); }

void CCLibBrowser::OnVScroll(ui::WPARAM wParam, ui::LPARAM lParam) {
  if (reinterpret_cast<CCScrollBar*>(lParam) != &m_ScrollBar) return;
  int min = 0;
  int max = 0;
  m_ScrollBar.GetRange(min, max);
  const int top = gState.top;
  const int next = ScrollTarget(wParam, top, m_nVisibleRows, min, max);
  // While the thumb is dragged the list moves its own selection without asking the page. The end
  // of the scroll sends the final scene, so that the page catches up.
  if (ui::LOWORD(wParam) == ui::SB_ENDSCROLL) {
    Request(m_nSel);
  } else if (next != top) {
    // The selection is pulled along to stay on the page: scene 5 with a new top of 20 becomes
    // scene 20.
    const int sel = std::clamp(m_nSel, next, next + m_nVisibleRows - 1);
    Select(sel, next, true);
    if (!IsThumbCode(wParam)) Request(sel);
  }
  if (GetParent()) GetParent()->SendMessage(ui::WM_VSCROLL, PassedScroll(wParam, gState.top), lParam);
}

void CCLibBrowser::DrawText(ui::DC& dc, const char* text, const ui::Rect& rect, int pair) {
  m_CellText.SetFont(pair);
  m_CellText.SetAlign(TEXT_ALIGN_CENTRE, TEXT_ALIGN_CENTRE);
  m_CellText.SetText(text);
  m_CellText.Draw(dc, rect);
}

void CCLibBrowser::PaintHeader(ui::DC& dc) {
  const int set = gState.columnSet;
  // Fills one header cell and draws a header text over it; a text index of -1 leaves the cell
  // plain.
  auto band = [&](int x0, int x1, int y0, int y1, ui::COLORREF fill, int text) {
    const ui::Rect r{x0, y0, x1, y1};
    dc.FillSolidRect(r, fill);
    if (text >= 0) m_HeaderText[static_cast<size_t>(text)].Draw(dc, r);
  };
  band(2, 216, 1, 21, kDarkGrey, -1);
  for (int c = SCOL_NUMBER; c <= SCOL_PROTECT; ++c) band(Column(c).x, Column(c).x + Column(c).width, 22, 39, kGrey, c);
  const int left = Column(SCOL_UNIT_NUMBER).x;
  if (set == 0) {
    band(left, kGridRight, 1, 21, kGrey, SCENE_HEADER_LIBRARY_LINK);
    for (int c = SCOL_UNIT_NUMBER; c <= SCOL_NAME_TITLE; ++c) band(Column(c).x, Column(c).x + Column(c).width, 22, 39, kLightGrey, c);
  } else if (set == 1) {
    for (int c : {SCOL_TIME_STAMP, SCOL_COMMENT}) {
      band(Column(c).x, Column(c).x + Column(c).width, 1, 21, kGrey, c);
      band(Column(c).x, Column(c).x + Column(c).width, 22, 39, kLightGrey, c == SCOL_TIME_STAMP ? SCENE_HEADER_DATE_TIME : -1);
    }
  } else {
    band(left, kGridRight, 1, 21, kGrey, SCENE_HEADER_MIDI_EVENT);
    band(left, kGridRight, 22, 39, kLightGrey, -1);
  }
  dc.FillSolidRect({2, 21, kGridRight, 23}, ui::kBlack);
  dc.FillSolidRect({2, 39, kGridRight, 41}, ui::kBlack);
  const ui::Rect box{757, 1, 770, 22};
  dc.FillSolidRect(box, kDarkGrey);
  dc.FrameRect(box, ui::kBlack);
}

void CCLibBrowser::PaintRow(ui::DC& dc, int r) {
  const int scene = gState.top + r;
  const bool marked = scene == m_nSel;
  const int y = kRowsTop + kRowPitch * r;
  const uint8_t* record = GetListDataHost().SceneDirectoryRecord(scene);
  const int a = Attribute(scene);
  char comment[SCENE_COMMENT_TEXT_SIZE + 1] = {};
  char events[SCENE_EVENT_TEXT_SIZE + 1] = {};
  if (record) SplitSceneComment(comment, events, record + kSceneDirCommentAt);
  const SceneListColumnSet& set = SceneListColumnSets[static_cast<size_t>(gState.columnSet)];
  for (int i = 0; i < set.count; ++i) {
    const int c = set.columns[i];
    if (c == SCOL_PROTECT) continue;
    ui::Rect cell{Column(c).x + 1, y, Column(c).x + 1 + Column(c).width, y + kRowPitch};
    const bool number = c == SCOL_UNIT_NUMBER || c == SCOL_PATCH_NUMBER || c == SCOL_NAME_NUMBER;
    const bool libraryTitle = c == SCOL_UNIT_TITLE || c == SCOL_PATCH_TITLE || c == SCOL_NAME_TITLE;
    // The buttons are child windows inside these cells, so text and marking keep clear of their 16
    // and 32 pixels.
    if (number) cell.left += kNumberButtonWidth;
    if (libraryTitle) cell.right -= kLinkButtonWidth;
    if (marked) dc.FillSolidRect({cell.left, cell.top + 1, cell.right - 1, cell.bottom - 1}, ui::kBlack);
    // This buffer serves every column, so it must hold the longest field copied below; the zero
    // fill terminates texts that fill their field.
    char text[SCENE_EVENT_TEXT_SIZE + 1] = {};
    if (c == SCOL_NUMBER) {
      // Scene numbers are shown in tenths: 5 becomes 00.5 and 123 becomes 12.3.
      std::snprintf(text, sizeof text, "%02d.%d", scene / 10, scene % 10);
    } else if (record && c == SCOL_TITLE) {
      std::memcpy(text, record + kSceneDirTitleAt, kTitleSize);
    } else if (record && c == SCOL_TIME_STAMP) {
      std::memcpy(text, record + kSceneDirTimeAt, kTimeTextSize);
    } else if (c == SCOL_COMMENT) {
      std::memcpy(text, comment, SCENE_COMMENT_TEXT_SIZE);
    } else if (c == SCOL_MIDI_EVENT) {
      std::memcpy(text, events, SCENE_EVENT_TEXT_SIZE);
    } else if (record && (number || libraryTitle) && a != kStatusEmpty && a != kStatusProtectedEmpty) {
      // Number and title of a group are neighbours in the column order, so offsets 0 and 1 give
      // group 0, 2 and 3 group 1, 4 and 5 group 2.
      const int group = (c - SCOL_UNIT_NUMBER) / 2;
      const int library = record[kSceneDirUnitLinkAt + group] & kLibraryLinkNumberMask;
      if (number) {
        std::snprintf(text, sizeof text, "%02d", library);
      } else {
        uint8_t entry[kLibraryHeaderSize] = {};
        // A number past its library shows no title.
        if (GetListDataHost().GetLibraryIndexEntry(entry, group, library)) std::memcpy(text, entry, kTitleSize);
      }
    }
    DrawText(dc, text, cell, marked ? PAIR_FONT1_LIGHT_CYAN : PAIR_FONT1_BLACK);
  }
  dc.FillSolidRect({m_rcList.left, y + kRowPitch, m_rcList.right, y + kRowPitch + 2}, ui::kBlack);
}

// Runs after the rows so that the lines lie over the cell fills. A line starting at 22 leaves the
// group heading above it undivided, one starting at 0 cuts through it.
void CCLibBrowser::PaintGrid(ui::DC& dc) {
  const ui::Rect client = GetClientRect();
  const int set = gState.columnSet;
  auto vline = [&](int c, int top, int width) {
    dc.FillSolidRect({Column(c).x - 1, top, Column(c).x - 1 + width, client.bottom}, ui::kBlack);
  };
  vline(SCOL_TITLE, 22, 2);
  vline(SCOL_PROTECT, 22, 2);
  vline(SCOL_UNIT_NUMBER, 0, 2);
  if (set == 0) {
    for (int c : {SCOL_UNIT_TITLE, SCOL_PATCH_TITLE, SCOL_NAME_TITLE}) vline(c, 22, 1);
    for (int c : {SCOL_PATCH_NUMBER, SCOL_NAME_NUMBER}) vline(c, 22, 2);
  } else if (set == 1) {
    vline(SCOL_COMMENT, 0, 2);
  }
  dc.FrameRect({client.left + 1, client.top + 1, client.right - kListRightInset, client.bottom - 1}, ui::kBlack);
}

void CCLibBrowser::OnPaint() {
  // The buttons are matched to the directory first, so they agree with the text painted from the
  // same records.
  RefreshRows();
  ui::PaintDC dc(this);
  dc.FillSolidRect(GetClientRect(), kBackground);
  PaintHeader(dc);
  for (int r = 0; r < m_nVisibleRows; ++r) PaintRow(dc, r);
  PaintGrid(dc);
}

ui::LRESULT CCLibBrowser::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  const ui::Point at{ui::GET_X_LPARAM(lParam), ui::GET_Y_LPARAM(lParam)};
  switch (msg) {
    case ui::WM_LBUTTONDOWN:
      // A press while the other mouse button is held is ignored, so two buttons together do not
      // select twice.
      if (!(wParam & ui::MK_RBUTTON)) OnPress(at);
      return 0;
    case ui::WM_RBUTTONDOWN:
      if (!(wParam & ui::MK_LBUTTON)) OnPress(at);
      return 0;
    case ui::WM_MOUSEMOVE: ui::Window::SetCursor(at.y >= kRowsTop ? ui::ghHandCursor : ui::ghArrowCursor); return 0;
    case ui::WM_SETFOCUS: OnSetFocus(); return 0;
    case ui::WM_KILLFOCUS: RedrawNow(*this); return 0;
    case ui::WM_PAINT: OnPaint(); return 0;
    case ui::WM_VSCROLL: OnVScroll(wParam, lParam); return 0;
    case WMU_CONTROL_CLICKED: OnChildClicked(static_cast<ui::UINT>(wParam), lParam); return 0;
    case WMU_BUTTON_PRESSED: OnChildPressed(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_CONTROL_FOCUS: OnChildFocus(static_cast<ui::UINT>(wParam)); return 0;
    default: return ui::Window::WindowProc(msg, wParam, lParam);
  }
}
