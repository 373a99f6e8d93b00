// FADER VIEW over the real view, store and simulation: layers and their memory, the block
// order, the pair-mode positions, and edits that show only after the simulation's echo.
#include "screens/channel/fader_view.h"

#include <gtest/gtest.h>

#include <string>

#include "data/accessors/channel_module_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "platform/ui/input_simulation.h"
#include "screens/page/function_captions.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

// Drives the page as the program does, with control messages or simulated mouse input, and checks
// what the strips show. An edit goes out as a write. The strips move only once its echo has been
// served, so most checks sit inside or after ServeUntil. Strips are addressed by position, while
// their channel field is a zero-based channel number, and the two part ways when the block order
// or pair mode changes. Building a function again replaces the page, so a pointer to it must then
// be fetched anew.
constexpr int kFaderViewTab = 1;

class FaderViewTest : public ChannelPageTest {
 protected:
  // The result is good only until a function is next built. Callers check it for null before use.
  CFFaderView* OpenFaderView(int function) {
    Open(function, kFaderViewTab);
    return CurrentPage<CFFaderView>();
  }
  static std::string Number(const FaderViewStrip& s) { return s.number.GetText(); }
  // A drag of a strip's knob upwards by `rows`, as the mouse does it.
  static void DragUp(CCGeqFader& fader, int rows) {
    // Eight pixels below the knob's top, so that the press lands on the knob and starts a drag.
    const int y = fader.KnobTop() + 8;
    ui::SimulateMouse(&fader, ui::WM_LBUTTONDOWN, {8, y}, ui::MK_LBUTTON);
    // One move per pixel row, each with the button held. For rows = 20 the last move is at y - 20,
    // where the release follows.
    for (int dy = 1; dy <= rows; ++dy) ui::SimulateMouse(&fader, ui::WM_MOUSEMOVE, {8, y - dy}, ui::MK_LBUTTON);
    ui::SimulateMouse(&fader, ui::WM_LBUTTONUP, {8, y - rows});
  }
};

TEST_F(FaderViewTest, EachFunctionStartsOnItsLayerAndGetsTheLastOneBack) {
  CFFaderView* page = OpenFaderView(FUNCTION_INPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->InputFunction());
  EXPECT_EQ(page->Layer(), LAYER_INPUT_LOW);
  EXPECT_FALSE(page->LayerButton(LAYER_INPUT_PANEL).IsEnabled());
  for (int c = 0; c < 3; ++c) {
    // Slots are 30 pixels high and stacked from 63, so the third one (c = 2) spans 123 to 153.
    EXPECT_EQ(page->LayerButton(c).GetWindowRect(), (ui::Rect{684, 63 + 30 * c, 776, 93 + 30 * c})) << c;
    EXPECT_TRUE(page->LayerButton(c).IsWindowVisible());
  }
  EXPECT_FALSE(page->LayerButton(LAYER_MIX).IsWindowVisible());
  EXPECT_EQ(page->Title(2).GetText(), std::string("ST IN"));
  SaveImage(view, "fader_view_inputs.png");

  page->SendMessage(WMU_CONTROL_CLICKED, FADER_VIEW_LAYER_ID + LAYER_INPUT_HIGH, 1);
  EXPECT_EQ(page->Layer(), LAYER_INPUT_HIGH);
  EXPECT_EQ(Number(page->MainStrip(0)), "49");
  // The message goes straight to the page, past the disabled button, so the page itself has to
  // refuse the layer.
  page->SendMessage(WMU_CONTROL_CLICKED, FADER_VIEW_LAYER_ID + LAYER_INPUT_PANEL, 1);
  EXPECT_EQ(page->Layer(), LAYER_INPUT_HIGH) << "the panel layer has no content";

  page = OpenFaderView(FUNCTION_OUTPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->InputFunction());
  EXPECT_EQ(page->Layer(), LAYER_MIX);
  EXPECT_EQ(page->LayerButton(LAYER_MIX).GetWindowRect().top, 63) << "the first free slot";
  EXPECT_EQ(Number(page->SideStrip(2)), "A");
  SaveImage(view, "fader_view_mix.png");
  page->SendMessage(WMU_CONTROL_CLICKED, FADER_VIEW_LAYER_ID + LAYER_MATRIX, 1);
  EXPECT_FALSE(page->MainStrip(30).on.IsWindowVisible()) << "MATRIX fills only the lower blocks";
  // Output channels count on from the MIX buses: 0-47 are MIX, so MATRIX starts at 48.
  EXPECT_EQ(page->MainStrip(0).channel, 48);
  EXPECT_EQ(page->Title(1).GetText(), std::string("MATRIX"));

  // Both functions were left on a layer other than their starting one, so a page that merely reset
  // itself would fail here.
  page = OpenFaderView(FUNCTION_INPUT_CH_VIEW);
  EXPECT_EQ(page->Layer(), LAYER_INPUT_HIGH);
  page = OpenFaderView(FUNCTION_OUTPUT_CH_VIEW);
  EXPECT_EQ(page->Layer(), LAYER_MATRIX);
}

TEST_F(FaderViewTest, BlockOrderFollowsTheConsoleBitAndPairModeMovesTheChannels) {
  CFFaderView* page = OpenFaderView(FUNCTION_INPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  // Bit clear: the lower row reads 1-12 and 25-36.
  EXPECT_EQ(Number(page->MainStrip(12)), "25");
  // Positions 12-23 hold 25-36 while the bit is clear, which leaves 13 to open the block at
  // position 24.
  EXPECT_EQ(Number(page->MainStrip(24)), "13");

  store->SetConsoleSetupBit(259, 4, 1, 0);
  // The same page pointer is read throughout: this change re-lays the strips without replacing the
  // page.
  ASSERT_TRUE(ServeUntil([&] { return Number(page->MainStrip(12)) == "13"; })) << "re-laid at once";
  for (int s = 0; s < 24; ++s) EXPECT_EQ(Number(page->MainStrip(s)), std::to_string(s + 1));
  EXPECT_EQ(Number(page->MainStrip(24)), "25");
  // Takes a zero-based channel and gives its strip position, or -1 when the layer does not hold
  // it.
  EXPECT_EQ(page->FindStrip(LAYER_INPUT_LOW, 13), 13);
  EXPECT_EQ(page->FindStrip(LAYER_INPUT_LOW, 60), -1) << "CH 61 is not on layer 1";

  store->SetCommonSetupByte(45, 1);
  // The view builds the function again when the change comes back.
  ASSERT_TRUE(ServeUntil([&] {
    // Fetched on every poll, because the rebuild destroys the old page and there may be none for a
    // moment.
    CFFaderView* shown = CurrentPage<CFFaderView>();
    return shown && shown->MainStrip(1).channel == 2;
  })) << "strip 2 shows the third input";
  page = CurrentPage<CFFaderView>();
  // The number still counts positions although the strip now shows channel 2.
  EXPECT_EQ(Number(page->MainStrip(1)), "2");
  page->SendMessage(WMU_CONTROL_CLICKED, FADER_VIEW_LAYER_ID + LAYER_INPUT_HIGH, 1);
  // In pair mode strip i shows channel 2i on the low layer and 2i + 1 on the high one. Channel 3
  // is therefore at position 1 of the high layer.
  EXPECT_EQ(page->MainStrip(0).channel, 1) << "strip 49 shows the second input";
  EXPECT_EQ(page->FindStrip(LAYER_INPUT_HIGH, 3), 1);
}

// The echo of a change that builds the function again comes back after the view's window has
// gone, while the end stops the receive thread: no page is built, so no meter starts its
// drawing thread again after the meter threads were stopped (the fixture's end checks it).
TEST_F(FaderViewTest, AnEchoAfterTheViewHasGoneBuildsNoPageAndStartsNoMeter) {
  ASSERT_NE(OpenFaderView(FUNCTION_INPUT_CH_VIEW), nullptr);
  // The test ends without serving the echo, which leaves it to arrive during the fixture's
  // teardown.
  store->SetCommonSetupByte(45, 1);
}

TEST_F(FaderViewTest, AFaderDragShowsOnlyWhenTheEchoComesBack) {
  CFFaderView* page = OpenFaderView(FUNCTION_INPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  auto& strip = const_cast<FaderViewStrip&>(page->MainStrip(0));
  ASSERT_EQ(strip.channel, 0);
  const int before = GetInputFader(0);
  DragUp(strip.fader, 20);
  // Equality alone would already hold before the drag is served, as both sides still have the old
  // level. The rise above `before` rules that out.
  ASSERT_TRUE(ServeUntil([&] { return GetInputFader(0) > before && strip.fader.GetValue() == GetInputFader(0); }))
      << "the drag went out and came back";

  // The ON button lights after the echo; an L-MONO pair's odd member stays disabled.
  ASSERT_EQ(strip.on.GetState(), 0);
  page->SendMessage(WMU_CONTROL_CLICKED, strip.on.GetDlgCtrlID(), 1);
  EXPECT_EQ(strip.on.GetText(), std::string("-")) << "nothing changes before the echo is served";
  ASSERT_TRUE(ServeUntil([&] { return strip.on.GetState() == 1; }));
  EXPECT_EQ(strip.on.GetText(), std::string("ON"));
  // Pair on with mode bit 0 set gives pair mode 1, L-MONO, and the odd member reads the same mode
  // as its partner.
  SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, 0), 0, 1);
  SceneBit(QuickInputBitAddress(SC_INPUT_PAIR_MODE, 0), 0, 1);
  ASSERT_EQ(GetInputPairMode(1), 1);
  page->SendMessage(WMU_PAIRING_CHANGED, 0, 0);   // as the view passes the pairing on
  EXPECT_TRUE(page->MainStrip(0).on.IsEnabled());
  EXPECT_FALSE(page->MainStrip(1).on.IsEnabled());
  EXPECT_EQ(page->MainStrip(1).on.GetText(), std::string("-"));

  // CUE follows a bit write of its byte.
  auto& cue = const_cast<CCButton&>(page->MainStrip(5).cue);
  page->SendMessage(WMU_CONTROL_CLICKED, cue.GetDlgCtrlID(), 1);
  ASSERT_TRUE(ServeUntil([&] { return cue.GetState() == 1; }));
  EXPECT_EQ(GetInputCue(5), 1);
}

TEST_F(FaderViewTest, APairedMixWritesTheOddMembersLevelAndTheEchoMovesBoth) {
  SceneBit(OutputPairByteAddress(SC_MIX_PAIR_ON, 0), 0, 1);
  ASSERT_TRUE(IsOutputChannelPaired(0));
  CFFaderView* page = OpenFaderView(FUNCTION_OUTPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  const int mix1 = page->FindStrip(LAYER_MIX, 0);
  const int mix2 = page->FindStrip(LAYER_MIX, 1);
  ASSERT_GE(mix1, 0);
  ASSERT_GE(mix2, 0);
  const int mix2Byte = QuickOutputByteAddress(SC_OUTPUT_FADER, 1);
  // Always differs from the stored level, so the wait below cannot succeed on the old value.
  const int target = store->GetSceneByte(mix2Byte) == 80 ? 81 : 80;

  page->SendMessage(WMU_FADER_CHANGED, page->MainStrip(mix1).fader.GetDlgCtrlID(), target);
  ASSERT_TRUE(ServeUntil([&] {
    // MIX 1's strip was moved, yet the byte to watch is MIX 2's: a paired strip takes its level
    // from the odd member.
    return page->MainStrip(mix1).fader.GetValue() == target && store->GetSceneByte(mix2Byte) == target &&
           page->MainStrip(mix2).fader.GetValue() == target;
  }));

  // An echo on MIX 1's own byte leaves both strips.
  const int mix1Byte = QuickOutputByteAddress(SC_OUTPUT_FADER, 0);
  // Changed behind the page's back and then announced, to show that the even member's byte is
  // ignored while paired.
  store->m_abyScene[mix1Byte] = 3;
  page->SendMessage(WMU_AREA_SCENE, mix1Byte, 1);
  EXPECT_EQ(page->MainStrip(mix1).fader.GetValue(), target);
  EXPECT_EQ(page->MainStrip(mix2).fader.GetValue(), target);
}

TEST_F(FaderViewTest, AStereoBalanceChangeLeavesTheStereoFader) {
  CFFaderView* page = OpenFaderView(FUNCTION_OUTPUT_CH_VIEW);
  ASSERT_NE(page, nullptr);
  for (const int stereo : {72, 74}) {
    const FaderViewStrip& strip = page->SideStrip(stereo == 72 ? 2 : 4);
    // Level and balance alternate: 72 has its level at offset 0 and 74 at offset 2, with each
    // balance one byte later.
    const int level = SC_STEREO_FADER + stereo - 72;
    const int target = store->GetSceneByte(level) == 90 ? 91 : 90;
    page->SendMessage(WMU_FADER_CHANGED, strip.fader.GetDlgCtrlID(), target);
    ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(level) == target && strip.fader.GetValue() == target; }));
    // The balance is the byte after the level.
    ASSERT_TRUE(WriteEchoed(
        level + 1, [&] { SetOutputBalance(stereo, 20); }, [&] { return GetOutputBalance(stereo) == 20; }));
    // The balance echo lands right beside the level, so a page that matched addresses loosely
    // would move the fader here.
    EXPECT_EQ(strip.fader.GetValue(), target) << stereo;
  }
}

// Needs no fixture, since the id is computed by a static function without a page.
TEST(FaderViewIds, KindsPartsAndIndexesRoundTrip) {
  struct Case {
    int kind, part, index, id;
  };
  const Case cases[] = {
      {STRIP_INPUT_LOW, STRIP_PART_ON, 0, 1298},   {STRIP_INPUT_UPPER, STRIP_PART_FADER, 0, 1390},
      {STRIP_MIX_UPPER, STRIP_PART_CUE, 23, 1549}, {STRIP_STEREO, STRIP_PART_ON, 2, 1348},
      {STRIP_STEREO_INPUT, STRIP_PART_CUE, 7, 1557}, {STRIP_DCA, STRIP_PART_FADER, 11, 1433},
      {STRIP_MATRIX, STRIP_PART_CUE, 0, 1502},
  };
  for (const Case& c : cases) EXPECT_EQ(CFFaderView::ControlIdFor(c.kind, c.part, c.index), c.id) << c.kind;
  // Kinds that have no strips give -1 instead of an id that could belong to another control.
  EXPECT_EQ(CFFaderView::ControlIdFor(1, STRIP_PART_ON, 0), -1);
  EXPECT_EQ(CFFaderView::ControlIdFor(13, STRIP_PART_ON, 0), -1);
}

}  // namespace
