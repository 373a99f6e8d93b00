// Label clicks and their repeat timer, the blink list and background fills.
#include "controls/text/label.h"

#include <gtest/gtest.h>

#include <set>

#include "controls/base/control_messages.h"
#include "tests/controls/skin_fixture.h"

namespace {

// Plays mouse and timer messages into labels and checks the notices page_ receives, the timer
// interval and the pixels on the label's surface. Ticks are delivered by hand, so repeats are
// counted without waiting. The blink list and the blink phase are static and outlive a single
// test: a test that turns the phase on has to turn it off again, and labels leave the list when
// they stop blinking or are deleted.
constexpr ui::UINT kId = 810;
// x 5 in the low word and y 5 in the high word, a point within the label of 60 by 20.
constexpr ui::LPARAM kInside = 0x00050005;

class LabelTest : public SkinTest {
 protected:
  // Notices from the creation and the setters are dropped, so tests count from the first press.
  CCLabel& MakeClickable(bool autoRepeat) {
    label_.Create("UP", {20, 20, 80, 40}, &page_, kId)->SetFocusable(true, false)->SetAutoRepeat(autoRepeat);
    page_.notices.clear();
    return label_;
  }
  size_t Clicks() const { return page_.Of(WMU_LABEL_CLICKED).size(); }
  // One tick of the label's repeat timer, as the timer delivers it.
  void Tick() { label_.WindowProc(ui::WM_TIMER, LABEL_REPEAT_TIMER, 0); }
  CCLabel label_;
};

TEST_F(LabelTest, HeldLabelRepeatsAfterTheDelayThenAtThePeriod) {
  CCLabel& l = MakeClickable(true);
  l.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  // The press is reported before the click, and the comparison covers the order as well as the
  // content.
  EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_BUTTON_PRESSED, kId, 1}, {WMU_LABEL_CLICKED, kId, ui::MK_LBUTTON}}));
  EXPECT_EQ(l.TimerInterval(LABEL_REPEAT_TIMER), kLabelRepeatDelayMs);
  Tick();
  EXPECT_EQ(Clicks(), 2u);
  // The first tick ends the delay and sends the second click, then the same timer goes on at the
  // shorter period. Two more ticks make four clicks, and the release adds none.
  EXPECT_EQ(l.TimerInterval(LABEL_REPEAT_TIMER), kLabelRepeatPeriodMs);
  Tick();
  Tick();
  EXPECT_EQ(Clicks(), 4u);
  l.WindowProc(ui::WM_LBUTTONUP, 0, kInside);
  EXPECT_EQ(l.TimerInterval(LABEL_REPEAT_TIMER), 0u);
  EXPECT_FALSE(l.IsPressed());
  EXPECT_EQ(Clicks(), 4u);
}

TEST_F(LabelTest, WithoutAutoRepeatTheTicksSendNothing) {
  CCLabel& l = MakeClickable(false);
  l.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  Tick();
  Tick();
  EXPECT_EQ(Clicks(), 1u);
}

TEST_F(LabelTest, AHiddenLabelDoesNotStartRepeating) {
  CCLabel& l = MakeClickable(true);
  l.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  // Hidden between the press and the first tick: that tick must stop the timer instead of sending
  // a click, so the count stays at the one from the press.
  l.Show(false);
  Tick();
  EXPECT_EQ(Clicks(), 1u);
  EXPECT_EQ(l.TimerInterval(LABEL_REPEAT_TIMER), 0u);
}

TEST_F(LabelTest, LosingTheCaptureEndsThePress) {
  CCLabel& l = MakeClickable(true);
  l.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  // No WM_LBUTTONUP follows, so the loss of the capture must by itself clear the pressed state and
  // stop the timer.
  ui::Window::ReleaseCapture();
  EXPECT_FALSE(l.IsPressed());
  EXPECT_EQ(l.TimerInterval(LABEL_REPEAT_TIMER), 0u);
}

TEST_F(LabelTest, DisabledLabelReportsThePressButNoClick) {
  CCLabel& l = MakeClickable(true);
  l.SetEnable(false);
  l.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_BUTTON_PRESSED, kId, 1}}));
  EXPECT_EQ(l.TimerInterval(LABEL_REPEAT_TIMER), 0u);
}

TEST_F(LabelTest, BlinkListHoldsEachLabelOnceAndSurvivesDeletion) {
  CCLabel a, c;
  // On the heap so that it can be destroyed in the middle of the list while its neighbours live
  // on.
  auto* b = new CCLabel;
  for (CCLabel* l : {&a, b, &c}) l->Create("B", {0, 0, 20, 10}, &page_, CONTROL_ID_NONE);
  // The second call must not add a second entry, or a would still be at the head after it is
  // switched off below.
  a.SetBlink(true)->SetBlink(true);
  b->SetBlink(true);
  c.SetBlink(true);
  EXPECT_EQ(CCLabel::BlinkListHead(), &a);
  delete b;
  // Toggling walks the whole list: it must reach c without touching the deleted label.
  CCLabel::ToggleBlinkPhase();
  a.SetBlink(false);
  EXPECT_EQ(CCLabel::BlinkListHead(), &c);
  c.SetBlink(false);
  EXPECT_EQ(CCLabel::BlinkListHead(), nullptr);
  // Puts the shared phase back to off for the tests that follow.
  if (CCLabel::BlinkPhase()) CCLabel::ToggleBlinkPhase();
}

TEST_F(LabelTest, BlinkingTextTurnsBlackInThePhaseAndBackWhenStopped) {
  CCLabel l;
  l.Create("I", {0, 0, 40, 20}, &page_, CONTROL_ID_NONE)->SetBackColour(0x404040)->SetFont(9)->SetAlign(TEXT_ALIGN_LEFT, TEXT_ALIGN_TOP);
  // Repaints the label and gathers the colours that are not background, so a set with one entry
  // proves that all the ink has that colour.
  auto inkColours = [&] {
    l.Invalidate();
    l.UpdateWindow();
    std::set<ui::COLORREF> colours;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) colours.insert(l.Surface().GetPixel(x, y));
    colours.erase(0x404040);
    return colours;
  };
  EXPECT_EQ(inkColours(), (std::set<ui::COLORREF>{0xFFFFFF}));
  l.SetBlink(true);
  CCLabel::ToggleBlinkPhase();
  ASSERT_TRUE(CCLabel::BlinkPhase());
  EXPECT_EQ(inkColours(), (std::set<ui::COLORREF>{0x000000}));
  // The phase is still on here, so the white text shows that a label which does not blink ignores
  // it.
  l.SetBlink(false);
  EXPECT_EQ(inkColours(), (std::set<ui::COLORREF>{0xFFFFFF}));
  CCLabel::ToggleBlinkPhase();
}

// The alignment set after the font shows without a further paint: a label drawn when its font
// was set is drawn again in its new place.
TEST_F(LabelTest, AnAlignmentSetAfterTheFontMovesTheDrawnText) {
  // The edge the text must touch: its first ink column for LEFT, its last for RIGHT.
  struct Case {
    int align;
    bool fromLeft;
  };
  constexpr int kWidth = 160;
  for (const Case& c : {Case{TEXT_ALIGN_LEFT, true}, Case{TEXT_ALIGN_RIGHT, false}}) {
    CCLabel l;
    l.Create("ASSIGN", {0, 0, kWidth, 20}, &page_, CONTROL_ID_NONE)->SetFont(9)->SetAlign(c.align, TEXT_ALIGN_CENTRE);
    // -1 means no ink yet. Columns are the outer loop, so the first hit is the leftmost column and
    // the last hit the rightmost.
    int first = -1, last = -1;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < 20; ++y)
        if (l.Surface().GetPixel(x, y) == 0xFFFFFF) {
          if (first < 0) first = x;
          last = x;
        }
    // Without this a label with no ink would pass the left case, as -1 is below 2.
    ASSERT_GE(first, 0) << c.align;
    if (c.fromLeft) EXPECT_LE(first, 2) << "left";
    else EXPECT_GE(last, kWidth - 4) << "right";
  }
}

TEST_F(LabelTest, FillOnChangeOnlyPaintsTheBackgroundOncePerChange) {
  CCLabel l;
  l.Create("", {0, 0, 30, 12}, &page_, CONTROL_ID_NONE)->SetBackColour(0x00AA00, true);
  EXPECT_EQ(l.Surface().GetPixel(3, 3), 0x00AA00u);
  // A pixel in a foreign colour serves as a marker: it survives a repaint that skips the
  // background and is covered by one that fills it. The text is empty, so no glyph can touch it.
  l.Surface().SetPixel(3, 3, 0x0000EE);
  l.Invalidate();
  l.UpdateWindow();
  EXPECT_EQ(l.Surface().GetPixel(3, 3), 0x0000EEu);   // left alone
  l.SetText("A");
  EXPECT_EQ(l.Surface().GetPixel(3, 3), 0x00AA00u);   // painted again after the change
}

TEST_F(LabelTest, SameTextAfterABitmapHidesTheBitmapWithoutRepainting) {
  CCLabel l;
  l.Create("T", {0, 0, 30, 12}, &page_, CONTROL_ID_NONE)->SetBitmap(491);
  ASSERT_TRUE(l.HasBitmapFace());
  // The text equals the one given at creation, yet the bitmap face must go. The label does not
  // become invalid, so nothing is queued for painting.
  l.SetText("T");
  EXPECT_FALSE(l.HasBitmapFace());
  EXPECT_FALSE(l.IsInvalid());
}

TEST_F(LabelTest, ForwardsClicksToAnEnabledOwnerOnly) {
  // Both a window, to receive the forwarded message, and a click owner, to say whether it is
  // enabled.
  struct Owner : RecordingWindow, LabelClickOwner {
    bool enabled = true;
    bool IsEnabled() const override { return enabled; }
    std::vector<ui::LPARAM> downs;
    ui::LRESULT WindowProc(ui::UINT msg, ui::WPARAM w, ui::LPARAM l) override {
      if (msg == ui::WM_LBUTTONDOWN) downs.push_back(l);
      return RecordingWindow::WindowProc(msg, w, l);
    }
  } owner;
  owner.Create(&page_, {100, 100, 200, 200}, 1);
  CCLabel name;
  name.Create("KNOB", {10, 60, 90, 75}, &owner, CONTROL_ID_NONE, true);
  name.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(2, 3));
  owner.enabled = false;
  name.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(2, 3));
  // The point is shifted into the owner's coordinates by the label's corner: 10 + 2 = 12 and 60 +
  // 3 = 63. The press made while the owner was disabled leaves no second entry.
  EXPECT_EQ(owner.downs, (std::vector<ui::LPARAM>{At(12, 63)}));
}

}  // namespace
