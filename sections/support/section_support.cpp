/*
 * Points into the live Scene image; only the first byte's address is checked, so longer reads must
 * keep within the image.
 */
#include "sections/support/section_support.h"

#include "controls/base/skin_host.h"
#include "data/link/link_message.h"

const uint8_t* SceneBytes(int address) {
  const uint8_t* scene = GetSkinHost().SceneImage();
  if (!scene || address < 0 || address >= static_cast<int>(SCENE_IMAGE_SIZE)) return nullptr;
  return scene + address;
}
