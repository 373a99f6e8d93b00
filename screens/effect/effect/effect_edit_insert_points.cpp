// The rack page's input sources and output destinations: what feeds each input side and where
// each output side returns to, by name, with the name of the channel behind it.
#include <cstdio>

#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/accessors/effect_tempo.h"
#include "data/store/system_data.h"
#include "screens/effect/effect/effect_edit.h"

namespace {

constexpr int kEffectSourceWords = 1148;   // Patch: + 4 rack + 2 side
constexpr int kEffectPatchFirst = 148;     // the Patch words searched for a rack output
constexpr int kEffectPatchLast = 746;
constexpr int kEffectReturnPort = 332;     // + 2 rack + side
constexpr int kEffectNoCode = 65535;
constexpr int kEffectInputMeter = 2224;    // + 2 rack + side
constexpr int kEffectOutputMeter = 2240;

enum class CodeText { Channel, Stin, Numbered, Stereo };
enum class NameFrom { None, Input, Output };

// One range of codes: how its name is made and which channel's name the NAME label follows.
struct CodeName {
  int first, last;
  CodeText text;
  const char* format;
  int base;          // code - base is the channel (Channel), the pair base (Stin, Stereo) or the number - 1
  NameFrom from;
  int fromBase;      // the named channel is code - fromBase
};

// Rows: the input source codes of a rack side.
constexpr CodeName kEffectInputCodes[] = {
    {0, 95, CodeText::Channel, "CH%d INS", 0, NameFrom::Input, 0},
    {96, 111, CodeText::Stin, "STIN%d%c INS", 96, NameFrom::Input, 0},
    {224, 271, CodeText::Numbered, "MIX%d INS", 224, NameFrom::Output, 224},
    {272, 295, CodeText::Numbered, "MTRX%d INS", 272, NameFrom::Output, 224},
    {296, 299, CodeText::Stereo, "ST%c[%c] INS", 296, NameFrom::Output, 224},
    {300, 347, CodeText::Numbered, "MIX%d", 300, NameFrom::Output, 300},
    {348, 371, CodeText::Numbered, "MTRX%d", 348, NameFrom::Output, 300},
    {372, 375, CodeText::Stereo, "ST%c[%c]", 372, NameFrom::Output, 300},
};
// Rows: the output destination codes (the Patch word's index from 148).
constexpr CodeName kEffectOutputCodes[] = {
    {0, 95, CodeText::Channel, "CH%d", 0, NameFrom::Input, 0},
    {96, 111, CodeText::Stin, "STIN%d[%c]", 96, NameFrom::Input, 0},
    {112, 207, CodeText::Channel, "CH%d INS", 112, NameFrom::Input, 112},
    {208, 223, CodeText::Stin, "STIN%d%c INS", 208, NameFrom::Input, 112},
    {224, 271, CodeText::Numbered, "MIX%d INS", 224, NameFrom::Output, 224},
    {272, 295, CodeText::Numbered, "MTRX%d INS", 272, NameFrom::Output, 224},
    {296, 299, CodeText::Stereo, "ST%c[%c] INS", 296, NameFrom::Output, 224},
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The name of a code into `out`; the bound name's kind and channel, TEXTSRC_NONE for none.
template <size_t N>
void NameOfCode(const CodeName (&table)[N], int code, char* out, size_t size, uint16_t& kind, int& channel) {
  kind = TEXTSRC_NONE;
  out[0] = '\0';
  if (code == kEffectNoCode) {
    std::snprintf(out, size, "NO ASSIGN");
    return;
  }
  for (const CodeName& row : table) {
    if (code < row.first || code > row.last) continue;
    const int d = code - row.base;
    const char side = (code & 1) ? 'R' : 'L';
    switch (row.text) {
      case CodeText::Channel: {
        int index = 0;
        char name[DISPLAY_NAME_SIZE] = {};
        if (const CSystemData* sd = CSystemData::Instance()) sd->GetInputChannelName(d, name, &index, 0);
        std::snprintf(out, size, row.format, index + 1);
        break;
      }
      case CodeText::Stin: std::snprintf(out, size, row.format, d / 2 + 1, side); break;
      case CodeText::Numbered: std::snprintf(out, size, row.format, d + 1); break;
      case CodeText::Stereo: std::snprintf(out, size, row.format, d / 2 ? 'B' : 'A', side); break;
    }
    kind = row.from == NameFrom::Input ? TEXTSRC_IN_SHORT : row.from == NameFrom::Output ? TEXTSRC_OUT_SHORT : TEXTSRC_NONE;
    channel = code - row.fromBase;
    return;
  }
}
#pragma GCC diagnostic pop

int CodeFont(int code, int low, int high) {
  if (code < low) return PAIR_FONT1_LIGHT_CYAN;
  return code >= high ? PAIR_FONT1_WHITE : PAIR_FONT1_ORANGE;
}

}  // namespace

void CFEffectEdit::ShowInsertPoints() {
  const CSystemData* sd = CSystemData::Instance();
  if (!sd) return;
  for (int io = 0; io < 2; ++io) {
    for (int side = 0; side < 2; ++side) {
      int code = kEffectNoCode;
      if (io == 0) {
        code = sd->GetPatchWord(kEffectSourceWords + 4 * m_nRack + 2 * side);
      } else {
        for (int a = kEffectPatchFirst; a <= kEffectPatchLast; a += 2) {
          if (sd->GetPatchWord(a) != kEffectReturnPort + 2 * m_nRack + side) continue;
          code = (a - kEffectPatchFirst) / 2;
          break;
        }
      }
      char name[DISPLAY_NAME_SIZE] = {};
      uint16_t kind = TEXTSRC_NONE;
      int channel = 0;
      if (io == 0)
        NameOfCode(kEffectInputCodes, code, name, sizeof name, kind, channel);
      else
        NameOfCode(kEffectOutputCodes, code, name, sizeof name, kind, channel);
      Source(io, side).SetText(name)->SetFont(io == 0 ? CodeFont(code, 112, 376) : CodeFont(code, 224, 300));
      CCLabel& bound = SourceName(io, side);
      bound.SetTextSource(kind, static_cast<uint8_t>(kind == TEXTSRC_NONE ? 0 : channel));
      if (kind == TEXTSRC_NONE) bound.SetText("");
      Meter(io, side).SetSource(static_cast<uint32_t>((io == 0 ? kEffectInputMeter : kEffectOutputMeter) + 2 * m_nRack + side),
                                METER_NO_SOURCE);
    }
  }
}
