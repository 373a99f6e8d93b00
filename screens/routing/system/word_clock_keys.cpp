// The WORD CLOCK page's arrow keys: a walk over a fixed map of cell blocks with neighbour
// links, skipping holes and hidden cells, and a few fixed landings where a walk finds nothing.
#include <array>

#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "screens/processing/processing_page.h"
#include "screens/routing/system/word_clock_page.h"

namespace {

// Visible rejects this id, so searches step over holes without a test of their own.
constexpr uint16_t kHole = 0xFFFF;
constexpr int kNone = -1;
// It shares the value -1 with kNone, but the two are compared in different fields: kNone in a
// link's block, kSame in its column.
constexpr int kSame = -1;   // a link's column: the current one

// The values index WordClockFocusMap, so the order here must match the order of its entries.
enum Block : int {
  kLevel, kEngineMaster, kSlot, kConsoleMaster, kConsoleInput, kEngineInput,
  kInputsLowA, kInputsHighA, kOutputsA, kInputsLowB, kInputsHighB, kOutputsB, kBlocks
};

// A neighbour: its block, the column entered (kSame keeps it) and the row entered per row.
struct Link {
  int block = kNone;
  int column = kSame;
  // Indexed by the row being left, not the one entered: {0, 3, 3, 3, 3, 3} sends row 0 to row 0
  // and row 1 to row 3.
  std::array<int, 6> rows{};
};
constexpr std::array<int, 6> kSameRow = {0, 1, 2, 3, 4, 5};
constexpr std::array<int, 6> Row(int r) { return {r, r, r, r, r, r}; }

// A block: its rows of two ids and its neighbours up, down, left and right.
struct FocusBlock {
  int rows;
  // Blocks written out with fewer than six rows have zeros in the rest, not kHole, so lookups must
  // stop at `rows`.
  std::array<std::array<uint16_t, 2>, 6> ids;
  std::array<Link, 4> links;
};

// Rows from `count` on become holes. UnitRows(2560, 2592, 5) ends with 2564 and 2596 in row 4 and
// leaves row 5 empty, though the block still counts six rows.
constexpr std::array<std::array<uint16_t, 2>, 6> UnitRows(uint16_t autoFirst, uint16_t clockInFirst, int count) {
  std::array<std::array<uint16_t, 2>, 6> ids{};
  for (int k = 0; k < 6; ++k)
    ids[static_cast<size_t>(k)] = k < count ? std::array<uint16_t, 2>{static_cast<uint16_t>(autoFirst + k),
                                                                      static_cast<uint16_t>(clockInFirst + k)}
                                            : std::array<uint16_t, 2>{kHole, kHole};
  return ids;
}

// Rows: ids; links in key order: up, down, right, left.
const std::array<FocusBlock, kBlocks> WordClockFocusMap = {{
    {1, {{{1536, 1537}}}, {{{kNone}, {kSlot, 1, Row(0)}, {kConsoleMaster, 0, Row(0)}, {kEngineMaster, 1, Row(0)}}}},
    {4, {{{1538, 1540}, {1539, 1541}, {1542, 1544}, {1543, 1545}}},
     {{{kLevel, 0, Row(0)}, {kConsoleInput, kSame, Row(0)}, {kSlot, 0, kSameRow}, {kNone}}}},
    {4, {{{1792, 1794}, {1793, 1795}, {1796, 1798}, {1797, 1799}}},
     {{{kLevel, 0, Row(0)}, {kInputsLowA, kSame, Row(0)}, {kConsoleMaster, 0, kSameRow}, {kEngineMaster, 1, kSameRow}}}},
    {4, {{{1824, 1826}, {1825, 1827}, {1828, 1830}, {1829, 1831}}},
     {{{kLevel, 1, Row(0)}, {kInputsHighA, kSame, Row(0)}, {kOutputsA, 0, Row(0)}, {kSlot, 1, kSameRow}}}},
    {2, {{{2304, 2306}, {2305, 2307}}},
     {{{kEngineMaster, kSame, Row(3)}, {kEngineInput, kSame, Row(0)}, {kInputsLowA, 0, {0, 3, 3, 3, 3, 3}}, {kNone}}}},
    {2, {{{2308, 2322}, {2309, 2323}}},
     {{{kConsoleInput, kSame, Row(1)}, {kNone}, {kInputsLowB, 0, {0, 4, 4, 4, 4, 4}}, {kNone}}}},
    {6, UnitRows(2560, 2592, 5),
     {{{kSlot, kSame, Row(3)}, {kInputsLowB, kSame, Row(0)}, {kInputsHighA, 0, kSameRow}, {kConsoleInput, 1, {0, 0, 0, 1, 1, 1}}}}},
    {6, UnitRows(2565, 2597, 5),
     {{{kConsoleMaster, kSame, Row(3)}, {kInputsHighB, kSame, Row(0)}, {kOutputsA, 0, kSameRow}, {kInputsLowA, 1, kSameRow}}}},
    {6, UnitRows(2816, 2848, 6),
     {{{kConsoleMaster, kSame, Row(3)}, {kOutputsB, kSame, Row(0)}, {kNone}, {kInputsHighA, 1, {0, 1, 2, 3, 4, 4}}}}},
    {6, UnitRows(2570, 2602, 5),
     {{{kInputsLowA, kSame, Row(4)}, {kNone}, {kInputsHighB, 0, kSameRow}, {kEngineInput, 1, {0, 0, 0, 1, 1, 1}}}}},
    {6, UnitRows(2575, 2607, 5),
     {{{kInputsHighA, kSame, Row(4)}, {kNone}, {kOutputsB, 0, kSameRow}, {kInputsLowB, 1, kSameRow}}}},
    {6, UnitRows(2822, 2854, 6),
     {{{kOutputsA, kSame, Row(4)}, {kNone}, {kNone}, {kInputsHighB, 1, {0, 1, 2, 3, 4, 4}}}}},
}};

// A row or column off the block's edge gives kHole, so a walk may step first and test afterwards.
// The block itself is not checked and must be valid.
uint16_t IdAt(const WordClockFocus& f) {
  const FocusBlock& b = WordClockFocusMap[static_cast<size_t>(f.block)];
  if (f.row < 0 || f.row >= b.rows || f.column < 0 || f.column > 1) return kHole;
  return b.ids[static_cast<size_t>(f.row)][static_cast<size_t>(f.column)];
}

bool SecondEngine() {
  const CSystemData* sd = CSystemData::Instance();
  return sd && (sd->GetCommonSetupByte(CM_SYSTEM) & 1);
}

}  // namespace

// The two level buttons have no row in the cell table, so they are accepted before the lookup,
// which would give -1 for them.
bool CFWordClock::Visible(ui::UINT id) const {
  if (id == kHole) return false;
  if (id == WORD_CLOCK_BASIC_ID || id == WORD_CLOCK_ADVANCED_ID) return true;
  const int c = WordClockCellOf(id);
  return c >= 0 && !(WordClockCellTable[static_cast<size_t>(c)].status & WORD_CLOCK_HIDDEN);
}

// m_Focus changes only on a match; an id outside the map leaves the old position in place.
bool CFWordClock::FindFocusCell(ui::UINT id) {
  for (int b = 0; b < kBlocks; ++b) {
    const FocusBlock& block = WordClockFocusMap[static_cast<size_t>(b)];
    for (int r = 0; r < block.rows; ++r) {
      for (int col = 0; col < 2; ++col) {
        if (block.ids[static_cast<size_t>(r)][static_cast<size_t>(col)] != id) continue;
        m_Focus = {b, col, r};
        return true;
      }
    }
  }
  return false;
}

namespace {

// The nearest visible cell from `f` in the key's direction inside f's block: along the
// column for Up and Down (from the row after f), in f's column nearest to f's row for Left
// and Right (at equal distance Left takes the upper, Right the lower one).
template <class IsVisible>
bool SearchBlock(WordClockFocus& f, ui::WPARAM key, bool includeStart, IsVisible visible) {
  const FocusBlock& b = WordClockFocusMap[static_cast<size_t>(f.block)];
  if (f.column < 0 || f.column > 1) return false;
  if (key == KEY_UP || key == KEY_DOWN) {
    const int step = key == KEY_DOWN ? 1 : -1;
    // Without includeStart the search begins one row further on, so the cell being left is not
    // found again.
    for (int r = includeStart ? f.row : f.row + step; r >= 0 && r < b.rows; r += step) {
      if (!visible(b.ids[static_cast<size_t>(r)][static_cast<size_t>(f.column)])) continue;
      f.row = r;
      return true;
    }
    return false;
  }
  // Distance 0 tries f's own row first, whatever includeStart says. From row 2, Left then tries
  // rows 1, 3, 0, 4 and Right tries 3, 1, 4, 0.
  for (int d = 0; d < b.rows; ++d) {
    const int first = key == KEY_LEFT ? f.row - d : f.row + d;
    const int second = key == KEY_LEFT ? f.row + d : f.row - d;
    for (int r : {first, second}) {
      if (r < 0 || r >= b.rows || !visible(b.ids[static_cast<size_t>(r)][static_cast<size_t>(f.column)])) continue;
      f.row = r;
      return true;
    }
  }
  return false;
}

// Steps 1 to 3 of a walk from `f`: inside the block, then on through the neighbours in the
// key's direction, each block visited at most once.
template <class IsVisible>
bool Walk(WordClockFocus& f, ui::WPARAM key, IsVisible visible) {
  WordClockFocus next = f;
  switch (key) {
    case KEY_UP: --next.row; break;
    case KEY_DOWN: ++next.row; break;
    case KEY_RIGHT: ++next.column; break;
    default: --next.column; break;
  }
  // The direct neighbour wins if it is visible; a step off the block gives kHole and falls through
  // to the searches.
  if (visible(IdAt(next))) {
    f = next;
    return true;
  }
  if (key == KEY_LEFT || key == KEY_RIGHT) {
    // Left and Right search the other column only while it lies in this block; otherwise the
    // neighbour links decide.
    if (next.column >= 0 && next.column <= 1 && SearchBlock(next, key, true, visible)) {
      f = next;
      return true;
    }
  } else {
    // Back to the starting cell, since SearchBlock makes the first step itself.
    next = f;
    if (SearchBlock(next, key, false, visible)) {
      f = next;
      return true;
    }
  }
  std::array<bool, kBlocks> visited{};
  // Links can lead back, as between kSlot and kConsoleMaster. Marking the start block and every
  // block entered ends the loop after at most kBlocks passes.
  visited[static_cast<size_t>(f.block)] = true;
  WordClockFocus at = f;
  for (;;) {
    // The key value itself is the index into the four links, so callers must keep out keys above
    // KEY_LEFT.
    const Link& link = WordClockFocusMap[static_cast<size_t>(at.block)].links[static_cast<size_t>(key)];
    if (link.block == kNone || visited[static_cast<size_t>(link.block)]) return false;
    visited[static_cast<size_t>(link.block)] = true;
    const int row = at.row >= 0 && at.row < 6 ? link.rows[static_cast<size_t>(at.row)] : 0;
    // Down from 1541 with 1544 and 1545 hidden follows the link to kConsoleInput, keeps column 1
    // and enters row 0, which is 2306.
    at = {link.block, link.column == kSame ? at.column : link.column, row};
    // The search works on a copy, so if this block has nothing visible the next link is still
    // taken from the entry cell.
    WordClockFocus found = at;
    if (visible(IdAt(found)) || SearchBlock(found, key, true, visible)) {
      f = found;
      return true;
    }
  }
}

}  // namespace

bool CFWordClock::MoveWordClockFocus(ui::WPARAM key) {
  if (key > KEY_LEFT) return false;
  auto visible = [this](uint16_t id) { return Visible(id); };
  const ui::UINT from = IdAt(m_Focus);
  WordClockFocus f = m_Focus;
  bool found = Walk(f, key, visible);
  // Landing moves m_Focus as well as f, even if a walk from there then fails; the restore at the
  // end relies on m_Saved for that.
  auto landOn = [&](ui::UINT id) {
    if (!FindFocusCell(id)) return false;
    f = m_Focus;
    return true;
  };
  auto firstVisible = [&](ui::UINT first, ui::UINT last, int step) {
    // The range is closed and the end is tested by equality, so `step` must hit `last` exactly.
    for (ui::UINT id = first;; id = static_cast<ui::UINT>(static_cast<int>(id) + step)) {
      if (Visible(id)) return landOn(id);
      if (id == last) return false;
    }
  };
  // Walks on from the block of `id` in the key's direction.
  auto walkFrom = [&](ui::UINT id) { return landOn(id) && Walk(f, key, visible); };
  if (!found) {
    // The normal link to the right leads to kInputsLowB, the second engine's units. Without that
    // engine the first engine's AUTO cells are tried from the bottom row up, 2564 to 2560, and
    // then 1793.
    if (key == KEY_RIGHT && (from == 2322 || from == 2323) && !SecondEngine()) {
      found = firstVisible(2564, 2560, -1) || landOn(1793);
    } else if (key == KEY_DOWN && m_Focus.block == kConsoleMaster) {
      found = firstVisible(2592, 2596, 1) || firstVisible(2816, 2821, 1) || walkFrom(2306);
    } else if (key == KEY_DOWN && m_Focus.block == kSlot) {
      // A walk never returns its starting cell, so 2306 is tested by itself before the walk goes
      // on below it.
      found = Visible(2306) ? landOn(2306) : walkFrom(2306);
    } else if (key == KEY_LEFT && from >= 2816 && from <= 2821) {
      found = landOn(1827);
    } else if (key == KEY_LEFT && from >= 2822 && from <= 2827 && SecondEngine()) {
      found = walkFrom(from - 5);
    }
  }
  if (!found) {
    // OnKey must have set m_Saved before this call, because a fallback may already have moved
    // m_Focus.
    m_Focus = m_Saved;
    return false;
  }
  m_Focus = f;
  FocusCell(IdAt(m_Focus));
  return true;
}

void CFWordClock::FocusCell(ui::UINT id) { FocusControl(*this, id); }

void CFWordClock::OnKey(ui::WPARAM key) {
  // While the confirm popup exists it takes every key, and the focus on the page stays put.
  if (m_pConfirm) {
    m_pConfirm->SendMessage(WMU_KEY, key, 0);
    return;
  }
  if (key > KEY_LEFT) return;
  m_Saved = m_Focus;
  const ui::UINT focused = GetSkinHost().GetFocusId();
  // The real focus can differ from the remembered cell, so the walk starts from the focused
  // control if the map knows it.
  if (focused != IdAt(m_Focus)) FindFocusCell(focused);
  // The Down link of kLevel goes to kSlot for both columns; treating the key as Right takes the
  // link to kConsoleMaster instead.
  if (key == KEY_DOWN && IdAt(m_Focus) == WORD_CLOCK_ADVANCED_ID) key = KEY_RIGHT;
  MoveWordClockFocus(key);
}
