// The pair button's faces by state and its activation rules (press, release, Shift, Enter).
#include "controls/values/pair_button.h"

#include <gtest/gtest.h>

#include "controls/base/control_messages.h"
#include "tests/controls/skin_fixture.h"

namespace {

constexpr ui::UINT kId = 730;
// Packs y in the high word and x in the low word: the point (5, 5), inside both the 21 pixel and
// the 17 pixel button.
constexpr ui::LPARAM kInside = 0x00050005;

class PairButtonTest : public SkinTest {
 protected:
  // Create clears any channel binding and leaves an enabled button. Notices from the set-up are
  // dropped, so a test sees only what its own actions send.
  CCPairButton& Make(bool small = false) {
    button_.Create({10, 10}, &page_, kId, small);
    page_.notices.clear();
    return button_;
  }
  // The keys are held through press and release. The release carries no button flag, as the button
  // is already up by then.
  void Click(ui::WPARAM keys = 0) {
    button_.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON | keys, kInside);
    button_.WindowProc(ui::WM_LBUTTONUP, keys, kInside);
  }
  // Keeps only the two messages that stand for an activation. WMU_BUTTON_PRESSED is left out, so
  // an empty result does not mean that the page heard nothing.
  std::vector<ui::UINT> Sent() const {
    std::vector<ui::UINT> out;
    for (const Notice& n : page_.notices) {
      if (n.msg == WMU_BUTTON_COMMAND || n.msg == WMU_OPEN_LRMONO_SELECT) out.push_back(n.msg);
    }
    return out;
  }
  CCPairButton button_;
};

TEST_F(PairButtonTest, FacesFollowStateModeAndSize) {
  struct Case {
    bool small;
    bool paired;
    int mode;
    int face;
  };
  // Mode 2 has a face of its own in each size, 791 normal and 794 small, so size and mode are
  // chosen together. The numbers are the expected bitmap ids.
  const Case cases[] = {{false, false, 0, 131}, {false, true, 0, 130}, {false, true, 1, 793}, {false, true, 2, 791},
                        {false, true, 3, 792},  {true, false, 0, 598},  {true, true, 0, 597},  {true, true, 2, 794}};
  for (const Case& c : cases) {
    CCPairButton b;
    b.Create({10, 10}, &page_, kId, c.small);
    b.SetPairState(c.paired, c.mode);
    EXPECT_EQ(b.FaceBitmap(), c.face) << c.small << c.paired << c.mode;
    EXPECT_EQ(b.GetState(), c.paired ? 1 : 0);
    EXPECT_EQ(b.GetClientRect().Width(), c.small ? 17 : 21);
  }
}

TEST_F(PairButtonTest, ChannelBindingReadsThePairingAndGainAdjustment) {
  CCPairButton& b = Make();
  host_.pairedInputs = {4, 5};
  // Only channel 5 has the adjustment while the button is bound to 4, so the lookup has to cover
  // both channels of the pair. Face 792 is the one for mode 3.
  host_.gainAdjust = {5};
  b.SetShowGainAdjust(true)->SetChannel(PAIR_INPUT, 4);
  EXPECT_EQ(b.FaceBitmap(), 792) << "a linked pair with gain adjustment on either channel";
  host_.inputModes[4] = 1;
  // Binding the same channel again makes the button read the host's changed mode.
  b.SetChannel(PAIR_INPUT, 4);
  EXPECT_EQ(b.PairMode(), 1) << "a one-sided mode ignores the gain adjustment";
  // The host was told of no paired outputs, so this result comes from the channel number alone.
  b.SetChannel(PAIR_OUTPUT, 80);
  EXPECT_TRUE(b.IsPaired()) << "outputs 72 and above are always paired";
  // 7 is no known kind. The button ends up unbound and single instead of keeping the pairing of
  // output 80.
  b.SetChannel(7, 3);
  EXPECT_EQ(b.ChannelKind(), PAIR_UNBOUND);
  EXPECT_FALSE(b.IsPaired());
}

TEST_F(PairButtonTest, SingleActsOnThePressPairedOnTheRelease) {
  CCPairButton& b = Make();
  // A single button acts on the press, and the release that follows must not send a second
  // command.
  b.SetPairState(false, 0);
  b.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  EXPECT_EQ(Sent(), std::vector<ui::UINT>{WMU_BUTTON_COMMAND});
  b.WindowProc(ui::WM_LBUTTONUP, 0, kInside);
  EXPECT_EQ(Sent().size(), 1u);

  b.SetPairState(true, 0);
  page_.notices.clear();
  b.WindowProc(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, kInside);
  EXPECT_TRUE(Sent().empty());
  // x = 60 is outside the 21 pixel button. Releasing there cancels the press, and the look has to
  // return to 0 so the button is not left drawn as held.
  b.WindowProc(ui::WM_MOUSEMOVE, ui::MK_LBUTTON, ui::MAKELPARAM(60, 5));
  b.WindowProc(ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(60, 5));
  EXPECT_TRUE(Sent().empty()) << "a paired press dragged off does nothing";
  EXPECT_EQ(b.GetLook(), 0);
  // A full click afterwards still works, so the cancelled press left no state behind.
  Click();
  EXPECT_EQ(Sent(), std::vector<ui::UINT>{WMU_BUTTON_COMMAND});
}

TEST_F(PairButtonTest, ShiftAsksForLrMonoOnlyOnAnInputBoundButton) {
  CCPairButton& b = Make();
  b.SetChannel(PAIR_INPUT, 6);
  Click(ui::MK_SHIFT);
  // The channel number goes along as the last parameter, and the ordinary command is not sent in
  // addition.
  EXPECT_EQ(page_.Of(WMU_OPEN_LRMONO_SELECT), (std::vector<Notice>{{WMU_OPEN_LRMONO_SELECT, 0, 6}}));
  EXPECT_TRUE(page_.Of(WMU_BUTTON_COMMAND).empty());

  page_.notices.clear();
  b.SetChannel(PAIR_OUTPUT, 6);
  Click(ui::MK_SHIFT);
  // Shift with Enter follows the same rule as Shift with the mouse: on an output neither of the
  // two messages goes out.
  b.SendMessage(WMU_KEY, KEY_ENTER, 1);
  EXPECT_TRUE(Sent().empty());
  b.Create({10, 10}, &page_, kId, false);
  EXPECT_EQ(b.ChannelKind(), PAIR_UNBOUND) << "Create clears the binding";
}

TEST_F(PairButtonTest, ADisabledButtonOnlyReportsThePressAndIgnoresEnter) {
  CCPairButton& b = Make();
  b.SetEnable(false);
  Click();
  b.SendMessage(WMU_KEY, KEY_ENTER, 0);
  // Compares all notices, not Sent, because the press report is exactly what Sent filters out.
  // There is one entry: the release and Enter add nothing.
  EXPECT_EQ(page_.notices, (std::vector<Notice>{{WMU_BUTTON_PRESSED, kId, 0}}));
  EXPECT_EQ(ui::Window::GetCapture(), nullptr);
  b.SetEnable(true);
  b.SendMessage(WMU_KEY, KEY_ENTER, 0);
  EXPECT_EQ(Sent(), std::vector<ui::UINT>{WMU_BUTTON_COMMAND});
}

}  // namespace
