#pragma once
// The real view in its frame over a real store in a temporary program folder, offscreen
// (QT_QPA_PLATFORM=offscreen), for the benchmarks of the screen's own cost.
#include <stdlib.h>

#include <memory>

#include "app/frame/main_frame.h"
#include "app/frame/marovin_doc.h"
#include "app/view/marovin_view.h"
#include "app/wiring/program_skin_host.h"
#include "controls/base/popup_stack.h"
#include "data/maps/setup_addresses.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "tests/support/temp_program_folder.h"

class Shell {
 public:
  // The view opens on `function` at `page`, over a store `prepare` may fill first.
  explicit Shell(int function, int page = 0, void (*prepare)(CSystemData&) = nullptr) {
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    ui::InitShellState();
    ResetPopupStack();
    InstallScreenHooks();
    store_ = std::make_unique<CSystemData>();
    store_->m_abyConsoleSetup[0][CS_FUNCTION] = static_cast<uint8_t>(function);
    if (function < FUNCTION_COUNT) store_->m_abyConsoleSetup[0][CS_FUNCTION_PAGE + function] = static_cast<uint8_t>(page);
    if (prepare) prepare(*store_);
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
  CSystemData& Store() { return *store_; }

 private:
  testsupport::TempProgramFolder folder_;
  std::unique_ptr<CSystemData> store_;
  CMarovinDoc doc_;
  CMainFrame frame_{&doc_};
  CMarovinView view_;
};
