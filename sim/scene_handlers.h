#pragma once
// The range handlers of the scene: what the console does beyond storing a write.
#include <cstdint>

#include "sim/answers.h"
#include "sim/scene_range_table.h"
#include "sim/simulation_services.h"

#define VX4E_SCENE_HANDLER(name) void name(VirtualCmu& cmu, uint8_t* message, SimImage scene, uint16_t rowStart)

// Paired bit parameters.
VX4E_SCENE_HANDLER(VirtualCmuOnHpfOn);
VX4E_SCENE_HANDLER(VirtualCmuOnEqOn);
VX4E_SCENE_HANDLER(VirtualCmuOnGateOn);
VX4E_SCENE_HANDLER(VirtualCmuOnCompOn);
VX4E_SCENE_HANDLER(VirtualCmuOnDelayOn);
VX4E_SCENE_HANDLER(VirtualCmuOnFixedMixPan);
VX4E_SCENE_HANDLER(VirtualCmuOnFadeEnable);
VX4E_SCENE_HANDLER(VirtualCmuOnToMatrix);
VX4E_SCENE_HANDLER(VirtualCmuOnMatrixSendPostOn);
VX4E_SCENE_HANDLER(VirtualCmuOnPreSendPoint);
VX4E_SCENE_HANDLER(VirtualCmuOnBitRow);   // TO ST, INSERT ON, first NR bit, MIX PRE/POST rows
VX4E_SCENE_HANDLER(VirtualCmuOnChannelOn);
VX4E_SCENE_HANDLER(VirtualCmuOnSendOn);
VX4E_SCENE_HANDLER(VirtualCmuOnSendPrePost);
constexpr SceneRangeHandler VirtualCmuOnToStereo = VirtualCmuOnBitRow;
constexpr SceneRangeHandler VirtualCmuOnInsertOn = VirtualCmuOnBitRow;
constexpr SceneRangeHandler VirtualCmuOnNrFirstBit = VirtualCmuOnBitRow;

// Paired byte and record parameters.
VX4E_SCENE_HANDLER(VirtualCmuOnEqRecord);
VX4E_SCENE_HANDLER(VirtualCmuOnGateRecord);
VX4E_SCENE_HANDLER(VirtualCmuOnCompRecord);
VX4E_SCENE_HANDLER(VirtualCmuOnGeqBand);
VX4E_SCENE_HANDLER(VirtualCmuOnGeqParam);
VX4E_SCENE_HANDLER(VirtualCmuOnHpfFreq);
VX4E_SCENE_HANDLER(VirtualCmuOnAtt);
VX4E_SCENE_HANDLER(VirtualCmuOnPointByte);   // direct-out and insert points
VX4E_SCENE_HANDLER(VirtualCmuOnHpfSlope);
VX4E_SCENE_HANDLER(VirtualCmuOnDelayTime);
VX4E_SCENE_HANDLER(VirtualCmuOnGainAdjustSelect);
constexpr SceneRangeHandler VirtualCmuOnDirectOutPoint = VirtualCmuOnPointByte;
constexpr SceneRangeHandler VirtualCmuOnInsertPoint = VirtualCmuOnPointByte;

// Faders, send levels and pans.
VX4E_SCENE_HANDLER(VirtualCmuOnFader);
VX4E_SCENE_HANDLER(VirtualCmuOnInputSendLevel);
VX4E_SCENE_HANDLER(VirtualCmuOnMatrixSendLevel);
VX4E_SCENE_HANDLER(VirtualCmuOnPan);
VX4E_SCENE_HANDLER(VirtualCmuOnVariPanLink);
VX4E_SCENE_HANDLER(VirtualCmuOnPairPanMode);

// GAIN GANG and A/B LINK flags: the port link groups change with them.
VX4E_SCENE_HANDLER(VirtualCmuGainGangFlagHandler);
// Gains of the effect-return (332-347) and GEQ-return (348-371) ports kept in the scene.
VX4E_SCENE_HANDLER(VirtualCmuOnEffectReturnGain);
VX4E_SCENE_HANDLER(VirtualCmuOnGeqReturnGain);

// Surround, divergence, LCR and CSR.
VX4E_SCENE_HANDLER(VirtualCmuOnSurroundMode);
VX4E_SCENE_HANDLER(VirtualCmuOnSurroundRecord);
VX4E_SCENE_HANDLER(VirtualCmuOnDivergenceRecord);
VX4E_SCENE_HANDLER(VirtualCmuOnDivergenceLink);
VX4E_SCENE_HANDLER(VirtualCmuOnLcrOn);
VX4E_SCENE_HANDLER(VirtualCmuOnCsr);

// MIX bus mode.
VX4E_SCENE_HANDLER(VirtualCmuOnMixBusMode);

// DCA and mute group assignment.
VX4E_SCENE_HANDLER(VirtualCmuOnDcaAssign);
VX4E_SCENE_HANDLER(VirtualCmuOnMuteGroupAssign);

#undef VX4E_SCENE_HANDLER
