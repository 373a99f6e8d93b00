/*
 * Changes 16-bit mask words, high byte first, directly in the setup and scene images. Each widen
 * call returns the word as it was, and the caller must hold that value and pass it to the matching
 * restore after the recall.
 */
#include "sim/recall/recall_masks.h"

#include "data/maps/setup_addresses.h"
#include "sim/recall/keep_masks.h"

namespace {

constexpr uint16_t kCommonMasterMask = 108;
constexpr uint16_t kSceneMuteMasters = 10006;

uint16_t Word(SimImage image, uint16_t address) { return static_cast<uint16_t>(image[address] << 8 | image[address + 1]); }
void SetWord(SimImage image, uint16_t address, uint16_t value) {
  image[address] = static_cast<uint8_t>(value >> 8);
  image[address + 1] = static_cast<uint8_t>(value & 0xFF);
}

}  // namespace

uint16_t VirtualCmuWidenEngineMask(SimImage engineSetup, SimImage commonSetup) {
  const uint16_t saved = Word(engineSetup, ES_KEEP_BITS);
  SetWord(engineSetup, ES_KEEP_BITS, saved | (Word(commonSetup, CM_DCA_RECALL_MASK) & CASCADE_DCA_BITS));
  return saved;
}

void VirtualCmuRestoreEngineMask(SimImage engineSetup, uint16_t saved) { SetWord(engineSetup, ES_KEEP_BITS, saved); }

uint16_t VirtualCmuWidenSceneMask(SimImage scene, SimImage commonSetup) {
  const uint16_t saved = Word(scene, SCENE_KEEP_BITS);
  const uint16_t dcas = Word(commonSetup, CM_DCA_RECALL_MASK) & CASCADE_DCA_BITS;
  const bool recallOnly = scene[SCENE_SELECTIVE_FLAGS] & SELECTIVE_RECALL_ONLY;
  // Marks name what is recalled in recall-only mode, so clearing them is what keeps the DCAs:
  // 0xC000 with DCA bits 0x4000 becomes 0x8000.
  SetWord(scene, SCENE_KEEP_BITS, recallOnly ? saved & ~dcas : saved | dcas);
  return saved;
}

void VirtualCmuRestoreSceneMask(SimImage scene, uint16_t saved) { SetWord(scene, SCENE_KEEP_BITS, saved); }

void VirtualCmuMergeGroupMasters(SimImage scene, SimImage commonSetup, SimImage preRecall) {
  const uint16_t mask = Word(commonSetup, kCommonMasterMask);
  // With mask 0x0003, a recalled 0x00F0 and a pre-recall 0x000F merge to 0x00F3.
  const uint16_t merged = (Word(scene, kSceneMuteMasters) & ~mask) | (Word(preRecall, kSceneMuteMasters) & mask);
  SetWord(scene, kSceneMuteMasters, static_cast<uint16_t>(merged));
}
