// The range checks of a full show (1000 scenes, every library entry, the unit, patch and
// name libraries and the setup blocks) against a plain copy of the same bytes: what checking
// a whole-system file costs over moving it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "data/checks/record_checks.h"
#include "files/defaults/default_contents.h"
#include "files/defaults/library_init.h"

namespace {

struct Records {
  CheckedRecord kind;
  size_t count;
};

// The blocks of a full show, by kind and count.
constexpr Records kShow[] = {
    {CheckedRecord::SceneSlow, 1000},   {CheckedRecord::SceneQuick, 1000},  {CheckedRecord::SceneNormal, 1000},
    {CheckedRecord::SceneDirectory, 1000}, {CheckedRecord::InputEq, 200},   {CheckedRecord::OutputEq, 100},
    {CheckedRecord::InputComp, 100},    {CheckedRecord::OutputComp, 100},   {CheckedRecord::Gate, 100},
    {CheckedRecord::Effect, 200},       {CheckedRecord::Geq, 100},          {CheckedRecord::InputChannel, 200},
    {CheckedRecord::OutputChannel, 100}, {CheckedRecord::Unit, 100},        {CheckedRecord::Patch, 100},
    {CheckedRecord::Name, 100},         {CheckedRecord::CommonSetup, 1},    {CheckedRecord::ConsoleSetup, 2},
    {CheckedRecord::EngineSetup, 2},
};

// A show laid out as separately allocated blocks. The byte total is not the sum of the block
// sizes, because a scene image appears in three blocks but is counted once.
struct Show {
  struct Block {
    CheckedRecord kind;
    std::vector<uint8_t> bytes;
  };
  std::vector<Block> blocks;
  size_t bytes = 0;
};

// Builds one block with default contents. The vector starts zeroed, and kinds without a builder
// stay that way. Each of the three scene kinds gets a complete scene image, not just its own
// section.
std::vector<uint8_t> CleanBlock(CheckedRecord kind) {
  std::vector<uint8_t> b(CheckedRecordSize(kind));
  switch (kind) {
    case CheckedRecord::SceneSlow:
    case CheckedRecord::SceneQuick:
    case CheckedRecord::SceneNormal: BuildDefaultScene(b.data(), 0); break;
    // Two builders fill the same buffer, first the record and then its names.
    case CheckedRecord::Unit: BuildDefaultUnitRecord(b.data(), 0); BuildDefaultUnitNames(b.data(), 0); break;
    case CheckedRecord::Patch: BuildDefaultPatchRecord(b.data(), 0); break;
    case CheckedRecord::Name: BuildDefaultNameRecord(b.data(), 0); break;
    case CheckedRecord::CommonSetup: BuildDefaultCommonSetup(b.data()); break;
    case CheckedRecord::ConsoleSetup: BuildDefaultConsoleSetup(b.data()); break;
    case CheckedRecord::EngineSetup: BuildDefaultEngineSetup(b.data()); break;
    default: break;   // a zero library entry is an empty one
  }
  return b;
}

// Built on the first call and then shared. The benchmarks call it before their loops, so building
// is never timed.
const Show& FullShow() {
  static const Show show = [] {
    Show s;
    for (const Records& r : kShow) {
      const std::vector<uint8_t> clean = CleanBlock(r.kind);
      for (size_t n = 0; n < r.count; ++n) {
        // Each block gets its own copy of the bytes, so a pass walks separate memory for every
        // record instead of rereading one buffer.
        s.blocks.push_back({r.kind, clean});
        // The scene image is checked in three sections; its bytes count once.
        if (r.kind != CheckedRecord::SceneQuick && r.kind != CheckedRecord::SceneNormal) s.bytes += clean.size();
      }
    }
    return s;
  }();
  return show;
}

void BM_CheckFullShow(benchmark::State& state) {
  const Show& show = FullShow();
  // CheckRecord takes a writable pointer, so the checks run on a private copy and the shared show
  // stays unchanged.
  Show work = show;
  for (auto _ : state) {
    int repaired = 0;
    // The |= evaluates every call, so no block is skipped once a result is nonzero.
    for (Show::Block& b : work.blocks) repaired |= CheckRecord(b.kind, b.bytes.data(), 0, nullptr);
    benchmark::DoNotOptimize(repaired);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(show.bytes));
}
BENCHMARK(BM_CheckFullShow)->Unit(benchmark::kMillisecond);

// The scene sections alone, the largest share of a show's checks.
void BM_CheckShowScenes(benchmark::State& state) {
  Show work = FullShow();
  std::erase_if(work.blocks, [](const Show::Block& b) {
    return b.kind != CheckedRecord::SceneSlow && b.kind != CheckedRecord::SceneQuick && b.kind != CheckedRecord::SceneNormal;
  });
  for (auto _ : state) {
    int repaired = 0;
    for (Show::Block& b : work.blocks) repaired |= CheckRecord(b.kind, b.bytes.data(), 0, nullptr);
    benchmark::DoNotOptimize(repaired);
  }
  // Three blocks stand for one scene: 3000 blocks / 3 = 1000 images, times the size of one image.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(work.blocks.size() / 3 * work.blocks.front().bytes.size()));
}
BENCHMARK(BM_CheckShowScenes)->Unit(benchmark::kMillisecond);

void BM_CopyFullShow(benchmark::State& state) {
  const Show& show = FullShow();
  // Sized to the total that counts each scene image once. The loop must skip the same two kinds as
  // FullShow does, or the copies would run past the end.
  std::vector<uint8_t> target(show.bytes);
  for (auto _ : state) {
    size_t at = 0;
    for (const Show::Block& b : show.blocks) {
      if (b.kind == CheckedRecord::SceneQuick || b.kind == CheckedRecord::SceneNormal) continue;
      std::memcpy(target.data() + at, b.bytes.data(), b.bytes.size());
      at += b.bytes.size();
    }
    benchmark::DoNotOptimize(target.data());
    // Makes the compiler treat the copied bytes as read, so the copies cannot be dropped.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(show.bytes));
}
BENCHMARK(BM_CopyFullShow)->Unit(benchmark::kMillisecond);

}  // namespace
