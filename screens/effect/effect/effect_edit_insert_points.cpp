// The rack page's input sources and output destinations: what feeds each input side and where
// each output side returns to, by name, with the name of the channel behind it.
#include <cstdio>

#include "controls/text/font_colour_pair_table.h"
#include "controls/text/text_source.h"
#include "data/accessors/effect_tempo.h"
#include "data/store/system_data.h"
#include "screens/effect/effect/effect_edit.h"
#include "screens/effect/effect/effect_insert_names.h"

namespace {

constexpr int kEffectInputMeter = 2224;    // + 2 rack + side
constexpr int kEffectOutputMeter = 2240;

int CodeFont(int code, int low, int high) {
  if (code < low) return PAIR_FONT1_LIGHT_CYAN;
  return code >= high ? PAIR_FONT1_WHITE : PAIR_FONT1_ORANGE;
}

}  // namespace

void CFEffectEdit::ShowInsertPoints() {
  if (!CSystemData::Instance()) return;
  for (int io = 0; io < 2; ++io) {
    for (int side = 0; side < 2; ++side) {
      const int code = io == 0 ? GetEffectInputSource(m_nRack, side) : FindEffectOutput(m_nRack, side);
      char name[DISPLAY_NAME_SIZE] = {};
      uint16_t kind = TEXTSRC_NONE;
      int channel = 0;
      if (io == 0)
        FormatEffectSourceName(code, name, sizeof name, &kind, &channel);
      else
        FormatEffectDestinationName(code, name, sizeof name, &kind, &channel);
      Source(io, side).SetText(name)->SetFont(io == 0 ? CodeFont(code, 112, 376) : CodeFont(code, 224, 300));
      CCLabel& bound = SourceName(io, side);
      bound.SetTextSource(kind, static_cast<uint8_t>(kind == TEXTSRC_NONE ? 0 : channel));
      if (kind == TEXTSRC_NONE) bound.SetText("");
      Meter(io, side).SetSource(static_cast<uint32_t>((io == 0 ? kEffectInputMeter : kEffectOutputMeter) + 2 * m_nRack + side),
                                METER_NO_SOURCE);
    }
  }
}
