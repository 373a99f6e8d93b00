// CPUserDefineKey: the cursor keys. Each control has fixed neighbours; a neighbour that depends
// on what is shown is a short list, of which the first shown control takes the focus.
#include <array>
#include <initializer_list>

#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "platform/sys/program_messages.h"
#include "screens/setup/user_keys/user_define_key_popup.h"

namespace {

using UdkTargets = std::array<ui::UINT, 4>;   // candidates in order, 0 ends the list

constexpr ui::UINT kUdkStereo = 1621;
constexpr ui::UINT kUdkMonitorB = 1622;
constexpr ui::UINT kUdkDirect = 1620;
constexpr ui::UINT kUdkTwoTrackFirst = 1544;
constexpr ui::UINT kUdkTwoTrackLast = 1547;
constexpr ui::UINT kUdkGridFirst = 1548;    // MIX 1
constexpr ui::UINT kUdkGridLast = 1619;     // MATRIX 24
constexpr ui::UINT kUdkGridBlock = 24;      // buttons per block
// Rows hold two buttons, so id 1572, top left of the second block, goes back 23 to 1549, top right
// of the first.
constexpr ui::UINT kUdkGridBlockStep = 23;  // a block's left column to the block before's right
constexpr ui::UINT kUdkRadio2 = UDK_RADIO_FIRST_ID + 1;
constexpr ui::UINT kUdkRadio3 = UDK_RADIO_FIRST_ID + 2;
constexpr ui::UINT kUdkTransportLast = UDK_TRANSPORT_FIRST_ID + UDK_TRANSPORTS - 1;
constexpr ui::UINT kUdkHours = UDK_TIME_CODE_ID + 1;
constexpr ui::UINT kUdkFrames = UDK_TIME_CODE_ID + 4;
constexpr ui::UINT kUdkEnable = UDK_EVENT_FIRST_ID + 3;
constexpr ui::UINT kUdkEnableAll = UDK_EVENT_FIRST_ID + 4;

// Fixed neighbours: a control, then its Up, Down, Left and Right candidates.
struct UdkFocusRow {
  ui::UINT from;
  UdkTargets up, down, left, right;
};
// OnKey searches these rows for controls its own branches don't handle, so a row added for an id
// caught earlier is never reached. An empty list means the key does nothing. The bare ids 1558 and
// 1552 are grid buttons MIX 11 and MIX 5, in rows whose Left key leads back to DIRECT and MONITOR
// B.
constexpr UdkFocusRow kUdkFocusRows[] = {
    {UDK_SCROLL_ID, {}, {UDK_OK_ID}, {UDK_LIST_ID}, {UDK_RADIO_FIRST_ID, kUdkEnableAll, UDK_VALUE0_ID, kUdkStereo}},
    {UDK_OK_ID, {UDK_LIST_ID}, {}, {UDK_CANCEL_ID}, {UDK_SCROLL_ID}},
    {UDK_CANCEL_ID, {UDK_LIST_ID}, {}, {}, {UDK_OK_ID}},
    {kUdkRadio3, {kUdkRadio2}, {UDK_VALUE0_ID, UDK_OK_ID}, {UDK_SCROLL_ID}, {kUdkTransportLast, kUdkHours}},
    {kUdkDirect, {kUdkTwoTrackLast}, {UDK_RADIO_FIRST_ID}, {UDK_SCROLL_ID}, {1558}},
    {kUdkStereo, {}, {kUdkMonitorB}, {UDK_SCROLL_ID}, {kUdkGridFirst}},
    {kUdkMonitorB, {kUdkStereo}, {UDK_OK_ID}, {UDK_SCROLL_ID}, {1552}},
    {UDK_VALUE1_ID, {kUdkRadio3, kUdkRadio2}, {UDK_OK_ID}, {UDK_VALUE0_ID}, {kUdkHours}},
    {UDK_EVENT_FIRST_ID, {kUdkEnableAll}, {UDK_VALUE0_ID, UDK_OK_ID}, {UDK_SCROLL_ID}, {UDK_EVENT_FIRST_ID + 1}},
    {UDK_EVENT_FIRST_ID + 1, {kUdkEnable}, {UDK_VALUE0_ID, UDK_OK_ID}, {UDK_EVENT_FIRST_ID}, {UDK_EVENT_FIRST_ID + 2}},
    {UDK_EVENT_FIRST_ID + 2, {kUdkEnable}, {UDK_VALUE0_ID, UDK_OK_ID}, {UDK_EVENT_FIRST_ID + 1}, {}},
    {kUdkEnable, {}, {UDK_EVENT_FIRST_ID + 1}, {kUdkEnableAll}, {}},
    {kUdkEnableAll, {}, {UDK_EVENT_FIRST_ID}, {UDK_SCROLL_ID}, {kUdkEnable}},
};

// The remaining elements are zero, which ends the list after one candidate.
UdkTargets One(ui::UINT id) { return {id}; }

UdkTargets Pick(const UdkFocusRow& row, int key) {
  switch (key) {
    case KEY_UP: return row.up;
    case KEY_DOWN: return row.down;
    case KEY_LEFT: return row.left;
    case KEY_RIGHT: return row.right;
    default: return {};
  }
}

// The control left of a MIX 1-24 row: 2TR IN3-6, DIRECT or the radio buttons when the 2TR
// buttons are shown, else STEREO or MONITOR B.
ui::UINT LeftOfRow(int row, bool twoTrack) {
  // With the 2TR buttons shown, rows 0-3 go to one of them each, 4-6 to DIRECT, 7-9 to the first
  // radio button and 10-11 to the second.
  if (!twoTrack) return row < 2 ? kUdkStereo : kUdkMonitorB;
  if (row < 4) return kUdkTwoTrackFirst + static_cast<ui::UINT>(row);
  if (row < 7) return kUdkDirect;
  return row < 10 ? UDK_RADIO_FIRST_ID : kUdkRadio2;
}

// Each block is 12 rows of two, numbered left to right and then down, so an even offset is a left
// column and a step of 2 is one row. The caller has already checked that id lies in the grid; a
// smaller id would wrap the unsigned offset.
UdkTargets GridTargets(ui::UINT id, int key, bool twoTrack) {
  const ui::UINT n = id - kUdkGridFirst;
  const ui::UINT inBlock = n % kUdkGridBlock;
  const bool leftColumn = n % 2 == 0;
  switch (key) {
    case KEY_UP: return inBlock < 2 ? UdkTargets{} : One(id - 2);
    case KEY_DOWN: return inBlock >= kUdkGridBlock - 2 ? One(UDK_OK_ID) : One(id + 2);
    case KEY_LEFT:
      if (!leftColumn) return One(id - 1);
      // Only the first block has other controls to its left; later blocks go to the right column
      // of the block before.
      return n < kUdkGridBlock ? One(LeftOfRow(static_cast<int>(inBlock / 2), twoTrack)) : One(id - kUdkGridBlockStep);
    case KEY_RIGHT:
      if (leftColumn) return One(id + 1);
      // The bound stops the last block's right column. Without it, id 1597 plus 23 would land on
      // 1620, the DIRECT button.
      return id + kUdkGridBlockStep <= kUdkGridLast ? One(id + kUdkGridBlockStep) : UdkTargets{};
    default: return {};
  }
}

}  // namespace

bool CPUserDefineKey::Shown(ui::UINT id) {
  ui::Window* w = FindDescendant(id);
  // The scroll bar is judged by whether the list has created it, not by window visibility.
  if (id == UDK_SCROLL_ID) return m_List.OwnScrollBar().IsCreated();
  return w && w->IsWindowVisible();
}

void CPUserDefineKey::Focus(ui::UINT id) {
  // OnKey takes its starting point from this id, so it must be set for every move, including those
  // within the list.
  GetSkinHost().SetFocusId(id);
  if (id == UDK_LIST_ID) {
    m_List.SetFocusTo(0);
  } else if (id == UDK_SCROLL_ID) {
    m_List.SetFocusTo(1);
  } else if (ui::Window* w = FindDescendant(id)) {
    w->SetFocus();
  }
}

void CPUserDefineKey::OnKey(int key, bool shift) {
  SkinHost& host = GetSkinHost();
  const ui::UINT from = host.GetFocusId();
  if (key == KEY_ESC || (key == KEY_PAGE_DOWN && from == UDK_CANCEL_ID)) {
    m_Cancel.SetState(0, true);
    return;
  }
  if (key == KEY_ENTER) {
    // Enter flips a toggle and sets other kinds to 1. On a disabled button or another control it
    // does nothing.
    if (CCButton* b = dynamic_cast<CCButton*>(FindDescendant(from)); b && b->IsEnabled())
      b->SetState(b->GetKind() == BUTTON_TOGGLE ? !b->GetState() : 1, true);
    return;
  }
  // Up and Down stay inside the list, which moves its own selection. Focus leaves for Cancel when
  // the list reports that Down ran past its end.
  if (from == UDK_LIST_ID && (key == KEY_UP || key == KEY_DOWN)) {
    const int result = key == KEY_UP ? m_List.SelectPrev(from, shift) : m_List.SelectNext(from, shift);
    if (key == KEY_DOWN && result == LIST_LEAVE_DOWN) Focus(UDK_CANCEL_ID);
    return;
  }
  const bool twoTrack = Shown(kUdkTwoTrackFirst);
  const bool fader = m_nKind == USER_DEFINE_KEY_KIND_FADER;
  // Left empty by a key with no neighbour, which keeps the focus where it is.
  UdkTargets targets{};
  if (from == UDK_LIST_ID) {
    if (key == KEY_RIGHT) targets = One(UDK_SCROLL_ID);
  } else if (from == UDK_RADIO_FIRST_ID || from == kUdkRadio2) {
    const bool first = from == UDK_RADIO_FIRST_ID;
    if (key == KEY_UP) targets = first ? (twoTrack ? One(kUdkDirect) : UdkTargets{}) : One(UDK_RADIO_FIRST_ID);
    if (key == KEY_DOWN) targets = first ? One(kUdkRadio2) : UdkTargets{kUdkRadio3, UDK_VALUE0_ID, UDK_OK_ID};
    if (key == KEY_LEFT) targets = One(UDK_SCROLL_ID);
    // Ids 1566 and 1568 are MIX 19 and MIX 21, in grid rows 9 and 10, from which LeftOfRow leads
    // back to the same radio button.
    if (key == KEY_RIGHT) targets = twoTrack ? One(first ? 1566u : 1568u) : UdkTargets{kUdkTransportLast, kUdkHours};
  } else if (from >= kUdkTwoTrackFirst && from <= kUdkTwoTrackLast) {
    if (key == KEY_UP && from > kUdkTwoTrackFirst) targets = One(from - 1);
    if (key == KEY_DOWN) targets = One(from == kUdkTwoTrackLast ? kUdkDirect : from + 1);
    if (key == KEY_LEFT) targets = One(UDK_SCROLL_ID);
    // Each 2TR button leads to the grid row at its own height: 1546 gives 1552, row 2. This
    // mirrors LeftOfRow.
    if (key == KEY_RIGHT) targets = One(kUdkGridFirst + 2 * (from - kUdkTwoTrackFirst));
  } else if (from >= kUdkGridFirst && from <= kUdkGridLast) {
    targets = GridTargets(from, key, twoTrack);
  } else if (from == UDK_VALUE0_ID) {
    if (key == KEY_UP) targets = {kUdkRadio3, kUdkRadio2, UDK_EVENT_FIRST_ID};
    // For the fader kind the transport buttons and the time code are passed over, here and on
    // Right.
    if (key == KEY_DOWN) targets = fader ? One(UDK_OK_ID) : UdkTargets{UDK_TRANSPORT_FIRST_ID, UDK_OK_ID};
    if (key == KEY_LEFT) targets = One(UDK_SCROLL_ID);
    if (key == KEY_RIGHT) targets = fader ? One(UDK_VALUE1_ID) : UdkTargets{UDK_VALUE1_ID, kUdkTransportLast, kUdkHours};
  } else if (from >= UDK_TRANSPORT_FIRST_ID && from <= kUdkTransportLast) {
    if (key == KEY_UP) targets = One(UDK_VALUE0_ID);
    if (key == KEY_LEFT) targets = One(from == UDK_TRANSPORT_FIRST_ID ? UDK_OK_ID : from - 1);
    if (key == KEY_RIGHT && from < kUdkTransportLast) targets = One(from + 1);
  } else if (from >= kUdkHours && from <= kUdkFrames) {
    if (key == KEY_UP) targets = One(kUdkRadio2);
    if (key == KEY_DOWN) targets = One(UDK_OK_ID);
    // From the hours, Left falls back to the first value when the second is not shown.
    if (key == KEY_LEFT) targets = from == kUdkHours ? UdkTargets{UDK_VALUE1_ID, UDK_VALUE0_ID} : One(from - 1);
    if (key == KEY_RIGHT && from < kUdkFrames) targets = One(from + 1);
  } else {
    for (const UdkFocusRow& row : kUdkFocusRows)
      if (row.from == from) targets = Pick(row, key);
    // Overrides the table row, which would lead to the time code.
    if (from == UDK_VALUE1_ID && key == KEY_RIGHT && fader) targets = {};
  }
  // The order of the candidates is their priority. If none is shown, the focus does not move.
  for (ui::UINT to : targets) {
    if (to == 0) return;
    if (Shown(to)) {
      Focus(to);
      return;
    }
  }
}
