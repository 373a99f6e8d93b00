/*
 * Builds, at compile time, two address ranges for each unit slot and finds the one holding a given
 * address. The row index is 2 * slot + part, so slot 3's gain bytes are row 7.
 */
#include "sim/unit_port_table.h"

#include "data/io/port_names.h"

namespace {

constexpr uint16_t kSelectorBytes = 2;
constexpr uint16_t kGainFirst = 154;
constexpr uint16_t kGainBytes = 32;

constexpr std::array<UnitPortRow, UNIT_PORT_ROWS + 1> Build() {
  std::array<UnitPortRow, UNIT_PORT_ROWS + 1> rows{};
  for (int k = 0; k < UNIT_PORT_SLOTS; ++k) {
    const auto base = static_cast<uint16_t>(UNIT_PORT_SETTINGS_SIZE * k);
    const auto slot = static_cast<uint8_t>(k);
    // Ends are exclusive: slot 0's gain bytes run from 154 to 185, with `end` at 186. Later slots
    // shift both ranges by UNIT_PORT_SETTINGS_SIZE each.
    rows[2 * k] = {static_cast<uint16_t>(UNIT_AB_SELECT_FIRST + base),
                   static_cast<uint16_t>(UNIT_AB_SELECT_FIRST + base + kSelectorBytes), 0, slot};
    rows[2 * k + 1] = {static_cast<uint16_t>(kGainFirst + base),
                       static_cast<uint16_t>(kGainFirst + base + kGainBytes), 1, slot};
  }
  rows[UNIT_PORT_ROWS] = {UNIT_PORT_END, UNIT_PORT_END, 0, 0};
  return rows;
}

}  // namespace

constinit const std::array<UnitPortRow, UNIT_PORT_ROWS + 1> VirtualCmuUnitPortTable = Build();

int FindUnitPortRow(uint16_t address) {
  // The end row stops the scan, so an address between two ranges gives UNIT_PORT_NOT_FOUND.
  for (int i = 0; VirtualCmuUnitPortTable[i].first != UNIT_PORT_END; ++i) {
    if (address >= VirtualCmuUnitPortTable[i].first && address < VirtualCmuUnitPortTable[i].end) return i;
  }
  return UNIT_PORT_NOT_FOUND;
}
