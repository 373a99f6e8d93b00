#pragma once
// The fixed byte settings of the default builders, as rows of inclusive byte ranges that get
// one value each. The builders zero their block first, so zero bytes need no row.
#include <cstdint>
#include <span>

struct ByteFill {
  uint16_t first;
  uint16_t last;
  uint8_t value;
};

void ApplyByteFills(uint8_t* block, std::span<const ByteFill> fills);

extern const std::span<const ByteFill> kUnitRecordFills;
extern const std::span<const ByteFill> kSceneFills;
extern const std::span<const ByteFill> kSceneChannelFills;
extern const std::span<const ByteFill> kCommonSetupFills;
extern const std::span<const ByteFill> kConsoleSetupFills;
extern const std::span<const ByteFill> kEngineSetupFills;
extern const std::span<const ByteFill> kTcEventListFills;
extern const std::span<const ByteFill> kEngineStatusFills;
extern const std::span<const ByteFill> kConsoleStatusFills;
