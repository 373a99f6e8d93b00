// The TRACKING RECALL page's cursor keys. A move keeps a button a button and a fader a fader
// where it can; the rules below name every target, hidden targets included (the caller passes
// a hidden target on by its own rule).
#include "platform/sys/program_messages.h"
#include "screens/scene/tracking_recall.h"

namespace {

constexpr int kTrackKeyLastP = 23;
// Shift+Right from the left half of a strip row lands on this first position of the right half,
// and Shift+Left from the right half lands just before it, on 11.
constexpr int kTrackKeyRightHalf = 12;
constexpr int kTrackKindPairs = 6;
constexpr int kTrackKindStereo = 10;
constexpr int kTrackKindDca = 11;
constexpr int kTrackKindTopButtons = 12;
constexpr ui::UINT kTrackKeyPanel = TR_DISPLAY_FIRST_ID + TRACKING_INPUT_PANEL;
constexpr ui::UINT kTrackKeyMatrix = TR_DISPLAY_FIRST_ID + TRACKING_MATRIX;

// Several kinds count as one row. KeyRule names its targets in the bottom row by kind 0 and in the
// top row by kind 1, whichever of these kinds the origin decoded to.
bool IsBottomKind(int kind) { return kind == 0 || kind == 2 || kind == 4 || kind == 7 || kind == 9; }
bool IsTopKind(int kind) { return kind == 1 || kind == 3 || kind == 5 || kind == 8; }
// Relies on the three input choices coming first in TrackingDisplay. Only in these modes do
// sideways moves from the neighbouring strips enter the pairs.
bool InputMode(int mode) { return mode <= TRACKING_INPUT_49_96; }

// The DISPLAY SELECT radio above a top-row position.
ui::UINT RadioAbove(int p) {
  if (p <= 6) return TR_TRACKING_ID;
  if (p <= 11) return kTrackKeyPanel;
  // Three positions share a radio by integer division: 17 gives 1 + 5 / 3 = 2, the [49-96] radio,
  // and 23 gives 4, the MATRIX radio.
  return TR_DISPLAY_FIRST_ID + static_cast<ui::UINT>(1 + (p - 12) / 3);
}

// The top-row ON button position below each top button (TRACKING RECALL, the five radios).
constexpr int kTrackBelowTopButton[] = {2, 10, 12, 15, 18, 21};

}  // namespace

// Returns the id to move to, or 0 where the key leads nowhere, which is also the answer for an id
// without a known kind.
ui::UINT CFTrackingRecall::KeyRule(ui::UINT from, int key, bool shift) const {
  const int mode = TrackingDisplaySelect().choice;
  const TrackingControl f = DecodeControlId(mode, from);
  const bool fd = f.fader;
  const int p = f.position;
  // The radio of the mode in force, the Shift target from the top row: mode 3 gives 1538 + 3 =
  // 1541.
  const ui::UINT current = TR_DISPLAY_FIRST_ID + static_cast<ui::UINT>(mode);
  auto top = [&](bool fader, int at) { return ControlIdOf(1, fader, at); };
  auto dca = [&](bool fader, int n) { return ControlIdOf(kTrackKindDca, fader, n); };
  auto stereo = [&](bool fader, int a) { return ControlIdOf(kTrackKindStereo, fader, a); };
  auto pairButton = [&](int q) { return ControlIdOf(kTrackKindPairs, false, q); };
  auto pairFader = [&](int i) { return ControlIdOf(kTrackKindPairs, true, i); };

  if (IsBottomKind(f.kind) || IsTopKind(f.kind)) {
    const bool isTop = IsTopKind(f.kind);
    auto same = [&](int at) { return isTop ? top(fd, at) : ControlIdOf(0, fd, at); };
    switch (key) {
      case KEY_UP:
        // A fader lies below its own button, so going up alternates between fader and button.
        // Shift on a fader skips its button and lands on the fader a row higher.
        if (!isTop) return fd ? (shift ? top(true, p) : ControlIdOf(0, false, p)) : top(true, p);
        if (fd) return shift ? current : top(false, p);
        return shift ? current : RadioAbove(p);
      case KEY_DOWN:
        if (!isTop) return fd ? 0 : ControlIdOf(0, true, p);
        if (fd) return ControlIdOf(0, false, p);
        return shift ? ControlIdOf(0, false, p) : top(true, p);
      case KEY_LEFT:
        if (p == 0) return 0;
        // Shift jumps only from the right half: 20 goes to 11, but 5 goes to 4 as it does without
        // Shift.
        return same(shift && p >= kTrackKeyRightHalf ? kTrackKeyRightHalf - 1 : p - 1);
      case KEY_RIGHT:
        if (p < kTrackKeyLastP && !shift) return same(p + 1);
        // Reached with Shift held or at position 23. Position 15 with Shift and 23 without it both
        // fall through and leave the row.
        if (p < kTrackKeyRightHalf) return same(kTrackKeyRightHalf);
        if (isTop && InputMode(mode)) return fd ? pairFader(0) : pairButton(0);
        return dca(fd, 0);
      default: return 0;
    }
  }
  switch (f.kind) {
    case kTrackKindPairs:
      if (!fd) {
        switch (key) {
          case KEY_UP: return TR_OFFSET_LOCK_ID;
          // One button serves two faders: button 3 leads down to fader 6, and fader 5 leads back
          // up to button 5 / 2 = 2. The eight faders match DCA positions 0 to 7 one to one, so
          // Shift uses 2 * p as well.
          case KEY_DOWN: return shift ? dca(false, 2 * p) : pairFader(2 * p);
          case KEY_LEFT: return p == 0 || shift ? top(false, kTrackKeyLastP) : pairButton(p - 1);
          case KEY_RIGHT: return p == TR_PAIR_STRIPS - 1 || shift ? stereo(false, 0) : pairButton(p + 1);
          default: return 0;
        }
      }
      switch (key) {
        case KEY_UP: return shift ? TR_OFFSET_LOCK_ID : pairButton(p / 2);
        case KEY_DOWN: return dca(false, p);
        case KEY_LEFT: return p == 0 || shift ? top(true, kTrackKeyLastP) : pairFader(p - 1);
        case KEY_RIGHT: return p == 2 * TR_PAIR_STRIPS - 1 || shift ? stereo(true, 0) : pairFader(p + 1);
        default: return 0;
      }
    case kTrackKindStereo:
      switch (key) {
        case KEY_UP: return fd ? (shift ? TR_OFFSET_LOCK_ID : stereo(false, p)) : TR_OFFSET_LOCK_ID;
        case KEY_DOWN: return fd || shift ? dca(false, 10 + p) : stereo(true, p);
        case KEY_LEFT:
          if (p == 1 && !shift) return stereo(fd, 0);
          if (InputMode(mode)) return fd ? pairFader(2 * TR_PAIR_STRIPS - 1) : pairButton(TR_PAIR_STRIPS - 1);
          // Without pairs the neighbour is DCA position 9, and a fader lands on a button here too.
          return dca(false, 9);
        case KEY_RIGHT: return p == 0 ? stereo(fd, 1) : 0;
        default: return 0;
      }
    case kTrackKindDca: {
      // Counted from 1, so n 11 and 12 are the positions 10 and 11 that the stereo strips lead
      // down to.
      const int n = p + 1;
      switch (key) {
        case KEY_UP:
          if (fd && !shift) return dca(false, p);   // with Shift a fader moves as its button does
          if (n == 10 || n == 11) return stereo(true, 0);
          if (n == 12) return stereo(true, 1);
          // n 1 to 8 go to the pair faders 0 to 7; n 9 has no fader of its own and shares fader 7.
          if (InputMode(mode)) return pairFader(n == 9 ? 2 * TR_PAIR_STRIPS - 1 : n - 1);
          return shift ? TR_OFFSET_LOCK_ID : stereo(true, 0);
        case KEY_DOWN: return fd ? 0 : dca(true, p);
        case KEY_LEFT: return n == 1 || shift ? ControlIdOf(0, fd, kTrackKeyLastP) : dca(fd, p - 1);
        case KEY_RIGHT: return n < TR_DCA_STRIPS ? dca(fd, p + 1) : 0;
        default: return 0;
      }
    }
    case kTrackKindTopButtons: break;
    default: return 0;
  }
  // The buttons at the top.
  if (from == TR_TRACKING_ID || (from >= kTrackKeyPanel && from <= kTrackKeyMatrix)) {
    // Index into kTrackBelowTopButton: 0 for TRACKING RECALL, then the radios in id order, so
    // MATRIX is 1542 - 1538 + 1 = 5. The id steps by one further down need the radio ids to stay
    // consecutive.
    const int n = from == TR_TRACKING_ID ? 0 : static_cast<int>(from - kTrackKeyPanel) + 1;
    switch (key) {
      case KEY_UP: return 0;
      case KEY_DOWN: return top(false, kTrackBelowTopButton[n]);
      case KEY_LEFT:
        if (n == 0) return 0;
        if (n == 1) return TR_TRACKING_ID;
        return shift ? TR_TRACKING_ID : from - 1;
      case KEY_RIGHT:
        if (n == 0) return shift ? current : kTrackKeyPanel;
        if (from == kTrackKeyMatrix) return TR_OFFSET_LOCK_ID;
        return shift ? TR_OFFSET_LOCK_ID : from + 1;
      default: return 0;
    }
  }
  // The rest is handled as a column of SET ALL, CLEAR ALL and OFFSET LOCK, where an id that is
  // neither of the first two counts as OFFSET LOCK.
  switch (key) {
    case KEY_UP: return from == TR_SET_ALL_ID ? 0 : from == TR_CLEAR_ALL_ID ? TR_SET_ALL_ID : TR_CLEAR_ALL_ID;
    case KEY_DOWN: return from == TR_SET_ALL_ID ? TR_CLEAR_ALL_ID : from == TR_CLEAR_ALL_ID ? TR_OFFSET_LOCK_ID : pairButton(0);
    case KEY_LEFT: return shift ? current : kTrackKeyMatrix;
    case KEY_RIGHT: return stereo(false, 0);
    default: return 0;
  }
}
