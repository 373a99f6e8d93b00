// The copy confirmation over the real view: its texts and line places by kind and partners,
// names cut to their lines, and which keys confirm and which cancel.
#include "screens/channel/copy/data_copy_popup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/base/skin_host.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

// The popup's owner, keeping the results it is handed.
class ResultOwner : public ui::Window {
 public:
  ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM wParam, ui::LPARAM lParam) override {
    if (msg == WMU_POPUP_RESULT && wParam == 0) results.push_back(static_cast<int>(lParam));
    return ui::Window::WindowProc(msg, wParam, lParam);
  }
  std::vector<int> results;
};

class DataCopyPopupTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    owner.Create(&view, {0, 0, 10, 10}, 0);
  }
  void TearDown() override {
    popup.reset();
    owner.Destroy();
    ChannelPageTest::TearDown();
  }
  CPDataCopy& Open(int kind, const char* source, const char* partner, const char* destination, const char* destPartner) {
    popup = std::make_unique<CPDataCopy>(&owner, kind, source, partner, destination, destPartner);
    EXPECT_TRUE(popup->IsCreated());
    popup->Run();
    Serve(20);
    return *popup;
  }
  // Sends the keys and answers the result the owner got, -1 for none.
  int ResultOf(std::initializer_list<ui::WPARAM> keys) {
    for (ui::WPARAM key : keys) popup->SendMessage(WMU_KEY, key, 0);
    Serve(20);
    return owner.results.empty() ? -1 : owner.results.back();
  }
  // A child's top in its parent's client area.
  static int Top(const ui::Window& child, const ui::Window&) { return child.GetWindowRect().top; }

  ResultOwner owner;
  std::unique_ptr<CPDataCopy> popup;
};

TEST_F(DataCopyPopupTest, TextsAndLinesByKind) {
  CPDataCopy& move = Open(DATA_MOVE_CHANNEL, "CH 5", "CH 6", "CH 9", "CH10");
  EXPECT_STREQ(move.ActionLabel().GetText(), "Moving data :");
  EXPECT_EQ(Top(move.SourceLabel(0), move), 91);
  EXPECT_EQ(Top(move.SourceLabel(1), move), 112);
  EXPECT_EQ(Top(move.DestinationLabel(1), move), 112);
  EXPECT_STREQ(move.Line(3), "[CH10]");
  SaveImage(move, "data_copy_move.png");
  popup.reset();

  // Names longer than a line are cut inside it; the brackets and dots stay.
  const char* longName = "A NAME LONGER THAN ANY LINE";
  CPDataCopy& many = Open(DATA_COPY_CHANNELS, longName, nullptr, longName, nullptr);
  EXPECT_STREQ(many.ActionLabel().GetText(), "Copying data :");
  EXPECT_EQ(std::strlen(many.Line(0)), 20u);
  EXPECT_STREQ(many.Line(0), "[A NAME LONGER THAN]");
  EXPECT_STREQ(many.Line(2), "[A NAME LONGER T]...");
  EXPECT_EQ(Top(many.SourceLabel(0), many), 102);
}

TEST_F(DataCopyPopupTest, OnlyAFocusedOkConfirms) {
  struct Case {
    const char* what;
    std::initializer_list<ui::WPARAM> keys;
    int result;
  };
  const Case cases[] = {
      {"Enter right after opening", {KEY_ENTER}, 0},
      {"Right, then Enter", {KEY_RIGHT, KEY_ENTER}, 1},
      {"Right, Left, Enter", {KEY_RIGHT, KEY_LEFT, KEY_ENTER}, 0},
      {"Esc", {KEY_RIGHT, KEY_ESC}, 0},
      {"PageUp", {KEY_PAGE_UP}, 1},
      {"PageDown", {KEY_RIGHT, KEY_PAGE_DOWN}, 0},
  };
  for (const Case& c : cases) {
    owner.results.clear();
    Open(DATA_COPY_CHANNEL, "CH 1", nullptr, "CH 3", nullptr);
    EXPECT_EQ(ResultOf(c.keys), c.result) << c.what;
    popup.reset();
  }
  // A focus id left from elsewhere is no OK.
  owner.results.clear();
  Open(DATA_COPY_CHANNEL, "CH 1", nullptr, "CH 3", nullptr);
  GetSkinHost().SetFocusId(1225);
  EXPECT_EQ(ResultOf({KEY_ENTER}), 0);
}

}  // namespace
