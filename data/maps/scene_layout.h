#pragma once
// Strides of the Scene image shared by the forward and reverse maps.
#include "data/maps/scene_map.h"

// Each section stores the per-input parameters in two blocks (CH 1-48 with ST IN 1-4, CH
// 49-96 with ST IN 5-8); inside a block two groups of 24 mono channels and a stereo part.
struct SceneInputBlocks {
  int blockStride;
  int groupStride;
};
constexpr SceneInputBlocks SLOW_BLOCKS = {888, 344};
constexpr SceneInputBlocks QUICK_BLOCKS = {3472, 1488};
constexpr SceneInputBlocks NORMAL_BLOCKS = {2368, 1008};

constexpr int CHANNELS_PER_BLOCK = 48;
constexpr int CHANNELS_PER_GROUP = 24;
constexpr int STEREO_HALVES_PER_BLOCK = 8;
constexpr int BITS_PER_BYTE = 8;
constexpr int PAIR_FLAGS_PER_BYTE = 16;   // one bit per pair: 16 channels per byte

// Address of a per-channel parameter by the group rule of one section: `base` is the id of
// a mono channel or, for a stereo half, the stereo id chosen by the caller.
constexpr int InputGroupRule(const SceneInputBlocks& blocks, int base, int channel, int width) {
  if (channel >= STEREO_HALF_FIRST) {
    int half = channel - STEREO_HALF_FIRST;
    return base + (half / STEREO_HALVES_PER_BLOCK) * blocks.blockStride +
           (half % STEREO_HALVES_PER_BLOCK) * width;
  }
  return base + (channel / CHANNELS_PER_BLOCK) * blocks.blockStride +
         ((channel / CHANNELS_PER_GROUP) % 2) * blocks.groupStride +
         (channel % CHANNELS_PER_GROUP) * width;
}

// The block offset of a channel (mono or stereo half).
constexpr int InputBlockOffset(const SceneInputBlocks& blocks, int channel) {
  int block = channel >= STEREO_HALF_FIRST
                  ? (channel - STEREO_HALF_FIRST) / STEREO_HALVES_PER_BLOCK
                  : channel / CHANNELS_PER_BLOCK;
  return block * blocks.blockStride;
}
