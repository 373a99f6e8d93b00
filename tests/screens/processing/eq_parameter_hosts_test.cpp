// The EQ parameter hosts: the popups' targets and results as their openers see them, the meter
// panel that follows the console's selection on the EQ list, and the EQ PARAMETER pages on
// the selected channel with their library button's seam.
#include "screens/processing/eq/eq_parameter_hosts.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "data/maps/setup_addresses.h"
#include "data/store/unbuilt_owner.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Opens the EQ popups from a bare host window instead of a page, so a test can read what an opener
// gets back: host.popup holds the open popup and host.results gathers one value per closing.
class EqHostTest : public ProcessingPageTest {
 protected:
  void SetUp() override {
    ProcessingPageTest::SetUp();
    host.Create(&view, {0, 0, 1, 1}, 0, ui::WS_CHILD);
  }
  // The popup goes first because it was built with a pointer to host, and host goes before the
  // base teardown because it is a child of view.
  void TearDown() override {
    host.popup.reset();
    host.Destroy();
    ProcessingPageTest::TearDown();
  }
  // Returns null when the target is refused, and Run is then skipped. The tests use this to check
  // channel numbers past the end.
  template <class Popup>
  Popup* OpenPopup(int target) {
    Popup* popup = host.Keep(std::make_unique<Popup>(&host, target));
    if (popup) popup->Run();
    Serve(20);
    return popup;
  }
  // The click does not have to close the popup at once, so this serves until the host has let it
  // go. A popup pointer taken earlier is dead afterwards and must be fetched again with OpenPopup.
  void PressOk(ui::UINT id) {
    ASSERT_NE(host.popup, nullptr);
    host.popup->SendMessage(WMU_CONTROL_CLICKED, id, 0);
    ASSERT_TRUE(ServeUntil([&] { return host.popup == nullptr; }));
  }
  ResultHost host;
};

TEST_F(EqHostTest, InputPopupShowsALibraryRecordAndReportsAnEdit) {
  Open(FUNCTION_INPUT_EQ, 2);
  // Target 133 is no channel here: it opens the edit buffer, while 5 below opens input channel 5.
  CPInputEqParameter* popup = OpenPopup<CPInputEqParameter>(133);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsEditBuffer());
  EXPECT_FALSE(popup->Section().TitleBar().IsWindowVisible());
  EXPECT_EQ(std::string(popup->Section().LibraryButton().GetText()), "OK");
  SaveImage(*popup, "input_eq_popup_library.png");
  PressOk(INPUT_EQ_LIBRARY_ID);

  popup = OpenPopup<CPInputEqParameter>(133);
  ASSERT_NE(popup, nullptr);
  popup->SendMessage(WMU_CONTROL_CLICKED, EQ_SECTION_ID_BASE + INEQ_EQ_ON, 1);
  PressOk(INPUT_EQ_LIBRARY_ID);

  // A channel popup ends with 0 whatever was edited.
  popup = OpenPopup<CPInputEqParameter>(5);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Channel(), 5);
  popup->SendMessage(WMU_CONTROL_CLICKED, EQ_SECTION_ID_BASE + INEQ_EQ_ON, 1);
  PressOk(INPUT_EQ_LIBRARY_ID);
  // In closing order: library record untouched gives 0, the same record after the EQ ON click
  // gives 1, channel 5 after the same click gives 0.
  EXPECT_EQ(host.results, (std::vector<int>{0, 1, 0}));

  EXPECT_EQ(OpenPopup<CPInputEqParameter>(112), nullptr) << "no such input";
}

TEST_F(EqHostTest, OutputPopupShowsTheEditBufferOrAChannel) {
  Open(FUNCTION_OUTPUT_EQ, 1);
  // The output popup takes -1 for its edit buffer, unlike the input popup's 133.
  CPOutputEqParameter* popup = OpenPopup<CPOutputEqParameter>(-1);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsEditBuffer());
  EXPECT_EQ(popup->Title(), "OUTPUT EQ PARAMETER");
  PressOk(OUTPUT_EQ_LIBRARY_ID);
  popup = OpenPopup<CPOutputEqParameter>(73);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Channel(), 73);
  EXPECT_NE(std::string(popup->Section().TitleBar().ChannelLabel().GetText()).find("ST A[R]"), std::string::npos)
      << popup->Section().TitleBar().ChannelLabel().GetText();
  SaveImage(*popup, "output_eq_popup_st_a_r.png");
  PressOk(OUTPUT_EQ_LIBRARY_ID);
  EXPECT_EQ(OpenPopup<CPOutputEqParameter>(76), nullptr) << "no such output";
}

TEST_F(EqHostTest, OnTheEqListThePopupsMeterPanelFollowsTheSelection) {
  Open(FUNCTION_INPUT_EQ, 2);
  CPInputEqParameter* popup = OpenPopup<CPInputEqParameter>(4);
  ASSERT_NE(popup, nullptr);
  ui::Window& meters = popup->Section().MeterGroup();
  // Selecting 5 while the popup shows 4 hides the meters, and selecting 4 brings them back.
  popup->SendMessage(WMU_SEL_INPUT_CHANNEL, 5, 0);
  EXPECT_FALSE(meters.IsWindowVisible());
  popup->SendMessage(WMU_SEL_INPUT_CHANNEL, 4, 0);
  EXPECT_TRUE(meters.IsWindowVisible());
  EXPECT_EQ(popup->Channel(), 4) << "the popup keeps its channel";
}

TEST_F(EqHostTest, ParameterPagesShowTheSelectedChannelAndOpenTheirLibrary) {
  // Both selections must be in place before a page opens, as it takes its first channel from them.
  // Different numbers, 9 and 50, would show up a page reading the wrong side.
  store->SetConsoleSetupByte(CS_SELECTED_INPUT, 9, 0);
  store->SetConsoleSetupByte(CS_SELECTED_OUTPUT, 50, 0);
  Serve(50);
  Open(FUNCTION_INPUT_EQ, 1);
  auto* input = CurrentPage<CFInEqParameter>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->Channel(), 9);
  SaveImage(view, "input_eq_parameter_page.png");
  input->SendMessage(WMU_CONTROL_CLICKED, INPUT_EQ_LIBRARY_ID, 0);
  EXPECT_TRUE(input->IsLibraryOpen());
  view.CloseAllPopups();
  Serve(20);
  // The store is not written here, so the move from 9 to 11 comes from the message alone.
  input->SendMessage(WMU_SEL_INPUT_CHANNEL, 11, 0);
  EXPECT_EQ(input->Channel(), 11);

  Open(FUNCTION_OUTPUT_EQ, 0);
  auto* output = CurrentPage<CFOutEqParameter>();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(output->Channel(), 50);
  output->SendMessage(WMU_SEL_INPUT_CHANNEL, 3, 0);
  EXPECT_EQ(output->Channel(), 50) << "an input selection is not the output page's";
}

}  // namespace
