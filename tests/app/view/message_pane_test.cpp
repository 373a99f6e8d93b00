// The message pane shows a message only when its priority is high enough.
#include <gtest/gtest.h>

#include <string>

#include "data/sync/console_messages.h"
#include "tests/app/view_fixture.h"

namespace {

class MessagePaneTest : public ViewTest {
 protected:
  CMessagePane& Pane() { return view.MessagePane(); }
  std::string Shown() { return Pane().MessageLabel().GetText(); }
};

TEST_F(MessagePaneTest, PrioritiesDecideWhatShows) {
  EXPECT_EQ(Shown(), " NO WARNING");
  EXPECT_EQ(Pane().ShowMessage(48, nullptr, false), 0);   // priority 6: never
  EXPECT_EQ(Pane().ShowMessage(0, "FREE TEXT", false), 0);
  EXPECT_EQ(Pane().ShowMessage(69, nullptr, true), 0);    // past the list
  EXPECT_EQ(Pane().ShowMessage(0, "FREE TEXT", true), 1);
  EXPECT_EQ(Shown(), "  FREE TEXT");

  EXPECT_EQ(Pane().ShowMessage(12, nullptr, false), 1);
  EXPECT_EQ(Shown(), std::string("  ") + ConsoleMessageTable[12].text);
  EXPECT_EQ(Pane().TimerInterval(MESSAGE_PANE_TIMER), ConsoleMessageTable[12].seconds * 1000);
  // A caller's text replaces the list's, the list entry still gives the priority.
  EXPECT_EQ(Pane().ShowMessage(12, "OWN", false), 1);
  EXPECT_EQ(Shown(), "  OWN");
}

TEST_F(MessagePaneTest, ALowerPriorityWaitsUntilThePaneIsHidden) {
  int high = -1, low = -1;
  for (int n = 1; n < CONSOLE_MESSAGE_COUNT; ++n) {
    if (ConsoleMessageTable[n].priority == 5 && high < 0) high = n;
    if (ConsoleMessageTable[n].priority == 1 && low < 0) low = n;
  }
  ASSERT_GE(high, 0);
  ASSERT_GE(low, 0);
  EXPECT_EQ(Pane().ShowMessage(high, nullptr, false), 1);
  EXPECT_EQ(Pane().ShowMessage(low, nullptr, false), 0);
  Pane().ShowWindow(ui::Show::Normal);
  Pane().ShowWindow(ui::Show::Hide);
  EXPECT_EQ(Pane().ShowMessage(low, nullptr, false), 1);
  // A cancel of another number leaves it; of its own number or of any it ends it.
  Pane().CancelMessage(high);
  EXPECT_EQ(Pane().DisplaySeconds(), static_cast<int>(ConsoleMessageTable[low].seconds));
  Pane().CancelMessage(MESSAGE_ANY);
  EXPECT_EQ(Pane().DisplaySeconds(), 0);
  EXPECT_EQ(Pane().TimerInterval(MESSAGE_PANE_TIMER), 0u);
}

}  // namespace
