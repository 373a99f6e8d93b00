/*
 * Lists, as constant data, which shape is drawn for each symbol code and whether the code carries
 * the whole symbol or one half of it. The lookups in glyph_symbols.cpp scan this list through
 * SymbolTable(), and DrawSymbol turns the entry found into ink. Codes 0x20 to 0x7E have no entry,
 * which leaves them to the outline font: the font sheet asks for a symbol before it tries a
 * letter, so an entry in that range would replace the letter.
 */
#include "tools/art/glyph_symbol_table.h"

#include <array>

namespace artgen {
namespace {

using P = SymbolPart;
using S = Shape;
using N = NoteValue;

// The scan stops at the first matching code, so codes must be unique, while one shape may serve
// several codes, as HeadUp does for 0x0D and 0x1C. A two-code symbol needs its right half at the
// code directly after its left half: the font sheet steps back by one from a right half and draws
// the left code's entry across both boxes. For 0x95 it draws 0x94, an eighth with the triplet
// mark, and cuts out the right part. Fields are positional, so a letter needs None, false, false
// before it. The array's size is deduced from the entries.
constexpr std::array kSymbols = {
    SymbolDef{0x01, S::ArrowUp, P::Whole},
    SymbolDef{0x02, S::ArrowDown, P::Whole},
    SymbolDef{0x03, S::ArrowLeft, P::Whole},
    SymbolDef{0x04, S::ArrowRight, P::Whole},
    SymbolDef{0x05, S::TriangleDown, P::Whole},
    SymbolDef{0x06, S::TrianglesUpDown, P::Whole},   // selection buttons
    SymbolDef{0x07, S::Degree, P::Whole},
    SymbolDef{0x08, S::PlusMinus, P::Whole},
    SymbolDef{0x09, S::Phase, P::Whole},
    SymbolDef{0x0B, S::HeadLeft, P::Whole},
    SymbolDef{0x0C, S::HeadRight, P::Whole},
    SymbolDef{0x0D, S::HeadUp, P::Whole},
    SymbolDef{0x0E, S::HeadDown, P::Whole},
    SymbolDef{0x10, S::Infinity, P::LeftHalf},       // "-" 0x10 0x11 reads minus infinity
    SymbolDef{0x11, S::Infinity, P::RightHalf},
    SymbolDef{0x12, S::Pulse, P::LeftHalf},
    SymbolDef{0x13, S::Pulse, P::RightHalf},
    SymbolDef{0x14, S::LowShelf, P::LeftHalf},
    SymbolDef{0x15, S::LowShelf, P::RightHalf},
    SymbolDef{0x16, S::HighShelf, P::LeftHalf},
    SymbolDef{0x17, S::HighShelf, P::RightHalf},
    SymbolDef{0x18, S::DoubleLeft, P::Whole},
    SymbolDef{0x19, S::DoubleRight, P::Whole},
    SymbolDef{0x1A, S::WideTriangleDown, P::LeftHalf},   // marks a button that opens a popup
    SymbolDef{0x1B, S::WideTriangleDown, P::RightHalf},
    SymbolDef{0x1C, S::HeadUp, P::Whole},
    SymbolDef{0x1D, S::HeadDown, P::Whole},
    SymbolDef{0x1E, S::HeadLeft, P::Whole},
    SymbolDef{0x1F, S::HeadRight, P::Whole},
    SymbolDef{0x80, S::PulseTrainPositive, P::Whole},
    SymbolDef{0x81, S::PulseTrainNegative, P::Whole},
    SymbolDef{0x82, S::Note, P::Whole, N::Whole, true},
    SymbolDef{0x83, S::Note, P::Whole, N::Half, true},
    SymbolDef{0x84, S::Note, P::Whole, N::Half, false, true},
    SymbolDef{0x85, S::Note, P::Whole, N::Quarter, true},
    SymbolDef{0x86, S::Note, P::Whole, N::Quarter, false, true},
    SymbolDef{0x87, S::Note, P::Whole, N::Half},
    SymbolDef{0x88, S::Note, P::Whole, N::Eighth, true},
    SymbolDef{0x89, S::Note, P::Whole, N::Eighth, false, true},
    SymbolDef{0x8A, S::Note, P::Whole, N::Quarter},
    SymbolDef{0x8B, S::Note, P::Whole, N::Whole},
    SymbolDef{0x8C, S::Note, P::Whole, N::Eighth},
    SymbolDef{0x8D, S::Note, P::Whole, N::Sixteenth},
    SymbolDef{0x8E, S::Note, P::Whole, N::Sixteenth, true},
    SymbolDef{0x8F, S::Note, P::Whole, N::Sixteenth, false, true},
    SymbolDef{0x90, S::Note, P::LeftHalf, N::Quarter, false, true},
    SymbolDef{0x91, S::Note, P::RightHalf, N::Quarter, false, true},
    SymbolDef{0x92, S::Note, P::LeftHalf, N::Eighth},   // the note symbol of tempo texts
    SymbolDef{0x93, S::Note, P::RightHalf, N::Eighth},
    SymbolDef{0x94, S::Note, P::LeftHalf, N::Eighth, false, true},
    SymbolDef{0x95, S::Note, P::RightHalf, N::Eighth, false, true},
    SymbolDef{0x96, S::Note, P::LeftHalf, N::Sixteenth},
    SymbolDef{0x97, S::Note, P::RightHalf, N::Sixteenth},
    SymbolDef{0x98, S::Note, P::LeftHalf, N::Sixteenth, false, true},
    SymbolDef{0x99, S::Note, P::RightHalf, N::Sixteenth, false, true},
    SymbolDef{0x9A, S::SmallDot, P::Whole},
    SymbolDef{0x9B, S::SmallThree, P::Whole},
    SymbolDef{0x9C, S::SmallHeadUp, P::Whole},
    SymbolDef{0x9D, S::SmallHeadDown, P::Whole},
    SymbolDef{0xA0, S::InvertedLetter, P::Whole, N::None, false, false, 'L'},
    SymbolDef{0xA1, S::InvertedLetter, P::Whole, N::None, false, false, 'R'},
    SymbolDef{0xA2, S::InvertedLetter, P::Whole, N::None, false, false, 'C'},
    SymbolDef{0xA3, S::InvertedLetter, P::Whole, N::None, false, false, 'M'},
    SymbolDef{0xA4, S::InvertedLetter, P::Whole, N::None, false, false, 'S'},
    SymbolDef{0xA5, S::InvertedLetter, P::Whole, N::None, false, false, 'A'},
    SymbolDef{0xA6, S::InvertedLetter, P::Whole, N::None, false, false, 'B'},
    SymbolDef{0xA7, S::InvertedLetter, P::Whole, N::None, false, false, 'E'},
    // The naming marks: DCA auto naming, the start of a MIDI event in a scene comment, a
    // switcher assignment, a channel that shows its port's unit name.
    SymbolDef{0xA8, S::FramedLetter, P::Whole, N::None, false, false, 'D'},
    SymbolDef{0xA9, S::FramedLetter, P::Whole, N::None, false, false, 'E'},
    SymbolDef{0xAA, S::FramedLetter, P::Whole, N::None, false, false, 'S'},
    SymbolDef{0xAB, S::FramedLetter, P::Whole, N::None, false, false, 'U'},
    // The MIDI events of a scene comment: program change, control change, note; their data
    // follows in hexadecimal.
    SymbolDef{0xAC, S::InvertedLetter, P::Whole, N::None, false, false, 'P'},
    SymbolDef{0xAD, S::InvertedLetter, P::Whole, N::None, false, false, 'C'},
    SymbolDef{0xAE, S::InvertedLetter, P::Whole, N::None, false, false, 'N'},
    // A delay after the previous time-code event (written before 0x1D, the downward head).
    SymbolDef{0xAF, S::Stopwatch, P::Whole},
    // A decimal MIDI event value follows.
    SymbolDef{0xB0, S::InvertedLetter, P::Whole, N::None, false, false, '#'},
};

}  // namespace

// The span points into the constant array above, so it copies nothing and stays valid for the
// whole run. The array is built at compile time, which also makes it usable while other files are
// still setting up their static objects.
std::span<const SymbolDef> SymbolTable() { return kSymbols; }

}  // namespace artgen
