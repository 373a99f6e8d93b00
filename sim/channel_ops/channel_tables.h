#pragma once
// The six table families of the channel operations: per channel kind, the parameters an
// operation touches in walking order, each with the handler that serves it. Row i of the input
// kinds names the same parameter in every input kind, so operations between blocks pair rows
// by position. Every sub-table ends with a row whose offset is TABLE_END.
#include <array>
#include <cstdint>

#include "sim/channel_ops/channel_op_support.h"

constexpr uint32_t TABLE_END = 0xFFFF;
// Offset bit of a row outside the scene: Engine Setup (pairing) or Console Setup A (move).
constexpr uint32_t OUTSIDE_SCENE = 0x8000;

struct ParameterRow {
  uint32_t offset;
  CopyHandler copy;
  int k;
  PairHandler reset;
  PairHandler release;
};
struct CopyRow {
  uint32_t offset;
  CopyHandler copy;
  int k;
  uint32_t mask;   // copy-item mask (CH COPY rows only)
};
struct ParameterTableEntry {
  const ParameterRow* rows;   // null: the kind has none
  uint32_t pairBits;          // PAIR_BITS_NONE for none
};
using CopyTable = std::array<const CopyRow*, CHANNEL_KINDS>;

extern const std::array<ParameterTableEntry, CHANNEL_KINDS> VirtualCmuParameterTable;
extern const CopyTable VirtualCmuLrMonoTable;   // input kinds 0-5 only
extern const CopyTable VirtualCmuMoveTable;
extern const CopyTable VirtualCmuMovePairTable;
extern const CopyTable VirtualCmuMoveSetupTable;
extern const CopyTable VirtualCmuCopyTable;

// Rows before the end row; 0 for a kind without a sub-table.
template <class Row>
constexpr int TableRows(const Row* rows) {
  int n = 0;
  while (rows && rows[n].offset != TABLE_END) ++n;
  return n;
}

// Positions of the LR-MONO rows the LR-MONO walkers pick.
constexpr int LR_MONO_ROW_PAN_MODE = 6;
constexpr int LR_MONO_ROW_ON = 7;
constexpr int LR_MONO_ROW_SEND_LEVELS = 11;
constexpr int LR_MONO_ROW_PAN = 12;
