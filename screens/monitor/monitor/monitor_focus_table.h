#pragma once
// The MONITOR page's key map: per key and focused control, the controls to try in turn (the
// first one shown wins) and the one to take when none of them is shown. Rows of the selector
// table are relative to a selector's base; a target below MON_FOCUS_ABSOLUTE is relative too.
#include <array>
#include <cstdint>
#include <span>

constexpr uint16_t MON_FOCUS_NONE = 0;
constexpr uint16_t MON_FOCUS_ABSOLUTE = 1536;

enum MonitorFocusTab : uint8_t { MON_FOCUS_ANY_TAB = 0, MON_FOCUS_A_TAB = 1, MON_FOCUS_B_TAB = 2 };

struct MonitorFocusMove {
  uint16_t from;
  uint8_t key;
  uint8_t tab;
  std::array<uint16_t, 4> tryShown;   // MON_FOCUS_NONE ends the list
  uint16_t otherwise;
  uint16_t needsShown = MON_FOCUS_NONE;   // the candidates count only while this one is shown
};

// Moves between named controls (absolute ids).
std::span<const MonitorFocusMove> MonitorFocusMoves();
// Up and Down inside a DIRECT IN selector (relative to MON_SEL_L or MON_SEL_R).
std::span<const MonitorFocusMove> MonitorDirectInMoves();
// Up and Down inside the COMM IN selector (relative to MON_SEL_C), A tab only.
std::span<const MonitorFocusMove> MonitorCommInMoves();
