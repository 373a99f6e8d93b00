// A full refresh of the SCENE function's MEMORY and DIRECT RECALL pages over a directory of
// 1000 stored scenes, offscreen (QT_QPA_PLATFORM=offscreen): what the pages cost each time
// they are shown or the view refreshes them after a connection or a load.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>

#include "bench/view_shell.h"
#include "controls/lists/list_data_host.h"
#include "data/records/library_layout.h"
#include "screens/scene/direct_recall.h"
#include "screens/scene/scene_memory.h"

namespace {

// A directory of 1000 stored scenes with titles and comments.
class StoredDirectory : public ListDataHost {
 public:
  StoredDirectory() {
    for (int slot = 0; slot < SCENE_LIST_SCENES; ++slot) {
      uint8_t* r = records_[static_cast<size_t>(slot)].data();
      std::memset(r, ' ', kSceneDirRecordSize);
      char text[40];
      std::snprintf(text, sizeof text, "SCENE %03d       ", slot);
      std::memcpy(r, text, kTitleSize);
      std::snprintf(text, sizeof text, "COMMENT OF SCENE %03d            ", slot);
      std::memcpy(r + kSceneDirCommentAt, text, kCommentSize);
      r[kSceneDirStatusAt] = kStatusStored;
    }
    ListDataHostSlot::Set(this);
  }
  ~StoredDirectory() override { ListDataHostSlot::Set(nullptr); }
  uint8_t* SceneDirectoryRecord(int scene) override {
    return scene >= 0 && scene < SCENE_LIST_SCENES ? records_[static_cast<size_t>(scene)].data() : nullptr;
  }

 private:
  std::array<std::array<uint8_t, kSceneDirRecordSize>, SCENE_LIST_SCENES> records_{};
};

constexpr int kSceneFunction = 2;
constexpr int kDirectRecallPage = 4;

template <class Page>
void Refresh(benchmark::State& state, int pageIndex) {
  StoredDirectory directory;
  Shell shell(kSceneFunction);
  if (pageIndex != 0) shell.Write(CS_FUNCTION_PAGE + kSceneFunction, pageIndex);
  auto* page = dynamic_cast<Page*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("the page is not shown");
    return;
  }
  for (auto _ : state) {
    page->SendMessage(WMU_PAGE_REFRESH, static_cast<ui::WPARAM>(pageIndex), 0);
    ui::Application::ProcessEvents();
  }
}

void BM_MemoryPageRefresh(benchmark::State& state) { Refresh<CFSceneMemory>(state, 0); }
void BM_DirectRecallPageRefresh(benchmark::State& state) { Refresh<CFDirectRecall>(state, kDirectRecallPage); }
BENCHMARK(BM_MemoryPageRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectRecallPageRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
