// A scene recall's change of the selective-recall settings (Scene 188-359) reaching a shown
// SELECTIVE RECALL page, offscreen (QT_QPA_PLATFORM=offscreen): every cell of the 32 rows in
// view and the four SET ALL / CLEAR ALL scans. Aim: under 5 ms.
#include <benchmark/benchmark.h>

#include "bench/view_shell.h"
#include "screens/scene/selective_recall.h"

namespace {

constexpr int kSceneFunction = 2;
constexpr int kSelectiveRecallPage = 1;
constexpr int kSelectiveFirst = 188;
constexpr int kSelectiveBytes = 172;   // 188-359

void BM_SelectiveRecallSceneChange(benchmark::State& state) {
  Shell shell(kSceneFunction);
  shell.Write(CS_FUNCTION_PAGE + kSceneFunction, kSelectiveRecallPage);
  auto* page = dynamic_cast<CFSelectiveRecall*>(shell.View().PageTab().GetCurrentPage());
  if (!page) {
    state.SkipWithError("the page is not shown");
    return;
  }
  uint8_t flip = 0;
  for (auto _ : state) {
    // Another scene's settings each round, so every cell changes.
    flip ^= 0xFF;
    for (int a = kSelectiveFirst; a < kSelectiveFirst + kSelectiveBytes; ++a) shell.Store().m_abyScene[a] = flip;
    page->SendMessage(WMU_AREA_SCENE, kSelectiveFirst, kSelectiveBytes);
    ui::Application::ProcessEvents();
  }
}
BENCHMARK(BM_SelectiveRecallSceneChange)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
