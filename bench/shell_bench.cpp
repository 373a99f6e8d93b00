// The screen's own cost: rebuilding a display function, opening the function menu and turning
// pages, offscreen (QT_QPA_PLATFORM=offscreen). Each step is a Console Setup write and the echo that makes the
// view follow it, as when the console or the function menu changes the screen. And the fan-out
// of one 240-byte Scene write (the most a link message carries) to the page, the top bar, the
// mute-group bar and an open top popup, as the data-receive thread's send makes the UI thread
// run it.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/view_shell.h"
#include "controls/base/message_popup.h"
#include "data/store/dialog_flags.h"
#include "screens/page/function_captions.h"

namespace {

constexpr int kInputEqFunction = 18;
constexpr int kInputDynamicsFunction = 19;
constexpr int kSceneWriteBytes = 240;
constexpr int kSceneBytesWritten = 10240;   // the scene bytes the benchmark walks over

void BM_FunctionSwitch(benchmark::State& state) {
  Shell shell(kInputEqFunction);
  int function = kInputEqFunction;
  for (auto _ : state) {
    function = function == kInputEqFunction ? kInputDynamicsFunction : kInputEqFunction;
    shell.Write(CS_FUNCTION, function);
  }
  if (shell.View().FunctionNo() != function) state.SkipWithError("the view did not follow the function byte");
}
BENCHMARK(BM_FunctionSwitch)->Unit(benchmark::kMicrosecond);

// The function menu opened and a function chosen on it, as the function-menu key and a click
// on the menu do.
void BM_FunctionMenuAndBack(benchmark::State& state) {
  Shell shell(kInputEqFunction);
  for (auto _ : state) {
    shell.Write(CS_FUNCTION, FUNCTION_MENU);
    shell.Write(CS_FUNCTION, kInputEqFunction);
  }
  if (shell.View().FunctionNo() != kInputEqFunction) state.SkipWithError("the view did not follow the function byte");
}
BENCHMARK(BM_FunctionMenuAndBack)->Unit(benchmark::kMicrosecond);

void BM_PageSwitch(benchmark::State& state) {
  Shell shell(kInputEqFunction);
  const int pages = shell.View().PageTab().Count();
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % pages;
    shell.Write(CS_FUNCTION_PAGE + kInputEqFunction, page);
  }
  if (shell.View().PageTab().Current() != page) state.SkipWithError("the view did not follow the page byte");
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMicrosecond);

void BM_SceneFanOut(benchmark::State& state) {
  Shell shell(kInputEqFunction);
  auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, &shell.View(), "BENCH", MESSAGE_CANCEL_OK);
  popup->SetText("a popup", "on top");
  if (!shell.View().OpenPopup(DLG_EXIT_CONFIRMATION, PopupSlot::Message, std::move(popup))) {
    state.SkipWithError("no popup");
    return;
  }
  ui::Application::ProcessEvents();
  uint8_t* scene = shell.Store().m_abyScene;
  int first = 0;
  for (auto _ : state) {
    for (int i = 0; i < kSceneWriteBytes; ++i) scene[first + i] ^= 1;
    shell.View().SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(first), kSceneWriteBytes);
    first = (first + kSceneWriteBytes) % (kSceneBytesWritten - kSceneWriteBytes);
  }
  state.SetItemsProcessed(state.iterations());
  shell.View().CloseAllPopups();
}
BENCHMARK(BM_SceneFanOut)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
