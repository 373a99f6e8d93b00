// FADER VIEW's cursor keys over the real page, and the focus following a channel selection.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/skin_host.h"
#include "screens/channel/fader_view.h"
#include "screens/page/function_captions.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

// Checks where the cursor keys take the focus on FADER VIEW and how the focus follows a channel
// selection. Control ids are computed from a strip's kind, row and index, and tables of steps are
// played against the open page: each step sets the focus, sends one key message and compares the
// focus id that results. The right target depends on the layer shown, because a layer decides
// which strips are visible, so the cases check or switch the layer before relying on it.
constexpr int kFaderViewTab = 1;
// Id of the first layer button. Adding a layer number gives that layer's button, which is how the
// cases below switch layers.
constexpr ui::UINT kLayer = FADER_VIEW_LAYER_ID;

class FaderViewFocusTest : public ChannelPageTest {
 protected:
  CFFaderView* OpenFaderView(int function) {
    Open(function, kFaderViewTab);
    return CurrentPage<CFFaderView>();
  }
  // The index counts from 0 within its kind, so MATRIX 24 is index 23.
  static int Id(int kind, int part, int index) { return CFFaderView::ControlIdFor(kind, part, index); }
  // When from and to are the same, the key must leave the focus where it is.
  struct Step {
    int from;
    ui::WPARAM key;
    bool shift;
    int to;
  };
  // The focus is set anew for every step, so the steps don't depend on each other, and one that
  // fails neither stops nor shifts those after it. The shift state travels as the message's last
  // argument, 1 or 0.
  void Walk(CFFaderView& page, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      GetSkinHost().SetFocusId(static_cast<ui::UINT>(s.from));
      page.SendMessage(WMU_KEY, s.key, s.shift ? 1 : 0);
      EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), s.to) << "from " << s.from << " key " << s.key << " shift " << s.shift;
    }
  }
};

}  // namespace

TEST_F(FaderViewFocusTest, InputLayerSteps) {
  CFFaderView* page = OpenFaderView(FUNCTION_INPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  // The table below names the lower input strips, so its targets hold on this layer only.
  ASSERT_EQ(page->Layer(), LAYER_INPUT_LOW);
  const int on = STRIP_PART_ON, fader = STRIP_PART_FADER, cue = STRIP_PART_CUE;
  // With shift, a key jumps between blocks of 12: LEFT from 15 lands on 11, the last strip of the
  // block before, and RIGHT from 3 lands on 12, the first of the next. The stereo inputs end at
  // index 7, so UP from DCA 3 finds a stereo CUE above it, while UP from DCA 9 goes to a layer
  // button.
  Walk(*page, {
                  // Up from a lower strip's ON row reaches the CUE of the strip above it.
                  {Id(STRIP_INPUT_LOW, on, 0), KEY_UP, false, Id(STRIP_INPUT_UPPER, cue, 0)},
                  {Id(STRIP_INPUT_LOW, cue, 0), KEY_UP, false, Id(STRIP_INPUT_LOW, fader, 0)},
                  {Id(STRIP_INPUT_UPPER, cue, 5), KEY_DOWN, false, Id(STRIP_INPUT_LOW, on, 5)},
                  {Id(STRIP_INPUT_LOW, cue, 5), KEY_DOWN, false, Id(STRIP_INPUT_LOW, cue, 5)},
                  // Along and across the blocks.
                  {Id(STRIP_INPUT_LOW, on, 0), KEY_LEFT, false, Id(STRIP_INPUT_LOW, on, 0)},
                  {Id(STRIP_INPUT_LOW, on, 15), KEY_LEFT, true, Id(STRIP_INPUT_LOW, on, 11)},
                  {Id(STRIP_INPUT_LOW, fader, 3), KEY_RIGHT, true, Id(STRIP_INPUT_LOW, fader, 12)},
                  {Id(STRIP_INPUT_LOW, fader, 23), KEY_RIGHT, false, Id(STRIP_DCA, fader, 0)},
                  {Id(STRIP_INPUT_UPPER, cue, 23), KEY_RIGHT, false, Id(STRIP_STEREO_INPUT, cue, 0)},
                  {Id(STRIP_STEREO_INPUT, on, 0), KEY_LEFT, false, Id(STRIP_INPUT_UPPER, on, 23)},
                  {Id(STRIP_STEREO_INPUT, on, 7), KEY_RIGHT, false, static_cast<int>(kLayer)},
                  {Id(STRIP_STEREO_INPUT, cue, 7), KEY_RIGHT, false, static_cast<int>(kLayer) + 2},
                  {Id(STRIP_DCA, on, 0), KEY_LEFT, false, Id(STRIP_INPUT_LOW, on, 23)},
                  {Id(STRIP_DCA, on, 11), KEY_RIGHT, false, Id(STRIP_DCA, on, 11)},
                  {Id(STRIP_DCA, on, 3), KEY_UP, false, Id(STRIP_STEREO_INPUT, cue, 3)},
                  {Id(STRIP_DCA, on, 9), KEY_UP, false, static_cast<int>(kLayer) + 2},
                  {Id(STRIP_STEREO_INPUT, cue, 6), KEY_DOWN, false, Id(STRIP_DCA, on, 6)},
                  // The layer buttons; the disabled panel button is visible and takes the focus.
                  {static_cast<int>(kLayer) + 1, KEY_UP, false, static_cast<int>(kLayer)},
                  {static_cast<int>(kLayer), KEY_UP, false, static_cast<int>(kLayer)},
                  {static_cast<int>(kLayer) + 1, KEY_DOWN, false, static_cast<int>(kLayer) + 2},
                  {static_cast<int>(kLayer) + 2, KEY_DOWN, false, Id(STRIP_DCA, on, 11)},
                  {static_cast<int>(kLayer), KEY_DOWN, true, Id(STRIP_DCA, on, 11)},
                  {static_cast<int>(kLayer) + 2, KEY_LEFT, false, Id(STRIP_STEREO_INPUT, fader, 7)},
                  {static_cast<int>(kLayer) + 1, KEY_RIGHT, false, static_cast<int>(kLayer) + 1},
              });
}

TEST_F(FaderViewFocusTest, OutputLayersPassOverHiddenStrips) {
  CFFaderView* page = OpenFaderView(FUNCTION_OUTPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  const int on = STRIP_PART_ON, fader = STRIP_PART_FADER, cue = STRIP_PART_CUE;
  const int layer3 = static_cast<int>(kLayer) + 3, layer4 = static_cast<int>(kLayer) + 4;
  // The stereo strips that can be reached here are 2 and 4, so a step from one to the other passes
  // over 3 in both directions. A layer button leads to the row beside it: the third to ON, the
  // fourth to the fader.
  Walk(*page, {
                  {layer3, KEY_LEFT, false, Id(STRIP_STEREO, on, 4)},
                  {layer4, KEY_LEFT, false, Id(STRIP_STEREO, fader, 4)},
                  {Id(STRIP_STEREO, cue, 4), KEY_LEFT, false, Id(STRIP_STEREO, cue, 2)},
                  {Id(STRIP_STEREO, cue, 2), KEY_LEFT, false, Id(STRIP_MIX_UPPER, cue, 23)},
                  {Id(STRIP_STEREO, on, 2), KEY_RIGHT, false, Id(STRIP_STEREO, on, 4)},
                  {Id(STRIP_STEREO, fader, 4), KEY_RIGHT, false, layer4},
              });
  // Sends the notice a click on the MATRIX button would give; the steps after it are valid only
  // once the layer has changed.
  page->SendMessage(WMU_CONTROL_CLICKED, kLayer + LAYER_MATRIX, 1);
  ASSERT_EQ(page->Layer(), LAYER_MATRIX);
  // A DCA with no stereo strip straight above it goes to a neighbouring one: UP from index 2 finds
  // stereo 2, while UP from index 6 ends on stereo 4.
  Walk(*page, {
                  // STEREO A on the MATRIX layer goes to MATRIX 24's ON whatever the row.
                  {Id(STRIP_STEREO, cue, 2), KEY_LEFT, false, Id(STRIP_MATRIX, on, 23)},
                  // No step ends on the hidden upper blocks: Up from the ON row stays.
                  {Id(STRIP_MATRIX, on, 4), KEY_UP, false, Id(STRIP_MATRIX, on, 4)},
                  {Id(STRIP_DCA, on, 0), KEY_LEFT, false, Id(STRIP_MATRIX, on, 23)},
                  {Id(STRIP_DCA, on, 2), KEY_UP, false, Id(STRIP_STEREO, cue, 2)},
                  {Id(STRIP_DCA, on, 6), KEY_UP, false, Id(STRIP_STEREO, cue, 4)},
              });
}

TEST_F(FaderViewFocusTest, TheFocusFollowsTheSelectedChannelOnItsLayer) {
  CFFaderView* page = OpenFaderView(FUNCTION_INPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  // A layer button belongs to no strip row, so the selection that follows puts the focus in the ON
  // row.
  GetSkinHost().SetFocusId(kLayer + 1);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 4, 0);
  const int strip = page->FindStrip(LAYER_INPUT_LOW, 4);
  // The strip index is used to reach the strip's controls below, so it must not be negative.
  ASSERT_GE(strip, 0);
  // The label counts from 1: channel 4 shows as 5.
  EXPECT_EQ(std::string(page->MainStrip(strip).number.GetText()), "5");
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), Id(STRIP_INPUT_LOW, STRIP_PART_ON, strip));
  // The recorded focus id and the window that holds the keyboard focus are separate, so both are
  // checked.
  EXPECT_EQ(ui::Window::GetFocus(), &page->MainStrip(strip).on);
  // A stereo input moves to its side strip, in the row the focus is on.
  GetSkinHost().SetFocusId(static_cast<ui::UINT>(Id(STRIP_INPUT_LOW, STRIP_PART_CUE, 0)));
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 97, 0);
  // Channel 97 is the second stereo input, 97 - 96 = 1, and the CUE row is kept from the strip the
  // focus was on.
  EXPECT_EQ(static_cast<int>(GetSkinHost().GetFocusId()), Id(STRIP_STEREO_INPUT, STRIP_PART_CUE, page->FindSideStrip(1)));

  page->SendMessage(WMU_CONTROL_CLICKED, kLayer + LAYER_INPUT_HIGH, 1);
  // Channel 4 has no strip on the high input layer, so selecting it must leave the focus on this
  // button.
  GetSkinHost().SetFocusId(kLayer + 1);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 4, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), kLayer + 1);
}
