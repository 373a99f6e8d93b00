// Saving and validating a full show against copying the same number of bytes, and loading it
// against reading them: what the whole-system file format costs over the disk itself. The
// save and the copy end with the bytes flushed and renamed into place, as a save does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/backups/data_files.h"
#include "files/system_file/system_file_loader.h"
#include "files/system_file/system_file_saver.h"
#include "tests/files/image_buffers.h"
#include "tests/files/system_file_fixture.h"

namespace {

constexpr size_t kCopyChunk = 64 * 1024;

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vx4e-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchFolder() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every user scene and every library entry stored.
const showfixture::InMemoryShow& FullShow() {
  static const showfixture::InMemoryShow show = [] {
    showfixture::InMemoryShow s;
    s.StoreAll();
    return s;
  }();
  return show;
}

void BM_SaveAndValidateFullShow(benchmark::State& state) {
  BenchFolder folder;
  const auto target = folder.Path() / "FULL.VX4";
  for (auto _ : state) {
    CSystemFileSaver saver(FullShow());
    showfixture::SelectWholeShow(saver);
    if (saver.Save(target, nullptr, false, 0) != sysfile::kResultDone) state.SkipWithError("save failed");
    if (showfixture::CheckFile(target) != sysfile::kResultDone) state.SkipWithError("file rejected");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(target)));
}
BENCHMARK(BM_SaveAndValidateFullShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopySameBytes(benchmark::State& state) {
  BenchFolder folder;
  const auto source = folder.Path() / "FULL.VX4";
  {
    CSystemFileSaver saver(FullShow());
    showfixture::SelectWholeShow(saver);
    if (saver.Save(source, nullptr, false, 0) != sysfile::kResultDone) state.SkipWithError("save failed");
  }
  const auto temp = folder.Path() / "copy.tmp";
  const auto target = folder.Path() / "COPY.VX4";
  std::vector<uint8_t> chunk(kCopyChunk);
  for (auto _ : state) {
    const int in = open(source.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    ssize_t n;
    while ((n = read(in, chunk.data(), chunk.size())) > 0) {
      if (write(out, chunk.data(), static_cast<size_t>(n)) != n) state.SkipWithError("write failed");
    }
    fsync(out);
    close(out);
    close(in);
    std::filesystem::rename(temp, target);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(source)));
}
BENCHMARK(BM_CopySameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A data folder with the program's default contents, as a fresh program has it.
struct LoadTarget {
  BenchFolder folder;
  ImageBuffers images;
  showfixture::CheckingEnvironment environment;
  CDataFiles files{folder.Path().string() + "/", images.View(), environment};
  showfixture::PlainLoadHost host;
  LoadTarget() {
    files.EnsureDataFolders();
    files.LoadLibraryMemory();
  }
};

// Loading a full show whole (every scene file, library file and item file written, the setup
// merged) against reading its bytes. Each timed load replaces the show an earlier load left,
// as loading a show over another does: the scene backups are taken and every file is replaced.
void BM_LoadFullShow(benchmark::State& state) {
  LoadTarget target;
  const auto show = target.folder.Path() / "FULL.VX4";
  {
    CSystemFileSaver saver(FullShow());
    showfixture::SelectWholeShow(saver);
    if (saver.Save(show, nullptr, false, 0) != sysfile::kResultDone) state.SkipWithError("save failed");
  }
  const auto load = [&] {
    CSystemFileLoader loader(target.files, target.host);
    showfixture::SelectWholeLoad(loader);
    if (const int r = loader.Load(show); r != sysfile::kResultDone) state.SkipWithError(("load failed " + std::to_string(r)).c_str());
  };
  load();
  for (auto _ : state) load();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(show)));
}
BENCHMARK(BM_LoadFullShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadSameBytes(benchmark::State& state) {
  BenchFolder folder;
  const auto show = folder.Path() / "FULL.VX4";
  {
    CSystemFileSaver saver(FullShow());
    showfixture::SelectWholeShow(saver);
    if (saver.Save(show, nullptr, false, 0) != sysfile::kResultDone) state.SkipWithError("save failed");
  }
  std::vector<uint8_t> chunk(kCopyChunk);
  for (auto _ : state) {
    const int in = open(show.c_str(), O_RDONLY | O_CLOEXEC);
    while (read(in, chunk.data(), chunk.size()) > 0) {
    }
    close(in);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * std::filesystem::file_size(show)));
}
BENCHMARK(BM_ReadSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
