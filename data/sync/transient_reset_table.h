#pragma once
// The image bytes that describe momentary console state, by the reset modes that clear them.
#include <cstdint>
#include <initializer_list>

enum class ResetImage : uint8_t { EngineSetups, ConsoleSetupA, CommonSetup, Tracking, TcEvent, Midi, Meter };
enum class ResetOp : uint8_t { Fill, ClearBits, SetBits, EngineNumber };

constexpr uint8_t ResetModes(std::initializer_list<int> modes) {
  uint8_t mask = 0;
  for (int m : modes) mask = static_cast<uint8_t>(mask | 1u << m);
  return mask;
}

struct TransientResetRow {
  ResetImage image;
  uint16_t address;
  uint16_t length;
  uint8_t modes;   // bit m: reset in mode m
  ResetOp op;
  uint8_t value;   // fill value or bit mask
};

extern const TransientResetRow TransientResetTable[];
extern const int TransientResetRowCount;
