// The Engine Setup reverse map: which parameter an Engine Setup byte belongs to.
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/maps/setup_maps.h"

namespace {

enum class Channel {
  None,         // no channel: the id is the run's first address
  Self,         // no channel: the id is the address itself
  Bits,         // bit + 8 x offset in the run
  MuteSafe,     // as Bits, from byte 133 on one bit per STEREO bus
  StereoCue,    // 70 + 2 x bit (STEREO cue bits)
  BitSet80,     // bytes 80-81; bits 4-7 of 81 are the STEREO recall-safe bits
};

struct Run {
  int first, last, id;
  Channel channel;
};

constexpr Run kRuns[] = {
    {80, 81, 80, Channel::BitSet80},     {82, 95, 82, Channel::Bits},
    {96, 104, 96, Channel::Bits},        {105, 105, 105, Channel::Bits},
    {106, 109, 106, Channel::Bits},      {110, 123, 110, Channel::Bits},
    {124, 143, 124, Channel::MuteSafe},  {144, 161, 0, Channel::Self},
    {162, 163, 162, Channel::None},      {164, 165, 164, Channel::None},
    {166, 175, 0, Channel::Self},        {176, 189, 176, Channel::Bits},
    {190, 199, 190, Channel::Bits},      {200, 201, 200, Channel::Bits},
    {202, 215, 202, Channel::Bits},      {216, 224, 216, Channel::Bits},
    {225, 225, 216, Channel::StereoCue}, {226, 226, 226, Channel::None},
    {227, 228, 227, Channel::None},      {229, 239, 0, Channel::Self},
    {240, 253, 240, Channel::Bits},      {254, 263, 254, Channel::Bits},
    {264, 265, 264, Channel::Bits},      {266, 279, 266, Channel::Bits},
    {280, 288, 280, Channel::Bits},      {289, 289, 280, Channel::StereoCue},
    {290, 290, 290, Channel::None},      {291, 292, 291, Channel::None},
    {293, 303, 0, Channel::Self},        {304, 304, 304, Channel::None},
    {305, 305, 305, Channel::None},      {306, 367, 306, Channel::None},
    {368, 368, 368, Channel::None},      {369, 369, 369, Channel::None},
    {370, 370, 370, Channel::None},      {371, 371, 371, Channel::None},
    {372, 483, 372, Channel::None},      {484, 683, 0, Channel::Self},
};

constexpr int kBits = 8;
constexpr int kStereoCueFirst = 70;
constexpr int kStereoRecallSafeFirst = 64;   // 64 + 2 x bit: 72 for bit 4

}  // namespace

int EngineSetupAddressToParam(int address, int* channel, int* index, int bit) {
  *channel = -1;
  *index = -1;
  bool hasBit = bit >= 0 && bit < kBits;
  for (const Run& run : kRuns) {
    if (address < run.first || address > run.last) continue;
    int offset = address - run.first;
    switch (run.channel) {
      case Channel::None: return run.id;
      case Channel::Self: return address;
      case Channel::BitSet80:
        if (address == ES_STEREO_RECALL_SAFE && (!hasBit || bit >= ES_STEREO_SAFE_FIRST_BIT)) {
          if (hasBit) *channel = kStereoRecallSafeFirst + 2 * bit;
          return ES_OUTPUT_RECALL_SAFE;
        }
        [[fallthrough]];
      case Channel::Bits:
        if (hasBit) *channel = bit + kBits * offset;
        return run.id;
      case Channel::MuteSafe:
        if (hasBit) *channel = (address >= ES_STEREO_MUTE_SAFE ? 2 * bit : bit) + kBits * offset;
        return run.id;
      case Channel::StereoCue:
        if (hasBit) *channel = kStereoCueFirst + 2 * bit;
        return run.id;
    }
  }
  return 0;
}
