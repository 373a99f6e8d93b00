#pragma once
// Where an input or output channel's fields lie in the scene: the per-block offsets of the
// input blocks and the start of each output kind's rows.
#include <cstdint>

constexpr int CMU_CH_COUNT = 96;
constexpr int CMU_INPUT_COUNT = 112;
constexpr int CMU_OUT_MATRIX_FIRST = 48;
constexpr int CMU_OUT_STEREO_FIRST = 72;
constexpr int CMU_OUT_COUNT = 76;

// The offsets of an input channel's block (0-95 CH in blocks of 24, 96-103 and 104-111 the
// stereo-input halves) in the slow, quick and normal sections, and its index in the block.
struct InputChannelOffsets {
  bool stereo;
  int g;      // index in the block
  int s;      // slow
  int s48;    // slow, per 48 channels
  int q;      // quick
  int n;      // normal
};
InputChannelOffsets InputOffsetsOf(int channel);

// The first byte of a channel's dynamics record (gate: inputs only).
uint16_t InputGateAddress(int channel);
uint16_t InputCompAddress(int channel);
uint16_t OutputCompAddress(int output);
// Bits 4-6 of the compressor's first byte in bits 0-2; for an input also the gate's in 2-4.
uint8_t DynamicsTypeBits(const uint8_t* scene, bool output, int channel);
