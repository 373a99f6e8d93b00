// The message popup's sizes, button places, focus and keys in each style.
#include "controls/base/message_popup.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "controls/base/control_messages.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Each test opens message popups over the fixture's page in one or more styles and checks their
// layout, captions, first focus and the result sent to the page. Open builds, fills and runs a
// popup. A key or click then ends it, and Result delivers the posted messages and reads what the
// page recorded. A style without a given button leaves that button uncreated, and a lone button is
// the second one.
class MessagePopupTest : public SkinTest {
 protected:
  std::unique_ptr<CPMessage> Open(int style, int width = 300) {
    auto p = std::make_unique<CPMessage>(ui::Rect{0, 0, width, 150}, &page_, "EXIT CONFIRMATION", style);
    p->SetText("Will exit the software.", "Are you sure ?");
    p->Run();
    return p;
  }
  // The result the owner got, once posted messages have arrived.
  std::optional<ui::LPARAM> Result() {
    ui::Application::ProcessEvents();
    const auto results = page_.Of(WMU_POPUP_RESULT);
    // No notice gives an empty optional, which keeps a popup that is still open apart from one
    // that ended with result 0.
    if (results.empty()) return std::nullopt;
    return results.back().lParam;
  }
};

TEST_F(MessagePopupTest, SizesAndButtonPlaces) {
  struct Case {
    int style;
    int width;
    ui::Size size;
    std::optional<ui::Rect> button1;   // window rectangles (the inclusive rectangle + 1)
    std::optional<ui::Rect> button2;
  };
  // Each side is the content plus 16, rounded up to a multiple of 8: 300 gives 316 and then 320,
  // while 400 gives exactly 416. Two buttons are centred on the quarter points, so at width 320
  // the centres are 80 and 240 and the left edges 40 and 200. A single button is centred on the
  // middle, 160, and starts at 120.
  const Case cases[] = {
      {MESSAGE_CANCEL_OK, 300, {320, 168}, ui::Rect{40, 118, 121, 144}, ui::Rect{200, 118, 281, 144}},
      {MESSAGE_NO_YES, 400, {416, 168}, ui::Rect{64, 118, 145, 144}, ui::Rect{272, 118, 353, 144}},
      {MESSAGE_ERROR_OK, 300, {320, 168}, std::nullopt, ui::Rect{120, 118, 201, 144}},
      {MESSAGE_WARNING_OK, 500, {520, 168}, std::nullopt, ui::Rect{220, 118, 301, 144}},
      {MESSAGE_WARNING_NO_BUTTON, 300, {320, 168}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto p = Open(c.style, c.width);
    EXPECT_EQ(p->GetClientRect().Width(), c.size.cx);
    EXPECT_EQ(p->GetClientRect().Height(), c.size.cy);
    EXPECT_EQ(p->Button1().IsCreated(), c.button1.has_value());
    EXPECT_EQ(p->Button2().IsCreated(), c.button2.has_value());
    if (c.button1) {
      EXPECT_EQ(p->Button1().GetWindowRect(), *c.button1);
    }
    if (c.button2) {
      EXPECT_EQ(p->Button2().GetWindowRect(), *c.button2);
    }
    // Both text lines start at 58 and stretch with the popup, ending two pixels before its right
    // side: 318 at width 320.
    EXPECT_EQ(p->Line1().GetWindowRect(), (ui::Rect{58, 54, c.size.cx - 2, 74}));
    EXPECT_EQ(p->Line2().GetWindowRect(), (ui::Rect{58, 79, c.size.cx - 2, 99}));
    p->EndPopup(0);
  }
  ui::Application::ProcessEvents();
}

TEST_F(MessagePopupTest, CaptionsAndFirstFocusByStyle) {
  struct Case {
    int style;
    const char* button1;
    const char* button2;
    int focused;   // 1, 2 or 0
  };
  // A null caption means the button is not checked, as the style does not create it. With two
  // buttons the first takes the focus, and with one it is the second.
  const Case cases[] = {{MESSAGE_CANCEL_OK, "CANCEL", "OK", 1},       {MESSAGE_ERROR_OK, nullptr, "OK", 2},
                        {MESSAGE_WARNING_CANCEL, nullptr, "CANCEL", 2}, {MESSAGE_NO_YES, "NO", "YES", 1},
                        {MESSAGE_WARNING_OK, nullptr, "OK", 2},         {MESSAGE_WARNING_NO_BUTTON, nullptr, nullptr, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    auto p = Open(c.style);
    if (c.button1) {
      EXPECT_STREQ(p->Button1().GetText(), c.button1);
    }
    if (c.button2) {
      EXPECT_STREQ(p->Button2().GetText(), c.button2);
    }
    const ui::Window* focus = ui::Window::GetFocus();
    // Comparing both buttons on every row also covers the style without buttons, where neither may
    // have the focus.
    EXPECT_EQ(focus == &p->Button1(), c.focused == 1);
    EXPECT_EQ(focus == &p->Button2(), c.focused == 2);
    p->EndPopup(0);
  }
  ui::Application::ProcessEvents();
}

TEST_F(MessagePopupTest, KeysEndThePopupByStyle) {
  struct Case {
    int style;
    ui::WPARAM key;
    std::optional<ui::LPARAM> result;
  };
  // Page Up gives 1 in the styles with an OK or YES button. Page Down and Esc give 0 where there
  // are two buttons and do nothing with a lone OK. An empty result means the key leaves the popup
  // open.
  const Case cases[] = {
      {MESSAGE_CANCEL_OK, KEY_ESC, 0},          {MESSAGE_CANCEL_OK, KEY_PAGE_UP, 1},
      {MESSAGE_CANCEL_OK, KEY_PAGE_DOWN, 0},    {MESSAGE_NO_YES, KEY_PAGE_UP, 1},
      {MESSAGE_WARNING_CANCEL, KEY_PAGE_UP, {}}, {MESSAGE_WARNING_CANCEL, KEY_ESC, {}},
      {MESSAGE_ERROR_OK, KEY_PAGE_UP, 1},       {MESSAGE_ERROR_OK, KEY_PAGE_DOWN, {}},
      {MESSAGE_ERROR_OK, KEY_ESC, {}},          {MESSAGE_WARNING_OK, KEY_PAGE_UP, 1},
      {MESSAGE_WARNING_NO_BUTTON, KEY_PAGE_UP, {}}, {MESSAGE_WARNING_NO_BUTTON, KEY_ESC, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " key " << c.key);
    // Result reads the last notice recorded, so one left from the row before would pass for this
    // row's answer.
    page_.notices.clear();
    auto p = Open(c.style);
    p->SendMessage(WMU_KEY, c.key, 0);
    EXPECT_EQ(Result(), c.result);
    // A popup that ended has left the stack at once. One that ignored the key is still there as
    // the only entry, index 0.
    EXPECT_EQ(GetTopPopupIndex(), c.result ? PAGE_LEVEL : 0);
    if (!c.result) p->EndPopup(0);
    ui::Application::ProcessEvents();
  }
}

TEST_F(MessagePopupTest, ArrowsMoveTheFocusBetweenTwoButtons) {
  auto p = Open(MESSAGE_NO_YES);
  p->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(ui::Window::GetFocus(), &p->Button2());
  p->SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(ui::Window::GetFocus(), &p->Button1());
  // Enter reaches the focused button, which ends the popup with its result.
  p->Button1().SendMessage(WMU_KEY, KEY_ENTER, 0);
  // The focus is back on the first button, NO, so Enter yields 0 just as that button would.
  EXPECT_EQ(Result(), 0);
}

TEST_F(MessagePopupTest, TheSingleCancelButtonEndsWithOne) {
  auto p = Open(MESSAGE_WARNING_CANCEL);
  p->Button2().WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
  p->Button2().WindowProc(ui::WM_LBUTTONUP, 0, At(5, 5));
  // The result follows the lone button and not its caption: this CANCEL gives 1, the value that OK
  // gives elsewhere.
  EXPECT_EQ(Result(), 1);
}

TEST_F(MessagePopupTest, ARefusedMessagePopupStaysInert) {
  auto a = Open(MESSAGE_ERROR_OK), b = Open(MESSAGE_ERROR_OK), c = Open(MESSAGE_ERROR_OK);
  // The stack takes three popups, so this one is refused in its constructor. SetText and Run
  // inside Open, and the Esc sent below, must then do nothing, and the third entry must still be
  // c.
  auto d = Open(MESSAGE_CANCEL_OK);
  EXPECT_FALSE(d->IsCreated());
  EXPECT_FALSE(d->Button1().IsCreated());
  d->SendMessage(WMU_KEY, KEY_ESC, 0);
  EXPECT_EQ(PopupStack.entries[2], c.get());
  for (auto* p : {c.get(), b.get(), a.get()}) p->EndPopup(0);
  ui::Application::ProcessEvents();
}

}  // namespace
