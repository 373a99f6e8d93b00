// The view's progress popups: the setup progress that never steps back, the file progress
// texts and buttons, and the end of a load that loaded nothing.
#include <gtest/gtest.h>

#include "app/dialogs/progress_popup.h"
#include "data/store/dialog_flags.h"
#include "platform/ui/message_box.h"
#include "tests/app/view_fixture.h"

namespace {

// Drives the popups through the view's own messages, so the tests cover the view's handling as
// well as the popup. The position 255 is not a percentage: it closes the setup popup.
class ProgressTest : public ViewTest {
 protected:
  void Setup(int position) { view.SendMessage(WMU_SETUP_PROGRESS, static_cast<ui::WPARAM>(position), 0); }
};

TEST_F(ProgressTest, SetupPositionsNeverStepBackAndAClosedPopupStartsAgainFromZero) {
  std::vector<int> shown;
  // The 30 after 40 is the step back: the bar stays at 40 and moves on with 60. The popup is
  // fetched from the view on every pass and checked before use.
  for (int p : {10, 40, 30, 60}) {
    Setup(p);
    ASSERT_NE(view.SetupProgress(), nullptr);
    shown.push_back(view.SetupProgress()->Bar().Pos());
  }
  EXPECT_EQ(shown, (std::vector<int>{10, 40, 40, 60}));
  EXPECT_EQ(store->DialogFlag.load(), DLG_SETUP_PROGRESS);
  EXPECT_STREQ(view.SetupProgress()->Line1().GetText(), "Now, It is setting up.");
  EXPECT_EQ(view.SetupProgress()->CancelMode(), PROGRESS_CANCEL_ENDS) << "offline: the setup may be cancelled";
  Setup(255);
  // The popup is gone from the view once the pending events have run, so the checks for a closed
  // popup come after this call.
  ui::Application::ProcessEvents();
  EXPECT_EQ(view.SetupProgress(), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  Setup(5);
  ASSERT_NE(view.SetupProgress(), nullptr);
  EXPECT_EQ(view.SetupProgress()->Bar().Pos(), 5);
}

// The popup of a setup phase is a new popup too: the console's positions in it start from 0,
// whatever the last popup had reached when a phase's end closed it.
TEST_F(ProgressTest, APhasePopupTakesPositionsFromZero) {
  store->m_bOffline = 0;
  Setup(50);
  ASSERT_NE(view.SetupProgress(), nullptr);
  // The end of a phase is staged in two parts: the dialog flag is cleared, then the phase message
  // with 0 closes the popup. The later 20 would show as 50 if the old maximum had survived.
  store->DialogFlag = DLG_NONE;
  view.SendMessage(WMU_SETUP_PHASE, 0, 0);
  ui::Application::ProcessEvents();
  ASSERT_EQ(view.SetupProgress(), nullptr);
  view.SendMessage(WMU_SETUP_PHASE, 1, 1);
  ASSERT_NE(view.SetupProgress(), nullptr);
  Setup(20);
  EXPECT_EQ(view.SetupProgress()->Bar().Pos(), 20);
}

TEST_F(ProgressTest, CancellingTheSetupSuppressesItsProgressUntilTheNextConnection) {
  Setup(20);
  // Escape stands for the cancel button. It closes the popup and also leaves a mark in the view,
  // which makes the next position message open nothing.
  view.SetupProgress()->SendMessage(WMU_KEY, KEY_ESC, 0);
  ui::Application::ProcessEvents();
  EXPECT_EQ(view.SetupProgress(), nullptr);
  EXPECT_TRUE(view.SetupAborted());
  Setup(30);
  EXPECT_EQ(view.SetupProgress(), nullptr) << "suppressed";
  // The request travels as a pointer to a local. That works because SendMessage returns after the
  // handler has finished.
  ViewRequest asked{ViewOp::ProgressSuppressed};
  EXPECT_EQ(view.SendMessage(WMU_VIEW_REQUEST, 0, reinterpret_cast<ui::LPARAM>(&asked)), 1);
  ViewRequest clear{ViewOp::ClearProgressSuppression};
  view.SendMessage(WMU_VIEW_REQUEST, 0, reinterpret_cast<ui::LPARAM>(&clear));
  Setup(30);
  EXPECT_NE(view.SetupProgress(), nullptr);
}

TEST_F(ProgressTest, FileProgressTextsByKindAndScene) {
  struct Case {
    bool save;
    int kind;
    int scene;
    const char* line1;
  };
  // Scene numbers are held in tenths and shown with two digits before the point, so 15 reads 01.5
  // and 999 reads 99.9. Other kinds ignore the scene, as the 77 with SETUP shows. The last case
  // must stay a save of scene 15, because the check after the loop expects its text to remain.
  const Case cases[] = {
      {false, 0, 999, "Now Loading SCENE No.:99.9..."}, {false, 0, 15, "Now Loading SCENE No.:01.5..."},
      {false, 0x81, 0, "Checking Data ID ..."},          {false, 13, 77, "Now Loading SETUP..."},
      {true, 12, 0, "Now Saving GEQ Library..."},        {true, 0, 15, "Now Saving SCENE No.:01.5..."},
  };
  EXPECT_EQ(view.SendMessage(WMU_FILE_PROGRESS_OPEN, 1, 0), 1);
  CPProgress* popup = view.FileProgress();
  ASSERT_NE(popup, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    view.SendMessage(c.save ? WMU_FILE_SAVE_PROGRESS : WMU_FILE_PROGRESS_TEXT, static_cast<ui::WPARAM>(c.kind), c.scene);
    EXPECT_STREQ(popup->Line1().GetText(), c.line1);
    EXPECT_STREQ(popup->Line2().GetText(), "Please wait for a moment.");
  }
  // Kinds past the tables change nothing.
  view.SendMessage(WMU_FILE_PROGRESS_TEXT, 16, 0);
  view.SendMessage(WMU_FILE_PROGRESS_TEXT, 0x84, 0);
  EXPECT_STREQ(popup->Line1().GetText(), "Now Saving SCENE No.:01.5...");
  // The bar's border and sunken edge leave it a client of 191 x 12.
  EXPECT_EQ(popup->Bar().GetClientRect(), (ui::Rect{0, 0, 191, 12}));
  popup->Bar().SetPos(45);
  // 45 hundredths of the client width of 191 is 85.95, and the expected bar is 85 wide: the
  // fraction is not rounded up.
  EXPECT_EQ(popup->Bar().BarRect().Width(), 85);
  EXPECT_TRUE(popup->Grab().SavePng(VX4E_TEST_OUTPUT_DIR "/file_progress.png"));
}

TEST_F(ProgressTest, StopRaisesTheRequestAndALoadOfNothingClosesThePopup) {
  view.SendMessage(WMU_FILE_PROGRESS_OPEN, 1, 0);
  CPProgress* popup = view.FileProgress();
  view.SendMessage(WMU_FILE_PROGRESS_BUTTON, PROGRESS_STOP_REQUESTS, 0);
  EXPECT_STREQ(popup->Button().GetText(), "STOP");
  // Escape acts as STOP here. It records the request and takes the button away, so the popup waits
  // without offering a second stop, and position messages still move its bar.
  popup->SendMessage(WMU_KEY, KEY_ESC, 0);
  EXPECT_TRUE(popup->CancelRequested());
  EXPECT_EQ(popup->CancelMode(), PROGRESS_NO_BUTTON);
  EXPECT_TRUE(popup->IsCreated()) << "the worker ends it";
  view.SendMessage(WMU_FILE_PROGRESS_POS, 50, 0);
  EXPECT_EQ(popup->Bar().Pos(), 50);

  std::vector<std::string> boxes;
  // The hook collects the text and answers at once, so no real box waits for a user. It is removed
  // again before `boxes` goes out of scope.
  ui::SetMessageBoxHookForTesting([&boxes](const std::string& text, const std::string&, ui::MessageIcon, ui::MessageButtons) {
    boxes.push_back(text);
    return ui::MessageResult::Ok;
  });
  view.SendMessage(WMU_FILE_LOAD_COMPLETE, 0, 255);
  ui::Application::ProcessEvents();
  ui::SetMessageBoxHookForTesting({});
  EXPECT_EQ(view.FileProgress(), nullptr);
  // A popup that closes must also leave the shared popup stack, even on this path that ends in an
  // error box.
  EXPECT_EQ(PopupStack.depth, 0);
  // UTILITY shows its first page, not LOAD / SAVE: the page cannot be told.
  EXPECT_EQ(boxes, (std::vector<std::string>{"[ERROR]Cannot Destroy ProgressBar Popup."}));
}

}  // namespace
