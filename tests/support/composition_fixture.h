#pragma once
// The program's composition over a real data store that starts offline on the test interface
// library in a temporary program folder: what the store sends goes to the built-in simulation
// and comes back through the receive thread. Every composition test derives from it. Its end
// checks that the composition gave back every hook slot and the program-wide state, so that
// no test starts on what another left.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring/program_composition.h"
#include "app/wiring/program_state.h"
#include "controls/meters/geq_meter.h"
#include "controls/meters/level_meter_thread.h"
#include "data/link/interface_entry_points.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "platform/ui/window.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/test_interface.h"

class ProgramCompositionTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kMeterThreadStopMs = 2000;

  void SetUp() override {
    // A message box would wait for a user: its text is noted instead.
    ui::SetMessageBoxHookForTesting([this](const std::string& text, const std::string&, ui::MessageIcon,
                                           ui::MessageButtons) {
      boxes.push_back(text);
      return ui::MessageResult::Ok;
    });
    library = std::make_unique<testsupport::TestInterface>(folder.Path(), "libzep.so");
    composition = std::make_unique<ProgramComposition>();
    store = std::make_unique<CSystemData>();
    composition->AttachStore(*store);
  }
  void TearDown() override {
    // The meter drawing threads outlive the meters that started them, as in the program,
    // whose end stops them before the store goes.
    StopLevelMeterThread(kMeterThreadStopMs);
    StopGeqMeterThread(kMeterThreadStopMs);
    composition->DetachStore();
    store.reset();
    composition.reset();
    gInterfaceEntryPoints = {};
    ui::SetMessageBoxHookForTesting({});
    ui::ResetShellFlags();
    gbProgramStop = 0;
    gbProgramClosing = 0;
    EXPECT_EQ(StrayProgramState(), std::vector<std::string>{}) << "left behind by this test";
  }

  // The colour drawn at `at` in `window`. When it is not `colour`, the picture the window
  // drew is written to the test output folder as <suite>.<test>.png to look at.
  static void ExpectPixel(ui::Window& window, ui::Point at, ui::COLORREF colour, const char* what = "") {
    const ui::Bitmap picture = window.Grab();
    const ui::COLORREF got = picture.GetPixel(at.x, at.y);
    EXPECT_EQ(got, colour) << what << " at " << at.x << "," << at.y;
    if (got == colour) return;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
    picture.SavePng(std::string(VX4E_TEST_OUTPUT_DIR "/") + test->test_suite_name() + "." + test->name() + ".png");
  }

  testsupport::TempProgramFolder folder;
  std::vector<std::string> boxes;
  std::unique_ptr<testsupport::TestInterface> library;
  std::unique_ptr<ProgramComposition> composition;
  std::unique_ptr<CSystemData> store;
};
