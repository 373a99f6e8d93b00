#pragma once
// What the USER DEFINE KEY SETUP window shows for each function item and fader-start row: the
// radio group, the two value knobs, the source buttons, the transport and time-code fields and
// the event buttons; the knobs' captions, ranges and value texts; the transport bytes.
#include <array>
#include <cstdint>
#include <string>

class CSystemData;

struct RadioGroup {
  const char* heading = nullptr;
  std::array<const char*, 3> captions{};
  bool consolePort = false;   // the first button names this console ("CONSOLE 1" or "CONSOLE 2")
};

enum SourceSet : int { SOURCES_NONE = 0, SOURCES_MONITOR = 1, SOURCES_TALKBACK = 2 };
bool SourceInSet(SourceSet set, int source);

enum ValueKind : int {
  VALUE_NONE = 0,
  VALUE_MMC_ID,
  VALUE_FRAME,
  VALUE_FORMAT,
  VALUE_TRACK,
  VALUE_PORT,
  VALUE_EFFECT,
  VALUE_LED,
  VALUE_CHANNEL,
  VALUE_DCA,
  VALUE_GEQ,
  VALUE_EVENT,
  VALUE_START_PORT,
  VALUE_END_PORT,
  VALUE_KIND_COUNT,
};

struct ItemParameters {
  RadioGroup radios;
  ValueKind value0 = VALUE_NONE;
  ValueKind value1 = VALUE_NONE;
  SourceSet sources = SOURCES_NONE;
  bool transport = false;
  bool timeCode = false;
  bool events = false;
};
const ItemParameters& ItemParametersOf(int item);
const RadioGroup& FaderStartRadioGroup(int row);
extern const std::array<const char*, 4> FaderStartRowNames;

// The knob n (0 or 1) shows for a kind and item with the working fields that decide it.
ValueKind ValueKindOf(int kind, int item, int n, int group, int value0, int eventFunction);

struct KnobValue {
  const char* caption;
  int max;
};
const KnobValue& KnobValueOf(ValueKind kind);
std::string KnobValueText(const CSystemData& sd, ValueKind kind, int value);

// Transport buttons: "<< REW", "FF >>", "STOP", "PLAY >" and the record byte of each.
extern const std::array<uint8_t, 4> MmcTransportBytes;
extern const std::array<uint8_t, 4> GpiTransportBytes;

constexpr int MMC_LOCATE_DEFAULT_FRAME = 3;   // 30 frames per second
constexpr int RS422_DENON_FRAMES = 75;
constexpr int DEFAULT_FRAMES_PER_SECOND = 30;
int MmcFramesPerSecond(int frameCode);
