// The block kinds that carry trailers: size, and where each section ends in its tag.
#include <array>

#include "data/link/link_message.h"
#include "data/records/block_trailer.h"

namespace {

// The table below keeps spans of these arrays, so they need static lifetime. The first trailer
// occupies 764 to 767, and the second section starts right behind it at 768.
constexpr std::array kUnitSections{kUnitPortSection, kUnitNameSection};
constexpr std::array kPatchSections{TrailerSection{0, 1276, "PT"}};
constexpr std::array kNameSections{TrailerSection{0, 2556, "NM"}};
// Sections are written and checked in this order, each starting four bytes after the previous tag.
constexpr std::array kSceneSections{kSceneSlowSection, kSceneQuickSection, kSceneNormalSection};
// The final flag sends this section through CommonSetupChecksum instead of the plain sum.
constexpr std::array kCommonSetupSections{TrailerSection{0, 124, "CM", true}};
constexpr std::array kConsoleSetupSections{TrailerSection{0, 412, "CS"}};
constexpr std::array kEngineSetupSections{TrailerSection{0, 684, "ES"}};
// The covered length is a multiple of four, here 2003 words; BlockChecksum would leave out a
// remainder.
constexpr std::array kTcEventSections{TrailerSection{0, 8012, "TC"}};
constexpr std::array kMidiSections{TrailerSection{0, 4348, "MD"}};
constexpr std::array kTrackingSections{TrailerSection{0, 1276, "TR"}};

// In the order of TrailerKind.
const std::array<TrailerBlock, 10> kTrailerBlocks{{
    {TrailerKind::UnitRecord, UNIT_IMAGE_SIZE, kUnitSections},
    {TrailerKind::PatchRecord, PATCH_IMAGE_SIZE, kPatchSections},
    {TrailerKind::NameRecord, NAME_IMAGE_SIZE, kNameSections},
    {TrailerKind::Scene, SCENE_IMAGE_SIZE, kSceneSections},
    {TrailerKind::CommonSetup, COMMON_SETUP_IMAGE_SIZE, kCommonSetupSections},
    {TrailerKind::ConsoleSetup, CONSOLE_SETUP_IMAGE_SIZE, kConsoleSetupSections},
    {TrailerKind::EngineSetup, ENGINE_SETUP_IMAGE_SIZE, kEngineSetupSections},
    {TrailerKind::TcEventList, TC_EVENT_IMAGE_SIZE, kTcEventSections},
    {TrailerKind::MidiTable, MIDI_IMAGE_SIZE, kMidiSections},
    {TrailerKind::Tracking, TRACKING_IMAGE_SIZE, kTrackingSections},
}};

}  // namespace

// The enumerator is the index, and the row's own kind is not compared, so a new kind needs its row
// at the matching position.
const TrailerBlock& TrailerBlockOf(TrailerKind kind) { return kTrailerBlocks[size_t(kind)]; }
