// The global paste of INPUT ALL into 990 stored scenes, against plain reads and writes of the
// same scene files (the page estimates at most a minute).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/accessors/selection_sets.h"
#include "data/records/data_file_names.h"
#include "data/records/library_layout.h"
#include "data/store/log_file.h"
#include "files/backups/data_files.h"
#include "files/global_paste/global_paste_engine.h"
#include "files/global_paste/paste_selection.h"
#include "tests/files/image_buffers.h"
#include "tests/files/system_file_fixture.h"

namespace {

// Both ends are included: 999 - 10 + 1 gives the 990 scenes.
constexpr int kFirst = 10, kLast = 999;

class BenchFolder {
 public:
  BenchFolder() {
    // mkdtemp writes the final name over the six X characters, so it needs a writable string. The
    // path is kept only when the folder was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "vx4e-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    // With an error code passed in, a failed removal does not throw out of the destructor.
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// 990 stored scenes, one data file each.
struct PasteTarget {
  // The order of the members matters: files is built from the folder, images and environment above
  // it, and destruction in reverse order removes the folder last.
  BenchFolder folder;
  ImageBuffers images;
  showfixture::CheckingEnvironment environment;
  CDataFiles files{folder.Path().string() + "/", images.View(), environment};
  CLogFile log;
  PasteTarget() {
    files.EnsureDataFolders();
    const std::vector<uint8_t> scene(SCENE_IMAGE_SIZE, 0);
    for (int s = kFirst; s <= kLast; ++s) {
      files.WriteDataFile(scene.data(), scene.size(), SceneFileName(s));
      uint8_t* r = files.SceneDirectoryRecord(s);
      r[kSceneDirStatusAt] = kStatusStored;
      // The file number is stored low byte first: scene 999 is 0x3E7, so 0xE7 and then 0x03.
      r[kSceneDirFileNumberAt] = uint8_t(s);
      r[kSceneDirFileNumberAt + 1] = uint8_t(s >> 8);
      r[kSceneDirUnitLinkAt + 2] = kLibraryLinkOff;
    }
  }
};

void BM_PasteInputAll(benchmark::State& state) {
  PasteTarget target;
  CGlobalPaste engine(target.files, target.log, nullptr);
  // The engine is passed only the paste kind and the scene range, so the channel selection is set
  // beforehand through these free functions.
  ResetSelection();
  ResetPasteInputSelection();
  for (int c = 0; c < 96; ++c) SetInputChannelSelected(c, 1);
  for (auto _ : state) {
    if (engine.GlobalPaste(PASTE_INPUT, kFirst, kLast) != PASTE_DONE) state.SkipWithError("paste failed");
  }
}
// Wall time is measured because waiting for the disk does not show up in CPU time.
BENCHMARK(BM_PasteInputAll)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: each scene file is read and written back unchanged, so the difference from the
// paste is the engine's own share.
void BM_ReadWriteSameFiles(benchmark::State& state) {
  PasteTarget target;
  std::vector<uint8_t> scene(SCENE_IMAGE_SIZE);
  for (auto _ : state) {
    for (int s = kFirst; s <= kLast; ++s) {
      target.files.ReadDataFile(scene.data(), scene.size(), SceneFileName(s));
      target.files.WriteDataFile(scene.data(), scene.size(), SceneFileName(s));
    }
  }
}
BENCHMARK(BM_ReadWriteSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
