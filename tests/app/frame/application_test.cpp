#include "app/frame/marovin_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "app/frame/main_frame.h"
#include "app/frame/main_menu.h"
#include "app/view/marovin_view.h"
#include "controls/base/message_popup.h"
#include "data/store/program_flags.h"
#include "data/store/system_data.h"
#include "platform/sys/program_messages.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "platform/ui/shell_state.h"
#include "tests/support/temp_program_folder.h"

namespace {

struct ShownBox {
  std::string text;
  ui::MessageIcon icon;
};

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A lock folder of the tests' own, so that a program running on this desktop does not
    // count as the other copy.
    static const testsupport::TempProgramFolder lockFolder;
    setenv("XDG_RUNTIME_DIR", lockFolder.Path().c_str(), 1);
    ui::Application::EnsureForTesting();
    ui::ResetShellFlags();
    ui::SetMessageBoxHookForTesting([this](const std::string& text, const std::string&, ui::MessageIcon icon,
                                           ui::MessageButtons) {
      boxes.push_back({text, icon});
      return ui::MessageResult::Ok;
    });
  }
  void TearDown() override {
    ui::SetMessageBoxHookForTesting({});
    ui::Application::ProcessEvents();
    ui::ResetShellFlags();
    gbAnotherCopyRunning = 0;
    gbProgramStop = 0;
  }
  std::vector<ShownBox> boxes;
};

TEST_F(ApplicationTest, ASecondCopySaysSoOnceAndBuildsNothing) {
  CMarovinApp first;
  ASSERT_FALSE(first.AnotherInstance());
  CMarovinApp second;
  EXPECT_TRUE(second.AnotherInstance());
  EXPECT_EQ(gbAnotherCopyRunning.load(), 1);
  EXPECT_FALSE(second.InitInstance({1024, 768}));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "VX4E Manager is already running on this computer!!");
  EXPECT_EQ(boxes[0].icon, ui::MessageIcon::Stop);
  EXPECT_EQ(second.MainFrame(), nullptr);
  second.ExitInstance();

  // The first copy's lock outlives the second copy's attempt.
  CMarovinApp third;
  EXPECT_TRUE(third.AnotherInstance());
}

TEST_F(ApplicationTest, ALargeScreenGetsTheCaptionedFrameWithTheMenuAroundTheView) {
  CMarovinApp app;
  ASSERT_TRUE(app.InitInstance({1024, 768}));
  CMainFrame* frame = app.MainFrame();
  CMarovinView* view = app.MainView();
  EXPECT_EQ(frame->Layout().kind, FrameKind::CaptionedCentred);
  EXPECT_EQ(frame->GetWindowText(), "VX4E Manager");
  EXPECT_TRUE(frame->IsWindowVisible());

  const ui::Menu shown = frame->ShownMenu();
  ASSERT_EQ(shown.size(), MainMenu().size());
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(shown[i].text, MainMenu()[i].text);
    ASSERT_EQ(shown[i].items.size(), MainMenu()[i].items.size());
    for (size_t j = 0; j < shown[i].items.size(); ++j) {
      EXPECT_EQ(shown[i].items[j].text, MainMenu()[i].items[j].text);
      EXPECT_EQ(shown[i].items[j].command, MainMenu()[i].items[j].command);
    }
  }
  EXPECT_EQ(shown[2].items[0].text, "&About VX4E Manager...");

  EXPECT_EQ(view->GetClientRect(), (ui::Rect{0, 0, 800, 600}));
  // Placed by the height of its own menu bar: the bar and the whole view, centred.
  ASSERT_GT(frame->MenuBarHeight(), 0);
  EXPECT_EQ(frame->Layout().rect.Height(), 600 + frame->MenuBarHeight());
  EXPECT_EQ(frame->GetClientRect().Height(), frame->Layout().rect.Height());
  EXPECT_EQ(view->GetParent(), frame);
  ui::Bitmap image = view->Grab();
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  EXPECT_TRUE(image.SavePng(VX4E_TEST_OUTPUT_DIR "/main_view.png"));
  EXPECT_EQ(image.GetSize(), (ui::Size{800, 600}));
  // The console's screen: the view's background where nothing stands on it.
  const ui::Bitmap background = ui::Bitmap::FromResource(353);
  EXPECT_EQ(image.GetPixel(323, 30), background.GetPixel(323, 30));

  // The shell state is ready for the controls.
  EXPECT_NE(ui::ghHandCursor, nullptr);
  EXPECT_EQ(ui::gstrLabelClass, ui::gstrButtonClass);
  EXPECT_EQ(ui::gstrLabelClass, ui::gstrPopupClass);
  EXPECT_NE(ui::gstrGraphClass, ui::gstrProgressClass);
  EXPECT_EQ(ui::gbmPageBack.GetSize(), (ui::Size{781, 435}));
  app.ExitInstance();
}

TEST_F(ApplicationTest, AnExactScreenGetsTheBarePopup) {
  CMarovinApp app;
  ASSERT_TRUE(app.InitInstance({800, 600}));
  EXPECT_EQ(app.MainFrame()->Layout().kind, FrameKind::Popup);
  EXPECT_TRUE(app.MainFrame()->ShownMenu().empty());
  EXPECT_EQ(app.MainFrame()->MenuBarHeight(), 0);
  app.ExitInstance();
}

// Closing the window and the Exit command both ask first; the close goes through once the
// user has confirmed and the shut-down has begun.
TEST_F(ApplicationTest, CloseAndExitAskAndOkEndsTheProgram) {
  for (bool byCommand : {false, true}) {
    SCOPED_TRACE(byCommand ? "Exit command" : "close");
    const testsupport::TempProgramFolder programFolder;
    CSystemData store;   // the popup's flag is the data store's
    CMarovinApp app;
    ASSERT_TRUE(app.InitInstance({1024, 768}));
    CMainFrame* frame = app.MainFrame();
    if (byCommand) {
      frame->SendMessage(ui::WM_COMMAND, ID_APP_EXIT, 0);
    } else {
      frame->SendMessage(ui::WM_CLOSE);
    }
    ui::Application::ProcessEvents();
    EXPECT_TRUE(frame->IsCreated());   // not yet: the user decides
    EXPECT_EQ(ui::gbProgramClosing.load(), 0u);
    auto* confirmation = static_cast<CPMessage*>(app.MainView()->Popup(PopupSlot::Message));
    ASSERT_NE(confirmation, nullptr);
    confirmation->Button2().SetState(0, true);   // OK
    for (int waited = 0; waited < 2000 && frame->IsCreated(); waited += 10) ui::Application::ProcessEvents(10);
    EXPECT_EQ(ui::gbProgramClosing.load(), 1u);
    EXPECT_EQ(gbProgramStop.load(), 1);
    EXPECT_FALSE(frame->IsCreated());
    EXPECT_FALSE(app.MainView()->IsCreated());
    app.ExitInstance();
    ui::ResetShellFlags();
    gbProgramStop = 0;
  }
}

}  // namespace
