// Step G of a recall: a channel pair acts as one, so after the scene's pairing has changed
// the per-channel setup bits (cue, solo, mute safe, recall safe) of a pair are made the same
// for both members and the tracking store takes the new pairs and fader positions.
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "sim/handler_support.h"
#include "sim/recall/keep_pass.h"
#include "sim/rules/cue_rules.h"
#include "sim/rules/group_assign.h"
#include "sim/rules/tracking.h"

namespace {

constexpr int kSoloBankOffset = 64;

// Base addresses in the Engine Setup: four rows with one bit per channel, and the row of
// recall-safe selections. A selection takes a byte, or half a byte when `nibbles` is set, with the
// even member in the low half.
struct PairRows {
  uint16_t cue, solo, muteSafe, recallSafe, selections;
  bool nibbles;
};
constexpr PairRows kInputRows{202, 176, 110, 82, 484, false};
constexpr PairRows kMixRows{216, 190, 124, 96, 588, true};
constexpr PairRows kMatrixRows{222, 196, 130, 102, 614, true};

bool EsBit(SimImage es, uint16_t base, int index) { return (es[base + index / 8] >> (index % 8)) & 1; }
void SetEsBit(SimImage es, uint16_t base, int index) { es[base + index / 8] |= static_cast<uint8_t>(1 << (index % 8)); }

// Either member's bit sets both.
void JoinBits(SimImage es, uint16_t base, int even) {
  if (EsBit(es, base, even) || EsBit(es, base, even + 1)) {
    SetEsBit(es, base, even);
    SetEsBit(es, base, even + 1);
  }
}

// Members with equal safe bits get the union of their selections; if only one is safe, both become
// safe with that one's selection. A nibble byte of 0x52 becomes 0x77 for equal bits, 0x22 if only
// the even member is safe and 0x55 if only the odd one is. The bits are read first because setting
// them would hide which member was safe.
void JoinRecallSafe(SimImage es, const PairRows& rows, int even) {
  const bool s0 = EsBit(es, rows.recallSafe, even), s1 = EsBit(es, rows.recallSafe, even + 1);
  uint8_t a, b;
  if (rows.nibbles) {
    const uint8_t byte = es[rows.selections + even / 2];
    a = byte & 0x0F;
    b = byte >> 4;
  } else {
    a = es[rows.selections + even];
    b = es[rows.selections + even + 1];
  }
  if (s0 == s1) {
    a = b = static_cast<uint8_t>(a | b);
  } else {
    SetEsBit(es, rows.recallSafe, even);
    SetEsBit(es, rows.recallSafe, even + 1);
    if (s0) b = a; else a = b;
  }
  if (rows.nibbles) {
    es[rows.selections + even / 2] = static_cast<uint8_t>(a | b << 4);
  } else {
    es[rows.selections + even] = a;
    es[rows.selections + even + 1] = b;
  }
}

void JoinPair(VirtualCmu& cmu, SimImage es, const PairRows& rows, int even, int what) {
  if (what & PROPAGATE_CUE) {
    JoinBits(es, rows.cue, even);
    JoinBits(es, rows.cue + ES_CUE_BANK_STRIDE, even);
  }
  if (what & PROPAGATE_SOLO) {
    // A non-zero console number uses a second bank of solo bits 64 bytes further on, so the input
    // row at 176 is then read and written at 240.
    JoinBits(es, static_cast<uint16_t>(rows.solo + (cmu.areas.consoleSetupA[CS_CONSOLE_NUMBER] ? kSoloBankOffset : 0)), even);
  }
  if (what & PROPAGATE_MUTE_SAFE) JoinBits(es, rows.muteSafe, even);
  if (what & PROPAGATE_RECALL_SAFE) JoinRecallSafe(es, rows, even);
}

constexpr int kTrackingStereo = 160, kTrackingDca = 186;
constexpr uint16_t kInputFader[INPUT_BLOCK_KINDS] = {2988, 4476, 6460, 7948, 5860, 9332};
constexpr uint16_t kGeqRecallSafe = 106;

void Record(VirtualCmu& cmu, int tracking, uint8_t fader) { VirtualCmuApplyChannelTracking(cmu, tracking, fader, true); }

// The cue state mirrors the pair joins: in both cue sets a paired channel's bit sets its
// partner's.
struct CueRange {
  int first;   // byte of the set
  int count;   // bytes
  int kind;
};
// Bytes 12 and 13 of a set fall in none of the ranges and are left alone. KIND_NONE marks the CH
// range, where ChannelPaired works out the block kind from the running index.
constexpr CueRange kCueRanges[] = {{0, 12, KIND_NONE}, {14, 6, KIND_MIX}, {20, 3, KIND_MATRIX}};
constexpr int kCueSets = 2;

bool ChannelPaired(int kind, int index, SimImage scene) {
  if (kind == KIND_NONE) return VirtualCmuIsPaired(index / CH_PER_BLOCK, index % CH_PER_BLOCK, scene) != 0;
  return VirtualCmuIsPaired(kind, index, scene) != 0;
}

void PropagateCueState(VirtualCmu& cmu, SimImage scene, SimImage other, SimImage es) {
  {
    // The lock covers the work on the cue records and ends with this scope, before the DCA cue
    // call below.
    auto store = cmu.Host().LockStore();
    for (int set = 0; set < kCueSets; ++set) {
      uint8_t* cue = cmu.areas.cueRecords + set * CMU_CUE_RECORD_STRIDE;
      for (const CueRange& r : kCueRanges) {
        for (int i = 0; i < 8 * r.count; i += 2) {
          const int byte = r.first + i / 8;
          // Since i is even, both bits of a pair lie in one byte: i = 10 gives the range's second
          // byte and mask 0x0C.
          const uint8_t pair = static_cast<uint8_t>(3 << (i % 8));
          if ((cue[byte] & pair) && ChannelPaired(r.kind, i, scene)) cue[byte] |= pair;
        }
      }
    }
  }
  // A MIX that gained or lost a DCA takes that DCA's cue with it.
  VirtualCmuDropMixDcaCues(cmu, es, VirtualCmuOutputDcaUse(scene) ^ VirtualCmuOutputDcaUse(other));
}

struct BusKind {
  int kind;
  int count;
  int tracking;   // tracking channel of the first bus
  uint16_t fader;
  const PairRows& rows;
};

// A paired bus is tracked through its odd member; unpaired both are recorded.
void JoinBusPairs(VirtualCmu& cmu, SimImage scene, SimImage es, const BusKind& bus, int what) {
  for (int b = 0; b < bus.count; b += 2) {
    const bool paired = VirtualCmuIsPaired(bus.kind, b, scene);
    if (paired) JoinPair(cmu, es, bus.rows, b, what);
    if (!(what & PROPAGATE_TRACKING)) continue;
    if (paired) VirtualCmuReconcilePairTracking(cmu, bus.tracking + b, false);
    if (!paired) Record(cmu, bus.tracking + b, scene[bus.fader + b]);
    Record(cmu, bus.tracking + b + 1, scene[bus.fader + b + 1]);
  }
}

}  // namespace

// `what` picks the parts by PROPAGATE_ bits, and the cue part is dropped while gwRecallPhase is 0.
// The Engine Setup bits are changed in place, following the pairing found in `scene`. `other` is
// read only in the cue step, to find where the DCA use of the outputs differs between the two
// scenes.
void VirtualCmuPropagatePairMasks(VirtualCmu& cmu, SimImage scene, SimImage other, SimImage es, int what) {
  if (cmu.gwRecallPhase == 0) what &= ~PROPAGATE_CUE;
  const bool tracking = what & PROPAGATE_TRACKING;
  for (int ch = 0; ch < INPUT_MONO_CHANNELS; ch += 2) {
    const int kind = ch / CH_PER_BLOCK, index = ch % CH_PER_BLOCK;
    if (!VirtualCmuIsPaired(kind, index, scene)) continue;
    JoinPair(cmu, es, kInputRows, ch, what);
    // Pair tracking is reconciled before the loop below records the input faders; JoinBusPairs
    // keeps the same order for the buses.
    if (tracking) VirtualCmuReconcilePairTracking(cmu, ch, VirtualCmuPairLrMonoType(kind, index, scene) != 0);
  }
  if (tracking) {
    ForEachInputChannel([&](int kind, int index) {
      // Testing for the even side makes this run once per stereo input pair, before that side's
      // fader is recorded.
      if (IsStInKind(kind) && !IsOddMember(index) && VirtualCmuPairLrMonoType(kind, index, scene) == 0) {
        VirtualCmuAveragePairOffset(cmu, GlobalInputChannel(kind, index));
      }
      Record(cmu, GlobalInputChannel(kind, index), scene[kInputFader[kind] + index]);
    });
  }
  JoinBusPairs(cmu, scene, es, {KIND_MIX, MIX_COUNT, TRACKING_FIRST_MIX, SC_OUTPUT_FADER, kMixRows}, what);
  JoinBusPairs(cmu, scene, es, {KIND_MATRIX, MATRIX_COUNT, TRACKING_FIRST_MATRIX, SC_MATRIX_FADER, kMatrixRows}, what);
  if (tracking) {
    // The two STEREO faders lie two bytes apart in the scene, although their tracking channels are
    // neighbours.
    for (int t = 0; t < 2; ++t) Record(cmu, kTrackingStereo + t, scene[SC_STEREO_FADER + 2 * t]);
    for (int d = 0; d < DCA_GROUPS; ++d) Record(cmu, kTrackingDca + d, scene[SC_DCA_FADER + d]);
  }
  if (what & PROPAGATE_CUE) PropagateCueState(cmu, scene, other, es);
  if (what & PROPAGATE_RECALL_SAFE) {
    for (int g = 0; g < GEQ_COUNT; g += 2) {
      // Unlike the channel pairs, a GEQ pair has no selections to merge here, so either member's
      // bit simply sets both.
      if (VirtualCmuIsGeqPaired(g, scene) && (EsBit(es, kGeqRecallSafe, g) || EsBit(es, kGeqRecallSafe, g + 1))) {
        SetEsBit(es, kGeqRecallSafe, g);
        SetEsBit(es, kGeqRecallSafe, g + 1);
      }
    }
  }
}
