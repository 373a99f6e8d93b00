/*
 * Gives VirtualCmuCheckArea the limit it holds a message's start address to. An address at or
 * above the entry for its area code is refused, so a 0 entry refuses the whole area.
 */
#include "sim/sim_area_size_table.h"

namespace {

// With these short names each table row holds sixteen entries, so an entry's column is the low
// four bits of its code.
constexpr uint16_t kScene = SCENE_IMAGE_SIZE;
constexpr uint16_t kPatch = PATCH_IMAGE_SIZE;
constexpr uint16_t kUnit = UNIT_IMAGE_SIZE;
constexpr uint16_t kName = NAME_IMAGE_SIZE;
constexpr uint16_t kEngineSetup = ENGINE_SETUP_IMAGE_SIZE;
constexpr uint16_t kConsoleSetup = CONSOLE_SETUP_IMAGE_SIZE;
constexpr uint16_t kTracking = TRACKING_IMAGE_SIZE;
constexpr uint16_t kCommonSetup = COMMON_SETUP_IMAGE_SIZE;

}  // namespace

// Codes 16-31 repeat the engine-A sizes for engine B; codes 32-43 repeat codes 0-11, with
// the Common Setup at 41.
const uint16_t VirtualCmuSimAreaSizeTable[AREA_CODE_COUNT] = {
    // 0-15
    kScene, kPatch, kUnit, kName, 0, 0, 0, 0, 0, 0, kEngineSetup, kConsoleSetup, 0, 0, 0, kTracking,
    // 16-31
    kScene, kPatch, kUnit, kName, 0, 0, 0, 0, 0, 0, kEngineSetup, kConsoleSetup, 0, 0, 0, kTracking,
    // 32-47
    kScene, kPatch, kUnit, kName, 0, 0, 0, 0, 0, kCommonSetup, kEngineSetup, kConsoleSetup, 0, 0, 0, 0,
    // 48-63
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};
