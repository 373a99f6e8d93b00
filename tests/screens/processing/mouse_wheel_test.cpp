// The mouse wheel through the program's own composition: a wheel turn over a control goes up
// to the view (or the popup over it), which steps the focused control as the data wheel does;
// the control shows the step once the simulation has echoed it.
#include <gtest/gtest.h>

#include <functional>

#include "controls/base/popup_stack.h"
#include "controls/values/fader.h"
#include "controls/values/knob.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/accessors/dynamics_accessors.h"
#include "data/accessors/send_pan_accessors.h"
#include "data/maps/setup_addresses.h"
#include "platform/ui/input_simulation.h"
#include "screens/channel/in_ch_view.h"
#include "screens/page/function_captions.h"
#include "screens/processing/dynamics/dynamics_parameter_popup.h"
#include "sections/dynamics/gate_parm.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

constexpr int kChannel = 6;
constexpr int kNotch = 120;
constexpr int kGateThresholdByte = 4;

class MouseWheelTest : public ProcessingPageTest {
 protected:
  CFInChView* OpenChView() {
    store->SetConsoleSetupByte(CS_SELECTED_INPUT, kChannel, 0);
    EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupByte(CS_SELECTED_INPUT, 0) == kChannel; }));
    Open(FUNCTION_INPUT_CH_VIEW, 0);
    return CurrentPage<CFInChView>();
  }
  static void Wheel(ui::Window& over, int delta, ui::WPARAM keys = 0) {
    const ui::Rect r = over.GetClientRect();
    ui::SimulateWheel(&over, {r.Width() / 2, r.Height() / 2}, delta, keys);
  }
};

TEST_F(MouseWheelTest, TheFocusedKnobAndFaderStepByTheNotchesAfterTheEcho) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  struct Turn {
    int delta;
    ui::WPARAM keys;
    int step;   // the change of the value
  };
  struct Case {
    ui::UINT id;
    std::function<int()> stored;
    std::vector<Turn> turns;
  };
  // The pan knob runs 0-126: Shift takes steps of 126 / 50 = 2; the fader has no coarse step.
  const Case cases[] = {
      {ID_PAN, [] { return GetInputPan(kChannel); }, {{kNotch, 0, 1}, {-2 * kNotch, 0, -2}, {kNotch, ui::MK_SHIFT, 2}, {60, 0, 0}}},
      {ID_FADER, [] { return GetInputFader(kChannel); }, {{kNotch, 0, 1}, {kNotch, 0, 1}, {-kNotch, 0, -1}}},
  };
  for (const Case& c : cases) {
    ui::Window* control = page->FindDescendant(c.id);
    ASSERT_NE(control, nullptr) << c.id;
    control->SetFocus();
    auto shown = [&] {
      if (auto* knob = dynamic_cast<CCKnob*>(control)) return knob->GetValue();
      return dynamic_cast<CCFader&>(*control).GetValue();
    };
    for (const Turn& t : c.turns) {
      const int before = c.stored();
      Wheel(*control, t.delta, t.keys);
      const int wanted = before + t.step;
      EXPECT_TRUE(ServeUntil([&] { return c.stored() == wanted && shown() == wanted; }))
          << c.id << " delta " << t.delta << ": stored " << c.stored() << ", shown " << shown() << ", wanted " << wanted;
      if (t.step == 0) Serve(50);   // a part notch sends nothing, not even late
      EXPECT_EQ(c.stored(), wanted) << c.id;
    }
  }
}

TEST_F(MouseWheelTest, OverAPopupItsFocusedKnobStepsAndThePageBehindStaysAsItIs) {
  CFInChView* page = OpenChView();
  ASSERT_NE(page, nullptr);
  const int pan = GetInputPan(kChannel);
  page->FindDescendant(ID_PAN)->SetFocus();
  page->SendMessage(WMU_GRAPH_CLICKED, ID_GATE_GRAPH, 0);
  ASSERT_EQ(PopupStack.depth, 1);
  auto* gate = dynamic_cast<CPDynamicsParameter*>(PopupStack.entries[0]);
  ASSERT_NE(gate, nullptr);
  auto* threshold = dynamic_cast<CCKnob*>(gate->FindDescendant(GATE_KNOB_FIRST_ID + GATE_THRESHOLD));
  ASSERT_NE(threshold, nullptr);
  threshold->SetFocus();
  const int knob = threshold->GetValue();
  const int byte = static_cast<int8_t>(GetInputGateParam(kChannel, kGateThresholdByte));

  Wheel(*threshold, -kNotch);
  EXPECT_TRUE(ServeUntil([&] { return threshold->GetValue() == knob - 1; })) << threshold->GetValue();
  EXPECT_EQ(static_cast<int8_t>(GetInputGateParam(kChannel, kGateThresholdByte)), byte - 1);
  // Turned over the popup's frame, the wheel still steps the popup's focused knob.
  ui::SimulateWheel(gate, {gate->GetClientRect().Width() / 2, 10}, -kNotch);
  EXPECT_TRUE(ServeUntil([&] { return threshold->GetValue() == knob - 2; })) << threshold->GetValue();
  EXPECT_EQ(static_cast<int8_t>(GetInputGateParam(kChannel, kGateThresholdByte)), byte - 2);
  EXPECT_EQ(GetInputPan(kChannel), pan);
  gate->SendMessage(WMU_CONTROL_CLICKED, DYNA_POPUP_OK_ID, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->PopupKind() == 0; }));
}

}  // namespace
