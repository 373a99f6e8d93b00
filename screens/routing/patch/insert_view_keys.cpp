// The INSERT VIEW page's keys: the focus moves between the buttons and knobs in the order of
// the flow diagram, and Enter presses the focused button.
#include "controls/base/control_messages.h"
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/patch/insert_view_page.h"

namespace {

// The answer for no move: MoveFocus leaves the focus where it is when it gets this value.
constexpr ui::UINT kNone = 0;
constexpr ui::UINT kKnob0 = INSERT_VIEW_KNOB_ID;
constexpr ui::UINT kKnob1 = INSERT_VIEW_KNOB_ID + 1;
constexpr int kFirstFocus = static_cast<int>(INSERT_VIEW_TITLE_ID);
constexpr int kUp = static_cast<int>(KEY_UP);
constexpr int kDown = static_cast<int>(KEY_DOWN);
constexpr int kRight = static_cast<int>(KEY_RIGHT);
constexpr int kLeft = static_cast<int>(KEY_LEFT);
constexpr int kEnter = static_cast<int>(KEY_ENTER);

ui::UINT Point(int row, int k) { return INSERT_VIEW_POINT_ID + static_cast<ui::UINT>(INSERT_VIEW_POINTS * row + k); }
ui::UINT Direct(int p) { return INSERT_VIEW_DIRECT_ID + static_cast<ui::UINT>(p); }

// Input blocks ATT HPF EQ GATE COMP DELAY: the DIRECT button below each pair of blocks, and
// where Up leaves row 0.
constexpr int kInputBlockDirect[] = {4, 4, 0, 0, 1, 1};
constexpr int kInputBlockUp[] = {0, 0, 1, 1, 2, 2};   // 0 SEL, 1 PAIR, 2 INSERT ON
// The same for the insert points of both sides.
constexpr int kPointDirect[] = {0, 0, 0, 1, 1};
constexpr int kPointUp[] = {0, 1, 1, 2, 2};
// Output blocks ATT EQ COMP DELAY.
constexpr int kOutputBlockUp[] = {1, 1, 1, 2};

}  // namespace

// Gives the place above the PAIR column. When PAIR is not shown the answer is SEL, so the focus
// does not land on a hidden button.
ui::UINT CFInsertView::PairTarget() const {
  return IsShownControl(*this, INSERT_VIEW_PAIR_ID) ? INSERT_VIEW_PAIR_ID : INSERT_VIEW_SEL_ID;
}

// Right and Left walk the row as it is drawn, with the default branch standing for Left. No insert
// point lies between the inputs' ATT and HPF, so block 0 steps straight to block 1. After that the
// point following block b is b - 1: Right from EQ (2) gives point 1 and Left gives point 0. The
// outputs have only ATT before point 0, so there the neighbours are b and b - 1.
ui::UINT CFInsertView::BlockKey(int row, int b, int key) const {
  const bool paired = Paired();
  const auto up = [&](int where) { return where == 0 ? INSERT_VIEW_SEL_ID : where == 1 ? PairTarget() : INSERT_VIEW_ON_ID; };
  if (m_bInput) {
    switch (key) {
      case kUp: return row == 1 ? BlockId(0, b) : up(kInputBlockUp[b]);
      case kDown: return row == 0 && paired ? BlockId(1, b) : Direct(kInputBlockDirect[b]);
      case kRight: return b == 0 ? BlockId(row, 1) : Point(row, b - 1);
      default: return b == 0 ? kNone : b == 1 ? BlockId(row, 0) : Point(row, b - 2);
    }
  }
  switch (key) {
    case kUp: return row == 1 ? BlockId(0, b) : up(kOutputBlockUp[b]);
    case kDown: return row == 0 && paired ? BlockId(1, b) : kNone;
    case kRight: return Point(row, b);
    default: return Point(row, b - 1);
  }
}

// The mirror of BlockKey: input point 0 has HPF (block 1) on its left and EQ (block 2) on its
// right. On the outputs no block lies between points 3 and 4, so those two step to each other.
// Down reaches row 1 only for a pair; otherwise it leads to a DIRECT button, which the outputs do
// not have.
ui::UINT CFInsertView::PointKey(int row, int k, int key) const {
  const bool paired = Paired();
  switch (key) {
    case kUp:
      if (row == 1) return Point(0, k);
      return kPointUp[k] == 0 ? INSERT_VIEW_SEL_ID : kPointUp[k] == 1 ? PairTarget() : INSERT_VIEW_ON_ID;
    case kDown:
      if (row == 0 && paired) return Point(1, k);
      return m_bInput ? Direct(kPointDirect[k]) : kNone;
    case kRight:
      if (m_bInput) return k < 4 ? BlockId(row, k + 2) : kNone;
      return k < 3 ? BlockId(row, k + 1) : k == 3 ? Point(row, 4) : kNone;
    default:
      if (m_bInput) return BlockId(row, k + 1);
      return k == 0 ? kNone : k < 4 ? BlockId(row, k) : Point(row, 3);
  }
}

// The buttons stand on the page in the order 4, 0, 1, 2, 3, so Right from 4 goes to 0 and Left
// from 0 goes back to 4. Up enters the lowest row in use, row 1 for a pair.
ui::UINT CFInsertView::DirectKey(int p, int key) const {
  const int last = Paired() ? 1 : 0;
  switch (key) {
    case kUp: return p == 0 ? Point(last, 0) : p == 4 ? BlockId(last, 0) : Point(last, 4);
    case kDown: return kKnob0;
    case kRight: return p == 4 ? Direct(0) : p < 3 ? Direct(p + 1) : kNone;
    default: return p == 0 ? Direct(4) : p == 4 ? kNone : Direct(p - 1);
  }
}

ui::UINT CFInsertView::KeyTarget(ui::UINT f, int key) const {
  const int blocks = BlocksPerRow();
  switch (f) {
    case INSERT_VIEW_SEL_ID:
      // The outputs' ATT is hidden, so Down from SEL goes to INSERT ON there instead of block 0.
      if (key == kDown) return m_bInput ? BlockId(0, 0) : INSERT_VIEW_ON_ID;
      return key == kRight && PairTarget() == INSERT_VIEW_PAIR_ID ? INSERT_VIEW_PAIR_ID : kNone;
    case INSERT_VIEW_PAIR_ID:
      return key == kDown ? BlockId(0, m_bInput ? 2 : 1) : key == kLeft ? INSERT_VIEW_SEL_ID : kNone;
    case INSERT_VIEW_ON_ID:
      return key == kUp ? PairTarget() : key == kDown ? Point(0, 4) : kNone;
    case kKnob0:
      return key == kUp ? Direct(3) : key == kDown && Paired() ? kKnob1 : key == kLeft ? Direct(2) : kNone;
    case kKnob1:
      return key == kUp ? kKnob0 : key == kLeft ? Direct(2) : kNone;
    default: break;
  }
  // The id offset is row times blocks plus block: with the six input blocks, offset 8 is row 1,
  // block 2.
  if (f >= INSERT_VIEW_BLOCK_ID && f < INSERT_VIEW_BLOCK_ID + static_cast<ui::UINT>(2 * blocks)) {
    const int n = static_cast<int>(f - INSERT_VIEW_BLOCK_ID);
    return BlockKey(n / blocks, n % blocks, key);
  }
  if (f >= INSERT_VIEW_POINT_ID && f < INSERT_VIEW_POINT_ID + 2 * INSERT_VIEW_POINTS) {
    const int n = static_cast<int>(f - INSERT_VIEW_POINT_ID);
    return PointKey(n / INSERT_VIEW_POINTS, n % INSERT_VIEW_POINTS, key);
  }
  if (m_bInput && f >= INSERT_VIEW_DIRECT_ID && f < INSERT_VIEW_DIRECT_ID + INSERT_VIEW_POINTS)
    return DirectKey(static_cast<int>(f - INSERT_VIEW_DIRECT_ID), key);
  return kNone;
}

void CFInsertView::PressFocused(ui::UINT f) {
  if (f == INSERT_VIEW_SEL_ID) {
    m_TitleBar.ShowSelPressed();
  } else if (f == INSERT_VIEW_PAIR_ID) {
    m_TitleBar.PairButton().SetState(1, true);
  } else if (f == INSERT_VIEW_ON_ID) {
    // This button is a toggle, so Enter must invert its state; the others are pressed by setting
    // 1.
    m_InsertOn.SetState(m_InsertOn.GetState() ? 0 : 1, true);
  } else if (f >= INSERT_VIEW_BLOCK_ID && f < INSERT_VIEW_DIRECT_ID + INSERT_VIEW_POINTS) {
    // Blocks, insert points and DIRECT buttons; the outputs create no DIRECT buttons.
    auto* button = dynamic_cast<CCButton*>(FindDescendant(f));
    if (button && button->IsCreated()) button->SetState(1, true);
  }
}

void CFInsertView::MoveFocus(int key) {
  const ui::UINT f = FocusedControlId();
  // With the focus on an id below the title's, the key does nothing, Enter included.
  if (static_cast<int>(f) < kFirstFocus) return;
  if (key == kEnter) {
    PressFocused(f);
    return;
  }
  // The range test needs the four arrow codes to be consecutive from Up to Left. The key methods
  // lean on it too, as their default branch takes whatever is left to be Left.
  if (key < kUp || key > kLeft) return;
  const ui::UINT target = KeyTarget(f, key);
  if (target == kNone) return;
  GetSkinHost().SetFocusId(target);
  FocusControl(*this, target);
}
