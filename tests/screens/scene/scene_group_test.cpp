// The SCENE function's tab strip and start page, through the function menu's function objects.
#include "screens/page/not_available_pane.h"
#include "screens/page/page_tab.h"
#include "screens/scene/scene_group.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

// Checks which page the SCENE function shows, both when a tab is opened by number and when the
// console switches to the function and the remembered page decides. Some console setup bytes are
// placed straight into the store's image, so they must be in place before the function is entered.
class SceneGroupTest : public ScenePageTest {};

TEST_F(SceneGroupTest, SevenTabsEachWithItsPage) {
  CFSceneMemory* memory = OpenMemory();
  ASSERT_NE(memory, nullptr);
  CCPageTab& tabs = view.PageTab();
  const char* captions[] = {"MEMORY", "SELECTIVE RECALL", "RECALL SAFE", "FADE TIME", "DIRECT RECALL", "TRACKING RECALL", "GLOBAL PASTE"};
  ASSERT_EQ(tabs.Count(), 7);
  for (int n = 0; n < 7; ++n) EXPECT_STREQ(tabs.Caption(n), captions[n]) << n;
  // Ids follow the tab order: MEMORY, tab 0, is 1376 and DIRECT RECALL, tab 4, is 1380.
  EXPECT_EQ(memory->GetDlgCtrlID(), 1376u);
  EXPECT_EQ(memory->GetWindowRect(), (ui::Rect{8, 90, 790, 524}));
  Open(FUNCTION_SCENE, SCENE_PAGE_SELECTIVE_RECALL);
  EXPECT_NE(CurrentPage<CFSelectiveRecall>(), nullptr);
  Open(FUNCTION_SCENE, SCENE_PAGE_RECALL_SAFE);
  EXPECT_NE(CurrentPage<CFRecallSafe>(), nullptr);
  Open(FUNCTION_SCENE, SCENE_PAGE_FADE_TIME);
  EXPECT_NE(CurrentPage<CFFadeTime>(), nullptr);
  Open(FUNCTION_SCENE, SCENE_PAGE_TRACKING_RECALL);
  EXPECT_NE(CurrentPage<CFTrackingRecall>(), nullptr);
  // GLOBAL PASTE offline on the first console only.
  Open(FUNCTION_SCENE, SCENE_PAGE_GLOBAL_PASTE);
  EXPECT_NE(CurrentPage<CFGlobalPaste>(), nullptr);
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 1;
  // Leaves SCENE for function 0 on its own remembered page, so that GLOBAL PASTE is entered afresh
  // with the changed console number.
  Open(0, store->GetConsoleSetupByte(CS_FUNCTION_PAGE, 0));
  Open(FUNCTION_SCENE, SCENE_PAGE_GLOBAL_PASTE);
  EXPECT_NE(CurrentPage<CNotAvailablePane>(), nullptr);
  store->m_abyConsoleSetup[0][CS_CONSOLE_NUMBER] = 0;
  CFDirectRecall* direct = OpenDirectRecall();
  ASSERT_NE(direct, nullptr);
  EXPECT_EQ(direct->GetDlgCtrlID(), 1380u);
}

TEST_F(SceneGroupTest, StartPageFromTheConsolesRememberedPage) {
  struct Case {
    int remembered;
    bool directRecall;
  };
  // 4 is DIRECT RECALL's tab; 9 lies past the last tab, 6, and falls back to MEMORY.
  for (const Case& c : {Case{4, true}, Case{0, false}, Case{9, false}}) {
    // Each round starts outside SCENE, otherwise setting the function below would change nothing.
    Open(3, 0);
    store->m_abyConsoleSetup[0][CS_FUNCTION_PAGE + FUNCTION_SCENE] = static_cast<uint8_t>(c.remembered);
    // Switches through the setup byte rather than Open, which would name the page itself.
    store->SetConsoleSetupByte(CS_FUNCTION, FUNCTION_SCENE, 0);
    ASSERT_TRUE(ServeUntil([&] { return view.FunctionNo() == FUNCTION_SCENE; }));
    Serve(30);
    if (c.directRecall) {
      EXPECT_NE(CurrentPage<CFDirectRecall>(), nullptr) << c.remembered;
    } else {
      EXPECT_NE(CurrentPage<CFSceneMemory>(), nullptr) << c.remembered;
    }
  }
}

}  // namespace
