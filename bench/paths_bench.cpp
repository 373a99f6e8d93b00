// Resolving the paths of 2,000 files in one folder, as a whole-show load or save does in the
// scene folder: the names are spelled in another case than the files have, so every component
// is matched against the folder's entries; and 2,000 names that are not there yet, as before a
// file is first written.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sys/paths.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr int kFiles = 2000;

std::string Name(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

void Resolve2000(benchmark::State& state, const char* format) {
  testsupport::TempProgramFolder root;
  std::filesystem::create_directories(root / "DATA" / "SCENE");
  for (int n = 0; n < kFiles; ++n) std::ofstream(root / "DATA" / "SCENE" / Name("scene.%04d", n));
  for (auto _ : state) {
    for (int n = 0; n < kFiles; ++n) benchmark::DoNotOptimize(plat::ResolvePath(Name(format, n)));
  }
  state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_Resolve2000ExistingInOneFolder(benchmark::State& state) { Resolve2000(state, "Data\\Scene\\Scene.%04d"); }
void BM_Resolve2000NewInOneFolder(benchmark::State& state) { Resolve2000(state, "Data\\Scene\\Scene.N%03d"); }

}  // namespace

BENCHMARK(BM_Resolve2000ExistingInOneFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resolve2000NewInOneFolder)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
