// The DIRECT RECALL page: ASSIGN and MODE follow the console's echo, and the list positions
// survive the function.
#include "controls/lists/list_keys.h"
#include "screens/scene/direct_recall_keys.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

// Checks that the page assigning scenes to recall keys changes its display when the store's echo
// arrives, not when a button is pressed. SetUp stores scene 123 and opens the page; the tests then
// select rows, press buttons and serve messages until store and lists agree. The last test opens
// no page and checks the cursor key table alone.
class DirectRecallTest : public ScenePageTest {
 protected:
  void SetUp() override {
    ScenePageTest::SetUp();
    SeedScene(123, "ONE TWO THREE", 123, 1);
    page = OpenDirectRecall();
    ASSERT_NE(page, nullptr);
  }
  void SelectRows(int scene, int key) {
    page->SceneList().SetSelection(scene, LIST_TOP_AUTO, true, true);
    page->KeyList().SetSelection(key, LIST_TOP_AUTO, true, true);
  }
  std::string KeyCell(int key, int column) { return page->KeyList().GetRowText(key, column); }
  CFDirectRecall* page = nullptr;
};

TEST_F(DirectRecallTest, AssignWritesTheKeyWordAndTheRowFollowsTheEcho) {
  // Each key owns a two-byte word, so key 4 lies at bytes 8 and 9. Emptying it with 0xFFFF first
  // makes the blank cell below show that the press alone changes nothing.
  store->m_abyCommonSetup[8] = store->m_abyCommonSetup[9] = 0xFF;
  SelectRows(123, 4);
  EXPECT_TRUE(page->Assign().IsEnabled());
  Press(page, DR_ASSIGN_ID);
  EXPECT_EQ(KeyCell(4, 1), "    ") << "not before the echo";
  EXPECT_TRUE(ServeUntil([&] { return store->GetCommonSetupWord(8) == 123 && KeyCell(4, 1) == "12.3"; }));
  EXPECT_EQ(KeyCell(4, 2), " ONE TWO THREE   ");
}

TEST_F(DirectRecallTest, AssignOfAnEmptySlotWritesNothing) {
  SelectRows(124, 0);
  EXPECT_FALSE(page->Assign().IsEnabled());
  const int before = store->GetCommonSetupWord(0);
  // Slot 124 was not seeded, so ASSIGN is disabled; enabling it by hand lets the press reach the
  // handler, which has to refuse by itself and report message 5.
  page->Assign().SetEnable(true);
  Press(page, DR_ASSIGN_ID);
  Serve(50);
  EXPECT_EQ(store->GetCommonSetupWord(0), before);
  ASSERT_FALSE(view.messages.empty());
  EXPECT_EQ(view.messages.back().first, 5);
}

TEST_F(DirectRecallTest, KeyWordsOutsideTheScenesShowUnassigned) {
  // High byte first: 0x03E8 is 1000, one past the last slot, 999.
  const uint8_t words[] = {0x03, 0xE8, 0xFF, 0xFE};   // 1000 and 65534
  ASSERT_TRUE(WriteEchoed(
      sizeof words - 1, [&] { store->SetCommonSetupStr(0, words, sizeof words); },
      [&] { return store->GetCommonSetupWord(2) == 65534; }));
  EXPECT_EQ(KeyCell(0, 1), "    ");
  EXPECT_EQ(KeyCell(1, 1), "    ");
}

TEST_F(DirectRecallTest, ModeFollowsOnlyItsEcho) {
  ASSERT_EQ(store->GetConsoleSetupByte(CS_MUTE_DIRECT_RECALL, 0), 0);
  Press(page, DR_MUTE_MASTER_ID);
  EXPECT_EQ(page->ModeButton(true).GetState(), 0);
  ASSERT_TRUE(ServeUntil([&] { return page->ModeButton(true).GetState() == 1; }));
  EXPECT_EQ(page->ModeButton(false).GetState(), 0);
}

TEST_F(DirectRecallTest, ListPositionsSurviveTheFunction) {
  SelectRows(500, 7);
  Open(3, 0);
  // The pointer from SetUp belongs to the page that was left, so it is fetched anew.
  page = OpenDirectRecall();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->SceneList().GetSelRow(), 500);
  EXPECT_EQ(page->KeyList().GetSelRow(), 7);
}

TEST(DirectRecallKeyTable, TargetsAreRowsOfTheTable) {
  for (const DirectRecallFocusRow& row : DirectRecallFocusTable())
    for (ui::UINT to : {row.up, row.down, row.left, row.right})
      EXPECT_TRUE(to == DR_NO_MOVE || FindDirectRecallFocusRow(to)) << row.from << " -> " << to;
  // A missing key list is passed over: Down from MUTE MASTER goes on to NO ASSIGN.
  EXPECT_EQ(DirectRecallFocusTarget(DR_MUTE_MASTER_ID, KEY_DOWN, [](ui::UINT id) { return id != DR_KEY_LIST_ID; }),
            DR_NO_ASSIGN_ID);
}

}  // namespace
