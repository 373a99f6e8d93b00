/*
 * Answers the setup window's questions from constant tables: which function a list row stands for,
 * what parameters that function takes and how a stored number reads on screen. The path runs from
 * kind and row to an item in UserDefineKeyRowItem, from the item to a knob's ValueKind in
 * ValueKindOf, and from there to caption, maximum and text. The tables are indexed by position, so
 * item numbers, ValueKind order and table order must change together. An index outside a table
 * falls back to an empty, first or default entry instead of reading past the end.
 */
#include "screens/setup/user_keys/user_define_key_tables.h"

#include <cstdio>

#include "data/store/system_data.h"
#include "screens/setup/user_keys/assignment_texts.h"
#include "screens/setup/user_keys/user_define_key_popup.h"

namespace {

// The list rows of the user-define keys and of the GPI IN ports: the item of each row.
constexpr std::array<uint8_t, 20> kUserKeyRowItems = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 22, 23};
// Item 17 is listed here but not for keys, and item 18 the other way round, so the same row can
// mean different functions: row 17 is item 18 for a key and item 17 for a GPI port. The array size
// must match the list, since a size too large would add zero entries, shown as extra NO ASSIGN
// rows.
constexpr std::array<uint8_t, 21> kGpiRowItems = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                                  11, 12, 13, 14, 15, 16, 17, 19, 20, 21};
constexpr int kFaderStartRows = 4;

// Fills the radios field of items that have only knobs or sources, so that the values after it
// land in their own fields.
constexpr RadioGroup kNoRadios{};
constexpr RadioGroup kTriggerLatch{"TRIGGER TYPE", {"LATCH", "UNLATCH", nullptr}};
// The last field marks the first caption as standing for this console. The fader-start groups
// leave it off and list both consoles as separate buttons.
constexpr RadioGroup kMidiPort{"MIDI PORT", {"CONSOLE 1", "ENGINE", nullptr}, true};
constexpr RadioGroup kRs422Port{"RS422 PORT", {"CONSOLE 1", "ENGINE", nullptr}, true};
constexpr RadioGroup kGpiPort{"GPI PORT", {"CONSOLE 1", "ENGINE", nullptr}, true};

// By function item 0-23.
const std::array<ItemParameters, FUNCTION_ITEM_COUNT> kItemParameters = {{
    {},                                                                          // NO ASSIGN
    {{"RECALL TYPE", {"INC", "DEC", nullptr}}},                                  // SCENE MEM INC/DEC
    {{"A/B SELECT", {"MONITOR A", "MONITOR B", nullptr}}, VALUE_NONE, VALUE_NONE, SOURCES_MONITOR},
    {{"SELECT TYPE", {"LAST", "PREVIOUS", "NEXT"}}},                            // PAGE SELECT
    {},                                                                          // BOOKMARK
    {{"TRIGGER TYPE", {"AUTO/MANUAL", "MANUAL ONLY", nullptr}}},                 // MANUAL FADE ON
    {kTriggerLatch},                                                             // MUTE MASTER
    {kTriggerLatch},                                                             // NAME MODE
    {{"FLIP TYPE", {"MODULE FLIP", "FADER FLIP", nullptr}}},                     // PANEL FLIP
    {{"KEY ASSIGN", {"ENABLE", "OFFSET LOCK", nullptr}}},                        // TRACKING RECALL
    {kMidiPort, VALUE_MMC_ID, VALUE_NONE, SOURCES_NONE, true},                   // MMC TRANSPORT
    {kMidiPort, VALUE_MMC_ID, VALUE_FRAME, SOURCES_NONE, false, true},           // MMC LOCATE
    {kRs422Port, VALUE_FORMAT, VALUE_NONE, SOURCES_NONE, true},                  // RS422 TRANSPORT
    {kRs422Port, VALUE_FORMAT, VALUE_TRACK, SOURCES_NONE, false, true},          // RS422 LOCATE
    {kGpiPort, VALUE_PORT, VALUE_NONE, SOURCES_NONE, true},                      // GPI TRANSPORT
    {kGpiPort, VALUE_PORT},                                                      // GPI OUT CONTROL
    {kNoRadios, VALUE_EFFECT},                                                   // TAP TEMPO
    {kTriggerLatch},                                                             // TB ON
    {kNoRadios, VALUE_NONE, VALUE_NONE, SOURCES_TALKBACK},                       // TALKBACK DIRECT
    {kNoRadios, VALUE_LED},                                                      // USER DEFINE LED
    {{"ASSIGN TYPE", {"INPUT", "DCA", nullptr}}, VALUE_CHANNEL},                 // INPUT/DCA ON
    {},                                                                          // ENGINE B SELECT
    {kNoRadios, VALUE_GEQ},                                                      // GEQ SELECT
    {kNoRadios, VALUE_EVENT, VALUE_NONE, SOURCES_NONE, false, false, true},      // TC EVENT
}};

// Fader-start rows NO ASSIGN, GPI, MMC, RS422.
const std::array<RadioGroup, kFaderStartRows> kFaderStartRadios = {{
    {},
    {"GPI PORT", {"CONSOLE 1", "CONSOLE 2", "ENGINE"}},
    {"MIDI PORT", {"CONSOLE 1", "CONSOLE 2", "ENGINE"}},
    {"RS422 PORT", {"CONSOLE 1", "CONSOLE 2", "ENGINE"}},
}};
// Knob 0 by fader-start row, in the order of kFaderStartRadios. Only GPI has a second knob, which
// ValueKindOf supplies.
constexpr std::array<ValueKind, kFaderStartRows> kFaderStartValue0 = {VALUE_NONE, VALUE_START_PORT, VALUE_MMC_ID,
                                                                     VALUE_FORMAT};

// Captions and maxima by ValueKind.
constexpr std::array<KnobValue, VALUE_KIND_COUNT> kKnobValues = {{
    {"", 0},          {"MMC ID", 127}, {"FRAME", 3},  {"FORMAT", 1},  {"TRACK", 99},
    {"PORT", 7},      {"EFFECT", 8},   {"LED No.", 7}, {"CH No.", 111}, {"DCA No.", 11},
    {"GEQ", 23},      {"EVENT", 999},  {"START\nPORT", 7}, {"END\nPORT", 7},
}};

constexpr const char* kFrameTexts[4] = {"24", "25", "29.97", "30"};
// Whole frames per second for each code of kFrameTexts; code 2 reads 29.97 but counts as 30.
constexpr int kMmcFrames[4] = {24, 25, 30, 30};
// Equal to the MMC ID maximum in kKnobValues, so the last step of the knob reads ALL and the one
// before it, 126, reads 127.
constexpr int kDeviceAllId = 127;
// Channel values from here up are left and right sides in pairs. With the channel maximum of 111
// that leaves 16 values, or 8 stereo inputs.
constexpr int kFirstStereoIn = 96;

}  // namespace

const std::array<const char*, 4> FaderStartRowNames = {"NO ASSIGN", "GPI", "MMC", "RS422"};
const std::array<uint8_t, 4> MmcTransportBytes = {5, 4, 1, 3};
// The buttons come in the same order as in MmcTransportBytes but with other values, so a byte
// can't be read without knowing its item: 1 is STOP for MMC and PLAY for GPI.
const std::array<uint8_t, 4> GpiTransportBytes = {0x20, 0x10, 0x00, 0x01};

// Any kind other than key or GPI is taken as fader start.
int UserDefineKeyRowCount(int kind) {
  return kind == USER_DEFINE_KEY_KIND_KEY   ? static_cast<int>(kUserKeyRowItems.size())
         : kind == USER_DEFINE_KEY_KIND_GPI ? static_cast<int>(kGpiRowItems.size())
                                            : kFaderStartRows;
}

// A row outside the list gives item 0, NO ASSIGN. For fader starts the row number is itself the
// item, which is why ValueKindOf can index the fader tables with it.
int UserDefineKeyRowItem(int kind, int row) {
  if (row < 0 || row >= UserDefineKeyRowCount(kind)) return 0;
  if (kind == USER_DEFINE_KEY_KIND_KEY) return kUserKeyRowItems[static_cast<size_t>(row)];
  if (kind == USER_DEFINE_KEY_KIND_GPI) return kGpiRowItems[static_cast<size_t>(row)];
  return row;
}

// The monitor set includes SELECTION_DIRECT_IN, while the talkback set stops just before it and
// adds stereo and monitor B. SOURCES_NONE matches nothing.
bool SourceInSet(SourceSet set, int s) {
  if (set == SOURCES_MONITOR) return s >= 0 && s <= SELECTION_DIRECT_IN;
  if (set == SOURCES_TALKBACK)
    return (s >= SELECTION_FIRST_MIX && s < SELECTION_DIRECT_IN) || s == SELECTION_STEREO || s == SELECTION_MONITOR_B;
  return false;
}

const ItemParameters& ItemParametersOf(int item) {
  // Static, because the function returns a reference that must outlive the call.
  static const ItemParameters kNone{};
  return item >= 0 && item < FUNCTION_ITEM_COUNT ? kItemParameters[static_cast<size_t>(item)] : kNone;
}

const RadioGroup& FaderStartRadioGroup(int row) {
  return kFaderStartRadios[static_cast<size_t>(row >= 0 && row < kFaderStartRows ? row : 0)];
}

// Starts from the item's table entry and then drops or swaps the kind according to the other
// working fields. Item 13, for example, gives knob 1 as VALUE_TRACK when value0 is 1 (DENON) and
// no knob when it is 0 (P2). Fader starts return early, because their item numbers index a
// different table.
ValueKind ValueKindOf(int kind, int item, int n, int group, int value0, int eventFunction) {
  if (kind == USER_DEFINE_KEY_KIND_FADER) {
    if (item < 0 || item >= kFaderStartRows) return VALUE_NONE;
    if (n == 1) return item == 1 ? VALUE_END_PORT : VALUE_NONE;
    return kFaderStartValue0[static_cast<size_t>(item)];
  }
  const ItemParameters& p = ItemParametersOf(item);
  const ValueKind v = n ? p.value1 : p.value0;
  if (v == VALUE_TRACK && value0 == 0) return VALUE_NONE;       // P2 locates without a track
  if (v == VALUE_EVENT && eventFunction != 0) return VALUE_NONE;  // only a direct recall names one
  // The GPI list offers TAP TEMPO too, but without an effect to choose.
  if (v == VALUE_EFFECT && kind != USER_DEFINE_KEY_KIND_KEY) return VALUE_NONE;
  // One item serves both groups: the first radio button keeps channels 0-111, the second turns the
  // knob to DCAs 0-11.
  if (v == VALUE_CHANNEL && group == 1) return VALUE_DCA;
  return v;
}

const KnobValue& KnobValueOf(ValueKind kind) {
  return kKnobValues[static_cast<size_t>(kind >= 0 && kind < VALUE_KIND_COUNT ? kind : VALUE_NONE)];
}

std::string KnobValueText(const CSystemData& sd, ValueKind kind, int value) {
  char text[DISPLAY_NAME_SIZE + 8] = "";
  switch (kind) {
    case VALUE_MMC_ID:
      if (value == kDeviceAllId) return "ALL";
      std::snprintf(text, sizeof text, "%d", value + 1);
      break;
    case VALUE_FRAME: return value >= 0 && value < 4 ? kFrameTexts[value] : "";
    case VALUE_FORMAT: return value ? "DENON" : "P2";
    case VALUE_TRACK: std::snprintf(text, sizeof text, "%d", value); break;
    case VALUE_EVENT: std::snprintf(text, sizeof text, "%03d", value); break;
    case VALUE_EFFECT:
      if (value == 0) return "CURRENT";
      std::snprintf(text, sizeof text, "%d", value);
      break;
    case VALUE_CHANNEL:
      if (value >= kFirstStereoIn) {
        // Even values are left and odd ones right: 96 gives STIN1L, 97 STIN1R and 111 STIN8R.
        std::snprintf(text, sizeof text, "STIN%d%c", (value - kFirstStereoIn) / 2 + 1, value % 2 ? 'R' : 'L');
      } else {
        sd.GetInputChannelName(value, text, nullptr, 0);
      }
      break;
    case VALUE_NONE:
    // The count is no real kind; naming it here keeps it out of the default, which would print a
    // number.
    case VALUE_KIND_COUNT: return "";
    default: std::snprintf(text, sizeof text, "%d", value + 1); break;   // ports, LED, GEQ, DCA
  }
  return text;
}

int MmcFramesPerSecond(int frameCode) { return kMmcFrames[frameCode >= 0 && frameCode < 4 ? frameCode : 3]; }
