/*
 * Spreads one list of area rows into four arrays indexed by area code, for direct lookup of image,
 * size and messages. The same template fills each array, walking kAreaRows and picking one field
 * of the row through a lambda, so an edit to a row reaches all four. The header's extern
 * declarations are needed here, because a const array would otherwise have internal linkage.
 */
#include "data/maps/area_tables.h"

namespace {

// A message of 0 means there is none to announce: the METER rows have neither kind, and PATCH,
// NAME and FADER have no bit message.
struct AreaRow {
  AreaCode code;
  AreaImageKind image;
  size_t size;
  plat::UINT message;
  plat::UINT bitMessage;
};

using K = AreaImageKind;
// Added to a base code to reach its second one. The ENGINE and CONSOLE rows name a separate image
// for each of the two codes; the other pairs share one.
constexpr AreaCode B = AREA_SECOND_OFFSET;

// One row per area code that has an image. Codes 16-21 and 31 share the images of 0-5 and
// 15; codes 26-29 have images of their own.
constexpr AreaRow kAreaRows[] = {
    {AREA_SCENE, K::Scene, SCENE_IMAGE_SIZE, WMU_AREA_SCENE, WMU_AREA_SCENE_BIT},
    {AREA_SCENE + B, K::Scene, SCENE_IMAGE_SIZE, WMU_AREA_SCENE, WMU_AREA_SCENE_BIT},
    {AREA_PATCH, K::Patch, PATCH_IMAGE_SIZE, WMU_AREA_PATCH, 0},
    {AREA_PATCH + B, K::Patch, PATCH_IMAGE_SIZE, WMU_AREA_PATCH, 0},
    {AREA_UNIT, K::Unit, UNIT_IMAGE_SIZE, WMU_AREA_UNIT, WMU_AREA_UNIT_BIT},
    {AREA_UNIT + B, K::Unit, UNIT_IMAGE_SIZE, WMU_AREA_UNIT, WMU_AREA_UNIT_BIT},
    {AREA_NAME, K::Name, NAME_IMAGE_SIZE, WMU_AREA_NAME, 0},
    {AREA_NAME + B, K::Name, NAME_IMAGE_SIZE, WMU_AREA_NAME, 0},
    {AREA_METER, K::Meter, METER_IMAGE_SIZE, 0, 0},
    {AREA_METER + B, K::Meter, METER_IMAGE_SIZE, 0, 0},
    {AREA_FADER, K::Fader, FADER_IMAGE_SIZE, WMU_AREA_FADER, 0},
    {AREA_FADER + B, K::Fader, FADER_IMAGE_SIZE, WMU_AREA_FADER, 0},
    {AREA_ENGINE_SETUP, K::EngineSetupA, ENGINE_SETUP_IMAGE_SIZE, WMU_AREA_ENGINE_SETUP,
     WMU_AREA_ENGINE_SETUP_BIT},
    {AREA_ENGINE_SETUP + B, K::EngineSetupB, ENGINE_SETUP_IMAGE_SIZE, WMU_AREA_ENGINE_SETUP,
     WMU_AREA_ENGINE_SETUP_BIT},
    {AREA_CONSOLE_SETUP, K::ConsoleSetupA, CONSOLE_SETUP_IMAGE_SIZE, WMU_AREA_CONSOLE_SETUP_A,
     WMU_AREA_CONSOLE_SETUP_A_BIT},
    {AREA_CONSOLE_SETUP + B, K::ConsoleSetupB, CONSOLE_SETUP_IMAGE_SIZE,
     WMU_AREA_CONSOLE_SETUP_B, WMU_AREA_CONSOLE_SETUP_B_BIT},
    {AREA_ENGINE_STATUS, K::EngineStatusA, ENGINE_STATUS_IMAGE_SIZE, WMU_AREA_ENGINE_STATUS_A,
     WMU_AREA_ENGINE_STATUS_A_BIT},
    {AREA_ENGINE_STATUS + B, K::EngineStatusB, ENGINE_STATUS_IMAGE_SIZE,
     WMU_AREA_ENGINE_STATUS_B, WMU_AREA_ENGINE_STATUS_B_BIT},
    {AREA_CONSOLE_STATUS, K::ConsoleStatus1, CONSOLE_STATUS_IMAGE_SIZE,
     WMU_AREA_CONSOLE_STATUS_1, WMU_AREA_CONSOLE_STATUS_1_BIT},
    {AREA_CONSOLE_STATUS + B, K::ConsoleStatus2, CONSOLE_STATUS_IMAGE_SIZE,
     WMU_AREA_CONSOLE_STATUS_2, WMU_AREA_CONSOLE_STATUS_2_BIT},
    {AREA_TRACKING, K::Tracking, TRACKING_IMAGE_SIZE, WMU_AREA_TRACKING, WMU_AREA_TRACKING_BIT},
    {AREA_TRACKING + B, K::Tracking, TRACKING_IMAGE_SIZE, WMU_AREA_TRACKING,
     WMU_AREA_TRACKING_BIT},
    {AREA_TC_EVENT, K::TcEvent, TC_EVENT_IMAGE_SIZE, WMU_AREA_TC_EVENT, WMU_AREA_TC_EVENT_BIT},
    {AREA_MIDI, K::Midi, MIDI_IMAGE_SIZE, WMU_AREA_MIDI, WMU_AREA_MIDI_BIT},
    {AREA_COMMON_SETUP, K::CommonSetup, COMMON_SETUP_IMAGE_SIZE, WMU_AREA_COMMON_SETUP,
     WMU_AREA_COMMON_SETUP_BIT},
};

template <class T, class Field>
constexpr std::array<T, AREA_CODE_COUNT> BuildAreaTable(Field field) {
  // The braces zero the array first, so a code without a row reads as AreaImageKind::None, size 0
  // or message 0.
  std::array<T, AREA_CODE_COUNT> table{};
  // The index is not range checked, so a row's code must be below AREA_CODE_COUNT. With two rows
  // for one code, the later would win.
  for (const AreaRow& row : kAreaRows) table[row.code] = static_cast<T>(field(row));
  return table;
}

}  // namespace

const std::array<AreaImageKind, AREA_CODE_COUNT> AreaImageTable =
    BuildAreaTable<AreaImageKind>([](const AreaRow& r) { return r.image; });
// Sizes narrow to 16 bits here; the cast would silently cut an image size above 65535.
const std::array<uint16_t, AREA_CODE_COUNT> AreaSizeTable =
    BuildAreaTable<uint16_t>([](const AreaRow& r) { return r.size; });
const std::array<plat::UINT, AREA_CODE_COUNT> AreaMessageTable =
    BuildAreaTable<plat::UINT>([](const AreaRow& r) { return r.message; });
const std::array<plat::UINT, AREA_CODE_COUNT> AreaBitMessageTable =
    BuildAreaTable<plat::UINT>([](const AreaRow& r) { return r.bitMessage; });
