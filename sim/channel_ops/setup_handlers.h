#pragma once
// Per-channel settings outside the scene: the RECALL SAFE, MUTE SAFE and other bits, the CUE
// bits, the per-channel bytes and per-pair nibbles of Engine Setup, and a few per-bus bits of
// Console Setup A. Pairing copies and resets them, CH MOVE moves them; nothing happens while
// the engine being simulated previews.
#include "sim/channel_ops/channel_op_support.h"

// Copy form.
void VirtualCmuCopySetupBit(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySetupBitLow(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyConsoleSetupBit(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySetupByte(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopySetupNibble(VirtualCmu& cmu, const CopyArgs& a, int);
void VirtualCmuCopyCue(VirtualCmu& cmu, const CopyArgs& a, int);
// Pair form (RESET BOTH).
void VirtualCmuResetSetupBits(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetSetupBytes(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetSetupNibbles(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
void VirtualCmuResetCue(VirtualCmu& cmu, int evenCode, uint16_t offset, SimImage image);
