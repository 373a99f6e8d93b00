#pragma once
// The tables of the Scene image's reverse map: per region of the image, the parameter runs
// in ascending order of their start address, each with the shape that turns an offset
// inside the run into a channel and an index.
#include <cstdint>
#include <span>

#include "data/maps/scene_layout.h"

enum class SceneShape : uint8_t {
  Global,          // no channel, no index
  OwnId,           // every byte its own id, no channel
  Unused,          // id 0
  Channel,         // `width` bytes per channel
  Record,          // per-channel record: id + byte % cycle; bytes from `named` on are id 0;
                   // index = byte / cycle when the record holds several cycles (EQ bands)
  SendBits,        // `width` bytes per channel, bit m % 8 of byte m / 8 for bus m
  SendBytes,       // `width` bytes per channel, byte m for bus m
  BitSet,          // channel = bit * step + 8 * offset
  PairFlag,        // channel = 16 * offset + 2 * bit (the pair's first channel)
  SplitFlags,      // bits below `width` belong to id, the others to id2; channel 2 * (bit % width)
  PairField2,      // 2 bits per pair: channel = (bit & 6) + 8 * offset
  GroupBits,       // 2 bytes per channel; index = bit + 8 * (offset % 2) = group number
  HalfByte,        // 4 bits per channel: channel = 2 * offset
  PairNibbles,     // one byte per pair; high nibble the odd member (+cycle); index bit % 4
  RowColumn,       // channel = offset % width, index = offset / width
  ChannelWithBit,  // channel = offset, index = the bit
  SelectiveDca,    // DCA bits, with the STEREO selection in bits 4-7 of the second byte
  StereoOn,        // STEREO channel ON bits 0-1 (as the MIX id), other bits own id
  StereoFader,     // STEREO fader bytes: level and balance per bus
  GeqRecord,       // 31 band bytes, then the flag byte
  EffectRecord,    // one 80-byte record per effect
};

struct SceneRun {
  uint16_t start;
  uint16_t id;
  SceneShape shape;
  uint8_t width = 1;
  uint8_t cycle = 1;
  uint8_t named = 0;       // Record: 0 means every byte is named
  uint8_t step = 1;        // channels per record or per bit
  int8_t indexBase = 0;    // PairNibbles
  int16_t channelBase = 0;
  uint16_t id2 = 0;        // SplitFlags
};

// How a region's addresses reach its runs.
struct SceneInputBlockLayout {
  SceneInputBlocks blocks;
  int blockStart;    // first address of block 0
  int groupStart;    // first address of group 0 (block-wide part before it)
  int stereoStart;   // first address of the stereo part
  std::span<const SceneRun> wide;
  std::span<const SceneRun> group;
  std::span<const SceneRun> stereo;
};

struct SceneRegion {
  int first;
  int last;
  int channels;   // channel numbers of the region's rows without a channel base are below this
  std::span<const SceneRun> runs;          // flat regions
  const SceneInputBlockLayout* inputs;     // input blocks (runs unused)
  int block;                               // which input block
};

std::span<const SceneRegion> SceneRegions();
