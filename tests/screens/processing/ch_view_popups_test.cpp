// The CH VIEW pages' parameter popups through the program's own composition: their EQ, gate and
// compressor graphs open the full-size popups for the channel shown, and a gate edit in the
// popup comes back on CH VIEW's gate graph with the simulation's echo.
#include <gtest/gtest.h>

#include "controls/base/popup_stack.h"
#include "controls/graphs/dyna_graph.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/maps/scene_map.h"
#include "screens/channel/in_ch_view.h"
#include "screens/channel/out_ch_view.h"
#include "screens/page/function_captions.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "screens/processing/eq/eq_parameter_hosts.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Each test writes the console's selected channel, opens the page, clicks a graph by message and
// inspects whatever then lies on top of the shared PopupStack. The popup's class, its channel and
// the page's PopupKind together show that the right popup came up. Close has to run between two
// clicks, since TopPopup looks at the last stack entry and a popup left open could be taken for
// the next one. Edits travel from the popup to the simulation and back into the store, so the
// tests wait for the store before they look at a graph.
class ChViewPopupsTest : public ProcessingPageTest {
 protected:
  // The stack's last entry is at depth - 1. An empty stack gives nullptr, which dynamic_cast
  // passes on, so the tests' null checks catch both no popup and one of another class.
  static CPBase* TopPopup() { return PopupStack.depth ? PopupStack.entries[PopupStack.depth - 1] : nullptr; }
  template <class Page>
  void Close(Page& page, ui::UINT ok) {
    // A fatal assertion in a helper leaves the helper alone; the calling test carries on after it.
    ASSERT_NE(TopPopup(), nullptr);
    TopPopup()->SendMessage(WMU_CONTROL_CLICKED, ok, 0);
    ASSERT_TRUE(ServeUntil([&] { return page.PopupKind() == 0; }));
  }
};

TEST_F(ChViewPopupsTest, TheGraphsOpenTheirPopupsForTheChannelShown) {
  // Channel 6 is selected before the page opens. As it is not 0, a popup that ignored the
  // selection and showed the first channel would fail.
  store->SetConsoleSetupByte(CS_SELECTED_INPUT, 6, 0);
  Serve(50);
  Open(FUNCTION_INPUT_CH_VIEW, 0);
  auto* page = CurrentPage<CFInChView>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(composition->HoldsEverySlot());

  page->SendMessage(WMU_GRAPH_CLICKED, ID_EQ_GRAPH, 0);
  auto* eq = dynamic_cast<CPInputEqParameter*>(TopPopup());
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(page->PopupKind(), IN_POPUP_EQ);
  EXPECT_EQ(eq->Channel(), 6);
  Close(*page, INPUT_EQ_LIBRARY_ID);

  page->SendMessage(WMU_GRAPH_CLICKED, ID_COMP_GRAPH, 0);
  auto* comp = dynamic_cast<CPDynamicsParameter*>(TopPopup());
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(comp->Title(), "INPUT COMP PARAMETER");
  EXPECT_EQ(comp->Mode(), DYNA_POPUP_COMP);
  EXPECT_EQ(comp->Channel(), 6);
  Close(*page, DYNA_POPUP_OK_ID);

  page->SendMessage(WMU_GRAPH_CLICKED, ID_GATE_GRAPH, 0);
  auto* gate = dynamic_cast<CPDynamicsParameter*>(TopPopup());
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->Title(), "INPUT GATE PARAMETER");
  EXPECT_EQ(gate->Channel(), 6);
  SaveImage(*gate, "ch_view_gate_popup.png");
  // THRESHOLD knob 10 is -44 dB: the popup writes, CH VIEW's gate graph shows the echo.
  gate->SendMessage(WMU_VALUE_CHANGED, GATE_KNOB_FIRST_ID + GATE_THRESHOLD, 10);
  // The threshold is a signed byte: -44 is kept as 212, so the value is cast before it is
  // compared.
  ASSERT_TRUE(ServeUntil([] { return static_cast<int8_t>(GetInputGateParam(6, 4)) == -44; }));
  auto* graph = dynamic_cast<CCDynaGraph*>(page->FindDescendant(ID_GATE_GRAPH));
  ASSERT_NE(graph, nullptr);
  // The graph points into the store's scene at parameter 0 of channel 6 and holds no copy, so
  // index 4 below is the byte the popup's edit changed.
  EXPECT_EQ(graph->Data(), store->m_abyScene + InputGateParamAddress(6, 0));
  EXPECT_EQ(static_cast<int8_t>(graph->Data()[4]), -44);
  Close(*page, DYNA_POPUP_OK_ID);
}

TEST_F(ChViewPopupsTest, TheOutputGraphsOpenTheOutputEqAndCompressorPopups) {
  store->SetConsoleSetupByte(CS_SELECTED_OUTPUT, 5, 0);
  Serve(50);
  Open(FUNCTION_OUTPUT_CH_VIEW, 0);
  auto* page = CurrentPage<CFOutChView>();
  ASSERT_NE(page, nullptr);

  page->SendMessage(WMU_GRAPH_CLICKED, OUTV_EQ_GRAPH, 0);
  auto* eq = dynamic_cast<CPOutputEqParameter*>(TopPopup());
  ASSERT_NE(eq, nullptr);
  EXPECT_EQ(page->PopupKind(), OUT_POPUP_EQ);
  EXPECT_EQ(eq->Channel(), 5);
  Close(*page, OUTPUT_EQ_LIBRARY_ID);

  page->SendMessage(WMU_GRAPH_CLICKED, OUTV_COMP_GRAPH, 0);
  auto* comp = dynamic_cast<CPDynamicsParameter*>(TopPopup());
  ASSERT_NE(comp, nullptr);
  EXPECT_EQ(page->PopupKind(), OUT_POPUP_COMP);
  EXPECT_EQ(comp->Title(), "OUTPUT COMP PARAMETER");
  EXPECT_EQ(comp->Mode(), DYNA_POPUP_COMP);
  // Input and output compressors share the class CPDynamicsParameter, so the cast alone does not
  // tell the side; the title and IsOutput do.
  EXPECT_TRUE(comp->IsOutput());
  EXPECT_EQ(comp->Channel(), 5);
  Close(*page, DYNA_POPUP_OK_ID);
}

}  // namespace
