#pragma once
// The meter requests: the Meter-area addresses of every meter on screen collected into
// sorted ranges, and the maps from a channel's meter point to its Meter-area address.
#include <array>
#include <cstdint>

constexpr int METER_ADDRESS_MAX = 560;
constexpr int METER_RANGE_MAX = 100;
constexpr uint32_t METER_RANGE_END = 65535;

struct MeterRange {
  uint32_t first = METER_RANGE_END;
  uint32_t length = 0;
  bool operator==(const MeterRange&) const = default;
};

struct MeterRangeList {
  std::array<MeterRange, METER_RANGE_MAX> ranges{};
  int count = 0;
  bool operator==(const MeterRangeList&) const = default;
};

// Meter addresses of a meter point (base) of a channel. consoleSetup90: Console Setup A
// byte 90 (nonzero selects the alternative pair meters).
int MeterInputAddress(int base, int channel);
int MeterInputPairAddress(int base, int channel, int member, int consoleSetup90);
int MeterOutputAddress(int base, int output);
int MeterOutputPairAddress(int base, int output, int member, int consoleSetup90);
// kind 0 input pairs, 1 output pairs, 2 the three special meters.
int PolledMeterAddress(int kind, int channel, int consoleSetup90);
