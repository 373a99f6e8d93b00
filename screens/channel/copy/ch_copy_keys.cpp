// The cursor keys of the channel copy pages: the page's own buttons move by a table, the
// option panel and the list by their own movers, with the page's overrides where the focus
// leaves them.
#include <array>

#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/copy/ch_copy_page.h"

namespace {

// Stands for no move: OnKey then leaves the focus where it is.
constexpr int kNone = -1;
constexpr int kOptionAll = ID_CH_COPY_OPTION + COPY_OPTION_TOGGLE_ID;
constexpr int kOptionEq = kOptionAll + 2;
constexpr int kOptionMute = kOptionAll + 12;
constexpr int kOptionName = kOptionAll + 14;
constexpr int kOptionSend = ID_CH_COPY_OPTION + COPY_OPTION_SEND_ID;
constexpr int kOptionHold = ID_CH_COPY_OPTION + COPY_OPTION_HOLD_ID;
constexpr int kListItem = ID_CH_COPY_LIST + LIST_ID_ITEM;
constexpr int kSetAll = ID_CH_COPY_LIST + LIST_ID_SET_ALL;
constexpr int kClearAll = ID_CH_COPY_LIST + LIST_ID_CLEAR_ALL;
constexpr int kListEnd = ID_CH_COPY_LIST + LIST_ID_NONE;
// From EXECUTE: the send button of the panel's left move (input, output) and the list item.
constexpr int kExecuteLeft[2] = {kOptionSend + 35, kOptionSend + 11};
constexpr int kExecuteRight = kListItem + 10;
// Serves two layouts: the send buttons counted from kOptionSend, and the 96 list items, which form
// four blocks of 24 with two items to a row.
constexpr int kSendBlock = 24;

// The page's own buttons: the targets of Up, Down, Right and Left (by key code).
struct PageKeyRow {
  int id;
  // KeyTarget uses the key code itself as the index, after its range check has ruled out other
  // codes.
  std::array<int, 4> to;
};
// Holds the moves that need no look at the page's state. KeyTarget answers the exceptions first,
// such as Down from CH MOVE on the output page, so a change here has no effect on a move it
// already overrides.
constexpr PageKeyRow kPageKeys[] = {
    {ID_CH_COPY_SEL, {kNone, ID_CH_COPY_MODE, ID_CH_COPY_PAIR, kNone}},
    {ID_CH_COPY_PAIR, {kNone, kOptionAll, kSetAll, ID_CH_COPY_SEL}},
    {ID_CH_COPY_MODE, {ID_CH_COPY_SEL, ID_CH_MOVE_MODE, kOptionAll, kNone}},
    {ID_CH_MOVE_MODE, {ID_CH_COPY_MODE, kNone, kOptionEq, kNone}},
    {ID_WITHOUT_MIX_SEND, {ID_CH_MOVE_MODE, ID_WITH_MIX_SEND, kOptionMute, kNone}},
    {ID_WITH_MIX_SEND, {ID_WITHOUT_MIX_SEND, kNone, kOptionName, kNone}},
    {ID_CH_COPY_EXECUTE, {ID_CH_COPY_PAIR, kNone, kExecuteRight, kNone}},
};

bool InOption(int id) { return id > ID_CH_COPY_OPTION && id <= kOptionHold; }
bool InList(int id) { return id > ID_CH_COPY_LIST && id <= kListEnd; }

}  // namespace

// Returns the moves that leave the option panel and passes the rest to the panel's own movers. The
// shift shortcuts come first and win from any position in the panel.
int CFChCopyPage::PanelKey(int key, int id, bool shift) {
  if (key == KEY_LEFT && shift) return ID_CH_COPY_MODE;
  if (key == KEY_RIGHT && shift) return ID_CH_COPY_EXECUTE;
  if (id == kOptionAll) {
    if (key == KEY_UP) return ID_CH_COPY_SEL;
    if (key == KEY_LEFT) return ID_CH_COPY_MODE;
    if (key == KEY_RIGHT) return kOptionSend;
  }
  if (id > kOptionAll && id <= kOptionName && key == KEY_LEFT) {
    // On the output page the lower toggles have the mix send buttons to their left. Counted from
    // kOptionAll, offsets 1 to 10 go to CH MOVE, 11 to 13 to WITHOUT MIX SEND and 14 to WITH MIX
    // SEND; the input page sends them all to CH MOVE.
    if (!m_bOutput || id < kOptionMute - 1) return ID_CH_MOVE_MODE;
    return id < kOptionName ? ID_WITHOUT_MIX_SEND : ID_WITH_MIX_SEND;
  }
  if (m_bOutput && id == kOptionName && key == KEY_RIGHT) return kOptionSend + 22;
  if (id >= kOptionSend && id < kOptionHold && key == KEY_RIGHT) {
    const int k = id - kOptionSend;
    // Odd offsets leave the panel for EXECUTE. On the input page this holds only beyond the first
    // block: k = 25 leaves, while k = 23 goes on to FocusRight.
    if (k % 2 && (m_bOutput || k > kSendBlock)) return ID_CH_COPY_EXECUTE;
  }
  if (id == kOptionHold && key == KEY_RIGHT) return ID_CH_COPY_EXECUTE;
  switch (key) {
    case KEY_UP: return m_Option.FocusUp(id, shift);
    case KEY_DOWN: return m_Option.FocusDown(id, shift);
    case KEY_LEFT: return m_Option.FocusLeft(id, shift);
    // KeyTarget lets only the four arrow codes through, so this branch is KEY_RIGHT.
    default: return m_Option.FocusRight(id, shift);
  }
}

int CFChCopyPage::ListKey(int key, int id, bool shift) {
  if (key == KEY_LEFT && shift) return ID_CH_COPY_EXECUTE;
  if (key == KEY_UP && shift) return kSetAll;
  if (id == kSetAll) {
    if (key == KEY_UP || key == KEY_LEFT) return ID_CH_COPY_PAIR;
  } else if (id == kClearAll) {
    if (key == KEY_LEFT) return ID_CH_COPY_PAIR;
  } else if (id >= kListItem && id < kListItem + 96) {
    const int n = id - kListItem;
    // The top row of each block leads up to the clear button: n = 0, 1, 24, 25, 48 and so on.
    if (key == KEY_UP && n % kSendBlock < 2) return kClearAll;
    // Only the left column of the first block, n = 0, 2 to 22, borders on EXECUTE; from later
    // blocks the list's own mover takes the step left.
    if (key == KEY_LEFT && n < kSendBlock && n % 2 == 0) return ID_CH_COPY_EXECUTE;
  }
  switch (key) {
    case KEY_UP: return m_List.FocusUp(id, shift);
    case KEY_DOWN: return m_List.FocusDown(id, shift);
    case KEY_LEFT: return m_List.FocusLeft(id, shift);
    default: return m_List.FocusRight(id, shift);
  }
}

// Decides in a fixed order: panel and list first, then the exceptions that depend on the page or
// the source, and the table last. It changes no focus itself, so the result may name a control
// that is hidden or was not created; OnKey checks that.
int CFChCopyPage::KeyTarget(int key, int id, bool shift) {
  if (key < static_cast<int>(KEY_UP) || key > static_cast<int>(KEY_LEFT)) return kNone;
  if (InOption(id)) return PanelKey(key, id, shift);
  if (InList(id)) return ListKey(key, id, shift);
  const bool stereoSource = m_bOutput && m_nSource >= OUTPUT_STEREO_FIRST;
  // The STEREO buses have no pair button: the moves that would reach it go round it.
  if (stereoSource && id == ID_CH_COPY_SEL && key == KEY_RIGHT) return kSetAll;
  if (stereoSource && id == ID_CH_COPY_EXECUTE && key == KEY_UP) return kNone;
  if (id == ID_CH_MOVE_MODE && key == KEY_DOWN && m_bOutput) return ID_WITHOUT_MIX_SEND;
  if (id == ID_CH_COPY_EXECUTE && key == KEY_LEFT) return kExecuteLeft[m_bOutput ? 1 : 0];
  for (const PageKeyRow& row : kPageKeys)
    if (row.id == id) return row.to[static_cast<size_t>(key)];
  return kNone;
}

void CFChCopyPage::OnKey(int key, bool shift) {
  const int id = static_cast<int>(GetSkinHost().GetFocusId());
  const int target = KeyTarget(key, id, shift);
  if (target == kNone) return;
  // A target that does not exist on this page or is hidden leaves the focus alone; the input page,
  // for one, never creates the mix send buttons.
  ui::Window* w = FindDescendant(static_cast<ui::UINT>(target));
  if (!w || !(w->GetStyle() & ui::WS_VISIBLE)) return;
  // The id is stored with the skin host as well, because the next key press takes its starting
  // point from there and not from the window focus.
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(target));
  w->SetFocus();
}
