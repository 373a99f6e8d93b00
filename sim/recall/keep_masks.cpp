/*
 * Puts back the parts of the old scene that must survive a recall, after the recalled scene has
 * been written to the result image. Keep bits say which channels, buses and units are concerned,
 * and group selections narrow that to parts of them. A selective recall takes both from the scene
 * and needs VirtualCmuLoadSceneKeepMasks() called first; recall safe loads its own from the engine
 * setup. Both share cmu.keepMasks and the same pass, so loading one set replaces the other.
 * Changes made to the masks during a pass are also written back to the block they came from.
 */
#include "sim/recall/keep_masks.h"

#include <algorithm>
#include <cstring>

#include "data/maps/scene_addresses.h"
#include "sim/events/event_entry.h"
#include "sim/handler_support.h"
#include "sim/recall/keep_pass.h"
#include "sim/rules/group_assign.h"

namespace {

// Offsets in the keep-bit block and in the selection block.
constexpr int kBitsDca = 0;          // DCA 1-8, then DCA 9-12 in bits 0-3 and STEREO in 4-5
constexpr int kBitsStereoShift = 4;
constexpr int kBitsInput = 2;
constexpr int kBitsStereoSide = 14;
constexpr int kBitsMix = 16;
constexpr int kBitsMatrix = 22;
constexpr int kBitsEffect = 25;
constexpr int kBitsGeq = 26;
constexpr int kBitsMuteMaster = 29;
constexpr int kBitsSurroundMix = kBitsMix + 2;   // MIX 17-24, the surround buses
constexpr int kGroupsInput = 0;
constexpr int kGroupsStereoInput = 96;
constexpr int kGroupsMix = 104;
constexpr int kGroupsStereo = 128;
constexpr int kGroupsMatrix = 130;
constexpr int kDcaLowCount = 8;
constexpr uint8_t kMuteMasterBit = 0x01;

constexpr int kSnapshotBytes = 3;
constexpr uint16_t kSceneLinks = 52;   // patch, name and unit library links
constexpr int kSceneLinkBytes = 3;

constexpr uint16_t kOperationDirectRecall = 3;
constexpr uint16_t kOperationMidiRecall = 7;
constexpr uint16_t kOperationStep = 8;
constexpr uint16_t kOperationMemoryRecall = 1;

struct BitPlace {
  int byte;
  int bit;
};

// Bits are packed eight to a byte from each kind's first byte: Input 13 is byte 2 + 1 = 3, bit 5.
// DCA and STEREO share byte 1, so DCA index 10 is bit 2 there and STEREO index 1 is bit 5. A kind
// without a case would land on byte 0, bit 0, which is the first DCA, so a new kind needs its own
// case.
BitPlace KeepBit(KeepKind kind, int index) {
  switch (kind) {
    case KeepKind::Input: return {kBitsInput + index / 8, index % 8};
    case KeepKind::StereoSide: return {kBitsStereoSide + index / 8, index % 8};
    case KeepKind::Mix: return {kBitsMix + index / 8, index % 8};
    case KeepKind::Matrix: return {kBitsMatrix + index / 8, index % 8};
    case KeepKind::Stereo: return {kBitsDca + 1, kBitsStereoShift + index};
    case KeepKind::Dca: return index < kDcaLowCount ? BitPlace{kBitsDca, index} : BitPlace{kBitsDca + 1, index - kDcaLowCount};
    case KeepKind::Effect: return {kBitsEffect, index};
    case KeepKind::Geq: return {kBitsGeq + index / 8, index % 8};
  }
  return {0, 0};
}

// Where a selection lives: the byte and, for nibbles, the shift (-1 for whole bytes, -2 none).
struct SelectionPlace {
  int byte;
  int shift;
};
constexpr int kWholeByte = -1;
constexpr int kNoSelection = -2;

// The two sides of a stereo input share one byte: indexes 4 and 5 both use byte 98. Mix, matrix
// and stereo use a nibble each, so Mix 5 is the high half of byte 106. DCA, effect and GEQ have no
// selection.
SelectionPlace SelectionOf(KeepKind kind, int index) {
  switch (kind) {
    case KeepKind::Input: return {kGroupsInput + index, kWholeByte};
    case KeepKind::StereoSide: return {kGroupsStereoInput + index / 2, kWholeByte};
    case KeepKind::Mix: return {kGroupsMix + index / 2, 4 * (index & 1)};
    case KeepKind::Matrix: return {kGroupsMatrix + index / 2, 4 * (index & 1)};
    case KeepKind::Stereo: return {kGroupsStereo, 4 * index};
    default: return {0, kNoSelection};
  }
}

bool AnyBitSet(const uint8_t* bytes, int count) {
  return std::any_of(bytes, bytes + count, [](uint8_t b) { return b != 0; });
}

// In a preview, recall safe is applied only for the direct, MIDI and step recalls; any other
// phase, 0 included, skips it. Outside a preview it is never skipped.
bool PreviewSkipsRecallSafe(VirtualCmu& cmu) {
  const uint16_t op = cmu.gwRecallPhase;
  return cmu.gbPreviewMode != 0 && op != kOperationDirectRecall && op != kOperationMidiRecall && op != kOperationStep;
}

// A: clear the results, take the snapshots, give up the surround buses' keep bits when the
// surround mode changes.
void Prepare(KeepPass& pass) {
  VirtualCmuKeepMasks& m = pass.masks;
  m.pairConflict = m.pairingReleased = m.surroundIgnored = false;
  // Taken from the recalled scene now, before later steps of the pass copy old values over it.
  std::memcpy(m.mixPairs, pass.result.data() + SC_MIX_PAIR_ON, kSnapshotBytes);
  std::memcpy(m.busModes, pass.result.data() + SC_MIX_BUS_MODE, kSnapshotBytes);
  // The byte is cleared in the working masks and in its origin, otherwise the next load would
  // bring the bits back. If it was already 0 nothing is given up, and no message is due.
  if (pass.surroundChanged && m.bits[kBitsSurroundMix] != 0) {
    m.bits[kBitsSurroundMix] = 0;
    pass.bitsOrigin[kBitsSurroundMix] = 0;
    m.surroundIgnored = true;
  }
  m.selectivePass = pass.selective;
  if (!pass.selective) return;
  // Recall-only leaves the old scene's selective block and library links in the result. The
  // working masks were loaded earlier and are not changed by this copy. Without recall-only, the
  // fader tracking flags that the load set to 1 are turned off.
  if (m.recallOnly) {
    KeepCopy(pass, SCENE_SELECTIVE_FLAGS, SCENE_KEEP_GROUPS + KEEP_GROUPS_SIZE - SCENE_SELECTIVE_FLAGS);
    KeepCopy(pass, kSceneLinks, kSceneLinkBytes);
  } else {
    std::fill(std::begin(m.faderTracking), std::end(m.faderTracking), 0);
  }
}

// Sends at most one message, the first that matches: a pair conflict outranks a released pairing,
// which outranks ignored surround bits. With a conflict and ignored surround bits together, only
// the conflict is shown.
void ShowPassMessage(VirtualCmu& cmu, const VirtualCmuKeepMasks& m) {
  // recallOnly keeps its value from the last scene load, so it counts only if this pass was
  // selective.
  const bool recallOnly = m.selectivePass && m.recallOnly;
  int message = 0;
  if (m.pairConflict && m.pairingReleased) {
    message = recallOnly ? MESSAGE_RELEASED_RECALL : MESSAGE_RELEASED_SAFE;
  } else if (m.pairConflict) {
    message = recallOnly ? MESSAGE_PAIR_CONFLICT_RECALL : MESSAGE_PAIR_CONFLICT_SAFE;
  } else if (m.pairingReleased) {
    message = MESSAGE_PAIRING_RELEASED;
  } else if (m.surroundIgnored) {
    message = MESSAGE_SURROUND_IGNORED;
  }
  if (message != 0) VirtualCmuSendEvent382(cmu, static_cast<uint8_t>(message));
}

constexpr uint16_t kMuteMasters[] = {10006, 10007, 10024, 10025};

// Prepare() must run first: it resets the flags that ShowPassMessage() reads at the end. The DCA
// member lists are rebuilt after the copies, so they follow the final assignments.
void RunPass(KeepPass& pass) {
  Prepare(pass);
  ReconcileKeepPairing(pass);
  CopyKeptSections(pass);
  ReconcileAssignments(pass);
  VirtualCmu& cmu = pass.cmu;
  if (!pass.selective && (pass.masks.bits[kBitsMuteMaster] & kMuteMasterBit)) {
    for (uint16_t address : kMuteMasters) KeepCopy(pass, address, 1);
  }
  // A preview of a memory recall does not pass settings on between pairs. Recall safe has already
  // returned before this point in that case, so the test matters for the selective pass.
  if (!(cmu.gbPreviewMode != 0 && cmu.gwRecallPhase == kOperationMemoryRecall)) {
    VirtualCmuPropagatePairMasks(cmu, pass.result, pass.old, pass.engineSetup,
                                 PROPAGATE_MUTE_SAFE | PROPAGATE_SOLO | PROPAGATE_CUE);
  }
  if (!pass.selective) VirtualCmuRebuildDcaMembers(pass.result, DCA_ALL_LISTS);
  ShowPassMessage(cmu, pass.masks);
}

// The surround modes are compared here, before the pass can change the result. The origin pointers
// name the block that mask changes are written back to.
KeepPass MakePass(VirtualCmu& cmu, SimImage result, SimImage engineSetup, SimImage other, bool selective,
                  uint8_t* bitsOrigin, uint8_t* groupsOrigin) {
  return KeepPass{cmu,  cmu.keepMasks, result, other, engineSetup, selective,
                  result[SC_SURROUND_MODE] != other[SC_SURROUND_MODE], bitsOrigin, groupsOrigin};
}

}  // namespace

bool IsKept(const KeepPass& pass, KeepKind kind, int index) {
  const BitPlace p = KeepBit(kind, index);
  return (pass.masks.bits[p.byte] >> p.bit) & 1;
}

// Kinds without a selection give 0, the same value as "no group singled out", so they are treated
// as kept whole.
int KeepSelection(const KeepPass& pass, KeepKind kind, int index) {
  const SelectionPlace p = SelectionOf(kind, index);
  if (p.shift == kNoSelection) return 0;
  const uint8_t byte = pass.masks.groups[p.byte];
  return p.shift == kWholeByte ? byte : (byte >> p.shift) & 0x0F;
}

// The whole working byte is written to the origin, not just the new bit, so neighbours that share
// the byte go with it.
void SetKept(KeepPass& pass, KeepKind kind, int index) {
  const BitPlace p = KeepBit(kind, index);
  pass.masks.bits[p.byte] |= static_cast<uint8_t>(1 << p.bit);
  pass.bitsOrigin[p.byte] = pass.masks.bits[p.byte];
}

// A nibble write leaves the other half alone: 0x3A with index 1 and selection 5 becomes 0x5A. Bits
// above the low four are lost there, so 0x10 would be stored as 0 and read as all groups. Setting
// one side of a stereo input sets both.
void SetKeepSelection(KeepPass& pass, KeepKind kind, int index, int selection) {
  const SelectionPlace p = SelectionOf(kind, index);
  if (p.shift == kNoSelection) return;
  uint8_t& byte = pass.masks.groups[p.byte];
  if (p.shift == kWholeByte) {
    byte = static_cast<uint8_t>(selection);
  } else {
    byte = static_cast<uint8_t>((byte & ~(0x0F << p.shift)) | ((selection & 0x0F) << p.shift));
  }
  pass.groupsOrigin[p.byte] = byte;
}

// The keep bit must be set first; then selection 0 means every group, and any other value is a bit
// per group. Selection 0x05 keeps groups 0 and 2 but not 1.
bool KeepsGroup(const KeepPass& pass, KeepKind kind, int index, int group) {
  if (!IsKept(pass, kind, index)) return false;
  const int selection = KeepSelection(pass, kind, index);
  return selection == 0 || ((selection >> group) & 1);
}

bool KeptWithAll(const KeepPass& pass, KeepKind kind, int index) {
  return IsKept(pass, kind, index) && KeepSelection(pass, kind, index) == 0;
}

KeepKind SourceKeepKind(const SendSource& s) { return IsChKind(s.kind) ? KeepKind::Input : KeepKind::StereoSide; }

// Turns a block kind and the place within it into one running index. Channel kinds count from 0,
// while ST IN kinds are first brought down to 0 by subtracting KIND_ST_IN_1_4.
int SourceKeepIndex(const SendSource& s) {
  return IsChKind(s.kind) ? s.kind * CH_PER_BLOCK + s.index : (s.kind - KIND_ST_IN_1_4) * ST_IN_PER_BLOCK + s.index;
}

bool SourceSendsKept(const KeepPass& pass, const SendSource& s) {
  return KeepsGroup(pass, SourceKeepKind(s), SourceKeepIndex(s), GROUP_SENDS);
}

// A stereo input always counts as paired; a channel must be both paired and linked.
bool SourcePaired(const SendSource& s, SimImage scene) {
  return IsStInKind(s.kind) || (VirtualCmuIsPaired(s.kind, s.index, scene) && VirtualCmuIsPairLinked(s.kind, s.index, scene));
}

// A range that runs past the scene image is skipped whole, without a report.
void KeepCopy(KeepPass& pass, uint16_t address, uint16_t length) {
  if (static_cast<size_t>(address) + length > SCENE_IMAGE_SIZE) return;
  std::memcpy(pass.result.data() + address, pass.old.data() + address, length);
}

// Only bits in the mask come from the old scene: result 0xF0, old 0x0F and mask 0x3C give 0xCC.
// The address is not checked here, so it must lie inside the scene image.
void KeepCopyBits(KeepPass& pass, uint16_t address, uint8_t mask) {
  uint8_t& to = pass.result[address];
  to = static_cast<uint8_t>((to & ~mask) | (pass.old[address] & mask));
}

void VirtualCmuLoadSceneKeepMasks(VirtualCmu& cmu, SimImage scene) {
  VirtualCmuKeepMasks& m = cmu.keepMasks;
  std::memcpy(m.bits, scene.data() + SCENE_KEEP_BITS, KEEP_BITS_SIZE);
  std::memcpy(m.groups, scene.data() + SCENE_KEEP_GROUPS, KEEP_GROUPS_SIZE);
  m.recallOnly = (scene[SCENE_SELECTIVE_FLAGS] & SELECTIVE_RECALL_ONLY) != 0;
  std::fill(std::begin(m.faderTracking), std::end(m.faderTracking), 1);
}

// The origins lie in the result image, so mask changes end up in the recalled scene itself. The
// return value is taken after the pass, so bits given up on the way no longer count.
bool VirtualCmuApplySelectiveRecall(VirtualCmu& cmu, SimImage result, SimImage engineSetup, SimImage other) {
  KeepPass pass = MakePass(cmu, result, engineSetup, other, true, result.data() + SCENE_KEEP_BITS,
                           result.data() + SCENE_KEEP_GROUPS);
  RunPass(pass);
  const VirtualCmuKeepMasks& m = cmu.keepMasks;
  return AnyBitSet(m.bits, kBitsMuteMaster + 1);
}

// The masks are replaced even when a preview skips the pass. The DCA member lists are rebuilt on
// both paths. Mask changes go into the engine setup, so they outlast this recall.
bool VirtualCmuApplyRecallSafe(VirtualCmu& cmu, SimImage result, SimImage engineSetup, SimImage other) {
  VirtualCmuKeepMasks& m = cmu.keepMasks;
  std::memcpy(m.bits, engineSetup.data() + ES_KEEP_BITS, KEEP_BITS_SIZE);
  std::memcpy(m.groups, engineSetup.data() + ES_KEEP_GROUPS, KEEP_GROUPS_SIZE);
  if (PreviewSkipsRecallSafe(cmu)) {
    VirtualCmuRebuildDcaMembers(result, DCA_ALL_LISTS);
    return false;
  }
  KeepPass pass = MakePass(cmu, result, engineSetup, other, false, engineSetup.data() + ES_KEEP_BITS,
                           engineSetup.data() + ES_KEEP_GROUPS);
  RunPass(pass);
  // Only bit 0 of the last byte counts here, while the selective recall tests that byte whole: a
  // value of 0x02 there alone gives false here and true there.
  return AnyBitSet(engineSetup.data() + ES_KEEP_BITS, kBitsMuteMaster) ||
         (engineSetup[ES_KEEP_BITS + kBitsMuteMaster] & kMuteMasterBit);
}
