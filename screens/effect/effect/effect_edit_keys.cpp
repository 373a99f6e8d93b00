// The rack page's arrow keys: the controls stand in four rows in their screen order, the SEL
// buttons and EFFECT LIBRARY, the buttons and knobs of the centre, and two knob rows of 12
// columns (the attenuators and slots 0-9 above slots 10-21). Hidden controls are stepped over.
#include <array>
#include <cstdlib>

#include "screens/effect/effect/effect_edit.h"
#include "screens/processing/processing_page.h"

namespace {

enum EffectKey { kEffectKeyUp = 0, kEffectKeyDown = 1, kEffectKeyRight = 2, kEffectKeyLeft = 3 };

// The top row and the centre row, left to right.
constexpr std::array<ui::UINT, 5> kEffectTopRow = {EFFECT_INPUT_SEL_ID, EFFECT_INPUT_SEL_ID + 1, EFFECT_LIBRARY_BUTTON_ID,
                                                   EFFECT_OUTPUT_SEL_ID, EFFECT_OUTPUT_SEL_ID + 1};
constexpr std::array<ui::UINT, 17> kEffectCentreRow = {
    EFFECT_BYPASS_ID,        EFFECT_CUE_ID,           EFFECT_SELECTOR_ID,      EFFECT_SELECTOR_ID + 1,  EFFECT_TEMPO_ID,
    EFFECT_BAND_ID,          EFFECT_BAND_ID + 1,      EFFECT_BAND_ID + 2,      EFFECT_DRIVE_ID,         EFFECT_CLEAN_ID,
    EFFECT_EQ_FLAT_ID,       EFFECT_EQ_ON_ID,         EFFECT_EQ_ON_ID + 1,     EFFECT_EQ_ON_ID + 2,     EFFECT_EQ_ON_ID + 3,
    EFFECT_EQ_ON_ID + 4,     EFFECT_EQ_ON_ID + 5};
constexpr int kEffectKnobColumns = 12;
constexpr int kEffectNearestColumns = 3;

// The knob grid cell of an id (row 0: attenuators, slots 0-9; row 1: slots 10-21), -1 none.
int KnobCell(ui::UINT id) {
  if (id == EFFECT_ATT_ID || id == EFFECT_ATT_ID + 1) return static_cast<int>(id - EFFECT_ATT_ID);
  if (id >= EFFECT_SLOT_KNOB_ID && id < EFFECT_SLOT_KNOB_ID + EFFECT_SLOT_COUNT) return static_cast<int>(id - EFFECT_SLOT_KNOB_ID) + 2;
  return -1;
}
ui::UINT CellId(int cell) {
  return cell < 2 ? EFFECT_ATT_ID + static_cast<ui::UINT>(cell) : EFFECT_SLOT_KNOB_ID + static_cast<ui::UINT>(cell - 2);
}

template <size_t N>
int IndexIn(const std::array<ui::UINT, N>& row, ui::UINT id) {
  for (size_t i = 0; i < N; ++i)
    if (row[i] == id) return static_cast<int>(i);
  return -1;
}

}  // namespace

ui::UINT CFEffectEdit::KeyTarget(ui::UINT from, int key) const {
  const auto shown = [this](ui::UINT id) { return IsShownControl(*this, id); };
  // Along a row: the next shown control in the direction, 0 at the row's end.
  const auto along = [&](auto& row, int i, int step) -> ui::UINT {
    for (int j = i + step; j >= 0 && j < static_cast<int>(row.size()); j += step)
      if (shown(row[static_cast<size_t>(j)])) return row[static_cast<size_t>(j)];
    return 0;
  };
  const auto firstShown = [&](auto& row) { return along(row, -1, 1); };
  // The shown knob of a row nearest to a column, up to three columns away.
  const auto nearKnob = [&](int row, int column, bool rightFirst) -> ui::UINT {
    for (int d = 0; d <= kEffectNearestColumns; ++d) {
      for (int sign : {rightFirst ? 1 : -1, rightFirst ? -1 : 1}) {
        const int c = column + sign * d;
        if (c < 0 || c >= kEffectKnobColumns) continue;
        if (shown(CellId(row * kEffectKnobColumns + c))) return CellId(row * kEffectKnobColumns + c);
      }
    }
    return 0;
  };

  if (const int i = IndexIn(kEffectTopRow, from); i >= 0) {
    if (key == kEffectKeyRight || key == kEffectKeyLeft) return along(kEffectTopRow, i, key == kEffectKeyRight ? 1 : -1);
    return key == kEffectKeyDown ? firstShown(kEffectCentreRow) : 0;
  }
  if (const int i = IndexIn(kEffectCentreRow, from); i >= 0) {
    if (key == kEffectKeyRight || key == kEffectKeyLeft) return along(kEffectCentreRow, i, key == kEffectKeyRight ? 1 : -1);
    return key == kEffectKeyUp ? EFFECT_LIBRARY_BUTTON_ID : nearKnob(0, 0, true);
  }
  const int cell = KnobCell(from);
  if (cell < 0) return 0;
  const int row = cell / kEffectKnobColumns;
  const int column = cell % kEffectKnobColumns;
  switch (key) {
    case kEffectKeyRight:
    case kEffectKeyLeft: {
      const int step = key == kEffectKeyRight ? 1 : -1;
      for (int c = column + step; c >= 0 && c < kEffectKnobColumns; c += step)
        if (shown(CellId(row * kEffectKnobColumns + c))) return CellId(row * kEffectKnobColumns + c);
      return 0;
    }
    case kEffectKeyDown: return row == 0 ? nearKnob(1, column, true) : 0;
    default: return row == 1 ? nearKnob(0, column, false) : firstShown(kEffectCentreRow);
  }
}
