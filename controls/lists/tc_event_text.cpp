/*
 * Decodes time-code events from the TC Event image and turns them into the texts of a list row.
 * TriggerTypeOf comes first in both the row formatting and the lateness check, because it turns a
 * null image, a number out of range and an empty event into TC_TRIGGER_NONE before event bytes are
 * read. Scene titles come from the host's directory records.
 */
#include "controls/lists/tc_event_text.h"

#include <cstdio>
#include <cstring>

#include "controls/lists/list_data_host.h"
#include "data/maps/scene_map.h"
#include "data/records/library_layout.h"

namespace {

constexpr int kFramesPerSecond = 30;
constexpr int kTenthsPerSecond = 10;
constexpr uint8_t kHoursMask = 0x1F;
constexpr int kTypeShift = 5;
constexpr int kActionKindShift = 14;
constexpr int kActionSceneMask = 0x3FFF;
// A delay trigger starts with the stopwatch and the downward head of the bitmap fonts.
constexpr char kDelaySymbols[] = "\xAF\x1D";
constexpr char kNoTrigger[] = "           ";   // eleven blanks

const uint8_t* Trigger(const uint8_t* image, int n) { return image + TC_TRIGGER_BASE + TC_EVENT_STRIDE * n; }

// High byte first: 01 2C is 300 tenths, shown as 30.0sec.
int DelayTenths(const uint8_t* trigger) { return trigger[2] << 8 | trigger[3]; }

}  // namespace

int TriggerTypeOf(const uint8_t* image, int n) {
  if (!image || n < 0 || n >= TC_EVENT_COUNT) return TC_TRIGGER_NONE;
  const uint8_t b = Trigger(image, n)[0];
  // The empty mark is tested before the shift, as 255 >> 5 would pass for type 7.
  return b == TC_NO_EVENT ? TC_TRIGGER_NONE : b >> kTypeShift;
}

// The mask takes the type bits off the hours. 01:00:00.10 gives 3600 * 30 + 10 = 108010 frames.
int TcFrames(const uint8_t* t) { return (((t[0] & kHoursMask) * 60 + t[1]) * 60 + t[2]) * kFramesPerSecond + t[3]; }

int TcFrameSpan(const uint8_t* earlier, const uint8_t* later) { return TcFrames(later) - TcFrames(earlier); }

bool IsRelativeEventLate(const uint8_t* image, int n) {
  if (n < 1 || n >= TC_EVENT_COUNT || TriggerTypeOf(image, n) != TC_TRIGGER_DELAY) return false;
  int tenths = DelayTenths(Trigger(image, n));
  // Back to the time code that the delays count from, over the other events.
  int earlier = -1;
  // Delays add up along the chain; manual, empty and other events on the way back add nothing and
  // do not end the search.
  for (int k = n - 1; k >= 0; --k) {
    const int type = TriggerTypeOf(image, k);
    if (type == TC_TRIGGER_TIME_CODE) {
      earlier = k;
      break;
    }
    if (type == TC_TRIGGER_DELAY) tenths += DelayTenths(Trigger(image, k));
  }
  // On to the next time code, up to the first empty event.
  int later = -1;
  for (int k = n + 1; k < TC_EVENT_COUNT; ++k) {
    const int type = TriggerTypeOf(image, k);
    if (type == TC_TRIGGER_NONE) break;
    if (type == TC_TRIGGER_TIME_CODE) {
      later = k;
      break;
    }
  }
  // Without a time code on both sides there is no span to compare with.
  if (earlier < 0 || later < 0) return false;
  // Delays of 2.0 and 1.5 seconds make 35 tenths, or 105 frames. Between time codes 10:00:00.00
  // and 10:00:03.15 the span is also 105, and equal counts as late.
  return tenths * kFramesPerSecond / kTenthsPerSecond >= TcFrameSpan(Trigger(image, earlier), Trigger(image, later));
}

void FormatTcEventRow(const uint8_t* image, int n, ListDataHost& data, TcEventRowTexts& out) {
  std::snprintf(out.number, sizeof out.number, "%03d", n);
  out.sceneNumber[0] = '\0';
  out.title[0] = '\0';
  const int type = TriggerTypeOf(image, n);
  // A null image has type TC_TRIGGER_NONE, so the cases that read t are not reached with a null
  // pointer.
  const uint8_t* t = image ? Trigger(image, n) : nullptr;
  switch (type) {
    case TC_TRIGGER_TIME_CODE: std::snprintf(out.trigger, sizeof out.trigger, "%02d:%02d:%02d.%02d", t[0] & kHoursMask, t[1], t[2], t[3]); break;
    case TC_TRIGGER_DELAY:
      std::snprintf(out.trigger, sizeof out.trigger, "%s %3d.%01dsec", kDelaySymbols, DelayTenths(t) / kTenthsPerSecond,
                    DelayTenths(t) % kTenthsPerSecond);
      break;
    case TC_TRIGGER_MANUAL: std::snprintf(out.trigger, sizeof out.trigger, "%s", "[MANUAL]"); break;
    default:
      // No event, and the trigger types that have no text, show blanks.
      std::snprintf(out.trigger, sizeof out.trigger, "%s", kNoTrigger);
      break;
  }
  if (type == TC_TRIGGER_NONE) return;
  const uint8_t* a = image + TC_ACTION_BASE + TC_EVENT_STRIDE * n;
  // High byte first: 40 7B has kind 1 and scene 123, shown as 12.3.
  const int action = a[0] << 8 | a[1];
  const int kind = action >> kActionKindShift;
  if (kind != TC_ACTION_SCENE_RECALL) {
    std::snprintf(out.title, sizeof out.title, "%s", TcEventActionNames[kind]);
    return;
  }
  const int scene = action & kActionSceneMask;
  std::snprintf(out.sceneNumber, sizeof out.sceneNumber, "%02d.%d", scene / 10, scene % 10);
  // A scene the directory does not hold shows its number only.
  const uint8_t* record = scene < SCENE_COUNT ? data.SceneDirectoryRecord(scene) : nullptr;
  if (!record) return;
  // A title that fills all kTitleSize bytes has no zero of its own, so the length is counted and
  // the terminator added.
  size_t len = 0;
  while (len < kTitleSize && record[len] != 0) ++len;
  std::memcpy(out.title, record, len);
  out.title[len] = '\0';
}
