#pragma once
// The registries of the meters on screen. The meter controls fill a slot when they are
// created and empty it when they are destroyed; the meter requests read them. UI thread only.
#include <array>
#include <cstdint>

constexpr int LEVEL_METER_SLOTS = 280;
constexpr int GEQ_METER_SLOTS = 2;
constexpr int GEQ_METER_BYTES = 32;
constexpr uint16_t METER_NO_ADDRESS = 65535;
constexpr uint16_t METER_NO_HOLD = 0;   // a hold address of 0 means none, as 65535 does
// A meter of this type shows its byte as 127 until data arrives; every other type as 0.
constexpr int METER_TYPE_INVERTED = 2;
constexpr uint8_t METER_INVERTED_REST = 127;

struct LevelMeterSlot {
  bool used = false;   // the walk stops at the first unused slot
  bool live = false;   // the meter's window exists
  int type = 0;
  uint16_t address = METER_NO_ADDRESS;
  uint16_t holdAddress = METER_NO_ADDRESS;
};

struct GeqMeterSlot {
  bool live = false;
  uint16_t base = METER_NO_ADDRESS;   // first of GEQ_METER_BYTES meter bytes
};

extern std::array<LevelMeterSlot, LEVEL_METER_SLOTS> gLevelMeterRegistry;
extern std::array<GeqMeterSlot, GEQ_METER_SLOTS> gGeqMeterRegistry;
