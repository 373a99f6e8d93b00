// The MATRIX / ST ROUTING page from the keyboard and the console's channel selection: the grid
// scrolls to a newly selected output and carries the focus along, and the cursor keys walk the
// grid, scrolling it when the focus runs over an edge.
#include <algorithm>

#include "controls/base/skin_host.h"
#include "data/maps/scene_map.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/routing/matrix_st_routing.h"

namespace {

enum CursorKey { kKeyUp = 0, kKeyDown = 1, kKeyRight = 2, kKeyLeft = 3 };
constexpr ui::UINT kNone = 0;

// A column owns six ids and a row two, so KnobAt(5, 2, 1) is 1540 + 30 + 4 + 1 = 1575, the last id
// before MSR_SEND_ID.
constexpr ui::UINT KnobAt(int c, int r, int s) { return MSR_KNOB_ID + static_cast<ui::UINT>(6 * c + 2 * r + s); }
constexpr ui::UINT OnAt(int c) { return MSR_SEND_ID + static_cast<ui::UINT>(4 * c); }
constexpr ui::UINT ModeAt(int c, int n) { return OnAt(c) + 1 + static_cast<ui::UINT>(n); }
constexpr ui::UINT PostOn(int c) { return ModeAt(c, 2); }
constexpr ui::UINT ToSt(int c) { return MSR_STEREO_ID + static_cast<ui::UINT>(3 * c); }
constexpr ui::UINT PrePost(int c) { return ToSt(c) + 1; }
constexpr ui::UINT Pan(int c) { return ToSt(c) + 2; }
constexpr ui::UINT HeaderAt(int p) { return MSR_HEADER_ID + static_cast<ui::UINT>(p); }
constexpr ui::UINT RowHeaderAt(int r) { return MSR_ROW_HEADER_ID + static_cast<ui::UINT>(r); }

// These range tests work because the id blocks follow one another without overlap; each block ends
// where the next one's base begins.
bool IsRowHeader(ui::UINT f) { return f >= MSR_ROW_HEADER_ID && f < MSR_KNOB_ID; }
bool IsKnob(ui::UINT f) { return f >= MSR_KNOB_ID && f < MSR_SEND_ID; }
bool IsSend(ui::UINT f) { return f >= MSR_SEND_ID && f < MSR_STEREO_ID; }
bool IsStereoBlock(ui::UINT f) { return f >= MSR_STEREO_ID && f < MSR_HEADER_ID; }
bool IsHeader(ui::UINT f) { return f >= MSR_HEADER_ID && f < MSR_VSCROLL_ID; }
// The matrix send, stereo block and column header controls.
bool IsLowerControl(ui::UINT f) { return f >= MSR_SEND_ID && f < MSR_VSCROLL_ID; }
int Offset(ui::UINT f, ui::UINT base) { return static_cast<int>(f - base); }

// Every control id of the page bounds a walk over hidden neighbours.
constexpr int kWalkLimit = static_cast<int>(MSR_HSCROLL_ID - MSR_ROW_HEADER_ID) + 1;

// The column a lower control belongs to.
int ColumnOfLower(ui::UINT f) {
  if (IsSend(f)) return Offset(f, MSR_SEND_ID) / 4;
  if (IsStereoBlock(f)) return Offset(f, MSR_STEREO_ID) / 3;
  // A header stands over two columns, so it answers with the first of them: header 2 gives column
  // 4.
  return 2 * Offset(f, MSR_HEADER_ID);
}

}  // namespace

// kNone leaves the focus where it is, which is how a move off the table ends. If FocusControl
// returns false, the skin host is still told the id.
void CFMatrixStRouting::TakeFocus(ui::UINT id) {
  if (id == kNone) return;
  if (!FocusControl(*this, id)) GetSkinHost().SetFocusId(id);
}

// ---- The selected output ----------------------------------------------------------------

void CFMatrixStRouting::OnOutputSelect(int x) {
  // Scrolls only as far as needed to bring output x into view, then moves the focus to the same
  // kind of control in x's column or row. A focus that has no counterpart there, such as a row
  // header when a MIX is selected, stays put.
  if (x < 0 || x >= OUTPUT_CHANNELS) return;
  const ui::UINT f = FocusedControlId();
  ui::UINT target = f;
  if (x < OUTPUT_MATRIX_FIRST || x >= OUTPUT_STEREO_FIRST) {
    const bool stereo = x >= OUTPUT_STEREO_FIRST;
    const int h = m_HScroll.GetPos();
    int next = h;
    if (stereo) {
      next = MSR_HPOS_MAX;
    } else {
      const int i = x / 2;
      if (i < m_nC / 2) {
        next = std::min(i, MSR_HPOS_MAX - 1);   // from the STEREO columns MIX 45-48 stand at the last position
      } else if (i > (m_nC + MSR_COLUMNS) / 2 - 1) {
        // Three column pairs are in view, so a pair beyond the right edge becomes the last of
        // them. From m_nC = 0, x = 10 gives i = 5 and next = 3; the columns then start at 6 and x
        // stands in column 4.
        next = i - 2;
      }
    }
    const int cNew = next == MSR_HPOS_MAX ? OUTPUT_STEREO_FIRST : 2 * next;
    // The column is worked out for the position after the scroll, not for the current m_nC. The
    // double modulo keeps it in 0 to 5 even for a negative difference.
    const int c = ((x - cNew) % MSR_COLUMNS + MSR_COLUMNS) % MSR_COLUMNS;
    // On the STEREO columns a focus in the stereo block or on a pair header has no matching
    // target, so it goes to POST ON in the first column of the pair.
    const ui::UINT stereoTarget = PostOn(c & ~1);
    if (IsKnob(f)) {
      target = MSR_KNOB_ID + static_cast<ui::UINT>(6 * c + Offset(f, MSR_KNOB_ID) % 6);
    } else if (IsSend(f)) {
      target = OnAt(c) + static_cast<ui::UINT>(Offset(f, MSR_SEND_ID) % 4);
      // A paired output is operated from its pair's first column, so an odd column steps back by
      // one column of four ids to the same button.
      if (IsOutputChannelPaired(x) && c % 2 == 1) target -= 4;
    } else if (IsStereoBlock(f)) {
      target = stereo ? stereoTarget : ToSt(c) + static_cast<ui::UINT>(Offset(f, MSR_STEREO_ID) % 3);
    } else if (IsHeader(f)) {
      target = stereo ? stereoTarget : HeaderAt(c / 2);
    }
    // The target id was chosen for the new position, so the scroll has to happen before the focus
    // is taken.
    if (next != h) SetHPos(next);
  } else {
    const int j = (x - OUTPUT_MATRIX_FIRST) / 2;
    const int mOld = m_nM;
    const int v = m_VScroll.GetPos();
    int next = v;
    if (j < m_nM / 2) {
      next = j;
    } else if (j > (m_nM + 2 * MSR_ROWS) / 2 - 1) {
      // The same rule as for columns, applied to the three matrix rows. With m_nM = 0, the matrix
      // at offset 9 has j = 4, so next = 2, d = 5 and it lands in row 2, side 1.
      next = j - 2;
    }
    next = std::clamp(next, 0, MSR_VPOS_MAX);
    const int d = x - OUTPUT_MATRIX_FIRST - 2 * next;
    if (IsRowHeader(f)) {
      target = RowHeaderAt(d / 2);
    } else if (IsKnob(f)) {
      const int i = Offset(f, MSR_KNOB_ID);
      // Normally the side follows the matrix's place in its pair. For a paired matrix the old side
      // is kept if the row being left was paired too; otherwise the second knob is taken.
      int side = d % 2;
      if (IsOutputChannelPaired(x))
        side = IsOutputChannelPaired(OUTPUT_MATRIX_FIRST + mOld + i % 6) ? i % 2 : 1;
      target = KnobAt(i / 6, d / 2, side);
    }
    if (next != v) SetVPos(next);
  }
  if (target != f) TakeFocus(target);
}

// ---- Cursor keys ------------------------------------------------------------------------

ui::UINT CFMatrixStRouting::Neighbour(ui::UINT f, int key) const {
  // A fixed table of moves that knows nothing of scrolling or hidden controls: EdgeMove deals with
  // the first beforehand and SkipHidden with the second afterwards. kNone means there is nowhere
  // to go.
  if (IsRowHeader(f)) {
    const int r = Offset(f, MSR_ROW_HEADER_ID);
    switch (key) {
      case kKeyUp: return r > 0 ? RowHeaderAt(r - 1) : kNone;
      case kKeyDown: return r < 2 ? RowHeaderAt(r + 1) : OnAt(0);
      case kKeyRight: return KnobAt(0, r, 0);
      default: return kNone;
    }
  }
  if (IsKnob(f)) {
    const int i = Offset(f, MSR_KNOB_ID);
    const int c = i / 6, r = i % 6 / 2, s = i % 2;
    switch (key) {
      case kKeyUp: return r > 0 ? KnobAt(c, r - 1, s) : kNone;
      case kKeyDown: return r < 2 ? KnobAt(c, r + 1, s) : OnAt(c);
      case kKeyLeft: return s == 1 ? KnobAt(c, r, 0) : c > 0 ? KnobAt(c - 1, r, 1) : RowHeaderAt(r);
      default: return s == 0 ? KnobAt(c, r, 1) : c < 5 ? KnobAt(c + 1, r, 0) : MSR_VSCROLL_ID;
    }
  }
  if (IsSend(f)) {
    const int c = Offset(f, MSR_SEND_ID) / 4;
    // The four ids of a column are ON and then the three send points, so subtracting one gives -1
    // for ON and 0 to 2 for the points.
    const int n = Offset(f, MSR_SEND_ID) % 4 - 1;   // -1: the ON button
    if (n < 0) {
      switch (key) {
        case kKeyUp: return KnobAt(c, 2, 0);
        case kKeyDown: return ModeAt(c, 0);
        case kKeyLeft: return c > 0 ? OnAt(c - 1) : RowHeaderAt(2);
        default: return c < 5 ? OnAt(c + 1) : MSR_VSCROLL_ID;
      }
    }
    switch (key) {
      case kKeyUp: return n == 0 ? OnAt(c) : ModeAt(c, n - 1);
      case kKeyDown: return n < 2 ? ModeAt(c, n + 1) : ToSt(c);
      case kKeyLeft: return c > 0 ? ModeAt(c - 1, n) : RowHeaderAt(2);
      default: return c < 5 ? ModeAt(c + 1, n) : MSR_VSCROLL_ID;
    }
  }
  if (IsStereoBlock(f)) {
    const int c = Offset(f, MSR_STEREO_ID) / 3;
    const int kind = Offset(f, MSR_STEREO_ID) % 3;   // TO ST, PRE/POST, PAN
    switch (key) {
      // TO ST and PAN both lead up to POST ON, since PRE/POST is the only control here with
      // another one of its block above it.
      case kKeyUp: return kind == 1 ? ToSt(c) : PostOn(c);
      case kKeyDown: return kind == 0 ? PrePost(c) : HeaderAt(c / 2);
      case kKeyLeft: return kind == 2 ? ToSt(c) : c > 0 ? Pan(c - 1) : kNone;
      default: return kind == 2 ? (c < 5 ? ToSt(c + 1) : kNone) : Pan(c);
    }
  }
  if (IsHeader(f)) {
    const int p = Offset(f, MSR_HEADER_ID);
    switch (key) {
      // PAN of the pair's first column is the way up, so coming down from the second column and
      // going up again ends one column to the left.
      case kKeyUp: return Pan(2 * p);
      case kKeyDown: return MSR_HSCROLL_ID;
      case kKeyLeft: return p > 0 ? HeaderAt(p - 1) : kNone;
      default: return p < 2 ? HeaderAt(p + 1) : kNone;
    }
  }
  if (f == MSR_VSCROLL_ID) {
    if (key == kKeyDown) return OnAt(5);
    if (key == kKeyLeft) return KnobAt(5, 0, 1);
    return kNone;
  }
  if (f == MSR_HSCROLL_ID && key == kKeyUp) return HeaderAt(0);
  return kNone;
}

// A hidden ON or POST ON button below a knob hands the move to its pair's first column; any
// other hidden neighbour is passed over, up to a table edge.
ui::UINT CFMatrixStRouting::SkipHidden(ui::UINT target, int key) const {
  // The walk is limited to the 86 ids of the page, so two hidden controls that point at each other
  // cannot hold it in a loop.
  for (int step = 0; target != kNone && step < kWalkLimit; ++step) {
    if (IsShownControl(*this, target)) return target;
    const bool vertical = key == kKeyUp || key == kKeyDown;
    if (vertical && IsSend(target) && Offset(target, MSR_SEND_ID) % 4 == 0) {
      // Four ids back is the ON button one column to the left. From column 0 that id is a knob, so
      // IsSend fails and the horizontal scroll bar takes the focus instead.
      const ui::UINT left = target - 4;
      return IsSend(left) && IsShownControl(*this, left) ? left : MSR_HSCROLL_ID;
    }
    if (vertical && IsSend(target) && Offset(target, MSR_SEND_ID) % 4 == 3 && IsSend(target - 4)) return target - 4;
    target = Neighbour(target, key);
  }
  return kNone;
}

// Moves at the grid's edges: scrolls, and either a changed starting point for the table or a
// target of its own (direct).
ui::UINT CFMatrixStRouting::EdgeMove(ui::UINT& f, int key, bool shift, bool& direct) {
  // A return inside the branches is a final target, used without the table. Falling through to the
  // end clears direct, and the caller looks up the neighbour of f, which may have been changed
  // here.
  direct = true;
  // Both positions are read before any scroll, so the later tests against h still refer to where
  // the grid stood when the key was pressed.
  const int h = m_HScroll.GetPos();
  const int v = m_VScroll.GetPos();
  if (IsRowHeader(f)) {
    const int r = Offset(f, MSR_ROW_HEADER_ID);
    if (key == kKeyUp && r == 0 && v >= 1) {
      OnVScroll(ui::SB_LINEUP, 0);
      // The rows have moved down under the focus, so f steps to row 1 and the table's move up
      // brings it back to row 0, now showing the newly revealed pair.
      f += 1;
    } else if (key == kKeyDown && shift) {
      return OnAt(0);
    } else if (key == kKeyDown && r == 2 && v < MSR_VPOS_MAX) {
      OnVScroll(ui::SB_LINEDOWN, 0);
      f -= 1;
    }
  } else if (IsKnob(f)) {
    const int i = Offset(f, MSR_KNOB_ID);
    const int c = i / 6, r = i % 6 / 2, s = i % 2;
    if (key == kKeyUp && r == 0 && v >= 1) {
      OnVScroll(ui::SB_LINEUP, 0);
      f += 2;
    } else if (key == kKeyDown && shift) {
      return OnAt(IsOutputChannelPaired(m_nC + c) ? c & ~1 : c);
    } else if (key == kKeyDown && r == 2 && v < MSR_VPOS_MAX) {
      OnVScroll(ui::SB_LINEDOWN, 0);
      f -= 2;
    } else if (key == kKeyRight && shift) {
      return MSR_VSCROLL_ID;
    } else if (key == kKeyRight && c == 5 && s == 1 && h < MSR_HPOS_MAX) {
      OnHScroll(ui::SB_LINEDOWN, 0);
      if (h == MSR_HPOS_MAX - 1) return KnobAt(0, r, 0);
      // One scroll step shifts the grid by two columns, or twelve knob ids. Id 1571 (column 5,
      // side 1) becomes 1559 (column 3, side 1), and the table's move right gives column 4, side
      // 0, the first new knob.
      f -= 12;
    } else if (key == kKeyLeft && shift) {
      return RowHeaderAt(r);
    } else if (key == kKeyLeft && c == 0 && s == 0 && h >= 1) {
      OnHScroll(ui::SB_LINEUP, 0);
      // Coming back from the STEREO columns changes the whole layout, so the target is named
      // outright: the last knob of the row in the MIX layout.
      if (h == MSR_HPOS_MAX) return KnobAt(5, r, 1);
      f += 12;
    }
  } else if (IsLowerControl(f)) {
    if (key == kKeyDown && shift) return MSR_HSCROLL_ID;
    if (key == kKeyRight && shift) return MSR_VSCROLL_ID;
    if (key == kKeyLeft && shift) return RowHeaderAt(2);
    const int c = ColumnOfLower(f);
    // The adjustments stand for the scroll they go with: at the grid's end the table moves.
    if (key == kKeyLeft && h > 0) {
      if (IsSend(f) && c == 0) {
        OnHScroll(ui::SB_LINEUP, 0);
        // Leaving the STEREO columns lands on the same button in the last MIX column, or in column
        // 4 when the last MIX pair is paired and is operated from its first column.
        if (h == MSR_HPOS_MAX) return IsOutputChannelPaired(MIX_COUNT - 2) ? f + 16 : f + 20;
        f += 8;
      } else if (f == ToSt(0) || f == PrePost(0)) {
        OnHScroll(ui::SB_LINEUP, 0);
        // Six ids are two columns of the stereo block. The start moves to column 2, and the
        // table's move left then reaches PAN of column 1.
        f += 6;
      } else if (f == HeaderAt(0)) {
        OnHScroll(ui::SB_LINEUP, 0);
        f += 1;
      }
    } else if (key == kKeyRight && h < MSR_HPOS_MAX) {
      const bool last = h == MSR_HPOS_MAX - 1;
      // With the last pair joined, column 4 is already the right edge for the send buttons, so the
      // scroll starts here instead of at column 5. The pairing is read before the scroll changes
      // the columns.
      if (IsSend(f) && c == 4 && IsOutputChannelPaired(m_nC + 4)) {
        OnHScroll(ui::SB_LINEDOWN, 0);
        if (last) return f - 16;
        f -= 4;
      } else if (IsSend(f) && c == 5) {
        OnHScroll(ui::SB_LINEDOWN, 0);
        if (last) return f - 20;
        f -= 8;
      } else if (f == Pan(5)) {
        OnHScroll(ui::SB_LINEDOWN, 0);
        // The STEREO columns have no PAN to continue on, so the focus goes to POST ON of the first
        // column.
        if (last) return PostOn(0);
        f -= 6;
      } else if (f == HeaderAt(2)) {
        OnHScroll(ui::SB_LINEDOWN, 0);
        if (last) return PostOn(0);
        f -= 1;
      }
    }
  }
  direct = false;
  return kNone;
}

void CFMatrixStRouting::OnCursorKey(int key, bool shift) {
  if (key < kKeyUp || key > kKeyLeft) return;
  ui::UINT f = FocusedControlId();
  if (key == kKeyUp && shift && IsLowerControl(f)) {
    const int c = ColumnOfLower(f);
    // Shift and up starts from the column's ON button, whatever lower control has the focus, so
    // the table leads straight to the bottom knob row. A paired column starts from its pair's
    // first column.
    f = OnAt(IsOutputChannelPaired(m_nC + c) ? c & ~1 : c);
  }
  bool direct = false;
  // EdgeMove has to come first, because it may scroll the grid and change f before the table is
  // consulted.
  ui::UINT target = EdgeMove(f, key, shift, direct);
  if (!direct) target = SkipHidden(Neighbour(f, key), key);
  TakeFocus(target);
}
