// The ATT page through the real store and simulation: SET ALL and its echo, key moves over
// the page edge, the console's selection from the scroll bar, the page kept over a reopening,
// and an attenuator byte outside its range.
#include "screens/processing/eq/att_page.h"

#include <gtest/gtest.h>

#include "data/accessors/eq_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "screens/processing/processing_page.h"
#include "sections/support/section_support.h"
#include "sections/eq/eq_value_texts.h"
#include "tests/screens/processing/processing_fixture.h"

namespace {

// Sends the ATT page the messages that its controls and the console would send, then checks the
// store and the panel. Edits show after their echo and are awaited, while scrolling and key moves
// are checked at once. A full page covers 24 channels in strips of two, and the scroll position is
// the page number, 0 to 4.
class AttPageTest : public ProcessingPageTest {
 protected:
  CFAtt* OpenAtt() {
    Open(FUNCTION_INPUT_EQ, 0);
    return CurrentPage<CFAtt>();
  }
};

TEST_F(AttPageTest, SetAllAndClearAllShowOnlyAfterTheEcho) {
  CFAtt* page = OpenAtt();
  ASSERT_NE(page, nullptr);
  SaveImage(view, "att_page.png");
  page->SendMessage(WMU_CONTROL_CLICKED, ATT_SET_ALL_ID, 0);
  const auto allLit = [&] {
    for (int s = 0; s < GAIN_STRIPS; ++s)
      for (int h = 0; h < 2; ++h)
        if (page->Panel().GainAdjButton(s, h).GetState() != 1) return false;
    return true;
  };
  // Byte 13 is the last of the fourteen, so it is awaited along with the buttons; the loop below
  // then looks at the whole block.
  EXPECT_TRUE(ServeUntil([&] { return store->GetSceneByte(SC_GAIN_ADJUST + 13) == 0xFF && allLit(); }));
  for (int b = 0; b < 14; ++b) EXPECT_EQ(store->GetSceneByte(SC_GAIN_ADJUST + b) & 0xFF, 0xFF) << b;

  page->SendMessage(WMU_CONTROL_CLICKED, ATT_CLEAR_ALL_ID, 0);
  EXPECT_TRUE(ServeUntil(
      [&] { return store->GetSceneByte(SC_GAIN_ADJUST) == 0 && page->Panel().GainAdjButton(5, 1).GetState() == 0; }));

  page->SendMessage(WMU_CONTROL_CLICKED, ATT_ENABLE_ID, 1);
  EXPECT_TRUE(ServeUntil(
      [&] { return GetAutoGainAdjustEnable() == 1 && std::string(page->EnableButton().GetText()) == "ENABLE"; }));
}

TEST_F(AttPageTest, RightFromTheRowEndTurnsThePageAndTheSelectionFindsItsStrip) {
  CFAtt* page = OpenAtt();
  ASSERT_NE(page, nullptr);
  // Strip 5, second channel, ends the row. Right turns to the next page, 24 channels on, and
  // focuses its first button.
  ASSERT_TRUE(FocusControl(*page, GAIN_ADJ_FIRST_ID + 2 * 5 + 1));
  Key(KEY_RIGHT);
  EXPECT_EQ(page->ScrollBar().GetPos(), 1);
  EXPECT_EQ(Focused(), GAIN_ADJ_FIRST_ID);
  EXPECT_EQ(page->Panel().GetStripChannel(0, 0), 24) << "CH 25";
  Key(KEY_LEFT);
  EXPECT_EQ(page->ScrollBar().GetPos(), 0) << "and back";

  ASSERT_TRUE(FocusControl(*page, ATT_SCROLL_ID));
  // Channel 100 is on page 100 / 24 = 4, which starts at 96. Four channels further is strip 2,
  // first channel.
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 100, 0);
  Serve(20);
  EXPECT_EQ(page->ScrollBar().GetPos(), 4);
  EXPECT_EQ(Focused(), 1805u) << "the ATT knob of ST IN 3 left";

  // On the last page the row's end goes nowhere.
  ASSERT_TRUE(FocusControl(*page, GAIN_ADJ_FIRST_ID + 2 * 3 + 1));
  Key(KEY_RIGHT);
  EXPECT_EQ(Focused(), GAIN_ADJ_FIRST_ID + 2 * 3 + 1);
  EXPECT_EQ(page->ScrollBar().GetPos(), 4);
}

TEST_F(AttPageTest, ReopeningShowsThePageLastShown) {
  CFAtt* page = OpenAtt();
  ASSERT_NE(page, nullptr);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_PAGEDOWN, 0);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_PAGEDOWN, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 2);
  Open(FUNCTION_INPUT_DELAY, 0);
  // Another function was open in between, so the page is fetched again and the earlier pointer is
  // not relied on.
  page = OpenAtt();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->ScrollBar().GetPos(), 2);
  EXPECT_EQ(page->Panel().GetStripChannel(0, 0), 48);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_BOTTOM, 0);
  page->SendMessage(ui::WM_HSCROLL, ui::SB_LINEDOWN, 0);
  EXPECT_EQ(page->ScrollBar().GetPos(), 4) << "clamped at the last page";
}

TEST_F(AttPageTest, AttEditsGoOutAndAnOutOfRangeByteShowsTheNearestEnd) {
  CFAtt* page = OpenAtt();
  ASSERT_NE(page, nullptr);
  // Ids go up by 5 per strip, with its two knobs at + 1 and + 3. The knob value is the dB value
  // plus 96, so 100 stores +4 for channel 3.
  page->SendMessage(WMU_VALUE_CHANGED, GAIN_ATT_FIRST_ID + 5 * 1 + 3, 100);   // strip 1, second channel
  EXPECT_TRUE(
      ServeUntil([&] { return GetInputAtt(3) == 100 - 96 && page->Panel().Att(1, 1).Knob().GetValue() == 100; }));
  // The knob ends at 24 + 96 = 120. An edit of 121 is dropped, not clamped, and channel 0 keeps
  // its 0.
  page->SendMessage(WMU_VALUE_CHANGED, GAIN_ATT_FIRST_ID + 1, 121);   // past the knob's range
  Serve(30);
  EXPECT_EQ(GetInputAtt(0), 0);

  const int address = NormalInputByteAddress(SC_INPUT_ATT, 0);
  // Unlike the edit above, a stored value past the end is clamped for display: 60 + 96 = 156 shows
  // as 120.
  store->m_abyScene[address] = 60;   // +60 dB: past +24
  view.SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(address), 1);
  Serve(20);
  EXPECT_EQ(page->Panel().Att(0, 0).Knob().GetValue(), 120);
}

}  // namespace
