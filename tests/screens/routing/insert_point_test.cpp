// The INSERT POINT pages of both PATCH functions on the real road: opened through the
// program's composition offline, written through the real store and echoed by the simulation.
#include "controls/base/skin_host.h"
#include "controls/text/value_texts.h"
#include "data/accessors/channel_module_accessors.h"
#include "data/maps/scene_addresses.h"
#include "data/maps/scene_map.h"
#include "data/maps/setup_addresses.h"
#include "screens/routing/patch/insert_point_page.h"
#include "tests/screens/channel/channel_page_fixture.h"

namespace {

class InsertPointTest : public ChannelPageTest {
 protected:
  void SetUp() override {
    ChannelPageTest::SetUp();
    ResetInsertPointMemory();
  }
  CFInsertPoint* OpenSide(bool input) {
    Open(input ? 16 : 8, input ? 3 : 2);
    return CurrentPage<CFInsertPoint>();
  }
  // The pair bit and the pair mode of input pair (c, c + 1), in the image; the page is told as
  // the view tells it.
  void PairInputs(CFInsertPoint* page, int c, bool on, int mode = 0) {
    uint8_t& bits = store->m_abyScene[QuickInputPairBitAddress(SC_INPUT_PAIR_ON, c)];
    const uint8_t mask = static_cast<uint8_t>(1 << ((c / 2) % 8));
    bits = on ? (bits | mask) : (bits & ~mask);
    uint8_t& modes = store->m_abyScene[QuickInputBitAddress(SC_INPUT_PAIR_MODE, c)];
    modes = static_cast<uint8_t>((modes & ~(SC_PAIR_MODE_MASK << (c & SC_PAIR_FIELD_MASK))) | (mode << (c & SC_PAIR_FIELD_MASK)));
    page->SendMessage(WMU_PAIRING_CHANGED, 0, c);
  }
  static ui::Rect RectOf(ui::Window& w) { return w.GetWindowRect(); }
  static void Focus(ui::UINT id) { GetSkinHost().SetFocusId(id); }
  static int Focused() { return static_cast<int>(GetSkinHost().GetFocusId()); }
};

TEST_F(InsertPointTest, InputRowsShowAndWriteTheDirectOutPoint) {
  CFInsertPoint* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->FindDescendant(2921), &page->InsertOn(0));
  EXPECT_EQ(page->FindDescendant(2921 + 15), &page->InsertOn(15));
  EXPECT_EQ(page->FindDescendant(2841 + 5 * 3 + 2), &page->PointButton(3, 2));
  EXPECT_EQ(page->FindDescendant(2953 + 5 * 15 + 4), &page->DirectButton(15, 4));
  EXPECT_EQ(RectOf(page->PageScroll()).left, 749);
  EXPECT_EQ(RectOf(page->PageScroll()).top, 90);
  int min = -1, max = -1;
  page->PageScroll().GetRange(min, max);
  EXPECT_EQ(max, 96);

  // Stored 4 is PRE HPF, the leftmost button.
  SetInputDirectOutPoint(0, 4);
  ASSERT_TRUE(ServeUntil([&] { return page->DirectButton(0, 0).GetState() == 1; }));
  // PRE EQ stores 0, and lights when the echo comes.
  page->SendMessage(WMU_CONTROL_CLICKED, 2954, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetSceneByte(InputChannelByteAddress(SC_INPUT_DIRECT_OUT_POINT, 0)) == 0; }));
  ASSERT_TRUE(ServeUntil([&] { return page->DirectButton(0, 1).GetState() == 1; }));
  EXPECT_EQ(page->DirectButton(0, 0).GetState(), 0);

  // Insert point and INSERT ON of row 2 (channel 2), after the echo.
  page->SendMessage(WMU_CONTROL_CLICKED, 2841 + 5 * 2 + 3, 1);
  page->SendMessage(WMU_CONTROL_CLICKED, 2921 + 2, 1);
  ASSERT_TRUE(ServeUntil([&] { return GetInputInsertPoint(2) == 3 && GetInputInsertOn(2) == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return page->PointButton(2, 3).GetState() == 1; }));
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->InsertOn(2).GetText()) == "ON"; }));
  EXPECT_EQ(page->CurrentRow(), 2);

  // A stored point past 4 shows as the first; a level past the table shows no text.
  const int pointAt = InputChannelByteAddress(SC_INPUT_INSERT_POINT, 5);
  store->m_abyScene[pointAt] = 9;
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(pointAt), 1);
  EXPECT_EQ(page->PointButton(5, 0).GetState(), 1);
  SetInputDirectOutLevel(4, 99);
  ASSERT_TRUE(ServeUntil([&] { return std::string(page->LevelLabel(4).GetText()) == LevelTextTable[99]; }));
  const int levelAt = InputChannelRecord6Address(SC_INPUT_DIRECT_OUT_LEVEL, 4);
  store->m_abyScene[levelAt] = 200;
  page->SendMessage(WMU_AREA_SCENE, static_cast<ui::WPARAM>(levelAt), 1);
  EXPECT_STREQ(page->LevelLabel(4).GetText(), "");
  SaveImage(*page, "insert_point_input.png");
}

TEST_F(InsertPointTest, PairsMergeTheirHeaderAndLinkedPairsTheirButtons) {
  CFInsertPoint* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  EXPECT_STREQ(page->ChLabel(0).GetText(), "CH 1");
  PairInputs(page, 0, true, 0);
  EXPECT_STREQ(page->ChLabel(0).GetText(), "CH\n 1   2");
  EXPECT_EQ(RectOf(page->ChLabel(0)), (ui::Rect{19, 89, 76, 129}));
  EXPECT_EQ(page->ChLabel(1).BitmapId(), 597);
  EXPECT_FALSE(page->InsertOn(1).IsWindowVisible());
  EXPECT_FALSE(page->PointButton(1, 0).IsWindowVisible());
  EXPECT_EQ(RectOf(page->InsertOn(0)).bottom - RectOf(page->InsertOn(0)).top, 39);
  EXPECT_EQ(RectOf(page->PointButton(0, 4)).bottom, 129);
  SaveImage(*page, "insert_point_linked.png");

  // Pair mode 1: the header stays merged, the buttons part again.
  PairInputs(page, 0, true, 1);
  EXPECT_EQ(page->ChLabel(1).BitmapId(), 796);
  EXPECT_TRUE(page->InsertOn(1).IsWindowVisible());
  EXPECT_EQ(RectOf(page->InsertOn(0)).bottom - RectOf(page->InsertOn(0)).top, 17);
  EXPECT_EQ(RectOf(page->ChLabel(1)), (ui::Rect{42, 109, 54, 121}));

  // The other pair order numbers the pair CH 1 and CH 49.
  store->m_abyCommonSetup[CM_PAIR_MODE] = 1;
  page->SendMessage(WMU_PAGE_REFRESH, 3, 0);
  EXPECT_STREQ(page->ChLabel(0).GetText(), "CH\n 1  49");

  // A pairing change of the channel on row 12 lays the page out again.
  PairInputs(page, 0, false);
  page->ShowRows(10, false);
  PairInputs(page, 22, true, 0);
  EXPECT_FALSE(page->InsertOn(13).IsWindowVisible());
  EXPECT_EQ(page->ChLabel(13).BitmapId(), 597);
}

TEST_F(InsertPointTest, OutputStereoRowsAndScrolling) {
  CFInsertPoint* page = OpenSide(false);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->InputSide());
  EXPECT_EQ(RectOf(page->PageScroll()).left, 426);
  int min = -1, max = -1;
  page->PageScroll().GetRange(min, max);
  EXPECT_EQ(max, 60);
  EXPECT_EQ(page->FindDescendant(2953), nullptr);   // no direct out on the outputs

  page->ShowRows(60, true);
  EXPECT_STREQ(page->ChLabel(12).GetText(), "ST A");
  EXPECT_STREQ(page->ChLabel(14).GetText(), "ST B");
  EXPECT_FALSE(page->ChLabel(13).IsWindowVisible());
  EXPECT_FALSE(page->ChLabel(15).IsWindowVisible());
  EXPECT_FALSE(page->InsertOn(13).IsWindowVisible());
  SaveImage(*page, "insert_point_output.png");

  struct Scroll {
    int first;
    ui::WPARAM code;
    int position;
    int after;
  };
  const Scroll scrolls[] = {
      {0, ui::SB_LINEUP, 0, 0},          {0, ui::SB_LINEDOWN, 0, 2},    {2, ui::SB_THUMBPOSITION, 7, 8},
      {10, ui::SB_THUMBPOSITION, 7, 6},  {50, ui::SB_PAGEDOWN, 0, 60},  {20, ui::SB_PAGEUP, 0, 8},
      {20, ui::SB_BOTTOM, 0, 60},        {20, ui::SB_THUMBTRACK, 3, 20},
  };
  for (const Scroll& s : scrolls) {
    page->ShowRows(s.first, false);
    page->SendMessage(ui::WM_VSCROLL, ui::MAKEWPARAM(static_cast<uint16_t>(s.code), static_cast<uint16_t>(s.position)), 0);
    EXPECT_EQ(page->FirstRow(), s.after) << s.first << " code " << s.code;
  }
  EXPECT_EQ(InsertPointRows().firstRow[1], 20);
  EXPECT_EQ(InsertPointRows().firstRow[0], 0);
}

TEST_F(InsertPointTest, KeysMoveTheFocusAndScroll) {
  CFInsertPoint* page = OpenSide(true);
  ASSERT_NE(page, nullptr);
  struct Move {
    int first;
    int from;
    ui::WPARAM key;
    int to;
    int firstAfter;
  };
  const Move moves[] = {
      {2, 2921, KEY_UP, 2922, 0},          // channels 0 and 1 unlinked: row 1
      {0, 2921, KEY_RIGHT, 2841, 0},       {0, 2845, KEY_RIGHT, 2953, 0},
      {0, 2957, KEY_RIGHT, 2818, 0},       {0, 2953, KEY_LEFT, 2845, 0},
      {0, 2841, KEY_LEFT, 2921, 0},        {0, 2921, KEY_LEFT, 2921, 0},
      {0, 2921 + 15, KEY_DOWN, 2921 + 14, 2},
      {0, 2841 + 5 * 4 + 2, KEY_UP, 2841 + 5 * 3 + 2, 0},
  };
  for (const Move& m : moves) {
    page->ShowRows(m.first, false);
    Focus(static_cast<ui::UINT>(m.from));
    page->SendMessage(WMU_KEY, m.key, 0);
    EXPECT_EQ(Focused(), m.to) << m.from << " key " << m.key;
    EXPECT_EQ(page->FirstRow(), m.firstAfter) << m.from << " key " << m.key;
  }
  // Linked, the pair's row takes the focus.
  PairInputs(page, 0, true, 0);
  page->ShowRows(2, false);
  Focus(2921);
  page->SendMessage(WMU_KEY, KEY_UP, 0);
  EXPECT_EQ(page->FirstRow(), 0);
  EXPECT_EQ(Focused(), 2921);
  // The scroll bar goes back to the current row's last button; Shift jog steps a page.
  page->ShowRows(0, false);
  Focus(2818);
  page->SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(Focused(), 2957);
  Focus(2921 + 3);
  page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(-1), 1);
  EXPECT_EQ(page->FirstRow(), 4);
  EXPECT_EQ(Focused(), 2921 + 15);

  // The selected channel comes onto the page, the focus in its row and column.
  page->ShowRows(0, false);
  Focus(2841 + 2);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 40, 0);
  EXPECT_EQ(page->FirstRow(), 26);
  EXPECT_EQ(Focused(), 2841 + 5 * 14 + 2);
  page->SendMessage(WMU_SEL_INPUT_CHANNEL, 3, 0);
  EXPECT_EQ(page->FirstRow(), 2);
  EXPECT_EQ(Focused(), 2841 + 5 * 1 + 2);
}

}  // namespace
