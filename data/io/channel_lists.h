#pragma once
// The display order of the input and output channels, and each channel's display position.
#include <array>
#include <cstdint>
#include <memory>

constexpr int INPUT_CHANNEL_LIST_ROOM = 120;
constexpr int OUTPUT_CHANNEL_LIST_ROOM = 80;

template <int N>
struct ChannelListTable {
  int count = 0;
  std::array<uint16_t, N> channelAt{};
  std::array<uint16_t, N> positionOf{};
};
using InputChannelTable = ChannelListTable<INPUT_CHANNEL_LIST_ROOM>;
using OutputChannelTable = ChannelListTable<OUTPUT_CHANNEL_LIST_ROOM>;

std::shared_ptr<const InputChannelTable> InputChannelList();
std::shared_ptr<const OutputChannelTable> OutputChannelList();

// Rebuild both lists (channel order: inputs, ST IN halves; MIX, MATRIX, STEREO).
void BuildChannelLists();
