// The scene list: its selection requests by keys and scrolling, the blank-skip mode, the
// protect and LINK switches, the column sets and the comment's MIDI-event text.
#include <gtest/gtest.h>

#include <string>

#include "controls/base/control_messages.h"
#include "controls/lists/lib_browser.h"
#include "controls/lists/list_keys.h"
#include "controls/lists/scene_comment.h"
#include "tests/controls/lists/list_data_fixture.h"

namespace {

// Drives the scene list through its keys, buttons and scroll bar, and checks what it asks of the
// page and what it writes to the scene data. A key does not move the selection itself: the browser
// sends a request, and the page answers by calling Select, a part that Follow plays here. The
// protect and link buttons work differently, changing the scene's directory entry directly and
// then announcing it. The last two tests need no window and check how a scene's 32 comment bytes
// are split into plain text and MIDI-event text.
constexpr ui::UINT kBrowserId = 1556;

class LibBrowserTest : public ListDataTest {
 protected:
  void SetUp() override {
    ListDataTest::SetUp();
    // The call names no browser: this state lives outside the object, so without the reset one
    // test's settings could reach the next.
    ResetSceneListState();
  }
  void Build() {
    // The height of 39 + 17 * 13 + 2 pixels leaves room for exactly 13 rows of 17. Tests that need
    // stored scenes put them into data before this call.
    browser.Create({0, 40, 770, 40 + 39 + 17 * 13 + 2}, &page_, kBrowserId);
    page_.notices.clear();
  }
  // The page's answer to a request: it selects what was asked for.
  void Follow() {
    // Takes the newest request, since several may have gathered. With none, the selection stays
    // where it is, as it would when a key leaves the list.
    const auto r = Requests();
    if (!r.empty()) browser.Select(static_cast<int>(r.back()), LIST_TOP_AUTO, true);
  }

  CCLibBrowser browser;
};

TEST_F(LibBrowserTest, SelectingScene999FromTheTopScrollsTo987AndKeysAtTheEndsLeave) {
  Build();
  EXPECT_EQ(browser.GetVisibleRows(), 13);
  browser.Select(999, LIST_TOP_AUTO, true);
  // The selected scene becomes the last of the 13 visible rows: 999 - 13 + 1 = 987.
  EXPECT_EQ(browser.GetTop(), 987);
  EXPECT_EQ(browser.HandleKey(KEY_DOWN, false), LIST_LEAVE_DOWN);
  EXPECT_TRUE(Requests().empty());
  browser.HandleKey(KEY_PAGE_DOWN, false);   // wraps in the plain increment mode
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{0}));
  Follow();
  page_.notices.clear();
  EXPECT_EQ(browser.HandleKey(KEY_UP, false), LIST_KEY_HANDLED);   // scene 0 asked for again
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{0}));
  // With the second argument true, Up leaves from scene 0; without it the same key repeats the
  // request.
  EXPECT_EQ(browser.HandleKey(KEY_UP, true), LIST_LEAVE_UP);
}

TEST_F(LibBrowserTest, BlankSkipStepsToTheNextStoredSceneOrNowhere) {
  // The value 2 in this setup byte turns on the blank-skip mode, in which Up and Down stop at
  // stored scenes.
  data.commonSetup[51] = 2;
  data.StoreScene(0, "OPEN", 1);
  data.StoreScene(5, "ACT 1", 1);
  Build();
  browser.Select(0, LIST_TOP_AUTO, true);
  EXPECT_EQ(browser.HandleKey(KEY_DOWN, false), LIST_KEY_HANDLED);
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{5}));
  Follow();
  page_.notices.clear();
  EXPECT_EQ(browser.HandleKey(KEY_DOWN, false), LIST_LEAVE_DOWN);
  EXPECT_TRUE(Requests().empty());
  // PageDown wraps round to the first stored scene.
  browser.HandleKey(KEY_PAGE_DOWN, false);
  EXPECT_EQ(Requests(), (std::vector<ui::LPARAM>{0}));
}

TEST_F(LibBrowserTest, ProtectOnWritesAttribute4AndTellsThePageAndTheRemoteLink) {
  data.StoreScene(3, "SONG", 1);
  Build();
  // Forcing the top to 0 makes row numbers equal scene numbers, so button row 3 and directory
  // entry 3 belong together.
  browser.Select(3, 0, false);
  CCButton& protect = browser.ProtectButton(3);
  ASSERT_TRUE(protect.IsEnabled());
  protect.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
  EXPECT_EQ(data.directory[3][20], 4);
  EXPECT_EQ(data.saved, (std::vector<int>{3}));
  EXPECT_EQ(data.pasteUndoResets, 1);
  EXPECT_EQ(data.remoteMarked, (std::vector<int>{3}));
  EXPECT_EQ(page_.Of(WMU_SCENE_ENTRY_CHANGED), (std::vector<Notice>{{WMU_SCENE_ENTRY_CHANGED, 3, SCENE_ENTRY_PROTECT}}));
  EXPECT_STREQ(protect.GetText(), "ON");
  // A protected scene's LINK switches are locked: a click changes nothing.
  CCButton& link = browser.LinkButton(3, 1);
  EXPECT_FALSE(link.IsEnabled());
  // The link columns follow one another from byte 57 of the entry, so column 1 is byte 58.
  const uint8_t before = data.directory[3][58];
  link.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
  link.SendMessage(ui::WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(data.directory[3][58], before);
  EXPECT_EQ(data.saved.size(), 1u);
}

TEST_F(LibBrowserTest, ALinkSwitchTurnsTheLinkOffAndAnnouncesTheEntry) {
  data.StoreScene(2, "SONG", 1);
  // Scene 2 is made the current scene and, below, the target of a direct-recall key, so that one
  // click shows all the follow-up work: the modified mark, the event and the resend.
  data.currentScene = 2;
  data.SetWord(4, 2);   // a direct-recall key names the scene
  Build();
  CCButton& link = browser.LinkButton(2, 0);
  ASSERT_TRUE(link.IsEnabled());
  EXPECT_EQ(link.GetState(), 1);
  link.SendMessage(ui::WM_LBUTTONDOWN, ui::MK_LBUTTON, At(5, 5));
  link.SendMessage(ui::WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(data.directory[2][57], 0x81);
  EXPECT_EQ(data.sceneModified, 1);
  EXPECT_EQ(data.events, (std::vector<std::pair<int, int>>{{336, 2}}));
  EXPECT_EQ(data.resent, (std::vector<std::pair<int, int>>{{0, 24}}));
  EXPECT_EQ(page_.Of(WMU_SCENE_ENTRY_CHANGED).back(), (Notice{WMU_SCENE_ENTRY_CHANGED, 2, SCENE_ENTRY_LINK}));
}

TEST_F(LibBrowserTest, ReadOnlyScenesShowTheBadgeAndBadAttributesShowAsEmpty) {
  // The third argument is the attribute. 2 marks a read-only scene, whose badge takes the place of
  // the protect button; 9 is no valid attribute, and its row is disabled like an empty one.
  data.StoreScene(1, "PRESET", 2, 7);
  data.StoreScene(2, "ODD", 9);
  Build();
  EXPECT_TRUE(browser.ReadOnlyBadge(1).IsWindowVisible());
  EXPECT_FALSE(browser.ProtectButton(1).IsWindowVisible());
  EXPECT_FALSE(browser.ProtectButton(2).IsEnabled());
  EXPECT_FALSE(browser.NumberButton(2, 0).IsEnabled());
  EXPECT_TRUE(browser.NumberButton(1, 0).IsWindowVisible());   // read-only scenes show their links
}

TEST_F(LibBrowserTest, OtherColumnSetsHideTheLibraryButtonsAndRightGoesToTheScrollBar) {
  data.StoreScene(0, "A", 1);
  Build();
  browser.SetColumnSet(1);
  EXPECT_FALSE(browser.NumberButton(0, 0).IsWindowVisible());
  EXPECT_FALSE(browser.LinkButton(0, 2).IsWindowVisible());
  browser.ProtectButton(0).SetFocus();
  // With the number and link columns hidden, the scroll bar is the next stop to the right, and a
  // further Right leaves the list.
  EXPECT_EQ(browser.HandleKey(KEY_RIGHT, false), LIST_KEY_HANDLED);
  EXPECT_EQ(ui::Window::GetFocus(), &browser.ScrollBar());
  EXPECT_EQ(browser.HandleKey(KEY_RIGHT, false), LIST_LEAVE_RIGHT);
  browser.SetColumnSet(0);
  browser.ProtectButton(0).SetFocus();
  browser.HandleKey(KEY_RIGHT, false);
  EXPECT_EQ(ui::Window::GetFocus(), &browser.NumberButton(0, 0));
}

TEST_F(LibBrowserTest, WithTheScrollBarFocusedPageUpScrollsOneRowDown) {
  Build();
  browser.Select(20, 10, false);
  browser.ScrollBar().SetFocus();
  browser.HandleKey(KEY_PAGE_UP, false);
  // Page Up raises the top from 10 to 11: on the scroll bar the page keys work in reverse and by
  // single rows.
  EXPECT_EQ(browser.GetTop(), 11);
  browser.HandleKey(KEY_PAGE_DOWN, false);
  EXPECT_EQ(browser.GetTop(), 10);
}

TEST(SceneComment, SplitsTheCommentFromTheMidiEvents) {
  struct Case {
    std::vector<uint8_t> source;
    std::string comment;
    std::string events;
  };
  // The string literals are split after each \x code because a hex escape takes in every hex digit
  // that follows, so "\xACC105" would be read as one character.
  const Case cases[] = {
      {{'P', 'I', 'A', 'N', 'O', 0xFE, 0xAC, 0xC1, 0x05}, "PIANO", "\xAC" "C105"},
      // A decimal value shows all its digits.
      {{0xFE, 0xA9, 100, 0xFE, 0xA9, 5}, "", "\xB0" "100 \xB0" "05"},
      {{'A', 0xFE, 0xAD, 0x0A, 0xFE, 0xAE, 0xFF}, "A", "\xAD" "0A \xAE" "FF"},
  };
  for (const Case& c : cases) {
    uint8_t source[32];
    // 0xFE is the filler byte, shown as a blank, so the bytes after the case's own data add no
    // text.
    std::memset(source, 0xFE, sizeof source);
    std::memcpy(source, c.source.data(), c.source.size());
    char comment[33];
    char events[64];
    SplitSceneComment(comment, events, source);
    EXPECT_EQ(std::string(comment), c.comment + std::string(32 - c.comment.size(), ' '));
    std::string e = events;
    while (!e.empty() && e.back() == ' ') e.pop_back();
    EXPECT_EQ(e, c.events);
    // The event text is padded with blanks to its full length, which is why the comparison above
    // strips them first.
    EXPECT_EQ(std::strlen(events), 63u);
  }
}

TEST(SceneComment, TheEventTextNeverRunsPast63Characters) {
  uint8_t source[32];
  for (int i = 0; i < 32; i += 2) {
    source[i] = 0xA9;
    source[i + 1] = 200;   // four characters each: sixteen would need 64
  }
  char comment[33];
  char events[64 + 1];
  // A guard just past the 64 bytes the function may fill, 63 characters and the end zero. It must
  // still be there afterwards.
  events[64] = 'X';
  SplitSceneComment(comment, events, source);
  EXPECT_EQ(std::strlen(events), 63u);
  EXPECT_EQ(events[64], 'X');
  EXPECT_EQ(std::string(events, 8), "\xB0" "200\xB0" "200");
}

}  // namespace
