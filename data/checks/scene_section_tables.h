#pragma once
// The row tables of the three scene sections. A table's rows are relative to each of its
// bases: one table serves every block of channels with the same layout.
#include <cstdint>
#include <span>

#include "data/checks/field_rules.h"

struct SceneTable {
  std::span<const FieldRow> rows;
  std::span<const uint16_t> bases;
};

extern const std::span<const SceneTable> SceneSlowTables;
extern const std::span<const SceneTable> SceneQuickTables;
extern const std::span<const SceneTable> SceneNormalTables;
