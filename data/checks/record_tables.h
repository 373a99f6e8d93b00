#pragma once
// The tables that drive the record checks: the regions of the name record and of the unit
// record's second block, the port-number ranges and rules of the patch record, and the field
// rows of the channel library records and the setup blocks.
#include <cstdint>
#include <span>

#include "data/checks/field_rules.h"
#include "data/maps/setup_addresses.h"

// Region types of the name tables.
enum class NameRegion : uint8_t {
  Text,            // characters 0x20-0x7E
  FirstWide4,      // names of 4: the first character 0x20-0xFE, the others 0x20-0x7E
  Names8Marker168, // names of 8; the first character may also be 0xA8
  Names4Marker171, // names of 4; the first character may also be 0xAB
  Names8Marker171, // names of 8; the first character may also be 0xAB
  Reserved,        // every byte 0
  End,             // closes the last region
};
struct NameRegionRow {
  uint16_t first;
  NameRegion type;
};
extern const std::span<const NameRegionRow> NameRecordRegions;
extern const std::span<const NameRegionRow> UnitNameRegions;

// Port-number ranges of each side, as boundaries: range n is [bounds[n], bounds[n + 1]).
extern const std::span<const uint16_t> InputPortRangeBounds;
extern const std::span<const uint16_t> OutputPortRangeBounds;
enum class PatchSide : uint8_t { Input, Output, End };
struct PatchRuleRow {
  PatchSide side;
  uint16_t first;
  uint16_t forbidden;   // bit n forbids range n of the side
};
extern const std::span<const PatchRuleRow> PatchRecordRules;

// Channel library records: the fields after the head, in check order.
extern const std::span<const FieldRow> InputChannelRows;
extern const std::span<const FieldRow> OutputChannelRows;

// Setup blocks: the rows walked before the special rules.
extern const std::span<const FieldRow> CommonSetupRows;
extern const std::span<const FieldRow> ConsoleSetupRows;
extern const std::span<const FieldRow> EngineSetupRows;
// Pages of the display functions 0-23.
extern const uint8_t DisplayFunctionPageCounts[FUNCTION_COUNT];
// Parameter maxima of the assignment records, six per function code 0-18.
constexpr int kAssignCodeCount = 19;
constexpr int kAssignParamCount = 6;
extern const uint8_t AssignParamMaxima[kAssignCodeCount][kAssignParamCount];
