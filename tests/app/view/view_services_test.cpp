// The lower area's pages, the console messages, the window mask and the WAITING dialog of the
// real view; a console message goes through the store's real event path.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/top_bar/mute_recall_bar.h"
#include "data/link/link_message.h"
#include "data/store/system_data_view_requests.h"
#include "data/sync/console_messages.h"
#include "data/sync/event_numbers.h"
#include "tests/app/view_fixture.h"

namespace {

class ViewServicesTest : public ViewTest {
 protected:
  std::string Title() { return TitleLabel().GetText(); }
  const CCLabel& TitleLabel() {
    return *dynamic_cast<const CCLabel*>(view.GetDlgItem(1058));
  }
  void Click(ui::UINT id) { view.SendMessage(WMU_CONTROL_CLICKED, id, 1); }
  // A console message event as the data-receive thread's dispatcher gets it.
  void ConsoleMessageEvent(uint8_t code) {
    uint8_t m[LINK_HEADER_SIZE + 1];
    SetLinkHeader(m, 1, static_cast<uint8_t>(AREA_EVENT | LINK_OP_DATA), LINK_ID_PC_CONSOLE, 1, EVT_CONSOLE_MESSAGE);
    m[LINK_HEADER_SIZE] = code;
    store->DispatchReceivedMessage(m);
  }
  ui::LRESULT Request(ViewRequest r) { return view.SendMessage(WMU_VIEW_REQUEST, 0, reinterpret_cast<ui::LPARAM>(&r)); }
};

TEST_F(ViewServicesTest, ArrowsCycleTheFourPages) {
  EXPECT_EQ(view.LowerPanelPage(), 0);
  EXPECT_EQ(Title(), "CONSOLE\nSTATUS\n1 / 4");
  EXPECT_TRUE(view.MuteRecallBar().IsWindowVisible());
  Click(1057);
  EXPECT_EQ(Title(), "USER\nDEFINE\n2 / 4");
  EXPECT_FALSE(view.MuteRecallBar().IsWindowVisible());
  for (int i = 0; i < 3; ++i) Click(1057);
  EXPECT_EQ(view.LowerPanelPage(), 0);
  Click(1056);
  EXPECT_EQ(Title(), "ENGINE\nGPI IN\n4 / 4");
  EXPECT_EQ(view.LowerPanelPage(), 3);
}

TEST_F(ViewServicesTest, AClickOnTheTitleGoesBackToThePanel) {
  Click(1057);
  Click(1057);
  ASSERT_EQ(view.LowerPanelPage(), 2);
  auto* title = dynamic_cast<CCLabel*>(view.GetDlgItem(1058));
  ASSERT_NE(title, nullptr);
  title->SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(10, 10));
  title->SendMessage(ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(10, 10));
  EXPECT_EQ(view.LowerPanelPage(), 0);
  EXPECT_EQ(Title(), "CONSOLE\nSTATUS\n1 / 4");
  EXPECT_TRUE(view.MuteRecallBar().IsWindowVisible());
}

TEST_F(ViewServicesTest, AConsoleMessageEventTakesThePaneAndGivesThePageBack) {
  Click(1057);
  Click(1057);   // page 2
  ConsoleMessageEvent(12);
  EXPECT_EQ(view.LowerPanelPage(), LOWER_PANEL_HIDDEN);
  EXPECT_TRUE(view.MessagePane().IsWindowVisible());
  EXPECT_EQ(std::string(view.MessagePane().MessageLabel().GetText()), "  EFFECT CUE TURNED OFF.");
  EXPECT_EQ(view.MessagePane().TimerInterval(MESSAGE_PANE_TIMER), 3000u);
  EXPECT_FALSE(TitleLabel().IsWindowVisible());
  // The pane's time runs out: the page shown before comes back.
  view.MessagePane().CancelMessage(MESSAGE_ANY);
  EXPECT_EQ(view.LowerPanelPage(), 2);
  EXPECT_FALSE(view.MessagePane().IsWindowVisible());

  // Priority 6 never shows; numbers past the list do nothing.
  ConsoleMessageEvent(48);
  EXPECT_EQ(view.LowerPanelPage(), 2);
  EXPECT_EQ(Request({ViewOp::ShowConsoleMessage, 69}), 0);
  EXPECT_EQ(view.LowerPanelPage(), 2);
}

TEST_F(ViewServicesTest, MaskKeepsTheLastReasonAndTheWatchdogFreesTheScreen) {
  Request({ViewOp::SetWindowMask, 0, MASK_SCENE_RECALL});
  Request({ViewOp::SetWindowMask, 0, MASK_EVENT});
  EXPECT_EQ(Request({ViewOp::GetMaskReason}), MASK_EVENT);
  EXPECT_FALSE(view.IsWindowEnabled());
  EXPECT_TRUE(store->IsViewMasked());
  EXPECT_EQ(view.TimerInterval(501), 75000u);
  store->m_bSceneBusy = 1;
  view.SendMessage(ui::WM_TIMER, 501, 0);
  EXPECT_EQ(store->m_bSceneBusy, 0);
  EXPECT_EQ(Request({ViewOp::GetMaskReason}), MASK_NONE);
  EXPECT_TRUE(view.IsWindowEnabled());
  EXPECT_FALSE(store->IsViewMasked());
  EXPECT_EQ(view.TimerInterval(501), 0u);
}

TEST_F(ViewServicesTest, WaitingDialogComesOnceAndOnlyTheReleaseEndsIt) {
  EXPECT_EQ(view.SendMessage(WMU_CONSOLE_WAITING, 1, 0), 1);
  const CWaitingDialog* first = view.WaitingDialog();
  ASSERT_NE(first, nullptr);
  // The warning icon stands at the left of the two lines.
  const ui::Bitmap shown = first->Grab();
  const ui::Rect icon = first->ItemRect(0);
  EXPECT_NE(shown.GetPixel(icon.left + 16, icon.top + 16), shown.GetPixel(icon.left + 16, icon.top + 40));
  std::filesystem::create_directories(VX4E_TEST_OUTPUT_DIR);
  shown.SavePng(VX4E_TEST_OUTPUT_DIR "/waiting_dialog.png");
  EXPECT_EQ(view.SendMessage(WMU_CONSOLE_WAITING, 1, 0), 1);
  EXPECT_EQ(view.WaitingDialog(), first);
  EXPECT_FALSE(view.IsWindowEnabled());
  EXPECT_EQ(view.SendMessage(WMU_CONSOLE_WAITING, 2, 0), 0);
  EXPECT_NE(view.WaitingDialog(), nullptr);
  EXPECT_EQ(view.SendMessage(WMU_CONSOLE_WAITING, 0, 0), 1);
  EXPECT_EQ(view.WaitingDialog(), nullptr);
  EXPECT_TRUE(view.IsWindowEnabled());
}

TEST_F(ViewServicesTest, BarKeysShowWhatComesBack) {
  CMuteRecallBar& bar = view.MuteRecallBar();
  bar.SendMessage(WMU_CONTROL_CLICKED, BAR_MUTE_ID, 1);
  EXPECT_EQ(SetupByte(124), 1);   // written, shown once it comes back
  Echo(124);
  EXPECT_EQ(bar.ModeButton(true).GetState(), 1);

  // Mute group 3: the click sends the bit, the key lights with the Scene bit's echo.
  bar.SendMessage(WMU_CONTROL_CLICKED, BAR_FIRST_KEY_ID + 2, 1);
  EXPECT_EQ(bar.Key(2).GetState(), 0);
  store->m_abyScene[10006] |= 0x04;
  BitChangeInfo info{2, 1};
  view.SendMessage(WMU_AREA_SCENE_BIT, 10006, reinterpret_cast<ui::LPARAM>(&info));
  EXPECT_EQ(bar.Key(2).GetState(), 1);

  // Back to RECALL: the keys show the direct-recall states of bytes 126-127.
  store->m_abyConsoleSetup[0][127] = 0x01;   // key 9
  bar.SendMessage(WMU_CONTROL_CLICKED, BAR_RECALL_ID, 1);
  Echo(124);
  EXPECT_EQ(bar.ModeButton(false).GetState(), 1);
  EXPECT_EQ(bar.Key(2).GetState(), 0);
  EXPECT_EQ(bar.Key(8).GetState(), 1);

  // A key without a direct-recall scene does nothing.
  store->m_abyCommonSetup[0] = 0xFF;
  store->m_abyCommonSetup[1] = 0xFF;
  bar.SendMessage(WMU_CONTROL_CLICKED, BAR_FIRST_KEY_ID, 1);
  EXPECT_EQ(view.GetMaskReason(), MASK_NONE);
}

}  // namespace
