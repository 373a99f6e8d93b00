/*
 * Reads the system clock and splits it into local calendar fields.
 */
#include "platform/sys/local_time.h"

#include <ctime>

namespace plat {

namespace {
constexpr int kTmYearBase = 1900;
constexpr long kNanosPerMilli = 1000000;
}  // namespace

LocalTime Now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm parts{};
  localtime_r(&ts.tv_sec, &parts);
  // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
  return LocalTime{parts.tm_year + kTmYearBase, parts.tm_mon + 1, parts.tm_mday,
                   parts.tm_hour, parts.tm_min, parts.tm_sec,
                   static_cast<int>(ts.tv_nsec / kNanosPerMilli), parts.tm_wday};
}

}  // namespace plat
