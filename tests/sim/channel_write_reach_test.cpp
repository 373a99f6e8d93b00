// Every channel-level operation of the simulation writes only what belongs to its target: the
// target channel and its pair partner, and for CH MOVE the channels it moves. Each bit of the
// scene image is given its owner by the scene map's reverse tables. The image is filled twice
// (0x00 and 0xFF), so that a record byte written to a wrong place shows in one of them; what
// an operation copies or moves (the source's bits) holds the other fill, so that a copy to a
// wrong place shows too.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "sim/events/event_entry.h"
#include "sim/pair_state.h"
#include "sim/rules/group_assign.h"
#include "tests/sim/sim_test_support.h"

namespace simtest {
namespace {

enum class Space : uint8_t { None, Input, Output, Derived };

constexpr int kMatrixFirst = 48;
constexpr int kStereoFirst = 72;
constexpr int kStereoB = 74;
constexpr uint16_t kMoveEvent = 442;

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

// The rows of a bus column: a parameter of a channel that names a MIX (input sends) or a
// MATRIX (sends of MIX and STEREO) by its index. What a MIX or MATRIX is moved or copied with.
constexpr int kMixColumnIds[] = {496, 2844, 3012};
constexpr int kMatrixColumnId = 14880;

struct Owner {
  Space space = Space::None;
  int16_t channel = -1;
  int16_t index = -1;
  uint16_t id = 0;
};

// The owner of every bit of the scene image.
std::vector<Owner> BuildOwners() {
  std::vector<Owner> owners(size_t(SCENE_END) * 8);
  for (int a = 0; a < SCENE_END; ++a) {
    for (int bit = 0; bit < 8; ++bit) {
      int channel = -1, index = -1;
      const int id = SceneAddressToParam(a, &channel, &index, bit);
      // A record's unnamed bytes still name their channel; the space is the address's own.
      const Space space = channel >= 0 ? SpaceOf(id != 0 ? id : a) : Space::None;
      owners[size_t(a) * 8 + size_t(bit)] = {space, int16_t(channel), int16_t(index), uint16_t(id)};
    }
  }
  // Bytes the tables name no channel of, by their bit position: the HPF slope (two bits per
  // input channel, four channels a byte), STEREO B's bits 4-5 of the STEREO ON byte.
  for (int c = 0; c < INPUT_CHANNELS; ++c) {
    for (int bit : {2 * (c & 3), 2 * (c & 3) + 1}) {
      owners[size_t(NormalInputQuarterAddress(c)) * 8 + size_t(bit)] = {Space::Input, int16_t(c)};
    }
  }
  constexpr int kStereoOnByte = 9950;
  for (int bit : {4, 5}) owners[size_t(kStereoOnByte) * 8 + size_t(bit)] = {Space::Output, kStereoB};
  // The DCA member lists are no channel's: they follow every channel's DCA assignment.
  for (int a = DCA_LISTS_ADDRESS; a < DCA_LISTS_ADDRESS + DCA_LIST_COUNT * DCA_LIST_LENGTH; ++a) {
    for (int bit = 0; bit < 8; ++bit) owners[size_t(a) * 8 + size_t(bit)] = {Space::Derived};
  }
  return owners;
}

const std::vector<Owner>& Owners() {
  static const std::vector<Owner> owners = BuildOwners();
  return owners;
}

// The channels an operation may change: [first, last] of one space, whole pairs.
struct Reach {
  Space space;
  int first;
  int last;

  bool Holds(const Owner& o) const {
    if (o.space == Space::Derived) return true;
    if (o.space == space && o.channel >= (first & ~1) && o.channel <= (last | 1)) return true;
    if (space != Space::Output || first >= kStereoFirst) return false;
    // A MIX's or a MATRIX's column in the other channels' rows.
    const bool matrix = first >= kMatrixFirst;
    const int bus = o.index, lo = (first & ~1) - (matrix ? kMatrixFirst : 0), hi = (last | 1) - (matrix ? kMatrixFirst : 0);
    if (bus < lo || bus > hi) return false;
    if (matrix) return o.id == kMatrixColumnId;
    return o.space == Space::Input && std::find(std::begin(kMixColumnIds), std::end(kMixColumnIds), o.id) != std::end(kMixColumnIds);
  }
};

// The block kind and the index inside it of a channel.
struct KindIndex {
  int kind;
  int index;
};
KindIndex KindIndexOf(Space space, int channel) {
  constexpr int kPerChKind = 24, kPerStInKind = 8, kStInFirst = 96;
  if (space == Space::Input) {
    if (channel < kStInFirst) return {KIND_CH_1_24 + channel / kPerChKind, channel % kPerChKind};
    return {KIND_ST_IN_1_4 + (channel - kStInFirst) / kPerStInKind, (channel - kStInFirst) % kPerStInKind};
  }
  if (channel < kMatrixFirst) return {KIND_MIX, channel};
  return {KIND_MATRIX, channel - kMatrixFirst};
}

// A channel's pairing in a filled image: its pair bit, and an input pair as a stereo pair
// (not LR-MONO), so that the operation takes its channel road.
void SetPairing(SimImage scene, Space space, int channel, bool paired) {
  if (space == Space::Output && channel >= kStereoFirst) return;
  const KindIndex k = KindIndexOf(space, channel);
  if (!IsStInKind(k.kind)) {
    const SceneBitPlace place = VirtualCmuPairBitPlace(k.kind, k.index);
    SetBit(scene, place.address, place.shift, paired);
  }
  if (IsInputKind(k.kind)) {
    const SceneBitPlace place = VirtualCmuLrMonoPlace(k.kind, k.index);
    scene[place.address] &= uint8_t(~(3 << place.shift));
  }
}

struct Operation {
  std::string name;
  uint16_t event;
  Bytes data;
  Reach reach;
  bool paired;
  Reach source;   // the channels whose bits the operation copies or moves; first -1: none
};

uint16_t CodeOf(Space space, int channel) { return uint16_t(space == Space::Output ? 0x80 + channel : channel); }

// A library recall: the channel-block event of a kind with a record of its kind's length.
Operation Recall(const char* what, int kind, int length, Reach target, bool paired) {
  Bytes record(static_cast<size_t>(length));
  for (size_t i = 0; i < record.size(); ++i) record[i] = uint8_t(0x21 + 3 * i);
  const int event = kind << 8 | (paired ? 0x80 : 0) | target.first;
  return {std::string(what) + " recall", uint16_t(event), record, target, paired, {Space::None, -1, -1}};
}

// CH COPY of every item from `from` onto `to`.
Operation Copy(Reach from, Reach to, bool paired) {
  constexpr int kInputBytes = 22, kOutputBytes = 16, kInputDest = 9, kStInDest = 21, kOutputDest = 6, kStereoDest = 15;
  const bool input = from.space == Space::Input;
  Bytes d(input ? kInputBytes : kOutputBytes);
  d[0] = uint8_t(CodeOf(from.space, from.first));
  d[1] = d[2] = 0xFF;
  for (int c = to.first; c <= to.last; ++c) {
    if (input && c >= 96) d[size_t(kStInDest)] |= uint8_t(1 << ((c - 96) / 2));
    else if (input) d[size_t(kInputDest + c / 8)] |= uint8_t(1 << (c % 8));
    else if (c >= kStereoFirst) d[size_t(kStereoDest)] |= uint8_t(1 << ((c - kStereoFirst) / 2));
    else d[size_t(kOutputDest + c / 8)] |= uint8_t(1 << (c % 8));
  }
  return {"CH COPY", 440, d, to, paired, from};
}

// CH MOVE of one channel or a pair: everything between the two places moves.
Operation Move(Space space, int from, int to, bool pairs) {
  const Bytes d = {uint8_t(CodeOf(space, from)), uint8_t(CodeOf(space, to)), uint8_t(pairs ? 1 : 0)};
  return {"CH MOVE", kMoveEvent, d, {space, std::min(from, to), std::max(from, to)}, pairs, {space, from, from}};
}

std::vector<Operation> Operations() {
  constexpr Space I = Space::Input, O = Space::Output;
  // The targets of the recalls: one of each kind, alone and paired.
  struct Target {
    const char* name;
    Reach reach;
    bool paired;
  };
  const Target inputs[] = {{"CH 5", {I, 4, 4}, false}, {"CH 9-10", {I, 8, 9}, true}, {"ST IN 2", {I, 98, 99}, true}};
  const Target outputs[] = {{"MIX 3", {O, 2, 2}, false},   {"MIX 7-8", {O, 6, 7}, true},
                            {"MATRIX 5", {O, 52, 52}, false}, {"STEREO A", {O, 72, 73}, true},
                            {"STEREO B", {O, 74, 75}, true}};
  struct Kind {
    const char* name;
    int kind;
    int length;
  };
  const Kind inputKinds[] = {{"input channel", 4, 233}, {"input EQ", 6, 40}, {"gate", 8, 29}, {"input compressor", 9, 29}};
  const Kind outputKinds[] = {{"output channel", 5, 138}, {"output EQ", 7, 45}, {"output compressor", 10, 29}};
  std::vector<Operation> ops;
  auto recalls = [&](const auto& kinds, const auto& targets) {
    for (const Kind& k : kinds) {
      for (const Target& t : targets) {
        ops.push_back(Recall(k.name, k.kind, k.length, t.reach, t.paired));
        ops.back().name += std::string(" onto ") + t.name;
      }
    }
  };
  recalls(inputKinds, inputs);
  recalls(outputKinds, outputs);
  ops.push_back(Copy({I, 0, 0}, {I, 4, 4}, false));
  ops.push_back(Copy({I, 0, 1}, {I, 8, 9}, true));
  ops.push_back(Copy({I, 96, 97}, {I, 98, 99}, true));
  ops.push_back(Copy({O, 0, 0}, {O, 2, 2}, false));
  ops.push_back(Copy({O, 0, 1}, {O, 6, 7}, true));
  ops.push_back(Copy({O, 49, 49}, {O, 52, 52}, false));
  ops.push_back(Copy({O, 72, 73}, {O, 74, 75}, true));
  ops.push_back(Copy({O, 74, 75}, {O, 72, 73}, true));
  ops.push_back(Move(I, 2, 6, false));
  ops.push_back(Move(I, 8, 0, true));
  ops.push_back(Move(O, 2, 9, false));
  ops.push_back(Move(O, 6, 0, true));
  ops.push_back(Move(O, 49, 53, false));
  return ops;
}

// Fills the image: `fill` everywhere, the other fill on the bits of what the operation copies
// or moves; then restores what the console never leaves otherwise: groups 9-12 serve either
// the inputs or the outputs, so no input holds them here, and the channels' pairing.
void Fill(SimImage scene, uint8_t fill, const Operation& op) {
  const std::vector<Owner>& owners = Owners();
  for (int a = 0; a < SCENE_END; ++a) {
    uint8_t byte = fill;
    for (int bit = 0; bit < 8; ++bit) {
      const Owner& o = owners[size_t(a) * 8 + size_t(bit)];
      if (op.source.first >= 0 && o.space != Space::Derived && op.source.Holds(o)) byte ^= uint8_t(1 << bit);
    }
    scene[size_t(a)] = byte;
  }
  constexpr int kDcaKind = 0, kMuteKind = 1, kFirstSharedGroup = 8;
  for (int ch = 0; ch < INPUT_CHANNELS; ++ch) {
    for (int kind : {kDcaKind, kMuteKind}) scene[size_t(InputGroupAssignAddress(kind, ch, kFirstSharedGroup))] &= 0xF0;
  }
  for (const Reach& r : {op.reach, op.source}) {
    for (int c = r.first & ~1; r.first >= 0 && c <= r.last; c += 2) SetPairing(scene, r.space, c, op.paired);
  }
}

// The KEY IN source words name a channel by number: a move renumbers those that name a
// channel it moves.
bool RenumberedByMove(const Operation& op, const std::vector<uint8_t>& before, int address) {
  if (op.event != kMoveEvent || address < SC_KEY_IN_SOURCES || address >= SC_KEY_IN_SOURCES + 2 * KEY_IN_COUNT) return false;
  const int at = address & ~1;
  const int named = before[size_t(at)] << 8 | before[size_t(at) + 1];
  const int channel = op.reach.space == Space::Output ? named - SC_KEY_IN_OUTPUT_FIRST : named;
  return channel >= (op.reach.first & ~1) && channel <= (op.reach.last | 1);
}

// The bits an operation changed outside its reach, one line each.
std::vector<std::string> Escapes(const Operation& op, const std::vector<uint8_t>& before, SimImage after) {
  std::vector<std::string> out;
  const std::vector<Owner>& owners = Owners();
  for (int a = 0; a < SCENE_END; ++a) {
    const uint8_t changed = before[size_t(a)] ^ after[size_t(a)];
    if (!changed || RenumberedByMove(op, before, a)) continue;
    for (int bit = 0; bit < 8; ++bit) {
      const Owner& o = owners[size_t(a) * 8 + size_t(bit)];
      if (!((changed >> bit) & 1) || op.reach.Holds(o)) continue;
      std::ostringstream line;
      line << a << " bit " << bit << " (id " << o.id << ", channel " << o.channel << ", index " << o.index << ")";
      out.push_back(line.str());
    }
  }
  return out;
}

using ChannelWriteReachTest = SimTest;

TEST_F(ChannelWriteReachTest, EveryChannelOperationWritesOnlyWhatItReaches) {
  for (const Operation& op : Operations()) {
    for (uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
      SCOPED_TRACE(testing::Message() << op.name << " (" << op.reach.first << "-" << op.reach.last << "), fill " << int(fill));
      VirtualCmu& fresh = FreshCmu();
      SimImage scene = VirtualCmuCurrentScene(fresh);
      Fill(scene, fill, op);
      const std::vector<uint8_t> before(scene.begin(), scene.end());
      VirtualCmuReceiveEvent(fresh, EventMessage(op.event, op.data).data());
      EXPECT_NE(std::vector<uint8_t>(scene.begin(), scene.end()), before) << "the operation wrote nothing";
      EXPECT_EQ(Escapes(op, before, scene), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace simtest
