// Everything the program builds itself passes its own range checks untouched, and a check's
// output passes a second time.
#include <cstring>

#include "files/defaults/default_contents.h"
#include "files/defaults/library_init.h"
#include "tests/data/checks/check_fixture.h"

namespace checktest {
namespace {

// A copy of one record with the kind of check it needs; the name only serves the failure messages.
struct Block {
  std::string name;
  CheckedRecord kind;
  Bytes bytes;
};

// Collects one block for each record to be checked: blank and preset library entries, scene
// directory entries, every preset of unit, patch, name and scene, and the three setups.
std::vector<Block> ProgramBlocks() {
  std::vector<Block> blocks;
  // Copies the bytes at once, so the callers below can reuse or overwrite their buffers after each
  // call.
  const auto add = [&](std::string name, CheckedRecord kind, const uint8_t* bytes) {
    blocks.push_back({std::move(name), kind, Bytes(bytes, bytes + CheckedRecordSize(kind))});
  };
  struct Library {
    BuiltInLibrary library;
    CheckedRecord kind;
  };
  constexpr Library kLibraries[] = {
      {BuiltInLibrary::InputEq, CheckedRecord::InputEq},       {BuiltInLibrary::OutputEq, CheckedRecord::OutputEq},
      {BuiltInLibrary::InputComp, CheckedRecord::InputComp},   {BuiltInLibrary::OutputComp, CheckedRecord::OutputComp},
      {BuiltInLibrary::Gate, CheckedRecord::Gate},             {BuiltInLibrary::Effect, CheckedRecord::Effect},
      {BuiltInLibrary::Geq, CheckedRecord::Geq},               {BuiltInLibrary::InputView, CheckedRecord::InputChannel},
      {BuiltInLibrary::OutputView, CheckedRecord::OutputChannel},
  };
  for (const Library& l : kLibraries) {
    const size_t size = CheckedRecordSize(l.kind);
    // Room for the entries before the first user entry, which are the built-in ones.
    Bytes entries(size * CLibraryInit::FirstUserEntry(l.library));
    // The blank entry is built in the place of entry 0 and has to be added before SetPresets fills
    // the same buffer.
    CLibraryInit::BlankEntry(l.library, entries.data());
    add("blank " + std::to_string(int(l.kind)), l.kind, entries.data());
    CLibraryInit::SetPresets(l.library, entries.data());
    for (size_t n = 0; n < CLibraryInit::FirstUserEntry(l.library); ++n)
      add("preset " + std::to_string(int(l.kind)) + "/" + std::to_string(n), l.kind, entries.data() + size * n);
  }
  CLibraryInit init;
  // Sized for every scene slot, although only the built-in entries are checked.
  Bytes directory(kSceneDirRecordSize * kSceneSlotCount);
  init.SetPresetSceneEntries(directory.data());
  for (size_t n = 0; n < kBuiltInSceneCount; ++n)
    add("scene entry " + std::to_string(n), CheckedRecord::SceneDirectory, directory.data() + kSceneDirRecordSize * n);
  // Overwrites entry 0, which was already copied by the loop above.
  init.BlankSceneEntry(directory.data());
  add("blank scene entry", CheckedRecord::SceneDirectory, directory.data());

  // The upper bound is included, so preset 0 is built as well as 1 to kPresetCount.
  for (unsigned preset = 0; preset <= kPresetCount; ++preset) {
    const std::string p = std::to_string(preset);
    Bytes unit(UNIT_IMAGE_SIZE), patch(PATCH_IMAGE_SIZE), name(NAME_IMAGE_SIZE), scene(SCENE_IMAGE_SIZE);
    BuildDefaultUnitRecord(unit.data(), preset);
    BuildDefaultUnitNames(unit.data(), preset);
    BuildDefaultPatchRecord(patch.data(), preset);
    BuildDefaultNameRecord(name.data(), preset);
    BuildDefaultScene(scene.data(), preset);
    add("unit " + p, CheckedRecord::Unit, unit.data());
    add("patch " + p, CheckedRecord::Patch, patch.data());
    add("name " + p, CheckedRecord::Name, name.data());
    // Each section check gets its own copy of the scene, so a change made by one cannot hide a
    // fault from the next.
    for (CheckedRecord k : {CheckedRecord::SceneSlow, CheckedRecord::SceneQuick, CheckedRecord::SceneNormal})
      add("scene " + p + " section " + std::to_string(int(k)), k, scene.data());
  }
  Bytes common(COMMON_SETUP_IMAGE_SIZE), console(CONSOLE_SETUP_IMAGE_SIZE), engine(ENGINE_SETUP_IMAGE_SIZE);
  BuildDefaultCommonSetup(common.data());
  BuildDefaultConsoleSetup(console.data());
  BuildDefaultEngineSetup(engine.data());
  add("common setup", CheckedRecord::CommonSetup, common.data());
  add("console setup", CheckedRecord::ConsoleSetup, console.data());
  add("engine setup", CheckedRecord::EngineSetup, engine.data());
  return blocks;
}

TEST_F(CheckTest, EveryBlockTheProgramBuildsChecksClean) {
  for (Block& block : ProgramBlocks()) {
    // Kept to show that a check which reports nothing has not quietly changed the record either.
    const Bytes before = block.bytes;
    EXPECT_EQ(Check(block.kind, block.bytes), 0) << block.name << ": " << (lines.empty() ? "" : lines.front());
    EXPECT_TRUE(lines.empty()) << block.name;
    // The builders write their trailers high byte first, as the checks do.
    EXPECT_EQ(block.bytes, before) << block.name;
  }
}

// The program's blocks serve only for their kinds and sizes here, since their contents are
// replaced before the first check.
TEST_F(CheckTest, ACheckedBlockChecksCleanASecondTime) {
  for (Block& block : ProgramBlocks()) {
    // 37 is odd, so any 256 bytes in a row take every value once, and most fields are likely to
    // meet values outside their range. Byte 7, for example, is 270 cut to 14.
    for (size_t i = 0; i < block.bytes.size(); ++i) block.bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    // This result is ignored because corrections are expected. The corrected bytes stay in the
    // block, and the second check must find nothing more to correct.
    Check(block.kind, block.bytes);
    EXPECT_EQ(Check(block.kind, block.bytes), 0) << block.name << ": " << (lines.empty() ? "" : lines.front());
  }
}

}  // namespace
}  // namespace checktest
