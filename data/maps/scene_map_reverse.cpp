// The reverse map of the Scene image: a changed address back to its parameter, channel and
// index. The region gives the run table (input blocks first fold the address back onto
// block 0 and group 0); the last run that starts at or below the address names the
// parameter; the run's shape turns the offset inside it into channel and index.
#include <algorithm>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/scene_reverse_tables.h"

namespace {

struct Found {
  int id = 0;
  int channel = -1;
  int index = -1;
};

constexpr int kHighNibbleFirstBit = 4;
constexpr int kBitsPerNibble = 4;

// The STEREO selection bits in the second byte of the DCA selection (bits 4-7).
constexpr int kSelectiveOutputId = 204;
constexpr int kSelectiveStereoChannelBase = 64;
// The STEREO channel ON bits of the QUICK output part (bits 0-1; others the byte's own id).
constexpr int kStereoOnBits = 2;

// The parts of an effect record, by their first byte.
constexpr int kEffectMixPairs = 0;
constexpr int kEffectStereoBuses = 24;
constexpr int kEffectMixBits = 26;
constexpr int kEffectByte32 = 32;
constexpr int kEffectType = 33;
constexpr int kEffectBytes34 = 34;
constexpr int kEffectWords = 36;

const SceneRun& FindRun(std::span<const SceneRun> runs, int address) {
  auto after = std::upper_bound(runs.begin(), runs.end(), address,
                                [](int a, const SceneRun& run) { return a < run.start; });
  return *(after - 1);
}

Found EffectRecordParam(int offset, bool hasBit, int bit) {
  const int effect = offset / 80;
  const int inRecord = offset % 80;
  Found f{0, effect, -1};
  if (inRecord < kEffectStereoBuses) {
    f.id = 19828;
    f.index = 2 * (inRecord - kEffectMixPairs);
  } else if (inRecord < kEffectMixBits) {
    f.id = 19852;
    f.index = 2 * (inRecord - kEffectStereoBuses);
  } else if (inRecord < kEffectByte32) {
    f.id = 19854;
    if (hasBit) f.index = bit + BITS_PER_BYTE * (inRecord - kEffectMixBits);
  } else if (inRecord == kEffectByte32) {
    f.id = 19860;
  } else if (inRecord == kEffectType) {
    f.id = 19861;
  } else if (inRecord < kEffectWords) {
    f.id = 19862;
    f.index = inRecord - kEffectBytes34;
  } else {
    f.id = 19864;
    f.index = (inRecord - kEffectWords) / 2;
  }
  return f;
}

Found ApplyShape(const SceneRun& run, int offset, int channelBase, bool hasBit, int bit) {
  const int base = channelBase + run.channelBase;
  Found f{run.id, -1, -1};
  switch (run.shape) {
    case SceneShape::Global:
      break;
    case SceneShape::OwnId:
      f.id = run.start + offset;
      break;
    case SceneShape::Unused:
      f.id = 0;
      break;
    case SceneShape::Channel:
      f.channel = base + offset / run.width * run.step;
      break;
    case SceneShape::Record: {
      const int inRecord = offset % run.width;
      f.channel = base + offset / run.width * run.step;
      if (run.named != 0 && inRecord >= run.named) {
        f.id = 0;
        break;
      }
      f.id = run.id + inRecord % run.cycle;
      if (run.width > run.cycle) f.index = inRecord / run.cycle;
      break;
    }
    case SceneShape::SendBits:
      f.channel = base + offset / run.width;
      f.index = BITS_PER_BYTE * (offset % run.width) + (hasBit ? bit : 0);
      break;
    case SceneShape::SendBytes:
      f.channel = base + offset / run.width;
      f.index = offset % run.width;
      break;
    case SceneShape::BitSet:
      if (hasBit) f.channel = base + bit * run.step + BITS_PER_BYTE * offset;
      break;
    case SceneShape::PairFlag:
      if (hasBit) f.channel = base + PAIR_FLAGS_PER_BYTE * offset + 2 * bit;
      break;
    case SceneShape::SplitFlags:
      if (hasBit) {
        f.id = bit < run.width ? run.id : run.id2;
        f.channel = base + 2 * (bit % run.width);
      }
      break;
    case SceneShape::PairField2:
      if (hasBit) f.channel = base + (bit & SC_PAIR_FIELD_MASK) + BITS_PER_BYTE * offset;
      break;
    case SceneShape::GroupBits:
      f.channel = base + offset / 2;
      if (hasBit) f.index = bit + BITS_PER_BYTE * (offset % 2);
      break;
    case SceneShape::HalfByte:
      f.channel = base + 2 * offset;
      break;
    case SceneShape::PairNibbles:
      f.channel = base + 2 * offset + (hasBit && bit >= kHighNibbleFirstBit ? run.cycle : 0);
      if (hasBit) f.index = bit % kBitsPerNibble + run.indexBase;
      break;
    case SceneShape::RowColumn:
      f.channel = offset % run.width;
      f.index = offset / run.width;
      break;
    case SceneShape::ChannelWithBit:
      f.channel = offset;
      if (hasBit) f.index = bit;
      break;
    case SceneShape::SelectiveDca:
      if (!hasBit) break;
      if (offset == 1 && bit >= kHighNibbleFirstBit) {
        f.id = kSelectiveOutputId;
        f.channel = kSelectiveStereoChannelBase + 2 * bit;
        if (f.channel >= OUTPUT_CHANNELS) f.channel = -1;
      } else {
        f.channel = bit + BITS_PER_BYTE * offset;
      }
      break;
    case SceneShape::StereoOn:
      if (hasBit && bit < kStereoOnBits) {
        f.id = SC_OUTPUT_ON;
        f.channel = base + 2 * bit;
      }
      break;
    case SceneShape::StereoFader:
      f.channel = base + 2 * (offset / 2);
      f.index = offset % 2;
      break;
    case SceneShape::GeqRecord: {
      const int inRecord = offset % run.width;
      f.channel = offset / run.width;
      if (inRecord < GEQ_BANDS) {
        f.index = inRecord;
      } else {
        f.id = run.id + GEQ_BANDS;
        if (hasBit) f.index = bit;
      }
      break;
    }
    case SceneShape::EffectRecord:
      return EffectRecordParam(offset, hasBit, bit);
  }
  return f;
}

// Channel numbers of a row with a channel base end where that space ends; rows without one
// keep to the region's space. A channel beyond it (an unused bit) is no channel.
int ChannelEnd(const SceneRun& run, int regionChannels) {
  switch (run.channelBase) {
    case STEREO_HALF_FIRST: return INPUT_CHANNELS;
    case OUTPUT_STEREO_FIRST: return OUTPUT_CHANNELS;
    case OUTPUT_MATRIX_FIRST: return OUTPUT_STEREO_FIRST;
    default: return regionChannels;
  }
}

Found Resolve(const SceneRun& run, int offset, int channelBase, int regionChannels, bool hasBit,
              int bit) {
  Found f = ApplyShape(run, offset, channelBase, hasBit, bit);
  if (f.channel >= ChannelEnd(run, regionChannels)) f.channel = -1;
  return f;
}

// Folds an address of an input block back onto block 0, group 0, and finds its run there.
Found InputBlockParam(const SceneRegion& region, int address, bool hasBit, int bit) {
  const SceneInputBlockLayout& layout = *region.inputs;
  const int block = region.block;
  int at = address - block * layout.blocks.blockStride;
  std::span<const SceneRun> runs;
  int channelBase = 0;
  if (at < layout.groupStart) {
    runs = layout.wide;
    channelBase = CHANNELS_PER_BLOCK * block;
  } else if (at < layout.stereoStart) {
    const int group = (at - layout.groupStart) / layout.blocks.groupStride;
    at -= group * layout.blocks.groupStride;
    runs = layout.group;
    channelBase = CHANNELS_PER_BLOCK * block + CHANNELS_PER_GROUP * group;
  } else {
    runs = layout.stereo;
    channelBase = STEREO_HALVES_PER_BLOCK * block;
  }
  const SceneRun& run = FindRun(runs, at);
  return Resolve(run, at - run.start, channelBase, region.channels, hasBit, bit);
}

}  // namespace

int SceneAddressToParam(int address, int* channel, int* index, int bit) {
  *channel = -1;
  *index = -1;
  if (address < 0 || address >= SCENE_END) return 0;
  const bool hasBit = bit >= 0 && bit < BITS_PER_BYTE;
  for (const SceneRegion& region : SceneRegions()) {
    if (address < region.first || address > region.last) continue;
    Found f;
    if (region.inputs) {
      f = InputBlockParam(region, address, hasBit, bit);
    } else {
      const SceneRun& run = FindRun(region.runs, address);
      f = Resolve(run, address - run.start, 0, region.channels, hasBit, bit);
    }
    *channel = f.channel;
    *index = f.index;
    return f.id;
  }
  return 0;
}
