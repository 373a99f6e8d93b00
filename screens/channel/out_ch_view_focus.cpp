// The output CH VIEW page's cursor keys, data wheel and focus: the walk over the layout's
// navigation table, the column-keeping moves between the matrix pair buttons and the send
// knobs, the wheel on the focused knob, fader or scroll bar, and the focus after a selection.
#include <vector>

#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/channel/out_ch_view.h"
#include "screens/channel/out_ch_view_focus_table.h"

namespace {

constexpr int kNone = -1;
// The ids of a panel's controls run on without gaps, first side then second: pairs 1244-1246 and
// 1247-1249, knobs 1250-1255 and 1256-1261, send points 1262-1264 and 1265-1267, ON 1268 and 1269.
// The index arithmetic below depends on that order.
constexpr int kPairFirst = 1244;
constexpr int kPairsPerPanel = 3;
constexpr int kKnobFirst = 1250;
constexpr int kKnobLast = 1261;
constexpr int kSendPointFirst = 1262;
constexpr int kSendPointLast = 1267;
constexpr int kToMatrixOn = 1268;
constexpr int kPanFirst = 1234;
constexpr int kPanSecond = 1235;
constexpr int kDelayFirst = 1239;   // ON and knob of both units: 1239, 1240, 1242, 1243
constexpr int kDelayLast = 1243;
constexpr int kDelayKnobs[2] = {1240, 1243};

bool In(int id, int first, int last) { return id >= first && id <= last; }

// Buttons and knobs keep their own enabled state; other controls that of their window.
bool Usable(const ui::Window* w) {
  if (!w) return false;
  if (const auto* b = dynamic_cast<const CCButton*>(w)) return b->IsEnabled();
  if (const auto* k = dynamic_cast<const CCKnob*>(w)) return k->IsEnabled();
  return w->IsWindowEnabled();
}

}  // namespace

ui::Window* CFOutChView::ShownControl(int id) const {
  // Tested before the cast, since -1 would turn into a huge unsigned id. A hidden control comes
  // back as null, the same as one that does not exist.
  ui::Window* w = id >= 0 ? FindDescendant(static_cast<ui::UINT>(id)) : nullptr;
  return w && w->IsWindowVisible() ? w : nullptr;
}

int CFOutChView::Layout() const {
  switch (OutputKind(m_nChannel)) {
    case 0: return m_bPaired ? 1 : 0;
    case 1: return m_bPaired ? 3 : 2;
    default: return 4;
  }
}

void CFOutChView::FocusCurrent() {
  // The skin host's focus id is the source and the window focus follows it, so callers set the id
  // first.
  if (ui::Window* w = FindDescendant(GetSkinHost().GetFocusId())) w->SetFocus();
}

void CFOutChView::OnCursorKey(ui::WPARAM key, ui::LPARAM shift) {
  // With a popup open its window gets the key instead and the page's own focus stays where it is.
  if (m_nPopupKind == OUT_POPUP_NONE) return MoveFocus(static_cast<int>(key));
  if (m_pPopup) m_pPopup->SendMessage(WMU_KEY, key, shift);
}

void CFOutChView::OnDataWheel(ui::WPARAM steps, ui::LPARAM lParam) {
  // WPARAM is unsigned, so a negative step count arrives as a huge value; the cast through
  // intptr_t gives it back its sign.
  if (m_nPopupKind == OUT_POPUP_NONE) return StepFocused(static_cast<int>(static_cast<intptr_t>(steps)));
  if (m_pPopup) m_pPopup->SendMessage(WMU_JOG, steps, lParam);
}

int CFOutChView::MatrixGridMove(int key, int f) const {
  const int i = f - kPairFirst;
  if (i < 0 || i >= 2 * kPairsPerPanel) return kNone;
  // A pair button spans two knobs, so the column last visited decides which one a vertical move
  // lands on. Example: from pair 1245 (i = 1) with column 1, up gives 1253 and down gives 1255,
  // the next row's knob.
  const int column = Shared().matrixColumn;
  const int row = i % kPairsPerPanel;
  auto shown = [&](int id) { return ShownControl(id) ? id : kNone; };
  if (key == static_cast<int>(KEY_UP)) return shown(kKnobFirst + 2 * i + column);
  if (key != static_cast<int>(KEY_DOWN)) return kNone;
  // The last row has no knobs below it: column 1 leads to the side's ON button, column 0 to its
  // first send point. From 1249 with column 0 that is 1262 + 3 = 1265.
  if (row < kPairsPerPanel - 1) return shown(kKnobFirst + 2 + 2 * i + column);
  const int side = i / kPairsPerPanel;
  return column == 1 ? kToMatrixOn + side : kSendPointFirst + 3 * side;
}

void CFOutChView::MoveFocus(int key) {
  int f = static_cast<int>(GetSkinHost().GetFocusId());
  if (key == static_cast<int>(KEY_ENTER)) return OnGraphClick(f);
  // Relies on the order of the key codes: what passes here and is not up, down or right is taken
  // as left.
  if (key > static_cast<int>(KEY_LEFT)) return;
  const std::span<const FocusRow> table = OutChViewFocusTable(Layout());
  // A walk over hidden or disabled controls ends without a move at the first id it meets again.
  std::vector<int> visited;
  int result = kNone;
  while (result == kNone) {
    for (int v : visited)
      if (v == f) return;
    visited.push_back(f);
    const FocusRow* row = nullptr;
    for (const FocusRow& r : table) {
      if (r.id == kNone) break;
      if (r.id == f) {
        row = &r;
        break;
      }
    }
    // The lookup comes before the grid move, so a control that this layout's table does not list
    // gets no move of either kind.
    if (!row) return;
    // A grid move wins over the table; kNone, as for left, right or a hidden knob, falls back to
    // the row's neighbour.
    const int grid = MatrixGridMove(key, f);
    if (grid != kNone) {
      result = grid;
      break;
    }
    const int n = key == static_cast<int>(KEY_UP) ? row->up
                  : key == static_cast<int>(KEY_DOWN) ? row->down
                  : key == static_cast<int>(KEY_RIGHT) ? row->right
                                                        : row->left;
    if (n == kNone) return;
    if (Usable(ShownControl(n))) {
      result = n;
    } else {
      // Steps over an unusable neighbour by going on from it in the same direction.
      f = n;
    }
  }
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(result));
  FocusCurrent();
}

void CFOutChView::StepFocused(int steps) {
  const int f = static_cast<int>(GetSkinHost().GetFocusId());
  if (f == kPanFirst || f == kPanSecond) {
    m_aPan[static_cast<size_t>(f - kPanFirst)].StepNow(steps, false);
  } else if (f == kDelayKnobs[0] || f == kDelayKnobs[1]) {
    m_aDelayUnit[f == kDelayKnobs[0] ? 0 : 1].Knob().StepNow(steps, false);
  } else if (In(f, kKnobFirst, kKnobLast)) {
    const int n = f - kKnobFirst;
    // Six knobs a panel: id 1257 gives n = 7, so panel 1, knob 1.
    m_aPanel[static_cast<size_t>(n / 6)].knob[static_cast<size_t>(n % 6)].StepNow(steps, false);
  } else if (f == static_cast<int>(OUTV_BAL)) {
    m_Bal.StepNow(steps, false);
  } else if (f == static_cast<int>(OUTV_FADER)) {
    m_Fader.SetValueChanged(steps);
  } else if (f == static_cast<int>(OUTV_MATRIX_SCROLL)) {
    m_Scroll.ScrollBy(steps);
  }
}

void CFOutChView::OnCtrlFocus(int id) {
  int& column = Shared().matrixColumn;
  // Id 1241 lies inside the delay range but belongs to neither unit, so it leaves the column
  // alone. So do the pair buttons, which lets a vertical walk through them stay in its column.
  if ((In(id, kDelayFirst, kDelayLast) && id != kDelayFirst + 2) || In(id, kSendPointFirst, kSendPointLast)) {
    column = 0;
  } else if (id == kToMatrixOn || id == kToMatrixOn + 1) {
    column = 1;
  } else if (In(id, kKnobFirst, kKnobLast)) {
    column = (id - kKnobFirst) & 1;
  }
}

// The twin on the other side of a control that has one, when the selection moves the channel
// to the other side of a pair (or off a pair).
int CFOutChView::FocusForChannel(int c) const {
  const int f = static_cast<int>(GetSkinHost().GetFocusId());
  int d = kNone;
  // d is the id distance between twins: 1 for pans and ON buttons, 3 for delay, pair and send
  // point controls, 6 for knobs.
  if (f == kPanFirst || f == kPanSecond || f == kToMatrixOn || f == kToMatrixOn + 1) d = 1;
  if (In(f, kDelayFirst, kDelayLast) || In(f, kPairFirst, kPairFirst + 5) || In(f, kSendPointFirst, kSendPointLast)) d = 3;
  if (In(f, kKnobFirst, kKnobLast)) d = 6;
  if (d == kNone) return kNone;
  const bool paired = IsOutputChannelPaired(c);
  const bool odd = (c & 1) != 0;
  // The second pan also serves an unpaired channel, so the first pan holds the focus only for the
  // even channel of a pair.
  if (f == kPanFirst) return odd || !paired ? kPanSecond : kNone;
  if (f == kPanSecond) return !odd && paired ? kPanFirst : kNone;
  const bool first = f == kDelayFirst || f == kDelayFirst + 1 || In(f, kPairFirst, kPairFirst + 2) ||
                     In(f, kKnobFirst, kKnobFirst + 5) || In(f, kSendPointFirst, kSendPointFirst + 2) || f == kToMatrixOn;
  // Example: knob 1253 moves to 1259 for the odd channel of a pair, and 1259 moves back to 1253
  // for an even or unpaired one. kNone means the focus is on the right side already.
  if (first) return odd && paired ? f + d : kNone;
  return odd && paired ? kNone : f - d;
}

void CFOutChView::OnOutputSelect(int channel) {
  // Worked out from the focus as it stands before SetChannel; the new focus is set only once the
  // page shows the new channel.
  const int target = FocusForChannel(channel);
  SetChannel(channel);
  if (target == kNone) return;
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(target));
  FocusCurrent();
}
