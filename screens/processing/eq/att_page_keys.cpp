// The ATT page's cursor keys: between the five controls of each strip, between the strips of
// a row (over the page edge to the neighbouring page), up into the header and down to the
// scroll bar.
#include "controls/base/skin_host.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/eq/att_page.h"
#include "screens/processing/processing_page.h"
#include "sections/eq/eq_sub_panels.h"

namespace {

// The controls of a strip by kind: the offset of its id from the strip's ATT panel id.
enum StripKind { KIND_ATT_FIRST = 1, KIND_ATT_SECOND = 3, KIND_PAIR = 4, KIND_GAIN_FIRST = 5, KIND_GAIN_SECOND = 6 };

constexpr int kRow = GAIN_STRIP_COLUMNS;
// The header control above the GAIN ADJ buttons of the upper row, by column.
constexpr ui::UINT kHeaderAbove[kRow] = {ATT_ENABLE_ID, ATT_ENABLE_ID, ATT_SET_ALL_ID,
                                         ATT_CLEAR_ALL_ID, ATT_CLEAR_ALL_ID, ATT_CLEAR_ALL_ID};

ui::UINT IdOf(int strip, int kind) {
  if (kind >= KIND_GAIN_FIRST)
    return GAIN_ADJ_FIRST_ID + static_cast<ui::UINT>(2 * strip + kind - KIND_GAIN_FIRST);
  return GAIN_ATT_FIRST_ID + GAIN_STRIP_ID_STRIDE * static_cast<ui::UINT>(strip) + static_cast<ui::UINT>(kind);
}

// The strip and kind of a strip control; false for any other id.
bool Decode(ui::UINT id, int* strip, int* kind) {
  if (id >= GAIN_ADJ_FIRST_ID && id < GAIN_ADJ_FIRST_ID + GAIN_CHANNELS) {
    *strip = static_cast<int>(id - GAIN_ADJ_FIRST_ID) / 2;
    *kind = KIND_GAIN_FIRST + static_cast<int>(id - GAIN_ADJ_FIRST_ID) % 2;
    return true;
  }
  if (id <= GAIN_ATT_FIRST_ID || id >= GAIN_ATT_FIRST_ID + GAIN_STRIP_ID_STRIDE * GAIN_STRIPS) return false;
  *strip = static_cast<int>(id - GAIN_ATT_FIRST_ID) / static_cast<int>(GAIN_STRIP_ID_STRIDE);
  *kind = static_cast<int>(id - GAIN_ATT_FIRST_ID) % static_cast<int>(GAIN_STRIP_ID_STRIDE);
  return *kind == KIND_ATT_FIRST || *kind == KIND_ATT_SECOND || *kind == KIND_PAIR;
}

bool IsGainKind(int kind) { return kind >= KIND_GAIN_FIRST; }
int FirstOfKind(int kind) { return kind == KIND_ATT_SECOND ? KIND_ATT_FIRST : kind == KIND_GAIN_SECOND ? KIND_GAIN_FIRST : kind; }
int SecondOfKind(int kind) { return kind == KIND_ATT_FIRST ? KIND_ATT_SECOND : kind == KIND_GAIN_FIRST ? KIND_GAIN_SECOND : kind; }

}  // namespace

ui::UINT CFAtt::StripTarget(int s, int kind, int key, bool shift, int* page) const {
  const bool lower = s < kRow;
  // Up from a GAIN ADJ button; also Shift+Up from an ATT knob or a pair button.
  const auto upFromGain = [&] { return lower ? IdOf(s + kRow, KIND_PAIR) : kHeaderAbove[s - kRow]; };
  // Down from a pair button; also Shift+Down from an ATT knob or a GAIN ADJ button.
  const auto downFromPair = [&] { return lower ? ATT_SCROLL_ID : IdOf(s - kRow, KIND_GAIN_FIRST); };
  const int current = AttMemory().page;
  switch (key) {
    case KEY_UP:
      if (IsGainKind(kind) || shift) return upFromGain();
      if (kind == KIND_PAIR) return IdOf(s, KIND_ATT_FIRST);
      return IdOf(s, kind == KIND_ATT_FIRST ? KIND_GAIN_FIRST : KIND_GAIN_SECOND);
    case KEY_DOWN:
      if (kind == KIND_PAIR || shift) return downFromPair();
      return IsGainKind(kind) ? IdOf(s, kind == KIND_GAIN_FIRST ? KIND_ATT_FIRST : KIND_ATT_SECOND) : IdOf(s, KIND_PAIR);
    case KEY_LEFT:
      if (kind == KIND_ATT_SECOND || kind == KIND_GAIN_SECOND) return IdOf(s, FirstOfKind(kind));
      if (s % kRow != 0) return IdOf(s - 1, SecondOfKind(kind));
      if (current == 0) return 0;
      *page = current - 1;
      return IdOf(s + kRow - 1, SecondOfKind(kind));
    case KEY_RIGHT:
      if (kind == KIND_ATT_FIRST || kind == KIND_GAIN_FIRST) return IdOf(s, SecondOfKind(kind));
      if (s % kRow != kRow - 1) return IdOf(s + 1, FirstOfKind(kind));
      if (current == ATT_LAST_PAGE) return 0;
      *page = current + 1;
      return IdOf(s - kRow + 1, FirstOfKind(kind));
    default: return 0;
  }
}

ui::UINT CFAtt::KeyTarget(ui::UINT f, int key, bool shift, int* page) const {
  int s = 0;
  int kind = 0;
  if (Decode(f, &s, &kind)) return StripTarget(s, kind, key, shift, page);
  switch (f) {
    case ATT_SCROLL_ID: {
      if (key != KEY_UP) return 0;
      const ui::UINT last = AttMemory().lastStripControl;
      const bool known = Decode(last, &s, &kind) && IsShownControl(*this, last);
      return IdOf(known ? s : 0, KIND_PAIR);
    }
    case ATT_ENABLE_ID: return key == KEY_DOWN ? IdOf(7, KIND_GAIN_FIRST) : key == KEY_RIGHT ? ATT_SET_ALL_ID : 0;
    case ATT_SET_ALL_ID:
      if (key == KEY_DOWN) return IdOf(8, KIND_GAIN_SECOND);
      return key == KEY_LEFT ? ATT_ENABLE_ID : key == KEY_RIGHT ? ATT_CLEAR_ALL_ID : 0;
    case ATT_CLEAR_ALL_ID: return key == KEY_DOWN ? IdOf(9, KIND_GAIN_FIRST) : key == KEY_LEFT ? ATT_SET_ALL_ID : 0;
    default: return 0;
  }
}

void CFAtt::MoveTo(ui::UINT id) {
  if (FocusControl(*this, id)) AttMemory().focusedId = id;
}

void CFAtt::OnKey(ui::WPARAM key, bool shift) {
  if (key > KEY_LEFT) return;
  int page = AttMemory().page;
  const ui::UINT target = KeyTarget(FocusedControlId(), static_cast<int>(key), shift, &page);
  if (!target) return;
  if (page != AttMemory().page) ShowPanelPage(page);
  MoveTo(target);
}
