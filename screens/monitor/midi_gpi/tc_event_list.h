#pragma once
// The time-code event list of the TC Event area: up to 1000 events, each a 4-byte trigger
// record (a time code, an interval after the previous event, or manual) in one table and a
// 4-byte action record (the recall) at the same index in the other. Events fill indexes 0 to
// n-1; the first empty trigger record ends the list. Time-code events stand in ascending
// time order; interval and manual events stand where the user put them. These functions work
// on the bytes alone, so the page, the popup and the tests share one set of rules.
#include <array>
#include <cstdint>

#include "controls/lists/tc_event_text.h"

// TC Event area layout.
constexpr int TC_SOURCE_BYTE = 0;          // bits 0-4 TIME CODE IN, bit 5 ENABLE [ALL MANUAL], bit 7 ENABLE
constexpr int TC_FRAME_RATE_BYTE = 1;      // TcFrameRate
constexpr int TC_START_TIME_BYTE = 2;      // 4 bytes: hours, minutes, seconds, frames
constexpr int TC_OFFSET_BYTE = 6;          // 4 bytes; byte 6 bit 7 the sign
// Trigger record i at TC_TRIGGER_BASE + 4i, action record i at TC_ACTION_BASE + 4i.
constexpr int TC_LAST_TRIGGER = TC_TRIGGER_BASE + TC_EVENT_STRIDE * (TC_EVENT_COUNT - 1);   // 4006
constexpr int TC_LIST_END = TC_ACTION_BASE + TC_EVENT_STRIDE * TC_EVENT_COUNT;             // 8010
constexpr int TC_ENABLE_ALL_MANUAL_BIT = 5;
constexpr int TC_ENABLE_BIT = 7;
constexpr int TC_SOURCE_MASK = 0x1F;
constexpr int TC_INTERVAL_MAX = 9999;      // tenths of a second
constexpr int TC_SCENE_MAX = 999;
constexpr int TC_NO_CURRENT_EVENT = 0xFFFF;   // Common Setup word 40: no event recalled yet

// Trigger kinds (bits 7-5 of trigger byte 0) are TcTriggerType; kinds 3-7 are never written here.
// TcRecallMode, bits 15-14 of the action word.
enum TcRecallMode : int { TC_RECALL_DISABLE = 0, TC_RECALL_DIRECT = 1, TC_RECALL_INC = 2, TC_RECALL_DEC = 3 };

using TcRecord = std::array<uint8_t, TC_EVENT_STRIDE>;
constexpr int TcTriggerAddress(int i) { return TC_TRIGGER_BASE + TC_EVENT_STRIDE * i; }
constexpr int TcActionAddress(int i) { return TC_ACTION_BASE + TC_EVENT_STRIDE * i; }
constexpr int TcKindOf(uint8_t byte0) { return byte0 >> 5; }

// A range of events whose trigger and action bytes go out together.
struct TcEventSpan {
  int first = 0;
  int count = 0;   // events; 0 sends nothing
};

struct TcEventCount {
  int n = 0;                   // events before the first empty record, TC_EVENT_COUNT when none
  bool hasTimeCode = false;    // a TIME CODE event among them
};

// The order rules and the list edits over a TC Event image of TC_LIST_END bytes or more.
class TcEventList {
 public:
  static TcEventCount Count(const uint8_t* image);
  static bool IsUsed(const uint8_t* image, int i) {
    return i >= 0 && i < TC_EVENT_COUNT && image[TcTriggerAddress(i)] != TC_NO_EVENT;
  }
  static int KindAt(const uint8_t* image, int i) { return TcKindOf(image[TcTriggerAddress(i)]); }
  // frames(b) - frames(a), both counted at 30 frames per second, hours from bits 0-4.
  static int CompareTimes(const uint8_t* a, const uint8_t* b);
  // Where a TIME CODE record belongs: before the first later TIME CODE event, else behind the
  // last INTERVAL or MANUAL event that follows the last earlier one; duplicate when an event
  // has the same time (its index is returned).
  static int FindIndex(const uint8_t* image, int n, bool hasTimeCode, const uint8_t* record, bool& duplicate);

  // Makes room at i: events i..998 move up one (record 999 falls off).
  static void OpenAt(uint8_t* image, int i);
  // Removes event s: s+1..999 move down, record 999 becomes empty. Returns the span to send,
  // s to the old end of the list (empty record included); count 0 when record s is empty.
  static TcEventSpan Remove(uint8_t* image, int s);
  // Empties the whole list; the span covers the old events and the empty record behind them.
  static TcEventSpan RemoveAll(uint8_t* image);
  // Swaps events s and t; the span covers both.
  static TcEventSpan Swap(uint8_t* image, int s, int t);
  // Moves the g events from i so they start at `to` in the list without them (to <= n - g);
  // the span covers the group's old and new places, so a group that stays where it is
  // (an event set later that keeps its place) is still sent once it is rewritten.
  static TcEventSpan MoveGroup(uint8_t* image, int i, int g, int to);
  // Number of INTERVAL events directly behind event i, plus the event itself.
  static int GroupSize(const uint8_t* image, int i, int n);

  static int ActionWord(const uint8_t* image, int i);
  static void StoreActionWord(uint8_t* image, int i, int word);
  static void WriteTrigger(uint8_t* image, int i, const TcRecord& record);
};

// The trigger records of the three kinds this system writes.
TcRecord TcTimeCodeRecord(int hours, int minutes, int seconds, int frames);
TcRecord TcIntervalRecord(int tenths);
TcRecord TcManualRecord();
