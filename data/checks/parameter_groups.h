#pragma once
// The checks of the parameter groups that the library records and the scene share. Each
// returns 1 when it repaired; the field counter advances by one per byte of the group.
#include <cstdint>

#include "data/checks/data_check.h"

constexpr int kEqBandSize = 4;
constexpr int kDynamicsBlockSize = 8;
constexpr int kGeqBandsSize = 32;
constexpr int kGeqExtraSize = 8;
constexpr int kEffectTypeCount = 40;
constexpr int kEffectParamCount = 22;
constexpr int kEffectTypeMax = kEffectTypeCount - 1;

int CheckEqBandIn(DataCheck& check, uint8_t* band);
int CheckEqBandOut(DataCheck& check, uint8_t* band);
int CheckCompBlock(DataCheck& check, uint8_t* block);
int CheckGateBlock(DataCheck& check, uint8_t* block);
int CheckSigned7Byte(DataCheck& check, uint8_t& byte);
int CheckGeqBands(DataCheck& check, uint8_t* bands);
int CheckGeqExtra(DataCheck& check, uint8_t* extra);
// The effect type byte (above 39 becomes 39), counter advanced either way.
int CheckEffectType(DataCheck& check, uint8_t& type);
// 22 big-endian parameters, each at most the maximum of (type, position); type 0-39.
int CheckEffectParams(DataCheck& check, uint8_t* params, int type);

// The largest value parameter `position` of effect `type` takes (EffectParamMaxima).
extern const uint16_t EffectParamMaxima[kEffectTypeCount][kEffectParamCount];

// The per-byte ranges of the dynamics blocks.
#include "data/checks/field_rules.h"
struct ByteRange {
  FieldRule rule;   // U8, S8 or Low7
  int16_t min;
  int16_t max;
};
constexpr int kCompRangeSets = 2;   // types 0-1, types 2-3
extern const ByteRange CompBlockRanges[kCompRangeSets][kDynamicsBlockSize];
extern const ByteRange GateBlockRanges[kDynamicsBlockSize];

// The scene's effect block (80 bytes): levels, flags, type, gains and the 22 parameters.
constexpr int kSceneEffectBlockSize = 80;
int CheckSceneEffectBlock(DataCheck& check, uint8_t* block);
// Groups of the scene's send and pan rows.
constexpr int kSendGroupSize = 6;
constexpr int kPanGroupSize = 4;
int CheckSendGroup(DataCheck& check, uint8_t* group);
int CheckPanGroup(DataCheck& check, uint8_t* group);
