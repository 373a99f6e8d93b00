/*
 * Lays channel ranges end to end into display lists and publishes them as read-only snapshots.
 * BuildChannelLists fills both tables through Build; until it has run, the two getters return
 * empty tables with a count of 0.
 */
#include "data/io/channel_lists.h"

#include <initializer_list>

#include "data/io/published_table.h"
#include "data/maps/scene_map.h"

namespace {

PublishedTable<InputChannelTable> gInputChannels;
PublishedTable<OutputChannelTable> gOutputChannels;

struct ChannelRange {
  int first;
  int end;
};

template <int N>
std::shared_ptr<const ChannelListTable<N>> Build(std::initializer_list<ChannelRange> ranges) {
  auto list = std::make_shared<ChannelListTable<N>>();
  for (const ChannelRange& r : ranges) {
    for (int c = r.first; c < r.end; ++c) {
      // Position and channel are written as a pair, so the arrays are inverse to one another as
      // long as no ranges overlap. Neither write is bounds-checked: the ranges together must hold
      // at most N channels, numbered below N.
      list->positionOf[c] = static_cast<uint16_t>(list->count);
      list->channelAt[list->count++] = static_cast<uint16_t>(c);
    }
  }
  return list;
}

}  // namespace

std::shared_ptr<const InputChannelTable> InputChannelList() { return gInputChannels.Get(); }
std::shared_ptr<const OutputChannelTable> OutputChannelList() { return gOutputChannels.Get(); }

void BuildChannelLists() {
  gInputChannels.Publish(Build<INPUT_CHANNEL_LIST_ROOM>({{0, STEREO_HALF_FIRST}, {STEREO_HALF_FIRST, INPUT_CHANNELS}}));
  gOutputChannels.Publish(Build<OUTPUT_CHANNEL_LIST_ROOM>(
      {{0, OUTPUT_MATRIX_FIRST}, {OUTPUT_MATRIX_FIRST, OUTPUT_STEREO_FIRST}, {OUTPUT_STEREO_FIRST, OUTPUT_CHANNELS}}));
}
