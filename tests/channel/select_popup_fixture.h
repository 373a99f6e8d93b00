/*
 * Each test gets a whole offline program with its windows, and helpers to open a channel select
 * popup, click in it and wait for what follows. Clicks go to the popup as messages; its reports
 * arrive at the owner window, which keeps them in order and drops the popup on the final result.
 * An empty owner.popup is therefore the sign that the popup has ended. The waiting helpers run the
 * event loop on the test's own thread, so nothing moves on between their calls unless a test
 * serves events itself.
 */
#pragma once
// The channel select popup on the real road of a pick: the program's composition, a data
// store offline over the test interface library with the simulation answering every write,
// and the real main view. A recording owner window notes what the popup reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/main_frame.h"
#include "app/marovin_doc.h"
#include "app/marovin_view.h"
#include "app/program_composition.h"
#include "controls/popup_stack.h"
#include "data/link/interface_entry_points.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "screens/channel/channel_select.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

struct OwnerNotice {
  ui::UINT msg;
  ui::WPARAM wParam;
  ui::LPARAM lParam;
  // Compares all three fields, so a test can check a whole list of notices at once.
  friend bool operator==(const OwnerNotice&, const OwnerNotice&) = default;
};

// The opener: notes the popup's reports and deletes the popup when its result arrives.
class RecordingOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_SELECT_RESULT || msg == WMU_POPUP_RESULT) notices.push_back({msg, wParam, lParam});
    // The notice is stored first, then the popup dies inside this handler. A reference returned by
    // Open must not be used after that.
    if (msg == WMU_POPUP_RESULT) popup.reset();
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<OwnerNotice> notices;
  std::unique_ptr<CPChannelSelect> popup;
};

class SelectPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_RUNTIME_DIR", folder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    static const bool shellReady = (ui::InitShellState(), true);
    (void)shellReady;
    ui::ResetShellFlags();
    ResetPopupStack();
    // Answers message boxes with Ok at once, so that none waits for a user.
    ui::SetMessageBoxHookForTesting([](const std::string&, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      return ui::MessageResult::Ok;
    });
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
    // A fatal failure here skips the test body, but TearDown still runs and has to cope with
    // windows that were not created.
    ASSERT_EQ(store->m_bOffline, 1);
    store->m_abyConsoleSetup[0][92] = 4;
    ASSERT_TRUE(frame.CreateForScreen({1024, 768}));
    ASSERT_TRUE(view.Create(&frame));
    frame.SetActiveView(&view);
    doc.SetView(&view);
    frame.ShowWindow(ui::Show::Normal);
    ASSERT_TRUE(owner.Create(&view, {0, 0, 10, 10}, 0, ui::WS_CHILD));
    Serve(50);
  }
  void TearDown() override {
    // The popup goes first and its leftover events are served while the owner still exists. The
    // windows then go from child to parent, and the store is detached before it is freed.
    owner.popup.reset();
    ui::Application::ProcessEvents();
    owner.Destroy();
    view.Destroy();
    frame.Destroy();
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
    ui::ResetShellFlags();
    gbProgramStop = 0;
    gbProgramClosing = 0;
  }

  static void Serve(int ms) {
    for (int waited = 0; waited < ms; waited += 10) ui::Application::ProcessEvents(10);
  }
  template <class Done>
  static bool ServeUntil(Done done) {
    // At most 300 rounds of 10. The condition is asked once more afterwards, so success in the
    // last round still counts.
    for (int waited = 0; waited < 3000 && !done(); waited += 10) ui::Application::ProcessEvents(10);
    return done();
  }

  CPChannelSelect& Open(uint32_t mode, uint32_t argA = 0, uint32_t argB = 0) {
    // If a popup is still open, the new one is constructed before the old one is deleted.
    owner.popup = std::make_unique<CPChannelSelect>(&owner, mode, argA, argB);
    EXPECT_TRUE(owner.popup->IsCreated());
    return *owner.popup;
  }
  // A click with the state the button reports for it.
  void Click(ui::UINT id, ui::LPARAM state = 1) { owner.popup->SendMessage(WMU_CONTROL_CLICKED, id, state); }
  bool Ended() { return ServeUntil([&] { return owner.popup == nullptr; }); }
  // Gives the first popup result noted, or -1 if there is none. Notices are not cleared between
  // popups, so a second popup in one test needs them cleared first.
  int EndResult() const {
    for (const OwnerNotice& n : owner.notices)
      if (n.msg == WMU_POPUP_RESULT) return static_cast<int>(n.lParam);
    return -1;
  }
  // Values the store writes and the simulation echoes.
  bool Echoed(auto read, int want) { return ServeUntil([&] { return read() == want; }); }
  void SaveImage(ui::Window& window, const char* name) {
    std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
    window.Grab().SavePng(std::string(VX4E_TEST_OUTPUT_DIR "/") + name);
  }

  testsupport::TempProgramFolder folder;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
  CMarovinDoc doc;
  // The frame keeps to a document declared before it, so on destruction the frame goes first.
  CMainFrame frame{&doc};
  CMarovinView view;
  RecordingOwner owner;
};
