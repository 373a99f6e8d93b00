// Every channel-level operation of the simulation writes only what belongs to its target: the
// target channel and its pair partner. Each changed bit of the scene image is given its owner
// by the scene map's reverse tables; the image is filled twice with values no record byte can
// match in both (0x00 and 0xFF), so an overwrite with an equal value cannot hide.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/maps/scene_map.h"
#include "sim/events/event_entry.h"
#include "sim/pair_state.h"
#include "sim/rules/group_assign.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

enum class Space { None, Input, Output };

// The parameter ids of per-channel parameters (an id is the address of the parameter's bytes
// for the first channel): rows are [first, end) of the ids and the channel space they number.
struct IdSpan {
  int first;
  int end;
  Space space;
};
constexpr IdSpan kChannelIds[] = {
    {182, 185, Space::Output},     {322, 323, Space::Output},     {360, 374, Space::Input},
    {432, 2208, Space::Input},     {2208, 2336, Space::Output},   {2832, 9776, Space::Input},
    {9776, 9992, Space::Output},   {10048, 12400, Space::Input},  {12416, 14768, Space::Input},
    {14800, 17744, Space::Output},
};

Space SpaceOf(int id) {
  for (const IdSpan& s : kChannelIds)
    if (id >= s.first && id < s.end) return s.space;
  return Space::None;
}

constexpr int SC_HPF_SLOPE_ID = 10588;
constexpr int kStereoOnByte = 9950;
constexpr int kStereoFirst = 72;
constexpr int kStereoB = 74;

struct Target {
  const char* name;
  Space space;
  int channel;
  bool paired;
};

// The target channel's pair: the only channels whose bits an operation on it may change. The
// DCA member lists are no channel's: they follow every channel's DCA assignment.
bool MayChange(const Target& t, int address, int bit) {
  if (address >= DCA_LISTS_ADDRESS && address < DCA_LISTS_ADDRESS + DCA_LIST_COUNT * DCA_LIST_LENGTH) return true;
  int channel = -1, index = -1;
  const int id = SceneAddressToParam(address, &channel, &index, bit);
  const int even = t.channel & ~1;
  // Bytes the tables name no parameter or channel of, judged by their bit position: the HPF
  // slope (two bits per input channel, four channels a byte) and STEREO B's bits 4-5 of the
  // STEREO ON byte.
  if (t.space == Space::Input && id == SC_HPF_SLOPE_ID) {
    for (int c : {even, even + 1})
      if (address == NormalInputQuarterAddress(c) && bit / 2 == (c & 3)) return true;
    return false;
  }
  if (address == kStereoOnByte && id == kStereoOnByte) return t.channel >= kStereoB && bit >= 4 && bit <= 5;
  // A record's unnamed bytes still name their channel; the space is the address's own.
  if (SpaceOf(id != 0 ? id : address) != t.space) return false;
  return channel >= 0 && (channel == even || channel == even + 1);
}

// The block kind and the index inside it of a channel of the target's space.
struct KindIndex {
  int kind;
  int index;
};
KindIndex KindIndexOf(const Target& t) {
  constexpr int kPerChKind = 24, kPerStInKind = 8, kStInFirst = 96, kMatrixFirst = 48;
  if (t.space == Space::Input) {
    if (t.channel < kStInFirst) return {KIND_CH_1_24 + t.channel / kPerChKind, t.channel % kPerChKind};
    return {KIND_ST_IN_1_4 + (t.channel - kStInFirst) / kPerStInKind, (t.channel - kStInFirst) % kPerStInKind};
  }
  if (t.channel < kMatrixFirst) return {KIND_MIX, t.channel};
  return {KIND_MATRIX, t.channel - kMatrixFirst};
}


// Fills the image and restores what the console never leaves otherwise: groups 9-12 serve
// either the inputs or the outputs, so no input holds them here; then the target's pairing:
// its pair bit, and an input pair as a stereo pair (not LR-MONO), so that the recall takes
// its channel road.
void Fill(SimImage scene, uint8_t fill, const Target& t) {
  std::fill(scene.begin(), scene.end(), fill);
  constexpr int kDcaKind = 0, kMuteKind = 1, kFirstSharedGroup = 8;
  for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
    for (int kind : {kDcaKind, kMuteKind}) scene[size_t(InputGroupAssignAddress(kind, ch, kFirstSharedGroup))] &= 0xF0;
  }
  if (t.space == Space::Output && t.channel >= kStereoFirst) return;
  const KindIndex k = KindIndexOf(t);
  if (!IsStInKind(k.kind)) {
    const SceneBitPlace place = VirtualCmuPairBitPlace(k.kind, k.index);
    SetBit(scene, place.address, place.shift, t.paired);
  }
  if (IsInputKind(k.kind)) {
    const SceneBitPlace place = VirtualCmuLrMonoPlace(k.kind, k.index);
    scene[place.address] &= uint8_t(~(3 << place.shift));
  }
}

// The bits an operation changed outside the target's pair, one line each.
std::vector<std::string> Escapes(const Target& t, const std::vector<uint8_t>& before, SimImage after) {
  std::vector<std::string> out;
  for (int a = 0; a < SCENE_END; ++a) {
    const uint8_t changed = before[size_t(a)] ^ after[size_t(a)];
    for (int bit = 0; bit < 8; ++bit) {
      if (!((changed >> bit) & 1) || MayChange(t, a, bit)) continue;
      int channel = -1, index = -1;
      const int id = SceneAddressToParam(a, &channel, &index, bit);
      std::ostringstream line;
      line << a << " bit " << bit << " (id " << id << ", channel " << channel << ")";
      out.push_back(line.str());
    }
  }
  return out;
}

// A library recall: the channel-block event of a kind with a record of that kind's length.
struct Recall {
  const char* name;
  int kind;
  int length;
  Space space;
};
constexpr Recall kRecalls[] = {
    {"input channel", 4, 233, Space::Input},   {"input EQ", 6, 40, Space::Input},
    {"gate", 8, 29, Space::Input},             {"input compressor", 9, 29, Space::Input},
    {"output channel", 5, 138, Space::Output}, {"output EQ", 7, 45, Space::Output},
    {"output compressor", 10, 29, Space::Output},
};

// The targets: one of each kind, alone and paired.
constexpr Target kTargets[] = {
    {"CH 5", Space::Input, 4, false},      {"CH 9-10", Space::Input, 9, true},
    {"ST IN 2", Space::Input, 98, true},   {"MIX 3", Space::Output, 2, false},
    {"MIX 7-8", Space::Output, 7, true},   {"MATRIX 5", Space::Output, 52, false},
    {"STEREO A", Space::Output, 72, true}, {"STEREO B", Space::Output, 75, true},
};

using ChannelWriteReachTest = SimTest;

TEST_F(ChannelWriteReachTest, ALibraryRecallWritesOnlyItsTargetAndThePartner) {
  for (const Recall& recall : kRecalls) {
    for (const Target& t : kTargets) {
      if (t.space != recall.space) continue;
      for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
        SCOPED_TRACE(testing::Message() << recall.name << " onto " << t.name << ", fill " << int(fill));
        VirtualCmu& fresh = FreshCmu();
        SimImage scene = VirtualCmuCurrentScene(fresh);
        Fill(scene, fill, t);
        const std::vector<uint8_t> before(scene.begin(), scene.end());
        Bytes record(size_t(recall.length));
        for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(0x21 + 3 * i);
        const int event = recall.kind << 8 | (t.paired ? 0x80 : 0) | t.channel;
        VirtualCmuReceiveEvent(fresh, EventMessage(uint16_t(event), record).data());
        EXPECT_NE(std::vector<uint8_t>(scene.begin(), scene.end()), before) << "the recall wrote nothing";
        EXPECT_EQ(Escapes(t, before, scene), std::vector<std::string>{});
      }
    }
  }
}

}  // namespace
}  // namespace simtest
