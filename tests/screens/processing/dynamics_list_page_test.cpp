// The DYNAMICS list through the real store and simulation: the ST IN and STEREO layouts, an ON
// change after the echo, the graphs' popups, the drag copy (the LEFT CH key-in rule, refused
// drops, and the mirrored writes with the channel library event when online to an engine), and
// the COMP PRM / GATE PRM pages on the selected channel.
#include "screens/processing/dynamics/dynamics_list_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/accessors/dynamics_accessors.h"
#include "data/link/interface_entry_points.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/status_addresses.h"
#include "screens/channel/copy/data_copy_popup.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/dynamics/dynamics_prm_pages.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"
#include "tests/support/scripted_console.h"

namespace {

constexpr int kChannelTab1 = 2, kStereoIn5Tab = 11, kStereoTab = 7;
constexpr int kLibraryEvent = 292;

// The COMP PRM and GATE PRM pages: the output COMP page and the input GATE and COMP pages, each
// with the selection byte of its side, a mono channel and the first channel of a stereo pair.
struct ParameterPage {
  int function, tab, selectedByte, mono, stereo;
};
constexpr ParameterPage kParameterPages[] = {{FUNCTION_OUTPUT_DYNAMICS, 0, CS_SELECTED_OUTPUT, 4, OUTPUT_STEREO_FIRST},
                                             {FUNCTION_INPUT_GATE_COMP, 0, CS_SELECTED_INPUT, 4, STEREO_HALF_FIRST},
                                             {FUNCTION_INPUT_GATE_COMP, 1, CS_SELECTED_INPUT, 4, STEREO_HALF_FIRST}};

class DynamicsListTest : public ProcessingPageTest {
 protected:
  CFDynamicsList* OpenList(int function, int tab) {
    Open(function, tab);
    return CurrentPage<CFDynamicsList>();
  }
  static ui::Point Origin(const ui::Window& w) { return {w.GetWindowRect().left, w.GetWindowRect().top}; }
  void PairInputs(int ch) { SceneBit(QuickInputPairBitAddress(SC_INPUT_PAIR_ON, ch), ((ch % 24) / 2) % 8, 1); }
  // Drags strip `from`'s gate graph onto strip `onto`'s and confirms.
  void CopyGate(CFDynamicsList& page, int from, int onto) {
    DragOnto(page.GateGraph(from), page.GateGraph(onto));
    auto* popup = dynamic_cast<CPDataCopy*>(page.Popup());
    ASSERT_NE(popup, nullptr) << from << " onto " << onto;
    popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_OK_ID, 0);
    ASSERT_TRUE(ServeUntil([&] { return page.Popup() == nullptr; }));
  }
  int KeyIn(int ch) const { return GetInputGateParam(ch, 0) & DYN_KEY_SOURCE_MASK; }
  // The current page's picture. The meters and the echoes' repaints land as the program serves
  // them: the picture is taken once two grabs in a row agree.
  ui::Bitmap Settled() {
    ui::Window* page = view.PageTab().GetCurrentPage();
    page->UpdateWindow();
    ui::Bitmap last = page->Grab();
    EXPECT_TRUE(ServeUntil([&] {
      page->UpdateWindow();
      ui::Bitmap now = page->Grab();
      const bool same = PixelsApart(last, now) == 0;
      last = now;
      return same;
    }));
    return last;
  }
};

TEST_F(DynamicsListTest, StereoInAndStereoTabsLayTheirStripsOut) {
  CFDynamicsList* page = OpenList(FUNCTION_INPUT_GATE_COMP, kStereoIn5Tab);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FirstChannel(), 104);
  EXPECT_EQ(page->StripCount(), 8);
  EXPECT_EQ(page->XOffset(), 129);
  EXPECT_EQ(std::string(page->ChannelLabel(0).GetText()), "STIN5[L]");
  for (int s = 0; s < DYNA_LIST_STRIPS; ++s) {
    EXPECT_EQ(page->GatePanel(s).IsWindowVisible(), s < 8) << s;
    // The ST IN halves are pairs: the odd strip's panel closes up, its graph is the even one's.
    if (s < 8) {
      EXPECT_EQ(Origin(page->GatePanel(s)).x, 129 * (s % 4) + 129 + 4 + (s % 2 ? -32 : 32)) << s;
    }
    EXPECT_EQ(page->GateGraph(s).IsWindowVisible(), s < 8 && s % 2 == 0) << s;
  }
  EXPECT_EQ(Origin(page->GatePanel(0)).y, 206 + 22) << "the first four channels are the lower row";
  // An ON button ends where the next strip's panel begins.
  const ui::Rect on = page->GateOn(0).GetWindowRect();
  EXPECT_EQ(on.Width(), 70);
  EXPECT_EQ(on.Height(), 17);
  SaveImage(view, "dynamics_stin5_8.png");
  SceneBit(NormalInputBitAddress(SC_INPUT_GATE_ON, 104), 104 % 8, 1);
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->GateOn(0).GetText()) == "GATE ON"; }));
  EXPECT_EQ(page->GateOn(0).GetDlgCtrlID(), DYNA_LIST_GATE_ON_ID);

  page = OpenList(FUNCTION_OUTPUT_DYNAMICS, kStereoTab);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->StripCount(), 4);
  for (int s = 0; s < 4; ++s) {
    EXPECT_TRUE(page->CompPanel(s).IsWindowVisible()) << s;
    EXPECT_EQ(page->CompGraph(s).IsWindowVisible(), s % 2 == 0) << "only 72 and 74 show a graph";
    EXPECT_EQ(page->CompOn(s).IsWindowVisible(), s % 2 == 0) << s;
    EXPECT_FALSE(page->GatePanel(s).IsWindowVisible());
  }
  for (int p = 0; p < DYNA_LIST_PAIRS; ++p) EXPECT_FALSE(page->PairButton(p).IsWindowVisible()) << p;
  EXPECT_FALSE(page->CompPanel(4).IsWindowVisible());
  SaveImage(view, "dynamics_stereo.png");
}

TEST_F(DynamicsListTest, AGraphOpensItsParameterPopup) {
  CFDynamicsList* page = OpenList(FUNCTION_INPUT_GATE_COMP, kChannelTab1);
  ASSERT_NE(page, nullptr);
  page->SendMessage(WMU_GRAPH_CLICKED, DYNA_LIST_COMP_GRAPH_ID + 3, 0);
  auto* popup = dynamic_cast<CPDynamicsParameter*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "INPUT COMP PARAMETER");
  EXPECT_EQ(popup->Mode(), DYNA_POPUP_COMP);
  EXPECT_EQ(popup->Channel(), 3);
  popup->SendMessage(WMU_CONTROL_CLICKED, DYNA_POPUP_OK_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->Popup() == nullptr; }));
  EXPECT_EQ(page->PopupKind(), DYNA_LIST_NONE);
}

TEST_F(DynamicsListTest, ALeftChannelKeyInStaysOnlyWhereThereIsALeftChannel) {
  SceneByte(InputGateParamAddress(1, 0), 0x32);   // type bits 0x30, key in LEFT CH
  PairInputs(6);
  CFDynamicsList* page = OpenList(FUNCTION_INPUT_GATE_COMP, kChannelTab1);
  ASSERT_NE(page, nullptr);
  struct Case {
    int onto;
    int keyIn;
  };
  for (const Case c : {Case{0, 0}, Case{4, 2}, Case{6, 0}}) {
    CopyGate(*page, 1, c.onto);
    ASSERT_TRUE(ServeUntil([&] { return (GetInputGateParam(c.onto, 0) & 0xF0) == 0x30; })) << c.onto;
    EXPECT_EQ(KeyIn(c.onto), c.keyIn) << c.onto;
  }
  // The ST IN halves are paired: the copy loses its LEFT CH too.
  SceneByte(InputGateParamAddress(98, 0), 0x02);
  page = OpenList(FUNCTION_INPUT_GATE_COMP, 10);
  CopyGate(*page, 2, 0);
  ASSERT_TRUE(ServeUntil([&] { return GetInputGateParam(96, 0) == 0; }));

  // A gate dropped on a compressor graph is refused.
  page = OpenList(FUNCTION_INPUT_GATE_COMP, kChannelTab1);
  view.messages.clear();
  DragOnto(page->GateGraph(1), page->CompGraph(4));
  EXPECT_EQ(page->Popup(), nullptr);
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back().first, 6);
}

TEST_F(DynamicsListTest, OnlineToAnEngineEveryAddressCarriesBit15AndTheEventFollows) {
  CFDynamicsList* page = OpenList(FUNCTION_INPUT_GATE_COMP, kChannelTab1);
  ASSERT_NE(page, nullptr);
  DragOnto(page->GateGraph(1), page->GateGraph(4));
  auto* popup = dynamic_cast<CPDataCopy*>(page->Popup());
  ASSERT_NE(popup, nullptr);
  testsupport::ScriptedConsole console;
  OnlineToAnEngine(console, [&] { popup->SendMessage(WMU_CONTROL_CLICKED, DATA_COPY_OK_ID, 0); });
  const std::vector<int> sceneAddresses = SceneWriteAddresses(console);
  ASSERT_EQ(sceneAddresses.size(), 2u) << "the record and the ON bit";
  EXPECT_EQ(sceneAddresses[0], InputGateParamAddress(4, 0) | LINK_SCENE_COPY_MARK);
  EXPECT_EQ(sceneAddresses[1], NormalInputBitAddress(SC_INPUT_GATE_ON, 4) | LINK_SCENE_COPY_MARK);
  const auto events = console.EventsSent(kLibraryEvent);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0][0], 8) << "a gate copy";
  EXPECT_EQ(events[0][2], 4);
}

// A channel tab that follows the selection to ST IN moves its ON buttons there: they show what
// lies behind their new place at their corners, as on the list reopened on ST IN.
TEST_F(DynamicsListTest, FollowingTheSelectionToStInLooksAsReopenedThere) {
  constexpr int kStereoIn1Tab = kStereoIn5Tab - 1;
  ASSERT_NE(OpenList(FUNCTION_INPUT_GATE_COMP, kChannelTab1), nullptr);
  store->SetConsoleSetupByte(CS_SELECTED_INPUT, STEREO_HALF_FIRST, 0);
  ASSERT_TRUE(ServeUntil([&] { return view.PageTab().Current() == kStereoIn1Tab; }));
  const ui::Bitmap followed = Settled();
  Open(FUNCTION_INPUT_DCA_MUTE, 0);
  Open(FUNCTION_INPUT_GATE_COMP, kStereoIn1Tab);
  EXPECT_EQ(PixelsApart(followed, Settled()), 0);
}

// A parameter page shows a stereo pair's two meter columns alike whether the pair was selected
// on the page or the page opened on it: the page's frames behind the second column included.
TEST_F(DynamicsListTest, ParameterPagesDrawAPairSelectedInPlaceAsOneOpenedOnIt) {
  for (const ParameterPage& c : kParameterPages) {
    SCOPED_TRACE(testing::Message() << "function " << c.function << " tab " << c.tab);
    Open(c.function, c.tab);
    SelectEchoed(c.selectedByte, c.mono, view.PageTab().GetCurrentPage());
    SelectEchoed(c.selectedByte, c.stereo, view.PageTab().GetCurrentPage());
    const ui::Bitmap inPlace = Settled();
    Open(FUNCTION_INPUT_DCA_MUTE, 0);
    Open(c.function, c.tab);
    EXPECT_EQ(PixelsApart(inPlace, Settled()), 0);
  }
}

// The LINK button is made before the page has laid out the key-in area behind it: opened, the
// page shows it over that area as it is, as the button painted anew shows it.
TEST_F(DynamicsListTest, ParameterPagesOpenWithTheLinkButtonOverTheKeyInArea) {
  for (const ParameterPage& c : kParameterPages) {
    SCOPED_TRACE(testing::Message() << "function " << c.function << " tab " << c.tab);
    Open(c.function, c.tab);
    auto* comp = CurrentPage<CFCompPrm>();
    auto* gate = CurrentPage<CFGatePrm>();
    ASSERT_TRUE(comp || gate);
    CCButton& link = comp ? comp->Section().LinkButton() : gate->Section().LinkButton();
    ASSERT_TRUE(link.IsWindowVisible());
    const ui::Bitmap opened = link.Grab();
    link.Invalidate(true);
    EXPECT_EQ(PixelsApart(opened, link.Grab()), 0);
  }
}

TEST_F(DynamicsListTest, ParameterPagesShowTheSelectedChannelOfTheirSide) {
  SelectEchoed(CS_SELECTED_INPUT, 7);
  SelectEchoed(CS_SELECTED_OUTPUT, 40);
  Open(FUNCTION_OUTPUT_DYNAMICS, 0);
  auto* output = CurrentPage<CFCompPrm>();
  ASSERT_NE(output, nullptr);
  EXPECT_TRUE(output->Section().IsOutput());
  EXPECT_EQ(output->Section().Channel(), 40);
  SaveImage(view, "comp_prm_output.png");

  Open(FUNCTION_INPUT_GATE_COMP, 1);
  auto* input = CurrentPage<CFCompPrm>();
  ASSERT_NE(input, nullptr);
  EXPECT_FALSE(input->Section().IsOutput());
  EXPECT_EQ(input->Section().Channel(), 7);
  SelectEchoed(CS_SELECTED_OUTPUT, 41, input);
  EXPECT_EQ(input->Section().Channel(), 7) << "an output selection changes nothing here";
  input->SendMessage(WMU_CONTROL_CLICKED, DYNA_LIBRARY_ID, 0);
  EXPECT_TRUE(input->IsLibraryOpen());
  view.CloseAllPopups();
  Serve(20);

  Open(FUNCTION_INPUT_GATE_COMP, 0);
  auto* gate = CurrentPage<CFGatePrm>();
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->Section().Channel(), 7);
  gate->SendMessage(WMU_CONTROL_CLICKED, DYNA_LIBRARY_ID, 0);
  EXPECT_TRUE(gate->IsLibraryOpen());
  view.CloseAllPopups();
  Serve(20);
  SaveImage(view, "gate_prm.png");
}

}  // namespace
