// The view's popup dispatcher, its closing of popups from outside and its key and wheel routing.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/base/message_popup.h"
#include "data/store/dialog_flags.h"
#include "data/store/system_data_view_requests.h"
#include "tests/app/view_fixture.h"

namespace {

// A window that notes what it is sent and answers as told.
class Recorder : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg >= WMU_RADIO_RELEASE && msg <= WMU_OUTPATCH_EDIT) notices.push_back({msg, wParam, lParam});
    if (msg == WMU_JOG || msg == WMU_KEY) return answer;
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<ViewNotice> notices;
  ui::LRESULT answer = 0;
};

class PopupDispatcherTest : public ViewTest {
 protected:
  // A message popup held for `flag`, as the code that opens it would.
  CPMessage* Open(int flag, PopupSlot slot) {
    auto popup = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, &view, "T", MESSAGE_CANCEL_OK);
    CPMessage* raw = popup.get();
    EXPECT_TRUE(view.OpenPopup(flag, slot, std::move(popup)));
    return raw;
  }
  void Result(int r) { view.SendMessage(WMU_POPUP_RESULT, 0, r); }
};

TEST_F(PopupDispatcherTest, EachFlagHandlesItsResult) {
  struct Case {
    int flag;
    PopupSlot slot;
    int result;
  };
  const Case cases[] = {
      {DLG_CASCADE_LINE_LOST, PopupSlot::Message, 1}, {DLG_PERMISSION_LOST, PopupSlot::Message, 1},
      {DLG_LRMONO_SELECT, PopupSlot::LrMonoSelect, 0}, {DLG_CONNECTION_REFUSED, PopupSlot::Message, 1},
      {DLG_DISCONNECT, PopupSlot::Message, 1},         {DLG_UNIT_DISCONNECTED, PopupSlot::UnitConflict, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    Open(c.flag, c.slot);
    Result(c.result);
    EXPECT_EQ(view.Popup(c.slot), nullptr);
    EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
    EXPECT_EQ(PopupStack.depth, 0);
  }
}

TEST_F(PopupDispatcherTest, TheConnectionPopupsResultChoosesUploadDownloadOrOffline) {
  for (int r : {1, 2, 0}) {
    SCOPED_TRACE(r);
    store->m_bUpload = 0;
    store->m_bDownload = 0;
    view.notices.clear();
    Open(DLG_CONNECTION, PopupSlot::Connection);
    Result(r);
    // Going offline is posted to the view.
    EXPECT_TRUE(ServeUntil([&] {
      return view.Popup(PopupSlot::Connection) == nullptr && (r != 0 || !view.Of(WMU_SET_OFFLINE).empty());
    }));
    EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
    EXPECT_EQ(store->m_bUpload.load(), r == 1 ? 1 : 0);
    EXPECT_EQ(store->m_bDownload.load(), r == 2 ? 1 : 0);
    ASSERT_EQ(view.Of(WMU_SET_OFFLINE).size(), r == 0 ? 1u : 0u);
    if (r == 0) {
      EXPECT_EQ(view.Of(WMU_SET_OFFLINE)[0], (ViewNotice{WMU_SET_OFFLINE, 1, 0}));
    }
  }
}

TEST_F(PopupDispatcherTest, UnhandledResultsChangeNothing) {
  CPMessage* popup = Open(DLG_SCENE_PAGE_CONFIRM, PopupSlot::Message);
  view.SendMessage(WMU_POPUP_RESULT, 1, 0);   // wParam 1
  Result(0);                                  // a flag the page handles itself
  EXPECT_EQ(view.Popup(PopupSlot::Message), popup);
  EXPECT_EQ(store->DialogFlag.load(), DLG_SCENE_PAGE_CONFIRM);
  view.CloseAllPopups();
}

TEST_F(PopupDispatcherTest, ClosingAllEndsTheStoreChainWithMinusOneAndLeavesNoLateResult) {
  Recorder owner;
  owner.Create(nullptr, {0, 0, 10, 10}, 0, ui::WS_POPUP);
  auto first = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, &owner, "T", MESSAGE_CANCEL_OK);
  first->Run();
  store->DialogFlag = DLG_STORE_PATCH_LIBRARY;
  EXPECT_EQ(view.CloseAllPopups(), 1);
  EXPECT_EQ(PopupStack.depth, 0);
  ASSERT_EQ(owner.notices.size(), 1u);   // handled before CloseAllPopups returned
  EXPECT_EQ(owner.notices[0], (ViewNotice{WMU_POPUP_RESULT, 0, -1}));

  // A popup opened right after sees only its own result.
  auto second = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, &owner, "T", MESSAGE_CANCEL_OK);
  second->Run();
  ui::Application::ProcessEvents();
  EXPECT_EQ(owner.notices.size(), 1u);
  store->DialogFlag = DLG_SCENE_RECALL;
  view.CloseTopPopup(0);
  ASSERT_EQ(owner.notices.size(), 2u);
  EXPECT_EQ(owner.notices[1], (ViewNotice{WMU_POPUP_RESULT, 0, 0}));
}

TEST_F(PopupDispatcherTest, AFourthPopupIsRefusedAndClearsItsFlag) {
  for (PopupSlot slot : {PopupSlot::Message, PopupSlot::LrMonoSelect, PopupSlot::UnitConflict})
    Open(DLG_CASCADE_LINE_LOST, slot);
  ASSERT_EQ(PopupStack.depth, POPUP_STACK_MAX);
  auto fourth = std::make_unique<CPMessage>(ui::Rect{0, 0, 300, 150}, &view, "T", MESSAGE_CANCEL_OK);
  EXPECT_FALSE(view.OpenPopup(DLG_EXIT_CONFIRMATION, PopupSlot::Connection, std::move(fourth)));
  EXPECT_EQ(view.Popup(PopupSlot::Connection), nullptr);
  EXPECT_NE(store->DialogFlag.load(), DLG_EXIT_CONFIRMATION);
  view.CloseAllPopups();
}

TEST_F(PopupDispatcherTest, TheWheelReachesTheFocusedControlThenThePage) {
  Recorder control;
  control.Create(view.PageTab().GetCurrentPage(), {0, 0, 10, 10}, 77, ui::WS_CHILD | ui::WS_VISIBLE);
  control.SetFocus();
  control.answer = 1;
  view.SendMessage(ui::WM_MOUSEWHEEL, ui::MAKEWPARAM(static_cast<int>(ui::MK_SHIFT), -240), 0);
  ASSERT_EQ(control.notices.size(), 1u);
  EXPECT_EQ(control.notices[0], (ViewNotice{WMU_JOG, static_cast<ui::WPARAM>(-2), 1}));
  // Unanswered, the top window gets it: the page; with a popup open, the popup.
  control.answer = 0;
  Open(DLG_CASCADE_LINE_LOST, PopupSlot::Message);
  view.SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MESSAGE_BUTTON2_ID);
  view.CloseAllPopups();
}

TEST_F(PopupDispatcherTest, AConsoleKeyWhileMaskedReachesOnlyAPopup) {
  Recorder control;
  control.Create(view.PageTab().GetCurrentPage(), {0, 0, 10, 10}, 77, ui::WS_CHILD | ui::WS_VISIBLE);
  control.SetFocus();
  control.answer = 1;
  view.SetWindowMask(0, 1);   // a recall masks the screen
  for (ui::WPARAM key : {KEY_PAGE_UP, KEY_ENTER, KEY_RIGHT}) view.SendMessage(WMU_KEY, key, 0);
  EXPECT_TRUE(control.notices.empty());
  // A popup over the mask takes the keys.
  Open(DLG_CASCADE_LINE_LOST, PopupSlot::Message);
  view.SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MESSAGE_BUTTON2_ID);
  view.CloseAllPopups();
  // Unmasked, the focused control has them again.
  view.SetWindowMask(1, 0);
  control.SetFocus();
  view.SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
  ASSERT_EQ(control.notices.size(), 1u);
  EXPECT_EQ(control.notices[0], (ViewNotice{WMU_JOG, 1, 0}));
}

// The exit question takes the message slot: a recall confirmation open there (Alt+F4 while it
// asks) ends as cancelled, so the scene it held busy is free again.
TEST_F(PopupDispatcherTest, AnExitRequestCancelsTheRecallConfirmationInTheMessageSlot) {
  store->m_bSceneBusy = 1;   // as the local recall that asks sets it
  Open(DLG_SCENE_RECALL, PopupSlot::Message);
  view.SendMessage(WMU_EXIT_REQUEST, 0, 0);
  EXPECT_EQ(store->m_bSceneBusy.load(), 0);
  EXPECT_EQ(store->DialogFlag.load(), DLG_EXIT_CONFIRMATION);
  ASSERT_EQ(PopupStack.depth, 1);
  auto* exit = dynamic_cast<CPMessage*>(view.Popup(PopupSlot::Message));
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->Title(), "EXIT CONFIRMATION");
  Result(0);   // the user stays
  EXPECT_EQ(view.Popup(PopupSlot::Message), nullptr);
  EXPECT_FALSE(store->SceneRequestRefused()) << "a later recall is accepted";
}

TEST_F(PopupDispatcherTest, TheDataStoreAsksFromItsReceiveThread) {
  Open(DLG_CASCADE_LINE_LOST, PopupSlot::Message);
  std::atomic<int> depth{-1};
  std::atomic<int> level{-1};
  std::atomic<bool> done{false};
  std::thread receiver([&] {
    depth = static_cast<int>(store->RequestView({ViewOp::PopupDepth}));
    level = static_cast<int>(store->RequestView({ViewOp::DialogLevel}));
    store->RequestView({ViewOp::CloseAllPopups});
    done = true;
  });
  EXPECT_TRUE(ServeUntil([&] { return done.load(); })) << "the view serves the receive thread's requests";
  // The thread cannot be joined while a request of its own waits for this one.
  while (!done) ui::Application::ProcessEvents(5);
  receiver.join();
  EXPECT_EQ(depth.load(), 1);
  EXPECT_EQ(level.load(), 6);   // the priority of flag 10
  EXPECT_EQ(PopupStack.depth, 0);
  EXPECT_EQ(store->DialogFlag.load(), DLG_NONE);
}

TEST(FlagPriorityTable, OneRowPerFlagInOrder) {
  for (int f = 0; f < DIALOG_FLAG_COUNT; ++f) EXPECT_EQ(FlagPriorityTable[f].flag, f);
  EXPECT_EQ(FlagPriority(DLG_SCENE_STORE), 3);
  EXPECT_EQ(FlagPriority(DLG_FILE_OPERATION), 7);
  EXPECT_TRUE(MayOpenOver(DLG_SCENE_STORE, DLG_STORE_PATCH_LIBRARY));   // equal priorities
  EXPECT_FALSE(MayOpenOver(DLG_CASCADE_LINE_LOST, DLG_SCENE_STORE));
}

}  // namespace
