#pragma once
// The control-change assignments a fresh MIDI table starts with.
#include <array>
#include <cstddef>
#include <cstdint>

constexpr size_t kMidiControlAssignmentsAt = 4120;
extern const std::array<uint8_t, 220> kDefaultMidiControlAssignments;
