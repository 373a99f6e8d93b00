#pragma once
// A range table row: a run of fields of one rule with its range, and the walk that applies
// a table to a record. The channel library records, the setup blocks and the scene sections
// are checked by tables of these rows.
#include <cstdint>
#include <span>

#include "data/checks/data_check.h"

enum class FieldRule : uint8_t {
  U8,         // unsigned byte in min..max, else the minimum
  S8,         // signed byte, else the minimum
  S8Zero,     // signed byte, else 0
  Low7,       // the low 7 bits, else the minimum; bit 7 stays
  Word,       // big-endian word, else the minimum
  WordOrNone, // big-endian word: 0xFFFF passes, out of range becomes 0xFFFF
  Text,       // characters 0x20-0x7E, else a blank
  MarkedText, // text with special character pairs (CheckTextWithMarkers)
  Signed7,    // sign-mode bytes (CheckSigned7Byte)
  Nibbles,    // each nibble holding 15 is cleared
  TwoBitFields,  // each of the four two-bit fields holding 3 is cleared
  Bits2367,   // bits 2, 3, 6 and 7 each cleared when set
  PairSecond, // pairs of bytes, the second one in min..max
  EqBandsIn,  // groups of 4 bytes (CheckEqBandIn)
  EqBandsOut, // groups of 4 bytes (CheckEqBandOut)
  Gates,      // groups of 8 bytes (CheckGateBlock)
  Comps,      // groups of 8 bytes (CheckCompBlock)
  GeqBands,   // groups of 32 bytes (CheckGeqBands)
  GeqExtras,  // groups of 8 bytes (CheckGeqExtra)
  EffectBlocks,  // groups of 80 bytes (the scene's effect block)
  SceneMixes,    // 48 bytes, two per mix pair: the pair link rule
  SceneMatrices, // 24 bytes, two per matrix pair: the pair link rule
  SendGroups,    // groups of 6 signed bytes: 0-100, 0-100, 0-127, 0, 0, 0
  PanGroups,     // groups of 4 bytes: signed -63..63, signed -63..63, 0-10, any
};

// The maximum of a byte row whose bytes may hold any value.
constexpr int kAnyByte = 255;

// Bytes [from, to) of the record.
struct FieldRow {
  uint16_t from;
  uint16_t to;
  FieldRule rule;
  int32_t min;
  int32_t max;
};

// How the field counter follows the walk.
enum class FieldCounter {
  Offset,    // set to each field's offset before it is checked
  Advance,   // only advanced by the primitives
};

// Applies one row, or every row in order; 1 when anything was repaired. `base` is added to
// the offsets the counter is set to (the scene sections report scene addresses). The pair
// link rules need the scene's pair bits: they are the scene check's, and pass here.
int ApplyFieldRow(DataCheck& check, uint8_t* record, const FieldRow& row, FieldCounter counter, int base = 0);
int ApplyFieldRows(DataCheck& check, uint8_t* record, std::span<const FieldRow> rows, FieldCounter counter, int base = 0);

// The bytes of one field of a rule (1, 2 for words, the group size for the groups).
int FieldRuleStride(FieldRule rule);
