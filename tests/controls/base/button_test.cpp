// Press, release and notification sequences of every button kind, radio groups and keys.
#include "controls/base/button.h"

#include <gtest/gtest.h>

#include "controls/base/control_messages.h"
#include "controls/base/control_styles.h"
#include "controls/text/text_source.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kId = 700;
constexpr ui::LPARAM kInside = 0x000A000A;   // (10, 10)
// The buttons are 70 - 10 = 60 pixels wide, so x = 200 lies well to the right of them.
const ui::LPARAM kOutside = ui::MAKELPARAM(200, 10);

// The tests mostly call WindowProc directly, without the event loop, and then compare the notices
// that the parent page_ recorded. The order and the number of notices are thus exact.
class ButtonTest : public SkinTest {
 protected:
  // Sets the starting state silently and clears the notices, so that a test sees only what it
  // causes itself. Each call uses the same button_; a test that needs several buttons declares its
  // own.
  CCButton& Make(int kind, int state = 0, uint32_t style = ui::WS_VISIBLE) {
    button_.Create("GO", style, {10, 10, 70, 35}, &page_, kId, kind, true, ui::kWhite, ui::kBlack);
    button_.SetState(state, false);
    page_.notices.clear();
    return button_;
  }
  // Collects the values in order of arrival without looking at the control's id, so notices from
  // several buttons would mix.
  std::vector<ui::LPARAM> Clicks() const {
    std::vector<ui::LPARAM> out;
    for (const Notice& n : page_.Of(WMU_CONTROL_CLICKED)) out.push_back(n.lParam);
    return out;
  }
  CCButton button_;
};

// The notices are not cleared between press and release, so atEnd includes atPress. A toggle that
// is off has {1} in both: the press reports 1 and the release adds nothing.
struct Sequence {
  const char* name;
  int kind;
  int state;
  bool dragOff;                       // the pointer leaves before the release
  std::vector<ui::LPARAM> atPress;    // WMU_CONTROL_CLICKED values after the press
  std::vector<ui::LPARAM> atEnd;      // ... after the move and the release
};

TEST_F(ButtonTest, EachKindNotifiesItsOwnSequence) {
  // A toggle turns on at the press but turns off only at a release inside. A hold button ends with
  // 0 when released inside and with 2 when released outside, while an auto key ends with 255
  // either way. The command kind appears empty because it reports through WMU_BUTTON_COMMAND,
  // which Clicks does not collect.
  const Sequence cases[] = {
      {"momentary", BUTTON_MOMENTARY, 0, false, {}, {1}},
      {"momentary dragged off", BUTTON_MOMENTARY, 0, true, {}, {}},
      {"toggle off", BUTTON_TOGGLE, 0, false, {1}, {1}},
      {"toggle on", BUTTON_TOGGLE, 1, false, {}, {0}},
      {"toggle on dragged off", BUTTON_TOGGLE, 1, true, {}, {}},
      {"hold", BUTTON_HOLD_LED, 0, false, {1}, {1, 0}},
      {"hold dragged off", BUTTON_HOLD_LED, 0, true, {1}, {1, 2}},
      {"auto key", BUTTON_AUTO_KEY, 0, false, {1}, {1, 255}},
      {"auto key dragged off", BUTTON_AUTO_KEY, 0, true, {1}, {1, 255}},
      {"command", BUTTON_COMMAND, 0, false, {}, {}},
      {"indicator", BUTTON_INDICATOR, 0, false, {}, {0}},
      {"radio off", BUTTON_RADIO, 0, false, {1}, {1}},
      {"radio on", BUTTON_RADIO, 1, false, {}, {0}},
  };
  for (const Sequence& c : cases) {
    SCOPED_TRACE(c.name);
    CCButton b;
    b.Create("X", ui::WS_VISIBLE, {10, 10, 70, 35}, &page_, kId, c.kind, true, ui::kWhite, ui::kBlack);
    b.SetState(c.state, false);
    page_.notices.clear();
    b.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
    EXPECT_EQ(page_.Of(WMU_BUTTON_PRESSED), (std::vector<Notice>{{WMU_BUTTON_PRESSED, kId, 1}}));
    EXPECT_EQ(Clicks(), c.atPress);
    if (c.dragOff) b.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, kOutside);
    b.WindowProc(ui::WM_LBUTTONUP, 0, c.dragOff ? kOutside : kInside);
    EXPECT_EQ(Clicks(), c.atEnd);
    EXPECT_EQ(b.GetLook(), 0);
    // The capture has to be given back after a release outside as well, or later mouse input would
    // still go to this button.
    EXPECT_EQ(ui::Window::GetCapture(), nullptr);
  }
}

TEST_F(ButtonTest, DisabledPressOnlyReportsThePressAndTakesTheFocus) {
  CCButton& b = Make(BUTTON_MOMENTARY);
  b.SetEnable(false);
  b.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  b.WindowProc(ui::WM_LBUTTONUP, 0, kInside);
  // The whole list is compared, so this also proves that the release adds nothing. The 0 in the
  // press notice stands for the disabled button; an enabled one sends 1.
  EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_BUTTON_PRESSED, kId, 0}, {WMU_CONTROL_FOCUS, kId, 0}}));
  EXPECT_EQ(ui::Window::GetFocus(), &b);
  EXPECT_EQ(host_.GetFocusId(), kId);
}

TEST_F(ButtonTest, TheOtherMouseButtonHeldIgnoresAPressAndItsRelease) {
  CCButton& b = Make(BUTTON_MOMENTARY);
  // The key flags show the left button held as well, which is what makes the press ignored. At the
  // release below the left button is still down, so that is ignored too.
  b.WindowProc(ui::WM_RBUTTONDOWN, ui::MK_LBUTTON | ui::MK_RBUTTON, kInside);
  b.WindowProc(ui::WM_RBUTTONUP, ui::MK_LBUTTON, kInside);
  EXPECT_TRUE(page_.notices.empty());
  // The right button alone acts as the left one does.
  b.WindowProc(ui::WM_RBUTTONDOWN, ui::MK_RBUTTON, kInside);
  b.WindowProc(ui::WM_RBUTTONUP, 0, kInside);
  EXPECT_EQ(Clicks(), (std::vector<ui::LPARAM>{1}));
}

TEST_F(ButtonTest, ShiftOnASendLinkedButtonOpensTheSendOperation) {
  struct Case {
    int kind;
    std::vector<ui::LPARAM> clicks;
  };
  // Kinds 1, 2, 3 and 6 lose their press notification; 0 and 5 still notify at release.
  const Case cases[] = {{BUTTON_MOMENTARY, {1}}, {BUTTON_TOGGLE, {}}, {BUTTON_HOLD_LED, {0}},
                        {BUTTON_AUTO_KEY, {255}}, {BUTTON_INDICATOR, {0}}, {BUTTON_RADIO, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CCButton b;
    b.Create("X", ui::WS_VISIBLE, {10, 10, 70, 35}, &page_, kId, c.kind, true, ui::kWhite, ui::kBlack);
    // The last two arguments are joined into the notice's lParam: 0x12 << 8 | 0x34 = 0x1234.
    b.SetSendLink(2, 0x12, 0x34);
    page_.notices.clear();
    b.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | ui::MK_SHIFT, kInside);
    b.WindowProc(ui::WM_LBUTTONUP, ui::MK_SHIFT, kInside);
    EXPECT_EQ(page_.Of(WMU_OPEN_SEND_OPERATION), (std::vector<Notice>{{WMU_OPEN_SEND_OPERATION, 2, 0x1234}}));
    // Only the press notification is lost, so a hold button reports 0 here without a 1 before it.
    EXPECT_EQ(Clicks(), c.clicks);
  }
  // Also when disabled; without a link Shift changes nothing.
  CCButton& b = Make(BUTTON_TOGGLE);
  b.SetSendLink(1, 0, 7);
  b.SetEnable(false);
  b.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | ui::MK_SHIFT, kInside);
  // The expected wParam is 4 for a link made with 1, whereas the links above were made with 2 and
  // arrive as 2. The lParam is 0 << 8 | 7 = 7.
  EXPECT_EQ(page_.Of(WMU_OPEN_SEND_OPERATION), (std::vector<Notice>{{WMU_OPEN_SEND_OPERATION, 4, 7}}));
}

TEST_F(ButtonTest, SetStateByKind) {
  CCButton& toggle = Make(BUTTON_TOGGLE);
  // The result tells whether the call took effect. A toggle refuses 3, and setting the 0 it
  // already has changes nothing, so both return 0 and only the step to 1 notifies.
  EXPECT_EQ(toggle.SetState(3, true), 0);
  EXPECT_EQ(toggle.SetState(0, true), 0);
  EXPECT_EQ(toggle.SetState(1, true), 1);
  EXPECT_EQ(toggle.GetState(), 1);
  EXPECT_EQ(Clicks(), (std::vector<ui::LPARAM>{1}));

  CCButton momentary;
  momentary.Create("M", ui::WS_VISIBLE, {0, 0, 10, 10}, &page_, kId, BUTTON_MOMENTARY, false, 0, 0);
  page_.notices.clear();
  EXPECT_EQ(momentary.SetState(1, true), 1);
  EXPECT_EQ(momentary.GetState(), 0);   // momentary buttons keep no state
  EXPECT_EQ(Clicks(), (std::vector<ui::LPARAM>{1}));

  CCButton command;
  command.Create("C", ui::WS_VISIBLE, {0, 0, 10, 10}, &page_, kId, BUTTON_COMMAND, false, 0, 0);
  page_.notices.clear();
  // A command button acts even when given the 0 it starts with: it returns 1 and sends its own
  // message instead of a click.
  EXPECT_EQ(command.SetState(0, true), 1);
  EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_BUTTON_COMMAND, kId, 0}}));
}

TEST_F(ButtonTest, HoldKeyLosesItsStateSilentlyWithTheFocus) {
  CCButton& hold = Make(BUTTON_HOLD_LED, 1);
  hold.TakeFocus();
  CCButton other;
  other.Create("O", ui::WS_VISIBLE, {100, 10, 150, 35}, &page_, kId + 1, BUTTON_MOMENTARY, true, 0, 0);
  page_.notices.clear();
  // Losing the focus clears the state without the closing 0 that a mouse release would send, so an
  // owner that follows the clicks alone does not learn of it.
  other.TakeFocus();
  EXPECT_EQ(hold.GetState(), 0);
  EXPECT_TRUE(page_.Of(WMU_CONTROL_CLICKED).empty());
}

TEST_F(ButtonTest, EnterKeyByKind) {
  struct Case {
    int kind;
    int state;
    // What WMU_KEY returns: 1 when the button used the key, 0 when it did not.
    ui::LRESULT used;
    std::vector<ui::LPARAM> clicks;
  };
  // Enter acts as one complete click, so a toggle simply reports its new state. The auto key
  // reports a single 2 instead of the mouse's 1 and 255, and the hold and command kinds leave the
  // key unused.
  const Case cases[] = {{BUTTON_MOMENTARY, 0, 1, {1}}, {BUTTON_TOGGLE, 0, 1, {1}}, {BUTTON_TOGGLE, 1, 1, {0}},
                        {BUTTON_HOLD_LED, 0, 0, {}},   {BUTTON_AUTO_KEY, 0, 1, {2}}, {BUTTON_COMMAND, 0, 0, {}},
                        {BUTTON_INDICATOR, 0, 1, {0}}, {BUTTON_RADIO, 1, 1, {0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CCButton b;
    b.Create("X", ui::WS_VISIBLE, {10, 10, 70, 35}, &page_, kId, c.kind, true, 0, 0);
    b.SetState(c.state, false);
    page_.notices.clear();
    EXPECT_EQ(b.WindowProc(WMU_KEY, KEY_ENTER, 0), c.used);
    // The click list is checked after this key too, so KEY_UP must be neither used nor reported.
    EXPECT_EQ(b.WindowProc(WMU_KEY, KEY_UP, 0), 0);
    EXPECT_EQ(Clicks(), c.clicks);
  }
}

TEST_F(ButtonTest, RadioGroupsReleaseTheirOwnMembersOnly) {
  // Two groups: a0 a1 a2 | b0 b1, with a label-like non-radio button in between.
  CCButton a0, a1, a2, plain, b0, b1;
  int x = 0;
  // A group starts at a button with WS_GROUP and runs in creation order up to the next such
  // button, so the order of the calls below defines the groups.
  auto make = [&](CCButton& b, int kind, uint32_t style, ui::UINT id) {
    b.Create("R", ui::WS_VISIBLE | style, {x, 0, x + 30, 20}, &page_, id, kind, false, 0, 0);
    x += 40;
  };
  make(a0, BUTTON_RADIO, WS_GROUP, 1);
  make(a1, BUTTON_RADIO, 0, 2);
  make(plain, BUTTON_TOGGLE, 0, 3);
  make(a2, BUTTON_RADIO, 0, 4);
  make(b0, BUTTON_RADIO, WS_GROUP, 5);
  make(b1, BUTTON_RADIO, 0, 6);
  a0.SetState(1, false);
  b1.SetState(1, false);
  plain.SetState(1, false);
  page_.notices.clear();

  // Turning a2 on searches backwards past the toggle and releases a0. The toggle keeps its 1
  // because it is no radio button, and b1 keeps its own because b0 starts a new group.
  EXPECT_EQ(a2.SetState(1, true), 1);
  EXPECT_EQ(a0.GetState(), 0);
  EXPECT_EQ(plain.GetState(), 1);
  EXPECT_EQ(b1.GetState(), 1);
  // Here the search has to go forwards: a2 comes after a1, with the toggle between them.
  EXPECT_EQ(a1.SetState(1, true), 1);
  EXPECT_EQ(a2.GetState(), 0);
  EXPECT_EQ(b1.GetState(), 1);
  // Only the buttons turned on notify.
  EXPECT_EQ(page_.Of(WMU_CONTROL_CLICKED), (std::vector<Notice>{{WMU_CONTROL_CLICKED, 4, 1}, {WMU_CONTROL_CLICKED, 2, 1}}));

  // The group's first button releases forward only.
  b0.SetState(0, false);
  EXPECT_EQ(b0.SetState(1, false), 1);
  EXPECT_EQ(b1.GetState(), 0);
  // a1 comes before b0 in creation order, so a backward search from b0 would have released it.
  EXPECT_EQ(a1.GetState(), 1);
}

TEST_F(ButtonTest, BoundCaptionRedrawsOnlyForItsSource) {
  // Counts WM_PAINT on its way to the button. No events are served in this test, so the repaints
  // must happen within the WindowProc calls themselves.
  struct Counting : CCButton {
    int paints = 0;
    ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
      if (msg == ui::WM_PAINT) ++paints;
      return CCButton::WindowProc(msg, w, l);
    }
  } b;
  b.Create("X", ui::WS_VISIBLE, {10, 10, 70, 35}, &page_, kId, BUTTON_MOMENTARY, false, 0, 0);
  b.SetTextSource(TEXTSRC_IN_SHORT, 7);
  // Taken after the binding, so that paints caused by creating or binding the button do not count.
  const int before = b.paints;
  // The first notice names another source and the second the right source with index 8 instead of
  // 7, so neither may repaint.
  b.WindowProc(WMU_TEXT_SOURCE_CHANGED, TEXTSRC_OUT_SHORT, 7);
  b.WindowProc(WMU_TEXT_SOURCE_CHANGED, TEXTSRC_IN_SHORT | TEXTSRC_IN_SHORT_ONLY, 8);
  EXPECT_EQ(b.paints, before);
  // Index 7 matches even with the extra flag set, and TEXT_SOURCE_ALL_INDEXES matches whatever
  // index is bound: two repaints in all.
  b.WindowProc(WMU_TEXT_SOURCE_CHANGED, TEXTSRC_IN_SHORT | TEXTSRC_IN_SHORT_ONLY, 7);
  b.WindowProc(WMU_TEXT_SOURCE_CHANGED, TEXTSRC_IN_SHORT, TEXT_SOURCE_ALL_INDEXES);
  EXPECT_EQ(b.paints, before + 2);
}

TEST_F(ButtonTest, FaceColoursFollowStateAndLook) {
  // An unusual page colour makes it visible below that the corner pixel shows the page and not the
  // button.
  page_.Surface().Fill(0x123456);
  CCButton& toggle = Make(BUTTON_TOGGLE);
  // Repaints at once and reads a pixel inside the frame. Colours hold red in the lowest byte, so
  // 0x42FF52 is red 0x52, green 0xFF and blue 0x42.
  auto centre = [&] {
    toggle.Invalidate();
    toggle.UpdateWindow();
    return toggle.Surface().GetPixel(5, 5);
  };
  EXPECT_EQ(centre(), 0xC6C6C6u);
  toggle.SetState(1, false);
  EXPECT_EQ(centre(), 0x42FF52u);
  // The outline leaves the corner pixels to what lies behind.
  EXPECT_EQ(toggle.Surface().GetPixel(1, 0), ui::kBlack);
  EXPECT_EQ(toggle.Surface().GetPixel(0, 0), 0x123456u);
  toggle.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  // A toggle that is on turns off only at the release, so this is the pressed look of the on
  // state, a third colour.
  EXPECT_EQ(centre(), 0x7BAD5Au);
  // The press took the focus: a red frame on the two outer rings.
  EXPECT_EQ(toggle.Surface().GetPixel(1, 1), 0x0000FFu);
}

TEST_F(ButtonTest, DataButtonFollowsItsBitField) {
  uint8_t byte = 0x00;
  CCDataButton b;
  b.Create("", ui::WS_VISIBLE, {0, 0, 40, 20}, &page_, kId, BUTTON_TOGGLE, false, 0, 0);
  // The button is on when the masked bits equal the value: 0x2F & 0x30 = 0x20 is on, 0x00 & 0x30 =
  // 0 is off. The low four bits do not matter. It reads through the pointer, so a change to the
  // byte shows at the next Refresh without binding again.
  b.Bind(&byte, 0x30, 0x20);
  b.SetTexts("OFF", "ON");
  b.Refresh();
  EXPECT_EQ(b.GetState(), 0);
  EXPECT_STREQ(b.GetText(), "OFF");
  byte = 0x2F;
  b.Refresh();
  EXPECT_EQ(b.GetState(), 1);
  EXPECT_STREQ(b.GetText(), "ON");
  // Refresh follows the data silently; a click notice here would look like a user's action.
  EXPECT_TRUE(page_.Of(WMU_CONTROL_CLICKED).empty());
}

TEST_F(ButtonTest, HidingTwiceInvalidatesTheAreaBehindOnce) {
  CCButton& b = Make(BUTTON_MOMENTARY);
  // Clears what creating the button invalidated, so that the next check sees only the effect of
  // hiding. The same call after the first Show(false) prepares the check that a second one does
  // nothing.
  page_.UpdateWindow();
  b.Show(false);
  EXPECT_TRUE(page_.IsInvalid());
  page_.UpdateWindow();
  b.Show(false);
  EXPECT_FALSE(page_.IsInvalid());
  b.Show(true);
  EXPECT_TRUE(b.IsWindowVisible());
}

}  // namespace
