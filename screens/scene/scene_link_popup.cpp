/*
 * Lets the user pick one of 100 library entries and stores the choice in a link byte of a scene's
 * directory record. The constructor decodes that byte and creates the window; the owner then
 * appends the entries through AddEntry, which selects the linked one when its turn comes.
 * Selecting a row enables or disables OK by the entry's status. OK writes the byte in place and
 * ends with 1 if it changed, and the other ways out through the buttons end with 0. Keys move the
 * focus through a small table that skips controls which can't take it.
 */
#include "screens/scene/scene_link_popup.h"

#include <algorithm>
#include <cstdio>

#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "controls/lists/list_data_host.h"
#include "controls/lists/list_keys.h"
#include "data/records/library_layout.h"
#include "platform/sys/program_messages.h"

namespace {

constexpr ui::Rect kPopupRect{0, 0, 270, 350};
constexpr ui::Point kListOrigin{19, 40};
constexpr int kListRows = 12;
constexpr ui::Rect kOkRect{160, 315, 240, 340};
constexpr ui::Rect kCancelRect{40, 315, 120, 340};
constexpr int kIdleSeconds = 30;
// Equal to kListRows, so a shifted page key moves the list by one full page.
constexpr int kShiftJog = 12;
constexpr int kKindCount = 3;
constexpr const char* kTitles[kKindCount] = {"UNIT LIBRARY LINK", "PATCH LIBRARY LINK", "NAME LIBRARY LINK"};

// Focus moves by offset from the popup's id: {from, up, down, left, right}, 0 no move.
struct LinkFocusRow {
  int from, up, down, left, right;
};
// Following one direction from row to row must end in 0, as it does now (CANCEL, right to OK, then
// 0). A cycle would let the search in OnKey run forever when its targets are unusable.
constexpr LinkFocusRow kFocusTable[] = {
    {SCENE_LINK_LIST_OFFSET, 0, SCENE_LINK_CANCEL_OFFSET, 0, SCENE_LINK_BAR_OFFSET},
    {SCENE_LINK_BAR_OFFSET, 0, SCENE_LINK_OK_OFFSET, SCENE_LINK_LIST_OFFSET, 0},
    {SCENE_LINK_OK_OFFSET, SCENE_LINK_LIST_OFFSET, 0, SCENE_LINK_CANCEL_OFFSET, 0},
    {SCENE_LINK_CANCEL_OFFSET, SCENE_LINK_LIST_OFFSET, 0, 0, SCENE_LINK_OK_OFFSET},
};

const LinkFocusRow* FocusRow(int offset) {
  for (const LinkFocusRow& row : kFocusTable)
    if (row.from == offset) return &row;
  return nullptr;
}

int Target(const LinkFocusRow& row, int key) {
  switch (key) {
    case KEY_UP: return row.up;
    case KEY_DOWN: return row.down;
    case KEY_LEFT: return row.left;
    case KEY_RIGHT: return row.right;
    default: return 0;
  }
}

}  // namespace

// LinkByte needs the slot and the clamped kind, which are set before the body runs; a kind of 5
// becomes 2. Without a record the link counts as 0, an active link to entry 00.
CPSceneLink::CPSceneLink(ui::Window* owner, ui::UINT id, int slot, int kind)
    : m_nBaseId(id), m_nSlot(slot), m_nKind(std::clamp(kind, 0, kKindCount - 1)) {
  const uint8_t* link = LinkByte();
  m_nOpeningLink = link ? *link : 0;
  m_nNumber = m_nOpeningLink & kLibraryLinkNumberMask;
  // An entry number beyond the library counts as an active link to entry 00.
  if (m_nNumber >= SCENE_LINK_ENTRIES) m_nNumber = m_nOpeningLink = 0;
  // Tested after the range check, so an out-of-range link has lost its off flag too and shows as
  // active.
  m_bLinkActive = (m_nOpeningLink & kLibraryLinkOff) == 0;
  m_nSelRow = m_nNumber;
  // Comes last, because OnCreate can run inside it and the title needs the clamped kind.
  Create(kTitles[m_nKind], kPopupRect, owner, kIdleSeconds);
}

CPSceneLink::~CPSceneLink() { Destroy(); }

// The unit, patch and name links are three consecutive bytes, indexed by kind. The pointer leads
// into the host's record, so a write through it changes the record itself; it is fetched again for
// each use and is null when the slot has no record.
uint8_t* CPSceneLink::LinkByte() const {
  uint8_t* record = GetListDataHost().SceneDirectoryRecord(m_nSlot);
  return record ? record + kSceneDirUnitLinkAt + m_nKind : nullptr;
}

int CPSceneLink::OnCreate() {
  if (CPBase::OnCreate() == -1) return -1;
  m_List.Create(kListOrigin, kListRows, 0, SCENE_LINK_ENTRIES - 1, this, m_nBaseId + SCENE_LINK_LIST_OFFSET);
  m_Ok.Create("OK", ui::WS_VISIBLE, kOkRect, this, m_nBaseId + SCENE_LINK_OK_OFFSET, BUTTON_MOMENTARY, true, ui::kWhite,
              ui::kWhite);
  m_Cancel.Create("CANCEL", ui::WS_VISIBLE, kCancelRect, this, m_nBaseId + SCENE_LINK_CANCEL_OFFSET, BUTTON_MOMENTARY,
                  true, ui::kWhite, ui::kWhite);
  // The focus starts on CANCEL, which is usable as soon as it is created, while OK depends on the
  // selected entry.
  Focus(SCENE_LINK_CANCEL_OFFSET);
  return 0;
}

// Entries must be added in library order from 00 without gaps, empty ones included, since the
// running count serves as printed number, row and link number. For link 7, the eighth call finds
// m_nCount at 7, prints "07" and selects that row.
int CPSceneLink::AddEntry(int32_t value, const char* title) {
  if (m_nCount >= LIB_LIST_CAPACITY || !IsCreated()) return 0;
  char number[LIB_LIST_NUMBER_SIZE + 1];
  std::snprintf(number, sizeof number, "%02d", m_nCount);
  m_List.AddItem(value, number, title);
  // The list paints only when asked: rows added after the linked one was selected would stay blank.
  m_List.Invalidate(false);
  // The linked entry is selected once it is there; OK follows its status.
  if (m_nCount == m_nNumber) {
    m_List.SetSel(m_nNumber, LIST_TOP_AUTO, false);
    OnListSelect(m_nNumber);
  }
  ++m_nCount;
  return 1;
}

// The status comes from the list's own selection; row is just kept for GetValue.
void CPSceneLink::OnListSelect(int row) {
  m_nSelRow = row;
  int32_t value = LIB_ENTRY_EMPTY;
  m_List.GetSelItem(nullptr, nullptr, &value);
  // Only a stored entry can be linked.
  m_Ok.SetEnable(value != kStatusEmpty && value != kStatusProtectedEmpty);
}

void CPSceneLink::OnClicked(ui::UINT id) {
  // The row supplies the number and the off flag is carried over from the opening state: row 12 of
  // a switched-off link gives 12 with kLibraryLinkOff set.
  const int chosen = (m_List.GetSel() & kLibraryLinkNumberMask) | (m_bLinkActive ? 0 : kLibraryLinkOff);
  if (id == m_nBaseId + SCENE_LINK_OK_OFFSET) {
    // With OK disabled the popup stays open and the record is untouched.
    if (!m_Ok.IsEnabled()) return;
    uint8_t* link = LinkByte();
    // Compared with the byte the record really holds: an out-of-range link shown as 00 is
    // rewritten when 00 is chosen.
    if (!link || chosen == *link) {
      EndPopup(0);
      return;
    }
    *link = static_cast<uint8_t>(chosen);
    EndPopup(1);
  } else if (id == m_nBaseId + SCENE_LINK_CANCEL_OFFSET) {
    EndPopup(0);
  }
}

bool CPSceneLink::Usable(int offset) {
  switch (offset) {
    case SCENE_LINK_LIST_OFFSET: return m_List.IsCreated();
    case SCENE_LINK_BAR_OFFSET: return m_List.ScrollBar().IsCreated() && m_List.ScrollBar().IsWindowVisible();
    case SCENE_LINK_OK_OFFSET: return m_Ok.IsCreated() && m_Ok.IsEnabled();
    case SCENE_LINK_CANCEL_OFFSET: return m_Cancel.IsCreated();
    default: return false;
  }
}

// The scroll bar is part of m_List but has a focus id of its own, so both offsets go to the list,
// with 0 or 1 telling which part is meant.
void CPSceneLink::Focus(int offset) {
  GetSkinHost().SetFocusId(m_nBaseId + static_cast<ui::UINT>(offset));
  switch (offset) {
    case SCENE_LINK_LIST_OFFSET: m_List.SetFocusTo(0); break;
    case SCENE_LINK_BAR_OFFSET: m_List.SetFocusTo(1); break;
    case SCENE_LINK_OK_OFFSET: m_Ok.TakeFocus(); break;
    case SCENE_LINK_CANCEL_OFFSET: m_Cancel.TakeFocus(); break;
    default: break;
  }
}

void CPSceneLink::OnKey(int key, bool shift) {
  const ui::UINT focused = GetSkinHost().GetFocusId();
  const int offset = static_cast<int>(focused) - static_cast<int>(m_nBaseId);
  switch (key) {
    case KEY_ESC: m_Cancel.SetState(0, true); return;
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN:
      // The page keys scroll from the list or its bar. On CANCEL, page down does the same as ESC.
      if (offset == SCENE_LINK_LIST_OFFSET || offset == SCENE_LINK_BAR_OFFSET) {
        const int step = shift ? kShiftJog : 1;
        m_List.Jog(key == KEY_PAGE_UP ? step : -step);
      } else if (key == KEY_PAGE_DOWN && offset == SCENE_LINK_CANCEL_OFFSET) {
        m_Cancel.SetState(0, true);
      }
      return;
    case KEY_UP:
      // UP never leaves the list, whereas DOWN goes on to the table once SelectNext reports
      // LIST_LEAVE_DOWN, which leads to CANCEL.
      if (offset == SCENE_LINK_LIST_OFFSET) {
        m_List.SelectPrev(focused, shift);
        return;
      }
      break;
    case KEY_DOWN:
      if (offset == SCENE_LINK_LIST_OFFSET && m_List.SelectNext(focused, shift) != LIST_LEAVE_DOWN) return;
      break;
    default: break;
  }
  // Along the table; a disabled or missing target is passed over in the same direction.
  for (const LinkFocusRow* row = FocusRow(offset); row;) {
    const int next = Target(*row, key);
    if (next == 0) return;
    if (Usable(next)) {
      Focus(next);
      return;
    }
    row = FocusRow(next);
  }
}

void CPSceneLink::OnPaint() {
  ui::PaintDC dc(this);
  DrawFrame(dc);
  DrawTitle(dc);
}

ui::LRESULT CPSceneLink::WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) {
  switch (msg) {
    case ui::WM_CREATE: return OnCreate();
    case ui::WM_PAINT: OnPaint(); return 0;
    case WMU_LIST_SELECT: OnListSelect(static_cast<int>(lParam)); return 0;
    case WMU_CONTROL_CLICKED: OnClicked(static_cast<ui::UINT>(wParam)); return 0;
    case WMU_KEY: OnKey(static_cast<int>(wParam), lParam == 1); return 1;
    case WMU_JOG:
      // The jog turns the list only while the scroll bar has the focus.
      if (GetSkinHost().GetFocusId() == m_nBaseId + SCENE_LINK_BAR_OFFSET)
        m_List.Jog(static_cast<int>(static_cast<intptr_t>(wParam)));
      return 0;
    default: return CPBase::WindowProc(msg, wParam, lParam);
  }
}
