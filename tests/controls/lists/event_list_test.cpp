// The time-code event list: row texts of every trigger and action, late delays in red, and
// the selection by keys, pages and row buttons, written to Common Setup word 120.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/control_messages.h"
#include "controls/base/control_paint.h"
#include "controls/lists/event_list.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/tc_event_text.h"
#include "tests/controls/lists/list_data_fixture.h"

namespace {

constexpr ui::UINT kListId = 1572;

class EventListTest : public ListDataTest {
 protected:
  void Build() {
    list.Create({10, 10}, &page_, kListId);
    page_.notices.clear();
  }
  TcEventRowTexts Row(int n) {
    TcEventRowTexts t{};
    FormatTcEventRow(data.tc.data(), n, data, t);
    return t;
  }
  CCEventList list;
};

TEST_F(EventListTest, RowTextsShowEachTriggerTypeAndAction) {
  data.StoreScene(12, "INTRO", 1);
  struct Case {
    std::array<uint8_t, 4> trigger;
    int action;
    const char* triggerText;
    const char* number;
    const char* title;
  };
  const Case cases[] = {
      {{0x01, 0x02, 0x03, 0x04}, 0x4000 | 12, "01:02:03.04", "01.2", "INTRO           "},
      {{0x21, 0x02, 0x03, 0x04}, 0x8000, "\xAF\x1D  77.2sec", "", "INC"},
      {{0x20, 0x00, 0x00, 125}, 0xC000, "\xAF\x1D  12.5sec", "", "DEC"},
      {{0x40, 0, 0, 0}, 0x0000, "[MANUAL]", "", "DISABLE"},
      // A type with no text of its own shows blanks, whatever the row showed before.
      {{0xA0, 0, 0, 0}, 0x0000, "           ", "", "DISABLE"},
      // A scene past the directory shows its number only.
      {{0x00, 0, 0, 0}, 0x4000 | 1200, "00:00:00.00", "120.0", ""},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    data.SetTrigger(static_cast<int>(i), c.trigger);
    data.SetAction(static_cast<int>(i), c.action);
    const TcEventRowTexts t = Row(static_cast<int>(i));
    EXPECT_EQ(std::string(t.trigger), c.triggerText) << i;
    EXPECT_EQ(std::string(t.sceneNumber), c.number) << i;
    EXPECT_EQ(std::string(t.title), c.title) << i;
  }
  const TcEventRowTexts empty = Row(500);
  EXPECT_EQ(std::string(empty.number), "500");
  EXPECT_EQ(std::string(empty.trigger), "           ");
  EXPECT_EQ(std::string(empty.title), "");
}

TEST_F(EventListTest, ADelayThatReachesTheNextTimeCodeIsLateAndDrawnRed) {
  data.SetTrigger(10, {0, 0, 10, 0});     // 00:00:10.00
  data.SetTrigger(11, {0x20, 0, 0, 30});  // 3.0 s after it
  data.SetTrigger(12, {0, 0, 12, 0});     // 00:00:12.00
  data.SetTrigger(13, {0x20, 0, 0, 5});   // 0.5 s: no time code follows
  EXPECT_TRUE(IsRelativeEventLate(data.tc.data(), 11));
  EXPECT_FALSE(IsRelativeEventLate(data.tc.data(), 13));
  data.SetTrigger(11, {0x20, 0, 0, 19});  // 1.9 s: 57 frames of 60
  EXPECT_FALSE(IsRelativeEventLate(data.tc.data(), 11));
  data.SetTrigger(11, {0x20, 0, 0, 20});
  EXPECT_TRUE(IsRelativeEventLate(data.tc.data(), 11));

  Build();
  RedrawNow(list);
  auto hasRed = [&](int row) {
    for (int y = 38 + 17 * row; y < 54 + 17 * row; ++y)
      for (int x = 2; x < 300; ++x)
        if (list.Surface().GetPixel(x, y) == 0x0000FFu) return true;
    return false;
  };
  EXPECT_TRUE(hasRed(11));
  EXPECT_FALSE(hasRed(10));
  EXPECT_FALSE(hasRed(12));
}

// The grid is drawn before the rows, so a row's grey line crosses the black line left of the
// scroll bar and the last row's line lies on the bottom edge.
TEST_F(EventListTest, TheRowsAreDrawnOverTheGrid) {
  constexpr ui::COLORREF kRowLine = ui::RGB(128, 128, 128);
  Build();
  RedrawNow(list);
  const ui::Rect client = list.GetClientRect();
  EXPECT_EQ(list.Surface().GetPixel(client.right - 16, 54), kRowLine);
  EXPECT_EQ(list.Surface().GetPixel(200, client.bottom - 1), kRowLine);
}

TEST_F(EventListTest, KeysLeaveAtTheEndsAndShiftPageUpMovesDownSixteen) {
  Build();
  const ui::UINT row0 = kListId + 2;
  EXPECT_EQ(list.GetSel(), 0);
  EXPECT_EQ(list.KeyUp(row0, false), LIST_LEAVE_UP);
  EXPECT_EQ(list.KeyDown(kListId + 1, false), LIST_LEAVE_DOWN);   // from the scroll bar
  EXPECT_EQ(list.KeyPage(static_cast<int>(KEY_PAGE_UP), row0, true), LIST_KEY_HANDLED);
  EXPECT_EQ(list.GetSel(), 16);
  EXPECT_EQ(list.GetTop(), 1);
  list.SetSel(999, LIST_TOP_AUTO, true);
  EXPECT_EQ(list.KeyDown(kListId + 2 + 15, false), LIST_LEAVE_DOWN);
}

TEST_F(EventListTest, ANewSelectionGoesThroughTheRowButtonAndIsWrittenToWord120) {
  data.SetWord(120, 40);
  Build();
  EXPECT_EQ(list.GetSel(), 40);
  list.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(30, 38 + 17 * 2 + 5));
  const int expected = list.GetTop() + 2;
  EXPECT_EQ(list.GetSel(), expected);
  EXPECT_EQ(ui::Window::GetFocus(), &list.RowButton(2));
  EXPECT_EQ(data.wordWrites.back(), (std::pair<int, int>{120, expected}));
  EXPECT_EQ(page_.Of(WMU_LIST_SELECT).back().lParam, expected);
  EXPECT_FALSE(page_.Of(WMU_CONTROL_FOCUS).empty());
  // With the keep-focus bit the selection moves and the focus stays.
  list.SetSel(EVENT_SELECT_KEEP_FOCUS | 100u, LIST_TOP_AUTO, true);
  EXPECT_EQ(list.GetSel(), 100);
  EXPECT_EQ(ui::Window::GetFocus(), &list.RowButton(2));
}

}  // namespace
