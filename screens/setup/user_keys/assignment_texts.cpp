/*
 * Turns an assignment record into two display strings. FormatAssignment first asks FunctionItemOf
 * for the item, which indexes the function names, then Parameter switches on the record's code to
 * word the remaining bytes, reading the system data where the text depends on the console, the
 * RS422 format or a channel name. The lookup tables are indexed directly by code, sub-code or
 * item, so their order must stay in step with the enums. Nothing is kept between calls.
 */
#include "screens/setup/user_keys/assignment_texts.h"

#include <cstdio>

#include "data/store/system_data.h"
#include "screens/page/function_captions.h"

namespace {

constexpr int kDeviceAll = 127;
// Lies above SELECTION_LAST, so it also serves as the starting value of the search for the
// smallest id.
constexpr int kNoSelection = 255;
constexpr int kBookmarkNone = 255;
constexpr int kTwoTrackFirst = 3;    // ids 0-3 are 2TR IN 3-6
// Eight L/R pairs fill the values from 96 up to the first DCA value, 112.
constexpr int kStereoInPairs = 8;

// Item of each function code; code 10 takes it from its sub-code.
constexpr int kCodeItems[UKF_LAST + 1] = {
    ITEM_NO_ASSIGN,     ITEM_MMC_TRANSPORT,   ITEM_MMC_LOCATE,     ITEM_GPI_TRANSPORT,  ITEM_REMOTE_TRANSPORT,
    ITEM_REMOTE_LOCATE, ITEM_GPI_OUT_CONTROL, ITEM_SCENE_INC_DEC,  ITEM_TAP_TEMPO,      ITEM_MONITOR_SOURCE,
    -1,                 ITEM_PAGE_SELECT,     ITEM_BOOKMARK,       ITEM_TB_ON,          ITEM_USER_LED,
    ITEM_INPUT_DCA_ON,  ITEM_GEQ_SELECT,      ITEM_TC_EVENT,       ITEM_TALKBACK_DIRECT};
// Item of each panel sub-code of code 10.
constexpr int kSwitchItems[SWITCH_LAST + 1] = {ITEM_MANUAL_FADE, ITEM_MUTE_DIRECT_RECALL, ITEM_NAME_MODE,
                                               ITEM_PANEL_FLIP,  ITEM_PANEL_FLIP,         ITEM_TRACKING_RECALL,
                                               ITEM_TRACKING_RECALL};
// PARAMETER text of each panel sub-code: for trigger types byte 2 = 0, then byte 2 = 1.
constexpr const char* kSwitchTexts[SWITCH_LAST + 1][2] = {
    {"TRIGGER TYPE = AUTO/MANUAL", "TRIGGER TYPE = MANUAL ONLY"},
    {"TRIGGER TYPE = LATCH", "TRIGGER TYPE = UNLATCH"},
    {"TRIGGER TYPE = LATCH", "TRIGGER TYPE = UNLATCH"},
    {"FLIP TYPE = MODULE FLIP", "FLIP TYPE = MODULE FLIP"},
    {"FLIP TYPE = FADER FLIP", "FLIP TYPE = FADER FLIP"},
    {"ASSIGNED KEY = ENABLE", "ASSIGNED KEY = ENABLE"},
    {"ASSIGNED KEY = OFFSET LOCK", "ASSIGNED KEY = OFFSET LOCK"}};
// Target texts by target + 2 * console number.
constexpr const char* kTargetTexts[4] = {"[CONSOLE 1]", "[ENGINE]", "[CONSOLE 2]", "[ENGINE]"};
// MMC command names by record byte 4.
constexpr const char* kMmcCommandNames[7] = {"STOP", "STOP", "PLAY", "PLAY", "FF", "REW", "REC"};
constexpr const char* kSelectTypes[3] = {"SELECT TYPE = LAST", "SELECT TYPE = PREVIOUS", "SELECT TYPE = NEXT"};
constexpr const char* kEventFunctions[5] = {"DIRECT EVENT RECALL", "NEXT EVENT RECALL", "PREV EVENT RECALL",
                                            "ENABLE/DISABLE", "ENABLE[ALL MANUAL]/DISABLE"};

// snprintf stops at 95 characters plus the terminator, so a longer text is cut short.
std::string Printf(const char* format, auto... values) {
  char text[96];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Target 0 on console number 1 gives index 2, "[CONSOLE 2]". The table has room for console
// numbers 0 and 1. A target other than 0 or 1 gives an empty text, which lets Parameter call this
// before it knows whether the byte is a target at all.
std::string Target(const CSystemData& sd, int target) {
  return target == 0 || target == 1 ? kTargetTexts[target + 2 * ConsoleNumber(sd)] : "";
}

// Ids are stored from 0 and shown from 1, padded to three places: 0 reads "  1" and 126 reads
// "127".
std::string DeviceId(int id) { return id == kDeviceAll ? "ALL" : Printf("%3d", id + 1); }

// Transport names of GPI and RS422 transports: stop, play, fast forward, rewind.
const char* TransportName(int value, bool denon) {
  switch (value) {
    case 0x00: return denon ? "STANDBY" : "STOP";
    case 0x01: return "PLAY";
    case 0x10: return denon ? "NEXT" : "FF";
    case 0x20: return denon ? "PREV" : "REW";
    default: return "";
  }
}

// The tests run in ascending order and each relies on the ones before it: id 4 gives "MIX 1", 52
// gives "MTRX 1" and 75 gives "MTRX24". Sources and destinations share one numbering, so an id
// that belongs to the other side gives an empty text.
std::string SelectionName(int id, bool destination) {
  if (id < SELECTION_FIRST_MIX) return destination ? "" : Printf("2TR IN %d", id + kTwoTrackFirst);
  if (id < SELECTION_FIRST_MATRIX) return Printf("MIX%2d", id - SELECTION_FIRST_MIX + 1);
  if (id < SELECTION_DIRECT_IN) return Printf("MTRX%2d", id - SELECTION_FIRST_MATRIX + 1);
  if (id == SELECTION_DIRECT_IN) return destination ? "" : "DIRECT IN";
  if (id == SELECTION_STEREO) return destination ? "STEREO" : "";
  if (id == SELECTION_MONITOR_B) return destination ? "MONITOR B " : "";
  return "";
}

// The smallest id of bytes 4-7, then " ..." when more than one slot is filled.
std::string Selections(const UserDefineKeyRecord& r, bool destination) {
  int smallest = kNoSelection;
  int filled = 0;
  for (int n = 0; n < SELECTION_SLOT_COUNT; ++n) {
    const int id = r.b[static_cast<size_t>(REC_SELECTION_SLOTS + n)];
    if (id == kNoSelection) continue;
    // Counts slots, not distinct ids, so the same id in two slots still adds the dots.
    ++filled;
    if (id < smallest) smallest = id;
  }
  // With no slot filled, smallest is still 255 and the text stays empty. Slots 255, 6, 4, 255 give
  // "MIX 1 ...", whatever their order.
  std::string text = smallest <= SELECTION_LAST ? SelectionName(smallest, destination) : "";
  if (filled > 1) text += " ...";
  return text;
}

std::string TimeCode(int h, int m, int s, int f) { return Printf("%02d:%02d:%02d.%02d", h, m, s, f); }

std::string Bookmark(const CSystemData& sd, const UserDefineKeyRecord& r) {
  const int function = r.b[REC_PARAM];
  const int page = r.b[REC_VALUE];
  // Also keeps the index into FunctionNameTable in range. The result is a single space here, not
  // an empty string.
  if (function == kBookmarkNone || function >= FUNCTION_NAME_COUNT) return " ";
  std::string text = Printf("[%s]", FunctionNameTable[function]);
  // Without a page, for FUNCTION_MENU, or when no caption is found, the bracketed function name
  // stands alone.
  if (page != kBookmarkNone && function != FUNCTION_MENU) {
    const char* caption = FunctionCaption(sd.GetCommonSetupByte(CM_PAIR_MODE) ? 1 : 0, function, page);
    if (caption) text += Printf(" %s", caption);
  }
  return text;
}

std::string InputOrDca(const CSystemData& sd, int value) {
  // Has to come before the test for 96, which DCA values would also pass. Value 112 is DCA 1.
  if (value >= INPUT_CHANNELS) {
    return value < INPUT_CHANNELS + DCA_GROUPS ? Printf("DCA No. = %2d", value - INPUT_CHANNELS + 1) : "";
  }
  if (value >= 96) {
    // Value 99 gives pair 1 and is odd, so it reads "STIN2[R]".
    const int pair = (value - 96) / 2;
    return pair < kStereoInPairs ? Printf("CH No. = STIN%d[%c]", pair + 1, value % 2 ? 'R' : 'L') : "";
  }
  char name[DISPLAY_NAME_SIZE] = "";
  sd.GetInputChannelName(value, name, nullptr, 0);
  return Printf("CH No. = %s", name);
}

std::string Parameter(const CSystemData& sd, const UserDefineKeyRecord& r, AssignTextStyle style) {
  const bool gpiPage = style == AssignTextStyle::GpiPage;
  const uint8_t* b = r.b.data();
  // Worked out for every code, though in some of them this byte holds a trigger type; those cases
  // leave the target unused.
  const std::string target = Target(sd, b[REC_UNIT]);
  switch (r.code()) {
    case UKF_MMC_TRANSPORT:
      // Device 127 with byte 4 = 2 on target 0 of console number 0 reads "[CONSOLE 1] MMC ID =
      // ALL, MODE = PLAY". A command byte of 7 or more leaves the mode blank but keeps the rest.
      return target + " MMC ID = " + DeviceId(b[3]) + ", MODE = " + (b[4] < 7 ? kMmcCommandNames[b[4]] : "");
    case UKF_MMC_LOCATE:
      // Only the low five bits of byte 4 are shown as hours: 0x61 reads 01. The remote locate
      // cases show the whole byte.
      return target + (gpiPage ? " MMC ID = " : " MMC ID =") + DeviceId(b[3]) + ", TC = " +
             TimeCode(b[4] & 0x1F, b[5], b[6], b[7]);
    case UKF_GPI_TRANSPORT:
      // A bad unit or port blanks the whole text, target included.
      if (b[REC_UNIT] > 1 || b[3] >= GPI_OUT_PORTS) return "";
      return target + Printf(" OUT PORT = %d, MODE = ", b[3] + 1) + TransportName(b[4], false);
    case UKF_REMOTE_TRANSPORT:
      // The unit's own format picks the words: P2 reads STOP, FF and REW, other formats STANDBY,
      // NEXT and PREV.
      return target + " MODE = " + TransportName(b[4], Rs422Format(sd, b[REC_UNIT]) != RS422_FORMAT_P2);
    case UKF_REMOTE_LOCATE:
      if (Rs422Format(sd, b[REC_UNIT]) == RS422_FORMAT_P2) return target + " TC = " + TimeCode(b[4], b[5], b[6], b[7]);
      return target + Printf(" TRACK = %02d, TC = ", b[3]) + TimeCode(b[4], b[5], b[6], b[7]);
    case UKF_GPI_OUT_CONTROL:
      if (b[REC_UNIT] > 1 || b[3] >= GPI_OUT_PORTS) return "";
      return target + Printf(" OUT PORT = %d", b[3] + 1);
    case UKF_SCENE_INC_DEC: return b[4] == 0 ? "RECALL TYPE = INC" : "RECALL TYPE = DEC";
    case UKF_TAP_TEMPO:
      if (gpiPage) return " ";
      return b[4] == 0 ? "CURRENT EFFECT" : b[4] <= 8 ? Printf("EFFECT %d", b[4]) : "";
    case UKF_MONITOR_SOURCE:
      return std::string(b[3] == 0 ? "MONITOR A SOURCE = " : "MONITOR B SOURCE = ") + Selections(r, false);
    // Byte 4 picks the row and must be checked before indexing; any nonzero trigger byte takes the
    // second text.
    case UKF_SWITCH: return b[4] <= SWITCH_LAST ? kSwitchTexts[b[4]][b[REC_UNIT] == 0 ? 0 : 1] : "";
    case UKF_PAGE_SELECT: return b[4] < 3 ? kSelectTypes[b[4]] : "";
    case UKF_BOOKMARK: return Bookmark(sd, r);
    case UKF_TB_ENGINE_B:
      if (!gpiPage || b[3] != 0) return "";
      return b[REC_UNIT] == 0 ? "TRIGGER TYPE = LATCH" : "TRIGGER TYPE = UNLATCH";
    case UKF_USER_LED: return gpiPage ? Printf("LED No. = %d", b[3] + 1) : "";
    case UKF_INPUT_DCA_ON: return gpiPage ? InputOrDca(sd, b[3]) : "";
    case UKF_GEQ_SELECT: return !gpiPage && b[4] < 24 ? Printf("GEQ%2d", b[4] + 1) : "";
    case UKF_TC_EVENT: {
      if (gpiPage || b[4] >= 5) return "";
      std::string text = kEventFunctions[b[4]];
      // The event number is stored high byte first: 0x01, 0x2C is 300. It is added for a direct
      // recall alone, and left off above 999.
      const int event = b[6] << 8 | b[7];
      if (b[4] == 0 && event <= TC_EVENT_NUMBER_MAX) text += Printf(", EVENT No.%03d", event);
      return text;
    }
    case UKF_TALKBACK_DIRECT: return gpiPage ? "" : Selections(r, true);
    default: return "";
  }
}

}  // namespace

// Indexed by FunctionItem, so a name may not move without its enum value.
const std::array<const char*, FUNCTION_ITEM_COUNT> UserDefineFunctionNames = {
    "NO ASSIGN",         "SCENE MEM INC/DEC RECALL", "MONITOR SOURCE SELECT",    "PAGE SELECT",
    "BOOKMARK",          "MANUAL FADE ON",           "MUTE MASTER/DIRECT RECALL", "NAME MODE CH/UNIT",
    "RIGHT SIDE PANEL FLIP", "TRACKING RECALL",      "MMC TRANSPORT",            "MMC LOCATE",
    "REMOTE [RS422] TRANSPORT", "REMOTE [RS422] LOCATE", "GPI TRANSPORT",        "GPI OUT CONTROL",
    "TAP TEMPO",         "TB ON",                    "TALKBACK DIRECT ASSIGN",   "USER DEFINE LED [TALLY IN]",
    "INPUT/DCA ON",      "ENGINE B SELECT",          "GEQ SELECT",               "TC EVENT"};

int FunctionItemOf(const UserDefineKeyRecord& r) {
  // Guards the index into kCodeItems below.
  if (r.code() > UKF_LAST) return -1;
  // Must come before the table lookup, where this code's entry is -1.
  if (r.code() == UKF_SWITCH) return r.b[REC_VALUE] <= SWITCH_LAST ? kSwitchItems[r.b[REC_VALUE]] : -1;
  // One code serves two functions; parameter 1 selects the engine item and other values fall
  // through to the table.
  if (r.code() == UKF_TB_ENGINE_B && r.b[REC_PARAM] == 1) return ITEM_ENGINE_B_SELECT;
  return kCodeItems[r.code()];
}

AssignmentTexts FormatAssignment(const CSystemData& sd, const UserDefineKeyRecord& record, AssignTextStyle style) {
  const int item = FunctionItemOf(record);
  // Catches both -1 and the no-assign item, so the cast below never sees a negative index.
  if (item <= ITEM_NO_ASSIGN) return {" ", ""};
  const char* lead = style == AssignTextStyle::UserDefinePage ? " " : "";
  return {std::string(lead) + UserDefineFunctionNames[static_cast<size_t>(item)], Parameter(sd, record, style)};
}
