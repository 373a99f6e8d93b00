#pragma once
// The unit image bytes that take part in the port gain link: per unit slot its two A/B
// selector bytes and its 32 port gain bytes.
#include <array>
#include <cstdint>

struct UnitPortRow {
  uint16_t first;
  uint16_t end;   // exclusive
  uint8_t part;   // 0 selector bytes, 1 port gain bytes
  uint8_t slot;
};

constexpr int UNIT_PORT_SLOTS = 10;
constexpr int UNIT_PORT_ROWS = 2 * UNIT_PORT_SLOTS;
constexpr uint16_t UNIT_PORT_END = 0xFFFF;
constexpr int UNIT_PORT_NOT_FOUND = -1;

// UNIT_PORT_ROWS rows, then an end row of UNIT_PORT_END.
extern const std::array<UnitPortRow, UNIT_PORT_ROWS + 1> VirtualCmuUnitPortTable;

// Row index of the address, or UNIT_PORT_NOT_FOUND.
int FindUnitPortRow(uint16_t address);
