// The library link popup opened from the scene list's PATCH number, and what its OK writes.
#include "controls/base/skin_host.h"
#include "controls/lists/list_keys.h"
#include "files/global_paste/global_paste_undo.h"
#include "tests/screens/scene/scene_page_fixture.h"

namespace {

class SceneLinkPopupTest : public ScenePageTest {
 protected:
  void SetUp() override {
    ScenePageTest::SetUp();
    SeedScene(20, "LINKED", 20, 1);
    page = OpenMemory();
    ASSERT_NE(page, nullptr);
  }
  // The PATCH number of slot 20 clicked in the list.
  CPSceneLink* OpenPatchLink(uint8_t link) {
    // Patch entries 0, 5 and 12 stored.
    for (int n : {0, 5, 12}) kPatchIndexRegion.Record(Files()->LibraryMemory(), size_t(n))[kLibraryStatusAt] = kStatusStored;
    Record(20)[kSceneDirUnitLinkAt + 1] = link;
    page->SendMessage(WMU_SCENE_ENTRY_CHANGED, 20, 1);
    Serve(20);
    return page->LinkPopup();
  }
  void Choose(CPSceneLink* popup, int row) {
    popup->List().SetSel(row, LIST_TOP_AUTO, true);
    popup->OkButton().SetState(0, true);
    ASSERT_TRUE(ServeUntil([&] { return page->LinkPopup() == nullptr; }));
  }
  CFSceneMemory* page = nullptr;
};

TEST_F(SceneLinkPopupTest, OpensOnTheLinkedEntryWithCancelFocused) {
  CPSceneLink* popup = OpenPatchLink(0x85);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->List().GetSel(), 5);
  EXPECT_GE(popup->GetWindowRect().Width(), 270 + 2 * POPUP_FRAME_WIDTH);   // rounded up to the size granule
  // Inside the popup's frame.
  const ui::Point origin = popup->ClientToScreen({0, 0});
  const auto at = [&](ui::Window& child) {
    const ui::Point p = child.ClientToScreen({0, 0});
    return ui::Point{p.x - origin.x, p.y - origin.y};
  };
  EXPECT_EQ(at(popup->List()), (ui::Point{19, 40}));
  EXPECT_EQ(at(popup->OkButton()), (ui::Point{160, 315}));
  EXPECT_EQ(at(popup->CancelButton()), (ui::Point{40, 315}));
  EXPECT_EQ(GetSkinHost().GetFocusId(), SCENE_LINK_POPUP_ID + SCENE_LINK_CANCEL_OFFSET);
  EXPECT_EQ(popup->List().GetCount(), 100);
  // The rows below the linked one, added after it was selected, show their numbers too.
  const ui::Bitmap shown = popup->List().Grab();
  for (int row : {4, 8, 11}) {
    int ink = 0;
    for (int y = LIB_LIST_ROW_HEIGHT * (row + 1) + 2; y < LIB_LIST_ROW_HEIGHT * (row + 2) - 1; ++y)
      for (int x = 2; x < 58; ++x) ink += shown.GetPixel(x, y) == 0x000000;
    EXPECT_GT(ink, 10) << "number of row " << row;
  }
  popup->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(ServeUntil([&] { return page->LinkPopup() == nullptr; }));
  EXPECT_EQ(Record(20)[kSceneDirUnitLinkAt + 1], 0x85);
}

TEST_F(SceneLinkPopupTest, OkWritesTheEntryAndKeepsTheLinkSwitch) {
  struct Case {
    uint8_t link;
    int row;
    uint8_t written;
    bool changed;
  };
  for (const Case& c : {Case{0x85, 12, 0x8C, true}, Case{0x0C, 12, 0x0C, false}, Case{0x70, 0, 0x00, true}}) {
    GlobalPasteUndo().lastKind = 1;
    GlobalPasteUndo().sceneCount = 2;
    CPSceneLink* popup = OpenPatchLink(c.link);
    ASSERT_NE(popup, nullptr);
    // Every built-in patch entry is stored: OK stays enabled on the rows chosen here.
    Choose(popup, c.row);
    EXPECT_EQ(Record(20)[kSceneDirUnitLinkAt + 1], c.written) << int(c.link);
    EXPECT_EQ(IsGlobalPasteUndoAvailable(), c.changed ? 0 : 1) << int(c.link);
  }
}

}  // namespace

namespace {

TEST_F(SceneLinkPopupTest, ProtectSwitchOfTheListForgetsTheGlobalPasteUndo) {
  SelectSlot(20);
  GlobalPasteUndo().lastKind = 1;
  GlobalPasteUndo().sceneCount = 2;
  const int row = 20 - page->List().GetTop();
  page->List().ProtectButton(row).SetState(1, true);
  Serve(30);
  EXPECT_EQ(Attribute(20), kStatusProtected);
  EXPECT_EQ(IsGlobalPasteUndoAvailable(), 0);
}

}  // namespace
