// The FADE TIME page's cursor keys: fixed moves between the top controls, and the rules of
// the channel grids (INPUT in four paired columns, MIX in two, MATRIX in one, then the stereo
// inputs, DCA groups and STEREO buses).
#include "platform/sys/program_messages.h"
#include "screens/scene/fade_time.h"

namespace {

constexpr ui::UINT kFadeNone = 0;
constexpr int kFadeMembersPerColumn = 24;
// Twenty-four members standing two to a row fill rows 0 to 11.
constexpr int kFadeLastRow = 11;
constexpr int kFadeStereoInputRows = 8;   // ST IN 1-8 stand beside rows 0-7

// Rows: a control, then its Up, Down, Left and Right targets.
struct FadeKeyRow {
  ui::UINT from, up, down, left, right;
};
constexpr ui::UINT kFadeStereoA = FT_STEREO_FIRST_ID, kFadeStereoB = FT_STEREO_FIRST_ID + 1;
// KeyTarget searches these rows before it tries a grid, so a control listed here gets its moves
// from here alone. Moves need not run both ways: Left from FT_SAME_AS_FADING_ID leads to
// FT_PANNING_ID, whose Right leads to FT_ALL_CH_ID. The offsets 48 and 72 are the top left members
// of the third and fourth INPUT columns.
constexpr FadeKeyRow kFadeKeyRows[] = {
    {FT_SET_ALL_ID, FT_FADE_TIME_ID, FT_CLEAR_ALL_ID, kFadeNone, FT_PROGRESS_ID},
    {FT_CLEAR_ALL_ID, FT_SET_ALL_ID, FT_INPUT_FIRST_ID, kFadeNone, FT_PROGRESS_ID},
    {FT_FADE_TIME_ID, kFadeNone, FT_SET_ALL_ID, kFadeNone, FT_PROGRESS_ID},
    {FT_PROGRESS_ID, kFadeNone, FT_INPUT_FIRST_ID + 48, FT_FADE_TIME_ID, FT_MANUAL_FADING_ID},
    {FT_MANUAL_FADING_ID, kFadeNone, FT_INPUT_FIRST_ID + 72, FT_PROGRESS_ID, FT_FADING_ID},
    {FT_FADING_ID, kFadeNone, FT_MIX_FIRST_ID, FT_MANUAL_FADING_ID, FT_PANNING_ID},
    {FT_PANNING_ID, kFadeNone, FT_MATRIX_FIRST_ID, FT_FADING_ID, FT_ALL_CH_ID},
    {FT_ALL_CH_ID, kFadeNone, FT_SAME_AS_FADING_ID, FT_PANNING_ID, kFadeNone},
    {FT_SAME_AS_FADING_ID, FT_ALL_CH_ID, kFadeStereoA, FT_PANNING_ID, kFadeNone},
    {kFadeStereoA, FT_SAME_AS_FADING_ID, kFadeStereoB, FT_DCA_FIRST_ID + 10, kFadeNone},
    {kFadeStereoB, kFadeStereoA, kFadeNone, FT_DCA_FIRST_ID + 11, kFadeNone},
};

ui::UINT Pick(const FadeKeyRow& row, int key) {
  switch (key) {
    case KEY_UP: return row.up;
    case KEY_DOWN: return row.down;
    case KEY_LEFT: return row.left;
    case KEY_RIGHT: return row.right;
    default: return kFadeNone;
  }
}

// None of these helpers checks its index, so the callers keep it inside the grid. InputId, MixId
// and MatrixId are also handed to PairedTarget as its `id`.
ui::UINT InputId(int j) { return FT_INPUT_FIRST_ID + static_cast<ui::UINT>(j); }
ui::UINT MixId(int j) { return FT_MIX_FIRST_ID + static_cast<ui::UINT>(j); }
ui::UINT MatrixId(int j) { return FT_MATRIX_FIRST_ID + static_cast<ui::UINT>(j); }
ui::UINT StereoInputId(int i) { return FT_STEREO_INPUT_FIRST_ID + static_cast<ui::UINT>(i); }
ui::UINT DcaId(int n) { return FT_DCA_FIRST_ID + static_cast<ui::UINT>(n); }

// A member j of a paired grid of `columns` columns; `id` turns a member into its control.
ui::UINT PairedTarget(int j, int columns, int key, ui::UINT (*id)(int), ui::UINT topUp, ui::UINT leftOfFirst,
                      ui::UINT rightOfLast) {
  // Even members stand left and odd ones right. With 4 columns, j = 27 gives column 1, row 1,
  // right side: Up is 25, Left is 26, and Right is 27 + 23 = 50, the left member of row 1 in
  // column 2. Left from 50 undoes that with 50 - 23 = 27.
  const int c = j / kFadeMembersPerColumn, r = (j % kFadeMembersPerColumn) / 2;
  const bool right = j % 2 == 1;
  switch (key) {
    case KEY_UP: return r > 0 ? id(j - 2) : topUp;
    case KEY_DOWN: return r < kFadeLastRow ? id(j + 2) : kFadeNone;
    case KEY_LEFT:
      if (right) return id(j - 1);
      return c > 0 ? id(j - kFadeMembersPerColumn + 1) : leftOfFirst;
    case KEY_RIGHT:
      if (!right) return id(j + 1);
      return c < columns - 1 ? id(j + kFadeMembersPerColumn - 1) : rightOfLast;
    default: return kFadeNone;
  }
}

}  // namespace

ui::UINT CFFadeTime::KeyTarget(ui::UINT from, int key) {
  for (const FadeKeyRow& row : kFadeKeyRows)
    if (row.from == from) return Pick(row, key);
  if (from >= FT_INPUT_FIRST_ID && from < FT_INPUT_FIRST_ID + FT_INPUTS) {
    const int j = static_cast<int>(from - FT_INPUT_FIRST_ID);
    const int c = j / kFadeMembersPerColumn, r = (j % kFadeMembersPerColumn) / 2;
    // Up from the top row depends on the column: the first two share FT_CLEAR_ALL_ID, the third
    // and fourth have a control of their own above them.
    const ui::UINT topUp = c < 2 ? FT_CLEAR_ALL_ID : c == 2 ? FT_PROGRESS_ID : FT_MANUAL_FADING_ID;
    // Rows 8 to 11 have no stereo input beside them, so Right passes on to the MIX grid at the
    // same height: row 9 gives MixId(18).
    const ui::UINT rightOfLast = r < kFadeStereoInputRows ? StereoInputId(r) : MixId(2 * r);
    return PairedTarget(j, 4, key, InputId, topUp, kFadeNone, rightOfLast);
  }
  if (from >= FT_STEREO_INPUT_FIRST_ID && from < FT_STEREO_INPUT_FIRST_ID + FT_STEREO_INPUTS) {
    const int i = static_cast<int>(from - FT_STEREO_INPUT_FIRST_ID);
    switch (key) {
      case KEY_UP: return i > 0 ? StereoInputId(i - 1) : FT_MANUAL_FADING_ID;
      case KEY_DOWN: return i < FT_STEREO_INPUTS - 1 ? StereoInputId(i + 1) : kFadeNone;
      // The way back into the last INPUT column lands on the right member of the same row: i = 3
      // gives InputId(79).
      case KEY_LEFT: return InputId(3 * kFadeMembersPerColumn + 2 * i + 1);
      case KEY_RIGHT: return MixId(2 * i);
      default: return kFadeNone;
    }
  }
  if (from >= FT_MIX_FIRST_ID && from < FT_MIX_FIRST_ID + FT_MIXES) {
    const int j = static_cast<int>(from - FT_MIX_FIRST_ID);
    const int r = (j % kFadeMembersPerColumn) / 2;
    // Mirrors the INPUT grid's way out: rows 0 to 7 meet a stereo input, the rows below go
    // straight to the right members of the last INPUT column.
    const ui::UINT leftOfFirst = r < kFadeStereoInputRows ? StereoInputId(r) : InputId(3 * kFadeMembersPerColumn + 2 * r + 1);
    return PairedTarget(j, 2, key, MixId, FT_FADING_ID, leftOfFirst, MatrixId(2 * r));
  }
  if (from >= FT_MATRIX_FIRST_ID && from < FT_MATRIX_FIRST_ID + FT_MATRICES) {
    const int j = static_cast<int>(from - FT_MATRIX_FIRST_ID);
    const int r = j / 2;
    // The single MATRIX column has twelve rows, one for each DCA button, so the row number is also
    // the DCA index. Row 4 has MixId(33) on its left and DcaId(4) on its right.
    return PairedTarget(j, 1, key, MatrixId, FT_PANNING_ID, MixId(kFadeMembersPerColumn + 2 * r + 1), DcaId(r));
  }
  if (from >= FT_DCA_FIRST_ID && from < FT_DCA_FIRST_ID + FT_DCAS) {
    const int n = static_cast<int>(from - FT_DCA_FIRST_ID);
    switch (key) {
      case KEY_UP: return n > 0 ? DcaId(n - 1) : FT_PANNING_ID;
      case KEY_DOWN: return n < FT_DCAS - 1 ? DcaId(n + 1) : kFadeNone;
      case KEY_LEFT: return MatrixId(2 * n + 1);
      // Only the last DCA button leads to the second STEREO button. The return is fixed by
      // kFadeKeyRows, so Right and then Left from DCA index 3 ends on index 10.
      case KEY_RIGHT: return n < FT_DCAS - 1 ? kFadeStereoA : kFadeStereoB;
      default: return kFadeNone;
    }
  }
  return kFadeNone;
}
