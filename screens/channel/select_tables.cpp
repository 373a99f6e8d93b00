/*
 * Describes the channel select popup as constant tables and answers, for a mode and its current
 * value, which tab opens and how that tab's channels map to values. The mode number indexes
 * SelectTabTable directly, and a tab number is a position in that row's kinds. TabForValue turns a
 * value into a tab through descending range tables, while TabBase gives the base and stride for
 * turning a tab's channel into a value. The two must agree with each other and with the tab order
 * of the rows, so a change to one of them needs the others changed too. Nothing here keeps state.
 */
#include "screens/channel/select_tables.h"

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include <algorithm>

namespace {

constexpr const char* kChannelSelect = "CHANNEL SELECT";
constexpr std::array<int, SELECT_TAB_MAX> kNoKinds{};
constexpr std::array<const char*, SELECT_TAB_MAX> kNoCaptions{};
constexpr std::array<int, SELECT_TAB_MAX> kKeyInKinds = {TAB_INPUTS_LOW, TAB_INPUTS_HIGH, TAB_MIX, TAB_MATRIX, TAB_PORT_LIST, 0};
constexpr std::array<const char*, SELECT_TAB_MAX> kKeyInCaptions = {"IN 1-48", "IN 49-96", "MIX", "MATRIX", "DIRECT IN", nullptr};
constexpr std::array<const char*, SELECT_TAB_MAX> kKeyInPaired = {"IN 1,49-", "IN 25,73-", "MIX", "MATRIX", "DIRECT IN", nullptr};
constexpr std::array<int, SELECT_TAB_MAX> kPortListKinds = {TAB_PORT_LIST, 0, 0, 0, 0, 0};
// Holds the place of modes 10-12, so that the rows after them keep their index equal to the mode
// number.
constexpr SelectModeRow kUnused{false, "", kNoKinds, kNoCaptions, kNoCaptions};
constexpr SelectModeRow kKeyIn{true, kChannelSelect, kKeyInKinds, kKeyInCaptions, kKeyInPaired};

// The tab that opens for a value: the first row whose lower bound the value reaches.
struct ValueTab {
  uint32_t from;
  int tab;
};
// A tab can own two separate ranges because the stereo channels follow all the mono ones: 96-103
// return to tab 0 and 104 onwards to tab 1.
constexpr ValueTab kInputTabs[] = {{104, 1}, {96, 0}, {48, 1}, {0, 0}};
constexpr ValueTab kOutputTabs[] = {{72, 0}, {48, 1}, {0, 0}};
constexpr ValueTab kGeqPatchTabs[] = {{296, 2}, {272, 3}, {224, 2}, {104, 1}, {96, 0}, {48, 1}, {0, 0}};
constexpr ValueTab kEffectInputTabs[] = {{372, 2}, {348, 3}, {300, 2}, {296, 4}, {272, 5},
                                         {224, 4}, {104, 1}, {96, 0},  {48, 1},  {0, 0}};
// These values step by 2 per channel. With base 148, channel 48 lies at 148 + 96 = 244, where tab
// 1 starts, and channel 96 at 148 + 192 = 340, back on tab 0.
constexpr ValueTab kEffectReturnTabs[] = {{740, 4}, {692, 5}, {596, 4}, {580, 3}, {564, 2}, {468, 3},
                                          {372, 2}, {356, 1}, {340, 0}, {244, 1}, {0, 0}};
constexpr ValueTab kKeyInTabs[] = {{188, 4}, {184, 2}, {160, 3}, {112, 2}, {104, 1}, {96, 0}, {48, 1}, {0, 0}};

// What opens for "none": the MIX tab of an effect input, DIRECT IN's OFF row of a key-in.
constexpr int kEffectInputNoneTab = 2;
constexpr int kKeyInNoneTab = 4;

template <size_t N>
int Lookup(const ValueTab (&table)[N], uint32_t value) {
  // The first row reached wins, so rows must stand in descending order; ascending ones would stop
  // at the 0 row for every value.
  for (const ValueTab& row : table)
    if (value >= row.from) return row.tab;
  return 0;
}

}  // namespace

// Kinds left out of a row are zero, which is TAB_NONE, and captions left out are null.
const std::array<SelectModeRow, SELECT_MODE_COUNT> SelectTabTable = {{
    {true, kChannelSelect, {TAB_INPUTS_LOW, TAB_INPUTS_HIGH}, {"IN 1-48", "IN 49-96"}, {"IN 1,49-", "IN 25,73-"}},
    {true, kChannelSelect, {TAB_MIX, TAB_MATRIX}, {"MIX", "MATRIX"}, {"MIX", "MATRIX"}},
    {true,
     "GEQ PATCH SELECT",
     {TAB_INPUTS_LOW, TAB_INPUTS_HIGH, TAB_MIX, TAB_MATRIX},
     {"IN 1-48\nINSERT", "IN 49-96\nINSERT", "MIX\nINSERT", "MATRIX\nINSERT"},
     {"IN 1,49-\nINSERT", "IN 25,73-\nINSERT", "MIX\nINSERT", "MATRIX\nINSERT"}},
    {true, "GEQ SELECT", {TAB_GEQ}, kNoCaptions, kNoCaptions},
    {true,
     kChannelSelect,
     {TAB_INPUTS_LOW, TAB_INPUTS_HIGH, TAB_MIX, TAB_MATRIX, TAB_MIX, TAB_MATRIX},
     {"IN 1-48\nINS. OUT", "IN 49-96\nINS. OUT", "MIX", "MATRIX", "MIX\nINS. OUT", "MATRIX\nINS. OUT"},
     {"IN 1,49-\nINS. OUT", "IN 25,73-\nINS. OUT", "MIX", "MATRIX", "MIX\nINS. OUT", "MATRIX\nINS. OUT"}},
    {true,
     kChannelSelect,
     {TAB_INPUTS_LOW, TAB_INPUTS_HIGH, TAB_INPUTS_LOW, TAB_INPUTS_HIGH, TAB_MIX, TAB_MATRIX},
     {"IN 1-48", "IN 49-96", "IN 1-48\nINS. IN", "IN 49-96\nINS. IN", "MIX\nINS. IN", "MATRIX\nINS. IN"},
     {"IN 1,49-", "IN 25,73-", "IN 1,49-\nINS. IN", "IN 25,73-\nINS. IN", "MIX\nINS. IN", "MATRIX\nINS. IN"}},
    kKeyIn,
    kKeyIn,
    kKeyIn,
    kKeyIn,
    kUnused,
    kUnused,
    kUnused,
    {true, kChannelSelect, {TAB_MATRIX}, kNoCaptions, kNoCaptions},
    {true, "TB OUT SELECT", kPortListKinds, kNoCaptions, kNoCaptions},
    {true, "OSC OUT SELECT", kPortListKinds, kNoCaptions, kNoCaptions},
    {true, kChannelSelect, kPortListKinds, kNoCaptions, kNoCaptions},
    {true, kChannelSelect, kPortListKinds, kNoCaptions, kNoCaptions},
    {true, kChannelSelect, kPortListKinds, kNoCaptions, kNoCaptions},
}};

// The range test must come first, as it keeps a mode of 19 or more from indexing past the table.
bool IsSelectPopupMode(uint32_t mode) { return mode < SELECT_MODE_COUNT && SelectTabTable[mode].used; }
bool IsKeyInMode(uint32_t mode) { return mode >= SELECT_KEY_IN_1 && mode <= SELECT_KEY_IN_4; }
bool IsPortListMode(uint32_t mode) { return mode >= SELECT_TALKBACK_OUT && mode <= SELECT_SUB_IN; }
bool HasOffButton(uint32_t mode) {
  return mode == SELECT_GEQ_PATCH || mode == SELECT_EFFECT_INPUT || mode == SELECT_EFFECT_RETURN;
}

int TabForValue(uint32_t mode, uint32_t v) {
  // SELECT_VALUE_NONE is 0xFFFF and would reach the top row of a range table, so the modes that
  // can hold it test for it before the lookup. A GEQ patch of none would otherwise open tab 2
  // instead of tab 0.
  const bool none = v == SELECT_VALUE_NONE;
  switch (mode) {
    // The ranges of the other modes reach to the end; past the stereo inputs no input tab does.
    case SELECT_INPUT_CHANNEL: return v < INPUT_CHANNELS ? Lookup(kInputTabs, v) : 0;
    case SELECT_OUTPUT_CHANNEL: return Lookup(kOutputTabs, v);
    case SELECT_GEQ_PATCH: return none ? 0 : Lookup(kGeqPatchTabs, v);
    case SELECT_EFFECT_INPUT: return none ? kEffectInputNoneTab : Lookup(kEffectInputTabs, v);
    case SELECT_EFFECT_RETURN: return none ? 0 : Lookup(kEffectReturnTabs, v);
    default:
      if (IsKeyInMode(mode)) return none ? kKeyInNoneTab : Lookup(kKeyInTabs, v);
      // The modes left over have a single tab or none, so the first is the answer.
      return 0;
  }
}

SelectTabBase TabBase(uint32_t mode, int tab) {
  static constexpr int kGeqPatch[] = {0, 0, 224, 224};
  static constexpr int kEffectInput[] = {0, 0, 300, 300, 224, 224};
  static constexpr int kEffectReturn[] = {148, 148, 372, 372, 596, 596};
  static constexpr int kKeyIn[] = {0, 0, 112, 112, 0};
  // A negative tab counts as the first; one past a mode's list gets that mode's first base, 148
  // for an effect return and 0 elsewhere.
  const size_t t = static_cast<size_t>(std::max(tab, 0));
  switch (mode) {
    case SELECT_GEQ_PATCH: return {t < std::size(kGeqPatch) ? kGeqPatch[t] : 0, 1};
    case SELECT_EFFECT_INPUT: return {t < std::size(kEffectInput) ? kEffectInput[t] : 0, 1};
    // Example: tab 5, channel 50 gives 596 + 2 x 50 = 696, and TabForValue leads 696 back to tab 5
    // through its 692 row.
    case SELECT_EFFECT_RETURN: return {t < std::size(kEffectReturn) ? kEffectReturn[t] : 148, 2};
    default:
      if (IsKeyInMode(mode)) return {t < std::size(kKeyIn) ? kKeyIn[t] : 0, 1};
      return {0, 1};
  }
}
