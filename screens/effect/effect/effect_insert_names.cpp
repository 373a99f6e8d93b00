/*
 * Finds what an effect rack's input and output sides are patched to and turns those codes into
 * display text. The two lookups read the store's patch words and yield a code, which the two
 * format functions pass through one shared routine, each with its own table of code ranges.
 * Besides the text, that routine can report which channel's name belongs beside it.
 */
#include "screens/effect/effect/effect_insert_names.h"

#include <cstdio>

#include "controls/text/text_source.h"
#include "data/store/system_data.h"

namespace {

enum class EffectCodeText { Channel, Stin, Numbered, Stereo };
enum class EffectNameFrom { None, Input, Output };

// One range of codes: how its name is made and which channel's name follows it.
struct EffectCodeName {
  // Both ends belong to the range.
  int first, last;
  EffectCodeText text;
  const char* format;
  int base;          // code - base is the channel (Channel), the pair base (Stin, Stereo) or the number - 1
  EffectNameFrom from;
  int fromBase;      // the named channel is code - fromBase
};

// Rows: the input source codes of a rack side.
constexpr EffectCodeName kEffectInputCodes[] = {
    {0, 95, EffectCodeText::Channel, "CH%d INS", 0, EffectNameFrom::Input, 0},
    {96, 111, EffectCodeText::Stin, "STIN%d%c INS", 96, EffectNameFrom::Input, 0},
    {224, 271, EffectCodeText::Numbered, "MIX%d INS", 224, EffectNameFrom::Output, 224},
    {272, 295, EffectCodeText::Numbered, "MTRX%d INS", 272, EffectNameFrom::Output, 224},
    {296, 299, EffectCodeText::Stereo, "ST%c[%c] INS", 296, EffectNameFrom::Output, 224},
    {300, 347, EffectCodeText::Numbered, "MIX%d", 300, EffectNameFrom::Output, 300},
    {348, 371, EffectCodeText::Numbered, "MTRX%d", 348, EffectNameFrom::Output, 300},
    {372, 375, EffectCodeText::Stereo, "ST%c[%c]", 372, EffectNameFrom::Output, 300},
};
// Rows: the output destination positions (the Patch word's index from EFFECT_PATCH_FIRST).
constexpr EffectCodeName kEffectOutputCodes[] = {
    {0, 95, EffectCodeText::Channel, "CH%d", 0, EffectNameFrom::Input, 0},
    {96, 111, EffectCodeText::Stin, "STIN%d[%c]", 96, EffectNameFrom::Input, 0},
    {112, 207, EffectCodeText::Channel, "CH%d INS", 112, EffectNameFrom::Input, 112},
    {208, 223, EffectCodeText::Stin, "STIN%d%c INS", 208, EffectNameFrom::Input, 112},
    {224, 271, EffectCodeText::Numbered, "MIX%d INS", 224, EffectNameFrom::Output, 224},
    {272, 295, EffectCodeText::Numbered, "MTRX%d INS", 272, EffectNameFrom::Output, 224},
    {296, 299, EffectCodeText::Stereo, "ST%c[%c] INS", 296, EffectNameFrom::Output, 224},
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The outputs are reset first, so a code outside the table, such as input code 150, leaves empty
// text, no kind and channel 0. Both pointers may be null, but out must have room for at least one
// character.
template <size_t N>
void NameOfEffectCode(const EffectCodeName (&table)[N], int code, char* out, size_t size, uint16_t* kind, int* channel) {
  if (kind) *kind = TEXTSRC_NONE;
  if (channel) *channel = 0;
  out[0] = '\0';
  if (code == EFFECT_NO_ASSIGN) {
    std::snprintf(out, size, "NO ASSIGN");
    return;
  }
  for (const EffectCodeName& row : table) {
    if (code < row.first || code > row.last) continue;
    const int d = code - row.base;
    // Left and right alternate with the code, which works because the paired ranges start at even
    // codes.
    const char side = (code & 1) ? 'R' : 'L';
    switch (row.text) {
      case EffectCodeText::Channel: {
        int index = 0;
        char name[DISPLAY_NAME_SIZE] = {};
        // The printed number comes from the index the store fills in, not from the code. Without a
        // store it stays 0 and prints as 1.
        if (const CSystemData* sd = CSystemData::Instance()) sd->GetInputChannelName(d, name, &index, 0);
        std::snprintf(out, size, row.format, index + 1);
        break;
      }
      // Two codes make one pair: 99 in the input table gives d = 3, hence STIN2R INS.
      case EffectCodeText::Stin: std::snprintf(out, size, row.format, d / 2 + 1, side); break;
      case EffectCodeText::Numbered: std::snprintf(out, size, row.format, d + 1); break;
      // The upper pair is B: code 298 gives d = 2 and side L, hence STB[L] INS.
      case EffectCodeText::Stereo: std::snprintf(out, size, row.format, d / 2 ? 'B' : 'A', side); break;
    }
    if (kind)
      *kind = row.from == EffectNameFrom::Input ? TEXTSRC_IN_SHORT
              : row.from == EffectNameFrom::Output ? TEXTSRC_OUT_SHORT
                                                   : TEXTSRC_NONE;
    // This base can differ from the one used for the number: code 272 prints as MTRX1 INS but
    // names output channel 48, counting on from the 48 MIX codes.
    if (channel) *channel = code - row.fromBase;
    return;
  }
}
#pragma GCC diagnostic pop

}  // namespace

int GetEffectInputSource(int rack, int side) {
  const CSystemData* sd = CSystemData::Instance();
  // Each rack has two words of two bytes, one per side: rack 2, side 1 lies 10 bytes after the
  // first.
  return sd ? sd->GetPatchWord(EFFECT_SOURCE_WORDS + 4 * rack + 2 * side) : EFFECT_NO_ASSIGN;
}

// An output is stored at its destination, so the patch words are searched for this side's return
// port; rack 2, side 1 looks for EFFECT_RETURN_PORT + 5. When several destinations take the same
// port, the first one is reported.
int FindEffectOutput(int rack, int side) {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return EFFECT_NO_ASSIGN;
  // Addresses advance by two bytes per word, and halving the offset gives the position used by the
  // output table.
  for (int a = EFFECT_PATCH_FIRST; a <= EFFECT_PATCH_LAST; a += 2)
    if (sd->GetPatchWord(a) == EFFECT_RETURN_PORT + 2 * rack + side) return (a - EFFECT_PATCH_FIRST) / 2;
  return EFFECT_NO_ASSIGN;
}

void FormatEffectSourceName(int value, char* out, size_t size, uint16_t* kind, int* channel) {
  NameOfEffectCode(kEffectInputCodes, value, out, size, kind, channel);
}

void FormatEffectDestinationName(int position, char* out, size_t size, uint16_t* kind, int* channel) {
  NameOfEffectCode(kEffectOutputCodes, position, out, size, kind, channel);
}
