#pragma once
// The real main view in its frame over a real data store in a temporary program folder, with
// the program's skin host. The console's echo of a Console Setup write is what the data store
// sends the view when the write comes back: the fixture sends it by hand.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/frame/main_frame.h"
#include "app/frame/main_menu.h"
#include "app/frame/marovin_doc.h"
#include "app/view/marovin_view.h"
#include "app/wiring/program_skin_host.h"
#include "controls/base/popup_stack.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/shell_state.h"
#include "tests/support/temp_program_folder.h"

struct ViewNotice {
  ui::UINT msg;
  ui::WPARAM wParam;
  ui::LPARAM lParam;
  friend bool operator==(const ViewNotice&, const ViewNotice&) = default;
};

// The view, noting the program messages it gets before it handles them.
class RecordingView : public CMarovinView {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= WMU_RADIO_RELEASE && msg <= WMU_OUTPATCH_EDIT) notices.push_back({msg, wParam, lParam});
    return CMarovinView::WindowProc(msg, wParam, lParam);
  }
  std::vector<ViewNotice> Of(ui::UINT msg) const {
    std::vector<ViewNotice> out;
    for (const ViewNotice& n : notices)
      if (n.msg == msg) out.push_back(n);
    return out;
  }
  std::vector<ViewNotice> notices;
};

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const testsupport::TempProgramFolder lockFolder;
    setenv("XDG_RUNTIME_DIR", lockFolder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::ResetShellFlags();
    ResetPopupStack();
    InstallScreenHooks();
    store = std::make_unique<CSystemData>();
    // A fresh folder's console shows UTILITY.
    store->m_abyConsoleSetup[0][92] = 4;
    ASSERT_TRUE(frame.CreateForScreen({1024, 768}));
    ASSERT_TRUE(view.Create(&frame));
    frame.SetActiveView(&view);
    doc.SetView(&view);
    frame.ShowWindow(ui::Show::Normal);
  }
  void TearDown() override {
    ui::Application::ProcessEvents();
    view.Destroy();
    frame.Destroy();
    store.reset();
    ui::ResetShellFlags();
    gbProgramStop = 0;
    gbProgramClosing = 0;
    // A store started without its interface library refuses the start; the next test starts fresh.
    gbStartAllowed = 1;
  }

  // Serves the event loop until `done` or two seconds have passed.
  template <class Done>
  static bool ServeUntil(Done done) {
    for (int waited = 0; waited < 2000 && !done(); waited += 10) ui::Application::ProcessEvents(10);
    return done();
  }

  int SetupByte(int address) const { return store->GetConsoleSetupByte(address, 0); }
  // A Console Setup A byte written and echoed back.
  void Write(int address, int value) {
    store->SetConsoleSetupByte(address, value, 0);
    view.SendMessage(WMU_AREA_CONSOLE_SETUP_A, static_cast<ui::WPARAM>(address), 1);
  }
  // The echo of what the screen wrote itself.
  void Echo(int address) { view.SendMessage(WMU_AREA_CONSOLE_SETUP_A, static_cast<ui::WPARAM>(address), 1); }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<CSystemData> store;
  CMarovinDoc doc;
  CMainFrame frame{&doc};
  RecordingView view;
};
