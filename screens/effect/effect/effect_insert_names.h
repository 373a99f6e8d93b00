#pragma once
// What feeds each input side of an effect rack and where each output side returns to, by
// name. The rack page and the EFFECT ASSIGN page name them alike.
#include <cstddef>
#include <cstdint>

constexpr int EFFECT_SOURCE_WORDS = 1148;   // Patch: + 4 rack + 2 side, the source of a rack input
constexpr int EFFECT_PATCH_FIRST = 148;     // Patch words searched for a rack output, one per position
constexpr int EFFECT_PATCH_LAST = 746;
constexpr int EFFECT_RETURN_PORT = 332;     // + 2 rack + side: the source value of a rack output
constexpr int EFFECT_NO_ASSIGN = 65535;

// The source value patched into input `side` of `rack`.
int GetEffectInputSource(int rack, int side);
// The first patch position receiving output `side` of `rack`, EFFECT_NO_ASSIGN for none.
int FindEffectOutput(int rack, int side);

// The name of a source value / destination position into `out` ("" for a value no range
// covers). `kind` and `channel`, when given, receive the text source of the channel behind it
// (TEXTSRC_NONE for none).
void FormatEffectSourceName(int value, char* out, size_t size, uint16_t* kind = nullptr, int* channel = nullptr);
void FormatEffectDestinationName(int position, char* out, size_t size, uint16_t* kind = nullptr, int* channel = nullptr);
