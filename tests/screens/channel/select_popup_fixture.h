#pragma once
// The channel select popup on the real road of a pick (the channel pages' fixture), opened by
// a recording owner window that notes what the popup reports and deletes it on its result.
#include <memory>
#include <vector>

#include "screens/channel/channel_select.h"
#include "tests/screens/channel/channel_page_fixture.h"

struct OwnerNotice {
  ui::UINT msg;
  ui::WPARAM wParam;
  ui::LPARAM lParam;
  friend bool operator==(const OwnerNotice&, const OwnerNotice&) = default;
};

class RecordingOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_SELECT_RESULT || msg == WMU_POPUP_RESULT) notices.push_back({msg, wParam, lParam});
    if (msg == WMU_POPUP_RESULT) popup.reset();
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<OwnerNotice> notices;
  std::unique_ptr<CPChannelSelect> popup;
};

class SelectPopupTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    ASSERT_TRUE(owner.Create(&view, {0, 0, 10, 10}, 0, ui::WS_CHILD));
  }
  void TearDown() override {
    owner.popup.reset();
    owner.Destroy();
    ChannelPageTest::TearDown();
  }

  CPChannelSelect& OpenSelect(uint32_t mode, uint32_t argA = 0, uint32_t argB = 0) {
    owner.popup = std::make_unique<CPChannelSelect>(&owner, mode, argA, argB);
    EXPECT_TRUE(owner.popup->IsCreated());
    return *owner.popup;
  }
  // A click as the button reports it.
  void Click(ui::UINT id, ui::LPARAM state = 1) { owner.popup->SendMessage(WMU_CONTROL_CLICKED, id, state); }
  bool Ended() { return ServeUntil([&] { return owner.popup == nullptr; }); }
  int EndResult() const {
    for (const OwnerNotice& n : owner.notices)
      if (n.msg == WMU_POPUP_RESULT) return static_cast<int>(n.lParam);
    return -1;
  }
  // A value the store wrote and the simulation echoed.
  bool Echoed(auto read, int want) { return ServeUntil([&] { return read() == want; }); }

  RecordingOwner owner;
};
