/*
 * The local wall-clock time as plain fields, down to milliseconds.
 */
#pragma once

namespace plat {

struct LocalTime {
  int year, month, day;          // month 1-12
  int hour, minute, second, millisecond;
  int dayOfWeek;                 // 0 = Sunday
};

LocalTime Now();

}  // namespace plat
