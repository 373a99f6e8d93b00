// The LCR page's cursor keys, data wheel and focus: within a block, between the blocks of the
// grid (the ST IN rows stand half a block to the right), scrolling a row at the grid's top and
// bottom, and to STEREO B and the scroll bar.
#include "controls/base/skin_host.h"
#include "controls/values/knob.h"
#include "data/maps/scene_map.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/ch_to_mix/lcr_page.h"
#include "screens/processing/processing_page.h"

namespace {

constexpr int kKnobStep = 1;
// A coarse step equals the knob's whole range of 0 to 10.
constexpr int kKnobCoarse = 10;
constexpr int kBarPage = 3;

// Inverse of Decode: block 4 with kind 2 gives 1544 + 5 * 4 + 2 = 1566.
ui::UINT IdOf(int block, int kind) {
  return LCR_BLOCK_FIRST_ID + static_cast<ui::UINT>(LCR_BLOCK_IDS * block + kind);
}

// The outputs are written on success alone, so callers start them at 0 and test the result first.
bool Decode(ui::UINT id, int* block, int* kind) {
  if (id < LCR_BLOCK_FIRST_ID || id >= LCR_BLOCK_FIRST_ID + LCR_BLOCK_IDS * LCR_BLOCKS) return false;
  *block = static_cast<int>(id - LCR_BLOCK_FIRST_ID) / LCR_BLOCK_IDS;
  *kind = static_cast<int>(id - LCR_BLOCK_FIRST_ID) % LCR_BLOCK_IDS;
  return true;
}

bool IsRight(int kind) { return kind == LCR_KNOB_RIGHT || kind == LCR_BUTTON_RIGHT; }
// Relies on each right control having the ID just after its left one.
int LeftOf(int kind) { return IsRight(kind) ? kind - 1 : kind; }

}  // namespace

bool CFLcr::Shown(ui::UINT id) const { return IsShownControl(*this, id); }

void CFLcr::MoveTo(ui::UINT id) {
  // The half is recorded at once when the focus really moves, so the next key already sees it.
  if (FocusControl(*this, id)) OnCtrlFocus(id);
}

// The control of a kind (its left form) in a block, on the right half when asked and shown.
ui::UINT CFLcr::HalfOf(int block, int kind, bool preferRight) const {
  const ui::UINT left = IdOf(block, LeftOf(kind));
  return kind != LCR_PAIR && preferRight && Shown(left + 1) ? left + 1 : left;
}

// From a knob the focus goes to the pair button of the block above. In the top row the page
// scrolls up instead, or goes to STEREO B when it is already at position 0. Scrolling happens
// before the return, so the result refers to the new layout.
ui::UINT CFLcr::UpFromKnob(int b, int kind) {
  const int position = Position();
  const bool leftKnob = kind == LCR_KNOB_LEFT;
  // A target block at scroll position `at`, moved to the nearest shown one in a row of ST IN pairs.
  const auto nearestShown = [&](int target, int at) {
    if (!m_bInput) return target;
    // These are the two positions where an ordinary row lies directly under an ST IN row, whose
    // blocks stand half a block to the right. Column 2 has nothing above it and goes to column 1;
    // column 1 goes to column 0 from its left knob and to column 1 from its right.
    if ((at == 2 && target / LCR_COLUMNS == 1) || (at == 3 && target / LCR_COLUMNS == 2)) {
      const int rowStart = target - target % LCR_COLUMNS;
      if (target == rowStart + 2) return rowStart + 1;
      if (target == rowStart + 1 && leftKnob) return rowStart;
    }
    return target;
  };
  if (b < 2 * LCR_COLUMNS) return IdOf(nearestShown(b + LCR_COLUMNS, position), LCR_PAIR);
  if (position == 0) return LCR_STEREO_B_ID;
  const ui::UINT focused = IdOf(b, kind);
  ScrollTo(position - 1);
  const int now = Position();
  if (m_bInput && now <= 3) return IdOf(nearestShown(b, now), LCR_PAIR);
  // Among ordinary rows the same knob keeps the focus, now showing the channels one row up.
  return focused;
}

ui::UINT CFLcr::DownFromPair(int b) {
  const int position = Position();
  const bool right = LcrMemory().lastSide == 1;
  if (b >= LCR_COLUMNS) {
    int from = b;
    // Going down from ST IN to an ordinary row, the second ST IN block leads to the third column:
    // at position 2, block 4 counts as 5 and lands on block 2.
    if (m_bInput && position == 2 && b == 4) from = 5;
    if (m_bInput && position == 3 && b == 7) from = 8;
    return HalfOf(from - LCR_COLUMNS, LCR_KNOB_LEFT, right);
  }
  // Zero tells the caller that there is no move; the bottom row already starts at channel 0.
  if (position >= Maximum()) return 0;
  ScrollTo(position + 1);
  const int now = Position();
  if (m_bInput && (now == 1 || now == 2)) return HalfOf(now == 2 && b == 1 ? 2 : b, LCR_KNOB_LEFT, right);
  return IdOf(b, LCR_PAIR);
}

// Returns the ID to focus, or 0 for none. It is not a pure lookup: it may scroll the page and
// update the remembered half, so call it once per key press.
ui::UINT CFLcr::KeyTarget(ui::UINT focused, ui::WPARAM key, bool shift) {
  int b = 0;
  int kind = 0;
  const bool inBlock = Decode(focused, &b, &kind);
  const bool right = LcrMemory().lastSide == 1;
  switch (key) {
    case KEY_UP:
      if (shift || focused == LCR_SCROLL_ID) return LCR_STEREO_B_ID;
      if (!inBlock) return 0;
      // The switch of a half is two IDs after its knob, so this stays on the same half.
      if (kind == LCR_BUTTON_LEFT || kind == LCR_BUTTON_RIGHT) return focused - 2;
      if (kind == LCR_PAIR) return HalfOf(b, LCR_BUTTON_LEFT, right);
      return UpFromKnob(b, kind);
    case KEY_DOWN:
      if (focused == LCR_STEREO_B_ID) return IdOf(m_bInput && Position() <= 2 ? 7 : 8, LCR_KNOB_LEFT);
      if (!inBlock) return 0;
      if (kind == LCR_KNOB_LEFT || kind == LCR_KNOB_RIGHT) return focused + 2;
      if (kind == LCR_BUTTON_LEFT || kind == LCR_BUTTON_RIGHT) return IdOf(b, LCR_PAIR);
      return DownFromPair(b);
    case KEY_RIGHT: {
      if (shift || focused == LCR_STEREO_B_ID) return LCR_SCROLL_ID;
      if (!inBlock) return 0;
      const bool linked = m_Blocks[static_cast<size_t>(b)].IsPaired();
      // In a paired block the step to the right half is left out, and the key goes on to the next
      // block.
      if (kind != LCR_PAIR && !IsRight(kind) && !linked) {
        LcrMemory().lastSide = 1;
        return focused + 1;
      }
      // The row is judged by its first block, which is shown in both kinds of row.
      const bool stereoRow = m_bInput && BlockChannel(b - b % LCR_COLUMNS) >= STEREO_HALF_FIRST;
      const int lastColumn = stereoRow ? 1 : 2;
      if (b % LCR_COLUMNS == lastColumn) return LCR_SCROLL_ID;
      LcrMemory().lastSide = 0;
      return IdOf(b + 1, LeftOf(kind));
    }
    case KEY_LEFT: {
      if (focused == LCR_SCROLL_ID) {
        LcrMemory().lastSide = 1;
        // Block 8 is hidden in an ST IN row, so block 7 is tried next; within each block the right
        // knob comes first.
        for (const int block : {8, 7}) {
          if (Shown(IdOf(block, LCR_KNOB_RIGHT))) return IdOf(block, LCR_KNOB_RIGHT);
          if (Shown(IdOf(block, LCR_KNOB_LEFT))) return IdOf(block, LCR_KNOB_LEFT);
        }
        return 0;
      }
      if (!inBlock) return 0;
      if (IsRight(kind)) {
        LcrMemory().lastSide = 0;
        return focused - 1;
      }
      if (b % LCR_COLUMNS == 0) return 0;
      if (kind == LCR_PAIR) return IdOf(b - 1, LCR_PAIR);
      // Entering from the right lands on the near half, unless the block is paired. The side is
      // then recorded from the control really chosen, since HalfOf can fall back to the left.
      const ui::UINT target = HalfOf(b - 1, kind, !m_Blocks[static_cast<size_t>(b - 1)].IsPaired());
      LcrMemory().lastSide = target == IdOf(b - 1, kind) ? 0 : 1;
      return target;
    }
    default: return 0;
  }
}

void CFLcr::OnKey(ui::WPARAM key, bool shift) {
  const ui::UINT focused = FocusedControlId();
  int b = 0;
  int kind = 0;
  const bool inBlock = Decode(focused, &b, &kind);
  switch (key) {
    case KEY_PAGE_UP:
    case KEY_PAGE_DOWN: {
      const int sign = key == KEY_PAGE_UP ? 1 : -1;
      if (inBlock && (kind == LCR_KNOB_LEFT || kind == LCR_KNOB_RIGHT)) {
        // The kind serves directly as the knob index, 0 for left and 1 for right.
        m_Blocks[static_cast<size_t>(b)].Knob(kind).StepNow(sign * (shift ? kKnobCoarse : kKnobStep), false);
      } else if (focused == LCR_SCROLL_ID) {
        // Page up lowers the position, because lower positions show higher channels.
        ScrollTo(Position() - sign * kBarPage);
      }
      return;
    }
    case KEY_ENTER:
      // The button asks for the other state; it changes when the write comes back.
      if (focused == LCR_STEREO_B_ID) {
        OnCtrlClick(focused, m_btnStereoB.GetState() ? 0 : 1);
      } else if (inBlock && (kind == LCR_BUTTON_LEFT || kind == LCR_BUTTON_RIGHT)) {
        OnCtrlClick(focused, m_Blocks[static_cast<size_t>(b)].LcrButton(kind - LCR_BUTTON_LEFT).GetState() ? 0 : 1);
      } else if (inBlock && kind == LCR_PAIR) {
        OnPairButton(focused);
      }
      return;
    default: break;
  }
  const ui::UINT target = KeyTarget(focused, key, shift);
  // Tested after KeyTarget, which may have scrolled and hidden the block. A scroll already made
  // stays even when the focus does not move.
  if (target && Shown(target)) MoveTo(target);
}

void CFLcr::OnJog(int steps) {
  const ui::UINT focused = FocusedControlId();
  int b = 0;
  int kind = 0;
  if (Decode(focused, &b, &kind) && (kind == LCR_KNOB_LEFT || kind == LCR_KNOB_RIGHT)) {
    m_Blocks[static_cast<size_t>(b)].Knob(kind).StepNow(steps, false);
  } else if (focused == LCR_SCROLL_ID) {
    ScrollTo(Position() - steps);
  }
}

void CFLcr::OnCtrlFocus(ui::UINT id) {
  int b = 0;
  int kind = 0;
  // The pair button belongs to both halves, so the remembered side survives passing through it.
  if (!Decode(id, &b, &kind) || kind == LCR_PAIR) return;
  if (IsRight(kind)) {
    LcrMemory().lastSide = 1;
  } else if (Shown(id + 1)) {
    LcrMemory().lastSide = 0;
  }
}
