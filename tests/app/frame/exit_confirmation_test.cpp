// The exit asks first; OK shows the wait dialog and ends the program, CANCEL changes nothing.
#include <gtest/gtest.h>

#include "controls/base/message_popup.h"
#include "data/store/data_file_hooks.h"
#include "data/store/dialog_flags.h"
#include "files/backups/system_data_files.h"
#include "platform/sys/file_io.h"
#include "platform/ui/message_box.h"
#include "tests/app/view_fixture.h"

namespace {

class ExitConfirmationTest : public ViewTest {
 protected:
  // Looks the popup up in the view's slot on each call instead of keeping a pointer, because the
  // slot is null again once the question has been answered. The cast is unchecked, so a test
  // asserts that the result is not null before using it.
  CPMessage* Confirmation() { return static_cast<CPMessage*>(view.Popup(PopupSlot::Message)); }
};

TEST_F(ExitConfirmationTest, TheCloseAsksAndCancelKeepsRunning) {
  frame.SendMessage(ui::WM_CLOSE);
  ASSERT_NE(Confirmation(), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_EXIT_CONFIRMATION);
  EXPECT_EQ(Confirmation()->Line1().GetText(), std::string("Will exit the software."));
  EXPECT_EQ(Confirmation()->Line2().GetText(), std::string("Are you sure ?"));
  EXPECT_EQ(Confirmation()->Button1().GetText(), std::string("CANCEL"));
  ui::Application::ProcessEvents(50);
  const ui::Bitmap face = Confirmation()->Grab();
  EXPECT_EQ(face.GetPixel(20, 40), POPUP_BODY_COLOUR);

  // State 0 with true as the second argument answers the popup as a click on that button would;
  // Button1 is CANCEL and Button2 is OK.
  Confirmation()->Button1().SetState(0, true);
  ui::Application::ProcessEvents();
  EXPECT_EQ(Confirmation(), nullptr);
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
  EXPECT_EQ(PopupStack.depth, 0);
  EXPECT_TRUE(frame.IsCreated());
  EXPECT_EQ(ui::gbProgramClosing.load(), 0u);
}

TEST_F(ExitConfirmationTest, OkShutsDownAndClosesTheWindow) {
  view.SendMessage(ui::WM_COMMAND, ID_APP_EXIT, 0);
  ASSERT_NE(Confirmation(), nullptr);
  Confirmation()->Button2().SetState(0, true);
  // The window closes while events are being served, so the test keeps serving them until the
  // frame is gone.
  EXPECT_TRUE(ServeUntil([&] { return !frame.IsCreated(); }));
  EXPECT_EQ(view.WaitDialog().Layout().items[0].text, "Under processing ...");
  EXPECT_EQ(gbProgramStop.load(), 1);
  EXPECT_FALSE(frame.IsCreated());
}

// The data files of the program and a disk that refuses the Scene backup.
class FullDiskTest : public ExitConfirmationTest {
 protected:
  // The message box hook is in place before the base fixture is built, while the write failure is
  // armed only after it, so that a write during the base set-up is not refused. The failure goes
  // by file name alone, so Scene1.dat is refused in whatever folder it is written.
  void SetUp() override {
    DataFileSlot::Set(&ProgramDataFiles());
    ui::SetMessageBoxHookForTesting([this](const std::string& text, const std::string&, ui::MessageIcon, ui::MessageButtons) {
      boxes.push_back({text, frame.IsCreated()});
      return ui::MessageResult::Ok;
    });
    ExitConfirmationTest::SetUp();
    plat::SetWriteFailureForTesting([](const std::filesystem::path& target) { return target.filename() == "Scene1.dat"; });
  }
  // Writing works again before the base fixture comes down, and the hook stays until after that,
  // so a box shown on the way is still answered. The data file slot is emptied last.
  void TearDown() override {
    plat::SetWriteFailureForTesting({});
    ExitConfirmationTest::TearDown();
    ui::SetMessageBoxHookForTesting({});
    DataFileSlot::Set(nullptr);
  }
  struct Box {
    std::string text;
    // Taken at the moment the box is shown, since the frame is already gone when the test looks at
    // the list.
    bool windowThere;
  };
  std::vector<Box> boxes;
};

TEST_F(FullDiskTest, AnExitThatCannotSaveTellsWhileTheWindowIsStillThere) {
  view.SendMessage(ui::WM_COMMAND, ID_APP_EXIT, 0);
  ASSERT_NE(Confirmation(), nullptr);
  Confirmation()->Button2().SetState(0, true);
  EXPECT_TRUE(ServeUntil([&] { return !frame.IsCreated(); }));
  // The failed save is told exactly once and does not hold up the exit: the frame closed all the
  // same.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(boxes[0].windowThere);
  EXPECT_NE(boxes[0].text.find("Data\\Backup\\Scene1.dat"), std::string::npos) << boxes[0].text;
  EXPECT_FALSE(store->SaveForExit());   // the exit code's question, answered without a second try
}

TEST_F(FullDiskTest, NoConnectionStartsWhenTheOfflineEditsCannotBeSaved) {
  EXPECT_FALSE(view.StartConnection());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("connection was not started"), std::string::npos) << boxes[0].text;
  // The refusal leaves the store as it was, offline and with no connection under way.
  EXPECT_EQ(store->m_bConnecting, 0);
  EXPECT_EQ(store->m_bOffline, 1);
}

}  // namespace
