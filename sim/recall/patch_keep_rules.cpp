#include "sim/recall/patch_keep_rules.h"

#include <cstring>

#include "data/maps/scene_map.h"
#include "sim/recall/keep_pass.h"

namespace {

constexpr uint16_t kEsRecallSafeOff = 161;   // Engine Setup: not 0 switches RECALL SAFE off

// Calls f(input, kept) for CH 1-96 and the stereo input sides, kept meaning the marks (a
// scene's selective-recall block or an Engine Setup's RECALL SAFE block) hold the input
// with its attenuator.
template <class F>
void ForEachAttenuatorMark(VirtualCmu& cmu, SimImage image, uint16_t bits, uint16_t groups, F f) {
  VirtualCmuKeepMasks marks;
  std::memcpy(marks.bits, image.data() + bits, KEEP_BITS_SIZE);
  std::memcpy(marks.groups, image.data() + groups, KEEP_GROUPS_SIZE);
  const KeepPass pass{cmu, marks, image, image, image, false, false, nullptr, nullptr};
  for (int i = 0; i < INPUT_CHANNELS; ++i) {
    const bool side = i >= INPUT_MONO_CHANNELS;
    f(i, KeepsGroup(pass, side ? KeepKind::StereoSide : KeepKind::Input, side ? i - INPUT_MONO_CHANNELS : i, GROUP_ATT));
  }
}

}  // namespace

void VirtualCmuApplyRecallKeepRules(VirtualCmu& cmu, SimImage record, bool selectiveOn, SimImage engineSetup) {
  auto drop = [&cmu](int i) { cmu.PatchKeepMask[i / 8] &= static_cast<uint8_t>(~(1 << (i % 8))); };
  if (selectiveOn) {
    // The marked inputs are the kept ones, or in recall-only mode the only ones recalled.
    const bool recallOnly = record[SCENE_SELECTIVE_FLAGS] & SELECTIVE_RECALL_ONLY;
    ForEachAttenuatorMark(cmu, record, SCENE_KEEP_BITS, SCENE_KEEP_GROUPS, [&](int i, bool marked) {
      if (marked == recallOnly) drop(i);
    });
  }
  if (engineSetup[kEsRecallSafeOff] != 0) return;
  ForEachAttenuatorMark(cmu, engineSetup, ES_KEEP_BITS, ES_KEEP_GROUPS, [&](int i, bool safe) {
    if (!safe) drop(i);
  });
}
