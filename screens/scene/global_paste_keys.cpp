// The cursor keys and the data wheel of the global paste page: the page's own buttons move by
// their rules, the channel list and the destination scene panel by their own movers, with the
// page's moves where the focus leaves them.
#include <cstdlib>
#include <initializer_list>

#include "controls/base/skin_host.h"
#include "files/global_paste/paste_selection.h"
#include "platform/sys/program_messages.h"
#include "screens/scene/global_paste_page.h"

namespace {

// Shown() rejects negative ids, so this value can be passed straight to FocusTo, which then leaves
// the focus where it is.
constexpr int kGpNoMove = -1;
constexpr int kGpCategoryMisc = GP_CATEGORY_FIRST_ID + PASTE_MISC;
constexpr int kGpGroupAll = GP_GROUP_FIRST_ID + PASTE_GROUP_ALL;
constexpr int kGpGroupName = GP_GROUP_FIRST_ID + PASTE_GROUP_NAME;
constexpr int kGpListFirst = GP_CHANNEL_LIST_ID + 1;
constexpr int kGpListLast = GP_SCENE_PANEL_ID - 1;
constexpr int kGpPanelFirst = GP_SCENE_PANEL_ID + 1;
constexpr int kGpPanelLast = GP_SCENE_PANEL_ID + SCENE_PANEL_TO;
constexpr int kGpProtectFirst = GP_SCENE_PANEL_ID + SCENE_PANEL_PROTECT;
constexpr int kGpProtectLast = kGpProtectFirst + SCENE_LIST_ROWS - 1;
constexpr int kGpFromKnob = GP_SCENE_PANEL_ID + SCENE_PANEL_FROM;
constexpr int kGpPortRowFirst = GP_CHANNEL_LIST_ID + LIST_ID_PORT;
constexpr int kGpListSideFirst = GP_CHANNEL_LIST_ID + LIST_ID_ITEM + 96;   // the column right of the grid
constexpr int kGpListSideEnd = GP_CHANNEL_LIST_ID + LIST_ID_ITEM + CHANNEL_LIST_ITEMS;
constexpr int kGpListGridItems = 96;
// ChannelListEntry and ChannelListMove use the same 24 as the number of list items under one
// category button.
constexpr int kGpDestinationBlock = 24;   // a column pair of destination buttons
constexpr int kGpDestinationRows = 6;     // rows of a block of twelve
// Index 22 is the left button of the last row in the first column pair: 22 % 12 / 2 = 5 and 22 % 2
// = 0.
constexpr int kGpHoldUp = 22;             // the lowest destination on the left

int Destination(int i) { return GP_DESTINATION_FIRST_ID + i; }
int Category(int c) { return GP_CATEGORY_FIRST_ID + c; }
bool InRange(int id, int first, int last) { return id >= first && id <= last; }

}  // namespace

bool CFGlobalPaste::Shown(int id) {
  // A control that does not exist counts as hidden, which lets the searches below run over whole
  // id ranges without knowing which ids are in use.
  const ui::Window* w = id >= 0 ? FindDescendant(static_cast<ui::UINT>(id)) : nullptr;
  return w && (w->GetStyle() & ui::WS_VISIBLE);
}

int CFGlobalPaste::CentreY(int id) {
  const ui::Window* w = FindDescendant(static_cast<ui::UINT>(id));
  if (!w) return 0;
  const ui::Rect r = w->GetWindowRect();
  // Converting to the page's client coordinates makes heights comparable between controls with
  // different parents, such as the list's items and the page's own buttons.
  return ScreenToClient({r.left, (r.top + r.bottom) / 2}).y;
}

// Of the shown controls first, first + step, ... up to last: the one nearest in height to y;
// the first one met wins a tie.
int CFGlobalPaste::NearestInHeight(int y, int first, int last, int step) {
  int best = kGpNoMove, distance = 0;
  for (int id = first; step > 0 ? id <= last : id >= last; id += step) {
    if (!Shown(id)) continue;
    const int d = std::abs(CentreY(id) - y);
    // The strict comparison keeps the earlier control on equal distance, so the direction of the
    // walk decides between controls standing at the same height.
    if (best == kGpNoMove || d < distance) {
      best = id;
      distance = d;
    }
  }
  return best;
}

// The list's right-hand column nearest in height, or its scroll bar in the port table.
int CFGlobalPaste::ChannelListSide(int y) {
  const int side = NearestInHeight(y, kGpListSideFirst, kGpListSideEnd - 1, 1);
  if (side != kGpNoMove) return side;
  const int scroll = GP_CHANNEL_LIST_ID + LIST_ID_SCROLL;
  return Shown(scroll) ? scroll : kGpNoMove;
}

// Down from a category button: the list's block under it, or the port table.
int CFGlobalPaste::ChannelListEntry(int category) {
  // The port table has no blocks, so each category button leads to its first row. Otherwise
  // category 2 searches items 48 to 71 for the first one shown, and falls back to the SET ALL
  // button when that block is empty.
  if (CurrentChannelListKind() == CHANNEL_LIST_PORTS) return kGpPortRowFirst;
  const int first = GP_CHANNEL_LIST_ID + LIST_ID_ITEM + kGpDestinationBlock * category;
  for (int id = first; id < first + kGpDestinationBlock; ++id)
    if (Shown(id)) return id;
  return GP_CHANNEL_LIST_ID + LIST_ID_SET_ALL;
}

int CFGlobalPaste::NextGroup(int n, int direction) {
  // Skips hidden groups: with OUTPUT chosen, Up from EQ (2) passes the hidden group 1 and reaches
  // ALL (0).
  for (int g = n + direction; g >= 0 && g < GP_GROUPS; g += direction)
    if (Shown(GP_GROUP_FIRST_ID + g)) return GP_GROUP_FIRST_ID + g;
  return kGpNoMove;
}

int CFGlobalPaste::NearestGroup(int y) { return NearestInHeight(y, GP_GROUP_FIRST_ID, GP_GROUP_FIRST_ID + GP_GROUPS - 1, 1); }

int CFGlobalPaste::PasteLeft() {
  // Gives the last destination shown, which for OUTPUT is index 23 because only the first column
  // pair is visible. The other categories show no destinations, so the search goes on to the
  // channel list.
  switch (GlobalPasteCategory()) {
    case PASTE_INPUT: return Destination(GP_DESTINATIONS - 1);
    case PASTE_OUTPUT: return Destination(kGpDestinationBlock - 1);
    default: return ChannelListSide(CentreY(GP_PASTE_ID));
  }
}

int CFGlobalPaste::CategoryMove(int c, int key) {
  switch (key) {
    case KEY_DOWN: return ChannelListEntry(c);
    case KEY_RIGHT: return c < PASTE_MISC ? Category(c + 1) : kGpProtectFirst;
    case KEY_LEFT: return c > 0 ? Category(c - 1) : kGpNoMove;
    default: return kGpNoMove;
  }
}

int CFGlobalPaste::GroupMove(int n, int key, bool shift) {
  const bool input = GlobalPasteCategory() == PASTE_INPUT;
  switch (key) {
    case KEY_UP:
      if (n == PASTE_GROUP_ALL) return kGpCategoryMisc;
      // Shift jumps to the end of the group column, where a plain press steps to the next shown
      // group.
      return shift ? kGpGroupAll : NextGroup(n, -1);
    case KEY_DOWN:
      if (n == PASTE_GROUP_NAME) return kGpNoMove;
      return shift ? kGpGroupName : NextGroup(n, 1);
    case KEY_RIGHT:
      if (n == PASTE_GROUP_ALL) return Destination(0);
      // HOLD is shown for INPUT alone, so for OUTPUT the move goes on to UNDO.
      if (n == PASTE_GROUP_NAME) return input ? static_cast<int>(GP_HOLD_ID) : static_cast<int>(GP_UNDO_ID);
      // The left column of the first pair.
      return NearestInHeight(CentreY(GP_GROUP_FIRST_ID + n), Destination(0), Destination(kGpDestinationBlock - 2), 2);
    default: return ChannelListSide(CentreY(GP_GROUP_FIRST_ID + n));
  }
}

int CFGlobalPaste::DestinationMove(int i, int key, bool shift) {
  const bool input = GlobalPasteCategory() == PASTE_INPUT;
  // An index splits into column pair, row within its block of twelve, and side: 30 gives pair 1,
  // row 3, left.
  const int pair = i / kGpDestinationBlock, row = (i % 12) / 2, column = i % 2;
  switch (key) {
    case KEY_UP: return shift || row == 0 ? kGpGroupAll : Destination(i - 2);
    case KEY_DOWN:
      if (shift || row == kGpDestinationRows - 1) return input ? static_cast<int>(GP_HOLD_ID) : kGpGroupName;
      return Destination(i + 2);
    case KEY_RIGHT:
      if (shift) return GP_PASTE_ID;
      if (column == 0) return Destination(i + 1);
      // From the right side of the first pair, adding 23 reaches the left side of the second pair
      // in the same row: 5 becomes 28. Left takes the same 23 off again. OUTPUT has no second pair
      // on show, so there Right goes to PASTE.
      return input && pair == 0 ? Destination(i + kGpDestinationBlock - 1) : static_cast<int>(GP_PASTE_ID);
    default:
      if (column == 1) return Destination(i - 1);
      if (pair == 1) return Destination(i - (kGpDestinationBlock - 1));
      // Groups and destinations are spaced differently, so the partner is found by height and not
      // by index.
      return NearestGroup(CentreY(Destination(i)));
  }
}

int CFGlobalPaste::ButtonMove(int id, int key) {
  const bool input = GlobalPasteCategory() == PASTE_INPUT;
  if (id == GP_HOLD_ID) {
    switch (key) {
      case KEY_UP: return Destination(kGpHoldUp);
      case KEY_RIGHT: return GP_UNDO_ID;
      case KEY_LEFT: return kGpGroupName;
      default: return kGpNoMove;
    }
  }
  const bool paste = id == GP_PASTE_ID;
  switch (key) {
    // PASTE and UNDO share this code: PASTE stands above UNDO, and Up from PASTE leads to the last
    // PROTECT row of the scene panel.
    case KEY_UP: return paste ? kGpProtectLast : static_cast<int>(GP_PASTE_ID);
    case KEY_DOWN: return paste ? static_cast<int>(GP_UNDO_ID) : kGpNoMove;
    case KEY_RIGHT: return kGpFromKnob;
    default: return !paste && input ? static_cast<int>(GP_HOLD_ID) : PasteLeft();
  }
}

int CFGlobalPaste::ChannelListMove(int id, int key, bool shift) {
  int next = kGpNoMove;
  switch (key) {
    // The list's own mover is asked first. Only Up and Right can lead from here to the page's
    // controls; for Down and Left the list's answer is final, even when it is no move.
    case KEY_UP: next = m_ChannelList.FocusUp(id, shift); break;
    case KEY_DOWN: return m_ChannelList.FocusDown(id, shift);
    case KEY_RIGHT: next = m_ChannelList.FocusRight(id, shift); break;
    default: return m_ChannelList.FocusLeft(id, shift);
  }
  if (next != kGpNoMove) return next;
  if (key == KEY_RIGHT) {
    const int category = GlobalPasteCategory();
    // Groups are on show only for INPUT and OUTPUT, so the other categories go across to PASTE.
    return category == PASTE_INPUT || category == PASTE_OUTPUT ? NearestGroup(CentreY(id)) : static_cast<int>(GP_PASTE_ID);
  }
  // Up out of the list's top row: the category button over its block.
  const int item = id - GP_CHANNEL_LIST_ID - LIST_ID_ITEM;
  // Item 30 stands in block 1 and leads up to category 1. An id outside the 96 grid items, such as
  // the side column, leads to the last category.
  return item >= 0 && item < kGpListGridItems ? Category(item / kGpDestinationBlock) : kGpCategoryMisc;
}

int CFGlobalPaste::ScenePanelMove(int id, int key, bool shift) {
  switch (key) {
    case KEY_UP: {
      // With Shift the panel's mover is skipped and the focus leaves the panel at once.
      const int next = shift ? kGpNoMove : m_ScenePanel.FocusUp(id, false);
      return next != kGpNoMove ? next : kGpCategoryMisc;
    }
    case KEY_DOWN: return m_ScenePanel.FocusDown(id, shift);
    case KEY_RIGHT: return m_ScenePanel.FocusRight(id, shift);
    default: break;
  }
  if (id == kGpFromKnob) return GP_PASTE_ID;
  if (!InRange(id, kGpProtectFirst, kGpProtectLast)) return m_ScenePanel.FocusLeft(id, shift);
  // The search below walks the odd, right-hand indices downwards from the last. For INPUT both
  // pairs have buttons at equal heights, and the one further right wins because it is met first.
  // For OUTPUT the hidden second pair is passed over.
  const int category = GlobalPasteCategory();
  // The right-hand column of the destinations shown.
  if (category == PASTE_INPUT || category == PASTE_OUTPUT)
    return NearestInHeight(CentreY(id), Destination(GP_DESTINATIONS - 1), Destination(1), -2);
  return ChannelListSide(CentreY(id));
}

int CFGlobalPaste::KeyTarget(int key, int id, bool shift) {
  // The movers rely on this test: several of them treat their default branch as Left, so another
  // key code must not reach them.
  if (key < static_cast<int>(KEY_UP) || key > static_cast<int>(KEY_LEFT)) return kGpNoMove;
  if (InRange(id, GP_CATEGORY_FIRST_ID, GP_CATEGORY_FIRST_ID + GP_CATEGORIES - 1)) return CategoryMove(id - GP_CATEGORY_FIRST_ID, key);
  if (InRange(id, GP_GROUP_FIRST_ID, GP_GROUP_FIRST_ID + GP_GROUPS - 1)) return GroupMove(id - GP_GROUP_FIRST_ID, key, shift);
  if (InRange(id, GP_DESTINATION_FIRST_ID, GP_DESTINATION_FIRST_ID + GP_DESTINATIONS - 1))
    return DestinationMove(id - GP_DESTINATION_FIRST_ID, key, shift);
  if (id == GP_HOLD_ID || id == GP_PASTE_ID || id == GP_UNDO_ID) return ButtonMove(id, key);
  if (InRange(id, kGpListFirst, kGpListLast)) return ChannelListMove(id, key, shift);
  if (InRange(id, kGpPanelFirst, kGpPanelLast)) return ScenePanelMove(id, key, shift);
  return kGpNoMove;
}

void CFGlobalPaste::FocusTo(int id) {
  // A move onto a control the current category hides is dropped here, so the movers may return an
  // id without testing it.
  if (!Shown(id)) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(id));
  // Panel controls take the focus through the panel's own method, the others directly. The lookup
  // cannot fail there, since Shown() has just found the control.
  if (InRange(id, kGpPanelFirst, kGpPanelLast)) m_ScenePanel.FocusControl(id);
  else FindDescendant(static_cast<ui::UINT>(id))->SetFocus();
}

CPMessage* CFGlobalPaste::OpenPopup() const { return m_pConfirm ? m_pConfirm.get() : m_pResult.get(); }

void CFGlobalPaste::OnKey(int key, bool shift) {
  // An open popup takes every key, so the page's focus cannot move behind it.
  if (CPMessage* popup = OpenPopup()) {
    popup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), shift ? 1 : 0);
    return;
  }
  FocusTo(KeyTarget(key, static_cast<int>(GetSkinHost().GetFocusId()), shift));
}

void CFGlobalPaste::OnJog(int steps, bool shift) {
  if (OpenPopup()) return;
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  int next = kGpNoMove;
  // The wheel acts only on port rows and PROTECT rows. The list is given just the direction, the
  // scene panel the full number of steps.
  if (InRange(id, kGpPortRowFirst, kGpPortRowFirst + CHANNEL_LIST_PORT_ROWS - 1)) next = m_ChannelList.OnDataWheel(steps > 0, shift);
  else if (InRange(id, kGpProtectFirst, kGpProtectLast)) next = m_ScenePanel.OnDataWheel(steps, shift);
  if (next != kGpNoMove) GetSkinHost().SetFocusId(static_cast<ui::UINT>(next));
}

// A channel chosen on the console: the list's button of it takes the focus.
void CFGlobalPaste::OnSelectedChannel(bool output, int channel) {
  const int category = GlobalPasteCategory();
  int next = kGpNoMove;
  // The list must be showing the kind of channel that was selected: inputs count for UNIT and
  // INPUT, outputs for OUTPUT alone.
  if (!output && (category == PASTE_UNIT || category == PASTE_INPUT)) next = m_ChannelList.FocusChannel(channel);
  if (output && category == PASTE_OUTPUT) next = m_ChannelList.FocusOutputChannel(channel);
  if (next != kGpNoMove) GetSkinHost().SetFocusId(static_cast<ui::UINT>(next));
}
