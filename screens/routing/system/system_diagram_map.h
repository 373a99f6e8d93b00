#pragma once
// Which parts of the system connection diagram exist in each system configuration, and the
// configuration itself as a diagram mode.
#include <array>
#include <cstddef>
#include <cstdint>

// 0 single console standard, 1 single console mirror, 2 dual console standard, 3 dual console
// mirror: (Common Setup byte 47 bit 1) x 2 + (bit 0).
int GetLineSelMode();

// The flags of one diagram mode.
enum DiagramPart : int {
  DIAGRAM_ENGINE_A = 0,
  DIAGRAM_ENGINE_B,
  DIAGRAM_CONSOLE_1,
  DIAGRAM_CONSOLE_2,
  DIAGRAM_CYAN_LINK_0,     // + link: 0 engine A, 1 engine B, 2 the other console
  DIAGRAM_ORANGE_LINK_0 = DIAGRAM_CYAN_LINK_0 + 3,
  DIAGRAM_PARTS = DIAGRAM_ORANGE_LINK_0 + 3,
};
constexpr int DIAGRAM_MODES = 4;

// Rows by diagram mode; columns engine A, B, console 1, 2, cyan links 0-2, orange links 0-2.
constexpr std::array<std::array<uint8_t, DIAGRAM_PARTS>, DIAGRAM_MODES> SystemDiagramMap = {{
    {1, 0, 1, 0, 1, 0, 0, 1, 0, 0},
    {1, 1, 1, 0, 1, 1, 0, 1, 1, 0},
    {1, 0, 1, 1, 1, 0, 1, 1, 0, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
}};

inline bool DiagramHas(int mode, int part) {
  return mode >= 0 && mode < DIAGRAM_MODES && part >= 0 && part < DIAGRAM_PARTS &&
         SystemDiagramMap[static_cast<size_t>(mode)][static_cast<size_t>(part)] != 0;
}
