#pragma once
// Cursor-key focus movement of a section as a table: for each focusable id the target of each
// key, as a short list of alternatives of which the first whose condition holds is taken.
#include <array>
#include <cstdint>
#include <span>

#include "platform/ui/window.h"

enum class FocusIf : uint8_t { Always, Visible, VisibleEnabled, OnPage };

struct FocusTarget {
  uint16_t id = 0;   // 0: no alternative
  FocusIf when = FocusIf::Always;
};
using FocusChoice = std::array<FocusTarget, 3>;

enum FocusKey { FOCUS_UP = 0, FOCUS_DOWN = 1, FOCUS_RIGHT = 2, FOCUS_LEFT = 3 };

// Table building: one target, a target with a condition and its fallback, or none.
namespace focus_table {
constexpr FocusChoice To(uint16_t id) { return {{{id, FocusIf::Always}}}; }
constexpr FocusChoice Or(uint16_t a, FocusIf when, uint16_t b, FocusIf otherwise = FocusIf::Always) {
  return {{{a, when}, {b, otherwise}}};
}
constexpr FocusChoice None{};
}  // namespace focus_table

struct FocusMove {
  uint16_t from;
  std::array<FocusChoice, 4> to;   // by FocusKey
};

// The target of `key` from the focused id, 0 when there is none. Conditions test the owner's
// descendant of that id; `onPage` answers OnPage.
ui::UINT FindFocusTarget(std::span<const FocusMove> table, ui::UINT focused, int key, const ui::Window& owner,
                         bool onPage);
// Moves the focus by the table: the target becomes the focused id and its window takes the
// keyboard focus. True when it moved.
bool MoveFocusByTable(std::span<const FocusMove> table, int key, ui::Window& owner, bool onPage);
