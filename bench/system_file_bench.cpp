// A full show saved and loaded through the program's own paths, each paired in the same
// iteration with what the disk alone costs for the same bytes, so that the ratio holds on a
// shared machine whose speed drifts:
// - the save (from the data store's images and scene files, validated, written, synced and
//   renamed into place) against `cp` of the saved file and `sync` of the copy;
// - the load (every scene, library and item file replaced, the old scenes kept as backups)
//   against replacing an old copy of the folders it writes: `rm -r`, `cp -r`, one `sync -f`.
// The time shown is the program's; `reference_ms` is the disk's and `ratio` the quotient of
// their sums. The load also counts the files it writes and the scene backups it links.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "data/records/library_layout.h"
#include "files/backups/data_files.h"
#include "files/system_file/system_file_loader.h"
#include "files/system_file/system_file_saver.h"
#include "tests/files/image_buffers.h"
#include "tests/files/system_file_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint16_t kConsoleVersion = 0x0200;
// The data folders a whole load writes into.
constexpr const char* kLoadedFolders[] = {"SCENE", "UNIT", "PATCH", "NAME", "LIB", "BACKUP"};

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (fs::temp_directory_path() / "vx4e-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Runs a shell command line and answers its time in seconds; a failure ends the benchmark.
double TimedShell(benchmark::State& state, const std::string& command) {
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) state.SkipWithError(("failed: " + command).c_str());
  return Seconds(start);
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// The program's time per iteration and the reference's, summed for the ratio.
struct Pairing {
  double program = 0, reference = 0;
  void Report(benchmark::State& state) const {
    state.counters["reference_ms"] = benchmark::Counter(1000 * reference / static_cast<double>(state.iterations()));
    state.counters["ratio"] = program / reference;
  }
};

// A fresh program's data folder with a full show loaded whole into it: every user scene and
// library entry stored.
struct LoadedProgram {
  BenchFolder folder;
  ImageBuffers images;
  showfixture::CheckingEnvironment environment;
  CDataFiles files{folder.Path().string() + "/", images.View(), environment};
  showfixture::PlainLoadHost host;
  fs::path show = folder.Path() / "FULL.VX4";

  LoadedProgram() {
    files.EnsureDataFolders();
    files.LoadLibraryMemory();
    showfixture::InMemoryShow full;
    full.StoreAll();
    CSystemFileSaver saver(full);
    showfixture::SelectWholeShow(saver);
    saver.Save(show, nullptr);
  }
  int Load() {
    CSystemFileLoader loader(files, host);
    showfixture::SelectWholeLoad(loader);
    return loader.Load(show);
  }
  fs::path Data() const { return folder.Path() / "DATA"; }
};

void BM_SaveFullShowAgainstCopy(benchmark::State& state) {
  LoadedProgram program;
  if (program.Load() != sysfile::kResultDone) state.SkipWithError("the show did not load");
  const DataStoreSaveSource source(program.files.Images(), program.folder.Path().string() + "/", kConsoleVersion, 0);
  const fs::path saved = program.folder.Path() / "SAVED.VX4";
  const std::string copy = "cp " + Quoted(saved) + " " + Quoted(program.folder.Path() / "COPY.VX4") + " && sync " +
                           Quoted(program.folder.Path() / "COPY.VX4");
  Pairing pairing;
  for (auto _ : state) {
    const auto start = Clock::now();
    CSystemFileSaver saver(source);
    showfixture::SelectWholeShow(saver);
    if (saver.Save(saved, nullptr) != sysfile::kResultDone) state.SkipWithError("save failed");
    const double took = Seconds(start);
    state.SetIterationTime(took);
    pairing.program += took;
    pairing.reference += TimedShell(state, copy);
  }
  pairing.Report(state);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(saved)));
}
BENCHMARK(BM_SaveFullShowAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Regular files in `folder` written since `since`.
int FilesWrittenSince(const fs::path& folder, fs::file_time_type since) {
  int written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    written += entry.is_regular_file() && entry.last_write_time() >= since;
  }
  return written;
}

void BM_LoadFullShowAgainstCopy(benchmark::State& state) {
  LoadedProgram program;
  // The first load leaves the show each timed load replaces, as loading over another show.
  if (program.Load() != sysfile::kResultDone) state.SkipWithError("the show did not load");
  const fs::path source = program.folder.Path() / "copied-from", old = program.folder.Path() / "copied";
  fs::create_directories(source);
  for (const char* name : kLoadedFolders) fs::copy(program.Data() / name, source / name, fs::copy_options::recursive);
  fs::copy(source, old, fs::copy_options::recursive);
  const std::string copy =
      "rm -r " + Quoted(old) + " && cp -r " + Quoted(source) + " " + Quoted(old) + " && sync -f " + Quoted(old);
  // The load links each stored scene's file as its backup and drops the links once it is done.
  int linked = 0;
  for (int slot = 0; slot < static_cast<int>(kSceneSlotCount); ++slot) linked += IsStoredStatus(program.files.GetSceneStatus(slot));
  Pairing pairing;
  int written = 0;
  for (auto _ : state) {
    // File times tick coarser than the clock: a little before the start still follows the
    // last iteration's load, which the copy in between keeps well apart.
    const auto since = fs::file_time_type::clock::now() - std::chrono::milliseconds(10);
    const auto start = Clock::now();
    if (const int r = program.Load(); r != sysfile::kResultDone) state.SkipWithError(("load failed " + std::to_string(r)).c_str());
    const double took = Seconds(start);
    state.SetIterationTime(took);
    pairing.program += took;
    written = FilesWrittenSince(program.Data(), since);
    pairing.reference += TimedShell(state, copy);
  }
  pairing.Report(state);
  state.counters["files_written"] = written;
  state.counters["backup_links"] = linked;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(program.show)));
}
BENCHMARK(BM_LoadFullShowAgainstCopy)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
