// Popup geometry, the three-popup stack, results, the wheel, title drag and activation.
#include "controls/base/popup_base.h"

#include <gtest/gtest.h>

#include <memory>

#include "controls/base/control_messages.h"
#include "tests/controls/skin_fixture.h"

namespace {

// The popup base class is driven through a bare subclass that only makes opening public. Create
// puts a popup on the shared stack, which holds three. Run shows it, disables what is below and
// marks the host busy, and EndPopup undoes this and posts the result to the owner. Results
// therefore arrive only when events are processed, which is why the tests end by delivering them.
// The stack and the host's busy flag are shared state, so each test takes its popups off again.
class Popup : public CPBase {
 public:
  int Open(ui::Window* owner, const ui::Rect& rect = {0, 0, 200, 100}) { return Create("TITLE", rect, owner); }
};

class PopupTest : public SkinTest {
 protected:
  // Lets posted messages (the popup results) arrive.
  void Deliver() { ui::Application::ProcessEvents(); }
};

TEST_F(PopupTest, SizeIsTheContentPlusFrameRoundedUpToEights) {
  struct Case {
    int w, h, expectW, expectH;
  };
  // Each side grows by 16 and is rounded up to a multiple of 8. So 100 becomes 116 and then 120,
  // 208 becomes 224 with nothing to round, and 1 becomes 17 and then 24.
  for (const Case c : {Case{200, 100, 216, 120}, Case{208, 104, 224, 120}, Case{300, 150, 320, 168}, Case{1, 1, 24, 24}}) {
    Popup p;
    ASSERT_EQ(p.Open(&page_, {50, 50, 50 + c.w, 50 + c.h}), 1);
    EXPECT_EQ(p.GetClientRect(), (ui::Rect{0, 0, c.expectW, c.expectH})) << c.w << "x" << c.h;
    // The title strip is inset by 8 on the left, top and right, and ends above row 28 whatever the
    // popup's size.
    EXPECT_EQ(p.TitleRect(), (ui::Rect{8, 8, c.expectW - 8, 28}));
    p.EndPopup(0);
  }
  Deliver();
}

TEST_F(PopupTest, AFourthPopupIsRefusedWithoutAnyTrace) {
  Popup a, b, c, d;
  ASSERT_EQ(a.Open(&page_), 1);
  ASSERT_EQ(b.Open(&page_), 1);
  ASSERT_EQ(c.Open(&page_), 1);
  EXPECT_EQ(GetTopPopupIndex(), 2);
  EXPECT_EQ(d.Open(&page_), 0);
  EXPECT_FALSE(d.IsCreated());
  EXPECT_EQ(PopupStack.depth, 3);
  EXPECT_EQ(PopupStack.entries[2], &c);
  // The refusal must not leave the screen-changing flag set, since focus restoring is held back
  // while it is.
  EXPECT_EQ(ui::gbScreenChanging.load(), 0u);
  // Run and EndPopup on the refused popup report 0 and leave the three open ones on the stack.
  EXPECT_EQ(d.Run(), 0);
  EXPECT_EQ(d.EndPopup(1), 0);
  EXPECT_EQ(PopupStack.depth, 3);
  for (Popup* p : {&c, &b, &a}) p->EndPopup(0);
  EXPECT_EQ(GetTopPopupIndex(), PAGE_LEVEL);
  Deliver();
  EXPECT_EQ(page_.Of(WMU_POPUP_RESULT).size(), 3u);   // none from the refused one
}

TEST_F(PopupTest, RunDisablesTheWindowBelowAndEndRestoresIt) {
  auto p = std::make_unique<Popup>();
  ASSERT_EQ(p->Open(&page_), 1);
  // A known starting value, because the popup puts back the value it found when it ends.
  host_.m_bOperationBusy = 0;
  ASSERT_EQ(p->Run(), 1);
  EXPECT_FALSE(page_.IsWindowEnabled());
  EXPECT_TRUE(p->IsWindowVisible());
  EXPECT_EQ(host_.m_bOperationBusy.load(), 1);
  EXPECT_EQ(p->TimerInterval(POPUP_IDLE_TIMER), kPopupIdlePeriodMs);

  Popup second;
  ASSERT_EQ(second.Open(&page_), 1);
  second.Run();
  EXPECT_FALSE(p->IsWindowEnabled());
  second.EndPopup(5);
  EXPECT_TRUE(p->IsWindowEnabled());
  // Ending the second popup enables only the window directly below it. The page and the busy flag
  // wait for the first popup to end.
  EXPECT_FALSE(page_.IsWindowEnabled());
  EXPECT_EQ(host_.m_bOperationBusy.load(), 1);

  EXPECT_EQ(p->EndPopup(7), 1);
  EXPECT_TRUE(page_.IsWindowEnabled());
  EXPECT_EQ(host_.m_bOperationBusy.load(), 0);
  EXPECT_EQ(GetTopPopupIndex(), PAGE_LEVEL);
  Deliver();
  // Both popups have the page as owner, so both results land there in the order of ending, with
  // the value in lParam.
  EXPECT_EQ(page_.Of(WMU_POPUP_RESULT), (std::vector<Notice>{{WMU_POPUP_RESULT, 0, 5}, {WMU_POPUP_RESULT, 0, 7}}));
}

TEST_F(PopupTest, BusyStaysSetUntilTheLastPopupEndsWhateverTheOrder) {
  host_.m_bOperationBusy = 0;
  Popup lower;
  Popup upper;
  ASSERT_EQ(lower.Open(&page_), 1);
  lower.Run();
  ASSERT_EQ(upper.Open(&page_), 1);
  upper.Run();

  // The lower popup is ended from outside while the upper one stays.
  lower.EndPopupAndSend(1);
  // The upper popup is still running, so the page must stay disabled and the host busy, although
  // the popup that first set them is gone.
  EXPECT_EQ(host_.m_bOperationBusy.load(), 1);
  EXPECT_FALSE(page_.IsWindowEnabled());
  upper.Run();   // shown again: still what it found under the first popup
  upper.EndPopupAndSend(2);
  EXPECT_EQ(host_.m_bOperationBusy.load(), 0);
  EXPECT_TRUE(page_.IsWindowEnabled());

  // A popup replaced by one created but not yet run: the new one finds the flag as it was.
  auto replaced = std::make_unique<Popup>();
  ASSERT_EQ(replaced->Open(&page_), 1);
  replaced->Run();
  Popup next;
  ASSERT_EQ(next.Open(&page_), 1);
  // The running popup is deleted without EndPopup while the next one is only created. Its busy
  // mark must go with it, or next would find 1 and put 1 back at its own end.
  replaced.reset();
  EXPECT_EQ(host_.m_bOperationBusy.load(), 0);
  next.Run();
  next.EndPopupAndSend(3);
  EXPECT_EQ(host_.m_bOperationBusy.load(), 0);
}

TEST_F(PopupTest, RunCentresThePopupOverTheView) {
  Popup p;
  p.Open(&page_);
  p.Run();
  const ui::Point view = page_.ClientToScreen({0, 0});
  // The view is 800 by 600 and the popup 216 by 120, so it sits at (292, 240) within the view.
  EXPECT_EQ(p.GetWindowRect().left - view.x, (800 - 216) / 2);
  EXPECT_EQ(p.GetWindowRect().top - view.y, (600 - 120) / 2);
  p.EndPopup(0);
  Deliver();
}

// An owner that deletes the popup while handling its result, as every owner does.
class DeletingOwner : public RecordingWindow {
 public:
  std::unique_ptr<CPBase> popup;
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
    // The popup is gone before the notice is recorded. This works because the recording uses only
    // the message and its two parameters.
    if (msg == WMU_POPUP_RESULT) popup.reset();
    return RecordingWindow::WindowProc(msg, w, l);
  }
};

TEST_F(PopupTest, APopupEndingItselfInItsOwnHandlerIsDeletedAfterwards) {
  struct SelfEnding : Popup {
    bool afterEnd = false;
    ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
      if (msg == WMU_CONTROL_CLICKED) {
        // EndPopup posts the result, so the owner has not seen it when the call returns. Were it
        // delivered inside the call, the next line would write to a deleted object.
        EndPopup(3);
        afterEnd = true;   // still alive: the owner has not deleted it yet
        return 0;
      }
      return Popup::WindowProc(msg, w, l);
    }
  };
  DeletingOwner owner;
  owner.Create(nullptr, {0, 0, 100, 100}, 0, ui::WS_POPUP);
  auto* p = new SelfEnding;
  // The owner holds the popup from here on. The raw pointer p may be used only until Deliver runs.
  owner.popup.reset(p);
  p->Open(&owner);
  p->Run();
  p->SendMessage(WMU_CONTROL_CLICKED, 1, 1);
  EXPECT_TRUE(p->afterEnd);
  EXPECT_NE(owner.popup, nullptr);
  Deliver();
  EXPECT_EQ(owner.popup, nullptr);
  EXPECT_EQ(owner.Of(WMU_POPUP_RESULT), (std::vector<Notice>{{WMU_POPUP_RESULT, 0, 3}}));
}

TEST_F(PopupTest, WheelStepsGoToTheViewAsJogs) {
  Popup p;
  p.Open(&page_);
  struct Case {
    int delta;
    ui::WPARAM keys;
    ui::WPARAM steps;
    ui::LPARAM page;
  };
  // One notch is 120: 240 gives 2 steps and -120 gives -1, stored as an unsigned WPARAM. Half a
  // notch gives 0 steps but still sends a jog. Shift shows up as 1 in lParam.
  for (const Case c : {Case{240, 0, 2, 0}, Case{-120, ui::MK_SHIFT, static_cast<ui::WPARAM>(-1), 1}, Case{60, 0, 0, 0}}) {
    page_.notices.clear();
    // The low word carries the key flags and the high word the wheel delta, as in a real wheel
    // message.
    p.WindowProc(ui::WM_MOUSEWHEEL, ui::MAKEWPARAM(static_cast<int>(c.keys), c.delta), 0);
    EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_JOG, c.steps, c.page}})) << c.delta;
  }
  p.EndPopup(0);
  Deliver();
}

TEST_F(PopupTest, TitleDragStartsAboveRow28AndStopsOnDeactivation) {
  Popup p;
  p.Open(&page_);
  p.Run();
  p.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(100, 28));
  EXPECT_FALSE(p.IsDragging());
  // Row 27 is the last one of the title, where row 28 above did not start a drag. The right button
  // starts it too.
  p.WindowProc(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, At(100, 27));
  EXPECT_TRUE(p.IsDragging());
  const ui::Rect before = p.GetWindowRect();
  p.WindowProc(ui::WM_MOUSEMOVE, ui::MK_RBUTTON, At(130, 37));
  // The pointer went from (100, 27) to (130, 37), and the window moves by the same 30 and 10.
  EXPECT_EQ(p.GetWindowRect().left, before.left + 30);
  EXPECT_EQ(p.GetWindowRect().top, before.top + 10);

  p.WindowProc(ui::WM_ACTIVATE, ui::WA_INACTIVE, 0);
  EXPECT_FALSE(p.IsDragging());
  EXPECT_FALSE(p.IsActive());
  p.UpdateWindow();
  // The point (10, 10) is just inside the title strip, which is grey while inactive and white
  // while active. The point (10, 40) further down is in the body.
  EXPECT_EQ(p.Surface().GetPixel(10, 10), 0xC6C6C6u);
  p.WindowProc(ui::WM_ACTIVATE, ui::WA_ACTIVE, 0);
  p.UpdateWindow();
  EXPECT_EQ(p.Surface().GetPixel(10, 10), 0xFFFFFFu);
  EXPECT_EQ(p.Surface().GetPixel(10, 40), POPUP_BODY_COLOUR);
  p.EndPopup(0);
  Deliver();
}

TEST_F(PopupTest, AltF4AndCloseRequestsLeaveThePopupOpen) {
  Popup p;
  p.Open(&page_);
  p.Run();
  // F1 + 3 is the code of F4, and bit 29 of lParam says that Alt is held.
  p.WindowProc(ui::WM_SYSKEYDOWN, ui::VK_F1 + 3, 0x20000000);
  p.SendMessage(ui::WM_CLOSE);
  EXPECT_TRUE(p.IsCreated());
  EXPECT_EQ(GetTopPopupIndex(), 0);
  p.EndPopup(0);
  Deliver();
}

TEST_F(PopupTest, IdleCountRunsDownOnTheSecondTimer) {
  Popup p;
  p.Open(&page_);
  p.Run();
  EXPECT_EQ(p.IdleCount(), POPUP_DEFAULT_IDLE_SECONDS);
  // The timer message is handed in directly, so a second passes without waiting.
  p.WindowProc(ui::WM_TIMER, POPUP_IDLE_TIMER, 0);
  EXPECT_EQ(p.IdleCount(), POPUP_DEFAULT_IDLE_SECONDS - 1);
  p.StopIdle();
  // A tick after StopIdle leaves the count at 0 and does not take it below.
  p.WindowProc(ui::WM_TIMER, POPUP_IDLE_TIMER, 0);
  EXPECT_EQ(p.IdleCount(), 0);
  p.EndPopup(0);
  EXPECT_EQ(p.TimerInterval(POPUP_IDLE_TIMER), 0u);
  Deliver();
}

TEST_F(PopupTest, DeletingAnOpenPopupTakesItOffTheStack) {
  auto p = std::make_unique<Popup>();
  p->Open(&page_);
  p->Run();
  // Deletion without EndPopup must clear the stack entry, which would otherwise point to freed
  // memory, and must enable the page again.
  p.reset();
  EXPECT_EQ(PopupStack.depth, 0);
  EXPECT_EQ(PopupStack.entries[0], nullptr);
  EXPECT_TRUE(page_.IsWindowEnabled());
}

}  // namespace
