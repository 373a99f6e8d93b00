// The DELAY page's cursor keys: between the strips by rows of the current layout, up into the
// DELAY SCALE panel and back to the strip control the focus left.
#include "data/accessors/delay_accessors.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/delay/delay_page.h"
#include "screens/processing/processing_page.h"
#include "sections/delay/delay_unit.h"

namespace {

// LEFT and RIGHT in the scale panel step the id by one, so the ids from METER to FRAME must follow
// the order of the buttons.
constexpr ui::UINT kMeterButton = DELAY_SCALE_FIRST_ID;
constexpr ui::UINT kBeatButton = DELAY_SCALE_FIRST_ID + SCALE_BEAT;
constexpr ui::UINT kFrameButton = DELAY_SCALE_FIRST_ID + SCALE_FRAME;
constexpr ui::UINT kFirstPageId = 1536;
constexpr int kFrameRows = 2;
// Six frame rates in two rows make three columns, so the last column is 2.
constexpr int kLastFrameColumn = DELAY_FRAME_RATES / kFrameRows - 1;

// Valid for ON and knob offsets: 4 and 5 give unit 0, 12 and 13 give unit 1. GANG and pair offsets
// would also give 0, so callers test for those first.
int UnitOf(int offset) { return offset >= DELAY_ON_OFFSET + DELAY_UNIT_ID_STEP ? 1 : 0; }
bool IsOnOffset(int offset) { return offset == DELAY_ON_OFFSET || offset == DELAY_ON_OFFSET + DELAY_UNIT_ID_STEP; }
bool IsKnobOffset(int offset) {
  return offset == DELAY_KNOB_OFFSET || offset == DELAY_KNOB_OFFSET + DELAY_UNIT_ID_STEP;
}

}  // namespace

// Must agree with the row lengths StripOrigin uses in delay_page.cpp, or the keys would jump to
// the wrong strip.
int CFDelay::RowLength() const {
  switch (m_Layout) {
    case DelayLayout::StereoIn: return 4;
    case DelayLayout::Stereo: return 2;
    case DelayLayout::Normal: break;
  }
  return 6;
}

// The single row of the stereo layout counts as upper, so UP from it leads to the scale panel.
bool CFDelay::IsUpperRow(int s) const { return m_Layout == DelayLayout::Stereo || s >= RowLength(); }

// Returns the id to focus, or 0 to stay. Within a strip the order downwards is GANG, knobs, ON,
// pair; the strip above s is s + row. At the row ends LEFT and RIGHT stop instead of wrapping.
ui::UINT CFDelay::StripKeyTarget(int s, int offset, int key, ui::UINT focused) {
  const int row = RowLength();
  const bool first = s % row == 0;
  const bool last = s % row == row - 1;
  const bool upper = IsUpperRow(s);
  const int u = m_nFocusUnit;
  const auto on = [](int strip, int unit) { return StripId(strip, DELAY_ON_OFFSET + DELAY_UNIT_ID_STEP * unit); };
  const auto knob = [](int strip, int unit) { return StripId(strip, DELAY_KNOB_OFFSET + DELAY_UNIT_ID_STEP * unit); };
  const auto shown = [this](ui::UINT id) { return IsShownControl(*this, id); };

  if (offset == DELAY_GANG_OFFSET) {
    switch (key) {
      case KEY_UP:
        if (upper) {
          // Remembers where the strips were left, so that DOWN in the scale panel returns to this
          // GANG.
          m_nReturnPoint = focused;
          return m_nScaleUp;
        }
        return StripId(s + row, DELAY_PAIR_OFFSET);
      case KEY_DOWN: return knob(s, u);
      case KEY_LEFT: return first ? 0 : StripId(s - 1, DELAY_GANG_OFFSET);
      case KEY_RIGHT: return last ? 0 : StripId(s + 1, DELAY_GANG_OFFSET);
      default: return 0;
    }
  }
  if (offset == DELAY_PAIR_OFFSET) {
    switch (key) {
      case KEY_UP:
        // ON can be hidden when the unit has no channel; the move then skips to the row above or
        // the panel.
        if (shown(on(s, u))) return on(s, u);
        return upper ? kMeterButton : StripId(s + row, DELAY_PAIR_OFFSET);
      case KEY_DOWN: {
        if (!upper) return 0;
        const int below = s - row;
        // Takes the first visible control from the top of the strip below.
        for (ui::UINT id : {StripId(below, DELAY_GANG_OFFSET), knob(below, u), StripId(below, DELAY_PAIR_OFFSET)})
          if (shown(id)) return id;
        return 0;
      }
      case KEY_LEFT: return first ? 0 : StripId(s - 1, DELAY_PAIR_OFFSET);
      case KEY_RIGHT: return last ? 0 : StripId(s + 1, DELAY_PAIR_OFFSET);
      default: return 0;
    }
  }
  const bool isOn = IsOnOffset(offset);
  if (!isOn && !IsKnobOffset(offset)) return 0;
  const int unit = UnitOf(offset);
  // Sideways moves stay on the same kind of control and pass through both units: LEFT from the
  // knob of strip 3, unit 0 goes to the knob of strip 2, unit 1.
  const auto same = [&](int strip, int k) { return isOn ? on(strip, k) : knob(strip, k); };
  switch (key) {
    case KEY_UP: return isOn ? knob(s, unit) : StripId(s, DELAY_GANG_OFFSET);
    case KEY_DOWN:
      if (isOn) return shown(StripId(s, DELAY_PAIR_OFFSET)) ? StripId(s, DELAY_PAIR_OFFSET) : 0;
      return on(s, unit);
    case KEY_LEFT:
      if (unit == 1) return same(s, 0);
      return first ? 0 : same(s - 1, 1);
    case KEY_RIGHT:
      if (unit == 0) return same(s, 1);
      return last ? 0 : same(s + 1, 0);
    default: return 0;
  }
}

ui::UINT CFDelay::KeyTarget(ui::UINT f, int key) {
  if (f >= DELAY_STRIP_BASE_ID) {
    const int s = static_cast<int>(f - DELAY_STRIP_BASE_ID) / DELAY_STRIP_ID_STEP;
    if (s >= DELAY_PAGE_STRIPS) return 0;
    return StripKeyTarget(s, static_cast<int>(f - DELAY_STRIP_BASE_ID) % DELAY_STRIP_ID_STEP, key, f);
  }
  if (f == DELAY_TEMPO_ID) {
    switch (key) {
      case KEY_UP: return kBeatButton;
      case KEY_DOWN: return m_nReturnPoint;
      case KEY_RIGHT: return m_nFrameTarget;
      default: return 0;
    }
  }
  // BEAT and FRAME lead down to their own settings, the tempo knob and the frame rates; the
  // buttons between or before them go straight back to the strips.
  if (f >= DELAY_SCALE_FIRST_ID && f <= kFrameButton) {
    switch (key) {
      case KEY_DOWN:
        if (f == kBeatButton) return DELAY_TEMPO_ID;
        if (f == kFrameButton) return m_nFrameTarget;
        return m_nReturnPoint;
      case KEY_LEFT: return f == kMeterButton ? 0 : f - 1;
      case KEY_RIGHT: return f == kFrameButton ? 0 : f + 1;
      default: return 0;
    }
  }
  if (f >= DELAY_FRAME_FIRST_ID && f < DELAY_FRAME_FIRST_ID + DELAY_FRAME_RATES) {
    // Frame-rate ids run down each column first. Id 1542 is index 3: lower row, column 1, so UP
    // gives 1541, LEFT 1540 and RIGHT 1544.
    const int i = static_cast<int>(f - DELAY_FRAME_FIRST_ID);
    const bool lowerRow = i % kFrameRows == 1;
    const int column = i / kFrameRows;
    switch (key) {
      case KEY_UP: return lowerRow ? f - 1 : kFrameButton;
      case KEY_DOWN: return lowerRow ? m_nReturnPoint : f + 1;
      case KEY_LEFT: return column == 0 ? DELAY_TEMPO_ID : f - kFrameRows;
      case KEY_RIGHT: return column == kLastFrameColumn ? 0 : f + kFrameRows;
      default: return 0;
    }
  }
  return 0;
}

// GANG and pair have no unit of their own, so the side of entry decides: after LEFT from strip 4's
// GANG to strip 3's, DOWN goes to the knob of unit 1. UP and DOWN keep the unit.
void CFDelay::RememberUnitOf(ui::UINT target, int key) {
  if (target < DELAY_STRIP_BASE_ID) return;
  const int offset = static_cast<int>(target - DELAY_STRIP_BASE_ID) % DELAY_STRIP_ID_STEP;
  if (IsOnOffset(offset) || IsKnobOffset(offset)) {
    m_nFocusUnit = UnitOf(offset);
  } else if (key == KEY_LEFT) {
    m_nFocusUnit = 1;
  } else if (key == KEY_RIGHT) {
    m_nFocusUnit = 0;
  }
}

void CFDelay::OnKey(ui::WPARAM key, bool shift) {
  const ui::UINT f = FocusedControlId();
  // Ids below the page's range are not its controls, and keys are ignored while one has the focus.
  if (f < kFirstPageId) return;
  switch (key) {
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT: {
      const int k = static_cast<int>(key);
      const ui::UINT target = KeyTarget(f, k);
      // A move into a hidden strip does not happen.
      if (target && FocusControl(*this, target)) RememberUnitOf(target, k);
      return;
    }
    // SHIFT is already turned into ten steps here, so OnJog is told false.
    case KEY_PAGE_UP: OnJog(shift ? 10 : 1, false); return;
    case KEY_PAGE_DOWN: OnJog(shift ? -10 : -1, false); return;
    case KEY_ENTER: {
      ui::Window* w = FindDescendant(f);
      auto* button = dynamic_cast<CCButton*>(w);
      // ENTER works on buttons; a knob, or an id with no window, ends here.
      if (!button) return;
      const int offset = f >= DELAY_STRIP_BASE_ID ? static_cast<int>(f - DELAY_STRIP_BASE_ID) % DELAY_STRIP_ID_STEP : -1;
      if (offset == DELAY_PAIR_OFFSET) {
        OnPairCommand(f);
      } else if (f < DELAY_STRIP_BASE_ID) {
        OnCtrlClick(f, 1);   // a scale or frame-rate button selects itself
      } else {
        // Asks for the opposite of the state shown. The button itself follows when the data write
        // comes back.
        OnCtrlClick(f, button->GetState() ? 0 : 1);
      }
      return;
    }
    default: return;
  }
}
