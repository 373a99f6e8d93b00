// The input CH COPY page's refresh, offscreen (QT_QPA_PLATFORM=offscreen): the source, the
// option panel's 64 buttons and the list's 106 items re-read from the store, as on every tab
// switch and after each popup.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "controls/base/popup_stack.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "screens/channel/copy/ch_copy_page.h"
#include "tests/support/temp_program_folder.h"

namespace {

void BM_ChCopyPageRefresh(benchmark::State& state) {
  testsupport::TempProgramFolder folder;
  setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
  ui::Application::EnsureForTesting();
  ui::InitShellState();
  ResetPopupStack();
  auto store = std::make_unique<CSystemData>();
  ui::Window host;
  host.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
  CFInChCopy page;
  page.Create(&host, {8, 90, 789, 525}, 1376);
  ui::Application::ProcessEvents();
  for (auto _ : state) {
    page.SendMessage(WMU_PAGE_REFRESH, 2, 0);
    ui::Application::ProcessEvents();
  }
  page.Destroy();
  host.Destroy();
}
BENCHMARK(BM_ChCopyPageRefresh)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
