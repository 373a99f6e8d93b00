#pragma once
// A host window over the real data store, offline against the built-in simulation in the
// program's own composition: what a section writes goes out as a link message, the simulation
// answers, and the receive thread's data-change messages reach the host, which hands them to
// the section under test as its owner's message map would.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring/program_composition.h"
#include "app/wiring/store_skin_host.h"
#include "controls/base/popup_stack.h"
#include "data/link/interface_entry_points.h"
#include "data/store/system_data.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window.h"
#include "sections/dynamics/dynamics_texts.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

struct HostNotice {
  ui::UINT msg;
  ui::WPARAM wParam;
  ui::LPARAM lParam;
};

// Stands for the owner window and the main view at once.
class LiveHost : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= 0x0500 && msg <= 0x06FF) notices.push_back({msg, wParam, lParam});
    if (forward && msg >= 0x0500 && msg <= 0x06FF) forward(msg, wParam, lParam);
    if (msg == ui::WM_PAINT && paint) {
      ui::PaintDC dc(this);
      dc.FillSolidRect(GetClientRect(), 0x2A2A2A);
      paint(dc);
      return 0;
    }
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<HostNotice> Of(ui::UINT msg) const {
    std::vector<HostNotice> out;
    for (const HostNotice& n : notices)
      if (n.msg == msg) out.push_back(n);
    return out;
  }
  std::vector<HostNotice> notices;
  std::function<void(ui::UINT, ui::WPARAM, ui::LPARAM)> forward;
  std::function<void(ui::DC&)> paint;
};

class LiveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::gbScreenChanging = 0;
    ResetPopupStack();
    ResetDynaClockChoices();
    ui::SetMessageBoxHookForTesting([](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      return ui::MessageResult::Ok;
    });
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    SkinHostSlot::Set(&skinHost);
    host.Create(nullptr, {0, 0, 800, 600}, 0, ui::WS_POPUP | ui::WS_VISIBLE);
    skinHost.SetMainView(&host);
    store->SetView(nullptr, &host);
    Serve(50);   // what the start-up sent has gone
  }
  void TearDown() override {
    host.forward = nullptr;
    host.paint = nullptr;
    store->SetView(nullptr, nullptr);
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    host.Destroy();
    SkinHostSlot::Set(nullptr);
    ui::SetMessageBoxHookForTesting({});
    ui::Window::ReleaseCapture();
  }

  static void Serve(int ms) {
    for (int waited = 0; waited < ms; waited += 10) ui::Application::ProcessEvents(10);
  }
  // Serves the event loop until `done` or three seconds have passed.
  template <class Done>
  static bool ServeUntil(Done done) {
    for (int waited = 0; waited < 3000 && !done(); waited += 10) ui::Application::ProcessEvents(10);
    return done();
  }
  // Writes the host's picture next to the other test output.
  void SavePicture(const std::string& name) {
    host.Invalidate();
    host.UpdateWindow();
    ASSERT_TRUE(host.Grab().SavePng(OutputPath(name)));
  }
  static std::string OutputPath(const std::string& name);

  testsupport::TempProgramFolder folder;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
  StoreSkinHost skinHost;
  LiveHost host;
};

inline std::string LiveStoreTest::OutputPath(const std::string& name) {
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  return std::string(VX4E_TEST_OUTPUT_DIR) + "/" + name;
}
