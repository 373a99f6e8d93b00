/*
 * Ties each backup file name to the image it holds, its size, its trailer kind and its default
 * builder, so that saving, loading and deleting can all walk one table. The save and delete loops
 * take the rows as they stand, while the load follows a second list of pointers into the same
 * rows. The small wrappers pass 0 as the second argument of builders that need one, which gives
 * them the single-pointer form a row stores.
 */
#include "files/backups/backup_image_table.h"

#include <array>

#include "files/defaults/default_contents.h"

namespace {

// Default builders that take no preset.
void DefaultUnit(uint8_t* image) { BuildDefaultUnitRecord(image, 0); }
void DefaultPatch(uint8_t* image) { BuildDefaultPatchRecord(image, 0); }
void DefaultName(uint8_t* image) { BuildDefaultNameRecord(image, 0); }
void DefaultScene(uint8_t* image) { BuildDefaultScene(image, 0); }

using T = TrailerKind;
using I = const DataStoreImages&;

// Positions matter here: kLoadRows names rows by index, so a row inserted or moved means
// renumbering that list. Each lambda looks its image up in the view it is handed at the time of
// the call, so a row stays right after SetImages replaces the view. A row with std::nullopt is
// saved without a checksum refresh and is not compared for damage after a read.
const std::array<BackupImageRow, 19> kRows{{
    {"Data\\Backup\\Patch1.dat", PATCH_IMAGE_SIZE, [](I i) { return i.patch; }, T::PatchRecord, DefaultPatch, false},
    {"Data\\Backup\\Unit1.dat", UNIT_IMAGE_SIZE, [](I i) { return i.unit; }, T::UnitRecord, DefaultUnit, false},
    {"Data\\Backup\\Name1.dat", NAME_IMAGE_SIZE, [](I i) { return i.name; }, T::NameRecord, DefaultName, false},
    {"Data\\Backup\\SampleL.dat", SAMPLE_LONG_NAMES_SIZE, [](I i) { return i.sampleLongNames; }, std::nullopt, BuildDefaultSampleLongNames, true},
    {"Data\\Backup\\SampleS.dat", SAMPLE_SHORT_NAMES_SIZE, [](I i) { return i.sampleShortNames; }, std::nullopt, BuildDefaultSampleShortNames, true},
    {"Data\\Backup\\SetupCom.dat", COMMON_SETUP_IMAGE_SIZE, [](I i) { return i.commonSetup; }, T::CommonSetup, BuildDefaultCommonSetup, false},
    {"Data\\Backup\\SetupEng1.dat", ENGINE_SETUP_IMAGE_SIZE, [](I i) { return i.engineSetup[0]; }, T::EngineSetup, BuildDefaultEngineSetup, false},
    {"Data\\Backup\\SetupEng2.dat", ENGINE_SETUP_IMAGE_SIZE, [](I i) { return i.engineSetup[1]; }, T::EngineSetup, BuildDefaultEngineSetup, false},
    {"Data\\Backup\\SetupCns1.dat", CONSOLE_SETUP_IMAGE_SIZE, [](I i) { return i.consoleSetup[0]; }, T::ConsoleSetup, BuildDefaultConsoleSetup, false},
    {"Data\\Backup\\SetupCns2.dat", CONSOLE_SETUP_IMAGE_SIZE, [](I i) { return i.consoleSetup[1]; }, T::ConsoleSetup, BuildDefaultConsoleSetup, false},
    {"Data\\Backup\\MidiPgm.dat", MIDI_IMAGE_SIZE, [](I i) { return i.midi; }, T::MidiTable, BuildDefaultMidiTable, true},
    {"Data\\Backup\\TcEvent.dat", TC_EVENT_IMAGE_SIZE, [](I i) { return i.tcEvent; }, T::TcEventList, BuildDefaultTcEventList, true},
    {"Data\\Backup\\Tracking.dat", TRACKING_IMAGE_SIZE, [](I i) { return i.tracking; }, T::Tracking, BuildDefaultTracking, false},
    {"Data\\Backup\\Scene1.dat", SCENE_IMAGE_SIZE, [](I i) { return i.scene; }, T::Scene, DefaultScene, false},
    {"Data\\Backup\\StatusEng1.dat", ENGINE_STATUS_IMAGE_SIZE, [](I i) { return i.engineStatus[0]; }, std::nullopt, InitEngineStatusImage, false},
    {"Data\\Backup\\StatusEng2.dat", ENGINE_STATUS_IMAGE_SIZE, [](I i) { return i.engineStatus[1]; }, std::nullopt, InitEngineStatusImage, false},
    {"Data\\Backup\\StatusCns1.dat", CONSOLE_STATUS_IMAGE_SIZE, [](I i) { return i.consoleStatus[0]; }, std::nullopt, InitConsoleStatusImage, false},
    {"Data\\Backup\\StatusCns2.dat", CONSOLE_STATUS_IMAGE_SIZE, [](I i) { return i.consoleStatus[1]; }, std::nullopt, InitConsoleStatusImage, false},
    {"Data\\Backup\\Meter.dat", METER_IMAGE_SIZE, [](I i) { return i.meter; }, std::nullopt, nullptr, false},
}};

// Unit, patch, name, the sample names, scene, setups, TC, MIDI, status, tracking.
constexpr std::array<size_t, 18> kLoadRows{1, 0, 2, 3, 4, 13, 5, 8, 9, 6, 7, 11, 10, 14, 15, 16, 17, 12};

// Row 18, the meter, must stay out of this order, because its builder is null and LoadBackupImage
// calls the builder unchecked when a read fails.
const std::array<const BackupImageRow*, 18> kLoadOrder = [] {
  std::array<const BackupImageRow*, 18> order{};
  // For example, kLoadRows[5] is 13, so the sixth file read back is Scene1.dat. The index is not
  // checked, so each number must be below 19.
  for (size_t i = 0; i < kLoadRows.size(); ++i) order[i] = &kRows[kLoadRows[i]];
  return order;
}();

}  // namespace

// Both spans view static arrays, so callers may keep pointers to the rows.
std::span<const BackupImageRow> BackupImageRows() { return kRows; }
std::span<const BackupImageRow* const> BackupLoadOrder() { return kLoadOrder; }
