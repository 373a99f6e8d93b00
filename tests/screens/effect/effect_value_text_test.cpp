// The value texts of the rack page's slots: scaled numbers by their format, text tables, and
// the HALO-Z reverb time that follows the room size.
#include <gtest/gtest.h>

#include <string>

#include "screens/effect/effect/effect_param_slot.h"

namespace {

// Checks how a slot's raw value becomes text, through the slot's scale and format, its text table,
// or the HALO-Z time rule. Text fills the buffer with "unchanged" first, so a call that writes
// nothing can be told from one that writes a wrong text.
std::string Text(const EffectParamSlot& slot, unsigned raw) {
  char out[EFFECT_SLOT_TEXT_SIZE] = "unchanged";
  EffectValueText(slot, raw, out, sizeof out);
  return out;
}

TEST(EffectValueText, ScaledValuesFollowTheirFormat) {
  struct Case {
    float scale, offset;
    const char* format;
    int decimals;
    unsigned raw;
    const char* text;
  };
  // The value is raw times scale plus offset: 1 * 15 + 15 gives "30". With "%d" the fraction is
  // cut, so 3 * 0.5 gives "1", and two decimals turn 1234 into "12.34".
  const Case cases[] = {
      {0.1f, 0, "%4.1f", 0, 53, " 5.3"}, {15, 15, "%d", 0, 1, "30"},      {0.5f, 0, "%d", 0, 3, "1"},
      {0.5f, 0, "%3.1f", 0, 3, "1.5"},   {1, 0, "%4.2f", 2, 1234, "12.34"}, {1, -96, "%d", 0, 0, "-96"},
  };
  for (const Case& c : cases) {
    EffectParamSlot slot;
    slot.ValueScale = c.scale;
    slot.ValueOffset = c.offset;
    slot.ValueFormat = c.format;
    slot.ValueDecimals = c.decimals;
    EXPECT_EQ(Text(slot, c.raw), c.text) << c.format << " " << c.raw;
  }
}

TEST(EffectValueText, TextTablesNeverReadPastTheirLastRow) {
  static const char* const rows[] = {"OFF", "ON"};
  EffectParamSlot slot;
  EXPECT_EQ(Text(slot, 1), "unchanged") << "a text kind without a table leaves the text";
  slot.ValueTexts = rows;
  slot.ValueTextRows = 2;
  EXPECT_EQ(Text(slot, 1), "ON");
  // A raw value past the end shows the last row.
  EXPECT_EQ(Text(slot, 70000), "ON");
}

TEST(EffectValueText, HaloZReverbTimeFollowsTheRoomSize) {
  struct Case {
    int type, size, raw;
    const char* text;
  };
  // Type and size both count: raw 0 at size 28 is "0.28" on type 31 but "0.47" on type 33.
  const Case cases[] = {{31, 28, 0, "0.28"}, {33, 15, 69, "30.00"}, {31, 0, 0, "0.10"}, {31, 0, 69, "10.30"},
                        {33, 28, 0, "0.47"}, {33, 28, 69, "46.92"}, {32, 40, 99, "40.89"}};
  for (const Case& c : cases) {
    char out[EFFECT_SLOT_TEXT_SIZE] = {};
    HaloZRevTimeText(c.type, c.size, c.raw, out, sizeof out);
    EXPECT_STREQ(out, c.text) << c.type << " size " << c.size << " raw " << c.raw;
  }
}

}  // namespace
