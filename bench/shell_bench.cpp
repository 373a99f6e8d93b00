// The screen's own cost: rebuilding a display function and turning its pages, offscreen
// (QT_QPA_PLATFORM=offscreen). Each step is a Console Setup write and the echo that makes the
// view follow it, as when the console or the function menu changes the screen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <memory>

#include "app/function_captions.h"
#include "app/main_frame.h"
#include "app/marovin_doc.h"
#include "app/marovin_view.h"
#include "app/program_skin_host.h"
#include "controls/popup_stack.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr int kInputEqFunction = 18;
constexpr int kInputDynamicsFunction = 19;

// The real view in its frame over a real store in a temporary program folder.
class Shell {
 public:
  Shell() {
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    ui::InitShellState();
    ResetPopupStack();
    InstallScreenHooks();
    store_ = std::make_unique<CSystemData>();
    store_->m_abyConsoleSetup[0][CS_FUNCTION] = kInputEqFunction;
    frame_.CreateForScreen({1024, 768});
    view_.Create(&frame_);
    frame_.SetActiveView(&view_);
    doc_.SetView(&view_);
    frame_.ShowWindow(ui::Show::Normal);
    ui::Application::ProcessEvents();
  }
  ~Shell() {
    view_.Destroy();
    frame_.Destroy();
  }

  void Write(int address, int value) {
    store_->SetConsoleSetupByte(address, value, 0);
    view_.SendMessage(WMU_AREA_CONSOLE_SETUP_A, static_cast<ui::WPARAM>(address), 1);
    ui::Application::ProcessEvents();
  }
  CMarovinView& View() { return view_; }

 private:
  testsupport::TempProgramFolder folder_;
  std::unique_ptr<CSystemData> store_;
  CMarovinDoc doc_;
  CMainFrame frame_{&doc_};
  CMarovinView view_;
};

void BM_FunctionSwitch(benchmark::State& state) {
  Shell shell;
  int function = kInputEqFunction;
  for (auto _ : state) {
    function = function == kInputEqFunction ? kInputDynamicsFunction : kInputEqFunction;
    shell.Write(CS_FUNCTION, function);
  }
  if (shell.View().FunctionNo() != function) state.SkipWithError("the view did not follow the function byte");
}
BENCHMARK(BM_FunctionSwitch)->Unit(benchmark::kMicrosecond);

void BM_PageSwitch(benchmark::State& state) {
  Shell shell;
  const int pages = shell.View().PageTab().Count();
  int page = 0;
  for (auto _ : state) {
    page = (page + 1) % pages;
    shell.Write(CS_FUNCTION_PAGE + kInputEqFunction, page);
  }
  if (shell.View().PageTab().Current() != page) state.SkipWithError("the view did not follow the page byte");
}
BENCHMARK(BM_PageSwitch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
