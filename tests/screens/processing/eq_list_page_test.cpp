// The EQ list through the real store and simulation: the three layouts, EQ ON after the echo,
// the curve's parameter popup, the drag copy with its confirmation (single and linked
// destinations, CANCEL, a drop on the source), and the console's selection on another tab.
#include "screens/processing/eq/eq_list_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/processing/eq/eq_parameter_hosts.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

constexpr int kInputTab1 = 2, kStereoInTab = 6, kStereoTab = 4;

class EqListTest : public ProcessingPageTest {
 protected:
  CFEqList* OpenList(int function, int tab) {
    Open(function, tab);
    return CurrentPage<CFEqList>();
  }
  static ui::Point Origin(const ui::Window& w) { return {w.GetWindowRect().left, w.GetWindowRect().top}; }
  static ui::Point Minus(ui::Point a, int x, int y) { return {a.x - x, a.y - y}; }
  void PairInputs(int ch) {
    SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, ch), ((ch % 24) / 2) % 8, 1);
  }
  // A whole EQ for channel `ch`: sixteen band bytes from `seed`, HPF on, slope, frequency and EQ on.
  void WriteEq(int ch, uint8_t seed, int slope, int frequency) {
    std::vector<uint8_t> bands(16);
    for (size_t i = 0; i < bands.size(); ++i) bands[i] = static_cast<uint8_t>(seed + i);
    SceneBytes(InputEqParamAddress(ch, 0, 0), bands);
    SceneBit(NormalInputBitAddress(SC_INPUT_HPF_ON, ch), ch % 8, 1);
    const int a = NormalInputQuarterAddress(ch);
    const int shift = (ch & 3) * 2;
    SceneByte(a, (store->GetSceneByte(a) & ~(3 << shift)) | (slope << shift));
    SceneByte(NormalInputByteAddress(SC_INPUT_HPF_FREQ, ch), frequency);
    SceneBit(NormalInputBitAddress(SC_INPUT_EQ_ON, ch), ch % 8, 1);
  }
  std::vector<uint8_t> Bands(int ch) const { return SceneRead(InputEqParamAddress(ch, 0, 0), 16); }
  int Slope(int ch) const { return (store->GetSceneByte(NormalInputQuarterAddress(ch)) >> ((ch & 3) * 2)) & 3; }
  CPDataCopy* CopyPopup(CFEqList& page) const { return dynamic_cast<CPDataCopy*>(page.Popup()); }
  void Answer(CFEqList& page, ui::UINT button) {
    ASSERT_NE(CopyPopup(page), nullptr);
    CopyPopup(page)->SendMessage(WMU_CONTROL_CLICKED, button, 0);
    ASSERT_TRUE(ServeUntil([&] { return page.Popup() == nullptr; }));
    Serve(50);
  }
};

TEST_F(EqListTest, TheThreeLayoutsPlaceTheirPanels) {
  CFEqList* page = OpenList(FUNCTION_INPUT_EQ, kInputTab1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(GetSkinHost().GetPageFocusId(), EQ_LIST_HOME_ID);
  for (int p = 0; p < EQ_LIST_PANELS; ++p)
    EXPECT_EQ(Minus(Origin(page->Panel(p).PairButton()), 119, 71), (ui::Point{5 + 259 * (p % 3), 331 - 108 * (p / 3)})) << p;
  SaveImage(view, "eq_list_ch1_24.png");

  page = OpenList(FUNCTION_INPUT_EQ, kStereoInTab);
  for (int p = 0; p < EQ_LIST_PANELS; ++p) {
    EXPECT_EQ(page->Panel(p).Graph(0).IsWindowVisible(), p < 8) << p;
    if (p >= 8) continue;
    EXPECT_EQ(Minus(Origin(page->Panel(p).NameLabel(0)), 1, 71), (ui::Point{70 + 395 * (p % 2), 331 - 108 * (p / 2)})) << p;
  }
  EXPECT_EQ(std::string(page->Panel(0).NameLabel(0).GetText()), "STIN1[L]");
  SaveImage(view, "eq_list_stin.png");

  page = OpenList(FUNCTION_OUTPUT_EQ, kStereoTab);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(Minus(Origin(page->Panel(0).NameLabel(0)), 1, 71), (ui::Point{70, 235}));
  EXPECT_EQ(Minus(Origin(page->Panel(1).NameLabel(0)), 1, 71), (ui::Point{465, 235}));
  for (int p = 0; p < 2; ++p) EXPECT_FALSE(page->Panel(p).PairButton().IsWindowVisible()) << p;
  EXPECT_FALSE(page->Panel(2).Graph(0).IsWindowVisible());
  SaveImage(view, "eq_list_stereo.png");
}

TEST_F(EqListTest, EqOnShowsAfterTheEchoAndACurveOpensItsChannelsPopup) {
  CFEqList* page = OpenList(FUNCTION_INPUT_EQ, kInputTab1);
  ASSERT_NE(page, nullptr);
  CCButton& on = page->Panel(0).OnButton(0);
  SceneBit(NormalInputBitAddress(SC_INPUT_EQ_ON, 0), 0, 0);
  ASSERT_EQ(std::string(on.GetText()), "EQ OFF");
  page->SendMessage(WMU_CONTROL_CLICKED, EQ_LIST_HOME_ID, 1);
  EXPECT_EQ(std::string(on.GetText()), "EQ OFF") << "the click only writes";
  ASSERT_TRUE(ServeUntil([&] { return std::string(on.GetText()) == "EQ ON"; }));

  // Channel 13 is the second curve of panel 6; a press without movement is a click.
  CCEqGraph& graph = page->Panel(6).Graph(1);
  ASSERT_EQ(std::string(page->Panel(6).NameLabel(1).GetText()), "CH14");
  graph.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, ui::MAKELPARAM(5, 5));
  graph.SendMessage(ui::WM_LBUTTONUP, 0, ui::MAKELPARAM(5, 5));
  Serve(30);
  auto* popup = dynamic_cast<CPInputEqParameter*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(page->PopupKind(), EQ_POPUP_INPUT);
  EXPECT_EQ(popup->Channel(), 13);
  EXPECT_EQ(popup->Title(), "INPUT EQ PARAMETER");
  // The frame goes round the 740 x 454 inside, on the window grid.
  EXPECT_EQ(popup->GetClientRect().Width(), 760);
  EXPECT_EQ(popup->GetClientRect().Height(), 472);
  SaveImage(view, "eq_list_popup.png");
  popup->SendMessage(WMU_CONTROL_CLICKED, INPUT_EQ_LIBRARY_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  EXPECT_EQ(page->PopupKind(), EQ_POPUP_NONE);
}

TEST_F(EqListTest, ADragCopiesTheWholeEqAfterTheConfirmation) {
  WriteEq(0, 0x21, 2, 40);
  CFEqList* page = OpenList(FUNCTION_INPUT_EQ, kInputTab1);
  ASSERT_NE(page, nullptr);
  const std::vector<uint8_t> before = Bands(4);

  DragOnto(page->Panel(0).Graph(0), page->Panel(0).Graph(0));
  EXPECT_EQ(page->Popup(), nullptr) << "a drop on the source opens nothing";

  DragOnto(page->Panel(0).Graph(0), page->Panel(2).Graph(0));
  ASSERT_NE(CopyPopup(*page), nullptr);
  EXPECT_EQ(CopyPopup(*page)->Title(), "EQ DATA COPYING");
  EXPECT_STREQ(CopyPopup(*page)->Line(0), "[CH 1]");
  EXPECT_STREQ(CopyPopup(*page)->Line(2), "[CH 5]");
  SaveImage(view, "eq_list_copy.png");
  Answer(*page, DATA_COPY_CANCEL_ID);
  EXPECT_EQ(Bands(4), before) << "CANCEL writes nothing";

  DragOnto(page->Panel(0).Graph(0), page->Panel(2).Graph(0));
  Answer(*page, DATA_COPY_OK_ID);
  // The copy's bands, HPF and EQ ON are writes of their own: each echo is waited for.
  EXPECT_TRUE(ServeUntil([&] {
    return Bands(4) == Bands(0) && GetInputHpfOn(4) == 1 && Slope(4) == 2 && GetInputHpfFreq(4) == 40 &&
           GetInputEqOn(4) == 1;
  }));

  // Onto a linked pair: both channels (the console keeps the pair's slope together).
  PairInputs(6);
  page->SendMessage(WMU_PAIRING_CHANGED, 0, 6);
  ASSERT_TRUE(page->Panel(3).IsPairedLayout());
  DragOnto(page->Panel(0).Graph(0), page->Panel(3).Graph(0));
  ASSERT_NE(CopyPopup(*page), nullptr);
  EXPECT_STREQ(CopyPopup(*page)->Line(2), "[CH 7]");
  EXPECT_STREQ(CopyPopup(*page)->Line(3), "[CH 8]");
  Answer(*page, DATA_COPY_OK_ID);
  EXPECT_TRUE(ServeUntil([&] { return Bands(6) == Bands(0) && Bands(7) == Bands(0) && Slope(6) == 2; }));
}

TEST_F(EqListTest, ASelectionOnAnotherTabGoesThroughTheConsole) {
  CFEqList* page = OpenList(FUNCTION_INPUT_EQ, kInputTab1);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(FocusControl(*page, CFEqList::ControlId(0, CURVE_PAIR_GRAPH_OFFSET)));
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 30, 0);
  EXPECT_EQ(GetSkinHost().NextFocusId(), 1823);
  EXPECT_EQ(view.PageTab().Current(), kInputTab1) << "the tab changes after the echo";
  ASSERT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_FUNCTION_PAGE + FUNCTION_INPUT_EQ, 0) == 3; }));
  ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == 3; }));

  // On the shown tab the focus moves at once, to the second side of an odd single channel.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 27, 0);
  EXPECT_EQ(Focused(), CFEqList::ControlId(1, CURVE_PAIR_GRAPH_OFFSET + 1));
}

TEST_F(EqListTest, CursorKeysWalkThePanelsAndRememberTheSide) {
  CFEqList* page = OpenList(FUNCTION_INPUT_EQ, kInputTab1);
  ASSERT_NE(page, nullptr);
  using Id = ui::UINT;
  const auto id = [](int p, int offset) { return CFEqList::ControlId(p, offset); };
  ASSERT_TRUE(FocusControl(*page, id(0, CURVE_PAIR_PAIR_OFFSET)));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), id(1, CURVE_PAIR_PAIR_OFFSET));
  EXPECT_EQ(page->RememberedSide(), 0);
  Key(KEY_UP);
  EXPECT_EQ(Focused(), id(1, CURVE_PAIR_ON_OFFSET));
  Key(KEY_RIGHT);
  Key(KEY_DOWN);   // to the pair button, then Up lands on the side moved to
  Key(KEY_UP);
  EXPECT_EQ(Focused(), id(1, CURVE_PAIR_ON_OFFSET + 1));
  // Rows run upwards: Up from a curve is the pair button of the panel above.
  Key(KEY_UP);
  Key(KEY_UP);
  EXPECT_EQ(Focused(), id(4, CURVE_PAIR_PAIR_OFFSET));
  // The left column ends a Left move.
  ASSERT_TRUE(FocusControl(*page, id(3, CURVE_PAIR_GRAPH_OFFSET)));
  const Id before = Focused();
  Key(KEY_LEFT);
  EXPECT_EQ(Focused(), before);
}

}  // namespace
