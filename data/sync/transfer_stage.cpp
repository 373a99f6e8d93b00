/*
 * Sizes the staging buffers and finds each image inside the shared block by summing the sizes
 * before it; Ensure must run before the image pointers are used.
 */
#include "data/sync/transfer_stage.h"

#include "data/link/link_message.h"

namespace {
constexpr size_t kPatchAt = SCENE_IMAGE_SIZE;
constexpr size_t kUnitAt = kPatchAt + PATCH_IMAGE_SIZE;
constexpr size_t kNameAt = kUnitAt + UNIT_IMAGE_SIZE;
constexpr size_t kMemorySize = kNameAt + NAME_IMAGE_SIZE;
}  // namespace

uint8_t* MemoryStage::Patch() { return bytes.data() + kPatchAt; }
uint8_t* MemoryStage::Unit() { return bytes.data() + kUnitAt; }
uint8_t* MemoryStage::Name() { return bytes.data() + kNameAt; }
void MemoryStage::Ensure() { bytes.resize(kMemorySize); }

// Repeated calls keep what is already staged; only ClearSceneDirectory wipes it.
void TransferStage::EnsureSceneDirectory() {
  sceneDirectory.resize(size_t{SCENE_COUNT} * SCENE_STAGE_ENTRY_SIZE);
  sceneStaged.resize(SCENE_COUNT);
}

void TransferStage::ClearSceneDirectory() {
  sceneDirectory.assign(size_t{SCENE_COUNT} * SCENE_STAGE_ENTRY_SIZE, 0);
  sceneStaged.assign(SCENE_COUNT, false);
}
