/*
 * Describes one symbol as plain data, so that the code table can be edited apart from the drawing
 * code that reads it.
 */
#pragma once
// Which symbol each of the console's codes carries.
#include <cstdint>
#include <span>

#include "tools/art/glyph_symbols.h"

namespace artgen {

// A new value also needs a case in DrawSymbol, which has no default and would otherwise draw
// nothing.
enum class Shape : uint8_t {
  ArrowUp, ArrowDown, ArrowLeft, ArrowRight,
  TriangleDown, TrianglesUpDown, Degree, PlusMinus, Phase,
  HeadLeft, HeadRight, HeadUp, HeadDown,
  Infinity, Pulse, LowShelf, HighShelf, WideTriangleDown,
  DoubleLeft, DoubleRight,
  PulseTrainPositive, PulseTrainNegative,
  Note, SmallDot, SmallThree, SmallHeadUp, SmallHeadDown,
  InvertedLetter, FramedLetter, Stopwatch,
};

enum class NoteValue : uint8_t { None, Whole, Half, Quarter, Eighth, Sixteenth };

// Only Shape::Note reads note, dotted and triplet; only the two letter shapes read letter.
struct SymbolDef {
  uint8_t code;
  Shape shape;
  SymbolPart part;
  NoteValue note = NoteValue::None;
  bool dotted = false;
  bool triplet = false;
  char letter = 0;
};

std::span<const SymbolDef> SymbolTable();

}  // namespace artgen
