// The GEQ link popups on the real road: the pair they speak of, the event word each choice
// sends to the simulation, the keys, that nothing else sends, and what they draw.
#include "screens/effect/geq/geq_link_popups.h"

#include <gtest/gtest.h>

#include "data/sync/event_numbers.h"
#include "tests/screens/effect/geq_page_fixture.h"

namespace {

// Each popup is opened over a host window, a child of the view, that collects the result it ends
// with. A test also looks at the noted events, because a cancelled popup and an answered one both
// end with result 0.
class GeqLinkPopupTest : public GeqPageTest {
 protected:
  void SetUp() override {
    GeqPageTest::SetUp();
    ASSERT_TRUE(host.Create(&view, {0, 0, 10, 10}, 1, ui::WS_CHILD));
  }
  void TearDown() override {
    // The host is a child of the view, so popups are closed and pending messages run before it is
    // destroyed, and the base class tears down last.
    view.CloseAllPopups();
    ui::Application::ProcessEvents();
    host.Destroy();
    GeqPageTest::TearDown();
  }
  template <class Popup>
  Popup* OpenPopup(int g) {
    return host.Keep(std::make_unique<Popup>(&host, g));
  }
  // Results pile up in the host, so a test that waits for a second popup must clear them first, or
  // the old result meets the wait at once.
  bool Ended() { return ServeUntil([&] { return !host.results.empty(); }); }

  ResultHost host;
};

// The high byte is the source and the low byte the target, counted from 0, with 0x80 added to a
// GEQ that is replaced. Either member names the pair: 2 and 3 both give 0x0283. RESET BOTH marks
// both (22 and 23 become 0x96 and 0x97), RELEASE marks neither. A GEQ outside 0 to 23 or an
// unknown action gives -1.
TEST(GeqLinkWord, EachActionMarksTheGeqsItReplaces) {
  struct Case {
    int g, action, word;
  };
  for (const Case c : {Case{2, GEQ_LINK_EVEN_TO_ODD, 0x0283}, Case{3, GEQ_LINK_EVEN_TO_ODD, 0x0283},
                       Case{3, GEQ_LINK_ODD_TO_EVEN, 0x0382}, Case{22, GEQ_LINK_RESET_BOTH, 0x9697},
                       Case{23, GEQ_LINK_RELEASE, 0x1617}, Case{0, GEQ_LINK_RELEASE, 0x0001},
                       Case{24, GEQ_LINK_EVEN_TO_ODD, -1}, Case{-1, GEQ_LINK_RELEASE, -1}, Case{4, 7, -1}})
    EXPECT_EQ(GeqLinkWord(c.g, c.action), c.word) << c.g << " action " << c.action;
}

TEST_F(GeqLinkPopupTest, LinkSpeaksOfThePairAndSendsTheChosenWord) {
  struct Case {
    int g;
    ui::UINT button;
    int word;
  };
  for (const Case c : {Case{3, GEQ_LINK_EVEN_TO_ODD_ID, 0x0283}, Case{2, GEQ_LINK_ODD_TO_EVEN_ID, 0x0382},
                       Case{23, GEQ_LINK_RESET_ID, 0x9697}}) {
    NotedEvents().clear();
    host.results.clear();
    CPGeqLink* popup = OpenPopup<CPGeqLink>(c.g);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Title(), "GEQ LINK");
    // Opened from index 3, the second GEQ of the pair, the captions still start at the first:
    // indexes 2 and 3 read as 3 and 4.
    if (c.g == 3) {
      EXPECT_EQ(Text(popup->ModeButton(0)), "GEQ  3 to  4");
      EXPECT_EQ(Text(popup->ModeButton(1)), "GEQ  4 to  3");
      EXPECT_EQ(Text(popup->ModeButton(2)), "RESET BOTH");
      EXPECT_EQ(Text(popup->Message()), "Choose a Linking Mode.");
    }
    popup->SendMessage(WMU_CONTROL_CLICKED, c.button, 0);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(host.results, std::vector<int>{0});
    EXPECT_EQ(EventWords(EVT_GEQ_LINK), std::vector<int>{c.word}) << c.g;
  }
}

TEST_F(GeqLinkPopupTest, ReleaseAsksAboutThePairAndOkSendsTheReleaseWord) {
  CPGeqLinkRelease* popup = OpenPopup<CPGeqLinkRelease>(22);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->Title(), "GEQ LINK RELEASING");
  EXPECT_EQ(Text(popup->Message()), "Releasing\nGEQ 23 - 24 Link.\nAre you sure ?");
  popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_RELEASE_OK_ID, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(host.results, std::vector<int>{0});
  EXPECT_EQ(EventWords(EVT_GEQ_LINK), std::vector<int>{0x1617});
}

TEST_F(GeqLinkPopupTest, CancelEscAndPageDownEndWithoutSending) {
  for (int way = 0; way < 3; ++way) {
    for (bool release : {false, true}) {
      host.results.clear();
      CPBase* popup = release ? static_cast<CPBase*>(OpenPopup<CPGeqLinkRelease>(5))
                              : static_cast<CPBase*>(OpenPopup<CPGeqLink>(5));
      ASSERT_NE(popup, nullptr);
      // The release popup is sent the link popup's cancel id too, so both have to answer to it.
      if (way == 0) popup->SendMessage(WMU_CONTROL_CLICKED, GEQ_LINK_CANCEL_ID, 0);
      if (way == 1) popup->SendMessage(WMU_KEY, KEY_ESC, 0);
      if (way == 2) popup->SendMessage(WMU_KEY, KEY_PAGE_DOWN, 0);
      ASSERT_TRUE(Ended()) << way << release;
      EXPECT_EQ(host.results, std::vector<int>{0});
    }
  }
  // Result 0 does not tell a cancel from a choice, so this extra serving gives a late event time
  // to arrive before the list is checked over all six endings.
  Serve(30);
  EXPECT_TRUE(EventWords(EVT_GEQ_LINK).empty());
}

TEST_F(GeqLinkPopupTest, KeysWalkTheButtonsAndEnterPressesTheFocusedOne) {
  CPGeqLink* popup = OpenPopup<CPGeqLink>(0);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Focused(), GEQ_LINK_CANCEL_ID);
  // From CANCEL: Up to RESET BOTH, Up again to the second mode, Down back, Right to CANCEL.
  const std::pair<int, ui::UINT> walk[] = {{KEY_UP, GEQ_LINK_RESET_ID},        {KEY_UP, GEQ_LINK_ODD_TO_EVEN_ID},
                                           {KEY_UP, GEQ_LINK_EVEN_TO_ODD_ID},  {KEY_UP, GEQ_LINK_EVEN_TO_ODD_ID},
                                           {KEY_DOWN, GEQ_LINK_ODD_TO_EVEN_ID}, {KEY_RIGHT, GEQ_LINK_CANCEL_ID},
                                           {KEY_LEFT, GEQ_LINK_RESET_ID},       {KEY_DOWN, GEQ_LINK_CANCEL_ID},
                                           {KEY_UP, GEQ_LINK_RESET_ID},         {KEY_UP, GEQ_LINK_ODD_TO_EVEN_ID}};
  // Up on the first mode stays there, Right from a mode goes to CANCEL, and both Left and Up from
  // CANCEL land on RESET BOTH. The walk stops on the second mode, so Enter sends 0x0180: GEQ index
  // 1 over index 0.
  for (const auto& [key, focus] : walk) {
    popup->SendMessage(WMU_KEY, static_cast<ui::WPARAM>(key), 0);
    EXPECT_EQ(Focused(), focus) << "key " << key;
  }
  popup->SendMessage(WMU_KEY, KEY_ENTER, 0);
  ASSERT_TRUE(Ended());
  EXPECT_EQ(EventWords(EVT_GEQ_LINK), std::vector<int>{0x0180});

  host.results.clear();
  CPGeqLinkRelease* release = OpenPopup<CPGeqLinkRelease>(0);
  ASSERT_NE(release, nullptr);
  release->SendMessage(WMU_KEY, KEY_RIGHT, 0);
  EXPECT_EQ(Focused(), GEQ_RELEASE_OK_ID);
  release->SendMessage(WMU_KEY, KEY_ENTER, 0);
  ASSERT_TRUE(Ended());
  // The noted events were not cleared in between, so the link word comes first and the release
  // word follows it.
  EXPECT_EQ(EventWords(EVT_GEQ_LINK), (std::vector<int>{0x0180, 0x0001}));
}

TEST_F(GeqLinkPopupTest, DrawsTheMessageBoxAndItsRules) {
  constexpr ui::COLORREF kBox = ui::RGB(0x6B, 0xA5, 0x7B);
  CPGeqLink* popup = OpenPopup<CPGeqLink>(8);
  ASSERT_NE(popup, nullptr);
  Serve(30);
  ExpectPixel(*popup, {250, 75}, kBox, "the message box");
  ExpectPixel(*popup, {150, 88}, ui::kBlack, "the dark rule");
  ExpectPixel(*popup, {150, 89}, ui::kWhite, "the light rule");
  SaveImage(*popup, "geq_link_popup.png");
  popup->SendMessage(WMU_KEY, KEY_ESC, 0);
  ASSERT_TRUE(Ended());
  CPGeqLinkRelease* release = OpenPopup<CPGeqLinkRelease>(8);
  ASSERT_NE(release, nullptr);
  Serve(30);
  ExpectPixel(*release, {260, 84}, kBox, "the message box");
  // The icon shows through the message label that lies over it.
  const ui::Bitmap icon = ui::Bitmap::FromResource(217);
  const ui::Point centre{icon.Width() / 2, icon.Height() / 2};
  // The expected colour is read from the icon itself, so this checks its place, with the top left
  // corner at (41, 43), whatever the picture is.
  ExpectPixel(*release, {41 + centre.x, 43 + centre.y}, icon.GetPixel(centre.x, centre.y), "the icon");
  SaveImage(*release, "geq_link_release_popup.png");
}

}  // namespace
