#pragma once
// The time-code events as the event list shows them: event n's 4-byte trigger at 10 + 4n of
// the TC Event image (byte 0 = 255: no event; bits 5-7 of byte 0 the type) and its action
// word at 4010 + 4n (bits 14-15 the kind, bits 0-13 the scene of a recall).
#include <cstdint>

class ListDataHost;

constexpr int TC_EVENT_COUNT = 1000;
constexpr int TC_EVENT_IMAGE_BYTES = 8016;
constexpr int TC_TRIGGER_BASE = 10;
constexpr int TC_ACTION_BASE = 4010;
constexpr int TC_EVENT_STRIDE = 4;
constexpr uint8_t TC_NO_EVENT = 255;

enum TcTriggerType : int { TC_TRIGGER_NONE = -1, TC_TRIGGER_TIME_CODE = 0, TC_TRIGGER_DELAY = 1, TC_TRIGGER_MANUAL = 2 };

// The names of the action kinds; "DIRECT" is never shown.
inline constexpr const char* TcEventActionNames[] = {"DISABLE", "DIRECT", "INC", "DEC"};
constexpr int TC_ACTION_SCENE_RECALL = 1;

// The type of event n (0-999), TC_TRIGGER_NONE for no event; types 3-7 come back as they are.
int TriggerTypeOf(const uint8_t* image, int n);
// A time-code trigger in frames at 30 frames per second.
int TcFrames(const uint8_t* trigger);
// The later trigger's time code less the earlier one's, in frames.
int TcFrameSpan(const uint8_t* earlier, const uint8_t* later);
// A delay event that fires at or after the next time-code event.
bool IsRelativeEventLate(const uint8_t* image, int n);

struct TcEventRowTexts {
  char number[8];
  char trigger[24];
  char sceneNumber[16];
  char title[24];
};
// The four texts of event n; the scene title comes from the scene directory.
void FormatTcEventRow(const uint8_t* image, int n, ListDataHost& data, TcEventRowTexts& out);
