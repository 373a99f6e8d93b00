#pragma once
// The scene address space divided into the ranges of its parameters, each with the handler
// that applies the console's rules to a write there (or none: applied and answered as it is).
#include <array>
#include <cstdint>

#include "sim/virtual_cmu.h"

// Called with the message, the engine's scene image and the first address of the row.
using SceneRangeHandler = void (*)(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart);

struct SceneRange {
  uint16_t first;
  uint16_t length;
  SceneRangeHandler handler;   // nullptr: apply and answer unchanged
  int8_t kind;                 // the channel kind of the row's block (ChannelKind), or KIND_NONE
};

constexpr int SCENE_RANGE_COUNT = 292;
constexpr uint16_t SCENE_RANGE_NONE = 0xFFFF;

// Sorted by first address, no two ranges overlapping.
extern const std::array<SceneRange, SCENE_RANGE_COUNT> VirtualCmuAddressRangeTable;

// Row index of the range holding the address, or SCENE_RANGE_NONE.
uint16_t VirtualCmuFindSceneRange(uint16_t address);
