// The focus list the controls register in, and giving the focus back when a control hides.
#include <gtest/gtest.h>

#include "controls/button.h"
#include "controls/label.h"
#include "controls/control_messages.h"
#include "controls/message_popup.h"
#include "skin_fixture.h"

namespace {

class FocusTest : public SkinTest {};

// A button joins the list through the bool given to Create, a label through SetFocusable after
// Create. The expected vector also fixes the order, which is that of creation.
TEST_F(FocusTest, PageControlsRegisterButPopupControlsDoNot) {
  CCButton focusable, plain;
  CCLabel clickable, text;
  focusable.Create("F", ui::WS_VISIBLE, {0, 0, 30, 20}, &page_, 1, BUTTON_MOMENTARY, true, 0, 0);
  plain.Create("P", ui::WS_VISIBLE, {40, 0, 70, 20}, &page_, 2, BUTTON_MOMENTARY, false, 0, 0);
  clickable.Create("C", {80, 0, 110, 20}, &page_, 3)->SetFocusable(true, true);
  text.Create("T", {120, 0, 150, 20}, &page_, 4);
  EXPECT_EQ(host_.FocusList(), (std::vector<ui::Window*>{&focusable, &clickable}));

  // The popup's own buttons must not add to the two page controls already listed.
  CPMessage popup({0, 0, 300, 150}, &page_, "TITLE", MESSAGE_CANCEL_OK);
  EXPECT_EQ(host_.FocusList().size(), 2u);
  popup.EndPopup(0);
  // Pending events are handled here, while the popup and the buttons in this scope still exist.
  ui::Application::ProcessEvents();
}

TEST_F(FocusTest, HidingTheFocusedButtonPassesTheFocusOn) {
  CCButton a, b, c;
  a.Create("A", ui::WS_VISIBLE, {0, 0, 30, 20}, &page_, 11, BUTTON_MOMENTARY, true, 0, 0);
  b.Create("B", ui::WS_VISIBLE, {40, 0, 70, 20}, &page_, 12, BUTTON_MOMENTARY, true, 0, 0);
  c.Create("C", ui::WS_VISIBLE, {80, 0, 110, 20}, &page_, 13, BUTTON_MOMENTARY, true, 0, 0);
  // With c disabled, no usable control follows b, so the search has to run past the end of the
  // list to reach a.
  c.EnableWindow(false);
  b.TakeFocus();
  ASSERT_EQ(host_.GetFocusId(), 12u);
  b.Show(false);
  // The remembered control cannot take it, nor can the disabled one after it: the list wraps.
  EXPECT_EQ(ui::Window::GetFocus(), &a);
  EXPECT_EQ(host_.GetFocusId(), 11u);
}

TEST_F(FocusTest, EachPopupLevelKeepsItsOwnFocusId) {
  CCButton pageButton;
  pageButton.Create("P", ui::WS_VISIBLE, {0, 0, 30, 20}, &page_, 21, BUTTON_MOMENTARY, true, 0, 0);
  pageButton.TakeFocus();
  CPMessage popup({0, 0, 300, 150}, &page_, "TITLE", MESSAGE_NO_YES);
  // Run returns while the popup is still open, which lets the test send it keys. From here host_
  // reports the popup's focus id, and after EndPopup it must report 21 again, the page's value
  // from before.
  popup.Run();
  EXPECT_EQ(host_.GetFocusId(), MESSAGE_BUTTON1_ID);
  popup.SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(host_.GetFocusId(), MESSAGE_BUTTON2_ID);
  popup.EndPopup(0);
  EXPECT_EQ(host_.GetFocusId(), 21u);
  ui::Application::ProcessEvents();
}

}  // namespace
