// The MEMORY page offline: enable states, the selection and its centring, BLANK SKIP, recall
// and store handed to the simulation, focus moves and the column sets.
#include <vector>

#include "app/top_bar/mute_recall_bar.h"
#include "controls/base/skin_host.h"
#include "data/maps/setup_addresses.h"
#include "data/store/dialog_flags.h"
#include "screens/scene/scene_memory_keys.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

// Notes the recall and store requests that reach the view.
class SceneMemoryTest : public ScenePageTest {};

TEST_F(SceneMemoryTest, PresetSlotAllowsRecallAndCopyOnly) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(5);
  for (ui::UINT id : {SCENE_RECALL_ID, SCENE_COPY_ID}) EXPECT_TRUE(Enabled(page, id)) << id;
  for (ui::UINT id : {SCENE_STORE_ID, SCENE_TITLE_EDIT_ID, SCENE_CUT_ID, SCENE_CLEAR_ID, SCENE_INSERT_ID,
                      SCENE_PASTE_ID, SCENE_PREVIEW_ID})
    EXPECT_FALSE(Enabled(page, id)) << id;
}

TEST_F(SceneMemoryTest, SlotsWithoutDataOrOutOfRange) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  Record(300)[kSceneDirStatusAt] = 9;   // unknown: neither recallable nor writable
  SelectSlot(300);
  EXPECT_FALSE(Enabled(page, SCENE_RECALL_ID));
  EXPECT_FALSE(Enabled(page, SCENE_STORE_ID));
  SeedScene(310, "FAR FILE", 310, 1);
  Record(310)[kSceneDirFileNumberAt + 1] = 0x05;   // file 1334: no data file to copy
  SelectSlot(310);
  EXPECT_FALSE(Enabled(page, SCENE_COPY_ID));
  SelectSlot(400);   // empty: stored into, not recalled
  EXPECT_FALSE(Enabled(page, SCENE_RECALL_ID));
  EXPECT_TRUE(Enabled(page, SCENE_STORE_ID));
  SelectSlot(1200);  // no slot at all
  for (ui::UINT id : {SCENE_RECALL_ID, SCENE_STORE_ID, SCENE_CUT_ID, SCENE_COPY_ID, SCENE_PASTE_ID})
    EXPECT_FALSE(Enabled(page, id)) << id;
  const int before = store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0);
  page->SendMessage(WMU_LIST_SELECT, SCENE_LIST_ID, 1000);
  Serve(30);
  EXPECT_EQ(store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0), before);
}

// The data files tell of an edited slot (a remote console's title, clear or protect) through
// the view: the MEMORY page on screen moves its list to that slot.
TEST_F(SceneMemoryTest, TheDataFilesNoticeOfASlotReachesThePage) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(12);
  ASSERT_NE(page->List().GetSel(), 456);
  store->SendToView(WMU_SCENE_STORED, 456, 0);
  EXPECT_EQ(page->List().GetSel(), 456);
}

TEST_F(SceneMemoryTest, BlankSkipWritesTwoAndReadsByKindOfUpdate) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  Press(page, SCENE_BLANK_SKIP_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupByte(51) == 2; }));
  ASSERT_TRUE(WriteEchoed(
      51, [&] { store->SetCommonSetupByte(51, 1); }, [&] { return store->GetCommonSetupByte(51) == 1; }));
  EXPECT_EQ(page->Button(SCENE_BLANK_SKIP_ID)->GetState(), 1) << "any non-zero byte after a change";
  page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
  EXPECT_EQ(page->Button(SCENE_BLANK_SKIP_ID)->GetState(), 0) << "only 2 after a full refresh";
}

TEST_F(SceneMemoryTest, FullRefreshCentresTheSelection) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  struct Case {
    int slot, top;
  };
  for (const Case& c : {Case{0, 0}, Case{6, 0}, Case{7, 1}, Case{500, 494}, Case{993, 987}, Case{999, 987}}) {
    SelectSlot(c.slot);
    page->SendMessage(WMU_PAGE_REFRESH, 0, 0);
    EXPECT_EQ(page->List().GetTop(), c.top) << c.slot;
    EXPECT_EQ(page->List().GetSel(), c.slot);
  }
}


TEST_F(SceneMemoryTest, RecallAndStoreGoToTheSimulationAsSceneKeyBits) {
  SeedScene(12, "TWELVE", 40, 12);
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(12);
  Press(page, SCENE_RECALL_ID);
  // The simulation answers the scene key bit: the link layer raises the view's recall.
  ASSERT_TRUE(ServeUntil([&] { return !view.sceneRequests.empty(); }));
  EXPECT_EQ(view.sceneRequests.front().first, WMU_SCENE_RECALL);
  view.CloseAllPopups();
  store->RequestView({ViewOp::SetWindowMask, 1, 0});
  view.sceneRequests.clear();
  SelectSlot(400);
  Press(page, SCENE_STORE_ID);
  ASSERT_TRUE(ServeUntil([&] { return !view.sceneRequests.empty(); }));
  EXPECT_EQ(view.sceneRequests.front(), (std::pair<ui::UINT, ui::WPARAM>{WMU_SCENE_STORE, 0}));
}

// The simulation ends a recall by reporting the recalled scene as the current one: that is
// what frees the masked view, at once and not by its watchdog, with or without the
// confirmation in between.
TEST_F(SceneMemoryTest, ARecallEndsWithTheViewFreeAndTheSceneCurrent) {
  SeedScene(12, "TWELVE", 40, 12);
  SeedScene(13, "THIRTEEN", 41, 13);
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  struct Case {
    int slot;
    bool confirm;
  };
  for (const Case& c : {Case{12, false}, Case{13, true}}) {
    store->m_abyConsoleSetup[0][CS_RECALL_CONFIRM] = c.confirm ? 0x02 : 0x00;
    SelectSlot(c.slot);
    Press(page, SCENE_RECALL_ID);
    if (c.confirm) {
      ASSERT_TRUE(ServeUntil([&] { return store->DialogFlag == DLG_SCENE_RECALL; })) << c.slot;
      view.CloseTopPopup(1);   // OK
    }
    ASSERT_TRUE(ServeUntil([&] { return store->m_abyScene[0] == c.slot; })) << c.slot;
    EXPECT_TRUE(ServeUntil([&] { return !store->IsViewMasked(); })) << c.slot;
    EXPECT_TRUE(view.IsWindowEnabled()) << c.slot;
    EXPECT_EQ(view.GetMaskReason(), MASK_NONE) << c.slot;
    EXPECT_EQ(store->GetConsoleSetupWord(CS_CURRENT_SCENE, 0), c.slot);
    EXPECT_EQ(store->m_bSceneBusy, 0);
  }
}

// A DIRECT RECALL key's end is the engine's current scene: it frees the view the same way.
TEST_F(SceneMemoryTest, ADirectRecallKeyEndsWithTheViewFree) {
  SeedScene(14, "FOURTEEN", 42, 14);
  store->SetCommonSetupWord(0, 14);   // key 1
  ASSERT_TRUE(ServeUntil([&] { return store->GetCommonSetupWord(0) == 14; }));
  ASSERT_EQ(store->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0), 0) << "the bar's keys recall";
  view.MuteRecallBar().SendMessage(WMU_CONTROL_CLICKED, BAR_FIRST_KEY_ID, 1);
  ASSERT_TRUE(ServeUntil([&] { return store->m_abyScene[0] == 14; }));
  EXPECT_TRUE(ServeUntil([&] { return !store->IsViewMasked(); }));
  EXPECT_TRUE(view.IsWindowEnabled());
  EXPECT_EQ(store->GetEngineSetupWord(ES_CURRENT_SCENE, -1), 14);
}

TEST_F(SceneMemoryTest, FocusMovesByTheTables) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(5);
  SkinHost& host = GetSkinHost();
  host.SetFocusId(SCENE_LIST_ID);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(host.GetFocusId(), SCENE_COLUMN_BAR_ID);
  page->SendMessage(WMU_KEY, KEY_DOWN, 0);
  EXPECT_EQ(host.GetFocusId(), SCENE_RECALL_ID);
  host.SetFocusId(SCENE_BLANK_SKIP_ID);
  page->SendMessage(WMU_KEY, KEY_LEFT, 0);
  EXPECT_EQ(host.GetFocusId(), SCENE_COPY_ID) << "INSERT, PASTE, UNDO and CUT are disabled on a preset";
  host.SetFocusId(SCENE_COLUMN_BAR_ID);
  page->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(host.GetFocusId(), SCENE_LIST_BAR_ID);
  EXPECT_EQ(ui::Window::GetFocus(), &page->List().ScrollBar()) << "the list's scroll bar takes the keyboard";
  host.SetFocusId(SCENE_COLUMN_BAR_ID);
  page->SendMessage(WMU_KEY, KEY_PAGE_UP, 0);
  EXPECT_EQ(SceneColumnSet(), 1);
  EXPECT_EQ(page->ColumnBar().GetPos(), 1);
  page->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
  EXPECT_EQ(SceneColumnSet(), 0);
}

TEST_F(SceneMemoryTest, TheWheelMovesTheListSelectionAgainstItsSteps) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  SelectSlot(500);
  GetSkinHost().SetFocusId(SCENE_LIST_ID);
  struct Case {
    int steps;
    int shift;
    int slot;
  };
  // One step up selects the scene before; Shift moves ten.
  for (const Case& c : {Case{1, 0, 499}, Case{-1, 0, 500}, Case{-1, 1, 510}, Case{2, 1, 490}}) {
    SCOPED_TRACE(c.slot);
    page->SendMessage(WMU_JOG, static_cast<ui::WPARAM>(c.steps), c.shift);
    EXPECT_TRUE(ServeUntil([&] { return store->GetConsoleSetupWord(CS_SELECTED_SCENE, 0) == c.slot; }));
    EXPECT_TRUE(ServeUntil([&] { return page->List().GetSel() == c.slot; }));
  }
}

// Every target of the tables is a control the page has, and every detour starts from a target
// that some move can reach.
TEST(SceneMemoryKeyTables, TargetsAreControlsOfThePage) {
  const auto known = [](ui::UINT id) { return id == SCENE_NO_MOVE || InSceneList(id) || FindSceneFocusRow(id); };
  for (const SceneFocusRow& row : SceneMemoryFocusTable())
    for (ui::UINT to : row.to) EXPECT_TRUE(known(to)) << row.from << " -> " << to;
  for (const SceneFocusDetour& d : SceneMemoryFocusDetours()) {
    bool reached = false;
    for (const SceneFocusRow& row : SceneMemoryFocusTable()) reached |= row.to[static_cast<size_t>(d.direction)] == d.disabled;
    EXPECT_TRUE(reached) << d.disabled;
    EXPECT_TRUE(known(d.otherwise));
    for (ui::UINT c : d.candidates) EXPECT_TRUE(known(c));
  }
  // Everything disabled but the scroll bar and the toggles: Up from COPY falls back to the bar.
  const auto none = [](ui::UINT id) { return id == SCENE_COLUMN_BAR_ID || id == SCENE_BLANK_SKIP_ID || id == SCENE_BYPASS_ID; };
  EXPECT_EQ(SceneMemoryFocusTarget(SCENE_CLEAR_ID, SCENE_KEY_UP, none), SCENE_COLUMN_BAR_ID);
  EXPECT_EQ(SceneMemoryFocusTarget(SCENE_RECALL_ID, SCENE_KEY_RIGHT, none), SCENE_PREVIEW_ID);
  EXPECT_EQ(SceneMemoryFocusTarget(SCENE_RECALL_ID, SCENE_KEY_DOWN, none), SCENE_NO_MOVE);
}

}  // namespace

namespace {

TEST_F(SceneMemoryTest, DecorationsBesideTheBarAndBetweenTheButtons) {
  CFSceneMemory* page = OpenMemory();
  ASSERT_NE(page, nullptr);
  Serve(50);
  ExpectPixel(*page, {100, 287}, 0x404040, "box beside the column bar");
  ExpectPixel(*page, {768, 287}, 0x404040, "box right of the column bar");
  // RECALL FUNCTION is at (66, 300): the brackets at its rows 32 and 80, x 69 to 87.
  for (int y : {32, 80}) {
    ExpectPixel(*page, {66 + 78, 300 + y}, 0xFFFFFF, "bracket, white line");
    ExpectPixel(*page, {66 + 78, 300 + y + 1}, 0x000000, "bracket, black line");
  }
}

}  // namespace
