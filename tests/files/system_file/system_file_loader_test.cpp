// The whole-system loader through the real program: a show is saved from a running data store
// with the real saver, the store is changed, and the file is loaded back into it.
#include "files/system_file/system_file_loader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <vector>

#include "data/io/unit_types.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "data/records/block_trailer.h"
#include "data/store/data_file_hooks.h"
#include "data/store/system_data.h"
#include "files/backups/data_folder.h"
#include "files/backups/system_data_files.h"
#include "files/defaults/default_contents.h"
#include "files/system_file/system_file_conversion.h"
#include "files/system_file/system_file_load_host.h"
#include "files/system_file/system_file_saver.h"
#include "platform/sys/message.h"
#include "tests/files/system_file/file_builder.h"
#include "tests/files/system_file_fixture.h"
#include "tests/support/recording_view.h"
#include "tests/support/temp_program_folder.h"

using namespace sysfile;
using sysfiletest::FileBuilder;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint16_t kConsoleVersion = 0x0150;
constexpr uint16_t kShowScenes[] = {10, 11, 57, 500, 999};

// The real host, with a hook on every trace line (the loader traces before each item it reads).
class TracedHost : public DataStoreLoadHost {
 public:
  using DataStoreLoadHost::DataStoreLoadHost;
  void Trace(const std::string& line) override {
    DataStoreLoadHost::Trace(line);
    lines.push_back(line);
    if (onTrace) onTrace(line);
  }
  std::vector<std::string> lines;
  std::function<void(const std::string&)> onTrace;
};

// What a comparison looks at: the library memory without the scene file numbers (a load gives
// every scene a new file) and without the sums left in empty slots, and each stored scene's
// data by slot.
struct ShowState {
  Bytes library;
  std::map<int, Bytes> scenes;
};

class SystemFileLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFileSlot::Set(&ProgramDataFiles());
    store = std::make_unique<CSystemData>();
    host = std::make_unique<TracedHost>(*store);
  }
  void TearDown() override {
    host.reset();
    store.reset();
    DataFileSlot::Set(nullptr);
  }

  CDataFiles& Files() { return *CurrentDataFiles(); }
  // A fresh store, which reads everything back from the files.
  void RestartStore() {
    host.reset();
    store.reset();
    store = std::make_unique<CSystemData>();
    host = std::make_unique<TracedHost>(*store);
  }
  fs::path ShowPath() const { return folder / "SHOW.VX4"; }

  // A scene with its data file; `fileNumber` given: into that file, in place of what it held.
  // `damage` changes the range-checked scene before it is written, as a foreign file would.
  void StoreScene(int slot, uint8_t pattern, int fileNumber = -1, const std::function<void(Bytes&)>& damage = {}) {
    Bytes scene(SCENE_IMAGE_SIZE);
    BuildDefaultScene(scene.data(), 0);
    for (size_t i = 100; i < 2600; i += 7) scene[i] = uint8_t(pattern + i);
    // The store holds its data range-checked, as every path into it checks.
    for (CheckedRecord check : {CheckedRecord::SceneSlow, CheckedRecord::SceneQuick, CheckedRecord::SceneNormal}) {
      Files().Environment().CheckRecord(check, scene.data(), slot);
    }
    if (damage) damage(scene);
    RefreshTrailerChecksums(scene.data(), TrailerKind::Scene, ChecksumOrder::HighFirst);
    if (fileNumber < 0) fileNumber = Files().AllocSceneFileNumber();
    ASSERT_GE(fileNumber, 0);
    ASSERT_EQ(Files().WriteDataFile(scene.data(), scene.size(), SceneFileName(fileNumber)), 1);
    uint8_t* record = Files().SceneDirectoryRecord(slot);
    std::memset(record, ' ', kSceneDirRecordSize);
    std::snprintf(reinterpret_cast<char*>(record), 17, "SCENE %-10d", slot);
    std::memset(record + kSceneDirTitleEnd, 0, kSceneDirStatusAt - kSceneDirTitleEnd);
    record[kSceneDirStatusAt] = kStatusStored;
    record[kSceneDirUnitLinkAt] = 12;
    std::memset(record + 53, 0, 4);
    WriteLe16(record + kSceneDirFileNumberAt, uint16_t(fileNumber));
    const TrailerBlock& block = TrailerBlockOf(TrailerKind::Scene);
    for (size_t s = 0; s < block.sections.size(); ++s) {
      WriteLe16(record + kSceneDirSumsAt + 2 * s,
                ReadStoredChecksum(scene.data() + block.sections[s].tagOffset + 2, ChecksumOrder::HighFirst));
    }
    record[81] = 0;
  }

  // A stored entry of every library, in the form the file carries it.
  void StoreLibraries(uint8_t pattern) {
    uint8_t* block = Files().LibraryMemory();
    for (int library = 0; library < kIndexedLibraryKinds; ++library) {
      uint8_t* entry = IndexRegionOf(library).Record(block, 20 + library);
      std::memset(entry, 'A' + pattern % 20, kTitleSize);
      std::memset(entry + kTitleSize, 0, kLibraryHeaderSize - kTitleSize);
      entry[kLibraryStatusAt] = kStatusStored;
      uint8_t* data = DataRegionOf(library).Record(block, 20 + library);
      data[10] = pattern;
      const CheckedRecord checks[] = {CheckedRecord::Unit, CheckedRecord::Patch, CheckedRecord::Name};
      Files().Environment().CheckRecord(checks[library], data, 20 + library);
      const TrailerKind kinds[] = {TrailerKind::UnitRecord, TrailerKind::PatchRecord, TrailerKind::NameRecord};
      RefreshTrailerChecksums(data, kinds[library], ChecksumOrder::HighFirst);
    }
    for (int kind = kKindInputView; kind <= kKindGeq; ++kind) {
      const RecordLayout& layout = LibraryRecordLayout(kind);
      Bytes file(layout.fileSize);
      for (size_t i = 0; i < file.size(); ++i) file[i] = uint8_t(pattern + kind + i * 3);
      file[16] = kStatusStored;
      uint8_t memory[256];
      FromFileRecord(layout, file.data(), memory);
      std::memset(memory + 16, ' ', 3);
      uint8_t* entry = LibraryEntry(kind, kKinds[kind].userRange.first + 1);
      std::memcpy(entry, memory, layout.memorySize);
      const CheckedRecord checks[] = {CheckedRecord::InputChannel, CheckedRecord::OutputChannel, CheckedRecord::InputEq,
                                      CheckedRecord::OutputEq,     CheckedRecord::Gate,          CheckedRecord::InputComp,
                                      CheckedRecord::OutputComp,   CheckedRecord::Effect,        CheckedRecord::Geq};
      Files().Environment().CheckRecord(checks[kind - kKindInputView], entry, kKinds[kind].userRange.first + 1);
    }
  }

  uint8_t* LibraryEntry(int kind, uint32_t n) {
    static const LibraryRegion* regions[] = {&kInputViewRegion, &kOutputViewRegion, &kInputEqRegion,
                                             &kOutputEqRegion,  &kGateRegion,       &kInputCompRegion,
                                             &kOutputCompRegion, &kEffectRegion,    &kGeqRegion};
    return regions[kind - kKindInputView]->Record(Files().LibraryMemory(), n);
  }

  void StoreShow() {
    for (uint16_t slot : kShowScenes) StoreScene(slot, uint8_t(slot));
    StoreLibraries(7);
    // A protected entry keeps its file like a stored one.
    IndexRegionOf(kLibraryKindName).Record(Files().LibraryMemory(), 20 + kLibraryKindName)[kLibraryStatusAt] = kStatusProtected;
    store->m_abyEngineSetup[0][100] = 0x5A;
    store->m_abyConsoleSetup[0][200] = 0x33;
    store->m_abyCommonSetup[60] = 0x44;
    store->m_abySampleLongNames[5] = 'Q';
    store->m_abyTcEvent[100] = 0x21;
    store->m_abyMidi[300] = 0x12;
    CheckSetups();
  }
  void CheckSetups() {
    DataStoreEnvironment& env = Files().Environment();
    env.CheckRecord(CheckedRecord::CommonSetup, store->m_abyCommonSetup, 0);
    env.CheckRecord(CheckedRecord::ConsoleSetup, store->m_abyConsoleSetup[0], 0);
    for (int e = 0; e < 2; ++e) env.CheckRecord(CheckedRecord::EngineSetup, store->m_abyEngineSetup[e], e);
  }

  // What the store's own scene and library stores would have written.
  void PersistLibraries() {
    for (size_t id = 0; id < kLibraryFileCount; ++id) ASSERT_EQ(Files().SaveLibraryFile(LibraryFileId(id)), 0);
    for (int library = 0; library < kIndexedLibraryKinds; ++library) {
      for (size_t e = 0; e < kIndexedLibraryEntries; ++e) {
        if (IndexRegionOf(library).Record(Files().LibraryMemory(), e)[kLibraryStatusAt] != kStatusStored) continue;
        const LibraryRegion& data = DataRegionOf(library);
        ASSERT_EQ(Files().WriteDataFile(data.Record(Files().LibraryMemory(), e), data.recordSize,
                                        NumberedName(LibraryDataFileFormat(library), int(e))),
                  1);
      }
    }
  }

  // A different show in the running store.
  void ChangeLive() {
    CLibraryInit init;
    init.BlankSceneEntry(Files().SceneDirectoryRecord(57));
    StoreScene(58, 0x99);
    StoreScene(10, 0x42);
    StoreLibraries(9);
    store->m_abyEngineSetup[0][100] = store->m_abyEngineSetup[1][100] = 0x01;
    store->m_abyConsoleSetup[0][200] = 0x02;
    store->m_abyCommonSetup[47] ^= 0x01;
    store->m_abyConsoleSetup[0][130] = 1;
    PersistLibraries();
  }

  ShowState State() {
    ShowState state;
    state.library.assign(Files().LibraryMemory(), Files().LibraryMemory() + kLibraryMemorySize);
    for (int slot = 0; slot < int(kSceneSlotCount); ++slot) {
      uint8_t* record = state.library.data() + kSceneDirRecordSize * slot;
      if (IsStoredStatus(record[kSceneDirStatusAt])) {
        Bytes scene(SCENE_IMAGE_SIZE);
        EXPECT_EQ(Files().ReadDataFile(scene.data(), scene.size(), SceneFileName(ReadLe16(record + kSceneDirFileNumberAt))), 1);
        state.scenes[slot] = scene;
      } else {
        std::memset(record + kSceneDirSumsAt, 0, 6);   // an empty slot's leftover sums mean nothing
      }
      WriteLe16(record + kSceneDirFileNumberAt, 0);
    }
    return state;
  }

  void ExpectSameShow(const ShowState& expected) {
    const ShowState now = State();
    EXPECT_EQ(now.scenes.size(), expected.scenes.size());
    for (const auto& [slot, data] : expected.scenes) {
      ASSERT_TRUE(now.scenes.count(slot)) << "scene " << slot;
      EXPECT_TRUE(now.scenes.at(slot) == data) << "scene " << slot;
    }
    size_t differences = 0, first = 0;
    for (size_t i = 0; i < kLibraryMemorySize; ++i) {
      if (now.library[i] != expected.library[i] && differences++ == 0) first = i;
    }
    EXPECT_EQ(differences, 0u) << "first at " << first;
  }

  void Save() {
    DataStoreSaveSource source(Files().Images(), store->m_szAppDir, kConsoleVersion, store->m_abyTcEvent[0]);
    CSystemFileSaver saver(source);
    showfixture::SelectWholeShow(saver);
    ASSERT_EQ(saver.Save(ShowPath(), nullptr), kResultDone);
  }

  // A whole-show load, as the LOAD page's defaults set it.
  int Load(const fs::path& path, const FileOperationContext& context = {}) {
    CSystemFileLoader loader(Files(), *host, context);
    showfixture::SelectWholeLoad(loader);
    return loader.Load(path);
  }

  void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  // Every file of a folder by name, with its bytes.
  static std::map<std::string, Bytes> FolderFiles(const fs::path& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& e : fs::directory_iterator(folder)) files[e.path().filename().string()] = showfixture::ReadAll(e.path());
    return files;
  }

  bool LeftOver(const char* suffix) {
    for (const auto& e : fs::recursive_directory_iterator(folder.Path())) {
      if (e.path().string().ends_with(suffix)) return true;
    }
    return false;
  }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
  std::unique_ptr<TracedHost> host;
};

TEST_F(SystemFileLoaderTest, ASavedShowLoadsBackOverAChangedStore) {
  StoreShow();
  const ShowState saved = State();
  const Bytes engineA(store->m_abyEngineSetup[0], store->m_abyEngineSetup[0] + ENGINE_SETUP_IMAGE_SIZE);
  const uint8_t engineByte = store->m_abyEngineSetup[0][100], consoleByte = store->m_abyConsoleSetup[0][200],
                commonByte = store->m_abyCommonSetup[60];
  Save();
  ChangeLive();
  for (int library = 0; library < kIndexedLibraryKinds; ++library) {
    const Bytes other(DataRegionOf(library).recordSize, 0xEE);
    ASSERT_EQ(Files().WriteDataFile(other.data(), other.size(), NumberedName(LibraryDataFileFormat(library), 20 + library)), 1);
  }
  const uint8_t liveEngineFlags = store->m_abyCommonSetup[47];
  const uint8_t liveEngineSelection = store->m_abyConsoleSetup[0][130];

  ASSERT_EQ(Load(ShowPath()), kResultDone);
  ExpectSameShow(saved);
  // The show's own setup bytes come from the file; the running system's engines stay.
  EXPECT_EQ(store->m_abyEngineSetup[0][100], engineByte);
  EXPECT_EQ(store->m_abyConsoleSetup[0][200], consoleByte);
  EXPECT_EQ(store->m_abyCommonSetup[60], commonByte);
  EXPECT_EQ(store->m_abySampleLongNames[5], 'Q');
  EXPECT_EQ(store->m_abyTcEvent[100], 0x21);
  EXPECT_EQ(store->m_abyMidi[300], 0x12);
  EXPECT_EQ(store->m_abyCommonSetup[47], liveEngineFlags);
  EXPECT_EQ(store->m_abyConsoleSetup[0][130], liveEngineSelection);
  EXPECT_TRUE(HasValidTrailers(store->m_abyEngineSetup[0], TrailerKind::EngineSetup));
  EXPECT_TRUE(HasValidTrailers(store->m_abyCommonSetup, TrailerKind::CommonSetup));
  EXPECT_EQ(std::memcmp(store->m_abyEngineSetup[0] + 300, engineA.data() + 300, 4), 0);
  EXPECT_FALSE(LeftOver(".bak"));
  EXPECT_FALSE(LeftOver(".new"));
  // Scene, unit, patch and name replaced, setup and MIDI (0x10), TC (0x30).
  EXPECT_EQ(store->GetLoadChangeMask(), 0x3F);
  // Every stored entry's file holds what was loaded, a protected one's too.
  for (int library = 0; library < kIndexedLibraryKinds; ++library) {
    const LibraryRegion& data = DataRegionOf(library);
    Bytes file(data.recordSize);
    ASSERT_EQ(Files().ReadDataFile(file.data(), file.size(), NumberedName(LibraryDataFileFormat(library), 20 + library)), 1);
    EXPECT_TRUE(std::equal(file.begin(), file.end(), data.Record(Files().LibraryMemory(), 20 + library))) << library;
  }
  // The directory and library files hold the show too: a restarted store reads it back.
  RestartStore();
  ExpectSameShow(saved);
}

TEST_F(SystemFileLoaderTest, ALoadedSceneIsRepairedBeforeItIsStored) {
  constexpr int kSlot = 57;
  constexpr int kMatrixDelay = 18804 + 2 * 3;   // MATRIX 4
  constexpr int kMixComp = 17232 + 8 * 5;       // MIX 6, byte 0: the type in bits 4-6
  StoreShow();
  StoreScene(kSlot, uint8_t(kSlot), -1, [&](Bytes& scene) {
    scene[kMatrixDelay] = 60000 >> 8;
    scene[kMatrixDelay + 1] = 60000 & 0xFF;
    scene[kMixComp] = 0x50;
  });
  Save();
  ChangeLive();
  ASSERT_EQ(Load(ShowPath()), kResultDone);
  const uint8_t* record = Files().SceneDirectoryRecord(kSlot);
  Bytes scene(SCENE_IMAGE_SIZE);
  ASSERT_EQ(Files().ReadDataFile(scene.data(), scene.size(), SceneFileName(ReadLe16(record + kSceneDirFileNumberAt))), 1);
  EXPECT_EQ(scene[kMatrixDelay], 0);
  EXPECT_EQ(scene[kMatrixDelay + 1], 0);
  EXPECT_EQ(scene[kMixComp], 0x00);
  EXPECT_TRUE(HasValidTrailers(scene.data(), TrailerKind::Scene));
}

TEST_F(SystemFileLoaderTest, LoadedGpiOutputStatesFollowTheirAssignments) {
  // Port 0: P equal to Q, its Q is turned. Port 1 holds an assignment (function 13, mode 1)
  // whose state follows P on engine B, the engine the file selected.
  constexpr int kRecordSize = 8, kFollowsActive = 13;
  StoreShow();
  uint8_t* console = store->m_abyConsoleSetup[0];
  console[CS_GPI_MODE] = 0;
  console[CS_GPI_ACTIVE] = 0x03;
  console[CS_GPI_STATE] = 0x01;
  uint8_t* follows = console + CS_GPI_RECORDS + kRecordSize;
  follows[0] = kFollowsActive;
  follows[1] = follows[3] = 1;
  uint8_t* engine = store->m_abyEngineSetup[0];
  engine[ES_GPI_MODE] = 0;
  engine[ES_GPI_ACTIVE] = engine[ES_GPI_STATE] = 0x00;
  store->m_abyCommonSetup[CM_SYSTEM] |= 0x01;   // a two-engine show
  console[CS_SELECTED_ENGINE] = 1;
  CheckSetups();
  Save();
  ChangeLive();
  ASSERT_EQ(Load(ShowPath()), kResultDone);
  EXPECT_EQ(store->m_abyConsoleSetup[0][CS_GPI_STATE] & 0x03, 0x02);
  EXPECT_EQ(store->m_abyEngineSetup[0][ES_GPI_STATE] & 0x01, 0x01);
}

// The show's GPI outputs are set up for the engine it was made with: a normal output takes
// the state opposite to its active level; a fader-start record (function 13, engine form)
// follows its active level when that engine is B.
TEST_F(SystemFileLoaderTest, GpiOutputStatesFollowTheShowsEngine) {
  StoreShow();
  constexpr int kFaderStart = 13, kFaderStartGpi = 2;
  store->m_abyCommonSetup[CM_SYSTEM] |= 0x01;
  store->m_abyConsoleSetup[0][CS_SELECTED_ENGINE] = 1;
  struct Image {
    uint8_t* image;
    int records, mode, active, state;
  };
  const Image images[] = {
      {store->m_abyConsoleSetup[0], CS_GPI_RECORDS, CS_GPI_MODE, CS_GPI_ACTIVE, CS_GPI_STATE},
      {store->m_abyEngineSetup[1], ES_GPI_RECORDS, ES_GPI_MODE, ES_GPI_ACTIVE, ES_GPI_STATE},
  };
  for (const Image& g : images) {
    uint8_t* record = g.image + g.records + USER_KEY_RECORD_SIZE * kFaderStartGpi;
    record[0] = kFaderStart;
    record[1] = record[3] = 1;
    g.image[g.mode] = 0x01;     // output 0 is not a GPI output: left as it is
    g.image[g.active] = 0x0F;
    g.image[g.state] = 0x0B;    // outputs 0, 1, 3 agree with their active level, output 2 does not
  }
  CheckSetups();
  for (const Image& g : images) ASSERT_EQ(g.image[g.state], 0x0B);
  Save();
  ChangeLive();
  for (const Image& g : images) g.image[g.state] = 0;

  ASSERT_EQ(Load(ShowPath()), kResultDone);
  // 0 kept, 1 and 3 turned round, 2 takes its active level, 4-7 opposite to their clear level.
  for (const Image& g : images) EXPECT_EQ(g.image[g.state], 0xF5) << "image at " << g.records;
}

TEST_F(SystemFileLoaderTest, HeaderOnlyFileBlanksWhatItSelectsAndShortFileIsRefused) {
  StoreShow();
  {
    DataStoreSaveSource source(Files().Images(), store->m_szAppDir, kConsoleVersion, 0);
    CSystemFileSaver saver(source);
    saver.SetOptions(sysfile::kModeCategories, 0);
    saver.SetRange(0, 10);
    saver.SetRange(1, 999);
    saver.SetKindSelected(kKindScene, true);
    // No scene is stored in that file's eyes: clear them for the save only.
    for (uint16_t slot : kShowScenes) Files().SceneDirectoryRecord(slot)[kSceneDirStatusAt] = kStatusEmpty;
    ASSERT_EQ(saver.Save(ShowPath(), nullptr), kResultDone);
    for (uint16_t slot : kShowScenes) Files().SceneDirectoryRecord(slot)[kSceneDirStatusAt] = kStatusStored;
  }
  ASSERT_EQ(fs::file_size(ShowPath()), kMainHeaderSize);
  const Bytes header = showfixture::ReadAll(ShowPath());

  WriteFile(folder / "SHORT.VX4", Bytes(header.begin(), header.begin() + 100));
  const ShowState before = State();
  EXPECT_EQ(Load(folder / "SHORT.VX4"), kResultReadFailed);
  ExpectSameShow(before);
  EXPECT_EQ(Load(folder / "MISSING.VX4"), kResultNotFound);

  EXPECT_EQ(Load(ShowPath()), kResultDone);
  for (uint16_t slot : kShowScenes) EXPECT_EQ(Files().GetSceneStatus(slot), kStatusEmpty) << slot;
  EXPECT_EQ(Files().GetSceneStatus(0), kStatusBuiltIn);
  EXPECT_FALSE(LeftOver(".bak"));
}

// A link error that comes while the apply step runs: the load stands either way; after blocks
// it ends with 255, a file of its header alone ends as a success.
TEST_F(SystemFileLoaderTest, AnAbortDuringTheApplyStepKeepsTheLoadAndStopsOnlyAfterBlocks) {
  StoreShow();
  Save();
  const ShowState saved = State();
  const Bytes file = showfixture::ReadAll(ShowPath());
  MainHeader header{};
  std::copy_n(file.begin(), header.size(), header.begin());
  for (int kind : {kKindSetup, kKindTc, kKindMidi}) SetHeaderFlag(header, kind, kFlagNotIncluded);
  WriteFile(folder / "HEADER.VX4", Bytes(header.begin(), header.end()));
  struct Case {
    const char* name;
    fs::path path;
    int result;
    std::function<void()> check;
  };
  const Case cases[] = {
      {"blocks", ShowPath(), kResultAborted, [&] { ExpectSameShow(saved); }},
      {"header alone", folder / "HEADER.VX4", kResultDone,
       [&] { for (uint16_t slot : kShowScenes) EXPECT_EQ(Files().GetSceneStatus(slot), kStatusEmpty) << slot; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChangeLive();
    std::atomic<int32_t> abort{0};
    host->onTrace = [&](const std::string& line) {
      if (line.starts_with("[DataLoadSceneDataBakDelete]")) abort = 1;
    };
    EXPECT_EQ(Load(c.path, {nullptr, nullptr, &abort}), c.result);
    host->onTrace = nullptr;
    EXPECT_EQ(abort.load(), 1) << "raised while the apply step ran";
    c.check();
  }
}

// A file that passes the format check and then changes under the load (a drive pulled, a file
// rewritten): what the blocks before the failure replaced goes back, also on disk.
TEST_F(SystemFileLoaderTest, FileCutOrDamagedDuringTheLoadLeavesEverythingAsBefore) {
  StoreShow();
  Save();
  const Bytes file = showfixture::ReadAll(ShowPath());
  ChangeLive();
  const ShowState before = State();

  struct Case {
    const char* name;
    std::function<void()> damage;
  };
  const size_t thirdScene = kMainHeaderSize + 2 * (kBlockHeaderSize + 20608);
  const Case cases[] = {
      {"cut inside a scene block", [&] { ASSERT_EQ(truncate(ShowPath().c_str(), off_t(thirdScene + 5000)), 0); }},
      {"unknown tag", [&] {
         Bytes damaged = file;
         std::memcpy(damaged.data() + thirdScene, "BOGUS   ", 8);
         WriteFile(ShowPath(), damaged);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(ShowPath(), file);
    int scenesRead = 0;
    host->onTrace = [&](const std::string& line) {
      if (line.starts_with("Reading SceneData") && ++scenesRead == 2) c.damage();
    };
    EXPECT_EQ(Load(ShowPath()), kResultReadFailed);
    host->onTrace = nullptr;
    ExpectSameShow(before);
    // The setup is the running one (the restore resets only the transient bytes).
    EXPECT_EQ(store->m_abyEngineSetup[0][100], 0x01);
    EXPECT_EQ(store->m_abyConsoleSetup[0][200], 0x02);
  }
  RestartStore();
  ExpectSameShow(before);
}

// Refused after the scene backups were made: they go again, and the MIDI busy mark the load
// set ends.
TEST_F(SystemFileLoaderTest, ACutFileFailsTheFormatCheckBeforeAnythingChanges) {
  StoreShow();
  Save();
  ChangeLive();
  const ShowState before = State();
  const auto sceneFolder = FolderFiles(DataFilePath(store->m_szAppDir, "Data\\Scene"));
  ASSERT_EQ(truncate(ShowPath().c_str(), off_t(kMainHeaderSize + 30000)), 0);
  EXPECT_EQ(Load(ShowPath()), kResultIllegalFormat);
  ExpectSameShow(before);
  EXPECT_EQ(FolderFiles(DataFilePath(store->m_szAppDir, "Data\\Scene")), sceneFolder);
  EXPECT_EQ(store->m_bMidiBusy, 0);
}

TEST_F(SystemFileLoaderTest, ALibraryFolderThatCannotBeWrittenGivesThreeAndLosesNothing) {
  StoreShow();
  Save();
  ChangeLive();
  const ShowState before = State();
  const Bytes effects = showfixture::ReadAll(DataFilePath(store->m_szAppDir, "Data\\Lib\\Effect.dat"));
  const fs::path lib = DataFilePath(store->m_szAppDir, "Data\\Lib");
  fs::permissions(lib, fs::perms::owner_write, fs::perm_options::remove);
  // Root writes anyway: a folder where the new file would go stops it all the same.
  const fs::path blocker = lib / "Effect.dat.new";
  if (geteuid() == 0) {
    fs::create_directories(blocker / "in-the-way");
  }
  const int result = Load(ShowPath());
  fs::permissions(lib, fs::perms::owner_write, fs::perm_options::add);
  fs::remove_all(blocker);
  EXPECT_EQ(result, kResultWriteFailed);
  ExpectSameShow(before);
  EXPECT_EQ(store->GetLoadChangeMask(), 0) << "nothing of the load is announced";
  EXPECT_EQ(showfixture::ReadAll(DataFilePath(store->m_szAppDir, "Data\\Lib\\Effect.dat")), effects);
  EXPECT_FALSE(LeftOver(".new"));
  RestartStore();
  ExpectSameShow(before);
}

// The scene files go in first. A file after them that cannot replace its old one (the scene
// directory, with a folder in its way) gives 3, and the scene files the load had replaced come
// back from their backups.
TEST_F(SystemFileLoaderTest, AFileThatCannotReplaceItsOldOneAfterTheScenesGivesThreeAndTheScenesComeBack) {
  StoreShow();
  Save();
  // The load gives its scenes the lowest free numbers: those the running scenes have, so the
  // running scenes' own files are replaced.
  for (uint16_t slot : {11, 500}) StoreScene(slot, uint8_t(0x60 + slot), Files().SceneFileNumberOf(slot));
  PersistLibraries();
  const ShowState before = State();
  const fs::path directory = DataFilePath(store->m_szAppDir, "Data\\Scene\\Scene.dat");
  const fs::path kept = directory.string() + ".kept";
  fs::rename(directory, kept);
  fs::create_directories(directory / "in-the-way");
  const int result = Load(ShowPath());
  fs::remove_all(directory);
  fs::rename(kept, directory);
  EXPECT_EQ(result, kResultWriteFailed);
  ExpectSameShow(before);
  EXPECT_FALSE(LeftOver(".new"));
  EXPECT_FALSE(LeftOver(".bak"));
  RestartStore();
  ExpectSameShow(before);
}

TEST_F(SystemFileLoaderTest, StopWhileManyScenesRemainEmptiesTheSceneRange) {
  for (int slot = 10; slot < 40; ++slot) StoreScene(slot, uint8_t(slot));
  Save();
  plat::QueuePump pump;
  testsupport::RecordingView view;
  std::atomic<int32_t> cancel{0};
  int scenesRead = 0;
  host->onTrace = [&](const std::string& line) {
    if (line.starts_with("Reading SceneData") && ++scenesRead == 5) cancel = 1;
  };
  EXPECT_EQ(Load(ShowPath(), {&view, &cancel, nullptr}), kResultCanceled);
  for (int slot = 10; slot < 40; ++slot) EXPECT_EQ(Files().GetSceneStatus(slot), kStatusEmpty) << slot;
  EXPECT_FALSE(LeftOver(".bak"));
  pump.ProcessPending();
  const auto buttons = view.MessagesOf(WMU_FILE_PROGRESS_BUTTON);
  ASSERT_FALSE(buttons.empty());
  bool stopShown = false;
  for (const auto& m : buttons) stopShown |= m.wParam == kProgressButtonStop;
  EXPECT_TRUE(stopShown);
  bool cancelText = false;
  for (const auto& m : view.MessagesOf(WMU_FILE_PROGRESS_TEXT)) cancelText |= m.wParam == kProgressTextCancel;
  EXPECT_TRUE(cancelText);
  const auto positions = view.MessagesOf(WMU_FILE_PROGRESS_POS);
  ASSERT_FALSE(positions.empty());
  EXPECT_EQ(positions.back().wParam, 100u);
}

TEST_F(SystemFileLoaderTest, OneKindMovedToAnotherRange) {
  for (int slot = 10; slot <= 25; ++slot) StoreScene(slot, uint8_t(slot));
  Save();
  CSystemFileLoader loader(Files(), *host);
  loader.SetOptions(sysfile::kModeMapped, kKindScene);
  const uint16_t words[] = {20, 30, 500, 510};
  for (unsigned i = 0; i < 4; ++i) loader.SetRange(i, words[i]);
  loader.SetKindSelected(kKindScene, true);
  ASSERT_EQ(loader.Load(ShowPath()), kResultDone);
  for (int slot = 500; slot <= 505; ++slot) EXPECT_EQ(Files().GetSceneStatus(slot), kStatusStored) << slot;
  EXPECT_EQ(Files().GetSceneStatus(506), kStatusEmpty);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Files().SceneDirectoryRecord(505)), 8), "SCENE 25");
  EXPECT_EQ(Files().GetSceneStatus(15), kStatusStored);   // the source stays
}

TEST_F(SystemFileLoaderTest, WorkerThreadPostsTheResult) {
  StoreShow();
  Save();
  plat::QueuePump pump;
  testsupport::RecordingView view;
  auto loader = std::make_unique<CSystemFileLoader>(Files(), *host, FileOperationContext{&view, nullptr, nullptr});
  showfixture::SelectWholeLoad(*loader);
  CSystemFileLoadThread worker;
  ASSERT_TRUE(worker.Start(std::move(loader), ShowPath(), &view));
  ASSERT_TRUE(pump.RunUntil([&] { return !view.MessagesOf(WMU_FILE_LOAD_COMPLETE).empty(); }, 20000));
  EXPECT_TRUE(worker.Join(1000));
  EXPECT_EQ(view.MessagesOf(WMU_FILE_LOAD_COMPLETE)[0].lParam, kResultDone);
  EXPECT_EQ(view.Messages().back().msg, WMU_FILE_LOAD_COMPLETE);
}

// A version-1 file carries a 12016-byte TC event list and a 4272-byte MIDI table; both come in
// at their current sizes, the MIDI table keeping the running system's bytes the file lacks.
TEST_F(SystemFileLoaderTest, AVersionOneFileGetsTheCurrentTcAndMidiLayout) {
  FileBuilder old(1);
  old.Include(kKindTc).Include(kKindMidi);
  const auto block = [&](int kind, size_t size, const std::function<uint8_t(size_t)>& byte) {
    Bytes data(size);
    for (size_t i = 0; i < size; ++i) data[i] = byte(i);
    old.Block(kind, 0, data);
  };
  block(kKindTc, 12016, [](size_t i) { return i == 0 ? uint8_t(0x83) : uint8_t(i * 5 + 1); });
  block(kKindMidi, 4272, [](size_t i) { return uint8_t(i * 3 + 2); });
  const Bytes file = old.Contents();
  WriteFile(ShowPath(), file);
  std::memset(store->m_abyMidi + 4120, 0x6B, 220);
  const Bytes common(store->m_abyCommonSetup, store->m_abyCommonSetup + COMMON_SETUP_IMAGE_SIZE);
  constexpr size_t kCommonSetupShowBytes = 124;

  ASSERT_EQ(Load(ShowPath()), kResultDone);
  const uint8_t* tc = store->m_abyTcEvent;
  const uint8_t* oldTc = file.data() + kMainHeaderSize + kBlockHeaderSize;
  EXPECT_EQ(tc[0], 0x82);
  EXPECT_EQ(std::memcmp(tc + 1, oldTc + 1, 4009), 0);
  EXPECT_EQ(tc[4050], oldTc[4090]);   // event 10
  EXPECT_EQ(tc[4051], oldTc[4091]);
  EXPECT_EQ(tc[4052], 0);
  EXPECT_TRUE(HasValidTrailers(tc, TrailerKind::TcEventList));
  const uint8_t* midi = store->m_abyMidi;
  const uint8_t* oldMidi = oldTc + 12016 + kBlockHeaderSize;
  EXPECT_EQ(std::memcmp(midi + 10, oldMidi + 10, 4100), 0);
  EXPECT_EQ(midi[5], 0);
  EXPECT_EQ(midi[4120], 0x6B);
  EXPECT_EQ(midi[4339], 0x6B);
  EXPECT_TRUE(HasValidTrailers(midi, TrailerKind::MidiTable));
  // No setup came with the file (the backups taken before the load renew only the trailer).
  EXPECT_EQ(std::memcmp(store->m_abyCommonSetup, common.data(), kCommonSetupShowBytes), 0);
}

// The setup merge: what belongs to the running system stays, what a show from a single-engine
// system lacks comes from engine A, and the tracking of a pair whose bits disagree is dropped.
TEST_F(SystemFileLoaderTest, TheMergeKeepsTheRunningSystemAndSquaresTheShowWithIt) {
  StoreShow();
  uint8_t* engineA = store->m_abyEngineSetup[0];
  uint8_t* tracking = store->m_abyTracking;
  engineA[150] = 0x21;                 // engine A's show bytes, B to follow them
  engineA[600] = 0x22;
  store->m_abyCommonSetup[CM_SAMPLING_MODE] = 1;
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  tracking[32] = 0x01;                 // input 1 tracks, input 2 does not
  tracking[64] = 6;
  tracking[65] = 2;
  CheckSetups();
  Save();
  ChangeLive();
  store->m_abyEngineSetup[1][150] = store->m_abyEngineSetup[1][600] = 0x44;
  store->m_abyEngineSetup[1][20] = 0x55;   // connection bytes of the running engine B
  // Inputs 1 and 2 paired in the current scene.
  store->m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0)] |= 0x01;
  ASSERT_TRUE(::IsInputChannelPaired(*store, 0));
  const uint8_t runningCommon47 = store->m_abyCommonSetup[CM_SYSTEM];
  ASSERT_EQ(runningCommon47 & 1, 1) << "the running system has two engines";

  ASSERT_EQ(Load(ShowPath()), kResultDone);
  const uint8_t* engineB = store->m_abyEngineSetup[1];
  EXPECT_EQ(engineB[150], 0x21);
  EXPECT_EQ(engineB[600], 0x22);
  EXPECT_EQ(engineB[20], 0x55);
  EXPECT_EQ(store->m_abyCommonSetup[CM_SYSTEM], runningCommon47);
  // Offline both come from the file.
  EXPECT_EQ(store->m_abyCommonSetup[CM_SAMPLING_MODE], 1);
  EXPECT_EQ(store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER], 1);
  // Every library came with the show: no library recall number is left.
  for (int at = 96; at < 120; ++at) EXPECT_EQ(store->m_abyConsoleSetup[0][at], 0xFF) << at;
  EXPECT_EQ(tracking[32] & 0x03, 0);
  EXPECT_EQ(tracking[64], 0);
  EXPECT_EQ(tracking[65], 0);
  EXPECT_TRUE(HasValidTrailers(tracking, TrailerKind::Tracking));
  EXPECT_TRUE(HasValidTrailers(engineB, TrailerKind::EngineSetup));
}

// A version-1 SETUP run: bytes that moved come to their new places (an engine row to both
// engines), new bytes and bits get their defaults over what moved there, and the remembered
// pages follow the new page order.
TEST_F(SystemFileLoaderTest, AVersionOneSetupIsMovedToTheCurrentLayout) {
  Bytes common(store->m_abyCommonSetup, store->m_abyCommonSetup + COMMON_SETUP_IMAGE_SIZE);
  Bytes console(store->m_abyConsoleSetup[0], store->m_abyConsoleSetup[0] + CONSOLE_SETUP_IMAGE_SIZE);
  const Bytes engine(store->m_abyEngineSetup[0], store->m_abyEngineSetup[0] + ENGINE_SETUP_IMAGE_SIZE);
  common[100] = 1;                      // to Common 52
  common[26] = 1;                       // to Common 53, where the new byte's 0 wins
  common[91] = 0x01;                    // bit 0 to Common 90 bit 2, bit 1 (clear) to bit 3
  common[90] = 0x08;
  common[CM_SYSTEM] = 1;                // a two-engine show: each engine gets the moved bytes itself
  console[209] = 0x08;                  // bit 3 to Common 33 bit 2
  console[237] = 0x01;                  // bit 0 to bit 1
  for (int i = 0; i < 16; ++i) console[246 + i] = uint8_t(0x10 + i);   // to Engine 666..681
  console[CS_FUNCTION_PAGE + 2] = 1;    // page 1 of function 2 is page 2 now
  console[CS_SELECTED_ENGINE] = 0;

  FileBuilder old(1);
  old.Include(kKindSetup);
  const Bytes longNames(SAMPLE_LONG_NAMES_SIZE, ' '), shortNames(SAMPLE_SHORT_NAMES_SIZE, ' ');
  const Bytes tracking(TRACKING_IMAGE_SIZE, 0);
  const std::pair<const char*, const Bytes*> run[] = {
      {"COMMON  ", &common},     {"CONSOLE ", &console},     {"ENGINEA ", &engine}, {"ENGINEB ", &engine},
      {"SAMPLEL ", &longNames}, {"SAMPLES ", &shortNames}, {"TRKMEM  ", &tracking},
  };
  for (const auto& [subTag, data] : run) old.Setup(subTag, *data);
  WriteFile(ShowPath(), old.Contents());

  ASSERT_EQ(Load(ShowPath()), kResultDone);
  const uint8_t* c = store->m_abyCommonSetup;
  const uint8_t* k = store->m_abyConsoleSetup[0];
  EXPECT_EQ(c[52], 1);
  EXPECT_EQ(c[53], 0);
  EXPECT_EQ(c[90] & 0x0C, 0x04);
  EXPECT_EQ(c[33] & 0x04, 0x04);
  EXPECT_EQ(c[57], 3);
  EXPECT_EQ(c[56], 3);
  EXPECT_EQ(k[237] & 0x06, 0x02);
  EXPECT_EQ(k[238], 32);
  EXPECT_EQ(k[246], 70);
  EXPECT_EQ(k[188] & 0x08, 0x08);
  EXPECT_EQ(k[CS_FUNCTION_PAGE + 2], 2);
  for (int e = 0; e < 2; ++e) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(store->m_abyEngineSetup[e][666 + i], 0x10 + i) << e << "/" << i;
  }
}

// A version-0 UNIT entry is the first 768 bytes of a unit record: the port settings of slots
// without the one card that had them go, the names section is built, both checksums renewed.
TEST_F(SystemFileLoaderTest, AVersionZeroUnitEntryBecomesAWholeUnitRecord) {
  constexpr uint16_t kEntry = 20;
  constexpr uint8_t kCardWithPorts = 0x7D;
  FileBuilder old(0);
  old.Pair(kKindUnit, 0, 0);
  Bytes unit(kItemRecordSize + 768, 0);
  std::memcpy(unit.data(), "OLD UNIT        ", kTitleSize);
  unit[16] = kStatusStored;
  uint8_t* record = unit.data() + kItemRecordSize;
  record[UNIT_CARDS_AT] = kCardWithPorts;   // unit 0, slot 0
  record[UNIT_CARDS_AT + 1] = 0x10;         // unit 0, slot 1
  std::memset(record + 154, 0x01, 8);       // their port bytes
  old.Block(kKindUnit, kEntry, unit);
  WriteFile(ShowPath(), old.Contents());

  ASSERT_EQ(Load(ShowPath()), kResultDone);
  const uint8_t* index = IndexRegionOf(kLibraryKindUnit).Record(Files().LibraryMemory(), kEntry);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(index), 8), "OLD UNIT");
  EXPECT_EQ(index[kLibraryStatusAt], kStatusStored);
  const uint8_t* loaded = DataRegionOf(kLibraryKindUnit).Record(Files().LibraryMemory(), kEntry);
  EXPECT_EQ(loaded[154], 0x01);
  EXPECT_EQ(loaded[158], 0);
  EXPECT_EQ(loaded[2000], '-');
  EXPECT_EQ(ReadStoredChecksum(loaded + 766, ChecksumOrder::HighFirst), BlockChecksum(loaded, 764));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(loaded + 2972), 2), "UN");
  EXPECT_EQ(ReadStoredChecksum(loaded + 2974, ChecksumOrder::HighFirst), BlockChecksum(loaded + 768, 2204));
}

// ---- Pieces ---------------------------------------------------------------------------------

TEST(SystemFileLoadPieces, PercentAndAbbreviatedPaths) {
  EXPECT_EQ(PercentOf(1, 3), 33u);
  char out[16];
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(AbbreviatePath(out, "ABCDEFGHIJ", 8), 1);
  EXPECT_EQ(std::string(out, 9), "ABC..HIJ#");
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(AbbreviatePath(out, "ABCDEFGHIJ", 5), 0);
  EXPECT_EQ(out[0], '#');
  EXPECT_EQ(AbbreviatePath(out, "SHORT", 8), 1);
  EXPECT_EQ(std::string(out, 6), "SHORT#");
  EXPECT_EQ(AbbreviatePath(nullptr, "SHORT", 8), 0);
}

TEST(SystemFileLoadPieces, LoadRanges) {
  MainHeader header{};
  header[kOffFormatVersion] = kFormatVersionWritten;
  SetHeaderPair(header, kKindScene, {10, 25});
  SetHeaderPair(header, kKindEffect, {81, 199});
  LoadOptions mapped{sysfile::kModeMapped, kKindScene, {20, 30, 500, 510}, 0};
  const ItemRange r = ComputeLoadRange(header, mapped, kKindScene);
  EXPECT_EQ(r.first, 500);
  EXPECT_EQ(r.last, 505);
  EXPECT_EQ(DestinationOf(mapped, kKindScene, 25), 505);
  EXPECT_EQ(DestinationOf(mapped, kKindScene, 15), kAbsent);
  // Range words past the directory are held to it.
  SetHeaderPair(header, kKindScene, {10, 999});
  LoadOptions wide{sysfile::kModeMapped, kKindScene, {10, 999, 900, 1899}, 0};
  EXPECT_EQ(ComputeLoadRange(header, wide, kKindScene).last, 999);
  LoadOptions above{sysfile::kModeMapped, kKindScene, {0, 5, 0, 5}, 0};
  EXPECT_EQ(ComputeLoadRange(header, above, kKindScene).first, kAbsent);
  // Category mode: the file range clipped to the selection; old files' libraries by kind.
  LoadOptions categories{sysfile::kModeCategories, 0, {100, 200}, 0x0801};
  EXPECT_EQ(ComputeLoadRange(header, categories, kKindScene).first, 100);
  EXPECT_EQ(DestinationOf(categories, kKindScene, 50), kAbsent);
  EXPECT_EQ(DestinationOf(categories, kKindScene, 150), 150);
  header[kOffFormatVersion] = 4;
  SetHeaderPair(header, kKindEffect, {0, 0});
  EXPECT_EQ(ComputeLoadRange(header, categories, kKindEffect).first, 72);
  EXPECT_EQ(ComputeLoadRange(header, categories, kKindTc).first, kAbsent);
}

TEST(SystemFileLoadPieces, PageNumbersOfOlderVersions) {
  struct Case {
    uint8_t version, function, page, newFunction, newPage;
  };
  const Case cases[] = {
      {2, 2, 1, 2, 2}, {2, 2, 5, 2, 6}, {2, 18, 0, 18, 1}, {2, 3, 7, 255, 255}, {5, 3, 7, 3, 7}, {0, 255, 255, 255, 255},
  };
  for (const Case& c : cases) {
    const auto [f, p] = ConvertFunctionPage(c.version, c.function, c.page);
    EXPECT_EQ(f, c.newFunction) << int(c.version) << "/" << int(c.function) << "/" << int(c.page);
    EXPECT_EQ(p, c.newPage) << int(c.version) << "/" << int(c.function) << "/" << int(c.page);
  }
}

TEST(SystemFileLoadPieces, OlderItemsGetTheirNewFields) {
  Bytes scene(SCENE_IMAGE_SIZE, 0x55);
  ConvertSceneImage(scene.data(), 0);
  EXPECT_EQ(scene[10168], 37);
  EXPECT_EQ(scene[12400], 0);
  Bytes v1(SCENE_IMAGE_SIZE, 0x55);
  ConvertSceneImage(v1.data(), 1);
  EXPECT_EQ(v1[10168], 0x55);
  EXPECT_EQ(v1[182], 0);
  EXPECT_EQ(v1[688 + 6], 100);
  Bytes v5(SCENE_IMAGE_SIZE, 0x55);
  ConvertSceneImage(v5.data(), 5);
  EXPECT_EQ(v5, Bytes(SCENE_IMAGE_SIZE, 0x55));

  Bytes channel(233, 0x11), file(512, 0x07);
  ConvertInputChannelRecord(channel.data(), file.data(), 4);
  EXPECT_EQ(channel[211], 99);
  EXPECT_EQ(channel[209], 0x11);
}

}  // namespace
