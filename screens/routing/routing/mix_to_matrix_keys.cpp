// The MIX to MATRIX page from the keyboard and the console's channel selection: the source
// page follows a selected MIX or STEREO and the focus goes to the same kind of control of its
// column; the title follows a selected MATRIX; the cursor keys page over the ends.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/routing/mix_to_matrix.h"

namespace {

// The values are the key codes themselves: OnCursorKey rejects whatever lies outside kKeyUp to
// kKeyLeft, so these two must stay the lowest and the highest.
enum CursorKey { kKeyUp = 0, kKeyDown = 1, kKeyRight = 2, kKeyLeft = 3 };
// The focus table's answers besides a control id.
constexpr int kNone = 0;
// The page and scroll bar answers are negative so that they can't collide with a control id.
constexpr int kPageBack = -4;
constexpr int kPageForward = -5;
constexpr int kToScrollBar = -3;
constexpr int kFromScrollBar = -10;

constexpr int kLastColumn = M2M_COLUMNS - 1;
// Every control id of the page bounds a walk over hidden neighbours.
constexpr int kWalkLimit = static_cast<int>(M2M_PAIR_ID + M2M_PAIRS - M2M_TO_MATRIX_ID);

bool IsToMatrix(ui::UINT g) { return g >= M2M_TO_MATRIX_ID && g < M2M_POINT_ID; }
bool IsPoint(ui::UINT g) { return g >= M2M_POINT_ID && g < M2M_POINT_ID + M2M_POINTS * M2M_COLUMNS; }
bool IsFader(ui::UINT g) { return g >= M2M_FADER_ID && g < M2M_FADER_ID + M2M_COLUMNS; }
bool IsPair(ui::UINT g) { return g >= M2M_PAIR_ID && g < M2M_PAIR_ID + M2M_PAIRS; }
int Id(ui::UINT base, int offset) { return static_cast<int>(base) + offset; }
int PointId(int k, int n) { return Id(M2M_POINT_ID, M2M_POINTS * k + n); }
// The lowest of a column's three points, so PostOn(1) is 525 + 3 + 2 = 530.
int PostOn(int k) { return PointId(k, M2M_POINTS - 1); }
// The column of a strip control.
int ColumnOf(ui::UINT g) {
  if (IsToMatrix(g)) return static_cast<int>(g - M2M_TO_MATRIX_ID);
  // Three consecutive ids make up a column: 533 is offset 8, which is column 2, point 2.
  if (IsPoint(g)) return static_cast<int>(g - M2M_POINT_ID) / M2M_POINTS;
  // Whatever is neither a TO MATRIX button nor a point is taken as a fader, so callers test the id
  // first.
  return static_cast<int>(g - M2M_FADER_ID);
}

}  // namespace

void CFMixToMatrix::TakeFocus(ui::UINT id) {
  if (!FocusControl(*this, id)) GetSkinHost().SetFocusId(id);
}

void CFMixToMatrix::OnOutputSelect(int x) {
  if (x < 0 || x >= OUTPUT_CHANNELS) return;
  // Read before TakePage, so that the kind of control is the one focused before the page turns.
  const ui::UINT g = FocusedControlId();
  if (x >= OUTPUT_MATRIX_FIRST && x < OUTPUT_STEREO_FIRST) {
    if (x - OUTPUT_MATRIX_FIRST == m_nMatrix) return;
    m_nMatrix = x - OUTPUT_MATRIX_FIRST;
    m_Title.SetChannel(m_nMatrix);
    m_Title.ShowChannel(true, x, false);
    RefreshAll();
    return;
  }
  const bool stereo = x >= OUTPUT_STEREO_FIRST;
  const int page = stereo ? M2M_STEREO_PAGE : x / M2M_COLUMNS;
  if (page != m_Scroll.GetPos()) TakePage(page);
  // The remainder serves STEREO as well, which needs OUTPUT_STEREO_FIRST to be a multiple of
  // twelve.
  const int c = x % M2M_COLUMNS;
  // On the STEREO page a side's buttons stand in the odd column of its pair.
  const int cb = stereo || IsOutputChannelPaired(x) ? c | 1 : c;
  // The fader moves to the odd column only when source and matrix are both paired. A paired MIX at
  // x = 14 has c = 2: its buttons are in column 3, its fader in column 3 for a paired matrix and
  // in column 2 otherwise.
  const bool oneFader = m_bMatrixPaired && (stereo || IsOutputChannelPaired(x));
  const int cf = oneFader ? c | 1 : c;
  int target = Id(M2M_FADER_ID, cf);
  if (IsToMatrix(g)) {
    target = Id(M2M_TO_MATRIX_ID, cb);
  } else if (IsPoint(g)) {
    target = PointId(cb, static_cast<int>(g - M2M_POINT_ID) % M2M_POINTS);
  } else if (IsPair(g)) {
    // On the STEREO page the last send point takes the place of the pair button.
    target = stereo ? PostOn(cb) : Id(M2M_PAIR_ID, cb / 2);
  }
  TakeFocus(static_cast<ui::UINT>(target));
}

// Answers the plain neighbour in the full twelve column layout, without asking whether it is
// shown; OnCursorKey does the skipping.
int CFMixToMatrix::TableTarget(ui::UINT g, int key) const {
  if (IsToMatrix(g) || IsPoint(g) || IsFader(g)) {
    const int k = ColumnOf(g);
    if (key == kKeyLeft) {
      if (k == 0) return kPageBack;
      // A point steps by three ids to stay on the same point: 532 (column 2, point 1) goes to 529
      // (column 1, point 1).
      return static_cast<int>(g) - 1 * (IsPoint(g) ? M2M_POINTS : 1);
    }
    if (key == kKeyRight) {
      if (k == kLastColumn) return kPageForward;
      return static_cast<int>(g) + (IsPoint(g) ? M2M_POINTS : 1);
    }
    if (IsToMatrix(g)) return key == kKeyUp ? Id(M2M_FADER_ID, k) : PointId(k, 0);
    if (IsFader(g)) {
      if (key == kKeyUp) return static_cast<int>(k < 2 ? M2M_TITLE_SELECT_ID : M2M_TITLE_PAIR_ID);
      return Id(M2M_TO_MATRIX_ID, k);
    }
    const int n = static_cast<int>(g - M2M_POINT_ID) % M2M_POINTS;
    if (key == kKeyUp) return n == 0 ? Id(M2M_TO_MATRIX_ID, k) : static_cast<int>(g) - 1;
    // Two columns share the pair button below them, so columns 4 and 5 both lead to pair 2.
    return n < M2M_POINTS - 1 ? static_cast<int>(g) + 1 : Id(M2M_PAIR_ID, k / 2);
  }
  if (IsPair(g)) {
    const int p = static_cast<int>(g - M2M_PAIR_ID);
    switch (key) {
      // Up enters the odd column, where a paired source has its buttons.
      case kKeyUp: return PostOn(2 * p + 1);
      case kKeyDown: return kToScrollBar;
      case kKeyLeft: return p > 0 ? static_cast<int>(g) - 1 : kPageBack;
      default: return p < M2M_PAIRS - 1 ? static_cast<int>(g) + 1 : kPageForward;
    }
  }
  switch (g) {
    case M2M_TITLE_SELECT_ID:
      return key == kKeyDown ? Id(M2M_FADER_ID, 0) : key == kKeyRight ? static_cast<int>(M2M_TITLE_PAIR_ID) : kNone;
    case M2M_TITLE_PAIR_ID:
      if (key == kKeyDown) return Id(M2M_FADER_ID, 3);
      if (key == kKeyLeft) return static_cast<int>(M2M_TITLE_SELECT_ID);
      return key == kKeyRight ? Id(M2M_FADER_ID, 4) : kNone;
    case M2M_SCROLL_ID: return key == kKeyUp ? kFromScrollBar : kNone;
    default: return kNone;
  }
}

void CFMixToMatrix::OnCursorKey(int key, bool shift) {
  if (m_Title.ForwardCursorKey(static_cast<ui::WPARAM>(key), shift ? 1 : 0)) return;
  if (key < kKeyUp || key > kKeyLeft) return;
  const ui::UINT g = FocusedControlId();
  MixToMatrixMemory& mem = Memory();
  const bool strip = IsToMatrix(g) || IsPoint(g) || IsFader(g);
  // The table would answer fader 0, and if that is hidden the walk would carry on down to TO
  // MATRIX instead of across to fader 1.
  if (key == kKeyDown && g == M2M_TITLE_SELECT_ID && m_bMatrixPaired) {
    TakeFocus(M2M_FADER_ID + 1);
    return;
  }
  // Shift and Down skip the rest of the strip, and the column pair is noted for the way back up.
  if (key == kKeyDown && strip && shift) {
    mem.columnPair = ColumnOf(g) / 2;
    TakeFocus(M2M_SCROLL_ID);
    return;
  }
  // The TO MATRIX button of a paired source is in the odd column, which may not be the fader's
  // own.
  if (key == kKeyDown && IsFader(g) && IsOutputChannelPaired(m_nF + ColumnOf(g))) {
    TakeFocus(static_cast<ui::UINT>(Id(M2M_TO_MATRIX_ID, ColumnOf(g) | 1)));
    return;
  }
  ui::UINT from = g;
  // Each pass asks the table again from the last hidden control; the limit ends the walk should it
  // never meet a shown one.
  for (int step = 0; step < kWalkLimit; ++step) {
    const int t = TableTarget(from, key);
    switch (t) {
      case kNone: return;
      case kPageBack:
        if (IsStereoPage()) {
          OnOutputSelect(MIX_COUNT - 1);
        } else if (m_nF - 1 >= 0) {
          // Paging goes through OnOutputSelect, which keeps the kind of control. With m_nF at 24
          // this selects source 23, the last column of the page before; on the first page nothing
          // happens.
          OnOutputSelect(m_nF - 1);
        }
        return;
      case kPageForward:
        // After the last MIX page comes STEREO, and there the walk ends.
        if (m_nF + M2M_COLUMNS < MIX_COUNT) {
          OnOutputSelect(m_nF + M2M_COLUMNS);
        } else if (!IsStereoPage()) {
          OnOutputSelect(OUTPUT_STEREO_FIRST);
        }
        return;
      case kToScrollBar:
        // Taken from the walk's position and not from the focus, because a hidden pair button may
        // have been passed on the way.
        mem.columnPair = static_cast<int>(from - M2M_PAIR_ID);
        TakeFocus(M2M_SCROLL_ID);
        return;
      case kFromScrollBar:
        if (!IsStereoPage()) {
          TakeFocus(static_cast<ui::UINT>(Id(M2M_PAIR_ID, std::clamp(mem.columnPair, 0, M2M_PAIRS - 1))));
        } else {
          // The last points of columns 1 and 3 stand in for the pair buttons here.
          TakeFocus(static_cast<ui::UINT>(mem.columnPair == 0 ? PostOn(1) : PostOn(3)));
          mem.columnPair = 1;
        }
        return;
      default: break;
    }
    const ui::UINT target = static_cast<ui::UINT>(t);
    if (IsShownControl(*this, target)) {
      TakeFocus(target);
      return;
    }
    // A hidden neighbour is passed over in the same direction.
    from = target;
  }
}
