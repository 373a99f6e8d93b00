// The MONITOR page from the keys: the key map walked on the shown page, Enter, and the knob
// steps of PageUp / PageDown.
#include "controls/base/skin_host.h"
#include "screens/monitor/monitor/monitor_focus_table.h"
#include "screens/processing/processing_page.h"
#include "tests/screens/monitor/monitor/monitor_page_fixture.h"

namespace {

// Checks the MONITOR page's keys at three levels: the target KeyTarget returns, the focus tables
// behind it, and real key messages. KeyTarget only answers with an id, where 0 means the key leads
// nowhere, so the map can be checked without moving the focus. The last test sends WMU_KEY instead
// and follows the result through the focus, the knob and the echoed Console Setup byte.
class MonitorKeysTest : public MonitorPageTest {};

TEST_F(MonitorKeysTest, KeyMapOnBothTabs) {
  struct Case {
    int tab;
    ui::UINT from;
    ui::WPARAM key;
    ui::UINT to;
  };
  // The grids are two columns wide with 24 buttons to a block, so one row is a step of 2: +12 goes
  // up to +10, and +22 is the left button of the bottom row. Right from +1 enters the next block
  // at +24.
  const Case cases[] = {
      {MON_TAB_A, MON_DEFINE, KEY_DOWN, 1667},
      {MON_TAB_A, MON_DEFINE, KEY_RIGHT, 1572},
      {MON_TAB_A, MON_DEFINE, KEY_UP, MON_STEREO_B},
      {MON_TAB_B, MON_DEFINE, KEY_UP, MON_MONITOR_A},
      {MON_TAB_A, MON_2TR_IN_1, KEY_RIGHT, MON_MIX_FIRST},
      {MON_TAB_A, MON_MIX_FIRST, KEY_LEFT, MON_2TR_IN_2},
      {MON_TAB_A, MON_2TR_IN_1, KEY_UP, 0},
      // The grids: across blocks, down out of the bottom row.
      {MON_TAB_A, MON_MIX_FIRST + 1, KEY_RIGHT, MON_MIX_FIRST + 24},
      {MON_TAB_A, MON_MIX_FIRST + 25, KEY_RIGHT, MON_MATRIX_FIRST},
      {MON_TAB_A, MON_MATRIX_FIRST, KEY_LEFT, MON_MIX_FIRST + 25},
      {MON_TAB_A, MON_MIX_FIRST + 22, KEY_DOWN, MON_2TR_IN_3},
      {MON_TAB_A, MON_MATRIX_FIRST + 22, KEY_DOWN, MON_LEVEL},
      {MON_TAB_B, MON_MATRIX_FIRST + 22, KEY_DOWN, 0},
      {MON_TAB_A, MON_MIX_FIRST + 12, KEY_UP, MON_MIX_FIRST + 10},
      // The right column of MATRIX: to COMM IN on the A tab, to OUTPUT on the B tab.
      {MON_TAB_A, MON_MATRIX_FIRST + 1, KEY_RIGHT, MON_SEL_C + UNIT_SEL_SEL},
      {MON_TAB_B, MON_MATRIX_FIRST + 1, KEY_RIGHT, MON_OUTPUT},
      {MON_TAB_B, MON_MATRIX_FIRST + 23, KEY_RIGHT, MON_OUTPUT},
      {MON_TAB_B, MON_OUTPUT, KEY_LEFT, 1625},
      {MON_TAB_A, MON_OUTPUT, KEY_LEFT, MON_MODE_LR_MONO},
      {MON_TAB_B, MON_2TR_IN_3, KEY_RIGHT, MON_OUTPUT},
      {MON_TAB_A, MON_2TR_IN_3, KEY_RIGHT, MON_LEVEL},
      // A-tab-only rows do nothing on the B tab.
      {MON_TAB_B, MON_LEVEL, KEY_RIGHT, 0},
      {MON_TAB_A, MON_LEVEL, KEY_RIGHT, MON_GATE_GRAPH},
      {MON_TAB_A, MON_MODE_STEREO, KEY_UP, 0},
      {MON_TAB_A, MON_DIM_TALKBACK, KEY_DOWN, 0},
      // The DIRECT IN selectors.
      {MON_TAB_A, MON_SEL_L + UNIT_SEL_SEL, KEY_RIGHT, MON_SEL_R + UNIT_SEL_SEL},
      {MON_TAB_A, MON_SEL_R + UNIT_SEL_SEL, KEY_RIGHT, 1580},
      {MON_TAB_A, MON_SEL_R + UNIT_SEL_SEL, KEY_LEFT, MON_SEL_L + UNIT_SEL_SEL},
      {MON_TAB_A, MON_SEL_R + UNIT_SEL_SEL, KEY_UP, MON_DEFINE},
  };
  for (const Case& c : cases) {
    // The answer depends on the shown tab, so the row's tab is opened before KeyTarget is asked.
    CFMonitor* page = OpenMonitor(c.tab);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->KeyTarget(c.from, c.key), c.to) << "tab " << c.tab << " from " << c.from << " key " << c.key;
  }
}

TEST_F(MonitorKeysTest, EveryRowNamesControlsOfThePage) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  auto exists = [page](ui::UINT base, uint16_t id) {
    if (id == MON_FOCUS_NONE) return true;
    // Ids below MON_FOCUS_ABSOLUTE are offsets from the selector's base, others are page ids.
    // Presence is enough here, since a control may be hidden on this tab.
    return page->FindDescendant(id < MON_FOCUS_ABSOLUTE ? base + id : id) != nullptr;
  };
  auto walk = [&](std::span<const MonitorFocusMove> rows, ui::UINT base) {
    for (const MonitorFocusMove& row : rows) {
      EXPECT_TRUE(exists(base, row.from)) << row.from;
      EXPECT_TRUE(exists(base, row.otherwise)) << row.from << " -> " << row.otherwise;
      EXPECT_TRUE(exists(base, row.needsShown)) << row.from;
      for (uint16_t id : row.tryShown) EXPECT_TRUE(exists(base, id)) << row.from << " -> " << id;
    }
  };
  walk(MonitorFocusMoves(), 0);
  // Both DIRECT IN selectors share one table, so it is walked once from each base; an offset could
  // exist in one and be missing in the other.
  walk(MonitorDirectInMoves(), MON_SEL_L);
  walk(MonitorDirectInMoves(), MON_SEL_R);
  walk(MonitorCommInMoves(), MON_SEL_C);
}

TEST_F(MonitorKeysTest, HiddenSelectorButtonsAreSkipped) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  CCUnitSelParm& comm = page->Selector(2);
  // A port with A/B but no +48V or glyph button.
  comm.ShowAbButtons(true, true);
  comm.Button(UNIT_SEL_48V).Show(false);
  comm.Button(UNIT_SEL_SWITCH).Show(false);
  comm.GainKnob().Show(true);
  // With +48V and the glyph button hidden, Down from B passes over them and lands on the gain
  // knob.
  EXPECT_EQ(page->KeyTarget(MON_SEL_C + UNIT_SEL_B, KEY_DOWN), MON_SEL_C + UNIT_SEL_GAIN);
  comm.GainKnob().Show(false);
  // With the gain knob hidden too, nothing below B is left in the selector, so the key leaves it
  // for the gate graph.
  EXPECT_EQ(page->KeyTarget(MON_SEL_C + UNIT_SEL_B, KEY_DOWN), MON_GATE_GRAPH);
  EXPECT_EQ(page->KeyTarget(MON_SEL_C + UNIT_SEL_SEL, KEY_DOWN), MON_SEL_C + UNIT_SEL_A);
}

TEST_F(MonitorKeysTest, PageKeysStepTheFocusedKnobOnly) {
  CFMonitor* page = OpenMonitor(MON_TAB_A);
  ASSERT_NE(page, nullptr);
  ConsoleWrites(MON_CS_DIM_TALKBACK, -40);
  // The knob counts from -96 at position 0, so a stored -40 stands at -40 + 96 = 56.
  ASSERT_TRUE(ServeUntil([&] { return page->Knob(MON_DIM_TALKBACK)->GetValue() == 56; }));
  ASSERT_TRUE(FocusControl(*page, MON_DIM_TALKBACK));
  // An lParam of 1 makes the step 10: 56 becomes 66, stored as -30, which is 0xE2 in a signed
  // byte.
  page->SendMessage(WMU_KEY, KEY_PAGE_UP, 1);
  EXPECT_TRUE(CsBecomes(MON_CS_DIM_TALKBACK, 0xE2));   // -30
  ASSERT_TRUE(ServeUntil([&] { return page->Knob(MON_DIM_TALKBACK)->GetValue() == 66; }));
  // An lParam of 0 steps by 1: 66 becomes 65, stored as -31 or 0xE1. The wait above makes sure the
  // knob has already reached 66.
  page->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
  EXPECT_TRUE(CsBecomes(MON_CS_DIM_TALKBACK, 0xE1));
  // On a button PageUp writes nothing and leaves the focus.
  ASSERT_TRUE(FocusControl(*page, MON_MIX_FIRST));
  const int define = store->GetConsoleSetupByte(MON_CS_DEFINE_A, 0);
  page->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
  // A wrong write would show only after its echo, so time is served before the byte is compared.
  Serve(60);
  EXPECT_EQ(store->GetConsoleSetupByte(MON_CS_DEFINE_A, 0), define);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MON_MIX_FIRST);
  // Arrow keys move the focus; Enter presses the focused toggle.
  page->SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MON_2TR_IN_2);
  // Brings the focus back to the first MIX button, which the Enter below must press.
  page->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(GetSkinHost().GetFocusId(), MON_MIX_FIRST);
  page->SendMessage(WMU_KEY, KEY_ENTER, 0);
  // The first MIX button owns bit 0, so Enter flips that bit whatever the byte held before.
  EXPECT_TRUE(CsBecomes(MON_CS_DEFINE_A, define ^ 1));
}

}  // namespace
