// Step B of a keep pass: a kept channel keeps the pairing it had before the recall, so a pair
// that the recalled scene forms or releases around it is settled here, with the selections
// widened where one member would otherwise be half kept.
#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/handler_support.h"
#include "sim/recall/keep_pass.h"
#include "sim/rules/tracking.h"

namespace {

constexpr uint16_t kEsInputGroups = ES_KEEP_GROUPS;
constexpr uint16_t kEsMixNibbles = 588;
constexpr uint16_t kEsMatrixNibbles = 614;
constexpr int kStereoInputs = 8;

// One pair of a kind with a pair flag: the scene kind and index of its even member, and the
// keep kind and index of that member.
struct KeepPair {
  int kind;
  int index;
  KeepKind keepKind;
  int keepIndex;
};

// If one selection is ALL it takes the other's, else both take both.
void Unify(uint8_t& a, uint8_t& b) {
  if (a == 0) {
    a = b;
  } else if (b == 0) {
    b = a;
  } else {
    a = b = static_cast<uint8_t>(a | b);
  }
}

void UnifyNibbles(uint8_t& byte) {
  uint8_t low = byte & 0x0F, high = byte >> 4;
  Unify(low, high);
  byte = static_cast<uint8_t>(low | high << 4);
}

// B.1: a pair formed by the recall: its two recall-safe selections become one.
void UnifyEngineSelections(KeepPass& pass, const KeepPair& p) {
  SimImage es = pass.engineSetup;
  switch (p.keepKind) {
    case KeepKind::Input: Unify(es[kEsInputGroups + p.keepIndex], es[kEsInputGroups + p.keepIndex + 1]); break;
    case KeepKind::Mix: UnifyNibbles(es[kEsMixNibbles + p.keepIndex / 2]); break;
    case KeepKind::Matrix: UnifyNibbles(es[kEsMatrixNibbles + p.keepIndex / 2]); break;
    default: break;
  }
}

// Either member's bit sets both, and the two selections become one.
void UnifyMembers(KeepPass& view, const KeepPair& p) {
  if (IsKept(view, p.keepKind, p.keepIndex) || IsKept(view, p.keepKind, p.keepIndex + 1)) {
    SetKept(view, p.keepKind, p.keepIndex);
    SetKept(view, p.keepKind, p.keepIndex + 1);
  }
  uint8_t a = static_cast<uint8_t>(KeepSelection(view, p.keepKind, p.keepIndex));
  uint8_t b = static_cast<uint8_t>(KeepSelection(view, p.keepKind, p.keepIndex + 1));
  Unify(a, b);
  SetKeepSelection(view, p.keepKind, p.keepIndex, a);
  SetKeepSelection(view, p.keepKind, p.keepIndex + 1, b);
}

// The recalled scene's own selective-recall bits and selections of the two members, and in
// the selective pass the loaded masks' (only this pair's: the loaded masks may already have
// given up what the scene still marks).
void UnifySceneSelective(KeepPass& pass, const KeepPair& p) {
  // The scene holds the same layout as the loaded masks; a pass view over it finds the places.
  VirtualCmuKeepMasks sceneMasks;
  std::memcpy(sceneMasks.bits, pass.result.data() + SCENE_KEEP_BITS, KEEP_BITS_SIZE);
  std::memcpy(sceneMasks.groups, pass.result.data() + SCENE_KEEP_GROUPS, KEEP_GROUPS_SIZE);
  KeepPass scene{pass.cmu, sceneMasks, pass.result, pass.old, pass.engineSetup, pass.selective, pass.surroundChanged,
                 pass.result.data() + SCENE_KEEP_BITS, pass.result.data() + SCENE_KEEP_GROUPS};
  UnifyMembers(scene, p);
  if (pass.selective) UnifyMembers(pass, p);
}

void WidenKeptMembers(KeepPass& pass, const KeepPair& p) {
  for (int member = 0; member < 2; ++member) {
    const int k = p.keepIndex + member;
    if (IsKept(pass, p.keepKind, k) && KeepSelection(pass, p.keepKind, k) != 0) {
      SetKeepSelection(pass, p.keepKind, k, 0);
      pass.masks.pairConflict = true;
    }
  }
}

bool Paired(const KeepPair& p, SimImage scene) {
  const bool paired = VirtualCmuIsPaired(p.kind, p.index, scene) != 0;
  return IsChKind(p.kind) ? paired && VirtualCmuIsPairLinked(p.kind, p.index, scene) : paired;
}

void CopyField(KeepPass& pass, SceneBitPlace place, uint8_t width) {
  KeepCopyBits(pass, place.address, static_cast<uint8_t>(width << place.shift));
}

void ReconcilePair(KeepPass& pass, const KeepPair& p) {
  const bool k0 = IsKept(pass, p.keepKind, p.keepIndex);
  const bool k1 = IsKept(pass, p.keepKind, p.keepIndex + 1);
  const bool pairedBefore = VirtualCmuIsPaired(p.kind, p.index, pass.result) != 0;
  const bool newLinked = Paired(p, pass.result);
  const bool oldLinked = Paired(p, pass.old);
  if (!k0 && !k1) {
    const bool formed = pairedBefore && !VirtualCmuIsPaired(p.kind, p.index, pass.old);
    if (formed) UnifyEngineSelections(pass, p);
    if (IsChKind(p.kind) && pairedBefore) {
      const int ch = GlobalInputChannel(p.kind, p.index);
      VirtualCmuReconcilePairTracking(pass.cmu, ch, VirtualCmuPairLrMonoType(p.kind, p.index, pass.result) != 0);
    } else if (formed) {
      const int first = p.kind == KIND_MIX ? TRACKING_FIRST_MIX : TRACKING_FIRST_MATRIX;
      VirtualCmuReconcilePairTracking(pass.cmu, first + p.index, false);
    }
    return;
  }
  if (oldLinked && !newLinked) {
    WidenKeptMembers(pass, p);
    if (!(k0 && k1)) {
      for (int member = 0; member < 2; ++member) {
        SetKept(pass, p.keepKind, p.keepIndex + member);
        SetKeepSelection(pass, p.keepKind, p.keepIndex + member, 0);
      }
      pass.masks.pairConflict = true;
    }
    UnifySceneSelective(pass, p);
    if (p.kind == KIND_MIX) ConvertSendsToPaired(pass, p.index);
    if (p.kind == KIND_MATRIX) ConvertMatrixSendsToPaired(pass, p.index);
  } else if (newLinked && !oldLinked) {
    WidenKeptMembers(pass, p);
    if (p.kind == KIND_MIX) TakeOddSends(pass, p.index);
    if (p.kind == KIND_MATRIX) TakeOddMatrixSends(pass, p.index);
  }
  if (IsChKind(p.kind)) {
    // A conflict above may have made both members kept.
    const SceneBitPlace lrMono = VirtualCmuLrMonoPlace(p.kind, p.index);
    if (IsKept(pass, p.keepKind, p.keepIndex) && IsKept(pass, p.keepKind, p.keepIndex + 1)) {
      CopyField(pass, lrMono, 0x03);
    } else if (pairedBefore) {
      pass.result[lrMono.address] &= static_cast<uint8_t>(~(0x03 << lrMono.shift));
    }
  }
  CopyField(pass, VirtualCmuPairBitPlace(p.kind, p.index), 0x01);
  if (pairedBefore && !VirtualCmuIsPaired(p.kind, p.index, pass.result)) pass.masks.pairingReleased = true;
}

// B.4 for a stereo input: its sides are always paired, only the LR-MONO type can differ.
void ReconcileStereoInput(KeepPass& pass, int stereoInput) {
  const int kind = KIND_ST_IN_1_4 + stereoInput / 4;
  const int index = 2 * (stereoInput % 4);
  const int side = 2 * stereoInput;
  const bool k0 = IsKept(pass, KeepKind::StereoSide, side);
  const bool k1 = IsKept(pass, KeepKind::StereoSide, side + 1);
  if (!k0 && !k1) return;
  const int newType = VirtualCmuPairLrMonoType(kind, index, pass.result);
  const int oldType = VirtualCmuPairLrMonoType(kind, index, pass.old);
  if ((newType == 0) != (oldType == 0) && KeepSelection(pass, KeepKind::StereoSide, side) != 0) {
    SetKeepSelection(pass, KeepKind::StereoSide, side, 0);
    pass.masks.pairConflict = true;
  }
  if (k0) {
    CopyField(pass, VirtualCmuLrMonoPlace(kind, index), 0x03);
  } else if (newType == 0) {
    VirtualCmuAveragePairOffset(pass.cmu, INPUT_SIDE_TRACKING_FIRST + side);
  }
}

}  // namespace

void ReconcileKeepPairing(KeepPass& pass) {
  for (int kind = KIND_CH_1_24; kind <= KIND_CH_73_96; ++kind) {
    for (int index = 0; index < CH_PER_BLOCK; index += 2) {
      ReconcilePair(pass, {kind, index, KeepKind::Input, kind * CH_PER_BLOCK + index});
    }
  }
  for (int m = 0; m < MIX_COUNT; m += 2) ReconcilePair(pass, {KIND_MIX, m, KeepKind::Mix, m});
  for (int x = 0; x < MATRIX_COUNT; x += 2) ReconcilePair(pass, {KIND_MATRIX, x, KeepKind::Matrix, x});
  for (int st = 0; st < kStereoInputs; ++st) ReconcileStereoInput(pass, st);
}
